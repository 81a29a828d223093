#pragma once
// A fake of the ZUS channel for doctors' office programs on 127.0.0.1 over
// HTTPS: it takes what the channel takes (a SOAP 1.1 POST with the quoted
// action "zus_channel_zla_Binder_" + operation, Content-Type
// text/xml; charset="utf-8", HTTP basic authentication, an envelope without
// a header whose body element is in the channel namespace through a prefix
// with unqualified descendants), records each request and answers from the
// test's script.
#include "support/TlsFake.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace qel::test {

class FakeZusKanal {
public:
    struct Odebrane {
        std::string operacja;      // the body element's local name
        std::string akcja;         // the SOAPAction header as sent
        std::string contentType;
        std::string body;          // the whole request text
    };
    struct Odpowiedz {
        std::string tresc;          // the children of the response element
        bool fault = false;         // answer a SOAP fault with faultString
        std::string faultString;
        std::string surowa;         // when set: the whole reply text, sent as it is
        int status = 200;
        std::string contentType = "text/xml; charset=utf-8";
        int opoznienieMs = 0;
    };

    FakeZusKanal(const TestCa& ca, std::string user, std::string password,
                 std::string ns = "http://zus.pl/b2b/zus/channel/dozodorowe",
                 std::string path = "/ws/zus.channel.dozodoroweV3:zla");
    ~FakeZusKanal();

    // The canned reply of a look-up operation (the register look-ups, the
    // certificate lists and details, the print forms, the PR-4 requests and
    // the request documents): the children of its response element, one
    // reply of each message shape, as the published description (or, for
    // the operations it lacks, the channel's message tables) declares them.
    // Empty for the other operations. The fake answers with it while the
    // test scripts nothing else for the operation.
    static std::string Wzorcowa(const std::string& operacja);

    // The answer to every later request of the operation.
    void Odpowiadaj(const std::string& operacja, Odpowiedz odpowiedz);
    void Odpowiadaj(const std::string& operacja, const std::string& tresc);
    std::string Adres() const;
    int Port() const { return tls_.Port(); }
    const std::string& Sciezka() const { return path_; }
    std::vector<Odebrane> Odebrane_() const;
    std::size_t Liczba() const;

private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    TlsFake tls_;
    std::string authorization_;
    std::string ns_;
    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, Odpowiedz> script_;
    std::vector<Odebrane> received_;
};

} // namespace qel::test
