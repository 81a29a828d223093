// The desk on the demonstration database: the receptionist opens "Wykazy i
// zestawienia deklaracji NFZ" from "Drukowanie zestawień" and prints the
// statistics of the demo's declarations (pictured as
// vovarevared-zestawienia-deklaracji-demo.png in QEL_SCREENSHOT_DIR, when set).
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoRejestracja.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "prgVovarevared.h"
#include "prnDeklaracjeNFZ.h"
#include "support/DriverOkien.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

TEST(ZestawieniaDeklaracjiDemo, TheReceptionistPrintsTheDemosDeclarations)
{
    const std::string folder = test::PrivateTempDir() + "/demo-deklaracje";
    const std::string password = GenerateDemoPassword();
    ASSERT_EQ(test::MakeDemoCopy(folder, password), "");
    auto interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    auto previous = SetUserInteraction(interaction);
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
        [&] {
            ASSERT_TRUE(window.actLogin->Execute());
            ASSERT_TRUE(window.FConnected) << (interaction->errors.empty() ? "" : interaction->errors[0]);
            ASSERT_TRUE(DriverOkien().Menu({"Drukowanie zestawień", "Wykazy i zestawienia deklaracji NFZ"}));
            auto* f = qobject_cast<TprnDeklaracjeNFZ*>(window.OknoFormy("TprnDeklaracjeNFZ"));
            ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors[0]);
            EXPECT_EQ(qeltest::OffScreen(&window), QStringList());
            DriverOkien d(f);
            // The list: the doctor's four patients and the nurse's two pupils.
            ASSERT_TRUE(d.Click("Podgląd"));
            EXPECT_EQ(interaction->errors, std::vector<std::string>{});
            std::map<std::string, int> listy;
            TQelClientDataSet& wykaz = f->WykazDeklaracji();
            for (wykaz.First(); !wykaz.Eof(); wykaz.Next())
                ++listy[wykaz.FieldByName("OpisListy").AsString()];
            EXPECT_EQ(listy, (std::map<std::string, int>{{"Lekarze", 4}, {"Medycyna szkolna", 2}}));
            // The statistics: the same numbers per list, over the age groups.
            ASSERT_TRUE(d.ClickTreeItem("Podsumowanie deklaracji"));
            ASSERT_TRUE(d.Click("Podgląd"));
            EXPECT_EQ(interaction->errors, std::vector<std::string>{});
            std::map<std::string, int> sumy;
            TQelDataSumDataSet& p = f->PodsumowanieDeklaracji();
            for (p.First(); !p.Eof(); p.Next())
                sumy[p.FieldByName("OpisListy").AsString()] += static_cast<int>(p.FieldByName("Ilosc").AsInteger());
            EXPECT_EQ(sumy, listy);
            EXPECT_TRUE(qeltest::SaveScreenshot(&window, "vovarevared-zestawienia-deklaracji-demo.png"));
            f->close();
            QApplication::processEvents();
            ASSERT_TRUE(window.actLogout->Execute());
        }();
        SetDmSystem(nullptr);
    }
    SetUserInteraction(previous);
}

} // namespace
