// The installation's P1 certificates: a PKCS#12 made by the test converted
// to PEM and stored protected with its password, the refusal without a
// password, a PEM without one given the installation's default password.
#include "QelFirebird.h"
#include "QelSecret.h"
#include "dCertyfikatySystemu.h"
#include "dXMLSecure.h"
#include "dZmienneSystemu.h"
#include "support/QelTempDatabase.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

namespace {

// Prepares a P1 certificate, places it in the installation's data module and checks what ends up
// in SYSTEMU_DANE. PrzygotujCertyfikatP1 yields a PEM with its password, UstawCertyfikatP1 puts
// both into an opened TdmZmienneSystemu, and Zapisz writes them in the caller's transaction. The
// tests then read the columns back in separate read-only transactions and reveal them with the key
// the module was given. The databases are made without options, so the schema set by the
// environment has to be in place before a test starts.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
// Registered during static initialization, so SetUp runs ahead of the first test. GoogleTest owns
// the environment and deletes it; the pointer is just there to make the call happen.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

SecretKey TestKey()
{
    std::array<unsigned char, 32> bytes{};
    // The bytes run from 200 down to 169, the same on each call, so a value protected with one
    // TestKey() can be revealed with another.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(200 - i);
    return SecretKey(bytes);
}

// Reads in a transaction of its own, so it sees committed data and not what a test still has open.
// NULL comes back as an empty string, which is how a certificate not yet saved looks here.
std::string Column(test::TempDatabase& db, const std::string& column)
{
    Transaction tr(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
    const Variant v = QueryValue(tr, "SELECT FIRST 1 " + column + " FROM SYSTEMU_DANE");
    tr.Commit();
    return v.IsNull() ? std::string() : v.AsString();
}

TEST(CertyfikatySystemu, APkcs12IsConvertedHereAndStoredProtected)
{
    qel::testing::CertOptions options;
    options.cn = "Przychodnia Testowa TLS";
    const qel::testing::Issued issued = qel::testing::Issue(options, nullptr);
    const std::string p12 = issued.pkcs12("haslo-p12");

    // Without its password the file is refused before anything is stored.
    try {
        PrzygotujCertyfikatP1("cert.P12", p12, "", false, kHasloDomyslneCertyfikatu);
        ADD_FAILURE() << "accepted without a password";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), kBrakHaslaCertyfikatu);
    }
    EXPECT_THROW(PrzygotujCertyfikatP1("cert.pfx", p12, "zle-haslo", false, kHasloDomyslneCertyfikatu), Error);

    test::TempDatabase db;
    const SecretKey key = TestKey();
    // Both rounds share one database: the second finds the row saved by the first, and its TLS
    // column must still be empty before its own save.
    for (const bool tls : {false, true}) {
        const CertyfikatP1 c = PrzygotujCertyfikatP1("cert.p12", p12, "haslo-p12", tls, kHasloDomyslneCertyfikatu);
        EXPECT_NE(c.pem.find("-----BEGIN"), std::string::npos);
        TdmZmienneSystemu dane(key);
        {
            // Committed after the certificate is set but before Zapisz, so a write made too early
            // would show in the column read below.
            Transaction tr(db.Db());
            dane.Otworz(tr);
            UstawCertyfikatP1(dane, c, tls);
            tr.Commit();
        }
        // Loaded, not saved: nothing is stored until the save.
        EXPECT_EQ(Column(db, tls ? "P1_CERT_TLS" : "P1_CERT_P1"), "");
        EXPECT_EQ(dane.Kolumna(tls ? "P1_HASLO_TLS" : "P1_HASLO"), "haslo-p12");
        Transaction tr(db.Db());
        dane.Zapisz(tr);
        tr.Commit();
        const TQelParamList variables(Column(db, "ZMIENNE"));
        const std::string certColumn = tls ? "P1_CERT_TLS" : "P1_CERT_P1";
        const std::string passwordColumn = tls ? "P1_HASLO_TLS" : "P1_HASLO";
        const std::string storedCert = Column(db, certColumn);
        const std::string storedPassword = Column(db, passwordColumn);
        // rfind with position 0 can match at the start alone, so 0 means that the value begins
        // with the prefix.
        EXPECT_EQ(storedCert.rfind(kSecretPrefix, 0), 0u) << certColumn;
        EXPECT_EQ(storedPassword.rfind(kSecretPrefix, 0), 0u) << passwordColumn;
        EXPECT_EQ(storedCert.find("PRIVATE KEY"), std::string::npos);
        EXPECT_EQ(RevealSecret(storedCert, "SYSTEMU_DANE." + certColumn, key), c.pem);
        EXPECT_EQ(RevealSecret(storedPassword, "SYSTEMU_DANE." + passwordColumn, key), "haslo-p12");
        // The stored certificate is one the signing service reads with its
        // password: the P1 exchange's WS-Security signature is made with it.
        const std::string pem = RevealSecret(storedCert, "SYSTEMU_DANE." + certColumn, key);
        const std::string haslo = RevealSecret(storedPassword, "SYSTEMU_DANE." + passwordColumn, key);
        EXPECT_GT(DataWaznosciCert(pem, haslo), 0);
        const std::string koperta =
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
            "<soapenv:Body><zapis>1</zapis></soapenv:Body></soapenv:Envelope>";
        // Stops the test on failure, because the signed text is fetched from WynikPodpisu
        // afterwards and means something only after a successful signing.
        ASSERT_TRUE(PodpiszWSS(koperta, pem, haslo, "")) << BladPodpisu();
        EXPECT_NE(WynikPodpisu().find("<wsse:BinarySecurityToken"), std::string::npos);
        EXPECT_NE(WynikPodpisu().find("<ds:SignatureValue>"), std::string::npos);
        if (tls) {
            std::string numer, nazwa;
            DaneCertyfikatu(c.pem, "haslo-p12", numer, nazwa);
            // The TLS certificate's number has a column of its own, while its name is kept among
            // the parameters in ZMIENNE.
            EXPECT_EQ(Column(db, "P1_TLS_NUMER"), numer);
            EXPECT_FALSE(numer.empty());
            EXPECT_EQ(variables.ReadAsString("Domyslne", "P1_TLS_NAZWA"), nazwa);
            EXPECT_NE(nazwa.find("Przychodnia Testowa TLS"), std::string::npos) << nazwa;
        }
    }
}

TEST(CertyfikatySystemu, APemWithoutAPasswordGetsTheInstallationsDefault)
{
    const qel::testing::Issued issued = qel::testing::Issue({}, nullptr);
    TQelParamList ini;
    // An empty parameter list gives the built-in password; once the key is written, its value
    // wins.
    EXPECT_EQ(HasloDomyslneCertyfikatu(ini), "AnfBqjpj");
    ini.WriteAsString("PROGRAM", kHasloDomyslneCertyfikatuKlucz, "Inne-Haslo-1");
    EXPECT_EQ(HasloDomyslneCertyfikatu(ini), "Inne-Haslo-1");
    // The password argument is empty, so the default passed last opens the bundle and becomes the
    // certificate's password.
    const CertyfikatP1 c =
        PrzygotujCertyfikatP1("cert.pem", issued.pemBundle("Inne-Haslo-1"), "", false, HasloDomyslneCertyfikatu(ini));
    EXPECT_EQ(c.haslo, "Inne-Haslo-1");
    test::TempDatabase db;
    TdmZmienneSystemu dane(TestKey());
    Transaction tr(db.Db());
    dane.Otworz(tr);
    UstawCertyfikatP1(dane, c, false);
    dane.Zapisz(tr);
    tr.Commit();
    const std::string stored = Column(db, "P1_HASLO");
    EXPECT_TRUE(IsProtectedSecret(stored));
    EXPECT_EQ(stored.find("Inne-Haslo-1"), std::string::npos);
    EXPECT_EQ(RevealSecret(stored, "SYSTEMU_DANE.P1_HASLO", TestKey()), "Inne-Haslo-1");
}

} // namespace
