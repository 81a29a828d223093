#pragma once
// The fixed-asset windows a program offers by name: "TskSrodki", which the
// account picker opens for an analytic subject of type "R".
namespace qel {

void ZarejestrujOknaSrodkow();

} // namespace qel
