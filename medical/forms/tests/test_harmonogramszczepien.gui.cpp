// "Wzorcowy harmonogram szczepień" on a database made by the updater's
// scripts, driven by its captions: the "Tylko aktualne" list, a new row
// after the procedure's choice (none when the choice is cancelled) that the
// vaccination cards' schedule then holds, and
// deletes refused for a row a patient's schedule uses or answered "no".
#include "fHarmonogramSzczepien.h"

#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QAbstractItemModel>
#include <QTableView>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// The tests work the window by its visible captions and then compare the rows shown with the rows
// stored. SetUp writes three schedule rows and one patient's order that uses row 21; Open shows
// the window with the procedure choice replaced by a fixed answer. Rows gives the filtered grid
// and Stored the whole table, so a row can leave the one and stay in the other. Answers installs a
// fresh script for the questions, with empty lists of questions and errors, and has to come before
// the click that asks.
const bool kScreen = qeltest::UseOfficeScreen();

class HarmonogramSzczepien : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The former environment is kept here and the former interaction by the first Answers
        // call; TearDown puts both back.
        previousEnvironment_ = SetFormEnvironment(std::make_shared<qel::test::TestFormEnvironment>(
            std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        Answers({});
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (501, 'Szczepienie DTP')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (502, 'Szczepienie WZW B')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (503, 'Szczepienie BCG')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Mała', 'Zosia')");
        // The ages are chosen so that key order and age order differ: 22 is due at 1 day, 21 at 2
        // months and 23 at 1 year. Row 23 is the only one that is not current.
        Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
             "VALUES (21, 'D', 501, 'T', 0, 2, 0)");
        Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
             "VALUES (22, 'D', 502, 'T', 0, 0, 1)");
        Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
             "VALUES (23, 'D', 503, 'N', 1, 0, 0)");
        // INNYKLUCZ 21 ties this patient's order to schedule row 21, which is why that row may not
        // be deleted.
        Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, STAN, PACJENT, INNYKLUCZ) VALUES (900, 'E', 'D', 1, 21)");
    }
    void TearDown() override
    {
        // The window is deleted while the environment it was opened in is still set.
        delete form_.data();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    void Answers(std::vector<bool> answers)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        auto old = SetUserInteraction(answers_);
        // Only the first call keeps what was set before the test; a later call gets back the
        // script of an earlier one, which must not be restored.
        if (!previousInteraction_)
            previousInteraction_ = old;
    }

    void Open(std::int64_t wybrana = 0)
    {
        form_ = new TfrmHarmonogramSzczepien();
        // Replaces the procedure look-up: it returns the key given to Open, where 0 means that the
        // choice was cancelled, and counts how often it was asked.
        form_->WyborProcedury = [this, wybrana] {
            ++lookUps_;
            return wybrana;
        };
        FormOptions options;
        options.floating = true;
        ExecuteForm(form_, options);
        ASSERT_FALSE(form_.isNull());
        ASSERT_TRUE(form_->Installed());
    }

    // The list as shown: age and name of each row.
    std::vector<std::string> Rows()
    {
        auto* grid = form_->findChild<QTableView*>("grdSzczepienia");
        QAbstractItemModel* m = grid->model();
        std::vector<std::string> out;
        for (int r = 0; r < m->rowCount(); ++r) {
            std::string line;
            // The bar is put before every column but the first. A current row has an empty first
            // column, so it reads "|0|2|0|Szczepienie DTP"; one that is not current starts with
            // "N".
            for (int c = 0; c < m->columnCount(); ++c)
                line += (c ? "|" : "") + m->index(r, c).data().toString().toStdString();
            out.push_back(line);
        }
        return out;
    }

    std::string Stored()
    {
        // The inner query sorts by age before LIST joins the rows, so the starting table reads
        // "22:T,21:T,23:N" whatever the window shows.
        return Value("SELECT LIST(KLUCZ || ':' || AKTYWNE, ',') FROM (SELECT KLUCZ, AKTYWNE FROM HARMONOGRAM_SZCZEPIEN "
                     "ORDER BY ROK, MIESIAC, DZIEN)")
            .AsString();
    }

    DriverOkien Okno() { return DriverOkien(form_.data()); }
    // Searches the command panel only, so a caption found elsewhere in the window cannot be hit by
    // mistake.
    DriverOkien Komendy() { return DriverOkien(form_->findChild<QWidget*>("pnKomendy")); }

    QPointer<TfrmHarmonogramSzczepien> form_;
    int lookUps_ = 0;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::shared_ptr<UserInteraction> previousInteraction_;
};

TEST_F(HarmonogramSzczepien, OnlyCurrentRowsUntilTheBoxIsCleared)
{
    Open();
    EXPECT_EQ(qeltest::OffScreen(form_.data()), QStringList());
    // Sorted by age and not by key; BCG is missing because its AKTYWNE is N.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"|0|0|1|Szczepienie WZW B", "|0|2|0|Szczepienie DTP"}));
    ASSERT_TRUE(Okno().Tick("Tylko aktualne", false));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"|0|0|1|Szczepienie WZW B", "|0|2|0|Szczepienie DTP",
                                                "N|1|0|0|Szczepienie BCG"}));
    // A row marked no longer current leaves the list once saved and opened again.
    ASSERT_TRUE(Okno().Tick("Tylko aktualne", true));
    ASSERT_TRUE(Okno().ClickCell("Nazwa szczepienia", "Szczepienie DTP"));
    // The box "Nieaktualne" acts on the row just clicked, and after saving 21 changes from T to N.
    ASSERT_TRUE(Okno().Tick("Nieaktualne", true));
    ASSERT_TRUE(Komendy().Click("&Zapisz"));
    EXPECT_EQ(Stored(), "22:T,21:N,23:N");
    // Clearing and ticking the filter opens the list again, and only then does the row marked
    // above drop out.
    ASSERT_TRUE(Okno().Tick("Tylko aktualne", false));
    ASSERT_TRUE(Okno().Tick("Tylko aktualne", true));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"|0|0|1|Szczepienie WZW B"}));
}

TEST_F(HarmonogramSzczepien, NewRowFollowsTheProcedureChoice)
{
    Open(0);
    ASSERT_TRUE(Komendy().Click("&Nowe"));
    EXPECT_EQ(lookUps_, 1);
    EXPECT_EQ(Rows().size(), 2u) << "a cancelled choice adds no row";
    EXPECT_FALSE(Komendy().Find("&Zapisz")) << "nothing to save";

    // Open simply overwrites form_, so the first window has to be deleted before the second is
    // made.
    delete form_.data();
    Open(503);
    ASSERT_TRUE(Komendy().Click("&Nowe"));
    // The 6 lands in the year; month and day stay 0, which the list shows as "|6|0|0|".
    ASSERT_TRUE(Okno().Type("Rok / m-c / dzień", "6"));
    ASSERT_TRUE(Komendy().Click("&Zapisz"));
    EXPECT_EQ(answers_->errors, std::vector<std::string>());
    // Procedure 503 already has row 23 at year 1, so the year singles out the new row. TYP and
    // AKTYWNE were not typed, so the form must have filled them in.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HARMONOGRAM_SZCZEPIEN WHERE PROCEDURA = 503 AND ROK = 6 AND TYP = 'D' "
                    "AND AKTYWNE = 'T'")
                  .AsInteger(),
              1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"|0|0|1|Szczepienie WZW B", "|0|2|0|Szczepienie DTP",
                                                "|6|0|0|Szczepienie BCG"}));
    // The schedule a patient's vaccination card is generated from holds it.
    TdmZlecenia karta(*system_);
    // A separate data module reads the schedule from the database. BCG appears at year 6 only, so
    // the row that is not current is left out here too.
    karta.HarmonogramSzczepienOtworz(true);
    std::vector<std::string> wzorzec;
    for (TQelClientDataSet& h = karta.HarmonogramSzczepien; !h.Eof(); h.Next())
        wzorzec.push_back(h.FieldByName("Nazwa").AsString() + "@" + h.FieldByName("ROK").AsString());
    EXPECT_EQ(wzorzec, (std::vector<std::string>{"Szczepienie WZW B@0", "Szczepienie DTP@0", "Szczepienie BCG@6"}));
}

TEST_F(HarmonogramSzczepien, DeleteOfAUsedRowIsRefusedAndANoWritesNothing)
{
    Open();
    // The answer is yes, so the refusal comes from the order that uses row 21 and not from the
    // user.
    Answers({true});
    ASSERT_TRUE(Okno().ClickCell("Nazwa szczepienia", "Szczepienie DTP"));
    ASSERT_TRUE(Komendy().Click("Usuń"));
    EXPECT_EQ(answers_->questions, std::vector<std::string>{"Czy usunąć pozycję harmonogramu ?"});
    EXPECT_EQ(answers_->errors,
              std::vector<std::string>{"Pozycja harmonogramu jest używana w indywidualnym grafiku szczepień"});
    EXPECT_EQ(Stored(), "22:T,21:T,23:N");
    EXPECT_EQ(Rows().size(), 2u);

    // This row is not used by any order, so only the answer "no" keeps it.
    Answers({false});
    ASSERT_TRUE(Okno().ClickCell("Nazwa szczepienia", "Szczepienie WZW B"));
    ASSERT_TRUE(Komendy().Click("Usuń"));
    EXPECT_EQ(Stored(), "22:T,21:T,23:N");

    // The row is still selected from the step above, so the same delete is repeated with the
    // answer yes and now removes 22.
    Answers({true});
    ASSERT_TRUE(Komendy().Click("Usuń"));
    EXPECT_EQ(answers_->errors, std::vector<std::string>());
    EXPECT_EQ(Stored(), "21:T,23:N");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"|0|2|0|Szczepienie DTP"}));
}

} // namespace
