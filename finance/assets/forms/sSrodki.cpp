/*
 * Gathers the search choices of a selection window in one object, FOpenDataObject, and has the
 * data module TdmSrodki open the list WykazSrodkow from it. The constructor builds the widgets;
 * the first Install creates the data module, fills the dictionaries and sets the starting values.
 * Later changes of a field, a combo or the unit go through Odswiez, which reopens the list and
 * then updates the controls. The grid shows that list in place of the base form's own grid, and a
 * double click or Enter on it triggers the base's actPobierz.
 */
#include "sSrodki.h"

#include "QelConditionQuery.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "SlownikiSrodkow.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dSrodki.h"
#include "dSystem.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>

namespace qel {

namespace {

// Builds what the data module needs from its surroundings. Params and Variables are pointers into
// the running program, so it must outlive their use; with no program they keep their defaults.
SrodkiProgramContext KontekstSrodkow()
{
    SrodkiProgramContext c;
    c.OpenWithCondition = [](TQelClientDataSet& dataSet, const std::string& listSql, const std::vector<Variant>& params,
                             const std::string& condition, const std::string& paramLines) {
        // The session is looked up at each opening, not when the context is built, so a missing
        // connection is reported when the list is opened.
        TdmDataBase* session = dmDataBase();
        if (!session)
            throw Error("Brak połączenia z bazą danych");
        OpenListWithCondition(dataSet, session->Connection(), listSql, params, condition, paramLines);
    };
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Params = &program->ProgramParams();
        c.Variables = &program->ProgramVariables();
        c.DateFormat = program->DisplayDateFormat();
    }
    return c;
}

constexpr int kWysokoscPaneluWyposazenia = 65;

// The program's dictionary of the register when its parameters hold it, else
// the register's own default text (a program logged in before the first
// asset module registered the defaults has not read them).
void Slownik(TQelComboBox& combo, const std::string& nazwa)
{
    TQelProgram* program = TQelProgram::Current();
    if (program && program->ProgramParams().FindSection(nazwa)) {
        combo.SetDictionary(nazwa);
        return;
    }
    // A name absent from the default text as well gives the combo an empty dictionary instead of
    // an error.
    TQelParamList domyslne;
    domyslne.SetParamText(SlownikiSrodkowTekst());
    const ParamSection* sekcja = domyslne.FindSection(nazwa);
    combo.SetLocalDictionary(sekcja ? sekcja->Lines() : std::vector<std::string>{});
}

} // namespace

TskSrodki::TskSrodki(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skSrodki");
    setWindowTitle(QStringLiteral("Wybór środka"));
    OwnDataGrid = true;
    // The base's search field and grid are hidden, because this window puts its own panel and grid
    // in the client area.
    SeekEdit()->hide();
    Grid()->hide();
    FOpenDataObject.SetState("SZUKANIE");

    panel_ = new QWidget(Client());
    panel_->setObjectName("pnlWarunki");
    auto* siatka = new QGridLayout(panel_);
    siatka->setContentsMargins(0, 0, 0, 0);
    Nazwa = new QLineEdit(panel_);
    Nazwa->setObjectName("Nazwa");
    NrInwent = new QLineEdit(panel_);
    NrInwent->setObjectName("NrInwent");
    Stan = new TQelComboBox(panel_);
    Stan->setObjectName("Stan");
    Zaklad = new QLineEdit(panel_);
    Zaklad->setObjectName("Zaklad");
    Zaklad->setReadOnly(true);
    Rodzaj = new TQelComboBox(panel_);
    Rodzaj->setObjectName("Rodzaj");
    Grupa = new TQelComboBox(panel_);
    Grupa->setObjectName("Grupa");
    auto etykieta = [this](const char* tekst, QWidget* pole) {
        auto* l = new QLabel(QString::fromUtf8(tekst), panel_);
        l->setBuddy(pole);
        return l;
    };
    LRodzaj = etykieta("Rodzaj", Rodzaj);
    LRodzaj->setObjectName("LRodzaj");
    LGrupa = etykieta("Grupa", Grupa);
    LGrupa->setObjectName("LGrupa");
    siatka->addWidget(etykieta("w &Nazwie", Nazwa), 0, 0);
    siatka->addWidget(Nazwa, 0, 1);
    siatka->addWidget(etykieta("nr &Inwent", NrInwent), 0, 2);
    siatka->addWidget(NrInwent, 0, 3);
    siatka->addWidget(etykieta("stan", Stan), 0, 4);
    siatka->addWidget(Stan, 0, 5);
    siatka->addWidget(etykieta("Jednostka", Zaklad), 1, 0);
    siatka->addWidget(Zaklad, 1, 1, 1, 3);
    wybierzZaklad_ = new QToolButton(panel_);
    wybierzZaklad_->setObjectName("ZakladWybierz");
    wybierzZaklad_->setText(QStringLiteral("..."));
    wybierzZaklad_->setToolTip(QStringLiteral("Wybór jednostki organizacyjnej"));
    wyczyscZaklad_ = new QToolButton(panel_);
    wyczyscZaklad_->setObjectName("ZakladWyczysc");
    wyczyscZaklad_->setText(QStringLiteral("X"));
    auto* przyciski = new QHBoxLayout;
    przyciski->addWidget(wybierzZaklad_);
    przyciski->addWidget(wyczyscZaklad_);
    przyciski->addStretch();
    siatka->addLayout(przyciski, 1, 4, 1, 2);
    connect(wybierzZaklad_, &QToolButton::clicked, this, [this] { WybierzZaklad(); });
    connect(wyczyscZaklad_, &QToolButton::clicked, this, [this] {
        UstawZaklad(0, {});
        Odswiez();
    });
    siatka->addWidget(LRodzaj, 2, 0);
    siatka->addWidget(Rodzaj, 2, 1);
    siatka->addWidget(LGrupa, 2, 2);
    siatka->addWidget(Grupa, 2, 3, 1, 3);
    ClientLayout()->insertWidget(0, panel_);

    grid_ = new TQelDBGrid(Client());
    grid_->setObjectName("grSrodki");
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ClientLayout()->insertWidget(1, grid_, 1);

    Rodzaj->SetLocalDictionary(
        {"0=Srodki trwałe", "1=Wartości niematerialne i prawne", "3=Rozliczenie kosztów w czasie"});
    Grupa->setMaxVisibleItems(10);

    Nazwa->installEventFilter(this);
    NrInwent->installEventFilter(this);
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });
    // A change is ignored until the form reports itself installed, so setting the starting values
    // in the first Install cannot start a query through this handler.
    auto zmiana = [this](TQelComboBox&) {
        if (Installed())
            Odswiez();
    };
    Stan->OnChange = zmiana;
    Rodzaj->OnChange = zmiana;
    Grupa->OnChange = zmiana;
    resize(986, 443);
}

// Members are destroyed before the QWidget base deletes its children, so the grid would outlive
// the data module that owns its dataset. It has to let go of the dataset here.
TskSrodki::~TskSrodki() { grid_->SetDataSet(nullptr); }

// Gives the base form the asset list, or null before the data module exists and while Install has
// the data hidden.
TQelClientDataSet* TskSrodki::DataSet() const
{
    return ukryjDane_ || !FdmSrodki ? nullptr : &FdmSrodki->WykazSrodkow;
}

// Can run more than once on the same window. The block below is done while the form is not yet
// installed, so the mode from argument 0 is fixed then; arguments 1 to 3 are read again on every
// call.
void TskSrodki::Install()
{
    if (!Installed()) {
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak modułu systemowego");
        FdmSrodki = std::make_unique<TdmSrodki>(*system, KontekstSrodkow());
        grid_->SetDataSet(&FdmSrodki->WykazSrodkow);
        Slownik(*Stan, "StanSrodka");
        Slownik(*Grupa, "GrupySrodkow");
        FWyposazenie = ArgsAsBoolean(0);
        FOpenDataObject.FieldByName("Wyposazenie").SetAsBoolean(FWyposazenie);
        // The last value of an entry is its visibility. Equipment shows ILOSC and titles Brutto
        // "Wartość"; otherwise ILOSC is hidden and both gross values, tax and balance sheet, are
        // shown.
        grid_->SetColumns({{"NAZWA", "Nazwa", 262},
                           {"NR_INWENT", "Nr inwentarzowy", 91},
                           {"Z_NAZWA", "Jednostka", 232},
                           {"POLOZENIE", "Położenie", 111},
                           {"SYMBOL", "Symbol", 121},
                           {"ILOSC", "Ilość", 33, FWyposazenie},
                           {"Brutto", FWyposazenie ? "Wartość" : "Brutto podatkowe", 100},
                           {"Brutto1", "Brutto bilansowe", 100, !FWyposazenie},
                           {"PRODUCENT", "Producent", 200}});
        // Equipment has no choice of kind, so RodzajSrodka is not set here and the panel shrinks
        // to its two remaining rows. StanKontrolek hides the group in this mode.
        if (FWyposazenie) {
            Rodzaj->hide();
            LRodzaj->hide();
            panel_->setFixedHeight(kWysokoscPaneluWyposazenia);
        } else {
            // The starting value is written both to the combo and to the query object, since the
            // two are tied together only further down.
            Rodzaj->SetValue("0");
            FOpenDataObject.FieldByName("RodzajSrodka").SetAsString("0");
            FOpenDataObject.FieldByName("OpisRodzaju").SetAsString(Rodzaj->currentText().toStdString());
        }
        Stan->SetValue("C");
        FOpenDataObject.FieldByName("StanSrodka").SetAsString("C");
        Stan->RegisterOpenDataObject("OpisStanu", "StanSrodka", nullptr, &FOpenDataObject);
        Rodzaj->RegisterOpenDataObject("OpisRodzaju", "RodzajSrodka", nullptr, &FOpenDataObject);
        Grupa->RegisterOpenDataObject("OpisGrupy", "GrupaSrodka", nullptr, &FOpenDataObject);
    }
    // DataSet() returns null while the base installs, so the base cannot reach the list before the
    // arguments below are applied. The flag is cleared on failure too, or the list would stay
    // hidden for good.
    ukryjDane_ = true;
    try {
        TqelSeekForm::Install();
    } catch (...) {
        ukryjDane_ = false;
        throw;
    }
    ukryjDane_ = false;
    FKluczZakladu = ArgsAsInteger(1);
    FNazwaZakladu = ArgsAsString(2);
    // With no fixed unit the previous one is left alone, so a unit the user picked survives
    // another Install. In the same way an empty argument 3 keeps the current state, which is "C"
    // at the first start.
    if (FKluczZakladu > 0)
        UstawZaklad(FKluczZakladu, FNazwaZakladu);
    if (const std::string stan = ArgsAsString(3); !stan.empty()) {
        Stan->SetValue(stan);
        FOpenDataObject.FieldByName("StanSrodka").SetAsString(stan);
    }
    OpenData(false);
    // Cleared only after the opening above, because OpenData tests it together with argument 4.
    // From here on that argument no longer holds the list back.
    pierwszyStart_ = false;
    StanKontrolek();
    UpdateFormState();
    Nazwa->setFocus();
}

// Sets the shown name and the query fields together, but does not reopen the list; the caller does
// that. A key of zero or less is stored as an empty string, not as 0. FKluczZakladu is not
// touched, as it records a unit fixed by the caller.
void TskSrodki::UstawZaklad(std::int64_t klucz, const std::string& nazwa)
{
    Zaklad->setText(QString::fromStdString(nazwa));
    if (klucz > 0)
        FOpenDataObject.FieldByName("ZakladSrodka").SetAsInteger(klucz);
    else
        FOpenDataObject.FieldByName("ZakladSrodka").SetAsString("");
    FOpenDataObject.FieldByName("OpisZakladu").SetAsString(nazwa);
}

void TskSrodki::WybierzZaklad()
{
    try {
        TQelOpenDataObject wybor;
        FormOptions o;
        o.modal = true;
        o.masterForm = this;
        o.paramObject = &wybor;
        // Cancelling, or a result without a positive key, leaves the present unit and list as they
        // were.
        if (!ExecuteFormByName("TskZaklady", FskZaklady, o, "Wybór jednostki organizacyjnej") ||
            wybor.IntOf("KLUCZ") <= 0)
            return;
        std::string nazwa;
        if (TQelClientDataSet* jednostki = SeekResultDataSet(); jednostki && jednostki->FindField("NAZWA"))
            nazwa = Trim(jednostki->FieldByName("NAZWA").AsString());
        UstawZaklad(wybor.IntOf("KLUCZ"), nazwa);
        Odswiez();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

// A unit fixed by the caller hides both unit buttons; otherwise the clearing button appears once a
// unit name is shown. The group is offered for kind "0" alone, so choosing "1" or "3" hides it.
void TskSrodki::StanKontrolek()
{
    wybierzZaklad_->setVisible(FKluczZakladu <= 0);
    wyczyscZaklad_->setVisible(FKluczZakladu <= 0 && !Zaklad->text().isEmpty());
    const bool grupa = !FWyposazenie && Rodzaj->GetValue() == "0";
    LGrupa->setVisible(grupa);
    Grupa->setVisible(grupa);
}

// Called from signal handlers and the event filter, where an exception must not escape into Qt, so
// errors are shown here. After a failed opening the controls are not updated.
void TskSrodki::Odswiez()
{
    try {
        OpenData(true);
        StanKontrolek();
        UpdateFormState();
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

void TskSrodki::OpenData(bool refresh)
{
    TqelSeekForm::OpenData(refresh);
    if (!FdmSrodki)
        return;
    // Argument 4 stops the opening until the first Install has passed this point; a later refresh
    // or Install opens the list.
    if (pierwszyStart_ && ArgsAsBoolean(4))
        return;
    // The two text fields are not bound to the query object as the combos are, so their trimmed
    // text is copied before every opening.
    FOpenDataObject.FieldByName("NazwaSrodka").SetAsString(Trim(Nazwa->text().toStdString()));
    FOpenDataObject.FieldByName("NrInwentSrodka").SetAsString(Trim(NrInwent->text().toStdString()));
    FdmSrodki->WykazSrodkowOtworz(FOpenDataObject);
}

// Handles Enter from the main keyboard and the keypad alike; other keys go on to the base.
// Returning true keeps the handled key from the widget itself.
bool TskSrodki::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == Nazwa || watched == NrInwent) {
                Odswiez();
                TQelClientDataSet& wykaz = FdmSrodki->WykazSrodkow;
                // Odswiez swallows errors, so the list may be closed here. Focus moves to the grid
                // only when there is a row to pick; otherwise it stays in the field so the text
                // can be changed.
                if (wykaz.Active() && !wykaz.IsEmpty())
                    grid_->setFocus();
                return true;
            }
            if (watched == grid_) {
                actPobierz->trigger();
                return true;
            }
        }
    }
    return TqelSeekForm::eventFilter(watched, event);
}

} // namespace qel
