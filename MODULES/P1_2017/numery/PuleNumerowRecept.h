#pragma once
// The doctors' pools of paper-prescription numbers as they are checked and
// stored: the check of a pool before its save, and the pools of a number
// file stored for its doctor. Both run in the caller's write transaction,
// after the lock row of the pool's NFZ branch, so that the overlap check
// sees every pool another workstation stored or is storing.
#include "PlikNumerowRecept.h"

#include <cstdint>
#include <string>

namespace qel {

class TdmRecepty;
class TQelClientDataSet;

// Takes the lock row of the branch in the open write transaction (made when
// missing): a second transaction touching the branch waits for this one.
void BlokadaPulOddzialu(TQelClientDataSet& zapytanie, const std::string& oddzial);

// The pool being edited in `NumeryRecept`: "Brak oddziału NFZ", "Brak lub
// niewłaściwy zakres numerów" (at least two numbers), "Zakres recept pokrywa
// się z istniejącym" (another pool of the branch shares a number). Takes the
// branch's lock row first.
void SprawdzPule(TdmRecepty& dm, TQelClientDataSet& zapytanie);

// The doctor of the licence number: "Brak danych lekarza w systemie"; for
// a form of one doctor (`dlaLekarza` above 0) another one: "Recepty są dla
// innego lekarza". Then every pool of the file is appended, checked and
// saved; the first refused ends the import (the caller's transaction is
// rolled back, so no pool of the file stays). Returns the doctor's key.
std::int64_t ZapiszPuleZPliku(TdmRecepty& dm, TQelClientDataSet& zapytanie, const PlikNumerowRecept& plik,
                              std::int64_t dlaLekarza);

} // namespace qel
