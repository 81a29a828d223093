#pragma once
// A fake of the P1 e-prescription service on 127.0.0.1 over HTTPS (a CA made
// at run time, a client certificate of that CA required by default), written
// from the service's published description: it takes POSTs on
// /services/ObslugaReceptyWS, checks the content type (text/xml, UTF-8), the
// envelope and its body and header against the published schemas, and the
// SOAP action against the description's binding of the body's operation. A
// request that fails a check gets the fault the service gives a malformed
// message; others get the next reply of the test's script, else a bare
// success. Replies use prefixes of the fake's own choosing (ns2 = mt,
// ns3 = wspolne, ns4 = ws, ns5 = wyjatki).
#include "support/TlsFake.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qel::test {

class FakeObslugaRecepty {
public:
    explicit FakeObslugaRecepty(bool requireClientCertificate = true);
    FakeObslugaRecepty(const FakeObslugaRecepty&) = delete;
    FakeObslugaRecepty& operator=(const FakeObslugaRecepty&) = delete;

    const TestCa& Ca() const { return ca_; }
    std::string Host() const;   // https://127.0.0.1:<port>
    std::string Url() const;    // the service's endpoint

    // The next reply: the children of the operation's response element.
    void Reply(const std::string& responseChildren);
    // The next reply as this whole text and status.
    void ReplyText(const std::string& text, int status = 200, const std::string& contentType = "text/xml; charset=utf-8");
    // The next reply: a fault with a bledyOperacji detail (codes as given) or
    // without detail when major is empty.
    void Fault(const std::string& faultstring, const std::string& major = {}, const std::string& minor = {});
    // The next reply comes after this pause.
    void Delay(std::chrono::milliseconds pause);

    struct Seen {
        std::string path, action, contentType;
        std::string operation;              // from the body's element
        std::string body;                   // the whole request text
        std::vector<std::string> problems;  // what the checks found
        long clientSerial = 0;              // serial of the client certificate
        std::string reply;
    };
    std::vector<Seen> Requests() const;

    // A reply envelope holding the operation's response element with these children.
    static std::string ResponseEnvelope(const std::string& operation, const std::string& children);

private:
    struct Step {
        enum class Kind { Children, Text, Fault } kind = Kind::Children;
        std::string text;
        int status = 200;
        std::string contentType;
        std::string faultstring, major, minor;
        std::chrono::milliseconds delay{0};
    };
    void Handle(const httplib::Request& req, httplib::Response& res);

    TestCa ca_;
    TlsFake fake_;
    mutable std::mutex mutex_;
    std::deque<Step> script_;
    std::chrono::milliseconds nextDelay_{0};
    std::vector<Seen> seen_;
};

} // namespace qel::test
