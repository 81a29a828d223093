// The working-time dictionaries on a database made by the updater's
// scripts: the standard week, the checks before a post and a delete, the
// defaults of a kind of absence, and the holiday generator, also against a
// second workstation writing the same keys.
#include "dSlownikiCzasuPracy.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace qel;

namespace {

// Tests TdmSlownikiCzasuPracy through its datasets: a test opens a dictionary, appends or edits a
// row, saves or deletes it through the module, then checks both the message and what the database
// really holds. Message turns an error into text, so refusals and successes are compared the same
// way. After a refused save the dataset has to stay in editing, with the typed values kept. For
// races, CommitAnotherAfterAWhile holds a row with the same key in a second connection while the
// module writes.
class SlownikiCzasuPracy : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmSlownikiCzasuPracy>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    // What the step raised; "" when it passed.
    static std::string Message(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const Error& e) {
            // Only Error becomes text; another kind of exception passes through and fails the
            // test.
            return e.what();
        }
        return {};
    }
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }
    // Holds an uncommitted row of another workstation, committed a moment
    // after the module starts its write (which waits on the key).
    void CommitAnotherAfterAWhile(const std::string& sql, const std::vector<Variant>& params,
                                  const std::function<void()>& write)
    {
        // A separate connection is needed so that its uncommitted row is invisible to the module's
        // reads while its key already blocks an insert.
        auto other = db_->OpenAnother();
        Transaction t(*other);
        ExecuteSql(t, sql, params);
        // The commit comes from a second thread because the calling thread is stuck in the write
        // until the key is released. The 400 ms give that write time to reach the key.
        std::thread committer([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            t.Commit();
        });
        try {
            write();
        } catch (...) {
            // The thread uses t by reference and has to be joined before t goes out of scope.
            // Destroying a thread that is still joinable would also end the whole program.
            committer.join();
            throw;
        }
        committer.join();
    }

    std::unique_ptr<TdmSlownikiCzasuPracy> dm_;
};

// Makes a midnight date parameter for the SQL of the tests.
Variant D(int y, int m, int d)
{
    return Variant::FromDateTime(EncodeDate(y, m, d));
}

TEST_F(SlownikiCzasuPracy, EmptyWeekTypesGetTheStandardWeekWhichCannotBeChangedOrDeleted)
{
    dm_->TypyTygodniaOtwarcie();
    // The table starts empty, so this one row was written by the opening itself.
    ASSERT_EQ(Count("SELECT COUNT(*) FROM TYPY_TYGODNIA"), 1);
    EXPECT_EQ(Value("SELECT NAZWA || '/' || TYP FROM TYPY_TYGODNIA").AsString(), "Tydzień standardowy/D");
    EXPECT_TRUE(dm_->TydzienStandardowy());
    // Editing is allowed and the refusal comes at the save. The edit then has to be cancelled, so
    // that the delete is tried on a row in its stored state.
    dm_->TypyTygodnia.Edit();
    dm_->TypyTygodnia.FieldByName("NAZWA").SetAsString("Inny");
    EXPECT_EQ(Message([&] { dm_->TypyTygodniaZapisz(); }), "Tygodnia standardowego nie można zmieniać");
    dm_->TypyTygodniaAnuluj();
    EXPECT_EQ(Message([&] { dm_->TypyTygodniaUsun(); }), "Tygodnia standardowego nie można usunąć");
    // A second opening neither adds another standard week nor finds the refused change.
    dm_->TypyTygodniaOtwarcie();
    EXPECT_EQ(Value("SELECT NAZWA || '/' || TYP FROM TYPY_TYGODNIA").AsString(), "Tydzień standardowy/D");
}

struct TydzienPrzypadek {
    const char* name;
    const char* nazwa;
    const char* typ;
    bool zData;
    // The expected message also decides whether the dataset should still be editing after the
    // save.
    const char* komunikat;
    const char* zapisane; // NAZWA/TYP/date or "-" when nothing saved
};

class WeekTypeChecks : public SlownikiCzasuPracy, public ::testing::WithParamInterface<TydzienPrzypadek> {};

TEST_P(WeekTypeChecks, AreMadeBeforeThePost)
{
    const TydzienPrzypadek& p = GetParam();
    dm_->TypyTygodniaOtwarcie();
    dm_->TypyTygodniaAppend();
    // A new week type starts as the dated type K, so the save needs a date unless the type is
    // changed.
    EXPECT_EQ(dm_->TypyTygodnia.FieldByName("TYP").AsString(), "K");
    dm_->TypyTygodnia.FieldByName("NAZWA").SetAsString(p.nazwa);
    dm_->TypyTygodnia.FieldByName("TYP").SetAsString(p.typ);
    if (p.zData)
        dm_->TypyTygodnia.FieldByName("OD_DNIA").SetAsDateTime(EncodeDate(2027, 1, 4));
    EXPECT_EQ(Message([&] { dm_->TypyTygodniaZapisz(); }), p.komunikat);
    // The first character of the message is zero just when no message is expected: a refused save
    // keeps the row in editing, a good one ends it.
    EXPECT_EQ(Editing(dm_->TypyTygodnia), *p.komunikat != 0);
    // The standard week, type D, is left out. MAX over no rows gives null, which becomes "-". The
    // inner COALESCE matters for a row without a date: a null date would make the whole text null,
    // and a saved row would look like none.
    EXPECT_EQ(Value("SELECT COALESCE(MAX(NAZWA || '/' || TYP || '/' || COALESCE(CAST(CAST(OD_DNIA AS DATE) AS "
                    "VARCHAR(10)), '')), '-') FROM TYPY_TYGODNIA WHERE TYP <> 'D'")
                  .AsString(),
              p.zapisane);
}

// In DatedWithoutDate only the date is missing for type K. OddLosesDate gives a date to type N:
// the save passes, but the date is dropped. The last argument turns the name field into the test
// name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeekTypeChecks,
    ::testing::Values(TydzienPrzypadek{"NoName", "", "K", true, "Brak nazwy/typu", "-"},
                      TydzienPrzypadek{"NoType", "Tydzień A", "", false, "Brak nazwy/typu", "-"},
                      TydzienPrzypadek{"DatedWithoutDate", "Tydzień A", "K", false, "Brak daty", "-"},
                      TydzienPrzypadek{"Dated", "Tydzień A", "K", true, "", "Tydzień A/K/2027-01-04"},
                      TydzienPrzypadek{"OddLosesDate", "Nieparzysty", "N", true, "", "Nieparzysty/N/"}),
    [](const auto& info) { return std::string(info.param.name); });

// The type is not set at first, because the append already gives K. This covers an edit of a
// stored row, where the old date has to be cleared in the database too.
TEST_F(SlownikiCzasuPracy, DatedWeekSwitchedToAnotherTypeLosesItsDate)
{
    dm_->TypyTygodniaOtwarcie();
    dm_->TypyTygodniaAppend();
    dm_->TypyTygodnia.FieldByName("NAZWA").SetAsString("Tydzień A");
    dm_->TypyTygodnia.FieldByName("OD_DNIA").SetAsDateTime(EncodeDate(2027, 1, 4));
    dm_->TypyTygodniaZapisz();
    dm_->TypyTygodnia.Edit();
    dm_->TypyTygodnia.FieldByName("TYP").SetAsString("W");
    dm_->TypyTygodniaZapisz();
    EXPECT_EQ(Value("SELECT TYP || '/' || COALESCE(CAST(OD_DNIA AS VARCHAR(30)), 'null') FROM TYPY_TYGODNIA "
                    "WHERE NAZWA = 'Tydzień A'")
                  .AsString(),
              "W/null");
}

TEST_F(SlownikiCzasuPracy, WeekTypeOfASchedulleIsNotDeleted)
{
    dm_->TypyTygodniaOtwarcie();
    dm_->TypyTygodniaAppend();
    // The key is there right after the append, before the save, so it can be kept for the schedule
    // row and the later lookups.
    const std::int64_t klucz = dm_->TypyTygodnia.FieldByName("KLUCZ").AsInteger();
    dm_->TypyTygodnia.FieldByName("NAZWA").SetAsString("Tydzień A");
    dm_->TypyTygodnia.FieldByName("OD_DNIA").SetAsDateTime(EncodeDate(2027, 1, 4));
    dm_->TypyTygodniaZapisz();
    Exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (1, 1, ?)", {Variant(klucz)});
    // The delete works on the current row, and the standard week is in the table as well, so the
    // right row has to be found first.
    ASSERT_TRUE(dm_->TypyTygodnia.Locate("KLUCZ", {Variant(klucz)}));
    EXPECT_EQ(Message([&] { dm_->TypyTygodniaUsun(); }), "Typ tygodnia jest wykorzystany w grafikach");
    // With the reference gone the same delete passes, which shows that the schedule row alone
    // caused the refusal.
    Exec("DELETE FROM GRAFIK_TYGODNIOWY");
    EXPECT_EQ(Message([&] { dm_->TypyTygodniaUsun(); }), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM TYPY_TYGODNIA WHERE KLUCZ = ?", {Variant(klucz)}), 0);
}

TEST_F(SlownikiCzasuPracy, HolidayChecks)
{
    Exec("INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES (?, 'S', 'Nowy Rok')", {D(2027, 1, 1)});
    dm_->SwietaOtwarcie();
    EXPECT_EQ(dm_->Swieta.FieldByName("NAZWA").AsString(), "Nowy Rok");
    // Day 1 repeats the stored New Year and day 2 is free, so the second case fails on the date
    // alone.
    const struct {
        const char* nazwa;
        int dzien;
        const char* komunikat;
    } przypadki[] = {{"", 2, "Niekompletny opis święta"},
                     {"Taki sam dzień", 1, "Istnieje już opis święta za podany dzień"},
                     {"Dzień wolny", 2, ""}};
    for (const auto& p : przypadki) {
        dm_->SwietaAppend();
        // A new holiday starts with a general name, type S and today's date; the test then
        // overwrites the date and the name.
        EXPECT_EQ(dm_->Swieta.FieldByName("NAZWA").AsString(), "Święto");
        EXPECT_EQ(dm_->Swieta.FieldByName("TYP").AsString(), "S");
        EXPECT_EQ(dm_->Swieta.FieldByName("DATA").AsDateTime(), Today());
        dm_->Swieta.FieldByName("DATA").SetAsDateTime(EncodeDate(2027, 1, p.dzien));
        dm_->Swieta.FieldByName("NAZWA").SetAsString(p.nazwa);
        EXPECT_EQ(Message([&] { dm_->SwietaZapisz(); }), p.komunikat) << p.nazwa;
        EXPECT_EQ(Editing(dm_->Swieta), *p.komunikat != 0) << p.nazwa;
        // Cancelling leaves the dataset ready for the next append after a refusal. After the
        // successful save it must not undo the stored row, which the list below still expects.
        dm_->SwietaAnuluj();
    }
    // The name of a stored holiday is editable: the date check is for new rows.
    ASSERT_TRUE(dm_->Swieta.Locate("DATA", {D(2027, 1, 1)}));
    dm_->Swieta.Edit();
    dm_->Swieta.FieldByName("NAZWA").SetAsString("Nowy Rok 2027");
    EXPECT_EQ(Message([&] { dm_->SwietaZapisz(); }), "");
    EXPECT_EQ(Value("SELECT LIST(NAZWA, ',') FROM (SELECT NAZWA FROM SWIETA ORDER BY DATA)").AsString(),
              "Nowy Rok 2027,Dzień wolny");
    // The dataset still stands on the renamed New Year, so that row is deleted and the added day
    // off remains.
    dm_->SwietaUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SWIETA"), 1);
}

TEST_F(SlownikiCzasuPracy, HolidayAddedAtOnceByAnotherWorkstationGivesOneRowAndTheMessage)
{
    dm_->SwietaOtwarcie();
    dm_->SwietaAppend();
    dm_->Swieta.FieldByName("DATA").SetAsDateTime(EncodeDate(2027, 3, 8));
    dm_->Swieta.FieldByName("NAZWA").SetAsString("Dzień Kobiet");
    std::string message;
    // The other row is not committed when the save starts, so the module cannot read it, and the
    // clash shows up only at the key. The user has to get the same message as for a holiday stored
    // earlier.
    CommitAnotherAfterAWhile("INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES (?, 'S', 'Dzień wolny')", {D(2027, 3, 8)},
                             [&] { message = Message([&] { dm_->SwietaZapisz(); }); });
    EXPECT_EQ(message, "Istnieje już opis święta za podany dzień");
    // The typed entry survives the failed save, so the user can correct the date without typing it
    // all again.
    EXPECT_TRUE(Editing(dm_->Swieta));
    EXPECT_EQ(dm_->Swieta.FieldByName("NAZWA").AsString(), "Dzień Kobiet");
    EXPECT_EQ(Value("SELECT LIST(NAZWA) FROM SWIETA").AsString(), "Dzień wolny");
}

// Both appended rows are complete, so the identifier is the only thing that can stop them. Each
// dictionary is raced separately, and the final names show that the other workstation's rows were
// kept.
TEST_F(SlownikiCzasuPracy, KindAddedAtOnceByAnotherWorkstationGivesOneRowAndTheMessage)
{
    dm_->RodzajePracyOtwarcie();
    dm_->RodzajePracyAppend();
    dm_->RodzajePracy.FieldByName("IDENT").SetAsString("POR");
    dm_->RodzajePracy.FieldByName("NAZWA").SetAsString("Porada");
    dm_->RodzajeNieobecnosciOtwarcie();
    dm_->RodzajeNieobecnosciAppend();
    dm_->RodzajeNieobecnosci.FieldByName("IDENT").SetAsString("UW");
    dm_->RodzajeNieobecnosci.FieldByName("NAZWA").SetAsString("Urlop");
    dm_->RodzajeNieobecnosci.FieldByName("RODZAJ").SetAsString("U.UWP");
    std::string work, absence;
    CommitAnotherAfterAWhile("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Inna', 'E')",
                             {}, [&] { work = Message([&] { dm_->RodzajePracyZapisz(); }); });
    CommitAnotherAfterAWhile("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Inny', 'U.UWP')",
                             {}, [&] { absence = Message([&] { dm_->RodzajeNieobecnosciZapisz(); }); });
    EXPECT_EQ(work, "Podany identyfikator już istnieje");
    EXPECT_EQ(absence, "Podany identyfikator już istnieje");
    EXPECT_TRUE(Editing(dm_->RodzajePracy));
    EXPECT_TRUE(Editing(dm_->RodzajeNieobecnosci));
    EXPECT_EQ(Value("SELECT LIST(NAZWA) FROM SLOWNIKI_PLACOWE").AsString() + "/" +
                  Value("SELECT LIST(NAZWA) FROM RODZAJE_NIEOBECNOSCI").AsString(),
              "Inna/Inny");
}

// One identifier and name are tried in both dictionaries, with a separate expected message for
// each.
struct IdentPrzypadek {
    const char* name;
    const char* ident;
    const char* nazwa;
    const char* komunikatPracy;
    const char* komunikatNieobecnosci;
};

class IdentChecks : public SlownikiCzasuPracy, public ::testing::WithParamInterface<IdentPrzypadek> {};

TEST_P(IdentChecks, KindsOfWorkAndAbsence)
{
    const IdentPrzypadek& p = GetParam();
    // Both dictionaries already hold POR, so the Taken case clashes in each, and each starts with
    // one row.
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
    Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('POR', 'Urlop', 'U.UWP')");
    dm_->RodzajePracyOtwarcie();
    dm_->RodzajePracyAppend();
    EXPECT_EQ(dm_->RodzajePracy.FieldByName("TYP").AsString() + dm_->RodzajePracy.FieldByName("INNY").AsString(),
              "TDZE");
    dm_->RodzajePracy.FieldByName("IDENT").SetAsString(p.ident);
    dm_->RodzajePracy.FieldByName("NAZWA").SetAsString(p.nazwa);
    EXPECT_EQ(Message([&] { dm_->RodzajePracyZapisz(); }), p.komunikatPracy);
    // One seeded row, plus one more only when the save was expected to pass.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLOWNIKI_PLACOWE"), *p.komunikatPracy ? 1 : 2);

    dm_->RodzajeNieobecnosciOtwarcie();
    dm_->RodzajeNieobecnosciAppend();
    dm_->RodzajeNieobecnosci.FieldByName("IDENT").SetAsString(p.ident);
    dm_->RodzajeNieobecnosci.FieldByName("NAZWA").SetAsString(p.nazwa);
    // The payroll code is always filled in, so a refusal can come only from the identifier or the
    // name.
    dm_->RodzajeNieobecnosci.FieldByName("RODZAJ").SetAsString("C.313");
    EXPECT_EQ(Message([&] { dm_->RodzajeNieobecnosciZapisz(); }), p.komunikatNieobecnosci);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RODZAJE_NIEOBECNOSCI"), *p.komunikatNieobecnosci ? 1 : 2);
}

// Capital and small Polish letters are both tried, and in each case the bad letter stands in a
// different place. Plain uses LA, which differs from the first case only by the plain L.
INSTANTIATE_TEST_SUITE_P(
    Cases, IdentChecks,
    ::testing::Values(
        IdentPrzypadek{"PolishCapital", "ŁA", "Nazwa", "Identyfikator rodzaju pracy nie może zawierać polskich znaków",
                       "Identyfikator rodzaju nieobecności nie może zawierać polskich znaków"},
        IdentPrzypadek{"PolishSmall", "Lź", "Nazwa", "Identyfikator rodzaju pracy nie może zawierać polskich znaków",
                       "Identyfikator rodzaju nieobecności nie może zawierać polskich znaków"},
        IdentPrzypadek{"Plain", "LA", "Nazwa", "", ""},
        IdentPrzypadek{"NoName", "LA", "", "Niekompletny opis rodzaju pracy", "Niekompletny opis rodzaju nieobecności"},
        IdentPrzypadek{"Taken", "POR", "Nazwa", "Podany identyfikator już istnieje",
                       "Podany identyfikator już istnieje"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlownikiCzasuPracy, PayrollCodeOfAnAbsenceFillsItsSettlementFields)
{
    dm_->RodzajeNieobecnosciOtwarcie();
    dm_->RodzajeNieobecnosciAppend();
    dm_->RodzajeNieobecnosci.FieldByName("IDENT").SetAsString("CH");
    dm_->RodzajeNieobecnosci.FieldByName("NAZWA").SetAsString("Choroba");
    // Only the payroll code is typed; the settlement fields read back below are filled by the
    // module from it.
    dm_->RodzajeNieobecnosci.FieldByName("RODZAJ").SetAsString("C.313");
    dm_->RodzajeNieobecnosciZapisz();
    // The query is kept in a variable and run after each save. PROCENT is cast to an integer so
    // that it reads as 80 without decimals.
    const std::string pola = "SELECT TYP_DNI || '/' || DNI_NIEPLATNE || '/' || DNI_NIEPLATNE_DO || '/' || DNI_FIRMA || "
                             "'/' || DNI_FIRMA_50 || '/' || CAST(PROCENT AS INTEGER) || '/' || MIESIACE "
                             "FROM RODZAJE_NIEOBECNOSCI WHERE IDENT = 'CH'";
    EXPECT_EQ(Value(pola).AsString(), "K/0/0/33/14/80/12");
    // A leave code counts working days over three months and leaves the rest.
    dm_->RodzajeNieobecnosci.Edit();
    dm_->RodzajeNieobecnosci.FieldByName("RODZAJ").SetAsString("U.UWP");
    dm_->RodzajeNieobecnosciZapisz();
    // Compared with the first result only the kind of days (K to R) and the months (12 to 3)
    // change; 33, 14 and 80 stay from the sickness code.
    EXPECT_EQ(Value(pola).AsString(), "R/0/0/33/14/80/3");
}

TEST_F(SlownikiCzasuPracy, KindsInUseAreNotDeleted)
{
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
    Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop', 'U.UWP')");
    // One row in a duty definition and one absence are enough to block the two deletes.
    Exec("INSERT INTO DEF_DYZURU (KLUCZ, TYP_DYZURU) VALUES (1, 'POR')");
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, TYP) VALUES (1, 'UW')");
    dm_->RodzajePracyOtwarcie();
    dm_->RodzajeNieobecnosciOtwarcie();
    // Each dictionary holds a single row, so the dataset stands on it after opening and no lookup
    // is needed.
    EXPECT_EQ(Message([&] { dm_->RodzajePracyUsun(); }), "Opis rodzaju pracy występuje w grafikach pracy");
    EXPECT_EQ(Message([&] { dm_->RodzajeNieobecnosciUsun(); }), "Występuje nieobecność usuwanego rodzaju");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLOWNIKI_PLACOWE") + Count("SELECT COUNT(*) FROM RODZAJE_NIEOBECNOSCI"), 2);
    Exec("DELETE FROM DEF_DYZURU");
    Exec("DELETE FROM NIEOBECNOSCI");
    // Called without Message, so an error here would fail the test by itself.
    dm_->RodzajePracyUsun();
    dm_->RodzajeNieobecnosciUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SLOWNIKI_PLACOWE") + Count("SELECT COUNT(*) FROM RODZAJE_NIEOBECNOSCI"), 0);
}

// The range takes in the first date and leaves out the second, so a year is given as its 1 January
// and the next one. The inner query sorts the days before LIST joins them.
constexpr const char* kSwietaRoku =
    "SELECT LIST(D || ' ' || NAZWA, ', ') FROM (SELECT CAST(DATA AS DATE) AS D, NAZWA FROM SWIETA "
    "WHERE DATA >= ? AND DATA < ? ORDER BY DATA)";

TEST_F(SlownikiCzasuPracy, GeneratorWritesTheYearAndRefusesAYearHoldingAHoliday)
{
    // With no holidays stored the last year is 0.
    EXPECT_EQ(dm_->RokOstatniegoSwieta(), 0);
    dm_->GenerujSwieta(2025);
    EXPECT_EQ(dm_->RokOstatniegoSwieta(), 2025);
    // The movable days follow Easter: from 20 April 2025 the Monday is one day later and Boże
    // Ciało 60 days later, on 19 June.
    EXPECT_EQ(Value(kSwietaRoku, {D(2025, 1, 1), D(2026, 1, 1)}).AsString(),
              "2025-01-01 Nowy Rok, 2025-01-06 Trzech Króli, 2025-04-20 Wielkanoc, "
              "2025-04-21 Poniedziałek Wielkanocny, 2025-05-01 Święto Pracy, 2025-05-03 Święto Konstytucji 3 Maja, "
              "2025-06-19 Boże Ciało, 2025-08-15 Wniebowzięcie NMP, 2025-11-01 Wszystkich Świętych, "
              "2025-11-11 Święto Niepodległości, 2025-12-24 Wigilia Bożego Narodzenia, "
              "2025-12-25 Boże Narodzenie, 2025-12-26 Boże narodzenie");
    // The generator leaves the dataset showing the new rows; the test does not open it itself.
    EXPECT_EQ(dm_->Swieta.RecordCount(), 13);
    // 1 July is not among the generated days, so no key would clash. One holiday of any kind is
    // enough to refuse the whole year.
    Exec("INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES (?, 'S', 'Dzień wolny')", {D(2024, 7, 1)});
    EXPECT_EQ(Message([&] { dm_->SprawdzRokDoGenerowania(2024); }), "W podanym roku święta są już zdefiniowane");
    // The generator makes the check itself, so a caller that skips SprawdzRokDoGenerowania is
    // refused too. The count of 1 shows that nothing was added.
    EXPECT_EQ(Message([&] { dm_->GenerujSwieta(2024); }), "W podanym roku święta są już zdefiniowane");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SWIETA WHERE DATA < ?", {D(2025, 1, 1)}), 1);
}

TEST_F(SlownikiCzasuPracy, YearGeneratedMeanwhileByAnotherWorkstationRollsBackWhole)
{
    std::string message;
    // Easter 2024 is 31 March, so Boże Ciało falls 60 days later on 30 May, the day held by the
    // other connection. The check for an empty year cannot see that row yet, so the generator
    // starts and fails on the key.
    CommitAnotherAfterAWhile("INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES (?, 'S', 'Boże Ciało')", {D(2024, 5, 30)},
                             [&] { message = Message([&] { dm_->GenerujSwieta(2024); }); });
    EXPECT_EQ(message, "W podanym roku święta są już zdefiniowane");
    // None of the generator's own days may remain; a partly written year would be refused by the
    // next attempt and could not be completed.
    EXPECT_EQ(Value(kSwietaRoku, {D(2024, 1, 1), D(2025, 1, 1)}).AsString(), "2024-05-30 Boże Ciało");
    EXPECT_FALSE(Editing(dm_->Swieta));
    // After the rollback the dataset shows what is stored, the other workstation's single row, and
    // is not left in editing.
    EXPECT_EQ(dm_->Swieta.RecordCount(), 1);
}

} // namespace
