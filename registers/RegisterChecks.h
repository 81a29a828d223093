#pragma once
// Small database look-ups shared by the person and unit registers: whether
// a table exists in this database, and which records still refer to a
// subject that is about to be deleted.
#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;

// True when the database holds a table (or view) of that name; the name goes
// to the server as a value, never into the statement.
bool RegisterTableExists(TQelClientDataSet& query, const std::string& table);

// Refusal text when records still refer to the subject (kind "P" person,
// "M" organisational unit, "K" firm): the name and what refers to it; empty when
// nothing does. Only the tables this database has are looked at.
std::string SubjectDeletionRefusal(TQelClientDataSet& query, const std::string& kind, std::int64_t key,
                                   const std::string& name);

} // namespace qel
