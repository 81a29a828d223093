#pragma once
// Prepared statements, cursors and blobs of the Firebird layer (see QelFirebird.h).
#include "QelFirebirdConnection.h"
#include "QelVariant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

// ---------------------------------------------------------------------------
// SQL parameter names

struct SqlParameterText {
    std::string sql;                  // every ":name" replaced by "?"
    std::vector<std::string> names;   // per "?" in order; empty for a plain "?"
};

// Finds ":name" parameters outside string literals, quoted identifiers and
// comments. A name may repeat; each occurrence becomes its own "?".
SqlParameterText RewriteNamedParameters(const std::string& sql);

// Names that code puts into SQL text (tables, columns, procedures): letters,
// digits, "_" and "$", starting with a letter or "_", at most 63 characters.
bool IsSqlIdentifier(const std::string& name);
// The name in double quotes, upper-cased as the server keeps an unquoted
// name; throws qel::Error when it is not an identifier.
std::string QuoteIdentifier(const std::string& name);

// ---------------------------------------------------------------------------
// Columns and statements

enum class FieldType { Unknown, SmallInt, Integer, BigInt, Numeric, Float, Double,
                       Char, VarChar, Date, Time, Timestamp, Boolean, TextBlob, BinaryBlob, Null };

struct ColumnInfo {
    std::string name;        // as the result names it (alias)
    std::string field;       // origin field, empty for an expression
    std::string relation;    // origin table or view, empty for an expression
    FieldType type = FieldType::Unknown;
    int scale = 0;           // digits after the decimal mark of NUMERIC/DECIMAL
    unsigned length = 0;     // bytes in the message
    unsigned charset = 0;
    bool nullable = true;
};

class ResultSet;

class Statement {
public:
    // Prepares the text at once. With parseNames, ":name" parameters are
    // rewritten to "?" (turn it off for PSQL blocks whose ":var" are local).
    Statement(Transaction& transaction, const std::string& sql, bool parseNames = true);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const std::string& Sql() const { return sql_; }
    unsigned ParamCount() const;
    // Names per position ("" for a plain "?").
    const std::vector<std::string>& ParamNames() const { return paramNames_; }
    const std::vector<ColumnInfo>& Params() const;

    void SetParam(unsigned index, const Variant& value);
    // Every occurrence of the name (letter case ignored); throws qel::Error
    // when the statement has no such parameter.
    void SetParam(const std::string& name, const Variant& value);
    void SetParams(const std::vector<Variant>& values);   // by position
    void ClearParams();

    bool ReturnsRows() const;      // SELECT and selectable procedures
    const std::vector<ColumnInfo>& Columns() const;
    // Index of a column by name, letter case ignored; -1 when none.
    int ColumnIndex(const std::string& name) const;

    // Runs a statement without a cursor in the given transaction (by default
    // the one it was prepared in; an error once that one is destroyed). Output of EXECUTE PROCEDURE or RETURNING
    // is read with Value afterwards.
    void Execute();
    void Execute(Transaction& transaction);
    // Opens a cursor over the rows.
    ResultSet Open();
    ResultSet Open(Transaction& transaction);

    // Output row of the last Execute (singleton results); qel::Error when
    // the statement has not left one.
    Variant Value(unsigned column) const;
    Variant Value(const std::string& name) const;
    bool IsNull(unsigned column) const;

    // Rows touched by the last Execute (INSERT/UPDATE/DELETE).
    std::int64_t RowsAffected() const;

    // The engine's plan of the prepared statement ("PLAN ..." lines), for
    // checking that a statement takes the index it is written for.
    std::string Plan() const;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    void ExecuteIn(Transaction::Impl& transaction);
    ResultSet OpenIn(Transaction::Impl& transaction);

    std::string sql_;
    std::vector<std::string> paramNames_;
    std::shared_ptr<Impl> impl_;   // a cursor keeps it alive
};

// A statement kept prepared for the rest of a transaction, for work that
// runs the same texts over and over (a row's look-ups, its insert, its
// detail sets) in one transaction. Taken from the transaction's own set when
// that text was prepared there before and is not in use now, else prepared
// anew; either way every parameter starts null, as in a fresh statement.
// It goes back into the set when the lease ends after Done, and is freed
// when the work failed. The set holds at most 128 texts (the least recently
// used are freed first) and is freed whole when the transaction commits or
// rolls back, and before a statement that changes the structure runs on the
// connection, so a kept statement never holds a table against a change of
// structure beyond its transaction. Statements of the structure themselves
// are never kept.
class KeptStatement {
public:
    KeptStatement(Transaction& transaction, const std::string& sql, bool parseNames = true);
    ~KeptStatement();
    KeptStatement(const KeptStatement&) = delete;
    KeptStatement& operator=(const KeptStatement&) = delete;

    Statement& operator*() const { return *statement_; }
    Statement* operator->() const { return statement_.get(); }
    // The work with the statement succeeded: it may serve the next lease.
    void Done() { done_ = true; }
    // Whether it came from the transaction's set (for tests and benches).
    bool Reused() const { return reused_; }

private:
    std::weak_ptr<Transaction::Impl> transaction_;
    std::string key_;
    std::unique_ptr<Statement> statement_;
    std::uint64_t generation_ = 0;
    bool done_ = false;
    bool reused_ = false;
};

// Statements a transaction keeps now (KeptStatement).
std::size_t KeptStatementCount(const Transaction& transaction);

class ResultSet {
public:
    ResultSet(ResultSet&& other) noexcept;
    ResultSet& operator=(ResultSet&& other) noexcept;
    ~ResultSet();

    // Moves to the next row; false past the last one (the cursor closes).
    bool Next();
    void Close();
    bool IsOpen() const;

    Variant Value(unsigned column) const;
    Variant Value(const std::string& name) const;
    bool IsNull(unsigned column) const;
    const std::vector<ColumnInfo>& Columns() const;

private:
    friend class Statement;
    struct Impl;
    explicit ResultSet(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// ---------------------------------------------------------------------------
// Blobs by their ids, for callers that stream large contents.

using BlobId = std::uint64_t;

BlobId WriteBlob(Transaction& transaction, const std::string& bytes);
std::string ReadBlob(Transaction& transaction, BlobId id);

// ---------------------------------------------------------------------------
// Short forms

// Prepares, binds by position and executes; returns rows affected.
std::int64_t ExecuteSql(Transaction& transaction, const std::string& sql,
                        const std::vector<Variant>& params = {});
// First column of the first row; Null when no row.
Variant QueryValue(Transaction& transaction, const std::string& sql,
                   const std::vector<Variant>& params = {});
} // namespace qel
