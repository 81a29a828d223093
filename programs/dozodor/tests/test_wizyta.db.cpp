// The office visit end to end on the demonstration database: the login makes
// the visit controller, the unit chosen from the menu becomes its unit, a
// patient booked today is bound, and the visit, its stay and its
// examination record are saved in one transaction that marks the booking
// done; deleting the visit books it again; the logout frees the controller.
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dHistoria.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "dlgWyborCertyfikatu.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qel;

namespace {

// The initializer runs before main, so the environment is registered before any test starts.
// Googletest takes ownership of the pointer, so it must not be deleted here; the constant itself
// is never read.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// Reads one value in a short transaction of its own, so it sees committed rows and not the pending
// work of another transaction.
Variant SessionValue(const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
    Variant value = QueryValue(tr, sql, params);
    tr.Commit();
    return value;
}

// Commits before returning, so transactions started afterwards can read the rows it wrote.
void SessionExec(const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction tr(dmDataBase()->Connection());
    ExecuteSql(tr, sql, params);
    tr.Commit();
}

TEST(DozodorWizyta, LoginBindsABookedPatientAndSavesAndDeletesTheVisit)
{
    test::RegisterOfficeFormStandIns();
    const std::string folder = test::PrivateTempDir() + "/demo";
    const std::string password = "Demo#Haslo1";
    ASSERT_TRUE(test::MakeDemoDatabase(folder, password));

    auto interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    // The replaced interaction is kept to be put back at the end, and the scripted one stays in a
    // local so that its collected errors can still be read.
    auto previous = SetUserInteraction(interaction);
    {
        TprgDozodor window;
        window.LoginOnFirstShow = false;
        window.FormCreate({folder + "/system.ini"});
        TdmDataBase dataBase;
        // system is built on dataBase, so it is declared after it and destroyed before it.
        TdmSystem system(dataBase);
        SetDmSystem(&system);
        // Answers the login question without a dialog: only the password is filled in, and the
        // other arguments stay as the caller passed them.
        window.AskLogin = [&](const std::vector<DatabaseProfile>&, std::string&, std::string& typed, std::string&) {
            typed = password;
            return true;
        };
        UstawWyborCertyfikatu({});
        UstawPokazRaportu({});
        EXPECT_EQ(window.ObiektPrzychodni(), nullptr);
        window.show();
        ASSERT_TRUE(window.actLogin->Execute());
        ASSERT_TRUE(window.FConnected);
        TobjPrzychodni* visit = window.ObiektPrzychodni();
        ASSERT_NE(visit, nullptr);
        EXPECT_EQ(visit->State(), "DOZODORLEKARSKI");
        EXPECT_EQ(visit->RodzajObiektu(), "P");
        EXPECT_EQ(visit->Osoba(), window.Program().UserKey());
        ASSERT_NE(visit->dmBadanie(), nullptr);

        const auto units = window.MenuZakladow()->actions();
        ASSERT_FALSE(units.empty());
        // The booking below is inserted for this unit, so the choice has to come first.
        units[0]->trigger();
        const std::int64_t unit = window.Program().OrgUnitKey();
        ASSERT_GT(unit, 0);
        EXPECT_EQ(visit->Zaklad(), unit);

        // A patient booked for today in the chosen unit.
        const TDateTime today = Today();
        SessionExec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (9001, 'Testowy', 'Adam', "
                    "'80010112345')");
        // The date counts in days, so today + 0.4 is 9.6 hours after midnight, 09:36. The booking
        // starts in state D, which lets the later change to W and back be seen.
        SessionExec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, NA_KIEDY, DATA, WYK_ZAKLAD) VALUES "
                    "(9101, 9001, 'B', 'D', ?, ?, ?)",
                    {Variant::FromDateTime(today + 0.4), Variant::FromDateTime(today + 0.4), Variant(unit)});
        visit->FieldByName("OsobaPrzyjmujaca").SetAsInteger(window.Program().UserKey());
        visit->PacjentDozodoru(9001, 0, 0, 9101, 0, false);
        TQelClientDataSet& rp = visit->dmRuchPrzychodni().RuchPrzychodni;
        // The new visit row is still pending in the data set; 9101, given as the fourth argument,
        // is already its booking.
        ASSERT_EQ(rp.State(), TDataSetState::dsInsert);
        EXPECT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), 9101);

        // The action: checks first, then one write transaction.
        visit->SprawdzeniePobytuDozodoru(false);
        bool committed = false;
        // The flag is set only by the second callback, so a run that ends without reaching it
        // stops the test here.
        system.RunTransaction([&] { visit->ZapiszPobytDozodoru(false); }, [&] { committed = true; });
        ASSERT_TRUE(committed);
        const std::int64_t stay = visit->Pobyt();
        ASSERT_GT(stay, 0);
        // Comparing with exactly 1 catches a duplicate row as well as a missing one.
        EXPECT_EQ(SessionValue("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {Variant(stay)}).AsInteger(), 1);
        EXPECT_EQ(SessionValue("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = ? AND ZLECENIE = 9101",
                               {Variant(stay)})
                      .AsInteger(),
                  1);
        EXPECT_EQ(SessionValue("SELECT COUNT(*) FROM HISTORIA WHERE POBYT = ? AND TYP = 'B'", {Variant(stay)})
                      .AsInteger(),
                  1);
        EXPECT_EQ(SessionValue("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 9101").AsString(), "W");

        // No transaction is opened around this call, yet the next reads use separate ones, so the
        // deletion must be committed by the time it returns.
        visit->UsunPobytDozodoru();
        EXPECT_EQ(SessionValue("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 9101").AsString(), "D");
        EXPECT_EQ(SessionValue("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE ZLECENIE = 9101").AsInteger(), 0);

        ASSERT_TRUE(window.actLogout->Execute());
        EXPECT_EQ(window.ObiektPrzychodni(), nullptr);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
        // The registered pointer refers to a local object and must be cleared before this block
        // destroys it.
        SetDmSystem(nullptr);
    }
    SetUserInteraction(previous);
    test::UnregisterOfficeFormStandIns();
}

} // namespace
