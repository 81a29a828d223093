// The desk on the demonstration database: the receptionist opens "Wykazy i
// zestawienia deklaracji NFZ" from "Drukowanie zestawień" and prints the
// statistics of the demo's declarations (pictured as
// vovarevared-zestawienia-deklaracji-demo.png in QEL_SCREENSHOT_DIR, when set).
#include "prnDeklaracjeNFZ.h"
#include "support/DemoDeskSession.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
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

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::MainSchema);

TEST(ZestawieniaDeklaracjiDemo, TheReceptionistPrintsTheDemosDeclarations)
{
    test::DemoDeskSession desk;
    ASSERT_EQ(desk.Start("demo-deklaracje"), "");
    ASSERT_TRUE(DriverOkien().Menu({"Drukowanie zestawień", "Wykazy i zestawienia deklaracji NFZ"}));
    auto* f = qobject_cast<TprnDeklaracjeNFZ*>(desk.window->OknoFormy("TprnDeklaracjeNFZ"));
    ASSERT_NE(f, nullptr) << (desk.interaction->errors.empty() ? "" : desk.interaction->errors[0]);
    EXPECT_EQ(qeltest::OffScreen(desk.window.get()), QStringList());
    DriverOkien d(f);
    // The list: the doctor's four patients and the nurse's two pupils.
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    std::map<std::string, int> listy;
    TQelClientDataSet& wykaz = f->WykazDeklaracji();
    for (wykaz.First(); !wykaz.Eof(); wykaz.Next())
        ++listy[wykaz.FieldByName("OpisListy").AsString()];
    EXPECT_EQ(listy, (std::map<std::string, int>{{"Lekarze", 4}, {"Medycyna szkolna", 2}}));
    // The statistics: the same numbers per list, over the age groups.
    ASSERT_TRUE(d.ClickTreeItem("Podsumowanie deklaracji"));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    std::map<std::string, int> sumy;
    TQelDataSumDataSet& p = f->PodsumowanieDeklaracji();
    for (p.First(); !p.Eof(); p.Next())
        sumy[p.FieldByName("OpisListy").AsString()] += static_cast<int>(p.FieldByName("Ilosc").AsInteger());
    EXPECT_EQ(sumy, listy);
    EXPECT_TRUE(qeltest::SaveScreenshot(desk.window.get(), "vovarevared-zestawienia-deklaracji-demo.png"));
    f->close();
    QApplication::processEvents();
}

} // namespace
