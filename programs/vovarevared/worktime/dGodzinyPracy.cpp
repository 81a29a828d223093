// Worked hours in the working-time module: a person's blocks of hours of a
// month, typed or copied from the duties no absence covers, and the month's
// summary of due and real hours per day, unit, kind of work and kind of
// absence.
#include "dAngaze.h"
#include "MinutyDnia.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "dCzasPracy.h"
#include "dCzasPracyPomoc.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

namespace qel {

namespace {

// An absence that covers a duty D: of the same person and employment, of a
// kind that stops work, begun on or before the duty's start and ending on
// or after it or on its day.
constexpr const char* kNieobecnoscPokrywa =
    "SELECT 1 FROM NIEOBECNOSCI N JOIN RODZAJE_NIEOBECNOSCI R ON R.IDENT = N.TYP "
    "WHERE N.OSOBA = D.OSOBA AND N.ANGAZ = D.ANGAZ AND COALESCE(R.RODZAJ, '') NOT IN ('I.DLG', 'I.NUS') "
    "AND N.POCZATEK <= D.DATA_OD AND (N.KONIEC >= D.DATA_OD OR CAST(N.KONIEC AS DATE) = CAST(D.DATA_OD AS DATE))";

} // namespace

// Gives the four parameters shared by the month queries here, in the order of their placeholders:
// person, employment, first day, first day of the next month. The upper bound is meant for a
// strict "<", so a block starting on the last day at 23:30 still belongs to the month. For
// February 2024 the bounds are 1 February and 1 February + 29, that is 1 March.
std::vector<Variant> TdmCzasPracy::MiesiacGodzin(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac) const
{
    if (miesiac < 1 || miesiac > 12)
        throw Error("Nieprawidłowy miesiąc");
    const TDateTime pierwszy = EncodeDate(rok, miesiac, 1);
    return {Variant(osoba), Variant(angaz), Variant::FromDateTime(pierwszy),
            Variant::FromDateTime(pierwszy + DaysInMonth(rok, miesiac))};
}

// Loads the stored blocks and remembers whose month is shown; GodzinyPrzedZapisem,
// Godz_pracyAppend and the refresh checks rely on these fields.
void TdmCzasPracy::Godz_pracyOtwarcie(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    // Built before any field changes, so a month outside 1 to 12 throws while the previous
    // selection and open rows are still intact.
    const std::vector<Variant> parametry = MiesiacGodzin(osoba, angaz, rok, miesiac);
    godzOsoba_ = osoba;
    godzAngaz_ = angaz;
    godzRok_ = rok;
    godzMiesiac_ = miesiac;
    Godz_pracy.Close();
    Godz_pracy.CommandText =
        "SELECT * FROM Godz_pracy WHERE Osoba = ? AND Angaz = ? AND Data_od >= ? AND Data_od < ? ORDER BY Data_od";
    Godz_pracy.Params = parametry;
    Godz_pracy.Open();
}

// Checks and completes one block before it is stored: required fields, start within the open
// month, end recomputed, no overlap, key. The order matters, since the overlap test needs the
// recomputed end.
void TdmCzasPracy::GodzinyPrzedZapisem(TQelClientDataSet& ds)
{
    if (TrimmedText(ds, "TYP_DYZURU").empty() || ds.FieldByName("ZAKLAD").AsInteger() <= 0)
        throw Error("Brak rodzaju pracy / jednostki organizacyjnej");
    if (ds.FieldByName("DATA_OD").IsNull())
        throw Error("Czas pracy nie z bieżącego miesiąca");
    const TDateTime od = ds.FieldByName("DATA_OD").AsDateTime();
    // With no month selected (0, as Godz_pracyWyczysc leaves it) the month check is skipped.
    if (godzMiesiac_ > 0) {
        const TDateTime pierwszy = EncodeDate(godzRok_, godzMiesiac_, 1);
        if (od < pierwszy || od >= pierwszy + DaysInMonth(godzRok_, godzMiesiac_))
            throw Error("Czas pracy nie z bieżącego miesiąca");
    }
    // The end lies on the start's day, or on the next one when its time is
    // not after the start's.
    const int minutyOd = MinutyCzasu(od);
    const int minutyDo = ds.FieldByName("DATA_DO").IsNull() ? minutyOd : MinutyCzasu(ds.FieldByName("DATA_DO").AsDateTime());
    // Only the time of DATA_DO counts; its date is replaced. A start at 22:00 with an end at 06:00
    // gives 1320 >= 360, so the block ends at 06:00 the next day. Equal times, or an empty end,
    // give a block of 24 hours.
    const TDateTime doCzasu = DateOf(od) + (minutyOd >= minutyDo ? 1 : 0) + CzasMinut(minutyDo);
    ds.FieldByName("DATA_DO").SetAsDateTime(doCzasu);
    // Both comparisons are strict, so 08:00-16:00 and 16:00-20:00 may touch without clashing. The
    // row's own key is left out, or an edited block would clash with its stored self. During a
    // copy the earlier blocks still wait in the change log, where the query cannot see them, so
    // they are compared from kopiowane_.
    const bool nalozenie =
        work_.Exists("SELECT FIRST 1 1 FROM Godz_pracy WHERE Osoba = ? AND Angaz = ? AND Klucz <> ? AND Data_od < ? "
                     "AND Data_do > ?",
                     {Variant(ds.FieldByName("OSOBA").AsInteger()), Variant(ds.FieldByName("ANGAZ").AsInteger()),
                      Variant(ds.FieldByName("KLUCZ").AsInteger()), Variant::FromDateTime(doCzasu),
                      Variant::FromDateTime(od)}) ||
        (kopiowanie_ && std::any_of(kopiowane_.begin(), kopiowane_.end(),
                                    [&](const auto& k) { return k.first < doCzasu && k.second > od; }));
    if (nalozenie)
        throw Error("Wystąpiło nałożenie na inny czas pracy");
    // Godz_pracyAppend and the monthly copy set the key themselves; only an inserted row still at
    // 0 gets one here.
    if (ds.State() == TDataSetState::dsInsert && ds.FieldByName("KLUCZ").AsInteger() == 0)
        ds.FieldByName("KLUCZ").SetAsInteger(work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza"));
    // Recorded only once all checks have passed, for comparison with the later blocks of the same
    // copy.
    if (kopiowanie_)
        kopiowane_.emplace_back(od, doCzasu);
}

// Copies the duties not covered by an absence into worked hours. Blocks already stored for the
// month are not removed first, so a duty overlapping one of them stops the whole copy.
void TdmCzasPracy::Godz_pracyUtworzMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    if (!Godz_pracy.Active() || godzOsoba_ != osoba || godzAngaz_ != angaz || godzRok_ != rok ||
        godzMiesiac_ != miesiac)
        Godz_pracyOtwarcie(osoba, angaz, rok, miesiac);
    TDateTime od = 0, doDnia = 0;
    OkresAngazuWMiesiacu(query_, angaz, 0, rok, miesiac, od, doDnia);

    struct Blok {
        std::int64_t Zaklad;
        std::string Typ;
        TDateTime Od, Do;
    };
    // The duties are held in memory so that the shared query_ is closed before the rows are
    // written.
    std::vector<Blok> bloki;
    query_.Close();
    query_.CommandText = std::string("SELECT D.ZAKLAD, D.TYP_DYZURU, D.DATA_OD, D.DATA_DO FROM DYZUR D "
                                     "WHERE D.OSOBA = ? AND D.ANGAZ = ? AND D.DATA_OD >= ? AND D.DATA_OD < ? "
                                     "AND NOT EXISTS (") +
                         kNieobecnoscPokrywa + ") ORDER BY D.DATA_OD";
    // The last day of the period is included by using the day after it as a strict bound: a period
    // ending on 31 March reads starts before 1 April.
    query_.Params = {Variant(osoba), Variant(angaz), Variant::FromDateTime(DateOf(od)),
                     Variant::FromDateTime(DateOf(doDnia) + 1)};
    query_.Open();
    for (query_.First(); !query_.Eof(); query_.Next())
        bloki.push_back({query_.FieldByName("ZAKLAD").AsInteger(), TrimmedText(query_, "TYP_DYZURU"),
                         query_.FieldByName("DATA_OD").AsDateTime(),
                         query_.FieldByName("DATA_DO").IsNull() ? 0 : query_.FieldByName("DATA_DO").AsDateTime()});
    query_.Close();

    // One transaction under the person's lock: a refused block leaves
    // nothing of the copy, neither stored nor waiting in the change log.
    try {
        WylaczoneKontrolki wylaczone(Godz_pracy);
        Flaga kopia(kopiowanie_);
        // The list is not emptied when a copy ends, so blocks left from the previous one would
        // otherwise count as overlaps.
        kopiowane_.clear();
        work_.Run([&] {
            BlokujOsobe(osoba, angaz);
            for (const Blok& b : bloki) {
                Godz_pracy.Append();
                Godz_pracy.FieldByName("KLUCZ").SetAsInteger(work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza"));
                Godz_pracy.FieldByName("OSOBA").SetAsInteger(osoba);
                Godz_pracy.FieldByName("ANGAZ").SetAsInteger(angaz);
                // A duty without a unit leaves ZAKLAD unset, which GodzinyPrzedZapisem refuses.
                if (b.Zaklad > 0)
                    Godz_pracy.FieldByName("ZAKLAD").SetAsInteger(b.Zaklad);
                Godz_pracy.FieldByName("TYP_DYZURU").SetAsString(b.Typ);
                Godz_pracy.FieldByName("DATA_OD").SetAsDateTime(b.Od);
                Godz_pracy.FieldByName("DATA_DO").SetAsDateTime(b.Do);
                Godz_pracy.Post();
            }
            if (Godz_pracy.ChangeCount() > 0)
                Godz_pracy.ApplyUpdates(0);
        });
    } catch (...) {
        // A row still being edited is dropped first, then the posted but unapplied ones; reopening
        // shows the stored state before the error goes on to the caller.
        if (Editing(Godz_pracy))
            Godz_pracy.Cancel();
        Godz_pracy.CancelUpdates();
        Godz_pracyOtwarcie(osoba, angaz, rok, miesiac);
        throw;
    }
    Godz_pracyOtwarcie(osoba, angaz, rok, miesiac);
}

// Deletes directly in the table, so the dataset is reopened afterwards, but only when it shows
// this very month.
void TdmCzasPracy::Godz_pracyUsunMiesiac(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    const std::vector<Variant> parametry = MiesiacGodzin(osoba, angaz, rok, miesiac);
    work_.Run([&] {
        query_.QuickExecSQL("DELETE FROM Godz_pracy WHERE Osoba = ? AND Angaz = ? AND Data_od >= ? AND Data_od < ?",
                            {}, parametry);
    });
    if (Godz_pracy.Active() && godzOsoba_ == osoba && godzAngaz_ == angaz && godzRok_ == rok &&
        godzMiesiac_ == miesiac)
        Godz_pracyOtwarcie(osoba, angaz, rok, miesiac);
}

// Starts a new block with proposed values and leaves it in editing; Godz_pracyZapisz stores it and
// Godz_pracyAnuluj drops it.
void TdmCzasPracy::Godz_pracyAppend()
{
    if (godzMiesiac_ < 1)
        throw Error("Nie wskazano miesiąca");
    if (!Godz_pracy.Active())
        Godz_pracyOtwarcie(godzOsoba_, godzAngaz_, godzRok_, godzMiesiac_);
    TDateTime dzien = Today();
    std::int64_t zaklad = 0;
    std::string typ;
    // The proposal follows the current row, which need not be the last of the month: the next day,
    // with the same unit and kind of work.
    if (!Godz_pracy.IsEmpty()) {
        dzien = DateOf(Godz_pracy.FieldByName("DATA_OD").AsDateTime()) + 1;
        zaklad = Godz_pracy.FieldByName("ZAKLAD").AsInteger();
        typ = TrimmedText(Godz_pracy, "TYP_DYZURU");
    }
    const TDateTime pierwszy = EncodeDate(godzRok_, godzMiesiac_, 1);
    // Keeps the proposal inside the open month. After a block on 30 April the next day would be 1
    // May, so 30 April is proposed again; a today outside the month becomes its first or last day.
    dzien = std::clamp(dzien, pierwszy, pierwszy + DaysInMonth(godzRok_, godzMiesiac_) - 1);
    // Taken before Append, so a failure to get a key leaves no half-filled row behind.
    const std::int64_t klucz = work_.NewKey("GET_UNIQUE_KEY_GEN", "Nie można nadać klucza");
    Godz_pracy.Append();
    Godz_pracy.FieldByName("KLUCZ").SetAsInteger(klucz);
    Godz_pracy.FieldByName("OSOBA").SetAsInteger(godzOsoba_);
    Godz_pracy.FieldByName("ANGAZ").SetAsInteger(godzAngaz_);
    Godz_pracy.FieldByName("DATA_OD").SetAsDateTime(dzien + CzasMinut(8 * 60));
    Godz_pracy.FieldByName("DATA_DO").SetAsDateTime(dzien + CzasMinut(16 * 60));
    if (zaklad > 0)
        Godz_pracy.FieldByName("ZAKLAD").SetAsInteger(zaklad);
    if (!typ.empty())
        Godz_pracy.FieldByName("TYP_DYZURU").SetAsString(typ);
}

void TdmCzasPracy::Godz_pracyZapisz()
{
    if (!Godz_pracy.Active() || !Editing(Godz_pracy))
        return;
    Godz_pracy.SaveOrKeepEditing([&] {
        work_.Run([&] {
            // The lock comes before Post, because the overlap check compares with stored blocks
            // and another save for the same person must not slip in between.
            BlokujOsobe(Godz_pracy.FieldByName("OSOBA").AsInteger(), Godz_pracy.FieldByName("ANGAZ").AsInteger());
            Godz_pracy.Post();
            Godz_pracy.ApplyUpdates(0);
        });
    });
}

void TdmCzasPracy::Godz_pracyAnuluj()
{
    if (Godz_pracy.Active() && Editing(Godz_pracy))
        Godz_pracy.Cancel();
}

void TdmCzasPracy::Godz_pracyUsun()
{
    if (Godz_pracy.Active() && !Godz_pracy.IsEmpty())
        work_.DeleteRow(Godz_pracy);
}

// Month 0 means that nothing is selected: Godz_pracyAppend then refuses to work until
// Godz_pracyOtwarcie is called again.
void TdmCzasPracy::Godz_pracyWyczysc()
{
    Godz_pracy.Close();
    godzRok_ = 0;
    godzMiesiac_ = 0;
}

void TdmCzasPracy::Czas_pracyOtwarcie(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    // Reset at every opening, since the rows of Czas_pracy are about to change.
    rodzajeWczytane_ = false;
    Czas_pracy.Close();
    Czas_pracy.CommandText = "SELECT * FROM Czas_pracy WHERE Osoba = ? AND Angaz = ? AND Data >= ? AND Data < ? "
                             "ORDER BY Data, Zaklad, Typ_dyzuru, Rodzaj_nieobecnosci";
    Czas_pracy.Params = MiesiacGodzin(osoba, angaz, rok, miesiac);
    Czas_pracy.Open();
}

void TdmCzasPracy::Czas_pracyUsun(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    const std::vector<Variant> parametry = MiesiacGodzin(osoba, angaz, rok, miesiac);
    work_.Run([&] {
        query_.QuickExecSQL("DELETE FROM Czas_pracy WHERE Osoba = ? AND Angaz = ? AND Data >= ? AND Data < ?", {},
                            parametry);
    });
}

// Rebuilds the month's summary from duties (due hours) and worked blocks (real hours), replacing
// what was stored. A duty of 08:00-16:00 without absence and a block of 08:00-14:00 of the same
// unit and kind share one row with 8 due and 6 real. If an absence covers the duty, the 8 go to a
// row of that absence and the 6 stay in the row "-".
void TdmCzasPracy::ObliczCzas_pracy(std::int64_t osoba, std::int64_t angaz, int rok, int miesiac)
{
    const std::vector<Variant> parametry = MiesiacGodzin(osoba, angaz, rok, miesiac);
    // The rows by day, unit, kind of work and kind of absence; each sum
    // rounded at every addition, as the rows were added one by one.
    using Klucz = std::tuple<std::int64_t, std::int64_t, std::string, std::string>;
    // An empty optional means that no duty or no block fed the row, and its column is then left
    // unset, which differs from a sum of 0.
    struct Godziny {
        std::optional<double> Nal, Rz;
    };
    std::map<Klucz, Godziny> wiersze;
    // With four decimals kept, three blocks of 20 minutes add up to 0.3333, 0.6666 and 0.9999, not
    // 1. Rounding only the final sum would change such results.
    const auto dodaj = [](std::optional<double>& suma, double godziny) {
        suma = RoundValue(4, suma.value_or(0) + godziny);
    };
    // Runs one of the two statements, which take the same four parameters, and adds its rows to
    // the map. Only the duty statement returns NIEOBECNOSC, so the flag decides both whether it is
    // read and which sum grows.
    const auto czytaj = [&](const std::string& sql, bool nalezne) {
        query_.Close();
        query_.CommandText = sql;
        query_.Params = parametry;
        query_.Open();
        for (query_.First(); !query_.Eof(); query_.Next()) {
            const TDateTime od = query_.FieldByName("DATA_OD").AsDateTime();
            // A missing end counts as the start, giving 0 hours, yet the row still appears in the
            // summary.
            const TDateTime doCzasu =
                query_.FieldByName("DATA_DO").IsNull() ? od : query_.FieldByName("DATA_DO").AsDateTime();
            std::string rodzaj = nalezne ? TrimmedText(query_, "NIEOBECNOSC") : std::string();
            // The dash stands for no absence; worked hours always use it, which lets them meet
            // uncovered duties under the same key.
            if (rodzaj.empty())
                rodzaj = "-";
            // The whole part of the start is the day, so a block from 22:00 to 06:00 puts all its
            // 8 hours on the day it began.
            Godziny& g = wiersze[{static_cast<std::int64_t>(std::floor(od)), query_.FieldByName("ZAKLAD").AsInteger(),
                                  TrimmedText(query_, "TYP_DYZURU"), rodzaj}];
            dodaj(nalezne ? g.Nal : g.Rz, std::fabs(doCzasu - od) * 24);
        }
        query_.Close();
    };
    // Duties, each joined to every absence covering it; worked hours alone.
    const std::string liczone = "JOIN SLOWNIKI_PLACOWE S ON S.TYP = 'TDZ' AND S.IDENT = D.TYP_DYZURU AND "
                                "TRIM(S.INNY) = 'E' ";
    const std::string wMiesiacu = "WHERE D.OSOBA = ? AND D.ANGAZ = ? AND D.DATA_OD >= ? AND D.DATA_OD < ?";
    // The left join keeps uncovered duties, with a null absence. A duty under two absences of
    // different kinds returns twice and counts in full in both rows. The covering conditions
    // repeat those of kNieobecnoscPokrywa and must change together with them.
    czytaj("SELECT D.DATA_OD, D.DATA_DO, D.ZAKLAD, D.TYP_DYZURU, X.NIEOBECNOSC FROM DYZUR D " + liczone +
               "LEFT JOIN (SELECT N.TYP AS NIEOBECNOSC, N.OSOBA, N.ANGAZ, N.POCZATEK, N.KONIEC FROM NIEOBECNOSCI N "
               "JOIN RODZAJE_NIEOBECNOSCI R ON R.IDENT = N.TYP WHERE COALESCE(R.RODZAJ, '') NOT IN ('I.DLG', "
               "'I.NUS')) X ON X.OSOBA = D.OSOBA AND X.ANGAZ = D.ANGAZ AND X.POCZATEK <= D.DATA_OD AND (X.KONIEC >= "
               "D.DATA_OD OR CAST(X.KONIEC AS DATE) = CAST(D.DATA_OD AS DATE)) " +
               wMiesiacu,
           true);
    // GODZ_PRACY takes the alias D as well, so that the shared join and month condition fit both
    // statements.
    czytaj("SELECT D.DATA_OD, D.DATA_DO, D.ZAKLAD, D.TYP_DYZURU FROM GODZ_PRACY D " + liczone + wMiesiacu, false);

    try {
        // Deleting and writing form one transaction, so a failure does not leave the month with
        // its old summary gone and the new one incomplete.
        work_.Run([&] {
            query_.QuickExecSQL("DELETE FROM Czas_pracy WHERE Osoba = ? AND Angaz = ? AND Data >= ? AND Data < ?",
                                {}, parametry);
            // Opened after the delete, so the dataset starts without the old rows and the appended
            // ones cannot mix with them.
            Czas_pracyOtwarcie(osoba, angaz, rok, miesiac);
            WylaczoneKontrolki wylaczone(Czas_pracy);
            for (const auto& [k, g] : wiersze) {
                Czas_pracy.Append();
                Czas_pracy.FieldByName("DATA").SetAsDateTime(static_cast<TDateTime>(std::get<0>(k)));
                Czas_pracy.FieldByName("OSOBA").SetAsInteger(osoba);
                Czas_pracy.FieldByName("ANGAZ").SetAsInteger(angaz);
                Czas_pracy.FieldByName("ZAKLAD").SetAsInteger(std::get<1>(k));
                Czas_pracy.FieldByName("TYP_DYZURU").SetAsString(std::get<2>(k));
                Czas_pracy.FieldByName("RODZAJ_NIEOBECNOSCI").SetAsString(std::get<3>(k));
                // Each sum is written only if something was added to it.
                if (g.Nal)
                    Czas_pracy.FieldByName("GODZ_NAL").SetAsFloat(*g.Nal);
                if (g.Rz)
                    Czas_pracy.FieldByName("GODZ_RZ").SetAsFloat(*g.Rz);
                Czas_pracy.Post();
            }
            if (Czas_pracy.ChangeCount() > 0)
                Czas_pracy.ApplyUpdates(0);
        });
    } catch (...) {
        if (Editing(Czas_pracy))
            Czas_pracy.Cancel();
        Czas_pracy.CancelUpdates();
        throw;
    }
    // Read again from the table, in the order of the opening query.
    Czas_pracyOtwarcie(osoba, angaz, rok, miesiac);
}

} // namespace qel
