// The desk on the demonstration database: the receptionist opens
// "e-Deklaracje" from the desk's menu; the dialog opens on the last 30 days
// with nothing fetched yet (nothing is sent to P1 before the user asks) and
// closes with OK (pictured as dlgE_deklaracje-demo.png in QEL_SCREENSHOT_DIR,
// when set).
#include "support/DemoDeskSession.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::MainSchema);

TEST(EDeklaracjeDemo, TheReceptionistOpensTheEDeclarationsFromTheDesksMenu)
{
    test::DemoDeskSession desk;
    ASSERT_EQ(desk.Start("demo-edeklaracje"), "");
    bool otwarto = false;
    qeltest::WhenModal([&](QWidget* okno) {
        otwarto = true;
        DriverOkien m(okno);
        EXPECT_EQ(okno->windowTitle().toStdString(), "e-Deklaracje");
        EXPECT_TRUE(DriverOkien::Screen().contains(okno->frameGeometry()));
        EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty());
        const QDate dzis = QDate::currentDate();
        EXPECT_EQ(okno->findChild<QDateEdit*>("edDataOd")->date(), dzis.addDays(-30));
        EXPECT_EQ(okno->findChild<QDateEdit*>("edDataDo")->date(), dzis);
        EXPECT_EQ(m.Text("Typ deklaracji").toStdString(), "Wszystkie");
        EXPECT_EQ(m.Text("Status deklaracji").toStdString(), "Wszystkie");
        EXPECT_TRUE(okno->findChild<QPushButton*>("btnPobierzWykaz")->isEnabled());
        for (const char* b : {"btnPobierzSzczegoly", "btnWyborPacjenta", "btnUtworzPacjenta", "btnDanePacjenta",
                              "btnAkceptuj", "btnOdmow"})
            EXPECT_FALSE(okno->findChild<QPushButton*>(b)->isEnabled()) << b;
        EXPECT_TRUE(qeltest::SaveScreenshot(okno, "dlgE_deklaracje-demo.png"));
        EXPECT_TRUE(m.Click("OK"));
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "e-Deklaracje"})) << d.Captions().join("\n").toStdString();
    EXPECT_TRUE(otwarto);
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    QApplication::processEvents();
}

} // namespace
