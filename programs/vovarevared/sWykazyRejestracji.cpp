/*
 * Builds four pick-list windows on one pattern: the constructor lays out the controls and grids
 * without data, Install attaches a data module and fills a conditions object, and a list is then
 * opened from those conditions. Two order lists and the stays list create and own their module;
 * the history window borrows the datasets of the controller passed as its parameter object. Except
 * in the duty's order list, loading goes through an overridden OpenData, which does nothing until
 * Install has supplied the data. The destructors detach the grids from their datasets, and a
 * registration function at the end makes the forms available by class name.
 */
#include "sWykazyRejestracji.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oDaneWizyty.h"
#include "oVovarevared.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableWidget>

#include <cmath>

namespace qel {

namespace {

// Turns a missing system module into an exception, so the module factories below can bind a
// reference without testing for null themselves.
TdmSystem& SystemProgramu()
{
    TdmSystem* system = dmSystem();
    if (!system)
        throw Error("Brak połączenia z bazą danych");
    return *system;
}

// Falls back to a fixed ISO-like format both when there is no current program and when the
// program's own format is empty, so the result is never an empty string. For example, with no
// program and zCzasem true it gives "yyyy-mm-dd hh:nn".
std::string FormatProgramu(bool zCzasem)
{
    std::string f;
    if (const TQelProgram* program = TQelProgram::Current())
        f = zCzasem ? program->DisplayDateTimeFormat() : program->DisplayDateFormat();
    return f.empty() ? (zCzasem ? "yyyy-mm-dd hh:nn" : "yyyy-mm-dd") : f;
}

// The dates of a list shown in the program's display formats.
void FormatDaty(TQelClientDataSet& ds, const std::string& pole, bool zCzasem)
{
    const std::string format = FormatProgramu(zCzasem);
    // The format is captured by value, so the handler stays valid after this function returns, but
    // a later change of the program's format is not picked up until FormatDaty runs again. A null
    // date shows as empty text.
    ds.SetOnGetText(pole, [format](const DataSetField& f) {
        return f.IsNull() ? std::string() : FormatDateTime(format, f.AsDateTime());
    });
}

// The look-up's rows in a data grid of its own, a double click takes one.
TQelDBGrid* SiatkaWykazu(TqelSeekForm& forma, const char* nazwa,
                         std::vector<TQelGridColumn> kolumny)
{
    // The base form's grid is hidden, not removed, and the new one takes its place. The caller
    // still has to put the returned grid into a layout and give it a dataset.
    forma.OwnDataGrid = true;
    forma.Grid()->hide();
    auto* g = new TQelDBGrid(forma.Client());
    g->setObjectName(nazwa);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->SetColumns(std::move(kolumny));
    // The form is the connection's context object, so Qt drops the connection when the form is
    // destroyed and the captured reference cannot be used after that. Triggering the action makes
    // a double click behave the same as choosing the row through actPobierz.
    QObject::connect(g, &QAbstractItemView::doubleClicked, &forma, [&forma] { forma.actPobierz->trigger(); });
    return g;
}

} // namespace

// The context carries addresses of the running program's own objects, not copies. Without a
// current program it keeps its defaults, whereas a missing system module throws, because the
// TdmZlecenia constructor needs a reference to one.
std::unique_ptr<TdmZlecenia> ModulZlecenRejestracji()
{
    ZleceniaProgramContext c;
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Params = &program->ProgramParams();
        c.Formats = &program->ProgramFormats();
        c.Variables = &program->ProgramVariables();
    }
    return std::make_unique<TdmZlecenia>(SystemProgramu(), c);
}

std::unique_ptr<TdmPobyty> ModulPobytowRejestracji()
{
    PobytyProgramContext c;
    if (TQelProgram* program = TQelProgram::Current()) {
        c.Params = &program->ProgramParams();
        c.Formats = &program->ProgramFormats();
        c.Variables = &program->ProgramVariables();
    }
    return std::make_unique<TdmPobyty>(SystemProgramu(), c);
}

// --- the orders of a duty ------------------------------------------------------

TskZleceniaDyzuru::TskZleceniaDyzuru(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skZleceniaDyzuru");
    setWindowTitle(QString::fromUtf8("Wykaz zleceń dyżuru"));
    SeekEdit()->hide();
    grdZlecenia = SiatkaWykazu(*this, "grdZlecenia",
                               {{"POZAGRAFIKIEM", " ", 24},
                                {"NA_KIEDY", "Na kiedy", 120},
                                {"OpisStanu", "Stan", 100},
                                {"WYK_DATA", "Wykonano", 120},
                                {"NazwImieAdres", "Pacjent", 260},
                                {"PESEL", "PESEL", 100},
                                {"TelefonyZWykazu", "Telefony", 140}});
    ClientLayout()->addWidget(grdZlecenia, 1);
}

// The grid is a child widget, deleted only by the QWidget base destructor, while dm_ goes earlier,
// with the members of this class. Detaching here keeps the grid from pointing at a destroyed
// dataset in between.
TskZleceniaDyzuru::~TskZleceniaDyzuru() { grdZlecenia->SetDataSet(nullptr); }

// Null until the first Install has made the module, so callers must allow for that.
TQelClientDataSet* TskZleceniaDyzuru::DataSet() const { return dm_ ? &dm_->WykazZlecen : nullptr; }

// The module, formats and grid link are set up once, but the duty key is read from the arguments
// on every call, so a repeated Install shows the orders of the newly passed duty. This form opens
// its list here directly instead of overriding OpenData.
void TskZleceniaDyzuru::Install()
{
    TqelSeekForm::Install();
    if (!dm_) {
        dm_ = ModulZlecenRejestracji();
        FormatDaty(dm_->WykazZlecen, "NA_KIEDY", true);
        FormatDaty(dm_->WykazZlecen, "WYK_DATA", true);
        grdZlecenia->SetDataSet(&dm_->WykazZlecen);
    }
    warunki_.FieldByName("DyzurGrafiku").SetAsInteger(ArgsAsInteger(0));
    warunki_.SetState("ZLECENIADYZURU");
    // Written on the dataset's custom state before the list opens, so the setting is already in
    // place for that open.
    dm_->WykazZlecen.QelDataSetCustomState().WriteAsBoolean("PACJENT", "PELNEDANE", true);
    dm_->WykazZlecenOtworz(warunki_);
    UpdateFormState();
}

// --- the stays of a unit on a day ------------------------------------------------

TskPobytyRejestracji::TskPobytyRejestracji(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skPobytyRejestracji");
    setWindowTitle(QStringLiteral("Pobyty w rejestracji"));
    SeekEdit()->hide();
    grdPobyty = SiatkaWykazu(*this, "grdPobyty",
                             {{"NazwImie", "Nazwisko i imię", 220}, {"PESEL", "PESEL", 100}, {"Adres", "Adres", 320}});
    warunki_.SetState("POBYTYREJESTRACJI");
    warunki_.FieldByName("Zaklad").Clear();
    auto* panel = new QHBoxLayout;
    DataRejestracji = new TQelDate(Client());
    DataRejestracji->setObjectName("DataRejestracji");
    DataRejestracji->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DataRejestracji->SetDate(Today());
    DataRejestracji->RegisterOpenDataObject("DataRejestracji", &warunki_);
    // The condition is also written directly, so it holds today's date from the start without
    // relying on the control to pass it on. OnChange is attached only further down, after the
    // initial SetDate.
    warunki_.FieldByName("DataRejestracji").SetAsDateTime(Today());
    auto* etykieta = new QLabel(QString::fromUtf8("Na dzień"), Client());
    etykieta->setBuddy(DataRejestracji);
    panel->addWidget(etykieta);
    panel->addWidget(DataRejestracji);
    panel->addStretch(1);
    ClientLayout()->addLayout(panel);
    ClientLayout()->addWidget(grdPobyty, 1);
    // Another day: the list anew.
    DataRejestracji->OnChange = [this](TQelDate&) {
        // Closing the list first makes the Active() test in OpenData fail. The list is then opened
        // again with the new date in warunki_; left active, a plain refresh would take the other
        // branch and not pass the conditions.
        RunHandler([this] {
            if (Installed() && dm_) {
                dm_->WykazPobytow.Close();
                RefreshData();
            }
        });
    };
}

TskPobytyRejestracji::~TskPobytyRejestracji() { grdPobyty->SetDataSet(nullptr); }

TQelClientDataSet* TskPobytyRejestracji::DataSet() const { return dm_ ? &dm_->WykazPobytow : nullptr; }

void TskPobytyRejestracji::Install()
{
    // The module is created before the base Install runs, so DataSet() and OpenData already have
    // something to work on if the base uses them. The unit's key is set afterwards, and the
    // closing RefreshData loads with it.
    if (!dm_) {
        dm_ = ModulPobytowRejestracji();
        grdPobyty->SetDataSet(&dm_->WykazPobytow);
    }
    TqelSeekForm::Install();
    warunki_.FieldByName("Zaklad").SetAsInteger(ArgsAsInteger(0));
    RefreshData();
}

void TskPobytyRejestracji::OpenData(bool refresh)
{
    if (!dm_)
        return;
    TqelSeekForm::OpenData(refresh);
    // Refresh is enough only when a refresh was asked for, no search text is set and the list is
    // already open. For example, refresh true with an empty SeekText on a closed list still goes
    // through WykazPobytowOtworz, as does any call with refresh false.
    if (!refresh || !SeekText.empty() || !dm_->WykazPobytow.Active())
        dm_->WykazPobytowOtworz(warunki_, false);
    else
        dm_->WykazPobytow.Refresh();
}

// --- the patient's history ----------------------------------------------------------

TskPoprzednieWizytyPrzychodni::TskPoprzednieWizytyPrzychodni(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skPoprzednieWizytyPrzychodni");
    setWindowTitle(QStringLiteral("Historia wizyt w przychodni"));
    SeekEdit()->hide();
    grdPobyty = SiatkaWykazu(*this, "grdPobyty",
                             {{"ZGL_DATA", "Data", 130},
                              {"ZakladSzpital", "Zgłoszenie w", 220},
                              {"OpisPlatnika", "Płatnik", 160},
                              {"OpisSkierowania", "Skierowanie", 220}});
    grdRuchPrzychodni = new TQelDBGrid(Client());
    grdRuchPrzychodni->setObjectName("grdRuchPrzychodni");
    grdRuchPrzychodni->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRuchPrzychodni->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRuchPrzychodni->SetColumns({{"PRZ_DATA", "Data", 130},
                                   {"NAZWAZAKLADU", "Gdzie", 200},
                                   {"OsobyNazwImie", "Kto", 180},
                                   {"CHOROBAZAS1", "ICD-10", 70},
                                   {"OpisPlatnika", "Płatnik", 160}});
    auto* podzial = new QSplitter(Qt::Vertical, Client());
    podzial->setObjectName("Splitter");
    podzial->addWidget(grdPobyty);
    podzial->addWidget(grdRuchPrzychodni);
    ClientLayout()->addWidget(podzial, 1);
}

TskPoprzednieWizytyPrzychodni::~TskPoprzednieWizytyPrzychodni()
{
    // The list belongs to the controller, not to this form, and its observer captures this, so it
    // must be removed before the form goes. An index of -1 means none was registered. The
    // controller has to be still alive at this point.
    if (obj_ && obserwator_ >= 0)
        obj_->dmPobyty().WykazPobytow.RemoveDataObserver(obserwator_);
    grdPobyty->SetDataSet(nullptr);
    grdRuchPrzychodni->SetDataSet(nullptr);
}

TQelClientDataSet* TskPoprzednieWizytyPrzychodni::DataSet() const
{
    return obj_ ? &obj_->dmPobyty().WykazPobytow : nullptr;
}

void TskPoprzednieWizytyPrzychodni::Install()
{
    if (!obj_) {
        // The cast gives null both for a missing parameter object and for one of another type, so
        // either case ends in the same error.
        obj_ = dynamic_cast<TobjDaneWizyty*>(ParamObject());
        if (!obj_)
            throw Error("Brak obiektu wizyty");
        // The stays come from the TobjDaneWizyty side and the movements from the TobjPrzychodni
        // side, so the one controller object has to be both.
        auto* przychodnia = dynamic_cast<TobjPrzychodni*>(obj_);
        if (!przychodnia)
            throw Error("Brak modułu wizyt");
        ruch_ = &przychodnia->dmRuchPrzychodni();
        FormatDaty(obj_->dmPobyty().WykazPobytow, "ZGL_DATA", true);
        FormatDaty(ruch_->WykazRuchuPrzychodni, "PRZ_DATA", true);
        grdPobyty->SetDataSet(&obj_->dmPobyty().WykazPobytow);
        grdRuchPrzychodni->SetDataSet(&ruch_->WykazRuchuPrzychodni);
        // The movements follow every move in the list.
        obserwator_ = obj_->dmPobyty().WykazPobytow.AddDataObserver([this] { WypelnijRuch(); });
    }
    TqelSeekForm::Install();
    RefreshData();
    TQelClientDataSet& lista = obj_->dmPobyty().WykazPobytow;
    // The direct call after the move covers the case where no notification arrives, such as an
    // empty list. If the observer has already loaded this stay, WypelnijRuch finds the same key
    // and returns at once.
    if (lista.Active() && !lista.IsEmpty())
        lista.Last();
    WypelnijRuch();
}

void TskPoprzednieWizytyPrzychodni::OpenData(bool refresh)
{
    if (!obj_)
        return;
    TqelSeekForm::OpenData(refresh);
    // Forgetting the shown key before the list reopens forces the movements to be read again even
    // when the same stay ends up current. Otherwise they would keep their old rows after a
    // refresh.
    pokazany_ = -1;
    obj_->dmPobyty().WykazPobytowOtworz(*obj_, true);
}

// Compares the current stay with pokazany_, where -1 means nothing decided yet, 0 no current row,
// and other values the stay's key. Moving from stay 55 to an empty list gives 0, which differs
// from 55, so the movements are closed; a further notification gives 0 again and does nothing.
void TskPoprzednieWizytyPrzychodni::WypelnijRuch()
{
    if (!obj_ || !ruch_)
        return;
    TQelClientDataSet& lista = obj_->dmPobyty().WykazPobytow;
    const bool wiersz = lista.Active() && !lista.IsEmpty();
    const std::int64_t pobyt = wiersz ? lista.FieldByName("KLUCZ").AsInteger() : 0;
    if (pobyt == pokazany_)
        return;
    // Recorded before the movements are opened, so a repeated notification for the same row during
    // the open returns early.
    pokazany_ = pobyt;
    if (!wiersz) {
        ruch_->WykazRuchuPrzychodni.Close();
        return;
    }
    TQelOpenDataObject warunek;
    warunek.SetState("POBYTYPACJENTA");
    warunek.FieldByName("pacjent").SetAsInteger(lista.FieldByName("PACJENT").AsInteger());
    warunek.FieldByName("pobyt").SetAsInteger(pobyt);
    warunek.FieldByName("Order").SetAsString("RP.Prz_data");
    ruch_->WykazRuchuPrzychodniOtworz(warunek);
}

// --- the reserve orders ----------------------------------------------------------------

TskZleceniaRezerwowe::TskZleceniaRezerwowe(QWidget* parent) : TqelSeekForm(parent)
{
    setObjectName("skZleceniaRezerwowe");
    setWindowTitle(QString::fromUtf8("Lista zleceń rezerwowych (wg bieżących ustawień grafiku)"));
    SeekEdit()->hide();
    grdZlecenia = SiatkaWykazu(*this, "grdZlecenia",
                               {{"DATA", "Z dnia", 120},
                                {"NA_KIEDY", "Na kiedy", 90},
                                {"NazwImie", "Pacjent", 200},
                                {"PESEL", "PESEL", 100},
                                {"ADRMIEJSCOWOSC", "Miejscowość", 130},
                                {"TelefonyZWykazu", "Telefon (-y)", 130},
                                {"WYK_NAZWAZAKLADU", "Gdzie", 160},
                                {"Do_OsobyNazwImie", "Do kogo", 160},
                                {"OpisTypuWizyty", "Typ wizyty", 120}});
    auto* panel = new QHBoxLayout;
    auto data = [&](const char* nazwa, const char* tytul) {
        auto* d = new TQelDate(Client());
        d->setObjectName(nazwa);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        auto* l = new QLabel(QString::fromUtf8(tytul), Client());
        l->setBuddy(d);
        panel->addWidget(l);
        panel->addWidget(d);
        return d;
    };
    DataOd = data("DataOd", "W okresie od");
    DataDo = data("DataDo", "do");
    TypWizyty = new TQelComboBox(Client());
    TypWizyty->setObjectName("TypWizyty");
    TypWizyty->setMaxVisibleItems(20);
    TypWizyty->SetDictionary("TypWizytyWGabinecie");
    auto* lt = new QLabel(QStringLiteral("Typ wizyty"), Client());
    lt->setBuddy(TypWizyty);
    panel->addWidget(lt);
    panel->addWidget(TypWizyty);
    panel->addStretch(1);
    ClientLayout()->addLayout(panel);
    ClientLayout()->addWidget(grdZlecenia, 1);
    // The names registered here are the same condition fields that Install fills with the default
    // period, so the controls and the code write to one place.
    DataOd->RegisterOpenDataObject("RezerwaOd", &warunki_);
    DataDo->RegisterOpenDataObject("RezerwaDo", &warunki_);
    TypWizyty->RegisterOpenDataObject("OpisTypu", "RezerwaTypWizyty", lt, &warunki_);
    // A change of the period or of the visit type: the list anew.
    DataOd->OnChange = [this](TQelDate&) { RunHandler([this] { Otworz(); }); };
    DataDo->OnChange = [this](TQelDate&) { RunHandler([this] { Otworz(); }); };
    TypWizyty->OnChange = [this](TQelComboBox&) { RunHandler([this] { Otworz(); }); };
}

TskZleceniaRezerwowe::~TskZleceniaRezerwowe() { grdZlecenia->SetDataSet(nullptr); }

TQelClientDataSet* TskZleceniaRezerwowe::DataSet() const { return dm_ ? &dm_->WykazZlecen : nullptr; }

void TskZleceniaRezerwowe::Install()
{
    if (!dm_) {
        dm_ = ModulZlecenRejestracji();
        grdZlecenia->SetDataSet(&dm_->WykazZlecen);
    }
    TqelSeekForm::Install();
    // The board's unit group, unit and person come with the controller's
    // named fields.
    if (TQelOpenDataObject* controller = ParamObject())
        warunki_.Copy(*controller);
    // Set after the copy from the controller, because the state, the order and the period below
    // must win over whatever values came with it.
    warunki_.SetState("ZLECENIAREZERWOWE");
    warunki_.FieldByName("Order").SetAsString("ZL.Na_kiedy, ZL.Data");
    const TDateTime dzis = Today();
    // Each Install puts the period back to six days before today through seven days after: on the
    // 15th it runs from the 9th to the 22nd. The conditions are written directly as well, so the
    // final RefreshData has the right period whether or not the controls have passed it on.
    DataOd->SetDate(dzis - 6);
    DataDo->SetDate(dzis + 7);
    warunki_.FieldByName("RezerwaOd").SetAsDateTime(dzis - 6);
    warunki_.FieldByName("RezerwaDo").SetAsDateTime(dzis + 7);
    FormatDaty(dm_->WykazZlecen, "DATA", true);
    // Only the date is shown here, while the duty's order list shows the same field with its time.
    FormatDaty(dm_->WykazZlecen, "NA_KIEDY", false);
    dm_->WykazZlecen.QelDataSetCustomState().WriteAsBoolean("PACJENT", "PELNEDANE", true);
    RefreshData();
}

// The refresh flag goes only to the base; the list is always opened with the current conditions.
// That is why a changed period or visit type needs no Close first, unlike in the stays list.
void TskZleceniaRezerwowe::OpenData(bool refresh)
{
    if (!dm_)
        return;
    TqelSeekForm::OpenData(refresh);
    dm_->WykazZlecenOtworz(warunki_);
}

// The change handlers are attached in the constructor and can fire before the form is ready, so
// changes are ignored until it is installed and has its module.
void TskZleceniaRezerwowe::Otworz()
{
    if (Installed() && dm_)
        RefreshData();
}

// Each name is tested before it is registered, so calling this more than once does not register a
// form twice. The factories create the forms without a parent widget.
void ZarejestrujWykazyRejestracji()
{
    if (!FormFactoryRegistered("TskZleceniaDyzuru"))
        RegisterFormFactory("TskZleceniaDyzuru", [] { return new TskZleceniaDyzuru(); });
    if (!FormFactoryRegistered("TskPobytyRejestracji"))
        RegisterFormFactory("TskPobytyRejestracji", [] { return new TskPobytyRejestracji(); });
    if (!FormFactoryRegistered("TskPoprzednieWizytyPrzychodni"))
        RegisterFormFactory("TskPoprzednieWizytyPrzychodni", [] { return new TskPoprzednieWizytyPrzychodni(); });
    if (!FormFactoryRegistered("TskZleceniaRezerwowe"))
        RegisterFormFactory("TskZleceniaRezerwowe", [] { return new TskZleceniaRezerwowe(); });
}

} // namespace qel
