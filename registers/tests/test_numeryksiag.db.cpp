// Register-book counters on a database made by the updater's scripts: the
// first number of a book, numbers given by the caller, resynchronisation with
// the book's own table, kinds without a table, and two workstations numbering
// the same book at once.
#include "dNumeryKsiag.h"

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
    // The visit register of the clinic, as the visits subsystem keeps it.
    void MakeVisitBook()
    {
        Exec("CREATE TABLE RUCHPRZYCHODNI (ROK INTEGER, ZAKLAD INTEGER, NUMER INTEGER, POBYT INTEGER, "
             "WIZYTA INTEGER)");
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
    MakeVisitBook();
    Exec("INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (2024, 10, 'G', 57)");
    for (const char* row : {"2024, 10, 54, 1, 1", "2024, 10, 55, 2, 1", "2024, 10, 99, 3, 1",
                            "2023, 10, 80, 4, 1", "2024, 11, 90, 5, 1"})
        Exec(std::string("INSERT INTO RUCHPRZYCHODNI (ROK, ZAKLAD, NUMER, POBYT, WIZYTA) VALUES (") + row + ")");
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
}

TEST_F(NumeryKsiag, KindsAndGroupsWithoutATableCountZero)
{
    MakeVisitBook();
    Exec("INSERT INTO RUCHPRZYCHODNI (ROK, ZAKLAD, NUMER) VALUES (2024, 20, 7)");
    Exec("INSERT INTO RUCHPRZYCHODNI (ROK, ZAKLAD, NUMER) VALUES (2024, 10, 7)");
    TdmNumeryKsiag dm(*system_);
    const struct {
        int zaklad;
        const char* rodzaj;
        std::int64_t numer;
    } cases[] = {
        {10, "G", 7},
        {10, "T", 0},   // standards: never a table
        {20, "G", 0},   // a ward keeps no office-visit book
        {30, "S", 0},   // the hospital book is not in this database
        {0, "S", 0},    // the default admission room
        {10, "X", 0},   // unknown kind
        {10, "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm.BiezacyNumer(2024, c.zaklad, c.rodzaj, nullptr), c.numer) << c.zaklad << c.rodzaj;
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
    // The kinds' texts are the built-in defaults: no parameters handed in.
    TdmNumeryKsiag dm(*system_);
    dm.DoEdycji();
    dm.NumeryKsiag.CommandText = "SELECT * FROM NumeryKsiag";
    dm.NumeryKsiag.Params.clear();
    dm.NumeryKsiag.Open();
    ASSERT_EQ(dm.NumeryKsiag.RecordCount(), 4);
    ASSERT_TRUE(dm.NumeryKsiag.Locate("ZAKLAD", {Variant(0)}));
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisZakladu").AsString(), "Izba przyjęć (domyślna)");
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisRodzaju").AsString(), "Ruch chorych szpitala");
    ASSERT_TRUE(dm.NumeryKsiag.Locate("RODZAJ", {Variant("D")}));
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisRodzaju").AsString(), "Odmowa przyjęcia do szpitala");
    ASSERT_TRUE(dm.NumeryKsiag.Locate("ZAKLAD", {Variant(30)}));
    EXPECT_EQ(dm.NumeryKsiag.FieldByName("OpisRodzaju").AsString(), "Porada ambulatoryjna");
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
        // save fails with the database's text and is rolled back.
        EXPECT_EQ(resultB.numer, expected);
        ASSERT_FALSE(resultB.errors.empty());
        EXPECT_FALSE(resultB.errors.front().empty());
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
    EXPECT_THROW(dmB.NowyNumer(2024, 10, "G", 0, nullptr), std::exception);
    EXPECT_FALSE(dmB.NumeryKsiag.Active());
    b.work->Rollback();
    a.work->Commit();
    EXPECT_EQ(Counter(2024, 10, "G").AsInteger(), 6);
}

} // namespace
