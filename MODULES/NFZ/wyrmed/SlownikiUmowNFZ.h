#pragma once
// The NFZ contract and installation lists of the device orders, read from
// the database as "key=text" lines in the form the program's generated
// dictionaries give them (the latest annex of each contract of a year; the
// own firm's installations), until the accounting dictionaries load them.
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelParamList;

// The latest annex of every contract of the year, by number: "klucz=numer :
// N", N the description of its kind in section RodzajeUmowNFZ of the program
// parameters.
std::vector<std::string> SlownikUmowNFZBezAneksu(TdmSystem& system, int rok, const TQelParamList& parametry);

// The own firm's NFZ installations by branch and number: "klucz=oddzial B:
// C; instalacja: numer" (B the branch's OddzialyNFZ description, C the
// installation's provider code or the firm's); without any installation one
// line for the firm itself under key 0. No "all installations" line.
std::vector<std::string> SlownikInstalacjiNFZ(TdmSystem& system, const TQelParamList& parametry,
                                              const TQelParamList& zmienne);

} // namespace qel
