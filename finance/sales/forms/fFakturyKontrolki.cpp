// The sales invoice form's controls added to the template's: the sale date,
// discount, receipt and price kinds of the general tab, the tabs of the NFZ
// contract and of the JPK classification, the split-payment box, the line's
// sales and NFZ tabs, the prepayment panel of the general tab, the
// sales buttons and the pop-up menu's additions; and what the state test
// sets on them.
#include "fFaktury.h"

#include "FakturySprzedazy.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

// The label whose buddy the control is.
QLabel* EtykietaKontrolki(QWidget* forma, QWidget* kontrolka)
{
    // Searches the labels under the form and returns the first match. The result is null when no
    // label points at the control, so the caller has to test it.
    for (QLabel* l : forma->findChildren<QLabel*>())
        if (l->buddy() == kontrolka)
            return l;
    return nullptr;
}

// Label and field pairs in rows of two pairs.
class Wiersze {
public:
    explicit Wiersze(QGridLayout* l, int wiersz = 0) : l_(l), wiersz_(wiersz) {}
    // Returns the field in its own type, so one expression can create, place and store it. A pair
    // takes two of the four grid columns: the first goes to columns 0 and 1, the second to 2 and
    // 3, and the third starts the next row. The optional pointer hands out the label for a caller
    // that must hide it later.
    template <class T> T* Dodaj(const char* tekst, T* w, QLabel** etykieta = nullptr)
    {
        auto* e = new QLabel(QString::fromUtf8(tekst));
        e->setBuddy(w);
        if (etykieta)
            *etykieta = e;
        l_->addWidget(e, wiersz_, kolumna_);
        l_->addWidget(w, wiersz_, kolumna_ + 1);
        kolumna_ += 2;
        if (kolumna_ >= 4) {
            kolumna_ = 0;
            ++wiersz_;
        }
        return w;
    }
    // The first row still free, counting a half-filled row as used. After seven pairs the last one
    // stands alone in row 3 and the result is 4; after four pairs two rows are full and it is 2.
    int Wiersz() const { return kolumna_ ? wiersz_ + 1 : wiersz_; }

private:
    QGridLayout* l_;
    int wiersz_, kolumna_ = 0;
};

} // namespace

void TfrmFaktury::Kontrolki()
{
    KontrolkiNaglowka();
    KontrolkiLinii();
}

void TfrmFaktury::KontrolkiNaglowka()
{
    // Two actions govern editing in the header. The first covers most fields, while the second
    // covers those that may still change once a receipt has been printed.
    TQelCustomAction* edycja = Akcja("actEdycjaDokumentuDostepna");
    TQelCustomAction* dlaParagonu = Akcja("actEdycjaDokumentuDlaParagonu");
    // The name serves both as object name and as field name. The control is only noted in pola_
    // here and gets its dataset later, in PowiazDaneSprzedazy. A null action means that no action
    // governs the field, so it is made read-only at once.
    auto pole = [this](const char* nazwa, TQelCustomAction* akcja, int zbior = 0) {
        auto* e = new TQelDBEdit(this);
        e->setObjectName(nazwa);
        pola_.push_back({nazwa, e, zbior});
        if (akcja)
            akcja->LinkControl(e);
        else
            e->SetReadOnly(true);
        return e;
    };
    // Unlike the plain field above, a combo must be given an action, because it is used without a
    // test. A null dictionary means that the caller supplies the entries itself.
    auto combo = [this](const char* nazwa, TQelCustomAction* akcja, const char* slownik, int zbior = 0) {
        auto* c = new TQelDBComboBox(this);
        c->setObjectName(nazwa);
        if (slownik)
            c->SetDictionary(slownik);
        pola_.push_back({nazwa, c, zbior});
        akcja->LinkControl(c);
        return c;
    };

    // "Dane ogólne dokumentu": the second date is the sale's; the
    // description and the payment stay editable after a receipt.
    if (auto* otrzymano = findChild<TQelDBDate*>("DATA_OTRZ")) {
        // The template's second date control is reused, not doubled. From here on it is found only
        // as "DATA_SPRZ", and the entry in pola_ makes it show that field.
        otrzymano->setObjectName("DATA_SPRZ");
        pola_.push_back({"DATA_SPRZ", otrzymano, 0});
        if (QLabel* l = EtykietaKontrolki(this, otrzymano))
            l->setText(QStringLiteral("Sprzedano"));
    }
    for (const char* nazwa : {"OPIS", "TypPlatnosci", "TYP_TER_PLAT", "TERMIN_PLAT", "DATA_PLAT"})
        if (auto* w = findChild<QWidget*>(nazwa)) {
            // The old link has to go first; otherwise the ordinary edit action would still govern
            // the field and could lock it after a receipt.
            edycja->UnlinkControl(w);
            dlaParagonu->LinkControl(w);
        }
    // Beside the template's first rows, in two more columns.
    auto* ogolne = qobject_cast<QGridLayout*>(ZakladkaOgolna()->layout());
    // Columns 4 and 5 are used for these additions. Rows 0 to 2 are taken here, and the prepayment
    // panel below starts at row 3, so a further row would need the panel moved.
    const auto obok = [this, ogolne](int wiersz, const char* tekst, QWidget* w) {
        auto* e = new QLabel(QString::fromUtf8(tekst));
        e->setBuddy(w);
        ogolne->addWidget(e, wiersz, 4);
        ogolne->addWidget(w, wiersz, 5);
        return e;
    };
    // The last argument, 1, binds the field to the memo dataset, as with the price kinds below;
    // the line's own discount is a separate control.
    obok(0, "% bonif.", pole("Bonifikata", edycja, 1));
    cenyRodzaje_ = combo("RodzajeCen", edycja, nullptr, 1);
    obok(1, "Ceny", cenyRodzaje_);
    // No action is passed, so the receipt field cannot be typed into.
    paragon_ = pole("PARAGON", nullptr);
    auto* druk = new QToolButton(this);
    druk->setDefaultAction(Akcja("actDrukParagonu"));
    auto* paragon = new QWidget(this);
    auto* pl = new QHBoxLayout(paragon);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(paragon_, 1);
    pl->addWidget(druk);
    // The label's buddy is the box holding both the field and the print button. ZmianaRejestru
    // hides the label, the field and the print action separately, so it needs the pointers kept
    // here.
    lblParagon_ = obok(2, "Paragon", paragon);

    // "VAT, saldo i dane korekt": the split payment.
    auto* split = new TQelDBCheckBox(this);
    split->setObjectName("FRASPLITPAYMENT");
    split->setText(QStringLiteral("Wymagany split payment"));
    // A ticked box stores "T" and a cleared one "N".
    split->SetValues("T", "N");
    pola_.push_back({"FRASPLITPAYMENT", split, 0});
    edycja->LinkControl(split);
    if (auto* vat = qobject_cast<QGridLayout*>(ZakladkaVat()->layout()))
        vat->addWidget(split, 2, 2, 1, 2);

    // "Umowa z NFZ".
    tabUmowaNfz_ = new QWidget;
    tabUmowaNfz_->setObjectName("tabUmowaNfz");
    auto* un = new QGridLayout(tabUmowaNfz_);
    Wiersze u(un);
    u.Dodaj("Oddział", combo("ODDZIAL_NFZ", edycja, "KasyChorych"));
    // Kept in a field because the list of contracts depends on the year: StanyKontrolekSprzedazy
    // gives this combo its group.
    umowaNfz_ = u.Dodaj("Umowa", combo("UMOWA_NFZ", edycja, "UmowyNFZ_bez_aneksu"));
    auto* kapitacja = u.Dodaj("Kapitacja", combo("KAPITACJA", edycja, nullptr));
    kapitacja->SetLocalDictionary(RodzajeKapitacji());
    u.Dodaj("Typ rachunku", combo("TYP_RACH_NFZ", edycja, "TypyRachunkuNFZ"));
    u.Dodaj("Rachunek", pole("SZABLON_RACH_NFZ", edycja));
    // The settlement year and month share one cell, so they count as a single pair in the grid.
    auto* okres = new QWidget(this);
    auto* ol = new QHBoxLayout(okres);
    ol->setContentsMargins(0, 0, 0, 0);
    ol->addWidget(pole("ROK_ROZL_NFZ", edycja));
    ol->addWidget(pole("MIESIAC_ROZL_NFZ", edycja));
    u.Dodaj("Okres", okres);
    u.Dodaj("Przyczyna korekty", pole("NFZ_PRZYCZYNA_KOREKTY", edycja));
    // The row below the last pair takes the spare height, which keeps the fields together at the
    // top.
    un->setRowStretch(u.Wiersz(), 1);
    StronyDokumentu()->insertTab(1, tabUmowaNfz_, QStringLiteral("Umowa z NFZ"));

    // "Klasyfikacja JPK": section VAT of DANE.
    tabJpk_ = new QWidget;
    tabJpk_->setObjectName("tabKlasyfikacjaJpk");
    auto* jl = new QGridLayout(tabJpk_);
    // Several entries can be ticked in such a list. Its choice is bound to the memo dataset (1),
    // not to the header row.
    auto lista = [this, edycja](const char* nazwa, const std::vector<std::string>& wpisy) {
        auto* l = new TQelDBCheckListBox(this);
        l->setObjectName(nazwa);
        l->SetLocalDictionary(wpisy);
        pola_.push_back({nazwa, l, 1});
        edycja->LinkControl(l);
        return l;
    };
    jl->addWidget(new QLabel(QStringLiteral("JPK")), 0, 0);
    jl->addWidget(lista("KlasJPK", KlasyfikacjaJPK()), 1, 0);
    jl->addWidget(new QLabel(QStringLiteral("GTU")), 0, 1);
    jl->addWidget(lista("KlasGTU", KlasyfikacjaGTU()), 1, 1);
    auto* typy = new QWidget(this);
    // The two combos get a grid of their own, since their four columns would not fit the two
    // columns of the check lists above.
    Wiersze t(new QGridLayout(typy));
    // The labels are kept because ZmianaRejestru swaps the pairs: an "EXP" register shows the
    // export class, others the document type, and each label must go with its combo.
    QLabel *eExport = nullptr, *eTyp = nullptr;
    klasExport_ = t.Dodaj("Eksport", combo("KlasExport", edycja, nullptr, 1), &eExport);
    klasExport_->SetLocalDictionary(KlasyfikacjaEksportu());
    typDokum_ = t.Dodaj("Typ dokumentu", combo("TypDokum", edycja, nullptr, 1), &eTyp);
    typDokum_->SetLocalDictionary(TypyDokumentuJPK());
    lblKlasExport_ = eExport;
    lblTypDokum_ = eTyp;
    jl->addWidget(typy, 2, 0, 1, 2);
    StronyDokumentu()->addTab(tabJpk_, QStringLiteral("Klasyfikacja JPK"));

    // The prepayment panel in the general tab's free corner below the
    // price kinds: the office's screen has no height to spare above the
    // lines.
    panelZaliczki_ = new QGroupBox(QStringLiteral("Suma za towary/usługi faktury zaliczkowej"), this);
    panelZaliczki_->setObjectName("pnZaliczki");
    auto* zl = new QFormLayout(panelZaliczki_);
    zl->setContentsMargins(4, 2, 4, 2);
    zl->setVerticalSpacing(2);
    // The three sums are shown only; without an action the fields stay read-only.
    for (const auto& [tekst, nazwa] : {std::pair{"NETTO", "ZaliczkaNetto"}, std::pair{"VAT", "ZaliczkaVat"},
                                       std::pair{"BRUTTO", "ZaliczkaBrutto"}})
        zl->addRow(QString::fromUtf8(tekst), pole(nazwa, nullptr));
    // Takes rows 3 to 6 of columns 4 and 5. It stays hidden until ZmianaRejestru meets a "ZAL"
    // register.
    ogolne->addWidget(panelZaliczki_, 3, 4, 4, 2, Qt::AlignTop);
    panelZaliczki_->setVisible(false);
}

void TfrmFaktury::KontrolkiLinii()
{
    TQelCustomAction* linia = Akcja("actEdycjaSpecyfikacjiDostepna");
    // The "spc" prefix keeps line controls apart from header controls in a search by name, as some
    // fields exist in both: FRASPLITPAYMENT is the header's box and spcFRASPLITPAYMENT the line's.
    // The entry in pola_ holds the bare field name, which is what the dataset knows.
    auto pole = [this](const char* nazwa, TQelCustomAction* akcja) {
        auto* e = new TQelDBEdit(this);
        e->setObjectName(QString("spc") + nazwa);
        pola_.push_back({nazwa, e, 2});
        if (akcja)
            akcja->LinkControl(e);
        else
            e->SetReadOnly(true);
        return e;
    };
    auto data = [this, linia](const char* nazwa) {
        auto* e = new TQelDBDate(this);
        e->setObjectName(QString("spc") + nazwa);
        pola_.push_back({nazwa, e, 2});
        linia->LinkControl(e);
        return e;
    };
    // "Dane sprzedaży" of the line, beside the template's general tab (whose
    // rows are full): the line's discount, PKWiU, office mark and the
    // taxable-base correction with its dates; the e-payment (only with the
    // online portal) below them.
    auto* tabSprzedaz = new QWidget;
    tabSprzedaz->setObjectName("tabSprzedazLinii");
    auto* l = new QGridLayout(tabSprzedaz);
    l->setContentsMargins(2, 0, 2, 0);
    l->setVerticalSpacing(0);
    const auto obok = [l](int wiersz, int kolumna, const char* tekst, QWidget* w) {
        auto* e = new QLabel(QString::fromUtf8(tekst));
        e->setBuddy(w);
        l->addWidget(e, wiersz, kolumna);
        l->addWidget(w, wiersz, kolumna + 1);
    };
    obok(0, 0, "% bonifikaty", pole("BONIFIKATA", linia));
    obok(0, 2, "PKWiU", pole("SWW", linia));
    // This mark is for display: the combo is disabled and linked to no action, so nothing here
    // enables it, yet it is bound and shows the line's value.
    auto* dlaUrzedu = new TQelDBComboBox(this);
    dlaUrzedu->setObjectName("spcDLAURZEDU");
    dlaUrzedu->SetLocalDictionary(OznaczeniaDlaUrzedu());
    dlaUrzedu->setEnabled(false);
    pola_.push_back({"DLAURZEDU", dlaUrzedu, 2});
    obok(1, 0, "Dla urzędu", dlaUrzedu);
    korektaPodstawy_ = new TQelDBCheckBox(this);
    korektaPodstawy_->setObjectName("spcKODGRUPY");
    korektaPodstawy_->setText(QStringLiteral("Korekta podst. opodatk."));
    korektaPodstawy_->SetValues("T", "N");
    pola_.push_back({"KODGRUPY", korektaPodstawy_, 2});
    linia->LinkControl(korektaPodstawy_);
    auto* korekta = new QWidget(this);
    auto* kl = new QHBoxLayout(korekta);
    kl->setContentsMargins(0, 0, 0, 0);
    kl->addWidget(korektaPodstawy_);
    // Both dates sit in one box, so a single call can show or hide them. StanyKontrolekSprzedazy
    // shows it while KODGRUPY is "T", that is, while the box beside it is ticked.
    datyKorekty_ = new QWidget(this);
    auto* dk = new QHBoxLayout(datyKorekty_);
    dk->setContentsMargins(0, 0, 0, 0);
    for (const auto& [tekst, nazwa] :
         {std::pair{"Termin płatnosci", "TERMINPLAT"}, std::pair{"Data zapłaty", "DATAZAPLATY"}}) {
        auto* e = data(nazwa);
        auto* et = new QLabel(QString::fromUtf8(tekst));
        et->setBuddy(e);
        dk->addWidget(et);
        dk->addWidget(e);
    }
    kl->addWidget(datyKorekty_, 1);
    datyKorekty_->setVisible(false);
    l->addWidget(korekta, 1, 2, 1, 2);
    // The whole e-payment row is one widget for the same reason; UstawStanyModulu decides whether
    // it is visible.
    ePlatnosc_ = new QWidget(this);
    auto* el = new QHBoxLayout(ePlatnosc_);
    el->setContentsMargins(0, 0, 0, 0);
    auto* eOpis = pole("OpisERozliczenia", nullptr);
    auto* eEtykieta = new QLabel(QStringLiteral("E-wpłata"));
    eEtykieta->setBuddy(eOpis);
    el->addWidget(eEtykieta);
    el->addWidget(eOpis, 1);
    el->addWidget(pole("EZAPLATA", nullptr));
    l->addWidget(ePlatnosc_, 2, 0, 1, 4);
    l->setRowStretch(3, 1);
    l->setColumnStretch(1, 1);
    l->setColumnStretch(3, 1);
    StronyLinii()->insertTab(1, tabSprzedaz, QStringLiteral("Dane sprzedaży"));
    ePlatnosc_->setVisible(false);
    auto* frLinii = new TQelDBCheckBox(this);
    frLinii->setObjectName("spcFRASPLITPAYMENT");
    frLinii->SetValues("T", "N");
    frLinii->setVisible(false);
    pola_.push_back({"FRASPLITPAYMENT", frLinii, 2});
    StronyLinii()->setMaximumHeight(122);

    // "Dane NFZ" of the line.
    tabDaneNfz_ = new QWidget;
    tabDaneNfz_->setObjectName("tabDaneNfz");
    auto* nl = new QGridLayout(tabDaneNfz_);
    Wiersze n(nl);
    // These two fields are deliberately absent from pola_, as the line stores a key while the
    // field shows a description. The text is set by StanyKontrolekSprzedazy and the key is written
    // by the click handlers.
    auto przycisk = [this](const char* nazwa) {
        auto* b = new TQelButtonedEdit(this);
        b->setObjectName(nazwa);
        b->setReadOnly(true);
        return b;
    };
    produktNfz_ = n.Dodaj("Produkt umowy", przycisk("edPRODUKT_UMOWY"));
    // The left button picks and the right one clears. StanyKontrolekSprzedazy shows at most one of
    // them at a time.
    produktNfz_->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { ProduktNFZ(); }); };
    produktNfz_->OnRightButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WyczyscProduktNFZ(); }); };
    swiadczenieNfz_ = n.Dodaj("Świadczenie", przycisk("edSWIADCZENIE"));
    swiadczenieNfz_->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { SwiadczenieNFZ(); }); };
    swiadczenieNfz_->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { WyczyscSwiadczenieNFZ(); });
    };
    n.Dodaj("Waga pkt.", pole("WAGA_NFZ", linia));
    n.Dodaj("Wyróżnik", pole("WYROZNIK_NFZ", linia));
    nl->setRowStretch(n.Wiersz(), 1);
    StronyLinii()->addTab(tabDaneNfz_, QStringLiteral("Dane NFZ"));
}

void TfrmFaktury::Przyciski()
{
    // The sales form's own buttons at the header's end; the NFZ
    // actions behind one drop-down button (filled with the NFZ submenu).
    auto* pasek = new QWidget(this);
    pasek->setObjectName("pnSprzedaz");
    auto* l = new QGridLayout(pasek);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    // Three rows of two columns: as tall as the header.
    const struct {
        const char* nazwa;
        int wiersz, kolumna;
    } przyciski[] = {{"actZestawieniaSprzedazy", 0, 0}, {"actUmowaZFirma", 1, 0},    {"AkcZaliczki", 0, 1},
                     {"actZmianaOdbiorcy", 1, 1},       {"actParagonWycofanie", 2, 1}};
    // Through its default action a button takes over the caption and the enabled state, so the
    // states set on the actions reach the buttons without further code.
    for (const auto& p : przyciski) {
        auto* b = new QToolButton(this);
        b->setDefaultAction(Akcja(p.nazwa));
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        l->addWidget(b, p.wiersz, p.kolumna);
    }
    przyciskNfz_ = new QToolButton(this);
    przyciskNfz_->setObjectName("btNFZ");
    przyciskNfz_->setText(QStringLiteral("NFZ"));
    // The button has no action of its own, so a press opens the menu directly.
    przyciskNfz_->setPopupMode(QToolButton::InstantPopup);
    przyciskNfz_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Fills the one cell the table above leaves free, row 2 of column 0.
    l->addWidget(przyciskNfz_, 2, 0);
    // The bar joins the header's row when the first item of the client area is a box layout;
    // otherwise it goes in as a separate row right below that item.
    if (auto* naglowek = qobject_cast<QBoxLayout*>(ClientLayout()->itemAt(0)->layout()))
        naglowek->addWidget(pasek, 0, Qt::AlignTop);
    else
        ClientLayout()->insertWidget(1, pasek);
}

void TfrmFaktury::MenuSprzedazy()
{
    QMenu* menu = MenuFormy();
    QMenu* biezace = menu;
    // The list mixes action names with marks: "NFZ>" starts the submenu, "<" returns to the main
    // menu and "-" puts a separator into whichever is current. So "a", "NFZ>", "b", "<", "c" puts
    // b into the submenu and a and c into the main menu. A name without an action is skipped.
    for (const std::string& nazwa : MenuFakturySprzedazy()) {
        if (nazwa == "NFZ>") {
            menuNfz_ = menu->addMenu(QStringLiteral("NFZ"));
            menuNfz_->setObjectName("menuNFZ");
            menuNfz_->menuAction()->setVisible(FMenuNFZ);
            // The button shares the submenu itself, so entries added to it later in this loop
            // appear in both places. Both are hidden together when the right is lacking.
            przyciskNfz_->setMenu(menuNfz_);
            przyciskNfz_->setVisible(FMenuNFZ);
            biezace = menuNfz_;
        } else if (nazwa == "<") {
            biezace = menu;
        } else if (nazwa == "-") {
            biezace->addSeparator();
        } else if (TQelCustomAction* a = Akcja(nazwa)) {
            biezace->addAction(a);
        }
    }
    // The line box's e-payment pop-up, attached with the online portal.
    menuEPlatnosci_ = new QMenu(this);
    menuEPlatnosci_->setObjectName("menuEPlatnosci");
    // These actions must exist by now, as they are added without a test. UstawStanyModulu hides
    // them again where there is no portal.
    for (const char* nazwa : {"actENowe", "actEPobranie", "actEUsun", "-", "actERozliczenie"}) {
        if (std::string(nazwa) == "-")
            menuEPlatnosci_->addSeparator();
        else
            menuEPlatnosci_->addAction(Akcja(nazwa));
    }
}

// Binds the controls listed in pola_, or with false releases them by setting a null source. The
// destructor relies on the latter, so that no control still points at a dataset when the modules
// go.
void TfrmFaktury::PowiazDaneSprzedazy(bool wiaz)
{
    // The order must match the numbers stored in Pole: 0 header, 1 memo, 2 line. Without the sales
    // module the third entry is null and the line controls stay unbound.
    TQelClientDataSet* zbiory[] = {dsDokumenty(), dsDokumentyMemo(),
                                   dmSprzedazZakupy() ? &dmSprzedazZakupy()->SpecyfikacjaFaktury : nullptr};
    for (const Pole& p : pola_) {
        TQelClientDataSet* ds = wiaz ? zbiory[p.Zbior] : nullptr;
        // SetDataSource is reached through the concrete class, so the type is found by trial. A
        // new kind of control put into pola_ needs a branch here; without one it is passed over
        // silently and shows no data.
        if (auto* e = qobject_cast<TQelDBEdit*>(p.Kontrolka))
            e->SetDataSource(ds, p.Nazwa);
        else if (auto* d = qobject_cast<TQelDBDate*>(p.Kontrolka))
            d->SetDataSource(ds, p.Nazwa);
        else if (auto* c = qobject_cast<TQelDBComboBox*>(p.Kontrolka))
            c->SetDataSource(ds, p.Nazwa);
        else if (auto* x = qobject_cast<TQelDBCheckBox*>(p.Kontrolka))
            x->SetDataSource(ds, p.Nazwa);
        else if (auto* l = qobject_cast<TQelDBCheckListBox*>(p.Kontrolka))
            l->SetDataSource(ds, p.Nazwa);
    }
}

void TfrmFaktury::StanyKontrolekSprzedazy()
{
    TQelClientDataSet& h = Naglowek();
    const bool jest = h.Active() && !h.IsEmpty();
    // Reads a state set just before by ActionListQelTestForm, so calling this method earlier would
    // act on an old value.
    const bool nfz = GetFormState("JESTNFZ");
    PokazStrone(StronyDokumentu(), tabUmowaNfz_, nfz);
    PokazStrone(StronyLinii(), tabDaneNfz_, nfz);
    // The contract dictionary of the settlement year (the document's when none).
    if (nfz && jest) {
        std::int64_t rok = FieldInt(h, "ROK_ROZL_NFZ");
        if (rok == 0)
            rok = FieldInt(h, "ROK");
        // This runs at each state test, so the group is set only when the year differs from the
        // last one used. With ROK_ROZL_NFZ 0 and ROK 2024 the group becomes "2024", and the next
        // test for the same year leaves the combo alone.
        if (rok > 0 && std::to_string(rok) != grupaUmow_) {
            grupaUmow_ = std::to_string(rok);
            umowaNfz_->SetGroup(grupaUmow_);
        }
    }
    // The line's product and service: read-only unless the generator made
    // the line; pick while empty, clear while set.
    TQelClientDataSet& s = dmSprzedazZakupy()->SpecyfikacjaFaktury;
    // With no line to show, the fields below are read as key 0 with an empty text, and the
    // correction dates are hidden.
    const bool linia = s.Active() && !s.IsEmpty();
    const bool automat = linia && TrimmedText(s, "AUTOMAT") == "T";
    const bool edycjaLinii = Akcja("actEdycjaSpecyfikacjiDostepna")->QelActionActive();
    // Sets text and buttons from the key. On an editable line of an NFZ document, key 0 gives an
    // empty text and the pick button; key 57 gives the description and the clear button. Replacing
    // a product therefore means clearing it first. If the line cannot be edited or the document is
    // not an NFZ one, neither button shows.
    const auto ustaw = [&](TQelButtonedEdit* b, const char* pole, const char* opis) {
        const std::int64_t klucz = linia ? FieldInt(s, pole) : 0;
        b->setText(linia && klucz > 0 ? QString::fromStdString(FieldTextIfPresent(s, opis)) : QString());
        b->SetReadOnly(!automat);
        b->SetLeftButtonVisible(edycjaLinii && nfz && klucz <= 0);
        b->SetRightButtonVisible(edycjaLinii && nfz && klucz > 0);
    };
    ustaw(produktNfz_, "PRODUKT_UMOWY", "OpisProduktuKontr");
    ustaw(swiadczenieNfz_, "SWIADCZENIE", "OpisSwiadczenia");
    datyKorekty_->setVisible(linia && TrimmedText(s, "KODGRUPY") == "T");
}

} // namespace qel
