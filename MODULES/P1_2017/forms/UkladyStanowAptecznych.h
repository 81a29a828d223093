#pragma once
// The built-in layouts of the pharmacy stock printout, in the report
// engine's JSON, by report type: "WDP" and "WDS" the documents of a product
// or of one stock batch in a period, with a group per month ("Miesiace");
// "SPP" the receipt batches of a product with what remains, a group per
// unit, and "SPS" the same for one stock batch.
#include <string>
#include <vector>

namespace qel {

struct RodzajStanowAptecznych {
    const char* Typ;
    const char* Nazwa;   // report name shown in the tree
};

// The report types of the printout, in the order of the report tree.
const std::vector<RodzajStanowAptecznych>& RodzajeStanowAptecznych();

// The built-in layout of a report type (empty for an unknown one).
std::string UkladStanowAptecznych(const std::string& typ);

// The report value that heads a month group: the month's name from the
// dictionary "Miesiace".
inline constexpr const char* kOpisMiesiacaObrotu = "OpisMiesiaca";

} // namespace qel
