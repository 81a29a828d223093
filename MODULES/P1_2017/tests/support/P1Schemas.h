#pragma once
// Validation of P1 CDA documents in the tests. A document of extension level
// r2 is validated against the published CDA schema set with its extPL r2
// extension; levels r1 and r3, of which no schema is published, against a
// subset written from the P1 tables of the extension elements (the
// reimbursement block, the extended ClinicalDocument and AssignedAuthor) on
// the same published CDA schema. Each set is compiled once per test program.
#include <string>
#include <vector>

namespace qel::test {

// The schema errors of a whole document ("line N: message"), empty when it is
// valid; the level is the extension namespace its root declares.
std::vector<std::string> ValidateP1Document(const std::string& xml);

// The folder of the published CDA schemas.
std::string P1CdaSchemaDir();

} // namespace qel::test
