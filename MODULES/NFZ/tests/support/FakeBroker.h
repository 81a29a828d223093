#pragma once
// A fake NFZ broker on 127.0.0.1 over HTTPS (CA made at run time), written
// from the broker's published service description: the Auth endpoints of the
// three kinds and of the device orders, and ServiceBroker at the insurance
// checks', the waiting lists' and the device orders' paths. It checks each request as the broker's SOAP
// stack does - every part against the published schemas, the operation by
// its SOAP action and the qualified name of the body element, the "session"
// and "authToken" headers by qualified name with their "id" attributes -
// keeps users and open sessions, and answers with replies and faults shaped
// as the description gives them (with prefixes of its own choosing). At the
// device-order path it also checks the location, the message type and the
// sent document's zip as the payer does. At the insurance checks' path it
// answers "checkCWU" per scripted PESEL with the reply kinds of the eWUŚ
// description (EwusKinds).
#include "BrokerNFZ.h"
#include "AuthorizationWyrMed.h"
#include "ServiceBrokerKolce.h"
#include "ServiceBrokerWyrMed.h"
#include "support/TlsFake.h"

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qel::test {

class FakeBroker {
public:
    FakeBroker();
    FakeBroker(const FakeBroker&) = delete;
    FakeBroker& operator=(const FakeBroker&) = delete;

    // Settings whose hosts all point at this fake, and its CA; the
    // namespaces are the published ones.
    nfzbroker::BrokerNFZSettings Settings() const;
    const std::string& CaFile() const { return ca_.CaFile(); }
    std::string Base() const;   // https://127.0.0.1:<port>

    // Users: login name -> password; an expired user's login fails with
    // passExpiredError.
    void AddUser(const std::string& login, const std::string& password, bool expired = false);
    // The next request answers with a fault whose detail is this exception
    // element of the common namespace (authenticationError, sessionError, ...).
    // With `after`, the requests before it are answered as usual.
    void FailNextWith(const std::string& detailElement, int after = 0);
    // The answer of a broker service, by the local name its call names: the
    // reply's textload holds this element (the service's own message); the
    // other services echo what they got.
    void AnswerService(const std::string& localname, const std::string& textloadXml);
    // And with a streamload of these bytes (Base64 in its "stream").
    void AnswerStream(const std::string& localname, const std::string& name, const std::string& bytes);
    // The insurance check's answer for a PESEL (a PESEL not scripted is not
    // in the register: status "0"). With `fault`, the check of that PESEL
    // answers with a fault of that detail element instead.
    struct EwusAnswer {
        std::string statusCwu;               // "1", "0", "-1"
        std::string statusUbezp;             // "1", "0"; empty: no person in the answer
        std::string oznRec;                  // prescription mark; empty: none
        std::string imie, nazwisko;          // as the answer's text (references allowed)
        struct Informacja {
            std::string kod, poziom, wartosc;
        };
        std::vector<Informacja> informacje;
        std::string fault;
    };
    void AnswerEwus(const std::string& pesel, EwusAnswer answer);
    // The reply kinds of the description, by name: "ubezpieczony",
    // "nieubezpieczony", "brak w rejestrze", "nieaktualny PESEL", "zmarły",
    // "cudzoziemiec UE", "cudzoziemiec specustawa", "cudzoziemiec nieznany",
    // "kwarantanna", "dwie informacje", "błąd usługi".
    static const std::map<std::string, EwusAnswer>& EwusKinds();
    // The login return text (the password-expiry warnings).
    void SetLoginReturn(const std::string& text);
    // Every open session ends: the next call meets an expired session.
    void ExpireSessions();

    // The next request answers with this text and status instead; with
    // `after`, the requests before it are answered as usual.
    void ReplyNextWith(const std::string& body, int status, const std::string& contentType = "text/xml",
                       int after = 0);

    // What the fake saw and answered.
    struct Seen {
        std::string path;
        std::string action;
        std::string element;           // local name of the body element
        std::string elementNamespace;  // and its namespace
        std::string session, token;    // header ids sent ("" when none)
        std::string body;              // the whole request text
        std::vector<std::string> schemaErrors;   // what the schemas found wrong in it
        std::string reply;             // the reply text
        bool forced = false;           // the reply was set by the test
    };
    std::vector<Seen> Requests() const;
    // The time the fake spent on the requests (checks and replies written).
    std::chrono::nanoseconds HandlingTime() const;
    std::size_t OpenSessions() const;
    std::string PasswordOf(const std::string& login) const;

    // A fault reply as the broker writes it.
    static std::string FaultReply(const std::string& detailElement, const std::string& text);

private:
    void Handle(const httplib::Request& req, httplib::Response& res, bool broker);
    std::string Auth(Seen& seen, void* element, int& status);
    std::string Broker(Seen& seen, void* element, int& status);
    std::string SprawdzZpo(void* element);
    std::string Ewus(void* element, int& status);
    bool SessionValid(const std::string& session, const std::string& token) const;

    TestCa ca_;
    TlsFake fake_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> users_;
    std::set<std::string> expired_;
    std::map<std::string, std::string> sessions_;   // session -> token
    std::string forcedFault_;
    int forcedFaultAfter_ = 0;
    std::string forcedBody_;
    int forcedStatus_ = 0;
    std::string forcedType_;
    int forcedBodyAfter_ = 0;
    std::map<std::string, std::string> answers_;
    std::map<std::string, std::pair<std::string, std::string>> streams_;
    std::map<std::string, EwusAnswer> ewus_;
    std::string loginReturn_ = "[000] Użytkownik został prawidłowo zalogowany.";
    int ewusOperations_ = 0;
    std::vector<Seen> seen_;
    std::chrono::nanoseconds handling_{0};
    int counter_ = 0;
};

} // namespace qel::test
