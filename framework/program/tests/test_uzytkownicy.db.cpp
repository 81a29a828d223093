// A user's e-WUŚ logins per NFZ installation: stored in the person's
// settings with the password protected, read back by the program the user
// logs into, older Base64 passwords protected at the next save, removal
// keeping the rest of the settings.
#include "QelEncoding.h"
#include "QelSecret.h"
#include "QelText.h"
#include "dUzytkownicy.h"
#include "support/ProgramTestDb.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

namespace {

// Shares one secret key between the tests and the program under test: SetUp loads the key file
// into klucz_ and names the same file in the program's ini text. What Zapisz protects with klucz_
// can therefore be read by the program after a login; with two different keys that part would
// fail.
class Uzytkownicy : public test::ProgramDbTest {
protected:
    void SetUp() override
    {
        ProgramDbTest::SetUp();
        const std::string plik = test::PrivateTempDir() + "/klucz-uzytkownicy";
        CreateSecretKeyFile(plik);
        klucz_ = LoadSecretKey(plik);
        program_->SetIniText(IniText() + "[PROGRAM]\nKluczSekretow=" + plik + "\n");
    }
    std::string Prawa(int osoba) { return Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(osoba)}).AsString(); }
    // Commits before returning, so a following Odczytaj, which reads in a transaction of its own,
    // sees the stored text.
    void Zapisz(int osoba, int instalacja, const LogowanieUslugi& l)
    {
        Transaction tr(db_->Db());
        ZapiszLogowanieUslugi(tr, osoba, kUslugaEwus, instalacja, l, klucz_);
        tr.Commit();
    }
    LogowanieUslugi Odczytaj(int osoba, int instalacja)
    {
        Transaction tr(db_->Db());
        const LogowanieUslugi l = OdczytajLogowanieUslugi(tr, osoba, kUslugaEwus, instalacja, klucz_);
        tr.Commit();
        return l;
    }
    SecretKey klucz_;
};

TEST_F(Uzytkownicy, EwusLoginsPerInstallationAreStoredProtected)
{
    const int lekarz = MakeUser("LEKARZ7", "Lekarz#Haslo77");
    // Settings as they stood before: an unrelated section and a Base64 password for installation
    // 3. The save below concerns installation 7, so whatever changes in EWUS.3 comes from the save
    // going over the other sections too.
    Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?",
         {Variant("[Ogolne]\nTylkoWlasniPacjenci=T\n[EWUS.3]\nUSR=stary\nPSW=" + EncodeBase64Utf8("stare hasło") + "\n"),
          Variant(lekarz)});

    // The blanks around the user name are dropped on the way: " lekarz7 " is stored and read back
    // as "lekarz7".
    Zapisz(lekarz, 7, {" lekarz7 ", "Tajne#Ewus7"});
    TQelParamList prawa;
    prawa.SetParamText(Prawa(lekarz));
    EXPECT_EQ(prawa.ReadAsString("Ogolne", "TylkoWlasniPacjenci"), "T");
    EXPECT_EQ(prawa.ReadAsString("EWUS.7", "USR"), "lekarz7");
    for (const std::string& sekcja : {std::string("EWUS.7"), std::string("EWUS.3")})
        EXPECT_TRUE(IsProtectedSecret(prawa.ReadAsString(sekcja, "PSW"))) << sekcja;
    // Both spellings are searched for, since a password left in Base64 would not be found by
    // looking for its clear text.
    for (const std::string& jawne : {std::string("Tajne#Ewus7"), EncodeBase64Utf8("Tajne#Ewus7"), std::string("stare hasło"),
                                     EncodeBase64Utf8("stare hasło")})
        EXPECT_EQ(Prawa(lekarz).find(jawne), std::string::npos) << jawne;
    EXPECT_EQ(Odczytaj(lekarz, 7), (LogowanieUslugi{"lekarz7", "Tajne#Ewus7"}));
    EXPECT_EQ(Odczytaj(lekarz, 3), (LogowanieUslugi{"stary", "stare hasło"}));
    // An installation without a section gives an empty login, not an error.
    EXPECT_EQ(Odczytaj(lekarz, 0), LogowanieUslugi{});

    // The user logs in and his program reads the clear password.
    Login(*program_, test::MakeLoginRequest("Testowa", "LEKARZ7", "Lekarz#Haslo77"));
    // No key is passed here: the program has to find it through the ini text set in SetUp.
    program_->OdczytEwus(7);
    EXPECT_EQ(program_->eWUS().usr, "lekarz7");
    EXPECT_EQ(program_->eWUS().psw, "Tajne#Ewus7");
    EXPECT_EQ(program_->eWUS().instNFZ, 7);

    // "Usuń e-WUŚ, ...": the installation's section goes, the rest stays.
    {
        Transaction tr(db_->Db());
        UsunLogowanieUslugi(tr, lekarz, kUslugaEwus, 7, klucz_);
        tr.Commit();
    }
    prawa.SetParamText(Prawa(lekarz));
    EXPECT_FALSE(prawa.IsSection("EWUS.7"));
    EXPECT_EQ(Odczytaj(lekarz, 3), (LogowanieUslugi{"stary", "stare hasło"}));
    EXPECT_EQ(prawa.ReadAsString("Ogolne", "TylkoWlasniPacjenci"), "T");
}

TEST_F(Uzytkownicy, ABlockedUserLogsInAfterUnblocking)
{
    const int jan = MakeUser("JNOWAK", "Haslo#Jana1");
    SetVariables("[Domyslne]\nBlokadaPoNieaktywnosci=30\n");
    // The last recorded activity is 40 days old against a limit of 30, so the correct password
    // alone no longer lets the user in.
    Exec("INSERT INTO SLAD (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD) VALUES (?, DATEADD(-40 DAY TO CURRENT_TIMESTAMP), "
         "DATEADD(-40 DAY TO CURRENT_TIMESTAMP), 'U', 'P')",
         {Variant(jan)});
    EXPECT_EQ(test::LoginFailure(*program_, test::MakeLoginRequest("Testowa", "JNOWAK", "Haslo#Jana1")),
              kInactivityBlockMessage);

    // The administrator unblocks him.
    Login(*program_, test::MakeLoginRequest("Testowa", "SYSDBA", test::kSysdbaPassword));
    OdblokujUzytkownika(*program_, jan, "JNOWAK");
    Logout(*program_);
    // Unblocking leaves a trace row of its own, type 'X' with code 'P'; the time condition keeps
    // rows older than a day out of the count.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE OSOBYKLUCZ = ? AND TYP = 'X' AND KOD = 'P' "
                    "AND CZAS > DATEADD(-1 DAY TO CURRENT_TIMESTAMP)",
                    {Variant(jan)})
                  .AsInteger(),
              1);
    EXPECT_EQ(test::LoginFailure(*program_, test::MakeLoginRequest("Testowa", "JNOWAK", "Haslo#Jana1")), "");
}

} // namespace
