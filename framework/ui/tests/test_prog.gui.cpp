/*
 * Drives the program's main window against a fake session that stands in for the database one,
 * then checks the font shift, the exception handler and the modal dialogs on their own. The
 * fixture writes a small system ini, creates the window from it and answers its login question
 * from prepared fields, so a test sets the answers, triggers an action and compares what was
 * recorded. Login, logout and unit calls go into one log string, whose order is part of what is
 * checked. Time is simulated: a test moves the activity or heartbeat stamp into the past and calls
 * TimerTick itself. Handlers and environment that outlive a window are process-wide, so they are
 * put back when a test ends.
 */
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelProg.h"
#include "QelLogin.h"
#include "QelUserInteraction.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QScreen>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

using namespace qel;

namespace {

// One object plays both the session and the form environment, so Forms() can hand out the session
// itself. Heartbeats have a counter of their own and stay out of the log, which keeps the log
// comparisons independent of timer ticks.
class FakeSession : public MainWindowSession, public FormEnvironment {
public:
    std::string log;
    bool connected = false;
    // Set by a login that succeeds; Logout leaves it as it was.
    bool sysdba = false;
    std::string expectedPassword = "tajne";
    // The idle test changes this after the login, so the window has to read the limit later than
    // at login time.
    int idleMinutes = 0;
    int heartbeats = 0;
    bool messages = false;
    std::string lastProfile;

    // The call is logged before the password is compared, so a refused attempt leaves its trace as
    // well. A refusal throws before any state changes: connected and sysdba keep their values. The
    // callback parameter is ignored.
    void Login(const std::string& profile, const std::string& login, std::string password,
               const std::function<bool(const std::string&, std::string&)>&) override
    {
        log += "login(" + login + ")";
        lastProfile = profile;
        if (password != expectedPassword)
            throw LoginRefusedError();
        connected = true;
        sysdba = login == "SYSDBA";
    }
    void Logout() override
    {
        log += "logout";
        connected = false;
    }
    bool Connected() const override { return connected; }
    std::string UserId() const override { return "JAN"; }
    std::string BaseName() const override { return "Przychodnia"; }
    bool IsSysdba() override { return sysdba; }
    void ChangePassword(std::string) override {}
    int IdleCloseMinutes() override { return idleMinutes; }
    void Heartbeat() override { ++heartbeats; }
    bool MessagesWaiting() override { return messages; }
    // The same two units come back for any group and tab. The keys 3 and 8 differ from the
    // positions 0 and 1, so a test can tell a unit's key from its place in the menu.
    std::vector<Unit> Units(const std::string& group, const std::string& tab,
                            const std::vector<std::string>&) override
    {
        log += "units(" + group + "," + tab + ")";
        return {{3, "Gabinet A"}, {8, "Gabinet B"}};
    }
    // The aliasing constructor with an empty owner gives a pointer that compares as non-null but
    // neither owns nor keeps alive this object. The fixture's session member must therefore
    // outlive whoever holds the result.
    std::shared_ptr<FormEnvironment> Forms() override { return {std::shared_ptr<FormEnvironment>(), this}; }
    std::optional<std::string> UserRightValue(const std::string&, const std::string&, int) override
    {
        return std::nullopt;
    }
    std::string LoadFormMemory() override { return {}; }
    void StoreFormMemory(const std::string&) override {}
    std::shared_ptr<TransactionRunner> Runner() override { return nullptr; }
};

class Prog : public ::testing::Test {
protected:
    // The ini has to be on the disk before FormCreate reads it, and the automatic login is
    // switched off before a test can show the window, where the question would come up unasked.
    void SetUp() override
    {
        interaction = std::make_shared<ScriptedInteraction>();
        previous = SetUserInteraction(interaction);
        session = std::make_shared<FakeSession>();
        // The process id in the name keeps test processes running at the same time from sharing
        // the file.
        ini = std::string(QEL_BINARY_DIR) + "/ui_prog_system_" + std::to_string(::getpid()) + ".ini";
        // Two sections name a server and become the offered profiles; [OSOBA] holds the preset
        // user and profile and is not offered as one.
        std::ofstream(ini) << "[Przychodnia]\nSERVER NAME=/tmp/a.fdb\n[Archiwum]\nSERVER NAME=/tmp/b.fdb\n"
                              "[OSOBA]\nUZYTKOWNIK=JAN\nBAZA=Archiwum\n";
        window = std::make_unique<TqelProg>("TEST", "Program próbny");
        window->LoginOnFirstShow = false;
        window->FormCreate({ini});
        window->SetSession(session);
        // Takes the place of the modal dialog. The string references work both ways: on entry they
        // hold what the dialog would be preset with, on return what the user typed. The profile is
        // never changed here, so the preset one is used for the login.
        window->AskLogin = [this](const std::vector<DatabaseProfile>& profiles, std::string& login,
                                  std::string& password, std::string& profile) {
            offeredProfiles = profiles.size();
            presetLogin = login;
            presetProfile = profile;
            // Noted before the answers overwrite the references, so the entry shows what the
            // window offered, for example "JAN//Archiwum" with an empty password in the middle.
            asked.push_back(login + "/" + password + "/" + profile);
            // The first question since asked was last cleared takes answerLogin and
            // answerPassword; later ones take just a password from laterPasswords and keep the
            // offered name. A test that logs in several times clears asked to start over.
            if (asked.size() > 1) {
                // Asked again: the next answer, Cancel when none is left.
                if (laterPasswords.empty())
                    return false;
                password = laterPasswords.front();
                laterPasswords.erase(laterPasswords.begin());
                return true;
            }
            if (!loginAnswer)
                return false;
            login = answerLogin;
            password = answerPassword;
            return true;
        };
    }
    // The window goes first, while the session and the ini still exist, then the forms a test left
    // open. The form environment is cleared because it points into the session without owning it
    // and would dangle once the fixture is gone.
    void TearDown() override
    {
        window.reset();
        for (TqelForm* form : OpenForms())
            delete form;
        SetFormEnvironment(nullptr);
        SetActionErrorHandler({});
        SetUserInteraction(previous);
        std::remove(ini.c_str());
    }

    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previous;
    std::shared_ptr<FakeSession> session;
    std::unique_ptr<TqelProg> window;
    std::string ini;
    bool loginAnswer = true;
    std::string answerLogin = "JAN";
    std::string answerPassword = "tajne";
    std::size_t offeredProfiles = 0;
    std::string presetLogin, presetProfile;
    std::vector<std::string> laterPasswords;   // answers when the dialog comes back
    std::vector<std::string> asked;            // login/password/profile the dialog was given
};

TEST_F(Prog, CaptionAndPresetUserFromSystemIni)
{
    EXPECT_EQ(window->windowTitle(), QString("S.TARVEL Program próbny"));
    EXPECT_TRUE(window->actLogin->Execute());
    EXPECT_EQ(offeredProfiles, 2u);
    EXPECT_EQ(presetLogin, "JAN");
    EXPECT_EQ(presetProfile, "Archiwum");
    EXPECT_TRUE(window->FConnected);
    EXPECT_TRUE(window->ActionList()->GetSystemState("CONNECTED"));
    EXPECT_FALSE(window->actLogin->isEnabled());
    EXPECT_TRUE(window->actLogout->isEnabled());
    EXPECT_EQ(window->CategoryPanels()->currentWidget(), window->cpKartoteki());
    EXPECT_NE(CurrentFormEnvironment(), nullptr);
}

// The user who last logged in at this workstation is offered the next time
// (name and profile), before the preset of [OSOBA]; a refused login leaves
// the kept one, another program's entry stays and no password is kept.
TEST_F(Prog, LastUserOfTheWorkstationOfferedAtTheNextLogin)
{
    // A folder of its own for this process, with the program's subfolder inside. Taking
    // parent_path twice leads from logowanie.ini past starvel to that folder, so the removal
    // before and after clears the whole of it.
    const std::string store = std::string(QEL_BINARY_DIR) + "/ui_prog_last_" + std::to_string(::getpid()) +
                              "/starvel/logowanie.ini";
    std::filesystem::remove_all(std::filesystem::path(store).parent_path().parent_path());
    // The folder has just been removed, so a true result also shows that writing creates the
    // missing path.
    ASSERT_TRUE(WriteLastLogin(store, "INNY", {"EWA", "Przychodnia"}));
    window->LastLoginStore = store;

    answerLogin = "MARIA";
    window->actLogin->trigger();
    ASSERT_TRUE(window->FConnected);
    EXPECT_EQ(asked, (std::vector<std::string>{"JAN//Archiwum"}));   // nobody here before: the preset
    window->actLogout->trigger();

    asked.clear();
    // PIOTR with a wrong password is refused; laterPasswords is empty, so the second question is
    // answered with Cancel.
    answerLogin = "PIOTR";
    answerPassword = "zle";
    window->actLogin->trigger();     // refused, then cancelled
    EXPECT_FALSE(window->FConnected);
    // The first question offers the stored MARIA rather than the preset JAN; the second repeats
    // the name just typed, without its password.
    EXPECT_EQ(asked, (std::vector<std::string>{"MARIA//Archiwum", "PIOTR//Archiwum"}));

    asked.clear();
    answerLogin = "MARIA";
    answerPassword = "tajne";
    window->actLogin->trigger();
    EXPECT_TRUE(window->FConnected);
    // MARIA again, so the refused PIOTR was not written to the store.
    EXPECT_EQ(asked, (std::vector<std::string>{"MARIA//Archiwum"}));

    std::ifstream in(store);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole file is compared, which also fixes the CRLF line ends, the order of the sections
    // and the section name: TEST is the first argument the window was constructed with.
    EXPECT_EQ(text, "[INNY]\r\nUZYTKOWNIK=EWA\r\nBAZA=Przychodnia\r\n[TEST]\r\nUZYTKOWNIK=MARIA\r\nBAZA=Archiwum\r\n");
    std::filesystem::remove_all(std::filesystem::path(store).parent_path().parent_path());
}

// One row of the login table: what the user enters, and what the window must have asked, shown and
// ended up with.
struct LoginCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    bool answer;
    const char* login;
    const char* password;
    std::vector<std::string> later;   // passwords typed when the dialog comes back
    bool connected;
    std::vector<std::string> asked;   // what the dialog was given each time
    const char* error;                // shown message, "" for none
    bool sysdba;
};

class ProgLogin : public Prog, public ::testing::WithParamInterface<LoginCase> {};

// A wrong password is told and the dialog comes back with the name and the
// profile typed and no password; Cancel there ends the login.
TEST_P(ProgLogin, OutcomeOfTheLoginAction)
{
    const LoginCase& c = GetParam();
    loginAnswer = c.answer;
    answerLogin = c.login;
    answerPassword = c.password;
    laterPasswords = c.later;
    window->actLogin->trigger();   // as from a button: errors go to the handler
    EXPECT_EQ(window->FConnected, c.connected);
    EXPECT_EQ(window->ActionList()->GetSystemState("CONNECTED"), c.connected);
    EXPECT_EQ(window->ActionList()->GetUserState("SYSDBA"), c.sysdba);
    EXPECT_EQ(asked, c.asked);
    if (*c.error) {
        // The dialog comes back once for each refusal, so there is one message fewer than there
        // are questions: three questions in twoBadPasswords mean the same text shown twice.
        EXPECT_EQ(interaction->errors, (std::vector<std::string>(c.asked.size() - 1, c.error)));
    } else {
        EXPECT_TRUE(interaction->errors.empty());
    }
}

// In twoBadPasswords "zle" and then "zle2" are refused and "tajne" is accepted at the third
// question. The sysdba row shows that the name typed, not the offered JAN, decides the SYSDBA
// state.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgLogin,
    ::testing::Values(
        LoginCase{"ok", true, "JAN", "tajne", {}, true, {"JAN//Archiwum"}, "", false},
        LoginCase{"sysdba", true, "SYSDBA", "tajne", {}, true, {"JAN//Archiwum"}, "", true},
        LoginCase{"badPasswordThenCancel", true, "JAN", "zle", {}, false, {"JAN//Archiwum", "JAN//Archiwum"},
                  "Nieprawidłowa nazwa użytkownika lub hasło", false},
        LoginCase{"badPasswordThenTheRightOne", true, "JAN", "zle", {"tajne"}, true,
                  {"JAN//Archiwum", "JAN//Archiwum"}, "Nieprawidłowa nazwa użytkownika lub hasło", false},
        LoginCase{"twoBadPasswords", true, "JAN", "zle", {"zle2", "tajne"}, true,
                  {"JAN//Archiwum", "JAN//Archiwum", "JAN//Archiwum"},
                  "Nieprawidłowa nazwa użytkownika lub hasło", false},
        LoginCase{"cancelled", false, "", "", {}, false, {"JAN//Archiwum"}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The window opens as large as its controls want (the left panel's buttons
// whole), within the screen's free area; a docked page that wants more than
// the screen does not stretch it past the screen.
TEST_F(Prog, OpensAtASizeThatShowsItsControlsAndNeverPastTheScreen)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Smaller than the controls need, so the size checked below has to come from the opening
    // itself.
    window->resize(300, 200);
    window->show();
    QCoreApplication::processEvents();
    // The screen's free area less the window's frame.
    const QSize limit =
        screen->availableGeometry().size() - (window->frameGeometry().size() - window->geometry().size());
    // The lower bound gives way on a small screen: with 800 pixels free the window must be at
    // least 800 wide, not 1024. Together with the upper bound below it is then exactly as wide as
    // the limit.
    EXPECT_GE(window->width(), std::min(1024, limit.width()));
    EXPECT_GE(window->height(), std::min(768, limit.height()));
    EXPECT_LE(window->width(), limit.width());
    EXPECT_LE(window->height(), limit.height());
    for (QPushButton* button : window->cpPolaczenie()->findChildren<QPushButton*>())
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();

    // Twice the limit in both directions, a minimum size that could not be honoured without
    // leaving the screen.
    auto* big = new QWidget;
    big->setMinimumSize(limit.width() * 2, limit.height() * 2);
    window->DockPageControl()->addTab(big, QStringLiteral("Duża"));
    window->DockPageControl()->setCurrentWidget(big);
    // Lets the event loop run for a while, so that a resize caused by the new page would have
    // happened before the size is read.
    QTest::qWait(50);
    EXPECT_LE(window->width(), limit.width());
    EXPECT_LE(window->height(), limit.height());
    // removeTab takes the page out without deleting it, so the test deletes it afterwards.
    window->DockPageControl()->removeTab(window->DockPageControl()->indexOf(big));
    delete big;
}

class EditingForm : public TqelEditForm {};

// Two forms are docked and the first is being edited. Logout closes forms from the last page back,
// so b goes, a refuses and the session is never asked to log out.
TEST_F(Prog, LogoutClosesTheFormsFirstAndARefusalKeepsTheSession)
{
    ASSERT_TRUE(window->actLogin->Execute());
    FormRef<EditingForm> a, b;
    ExecuteForm(a);
    ExecuteForm(b);
    EXPECT_EQ(window->DockPageControl()->count(), 2);
    EXPECT_EQ(window->GetFormPage(b.data()), 1);
    EXPECT_EQ(window->GetFormPage(nullptr), -1);

    a->SetFormState("EDIT", true);
    // Puts b in front, so that UstawNaEdycje has to switch pages to bring the form being edited
    // back.
    window->DockPageControl()->setCurrentIndex(1);
    window->UstawNaEdycje();
    EXPECT_EQ(window->DockPageControl()->currentWidget(), a.data());

    EXPECT_FALSE(window->actLogout->Execute());
    EXPECT_TRUE(window->FConnected);
    // No "logout" in the log: the refusal came before the session was touched.
    EXPECT_EQ(session->log, "login(JAN)");
    EXPECT_EQ(window->DockPageControl()->count(), 1) << "the later form closed before the refusal";

    // With the editing over, a closes as well, its reference becomes null and the session is
    // logged out.
    a->SetFormState("EDIT", false);
    EXPECT_TRUE(window->actLogout->Execute());
    EXPECT_EQ(session->log, "login(JAN)logout");
    EXPECT_FALSE(window->FConnected);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(CurrentFormEnvironment(), nullptr);
    EXPECT_EQ(window->CategoryPanels()->currentWidget(), window->cpPolaczenie());
}

// The flag after the menu chooses between replacing its entries (false) and adding to them (true).
TEST_F(Prog, UnitsMenuListsTheSessionUnits)
{
    ASSERT_TRUE(window->actLogin->Execute());
    QMenu menu;
    menu.addAction("stara pozycja");
    int chosen = 0;
    std::string chosenName;
    EXPECT_TRUE(window->UtworzMenuZakladu("P", "DOZODORY", {}, &menu, false, [&](int key, const std::string& name) {
        chosen = key;
        chosenName = name;
    }));
    // Two units and no "stara pozycja": the old entry was cleared away.
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[1]->text(), QString("Gabinet B"));
    menu.actions()[1]->trigger();
    // The callback receives the unit's key 8, not the position 1 of the entry.
    EXPECT_EQ(chosen, 8);
    EXPECT_EQ(chosenName, "Gabinet B");
    // An empty callback is accepted when the menu is built; the entries made here are not
    // triggered.
    EXPECT_TRUE(window->UtworzMenuZakladu("P", "DOZODORY", {}, &menu, true, nullptr));
    EXPECT_EQ(menu.actions().size(), 4) << "appended";
    EXPECT_EQ(session->log, "login(JAN)units(P,DOZODORY)units(P,DOZODORY)");
}

// The limit is five minutes. Four idle minutes ask nothing, six start the countdown, and its
// answer decides whether the window logs out.
TEST_F(Prog, IdleCloseAsksTheCountdownAndLogsOut)
{
    ASSERT_TRUE(window->actLogin->Execute());
    session->idleMinutes = 5;
    int asked = 0;
    bool answer = false;
    // Captures answer by reference, so the test can turn a cancelled countdown into an accepted
    // one without replacing the callback.
    window->AskIdleCountdown = [&](int seconds) {
        ++asked;
        EXPECT_EQ(seconds, 30);
        return answer;
    };
    window->SetLastActivity(std::chrono::steady_clock::now() - std::chrono::minutes(4));
    window->TimerTick();
    EXPECT_EQ(asked, 0) << "not idle long enough";
    window->SetLastActivity(std::chrono::steady_clock::now() - std::chrono::minutes(6));
    window->TimerTick();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window->FConnected) << "cancelled countdown";
    // The stamp was six minutes old one tick ago; no second question means the cancel set it to
    // the present.
    window->TimerTick();
    EXPECT_EQ(asked, 1) << "activity restarted by the cancel";
    answer = true;
    window->SetLastActivity(std::chrono::steady_clock::now() - std::chrono::minutes(6));
    window->TimerTick();
    EXPECT_FALSE(window->FConnected);
    EXPECT_EQ(session->log, "login(JAN)logout");
}

// A key or a click anywhere in the program is the user's activity; the
// window's own event filter sees a watched widget's event once, not again
// for the whole application.
TEST_F(Prog, ActivityAnywhereIsNotedAndTheWindowSeesAWatchedEventOnce)
{
    // Counts the releases that reach the window's own filter for the label and passes the event
    // on, since the base class does its work there too.
    class Watching : public TqelProg {
    public:
        Watching() : TqelProg("TEST", "Test") {}
        int releases = 0;
        QLabel* label = nullptr;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == label && event->type() == QEvent::MouseButtonRelease)
                ++releases;
            return TqelProg::eventFilter(watched, event);
        }
    };
    Watching w;
    w.LoginOnFirstShow = false;
    w.FormCreate({ini});
    w.label = new QLabel(QStringLiteral("Panel"), &w);
    // The window is now the label's filter in the ordinary way. Were the program-wide activity
    // watch to go through the same eventFilter, one click would be counted twice.
    w.label->installEventFilter(&w);
    w.show();
    QLineEdit elsewhere;
    elsewhere.show();
    // Ten minutes back, so a stamp renewed by the key or the click is clearly later.
    const auto before = std::chrono::steady_clock::now() - std::chrono::minutes(10);
    w.SetLastActivity(before);
    QTest::keyClick(&elsewhere, Qt::Key_A);
    EXPECT_GT(w.LastActivity(), before) << "a key in another window of the program";
    w.SetLastActivity(before);
    QTest::mouseClick(w.label, Qt::LeftButton);
    EXPECT_GT(w.LastActivity(), before);
    EXPECT_EQ(w.releases, 1);
}

// The tick itself comes as often as the test calls it; the heartbeat goes out when the last one is
// more than a minute old, here 61 seconds.
TEST_F(Prog, HeartbeatAndWaitingMessagesEveryMinute)
{
    ASSERT_TRUE(window->actLogin->Execute());
    session->messages = true;
    window->TimerTick();
    // Right after the login the minute has not passed, so the waiting message is not looked at
    // either.
    EXPECT_EQ(session->heartbeats, 0);
    window->SetLastHeartbeat(std::chrono::steady_clock::now() - std::chrono::seconds(61));
    window->TimerTick();
    EXPECT_EQ(session->heartbeats, 1);
    // isVisibleTo tells whether the label would show if the window did, which works although the
    // window is never shown here.
    EXPECT_FALSE(window->LInfo()->isVisibleTo(window.get())) << "signalling is off";
    window->FObslugaKomunikatow = true;
    window->SetLastHeartbeat(std::chrono::steady_clock::now() - std::chrono::seconds(61));
    window->TimerTick();
    EXPECT_EQ(session->heartbeats, 2);
    EXPECT_TRUE(window->LInfo()->isVisibleTo(window.get()));
    ASSERT_TRUE(window->actLogout->Execute());
    // Logout hides the signal at once, without waiting for a tick.
    EXPECT_FALSE(window->LInfo()->isVisibleTo(window.get()));
    window->SetLastHeartbeat(std::chrono::steady_clock::now() - std::chrono::seconds(61));
    window->TimerTick();
    EXPECT_EQ(session->heartbeats, 2) << "no heartbeat without a session";
}

// With the lock on, close() is refused and the window stays; actKoniec gets past the same lock.
TEST_F(Prog, CloseLockAllowsOnlyTheCloseAction)
{
    window->BlokadaKrzyzyka = true;
    window->show();
    EXPECT_FALSE(window->close());
    window->actKoniec->trigger();
    EXPECT_FALSE(window->isVisible());
}

// The application font is shared by the whole process, so the original is kept and put back before
// the second window is tried.
TEST(ProgStart, FontShiftAndAMissingSystemIni)
{
    const QFont original = QApplication::font();
    const std::string path = std::string(QEL_BINARY_DIR) + "/ui_prog_font_" + std::to_string(::getpid()) + ".ini";
    std::ofstream(path) << "[PROGRAM]\nZMIANAWIELKOSCICZCIONKI=3\n";
    {
        TqelProg window("TEST", "Próba");
        window.FormCreate({path});
        // The shift is added to the current size in points: a font of 9 points would become 12.
        EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), original.pointSizeF() + 3);
    }
    QApplication::setFont(original);
    std::remove(path.c_str());
    TqelProg window("TEST", "Próba");
    window.FormCreate({path});   // gone: an empty list, the font unchanged
    EXPECT_EQ(window.IniFile().Count(), 0);
    EXPECT_DOUBLE_EQ(QApplication::font().pointSizeF(), original.pointSizeF());
    SetActionErrorHandler({});
}

// Three exceptions give two messages, because SilentAbort shows nothing. A lost connection is both
// shown and followed by the exit callback.
TEST(ExceptionHandler, ShowsMessagesAndEndsOnALostConnection)
{
    auto interaction = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(interaction);
    int exits = 0;
    // Counts in place of leaving the program, which would take the test run with it.
    SetConnectionLostExit([&] { ++exits; });
    HandleException(SilentAbort());
    HandleException(Error("Zwykły błąd"));
    EXPECT_EQ(exits, 0);
    HandleException(ConnectionLostError("Utracono połączenie z serwerem", -902, {335544726}));
    EXPECT_EQ(exits, 1);
    ASSERT_EQ(interaction->errors.size(), 2u);
    EXPECT_EQ(interaction->errors[0], "Zwykły błąd");
    EXPECT_EQ(interaction->errors[1], "Utracono połączenie z serwerem");
    EXPECT_FALSE(IsConnectionLost(DatabaseError("inny", -104, {335544569})));

    // The counting callback refers to a local variable, so it must be replaced before the test
    // returns.
    SetConnectionLostExit([] { QCoreApplication::exit(1); });
    SetUserInteraction(previous);
}

TEST(LoginDialogs, LoginDialogIsPresetAndReturnsTheEntries)
{
    std::vector<DatabaseProfile> profiles{{"Przychodnia", "/a.fdb"}, {"Archiwum", "/b.fdb"}};
    // Written in lower case on purpose: the dialog finds the profile regardless of case and
    // returns it in the spelling of the list, "Archiwum".
    std::string login = "JAN", password, profile = "archiwum";
    // Has to be arranged before RunLoginDialog, which blocks until the dialog is closed. An ASSERT
    // inside leaves just this lambda, not the test.
    qeltest::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<LoginDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString("Logowanie"));
        EXPECT_EQ(dialog->ProfileBox()->currentText(), QString("Archiwum"));
        EXPECT_EQ(dialog->LoginEdit()->text(), QString("JAN"));
        EXPECT_EQ(dialog->PasswordEdit()->echoMode(), QLineEdit::Password);
        dialog->PasswordEdit()->setText("sekret");
        dialog->accept();
    });
    EXPECT_TRUE(RunLoginDialog(profiles, login, password, profile));
    EXPECT_EQ(password, "sekret");
    EXPECT_EQ(profile, "Archiwum");
    qeltest::WhenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_FALSE(RunLoginDialog(profiles, login, password, profile));
}

// The entries first differ by the last letter: OK keeps the dialog open with a message. Once they
// agree, the same button closes it and the password is returned.
TEST(LoginDialogs, ChangePasswordNeedsTwoEqualEntries)
{
    std::string password;
    qeltest::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<ChangePasswordDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString("Zmiana hasła"));
        dialog->FirstEdit()->setText("Nowe1haslo");
        dialog->SecondEdit()->setText("Nowe1hasl");
        auto* ok = dialog->findChild<QPushButton*>("btnOK");
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->ErrorLabel()->text(), QString("Hasła nie są zgodne"));
        dialog->SecondEdit()->setText("Nowe1haslo");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_TRUE(RunChangePasswordDialog("Hasło wygasło, należy je zmienić", password));
    EXPECT_EQ(password, "Nowe1haslo");
}

TEST(IdleCountdown, ClosesWhenTheTimeRunsOut)
{
    // One second keeps the test short; nobody presses a button, so exec returns because the dialog
    // accepts itself.
    IdleCountdownDialog dialog(1);
    EXPECT_EQ(dialog.Label()->text(), QString("Program zostanie zamknięty z powodu braku aktywności za 1 s"));
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
}

} // namespace
