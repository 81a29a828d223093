#pragma once
// The folder of the diagnostic dumps a P1 exchange writes, on the one dump
// writer of P1Zrzuty. The certificate settings are read by
// OdczytajCertyfikatyP1 (P1CertyfikatTLS.h).
#include "P1CertyfikatTLS.h"
#include "P1Soap.h"
#include "P1_func.h"
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelSoap.h"

#include <functional>
#include <string>

namespace qel::p1 {

// The diagnostic dumps: [PROGRAM] KATALOGP1 of system.ini. Only an existing
// folder owned by the user, closed to others (mode 0700), is used; files are
// written as given (UTF-8), mode 0600, a name written again replaced. A dump
// that cannot be written fails the call it records.
class ZrzutyP1 {
public:
    ZrzutyP1() = default;
    explicit ZrzutyP1(const std::string& katalog);
    static ZrzutyP1 ZIni(const TQelParamList& ini);

    bool Wlaczone() const { return !katalog_.empty(); }
    // The folder with a trailing "/", or empty.
    const std::string& Katalog() const { return katalog_; }
    // Writes the file when the folder is set; a name with a path separator
    // is refused; a failure raises qel::Error with the system's text.
    void Zapisz(const std::string& nazwa, const std::string& tekst) const;

private:
    std::string katalog_;
};

// The signature dialog over a document (caption, text): true when signed,
// the signed text then in WynikPodpisu(). The windows layer installs
// PodpisDokumentuXML.
using PodpisDokumentuP1 = std::function<bool(const std::string& tytul, const std::string& dokument)>;

// Where the calls of a P1 exchange module go and what they are sent with.
struct UstawieniaWymianyP1 {
    UstawieniaUslugP1 uslugi;
    std::string adres;                    // the endpoint; empty: the default one
    HttpOptions http;                     // CA file, time limits; the client certificate is set here
    SecretKey klucz;                      // the installation's key of protected values
    UstawieniaMagazynu magazyn;           // the certificate store of the TLS certificate
    ZrzutyP1 zrzuty;                      // [PROGRAM] KATALOGP1
    std::string formatCzasu = "yyyy-mm-dd hh:nn:ss";   // the display date-time format
    std::function<TDateTime()> zegar;     // local now; Now() when empty
    PodpisDokumentuP1 podpis;             // the signature dialog; none: nothing is signed without a certificate
    // The context of the logged-in user and the unit, read at each operation
    // (the parties are loaded again when the user or the unit changed).
    std::function<P1Context()> kontekst;
    std::function<void(const std::string&)> log;   // a line of the program log
};

inline constexpr const char* kBrakCertyfikatuWssP1 = "Brak certyfikatu WS-Security lub hasła";
inline constexpr const char* kBrakNumeruTlsP1 = "Brak numeru certyfikatu TLS";

// The WS-Security certificate of a P1 exchange in clear, wiped when it goes.
struct KluczWssP1 {
    KluczWssP1() = default;
    ~KluczWssP1();
    KluczWssP1(const KluczWssP1&) = delete;
    KluczWssP1& operator=(const KluczWssP1&) = delete;
    std::string cert;       // key and certificate, PEM
    std::string haslo;
    TDateTime waznosc = 0;  // end of validity
};

// The certificate settings of a P1 exchange read through OdczytajCertyfikatyP1
// (the firm owning the context's unit, else SYSTEMU_DANE): no WS-Security
// certificate or password raises "Brak certyfikatu WS-Security lub hasła", no
// TLS number "Brak numeru certyfikatu TLS". The client gets a transport with
// the options given whose TLS certificate is taken from the store when the
// first call connects; the WS-Security certificate goes to `wss`.
void PodlaczCertyfikatyP1(const P1Context& context, const SecretKey& klucz, const UstawieniaMagazynu& magazyn,
                          const HttpOptions& http, SoapClient& klient, KluczWssP1& wss);

} // namespace qel::p1
