/*
 * Builds a read-only dialog in which the contract version current in one dataset decides
 * everything else shown. The constructor makes two data modules and binds the grids and fields to
 * their datasets; Install then reads the call's arguments and opens the versions for the firm and
 * day. A data observer on the versions calls ZmianaWersji, which reloads the standing items and
 * the package list and ends in OdswiezCennik, also run when the package ticks change.
 * OknoUmowyZFirma is the entry point: it registers the factory, packs the arguments by position
 * and runs the dialog by name.
 */
#include "gUmowaZFirma.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dCennikiSprzedazy.h"
#include "dSystem.h"
#include "dUmowyStale.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr const char* kNazwa = "TdlgUmowaZFirma";
// Also the base for the width of a package cell in the constructor, so changing it moves the
// package columns too.
constexpr int kSzerokosc = 856;
constexpr int kWysokosc = 526;

// Turns a null data module into an exception, so the constructor stops before it builds any
// dataset or widget and callers can use the reference unchecked.
TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// Without a running program the list is empty, and the data modules are built with no parameters.
TQelParamList ParametryProgramu()
{
    TQelProgram* program = TQelProgram::Current();
    return program ? program->ProgramParams() : TQelParamList();
}

// Falls back to yyyy-mm-dd when no program is running.
std::string FormatDaty()
{
    TQelProgram* program = TQelProgram::Current();
    return program ? program->DisplayDateFormat() : std::string("yyyy-mm-dd");
}

// The parent owns the grid. Edit triggers are off, so neither a key nor a click opens a cell
// editor; the caller still has to attach a dataset and columns.
TQelDBGrid* Siatka(QWidget* parent, const char* nazwa)
{
    auto* g = new TQelDBGrid(parent);
    g->setObjectName(nazwa);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}

// Read-only from the start; the caller binds it to a field, and the destructor has to unbind it.
TQelDBEdit* Pole(QWidget* parent, const char* nazwa)
{
    auto* e = new TQelDBEdit(parent);
    e->setObjectName(nazwa);
    e->SetReadOnly(true);
    return e;
}

} // namespace

TdlgUmowaZFirma::TdlgUmowaZFirma(QWidget* parent) : TdlgDialogs(parent)
{
    setObjectName("dlgUmowaZFirma");
    setWindowTitle(QStringLiteral("Umowa z firmą"));
    TdmSystem& system = System();
    const TQelParamList parametry = ParametryProgramu();
    // Both modules must exist before the widgets below, which take the addresses of their
    // datasets.
    umowy_ = std::make_unique<TdmUmowyStale>(system, parametry, FormatDaty());
    cenniki_ = std::make_unique<TdmCennikiSprzedazy>(system, parametry, FormatDaty());

    QWidget* obszar = DataArea();
    TopPanel = new QLabel(obszar);
    TopPanel->setObjectName("TopPanel");
    QFont f = TopPanel->font();
    f.setBold(true);
    TopPanel->setFont(f);
    DataLayout()->addWidget(TopPanel);

    // The versions and the terms of the selected one.
    auto* gora = new QHBoxLayout;
    grdUmowy = Siatka(obszar, "grdUmowy");
    grdUmowy->SetDataSet(&umowy_->UmowyStale);
    grdUmowy->SetColumns({{"OpisDokumentu", "Symbol", 150}, {"DATA_POCZ", "Ważna od", 90}, {"DATA_KON", "do", 90}});
    grdUmowy->setMinimumWidth(360);
    gora->addWidget(grdUmowy, 1);
    auto* warunki = new QFormLayout;
    ZDnia = Pole(obszar, "ZDnia");
    ZDnia->SetDataSource(&umowy_->UmowyStale, "ZDNIA");
    warunki->addRow(QStringLiteral("Z dnia"), ZDnia);
    Numer = Pole(obszar, "Numer");
    Numer->SetDataSource(&umowy_->UmowyStale, "NUMER");
    warunki->addRow(QStringLiteral("Symbol"), Numer);
    auto* platnosc = new QHBoxLayout;
    TypPlatnosci = new TQelDBComboBox(obszar);
    TypPlatnosci->setObjectName("TypPlatnosci");
    TypPlatnosci->SetDictionary("TypyPlatnosci");
    TypPlatnosci->SetDataSource(&umowy_->UmowyStale, "TYPPLATNOSCI");
    TypPlatnosci->setEnabled(false);
    platnosc->addWidget(TypPlatnosci, 1);
    auto* lZaDni = new QLabel(QStringLiteral("Za dni"), obszar);
    TerminPlat = Pole(obszar, "TerminPlat");
    TerminPlat->SetDataSource(&umowy_->UmowyStale, "TERMIN_PLAT");
    TerminPlat->setMaximumWidth(60);
    lZaDni->setBuddy(TerminPlat);
    platnosc->addWidget(lZaDni);
    platnosc->addWidget(TerminPlat);
    auto* lPlatnosc = new QLabel(QStringLiteral("Płatność"), obszar);
    lPlatnosc->setBuddy(TypPlatnosci);
    warunki->addRow(lPlatnosc, platnosc);
    Uwagi = new TQelDBMemo(obszar);
    Uwagi->setObjectName("Uwagi");
    // The remarks come from a dataset of their own, not from the one behind the other terms.
    Uwagi->SetDataSource(&umowy_->UmowyStaleMemo, "Uwagi");
    Uwagi->setReadOnly(true);
    warunki->addRow(QStringLiteral("Uwagi"), Uwagi);
    gora->addLayout(warunki, 1);
    DataLayout()->addLayout(gora, 2);

    // The standing items; the packages with the contract prices.
    Strony = new QTabWidget(obszar);
    Strony->setObjectName("Strony");
    NSpecyfikacja = new QWidget(Strony);
    NSpecyfikacja->setObjectName("NSpecyfikacja");
    auto* spec = new QVBoxLayout(NSpecyfikacja);
    grdSpecyfikacja = Siatka(NSpecyfikacja, "grdSpecyfikacja");
    grdSpecyfikacja->SetDataSet(&umowy_->SpecyfikacjaUmowy);
    grdSpecyfikacja->SetColumns({{"LP", "Lp", 40},
                                 {"OPIS", "Opis", 300},
                                 {"ILOSC", "Ilość", 70},
                                 {"JM", "JM", 50},
                                 {"NETTO", "Netto", 90},
                                 {"VAT", "VAT", 80},
                                 {"BRUTTO", "Brutto", 90}});
    spec->addWidget(grdSpecyfikacja);
    NCennik = new QWidget(Strony);
    NCennik->setObjectName("NCennik");
    auto* cennik = new QVBoxLayout(NCennik);
    Pakiety = new TQelCheckListBox(NCennik);
    Pakiety->setObjectName("Pakiety");
    Pakiety->setFlow(QListView::TopToBottom);
    Pakiety->setWrapping(true);
    Pakiety->setResizeMode(QListView::Adjust);
    // Cells are (856 - 60) / 3 = 265 pixels wide, which gives about three columns. At 22 pixels a
    // row, three rows (66) fit under the height limit of 80 set next.
    Pakiety->setGridSize(QSize((kSzerokosc - 60) / 3, 22));
    Pakiety->setMaximumHeight(80);
    cennik->addWidget(Pakiety);
    grdCennik = Siatka(NCennik, "grdCennik");
    grdCennik->SetDataSet(&cenniki_->WykazCenFirmowych);
    grdCennik->SetColumns({{"OpisAktualne", " ", 20},
                           {"CS_IDENT", "Symbol", 90},
                           {"CS_NAZWA", "Nazwa", 300},
                           {"OpisJM", "JM", 50},
                           {"CENA", "Cena", 90},
                           {"OpisPakietow", "Pakiety", 150}});
    grdCennik->OnTitleClick = [](TQelDBGrid& g, int column) { g.OpenColumnDialog(column); };
    cennik->addWidget(grdCennik, 1);
    Strony->addTab(NSpecyfikacja, QStringLiteral("Stałe składniki umowy"));
    Strony->addTab(NCennik, QStringLiteral("Pakiety i cennik"));
    DataLayout()->addWidget(Strony, 3);

    // Only OK: the view changes nothing.
    btnCancel->hide();
    Pakiety->OnChange = [this](TQelCheckListBox&) { OdswiezCennik(); };
    // Notifications before installation are ignored, as the arguments are not read yet. The
    // returned handle is kept for the destructor.
    obserwator_ = umowy_->UmowyStale.AddDataObserver([this] {
        if (Installed())
            ZmianaWersji();
    });
    resize(kSzerokosc, kWysokosc + 50);
}

// Members are destroyed before the base class deletes the child widgets, so the datasets go first.
// Each widget bound to one is detached here, or it would keep a pointer to a dead dataset. A new
// bound control needs a line here as well.
TdlgUmowaZFirma::~TdlgUmowaZFirma()
{
    // The observer captures this, so it is removed before anything is taken apart; -1 means none
    // was added.
    if (obserwator_ >= 0)
        umowy_->UmowyStale.RemoveDataObserver(obserwator_);
    for (TQelDBGrid* g : {grdUmowy, grdSpecyfikacja, grdCennik})
        g->SetDataSet(nullptr);
    ZDnia->SetDataSource(nullptr, "");
    Numer->SetDataSource(nullptr, "");
    TerminPlat->SetDataSource(nullptr, "");
    TypPlatnosci->SetDataSource(nullptr, "");
    Uwagi->SetDataSource(nullptr, "");
}

// The flags must be read before ZmianaWersji runs, since it uses them to decide what to load. Tabs
// and the price column are set both ways, so a repeated call with other arguments also works.
void TdlgUmowaZFirma::Install()
{
    TdlgDialogs::Install();
    FKluczFirmy = ArgsAsInteger(0);
    FNazwaFirmy = ArgsAsString(1);
    FData = ArgsAsInteger(2);
    FUmowa = ArgsAsInteger(3);
    FWersja = ArgsAsInteger(4);
    FWskaznikSpecyfikacji = ArgsAsBoolean(5);
    FWskaznikCen = ArgsAsBoolean(6);

    // Without the items their page is out of reach.
    const int strona = Strony->indexOf(NSpecyfikacja);
    // removeTab does not delete the page, so NSpecyfikacja stays alive and can be inserted again
    // at index 0.
    if (!FWskaznikSpecyfikacji && strona >= 0)
        Strony->removeTab(strona);
    else if (FWskaznikSpecyfikacji && strona < 0)
        Strony->insertTab(0, NSpecyfikacja, QStringLiteral("Stałe składniki umowy"));
    Strony->setCurrentWidget(FWskaznikSpecyfikacji ? NSpecyfikacja : NCennik);
    // The column stays as the call says when the prices are read again.
    const int cena = grdCennik->ColumnByFieldName("CENA");
    grdCennik->Model().Column(cena).Visible = FWskaznikCen;
    grdCennik->setColumnHidden(cena, !FWskaznikCen);
    TopPanel->setText(QString::fromStdString("  " + FNazwaFirmy));
    // Forces the next ZmianaWersji to load: even an empty result gives the pair 0, 0, which
    // differs from -1, -1.
    pokazanaUmowa_ = pokazanaWersja_ = -1;
    umowy_->UmowyFirmyNaDzienOtwarcie(FKluczFirmy, FData);
    // Covers the case where the observer did not run during the opening; if it did, the pair is
    // already stored and this call returns at once.
    ZmianaWersji();
}

// Takes contract and version from the current row, or 0 and 0 when there is none, so the dependent
// lists are reopened for no contract instead of keeping the previous one's rows.
void TdlgUmowaZFirma::ZmianaWersji()
{
    TQelClientDataSet& u = umowy_->UmowyStale;
    const bool jest = Biezacy(u);
    const std::int64_t umowa = jest ? FieldInt(u, "KLUCZ") : 0;
    const std::int64_t wersja = jest ? FieldInt(u, "WERSJA") : 0;
    // The observer can fire without a change of version; the same pair then skips the queries and
    // leaves the package list alone.
    if (umowa == pokazanaUmowa_ && wersja == pokazanaWersja_)
        return;
    // Stored before the reloads because OdswiezCennik reads the contract and version from these
    // fields.
    pokazanaUmowa_ = umowa;
    pokazanaWersja_ = wersja;
    if (FWskaznikSpecyfikacji)
        umowy_->SpecyfikacjaUmowyOtwarcie(umowa, wersja);
    std::vector<std::string> linie;
    // The dictionary arrives as one text with an entry per line; blank lines are dropped so they
    // do not become empty check boxes.
    for (const std::string& l : SplitString(cenniki_->SlownikPakietowUmowy(umowa, wersja), "\n"))
        if (!Trim(l).empty())
            linie.push_back(l);
    Pakiety->SetLocalDictionary(linie);
    OdswiezCennik();
}

void TdlgUmowaZFirma::OdswiezCennik()
{
    // The initial -1 is passed as 0, the same value as for no contract. The packages' current
    // value goes along as the filter.
    cenniki_->WykazCenFirmowychOtworz(pokazanaUmowa_ > 0 ? pokazanaUmowa_ : 0, pokazanaWersja_ > 0 ? pokazanaWersja_ : 0,
                                      Pakiety->GetValue());
}

void OknoUmowyZFirma(std::int64_t AFirma, const std::string& ANazwaFirmy, TDateTime ADzien, std::int64_t AUmowa,
                     std::int64_t AWersja, bool ASpecyfikacja, bool ACeny)
{
    ZarejestrujUmoweZFirma();
    DialogOptions o;
    // The order must match the indexes 0 to 6 read in Install. The day is cut to a whole number,
    // so 45000.75 would go as 45000.
    o.args = {Arg(static_cast<int>(AFirma)), Arg(ANazwaFirmy), Arg(static_cast<int>(ADzien)),
              Arg(static_cast<int>(AUmowa)), Arg(static_cast<int>(AWersja)), Arg(ASpecyfikacja), Arg(ACeny)};
    ExecuteDialogByName(kNazwa, o, "Umowa z firmą");
}

void ZarejestrujUmoweZFirma()
{
    // Makes repeated calls harmless: OknoUmowyZFirma comes through here each time it opens the
    // dialog.
    if (!DialogFactoryRegistered(kNazwa))
        RegisterDialogFactory("TdlgUmowaZFirma", [] { return new TdlgUmowaZFirma(); });
}

} // namespace qel
