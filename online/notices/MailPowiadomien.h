#pragma once
// Notification mail: one message per call over SMTP (libcurl), the subject
// the heading of the current send list, the body in iso-8859-2, an optional
// attachment. The password goes to the server only over TLS: STARTTLS, or
// TLS from the start on port 465; the server's certificate is always
// verified.
#include "QelSecret.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class ProgramLog;

inline constexpr const char* kMailBezSzyfrowania =
    "Serwer poczty nie oferuje szyfrowania - hasło nie zostanie wysłane";

struct OpcjePoczty {
    std::string CaFile;                   // empty: the system's trust store
    std::string CaPem;                    // further trusted CAs from memory
    long ConnectTimeoutMs = 10000;
    long TimeoutMs = 60000;
    std::uint64_t MaxZalacznik = 25u << 20;   // a larger attachment is refused
};

// One message as it goes out (texts UTF-8; re-coded when the message is made).
struct WiadomoscMail {
    std::string Od;
    std::vector<std::string> Do;
    std::string Temat;
    std::string Tresc;
    std::string NazwaZalacznika;          // empty: no attachment
    std::string Zalacznik;                // its bytes
};

// The message text (CRLF lines): headers, the body in iso-8859-2 as Base64,
// and with an attachment a multipart/mixed message under the boundary.
std::string ZlozWiadomoscMail(const WiadomoscMail& w, std::chrono::system_clock::time_point kiedy,
                              const std::string& identyfikator, const std::string& granica);

// The server's address for libcurl: port 0 or less is 25; port 465 is TLS
// from the start; the path is the greeting name.
std::string AdresSerweraPoczty(const std::string& host, int port, const std::string& powitanie);

// Addresses separated by "," (blanks around them dropped, empty ones skipped).
std::vector<std::string> AdresyOdbiorcow(const std::string& gdzie);

class TobjMailPowiadomien {
public:
    // opisListy gives the heading of the current send list (the subject);
    // klucz the installation's secret key, asked only for a protected password.
    TobjMailPowiadomien(std::function<std::string()> opisListy, std::function<SecretKey()> klucz,
                        OpcjePoczty opcje = {}, ProgramLog* log = nullptr);

    // The password in its stored form (protected, or plain from an older
    // installation); it is turned back only for a send.
    void UstawieniaMail(const std::string& host, const std::string& adres, const std::string& hasloZapisane,
                        int port);
    const std::string& Host() const { return host_; }
    const std::string& Adres() const { return adres_; }
    int Port() const { return port_ <= 0 ? 25 : port_; }

    // One message to the addresses of gdzie; a missing attachment file is
    // left out. A refused connection, login or delivery raises qel::Error.
    void WyslijMail(const std::string& gdzie, const std::string& komunikat, const std::string& zalacznik);

private:
    std::function<std::string()> opisListy_;
    std::function<SecretKey()> klucz_;
    OpcjePoczty opcje_;
    ProgramLog* log_;
    std::string host_, adres_, haslo_;
    int port_ = 0;
};

} // namespace qel
