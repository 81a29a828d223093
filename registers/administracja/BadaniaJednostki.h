#pragma once
// The laboratory tests a unit may order: the items of the installation
// laboratory's tests, the unit's own list of them (settings section
// BadaniaLaboratorium) and its default sets.
#include "UstawieniaZakladow.h"

#include <map>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TdmSystem;

struct BadaniaLaboratoriumInstalacji {
    // One item per test, "procedure key=name", in the laboratory's order.
    std::vector<std::string> Pozycje;
    // The test code written twice with "@" between, to the procedure key
    // and back.
    std::map<std::string, std::string> KodNaProcedure;
    std::map<std::string, std::string> ProceduraNaKod;
};

// From the components of the laboratory's tests (rows of one test adjacent).
BadaniaLaboratoriumInstalacji BadaniaZeSkladnikow(TQelClientDataSet& skladniki);
// The tests of the installation's laboratory (none without a laboratory).
BadaniaLaboratoriumInstalacji BadaniaLaboratoriumInstalacjiCzytaj(TdmSystem& system);

// The unit's list (lines "key=name" or a bare key) as the ";"-joined keys.
std::string KluczeBadan(const std::string& lista);
// The lines of the items whose keys are given, in the items' order.
std::string ListaBadan(const std::vector<std::string>& pozycje, const std::string& klucze);
// The items the default sets choose from: the unit's list (each key named
// as in the laboratory when it is there), or every test when it is empty.
std::vector<std::string> PozycjeZestawow(const std::string& lista, const std::vector<std::string>& wszystkie);

} // namespace qel
