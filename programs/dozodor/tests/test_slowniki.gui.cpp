// The medical dictionaries of Dozodor's "Słowniki" menu on the demonstration
// database: the procedure look-up (unit, NFZ and name conditions, saved
// conditions, the dataset handed back) and the ICD-10 tree (chapters, words
// in any order, code positioning, warning colour). With QEL_SCREENSHOT_DIR
// set both windows are also saved as pictures.
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/WindowTestHelpers.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Picture;
using qel::test::MenuAction;
using qel::test::GridColumn;
using qel::test::Column;

// The warning is read from the palette, so a test compares it with the colour the field has when
// nothing is wrong and depends on no fixed colour value.
QColor TextColour(QLineEdit* edit) { return edit->palette().color(QPalette::Text); }

// Opens the demonstration's main window afresh for each test and reads the expected rows straight
// from the database. Lists and counts are compared with queries run at that moment, so more
// procedures or codes in the demo data change both sides together; only a few names and symbols
// are written out.
class Slowniki : public test::DemoWindowTest {
protected:
    void SetUp() override
    {
        // The family office: two procedures of its own.
        OpenDemoWindow(std::make_shared<ScriptedInteraction>(), true, true);
    }
    // What the demo holds, read as the look-ups should show it.
    std::vector<std::string> Names(const std::string& where)
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        // The condition is pasted into the SQL as it stands, so it must address the table by the
        // alias P. The brackets around it keep an OR inside it from getting past the test for
        // active procedures. The order matters as well: callers compare whole vectors, so the grid
        // must list the names in this same order.
        Statement st(tr, "SELECT P.NAZWA FROM PROCEDURY P WHERE (P.AKTYWNA IS NULL OR P.AKTYWNA = 'T') AND (" + where +
                             ") ORDER BY P.NAZWA");
        ResultSet rs = st.Open();
        std::vector<std::string> out;
        while (rs.Next())
            out.push_back(rs.Value(0).AsString());
        tr.Commit();
        return out;
    }
    // Expects a query that gives a single number. The result is 64-bit, which is why callers cast
    // the unsigned sizes before comparing.
    std::int64_t Count(const std::string& sql)
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        const std::int64_t n = QueryValue(tr, sql).AsInteger();
        tr.Commit();
        return n;
    }
    // Works only inside the query of Names, because it refers to P.KLUCZ of the outer select.
    // EXISTS keeps a procedure to one row even if it is joined to the unit more than once.
    static constexpr const char* kWlasne =
        "EXISTS (SELECT 1 FROM PROCEDURYZAKLADU PZ JOIN ZAKLADY Z ON Z.KLUCZ = PZ.ZAKLAD WHERE PZ.PROCEDURA = P.KLUCZ "
        "AND Z.SYMBOL = 'GLR')";

};

TEST_F(Slowniki, ProcedureLookUpFiltersAndHandsTheProcedureBack)
{
    QAction* open = MenuAction(window_->MenuSlownikow(), QStringLiteral("Wybór procedury"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(window_->MenuSlownikow()->isEnabled());
    open->trigger();
    TskProcedury* form = window_->skProcedury;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wybór procedury"));
    // The unit has procedures of its own: the box carries its name, ticked.
    EXPECT_FALSE(form->cbDlaZakladu->isHidden());
    EXPECT_TRUE(form->cbDlaZakladu->isChecked());
    EXPECT_EQ(form->cbDlaZakladu->text(), QStringLiteral("Gabinet lekarza rodzinnego"));
    const int nameColumn = 2;
    // Uses the same test for active procedures as Names. This is the size of the list with no
    // other condition, checked again below whenever the filters are taken off.
    const std::int64_t wszystkie = Count("SELECT COUNT(*) FROM PROCEDURY WHERE AKTYWNA IS NULL OR AKTYWNA = 'T'");
    // The ticked box must already have narrowed the list when the window opens; no refresh is
    // asked for here.
    EXPECT_EQ(Column(form->Grid(), nameColumn), Names(kWlasne));
    form->cbDlaZakladu->setChecked(false);
    EXPECT_EQ(form->Grid()->rowCount(), wszystkie);
    form->edNazwa->setText(QStringLiteral("KRWI"));
    // The name is searched on Return, while the box and the type list are checked straight after
    // their change.
    QTest::keyClick(form->edNazwa, Qt::Key_Return);
    EXPECT_EQ(Column(form->Grid(), nameColumn), Names("UPPER(P.NAZWA) LIKE '%KRWI%'"));
    // Clearing the name sends no Return, yet the list expected after the type change has no name
    // condition, so the empty field must count by then.
    form->edNazwa->clear();
    // Looked up by the type's letter rather than its position, so the order of the choices does
    // not matter.
    form->cbTyp->setCurrentIndex(form->cbTyp->findData(QStringLiteral("E")));
    EXPECT_EQ(Column(form->Grid(), nameColumn), Names("P.TYP = 'E'"));
    form->cbTyp->setCurrentIndex(0);
    // "Nazwa procedury" is read whole: the longest name of the list fits.
    int najdluzsza = 0;
    // Each name is measured in the grid's own font, and the widest is the least width the column
    // may have.
    for (const std::string& nazwa : Column(form->Grid(), nameColumn))
        najdluzsza = std::max(najdluzsza, form->DataGrid()->fontMetrics().horizontalAdvance(QString::fromStdString(nazwa)));
    EXPECT_GE(form->DataGrid()->columnWidth(nameColumn), najdluzsza);
    Picture(*form, "skProcedury");

    // A saved condition narrows the list through the controls' filter; one
    // that would be a statement of its own is refused.
    form->Warunki().FieldByName("Sql").SetAsString("Q.TYP = :T");
    form->Warunki().FieldByName("SqlParams").SetAsString("T=L");
    form->RefreshData();
    EXPECT_EQ(Column(form->Grid(), nameColumn), Names("P.TYP = 'L'"));
    form->Warunki().FieldByName("Sql").SetAsString("1=1; DELETE FROM PROCEDURY");
    // Goes straight to the module, so the exception reaches the test itself.
    EXPECT_ANY_THROW(form->Module()->WykazProcedurOtworz(form->Warunki()));
    // Both fields are reset before the refresh; otherwise the refused condition would still be in
    // force for the rest of the test.
    form->Warunki().FieldByName("Sql").SetAsString("");
    form->Warunki().FieldByName("SqlParams").SetAsString("");
    form->RefreshData();
    EXPECT_EQ(form->Grid()->rowCount(), wszystkie);

    // The caller's dataset is opened on the chosen procedure.
    TQelSqlProvider* provider = system_->NewProvider();
    {
        TQelClientDataSet chosen;
        chosen.SetProvider(provider);
        ProceduraDoZbioru handOver(chosen);
        TQelOpenDataObject param;
        // Only the address is passed, as with paramObject below. The object and the parameter must
        // therefore live until the chosen row has been handed over.
        param.SetQelObject("Procedura", &handOver);
        FormOptions options;
        // The arguments go by position. The first is the unit and the last the preset type: 'G'
        // leaves only procedures of that type once the list is refreshed.
        options.args = {Arg(window_->Program().OrgUnitKey()), Arg(std::string("Gabinet")), Arg(false), Arg(true),
                        Arg(true), Arg(true), Arg('G')};
        options.paramObject = &param;
        options.masterForm = window_.get();
        ExecuteForm(window_->skProcedury, options);
        EXPECT_TRUE(form->cbDlaNFZ->isHidden());
        // The same unit keeps the list as it was; the preset type counts
        // from the next search.
        EXPECT_EQ(form->Grid()->rowCount(), wszystkie);
        form->RefreshData();
        const std::vector<std::string> diagnostyczne = Column(form->Grid(), nameColumn);
        ASSERT_EQ(diagnostyczne, Names("P.TYP = 'G'"));
        const auto ekg = std::find(diagnostyczne.begin(), diagnostyczne.end(), "Elektrokardiografia (EKG)");
        ASSERT_NE(ekg, diagnostyczne.end());
        // The names were read in row order, so the distance from the start is the grid row: a
        // match in the third element gives row 2. The check above keeps a missing name from
        // selecting a row past the end.
        form->Grid()->selectRow(static_cast<int>(ekg - diagnostyczne.begin()));
        form->Pobierz();
        ASSERT_TRUE(chosen.Active());
        EXPECT_EQ(chosen.FieldByName("SYMBOL").AsString(), "EKG");
        // The choice comes back by two ways, the caller's dataset and the result key, and both
        // must mean the same procedure.
        EXPECT_EQ(SeekResultKey(), chosen.FieldByName("KLUCZ").AsInteger());
        // The dataset is closed and detached while its provider still exists.
        chosen.Close();
        chosen.SetProvider(nullptr);
    }
    system_->FreeProvider(provider);
}

TEST_F(Slowniki, ProcedureTitleClickOpensTheColumnDialogAndTheFilteredRowIsHandedBack)
{
    MenuAction(window_->MenuSlownikow(), QStringLiteral("Wybór procedury"))->trigger();
    TskProcedury* form = window_->skProcedury;
    ASSERT_NE(form, nullptr);
    TQelSqlProvider* provider = system_->NewProvider();
    {
        // A caller with a dataset of its own for the chosen procedure.
        TQelClientDataSet chosen;
        chosen.SetProvider(provider);
        ProceduraDoZbioru handOver(chosen);
        TQelOpenDataObject param;
        param.SetQelObject("Procedura", &handOver);
        FormOptions options;
        // Unlike in the test above, '\0' presets no type: once the box is unticked, the grid must
        // hold every active procedure.
        options.args = {Arg(window_->Program().OrgUnitKey()), Arg(std::string("Gabinet")), Arg(false), Arg(false),
                        Arg(false), Arg(false), Arg('\0')};
        options.paramObject = &param;
        options.masterForm = window_.get();
        ExecuteForm(window_->skProcedury, options);
        form->cbDlaZakladu->setChecked(false);
        TQelDBGrid* grid = form->DataGrid();
        // The form has two grids, and here the user sees DataGrid() while Grid() stays hidden.
        // isVisibleTo asks about the grid's own state within the form, whether or not the form is
        // on the screen.
        ASSERT_TRUE(grid->isVisibleTo(form));
        EXPECT_FALSE(form->Grid()->isVisibleTo(form));
        ASSERT_EQ(static_cast<std::int64_t>(GridColumn(grid, "SYMBOL").size()),
                  Count("SELECT COUNT(*) FROM PROCEDURY WHERE AKTYWNA IS NULL OR AKTYWNA = 'T'"));
        EXPECT_EQ(grid->Model().headerData(grid->ColumnByFieldName("SYMBOL"), Qt::Horizontal).toString(), "Symbol");

        // The value filter of the column dialog leaves one procedure, not
        // the first of the list.
        std::string title;
        // Set before the click, because the dialog is handled while it is open. A failed ASSERT in
        // the lambda leaves only the lambda; the title then stays empty and the check after the
        // click fails too.
        qeltest::WhenModal([&title](QWidget* w) {
            auto* dialog = qobject_cast<TdlgGridColumnDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle().toStdString();
            for (int i = 0; i < dialog->FilterList()->count(); ++i)
                if (dialog->FilterList()->item(i)->text() != "SZG")
                    dialog->FilterList()->item(i)->setCheckState(Qt::Unchecked);
            // The filter is applied first and the dialog then left by reject, so the single row
            // checked below shows that the filter outlives the cancelled dialog.
            dialog->ApplyFilter();
            dialog->reject();
        });
        // The header's signal is emitted directly, with the column found by its field name, so no
        // mouse position or column order is involved.
        emit grid->horizontalHeader()->sectionClicked(grid->ColumnByFieldName("SYMBOL"));
        EXPECT_EQ(title, "Obsługa kolumny grida");
        ASSERT_EQ(GridColumn(grid, "SYMBOL"), std::vector<std::string>{"SZG"});

        // Enter in the grid hands that row to the caller's dataset.
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        ASSERT_TRUE(chosen.Active());
        EXPECT_EQ(chosen.RecordCount(), 1);
        EXPECT_EQ(chosen.FieldByName("NAZWA").AsString(), "Szczepienie przeciw grypie");
        EXPECT_EQ(SeekResultKey(), chosen.FieldByName("KLUCZ").AsInteger());
        chosen.Close();
        chosen.SetProvider(nullptr);
    }
    system_->FreeProvider(provider);
}

TEST_F(Slowniki, PriceChoiceFromTheRegistersMenu)
{
    QAction* open = MenuAction(window_->MenuKartotek(), QStringLiteral("Wybór ceny"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    TSkWyborCeny* form = window_->skWyborCeny;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wybór ceny"));
    ASSERT_NE(window_->CennikiSprzedazy(), nullptr);
    // Today, no firm, no packages: the price lists of the main entity.
    EXPECT_TRUE(form->DlaFirmy->isHidden());
    EXPECT_TRUE(form->Pakiety->isHidden());
    // One entry for each price list in the window's dataset, with no extra "all" or empty choice.
    EXPECT_EQ(form->Cennik->count(), window_->CennikiSprzedazy()->CennikiSprzedazy.RecordCount());
    EXPECT_TRUE(form->Cennik->isEnabled());
    // The menu opens the same window again.
    open->trigger();
    EXPECT_EQ(window_->skWyborCeny, form);
}

TEST_F(Slowniki, IcdTreeByChapterWordsAndCode)
{
    MenuAction(window_->MenuSlownikow(), QStringLiteral("Wybór rozpoznania ICD-10"))->trigger();
    TtrSeekICD10* form = window_->trSeekICD10;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wybór rozpoznania ICD-10"));
    EXPECT_EQ(static_cast<std::int64_t>(form->Dane().size()), Count("SELECT COUNT(*) FROM ICD_10"));
    // Groups over codes.
    EXPECT_EQ(form->Tree()->topLevelItemCount(), Count("SELECT COUNT(DISTINCT GRUPA) FROM ICD_10"));
    // One choice per chapter besides "all": the code and its first label.
    ASSERT_EQ(form->cbRozdzial->count(), Count("SELECT COUNT(DISTINCT ROZDZIAL) FROM ICD_10") + 1);
    const int x = form->cbRozdzial->findData(QStringLiteral("X"));
    // findData gives -1 for a missing chapter and index 0 is the "all" choice, so a real chapter
    // must lie above 0.
    ASSERT_GT(x, 0);
    EXPECT_EQ(form->cbRozdzial->itemText(x), QStringLiteral("X Ostre zapalenie nosa i gardła [przeziębienie]"));
    // Taken while the field is still empty, as the measure for every colour check below.
    const QColor normal = TextColour(form->edNazwa);

    form->edNazwa->setText(QStringLiteral("zatok ostre"));
    // Each word is looked for on its own, and CONTAINING ignores case: a label such as "Ostre
    // zapalenie zatok" would fit "zatok ostre" although its words stand the other way round.
    EXPECT_EQ(static_cast<std::int64_t>(form->Pokazane().size()),
              Count("SELECT COUNT(*) FROM ICD_10 WHERE ETYKIETA CONTAINING 'zatok' AND ETYKIETA CONTAINING 'ostre'"));
    EXPECT_EQ(TextColour(form->edNazwa), normal);
    form->edNazwa->setText(QStringLiteral("zatok cholera"));
    EXPECT_TRUE(form->Pokazane().empty());
    EXPECT_NE(TextColour(form->edNazwa), normal);
    // Cleared first, because the chapter's count below is taken without any name condition.
    form->edNazwa->clear();

    // findData matches the whole value, so "I" does not stop at "II" or "IX".
    form->cbRozdzial->setCurrentIndex(form->cbRozdzial->findData(QStringLiteral("I")));
    EXPECT_EQ(static_cast<std::int64_t>(form->Pokazane().size()),
              Count("SELECT COUNT(*) FROM ICD_10 WHERE ROZDZIAL = 'I'"));
    form->cbRozdzial->setCurrentIndex(0);

    // Typed key by key, as a user would. Small letters must find the code, and the space after
    // "J01" in the check tells that item from "J01.0".
    QTest::keyClicks(form->edKod, QStringLiteral("j01"));
    ASSERT_NE(form->Tree()->currentItem(), nullptr);
    EXPECT_TRUE(form->Tree()->currentItem()->text(0).startsWith(QStringLiteral("J01 ")));
    // Adds to the text already there: "j01" becomes "j010", which must reach "J01.0" without the
    // dot being typed.
    QTest::keyClicks(form->edKod, QStringLiteral("0"));
    EXPECT_TRUE(form->Tree()->currentItem()->text(0).startsWith(QStringLiteral("J01.0 ")));
    EXPECT_EQ(TextColour(form->edKod), TextColour(form->edNazwa));
    // Needed before each new code, since keyClicks adds to what the field holds.
    form->edKod->clear();
    QTest::keyClicks(form->edKod, QStringLiteral("Z99"));
    EXPECT_NE(TextColour(form->edKod), normal);
    form->edKod->clear();
    QTest::keyClicks(form->edKod, QStringLiteral("E11"));
    Picture(*form, "trSeekICD10");
    // Takes the item that typing the code has positioned on; nothing is clicked in the tree.
    ASSERT_TRUE(form->Pobierz());
    EXPECT_EQ(form->ResultText(), "E11");
}

} // namespace
