// The laboratory's test choice driven offscreen over a database made by the
// updater's scripts: the laboratory's tests listed with the choice started
// from, ticking and unticking with "Wybrano", OK offered once a test is
// ticked and leaving the choice text, the search by every word colouring
// the box when nothing matches.
#include "support/QtTestApp.h"

#include "QelActions.h"
#include "dLaboratorium.h"
#include "dSystem.h"
#include "dlgDoLaboratorium.h"
#include "support/RegisterDatabaseTest.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// The three tests have keys 12, 15 and 20, while their names sort as Glukoza (15), Lipidogram
// (20), Morfologia (12), so a list ordered by name can be told from one ordered by key.
class DoLaboratorium : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (60, 'Laboratorium', 'L')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (12, 'Morfologia krwi', 'C55')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (15, 'Glukoza na czczo', 'L43')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (20, 'Lipidogram', 'O59')");
        for (int p : {12, 15, 20})
            Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (60, ?)", {Variant(p)});
        lab_ = std::make_unique<TdmLaboratorium>(*system_);
        lab_->SetLaboratorium(60);
    }
    void TearDown() override
    {
        // lab_ was built over *system_, so it has to go before the base class takes its own
        // objects down.
        lab_.reset();
        RegisterDatabaseTest::TearDown();
    }
    std::unique_ptr<TdmLaboratorium> lab_;
};

TEST_F(DoLaboratorium, TicksStartFromTheChoiceAndOkLeavesTheNewOne)
{
    // The choice is a global text. It is emptied first so that the comparison at the end can be
    // met only by what this run's OK wrote.
    WybraneBadaniaLaboratorium.clear();
    bool shown = false;
    // The handler is registered before WyborBadanDoLaboratorium is called, because that call
    // blocks in the modal dialog until the click on OK. A failed ASSERT in here leaves the lambda
    // alone, so "shown" is checked again after the call.
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgDoLaboratorium*>(w);
        ASSERT_NE(d, nullptr);
        shown = true;
        EXPECT_EQ(d->windowTitle(), QString("Zlecenie do laboratorium"));
        std::vector<std::string> items;
        for (int i = 0; i < d->WykazBadan->count(); ++i)
            items.push_back(d->WykazBadan->item(i)->text().toStdString() +
                            (d->WykazBadan->item(i)->checkState() == Qt::Checked ? " +" : ""));
        EXPECT_EQ(items, (std::vector<std::string>{"Glukoza na czczo", "Lipidogram +", "Morfologia krwi"}));
        EXPECT_EQ(d->Wybrane->toPlainText(), QString("Lipidogram"));
        d->ActionList()->UpdateFormState(true, false);
        EXPECT_TRUE(d->acnOK->isEnabled());
        // Unticking the only test: nothing to confirm.
        d->WykazBadan->item(1)->setCheckState(Qt::Unchecked);
        // No UpdateFormState is called between the untick and this check, so the change of the
        // item has to refresh acnOK by itself.
        EXPECT_FALSE(d->acnOK->isEnabled());
        EXPECT_EQ(d->Wybrane->toPlainText(), QString());
        d->WykazBadan->item(0)->setCheckState(Qt::Checked);
        d->WykazBadan->item(2)->setCheckState(Qt::Checked);
        EXPECT_EQ(d->Wybrane->toPlainText(), QString("Glukoza na czczo\nMorfologia krwi"));
        // The search selects the first item holding every word.
        d->Szukanie->setText("krwi MORF");
        // The two words stand in the opposite order and another letter case than in "Morfologia
        // krwi", and row 2 is still found.
        EXPECT_EQ(d->WykazBadan->currentRow(), 2);
        const QColor normalny = d->Szukanie->palette().color(QPalette::Base);
        // Each word occurs in some item, "glukoza" in row 0 and "krwi" in row 2, but no item holds
        // both, so this counts as no match.
        d->Szukanie->setText("glukoza krwi");
        EXPECT_EQ(d->WykazBadan->currentRow(), 2) << "nothing matches: the row stays";
        EXPECT_NE(d->Szukanie->palette().color(QPalette::Base), normalny) << "the warning colour";
        d->Szukanie->clear();
        EXPECT_EQ(d->Szukanie->palette().color(QPalette::Base), normalny);
        d->ActionList()->UpdateFormState(true, false);
        ASSERT_TRUE(d->acnOK->isEnabled());
        qeltest::SaveScreenshot(d, "dlgDoLaboratorium.png");
        d->btnOK->click();
    });
    EXPECT_TRUE(WyborBadanDoLaboratorium(*lab_, "[O59]\r\nCale:O59=T\r\n"));
    EXPECT_TRUE(shown);
    // O59 came in with the starting text, so its section stays in first place and turns to F
    // instead of vanishing. The newly ticked L43 and C55 are added after it with T.
    EXPECT_EQ(WybraneBadaniaLaboratorium,
              "[O59]\r\nCale:O59=F\r\n[L43]\r\nCale:L43=T\r\n[C55]\r\nCale:C55=T\r\n");
}

} // namespace
