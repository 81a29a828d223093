#pragma once
// The client of P1's COVID-19 test-order service (EWP): a bearer token got
// from the token endpoint with an RS256 client assertion (OAuth 2.0 client
// credentials, RFC 7523), then JSON posts to the service, both over TLS
// with the practice's client certificate held in memory only. No Qt; the
// COVID dialog creates one module and frees it when it closes.
#include "QelHttpClient.h"
#include "QelJwt.h"
#include "dZdarzMed.h"
#include "oEdmSoap.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {
class TQelParamList;
}

namespace qel::p1 {

// Where the service is and what the platform publishes; each may be set in
// section [P1] of the program variables (docs/p1.md). The token endpoint and
// the service lie on the P1 host of the e-referrals ([P1] AdresUslug).
struct UstawieniaCovid {
    std::string Host;                 // empty: the P1 host
    std::string SciezkaTokenu = "/token";
    std::string SciezkaUslugi = "/";
    std::string Odbiorca = "https://ezdrowie.gov.pl/token";
    std::string Zakres = "https://ezdrowie.gov.pl/ewp";
    std::string KatalogZrzutow;       // [PROGRAM] KATALOGP1; empty: no dumps
    HttpOptions Http;                 // time limits, cap, further CAs; the client certificate is set here
};
UstawieniaCovid UstawieniaCovidZIni(const TQelParamList& zmienne, const TQelParamList& ini);

inline constexpr const char* kSciezkaPacjentInfo = "ewp-ez-ext/pacjent_info";
inline constexpr const char* kSciezkaOsoba = "ewp-ez-ext/osoba";
inline constexpr const char* kSciezkaZlecenie = "ewp-ez-ext/zlecenie";
inline constexpr const char* kNaglowekKontekstu = "Kontekst-uuidZdarzeniaInicjujacego";
inline constexpr const char* kBladGuid = "Błąd GUID";
inline constexpr const char* kBladTokenuCovid = "Błąd pobrania tokenu : ";
inline constexpr const char* kBladUslugiEwp = "Błąd wywołania usługi EWP : ";

// The claims of the client assertion in the order the service reads them:
// "iss", "sub", "aud", "jti", "exp", "user_id", "user_role", then, each only
// when not empty, "purpose", "nrKsiegiRejestrowej", "regonZakladu",
// "kodJednostki", "kodKomorki". Every claim but "exp" is a text.
std::vector<RoszczenieJWT> RoszczeniaCovid(const TozsamoscP1& t, const std::string& odbiorca, const std::string& jti,
                                           std::int64_t wygasa, const std::string& powodUzycia);

class TdmCovid {
public:
    struct Srodowisko {
        UstawieniaCovid Ustawienia;
        // The certificates in clear and the identity; read at Install. A
        // database session gives them through ZBazy.
        std::function<void(CertyfikatyEdm&)> Certyfikaty;
        std::function<TozsamoscP1()> Tozsamosc;
        std::function<std::time_t()> Zegar;      // null: the system clock
        std::function<std::string()> NowyGuid;   // null: NewGuidNoBraces
    };
    // The certificates of the firm owning the current unit (else
    // SYSTEMU_DANE) and the identity of the firm, the unit and the user.
    static Srodowisko ZBazy(const P1Context& kontekst, const SecretKey& klucz, UstawieniaCovid ustawienia);

    explicit TdmCovid(Srodowisko srodowisko);
    ~TdmCovid();
    TdmCovid(const TdmCovid&) = delete;
    TdmCovid& operator=(const TdmCovid&) = delete;

    // Certificates and identity, once; a failure raises and leaves the
    // module not installed, so the next call tries again.
    void Install();
    bool Installed() const { return installed_; }

    // A new token: true only when the endpoint answered 200 with a
    // non-empty "accessToken"; false leaves the text in LastError.
    bool GenerujTokenJWT();
    // POSTs the JSON body to the service base + metoda with the token and
    // the token's "jti" in the context header. True for a status below 400;
    // false otherwise or on a transport failure, the text in LastError.
    bool COVPost(const std::string& metoda, const std::string& body);

    const std::string& LastError() const { return lastError_; }
    const std::string& ResponseText() const { return responseText_; }
    long ResponseCode() const { return responseCode_; }
    // The "jti" of the last token, sent with every post.
    const std::string& Uuid() const { return uuid_; }
    const TozsamoscP1& Tozsamosc() const { return tozsamosc_; }
    std::string PowodUzycia;

private:
    HttpReply Wyslij(const HttpRequest& r);
    void Zrzut(const std::string& nazwa, const std::string& tresc) const;

    Srodowisko s_;
    bool installed_ = false;
    TozsamoscP1 tozsamosc_;
    std::string pemWss_, hasloWss_;
    std::unique_ptr<CurlHttpTransport> transport_;
    std::string accessToken_;
    std::string uuid_;
    std::string lastError_;
    std::string responseText_;
    long responseCode_ = 0;
};

} // namespace qel::p1
