// A person of the register made a user and back on the embedded engine: the
// login checked and free in any letter case, the password rules met, the
// account the login is checked against, and the removal with or without the
// user's rights rows.
#include "QelErrors.h"
#include "QelLogin.h"
#include "support/ProgramTestDb.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

// Checks each outcome in the person and rights rows through the base class's queries, which work
// whether or not the program is logged in, and not only by what the program answers.
class KontaUzytkownikow : public test::ProgramDbTest {
protected:
    int MakePerson(const std::string& surname, const std::string& firstName)
    {
        const int key = static_cast<int>(Value("SELECT KLUCZ FROM DAJ_OSOBE").AsInteger());
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, AKTYWNA) VALUES (?, ?, ?, 'T')",
             {Variant(key), Variant(surname), Variant(firstName)});
        return key;
    }
    // The person's login, user flag and whether a password is held.
    std::tuple<std::string, std::string, bool> Account(int person)
    {
        // COALESCE makes a null column and an empty one look alike, so a person without a login
        // reads as ("", "", false). The password is only counted, never fetched.
        return {Value("SELECT COALESCE(NAZWA, '') FROM OSOBY WHERE KLUCZ = ?", {Variant(person)}).AsString(),
                Value("SELECT COALESCE(CZYUZYTKOWNIK, '') FROM OSOBY WHERE KLUCZ = ?", {Variant(person)}).AsString(),
                Value("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = ? AND HASLO IS NOT NULL", {Variant(person)}).AsInteger()
                    == 1};
    }
    // Gives "" when the step raises nothing. That matches none of the expected messages, so an
    // unexpected success fails the comparison too; exceptions other than Error pass through and
    // fail the test.
    std::string Failure(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }
    long long Rights(int person)
    {
        return Value("SELECT COUNT(*) FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O'", {Variant(person)})
            .AsInteger();
    }
    void GiveRight(int person)
    {
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, NAZWA, WARTOSC) "
             "VALUES (?, 'O', 'F', 0, 'KARTOTEKI', 'FIRMY', 'Firmy', 'EDIT')",
             {Variant(person)});
    }
    void AsSysdba() { Login(*program_, test::MakeLoginRequest("Testowa", "SYSDBA", test::kSysdbaPassword)); }
    // An empty result leaves the program connected as that user until the caller logs out.
    std::string LoginAs(const std::string& login, const std::string& password)
    {
        return test::LoginFailure(*program_, test::MakeLoginRequest("Testowa", login, password));
    }
};

TEST_F(KontaUzytkownikow, BadLoginsAndPasswordsWriteNothing)
{
    MakeUser("JNOWAK", "Haslo#Jana1");
    const int anna = MakePerson("Kowalska", "Anna");
    SetVariables("[Domyslne]\nMinDlHasla=8\nCyfryWHasle=T\n");
    AsSysdba();
    // In the first four rows the password meets both rules, so only the login can be at fault; in
    // the last two the login is free. The short password has 7 characters against the minimum of
    // 8, the last one has 13 but no digit.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"jnowak", "Haslo#Anny1", "Powtórzona nazwa użytkownika"},
        {"JNowak", "Haslo#Anny1", "Powtórzona nazwa użytkownika"},
        {"x\" PASSWORD 'a'; --", "Haslo#Anny1", "Nieprawidłowa nazwa użytkownika : x\" PASSWORD 'a'; --"},
        {"", "Haslo#Anny1", "Nieprawidłowa nazwa użytkownika : "},
        {"AKOWALSKA", "krotkie", "Za krótkie hasło, minimum znaków : 8"},
        {"AKOWALSKA", "BezCyfryHasla", "W haśle musi wystąpić conajmniej jedna cyfra"},
    };
    for (const auto& [login, password, message] : cases) {
        EXPECT_EQ(Failure([&] { MakeProgramUser(*program_, anna, login, password, false); }), message) << login;
        // Looked at after every refusal, because one person serves all the rows and a value left
        // by one would spoil the next.
        EXPECT_EQ(Account(anna), std::make_tuple(std::string(), std::string(), false)) << login;
    }
    EXPECT_FALSE(LoginAccountExists(*program_, "AKOWALSKA"));
    EXPECT_FALSE(LoginAccountExists(*program_, "x\" PASSWORD 'a'; --"));
    // A lower-case name finds the upper-case account, so the two negative answers above do not
    // come from a lookup that finds nothing at all.
    EXPECT_TRUE(LoginAccountExists(*program_, "jnowak"));
    Logout(*program_);
}

TEST_F(KontaUzytkownikow, APersonBecomesAUserAndLosesTheLoginWithOrWithoutHisRights)
{
    const int anna = MakePerson("Kowalska", "Anna");
    AsSysdba();
    // The surrounding blanks are dropped and the letter case is kept in the person row, while the
    // lookup and the login below ignore case.
    MakeProgramUser(*program_, anna, " AKowalska ", "Haslo#Anny1", false);
    EXPECT_EQ(Account(anna), std::make_tuple(std::string("AKowalska"), std::string("T"), true));
    EXPECT_TRUE(LoginAccountExists(*program_, "akowalska"));
    // A null date would fail the comparison as well, so a count of 1 shows that a fresh date was
    // stored.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = ? AND OSTATNIAZMHASLA > DATEADD(-1 HOUR TO "
                    "CURRENT_TIMESTAMP)",
                    {Variant(anna)})
                  .AsInteger(),
              1);
    GiveRight(anna);
    Logout(*program_);
    EXPECT_EQ(LoginAs("AKOWALSKA", "Haslo#Anny1"), "");
    Logout(*program_);

    // Removed keeping the rights: the login is refused, the rows stay.
    AsSysdba();
    RemoveProgramUser(*program_, anna, false);
    EXPECT_EQ(Account(anna), std::make_tuple(std::string(), std::string(), false));
    EXPECT_FALSE(LoginAccountExists(*program_, "AKOWALSKA"));
    EXPECT_EQ(Rights(anna), 1);
    EXPECT_EQ(Value("SELECT NAZWISKO || ' ' || IMIE FROM OSOBY WHERE KLUCZ = ?", {Variant(anna)}).AsString(),
              "Kowalska Anna");
    Logout(*program_);
    EXPECT_EQ(LoginAs("AKOWALSKA", "Haslo#Anny1"), kBadCredentialsMessage);

    // Made a user again, then removed with the rights.
    AsSysdba();
    // The rights row kept by the first removal is still there, so the removal with true has one
    // row to delete.
    MakeProgramUser(*program_, anna, "AKOWALSKA", "Haslo#Anny2", false);
    RemoveProgramUser(*program_, anna, true);
    EXPECT_EQ(Rights(anna), 0);
    EXPECT_EQ(Account(anna), std::make_tuple(std::string(), std::string(), false));
    Logout(*program_);
}

} // namespace
