#pragma once
// Drives the windows as a user does: a widget is found by the caption the
// user sees (a button's text, the label in front of a field, a menu or
// action text, a tab's text, a group box's title, a column header) and is
// clicked or typed into with QTest mouse and key events. Every step first
// checks that the user could reach the widget: shown, enabled, inside the
// screen of 1366x768 and not covered by another window; a step that a user
// could not do fails with what stands in the way.
//
//   qeltest::DriverOkien d;
//   ASSERT_TRUE(d.Type("Produkt", "Ketonal"));
//   ASSERT_TRUE(d.Choose("Odpłatność", "30%"));
//   ASSERT_TRUE(d.Click("Zapisz"));
//
// Captions are compared without the mnemonic '&', surrounding blanks and a
// trailing colon. A modal window, when one is open, is searched alone (the
// user cannot reach the others); else the active window first, then every
// other shown window. A click that opens a modal window or a popup menu
// returns only when it closes: prepare its steps first with WhenModal
// (QtTestApp.h) or WhenPopup.
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <QString>
#include <QStringList>

class QComboBox;

#include <gtest/gtest.h>

#include <functional>

class QWidget;
class QAction;

namespace qeltest {

class DriverOkien {
public:
    // The screen the office is used on.
    static QRect Screen() { return QRect(0, 0, 1366, 768); }

    // root: search only this window (and what it holds); nullptr: as above.
    explicit DriverOkien(QWidget* root = nullptr) : root_(root) {}

    // The widget that caption names, when a user can reach it (else null and
    // why in *reason). kind narrows the search to one class ("QLineEdit").
    QWidget* Find(const QString& caption, QString* reason = nullptr, const char* kind = nullptr) const;
    // Whether a user can reach the widget (shown, enabled, on the screen,
    // not covered); the failure names the widget and what stands in the way.
    ::testing::AssertionResult Reachable(QWidget* widget) const;

    // A left click in the middle of a button, check box, tab, menu item or
    // field.
    // kind: only widgets of that class ("QAbstractButton" where a tab or a
    // menu bears the same caption).
    ::testing::AssertionResult Click(const QString& caption, const char* kind = nullptr);
    ::testing::AssertionResult DoubleClick(const QString& caption);
    // The button captioned button that stands beside the field captioned
    // field (the "..." of a look-up field, say): the nearest one on its row.
    ::testing::AssertionResult ClickBeside(const QString& field, const QString& button);
    // Clicks into the field, selects what it holds and types text (a field
    // left empty when text is empty).
    ::testing::AssertionResult Type(const QString& caption, const QString& text);
    // Opens the drop-down and clicks the item whose text is value (or
    // starts with it, followed by a blank, '-' or '=').
    ::testing::AssertionResult Choose(const QString& caption, const QString& value);
    // A check box or a checkable group box put into the state wanted by
    // clicking it when needed.
    ::testing::AssertionResult Tick(const QString& caption, bool checked = true);
    // Keys to the widget that has the focus (else the one last clicked or
    // typed into, else the active window).
    ::testing::AssertionResult Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A menu bar path: {"Zlecenia", "Do dozodoru"}; every level is clicked.
    ::testing::AssertionResult Menu(const QStringList& path);
    // The context menu of the widget caption names (a list: by its column
    // header), then the item of it: prepared before the menu opens.
    ::testing::AssertionResult ContextMenu(const QString& caption, const QString& item);
    // A button that opens a menu (a drop-down button), then the item of it.
    ::testing::AssertionResult ClickAndPick(const QString& caption, const QString& item);
    // A cell of the list whose column header is column: row counted from 0
    // among the rows shown; the row whose cell in column reads text.
    ::testing::AssertionResult ClickCell(const QString& column, int row, bool doubleClick = false);
    ::testing::AssertionResult ClickCell(const QString& column, const QString& text, bool doubleClick = false);
    // A click into the empty part of the list below its rows (an empty list
    // included): the list takes the focus, no row is chosen.
    ::testing::AssertionResult ClickBelowRows(const QString& column);
    // Types text key by key to the widget that has the focus at each key,
    // as the user's keys go: a cell's editor opened by the first key takes
    // the others.
    ::testing::AssertionResult Keys(const QString& text);
    // The item of a list box or a check list whose text is text (or starts
    // with it); tick: its check box put into the state wanted.
    ::testing::AssertionResult ClickItem(const QString& text, bool doubleClick = false);
    ::testing::AssertionResult TickItem(const QString& text, bool checked = true);
    // The node of a tree whose text is text (or starts with it, followed by
    // a blank): it must be shown, its parents expanded.
    ::testing::AssertionResult ClickTreeItem(const QString& text);

    // The text a field, label or drop-down named by caption shows.
    QString Text(const QString& caption) const;

    // What the user can read on the windows searched: each reachable
    // caption with its kind ("button Zapisz", "field Produkt", "tab Wizyta",
    // "menu Kartoteki", "column Data"), for a test being written.
    QStringList Captions() const;

    // Compares a caption as the user reads it.
    static QString Plain(const QString& caption);

private:
    // One pick of item `index` from the opened list of the combo.
    ::testing::AssertionResult ChooseOnce(QComboBox& combo, const QString& caption, const QString& wanted, int index);

    QWidget* root_;
    QPointer<QWidget> last_;   // the widget last clicked or typed into
};

// Makes the offscreen platform's screen 1366x768 (its default is smaller):
// call before the application starts, e.g. from a static initialiser of the
// test program. False on another platform.
bool UseOfficeScreen();

// Calls step with the popup menu once it is shown (as WhenModal for a
// modal window).
void WhenPopup(std::function<void(QWidget*)> step);

// Every shown top-level window that does not fit the screen: its title, its
// frame and what stands outside; empty when all fit. Children that matter
// to the user (buttons, fields, lists) must lie inside the screen and
// inside their window's visible area.
QStringList WindowsOffScreen(const QRect& screen = DriverOkien::Screen());
// The same for one window and what it holds.
QStringList OffScreen(QWidget* window, const QRect& screen = DriverOkien::Screen());

} // namespace qeltest
