#pragma once
// Fragments of SQL text built from program values. Values never enter the SQL
// text itself: lists and search words come back as "?" placeholders with the
// values to bind, and names placed into a statement are validated first.
#include "QelDateTime.h"
#include "QelVariant.h"

#include <string>
#include <string_view>
#include <vector>

namespace qel {

// A fragment of SQL text with the values of its "?" placeholders, in order.
struct SqlFragment {
    std::string sql;
    std::vector<Variant> params;
};

// "5-Mar-2022": day without a leading zero, English month abbreviation and
// four-digit year; the time of day is dropped; 0 gives "30-Dec-1899".
// The caller adds the quotes or binds it as a parameter value.
std::string SqlDateText(TDateTime date);
// The date text, a blank and "h:n:s:zzz": hours, minutes and seconds without
// leading zeros, the milliseconds always in three digits so the database
// reads them as thousandths ("14:5:0:005", never "14:5:0:5" = half a second).
std::string SqlDateTimeText(TDateTime value);

// A separated list as an IN list "(?, ?, ?)" with one value per non-empty
// item; a leading separator and empty items are skipped; an empty result
// (sql "") when no item remains. Plain lists hold integers only: the items
// are bound as integers and any other item is refused with qel::Error.
SqlFragment SqlInList(std::string_view list, bool plain = false, std::string_view separator = ",");

// "(COL LIKE ? ESCAPE '\' OR COL LIKE ? ESCAPE '\' ...)" with one "%word%"
// value per trimmed non-empty word ("%", "_" and "\" of the word escaped);
// empty when there is no word. The column must be a plain (optionally
// qualified) name, else qel::Error.
SqlFragment SqlLikeAny(std::string_view text, std::string_view column, std::string_view separator = " ");

// A plain database name: a letter or "_", then up to 62 letters, digits, "_" or "$".
bool IsValidSqlIdentifier(std::string_view name);
// The name checked and double-quoted in upper case, which names the same
// object as the unquoted name does; qel::Error for anything else.
std::string QuoteSqlIdentifier(std::string_view name);

// A text literal with its apostrophes doubled, only for the statements that
// take no parameters (server user management). Everything else binds values.
std::string SqlStringLiteral(std::string_view text);

} // namespace qel
