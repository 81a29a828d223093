// The signing service over a real database: the time-stamping server address
// from the logged-in user's rights text, else the program variables; the
// batch guard loading a person's stored certificate with its protected
// password.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelLogin.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dOsoby.h"
#include "dXMLSecure.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SigningFixture.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

const std::string kPass = "Cert#Haslo1";
const std::string kDoc = "<dokument><a>1</a></dokument>";

// Adds people who can log in, and a running program, to the register database. MakePerson must
// come before LogIn for the same login, and the remembered certificate is dropped before and after
// each test.
class PodpisOsoby : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        previous_ = SetUserInteraction(std::make_shared<ScriptedInteraction>());
        ZapomnijCert();
    }
    void TearDown() override
    {
        ZapomnijCert();
        // A test that never logged in, or that reset the program itself, has nothing to log out.
        // Where there is a program, the logout needs it alive, so it comes before the reset.
        if (program_)
            Logout(*program_);
        program_.reset();
        system_.reset();
        SetUserInteraction(previous_);
    }
    // Creates a person in two steps: the ordinary fields go through the data module, then a direct
    // UPDATE writes the password hash and the rights text, which need the key of the saved row.
    // Returns that key.
    std::int64_t MakePerson(const std::string& login, const std::string& prawa)
    {
        TdmOsoby dm(*system_);
        dm.OsobyOtworz(0);
        dm.Osoby.FieldByName("NAZWISKO").SetAsString("Lekarz");
        dm.Osoby.FieldByName("IMIE").SetAsString("Jan");
        dm.Osoby.FieldByName("PLEC").SetAsString("M");
        dm.Osoby.FieldByName("NUMER").SetAsString("L-" + login);
        dm.Osoby.FieldByName("NAZWA").SetAsString(login);
        dm.Osoby.FieldByName("CZYUZYTKOWNIK").SetAsString("T");
        dm.Osoby.FieldByName("AKTYWNA").SetAsString("T");
        dm.OsobyZapisz();
        const std::int64_t klucz = dm.KluczOsoby();
        Exec("UPDATE OSOBY SET HASLO = ?, OSTATNIAZMHASLA = CURRENT_TIMESTAMP, PRAWA = ? WHERE KLUCZ = ?",
             {Variant(HashPassword("Jan#Haslo123", 1000)), Variant(prawa), Variant(klucz)});
        // The login goes into the statement as it stands, because a name in a GRANT can't be a
        // parameter. It therefore has to be a plain SQL identifier, such as JANL.
        db_->Db().ExecuteImmediate("GRANT QEL_USER TO USER " + login);
        return klucz;
    }
    // Starts a program whose settings hold one profile pointing at the test database; r.profile
    // must match that section name. The password is the one MakePerson hashed, so any person made
    // there can log in.
    void LogIn(const std::string& login)
    {
        program_ = std::make_unique<TQelProgram>("DOZODOR", "Dozodor", 17.02, 17.02);
        program_->SetIniText("[Testowa]\nSERVER NAME=" + db_->Path() + "\n[PROGRAM]\nLOG=" +
                             qel::test::PrivateTempDir() + "/podpis.log\n");
        LoginRequest r;
        r.profile = "Testowa";
        r.login = login;
        r.password = "Jan#Haslo123";
        Login(*program_, r);
    }

    std::unique_ptr<TQelProgram> program_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(PodpisOsoby, TheServerAddressComesFromTheUserElseTheVariables)
{
    MakePerson("JANL", "[PodpisElektroniczny]\r\nSerwerZnakowaniaCzasem=http://tsa.uzytkownika/\r\n");
    // This rights text has no signing section, so the lookup must move on to the program
    // variables.
    MakePerson("ANNAL", "[Ogolne]\r\nTylkoWlasniPacjenci=T\r\n");
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?",
         {Variant(std::string("[PodpisElektroniczny]\r\nSerwerZnakowaniaCzasem=http://tsa.programu/\r\n"))});
    // The variables already hold an address here, yet without a logged-in program the answer is
    // empty.
    EXPECT_EQ(AdresSerweraZnakowaniaCzasem(), "");   // no program
    LogIn("JANL");
    EXPECT_EQ(AdresSerweraZnakowaniaCzasem(), "http://tsa.uzytkownika/");
    // Read afresh, not from the text loaded at login.
    Exec("UPDATE OSOBY SET PRAWA = NULL WHERE NAZWA = 'JANL'");
    EXPECT_EQ(AdresSerweraZnakowaniaCzasem(), "http://tsa.programu/");
    // The first program is logged out and released before LogIn puts a new one into program_; a
    // plain overwrite would destroy it while still logged in.
    Logout(*program_);
    program_.reset();
    LogIn("ANNAL");
    EXPECT_EQ(AdresSerweraZnakowaniaCzasem(), "http://tsa.programu/");
}

// Follows a certificate from storage to signing: it is saved with its password under the
// installation key, loaded by the guard, used without any question, and forgotten when the guard's
// scope ends.
TEST_F(PodpisOsoby, TheBatchGuardLoadsThePersonsStoredCertificate)
{
    using namespace qel::testing;
    CertOptions caOptions;
    caOptions.ca = true;
    caOptions.cn = "CA";
    const Issued ca = Issue(caOptions, nullptr);
    const Issued user = Issue(CertOptions{}, &ca);
    std::array<unsigned char, 32> bytes{};
    bytes.fill(7);
    // The byte value doesn't matter; what counts is that storing and loading use the same key, and
    // that the key at the end differs from it.
    const SecretKey key(bytes);

    const std::int64_t withCert = MakePerson("JANL", "");
    const std::int64_t without = MakePerson("ANNAL", "");
    {
        // The data module gets the key because ZapiszHCert needs it to protect the password. The
        // certificate is converted under that same password, and both reach the database with
        // OsobyZapisz.
        TdmOsoby dm(*system_, key);
        dm.OsobyOtworz(withCert);
        dm.ZapiszHCert(kPass);
        dm.Osoby.FieldByName("CERT").SetAsString(KonwersjaCertyfikatu(user.pkcs12(kPass), kPass));
        dm.OsobyZapisz();
    }
    {
        StrazCertyfikatu guard(*system_, key, withCert);
        EXPECT_TRUE(JestPamietanyCert());
        // PodpiszXML gets neither a certificate nor a password here, so success shows that it took
        // the one the guard had loaded.
        ASSERT_TRUE(PodpiszXML(kDoc, OpcjePodpisu{})) << BladPodpisu();
    }
    // The guard's destructor has run at the closing brace, so the certificate must be gone.
    EXPECT_FALSE(JestPamietanyCert());
    {
        // No stored certificate: caching is on and nothing is loaded yet.
        StrazCertyfikatu guard(*system_, key, without);
        EXPECT_FALSE(JestPamietanyCert());
        EXPECT_FALSE(PodpiszXML(kDoc, OpcjePodpisu{}));
        EXPECT_EQ(BladPodpisu(), "Brak ważnego certyfikatu w systemie");
    }
    // A wrong installation key does not reveal the password: the guard fails
    // before anything is cached.
    std::array<unsigned char, 32> other{};
    other.fill(9);
    // A constructor that throws gets no destructor call, so StrazCertyfikatu can't rely on its own
    // cleanup here; the next check shows that no certificate stays remembered.
    EXPECT_THROW(StrazCertyfikatu(*system_, SecretKey(other), withCert), Error);
    EXPECT_FALSE(JestPamietanyCert());
}

} // namespace
