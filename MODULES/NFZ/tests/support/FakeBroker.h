#pragma once
// A fake NFZ broker on 127.0.0.1 over HTTPS (CA made at run time): the Auth
// endpoints of the three kinds and ServiceBroker. It reads each request as
// the real broker does (SOAP action, request element and its namespace, the
// session and token headers), keeps users and open sessions, and answers
// with the broker's replies and faults.
#include "BrokerNFZ.h"
#include "support/TlsFake.h"

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qel::test {

class FakeBroker {
public:
    explicit FakeBroker(const std::string& namespaceHost = "http://broker.test");
    FakeBroker(const FakeBroker&) = delete;
    FakeBroker& operator=(const FakeBroker&) = delete;

    // Settings whose hosts all point at this fake, and its CA.
    nfzbroker::BrokerNFZSettings Settings() const;
    const std::string& CaFile() const { return ca_.CaFile(); }
    std::string Base() const;   // https://127.0.0.1:<port>

    // Users: login name -> password; an expired user's login fails with
    // passExpiredError.
    void AddUser(const std::string& login, const std::string& password, bool expired = false);
    // The next request answers with a fault whose detail element has this
    // local name (any of the broker's exception elements).
    void FailNextWith(const std::string& detailElement);
    // The next request answers with this text and status instead.
    void ReplyNextWith(const std::string& body, int status, const std::string& contentType = "text/xml");

    // What the fake saw.
    struct Seen {
        std::string path;
        std::string action;
        std::string element;           // local name of the request element
        std::string session, token;    // header ids sent ("" when none)
        std::string body;              // the whole request text
    };
    std::vector<Seen> Requests() const;
    std::size_t OpenSessions() const;
    std::string PasswordOf(const std::string& login) const;

private:
    void HandleAuth(const httplib::Request& req, httplib::Response& res);
    void HandleBroker(const httplib::Request& req, httplib::Response& res);
    bool Forced(httplib::Response& res);
    bool Receive(const httplib::Request& req, httplib::Response& res, SoapReply& request, Seen& seen);
    std::string Fault(const std::string& detailElement, const std::string& text) const;
    std::string Envelope(const std::string& header, const std::string& body) const;
    bool SessionValid(const std::string& session, const std::string& token) const;

    std::string namespaceHost_;
    TestCa ca_;
    TlsFake fake_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> users_;
    std::set<std::string> expired_;
    std::map<std::string, std::string> sessions_;   // session -> token
    std::string forcedFault_;
    std::string forcedBody_;
    int forcedStatus_ = 0;
    std::string forcedType_;
    std::vector<Seen> seen_;
    int counter_ = 0;
};

} // namespace qel::test
