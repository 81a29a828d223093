#pragma once
// The action list of a form and its framework actions on QAction. Every
// action names the SYSTEM, FORM and USER states it needs; UpdateFormState
// recomputes them and passes enabled, visible and read-only to the controls
// linked to each action.
#include "QelActionStates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelTransactionRunner.h"

#include <QAction>
#include <QPointer>
#include <QWidget>

class QPushButton;

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TQelActionList;

// Read-only switch of one control: line, text and spin editors turn
// read-only, date-time pickers and other editors without a read-only mode
// are disabled instead, a panel switches its children (those linked to a
// read-only switch of their own keep following it).
void SetControlReadOnly(QWidget* control, bool readOnly);
// A control that is not lockable keeps its own read-only state when the
// panel or scroll box around it is switched (e.g. a computed sum edit).
void SetControlLockable(QWidget* control, bool lockable);
bool ControlLockable(const QWidget* control);

// Where an action started from a menu, a button or a shortcut sends the
// exception it ends with (the main window's global handler). Without one,
// the message goes to ErrorMessage of the process interaction.
using ActionErrorHandler = std::function<void(const std::exception&)>;
ActionErrorHandler SetActionErrorHandler(ActionErrorHandler handler);
// Sends an exception to the installed handler (as an action would).
void ShowActionError(const std::exception& e);
// Runs a control's handler outside any action: a failure goes to the same
// handler, a silent abort stays silent, nothing is thrown into Qt.
template <class F> void RunHandler(F&& work)
{
    try {
        work();
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        ShowActionError(e);
    }
}

class TQelCustomAction : public QAction {
    Q_OBJECT
public:
    TQelCustomAction(const QString& text, TQelActionList* list);
    ~TQelCustomAction() override;

    TQelActionList* ActionList() const { return list_; }

    void SetActionStates(const std::string& text) { states_ = ActionStateLists::Parse(text); }
    void SetActionStates(const ActionStateLists& states) { states_ = states; }
    const ActionStateLists& ActionStates() const { return states_; }

    bool AlterReadOnly() const { return alter_.alterReadOnly; }
    void SetAlterReadOnly(bool value) { alter_.alterReadOnly = value; }
    bool AlterVisible() const { return alter_.alterVisible; }
    void SetAlterVisible(bool value) { alter_.alterVisible = value; }
    bool AlterEnabled() const { return alter_.alterEnabled; }
    void SetAlterEnabled(bool value) { alter_.alterEnabled = value; }
    // Kept hidden with its controls whatever its states say (a function the
    // installation does not offer); the state updates leave it hidden.
    bool Hidden() const { return hidden_; }
    void SetHidden(bool value);

    // Whether all its state lists hold now in its list's flags.
    bool QelActionActive() const;

    // The control follows this action from now on (also stored in the
    // control's "QelAction" property) and gets its current flags at once.
    void LinkControl(QWidget* control);
    void UnlinkControl(QWidget* control);

    // Flags last applied.
    const ActionFlags& Flags() const { return flags_; }
    // Recomputes the flags; applies them to the action and its controls when
    // they changed or when forced.
    void UpdateState(bool force);

    const std::string& LastError() const { return lastError_; }

    // Runs the action's steps. False when it ended by a silent abort;
    // exceptions other than the silent abort pass on.
    virtual bool Execute() = 0;

protected:
    void SetLastError(const std::string& text) { lastError_ = text; }
    class RunningGuard;

private:
    void ApplyToControl(QWidget* control) const;
    void Triggered();

    TQelActionList* list_;
    ActionStateLists states_;
    bool hidden_ = false;
    bool hiddenSet_ = false;
    ActionAlterFlags alter_;
    ActionFlags flags_;
    std::vector<QPointer<QWidget>> controls_;
    std::string lastError_;
};

// A plain action: before-execute outside the guard, then execute and
// after-execute, whose exception is kept as the last error text, given to
// OnError and raised again.
class TQelAction : public TQelCustomAction {
    Q_OBJECT
public:
    TQelAction(const QString& text, TQelActionList* list) : TQelCustomAction(text, list) {}

    std::function<void(TQelAction&)> BeforeExecute;
    std::function<void(TQelAction&)> OnExecute;
    std::function<void(TQelAction&)> AfterExecute;
    std::function<void(TQelAction&, const std::string& message)> OnError;

    bool Execute() override;
};

// A database action: the pending edit of the active control is posted, then
// BeforeTransaction (checks and questions), InsideTransaction in one
// transaction of the list's runner, then AfterCommit or AfterRollback.
class TQelDBAction : public TQelCustomAction {
    Q_OBJECT
public:
    TQelDBAction(const QString& text, TQelActionList* list) : TQelCustomAction(text, list) {}

    std::function<void(TQelDBAction&)> BeforeTransaction;
    std::function<void(TQelDBAction&)> InsideTransaction;
    std::function<void(TQelDBAction&)> AfterCommit;
    std::function<void(TQelDBAction&)> AfterRollback;
    std::function<void(TQelDBAction&, const std::string& message)> OnError;
    // An attempt that collided with another workstation's write of the same
    // rows at that moment (an update conflict, a deadlock, a lock conflict)
    // rolled back: AgainAfterConflict undoes what the attempt did outside the
    // database and answers whether InsideTransaction may run again in a new
    // transaction (BeforeTransaction is not asked again), up to
    // ConflictAttempts attempts in all. Not set, or false: the failure goes
    // on as any other (AfterRollback, OnError, raised).
    std::function<bool(TQelDBAction&)> AgainAfterConflict;
    int ConflictAttempts = 6;

    bool Execute() override;

private:
    bool Again();
    void Failed(const std::exception& e);
};

class TQelActionList : public QObject {
    Q_OBJECT
public:
    // The form owning the list: its focused control is the active one.
    explicit TQelActionList(QWidget* form = nullptr);
    ~TQelActionList() override;

    QWidget* Form() const { return form_; }

    FormStateFlags& States() { return states_; }
    const FormStateFlags& States() const { return states_; }
    bool GetSystemState(const std::string& name) const { return states_.Get(StateSection::System, name); }
    void SetSystemState(const std::string& name, bool value) { states_.Set(StateSection::System, name, value); }
    bool GetFormState(const std::string& name) const { return states_.Get(StateSection::Form, name); }
    void SetFormState(const std::string& name, bool value) { states_.Set(StateSection::Form, name, value); }
    bool GetUserState(const std::string& name) const { return states_.Get(StateSection::User, name); }
    void SetUserState(const std::string& name, bool value) { states_.Set(StateSection::User, name, value); }

    // The form's test event: recomputes the FORM states.
    std::function<void(TQelActionList&)> OnQelTestForm;

    // Runs the test event when asked, then recomputes every action; with
    // force the flags are applied even where they did not change.
    void UpdateFormState(bool runTestEvent, bool force);

    const std::vector<TQelCustomAction*>& Actions() const { return actions_; }

    // True while one of the list's actions runs its steps (a window closing
    // in the middle of one, a look-up or a question, activates its form).
    bool Running() const { return running_ > 0; }

    // The window's own parameters (section USERRIGHTS and the like) and the
    // name of its group.
    TQelParamList& Params() { return params_; }
    const TQelParamList& GetParams() const { return params_; }
    std::string Info;

    void SetTransactionRunner(std::shared_ptr<TransactionRunner> runner) { runner_ = std::move(runner); }
    TransactionRunner* Runner() const { return runner_.get(); }

    // Writes the pending edit of the active control by taking the focus off
    // it; replaceable for forms whose editors post otherwise.
    std::function<void()> PostActiveControl;
    void PostPendingEdit();

private:
    friend class TQelCustomAction;
    void Add(TQelCustomAction* action) { actions_.push_back(action); }
    void Remove(TQelCustomAction* action);

    QPointer<QWidget> form_;
    FormStateFlags states_;
    TQelParamList params_;
    std::vector<TQelCustomAction*> actions_;
    int running_ = 0;
    std::shared_ptr<TransactionRunner> runner_;
};

// A push button named `name` showing the action's caption, following its
// enabled and visible flags and running it when clicked.
QPushButton* ActionButton(TQelCustomAction* action, const char* name, QWidget* parent);

} // namespace qel
