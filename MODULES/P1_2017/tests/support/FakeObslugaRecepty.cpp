#include "support/FakeObslugaRecepty.h"

#include "support/P1ServiceSchemas.h"

#include <algorithm>
#include <iterator>

namespace qel::test {

namespace {

// The operations the description does not list, named by the service's
// message tables; their action follows the same pattern.
const char* kOutsideDescription[] = {"odczytKluczyReceptUslugobiorcy", "rozszerzoneWyszukiwanieReceptUslugobiorcy"};

std::string Action(const std::string& operation)
{
    const auto ops = WsdlOperations();
    if (std::find(ops.begin(), ops.end(), operation) != ops.end())
        return WsdlSoapAction(operation);
    if (std::find(std::begin(kOutsideDescription), std::end(kOutsideDescription), operation) !=
        std::end(kOutsideDescription))
        return "urn:" + operation;
    return {};
}

} // namespace

const DefinicjaUslugiP1& FakeObslugaRecepty::Definicja()
{
    static const DefinicjaUslugiP1 d = {"/services/ObslugaReceptyWS",
                                        "http://csioz.gov.pl/p1/erecepta/ws/v20170510",
                                        "http://csioz.gov.pl/p1/erecepta/mt/v20170510",
                                        "http://csioz.gov.pl/p1/wspolne/mt/v20170510",
                                        "http://csioz.gov.pl/p1/wyjatki/mt/v20170510",
                                        "urn:csioz:p1:erecepta:kodBleduMajor:niepoprawnyKomunikat",
                                        &ValidateP1Envelope,
                                        &Action};
    return d;
}

FakeObslugaRecepty::FakeObslugaRecepty(bool requireClientCertificate)
    : FakeUslugaP1(Definicja(), requireClientCertificate)
{
}

} // namespace qel::test
