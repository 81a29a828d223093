#pragma once
// The demonstration's NFZ installation: the practice's registration with the
// Małopolska branch, owned by the demo firm, its invoices going to the
// branch, and the units that report to NFZ linked to it.
#include "QelFirebird.h"

#include <initializer_list>

namespace qel {

// After the demo firm (the system variables' [Firma] Klucz): the branch as a
// firm and the installation with the branch
// code, long installation number and provider code the system variables and
// the firm already give, so what the NFZ writers read stays the same.
void AddDemoNfzInstallation(Transaction& tr, std::initializer_list<int> units);

} // namespace qel
