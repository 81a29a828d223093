#pragma once
// A fake of the P1 e-prescription service (FakeUslugaP1), written from the
// service's published description: POSTs on /services/ObslugaReceptyWS, the
// envelope checked against the published schemas, the SOAP action against
// the description's binding of the body's operation.
#include "support/FakeUslugaP1.h"

namespace qel::test {

class FakeObslugaRecepty : public FakeUslugaP1 {
public:
    explicit FakeObslugaRecepty(bool requireClientCertificate = true);

    static const DefinicjaUslugiP1& Definicja();
    // A reply envelope holding the operation's response element with these children.
    static std::string ResponseEnvelope(const std::string& operation, const std::string& children)
    {
        return FakeUslugaP1::ResponseEnvelope(Definicja(), operation, children);
    }
    // The children of P1's reply to a package it registered at once: one
    // document, verified positively, with the package's key and code and
    // the prescription's key.
    static std::string PakietPrzyjety(const std::string& kluczPakietu, const std::string& kodPakietu,
                                      const std::string& kluczRecepty);
};

} // namespace qel::test
