// The TLS certificate of the P1 clients taken from the certificate store by
// its serial number: files opened with the protected passwords (the TLS one,
// else the WS-Security one) without asking anything, numbers compared
// without blanks and letter case, and the refusals with their messages.
#include "P1CertyfikatTLS.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "support/TlsFake.h"

#include <gtest/gtest.h>

#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>

using namespace qel;
using namespace qel::p1;
using qel::test::TestCa;

namespace {

namespace fs = std::filesystem;

// A fixed key of the bytes 255 down to 224. Passwords protected with one call's key open with
// another's, because each call returns the same bytes.
SecretKey Key()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(255 - i);
    return SecretKey(b);
}

// PKCS#12 of a PEM certificate and key, its certificates hidden until the
// password is given (OpenSSL's default).
std::string Pkcs12(const TestCa::ClientPem& pem, const std::string& password)
{
    BIO* c = BIO_new_mem_buf(pem.cert.data(), static_cast<int>(pem.cert.size()));
    BIO* k = BIO_new_mem_buf(pem.key.data(), static_cast<int>(pem.key.size()));
    X509* cert = PEM_read_bio_X509(c, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(k, nullptr, nullptr, nullptr);
    // No chain certificates are added, and the zeros take OpenSSL's default encryption and
    // iteration counts.
    PKCS12* p12 = PKCS12_create(password.c_str(), "tls", key, cert, nullptr, 0, 0, 0, 0, 0);
    BIO* out = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(out, p12);
    char* data = nullptr;
    const long n = BIO_get_mem_data(out, &data);
    // BIO_get_mem_data gives a pointer into the BIO's own buffer, so the bytes are copied before
    // the BIO is freed.
    std::string der(data, static_cast<std::size_t>(n));
    BIO_free(out);
    PKCS12_free(p12);
    EVP_PKEY_free(key);
    X509_free(cert);
    BIO_free(k);
    BIO_free(c);
    return der;
}

long SerialOf(const std::string& certPem)
{
    BIO* b = BIO_new_mem_buf(certPem.data(), static_cast<int>(certPem.size()));
    X509* x = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    // A certificate that cannot be read gives 0, which equals none of the serials the test issues,
    // so it shows as a failed comparison.
    const long serial = x ? ASN1_INTEGER_get(X509_get_serialNumber(x)) : 0;
    X509_free(x);
    BIO_free(b);
    return serial;
}

} // namespace

TEST(CertyfikatTls, TheStoresEntryWithTheNumberIsOpenedWithTheProtectedPasswords)
{
    TestCa ca;
    // The process number keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("qel_p1_tls_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // An entry with another number and a password that is not among the settings. It lies in the
    // folder during every case and must not disturb the search for the right one.
    const auto other = ca.IssueClient("Inny", 0x0301, "Haslo-Innego");
    const auto pem = ca.IssueClient("Przychodnia", 0x0A1B, "Haslo-TLS");
    // Issued without a password: the key is encrypted later, when Pkcs12 packs it.
    const auto p12 = ca.IssueClient("Przychodnia P12", 0x0C0D);
    std::ofstream(dir / "a-inny.pem") << other.key << other.cert;
    std::ofstream(dir / "b-tls.pem") << pem.key << pem.cert;
    std::ofstream(dir / "c-tls.p12", std::ios::binary) << Pkcs12(p12, "Haslo-WSS");
    // No answers are prepared. The object records the questions put to it, and the check at the
    // end expects none.
    auto answers = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(answers);

    struct Case {
        const char* name;
        std::string numer, hasloTls, haslo;
        // Serials are compared as decimal text: 0x0A1B is 10 * 256 + 27 = 2587 and 0x0C0D is 12 *
        // 256 + 13 = 3085.
        std::string result;   // the serial found, or the message
    } cases[] = {
        {"a PEM file with the TLS password, number in small letters without blanks", "0a1b", "Haslo-TLS", "Inne", "2587"},
        {"a PKCS#12 file whose certificates are hidden, the WS-Security password", " 0C 0D ", "", "Haslo-WSS", "3085"},
        {"no entry with the number", "99 01", "Haslo-TLS", "", "Brak certyfikatu TLS o numerze 99 01"},
        {"a wrong password", "0A 1B", "Zle", "", "Błędne hasło certyfikatu b-tls.pem"},
        {"no number", "", "Haslo-TLS", "", "Brak numeru certyfikatu TLS"},
    };
    for (const auto& c : cases) {
        UstawieniaTlsP1 u;
        u.numer = c.numer;
        u.tabela = "SYSTEMU_DANE";
        u.klucz = Key();
        // The second argument ties the value to its table and column, and it has to agree with
        // u.tabela for the password to open.
        u.hasloTls = ProtectSecret(c.hasloTls, "SYSTEMU_DANE.P1_HASLO_TLS", u.klucz);
        u.haslo = ProtectSecret(c.haslo, "SYSTEMU_DANE.P1_HASLO", u.klucz);
        u.magazyn.katalogCertyfikatow = dir.string();
        std::string result;
        try {
            const auto cert = CertyfikatTlsP1(u);
            result = std::to_string(SerialOf(cert->CertPem));
            EXPECT_FALSE(cert->KeyPem.empty()) << c.name;
        } catch (const Error& e) {
            result = e.what();
        }
        EXPECT_EQ(result, c.result) << c.name;
    }
    // A password stored under another column does not open anything.
    UstawieniaTlsP1 moved;
    moved.numer = "0A1B";
    // The password was protected for SYSTEMU_DANE but the settings name FIRMY. Key, number and
    // password are right, so the table alone causes the refusal.
    moved.tabela = "FIRMY";
    moved.klucz = Key();
    moved.hasloTls = ProtectSecret("Haslo-TLS", "SYSTEMU_DANE.P1_HASLO_TLS", moved.klucz);
    moved.magazyn.katalogCertyfikatow = dir.string();
    EXPECT_THROW(CertyfikatTlsP1(moved), Error);
    // The interaction is shared by the whole process, so the earlier one is put back for the tests
    // that follow.
    SetUserInteraction(previous);
    EXPECT_EQ(answers->secretQuestions, std::vector<std::string>{});
    std::error_code ec;
    // The overload with an error code does not throw when the folder cannot be removed.
    fs::remove_all(dir, ec);
}
