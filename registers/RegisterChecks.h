#pragma once
// Small database look-ups shared by the registers: whether a table exists
// in this database.
#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;

// True when the database holds a table (or view) of that name; the name goes
// to the server as a value, never into the statement.
bool RegisterTableExists(TQelClientDataSet& query, const std::string& table);

} // namespace qel
