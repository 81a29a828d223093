#pragma once
// The demonstration's accounting document definitions of one year's own
// books (a drug kit's issue posting, sales and purchase registers, a cash
// report with its receipt and payment operations, a bank statement, a
// memorial document) and the accounting dictionaries where the installation
// has none. Runs after the year's chart of accounts.
#include "QelFirebird.h"

namespace qel {

void AddDemoDocumentDefinitions(Transaction& tr, int year);

// Only the drug kit's issue definition of the year ("E", "RW"), for a year
// whose books hold nothing else of the demo; left alone where the year has
// definitions.
void AddDemoDrugKitDefinition(Transaction& tr, int year);

// The person's full right to every register of the year's own books (tab
// REJESTRY, right REJESTR_ + key), so the registers show in the document
// look-up.
void GrantDemoRegisterRights(Transaction& tr, int person, int year);

} // namespace qel
