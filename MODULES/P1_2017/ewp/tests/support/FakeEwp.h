#pragma once
// A loopback COVID-19 test-order service of P1: HTTPS on 127.0.0.1 with a
// CA made at run time and a client certificate of it required. The token
// endpoint "/token" takes the client-credentials form with an RS256 client
// assertion and answers {"accessToken": ...}; every service post needs
// "Bearer " + an issued token and, in "Kontekst-uuidZdarzeniaInicjujacego",
// the "jti" of that token's assertion. "ewp-ez-ext/pacjent_info" answers
// 200 with "idOsoby" for a known person, else 404; "ewp-ez-ext/osoba"
// checks the person object and registers it; "ewp-ez-ext/zlecenie" answers
// the person's orders as a list.
#include "support/TlsFake.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qel::test {

class FakeEwp {
public:
    struct Zadanie {
        std::string path, contentType, authorization, context, body;
        long clientSerial = 0;
    };

    FakeEwp(const TestCa& ca, std::string wssCert);
    ~FakeEwp();
    std::string Host() const { return "https://127.0.0.1:" + std::to_string(fake_.Port()); }

    std::string audience = "https://ezdrowie.gov.pl/token";
    std::string scope = "https://ezdrowie.gov.pl/ewp";
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };

    // Persons the service knows: identifier -> "idOsoby" as answered.
    void Znana(const std::string& identyfikator, const std::string& idOsoby);
    // The next token request, or the next service post, is answered so.
    void NextTokenAnswer(int status, std::string body);
    void NextAnswer(int status, std::string body);

    std::vector<Zadanie> Requests() const;
    nlohmann::ordered_json LastClaims() const;
    std::string LastRefusal() const;
    std::vector<nlohmann::ordered_json> Registered() const;

private:
    void Token(const httplib::Request& req, httplib::Response& res);
    void Service(const httplib::Request& req, httplib::Response& res);

    TlsFake fake_;
    std::string wssCert_;
    mutable std::mutex m_;
    std::vector<Zadanie> requests_;
    nlohmann::ordered_json lastClaims_;
    std::string lastRefusal_;
    std::map<std::string, std::string> tokens_;   // access token -> jti
    std::map<std::string, std::string> known_;
    std::vector<nlohmann::ordered_json> registered_;
    int nextId_ = 1000;
    std::optional<std::pair<int, std::string>> nextToken_, next_;
};

} // namespace qel::test
