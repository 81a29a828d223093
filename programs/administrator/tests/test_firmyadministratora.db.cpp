// The administrator's firm form without its window: which fields a firm
// shows by its group, provider type and role, the medical chambers, and a
// firm's P1 certificates loaded from a PKCS#12 file made by the test, kept
// protected with their password and read back by the P1 clients.
#include "P1CertyfikatTLS.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelSecret.h"
#include "dCertyfikatySystemu.h"
#include "dFirmy.h"
#include "dFirmyAdministratora.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "support/QelTempDatabase.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

namespace {

class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

SecretKey TestKey()
{
    std::array<unsigned char, 32> bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(90 + i);
    return SecretKey(bytes);
}

TEST(FirmyAdministratora, TheFieldsAFirmShows)
{
    const std::string izba = "Nr rejestr. praktyki lekarskiej w Izbie Lekarskiej";
    const std::string podmiot = "Nr rejestr. podmiotów wyk.działalność leczniczą (cz. I kodu MZ)";
    struct Przypadek {
        const char* grupa;
        const char* typ;
        bool wlasciciel;
        bool jednostki;
        WidocznoscFirmy wynik;
    };
    const Przypadek przypadki[] = {
        {"U", "", false, false, {true, false, podmiot, false, false}},
        {"K", "PL", false, false, {false, false, podmiot, false, false}},
        {"", "PR", false, false, {false, true, izba, false, false}},
        {"", "OF", true, false, {false, false, podmiot, true, false}},
        {"", "PL", false, true, {false, false, podmiot, true, true}},
        {"U", "PR", true, true, {true, true, izba, true, true}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(WidocznoscPolFirmy(p.grupa, p.typ, p.wlasciciel, p.jednostki), p.wynik)
            << p.grupa << "/" << p.typ << "/" << p.wlasciciel << "/" << p.jednostki;
    ASSERT_EQ(IzbyLekarskie().size(), 24u);
    EXPECT_EQ(IzbyLekarskie().front(), "2.16.840.1.113883.3.4424.2.4.50=Izba Lekarska w Białymstoku");
    EXPECT_EQ(IzbyLekarskie()[21], "2.16.840.1.113883.3.4424.2.4.72=Wojskowa Izba Lekarska");
    EXPECT_EQ(IzbyLekarskie().back(), "2.16.840.1.113883.3.4424.2.4.75=Izba Lekarska w Częstochowie");
}

TEST(FirmyAdministratora, AFirmsCertificatesAreKeptProtectedAndReadByTheP1Clients)
{
    test::TempDatabase db;
    std::shared_ptr<Transaction> work;
    TdmSystem system(db.Db(), [&] { return work.get(); });
    {
        Transaction tr(db.Db());
        ExecuteSql(tr, "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (70, 'Praktyka lekarska')");
        tr.Commit();
    }
    const SecretKey key = TestKey();
    FirmyProgramContext context;
    context.Secrets = key;
    TdmFirmy dm(system, context);
    // The firm has no tax number: the save asks nothing here.
    dm.BezPytan = true;
    dm.FirmyOtworz(70);
    qel::testing::CertOptions options;
    options.cn = "Praktyka lekarska TLS";
    const qel::testing::Issued issued = qel::testing::Issue(options, nullptr);
    const std::string p12 = issued.pkcs12("haslo-p12");
    auto kolumny = [&] {
        Transaction tr(db.Db(), TransactionOptions{TransactionMode::ReadOnly});
        p1::CertyfikatyP1 c;
        Statement st(tr, "SELECT P1_CERT_P1, P1_HASLO, P1_CERT_TLS, P1_HASLO_TLS, P1_TLS_NUMER FROM FIRMY "
                         "WHERE KLUCZ = 70");
        ResultSet rs = st.Open();
        if (rs.Next()) {
            auto tekst = [&](unsigned i) { return rs.IsNull(i) ? std::string() : rs.Value(i).AsString(); };
            c = {tekst(0), tekst(1), tekst(2), tekst(3), tekst(4), "FIRMY"};
        }
        rs.Close();
        tr.Commit();
        return c;
    };

    // Without the firm's password the file is refused and nothing changes.
    try {
        WczytajCertyfikatFirmy(dm, "certyfikat.p12", p12, false, kHasloDomyslneCertyfikatu);
        ADD_FAILURE() << "accepted without a password";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak hasła certyfikatu");
    }
    EXPECT_EQ(dm.Firmy.FieldByName("P1_CERT_P1").AsString(), "");

    // With it: converted here, both certificates stored protected.
    dm.ZapiszSekret("P1_HASLO", "haslo-p12");
    WczytajCertyfikatFirmy(dm, "certyfikat.P12", p12, false, kHasloDomyslneCertyfikatu);
    WczytajCertyfikatFirmy(dm, "certyfikat.pfx", p12, true, kHasloDomyslneCertyfikatu);
    dm.FirmyZapisz();
    const p1::CertyfikatyP1 c = kolumny();
    for (const std::string* stored : {&c.certP1, &c.haslo, &c.certTls})
        EXPECT_EQ(stored->rfind(kSecretPrefix, 0), 0u) << *stored;
    EXPECT_EQ(c.certP1.find("PRIVATE KEY"), std::string::npos);
    EXPECT_EQ(p1::HasloP1(c, key), "haslo-p12");
    const std::string pem = p1::CertyfikatWssP1(c, key);
    // The key is encrypted anew at each conversion; the certificate is the file's.
    auto certyfikat = [](const std::string& text) { return text.substr(text.find("-----BEGIN CERTIFICATE-----")); };
    EXPECT_EQ(certyfikat(pem), certyfikat(KonwersjaCertyfikatu(p12, "haslo-p12")));
    EXPECT_GT(DataWaznosciCert(pem, p1::HasloP1(c, key)), 0);
    std::string numer, nazwa;
    DaneCertyfikatu(p1::CertyfikatTlsPemP1(c, key), "haslo-p12", numer, nazwa);
    EXPECT_EQ(c.numerTls, numer);
    EXPECT_FALSE(numer.empty());

    // A PEM loaded for a firm without a password gives it the default one;
    // "Usuń" clears the TLS certificate and its number.
    dm.FirmyOtworz(70);
    dm.ZapiszSekret("P1_HASLO", "");
    WczytajCertyfikatFirmy(dm, "certyfikat.pem", pem, false, kHasloDomyslneCertyfikatu);
    UsunCertyfikatFirmy(dm, true);
    dm.FirmyZapisz();
    const p1::CertyfikatyP1 po = kolumny();
    EXPECT_EQ(p1::HasloP1(po, key), "AnfBqjpj");
    EXPECT_EQ(p1::CertyfikatWssP1(po, key), pem);
    EXPECT_EQ(po.certTls, "");
    EXPECT_EQ(po.numerTls, "");
}

} // namespace
