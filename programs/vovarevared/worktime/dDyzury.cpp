// The duties of a month in the working-time module: opening a month,
// generating it from the person's schedules (per version of the employment
// or for the whole month), the month's statements, and a duty added,
// saved or deleted by hand under the checks every duty passes.
#include "dAngaze.h"
#include "MinutyDnia.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dGrafiki.h"
#include "dZlecenia.h"
#include "dCzasPracy.h"
#include "dCzasPracyPomoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace qel {

namespace {

// This text has two uses: DyzurPrzedEdycja shows it as a question that can be confirmed, while
// DyzurZapisz and DyzurUsun throw it as a refusal. The checks behind it look for an order of the
// duty whatever its state, which is why the text mentions withdrawn ones.
constexpr const char* kZleceniaDyzuru = "Występują zlecenia związane z dyżurem\n\r(mogą to być zlecenia wycofane)";

// Cuts the time of day off and turns null into 0, so callers can compare dates without asking
// about null. Zero therefore means "no date" for whoever uses the result, as the tests against 0
// in DyzurUtworzDlaAngazu do.
TDateTime DataLubZero(TQelClientDataSet& ds, const char* pole)
{
    DataSetField& f = ds.FieldByName(pole);
    return f.IsNull() ? 0 : DateOf(f.AsDateTime());
}

} // namespace

// Only null values are replaced, so a count already set is kept, and a dataset lacking either
// column is accepted because FindField is tested first. The row must be open for writing;
// WypelnijRekordCzasu calls this right after Append.
void ZeroweZajecie(TQelClientDataSet& ds)
{
    for (const char* pole : {"ZAJETE", "ZAJETE_REZYGNACJE"})
        if (DataSetField* f = ds.FindField(pole); f && f->IsNull())
            f->SetAsInteger(0);
}

// Declares the columns only; LiczCzas fills them under the same names, so a column renamed or
// dropped here has to change there too. They are calculated fields and not columns of the Dyzur
// table.
void TdmCzasPracy::DodajKolumnyCzasu(TQelClientDataSet& ds)
{
    struct Kolumna {
        const char* nazwa;
        TFieldType typ;
        int rozmiar;
    };
    const Kolumna kolumny[] = {
        {"DATA", TFieldType::ftDate, 0},
        {"GODZ", TFieldType::ftTime, 0},
        {"GODZ_DO", TFieldType::ftTime, 0},
        {"Ilosc_godz", TFieldType::ftFloat, 0},
        {"OPIS_TYPU_DYZURU", TFieldType::ftString, 40},
        {"KOD_PRACY", TFieldType::ftString, 5},
        {"DZIEN_MIESIACA", TFieldType::ftInteger, 0},
        {"DZIEN_TYGODNIA", TFieldType::ftInteger, 0},
        {"NAZWA_DNIA", TFieldType::ftString, 15},
        {"OPIS_DNIA", TFieldType::ftString, 40},
        {"TYP_SWIETA", TFieldType::ftString, 1},
        {"NAZWA_SWIETA", TFieldType::ftString, 40},
    };
    for (const Kolumna& k : kolumny)
        ds.AddField(k.nazwa, k.typ, k.rozmiar, TFieldKind::fkCalculated);
    // Ilosc_godz holds a fraction of a day, and this turns it into hours and minutes for display.
    // For example 0.5 gives 720 minutes and shows as "12:00". Rounding to whole minutes comes
    // first, because differences of date-times are rarely exact fractions. A full day needs its
    // own branch, as the remainder below would make it "00:00".
    ds.SetOnGetText("Ilosc_godz", [](const DataSetField& f) -> std::string {
        if (f.IsNull())
            return {};
        const int minuty = static_cast<int>(std::nearbyint(f.AsFloat() * kMinutesOfDay));
        if (minuty == kMinutesOfDay)
            return "24:00";
        char tekst[8];
        // The second addition and remainder bring a negative length into the range of one day, so
        // the hour and minute are never negative and the text fits the buffer. A length of -30
        // minutes becomes 1410 and shows as "23:30".
        const int m = ((minuty % kMinutesOfDay) + kMinutesOfDay) % kMinutesOfDay;
        std::snprintf(tekst, sizeof tekst, "%02d:%02d", m / 60, m % 60);
        return tekst;
    });
}

// The whole dictionary is read on the first call and answered from memory after that, since this
// runs for each calculated row. The flag is set only after the loop, so a failed read is tried
// again on the next call. An unknown kind of work gives an empty code. The first call closes and
// reuses query_, so no caller may be in the middle of reading it.
std::string TdmCzasPracy::KodPracy(const std::string& typ)
{
    if (!kodyPracyWczytane_) {
        query_.Close();
        query_.CommandText = "SELECT Ident, Inny FROM Slowniki_placowe WHERE Typ = 'TDZ'";
        query_.Params = {};
        query_.Open();
        for (query_.First(); !query_.Eof(); query_.Next())
            kodyPracy_[TrimmedText(query_, "IDENT")] = TrimmedText(query_, "INNY");
        query_.Close();
        kodyPracyWczytane_ = true;
    }
    const auto kod = kodyPracy_.find(typ);
    return kod == kodyPracy_.end() ? std::string() : kod->second;
}

// Looks the day up once and keeps the answer, including the empty pair for a day that is no
// holiday; without that an ordinary day would be queried again on each recalculation. The key is
// the whole day number, so the time of day passed in does not matter. A day not yet remembered
// closes and reuses query_.
std::pair<std::string, std::string> TdmCzasPracy::Swieto(TDateTime dzien)
{
    const auto dzienKlucz = static_cast<std::int64_t>(DateOf(dzien));
    auto swieto = swieta_.find(dzienKlucz);
    if (swieto == swieta_.end()) {
        std::pair<std::string, std::string> wartosc;
        query_.Close();
        query_.CommandText = "SELECT Typ, Nazwa FROM Swieta WHERE Data = ?";
        query_.Params = {Variant::FromDateTime(DateOf(dzien))};
        query_.Open();
        if (!query_.IsEmpty())
            wartosc = {TrimmedText(query_, "TYP"), TrimmedText(query_, "NAZWA")};
        query_.Close();
        swieto = swieta_.emplace(dzienKlucz, wartosc).first;
    }
    return swieto->second;
}

// Needs a start date, which LiczDyzur checks before calling. A missing end is taken as equal to
// the start, giving a length of zero. A duty from 22:00 to 06:00 belongs wholly to the day it
// starts: DATA is that day, and Ilosc_godz is 8/24, shown as "08:00".
void TdmCzasPracy::LiczCzas(TQelFields& f)
{
    const TDateTime od = f.FieldByName("DATA_OD").AsDateTime();
    const TDateTime doCzasu = f.FieldByName("DATA_DO").IsNull() ? od : f.FieldByName("DATA_DO").AsDateTime();
    const TDateTime dzien = DateOf(od);
    f.FieldByName("DATA").SetAsDateTime(dzien);
    f.FieldByName("GODZ").SetAsVariant(Variant::FromDateTime(TimeOf(od)));
    f.FieldByName("GODZ_DO").SetAsVariant(Variant::FromDateTime(TimeOf(doCzasu)));
    f.FieldByName("Ilosc_godz").SetAsFloat(doCzasu - od);
    const std::string typ = Trim(f.TextOf("TYP_DYZURU"));
    f.FieldByName("OPIS_TYPU_DYZURU").SetAsString(ProgramParams.ReadAsString("TypyDyzurow", typ));
    f.FieldByName("KOD_PRACY").SetAsString(KodPracy(typ));
    int r = 0, m = 0, d = 0;
    DecodeDate(dzien, r, m, d);
    // DayOfWeek counts from Sunday as 1, and the dictionary of day names read below is keyed the
    // same way. The schedule definitions count from Monday, so CzasPracyZGrafiku converts the
    // number before comparing.
    const int dzienTygodnia = DayOfWeek(dzien);
    f.FieldByName("DZIEN_MIESIACA").SetAsInteger(d);
    f.FieldByName("DZIEN_TYGODNIA").SetAsInteger(dzienTygodnia);
    const std::string nazwaDnia = ProgramParams.ReadAsString("DniTygodniaOdNiedzieli", std::to_string(dzienTygodnia));
    f.FieldByName("NAZWA_DNIA").SetAsString(nazwaDnia);
    const auto swieto = Swieto(dzien);
    f.FieldByName("TYP_SWIETA").SetAsString(swieto.first);
    f.FieldByName("NAZWA_SWIETA").SetAsString(swieto.second);
    // A holiday's name takes the place of the weekday's name. A holiday stored without a name
    // still sets TYP_SWIETA but leaves the weekday here.
    f.FieldByName("OPIS_DNIA").SetAsString(swieto.second.empty() ? nazwaDnia : swieto.second);
}

// The shared time columns come first, then those that only a duty has. The handler captures this
// module and is set after the columns exist, since LiczDyzur looks them up by name.
void TdmCzasPracy::DodajKolumnyDyzuru()
{
    DodajKolumnyCzasu(Dyzur);
    struct Kolumna {
        const char* nazwa;
        TFieldType typ;
        int rozmiar;
    };
    const Kolumna kolumny[] = {
        {"KLUCZ_NIEOBECNOSCI", TFieldType::ftInteger, 0},
        {"TYP_NIEOBECNOSCI", TFieldType::ftString, 5},
        {"OPIS_TYPU_NIEOBECNOSCI", TFieldType::ftString, 40},
        {"KOD_NIEOBECNOSCI", TFieldType::ftString, 5},
        {"OPIS_ZAKLADU", TFieldType::ftString, 60},
        {"GRUPA_ZAKLADU", TFieldType::ftString, 1},
        {"MODUL_OBSLUGI", TFieldType::ftString, 1},
        {"OpisBlokadyRezerwacji", TFieldType::ftString, 20},
        {"WskaznikBlokadyRezerwacji", TFieldType::ftString, 1},
        {"IloscPacjentow", TFieldType::ftString, 30},
        {"IloscPacjentowSkrocony", TFieldType::ftString, 20},
        {"OpisDlaZL", TFieldType::ftString, 100},
        {"OpisDoPortalu", TFieldType::ftString, 1},
        {"OpisVideo", TFieldType::ftString, 1},
        {"OpisWPortalu", TFieldType::ftString, 1},
    };
    for (const Kolumna& k : kolumny)
        Dyzur.AddField(k.nazwa, k.typ, k.rozmiar, TFieldKind::fkCalculated);
    Dyzur.OnCalcFields = [this](TQelFields& fields) { LiczDyzur(fields); };
}

// Runs for a row being calculated and may issue several queries through query_ and work_. Code
// that writes into Dyzur must therefore not be reading from query_ at the same time;
// CzasPracyZGrafiku copies its rows into vectors first and switches the calculation off while it
// writes.
void TdmCzasPracy::LiczDyzur(TQelFields& f)
{
    // A row just appended has no start until it is filled in, and everything below is derived from
    // that date.
    if (f.FieldByName("DATA_OD").IsNull())
        return;
    LiczCzas(f);
    const TDateTime od = f.FieldByName("DATA_OD").AsDateTime();
    const TDateTime doCzasu = f.FieldByName("DATA_DO").IsNull() ? od : f.FieldByName("DATA_DO").AsDateTime();
    const TDateTime dzien = DateOf(od);

    // The absence covering the day, matched by the module's mode.
    const std::int64_t osoba = f.FieldByName("OSOBA").AsInteger();
    const std::int64_t angaz = f.FieldByName("ANGAZ").AsInteger();
    Variant kluczNieobecnosci;
    std::string typNieobecnosci, opisNieobecnosci, kodNieobecnosci;
    // Mode 0 matches the absence to the duty's own employment, so it needs a positive ANGAZ; the
    // higher modes need only the person. Mode 1 accepts absences tied to some employment, mode 2
    // those stored with employment 0, and a value above 2 adds no condition on employment.
    if (osoba > 0 && (PobieranieNieobecnosci > 0 || angaz > 0)) {
        std::string sql = "SELECT FIRST 1 n.Klucz, n.Typ, r.Nazwa, r.Rodzaj FROM Nieobecnosci n "
                          "JOIN Rodzaje_nieobecnosci r ON r.Ident = n.Typ "
                          "WHERE n.Osoba = ? AND n.Poczatek <= ? AND n.Koniec >= ?";
        std::vector<Variant> parametry = {Variant(osoba), Variant::FromDateTime(dzien),
                                          Variant::FromDateTime(dzien)};
        if (PobieranieNieobecnosci == 0) {
            sql += " AND n.Angaz = ?";
            parametry.push_back(Variant(angaz));
        } else if (PobieranieNieobecnosci == 1) {
            sql += " AND n.Angaz > 0";
        } else if (PobieranieNieobecnosci == 2) {
            sql += " AND n.Angaz = 0";
        }
        query_.Close();
        // Both ends of an absence count, so one from the 3rd to the 7th covers a duty starting on
        // the 7th. When several absences cover the day, the one that began earliest is shown, and
        // the lower key decides between equal starts, so the result does not change from one
        // recalculation to the next.
        query_.CommandText = sql + " ORDER BY n.Poczatek, n.Klucz";
        query_.Params = parametry;
        query_.Open();
        if (!query_.IsEmpty()) {
            kluczNieobecnosci = Variant(query_.FieldByName("KLUCZ").AsInteger());
            typNieobecnosci = TrimmedText(query_, "TYP");
            opisNieobecnosci = TrimmedText(query_, "NAZWA");
            kodNieobecnosci = TrimmedText(query_, "RODZAJ");
        }
        query_.Close();
    }
    f.FieldByName("KLUCZ_NIEOBECNOSCI").SetAsVariant(kluczNieobecnosci);
    f.FieldByName("TYP_NIEOBECNOSCI").SetAsString(typNieobecnosci);
    f.FieldByName("OPIS_TYPU_NIEOBECNOSCI").SetAsString(opisNieobecnosci);
    f.FieldByName("KOD_NIEOBECNOSCI").SetAsString(kodNieobecnosci);

    const Zaklad z = OpisZakladu(f.FieldByName("ZAKLAD").AsInteger());
    f.FieldByName("OPIS_ZAKLADU").SetAsString(z.Nazwa);
    f.FieldByName("GRUPA_ZAKLADU").SetAsString(z.Grupa);
    f.FieldByName("MODUL_OBSLUGI").SetAsString(z.ModulObslugi);

    const bool blokada = Trim(f.TextOf("BLOKUJREZERWACJE")) == "T";
    f.FieldByName("OpisBlokadyRezerwacji").SetAsString(blokada ? "Blokada rezerwacji" : "");
    f.FieldByName("WskaznikBlokadyRezerwacji").SetAsString(blokada ? "B" : "");

    // The booking load: booked orders of the duty against its capacity.
    const int minuty = static_cast<int>(std::nearbyint((doCzasu - od) * kMinutesOfDay));
    const int pojemnosc = NormaPacjentow(minuty, static_cast<int>(f.FieldByName("LIMIT_W").AsInteger()),
                                         static_cast<int>(f.FieldByName("JEDNORAZOWO").AsInteger()));
    // Only orders in the three listed states take up capacity. A row without a key yet cannot have
    // orders, so the count stays 0 and no query is made. With 3 such orders and a capacity of 16
    // the short text is "3 / 16".
    std::int64_t zajete = 0;
    if (const std::int64_t klucz = f.FieldByName("KLUCZ").AsInteger(); klucz > 0)
        zajete = work_.Value("SELECT COUNT(*) FROM Zlecenia WHERE Dyzur = ? AND Stan IN ('D', 'O', 'W')",
                             {Variant(klucz)})
                     .AsInteger();
    const std::string obciazenie = std::to_string(zajete) + " / " + std::to_string(pojemnosc);
    f.FieldByName("IloscPacjentow").SetAsString("Pacjentów : " + obciazenie);
    f.FieldByName("IloscPacjentowSkrocony").SetAsString(obciazenie);

    const std::int64_t usluga = f.FieldByName("ZNANYLEKARZ").AsInteger();
    f.FieldByName("OpisDlaZL")
        .SetAsString(usluga > 0 && !SpecjalnosciDoktora.empty() ? OpisUslugi(SpecjalnosciDoktora, usluga)
                                                                  : std::string());
    f.FieldByName("OpisDoPortalu").SetAsString(Trim(f.TextOf("DOPORTALU")) == "T" ? "D" : "");
    f.FieldByName("OpisVideo").SetAsString(Trim(f.TextOf("VIDEO_LIVI")) == "T" ? "V" : "");
    f.FieldByName("OpisWPortalu").SetAsString(f.FieldByName("WPORTALU").AsInteger() > 0 ? "P" : "");
}

// Gives the values in the order of the placeholders Osoba, Angaz, Data_od >= and Data_od <, so a
// statement using them must keep that order. The upper bound is the first day after the month and
// is excluded: for June the range runs from 1 June to before 1 July, and a duty starting on 30
// June at 23:00 is included. Adding the number of days also carries December into January. A month
// must be set, which callers check beforehand.
std::vector<Variant> TdmCzasPracy::MiesiacParametry() const
{
    const TDateTime pierwszy = EncodeDate(dyzurRok_, dyzurMiesiac_, 1);
    const TDateTime poOstatnim = pierwszy + DaysInMonth(dyzurRok_, dyzurMiesiac_);
    return {Variant(dyzurOsoba_), Variant(dyzurAngaz_), Variant::FromDateTime(pierwszy),
            Variant::FromDateTime(poOstatnim)};
}

// Records which month is open and loads it. Month operations rely on these four members through
// MiesiacParametry, so they must change together. The month is checked first: a wrong number
// raises the error with the previous month still open and remembered. Reopening is also how the
// other methods refresh the view after writing.
void TdmCzasPracy::DyzurOtwarcie(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    if (miesiac < 1 || miesiac > 12)
        throw Error("Nieprawidłowy miesiąc");
    dyzurOsoba_ = osoba;
    dyzurAngaz_ = angaz;
    dyzurRok_ = rok;
    dyzurMiesiac_ = miesiac;
    Dyzur.Close();
    Dyzur.CommandText =
        "SELECT * FROM Dyzur WHERE Osoba = ? AND Angaz = ? AND Data_od >= ? AND Data_od < ? ORDER BY Data_od";
    Dyzur.Params = MiesiacParametry();
    Dyzur.Open();
}

// Generates the month from the schedules without splitting it by versions of the employment, in
// one transaction. Duties that were refused are listed in PominieteDyzury and booking portal
// failures in BledyZnanegoLekarza; both lists start empty here, so the caller reads them after the
// call. The dataset must first hold the requested month, because new rows are appended to it.
void TdmCzasPracy::DyzurUtworzMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac, bool blokada)
{
    BledyZnanegoLekarza.clear();
    PominieteDyzury.clear();
    if (!Dyzur.Active() || dyzurOsoba_ != osoba || dyzurAngaz_ != angaz || dyzurRok_ != rok ||
        dyzurMiesiac_ != miesiac)
        DyzurOtwarcie(osoba, angaz, rok, miesiac);
    const TDateTime pierwszy = EncodeDate(rok, miesiac, 1);
    // The portal's slots of the month go once the month is stored: in one
    // batch when the link has a single office.
    doZnanegoLekarza_.clear();
    paczkaMiesiaca_ = dmZnanyLekarz && dmZnanyLekarz->SaDaneZNL && dmZnanyLekarz->SaDaneDoktora &&
                      DozodoryZnanegoLekarza(*dmZnanyLekarz).size() == 1;
    try {
        // Under the person's lock, so that a month generated at two
        // workstations at once gives each duty once.
        work_.Run(
            [&] {
                BlokujOsobe(osoba, angaz);
                {
                    // While this flag is up, DyzurPrzedZapisem records a duty with no matching
                    // portal office as an error and keeps it without its service. The flag also
                    // marks the duties noted for the portal as generated. The inner block ends it
                    // with the generation, before the updates are applied.
                    Flaga miesiacTworzony(tworzenieMiesiaca_);
                    // Unit 0 means there is no fallback unit: a definition without its own unit
                    // gives a row with no ZAKLAD, and the check for a missing unit then drops it
                    // into the list of skipped duties. The last date is included, hence the minus
                    // one.
                    CzasPracyZGrafiku(Dyzur, osoba, angaz, 0, rok, miesiac, pierwszy,
                                      pierwszy + DaysInMonth(rok, miesiac) - 1, blokada);
                }
                if (Dyzur.ChangeCount() > 0)
                    Dyzur.ApplyUpdates(0);
            },
            PoZapisieDyzurow());
    } catch (...) {
        // The transaction has failed, but the generated rows are still pending in the dataset.
        // Without dropping them, a later ApplyUpdates would try to store them.
        Dyzur.CancelUpdates();
        throw;
    }
    DyzurOtwarcie(osoba, angaz, rok, miesiac);
}

// Generates the month separately for each version of the employment that overlaps it, using the
// version's unit as the fallback. With a dataset passed in, rows are only added to it: no lock, no
// transaction and no reopening here, and storing them is up to the caller. Without one, each
// version is saved in its own transaction, so versions already stored stay stored when a later one
// fails.
void TdmCzasPracy::DyzurUtworzDlaAngazu(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac,
                                        TQelClientDataSet* ds)
{
    const TDateTime pierwszy = EncodeDate(rok, miesiac, 1);
    const TDateTime ostatni = pierwszy + DaysInMonth(rok, miesiac) - 1;
    PominieteDyzury.clear();
    TQelClientDataSet& cel = ds ? *ds : Dyzur;
    if (!ds && (!Dyzur.Active() || dyzurOsoba_ != osoba || dyzurAngaz_ != angaz || dyzurRok_ != rok ||
                dyzurMiesiac_ != miesiac))
        DyzurOtwarcie(osoba, angaz, rok, miesiac);

    // Dates in this struct are whole days, with 0 standing for a null column.
    struct Wersja {
        TDateTime PoczPracy = 0, PoczAngazu = 0, DoDnia = 0, KonAngazu = 0, KonPracy = 0;
        std::string NaCzas;
        std::int64_t Zaklad = 0;
    };
    // The versions are copied out before any generation starts, since CzasPracyZGrafiku closes and
    // reuses query_ for its own reading.
    std::vector<Wersja> wersje;
    query_.Close();
    query_.CommandText = "SELECT Pocz_pracy, Pocz_angazu, Na_czas, Do_dnia, Kon_angazu, Kon_pracy, Zaklad "
                         "FROM Angaze WHERE Klucz = ? AND Pocz_angazu <= ? "
                         "AND (Kon_angazu IS NULL OR Kon_angazu >= ?) ORDER BY Wersja";
    query_.Params = {Variant(angaz), Variant::FromDateTime(ostatni), Variant::FromDateTime(pierwszy)};
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next())
        wersje.push_back({DataLubZero(query_, "POCZ_PRACY"), DataLubZero(query_, "POCZ_ANGAZU"),
                          DataLubZero(query_, "DO_DNIA"), DataLubZero(query_, "KON_ANGAZU"),
                          DataLubZero(query_, "KON_PRACY"), TrimmedText(query_, "NA_CZAS"),
                          query_.FieldByName("ZAKLAD").AsInteger()});
    query_.Close();

    for (const Wersja& w : wersje) {
        if (w.Zaklad <= 0)
            continue;
        TDateTime od = std::max(w.PoczAngazu, pierwszy);
        TDateTime doDnia = 0;
        const bool naCzas = NaCzasOkreslony(w.NaCzas);
        if (w.KonAngazu != 0 && w.KonAngazu > ostatni)
            doDnia = ostatni;
        else if (w.KonAngazu == 0 && naCzas && w.DoDnia != 0 && w.DoDnia < ostatni)
            doDnia = w.DoDnia;
        else if (w.KonAngazu == 0)
            doDnia = ostatni;
        else
            doDnia = w.KonAngazu;
        // A version that begins on the very day the work began is generated from the first of the
        // month. With both dates on 10 June, od moves from the 10th to 1 June; if the work began
        // in March and only this version on 10 June, od stays the 10th.
        if (od > pierwszy && w.PoczPracy == od)
            od = pierwszy;
        // The same rule at the other end: with the version and the work both ending on 20 June,
        // doDnia becomes 30 June. If the work goes on after the version ends, doDnia stays the
        // 20th, leaving the remaining days to the next version.
        if (doDnia < ostatni && w.KonPracy == doDnia)
            doDnia = ostatni;
        if (ds) {
            CzasPracyZGrafiku(cel, osoba, angaz, w.Zaklad, rok, miesiac, od, doDnia, false);
            continue;
        }
        try {
            // The list of duties to publish is emptied before each version, so one that failed
            // leaves nothing for the next to send. The batch mode is switched off as well, so the
            // duties go to the portal grouped by day.
            doZnanegoLekarza_.clear();
            paczkaMiesiaca_ = false;
            work_.Run(
                [&] {
                    BlokujOsobe(osoba, angaz);
                    CzasPracyZGrafiku(cel, osoba, angaz, w.Zaklad, rok, miesiac, od, doDnia, false);
                    if (Dyzur.ChangeCount() > 0)
                        Dyzur.ApplyUpdates(0);
                },
                PoZapisieDyzurow());
        } catch (...) {
            Dyzur.CancelUpdates();
            throw;
        }
    }
    if (!ds)
        DyzurOtwarcie(osoba, angaz, rok, miesiac);
}

// Works in two phases: it first reads the diagram and the holidays completely into memory, then
// walks the days and appends duties to ds. Nothing is stored in the database here; the caller
// applies the updates or keeps the rows. A duty refused by the checks does not stop the others, as
// WypelnijRekordCzasu catches its error.
void TdmCzasPracy::CzasPracyZGrafiku(TQelClientDataSet& ds, std::int64_t osoba, std::int64_t angaz,
                                     std::int64_t zaklad, int rok, int miesiac, TDateTime od, TDateTime do_,
                                     bool blokujNowe)
{
    // The person's diagram: every definition of every schedule assigned to
    // the employment whose kind of work exists, by week row, day and start.
    std::vector<WierszDiagramu> wiersze;
    // Runs parallel to wiersze: entry i of both comes from the same record, and each record adds
    // one to each. Filtering or sorting one of them alone would join a day's definition to the
    // wrong week.
    std::vector<DefinicjaDiagramu> definicje;
    query_.Close();
    query_.CommandText =
        "SELECT d.*, gt.Klucz AS GT_KLUCZ, t.Typ AS TYP_TYGODNIA_LITERA, t.Od_dnia AS OD_DNIA_TYGODNIA, "
        "g.Typ_grafiku, g.Wazny_od, s.Inny AS INNY_RODZAJU "
        "FROM Osoba_graf og JOIN Grafik g ON g.Klucz = og.Grafik "
        "JOIN Grafik_tygodniowy gt ON gt.Grafik = g.Klucz JOIN Typy_tygodnia t ON t.Klucz = gt.Typ_tygodnia "
        "JOIN Def_dyzuru d ON d.Grafik_tyg = gt.Klucz "
        "JOIN Slowniki_placowe s ON s.Typ = 'TDZ' AND s.Ident = d.Typ_dyzuru "
        "WHERE og.Osoba = ? AND og.Angaz = ? ORDER BY gt.Klucz, d.Dzien, d.Godz_od";
    query_.Params = {Variant(osoba), Variant(angaz)};
    query_.Open();
    // A column that is missing or null gives the default passed in, so the later code needs no
    // null tests. JEDNORAZOWO and LP_START default to 1, the other numbers to 0.
    auto liczba = [this](const char* pole, int brak) {
        DataSetField* f = query_.FindField(pole);
        return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : brak;
    };
    for (query_.First(); !query_.Eof(); query_.Next()) {
        WierszDiagramu w;
        w.GrafikTyg = query_.FieldByName("GT_KLUCZ").AsInteger();
        w.Typ = TrimmedText(query_, "TYP_TYGODNIA_LITERA");
        w.OdDnia = DataLubZero(query_, "OD_DNIA_TYGODNIA");
        wiersze.push_back(w);
        DefinicjaDiagramu d;
        d.Dzien = liczba("DZIEN", 0);
        d.OdMinut = MinutyCzasu(query_.FieldByName("GODZ_OD").AsDateTime());
        d.IleMinut = MinutyCzasu(query_.FieldByName("ILOSC_GODZ").AsDateTime());
        d.Typ = TrimmedText(query_, "TYP_DYZURU");
        d.Inny = TrimmedText(query_, "INNY_RODZAJU");
        d.Zaklad = query_.FieldByName("ZAKLAD").AsInteger();
        d.Limit = liczba("LIMIT_W", 0);
        d.Jednorazowo = liczba("JEDNORAZOWO", 1);
        d.LpStart = liczba("LP_START", 1);
        d.Zaokraglenie = TrimmedTextIfPresent(query_, "ZAOKRAGLENIEMINUT");
        d.ZnanyLekarz = liczba("ZNANYLEKARZ", 0);
        d.DoPortalu = TrimmedTextIfPresent(query_, "DOPORTALU");
        d.Video = TrimmedTextIfPresent(query_, "VIDEO_LIVI");
        definicje.push_back(d);
    }
    query_.Close();
    std::vector<TDateTime> swieta;
    query_.CommandText = "SELECT Data FROM Swieta WHERE Data BETWEEN ? AND ?";
    query_.Params = {Variant::FromDateTime(DateOf(od)), Variant::FromDateTime(DateOf(do_))};
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next())
        swieta.push_back(DateOf(query_.FieldByName("DATA").AsDateTime()));
    query_.Close();

    WylaczoneKontrolki wylaczone(ds);
    Flaga generowanie(generowanie_);
    // Holds the time ranges of this run's accepted duties. They are not in the database until the
    // updates are applied, so the overlap query cannot see them, and DyzurPrzedZapisem compares
    // against this list too. Ranges left from an earlier run would cause false overlaps.
    generowane_.clear();
    regula_.Wyczysc();
    // Only the day numbers of od and do_ are used for the loop, with rok and miesiac supplying the
    // rest of the date; r and m merely receive the other parts.
    int r = 0, m = 0, dzienOd = 0, dzienDo = 0;
    DecodeDate(od, r, m, dzienOd);
    DecodeDate(do_, r, m, dzienDo);
    dzienDo = std::min(dzienDo, DaysInMonth(rok, miesiac));
    for (int dzien = dzienOd; dzien <= dzienDo; ++dzien) {
        const TDateTime data = EncodeDate(rok, miesiac, dzien);
        bool datowany = false;
        // The result is the index of the chosen week's first row in wiersze, and a negative one
        // means that no week applies to this date. The call also sets datowany, which decides
        // about holidays: a holiday is skipped unless the week was picked as a dated one.
        const int pierwszy = regula_.WyznaczTydzien(wiersze, PoniedzialekTygodnia(data), data, datowany);
        if (pierwszy < 0 || (!datowany && DajSwieto(swieta, data)))
            continue;
        // Converts from Sunday as 1 to the numbering of the definitions, Monday as 1 to Sunday as
        // 7: a Sunday turns from 1 to 7 and a Wednesday from 4 to 3.
        const int dzienTygodnia = DayOfWeek(data) == 1 ? 7 : DayOfWeek(data) - 1;
        // Goes through the rows of the chosen week, stopping where the key changes. This works
        // because the query orders by gt.Klucz first, which keeps a week's rows next to each
        // other. A day with two definitions gives two duties.
        for (std::size_t i = static_cast<std::size_t>(pierwszy);
             i < wiersze.size() && wiersze[i].GrafikTyg == wiersze[pierwszy].GrafikTyg; ++i)
            if (definicje[i].Dzien == dzienTygodnia)
                WypelnijRekordCzasu(definicje[i], ds, osoba, angaz, zaklad, data, blokujNowe);
    }
}

// Appends one duty and turns a failure into an entry in PominieteDyzury. The target may be a
// dataset given by the caller, so the columns it might lack are reached through FindField and left
// out when absent; those used through FieldByName are required.
void TdmCzasPracy::WypelnijRekordCzasu(const DefinicjaDiagramu& def, TQelClientDataSet& ds, std::int64_t osoba,
                                       std::int64_t angaz, std::int64_t zaklad, TDateTime dzien, bool blokujNowe)
{
    const TDateTime od = DateOf(dzien) + CzasMinut(def.OdMinut);
    // The definition stores a start and a length, not an end. A start at minute 1320 (22:00) with
    // 480 minutes ends at 06:00 on the next day, without special handling of midnight.
    const TDateTime doCzasu = od + CzasMinut(def.IleMinut);
    try {
        ds.Append();
        ZeroweZajecie(ds);
        ds.FieldByName("OSOBA").SetAsInteger(osoba);
        ds.FieldByName("ANGAZ").SetAsInteger(angaz);
        ds.FieldByName("TYP_DYZURU").SetAsString(def.Typ);
        if (DataSetField* f = ds.FindField("INNY"))
            f->SetAsString(def.Inny);
        // The definition's own unit comes before the fallback given by the caller. When neither is
        // positive the field is left unset, which the checks before saving refuse.
        const std::int64_t jednostka = def.Zaklad > 0 ? def.Zaklad : zaklad;
        if (jednostka > 0)
            ds.FieldByName("ZAKLAD").SetAsInteger(jednostka);
        ds.FieldByName("DATA_OD").SetAsDateTime(od);
        ds.FieldByName("DATA_DO").SetAsDateTime(doCzasu);
        if (DataSetField* f = ds.FindField("LIMIT_W"))
            f->SetAsInteger(def.Limit);
        if (DataSetField* f = ds.FindField("JEDNORAZOWO"))
            f->SetAsInteger(def.Jednorazowo);
        if (DataSetField* f = ds.FindField("LP_START"))
            f->SetAsInteger(def.LpStart);
        if (DataSetField* f = ds.FindField("ZAOKRAGLENIEMINUT"))
            f->SetAsString(def.Zaokraglenie);
        if (blokujNowe)
            ds.FieldByName("BLOKUJREZERWACJE").SetAsString("T");
        if (DataSetField* f = ds.FindField("ZNANYLEKARZ"); f && def.ZnanyLekarz > 0)
            f->SetAsInteger(def.ZnanyLekarz);
        if (DataSetField* f = ds.FindField("DOPORTALU"); f && !def.DoPortalu.empty())
            f->SetAsString(def.DoPortalu);
        if (DataSetField* f = ds.FindField("VIDEO_LIVI"); f && !def.Video.empty())
            f->SetAsString(def.Video);
        ds.Post();
    } catch (const std::exception& e) {
        // The rest of the month is still generated; the dropped duty is
        // reported to the caller.
        if (Editing(ds))
            ds.Cancel();
        PominieteDyzury.push_back({od, doCzasu, e.what()});
    }
}

// Guards the start of an edit and remembers two things for the save: whether orders already
// existed, and which portal service the duty had. Edits made by the module's own blocking or
// portal handling pass without questions.
void TdmCzasPracy::DyzurPrzedEdycja(TQelClientDataSet& ds)
{
    if (PodczasBlokowania || ObslugaPortalu)
        return;
    // Refused without the right; with it, asked, and No ends the edit.
    const auto straz = [this](bool wystepuje, const std::string& tekst) {
        if (!wystepuje)
            return;
        if (!PrawoZmianyGrafiku)
            throw Error(tekst);
        if (!AskYesNo("UWAGA\n\r" + tekst + "\n\r\n\rCzy kontynuować pracę ?"))
            throw SilentAbort();
    };
    straz(ds.FieldByName("WPORTALU").AsInteger() > 0, "Opis dyżuru jest w portalu");
    straz(ds.FieldByName("ZNANYLEKARZ").AsInteger() > 0, "Opis dyżuru jest w Znanym Lekarzu");
    // DyzurZapisz reads this flag: if orders existed already, the user has been asked about them
    // here, and the save does not refuse the duty because of them. If there were none, an order
    // found at saving must be new.
    zleceniaPrzyEdycji_ =
        work_.Exists("SELECT FIRST 1 1 FROM Zlecenia WHERE Dyzur = ?", {Variant(ds.FieldByName("KLUCZ").AsInteger())});
    straz(zleceniaPrzyEdycji_, kZleceniaDyzuru);
    // The service before the edit is compared with the one at saving, to tell a newly published
    // duty from one the portal already has, and to decide whether to ask about sending it again.
    DyzurZnanyLekarzBefore = ds.FieldByName("ZNANYLEKARZ").AsInteger();
}

// Checks and completes a duty before it is written. The order matters: the end is normalised
// before the overlap test uses it, the key is given before the duty is noted for the portal, and
// the range joins generowane_ last, so a refused duty does not block later ones.
void TdmCzasPracy::DyzurPrzedZapisem(TQelClientDataSet& ds)
{
    if (ObslugaPortalu)
        return;
    if (TrimmedText(ds, "TYP_DYZURU").empty())
        throw Error("Brak rodzaju pracy");
    if (ds.FieldByName("ZAKLAD").AsInteger() <= 0)
        throw Error("Brak jednostki organizacyjnej");
    // The end lies on the start's day, or on the next one when its time is
    // not after the start's (equal times: a whole day).
    const TDateTime od = ds.FieldByName("DATA_OD").AsDateTime();
    const int minutyOd = MinutyCzasu(od);
    const int minutyDo = MinutyCzasu(ds.FieldByName("DATA_DO").AsDateTime());
    // Only the time of day is taken from DATA_DO, and its date is rebuilt from the start. From
    // 22:00 to 06:00 the minutes are 1320 and 360, so a day is added; from 08:00 to 16:00 none is;
    // from 08:00 to 08:00 one is, giving 24 hours. A duty is therefore never longer than a day.
    const TDateTime doCzasu = DateOf(od) + (minutyOd >= minutyDo ? 1 : 0) + CzasMinut(minutyDo);
    ds.FieldByName("DATA_DO").SetAsDateTime(doCzasu);
    if (ds.FieldByName("DATA_OD").IsNull() || !(doCzasu > od))
        throw Error("Data końca wcześniejsza od początku");
    const Variant klucz(ds.FieldByName("KLUCZ").AsInteger());
    // Two ranges overlap when each starts before the other ends. The comparisons are strict, so a
    // duty from 08:00 to 16:00 may be followed by one starting at 16:00. The row's own key is
    // excluded, otherwise a changed duty would collide with its stored self. The test covers one
    // person within one employment.
    const bool nalozenie =
        work_.Exists("SELECT FIRST 1 1 FROM Dyzur WHERE Osoba = ? AND Angaz = ? AND Klucz <> ? AND Data_od < ? "
                     "AND Data_do > ?",
                     {Variant(ds.FieldByName("OSOBA").AsInteger()), Variant(ds.FieldByName("ANGAZ").AsInteger()),
                      klucz, Variant::FromDateTime(doCzasu), Variant::FromDateTime(od)}) ||
        (generowanie_ && std::any_of(generowane_.begin(), generowane_.end(), [&](const auto& g) {
             return g.first < doCzasu && g.second > od;
         }));
    if (nalozenie)
        throw Error("Wystąpiło nałożenie na inny czas pracy");
    // The booking portal is not called here, inside the write transaction:
    // the duty is noted and sent once its save has committed.
    std::string dozodor;
    if (PublikujWZnanymLekarzu(ds)) {
        try {
            dozodor = DozodorDyzuru(ds);
        } catch (const std::exception& e) {
            // While a month is generated the duty is saved unpublished and
            // the failure is reported with the others.
            if (!tworzenieMiesiaca_)
                throw;
            BledyZnanegoLekarza.push_back(FormatDateTime("dd-mm-yyyy hh:nn", od) + " -> " + e.what());
            ds.FieldByName("ZNANYLEKARZ").Clear();
        }
    }
    // DyzurAppend has already assigned a key, so this serves the generated rows. The key must
    // exist before the block below, because OpublikujDyzury later finds the stored duty by it.
    if (ds.State() == TDataSetState::dsInsert && ds.FieldByName("KLUCZ").AsInteger() == 0)
        ds.FieldByName("KLUCZ").SetAsInteger(work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza"));
    if (!dozodor.empty()) {
        const std::int64_t usluga = ds.FieldByName("ZNANYLEKARZ").AsInteger();
        // A duty kept under the same service is sent again only when asked.
        if (tworzenieMiesiaca_ || usluga != DyzurZnanyLekarzBefore || aktualizujZnanegoLekarza_)
            doZnanegoLekarza_.push_back({ds.FieldByName("KLUCZ").AsInteger(), dozodor,
                                         tworzenieMiesiaca_ || DyzurZnanyLekarzBefore <= 0, tworzenieMiesiaca_});
    }
    if (generowanie_)
        generowane_.emplace_back(od, doCzasu);
}

// Reads a list with one "name=unit" pair per line, so a line "Biuro=12" gives the pair "Biuro" and
// "12". The first equals sign divides the line, a last line without a line break is still read,
// and blank lines or lines without the sign are skipped. DyzurUtworzMiesiac uses the number of
// pairs to decide on a single batch.
std::vector<std::pair<std::string, std::string>> DozodoryZnanegoLekarza(const TdmZnanyLekarz& zl)
{
    std::vector<std::pair<std::string, std::string>> biura;
    std::size_t poczatek = 0;
    while (poczatek < zl.Dozodory.size()) {
        std::size_t koniec = zl.Dozodory.find('\n', poczatek);
        if (koniec == std::string::npos)
            koniec = zl.Dozodory.size();
        const std::string linia = Trim(zl.Dozodory.substr(poczatek, koniec - poczatek));
        poczatek = koniec + 1;
        const std::size_t rowne = linia.find('=');
        if (linia.empty() || rowne == std::string::npos)
            continue;
        biura.emplace_back(linia.substr(0, rowne), Trim(linia.substr(rowne + 1)));
    }
    return biura;
}

// The pointer is tested first, as the portal module may be absent. A positive result also tells
// DozodorDyzuru that it may dereference the pointer.
bool TdmCzasPracy::PublikujWZnanymLekarzu(TQelClientDataSet& ds) const
{
    return dmZnanyLekarz && ds.FieldByName("ZNANYLEKARZ").AsInteger() > 0 && dmZnanyLekarz->SaDaneZNL &&
           dmZnanyLekarz->SaDaneDoktora;
}

// Call only after PublikujWZnanymLekarzu has said yes, since the portal module is used here
// without a test. The unit is compared as text, so "12" in the list matches unit 12 but "012" does
// not, and the first match wins. No match is an error and not an empty name, because the caller
// treats empty as "not to be published".
std::string TdmCzasPracy::DozodorDyzuru(TQelClientDataSet& ds) const
{
    const std::string zaklad = std::to_string(ds.FieldByName("ZAKLAD").AsInteger());
    for (const auto& [nazwa, jednostka] : DozodoryZnanegoLekarza(*dmZnanyLekarz))
        if (jednostka == zaklad)
            return nazwa;
    throw Error("Dozodor bieżącego dyżuru nie wystepuje w Znanym lekarzu");
}

std::function<void()> TdmCzasPracy::PoZapisieDyzurow()
{
    return [this] {
        // Taking the list and leaving it empty means that duties are not sent twice if this runs
        // again. The list and the batch flag are read when the function runs, not when it is
        // created, so they must still describe the save just made.
        const std::vector<PublikacjaDyzuru> publikacje = std::exchange(doZnanegoLekarza_, {});
        if (publikacje.empty() || !dmZnanyLekarz)
            return;
        // The save has committed: nothing here may undo it or raise.
        try {
            OpublikujDyzury(publikacje, paczkaMiesiaca_);
        } catch (const std::exception& e) {
            BledyZnanegoLekarza.push_back(e.what());
        } catch (...) {
            BledyZnanegoLekarza.push_back("Nierozpoznany błąd");
        }
    };
}

// Sends duties that are already committed, either as one batch or grouped by day, and collects the
// failures as texts. Duties new to the portal whose sending failed then lose their service in the
// database, and the open month is reloaded. Needs dmZnanyLekarz, which PoZapisieDyzurow checks.
void TdmCzasPracy::OpublikujDyzury(const std::vector<PublikacjaDyzuru>& publikacje, bool paczka)
{
    TdmZnanyLekarz& zl = *dmZnanyLekarz;
    struct Stored {
        std::int64_t Klucz = 0, Osoba = 0, Zaklad = 0;
        std::string Usluga;
        int Limit = 0;
        TDateTime Od = 0, Do = 0;
    };
    // Reads the row query_ currently stands on, so both queries using it must select the same
    // seven columns.
    const auto wiersz = [this]() {
        return Stored{query_.FieldByName("KLUCZ").AsInteger(),
                      query_.FieldByName("OSOBA").AsInteger(),
                      query_.FieldByName("ZAKLAD").AsInteger(),
                      std::to_string(query_.FieldByName("ZNANYLEKARZ").AsInteger()),
                      static_cast<int>(query_.FieldByName("LIMIT_W").AsInteger()),
                      query_.FieldByName("DATA_OD").AsDateTime(),
                      query_.FieldByName("DATA_DO").AsDateTime()};
    };
    // Each duty as it was stored; one rolled back or changed meanwhile
    // (its service gone) is not sent.
    std::vector<std::pair<PublikacjaDyzuru, Stored>> zapisane;
    for (const PublikacjaDyzuru& p : publikacje) {
        query_.Close();
        query_.CommandText = "SELECT Klucz, Osoba, Zaklad, ZnanyLekarz, Limit_w, Data_od, Data_do FROM Dyzur "
                             "WHERE Klucz = ? AND ZnanyLekarz > 0";
        query_.Params = {Variant(p.Klucz)};
        query_.Open();
        if (!query_.IsEmpty())
            zapisane.emplace_back(p, wiersz());
        query_.Close();
    }
    // A failed send: the duties that were not in the portal before are left
    // without their service, each in a short write of its own, so the
    // duty tells what the portal holds.
    std::vector<std::int64_t> nieWyslane;
    const auto nieudane = [&](const std::vector<std::pair<PublikacjaDyzuru, Stored>>& dyzury) {
        for (const auto& [p, d] : dyzury)
            if (p.Nowa)
                nieWyslane.push_back(p.Klucz);
    };
    if (paczka) {
        // A generated month of the only office: one request for all of it.
        if (zapisane.empty())
            return;
        bool wyslano = false;
        zl.CreateDoctorSlots();
        try {
            for (const auto& [p, d] : zapisane)
                zl.AddDoctorSlot(d.Usluga, d.Limit, d.Od, d.Do);
            // The office of the first duty serves for all of them, because the batch mode is
            // chosen only when the portal link has exactly one office.
            wyslano = zl.SendDoctorSlots(zapisane.front().first.Dozodor);
        } catch (const std::exception& e) {
            zl.ErrorText = e.what();
        }
        // Placed after the catch so that the prepared slots are released whether the sending
        // succeeded, was refused or threw an exception. The error text is kept in zl.ErrorText and
        // read just below.
        zl.FreeDoctorSlots();
        if (!wyslano) {
            BledyZnanegoLekarza.push_back(zl.ErrorText);
            nieudane(zapisane);
        }
    } else {
        // The portal keeps a day's slots together: each day of a unit goes
        // in one request with the person's other published duties of the
        // unit that day, a lone duty as one slot.
        std::vector<bool> wyslane(zapisane.size(), false);
        // A mark in wyslane means that the duty has been put into a group, not that the portal
        // accepted it. With duties on Monday, Tuesday and again Monday in one unit, the first pass
        // takes both Mondays, the second the Tuesday, and the third finds its duty marked and
        // moves on.
        for (std::size_t i = 0; i < zapisane.size(); ++i) {
            if (wyslane[i])
                continue;
            const Stored& d = zapisane[i].second;
            const std::string& dozodor = zapisane[i].first.Dozodor;
            std::vector<std::pair<PublikacjaDyzuru, Stored>> dnia;
            for (std::size_t j = i; j < zapisane.size(); ++j)
                if (!wyslane[j] && zapisane[j].second.Osoba == d.Osoba && zapisane[j].second.Zaklad == d.Zaklad &&
                    DateOf(zapisane[j].second.Od) == DateOf(d.Od)) {
                    wyslane[j] = true;
                    dnia.push_back(zapisane[j]);
                }
            std::vector<Stored> inne;
            query_.Close();
            query_.CommandText = "SELECT Klucz, Osoba, Zaklad, ZnanyLekarz, Limit_w, Data_od, Data_do FROM Dyzur "
                                 "WHERE Osoba = ? AND Zaklad = ? AND ZnanyLekarz > 0 AND Data_od >= ? AND Data_od < ? "
                                 "ORDER BY Data_od";
            query_.Params = {Variant(d.Osoba), Variant(d.Zaklad), Variant::FromDateTime(DateOf(d.Od)),
                             Variant::FromDateTime(DateOf(d.Od) + 1)};
            query_.Open();
            for (query_.First(); !query_.Eof(); query_.Next()) {
                const Stored s = wiersz();
                // Leaves out the duties already in this group, which the query finds too because
                // they are stored; without the test they would be added to the request twice.
                if (std::none_of(dnia.begin(), dnia.end(), [&](const auto& x) { return x.second.Klucz == s.Klucz; }))
                    inne.push_back(s);
            }
            query_.Close();
            // A generated duty's failure is told with its start.
            const std::string przed =
                zapisane[i].first.Generowana ? FormatDateTime("dd-mm-yyyy hh:nn", d.Od) + " -> " : std::string();
            bool wyslano = false;
            std::string blad;
            if (dnia.size() == 1 && inne.empty()) {
                try {
                    wyslano = zl.NewDoctorSlot(dozodor, d.Usluga, d.Od, d.Do, d.Limit);
                    // The text is prepared whatever the result and is used only when wyslano is
                    // false.
                    blad = "Błąd zapisu do znanego lekarza : " + zl.ErrorText;
                } catch (const std::exception& e) {
                    blad = e.what();
                }
            } else {
                zl.CreateDoctorSlots();
                try {
                    for (const auto& [p, s] : dnia)
                        zl.AddDoctorSlot(s.Usluga, s.Limit, s.Od, s.Do);
                    for (const Stored& s : inne)
                        zl.AddDoctorSlot(s.Usluga, s.Limit, s.Od, s.Do);
                    wyslano = zl.SendDoctorSlots(dozodor);
                    blad = zl.ErrorText;
                } catch (const std::exception& e) {
                    blad = e.what();
                }
                zl.FreeDoctorSlots();
            }
            if (!wyslano) {
                BledyZnanegoLekarza.push_back(przed + blad);
                // The whole group is handed over, since it went as one request. The duties in inne
                // are not included: their service stays as stored even when the request fails.
                nieudane(dnia);
            }
        }
    }
    if (nieWyslane.empty())
        return;
    for (const std::int64_t klucz : nieWyslane)
        try {
            // One transaction for each duty, so a failure to clear one is reported and the rest
            // are still cleared.
            work_.Run([&] {
                query_.QuickExecSQL("UPDATE Dyzur SET ZnanyLekarz = NULL WHERE Klucz = ?", {}, {Variant(klucz)});
            });
        } catch (const std::exception& e) {
            BledyZnanegoLekarza.push_back(e.what());
        }
    // The open month shows the duties as they are now.
    if (Dyzur.Active() && !Editing(Dyzur) && dyzurMiesiac_ > 0) {
        // Reopening loses the position in the list, so the current key is kept and looked up
        // afterwards; 0 stands for an empty month. The reload is skipped during an edit, because
        // closing the dataset would discard what the user is typing.
        const Variant biezacy(Dyzur.IsEmpty() ? std::int64_t{0} : Dyzur.FieldByName("KLUCZ").AsInteger());
        DyzurOtwarcie(dyzurOsoba_, dyzurAngaz_, dyzurRok_, dyzurMiesiac_);
        Dyzur.Locate("KLUCZ", {biezacy});
    }
}

// The locks last until the transaction ends, so this must be called inside work_.Run and before
// the checks or changes it protects.
void TdmCzasPracy::ZablokujDyzuryMiesiaca()
{
    // The rows a booking locks too: a booking made since the checks before
    // the transaction is seen by the checks run again, and one made later
    // waits for this transaction.
    ZBlokadaWiersza(query_, [&] {
        query_.QuickExecSQL("SELECT Klucz FROM Dyzur WHERE Osoba = ? AND Angaz = ? AND Data_od >= ? AND Data_od < ? "
                            "WITH LOCK",
                            {}, MiesiacParametry());
    });
}

// Locks, checks, then deletes, all in one transaction. An error from the check leaves the
// transaction before the DELETE, so the month is removed whole or not at all. With no month chosen
// nothing happens.
void TdmCzasPracy::DyzurUsunMiesiac()
{
    if (dyzurMiesiac_ < 1)
        return;
    work_.Run([&] {
        ZablokujDyzuryMiesiaca();
        SprawdzUsuniecieMiesiaca();
        query_.QuickExecSQL("DELETE FROM Dyzur WHERE Osoba = ? AND Angaz = ? AND Data_od >= ? AND Data_od < ?", {},
                            MiesiacParametry());
    });
    DyzurOtwarcie(dyzurOsoba_, dyzurAngaz_, dyzurRok_, dyzurMiesiac_);
}

// Has no upper limit: a holiday in a later month or year also gives true. It tells whether
// holidays are entered from this month onwards, not whether the month itself contains one.
bool TdmCzasPracy::SaSwietaOd(int rok, int miesiac)
{
    return work_.Value("SELECT COUNT(Data) FROM SWIETA WHERE Data >= ?",
                       {Variant::FromDateTime(EncodeDate(rok, miesiac, 1))})
               .AsInteger() > 0;
}

// Refuses by throwing and returns quietly when the month may be deleted. Orders in state 'R' do
// not stop a month from being deleted, whereas DyzurUsun refuses a single duty that has an order
// in whatever state.
void TdmCzasPracy::SprawdzUsuniecieMiesiaca()
{
    if (dyzurMiesiac_ < 1)
        return;
    // Used as a subquery with the same four placeholders, so MiesiacParametry fits the outer
    // statement unchanged; a further placeholder before it would shift the values.
    const std::string dyzury = "SELECT Klucz FROM Dyzur WHERE Osoba = ? AND Angaz = ? AND Data_od >= ? AND Data_od < ?";
    if (work_.Value("SELECT COUNT(*) FROM Zlecenia WHERE Stan <> 'R' AND Dyzur IN (" + dyzury + ")",
                    MiesiacParametry())
            .AsInteger() > 0)
        throw Error("Występują zlecenia związane z dyżurami z harmonogramu");
    if (work_.Value("SELECT COUNT(*) FROM Dyzur WHERE Osoba = ? AND Angaz = ? AND Data_od >= ? AND Data_od < ? "
                    "AND (WPortalu > 0 OR ZnanyLekarz > 0)",
                    MiesiacParametry())
            .AsInteger() > 0)
        throw Error("Dyżury miesiąca przekazano do portalu / Znanego Lekarza");
}

void TdmCzasPracy::DyzurBlokadaMiesiaca(bool blokada)
{
    if (dyzurMiesiac_ < 1)
        return;
    std::vector<Variant> parametry = MiesiacParametry();
    // The SET placeholder stands first in the statement, so its value goes in front of the month's
    // four. Blocking writes "T" and unblocking writes null.
    parametry.insert(parametry.begin(), blokada ? Variant(std::string("T")) : Variant());
    work_.Run([&] {
        ZablokujDyzuryMiesiaca();
        query_.QuickExecSQL("UPDATE Dyzur SET BlokujRezerwacje = ? WHERE Osoba = ? AND Angaz = ? AND Data_od >= ? "
                            "AND Data_od < ?",
                            {}, parametry);
    });
    DyzurOtwarcie(dyzurOsoba_, dyzurAngaz_, dyzurRok_, dyzurMiesiac_);
}

// Opens a new row with suggested values and leaves it unsaved; DyzurZapisz or DyzurAnuluj finishes
// it. Unit, kind of work and limits are copied from the current row, which has to be read before
// Append makes the new row current.
void TdmCzasPracy::DyzurAppend()
{
    if (dyzurMiesiac_ < 1)
        throw Error("Nie wskazano miesiąca");
    if (!Dyzur.Active())
        DyzurOtwarcie(dyzurOsoba_, dyzurAngaz_, dyzurRok_, dyzurMiesiac_);
    TDateTime dzien = 0;
    std::int64_t zaklad = 0;
    std::int64_t limit = 0, jednorazowo = 0;
    std::string typ;
    if (!Dyzur.IsEmpty()) {
        dzien = DataLubZero(Dyzur, "DATA_OD");
        zaklad = Dyzur.FieldByName("ZAKLAD").AsInteger();
        limit = Dyzur.FieldByName("LIMIT_W").AsInteger();
        jednorazowo = Dyzur.FieldByName("JEDNORAZOWO").AsInteger();
        typ = TrimmedText(Dyzur, "TYP_DYZURU");
    }
    // Suggests the day after the current duty. With no duty, 0 becomes 1, which fails the test
    // below, so today is taken. The clamp then keeps the day inside the open month: after a duty
    // on 30 June the suggestion of 1 July goes back to 30 June, and an empty June opened in
    // September also gives 30 June.
    dzien += 1;
    if (!(dzien > 2))
        dzien = Today();
    const TDateTime pierwszy = EncodeDate(dyzurRok_, dyzurMiesiac_, 1);
    const TDateTime ostatni = pierwszy + DaysInMonth(dyzurRok_, dyzurMiesiac_) - 1;
    dzien = std::clamp(dzien, pierwszy, ostatni);
    // The key is fetched before Append, so if no key can be given there is no half-filled row left
    // in the dataset.
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza");
    Dyzur.Append();
    Dyzur.FieldByName("KLUCZ").SetAsInteger(klucz);
    Dyzur.FieldByName("OSOBA").SetAsInteger(dyzurOsoba_);
    Dyzur.FieldByName("ANGAZ").SetAsInteger(dyzurAngaz_);
    Dyzur.FieldByName("DATA_OD").SetAsDateTime(dzien + CzasMinut(8 * 60));
    Dyzur.FieldByName("DATA_DO").SetAsDateTime(dzien + CzasMinut(16 * 60));
    if (zaklad > 0)
        Dyzur.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    // A limit below 1, whether copied or missing, is replaced by 15, and JEDNORAZOWO by 1.
    Dyzur.FieldByName("LIMIT_W").SetAsInteger(limit < 1 ? 15 : limit);
    Dyzur.FieldByName("JEDNORAZOWO").SetAsInteger(jednorazowo < 1 ? 1 : jednorazowo);
    if (!typ.empty())
        Dyzur.FieldByName("TYP_DYZURU").SetAsString(typ);
    Dyzur.FieldByName("LP_START").SetAsInteger(1);
}

// Must be called inside the write transaction. Generating and saving by hand use the same name,
// which makes them wait for each other. The dots keep pairs apart: person 1 with employment 23
// gives "DYZUR.1.23", person 12 with employment 3 gives "DYZUR.12.3".
void TdmCzasPracy::BlokujOsobe(std::int64_t osoba, std::int64_t angaz)
{
    LockResourceInTransaction(system_, "DYZUR." + std::to_string(osoba) + "." + std::to_string(angaz));
}

// Saves the duty being edited; without an open edit it does nothing. The question to the user, the
// lists for the portal and the batch flag are settled first, then the lock, the late check for
// orders, Post and ApplyUpdates run in one transaction, and the portal is contacted after the
// commit.
void TdmCzasPracy::DyzurZapisz()
{
    if (!Dyzur.Active() || !Editing(Dyzur))
        return;
    // The question comes before the write transaction: whether a duty kept
    // under the same service is sent to the booking portal again.
    aktualizujZnanegoLekarza_ = false;
    // Asked only when an existing duty keeps its portal service. A new duty or a changed service
    // is sent without a question, as the condition in DyzurPrzedZapisem shows.
    if (Dyzur.State() == TDataSetState::dsEdit && PublikujWZnanymLekarzu(Dyzur) &&
        Dyzur.FieldByName("ZNANYLEKARZ").AsInteger() == DyzurZnanyLekarzBefore)
        aktualizujZnanegoLekarza_ = AskYesNo("Czy aktualizować dane w Znanym Lekarzu ?");
    BledyZnanegoLekarza.clear();
    doZnanegoLekarza_.clear();
    paczkaMiesiaca_ = false;
    // The checks run in the write transaction under the person's lock: a
    // duty another workstation saves meanwhile is seen by the overlap test.
    Dyzur.SaveOrKeepEditing([&] {
        work_.Run([&] {
            BlokujOsobe(Dyzur.FieldByName("OSOBA").AsInteger(), Dyzur.FieldByName("ANGAZ").AsInteger());
            // A booking made on the duty since its edit began, with the
            // duty's row locked as a booking locks it: the change is refused
            // (the question, if any, is asked when the edit starts again).
            if (Dyzur.State() == TDataSetState::dsEdit && !zleceniaPrzyEdycji_ && !PodczasBlokowania &&
                !ObslugaPortalu) {
                const Variant klucz(Dyzur.FieldByName("KLUCZ").AsInteger());
                ZBlokadaWiersza(query_, [&] {
                    query_.QuickExecSQL("SELECT Klucz FROM Dyzur WHERE Klucz = ? WITH LOCK", {}, {klucz});
                });
                // Queried after the row lock is taken; asked before it, an order booked between
                // the query and the lock would be missed.
                if (work_.Exists("SELECT FIRST 1 1 FROM Zlecenia WHERE Dyzur = ?", {klucz}))
                    throw Error(kZleceniaDyzuru);
            }
            Dyzur.Post();
            Dyzur.ApplyUpdates(0);
        }, PoZapisieDyzurow());
    });
}

// Drops only the row being edited and is harmless when no edit is open.
void TdmCzasPracy::DyzurAnuluj()
{
    if (Dyzur.Active() && Editing(Dyzur))
        Dyzur.Cancel();
}

void TdmCzasPracy::DyzurUsun()
{
    if (!Dyzur.Active() || Dyzur.IsEmpty())
        return;
    // The key is read once at the start, so the lock and the order check concern the same duty.
    const Variant klucz(Dyzur.FieldByName("KLUCZ").AsInteger());
    work_.Run([&] {
        // The row a booking locks too: a booking made meanwhile is seen here,
        // and one made later waits for this delete and then finds no duty.
        bool wPortalu = false, wZnanymLekarzu = false;
        ZBlokadaWiersza(query_, [&] {
            query_.QuickExecSQL("SELECT Klucz, Wportalu, ZnanyLekarz FROM Dyzur WHERE Klucz = ? WITH LOCK", {},
                                {klucz});
            if (query_.Active() && !query_.IsEmpty()) {
                // The portal marks come from the row just locked and not from the open dataset,
                // which may have been loaded before another workstation published the duty. They
                // are copied into local variables here and judged after the locking call has
                // returned.
                wPortalu = query_.FieldByName("WPORTALU").AsInteger() > 0;
                wZnanymLekarzu = query_.FieldByName("ZNANYLEKARZ").AsInteger() > 0;
            }
        });
        if (wPortalu)
            throw Error("Opis dyżuru jest w portalu");
        if (wZnanymLekarzu)
            throw Error("Opis dyżuru jest w Znanym Lekarzu");
        if (work_.Exists("SELECT FIRST 1 1 FROM Zlecenia WHERE Dyzur = ?", {klucz}))
            throw Error(kZleceniaDyzuru);
        // Reached only when none of the checks above has thrown; an error from them leaves the
        // transaction with the duty still in place.
        work_.DeleteRow(Dyzur);
    });
}

// Month 0 is the sign for "no month chosen": DyzurAppend then raises an error, while deleting or
// blocking the month simply returns. The person and employment keep their old values until
// DyzurOtwarcie sets them again.
void TdmCzasPracy::DyzurWyczysc()
{
    Dyzur.Close();
    dyzurRok_ = 0;
    dyzurMiesiac_ = 0;
}

} // namespace qel
