/*
 * Keeps the working-time data sets of the module and the rules that join them: schedules, their
 * weeks, the duty definitions of a week, and the assignment of schedules to a person's employment.
 * The constructor binds the data sets to providers and installs the handlers that check, calculate
 * and follow the cursor. Opening a level stores its parent key, which later appends use, so a
 * level is opened before rows are added to it. TDutyHours carries one duty between a DefDyzuru row
 * and the caller. Names are looked up through the shared query_, which must not be in the middle
 * of another reading at that moment.
 */
#include "dCzasPracy.h"

#include "MinutyDnia.h"
#include "PodmiotyNazwy.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFirebirdErrors.h"
#include "QelProgram.h"
#include "QelRights.h"
#include "QelText.h"
#include "dSystem.h"

#include <cmath>
#include <cstdio>

namespace qel {

namespace {

// Shown both by the check before a week is added and when the database refuses the row, so the
// user sees the same message either way.
constexpr const char* kTydzienZajety = "W grafiku występuje już wskazany typ tygodnia";
// The constraint name that GrafikTygodniowyAppend compares with the one in a database error; it
// has to match the database.
constexpr const char* kIndeksTygodni = "GRAFIK_TYGODNIOWY_TYP";

std::string GodzinaMinuta(int minuty)
{
    // Brings any number of minutes into one day, negative ones too, because % keeps the sign in
    // C++. A duty from 22:00 lasting 8 hours ends at 1320 + 480 = 1800 minutes, which is shown as
    // 06:00.
    minuty = ((minuty % kMinutesOfDay) + kMinutesOfDay) % kMinutesOfDay;
    char tekst[8];
    std::snprintf(tekst, sizeof tekst, "%02d:%02d", minuty / 60 % 24, minuty % 60);
    return tekst;
}

} // namespace

// The first line anywhere in the text whose key is the service id (the
// section headers are lines like any other here).
std::string OpisUslugi(const std::string& specjalnosci, std::int64_t usluga)
{
    // Compares the key as text after trimming, so "12 = abc" matches 12 but "012=abc" does not.
    // The part after the equals sign is returned untrimmed, and an unknown id gives an empty text.
    const std::string klucz = std::to_string(usluga);
    std::size_t poczatek = 0;
    while (poczatek <= specjalnosci.size()) {
        std::size_t koniec = specjalnosci.find('\n', poczatek);
        // The last line may lack a line break; its end is then the end of the text, and the next
        // start lies beyond the size and ends the loop.
        if (koniec == std::string::npos)
            koniec = specjalnosci.size();
        std::string linia = specjalnosci.substr(poczatek, koniec - poczatek);
        if (!linia.empty() && linia.back() == '\r')
            linia.pop_back();
        const std::size_t rowne = linia.find('=');
        if (rowne != std::string::npos && Trim(linia.substr(0, rowne)) == klucz)
            return linia.substr(rowne + 1);
        poczatek = koniec + 1;
    }
    return {};
}

// ---------------------------------------------------------------- TDutyHours

void TDutyHours::Assign(const TQelDutyHours& source)
{
    // The base part is assigned before the type is checked, so a source of another class throws
    // when that part is already done.
    TQelDutyHours::Assign(source);
    const auto* s = dynamic_cast<const TDutyHours*>(&source);
    if (!s)
        throw Error("Błąd systemu - nieprawidłowy opis dyżuru");
    zaklad = s->zaklad;
    OpisZakladu = s->OpisZakladu;
    GrupaZakladu = s->GrupaZakladu;
    ModulObslugi = s->ModulObslugi;
    Budynek = s->Budynek;
    Lokal = s->Lokal;
    Limit = s->Limit;
    Jednorazowo = s->Jednorazowo;
    Lp_start = s->Lp_start;
    Zaokraglenie = s->Zaokraglenie;
}

// The caller owns the copy. It is made through Assign, so a field added to this class is cloned
// only once Assign copies it as well.
std::unique_ptr<TQelDutyHours> TDutyHours::Clone() const
{
    auto kopia = std::make_unique<TDutyHours>();
    kopia->Assign(*this);
    return kopia;
}

// Fills the duty from the current row without moving the cursor. Some columns are optional,
// because the function also accepts data sets that lack them; the remaining ones are read with
// FieldByName and have to be there.
void TDutyHours::ToDuty(TQelClientDataSet& ds, TdmCzasPracy& dm)
{
    FnID = ds.FieldByName("KLUCZ").AsInteger();
    FnDayOfWeek = static_cast<int>(ds.FieldByName("DZIEN").AsInteger());
    FnStartMinutes = MinutyCzasu(ds.FieldByName("GODZ_OD").AsDateTime());
    FnMinutesToEnd = MinutyCzasu(ds.FieldByName("ILOSC_GODZ").AsDateTime());
    FnDutyType = TrimmedTextIfPresent(ds, "TYP_DYZURU");
    FsDescription = TrimmedTextIfPresent(ds, "OPIS");
    zaklad = ds.FieldByName("ZAKLAD").AsInteger();
    if (zaklad > 0) {
        const TdmCzasPracy::Zaklad z = dm.OpisZakladu(zaklad);
        OpisZakladu = z.Nazwa;
        GrupaZakladu = z.Grupa;
        ModulObslugi = z.ModulObslugi;
    } else {
        // The object may have held another duty before, so the texts of the old unit are cleared.
        OpisZakladu.clear();
        GrupaZakladu.clear();
        ModulObslugi.clear();
    }
    Budynek = TrimmedTextIfPresent(ds, "BUDYNEK");
    Lokal = TrimmedTextIfPresent(ds, "LOKAL");
    Limit = static_cast<int>(ds.FieldByName("LIMIT_W").AsInteger());
    DataSetField* f = ds.FindField("JEDNORAZOWO");
    // The defaults 1, 1 and "15" apply when the column is missing from the data set, not when its
    // value is null.
    Jednorazowo = f ? static_cast<int>(f->AsInteger()) : 1;
    f = ds.FindField("LP_START");
    Lp_start = f ? static_cast<int>(f->AsInteger()) : 1;
    f = ds.FindField("ZAOKRAGLENIEMINUT");
    Zaokraglenie = f ? Trim(f->AsString()) : "15";
    // A missing column leaves the earlier value in place, while a null one empties it.
    if ((f = ds.FindField("ZNANYLEKARZ")))
        FZnanyLekarz = f->IsNull() ? std::string() : std::to_string(f->AsInteger());
    FDoPortalu = TrimmedTextIfPresent(ds, "DOPORTALU");
    FVideo_Livi = TrimmedTextIfPresent(ds, "VIDEO_LIVI");
    // Comes after the fields are read, since the description is put together from the day, the
    // times, the place and the type.
    CreateDescription(dm.ProgramParams);
    FbEnabled = true;
}

// Writes into the current row, which must already be in edit or insert state. Neither KLUCZ nor
// GRAFIK_TYG is written: DefDyzuruAppend sets them for a new row, and an edited row keeps its own.
void TDutyHours::FromDuty(TQelClientDataSet& ds) const
{
    ds.FieldByName("DZIEN").SetAsInteger(FnDayOfWeek);
    ds.FieldByName("GODZ_OD").SetAsDateTime(CzasMinut(FnStartMinutes));
    ds.FieldByName("ILOSC_GODZ").SetAsDateTime(CzasMinut(FnMinutesToEnd));
    ds.FieldByName("TYP_DYZURU").SetAsString(FnDutyType);
    ds.FieldByName("OPIS").SetAsString(FsDescription);
    // No unit is stored as null rather than 0, and ToDuty reads it back as no unit.
    if (zaklad < 1)
        ds.FieldByName("ZAKLAD").Clear();
    else
        ds.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    ds.FieldByName("BUDYNEK").SetAsString(Budynek);
    ds.FieldByName("LOKAL").SetAsString(Lokal);
    ds.FieldByName("LIMIT_W").SetAsInteger(Limit);
    if (DataSetField* f = ds.FindField("JEDNORAZOWO"))
        f->SetAsInteger(Jednorazowo);
    if (DataSetField* f = ds.FindField("LP_START"))
        f->SetAsInteger(Lp_start);
    if (DataSetField* f = ds.FindField("ZAOKRAGLENIEMINUT"))
        f->SetAsString(Zaokraglenie);
    // Stores a blank text as null, and skips the column when the data set does not have it.
    auto tekstLubPusty = [&ds](const char* pole, const std::string& wartosc) {
        if (DataSetField* f = ds.FindField(pole)) {
            if (Trim(wartosc).empty())
                f->Clear();
            else
                f->SetAsString(wartosc);
        }
    };
    if (DataSetField* f = ds.FindField("ZNANYLEKARZ")) {
        if (Trim(FZnanyLekarz).empty())
            f->Clear();
        else
            f->SetAsInteger(std::stoll(Trim(FZnanyLekarz)));
    }
    tekstLubPusty("DOPORTALU", FDoPortalu);
    tekstLubPusty("VIDEO_LIVI", FVideo_Livi);
}

// Joins the day, place, hours and kind of duty, leaving out separators next to blank parts. A
// start of 480 and a length of 360 minutes appear as "08:00 - 14:00". The room is added only when
// both building and room number are known. It has to be called again after a field changes, as the
// text is stored.
void TDutyHours::CreateDescription(const TQelParamList& params)
{
    std::string tekst = std::string(" ") + DayName(FnDayOfWeek);
    std::string miejsce = OpisZakladu;
    if (!Trim(Budynek).empty() && !Trim(Lokal).empty())
        miejsce += " pok. " + Budynek + "/" + Lokal;
    if (!Trim(tekst).empty() && !Trim(miejsce).empty())
        tekst += ", ";
    tekst += miejsce;
    tekst += " : " + GodzinaMinuta(FnStartMinutes) + " - " + GodzinaMinuta(FnStartMinutes + FnMinutesToEnd);
    if (!Trim(FnDutyType).empty() || !Trim(FsDescription).empty()) {
        std::string rodzaj = params.ReadAsString("TypyDyzurow", FnDutyType);
        if (!Trim(rodzaj).empty() && !Trim(FsDescription).empty())
            rodzaj += ", ";
        rodzaj += FsDescription;
        if (!Trim(rodzaj).empty())
            tekst += " (" + rodzaj + ")";
    }
    FsDisplayDescription = tekst;
}

// -------------------------------------------------------------- TdmCzasPracy

TdmCzasPracy::TdmCzasPracy(TdmSystem& system) : system_(system)
{
    try {
        // The destructor does not run for an object whose constructor throws, so the providers
        // already obtained are given back here before the error goes on.
        for (TQelSqlProvider*& p : providers_)
            p = system_.NewProvider();
    } catch (...) {
        for (TQelSqlProvider*& p : providers_)
            system_.FreeProvider(p);
        throw;
    }
    // The three arrays are read by the same index, together with providers_. A data set added to
    // one of them needs its name, table and provider at the same position, and the loop bound has
    // to grow with it.
    TQelClientDataSet* sets[] = {&Grafik,       &GrafikTygodniowy,  &DefDyzuru, &OsobaGraf,
                                 &Dyzur,        &Nieobecnosci,      &WykazNieobecnosci,
                                 &Godz_pracy,   &Czas_pracy,        &RozliczenieNieobecnosci,
                                 &SrednieZasUrl, &query_};
    const char* names[] = {"Grafik",     "GrafikTygodniowy", "DefDyzuru",  "OsobaGraf",
                           "Dyzur",      "Nieobecnosci",     "WykazNieobecnosci",
                           "Godz_pracy", "Czas_pracy",       "RozliczenieNieobecnosci",
                           "SrednieZasUrl", "CzasPracyZapytanie"};
    const char* tables[] = {"GRAFIK",     "GRAFIK_TYGODNIOWY", "DEF_DYZURU", "OSOBA_GRAF", "DYZUR", "NIEOBECNOSCI", "",
                            "GODZ_PRACY", "CZAS_PRACY", "ROZLICZENIE_NIEOBECNOSCI", "SREDNIE_ZAS_URL", ""};
    for (int i = 0; i < 12; ++i) {
        sets[i]->Name = names[i];
        sets[i]->TableName = tables[i];
        sets[i]->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        sets[i]->SetProvider(providers_[i]);
        // Applies to the first eleven sets; the last one, query_, is the scratch query for
        // look-ups.
        sets[i]->SaveUserDataOnChanges = i < 11;
    }
    // Without a running program the parameters, the right to change schedules and the payroll
    // month keep their initial values.
    if (TQelProgram* program = TQelProgram::Current()) {
        ProgramParams = program->ProgramParams();
        CzytajUstawienia(program->ProgramVariables());
        PrawoZmianyGrafiku = HasUserRight(*program, "MEDYCYNA", "ZMIANYGRAFIKU", 0, false, false, "YES");
        PlaceRok = program->ProcessedYear("PLACE");
        PlaceMiesiac = program->ProcessedMonth("PLACE");
        // The year's parameter group is loaded before it is read, and 2 is the answer when the key
        // is absent. The function keeps the program pointer, so it may be called only while the
        // program exists.
        CyfryRoku = [program](int rok, const std::string& klucz) {
            program->LoadProgramGroup(IntToStr(rok));
            return program->ProgramParams().ReadAsInteger(IntToStr(rok) + ":Place.Inne", klucz, 2);
        };
    }
    DodajKolumnyRozliczenia();
    DodajKolumnySrednich();

    Grafik.BeforePost = [](TQelClientDataSet& ds) {
        if (Trim(ds.FieldByName("NAZWA").AsString()).empty())
            throw Error("Brak nazwy");
    };
    GrafikTygodniowy.AddField("OpisTygodnia", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    // The names come from the map that GrafikTygodniowyOtworz fills. A week type not in the map is
    // shown blank.
    GrafikTygodniowy.OnCalcFields = [this](TQelFields& fields) {
        const auto i = nazwyTygodni_.find(fields.FieldByName("TYP_TYGODNIA").AsInteger());
        fields.FieldByName("OpisTygodnia").SetAsString(i == nazwyTygodni_.end() ? std::string() : i->second);
    };
    DefDyzuru.AddField("Miejsce", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    DefDyzuru.AddField("NazwaDnia", TFieldType::ftString, 15, TFieldKind::fkCalculated);
    DefDyzuru.AddField("Godz_do", TFieldType::ftTime, 0, TFieldKind::fkCalculated);
    DefDyzuru.AddField("OpisTypu", TFieldType::ftString, 40, TFieldKind::fkCalculated);
    DefDyzuru.AddField("OpisDlaZL", TFieldType::ftString, 100, TFieldKind::fkCalculated);
    DefDyzuru.AddField("OpisDoPortalu", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    DefDyzuru.AddField("OpisVideo", TFieldType::ftString, 1, TFieldKind::fkCalculated);
    DefDyzuru.OnCalcFields = [this](TQelFields& fields) { LiczDefDyzuru(fields); };
    DefDyzuru.BeforePost = [](TQelClientDataSet& ds) {
        if (Trim(ds.FieldByName("TYP_DYZURU").AsString()).empty())
            throw Error("Brak rodzaju pracy");
    };
    Dyzur.BeforePost = [this](TQelClientDataSet& ds) { DyzurPrzedZapisem(ds); };
    Dyzur.OnNewRecord = [](TQelClientDataSet& ds) { ZeroweZajecie(ds); };
    Dyzur.BeforeEdit = [this](TQelClientDataSet& ds) { DyzurPrzedEdycja(ds); };
    // A new row starts from 0, whatever an earlier row left in the variable.
    Dyzur.AfterInsert = [this](TQelClientDataSet&) { DyzurZnanyLekarzBefore = 0; };
    DodajKolumnyDyzuru();
    DodajKolumnyNieobecnosci(Nieobecnosci, true);
    DodajKolumnyNieobecnosci(WykazNieobecnosci, false);
    Nieobecnosci.BeforePost = [this](TQelClientDataSet& ds) { NieobecnoscPrzedZapisem(ds); };
    Nieobecnosci.AfterScroll = [this](TQelClientDataSet&) {
        if (SynchronizacjaNieobecnosci)
            SynchronizujNieobecnosc();
    };
    // Each row of the list shows its absence's settlement rows.
    WykazNieobecnosci.AfterScroll = [this](TQelClientDataSet& ds) {
        // Only a current row with a positive key has settlement rows to show; in other cases the
        // detail set is closed so that it does not keep those of the previous absence.
        if (Biezacy(ds) && FieldInt(ds, "KLUCZ") > 0)
            RozliczenieNieobecnosciOtworz(FieldInt(ds, "KLUCZ"));
        else
            RozliczenieNieobecnosciZamknij();
    };
    DodajKolumnyCzasu(Godz_pracy);
    Godz_pracy.AddField("OPIS_ZAKLADU", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    Godz_pracy.OnCalcFields = [this](TQelFields& fields) {
        // A row that is still being filled has no start, and the durations cannot be worked out
        // yet.
        if (fields.FieldByName("DATA_OD").IsNull())
            return;
        LiczCzas(fields);
        const std::int64_t zaklad = fields.FieldByName("ZAKLAD").AsInteger();
        std::string nazwa;
        if (zaklad > 0) {
            // Calculated fields are worked out repeatedly, so the name of a unit is queried once
            // and then taken from the map. The query runs on query_.
            auto i = nazwyJednostek_.find(zaklad);
            if (i == nazwyJednostek_.end())
                i = nazwyJednostek_.emplace(zaklad, NazwaPodmiotuWZapytaniu(query_, "M", zaklad)).first;
            nazwa = i->second;
        }
        fields.FieldByName("OPIS_ZAKLADU").SetAsString(nazwa);
    };
    Godz_pracy.BeforePost = [this](TQelClientDataSet& ds) { GodzinyPrzedZapisem(ds); };
    Czas_pracy.AddField("OPIS_TYPU_DYZURU", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    Czas_pracy.AddField("KOD_NIEOBECNOSCI", TFieldType::ftString, 5, TFieldKind::fkCalculated);
    Czas_pracy.AddField("OPIS_RODZAJU_NIEOBECNOSCI", TFieldType::ftString, 50, TFieldKind::fkCalculated);
    Czas_pracy.OnCalcFields = [this](TQelFields& fields) {
        fields.FieldByName("OPIS_TYPU_DYZURU")
            .SetAsString(ProgramParams.ReadAsString("TypyDyzurow", Trim(fields.TextOf("TYP_DYZURU"))));
        const std::string rodzaj = Trim(fields.TextOf("RODZAJ_NIEOBECNOSCI"));
        // Blank and "-" both mean no absence; the look-up is skipped and the code and name stay
        // empty.
        const RodzajNieobecnosci* r = rodzaj.empty() || rodzaj == "-" ? nullptr : Rodzaj(rodzaj);
        fields.FieldByName("KOD_NIEOBECNOSCI").SetAsString(r ? r->Rodzaj : std::string());
        fields.FieldByName("OPIS_RODZAJU_NIEOBECNOSCI").SetAsString(r ? r->Nazwa : std::string());
    };
    // Moving through the schedules or their weeks follows with the details.
    Grafik.AfterScroll = [this](TQelClientDataSet&) {
        // Clearing the flag lets code move through schedules without reopening the weeks and
        // duties at each step.
        if (SynchronizacjaGrafikow)
            SynchronizujGrafik();
    };
    GrafikTygodniowy.AfterScroll = [this](TQelClientDataSet&) {
        if (SynchronizacjaGrafikow)
            SynchronizujTydzien();
    };
}

TdmCzasPracy::~TdmCzasPracy()
{
    // Repeats the twelve data sets the constructor binds to providers_. A new one has to be added
    // in both places.
    ReleaseModule(system_,
                  {&Grafik, &GrafikTygodniowy, &DefDyzuru, &OsobaGraf, &Dyzur, &Nieobecnosci, &WykazNieobecnosci,
                   &Godz_pracy, &Czas_pracy, &RozliczenieNieobecnosci, &SrednieZasUrl, &query_},
                  providers_);
}

void TdmCzasPracy::CzytajUstawienia(const TQelParamList& zmienne)
{
    PobieranieNieobecnosci = zmienne.ReadAsInteger("Wskazniki", "RodzajNieobecnosciPrzychodni", 0);
    rodzajGrafiku_ = zmienne.ReadAsInteger("Wskazniki", "RodzajGrafikuPrzychodni", 0);
}

// Works out the display columns of a duty definition. The end hour wraps at midnight: 22:00 and 8
// hours give 1800 % 1440 = 360 minutes, so 06:00. The service name stays blank until
// SpecjalnosciDoktora has been filled.
void TdmCzasPracy::LiczDefDyzuru(TQelFields& fields)
{
    const std::int64_t zaklad = fields.FieldByName("ZAKLAD").AsInteger();
    fields.FieldByName("Miejsce").SetAsString(zaklad > 0 ? OpisZakladu(zaklad).Nazwa : std::string());
    fields.FieldByName("NazwaDnia")
        .SetAsString(ProgramParams.ReadAsString("DniTygodnia", Trim(fields.TextOf("DZIEN"))));
    // Only the time of day counts; a date part stored with the value is dropped.
    const TDateTime od = TimeOf(fields.FieldByName("GODZ_OD").AsDateTime());
    const TDateTime ile = TimeOf(fields.FieldByName("ILOSC_GODZ").AsDateTime());
    fields.FieldByName("Godz_do").SetAsDateTime(CzasMinut((MinutyCzasu(od) + MinutyCzasu(ile)) % kMinutesOfDay));
    fields.FieldByName("OpisTypu")
        .SetAsString(ProgramParams.ReadAsString("TypyDyzurow", Trim(fields.TextOf("TYP_DYZURU"))));
    const std::int64_t usluga = fields.FieldByName("ZNANYLEKARZ").AsInteger();
    fields.FieldByName("OpisDlaZL")
        .SetAsString(usluga > 0 && !SpecjalnosciDoktora.empty() ? OpisUslugi(SpecjalnosciDoktora, usluga)
                                                                  : std::string());
    fields.FieldByName("OpisDoPortalu").SetAsString(Trim(fields.TextOf("DOPORTALU")) == "T" ? "D" : "");
    fields.FieldByName("OpisVideo").SetAsString(Trim(fields.TextOf("VIDEO_LIVI")) == "T" ? "V" : "");
}

// The result is cached by key, including the empty one for a key without a row, so that displaying
// many duties of one unit costs a single query. A change in ZAKLADY is not seen while the key is
// in the map.
TdmCzasPracy::Zaklad TdmCzasPracy::OpisZakladu(std::int64_t klucz)
{
    if (klucz <= 0)
        return {};
    if (auto i = zaklady_.find(klucz); i != zaklady_.end())
        return i->second;
    Zaklad z;
    query_.QuickExecSQL("SELECT NAZWA, GRUPA, MODULOBSLUGI FROM ZAKLADY WHERE KLUCZ = ?", {}, {Variant(klucz)});
    if (!query_.IsEmpty())
        z = {TrimmedText(query_, "NAZWA"), TrimmedText(query_, "GRUPA"), TrimmedText(query_, "MODULOBSLUGI")};
    query_.Close();
    zaklady_[klucz] = z;
    return z;
}

// Runs a statement without parameters that must return the columns KLUCZ and NAZWA. The order of
// the result is that of the statement.
TdmCzasPracy::Pozycje TdmCzasPracy::Lista(const std::string& sql)
{
    Pozycje p;
    query_.Close();
    query_.CommandText = sql;
    query_.Params = {};
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next())
        p.emplace_back(query_.FieldByName("KLUCZ").AsInteger(), Trim(query_.FieldByName("NAZWA").AsString()));
    query_.Close();
    return p;
}

TdmCzasPracy::Pozycje TdmCzasPracy::TypyTygodniaLista()
{
    return Lista("SELECT klucz, nazwa FROM Typy_tygodnia ORDER BY nazwa");
}

TdmCzasPracy::Pozycje TdmCzasPracy::GrafikiStandardowe()
{
    return Lista("SELECT klucz, nazwa FROM Grafik WHERE indywidualny = 0 ORDER BY nazwa");
}

// Gives lines of the form "ident=kolor" with the colour as a decimal number. Kinds with colour 0
// are left out by the query, so a reader has to cope with a missing line.
std::vector<std::string> TdmCzasPracy::KoloryRodzajowPracy()
{
    std::vector<std::string> linie;
    query_.Close();
    query_.CommandText = "SELECT ident, kolor FROM Slowniki_placowe WHERE typ = 'TDZ' AND kolor <> 0";
    query_.Params = {};
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next())
        linie.push_back(Trim(query_.FieldByName("IDENT").AsString()) + "=" +
                        std::to_string(query_.FieldByName("KOLOR").AsInteger()));
    query_.Close();
    return linie;
}

std::string TdmCzasPracy::NazwaOsoby(std::int64_t osoba)
{
    return NazwaPodmiotuWZapytaniu(query_, "P", osoba);
}

// Reads all rows into objects the caller owns and leaves the cursor on the first row, so an
// earlier position is lost. A closed data set gives an empty list.
std::vector<std::unique_ptr<TDutyHours>> TdmCzasPracy::DyzuryTygodnia()
{
    std::vector<std::unique_ptr<TDutyHours>> dyzury;
    if (!DefDyzuru.Active())
        return dyzury;
    for (DefDyzuru.First(); !DefDyzuru.Eof(); DefDyzuru.Next()) {
        auto d = std::make_unique<TDutyHours>();
        // May query the unit's name through query_, which does not disturb this loop because it
        // walks DefDyzuru.
        d->ToDuty(DefDyzuru, *this);
        dyzury.push_back(std::move(d));
    }
    DefDyzuru.First();
    return dyzury;
}

// Leaves the cursor on the first row with this day and start, which the caller then edits or
// deletes. Within a week a duty is found by these two values and not by its key. A closed data set
// ends in the same error as a missing row.
void TdmCzasPracy::ZnajdzDefDyzuru(int dzien, int startMinut)
{
    if (DefDyzuru.Active())
        for (DefDyzuru.First(); !DefDyzuru.Eof(); DefDyzuru.Next())
            if (DefDyzuru.FieldByName("DZIEN").AsInteger() == dzien &&
                MinutyCzasu(DefDyzuru.FieldByName("GODZ_OD").AsDateTime()) == startMinut)
                return;
    throw Error("Błąd systemu - brak opisu dyżuru");
}

void TdmCzasPracy::ZapiszDyzur(const TDutyHours& dyzur)
{
    DefDyzuruAppend();
    ZapiszWiersz(dyzur);
}

// The old day and start are passed separately because the duty may already carry new ones, and the
// stored row can be found only by the old.
void TdmCzasPracy::ZapiszDyzur(const TDutyHours& dyzur, int staryDzien, int staryStart)
{
    ZnajdzDefDyzuru(staryDzien, staryStart);
    DefDyzuru.Edit();
    ZapiszWiersz(dyzur);
}

// Expects DefDyzuru in insert or edit state, as both variants of ZapiszDyzur leave it. If storing
// fails, the row is cancelled and the error goes on to the caller.
void TdmCzasPracy::ZapiszWiersz(const TDutyHours& dyzur)
{
    // A row that cannot be stored is not left behind in edit.
    dyzur.FromDuty(DefDyzuru);
    try {
        DefDyzuruZapisz();
    } catch (...) {
        DefDyzuruAnuluj();
        throw;
    }
}

void TdmCzasPracy::UsunDyzur(int dzien, int startMinut)
{
    ZnajdzDefDyzuru(dzien, startMinut);
    DefDyzuruUsun();
}

// ------------------------------------------------------------------ schedules

void TdmCzasPracy::GrafikOtworz(int indywidualny, std::int64_t klucz)
{
    // Remembered for GrafikAppend, which gives the same value to a new schedule. In mode 1 the key
    // picks one row; otherwise the key is ignored and the standard schedules are listed.
    indywidualny_ = indywidualny;
    Grafik.Close();
    if (indywidualny == 1) {
        Grafik.CommandText = "SELECT * FROM Grafik WHERE Klucz = ?";
        Grafik.Params = {Variant(klucz)};
    } else {
        Grafik.CommandText = "SELECT * FROM Grafik WHERE Indywidualny = 0 ORDER BY Nazwa";
        Grafik.Params = {};
    }
    Grafik.Open();
}

// Leaves the new row in insert state, valid from the first day of the current month; GrafikZapisz
// stores it. The key is fetched first, so a failure there happens before a row has been added.
void TdmCzasPracy::GrafikAppend()
{
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza");
    if (!Grafik.Active())
        GrafikOtworz(indywidualny_, 0);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    Grafik.Append();
    Grafik.FieldByName("KLUCZ").SetAsInteger(klucz);
    Grafik.FieldByName("WERSJA").SetAsInteger(1);
    Grafik.FieldByName("TYP_GRAFIKU").SetAsString("1");
    Grafik.FieldByName("WAZNY_OD").SetAsDateTime(EncodeDate(rok, miesiac, 1));
    Grafik.FieldByName("INDYWIDUALNY").SetAsInteger(indywidualny_);
}

void TdmCzasPracy::GrafikZapisz()
{
    if (!Grafik.Active() || !Editing(Grafik))
        return;
    // Has to be read before saving, because a stored row is no longer in insert state.
    const bool nowy = Grafik.State() == TDataSetState::dsInsert;
    work_.SaveRow(Grafik);
    if (!nowy)
        return;
    // Every schedule has its standard week row.
    GrafikTygodniowyOtworz(Grafik.FieldByName("KLUCZ").AsInteger());
    const Variant standardowy = work_.Value("SELECT FIRST 1 KLUCZ FROM TYPY_TYGODNIA WHERE TYP = 'D' ORDER BY KLUCZ");
    // Without a week type "D" in the dictionary the schedule is left with no week.
    if (!standardowy.IsNull())
        GrafikTygodniowyAppend(standardowy.AsInteger());
}

void TdmCzasPracy::GrafikAnuluj()
{
    if (Grafik.Active() && Editing(Grafik))
        Grafik.Cancel();
}

// Refuses while an employment definition or a person's assignment still refers to the schedule.
// Weeks go first, each with its duty definitions, then the schedule row.
void TdmCzasPracy::GrafikUsun()
{
    if (!Grafik.Active() || Grafik.IsEmpty())
        return;
    const std::int64_t klucz = Grafik.FieldByName("KLUCZ").AsInteger();
    if (work_.Exists("SELECT FIRST 1 1 FROM DEF_ANGAZY WHERE GRAFIK = ?", {Variant(klucz)}))
        throw Error("Grafik występuje w definicjach angaży");
    if (work_.Exists("SELECT FIRST 1 1 FROM OSOBA_GRAF WHERE GRAFIK = ?", {Variant(klucz)}))
        throw Error("Grafik jest przydzielony do pracownika");
    work_.Run([&] {
        // The open weeks may belong to another schedule, and the loop below deletes whatever is
        // open.
        if (!GrafikTygodniowy.Active() || grafik_ != klucz)
            GrafikTygodniowyOtworz(klucz);
        // Each pass deletes the first week until none is left. GrafikTygodniowyUsun starts its own
        // Run inside this one, so Run has to allow nesting.
        while (!GrafikTygodniowy.IsEmpty()) {
            GrafikTygodniowy.First();
            GrafikTygodniowyUsun();
        }
        work_.DeleteRow(Grafik);
    });
    GrafikTygodniowyWyczysc();
}

void TdmCzasPracy::GrafikWyczysc()
{
    Grafik.Close();
    GrafikTygodniowyWyczysc();
}

void TdmCzasPracy::GrafikTygodniowyOtworz(std::int64_t grafik)
{
    grafik_ = grafik;
    // The names are loaded before the weeks are opened, because the calculated column OpisTygodnia
    // reads the map as the rows arrive.
    nazwyTygodni_.clear();
    query_.Close();
    query_.CommandText = "SELECT KLUCZ, NAZWA FROM TYPY_TYGODNIA";
    query_.Params = {};
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next())
        nazwyTygodni_[query_.FieldByName("KLUCZ").AsInteger()] = Trim(query_.FieldByName("NAZWA").AsString());
    query_.Close();
    GrafikTygodniowy.Close();
    GrafikTygodniowy.CommandText = "SELECT * FROM Grafik_tygodniowy WHERE Grafik = ? ORDER BY Klucz";
    GrafikTygodniowy.Params = {Variant(grafik)};
    GrafikTygodniowy.Open();
}

// Adds a week type to the schedule in grafik_ and stores it at once, unlike GrafikAppend. A
// schedule holds a type once; the check gives a clear message in the usual case, and the database
// constraint covers the rest.
void TdmCzasPracy::GrafikTygodniowyAppend(std::int64_t typTygodnia)
{
    if (work_.Exists("SELECT FIRST 1 1 FROM GRAFIK_TYGODNIOWY WHERE GRAFIK = ? AND TYP_TYGODNIA = ?",
                     {Variant(grafik_), Variant(typTygodnia)}))
        throw Error(kTydzienZajety);
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza");
    if (!GrafikTygodniowy.Active())
        GrafikTygodniowyOtworz(grafik_);
    GrafikTygodniowy.Append();
    GrafikTygodniowy.FieldByName("KLUCZ").SetAsInteger(klucz);
    GrafikTygodniowy.FieldByName("GRAFIK").SetAsInteger(grafik_);
    GrafikTygodniowy.FieldByName("TYP_TYGODNIA").SetAsInteger(typTygodnia);
    try {
        GrafikTygodniowy.Post();
        work_.Run([&] { GrafikTygodniowy.ApplyUpdates(0); });
    } catch (const std::exception& e) {
        // Takes the refused row out of the data set, so that it is not sent again with the next
        // update.
        GrafikTygodniowy.CancelUpdates();
        // Another workstation stored the same week type after the check.
        if (ViolatedConstraint(e) == kIndeksTygodni)
            throw Error(kTydzienZajety);
        throw;
    }
}

void TdmCzasPracy::GrafikTygodniowyUsun()
{
    if (!GrafikTygodniowy.Active() || GrafikTygodniowy.IsEmpty())
        return;
    // Read before the deletion, since afterwards the cursor stands on another row or on none.
    const std::int64_t klucz = GrafikTygodniowy.FieldByName("KLUCZ").AsInteger();
    work_.Run([&] {
        // The duty definitions refer to the week by GRAFIK_TYG and are removed with it, in the
        // same Run, so that none is left without its week.
        query_.QuickExecSQL("DELETE FROM DEF_DYZURU WHERE GRAFIK_TYG = ?", {}, {Variant(klucz)});
        work_.DeleteRow(GrafikTygodniowy);
    });
    // Closes the duties only if they still belong to the deleted week. If the cursor's move has
    // already opened those of another week, the stored key differs and they stay.
    if (grafikTygodniowy_ == klucz)
        DefDyzuru.Close();
}

void TdmCzasPracy::GrafikTygodniowyWyczysc()
{
    GrafikTygodniowy.Close();
    DefDyzuru.Close();
}

void TdmCzasPracy::DefDyzuruOtworz(std::int64_t grafikTygodniowy)
{
    // Kept so that DefDyzuruAppend can fill GRAFIK_TYG and the synchronisation can tell whether
    // the right week is open.
    grafikTygodniowy_ = grafikTygodniowy;
    DefDyzuru.Close();
    DefDyzuru.CommandText = "SELECT * FROM Def_dyzuru WHERE Grafik_tyg = ? ORDER BY Dzien, Godz_od";
    DefDyzuru.Params = {Variant(grafikTygodniowy)};
    DefDyzuru.Open();
}

// Adds a row with its key and week and leaves it in insert state; DefDyzuruZapisz stores it and
// DefDyzuruAnuluj drops it. A closed data set is first reopened for the last week used.
void TdmCzasPracy::DefDyzuruAppend()
{
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza");
    if (!DefDyzuru.Active())
        DefDyzuruOtworz(grafikTygodniowy_);
    DefDyzuru.Append();
    DefDyzuru.FieldByName("KLUCZ").SetAsInteger(klucz);
    DefDyzuru.FieldByName("GRAFIK_TYG").SetAsInteger(grafikTygodniowy_);
}

void TdmCzasPracy::DefDyzuruZapisz()
{
    work_.SaveRow(DefDyzuru);
}

void TdmCzasPracy::DefDyzuruAnuluj()
{
    if (DefDyzuru.Active() && Editing(DefDyzuru))
        DefDyzuru.Cancel();
}

void TdmCzasPracy::DefDyzuruUsun()
{
    if (DefDyzuru.Active() && !DefDyzuru.IsEmpty())
        work_.DeleteRow(DefDyzuru);
}

// Brings the weeks and duties in line with the current schedule. Nothing is reopened when the
// weeks already belong to it, which keeps the position in them while the cursor stays on the same
// schedule.
void TdmCzasPracy::SynchronizujGrafik()
{
    if (!Grafik.Active() || Grafik.IsEmpty()) {
        GrafikTygodniowyWyczysc();
        return;
    }
    const std::int64_t klucz = Grafik.FieldByName("KLUCZ").AsInteger();
    if (!GrafikTygodniowy.Active() || grafik_ != klucz) {
        GrafikTygodniowyOtworz(klucz);
        // Opening the weeks may already have triggered this through AfterScroll; the second call
        // then finds the right week open and does nothing.
        SynchronizujTydzien();
    }
}

// With no week to show, the duties are closed, so those of a previous week do not stay on display.
void TdmCzasPracy::SynchronizujTydzien()
{
    if (!GrafikTygodniowy.Active() || GrafikTygodniowy.IsEmpty()) {
        DefDyzuru.Close();
        return;
    }
    const std::int64_t klucz = GrafikTygodniowy.FieldByName("KLUCZ").AsInteger();
    if (!DefDyzuru.Active() || grafikTygodniowy_ != klucz)
        DefDyzuruOtworz(klucz);
}

// ---------------------------------------------------------------- assignments

void TdmCzasPracy::OsobaGrafOtworz(std::int64_t osoba, std::int64_t angaz)
{
    osoba_ = osoba;
    angaz_ = angaz;
    OsobaGraf.Close();
    OsobaGraf.CommandText = "SELECT * FROM Osoba_graf WHERE Osoba = ? AND Angaz = ?";
    OsobaGraf.Params = {Variant(osoba), Variant(angaz)};
    OsobaGraf.Open();
    if (OsobaGraf.IsEmpty())
        GrafikWyczysc();
    else
        GrafikOtworz(1, OsobaGraf.FieldByName("GRAFIK").AsInteger());
}

// Assigns a schedule to the person and employment opened last. A key below 1 means a new
// individual schedule with the given name; otherwise the existing one is opened by its key.
void TdmCzasPracy::OsobaGrafNowy(std::int64_t grafik, const std::string& nazwa)
{
    if (!OsobaGraf.Active())
        OsobaGrafOtworz(osoba_, angaz_);
    if (grafik < 1) {
        indywidualny_ = 1;
        GrafikOtworz(1, 0);
        // A new schedule is stored before the assignment, because the assignment row needs its
        // key. Saving it also adds the standard week.
        GrafikAppend();
        Grafik.FieldByName("NAZWA").SetAsString(nazwa);
        Grafik.FieldByName("INDYWIDUALNY").SetAsInteger(1);
        GrafikZapisz();
        grafik = Grafik.FieldByName("KLUCZ").AsInteger();
    } else {
        GrafikOtworz(1, grafik);
    }
    OsobaGraf.Append();
    OsobaGraf.FieldByName("OSOBA").SetAsInteger(osoba_);
    OsobaGraf.FieldByName("GRAFIK").SetAsInteger(grafik);
    OsobaGraf.FieldByName("ANGAZ").SetAsInteger(angaz_);
    work_.SaveRow(OsobaGraf);
}

// Removes the assignment and, when the schedule is an individual one, the schedule with its weeks.
// A standard schedule stays, since others may use it.
void TdmCzasPracy::OsobaGrafUsun()
{
    if (!OsobaGraf.Active() || OsobaGraf.IsEmpty())
        return;
    const std::int64_t grafik = OsobaGraf.FieldByName("GRAFIK").AsInteger();
    work_.Run([&] {
        // Has to come before GrafikUsun, which refuses to delete a schedule that still has a row
        // in OSOBA_GRAF.
        work_.DeleteRow(OsobaGraf);
        // The schedule on screen may be a different one, and GrafikUsun deletes the current row,
        // so the assigned schedule is opened first.
        if (!Grafik.Active() || Grafik.IsEmpty() || Grafik.FieldByName("KLUCZ").AsInteger() != grafik)
            GrafikOtworz(1, grafik);
        if (!Grafik.IsEmpty() && Grafik.FieldByName("INDYWIDUALNY").AsInteger() == 1)
            GrafikUsun();
    });
    GrafikWyczysc();
}

// Closes the assignment and everything below it but keeps osoba_ and angaz_, so OsobaGrafNowy can
// still open them again.
void TdmCzasPracy::OsobaGrafWyczysc()
{
    OsobaGraf.Close();
    GrafikWyczysc();
}

} // namespace qel
