#pragma once
// The built-in layouts of the prescription printouts: the paper
// prescription, the patient's copy with the e-prescription codes, the
// information on e-prescriptions, the blank prescription and the list of
// blank prescriptions.
#include <string>

namespace qel {

std::string UkladRC1();   // "Wydruk recepty"
std::string UkladRPC();   // "DLA PACJENTA"
std::string UkladRP1();   // "Informacja o receptach elektronicznych"
std::string UkladPST();   // "Wydruk pustych recept"
std::string UkladWKZ();   // "Wykaz pustych recept"

} // namespace qel
