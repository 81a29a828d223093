// The invoice form template's controls: the header with the period and
// register, the document's tabs and fields with their dictionaries, the
// specification and posting tabs, the button groups and the pop-up menus,
// and what the state test sets on them.
#include "tmpFakturyZakupy.h"

#include "rPolecenieKsiegowania.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "OpisyDefinicji.h"
#include "QelFieldValues.h"
#include "SzablonFakturZakupow.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"

#include <QScrollArea>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <set>

namespace qel {

namespace {

// A form's grid of label and field pairs, two pairs a row.
class Siatka {
public:
    // The layout gets the page as its parent, so the page owns it. A Siatka can therefore be a
    // local variable that only keeps the place counters while a tab is being filled.
    explicit Siatka(QWidget* strona) : l_(new QGridLayout(strona)) { l_->setContentsMargins(4, 4, 4, 4); }
    // The field with its caption in the next free place; pelny: the whole row.
    // kumpel: the field the caption names when w holds more than it.
    template <class T> T* Dodaj(const char* tekst, T* w, bool pelny = false, QWidget* kumpel = nullptr)
    {
        // A whole-row field has to start in column 0. If the left pair of the current row is
        // already taken, the right half stays empty and the field goes to the next row.
        if (pelny && kolumna_ != 0)
            NowyWiersz();
        auto* etykieta = new QLabel(QString::fromUtf8(tekst));
        etykieta->setBuddy(kumpel ? kumpel : w);
        l_->addWidget(etykieta, wiersz_, kolumna_);
        // Fields may come in with the form or nothing as parent; adding them to the page's layout
        // moves them onto the page. A normal field takes one column after its caption. A whole-row
        // field takes three, so caption and field together fill the four columns.
        l_->addWidget(w, wiersz_, kolumna_ + 1, 1, pelny ? 3 : 1);
        // kolumna_ counts grid columns, not pairs: it goes 0, 2, 4, and at 4 the next row begins.
        // With three normal fields, the first two fill row 0 and the third stands in row 1, column
        // 0, leaving kolumna_ at 2.
        kolumna_ += pelny ? 4 : 2;
        if (kolumna_ >= 4)
            NowyWiersz();
        return w;
    }
    void NowyWiersz()
    {
        // At the start of a row this does nothing, so calling it twice, or after a pair that has
        // just filled a row, leaves no gap.
        if (kolumna_ != 0) {
            ++wiersz_;
            kolumna_ = 0;
        }
    }
    // The stretch goes one row past the counter, which is below the last field even when its row
    // is half filled. Spare height then collects at the bottom instead of spreading the fields
    // apart.
    void Rozciagnij() { l_->setRowStretch(wiersz_ + 1, 1); }
    QGridLayout* Uklad() const { return l_; }

private:
    QGridLayout* l_;
    int wiersz_ = 0, kolumna_ = 0;
};

} // namespace

// Builds the client area from top to bottom. The actions must exist before this runs, because
// controls and buttons look them up by name and link to them on the spot. Bound controls are only
// noted in powiazania_ with their field and data set number; they show no data until PowiazDane
// attaches them.
void TfrmFakturyZakupyTemplate::Kontrolki()
{
    // The header: period, register and what describes the document.
    auto* naglowek = new QHBoxLayout;
    auto* okres = new QFormLayout;
    ORok_ = new QComboBox(this);
    ORok_->setObjectName("ORok");
    OMiesiac_ = new QComboBox(this);
    OMiesiac_->setObjectName("OMiesiac");
    Rejestr_ = new QComboBox(this);
    Rejestr_->setObjectName("Rejestr");
    Rejestr_->setMinimumContentsLength(30);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Now(), rok, miesiac, dzien);
    // Twelve years, from ten back to one ahead: in 2030 the list runs from 2020 to 2031. Each
    // entry carries its number as item data, so the value can be read without parsing the text.
    for (int r = rok - 10; r <= rok + 1; ++r)
        ORok_->addItem(QString::number(r), r);
    for (int m = 1; m <= 12; ++m)
        OMiesiac_->addItem(QString::number(m), m);
    auto* okresPola = new QHBoxLayout;
    okresPola->addWidget(ORok_);
    okresPola->addWidget(OMiesiac_);
    okres->addRow("Okres", okresPola);
    okres->addRow("Rejestr", Rejestr_);
    for (QWidget* w : {static_cast<QWidget*>(ORok_), static_cast<QWidget*>(OMiesiac_), static_cast<QWidget*>(Rejestr_)})
        Akcja("actSterowanieDostepne")->LinkControl(w);
    naglowek->addLayout(okres);
    auto* opisy = new QFormLayout;
    // Makes a field that no action governs: it is set read-only directly and noted for PowiazDane.
    // zbior is an index into that method's zbiory array, where 0 is the document header.
    auto tylkoDoOdczytu = [this](const char* pole, int zbior = 0) {
        auto* e = new TQelDBEdit(this);
        e->setObjectName(pole);
        e->SetReadOnly(true);
        powiazania_.push_back({pole, e, zbior});
        return e;
    };
    opisy->addRow("Dokument", tylkoDoOdczytu("OpisDokumentu"));
    opisy->addRow("Kontrahent faktury", tylkoDoOdczytu("OpisKontrahenta"));
    naglowek->addLayout(opisy, 1);
    auto* kwoty = new QFormLayout;
    kwoty->addRow("NETTO", tylkoDoOdczytu("NETTO"));
    kwoty->addRow("VAT", tylkoDoOdczytu("VAT"));
    kwoty->addRow("BRUTTO", tylkoDoOdczytu("RAZEM"));
    naglowek->addLayout(kwoty);
    // Rows close together: the office's screen is only just tall enough for
    // the header, the document's tabs and the lines.
    for (QFormLayout* f : {okres, opisy, kwoty})
        f->setVerticalSpacing(2);
    ClientLayout()->addLayout(naglowek);

    // The document's tabs over the lines and posting tabs, the
    // buttons beside them.
    auto* srodek = new QHBoxLayout;
    auto* lewa = new QVBoxLayout;
    KontrolkiNaglowka();
    // The upper tabs are capped, and dane_ gets the stretch in the same column, so extra height
    // goes to the lines and postings.
    dokument_->setMaximumHeight(290);
    lewa->addWidget(dokument_);

    dane_ = new QTabWidget(this);
    dane_->setObjectName("pcDane");
    tabSpecyfikacja_ = new QWidget;
    auto* spc = new QVBoxLayout(tabSpecyfikacja_);
    spc->setContentsMargins(2, 2, 2, 2);
    specyfikacja_ = new TQelDBGrid(tabSpecyfikacja_);
    specyfikacja_->setObjectName("dbgSpecyfikacja");
    spc->addWidget(specyfikacja_, 1);
    Akcja("actWykazyDostepne")->LinkControl(specyfikacja_);
    // The line's own tabs (tmpFakturyZakupySpecyfikacja.cpp).
    linia_ = KontrolkiSpecyfikacji();
    spc->addWidget(linia_);
    dane_->addTab(tabSpecyfikacja_, "Specyfikacja dokumentu");

    tabDekretacja_ = new QWidget;
    auto* dk = new QVBoxLayout(tabDekretacja_);
    dk->setContentsMargins(2, 2, 2, 2);
    // The posting order: the booking lines with the current line's panel.
    // It scrolls within the tab: the office's screen is not tall enough for
    // the lines, the line's panel and the header together.
    auto* przewijanie = new QScrollArea(tabDekretacja_);
    przewijanie->setWidgetResizable(true);
    przewijanie->setFrameShape(QFrame::NoFrame);
    // The frame is only created here. PowiazDane installs it once the accounting module is there,
    // and StanyKontrolek leaves it alone until then.
    polecenie_ = new TrmkPolecenieKsiegowania(przewijanie);
    polecenie_->setObjectName("rmkPolecenieKsiegowania");
    przewijanie->setWidget(polecenie_);
    dk->addWidget(przewijanie, 1);
    auto* sumy = new QHBoxLayout;
    // Both totals are kept as members because StanyKontrolek recolours them. Their values come
    // from the header data set like the other read-only fields.
    winien_ = tylkoDoOdczytu("WINIEN");
    ma_ = tylkoDoOdczytu("MA");
    sumy->addWidget(new QLabel("WINIEN"));
    sumy->addWidget(winien_);
    sumy->addWidget(new QLabel("MA"));
    sumy->addWidget(ma_);
    dk->addLayout(sumy);
    dane_->addTab(tabDekretacja_, "Dekretacja");
    lewa->addWidget(dane_, 1);
    srodek->addLayout(lewa, 1);
    // The normal text colour has to be taken now, before StanyKontrolek can paint the totals red;
    // it is the colour they return to once debit and credit agree.
    FOrygColorWnMa = winien_->palette().color(QPalette::Text);

    // The buttons in groups, every caption in full; "Pozycje PK" collapsed.
    auto* grupy = new QVBoxLayout;
    // Actions named here get their button in the collapsible group; the other button actions go to
    // "Faktura". A new posting action therefore has to be added to this set as well, or its button
    // lands among the invoice buttons.
    const std::set<std::string> pk{"actPKUsun",       "actPKUsunAutomat",       "actUsunBezAutomatu",
                                   "actPozDokNowa",   "actPozDokZapisz",        "actPozDokAnuluj",
                                   "actPozDokUsun",   "actPrzenumerowaniePozycji", "actUzgodnienieObrotow",
                                   "actDekretacjaDokumentu", "actDrukujPK", "act4_5", "actDefinicjaDekretacji"};
    // siatka is a reference to the caller's pointer, so one call gives back both the box and the
    // grid its buttons are added to.
    auto grupa = [this](const char* tytul, QGridLayout*& siatka) {
        auto* g = new QGroupBox(QString::fromUtf8(tytul), this);
        siatka = new QGridLayout(g);
        siatka->setSpacing(1);
        siatka->setContentsMargins(2, 2, 2, 2);
        return g;
    };
    QGridLayout *faktura = nullptr, *dekrety = nullptr;
    auto* grFaktura = grupa("Faktura", faktura);
    grPozycjePK_ = grupa("Pozycje PK", dekrety);
    grPozycjePK_->setCheckable(true);
    // Unchecking happens before the toggled signal is connected, so it hides nothing by itself;
    // the buttons are hidden by an explicit loop further down.
    grPozycjePK_->setChecked(false);
    int iF = 0, iP = 0;
    std::vector<QToolButton*> przyciskiPK;
    for (const AkcjaSzablonuFaktur& a : AkcjeSzablonuFaktur()) {
        TQelCustomAction* akcja = Akcja(a.Nazwa);
        // Controlling actions only govern other controls and get no button. A listed action this
        // form lacks is skipped too, as is actKoniec.
        if (a.Sterujaca || !akcja || std::string(a.Nazwa) == "actKoniec")
            continue;
        auto* b = new QToolButton(this);
        // The default action gives the button its caption, its enabled state and what a click
        // does, so no separate click handler is needed.
        b->setDefaultAction(akcja);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        if (pk.count(a.Nazwa)) {
            // Two buttons a row, each group with its own counter: the fifth button (iP = 4) goes
            // to row 2, column 0.
            dekrety->addWidget(b, iP / 2, iP % 2);
            ++iP;
            przyciskiPK.push_back(b);
        } else {
            faktura->addWidget(b, iF / 2, iF % 2);
            ++iF;
        }
    }
    // A collapsed group shows its title alone.
    connect(grPozycjePK_, &QGroupBox::toggled, this, [przyciskiPK](bool rozwiniety) {
        // The lambda holds its own copy of the button list, since the local vector is gone by the
        // time the user clicks the title.
        for (QToolButton* b : przyciskiPK)
            b->setVisible(rozwiniety);
    });
    for (QToolButton* b : przyciskiPK)
        b->setVisible(false);
    grupy->addWidget(grFaktura);
    grupy->addWidget(GrupaSpecyfikacji());
    grupy->addWidget(grPozycjePK_);
    grupy->addStretch(1);
    srodek->addLayout(grupy);
    ClientLayout()->addLayout(srodek, 1);

    // This needs kontrahent_, which KontrolkiNaglowka has created by now. The combo signals are
    // connected only after this point, so filling the year and month lists above starts no
    // handler.
    Menu();

    connect(ORok_, &QComboBox::currentIndexChanged, this, [this] {
        // FZmianyRokuMiesiaca marks index changes that are not to be treated as the user's choice.
        // Changes before the form is installed are ignored as well. The month and register
        // handlers begin with the same test.
        if (FZmianyRokuMiesiaca || !Installed())
            return;
        RunHandler([this] {
            // A new year goes through the register step before the document is refreshed. A new
            // month skips that step, and a new register starts with it.
            ZmianaRoku(0);
            ZmianaRejestru();
            PoZmianieDokumentu();
        });
    });
    connect(OMiesiac_, &QComboBox::currentIndexChanged, this, [this] {
        if (FZmianyRokuMiesiaca || !Installed())
            return;
        RunHandler([this] {
            ZmianaMiesiaca(0);
            PoZmianieDokumentu();
        });
    });
    connect(Rejestr_, &QComboBox::currentIndexChanged, this, [this] {
        if (FZmianyRokuMiesiaca || !Installed())
            return;
        RunHandler([this] {
            ZmianaRejestru();
            PoZmianieDokumentu();
        });
    });
}

// Creates dokument_ and its tabs. Kontrolki has to call this before it limits the height of
// dokument_ and before Menu, which attaches a menu to kontrahent_.
void TfrmFakturyZakupyTemplate::KontrolkiNaglowka()
{
    TQelCustomAction* edycja = Akcja("actEdycjaDokumentuDostepna");
    TQelCustomAction* dlaParagonu = Akcja("actEdycjaDokumentuDlaParagonu");
    // The action decides when the field can be edited; with nullptr the field is read-only for
    // good, as for OpisKorekty or WLT_RAZEM. The data and combo helpers have no such branch and
    // must be given an existing action.
    auto pole = [this](const char* nazwa, TQelCustomAction* akcja, int zbior = 0) {
        auto* e = new TQelDBEdit(this);
        e->setObjectName(nazwa);
        powiazania_.push_back({nazwa, e, zbior});
        if (akcja)
            akcja->LinkControl(e);
        else
            e->SetReadOnly(true);
        return e;
    };
    auto data = [this](const char* nazwa, TQelCustomAction* akcja) {
        auto* e = new TQelDBDate(this);
        e->setObjectName(nazwa);
        powiazania_.push_back({nazwa, e, 0});
        akcja->LinkControl(e);
        return e;
    };
    auto combo = [this](const char* nazwa, TQelCustomAction* akcja, const char* slownik, int zbior = 0) {
        auto* c = new TQelDBComboBox(this);
        c->setObjectName(nazwa);
        // Without a dictionary name the combo gets no value list here, as with the classification
        // and RODZAJDOK combos.
        if (slownik)
            c->SetDictionary(slownik);
        powiazania_.push_back({nazwa, c, zbior});
        akcja->LinkControl(c);
        return c;
    };

    dokument_ = new QTabWidget(this);
    dokument_->setObjectName("pcDokument");
    tabOgolne_ = new QWidget;
    Siatka o(tabOgolne_);
    o.Dodaj("Numer", pole("NR_DOKUM", edycja));
    o.Dodaj("Rejestracja", data("DATA_REJ", edycja));
    o.Dodaj("Wystawiono", data("DATA_WYST", edycja));
    o.Dodaj("Otrzymano", data("DATA_OTRZ", edycja));
    o.Dodaj("Opis", pole("OPIS", edycja), true);
    typDotyczy_ = new TQelDBRadioGroup(this);
    typDotyczy_->setObjectName("TYPDOTYCZY");
    typDotyczy_->SetColumns(2);
    // The field holds K or C. The correction code relies on this: for K it takes the subject's key
    // from FIRMA, otherwise from PACJENT.
    typDotyczy_->SetLocalDictionary({"K=Firma", "C=Osoba"});
    powiazania_.push_back({"TYPDOTYCZY", typDotyczy_, 0});
    // The subject kind and the remarks follow actEdycjaDokumentuDlaParagonu instead of the general
    // edit action, so they can be open at times when the other header fields are not, and the
    // reverse.
    dlaParagonu->LinkControl(typDotyczy_);
    o.Dodaj("Dotyczy", typDotyczy_);
    // This edit is not in powiazania_. StanyKontrolek writes its text from OpisKontrahenta and
    // shows or hides the left button.
    kontrahent_ = new TQelButtonedEdit(this);
    kontrahent_->setObjectName("edKontrahent");
    kontrahent_->SetRightButtonVisible(false);
    kontrahent_->OnLeftButtonClick = [this](TQelButtonedEdit&) {
        // The state is tested at the moment of the click, so a click while the action is inactive
        // does nothing.
        if (TQelCustomAction* a = Akcja("actWyborKontrahenta"); a->QelActionActive())
            a->trigger();
    };
    o.Dodaj("Kontrahent", kontrahent_);
    // The 1 binds this field to the memo data set, while the neighbouring fields come from the
    // header itself.
    o.Dodaj("Płatność", combo("TypPlatnosci", edycja, "TypyPlatnosci", 1));
    o.Dodaj("Termin", combo("TYP_TER_PLAT", edycja, "TypyTerminowPlatnosci"));
    o.Dodaj("za dni", pole("TERMIN_PLAT", edycja));
    o.Dodaj("do dnia", data("DATA_PLAT", edycja));
    o.Dodaj("ZAPŁATA", pole("ZAPLATA", edycja));
    o.Rozciagnij();
    dokument_->addTab(tabOgolne_, "Dane ogólne dokumentu");

    tabVat_ = new QWidget;
    Siatka v(tabVat_);
    v.Dodaj("VAT za", pole("VATROK", edycja));
    // The empty caption puts the month beside the year, so the two read as one period. The pair
    // also fills row 0, which is why the rate grid can be placed at row 1.
    v.Dodaj("", pole("VATMIESIAC", edycja));
    stawki_ = new TQelDBGrid(tabVat_);
    stawki_->setObjectName("dbgNettoVatBrutto");
    stawki_->setMaximumHeight(110);
    v.NowyWiersz();
    // From here the rows are fixed by hand, because these widgets span columns without a caption:
    // rates in row 1, the checkbox in row 2, the correction fields in row 3 and the stretch in row
    // 4. A field added above with Dodaj would shift the counter but not these numbers.
    v.Uklad()->addWidget(stawki_, 1, 0, 1, 4);
    v.NowyWiersz();
    auto* korekta = new TQelDBCheckBox(this);
    korekta->setObjectName("VATKOREKTA");
    korekta->setText("Korekta");
    powiazania_.push_back({"VATKOREKTA", korekta, 0});
    // The correction mark follows the action for a new document, not the one that opens the other
    // header fields.
    Akcja("actEdycjaNowegoDokumentuDostepna")->LinkControl(korekta);
    v.Uklad()->addWidget(korekta, 2, 0, 1, 2);
    auto* dalej = new QWidget;
    Siatka k(dalej);
    // The corrected invoice is chosen with the button beside its number.
    auto* symbol = pole("VATORYGSYMBOL", Akcja("actEdycjaDanychKorekty"));
    auto* zWyborem = new QWidget;
    auto* wiersz = new QHBoxLayout(zWyborem);
    wiersz->setContentsMargins(0, 0, 0, 0);
    wiersz->addWidget(symbol, 1);
    auto* wybierz = new QToolButton(zWyborem);
    wybierz->setObjectName("btWyborKorygowanejFaktury");
    // AkcjeKorekt creates this action, so it has to run before the header controls are built. The
    // action fills in this symbol and the date beside it.
    wybierz->setDefaultAction(Akcja("actWyborKorygowanejFaktury"));
    wiersz->addWidget(wybierz);
    // The cell holds a container with the edit and the button, so the caption is pointed at the
    // edit itself.
    k.Dodaj("Korygowana faktura", zWyborem, false, symbol);
    k.Dodaj("z dnia", data("VATORYGDATA_WYST", Akcja("actEdycjaDanychKorekty")));
    k.Dodaj("Korekta", pole("OpisKorekty", nullptr), true);
    k.Dodaj("Saldo", pole("OpisSalda", nullptr), true);
    k.Dodaj("Stawki VAT z roku", pole("ROKVAT", Akcja("actEdycjaRokuStawekDostepna")));
    auto* utworz = new QToolButton(this);
    utworz->setDefaultAction(Akcja("actUtworzKorekte"));
    utworz->setText("Utwórz");
    // The pair "Stawki VAT z roku" stands in columns 0 and 1 of row 3: the first two fields fill
    // row 0, and the two whole-row fields take rows 1 and 2. The button uses the free place to its
    // right.
    k.Uklad()->addWidget(utworz, 3, 2);
    v.Uklad()->addWidget(dalej, 3, 0, 1, 4);
    v.Uklad()->setRowStretch(4, 1);
    dokument_->addTab(tabVat_, "VAT, saldo i dane korekt");

    tabRejestrVat_ = new QWidget;
    auto* rv = new QVBoxLayout(tabRejestrVat_);
    rejestrVat_ = new TQelDBGrid(tabRejestrVat_);
    rejestrVat_->setObjectName("dbgPozRejestruVAT");
    // With this policy Qt builds the pop-up menu from the actions added to the grid, so no QMenu
    // is needed.
    rejestrVat_->setContextMenuPolicy(Qt::ActionsContextMenu);
    rejestrVat_->addAction(Akcja("actPrzeksiegowanieVat"));
    rejestrVat_->addAction(Akcja("actAktualizacjaRejestruVAT"));
    rv->addWidget(rejestrVat_);
    dokument_->addTab(tabRejestrVat_, "Rejestr VAT");

    tabWalutowe_ = new QWidget;
    Siatka w(tabWalutowe_);
    // Only the currency and its rate follow this action. The rate's date, table number and bank
    // follow the general edit action.
    TQelCustomAction* waluta = Akcja("actEdycjaWalutyDostepna");
    w.Dodaj("Waluta", combo("WLT_KRAJ", waluta, "WLT_KRAJ"));
    w.Dodaj("Kurs", pole("WLT_KURS", waluta));
    w.Dodaj("Z dnia", data("WLT_DATA", edycja));
    w.Dodaj("Tabela", pole("WLT_NUMER", edycja));
    w.Dodaj("Bank", pole("WLT_BANK", edycja), true);
    w.Dodaj("Wartość w walucie", pole("WLT_RAZEM", nullptr));
    w.Dodaj("Wartość w PLN", pole("WLT_PLN", nullptr));
    w.NowyWiersz();
    // The customs fields sit in one widget with a grid of their own, so they can be handled as a
    // block. Its margins are zero because the outer grid already has them.
    celne_ = new QWidget;
    celne_->setObjectName("Celne");
    Siatka c(celne_);
    c.Uklad()->setContentsMargins(0, 0, 0, 0);
    c.Dodaj("Nr SAD", pole("UC_SAD", edycja));
    c.Dodaj("Data odpr. celnej", data("UC_DATA", edycja));
    c.Dodaj("Podstawa VAT", pole("UC_PODSTAWA_VAT", edycja));
    c.Dodaj("VAT od importu", pole("UC_VAT", edycja));
    // The fields above use rows 0 to 3: two pairs, the whole-row bank, then the two amounts. The
    // counter stands at 4, which stays empty, and the block is fixed in row 5.
    w.Uklad()->addWidget(celne_, 5, 0, 1, 4);
    w.Uklad()->setRowStretch(6, 1);
    dokument_->addTab(tabWalutowe_, "Walutowe");

    tabJednostka_ = new QWidget;
    Siatka j(tabJednostka_);
    zaklad_ = new TQelButtonedEdit(this);
    zaklad_->setObjectName("edZaklad");
    // Left picks a unit, right clears it. Neither goes through an action, so StanyKontrolek keeps
    // them from use by hiding the buttons while the header cannot be edited.
    zaklad_->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WyborZakladu(); }); };
    zaklad_->OnRightButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { WyczyscZaklad(); }); };
    j.Dodaj("Jednostka organizacyjna", zaklad_, true);
    // Only the first combo has a caption. After the whole-row unit, numbers 1 and 2 share row 1,
    // and number 3 shares row 2 with "Rodzaj".
    for (int i = 0; i < 3; ++i)
        klasyfikacja_[i] = j.Dodaj(i == 0 ? "Klasyfikacja" : "",
                                   combo(i == 0 ? "KLASYFIKACJA1" : i == 1 ? "KLASYFIKACJA2" : "KLASYFIKACJA3",
                                         edycja, nullptr));
    rodzajDok_ = j.Dodaj("Rodzaj", combo("RODZAJDOK", edycja, nullptr));
    j.Dodaj("Symbol zbiorczy", pole("ZBIORCZO", edycja));
    j.Rozciagnij();
    dokument_->addTab(tabJednostka_, "Jednostka i klasyfikacja dokumentu");

    tabKlasyfikacja_ = new QWidget;
    auto* kd = new QVBoxLayout(tabKlasyfikacja_);
    auto* lista = new TQelDBCheckListBox(tabKlasyfikacja_);
    lista->setObjectName("KLASYFIKACJA");
    lista->SetDictionary("KlasyfikacjaDokumentowFinansowych");
    // KLASYFIKACJA is a field apart from KLASYFIKACJA1 to KLASYFIKACJA3 on the previous tab.
    powiazania_.push_back({"KLASYFIKACJA", lista, 0});
    edycja->LinkControl(lista);
    kd->addWidget(lista);
    dokument_->addTab(tabKlasyfikacja_, "Klasyfikacja dodatkowa");

    tabUwagi_ = new QWidget;
    auto* ud = new QVBoxLayout(tabUwagi_);
    auto* uwagi = new TQelDBMemo(tabUwagi_);
    uwagi->setObjectName("Uwagi");
    powiazania_.push_back({"Uwagi", uwagi, 1});
    dlaParagonu->LinkControl(uwagi);
    ud->addWidget(uwagi);
    dokument_->addTab(tabUwagi_, "Uwagi do dokumentu");
}

// Attaches the controls to the form's data sets, or detaches them when wiaz is false. The posting
// frame is the exception: once installed, it is not detached here.
void TfrmFakturyZakupyTemplate::PowiazDane(bool wiaz)
{
    // The order matters: the data set number given when a control was created is the index here. 0
    // is the header, 1 its memo fields, 2 the invoice lines and 3 the booking lines. Inserting an
    // entry in the middle would rebind existing controls to the wrong data.
    TQelClientDataSet* zbiory[] = {dsDokumenty(), dsDokumentyMemo(),
                                   FdmSprzedazZakupy ? &FdmSprzedazZakupy->SpecyfikacjaFaktury : nullptr,
                                   dsPozycje()};
    if (!wiaz)
        for (TQelClientDataSet*& z : zbiory)
            z = nullptr;
    // The frame binds itself to the module's booking lines, once.
    if (wiaz && polecenie_ && !polecenieZainstalowane_ && dmDokumentyKsiegowe()) {
        polecenie_->Instalacja(objFinanse(), dmDokumentyKsiegowe());
        // Set only after Instalacja has returned, so if it throws, the next binding tries again.
        // StanyKontrolek also reads this flag before it touches the frame.
        polecenieZainstalowane_ = true;
    }
    for (const Powiazanie& p : powiazania_) {
        // Each control class has its own SetDataSource, so the type is found by trying the casts
        // in turn. A new kind of bound control needs a branch here; without one it would be passed
        // over silently.
        TQelClientDataSet* ds = zbiory[p.Zbior];
        if (auto* e = qobject_cast<TQelDBEdit*>(p.Kontrolka))
            e->SetDataSource(ds, p.Pole);
        else if (auto* d = qobject_cast<TQelDBDate*>(p.Kontrolka))
            d->SetDataSource(ds, p.Pole);
        else if (auto* c = qobject_cast<TQelDBComboBox*>(p.Kontrolka))
            c->SetDataSource(ds, p.Pole);
        else if (auto* r = qobject_cast<TQelDBRadioGroup*>(p.Kontrolka))
            r->SetDataSource(ds, p.Pole);
        else if (auto* x = qobject_cast<TQelDBCheckBox*>(p.Kontrolka))
            x->SetDataSource(ds, p.Pole);
        else if (auto* l = qobject_cast<TQelDBCheckListBox*>(p.Kontrolka))
            l->SetDataSource(ds, p.Pole);
        else if (auto* m = qobject_cast<TQelDBMemo*>(p.Kontrolka))
            m->SetDataSource(ds, p.Pole);
        else if (auto* g = qobject_cast<TQelDBGrid*>(p.Kontrolka))
            g->SetDataSet(ds);
    }
    if (!wiaz) {
        // These three grids are attached by name further down, so they are detached by name too.
        for (TQelDBGrid* g : {specyfikacja_, stawki_, rejestrVat_})
            g->SetDataSet(nullptr);
        return;
    }
    if (FdmSprzedazZakupy) {
        specyfikacja_->SetDataSet(&FdmSprzedazZakupy->SpecyfikacjaFaktury);
        // Each entry gives the field, the heading and the width. StanyKontrolek finds LPORYGINALU
        // by its field name, so the name must stay the same in both places.
        specyfikacja_->SetColumns({{"LP", "Lp", 40},
                                   {"LPORYGINALU", "Oryg", 40},
                                   {"OPIS", "Opis", 220},
                                   {"CENA", "Cena", 80},
                                   {"ILOSC", "Ilość", 60},
                                   {"NETTO", "Netto", 80},
                                   {"VatOpis", "Stawka", 50},
                                   {"VAT", "Vat", 70},
                                   {"BRUTTO", "Brutto", 80}});
    }
    if (dmDokumentyKsiegowe()) {
        stawki_->SetDataSet(&dmDokumentyKsiegowe()->DKNettoVatBrutto);
        stawki_->SetColumns({{"Stawka", "Stawka", 50},
                             {"Netto", "Netto", 80},
                             {"Opis", "Opis", 60},
                             {"Vat", "Vat", 70},
                             {"Brutto", "Brutto", 80}});
        rejestrVat_->SetDataSet(&dmDokumentyKsiegowe()->RejestryVAT().PozycjeRejestruVAT);
        rejestrVat_->SetColumns({{"VATROK", "Rok", 50},
                                 {"VATMIESIAC", "Miesiąc", 60},
                                 {"VATTYP", "Rozliczenie", 60, false},
                                 {"TYPVAT", "Stawka", 50},
                                 {"NETTO", "Netto", 80},
                                 {"VAT", "Kwota VAT", 70},
                                 {"VAT_KOSZTY", "VAT koszty", 70, false},
                                 {"BRUTTO", "Brutto", 80}});
    }
}

void TfrmFakturyZakupyTemplate::Menu()
{
    // The form's pop-up menu and the contractor's, in their order.
    menuFormy_ = new QMenu(this);
    for (const std::string& nazwa : MenuSzablonuFaktur()) {
        // A dash in the list stands for a separator. Names this form has no action for are left
        // out, so one list can serve forms with different sets of actions.
        if (nazwa == "-")
            menuFormy_->addSeparator();
        else if (TQelCustomAction* a = Akcja(nazwa))
            menuFormy_->addAction(a);
    }
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menuFormy_->popup(mapToGlobal(p)); });
    menuKontrahenta_ = new QMenu(this);
    for (const std::string& nazwa : MenuKontrahentaFaktury())
        if (TQelCustomAction* a = Akcja(nazwa))
            menuKontrahenta_->addAction(a);
    kontrahent_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(kontrahent_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menuKontrahenta_->popup(kontrahent_->mapToGlobal(p)); });
}

// Sets what field bindings and action links do not cover: the posting frame, the totals' colour,
// the contractor and unit edits, and the columns that depend on the document. It reads the
// actions' states as they are at the moment of the call.
void TfrmFakturyZakupyTemplate::StanyKontrolek()
{
    if (polecenieZainstalowane_) {
        const auto aktywna = [this](const char* nazwa) {
            TQelCustomAction* a = Akcja(nazwa);
            // A missing action counts as inactive, so the frame is never opened for editing on its
            // account.
            return a && a->QelActionActive();
        };
        polecenie_->Testowanie(aktywna("actEdycjaPozycjiDostepna"), aktywna("actEdycjaPozycjiAutomatuDostepna"),
                               aktywna("actEdycjaNowejPozycjiDostepna"), true);
    }
    TQelClientDataSet& h = Naglowek();
    // With no open header row the texts become empty, the amounts and keys zero and the contractor
    // button hidden, and no field is read.
    const bool jest = h.Active() && !h.IsEmpty();
    // The debit and credit totals red while they differ.
    const auto kwota = [&](const char* pole) { return jest ? std::round(FieldNumber(h, pole) * 100) : 0.0; };
    // Both totals are compared as whole hundredths, since sums held as binary fractions can differ
    // in their last digits. 0.1 + 0.2 and 0.3 both give 30 and count as equal; 100.00 and 100.01
    // give 10000 and 10001 and turn red. Without a header both are 0.
    const QColor kolor = kwota("WINIEN") != kwota("MA") ? QColor(Qt::red) : FOrygColorWnMa;
    for (TQelDBEdit* e : {winien_, ma_}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, kolor);
        e->setPalette(p);
    }
    // The contractor's name and button while the document has a subject kind.
    const std::string rodzaj = jest ? TrimmedText(h, "TYPDOTYCZY") : std::string();
    kontrahent_->setText(jest ? QString::fromStdString(FieldText(h, "OpisKontrahenta")) : QString());
    // The kind has to be known first, because it decides whether a company or a person is chosen.
    // The action tested is the one the button triggers.
    kontrahent_->SetLeftButtonVisible(jest && !rodzaj.empty() && Akcja("actWyborKontrahenta")->QelActionActive());
    // The unit with its buttons while the header can be edited.
    const std::int64_t zaklad = jest ? FieldInt(h, "ZAKLAD") : 0;
    zaklad_->setText(jest ? QString::fromStdString(FieldText(h, "OpisZakladu")) : QString());
    const bool edycja = Akcja("actEdycjaDokumentuDostepna")->QelActionActive();
    zaklad_->SetLeftButtonVisible(edycja);
    // Clearing is offered only when there is a unit to clear: with ZAKLAD at 0 or empty, an
    // editable header shows just the left button.
    zaklad_->SetRightButtonVisible(edycja && zaklad > 0);
    // The original's line number only on a correction.
    const bool korekta = GetFormState("KOREKTA");
    // The column is looked up by field name at each call, so its position in the grid may change;
    // a negative result means the grid has no such column.
    if (const int k = specyfikacja_->ColumnByFieldName("LPORYGINALU"); k >= 0)
        specyfikacja_->setColumnHidden(k, !korekta);
    StanyKontrolekSpecyfikacji();
    // The external module's items while a new line may be made.
    TQelCustomAction* nowaLinia = Akcja("actSpcNowa");
    // The items have no action of their own, so they borrow the state of actSpcNowa and are
    // disabled if the form lacks it.
    for (const ZdarzenieZewnetrzne& z : FExtEventList)
        z.Pozycja->setEnabled(nowaLinia && nowaLinia->QelActionActive());
    // Currency fields only on a currency register.
    const bool walutowy = OpisDefDokksiegowego && OpisDefDokksiegowego->Waluta;
    // Without a register definition the document counts as not in currency. A grid that lacks one
    // of these columns is left as it is.
    for (const char* pole : {"WLT_NETTO", "WLT_CENA"})
        if (const int k = specyfikacja_->ColumnByFieldName(pole); k >= 0)
            specyfikacja_->setColumnHidden(k, !walutowy);
}

} // namespace qel
