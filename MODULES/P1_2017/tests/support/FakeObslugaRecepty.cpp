/*
 * Sets up the generic SOAP fake for the e-prescription service. One shared definition carries the
 * path, the XML namespaces, an error code, the envelope check and the lookup from operation to
 * SOAP action; the constructor hands it to the base class and the reply builder in the header
 * reads the same one.
 */
#include "support/FakeObslugaRecepty.h"

#include "support/P1ServiceSchemas.h"

#include <algorithm>
#include <iterator>

namespace qel::test {

namespace {

// The operations the description does not list, named by the service's
// message tables; their action follows the same pattern.
const char* kOutsideDescription[] = {"odczytKluczyReceptUslugobiorcy", "rozszerzoneWyszukiwanieReceptUslugobiorcy"};

// The description's own binding wins; the table above is asked only when the operation is not in
// it. An operation found in neither gives an empty string.
std::string Action(const std::string& operation)
{
    const auto ops = WsdlOperations();
    if (std::find(ops.begin(), ops.end(), operation) != ops.end())
        return WsdlSoapAction(operation);
    // For example odczytKluczyReceptUslugobiorcy gives urn:odczytKluczyReceptUslugobiorcy.
    if (std::find(std::begin(kOutsideDescription), std::end(kOutsideDescription), operation) !=
        std::end(kOutsideDescription))
        return "urn:" + operation;
    return {};
}

} // namespace

const DefinicjaUslugiP1& FakeObslugaRecepty::Definicja()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // whoever holds it.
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

std::string FakeObslugaRecepty::PakietPrzyjety(const std::string& kluczPakietu, const std::string& kodPakietu,
                                               const std::string& kluczRecepty)
{
    // Two sibling elements, not a document: the prefixes ns2 and ns3 must be bound by the envelope
    // these children are put into. The arguments go in as they are, so they must already be valid
    // XML text.
    return "<potwierdzenieOperacjiZapisu><ns2:wynikZapisuPakietuRecept><ns2:kluczPakietuRecept>" + kluczPakietu +
           "</ns2:kluczPakietuRecept><ns2:kodPakietuRecept>" + kodPakietu +
           "</ns2:kodPakietuRecept><ns2:wynikWeryfikacji><ns2:weryfikowanaRecepta><ns2:numerReceptyWPakiecie>1"
           "</ns2:numerReceptyWPakiecie><ns2:kluczRecepty>" +
           kluczRecepty +
           "</ns2:kluczRecepty><ns2:wynikWeryfikacjiZbioruRegul><ns2:wynikWeryfikacji>"
           "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny"
           "</ns2:wynikWeryfikacji><ns2:identyfikatorZbioruRegul>ZR1</ns2:identyfikatorZbioruRegul>"
           "</ns2:wynikWeryfikacjiZbioruRegul></ns2:weryfikowanaRecepta></ns2:wynikWeryfikacji>"
           "</ns2:wynikZapisuPakietuRecept></potwierdzenieOperacjiZapisu>"
           "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
}

} // namespace qel::test
