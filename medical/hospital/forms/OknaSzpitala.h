#pragma once
// The windows the hospital program opens by name that live outside its own
// folder: the signing of the stay's medical history; and its printouts.

namespace qel {

// Registers them once per program run.
void ZarejestrujOknaSzpitala();

} // namespace qel
