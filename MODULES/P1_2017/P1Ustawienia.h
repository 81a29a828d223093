#pragma once
// What every P1 exchange reads before its first call: the certificate
// settings of the provider (the firm that owns the user's unit, else the
// system's own row) and the folder of the diagnostic dumps.
#include "P1CertyfikatTLS.h"
#include "P1_func.h"
#include "QelParamList.h"
#include "QelSecret.h"

#include <cstdint>
#include <string>

namespace qel::p1 {

// The certificate settings: the WS-Security certificate and its password in
// clear (memory only, wiped when the object goes), the TLS settings as
// stored for the certificate store.
struct CertyfikatyP1 {
    std::string tabela;        // "FIRMY" or "SYSTEMU_DANE"
    std::int64_t firma = 0;    // the firm's key; 0 for SYSTEMU_DANE
    std::string certWss;       // P1_CERT_P1 (PEM)
    std::string hasloWss;      // P1_HASLO
    std::string certTls;       // P1_CERT_TLS (PEM)
    std::string hasloTls;      // P1_HASLO_TLS, else P1_HASLO
    std::string numerTls;      // P1_TLS_NUMER
    UstawieniaTlsP1 tls;       // the stored values for the certificate store

    CertyfikatyP1() = default;
    CertyfikatyP1(const CertyfikatyP1&) = default;
    CertyfikatyP1& operator=(const CertyfikatyP1&) = default;
    ~CertyfikatyP1();
    // Wipes the clear values.
    void Wyczysc();
};

// Reads the settings from the row of the firm owning the context's unit
// (OrgUnitOwner), else from SYSTEMU_DANE; the protected values are revealed
// under their table and column with the installation's key (older Base64
// values still read). Nothing is checked here: the callers name what they miss.
CertyfikatyP1 OdczytajCertyfikatyP1(const P1Context& context, const SecretKey& klucz,
                                    const UstawieniaMagazynu& magazyn = {});

// The diagnostic dumps: [PROGRAM] KATALOGP1 of system.ini. Only an existing
// folder owned by the user, closed to others (mode 0700), is used; files are
// written as given (UTF-8), mode 0600, a name written again replaced.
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

} // namespace qel::p1
