/*
 * Runs the life of the program's forms and dialogs: making them by name, handing over arguments
 * and rights, opening them as a tab page, a window or a modal window, and closing them.
 * ExecuteFormInstance prepares a form, calls its Install and then shows it or waits in RunModal;
 * closeEvent is the common way out, where the close tests may still refuse. The derived forms add
 * editing buttons, look-ups in a grid or a tree, and long work with a counter and remarks, and
 * they report their condition to the action list in ActionListQelTestForm. The environment, the
 * default dock site, the list of open forms, the last look-up result and the factories are shared
 * by the whole process without locks, so this code belongs to the GUI thread.
 */
#include "QelForms.h"
#include <QTabBar>
#include <QGuiApplication>
#include <QScreen>
#include "QelNiedostepne.h"

#include "QelClientDataSet.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelRights.h"
#include "QelText.h"
#include "QelUserInteraction.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

std::shared_ptr<FormEnvironment> gEnvironment;
// Turns null by itself when the tab widget is destroyed, so DefaultDockSite does not hand out a
// dead one.
QPointer<QTabWidget> gDockSite;
std::vector<TqelForm*> gForms;
// Grows by one with each form made; CloseChildForms closes by it, newest first.
int gOrder = 0;

// Null for an index outside the list, which the accessors below turn into an empty text, 0 or
// false. A form may therefore ask for arguments its caller did not pass.
const Arg* ArgAt(const Args& args, int index)
{
    if (index < 0 || index >= static_cast<int>(args.size()))
        return nullptr;
    return &args[static_cast<std::size_t>(index)];
}

// DockSite alone does not tell: it stays set after a form has been detached from its tabs, so the
// tabs are asked for the page.
bool IsDocked(const TqelForm* form)
{
    return form->DockSite && form->DockSite->indexOf(const_cast<TqelForm*>(form)) >= 0;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

std::string ArgAsString(const Args& args, int index)
{
    const Arg* a = ArgAt(args, index);
    if (!a)
        return {};
    // bool and char need branches of their own: in the last one true would come out as "1" and 'A'
    // as "65".
    return std::visit([](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
            return v;
        else if constexpr (std::is_same_v<T, bool>)
            return v ? "T" : "F";
        else if constexpr (std::is_same_v<T, char>)
            return v == '\0' ? std::string() : std::string(1, v);
        else if constexpr (std::is_same_v<T, double>)
            return Variant(v).AsString();
        else
            return std::to_string(v);
    }, *a);
}

// A double loses its fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. A char gives its
// code and a bool 0 or 1.
int ArgAsInteger(const Args& args, int index)
{
    const Arg* a = ArgAt(args, index);
    if (!a)
        return 0;
    return std::visit([](const auto& v) -> int {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
            return static_cast<int>(Variant(v).AsInteger());
        else if constexpr (std::is_same_v<T, double>)
            return static_cast<int>(v);
        else
            return static_cast<int>(v);
    }, *a);
}

// A char is true just for 'T' and 't', so '1' is false, while the number 1 is true.
bool ArgAsBoolean(const Args& args, int index)
{
    const Arg* a = ArgAt(args, index);
    if (!a)
        return false;
    return std::visit([](const auto& v) -> bool {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>)
            return Variant(v).AsBoolean();
        else if constexpr (std::is_same_v<T, char>)
            return v == 'T' || v == 't';
        else
            return v != 0;
    }, *a);
}

// Other types go through their text form and keep its first byte: 42 gives "4" and true gives "T".
std::string ArgAsChar(const Args& args, int index)
{
    const Arg* a = ArgAt(args, index);
    if (!a)
        return {};
    if (const char* c = std::get_if<char>(a))
        return *c == '\0' ? std::string() : std::string(1, *c);
    return ArgAsString(args, index).substr(0, 1);
}

// After the swap the parameter holds the former environment, which is returned so that a caller
// can put it back later.
std::shared_ptr<FormEnvironment> SetFormEnvironment(std::shared_ptr<FormEnvironment> environment)
{
    std::swap(gEnvironment, environment);
    return environment;
}

FormEnvironment* CurrentFormEnvironment() { return gEnvironment.get(); }

void SetDefaultDockSite(QTabWidget* site) { gDockSite = site; }
QTabWidget* DefaultDockSite() { return gDockSite.data(); }

// One result for the whole program. The next look-up that runs DoSetResult overwrites it, so it
// has to be read before then.
LastSeekResult& LastSeek()
{
    static LastSeekResult result;
    return result;
}

// A copy, so that forms may be closed while the caller walks through it.
std::vector<TqelForm*> OpenForms() { return gForms; }

// ---------------------------------------------------------------------------
// TqelForm

TqelForm::TqelForm(QWidget* parent) : QWidget(parent), actionList_(new TQelActionList(this))
{
    order_ = ++gOrder;
    gForms.push_back(this);
    actionList_->OnQelTestForm = [this](TQelActionList&) { ActionListQelTestForm(); };
}

TqelForm::~TqelForm()
{
    gForms.erase(std::remove(gForms.begin(), gForms.end(), this), gForms.end());
    // A form deleted while RunModal waits has to end that loop, or RunModal would not return.
    if (loop_)
        loop_->quit();
}

// Until this has run, showEvent and changeEvent leave the action states alone and StoreFormMemory
// saves nothing.
void TqelForm::Install()
{
    installed_ = true;
    actionList_->UpdateFormState(true, true);
}

// Refuses by throwing; RunCloseTests turns the exception into a message and keeps the form open.
void TqelForm::CheckClose()
{
    if (GetFormState("EDIT"))
        throw Error("Najpierw proszę zakończyć lub anulować edycję");
}

void TqelForm::SetUserRights()
{
    const TQelParamList& p = actionList_->GetParams();
    UserRightsRequest r;
    r.Zakladka = p.ReadAsString("USERRIGHTS", "ZAKLADKA");
    r.Prawo = p.ReadAsString("USERRIGHTS", "PRAWO");
    r.Rodzaj = p.ReadAsString("USERRIGHTS", "RODZAJ");
    r.Domyslne = p.ReadAsString("USERRIGHTS", "DOMYSLNIE");
    r.TypDotyczy = p.ReadAsString("USERRIGHTS", "TYPDOTYCZY");
    SetUserRights(r);
}

// The three states are cleared first, so that a repeated call, as after a change of unit, can also
// take rights away. A request without Zakladka, Prawo or Rodzaj grants SEEK alone. If no level is
// granted at all, ExecuteFormInstance refuses to open the form.
void TqelForm::SetUserRights(const UserRightsRequest& request)
{
    for (const char* level : {"SEEK", "EDIT", "NEW"})
        SetUserState(request.Prefix + level, false);
    if (Trim(request.Zakladka).empty() || Trim(request.Prawo).empty() || Trim(request.Rodzaj).empty()) {
        SetUserState(request.Prefix + "SEEK", true);
        return;
    }
    FormEnvironment* env = CurrentFormEnvironment();
    const bool sysdba = env && env->IsSysdba();
    // With TypDotyczy given, the right is looked up for the form's unit, which is why a changed
    // unit means asking again.
    const int object = request.TypDotyczy.empty() ? request.Dotyczy : FZakladOrg;
    // Stays without a value when there is no environment or the user is sysdba; UserRightLevels
    // then decides from its other arguments.
    std::optional<std::string> stored;
    if (env && !sysdba)
        stored = env->UserRightValue(request.Zakladka, request.Prawo, object);
    const auto kind = RightKindFromCode(Trim(request.Rodzaj));
    for (const auto& level : UserRightLevels(kind, stored, request.Domyslne, sysdba, false))
        SetUserState(request.Prefix + level, true);
}

// Works on a copy of the list, newest form first. The first child that refuses to close ends the
// walk with SilentAbort; those closed before it stay closed.
void TqelForm::CloseChildForms()
{
    auto forms = OpenForms();
    std::sort(forms.begin(), forms.end(), [](TqelForm* a, TqelForm* b) { return a->order_ > b->order_; });
    for (TqelForm* form : forms) {
        if (form == this || form->FMasterForm.data() != this)
            continue;
        if (!form->TryClose())
            throw SilentAbort();
    }
}

// The result is set before close() because closeEvent and the Closed signal read it. If the close
// is refused it returns to None; otherwise an OK that was turned down would still count when the
// user later closes the window by its own button.
void TqelForm::SetModalResult(ModalResult result)
{
    modalResult_ = result;
    if (modalForm_ && result != ModalResult::None && !close())
        modalResult_ = ModalResult::None;
}

// A page behind another tab is hidden for Qt, yet its form is open, so a docked form counts as
// visible here.
bool TqelForm::FormIsVisible(const QWidget* form)
{
    if (!form)
        return false;
    if (auto* f = qobject_cast<const TqelForm*>(form); f && IsDocked(f))
        return true;
    return form->isVisible();
}

// The flag makes closeEvent skip both the BlokadaZamykania lock and the close tests, so the form
// cannot refuse. A form that is not visible is left as it is.
void TqelForm::CloseExternally(QWidget* form)
{
    if (!FormIsVisible(form))
        return;
    if (auto* f = qobject_cast<TqelForm*>(form))
        f->closingExternally_ = true;
    form->close();
}

bool TqelForm::TryClose() { return close(); }

// The caller's OnCloseTest comes before the form's own CheckClose. SilentAbort refuses without a
// message; other exceptions are shown.
bool TqelForm::RunCloseTests()
{
    try {
        if (OnCloseTest)
            OnCloseTest(*this);
        CheckClose();
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception& e) {
        ShowActionError(e);
        return false;
    }
}

// The class name without its namespaces: "qel::TqelForm" has its last "::" at 3 and gives
// "TqelForm" from 5 on. Forms of one class share a section.
std::string TqelForm::MemorySection() const
{
    std::string name = metaObject()->className();
    const auto pos = name.rfind("::");
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

void TqelForm::LoadFormMemory()
{
    FormEnvironment* env = CurrentFormEnvironment();
    if (!env)
        return;
    const TQelParamList memory(env->LoadFormMemory());
    const std::string geometry = memory.ReadAsString(MemorySection(), "Geometry");
    if (!geometry.empty())
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)));
}

void TqelForm::StoreFormMemory()
{
    FormEnvironment* env = CurrentFormEnvironment();
    // A docked page has no geometry of its own worth keeping.
    if (!env || !installed_ || !isWindow())
        return;
    // The stored text is read again before writing, so the sections of other forms are kept.
    TQelParamList memory(env->LoadFormMemory());
    memory.WriteAsString(MemorySection(), "Geometry", saveGeometry().toBase64().toStdString());
    env->StoreFormMemory(memory.GetParamText());
}

namespace {

// The horizontal scroll bar is switched off by VerticalScrollArea, so the area itself has to ask
// for the panel's full width, or the right edge could not be reached. Without a frame, a panel 300
// wide and a bar 16 wide ask for 316.
class VerticalScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override
    {
        QSize size = QScrollArea::minimumSizeHint();
        if (widget())
            size.setWidth(std::max(size.width(), Beside(widget()->minimumSizeHint().width())));
        return size;
    }
    QSize sizeHint() const override
    {
        QSize size = QScrollArea::sizeHint();
        if (widget())
            size.setWidth(std::max(size.width(), Beside(widget()->sizeHint().width())));
        return size;
    }

protected:
    // A panel that grows (a page put on it later) widens the area in its
    // own layout too.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // QScrollArea::setWidget installs the area as the panel's event filter, so the panel's
        // layout requests arrive here.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    // The panel's width with the frame and the scroll bar beside it.
    int Beside(int width) const { return width + 2 * frameWidth() + verticalScrollBar()->sizeHint().width(); }
};

} // namespace

QScrollArea* VerticalScrollArea(QWidget* parent)
{
    auto* area = new VerticalScroll(parent);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

// Centres the window over its owner, or on the screen when there is no visible owner, and keeps it
// within the screen's free area. On a free area of 1920 x 1040 at 0, 0 an 800 x 600 window without
// an owner gets its client area at 560, 235: the centre 959, 519 moved down by half the title bar.
void PlaceOverOwner(QWidget* window, QWidget* owner)
{
    if (!window)
        return;
    if (owner)
        owner = owner->window();
    // A window cannot be centred over itself; it goes to the primary screen instead.
    if (owner == window)
        owner = nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window system's title bar above the client area, counted before
    // the window is framed.
    constexpr int kTitleBar = 30;
    const QRect area = screen->availableGeometry();
    QSize size = window->size().expandedTo(window->minimumSizeHint()).boundedTo(
        QSize(area.width() - 8, area.height() - kTitleBar - 8));
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : area;
    QRect client(QPoint(0, 0), size);
    client.moveCenter(over.center() + QPoint(0, kTitleBar / 2));
    // std::clamp needs its lower bound not above the upper one. The size limit above sees to that:
    // at the greatest height the upper bound for the top is 38 below the area's top and the lower
    // bound is 30 below it.
    client.moveLeft(std::clamp(client.left(), area.left(), area.right() + 1 - client.width()));
    client.moveTop(std::clamp(client.top(), area.top() + kTitleBar, area.bottom() + 1 - client.height()));
    window->setGeometry(client);
}

void TqelForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Many pages scroll their tabs instead of widening the window past the
    // screen.
    for (QTabBar* tabs : findChildren<QTabBar*>())
        tabs->setUsesScrollButtons(true);
    // Before Install the form's states are not set up yet, so there is nothing to refresh.
    if (installed_)
        RunHandler([this] { ActionList()->UpdateFormState(true, false); });
}

// Waits in an event loop of its own until closeEvent or the destructor ends it; true means that
// the form closed with OK. PrepareModal has to come first, as SetModalResult does not close a form
// that is not marked modal.
bool TqelForm::RunModal()
{
    modalResult_ = ModalResult::None;
    // Over the window it was opened from (a parent's, else the active one).
    QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    // The owner is taken above because this drops the parent. As a child widget the form could not
    // be a window of its own.
    setParent(nullptr);
    setWindowFlag(Qt::Window, true);
    setWindowModality(Qt::ApplicationModal);
    // Tells after the loop whether the form still exists; its members may be touched only then.
    QPointer<TqelForm> guard(this);
    QEventLoop loop;
    loop_ = &loop;
    // A form released after closing may be gone when the loop returns: its
    // result is taken as it closes.
    ModalResult closedWith = ModalResult::None;
    // With the loop as context object the connection ends together with it, so the captured local
    // cannot be written after this function has returned.
    connect(this, &TqelForm::Closed, &loop, [&closedWith](TqelForm* form) { closedWith = form->Result(); });
    PlaceOverOwner(this, owner);
    show();
    raise();
    activateWindow();
    loop.exec();
    if (!guard)
        return closedWith == ModalResult::OK;
    // The loop is a local, so a form that lives on must not keep its address.
    loop_ = nullptr;
    return modalResult_ == ModalResult::OK;
}

// The order matters: the lock and the close tests may still refuse, and after accept() the form is
// on its way out. Then the page leaves its tabs, Closed is sent, the modal loop is ended and the
// form is deleted last. An external close skips everything that could refuse.
void TqelForm::closeEvent(QCloseEvent* event)
{
    // Read and reset at once, so that the mark serves one close and the next one runs its tests
    // again.
    const bool external = closingExternally_;
    closingExternally_ = false;
    if (!external && property("BlokadaZamykania").toBool() && IsDocked(this)) {
        event->ignore();
        return;
    }
    if (!external && !RunCloseTests()) {
        event->ignore();
        return;
    }
    try {
        SaveFormMemory();
        StoreFormMemory();
    } catch (const std::exception& e) {
        // Lost window memory is no reason to keep the form open.
        ShowActionError(e);
    }
    event->accept();
    // A modal form closed without a result counts as cancelled. This comes before Closed is sent,
    // because RunModal reads the result there.
    if (modalForm_ && modalResult_ == ModalResult::None)
        modalResult_ = ModalResult::Cancel;
    if (DockSite) {
        const int index = DockSite->indexOf(this);
        if (index >= 0)
            DockSite->removeTab(index);
    }
    emit Closed(this);
    if (loop_)
        loop_->quit();
    // A modal form without ReleaseAfterClose stays with its caller for another opening.
    // deleteLater is needed because the form is still inside its own event.
    if (!modalForm_ || ReleaseAfterClose)
        deleteLater();
}

// Other windows may have changed what the actions depend on, so their states are tested again when
// this window becomes active.
void TqelForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && installed_)
        actionList_->UpdateFormState(true, false);
}

// ---------------------------------------------------------------------------
// TqelEditForm

TqelEditForm::TqelEditForm(QWidget* parent) : TqelForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    client_ = new QWidget(this);
    clientLayout_ = new QVBoxLayout(client_);
    clientLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client_, 1);
    auto* panel = new QWidget(this);
    buttonLayout_ = new QHBoxLayout(panel);
    buttonLayout_->setContentsMargins(0, 0, 0, 0);
    // The stretch is item 0 of the row and pushes the buttons to the right. Positions for
    // insertWidget count it: 1 is the first place after it.
    buttonLayout_->addStretch(1);
    closeButton_ = new QPushButton(QStringLiteral("Zamknij"), panel);
    closeButton_->setObjectName("btnKoniec");
    buttonLayout_->addWidget(closeButton_);
    layout->addWidget(panel);

    actKoniec = new TQelAction(QStringLiteral("Zamknij"), ActionList());
    actKoniec->SetActionStates("[FORM]\n!EDIT");
    actKoniec->OnExecute = [this](TQelAction&) {
        // Takes the focus from the field being edited, so that its focus-out handling runs before
        // the form closes.
        closeButton_->setFocus();
        if (IsModalForm())
            SetModalResult(ModalResult::OK);
        else
            close();
    };
    actKoniec->LinkControl(closeButton_);
    connect(closeButton_, &QPushButton::clicked, actKoniec, &QAction::trigger);

    actDokowanie = new TQelAction(QStringLiteral("Dokuj"), ActionList());
    actDokowanie->SetActionStates("[FORM]\nFLOATING");
    actDokowanie->OnExecute = [this](TQelAction&) {
        // A form docked before returns to its former tabs, since detaching leaves DockSite set.
        QTabWidget* site = DockSite ? DockSite.data() : DefaultDockSite();
        if (!site)
            return;
        // Taken while the form is still a window; as a page its size is set by the tabs.
        // actOdlaczenie uses it to bring the window back to its place.
        const QRect frame = geometry();
        setWindowFlag(Qt::Window, false);
        DockSite = site;
        site->setCurrentIndex(site->addTab(this, windowTitle()));
        setProperty("floatingGeometry", frame);
        // Changing window flags hides a widget in Qt, so it has to be shown again.
        show();
        UpdateFormState();
    };
    actOdlaczenie = new TQelAction(QStringLiteral("Odłącz"), ActionList());
    actOdlaczenie->SetActionStates("[FORM]\nISDOCKEDFORM");
    actOdlaczenie->OnExecute = [this](TQelAction&) {
        if (!DockSite || DockSite->indexOf(this) < 0)
            return;
        DockSite->removeTab(DockSite->indexOf(this));
        setParent(DockSite->window(), Qt::Window);
        const QRect frame = property("floatingGeometry").toRect();
        // A form that has not been docked by actDokowanie has no stored frame, and the rectangle
        // is then invalid.
        if (frame.isValid())
            setGeometry(frame);
        show();
        UpdateFormState();
    };
    addAction(actDokowanie);
    addAction(actOdlaczenie);
}

// The caption depends on the modal mark, so PrepareModal has to run before Install.
void TqelEditForm::Install()
{
    closeButton_->setText(IsModalForm() ? QStringLiteral("OK") : QStringLiteral("Zamknij"));
    TqelForm::Install();
}

// position counts the row's stretch as item 0. The button triggers the action instead of running
// code of its own, so the action's handler serves both.
QPushButton* TqelEditForm::DodajPrzycisk(TQelCustomAction* action, const char* name, int position)
{
    auto* button = new QPushButton(action->text(), this);
    if (name)
        button->setObjectName(name);
    action->LinkControl(button);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    buttonLayout_->insertWidget(position, button);
    return button;
}

// FLOATING asks for a real window, so a form embedded in another widget is neither docked nor
// floating. DOCKEDFORMVISIBLE holds just for the page in front.
void TqelEditForm::ActionListQelTestForm()
{
    const bool docked = DockSite && DockSite->indexOf(this) >= 0;
    SetFormState("ISDOCKEDFORM", docked);
    SetFormState("DOCKEDFORMVISIBLE", docked && DockSite->currentWidget() == this);
    SetFormState("FLOATING", !docked && isWindow());
    SetFormState("MASTERFORMISPROGRAM", qobject_cast<QMainWindow*>(FMasterForm.data()) != nullptr);
    SetFormState("SEEKFORMVISIBLE", IsSeeking());
    SetFormState("ISDATA", HasData());
    SetFormState("SEEKING", IsSeeking());
    SetFormState("CANEDIT", CanEdit());
}

void TqelListForm::Install()
{
    // Asked before the base Install, which sets the mark. A form opened again keeps the data it
    // has.
    const bool first = !Installed();
    TqelEditForm::Install();
    if (first)
        OpenData(false);
}

// The search text of a look-up opened again is selected once the window
// shows, so that what the user types replaces it (the edit that has the
// focus then; the opening may still move the focus, so this runs after it).
static void SelectFocusedSeekText(QWidget* form)
{
    QTimer::singleShot(0, form, [form] {
        if (auto* edit = qobject_cast<QLineEdit*>(form->focusWidget()); edit && form->isAncestorOf(edit))
            edit->selectAll();
    });
}

// ---------------------------------------------------------------------------
// TqelSeekForm

TqelSeekForm::TqelSeekForm(QWidget* parent) : TqelEditForm(parent)
{
    seekEdit_ = new QLineEdit(Client());
    seekEdit_->setObjectName("edSeek");
    seekEdit_->setPlaceholderText(QStringLiteral("Szukaj"));
    grid_ = new QTableWidget(Client());
    grid_->setObjectName("grid");
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    ClientLayout()->addWidget(seekEdit_);
    ClientLayout()->addWidget(grid_, 1);
    // The filter clears the edit when it loses the focus and makes Enter in the grid take the
    // current row.
    seekEdit_->installEventFilter(this);
    grid_->installEventFilter(this);
    connect(seekEdit_, &QLineEdit::returnPressed, this, [this] {
        // An exception must not leave a slot into Qt's event handling, so it ends here as a
        // message.
        try {
            SeekEnter(seekEdit_);
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });

    actPobierz = new TQelAction(QStringLiteral("&Pobierz"), ActionList());
    actPobierz->SetActionStates("[FORM]\nISDATA");
    actPobierz->OnExecute = [this](TQelAction&) { Pobierz(); };
    auto* pobierz = new QPushButton(actPobierz->text(), this);
    pobierz->setObjectName("btnPobierz");
    actPobierz->LinkControl(pobierz);
    connect(pobierz, &QPushButton::clicked, actPobierz, &QAction::trigger);
    actAnuluj = new TQelAction(QStringLiteral("Anuluj"), ActionList());
    actAnuluj->OnExecute = [this](TQelAction&) { SetModalResult(ModalResult::Cancel); };
    auto* anuluj = new QPushButton(actAnuluj->text(), this);
    anuluj->setObjectName("btnAnuluj");
    actAnuluj->LinkControl(anuluj);
    connect(anuluj, &QPushButton::clicked, actAnuluj, &QAction::trigger);
    // Placed after the stretch and before the closing button, so the row reads "Pobierz",
    // "Anuluj", and then "Zamknij" or "OK".
    ButtonLayout()->insertWidget(1, pobierz);
    ButtonLayout()->insertWidget(2, anuluj);
    connect(grid_, &QTableWidget::cellDoubleClicked, actPobierz, &QAction::trigger);
    // "OK" of a modal look-up takes the current row as "Pobierz" does; with
    // no row there is nothing to take and the look-up ends as cancelled.
    actKoniec->OnExecute = [this](TQelAction&) {
        if (!IsModalForm()) {
            close();
            return;
        }
        TQelClientDataSet* ds = DataSet();
        if (ds && ds->Active() && ds->RecordCount() > 0)
            Pobierz();
        else
            SetModalResult(ModalResult::Cancel);
    };
}

void TqelSeekForm::showEvent(QShowEvent* event)
{
    TqelEditForm::showEvent(event);
    SelectFocusedSeekText(this);
}

void TqelSeekForm::Install()
{
    // ExecuteFormInstance checks the rights before it calls Install, so this adds SEEK to a form
    // that has already been let in.
    if (!Installed())
        SetUserState("SEEK", true);
    // actAnuluj works through SetModalResult, which closes modal forms alone, so it is hidden
    // otherwise.
    actAnuluj->setVisible(IsModalForm());
    TqelEditForm::Install();
    ShowDataSet();
}

// Data first, then the grid, then the states: ISDATA depends on the record count after the
// reopening.
void TqelSeekForm::RefreshData()
{
    grid_->clearSelection();
    OpenData(true);
    ShowDataSet();
    UpdateFormState();
}

// SeekText and SeekObject are set before RefreshData, so that OpenData can use them. Finding
// nothing gives a message and leaves the grid without a selected row.
void TqelSeekForm::SeekEnter(QLineEdit* edit)
{
    SeekText = edit->text().toStdString();
    SeekObject = edit;
    RefreshData();
    TQelClientDataSet* ds = DataSet();
    const int rows = ds && ds->Active() ? ds->RecordCount() : 0;
    if (rows == 0) {
        InfoMessage("Brak danych dla : " + SeekText);
        return;
    }
    // Leaving the edit empties it through eventFilter; SeekText keeps what was typed. Enter in the
    // grid then takes the selected row.
    grid_->setFocus();
    grid_->selectRow(0);
}

// Fills the grid so that row r shows record r + 1 of the data set; Pobierz relies on this to find
// the record again. A form with OwnDataGrid shows its data elsewhere, and this grid is left empty.
void TqelSeekForm::ShowDataSet()
{
    grid_->clear();
    TQelClientDataSet* ds = DataSet();
    if (!ds || !ds->Active() || OwnDataGrid) {
        grid_->setRowCount(0);
        grid_->setColumnCount(0);
        return;
    }
    QStringList headers;
    std::vector<int> fields;
    if (GridColumns.empty()) {
        for (const auto& def : ds->FieldDefs())
            headers << Q(def.Name);
        for (int c = 0; c < ds->FieldCount(); ++c)
            fields.push_back(c);
    } else {
        for (const auto& [name, caption] : GridColumns) {
            const int index = ds->FieldIndex(name);
            // A column the data set lacks is left out of both lists, so that headers and fields
            // stay in step.
            if (index < 0)
                continue;
            headers << Q(caption);
            fields.push_back(index);
        }
    }
    grid_->setColumnCount(headers.size());
    grid_->setHorizontalHeaderLabels(headers);
    // The loop below moves the data set through its records, so the current one is noted first and
    // restored at the end.
    const int keep = ds->RecNo();
    grid_->setRowCount(ds->RecordCount());
    int row = 0;
    for (ds->First(); !ds->Eof(); ds->Next(), ++row) {
        for (std::size_t c = 0; c < fields.size(); ++c)
            grid_->setItem(row, static_cast<int>(c), new QTableWidgetItem(Q(ds->Fields(fields[c]).DisplayText())));
    }
    grid_->resizeColumnsToContents();
    // Widths are given by field name and have to be turned into grid columns: with fields {4, 2}
    // the width of the field with index 2 goes to column 1.
    for (const auto& [name, width] : GridColumnWidths) {
        const int index = ds->FieldIndex(name);
        const auto at = std::find(fields.begin(), fields.end(), index);
        if (index >= 0 && at != fields.end())
            grid_->setColumnWidth(static_cast<int>(at - fields.begin()), width);
    }
    // Records count from 1 and grid rows from 0, so record 3 is row 2. With 0 there is no current
    // record to return to.
    if (keep > 0) {
        ds->SetRecNo(keep);
        grid_->setCurrentCell(keep - 1, 0);
    }
}

void TqelSeekForm::Pobierz()
{
    TQelClientDataSet* ds = DataSet();
    // The user moves in the grid and not in the data set, so the data set is brought to the chosen
    // record before a result handler reads it.
    if (ds && ds->Active() && grid_->currentRow() >= 0 && !OwnDataGrid)
        ds->SetRecNo(grid_->currentRow() + 1);
    // A caller's OnSetResult replaces DoSetResult, so LastSeek is not filled here in that case.
    if (OnSetResult)
        OnSetResult(*this);
    else
        DoSetResult();
    // Comes last: the close it causes may lead to the form's deletion.
    if (IsModalForm())
        SetModalResult(ModalResult::OK);
}

void TqelSeekForm::DoSetResult()
{
    LastSeekResult& last = LastSeek();
    // Set first, so that no data, a missing key field and a key field that is not a whole number
    // all leave 0 and not the key of an earlier look-up.
    last.key = 0;
    last.dataSet = DataSet();
    if (last.dataSet && last.dataSet->Active() && last.dataSet->RecordCount() > 0) {
        if (DataSetField* field = last.dataSet->FindField(ResultKeyField)) {
            const TFieldType type = field->DataType();
            if (type == TFieldType::ftInteger || type == TFieldType::ftSmallint || type == TFieldType::ftLargeint)
                last.key = field->AsInteger();
        }
    }
    SetResult();
}

void TqelSeekForm::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    TQelClientDataSet* ds = DataSet();
    // Replaces the ISDATA value the base has just set, so the base call has to come first.
    SetFormState("ISDATA", ds && ds->Active() && ds->RecordCount() > 0);
}

bool TqelSeekForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == seekEdit_ && event->type() == QEvent::FocusOut)
        seekEdit_->clear();
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actPobierz->trigger();
            // Swallows the key, so that the grid does not act on it as well.
            return true;
        }
    }
    return TqelEditForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// TqelTreeSeekForm

TqelTreeSeekForm::TqelTreeSeekForm(QWidget* parent) : TqelEditForm(parent)
{
    pages_ = new QTabWidget(Client());
    pages_->setObjectName("pcStrony");
    tree_ = new QTreeWidget(pages_);
    tree_->setObjectName("tree");
    tree_->setHeaderHidden(true);
    pages_->addTab(tree_, QStringLiteral("Drzewo"));
    auto* listPage = new QWidget(pages_);
    auto* listLayout = new QVBoxLayout(listPage);
    filter_ = new QLineEdit(listPage);
    filter_->setObjectName("edFiltr");
    listLayout->addWidget(filter_);
    list_ = new QTableWidget(0, 4, listPage);
    list_->setObjectName("list");
    list_->setHorizontalHeaderLabels({"Result", "Name1", "Name2", "Name3"});
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    listLayout->addWidget(list_, 1);
    pages_->addTab(listPage, QStringLiteral("Lista"));
    ClientLayout()->addWidget(pages_, 1);
    description_ = new QLabel(Client());
    description_->setObjectName("pnOpis");
    description_->setWordWrap(true);
    ClientLayout()->addWidget(description_);

    actPobierz = new TQelAction(QStringLiteral("&Pobierz"), ActionList());
    actPobierz->OnExecute = [this](TQelAction&) { Pobierz(); };
    auto* pobierz = new QPushButton(actPobierz->text(), this);
    actPobierz->LinkControl(pobierz);
    connect(pobierz, &QPushButton::clicked, actPobierz, &QAction::trigger);
    ButtonLayout()->insertWidget(1, pobierz);
    connect(tree_, &QTreeWidget::itemDoubleClicked, actPobierz, &QAction::trigger);
    connect(list_, &QTableWidget::cellDoubleClicked, actPobierz, &QAction::trigger);
    // The list is filtered anew with each change of the text; Enter is not needed.
    connect(filter_, &QLineEdit::textChanged, this, &TqelTreeSeekForm::FiltrujListe);
    // Tree, list and page change lead to the same description, because PokazOpis asks the page in
    // front for its choice.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { PokazOpis(); });
    connect(list_, &QTableWidget::currentCellChanged, this, [this] { PokazOpis(); });
    connect(pages_, &QTabWidget::currentChanged, this, [this] { PokazOpis(); });
    tree_->installEventFilter(this);
    list_->installEventFilter(this);
    // "OK" of a modal look-up takes the current row as "Pobierz" does; a
    // group row is no choice and the look-up ends as cancelled.
    actKoniec->OnExecute = [this](TQelAction&) {
        if (!IsModalForm()) {
            close();
            return;
        }
        if (!Pobierz())
            SetModalResult(ModalResult::Cancel);
    };
}

void TqelTreeSeekForm::Install()
{
    // Each opening starts without a choice: an earlier one is not handed
    // back again.
    result_.clear();
    TqelEditForm::Install();
}

void TqelTreeSeekForm::showEvent(QShowEvent* event)
{
    TqelEditForm::showEvent(event);
    // The list page's words stay from the last opening: typing replaces them.
    filter_->selectAll();
    SelectFocusedSeekText(this);
}

bool TqelTreeSeekForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == tree_ || watched == list_) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            actPobierz->trigger();
            return true;
        }
    }
    return TqelEditForm::eventFilter(watched, event);
}

// Fills the list with the rows that match the words and describes the first of them. "kow jan"
// finds a row with Name1 "Jan" and Name2 "Kowalski"; no words at all match every row.
void TqelTreeSeekForm::FiltrujListe(const QString& words)
{
    const QStringList parts = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // While the table is rebuilt its current cell changes; with the signals held back, PokazOpis
    // runs once at the end.
    const QSignalBlocker blocker(list_);
    std::vector<std::size_t> matches;
    matches.reserve(Rows.size());
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (parts.isEmpty()) {
            matches.push_back(i);
            continue;
        }
        const TreeSeekRow& row = Rows[i];
        // The spaces between the fields keep a word from matching across two of them: "ja"
        // followed by "n" is not "jan".
        const QString text = Q(row.Result + " " + row.Name1 + " " + row.Name2 + " " + row.Name3 + " " + row.Opis);
        // Every word must occur, in any order.
        if (std::all_of(parts.begin(), parts.end(),
                        [&](const QString& word) { return text.contains(word, Qt::CaseInsensitive); }))
            matches.push_back(i);
    }
    // Sized once: growing the table row by row costs a relayout per row.
    list_->setUpdatesEnabled(false);
    // Emptied first, so that no items of the former filter remain.
    list_->setRowCount(0);
    list_->setRowCount(static_cast<int>(matches.size()));
    for (int r = 0; r < static_cast<int>(matches.size()); ++r) {
        const std::size_t i = matches[static_cast<std::size_t>(r)];
        const TreeSeekRow& row = Rows[i];
        const std::string* cells[4] = {&row.Result, &row.Name1, &row.Name2, &row.Name3};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(Q(*cells[c]));
            // Once filtered, the table's row numbers differ from the places in Rows: when 4 and 9
            // match, table row 1 carries 9.
            item->setData(Qt::UserRole, static_cast<int>(i));
            list_->setItem(r, c, item);
        }
    }
    list_->setUpdatesEnabled(true);
    // With a first match current, Enter can take it without further moves.
    if (list_->rowCount() > 0)
        list_->setCurrentCell(0, 0);
    PokazOpis();
}

// Gives the chosen place in Rows for whichever page is in front, or -1. In the tree just an item
// without children is a choice. The last test also turns away the -1 of a group and an index past
// the end of Rows.
int TqelTreeSeekForm::CurrentRowIndex() const
{
    int index = -1;
    if (pages_->currentWidget() == tree_) {
        const QTreeWidgetItem* item = tree_->currentItem();
        if (item && item->childCount() == 0)
            index = item->data(0, Qt::UserRole).toInt();
    } else if (const QTableWidgetItem* item = list_->item(list_->currentRow(), 0)) {
        index = item->data(Qt::UserRole).toInt();
    }
    return index >= 0 && index < static_cast<int>(Rows.size()) ? index : -1;
}

void TqelTreeSeekForm::PokazOpis()
{
    const int index = CurrentRowIndex();
    description_->setText(index < 0 ? QString() : Q(OpisWiersza(Rows[static_cast<std::size_t>(index)])));
}

// Builds up to three levels from the rows' keys, with rows of equal keys sharing an item. A level
// that is switched off or has an empty key is left out, and the next one hangs on the item above:
// keys "A", "", "C" give "C" directly under "A".
void TqelTreeSeekForm::UtworzDrzewo(bool level1, bool level2, bool level3)
{
    tree_->setUpdatesEnabled(false);
    tree_->clear();
    const bool shown[3] = {level1, level2, level3};
    // Rows come sorted as a rule: the item made or found last on a level is
    // tried before the siblings are searched.
    QTreeWidgetItem* last[3] = {nullptr, nullptr, nullptr};
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const TreeSeekRow& row = Rows[i];
        const std::string* keys[3] = {&row.Key1, &row.Key2, &row.Key3};
        const std::string* names[3] = {&row.Name1, &row.Name2, &row.Name3};
        QTreeWidgetItem* parent = nullptr;
        for (int level = 0; level < 3; ++level) {
            if (!shown[level] || keys[level]->empty())
                continue;
            const QString key = Q(*keys[level]);
            QTreeWidgetItem* found = nullptr;
            // The parent has to match too, since the same key may occur under different groups.
            if (last[level] && last[level]->parent() == parent &&
                last[level]->data(0, Qt::UserRole + 1).toString() == key)
                found = last[level];
            const int count = parent ? parent->childCount() : tree_->topLevelItemCount();
            for (int c = 0; c < count && !found; ++c) {
                QTreeWidgetItem* item = parent ? parent->child(c) : tree_->topLevelItem(c);
                if (item->data(0, Qt::UserRole + 1).toString() == key)
                    found = item;
            }
            if (!found) {
                found = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
                found->setText(0, Q(*names[level]));
                found->setData(0, Qt::UserRole + 1, key);
                // Marks a new item as no choice; the item that ends a row gets that row's index
                // below.
                found->setData(0, Qt::UserRole, -1);
            }
            last[level] = found;
            parent = found;
        }
        // A row whose shown keys are all empty has no item and appears in the list page alone.
        // When two rows end on the same item, the later index stands.
        if (parent)
            parent->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    tree_->expandAll();
    tree_->setUpdatesEnabled(true);
    // The list's items hold places in Rows as well, so they are rebuilt together with the tree.
    FiltrujListe(filter_->text());
}

// Without a choice nothing changes and false comes back, which the modal "OK" turns into a cancel.
// The result is stored before SetModalResult closes the form.
bool TqelTreeSeekForm::Pobierz()
{
    const int index = CurrentRowIndex();
    if (index < 0)
        return false;
    result_ = Rows[static_cast<std::size_t>(index)].Result;
    if (IsModalForm())
        SetModalResult(ModalResult::OK);
    return true;
}

// ---------------------------------------------------------------------------
// TqelWorkForm

TqelWorkForm::TqelWorkForm(QWidget* parent) : TqelForm(parent)
{
    auto* layout = new QVBoxLayout(this);
    counter_ = new QLabel(this);
    counter_->setObjectName("lblLicznik");
    layout->addWidget(counter_);
    auto* pages = new QTabWidget(this);
    uwagi_ = new QPlainTextEdit(pages);
    uwagi_->setObjectName("Uwagi");
    uwagi_->setReadOnly(true);
    pages->addTab(uwagi_, QStringLiteral("Błędy i uwagi"));
    layout->addWidget(pages, 1);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);

    actDBExecute = new TQelDBAction(QStringLiteral("&Wykonaj"), ActionList());
    actDBExecute->SetActionStates("[FORM]\n!WORKING");
    // The question comes before the transaction starts, and "no" ends the action with SilentAbort.
    // Work that is already running is not asked about again.
    actDBExecute->BeforeTransaction = [this](TQelDBAction&) {
        if (!working_ && !BezKomunikatow && !AskYesNo(TekstPytania))
            throw SilentAbort();
    };
    actDBExecute->InsideTransaction = [this](TQelDBAction&) {
        // A call during running work goes straight to the work: counter, remarks, cursor and flags
        // belong to the outer run.
        if (working_) {
            ExecuteDBWork();
            return;
        }
        working_ = true;
        cancel_ = false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        UpdateFormState();
        // Used on success and on failure. Override cursors form a stack in Qt, so the one set
        // above needs exactly one restore.
        auto finish = [this] {
            QApplication::restoreOverrideCursor();
            working_ = false;
            RefreshCounter();
            UpdateFormState();
        };
        try {
            ClearResults();
            ExecuteDBWork();
        } catch (...) {
            // The form is put back in order first, and then the exception goes on to whoever runs
            // the transaction.
            finish();
            throw;
        }
        finish();
    };
    actDBExecute->AfterCommit = [this](TQelDBAction&) {
        if (!BezKomunikatow)
            InfoMessage("Koniec");
    };

    // Runs the work without a transaction or the WORKING state. The button row below does not
    // include it, so a form that wants it has to link a button itself.
    actExecute = new TQelAction(QStringLiteral("Wykonaj"), ActionList());
    actExecute->SetActionStates("[FORM]\n!WORKING");
    actExecute->OnExecute = [this](TQelAction&) {
        ClearResults();
        ExecuteWork();
        RefreshCounter();
    };

    actCancel = new TQelAction(QStringLiteral("Przerwij"), ActionList());
    actCancel->SetActionStates("[FORM]\nWORKING");
    // Gets its turn while the work lets events through, as PlusLicznik does. cancel_ stays set
    // until the next start clears it, so the CANCEL state shows how the last run ended.
    actCancel->OnExecute = [this](TQelAction&) {
        if (!AskYesNo("Czy przerwać pracę ?"))
            return;
        // A statement of the work that runs in another thread stops at once.
        CancelRunningOperations();
        cancel_ = true;
        working_ = false;
        UpdateFormState();
        throw SilentAbort();
    };

    actDoPliku = new TQelAction(QStringLiteral("Do pliku"), ActionList());
    actDoPliku->SetActionStates("[FORM]\nSAUWAGI");
    actDoPliku->OnExecute = [this](TQelAction&) {
        SaveRemarks((windowTitle().isEmpty() ? QStringLiteral("uwagi") : windowTitle()).toStdString() + ".txt");
    };

    actDrukuj = new TQelAction(QStringLiteral("Drukuj"), ActionList());
    actDrukuj->SetActionStates("[FORM]\nSAUWAGI");
    actDrukuj->OnExecute = [this](TQelAction&) {
        if (!AskYesNo(TekstPytaniaDrukowania))
            return;
        QPrinter printer(QPrinter::HighResolution);
        if (!SelectPrinter(printer))
            return;
        PrintRemarks(printer);
    };

    for (TQelCustomAction* action : {static_cast<TQelCustomAction*>(actDBExecute),
                                     static_cast<TQelCustomAction*>(actCancel),
                                     static_cast<TQelCustomAction*>(actDoPliku),
                                     static_cast<TQelCustomAction*>(actDrukuj)}) {
        auto* button = new QPushButton(action->text(), this);
        action->LinkControl(button);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
}

// SAUWAGI follows the text itself, so saving and printing become available once the remarks hold
// something.
void TqelWorkForm::ActionListQelTestForm()
{
    SetFormState("WORKING", working_);
    SetFormState("CANCEL", cancel_);
    SetFormState("SAUWAGI", !uwagi_->toPlainText().isEmpty());
}

void TqelWorkForm::ClearResults()
{
    counter_->clear();
    licznik_ = 0;
    uwagi_->clear();
}

// append continues the last line: "A" and then "B" give "AB", without append two lines. With no
// remarks yet both ways start the first line.
void TqelWorkForm::DoUwag(const std::string& text, bool append)
{
    if (append && !uwagi_->toPlainText().isEmpty()) {
        uwagi_->moveCursor(QTextCursor::End);
        uwagi_->insertPlainText(Q(text));
    } else {
        uwagi_->appendPlainText(Q(text));
    }
    // Work in the GUI thread keeps ordinary paint events waiting, so the new remark is painted at
    // once.
    uwagi_->repaint();
}

// With SkokLicznika 100 the display changes at 1, 100, 200 and so on. With 0 or less it changes at
// 1 only; the test before the % also avoids a division by zero. The final number is shown by
// RefreshCounter. Handlers such as actCancel can run from inside this call.
void TqelWorkForm::PlusLicznik()
{
    ++licznik_;
    if (licznik_ == 1 || (SkokLicznika > 0 && licznik_ % SkokLicznika == 0)) {
        WyswietlLicznik();
        // The cancel button must stay usable while the work runs.
        QCoreApplication::processEvents();
    }
}

void TqelWorkForm::WyswietlLicznik()
{
    counter_->setText(Q(TekstLicznika + " : " + std::to_string(licznik_)));
}

void TqelWorkForm::RefreshCounter() { WyswietlLicznik(); }

QString TqelWorkForm::Uwagi() const { return uwagi_->toPlainText(); }

// False means that the user chose to keep an existing file. The text is written as UTF-8.
bool TqelWorkForm::SaveRemarks(const std::string& fileName)
{
    const QString name = Q(fileName);
    if (QFileInfo::exists(name) && !AskYesNo("Plik istnieje, czy go nadpisać ?"))
        return false;
    WriteFileBytes(fileName, uwagi_->toPlainText().toStdString());
    return true;
}

bool TqelWorkForm::SelectPrinter(QPrinter& printer)
{
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

void TqelWorkForm::PrintRemarks(QPrinter& printer) const
{
    constexpr int kLinesPerPage = 50;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Error("Nie można rozpocząć drukowania");
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    // Fifty lines share the page's height: 6600 pixels give lines of 132 and a font of 99. The
    // lower limit of 1 keeps the height and the font size from becoming 0.
    const int lineHeight = std::max(1, page.height() / kLinesPerPage);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, lineHeight * 3 / 4));
    painter.setFont(font);
    // Measured for the printer and not the screen, because the widths are compared with the page
    // in printer pixels.
    const QFontMetrics metrics(font, painter.device());
    const int width = page.width();

    // Long remarks wrap, so that nothing is cut off at the right margin.
    QStringList lines;
    for (const QString& remark : uwagi_->toPlainText().split(QLatin1Char('\n'))) {
        QString rest = remark;
        while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
            // Finds how much fits with few measurements: the cut shrinks by quarters until it
            // fits, then grows by single characters. If 100 of 200 equally wide characters fit, it
            // goes 199, 149, 111, 83 and then up to 100.
            int cut = rest.size() - 1;
            while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > width)
                cut = cut * 3 / 4;
            while (cut + 1 < rest.size() && metrics.horizontalAdvance(rest.left(cut + 1)) <= width)
                ++cut;
            // Breaks after the last space, which may stand just behind the part that fits. Without
            // one, the word is split. The cut is at least 1, so the rest gets shorter each time
            // and the loop ends.
            const int space = rest.lastIndexOf(QLatin1Char(' '), cut);
            if (space > 0)
                cut = space + 1;
            lines << rest.left(cut);
            rest = rest.mid(cut);
        }
        lines << rest;
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0 && i % kLinesPerPage == 0)
            printer.newPage();
        const int row = i % kLinesPerPage;
        painter.drawText(QRect(0, row * lineHeight, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         lines[i]);
    }
    painter.end();
}

// ---------------------------------------------------------------------------
// TdlgDialogs

TdlgDialogs::TdlgDialogs(QWidget* parent) : QDialog(parent), actionList_(new TQelActionList(this))
{
    auto* layout = new QVBoxLayout(this);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    dataArea_ = new QWidget;
    dataLayout_ = new QVBoxLayout(dataArea_);
    scroll_->setWidget(dataArea_);
    layout->addWidget(scroll_, 1);
    auto* panel = new QHBoxLayout;
    panel->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    btnCancel->setObjectName("btnCancel");
    panel->addWidget(btnOK);
    panel->addWidget(btnCancel);
    layout->addLayout(panel);

    acnOK = new TQelAction(QStringLiteral("OK"), actionList_);
    acnCancel = new TQelAction(QStringLiteral("Anuluj"), actionList_);
    acnOK->LinkControl(btnOK);
    acnCancel->LinkControl(btnCancel);
    // The buttons run the steps themselves: only a completed OK closes.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        try {
            // A disabled acnOK makes the button do nothing. The dialog stays open when Execute
            // gives false or throws, so the user can correct the data.
            if (acnOK->isEnabled() && acnOK->Execute())
                accept();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        try {
            if (acnCancel->Execute())
                reject();
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
}

// ---------------------------------------------------------------------------
// Launchers

namespace {
// Made at the first call, so forms can register from static initialisers, whose order across
// source files is not fixed.
std::map<std::string, FormFactory>& FormFactories()
{
    static std::map<std::string, FormFactory> factories;
    return factories;
}
} // namespace

// A name registered again gets the new factory; an empty factory removes the name.
void RegisterFormFactory(const std::string& name, FormFactory factory)
{
    if (factory)
        FormFactories()[name] = std::move(factory);
    else
        FormFactories().erase(name);
}

void UnregisterFormFactory(const std::string& name) { FormFactories().erase(name); }

bool FormFactoryRegistered(const std::string& name) { return FormFactories().count(name) > 0; }

static std::map<std::string, DialogFactory>& DialogFactories()
{
    static std::map<std::string, DialogFactory> factories;
    return factories;
}

void RegisterDialogFactory(const std::string& name, DialogFactory factory)
{
    if (factory)
        DialogFactories()[name] = std::move(factory);
    else
        DialogFactories().erase(name);
}

void UnregisterDialogFactory(const std::string& name) { DialogFactories().erase(name); }

bool DialogFactoryRegistered(const std::string& name) { return DialogFactories().count(name) > 0; }

bool ExecuteDialogByName(const std::string& name, const DialogOptions& options, const std::string& caption)
{
    auto it = DialogFactories().find(name);
    TdlgDialogs* made = it == DialogFactories().end() || !it->second ? nullptr : it->second();
    // The lines below need a dialog, so they count on FunkcjaNiedostepna not returning.
    if (!made)
        FunkcjaNiedostepna(caption.empty() ? name : caption);
    FormRef<TdlgDialogs> dialog(made);
    // The dialog made here has no other holder, so release is set on a copy of the options,
    // whatever the caller asked for.
    DialogOptions own = options;
    own.release = true;
    return ExecuteDialog(dialog, own);
}

// Uses the form the caller already holds, or makes one and leaves it in form for the next time. A
// name that is registered just for a dialog is run as a dialog; form then stays empty.
bool ExecuteFormByName(const std::string& name, FormRef<TqelForm>& form, const FormOptions& options,
                       const std::string& caption)
{
    if (!form) {
        auto it = FormFactories().find(name);
        auto dialog = DialogFactories().find(name);
        if (it == FormFactories().end() && dialog != DialogFactories().end()) {
            FormRef<TdlgDialogs> made = dialog->second();
            if (!made)
                FunkcjaNiedostepna(caption.empty() ? name : caption);
            DialogOptions dialogOptions;
            dialogOptions.args = options.args;
            dialogOptions.masterForm = options.masterForm;
            dialogOptions.paramObject = options.paramObject;
            // The dialog has to outlive its closing, because onDialogResult still reads it. It is
            // deleted here on both ways out.
            dialogOptions.release = false;
            bool ok = false;
            try {
                ok = ExecuteDialog(made, dialogOptions);
                if (ok && options.onDialogResult)
                    options.onDialogResult(*made.data());
            } catch (...) {
                delete made.data();
                throw;
            }
            delete made.data();
            return ok;
        }
        if (it == FormFactories().end())
            FunkcjaNiedostepna(caption.empty() ? name : caption);
        form = it->second();
        if (!form)
            FunkcjaNiedostepna(caption.empty() ? name : caption);
    }
    return ExecuteFormInstance(form.data(), options);
}

// True comes back just for a modal form closed with OK; any other form is shown and false returned
// at once, so its result has to come through the handlers. The order counts: the modal mark,
// arguments and handlers are set before the rights and Install, which use them.
bool ExecuteFormInstance(TqelForm* form, const FormOptions& options)
{
    const bool first = !form->Installed();
    // Compared before the new unit is stored below, or the change would go unnoticed.
    const bool unitChanged = options.unitKey > 0 && options.unitKey != form->FZakladOrg;
    form->PrepareModal(options.modal);
    form->FMasterForm = options.masterForm;
    form->SetArguments(options.args);
    form->SetParamObject(options.paramObject);
    form->OnSetResult = options.onSetResult;
    form->OnCloseTest = options.onCloseTest;
    form->OnNotModalCancel = options.onNotModalCancel;
    form->OnNotModalOK = options.onNotModalOK;
    form->ReleaseAfterClose = options.releaseAfterClose;
    if (options.unitKey > 0) {
        form->FZakladOrg = options.unitKey;
        form->FNazwaZakladuOrg = options.unitName;
    }
    // A runner the form already has is kept.
    if (!form->ActionList()->Runner())
        if (FormEnvironment* env = CurrentFormEnvironment())
            form->ActionList()->SetTransactionRunner(env->Runner());
    // Before the form is first shown, so that it opens with its remembered geometry.
    if (first)
        form->LoadFormMemory();
    if (first || unitChanged)
        form->SetUserRights();
    // A form without any of the three rights is deleted unopened, even one the caller held. The
    // unit's name is taken first, because it is read from the form.
    if (!form->GetUserState("SEEK") && !form->GetUserState("EDIT") && !form->GetUserState("NEW")) {
        const std::string unit = form->FNazwaZakladuOrg.empty() ? options.unitName : form->FNazwaZakladuOrg;
        delete form;
        throw Error(unit.empty() ? std::string("Brak uprawnień") : "Brak uprawnień - " + unit);
    }
    try {
        form->Install();
    } catch (...) {
        // A form to be freed after closing that failed before it was ever
        // shown is freed now: no hidden window stays behind.
        if (options.releaseAfterClose && !form->isVisible() && !IsDocked(form))
            delete form;
        throw;
    }
    if (options.modal)
        return form->RunModal();
    // floating wins over a given dock site, and that over the default one. With no site at all the
    // form becomes a window.
    QTabWidget* site = options.floating ? nullptr : (options.dockSite ? options.dockSite : DefaultDockSite());
    if (site) {
        int index = site->indexOf(form);
        // A form that is already a page is brought to the front instead of being added a second
        // time.
        if (index < 0)
            index = site->addTab(form, form->windowTitle());
        form->DockSite = site;
        site->setCurrentIndex(index);
        form->show();
    } else {
        if (!form->isWindow()) {
            form->setParent(options.masterForm ? options.masterForm->window() : nullptr, Qt::Window);
        }
        // A window of its own opens over its owner, its title bar on the
        // screen, as a modal one does.
        if (!form->isVisible())
            PlaceOverOwner(form, options.masterForm ? options.masterForm : QApplication::activeWindow());
        form->show();
        form->raise();
        form->activateWindow();
    }
    // Once more at the end, since ISDOCKEDFORM and FLOATING depend on where the form has just been
    // placed.
    form->UpdateFormState();
    return false;
}

// Closes the form without letting it refuse and makes sure that it is gone on return. A kept form
// survives its close and a modeless one is merely marked for deletion, so whatever the guard still
// holds is deleted directly. Null is accepted.
void ReleaseFormWidget(QWidget* form)
{
    QPointer<QWidget> guard(form);
    TqelForm::CloseExternally(form);
    QCoreApplication::processEvents();
    if (guard)
        delete guard.data();
    QCoreApplication::processEvents();
}

// The master form, value and arguments are set before Install, so that the dialog can build itself
// from them, and the states are tested after it. The dialog is not deleted here, so its fields can
// be read after the return.
bool ExecuteDialogInstance(TdlgDialogs* dialog, const DialogOptions& options)
{
    dialog->MasterForm = options.masterForm;
    dialog->ParamObject = options.paramObject;
    dialog->Value = options.value;
    dialog->SetArguments(options.args);
    // A dialog's database actions run in the program's transactions, as a
    // form's do.
    if (!dialog->ActionList()->Runner())
        if (FormEnvironment* env = CurrentFormEnvironment())
            dialog->ActionList()->SetTransactionRunner(env->Runner());
    dialog->Install();
    dialog->ActionList()->UpdateFormState(true, true);
    PlaceOverOwner(dialog, options.masterForm ? options.masterForm : QApplication::activeWindow());
    return dialog->exec() == QDialog::Accepted;
}

} // namespace qel
