/*
 * Reads the stored P1 certificate settings, reveals protected values on demand and turns a
 * configured serial number into an opened TLS client certificate. OdczytajCertyfikatyP1 fills one
 * record, UstawieniaTls copies its TLS part together with the key and the store settings, and
 * CertyfikatTlsP1 searches the store with them. ZrodloCertyfikatuTlsP1 puts that search behind a
 * callable. The records carry the passwords as stored; the search reveals one into local strings
 * and wipes them when it ends.
 */
#include "P1CertyfikatTLS.h"

#include "QelErrors.h"
#include "QelPasswordHash.h"
#include "QelText.h"
#include "QelVariant.h"
#include "dDataBase.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace qel::p1 {

namespace {

// Writes the certificate first and its chain after it as one PEM text. keyPem is filled when
// withKey is set and otherwise left as it was.
std::string Pem(const TCertyfikat& c, bool withKey, std::string& keyPem)
{
    BIO* certs = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certs, c.Cert());
    for (X509* x : c.Chain())
        PEM_write_bio_X509(certs, x);
    char* data = nullptr;
    // The pointer leads into the BIO's own buffer, so the text has to be copied before BIO_free.
    long n = BIO_get_mem_data(certs, &data);
    std::string out(data, static_cast<std::size_t>(n));
    BIO_free(certs);
    if (withKey) {
        // Secure memory is preferred for the clear key; an ordinary memory BIO takes over when it
        // cannot be created.
        BIO* key = BIO_new(BIO_s_secmem());
        if (key == nullptr)
            key = BIO_new(BIO_s_mem());
        PEM_write_bio_PKCS8PrivateKey(key, c.Key(), nullptr, nullptr, 0, nullptr, nullptr);
        n = BIO_get_mem_data(key, &data);
        keyPem.assign(data, static_cast<std::size_t>(n));
        // Wipes the BIO's copy of the unencrypted key; keyPem keeps its own.
        OPENSSL_cleanse(data, static_cast<std::size_t>(n));
        BIO_free(key);
    }
    // Empties the thread's OpenSSL error queue, so that a later call does not pick up entries left
    // from here.
    ERR_clear_error();
    return out;
}

std::string Haslo(const UstawieniaTlsP1& u) { return HasloTlsP1(u.hasloTls, u.haslo, u.tabela, u.klucz); }

} // namespace

CertyfikatyP1 OdczytajCertyfikatyP1(TdmDataBase& session, std::int64_t firmaWlascicielska)
{
    auto q = session.NewQuery();
    CertyfikatyP1 out;
    auto take = [&](const char* tabela) {
        out.certP1 = q->FieldByName("P1_CERT_P1").AsString();
        out.haslo = Trim(q->FieldByName("P1_HASLO").AsString());
        out.certTls = q->FieldByName("P1_CERT_TLS").AsString();
        out.hasloTls = Trim(q->FieldByName("P1_HASLO_TLS").AsString());
        out.numerTls = Trim(q->FieldByName("P1_TLS_NUMER").AsString());
        out.tabela = tabela;
    };
    // A FIRMY row wins as a whole: a column empty there is not filled from SYSTEMU_DANE.
    if (firmaWlascicielska > 0 &&
        SqlRecordExists(*q,
                        {"SELECT P1_CERT_P1, P1_HASLO, P1_CERT_TLS, P1_HASLO_TLS, P1_TLS_NUMER", "FROM FIRMY",
                         "WHERE KLUCZ = :klucz"},
                        {Variant(firmaWlascicielska)})) {
        take("FIRMY");
        return out;
    }
    // Without a row here either, the values stay empty and tabela still names SYSTEMU_DANE.
    if (SqlRecordExists(*q, {"SELECT FIRST 1 P1_CERT_P1, P1_HASLO, P1_CERT_TLS, P1_HASLO_TLS, P1_TLS_NUMER",
                             "FROM SYSTEMU_DANE"}))
        take("SYSTEMU_DANE");
    else
        out.tabela = "SYSTEMU_DANE";
    return out;
}

std::string CertyfikatWssP1(const CertyfikatyP1& c, const SecretKey& klucz)
{
    if (c.certP1.empty())
        return {};
    // The value is revealed under its table and column: a tabela of " firmy " gives
    // "FIRMY.P1_CERT_P1".
    return RevealSecret(c.certP1, UpperCase(Trim(c.tabela)) + ".P1_CERT_P1", klucz);
}

std::string CertyfikatTlsPemP1(const CertyfikatyP1& c, const SecretKey& klucz)
{
    if (c.certTls.empty())
        return {};
    return RevealSecret(c.certTls, UpperCase(Trim(c.tabela)) + ".P1_CERT_TLS", klucz);
}

std::string HasloP1(const CertyfikatyP1& c, const SecretKey& klucz)
{
    if (c.haslo.empty())
        return {};
    return RevealSecret(c.haslo, UpperCase(Trim(c.tabela)) + ".P1_HASLO", klucz);
}

std::string HasloTlsP1(const std::string& hasloTls, const std::string& haslo, const std::string& tabela,
                       const SecretKey& klucz)
{
    const std::string t = UpperCase(Trim(tabela));
    // The label must follow the column the value came from, so the fallback below changes both the
    // value and the label.
    if (!hasloTls.empty())
        return RevealSecret(hasloTls, t + ".P1_HASLO_TLS", klucz);
    if (!haslo.empty())
        return RevealSecret(haslo, t + ".P1_HASLO", klucz);
    return {};
}

UstawieniaTlsP1 UstawieniaTls(const CertyfikatyP1& c, const SecretKey& klucz, const UstawieniaMagazynu& magazyn)
{
    UstawieniaTlsP1 u;
    u.numer = c.numerTls;
    u.hasloTls = c.hasloTls;
    u.haslo = c.haslo;
    u.tabela = c.tabela;
    u.klucz = klucz;
    u.magazyn = magazyn;
    return u;
}

// Turns "0a:1b 2c" into "0A1B2C". Leading zeros stay, so "0A" and "A" are different numbers.
std::string NumerDoPorownania(const std::string& numer)
{
    std::string out;
    for (char c : numer)
        if (c != ' ' && c != '\t' && c != ':')
            out += c;
    return UpperCase(out);
}

HttpClientCertificatePtr CertyfikatTlsP1(const UstawieniaTlsP1& u)
{
    const std::string szukany = NumerDoPorownania(u.numer);
    if (szukany.empty())
        throw Error("Brak numeru certyfikatu TLS");
    std::string haslo = Haslo(u);
    UstawieniaMagazynu magazyn = u.magazyn;
    magazyn.hasloPlikow = haslo;
    magazyn.pytajOHaslo = false;
    CertyfikatPtr otwarty;
    bool naTokenie = false;
    try {
        for (const PozycjaMagazynu& p : CertyfikatyMagazynu(magazyn)) {
            // Entries without a private key are passed over even when the number matches; the
            // first usable match ends the search.
            if (!p.kluczPrywatny || NumerDoPorownania(NumerSeryjny(p.cert.get())) != szukany)
                continue;
            otwarty = OtworzPozycje(p, haslo);
            naTokenie = p.rodzaj == PozycjaMagazynu::Rodzaj::Token;
            if (!otwarty)
                throw Error("Nie otwarto certyfikatu TLS o numerze " + Trim(u.numer));
            break;
        }
    } catch (...) {
        // A failed search wipes both clear copies too, then passes the same exception on.
        WipeString(haslo);
        WipeString(magazyn.hasloPlikow);
        throw;
    }
    WipeString(haslo);
    WipeString(magazyn.hasloPlikow);
    if (!otwarty || !otwarty->HasKey())
        throw Error(kBrakCertyfikatuTls + Trim(u.numer));
    auto out = std::make_shared<HttpClientCertificate>();
    // A token's key is a handle of the engine: it is handed over as it is.
    out->CertPem = Pem(*otwarty, !naTokenie, out->KeyPem);
    if (naTokenie) {
        // The shared_ptr frees one reference of its own, so one is added here; otwarty still
        // releases its own at the end.
        EVP_PKEY_up_ref(otwarty->Key());
        out->Key = std::shared_ptr<EVP_PKEY>(otwarty->Key(), EVP_PKEY_free);
    }
    return out;
}

HttpClientCertificateSource ZrodloCertyfikatuTlsP1(UstawieniaTlsP1 ustawienia)
{
    // The callable owns its copy of the settings, and each call searches the store anew.
    return [u = std::move(ustawienia)]() { return CertyfikatTlsP1(u); };
}

} // namespace qel::p1
