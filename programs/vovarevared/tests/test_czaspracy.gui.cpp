// The desk's menu "Słowniki": its working-time entries follow the user's
// rights, the working-time dictionaries open from it as a floating window
// with every page and the payer, and the window closed is brought back, not
// made again.
#include "QelUserInteraction.h"
#include "fSlownikiCzasuPracy.h"
#include "prgVovarevared.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class DeskWorkTime : public qel::test::DeskWindowTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmSlownikiCzasuPracy*>(w))
                w->close();
        QApplication::processEvents();
        DeskWindowTest::TearDown();
    }
    // Each item of "Słowniki" a user sees: its caption and whether it is
    // enabled.
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        auto* menu = window->menuBar()->findChild<QMenu*>("menuSlowniki");
        if (!menu)
            return items;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                items.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (wyłączone)"));
        return items;
    }
    TfrmSlownikiCzasuPracy* Slowniki() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmSlownikiCzasuPracy*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
};

TEST_F(DeskWorkTime, TheEntriesFollowTheRights)
{
    User(501, "KADRY");
    Grant(501, "KARTOTEKI", "CZASPRACY", 0, "NEW");
    User(502, "GRAFIKI");
    Grant(502, "MEDYCYNA", "GRAFIKI", 0, "NEW");
    User(503, "BEZPRAW");
    struct Case {
        std::string login;
        std::vector<std::string> items;
    };
    const std::vector<Case> cases = {
        {"KADRY", {"Słowniki czasu pracy", "Czas pracy lekarzy i pielęgniarek (wyłączone)"}},
        {"GRAFIKI", {"Słowniki czasu pracy (wyłączone)", "Czas pracy lekarzy i pielęgniarek"}},
        {"BEZPRAW", {"Słowniki czasu pracy (wyłączone)", "Czas pracy lekarzy i pielęgniarek (wyłączone)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        Start(c.login);
        EXPECT_EQ(Items(), c.items);
        TearDown();
    }
}

TEST_F(DeskWorkTime, TheDictionariesOpenFloatingWithThePayerAndAreBroughtBackAfterClosing)
{
    User(501, "KADRY");
    Grant(501, "KARTOTEKI", "CZASPRACY", 0, "NEW");
    Start("KADRY");
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Słowniki czasu pracy"}));
    QApplication::processEvents();
    TfrmSlownikiCzasuPracy* f = Slowniki();
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.front());
    EXPECT_TRUE(f->isWindow());
    EXPECT_EQ(f->windowTitle().toStdString(), "Słowniki czasu pracy");
    EXPECT_EQ(qeltest::OffScreen(f), QStringList());
    DriverOkien w(f);
    for (const char* page : {"Typy tygodnia", "Rodzaje nieobecności", "Rodzaje pracy"})
        EXPECT_TRUE(w.Click(page)) << page;
    // The payer belongs to the desk's variant.
    EXPECT_NE(w.Find("Płatność"), nullptr);
    // A new database gets its standard week on opening.
    ASSERT_TRUE(w.Click("Typy tygodnia"));
    EXPECT_TRUE(w.ClickCell("Nazwa", "Tydzień standardowy"));

    f->close();
    QApplication::processEvents();
    ASSERT_EQ(Slowniki(), nullptr);
    ASSERT_TRUE(d.Menu({"Słowniki", "Słowniki czasu pracy"}));
    QApplication::processEvents();
    EXPECT_EQ(Slowniki(), f);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(DeskWorkTime, TheDoctorsWorkingTimeIsNotAvailableYet)
{
    User(502, "GRAFIKI");
    Grant(502, "MEDYCYNA", "GRAFIKI", 0, "NEW");
    Start("GRAFIKI");
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Czas pracy lekarzy i pielęgniarek"}));
    QApplication::processEvents();
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{"Funkcja jeszcze niedostępna : Czas pracy lekarzy i pielęgniarek"});
}

} // namespace
