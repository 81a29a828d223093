#pragma once
// A fake of the P1 e-declaration service (FakeUslugaP1), written from the
// service's message tables and the P1 conventions: POSTs on
// /services/ObslugaDeklaracjiPozWS, the envelope checked against the
// service's types (DeklaracjePozSchemas), the call context checked for its
// seven attributes (one value each, the administrative role), the SOAP
// action "urn:" + the operation for each of the four operations.
#include "support/FakeUslugaP1.h"

namespace qel::test {

class FakeDeklaracjaPoz : public FakeUslugaP1 {
public:
    explicit FakeDeklaracjaPoz(bool requireClientCertificate = true);

    static const DefinicjaUslugiP1& Definicja();
    static std::vector<std::string> Operacje();
    static std::string ResponseEnvelope(const std::string& operation, const std::string& children)
    {
        return FakeUslugaP1::ResponseEnvelope(Definicja(), operation, children);
    }
};

// The problems of the call context of an envelope: the seven attributes of
// the service in their order, each with one value, the role
// PRACOWNIK_ADMINISTRACYJNY.
std::vector<std::string> ProblemyKontekstuDeklaracji(const std::string& envelope);

} // namespace qel::test
