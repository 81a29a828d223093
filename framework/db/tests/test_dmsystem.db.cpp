// A data module written the way the system's modules are, over a test table
// of the embedded database: its operations, audit columns, data tests, two
// workstations, the memo dataset, the change history and the deletion trail.
#include "QelMemoDataSets.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "QelWriteGuard.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// The engine keeps unquoted names in upper case, so the name must be passed that way. The lookup
// has its own short transaction, which is over before a caller goes on to create the object.
bool HasRelation(Connection& c, const std::string& name) {
    Transaction t(c, {TransactionMode::ReadOnly});
    return QueryValue(t, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?", {Variant(name)}).AsInteger() > 0;
}

bool HasProcedure(Connection& c, const std::string& name) {
    Transaction t(c, {TransactionMode::ReadOnly});
    return QueryValue(t, "SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?", {Variant(name)}).AsInteger() > 0;
}

// The framework objects the module relies on, unless the template has them.
void EnsureKeyProcedure(Connection& c) {
    // The sequence is not looked up separately: where the procedure exists, its sequence is taken
    // to exist as well.
    if (HasProcedure(c, "GET_UNIQUE_KEY_GEN")) return;
    c.ExecuteImmediate("CREATE SEQUENCE GEN_UNIQUE_KEY");
    // SUSPEND makes the procedure selectable, which TestAppend needs to fetch a key with a SELECT.
    c.ExecuteImmediate("CREATE PROCEDURE GET_UNIQUE_KEY_GEN RETURNS (KLUCZ INTEGER) AS "
                       "BEGIN KLUCZ = NEXT VALUE FOR GEN_UNIQUE_KEY; SUSPEND; END");
}

// TESTOWA is created without a check, unlike SLAD, so this may run just once per database.
void EnsureMainObjects(Connection& c) {
    EnsureKeyProcedure(c);
    if (!HasRelation(c, "SLAD"))
        c.ExecuteImmediate("CREATE TABLE SLAD (KLUCZ INTEGER NOT NULL PRIMARY KEY, OSOBYKLUCZ INTEGER NOT NULL, "
                           "OTWARCIEBAZY TIMESTAMP NOT NULL, CZAS TIMESTAMP NOT NULL, TYP VARCHAR(1), KOD VARCHAR(1), "
                           "PROGRAMUID VARCHAR(20), ZAKLADUKLUCZ INTEGER, INFO BLOB SUB_TYPE TEXT)");
    c.ExecuteImmediate("CREATE TABLE TESTOWA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), "
                       "KWOTA NUMERIC(15,2), DATA DATE, WAGA DOUBLE PRECISION, PARAMETRY BLOB SUB_TYPE TEXT, "
                       "HASLO VARCHAR(60), UTWORZYL INTEGER, UTWORZONO TIMESTAMP, ZMIENIAL INTEGER, ZMIENIANO TIMESTAMP)");
}

// Can be repeated on the same database: tables are created when missing and the version row is
// replaced, which the version test uses to step through its cases.
void EnsureDocumentObjects(Connection& c, double version) {
    if (!HasRelation(c, "BAZA"))
        c.ExecuteImmediate("CREATE TABLE BAZA (RODZAJ VARCHAR(15) NOT NULL PRIMARY KEY, WERSJA DOUBLE PRECISION, "
                           "ODSWIEZONO TIMESTAMP, PROGRAMY DOUBLE PRECISION, KODOWANIE VARCHAR(3))");
    if (!HasRelation(c, "HISTORIA_ZMIAN"))
        c.ExecuteImmediate("CREATE TABLE HISTORIA_ZMIAN (KLUCZ VARCHAR(200) NOT NULL, KTO INTEGER, KIEDY TIMESTAMP, "
                           "DANE BLOB SUB_TYPE TEXT)");
    // Started after the tables are created, so that it can see them.
    Transaction t(c);
    // Emptying the table first leaves a single row, 'D' with the given version, whatever was there
    // before.
    ExecuteSql(t, "DELETE FROM BAZA");
    ExecuteSql(t, "INSERT INTO BAZA (RODZAJ, WERSJA) VALUES ('D', ?)", {Variant(version)});
    t.Commit();
}

// The work transactions of one workstation, opened the way the transaction
// runner does: errors of the datasets collected, all or nothing.
class Workstation {
public:
    // The documents connection may be null; the station then works in the main database alone.
    // Both connections are borrowed and must outlive it.
    Workstation(Connection& main, Connection* documents) : main_(main), documents_(documents) {}

    // Null outside RunTransaction. The system asks for it through a callback at the time of the
    // work instead of keeping the pointer.
    Transaction* MainWork() { return mainWork_.get(); }
    Transaction* DocumentsWork() { return docWork_.get(); }

    // Runs the work in fresh transactions on both databases. An exception rolls back and travels
    // on; collected update errors roll back and are raised as one error; otherwise both
    // transactions commit.
    void RunTransaction(const std::function<void()>& work) {
        // Must be open before the work starts and still be open when the errors are read below, as
        // it bounds what is collected.
        UpdateErrorList::Scope scope;
        mainWork_ = std::make_unique<Transaction>(main_);
        if (documents_) docWork_ = std::make_unique<Transaction>(*documents_);
        try {
            work();
        } catch (...) {
            End(false);
            throw;
        }
        // ApplyUpdates can put errors in this list without throwing, so work that returned
        // normally may still have failed.
        auto errors = UpdateErrorList::Errors();
        if (!errors.empty()) {
            End(false);
            std::string text;
            // Joins the messages with a break between them: one message stays as it is, two become
            // first, break, second.
            for (const auto& e : errors) text += (text.empty() ? "" : kMessageLineBreak) + e;
            throw Error(text);
        }
        End(true);
    }

private:
    // Ends the main transaction first, then that of the documents, skipping the latter when the
    // station has none. Resetting both makes the accessors return null again.
    void End(bool commit) {
        for (auto* t : {mainWork_.get(), docWork_.get()}) {
            if (!t) continue;
            if (commit) t->Commit();
            else t->Rollback();
        }
        mainWork_.reset();
        docWork_.reset();
    }

    Connection& main_;
    Connection* documents_;
    std::unique_ptr<Transaction> mainWork_;
    std::unique_ptr<Transaction> docWork_;
};

// Supplies a fixed user, 7, which the audit columns, history rows and trail of these tests must
// carry.
class TestSession : public DataSetSession {
public:
    explicit TestSession(Connection& c) : c_(c) {}
    std::int64_t UserKey() override { return 7; }
    // Time comes from the database, so the tests compare it with audit times without depending on
    // the local clock.
    TDateTime ServerTime() override {
        Transaction t(c_, {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE").AsDateTime();
    }

private:
    Connection& c_;
};

// The test module.
class TdmTestowy {
public:
    // The system and the station are held by reference and must outlive the module. The handlers
    // capture this, so the object must stay where it was built.
    TdmTestowy(TdmSystem& system, Workstation& station) : system_(system), station_(station) {
        provider_ = system_.NewProvider();
        cdsTestowa.Name = "cdsTestowa";
        // Set on each opening, before the query needs it.
        cdsTestowa.BeforeOpen = [this](TQelClientDataSet& ds) { ds.SetProvider(provider_); };
        cdsTestowa.SaveUserDataOnChanges = true;
        // Makes posted rows reach the record events, and through them the history.
        cdsTestowa.SavePostDataToLog = true;
        // Keeps this column out of the history text; the history test also searches the whole text
        // for its value.
        cdsTestowa.HistoryExcludedFields = "HASLO";
        cdsTestowa.AddField("DLUGOSC", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
        // Ties the calculated field to NAZWA, so changes to other columns do not recalculate it.
        cdsTestowa.SetQelCalcDependency({"DLUGOSC=NAZWA"});
        cdsTestowa.OnCalcFields = [this](TQelFields& f) {
            // Leaves before the counter, so Obliczenia counts real calculations of this field and
            // not mere calls of the handler.
            if (!f.CanCalculate("DLUGOSC")) return;
            ++Obliczenia;
            // The size is in bytes, not letters: "Gęś" gives 5, as two of its letters take two
            // bytes each in UTF-8.
            f.FieldByName("DLUGOSC").SetAsInteger(static_cast<std::int64_t>(f.FieldByName("NAZWA").AsString().size()));
        };
        cdsTestowa.OnQelDataSetDataTest = [this](TQelClientDataSet&, TQelFields& f, TQelDataTestMode mode,
                                                 std::string& message) {
            // Answers for the one mode a test has chosen. The other modes pass, so a deletion test
            // is not disturbed by posts.
            if (mode != TrybTestu) return TQelDataTestResult::qeldtOK;
            // Built from the row as it is at that moment: the edited name before a post, the
            // stored one before a deletion.
            message = "Nazwa " + f.FieldByName("NAZWA").AsString() + " budzi wątpliwości";
            return WynikTestu;
        };
        // Each entry ties a typed field to a key in a section of the memo text: Wzrost is an
        // integer read from the line Wzrost= under [Osobowe].
        mdsParametry.QelMemoStructure = {"Wzrost;I;0;Osobowe;Wzrost", "Uwagi;C;40;Osobowe;Uwagi"};
        mdsParametry.QelCreateRecordFields();
        // From here the memo dataset follows the current row of cdsTestowa and works on the text
        // in its PARAMETRY column.
        mdsParametry.SetDataSource(&cdsTestowa);
        mdsParametry.SetDataField("PARAMETRY");
    }
    // Needs the system alive, which is why the fixture destroys the module first.
    ~TdmTestowy() { system_.FreeProvider(provider_); }

    void TestOtworz() { cdsTestowa.QuickExecSQL(std::vector<std::string>{"SELECT * FROM TESTOWA", "ORDER BY KLUCZ"}); }
    void TestAppend() {
        cdsTestowa.Append();
        // The key is fetched on appending, so callers know it before the row is saved. An empty
        // result would throw at the first index.
        auto key = system_.GeneralProvider().Open("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN", {});
        cdsTestowa.FieldByName("KLUCZ").SetValue(key.Rows.at(0).at(0));
    }
    void TestZapisz() {
        // Post belongs inside the transaction along with ApplyUpdates, because posting also
        // produces the history, which has to stand or fall with the row.
        station_.RunTransaction([this] {
            cdsTestowa.Post();
            cdsTestowa.ApplyUpdates(0);
        });
    }
    void TestAnuluj() { cdsTestowa.Cancel(); }
    void TestUsun() {
        // The same rule as for saving: Delete reports to the history and trail, so it shares the
        // transaction with the write to the table.
        station_.RunTransaction([this] {
            cdsTestowa.Delete();
            cdsTestowa.ApplyUpdates(0);
        });
    }
    void TestWyczysc() { cdsTestowa.Close(); }

    LoggedClientDataSet cdsTestowa;
    TQelMemoRecordDataSet mdsParametry;
    int Obliczenia = 0;
    TQelDataTestMode TrybTestu = TQelDataTestMode::qeltmBeforePost;
    TQelDataTestResult WynikTestu = TQelDataTestResult::qeldtOK;

private:
    TdmSystem& system_;
    Workstation& station_;
    TQelSqlProvider* provider_ = nullptr;
};

class DataModuleTest : public ::testing::Test {
protected:
    // Builds from the bottom up: databases, tables, station, system, the global hooks and the
    // module last, as each step uses the ones before it.
    void SetUp() override {
        main_ = std::make_unique<TempDatabase>();
        docs_ = std::make_unique<TempDatabase>();
        EnsureMainObjects(main_->Db());
        // Version 16 is above the limit of 15 from which history is written.
        EnsureDocumentObjects(docs_->Db(), 16);
        station_ = std::make_unique<Workstation>(main_->Db(), &docs_->Db());
        // The callbacks ask the station each time, because its transactions exist just while
        // RunTransaction is running.
        system_ = std::make_unique<TdmSystem>(
            main_->Db(), [this] { return station_->MainWork(); }, &docs_->Db(),
            [this] { return station_->DocumentsWork(); });
        // Ends up in the trail rows, where the deletion test looks for it.
        system_->Trail.ProgramId = "TESTY";
        SetDmSystem(system_.get());
        SetRecordEvents(std::make_shared<HistoryRecordEvents>());
        SetDataSetSession(std::make_shared<TestSession>(main_->Db()));
        interaction_ = std::make_shared<ScriptedInteraction>();
        SetUserInteraction(interaction_);
        dm_ = std::make_unique<TdmTestowy>(*system_, *station_);
    }
    // The module goes first, as its destructor returns the provider to the system. The hooks are
    // global and have to be cleared before the objects behind them are destroyed with the fixture.
    void TearDown() override {
        dm_.reset();
        SetRecordEvents(nullptr);
        SetDataSetSession(nullptr);
        SetUserInteraction(nullptr);
        SetDmSystem(nullptr);
    }

    // Reads in a transaction of its own, so it shows what has been committed, not what a dataset
    // still holds. Without a matching row the result is null, which the deletion case relies on.
    Variant MainValue(const std::string& sql, const std::vector<Variant>& params = {}) {
        Transaction t(main_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql, params);
    }
    Variant DocValue(const std::string& sql, const std::vector<Variant>& params = {}) {
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql, params);
    }
    // One saved row; its key.
    std::int64_t AddRow(const std::string& name, const std::string& params = {}) {
        dm_->TestOtworz();
        dm_->TestAppend();
        std::int64_t key = dm_->cdsTestowa.FieldByName("KLUCZ").AsInteger();
        dm_->cdsTestowa.FieldByName("NAZWA").SetAsString(name);
        // Without a text the column is left untouched and stays null, instead of being set to an
        // empty string.
        if (!params.empty()) dm_->cdsTestowa.FieldByName("PARAMETRY").SetAsString(params);
        dm_->TestZapisz();
        return key;
    }

    // Members are destroyed in reverse order, so the databases declared first outlive the station,
    // the system and the module using them.
    std::unique_ptr<TempDatabase> main_;
    std::unique_ptr<TempDatabase> docs_;
    std::unique_ptr<Workstation> station_;
    std::unique_ptr<TdmSystem> system_;
    std::shared_ptr<ScriptedInteraction> interaction_;
    std::unique_ptr<TdmTestowy> dm_;
};

TEST_F(DataModuleTest, SavedRowSurvivesReopenWithAuditColumns) {
    // Taken before the save as the lower bound for the creation time checked later.
    TDateTime before = TestSession(main_->Db()).ServerTime();
    dm_->TestOtworz();
    dm_->TestAppend();
    auto& ds = dm_->cdsTestowa;
    std::int64_t key = ds.FieldByName("KLUCZ").AsInteger();
    ds.FieldByName("NAZWA").SetAsString("  Gęś  ");
    ds.FieldByName("KWOTA").SetAsFloat(12.5);
    ds.FieldByName("DATA").SetAsDateTime(EncodeDate(2025, 1, 31));
    ds.FieldByName("WAGA").SetAsFloat(1.25);
    dm_->TestZapisz();
    dm_->TestWyczysc();
    EXPECT_FALSE(ds.Active());

    dm_->TestOtworz();
    ASSERT_TRUE(ds.Locate("KLUCZ", {Variant(key)}));
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "Gęś");   // trimmed on post
    // The column has two decimals, so 12.5 comes back with both.
    EXPECT_EQ(ds.FieldByName("KWOTA").AsString(), "12.50");
    EXPECT_DOUBLE_EQ(ds.FieldByName("DATA").AsDateTime(), EncodeDate(2025, 1, 31));
    EXPECT_DOUBLE_EQ(ds.FieldByName("WAGA").AsFloat(), 1.25);
    EXPECT_EQ(ds.FieldByName("UTWORZYL").AsInteger(), 7);
    // Allows one second, expressed as a fraction of a day, between the two readings.
    EXPECT_GE(ds.FieldByName("UTWORZONO").AsDateTime(), before - 1.0 / 86400);
    // An insert fills the creation columns alone; the modification columns wait for the first
    // edit, made further down.
    EXPECT_TRUE(ds.FieldByName("ZMIENIAL").IsNull());
    EXPECT_EQ(ds.FieldByName("DLUGOSC").AsInteger(), 5);   // "Gęś" takes five bytes

    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("Kaczka");
    dm_->TestZapisz();
    EXPECT_EQ(MainValue("SELECT ZMIENIAL FROM TESTOWA WHERE KLUCZ = ?", {Variant(key)}).AsInteger(), 7);
    EXPECT_FALSE(MainValue("SELECT ZMIENIANO FROM TESTOWA WHERE KLUCZ = ?", {Variant(key)}).IsNull());
    EXPECT_EQ(ds.FieldByName("DLUGOSC").AsInteger(), 6);
}

TEST_F(DataModuleTest, CancelAndSaveSwitchedOffForOneSave) {
    std::int64_t key = AddRow("pierwszy");
    auto& ds = dm_->cdsTestowa;
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("porzucony");
    dm_->TestAnuluj();
    EXPECT_EQ(ds.FieldByName("NAZWA").AsString(), "pierwszy");
    // Cancelling the edit leaves no pending change behind, so the next save would have nothing of
    // it to write.
    EXPECT_EQ(ds.ChangeCount(), 0);

    // Audit is read at the time of the save: switched off around this one, it leaves ZMIENIAL null
    // while the name itself is still stored.
    ds.SaveUserDataOnChanges = false;
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("bez audytu");
    dm_->TestZapisz();
    ds.SaveUserDataOnChanges = true;
    EXPECT_TRUE(MainValue("SELECT ZMIENIAL FROM TESTOWA WHERE KLUCZ = ?", {Variant(key)}).IsNull());
    EXPECT_EQ(MainValue("SELECT NAZWA FROM TESTOWA WHERE KLUCZ = ?", {Variant(key)}).AsString(), "bez audytu");
}

TEST_F(DataModuleTest, CalculatedFieldFollowsItsDependencyOnly) {
    AddRow("abc");
    auto& ds = dm_->cdsTestowa;
    ds.First();
    (void)ds.FieldByName("DLUGOSC").AsInteger();
    // Taken after the value was read once, so a first calculation made on demand is not counted
    // against the edit.
    int before = dm_->Obliczenia;
    ds.Edit();
    ds.FieldByName("WAGA").SetAsFloat(2);   // not a source of DLUGOSC
    EXPECT_EQ(ds.FieldByName("DLUGOSC").AsInteger(), 3);
    // Setting WAGA and then reading DLUGOSC must come from the value already calculated.
    EXPECT_EQ(dm_->Obliczenia, before);
    ds.FieldByName("NAZWA").SetAsString("abcde");
    EXPECT_EQ(ds.FieldByName("DLUGOSC").AsInteger(), 5);
    // Checks for an increase and not an exact number, since how often the dataset recalculates is
    // not part of the rule.
    EXPECT_GT(dm_->Obliczenia, before);
    dm_->TestAnuluj();
}

// One answer of the data test and what has to follow. A refusal comes in two forms: with raises
// set, the message arrives as an error; otherwise the user has already said no and the abort is
// silent.
struct DataTestCase {
    const char* name;
    TQelDataTestMode mode;
    TQelDataTestResult result;
    bool answer;            // to the question of a Confirm
    bool stored;            // the change reaches the table
    bool raises;            // the message is raised as an error
    bool asks;
};

void PrintTo(const DataTestCase& c, std::ostream* os) { *os << c.name; }

class DataTestTest : public DataModuleTest, public ::testing::WithParamInterface<DataTestCase> {};

TEST_P(DataTestTest, AnswerDecidesTheChange) {
    const auto& c = GetParam();
    // Saved while the module's test still answers OK; the mode and result of the case are set
    // afterwards, so they affect the change under test alone.
    std::int64_t key = AddRow("stary");
    std::int64_t historyBefore = DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN").AsInteger();
    // A fresh script, so the questions counted below belong to this case.
    interaction_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{c.answer});
    SetUserInteraction(interaction_);
    dm_->TrybTestu = c.mode;
    dm_->WynikTestu = c.result;
    auto& ds = dm_->cdsTestowa;
    // The message names the record as the test saw it.
    std::string shown = std::string("Nazwa ") + (c.mode == TQelDataTestMode::qeltmBeforeDelete ? "stary" : "nowy") +
                        " budzi wątpliwości";
    auto act = [&] {
        if (c.mode == TQelDataTestMode::qeltmBeforeDelete) {
            dm_->TestUsun();
        } else {
            ds.Edit();
            ds.FieldByName("NAZWA").SetAsString("nowy");
            dm_->TestZapisz();
        }
    };
    if (c.raises) {
        // The silent abort is caught first to tell it from an error with a message, which is the
        // outcome wanted here.
        try {
            act();
            ADD_FAILURE() << "no error raised";
        } catch (const SilentAbort&) {
            ADD_FAILURE() << "silent abort instead of the message";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), shown);
        }
    } else if (!c.stored) {
        EXPECT_THROW(act(), SilentAbort);
    } else {
        act();
    }
    EXPECT_EQ(interaction_->questions.size(), c.asks ? 1u : 0u);
    if (c.asks) {
        EXPECT_EQ(interaction_->questions[0],
                  shown + kMessageLineBreak + "Czy kontynuować pracę ?");
    }
    Variant name = MainValue("SELECT NAZWA FROM TESTOWA WHERE KLUCZ = ?", {Variant(key)});
    if (!c.stored) {
        EXPECT_EQ(name.AsString(), "stary");
        // Compared with the count after AddRow, which has already written one history row for the
        // insert.
        EXPECT_EQ(DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN").AsInteger(), historyBefore)
            << "a refused change leaves no history";
        EXPECT_EQ(MainValue("SELECT COUNT(*) FROM SLAD").AsInteger(), 0);
    } else if (c.mode == TQelDataTestMode::qeltmBeforeDelete) {
        EXPECT_TRUE(name.IsNull());
    } else {
        EXPECT_EQ(name.AsString(), "nowy");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataTestTest,
    ::testing::Values(
        DataTestCase{"PostOk", TQelDataTestMode::qeltmBeforePost, TQelDataTestResult::qeldtOK, false, true, false, false},
        DataTestCase{"PostConfirmYes", TQelDataTestMode::qeltmBeforePost, TQelDataTestResult::qeldtConfirm, true, true, false, true},
        DataTestCase{"PostConfirmNo", TQelDataTestMode::qeltmBeforePost, TQelDataTestResult::qeldtConfirm, false, false, false, true},
        DataTestCase{"PostAbort", TQelDataTestMode::qeltmBeforePost, TQelDataTestResult::qeldtAbort, true, false, true, false},
        DataTestCase{"DeleteConfirmYes", TQelDataTestMode::qeltmBeforeDelete, TQelDataTestResult::qeldtConfirm, true, true, false, true},
        DataTestCase{"DeleteConfirmNo", TQelDataTestMode::qeltmBeforeDelete, TQelDataTestResult::qeldtConfirm, false, false, false, true},
        DataTestCase{"DeleteAbort", TQelDataTestMode::qeltmBeforeDelete, TQelDataTestResult::qeldtAbort, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataModuleTest, SecondWorkstationGetsTheUpdateErrorAndNothingIsLost) {
    std::int64_t key = AddRow("wspólny");
    // The second workstation: its own connection, session and module.
    auto other = main_->OpenAnother();
    // This station has no documents database, which the null stands for.
    Workstation station2(*other, nullptr);
    TdmSystem system2(*other, [&] { return station2.MainWork(); });
    // Declared after its system and station, so it is destroyed before them and can still free its
    // provider.
    TdmTestowy dm2(system2, station2);
    // Both stations must read the row before either changes it; otherwise the second would start
    // from the new value and there would be no conflict.
    dm2.TestOtworz();
    dm_->TestOtworz();

    auto& first = dm_->cdsTestowa;
    first.Edit();
    first.FieldByName("NAZWA").SetAsString("od pierwszej");
    dm_->TestZapisz();

    auto& second = dm2.cdsTestowa;
    second.Edit();
    second.FieldByName("NAZWA").SetAsString("od drugiej");
    try {
        // The row no longer matches what this station read, so the update finds nothing to change.
        // The collected error makes RunTransaction roll back and raise it.
        dm2.TestZapisz();
        ADD_FAILURE() << "the stale change was written";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Rekord został zmieniony lub usunięty przez innego użytkownika (TESTOWA)");
    }
    EXPECT_EQ(MainValue("SELECT NAZWA FROM TESTOWA WHERE KLUCZ = ?", {Variant(key)}).AsString(), "od pierwszej");
    // The second workstation keeps its change to decide about it.
    EXPECT_EQ(second.ChangeCount(), 1);
    EXPECT_EQ(second.FieldByName("NAZWA").AsString(), "od drugiej");
}

TEST_F(DataModuleTest, HistoryRowHasKeyAndRecordText) {
    // The insert gives the first history row and the edit below the second, so two rows with the
    // same key are expected.
    std::int64_t key = AddRow("Żółw", "[Osobowe]\r\nWzrost=180\r\n");
    auto& ds = dm_->cdsTestowa;
    ds.Edit();
    ds.FieldByName("HASLO").SetAsString("tajne-zaszyfrowane");
    ds.FieldByName("KWOTA").SetAsFloat(3);
    dm_->TestZapisz();

    Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
    Statement st(t, "SELECT KLUCZ, KTO, KIEDY, DANE FROM HISTORIA_ZMIAN ORDER BY KIEDY");
    ResultSet rs = st.Open();
    std::vector<std::string> keys, texts;
    std::vector<TDateTime> times;
    while (rs.Next()) {
        keys.push_back(rs.Value(0u).AsString());
        EXPECT_EQ(rs.Value(1u).AsInteger(), 7);
        times.push_back(rs.Value(2u).AsDateTime());
        texts.push_back(rs.Value(3u).AsString());
    }
    ASSERT_EQ(keys.size(), 2u);
    std::string expectedKey = "TESTOWA|" + std::to_string(key) + "|";
    EXPECT_EQ(keys[0], expectedKey);
    EXPECT_EQ(keys[1], expectedKey);
    // The gap is a fraction of a day: 10 ms of 86,400,000, less a small allowance for rounding.
    // Distinct times also keep the order by KIEDY unambiguous.
    EXPECT_GE(times[1] - times[0], 10.0 / 86400000.0 - 1e-10) << "history rows at least 10 ms apart";

    // The second text, that of the edit, is read back with the same kind of parameter list the
    // modules use.
    TQelParamList data(texts[1]);
    EXPECT_EQ(data.ReadAsString("TESTOWA", "KLUCZ", ""), std::to_string(key));
    EXPECT_EQ(data.ReadAsString("TESTOWA", "NAZWA", ""), "Żółw");
    // The audit value is already in the history text, so the columns are filled before the text is
    // made.
    EXPECT_EQ(data.ReadAsString("TESTOWA", "ZMIENIAL", ""), "7");
    EXPECT_EQ(data.ReadAsString("TESTOWA", "HASLO", "brak"), "brak") << "excluded column";
    EXPECT_EQ(data.ReadAsString("TESTOWA", "PARAMETRY", "brak"), "brak") << "memo goes to its own section";
    EXPECT_EQ(data.ReadAsString("TESTOWA", "DLUGOSC", "brak"), "brak") << "calculated fields are not data";
    // The memo has a section of its own, named after table and column. Reading it back gives plain
    // line feeds and no trailing break.
    EXPECT_EQ(data.ReadAsMemo("TESTOWA.PARAMETRY"), "[Osobowe]\nWzrost=180");
    // Looks through the entire text, because checking the HASLO key alone would miss the value
    // under another name.
    EXPECT_EQ(texts[1].find("tajne"), std::string::npos);
}

TEST_F(DataModuleTest, DeletionIsRecordedInHistoryAndTrail) {
    std::int64_t key = AddRow("do usunięcia");
    // The saved row is still the current one, so no search is needed before deleting it.
    dm_->TestUsun();
    EXPECT_EQ(MainValue("SELECT COUNT(*) FROM TESTOWA").AsInteger(), 0);
    std::string keyText = "TESTOWA|" + std::to_string(key) + "|";
    // The insert left a history row under the same key, so the newest one is picked by time.
    Variant data = DocValue("SELECT DANE FROM HISTORIA_ZMIAN WHERE KLUCZ = ? ORDER BY KIEDY DESC ROWS 1",
                            {Variant(keyText)});
    // A search limited to position 0 tests for a prefix: the deletion mark must come before the
    // section of the table.
    EXPECT_EQ(data.AsString().rfind("[USUNIETO]\r\n[TESTOWA]", 0), 0u) << data.AsString();
    // Four columns joined in order: type D, code P, program TESTY and user 7.
    EXPECT_EQ(MainValue("SELECT TYP || KOD || PROGRAMUID || OSOBYKLUCZ FROM SLAD").AsString(), "DPTESTY7");
    EXPECT_EQ(MainValue("SELECT INFO FROM SLAD").AsString(), keyText);
}

TEST_F(DataModuleTest, FailedSaveRollsBackTheHistoryWithIt) {
    AddRow("x");
    std::int64_t before = DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN").AsInteger();
    auto& ds = dm_->cdsTestowa;
    ds.Edit();
    // NAZWA takes 40 characters, so 41 make the save fail although the dataset has an edit to
    // post.
    ds.FieldByName("NAZWA").SetAsString(std::string(41, 'y'));   // longer than the column
    EXPECT_THROW(dm_->TestZapisz(), Error);
    EXPECT_EQ(DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN").AsInteger(), before);
}

struct VersionCase {
    double version;
    bool written;
};

TEST_F(DataModuleTest, HistoryNeedsDocumentsVersion15) {
    // The limit is tried from just below, exactly at it and above: 14.99 writes nothing, 15.0 and
    // 16.01 write one row each.
    const VersionCase cases[] = {{14.99, false}, {15.0, true}, {16.01, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EnsureDocumentObjects(docs_->Db(), c.version);
        // Repeated after the version row has changed, so the system works with the version of this
        // case.
        system_->SetDocuments(&docs_->Db(), [this] { return station_->DocumentsWork(); });
        std::int64_t before = DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN").AsInteger();
        AddRow("wersja");
        EXPECT_EQ(DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN").AsInteger() - before, c.written ? 1 : 0);
    }
    // With no documents database the save must still succeed, just without history.
    system_->SetDocuments(nullptr, {});
    std::int64_t before = DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN").AsInteger();
    AddRow("bez bazy dokumentów");
    EXPECT_EQ(DocValue("SELECT COUNT(*) FROM HISTORIA_ZMIAN").AsInteger(), before);
}

TEST_F(DataModuleTest, MemoDatasetChangesOnlyItsOwnKey) {
    // Holds what a careless rewrite would lose: double and trailing spaces, a comment, a key
    // unknown to the structure, a blank line and an end without a line break.
    const std::string text =
        "[Inne]\r\nKlucz=wartość  z odstępami \r\n;komentarz\r\n[Osobowe]\r\nObcy=ą;b=c\r\nWzrost=180\r\n"
        "Uwagi=stare\r\n\r\n[Koniec]\r\nx=1";
    std::int64_t key = AddRow("pamięć", text);
    auto& memo = dm_->mdsParametry;
    ASSERT_TRUE(memo.Active());
    EXPECT_EQ(memo.FieldByName("Wzrost").AsInteger(), 180);
    memo.Edit();
    memo.FieldByName("Wzrost").SetAsInteger(181);
    // Puts the new text into PARAMETRY of the current row; the table gets it with the save that
    // follows.
    memo.Post();
    dm_->TestZapisz();
    std::string stored = MainValue("SELECT PARAMETRY FROM TESTOWA WHERE KLUCZ = ?", {Variant(key)}).AsString();
    std::string expected = text;
    // The expected text is the original with these ten characters exchanged, so any other
    // difference fails the test.
    expected.replace(expected.find("Wzrost=180"), 10, "Wzrost=181");
    EXPECT_EQ(stored, expected);
}

TEST_F(DataModuleTest, ProvidersAreHandedOutAndFreed) {
    TQelSqlProvider* p = system_->NewProvider();
    // True asks for a provider on the documents database instead of the main one.
    TQelSqlProvider* d = system_->NewProvider(true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(&p->GetConnection(), &main_->Db());
    EXPECT_EQ(&d->GetConnection(), &docs_->Db());
    // Takes the caller's pointer by reference and sets it to null, which makes a second call
    // harmless.
    system_->FreeProvider(p);
    EXPECT_EQ(p, nullptr);
    system_->FreeProvider(p);   // nothing when already freed
    system_->FreeProvider(d);
    // Built without documents, so asking for a documents provider is an error and not a null
    // pointer.
    TdmSystem without(main_->Db(), {});
    EXPECT_THROW(without.NewProvider(true), Error);
}

// The module over the program's database session: providers follow its
// RunTransaction, the history follows the documents database it connects.
TEST(DataModuleOverSession, RunTransactionCarriesTheApplyAndTheHistory) {
    TempDatabase main;
    TempDatabase docs;
    EnsureMainObjects(main.Db());
    EnsureDocumentObjects(docs.Db(), 16);
    TdmDataBase session;
    session.Connect(main.Options());
    // Built over the session, so no transaction callbacks are passed; its providers work in the
    // transaction the session runs.
    TdmSystem system(session);
    SetDmSystem(&system);
    SetRecordEvents(std::make_shared<HistoryRecordEvents>());

    LoggedClientDataSet ds;
    TQelSqlProvider* provider = system.NewProvider();
    ds.SetProvider(provider);
    ds.SavePostDataToLog = true;
    // Before the documents database is opened there is neither a provider for it nor any history.
    EXPECT_THROW(system.NewProvider(true), Error);
    EXPECT_FALSE(system.HistoryAvailable());
    // Opened through the session after the system was built, which must notice it without being
    // told.
    ASSERT_TRUE(session.OtwarcieBazyDokumentow(docs.Options().database));
    EXPECT_TRUE(system.HistoryAvailable());

    ds.QuickExecSQL("SELECT KLUCZ, NAZWA FROM TESTOWA");
    // Reads over the test's own connections in a separate transaction, so it sees nothing of the
    // session's work until that commits.
    auto count = [&](Connection& c, const char* sql) {
        Transaction t(c, {TransactionMode::ReadOnly});
        return QueryValue(t, sql).AsInteger();
    };
    ds.Append();
    ds.FieldByName("KLUCZ").SetAsInteger(1);
    ds.FieldByName("NAZWA").SetAsString("raz");
    // A failing part of the work leaves no history of the posted row.
    EXPECT_THROW(session.RunTransaction([&] {
        // The post itself succeeds and the exception follows, so the history it prepared has to be
        // dropped with the transaction.
        ds.Post();
        throw Error("przerwano");
    }),
                 Error);
    EXPECT_EQ(count(docs.Db(), "SELECT COUNT(*) FROM HISTORIA_ZMIAN"), 0);

    // The row was posted but not applied, so it is still a pending insert; the save below creates
    // it with the name "dwa" at once.
    ds.Edit();
    ds.FieldByName("NAZWA").SetAsString("dwa");
    session.RunTransaction([&] {
        ds.Post();
        ds.ApplyUpdates(0);
        // Written only when the transaction commits.
        EXPECT_EQ(count(docs.Db(), "SELECT COUNT(*) FROM HISTORIA_ZMIAN"), 0);
    });
    EXPECT_EQ(count(main.Db(), "SELECT COUNT(*) FROM TESTOWA WHERE NAZWA = 'dwa'"), 1);
    // One row and not two: nothing of the interrupted attempt comes back with the successful one.
    EXPECT_EQ(count(docs.Db(), "SELECT COUNT(*) FROM HISTORIA_ZMIAN WHERE KLUCZ = 'TESTOWA|1|'"), 1);

    system.FreeProvider(provider);
    SetRecordEvents(nullptr);
    // The hook points to a local object and must be cleared before that goes out of scope.
    SetDmSystem(nullptr);
}

// A module over bare connections (tools, tests) gets the same transaction
// rules as over a session: one transaction its providers work in, joined by
// inner calls, ended by the outermost.
class ModuleTransaction : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<TempDatabase>();
        db_->Db().ExecuteImmediate("CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY)");
        // The empty source means nobody outside supplies transactions, so the system has to run
        // its own.
        system_ = std::make_unique<TdmSystem>(db_->Db(), WorkTransactionSource{});
        provider_ = system_->NewProvider();
        statements_.SetProvider(provider_);
    }
    void TearDown() override {
        // Unlinked before the provider is freed, so the dataset is not left pointing at it.
        statements_.SetProvider(nullptr);
        system_->FreeProvider(provider_);
    }
    // Goes through the provider and so needs an open transaction; outside one it is refused with
    // UnguardedWriteError.
    void Insert(int k) { statements_.QuickExecSQL("INSERT INTO T (K) VALUES (?)", {}, {Variant(k)}); }
    // Committed keys in order, as "1,2". LIST over no rows gives null, which COALESCE turns into
    // an empty string for the comparison.
    std::string Keys() {
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT COALESCE(LIST(K, ','), '') FROM (SELECT K FROM T ORDER BY K)").AsString();
    }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet statements_;
};

TEST_F(ModuleTransaction, InnerCallsJoinAndHandlersWaitForTheCommit) {
    std::vector<std::string> events;
    system_->RunTransaction(
        [&] {
            Insert(1);
            // Joins the transaction already open. Its handler is kept back, because the outer work
            // can still fail and undo this insert.
            system_->RunTransaction([&] { Insert(2); }, [&] { events.push_back("inner committed"); });
            EXPECT_EQ(Keys(), "") << "nothing is visible before the outer commit";
            events.push_back("outer work done");
        },
        [&] { events.push_back("outer committed"); });
    // The inner handler runs after the outer work but ahead of the outer handler, in the order in
    // which the calls finished.
    EXPECT_EQ(events, (std::vector<std::string>{"outer work done", "inner committed", "outer committed"}));
    EXPECT_EQ(Keys(), "1,2");
}

TEST_F(ModuleTransaction, AnyFailureRollsBackTheWhole) {
    // Three ways to fail: an exception that leaves the work, a failed inner call the work
    // swallows, and an update error that is merely collected. Each must undo the insert of 10.
    const struct {
        const char* name;
        std::function<void()> work;
        const char* message;
    } cases[] = {
        {"exception", [&] { Insert(10); throw Error("przerwano"); }, "przerwano"},
        {"failed inner part caught by the outer work",
         [&] {
             Insert(10);
             try {
                 // Catching the error does not save the transaction. The failed inner call has
                 // marked it doomed, so the outer call rolls back and raises its own message.
                 system_->RunTransaction([&] { Insert(11); throw Error("część"); });
             } catch (const Error&) {
             }
         },
         kDoomedTransactionMessage},
        {"update error collected",
         [&] {
             Insert(10);
             TQelClientDataSet ds;
             ds.SetProvider(provider_);
             ds.QuickExecSQL("SELECT K FROM T");
             ds.Append();
             ds.FieldByName("K").SetAsInteger(10);   // the key just taken
             ds.Post();
             // The error comes back as a count and not as an exception, so the work ends normally
             // and the failure shows when the transaction is about to end.
             EXPECT_EQ(ds.ApplyUpdates(0), 1);
         },
         "PRIMARY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool rolledBack = false;
        try {
            // The empty second argument means no commit handler; the third runs after a rollback.
            system_->RunTransaction(c.work, {}, [&] { rolledBack = true; });
            ADD_FAILURE() << "no failure";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_TRUE(rolledBack);
        EXPECT_EQ(Keys(), "");
        // The module is ready for the next operation.
        system_->RunTransaction([&] { Insert(20); });
        EXPECT_EQ(Keys(), "20");
        // Empties the table, as the next case starts by expecting no keys.
        system_->RunTransaction([&] { statements_.QuickExecSQL("DELETE FROM T", {}, {}); });
    }
    // Outside any transaction the write is refused and nothing runs.
    EXPECT_THROW(Insert(30), UnguardedWriteError);
    EXPECT_EQ(Keys(), "");
}

// A part kept whole or not at all: its failure undoes only its own writes,
// the doomed mark, update errors and handlers it left, and the transaction
// commits the rest.
TEST_F(ModuleTransaction, AFailedAllOrNothingPartLeavesTheRestToCommit) {
    // The same kinds of failure as above, this time inside a part whose effects can be undone
    // separately.
    const struct {
        const char* name;
        std::function<void()> part;
        const char* message;
    } failing[] = {
        {"exception after a write", [&] { Insert(11); throw Error("część"); }, "część"},
        {"failed inner transaction",
         [&] {
             Insert(11);
             // This inner call succeeds, so its handler waits for the commit. The next line fails
             // the part, and the handler must vanish together with the insert of 12.
             system_->RunTransaction([&] { Insert(12); }, [] { ADD_FAILURE() << "handler of an undone part"; });
             system_->RunTransaction([&] { Insert(13); throw Error("wewnątrz"); });
         },
         "wewnątrz"},
        {"update error collected",
         [&] {
             Insert(11);
             system_->RunTransaction([&] {
                 TQelClientDataSet ds;
                 ds.SetProvider(provider_);
                 ds.QuickExecSQL("SELECT K FROM T");
                 ds.Append();
                 ds.FieldByName("K").SetAsInteger(10);   // held by the part before
                 ds.Post();
                 // The count is ignored here because the surrounding inner call raises the
                 // collected error itself.
                 ds.ApplyUpdates(0);
             });
         },
         "PRIMARY"},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> events;
        system_->RunTransaction(
            [&] {
                // A finished part: 10 must survive the failure of the next one, and the third case
                // needs it for its duplicate key.
                system_->RunAllOrNothing([&] { Insert(10); });
                try {
                    system_->RunAllOrNothing(c.part);
                    ADD_FAILURE() << "no failure";
                } catch (const Error& e) {
                    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
                }
                // Works because the failed part has left no doomed mark behind; otherwise the
                // transaction could not commit 10 and 20.
                system_->RunAllOrNothing([&] { Insert(20); });
            },
            [&] { events.push_back("committed"); });
        // The transaction's own handler runs once, and none from the undone part is heard.
        EXPECT_EQ(events, std::vector<std::string>{"committed"});
        EXPECT_EQ(Keys(), "10,20");
        system_->RunTransaction([&] { statements_.QuickExecSQL("DELETE FROM T", {}, {}); });
    }
    // With no transaction open the part is a transaction of its own.
    system_->RunAllOrNothing([&] { Insert(30); });
    EXPECT_EQ(Keys(), "30");
    // Here the part is the whole transaction, so its failure rolls back 31 and reaches the caller,
    // while the 30 committed before stays.
    EXPECT_THROW(system_->RunAllOrNothing([&] { Insert(31); throw Error("sama"); }), Error);
    EXPECT_EQ(Keys(), "30");
}

} // namespace
