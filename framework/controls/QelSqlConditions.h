#pragma once
// Saved query conditions: the checks a user-written condition must pass, its
// ":name" parameters and the filter query that carries it. A condition never
// becomes a statement of its own: it only narrows a list query, wrapped as
// SELECT * FROM (<list>) Q WHERE (<condition>), with its values bound.
#include "QelSqlText.h"
#include "QelVariant.h"

#include <map>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TransactionRunner;

// Empty when the condition may run; otherwise the message saying why not.
// Refused outside string literals: ";", "--", "/*", "?", unbalanced
// parentheses, an unterminated literal and the words that write, change the
// schema or move generators.
std::string SqlConditionProblem(const std::string& condition);
// Raises qel::Error with that message.
void CheckSqlCondition(const std::string& condition);

// The ":name" parameters outside string literals, first appearance order,
// upper case.
std::vector<std::string> SqlParamNames(const std::string& sql);
std::vector<std::string> SqlParamNames(const std::vector<std::string>& sqlLines);

// "name=value" lines (either line break) as upper-case name -> value.
std::map<std::string, std::string> ParseSqlParamLines(const std::string& text);

// The lines again, values that read as dates (yyyy-mm-dd or dd.mm.yyyy)
// rewritten as SQL date text; one line per parameter.
std::string FormatSqlParamValues(const std::vector<std::string>& lines);
std::string FormatSqlParamValues(const std::string& text);

// The list query narrowed by the condition: the condition checked, its
// ":name" parameters replaced by placeholders whose values come by name from
// the parameter lines (a missing one raises). An empty condition gives the
// list query unchanged.
SqlFragment SqlConditionFilter(const std::string& listSql, const std::vector<Variant>& listParams,
                               const std::string& condition, const std::string& paramLines);

// Opens the dataset on the filtered list inside the runner, which must be a
// read-only transaction of the session.
void OpenWithCondition(TQelClientDataSet& dataSet, TransactionRunner& readOnlyRunner, const std::string& listSql,
                       const std::vector<Variant>& listParams, const std::string& condition,
                       const std::string& paramLines);

} // namespace qel
