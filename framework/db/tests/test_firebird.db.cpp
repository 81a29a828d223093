// The Firebird layer against real databases: embedded and, when the test
// server is configured, over the network.
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

#include <chrono>
#include <random>
#include <thread>

using namespace qel;
using qel::test::DbTarget;
using qel::test::TempDatabase;

namespace {

// Runs the Firebird layer's connections, transactions, statements, result sets and blobs against
// real databases, once for each target that AllTargets supplies. The parameterised tests share
// this fixture, which makes a new TempDatabase per test, so that each can create its own table T,
// and lends out that database's connection. A typical test creates a table, writes through a
// Transaction and a Statement with bound parameters, then reads the rows back through a ResultSet.
// Tests about locking, visibility or lost attachments open a second connection to the same
// database. The plain tests near the end do without the fixture and build their own Connection.
class FirebirdTest : public ::testing::TestWithParam<DbTarget> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and GoogleTest then leaves out the test body, so db_ may
        // stay null here without db() or conn() ever dereferencing it.
        if (!qel::test::TargetAvailable(GetParam()))
            GTEST_SKIP() << "test server not configured (scripts/fbserver.sh)";
        db_ = std::make_unique<TempDatabase>(GetParam());
    }

    // Owned by the fixture object, which outlives the test body: a test's local transactions,
    // statements and result sets are destroyed before the database goes.
    std::unique_ptr<TempDatabase> db_;
    TempDatabase& db() { return *db_; }
    Connection& conn() { return db_->Db(); }

    // Takes no transaction from the caller. The tests use a new table from their own transactions
    // right after this returns, so the change has to be committed by then.
    void Ddl(const std::string& sql) { conn().ExecuteImmediate(sql); }

    // Opens a transaction of its own, so it counts committed rows only; what a test has inserted
    // but not yet committed is not included. The table name is joined into the SQL because a
    // parameter can stand for a value, not for a name, so pass literals only.
    std::int64_t Count(const std::string& table)
    {
        Transaction tr(conn(), {TransactionMode::ReadOnly});
        return QueryValue(tr, "SELECT COUNT(*) FROM " + table).AsInteger();
    }
};

// GoogleTest appends this text to each test's name, so it must differ between targets and hold
// only letters, digits and underscores.
std::string TargetName(const ::testing::TestParamInfo<DbTarget>& info)
{
    return qel::test::DbTargetName(info.param);
}

// A TDateTime counts days, with the time of day as a fraction, so date and time simply add up:
// 6:00 adds 0.25 to the date.
TDateTime Stamp(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// The standard fixes the output of mt19937 for a given seed, so a failure repeats with the same
// bytes. The result may contain zero bytes and has to be handled by its size, not as a C string.
std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(gen() & 0xFF);
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// Column types

struct TypeCase {
    // Pasted into CREATE TABLE as it stands, and shown in the trace when a check of this column
    // fails.
    const char* sqlType;
    FieldType fieldType;
    // Value bound to the parameter. Its kind may differ from the column's, which makes the layer
    // convert it: the text "0.0005" goes into a NUMERIC(18,4).
    Variant in;
    // Value and kind expected on reading. SMALLINT, INTEGER and BIGINT all come back as 64-bit
    // integers, and the text "0.0005" as Decimal(5, 4), meaning 5 with four decimals.
    Variant expected;
};

// Puts all cases into one table, a column each. Row 1 carries the values and row 2 only nulls, so
// each type is read both ways with a single prepared SELECT.
TEST_P(FirebirdTest, EveryColumnTypeRoundTripsAndKeepsNulls)
{
    // Several values sit on an edge. -9007199254740993 is one past 2^53 in size, so a detour
    // through a double would change it. Decimal(-9995, 3) is -9.995, which rounds to -10.0 at one
    // decimal, hence Decimal(-100, 1). A DATE drops the 23:59 it is given. The year 1850 lies
    // before day zero of TDateTime and gives a negative number. CHAR(10) comes back without its
    // padding while VARCHAR keeps its own blanks. The binary blob starts with a zero byte, so its
    // length 4 is passed explicitly.
    const std::vector<TypeCase> cases = {
        {"SMALLINT", FieldType::SmallInt, Variant(-32768), Variant(std::int64_t{-32768})},
        {"INTEGER", FieldType::Integer, Variant(2147483647), Variant(std::int64_t{2147483647})},
        {"BIGINT", FieldType::BigInt, Variant(std::int64_t{-9007199254740993}), Variant(std::int64_t{-9007199254740993})},
        {"NUMERIC(18,4)", FieldType::Numeric, Variant(Decimal(-12345678901234, 4)), Variant(Decimal(-12345678901234, 4))},
        {"NUMERIC(18,4)", FieldType::Numeric, Variant("0.0005"), Variant(Decimal(5, 4))},
        {"DECIMAL(9,2)", FieldType::Numeric, Variant(2.5), Variant(Decimal(250, 2))},
        {"NUMERIC(4,1)", FieldType::Numeric, Variant(Decimal(-9995, 3)), Variant(Decimal(-100, 1))},
        {"NUMERIC(15,2)", FieldType::Numeric, Variant(std::int64_t{7}), Variant(Decimal(700, 2))},
        {"DOUBLE PRECISION", FieldType::Double, Variant(0.1), Variant(0.1)},
        {"FLOAT", FieldType::Float, Variant(0.5), Variant(0.5)},
        {"CHAR(10)", FieldType::Char, Variant("ab c"), Variant("ab c")},
        {"VARCHAR(20)", FieldType::VarChar, Variant("  lead and trail  "), Variant("  lead and trail  ")},
        {"VARCHAR(20)", FieldType::VarChar, Variant(std::int64_t{42}), Variant("42")},
        {"DATE", FieldType::Date, Variant::FromDateTime(EncodeDate(2024, 2, 29)),
         Variant::FromDateTime(EncodeDate(2024, 2, 29))},
        {"DATE", FieldType::Date, Variant::FromDateTime(Stamp(2024, 2, 29, 23, 59, 0, 0)),
         Variant::FromDateTime(EncodeDate(2024, 2, 29))},
        {"TIME", FieldType::Time, Variant::FromDateTime(EncodeTime(13, 45, 30, 123)),
         Variant::FromDateTime(EncodeTime(13, 45, 30, 123))},
        {"TIMESTAMP", FieldType::Timestamp, Variant::FromDateTime(Stamp(2024, 12, 31, 23, 59, 59, 999)),
         Variant::FromDateTime(Stamp(2024, 12, 31, 23, 59, 59, 999))},
        {"TIMESTAMP", FieldType::Timestamp, Variant::FromDateTime(Stamp(1850, 6, 15, 6, 0, 0, 0)),
         Variant::FromDateTime(Stamp(1850, 6, 15, 6, 0, 0, 0))},
        {"BOOLEAN", FieldType::Boolean, Variant(true), Variant(true)},
        {"BOOLEAN", FieldType::Boolean, Variant(false), Variant(false)},
        {"BLOB SUB_TYPE TEXT", FieldType::TextBlob, Variant("notatka"), Variant("notatka")},
        {"BLOB SUB_TYPE BINARY", FieldType::BinaryBlob, Variant::FromBlob(std::string("\0\1\2\xFF", 4)),
         Variant::FromBlob(std::string("\0\1\2\xFF", 4))},
    };

    std::string ddl = "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY";
    std::string columns;
    std::string marks;
    // Case i becomes column Ci. ID takes position 0, so the same case is parameter i + 1 on insert
    // and result column i + 1 on reading.
    for (size_t i = 0; i < cases.size(); ++i) {
        ddl += ", C" + std::to_string(i) + " " + cases[i].sqlType;
        columns += ", C" + std::to_string(i);
        marks += ", ?";
    }
    Ddl(ddl + ")");

    Transaction tr(conn());
    Statement ins(tr, "INSERT INTO T (ID" + columns + ") VALUES (?" + marks + ")");
    ins.SetParam(0u, 1);
    for (size_t i = 0; i < cases.size(); ++i)
        ins.SetParam(static_cast<unsigned>(i + 1), cases[i].in);
    ins.Execute();
    EXPECT_EQ(ins.RowsAffected(), 1);
    // Leaves every parameter null, the ID included. The key has to be set again before the second
    // row, or the NOT NULL column would refuse it.
    ins.ClearParams();
    ins.SetParam(0u, 2);
    ins.Execute();
    // The read-only transaction below is a separate one and sees the two rows only once they are
    // committed.
    tr.Commit();

    Transaction rd(conn(), {TransactionMode::ReadOnly});
    Statement sel(rd, "SELECT ID" + columns + " FROM T ORDER BY ID");
    ASSERT_EQ(sel.Columns().size(), cases.size() + 1);
    ResultSet rs = sel.Open();
    ASSERT_TRUE(rs.Next());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].sqlType) + " column C" + std::to_string(i));
        const unsigned col = static_cast<unsigned>(i + 1);
        // The declared type comes from the statement's metadata and is checked apart from the
        // value, since DATE, TIME and TIMESTAMP all deliver a date-time.
        EXPECT_EQ(sel.Columns()[col].type, cases[i].fieldType);
        EXPECT_FALSE(rs.IsNull(col));
        const Variant got = rs.Value(col);
        EXPECT_EQ(got.Kind(), cases[i].expected.Kind());
        // Times are fractions of a day in a double, so exact equality is too strict. The tolerance
        // is half a millisecond, about 5.8e-9 of a day, which still tells two neighbouring
        // milliseconds apart.
        if (cases[i].fieldType == FieldType::Date || cases[i].fieldType == FieldType::Time ||
            cases[i].fieldType == FieldType::Timestamp)
            EXPECT_NEAR(got.AsDateTime(), cases[i].expected.AsDateTime(), 0.5 / kMSecsPerDay);
        else
            EXPECT_EQ(got, cases[i].expected) << got.AsString();
    }
    ASSERT_TRUE(rs.Next());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(std::string("NULL in ") + cases[i].sqlType);
        EXPECT_TRUE(rs.IsNull(static_cast<unsigned>(i + 1)));
        EXPECT_TRUE(rs.Value(static_cast<unsigned>(i + 1)).IsNull());
    }
    // Running past the last row also closes the cursor, without a call to Close.
    EXPECT_FALSE(rs.Next());
    EXPECT_FALSE(rs.IsOpen());
}

TEST_P(FirebirdTest, NumericScaleAndPrecisionComeFromTheServer)
{
    // Firebird keeps a NUMERIC(9,3) as a 32-bit integer scaled by 1000. The 10000000 tried below
    // would need 10,000,000,000, far above the limit of 2,147,483,647, while smaller values with
    // more than nine digits might still fit.
    Ddl("CREATE TABLE T (A NUMERIC(18,2), B NUMERIC(9,3))");
    Transaction tr(conn());
    // The server rejects what does not fit; nothing is silently cut.
    EXPECT_THROW(ExecuteSql(tr, "INSERT INTO T (B) VALUES (?)", {Variant(Decimal(10000000, 0))}), DatabaseError);
    // Runs in the same transaction as the refused insert, as a failed statement does not end it.
    // The comma in "1,2345" is taken as a decimal separator, and 1.2345 becomes 1.235 at three
    // decimals.
    ExecuteSql(tr, "INSERT INTO T (A, B) VALUES (?, ?)", {Variant("-0.005"), Variant("1,2345")});
    Statement sel(tr, "SELECT A, B, A * B FROM T");
    ResultSet rs = sel.Open();
    ASSERT_TRUE(rs.Next());
    EXPECT_EQ(rs.Value(0u), Variant(Decimal(-1, 2)));   // half away from zero
    EXPECT_EQ(rs.Value(1u), Variant(Decimal(1235, 3)));
    // The server multiplies the stored, already rounded values: -0.01 * 1.235 = -0.01235. The
    // scale of the product is the sum of both scales, 2 + 3 = 5.
    EXPECT_EQ(rs.Value(2u).AsDecimal(5), Decimal(-1235, 5));
    EXPECT_EQ(sel.Columns()[2].scale, 5);
}

TEST_P(FirebirdTest, ParameterThatDoesNotConvertIsRefusedBeforeTheServer)
{
    Ddl("CREATE TABLE T (I INTEGER, N NUMERIC(9,2), D DOUBLE PRECISION, T TIMESTAMP, DT DATE)");
    Transaction tr(conn());
    Statement ins(tr, "INSERT INTO T (I, N, D, T, DT) VALUES (?, ?, ?, ?, ?)");
    // A null fits each of the columns, so in every row below exactly one value can be the cause of
    // the refusal.
    const Variant n;
    // An empty text is no number and is not turned into null or zero. A blob is refused for a DATE
    // even when its bytes spell a valid date.
    const std::vector<std::vector<Variant>> bad = {
        {Variant("12a"), n, n, n, n},
        {n, Variant("1.2.3"), n, n, n},
        {n, Variant(""), n, n, n},
        {n, n, Variant("x"), n, n},
        {n, n, n, Variant("wczoraj"), n},
        {n, n, n, n, Variant("2024-13-45")},
        {n, n, n, n, Variant::FromBlob("2024-01-01")},
    };
    // SetParams accepts each of these rows; the conversion, and with it the error, comes on
    // Execute. The next SetParams replaces the whole set, so the statement stays usable after a
    // failure.
    for (const auto& row : bad) {
        ins.SetParams(row);
        EXPECT_THROW(ins.Execute(), Error);
    }
    // Texts that do convert are taken.
    ins.SetParams({Variant(" 12 "), Variant("3,5"), Variant("1e3"), Variant("2024-05-01 10:30:00"), Variant("2024-05-01")});
    ins.Execute();
    Statement sel(tr, "SELECT I, N, D, T, DT FROM T");
    ResultSet rs = sel.Open();
    ASSERT_TRUE(rs.Next());
    EXPECT_EQ(rs.Value(0u), Variant(std::int64_t{12}));
    EXPECT_EQ(rs.Value(1u), Variant(Decimal(350, 2)));
    EXPECT_EQ(rs.Value(2u), Variant(1000.0));
    EXPECT_DOUBLE_EQ(rs.Value(3u).AsDateTime(), EncodeDate(2024, 5, 1) + EncodeTime(10, 30, 0, 0));
    EXPECT_DOUBLE_EQ(rs.Value(4u).AsDateTime(), EncodeDate(2024, 5, 1));
    // A single row in the table shows that none of the refused inserts stored anything.
    EXPECT_FALSE(rs.Next());

    // The statement has five parameters, numbered 0 to 4. Both a list of six values and index 5
    // are refused at once, before any Execute.
    EXPECT_THROW(ins.SetParams({Variant(1), Variant(2), Variant(3), Variant(4), Variant(5), Variant(6)}), Error);
    EXPECT_THROW(ins.SetParam(5u, Variant(1)), Error);
}

// ---------------------------------------------------------------------------
// Text

TEST_P(FirebirdTest, PolishTextInUtf8Database)
{
    // Has 37 characters but more bytes, as each Polish letter and the dash take several bytes in
    // UTF-8. It fits VARCHAR(40) by characters, and CHAR(40) pads it with three blanks.
    const std::string polish = "Zażółć gęślą jaźń — ZAŻÓŁĆ GĘŚLĄ JAŹŃ";
    Ddl("CREATE TABLE T (ID INTEGER, V VARCHAR(40), C CHAR(40), B BLOB SUB_TYPE TEXT, W VARCHAR(40) CHARACTER SET WIN1250, "
        "S VARCHAR(9))");
    Transaction tr(conn());
    ExecuteSql(tr, "INSERT INTO T (ID, V, C, B, W, S) VALUES (1, ?, ?, ?, ?, ?)",
               {Variant(polish), Variant(polish), Variant(polish), Variant("Łódź żółw"), Variant("ąćęłńóśźż")});
    Statement sel(tr, "SELECT V, C, B, W, S, UPPER(S), CHAR_LENGTH(V) FROM T WHERE V = ?");
    // The text is also used as a search value, so it must reach the server in the same encoding as
    // the stored one or no row is found.
    sel.SetParam(0u, polish);
    ResultSet rs = sel.Open();
    ASSERT_TRUE(rs.Next());
    EXPECT_EQ(rs.Value(0u).AsString(), polish);
    // The three blanks of padding are gone again on reading.
    EXPECT_EQ(rs.Value(1u).AsString(), polish);
    EXPECT_EQ(rs.Value(2u).AsString(), polish);
    EXPECT_EQ(rs.Value(3u).AsString(), "Łódź żółw");   // re-coded by the server both ways
    EXPECT_EQ(rs.Value(4u).AsString(), "ąćęłńóśźż");
    EXPECT_EQ(rs.Value(5u).AsString(), "ĄĆĘŁŃÓŚŹŻ");
    EXPECT_EQ(rs.Value(6u).AsInteger(), 37);
    rs.Close();

    // A text blob of another character set is re-coded by the server too.
    Ddl("CREATE TABLE W (B BLOB SUB_TYPE TEXT CHARACTER SET WIN1250)");
    // The transaction was started before table W existed and can still use it, because it reads
    // what others have committed in the meantime.
    ExecuteSql(tr, "INSERT INTO W (B) VALUES (?)", {Variant("Łódź żółw")});
    Statement blob(tr, "SELECT B, OCTET_LENGTH(B) FROM W");
    ResultSet brs = blob.Open();
    ASSERT_TRUE(brs.Next());
    EXPECT_EQ(brs.Value(0u).AsString(), "Łódź żółw");
    // The same text takes 15 bytes in UTF-8, so 9 shows that the stored form really is WIN1250 and
    // not the client's bytes.
    EXPECT_EQ(brs.Value(1u).AsInteger(), 9);   // one byte a letter in WIN1250
    brs.Close();

    // Length counts characters, not bytes: 18 bytes fit, 10 letters do not.
    ExecuteSql(tr, "INSERT INTO T (S) VALUES (?)", {Variant("ŹŹŹŹŹŹŹŹŹ")});
    EXPECT_THROW(ExecuteSql(tr, "INSERT INTO T (S) VALUES (?)", {Variant("ąćęłńóśźżą")}), DatabaseError);
}

TEST_P(FirebirdTest, TextLongerThanTheParameterIsNeverCut)
{
    Ddl("CREATE TABLE T (S VARCHAR(5))");
    Transaction tr(conn());
    ExecuteSql(tr, "INSERT INTO T (S) VALUES ('abcde')");
    // The embedded engine refuses a text longer than the column's type, the
    // server compares it whole; neither may cut it to "abcde" and match.
    Statement plain(tr, "SELECT COUNT(*) FROM T WHERE S = ?");
    // Both texts begin with the stored "abcde", one a single character too long and one 300 too
    // long. Cut to the column's five characters, either would match and give a count of 1 instead
    // of 0.
    for (const std::string& text : {std::string("abcdef"), std::string("abcde") + std::string(300, 'x')}) {
        plain.SetParam(0u, text);
        // Two outcomes are right: a count of 0, or a truncation error. The more specific
        // ConnectionLostError is caught first, so a dropped connection is not taken for a refusal.
        try {
            ResultSet rs = plain.Open();
            ASSERT_TRUE(rs.Next());
            EXPECT_EQ(rs.Value(0u).AsInteger(), 0);
        } catch (const ConnectionLostError& e) {
            FAIL() << e.what();
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.HasCode(isc_string_truncation)) << e.what();
        }
    }
    EXPECT_THROW(ExecuteSql(tr, "INSERT INTO T (S) VALUES (?)", {Variant("abcdef")}), DatabaseError);
    // Typed by the statement, a long text is simply compared.
    Statement cast(tr, "SELECT COUNT(*) FROM T WHERE S = CAST(? AS VARCHAR(1000)) OR S = ?");
    // The 300 characters match nothing, but the second parameter equals the stored text, so the
    // count is 1 only if the long value was accepted and compared.
    cast.SetParams({Variant(std::string(300, 'x')), Variant("abcde")});
    ResultSet rs = cast.Open();
    ASSERT_TRUE(rs.Next());
    EXPECT_EQ(rs.Value(0u).AsInteger(), 1);
    rs.Close();
    // Beyond what a text parameter can carry at all: refused before the server.
    cast.SetParams({Variant(std::string(40000, 'x')), Variant("abcde")});
    // A Firebird VARCHAR holds at most 32,765 bytes. SetParams takes the 40000 without complaint;
    // the refusal comes when the statement is opened.
    EXPECT_THROW(cast.Open(), Error);
}

TEST_P(FirebirdTest, RawBytesPassUnchangedInDatabaseWithoutCharacterSet)
{
    // A second database beside the fixture's, with NONE for both character set options, so that
    // neither side has an encoding to convert from or to.
    TempDatabase raw(GetParam(), {"NONE", "NONE"});
    raw.Db().ExecuteImmediate("CREATE TABLE T (V VARCHAR(300), C CHAR(10), B BLOB SUB_TYPE TEXT)");
    EXPECT_TRUE(raw.Db().RawText());
    std::string every;
    // Counts in an int, because a char could not hold 256 and the loop would never end. The 255
    // different bytes fit into VARCHAR(300).
    for (int c = 1; c < 256; ++c)
        every += static_cast<char>(c);
    // As a whole these bytes are not valid UTF-8, so any attempt to re-code them would fail or
    // change them.
    const std::string cp1250 = "\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF";
    Transaction tr(raw.Db());
    ExecuteSql(tr, "INSERT INTO T (V, C, B) VALUES (?, ?, ?)", {Variant(every), Variant("\xB3\xF3\xBF"), Variant(cp1250)});
    Statement sel(tr, "SELECT V, C, B FROM T WHERE C = ?");
    // The column pads the three bytes to ten, and SQL ignores trailing blanks when comparing, so
    // the unpadded value still finds the row.
    sel.SetParam(0u, "\xB3\xF3\xBF");
    ResultSet rs = sel.Open();
    ASSERT_TRUE(rs.Next());
    EXPECT_EQ(rs.Value(0u).AsString(), every);
    EXPECT_EQ(rs.Value(1u).AsString(), "\xB3\xF3\xBF");
    EXPECT_EQ(rs.Value(2u).AsString(), cp1250);
}

// ---------------------------------------------------------------------------
// Blobs

TEST_P(FirebirdTest, BlobsEmptyNullAndSeveralMegabytes)
{
    Ddl("CREATE TABLE T (ID INTEGER, T BLOB SUB_TYPE TEXT, B BLOB SUB_TYPE BINARY)");
    // A Firebird blob segment holds at most 65,535 bytes, so these 5,242,897 bytes need at least
    // 81 of them, and a lost or swapped piece shows in the comparison. The size is no round
    // number, so the last piece is a short one.
    const std::string big = RandomBytes(5 * 1024 * 1024 + 17, 7);
    std::string bigText;
    // Appends whole lines until 3 MiB is reached, so the text never ends in the middle of a
    // multi-byte letter.
    while (bigText.size() < 3 * 1024 * 1024)
        bigText += "Wiersz notatki z polskimi literami: ąęłśżźćń.\n";
    Transaction tr(conn());
    Statement ins(tr, "INSERT INTO T (ID, T, B) VALUES (?, ?, ?)");
    // Empty blobs in row 1 and nulls in row 2 must stay distinct: an empty value is stored as a
    // blob of length zero and does not come back as null.
    ins.SetParams({Variant(1), Variant(""), Variant::FromBlob("")});
    ins.Execute();
    ins.SetParams({Variant(2), Variant(), Variant()});
    ins.Execute();
    ins.SetParams({Variant(3), Variant(bigText), Variant::FromBlob(big)});
    ins.Execute();
    tr.Commit();

    Transaction rd(conn(), {TransactionMode::ReadOnly});
    Statement sel(rd, "SELECT ID, T, B FROM T ORDER BY ID");
    ResultSet rs = sel.Open();
    ASSERT_TRUE(rs.Next());
    EXPECT_FALSE(rs.IsNull(1));
    EXPECT_EQ(rs.Value(1u), Variant(""));
    EXPECT_EQ(rs.Value(2u), Variant::FromBlob(""));
    ASSERT_TRUE(rs.Next());
    EXPECT_TRUE(rs.Value(1u).IsNull());
    EXPECT_TRUE(rs.Value(2u).IsNull());
    ASSERT_TRUE(rs.Next());
    EXPECT_EQ(rs.Value(1u).AsString(), bigText);
    const Variant b = rs.Value(2u);
    EXPECT_EQ(b.Kind(), VariantKind::Blob);
    // Compared through EXPECT_TRUE, so a mismatch does not print five megabytes of binary data.
    EXPECT_TRUE(b.AsString() == big);
}

TEST_P(FirebirdTest, BlobByIdWrittenAndReadBack)
{
    Ddl("CREATE TABLE T (B BLOB SUB_TYPE BINARY)");
    const std::string bytes = RandomBytes(100000, 3);
    Transaction tr(conn());
    // The blob gets its id before any row refers to it and can be read by that id within the same
    // transaction. Firebird discards a blob that no row refers to when the transaction ends.
    const BlobId id = WriteBlob(tr, bytes);
    EXPECT_EQ(ReadBlob(tr, id), bytes);
    // Writing nothing still creates a blob with an id that can be read.
    EXPECT_EQ(ReadBlob(tr, WriteBlob(tr, "")), "");
}

// ---------------------------------------------------------------------------
// Parameters carry values only

TEST_P(FirebirdTest, ParametersThatLookLikeSqlAreOnlyValues)
{
    Ddl("CREATE TABLE X (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(100))");
    const std::vector<std::string> hostile = {
        "' OR 1=1 --",
        "\"; DROP TABLE x",
        "'; DELETE FROM X; --",
        "x' UNION SELECT RDB$RELATION_NAME FROM RDB$RELATIONS --",
        ":name ? /* */",
        "Robert'); DROP TABLE X;--",
    };
    {
        // The block ends this transaction before Count opens its own, which needs the rows
        // committed.
        Transaction tr(conn());
        Statement ins(tr, "INSERT INTO X (ID, NAME) VALUES (:id, :name)");
        for (size_t i = 0; i < hostile.size(); ++i) {
            ins.SetParam("id", static_cast<int>(i + 1));
            ins.SetParam("name", hostile[i]);
            ins.Execute();
        }
        tr.Commit();
    }
    // All rows are still there, so none of the DELETE or DROP texts ran as a statement.
    EXPECT_EQ(Count("X"), static_cast<std::int64_t>(hostile.size()));
    Transaction rd(conn(), {TransactionMode::ReadOnly});
    Statement sel(rd, "SELECT ID FROM X WHERE NAME = :name");
    // Each text must find exactly its own row, which also proves that it was stored unchanged. The
    // result set lives inside the loop, so its cursor is gone before the next value is bound.
    for (size_t i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(hostile[i]);
        sel.SetParam("name", hostile[i]);
        ResultSet rs = sel.Open();
        ASSERT_TRUE(rs.Next());
        EXPECT_EQ(rs.Value("ID").AsInteger(), static_cast<std::int64_t>(i + 1));
        EXPECT_FALSE(rs.Next());
    }
    // Pasted into the SQL, this would make the condition true for every row; as a value it equals
    // no name.
    sel.SetParam("name", "nobody' OR '1'='1");
    ResultSet rs = sel.Open();
    EXPECT_FALSE(rs.Next());
}

// ---------------------------------------------------------------------------
// Statements, names and metadata

TEST_P(FirebirdTest, NamedParametersRepeatAndIgnoreLetterCase)
{
    Ddl("CREATE TABLE T (A INTEGER, B INTEGER, S VARCHAR(20))");
    Transaction tr(conn());
    // The colon inside the quoted text is part of the value; no parameter is expected for it.
    ExecuteSql(tr, "INSERT INTO T VALUES (1, 2, ':a')");
    ExecuteSql(tr, "INSERT INTO T VALUES (2, 1, 'x')");
    ExecuteSql(tr, "INSERT INTO T VALUES (3, 3, 'y')");
    // Only :Val and :val count as parameters. The ':val' in quotes and the :other after the dashes
    // are skipped, and the line break ends the comment so that ORDER BY still applies.
    Statement sel(tr, "SELECT A FROM T WHERE (A = :Val OR B = :val) AND S <> ':val' -- :other\n ORDER BY A");
    EXPECT_EQ(sel.ParamCount(), 2u);
    // Each occurrence keeps its own position and spelling in the list, even when the name is the
    // same apart from letter case.
    EXPECT_EQ(sel.ParamNames(), (std::vector<std::string>{"Val", "val"}));
    // One call fills both positions. Row (1, 2) matches by A and row (2, 1) by B, while (3, 3)
    // matches neither, hence the result 1, 2.
    sel.SetParam("VAL", 1);
    ResultSet rs = sel.Open();
    std::vector<std::int64_t> got;
    while (rs.Next())
        got.push_back(rs.Value(0u).AsInteger());
    EXPECT_EQ(got, (std::vector<std::int64_t>{1, 2}));
    EXPECT_THROW(sel.SetParam("other", 1), Error);
}

TEST_P(FirebirdTest, ColumnNamesAsTheServerReportsThem)
{
    Ddl("CREATE TABLE PACJENCI (ID INTEGER, NAZWISKO VARCHAR(40))");
    Transaction tr(conn(), {TransactionMode::ReadOnly});
    // The statement is only prepared, never opened: names, tables and types of the columns are
    // known from that point on.
    Statement sel(tr, "SELECT p.ID, p.NAZWISKO AS \"Nazwisko pacjenta\", COUNT(*), MAX(p.ID), 1 + 1 AS suma "
                      "FROM PACJENCI p GROUP BY p.ID, p.NAZWISKO");
    const auto& c = sel.Columns();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].name, "ID");
    EXPECT_EQ(c[0].relation, "PACJENCI");
    EXPECT_EQ(c[0].field, "ID");
    // The quoted alias keeps its letter case and replaces the name, while field and relation still
    // tell where the value comes from.
    EXPECT_EQ(c[1].name, "Nazwisko pacjenta");
    EXPECT_EQ(c[1].field, "NAZWISKO");
    EXPECT_EQ(c[1].relation, "PACJENCI");
    EXPECT_EQ(c[2].name, "COUNT");
    EXPECT_EQ(c[3].name, "MAX");
    // An unquoted alias is turned into upper case by the server, and a computed column belongs to
    // no table.
    EXPECT_EQ(c[4].name, "SUMA");
    EXPECT_TRUE(c[4].relation.empty());
    // Lookup by name ignores letter case, even for a quoted alias, and gives -1 for an unknown
    // name instead of throwing.
    EXPECT_EQ(sel.ColumnIndex("count"), 2);
    EXPECT_EQ(sel.ColumnIndex("Max"), 3);
    EXPECT_EQ(sel.ColumnIndex("nazwisko pacjenta"), 1);
    EXPECT_EQ(sel.ColumnIndex("brak"), -1);
    EXPECT_TRUE(sel.ReturnsRows());
}

TEST_P(FirebirdTest, ReturningAndProcedureOutput)
{
    Ddl("CREATE SEQUENCE GEN_KEY");
    Ddl("CREATE TABLE T (ID INTEGER, S VARCHAR(10))");
    Ddl("CREATE PROCEDURE GET_UNIQUE_KEY_GEN RETURNS (ID INTEGER) AS BEGIN ID = NEXT VALUE FOR GEN_KEY; END");
    Transaction tr(conn());
    Statement key(tr, "EXECUTE PROCEDURE GET_UNIQUE_KEY_GEN");
    // EXECUTE PROCEDURE hands back one set of output values rather than a cursor, so the statement
    // does not count as returning rows. Value reads that output after Execute.
    EXPECT_FALSE(key.ReturnsRows());
    EXPECT_THROW(key.Value(0u), Error);   // nothing run yet
    key.Execute();
    EXPECT_EQ(key.Value("ID").AsInteger(), 1);
    // Open runs the procedure a second time, so the sequence moves on to 2, and presents the
    // output as a result set of a single row.
    ResultSet rs = key.Open();
    ASSERT_TRUE(rs.Next());
    EXPECT_EQ(rs.Value(0u).AsInteger(), 2);
    EXPECT_FALSE(rs.Next());

    Statement ins(tr, "INSERT INTO T (ID, S) VALUES (NEXT VALUE FOR GEN_KEY, :s) RETURNING ID, S");
    ins.SetParam("s", "abc");
    ins.Execute();
    // The procedure has used up 1 and 2 of the shared sequence, so the insert draws 3.
    EXPECT_EQ(ins.Value(0u).AsInteger(), 3);
    EXPECT_EQ(ins.Value("S").AsString(), "abc");
    EXPECT_THROW(ins.Value("nope"), Error);

    Statement upd(tr, "UPDATE T SET S = 'x'");
    // An UPDATE without RETURNING produces no output at all, so there is nothing to open.
    EXPECT_THROW(upd.Open(), Error);
}

TEST_P(FirebirdTest, StatementRunsInAnotherTransactionAndReopens)
{
    Ddl("CREATE TABLE T (ID INTEGER)");
    // Stays open through all rounds. Both statements are prepared in it, but the inserts run in
    // the transaction passed to Execute.
    Transaction prep(conn());
    Statement ins(prep, "INSERT INTO T (ID) VALUES (?)");
    Statement sel(prep, "SELECT COUNT(*) FROM T");
    for (int round = 1; round <= 3; ++round) {
        Transaction work(conn());
        ins.SetParam(0u, round);
        ins.Execute(work);
        work.Commit();
        ResultSet rs = sel.Open(prep);
        ASSERT_TRUE(rs.Next());
        EXPECT_EQ(rs.Value(0u).AsInteger(), round);   // read committed sees each commit
    }
    // A second cursor closes the first.
    ResultSet a = sel.Open();
    // A statement has one cursor at a time. Opening it again closes the first, whose Next then
    // returns false rather than throwing, while the new one works normally.
    ResultSet b = sel.Open();
    EXPECT_FALSE(a.IsOpen());
    EXPECT_FALSE(a.Next());
    EXPECT_TRUE(b.Next());

    // Prepared in a transaction that is gone: runs only where it is told to.
    auto gone = std::make_unique<Transaction>(conn());
    Statement orphan(*gone, "SELECT COUNT(*) FROM T");
    // The transaction the statement was prepared in is destroyed, yet the statement stays
    // prepared. Open and Execute without an argument have nowhere to run and throw; with a live
    // transaction of the same connection it works.
    gone.reset();
    EXPECT_THROW(orphan.Open(), Error);
    EXPECT_THROW(orphan.Execute(), Error);
    ResultSet c = orphan.Open(prep);
    ASSERT_TRUE(c.Next());
    EXPECT_EQ(c.Value(0u).AsInteger(), 3);

    // A transaction of another connection is refused.
    auto other = db().OpenAnother();
    Transaction foreign(*other);
    // Both connections reach the same database, but a prepared statement belongs to one attachment
    // and cannot run in a transaction of another.
    EXPECT_THROW(sel.Open(foreign), Error);
}

// ---------------------------------------------------------------------------
// Transactions

TEST_P(FirebirdTest, TransactionFailingHalfWayLeavesNoRows)
{
    Ddl("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY)");
    // Rolled back explicitly after the error.
    {
        Transaction tr(conn());
        ExecuteSql(tr, "INSERT INTO T VALUES (1)");
        ExecuteSql(tr, "INSERT INTO T VALUES (2)");
        try {
            // Repeats key 1 within the same transaction. The failure undoes this statement only,
            // so rows 1 and 2 remain pending until the rollback below.
            ExecuteSql(tr, "INSERT INTO T VALUES (1)");
            FAIL() << "duplicate key accepted";
        } catch (const ConnectionLostError&) {
            FAIL() << "a constraint failure is not a lost connection";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.HasCode(isc_unique_key_violation)) << e.what();
            EXPECT_EQ(e.SqlCode(), -803);
        }
        tr.Rollback();
    }
    EXPECT_EQ(Count("T"), 0);
    // Left by an exception: the destructor rolls back.
    try {
        // The transaction is declared inside the try, so it is destroyed while the exception
        // leaves the block. The NULL key throws before Commit is reached, and row 5 goes with the
        // rollback.
        Transaction tr(conn());
        ExecuteSql(tr, "INSERT INTO T VALUES (5)");
        ExecuteSql(tr, "INSERT INTO T VALUES (NULL)");
        tr.Commit();
    } catch (const DatabaseError&) {
    }
    EXPECT_EQ(Count("T"), 0);
}

TEST_P(FirebirdTest, CommitRetainingKeepsTheTransactionAndPublishesRows)
{
    Ddl("CREATE TABLE T (ID INTEGER)");
    auto other = db().OpenAnother();
    Transaction tr(conn());
    ExecuteSql(tr, "INSERT INTO T VALUES (1)");
    // Makes row 1 permanent and visible to others, yet keeps the same transaction running, so
    // further work needs no Start.
    tr.CommitRetaining();
    EXPECT_TRUE(tr.Active());
    {
        Transaction look(*other, {TransactionMode::ReadOnly});
        EXPECT_EQ(QueryValue(look, "SELECT COUNT(*) FROM T").AsInteger(), 1);
    }
    ExecuteSql(tr, "INSERT INTO T VALUES (2)");
    // Undoes only what came after the retaining commit, which is row 2, and this time ends the
    // transaction.
    tr.Rollback();
    EXPECT_FALSE(tr.Active());
    EXPECT_THROW(tr.Commit(), Error);
    EXPECT_EQ(Count("T"), 1);
    // The same object can begin a new transaction after a rollback or commit.
    tr.Start();
    EXPECT_TRUE(tr.Active());
}

TEST_P(FirebirdTest, ReadOnlyTransactionRefusesWrites)
{
    Ddl("CREATE TABLE T (ID INTEGER)");
    // Starting it succeeds even though an insert follows; the refusal comes from the server when
    // the statement runs.
    Transaction tr(conn(), {TransactionMode::ReadOnly});
    try {
        ExecuteSql(tr, "INSERT INTO T VALUES (1)");
        FAIL() << "write accepted";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.HasCode(isc_read_only_trans)) << e.what();
    }
}

struct LockCase {
    const char* name;
    // Seconds to wait for a lock; 0 means failing at once instead of waiting.
    int timeoutSeconds;
    // Lower and upper bound in seconds for the time measured. The lower one catches a timeout that
    // is ignored, the upper one a wait that does not end in time.
    double minWait;
    double maxWait;
};

TEST_P(FirebirdTest, LockWaitEndsInOrdinaryErrorAfterTheTimeout)
{
    Ddl("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)");
    {
        Transaction tr(conn());
        ExecuteSql(tr, "INSERT INTO T VALUES (1, 0)");
        tr.Commit();
    }
    const std::vector<LockCase> cases = {
        {"no wait", 0, 0.0, 0.9},
        {"two seconds", 2, 0.5, 6.0},
    };
    auto other = db().OpenAnother();
    Transaction holder(*other);
    // Changes the row and stays uncommitted to the end of the test, so the row is locked in every
    // case below.
    ExecuteSql(holder, "UPDATE T SET V = 1 WHERE ID = 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new transaction per case, since the timeout is one of the options it is started with.
        Transaction tr(conn(), {TransactionMode::ReadWrite, c.timeoutSeconds});
        // Taken after the transaction has started, so only the blocked update is measured. The
        // steady clock is not moved by changes of the system time.
        const auto start = std::chrono::steady_clock::now();
        try {
            ExecuteSql(tr, "UPDATE T SET V = 2 WHERE ID = 1");
            FAIL() << "locked row updated";
        } catch (const ConnectionLostError& e) {
            FAIL() << "lock conflict taken for a lost connection: " << e.what();
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.HasCode(isc_lock_conflict) || e.HasCode(isc_update_conflict)) << e.what();
            EXPECT_FALSE(std::string(e.what()).empty());
        }
        const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GE(waited, c.minWait);
        EXPECT_LE(waited, c.maxWait);
        // A lock conflict is an ordinary failure: the attachment survives, and the next case uses
        // the same connection.
        EXPECT_TRUE(conn().Connected());
    }
}

// ---------------------------------------------------------------------------
// Errors and lost connections

TEST_P(FirebirdTest, ServerErrorCarriesMessageSqlCodeAndStatusCodes)
{
    Transaction tr(conn());
    try {
        // The constructor prepares the statement, so an unknown table is reported here, before
        // anything is executed.
        Statement st(tr, "SELECT * FROM NO_SUCH_TABLE");
        FAIL() << "prepared";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.SqlCode(), -204);
        // One failure carries a list of status codes. PrimaryCode gives the general one, while
        // HasCode also finds the more specific relation error further along.
        EXPECT_EQ(e.PrimaryCode(), isc_dsql_error);
        EXPECT_TRUE(e.HasCode(isc_dsql_relation_err));
        EXPECT_NE(std::string(e.what()).find("NO_SUCH_TABLE"), std::string::npos) << e.what();
        const Error& asBase = e;   // shown to the user like any other failure
        EXPECT_STREQ(asBase.what(), e.what());
    }
    EXPECT_TRUE(conn().Connected());
    // A failed prepare harms neither the connection nor the transaction, which goes on to run
    // another query.
    EXPECT_EQ(QueryValue(tr, "SELECT 1 FROM RDB$DATABASE").AsInteger(), 1);
}

TEST_P(FirebirdTest, KilledAttachmentGivesLostConnection)
{
    Transaction tr(conn());
    // The id of this test's own attachment, which the second connection needs in order to end it.
    const std::int64_t me = QueryValue(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger();
    {
        auto admin = db().OpenAnother();
        Transaction kill(*admin);
        // Deleting a row of MON$ATTACHMENTS makes Firebird shut down that attachment. The count of
        // 1 confirms that the id was found.
        EXPECT_EQ(ExecuteSql(kill, "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {Variant(me)}), 1);
        kill.Commit();
    }
    try {
        // The client learns of the shutdown only when it next calls the server, so this query is
        // what brings up the error.
        QueryValue(tr, "SELECT 1 FROM RDB$DATABASE");
        FAIL() << "query on a killed attachment succeeded";
    } catch (const ConnectionLostError& e) {
        // The telling code can stand anywhere in the status list, so all are searched rather than
        // only the first.
        EXPECT_TRUE(std::any_of(e.GdsCodes().begin(), e.GdsCodes().end(), IsConnectionLostCode));
    }
    // The layer marks the connection as closed by itself once it has seen such an error; no
    // Disconnect was called.
    EXPECT_FALSE(conn().Connected());
    EXPECT_THROW(Transaction again(conn()), Error);
    // The same object connects again, given the password it forgot.
    conn().SetPassword(db().Options().password);
    conn().Connect();
    Transaction fresh(conn());
    EXPECT_EQ(QueryValue(fresh, "SELECT 7 FROM RDB$DATABASE").AsInteger(), 7);
}

TEST_P(FirebirdTest, ObjectsLeftOpenAtDisconnectFailCleanly)
{
    Ddl("CREATE TABLE T (ID INTEGER)");
    Transaction tr(conn());
    ExecuteSql(tr, "INSERT INTO T VALUES (1)");
    Statement sel(tr, "SELECT ID FROM T");
    ResultSet rs = sel.Open();
    ASSERT_TRUE(rs.Next());
    // Called on purpose with a cursor open and a row uncommitted. The objects stay alive, and each
    // later call on them must throw an Error instead of using handles that are gone.
    conn().Disconnect();
    EXPECT_FALSE(conn().Connected());
    EXPECT_THROW(rs.Next(), Error);
    EXPECT_THROW(sel.Open(), Error);
    EXPECT_THROW(Statement(tr, "SELECT 1 FROM RDB$DATABASE"), Error);
    EXPECT_THROW(Transaction again(conn()), Error);
    // The uncommitted row went with the attachment.
    conn().SetPassword(db().Options().password);
    conn().Connect();
    EXPECT_EQ(Count("T"), 0);
    // A statement of the old attachment is not run on the new one.
    Transaction fresh(conn());
    // Being connected again does not revive the statement: it was prepared on the earlier
    // attachment, so even a valid new transaction cannot run it.
    EXPECT_THROW(sel.Open(fresh), Error);

    // The connection object destroyed before its transaction and statement.
    auto other = db().OpenAnother();
    // Held by pointers so that the order of destruction can be reversed: the connection goes
    // first, then the statement, then the transaction.
    auto orphanTr = std::make_unique<Transaction>(*other);
    auto orphan = std::make_unique<Statement>(*orphanTr, "SELECT ID FROM T");
    other.reset();
    // Destroying the connection ends its transactions, so the surviving object reports itself
    // inactive.
    EXPECT_FALSE(orphanTr->Active());
    EXPECT_THROW(orphan->Execute(), Error);
    // These destructors run without a connection, so they must not reach back into the destroyed
    // object.
    orphan.reset();
    orphanTr.reset();
}

TEST_P(FirebirdTest, PasswordIsForgottenOnceConnected)
{
    // The embedded engine ignores a password; the server needs the real one.
    ConnectionOptions o = db().Options();
    // A target without a password gets one here, since otherwise there would be nothing for the
    // connection to forget.
    if (o.password.empty())
        o.password = "Tajne#Haslo1";
    // Kept apart because the connection drops its own copy on connecting, and connecting again
    // requires it once more.
    const std::string password = o.password;
    Connection c(o);
    c.Connect();
    EXPECT_EQ(c.Options().password, "");
    c.Disconnect();
    c.SetPassword(password);
    // The password is held only from SetPassword until the next successful Connect.
    EXPECT_EQ(c.Options().password, password);
    c.Connect();
    EXPECT_TRUE(c.Connected());
    EXPECT_EQ(c.Options().password, "");
}

TEST_P(FirebirdTest, WorkerThreadOpensItsOwnConnection)
{
    Ddl("CREATE TABLE T (ID INTEGER)");
    // Written by the worker and read only after join, so it needs no lock. An empty text means
    // that the worker succeeded.
    std::string failure;
    // An exception leaving a thread function would end the whole program, so the worker catches it
    // and passes on its message.
    std::thread worker([&] {
        try {
            // Made from the same options but separate from the fixture's connection, which the
            // main thread is using at the same time.
            Connection own(db().Options());
            own.Connect();
            Transaction tr(own);
            Statement ins(tr, "INSERT INTO T VALUES (?)");
            for (int i = 0; i < 100; ++i) {
                ins.SetParam(0u, i);
                ins.Execute();
            }
            tr.Commit();
        } catch (const std::exception& e) {
            failure = e.what();
        }
    });
    {
        Transaction tr(conn(), {TransactionMode::ReadOnly});
        EXPECT_GE(QueryValue(tr, "SELECT COUNT(*) FROM RDB$RELATIONS").AsInteger(), 1);
    }
    // Has to come before failure is read and the rows are counted, as only then is the worker's
    // commit complete.
    worker.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Count("T"), 100);
}

TEST(FirebirdConnection, ConnectFailuresAreOrdinaryErrors)
{
    ConnectionOptions o;
    // The directory exists but the file does not, so the attempt fails at opening the database.
    o.database = qel::test::PrivateTempDir() + "/missing.fdb";
    Connection c(o);
    try {
        c.Connect();
        FAIL() << "connected to a missing file";
    } catch (const ConnectionLostError&) {
        FAIL() << "never connected, so nothing was lost";
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(std::string(e.what()).empty());
    }
    EXPECT_FALSE(c.Connected());
    // A transaction needs a live connection and is refused by its constructor, not at its first
    // statement.
    EXPECT_THROW(Transaction t(c), Error);

    ConnectionOptions bad = o;
    // The character set is an option of the connection and must be a plain name, so a text with
    // further characters is refused with an Error.
    bad.charset = "UTF8; DROP";
    EXPECT_THROW(Connection(bad).Connect(), Error);
}

TEST(FirebirdConnection, CreateAndDropDatabase)
{
    const std::string path = qel::test::PrivateTempDir() + "/created.fdb";
    ConnectionOptions o;
    o.database = path;
    Connection c(o);
    // Leaves the connection attached to the new database, so a transaction can start without
    // calling Connect.
    c.CreateDatabase();
    {
        Transaction tr(c);
        // The options name no character set, so UTF8 is the default in use. TRIM removes the
        // blanks with which the system column pads the name.
        EXPECT_EQ(QueryValue(tr, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE").AsString(), "UTF8");
    }
    // The inner block has already ended its transaction by now. Dropping also closes the
    // connection, and connecting again fails because the database no longer exists.
    c.DropDatabase();
    EXPECT_FALSE(c.Connected());
    EXPECT_THROW(c.Connect(), DatabaseError);
}

// Every target is registered, even one whose server is not configured; such tests appear as
// skipped, because SetUp decides that at run time.
INSTANTIATE_TEST_SUITE_P(Targets, FirebirdTest, ::testing::ValuesIn(qel::test::AllTargets()), TargetName);
