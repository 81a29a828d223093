// The office's messages to the registration desk on a database made by the
// updater's scripts: only the user's own messages of the period, changes
// allowed on the author's messages of today only, a new message written with
// its first title or text (never empty), deletion after the question.
#include "QelActions.h"
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelForms.h"
#include "QelMessages.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "fKomunikatyOsoby.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Drives the message form of one user against a temporary database, with scripted answers in place
// of question boxes. The fixture points three process-wide hooks (system module, user interaction,
// source of the form's data module) at its own objects and puts them back or clears them
// afterwards. Tests seed rows dated relative to today, open the form, act through its edits and
// actions, and then compare both the list on screen and the table. Rows have to be seeded before
// the form is opened, because it loads its list while opening.
constexpr int kAutor = 501;
// A second author, whose message must stay out of the first one's list even when it falls within
// the period.
constexpr int kInny = 502;

class KomunikatyOsoby : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first: the lines below use its system_ and db_.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
        // The source is kept by value before it is replaced, so that TearDown can put it back.
        previousSource_ = TfrmKomunikatyOsoby::NowyModul();
        // The lambda holds this fixture and reads db_ when a form asks for its module, so it must
        // not stay installed after the test.
        TfrmKomunikatyOsoby::NowyModul() = [this](int user) { return std::make_unique<TdmSTarvel>(db_->Db(), user); };
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Nowak', 'Anna')", {Variant(kAutor)});
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Kowal', 'Jan')", {Variant(kInny)});
    }
    void TearDown() override
    {
        // The form is destroyed first, while the hooks and the database it was built on are still
        // in place.
        form_.reset();
        TfrmKomunikatyOsoby::NowyModul() = previousSource_;
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
    }

    // A message as the desk would find it, created `daysAgo` days ago at 08:00
    // (0: today, `hour` o'clock).
    void Message(int key, int author, int daysAgo, const std::string& title, int hour = 8)
    {
        // Dates are day numbers with the time as a fraction: 3 days ago at 08:00 is Today() - 3 +
        // 8/24. The author is written both as sender and as creator.
        Exec("INSERT INTO KOMUNIKATY (KLUCZ, UTWORZONY, NADAWCA_PROGRAM, NADAWCA_OSOBA, ODBIORCA_PROGRAM, TYTUL, "
             "TRESC, UTWORZYL) VALUES (?, ?, 'DOZODOR', ?, 'Rejestracja', ?, 'treść', ?)",
             {Variant(key), Variant::FromDateTime(Today() - daysAgo + hour / 24.0), Variant(author), Variant(title),
              Variant(author)});
    }

    // Arguments are set before Install, which builds the form for that user. The returned
    // reference is valid until the next Open or until form_ is reset.
    TfrmKomunikatyOsoby& Open(int user = kAutor)
    {
        form_ = std::make_unique<TfrmKomunikatyOsoby>();
        form_->SetArguments({Arg(user), Arg(std::string("Anna Nowak"))});
        form_->Install();
        form_->show();
        return *form_;
    }

    // Reads the title column (1) in the order shown, so comparisons check the sorting as well as
    // the content.
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < form_->Lista->rowCount(); ++r)
            out.push_back(form_->Lista->item(r, 1)->text().toStdString());
        return out;
    }
    // Counts the whole table, whatever the author or period, so a row the list would not show is
    // still noticed.
    int Count() { return static_cast<int>(Value("SELECT COUNT(*) FROM KOMUNIKATY").AsInteger()); }

    // Shared with the interaction hook, so a test can read the questions asked after the form has
    // asked them.
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TfrmKomunikatyOsoby> form_;
    TfrmKomunikatyOsoby::ModulKomunikatow previousSource_;
};

TEST_F(KomunikatyOsoby, ListsOnlyTheUsersOwnMessagesOfThePeriodNewestCurrent)
{
    // Twenty days back lies outside the default period of 14 days.
    Message(1, kAutor, 20, "Za stary");
    Message(2, kAutor, 3, "Trzy dni temu");
    Message(3, kInny, 0, "Cudzy dzisiejszy");
    // The evening message gets the lower key, 4, and is inserted before the morning one, 5, so
    // neither key order nor insertion order can pass for order by time.
    Message(4, kAutor, 0, "Dziś wieczorem", 23);
    Message(5, kAutor, 0, "Dziś rano", 7);
    auto& form = Open();
    EXPECT_EQ(form.windowTitle(), QString("Komunikaty dla rejestracji"));
    EXPECT_EQ(form.lblOsoba->text(), QString("Anna Nowak"));
    EXPECT_DOUBLE_EQ(form.edOkresOd->GetDate(), Today() - 14);
    EXPECT_DOUBLE_EQ(form.edOkresDo->GetDate(), Today());
    // The period's end day counts whole, up to its last minute.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Trzy dni temu", "Dziś rano", "Dziś wieczorem"}));
    ASSERT_NE(form.Biezacy(), nullptr);
    // The current message is the latest by time, not the one with the highest key.
    EXPECT_EQ(form.Biezacy()->klucz, 4);
    EXPECT_EQ(form.edTytul->text(), QString("Dziś wieczorem"));
    EXPECT_TRUE(form.GetFormState("JESTKOMUNIKAT"));

    // A wider period brings the old one back.
    form.edOkresOd->SetDate(Today() - 30);
    form.OpenData(true);
    // Three from before plus the one 20 days old; the other author's message is still left out.
    EXPECT_EQ(Titles().size(), 4u);
}

TEST_F(KomunikatyOsoby, OnlyTodaysMessagesOfTheAuthorMayChange)
{
    Message(2, kAutor, 1, "Wczorajszy");
    Message(4, kAutor, 0, "Dzisiejszy");
    auto& form = Open();
    // The form opens on the newest message, so yesterday's has to be reached by its key.
    ASSERT_TRUE(form.PrzejdzDo(2));
    EXPECT_FALSE(form.GetFormState("DOZMIANY"));
    EXPECT_TRUE(form.edTytul->isReadOnly());
    EXPECT_TRUE(form.mmTresc->isReadOnly());
    EXPECT_FALSE(form.actUsun->isEnabled());

    ASSERT_TRUE(form.PrzejdzDo(4));
    EXPECT_TRUE(form.GetFormState("DOZMIANY"));
    EXPECT_FALSE(form.edTytul->isReadOnly());
    EXPECT_TRUE(form.actUsun->isEnabled());

    // Typing is written when the edit is left; the list follows.
    form.edTytul->setText("Poprawiony");
    // Qt does not send textEdited for setText, so the test sends it to imitate typing; this is
    // what puts the form into the EDIT state.
    emit form.edTytul->textEdited("Poprawiony");
    EXPECT_TRUE(form.GetFormState("EDIT"));
    // No new message can be started while a change is waiting to be written.
    EXPECT_FALSE(form.actNowy->isEnabled());
    form.ZapiszZmiany();
    EXPECT_EQ(Value("SELECT TYTUL FROM KOMUNIKATY WHERE KLUCZ = 4").AsString(), "Poprawiony");
    EXPECT_FALSE(form.GetFormState("EDIT"));
    // The corrected message is today's and therefore still last in the list.
    EXPECT_EQ(Titles().back(), "Poprawiony");
}

TEST_F(KomunikatyOsoby, NewMessageIsWrittenWithItsFirstTitleOrText)
{
    // One run of the new-message command: the answer to the question, what is typed, and how many
    // rows must exist afterwards.
    struct Case {
        const char* name;
        bool answer;
        const char* title;
        const char* text;
        int rows;
    };
    // The case of three spaces shows that a blank title counts as nothing typed, while a text with
    // no title is enough for a row.
    const Case cases[] = {
        {"answered no", false, "", "", 0},
        {"nothing typed", true, "", "", 0},
        {"blank title only", true, "   ", "", 0},
        {"title", true, "Pacjent czeka", "", 1},
        {"text only", true, "", "Proszę o kontakt", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the expected count is simply 0 or 1.
        Exec("DELETE FROM KOMUNIKATY");
        auto& form = Open();
        // A fresh script with a single answer also starts with an empty list of questions, so the
        // comparison below proves that exactly one was asked.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{c.answer});
        SetUserInteraction(answers_);
        ASSERT_TRUE(form.actNowy->isEnabled());
        form.actNowy->trigger();
        ASSERT_EQ(answers_->questions, (std::vector<std::string>{"Czy utworzyć nowy komunikat ?"}));
        if (c.answer) {
            EXPECT_TRUE(form.GetFormState("DOZMIANY"));
            EXPECT_FALSE(form.edTytul->isReadOnly());
            form.edTytul->setText(c.title);
            emit form.edTytul->textEdited(c.title);
            form.mmTresc->setPlainText(c.text);
            form.ZapiszZmiany();
        }
        // Agreeing to the question is not enough to leave a row; in the "nothing typed" case the
        // count is still 0 after saving.
        EXPECT_EQ(Count(), c.rows);
        // Closing drops a new message never typed and writes nothing more.
        form.CheckClose();
        EXPECT_EQ(Count(), c.rows);
        if (c.rows == 1) {
            // Reads the stored row back from the database instead of trusting what the form shows.
            Transaction t(db_->Db(), {TransactionMode::ReadOnly});
            Statement st(t, "SELECT NADAWCA_PROGRAM, NADAWCA_OSOBA, ODBIORCA_PROGRAM, UTWORZYL, TYTUL FROM KOMUNIKATY");
            ResultSet rs = st.Open();
            ASSERT_TRUE(rs.Next());
            EXPECT_EQ(rs.Value(0).AsString(), "DOZODOR");
            EXPECT_EQ(rs.Value(1).AsInteger(), kAutor);
            EXPECT_EQ(rs.Value(2).AsString(), "Rejestracja");
            EXPECT_EQ(rs.Value(3).AsInteger(), kAutor);
            // For the text-only case this expects an empty title: the text is not copied into it.
            EXPECT_EQ(rs.Value(4).AsString(), c.title);
            ASSERT_NE(form.Biezacy(), nullptr);
            EXPECT_EQ(form.Biezacy()->tytul, c.title);
        }
        // Closes this case's form before the next one empties the table.
        form_.reset();
    }
}

TEST_F(KomunikatyOsoby, NewMessageThenItsTextIsOneRow)
{
    auto& form = Open();
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    form.actNowy->trigger();
    form.edTytul->setText("Wyniki");
    emit form.edTytul->textEdited("Wyniki");
    // Leaving the title edit writes the row at once. The text saved later must update that row,
    // not insert a second one.
    emit form.edTytul->editingFinished();
    ASSERT_EQ(Count(), 1);
    form.mmTresc->setPlainText("Wyniki do odbioru w rejestracji");
    form.ZapiszZmiany();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Value("SELECT TRESC FROM KOMUNIKATY").AsString(), "Wyniki do odbioru w rejestracji");
    EXPECT_TRUE(form.GetFormState("JESTTRESC"));
}

TEST_F(KomunikatyOsoby, DeleteAsksAndRemovesTheMessage)
{
    Message(4, kAutor, 0, "Do usunięcia");
    auto& form = Open();
    // The answers are used in order: the first attempt is declined and keeps the row, the second
    // is accepted and removes it.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    form.actUsun->trigger();
    EXPECT_EQ(Count(), 1);
    form.actUsun->trigger();
    EXPECT_EQ(answers_->questions,
              (std::vector<std::string>{"Czy usunąć bieżący komunikat ?", "Czy usunąć bieżący komunikat ?"}));
    EXPECT_EQ(Count(), 0);
    EXPECT_TRUE(Titles().empty());
    // With the last message gone there is no current one, so the delete action must be off as
    // well.
    EXPECT_FALSE(form.GetFormState("JESTKOMUNIKAT"));
    EXPECT_FALSE(form.actUsun->isEnabled());
}

TEST_F(KomunikatyOsoby, ReadByTheUserIsShown)
{
    Message(4, kAutor, 0, "Przeczytany");
    // The read mark is a separate row linking the message to a person, here the same user the form
    // is opened for. It is inserted before Open so that the first load finds it.
    Exec("INSERT INTO ODEBRANE_KOMUNIKATY (KOMUNIKAT, OSOBA, ODEBRANO) VALUES (4, ?, CURRENT_TIMESTAMP)",
         {Variant(kAutor)});
    auto& form = Open();
    EXPECT_TRUE(form.GetFormState("ODCZYTANY"));
    // A fixed size keeps the saved picture the same from run to run.
    form.resize(800, 500);
    EXPECT_TRUE(qeltest::SaveScreenshot(&form, "frmKomunikatyOsoby.png"));
}

} // namespace
