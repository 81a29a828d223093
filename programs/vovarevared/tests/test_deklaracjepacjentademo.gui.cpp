// The desk on the demonstration database: the receptionist finds the first
// demo patient by PESEL and opens her declarations from the desk's menu:
// the doctor's declaration in two versions and the school one, with the
// carer and the primary-care unit (pictured as
// vovarevared-deklaracje-pacjenta-demo.png in QEL_SCREENSHOT_DIR, when set).
#include "dDeklaracjeNFZ.h"
#include "oVovarevared.h"
#include "support/DemoDeskSession.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Evaluated during static initialisation, ahead of the tests, so the screen is settled before a
// window is built. The value is not read again, hence maybe_unused.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// GoogleTest owns the environment from here on and deletes it itself, so it must not be deleted or
// put on the stack.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::MainSchema);

TEST(DeklaracjePacjentaDemo, TheReceptionistSeesTheDemoPatientsDeclarations)
{
    test::DemoDeskSession desk;
    ASSERT_EQ(desk.Start("demo-deklaracje-pacjenta"), "");
    DriverOkien d;
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "80010112371"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    desk.window->OdswiezStany();
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Deklaracje"}));
    QWidget* okno = desk.window->OknoFormy("TfrmDeklaracjeNFZ");
    ASSERT_NE(okno, nullptr) << (desk.interaction->errors.empty() ? "" : desk.interaction->errors[0]);
    EXPECT_TRUE(DriverOkien::Screen().contains(desk.window->frameGeometry()));
    // The driver is narrowed to one group of the form, so the caption is looked up there and not
    // in the whole desk. The choice matters below, where an ended version is expected too.
    ASSERT_TRUE(DriverOkien(okno->findChild<QWidget*>("rgAktualnosc")).Click("Wszystko"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    TQelClientDataSet& rows =
        desk.window->ObiektPrzychodni()->GetQelObjectAs<ModulNazwany<TdmDeklaracjeNFZ>>("dmDeklaracjeNFZ")->modul
            ->DeklaracjeNFZ;
    std::vector<std::string> shown;
    // Each row becomes one string: LISTA "L" with WERSJA "1" starts it as "L1", and a null KONIEC
    // ends it with "open".
    for (rows.First(); !rows.Eof(); rows.Next())
        shown.push_back(rows.FieldByName("LISTA").AsString() + rows.FieldByName("WERSJA").AsString() + " " +
                        rows.FieldByName("OSOBYNAZWIMIE").AsString() + " / " +
                        rows.FieldByName("NAZWAZAKLADU").AsString() + " / " + rows.FieldByName("NAZWISKO").AsString() +
                        (rows.FieldByName("KONIEC").IsNull() ? " open" : " ended"));
    // Comparing whole vectors checks the number and order of the rows as well as their text.
    EXPECT_EQ(shown, (std::vector<std::string>{"L1 Kowalska Anna / Gabinet lekarza rodzinnego / Zieliński ended",
                                               "L2 Kowalska Anna / Gabinet lekarza rodzinnego / Zieliński open",
                                               "S1 Wiśniewska Ewa / Gabinet lekarza rodzinnego / Zieliński open"}));
    EXPECT_TRUE(qeltest::SaveScreenshot(desk.window.get(), "vovarevared-deklaracje-pacjenta-demo.png"));
    okno->close();
    // Events left by the closing are handled while the desk still exists.
    QApplication::processEvents();
}

} // namespace
