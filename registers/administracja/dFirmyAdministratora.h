#pragma once
// What the administrator's firm form adds to the register: which of its
// fields a firm shows (the tax office for group "U", the medical chamber and
// the relabelled register number for a professional practice "PR", the P1
// data for the installation's owner or a firm that runs units, the P1
// certificates for a firm that runs units), the regional medical chambers
// by their OIDs, and the firm's P1 certificates loaded from a file and kept
// protected with their password.
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmFirmy;

struct WidocznoscFirmy {
    bool KodUrzedu = false;
    bool IzbaLekarska = false;
    std::string EtykietaKsiegi;
    bool DaneP1 = false;
    bool Certyfikaty = false;
    bool operator==(const WidocznoscFirmy&) const = default;
};

WidocznoscFirmy WidocznoscPolFirmy(const std::string& grupa, const std::string& typSwd, bool wlasciciel,
                                   bool prowadziJednostki);

// The chambers as "OID=name", in the order of their numbers.
const std::vector<std::string>& IzbyLekarskie();

// The certificate file (its name and content read as text) put into the
// firm being edited: a PKCS#12 file needs the firm's P1_HASLO ("Brak hasła
// certyfikatu" without one, nothing changed) and is converted to PEM; the
// WS-Security certificate goes into P1_CERT_P1, the TLS one into P1_CERT_TLS
// with its number in P1_TLS_NUMER, both protected. A P1_HASLO still empty
// afterwards becomes hasloDomyslne, protected too.
void WczytajCertyfikatFirmy(TdmFirmy& dm, const std::string& plik, const std::string& zawartosc, bool tls,
                            const std::string& hasloDomyslne);
// "Usuń": the certificate (and the TLS number) cleared.
void UsunCertyfikatFirmy(TdmFirmy& dm, bool tls);

} // namespace qel
