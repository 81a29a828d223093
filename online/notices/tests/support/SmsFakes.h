#pragma once
// The SMS gateways on 127.0.0.1 over HTTPS (certificates of the test CA):
// "SMSAPI" (lines of name=value, the password as its MD5 digest),
// "PLAYSMS" (an xmldata document, a result document back) and "PLUS" (form
// posts, line answers, only with a client certificate the CA signed). Each
// keeps the bodies it received.
#include "QelHttpClient.h"
#include "support/TlsFake.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qel::test {

struct ZadanieSMS {
    std::string sciezka;   // "/sms.do", "/sendsms.aspx", ...
    std::string tresc;     // the body as received
    long seriaKlienta = 0; // the client certificate's serial; 0 none
};

class SmsFakeBase {
public:
    std::vector<ZadanieSMS> Zadania() const;
    // Runs inside the handler of every request, before the answer.
    std::function<void()> PodczasZadania;
    // When set, the answer to every request instead of the gateway's own.
    void Odpowiadaj(const std::string& answer);

protected:
    void Record(const httplib::Request& req);
    std::string Fixed() const;
    mutable std::mutex mutex_;
    std::vector<ZadanieSMS> requests_;
    std::string fixed_;
};

class SmsApiFake : public SmsFakeBase {
public:
    SmsApiFake(const TestCa& ca, std::string login, std::string password);
    std::string Url() const { return fake_.Base() + "sms.do"; }

private:
    TlsFake fake_;
    std::string login_, password_;
    int next_ = 1000;
};

class PlaySmsFake : public SmsFakeBase {
public:
    PlaySmsFake(const TestCa& ca, std::string login, std::string password);
    std::string Url() const { return fake_.Base() + "api/xml"; }

private:
    TlsFake fake_;
    std::string login_, password_;
    int next_ = 5000;
};

class PlusFake : public SmsFakeBase {
public:
    PlusFake(const TestCa& ca, std::string login, std::string password);
    std::string Base() const { return fake_.Base(); }
    // An incoming message the next fetch gives: identifier, number, coding
    // ("1" URL coding, else hexadecimal pairs) and the coded text.
    void Przychodzaca(const std::string& id, const std::string& number, const std::string& coding,
                      const std::string& text);
    std::vector<std::string> Potwierdzone() const;
    // When set, every confirmation is refused with this status line.
    void OdmawiajPotwierdzenia(const std::string& status);

private:
    struct Incoming {
        std::string id, number, coding, text;
    };
    TlsFake fake_;
    std::string login_, password_;
    int next_ = 9000;
    std::deque<Incoming> incoming_;
    std::vector<std::string> confirmed_;
    std::string refuseConfirm_;
};

} // namespace qel::test

namespace qel::test {

// The TarvelHttp binding of a test: its library trusts the test CA (and
// takes replies up to the cap); let go again at the end.
class TarvelHttpTestu {
public:
    explicit TarvelHttpTestu(const TestCa& ca, std::size_t maxReply = 8u << 20);
    ~TarvelHttpTestu();
    TarvelHttpTestu(const TarvelHttpTestu&) = delete;
    TarvelHttpTestu& operator=(const TarvelHttpTestu&) = delete;
};

} // namespace qel::test
