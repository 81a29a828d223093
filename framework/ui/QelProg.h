#pragma once
// The main-window template of every program: caption, system.ini, font
// shift, the global exception handler, login and logout, the page control
// that work forms dock into, the units menu and the timer (idle close,
// waiting messages, session heartbeat).
#include "QelActions.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelSystemIni.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QSplitter;
class QToolBox;

namespace qel {

// What the main window needs of the logged-in session. The program's
// implementation sits on the program object and its login flow; tests give
// their own.
class MainWindowSession {
public:
    virtual ~MainWindowSession() = default;
    // Throws qel::Error with the message for the user, or SilentAbort.
    // askNewPassword opens the password-change dialog (false: cancelled).
    virtual void Login(const std::string& profile, const std::string& login, std::string password,
                       const std::function<bool(const std::string& message, std::string& newPassword)>&
                           askNewPassword) = 0;
    virtual void Logout() = 0;
    virtual bool Connected() const = 0;
    virtual std::string UserId() const = 0;        // the login name
    virtual std::string BaseName() const = 0;      // the profile logged into
    virtual bool IsSysdba() = 0;
    virtual void ChangePassword(std::string newPassword) = 0;
    // Minutes of inactivity after which the program closes; 0 = never.
    virtual int IdleCloseMinutes() = 0;
    virtual void Heartbeat() = 0;
    virtual bool MessagesWaiting() = 0;
    struct Unit {
        int key = 0;
        std::string name;
    };
    // Active service units of the group, by name; for a user other than
    // SYSDBA and a tab given only those with a right on that tab.
    virtual std::vector<Unit> Units(const std::string& group, const std::string& tab,
                                    const std::vector<std::string>& rights) = 0;
    // Rights, form memory and transactions for the forms.
    virtual std::shared_ptr<FormEnvironment> Forms() = 0;
};

// Tells whether an exception means that the database connection is gone.
bool IsConnectionLost(const std::exception& e);

// The global exception handler: the message in a box; a silent abort shows
// nothing; a lost connection is told and ends the program.
void HandleException(const std::exception& e);
// Replaces how a lost connection ends the program (tests).
void SetConnectionLostExit(std::function<void()> exit);

// QApplication whose event dispatch sends escaping exceptions to the handler;
// it answers the program's questions and messages with message boxes.
// SIGTERM and SIGINT end the program: the event loop is left with 128 + the
// signal, the open transactions roll back and the log is written as on any
// ending. Call first in main(), before the application object exists.
void InstallProgramTermination();

class QelApplication : public QApplication {
public:
    QelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// "Logowanie": profile, user, password. True on OK.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    LoginDialog(const std::vector<DatabaseProfile>& profiles, const std::string& login,
                const std::string& profile, QWidget* parent = nullptr);
    std::string Profile() const;
    std::string Login() const;
    std::string Password() const;
    QComboBox* ProfileBox() const { return profile_; }
    QLineEdit* LoginEdit() const { return login_; }
    QLineEdit* PasswordEdit() const { return password_; }

private:
    QComboBox* profile_;
    QLineEdit* login_;
    QLineEdit* password_;
};

// Asks the login dialog; false on Cancel. The password is asked every time.
bool RunLoginDialog(const std::vector<DatabaseProfile>& profiles, std::string& login, std::string& password,
                    std::string& profile);

// "Zmiana hasła": the new password typed twice; the two must agree.
class ChangePasswordDialog : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordDialog(const std::string& message, QWidget* parent = nullptr);
    std::string NewPassword() const;
    QLineEdit* FirstEdit() const { return first_; }
    QLineEdit* SecondEdit() const { return second_; }
    QLabel* ErrorLabel() const { return error_; }

private:
    QLineEdit* first_;
    QLineEdit* second_;
    QLabel* error_;
};

bool RunChangePasswordDialog(const std::string& message, std::string& newPassword);

// The countdown before an idle close: false when the user cancelled it.
class IdleCountdownDialog : public QDialog {
    Q_OBJECT
public:
    explicit IdleCountdownDialog(int seconds, QWidget* parent = nullptr);
    QLabel* Label() const { return label_; }

private:
    void Tick();
    int left_;
    QLabel* label_;
    QTimer* timer_;
};

class TqelProg : public QMainWindow {
    Q_OBJECT
public:
    TqelProg(std::string programId, std::string programName, QWidget* parent = nullptr);
    ~TqelProg() override;

    // Caption prefix, system.ini (the first argument or the program's
    // folder), font shift, the exception handler and the timer. A descendant
    // calls it first.
    virtual void FormCreate(const std::vector<std::string>& arguments);

    const std::string& ProgramId() const { return programId_; }
    const std::string& ProgramName() const { return programName_; }
    TQelParamList& IniFile() { return ini_; }
    const std::string& IniPath() const { return iniPath_; }

    void SetSession(std::shared_ptr<MainWindowSession> session) { session_ = std::move(session); }
    MainWindowSession* Session() const { return session_.get(); }

    TQelActionList* ActionList() const { return actionList_; }
    TQelAction* actLogin;
    TQelAction* actLogout;
    TQelAction* actKoniec;

    // Runs the login; a preset user of [OSOBA] skips the user name.
    // Replaceable: tests and programs may answer the dialog themselves.
    std::function<bool(const std::vector<DatabaseProfile>&, std::string& login, std::string& password,
                       std::string& profile)>
        AskLogin = RunLoginDialog;
    std::function<bool(const std::string&, std::string&)> AskNewPassword = RunChangePasswordDialog;

    bool FConnected = false;
    bool FCloseLogowanieAfterLogin = true;
    bool FObslugaKomunikatow = false;
    bool FInLogout = false;
    bool BlokadaKrzyzyka = false;   // the window closes only through its close action

    QTabWidget* DockPageControl() const { return dockPageControl_; }
    QToolBox* CategoryPanels() const { return categories_; }
    QWidget* cpPolaczenie() const { return cpPolaczenie_; }
    QWidget* cpKartoteki() const { return cpKartoteki_; }
    QLabel* LInfo() const { return lInfo_; }

    int GetFormPage(const QWidget* form) const;
    // Brings forward the docked form that is editing.
    void UstawNaEdycje();
    // Fills the menus with the units of the group; true when any was listed.
    bool UtworzMenuZakladu(const std::string& grupa, const std::string& zakladka,
                           const std::vector<std::string>& prawa, QMenu* menu, bool dopisanie,
                           std::function<void(int key, const std::string& name)> onClick);
    // Closes every docked or child work form, last opened first; a refusal
    // stops (throws).
    virtual void CloseChildForms();

    // The timer's work, callable directly.
    void TimerTick();
    void NoteActivity();
    std::chrono::steady_clock::time_point LastActivity() const { return lastActivity_; }
    void SetLastActivity(std::chrono::steady_clock::time_point t) { lastActivity_ = t; }
    void SetLastHeartbeat(std::chrono::steady_clock::time_point t) { lastHeartbeat_ = t; }
    int IdleCountdownSeconds = 30;
    // Asks the countdown; replaceable by tests.
    std::function<bool(int seconds)> AskIdleCountdown;

    // The program's own login step (session object, rights, units menu);
    // descendants hook the logout through actLogout's BeforeExecute and
    // AfterExecute.
    std::function<void()> AfterLogin;
    // The first showing of the window runs the login.
    bool LoginOnFirstShow = true;
    // Where the workstation keeps who last logged in to this program (see
    // LastLoginFile); the login dialog offers that user and profile before
    // the preset of [OSOBA]. Empty: nothing is kept (the programs set it).
    std::string LastLoginStore;

    bool ConnectionLostClosing() const { return lostClosing_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
public:
    // The window as large as its controls want (at least 1024 x 768), the
    // left panel as wide as its widest entry, never larger than the screen's
    // free area; runs at the first showing and whenever a page is docked.
    void FitToScreen();
    // Moves (and if need be shrinks) the window until its frame, title bar
    // included, lies on the screen's available area.
    void KeepFrameOnScreen();
protected:
    virtual void ActionListQelTestForm();

private:
    void LoginExecute();
    void LogoutExecute();

    std::string programId_;
    std::string programName_;
    std::string iniPath_;
    TQelParamList ini_;
    std::shared_ptr<MainWindowSession> session_;
    TQelActionList* actionList_;
    QTabWidget* dockPageControl_;
    QToolBox* categories_;
    QSplitter* splitter_ = nullptr;
    bool fitted_ = false;
    QWidget* cpPolaczenie_;
    QWidget* cpKartoteki_;
    QLabel* lInfo_;
    QTimer* timer_;
    bool firstActivation_ = true;
    bool idleAsking_ = false;
    bool lostClosing_ = false;
    bool closingByAction_ = false;
    QObject* activityWatch_ = nullptr;   // the application's events, for NoteActivity
    std::chrono::steady_clock::time_point lastActivity_;
    std::chrono::steady_clock::time_point lastHeartbeat_;
};

} // namespace qel
