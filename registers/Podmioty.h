#pragma once
// Names and addresses of the subjects the registers describe one another by.
#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;

// A firm's name, ", " and its registered address (NazwaIAdresPodmiotu of
// type "K"); empty for a key of 0 or a missing firm. query is a spare
// dataset on the main database.
std::string NazwaIAdresFirmyWZapytaniu(TQelClientDataSet& query, std::int64_t firma);

// The same for the firm of a financial entity (PODMIOTY_FINANSOWE).
std::string NazwaIAdresPodmiotuFinansowego(TQelClientDataSet& query, std::int64_t podmiot);

} // namespace qel
