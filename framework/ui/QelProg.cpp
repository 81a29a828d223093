/*
 * Runs the frame of a program: error reporting, the login dialogs and the main window, in whose
 * page control the forms dock. FormCreate reads the settings and starts the one-second timer; the
 * login then opens the session, hands its form environment to the forms and recomputes the action
 * states. Nearly everything in the window hangs on FConnected, which turns true after a successful
 * login and false only once every child form has closed and the session has logged out. Closing
 * the window goes through that same logout, so a form that refuses to close also keeps the program
 * open. Errors from events, actions and the timer meet in HandleException.
 */
#include "QelProg.h"

#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelLanguage.h"
#include "QelLogin.h"
#include "QelProgram.h"
#include "QelTermination.h"
#include "QelText.h"
#include "QelUserInteraction.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

// Called after the user has read the message about a lost connection. By default it ends the event
// loop with code 1; with an empty function in its place the program runs on.
std::function<void()> gLostExit = [] { QCoreApplication::exit(1); };

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Watches every event of the application for the user's activity (keys,
// clicks, the wheel) on the window's behalf. An object of its own, so that the
// window's own event filter sees only the events of the widgets it watches,
// each once.
class ActivityWatch : public QObject {
public:
    ActivityWatch(QObject* parent, std::function<void()> noted) : QObject(parent), noted_(std::move(noted)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is only noted: the base filter returns false, so it still reaches its
        // receiver.
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            noted_();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> noted_;
};

} // namespace

// Looks at the type of the exception itself; a connection loss nested inside another exception
// does not count.
bool IsConnectionLost(const std::exception& e)
{
    return dynamic_cast<const ConnectionLostError*>(&e) != nullptr;
}

void SetConnectionLostExit(std::function<void()> exit) { gLostExit = std::move(exit); }

// Takes the cases in order: a silent abort leaves no trace, an error during termination is only
// logged, and the rest is shown to the user. The log line is written before the message box, which
// blocks until it is answered.
void HandleException(const std::exception& e)
{
    if (dynamic_cast<const SilentAbort*>(&e))
        return;
    // Work broken off because the program is being ended: no message to wait
    // for, the event loop is already on its way out.
    if (TerminationRequested()) {
        if (TQelProgram* program = TQelProgram::Current())
            program->LogAppend(std::string("Przerwano przy zamykaniu programu: ") + e.what());
        return;
    }
    // The database's own account of the failure goes to the log beside the
    // message; the log up to the failure is on disk before the user sees it.
    if (TQelProgram* program = TQelProgram::Current()) {
        if (const DatabaseError* db = FindDatabaseError(e)) {
            std::string codes;
            // Joins the codes with single spaces: 10 and 20 give "10 20". The table and the
            // constraint are added only when they are known.
            for (std::intptr_t code : db->GdsCodes())
                codes += (codes.empty() ? "" : " ") + std::to_string(code);
            program->LogAppend("Błąd bazy danych (kody " + codes +
                               (db->TableName().empty() ? std::string() : ", tabela " + db->TableName()) +
                               (db->ConstraintName().empty() ? std::string() : ", ograniczenie " + db->ConstraintName()) +
                               "): " + e.what());
        }
    }
    // The server's own text stays in the log; the user reads what happened.
    ErrorMessage(UserMessageOf(e));
    // Must follow the message, as the exit function may end the event loop.
    if (IsConnectionLost(e) && gLostExit)
        gLostExit();
}

void InstallProgramTermination()
{
    // The exit is queued to the application object, so it runs from the event loop in that
    // object's thread and not inside the handler. The exit code is 128 plus the signal number:
    // signal 15 gives 143.
    InstallTerminationHandler([](int signal) {
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [signal] { QCoreApplication::exit(128 + signal); }, Qt::QueuedConnection);
    });
}

QelApplication::QelApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Polish dialogs and dates whatever the machine's locale.
    InstallPolishLanguage();
    // Questions and messages of the whole program go to message boxes.
    SetUserInteraction(std::make_shared<WidgetUserInteraction>());
}

bool QelApplication::notify(QObject* receiver, QEvent* event)
{
    // An exception must never unwind through the event loop.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleException(e);
    }
    // An event whose handling threw counts as not handled.
    return false;
}

// ---------------------------------------------------------------------------

LoginDialog::LoginDialog(const std::vector<DatabaseProfile>& profiles, const std::string& login,
                         const std::string& profile, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Logowanie"));
    auto* form = new QFormLayout;
    profile_ = new QComboBox(this);
    profile_->setObjectName("cbBaza");
    for (const auto& p : profiles)
        profile_->addItem(Q(p.name));
    // The match ignores case. When the name is not in the list, the first profile stays selected.
    const int index = profile_->findText(Q(profile), Qt::MatchFixedString);
    if (index >= 0)
        profile_->setCurrentIndex(index);
    login_ = new QLineEdit(Q(login), this);
    login_->setObjectName("edUzytkownik");
    password_ = new QLineEdit(this);
    password_->setObjectName("edHaslo");
    password_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Baza danych"), profile_);
    form->addRow(QStringLiteral("Użytkownik"), login_);
    form->addRow(QStringLiteral("Hasło"), password_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName("btnOK");
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // With the user name already filled in, only the password is left to type.
    if (!login.empty())
        password_->setFocus();
}

std::string LoginDialog::Profile() const { return profile_->currentText().toStdString(); }
// Spaces around the name are dropped; the password below is taken exactly as typed.
std::string LoginDialog::Login() const { return login_->text().trimmed().toStdString(); }
std::string LoginDialog::Password() const { return password_->text().toStdString(); }

// The three strings are both the starting values and the result. They are overwritten only after
// OK, so Cancel leaves the caller's values as they were.
bool RunLoginDialog(const std::vector<DatabaseProfile>& profiles, std::string& login, std::string& password,
                    std::string& profile)
{
    LoginDialog dialog(profiles, login, profile);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    login = dialog.Login();
    password = dialog.Password();
    profile = dialog.Profile();
    dialog.PasswordEdit()->clear();
    return true;
}

ChangePasswordDialog::ChangePasswordDialog(const std::string& message, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Zmiana hasła"));
    auto* layout = new QVBoxLayout(this);
    if (!message.empty()) {
        auto* text = new QLabel(Q(message), this);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    auto* form = new QFormLayout;
    first_ = new QLineEdit(this);
    first_->setObjectName("edNoweHaslo");
    first_->setEchoMode(QLineEdit::Password);
    second_ = new QLineEdit(this);
    second_->setObjectName("edPowtorzHaslo");
    second_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Nowe hasło"), first_);
    form->addRow(QStringLiteral("Powtórz hasło"), second_);
    layout->addLayout(form);
    error_ = new QLabel(this);
    error_->setObjectName("lblBlad");
    layout->addWidget(error_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName("btnOK");
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("btnCancel");
    // OK closes the dialog only when both entries agree. Otherwise the first entry stays and just
    // the repetition has to be typed again.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (first_->text() != second_->text()) {
            error_->setText(QStringLiteral("Hasła nie są zgodne"));
            second_->clear();
            second_->setFocus();
            return;
        }
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string ChangePasswordDialog::NewPassword() const { return first_->text().toStdString(); }

// Returns false on Cancel and then leaves newPassword untouched.
bool RunChangePasswordDialog(const std::string& message, std::string& newPassword)
{
    ChangePasswordDialog dialog(message);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    newPassword = dialog.NewPassword();
    dialog.FirstEdit()->clear();
    dialog.SecondEdit()->clear();
    return true;
}

IdleCountdownDialog::IdleCountdownDialog(int seconds, QWidget* parent)
    : QDialog(parent), left_(seconds), label_(new QLabel(this)), timer_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("S.TARVEL"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    auto* cancel = new QPushButton(QStringLiteral("Anuluj"), this);
    cancel->setObjectName("btnCancel");
    layout->addWidget(cancel, 0, Qt::AlignRight);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &IdleCountdownDialog::Tick);
    // Tick counts down before it writes the label, so one is added first: for 30 seconds the count
    // goes to 31, the call below shows 30 at once, and the dialog is accepted 30 timer ticks
    // later.
    left_ += 1;
    Tick();
    timer_->start();
}

// Running out accepts the dialog, which TimerTick takes as consent to close; the Cancel button
// rejects it and the program stays open.
void IdleCountdownDialog::Tick()
{
    if (--left_ <= 0) {
        timer_->stop();
        accept();
        return;
    }
    label_->setText(QStringLiteral("Program zostanie zamknięty z powodu braku aktywności za %1 s").arg(left_));
}

// ---------------------------------------------------------------------------

TqelProg::TqelProg(std::string programId, std::string programName, QWidget* parent)
    : QMainWindow(parent), programId_(std::move(programId)), programName_(std::move(programName)),
      actionList_(new TQelActionList(this))
{
    setWindowTitle(Q("S.TARVEL " + programName_));
    auto* splitter = new QSplitter(this);
    categories_ = new QToolBox(splitter);
    categories_->setObjectName("CategoryPanels");
    cpPolaczenie_ = new QWidget(categories_);
    cpKartoteki_ = new QWidget(categories_);
    // Gives the panel a layout although nothing is put in it here; widgets can be added to it
    // later.
    new QVBoxLayout(cpKartoteki_);
    categories_->addItem(cpPolaczenie_, QStringLiteral("Logowanie"));
    categories_->addItem(cpKartoteki_, QStringLiteral("Kartoteki"));
    dockPageControl_ = new QTabWidget(splitter);
    // A page docked later may need more room than the window has: it grows
    // (never past the screen).
    connect(dockPageControl_, &QTabWidget::currentChanged, this, [this] {
        // Put off to the next turn of the event loop, when the page change has been completed.
        // Before the first show nothing is fitted, as showEvent does that itself.
        if (fitted_)
            QTimer::singleShot(0, this, [this] { FitToScreen(); });
    });
    dockPageControl_->setObjectName("DockPageControl");
    dockPageControl_->setTabsClosable(true);
    dockPageControl_->setDocumentMode(true);
    splitter->addWidget(categories_);
    splitter->addWidget(dockPageControl_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 800});
    setCentralWidget(splitter);
    splitter_ = splitter;
    // A docked page never stretches the window past the screen: its wishes
    // are taken by FitToScreen within the screen's free area.
    dockPageControl_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    connect(dockPageControl_, &QTabWidget::currentChanged, this, [this] {
        if (isVisible())
            QTimer::singleShot(0, this, [this] { FitToScreen(); });
    });
    // Makes this page control the place where forms dock by default; the destructor takes it back.
    SetDefaultDockSite(dockPageControl_);
    // Closing a tab only asks the form, which may refuse. Pages that are not a TqelForm stay open.
    connect(dockPageControl_, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (auto* form = qobject_cast<TqelForm*>(dockPageControl_->widget(index)))
            form->TryClose();
    });
    // The system states describe the current page, so they are computed again whenever it changes.
    connect(dockPageControl_, &QTabWidget::currentChanged, this,
            [this](int) { actionList_->UpdateFormState(true, false); });

    lInfo_ = new QLabel(QStringLiteral("INFO"), this);
    lInfo_->setObjectName("LInfo");
    lInfo_->setVisible(false);
    statusBar()->addPermanentWidget(lInfo_);

    actLogin = new TQelAction(QStringLiteral("Zaloguj"), actionList_);
    // The states name the condition for the action: login needs CONNECTED off, logout needs it on.
    // ActionListQelTestForm supplies the value.
    actLogin->SetActionStates("[SYSTEM]\n!CONNECTED");
    actLogin->OnExecute = [this](TQelAction&) { LoginExecute(); };
    actLogout = new TQelAction(QStringLiteral("Wylogowanie z systemu"), actionList_);
    actLogout->SetActionStates("[SYSTEM]\nCONNECTED");
    actLogout->OnExecute = [this](TQelAction&) { LogoutExecute(); };
    actKoniec = new TQelAction(QStringLiteral("Koniec"), actionList_);
    actKoniec->OnExecute = [this](TQelAction&) {
        // close() runs closeEvent before it returns, so the flag covers just this one closing and
        // lets it past BlokadaKrzyzyka.
        closingByAction_ = true;
        close();
        closingByAction_ = false;
    };
    // Ctrl+Break stops the database operations running in the background
    // (work forms' and agents' threads); each fails as cancelled.
    auto* cancelDb = new QAction(this);
    cancelDb->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Pause));
    cancelDb->setShortcutContext(Qt::ApplicationShortcut);
    connect(cancelDb, &QAction::triggered, this, [] { CancelRunningOperations(); });
    addAction(cancelDb);
    auto* panel = new QVBoxLayout(cpPolaczenie_);
    // Each action gets a button on the login panel and is also added to the window itself.
    for (TQelAction* action : {actLogin, actLogout, actKoniec}) {
        auto* button = new QPushButton(action->text(), cpPolaczenie_);
        action->LinkControl(button);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        panel->addWidget(button);
        addAction(action);
    }
    panel->addStretch(1);
    actionList_->OnQelTestForm = [this](TQelActionList&) { ActionListQelTestForm(); };
    // Comes after OnQelTestForm is set, so that this first computation already sees the window's
    // own states.
    actionList_->UpdateFormState(true, true);

    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, [this] {
        // A failure in a tick, such as a heartbeat that throws, is reported here and the timer
        // goes on ticking.
        try {
            TimerTick();
        } catch (const std::exception& e) {
            HandleException(e);
        }
    });
    lastActivity_ = lastHeartbeat_ = std::chrono::steady_clock::now();
}

// Takes back what was registered outside the window: the error context captures this window and
// must not be called after it is gone. The dock site is cleared only if it is still this window's,
// so that one set by another window survives.
TqelProg::~TqelProg()
{
    if (TQelProgram* program = TQelProgram::Current())
        program->ErrorContext = nullptr;
    if (qApp && activityWatch_)
        qApp->removeEventFilter(activityWatch_);
    if (DefaultDockSite() == dockPageControl_)
        SetDefaultDockSite(nullptr);
}

// Second stage of the set-up, after the constructor: LoginExecute reads ini_, which is filled
// here, and until the timer starts at the end there is neither a heartbeat nor an idle check.
void TqelProg::FormCreate(const std::vector<std::string>& arguments)
{
    setWindowTitle(Q("S.TARVEL " + programName_));
    iniPath_ = SystemIniPath(arguments, ProgramFolder());
    ini_ = LoadSystemIni(iniPath_);
    const int shift = ini_.ReadAsInteger("PROGRAM", "ZMIANAWIELKOSCICZCIONKI", 0);
    if (shift != 0 && qApp) {
        QFont font = QApplication::font();
        // The setting is added to the current size, with 6 points as the floor: a 9-point font
        // with a shift of 2 becomes 11, with a shift of -5 it becomes 6 and not 4.
        font.setPointSizeF(std::max(6.0, font.pointSizeF() + shift));
        QApplication::setFont(font);
    }
    SetActionErrorHandler(HandleException);
    // The guard keeps a second call from installing another watch.
    if (qApp && !activityWatch_) {
        activityWatch_ = new ActivityWatch(this, [this] { NoteActivity(); });
        qApp->installEventFilter(activityWatch_);
    }
    // An error's log line names the window and the form it was shown over.
    if (TQelProgram* program = TQelProgram::Current())
        program->ErrorContext = [this] {
            // A modal window is preferred to the merely active one, and this window itself is not
            // named. A search window over a docked form gives "okno Szukaj, formularz Osoby"; a
            // page without a title is named by its class.
            std::string where;
            const QWidget* active = QApplication::activeModalWidget();
            if (!active)
                active = QApplication::activeWindow();
            if (active && active != this && !active->windowTitle().isEmpty())
                where = "okno " + active->windowTitle().toStdString();
            if (const QWidget* page = dockPageControl_->currentWidget(); page && isVisible())
                where += (where.empty() ? "" : ", ") + std::string("formularz ") +
                         (page->windowTitle().isEmpty() ? std::string(page->metaObject()->className())
                                                        : page->windowTitle().toStdString());
            return where;
        };
    timer_->start();
}

namespace {
// The height of a window's title bar where the window system has not told it.
constexpr int kTitleBarAllowance = 30;
} // namespace

// Works out the size at which the left panel and the current page are shown whole, grows the
// window to it within the screen, then moves the frame onto the screen and corrects the splitter.
// It can be called repeatedly: when everything already fits, nothing changes.
void TqelProg::FitToScreen()
{
    QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    // Before the window system has framed the window its frame is not known:
    // a title bar is counted all the same, so that the frame fits the screen.
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.height() < kTitleBarAllowance)
        frame.setHeight(kTitleBarAllowance);
    // The largest client area allowed. On a free area of 1280 x 1024 with a frame of 0 x 30 it is
    // 1280 x 994; it never drops below 320 x 240.
    const QSize limit = (where->availableGeometry().size() - frame).expandedTo(QSize(320, 240));
    // The left panel: its widest title or button shown whole.
    int left = categories_->minimumSizeHint().width();
    for (const QWidget* w : categories_->findChildren<QWidget*>())
        if (w->isVisibleTo(categories_) && qobject_cast<const QAbstractButton*>(w))
            left = std::max(left, w->sizeHint().width() + 2 * categories_->frameWidth() + 16);
    // The panel may take a third of the width at most: with a limit of 900 that is 300, even if a
    // button wants more.
    left = std::min(left, limit.width() / 3);
    categories_->setMinimumWidth(left);
    // What the docked page and the bars want.
    const QWidget* page = dockPageControl_->currentWidget();
    const QSize pageWants = page ? page->sizeHint().expandedTo(page->minimumSizeHint()) : QSize();
    // The height taken by whatever lies outside the central widget, such as the status bar.
    const int chrome = height() - (centralWidget() ? centralWidget()->height() : height());
    // Every docked page at least at its smallest, so that none is cut.
    const int pagesNeed = dockPageControl_->minimumSizeHint().width();
    // The width is the panel, the splitter handle and the largest of three needs: with a panel of
    // 200, a handle of 5, a page wanting 900 and pages needing 600 it is 200 + 5 + 908 = 1113. The
    // height is the larger of the page with its tab bar and the left panel, plus the bars.
    QSize want(left + splitter_->handleWidth() + std::max({pageWants.width() + 8, 700, pagesNeed}),
               std::max(pageWants.height() + dockPageControl_->tabBar()->sizeHint().height() + 8,
                        categories_->sizeHint().height()) +
                   std::max(chrome, 0));
    // At least 1024 x 768 is wanted, but the limit is applied last and wins on a small screen.
    want = want.expandedTo(QSize(1024, 768)).boundedTo(limit);
    // Grows to show the controls, never past the screen by itself (a size
    // the user or the program gave stays).
    const QSize now = size();
    // Taking the larger of the present and the wanted size means the window shrinks only when it
    // exceeds the limit.
    const QSize target = now.expandedTo(want).boundedTo(limit);
    if (target != now)
        resize(target);
    KeepFrameOnScreen();
    const QList<int> sizes = splitter_->sizes();
    // Widens a left panel that is too narrow at the cost of the pages: sizes 150 and 850 with a
    // needed 200 become 200 and 800.
    if (sizes.size() == 2 && sizes[0] < left)
        splitter_->setSizes({left, std::max(1, sizes[0] + sizes[1] - left)});
}

// Cuts the client area to what fits inside the frame on the screen and then moves it by the least
// distance needed. A window that already fits is left alone.
void TqelProg::KeepFrameOnScreen()
{
    QScreen* where = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!where)
        return;
    // The frame as the window system draws it; before it is framed, a title
    // bar above the client area all the same.
    const QRect area = where->availableGeometry();
    QRect client = geometry();
    const QRect frame = frameGeometry();
    // The four margins of the frame around the client area. The top one is never taken as less
    // than the title bar allowance, the others may be 0.
    const int top = std::max(client.top() - frame.top(), kTitleBarAllowance);
    const int left = std::max(client.left() - frame.left(), 0);
    const int right = std::max(frame.right() - client.right(), 0);
    const int bottom = std::max(frame.bottom() - client.bottom(), 0);
    client.setWidth(std::min(client.width(), area.width() - left - right));
    client.setHeight(std::min(client.height(), area.height() - top - bottom));
    // QRect::right() is the last column inside, hence the + 1: on an area of columns 0 to 1279 a
    // client 1000 wide with no side borders may start at 280 at most. The size was cut first so
    // that the lower bound of the clamp cannot exceed the upper one.
    client.moveLeft(std::clamp(client.left(), area.left() + left, area.right() - right - client.width() + 1));
    client.moveTop(std::clamp(client.top(), area.top() + top, area.bottom() - bottom - client.height() + 1));
    if (client != geometry())
        setGeometry(client);
}

// Fitting and the automatic login each happen once, however often the window is hidden and shown
// again.
void TqelProg::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!fitted_) {
        fitted_ = true;
        FitToScreen();
        // Once the window system has framed it, the frame is on the screen.
        QTimer::singleShot(0, this, [this] { KeepFrameOnScreen(); });
    }
    // The login is queued, so its dialog opens after this handler has returned. If
    // LoginOnFirstShow is off, the flag stays set and a later show can still start the login.
    if (firstActivation_ && LoginOnFirstShow) {
        firstActivation_ = false;
        QTimer::singleShot(0, actLogin, &QAction::trigger);
    }
}

// Called through OnQelTestForm to supply the system states that the actions' conditions refer to.
// A current page that is not a TqelForm counts as no docked form.
void TqelProg::ActionListQelTestForm()
{
    auto* form = qobject_cast<TqelForm*>(dockPageControl_->currentWidget());
    actionList_->SetSystemState("CONNECTED", FConnected);
    actionList_->SetSystemState("ISDOCKEDFORM", form != nullptr);
    actionList_->SetSystemState("DOCKEDFORMVISIBLE", form != nullptr && dockPageControl_->isVisible());
    // Operating-system sign-in is not available here.
    actionList_->SetSystemState("TRUSTEDAUTH", false);
}

// Asks until the session accepts the login, and only then changes the window's state. Cancel
// leaves by SilentAbort, which is reported to nobody; other errors than a refusal also leave the
// loop, with FConnected still false.
void TqelProg::LoginExecute()
{
    if (!session_)
        throw std::logic_error("TqelProg: no session to log in with");
    // The user who last logged in here is offered, else the preset of
    // [OSOBA]; the password is always asked.
    std::string login = ini_.ReadAsString("OSOBA", "UZYTKOWNIK");
    std::string profile = ini_.ReadAsString("OSOBA", "BAZA");
    std::string password;
    const auto profiles = DatabaseProfiles(ini_);
    // The remembered profile counts only if it is still in the list, compared without regard to
    // case and taken in the list's spelling. Otherwise the profile from the settings stays.
    if (const LastLogin last = ReadLastLogin(LastLoginStore, programId_); !last.login.empty()) {
        login = last.login;
        for (const auto& p : profiles)
            if (UpperCase(p.name) == UpperCase(last.profile))
                profile = p.name;
    }
    // A wrong name or password is told and the dialog comes back with the
    // name and profile typed; Cancel ends the login.
    for (;;) {
        if (!AskLogin(profiles, login, password, profile))
            throw SilentAbort();
        try {
            session_->Login(profile, login, std::move(password), AskNewPassword);
            break;
        } catch (const LoginRefusedError& e) {
            // The string was moved from in the call above; clearing it gives it a definite empty
            // value before the next question.
            password.clear();
            HandleException(e);
        }
    }
    FConnected = true;
    WriteLastLogin(LastLoginStore, programId_, {login, profile});
    actionList_->SetUserState("SYSDBA", session_->IsSysdba());
    SetFormEnvironment(session_->Forms());
    // Time spent before the login must not count as idleness or towards the first heartbeat.
    lastActivity_ = lastHeartbeat_ = std::chrono::steady_clock::now();
    if (FCloseLogowanieAfterLogin)
        categories_->setCurrentWidget(cpKartoteki_);
    // The states are up to date before AfterLogin runs, so it finds the actions as they are for a
    // logged-in user.
    actionList_->UpdateFormState(true, false);
    if (AfterLogin)
        AfterLogin();
}

void TqelProg::LogoutExecute()
{
    // Sets FInLogout for the whole logout and clears it on every way out, including the exception
    // thrown when a form refuses to close.
    struct InLogout {
        bool& flag;
        explicit InLogout(bool& f) : flag(f) { flag = true; }
        ~InLogout() { flag = false; }
    } inLogout(FInLogout);
    lInfo_->setVisible(false);
    // A form that refuses to close keeps the program logged in.
    CloseChildForms();
    // Runs only after all the forms have closed, while they still had their session; an exception
    // from CloseChildForms skips everything from here on, so FConnected stays true.
    if (session_)
        session_->Logout();
    SetFormEnvironment(nullptr);
    FConnected = false;
    actionList_->SetUserState("SYSDBA", false);
    setWindowTitle(Q("S.TARVEL " + programName_));
    categories_->setCurrentWidget(cpPolaczenie_);
    actionList_->UpdateFormState(true, false);
}

void TqelProg::CloseChildForms()
{
    auto forms = OpenForms();
    // The newest form closes first: opening orders 1, 2, 3 are taken as 3, 2, 1, so a form goes
    // before the older one it may have been opened from.
    std::sort(forms.begin(), forms.end(),
              [](TqelForm* a, TqelForm* b) { return a->OpeningOrder() > b->OpeningOrder(); });
    for (TqelForm* form : forms) {
        if (!TqelForm::FormIsVisible(form))
            continue;
        // A docked form locked against the user's closing still closes with
        // the program: its close tests run, then it is closed from outside.
        if (form->property("BlokadaZamykania").toBool()) {
            if (!form->RunCloseTests())
                throw SilentAbort();
            TqelForm::CloseExternally(form);
            continue;
        }
        // The first refusal stops the whole round. Forms closed before it stay closed.
        if (!form->TryClose())
            throw SilentAbort();
    }
    // Carries out the pending deferred deletions now, so that objects waiting for them are gone
    // before LogoutExecute ends the session.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Gives -1 for a null form as well as for one that is not docked here.
int TqelProg::GetFormPage(const QWidget* form) const
{
    return form ? dockPageControl_->indexOf(const_cast<QWidget*>(form)) : -1;
}

// Shows the first page, in tab order, whose form is in the EDIT state and gives it the focus. With
// no such form, or when logged out, the current page stays.
void TqelProg::UstawNaEdycje()
{
    if (!FConnected)
        return;
    for (int i = 0; i < dockPageControl_->count(); ++i) {
        auto* form = qobject_cast<TqelForm*>(dockPageControl_->widget(i));
        if (form && form->GetFormState("EDIT")) {
            dockPageControl_->setCurrentIndex(i);
            form->setFocus();
            return;
        }
    }
}

// Fills the menu with one entry per unit the session returns for the given group, tab and rights.
// The result tells whether there were any; without a session it is false, though the menu has by
// then been cleared unless dopisanie is set.
bool TqelProg::UtworzMenuZakladu(const std::string& grupa, const std::string& zakladka,
                                 const std::vector<std::string>& prawa, QMenu* menu, bool dopisanie,
                                 std::function<void(int key, const std::string& name)> onClick)
{
    if (!dopisanie)
        menu->clear();
    if (!session_)
        return false;
    const auto units = session_->Units(grupa, zakladka, prawa);
    for (const auto& unit : units) {
        QAction* action = menu->addAction(Q(unit.name));
        action->setData(unit.key);
        // The callback and the unit are captured by value, since the entry outlives this call and
        // its list of units.
        connect(action, &QAction::triggered, this, [onClick, unit] {
            if (onClick)
                onClick(unit.key, unit.name);
        });
    }
    return !units.empty();
}

void TqelProg::NoteActivity() { lastActivity_ = std::chrono::steady_clock::now(); }

// Runs every second but does nothing while logged out or while the idle question is open. The
// heartbeat comes first, then the idle check.
void TqelProg::TimerTick()
{
    if (!FConnected || !session_ || idleAsking_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastHeartbeat_ >= std::chrono::seconds(60)) {
        // Noted before the call, so that a heartbeat that throws is tried again after a minute and
        // not at the next tick.
        lastHeartbeat_ = now;
        session_->Heartbeat();
        if (FObslugaKomunikatow)
            lInfo_->setVisible(session_->MessagesWaiting());
    }
    const int minutes = session_->IdleCloseMinutes();
    // Zero or a negative number of minutes turns the idle closing off. With 15, the question comes
    // at the first tick at least 15 minutes after the last activity.
    if (minutes <= 0 || now - lastActivity_ < std::chrono::minutes(minutes))
        return;
    // The dialog runs its own event loop, in which this timer keeps ticking; the flag stops a
    // second question from opening over the first.
    idleAsking_ = true;
    bool close = false;
    if (AskIdleCountdown) {
        close = AskIdleCountdown(IdleCountdownSeconds);
    } else {
        IdleCountdownDialog dialog(IdleCountdownSeconds, this);
        close = dialog.exec() == QDialog::Accepted;
    }
    idleAsking_ = false;
    // The idle time starts anew whatever the answer, so if the user cancels, or a form refuses to
    // close, the question does not return a second later.
    NoteActivity();
    if (close) {
        // The idle closing passes BlokadaKrzyzyka in the same way as actKoniec does.
        closingByAction_ = true;
        this->close();
        closingByAction_ = false;
    }
}

bool TqelProg::eventFilter(QObject* watched, QEvent* event) { return QMainWindow::eventFilter(watched, event); }

// Back from a modal form (a look-up, a register form) the main window's
// actions follow what that form left in edit or saved.
void TqelProg::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FConnected)
        actionList_->UpdateFormState(true, false);
}

// Decides in order: a closing marked by lostClosing_ is accepted without a logout, one blocked by
// BlokadaKrzyzyka is ignored, and otherwise a logged-in program must log out first.
void TqelProg::closeEvent(QCloseEvent* event)
{
    if (lostClosing_) {
        event->accept();
        return;
    }
    if (BlokadaKrzyzyka && !closingByAction_) {
        event->ignore();
        return;
    }
    if (FConnected) {
        try {
            // A logout that returns false or throws keeps the window open; only the exception is
            // passed on to be reported.
            if (!actLogout->Execute()) {
                event->ignore();
                return;
            }
        } catch (const std::exception& e) {
            event->ignore();
            HandleException(e);
            return;
        }
    }
    // Stopped only when the closing is certain, as a window that stays open still needs its
    // heartbeat.
    timer_->stop();
    event->accept();
}

} // namespace qel
