// The waiting-list dialog opened by name through the office program on the
// demonstration database, on the demo's order of the central list: the
// diagnosis and the procedure picked through their look-ups are written to
// the order and saved with it.
#include "QelActions.h"
#include "QelControls.h"
#include "QelDialogs.h"
#include "QelFieldValues.h"
#include "QelProgram.h"
#include "dZlecenia.h"
#include "dlgAP_KOLCE.h"
#include "sProcedury.h"
#include "tSeekICD10.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <tuple>

using namespace qel;

namespace {

// Registered while globals are initialised, before the tests start, so the environment's set-up
// comes ahead of every test. GoogleTest takes ownership of the object; the pointer is kept just to
// give the call a place to run.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// Adds two reading helpers to the office fixture. Both run in a short transaction of their own, so
// they see what has been committed, not what a dialog still holds unsaved.
class DialogKolejekDemo : public test::DemoOfficeTest {
protected:
    // Null becomes 0, which the tests use as "no such row" because the keys they expect are
    // positive.
    std::int64_t Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection());
        const Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v.IsNull() ? 0 : v.AsInteger();
    }
    // Null becomes "<null>", so a failed comparison tells it from an empty text. The trim removes
    // the padding of fixed-width columns.
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection());
        const Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v.IsNull() ? "<null>" : Trim(v.AsString());
    }
};

TEST_F(DialogKolejekDemo, TheDiagnosisAndTheProcedurePickedAreWrittenToTheOrderAndSaved)
{
    // MIN gives one row even when nothing matches; its null turns into 0 and the next check stops
    // the test.
    const std::int64_t order = Value("SELECT MIN(KLUCZ) FROM ZLECENIA WHERE W_KOLEJCE = 'K' AND NR_KOLEJKI = 3");
    ASSERT_GT(order, 0) << "the demo's order on the central list";
    const std::int64_t unit = Value("SELECT WYK_ZAKLAD FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)});
    const std::string unitName = Text("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(unit)});
    const std::string before = Text("SELECT CHOROBA FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)});
    // The starting code differs from the one picked later, so finding the new code in the table
    // proves that it was written.
    ASSERT_EQ(before, "I10");

    // Filled by the handlers and read after the dialog has closed. Capturing them by reference
    // works because ExecuteDialogByName returns after the dialog ends.
    bool shown = false;
    std::int64_t chosen = 0;
    std::string name;
    std::vector<std::string> edits;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgAP_KOLCE*>(w);
        // An unexpected window is closed, since leaving it open would block the call below for
        // good. The flag then stays false and the test fails on it.
        if (!d) {
            w->close();
            return;
        }
        shown = true;
        TQelClientDataSet& z = d->dmZlecenia()->Zlecenia;
        d->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d->actWyborChoroby->isEnabled());
        EXPECT_TRUE(d->actWyborProcedury->isEnabled());
        EXPECT_FALSE(d->actZapisz->isEnabled()) << "nothing edited yet";

        // The code typed positions the tree; the edit is cleared when left
        // and the row under the cursor is what is taken.
        bool tree = false;
        // Modal windows nest here: the look-up opens while this handler runs, so its own handler
        // has to be armed before the trigger.
        qeltest::WhenModal([&](QWidget* look) {
            auto* icd = qobject_cast<TtrSeekICD10*>(look);
            ASSERT_NE(icd, nullptr);
            tree = true;
            EXPECT_EQ(icd->windowTitle(), QString("Wybór rozpoznania ICD-10"));
            // Typed without the dot; the order later holds the same code as "J06.9", taken from
            // the tree row.
            QTest::keyClicks(icd->edKod, "J069");
            ASSERT_NE(icd->Tree()->currentItem(), nullptr);
            // sendEvent delivers the event at once and does not take ownership, so an event on the
            // stack will do. It imitates leaving the edit without depending on real window focus.
            QFocusEvent left(QEvent::FocusOut, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(icd->edKod, &left);
            icd->actPobierz->trigger();
        });
        d->actWyborChoroby->trigger();
        EXPECT_TRUE(tree);

        // The procedure look-up of the executing unit; the second row taken.
        qeltest::WhenModal([&](QWidget* look) {
            auto* proc = qobject_cast<TskProcedury*>(look);
            ASSERT_NE(proc, nullptr);
            EXPECT_EQ(proc->windowTitle(), QString("Wybór procedury"));
            EXPECT_EQ(proc->cbDlaZakladu->text().toStdString(), unitName);
            TQelClientDataSet* ds = proc->DataSet();
            ASSERT_NE(ds, nullptr);
            ASSERT_GE(proc->Grid()->rowCount(), 2);
            // Grid rows count from 0 and RecNo from 1, so row 1 is record 2. Taking a row other
            // than the first shows that the selection was followed.
            proc->Grid()->selectRow(1);
            proc->Pobierz();
            // The row chosen is still the current one after the write.
            ASSERT_EQ(ds->RecNo(), 2);
            chosen = ds->FieldByName("KLUCZ").AsInteger();
            name = Trim(ds->FieldByName("NAZWA").AsString());
        });
        d->actWyborProcedury->trigger();

        // Both written to the order, which is put in edit; the boxes show them.
        auto* edChoroba = d->findChild<TQelDBEdit*>("edChoroba");
        auto* edProcedura = d->findChild<TQelDBEdit*>("edProcedura");
        ASSERT_NE(edChoroba, nullptr);
        ASSERT_NE(edProcedura, nullptr);
        // Order of the five: the diagnosis in the data set, the procedure key, the diagnosis box,
        // the procedure's description, the procedure box. The checks after the dialog use these
        // positions.
        edits = {Trim(z.FieldByName("CHOROBA").AsString()), z.FieldByName("PROCEDURA").AsString(),
                 edChoroba->text().toStdString(), Trim(z.FieldByName("OpisProcedury").AsString()),
                 edProcedura->text().toStdString()};
        EXPECT_TRUE(Editing(z));
        d->ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d->actZapisz->isEnabled());
        d->actZapisz->trigger();
        // Saving ends the edit state; any recorded errors are printed when it does not.
        EXPECT_FALSE(Editing(z)) << Errors();
        d->reject();
    });
    DialogOptions o;
    // The order's key is passed as a dialog argument, and the visit object goes along as the
    // parameter object.
    o.args = {Arg(std::string("L")), Arg(static_cast<int>(order))};
    o.paramObject = obj;
    ExecuteDialogByName("TdlgAP_KOLCE", o);
    ASSERT_TRUE(shown);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    ASSERT_GT(chosen, 0);
    // The size is checked before the elements are indexed, because the list stays empty if the
    // handler stopped early.
    ASSERT_EQ(edits.size(), 5u);
    EXPECT_EQ((std::vector<std::string>{edits[0], edits[1], edits[2]}),
              (std::vector<std::string>{"J06.9", std::to_string(chosen), "J06.9"}));
    EXPECT_NE(edits[3].find(name), std::string::npos) << edits[3];
    EXPECT_EQ(edits[4], edits[3]);
    // Saved with the order.
    EXPECT_EQ(std::make_tuple(Text("SELECT CHOROBA FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)}),
                              Value("SELECT PROCEDURA FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)})),
              std::make_tuple(std::string("J06.9"), chosen));
}

} // namespace
