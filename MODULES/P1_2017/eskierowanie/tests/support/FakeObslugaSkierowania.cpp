/*
 * Supplies the e-referral service's own data to the generic fake P1 server: the operation names,
 * the SOAP action rule, the paths and namespaces, and the envelope validator. The constructor
 * hands these to FakeUslugaP1 as one shared definition, so the code here handles no requests
 * itself.
 */
#include "support/FakeObslugaSkierowania.h"

#include "support/SkierowaniaSchemas.h"

#include <algorithm>
#include <iterator>

namespace qel::test {

namespace {

// The service's operations as its table lists them.
const char* const kOperations[] = {
    "zapisDokumentuAnulowaniaSkierowania",
    "wyszukanieSkierowanWystawiajacego",
    "odczytDokumentuAnulowaniaSkierowania",
    "odczytDanychDostepowychSkierowania",
    "odczytDokumentuSkierowania",
    "odczytDokumentuSkierowaniaDoRealizacji",
    "odmowaPrzyjeciaDoRealizacjiSkierowania",
    "przekazanieInformacjiOBrakachDokumentacjiSkierowania",
    "przyjecieDoRealizacjiSkierowania",
    "rezygnacjaZRealizacjiSkierowania",
    "weryfikacjaDokumentuSkierowania",
    "wyszukanieDokumentowAnulowaniaSkierowan",
    "zakonczenieRealizacjiSkierowania",
    "zapisDokumentuSkierowania",
};

// An operation outside kOperations gives an empty string; the match is exact, including case. For
// example "zapisDokumentuSkierowania" gives "urn:zapisDokumentuSkierowania".
std::string Action(const std::string& operation)
{
    if (std::find(std::begin(kOperations), std::end(kOperations), operation) == std::end(kOperations))
        return {};
    return "urn:" + operation;
}

} // namespace

const DefinicjaUslugiP1& FakeObslugaSkierowania::Definicja()
{
    // The fields are filled by position, so their order must follow DefinicjaUslugiP1. The two
    // functions are stored as pointers.
    static const DefinicjaUslugiP1 d = {"/services/ObslugaSkierowaniaWS",
                                        "http://csioz.gov.pl/p1/eskierowanie/ws/v20180509",
                                        "http://csioz.gov.pl/p1/eskierowanie/mt/v20180509",
                                        "http://csioz.gov.pl/p1/wspolne/mt/v20180509",
                                        "http://csioz.gov.pl/p1/wyjatki/mt/v20180509",
                                        "urn:csioz:p1:kodBleduMajor:niepoprawnyKomunikat",
                                        &ValidateSkierowanieEnvelope,
                                        &Action};
    return d;
}

std::vector<std::string> FakeObslugaSkierowania::Operacje()
{
    return {std::begin(kOperations), std::end(kOperations)};
}

// Definicja() is static, so it can be called here before the base is constructed.
FakeObslugaSkierowania::FakeObslugaSkierowania(bool requireClientCertificate)
    : FakeUslugaP1(Definicja(), requireClientCertificate)
{
}

} // namespace qel::test
