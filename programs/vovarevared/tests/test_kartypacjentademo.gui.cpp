// The desk on the demonstration database: the receptionist opens
// "Definicje kart pacjenta" and "Wzorcowy harmonogram szczepień" from
// "Słowniki"; while a window is open its menu item is disabled; the demo
// patient's "Karty pacjenta" open, the demo's definition being marked for
// the desk. Pictured as
// frmDefinicjeKartPacjenta.png and frmHarmonogramSzczepien.png in
// QEL_SCREENSHOT_DIR, when set.
#include "support/DemoDeskSession.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// The initialiser runs during static initialisation, so the call is made before any test body; the
// constant is never read, hence maybe_unused.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// GoogleTest takes ownership of the environment and sets it up before the first test, so nothing
// here deletes it.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::MainSchema);

// Returns the displayed text of one model column in the model's row order. The form must hold a
// QTableView with this object name and its model must already be set; an empty model gives an
// empty vector.
std::vector<std::string> Column(QWidget* form, const char* grid, int column)
{
    QAbstractItemModel* m = form->findChild<QTableView*>(grid)->model();
    std::vector<std::string> out;
    for (int r = 0; r < m->rowCount(); ++r)
        out.push_back(m->index(r, column).data().toString().toStdString());
    return out;
}

// A missing action counts as disabled, so the check that the definitions' action is enabled before
// its menu item is chosen also proves that its name exists.
bool Enabled(TprgVovarevared& window, const char* action)
{
    auto* a = window.findChild<QAction*>(action);
    return a && a->isEnabled();
}

TEST(KartyPacjentaDemo, TheReceptionistOpensTheCardDefinitionsAndTheVaccinationSchedule)
{
    test::DemoDeskSession desk;
    // Start gives an empty string on success; the assertion stops the test here, as the next line
    // dereferences desk.window.
    ASSERT_EQ(desk.Start("demo-karty-pacjenta"), "");
    ASSERT_TRUE(Enabled(*desk.window, "actDefinicjeKartPac"));
    ASSERT_TRUE(DriverOkien().Menu({"Słowniki", "Definicje kart pacjenta"}));
    QWidget* definicje = desk.window->OknoFormy("TfrmDefinicjeKartPacjenta");
    ASSERT_NE(definicje, nullptr) << (desk.interaction->errors.empty() ? "" : desk.interaction->errors[0]);
    // Pending layout and show events are handled first, so that the off-screen check sees the
    // window as laid out.
    QApplication::processEvents();
    EXPECT_EQ(qeltest::OffScreen(desk.window.get()), QStringList());
    EXPECT_FALSE(Enabled(*desk.window, "actDefinicjeKartPac")) << "one window of the definitions at a time";
    auto* wykaz = definicje->findChild<QComboBox*>("WykazDefinicji");
    const int i = wykaz->findText(QStringLiteral("Opieka nad pacjentem z cukrzycą"));
    // findText gives -1 when the demo lacks this definition.
    ASSERT_GE(i, 0);
    wykaz->setCurrentIndex(i);
    // QComboBox sends activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it itself.
    emit wykaz->activated(i);
    QApplication::processEvents();
    EXPECT_EQ(Column(definicje, "grdSkladniki", 4),
              (std::vector<std::string>{"Badanie kontrolne", "Badanie laboratoryjne", "Edukacja: pielęgnacja stóp",
                                        "USG jamy brzusznej"}));
    EXPECT_TRUE(qeltest::SaveScreenshot(desk.window.get(), "frmDefinicjeKartPacjenta.png"));
    definicje->close();
    QApplication::processEvents();

    ASSERT_TRUE(DriverOkien().Menu({"Słowniki", "Wzorcowy harmonogram szczepień"}));
    QWidget* harmonogram = desk.window->OknoFormy("TfrmHarmonogramSzczepien");
    ASSERT_NE(harmonogram, nullptr) << (desk.interaction->errors.empty() ? "" : desk.interaction->errors[0]);
    QApplication::processEvents();
    EXPECT_FALSE(Enabled(*desk.window, "actHarmonogramSzczepien"));
    // Column 4 serves only to count rows: four while the list is limited to current ones, five
    // once the box is unticked, so one row is not current.
    EXPECT_EQ(Column(harmonogram, "grdSzczepienia", 4).size(), 4u) << "the current rows";
    ASSERT_TRUE(DriverOkien(harmonogram).Tick("Tylko aktualne", false));
    EXPECT_EQ(Column(harmonogram, "grdSzczepienia", 4).size(), 5u);
    EXPECT_TRUE(qeltest::SaveScreenshot(desk.window.get(), "frmHarmonogramSzczepien.png"));
    harmonogram->close();
    QApplication::processEvents();
    // Comparing with an empty vector, not testing empty(), prints the messages when it fails.
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});

    // With the demo's definition marked for the desk the patient's cards open.
    DriverOkien d;
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "56071412365"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    desk.window->OdswiezStany();
    ASSERT_TRUE(d.Click("Karty pacjenta", "QAbstractButton")) << d.Captions().join("\n").toStdString();
    EXPECT_NE(desk.window->OknoFormy("TfrmKartaPacjenta"), nullptr);
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
}

} // namespace
