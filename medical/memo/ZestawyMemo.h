#pragma once
// The page set of a structured memo editor read from the form designer's
// tables: the forms of the named sets, or of every procedure of a unit.
#include "EdytorMemo.h"

namespace qel {

class TQelClientDataSet;
class TQelParamList;

// Fills aMemoEdit.ZestawStron(). With aZaklad <> 0 the forms of the sets of
// every procedure of that unit are read, else the sets named in the editor's
// set text (names separated by ";"). `parametry` are the program parameters
// ([JednostkiMiary] gives the unit texts). Database errors pass.
void OdczytZestawuMemo(TQelMemoEditObject& aMemoEdit, long long aZaklad, TQelClientDataSet& query,
                       const TQelParamList* parametry);

// The set names of a set text: split at ";", blanks trimmed, empty names
// (a leading ";" among them) and names longer than a set name can be
// dropped.
std::vector<std::string> NazwyZestawow(const std::string& zestaw);

} // namespace qel
