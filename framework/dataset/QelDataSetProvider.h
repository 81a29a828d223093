#pragma once
// What a client dataset needs from the database side: a statement opened
// into field definitions and rows, other statements executed, and the change
// log written back inside the current transaction. The Firebird provider
// implements it; tests use an in-memory one.
#include "QelVariant.h"
#include "QelFields.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace qel {

enum class TFieldType {
    ftString, ftSmallint, ftInteger, ftLargeint, ftBoolean, ftFloat, ftCurrency,
    ftBCD, ftDateTime, ftDate, ftTime, ftBlob, ftMemo
};

struct TQelFieldDef {
    std::string Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0;                         // characters of a text field, decimals of a BCD one
    TFieldKind Kind = TFieldKind::fkData;
    bool Required = false;
    bool ReadOnly = false;
    bool InKey = false;                   // identifies the row when changes are applied
    std::string DisplayFormat;
    std::string DisplayLabel;
    std::string EditMask;                 // for the edit controls, e.g. "99-999"
};

struct TQelProviderResult {
    std::vector<TQelFieldDef> Fields;
    std::vector<std::vector<Variant>> Rows;   // values of the data fields, in field order
};

enum class TUpdateKind { ukInsert, ukModify, ukDelete };

struct TQelDeltaRecord {
    TUpdateKind Kind = TUpdateKind::ukInsert;
    std::vector<Variant> NewValues;       // empty for a delete
    std::vector<Variant> OldValues;       // empty for an insert
    std::uint64_t RowId = 0;
};

// The change log as the provider receives it: data fields only.
struct TQelDataSetDelta {
    std::vector<TQelFieldDef> Fields;
    std::vector<TQelDeltaRecord> Records;
};

// One statement the provider runs for one change of the log.
struct UpdateStatement {
    std::string Sql;
    std::vector<Variant> Params;
    std::size_t RecordIndex = 0;          // the change it writes
};

// SQL for the change log: INSERT of the data columns, UPDATE of the changed
// columns and DELETE, a changed or deleted row found by its key columns plus
// the original values of the changed columns (by every read column when no
// key is marked). Blobs never take part in the row identification. Every
// value is a parameter; the table and column names are validated.
std::vector<UpdateStatement> BuildUpdateStatements(const TQelDataSetDelta& delta, const std::string& table);

// Identifier check for names that go into SQL text.
bool IsSafeIdentifier(const std::string& name);

// Text of the update error when a change finds no row to write: the
// record in the user's words when its module registered them, else by its
// table.
std::string RowChangedMessage(const std::string& table);
// How the user names a table's record when it was changed under him, as the
// start of the sentence: "Dane pacjenta zostały zmienione lub usunięte",
// "Zlecenie zostało zmienione lub usunięte". Registered by the module that
// owns the table; the same words again are harmless.
void RegisterRowChangedWords(const std::string& table, const std::string& words);

// Result of applying the log: the changes that failed, each with its text
// and the error itself (null for a change that found no row).
struct TQelApplyResult {
    struct Failure { std::size_t RecordIndex; std::string Message; std::exception_ptr Cause = nullptr; };
    std::vector<Failure> Failures;
    bool Ok() const { return Failures.empty(); }
};

class TQelDataSetProvider {
public:
    virtual ~TQelDataSetProvider() = default;

    // A SELECT opened into field definitions and rows.
    virtual TQelProviderResult Open(const std::string& sql, const std::vector<Variant>& params) = 0;
    // Any other statement; the number of rows it changed.
    virtual std::int64_t Execute(const std::string& sql, const std::vector<Variant>& params) = 0;

    // Writes the log inside the current transaction. A statement that fails
    // or changes no row is a failure of that change; at most maxErrors
    // failures are tolerated before the rest is given up (0: the first stops).
    virtual TQelApplyResult ApplyUpdates(const TQelDataSetDelta& delta, const std::string& table, int maxErrors);

    // Provider-side calculation of a record (calculation on both sides);
    // false when this provider does not calculate.
    virtual bool CalculateRecord(TQelFields& fields) { return false; }

    // The custom state of the dataset being served, set before each call.
    TQelParamList* CustomState = nullptr;
    // The values the dataset adds to each row it opens (its calculated and
    // lookup fields), set before each Open: a provider may read its rows
    // with room for them, so that no row is moved once more to take them.
    std::size_t RowRoom = 0;
};

// Update errors of the running transaction, per thread. The transaction
// runner opens a scope, and reads the collected texts before it decides;
// with no scope open a dataset raises an update error at once.
class UpdateErrorList {
public:
    static bool Active();
    static void Add(const std::string& message, std::exception_ptr cause = nullptr);
    static std::vector<std::string> Errors();
    // The errors themselves, in the order of Errors (null where only a text was given).
    static std::vector<std::exception_ptr> Causes();
    static std::size_t Count();
    // Puts another text in place of the one at that index (the cause stays).
    static void Reword(std::size_t index, const std::string& message);
    static void Clear();

    // Activates the list of this thread for its lifetime (nesting joins).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};

} // namespace qel
