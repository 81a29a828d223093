/*
 * Seek forms that list drug registers by a typed name and pass the chosen row to the template's
 * pick action. TskRejestrLekow does the shared work: Install creates the form's own data module
 * and ties its dataset to the grid, Enter in the name edit runs the seek, and OpenData stores the
 * name in the conditions and opens the list. The derived forms supply the dataset, the columns and
 * the call that opens the list. The conditions outlive the text in the edit, so a change of
 * register can repeat the last search.
 */
#include "sBazaLekow.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "dSystem.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace qel {

namespace {

TdmSystem& System()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw std::logic_error("drug look-up opened before the system data module");
    return *system;
}

} // namespace

TskRejestrLekow::TskRejestrLekow(const char* name, const QString& caption, QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    OwnDataGrid = true;
    SeekEdit()->hide();
    Grid()->hide();

    // The row is kept in gora_ because a derived constructor may add controls to it, as
    // TskBazaLekow does with the register choice.
    gora_ = new QHBoxLayout;
    Nazwa = new QLineEdit(Client());
    Nazwa->setObjectName("Nazwa");
    auto* etykieta = new QLabel(QStringLiteral("w &Nazwie"), Client());
    etykieta->setBuddy(Nazwa);
    gora_->addWidget(etykieta);
    gora_->addWidget(Nazwa, 1);
    ClientLayout()->insertLayout(0, gora_);
    Nazwa->installEventFilter(this);
    connect(Nazwa, &QLineEdit::returnPressed, this, [this] {
        try {
            SeekEnter(Nazwa);
            // Focus moves to the list only when rows were found. The move also sends the edit a
            // FocusOut, on which eventFilter clears it.
            if (TQelClientDataSet* ds = DataSet(); ds && ds->Active() && !ds->IsEmpty()) {
                dataGrid_->setFocus();
                dataGrid_->selectRow(0);
            }
        } catch (const std::exception& e) {
            // Qt does not carry exceptions through its event loop, so a failed search is reported
            // here and goes no further.
            ShowActionError(e);
        }
    });

    dataGrid_ = new TQelDBGrid(Client());
    dataGrid_->setObjectName("gridDane");
    dataGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dataGrid_->ShowValueHints = true;
    ClientLayout()->addWidget(dataGrid_, 1);
    dataGrid_->installEventFilter(this);
    connect(dataGrid_, &QAbstractItemView::doubleClicked, actPobierz, &QAction::trigger);
}

TskRejestrLekow::~TskRejestrLekow()
{
    // The grid outlives the module (a child widget): let go of its list first.
    dataGrid_->SetDataSet(nullptr);
}

// Does its own part once and before the template's, so the list and the conditions are in place
// when that starts. WarunkiStale, Zbior and Kolumny are called here because the derived overrides
// cannot be reached from the base constructor.
void TskRejestrLekow::Install()
{
    if (!Installed()) {
        dm_ = std::make_unique<TdmBazyLekow>(System());
        warunki_.SetState("SZUKANIE");
        WarunkiStale();
        dataGrid_->SetDataSet(&Zbior(*dm_));
        dataGrid_->SetColumns(Kolumny());
    }
    TqelSeekForm::Install();
}

// Only a seek from Nazwa replaces the stored name. After a search for "abc", a switch to BAZYL
// arrives with the SeekText "BAZYL" and the group as SeekObject, so the name condition remains
// "abc" and the new register is searched with it.
void TskRejestrLekow::OpenData(bool refresh)
{
    if (!dm_)
        return;
    if (SeekObject == Nazwa)
        warunki_.FieldByName("Nazwa_produktu").SetAsString(SeekText);
    TQelClientDataSet& ds = Zbior(*dm_);
    // A plain refresh, with no seek object and no text, reopens a list that is already open but
    // never starts a first one.
    if (refresh && !SeekObject && SeekText.empty()) {
        if (ds.Active())
            Otworz(*dm_);
        return;
    }
    // Nothing is listed without a name: a register is never read whole.
    if (!warunki_.TextOf("Nazwa_produktu").empty())
        Otworz(*dm_);
}

void TskRejestrLekow::Odswiez()
{
    if (!Installed())
        return;
    try {
        RefreshData();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

bool TskRejestrLekow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the list picks the row as a double click does; returning true keeps the key from
    // the grid's own handling.
    if (watched == dataGrid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actPobierz->trigger();
            return true;
        }
    }
    // Leaving the name edit empties it; the name searched stays the condition.
    if (watched == Nazwa && event->type() == QEvent::FocusOut)
        Nazwa->clear();
    return TqelSeekForm::eventFilter(watched, event);
}

void TskRejestrLekow::showEvent(QShowEvent* event)
{
    TqelSeekForm::showEvent(event);
    TQelClientDataSet* ds = DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty())
        Nazwa->setFocus();
}

// --- the drug-register look-up -------------------------------------------------

TskBazaLekow::TskBazaLekow(QWidget* parent)
    : TskRejestrLekow("skBazaLekow", QStringLiteral("Wybór produktu z bazy leków"), parent)
{
    RodzajBazy = new TQelRadioGroup(Client());
    RodzajBazy->setObjectName("RodzajBazy");
    RodzajBazy->SetCaption("Rodzaj bazy");
    RodzajBazy->SetItems({"KSBLOZ", "BAZYL"});
    RodzajBazy->SetColumns(2);
    // Chosen before OnChange is assigned, so the default starts no search.
    RodzajBazy->SetItemIndex(0);
    Gora()->addWidget(RodzajBazy);
    // A new register is searched with the name last entered.
    RodzajBazy->OnChange = [this](TQelRadioGroup& group) {
        // The group as SeekObject tells OpenData that this text is not a drug name.
        SeekText = group.ItemText();
        SeekObject = &group;
        Odswiez();
    };
}

// The first install puts the register into the conditions: an argument of 0 gives index 1,
// "BAZYL", and RodzajBazy 1, while any other value keeps index 0, "KSBLOZ", and RodzajBazy 0.
// Later installs keep the user's choice.
void TskBazaLekow::Install()
{
    if (!Installed()) {
        if (ArgsAsInteger(0) == 0)
            RodzajBazy->SetItemIndex(1);
        RodzajBazy->RegisterOpenDataObject("OpisRodzaju", "RodzajBazy", &Warunki());
        Warunki().FieldByName("OpisRodzaju").SetAsString(RodzajBazy->ItemText());
        Warunki().FieldByName("RodzajBazy").SetAsInteger(RodzajBazy->ItemIndex());
    }
    TskRejestrLekow::Install();
}

void TskBazaLekow::Otworz(TdmBazyLekow& dm) { dm.WykazLekowOtworz(Warunki()); }

std::vector<TQelGridColumn> TskBazaLekow::Kolumny() const
{
    return {{"NAZWA", "Nazwa handlowa", 200}, {"NAZWA_MN", "Nazwa międzynarodowa", 200}, {"POSTAC", "Postać", 100},
            {"DAWKA", "Dawka", 80},          {"OPAKOWANIE", "Opak.", 80},                  {"PRODUCENT", "Producent", 180},
            {"BAZYL", "Kod produktu", 100}};
}

// --- medicinal products --------------------------------------------------------

TskProduktyLecznicze::TskProduktyLecznicze(QWidget* parent)
    : TskRejestrLekow("skProduktyLecznicze",
                      QStringLiteral("Wybór produktu leczniczego z wykazu Centrum Systemów Informacyjnych "
                                     "Ochrony Zdrowia "),
                      parent)
{
}

void TskProduktyLecznicze::WarunkiStale() { Warunki().FieldByName("Rodzaj_produktu").SetAsString("P"); }

void TskProduktyLecznicze::Otworz(TdmBazyLekow& dm) { dm.WykazProdLecz(Warunki()); }

std::vector<TQelGridColumn> TskProduktyLecznicze::Kolumny() const
{
    return {{"Nazwa", "Nazwa", 240},
            {"KATEGORIADOSTEPNOSCI", " ", 40},
            {"POSTAC", "Postać", 140},
            {"MOC", "Moc", 100},
            {"Opakowanie", "Opakowanie", 90},
            {"ATC", "ATC", 80},
            {"PODMIOTODPOWIEDZIALNY", "Podmiot odpowiedzialny", 180},
            {"EAN", "EAN", 120}};
}

// --- the ministry's reimbursed drugs -------------------------------------------

TskMZRefundacja::TskMZRefundacja(QWidget* parent)
    : TskRejestrLekow("skMZRefundacja",
                      QStringLiteral("Wybór produktu z wykazu leków refundowanych Ministerstwa Zdrowia"), parent)
{
}

// This form shares WykazLekowOtworz with TskBazaLekow; the value 2 lies outside that form's
// choices 0 and 1 and so sets this list apart.
void TskMZRefundacja::WarunkiStale() { Warunki().FieldByName("RodzajBazy").SetAsInteger(2); }

void TskMZRefundacja::Otworz(TdmBazyLekow& dm) { dm.WykazLekowOtworz(Warunki()); }

std::vector<TQelGridColumn> TskMZRefundacja::Kolumny() const
{
    return {{"NAZWA", "Nazwa handlowa", 160},
            {"NAZWA_MN", "Substancja czynna", 180},
            {"OPAKOWANIE", "Opak."},
            {"CENA_DET", "Cena"},
            {"ODPLATNOSC", "Odpł."},
            {"FIN_LIMIT", "Limit"},
            {"DOPLATA", "Do zapłaty"},
            {"ZAKRES_WSKAZAN", "Zakres wskazań", 180},
            {"ZAKRES_WSKAZAN1", "Wskazania pozarejestracyjne"},
            {"GRUPA_LIMIT", "Grupa"},
            {"NAZWA_LIMIT", "limitowania", 220},
            {"BAZYL", "Kod kreskowy", 120}};
}

} // namespace qel
