#pragma once
// The demonstration's accounting document definitions of one year's own
// books (a drug kit's issue posting, sales and purchase registers, a cash
// report with its receipt and payment operations, a bank statement, a
// memorial document) and the accounting dictionaries where the installation
// has none. Runs after the year's chart of accounts.
#include "QelFirebird.h"

namespace qel {

void AddDemoDocumentDefinitions(Transaction& tr, int year);

} // namespace qel
