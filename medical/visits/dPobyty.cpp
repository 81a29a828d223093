/*
 * Loads, lists, saves and deletes a patient's stays through two client datasets: Pobyty holds the
 * stay being edited, WykazPobytow a read list joined with patient, unit, person and firm. The
 * constructor wires providers, calculated fields and dataset events, so most rules run from events
 * and not from the public methods. A save goes from PobytyZapisz through ApplyPobyty into a
 * work_.Run call, where Post fires BeforePost to draw numbers and AfterPost to update orders.
 * Opening methods turn named conditions into SQL text plus a parameter vector whose order has to
 * match the question marks. The state kept between calls is klucz_, pobytyState_ and
 * ostatniTytulUbezp_; PobytyZapisz sets pobytyState_ before the post because AfterPost reads it.
 */
#include "dPobyty.h"
#include "QelDataSetProvider.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebirdErrors.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "QelTransactionRunner.h"
#include "RegisterSupport.h"
#include "Skierowania.h"
#include "dNumeryKsiag.h"
#include "oTestyNFZiPodpisu.h"

#include <algorithm>
#include <utility>

namespace qel {

namespace {

// Goes through the same check as an order given by the caller, so its columns have to stay in
// kOrderColumns; the check ignores case.
constexpr const char* kDefaultOrder = "P.Nazwisko, P.Imie, PB.Zgl_data";
// Both index names are kept in upper case because ApplyPobyty compares them with the upper-cased
// name of the violated constraint.
constexpr const char* kBookIndex = "POBYTY_NUMER_KSIEGI";
constexpr const char* kNfzIndex = "POBYTY_NUMER_NFZ";

// Columns a stay list may be ordered by; the order text is made of these
// alone, so it never carries anything else into the statement.
constexpr const char* kOrderColumns[] = {
    "P.NAZWISKO", "P.IMIE",       "P.PESEL",          "PB.ZGL_DATA",    "PB.ZGL_NUMER", "PB.ZGL_ROK",
    "PB.KLUCZ",   "PB.RODZAJ",    "PB.ZGL_NUMER_NFZ", "PB.ZGL_ZAKLAD",  "PB.PACJENT",   "Z.NAZWA",
    "O.NAZWISKO", "PB.ANULOWANO", "PB.ODM_DATA",      "PB.CHOROBAZAS1",
};

// Columns of the list: the stay's own without the clinical scores and the
// electronic referral's identifier, then the joined patient, unit, person
// and referring firm.
constexpr const char* kListColumns =
#include "dPobytyWykazKolumny.inc"
    ;

// Membership in a ";"-separated list of codes; an empty code is in none.
bool InList(const std::string& code, const std::string& list)
{
    // Without this test an empty code could match an empty item of the list, as in "I;;S".
    if (code.empty())
        return false;
    for (const std::string& item : SplitString(list, ";"))
        if (item == code)
            return true;
    return false;
}

// DayStart and NextDay give the two ends of a half-open day range, used as >= start and < next.
// For a value of 45000.6 they are 45000 and 45001, so every time within day 45000 matches and
// midnight of the next day does not.
Variant DayStart(TDateTime d) { return Variant::FromDateTime(DateOf(d)); }
Variant NextDay(TDateTime d) { return Variant::FromDateTime(DateOf(d) + 1); }

// Conditions are joined with AND and get no parentheses here. A condition with OR at its top level
// has to bring its own, or the AND would bind tighter and change the meaning of the whole filter.
void Add(std::string& where, const std::string& condition)
{
    if (!where.empty())
        where += " AND ";
    where += condition;
}

// These fields exist in the client dataset alone and are filled by OnCalcFields; size is the
// longest text they hold.
void AddCalc(TQelClientDataSet& ds, const char* name, int size)
{
    ds.AddField(name, TFieldType::ftString, size, TFieldKind::fkCalculated);
}

} // namespace

// The order is pasted into the statement as text, since a column name cannot be a parameter, so it
// is accepted only when every item is a listed column with an optional direction. One unknown item
// refuses the whole order.
bool DozwolonaKolejnoscPobytow(const std::string& order)
{
    const std::vector<std::string> items = SplitString(order, ",");
    if (items.empty())
        return false;
    for (const std::string& raw : items) {
        // Compared in upper case and trimmed: " pb.zgl_data desc" becomes "PB.ZGL_DATA DESC", 16
        // characters, and without the 5 of " DESC" leaves the 11 of "PB.ZGL_DATA", which is
        // listed.
        std::string item = UpperCase(Trim(raw));
        for (const char* suffix : {" DESC", " ASC"})
            if (item.size() > std::string(suffix).size() && item.ends_with(suffix))
                item = Trim(item.substr(0, item.size() - std::string(suffix).size()));
        // The whole item has to equal a listed name, not merely contain or begin with one, so an
        // expression around a column is refused.
        if (std::none_of(std::begin(kOrderColumns), std::end(kOrderColumns),
                         [&](const char* c) { return item == c; }))
            return false;
    }
    return true;
}

TdmPobyty::TdmPobyty(TdmSystem& system, PobytyProgramContext context) : system_(system), context_(std::move(context))
{
    RegisterRowChangedWords("POBYTY", "Dane pobytu zostały zmienione lub usunięte");
    NewProviderPair(system_, pobytyProvider_, queryProvider_);
    // The destructor does not run when a constructor throws, so the providers already taken are
    // given back by hand. calcProvider_ is missing from the list because it is created last: if
    // its creation fails, there is nothing of it to free.
    try {
        wykazProvider_ = system_.NewProvider();
        calcProvider_ = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider** p : {&pobytyProvider_, &queryProvider_, &wykazProvider_})
            system_.FreeProvider(*p);
        throw;
    }
    query_.Name = "PobytyZapytanie";
    query_.SetProvider(queryProvider_);
    // Descriptions for calculated fields are read on a dataset of their own, so a recalculation
    // cannot replace a result that query_ is holding in the middle of a save.
    calcQuery_.Name = "PobytyOpisy";
    calcQuery_.SetProvider(calcProvider_);

    Pobyty.Name = "Pobyty";
    Pobyty.TableName = "Pobyty";
    Pobyty.SetProvider(pobytyProvider_);
    Pobyty.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    Pobyty.SaveUserDataOnChanges = true;
    Pobyty.SavePostDataToLog = true;
    Pobyty.PostDataLogKey = "Klucz";
    // Each name here has to match, in its dataset, the one the calculating routine fills in. The
    // integer and date fields follow separately because AddCalc makes text fields.
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"NazwImie", 50},          {"NAZWISKO", 50},         {"IMIE", 20},
             {"PESEL", 11},             {"ADRKODPOCZTOWY", 6},    {"ADRMIEJSCOWOSC", 40},
             {"ADRULICA", 50},          {"ADRDOM", 10},           {"ADRLOKAL", 5},
             {"Adres", 100},            {"NazwImieAdres", 150},   {"NAZWAZAKLADU", 100},
             {"OSOBYNAZWISKO", 50},     {"OSOBYIMIE", 20},        {"OSOBYPESEL", 11},
             {"OSOBYSYMBOL", 15},       {"OsobyNazwImie", 50},    {"OsobyTypPersonelu", 3},
             {"OsobySpecjalnosc", 100}, {"Skr_firma_opis", 150},  {"Skr_firma_regon", 15},
             {"Skr_osoba_opis", 60},    {"Skr_osoba_pesel", 11},  {"Skr_osoba_prawo", 15},
             {"skr_osoba_typ_personelu", 3}, {"Skr_zaklad_opis", 80}, {"OpisChZas1", 200},
             {"OpisChZas2", 200},       {"OpisChZas3", 200},      {"OpisChWsp1", 200},
             {"OpisChWsp2", 200},       {"OpisChWsp3", 200},      {"OpisChSkr", 200},
             {"OPIS_DOK_UBEZP_GMINA", 80}, {"OpisRodzaju", 35},   {"OpisPobytu", 100},
             {"Ksiega", 16},            {"OpisPoprzPobytu", 100}, {"PoprzKsiega", 16},
             {"PoprzChZas", 8},         {"OpisAnulowania", 10},   {"kwalif_NazwaProcedury", 250},
             {"kwalif_opisPrzyczyny", 200}, {"OpisZakazenia", 80}, {"OpisPrzypadku", 10},
             {"OpisProcedury", 250},    {"KodBadaniaNFZ", 15}})
        AddCalc(Pobyty, name, size);
    for (const char* name : {"UmowaZFirmaKlucz", "UmowaZFirmaWersja", "PoprzPobyt", "DniDoPoprz"})
        Pobyty.AddField(name, TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    Pobyty.AddField("PoprzWyp_data", TFieldType::ftDateTime, 0, TFieldKind::fkCalculated);
    // Each entry pairs a calculated result with the stored columns it depends on, several of them
    // parted by ";". A name on the left may stand for a group and not a single field:
    // OpisPacjenta, for one, is not among the fields added above. A calculation that starts to
    // read another column needs its entry extended.
    Pobyty.SetQelCalcDependency({"OpisPacjenta=PACJENT", "OpisOsoby=ZGL_OSOBA", "OpisZakladu=ZGL_ZAKLAD",
                                 "OpisSkrOsoba=SKR_OSOBA", "OpisSkrZaklad=SKR_ZAKLAD", "OpisSkrFirma=SKR_FIRMA",
                                 "OpisChZas1=CHOROBAZAS1", "OpisChZas2=CHOROBAZAS2", "OpisChZas3=CHOROBAZAS3",
                                 "OpisChWsp1=CHOROBAWSP1", "OpisChWsp2=CHOROBAWSP2", "OpisChWsp3=CHOROBAWSP3",
                                 "OpisChSkr=CHOROBASKR", "UmowaZFirmaKlucz=SKR_FIRMA", "PoprzPobyt=PACJENT;KLUCZ",
                                 "OpisPobytu=KLUCZ;RODZAJ;ZGL_DATA"});
    Pobyty.OnCalcFields = [this](TQelFields& f) {
        WyliczPolaPobytu(f, {&calcQuery_, context_.Params, context_.Formats, context_.Variables});
    };
    // A new stay has no earlier insurance title. Emptying the remembered one makes AfterPost
    // report a change as soon as the new stay is saved with a title.
    Pobyty.AfterInsert = [this](TQelClientDataSet&) { ostatniTytulUbezp_.clear(); };
    Pobyty.BeforeEdit = [this](TQelClientDataSet&) { BeforeEdit(); };
    Pobyty.BeforePost = [this](TQelClientDataSet&) { BeforePost(); };
    Pobyty.AfterPost = [this](TQelClientDataSet&) { AfterPost(); };
    Pobyty.BeforeDelete = [this](TQelClientDataSet&) { BeforeDelete(); };
    Pobyty.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& fields, TQelDataTestMode mode,
                                         std::string& message) { return TestDanychPobytu(fields, mode, message); };
    // The change handler is attached after each opening, when the fields of the result exist. It
    // captures the dataset by reference, which holds because the dataset is a member of this
    // module and owns the field.
    Pobyty.AfterOpen = [this](TQelClientDataSet& ds) {
        ApplyFormats(ds);
        ds.FieldByName("CHOROBASKR").SetOnChange([&ds](DataSetField& f) {
            // An admission or hospital stay without its main diagnosis takes
            // the referral's one.
            if (InList(Trim(ds.FieldByName("RODZAJ").AsString()), "I;S;O;D") && !Trim(f.AsString()).empty() &&
                ds.FieldByName("CHOROBAZAS1").IsNull())
                ds.FieldByName("CHOROBAZAS1").SetAsString(f.AsString());
        });
    };

    WykazPobytow.Name = "WykazPobytow";
    WykazPobytow.SetProvider(wykazProvider_);
    WykazPobytow.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    for (const auto& [name, size] : std::initializer_list<std::pair<const char*, int>>{
             {"OsobyNazwImie", 50}, {"NazwImie", 50},       {"Adres", 100},     {"NazwImieAdres", 150},
             {"OpisPlatnika", 50},  {"OpisSkierowania", 150}, {"OpisRodzaju", 35}, {"OpisPobytu", 80},
             {"Ksiega", 16},        {"ZakladSzpital", 100}})
        AddCalc(WykazPobytow, name, size);
    WykazPobytow.AfterOpen = [this](TQelClientDataSet& ds) {
        ApplyFormats(ds);
        // Set after ApplyFormats so that this fixed format is the one that stays, whatever date
        // format the program's settings gave.
        ds.FieldDefByName("SKR_DATA").DisplayFormat = "yyyy-mm-dd";
    };
    WykazPobytow.OnCalcFields = [this](TQelFields& f) {
        WyliczPolaWykazuPobytow(f, {&calcQuery_, context_.Params, context_.Formats, context_.Variables});
    };

    PobytyMemo.Name = "PobytyMemo";
    // Every entry lists its parts in the same order, parted by ";". Three entries end in
    // Rozpoznanie and differ in the part before it, so the last two parts have to be read
    // together; keep that pair distinct when adding an entry.
    PobytyMemo.QelMemoStructure = {
        "Zawiadomic;U;0;Inne;Zawiadomic",
        "PowodOdmowy;U;0;Inne;PowodOdmowy",
        "PowodZgloszenia;U;0;Inne;PowodZgloszenia",
        "RozpSkierowania;U;0;Skierowanie;Rozpoznanie",
        "RozpPrzyjecia;U;0;Rozpoznanie;Rozpoznanie",
        "Rozpoznanie;U;0;Inne;Rozpoznanie",
        "BadanieLekarskie;U;0;Inne;BadanieLekarskie",
        "WynikiBadan;U;0;Inne;WynikiBadan",
        "Leczenie;U;0;Inne;Leczenie",
        "Zalecenia;U;0;Inne;Zalecenia",
        "Skierowania;U;0;Inne;Skierowania",
        "Zakwaterowanie;U;0;Chemioterapia;Zakwaterowanie",
    };
    PobytyMemo.QelCreateRecordFields();
    // The memo fields live inside the stay's DANE column and follow the current row of Pobyty, so
    // they are saved together with the stay and have no table of their own.
    PobytyMemo.SetDataSource(&Pobyty);
    PobytyMemo.SetDataField("DANE");
}

TdmPobyty::~TdmPobyty()
{
    // The memo is detached first because it points at Pobyty, which the next call releases
    // together with the other datasets and the providers.
    PobytyMemo.SetDataSource(nullptr);
    ReleaseModule(system_, {&Pobyty, &WykazPobytow, &query_, &calcQuery_},
                  {&pobytyProvider_, &wykazProvider_, &queryProvider_, &calcProvider_});
}

// --- helpers ----------------------------------------------------------------

std::string TdmPobyty::UnitGroup() const
{
    // Without a visit object the group is empty, which differs from "R"; callers therefore test
    // objDaneWizyty as well before they act on a group other than "R".
    return objDaneWizyty ? Trim(objDaneWizyty->GrupaZakladow) : std::string();
}

// The registration time as the program's formats give it, the other dates
// in the program's date format.
void TdmPobyty::ApplyFormats(TQelClientDataSet& ds)
{
    // The settings may be absent. The registration time then falls back to the same patterns that
    // serve as defaults for a missing entry, while the general date format is passed on empty.
    const TQelParamList* formats = context_.Formats;
    TQelFieldDef& zgl = ds.FieldDefByName("ZGL_DATA");
    zgl.EditMask = formats ? formats->ReadAsString("Edit", "CzasRejestracji", "9999-99-99 99:99") : "9999-99-99 99:99";
    zgl.DisplayFormat =
        formats ? formats->ReadAsString("Display", "CzasRejestracji", "yyyy-mm-dd HH:nn") : "yyyy-mm-dd HH:nn";
    UstawFormatDaty(ds, formats ? formats->ReadAsString("Display", "DateFormat") : std::string());
}

// --- opening ----------------------------------------------------------------

void TdmPobyty::SetKluczPobytu(std::int64_t klucz)
{
    // A key of zero or less asks for a new stay. The key is then drawn from the database
    // beforehand, so that the record has its final key from the moment it is appended.
    const bool nowy = klucz <= 0;
    if (nowy) {
        klucz = work_.Value("SELECT KLUCZ FROM DAJ_POBYT", {}).AsInteger();
        if (klucz <= 0)
            throw Error("Nie można nadać klucza nowemu pobytowi");
    }
    klucz_ = klucz;
    // For a new stay the drawn key normally matches no row, so this opening brings the column
    // structure and an empty set, to which the record is appended.
    Pobyty.Close();
    Pobyty.CommandText = "SELECT * FROM Pobyty WHERE klucz = :klucz";
    Pobyty.Params = {Variant(klucz)};
    Pobyty.Open();
    if (nowy) {
        Pobyty.Append();
        Pobyty.FieldByName("KLUCZ").SetAsInteger(klucz);
    }
}

// Opens the stays that meet the given conditions for editing. A missing field, a zero or a blank
// text adds no condition, and each condition added pushes its parameter at once, which keeps the
// question marks and the values in step.
void TdmPobyty::PobytyOtworz(const TQelOpenDataObject& warunki)
{
    auto field = [&](const char* name) { return warunki.FindField(name); };
    std::string where;
    std::vector<Variant> params;
    if (const TQelOpenDataField* f = field("PobytyZglData"); f && f->AsDateTime() > 0) {
        Add(where, "Zgl_data = ?");
        params.push_back(DayStart(f->AsDateTime()));
    }
    if (const TQelOpenDataField* f = field("PobytyPacjent"); f && f->AsInteger() > 0) {
        Add(where, "Pacjent = ?");
        params.emplace_back(f->AsInteger());
    }
    if (const TQelOpenDataField* f = field("PobytyZaklad"); f && f->AsInteger() > 0) {
        Add(where, "Zgl_zaklad = ?");
        params.emplace_back(f->AsInteger());
    }
    if (const TQelOpenDataField* f = field("PobytyRodzaj"); f && !Trim(f->AsString()).empty()) {
        Add(where, "Rodzaj = ?");
        params.emplace_back(Trim(f->AsString()));
    }
    Pobyty.Close();
    // With no condition at all the dataset stays closed; otherwise the statement would read every
    // stay in the table.
    if (where.empty())
        return;
    Pobyty.CommandText = "SELECT * FROM Pobyty WHERE " + where + " ORDER BY Zgl_data";
    Pobyty.Params = params;
    Pobyty.Open();
    // The rows come ordered by registration date, so the key remembered is that of the earliest
    // stay found, or 0 when there is none.
    klucz_ = Pobyty.IsEmpty() ? 0 : Pobyty.FieldByName("KLUCZ").AsInteger();
}

void TdmPobyty::WykazPobytowOtworz(const TQelOpenDataObject& warunki, bool AWszystkieTypyPobytow)
{
    // The four readers turn a missing field into a neutral value: empty text, 0, date 0 or false.
    // The branches below can then test for "> 0" or for empty and need not ask whether the caller
    // supplied the field.
    auto text = [&](const char* name) {
        const TQelOpenDataField* f = warunki.FindField(name);
        return f ? Trim(f->AsString()) : std::string();
    };
    auto integer = [&](const char* name) -> std::int64_t {
        const TQelOpenDataField* f = warunki.FindField(name);
        return f ? f->AsInteger() : 0;
    };
    auto date = [&](const char* name) -> TDateTime {
        const TQelOpenDataField* f = warunki.FindField(name);
        return f && !f->Value().IsNull() ? f->AsDateTime() : 0;
    };
    auto flag = [&](const char* name) {
        const TQelOpenDataField* f = warunki.FindField(name);
        return f && !f->Value().IsNull() && f->AsBoolean();
    };

    std::string order = text("Order");
    if (order.empty())
        order = kDefaultOrder;
    // Checked before any branch runs, so a refused order raises an error even in the state that
    // later replaces the order with its own.
    if (!DozwolonaKolejnoscPobytow(order))
        throw Error("Niedozwolona kolejność sortowania: " + order);

    // The state chooses which conditions are built. A state that matches no branch adds none, and
    // then only the caller's own Sql condition can open the list.
    const std::string state = UpperCase(warunki.State());
    std::string where;
    std::vector<Variant> params;
    auto unit = [&] {
        if (const std::int64_t zaklad = integer("zaklad"); zaklad > 0) {
            Add(where, "PB.ZGL_ZAKLAD = ?");
            params.emplace_back(zaklad);
        }
    };
    auto day = [&](TDateTime d) {
        Add(where, "PB.ZGL_DATA >= ? AND PB.ZGL_DATA < ?");
        params.push_back(DayStart(d));
        params.push_back(NextDay(d));
    };
    // The last day counts in full: a period from 45000 to 45030 becomes >= 45000 and < 45031.
    auto period = [&] {
        Add(where, "PB.ZGL_DATA >= ? AND PB.ZGL_DATA < ?");
        params.push_back(DayStart(date("data_pocz")));
        params.push_back(NextDay(date("data_kon")));
    };
    const char* anyAdmission = "PB.RODZAJ IN ('I', 'S', 'O', 'D')";

    if (state == "POBYTYREJESTRACJI") {
        Add(where, "PB.RODZAJ = 'A'");
        unit();
        if (const TDateTime d = date("DataRejestracji"); d > 0)
            day(d);
    } else if (state == "PACJENCIIZBYPRZYJEC") {
        // This list has a fixed order, by time of registration and then by name, whatever the
        // caller asked for.
        order = "PB.ZGL_DATA, P.NAZWISKO, P.IMIE";
        // 0 stands for the four admission and hospital kinds together and 1 to 4 for one kind
        // each. Another number adds no condition on the kind, leaving unit and period to narrow
        // the list.
        switch (integer("ZakresPobytowIzby")) {
        case 0: Add(where, anyAdmission); break;
        case 1: Add(where, "PB.RODZAJ = 'I'"); break;
        case 2: Add(where, "PB.RODZAJ = 'S'"); break;
        case 3: Add(where, "PB.RODZAJ = 'D'"); break;
        case 4: Add(where, "PB.RODZAJ = 'O'"); break;
        default: break;
        }
        unit();
        period();
    } else if (state == "POBYTYIZBYPRZYJEC") {
        // Modes 0 and 3 take all four kinds, mode 1 takes 'I', and every other value falls to 'O'.
        // The date is then used differently in each mode, and mode 3 ignores it in favour of one
        // patient.
        const std::int64_t tryb = integer("TrybWyboruPobytuWIzbie");
        if (tryb == 0 || tryb == 3)
            Add(where, anyAdmission);
        else if (tryb == 1)
            Add(where, "PB.RODZAJ = 'I'");
        else
            Add(where, "PB.RODZAJ = 'O'");
        unit();
        const TDateTime d = date("DataRejestracji");
        const bool wszyscy = flag("WszyscyOczekujacy");
        if (tryb == 0) {
            if (d > 0)
                day(d);
        } else if (tryb == 1) {
            // Someone still waiting may have been registered on an earlier day, so the flag for
            // all who wait switches the day filter off.
            if (d > 0 && !wszyscy)
                day(d);
        } else if (tryb == 2) {
            // Counts the stay's orders of type 'C' in state 'D' that are to be done in the stay's
            // own unit. The day, when it applies, limits the date of the order and not that of the
            // stay. The count has to be exactly 1, so a stay with none or with two is left out.
            std::string zl = "(SELECT COUNT(*) FROM ZLECENIA ZL WHERE ZL.POBYT = PB.KLUCZ AND ZL.TYP = 'C' AND "
                             "COALESCE(ZL.PODTYP, 0) <> 1 AND ZL.STAN = 'D' AND ZL.WYK_ZAKLAD = PB.ZGL_ZAKLAD";
            if (d > 0 && !wszyscy) {
                zl += " AND ZL.NA_KIEDY >= ? AND ZL.NA_KIEDY < ?";
                // Pushed after the unit's parameter, as this subquery also stands after the unit
                // condition in the text. Moving one without the other would bind the day to the
                // unit column.
                params.push_back(DayStart(d));
                params.push_back(NextDay(d));
            }
            Add(where, zl + ") = 1");
        } else if (tryb == 3) {
            Add(where, "PB.PACJENT = ?");
            params.emplace_back(integer("PacjentArchiwalnyIzby"));
        }
    } else if (state == "REJESTRACJAPRZYCHODNI") {
        const std::int64_t pacjent = integer("pacjent");
        // All kinds are shown only when the caller asks for them and names a patient; without a
        // patient the list keeps to kind 'A', so this branch always sets at least one condition.
        if (!(AWszystkieTypyPobytow && pacjent > 0))
            Add(where, "PB.RODZAJ = 'A'");
        if (pacjent > 0) {
            Add(where, "PB.PACJENT = ?");
            params.emplace_back(pacjent);
        }
    } else if (state == "HISTORIAPACJENTA") {
        // Without a patient nothing is added, and unless the caller gives an Sql condition the
        // list stays closed and does not show everyone's history.
        if (const std::int64_t pacjent = integer("pacjent"); pacjent > 0) {
            Add(where, "PB.PACJENT = ?");
            params.emplace_back(pacjent);
        }
    } else if (state == "EKSPORTNFZ") {
        Add(where, "PB.RODZAJ = 'D'");
        period();
        // The installation arrives as text; a blank or non-numeric one becomes 0 and sets no
        // limit. With a number given, units that have no installation assigned are taken as well
        // as those that have this one.
        if (const std::int64_t instalacja = StrToIntDef(text("InstalacjaNFZ"), 0); instalacja > 0) {
            Add(where, "(Z.INSTALACJA_NFZ = ? OR Z.INSTALACJA_NFZ = 0 OR Z.INSTALACJA_NFZ IS NULL)");
            params.emplace_back(instalacja);
        }
        // A stay qualifies when its payer type is something other than blank or 'P', or when one
        // of its entitlement records has such a type. A stay with 'P' and an entitlement with 'N'
        // is therefore included.
        Add(where, "(COALESCE(TRIM(PB.DOK_UBEZP_TYP_INSTYTUCJI), '') NOT IN ('', 'P') OR EXISTS (SELECT 1 FROM "
                   "UPRAWNIENIA U WHERE U.POBYT = PB.KLUCZ AND COALESCE(TRIM(U.DOK_UBEZP_TYP_INSTYTUCJI), '') "
                   "NOT IN ('', 'P')))");
        // This text is left open after WHERE so that each status can add its own test; whoever
        // uses it has to close the parenthesis. Status 2 closes two, the second one ending its own
        // OR group.
        const std::string w = "EXISTS (SELECT 1 FROM WYSYLKI_XML(PB.PACJENT, PB.KLUCZ, 0, 'I') W WHERE ";
        const std::string bledy = "EXISTS (SELECT 1 FROM BLEDY_PORTALU BP WHERE BP.POBYT = PB.KLUCZ)";
        const std::int64_t status = integer("NumerStatusuWizyty");
        const std::int64_t zestaw = integer("RodzajZestawu");
        switch (status) {
        case 1:
            Add(where, w + "W.POPRAWNOSC = 'N' OR W.OSTATNIA_ZMIANA > W.OSTATNIA_WYSYLKA OR "
                           "W.OSTATNIA_ZMIANA_ROZL > W.OSTATNIA_WYSYLKA OR COALESCE(W.HISTORIAXML, 0) = 0)");
            break;
        case 2: Add(where, "(" + bledy + " OR " + w + "W.POPRAWNOSC = 'N'))"); break;
        case 3: Add(where, w + "W.STATUS_NFZ = 'WS')"); break;
        case 4: Add(where, bledy); break;
        case 5: Add(where, w + "W.POPRAWNOSC = 'N')"); break;
        default: break;
        }
        // Shared by both sets: set 1 asks for stays that have such a service, set 2 for stays that
        // have none. A change to the text moves both.
        const std::string uslugi = "SELECT 1 FROM SWIADCZENIA_PACJENTA SP WHERE SP.POBYT = PB.KLUCZ AND "
                                   "SP.ZAKLAD = PB.ZGL_ZAKLAD AND SP.PACJENT = PB.PACJENT AND SP.DOKASY = 'T' AND "
                                   "COALESCE(SP.BLOKADANFZ, '') <> 'T'";
        if (zestaw == 1) {
            std::string c = uslugi;
            // The contract comes as a ";"-separated text whose first item is the number: "123;A"
            // gives 123. An empty or non-numeric first item gives 0 and the contract is not
            // tested.
            const std::vector<std::string> umowa = SplitString(text("UmowaNFZ"), ";");
            if (const std::int64_t u = umowa.empty() ? 0 : StrToIntDef(Trim(umowa.front()), 0); u > 0) {
                // A service belongs to the contract when it names it, or when it names none and
                // its product with the same distinguishing mark is listed in that contract. The
                // number stands twice in the text, hence the two equal parameters.
                c += " AND (SP.UMOWA_NFZ = ? OR (COALESCE(SP.UMOWA_NFZ, 0) = 0 AND EXISTS (SELECT 1 FROM "
                     "PRODUKTY_UMOWY PU JOIN PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = PU.PRODUKT AND PK.WYROZNIK = "
                     "PU.WYROZNIK WHERE PU.UMOWA = ? AND PU.PRODUKT = SP.PRODUKT AND PU.WYROZNIK = SP.WYROZNIK)))";
                params.emplace_back(u);
                params.emplace_back(u);
            }
            // For status 3 a service already settled with an invoice template no longer counts, so
            // a stay whose services are all settled that way drops out of set 1.
            if (status == 3)
                c += " AND NOT EXISTS (SELECT 1 FROM ROZLICZENIA_SWIADCZEN R WHERE R.SWIADCZENIE = SP.KLUCZ AND "
                     "R.SZABLON_RACHUNKU IS NOT NULL)";
            Add(where, "EXISTS (" + c + ")");
        } else if (zestaw == 2) {
            Add(where, "NOT EXISTS (" + uslugi + ")");
        }
    }

    const std::string condition = text("Sql");
    WykazPobytow.Close();
    // Written at every opening, also as false, and before the rows are read, so the mark left by
    // an earlier patient history does not stay on another list.
    WykazPobytow.GetQelDataSetCustomState().WriteAsBoolean("STATE", "HISTORIAPACJENTA", state == "HISTORIAPACJENTA");
    // The old list is already closed at this point, so a call without conditions leaves an empty,
    // closed list and not the previous rows.
    if (where.empty() && condition.empty())
        return;
    // Patient and unit are inner joins, so a stay lacking either is not listed. The admitting
    // person and the referring firm are optional and come through left joins, which keep the stay
    // and leave their columns null.
    const std::string from = " FROM POBYTY PB JOIN PACJENCI P ON P.KLUCZ = PB.PACJENT JOIN ZAKLADY Z ON Z.KLUCZ = "
                             "PB.ZGL_ZAKLAD";
    const std::string people = " LEFT JOIN OSOBY O ON O.KLUCZ = PB.ZGL_OSOBA";
    const std::string firms = " LEFT JOIN FIRMY F ON F.KLUCZ = PB.SKR_FIRMA";
    const std::string filter = where.empty() ? std::string() : " WHERE " + where;
    const std::string rows = std::string("SELECT ") + kListColumns + from + people + firms + filter;
    // The caller's own condition and its parameters are handed over separately from the statement,
    // because merging them in is the task of the function given in the context. The list cannot be
    // opened this way without that function.
    if (!condition.empty()) {
        if (!context_.OpenWithCondition)
            FunkcjaNiedostepna("wykaz pobytów z warunkiem");
        context_.OpenWithCondition(WykazPobytow, rows + " ORDER BY " + order, params, condition, text("SqlParams"));
        return;
    }
    // The key last orders equal rows the same way every time. (Reading the
    // rows unsorted and putting them in the order of keys sorted apart was
    // measured slower over a full register: the engine's sort of the wide
    // rows costs less than the second statement.)
    WykazPobytow.CommandText = rows + " ORDER BY " + order + ", PB.KLUCZ";
    WykazPobytow.Params = params;
    WykazPobytow.Open();
}

// --- saving -----------------------------------------------------------------

void TdmPobyty::ApplyPobyty(bool post)
{
    try {
        // Refused or rolled back, the stay is back in edit or insert as it
        // was typed and every unsaved change is pending again; numbers
        // drawn by this save are drawn afresh by the next one.
        Pobyty.SaveOrKeepEditing([this, post] {
            work_.Run([this, post] {
                if (post)
                    Pobyty.Post();
                // A post that changed nothing leaves no pending change, and then nothing is sent.
                if (Pobyty.ChangeCount() > 0)
                    Pobyty.ApplyUpdates(0);
            });
        });
    } catch (const std::exception& e) {
        // Numbers are drawn as the highest in use plus one, so two workstations can draw the same
        // one at the same time. The unique indexes then refuse the later save, and the user is
        // told which number collided; saving again draws a new one. Other errors go on unchanged.
        const std::string index = UpperCase(ViolatedConstraint(e));
        if (index == kNfzIndex)
            throw Error("Istnieje już podany numer pobytu NFZ");
        if (index == kBookIndex)
            throw Error("Istnieje już podany numer pobytu w księdze");
        throw;
    }
    // Reached only after the work succeeded. Until then the change log has to stay, as it holds
    // what a repeated save must send.
    Pobyty.MergeChangeLog();
}

void TdmPobyty::PobytyZapisz()
{
    // Remembered before the post, since by the time AfterPost runs the dataset has left insert
    // mode and can no longer tell a new stay from an edited one.
    pobytyState_ = Pobyty.State();
    if (Editing(Pobyty))
        ApplyPobyty(true);
    else if (Pobyty.Active() && Pobyty.ChangeCount() > 0)
        ApplyPobyty(false);
}

void TdmPobyty::PobytyAnuluj()
{
    // Read before Cancel, which ends the insert mode tested below.
    pobytyState_ = Pobyty.State();
    if (!Editing(Pobyty))
        return;
    Pobyty.Cancel();
    // A cancelled new stay has no row in the table behind it, so the dataset is closed; a
    // cancelled edit keeps showing the stored stay.
    if (pobytyState_ == TDataSetState::dsInsert)
        Pobyty.Close();
    if (objDaneWizyty)
        objDaneWizyty->TestyWToku = false;
}

// Delete fires the data test and BeforeDelete inside the same unit of work as the sending of the
// change. The key is forgotten once everything has succeeded.
void TdmPobyty::PobytyUsun()
{
    try {
        work_.Run([this] {
            Pobyty.Delete();
            Pobyty.ApplyUpdates(0);
        });
    } catch (...) {
        // When the deletion was refused by the database, the row is already gone from the client
        // dataset; cancelling the pending change brings it back to view. If the data test stopped
        // it, there may be nothing pending.
        if (Pobyty.ChangeCount() > 0)
            Pobyty.CancelUpdates();
        throw;
    }
    Pobyty.MergeChangeLog();
    Pobyty.Close();
    klucz_ = 0;
}

void TdmPobyty::PobytyWyczysc()
{
    Pobyty.Close();
    klucz_ = 0;
}

void TdmPobyty::WykazPobytowWyczysc()
{
    WykazPobytow.Close();
}

// Copies the answer on the patient's insurance into the stay's document fields and leaves the
// record in edit mode; saving is up to the caller.
void TdmPobyty::DaneZEwusDoPobytu()
{
    auto* dane = dynamic_cast<DaneWizytyPobytu*>(objDaneWizyty);
    // The code below uses dane without another test, so it relies on this call not returning.
    if (!dane)
        FunkcjaNiedostepna("odpowiedź eWUŚ obiektu wizyty");
    const OdpowiedzEWUS o = dane->OdpowiedzUbezpieczenia();
    // Answers of any other kind leave the stay untouched and do not even put it into edit mode,
    // which would run the checks and locks of BeforeEdit.
    if (o.Rodzaj != "11" && o.Rodzaj != "OSW" && o.Rodzaj != "OSO")
        return;
    if (!Editing(Pobyty))
        Pobyty.Edit();
    auto set = [&](const char* name, const std::string& value) { Pobyty.FieldByName(name).SetAsString(value); };
    Pobyty.FieldByName("DOK_UBEZP_NUMER").SetAsString(o.Numer);
    Pobyty.FieldByName("DOK_UBEZP_DATA_WYST").SetAsDateTime(o.Data);
    // "11" is recorded as a document of type "W" with the title "EL". The two declarations become
    // type "O" with the title and basis from the answer, "OSW" marked "P" and "OSO" marked "O".
    if (o.Rodzaj == "11") {
        set("DOK_UBEZP_TYP_DOKUM", "W");
        set("DOK_UBEZP_TYTUL_UBEZP", "EL");
    } else {
        set("DOK_UBEZP_TYP_DOKUM", "O");
        set("DOK_UBEZP_TYTUL_UBEZP", o.TytulUbezpieczenia);
        set("DOK_UBEZP_OSW_TYP", o.Rodzaj == "OSW" ? "P" : "O");
        set("DOK_UBEZP_OSW_PDST", o.PodstawaOswiadczenia);
    }
    // The confirmation is taken as valid for the day of registration alone, so both ends of the
    // period get the same date without the time.
    const TDateTime dzien = DateOf(Pobyty.FieldByName("ZGL_DATA").AsDateTime());
    Pobyty.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(dzien);
    Pobyty.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(dzien);
}

// --- dataset events ---------------------------------------------------------

void TdmPobyty::BeforeEdit()
{
    // In this mode the visit object's action and the lock test are skipped, as are the preparation
    // in BeforePost and the data tests before edit and post.
    if (ObslugaBledowDlaNFZ)
        return;
    if (objDaneWizyty && UnitGroup() != "R")
        objDaneWizyty->AkcjaBeforeEdit(Pobyty.FieldByName("PACJENT").AsInteger(),
                                       Pobyty.FieldByName("KLUCZ").AsInteger(), Wizyta, true, true, 0, false, false,
                                       false, "", false);
    // Asked through a cast because only a visit object of the stay kind knows about stay locks;
    // with another kind, or with none, editing goes on without this test.
    if (auto* dane = dynamic_cast<DaneWizytyPobytu*>(objDaneWizyty); dane && !dane->PobytDostepny())
        throw Error("Dane zablokowane przez : " + dane->BlokujacyPobyt());
    // The data test of edit mode follows (the dataset runs it).
    ostatniTytulUbezp_ = Trim(Pobyty.FieldByName("DOK_UBEZP_TYTUL_UBEZP").AsString());
}

void TdmPobyty::BeforePost()
{
    if (ObslugaBledowDlaNFZ)
        return;
    // The lines below set several fields that calculated ones depend on. Calculation is held back
    // meanwhile, and each way out, the exception included, has to switch it on again.
    Pobyty.QelCalculateDisable();
    try {
        // A reference that is not given is stored as null and not as key 0, which would point at a
        // record that is not there.
        for (const char* name : {"SKR_FIRMA", "SKR_OSOBA", "SKR_ZAKLAD"})
            if (DataSetField& f = Pobyty.FieldByName(name); !f.IsNull() && f.AsInteger() == 0)
                f.Clear();
        // The year comes before the numbers because both are counted within it. A year already
        // entered is kept, even if it differs from that of the registration date.
        DataSetField& rokField = Pobyty.FieldByName("ZGL_ROK");
        if (rokField.AsInteger() == 0) {
            int y = 0, m = 0, d = 0;
            DecodeDate(Pobyty.FieldByName("ZGL_DATA").AsDateTime(), y, m, d);
            rokField.SetAsInteger(y);
        }
        const int rok = static_cast<int>(rokField.AsInteger());
        const std::string rodzaj = Trim(Pobyty.FieldByName("RODZAJ").AsString());
        const Variant zaklad = Pobyty.FieldByName("ZGL_ZAKLAD").Value();
        const Variant klucz(Pobyty.FieldByName("KLUCZ").AsInteger());

        // Register-book number.
        DataSetField& numer = Pobyty.FieldByName("ZGL_NUMER");
        // Kinds 'D', 'O' and 'A' get a book number, and only when none was entered, so a number
        // typed by hand or drawn earlier stays as it is.
        if (InList(rodzaj, "D;O;A") && numer.AsInteger() == 0) {
            TdmNumeryKsiag* ksiegi = nullptr;
            // Keeps a numbering module made just for this call alive while ksiegi points at it.
            // When the visit object supplies its own, this stays empty and nothing is freed.
            std::unique_ptr<TdmNumeryKsiag> own;
            if (auto* dane = dynamic_cast<DaneWizytyPobytu*>(objDaneWizyty))
                ksiegi = &dane->NumeryKsiag();
            else
                ksiegi = (own = std::make_unique<TdmNumeryKsiag>(system_)).get();
            std::int64_t n = ksiegi->NowyNumer(rok, zaklad.AsInteger(), rodzaj, 0, &Pobyty);
            // The book's counter may lag behind numbers already used. With 12 from the counter and
            // 15 as the highest other stay in the same kind, unit and year, the stay gets 16; with
            // 20 from the counter it gets 20.
            const std::int64_t max = work_.Value("SELECT MAX(ZGL_NUMER) FROM POBYTY WHERE RODZAJ = ? AND ZGL_ZAKLAD "
                                                "= ? AND ZGL_ROK = ? AND KLUCZ <> ?",
                                                {Variant(rodzaj), zaklad, Variant(rok), klucz})
                                         .AsInteger();
            if (max >= n)
                n = max + 1;
            numer.SetAsInteger(n);
        }

        // NFZ stay number.
        DataSetField& nfz = Pobyty.FieldByName("ZGL_NUMER_NFZ");
        const std::string platnik = Trim(Pobyty.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString());
        // A number is drawn for payer "N" when the visit type is one of the three, none is entered
        // yet, the data is not being imported and the stay is not of kind 'I'. It is the highest
        // of the year, unit and kind plus one, so the first one is 1.
        if (platnik == "N" && InList(Trim(TypWizyty), "I;S;R") && nfz.AsInteger() < 1 && !ImportZZewnatrz &&
            rodzaj != "I") {
            const std::int64_t max = work_.Value("SELECT MAX(ZGL_NUMER_NFZ) FROM POBYTY WHERE ZGL_ROK = ? AND "
                                                "ZGL_ZAKLAD = ? AND RODZAJ = ? AND KLUCZ <> ?",
                                                {Variant(rok), zaklad, Variant(rodzaj), klucz})
                                         .AsInteger();
            nfz.SetAsInteger(max + 1);
        } else if (platnik != "N" && nfz.AsInteger() > 0) {
            nfz.Clear();
        }

        // The oncology card number of an earlier stay or visit.
        if (Trim(Pobyty.FieldByName("PODSTAWA").AsString()) == "D" &&
            Trim(Pobyty.FieldByName("SKR_NUMERZGL").AsString()).empty()) {
            const Variant pacjent(Pobyty.FieldByName("PACJENT").AsInteger());
            // The newest other stay of kind 'S' with a card number is asked first, and outpatient
            // visits only when no stay has one. A number the user has typed is not replaced, as
            // this runs for an empty field alone.
            std::string karta = Trim(work_.Value("SELECT FIRST 1 SKR_NUMERZGL FROM POBYTY WHERE PACJENT = ? AND "
                                                "KLUCZ <> ? AND RODZAJ = 'S' AND COALESCE(TRIM(SKR_NUMERZGL), '') "
                                                "<> '' ORDER BY KLUCZ DESC",
                                                {pacjent, klucz})
                                         .AsString());
            if (karta.empty())
                karta = Trim(work_.Value("SELECT FIRST 1 SKR_NUMERZGL FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND POBYT "
                                        "<> ? AND PODSTAWA = 'D' AND COALESCE(TRIM(SKR_NUMERZGL), '') <> '' ORDER BY "
                                        "PRZ_DATA DESC",
                                        {pacjent, klucz})
                                 .AsString());
            if (!karta.empty())
                Pobyty.FieldByName("SKR_NUMERZGL").SetAsString(karta);
        }
    } catch (...) {
        Pobyty.QelCalculateEnable();
        throw;
    }
    Pobyty.QelCalculateEnable();
}

void TdmPobyty::AfterPost()
{
    if (ImportZZewnatrz)
        return;
    if (objDaneWizyty) {
        // For an edited stay the title is compared with the one remembered in BeforeEdit, for a
        // new stay with an empty text.
        const bool rozliczenie = Trim(Pobyty.FieldByName("DOK_UBEZP_TYTUL_UBEZP").AsString()) != ostatniTytulUbezp_;
        objDaneWizyty->AkcjaAfterPost(rozliczenie, 0, false, true, "");
    }
    // A new stay of kind 'I' marks the patient's waiting orders of type 'J' as done, provided they
    // were planned for the same unit and the same day. BeforeDelete undoes this with the same
    // conditions.
    if (pobytyState_ == TDataSetState::dsInsert && Trim(Pobyty.FieldByName("RODZAJ").AsString()) == "I") {
        const TDateTime d = Pobyty.FieldByName("ZGL_DATA").AsDateTime();
        query_.QuickExecSQL("UPDATE ZLECENIA SET STAN = 'W', WYK_DATA = ? WHERE PACJENT = ? AND TYP = 'J' AND "
                            "STAN = 'D' AND WYK_ZAKLAD = ? AND NA_KIEDY >= ? AND NA_KIEDY < ?",
                            {}, {DayStart(d), Variant(Pobyty.FieldByName("PACJENT").AsInteger()),
                                 Pobyty.FieldByName("ZGL_ZAKLAD").Value(), DayStart(d), NextDay(d)});
        query_.Close();
    }
}

void TdmPobyty::BeforeDelete()
{
    // The guard and the data test have passed (the dataset runs the test
    // first); the stay's plain examination records go with it.
    const Variant klucz(Pobyty.FieldByName("KLUCZ").AsInteger());
    // The condition is the exact opposite of the one the data test refuses on, so when this runs
    // no other kind of HISTORIA record is left for the stay. Change the two together.
    query_.QuickExecSQL("DELETE FROM HISTORIA WHERE POBYT = ? AND COALESCE(PROCEDURA, 0) = 0 AND TYP = 'B' AND "
                        "RODZAJ = 'B'",
                        {}, {klucz});
    query_.Close();
    // The orders marked as done when the stay was entered return to waiting. They are found by
    // patient, unit and day, since these statements do not tie an order to the stay's key.
    if (Trim(Pobyty.FieldByName("RODZAJ").AsString()) == "I") {
        const TDateTime d = Pobyty.FieldByName("ZGL_DATA").AsDateTime();
        query_.QuickExecSQL("UPDATE ZLECENIA SET STAN = 'D', WYK_DATA = NULL WHERE PACJENT = ? AND TYP = 'J' AND "
                            "STAN = 'W' AND WYK_ZAKLAD = ? AND NA_KIEDY >= ? AND NA_KIEDY < ?",
                            {}, {Variant(Pobyty.FieldByName("PACJENT").AsInteger()),
                                 Pobyty.FieldByName("ZGL_ZAKLAD").Value(), DayStart(d), NextDay(d)});
        query_.Close();
    }
}

// Answers the dataset's question whether the stay may be edited, posted or deleted. The first
// failed test ends it and leaves its text in message: an abort refuses, a confirmation lets the
// user decide.
TQelDataTestResult TdmPobyty::TestDanychPobytu(TQelFields& f, TQelDataTestMode mode, std::string& message)
{
    if (ImportZZewnatrz)
        return TQelDataTestResult::qeldtOK;
    const Variant klucz(f.IntOf("KLUCZ"));
    const std::string rodzaj = Trim(f.TextOf("RODZAJ"));
    auto abort = [&](const char* text) {
        message = text;
        return TQelDataTestResult::qeldtAbort;
    };
    switch (mode) {
    case TQelDataTestMode::qeltmBeforePost: {
        if (ObslugaBledowDlaNFZ)
            return TQelDataTestResult::qeldtOK;
        TQelDataTestResult result = TQelDataTestResult::qeldtOK;
        // The referring doctor is tested first, and whatever it returns other than OK, a question
        // included, ends the test with its own message.
        TestLekarzaKierujacego(f, mode, message, result);
        if (result != TQelDataTestResult::qeldtOK)
            return result;
        const TDateTime data = f.DateOf("ZGL_DATA");
        const Variant zaklad = f.FindField("ZGL_ZAKLAD") ? f.FieldByName("ZGL_ZAKLAD").Value() : Variant();
        // An outpatient stay has to be the only one of its patient in the unit on that day,
        // counting kinds 'A' and 'L'. The stay's own key is left out, or saving an existing stay
        // would collide with itself.
        if (rodzaj == "A" &&
            work_.Exists("SELECT 1 FROM POBYTY WHERE KLUCZ <> ? AND RODZAJ IN ('A', 'L') AND PACJENT = ? AND ZGL_ZAKLAD = ? "
                   "AND ZGL_DATA >= ? AND ZGL_DATA < ?",
                   {klucz, Variant(f.IntOf("PACJENT")), zaklad, DayStart(data), NextDay(data)}))
            return abort("Istnieje już pobyt w przychodni z podanego dnia");
        // Tells the user of a number in use before the write is tried; the unique index still
        // decides when two saves run at once.
        if (const std::int64_t nfz = f.IntOf("ZGL_NUMER_NFZ"); nfz >= 1 &&
            work_.Exists("SELECT 1 FROM POBYTY WHERE KLUCZ <> ? AND RODZAJ = ? AND ZGL_ZAKLAD = ? AND ZGL_ROK = ? AND "
                   "ZGL_NUMER_NFZ = ?",
                   {klucz, Variant(rodzaj), zaklad, Variant(f.IntOf("ZGL_ROK")), Variant(nfz)}))
            return abort("Istnieje już podany numer pobytu NFZ");
        // Visits entered under the stay have to fall on its day, so the date cannot move away from
        // them. The "+ 0" keeps Firebird from using an index on the date, leaving it to find the
        // rows by stay.
        if (rodzaj == "A" && work_.Exists("SELECT 1 FROM RUCHPRZYCHODNI WHERE POBYT = ? AND (PRZ_DATA + 0 < ? OR PRZ_DATA + 0 >= ?)",
                                    {klucz, DayStart(data), NextDay(data)}))
            return abort("Zmiana daty nie jest możliwa, są wizyty w dozodorach z inną datą");
        return TQelDataTestResult::qeldtOK;
    }
    case TQelDataTestMode::qeltmBeforeEdit:
        if (ObslugaBledowDlaNFZ)
            return TQelDataTestResult::qeldtOK;
        // A financial settlement only asks for confirmation before an edit, while the same finding
        // refuses a deletion below.
        if (work_.Exists("SELECT 1 FROM SKL_WYK_PROD_MED WHERE POBYT = ?", {klucz})) {
            message = "Pacjent został rozliczony finansowo";
            return TQelDataTestResult::qeldtConfirm;
        }
        return TQelDataTestResult::qeldtOK;
    case TQelDataTestMode::qeltmBeforeDelete:
        // The visit object's locks come first: signed, settled or sent data.
        if (objDaneWizyty && UnitGroup() != "R")
            objDaneWizyty->AkcjaBeforeDelete(f.IntOf("PACJENT"), klucz.AsInteger(), Wizyta, true, false, 0, false, "");
        // The source key is text there (documents have keys of their own).
        if (work_.Exists("SELECT 1 FROM ZDARZENIA_MEDYCZNE WHERE ORYG_TYP = 'IZP' AND ORYG_KLUCZ = ?",
                         {Variant(std::to_string(klucz.AsInteger()))}))
            return abort("Informacja o pobycie została wysłana do ewidencji zdarzeń medycznych");
        if (work_.Exists("SELECT 1 FROM ZLECENIA WHERE POBYT = ?", {klucz}))
            return abort("Występują zlecenia pobytu");
        // Missing values are read as 0 or as empty text, so a record with a null type counts as a
        // procedure and blocks the deletion. Only records without a procedure and with both codes
        // 'B' let it pass, and those are removed in BeforeDelete.
        if (work_.Exists("SELECT 1 FROM HISTORIA WHERE POBYT = ? AND (COALESCE(PROCEDURA, 0) <> 0 OR "
                   "COALESCE(TYP, '') <> 'B' OR COALESCE(RODZAJ, '') <> 'B')",
                   {klucz}))
            return abort("Występują procedury pobytu");
        if (work_.Exists("SELECT 1 FROM SKL_WYK_PROD_MED WHERE POBYT = ?", {klucz}))
            return abort("Pacjent został rozliczony finansowo");
        return TQelDataTestResult::qeldtOK;
    }
    return TQelDataTestResult::qeldtOK;
}

} // namespace qel
