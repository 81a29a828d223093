// Dozodor on the demonstration database as the run script makes it: the
// administrator logs in, picks the first unit and the main window with the
// docked people register is saved as dozodor-demo.png. QEL_DEMO_DIR and
// QEL_DEMO_PASSWORD name an existing demo; without them a fresh one is made.
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

using namespace qel;

namespace {

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

TEST(DemoScreen, AdministratorsMainWindowWithTheDockedRegister)
{
    std::string folder = Environment("QEL_DEMO_DIR");
    std::string password = Environment(kDemoPasswordVariable);
    if (folder.empty()) {
        folder = test::PrivateTempDir() + "/demo-screen";
        password = GenerateDemoPassword();
        ASSERT_TRUE(test::MakeDemoDatabase(folder, password));
    }
    ASSERT_FALSE(password.empty()) << "QEL_DEMO_PASSWORD is needed with QEL_DEMO_DIR";

    auto interaction = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(interaction);
    {
        // As the entry block: the window, then the two data modules.
        TprgDozodor window;
        window.LoginOnFirstShow = false;
        window.FormCreate({folder + "/system.ini"});
        TdmDataBase dataBase;
        TdmSystem system(dataBase);
        SetDmSystem(&system);
        window.AskLogin = [&](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                              std::string&) {
            EXPECT_EQ(login, kDemoAdminLogin);
            typed = password;
            return true;
        };
        window.resize(1100, 700);
        window.show();
        ASSERT_TRUE(window.actLogin->Execute());
        ASSERT_TRUE(window.FConnected) << (interaction->errors.empty() ? "" : interaction->errors[0]);
        ASSERT_FALSE(window.MenuZakladow()->actions().isEmpty());
        window.MenuZakladow()->actions()[0]->trigger();
        ASSERT_FALSE(window.frmOsoby.isNull());
        window.frmOsoby->RefreshData();
        EXPECT_GT(window.frmOsoby->Grid()->rowCount(), 0);
        QTest::qWait(50);

        QString dir = QString::fromStdString(Environment("QEL_SCREENSHOT_DIR"));
        if (dir.isEmpty())
            dir = QStringLiteral(QEL_BINARY_DIR "/screenshots");
        QDir().mkpath(dir);
        const QString path = dir + "/dozodor-demo.png";
        EXPECT_TRUE(window.grab().save(path));
        EXPECT_GT(QFileInfo(path).size(), 0);
        ASSERT_TRUE(window.actLogout->Execute());
    }
    SetUserInteraction(previous);
}

} // namespace
