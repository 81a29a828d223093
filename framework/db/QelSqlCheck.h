#pragma once
// User-written SQL kept in the database: the checks a saved condition must
// pass, its ":name" parameters and the filter query that carries it, and the
// checks of a stored whole SELECT. A condition never becomes a statement of
// its own: it only narrows a list query, wrapped as
// SELECT * FROM (<list>) Q WHERE (<condition>), with its values bound. A
// stored SELECT runs as it is, but only after the same checks.
#include "QelSqlText.h"
#include "QelVariant.h"

#include <map>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TransactionRunner;

// What the subqueries of a list's conditions may read: the tables the list
// names for them (upper case, as the catalogue spells them). Without any, a
// condition may hold no subquery that reads a table.
struct SqlConditionScope {
    std::vector<std::string> tables;
};

// Empty when the condition may run; otherwise the message saying why not.
// The condition is read token by token as Firebird 3 reads it (every literal
// and quoted-name form) and must be one balanced expression: no comments,
// ";" or "?", no statement words (UNION, INSERT, EXECUTE, ...), no sequence
// (NEXT VALUE FOR, GEN_ID), calls only of the built-in functions that compute
// a value, SELECT only as a parenthesised subquery whose FROM and JOIN name
// only tables of the scope (never a procedure or a derived table).
std::string SqlConditionProblem(const std::string& condition, const SqlConditionScope& scope = {});
// Raises qel::Error with that message.
void CheckSqlCondition(const std::string& condition, const SqlConditionScope& scope = {});

// The same checks for one whole statement kept in the database: it must be
// a single SELECT (no ";", no WITH, UNION or FOR UPDATE) read by the rules
// above, its own FROM and JOIN reading only tables of the scope just as its
// subqueries do. Empty when it may run; otherwise the message.
std::string SqlSelectProblem(const std::string& select, const SqlConditionScope& scope);
// Raises qel::Error with that message.
void CheckSqlSelect(const std::string& select, const SqlConditionScope& scope);
// The checked statement with its ":name" parameters as placeholders, the
// values given by position to the names in order of first appearance (a
// name that repeats takes the same value); a count that differs raises.
SqlFragment SqlSelectWithValues(const std::string& select, const std::vector<Variant>& values,
                                const SqlConditionScope& scope);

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
                               const std::string& condition, const std::string& paramLines,
                               const SqlConditionScope& scope = {});

// Opens the dataset on the filtered list inside the runner, which must be a
// read-only transaction of the session.
void OpenWithCondition(TQelClientDataSet& dataSet, TransactionRunner& readOnlyRunner, const std::string& listSql,
                       const std::vector<Variant>& listParams, const std::string& condition,
                       const std::string& paramLines, const SqlConditionScope& scope = {});

} // namespace qel
