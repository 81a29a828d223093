#pragma once
// A fake of the P1 e-referral service (FakeUslugaP1), written from the
// service's message tables and the P1 conventions: POSTs on
// /services/ObslugaSkierowaniaWS, the envelope checked against the published
// common types and the service's own types (SkierowaniaSchemas), the SOAP
// action "urn:" + the operation for each of the service's fourteen operations.
#include "support/FakeUslugaP1.h"

namespace qel::test {

class FakeObslugaSkierowania : public FakeUslugaP1 {
public:
    explicit FakeObslugaSkierowania(bool requireClientCertificate = true);

    static const DefinicjaUslugiP1& Definicja();
    // The service's operations as its table lists them, in its order.
    static std::vector<std::string> Operacje();
    static std::string ResponseEnvelope(const std::string& operation, const std::string& children)
    {
        return FakeUslugaP1::ResponseEnvelope(Definicja(), operation, children);
    }
};

} // namespace qel::test
