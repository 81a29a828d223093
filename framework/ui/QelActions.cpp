/*
 * Keeps the controls of a form in step with its state and runs the work behind its actions.
 * TQelActionList::UpdateFormState lets each action compute its flags, and an action whose flags
 * changed passes them on to its linked controls. A click goes through QAction::trigger to
 * Triggered and on to Execute, and an exception leaving Execute ends in the handler shared by the
 * process. What a control must remember, such as its action or the state before a lock, is kept in
 * dynamic properties on the control itself.
 */
#include "QelActions.h"
#include "QelFirebirdErrors.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace qel {

namespace {

// Points from a control back to its action. It holds one action, so the one linked last counts.
constexpr const char* kLinkProperty = "QelAction";
// Marks a control that a read-only switch disabled, so that only those are
// enabled again.
constexpr const char* kDisabledProperty = "qelReadOnlyDisabled";
// Edit triggers of a list or grid put aside while it is read-only.
constexpr const char* kTriggersProperty = "qelReadOnlyTriggers";
// Present only on controls taken out of locking; a control without it can be locked.
constexpr const char* kNotLockableProperty = "qelNotLockable";

// Guards gHandler while it is copied or exchanged.
std::mutex gHandlerMutex;
ActionErrorHandler gHandler;

// The handler is copied under the lock and called after it is released, so it may itself call
// SetActionErrorHandler without a deadlock. With no handler set, the user gets a message.
void ReportActionError(const std::exception& e)
{
    ActionErrorHandler handler;
    {
        std::lock_guard lock(gHandlerMutex);
        handler = gHandler;
    }
    if (handler)
        handler(e);
    else
        ErrorMessage(UserMessageOf(e));
}

// Safe to repeat: on a second read-only call the control is already disabled, so neither its state
// nor its mark changes, and one switch back enables it again.
void DisableWhileReadOnly(QWidget* control, bool readOnly)
{
    if (readOnly) {
        // One disabled on purpose elsewhere stays as it was afterwards.
        if (!control->testAttribute(Qt::WA_ForceDisabled)) {
            control->setProperty(kDisabledProperty, true);
            control->setEnabled(false);
        }
    } else if (control->property(kDisabledProperty).toBool()) {
        // An invalid QVariant removes the property, so a later switch starts without the mark.
        control->setProperty(kDisabledProperty, QVariant());
        control->setEnabled(true);
    }
}

// A missing link gives a null object, which counts as having no switch.
bool HasOwnReadOnlySwitch(const QWidget* control)
{
    auto* action = qobject_cast<TQelCustomAction*>(control->property(kLinkProperty).value<QObject*>());
    return action && action->AlterReadOnly();
}

// The order of the casts matters, and the last branch takes any class not named before it as a
// panel and goes down into its children. A new kind of input needs its own branch above that one.
void SwitchReadOnly(QWidget* control, bool readOnly)
{
    // Pickers first: a date-time edit is a spin box too, but is disabled.
    if (qobject_cast<QDateTimeEdit*>(control) || qobject_cast<QComboBox*>(control) ||
        qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        DisableWhileReadOnly(control, readOnly);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setReadOnly(readOnly);
    } else if (auto* text = qobject_cast<QTextEdit*>(control)) {
        text->setReadOnly(readOnly);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setReadOnly(readOnly);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        spin->setReadOnly(readOnly);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(control)) {
        // A saved value means the view is already locked. Saving again would store NoEditTriggers
        // over the real triggers, and unlocking could not bring them back.
        const QVariant saved = view->property(kTriggersProperty);
        if (readOnly && !saved.isValid()) {
            view->setProperty(kTriggersProperty, static_cast<int>(view->editTriggers()));
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        } else if (!readOnly && saved.isValid()) {
            view->setEditTriggers(QAbstractItemView::EditTriggers(saved.toInt()));
            view->setProperty(kTriggersProperty, QVariant());
        }
    } else {
        // A panel: every child, except those following a switch of their own.
        const auto children = control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children)
            if (!child->isWindow() && !HasOwnReadOnlySwitch(child) && ControlLockable(child))
                SwitchReadOnly(child, readOnly);
    }
}

} // namespace

// The control given here is switched even if it is marked as not lockable; the mark is looked at
// only for the children of a panel.
void SetControlReadOnly(QWidget* control, bool readOnly)
{
    if (control)
        SwitchReadOnly(control, readOnly);
}

// Changes the mark alone: a control that is read-only now stays so until its next switch.
void SetControlLockable(QWidget* control, bool lockable)
{
    if (control)
        control->setProperty(kNotLockableProperty, lockable ? QVariant() : QVariant(true));
}

bool ControlLockable(const QWidget* control)
{
    return control && !control->property(kNotLockableProperty).toBool();
}

// After the swap the parameter holds the previous handler, which is returned so that the caller
// can put it back later.
ActionErrorHandler SetActionErrorHandler(ActionErrorHandler handler)
{
    std::lock_guard lock(gHandlerMutex);
    std::swap(gHandler, handler);
    return handler;
}

// ---------------------------------------------------------------------------

TQelCustomAction::TQelCustomAction(const QString& text, TQelActionList* list)
    : QAction(text, list), list_(list)
{
    if (list_)
        list_->Add(this);
    connect(this, &QAction::triggered, this, &TQelCustomAction::Triggered);
}

// A link is cleared only if it still points here, as the control may have been linked to another
// action since.
TQelCustomAction::~TQelCustomAction()
{
    for (const auto& control : controls_)
        if (control && control->property(kLinkProperty).value<QObject*>() == this)
            control->setProperty(kLinkProperty, QVariant());
    if (list_)
        list_->Remove(this);
}

// An action without a list is judged as if no form state were set.
bool TQelCustomAction::QelActionActive() const
{
    return list_ ? states_.Holds(list_->States()) : states_.Holds(FormStateFlags{});
}

// Linking twice keeps one entry. The control takes on the flags last computed at once, without
// waiting for the next update.
void TQelCustomAction::LinkControl(QWidget* control)
{
    if (!control)
        return;
    if (std::find(controls_.begin(), controls_.end(), control) == controls_.end())
        controls_.emplace_back(control);
    control->setProperty(kLinkProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    ApplyToControl(control);
}

// The control keeps the state it has; only later updates no longer reach it.
void TQelCustomAction::UnlinkControl(QWidget* control)
{
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (control && control->property(kLinkProperty).value<QObject*>() == this)
        control->setProperty(kLinkProperty, QVariant());
}

// Controls are touched only when the flags changed, so a state set on them elsewhere lasts until
// then. With force they are set again in any case.
void TQelCustomAction::UpdateState(bool force)
{
    ActionFlags flags = EvaluateActionFlags(QelActionActive(), alter_);
    if (!force && flags == flags_)
        return;
    flags_ = flags;
    setEnabled(flags_.enabled);
    setVisible(flags_.visible && !hidden_);
    // Controls destroyed meanwhile have turned into null entries and must go before the loop,
    // which uses each one unchecked.
    controls_.erase(std::remove(controls_.begin(), controls_.end(), nullptr), controls_.end());
    for (const auto& control : controls_)
        ApplyToControl(control);
}

// Read-only goes before enabled: an action altering both leaves the enabled state to the read-only
// switch.
void TQelCustomAction::ApplyToControl(QWidget* control) const
{
    // Only what this action alters is touched.
    if (alter_.alterReadOnly)
        SetControlReadOnly(control, flags_.readOnly);
    else if (alter_.alterEnabled)
        control->setEnabled(flags_.enabled);
    const bool visible = flags_.visible && !hidden_;
    // Tests isHidden and not isVisible, because a control on a form not yet shown is invisible
    // without being hidden itself. Windows are left out, so an action does not open or close one.
    if ((alter_.alterVisible || hiddenSet_) && !control->isWindow() && control->isHidden() == visible)
        control->setVisible(visible);
}

// hiddenSet_ stays set from the first call on. Without it, SetHidden(false) could not bring back
// the controls of an action that does not alter visibility.
void TQelCustomAction::SetHidden(bool value)
{
    hidden_ = value;
    hiddenSet_ = true;
    setVisible(flags_.visible && !hidden_);
    controls_.erase(std::remove(controls_.begin(), controls_.end(), nullptr), controls_.end());
    for (const auto& control : controls_)
        ApplyToControl(control);
}

void TQelCustomAction::Triggered()
{
    // An exception must not cross the event loop: it goes to the handler.
    try {
        Execute();
    } catch (const std::exception& e) {
        ReportActionError(e);
    }
}

// ---------------------------------------------------------------------------

namespace {

// Runs one step of an action: false when it ends by a silent abort; any
// other exception is shown to `failed` first and then passes on.
template <class Step, class Failed>
bool RunActionStep(Step&& step, Failed&& failed)
{
    // The bare throw passes on the original exception with its full type, which callers need to
    // tell one error from another.
    try {
        step();
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        failed(e);
        throw;
    }
    return true;
}

template <class Step>
bool RunActionStep(Step&& step)
{
    return RunActionStep(std::forward<Step>(step), [](const std::exception&) {});
}

} // namespace

// Counts the action as running for the length of its steps; a list gone
// meanwhile (its form freed by the action) is left alone.
class TQelCustomAction::RunningGuard {
public:
    explicit RunningGuard(TQelActionList* list) : list_(list)
    {
        if (list_)
            ++list_->running_;
    }
    ~RunningGuard()
    {
        if (list_)
            --list_->running_;
    }
    // A copy would lower the counter a second time.
    RunningGuard(const RunningGuard&) = delete;
    RunningGuard& operator=(const RunningGuard&) = delete;

private:
    QPointer<TQelActionList> list_;
};

// Returns true only when all steps ran. An error in BeforeExecute passes on without OnError or
// LastError; one in OnExecute skips AfterExecute, sets both and then passes on too.
bool TQelAction::Execute()
{
    const RunningGuard running(ActionList());
    SetLastError({});
    // Outside the guard: a failed check ends the action as it stands.
    if (!RunActionStep([this] {
            if (BeforeExecute)
                BeforeExecute(*this);
        }))
        return false;
    return RunActionStep(
        [this] {
            if (OnExecute)
                OnExecute(*this);
            if (AfterExecute)
                AfterExecute(*this);
        },
        [this](const std::exception& e) {
            SetLastError(e.what());
            if (OnError)
                OnError(*this, LastError());
        });
}

// Runs the work in a transaction between steps outside it. False means a silent abort; other
// failures are thrown. A missing runner is reported before anything is posted or started.
bool TQelDBAction::Execute()
{
    const RunningGuard running(ActionList());
    SetLastError({});
    TransactionRunner* runner = ActionList() ? ActionList()->Runner() : nullptr;
    if (!runner)
        throw std::logic_error("TQelDBAction: the action list has no transaction runner");
    // Posts first, so that BeforeTransaction and the work see the value still being typed.
    ActionList()->PostPendingEdit();
    if (!RunActionStep([this] {
            if (BeforeTransaction)
                BeforeTransaction(*this);
        }))
        return false;

    // Attempts count from 1. With ConflictAttempts at 3, conflicts in the first two may be
    // repeated after 5 and 10 ms, and the third is final.
    for (int attempt = 1;; ++attempt) {
        try {
            runner->Run([this] {
                if (InsideTransaction)
                    InsideTransaction(*this);
            });
            break;
        } catch (const SilentAbort&) {
            // A silent abort is cleaned up after but not reported: OnError is not called and
            // LastError stays empty.
            if (AfterRollback)
                AfterRollback(*this);
            return false;
        } catch (const std::exception& e) {
            // Again comes last because it runs the caller's undo, which must happen only when
            // another attempt is allowed and the error is a write conflict.
            if (AgainAfterConflict && attempt < ConflictAttempts && IsWriteConflict(e) && Again()) {
                // A workstation that does not wait for locks gets the other's
                // commit a moment later.
                std::this_thread::sleep_for(std::chrono::milliseconds(5 * attempt));
                continue;
            }
            Failed(e);
            throw;
        }
    }

    // The transaction is already committed here, so a failure is reported through OnError but does
    // not call AfterRollback.
    return RunActionStep(
        [this] {
            if (AfterCommit)
                AfterCommit(*this);
        },
        [this](const std::exception& e) {
            SetLastError(e.what());
            if (OnError)
                OnError(*this, LastError());
        });
}

bool TQelDBAction::Again()
{
    // A failure of the undo ends the attempts with the conflict as the cause.
    try {
        return AgainAfterConflict(*this);
    } catch (...) {
        return false;
    }
}

// The message is stored before the handlers run, so AfterRollback can already read it. OnError
// follows even if the clean-up threw.
void TQelDBAction::Failed(const std::exception& e)
{
    SetLastError(e.what());
    // The cause is what the user must see, not a failure of the clean-up.
    try {
        if (AfterRollback)
            AfterRollback(*this);
    } catch (...) {
    }
    if (OnError)
        OnError(*this, LastError());
}

// ---------------------------------------------------------------------------

TQelActionList::TQelActionList(QWidget* form) : QObject(form), form_(form) {}

TQelActionList::~TQelActionList()
{
    // The actions refer to the list; they go before its members do.
    const auto actions = actions_;
    // Each action removes itself from actions_ as it is destroyed, which is why the loop goes over
    // a copy.
    for (TQelCustomAction* action : actions)
        delete action;
}

void TQelActionList::Remove(TQelCustomAction* action)
{
    actions_.erase(std::remove(actions_.begin(), actions_.end(), action), actions_.end());
}

// OnQelTestForm runs first, since the states it sets decide the flags computed next. The loop uses
// a copy, so a change to the list meanwhile does not upset it.
void TQelActionList::UpdateFormState(bool runTestEvent, bool force)
{
    if (runTestEvent && OnQelTestForm)
        OnQelTestForm(*this);
    const auto actions = actions_;
    for (TQelCustomAction* action : actions)
        action->UpdateState(force);
}

void TQelActionList::PostPendingEdit()
{
    // A form's own way of posting replaces the default one below.
    if (PostActiveControl) {
        PostActiveControl();
        return;
    }
    // Taking the focus away makes a field finish its editing as if the user had left it. The
    // form's window is asked first, as it knows its focus widget even while another window is
    // active.
    QWidget* focus = form_ ? form_->window()->focusWidget() : QApplication::focusWidget();
    if (focus)
        focus->clearFocus();
}

// Lets code outside an action report an error the same way as a triggered one.
void ShowActionError(const std::exception& e)
{
    ReportActionError(e);
}

// The caption is copied once, while enabled and visible follow the action through the link. The
// action is the receiver of the connection, so the connection ends with it, and the parent owns
// the button.
QPushButton* ActionButton(TQelCustomAction* action, const char* name, QWidget* parent)
{
    auto* b = new QPushButton(action->text(), parent);
    b->setObjectName(name);
    action->LinkControl(b);
    QObject::connect(b, &QPushButton::clicked, action, &QAction::trigger);
    return b;
}

} // namespace qel
