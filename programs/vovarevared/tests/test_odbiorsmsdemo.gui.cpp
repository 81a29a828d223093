// The desk on the demonstration database: the receptionist opens "Odbiór
// SMS" from the desk's menu on the patients' unread answers of the week and
// takes the matched sender as the desk's patient; then, for the patient
// holding a firm's package, "Pakiety pacjenta" with the package's contract
// prices. Pictured as frmPobranieSMSMedycyna.png and frmPakietyPacjenta.png
// in QEL_SCREENSHOT_DIR, when set.
#include "dPacjenci.h"
#include "oVovarevared.h"
#include "support/DemoDeskSession.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Initialised for the effect of the call, during static initialization ahead of the test body;
// nothing reads the value.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// googletest takes ownership of the environment and deletes it, so this pointer must not be
// deleted here.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::MainSchema);

// Reads the displayed text of one zero-based column, top to bottom in the order of the view's own
// model, so comparisons check row order as well as content. A grid without rows gives an empty
// vector. The grid name must match a QTableView under the form, since the lookup is dereferenced
// directly.
std::vector<std::string> Column(QWidget* form, const char* grid, int column)
{
    QAbstractItemModel* m = form->findChild<QTableView*>(grid)->model();
    std::vector<std::string> out;
    for (int r = 0; r < m->rowCount(); ++r)
        out.push_back(m->index(r, column).data().toString().toStdString());
    return out;
}

TEST(OdbiorSMSDemo, TheReceptionistReadsTheAnswersAndOpensThePatientsPackages)
{
    test::DemoDeskSession desk;
    // Start reports failure as text, so an empty string means the desk is up; the ASSERT stops the
    // test before desk.window is used.
    ASSERT_EQ(desk.Start("demo-odbior-sms"), "");
    ASSERT_TRUE(DriverOkien().Menu({"Rejestracja przychodni", "Odbiór SMS"}));
    QWidget* sms = desk.window->OknoFormy("TfrmPobranieSMSMedycyna");
    // The emptiness check guards errors[0], as the form can be absent with no error recorded.
    ASSERT_NE(sms, nullptr) << (desk.interaction->errors.empty() ? "" : desk.interaction->errors[0]);
    // Lets queued show and layout events run before the form's geometry is checked.
    QApplication::processEvents();
    EXPECT_EQ(qeltest::OffScreen(sms), QStringList());
    EXPECT_EQ(Column(sms, "grdSMS", 2), (std::vector<std::string>{"48602111222", "48605550000"}))
        << "the week's messages not read yet";
    DriverOkien o(sms);
    // The message text checked next belongs to the row selected here.
    ASSERT_TRUE(o.ClickCell("Telefon", "48602111222"));
    EXPECT_EQ(o.Text("Treść SMS-a"), QStringLiteral("Proszę o przełożenie wizyty na piątek."));
    EXPECT_TRUE(qeltest::SaveScreenshot(sms, "frmPobranieSMSMedycyna.png"));
    ASSERT_TRUE(o.Click("Pobierz dane pacjenta"));
    QApplication::processEvents();
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(desk.window->ObiektPrzychodni()->dmPacjenci().Pacjenci.FieldByName("PESEL").AsString(), "91022867870");
    sms->close();
    QApplication::processEvents();

    DriverOkien d;
    // A different PESEL from the one just taken over from the message, so the search has to
    // replace the desk's patient.
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "73030381249"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    desk.window->OdswiezStany();
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Pakiety pacjenta"}));
    QWidget* pakiety = desk.window->OknoFormy("TfrmPakietyPacjenta");
    ASSERT_NE(pakiety, nullptr) << (desk.interaction->errors.empty() ? "" : desk.interaction->errors[0]);
    QApplication::processEvents();
    EXPECT_EQ(qeltest::OffScreen(pakiety), QStringList());
    EXPECT_EQ(Column(pakiety, "WykazPakietow", 1), std::vector<std::string>{"POD"});
    EXPECT_EQ(Column(pakiety, "WykazCen", 2),
              (std::vector<std::string>{"Konsultacja specjalistyczna", "Badanie okresowe medycyny pracy"}));
    EXPECT_TRUE(qeltest::SaveScreenshot(pakiety, "frmPakietyPacjenta.png"));
    pakiety->close();
    QApplication::processEvents();
    // The error list is not cleared in this test, so this covers everything from login to closing
    // the packages form.
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
}

} // namespace
