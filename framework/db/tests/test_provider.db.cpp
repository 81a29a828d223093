// The Firebird provider under client datasets: field definitions from the
// result, rows, statements, the change log applied with optimistic row
// identification, value lines and the DOS 852 boundary.
#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelSqlProvider.h"
#include "QelWriteGuard.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// Each test builds its own database. Members are destroyed in reverse order, so the dataset goes
// before its provider, and the provider before the transaction and connection it refers to; keep
// this order of declaration.
class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_ = std::make_unique<TempDatabase>();
        conn().ExecuteImmediate(
            "CREATE TABLE PROBA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(30) NOT NULL, "
            "KOD CHAR(3), KWOTA NUMERIC(15,2), ILE SMALLINT, DUZA BIGINT, WAGA DOUBLE PRECISION, "
            "DZIEN DATE, GODZINA TIME, CHWILA TIMESTAMP, FLAGA BOOLEAN, OPIS BLOB SUB_TYPE TEXT, "
            "DANE BLOB SUB_TYPE BINARY)");
        conn().ExecuteImmediate("CREATE TABLE GRUPA (NR INTEGER NOT NULL PRIMARY KEY, OPIS VARCHAR(20))");
        // The provider asks for the transaction through this callback, which reads work_ at the
        // moment of the call. A null result means that no work transaction is open, so tests
        // switch modes simply by calling Begin, Commit or Rollback.
        provider_ = std::make_unique<TQelSqlProvider>(conn(), [this] { return work_.get(); });
        ds_.Name = "cdsProba";
        ds_.SetProvider(provider_.get());
    }

    Connection& conn() { return db_->Db(); }
    // Commits in a transaction of its own, separate from work_, so it stands for data already
    // stored or for a change made by someone else.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {}) {
        Transaction t(conn());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Reads in a separate read-only transaction, so it sees committed data only. Called between
    // Begin and Commit it would miss what work_ has written.
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {}) {
        Transaction t(conn(), {TransactionMode::ReadOnly});
        return QueryValue(t, sql, params);
    }
    // A work transaction the way the transaction runner opens one.
    void Begin() { work_ = std::make_unique<Transaction>(conn()); }
    // The pointer is cleared as well as the transaction ended, so that the callback reports null
    // again afterwards.
    void Commit() { work_->Commit(); work_.reset(); }
    void Rollback() { work_->Rollback(); work_.reset(); }

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<Transaction> work_;
    std::unique_ptr<TQelSqlProvider> provider_;
    TQelClientDataSet ds_;
};

// A size of 0 means that the size is not compared for that field.
struct DefCase {
    const char* field;
    TFieldType type;
    int size;
    bool required;
    bool inKey;
};

// PROBA is empty here, so the types, sizes and flags cannot come from values. For a BCD field the
// size is the number of decimal places: NUMERIC(15,2) gives 2.
TEST_F(ProviderTest, FieldDefinitionsFollowTheResultMetadata) {
    ds_.QuickExecSQL("SELECT * FROM PROBA");
    const DefCase cases[] = {
        {"KLUCZ", TFieldType::ftInteger, 0, true, true},
        {"NAZWA", TFieldType::ftString, 30, true, false},
        {"KOD", TFieldType::ftString, 3, false, false},
        {"KWOTA", TFieldType::ftBCD, 2, false, false},
        {"ILE", TFieldType::ftSmallint, 0, false, false},
        {"DUZA", TFieldType::ftLargeint, 0, false, false},
        {"WAGA", TFieldType::ftFloat, 0, false, false},
        {"DZIEN", TFieldType::ftDate, 0, false, false},
        {"GODZINA", TFieldType::ftTime, 0, false, false},
        {"CHWILA", TFieldType::ftDateTime, 0, false, false},
        {"FLAGA", TFieldType::ftBoolean, 0, false, false},
        {"OPIS", TFieldType::ftMemo, 0, false, false},
        {"DANE", TFieldType::ftBlob, 0, false, false},
    };
    // A fatal check: a column added to PROBA in SetUp needs a row in this table too, or the test
    // stops here.
    ASSERT_EQ(ds_.FieldCount(), static_cast<int>(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const TQelFieldDef& d = ds_.FieldDefByName(c.field);
        EXPECT_EQ(d.DataType, c.type);
        if (c.size) { EXPECT_EQ(d.Size, c.size); }
        EXPECT_EQ(d.Required, c.required);
        EXPECT_EQ(d.InKey, c.inKey);
        EXPECT_FALSE(d.ReadOnly);
    }
    EXPECT_EQ(ds_.TableName, "PROBA");
}

// The dataset tells the provider how many values it adds to each row (its
// calculated fields): the rows are read with room for them, and the
// calculated values follow the data ones.
TEST_F(ProviderTest, RowsAreReadWithRoomForTheCalculatedFields) {
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (2, 'dwa')");
    // Both fields are added before Open, because the provider needs their number before it reads
    // the rows.
    ds_.AddField("OPISKLUCZA", TFieldType::ftString, 20, TFieldKind::fkCalculated);
    ds_.AddField("DLUGOSC", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    ds_.OnCalcFields = [](TQelFields& f) {
        f.FieldByName("OPISKLUCZA").SetAsString("nr " + f.FieldByName("KLUCZ").AsString());
        f.FieldByName("DLUGOSC").SetAsInteger(static_cast<std::int64_t>(f.FieldByName("NAZWA").AsString().size()));
    };
    ds_.CommandText = "SELECT KLUCZ, NAZWA FROM PROBA ORDER BY KLUCZ";
    ds_.Open();
    // Two calculated fields were added, so room for two more values is asked for.
    EXPECT_EQ(provider_->RowRoom, 2u);
    std::vector<std::string> rows;
    for (ds_.First(); !ds_.Eof(); ds_.Next())
        rows.push_back(ds_.FieldByName("KLUCZ").AsString() + "|" + ds_.FieldByName("NAZWA").AsString() + "|" +
                       ds_.FieldByName("OPISKLUCZA").AsString() + "|" + ds_.FieldByName("DLUGOSC").AsString());
    EXPECT_EQ(rows, (std::vector<std::string>{"1|jeden|nr 1|5", "2|dwa|nr 2|3"}));
    // The provider is called directly to see the raw rows: RowRoom is still 2 from the dataset's
    // open, so a row holds its 2 data values with a capacity of at least 2 + 2 = 4. Appending the
    // calculated values then needs no reallocation.
    const TQelProviderResult read = provider_->Open("SELECT KLUCZ, NAZWA FROM PROBA ORDER BY KLUCZ", {});
    ASSERT_EQ(read.Rows.size(), 2u);
    for (const auto& row : read.Rows) {
        EXPECT_EQ(row.size(), 2u);
        EXPECT_GE(row.capacity(), 4u);
    }
}

TEST_F(ProviderTest, JoinMarksNoKeyAndExpressionsAreReadOnly) {
    // KLUCZ is the primary key of PROBA, yet in a joined result it is not marked as a key. The
    // computed column has no table column behind it to write to, hence read-only and not required.
    ds_.QuickExecSQL("SELECT p.KLUCZ, g.OPIS, p.KLUCZ * 2 AS PODWOJNY FROM PROBA p JOIN GRUPA g ON g.NR = p.KLUCZ");
    EXPECT_FALSE(ds_.FieldDefByName("KLUCZ").InKey);
    EXPECT_TRUE(ds_.FieldDefByName("PODWOJNY").ReadOnly);
    EXPECT_FALSE(ds_.FieldDefByName("PODWOJNY").Required);
}

TEST_F(ProviderTest, JoinRowIsWrittenToTheUpdateTableOnly) {
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (2, 'dwa')");
    Exec("INSERT INTO GRUPA (NR, OPIS) VALUES (1, 'grupa')");
    Exec("INSERT INTO GRUPA (NR, OPIS) VALUES (2, 'grupa')");
    // PROBA comes first in the FROM clause and is taken as the update table, which the check of
    // TableName confirms.
    ds_.QuickExecSQL("SELECT p.KLUCZ, p.NAZWA, g.OPIS, p.KLUCZ * 2 AS PODWOJNY "
                     "FROM PROBA p JOIN GRUPA g ON g.NR = p.KLUCZ ORDER BY p.KLUCZ");
    EXPECT_EQ(ds_.TableName, "PROBA");
    ds_.Edit();
    ds_.FieldByName("NAZWA").SetAsString("zmieniony");
    // OPIS comes from GRUPA. The edit is accepted in the dataset but left out of the UPDATE,
    // without an error.
    ds_.FieldByName("OPIS").SetAsString("nie do tej tabeli");
    ds_.Post();
    Begin();
    ds_.ApplyUpdates(0);
    Commit();
    // Both rows are listed, so an UPDATE whose condition matched too much would show up as a
    // changed second name.
    EXPECT_EQ(Value("SELECT LIST(NAZWA, ',') FROM (SELECT NAZWA FROM PROBA ORDER BY KLUCZ)").AsString(), "zmieniony,dwa");
    EXPECT_EQ(Value("SELECT LIST(OPIS, ',') FROM GRUPA").AsString(), "grupa,grupa");
}

TEST_F(ProviderTest, ValuesSurviveTheRoundTrip) {
    // A leap day and a moment just before the turn of the year, with milliseconds, where a
    // conversion that is off by a day or drops the fraction shows at once.
    TDateTime day = EncodeDate(2024, 2, 29);
    TDateTime moment = EncodeDate(2023, 12, 31) + EncodeTime(23, 59, 58, 125);
    ds_.QuickExecSQL("SELECT * FROM PROBA");
    ds_.Append();
    ds_.FieldByName("KLUCZ").SetAsInteger(1);
    ds_.FieldByName("NAZWA").SetAsString("Łódź – żółw");
    ds_.FieldByName("KOD").SetAsString("AB");
    ds_.FieldByName("KWOTA").SetValue(Variant(*Decimal::Parse("12345.67")));
    ds_.FieldByName("ILE").SetAsInteger(-3);
    ds_.FieldByName("DUZA").SetAsInteger(9000000000LL);
    ds_.FieldByName("WAGA").SetAsFloat(0.1);
    ds_.FieldByName("DZIEN").SetAsDateTime(day);
    ds_.FieldByName("GODZINA").SetAsDateTime(EncodeTime(7, 5, 3, 0));
    ds_.FieldByName("CHWILA").SetAsDateTime(moment);
    ds_.FieldByName("FLAGA").SetAsBoolean(true);
    // 70000 bytes do not fit in one Firebird blob segment, which ends at 65535, so the text must
    // be written and read in pieces. The two-byte letter at the end reveals a lost tail.
    ds_.FieldByName("OPIS").SetAsString(std::string(70000, 'x') + "ą");
    // The length is given explicitly because the first byte is zero: a string built from the bare
    // pointer would be empty.
    ds_.FieldByName("DANE").SetValue(Variant::FromBlob(std::string("\0\1\2\xff", 4)));
    ds_.Post();
    Begin();
    EXPECT_EQ(ds_.ApplyUpdates(0), 0);
    Commit();

    // A second dataset reads the row back from the database; checking ds_ would only compare its
    // own memory with itself.
    TQelClientDataSet other;
    other.SetProvider(provider_.get());
    other.QuickExecSQL("SELECT * FROM PROBA WHERE KLUCZ = ?", {}, {Variant(1)});
    ASSERT_EQ(other.RecordCount(), 1);
    EXPECT_EQ(other.FieldByName("NAZWA").AsString(), "Łódź – żółw");
    EXPECT_EQ(other.FieldByName("KOD").AsString(), "AB");
    EXPECT_EQ(other.FieldByName("KWOTA").AsString(), "12345.67");
    EXPECT_EQ(other.FieldByName("ILE").AsInteger(), -3);
    EXPECT_EQ(other.FieldByName("DUZA").AsInteger(), 9000000000LL);
    EXPECT_DOUBLE_EQ(other.FieldByName("WAGA").AsFloat(), 0.1);
    EXPECT_DOUBLE_EQ(other.FieldByName("DZIEN").AsDateTime(), day);
    // The time is held as a fraction of a day in a double, so it is compared with a tolerance:
    // 1e-9 of a day is about 0.09 milliseconds. The whole-day DATE above needs none.
    EXPECT_NEAR(other.FieldByName("GODZINA").AsDateTime(), EncodeTime(7, 5, 3, 0), 1e-9);
    EXPECT_NEAR(other.FieldByName("CHWILA").AsDateTime(), moment, 1e-9);
    EXPECT_TRUE(other.FieldByName("FLAGA").AsBoolean());
    EXPECT_EQ(other.FieldByName("OPIS").AsString(), std::string(70000, 'x') + "ą");
    EXPECT_EQ(other.FieldByName("DANE").Value().AsString(), std::string("\0\1\2\xff", 4));
}

// Sequences of operations against the statements' effect on the table.
TEST_F(ProviderTest, ChangeLogIsWrittenAsInsertUpdateDelete) {
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (2, 'dwa')");
    ds_.QuickExecSQL("SELECT KLUCZ, NAZWA, KWOTA FROM PROBA ORDER BY KLUCZ");
    ds_.Edit();
    ds_.FieldByName("NAZWA").SetAsString("pierwszy");
    ds_.Post();
    ds_.Next();
    // The cursor stands on row 2 here, after Next, so this deletes KLUCZ 2 while the edit of row 1
    // is already in the log.
    ds_.Delete();
    ds_.Append();
    ds_.FieldByName("KLUCZ").SetAsInteger(3);
    ds_.FieldByName("NAZWA").SetAsString("trzy");
    ds_.Post();
    ds_.Append();   // inserted and deleted before the apply: no statement
    ds_.FieldByName("KLUCZ").SetAsInteger(4);
    ds_.FieldByName("NAZWA").SetAsString("cztery");
    ds_.Post();
    ds_.Delete();
    Begin();
    EXPECT_EQ(ds_.ApplyUpdates(0), 0);
    Commit();
    // A successful apply empties the log, so a second ApplyUpdates would not send the same
    // statements again.
    EXPECT_EQ(ds_.ChangeCount(), 0);
    // Row 1 was renamed, row 2 deleted and row 3 inserted. Row 4 is absent because its insert and
    // delete cancelled out in the log.
    EXPECT_EQ(Value("SELECT LIST(KLUCZ || ':' || NAZWA, ',') FROM (SELECT * FROM PROBA ORDER BY KLUCZ)").AsString(),
              "1:pierwszy,3:trzy");
}

// The test programs refuse a write with no transaction open; a release
// build lets it through in a transaction of its own and logs it once.
TEST_F(ProviderTest, WriteWithoutWorkTransactionIsRefusedOrLogged) {
    // The policy is shared by the whole program, so it is checked first: with another policy in
    // force the refusals below would not happen.
    ASSERT_EQ(CurrentUnguardedWritePolicy(), UnguardedWritePolicy::Refuse);
    ds_.QuickExecSQL("SELECT KLUCZ, NAZWA FROM PROBA");
    ds_.Append();
    ds_.FieldByName("KLUCZ").SetAsInteger(5);
    ds_.FieldByName("NAZWA").SetAsString("pięć");
    ds_.Post();
    // work_ is null, so the provider has no transaction to write in. The refusal comes as an
    // exception and not as an error count.
    EXPECT_THROW(ds_.ApplyUpdates(0), UnguardedWriteError);
    EXPECT_EQ(ds_.ChangeCount(), 1);   // kept for a save inside a transaction
    TQelClientDataSet statements;
    statements.SetProvider(provider_.get());
    EXPECT_THROW(statements.QuickExecSQL("UPDATE PROBA SET NAZWA = ?", {}, {Variant("x")}), UnguardedWriteError);
    // The comment and the bracket in front must not hide the DELETE. The text is not valid SQL, so
    // getting UnguardedWriteError and not a database error also shows that the check runs before
    // the server sees the statement.
    EXPECT_THROW(statements.QuickExecSQL(" /* c */ ( DELETE FROM PROBA", {}, {}), UnguardedWriteError);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROBA").AsInteger(), 0);

    std::vector<std::string> logged;
    SetUnguardedWritePolicy(UnguardedWritePolicy::Log);
    // The callback holds a reference to the local vector, so it has to be removed again before the
    // test ends; the policy goes back with it for the tests that follow.
    SetUnguardedWriteLog([&](const std::string& line) { logged.push_back(line); });
    // Sends the row that the refused call left in the log, with no need to post it again.
    ds_.ApplyUpdates(0);
    statements.QuickExecSQL("UPDATE PROBA SET NAZWA = ?", {}, {Variant("pięć")});
    statements.QuickExecSQL("UPDATE PROBA SET NAZWA = ?", {}, {Variant("pięć")});   // the same text: logged once
    SetUnguardedWritePolicy(UnguardedWritePolicy::Refuse);
    SetUnguardedWriteLog({});
    EXPECT_EQ(Value("SELECT NAZWA FROM PROBA WHERE KLUCZ = 5").AsString(), "pięć");
    // An applied change log is logged by its table, a direct statement by its text. Three writes
    // give two lines, since the repeated UPDATE adds none.
    EXPECT_EQ(logged, (std::vector<std::string>{"Zapis do bazy danych poza transakcją: zmiany tabeli PROBA",
                                                "Zapis do bazy danych poza transakcją: UPDATE PROBA SET NAZWA = ?"}));
}

// The provider must trace TEKST back to NAZWA for the SET part and ID back to KLUCZ to find the
// row. The expression DUZE stays out of the statement.
TEST_F(ProviderTest, AliasedColumnIsWrittenUnderItsOwnName) {
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    ds_.QuickExecSQL("SELECT KLUCZ AS ID, NAZWA AS TEKST, UPPER(NAZWA) AS DUZE FROM PROBA");
    ds_.Edit();
    ds_.FieldByName("TEKST").SetAsString("nowy");
    ds_.Post();
    Begin();
    ds_.ApplyUpdates(0);
    Commit();
    EXPECT_EQ(Value("SELECT NAZWA FROM PROBA WHERE KLUCZ = 1").AsString(), "nowy");
}

// The second query is built to mislead: it returns the same field names and the same key 1, but
// from GRUPA. Had the provider kept only the metadata of its latest open, the change of ds_ would
// go to the wrong table.
TEST_F(ProviderTest, SharedProviderAppliesTheLogOfAnEarlierOpen) {
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    Exec("INSERT INTO GRUPA (NR, OPIS) VALUES (1, 'grupa')");
    ds_.QuickExecSQL("SELECT KLUCZ, NAZWA FROM PROBA");
    TQelClientDataSet other;
    other.SetProvider(provider_.get());
    other.QuickExecSQL("SELECT NR AS KLUCZ, OPIS AS NAZWA FROM GRUPA");
    ds_.Edit();
    ds_.FieldByName("NAZWA").SetAsString("zmieniony");
    ds_.Post();
    Begin();
    ds_.ApplyUpdates(0);
    Commit();
    EXPECT_EQ(Value("SELECT NAZWA FROM PROBA WHERE KLUCZ = 1").AsString(), "zmieniony");
    EXPECT_EQ(Value("SELECT OPIS FROM GRUPA WHERE NR = 1").AsString(), "grupa");
}

// Row 1 still matches what was read and is updated inside the transaction; row 2 no longer matches
// its old values, so its UPDATE finds no row. That gives one error, and the rollback then takes
// back the good update too.
TEST_F(ProviderTest, StaleRowGivesUpdateErrorAndRollsNothingForward) {
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (2, 'dwa')");
    ds_.QuickExecSQL("SELECT KLUCZ, NAZWA FROM PROBA ORDER BY KLUCZ");
    // Another workstation changes row 2 after it was read.
    Exec("UPDATE PROBA SET NAZWA = 'obcy' WHERE KLUCZ = 2");
    ds_.Edit();
    ds_.FieldByName("NAZWA").SetAsString("A");
    ds_.Post();
    ds_.Next();
    ds_.Edit();
    ds_.FieldByName("NAZWA").SetAsString("B");
    ds_.Post();

    {
        // While a scope is alive, failures are collected in the list and counted by ApplyUpdates.
        // Outside one the first failure is thrown, as the second half of this test shows.
        UpdateErrorList::Scope scope;
        Begin();
        EXPECT_EQ(ds_.ApplyUpdates(0), 1);
        ASSERT_EQ(UpdateErrorList::Errors().size(), 1u);
        EXPECT_EQ(UpdateErrorList::Errors()[0],
                  "Rekord został zmieniony lub usunięty przez innego użytkownika (PROBA)");
        Rollback();
    }
    EXPECT_EQ(ds_.ChangeCount(), 2);   // both changes kept for another try
    // Still the old name: the update of row 1 had succeeded, but was undone with the transaction.
    EXPECT_EQ(Value("SELECT NAZWA FROM PROBA WHERE KLUCZ = 1").AsString(), "jeden");
    EXPECT_EQ(Value("SELECT NAZWA FROM PROBA WHERE KLUCZ = 2").AsString(), "obcy");

    // Without a collecting transaction the error is raised at once.
    Begin();
    EXPECT_THROW(
        {
            try { ds_.ApplyUpdates(0); }
            catch (const Error& e) {
                // The message is checked inside and the exception passed on, because EXPECT_THROW
                // sees only the type.
                EXPECT_NE(std::string(e.what()).find("(PROBA)"), std::string::npos);
                throw;
            }
        },
        Error);
    Rollback();
    EXPECT_EQ(Value("SELECT NAZWA FROM PROBA WHERE KLUCZ = 1").AsString(), "jeden");
}

TEST_F(ProviderTest, DatabaseErrorOfAChangeIsItsUpdateError) {
    ds_.QuickExecSQL("SELECT KLUCZ, NAZWA FROM PROBA");
    // The row is stored after ds_ has read the empty table, so the dataset cannot notice the
    // duplicate and the conflict appears first in the database.
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    ds_.Append();
    ds_.FieldByName("KLUCZ").SetAsInteger(1);   // duplicate key
    ds_.FieldByName("NAZWA").SetAsString("x");
    ds_.Post();
    UpdateErrorList::Scope scope;
    Begin();
    EXPECT_EQ(ds_.ApplyUpdates(0), 1);
    Rollback();
    ASSERT_EQ(UpdateErrorList::Errors().size(), 1u);
    // The text names the violated primary key, so it is the database's own message and not the
    // general one about a record changed by another user.
    EXPECT_NE(UpdateErrorList::Errors()[0].find("PRIMARY"), std::string::npos);
}

TEST_F(ProviderTest, ApplyFailureCarriesTheDatabaseErrorItself) {
    ds_.QuickExecSQL("SELECT KLUCZ, NAZWA FROM PROBA");
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    ds_.Append();
    ds_.FieldByName("KLUCZ").SetAsInteger(1);   // duplicate key
    ds_.FieldByName("NAZWA").SetAsString("x");
    ds_.Post();
    // The key was declared without a name, so Firebird generated one and it has to be looked up.
    // TRIM removes the padding of the system column.
    const std::string primaryKey =
        Value("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS "
              "WHERE RDB$RELATION_NAME = 'PROBA' AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'").AsString();
    {
        // Collected in a transaction: the cause stands beside the text.
        UpdateErrorList::Scope scope;
        Begin();
        EXPECT_EQ(ds_.ApplyUpdates(0), 1);
        Rollback();
        // Causes runs parallel to Errors: entry 0 is the exception behind text 0. It is stored as
        // an exception pointer, so it must be rethrown to get at its type and fields.
        ASSERT_EQ(UpdateErrorList::Causes().size(), 1u);
        try {
            std::rethrow_exception(UpdateErrorList::Causes()[0]);
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.ConstraintName(), primaryKey);
            EXPECT_EQ(std::string(e.what()), UpdateErrorList::Errors()[0]);
        }
    }
    // Raised at once: an ApplyError with the same text and the error inside.
    Begin();
    // Each way out of this block ends the work transaction itself, the unexpected success as well
    // as the failure.
    try {
        ds_.ApplyUpdates(0);
        Rollback();
        FAIL() << "duplicate key stored";
    } catch (const ApplyError& e) {
        Rollback();
        // The database error is found inside the ApplyError after the rollback, so callers can end
        // the transaction first and ask for the table and constraint later.
        const DatabaseError* db = FindDatabaseError(e);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(std::string(e.what()), std::string(db->what()));
        EXPECT_EQ(db->TableName(), "PROBA");
        EXPECT_EQ(ViolatedConstraint(e), primaryKey);
    }
}

// The same INSERT is run twice: after a rollback no row remains, after a commit there is one. Had
// the statement used a transaction of its own, the first count would already be 1.
TEST_F(ProviderTest, ExecuteRunsInTheWorkTransaction) {
    Begin();
    ds_.QuickExecSQL("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (?, ?)", {}, {Variant(9), Variant("dziewięć")});
    Rollback();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROBA").AsInteger(), 0);
    Begin();
    ds_.QuickExecSQL("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (?, ?)", {}, {Variant(9), Variant("dziewięć")});
    Commit();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROBA").AsInteger(), 1);
}

TEST_F(ProviderTest, OpenReadsUncommittedRowsOfTheWorkTransaction) {
    Begin();
    ExecuteSql(*work_, "INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'w toku')");
    // An uncommitted row is visible only in the transaction that wrote it, so finding it proves
    // that the SELECT ran in work_.
    DataSetField* f = ds_.QuickExecSQL("SELECT NAZWA FROM PROBA", "NAZWA");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AsString(), "w toku");
    Rollback();
}

// The column BRAK does not exist, so preparing the statement fails. The dataset must not be left
// half open, without fields or rows.
TEST_F(ProviderTest, DatabaseFailureOfOpenLeavesDatasetClosed) {
    EXPECT_THROW(ds_.QuickExecSQL("SELECT BRAK FROM PROBA"), DatabaseError);
    EXPECT_FALSE(ds_.Active());
}

// A look-up run row after row keeps its prepared statement: every open
// still reads the rows as they are now (also those of the work transaction),
// and the kept statements hold their tables until they are released.
TEST_F(ProviderTest, KeptStatementsReadCurrentRowsAndHoldTheirTablesUntilReleased) {
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    Exec("INSERT INTO GRUPA (NR, OPIS) VALUES (1, 'pierwsza')");
    provider_->KeepPrepared(true);
    const std::string nazwa = "SELECT NAZWA FROM PROBA WHERE KLUCZ = ?";
    // Closing after each read makes every call a real open through the provider. "(brak)" stands
    // for no row at all, to tell it apart from an empty value.
    auto read = [&](const std::string& sql, int key) {
        ds_.QuickExecSQL(sql, {}, {Variant(key)});
        const std::string value = ds_.IsEmpty() ? std::string("(brak)") : ds_.Fields(0).AsString();
        ds_.Close();
        return value;
    };
    EXPECT_EQ(read(nazwa, 1), "jeden");
    EXPECT_EQ(read(nazwa, 2), "(brak)");
    // This commits after the kept statement has already read the row, so the next read has to see
    // data newer than the time of its first use.
    Exec("UPDATE PROBA SET NAZWA = 'zmieniona' WHERE KLUCZ = 1");
    EXPECT_EQ(read(nazwa, 1), "zmieniona");
    Begin();
    ExecuteSql(*work_, "INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (2, 'w toku')");
    EXPECT_EQ(read(nazwa, 2), "w toku");
    Rollback();
    // The same statement has just read inside work_ and now reads outside it again, where the
    // rolled back row 2 does not exist.
    EXPECT_EQ(read(nazwa, 2), "(brak)");
    // Statements are kept by their text: six reads with different key values share one, and the
    // query on GRUPA below makes it two.
    EXPECT_EQ(provider_->PreparedCount(), 1u);
    EXPECT_EQ(read("SELECT OPIS FROM GRUPA WHERE NR = ?", 1), "pierwsza");
    EXPECT_EQ(provider_->PreparedCount(), 2u);

    // Firebird refuses to drop a table that a prepared statement still uses, so table changes need
    // ReleasePrepared first.
    EXPECT_THROW(conn().ExecuteImmediate("DROP TABLE GRUPA"), Error);
    provider_->ReleasePrepared();
    EXPECT_EQ(provider_->PreparedCount(), 0u);
    EXPECT_NO_THROW(conn().ExecuteImmediate("DROP TABLE GRUPA"));
    // Without keeping, nothing stays prepared.
    provider_->KeepPrepared(false);
    EXPECT_EQ(read(nazwa, 1), "zmieniona");
    EXPECT_EQ(provider_->PreparedCount(), 0u);
}

// Outside a work transaction the kept statements all read in one
// read-only transaction, kept with them until they are released; inside a
// work transaction they read in it.
TEST_F(ProviderTest, KeptStatementsReadInOneReadOnlyTransactionUntilReleased) {
    // CURRENT_TRANSACTION returns the number of the transaction the query runs in, so equal values
    // mean the same transaction and different values a new one.
    const std::string ktora = "SELECT CURRENT_TRANSACTION AS T FROM RDB$DATABASE";
    const std::string tylkoOdczyt = "SELECT RDB$GET_CONTEXT('SYSTEM', 'READ_ONLY') AS T FROM RDB$DATABASE";
    auto read = [&](const std::string& sql) {
        ds_.QuickExecSQL(sql, {}, {});
        const std::string value = ds_.Fields(0).AsString();
        ds_.Close();
        return value;
    };
    EXPECT_NE(read(ktora), read(ktora)) << "without keeping, a transaction of its own each time";
    provider_->KeepPrepared(true);
    const std::string pierwsza = read(ktora);
    // The elements of a braced list are evaluated from left to right, so the READ_ONLY question is
    // asked between two reads with the same number and therefore speaks for that very transaction.
    EXPECT_EQ((std::vector<std::string>{read(ktora), read(tylkoOdczyt), read(ktora)}),
              (std::vector<std::string>{pierwsza, "TRUE", pierwsza}));
    Begin();
    // The number is read directly from work_, past the provider, as the value to compare with.
    const std::string praca = QueryValue(*work_, ktora).AsString();
    EXPECT_EQ(read(ktora), praca) << "the work transaction's";
    Rollback();
    // The kept read transaction was only set aside during the work transaction, and is used again
    // after it.
    EXPECT_EQ(read(ktora), pierwsza);
    provider_->ReleasePrepared();
    const std::string nastepna = read(ktora);
    EXPECT_NE(nastepna, pierwsza) << "released with the statements";
    EXPECT_EQ(read(ktora), nastepna);
}

// values lists the expected parameters in order; an empty list means that no value is bound, which
// is not the same as one empty value.
struct LinesCase {
    const char* text;
    std::vector<std::string> values;
};

// A line break ends a value and does not start another, so "1\n" is one value, while the blank
// line in "a\n\nc" is a value of its own. "\r\n" counts as one break, and "=" has no meaning here.
TEST(ValueLines, OneValuePerLine) {
    const LinesCase cases[] = {
        {"", {}},
        {"1", {"1"}},
        {"1\n", {"1"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\n\nc", {"a", "", "c"}},
        {"Żółw=1\nx", {"Żółw=1", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto values = ValuesFromLines(c.text);
        ASSERT_EQ(values.size(), c.values.size());
        for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i].AsString(), c.values[i]);
    }
}

// Names match without regard to case, so :b takes "B=drugie" and :A takes "a=pierwsze". The quoted
// ':x' asks for nothing, which leaves four values: b, A, b again, and brak, which has no line and
// becomes null. The line without "=" is ignored.
TEST(ValueLines, NamedLinesFollowTheParameterOrder) {
    auto v = ValuesFromNamedLines("SELECT * FROM T WHERE A = :b AND B = :A AND C = ':x' AND D = :b AND E = :brak",
                                  {"a=pierwsze", "B=drugie", "śmieć"});
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].AsString(), "drugie");
    EXPECT_EQ(v[1].AsString(), "pierwsze");
    EXPECT_EQ(v[2].AsString(), "drugie");
    EXPECT_TRUE(v[3].IsNull());
    // A bare "?" has no name to look up, so it is an error and not a null value.
    EXPECT_THROW(ValuesFromNamedLines("SELECT * FROM T WHERE A = ?", {"a=1"}), Error);
}

TEST_F(ProviderTest, QuickExecSqlWithValueLinesAndNamedValues) {
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (1, 'jeden')");
    Exec("INSERT INTO PROBA (KLUCZ, NAZWA) VALUES (2, 'dwa')");
    // The lines are joined into one statement, and the field named by the third argument is
    // returned. The line break after the 2 adds no second parameter.
    DataSetField* f = QuickExecSQLValueLines(ds_, {"SELECT NAZWA FROM PROBA", "WHERE KLUCZ = ?"}, "NAZWA", "2\n");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AsString(), "dwa");
    // Firebird names an unaliased COUNT(*) column COUNT. The values are given in reverse order and
    // still reach their names: KLUCZ >= 1 and NAZWA <> 'jeden' leaves row 2, so the count is 1.
    f = QuickExecSQLNamedValues(ds_, {"SELECT COUNT(*) FROM PROBA", "WHERE KLUCZ >= :od AND NAZWA <> :bez"}, "COUNT",
                                {"bez=jeden", "od=1"});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AsInteger(), 1);
}

TEST_F(ProviderTest, ProviderSideCalculationRunsTheRoutineOnTheFieldSet) {
    TQelFields fields;
    fields.Define({{"A", TFieldKind::fkData}, {"B", TFieldKind::fkCalculated}});
    // With no routine set the provider returns false and so reports that it calculated nothing.
    EXPECT_FALSE(provider_->CalculateRecord(fields));
    provider_->OnCalcFields = [](TQelFields& f) {
        f.FieldByName("B").SetAsInteger(f.FieldByName("A").AsInteger() * 10);
    };
    // Index 0 is A, in the order given to Define, so the routine computes 4 * 10 = 40 into B.
    fields.SetValue(0, Variant(4), true);
    EXPECT_TRUE(provider_->CalculateRecord(fields));
    EXPECT_EQ(fields.FieldByName("B").AsInteger(), 40);
}

// A database of the old installations: text columns without a character set
// hold DOS 852 bytes.
TEST(ProviderDos852, TextIsRecodedAtTheBoundary) {
    TempDatabaseOptions options;
    // With NONE, Firebird passes text bytes through unchanged, so the recoding has to be done on
    // this side of the connection.
    options.charset = "NONE";
    options.defaultCharset = "NONE";
    TempDatabase db(qel::test::DbTarget::Embedded, options);
    db.Db().ExecuteImmediate("CREATE TABLE STARA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(20))");
    std::unique_ptr<Transaction> work;
    // The callback refers to the local work pointer, which is still null for the first open and is
    // filled in before the apply. It is declared before the provider so that it outlives it.
    TQelSqlProvider provider(db.Db(), [&] { return work.get(); });
    TQelClientDataSet ds;
    ds.SetProvider(&provider);
    // Set before the first open, so that reading and writing both use the translation.
    ds.QelTranslateMode = TQelTranslateMode::qeltrAlways;
    ds.QuickExecSQL("SELECT * FROM STARA");
    ds.Append();
    ds.FieldByName("KLUCZ").SetAsInteger(1);
    ds.FieldByName("NAZWA").SetAsString("Żółć");
    ds.Post();
    work = std::make_unique<Transaction>(db.Db());
    ds.ApplyUpdates(0);
    work->Commit();

    Transaction t(db.Db(), {TransactionMode::ReadOnly});
    // This read bypasses the dataset and its translation, so it shows the bytes as stored: one for
    // each of the four letters, where UTF-8 would take two.
    std::string raw = QueryValue(t, "SELECT NAZWA FROM STARA").AsString();
    EXPECT_EQ(raw, "\xBD\xA2\x88\x86");   // Ż ó ł ć in code page 852
    // A search word goes through the same translation.
    DataSetField* f = ds.QuickExecSQL("SELECT NAZWA FROM STARA WHERE NAZWA = ?", "NAZWA", {Variant("Żółć")});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->AsString(), "Żółć");
}

} // namespace
