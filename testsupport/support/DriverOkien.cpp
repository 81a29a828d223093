/*
 * Drives Qt widgets by the captions a user reads: a caption is resolved to a widget and a spot on
 * it, the spot is checked for reachability, and mouse or key events are sent there. Most actions
 * go through Locate, which gathers Candidates from the open Windows, ranks them and takes the
 * first that passes Check; list and tree items have their own search but share Check. Results are
 * assertion values that carry the reason for a failure. A menu pick is queued with WhenPopup
 * before the click that opens the menu. OffScreen and WindowsOffScreen are separate: they list
 * layout faults against a screen rectangle.
 */
#include "support/DriverOkien.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QStyleOption>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <climits>
#include <memory>
#include <vector>

namespace qeltest {

namespace {

// A top-level window on a window system carries a title bar above its
// client area; the offscreen platform draws none, so it is counted here.
constexpr int kTitleBar = 30;

// What a caption names: a widget, and where on it the user clicks (a tab, a
// menu item, a column header: else the whole widget).
struct Target {
    // Guarded, because a click can delete the widget it lands on. A null widget also serves as
    // "not found": Locate returns an empty Target on failure and its callers test this field.
    QPointer<QWidget> widget;
    QRect area;          // in widget coordinates
    QAction* action = nullptr;
    // Set only for a hit on a QTabBar, which is what lets Check cast the widget without testing
    // its type.
    int tab = -1;
    // Set only for a hit on a column header. The widget is then the list that owns the header, so
    // the number can be used directly as a column of the list's model.
    int section = -1;    // column of a list (logical)
    QString what;        // how the failure names it
};

// Builds the widget's part of a failure message, for example QLineEdit edName in "Login". A window
// without a title is named by its class. The widget must not be null.
QString Describe(const QWidget* w)
{
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += " " + w->objectName();
    const QWidget* window = w->window();
    QString title = window->windowTitle();
    if (title.isEmpty())
        title = QString::fromLatin1(window->metaObject()->className());
    return name + " in \"" + title + "\"";
}

// Buttons count as inputs here, because OffScreen has to check them too. FieldOf and LabelledField
// look for something to type into or read, so they leave buttons out themselves.
bool IsInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// A field in a row container (an edit with its buttons): its first input.
QWidget* FieldOf(QWidget* w)
{
    // An input, even a button, is its own field; buttons are skipped only when searching inside a
    // container. Null is handed back as it came.
    if (!w || IsInput(w))
        return w;
    for (QWidget* child : w->findChildren<QWidget*>()) {
        // Visibility is asked relative to w, so a field on a page that is not shown at the moment
        // is still found, and Check can then report it as hidden.
        if (child->isVisibleTo(w) && IsInput(child) && !qobject_cast<QAbstractButton*>(child))
            return child;
    }
    // With no input inside, the container itself is the answer, so a caption can also stand in
    // front of a plain display widget.
    return w;
}

// The widget a label stands for: its buddy, else the next widget of the
// layout that holds it (the cell to its right in a grid).
QWidget* LabelledField(QLabel* label)
{
    // A buddy set on the label wins over position in the layout, and it is the only way to a field
    // when the parent has no layout.
    if (label->buddy())
        return FieldOf(label->buddy());
    QWidget* parent = label->parentWidget();
    if (!parent || !parent->layout())
        return nullptr;
    // The first input of a layout (a row of an edit and its buttons).
    std::function<QWidget*(QLayout*)> firstInput = [&](QLayout* layout) -> QWidget* {
        // Goes through the items in order and descends into nested layouts. FieldOf may return a
        // container without inputs, hence the second IsInput test before the widget is accepted.
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (QWidget* w = item->widget()) {
                QWidget* f = FieldOf(w);
                if (IsInput(f) && !qobject_cast<QAbstractButton*>(f))
                    return f;
            } else if (item->layout()) {
                if (QWidget* f = firstInput(item->layout()))
                    return f;
            }
        }
        return nullptr;
    };
    std::function<QWidget*(QLayout*)> look = [&](QLayout* layout) -> QWidget* {
        // Each kind of layout has its own idea of "next to the label". A form or grid that does
        // not hold the label directly falls through to the general loop below, which searches its
        // nested layouts.
        if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            int row = -1;
            QFormLayout::ItemRole role;
            form->getWidgetPosition(label, &row, &role);
            // The row is tested first, because the role means something only when the form holds
            // the label itself.
            if (row >= 0 && role == QFormLayout::LabelRole) {
                QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
                if (!field)
                    return nullptr;
                if (field->widget())
                    return FieldOf(field->widget());
                // A form row may hold a layout, such as an edit with its buttons, instead of a
                // single widget; its first input is then the field.
                return field->layout() ? firstInput(field->layout()) : nullptr;
            }
        }
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            const int at = grid->indexOf(label);
            if (at >= 0) {
                int row, column, rowSpan, columnSpan;
                grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
                // The label's span is added so that cells it covers are stepped over: a label in
                // column 0 spanning two columns has its field in column 2.
                if (QLayoutItem* next = grid->itemAtPosition(row, column + columnSpan))
                    return next->widget() ? FieldOf(next->widget()) : nullptr;
                return nullptr;
            }
        }
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            // In a box layout the next widget after the label decides. Spacers and nested layouts
            // between them have no widget and are passed over, but a hidden widget ends the search
            // with no field.
            if (item->widget() == label) {
                for (int j = i + 1; j < layout->count(); ++j)
                    if (QWidget* next = layout->itemAt(j)->widget())
                        return next->isVisibleTo(parent) ? FieldOf(next) : nullptr;
                return nullptr;
            }
            // The label may sit in a nested layout; the first branch that finds a field ends the
            // search.
            if (item->layout())
                if (QWidget* found = look(item->layout()))
                    return found;
        }
        return nullptr;
    };
    return look(parent->layout());
}

// The part of w that its parents leave visible, in w's coordinates.
QRect Unclipped(const QWidget* w)
{
    // Clips the widget's rectangle against each ancestor up to its window. For a top-level window
    // the loop does not run and the full rectangle is returned.
    QRect r = w->rect();
    QPoint offset(0, 0);
    for (const QWidget* p = w; !p->isWindow(); p = p->parentWidget()) {
        // The offset is the widget's position in the current ancestor, so shifting the ancestor's
        // rectangle back by it gives widget coordinates. A child 100 wide at x 80 in a parent 120
        // wide sees the parent as -80 to 39, so its first 40 columns remain.
        offset += p->pos();
        r = r.intersected(p->parentWidget()->rect().translated(-offset));
    }
    return r;
}

// Lists the windows a user could act in, in order of preference. Locate sorts with a stable sort,
// so this order decides between equal captions in two windows. A given root restricts the search
// to that window alone, even while a popup is open.
std::vector<QWidget*> Windows(QWidget* root)
{
    std::vector<QWidget*> windows;
    if (root) {
        windows.push_back(root);
        return windows;
    }
    if (QWidget* popup = QApplication::activePopupWidget())
        windows.push_back(popup);
    // A modal window blocks the others, so nothing behind it is offered. Only an open popup, added
    // before it, is searched as well.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        windows.push_back(modal);
        return windows;
    }
    if (QWidget* active = QApplication::activeWindow())
        windows.push_back(active);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && std::find(windows.begin(), windows.end(), w) == windows.end())
            windows.push_back(w);
    return windows;
}

// Where a check box or radio button takes a click: its box and its text,
// not the empty rest of a row it is stretched over.
QRect ClickArea(QAbstractButton* button)
{
    // For other kinds of button the null rectangle tells the callers to use the whole widget.
    const bool check = qobject_cast<QCheckBox*>(button);
    if (!check && !qobject_cast<QRadioButton*>(button))
        return QRect();
    // initFrom copies only the general widget state. The text and the icon have to be added, since
    // the style works out the width of the clickable part from them.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    return button->style()->subElementRect(check ? QStyle::SE_CheckBoxClickRect : QStyle::SE_RadioButtonClickRect,
                                           &option, button);
}

// Only the first argument is brought to its plain form; the caption must already have been through
// Plain. A raw "&Save" passed as the caption would match nothing.
bool Matches(const QString& text, const QString& caption)
{
    return DriverOkien::Plain(text) == caption;
}

// Collects the hits for a caption inside one window. Hidden or disabled widgets are mostly kept,
// so that Check can say why they fail instead of Locate claiming that nothing has the caption. The
// kind is a Qt class name tested with inherits; menu items and tabs are offered only when no kind
// is asked for. The caption must be plain.
std::vector<Target> Candidates(QWidget* window, const QString& caption, const char* kind)
{
    std::vector<Target> found;
    auto add = [&](QWidget* w, const QString& what, QRect area = QRect()) {
        // The kind is tested on the resolved widget, not on its label, so a label in front of a
        // drop-down satisfies "QComboBox". Null arrives here from labels that stand for no field.
        if (!w || (kind && !w->inherits(kind)))
            return;
        Target t;
        t.widget = w;
        t.area = area.isNull() ? w->rect() : area;
        t.what = what;
        found.push_back(t);
    };
    // The window is added by hand because findChildren lists descendants only, and an open popup
    // menu is itself the window.
    std::vector<QWidget*> all{window};
    for (QWidget* w : window->findChildren<QWidget*>())
        all.push_back(w);
    for (QWidget* w : all) {
        // Items of a closed menu have no place on the screen to click, so only an open menu offers
        // its items.
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) {
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->isVisible() && Matches(a->text(), caption) && !kind) {
                    Target t{menu, menu->actionGeometry(a), a, -1, -1, "menu item \"" + caption + "\""};
                    found.push_back(t);
                }
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions())
                if (a->isVisible() && Matches(a->text(), caption) && (!kind || bar->inherits(kind))) {
                    Target t{bar, bar->actionGeometry(a), a, -1, -1, "menu \"" + caption + "\""};
                    found.push_back(t);
                }
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // A tool button that shows only an icon has no text, so it is known by its tool tip
            // instead.
            if (Matches(button->text(), caption) ||
                (qobject_cast<QToolButton*>(w) && button->text().isEmpty() && Matches(button->toolTip(), caption)))
                add(button, "button \"" + caption + "\"", ClickArea(button));
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (Matches(tabs->tabText(i), caption) && !kind) {
                    Target t{tabs, tabs->tabRect(i), nullptr, i, -1, "tab \"" + caption + "\""};
                    found.push_back(t);
                }
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (Matches(label->text(), caption))
                add(LabelledField(label), "field \"" + caption + "\"");
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (Matches(box->title(), caption))
                add(box, "group \"" + caption + "\"");
        } else if (auto* header = qobject_cast<QHeaderView*>(w)) {
            // A vertical header carries row headings, which are not column captions.
            if (header->orientation() != Qt::Horizontal || !header->model())
                continue;
            for (int s = 0; s < header->count(); ++s) {
                if (header->isSectionHidden(s))
                    continue;
                const QString text = header->model()->headerData(s, Qt::Horizontal).toString();
                if (!Matches(text, caption))
                    continue;
                // The list becomes the target, with the column noted in section, so that ClickCell
                // can go on to a row. A header that is not the direct child of an item view is
                // dropped.
                auto* view = qobject_cast<QAbstractItemView*>(header->parentWidget());
                if (!view || (kind && !view->inherits(kind)))
                    continue;
                Target t{view, view->rect(), nullptr, -1, s, "list with column \"" + caption + "\""};
                found.push_back(t);
            }
        }
    }
    // A form row named by its label: the field of a QFormLayout whose label
    // is not a QLabel child found above is covered by labelForField.
    return found;
}

::testing::AssertionResult Check(const Target& t)
{
    // Decides whether a user could click the target, and the first obstacle found is the reason
    // given. The tests run from existence through visibility and enabled state to position and
    // covering windows. It is not a pure query: it scrolls enclosing panels to bring the widget
    // into sight.
    QWidget* w = t.widget;
    if (!w)
        return ::testing::AssertionFailure() << t.what.toStdString() << " is gone";
    const std::string name = (t.what + " (" + Describe(w) + ")").toStdString();
    if (!w->isVisible())
        return ::testing::AssertionFailure() << name << " is hidden";
    if (t.action && !t.action->isEnabled())
        return ::testing::AssertionFailure() << name << " is disabled";
    if (t.tab >= 0 && !static_cast<QTabBar*>(w)->isTabEnabled(t.tab))
        return ::testing::AssertionFailure() << name << " is disabled";
    if (!w->isEnabled())
        return ::testing::AssertionFailure() << name << " is disabled";
    // A field of a scrolled panel is scrolled to first, as the user does.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w))
            area->ensureWidgetVisible(w, 0, 0);
    // Measured after the scrolling above, which moves the widget. Only the part of the target's
    // area that its parents leave visible counts, so a tab or cell that is clipped away fails even
    // when its widget shows.
    const QRect visible = Unclipped(w).intersected(t.area);
    if (visible.isEmpty())
        return ::testing::AssertionFailure() << name << " lies outside the visible part of its window";
    // The whole area has to lie on the screen, not just its visible part or its centre, so a
    // button that runs over the screen's edge fails.
    const QRect global(w->mapToGlobal(t.area.topLeft()), t.area.size());
    const QRect screen = DriverOkien::Screen();
    if (!screen.contains(global))
        return ::testing::AssertionFailure() << name << " at " << global.x() << "," << global.y() << " "
                                             << global.width() << "x" << global.height()
                                             << " lies outside the screen of " << screen.width() << "x"
                                             << screen.height();
    // The centre of the visible part stands for the place a user would aim at. Windows that
    // overlap only an edge of the target do not count as covering it.
    const QPoint centre = w->mapToGlobal(visible.center());
    QWidget* own = w->window();
    QWidget* modal = QApplication::activeModalWidget();
    // A popup menu is exempt because it can belong to the modal window and stays usable while that
    // window is open.
    if (modal && own != modal && !modal->isAncestorOf(own) && !qobject_cast<QMenu*>(own))
        return ::testing::AssertionFailure() << name << " is blocked by the modal window \""
                                             << modal->windowTitle().toStdString() << "\"";
    for (QWidget* other : QApplication::topLevelWidgets()) {
        // Tool tips and menus are not treated as obstacles; neither is the target's own window.
        if (other == own || !other->isVisible() || other->windowType() == Qt::ToolTip ||
            qobject_cast<QMenu*>(other))
            continue;
        if (!other->frameGeometry().contains(centre))
            continue;
        // The newest modal window lies over every earlier one; a popup menu
        // (of a modal window too) lies over every window.
        const bool above = (other->isModal() && own != modal && !qobject_cast<QMenu*>(own)) ||
                           other->windowType() == Qt::Popup ||
                           (other->parentWidget() && other->parentWidget()->window() == own) ||
                           (other->isActiveWindow() && !own->isActiveWindow());
        // A window that overlaps the point but meets none of these conditions is taken to lie
        // below the target.
        if (above)
            return ::testing::AssertionFailure() << name << " is covered by the window \""
                                                 << other->windowTitle().toStdString() << "\"";
    }
    return ::testing::AssertionSuccess();
}

// The first candidate a user can reach, else the reason the first fails.
// A tab that the bar's scroll arrows hide is brought into sight by clicking
// the arrow towards it, as the user does.
void ScrollTabIntoView(Target& t)
{
    // Does nothing for a target that is not a tab, or for a tab or bar that is hidden; Check
    // reports on those.
    auto* bar = qobject_cast<QTabBar*>(t.widget.data());
    if (t.tab < 0 || !bar || !bar->isVisible() || !bar->isTabVisible(t.tab))
        return;
    // The number of tabs bounds the clicks, so a tab that cannot be brought fully inside the bar
    // does not keep the loop going.
    for (int step = 0; step < bar->count() && !bar->rect().contains(bar->tabRect(t.tab)); ++step) {
        // In a bar 300 pixels wide, a tab from 280 to 360 ends past the right edge at 299 and
        // calls for the right arrow. One from -40 to 30 calls for the left arrow.
        const bool right = bar->tabRect(t.tab).right() > bar->rect().right();
        QToolButton* arrow = nullptr;
        for (auto* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            if (b->isVisible() && b->isEnabled() && b->arrowType() == (right ? Qt::RightArrow : Qt::LeftArrow))
                arrow = b;
        // An arrow that is hidden or disabled cannot move the tabs further, so the tab stays where
        // it is and Check decides.
        if (!arrow)
            break;
        QTest::mouseClick(arrow, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The scrolling has moved the tab; with the old rectangle the click would land where the tab
    // used to be.
    t.area = bar->tabRect(t.tab);
}

// Turns a caption into the best target that passes Check. On failure the returned widget is null
// and reason is filled; on success reason is left untouched. With fieldsOnly set, buttons, group
// boxes, tabs, menu entries and column headers are ignored, so that a tab or button with the same
// caption as a field does not get in the way.
Target Locate(QWidget* root, const QString& caption, const char* kind, std::string& reason, bool fieldsOnly = false)
{
    const QString plain = DriverOkien::Plain(caption);
    std::vector<Target> all;
    for (QWidget* window : Windows(root))
        for (Target& t : Candidates(window, plain, kind)) {
            // Typing goes into a field, not into a list or a tab of that name.
            QWidget* w = t.widget;
            if (fieldsOnly && (t.action || t.tab >= 0 || t.section >= 0 || qobject_cast<QAbstractButton*>(w) ||
                               qobject_cast<QGroupBox*>(w)))
                continue;
            all.push_back(t);
        }
    // An open menu's items first (it holds the mouse), then what is on the
    // window's face (buttons, fields, tabs, lists), menu bars last.
    auto rank = [](const Target& t) {
        if (qobject_cast<QMenu*>(t.widget.data()))
            return 0;
        if (qobject_cast<QMenuBar*>(t.widget.data()))
            return 2;
        return 1;
    };
    // The sort is stable on purpose: targets of equal rank keep the order of Windows and
    // Candidates, so the active window's button comes before one of the same caption elsewhere.
    std::stable_sort(all.begin(), all.end(), [&](const Target& a, const Target& b) { return rank(a) < rank(b); });
    for (Target& t : all) {
        // Must come before Check, which would reject a tab that the bar has scrolled out of sight.
        ScrollTabIntoView(t);
        if (Check(t))
            return t;
    }
    if (all.empty())
        reason = "nothing on screen is captioned \"" + plain.toStdString() + "\"";
    else
        reason = Check(all.front()).message();
    // The reason describes the first target in rank order, although the later ones failed too.
    return Target{};
}

// Scrolling widgets such as lists and text editors take the mouse in their viewport, so the point
// is converted to it. With the viewport at 1,21 inside the frame, the point 50,60 becomes 49,39.
// Other widgets and their points come back unchanged.
QWidget* ClickPoint(QWidget* w, QPoint& point)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        point = area->viewport()->mapFrom(w, point);
        return area->viewport();
    }
    return w;
}

// Sends a click at a point given in the coordinates of w and lets the resulting events run.
// Reachability is not tested here; callers get their point from a target that passed Check.
void ClickAt(QWidget* w, QPoint point, bool doubleClick, Qt::MouseButton button = Qt::LeftButton)
{
    QPointer<QWidget> guard(w);
    // A click into a window makes it the active one (as a window manager
    // does), so that the focus moves and fields left hand over what was
    // typed into them.
    QWidget* window = w->window();
    if (!window->isActiveWindow() && !qobject_cast<QMenu*>(window)) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }
    QWidget* target = ClickPoint(w, point);
    if (doubleClick) {
        QTest::mouseClick(target, button, Qt::NoModifier, point);
        // The first click of a double click may close the window and delete the widget, in which
        // case there is nothing left to send the second one to.
        if (guard)
            QTest::mouseDClick(target, button, Qt::NoModifier, point);
    } else {
        QTest::mouseClick(target, button, Qt::NoModifier, point);
    }
    QApplication::processEvents();
}

// Shared between the step that WhenPopup runs later and the caller that waits for it. It is held
// by shared pointer because the timer can outlive the wait: AwaitPopup gives up after three
// seconds, WhenPopup after about five.
struct PopupStep {
    bool done = false;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
};

// Clicks item in the popup menu shown next (prepared before it opens).
std::shared_ptr<PopupStep> PickFromPopup(const QString& item)
{
    auto state = std::make_shared<PopupStep>();
    const QString plain = DriverOkien::Plain(item);
    WhenPopup([state, plain](QWidget* popup) {
        // Set before the item is clicked, so that each way out of the step, failures included,
        // ends the wait in AwaitPopup, even when the click starts an event loop of its own.
        state->done = true;
        auto* menu = qobject_cast<QMenu*>(popup);
        if (!menu) {
            state->result = ::testing::AssertionFailure() << "the popup is no menu";
            // A popup left open would hold the mouse and keep its own loop running, so each
            // failing path in this step closes it.
            popup->close();
            return;
        }
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible() || !Matches(a->text(), plain))
                continue;
            Target t{menu, menu->actionGeometry(a), a, -1, -1, "menu item \"" + plain + "\""};
            state->result = Check(t);
            if (!state->result) {
                menu->close();
                return;
            }
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, t.area.center());
            return;
        }
        // The items that the menu does hold go into the message, so that a renamed item can be
        // recognised from the failure alone.
        QStringList items;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible())
                items << DriverOkien::Plain(a->text());
        state->result = ::testing::AssertionFailure()
                        << "the menu has no item \"" << plain.toStdString() << "\" (it holds: "
                        << items.join(", ").toStdString() << ")";
        menu->close();
    });
    return state;
}

::testing::AssertionResult AwaitPopup(const std::shared_ptr<PopupStep>& state)
{
    (void)QTest::qWaitFor([&] { return state->done; }, 3000);
    // The wait above runs the event loop in which the popup timer fires. When the opening click
    // already ran the menu's own loop, the step is done and the wait ends at once.
    QApplication::processEvents();
    if (!state->done)
        return ::testing::AssertionFailure() << "no menu opened";
    return state->result;
}

} // namespace

// Brings a caption to the form used for comparing: "&Save\tCtrl+S" becomes "Save", "Name :"
// becomes "Name" and "A && B" becomes "A & B". Apply it once only, since a second pass would take
// the kept ampersand for a mnemonic and drop it.
QString DriverOkien::Plain(const QString& caption)
{
    QString text;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // A doubled ampersand stands for a literal one. The index moves past the second so
            // that it is not read as a mnemonic in turn.
            if (i + 1 < caption.size() && caption[i + 1] == '&')
                text += caption[++i];
            continue;
        }
        text += caption[i];
    }
    const int tab = text.indexOf('\t');   // a menu item's shortcut
    if (tab >= 0)
        text.truncate(tab);
    text = text.trimmed();
    if (text.endsWith(':'))
        text.chop(1);
    // Trimmed again because a space may have stood before the colon.
    return text.trimmed();
}

QWidget* DriverOkien::Find(const QString& caption, QString* reason, const char* kind) const
{
    std::string why;
    Target t = Locate(root_, caption, kind, why);
    // On success the caller's reason is overwritten too, with an empty text.
    if (reason)
        *reason = QString::fromStdString(why);
    return t.widget;
}

::testing::AssertionResult DriverOkien::Reachable(QWidget* widget) const
{
    // The whole widget is the target. Null is allowed and fails in Check as a widget that is gone.
    Target t{widget, widget ? widget->rect() : QRect(), nullptr, -1, -1, "widget"};
    return Check(t);
}

::testing::AssertionResult DriverOkien::Click(const QString& caption, const char* kind)
{
    std::string why;
    Target t = Locate(root_, caption, kind, why);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    // The middle of a group box belongs to its contents, so a click on its caption is passed to
    // Tick, which aims at the check box in the title and flips its present state.
    if (auto* box = qobject_cast<QGroupBox*>(t.widget.data()); box && t.tab < 0 && !t.action) {
        if (!box->isCheckable())
            return ::testing::AssertionFailure() << "the group \"" << caption.toStdString() << "\" is no check box";
        return Tick(caption, !box->isChecked());
    }
    QPoint point = t.area.center();
    if (qobject_cast<QAbstractItemView*>(t.widget.data()))
        point = QPoint(t.area.center().x(), t.area.top() + 4);
    // Remembered for Key, which falls back on it when no widget has the focus.
    last_ = t.widget;
    ClickAt(t.widget, point, false);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::ClickBeside(const QString& field, const QString& button)
{
    QString why;
    QWidget* f = nullptr;
    {
        std::string reason;
        // The field may be read-only or disabled (a look-up fills it): only
        // shown is needed.
        for (QWidget* window : Windows(root_))
            for (Target& c : Candidates(window, Plain(field), nullptr))
                if (!f && c.widget && c.widget->isVisible() && !qobject_cast<QAbstractButton*>(c.widget.data()))
                    f = c.widget;
    }
    if (!f)
        return ::testing::AssertionFailure() << "no field on screen is captioned \"" << Plain(field).toStdString()
                                             << "\"";
    // Field and button are compared in global coordinates because they may have different parents.
    const QRect fr(f->mapToGlobal(QPoint(0, 0)), f->size());
    Target best;
    int distance = INT_MAX;
    for (QWidget* window : Windows(root_))
        for (Target& c : Candidates(window, Plain(button), "QAbstractButton")) {
            if (!c.widget || !c.widget->isVisible())
                continue;
            const QRect br(c.widget->mapToGlobal(QPoint(0, 0)), c.widget->size());
            // A button is beside the field when its vertical centre lies within the field's height
            // and it does not start left of the field. For a field ending at x 249, buttons
            // starting at 252 and 300 have gaps of 3 and 51, and the first wins. A button drawn
            // inside the field has a negative gap and so wins over both.
            if (br.center().y() < fr.top() || br.center().y() > fr.bottom() || br.left() < fr.left())
                continue;
            const int gap = br.left() - fr.right();
            if (gap < distance) {
                distance = gap;
                best = c;
            }
        }
    if (!best.widget)
        return ::testing::AssertionFailure() << "no button \"" << Plain(button).toStdString() << "\" beside \""
                                             << Plain(field).toStdString() << "\"";
    // Only the nearest button is checked. If it is disabled or covered the call fails, and no
    // button further along is clicked in its place.
    if (auto ok = Check(best); !ok)
        return ok;
    last_ = best.widget;
    ClickAt(best.widget, best.area.center(), false);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::DoubleClick(const QString& caption)
{
    std::string why;
    Target t = Locate(root_, caption, nullptr, why);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    ClickAt(t.widget, t.area.center(), true);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::Type(const QString& caption, const QString& text)
{
    std::string why;
    Target t = Locate(root_, caption, nullptr, why, true);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    QWidget* w = t.widget;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (!combo->isEditable())
            return ::testing::AssertionFailure() << "\"" << caption.toStdString() << "\" is a drop-down list: Choose";
        // The keys go to the text part of an editable drop-down; its list is left alone.
        w = combo->lineEdit();
    }
    // The read-only tests come before the click, so that a refused call does not move the focus.
    if (auto* line = qobject_cast<QLineEdit*>(w); line && line->isReadOnly())
        return ::testing::AssertionFailure() << "\"" << caption.toStdString() << "\" is read-only";
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w); plain && plain->isReadOnly())
        return ::testing::AssertionFailure() << "\"" << caption.toStdString() << "\" is read-only";
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin && spin->isReadOnly())
        return ::testing::AssertionFailure() << "\"" << caption.toStdString() << "\" is read-only";
    QPointer<QWidget> guard(w);
    last_ = w;
    ClickAt(w, w->rect().center(), false);
    // The click takes the focus from another field, and a handler that runs on leaving that field
    // may close the window.
    if (!guard)
        return ::testing::AssertionFailure() << "\"" << caption.toStdString() << "\" closed on a click";
    QWidget* keys = w;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        keys = area->viewport();
    // What the field holds selected with the cursor keys (a program may give
    // Ctrl+A an action of its own), then replaced by what is typed.
    if (qobject_cast<QAbstractScrollArea*>(w)) {
        // A multi-line editor needs Ctrl with both keys to reach the ends of the document; without
        // it only the last line would be selected and the rest would survive the typing.
        QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(keys, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    } else {
        QTest::keyClick(keys, Qt::Key_End);
        QTest::keyClick(keys, Qt::Key_Home, Qt::ShiftModifier);
    }
    // With no characters to type, nothing would replace the selection, so it is deleted
    // explicitly. An empty text therefore clears the field.
    if (text.isEmpty())
        QTest::keyClick(keys, Qt::Key_Delete);
    // Letters beyond ASCII (the Polish ones) as key events carrying the
    // letter, the way a keyboard layout sends them.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(keys, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, keys, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Nothing here moves the focus away, so a handler that waits for the field to be left has not
    // been triggered by this call.
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::Choose(const QString& caption, const QString& value)
{
    std::string why;
    Target t = Locate(root_, caption, "QComboBox", why);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    auto* combo = static_cast<QComboBox*>(t.widget.data());
    const QString wanted = Plain(value);
    int index = -1;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = Plain(combo->itemText(i));
        items << item;
        // An item matches by its full text or by a beginning followed by a space, a hyphen or an
        // equals sign: "01" takes "01 - Cash" and "01=Cash" but not "012". The first match in list
        // order wins. The size test keeps the look at the following character inside the item.
        if (index < 0 && (item == wanted || (item.startsWith(wanted) && item.size() > wanted.size() &&
                                             QStringLiteral(" -=").contains(item[wanted.size()]))))
            index = i;
    }
    if (index < 0)
        return ::testing::AssertionFailure() << "the drop-down \"" << caption.toStdString() << "\" has no \""
                                             << wanted.toStdString() << "\" (it holds: "
                                             << items.join(", ").toStdString() << ")";
    // Making a choice can lead the program to rebuild its window, so the drop-down is watched
    // through the whole loop.
    QPointer<QComboBox> guard(combo);
    // On a busy machine the popup may take longer to show than its guard
    // against the opening click's release lasts, and it then takes that
    // release as a pick of the item under it: the choice is made again, up
    // to four times in all.
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (int attempt = 0; attempt < 4 && guard; ++attempt) {
        result = ChooseOnce(*combo, caption, wanted, index);
        // No further attempt is made when the drop-down is gone or already shows the wanted entry,
        // since another click could only disturb it. The last result is returned as it stands.
        if (result || !guard || guard->currentIndex() == index)
            break;
        // Each attempt begins with a click that is meant to open the list; on a list still open it
        // would do something else.
        if (guard->view()->isVisible())
            guard->hidePopup();
        // Waiting past the double-click time keeps the next opening click from being paired with
        // the last one.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
    }
    return result;
}

::testing::AssertionResult DriverOkien::ChooseOnce(QComboBox& comboRef, const QString& caption, const QString& wanted,
                                                   int index)
{
    // Makes one attempt at picking the entry with the given index, which Choose has already found.
    // Its failures after the opening click are what Choose may try again.
    QComboBox* combo = &comboRef;
    QPointer<QComboBox> guard(combo);
    // An editable drop-down opens on its arrow (a click on its text edits).
    QPoint where = combo->rect().center();
    if (combo->isEditable()) {
        // The style gives the arrow's place only for an editable drop-down with its parts enabled,
        // and initFrom sets neither.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        option.subControls = QStyle::SC_All;
        where = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo).center();
    }
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, where);
    QApplication::processEvents();
    QAbstractItemView* view = combo->view();
    if (!view->isVisible())
        return ::testing::AssertionFailure() << "the drop-down \"" << caption.toStdString() << "\" did not open";
    // The index is built from the drop-down's own column and root, since it may show another
    // column or branch of its model than the first.
    const QModelIndex item = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
    if (!(item.flags() & Qt::ItemIsEnabled)) {
        // The list is closed on this failure so that it does not stay over the window during the
        // next steps.
        combo->hidePopup();
        return ::testing::AssertionFailure() << "\"" << wanted.toStdString() << "\" of \"" << caption.toStdString()
                                             << "\" is disabled";
    }
    view->scrollTo(item);
    // The pointer goes where the item shows: a list laid out wider than its
    // popup (a narrow drop-down) has items reaching past the popup's edge,
    // and a point out there is not on the popup at all.
    const QRect rect = view->visualRect(item).intersected(view->viewport()->rect());
    if (rect.isEmpty()) {
        combo->hidePopup();
        return ::testing::AssertionFailure() << "\"" << wanted.toStdString() << "\" of \"" << caption.toStdString()
                                             << "\" is not shown in its list";
    }
    // The pointer over the item makes it current, Enter takes it (the popup
    // ignores a click that follows its opening within a double-click time).
    QTest::mouseMove(view->viewport(), rect.center());
    QApplication::processEvents();
    if (view->currentIndex() != item) {
        // The pointer did not make the item current, so Enter would take a different one. The item
        // is clicked instead, once the time in which the popup ignores clicks is over.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    } else {
        QTest::keyClick(view, Qt::Key_Return);
    }
    QApplication::processEvents();
    // The result is read back, as a handler may have put another entry in place. A drop-down that
    // was deleted by its own choice has nothing left to read and counts as a success.
    if (guard && guard->currentIndex() != index)
        return ::testing::AssertionFailure() << "\"" << caption.toStdString() << "\" shows \""
                                             << guard->currentText().toStdString() << "\" after choosing \""
                                             << wanted.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::Tick(const QString& caption, bool checked)
{
    std::string why;
    Target t = Locate(root_, caption, nullptr, why);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    if (auto* button = qobject_cast<QAbstractButton*>(t.widget.data())) {
        if (!button->isCheckable())
            return ::testing::AssertionFailure() << "\"" << caption.toStdString() << "\" is no check box";
        const QRect area = ClickArea(button);
        // Clicks only when the state differs, so asking for the present state is a success without
        // any event. A checkable button that is neither a check box nor a radio button has no
        // special click area and is clicked in its middle.
        if (button->isChecked() != checked)
            ClickAt(button, area.isNull() ? button->rect().center() : area.center(), false);
        // The state is read back because a click need not change it: the checked radio button of a
        // group stays checked when clicked, so asking to untick it fails here.
        if (button->isChecked() != checked)
            return ::testing::AssertionFailure() << "\"" << caption.toStdString() << "\" did not change on a click";
        return ::testing::AssertionSuccess();
    }
    if (auto* box = qobject_cast<QGroupBox*>(t.widget.data())) {
        if (!box->isCheckable())
            return ::testing::AssertionFailure() << "the group \"" << caption.toStdString() << "\" is no check box";
        if (box->isChecked() == checked)
            return ::testing::AssertionSuccess();
        // The check box moves with the title and the frame, so the style is given the same title,
        // flatness and state as the real box before being asked for the place.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
        option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
        const QRect check =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
        ClickAt(box, check.center(), false);
        if (box->isChecked() != checked)
            return ::testing::AssertionFailure() << "the group \"" << caption.toStdString()
                                                 << "\" did not change on a click";
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "\"" << caption.toStdString() << "\" is no check box";
}

::testing::AssertionResult DriverOkien::Key(int key, Qt::KeyboardModifiers modifiers)
{
    // The key goes to the focused widget if there is one, then to the widget last clicked if it
    // still shows, then to the modal or active window, and finally to the root. The order matters,
    // because a key sent to a whole window may miss the control the caller has in mind.
    QWidget* target = QApplication::focusWidget();
    if (!target && last_ && last_->isVisible())
        target = last_;
    if (!target)
        target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    if (!target && root_)
        target = root_;
    if (!target)
        return ::testing::AssertionFailure() << "no window has the keyboard";
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    // A button's mnemonic clicks it after its press is drawn.
    if (modifiers & Qt::AltModifier)
        QTest::qWait(150);
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::Menu(const QStringList& path)
{
    if (path.isEmpty())
        return ::testing::AssertionFailure() << "an empty menu path";
    std::string why;
    // The menu bar's entry before a button of the same caption.
    Target top = Locate(root_, path.front(), "QMenuBar", why);
    if (!top.widget)
        top = Locate(root_, path.front(), nullptr, why);
    if (!top.widget)
        return ::testing::AssertionFailure() << why;
    // Only entries of a menu bar or of an open menu carry an action. A plain button ends here;
    // ClickAndPick serves buttons that open a menu.
    if (!top.action)
        return ::testing::AssertionFailure() << "\"" << path.front().toStdString() << "\" is no menu";
    if (path.size() == 1) {
        ClickAt(top.widget, top.area.center(), false);
        return ::testing::AssertionSuccess();
    }
    // Every level but the last opens a menu; the last one is clicked inside
    // the popup's own loop.
    for (int level = 1; level < path.size(); ++level) {
        // With the path File, Export, CSV the first round clicks File and finds Export in the
        // popup; the second opens Export's submenu by key and clicks CSV there. With File, Exit
        // the first round is already the last, and the pick is queued before File is clicked.
        const bool last = level == path.size() - 1;
        // A submenu of an open menu opens with the right arrow key, as the
        // user's keyboard opens it; its items are then picked the same way.
        auto* open = qobject_cast<QMenu*>(top.widget.data());
        const bool submenu = open && top.action && top.action->menu();
        if (submenu) {
            // The right arrow opens the submenu of the active entry, so the entry has to be made
            // active first.
            open->setActiveAction(top.action);
            QTest::keyClick(open, Qt::Key_Right);
            QApplication::processEvents();
        }
        if (last && !submenu) {
            // Queued before the click, because the click may not return until the menu closes.
            auto state = PickFromPopup(path[level]);
            ClickAt(top.widget, top.area.center(), false);
            return AwaitPopup(state);
        }
        if (!submenu)
            ClickAt(top.widget, top.area.center(), false);
        // The active popup is the one opened last, so after a submenu has opened this is the
        // submenu and not its parent.
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return ::testing::AssertionFailure() << "\"" << path[level - 1].toStdString() << "\" opened no menu";
        const QString plain = Plain(path[level]);
        Target next;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->isVisible() && Matches(a->text(), plain))
                next = Target{menu, menu->actionGeometry(a), a, -1, -1, "menu item \"" + plain + "\""};
        if (!next.widget) {
            // Closed on failure, so that the open menu does not catch the clicks of later steps.
            menu->close();
            return ::testing::AssertionFailure() << "the menu \"" << path[level - 1].toStdString()
                                                 << "\" has no \"" << plain.toStdString() << "\"";
        }
        if (auto ok = Check(next); !ok) {
            menu->close();
            return ok;
        }
        // The item found becomes the starting point of the next level.
        top = next;
        if (last) {
            ClickAt(top.widget, top.area.center(), false);
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::ContextMenu(const QString& caption, const QString& item)
{
    std::string why;
    Target t = Locate(root_, caption, nullptr, why);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    QPoint point = t.area.center();
    QWidget* target = ClickPoint(t.widget, point);
    if (auto* view = qobject_cast<QAbstractItemView*>(t.widget.data())) {
        // On the current row, where the user clicks with the right button.
        const QModelIndex current = view->currentIndex();
        // visualRect answers in viewport coordinates, so the target has to be the viewport as
        // well. With no current row the click goes near the top of the list, 4 pixels down.
        if (current.isValid())
            point = view->visualRect(current).center();
        else
            point = QPoint(view->viewport()->width() / 2, 4);
        target = view->viewport();
    }
    // Prepared before the events below, since the menu may run its own loop inside sendEvent.
    auto state = PickFromPopup(item);
    QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, point);
    // The context menu request is sent explicitly after the right click. It carries the same point
    // in local and in global form, because a handler may use either to place its menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, target->mapToGlobal(point));
    QApplication::sendEvent(target, &event);
    return AwaitPopup(state);
}

::testing::AssertionResult DriverOkien::ClickAndPick(const QString& caption, const QString& item)
{
    std::string why;
    Target t = Locate(root_, caption, "QAbstractButton", why);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    // The pick has to be waiting before the button is pressed, as a menu opened by the press can
    // hold up the click until it closes.
    auto state = PickFromPopup(item);
    last_ = t.widget;
    ClickAt(t.widget, t.area.center(), false);
    return AwaitPopup(state);
}

::testing::AssertionResult DriverOkien::ClickCell(const QString& column, int row, bool doubleClick)
{
    std::string why;
    Target t = Locate(root_, column, "QAbstractItemView", why);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    auto* view = static_cast<QAbstractItemView*>(t.widget.data());
    // A label in front of a list can also lead here by its caption; the list is then found but no
    // column is.
    if (t.section < 0)
        return ::testing::AssertionFailure() << "\"" << column.toStdString() << "\" is no column";
    // Rows count from 0 in the list's model, so a list of 3 rows accepts 0 to 2.
    if (row < 0 || row >= view->model()->rowCount())
        return ::testing::AssertionFailure() << "the list with column \"" << column.toStdString() << "\" has "
                                             << view->model()->rowCount() << " rows, no row " << row;
    const QModelIndex index = view->model()->index(row, t.section);
    // Scrolled first, because the cell's rectangle depends on the scroll position. What remains is
    // cut to the viewport, so a cell wider than the list is clicked in its visible part.
    view->scrollTo(index);
    const QRect cell = view->visualRect(index).intersected(view->viewport()->rect());
    if (cell.isEmpty())
        return ::testing::AssertionFailure() << "the cell " << row << " of \"" << column.toStdString()
                                             << "\" lies outside the list's visible part";
    // Checked as an area of the viewport, so a disabled, covered or off-screen list fails for a
    // cell as it does for a whole widget.
    Target c{view->viewport(), cell, nullptr, -1, -1, "cell of \"" + column + "\""};
    if (auto ok = Check(c); !ok)
        return ok;
    QPointer<QWidget> guard(view->viewport());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    if (doubleClick && guard)
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::ClickCell(const QString& column, const QString& text, bool doubleClick)
{
    std::string why;
    Target t = Locate(root_, column, "QAbstractItemView", why);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    auto* view = static_cast<QAbstractItemView*>(t.widget.data());
    const QString wanted = Plain(text);
    QStringList seen;
    // Looks for the first row whose displayed text equals the wanted one after Plain on both
    // sides, and leaves the scrolling, checking and clicking to the overload that takes a row
    // number.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QString cell = Plain(view->model()->index(row, t.section).data().toString());
        if (cell == wanted)
            return ClickCell(column, row, doubleClick);
        // Ten cell texts are enough for the failure message; a long list would swamp it.
        if (seen.size() < 10)
            seen << cell;
    }
    return ::testing::AssertionFailure() << "no row of the list reads \"" << wanted.toStdString() << "\" in \""
                                         << column.toStdString() << "\" (it reads: " << seen.join(", ").toStdString()
                                         << ")";
}

::testing::AssertionResult DriverOkien::ClickBelowRows(const QString& column)
{
    std::string why;
    Target t = Locate(root_, column, "QAbstractItemView", why);
    if (!t.widget)
        return ::testing::AssertionFailure() << why;
    auto* view = static_cast<QAbstractItemView*>(t.widget.data());
    QWidget* port = view->viewport();
    const int rows = view->model()->rowCount();
    // The free space starts under the last row: with rows 20 pixels high, three of them end at 59
    // and it starts at 60, leaving 140 of a viewport 200 high. An empty list is free from the top.
    const int top = rows > 0 ? view->visualRect(view->model()->index(rows - 1, 0)).bottom() + 1 : 0;
    const QRect free = QRect(0, top, port->width(), port->height() - top).intersected(port->rect());
    // The click lands one pixel below the top of the free space, so at least two pixels are
    // needed.
    if (free.height() < 2)
        return ::testing::AssertionFailure() << "the list with column \"" << column.toStdString()
                                             << "\" has no free space below its rows";
    Target c{port, free, nullptr, -1, -1, "free space of the list with \"" + column + "\""};
    if (auto ok = Check(c); !ok)
        return ok;
    QWidget* window = view->window();
    // The click below goes straight to the viewport and not through ClickAt, so the window is made
    // active here, for the same reason as there.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QApplication::processEvents();
    }
    QTest::mouseClick(port, Qt::LeftButton, Qt::NoModifier, QPoint(free.center().x(), free.top() + 1));
    QApplication::processEvents();
    last_ = view;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::Keys(const QString& text)
{
    for (QChar c : text) {
        // The focus is looked up again for each character, because a key may move it: the first
        // letter typed on a list can open an editor that has to receive the rest.
        QWidget* target = QApplication::focusWidget();
        if (!target)
            return ::testing::AssertionFailure() << "no widget has the keyboard for \"" << text.toStdString() << "\"";
        QTest::keyClicks(target, QString(c));
        QApplication::processEvents();
    }
    return ::testing::AssertionSuccess();
}

namespace {

// Both pointers are null when nothing was found. The item belongs to the list, so it must not be
// used after events that may fill the list again.
struct ItemTarget {
    QListWidget* list = nullptr;
    QListWidgetItem* item = nullptr;
};

// Finds the first enabled and reachable item of a visible list widget. On failure both pointers
// are null and why is filled.
ItemTarget FindItem(QWidget* root, const QString& text, std::string& why)
{
    const QString wanted = DriverOkien::Plain(text);
    ItemTarget first;
    for (QWidget* window : Windows(root)) {
        for (QListWidget* list : window->findChildren<QListWidget*>()) {
            if (!list->isVisible())
                continue;
            for (int i = 0; i < list->count(); ++i) {
                QListWidgetItem* item = list->item(i);
                const QString plain = DriverOkien::Plain(item->text());
                // A beginning of the text is enough if a space follows it: "Cash" takes "Cash 1"
                // but not "Cashier".
                if (item->isHidden() || !(plain == wanted || plain.startsWith(wanted + " ")))
                    continue;
                ItemTarget t{list, item};
                // The first match is kept even if it cannot be clicked, since the failure message
                // below is about it.
                if (!first.list)
                    first = t;
                // Scrolls before the rectangle is taken; an item below the visible rows would
                // otherwise fail Check.
                list->scrollToItem(item);
                Target c{list->viewport(), list->visualItemRect(item), nullptr, -1, -1,
                         "item \"" + wanted + "\""};
                if (Check(c) && (item->flags() & Qt::ItemIsEnabled))
                    return t;
            }
        }
    }
    if (!first.list)
        why = "no list on screen holds \"" + wanted.toStdString() + "\"";
    else if (!(first.item->flags() & Qt::ItemIsEnabled))
        why = "the item \"" + wanted.toStdString() + "\" is disabled";
    else
        why = Check(Target{first.list->viewport(), first.list->visualItemRect(first.item), nullptr, -1, -1,
                           "item \"" + wanted + "\""})
                  .message();
    return ItemTarget{};
}

} // namespace

::testing::AssertionResult DriverOkien::ClickItem(const QString& text, bool doubleClick)
{
    std::string why;
    ItemTarget t = FindItem(root_, text, why);
    if (!t.list)
        return ::testing::AssertionFailure() << why;
    const QPoint point = t.list->visualItemRect(t.item).center();
    // The first click may close the window and its list, and the second is then left out.
    QPointer<QWidget> guard(t.list->viewport());
    QTest::mouseClick(t.list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    if (doubleClick && guard)
        QTest::mouseDClick(t.list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QApplication::processEvents();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult DriverOkien::TickItem(const QString& text, bool checked)
{
    std::string why;
    ItemTarget t = FindItem(root_, text, why);
    if (!t.list)
        return ::testing::AssertionFailure() << why;
    // An item whose flags do not allow ticking by the user is refused before any click is sent.
    if (!(t.item->flags() & Qt::ItemIsUserCheckable))
        return ::testing::AssertionFailure() << "the item \"" << text.toStdString() << "\" has no check box";
    const Qt::CheckState wanted = checked ? Qt::Checked : Qt::Unchecked;
    if (t.item->checkState() == wanted)
        return ::testing::AssertionSuccess();
    // A click on the item's check box, as drawn by the style.
    QStyleOptionViewItem option;
    option.initFrom(t.list->viewport());
    option.rect = t.list->visualItemRect(t.item);
    // The style places the indicator according to what the item shows, so both the check box and
    // the text have to be announced.
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = t.item->text();
    option.checkState = t.item->checkState();
    const QRect check = t.list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, t.list);
    // The window may fill its list again on the tick: the item is read anew.
    const int row = t.list->row(t.item);
    QPointer<QListWidget> list(t.list);
    QTest::mouseClick(t.list->viewport(), Qt::LeftButton, Qt::NoModifier, check.center());
    QApplication::processEvents();
    // A list that has been deleted, or has become too short for the row, gives null, and the call
    // then fails.
    QListWidgetItem* after = list ? list->item(row) : nullptr;
    if (!after || after->checkState() != wanted)
        return ::testing::AssertionFailure() << "the item \"" << text.toStdString() << "\" did not change on a click";
    return ::testing::AssertionSuccess();
}

// Reads what the field with this caption shows. An empty text can mean an empty field as well as a
// caption that names nothing readable, so use Find where the difference matters.
QString DriverOkien::Text(const QString& caption) const
{
    std::string why;
    Target t = Locate(root_, caption, nullptr, why, true);
    QWidget* w = t.widget;
    // Locate refuses a field that is disabled or covered, but its text can still be read, so here
    // being visible is enough.
    if (!w) {
        // A read-only field is still read by its caption.
        for (QWidget* window : Windows(root_))
            for (Target& c : Candidates(window, Plain(caption), nullptr))
                if (c.widget && c.widget->isVisible()) {
                    w = c.widget;
                    break;
                }
    }
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        return spin->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(w))
        return rich->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return QString();
}

// Gives the offscreen platform a screen of the size that DriverOkien::Screen reports. It has to
// run before the application object is created, because the platform is chosen from the
// environment at that moment. A different platform asked for in the environment is respected and
// gives false.
bool UseOfficeScreen()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != QLatin1String("offscreen"))
        return false;
    const QRect screen = DriverOkien::Screen();
    // The size is part of the name, so programs that use the same size share one file with the
    // same content, while another size gets its own.
    const QString file = QDir::tempPath() + QStringLiteral("/qel-screen-%1x%2.json").arg(screen.width()).arg(screen.height());
    // Test programs run side by side and share the temporary folder: the file is written aside and renamed
    // over the old one, so a program starting meanwhile never reads it half-written (the platform aborts then).
    QSaveFile config(file);
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral("{\"screens\": [{\"name\": \"office\", \"x\": 0, \"y\": 0, \"width\": %1, "
                                "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
                     .arg(screen.width())
                     .arg(screen.height())
                     .toUtf8());
    if (!config.commit())
        return false;
    // Set only after the file is complete, so a failure above leaves the environment as it was.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).toLocal8Bit());
    return true;
}

// Lists what can be named at the moment, each entry prefixed with its kind. Buttons, fields and
// groups are listed only if Reachable accepts them, which may scroll panels as a side effect;
// tabs, menus and columns are listed without that test.
QStringList DriverOkien::Captions() const
{
    QStringList out;
    for (QWidget* window : Windows(root_)) {
        std::vector<QWidget*> all{window};
        for (QWidget* w : window->findChildren<QWidget*>())
            all.push_back(w);
        for (QWidget* w : all) {
            if (!w->isVisible())
                continue;
            QString text;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                text = "button " + Plain(b->text().isEmpty() ? b->toolTip() : b->text());
            else if (auto* l = qobject_cast<QLabel*>(w); l && LabelledField(l))
                text = "field " + Plain(l->text());
            else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty())
                text = "group " + Plain(g->title());
            else if (auto* t = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < t->count(); ++i)
                    out << "tab " + Plain(t->tabText(i));
                continue;
            } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
                for (QAction* a : m->actions())
                    out << "menu " + Plain(a->text());
                continue;
            } else if (auto* m = qobject_cast<QMenu*>(w)) {
                for (QAction* a : m->actions())
                    if (!a->isSeparator())
                        out << "menu item " + Plain(a->text());
                continue;
            } else if (auto* h = qobject_cast<QHeaderView*>(w); h && h->orientation() == Qt::Horizontal && h->model()) {
                for (int i = 0; i < h->count(); ++i)
                    if (!h->isSectionHidden(i))
                        out << "column " + Plain(h->model()->headerData(i, Qt::Horizontal).toString());
                continue;
            }
            // Plain trims its result, so a trailing space means that only the prefix is there: the
            // widget has no caption. For a field it is the label, not the input, that is tested
            // for being reachable.
            if (!text.isEmpty() && !text.endsWith(' ') && Reachable(w))
                out << text;
        }
    }
    return out;
}

// Returns at once and runs the step when a popup shows, from within whatever event loop is then
// running, a menu's own loop included. Call it before the action that opens the popup.
void WhenPopup(std::function<void(QWidget*)> step)
{
    // The timer has no parent and deletes itself on both ways out, after the step or after giving
    // up. The count of polls is shared because the callback needs to change it between calls.
    auto* timer = new QTimer;
    timer->setInterval(10);
    auto polls = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, polls, step = std::move(step)] {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup || !popup->isVisible()) {
            if (++*polls > 500) {   // five seconds without a menu
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        // Stopped before the step runs, since the step may start another event loop in which the
        // timer would fire again and run it twice. The deletion is deferred because the step
        // itself is stored in the timer's connection.
        timer->stop();
        timer->deleteLater();
        step(popup);
    });
    timer->start();
}

// Returns one line for each layout fault of a window and its inputs, and an empty list when it
// fits. A null or hidden window has no faults. It reads the layout as it stands and scrolls
// nothing.
QStringList OffScreen(QWidget* window, const QRect& screen)
{
    QStringList faults;
    if (!window || !window->isVisible())
        return faults;
    QString title = window->windowTitle();
    if (title.isEmpty())
        title = QString::fromLatin1(window->metaObject()->className());
    QRect frame = window->frameGeometry();
    // The higher of the real frame and the assumed title bar counts. A client area starting at y
    // 10 gives a top of -20, which is reported on a screen that begins at 0. Popups, tool tips and
    // frameless windows have no title bar and keep their frame.
    if (window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip &&
        !(window->windowFlags() & Qt::FramelessWindowHint))
        frame.setTop(std::min(frame.top(), window->geometry().top() - kTitleBar));
    auto rectText = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    if (!screen.contains(frame))
        faults << QStringLiteral("\"%1\": its frame %2 (with its title bar) does not fit the screen %3")
                      .arg(title, rectText(frame), rectText(screen));
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // findChildren also descends into dialogs owned by the window; their inputs belong to
        // another window and are left to that window's own check.
        if (!child->isVisible() || child->window() != window || !IsInput(child))
            continue;
        // The parts of lists and editors (their scroll bars, the line of a
        // drop-down) go with their owner.
        bool part = false;
        for (QWidget* p = child->parentWidget(); p && p != window; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QComboBox*>(p) ||
                qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QTabBar*>(p) || qobject_cast<QLineEdit*>(p)) {
                part = true;
                break;
            }
        if (part || qobject_cast<QScrollBar*>(child))
            continue;
        // Later sources override earlier ones: the object name, then a button's text, then the
        // text of a label whose buddy this is. The class name is used when none of them gives
        // anything.
        QString caption = child->objectName();
        if (auto* button = qobject_cast<QAbstractButton*>(child); button && !button->text().isEmpty())
            caption = DriverOkien::Plain(button->text());
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->buddy() == child && !label->text().isEmpty())
                caption = DriverOkien::Plain(label->text());
        if (caption.isEmpty())
            caption = QString::fromLatin1(child->metaObject()->className());
        // Inside a panel that scrolls down, what lies below is reached by
        // scrolling; sideways it must fit, and what shows must be on the
        // screen.
        const QRect shown = Unclipped(child);
        bool scrolls = false;
        QWidget* viewport = nullptr;
        for (QWidget* p = child->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) {
                // The nearest enclosing scroll area decides whether hidden height can be reached.
                // A panel whose vertical bar is switched off counts as one that does not scroll.
                scrolls = area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                viewport = area->viewport();
                break;
            }
        const QRect inViewport =
            viewport ? QRect(child->mapTo(viewport, QPoint(0, 0)), child->size()) : QRect();
        // Inside a scroll area the full width is compared with the viewport: a field 80 wide at x
        // 250 ends at 329 and is cut off by a viewport 300 wide. Elsewhere any loss of width to a
        // parent counts.
        const bool sideways = viewport ? (inViewport.left() < 0 || inViewport.right() > viewport->width() - 1)
                                       : shown.width() < child->width();
        if (sideways) {
            faults << QStringLiteral("\"%1\": %2 is cut off sideways by its panel").arg(title, caption);
            continue;
        }
        if (shown != child->rect() && !scrolls) {
            faults << QStringLiteral("\"%1\": %2 is cut off by its panel (%3 of %4 shown)")
                          .arg(title, caption, rectText(shown), rectText(child->rect()));
            continue;
        }
        // What is scrolled completely out of sight has no place on the screen to test; it was
        // accepted above as reachable by scrolling.
        if (shown.isEmpty())
            continue;
        const QRect global(child->mapToGlobal(shown.topLeft()), shown.size());
        if (!screen.contains(global))
            faults << QStringLiteral("\"%1\": %2 at %3 lies outside the screen").arg(title, caption, rectText(global));
    }
    // A box squeezed below the height its contents need hides them.
    for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
        if (!box->isVisible() || box->window() != window || !box->layout())
            continue;
        const int needed = box->minimumSizeHint().height();
        // The layout's own minimum is the measure: a box 80 pixels high whose contents need 110 is
        // reported with both numbers.
        if (box->height() < needed)
            faults << QStringLiteral("\"%1\": the box %2 is %3 pixels high of the %4 its contents need")
                          .arg(title, DriverOkien::Plain(box->title()))
                          .arg(box->height())
                          .arg(needed);
    }
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (area->isVisible() && area->horizontalScrollBar()->isVisible())
            faults << QStringLiteral("\"%1\": the panel %2 scrolls sideways")
                          .arg(title, area->objectName().isEmpty() ? QStringLiteral("QScrollArea") : area->objectName());
    }
    return faults;
}

// Runs OffScreen over the visible top-level windows and joins their faults. Tool tips and menus
// are left out.
QStringList WindowsOffScreen(const QRect& screen)
{
    QStringList faults;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::ToolTip && !qobject_cast<QMenu*>(w))
            faults << OffScreen(w, screen);
    return faults;
}


::testing::AssertionResult DriverOkien::ClickTreeItem(const QString& text)
{
    // Searches the first column of each visible tree for a node whose text is the wanted one or
    // begins with it and a space. When several nodes match but none can be clicked, the reason is
    // that of the last one tried.
    const QString wanted = Plain(text);
    std::string why = "no tree on screen holds \"" + wanted.toStdString() + "\"";
    for (QWidget* window : Windows(root_)) {
        for (QTreeWidget* tree : window->findChildren<QTreeWidget*>()) {
            if (!tree->isVisible())
                continue;
            for (QTreeWidgetItemIterator it(tree); *it; ++it) {
                QTreeWidgetItem* item = *it;
                const QString plain = Plain(item->text(0));
                if (!(plain == wanted || plain.startsWith(wanted + " ")))
                    continue;
                // A node shows only if each of its ancestors is expanded and not hidden. A
                // collapsed branch is not opened here, so the caller has to expand it first.
                bool shown = !item->isHidden();
                for (QTreeWidgetItem* p = item->parent(); p && shown; p = p->parent())
                    shown = p->isExpanded() && !p->isHidden();
                if (!shown) {
                    why = "the node \"" + wanted.toStdString() + "\" lies in a collapsed branch";
                    // The search goes on, since a node of the same name may lie in a branch that
                    // is open.
                    continue;
                }
                tree->scrollToItem(item);
                const QRect rect = tree->visualItemRect(item);
                const auto reachable =
                    Check(Target{tree->viewport(), rect, nullptr, -1, -1, "node \"" + wanted + "\""});
                if (!reachable) {
                    why = reachable.message();
                    continue;
                }
                if (!(item->flags() & Qt::ItemIsEnabled) || !tree->isEnabled()) {
                    why = "the node \"" + wanted.toStdString() + "\" is disabled";
                    continue;
                }
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
                QApplication::processEvents();
                // Remembered so that a following Key reaches the tree when no widget has the
                // focus.
                last_ = tree;
                return ::testing::AssertionSuccess();
            }
        }
    }
    return ::testing::AssertionFailure() << why;
}

} // namespace qeltest
