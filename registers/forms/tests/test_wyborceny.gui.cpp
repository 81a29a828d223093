// The price choice on a database made by the updater's scripts: the prices
// a buyer pays (margin, the firm's contract price), the repeated call that
// keeps its rows or opens them anew, a package fixing the firm, the red name
// filter and Enter to the grid. With QEL_SCREENSHOT_DIR set the window is
// also saved as a picture.
#include "sWyborCeny.h"

#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace qel;

namespace {

using qel::test::Picture;

using Environment = qel::test::TestFormEnvironment;

// The text must be a valid number, because the parse result is dereferenced unchecked.
Decimal D(const char* text) { return *Decimal::Parse(text); }
// Passed to the form as a plain day number. It lies after the contract's start of 2024-01-01, so
// the firm's price applies on this day and on the next one.
const int kDzien = static_cast<int>(EncodeDate(2024, 6, 3));

// Each test gets a fresh database, price module and form. The tests drive the form through
// Wywolaj, then compare what the grid shows (Identy) with what the dataset under it holds
// (Biezaca).
class WyborCeny : public qel::test::RegisterDatabaseTest {
protected:
    // The system module, form environment and interaction are put in place before the price module
    // and the form are built. The previous environment and interaction are kept so that TearDown
    // can put them back.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        previousInteraction_ = SetUserInteraction(answers_);
        // Two price lists, with items 11 and 12 in the first and 21 in the second. Firm 7 has one
        // contract, whose package A prices item 11 alone at 80; item 12 has no contract price,
        // which lets the tests tell the two cases apart.
        for (const char* sql : {
                 "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Lipa sp. z o.o.')",
                 "INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, IDENT, NAZWA) VALUES (1, 'O', 'OGL', 'Ogólny')",
                 "INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, IDENT, NAZWA) VALUES (2, 'O', 'INN', 'Inny')",
                 "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, IDENT, NAZWA, CENA, VAT) "
                 "VALUES (11, 1, 'O', 'W1', 'Wizyta lekarska', 100, 'Z')",
                 "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, IDENT, NAZWA, CENA, VAT) "
                 "VALUES (12, 1, 'O', 'P1', 'Porada pielęgniarki', 19.99, 'Z')",
                 "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, IDENT, NAZWA, CENA, VAT) "
                 "VALUES (21, 2, 'O', 'X1', 'Inna usługa', 10, 'Z')",
                 "INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (1, 1, 7, '2024-01-01')",
                 "INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 1, 'A', 'Pakiet A')",
                 "INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) "
                 "VALUES (1, 1, 11, 'A', ' ', 80)",
             })
            Exec(sql);
        // The Z=zw entry gives the VAT code of the inserted prices the description that the first
        // test reads back from OpisVat.
        dm_ = std::make_unique<TdmCennikiSprzedazy>(*system_, TQelParamList("[2024:ProcentyVat]\r\nZ=zw\r\n"));
        holder_ = std::make_unique<CennikiSprzedazyDlaFormy>(*dm_);
        // The name given here is the one under which the form is handed the prices; param_ must
        // outlive the form, which gets its address.
        param_.SetQelObject("CennikiSprzedazy", holder_.get());
        form_ = std::make_unique<TSkWyborCeny>();
        form_->SetParamObject(&param_);
        form_->resize(900, 520);
    }
    // Taken down in the reverse order of use: the form goes first, then the name in param_ is
    // cleared before the holder it points to is freed, and the module goes after the holder that
    // refers to it.
    void TearDown() override
    {
        form_.reset();
        param_.SetQelObject("CennikiSprzedazy", nullptr);
        holder_.reset();
        dm_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }
    // Arguments of a call: firm, date, margin (hundredths), packages, package.
    void Wywolaj(int firma, int dzien, int marza, const std::string& pakiety = "", const std::string& pakiet = "")
    {
        // The arguments are positional. The firm's name is filled in only for a positive firm key,
        // so a call with firm 0 passes an empty name.
        form_->SetArguments({Arg(std::string("1=Ogólny\n2=Inny\n")), Arg(1), Arg(2024), Arg(firma),
                             Arg(std::string(firma > 0 ? "Lipa sp. z o.o." : "")), Arg(dzien), Arg(marza),
                             Arg(pakiety), Arg(pakiet), Arg(false), Arg(false)});
        form_->Install();
    }
    // Leaves the dataset standing on the row it found, and callers rely on this: a FieldByName
    // read right after it concerns the same item. Four decimals are kept so that prices such as
    // 21.989 compare exactly.
    Decimal Biezaca(std::int64_t klucz)
    {
        TQelClientDataSet& ceny = dm_->CenySprzedazy;
        EXPECT_TRUE(ceny.Locate("KLUCZ", {Variant(klucz)}));
        return ceny.FieldByName("BiezacaCena").Value().AsDecimal(4);
    }
    // Reads the grid's model row by row, so the result reflects the order and the filter the user
    // sees.
    std::vector<std::string> Identy()
    {
        std::vector<std::string> out;
        TQelDBGrid* grid = form_->DataList();
        const int column = grid->ColumnByFieldName("IDENT");
        for (int r = 0; r < grid->Model().rowCount(); ++r)
            out.push_back(grid->Model().DisplayText(r, column));
        return out;
    }

    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::unique_ptr<TdmCennikiSprzedazy> dm_;
    std::unique_ptr<CennikiSprzedazyDlaFormy> holder_;
    TQelOpenDataObject param_;
    std::unique_ptr<TSkWyborCeny> form_;
};

TEST_F(WyborCeny, PricesOfTheFirstListWithTheMargin)
{
    Wywolaj(0, kDzien, 1000);
    EXPECT_EQ(form_->windowTitle(), "Wybór ceny");
    EXPECT_EQ(form_->Cennik->currentText(), "Ogólny");
    EXPECT_EQ(form_->Aktywnosc->currentText(), "Aktualne");
    // P1 comes first although W1 was inserted before it, and X1 is absent because it belongs to
    // the second list.
    EXPECT_EQ(Identy(), (std::vector<std::string>{"P1", "W1"}));
    // A margin of 1000 hundredths is 10%: 100 becomes 110 and 19.99 becomes 21.989, not rounded to
    // two places.
    EXPECT_EQ(Biezaca(11), D("110"));
    EXPECT_EQ(Biezaca(12), D("21.989"));
    // Still on item 12, where the call of Biezaca above left the dataset.
    EXPECT_EQ(dm_->CenySprzedazy.FieldByName("OpisVat").AsString(), "zw");
    // No firm: neither the box nor the firm column; no packages either.
    EXPECT_TRUE(form_->DlaFirmy->isHidden());
    EXPECT_TRUE(form_->DataList()->isColumnHidden(form_->DataList()->ColumnByFieldName("Firmowe")));
    EXPECT_TRUE(form_->Pakiety->isHidden());
    EXPECT_TRUE(form_->LPakiety->isHidden());
    // Another list reopens the rows.
    form_->Cennik->setCurrentIndex(1);
    EXPECT_EQ(Identy(), std::vector<std::string>{"X1"});
}

TEST_F(WyborCeny, ARepeatedCallKeepsItsRowsUnlessFirmDateOrMarginChange)
{
    Wywolaj(0, kDzien, 1000);
    EXPECT_EQ(Biezaca(11), D("110"));
    // Changed behind the form's back, so the next price read tells whether the rows were kept or
    // fetched again.
    Exec("UPDATE CENYSPRZEDAZY SET CENA = 200 WHERE KLUCZ = 11");
    Wywolaj(0, kDzien, 1000);
    EXPECT_EQ(Biezaca(11), D("110"));   // the rows shown before
    Wywolaj(0, kDzien, 2000);
    // 200 plus 20% is 240; the old rows with the new margin would have given 120.
    EXPECT_EQ(Biezaca(11), D("240"));   // read anew with the new margin
    Exec("UPDATE CENYSPRZEDAZY SET CENA = 100 WHERE KLUCZ = 11");
    // Only the day differs from the call before, which is enough to read the rows again: 100 plus
    // 20% is 120.
    Wywolaj(0, kDzien + 1, 2000);
    EXPECT_EQ(Biezaca(11), D("120"));
    // A firm: the box shows its name; ticked, its contract price wins over the margin.
    Wywolaj(7, kDzien + 1, 2000);
    EXPECT_FALSE(form_->DlaFirmy->isHidden());
    EXPECT_EQ(form_->DlaFirmy->text(), "Lipa sp. z o.o.");
    EXPECT_FALSE(form_->DataList()->isColumnHidden(form_->DataList()->ColumnByFieldName("Firmowe")));
    // Naming a firm does not apply its contract by itself; until the box is ticked the price still
    // comes from the margin.
    EXPECT_EQ(Biezaca(11), D("120"));
    form_->DlaFirmy->setChecked(true);
    EXPECT_EQ(Biezaca(11), D("80"));
    EXPECT_EQ(dm_->CenySprzedazy.FieldByName("Firmowe").AsString(), "Tak");
    // Item 12 has no contract price, so it keeps the margin even with the box ticked: 19.99 plus
    // 20% is 23.988.
    EXPECT_EQ(Biezaca(12), D("23.988"));
}

TEST_F(WyborCeny, AChosenPackageFixesTheFirm)
{
    // The call names no firm; the 7 after the bar in the package's key is what supplies it.
    Wywolaj(0, kDzien, 1000, "A|7=Pakiet A\n", "A|7");
    EXPECT_FALSE(form_->Pakiety->isHidden());
    EXPECT_EQ(form_->Pakiety->currentText(), "Pakiet A");
    EXPECT_EQ(form_->Firma(), 7);
    EXPECT_FALSE(form_->DlaFirmy->isEnabled());
    EXPECT_TRUE(form_->DlaFirmy->isChecked());
    // The call passed an empty firm name, so this text cannot come from the arguments.
    EXPECT_EQ(form_->DlaFirmy->text(), "Lipa sp. z o.o.");
    // Only the items the package's contract prices.
    EXPECT_EQ(Identy(), std::vector<std::string>{"W1"});
    EXPECT_EQ(Biezaca(11), D("80"));
    form_->show();
    Picture(*form_, "SkWyborCeny");
    // No package: the firm of the call (none) and the box free again.
    form_->Pakiety->setCurrentIndex(0);
    EXPECT_EQ(form_->Firma(), 0);
    EXPECT_TRUE(form_->DlaFirmy->isEnabled());
    EXPECT_EQ(Identy(), (std::vector<std::string>{"P1", "W1"}));
}

TEST_F(WyborCeny, TheNameFilterTurnsRedAndEnterGoesToTheGrid)
{
    // The window has to be shown and active before the focus checks below can hold.
    form_->show();
    QApplication::setActiveWindow(form_.get());
    Wywolaj(0, kDzien, 0);
    // Taken before any filter is typed, as the colour the field must return to once rows match
    // again.
    const QColor normal = form_->Nazwa->palette().color(QPalette::Text);
    form_->Nazwa->setText("zzz");
    EXPECT_TRUE(Identy().empty());
    EXPECT_EQ(form_->Nazwa->palette().color(QPalette::Text), QColor(Qt::red));
    // Both fragments occur in "Wizyta lekarska", whatever the letter case, so neither a whole word
    // nor the exact name is needed.
    form_->Nazwa->setText("wiz lek");
    EXPECT_EQ(Identy(), std::vector<std::string>{"W1"});
    EXPECT_EQ(form_->Nazwa->palette().color(QPalette::Text), normal);
    form_->Nazwa->setFocus();
    QTest::keyClick(form_->Nazwa, Qt::Key_Return);
    EXPECT_TRUE(form_->DataList()->hasFocus());
    // The first Enter only moved the focus; this one picks the current row, the sole one left by
    // the filter, and its key becomes the seek result.
    QTest::keyClick(form_->DataList(), Qt::Key_Return);
    EXPECT_EQ(SeekResultKey(), 11);
}

} // namespace
