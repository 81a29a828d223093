#pragma once
// The TLS client certificate of the P1 clients: the entry of the certificate
// store (the [PodpisElektroniczny] KatalogCertyfikatow files and the PKCS#11
// tokens) whose serial number is the configured P1_TLS_NUMER. A file is
// opened with P1_HASLO_TLS, else P1_HASLO (both kept protected); a token's
// key stays on the token and its PIN is asked masked.
#include "QelCertificates.h"
#include "QelHttpClient.h"
#include "QelSecret.h"

#include <string>

namespace qel::p1 {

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

// Finds and opens the certificate now. No entry with that number (or one
// without its private key) raises "Brak certyfikatu TLS o numerze " + number;
// a wrong password or PIN raises its own qel::Error.
HttpClientCertificatePtr CertyfikatTlsP1(const UstawieniaTlsP1& ustawienia);

// The source for HttpOptions::ClientCertificate: the store is asked when a
// call connects.
HttpClientCertificateSource ZrodloCertyfikatuTlsP1(UstawieniaTlsP1 ustawienia);

} // namespace qel::p1
