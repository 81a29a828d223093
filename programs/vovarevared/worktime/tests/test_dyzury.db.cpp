// The duties of a month on a database made by the updater's scripts: a month
// generated from a person's schedule (holidays, dated weeks, a duty past
// midnight, a definition without a unit, a second run, blocked bookings),
// per version of the employment, a new duty kept inside the month, the
// checks of every save and the delete refused while an order names the duty.
#include "dCzasPracy.h"

#include "MinutyDnia.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelDates.h"
#include "QelFieldValues.h"
#include "dZlecenia.h"
#include "QelUserInteraction.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace qel;

namespace {

// January 2027 starts on a Friday; Wednesday the 6th is a holiday.
constexpr int kRok = 2027;
constexpr int kMiesiac = 1;
// The SQL texts in this file write this person as a literal 7, so the constant and those texts
// have to change together.
constexpr std::int64_t kOsoba = 7;

// Fixture for the duty tests. The inherited Exec and Value act on the database directly, while dm_
// is the module under test, so a test can plant rows behind the module's back and check what it
// really stored.
class Dyzury : public qel::test::RegisterDatabaseTest {
protected:
    // The base SetUp has to run first, because the inserts need its database and dm_ is built on
    // its system_. The rows form one chain: person 7 is linked to schedule 10, whose weekly row 11
    // hangs on week type 1. Row 11 has no duty definitions yet; each generation test adds its own.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP) VALUES (1, 'Tydzień standardowy', 'D')");
        // The dated week starting on Monday the 4th exists from the start but has no effect until
        // a test adds a weekly row for type 2.
        Exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP, OD_DNIA) VALUES (2, 'Tydzień 4 stycznia', 'K', "
             "'2027-01-04')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (5, 'P', 'Poradnia', 'T', 'T')");
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
        Exec("INSERT INTO SWIETA (DATA, NAZWA, TYP) VALUES ('2027-01-06', 'Trzech Króli', 'S')");
        Exec("INSERT INTO GRAFIK (KLUCZ, NAZWA) VALUES (10, 'Poradnia')");
        Exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (11, 10, 1)");
        // Employment 0 here matches the 0 the tests pass to DyzurUtworzMiesiac; the test of
        // employment versions moves this link to employment 3.
        Exec("INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ) VALUES (10, 7, 0)");
        dm_ = std::make_unique<TdmCzasPracy>(*system_);
    }
    // The module goes before the fixture's members do. In DyzuryZnanyLekarz this order matters:
    // dm_ keeps a pointer to zl_, and a member of the derived class is destroyed before the
    // members of its base.
    void TearDown() override { dm_.reset(); }

    // Monday to Friday in the week row, start and length "HH:MM".
    void DniRobocze(std::int64_t grafikTyg, const char* od, const char* ile, const char* zaklad = "5")
    {
        // Day 1 is Monday. The hours and the unit are pasted into the SQL text, so they must be
        // plain literals; a unit of "0" leaves the unit to be taken from the employment. Each
        // definition gives 20 minutes per visit and 2 patients per slot.
        for (int dzien = 1; dzien <= 5; ++dzien)
            Exec(std::string("INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, ZAKLAD, "
                             "LIMIT_W, JEDNORAZOWO) VALUES (?, ?, '") +
                     od + "', '" + ile + "', 'POR', " + zaklad + ", 20, 2)",
                 {Variant(grafikTyg), Variant(static_cast<std::int64_t>(dzien))});
    }
    // The first value of a query as text. Tests join several columns with '|' inside the SQL, so
    // one comparison covers a whole row; a nullable column then needs COALESCE, since joining NULL
    // makes the whole text NULL.
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsString();
    }
    // The days of the duties stored, in order.
    std::string Dni()
    {
        // The inner query sorts before LIST joins the days, and the cast turns LIST's text blob
        // into a plain string. With no duties LIST gives NULL, which reads as the empty text that
        // the cases without duties expect.
        return Text("SELECT CAST(LIST(D, ',') AS VARCHAR(400)) FROM (SELECT EXTRACT(DAY FROM DATA_OD) AS D "
                    "FROM DYZUR ORDER BY DATA_OD)");
    }
    // A booking of the first place of the duty at 08:00 on the 12th by
    // another workstation, running in a thread: the order made, or what the
    // database refused.
    std::thread Rezerwacja(std::int64_t dyzur, std::int64_t& zlecenie, std::string& blad)
    {
        // The connection is opened in the capture, so on the caller's thread and before the new
        // one starts. The two results are captured by reference: the caller must keep them alive
        // and join the thread before reading them.
        return std::thread([dyzur, &zlecenie, &blad, polaczenie = std::shared_ptr<Connection>(db_->OpenAnother())] {
            try {
                Transaction t(*polaczenie);
                // The 12th at 08:00 is fixed here, so a test that calls this needs a duty starting
                // at exactly that time.
                const TDateTime naKiedy = EncodeDate(kRok, kMiesiac, 12) + CzasMinut(8 * 60);
                zlecenie = QueryValue(t, "SELECT ZLECENIE FROM REZERWACJA_WIZYTY(?, 1, NULL, 7, ?, 1, ?, ?, 5, ?)",
                                      {Variant(dyzur), Variant::FromDateTime(naKiedy), Variant::FromDateTime(naKiedy),
                                       Variant::FromDateTime(naKiedy), Variant::FromDateTime(naKiedy)})
                               .AsInteger();
                // Until this commit the other connections can't see the order.
                t.Commit();
            } catch (const std::exception& e) {
                // An exception leaving a thread's function would end the whole test program, so
                // the text is handed back instead. If the query itself fails, zlecenie keeps the
                // value the caller gave it.
                blad = e.what();
            }
        });
    }
    // Gives the text of the error a step raised, or an empty text when it went through, so success
    // and refusal can be compared the same way.
    static std::string Message(const std::function<void()>& step) { return qel::test::ErrorMessage(step); }

    std::unique_ptr<TdmCzasPracy> dm_;
};

// January 2027 has 21 days from Monday to Friday. The 6th is a holiday, which leaves 20 duties;
// the 1st gets one because SWIETA holds no row for it.
TEST_F(Dyzury, TheMonthSkipsTheHolidayUnlessItsWeekIsDated)
{
    DniRobocze(11, "08:00", "06:00");
    dm_->DyzurUtworzMiesiac(kOsoba, 0, kRok, kMiesiac, false);
    EXPECT_EQ(Dni(), "1,4,5,7,8,11,12,13,14,15,18,19,20,21,22,25,26,27,28,29");
    EXPECT_TRUE(dm_->PominieteDyzury.empty()) << (dm_->PominieteDyzury.empty() ? "" : dm_->PominieteDyzury.front().Powod);
    // Generation leaves the month open in the dataset, with the new duties already loaded.
    EXPECT_EQ(dm_->Dyzur.RecordCount(), 20);
    // The end is start plus length: 08:00 and 06:00 give 14:00. The blocking flag stays NULL when
    // the last argument is false, and COALESCE shows it as '-' so that it doesn't turn the whole
    // text into NULL.
    EXPECT_EQ(Text("SELECT OSOBA || '|' || ANGAZ || '|' || ZAKLAD || '|' || TYP_DYZURU || '|' || DATA_OD || '|' || "
                   "DATA_DO || '|' || LIMIT_W || '|' || JEDNORAZOWO || '|' || COALESCE(BLOKUJREZERWACJE, '-') "
                   "FROM DYZUR WHERE EXTRACT(DAY FROM DATA_OD) = 1"),
              "7|0|5|POR|2027-01-01 08:00:00.0000|2027-01-01 14:00:00.0000|20|2|-");

    // The dated week of the 4th has its own row: the holiday gets its duty
    // then, at the dated row's hours.
    Exec("DELETE FROM DYZUR");
    // Weekly row 12 belongs to the same schedule 10 but to the dated week type 2, so the week of
    // the 4th now has two candidate rows.
    Exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (12, 10, 2)");
    DniRobocze(12, "09:00", "02:00");
    dm_->DyzurUtworzMiesiac(kOsoba, 0, kRok, kMiesiac, false);
    EXPECT_EQ(Dni(), "1,4,5,6,7,8,11,12,13,14,15,18,19,20,21,22,25,26,27,28,29");
    // Stopping before the 12th takes in the 1st, the 4th to the 8th and the 11th. The hours 8,
    // then five times 9, then 8 show that the dated row replaces the standard one for its week
    // instead of adding to it, and that the standard row returns on the Monday after.
    EXPECT_EQ(Text("SELECT CAST(LIST(H, ',') AS VARCHAR(200)) FROM (SELECT EXTRACT(HOUR FROM DATA_OD) AS H FROM "
                   "DYZUR WHERE DATA_OD < '2027-01-12' ORDER BY DATA_OD)"),
              "8,9,9,9,9,9,8");
}

// One definition for Friday, 20:00 for 12 hours, gives duties on the 1st, 8th, 15th, 22nd and
// 29th, each ending at 08:00 on Saturday.
TEST_F(Dyzury, ADutyPastMidnightEndsTheNextDayAndBlockedBookingsAreSetAndCleared)
{
    Exec("INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, ZAKLAD, LIMIT_W, JEDNORAZOWO) "
         "VALUES (11, 5, '20:00', '12:00', 'POR', 5, 15, 1)");
    // The last argument asks for the new duties to be stored with bookings blocked, which shows
    // below as 'T' in BLOKUJREZERWACJE.
    dm_->DyzurUtworzMiesiac(kOsoba, 0, kRok, kMiesiac, true);
    EXPECT_EQ(Text("SELECT CAST(LIST(W, ',') AS VARCHAR(400)) FROM (SELECT EXTRACT(DAY FROM DATA_OD) || '-' || "
                   "EXTRACT(DAY FROM DATA_DO) || ' ' || EXTRACT(HOUR FROM DATA_DO) || ' ' || BLOKUJREZERWACJE AS W "
                   "FROM DYZUR ORDER BY DATA_OD)"),
              "1-2 8 T,8-9 8 T,15-16 8 T,22-23 8 T,29-30 8 T");
    // A duty added by hand is freed with the others.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, BLOKUJREZERWACJE) VALUES "
         "(900, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 10:00', 'T')");
    // Takes no person or month: it works on the month the generation above left open. Duty 900 was
    // put in the table after that month was loaded and is still covered.
    dm_->DyzurBlokadaMiesiaca(false);
    // COUNT of a column skips NULLs, so "6|0" means six duties whose flag was cleared to NULL
    // rather than set to some other letter.
    EXPECT_EQ(Text("SELECT COUNT(*) || '|' || COUNT(BLOKUJREZERWACJE) FROM DYZUR"), "6|0");
    // Six rows, not five: the dataset was read again and now includes the duty added by SQL.
    EXPECT_EQ(dm_->Dyzur.RecordCount(), 6);
}

// A definition that can't be stored doesn't stop the generation: it goes to PominieteDyzury with
// its times and the reason, and the other duties are kept.
TEST_F(Dyzury, ARefusedDefinitionIsReportedAndASecondRunAddsNothing)
{
    DniRobocze(11, "08:00", "06:00");
    // Saturday's definition names no unit, and the month has no default.
    Exec("INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, LIMIT_W) "
         "VALUES (11, 6, '10:00', '01:00', 'POR', 15)");
    dm_->DyzurUtworzMiesiac(kOsoba, 0, kRok, kMiesiac, false);
    std::vector<TdmCzasPracy::PominietyDyzur> bez;
    // The Saturdays of the month. The expected entries run in date order, because the two lists
    // are compared element by element.
    for (int dzien : {2, 9, 16, 23, 30}) {
        const TDateTime d = EncodeDate(kRok, kMiesiac, dzien);
        bez.push_back({d + CzasMinut(10 * 60), d + CzasMinut(10 * 60) + CzasMinut(60), "Brak jednostki organizacyjnej"});
    }
    EXPECT_EQ(dm_->PominieteDyzury, bez);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "20");

    // Now each of the 20 weekday duties meets its own copy from the first run, and the 5 Saturdays
    // are still refused for want of a unit: 25 entries. The list starts afresh with each run,
    // otherwise it would hold 30.
    dm_->DyzurUtworzMiesiac(kOsoba, 0, kRok, kMiesiac, false);
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "20");
    EXPECT_EQ(dm_->PominieteDyzury.size(), 25u);
    // The first entry belongs to Friday the 1st, a weekday refused for the overlap; the first
    // Saturday comes after it.
    EXPECT_EQ(dm_->PominieteDyzury.front().Powod, "Wystąpiło nałożenie na inny czas pracy");
}

// The dates of the employment decide which days of the month get duties. Each case replaces the
// rows of ANGAZE and generates the same January again.
TEST_F(Dyzury, EachEmploymentVersionCoversItsOwnPartOfTheMonth)
{
    // Unit 0 in the definitions makes the duties depend on the unit of the employment version. The
    // last case relies on this: with 0 there too, nothing can be stored.
    DniRobocze(11, "08:00", "06:00", "0");
    Exec("UPDATE OSOBA_GRAF SET ANGAZ = 3");
    struct Przypadek {
        const char* nazwa;
        std::vector<const char*> wersje;   // values of ANGAZE after KLUCZ, WERSJA, OSOBA
        const char* dni;
    };
    // The values in each case are pasted behind this column list, so both must keep the same order
    // and number.
    const char* const kolumny = "POCZ_PRACY, POCZ_ANGAZU, KON_ANGAZU, KON_PRACY, NA_CZAS, DO_DNIA, ZAKLAD";
    // Boundary days are included: a version ending on the 12th, or a fixed term ending on the
    // 20th, still gets its duty that day. A version's start or end cuts the month only when the
    // work itself goes on across it. With POCZ_PRACY equal to POCZ_ANGAZU, or KON_PRACY equal to
    // KON_ANGAZU, the whole month is filled. The second version in the later case has unit 0 and
    // so adds no duties of its own from the 13th.
    const std::vector<Przypadek> przypadki = {
        {"a version from the 12th, no end", {"'2026-01-01', '2027-01-12', NULL, NULL, NULL, NULL, 5"},
         "12,13,14,15,18,19,20,21,22,25,26,27,28,29"},
        {"work from the 12th: the whole month", {"'2027-01-12', '2027-01-12', NULL, NULL, NULL, NULL, 5"},
         "1,4,5,7,8,11,12,13,14,15,18,19,20,21,22,25,26,27,28,29"},
        {"ended the previous month", {"'2026-01-01', '2026-01-01', '2026-12-31', '2026-12-31', NULL, NULL, 5"}, ""},
        {"fixed term to the 20th", {"'2026-01-01', '2026-01-01', NULL, NULL, 'O', '2027-01-20', 5"},
         "1,4,5,7,8,11,12,13,14,15,18,19,20"},
        {"ends the 12th, work ends too",
         {"'2026-01-01', '2026-01-01', '2027-01-12', '2027-01-12', NULL, NULL, 5"},
         "1,4,5,7,8,11,12,13,14,15,18,19,20,21,22,25,26,27,28,29"},
        {"ends the 12th, a later version goes on",
         {"'2026-01-01', '2026-01-01', '2027-01-12', NULL, NULL, NULL, 5",
          "'2026-01-01', '2027-01-13', NULL, NULL, NULL, NULL, 0"},
         "1,4,5,7,8,11,12"},
        {"no unit", {"'2026-01-01', '2026-01-01', NULL, NULL, NULL, NULL, 0"}, ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // The duties of the previous case would overlap the new ones and have them refused, so
        // they are removed first.
        Exec("DELETE FROM DYZUR");
        Exec("DELETE FROM ANGAZE");
        std::int64_t wersja = 0;
        // Versions are numbered from 1 in the order listed, all under employment key 3, which is
        // also the key in OSOBA_GRAF.
        for (const char* w : p.wersje)
            Exec(std::string("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, ") + kolumny + ") VALUES (3, ?, 7, " + w +
                     ")",
                 {Variant(++wersja)});
        dm_->DyzurUtworzDlaAngazu(kOsoba, 3, kRok, kMiesiac);
        EXPECT_EQ(Dni(), p.dni);
        // Counts duties that got the wrong unit or employment. With no duties at all it is 0 as
        // well, so the cases that expect none rest on the list of days above.
        EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR WHERE ZAKLAD <> 5 OR ANGAZ <> 3"), "0");
    }
}

// DyzurAppend proposes 08:00 to 16:00 on the day after the current duty and copies its unit, kind
// of work and limits. On the last day of the month it stays on that day instead of leaving the
// open month.
TEST_F(Dyzury, ANewDutyIsProposedInsideTheOpenMonth)
{
    struct Przypadek {
        int rok, miesiac;
        const char* biezacy;   // the duty the cursor stands on; null for an empty month
        const char* dzien;
    };
    // An empty month proposes today held inside the month: its first day
    // before it, its last day after it.
    const TDateTime pierwszy = EncodeDate(2027, 1, 1), ostatni = EncodeDate(2027, 1, 31);
    // Kept in a named string because the table below stores its c_str(); a temporary would leave
    // that pointer dangling.
    const std::string dzis = FormatDateTime("yyyy-mm-dd", std::clamp(DateOf(Today()), pierwszy, ostatni));
    // From the 14th the proposal moves on to the 15th. From the 31st it stays on the 31st, which
    // can still be saved because the planted duty runs from 06:00 to 07:00 and the new one starts
    // at 08:00.
    const std::vector<Przypadek> przypadki = {
        {2027, 1, "2027-01-14", "2027-01-15"},
        {2027, 1, "2027-01-31", "2027-01-31"},
        {2027, 1, nullptr, dzis.c_str()},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.biezacy ? p.biezacy : "empty");
        Exec("DELETE FROM DYZUR");
        if (p.biezacy)
            Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, "
                 "JEDNORAZOWO) VALUES (900, 7, 0, 5, 'POR', ?, ?, 20, 3)",
                 {Variant(std::string(p.biezacy) + " 06:00"), Variant(std::string(p.biezacy) + " 07:00")});
        // Opening after the insert loads the planted duty and puts the cursor on it, so the append
        // has something to copy.
        dm_->DyzurOtwarcie(kOsoba, 0, p.rok, p.miesiac);
        dm_->DyzurAppend();
        if (!p.biezacy) {
            // Nothing to copy the unit and the kind of work from.
            dm_->Dyzur.FieldByName("ZAKLAD").SetAsInteger(5);
            dm_->Dyzur.FieldByName("TYP_DYZURU").SetAsString("POR");
        }
        dm_->DyzurZapisz();
        // A copied duty keeps 20 minutes and 3 patients from duty 900, while an empty month falls
        // back to 15 and 1. The hours are not copied in either case.
        EXPECT_EQ(Text("SELECT DATA_OD || '|' || DATA_DO || '|' || ZAKLAD || '|' || LIMIT_W || '|' || "
                       "JEDNORAZOWO || '|' || TYP_DYZURU || '|' || LP_START FROM DYZUR WHERE KLUCZ <> 900"),
                  std::string(p.dzien) + " 08:00:00.0000|" + p.dzien + " 16:00:00.0000|5|" +
                      (p.biezacy ? "20|3|POR|1" : "15|1|POR|1"));
    }
}

// Each case tries to save one new duty beside duty 900, which holds 08:00 to 12:00 on the 12th. A
// refusal must leave the entered values in the dataset, so that the user can correct them.
TEST_F(Dyzury, EverySaveIsCheckedAndARefusedOneStaysInEdit)
{
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) VALUES "
         "(900, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 12:00')");
    struct Przypadek {
        const char* nazwa;
        const char* typ;
        std::int64_t zaklad;
        int odGodz, doGodz;
        const char* wynik;   // the refusal, or the stored start|end
    };
    // A start at 12:00 touches the end of duty 900 and is allowed, while 11:00 to 13:00 shares an
    // hour with it. An end earlier than the start means the next day, so 20 to 6 ends on the 13th.
    // Equal hours mean a full 24 hours and not an empty duty.
    const std::vector<Przypadek> przypadki = {
        {"no kind of work", "", 5, 13, 14, "Brak rodzaju pracy"},
        {"no unit", "POR", 0, 13, 14, "Brak jednostki organizacyjnej"},
        {"overlap", "POR", 5, 11, 13, "Wystąpiło nałożenie na inny czas pracy"},
        {"touching", "POR", 5, 12, 14, "2027-01-12 12:00:00.0000|2027-01-12 14:00:00.0000"},
        {"past midnight", "POR", 5, 20, 6, "2027-01-12 20:00:00.0000|2027-01-13 06:00:00.0000"},
        {"a whole day", "POR", 5, 8, 8, "2027-01-13 08:00:00.0000|2027-01-14 08:00:00.0000"},
    };
    dm_->DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Duty 900 stays for every case, since the overlap case needs it and the append copies
        // from it.
        Exec("DELETE FROM DYZUR WHERE KLUCZ <> 900");
        dm_->DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
        dm_->DyzurAppend();
        // The whole-day case starts at 08:00, where duty 900 already stands on the 12th, so it
        // moves to the 13th to test the length alone.
        const TDateTime dzien = EncodeDate(2027, 1, std::string(p.nazwa) == "a whole day" ? 13 : 12);
        dm_->Dyzur.FieldByName("TYP_DYZURU").SetAsString(p.typ);
        // The append has already copied unit 5 from duty 900, so a case without a unit must clear
        // the field; leaving it alone would save with the copied unit.
        if (p.zaklad > 0)
            dm_->Dyzur.FieldByName("ZAKLAD").SetAsInteger(p.zaklad);
        else
            dm_->Dyzur.FieldByName("ZAKLAD").Clear();
        // TDateTime counts in days, so hours are added as a fraction: 12 / 24.0 is noon.
        dm_->Dyzur.FieldByName("DATA_OD").SetAsDateTime(dzien + p.odGodz / 24.0);
        // The end is entered on the same day even when its hour is not later than the start;
        // moving it to the next day is left to the save.
        dm_->Dyzur.FieldByName("DATA_DO").SetAsDateTime(dzien + p.doGodz / 24.0);
        const std::string blad = Message([&] { dm_->DyzurZapisz(); });
        // Expected rows contain '|' and the refusals don't, which is how a case tells the two
        // outcomes apart.
        if (std::string(p.wynik).find('|') == std::string::npos) {
            EXPECT_EQ(blad, p.wynik);
            EXPECT_TRUE(Editing(dm_->Dyzur));
            EXPECT_EQ(dm_->Dyzur.FieldByName("TYP_DYZURU").AsString(), p.typ);
            // The refused duty is still being edited, so it is dropped before the next case opens
            // the month again.
            dm_->DyzurAnuluj();
            EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "1");
        } else {
            EXPECT_EQ(blad, "");
            EXPECT_EQ(Text("SELECT DATA_OD || '|' || DATA_DO FROM DYZUR WHERE KLUCZ <> 900"), p.wynik);
        }
    }
}

// Checks the columns that are not stored in DYZUR but worked out for display, one text per duty,
// over four duties that differ in length, limits, holiday and flags.
TEST_F(Dyzury, TheCalculatedColumnsShowTheDayTheLengthTheHolidayAndTheBookingLoad)
{
    dm_->ProgramParams.WriteAsString("TypyDyzurow", "POR", "Porada");
    // Days are numbered from Sunday as 1, so Wednesday is 4. Names are given for 4 and 5 and left
    // out for 6 and 7, so the duties on Friday and Saturday show an empty day name.
    dm_->ProgramParams.WriteAsString("DniTygodniaOdNiedzieli", "4", "Środa");
    dm_->ProgramParams.WriteAsString("DniTygodniaOdNiedzieli", "5", "Czwartek");
    // Key, start, end, minutes per visit, patients per slot, blocked.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
         "BLOKUJREZERWACJE, WPORTALU, DOPORTALU, VIDEO_LIVI) VALUES "
         "(901, 7, 0, 5, 'POR', '2027-01-06 08:00', '2027-01-06 10:00', 15, 2, 'T', 3, 'T', 'T')");
    // 50 minutes at 15 minutes a visit hold 3 whole visits; the remaining 5 minutes give no place.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) VALUES "
         "(902, 7, 0, 5, 'POR', '2027-01-07 08:00', '2027-01-07 08:50', 15, 1)");
    // Both limits are zero, yet the load must be worked out without dividing by zero. The expected
    // 5 places in 50 minutes come to 10 minutes a place.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) VALUES "
         "(903, 7, 0, 5, 'POR', '2027-01-08 08:00', '2027-01-08 08:50', 0, 0)");
    // A duty of exactly one day has to show as 24:00 and not wrap round to 00:00; at 60 minutes a
    // visit it has 24 places.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) VALUES "
         "(904, 7, 0, 5, 'POR', '2027-01-09 08:00', '2027-01-10 08:00', 60, 1)");
    int zlecenie = 60;
    // Four orders on duty 901, one per state. The expected load is 3, since the withdrawn one,
    // state 'R', takes no place.
    for (const char* stan : {"D", "O", "W", "R"})
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, TYP, STAN, DYZUR, NA_KIEDY) VALUES "
             "(?, 1, 5, 'W', ?, 901, '2027-01-06 08:00')",
             {Variant(static_cast<std::int64_t>(zlecenie++)), Variant(std::string(stan))});
    dm_->DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
    // The order of these names sets the order of the parts in the expected texts below.
    const char* const pola[] = {"DZIEN_MIESIACA", "DZIEN_TYGODNIA", "NAZWA_DNIA", "OPIS_DNIA", "TYP_SWIETA",
                                "OPIS_TYPU_DYZURU", "KOD_PRACY", "OPIS_ZAKLADU", "GRUPA_ZAKLADU",
                                "OpisBlokadyRezerwacji", "WskaznikBlokadyRezerwacji", "IloscPacjentow",
                                "IloscPacjentowSkrocony", "OpisDoPortalu", "OpisVideo", "OpisWPortalu"};
    std::vector<std::string> wiersze;
    for (dm_->Dyzur.First(); !dm_->Dyzur.Eof(); dm_->Dyzur.Next()) {
        // The length is read as DisplayText because its hours-and-minutes form comes from the
        // field's display format; the other columns are compared by their plain text.
        std::string w = dm_->Dyzur.FieldByName("Ilosc_godz").DisplayText();
        for (const char* pole : pola)
            w += "|" + dm_->Dyzur.FieldByName(pole).AsString();
        wiersze.push_back(w);
    }
    // Duty 901 lasts 120 minutes: 8 visits of 15 minutes with 2 patients each give 16 places, 3 of
    // them taken. On the 6th the day's description is the holiday's name; on the 7th, with no
    // holiday, it falls back to the name of the weekday.
    EXPECT_EQ(wiersze,
              (std::vector<std::string>{
                  "02:00|6|4|Środa|Trzech Króli|S|Porada|E|Poradnia|P|Blokada rezerwacji|B|Pacjentów : 3 / 16|3 / "
                  "16|D|V|P",
                  "00:50|7|5|Czwartek|Czwartek||Porada|E|Poradnia|P|||Pacjentów : 0 / 3|0 / 3|||",
                  "00:50|8|6||||Porada|E|Poradnia|P|||Pacjentów : 0 / 5|0 / 5|||",
                  "24:00|9|7||||Porada|E|Poradnia|P|||Pacjentów : 0 / 24|0 / 24|||",
              }));
}

// PobieranieNieobecnosci decides how an absence is matched to a duty. The one absence, from the
// 11th to the 15th, belongs to employment 3, and both duties fall inside it, so the results differ
// by mode and employment alone.
TEST_F(Dyzury, TheAbsenceOfADutyFollowsTheMatchingMode)
{
    Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('U.W', 'Urlop wypoczynkowy', 'UW')");
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(80, 7, 3, 'U.W', '2027-01-11', '2027-01-15')");
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) VALUES "
         "(900, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 12:00')");
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) VALUES "
         "(901, 7, 3, 5, 'POR', '2027-01-12 08:00', '2027-01-12 12:00')");
    struct Przypadek {
        int tryb;
        std::int64_t angaz;
        const char* wynik;
    };
    // Mode 0 wants the same employment: a duty under 0 finds nothing and one under 3 finds absence
    // 80. Mode 1 finds it for a duty under 0 as well. Mode 2 shows no absence even when the
    // employment matches. The value 9 gives the same result as 1.
    const std::vector<Przypadek> przypadki = {
        {0, 0, "|||"},  {0, 3, "80|U.W|Urlop wypoczynkowy|UW"}, {1, 0, "80|U.W|Urlop wypoczynkowy|UW"},
        {2, 0, "|||"},  {2, 3, "|||"},                          {9, 0, "80|U.W|Urlop wypoczynkowy|UW"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.tryb) + "/" + std::to_string(p.angaz));
        // Set before the month is opened, so that the rows are loaded under the mode of this case.
        dm_->PobieranieNieobecnosci = p.tryb;
        dm_->DyzurOtwarcie(kOsoba, p.angaz, kRok, kMiesiac);
        const auto pole = [&](const char* n) { return dm_->Dyzur.FieldByName(n).AsString(); };
        EXPECT_EQ(pole("KLUCZ_NIEOBECNOSCI") + "|" + pole("TYP_NIEOBECNOSCI") + "|" + pole("OPIS_TYPU_NIEOBECNOSCI") +
                      "|" + pole("KOD_NIEOBECNOSCI"),
                  p.wynik);
    }
}

// The check runs when the edit begins. Without the right, a published or booked duty raises an
// error and no question is asked; with the right, the same reason is put as a question, and "no"
// ends the edit silently.
TEST_F(Dyzury, AnEditOfAPublishedOrBookedDutyIsRefusedOrAskedByTheRight)
{
    struct Przypadek {
        const char* nazwa;
        const char* przygotowanie;
        bool prawo, odpowiedz;
        const char* blad;       // what the edit raised ("" none, "-" a silent end)
        const char* pytanie;    // the question asked, "" none
        bool edycja;
    };
    // This string and the next one must outlive the table, which stores their c_str(). The line
    // breaks are "\n\r" in that order, and the comparison needs them exactly so.
    const std::string zlecenia = "Występują zlecenia związane z dyżurem\n\r(mogą to być zlecenia wycofane)";
    const std::string pytanieZlecen =
        "UWAGA\n\rWystępują zlecenia związane z dyżurem\n\r(mogą to być zlecenia wycofane)\n\r\n\rCzy kontynuować pracę ?";
    // Two of the cases without the right script a "yes" on purpose: the answer must make no
    // difference, because the question is never put. The order used here is in state 'R', so even
    // a withdrawn one counts.
    const std::vector<Przypadek> przypadki = {
        {"free", "", false, false, "", "", true},
        {"portal, no right", "UPDATE DYZUR SET WPORTALU = 4", false, false, "Opis dyżuru jest w portalu", "", false},
        {"portal, right, yes", "UPDATE DYZUR SET WPORTALU = 4", true, true, "",
         "UWAGA\n\rOpis dyżuru jest w portalu\n\r\n\rCzy kontynuować pracę ?", true},
        {"booking portal, right, no", "UPDATE DYZUR SET ZNANYLEKARZ = 3", true, false, "-",
         "UWAGA\n\rOpis dyżuru jest w Znanym Lekarzu\n\r\n\rCzy kontynuować pracę ?", false},
        {"booking portal, no right", "UPDATE DYZUR SET ZNANYLEKARZ = 3", false, true,
         "Opis dyżuru jest w Znanym Lekarzu", "", false},
        {"an order, no right",
         "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, TYP, STAN, DYZUR, NA_KIEDY) VALUES "
         "(50, 1, 5, 'W', 'R', 900, '2027-01-12 08:00')",
         false, true, zlecenia.c_str(), "", false},
        {"an order, right, yes",
         "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, TYP, STAN, DYZUR, NA_KIEDY) VALUES "
         "(50, 1, 5, 'W', 'R', 900, '2027-01-12 08:00')",
         true, true, "", pytanieZlecen.c_str(), true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Orders go before duties, because an order names its duty.
        Exec("DELETE FROM ZLECENIA");
        Exec("DELETE FROM DYZUR");
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) VALUES "
             "(900, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 12:00')");
        // An empty text means the case needs no extra statement.
        if (*p.przygotowanie)
            Exec(p.przygotowanie);
        auto odpowiedzi = std::make_shared<ScriptedInteraction>(std::vector<bool>{p.odpowiedz});
        // The previous interaction is kept and put back as soon as the edit has ended, before the
        // checks, so the scripted one doesn't stay behind for later tests.
        auto poprzednia = SetUserInteraction(odpowiedzi);
        dm_->PrawoZmianyGrafiku = p.prawo;
        dm_->DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
        std::string blad;
        try {
            dm_->Dyzur.Edit();
        } catch (const SilentAbort&) {
            blad = "-";
        } catch (const Error& e) {
            blad = e.what();
        }
        SetUserInteraction(poprzednia);
        EXPECT_EQ(blad, p.blad);
        // The whole list is compared, so an unexpected extra question fails the case too.
        EXPECT_EQ(odpowiedzi->questions, *p.pytanie ? std::vector<std::string>{p.pytanie} : std::vector<std::string>{});
        EXPECT_EQ(Editing(dm_->Dyzur), p.edycja);
        // Ends the edit that some cases leave open, before the next one deletes and reloads the
        // duty.
        dm_->DyzurAnuluj();
    }
}

// The check at the start of an edit isn't enough, since a booking can arrive while the form is
// open. The save therefore has to look for orders again.
TEST_F(Dyzury, AChangeIsRefusedWhenADutyWasBookedSinceItsEditBegan)
{
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) VALUES "
         "(900, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 12:00')");
    dm_->DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
    // Goes through without a question, because no order names the duty yet.
    dm_->Dyzur.Edit();
    // The new end of 10:00 would leave the booking at 11:00, made below, outside the duty.
    dm_->Dyzur.FieldByName("DATA_DO").SetAsDateTime(EncodeDate(kRok, kMiesiac, 12) + CzasMinut(10 * 60));
    // Another workstation books on it meanwhile.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, TYP, STAN, DYZUR, NA_KIEDY) VALUES "
         "(50, 1, 5, 'W', 'D', 900, '2027-01-12 11:00')");
    EXPECT_EQ(Message([&] { dm_->DyzurZapisz(); }),
              "Występują zlecenia związane z dyżurem\n\r(mogą to być zlecenia wycofane)");
    EXPECT_TRUE(Editing(dm_->Dyzur));
    dm_->DyzurAnuluj();
    // The old end is still stored. The timestamp is read as a value here and not joined into text
    // by the database, so it carries no fraction of a second.
    EXPECT_EQ(Text("SELECT DATA_DO FROM DYZUR"), "2027-01-12 12:00:00");
}

// The three cases share one duty and build on each other in this order: each step removes the
// obstacle of the one before and adds its own.
TEST_F(Dyzury, ADutyNamedByAnOrderOrInAPortalIsNotDeleted)
{
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, WPORTALU, ZNANYLEKARZ) VALUES "
         "(900, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 12:00', NULL, NULL)");
    struct Przypadek {
        const char* nazwa;
        const char* przygotowanie;
        const char* wynik;
    };
    const std::vector<Przypadek> przypadki = {
        {"online portal", "UPDATE DYZUR SET WPORTALU = 4", "Opis dyżuru jest w portalu"},
        {"booking portal", "UPDATE DYZUR SET WPORTALU = NULL, ZNANYLEKARZ = 3", "Opis dyżuru jest w Znanym Lekarzu"},
        {"a withdrawn order",
         "INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, TYP, STAN, DYZUR, NA_KIEDY) VALUES "
         "(50, 1, 5, 'W', 'R', 900, '2027-01-12 08:00')",
         "Występują zlecenia związane z dyżurem\n\r(mogą to być zlecenia wycofane)"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec(p.przygotowanie);
        // The order's insert takes up this case's one prepared statement, so the portal mark left
        // by the case before is cleared here. Otherwise the refusal could name the portal instead
        // of the order.
        if (std::string(p.nazwa) == "a withdrawn order")
            Exec("UPDATE DYZUR SET ZNANYLEKARZ = NULL");
        dm_->DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
        EXPECT_EQ(Message([&] { dm_->DyzurUsun(); }), p.wynik);
        // A refused delete must leave the duty both in the table and in the loaded dataset.
        EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "1");
        EXPECT_EQ(dm_->Dyzur.RecordCount(), 1);
    }
    // With the order gone and both portal marks empty nothing holds the duty, so the same call now
    // succeeds. This shows that the refusals came from those marks and not from the delete itself.
    Exec("DELETE FROM ZLECENIA");
    dm_->DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
    dm_->DyzurUsun();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "0");
}

} // namespace

namespace {

// Two modules generate the same January at the same moment. Whichever comes second must see the
// duties of the first as overlaps; otherwise each day would get two.
TEST_F(Dyzury, TwoWorkstationsGeneratingOneMonthAtOnceGiveEachDutyOnce)
{
    DniRobocze(11, "08:00", "06:00");
    // The outcome depends on timing, so the race is run many times from an empty table.
    for (int runda = 0; runda < 20; ++runda) {
        SCOPED_TRACE(runda);
        Exec("DELETE FROM DYZUR");
        // Each desk builds its own module on the system it is given; dm_ belongs to the fixture's
        // system and is not shared between threads.
        const std::vector<std::string> bledy = RunDesksAtOnce(2, [](int, TdmSystem& system) {
            TdmCzasPracy dm(system);
            dm.DyzurUtworzMiesiac(kOsoba, 0, kRok, kMiesiac, false);
        });
        // One text per desk, both empty: losing the race is no error here, since overlapping
        // duties go to the list of skipped ones.
        EXPECT_EQ(bledy, (std::vector<std::string>{"", ""}));
        // The total and the number of different starts must both be 20; a duplicated duty would
        // raise the first number alone.
        EXPECT_EQ(Text("SELECT COUNT(*) || '|' || COUNT(DISTINCT DATA_OD) FROM DYZUR"), "20|20");
    }
}

// Both desks see an empty month when they append, so a check against the loaded rows alone would
// let both duties in. The save has to settle it in the database.
TEST_F(Dyzury, OfTwoOverlappingDutiesSavedAtOnceOneIsRefused)
{
    for (int runda = 0; runda < 20; ++runda) {
        SCOPED_TRACE(runda);
        Exec("DELETE FROM DYZUR");
        std::vector<std::string> bledy = RunDesksAtOnce(2, [](int desk, TdmSystem& system) {
            TdmCzasPracy dm(system);
            dm.DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
            dm.DyzurAppend();
            const TDateTime dzien = EncodeDate(kRok, kMiesiac, 12);
            // The month is empty, so the append had no duty to copy the unit and the kind of work
            // from.
            dm.Dyzur.FieldByName("ZAKLAD").SetAsInteger(5);
            dm.Dyzur.FieldByName("TYP_DYZURU").SetAsString("POR");
            // Desk 0 takes 10:00 to 12:00 and desk 1 takes 11:00 to 13:00, so the two share the
            // hour from 11:00.
            dm.Dyzur.FieldByName("DATA_OD").SetAsDateTime(dzien + CzasMinut((10 + desk) * 60));
            dm.Dyzur.FieldByName("DATA_DO").SetAsDateTime(dzien + CzasMinut((12 + desk) * 60));
            dm.DyzurZapisz();
        });
        // Either desk may win. Sorting puts the empty text of the winner first, so the check
        // doesn't depend on which one it was.
        std::sort(bledy.begin(), bledy.end());
        EXPECT_EQ(bledy, (std::vector<std::string>{"", "Wystąpiło nałożenie na inny czas pracy"}));
        EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "1");
    }
}

// Whoever comes first decides: either the order stands and the duty stays, or the duty is gone and
// no order is made. An order pointing to a deleted duty must not come out of any round.
TEST_F(Dyzury, ADeleteAndABookingOfOneDutyAtOnceNeverBothSucceed)
{
    for (int runda = 0; runda < 50; ++runda) {
        SCOPED_TRACE(runda);
        Exec("DELETE FROM ZLECENIA");
        Exec("DELETE FROM DYZUR");
        // 15 minutes at 15 minutes a visit for one patient give exactly one place, the one
        // Rezerwacja asks for.
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) "
             "VALUES (900, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 08:15', 15, 1)");
        // Stays at -1 unless the booking's query returns, so a value above zero means an order was
        // made.
        std::int64_t zlecenie = -1;
        std::string bladRezerwacji;
        // The booking is already on its way when the desk below starts, and the two run side by
        // side.
        std::thread rezerwacja = Rezerwacja(900, zlecenie, bladRezerwacji);
        std::vector<std::string> bledy = RunDesksAtOnce(1, [&](int, TdmSystem& system) {
            TdmCzasPracy dm(system);
            dm.DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
            dm.DyzurUsun();
        });
        // The booking's results may be read only after this join; before it the other thread could
        // still be writing them.
        rezerwacja.join();
        // From here the list holds the delete's error first and the booking's second.
        bledy.push_back(bladRezerwacji);
        // RDB$DATABASE has exactly one row, so the three counts come back as one text even when
        // both tables are empty. ZAJETE reads as -1 when the duty is gone, which keeps the text
        // from turning NULL.
        const std::string stan = Text("SELECT (SELECT COUNT(*) FROM DYZUR) || '|' || (SELECT COUNT(*) FROM ZLECENIA) "
                                      "|| '|' || COALESCE((SELECT ZAJETE FROM DYZUR), -1) FROM RDB$DATABASE");
        if (zlecenie > 0) {
            // The booking came first: the delete was refused and the duty
            // carries its one order.
            EXPECT_EQ(bledy, (std::vector<std::string>{
                                 "Występują zlecenia związane z dyżurem\n\r(mogą to być zlecenia wycofane)", ""}));
            EXPECT_EQ(stan, "1|1|1");
        } else {
            // The delete came first: the booking procedure then raises nothing and returns no
            // order number above zero, so both texts are empty.
            EXPECT_EQ(bledy, (std::vector<std::string>{"", ""}));
            EXPECT_EQ(stan, "0|0|-1");
        }
    }
}

// First the critical order of events is forced step by step on one thread, then the same steps are
// raced in many rounds.
TEST_F(Dyzury, RemovingAMonthWhileABookingComesNeverStrandsTheOrder)
{
    // A booking between the checks before the transaction and the removal
    // is seen by the checks run again under the lock.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) "
         "VALUES (901, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 08:15', 15, 1)");
    {
        TdmCzasPracy dm(*system_);
        dm.DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
        // Passes, since no order exists yet; the booking that follows makes this answer out of
        // date.
        dm.SprawdzUsuniecieMiesiaca();
        std::int64_t zlecenie = -1;
        std::string blad;
        // Joined at once, so the booking is committed before the removal starts.
        Rezerwacja(901, zlecenie, blad).join();
        // Without an order the rest of this part would prove nothing, so the test stops here and
        // shows the reason the booking failed.
        ASSERT_GT(zlecenie, 0) << blad;
        EXPECT_EQ(Message([&] { dm.DyzurUsunMiesiac(); }), "Występują zlecenia związane z dyżurami z harmonogramu");
        EXPECT_EQ(Text("SELECT (SELECT COUNT(*) FROM DYZUR) || '|' || (SELECT COUNT(*) FROM ZLECENIA) FROM "
                       "RDB$DATABASE"),
                  "1|1");
    }
    for (int runda = 0; runda < 50; ++runda) {
        SCOPED_TRACE(runda);
        Exec("DELETE FROM ZLECENIA");
        Exec("DELETE FROM DYZUR");
        // Duty 900 on the 11th is never booked. It is there to show that a refused removal keeps
        // the whole month and not just the booked duty.
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) "
             "VALUES (900, 7, 0, 5, 'POR', '2027-01-11 08:00', '2027-01-11 10:00', 15, 1)");
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) "
             "VALUES (901, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 08:15', 15, 1)");
        std::int64_t zlecenie = -1;
        std::string bladRezerwacji;
        std::thread rezerwacja = Rezerwacja(901, zlecenie, bladRezerwacji);
        // As the month page does it: the checks first, then the removal,
        // which locks the month's duties and checks again.
        std::vector<std::string> bledy = RunDesksAtOnce(1, [&](int, TdmSystem& system) {
            TdmCzasPracy dm(system);
            dm.DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
            dm.SprawdzUsuniecieMiesiaca();
            dm.DyzurUsunMiesiac();
        });
        rezerwacja.join();
        bledy.push_back(bladRezerwacji);
        // The third number counts orders whose duty no longer exists; it must be 0 whoever wins.
        const std::string stan = Text("SELECT (SELECT COUNT(*) FROM DYZUR) || '|' || (SELECT COUNT(*) FROM ZLECENIA) "
                                      "|| '|' || (SELECT COUNT(*) FROM ZLECENIA Z WHERE NOT EXISTS (SELECT 1 FROM "
                                      "DYZUR D WHERE D.KLUCZ = Z.DYZUR)) FROM RDB$DATABASE");
        // The booking may land before the first checks or between them and the removal, and the
        // refusal reads the same in both cases. "2|1|0" means that both duties are still there
        // with the one order.
        if (zlecenie > 0) {
            EXPECT_EQ(bledy, (std::vector<std::string>{"Występują zlecenia związane z dyżurami z harmonogramu", ""}));
            EXPECT_EQ(stan, "2|1|0");
        } else {
            EXPECT_EQ(bledy, (std::vector<std::string>{"", ""}));
            EXPECT_EQ(stan, "0|0|0");
        }
    }
}

// The booking-portal link as the duties call it: every call recorded; a
// refusal or a failure on demand.
struct NagrywajacyZnanyLekarz : TdmZnanyLekarz {
    bool DeleteDoctorBook(std::int64_t, std::int64_t, std::int64_t, const std::string&) override { return false; }
    std::int64_t NewDoctorBook(std::int64_t, std::int64_t, std::int64_t, TDateTime, TQelClientDataSet&,
                               const std::string&) override
    {
        return 0;
    }
    // Short form used in the recorded calls, such as "12-01 08:00-16:00". In the format "nn"
    // stands for minutes, since "mm" is the month; the end is written without its day.
    static std::string Czas(TDateTime od, TDateTime doCzasu)
    {
        return FormatDateTime("dd-mm hh:nn", od) + "-" + FormatDateTime("hh:nn", doCzasu);
    }
    // A batch is recorded as Create, one Add per duty, Send and Free, so the tests can check the
    // order of the calls as well as their values.
    void CreateDoctorSlots() override { wywolania.push_back("Create"); }
    void AddDoctorSlot(const std::string& usluga, int czas, TDateTime od, TDateTime doCzasu) override
    {
        wywolania.push_back("Add " + usluga + " " + std::to_string(czas) + " " + Czas(od, doCzasu));
    }
    bool SendDoctorSlots(const std::string& adres) override
    {
        wywolania.push_back("Send " + adres);
        // A refusal is a false result and not an exception; the reason is read from ErrorText,
        // which the tests set.
        return !odmowa;
    }
    void FreeDoctorSlots() override { wywolania.push_back("Free"); }
    bool NewDoctorSlot(const std::string& adres, const std::string& usluga, TDateTime od, TDateTime doCzasu,
                       int czas) override
    {
        // The base version is expected to raise its "not available" error, so in this mode the
        // call leaves no trace in wywolania.
        if (niedostepny)
            TdmZnanyLekarz::NewDoctorSlot(adres, usluga, od, doCzasu, czas);
        wywolania.push_back("New " + adres + " " + usluga + " " + std::to_string(czas) + " " + Czas(od, doCzasu));
        return !odmowa;
    }
    std::vector<std::string> wywolania;
    // Two ways to fail: odmowa makes the sending calls return false, niedostepny makes the single
    // slot raise an error.
    bool odmowa = false, niedostepny = false;
};

// The same fixture with the booking-portal link attached. The generated duties carry service 77,
// so storing them also has to publish them.
class DyzuryZnanyLekarz : public Dyzury {
protected:
    // The base SetUp comes first, because it creates dm_, to which the link is attached at the
    // end. The definition is for Monday, so January gives duties on the 4th, 11th, 18th and 25th.
    void SetUp() override
    {
        Dyzury::SetUp();
        Exec("INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, ZAKLAD, LIMIT_W, "
             "JEDNORAZOWO, ZNANYLEKARZ) VALUES (11, 1, '08:00', '02:00', 'POR', 5, 20, 1, 77)");
        zl_.SaDaneZNL = true;
        zl_.SaDaneDoktora = true;
        // One line per office in the form name=unit, so duties in unit 5 go to "Poradnia". The
        // number of lines matters too: with a single office a generated month goes out in one
        // batch.
        zl_.Dozodory = "Poradnia=5\n";
        // The module gets a plain pointer to zl_, which stays owned by the fixture.
        dm_->dmZnanyLekarz = &zl_;
    }
    NagrywajacyZnanyLekarz zl_;
};

// Publishing is a second step after the month is stored. If the portal refuses the batch, the
// duties are kept and lose their service number, so that the table doesn't claim they were
// published.
TEST_F(DyzuryZnanyLekarz, AGeneratedMonthGoesInOneBatchToTheOnlyOfficeOnceStored)
{
    struct Przypadek {
        const char* nazwa;
        bool odmowa;
        std::vector<std::string> bledy;
        // The duties stored, how many of them have a service, and the service itself: "4|0|" is
        // four duties with none published.
        const char* stan;
    };
    const std::vector<Przypadek> przypadki = {
        {"sent", false, {}, "4|4|77"},
        // The month stays; its duties are not in the portal.
        {"refused", true, {"brak terminów"}, "4|0|"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM DYZUR");
        zl_.wywolania.clear();
        zl_.odmowa = p.odmowa;
        // ErrorText is set in both cases but turns up in BledyZnanegoLekarza only after a refusal.
        zl_.ErrorText = "brak terminów";
        dm_->DyzurUtworzMiesiac(kOsoba, 0, kRok, kMiesiac, false);
        // The calls are the same in both cases: Free comes after Send even when Send was refused,
        // so the batch is always released.
        EXPECT_EQ(zl_.wywolania,
                  (std::vector<std::string>{"Create", "Add 77 20 04-01 08:00-10:00", "Add 77 20 11-01 08:00-10:00",
                                            "Add 77 20 18-01 08:00-10:00", "Add 77 20 25-01 08:00-10:00",
                                            "Send Poradnia", "Free"}));
        EXPECT_EQ(dm_->BledyZnanegoLekarza, p.bledy);
        EXPECT_EQ(Text("SELECT COUNT(*) || '|' || COUNT(ZNANYLEKARZ) || '|' || COALESCE(MAX(ZNANYLEKARZ), '') FROM DYZUR"),
                  p.stan);
    }
}

// The portal can't be rolled back, so sending has to wait until the outermost transaction is
// committed.
TEST_F(DyzuryZnanyLekarz, AGenerationRolledBackSendsNothing)
{
    const std::string blad = Message([&] {
        // The generation runs inside this outer transaction, and the error thrown after it undoes
        // the stored duties as well.
        system_->RunTransaction([&] {
            dm_->DyzurUtworzMiesiac(kOsoba, 0, kRok, kMiesiac, false);
            throw Error("Przerwano");
        });
    });
    EXPECT_EQ(blad, "Przerwano");
    // Not even Create was called, so no batch was begun for duties that don't exist.
    EXPECT_EQ(zl_.wywolania, std::vector<std::string>{});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "0");
}

// With two offices the duties are sent one by one and not as a batch. Each failure is collected
// with the start of its duty, and the generation goes on to the next Monday.
TEST_F(DyzuryZnanyLekarz, DuringGenerationAFailureIsCollectedAndTheDutySavedUnpublished)
{
    zl_.Dozodory = "Poradnia=5\nGabinet=6\n";
    zl_.niedostepny = true;
    dm_->DyzurUtworzMiesiac(kOsoba, 0, kRok, kMiesiac, false);
    std::vector<std::string> bledy;
    // The expected entries follow the order of the Mondays, one per failed slot, each beginning
    // with the date and start of its duty.
    for (const char* dzien : {"04", "11", "18", "25"})
        bledy.push_back(std::string(dzien) + "-01-2027 08:00 -> Funkcja jeszcze niedostępna : NewDoctorSlot");
    EXPECT_EQ(dm_->BledyZnanegoLekarza, bledy);
    // Four duties stored, none with a service: a slot that could not be sent leaves its duty
    // without the number.
    EXPECT_EQ(Text("SELECT COUNT(*) || '|' || COUNT(ZNANYLEKARZ) FROM DYZUR"), "4|0");
}

// A duty saved by hand uses the single call NewDoctorSlot even when there is just one office, as
// the "refused" case shows.
TEST_F(DyzuryZnanyLekarz, OutsideGenerationOneSlotIsSentOrTheSaveRefused)
{
    struct Przypadek {
        const char* nazwa;
        const char* dozodory;
        bool odmowa;
        // The error the save itself raised; the portal's own refusal goes to bladPortalu, because
        // by then the duty is already stored.
        const char* blad;
        const char* bladPortalu;
        std::vector<std::string> wywolania;
        const char* stan;
    };
    // A refusal of the portal comes after the save: the duty stays, without
    // its service; the office missing refuses the save itself.
    const std::vector<Przypadek> przypadki = {
        {"sent", "Poradnia=5\nGabinet=6", false, "", "", {"New Poradnia 77 15 12-01 08:00-16:00"}, "1|77"},
        {"refused", "Poradnia=5", true, "", "Błąd zapisu do znanego lekarza : brak terminów",
         {"New Poradnia 77 15 12-01 08:00-16:00"}, "1|"},
        {"no office", "Gabinet=6", false, "Dozodor bieżącego dyżuru nie wystepuje w Znanym lekarzu", "", {}, "0|"},
    };
    // The month is emptied for each case, so the append falls back to its default of 15 minutes a
    // visit, the "15" in the recorded call.
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM DYZUR");
        zl_.wywolania.clear();
        zl_.Dozodory = p.dozodory;
        zl_.odmowa = p.odmowa;
        zl_.ErrorText = "brak terminów";
        dm_->DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
        dm_->DyzurAppend();
        dm_->Dyzur.FieldByName("DATA_OD").SetAsDateTime(EncodeDate(kRok, kMiesiac, 12) + CzasMinut(8 * 60));
        dm_->Dyzur.FieldByName("DATA_DO").SetAsDateTime(EncodeDate(kRok, kMiesiac, 12) + CzasMinut(16 * 60));
        dm_->Dyzur.FieldByName("ZAKLAD").SetAsInteger(5);
        dm_->Dyzur.FieldByName("TYP_DYZURU").SetAsString("POR");
        dm_->Dyzur.FieldByName("ZNANYLEKARZ").SetAsInteger(77);
        // Empty for the portal's refusal too, since that comes after the save and ends in
        // BledyZnanegoLekarza. Only the missing office stops the save, before the portal is
        // called.
        EXPECT_EQ(Message([&] { dm_->DyzurZapisz(); }), p.blad);
        EXPECT_EQ(zl_.wywolania, p.wywolania);
        EXPECT_EQ(dm_->BledyZnanegoLekarza,
                  *p.bladPortalu ? std::vector<std::string>{p.bladPortalu} : std::vector<std::string>{});
        // Only a refused save leaves the duty open for editing.
        EXPECT_EQ(Editing(dm_->Dyzur), *p.blad != 0);
        EXPECT_EQ(Text("SELECT COUNT(*) || '|' || COALESCE(MAX(ZNANYLEKARZ), '') FROM DYZUR"), p.stan);
        // The loaded row must agree with the stored one after the portal has answered. After a
        // refusal both give 0, which here stands for an empty service.
        if (!*p.blad) {
            EXPECT_EQ(Text("SELECT COALESCE(ZNANYLEKARZ, 0) FROM DYZUR"),
                      std::to_string(dm_->Dyzur.FieldByName("ZNANYLEKARZ").AsInteger()));
        }
        dm_->DyzurAnuluj();
    }
}

// The service number stays the same and only the end changes, so the save asks whether the portal
// should be updated. The new hours are stored whatever the answer.
TEST_F(DyzuryZnanyLekarz, AChangedDutyKeepingItsServiceIsSentAgainOnlyWhenAsked)
{
    struct Przypadek {
        const char* nazwa;
        bool aktualizuj;
        std::vector<std::string> wywolania;
    };
    const std::vector<Przypadek> przypadki = {
        {"yes", true, {"New Poradnia 77 20 12-01 08:00-11:00"}},
        {"no", false, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM DYZUR");
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, ZNANYLEKARZ) "
             "VALUES (900, 7, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 12:00', 20, 77)");
        zl_.wywolania.clear();
        // The published duty is changed with the right, after its warning.
        auto odpowiedzi = std::make_shared<ScriptedInteraction>(std::vector<bool>{true, p.aktualizuj});
        // The two scripted answers are used in turn: the first lets the edit of a published duty
        // begin, the second answers the question asked by the save.
        auto poprzednia = SetUserInteraction(odpowiedzi);
        // Without this right the edit would be refused at once and the save with its question
        // never reached.
        dm_->PrawoZmianyGrafiku = true;
        dm_->DyzurOtwarcie(kOsoba, 0, kRok, kMiesiac);
        dm_->Dyzur.Edit();
        dm_->Dyzur.FieldByName("DATA_DO").SetAsDateTime(EncodeDate(kRok, kMiesiac, 12) + CzasMinut(11 * 60));
        const std::string blad = Message([&] { dm_->DyzurZapisz(); });
        SetUserInteraction(poprzednia);
        EXPECT_EQ(blad, "");
        // The order of the questions is part of the check: the warning belongs to the start of the
        // edit and the update question to the save.
        EXPECT_EQ(odpowiedzi->questions,
                  (std::vector<std::string>{"UWAGA\n\rOpis dyżuru jest w Znanym Lekarzu\n\r\n\rCzy kontynuować pracę ?",
                                            "Czy aktualizować dane w Znanym Lekarzu ?"}));
        EXPECT_EQ(zl_.wywolania, p.wywolania);
        // The service stays 77 even after a "no": the duty still counts as published, though the
        // portal wasn't told of the new end.
        EXPECT_EQ(Text("SELECT DATA_DO || '|' || ZNANYLEKARZ FROM DYZUR"), "2027-01-12 11:00:00.0000|77");
    }
}

} // namespace
