/*
 * Generates duties month by month through the working-time module and then fills some of them with
 * bookings written straight to ZLECENIA. The module works in the caller's transaction and takes
 * its settings from SYSTEMU_DANE, so these are loaded before the first month is made. The bookings
 * come second because they read back the generated DYZUR rows to learn how many places a duty has.
 * One running index over the patients is shared by both persons' duties.
 */
#include "UpdaterDemoDyzury.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelText.h"
#include "dCzasPracy.h"
#include "dSystem.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qel {

namespace {

// With namesakes FIRST 1 takes whichever row comes first, as there is no ordering. The caller
// takes a result of zero or less as nobody found.
std::int64_t Osoba(Transaction& tr, const char* nazwisko, const char* imie)
{
    return QueryValue(tr, "SELECT FIRST 1 KLUCZ FROM OSOBY WHERE NAZWISKO = ? AND IMIE = ?",
                      {Variant(std::string(nazwisko)), Variant(std::string(imie))})
        .AsInteger();
}

// The patients the bookings go to: all but the first two, whom other parts
// of the demonstration book.
std::vector<std::int64_t> Pacjenci(Transaction& tr)
{
    std::vector<std::int64_t> out;
    const std::string lista =
        QueryValue(tr, "SELECT LIST(KLUCZ, ',') FROM (SELECT KLUCZ FROM PACJENCI ORDER BY KLUCZ)").AsString();
    // An empty list is not split, because stoll throws on text without digits.
    if (!lista.empty())
        for (const std::string& klucz : SplitString(lista, ","))
            out.push_back(std::stoll(klucz));
    // With one or two patients nobody is dropped, so there is still someone to book.
    if (out.size() > 2)
        out.erase(out.begin(), out.begin() + 2);
    return out;
}

} // namespace

void AddDemoGeneratedDuties(Connection& connection, Transaction& tr)
{
    const std::int64_t internista = Osoba(tr, "Nowak", "Piotr");
    const std::int64_t pielegniarka = Osoba(tr, "Wiśniewska", "Ewa");
    if (internista <= 0 || pielegniarka <= 0)
        return;
    TdmSystem system(connection, [&tr] { return &tr; });
    TdmCzasPracy dm(system);
    dm.ProgramParams = TQelParamList(QueryValue(tr, "SELECT FIRST 1 WYKAZYDANYCH FROM SYSTEMU_DANE").AsString());
    dm.CzytajUstawienia(TQelParamList(QueryValue(tr, "SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString()));

    // The months this week and the next two weeks fall in.
    const TDateTime dzis = Today();
    // A set keeps each year and month once, so a month is not generated again for every day in it.
    std::set<std::pair<int, int>> miesiace;
    // With Sunday counted as 1 this steps back to Monday: a Wednesday is 4, (4 + 5) % 7 = 2 days
    // back, and a Sunday goes back 6.
    for (TDateTime d = dzis - (DayOfWeek(dzis) + 5) % 7; d < dzis + 21; d += 1) {
        int rok = 0, miesiac = 0, dzien = 0;
        DecodeDate(d, rok, miesiac, dzien);
        miesiace.insert({rok, miesiac});
    }
    for (const std::int64_t osoba : {internista, pielegniarka})
        for (const auto& [rok, miesiac] : miesiace) {
            dm.DyzurUtworzMiesiac(osoba, 0, rok, miesiac, false);
            // The first skipped duty is enough to stop; the exception leaves before any booking is
            // written.
            if (!dm.PominieteDyzury.empty())
                throw Error("Nie wygenerowano dyżuru " + FormatDateTime("dd-mm-yyyy hh:nn", dm.PominieteDyzury[0].Od) +
                            " : " + dm.PominieteDyzury[0].Powod);
        }

    // The bookings, one place after another from each duty's start.
    const std::vector<std::int64_t> pacjenci = Pacjenci(tr);
    // Without patients the generated duties stay, but none is booked or blocked.
    if (pacjenci.empty())
        return;
    std::size_t nastepny = 0;
    for (const std::int64_t osoba : {internista, pielegniarka}) {
        // Each entry is key:places. A duty of 240 minutes with LIMIT_W 20 and JEDNORAZOWO 2 has
        // 240 / 20 * 2 = 24 places. NULLIF turns a zero LIMIT_W into NULL, and LIST leaves such a
        // duty out instead of failing on the division.
        const std::string lista =
            QueryValue(tr, "SELECT LIST(KLUCZ || ':' || ((DATEDIFF(MINUTE FROM DATA_OD TO DATA_DO) / "
                           "NULLIF(LIMIT_W, 0)) * COALESCE(JEDNORAZOWO, 1)), ',') FROM (SELECT FIRST 5 KLUCZ, DATA_OD, "
                           "DATA_DO, LIMIT_W, JEDNORAZOWO FROM DYZUR WHERE OSOBA = ? AND DATA_OD >= ? ORDER BY DATA_OD)",
                       {Variant(osoba), Variant::FromDateTime(dzis + 1)})
                .AsString();
        int n = 0;
        for (const std::string& wpis : lista.empty() ? std::vector<std::string>{} : SplitString(lista, ",")) {
            const std::size_t dwukropek = wpis.find(':');
            const std::int64_t dyzur = std::stoll(wpis.substr(0, dwukropek));
            const int miejsca = std::stoi(wpis.substr(dwukropek + 1));
            // Four duties get bookings; the fifth entry is fetched for the blocking alone.
            if (n == 4) {
                if (osoba == pielegniarka)
                    ExecuteSql(tr, "UPDATE DYZUR SET BLOKUJREZERWACJE = 'T' WHERE KLUCZ = ?", {Variant(dyzur)});
                break;
            }
            // Whole division rounds down, so half of 5 places is 2.
            const int ile = n == 0 ? miejsca : miejsca / 2;
            // Places that share a time get the same NA_KIEDY: with JEDNORAZOWO 2 and LIMIT_W 20, m
            // = 0 and 1 fall at the start of the duty, m = 2 and 3 twenty minutes later. LP_DYZURU
            // counts from 1. The modulo starts the patients again when they run out.
            for (int m = 0; m < ile; ++m)
                ExecuteSql(tr,
                           "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, DATA, TYP, RODZAJ, STAN, WYK_ZAKLAD, "
                           "DO_KOGO, DYZUR, NA_KIEDY, LP_DYZURU) SELECT NEXT VALUE FOR GEN_ZLECENIA, ?, D.ZAKLAD, "
                           "CURRENT_TIMESTAMP, 'B', 'J', 'D', D.ZAKLAD, D.OSOBA, D.KLUCZ, DATEADD((CAST(? AS INTEGER) "
                           "/ COALESCE(D.JEDNORAZOWO, 1)) * D.LIMIT_W MINUTE TO D.DATA_OD), ? FROM DYZUR D WHERE "
                           "D.KLUCZ = ?",
                           {Variant(pacjenci[nastepny++ % pacjenci.size()]), Variant(m), Variant(m + 1),
                            Variant(dyzur)});
            ++n;
        }
    }
}

} // namespace qel
