#pragma once
// The installation's P1 certificates in Systemu_dane: a PKCS#12 file
// converted to PEM here (the private key never leaves the machine), a PEM
// file taken as it is; the certificate and its password stored protected.
#include "QelParamList.h"

#include <string>

namespace qel {

// system.ini [PROGRAM]: the password a PEM certificate loaded without one
// is given (the default the P1 readers expect).
inline constexpr const char* kHasloDomyslneCertyfikatuKlucz = "DomyslneHasloCertyfikatuP1";
inline constexpr const char* kHasloDomyslneCertyfikatu = "AnfBqjpj";
std::string HasloDomyslneCertyfikatu(const TQelParamList& ini);

inline constexpr const char* kBrakHaslaCertyfikatu = "Brak hasła certyfikatu";

struct CertyfikatP1 {
    std::string pem;     // the certificate with its private key
    std::string haslo;   // clear, in memory only
    std::string numer;   // the TLS certificate's number
    std::string nazwa;   // the TLS certificate's subject name
};

// The certificate of a file: ".p12" and ".pfx" (any case) need the password
// ("Brak hasła certyfikatu" without one) and are converted to PEM; a PEM file
// is taken as it is, an empty password becoming hasloDomyslne. A wrong
// password or a damaged file raises the conversion's message.
CertyfikatP1 PrzygotujCertyfikatP1(const std::string& plik, const std::string& zawartosc, const std::string& haslo,
                                   bool tls, const std::string& hasloDomyslne);

// Hands it to the system data being edited (P1_CERT_P1 and P1_HASLO, or
// P1_CERT_TLS, P1_HASLO_TLS and P1_TLS_NUMER, the certificate and password
// stored protected at the next save); the TLS subject name goes into the
// variables' [Domyslne] P1_TLS_NAZWA.
class TdmZmienneSystemu;
void UstawCertyfikatP1(TdmZmienneSystemu& dane, const CertyfikatP1& c, bool tls);

} // namespace qel
