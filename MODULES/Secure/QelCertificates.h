#pragma once
// Signing certificates: a certificate with its private key (from PEM,
// PKCS#12 or DER data, from a certificate file or from a PKCS#11 token, where
// the key never leaves the token), the readers of certificate data kept in
// the database, and the store that takes the place of a personal
// certificate store: PKCS#12/PEM files of one folder and PKCS#11 tokens.
#include "QelDateTime.h"

#include <openssl/types.h>

#include <memory>
#include <string>
#include <vector>

namespace qel {

// A certificate with (usually) its private key and the other certificates
// that came with it. Owns everything it holds.
class TCertyfikat {
public:
    TCertyfikat(X509* cert, EVP_PKEY* key, std::vector<X509*> chain = {});
    ~TCertyfikat();
    TCertyfikat(const TCertyfikat&) = delete;
    TCertyfikat& operator=(const TCertyfikat&) = delete;

    X509* Cert() const { return cert_; }
    EVP_PKEY* Key() const { return key_; }
    const std::vector<X509*>& Chain() const { return chain_; }
    bool HasKey() const { return key_ != nullptr; }

private:
    X509* cert_;
    EVP_PKEY* key_;
    std::vector<X509*> chain_;
};
using CertyfikatPtr = std::unique_ptr<TCertyfikat>;

// Certificate data in any format (PEM, PKCS#12, DER). Unreadable data or a
// wrong password raises "Błąd odczytu certyfikatu".
CertyfikatPtr OdczytajCertyfikatDowolny(const std::string& data, const std::string& haslo);
// PEM data only; null on failure with the loader's numeric error code.
CertyfikatPtr OdczytajCertyfikatPem(const std::string& data, const std::string& haslo, unsigned long& kodBledu);

// Serial number as upper-case hexadecimal byte pairs separated by one blank.
std::string NumerSeryjny(const X509* cert);
// Common name of the subject (issuer); empty when it has none.
std::string NazwaPowszechna(const X509* cert, bool wystawca = false);
// Organisation of the subject (issuer).
std::string Organizacja(const X509* cert, bool wystawca = false);
// RFC 2253 text of the subject (issuer).
std::string NazwaX509(const X509* cert, bool wystawca = false);
// Local date-times of the validity period.
TDateTime WaznyOd(const X509* cert);
TDateTime WaznyDo(const X509* cert);
// Whether the certificate is valid at the moment (seconds since the epoch).
bool WaznyWChwili(const X509* cert, long long chwila);
// "Certyfikat jest nieważny" with the validity period, for a refusal.
std::string OpisNiewaznosci(const X509* cert);

// The private key as PKCS#8 PEM encrypted with the password (AES-256),
// followed at once by the certificate PEM. An empty password is refused.
std::string PemZKluczemSzyfrowanym(const TCertyfikat& cert, const std::string& haslo);

// --- the certificate store -------------------------------------------------

// One row of the certificate choice.
struct WierszCertyfikatu {
    int Lp = 0;              // position in the store, from 1
    std::string ID;          // serial number, cut at 50 characters
    std::string Dla;         // subject common name, else organisation
    std::string Przez;       // issuer common name, else organisation
    TDateTime WazneOd = 0;
    TDateTime WazneDo = 0;
    bool KluczPrywatny = false;
    std::string OpisKlucza;  // "Jest klucz prywatny" / "Brak klucza prywatnego"
};

// Where a certificate of the store lives.
struct PozycjaMagazynu {
    enum class Rodzaj { Plik, Token } rodzaj = Rodzaj::Plik;
    std::string sciezka;      // file, or the PKCS#11 module
    unsigned long slot = 0;   // token slot
    std::string idObiektu;    // CKA_ID of the token's certificate and key
    std::string etykietaTokenu;
    std::shared_ptr<X509> cert;
    bool kluczPrywatny = false;
    // A PKCS#12 file whose certificates are encrypted is opened with its
    // password already while the store is listed; kept here, asked once.
    std::shared_ptr<TCertyfikat> otwarty;
};

struct UstawieniaMagazynu {
    std::string katalogCertyfikatow;        // *.p12, *.pfx, *.pem
    std::vector<std::string> modulyPkcs11;  // PKCS#11 module files
    // A password the caller already has, tried first on a PKCS#12 file whose
    // certificates are hidden; without pytajOHaslo nothing is asked and a
    // file it does not open is left out.
    std::string hasloPlikow;
    bool pytajOHaslo = true;
};

// Every certificate of the store, in store order: the folder's files sorted
// by name, then the tokens' certificates. A PKCS#12 file whose certificates
// cannot be read without its password has it asked (masked) here; a
// cancelled or wrong password leaves the file out.
std::vector<PozycjaMagazynu> CertyfikatyMagazynu(const UstawieniaMagazynu& ustawienia);
// The row the choice shows for a position (Lp given by the caller).
WierszCertyfikatu WierszDla(const PozycjaMagazynu& pozycja, int lp);
// The certificate with access to its key: the file password or the token's
// PIN is asked (masked) through the user interaction. A cancelled question
// gives null; a wrong password raises qel::Error.
CertyfikatPtr OtworzPozycje(const PozycjaMagazynu& pozycja);
// The same with the file's password given (nothing asked for a file); a
// token's PIN is still asked.
CertyfikatPtr OtworzPozycje(const PozycjaMagazynu& pozycja, const std::string& haslo);

} // namespace qel
