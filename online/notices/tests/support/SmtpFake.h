#pragma once
// An SMTP server on 127.0.0.1 for the mail tests: EHLO/HELO, STARTTLS with a
// certificate of the test CA, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET,
// NOOP, QUIT. It keeps every message it receives, with the conversation's
// commands as they came (and whether TLS was on when each came).
#include "support/TlsFake.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qel::test {

class SmtpFake {
public:
    struct Polecenie {
        std::string tekst;   // the command line as received
        bool tls = false;
    };
    struct Wiadomosc {
        std::string powitanie;            // the EHLO/HELO name
        std::string od;                   // MAIL FROM address
        std::vector<std::string> do_;     // RCPT TO addresses
        std::string dane;                 // DATA, dots unstuffed, CRLF lines
        std::string uzytkownik, haslo;    // of AUTH, empty when none came
        bool tls = false;                 // DATA came over TLS
    };

    // offerStartTls: EHLO names STARTTLS (the certificate is one the CA signs).
    SmtpFake(const TestCa& ca, bool offerStartTls = true);
    ~SmtpFake();
    SmtpFake(const SmtpFake&) = delete;
    SmtpFake& operator=(const SmtpFake&) = delete;

    int Port() const { return port_; }
    std::vector<Wiadomosc> Wiadomosci() const;
    std::vector<Polecenie> Polecenia() const;
    int Polaczenia() const { return connections_; }

private:
    void Run();
    void Serve(int fd);

    TlsFake keys_;   // its TLS context: the server certificate for 127.0.0.1
    bool offerStartTls_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Wiadomosc> messages_;
    std::vector<Polecenie> commands_;
};

} // namespace qel::test
