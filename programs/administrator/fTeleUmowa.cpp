/*
 * Shows the versions of the firm's contract, the items of the chosen version and a panel for the
 * current item, and sends changes to the portal. Connecting or changing the branch loads the
 * versions, and picking a version loads its items; items can be changed in the newest version
 * only. One edit at a time lives in edycja_, a copy kept apart from pozycje_ until Przekaz sends
 * it or Anuluj drops it. odczyt_ silences the widget handlers while code fills the widgets.
 * Install must create dm_ before the actions can work, and ActionListQelTestForm publishes the
 * states that enable them.
 */
#include "fTeleUmowa.h"

#include "AdministratorForms.h"
#include "AkcjaOkna.h"
#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelProg.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RegisterForms.h"
#include "dCennikiSprzedazy.h"
#include "dTeleStatystyka.h"
#include "fTeleFirma.h"
#include "sWyborCeny.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace qel {

namespace {

// A QPointer turns null by itself when the window is destroyed, so this one slot for the open
// window can't dangle.
QPointer<TqelForm>& Otwarte()
{
    static QPointer<TqelForm> okno;
    return okno;
}

// The four kinds of a new item: the menu's caption and the action code.
const std::vector<std::pair<const char*, const char*>>& RodzajeNowychPozycji()
{
    static const std::vector<std::pair<const char*, const char*>> r{
        {"Przedpłata za wizytę", "CF_PWT"},
        {"Przedpłata za wideo konsultację", "CF_WDK"},
        {"Czat z lekarzem", "CF_CZT"},
        {"Opłata wg cennika", "CF_CNN"},
    };
    return r;
}

// Formats with a point and then swaps it for the decimal comma, so 12.5 becomes "12,50". snprintf
// cuts a longer text to the buffer instead of running past it.
QString Kwota(double v, const char* format = "%.2f")
{
    char b[64];
    std::snprintf(b, sizeof b, format, v);
    return QString::fromLatin1(b).replace('.', ',');
}

// The strict reading used just before sending: an empty field counts as 0, and text that doesn't
// parse throws an error naming the field. The fields are filled by Kwota, so the parser has to
// accept a decimal comma.
double Liczba(const QLineEdit* e, const char* pole)
{
    const std::string t = Trim(e->text().toStdString());
    if (t.empty())
        return 0;
    double v = 0;
    if (!TryParseFloat(t, v))
        throw Error(std::string("Błędna liczba : ") + pole);
    return v;
}

// The "key=name" lines of a dictionary text.
std::vector<std::string> Linie(const std::string& text)
{
    // Splitting at "\n" leaves the "\r" of a Windows line end, which is removed here. For example
    // "1=A\r\n\r\n2=B" gives "1=A" and "2=B"; the middle line is blank and is dropped.
    std::vector<std::string> out;
    for (std::string l : SplitString(text, "\n")) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        if (!Trim(l).empty())
            out.push_back(l);
    }
    return out;
}

// A date as the portal sends it, shown as its day.
QString Dzien(const std::string& data) { return Q(data.substr(0, 10)); }

} // namespace

// Builds the widgets without any data. dm_ is still null here, so whatever can run before Install,
// such as the timer's refresh, has to cope with that.
TfrmTeleUmowa::TfrmTeleUmowa(QWidget* parent) : TqelEditForm(parent)
{
    setObjectName("frmTeleUmowa");
    setWindowTitle(QStringLiteral("Umowa firmy w portalu Telemedycyny"));

    auto* gora = new QHBoxLayout;
    auto* lFilia = new QLabel(QStringLiteral("Filia"), Client());
    filie_ = new QComboBox(Client());
    filie_->setObjectName("cbFilia");
    filie_->setMinimumWidth(300);
    lFilia->setBuddy(filie_);
    polaczenie_ = new QLabel(Q(kTeleNieZalogowany), Client());
    polaczenie_->setObjectName("lbPolaczenie");
    gora->addWidget(lFilia);
    gora->addWidget(filie_);
    gora->addSpacing(24);
    gora->addWidget(polaczenie_);
    gora->addStretch(1);
    ClientLayout()->addLayout(gora);

    auto* przyciski = new QHBoxLayout;
    auto dodaj = [&](const char* nazwa, const char* tytul, const char* stany, std::function<void()> praca) {
        return PrzyciskAkcjiPortalu(*this, *przyciski, nazwa, tytul, stany, std::move(praca));
    };
    dodaj("actPolacz", "Połącz z portalem", "[FORM]\n!POLACZONO\n", [this] { Polacz(); });
    dodaj("actOdlacz", "Odłącz od portalu", "[FORM]\nPOLACZONO\n", [this] { Odlacz(true); });
    dodaj("actWyczyscLogin", "Wyczyść dane logowania", "[FORM]\n!POLACZONO\nJESTLOGIN\n", [this] {
        if (AskYesNo("Czy wyczyścić dane logowania ?"))
            dm_->WyczyscLogin();
    });
    dodaj("actZmianaHasla", "Zmiana hasła", "[FORM]\nPOLACZONO\n", [this] { ZmianaHasla(); });
    przyciski->addStretch(1);
    ClientLayout()->addLayout(przyciski);

    // The versions.
    wersjeGrid_ = SiatkaPortalu(Client(), "grdWersje",
                         {QStringLiteral("Wer."), QStringLiteral("Opis"), QStringLiteral("Początek"),
                          QStringLiteral("Koniec"), QStringLiteral("% abonament"), QStringLiteral("% czat"),
                          QStringLiteral("% przedpłata"), QStringLiteral("% inne"), QStringLiteral("Min abonament"),
                          QStringLiteral("Min czat"), QStringLiteral("Dni bez abonamentu")});
    wersjeGrid_->setColumnWidth(0, 50);
    wersjeGrid_->setColumnWidth(1, 200);
    for (int c = 2; c < 10; ++c)
        wersjeGrid_->setColumnWidth(c, c < 4 ? 90 : 104);
    wersjeGrid_->setMaximumHeight(150);
    ClientLayout()->addWidget(wersjeGrid_);
    // The signal also fires when just the column changes, so equal rows are skipped to spare a
    // needless request. While odczyt_ is set the code itself moves the row, and WczytajWersje then
    // loads the items explicitly.
    connect(wersjeGrid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int pr, int) {
        if (odczyt_ || r == pr || !dm_ || !dm_->Polaczono())
            return;
        try {
            WczytajPozycje();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    });

    auto* przyciski2 = new QHBoxLayout;
    // dodaj captured the variable przyciski by reference, so after the swap the same lambda adds
    // its buttons to the second row. The first row is already in the client layout and is not
    // affected.
    std::swap(przyciski, przyciski2);
    dodaj("actNowaWersja", "Wersja+1 umowy", "[FORM]\nPOLACZONO\nJESTUMOWA\n!EDIT\n", [this] { NowaWersja(); });
    // "&Nowa pozycja" opens the menu of the four kinds.
    TQelAction* nowa = AkcjaOkna(*this, "actNowa", QStringLiteral("&Nowa pozycja"),
                                 "[FORM]\nPOLACZONO\nJESTUMOWA\nNAJNOWSZA\n!EDIT\n", [] {});
    // The action behind this button has an empty body: it serves to carry the enabling condition,
    // which LinkControl ties to the button. The work is done by the menu entries.
    auto* btNowa = new QPushButton(QStringLiteral("&Nowa pozycja"), Client());
    btNowa->setObjectName("btNowa");
    auto* menu = new QMenu(btNowa);
    for (const auto& [tytul, kod] : RodzajeNowychPozycji()) {
        // Lambdas can't capture a structured binding before C++20, so the code is copied into a
        // plain local. The lambda keeps its own copy, which outlives the loop.
        const std::string k = kod;
        menu->addAction(QString::fromUtf8(tytul), this, [this, k] {
            try {
                NowaPozycja(k);
            } catch (const std::exception& e) {
                ShowActionError(e);
            }
            UpdateFormState();
        });
    }
    btNowa->setMenu(menu);
    nowa->LinkControl(btNowa);
    przyciski->addWidget(btNowa);
    dodaj("actZapisz", "&Przekaż do portalu", "[FORM]\nPOLACZONO\nJESTUMOWA\nJESTPOZYCJA\nEDIT\n", [this] { Przekaz(); });
    dodaj("actAnuluj", "&Anuluj zmiany", "[FORM]\nPOLACZONO\nJESTUMOWA\nJESTPOZYCJA\nEDIT\n", [this] { Anuluj(); });
    dodaj("actUsun", "Usuń z portalu", "[FORM]\nPOLACZONO\nJESTUMOWA\nJESTPOZYCJA\nDOUSUNIECIA\n!EDIT\n",
          [this] { Usun(); });
    przyciski->addStretch(1);
    ClientLayout()->addLayout(przyciski);

    // The items of the version shown, and the current one below.
    auto* dol = new QHBoxLayout;
    pozycjeGrid_ = SiatkaPortalu(Client(), "grdPozycje",
                          {QStringLiteral("Działanie w portalu"), QStringLiteral("Opis "), QStringLiteral("Cena"),
                           QStringLiteral("% dla portalu"), QStringLiteral("% rabatu"), QStringLiteral("max %")});
    pozycjeGrid_->setColumnWidth(0, 215);
    pozycjeGrid_->setColumnWidth(1, 215);
    pozycjeGrid_->setColumnWidth(2, 70);
    pozycjeGrid_->setColumnWidth(3, 90);
    pozycjeGrid_->setColumnWidth(4, 65);
    // The items of the version are already in memory, so a change of row just refills the panel
    // and makes no request.
    connect(pozycjeGrid_, &QTableWidget::currentCellChanged, this, [this](int r, int, int pr, int) {
        if (odczyt_ || r == pr)
            return;
        PokazPozycje();
        UpdateFormState();
    });
    dol->addWidget(pozycjeGrid_, 3);

    panel_ = new QWidget(Client());
    panel_->setObjectName("pnlPozycja");
    auto* siatka = new QGridLayout(panel_);
    siatka->setContentsMargins(0, 0, 0, 0);
    // Running row of the grid layout. The last widget of a row is added with w++, so the price
    // takes row 0 and the clinic's label, field and button share row 1.
    int w = 0;
    auto etykieta = [&](const char* tekst, QWidget* pole) {
        auto* l = new QLabel(QString::fromUtf8(tekst), panel_);
        l->setBuddy(pole);
        return l;
    };
    // Stores what was typed and starts an edit if none is open. The list is deliberately not
    // redrawn: PokazListePozycji ends in PokazPozycje, which would rewrite the field under the
    // user's cursor, turning a typed "1" into "1,00" at once.
    auto zmiana = [this] {
        if (odczyt_)
            return;
        ZachowajPola();
        UpdateFormState();
    };
    cena_ = new QLineEdit(panel_);
    cena_->setObjectName("edCena");
    siatka->addWidget(etykieta("Cena", cena_), w, 0);
    siatka->addWidget(cena_, w++, 1);
    connect(cena_, &QLineEdit::textEdited, this, zmiana);

    poradnia_ = new QLineEdit(panel_);
    poradnia_->setObjectName("edPoradnia");
    poradnia_->setReadOnly(true);
    wyborPoradni_ = new QPushButton(QStringLiteral("Wybierz"), panel_);
    wyborPoradni_->setObjectName("btWyborPoradni");
    QLabel* lPoradnia = etykieta("Poradnia", poradnia_);
    siatka->addWidget(lPoradnia, w, 0);
    siatka->addWidget(poradnia_, w, 1);
    siatka->addWidget(wyborPoradni_, w++, 2);
    // The widgets of one row are kept together so that Widocznosc can show or hide them as a
    // whole.
    wierszPoradni_ = {lPoradnia, poradnia_, wyborPoradni_};
    connect(wyborPoradni_, &QPushButton::clicked, this, [this] {
        try {
            WybierzPoradnie();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    });

    osoba_ = new QLineEdit(panel_);
    osoba_->setObjectName("edOsoba");
    osoba_->setReadOnly(true);
    wyborOsoby_ = new QPushButton(QStringLiteral("Wybierz"), panel_);
    wyborOsoby_->setObjectName("btWyborOsoby");
    QLabel* lOsoba = etykieta("Osoba", osoba_);
    siatka->addWidget(lOsoba, w, 0);
    siatka->addWidget(osoba_, w, 1);
    siatka->addWidget(wyborOsoby_, w++, 2);
    wierszOsoby_ = {lOsoba, osoba_, wyborOsoby_};
    connect(wyborOsoby_, &QPushButton::clicked, this, [this] {
        try {
            WybierzOsobe();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    });

    zCennika_ = new QLabel(QStringLiteral("Z cennika"), panel_);
    siatka->addWidget(zCennika_, w++, 0, 1, 3);
    cennik_ = new QComboBox(panel_);
    cennik_->setObjectName("cbCennik");
    QLabel* lCennik = etykieta("Cennik", cennik_);
    siatka->addWidget(lCennik, w, 0);
    siatka->addWidget(cennik_, w++, 1, 1, 2);
    // Choosing a price list doesn't change the item or start an edit; it lets Widocznosc enable
    // the price button. The list is stored with the item when a price is picked in WybierzCene.
    connect(cennik_, &QComboBox::activated, this, [this] { UpdateFormState(); });
    nazwaCeny_ = new QLineEdit(panel_);
    nazwaCeny_->setObjectName("edNazwaCeny");
    nazwaCeny_->setReadOnly(true);
    wyborCeny_ = new QPushButton(QStringLiteral("Wybierz"), panel_);
    wyborCeny_->setObjectName("btWyborCeny");
    QLabel* lNazwaCeny = etykieta("Pozycja cennika", nazwaCeny_);
    siatka->addWidget(lNazwaCeny, w, 0);
    siatka->addWidget(nazwaCeny_, w, 1);
    siatka->addWidget(wyborCeny_, w++, 2);
    connect(wyborCeny_, &QPushButton::clicked, this, [this] {
        try {
            WybierzCene();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    });
    stawkaVat_ = new QComboBox(panel_);
    stawkaVat_->setObjectName("cbStawkaVat");
    QLabel* lVat = etykieta("Stawka VAT", stawkaVat_);
    siatka->addWidget(lVat, w, 0);
    siatka->addWidget(stawkaVat_, w++, 1);
    connect(stawkaVat_, &QComboBox::activated, this, zmiana);
    wierszCennika_ = {zCennika_, lCennik, cennik_, lNazwaCeny, nazwaCeny_, wyborCeny_, lVat, stawkaVat_};

    rabat_ = new QLineEdit(panel_);
    rabat_->setObjectName("edProcentRabatu");
    lRabat_ = etykieta("% rabatu za płatność za więcej niż 1 miesiąc abonamentu na raz (za jeden miesiąc)", rabat_);
    lRabat_->setWordWrap(true);
    siatka->addWidget(lRabat_, w++, 0, 1, 3);
    maxRabat_ = new QLineEdit(panel_);
    maxRabat_->setObjectName("edMaxProcRabatu");
    lMaxRabat_ = etykieta("%,    max %", maxRabat_);
    auto* rabaty = new QHBoxLayout;
    rabaty->addWidget(rabat_);
    rabaty->addWidget(lMaxRabat_);
    rabaty->addWidget(maxRabat_);
    siatka->addLayout(rabaty, w++, 0, 1, 3);
    connect(rabat_, &QLineEdit::textEdited, this, zmiana);
    connect(maxRabat_, &QLineEdit::textEdited, this, zmiana);

    bezAbonamentu_ = new QCheckBox(QStringLiteral("Bez abonamentu"), panel_);
    bezAbonamentu_->setObjectName("cbBezAbonamentu");
    siatka->addWidget(bezAbonamentu_, w++, 0, 1, 3);
    connect(bezAbonamentu_, &QCheckBox::clicked, this, [this](bool zaznaczone) {
        if (odczyt_)
            return;
        // The typed fields are saved first, because redrawing the list refills them from the item.
        // The box is stored the other way round, checked as "N" and unchecked as "T", and the
        // action's description depends on it, so it is worked out again.
        ZachowajPola();
        PozycjaUmowy& p = Edycja();
        p.WAbonamencie = zaznaczone ? "N" : "T";
        p.OpisDzialania = OpisDzialaniaUmowy(p.Dzialanie, p.WAbonamencie);
        PokazListePozycji(pozycjeGrid_->currentRow());
        UpdateFormState();
    });
    siatka->setRowStretch(w, 1);
    siatka->setColumnStretch(1, 1);
    dol->addWidget(panel_, 2);
    ClientLayout()->addLayout(dol, 1);

    connect(filie_, &QComboBox::activated, this, [this] {
        try {
            ZmianaFilii();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
        UpdateFormState();
    });
    // The count-down of the session shown while the window is open.
    auto* zegar = new QTimer(this);
    connect(zegar, &QTimer::timeout, this, [this] { UpdateFormState(); });
    zegar->start(1000);
    resize(1240, 660);
}

TfrmTeleUmowa::~TfrmTeleUmowa() { ZamknijPracePortalu(dm_); }

// The set-up runs while Installed() is still false. The price lists and VAT rates are filled
// before Wyczysc, which refreshes the panel that uses them.
void TfrmTeleUmowa::Install()
{
    if (!Installed()) {
        TQelProgram& program = ProgramAdministratora();
        dm_ = std::make_unique<TdmTeleFirma>(program);
        dm_->Otworz();
        // The price lists and the year's VAT rates.
        cenniki_ = std::make_unique<TdmCennikiSprzedazy>(LookUpSystem(), program.ProgramParams());
        cenniki_->CennikiOtworz(0);
        cennik_->clear();
        FillKinds(cennik_, Linie(cenniki_->SlownikCennikow()));
        cennik_->setCurrentIndex(-1);
        int rok = 0, miesiac = 0, dzien = 0;
        DecodeDate(Today(), rok, miesiac, dzien);
        stawkaVat_->clear();
        // The section's name starts with the current year, as in "2025:ProcentyVat". An entry
        // named A with the value 23 becomes "A=A - 23%", so A is the key and the rest the caption.
        // Without a section for the year the combo box stays empty, and ZPol then keeps the rate
        // the item already has.
        if (const ParamSection* sekcja = program.ProgramParams().FindSection(std::to_string(rok) + ":ProcentyVat")) {
            std::vector<std::string> stawki;
            for (int i = 0; i < sekcja->Count(); ++i)
                if (!sekcja->Names(i).empty())
                    stawki.push_back(sekcja->Names(i) + "=" + sekcja->Names(i) + " - " + sekcja->ValueFromIndex(i) + "%");
            FillKinds(stawkaVat_, stawki);
        }
        OdswiezFilie();
        Wyczysc();
    }
    TqelEditForm::Install();
}

// With an unsent edit Odlacz asks the user first. A refusal throws SilentAbort, which leaves this
// method before the base class's part is reached.
void TfrmTeleUmowa::CheckClose()
{
    if (dm_ && dm_->JestKlient())
        Odlacz(false);
    TqelEditForm::CheckClose();
}

void TfrmTeleUmowa::OdswiezFilie()
{
    odczyt_ = true;
    filie_->clear();
    filie_->addItem(QStringLiteral("Instalacja główna"), 0);
    for (const FiliaPortalu& f : AktywneFilie(dm_->Filie()))
        filie_->addItem(Q(f.Nazwa), f.Klucz);
    // Falls back to the main installation, the first entry, when the branch in dm_ is not in the
    // list.
    filie_->setCurrentIndex(std::max(0, filie_->findData(dm_->Filia())));
    odczyt_ = false;
}

// The edit is dropped before the grids are redrawn, since PokazListePozycji would otherwise still
// show it. Passing -1 selects no row, which empties the panel.
void TfrmTeleUmowa::Wyczysc()
{
    wersje_.clear();
    pozycje_.clear();
    klucze_.Wyczysc();
    edycja_.reset();
    nowa_ = false;
    PokazWersje();
    PokazListePozycji(-1);
}

void TfrmTeleUmowa::ZmianaFilii()
{
    if (odczyt_)
        return;
    // WczytajWersje reads the branch from dm_, so it is set there first. The combo box is disabled
    // during an edit, so clearing here doesn't discard unsent changes.
    dm_->UstawFilie(filie_->currentData().toInt());
    Wyczysc();
    if (dm_->Polaczono())
        WczytajWersje();
}

void TfrmTeleUmowa::Polacz()
{
    std::string login, haslo, profil;
    // The dialog is skipped when dm_ already has a login or a client, and the empty strings are
    // passed on. Cancelling it leaves the window as it was.
    if (!dm_->JestLogin() && !dm_->JestKlient()) {
        if (!RunLoginDialog({}, login, haslo, profil))
            return;
    }
    // The contract's window leaves the database kind as it is.
    const std::string wynik = dm_->Polacz(login, haslo, false);
    std::fill(haslo.begin(), haslo.end(), '\0');
    dm_->UstawFilie(filie_->currentData().toInt());
    try {
        WczytajWersje();
    } catch (...) {
        // A connection without its contract is not kept: the window is cleared and the client
        // dropped. An error from dropping it is swallowed, so the bare throw passes on the one
        // from loading.
        Wyczysc();
        try {
            dm_->Odlacz();
        } catch (...) {
        }
        OdswiezFilie();
        throw;
    }
    InfoMessage(wynik);
}

void TfrmTeleUmowa::Odlacz(bool komunikat)
{
    // The question comes before anything is changed, so after a refusal the connection and the
    // edit are both intact.
    if (edycja_ && !AskYesNoLines({"Wprowadzono zmiany i nie przekazano ich do portalu", "Czy na pewno zakończyć pracę ?"}))
        throw SilentAbort();
    std::string wynik;
    try {
        wynik = dm_->Odlacz();
    } catch (...) {
        Wyczysc();
        OdswiezFilie();
        throw;
    }
    Wyczysc();
    // The branch is reset before the list is rebuilt, because OdswiezFilie selects whatever branch
    // dm_ holds.
    dm_->UstawFilie(0);
    OdswiezFilie();
    if (komunikat)
        InfoMessage(wynik);
}

void TfrmTeleUmowa::ZmianaHasla()
{
    std::string nowe;
    if (!RunChangePasswordDialog("Zmiana hasła", nowe))
        return;
    const std::string wynik = dm_->ZmianaHasla(nowe);
    std::fill(nowe.begin(), nowe.end(), '\0');
    InfoMessage(wynik);
}

void TfrmTeleUmowa::WczytajWersje()
{
    // Fetched into a local first, so a failed request leaves the versions and items on show
    // unchanged.
    std::vector<WersjaUmowy> w = PobierzWersjeUmowPortalu(*dm_->Klient(), dm_->Filia());
    wersje_ = std::move(w);
    pozycje_.clear();
    klucze_.Wyczysc();
    edycja_.reset();
    PokazWersje();
    // PokazWersje selects the newest version while odczyt_ is set, so the grid's handler stays
    // quiet and the items have to be loaded here.
    WczytajPozycje();
}

void TfrmTeleUmowa::WczytajPozycje()
{
    const WersjaUmowy* w = Wersja();
    // The items and klucze are collected in locals and stored together once the request and the
    // name look-up have both succeeded, so klucze_ keeps matching pozycje_. With no version
    // selected the request is made for version 0.
    PozycjeUmowyPortalu klucze;
    std::vector<PozycjaUmowy> p =
        PobierzPozycjeUmowyPortalu(*dm_->Klient(), w ? w->Wersja : 0, dm_->Filia(), klucze);
    NazwyPozycjiUmowy(ProgramAdministratora(), p);
    pozycje_ = std::move(p);
    klucze_ = klucze;
    edycja_.reset();
    nowa_ = false;
    PokazListePozycji(pozycje_.empty() ? -1 : 0);
}

const WersjaUmowy* TfrmTeleUmowa::Wersja() const
{
    const int r = wersjeGrid_->currentRow();
    // Null when no row is selected. The pointer leads into wersje_ and is valid until that list is
    // replaced.
    return r >= 0 && r < static_cast<int>(wersje_.size()) ? &wersje_[static_cast<std::size_t>(r)] : nullptr;
}

// Versions are kept in the order received with the newest last, so of three versions only row 2
// qualifies. A true result also means wersje_ is not empty, which the callers of wersje_.back()
// depend on.
bool TfrmTeleUmowa::Najnowsza() const
{
    return !wersje_.empty() && wersjeGrid_->currentRow() == static_cast<int>(wersje_.size()) - 1;
}

// The open edit takes precedence over the grid's row, so the panel, the action states and ZPol all
// see the changed values. The pointer must not be used after edycja_ is reset or pozycje_ changes.
const PozycjaUmowy* TfrmTeleUmowa::Pozycja() const
{
    if (edycja_)
        return &*edycja_;
    const int r = pozycjeGrid_->currentRow();
    return r >= 0 && r < static_cast<int>(pozycje_.size()) ? &pozycje_[static_cast<std::size_t>(r)] : nullptr;
}

// Starts an edit by copying the selected item; further calls return the same copy, so changes add
// up. The original in pozycje_ stays untouched, which is what lets Anuluj restore it. Throws when
// no item is selected.
PozycjaUmowy& TfrmTeleUmowa::Edycja()
{
    if (!edycja_) {
        const PozycjaUmowy* p = Pozycja();
        if (!p)
            throw Error("Brak pozycji umowy");
        edycja_ = *p;
        nowa_ = false;
    }
    return *edycja_;
}

void TfrmTeleUmowa::PokazWersje()
{
    odczyt_ = true;
    wersjeGrid_->setRowCount(0);
    for (const WersjaUmowy& w : wersje_) {
        const int r = wersjeGrid_->rowCount();
        wersjeGrid_->insertRow(r);
        KomorkaPortalu(wersjeGrid_, r, 0, QString::number(w.Wersja), true);
        KomorkaPortalu(wersjeGrid_, r, 1, Q(w.Opis));
        // Dzien keeps the first ten characters, so "2025-03-01T00:00:00" shows as "2025-03-01". A
        // shorter or empty text is shown whole.
        KomorkaPortalu(wersjeGrid_, r, 2, Dzien(w.DataPocz));
        KomorkaPortalu(wersjeGrid_, r, 3, Dzien(w.DataKon));
        KomorkaPortalu(wersjeGrid_, r, 4, Kwota(w.ProcAbonament), true);
        KomorkaPortalu(wersjeGrid_, r, 5, Kwota(w.ProcCzat), true);
        KomorkaPortalu(wersjeGrid_, r, 6, Kwota(w.ProcPrzedplata), true);
        KomorkaPortalu(wersjeGrid_, r, 7, Kwota(w.ProcInne), true);
        KomorkaPortalu(wersjeGrid_, r, 8, Kwota(w.MinAbonament), true);
        KomorkaPortalu(wersjeGrid_, r, 9, Kwota(w.MinCzat), true);
        KomorkaPortalu(wersjeGrid_, r, 10, QString::number(w.DniBezAbonamentu), true);
    }
    // The newest version, received last, is the current one.
    if (!wersje_.empty())
        wersjeGrid_->setCurrentCell(static_cast<int>(wersje_.size()) - 1, 0);
    odczyt_ = false;
}

// Rebuilds the rows and selects wybrana; a number outside the list, such as -1, selects nothing.
// The pointers in wiersze serve this call alone, so the items aren't copied.
void TfrmTeleUmowa::PokazListePozycji(int wybrana)
{
    odczyt_ = true;
    pozycjeGrid_->setRowCount(0);
    std::vector<const PozycjaUmowy*> wiersze;
    for (const PozycjaUmowy& p : pozycje_)
        wiersze.push_back(&p);
    // The item being edited shows in its row (a new one last).
    if (edycja_) {
        // A new item is not in pozycje_ yet, so with three stored items it becomes the fourth row.
        // A changed one replaces its original, matched by Lp, in the display only.
        if (nowa_)
            wiersze.push_back(&*edycja_);
        else
            for (auto*& w : wiersze)
                if (w->Lp == edycja_->Lp)
                    w = &*edycja_;
    }
    for (const PozycjaUmowy* p : wiersze) {
        const int r = pozycjeGrid_->rowCount();
        pozycjeGrid_->insertRow(r);
        KomorkaPortalu(pozycjeGrid_, r, 0, Q(p->OpisDzialania));
        KomorkaPortalu(pozycjeGrid_, r, 1, Q(OpisPozycjiUmowy(*p)));
        KomorkaPortalu(pozycjeGrid_, r, 2, Kwota(p->Cena), true);
        KomorkaPortalu(pozycjeGrid_, r, 3, Kwota(p->ProcentPortalu), true);
        KomorkaPortalu(pozycjeGrid_, r, 4, Kwota(p->ProcentRabatu), true);
        KomorkaPortalu(pozycjeGrid_, r, 5, Kwota(p->MaxProcRabatu), true);
    }
    if (wybrana >= 0 && wybrana < pozycjeGrid_->rowCount())
        pozycjeGrid_->setCurrentCell(wybrana, 0);
    // odczyt_ is a plain flag and doesn't nest: PokazPozycje sets and clears it itself, so it is
    // released before that call. The call is needed because selecting the row above raised no
    // handler.
    odczyt_ = false;
    PokazPozycje();
}

void TfrmTeleUmowa::PokazPozycje()
{
    odczyt_ = true;
    const PozycjaUmowy* p = Pozycja();
    const PozycjaUmowy pusta;
    const PozycjaUmowy& x = p ? *p : pusta;
    cena_->setText(p ? Kwota(x.Cena) : QString());
    poradnia_->setText(Q(x.ZNazwa));
    osoba_->setText(Q(x.NazwiskoImie.empty() ? x.Symbol : x.NazwiskoImie));
    SelectComboKey(cennik_, x.IdCennik);
    // An item without a price list must not go on showing the list picked for the previous item.
    if (x.IdCennik.empty())
        cennik_->setCurrentIndex(-1);
    nazwaCeny_->setText(Q(x.NazwaCeny));
    SelectComboKey(stawkaVat_, x.StawkaVat);
    rabat_->setText(p ? Kwota(x.ProcentRabatu) : QString());
    maxRabat_->setText(p ? Kwota(x.MaxProcRabatu) : QString());
    bezAbonamentu_->setChecked(x.WAbonamencie == "N");
    odczyt_ = false;
    Widocznosc();
}

// Fits the panel to the item's action code, which is empty when there is no item. The price list
// and discount rows depend on the code alone, so they can also be seen in older versions, but
// there the whole panel is disabled.
void TfrmTeleUmowa::Widocznosc()
{
    const PozycjaUmowy* p = Pozycja();
    const std::string kod = p ? p->Dzialanie : std::string();
    const bool najnowsza = Najnowsza() && dm_ && dm_->Polaczono();
    cena_->setReadOnly(!(najnowsza && CenaUmowyEdytowalna(kod)));
    for (QWidget* w : wierszPoradni_)
        w->setVisible(najnowsza && PoradniaWPozycjiUmowy(kod));
    for (QWidget* w : wierszOsoby_)
        w->setVisible(najnowsza && OsobaWPozycjiUmowy(kod));
    for (QWidget* w : wierszCennika_)
        w->setVisible(kod == "CF_CNN");
    wyborCeny_->setEnabled(cennik_->currentIndex() >= 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lRabat_, rabat_, lMaxRabat_, maxRabat_})
        w->setVisible(RabatyWPozycjiUmowy(kod));
    bezAbonamentu_->setVisible(kod == "CF_CZT");
    panel_->setEnabled(p && najnowsza);
}

// Builds the item to send from the fields, throwing on a bad number. It dereferences Pozycja()
// unchecked, so an item must exist; the JESTPOZYCJA condition of the send action ensures that.
// Fields that don't apply to the action code keep their stored values.
PozycjaUmowy TfrmTeleUmowa::ZPol() const
{
    PozycjaUmowy p = *Pozycja();
    if (CenaUmowyEdytowalna(p.Dzialanie))
        p.Cena = Liczba(cena_, "Cena");
    if (RabatyWPozycjiUmowy(p.Dzialanie)) {
        p.ProcentRabatu = Liczba(rabat_, "% rabatu");
        p.MaxProcRabatu = Liczba(maxRabat_, "max %");
    }
    if (p.Dzialanie == "CF_CNN" && stawkaVat_->currentIndex() >= 0)
        p.StawkaVat = ComboKey(stawkaVat_);
    return p;
}

void TfrmTeleUmowa::ZachowajPola()
{
    PozycjaUmowy& p = Edycja();
    // The lenient counterpart of Liczba, for text still being typed. If "abc" replaces 12,00 the
    // price stays 12 and no error appears; ZPol reports it on sending. An empty field is stored as
    // 0.
    auto liczba = [](const QLineEdit* e, double& cel) {
        double v = 0;
        const std::string t = Trim(e->text().toStdString());
        if (t.empty())
            cel = 0;
        else if (TryParseFloat(t, v))
            cel = v;
    };
    if (CenaUmowyEdytowalna(p.Dzialanie))
        liczba(cena_, p.Cena);
    if (RabatyWPozycjiUmowy(p.Dzialanie)) {
        liczba(rabat_, p.ProcentRabatu);
        liczba(maxRabat_, p.MaxProcRabatu);
    }
    if (p.Dzialanie == "CF_CNN" && stawkaVat_->currentIndex() >= 0)
        p.StawkaVat = ComboKey(stawkaVat_);
}

void TfrmTeleUmowa::NowaWersja()
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    // Proposes the first day of next month: 10 March gives 1 April, and 15 December 2025 gives 1
    // January 2026. December needs its own branch because month 13 doesn't exist.
    const TDateTime start = miesiac == 12 ? EncodeDate(rok + 1, 1, 1) : EncodeDate(rok, miesiac + 1, 1);
    const TDateTime data = ChooseDate(start, 0);
    // A zero date means that no day was chosen, and nothing is sent.
    if (data == 0)
        return;
    const std::string wynik = NowaWersjaUmowyPortalu(*dm_->Klient(), data, dm_->Filia());
    WczytajWersje();
    InfoMessage(wynik);
}

void TfrmTeleUmowa::NowaPozycja(const std::string& kod)
{
    // A second new item would overwrite the open edit, so the call ends quietly. Passing
    // Najnowsza() also guarantees that wersje_.back() exists.
    if (!Najnowsza() || edycja_)
        return;
    edycja_ = NowaPozycjaUmowy(kod, klucze_.NastepnyLp(), wersje_.back());
    nowa_ = true;
    // The new item is appended after the stored ones, so their count is its row: with three items,
    // row 3. The same call updates the panel, so the visibility and read-only checks below already
    // apply to the new item.
    PokazListePozycji(static_cast<int>(pozycje_.size()));
    if (cena_->isVisible() && !cena_->isReadOnly())
        cena_->setFocus();
}

void TfrmTeleUmowa::Przekaz()
{
    // Both the reading of the fields and the sending may throw, and they come before any change
    // here, so after a failure the edit is still open and can be sent again.
    const PozycjaUmowy p = ZPol();
    const std::string wynik =
        PrzekazPozycjeUmowy(*dm_->Klient(), klucze_, wersje_.back().Wersja, p, nowa_, dm_->Filia());
    int wiersz = 0;
    if (nowa_) {
        pozycje_.push_back(p);
        wiersz = static_cast<int>(pozycje_.size()) - 1;
    } else {
        for (std::size_t i = 0; i < pozycje_.size(); ++i)
            if (pozycje_[i].Lp == p.Lp) {
                pozycje_[i] = p;
                wiersz = static_cast<int>(i);
            }
    }
    // The edit is closed before redrawing. A new item is in pozycje_ by now and would otherwise
    // appear twice.
    edycja_.reset();
    nowa_ = false;
    PokazListePozycji(wiersz);
    InfoMessage(wynik);
}

void TfrmTeleUmowa::Anuluj()
{
    // Worked out before nowa_ is cleared. Dropping a new item selects the last stored one, row 2
    // of three, or nothing (-1) when there are none. For a changed item the row stays and shows
    // its original values again.
    const int wiersz = nowa_ ? static_cast<int>(pozycje_.size()) - 1 : pozycjeGrid_->currentRow();
    edycja_.reset();
    nowa_ = false;
    PokazListePozycji(wiersz);
}

void TfrmTeleUmowa::Usun()
{
    const PozycjaUmowy* p = Pozycja();
    if (!p || !AskYesNo("Czy usunąć pozycję umowy ?"))
        return;
    // A copy, because p points into pozycje_, from which the item is erased below. The local list
    // changes only after the portal's call has returned.
    const PozycjaUmowy usuwana = *p;
    const std::string wynik =
        UsunPozycjeUmowyPortalu(*dm_->Klient(), klucze_, wersje_.back().Wersja, usuwana, dm_->Filia());
    int wiersz = 0;
    for (std::size_t i = 0; i < pozycje_.size(); ++i)
        if (pozycje_[i].Lp == usuwana.Lp) {
            pozycje_.erase(pozycje_.begin() + static_cast<std::ptrdiff_t>(i));
            wiersz = static_cast<int>(i);
            break;
        }
    // Selects the item that moved into the gap. Deleting the last of three gives min(2, 1) = 1,
    // the new last row; deleting the only one gives min(0, -1) = -1, no selection.
    PokazListePozycji(std::min(wiersz, static_cast<int>(pozycje_.size()) - 1));
    InfoMessage(wynik);
}

void TfrmTeleUmowa::WybierzPoradnie()
{
    const std::int64_t klucz =
        WybranyKluczRejestru("TskZaklady", this, "Wybór jednostki organizacyjnej", {Arg(std::string("P"))});
    // No key means that nothing was picked. The name is looked up before the edit is opened, so an
    // error there leaves the item unchanged.
    if (klucz <= 0)
        return;
    const std::string nazwa = PoradniaDoUmowy(ProgramAdministratora(), klucz);
    // Typed values are saved before the redraw refills the fields. The same order holds in
    // WybierzOsobe and WybierzCene.
    ZachowajPola();
    PozycjaUmowy& p = Edycja();
    p.Z_Ident = std::to_string(klucz);
    p.ZNazwa = nazwa;
    // The row number is read before the call empties the grid, so the same row is selected again.
    PokazListePozycji(pozycjeGrid_->currentRow());
}

void TfrmTeleUmowa::WybierzOsobe()
{
    // The licence numbers and groups shown, the doctors at first.
    const std::int64_t klucz = WybranyKluczRejestru("TskOsoby", this, "Wybór osoby",
                                                    {Arg(false), Arg(true), Arg(std::string("L"))});
    if (klucz <= 0)
        return;
    // Fetches the symbol together with the name; PokazPozycje shows the symbol when the name is
    // empty.
    const auto [symbol, nazwisko] = OsobaDoUmowy(ProgramAdministratora(), klucz);
    ZachowajPola();
    PozycjaUmowy& p = Edycja();
    p.Symbol = symbol;
    p.NazwiskoImie = nazwisko;
    PokazListePozycji(pozycjeGrid_->currentRow());
}

void TfrmTeleUmowa::WybierzCene()
{
    if (cennik_->currentIndex() < 0)
        return;
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    // modul and parametr are locals that the options point to, so the price window has to be modal
    // and gone before this method returns.
    CennikiSprzedazyDlaFormy modul(*cenniki_);
    TQelOpenDataObject parametr;
    parametr.SetQelObject("CennikiSprzedazy", &modul);
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    o.masterForm = this;
    o.releaseAfterClose = true;
    o.paramObject = &parametr;
    o.args = {Arg(cenniki_->SlownikCennikow()), Arg(static_cast<int>(TeleLiczba(ComboKey(cennik_)))), Arg(rok), Arg(0),
              Arg(std::string()), Arg(static_cast<int>(Today())), Arg(0), Arg(std::string()), Arg(std::string()),
              Arg(false), Arg(true)};
    // Cleared so that a key left by an earlier search can't be taken for the choice made in this
    // window.
    LastSeek() = {};
    if (!ExecuteFormByName("TSkWyborCeny", okno, o, "Wybór ceny"))
        return;
    const std::int64_t klucz = SeekResultKey();
    TQelClientDataSet& ceny = cenniki_->CenySprzedazy;
    // Locate moves the data set to the chosen price, and the fields below are read from that
    // record. If it isn't found, no edit is started.
    if (klucz <= 0 || !ceny.Active() || !ceny.Locate("KLUCZ", {Variant(klucz)}))
        return;
    ZachowajPola();
    PozycjaUmowy& p = Edycja();
    // The price list comes from the price's own record and not from the combo box, so the two
    // stored keys belong together. The VAT rate is left as it was.
    p.IdCennik = Trim(ceny.FieldByName("CENNIK").AsString());
    p.IdCena = std::to_string(klucz);
    p.NazwaCeny = Trim(ceny.FieldByName("NAZWA").AsString());
    p.Cena = ceny.FieldByName("BiezacaCena").AsFloat();
    PokazListePozycji(pozycjeGrid_->currentRow());
}

void TfrmTeleUmowa::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!dm_)
        return;
    const bool polaczono = dm_->Polaczono();
    const PozycjaUmowy* p = Pozycja();
    SetFormState("POLACZONO", polaczono);
    SetFormState("JESTLOGIN", dm_->JestLogin());
    SetFormState("JESTFILIA", dm_->Filia() != 0);
    SetFormState("EDIT", edycja_.has_value());
    SetFormState("JESTUMOWA", Wersja() != nullptr);
    SetFormState("NAJNOWSZA", Najnowsza());
    SetFormState("JESTPOZYCJA", p != nullptr);
    // Deleting needs an item, the newest version and an action code that allows it; the action
    // itself adds !EDIT.
    SetFormState("DOUSUNIECIA", p && Najnowsza() && PozycjaUmowyDoUsuniecia(p->Dzialanie));
    polaczenie_->setText(Q(dm_->OpisPolaczenia()));
    // The grids and the branch are locked during an edit, so the selected row can't move away from
    // the item being changed. Przekaz and the pickers count on this when they use the newest
    // version or the current row.
    wersjeGrid_->setEnabled(!edycja_);
    pozycjeGrid_->setEnabled(!edycja_);
    filie_->setEnabled(polaczono && !edycja_);
    Widocznosc();
}

void OtworzTeleUmowa(TQelProgram& program)
{
    OtworzOknoPortalu(program, "TfrmTeleUmowa", "Umowa firmy w portalu Telemedycyny", Otwarte());
}

void ZarejestrujTeleUmowe()
{
    if (!FormFactoryRegistered("TfrmTeleUmowa"))
        RegisterFormFactory("TfrmTeleUmowa", [] { return new TfrmTeleUmowa(); });
    // WybierzCene opens the price window by this name, so its factory is registered along with the
    // contract's. The check skips a name that is registered already.
    if (!FormFactoryRegistered("TSkWyborCeny"))
        RegisterFormFactory("TSkWyborCeny", [] { return new TSkWyborCeny(); });
}

} // namespace qel
