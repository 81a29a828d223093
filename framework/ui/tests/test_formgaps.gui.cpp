/*
 * Checks the printing of a batch form's remarks and the list page of a tree look-up. Printing goes
 * to a PDF file in a temporary folder, and the external pdftotext and pdfinfo programs read it
 * back, so the tests see what really landed on the pages. The look-up tests fill a small tree with
 * four codes, type into its filter and compare the rows, the description and the result.
 */
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "support/QtTestApp.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qel;

namespace {

// ---------------------------------------------------------------------------
// Printing the remarks of a batch-work form

// Prints to a PDF file instead of asking for a printer.
class PdfWork : public TqelWorkForm {
    Q_OBJECT
public:
    QString pdf;
    int selections = 0;

protected:
    // Takes the place of the printer choice: it counts the request, directs the output to the file
    // and reports that a printer was chosen. The count shows whether printing got this far at all.
    bool SelectPrinter(QPrinter& printer) override
    {
        ++selections;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
};

// Page 0 stands for the whole document, and a higher number limits both the first and the last
// page to it. The final dash sends the text to standard output. A program that fails to start or
// runs too long gives an empty string, so the caller's search for a text then fails.
QString PdfText(const QString& pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << "-layout" << pdf << "-";
    QProcess process;
    process.start("pdftotext", args);
    if (!process.waitForFinished(20000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPages(const QString& pdf)
{
    QProcess process;
    process.start("pdfinfo", {pdf});
    if (!process.waitForFinished(20000))
        return -1;
    // Looks for the line that begins with "Pages:" and reads the number after those six
    // characters. The result is -1 when the program fails or the line is absent, which matches no
    // expected count.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

class WorkPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        work = std::make_unique<PdfWork>();
        work->pdf = dir.filePath("uwagi.pdf");
        interaction = std::make_shared<ScriptedInteraction>();
        previous = SetUserInteraction(interaction);
    }
    void TearDown() override { SetUserInteraction(previous); }
    // The answers are fixed when the interaction is created, so new answers need a new object.
    // What the old one recorded is left behind, while the object to restore stays the one saved in
    // SetUp.
    void Answer(std::vector<bool> answers)
    {
        interaction = std::make_shared<ScriptedInteraction>(std::move(answers));
        SetUserInteraction(interaction);
    }

    // Declared first and therefore destroyed last, so the folder still exists while the form that
    // prints into it is destroyed.
    QTemporaryDir dir;
    std::unique_ptr<PdfWork> work;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previous;
};

TEST_F(WorkPrinting, PrintsTheRemarksAfterTheQuestion)
{
    work->DoUwag("Pacjent 12: brak numeru PESEL");
    work->DoUwag("Zażółć gęślą jaźń");
    // Adding a remark does not rely on the action noticing it; the form's state is refreshed
    // before the action is expected to be enabled.
    work->UpdateFormState();
    EXPECT_TRUE(work->actDrukuj->isEnabled());
    Answer({true});
    EXPECT_TRUE(work->actDrukuj->Execute());
    ASSERT_EQ(interaction->questions.size(), 1u);
    EXPECT_EQ(interaction->questions[0], "Czy drukować uwagi / wykaz błędów ?");
    EXPECT_EQ(work->selections, 1);
    const QString text = PdfText(work->pdf);
    EXPECT_TRUE(text.contains("Pacjent 12: brak numeru PESEL")) << text.toStdString();
    EXPECT_TRUE(text.contains("Zażółć gęślą jaźń")) << text.toStdString();
    // Both texts were found above, so neither position is -1 and the comparison really tells their
    // order.
    EXPECT_LT(text.indexOf("Pacjent"), text.indexOf("Zażółć")) << "lines keep their order";
}

TEST_F(WorkPrinting, NoToTheQuestionPrintsNothingAndEmptyRemarksDisableTheAction)
{
    work->UpdateFormState();
    EXPECT_FALSE(work->actDrukuj->isEnabled());
    work->DoUwag("Uwaga");
    work->UpdateFormState();
    Answer({false});
    work->actDrukuj->Execute();
    // The refusal comes before the printer is chosen, so neither a selection nor a file may exist.
    EXPECT_EQ(work->selections, 0);
    EXPECT_FALSE(QFile::exists(work->pdf));
}

// A page holds fifty lines: 50 remarks fit on one page, 51 need two, and 101 need three, as 50 +
// 50 + 1. Looking for the last remark on the last page shows that the overflow was printed and not
// dropped.
TEST_F(WorkPrinting, FiftyLinesToAPageAndLongLinesWrap)
{
    struct Case {
        int lines;
        int pages;
    };
    for (const Case& c : {Case{1, 1}, Case{50, 1}, Case{51, 2}, Case{101, 3}}) {
        work->ClearResults();
        for (int i = 1; i <= c.lines; ++i)
            work->DoUwag("Wiersz " + std::to_string(i));
        // Without removing the previous case's file, a print that wrote nothing would be judged by
        // the old pages.
        QFile::remove(work->pdf);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(work->pdf);
        work->PrintRemarks(printer);
        EXPECT_EQ(PdfPages(work->pdf), c.pages) << c.lines << " lines";
        const QString last = PdfText(work->pdf, c.pages);
        EXPECT_TRUE(last.contains(QString("Wiersz %1").arg(c.lines))) << c.lines << " lines";
    }

    // A remark wider than the page is not cut off at the margin.
    work->ClearResults();
    // Sixty numbered words and a final marker are far wider than a page. Finding both the first
    // word and the marker shows that the line was wrapped.
    std::string longLine;
    for (int i = 0; i < 60; ++i)
        longLine += "słowo" + std::to_string(i) + " ";
    longLine += "KONIEC";
    work->DoUwag(longLine);
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(work->pdf);
    work->PrintRemarks(printer);
    const QString text = PdfText(work->pdf);
    EXPECT_TRUE(text.contains("słowo0 ")) << text.toStdString();
    EXPECT_TRUE(text.contains("KONIEC")) << text.toStdString();
}

// ---------------------------------------------------------------------------
// The list page and description panel of a tree look-up

class CodeTree : public TqelTreeSeekForm {
    Q_OBJECT
public:
    CodeTree()
    {
        Rows = {{"02", "01", "", "Dolnośląskie", "Bolesławiecki", "", "0201011", "Dolnośląskie, Bolesławiec"},
                {"02", "02", "", "Dolnośląskie", "Dzierżoniowski", "", "0202011", "Dolnośląskie, Bielawa"},
                {"12", "61", "", "Małopolskie", "Kraków", "", "1261011", "Małopolskie, Kraków"},
                {"14", "65", "", "Mazowieckie", "Warszawa", "", "1465011", "Mazowieckie, Warszawa"}};
        // The tree is built from Rows, so the rows must be in place before this call.
        UtworzDrzewo(true, true, false);
    }

protected:
    // Joins the row's description and its code, which lets the tests tell from the panel's text
    // exactly which row is described.
    std::string OpisWiersza(const TreeSeekRow& row) const override { return row.Opis + " (" + row.Result + ")"; }
};

QStringList ListedResults(const CodeTree& form)
{
    // The first column holds the code, which is also the value the look-up returns.
    QStringList results;
    for (int r = 0; r < form.List()->rowCount(); ++r)
        results << form.List()->item(r, 0)->text();
    return results;
}

// The typed text is split at spaces, and a row stays when it contains all the parts, in any order
// and in either letter case. A part may lie inside a word: "kie" and "war" together leave only
// Mazowieckie with Warszawa. The code is searched too, as "1261" shows.
TEST(TreeSeekList, TypedWordsFilterTheListInAnyOrder)
{
    CodeTree form;
    struct Case {
        const char* typed;
        QStringList expected;
    };
    const Case cases[] = {
        {"", {"0201011", "0202011", "1261011", "1465011"}},
        {"dolnośląskie bielawa", {"0202011"}},
        {"BIELAWA dolnośląskie", {"0202011"}},
        {"  kie   war ", {"1465011"}},
        {"dolnośląskie", {"0201011", "0202011"}},
        {"kraków warszawa", {}},
        {"1261", {"1261011"}},
    };
    for (const Case& c : cases) {
        form.FilterEdit()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(ListedResults(form), c.expected) << c.typed;
    }
}

TEST(TreeSeekList, DescriptionFollowsTheChosenRowOnEitherPage)
{
    CodeTree form;
    form.Pages()->setCurrentIndex(1);
    form.FilterEdit()->setText("bielawa");
    EXPECT_EQ(form.DescriptionPanel()->text(), QString("Dolnośląskie, Bielawa (0202011)"));
    form.FilterEdit()->setText("");
    // Clearing the filter brings back all four rows, so row 2 is Kraków again.
    form.List()->setCurrentCell(2, 1);
    EXPECT_EQ(form.DescriptionPanel()->text(), QString("Małopolskie, Kraków (1261011)"));
    EXPECT_TRUE(form.Pobierz());
    EXPECT_EQ(form.ResultText(), "1261011");

    // A filter that matches nothing must also clear the description and the result, or the code
    // chosen a moment ago could still be taken.
    form.FilterEdit()->setText("nic takiego");
    EXPECT_EQ(form.DescriptionPanel()->text(), QString());
    EXPECT_FALSE(form.Pobierz()) << "an empty list gives no result";

    form.Pages()->setCurrentIndex(0);
    form.Tree()->setCurrentItem(form.Tree()->topLevelItem(0));
    EXPECT_EQ(form.DescriptionPanel()->text(), QString()) << "a group has no description";
    // The four rows form three groups, because two of them share the first. The group at index 2
    // is therefore Mazowieckie, with Warszawa as its only child.
    form.Tree()->setCurrentItem(form.Tree()->topLevelItem(2)->child(0));
    EXPECT_EQ(form.DescriptionPanel()->text(), QString("Mazowieckie, Warszawa (1465011)"));
    EXPECT_TRUE(form.Pobierz());
    EXPECT_EQ(form.ResultText(), "1465011");
}

TEST(TreeSeekList, RebuildingTheTreeKeepsTheTypedFilter)
{
    CodeTree form;
    form.FilterEdit()->setText("warszawa");
    // The new row has "Warszawski" as its name, which does not contain the typed "warszawa". It is
    // found through its description, "Warszawa-Wesoła".
    form.Rows.push_back({"14", "66", "", "Mazowieckie", "Warszawski", "", "1466011", "Mazowieckie, Warszawa-Wesoła"});
    form.UtworzDrzewo(true, true, false);
    EXPECT_EQ(ListedResults(form), (QStringList{"1465011", "1466011"}));
}

} // namespace

#include "test_formgaps.gui.moc"
