/*
 * Exercises the ready-made dialogs: question and information boxes, list and check-list choosers,
 * date and period pickers and the text window. Where a call blocks in a modal dialog, the test
 * first hands WhenModal a callback that will read the dialog, change it and click a button, which
 * lets the blocked call return. The callback stores what it saw in locals captured by reference,
 * and the expectations on them come after the call. The remaining tests build a dialog as a local
 * object and query it without showing it. The process-wide interaction object is swapped in one
 * test, which puts the previous one back at its end.
 */
#include "QelDialogs.h"
#include "QelMessageLines.h"
#include "support/QtTestApp.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace qel;
using qeltest::WhenModal;

namespace {

// Compares the whole caption, mnemonic ampersand included: "&Tak" finds the button and "Tak" does
// not. A caption nobody has gives null, and the callers click the result directly, so the text
// passed in must be one the dialog really shows.
QPushButton* Button(QWidget* dialog, const QString& text)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// isHidden() is true for a button hidden on purpose, while a button of a dialog not shown yet is
// merely not visible. That difference lets this helper work on dialogs that were only constructed.
QStringList ButtonTexts(QWidget* dialog)
{
    QStringList texts;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (!b->isHidden())
            texts << b->text();
    // Sorting makes the comparison independent of the order in which the buttons were created, so
    // the expected lists in the tests must be written in sorted order too.
    texts.sort();
    return texts;
}

} // namespace

// Both two-character orders, "\n\r" and "\r\n", count as one break, and so does a lone "\r". For
// example "a\r\n\r\nb" holds four control characters but only two breaks, so two line feeds are
// expected.
TEST(MessageText, ProgramLineBreaksBecomeLineFeeds)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a", "a"},
        {"a\n\rb", "a\nb"},
        {"a\n\r\n\rb", "a\n\nb"},
        {"a\r\nb", "a\nb"},
        {"a\r\n\r\nb", "a\n\nb"},
        {"a\rb", "a\nb"},
        {"zażółć\n\rgęślą", "zażółć\ngęślą"},
    };
    // The expected text is decoded from UTF-8 before comparing, so the row with Polish letters
    // also checks that the input is read as UTF-8.
    for (const auto& c : cases)
        EXPECT_EQ(MessageText(c.in), QString::fromUtf8(c.out)) << c.in;
}

// The default button answers Enter and the escape button answers Escape. Requiring the same "&Nie"
// for both means that neither key can confirm a question by accident.
TEST(AskYesNo, QuestionBoxHasPolishButtonsWithNoAsDefault)
{
    auto box = CreateYesNoBox("Czy usunąć ?");
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Pytanie"));
    EXPECT_EQ(ButtonTexts(box.get()), (QStringList{QStringLiteral("&Nie"), QStringLiteral("&Tak")}));
    // The assertion stops the test here when there is no default button, because the next line
    // dereferences it.
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Nie"));
    ASSERT_NE(box->escapeButton(), nullptr);
    EXPECT_EQ(box->escapeButton(), box->defaultButton());
}

// Each row opens a fresh question, performs one user step on it and names the answer expected.
// Only the Tak button and its Alt+T mnemonic give true.
TEST(AskYesNo, AnswersFromTheKeysAndButtons)
{
    struct Case {
        const char* what;
        std::function<void(QWidget*)> step;
        bool answer;
    };
    // The key goes to the widget that has the focus, as a real key press would, and to the box
    // itself when nothing inside it has the focus.
    auto key = [](Qt::Key k) {
        return [k](QWidget* box) {
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, k);
        };
    };
    auto click = [](const char* text) {
        return [text](QWidget* box) { Button(box, QString::fromUtf8(text))->click(); };
    };
    const Case cases[] = {
        {"Enter", key(Qt::Key_Return), false},
        {"Escape", key(Qt::Key_Escape), false},
        {"Tak", click("&Tak"), true},
        {"Nie", click("&Nie"), false},
        {"Alt+T", [](QWidget* box) { QTest::keyClick(box, Qt::Key_T, Qt::AltModifier); }, true},
    };
    WidgetUserInteraction ui;
    for (const auto& c : cases) {
        QString shownText;
        // The callback has to be registered before AskYesNo, which does not return until the box
        // is closed. Capturing the loop's locals by reference works because the box is answered
        // within the same pass.
        WhenModal([&](QWidget* box) {
            // If the dialog were not a QMessageBox, shownText would stay empty and the text
            // comparison below would fail.
            if (auto* mb = qobject_cast<QMessageBox*>(box))
                shownText = mb->text();
            c.step(box);
        });
        EXPECT_EQ(ui.AskYesNo("Pierwsza\n\rDruga"), c.answer) << c.what;
        EXPECT_EQ(shownText, QStringLiteral("Pierwsza\nDruga")) << c.what;
    }
}

// Goes through the free functions instead of a WidgetUserInteraction object, so it checks that
// they reach whichever interaction is currently installed for the process.
TEST(AskYesNo, ProcessInteractionAsksThroughTheWindows)
{
    auto previous = SetUserInteraction(std::make_shared<WidgetUserInteraction>());
    QString caption;
    WhenModal([&](QWidget* box) {
        caption = box->windowTitle();
        Button(box, QStringLiteral("&Tak"))->click();
    });
    EXPECT_TRUE(qel::AskYesNoLines({"Czy przerwać pracę ?"}));
    EXPECT_EQ(caption, QStringLiteral("Pytanie"));

    QString info;
    WhenModal([&](QWidget* box) {
        info = qobject_cast<QMessageBox*>(box)->text();
        Button(box, QStringLiteral("OK"))->click();
    });
    // The separate lines are expected in one box, joined by a line feed.
    qel::InfoMessageLines({"Wystąpił błąd", "opis"});
    EXPECT_EQ(info, QStringLiteral("Wystąpił błąd\nopis"));
    // Puts the earlier interaction back, since later tests in the same process would otherwise ask
    // through real windows.
    SetUserInteraction(previous);
}

// An item is "key=text": the list shows the text and the caller receives the key. An item without
// an equals sign, such as "bez klucza", is handed back whole as its own key.
TEST(ChooseFromList, PreselectsTheCurrentKeyAndReturnsTheChosenOne)
{
    const std::vector<std::string> items{"1=Jeden", "2=Dwa", "10=Dziesięć", "bez klucza"};
    struct Case {
        const char* current;
        int moveTo;  // -1: leave the preselection
        bool ok;
        const char* preselected;
        bool result;
        const char* chosen;
    };
    const Case cases[] = {
        {"2", -1, true, "Dwa", true, "2"},
        {"10", -1, true, "Dziesięć", true, "10"},
        {"2", 0, true, "Dwa", true, "1"},
        {"nieznany", -1, true, "Jeden", true, "1"},  // unknown key: first line
        {"2", 3, true, "Dwa", true, "bez klucza"},
        {"2", 0, false, "Dwa", false, "poprzedni"},  // cancel leaves the caller's key
    };
    for (const auto& c : cases) {
        QString preselected;
        QString title;
        WhenModal([&](QWidget* dialog) {
            auto* list = dialog->findChild<QListWidget*>();
            title = dialog->windowTitle();
            // With no current row the recorded text is empty, which no row of the table expects,
            // so a missing preselection shows up as a failed comparison and not as a null access.
            preselected = list->currentItem() ? list->currentItem()->text() : QString();
            if (c.moveTo >= 0)
                list->setCurrentRow(c.moveTo);
            Button(dialog, c.ok ? QStringLiteral("OK") : QStringLiteral("Anuluj"))->click();
        });
        // The output starts with a value that is not a key of the list. After a cancel it must
        // still be there, which tells "left alone" from "written with an empty key".
        std::string chosen = "poprzedni";
        EXPECT_EQ(ChooseFromList(items, c.current, "", chosen), c.result) << c.current;
        EXPECT_EQ(chosen, c.chosen) << c.current;
        EXPECT_EQ(preselected, QString::fromUtf8(c.preselected)) << c.current;
        // The caption passed above is empty, so the dialog falls back to its standard title.
        EXPECT_EQ(title, QStringLiteral("Wybór pozycji listy"));
    }
}

TEST(ChooseFromList, CaptionNamesTheDialogAndAnEmptyListCannotBeConfirmed)
{
    TdlgChooseFromList named({"0=Zestaw A"}, "0", "Wybór domyślnego zestawu");
    EXPECT_EQ(named.windowTitle(), QStringLiteral("Wybór domyślnego zestawu"));
    EXPECT_TRUE(named.OkButton()->isEnabled());

    // With no items there is nothing to choose: OK is disabled and the chosen key is empty.
    TdlgChooseFromList empty({}, "", "");
    EXPECT_FALSE(empty.OkButton()->isEnabled());
    EXPECT_EQ(empty.ChosenKey(), "");
}

// The keys come back joined by semicolons in the order of the list, not of the input: "|3|;|1|" is
// shown as "|1|;|3|", and flipping row 1 turns it into "|1|;|2|;|3|". Empty parts and unknown keys
// in the input are dropped, so ";|2|;;nieznany;" checks row 1 alone, and flipping that row leaves
// an empty but confirmed result.
TEST(ChooseCheckList, ReturnsTheCheckedKeysInListOrder)
{
    const std::vector<std::string> items{"|1|=Konto 1", "|2|=Konto 2", "|3|=Konto 3"};
    struct Case {
        const char* checkedIn;
        int toggle;  // row to flip, -1 none
        bool ok;
        const char* shownChecked;
        bool result;
        const char* checkedOut;
    };
    const Case cases[] = {
        {"|3|;|1|", -1, true, "|1|;|3|", true, "|1|;|3|"},
        {"|3|;|1|", 1, true, "|1|;|3|", true, "|1|;|2|;|3|"},
        {";|2|;;nieznany;", 1, true, "|2|", true, ""},
        {"", 0, true, "", true, "|1|"},
        {"|1|", 2, false, "|1|", false, "|1|"},  // cancel: unchanged
    };
    for (const auto& c : cases) {
        std::string shown;
        WhenModal([&](QWidget* dialog) {
            auto* dlg = qobject_cast<TdlgCheckList*>(dialog);
            // Read before the toggle, so it holds what the dialog made of the incoming keys and
            // not the user's change.
            shown = dlg->Checked();
            if (c.toggle >= 0) {
                QListWidgetItem* row = dlg->List()->item(c.toggle);
                row->setCheckState(row->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
            Button(dialog, c.ok ? QStringLiteral("OK") : QStringLiteral("Anuluj"))->click();
        });
        // The same string carries the keys in and the answer out. A cancelled dialog must leave it
        // as it was.
        std::string checked = c.checkedIn;
        EXPECT_EQ(ChooseCheckList(items, checked, "Wykaz pozycji z automatu dekretacji"), c.result) << c.checkedIn;
        EXPECT_EQ(shown, c.shownChecked) << c.checkedIn;
        EXPECT_EQ(checked, c.checkedOut) << c.checkedIn;
    }
}

// A named set is a pair of entries at the same index in two lists, the names and the
// semicolon-joined keys, so storing and removing must keep both lists in step.
TEST(CheckListDialog, NamedSetsAreAppliedStoredAndRemoved)
{
    TdlgCheckList dialog({"1=A", "2=B", "3=C"}, "");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wybór pozycji listy"));
    // Three names but two contents: the third set is filled up with an empty entry, so that both
    // lists have the same length.
    dialog.SetSets({"Poranne", "Wieczorne", "Bez kluczy"}, {"1;3", "2"});
    ASSERT_EQ(dialog.SetContents().size(), 3u);  // missing contents line: empty set
    EXPECT_EQ(dialog.SetContents()[2], "");

    dialog.ApplySet(0);
    EXPECT_EQ(dialog.Checked(), "1;3");
    // Applying a set replaces the check marks and does not add to them: after "1;3" the second set
    // leaves only "2".
    dialog.ApplySet(1);
    EXPECT_EQ(dialog.Checked(), "2");
    dialog.ApplySet(2);
    EXPECT_EQ(dialog.Checked(), "");
    dialog.ApplySet(7);  // no such set: nothing changes
    EXPECT_EQ(dialog.Checked(), "");

    // StoreSet saves the marks that are checked at that moment. "Poranne" keeps its first place
    // and now holds "2;3", "Nowy" is appended with "1", and removing "Wieczorne" moves "Bez
    // kluczy" up. An empty name and the removal of an unknown one change nothing.
    dialog.SetChecked("2;3");
    dialog.StoreSet("Poranne");  // same name replaces
    dialog.SetChecked("1");
    dialog.StoreSet("Nowy");
    dialog.StoreSet("");  // no name, no set
    dialog.RemoveSet("Wieczorne");
    dialog.RemoveSet("nie ma");
    EXPECT_EQ(dialog.SetNames(), (std::vector<std::string>{"Poranne", "Bez kluczy", "Nowy"}));
    EXPECT_EQ(dialog.SetContents(), (std::vector<std::string>{"2;3", "", "1"}));
}

TEST(ChooseDate, ProposesTheStartLimitsByTheLatestAndDropsTheTime)
{
    // A TDateTime counts days, with the time of day as the fraction. The start carries 12:30 so
    // that the test can see the time being dropped from the result.
    const TDateTime start = EncodeDate(2024, 3, 15) + EncodeTime(12, 30, 0, 0);
    struct Case {
        const char* what;
        TDateTime latest;
        bool limited;
        int pickDay;  // 0: keep the start
        bool ok;
        TDateTime result;
    };
    // A latest date of 0 means no limit, and one before the start is ignored, so the 28th can
    // still be picked after a limit of 1 March. A limit on the start's own day counts by its date
    // despite the 0.9 fraction. Picking the 28th under a limit of the 20th ends on the 20th, and a
    // cancel returns 0.
    const Case cases[] = {
        {"ok", EncodeDate(2024, 3, 20), true, 0, true, EncodeDate(2024, 3, 15)},
        {"same day", EncodeDate(2024, 3, 15) + 0.9, true, 0, true, EncodeDate(2024, 3, 15)},
        {"later pick", 0, false, 28, true, EncodeDate(2024, 3, 28)},
        {"latest before start", EncodeDate(2024, 3, 1), false, 28, true, EncodeDate(2024, 3, 28)},
        {"beyond the latest", EncodeDate(2024, 3, 20), true, 28, true, EncodeDate(2024, 3, 20)},
        {"cancel", 0, false, 0, false, 0},
    };
    for (const auto& c : cases) {
        QDate selected;
        QDate maximum;
        QString title;
        WhenModal([&](QWidget* dialog) {
            auto* calendar = dialog->findChild<QCalendarWidget*>();
            title = dialog->windowTitle();
            // The proposed day and the limit are recorded before the pick below changes the
            // selection.
            selected = calendar->selectedDate();
            maximum = calendar->maximumDate();
            if (c.pickDay)
                calendar->setSelectedDate(QDate(2024, 3, c.pickDay));
            Button(dialog, c.ok ? QStringLiteral("OK") : QStringLiteral("Anuluj"))->click();
        });
        EXPECT_DOUBLE_EQ(ChooseDate(start, c.latest), c.result) << c.what;
        EXPECT_EQ(title, QStringLiteral("Wybierz datę"));
        EXPECT_EQ(selected, QDate(2024, 3, 15)) << c.what;
        // The two dates are the limits the table can produce. A calendar without a limit reports
        // some other maximum, which makes the left side false.
        EXPECT_EQ(maximum == QDate(2024, 3, 20) || maximum == QDate(2024, 3, 15), c.limited) << c.what;
    }
}

TEST(ChooseDate, NoStartProposesToday)
{
    TdlgChooseDate dialog(0, 0);
    EXPECT_DOUBLE_EQ(dialog.Date(), Today());
}

// Both bounds go in with half a day added. OK returns them as whole dates, while a cancel leaves
// the caller's variables untouched, fraction included.
TEST(GetPeriod, OffersThePeriodAndReturnsDatesWithoutTime)
{
    struct Case {
        const char* what;
        bool ok;
        int newEndDay;  // 0: keep
        TDateTime start, end;
    };
    const Case cases[] = {
        {"ok", true, 0, EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 31)},
        {"changed end", true, 15, EncodeDate(2024, 1, 1), EncodeDate(2024, 2, 15)},
        {"cancel", false, 15, EncodeDate(2024, 1, 1) + 0.5, EncodeDate(2024, 1, 31) + 0.5},
    };
    for (const auto& c : cases) {
        QString title;
        WhenModal([&](QWidget* dialog) {
            auto* period = qobject_cast<TdlgGetPeriod*>(dialog);
            title = dialog->windowTitle();
            // The new end day lies in February, so day 15 moves the end from 31 January to 15
            // February and stays after the start.
            if (c.newEndDay)
                period->EndEdit()->setDate(QDate(2024, 2, c.newEndDay));
            Button(dialog, c.ok ? QStringLiteral("OK") : QStringLiteral("Anuluj"))->click();
        });
        TdlgGetPeriod dialog;
        TDateTime start = EncodeDate(2024, 1, 1) + 0.5;
        TDateTime end = EncodeDate(2024, 1, 31) + 0.5;
        EXPECT_EQ(dialog.Execute(start, end), c.ok) << c.what;
        EXPECT_EQ(title, QStringLiteral("Wybierz okres"));
        EXPECT_DOUBLE_EQ(start, c.start) << c.what;
        EXPECT_DOUBLE_EQ(end, c.end) << c.what;
    }
}

// The rule holds on both ways in. SetPeriod with an end of 1 May and a start of 10 May raises the
// end to the 10th, and moving the start from the 1st to the 25th pulls the end from the 20th to
// the 25th.
TEST(GetPeriod, EndNeverBeforeStart)
{
    TdlgGetPeriod dialog;
    dialog.SetPeriod(EncodeDate(2024, 5, 10), EncodeDate(2024, 5, 1));
    EXPECT_DOUBLE_EQ(dialog.End(), EncodeDate(2024, 5, 10));
    dialog.SetPeriod(EncodeDate(2024, 5, 1), EncodeDate(2024, 5, 20));
    dialog.StartEdit()->setDate(QDate(2024, 5, 25));
    EXPECT_DOUBLE_EQ(dialog.End(), EncodeDate(2024, 5, 25));
}

// The first option removes the cancel button. The second removes both printing and saving to a
// file, so with both set only OK remains.
TEST(ShowInfo, ButtonsFollowTheOptions)
{
    struct Case {
        bool onlyOK, noPrint;
        QStringList buttons;
    };
    const Case cases[] = {
        {false, false, {"Anuluj", "Drukuj", "OK", "Zapisz do pliku"}},
        {true, false, {"Drukuj", "OK", "Zapisz do pliku"}},
        {false, true, {"Anuluj", "OK"}},
        {true, true, {"OK"}},
    };
    for (const auto& c : cases) {
        TdlgShowInfo dialog("a\n\rb", {"Błędy z portalu NFZ", c.onlyOK, c.noPrint}, false);
        EXPECT_EQ(ButtonTexts(&dialog), c.buttons) << c.onlyOK << c.noPrint;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Błędy z portalu NFZ"));
        EXPECT_EQ(dialog.Text(), "a\nb");
    }
}

// Passing a result string makes the text editable, and without one the editor is read-only. The
// edited text reaches the caller on OK only.
TEST(ShowInfo, ResultTextComesBackOnlyOnOk)
{
    for (bool ok : {true, false}) {
        // Starts with the opposite of the expected value, so a callback that never ran cannot pass
        // the check.
        bool readOnly = true;
        WhenModal([&](QWidget* dialog) {
            auto* editor = dialog->findChild<QPlainTextEdit*>();
            readOnly = editor->isReadOnly();
            editor->setPlainText(QStringLiteral("poprawiony"));
            Button(dialog, ok ? QStringLiteral("OK") : QStringLiteral("Anuluj"))->click();
        });
        std::string result = "bez zmian";
        EXPECT_EQ(ShowInfo("tekst", {"Opis", false, true}, &result), ok);
        EXPECT_FALSE(readOnly);
        EXPECT_EQ(result, ok ? "poprawiony" : "bez zmian");
    }
    bool readOnly = false;
    WhenModal([&](QWidget* dialog) {
        readOnly = dialog->findChild<QPlainTextEdit*>()->isReadOnly();
        Button(dialog, QStringLiteral("OK"))->click();
    });
    EXPECT_TRUE(ShowInfo("tekst", {"Opis", true, true}));
    EXPECT_TRUE(readOnly);
}
