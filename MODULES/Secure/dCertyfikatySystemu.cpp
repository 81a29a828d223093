/*
 * Turns the contents of a certificate file into a PEM text with its password, then hands both to
 * the system data being edited. PrzygotujCertyfikatP1 comes first and fills a CertyfikatP1, which
 * UstawCertyfikatP1 then writes. Both calls need the same tls flag, because numer and nazwa are
 * filled only for TLS.
 */
#include "dCertyfikatySystemu.h"

#include "QelErrors.h"
#include "QelText.h"
#include "dXMLSecure.h"
#include "dZmienneSystemu.h"

namespace qel {

std::string HasloDomyslneCertyfikatu(const TQelParamList& ini)
{
    const std::string v = ini.ReadAsString("PROGRAM", kHasloDomyslneCertyfikatuKlucz);
    return v.empty() ? std::string(kHasloDomyslneCertyfikatu) : v;
}

CertyfikatP1 PrzygotujCertyfikatP1(const std::string& plik, const std::string& zawartosc, const std::string& haslo,
                                   bool tls, const std::string& hasloDomyslne)
{
    std::string ext = UpperCase(plik);
    // A name shorter than four characters is kept whole, which keeps size() - 4 from wrapping
    // round; "Klucz.pfx" gives ".PFX".
    ext = ext.size() >= 4 ? ext.substr(ext.size() - 4) : ext;
    CertyfikatP1 c;
    c.haslo = haslo;
    if (ext == ".P12" || ext == ".PFX") {
        if (haslo.empty())
            throw Error(kBrakHaslaCertyfikatu);
        c.pem = KonwersjaCertyfikatu(zawartosc, haslo);
    } else {
        c.pem = zawartosc;
        if (c.haslo.empty())
            c.haslo = hasloDomyslne;
    }
    if (tls)
        DaneCertyfikatu(c.pem, c.haslo, c.numer, c.nazwa);
    return c;
}

void UstawCertyfikatP1(TdmZmienneSystemu& dane, const CertyfikatP1& c, bool tls)
{
    if (tls) {
        dane.UstawKolumne("P1_CERT_TLS", c.pem);
        dane.UstawKolumne("P1_HASLO_TLS", c.haslo);
        dane.UstawKolumne("P1_TLS_NUMER", c.numer);
        dane.Zmienne().WriteAsString("Domyslne", "P1_TLS_NAZWA", c.nazwa);
        return;
    }
    dane.UstawKolumne("P1_CERT_P1", c.pem);
    dane.UstawKolumne("P1_HASLO", c.haslo);
}

} // namespace qel
