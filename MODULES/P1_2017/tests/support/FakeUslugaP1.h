#pragma once
// A fake of a P1 service on 127.0.0.1 over HTTPS (a CA made at run time, a
// client certificate of that CA required by default), written from the
// service's definition: it takes POSTs on the service's path, checks the
// content type (text/xml, UTF-8), the envelope and its body and header
// against the service's schemas, and the SOAP action against the one the
// definition gives the body's operation. A request that fails a check gets
// the fault the service gives a malformed message; others get the next reply
// of the test's script, else a bare success. Replies use prefixes of the
// fake's own choosing (ns2 = mt, ns3 = wspolne, ns4 = ws, ns5 = wyjatki).
#include "support/TlsFake.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qel::test {

// What the fake knows of one service, from its definition.
struct DefinicjaUslugiP1 {
    std::string path;
    std::string ws, mt, wspolne, wyjatki;
    // The fault code of a malformed message.
    std::string malformedMajor;
    // The problems of a request envelope.
    std::function<std::vector<std::string>(const std::string& envelope)> validate;
    // The SOAP action of an operation; empty for an operation it does not know.
    std::function<std::string(const std::string& operation)> action;
};

class FakeUslugaP1 {
public:
    FakeUslugaP1(DefinicjaUslugiP1 definition, bool requireClientCertificate);
    FakeUslugaP1(const FakeUslugaP1&) = delete;
    FakeUslugaP1& operator=(const FakeUslugaP1&) = delete;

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
    // The replies not yet given are dropped.
    void DropReplies();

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
    static std::string ResponseEnvelope(const DefinicjaUslugiP1& definition, const std::string& operation,
                                        const std::string& children);
    std::string Response(const std::string& operation, const std::string& children) const
    {
        return ResponseEnvelope(definition_, operation, children);
    }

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

    DefinicjaUslugiP1 definition_;
    TestCa ca_;
    TlsFake fake_;
    mutable std::mutex mutex_;
    std::deque<Step> script_;
    std::chrono::milliseconds nextDelay_{0};
    std::vector<Seen> seen_;
};

} // namespace qel::test
