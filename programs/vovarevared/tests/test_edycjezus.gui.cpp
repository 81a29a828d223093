// Vovarevared started on the demonstration database registers the older
// edition of the ZUS channel interface, and only that one: nothing of it is
// reachable from a window.
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "prgVovarevared.h"
#include "zus_edycje.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Starts the desk's main window on a fresh copy of the demonstration database and checks that
// exactly one edition, "zla", is registered by then and that no error was reported.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

TEST(EdycjeZus, TheDeskRegistersTheFortyOperationEditionAtStart)
{
    const std::string folder = test::PrivateTempDir() + "/demo-desk-zus";
    const std::string password = GenerateDemoPassword();
    const std::string failure = test::MakeDemoCopy(folder, password);
    ASSERT_TRUE(failure.empty()) << failure;
    auto interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    // The previous interaction is kept and put back only after the inner block has destroyed the
    // window, so whatever the window reports while closing still goes to the scripted one.
    auto previous = SetUserInteraction(interaction);
    {
        TprgVovarevared window;
        // Set before show(), so that the first showing doesn't start a login, which nobody would
        // answer here.
        window.LoginOnFirstShow = false;
        window.FormCreate({folder + "/system.ini"});
        window.show();
        EXPECT_EQ(zus::ZarejestrowaneEdycje(), std::vector<std::string>{"zla"});
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    }
    SetUserInteraction(previous);
}

} // namespace
