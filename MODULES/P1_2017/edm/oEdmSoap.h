#pragma once
// The one channel of the medical documentation with P1: TLS with the
// provider's client certificate (key and certificate kept in memory only),
// the SAML token and IHE document calls (SOAP posts of envelopes built by
// their callers), WS-Security signing, the OAuth 2.0 token got with a
// signed JWT client assertion and the FHIR calls of the medical events.
#include "QelHttpClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {
class TQelParamList;
}

namespace qel::p1 {

// Where the platform's document and medical-event services are, and the
// values it publishes; each may be overridden in section [P1] of the
// program variables (docs/p1.md).
struct UstawieniaEdm {
    std::string Host;   // [P1] AdresUslug, the SOAP clients' host
    std::string SciezkaTokenuSaml = "/services/ObslugaGenerowanieTokenuSamlWS";
    std::string SciezkaIti41 = "/services/xds-iti41";
    std::string SciezkaIti43 = "/services/xds-iti43";
    std::string SciezkaIti18 = "/services/ObslugaEdmIti18WS";
    std::string SciezkaTokenu = "/token";
    std::string SciezkaFhir = "/fhir";
    std::string OdbiorcaTokenu = "https://ezdrowie.gov.pl/token";
    std::string ZakresFhir = "https://ezdrowie.gov.pl/fhir";
    // [P1] EdmPodpisSha1 = T: RSA-SHA1; [P1] EdmPodpisC14n = T: inclusive C14N.
    bool PodpisSha256 = true;
    bool PodpisExclusiveC14n = true;
    std::string AkcjaTokenuSaml = "http://docs.oasis-open.org/ws-sx/ws-trust/200512/RST/Issue";
    std::string AkcjaIti41 = "urn:ihe:iti:2007:ProvideAndRegisterDocumentSet-b";
    std::string AkcjaIti43 = "urn:ihe:iti:2007:RetrieveDocumentSet";
    std::string AkcjaIti18 = "urn:ihe:iti:2007:RegistryStoredQuery";
    // [PROGRAM] KATALOGP1: the diagnostic dumps (P1Zrzuty.h); empty: none.
    std::string KatalogZrzutow;
    // Transport: time limits, the reply cap, trusted CAs beside the system's
    // store (CaFile, CaPem). The client certificate is set by Init.
    HttpOptions Http;
};
UstawieniaEdm UstawieniaEdmZIni(const TQelParamList& zmienne);
// The same with the dump folder of system.ini.
UstawieniaEdm UstawieniaEdmZIni(const TQelParamList& zmienne, const TQelParamList& ini);

// The TLS client certificate as stored in P1_CERT_TLS split by its first
// private-key end marker: the lines up to it the key, the rest the
// certificate and its CAs. No marker: every line is the key, the
// certificate stays empty.
struct PemTls {
    std::string klucz;
    std::string certyfikat;
    PemTls() = default;
    PemTls(const PemTls&) = delete;
    PemTls& operator=(const PemTls&) = delete;
    PemTls(PemTls&&) = default;
    PemTls& operator=(PemTls&&) = default;
    ~PemTls();
};
PemTls PodzielPemTls(const std::string& pem);

// The same bundle in three parts: the key up to and including the first
// private-key end line, the client certificate up to and including the
// first certificate end line of the whole text, the CA certificates the
// rest. A certificate that ends inside the key part leaves the certificate
// part empty and everything after the key goes to the CA part.
struct PemTlsCzesci {
    std::string klucz;
    std::string certyfikat;
    std::string ca;
    PemTlsCzesci() = default;
    PemTlsCzesci(const PemTlsCzesci&) = delete;
    PemTlsCzesci& operator=(const PemTlsCzesci&) = delete;
    PemTlsCzesci(PemTlsCzesci&&) = default;
    PemTlsCzesci& operator=(PemTlsCzesci&&) = default;
    ~PemTlsCzesci();
};
PemTlsCzesci PodzielPemTlsNaCzesci(const std::string& pem);

// What Init takes: the certificates revealed in memory.
struct CertyfikatyEdm {
    std::string PemWss;        // P1_CERT_P1
    std::string HasloWss;      // P1_HASLO, clear
    std::string PemTlsCaly;    // P1_CERT_TLS
    std::string HasloTls;      // clear; empty takes HasloWss
};

inline constexpr const char* kBrakCertyfikatuWss = "Brak certyfikatu WS-Security lub hasła";
inline constexpr const char* kBrakCertyfikatuTlsEdm = "Brak certyfikatu TLS";
inline constexpr const char* kBrakNumeruTls = "Brak numeru/nazwy certyfikatu TLS";
inline constexpr const char* kBrakKluczaTls = "Brak klucza prywatnego certyfikatu TLS";
inline constexpr const char* kBladKluczaTls = "Nie można otworzyć klucza prywatnego certyfikatu TLS (błędne hasło?)";

// The answer of a FHIR call: the HTTP status and the body in Base64, as
// the medical-events module reads it.
struct OdpowiedzFhir {
    long Status = 0;
    std::string TrescBase64;
};

class TobjEdmSoap {
public:
    explicit TobjEdmSoap(UstawieniaEdm ustawienia);
    ~TobjEdmSoap();
    TobjEdmSoap(const TobjEdmSoap&) = delete;
    TobjEdmSoap& operator=(const TobjEdmSoap&) = delete;

    // Once: checks the certificates (the texts above; a wrong TLS password
    // or a key that is not the certificate's gives its message), takes the
    // TLS serial number and name, prepares the channel. A second call
    // returns at once. Nothing goes out.
    void Init(const CertyfikatyEdm& certyfikaty);
    bool Zainstalowany() const { return zainstalowany_; }
    // Raises the reason the channel is not ready (the set-up's message).
    void Wymagaj() const;
    // The owner's set-up failed before Init: its message is the reason.
    void UstawBladInstalacji(const std::string& powod)
    {
        if (!zainstalowany_)
            bladInstalacji_ = powod;
    }

    const std::string& NumerTls() const { return numerTls_; }
    const std::string& NazwaTls() const { return nazwaTls_; }
    // The WS-Security certificate and its password, read by the signers.
    const std::string& PemWss() const { return pemWss_; }
    const std::string& HasloWss() const { return hasloWss_; }
    const UstawieniaEdm& Ustawienia() const { return u_; }
    std::string AdresFhir() const { return u_.Host + u_.SciezkaFhir; }

    // The four SOAP posts: the reply is kept in odpowiedz also when the
    // call fails, which raises qel::Error with LastError.
    void GenerujToken(const std::string& zadanie, std::string& odpowiedz);
    void ZapiszDokument(const std::string& zadanie, std::string& odpowiedz);
    void PobierzDokument(const std::string& zadanie, std::string& odpowiedz);
    void WyszukajDokumenty(const std::string& zadanie, std::string& odpowiedz);
    const std::string& LastError() const { return lastError_; }

    // WS-Security signature of an envelope (the signing service's routine).
    void SignWSS(const std::string& koperta, const std::string& pem, const std::string& haslo,
                 const std::string& referencja = {});
    // One enveloped XAdES-BES signature in the root element with one
    // reference per element Id given, in memory; the algorithms are
    // settings (RSA-SHA256 and exclusive canonicalisation by default).
    // Failure raises with SignedError.
    void SignXML(const std::string& pem, const std::string& haslo, const std::string& dokument,
                 const std::vector<std::string>& referencje);
    const std::string& SignedData() const { return signedData_; }
    const std::string& SignedError() const { return signedError_; }

    // The OAuth 2.0 token request: the form lines ("name=value", in order)
    // go out percent-encoded; only status 200 with an access token is
    // success. The token is kept in memory for the FHIR calls.
    void GenerujTokenJWT(const std::vector<std::string>& linieFormularza);
    bool MaToken() const { return !token_.empty(); }

    // The FHIR calls: JSON out with the bearer token, FHIR XML asked for.
    // A transport failure raises qel::Error (LastError); any status is an
    // answer. zapytanie: "name=value" lines, each value percent-encoded.
    OdpowiedzFhir ZDMPost(const std::string& adres, const std::string& tresc, const std::string& operacja);
    OdpowiedzFhir ZDMPut(const std::string& adres, const std::string& tresc, const std::string& operacja);
    OdpowiedzFhir ZDMGet(const std::string& adres, const std::vector<std::string>& zapytanie,
                         const std::string& operacja);
    OdpowiedzFhir ZDMDelete(const std::string& adres, const std::string& operacja);

    // The last operation's name (for the log and the dumps).
    const std::string& Operacja() const { return operacja_; }

private:
    void Zrzut(const std::string& nazwa, const std::string& tresc) const;
    HttpReply Wyslij(const HttpRequest& zadanie);
    void PostSoap(const std::string& adres, const std::string& akcja, bool soap12, const std::string& operacja,
                  const std::string& zadanie, std::string& odpowiedz);
    OdpowiedzFhir Fhir(const std::string& metoda, const std::string& adres, const std::string& tresc,
                       const std::string& operacja);

    UstawieniaEdm u_;
    bool zainstalowany_ = false;
    std::string bladInstalacji_;
    std::string numerTls_, nazwaTls_;
    std::string pemWss_, hasloWss_;
    std::shared_ptr<HttpClientCertificate> certyfikatTls_;
    std::unique_ptr<CurlHttpTransport> transport_;
    std::string token_;
    std::string lastError_;
    std::string signedData_, signedError_;
    std::string operacja_;
};

} // namespace qel::p1
