// Register-book counters on a database made by the updater's scripts: the
// first number of a book, numbers given by the caller, resynchronisation with
// the book's own table, kinds without a table, and two workstations numbering
// the same book at once.
#include "dNumeryKsiag.h"
#include "QelFirebirdErrors.h"

#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <utility>

using namespace qel;
using qel::test::TempDatabase;

namespace {

class NumeryKsiag : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Gabinet', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (20, 'Oddział', 'O')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Izba', 'I')");
    }

    Variant Counter(int rok, int zaklad, const char* rodzaj)
    {
        return Value("SELECT NUMER FROM NUMERYKSIAG WHERE ROK = ? AND ZAKLAD = ? AND RODZAJ = ?",
                     {Variant(rok), Variant(zaklad), Variant(rodzaj)});
    }
    // A visit of the clinic's register (key, patient and stay filled in).
    void AddVisit(const std::string& rokZakladNumer, const std::string& pobytWizyta = "0, NULL")
    {
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, PACJENT, ROK, ZAKLAD, NUMER, POBYT, WIZYTA) VALUES "
             "(NEXT VALUE FOR GEN_POBYTY, 1, " + rokZakladNumer + ", " + pobytWizyta + ")");
    }

    // Until the attachment's write of the counter waits on the row (or 8 s).
    void WaitUntilWritingCounter(std::int64_t attachment)
    {
        auto connection = db_->OpenAnother();
        for (int i = 0; i < 400; ++i) {
            Transaction t(*connection, {TransactionMode::ReadOnly});
            if (QueryValue(t,
                           "SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = ? AND MON$STATE = 1 "
                           "AND (MON$SQL_TEXT STARTING WITH 'UPDATE NumeryKsiag' OR "
                           "MON$SQL_TEXT STARTING WITH 'INSERT INTO NumeryKsiag')",
                           {Variant(attachment)})
                    .AsInteger() > 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the second workstation never wrote its counter";
    }
};

TEST_F(NumeryKsiag, TheScriptKeysEachBookOnce)
{
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 1)");
    EXPECT_THROW(Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 2)"),
                 std::exception);
    // Another kind, unit or year is another book.
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'A', 1)");
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2025, 10, 'G', 1)");
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 0, 'G', 1)");
}

TEST_F(NumeryKsiag, FirstNumberOfTheYearStartsTheBook)
{
    TdmNumeryKsiag dm(*system_);
    EXPECT_EQ(dm.NowyNumer(2024, 10, "G", 0, nullptr), 1);
    EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), 1);
    EXPECT_EQ(dm.NowyNumer(2024, 10, "G", 0, nullptr), 2);
    EXPECT_EQ(dm.NowyNumer(2025, 10, "G", 0, nullptr), 1);
    EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), 2);
    EXPECT_FALSE(dm.NumeryKsiag.Active());
}

TEST_F(NumeryKsiag, NumbersTypedByTheCaller)
{
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 57)");
    TdmNumeryKsiag dm(*system_);
    const struct {
        std::int64_t wpisano;
        std::int64_t wynik;
        std::int64_t licznik;
    } cases[] = {
        {30, 30, 57},   // lower than the counter: given, counter untouched
        {57, 57, 57},   // equal: nothing written
        {70, 70, 70},   // higher: the counter follows
        {0, 71, 71},    // none: the next one
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dm.NowyNumer(2024, 10, "G", c.wpisano, nullptr), c.wynik) << c.wpisano;
        EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), c.licznik) << c.wpisano;
    }
}

TEST_F(NumeryKsiag, ResynchronisesWithTheBook)
{
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 57)");
    for (const auto& [row, stay] : {std::pair{"2024, 10, 54", "1, 1"}, {"2024, 10, 55", "2, 1"},
                                    {"2024, 10, 99", "3, 1"}, {"2023, 10, 80", "4, 1"}, {"2024, 11, 90", "5, 1"}})
        AddVisit(row, stay);
    TdmNumeryKsiag dm(*system_);

    // The visit being numbered (stay 3, visit 1) holds 99 and does not count.
    TQelClientDataSet visit;
    visit.AddField("POBYT", TFieldType::ftInteger);
    visit.AddField("WIZYTA", TFieldType::ftInteger);
    visit.CreateDataSet();
    visit.Append();
    visit.FieldByName("POBYT").SetAsInteger(3);
    visit.FieldByName("WIZYTA").SetAsInteger(1);
    visit.Post();

    EXPECT_EQ(dm.BiezacyNumer(2024, 10, "G", &visit), 55);
    EXPECT_EQ(dm.BiezacyNumer(2024, 10, "G", nullptr), 99);

    // A typed number drops the resynchronisation with the rest of the change.
    EXPECT_EQ(dm.NowyNumer(2024, 10, "G", 30, &visit), 30);
    EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), 57);

    EXPECT_EQ(dm.NowyNumer(2024, 10, "G", 0, &visit), 56);
    EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), 56);

    // An empty book does not bring the counter down to nothing.
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2022, 10, 'G', 10)");
    EXPECT_EQ(dm.NowyNumer(2022, 10, "G", 0, &visit), 11);
    EXPECT_EQ(Counter(2022, 10, "G").AsInteger(), 11);
}

// The current number of each book: its table, the unit's group (unit 0 is
// the default admission room) and the record being numbered left out.
TEST_F(NumeryKsiag, EachBookAndTheRecordLeftOut)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (40, 'Bez grupy', NULL)");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (50, 'Rejestracja', 'R')");
    for (const char* row : {"2024, 30, 5, 100", "2024, 30, 8, 101", "2024, 0, 12, 102", "2023, 0, 40, 103"})
        Exec(std::string("INSERT INTO NUMERYRUCHUSZPITALNEGO (ROK, ZAKLAD, NUMER, KLUCZDANYCH) VALUES (") + row + ")");
    for (const char* row : {"2024, 20, 4, 1, 1", "2024, 20, 9, 1, 2", "2024, 20, 7, 2, 1"})
        Exec(std::string("INSERT INTO RUCHODDZIALOWY (ROK, ZAKLAD, NUMER, POBYT, WIZYTA) VALUES (") + row + ")");
    for (const char* row : {"1, 'O', 2024, 30, 3", "2, 'O', 2024, 30, 6", "3, 'D', 2024, 30, 11", "4, 'A', 2024, 50, 2",
                            "5, 'A', 2024, 50, 1", "6, 'A', 2024, 30, 40"})
        Exec(std::string("INSERT INTO POBYTY (PACJENT, KLUCZ, RODZAJ, ZGL_ROK, ZGL_ZAKLAD, ZGL_NUMER) VALUES (1, ") + row +
             ")");
    for (const char* row : {"2024, 40, 7", "2024, 77, 7"})
        AddVisit(row);
    TdmNumeryKsiag dm(*system_);
    struct Case {
        const char* name;
        int zaklad;
        const char* rodzaj;
        std::vector<Variant> record;   // KLUCZDANYCH, POBYT, WIZYTA, KLUCZ; empty: none
        std::int64_t numer;
    };
    const Case cases[] = {
        {"HospitalBookWithoutTheRecord", 30, "S", {Variant(101), Variant(), Variant(), Variant()}, 5},
        {"HospitalBookOtherRecord", 30, "S", {Variant(999), Variant(), Variant(), Variant()}, 8},
        {"UnitZeroIsTheAdmissionRoom", 0, "S", {}, 12},
        {"WardBookWithoutTheSameStayAndVisit", 20, "S", {Variant(), Variant(1), Variant(2), Variant()}, 7},
        {"WardBookOtherVisitOfTheStayCounts", 20, "S", {Variant(), Variant(1), Variant(1), Variant()}, 9},
        {"WaitingListWithoutTheStay", 30, "O", {Variant(), Variant(), Variant(), Variant(2)}, 3},
        {"RefusalsOnlyOfTheirKind", 30, "D", {}, 11},
        {"OutpatientStaysWithoutTheStay", 50, "A", {Variant(), Variant(), Variant(), Variant(4)}, 1},
        {"OutpatientStaysAreNoAdmissionRoomBook", 30, "A", {}, 0},
        {"UnitWithoutAGroup", 40, "G", {}, 0},
        {"UnknownUnit", 77, "G", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQelClientDataSet record;
        for (const char* name : {"KLUCZDANYCH", "POBYT", "WIZYTA", "KLUCZ"})
            record.AddField(name, TFieldType::ftInteger);
        record.CreateDataSet();
        if (!c.record.empty()) {
            record.Append();
            for (int i = 0; i < 4; ++i)
                record.Fields(i).SetValue(c.record[static_cast<std::size_t>(i)]);
            record.Post();
        }
        EXPECT_EQ(dm.BiezacyNumer(2024, c.zaklad, c.rodzaj, c.record.empty() ? nullptr : &record), c.numer);
    }
}

// "Z ewidencji" of the book-number form: the register each kind and unit
// group reads, for the year and unit asked only.
TEST_F(NumeryKsiag, TheCounterFromItsRegisterByKindAndUnitGroup)
{
    for (const char* row : {"60, 'Rejestracja', 'R'", "61, 'Poradnia D', 'D'", "62, 'Zabiegowy', 'Z'",
                            "63, 'Laboratorium', 'L'", "64, 'Pracownia', 'C'"})
        Exec(std::string("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (") + row + ")");
    for (const char* row : {"2024, 30, 5, 100", "2024, 0, 12, 102", "2023, 0, 40, 103", "2024, 31, 90, 104"})
        Exec(std::string("INSERT INTO NUMERYRUCHUSZPITALNEGO (ROK, ZAKLAD, NUMER, KLUCZDANYCH) VALUES (") + row + ")");
    Exec("INSERT INTO RUCHODDZIALOWY (ROK, ZAKLAD, NUMER, POBYT, WIZYTA) VALUES (2024, 20, 9, 1, 2)");
    for (const char* row : {"1, 'O', 2024, 30, 3", "2, 'D', 2024, 30, 11", "3, 'A', 2024, 30, 4", "4, 'A', 2024, 60, 6",
                            "5, 'A', 2024, 10, 8", "6, 'A', 2024, 20, 13", "7, 'A', 2025, 10, 50"})
        Exec(std::string("INSERT INTO POBYTY (PACJENT, KLUCZ, RODZAJ, ZGL_ROK, ZGL_ZAKLAD, ZGL_NUMER) VALUES (1, ") + row +
             ")");
    for (const char* row : {"2024, 10, 7", "2024, 20, 17", "2024, 61, 21", "2024, 62, 22"})
        AddVisit(row);
    Exec("INSERT INTO RUCHLABORATORIUM (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE) VALUES (2024, 63, 31, 1, 1, 1)");
    Exec("INSERT INTO PROBKILABOR (KLUCZ, ROK, ZAKLAD, NUMER) VALUES (1, 2024, 63, 32)");
    for (const char* row : {"2024, 63, 33", "2024, 64, 34"})
        Exec(std::string("INSERT INTO ZLECENIAPRACLAB (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA) "
                         "VALUES (") + row + ", 1, 1, 1, 1)");
    TdmNumeryKsiag dm(*system_);
    const struct {
        const char* rodzaj;
        int zaklad;
        std::int64_t numer;
    } cases[] = {
        {"S", 30, 5},  {"S", 0, 12},   // unit 0 counts as group I
        {"S", 20, 9},  {"O", 30, 3},  {"D", 30, 11}, {"A", 30, 4},  {"A", 60, 6},  {"A", 10, 8},
        {"A", 20, 13}, {"G", 10, 7},  {"G", 20, 17}, {"G", 61, 21}, {"G", 62, 22}, {"L", 63, 31},
        {"P", 63, 32}, {"R", 63, 33}, {"R", 64, 34},
        {"S", 10, 0},  // no hospital book in an office
        {"O", 20, 0},  {"G", 30, 0}, {"L", 10, 0}, {"T", 63, 0},  // no register for the pair
        {"X", 10, 0},  {"", 10, 0},                               // unknown kinds
        {"S", 31, 0},  // a unit missing from the units has no group
        {"D", 0, 0},   // an empty register
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm.NumerZEwidencji(2024, c.zaklad, c.rodzaj), c.numer) << c.rodzaj << " " << c.zaklad;
    EXPECT_EQ(dm.NumerZEwidencji(2023, 0, "S"), 40) << "the year asked only";
    EXPECT_EQ(dm.NumerZEwidencji(2026, 10, "G"), 0) << "a year without entries";

    // The form's year: rows by kind, the current row set from its register
    // and stored at its post; an unknown kind gets 0.
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 3)");
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'X', 5)");
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2025, 10, 'G', 1)");
    dm.DoEdycji();
    dm.OtworzRok(2024);
    ASSERT_EQ(dm.NumeryKsiag.RecordCount(), 2);
    ASSERT_TRUE(dm.NumeryKsiag.Locate("RODZAJ", {Variant("G")}));
    dm.UstawZEwidencji(2024);
    EXPECT_EQ(dm.NumeryKsiag.State(), TDataSetState::dsEdit);
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("NUMER").AsInteger(), 7);
    EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), 3) << "stored only at the post";
    dm.NumeryKsiag.Post();
    ASSERT_TRUE(dm.NumeryKsiag.Locate("RODZAJ", {Variant("X")}));
    dm.UstawZEwidencji(2024);
    dm.NumeryKsiag.Post();
    EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), 7);
    EXPECT_EQ(Counter(2024, 10, "X").AsInteger(), 0);
    EXPECT_EQ(Counter(2025, 10, "G").AsInteger(), 1) << "other years untouched";
    dm.OtworzRok(2030);
    dm.UstawZEwidencji(2030);
    EXPECT_EQ(dm.NumeryKsiag.State(), TDataSetState::dsBrowse) << "a year without rows: nothing";
}

// Laboratory orders: the year of the order's date, the number typed or the
// next one of the counter, the counter written back when it is lower.
TEST_F(NumeryKsiag, LaboratoryOrderNumbers)
{
    TdmNumeryKsiag dm(*system_);
    struct Case {
        const char* name;
        TDateTime data;
        int rok;
        std::int64_t numer;
        std::int64_t wynik;
        std::int64_t licznik;   // the counter of the date's year afterwards
    };
    const Case cases[] = {
        {"SameYearNextNumber", EncodeDate(2025, 2, 1), 2025, 0, 5, 5},
        {"SameYearTypedAboveTheCounter", EncodeDate(2025, 2, 1), 2025, 9, 9, 9},
        {"SameYearTypedBelowTheCounter", EncodeDate(2025, 2, 1), 2025, 2, 2, 4},
        {"LastYearsNumberOnANewYearsOrder", EncodeDate(2025, 1, 3), 2024, 812, 5, 5},
        {"FirstOrderOfANewBook", EncodeDate(2026, 1, 2), 2026, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM NUMERYKSIAG");
        Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2025, 10, 'L', 4)");
        TQelClientDataSet order;
        order.AddField("PRZ_DATA", TFieldType::ftDateTime);
        order.AddField("ROK", TFieldType::ftInteger);
        order.AddField("ZAKLAD", TFieldType::ftInteger);
        order.AddField("NUMER", TFieldType::ftInteger);
        order.CreateDataSet();
        order.Append();
        order.FieldByName("PRZ_DATA").SetAsDateTime(c.data);
        order.FieldByName("ROK").SetAsInteger(c.rok);
        order.FieldByName("ZAKLAD").SetAsInteger(10);
        order.FieldByName("NUMER").SetAsInteger(c.numer);
        order.Post();
        dm.NowyLabNumer(order, "L");
        int y = 0, m = 0, d = 0;
        DecodeDate(c.data, y, m, d);
        EXPECT_EQ(order.FieldByName("NUMER").AsInteger(), c.wynik);
        EXPECT_EQ(order.FieldByName("ROK").AsInteger(), y);
        EXPECT_EQ(Counter(y, 10, "L").AsInteger(), c.licznik);
    }
}

TEST_F(NumeryKsiag, KindsAndGroupsWithoutATableCountZero)
{
    AddVisit("2024, 20, 7");
    AddVisit("2024, 10, 7");
    TdmNumeryKsiag dm(*system_);
    const struct {
        int zaklad;
        const char* rodzaj;
        std::int64_t numer;
    } cases[] = {
        {10, "G", 7},
        {10, "T", 0},   // standards: never a table
        {20, "G", 0},   // a ward keeps no office-visit book
        {30, "S", 0},   // the hospital book holds no entry yet
        {0, "S", 0},    // the default admission room
        {10, "X", 0},   // unknown kind
        {10, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm.BiezacyNumer(2024, c.zaklad, c.rodzaj, nullptr), c.numer) << c.zaklad << c.rodzaj;
}

// An installation without the hospital part lacks its book's table: its
// number is 0, not an error.
TEST_F(NumeryKsiag, ABookWhoseTableIsMissingCountsZero)
{
    // The view of the latest hospital record and the stay's trigger read the
    // book entries.
    Exec("DROP VIEW OSTATNIRUCHSZPITALNY");
    Exec("DROP TRIGGER POBYTY_RUCH_SZPITALNY");
    Exec("DROP TABLE NUMERYRUCHUSZPITALNEGO");
    TdmNumeryKsiag dm(*system_);
    EXPECT_EQ(dm.BiezacyNumer(2024, 30, "S", nullptr), 0);
}

TEST_F(NumeryKsiag, LaboratorySampleOfANewYear)
{
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2025, 10, 'P', 4)");
    TdmNumeryKsiag dm(*system_);
    TQelClientDataSet sample;
    sample.AddField("DATA", TFieldType::ftDateTime);
    sample.AddField("ROK", TFieldType::ftInteger);
    sample.AddField("ZAKLAD", TFieldType::ftInteger);
    sample.AddField("NUMER", TFieldType::ftInteger);
    sample.CreateDataSet();
    sample.Append();
    sample.FieldByName("DATA").SetAsDateTime(EncodeDate(2025, 1, 3));
    sample.FieldByName("ROK").SetAsInteger(2024);
    sample.FieldByName("ZAKLAD").SetAsInteger(10);
    sample.FieldByName("NUMER").SetAsInteger(812);
    sample.Post();

    dm.NowyProbkiNumer(sample, "P");
    EXPECT_EQ(sample.State(), TDataSetState::dsEdit);
    EXPECT_EQ(sample.FieldByName("ROK").AsInteger(), 2025);
    EXPECT_EQ(sample.FieldByName("NUMER").AsInteger(), 5);
    EXPECT_EQ(Counter(2025, 10, "P").AsInteger(), 5);
    EXPECT_EQ(Counter(2024, 10, "P").IsNull(), true);
}

TEST_F(NumeryKsiag, EditingModeAddsNoRowsAndDescribes)
{
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 0, 'S', 3)");
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 30, 'A', 3)");
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 3)");
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 20, 'D', 2)");
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 30, 'O', 1)");
    // The kinds' texts are the built-in defaults: no parameters handed in.
    TdmNumeryKsiag dm(*system_);
    dm.DoEdycji();
    dm.NumeryKsiag.CommandText = "SELECT * FROM NumeryKsiag";
    dm.NumeryKsiag.Params.clear();
    dm.NumeryKsiag.Open();
    ASSERT_EQ(dm.NumeryKsiag.RecordCount(), 5);
    ASSERT_TRUE(dm.NumeryKsiag.Locate("ZAKLAD", {Variant(0)}));
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisZakladu").AsString(), "Izba przyjęć (domyślna)");
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisRodzaju").AsString(), "Ruch chorych szpitala");
    ASSERT_TRUE(dm.NumeryKsiag.Locate("RODZAJ", {Variant("D")}));
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisRodzaju").AsString(), "Odmowa przyjęcia do szpitala");
    ASSERT_TRUE(dm.NumeryKsiag.Locate("ZAKLAD;RODZAJ", {Variant(30), Variant("A")}));
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisRodzaju").AsString(), "Porada ambulatoryjna");
    // Only outpatient stays read otherwise in an admission room.
    ASSERT_TRUE(dm.NumeryKsiag.Locate("ZAKLAD;RODZAJ", {Variant(30), Variant("O")}));
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisRodzaju").AsString(), "Oczekiwanie na pobyt w szpitalu");
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisZakladu").AsString(), "Izba");
    ASSERT_TRUE(dm.NumeryKsiag.Locate("ZAKLAD", {Variant(10)}));
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisRodzaju").AsString(), "Wizyta w gabinecie");
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisZakladu").AsString(), "Gabinet");

    EXPECT_THROW(dm.NumeryKsiag.Append(), SilentAbort);
    EXPECT_EQ(dm.NumeryKsiag.State(), TDataSetState::dsBrowse);
    // A posted change is stored at once.
    dm.NumeryKsiag.Edit();
    dm.NumeryKsiag.FieldByName("NUMER").SetAsInteger(40);
    dm.NumeryKsiag.Post();
    EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), 40);
}

// One workstation: its own attachment, system module and transaction.
struct Workstation {
    explicit Workstation(Connection& connection)
        : system(connection, [this] { return work.get(); })
    {
    }
    std::unique_ptr<Transaction> work;
    TdmSystem system;
};

// Runs the numbering as a saving transaction does: errors of the counter
// are collected and roll everything back at the end.
struct SaveResult {
    std::int64_t numer = 0;
    std::vector<std::string> errors;
};
SaveResult SaveOnce(Workstation& ws, std::int64_t& numer, const std::function<void()>& beforeCommit)
{
    SaveResult out;
    UpdateErrorList::Scope scope;
    UpdateErrorList::Clear();
    ws.work = std::make_unique<Transaction>(ws.system.GeneralProvider().GetConnection());
    TdmNumeryKsiag dm(ws.system);
    out.numer = numer = dm.NowyNumer(2024, 10, "G", 0, nullptr);
    if (beforeCommit)
        beforeCommit();
    out.errors = UpdateErrorList::Errors();
    if (out.errors.empty())
        ws.work->Commit();
    else
        ws.work->Rollback();
    ws.work.reset();
    return out;
}

TEST_F(NumeryKsiag, TwoWorkstationsNumberTheSameBookAtOnce)
{
    for (const bool firstOfBook : {false, true}) {
        SCOPED_TRACE(firstOfBook ? "first number of a new book" : "existing counter");
        Exec("DELETE FROM NUMERYKSIAG");
        if (!firstOfBook)
            Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 5)");
        auto other = db_->OpenAnother();
        Workstation a(db_->Db());
        Workstation b(*other);
        std::int64_t otherId = 0;
        {
            Transaction t(*other, {TransactionMode::ReadOnly});
            otherId = QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger();
        }

        std::int64_t numberA = 0, numberB = 0;
        SaveResult resultB;
        // A has written its counter and not committed yet when B writes its
        // own from the same value read; A commits while B waits on the row.
        SaveResult resultA = SaveOnce(a, numberA, [&] {
            std::thread tb([&] { resultB = SaveOnce(b, numberB, {}); });
            WaitUntilWritingCounter(otherId);
            a.work->Commit();
            tb.join();
            a.work->Start();   // nothing more to write in it
        });
        const std::int64_t expected = firstOfBook ? 1 : 6;
        EXPECT_TRUE(resultA.errors.empty());
        EXPECT_EQ(resultA.numer, expected);
        // B read the same counter, so it would give the same number: its
        // save fails and is rolled back.
        EXPECT_EQ(resultB.numer, expected);
        // Said so, not in the engine's words.
        EXPECT_EQ(resultB.errors, std::vector<std::string>{kBookNumberConflict});
        EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), expected);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM NUMERYKSIAG").AsInteger(), 1);

        // Saving again gives the next number.
        std::int64_t again = 0;
        SaveResult retry = SaveOnce(b, again, {});
        EXPECT_TRUE(retry.errors.empty());
        EXPECT_EQ(retry.numer, expected + 1);
        EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), expected + 1);
    }
}

TEST_F(NumeryKsiag, OutsideACollectingTransactionTheConflictRaises)
{
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 5)");
    auto other = db_->OpenAnother();
    Workstation a(db_->Db());
    Workstation b(*other);
    a.work = std::make_unique<Transaction>(db_->Db());
    TdmNumeryKsiag dmA(a.system);
    EXPECT_EQ(dmA.NowyNumer(2024, 10, "G", 0, nullptr), 6);
    // B does not wait for A's open change of the row.
    b.work = std::make_unique<Transaction>(*other, TransactionOptions{TransactionMode::ReadWrite, 0});
    TdmNumeryKsiag dmB(b.system);
    try {
        dmB.NowyNumer(2024, 10, "G", 0, nullptr);
        ADD_FAILURE() << "numbered";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), kBookNumberConflict);
        EXPECT_TRUE(IsWriteConflict(e)) << "the engine's failure stays its cause";
    }
    EXPECT_FALSE(dmB.NumeryKsiag.Active());
    b.work->Rollback();
    a.work->Commit();
    EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), 6);
}

} // namespace
