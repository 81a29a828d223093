#pragma once
// The rules of the P1 profiles of a medical event's patient, encounter,
// procedure, diagnosis and signature: keys in wire order, the required
// ones, the fixed systems, codes and extension URLs, the reference forms
// and the date forms. The loopback P1 of the events' tests runs them.
#include "support/SprawdzarkaProfiliFhir.h"

#include <vector>

namespace qel::test {

std::vector<RegulyProfiluFhir> ProfileZdarzenFhir(const std::string& baza = "https://ezdrowie.gov.pl");
void DodajProfileZdarzen(SprawdzarkaProfiliFhir& sprawdzarka);

} // namespace qel::test
