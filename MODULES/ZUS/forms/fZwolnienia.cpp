/*
 * Builds the sick-leave window and drives the exchange of certificates with ZUS from it. The
 * constructor makes the controls, actions, buttons and menu unbound; Install then takes the data
 * module from the session object, creates the exchange object and binds the controls to the
 * module's datasets. A change in those datasets calls back into the window, where Wejscie gathers
 * the facts, StanyFormyZwolnien turns them into named states and the states decide which actions
 * and controls are usable. Database actions ask and log in before their transaction, write inside
 * it and reread the data afterwards. While an exchange reports a status text the window counts as
 * busy and refuses to be closed.
 */
#include "fZwolnienia.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelMenuItems.h"
#include "QelNazwyKontrolek.h"
#include "QelParamList.h"
#include "QelPoleNazwane.h"
#include "QelProg.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dlgPodpisXML.h"
#include "dZUS_2021.h"
#include "dZwolnienia.h"
#include "oDaneWizyty.h"
#include "rmkXML.h"
#include "sPacjenci.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

// True for an open dataset with at least one row. Code that must also accept a certificate still
// being entered adds Editing() to this test.
bool MaWiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// The states of the table; "" for the SYSTEM state, the rest FORM.
constexpr const char* kNowe = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\n!ANULOWANAWIZYTA\n!WCZASIEOPERACJI\n[USER]\nNEW";

// An exchange with ZUS: the hourglass while it runs; the cursor and the
// status text come back on every path.
class OperacjaZUS {
public:
    // Qt keeps override cursors on a stack, so the one pushed here needs exactly one restore, made
    // by the destructor. The object is meant to live as a local variable of a transaction handler.
    explicit OperacjaZUS(TfrmZwolnienia& forma) : forma_(forma) { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Runs on a normal return and while an exception unwinds the handler. Clearing the status text
    // also drops the busy flag and refreshes the states, so the actions come back together with
    // the cursor.
    ~OperacjaZUS()
    {
        try {
            forma_.UstawStanOperacji("");
        } catch (...) {
            // The status text is cosmetic; the cursor must come back all the same.
        }
        QApplication::restoreOverrideCursor();
    }
    // A copy would pop the override cursor a second time, so copying is ruled out.
    OperacjaZUS(const OperacjaZUS&) = delete;
    OperacjaZUS& operator=(const OperacjaZUS&) = delete;

private:
    TfrmZwolnienia& forma_;
};

// The doctor's signatures of the exchange that need the window: the
// certificate chosen in the signature dialog and its remembered kind.
PodpisyWymianyZUS PodpisyOkna()
{
    PodpisyWymianyZUS p;
    // A refusal in the dialog returns false and leaves podpisane untouched; the signed text is
    // fetched from the dialog's module after a success.
    p.PodpisZWyborem = [](const std::string& tytul, const std::string& tekst, const std::string& plik,
                          std::string& podpisane) {
        if (!PodpisDokumentuXML(tytul, tekst, plik, true))
            return false;
        podpisane = PodpisanyDokument();
        return true;
    };
    p.RodzajPodpisu = [] { return RodzajPodpisu(); };
    return p;
}

} // namespace

// The exchange's steps on the page: the hourglass and the status text.
class TfrmZwolnienia::Obserwator : public ObserwatorWymianyZUS {
public:
    // Does for the exchange object what OperacjaZUS does for a local scope: the exchange calls
    // Poczatek and Koniec itself. The calls must come in pairs, or the hourglass stays or a cursor
    // of another operation is popped.
    explicit Obserwator(TfrmZwolnienia& forma) : forma_(forma) {}
    void Poczatek() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
    void Koniec() override
    {
        try {
            forma_.UstawStanOperacji("");
        } catch (...) {
            // The status text is cosmetic; the cursor must come back all the same.
        }
        QApplication::restoreOverrideCursor();
    }
    // A non-empty text also marks the window as busy, see UstawStanOperacji; an empty one ends
    // that state.
    void Stan(const std::string& tekst) override { forma_.UstawStanOperacji(tekst); }

private:
    TfrmZwolnienia& forma_;
};

TQelCustomAction* TfrmZwolnienia::Akcja(const std::string& nazwa) const { return AkcjaNazwana(*ActionList(), nazwa); }

// --- the form ----------------------------------------------------------------

TfrmZwolnienia::TfrmZwolnienia(QWidget* parent) : TqelEditForm(parent)
{
    // The order below matters: controls come before the actions that link to them, actions before
    // the buttons and menu entries that copy their captions, and the change handlers of the filter
    // come last. No dataset is touched here, because the module is known only in Install.
    setObjectName("frmZwolnienia");
    setWindowTitle(QStringLiteral("Zwolnienia"));
    auto& p = ActionList()->Params();
    // Starting values of the rights request. SetUserRights lets UprawnieniaZwolnien adjust this
    // section for the kind of visit and the user group and then reads it back.
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
    p.WriteAsString("USERRIGHTS", "PRAWO", "RECEPTY");
    p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", "P");

    auto* glowny = new QHBoxLayout;
    auto* dane = new QVBoxLayout;
    glowny->addLayout(dane, 1);
    ClientLayout()->addLayout(glowny, 1);

    // Header and filter.
    NazwiskoImieWiek = new QLabel(Client());
    NazwiskoImieWiek->setObjectName("NazwiskoImieWiek");
    QFont naglowek = NazwiskoImieWiek->font();
    naglowek.setBold(true);
    NazwiskoImieWiek->setFont(naglowek);
    dane->addWidget(NazwiskoImieWiek);
    auto* filtr = new QHBoxLayout;
    WarunkiZwolnien = new TQelRadioGroup(Client());
    WarunkiZwolnien->setObjectName("WarunkiZwolnien");
    WarunkiZwolnien->SetCaption("Zwolnienia");
    WarunkiZwolnien->SetItems({"Bieżące", "Wszystko", "Za okres"});
    WarunkiZwolnien->SetColumns(3);
    // The filter has no change handler yet, so this choice does not try to open certificates
    // before there is a module.
    WarunkiZwolnien->SetItemIndex(0);
    filtr->addWidget(WarunkiZwolnien);
    lblOd = new QLabel(QStringLiteral("Od"), Client());
    DataOd = new TQelDate(Client());
    DataOd->setObjectName("DataOd");
    lblDo = new QLabel(QStringLiteral("Do"), Client());
    DataDo = new TQelDate(Client());
    DataDo->setObjectName("DataDo");
    TylkoBiezacegoZakladu = new TQelCheckBox(Client());
    TylkoBiezacegoZakladu->setObjectName("TylkoBiezacegoZakladu");
    TylkoBiezacegoZakladu->setText(QStringLiteral("Tylko z bieżącej jednostki"));
    // The element type is spelled out because the list mixes pointers to different control
    // classes, from which a common type cannot be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{lblOd, DataOd, lblDo, DataDo, TylkoBiezacegoZakladu})
        filtr->addWidget(w);
    filtr->addStretch(1);
    dane->addLayout(filtr);

    // The strip: issue date, doctor, ZUS label, navigator.
    auto* pasek = new QHBoxLayout;
    edData = new TQelDBEdit(Client());
    edData->setObjectName("edDataPasek");
    edData->setReadOnly(true);
    edData->SetLockable(false);
    edData->setMaximumWidth(100);
    edLekarz = new TQelDBEdit(Client());
    edLekarz->setObjectName("edLekarzPasek");
    edLekarz->setReadOnly(true);
    edLekarz->SetLockable(false);
    lblZUS = new QLabel(Client());
    lblZUS->setObjectName("lblZUS");
    pasek->addWidget(edData);
    pasek->addWidget(edLekarz, 1);
    pasek->addWidget(lblZUS, 1);
    Nawigator = new QWidget(Client());
    Nawigator->setObjectName("Nawigator");
    auto* nav = new QHBoxLayout(Nawigator);
    nav->setContentsMargins(0, 0, 0, 0);
    // The sign of ruch gives the direction and its size the distance: 1 is one row, 2 goes to the
    // end of the list. So -2 is the first row and 1 the next one.
    const struct {
        const char* tytul;
        const char* nazwa;
        int ruch;
    } ruchy[] = {{"|<", "First", -2}, {"<", "Prior", -1}, {">", "Next", 1}, {">|", "Last", 2}};
    for (const auto& [tytul, nazwa, ruch] : ruchy) {
        auto* b = new QPushButton(QString::fromLatin1(tytul), Nawigator);
        b->setObjectName(QString::fromLatin1(nazwa));
        b->setFixedWidth(32);
        // The init-capture copies ruch into the handler. The loop's structured binding ends with
        // each turn, while the handler lives as long as the button.
        connect(b, &QPushButton::clicked, this, [this, ruch = ruch] {
            RunHandler([&] {
                // Before Install there is no module, and during an edit the current certificate
                // has to stay current, so a click then does nothing.
                if (!FdmZwolnienia || !MaWiersz(FdmZwolnienia->Zwolnienia) || Edycja())
                    return;
                TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
                if (ruch == -2)
                    z.First();
                else if (ruch == -1)
                    z.Prior();
                else if (ruch == 1)
                    z.Next();
                else
                    z.Last();
            });
        });
        nav->addWidget(b);
    }
    pasek->addWidget(Nawigator);
    dane->addLayout(pasek);

    // The pages.
    pcZwolnienia = new QTabWidget(Client());
    pcZwolnienia->setObjectName("pcZwolnienia");
    tsWykaz = new QWidget;
    tsWykaz->setObjectName("tsWykaz");
    tsWysylki = new QWidget;
    tsWysylki->setObjectName("tsWysylki");
    pcZwolnienia->addTab(tsWykaz, QStringLiteral("Wykaz zwolnień"));
    pcZwolnienia->addTab(tsWysylki, QStringLiteral("Wysyłki do ZUS"));
    dane->addWidget(pcZwolnienia, 1);
    StatusBar = new QLabel(Client());
    StatusBar->setObjectName("StatusBar");
    StatusBar->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    dane->addWidget(StatusBar);

    // "Wykaz zwolnień": the grid and the three inner pages.
    auto* wykaz = new QVBoxLayout(tsWykaz);
    auto* podzial = new QSplitter(Qt::Vertical, tsWykaz);
    grdZwolnienia = new TQelDBGrid(podzial);
    grdZwolnienia->setObjectName("grdZwolnienia");
    grdZwolnienia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZwolnienia->SetColumns({{"DATA", "Data"},
                               {"LekOpis", "Lekarz"},
                               {"NazwaZakladu", "Jednostka"},
                               {"ODDNIA", "Od"},
                               {"DODNIA", "Do"},
                               {"Dni", "Dni"},
                               {"CHOROBA", "Choroba"},
                               {"UbNazwiskoImie", "Dla"}});
    pcDane = new QTabWidget(podzial);
    pcDane->setObjectName("pcDane");
    tsPodstawowe = new QWidget;
    tsPodstawowe->setObjectName("tsPodstawowe");
    tsUzupelniajace = new QWidget;
    tsUzupelniajace->setObjectName("tsUzupelniajace");
    tsBledy = new QWidget;
    tsBledy->setObjectName("tsBledy");
    pcDane->addTab(tsPodstawowe, QStringLiteral("Podstawowe dane zwolnienia"));
    pcDane->addTab(tsUzupelniajace, QStringLiteral("Dane uzupełniające"));
    pcDane->addTab(tsBledy, QStringLiteral("Obsługa błędnych zwolnień"));
    podzial->addWidget(grdZwolnienia);
    podzial->addWidget(pcDane);
    grdZwolnienia->setMinimumHeight(110);
    podzial->setStretchFactor(0, 1);
    podzial->setStretchFactor(1, 3);
    wykaz->addWidget(podzial);

    // Pairs of control and field name, collected while the pages are built and bound later by
    // wiazania_. That function takes a copy of this list, so a control added to it after the copy
    // is made would stay unbound.
    std::vector<std::pair<QWidget*, std::string>> wiazania;
    // Makes an edit and notes its field. A length of 0 leaves the text unlimited. The helper does
    // not place the control in a layout; the caller does.
    auto edycja = [&](QWidget* rodzic, const char* nazwa, const char* pole, int dlugosc, bool tylkoDoOdczytu) {
        auto* e = new TQelDBEdit(rodzic);
        e->setObjectName(nazwa);
        if (dlugosc > 0)
            e->setMaxLength(dlugosc);
        if (tylkoDoOdczytu) {
            e->setReadOnly(true);
            e->SetLockable(false);
        }
        wiazania.emplace_back(e, pole);
        return e;
    };
    // Without a dictionary name the caller supplies the entries: the payer number type and the
    // mode get fixed ones, and the cancellation reasons arrive after a login to ZUS.
    auto lista = [&](QWidget* rodzic, const char* nazwa, const char* pole, const char* slownik) {
        auto* c = new TQelDBComboBox(rodzic);
        c->setObjectName(nazwa);
        if (slownik)
            c->SetDictionary(slownik);
        wiazania.emplace_back(c, pole);
        return c;
    };
    auto data = [&](QWidget* rodzic, const char* nazwa, const char* pole) {
        auto* d = new TQelDBDate(rodzic);
        d->setObjectName(nazwa);
        wiazania.emplace_back(d, pole);
        return d;
    };

    // "Podstawowe dane zwolnienia".
    auto* pd = new QGridLayout(tsPodstawowe);
    int w = 0;
    // Adds one line to the grid: the label in column 0, the controls side by side in column 1. The
    // counter w is shared with the hospital line, which is laid out by hand further down, so both
    // have to advance it.
    auto wiersz = [&](const char* etykieta, std::initializer_list<QWidget*> kontrolki) {
        auto* l = new QLabel(QString::fromUtf8(etykieta), tsPodstawowe);
        pd->addWidget(l, w, 0);
        auto* h = new QHBoxLayout;
        for (QWidget* k : kontrolki)
            h->addWidget(k);
        h->addStretch(1);
        pd->addLayout(h, w, 1);
        ++w;
        return l;
    };
    // Bound apart from the other controls, because it takes two fields: the key in DLAKOGO and the
    // shown name in UbNazwiskoImie.
    Ubezpieczony = new TQelDBButtonedEdit(tsPodstawowe);
    Ubezpieczony->setObjectName("Ubezpieczony");
    Ubezpieczony->setMinimumWidth(220);
    Ubezpieczony->SetRightButtonVisible(false);
    Ubezpieczony->OnLeftButtonClick = [this](TQelButtonedEdit&) { RunHandler([this] { UbezpieczonyLeftButtonClick(); }); };
    Ubezpieczony->OnRightButtonClick = [this](TQelButtonedEdit&) {
        RunHandler([this] { UbezpieczonyRightButtonClick(); });
    };
    wiersz("Ubezpieczony (-a)", {Ubezpieczony, new QLabel(QStringLiteral("Pesel"), tsPodstawowe),
                                 edycja(tsPodstawowe, "edUbPesel", "UbPesel", 11, true)});
    wiersz("Ubezp. w", {lista(tsPodstawowe, "cbUbezpieczony", "UBEZPIECZONY", "ZwolnieniaUbezpieczenie")});
    // Shown but not chosen here: the type belongs to the insured person. The value "2" makes
    // PokazPolaZwolnienia show the country field as well.
    auto* typDowodu = lista(tsPodstawowe, "cbUbTypDowodu", "UbTypDowodu", "ZwolnieniaTypDokumentu");
    typDowodu->setEnabled(false);
    SetControlLockable(typDowodu, false);
    lblUBKraj = new QLabel(QStringLiteral("Kraj"), tsPodstawowe);
    UBKraj = edycja(tsPodstawowe, "UBKraj", "UBKraj", 2, true);
    wiersz("Dokument", {typDowodu, edycja(tsPodstawowe, "edUbDowod", "UbDowod", 13, true), lblUBKraj, UBKraj});
    wiersz("Zwolnienie od", {data(tsPodstawowe, "edOdDnia", "ODDNIA"), new QLabel(QStringLiteral("do"), tsPodstawowe),
                             data(tsPodstawowe, "edDoDnia", "DODNIA"), new QLabel(QStringLiteral("dni"), tsPodstawowe),
                             edycja(tsPodstawowe, "edDni", "Dni", 0, true)});
    wiersz("Chory", {lista(tsPodstawowe, "cbWskazania", "WSKAZANIA", "ZwolnieniaWskazania")});
    wiersz("Kody", {lista(tsPodstawowe, "cbKod1", "KOD1", "ZwolnieniaKody"),
                    lista(tsPodstawowe, "cbKod2", "KOD2", "ZwolnieniaKody"),
                    lista(tsPodstawowe, "cbKod3", "KOD3", "ZwolnieniaKody"),
                    lista(tsPodstawowe, "cbKod4", "KOD4", "ZwolnieniaKody")});
    // The validator is looser than a full code: "J" and "J2" can be typed as well as "J20", while
    // "J201" cannot, although the field would take six characters.
    auto* choroba = edycja(tsPodstawowe, "edChoroba", "CHOROBA", 6, false);
    // A capital letter and two digits; the module upper-cases it on save.
    choroba->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z][0-9]{0,2}")), choroba));
    edDataWystawienia = edycja(tsPodstawowe, "edDataWystawienia", "DataS", 10, true);
    auto* wystawiono = data(tsPodstawowe, "edWystawiono", "DATA");
    wiersz("Choroba", {choroba, new QLabel(QStringLiteral("Wystawiono"), tsPodstawowe), wystawiono});
    // This edit has a parent but no place in a layout. Left visible, it would lie over the corner
    // of the page.
    edDataWystawienia->hide();
    wiersz("Lekarz", {edycja(tsPodstawowe, "edLekOpis", "LekOpis", 0, true),
                      new QLabel(QStringLiteral("Nr prawa"), tsPodstawowe),
                      edycja(tsPodstawowe, "edLekSymbol", "LekSymbol", 0, true)});
    cbKrewny = lista(tsPodstawowe, "cbKrewny", "KREWNY", "ZwolnieniaPokrewienstwo");
    wiersz("Zwolnienie dla", {cbKrewny});
    auto* nipTyp = lista(tsPodstawowe, "cbPltNipTyp", "PLT_NIP_TYP", nullptr);
    nipTyp->SetLocalDictionary({"0=NIP", "1=Pesel", "2=Paszport"});
    wiersz("Firma", {edycja(tsPodstawowe, "edPltNazwa", "PLT_NAZWA", 40, false), nipTyp,
                     edycja(tsPodstawowe, "edPltNip", "PLT_NIP", 30, false)});
    wiersz("Kontynuacja", {edycja(tsPodstawowe, "edOpisKontynuacji", "OpisKontynuacji", 0, true),
                           edycja(tsPodstawowe, "edOpisZmianZUS", "OpisZmianZUS", 0, true)});
    // Mode "A" has effects elsewhere: on saving, the module writes series and number into the
    // document texts, and PoUtworzeniu asks the user to enter them.
    cbTryb = lista(tsPodstawowe, "cbTryb", "TRYB", nullptr);
    cbTryb->SetLocalDictionary(
        {"B=Bieżące zwolnienie (domyślnie)", "A=Utworzone w celu przesłania do ZUS wcześniej wystawionego zwolnienia "
                                             "papierowego"});
    wiersz("Tryb wystawienia", {cbTryb});
    // The case is set by the exchange and kept up to date by the module, so the list is disabled
    // and displays the value only.
    auto* przypadek = lista(tsPodstawowe, "cbPrzypadek", "PRZYPADEK", "ZwolnieniaPrzypadki");
    przypadek->setEnabled(false);
    SetControlLockable(przypadek, false);
    wiersz("Przypadek", {przypadek, new QLabel(QStringLiteral("(obsługuje program)"), tsPodstawowe),
                         edycja(tsPodstawowe, "edInformacjaDlaLekarza", "InformacjaDlaLekarza", 0, true)});
    // A plain check box with no data binding. The toggled handler carries a click into SZPITAL,
    // and PokazPolaZwolnienia carries the field back into the box.
    auto* szpital = new QCheckBox(QStringLiteral("Pobyt w stacjonarnym ZOZ"), tsPodstawowe);
    szpital->setObjectName("cbSzpital");
    cbSzpital = szpital;
    lblSzpitalOd = new QLabel(QStringLiteral("W szpitalu od"), tsPodstawowe);
    SzpitalOd = data(tsPodstawowe, "SzpitalOd", "SzpitalOd");
    lblSzpitalDo = new QLabel(QStringLiteral("do"), tsPodstawowe);
    SzpitalDo = data(tsPodstawowe, "SzpitalDo", "SzpitalDo");
    pd->addWidget(szpital, w, 0);
    {
        auto* h = new QHBoxLayout;
        for (QWidget* k : {static_cast<QWidget*>(lblSzpitalOd), SzpitalOd, static_cast<QWidget*>(lblSzpitalDo),
                           SzpitalDo})
            h->addWidget(k);
        h->addStretch(1);
        pd->addLayout(h, w, 1);
        ++w;
    }
    pd->setRowStretch(w, 1);
    // "1" while checked, "0" otherwise.
    connect(szpital, &QCheckBox::toggled, this, [this](bool on) {
        // PokazPolaZwolnienia sets this flag while it ticks the box from the field. Without the
        // test, merely moving to a certificate with another SZPITAL value would put that
        // certificate into edit.
        if (szpitalZPola_ || !FdmZwolnienia)
            return;
        RunHandler([&] {
            TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
            if (!MaWiersz(z) && !Editing(z))
                return;
            // A certificate already in edit, such as a new one, is written to directly; a listed
            // one is opened for editing first.
            if (!Editing(z))
                z.Edit();
            z.FieldByName("SZPITAL").SetAsString(on ? "1" : "0");
        });
        // Also runs when nothing was written: with no certificate the box the user has just ticked
        // is cleared again, and the hospital dates follow the stored value.
        PokazPolaZwolnienia();
    });

    // "Dane uzupełniające".
    auto* du = new QFormLayout(tsUzupelniajace);
    auto* uzasadnienie = new TQelDBMemo(tsUzupelniajace);
    uzasadnienie->setObjectName("mmUzasadnienie");
    wiazania.emplace_back(uzasadnienie, "UZASADNIENIE");
    du->addRow(QStringLiteral("Uzasadnienie wstecznego wystawienia zwolnienia"), uzasadnienie);
    // The list is empty until the reasons have been read from ZUS, which happens in ZalogujDoZUS
    // or, with a session already open, in Install.
    KODANULOWANIA = lista(tsUzupelniajace, "KODANULOWANIA", "KODANULOWANIA", nullptr);
    KODANULOWANIA->setMaxVisibleItems(20);
    auto* przyczyna = new QHBoxLayout;
    przyczyna->addWidget(KODANULOWANIA);
    przyczyna->addWidget(edycja(tsUzupelniajace, "edPrzyczynaAnulowania", "PRZYCZYNAANULOWANIA", 100, false), 1);
    du->addRow(QStringLiteral("Przyczyna anulowania zwolnienia"), przyczyna);

    // "Obsługa błędnych zwolnień".
    auto* ob = new QVBoxLayout(tsBledy);
    for (const char* tekst :
         {"Niniejsze dane i przyciski służą obsłudze błędów zwolnień  które zostały wystawione u pacjenta poza systemem "
          "i które należy anulować / poprawić w systemie ZUS",
          "W pierwszej kolejności należy wypełnić zwolnienie zgodnie z błędnym oryginałem i przepisać (przycisk "
          "poniżej) do błędów",
          "Następnie, jeśli przewidujemy wystawienie nowego zwolnienia w miejsce błędnego, należy wypełnić zwolnienie "
          "poprawnymi danymi",
          "UWAGA : Dane płatnika dla anulowanego zwolnienia pobierane są z opisu w zwolnieniu a nie z systemu ZUS"}) {
        auto* l = new QLabel(QString::fromUtf8(tekst), tsBledy);
        l->setWordWrap(true);
        ob->addWidget(l);
    }
    auto* bledy = new QFormLayout;
    bledy->addRow(QStringLiteral("Numer błędnego zwolnienia"), edycja(tsBledy, "edBNumerDok", "BNUMERDOK", 7, false));
    bledy->addRow(QStringLiteral("Seria błędnego zwolnienia"), edycja(tsBledy, "edBSeriaDok", "BSERIADOK", 2, false));
    ob->addLayout(bledy);
    auto* przyciskiBledow = new QHBoxLayout;
    ob->addLayout(przyciskiBledow);
    ob->addStretch(1);

    // "Wysyłki do ZUS": payers, sendings, documents.
    auto* wy = new QVBoxLayout(tsWysylki);
    // Places the heading but only returns the grid, since the documents grid goes into a row of
    // its own beside the series and number panel.
    auto siatka = [&](const char* tytul, const char* nazwa, std::vector<TQelGridColumn> kolumny) {
        wy->addWidget(new QLabel(QString::fromUtf8(tytul), tsWysylki));
        auto* g = new TQelDBGrid(tsWysylki);
        g->setObjectName(nazwa);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->SetColumns(std::move(kolumny));
        return g;
    };
    grdPlatnicy = siatka("  Płatnicy pacjenta", "grdPlatnicy",
                         {{"OpisAktualny", "Aktualny"},
                          {"LP", "Płatnik"},
                          {"OpisPlatnika", "Nazwa płatnika"},
                          {"IdPlatnika", "NIP / Pesel / paszport"},
                          {"OpisPUE", "W PUE"},
                          {"OpisPowiadamianie", "Powiadamiaj"},
                          {"EOpis", "Status wysyłki"}});
    wy->addWidget(grdPlatnicy, 1);
    grdWysylki = siatka("  Wysyłki do ZUS", "grdWysylki",
                        {{"PLATNIK", "Płatnik"},
                         {"WYSYLKA", "Wysyłka"},
                         {"WYSTAWIONO", "Wystawiono"},
                         {"WYSLANO", "Wysłano"},
                         {"OpisPrzypadku", "Status wysyłki"}});
    wy->addWidget(grdWysylki, 1);
    grdDokumenty = siatka("  Dokumenty w wysyłce", "grdDokumenty",
                          {{"PLATNIK", "Płatnik"},
                           {"WYSYLKA", "Wysyłka"},
                           {"LP", "Lp"},
                           {"RODZAJ", "Rodzaj"},
                           {"ODDNIA", "Od dnia"},
                           {"DODNIA", "Do dnia"},
                           {"OpisStatusu", "Status dokumentu"},
                           {"OPISBLEDU", "Uwagi / błędy"}});
    auto* dokumenty = new QHBoxLayout;
    dokumenty->addWidget(grdDokumenty, 1);
    auto* boczny = new QVBoxLayout;
    pnlDokument = new QWidget(tsWysylki);
    pnlDokument->setObjectName("pnlDokument");
    auto* pdok = new QFormLayout(pnlDokument);
    // Series and number belong to the current document, not to the certificate. They are therefore
    // left out of the list of pairs and bound to Dokumenty separately.
    edSeria = new TQelDBEdit(pnlDokument);
    edSeria->setObjectName("edSeria");
    edSeria->setMaxLength(2);
    edNumer = new TQelDBEdit(pnlDokument);
    edNumer->setObjectName("edNumer");
    edNumer->setMaxLength(7);
    pdok->addRow(QStringLiteral("Seria"), edSeria);
    pdok->addRow(QStringLiteral("Numer"), edNumer);
    boczny->addWidget(pnlDokument);
    auto* przyciskiPodgladu = new QVBoxLayout;
    boczny->addLayout(przyciskiPodgladu);
    boczny->addStretch(1);
    dokumenty->addLayout(boczny);
    wy->addLayout(dokumenty, 1);

    // The two menu panels on the right.
    auto* menu = new QVBoxLayout;
    // The layout constructed with the group box as its parent installs itself there; the buttons
    // are added later through layout().
    auto panel = [&](const char* tytul, const char* nazwa) {
        auto* g = new QGroupBox(QString::fromUtf8(tytul), Client());
        g->setObjectName(nazwa);
        new QVBoxLayout(g);
        menu->addWidget(g);
        return g;
    };
    QGroupBox* pnlZwolnienie = panel("Zwolnienie", "pnlZwolnienie");
    QGroupBox* pnlWysylka = panel("Wysyłka do ZUS", "pnlWysylka");
    menu->addStretch(1);
    glowny->addLayout(menu);

    // --- actions
    auto przygotuj = [](TQelCustomAction* a, const char* nazwa, const char* stany) {
        // The object name is the key under which Akcja finds the action. The states come in
        // sections, and a leading "!" asks for a state to be off: actZapisz wants EDIT and actNowe
        // wants !EDIT, so the two are not available together.
        a->setObjectName(nazwa);
        a->setProperty("Category", "Tarvel");
        a->SetActionStates(stany);
    };
    auto akcja = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelAction(QString::fromUtf8(tytul), ActionList());
        przygotuj(a, nazwa, stany);
        return a;
    };
    auto akcjaDB = [&](const char* tytul, const char* nazwa, const char* stany) {
        auto* a = new TQelDBAction(QString::fromUtf8(tytul), ActionList());
        przygotuj(a, nazwa, stany);
        return a;
    };
    const char* wiz = "[SYSTEM]\nWIZYTADOSTEPNA\n";

    // Closing, docking and undocking are held back during an exchange because UstawStanOperacji
    // processes waiting events, so a click can arrive in the middle of one.
    actKoniec->SetActionStates("[FORM]\n!EDIT\n!WCZASIEOPERACJI");
    actDokowanie->SetActionStates("[FORM]\nFLOATING\n!WCZASIEOPERACJI");
    actOdlaczenie->SetActionStates("[FORM]\nISDOCKEDFORM\n!WCZASIEOPERACJI");
    actNowe = akcja("Nowe", "actNowe", kNowe);
    actNowe->OnExecute = [this](TQelAction&) {
        // Comes before the append because it may reopen the list with another filter, which must
        // not happen to a certificate already being entered.
        PrzygotujWarunkiNowego();
        TQelOpenDataObject& o = *FOpenDataObject;
        auto* choroba = o.GetQelObjectAs<PoleNazwane>("Choroba");
        FdmZwolnienia->ZwolnieniaAppend(o, choroba ? Trim(choroba->Tekst()) : std::string());
        TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
        // A certificate whose initialisation failed is not left half made
        // (without its insured person it could never be saved).
        struct Wycofanie {
            TdmZwolnienia* dm;
            // Turned on after the last field is filled. If any step before that throws, the
            // destructor cancels the new certificate.
            bool gotowe = false;
            ~Wycofanie()
            {
                if (!gotowe)
                    try {
                        // The destructor may be running because of an exception already on its
                        // way. A second one leaving it would end the program, so an error of the
                        // cancellation is swallowed.
                        dm->ZwolnieniaAnuluj();
                    } catch (...) {
                    }
            }
        } wycofanie{FdmZwolnienia};
        // The patient is the insured person unless the data below name somebody else.
        std::int64_t ubezpieczony = o.IntOf("Pacjent");
        TQelClientDataSet* pacjenci = FdmZwolnienia->Pacjenci;
        std::string firma;
        if (pacjenci && MaWiersz(*pacjenci)) {
            const std::int64_t ubezpieczyciel = FieldIntIfPresent(*pacjenci, "UBEZPIECZYCIEL");
            // A patient with insurance "B" and a known insurer is covered through that other
            // person, who becomes the insured one, while the certificate is marked as concerning a
            // relative. KREWNY depends on the patient's age: at 18 it is "1", at 19 it is "2".
            if (TrimmedTextIfPresent(*pacjenci, "UBEZPIECZENIE") == "B" && ubezpieczyciel > 0) {
                ubezpieczony = ubezpieczyciel;
                z.FieldByName("KREWNY").SetAsString(FieldIntIfPresent(*pacjenci, "Wiek") > 18 ? "2" : "1");
                z.FieldByName("WSKAZANIA").SetAsString("2");
            }
            // DANE holds a whole parameter list as text. A missing Firma entry gives an empty
            // text, which becomes "1" when UBEZPIECZONY is filled below.
            firma = Trim(TQelParamList(FieldTextIfPresent(*pacjenci, "DANE")).ReadAsString("Ubezpieczenia", "Firma", ""));
        }
        // The module fills in the payer and address from this person, so the right person has to
        // be settled first.
        FdmZwolnienia->OpiszUbezpieczonego(ubezpieczony);
        z.FieldByName("TRYB").SetAsString("B");
        z.FieldByName("UBEZPIECZONY").SetAsString(firma.empty() ? std::string("1") : firma);
        // For a stay of kind "S" the hospital dates are copied from the session object. Admitted
        // on the 3rd, not discharged, opened on the 10th: the hospital dates become 3rd to 10th
        // and the certificate starts on the 3rd. The end of the certificate is left for the
        // doctor.
        if (FobjDaneWizyty && FobjDaneWizyty->RodzajObiektu() == "S") {
            const TDateTime od = o.FieldByName("WSzpitaluOd").AsDateTime();
            TDateTime doDnia = o.FieldByName("WSzpitaluDo").AsDateTime();
            if (doDnia == 0)
                doDnia = FobjDaneWizyty->Dzis();
            z.FieldByName("SzpitalOd").SetAsDateTime(od);
            z.FieldByName("SzpitalDo").SetAsDateTime(doDnia);
            z.FieldByName("ODDNIA").SetAsDateTime(od);
        }
        // From here on the certificate stays in edit, even if showing the page fails.
        wycofanie.gotowe = true;
        pcZwolnienia->setCurrentWidget(tsWykaz);
        UpdateFormState();
    };
    actZapisz = akcjaDB("&Zapisz", "actZapisz", "[FORM]\nEDIT\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    // Certificate and document are saved in one transaction, so a failure of the second save takes
    // back the first as well.
    actZapisz->InsideTransaction = [this](TQelDBAction&) {
        FdmZwolnienia->ZwolnieniaZapisz();
        FdmZwolnienia->DokumentyZapisz();
    };
    actZapisz->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    // Only the states are refreshed and nothing is cancelled. After a number clash the module
    // leaves the row in edit, so the user can simply save again.
    actZapisz->AfterRollback = [this](TQelDBAction&) { UpdateFormState(); };
    actAnuluj = akcja("&Anuluj", "actAnuluj", "[FORM]\nEDIT\n!WCZASIEOPERACJI");
    // Edycja counts an open edit in either dataset, so both have to be cancelled for the window to
    // leave the EDIT state.
    actAnuluj->OnExecute = [this](TQelAction&) {
        FdmZwolnienia->ZwolnieniaAnuluj();
        FdmZwolnienia->DokumentyAnuluj();
        UpdateFormState();
    };
    // A certificate with ZUS data cannot be deleted from here: SADANEZUS blocks the action until
    // unsent data are removed with actUsunDaneZUS, and WYSLANODOZUS blocks it for good measure
    // once something was sent.
    actUsun = akcjaDB("Usuń", "actUsun",
                      "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nBIEZACEZWOLNIENIE\n!ANULOWANAWIZYTA\n!SADANEZUS\n"
                      "!WYSLANODOZUS\n!WCZASIEOPERACJI\n[USER]\nNEW");
    // The question comes before the transaction; SilentAbort ends the action without a message.
    actUsun->BeforeTransaction = [](TQelDBAction&) {
        if (!AskYesNo("Czy usunąć zwolnienie ?"))
            throw SilentAbort();
    };
    actUsun->InsideTransaction = [this](TQelDBAction&) { FdmZwolnienia->ZwolnieniaUsun(); };
    actUsun->AfterCommit = [this](TQelDBAction&) { UpdateFormState(); };
    actDrukuj = akcja("Drukuj", "actDrukuj", "[FORM]\n!EDIT\n!WCZASIEOPERACJI");
    actDrukuj->OnExecute = [this](TQelAction&) {
        // The print window is not modal, so it may still be open from an earlier click. It is then
        // brought to the front instead of being opened a second time.
        if (druk_ && TqelForm::FormIsVisible(druk_.data())) {
            druk_->show();
            druk_->raise();
            return;
        }
        FormOptions o;
        o.floating = true;
        o.masterForm = this;
        o.releaseAfterClose = true;
        // The printout works on the same session object as this window and so sees the same
        // patient and visit.
        o.paramObject = FOpenDataObject;
        ExecuteFormByName("TprnZwolnienia", druk_, o, "Drukowanie zwolnień");
    };
    // Declared with its states; it copies nothing.
    actKopiuj = akcjaDB("Kopiuj", "actKopiuj",
                        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\n!EDIT\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n!WCZASIEOPERACJI\n"
                        "[USER]\nNEW");

    actCanEdit = akcja("", "actCanEdit",
                       "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                       "!WCZASIEOPERACJI\n[USER]\nEDIT");
    actTrybCanEdit = akcja("", "actTrybCanEdit",
                           "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                           "!SADANEZUS\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actDokCanEdit = akcja("", "actDokCanEdit",
                          "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                          "TRYBALTERNATYWNY\nOSTATNIAWYSYLKA\n!WYSLANYDOZUS\nJESTDOKUMENT\n!DOANULOWANIA\n"
                          "!PRZEKAZANEDOBLEDOW\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actBledyCanEdit = akcja("", "actBledyCanEdit",
                            "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                            "!SADANEZUS\nTRYBALTERNATYWNY\n!PRZEKAZANEDOBLEDOW\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actGridEnabled = akcja("", "actGridEnabled", "[FORM]\n!EDIT\n!WCZASIEOPERACJI");
    // These actions have no handler and no caption. They exist for their states, which LinkControl
    // passes on to the controls.
    for (TQelAction* a : {actCanEdit, actTrybCanEdit, actDokCanEdit, actBledyCanEdit})
        a->SetAlterReadOnly(true);
    actCanEdit->LinkControl(tsPodstawowe);
    actCanEdit->LinkControl(tsUzupelniajace);
    // The issue date, the kinship and the mode sit on a page already linked to actCanEdit, but
    // follow a stricter action that also asks for !SADANEZUS. Once ZUS data exist these three are
    // fixed, while the rest of the page can still be edited.
    actTrybCanEdit->LinkControl(wystawiono);
    actTrybCanEdit->LinkControl(cbKrewny);
    actTrybCanEdit->LinkControl(cbTryb);
    actDokCanEdit->LinkControl(pnlDokument);
    actBledyCanEdit->LinkControl(tsBledy);
    // The grids are blocked during an edit so that the user cannot move to another row under it.
    for (TQelDBGrid* g : {grdZwolnienia, grdWysylki, grdDokumenty})
        actGridEnabled->LinkControl(g);

    actPolaczZUS = akcja("Zaloguj do ZUS", "actPolaczZUS", "[FORM]\n!EDIT\n!ZALOGOWANY\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actPolaczZUS->OnExecute = [this](TQelAction&) {
        ZalogujDoZUS();
        UpdateFormState();
    };
    actOdlaczZUS = akcja("Wyloguj z ZUS", "actOdlaczZUS", "[FORM]\n!EDIT\nZALOGOWANY\n!WCZASIEOPERACJI");
    actOdlaczZUS->OnExecute = [this](TQelAction&) {
        WylogujZZUS();
        UpdateFormState();
    };
    // The text ends inside the [FORM] section. Whatever wymiana adds to it must therefore be form
    // states, each closed with a line break.
    const std::string biezace = std::string(wiz) + "[FORM]\n!EDIT\nBIEZACEZWOLNIENIE\n!ANULOWANAWIZYTA\n";
    auto wymiana = [&](const char* tytul, const char* nazwa, const std::string& stany) {
        // The joined text is a temporary that lives until this call ends. That is enough, because
        // przygotuj hands the states to the action within the call.
        return akcjaDB(tytul, nazwa, (biezace + stany + "!WCZASIEOPERACJI\n[USER]\nNEW").c_str());
    };
    actUtworzDaneWysylki = wymiana("Utwórz", "actUtworzDaneWysylki", "!SADANEWYSYLKI\n!PRZEKAZANEDOBLEDOW\nJESTLEKARZ\n");
    // The checks come first, then the question, then the login, which is tried only after a yes.
    // Everything that needs the user is thus over before the transaction begins.
    actUtworzDaneWysylki->BeforeTransaction = [this](TQelDBAction&) {
        wymiana_->SprawdzDaneDoWysylki();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy utworzyć dane do wysyłki do ZUS ?") || !ZalogujDoZUS())
            throw SilentAbort();
    };
    actUtworzDaneWysylki->InsideTransaction = [this](TQelDBAction&) { wymiana_->UtworzDane(); };
    // After a commit the user is also told about payers without a PUE profile; after a rollback
    // that notice is left out.
    actUtworzDaneWysylki->AfterCommit = [this](TQelDBAction&) { PoUtworzeniu(true); };
    actUtworzDaneWysylki->AfterRollback = [this](TQelDBAction&) { PoUtworzeniu(false); };
    actPlatnikZeZwolnienia = wymiana("Utwórz dane dla płatnika ze zwolnienia", "actPlatnikZeZwolnienia",
                                     "!WYSLANODOZUS\n!PRZEKAZANEDOBLEDOW\nJESTLEKARZ\n");
    // Unlike the other ways of creating data, this one takes the payer from the certificate
    // itself, so no login to ZUS is asked for.
    actPlatnikZeZwolnienia->BeforeTransaction = [this](TQelDBAction&) {
        wymiana_->SprawdzPlatnikaZeZwolnienia();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy utworzyć dane do wysyłki do ZUS dla płatnika ze zwolnienia ?"))
            throw SilentAbort();
    };
    actPlatnikZeZwolnienia->InsideTransaction = [this](TQelDBAction&) {
        // The guard covers the handler alone: cursor and status are restored when it returns or
        // throws, before AfterCommit or AfterRollback shows anything.
        OperacjaZUS operacja(*this);
        // When no payer was added, no sending is created and the transaction has nothing more to
        // do.
        if (wymiana_->DodajPlatnikaZeZwolnienia())
            wymiana_->UtworzDaneWysylki(0, true);
    };
    actPlatnikZeZwolnienia->AfterCommit = [this](TQelDBAction&) { PoUtworzeniu(false); };
    actPlatnikZeZwolnienia->AfterRollback = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
    };
    actPobranieNumerow = wymiana("Numery z ZUS", "actPobranieNumerów",
                                 "SADANEZUS\nBRAKNUMERACJI\nSADOWYSLANIA\nDONUMEROW\n");
    // The disease code is checked before the question and the login, so a certificate without one
    // costs no connection to ZUS.
    actPobranieNumerow->BeforeTransaction = [this](TQelDBAction&) {
        if (TrimmedText(FdmZwolnienia->Zwolnienia, "CHOROBA").empty())
            throw Error("Brak kodu choroby");
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy pobrać numery dokumentów z systemu ZUS ?") || !ZalogujDoZUS())
            throw SilentAbort();
    };
    actPobranieNumerow->InsideTransaction = [this](TQelDBAction&) {
        OperacjaZUS operacja(*this);
        wymiana_->PobierzNumeryZZUS(false);
    };
    actPobranieNumerow->AfterCommit = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
    };
    // Both outcomes need the same refresh. The assignment copies the handler, so it has to stand
    // after AfterCommit has been set.
    actPobranieNumerow->AfterRollback = actPobranieNumerow->AfterCommit;
    actPodpis = wymiana("Podpisz", "actPodpis", "SADANEZUS\nSADOWYSLANIA\n");
    actPodpis->BeforeTransaction = [this](TQelDBAction&) {
        // BrakNumeracji is a calculated field of the certificate. The certificate is read again
        // first so that the test below does not judge an outdated value.
        FdmZwolnienia->OdswiezZwolnienia();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        // Missing numbers stop the signing for the listed cases only. For a case outside the list,
        // such as 2 or 7, the documents go on to the question without this check.
        if (wymiana_->PrzypadekW({1, 3, 4, 5, 6, 8, 9, 11, 12, 13}) &&
            FdmZwolnienia->Zwolnienia.FieldByName("BrakNumeracji").AsBoolean())
            throw Error("Występują dokumenty bez numeracji");
        if (!AskYesNo("Czy podpisać dane do wysyłki do ZUS ?"))
            throw SilentAbort();
    };
    // Signing works on stored documents, so there is no login here. The signature dialog itself is
    // reached through the callbacks of PodpisyOkna.
    actPodpis->InsideTransaction = [this](TQelDBAction&) { wymiana_->PodpiszDokumenty(false); };
    actPodpis->AfterCommit = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
        InfoMessage("Podpisanych dokumentów : " + std::to_string(wymiana_->IloscPodpisanych()));
    };
    actPodpis->AfterRollback = [this](TQelDBAction&) {
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
    };
    // Every exchange below ends with the certificate read again and its ZUS data reopened.
    auto odswiez = [this] {
        // The order counts: the certificate is read again, then its payers, sendings and documents
        // are reopened from it, and the states are worked out last from the fresh rows.
        FdmZwolnienia->OdswiezZwolnienia();
        FdmZwolnienia->SynchronizujZUS();
        UpdateFormState();
    };
    // A plain action, not a database one: no transaction surrounds the test. The exchange is given
    // the runner instead and opens transactions when it needs them.
    actTestuj = akcja("Testuj w ZUS", "actTestuj",
                      (biezace + "SADANEZUS\nSADOWYSLANIA\nDOTESTOW\n!WCZASIEOPERACJI\n[USER]\nNEW").c_str());
    actTestuj->OnExecute = [this, odswiez](TQelAction&) {
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy testować dokumenty w systemie ZUS ?") || !ZalogujDoZUS())
            return;
        try {
            if (wymiana_->TestujDokumenty(*ActionList()->Runner()))
                InfoMessage("Dokumenty są poprawne");
            else
                PokazWynikWysylki();
        } catch (...) {
            // The test may already have stored results when it fails, so the data are reread
            // before the error is passed on.
            odswiez();
            throw;
        }
        odswiez();
    };
    actWyslij = wymiana("Wyślij do ZUS", "actWyslij", "SADANEZUS\nSADOWYSLANIA\n");
    actWyslij->BeforeTransaction = [this, odswiez](TQelDBAction&) {
        pcZwolnienia->setCurrentWidget(tsWysylki);
        // A certificate with known errors gets a stronger warning, but the user may still send it.
        const bool zapytano =
            FdmZwolnienia->Zwolnienia.FieldByName("SaBledy").AsBoolean()
                ? AskYesNoLines({"UWAGA", "Dokumenty zawierają błędy i prawdopodobnie zostaną odrzucone przez ZUS",
                                 "Czy kontynuować wysyłkę ?"})
                : AskYesNo("Czy wysłać dokumenty do ZUS ?");
        if (!zapytano || !ZalogujDoZUS())
            throw SilentAbort();
        // A sending whose answer was never stored (the program ended after
        // ZUS took the documents): what ZUS holds is read back and stored,
        // and nothing is sent again this time.
        if (wymiana_->OdczytajPrzerwaneWysylki(*ActionList()->Runner()) > 0) {
            odswiez();
            PokazWynikWysylki();
            throw SilentAbort();
        }
    };
    // Numbers, signatures and the reset of refused rows are committed before
    // the documents leave; the answer is stored after that commit.
    actWyslij->InsideTransaction = [this](TQelDBAction&) { wymiana_->PrzygotujWysylke(); };
    // The prepared data are already committed here, so a failed sending does not take them back.
    // The refresh shows what is really stored, and the error then goes on to the caller.
    actWyslij->AfterCommit = [this, odswiez](TQelDBAction&) {
        try {
            wymiana_->WyslijPrzygotowane(*ActionList()->Runner());
        } catch (...) {
            odswiez();
            throw;
        }
        odswiez();
        PokazWynikWysylki();
    };
    actWyslij->AfterRollback = [this, odswiez](TQelDBAction&) {
        // What was prepared refers to writes that no longer exist after the rollback, so it is
        // dropped before the window is refreshed.
        wymiana_->PorzucWysylke();
        odswiez();
    };
    actAnulowanieZLA = wymiana("Anulowanie", "actAnulowanieZLA", "!SADOWYSLANIA\nDOANULOWANIA\n");
    actAnulowanieZLA->BeforeTransaction = [this](TQelDBAction&) {
        // The check brings the page with the cancellation reason to the front. The sendings page
        // is shown only after it has passed, so that on a refusal the user is left at the field to
        // fill in.
        if (!SprawdzPrzyczyneAnulowania())
            throw SilentAbort();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNo("Czy utworzyć dokumenty anulujące wystawione zwolnienie ?") || !ZalogujDoZUS())
            throw SilentAbort();
    };
    actAnulowanieZLA->InsideTransaction = [this](TQelDBAction&) { wymiana_->Anuluj(); };
    actAnulowanieZLA->AfterCommit = [odswiez](TQelDBAction&) { odswiez(); };
    actAnulowanieZLA->AfterRollback = actAnulowanieZLA->AfterCommit;
    actKorekta = wymiana("Korekta", "actKorekta", "!SADOWYSLANIA\nDOKOREKTY\n");
    actKorekta->BeforeTransaction = [this](TQelDBAction&) {
        // A reason is demanded where something still has to be cancelled: in cases 1, 3, 4, 8 and
        // 9 and for an erroneous certificate. The justification is checked in every case.
        if ((wymiana_->PrzypadekW({1, 3, 4, 8, 9}) || wymiana_->TrybBlednego()) && !SprawdzPrzyczyneAnulowania())
            throw SilentAbort();
        wymiana_->SprawdzUzasadnienie();
        pcZwolnienia->setCurrentWidget(tsWysylki);
        // The question names what will happen. Case 3 asks about cancelling and correcting, case 9
        // about replacing an erroneous certificate, and any other case, such as 6, about
        // correcting a certificate already cancelled.
        const char* pytanie = wymiana_->PrzypadekW({1, 3, 4}) ? "Czy anulować zwolnienie i utworzyć dokumenty korygujące ?"
                              : wymiana_->PrzypadekW({8, 9})
                                  ? "Czy anulować błędne zwolnienie i utworzyć nowe na jego miejsce ?"
                                                   : "Czy utworzyć dokumenty korygujące anulowanego zwolnienia ?";
        if (!AskYesNo(pytanie) || !ZalogujDoZUS())
            throw SilentAbort();
    };
    actKorekta->InsideTransaction = [this](TQelDBAction&) { wymiana_->Koryguj(); };
    actKorekta->AfterCommit = [odswiez](TQelDBAction&) { odswiez(); };
    actKorekta->AfterRollback = actKorekta->AfterCommit;
    actUsunDaneZUS = wymiana("Usuń dane ZUS", "actUsunDaneZUS", "SADANEZUS\n");
    // Only local rows are removed, so no login to ZUS is needed.
    actUsunDaneZUS->BeforeTransaction = [this](TQelDBAction&) {
        pcZwolnienia->setCurrentWidget(tsWysylki);
        if (!AskYesNoLines({"Czy usunąć dane do wysyłki do ZUS ?", "(Usunięte zostaną tylko dokumenty nie wysłane do ZUS)"}))
            throw SilentAbort();
    };
    actUsunDaneZUS->InsideTransaction = [this](TQelDBAction&) { FdmZwolnienia->UsunDaneZus(); };
    actUsunDaneZUS->AfterCommit = [odswiez](TQelDBAction&) { odswiez(); };
    actUsunDaneZUS->AfterRollback = actUsunDaneZUS->AfterCommit;
    // There is no !PRZEKAZANEDOBLEDOW among the states, because the same action also takes the
    // remembered data away again; its caption tells which of the two applies.
    actDoBledow = akcja("Przekaż dane ze zwolnienia do błędów", "actDoBledow",
                        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                        "!SADANEZUS\nTRYBALTERNATYWNY\n!WCZASIEOPERACJI\n[USER]\nEDIT");
    actDoBledow->OnExecute = [this](TQelAction&) {
        wymiana_->PrzekazDoBledow();
        UpdateFormState();
    };
    // These two actions only display stored texts, so they ask neither for the current certificate
    // nor for the end of an edit.
    const char* bledyStany =
        "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nJESTZWOLNIENIE\nTRYBALTERNATYWNY\nPRZEKAZANEDOBLEDOW\n!WCZASIEOPERACJI\n"
        "[USER]\nEDIT";
    actPokazOBledy = akcja("Pokaż oryginał dokumentu błędnego zwolnienia", "actPokazOBledy", bledyStany);
    actPokazOBledy->OnExecute = [this](TQelAction&) {
        PokazXMLPola(FdmZwolnienia->Zwolnienia, "BLEDYO", "Oryginał dokumentu dla błędnego zwolnienia");
    };
    actPokazKBledy = akcja("Pokaż kopię dokumentu błędnego zwolnienia", "actPokazKBledy", bledyStany);
    actPokazKBledy->OnExecute = [this](TQelAction&) {
        PokazXMLPola(FdmZwolnienia->Zwolnienia, "BLEDYK", "Kopia dokumentu dla błędnego zwolnienia");
    };

    const char* platnikStany = "[SYSTEM]\nWIZYTADOSTEPNA\n[FORM]\nBIEZACEZWOLNIENIE\nJESTZWOLNIENIE\n!ANULOWANAWIZYTA\n"
                               "!EDIT\nAKTUALNOSCPLATNIKA\n!WCZASIEOPERACJI\n[USER]\nEDIT";
    // Makes a handler that flips one yes/no column of the current payer. The column name is kept
    // as a pointer, so callers have to pass a string literal.
    auto przelacznik = [this](const char* pole) {
        return [this, pole](TQelDBAction&) {
            TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
            if (!MaWiersz(pl))
                return;
            pl.Edit();
            // Only "N" turns into "T"; anything else, an empty value included, turns into "N". A
            // payer whose column was never filled thus counts as switched on.
            pl.FieldByName(pole).SetAsString(TrimmedText(pl, pole) == "N" ? "T" : "N");
            FdmZwolnienia->PlatnicyZapisz();
        };
    };
    auto poZapisie = [this](TQelDBAction&) {
        // The certificate's calculated fields describe the state of its ZUS data, so a changed
        // payer requires the certificate to be read again.
        FdmZwolnienia->OdswiezZwolnienia();
        UpdateFormState();
    };
    auto poWycofaniu = [this](TQelDBAction&) {
        // A save that failed can leave the payer row in edit. Edycja does not look at payers, so
        // without this the open edit would go unnoticed by the states.
        if (Editing(FdmZwolnienia->Platnicy))
            FdmZwolnienia->Platnicy.Cancel();
        UpdateFormState();
    };
    actAktualnoscPlatnika = akcjaDB("Przełączenie aktualności płatnika", "actAktualnoscPlatnika", platnikStany);
    actAktualnoscPlatnika->InsideTransaction = przelacznik("AKTUALNY");
    actAktualnoscPlatnika->AfterCommit = poZapisie;
    actAktualnoscPlatnika->AfterRollback = poWycofaniu;
    actPowiadamianiePlatnika = akcjaDB("Przełączenie powiadamiania płatnika", "actPowiadamianiePlatnika", platnikStany);
    actPowiadamianiePlatnika->InsideTransaction = przelacznik("POWIADAMIANIE");
    actPowiadamianiePlatnika->AfterCommit = poZapisie;
    actPowiadamianiePlatnika->AfterRollback = poWycofaniu;

    // Makes one preview action for a text column of the current document. The stany part goes into
    // the [FORM] section and must end with a line break; pole and tytulOkna are captured as
    // pointers and must be string literals.
    auto podglad = [&](const char* tytul, const char* nazwa, const char* stany, const char* pole,
                       const char* tytulOkna) {
        TQelAction* a = akcja(tytul, nazwa, (std::string(wiz) + "[FORM]\n" + stany + "!EDIT\nJESTDOKUMENT\n"
                                                                                      "!WCZASIEOPERACJI")
                                                .c_str());
        a->OnExecute = [this, pole, tytulOkna](TQelAction&) {
            PokazXMLPola(FdmZwolnienia->Dokumenty, pole, tytulOkna);
        };
        return a;
    };
    actOryginal = podglad("Pokaż oryginał", "actOryginal", "JESTZWOLNIENIE\n", "ORYGINAL", "Oryginał dokumentu");
    actKopia = podglad("Pokaż kopię", "actKopia", "JESTZWOLNIENIE\nJESTKOPIA\n", "KOPIA", "Kopia dokumentu");
    actPOryginal = podglad("Pokaż podpisany oryginał", "actPOryginal", "JESTZWOLNIENIE\nPODPISANYDOKUMENT\n",
                           "PORYGINAL", "Podpisany oryginał dokumentu");
    actPKopia = podglad("Pokaż podpisaną kopię", "actPKopia", "JESTZWOLNIENIE\nJESTKOPIA\nPODPISANYDOKUMENT\n",
                        "PKOPIA", "Podpisana kopia dokumentu");
    actUPP = podglad("Pokaż Urzędowe Poświadczenie Przedłożenia", "actUPP", "JESTZWOLNIENIE\nJESTUPP\n", "UPPO",
                     "Urzędowe Poświadczenie Przedłożenia");

    // Buttons following their actions.
    auto przycisk = [this](QWidget* rodzic, QLayout* uklad, TQelCustomAction* a, const char* nazwa,
                           const char* tytul = nullptr) {
        auto* b = new QPushButton(tytul ? QString::fromUtf8(tytul) : a->text(), rodzic);
        b->setObjectName(nazwa);
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // The button copies caption and availability at each change of its action, which is how
        // btnDoBledow gets its changing text. With the button as context the connection ends when
        // the button is destroyed.
        connect(a, &QAction::changed, b, [a, b] {
            b->setEnabled(a->isEnabled());
            b->setText(a->text());
        });
        b->setEnabled(a->isEnabled());
        uklad->addWidget(b);
        return b;
    };
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actNowe, "btnNowe"}, {actZapisz, "btnZapisz"}, {actAnuluj, "btnAnuluj"}, {actUsun, "btnUsun"},
             {actDrukuj, "btnDrukuj"}})
        przycisk(pnlZwolnienie, pnlZwolnienie->layout(), a, n);
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actPolaczZUS, "btnPolaczZUS"},
             {actOdlaczZUS, "btnOdlaczZUS"},
             {actUtworzDaneWysylki, "btnUtworzDaneWysylki"},
             {actAnulowanieZLA, "btnAnulowanieZLA"},
             {actKorekta, "btnKorekta"},
             {actWyslij, "btnWyslij"},
             {actUsunDaneZUS, "btnUsunDaneZUS"}})
        przycisk(pnlWysylka, pnlWysylka->layout(), a, n);
    // These three buttons are created hidden. Their actions stay reachable from the pop-up menu,
    // and an ordinary sending prepares numbers and signatures by itself.
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actPobranieNumerow, "btnPobranieNumerow"}, {actPodpis, "btnPodpis"}, {actTestuj, "btnTestuj"}})
        przycisk(pnlWysylka, pnlWysylka->layout(), a, n)->hide();
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{
             {actDoBledow, "btnDoBledow"}, {actPokazOBledy, "btnPokazOBledy"}, {actPokazKBledy, "btnPokazKBledy"}})
        przycisk(tsBledy, przyciskiBledow, a, n);
    for (auto [a, n] : std::initializer_list<std::pair<TQelCustomAction*, const char*>>{{actOryginal, "btnOryginal"},
                                                                                        {actKopia, "btnKopia"},
                                                                                        {actPOryginal, "btnPOryginal"},
                                                                                        {actPKopia, "btnPKopia"},
                                                                                        {actUPP, "btnUPP"}})
        przycisk(tsWysylki, przyciskiPodgladu, a, n);

    // The pop-up menu.
    pmZwolnienia = new QMenu(this);
    pmZwolnienia->setObjectName("pmZwolnienia");
    // A null title means the action's own caption as it reads at this moment. An entry whose
    // caption changes later needs its own connection, like the one for actDoBledow below.
    auto poz = [this](TQelCustomAction* a, const char* tytul) {
        AddActionMenuItem(pmZwolnienia, a, tytul ? QString::fromUtf8(tytul) : a->text());
    };
    poz(actDrukuj, "Drukuj zwolnienie");
    pmZwolnienia->addSeparator();
    poz(actNowe, "&Nowe zwolnienie");
    poz(actZapisz, "&Zapisz zmiany");
    poz(actAnuluj, "&Anuluj zmiany");
    pmZwolnienia->addSeparator();
    poz(actUsun, "Usuń zwolnienie");
    pmZwolnienia->addSeparator();
    poz(actKopiuj, "Kopiuj zwolnienie");
    pmZwolnienia->addSeparator();
    poz(actPolaczZUS, nullptr);
    poz(actOdlaczZUS, nullptr);
    pmZwolnienia->addSeparator();
    poz(actUtworzDaneWysylki, "Utwórz dane wysyłki");
    pmZwolnienia->addSeparator();
    poz(actPlatnikZeZwolnienia, nullptr);
    poz(actAktualnoscPlatnika, nullptr);
    poz(actPowiadamianiePlatnika, nullptr);
    pmZwolnienia->addSeparator();
    poz(actAnulowanieZLA, "Anulowanie wystawionego zwolnienia");
    poz(actKorekta, "Korekta wystawionego zwolnienia");
    pmZwolnienia->addSeparator();
    poz(actPobranieNumerow, "Pobierz numery dokumentów z ZUS");
    poz(actPodpis, "Podpisz dokumenty do wysłania");
    poz(actTestuj, "Testuj dokumenty w systemie ZUS");
    poz(actWyslij, nullptr);
    pmZwolnienia->addSeparator();
    poz(actUsunDaneZUS, nullptr);
    pmZwolnienia->addSeparator();
    // Its caption follows the certificate (remember or remove the erroneous one).
    QAction* doBledow = AddActionMenuItem(pmZwolnienia, actDoBledow, actDoBledow->text());
    connect(actDoBledow, &QAction::changed, doBledow, [this, doBledow] { doBledow->setText(actDoBledow->text()); });
    poz(actPokazOBledy, nullptr);
    poz(actPokazKBledy, nullptr);
    pmZwolnienia->addSeparator();
    for (TQelAction* a : {actOryginal, actKopia, actPOryginal, actPKopia, actUPP})
        poz(a, nullptr);
    for (TQelDBGrid* g : {grdZwolnienia, grdPlatnicy, grdWysylki, grdDokumenty}) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        // For an item view Qt reports the position in the coordinates of the viewport, so the
        // viewport and not the grid translates it to the screen.
        connect(g, &QWidget::customContextMenuRequested, this,
                [this, g](const QPoint& at) { pmZwolnienia->popup(g->viewport()->mapToGlobal(at)); });
    }
    connect(grdPlatnicy, &QAbstractItemView::doubleClicked, this, [this] { RunHandler([this] { grdPlatnicyDblClick(); }); });
    // The visible page is one of the inputs of the states, so changing the page has to recompute
    // them.
    connect(pcZwolnienia, &QTabWidget::currentChanged, this, [this] { UpdateFormState(); });

    // Every control of the certificate follows its field once the module is there.
    wiazania_ = [wiazania, this](TdmZwolnienia* m) {
        // Called with the module it binds everything; called with null it unbinds everything,
        // which the destructor needs because the module is not owned by the window.
        TQelClientDataSet* z = m ? &m->Zwolnienia : nullptr;
        for (const auto& [k, pole] : wiazania) {
            const std::string f = z ? pole : std::string();
            // Each kind of control has its own branch, as the casts lead to different classes. A
            // control of another class would be passed over silently and show nothing.
            if (auto* e = qobject_cast<TQelDBEdit*>(k))
                e->SetDataSource(z, f);
            else if (auto* c = qobject_cast<TQelDBComboBox*>(k))
                c->SetDataSource(z, f);
            else if (auto* d = qobject_cast<TQelDBDate*>(k))
                d->SetDataSource(z, f);
            else if (auto* t = qobject_cast<TQelDBMemo*>(k))
                t->SetDataSource(z, f);
        }
        edData->SetDataSource(z, z ? "DataS" : "");
        edLekarz->SetDataSource(z, z ? "LekOpis" : "");
        Ubezpieczony->SetDataField(z, z ? "DLAKOGO" : "", z ? "UbNazwiskoImie" : "");
        // Series and number follow the current document, so they take a different dataset from the
        // fields above.
        TQelClientDataSet* d = m ? &m->Dokumenty : nullptr;
        edSeria->SetDataSource(d, d ? "SERIADOK" : "");
        edNumer->SetDataSource(d, d ? "NUMERDOK" : "");
        grdZwolnienia->SetDataSet(z);
        grdPlatnicy->SetDataSet(m ? &m->Platnicy : nullptr);
        grdWysylki->SetDataSet(m ? &m->Wysylki : nullptr);
        grdDokumenty->SetDataSet(d);
    };

    // Set after the controls have their starting values. WarunkiZwolnienClick also ignores calls
    // until the window is installed, so registering the filter in Install does not reopen the list
    // at each step.
    WarunkiZwolnien->OnChange = [this](TQelRadioGroup&) { RunHandler([this] { WarunkiZwolnienClick(); }); };
    TylkoBiezacegoZakladu->OnChange = [this](TQelCheckBox&) { RunHandler([this] { WarunkiZwolnienClick(); }); };
    DataOd->OnChange = [this](TQelDate&) { RunHandler([this] { WarunkiZwolnienClick(); }); };
    DataDo->OnChange = [this](TQelDate&) { RunHandler([this] { WarunkiZwolnienClick(); }); };
    pcZwolnienia->setCurrentWidget(tsWykaz);
    pcDane->setCurrentWidget(tsPodstawowe);
}

// Detaches the window from two objects that can outlive it: the session object with the filter,
// and the data module with its datasets. Nothing is detached when Install never got that far.
TfrmZwolnienia::~TfrmZwolnienia()
{
    // The filter is kept on the session object for the next opening.
    if (installed_ && FOpenDataObject) {
        TQelOpenDataObject& o = *FOpenDataObject;
        // The values are read before the controls are taken off the session object and written
        // back after, so that whatever the unregistering does to the controls cannot change what
        // is stored.
        const bool tylko = TylkoBiezacegoZakladu->isChecked();
        const TDateTime od = DataOd->GetDate();
        const TDateTime doDnia = DataDo->GetDate();
        TylkoBiezacegoZakladu->RegisterOpenDataObject("", nullptr);
        DataOd->RegisterOpenDataObject("", nullptr);
        DataDo->RegisterOpenDataObject("", nullptr);
        WarunkiZwolnien->RegisterOpenDataObject("", "", nullptr);
        o.FieldByName("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(tylko);
        o.FieldByName("DataOdZwolnienPacjenta").SetAsDateTime(od);
        o.FieldByName("DataDoZwolnienPacjenta").SetAsDateTime(doDnia);
    }
    if (FdmZwolnienia) {
        // The order must be the one in which Install added the observers, since each stored handle
        // is used on the dataset at the same position. An observer left behind would call into a
        // destroyed window.
        TQelClientDataSet* zbiory[] = {&FdmZwolnienia->Zwolnienia, &FdmZwolnienia->Platnicy, &FdmZwolnienia->Wysylki,
                                       &FdmZwolnienia->Dokumenty};
        for (std::size_t i = 0; i < obserwatorzy_.size() && i < 4; ++i)
            zbiory[i]->RemoveDataObserver(obserwatorzy_[i]);
        // With no window showing them, the ZUS tables need not follow the current certificate any
        // more.
        FdmZwolnienia->SynchronizacjaZwolnienia = false;
        // Runs while the controls still exist: the base class destroys them only after this body
        // ends.
        wiazania_(nullptr);
    }
}

void TfrmZwolnienia::SetUserRights(const UserRightsRequest& request)
{
    TQelProgram* program = TQelProgram::Current();
    // The first argument carries the kind of visit, either as text or as a single character; the
    // text wins when it is not empty. Without a running program the user group is empty.
    UprawnieniaZwolnien(ActionList()->Params(), ArgsAsString(0).empty() ? ArgsAsChar(0) : ArgsAsString(0),
                        program ? program->UserGroup() : std::string());
    const TQelParamList& p = ActionList()->GetParams();
    // The request is copied and three of its fields are replaced; the others reach the base class
    // as the caller gave them.
    UserRightsRequest r = request;
    r.Zakladka = p.ReadAsString("USERRIGHTS", "ZAKLADKA");
    r.Prawo = p.ReadAsString("USERRIGHTS", "PRAWO");
    r.TypDotyczy = p.ReadAsString("USERRIGHTS", "TYPDOTYCZY");
    TqelEditForm::SetUserRights(r);
}

// Runs at each opening. The block under Installed() is done once and connects the window; the rest
// repeats, because patient, unit and filter may differ next time.
void TfrmZwolnienia::Install()
{
    TQelOpenDataObject* o = ParamObject();
    if (!o)
        throw Error("Brak danych wizyty");
    const std::string rodzaj = ArgsAsString(0).empty() ? ArgsAsChar(0) : ArgsAsString(0);
    if (!Installed()) {
        // The module is looked up by name on the session object and has to be a TdmZwolnienia.
        // Without it the window refuses to open, and no member has been changed yet.
        auto* nazwany = o->GetQelObjectAs<ModulNazwany<ModulZwolnien>>("dmZwolnienia");
        auto* modul = nazwany ? dynamic_cast<TdmZwolnienia*>(nazwany->modul) : nullptr;
        if (!modul)
            throw Error("Brak modułu zwolnień");
        FOpenDataObject = o;
        // Stays null when the session object is of another class. The code that uses it tests for
        // that, as in Wejscie and in actNowe.
        FobjDaneWizyty = dynamic_cast<TobjDaneWizyty*>(o);
        FdmZwolnienia = modul;
        FdmZUS = &modul->dmZUS();
        wymiana_ = std::make_unique<TWymianaZwolnien>(*modul, PodpisyOkna());
        obserwator_ = std::make_unique<Obserwator>(*this);
        // The exchange gets a plain pointer; the window owns both objects.
        wymiana_->UstawObserwatora(obserwator_.get());
        wiazania_(modul);
        // Each change of the four datasets refreshes the fields and the states. The destructor
        // relies on this order of the datasets.
        for (TQelClientDataSet* ds : {&modul->Zwolnienia, &modul->Platnicy, &modul->Wysylki, &modul->Dokumenty})
            obserwatorzy_.push_back(ds->AddDataObserver([this] {
                PokazPolaZwolnienia();
                UpdateFormState();
            }));

        // The filter follows the session object's fields; an empty date is today.
        for (const char* pole : {"DataOdZwolnienPacjenta", "DataDoZwolnienPacjenta"})
            if (o->FieldByName(pole).AsDateTime() == 0)
                o->FieldByName(pole).SetAsDateTime(Today());
        // The controls are registered after the empty dates have been filled in, so that they meet
        // usable values on the session object.
        WarunkiZwolnien->RegisterOpenDataObject("OpisWarunkowZwolnienPacjenta", "WarunkiZwolnienPacjenta", o);
        TylkoBiezacegoZakladu->RegisterOpenDataObject("TylkoZwolnieniaBiezacegoZakladu", o);
        DataOd->RegisterOpenDataObject("DataOdZwolnienPacjenta", o);
        DataDo->RegisterOpenDataObject("DataDoZwolnienPacjenta", o);
        TylkoBiezacegoZakladu->setText(QString::fromStdString(PodpisFiltraZwolnien(rodzaj)));
        pcZwolnienia->setCurrentWidget(tsWykaz);
        pcDane->setCurrentWidget(tsPodstawowe);
        lblZUS->clear();
    }
    FZaklad = ArgsAsInteger(1);
    FNazwaZakladu = ArgsAsString(2);
    // Has to be on before Pokaz opens the certificates, so that payers, sendings and documents are
    // opened along with the current one.
    FdmZwolnienia->SynchronizacjaZwolnienia = true;
    if (TQelClientDataSet* pacjenci = FdmZwolnienia->Pacjenci; pacjenci && MaWiersz(*pacjenci))
        NazwiskoImieWiek->setText(QString::fromStdString(FieldTextIfPresent(*pacjenci, "NazwiskoImieWiek")));
    else
        NazwiskoImieWiek->clear();
    Pokaz();
    // Covers a window opened while the ZUS session is already running. Otherwise the reasons are
    // fetched at the login in ZalogujDoZUS.
    if (wymiana_->PrzyczynyAnulowania().empty() && FdmZUS->Zalogowany()) {
        try {
            WczytajPrzyczynyAnulowania();
        } catch (const std::exception& e) {
            // The list stays empty; the form opens all the same.
            ShowActionError(e);
        }
    }
    TqelEditForm::Install();
    UpdateFormState();
}

void TfrmZwolnienia::Pokaz()
{
    // With nothing selected the index is negative and is taken as 0, the current certificates.
    const int pozycja = std::max(0, WarunkiZwolnien->ItemIndex());
    for (QWidget* w : std::initializer_list<QWidget*>{lblOd, DataOd, lblDo, DataDo})
        w->setVisible(pozycja == 2);
    // The module reads the conditions from the session object.
    TQelOpenDataObject& o = *FOpenDataObject;
    o.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(pozycja);
    o.FieldByName("OpisWarunkowZwolnienPacjenta").SetAsString(WarunkiZwolnien->ItemText());
    o.FieldByName("TylkoZwolnieniaBiezacegoZakladu").SetAsBoolean(TylkoBiezacegoZakladu->isChecked());
    // The time of day is cut off, so the limits are whole days.
    o.FieldByName("DataOdZwolnienPacjenta").SetAsDateTime(DateOf(DataOd->GetDate()));
    o.FieldByName("DataDoZwolnienPacjenta").SetAsDateTime(DateOf(DataDo->GetDate()));
    // Opens the list on its last row.
    FdmZwolnienia->ZwolnieniaOtworz(o, true);
    PokazPolaZwolnienia();
    UpdateFormState();
}

// Reopening the list would pull the current row away from under an edit or a running exchange, so
// a filter change is not acted on then.
void TfrmZwolnienia::WarunkiZwolnienClick()
{
    if (!installed_ || !FdmZwolnienia || Edycja() || FWCzasieOperacji)
        return;
    Pokaz();
}

// Makes sure that a new certificate fits the list it is added to. With the period 1 to 10 March
// and an admission on the 15th the filter goes back to the current certificates; with an admission
// on the 5th it stays. A period whose start lies after its end is given up too.
void TfrmZwolnienia::PrzygotujWarunkiNowego()
{
    if (WarunkiZwolnien->ItemIndex() != 2)
        return;
    // Compared without the time: an admission at 14:30 on the last day of the period still falls
    // inside it.
    const TDateTime dzien = DateOf(FOpenDataObject->FieldByName("DataPrzyjecia").AsDateTime());
    const TDateTime od = DateOf(DataOd->GetDate());
    const TDateTime doDnia = DateOf(DataDo->GetDate());
    if (od <= doDnia && dzien >= od && dzien <= doDnia)
        return;
    WarunkiZwolnien->SetItemIndex(0);
    Pokaz();
}

// The text doubles as the busy flag: any non-empty text means an exchange is running, an empty one
// that it is over.
void TfrmZwolnienia::UstawStanOperacji(const std::string& tekst)
{
    StatusBar->setText(QString::fromStdString(tekst));
    FWCzasieOperacji = !tekst.empty();
    // The main window reads it and refuses its own actions meanwhile.
    setProperty("WCzasieOperacji", FWCzasieOperacji);
    UpdateFormState();
    if (auto* master = qobject_cast<TqelProg*>(FMasterForm.data()))
        master->ActionList()->UpdateFormState(true, false);
    // Lets the new text be painted while the exchange holds the thread. It also delivers waiting
    // clicks, which is why the flag and the states are updated before it and not after.
    QApplication::processEvents();
}

void TfrmZwolnienia::WylogujZZUS()
{
    if (wymiana_)
        wymiana_->Wyloguj();
}

// True when a session is open at the end, whether it was there before or has just been started.
// Callers put it last in their conditions, so the user is asked to log in only after agreeing to
// the operation.
bool TfrmZwolnienia::ZalogujDoZUS()
{
    if (FdmZUS->Zalogowany())
        return true;
    // Noted before the login, because the login may fill the reasons. The list is then handed over
    // only if it was empty until now.
    const bool bezPrzyczyn = wymiana_->PrzyczynyAnulowania().empty();
    if (!wymiana_->Zaloguj())
        return false;
    if (bezPrzyczyn)
        KODANULOWANIA->SetLocalDictionary(wymiana_->PrzyczynyAnulowania());
    return true;
}

void TfrmZwolnienia::WczytajPrzyczynyAnulowania()
{
    // If the reading fails, the exception leaves from here and the list keeps its previous
    // entries.
    wymiana_->WczytajPrzyczynyAnulowania();
    KODANULOWANIA->SetLocalDictionary(wymiana_->PrzyczynyAnulowania());
}

// Shows the page with the reason before checking, so that a complaint refers to a field the user
// can see.
bool TfrmZwolnienia::SprawdzPrzyczyneAnulowania()
{
    pcZwolnienia->setCurrentWidget(tsWykaz);
    pcDane->setCurrentWidget(tsUzupelniajace);
    return wymiana_->SprawdzPrzyczyneAnulowania();
}

// Common ending of the actions that create a sending. The data are reread first, because both
// notices are decided from the certificate's fresh fields.
void TfrmZwolnienia::PoUtworzeniu(bool zPue)
{
    FdmZwolnienia->OdswiezZwolnienia();
    FdmZwolnienia->SynchronizujZUS();
    UpdateFormState();
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    // After the refresh there may be no certificate under the filter, and then there are no fields
    // to ask.
    if (!MaWiersz(z))
        return;
    if (TrimmedText(z, "TRYB") == "A")
        InfoMessage("UWAGA\n\rProszę wprowadzić serie i numery dokumentów dla wystawionych zwolnień");
    if (zPue && z.FieldByName("FirmyBezPUE").AsBoolean())
        InfoMessage("UWAGA\n\rPracodawca(-y) pacjenta nie ma(-ją) profilu w PUE");
}

void TfrmZwolnienia::PokazWynikWysylki() { InfoMessage(wymiana_->TekstWyniku()); }

// Lets the user pick a patient in a modal search window. The key stays 0 when the search ends
// without a choice, and the insured person is then left as he was.
void TfrmZwolnienia::UbezpieczonyLeftButtonClick()
{
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    TQelProgram* program = TQelProgram::Current();
    o.args = {Arg(std::string()), Arg(std::string()), Arg(false), Arg(std::string()),
              Arg(program ? program->OrgUnitKey() : 0)};
    std::int64_t wybrany = 0;
    // Captures local variables by reference, which works because the search is modal and ends
    // before this method returns.
    o.onSetResult = [&](TqelForm& f) {
        auto* seek = qobject_cast<TskPacjenci*>(&f);
        TQelClientDataSet* ds = seek ? seek->DataSet() : nullptr;
        if (ds && MaWiersz(*ds))
            wybrany = FieldInt(*ds, "KLUCZ");
    };
    FormRef<TskPacjenci> wybor;
    ExecuteForm(wybor, o);
    if (wybor)
        ReleaseForm(wybor);
    if (wybrany > 0) {
        FdmZwolnienia->OpiszUbezpieczonego(wybrany);
        UpdateFormState();
    }
}

void TfrmZwolnienia::UbezpieczonyRightButtonClick()
{
    // The button is never shown: the insured person is reset by choosing the patient.
}

void TfrmZwolnienia::grdPlatnicyDblClick()
{
    // A double click obeys the same states as the menu entry, so it cannot switch a payer when the
    // action itself is blocked.
    if (actAktualnoscPlatnika->isEnabled())
        actAktualnoscPlatnika->Execute();
}

void TfrmZwolnienia::PokazXMLPola(TQelClientDataSet& ds, const char* pole, const char* tytul)
{
    // With no current row an empty text is shown instead of reading a field.
    const std::string tekst = MaWiersz(ds) ? FieldText(ds, pole) : std::string();
    PokazXML(tekst, tytul);
}

// Payers are not counted: their switches open and save the row within a single action, so they
// never wait for the user.
bool TfrmZwolnienia::Edycja() const
{
    return FdmZwolnienia && (Editing(FdmZwolnienia->Zwolnienia) || Editing(FdmZwolnienia->Dokumenty));
}

// Brings the parts that are not data-bound in line with the current certificate. It is called on
// every data change and every refresh of the states, so it must not write to the dataset.
void TfrmZwolnienia::PokazPolaZwolnienia()
{
    if (!FdmZwolnienia)
        return;
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    const bool jest = MaWiersz(z) || Editing(z);
    const bool szpital = jest && TrimmedText(z, "SZPITAL") == "1";
    szpitalZPola_ = true;
    static_cast<QCheckBox*>(cbSzpital)->setChecked(szpital);
    szpitalZPola_ = false;
    // The two hospital dates are shown while the box is clear and hidden while it is ticked.
    for (QWidget* w : {static_cast<QWidget*>(lblSzpitalOd), SzpitalOd, static_cast<QWidget*>(lblSzpitalDo), SzpitalDo})
        w->setVisible(!szpital);
    const bool kraj = jest && TrimmedText(z, "UbTypDowodu") == "2";
    lblUBKraj->setVisible(kraj);
    UBKraj->setVisible(kraj);
}

// Gathers everything the states depend on into a plain structure, so that the rules themselves can
// work without the window. It needs the module and the session object, which Install sets
// together.
WejscieStanowZwolnien TfrmZwolnienia::Wejscie() const
{
    WejscieStanowZwolnien we;
    TQelOpenDataObject& o = *FOpenDataObject;
    we.obiektWizyty = FobjDaneWizyty != nullptr;
    if (FobjDaneWizyty) {
        // Without a visit object these two keep the defaults of the structure.
        we.jestPobyt = MaWiersz(FobjDaneWizyty->dmPobyty().Pobyty);
        we.wizytaAnulowana = FobjDaneWizyty->WizytaAnulowana;
    }
    we.lekarz = FdmZwolnienia->Lekarz;
    we.pacjent = o.IntOf("Pacjent");
    we.pobyt = o.IntOf("Pobyt");
    we.zaklad = o.IntOf("Zaklad");
    we.wizyta = o.IntOf("Wizyta");
    we.edycja = Edycja();
    we.zalogowany = FdmZUS->Zalogowany();
    we.wCzasieOperacji = FWCzasieOperacji;
    we.stronaWysylek = pcZwolnienia->currentWidget() == tsWysylki;
    TQelClientDataSet& z = FdmZwolnienia->Zwolnienia;
    // A new certificate counts as present even before it has been saved, hence the second
    // condition; payers, sendings and documents count only as existing rows.
    if (MaWiersz(z) || Editing(z)) {
        auto& zw = we.zwolnienie;
        zw.jest = true;
        zw.pacjent = FieldInt(z, "PACJENT");
        zw.pobyt = FieldInt(z, "POBYT");
        zw.zaklad = FieldInt(z, "ZAKLAD");
        zw.wizyta = FieldInt(z, "WIZYTA");
        zw.tryb = TrimmedText(z, "TRYB");
        zw.obslugaBledow = TrimmedText(z, "OBSLUGABLEDOW");
        zw.przypadek = static_cast<int>(FieldInt(z, "PRZYPADEK"));
        zw.saDaneWysylki = z.FieldByName("SaDaneWysylki").AsBoolean();
        zw.wyslanoDoZus = z.FieldByName("WyslanoDoZus").AsBoolean();
        zw.saDoWyslania = z.FieldByName("SaDoWyslania").AsBoolean();
        zw.saBledy = z.FieldByName("SaBledy").AsBoolean();
        zw.brakNumeracji = z.FieldByName("BrakNumeracji").AsBoolean();
    }
    TQelClientDataSet& pl = FdmZwolnienia->Platnicy;
    if (MaWiersz(pl)) {
        we.platnik.jest = true;
        we.platnik.status = TrimmedText(pl, "STATUS");
        we.platnik.pue = TrimmedText(pl, "PUE");
    }
    TQelClientDataSet& wy = FdmZwolnienia->Wysylki;
    if (MaWiersz(wy)) {
        we.wysylka.jest = true;
        we.wysylka.status = TrimmedText(wy, "STATUS");
        we.wysylka.ostatnia = wy.FieldByName("OstatniaWysylka").AsBoolean();
    }
    TQelClientDataSet& d = FdmZwolnienia->Dokumenty;
    if (MaWiersz(d)) {
        we.dokument.jest = true;
        // Only the presence of the texts matters here: it decides which previews are offered.
        we.dokument.kopia = !FieldText(d, "KOPIA").empty();
        we.dokument.podpisanyOryginal = !FieldText(d, "PORYGINAL").empty();
        we.dokument.upp = !FieldText(d, "UPPO").empty();
    }
    return we;
}

// Recomputes the window after each change. Until Install has supplied a module only the base class
// does its part.
void TfrmZwolnienia::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!FdmZwolnienia)
        return;
    const WejscieStanowZwolnien we = Wejscie();
    const StanyZwolnien s = StanyFormyZwolnien(we);
    SetSystemState("WIZYTADOSTEPNA", s.wizytaDostepna);
    for (const auto& [nazwa, wartosc] : s.formy)
        SetFormState(nazwa, wartosc);
    PokazPolaZwolnienia();
    const bool edit = s.Stan("EDIT");
    Nawigator->setEnabled(!edit && !FWCzasieOperacji);
    // The insured person can be exchanged only while nothing has been prepared for ZUS or sent,
    // because the documents are made out for that person.
    Ubezpieczony->SetLeftButtonVisible(s.Stan("BIEZACEZWOLNIENIE") &&
                                       s.Stan("JESTZWOLNIENIE") && !s.Stan("SADANEZUS") &&
                                       !s.Stan("WYSLANODOZUS") &&
                                       !s.Stan("ANULOWANAWIZYTA"));
    Ubezpieczony->SetRightButtonVisible(false);
    actDoBledow->setText(we.zwolnienie.obslugaBledow != "T" ? QStringLiteral("Zapamiętaj dane zwolnienia jako błędne")
                                                             : QStringLiteral("Usuń informację o błędnym zwolnieniu"));
    // The session text is worked out against the present time, so it is as current as the last
    // refresh of the states.
    lblZUS->setText(QString::fromStdString(
        OpisPolaczeniaZUS(we.zalogowany, FdmZUS->StartSesji(), FdmZUS->OstatniaAktywnosc(), Now())));
}

void TfrmZwolnienia::CheckClose()
{
    // Closing during an exchange is refused without a message, since the status line already shows
    // what is going on.
    if (FWCzasieOperacji)
        throw SilentAbort();
    UpdateFormState();
    TqelEditForm::CheckClose();
}

void TfrmZwolnienia::closeEvent(QCloseEvent* event)
{
    // Nothing closes the form under a running exchange, not even from outside.
    if (FWCzasieOperacji) {
        event->ignore();
        return;
    }
    // The base class may still refuse the closing, for example over an edit. The session with ZUS
    // is ended only once the event has been accepted.
    TqelEditForm::closeEvent(event);
    if (!event->isAccepted() || !FdmZwolnienia)
        return;
    FdmZwolnienia->SynchronizacjaZwolnienia = false;
    // An error while logging out is handled by RunHandler and does not escape into Qt's event
    // handling. A later opening turns the synchronisation on again in Install.
    RunHandler([this] { WylogujZZUS(); });
}

void ZarejestrujZwolnienia()
{
    // The test makes repeated calls harmless. The window is afterwards created by this name, so
    // callers do not need its class.
    if (!FormFactoryRegistered("TfrmZwolnienia"))
        RegisterFormFactory("TfrmZwolnienia", [] { return new TfrmZwolnienia(); });
}

} // namespace qel
