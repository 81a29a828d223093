// Database errors as data: the status of real failures of the embedded
// engine read into codes, SQLSTATE and the names the status carries.
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// One statement that has to fail and what the error must then carry. An empty constraint, table or
// column is itself an expectation: the accessor must return an empty name, since the test compares
// every field.
struct StatusCase {
    const char* name;
    const char* sql;
    int sqlCode;
    std::intptr_t primary;
    const char* sqlState;
    const char* constraint;
    const char* table;
    const char* column;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case prints its name instead
// of the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

// The rows depend on the seed of SetUpTestSuite: 1, 'a' in P and 5, 1 in D. Each constraint case
// breaks a single rule, so the reported name is predictable: (1, 'b', 'x', 1) repeats the ID but
// brings a new NR, hence PK_P and not UQ_P_NR. Deleting from P names D, the table holding the
// reference.
const StatusCase kStatusCases[] = {
    {"PrimaryKey", "INSERT INTO P VALUES (1, 'b', 'x', 1)", -803, isc_unique_key_violation, "23000", "PK_P", "P", ""},
    {"UniqueConstraint", "INSERT INTO D VALUES (5, 1)", -803, isc_unique_key_violation, "23000", "UQ_D", "D", ""},
    {"UniqueIndex", "INSERT INTO P VALUES (2, 'a', 'x', 1)", -803, isc_no_dup, "23000", "UQ_P_NR", "", ""},
    {"ForeignKeyTargetMissing", "INSERT INTO D VALUES (9, 99)", -530, isc_foreign_key, "23000", "FK_D_P", "D", ""},
    {"ForeignKeyReferenced", "DELETE FROM P", -530, isc_foreign_key, "23000", "FK_D_P", "D", ""},
    {"Check", "INSERT INTO P VALUES (4, 'd', 'x', 0)", -297, isc_check_constraint, "23000", "CK_P_C", "P", ""},
    {"NotNull", "INSERT INTO P VALUES (3, 'c', NULL, 1)", -625, isc_not_valid, "23000", "", "P", "N"},
    {"TableUnknown", "SELECT * FROM NO_SUCH", -204, isc_dsql_error, "42S02", "", "NO_SUCH", ""},
    {"ColumnUnknown", "SELECT NO_COL FROM P", -206, isc_dsql_error, "42S22", "", "", "NO_COL"},
    {"Truncation", "INSERT INTO P VALUES (5, 'e', 'toolongvalue', 1)", -802, isc_arith_except, "22001", "", "", ""},
    {"Syntax", "SELEC 1 FROM RDB$DATABASE", -104, isc_dsql_error, "42000", "", "", ""},
};

class StatusFields : public ::testing::TestWithParam<StatusCase> {
protected:
    // One database serves the whole suite. The cases can share it because each statement must fail
    // and the test commits nothing, so the seed stays the same for the next one.
    static void SetUpTestSuite()
    {
        db_ = new TempDatabase();
        Connection& c = db_->Db();
        // The constraints are named explicitly because the engine would otherwise generate names
        // the table of cases could not predict.
        c.ExecuteImmediate("CREATE TABLE P (ID INTEGER NOT NULL CONSTRAINT PK_P PRIMARY KEY, NR VARCHAR(10), "
                           "N VARCHAR(5) NOT NULL, C INTEGER CONSTRAINT CK_P_C CHECK (C > 0))");
        // A unique index without a constraint, so that a duplicate NR gives isc_no_dup, while the
        // UNIQUE constraint of D gives isc_unique_key_violation.
        c.ExecuteImmediate("CREATE UNIQUE INDEX UQ_P_NR ON P (NR)");
        c.ExecuteImmediate("CREATE TABLE D (ID INTEGER, PID INTEGER CONSTRAINT FK_D_P REFERENCES P (ID), "
                           "CONSTRAINT UQ_D UNIQUE (ID))");
        // The seed has to be committed, since each case works in a transaction of its own.
        Transaction tr(c);
        ExecuteSql(tr, "INSERT INTO P VALUES (1, 'a', 'x', 1)");
        ExecuteSql(tr, "INSERT INTO D VALUES (5, 1)");
        tr.Commit();
    }
    static void TearDownTestSuite()
    {
        delete db_;
        db_ = nullptr;
    }
    static TempDatabase* db_;
};

TempDatabase* StatusFields::db_ = nullptr;

} // namespace

TEST_P(StatusFields, AreKeptFromTheServersStatus)
{
    const StatusCase& c = GetParam();
    Transaction tr(db_->Db());
    try {
        // Created inside the try, as bad syntax and unknown names can already fail here, before
        // anything runs.
        Statement st(tr, c.sql);
        if (st.ReturnsRows())
            st.Open().Next();
        else
            st.Execute();
        FAIL() << "statement succeeded";
    } catch (const ConnectionLostError& e) {
        // Handled apart from other database errors: a broken connection would say nothing about
        // the status under test.
        FAIL() << "not a lost connection: " << e.what();
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.SqlCode(), c.sqlCode) << e.what();
        EXPECT_EQ(e.PrimaryCode(), c.primary) << e.what();
        EXPECT_EQ(e.SqlState(), c.sqlState) << e.what();
        EXPECT_EQ(e.ConstraintName(), c.constraint) << e.what();
        EXPECT_EQ(e.TableName(), c.table) << e.what();
        EXPECT_EQ(e.ColumnName(), c.column) << e.what();
        // The status as a whole: the codes in order, each with its arguments.
        ASSERT_FALSE(e.Status().items.empty());
        // Reading the front needs the non-empty check above, which leaves the test when it fails.
        EXPECT_EQ(e.Status().items.front().code, c.primary);
        EXPECT_EQ(e.GdsCodes().size(), e.Status().items.size());
        EXPECT_EQ(ViolatedConstraint(e), c.constraint);
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, StatusFields, ::testing::ValuesIn(kStatusCases),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });

TEST(DatabaseErrorLookup, FoundInTheCausesOfAnApplyErrorNeverInTheText)
{
    // A status built by hand, so the lookup is tested without a database.
    const DatabaseError db("violation", DatabaseStatus{-803, "23000", {{isc_no_dup, {"UQ_X"}}}, "UQ_X", "", ""});
    // The search has to pass over a null cause and a plain error before it reaches the database
    // error in last place.
    const ApplyError apply("first\n\rsecond",
                           {nullptr, std::make_exception_ptr(Error("x")), std::make_exception_ptr(db)});
    ASSERT_NE(FindDatabaseError(apply), nullptr);
    EXPECT_EQ(ViolatedConstraint(apply), "UQ_X");
    EXPECT_EQ(ViolatedConstraint(db), "UQ_X");
    // A text that merely mentions a name is no violation of it.
    EXPECT_EQ(ViolatedConstraint(Error("attempt to store duplicate value in unique index \"UQ_X\"")), "");
    // With no causes there is nothing to find, and the answer is null rather than an exception.
    EXPECT_EQ(FindDatabaseError(ApplyError("x", {})), nullptr);
}
