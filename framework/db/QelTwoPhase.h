#pragma once
// Work over two databases that must commit together: the first side is
// prepared (the first phase of a two-phase commit), then the second commits,
// then the first; a failed second commit rolls the prepared side back.
#include "QelFirebirdConnection.h"

namespace qel {

// Once prepared, the transaction's work survives until its Commit or
// Rollback, whatever happens to the other database meanwhile.
void PrepareTransaction(Transaction& transaction);

} // namespace qel
