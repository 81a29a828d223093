// The kept passwords registered again on the test server (scripts/
// fbserver.sh): a new account and an existing one get their kept passwords
// and log in with them, the kept passwords are cleared; one that breaks the
// password rules is a remark and stays kept; SYSDBA's row and a password
// verifier are left alone; the job switches RejestracjaHasla off.
#include "dPraceSystemowe.h"

#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelPasswordHash.h"
#include "QelSecret.h"
#include "dDataBase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

using namespace qel;

namespace {

// Runs OdtworzHasla once against a temporary database on the test server, with five rows of OSOBY
// that each stand for a different case. SetUp makes the database, the key, one existing account
// and the rows, then switches the job's variable on. The test collects the remarks and the
// progress count through PostepPracy and afterwards checks logins, accounts and the HASLO column.
// Accounts belong to the server and not to the temporary database, so TearDown has to delete them
// by name.
class OdtwarzanieHaselTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp with baza_ and db_ still null; TearDown runs even then and tests
        // baza_ before using it.
        if (!test::TargetAvailable(test::DbTarget::Server))
            GTEST_SKIP() << "accounts need the test server (scripts/fbserver.sh)";
        test::TempDatabaseOptions o;
        o.schema = test::DbSchema::Main;
        db_ = std::make_unique<test::TempDatabase>(test::DbTarget::Server, o);
        baza_ = std::make_unique<TdmDataBase>();
        baza_->Connect(db_->Options());
        // The validator's error text comes back in the remark on the refused person. "krotkie" has
        // 7 characters and fails; "Nowe.Haslo1" has 11 and passes.
        baza_->SetPasswordValidator([](const std::string&, const std::string& haslo) {
            if (haslo.size() < 8)
                throw Error("Hasło jest za krótkie.");
        });
        const std::string plik = test::PrivateTempDir() + "/klucz-" + std::to_string(::getpid()) + ".key";
        CreateSecretKeyFile(plik);
        klucz_ = LoadSecretKey(plik);
        // The process number keeps the logins of two runs on the same server apart.
        const std::string stem = "qel_odtw_" + std::to_string(::getpid());
        nowy_ = stem + "_n";
        istniejacy_ = stem + "_i";
        zly_ = stem + "_z";
        weryfikator_ = stem + "_w";
        // Only this account exists before the job, with a password different from the kept one, so
        // a later login shows which of the two is in force.
        baza_->NewUser(istniejacy_, "Stare.Haslo1", "Kowal", "", "Jan");
        Osoba(201, nowy_, "Nowak", "Anna", ProtectSecret("Nowe.Haslo1", kKolumnaZachowanegoHasla, klucz_));
        Osoba(202, istniejacy_, "Kowal", "Jan", ProtectSecret("Kolejne.Haslo2", kKolumnaZachowanegoHasla, klucz_));
        Osoba(203, zly_, "Zieliński", "Piotr", ProtectSecret("krotkie", kKolumnaZachowanegoHasla, klucz_));
        // A verifier made by HashPassword instead of a secret under the key: there is no password
        // to recover from it, so the job has to pass the row over.
        Osoba(204, weryfikator_, "Wiśniewska", "Ewa", HashPassword("Jakies.Haslo9"));
        // The same kind of secret as in rows 201 to 203, so the form of the value cannot be what
        // keeps this row out of the job.
        Exec("UPDATE OSOBY SET HASLO = ? WHERE KLUCZ = 1",
             {Variant(ProtectSecret("Sysdba.Haslo1", kKolumnaZachowanegoHasla, klucz_))});
        TQelParamList zmienne;
        {
            // The variables are one text: it is read whole, one entry is changed and the whole is
            // written back, which keeps the other entries.
            Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
            zmienne.SetParamText(QueryValue(tr, "SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
            tr.Commit();
        }
        zmienne.WriteAsBoolean("Firma", "RejestracjaHasla", true);
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(zmienne.GetParamText())});
    }
    void TearDown() override
    {
        // An account left by a failed test would stay on the server, so all four names are tried,
        // also those the job should never have registered.
        if (baza_ && baza_->Connected())
            for (const std::string& l : {nowy_, istniejacy_, zly_, weryfikator_})
                try {
                    if (baza_->IsUser(l))
                        baza_->DeleteUser(l);
                } catch (const std::exception& e) {
                    // The error is recorded and swallowed inside the loop, so one account that
                    // cannot be deleted does not keep the others from being tried.
                    ADD_FAILURE() << "account " << l << " left on the server: " << e.what();
                }
        // baza_ is connected to the database that db_ made, so it goes first.
        baza_.reset();
        db_.reset();
    }
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        // Each call commits its own transaction, because the job works through the connection of
        // baza_ and would not see uncommitted rows.
        Transaction tr(db_->Db());
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    void Osoba(int klucz, const std::string& login, const char* nazwisko, const char* imie, const std::string& haslo)
    {
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWA, NAZWISKO, IMIE, CZYUZYTKOWNIK, HASLO) VALUES (?, ?, ?, ?, 'T', ?)",
             {Variant(klucz), Variant(login), Variant(nazwisko), Variant(imie), Variant(haslo)});
    }
    // Tries a separate connection under the given login. Any exception counts as a refusal, so a
    // false says most next to a true for the same account with another password.
    bool Loguje(const std::string& login, const std::string& haslo)
    {
        ConnectionOptions o = db_->Options();
        o.user = login;
        o.password = haslo;
        try {
            Connection c(o);
            c.Connect();
            c.Disconnect();
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    std::unique_ptr<test::TempDatabase> db_;
    std::unique_ptr<TdmDataBase> baza_;
    SecretKey klucz_;
    std::string nowy_, istniejacy_, zly_, weryfikator_;
};

TEST_F(OdtwarzanieHaselTest, KeptPasswordsReachTheServerAndAreCleared)
{
    std::vector<std::string> uwagi;
    int licznik = 0;
    PostepPracy p;
    // With dopisz the text is added to the last remark, so a remark sent in pieces is still one
    // entry; the test for empty guards back() on an empty vector.
    p.uwaga = [&](const std::string& t, bool dopisz) {
        if (dopisz && !uwagi.empty())
            uwagi.back() += t;
        else
            uwagi.push_back(t);
    };
    p.licznik = [&] { ++licznik; };
    // Two passwords are set, but the counter reaches 3 because the refused person counts as
    // handled. SYSDBA and the holder of the verifier give neither a remark nor a count.
    EXPECT_EQ(OdtworzHasla(*baza_, klucz_, p), 2);
    ASSERT_EQ(uwagi.size(), 3u);
    // The remarks follow the surnames and not KLUCZ: Kowal is row 202 and comes before Nowak, row
    // 201.
    EXPECT_EQ(uwagi[0], "Kowal Jan -> hasło zmienione");
    EXPECT_EQ(uwagi[1], "Nowak Anna -> hasło zmienione");
    EXPECT_EQ(uwagi[2], "Zieliński Piotr -> błąd : Hasło jest za krótkie.");
    EXPECT_EQ(licznik, 3);

    EXPECT_TRUE(Loguje(nowy_, "Nowe.Haslo1"));
    EXPECT_TRUE(Loguje(istniejacy_, "Kolejne.Haslo2"));
    EXPECT_FALSE(Loguje(istniejacy_, "Stare.Haslo1"));
    // The refused password must not leave a new account behind.
    EXPECT_FALSE(baza_->IsUser(zly_));
    EXPECT_FALSE(baza_->IsUser(weryfikator_));
    EXPECT_TRUE(Value("SELECT HASLO FROM OSOBY WHERE KLUCZ = 201").IsNull());
    EXPECT_TRUE(Value("SELECT HASLO FROM OSOBY WHERE KLUCZ = 202").IsNull());
    // The kept password is still readable under the same key and column name, so it was not
    // altered by the failed attempt.
    EXPECT_EQ(RevealSecret(Value("SELECT HASLO FROM OSOBY WHERE KLUCZ = 203").AsString(), kKolumnaZachowanegoHasla,
                           klucz_),
              "krotkie");
    EXPECT_TRUE(IsPasswordVerifier(Value("SELECT HASLO FROM OSOBY WHERE KLUCZ = 204").AsString()));
    EXPECT_FALSE(Value("SELECT HASLO FROM OSOBY WHERE KLUCZ = 1").IsNull());
    TQelParamList zmienne(Value("SELECT ZMIENNE FROM SYSTEMU_DANE").AsString());
    // The fallback passed is true, so a false has to come from the stored variable.
    EXPECT_FALSE(zmienne.ReadAsBoolean("Firma", "RejestracjaHasla", true));
}

} // namespace
