// A person made through the persons module can log in to a program once the
// administrator has given the login its password; an inactive one cannot.
#include "dOsoby.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelLogin.h"
#include "QelPasswordHash.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// Logs a person in to a real program object on the test database, with scripted answers in place
// of a user. The program is a member, so TearDown can log it out even when a test ends early.
class LogowanieOsoby : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The call returns the interaction used until now, which is kept so that TearDown can
        // restore it.
        previous_ = SetUserInteraction(std::make_shared<ScriptedInteraction>(std::vector<bool>{}, false));
    }
    void TearDown() override
    {
        // Logging out needs the program, so it precedes the resets. The scripted interaction is
        // replaced last and is still in force during the logout.
        if (program_)
            Logout(*program_);
        program_.reset();
        system_.reset();
        SetUserInteraction(previous_);
    }
    void StartProgram()
    {
        program_ = std::make_unique<TQelProgram>("DOZODOR", "Dozodor", 17.02, 17.02);
        // The section name Testowa must equal the profile set in Request, and its server entry
        // points the program at this test's database.
        program_->SetIniText("[Testowa]\nSERVER NAME=" + db_->Path() + "\n[PROGRAM]\nLOG=" +
                             qel::test::PrivateTempDir() + "/logowanie.log\n");
    }
    static LoginRequest Request(const std::string& login, const std::string& password)
    {
        LoginRequest r;
        r.profile = "Testowa";
        r.login = login;
        r.password = password;
        return r;
    }

    std::unique_ptr<TQelProgram> program_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(LogowanieOsoby, PersonMadeByTheModuleLogsIn)
{
    // Declared outside the block because the key is needed after the module that made the person
    // is gone.
    std::int64_t klucz = 0;
    {
        TdmOsoby dm(*system_);
        // Key 0 opens the dataset ready for a new person: fields are set at once, whereas the
        // existing person further down needs Edit first.
        dm.OsobyOtworz(0);
        dm.Osoby.FieldByName("NAZWISKO").SetAsString("Wiśniewska");
        dm.Osoby.FieldByName("IMIE").SetAsString("Ewa");
        dm.Osoby.FieldByName("PLEC").SetAsString("K");
        dm.Osoby.FieldByName("NUMER").SetAsString("P-17");
        dm.Osoby.FieldByName("NAZWA").SetAsString("ewaw");
        dm.Osoby.FieldByName("CZYUZYTKOWNIK").SetAsString("T");
        dm.Osoby.FieldByName("AKTYWNA").SetAsString("T");
        dm.OsobyZapisz();
        klucz = dm.KluczOsoby();
    }
    // The administrator's side gives the login its password and the role.
    Exec("UPDATE OSOBY SET HASLO = ?, OSTATNIAZMHASLA = CURRENT_TIMESTAMP WHERE KLUCZ = ?",
         {Variant(HashPassword("Ewa#Haslo12", 1000)), Variant(klucz)});
    db_->Db().ExecuteImmediate("GRANT QEL_USER TO USER EWAW");

    StartProgram();
    // A wrong password must raise an error and also leave the program unconnected.
    EXPECT_THROW(Login(*program_, Request("ewaw", "zle-haslo")), Error);
    EXPECT_FALSE(program_->Connected());
    Login(*program_, Request("ewaw", "Ewa#Haslo12"));
    EXPECT_TRUE(program_->Connected());
    EXPECT_EQ(program_->UserKey(), klucz);
    EXPECT_EQ(program_->UserName(), "Ewa Wiśniewska");
    // Without this logout the program would still be connected, and the last check could not show
    // that the login was refused.
    Logout(*program_);

    // Made inactive through the module, the person is refused.
    {
        TdmOsoby dm(*system_);
        dm.OsobyOtworz(klucz);
        dm.Osoby.Edit();
        dm.Osoby.FieldByName("AKTYWNA").SetAsString("N");
        dm.OsobyZapisz();
    }
    // A wrong password raises the same Error type, so only the message text proves that the person
    // was refused for being inactive.
    try {
        Login(*program_, Request("ewaw", "Ewa#Haslo12"));
        ADD_FAILURE() << "an inactive person logged in";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), kInactiveUserMessage);
    }
    EXPECT_FALSE(program_->Connected());
}

} // namespace
