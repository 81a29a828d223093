#pragma once
// A statement on a database other than the session's (a database to import
// from, one looked into): its own connection, each run in a transaction of
// the kind given, parameters always bound. Text read from it is re-coded
// from DOS 852 when the workstation's coding setting is DOS, and text sent
// to it the other way, through the suite's code-page tables.
#include "QelFirebird.h"
#include "QelVariant.h"

#include <optional>
#include <string>
#include <vector>

namespace qel {

class TQelSQLQuery {
public:
    // ReadOnly: a typed statement can never change the database.
    TQelSQLQuery(Connection& connection, TransactionMode mode);

    // Runs the lines (joined with blanks) with the values bound to the
    // parameters in order. When the first line, left-trimmed, begins with
    // "SELECT" the rows are kept and the named field of the first row is
    // returned (nothing without a name or a row); otherwise the statement
    // is executed and nothing returned. Its transaction ends with the call.
    std::optional<Variant> QuickExecSQL(const std::vector<std::string>& sqlLines, const std::string& resultField = {},
                                        const std::vector<Variant>& values = {});
    // Whether the statement gives a current record.
    bool IsRecord(const std::vector<std::string>& sqlLines, const std::vector<Variant>& values = {});

    // The rows of the last SELECT.
    const std::vector<ColumnInfo>& Columns() const { return columns_; }
    const std::vector<std::vector<Variant>>& Rows() const { return rows_; }
    int FieldIndex(const std::string& name) const;

    // The boundary re-coding (toDatabase: towards DOS 852).
    static std::string Translate(const std::string& text, bool toDatabase);

private:
    Connection& connection_;
    TransactionMode mode_;
    std::vector<ColumnInfo> columns_;
    std::vector<std::vector<Variant>> rows_;
};

// The tables of the database the query reads: base tables only (no view),
// names trimmed, those with "$" left out, in name order.
std::vector<std::string> ListaTabel(TQelSQLQuery& query);

// The lines of a typed statement as one text (joined with blanks).
std::string JoinSqlLines(const std::vector<std::string>& lines);

} // namespace qel
