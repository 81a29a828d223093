#pragma once
// The TLS client certificate of the P1 clients: the entry of the certificate
// store (the [PodpisElektroniczny] KatalogCertyfikatow files and the PKCS#11
// tokens) whose serial number is the configured P1_TLS_NUMER. A file is
// opened with P1_HASLO_TLS, else P1_HASLO (both kept protected); a token's
// key stays on the token and its PIN is asked masked.
#include "QelCertificates.h"
#include "QelHttpClient.h"
#include "QelSecret.h"

#include <cstdint>
#include <string>

namespace qel {
class TdmDataBase;
}

namespace qel::p1 {

// The P1 certificate settings as stored: of the firm that owns the current
// unit when it has a row in FIRMY, else of SYSTEMU_DANE. The passwords stay
// in their stored (protected) form; HasloP1 and HasloTlsP1 reveal them.
struct CertyfikatyP1 {
    std::string certP1;       // P1_CERT_P1: the WS-Security key and certificate, PEM
    std::string haslo;        // P1_HASLO as stored
    std::string certTls;      // P1_CERT_TLS: the TLS key, certificate and CA certificates, PEM
    std::string hasloTls;     // P1_HASLO_TLS as stored
    std::string numerTls;     // P1_TLS_NUMER
    std::string tabela;       // "FIRMY" or "SYSTEMU_DANE"
};

// Reads the five columns with bound parameters; owner 0 (or a key without a
// row) reads SYSTEMU_DANE.
CertyfikatyP1 OdczytajCertyfikatyP1(TdmDataBase& session, std::int64_t firmaWlascicielska);

// The clear WS-Security password, in memory only (an older Base64 value is
// read too). A protected value under a wrong key raises qel::Error.
std::string HasloP1(const CertyfikatyP1& c, const SecretKey& klucz);
// The certificates in clear (PEM), in memory only: the firm register keeps
// them protected like the passwords; a value stored unprotected reads as it is.
std::string CertyfikatWssP1(const CertyfikatyP1& c, const SecretKey& klucz);
std::string CertyfikatTlsPemP1(const CertyfikatyP1& c, const SecretKey& klucz);
// The clear TLS password; an empty P1_HASLO_TLS takes P1_HASLO.
std::string HasloTlsP1(const std::string& hasloTls, const std::string& haslo, const std::string& tabela,
                       const SecretKey& klucz);

struct UstawieniaTlsP1 {
    std::string numer;        // P1_TLS_NUMER
    std::string hasloTls;     // P1_HASLO_TLS as stored
    std::string haslo;        // P1_HASLO as stored
    std::string tabela;       // the table the two come from: "FIRMY" or "SYSTEMU_DANE"
    SecretKey klucz;          // the installation's key of the protected values
    UstawieniaMagazynu magazyn;
};

// "Brak certyfikatu TLS o numerze " + the number.
inline constexpr const char* kBrakCertyfikatuTls = "Brak certyfikatu TLS o numerze ";

// A serial number as compared: without blanks, in upper case.
std::string NumerDoPorownania(const std::string& numer);

// The settings of the certificate store entry, from the stored ones.
UstawieniaTlsP1 UstawieniaTls(const CertyfikatyP1& c, const SecretKey& klucz, const UstawieniaMagazynu& magazyn);

// Finds and opens the certificate now. No entry with that number (or one
// without its private key) raises "Brak certyfikatu TLS o numerze " + number;
// a wrong password or PIN raises its own qel::Error.
HttpClientCertificatePtr CertyfikatTlsP1(const UstawieniaTlsP1& ustawienia);

// The source for HttpOptions::ClientCertificate: the store is asked when a
// call connects.
HttpClientCertificateSource ZrodloCertyfikatuTlsP1(UstawieniaTlsP1 ustawienia);

} // namespace qel::p1
