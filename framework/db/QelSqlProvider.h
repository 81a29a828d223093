#pragma once
// The provider of client datasets over a Firebird connection: a SELECT is
// opened into field definitions (types, sizes, scales, required flags and
// the key columns of the table) and rows; other statements are executed;
// the change log is written inside the open work transaction. With none
// open, reads run in a read-only transaction of their own; a write (a
// change log or a row-changing statement) is a mistake that
// CheckWriteInTransaction refuses or logs (QelWriteGuard.h), and when it is
// let through it runs in a transaction of its own.
#include "QelDataSetProvider.h"
#include "QelFirebird.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class DataSetField;

// The work transaction currently open on a connection, or null.
using WorkTransactionSource = std::function<Transaction*()>;

class TQelSqlProvider : public TQelDataSetProvider {
public:
    explicit TQelSqlProvider(Connection& connection, WorkTransactionSource work = {});

    TQelProviderResult Open(const std::string& sql, const std::vector<Variant>& params) override;
    std::int64_t Execute(const std::string& sql, const std::vector<Variant>& params) override;
    TQelApplyResult ApplyUpdates(const TQelDataSetDelta& delta, const std::string& table, int maxErrors) override;

    // Provider-side calculation: the same routine the dataset runs on its
    // field set, for records computed away from the client.
    std::function<void(TQelFields&)> OnCalcFields;
    bool CalculateRecord(TQelFields& fields) override;

    Connection& GetConnection() const { return connection_; }

    // Keeps each SELECT's prepared statement, with its field definitions,
    // for the next open of the same text, for the look-ups a calculated
    // field runs row after row; outside a work transaction they all read in
    // one read-only read-committed transaction kept with them. A kept
    // statement holds the tables it reads against changes of structure:
    // ReleasePrepared frees them and ends that transaction (the owner calls
    // it when its lists close; the provider frees them when it goes).
    void KeepPrepared(bool keep);
    void ReleasePrepared();
    std::size_t PreparedCount() const { return prepared_.size(); }
    // Primary-key columns of a table (upper case), read once per provider.
    const std::vector<std::string>& PrimaryKeyOf(const std::string& table, Transaction& transaction);

private:
    struct Origin {
        std::string relation;   // table of the column, empty for an expression
        std::string field;      // column in that table
    };
    // What a statement's columns give the dataset: field definitions with
    // the key marks, and the upper-case names and origins of the columns.
    struct Shape {
        std::vector<TQelFieldDef> fields;
        std::vector<std::string> names;
        std::map<std::string, Origin> origins;
    };
    struct Kept {
        std::unique_ptr<Statement> statement;
        std::shared_ptr<const Shape> shape;
    };
    std::shared_ptr<const Shape> ShapeOf(Statement& st, Transaction& transaction);
    TQelProviderResult Read(Statement& st, std::shared_ptr<const Shape> shape, const std::vector<Variant>& params,
                            Transaction& transaction);
    Transaction* Work() const;
    TQelDataSetDelta DeltaForTable(const TQelDataSetDelta& delta, const std::string& table, Transaction& transaction);

    Connection& connection_;
    WorkTransactionSource work_;
    const std::vector<std::string>& ColumnsOf(const std::string& table, Transaction& transaction);

    std::map<std::string, std::vector<std::string>> keys_;
    std::map<std::string, std::vector<std::string>> columns_;
    std::shared_ptr<const Shape> opened_;     // the columns of the last open
    bool keepPrepared_ = false;
    std::unique_ptr<Transaction> reading_;    // the kept statements' read transaction
    std::map<std::string, Kept> prepared_;    // SQL text -> statement
};

// Values given as a text of one value per line ("" lines are empty texts).
std::vector<Variant> ValuesFromLines(const std::string& text);
// Values given as "name=value" lines, put in the order the statement names
// its ":name" parameters (letter case ignored; a name without a line is null).
std::vector<Variant> ValuesFromNamedLines(const std::string& sql, const std::vector<std::string>& lines);

// QuickExecSQL of a client dataset with the values as a text of one value
// per line, or as name=value lines.
DataSetField* QuickExecSQLValueLines(TQelClientDataSet& dataSet, const std::vector<std::string>& sqlLines,
                                     const std::string& resultField, const std::string& valueLines);
DataSetField* QuickExecSQLNamedValues(TQelClientDataSet& dataSet, const std::vector<std::string>& sqlLines,
                                      const std::string& resultField, const std::vector<std::string>& nameValueLines);

} // namespace qel
