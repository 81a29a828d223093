// The P1 certificate settings: the firm that owns the unit, else the
// installation's row; passwords revealed in memory only, under their own
// table and column, older Base64 values still read.
#include "P1CertyfikatTLS.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelSecret.h"
#include "support/P1PartiesDatabase.h"

#include <gtest/gtest.h>

#include <openssl/rand.h>

using namespace qel;
using namespace qel::p1;
using qel::test::P1PartiesDatabase;

namespace {

// Random on each call, so two calls give different keys. A test that protects and opens a password
// has to keep one key for both.
SecretKey TestKey()
{
    std::array<unsigned char, 32> bytes{};
    RAND_bytes(bytes.data(), static_cast<int>(bytes.size()));
    return SecretKey(bytes);
}

} // namespace

TEST(CertyfikatyP1, TheOwnerFirmsRowElseTheInstallations)
{
    P1PartiesDatabase db;
    const SecretKey key = TestKey();
    db.Firma({{"P1_CERT_P1", Variant("WSS firmy")},
              {"P1_HASLO", Variant(ProtectSecret("Haslo firmy", "FIRMY.P1_HASLO", key))},
              {"P1_CERT_TLS", Variant("TLS firmy")},
              {"P1_HASLO_TLS", Variant("")},
              {"P1_TLS_NUMER", Variant("01 23")}});
    // One row mixes both forms of storage: the WS-Security password as older Base64 and the TLS
    // password protected under its column.
    db.Exec("UPDATE SYSTEMU_DANE SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_CERT_TLS = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ?",
            {Variant("WSS systemu"), Variant(EncodeBase64Utf8("Stare hasło")), Variant("TLS systemu"),
             Variant(ProtectSecret("Haslo TLS", "SYSTEMU_DANE.P1_HASLO_TLS", key)), Variant("AB")});
    struct Case {
        const char* name;
        // 0 stands for a unit without an owner and 99 for an owner that has no row. Both have to
        // end at the installation's row.
        std::int64_t owner;
        std::string table, certP1, certTls, number, password, tlsPassword;
    } cases[] = {
        {"the owner firm; an empty TLS password takes the WS-Security one", 1, "FIRMY", "WSS firmy", "TLS firmy",
         "01 23", "Haslo firmy", "Haslo firmy"},
        {"no owner: the installation's row, an older Base64 password", 0, "SYSTEMU_DANE", "WSS systemu", "TLS systemu",
         "AB", "Stare hasło", "Haslo TLS"},
        {"an owner without a row", 99, "SYSTEMU_DANE", "WSS systemu", "TLS systemu", "AB", "Stare hasło", "Haslo TLS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CertyfikatyP1 read = OdczytajCertyfikatyP1(*db.session, c.owner);
        EXPECT_EQ(read.tabela, c.table);
        EXPECT_EQ(read.certP1, c.certP1);
        EXPECT_EQ(read.certTls, c.certTls);
        EXPECT_EQ(read.numerTls, c.number);
        EXPECT_EQ(HasloP1(read, key), c.password);
        // Takes both stored passwords because an empty TLS one is replaced by the WS-Security one:
        // the firm's row has an empty P1_HASLO_TLS and gives "Haslo firmy". The table is passed
        // along since it is part of what the values were protected under.
        EXPECT_EQ(HasloTlsP1(read.hasloTls, read.haslo, read.tabela, key), c.tlsPassword);
        // The table travels with the settings so that the passwords are later opened under the
        // table they were read from.
        const UstawieniaTlsP1 u = UstawieniaTls(read, key, {});
        EXPECT_EQ(u.numer, c.number);
        EXPECT_EQ(u.tabela, c.table);
    }
}

TEST(CertyfikatyP1, AProtectedPasswordOfAnotherColumnIsRefused)
{
    P1PartiesDatabase db;
    const SecretKey key = TestKey();
    // Copied from the TLS column: it does not open as the WS-Security one.
    db.Firma({{"P1_HASLO", Variant(ProtectSecret("Haslo", "FIRMY.P1_HASLO_TLS", key))}});
    const CertyfikatyP1 read = OdczytajCertyfikatyP1(*db.session, 1);
    EXPECT_THROW(HasloP1(read, key), Error);
    // A new random key is refused as well, with the same exception type as the wrong column.
    EXPECT_THROW(HasloP1(read, TestKey()), Error);
}
