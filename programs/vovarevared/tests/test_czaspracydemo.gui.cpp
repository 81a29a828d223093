// The desk on the demonstration database: the receptionist opens "Czas pracy
// lekarzy i pielęgniarek" from the menu "Słowniki", chooses the internist and
// sees his own schedule on the week grid, then a duty of its list in the
// dialog "Opis dnia pracy", then the page "Miesięczny czas pracy"; all are
// pictured (frmGrafikiLekarzyPiel.png, dlgOpisDniaPracy.png,
// frmMiesiecznyCzasPracyLekPiel.png in QEL_SCREENSHOT_DIR, when set).
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "QelWeekCalendarGrid.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoRejestracja.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "fCzasPracyLekarzyPiel.h"
#include "prgVovarevared.h"
#include "support/DriverOkien.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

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

TEST(CzasPracyDemo, TheReceptionistSeesTheInternistsOwnScheduleAndADutyOfIt)
{
    const std::string folder = test::PrivateTempDir() + "/demo-czaspracy";
    const std::string password = GenerateDemoPassword();
    ASSERT_EQ(test::MakeDemoCopy(folder, password), "");
    std::int64_t internista = 0;
    {
        ConnectionOptions o;
        o.database = folder + "/" + kDemoMainFile;
        Connection c(o);
        c.Connect();
        Transaction t(c, TransactionOptions{TransactionMode::ReadOnly});
        internista = QueryValue(t, "SELECT KLUCZ FROM OSOBY WHERE NAZWISKO = 'Nowak' AND IMIE = 'Piotr'", {}).AsInteger();
        t.Commit();
    }
    ASSERT_GT(internista, 0);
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
            ASSERT_TRUE(DriverOkien().Menu({"Słowniki", "Czas pracy lekarzy i pielęgniarek"}));
            QApplication::processEvents();
            TfrmCzasPracyLekarzyPiel* f = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* c = qobject_cast<TfrmCzasPracyLekarzyPiel*>(w); c && c->isVisible())
                    f = c;
            ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors[0]);
            EXPECT_EQ(qeltest::OffScreen(f), QStringList());
            f->WybierzOsobe = [internista](std::int64_t& k, std::string& n) {
                k = internista;
                n = "Nowak Piotr";
                return true;
            };
            DriverOkien d(f);
            ASSERT_TRUE(d.ClickBeside("Lekarz / pielęgniarka", "..."));
            EXPECT_EQ(d.Text("Nazwa grafiku").toStdString(), "Nowak Piotr");
            auto* kalendarz = f->findChild<TQelWeekCalendarGrid*>("Calendar");
            ASSERT_NE(kalendarz, nullptr);
            EXPECT_EQ(kalendarz->Calendar().DayDutiesList.Count(), 5);
            EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmGrafikiLekarzyPiel.png"));

            ASSERT_TRUE(d.Click("Wykaz godzin pracy w tygodniu"));
            ASSERT_TRUE(d.ClickCell("Dzień tygodnia", "Wtorek"));
            std::string pokazane;
            qeltest::WhenModal([&](QWidget* w) {
                DriverOkien dd(w);
                pokazane = dd.Text("Dzień tygodnia").toStdString() + " " + dd.Text("od godz").toStdString() + "-" +
                           dd.Text("do godz").toStdString();
                EXPECT_TRUE(qeltest::SaveScreenshot(w, "dlgOpisDniaPracy.png"));
                EXPECT_TRUE(dd.Click("Anuluj"));
            });
            ASSERT_TRUE(d.ContextMenu("Dzień tygodnia", "Edycja dyżuru"));
            EXPECT_EQ(pokazane, "Wtorek 08:00-12:00");
            EXPECT_EQ(interaction->errors, std::vector<std::string>{});

            // The month's page of the same person, on the current month.
            ASSERT_TRUE(d.Click("Miesięczny czas pracy"));
            EXPECT_EQ(qeltest::OffScreen(f), QStringList());
            EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmMiesiecznyCzasPracyLekPiel.png"));
            EXPECT_EQ(interaction->errors, std::vector<std::string>{});
            f->close();
            QApplication::processEvents();
            ASSERT_TRUE(window.actLogout->Execute());
        }();
        SetDmSystem(nullptr);
    }
    SetUserInteraction(previous);
}

} // namespace
