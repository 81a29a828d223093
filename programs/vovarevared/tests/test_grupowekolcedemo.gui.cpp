// The desk's "Grupowa obsługa systemu AP-KOLCE" on the demonstration
// database against the fake NFZ broker on 127.0.0.1 (which validates every
// request against the broker's published schemas): the receptionist sends
// the queued visits performed yesterday, each listed on the remarks page
// and stamped as performed; the window is saved as wrkAP_KOLCE-demo.png (in
// QEL_SCREENSHOT_DIR, when set).
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoWspolne.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "dUzytkownicy.h"
#include "prgVovarevared.h"
#include "support/DemoLoginyNFZ.h"
#include "support/DriverOkien.h"
#include "support/FakeBroker.h"
#include "support/QtTestApp.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeBroker;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

TEST(GrupoweKolceDemo, YesterdaysPerformedVisitsAreSentToTheCentralList)
{
    const std::string folder = test::PrivateTempDir() + "/demo-kolce";
    const std::string password = GenerateDemoPassword();
    const std::string failure = test::MakeDemoCopy(folder, password);
    ASSERT_TRUE(failure.empty()) << failure;

    // The fake knows the receptionist's NFZ logins as the demo stored them.
    FakeBroker fake;
    test::PoznajLoginyNFZRecepcji(folder, fake);
    ConnectionOptions options;
    options.database = folder + "/" + kDemoMainFile;
    fake.AnswerService("aktHarmPac", "<m:odp xmlns:m=\"urn:kolce:odp\"><m:message_ext status=\"OK\" "
                                     "text=\"POZ-1\"/></m:odp>");
    test::BrokerWIni(folder, fake);

    auto interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{true}, true);
    auto previous = SetUserInteraction(interaction);
    std::vector<std::string> uwagi;
    {
        TprgVovarevared window;
        window.LoginOnFirstShow = false;
        window.FormCreate({folder + "/system.ini"});
        TdmDataBase dataBase;
        TdmSystem system(dataBase);
        SetDmSystem(&system);
        window.AskLogin = [&](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                              std::string&) {
            login = kDemoReceptionistLogin;
            typed = password;
            return true;
        };
        window.move(0, 0);
        window.resize(1366, 740);
        window.show();
        ASSERT_TRUE(window.actLogin->Execute());
        ASSERT_TRUE(window.FConnected) << (interaction->errors.empty() ? "" : interaction->errors[0]);
        qeltest::WhenModal([&](QWidget* okno) {
            qeltest::DriverOkien m(okno);
            EXPECT_TRUE(m.Click("Wykonane wizyty w okresie"));
            EXPECT_TRUE(m.Click("Wyślij dane do kolejek centralnych", "QPushButton"));
            // The remarks can be printed and saved.
            EXPECT_TRUE(m.Find("Do pliku", nullptr, "QPushButton"));
            EXPECT_TRUE(m.Find("Drukuj", nullptr, "QPushButton"));
            for (const QString& l : okno->findChild<QPlainTextEdit*>("Uwagi")->toPlainText().split('\n'))
                uwagi.push_back(l.toStdString());
            EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty()) << qeltest::WindowsOffScreen().join("; ").toStdString();
            EXPECT_TRUE(qeltest::SaveScreenshot(okno, "wrkAP_KOLCE-demo.png"));
            EXPECT_TRUE(m.Click("Zamknij", "QPushButton"));
        });
        qeltest::DriverOkien d;
        ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Grupowa obsługa systemu AP-KOLCE"}));
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        window.actLogout->Execute();
        SetDmSystem(nullptr);
    }
    SetUserInteraction(previous);
    std::vector<std::string> stany;
    {
        Connection c(options);
        c.Connect();
        Transaction tr(c, {TransactionMode::ReadOnly});
        Statement st(tr, "SELECT p.NAZWISKO, z.W_AP_KOLCE FROM ZLECENIA z JOIN PACJENCI p ON p.KLUCZ = z.PACJENT "
                         "WHERE z.W_KOLEJCE = 'K' AND z.STAN = 'W' ORDER BY p.NAZWISKO");
        {
            ResultSet rs = st.Open();
            while (rs.Next())
                stany.push_back(rs.Value(0u).AsString() + "|" + rs.Value(1u).AsString());
        }
        tr.Commit();
        c.Disconnect();
    }
    const std::string wczoraj = FormatDateTime("dd-mm-yyyy", Today() - 1);
    EXPECT_EQ(uwagi, (std::vector<std::string>{
                         "WYSŁANO -> Grabowska Irena(80010112340), Gabinet lekarza rodzinnego, " + wczoraj,
                         "WYSŁANO -> Pawlak Marek(02270803624), Gabinet lekarza rodzinnego, " + wczoraj,
                     }));
    EXPECT_EQ(stany, (std::vector<std::string>{"Grabowska|W", "Pawlak|W"}));
    for (const FakeBroker::Seen& z : fake.Requests())
        EXPECT_TRUE(z.schemaErrors.empty()) << z.element;
}

} // namespace
