#include "dCertyfikatySystemu.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dXMLSecure.h"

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

void ZapiszCertyfikatP1(Transaction& tr, const CertyfikatP1& c, bool tls, const SecretKey& klucz,
                        TQelParamList& zmienne)
{
    if (tls) {
        ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET P1_CERT_TLS = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ?",
                   {Variant(ProtectSecret(c.pem, "SYSTEMU_DANE.P1_CERT_TLS", klucz)),
                    Variant(ProtectSecret(c.haslo, "SYSTEMU_DANE.P1_HASLO_TLS", klucz)), Variant(c.numer)});
        zmienne.WriteAsString("Domyslne", "P1_TLS_NAZWA", c.nazwa);
        return;
    }
    ExecuteSql(tr, "UPDATE SYSTEMU_DANE SET P1_CERT_P1 = ?, P1_HASLO = ?",
               {Variant(ProtectSecret(c.pem, "SYSTEMU_DANE.P1_CERT_P1", klucz)),
                Variant(ProtectSecret(c.haslo, "SYSTEMU_DANE.P1_HASLO", klucz))});
}

void ZapiszCertyfikatP1(TQelProgram& program, const CertyfikatP1& c, bool tls, TQelParamList& zmienne)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    const SecretKey klucz = LoadSecretKey(program.IniFile());
    Transaction tr(*program.Database());
    ZapiszCertyfikatP1(tr, c, tls, klucz, zmienne);
    tr.Commit();
}

} // namespace qel
