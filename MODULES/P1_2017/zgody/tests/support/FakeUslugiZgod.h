#pragma once
// A fake of the P1 consents and access-authorisation services on 127.0.0.1
// over HTTPS (a CA made at run time, a client certificate of that CA
// required), written from the services' message tables and the published
// common types: it takes POSTs on /services/ObslugaZgodPacjentaWS and
// /services/ObslugaUprawnienDoDokMedWS, checks the content type, the SOAP
// action ("urn:" + the operation of the body's element), the envelope
// against the schemas (ZgodySchemas), the seven call-context attributes in
// their order, and the WS-Security signature over Body and
// kontekstWywolania with xmlsec1 and the signer's certificate. A request that
// fails a check gets a fault; others get the next reply of the test's
// script, else a bare success. Faults carry bledyOperacji with one blad
// whose fields are under the prefix the test chooses.
#include "support/TlsFake.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace qel::test {

class FakeUslugiZgod {
public:
    // signerCertPem: the certificate the WS-Security signatures are checked with.
    explicit FakeUslugiZgod(const std::string& signerCertPem);
    ~FakeUslugiZgod();
    FakeUslugiZgod(const FakeUslugiZgod&) = delete;
    FakeUslugiZgod& operator=(const FakeUslugiZgod&) = delete;

    const TestCa& Ca() const { return ca_; }
    std::string Host() const;

    // The next reply: the children of the operation's response element.
    void Reply(const std::string& responseChildren);
    // The next reply: a fault whose blad holds major, minor and opis under the prefix.
    void Fault(const std::string& faultstring, const std::string& major, const std::string& opis,
               const std::string& prefix = "ns6");

    struct Seen {
        std::string path, action, operation, body;
        std::vector<std::string> problems;
        long clientSerial = 0;
    };
    std::vector<Seen> Requests() const;
    // Off: the signature is not checked (a benchmark measures the client only).
    void SetVerifySignatures(bool on) { verify_ = on; }

    static constexpr const char* kWspolne = "http://csioz.gov.pl/p1/wspolne/mt/v20180509";

private:
    struct Step {
        bool fault = false;
        std::string text, faultstring, major, opis, prefix;
    };
    void Handle(const httplib::Request& req, httplib::Response& res);

    TestCa ca_;
    TlsFake fake_;
    std::string certFile_, dir_;
    mutable std::mutex mutex_;
    std::deque<Step> script_;
    bool verify_ = true;
    std::vector<Seen> seen_;
};

} // namespace qel::test
