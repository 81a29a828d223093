/*
 * Lists the visits planned for a day and lets one be taken, refusing those of a later day. The
 * conditions gather in warunki_: the bound controls write to it, Install adds the arguments, and
 * OpenData hands it to the module's query. The module exists only from Install on, so DataSet() is
 * null before that. ActionListQelTestForm derives the form states from the day and the current
 * row, while TestPobrania checks the dates again before the base class takes the row. The
 * new-or-search choice leaves the form through a global variable.
 */
#include "sZleceniaDozodoru.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "dZlecenia.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace qel {

// Written by TestPobrania whenever a visit passes the check: 1 for "Wyszukaj", 0 for "Nowy". It
// keeps its value until the next visit is taken, so it describes the latest one only.
int WyborPacjentaZnanegoLekarza = 0;

// The texts match the items of rgZnanyLekarz by index; every value other than 1 reads as "Nowy".
std::string TekstWyboruPacjentaZnanegoLekarza(int wybor)
{
    return wybor == 1 ? "Wyszukaj" : "Nowy";
}

namespace {

// Compared with an upper-cased program id, so it has to stay in capitals.
constexpr const char* kProgramRejestracji = "VOVAREVARED";

bool WRejestracji()
{
    TQelProgram* program = TQelProgram::Current();
    return program && UpperCase(program->ProgramId()) == kProgramRejestracji;
}

} // namespace

TskZleceniaDozodoru::TskZleceniaDozodoru(ModulZlecen nowyModul, QWidget* parent)
    : TqelSeekForm(parent), nowyModul_(std::move(nowyModul))
{
    setObjectName("skZleceniaDozodoru");
    setWindowTitle(QStringLiteral("Wykaz zaplanowanych wizyt"));
    // A whole day without time, read once and kept for the life of the form. Every "later day"
    // test compares with it, so the other side has to be cut with DateOf as well. Without a
    // database the local clock is used.
    FServerTime = DateOf(dmDataBase() ? ServerTime() : Now());
    // The list is the day's: there is nothing to type.
    SeekEdit()->hide();
    OwnDataGrid = true;
    Grid()->hide();
    actAnuluj->setText(QStringLiteral("&Anuluj"));
    // The button is looked up by name and given the text too; when there is none, only the action
    // changes.
    if (auto* anuluj = findChild<QPushButton*>("btnAnuluj"))
        anuluj->setText(actAnuluj->text());

    warunki_.SetState("ZLECENIADOZODORU");
    warunki_.FieldByName("Dozodor").SetAsInteger(0);
    warunki_.FieldByName("Osoba").SetAsInteger(0);
    warunki_.FieldByName("NaKiedy").Clear();
    warunki_.FieldByName("DlaOsoby").SetAsBoolean(false);
    warunki_.FieldByName("TypWizytyWGabinecie").SetAsString("");
    warunki_.FieldByName("OpisTypuWizyty").SetAsString("");

    auto* panel = new QHBoxLayout;
    edNaKiedy = new TQelDate(Client());
    edNaKiedy->setObjectName("NaKiedy");
    edNaKiedy->SetMaxDate(FServerTime);
    edNaKiedy->RegisterOpenDataObject("NaKiedy", &warunki_);
    panel->addWidget(edNaKiedy);
    cbDlaOsoby = new TQelCheckBox(Client());
    cbDlaOsoby->setObjectName("DlaOsoby");
    cbDlaOsoby->setVisible(false);
    cbDlaOsoby->RegisterOpenDataObject("DlaOsoby", &warunki_);
    panel->addWidget(cbDlaOsoby);
    rgZnanyLekarz = new TQelRadioGroup(Client());
    rgZnanyLekarz->setObjectName("ZnanyLekarz");
    rgZnanyLekarz->SetCaption("Pacjent Znanego Lekarza");
    rgZnanyLekarz->SetItems({"Nowy", "Wyszukaj"});
    rgZnanyLekarz->SetColumns(2);
    rgZnanyLekarz->SetItemIndex(0);
    rgZnanyLekarz->setVisible(false);
    panel->addWidget(rgZnanyLekarz);
    panel->addStretch();
    ClientLayout()->insertLayout(0, panel);

    grdZlecenia = new TQelDBGrid(Client());
    grdZlecenia->setObjectName("grdZlecenia");
    grdZlecenia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZlecenia->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdZlecenia->SetColumns({{"SaUwagi", " ", 20},
                             {"NazwImie", "Nazwisko i imię", 180},
                             {"PESEL", "PESEL", 95},
                             {"LP_DYZURU", "Nr", 35},
                             {"NA_KIEDY", "Godz", 50},
                             {"OpisStanu", "Stan", 90},
                             {"OpisTypuWizyty", "Typ wizyty", 110},
                             {"OpisProgramMed", "Progr.med./ Status", 110},
                             {"OpisPlatnika", "Płatnik", 100},
                             {"PRZEDPLATA", "Wpłata", 60},
                             {"OpisProceduryIUwagi", "Procedura", 200},
                             {"Do_OsobyNazwImie", "Do kogo", 150},
                             {"ZLC_NAZWAZAKLADU", "Zlecono w ", 150},
                             {"Zlc_osobyNazwiskoImie", "Zlecił (-a)", 150}});
    ClientLayout()->addWidget(grdZlecenia, 1);
    // The double click takes the action's path, so it ends in the same Pobierz, with its date
    // test, as the button.
    connect(grdZlecenia, &QAbstractItemView::doubleClicked, this, [this] { actPobierz->trigger(); });
    // A new list resets the grid's header: the unit group's columns again.
    connect(&grdZlecenia->Model(), &QAbstractItemModel::modelReset, this, [this] { UkryjKolumny(); });

    // Visits of a later day are never taken; a visit being edited or a
    // docked list neither.
    actPobierz->SetActionStates("[FORM]\nISDATA\n!EDIT\n!ISDOCKEDFORM\n!DOPRZODU");
    actPobierz->OnExecute = [this](TQelAction&) { Pobierz(); };
    // OK of the modal look-up takes the row as "Pobierz" does.
    actKoniec->OnExecute = [this](TQelAction&) {
        TQelClientDataSet* ds = DataSet();
        // Three outcomes: a form that is not modal just closes, a modal one with rows takes the
        // current row, and a modal one with no rows ends as cancelled.
        if (!IsModalForm())
            close();
        else if (ds && ds->Active() && ds->RecordCount() > 0)
            Pobierz();
        else
            SetModalResult(ModalResult::Cancel);
    };
    actUwagi = new TQelAction(QStringLiteral("Pokaż uwagi do zlecenia"), ActionList());
    actUwagi->setObjectName("actUwagi");
    // SAUWAGI is set in ActionListQelTestForm from the current row; the handler still checks for a
    // row itself.
    actUwagi->SetActionStates("[FORM]\nSAUWAGI");
    actUwagi->OnExecute = [this](TQelAction&) {
        TQelClientDataSet* ds = DataSet();
        if (!ds || !ds->Active() || ds->IsEmpty())
            return;
        ShowInfoOptions o;
        o.caption = TrimmedText(*ds, "NazwImie");
        o.onlyOK = true;
        ShowInfo(FieldTextIfPresent(*ds, "UWAGI"), o);
    };
    DodajPrzycisk(actUwagi, "btnUwagi", 0);

    // A change of the day or of the box opens the list anew.
    edNaKiedy->OnChange = [this](TQelDate&) { RunHandler([this] { Otworz(); }); };
    cbDlaOsoby->OnChange = [this](TQelCheckBox&) { RunHandler([this] { Otworz(); }); };
}

// The grid is a child widget and outlives the member dm_, so it lets go of the data set first.
TskZleceniaDozodoru::~TskZleceniaDozodoru()
{
    grdZlecenia->SetDataSet(nullptr);
}

TQelClientDataSet* TskZleceniaDozodoru::DataSet() const
{
    return dm_ ? &dm_->WykazZlecen : nullptr;
}

// Arguments by position: 0 the key for "Dozodor", 1 the day, 2 the person, 3 the box's caption, 4
// the unit group, 5 whether the box is locked. The form may be installed repeatedly, so defaults
// meant for the first opening depend on pierwsza, read before the base class's Install runs.
void TskZleceniaDozodoru::Install()
{
    const bool pierwsza = !Installed();
    if (!dm_ && nowyModul_) {
        dm_ = nowyModul_();
        // The module gets the same "today" as the form, so both judge days alike.
        dm_->DataDzisiejsza = FServerTime;
        dm_->WykazZlecen.SetOnGetText("NA_KIEDY", [](const DataSetField& f) {
            return f.IsNull() ? std::string() : FormatDateTime("hh:nn", f.AsDateTime());
        });
        // The remarks action and the radio group depend on the current row, so each move in the
        // list has the states worked out again.
        dm_->WykazZlecen.AfterScroll = [this](TQelClientDataSet&) { UpdateFormState(); };
        grdZlecenia->SetDataSet(&dm_->WykazZlecen);
    }
    const std::int64_t osoba = ArgsAsInteger(2);
    // The day arrives as a whole day number; 0 or less means that none was given.
    const TDateTime dzien = ArgsAsInteger(1);
    FGrupaZakladow = Trim(ArgsAsString(4));
    warunki_.FieldByName("Dozodor").SetAsInteger(ArgsAsInteger(0));
    // Opened again for another day or person: the list is opened anew.
    if (!pierwsza && dm_ && (osoba != FOsoba || (dzien > 0 && dzien != warunki_.FieldByName("NaKiedy").AsDateTime())))
        dm_->WykazZlecen.Close();
    FOsoba = osoba;
    warunki_.FieldByName("Osoba").SetAsInteger(FOsoba);
    cbDlaOsoby->setVisible(FOsoba > 0);
    if (FOsoba > 0) {
        cbDlaOsoby->setText(QString::fromStdString(ArgsAsString(3)));
        cbDlaOsoby->setEnabled(!ArgsAsBoolean(5));
        // Ticked by default at the first opening only, so that a later opening keeps the user's
        // own choice.
        if (pierwsza && FGrupaZakladow == "P")
            warunki_.FieldByName("DlaOsoby").SetAsBoolean(true);
    } else {
        warunki_.FieldByName("DlaOsoby").SetAsBoolean(false);
    }
    TqelSeekForm::Install();

    // In the registration program, with no person given, any day is accepted, and the date limit
    // is changed before the day is set. With a person, only a day up to today is taken: if today
    // is 45000, then 45001 is passed over and the field keeps its earlier day.
    if (dzien > 0 && FOsoba <= 0 && WRejestracji()) {
        edNaKiedy->SetMaxDate(0);
        warunki_.FieldByName("NaKiedy").SetAsDateTime(DateOf(dzien));
        actAnuluj->setVisible(false);
        actPobierz->setText(QStringLiteral("OK"));
        if (auto* pobierz = findChild<QPushButton*>("btnPobierz"))
            pobierz->setText(actPobierz->text());
    } else if (dzien > 0 && FOsoba > 0 && DateOf(dzien) <= FServerTime) {
        warunki_.FieldByName("NaKiedy").SetAsDateTime(DateOf(dzien));
    }
    // Covers the cases where no day was accepted above, so the list is not read with an empty day.
    if (warunki_.FieldByName("NaKiedy").IsEmpty())
        warunki_.FieldByName("NaKiedy").SetAsDateTime(FServerTime);

    UkryjKolumny();
    RefreshData();
}

void TskZleceniaDozodoru::OpenData(bool refresh)
{
    if (!dm_)
        return;
    TqelSeekForm::OpenData(refresh);
    // The box tells its change before its field takes it.
    warunki_.FieldByName("DlaOsoby").SetAsBoolean(FOsoba > 0 && cbDlaOsoby->isChecked());
    TQelClientDataSet& ds = dm_->WykazZlecen;
    // Only a plain refresh of an open list, with no search text, goes on below. Everything else
    // runs the query with the current conditions, which is why Install and Otworz close the data
    // set when the conditions change.
    if (!refresh || !SeekText.empty() || !ds.Active()) {
        dm_->WykazZlecenOtworz(warunki_);
        return;
    }
    // The same statement again, on the row that was current.
    const std::int64_t klucz = ds.IsEmpty() ? 0 : FieldInt(ds, "KLUCZ");
    ds.Close();
    ds.Open();
    // The row may have gone in the meantime; the result is ignored and the list then simply stays
    // without the old position.
    if (klucz > 0)
        (void)ds.Locate("KLUCZ", {Variant(klucz)});
}

void TskZleceniaDozodoru::Otworz()
{
    if (!Installed() || !dm_)
        return;
    // Without closing, OpenData could treat this as a plain refresh and repeat the statement with
    // the old day.
    dm_->WykazZlecen.Close();
    RefreshData();
}

void TskZleceniaDozodoru::UkryjKolumny()
{
    // Exactly one of the two columns shows: groups "D" and "Z" get the procedure, every other
    // group gets the person the visit is for.
    const bool bezLekarza = FGrupaZakladow == "D" || FGrupaZakladow == "Z";
    grdZlecenia->setColumnHidden(grdZlecenia->ColumnByFieldName("Do_OsobyNazwImie"), bezLekarza);
    grdZlecenia->setColumnHidden(grdZlecenia->ColumnByFieldName("OpisProceduryIUwagi"), !bezLekarza);
}

// Strictly later than today: with today at 45000, the day 45000 gives false and 45001 true. An
// empty day counts as not later.
bool TskZleceniaDozodoru::DoPrzodu() const
{
    const TQelOpenDataField* dzien = warunki_.FindField("NaKiedy");
    return dzien && !dzien->IsEmpty() && DateOf(dzien->AsDateTime()) > FServerTime;
}

// Both signs are needed: ZNANYLEKARZ 1 with PACJENT -5 is such a reservation, with PACJENT 0 it is
// not.
bool TskZleceniaDozodoru::RezerwacjaBezPacjenta() const
{
    TQelClientDataSet* ds = DataSet();
    return ds && ds->Active() && !ds->IsEmpty() && FieldIntIfPresent(*ds, "ZNANYLEKARZ") > 0 &&
           FieldIntIfPresent(*ds, "PACJENT") < 0;
}

void TskZleceniaDozodoru::ActionListQelTestForm()
{
    TqelSeekForm::ActionListQelTestForm();
    TQelClientDataSet* ds = DataSet();
    const bool wiersz = ds && ds->Active() && !ds->IsEmpty();
    // Names set here must match those in the SetActionStates texts of the constructor, where
    // "!DOPRZODU" blocks taking and "SAUWAGI" allows the remarks.
    SetFormState("DOPRZODU", DoPrzodu());
    SetFormState("SAUWAGI", wiersz && TrimmedText(*ds, "SaUwagi") == "U");
    rgZnanyLekarz->setVisible(RezerwacjaBezPacjenta());
}

void TskZleceniaDozodoru::Pobierz()
{
    // Throws when the visit may not be taken, so the base class is not reached and the form stays
    // as it was.
    TestPobrania();
    TqelSeekForm::Pobierz();
}

void TskZleceniaDozodoru::TestPobrania()
{
    // The button follows the day; a row reached any other way (OK, Enter,
    // a double click) is refused here, also by its own date.
    TQelClientDataSet* ds = DataSet();
    // Both the chosen day and the row's own date count. NA_KIEDY carries a time, which DateOf
    // removes: 45000.6 is still today when today is 45000.
    const bool pozniejszy = DoPrzodu() || (ds && ds->Active() && !ds->IsEmpty() &&
                                           DateOf(FieldDateIfPresent(*ds, "NA_KIEDY")) > FServerTime);
    if (pozniejszy)
        throw Error("Nie można pobrać wizyty zaplanowanej na późniejszy dzień");
    // Reached only after the date test, so a refused visit leaves the previous choice untouched.
    // No selection counts as "Nowy".
    WyborPacjentaZnanegoLekarza = rgZnanyLekarz->ItemIndex() == 1 ? 1 : 0;
}

void ZarejestrujZleceniaDozodoru()
{
    // Makes a repeated call harmless: the first registration stays.
    if (FormFactoryRegistered("TskZleceniaDozodoru"))
        return;
    RegisterFormFactory("TskZleceniaDozodoru", [] {
        // The inner function runs at the form's first Install, not here, so a missing database
        // connection raises its error when the form is opened, not when it is registered.
        return new TskZleceniaDozodoru([]() -> std::unique_ptr<TdmZlecenia> {
            TdmSystem* system = dmSystem();
            if (!system)
                throw Error("Brak połączenia z bazą danych");
            ZleceniaProgramContext c;
            // The context holds the addresses of the program's own lists, not copies, so they must
            // outlive the module's use of them. With no current program it keeps its defaults.
            if (TQelProgram* program = TQelProgram::Current()) {
                c.Params = &program->ProgramParams();
                c.Formats = &program->ProgramFormats();
                c.Variables = &program->ProgramVariables();
            }
            return std::make_unique<TdmZlecenia>(*system, c);
        });
    });
}

} // namespace qel
