// The drug registers of Dozodor's "Słowniki" menu and the compounded-drug
// dialog on the demonstration database: the register look-up with its
// register choice and the default drug database, the medicinal-product and
// reimbursed-drug look-ups, the row handed to a caller, and the recipe
// dialog as the prescriptions form opens it. With QEL_SCREENSHOT_DIR set the
// four windows are also saved as pictures.
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Picture;
using qel::test::MenuAction;
using qel::test::GridColumn;

std::vector<std::string> Titles(TQelDBGrid* grid)
{
    std::vector<std::string> out;
    for (int c = 0; c < grid->Model().columnCount(); ++c)
        out.push_back(grid->Model().headerData(c, Qt::Horizontal).toString().toStdString());
    return out;
}

void Search(TskRejestrLekow* form, const QString& text)
{
    form->Nazwa->setFocus();
    form->Nazwa->setText(text);
    QTest::keyClick(form->Nazwa, Qt::Key_Return);
}

class LekiDozodoru : public test::DemoWindowTest {
protected:
    void SetUp() override
    {
        OpenDemoWindow(std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true), true, true);
    }

};

TEST_F(LekiDozodoru, RegisterLookUpSearchesSwitchesRegisterAndHandsTheRowBack)
{
    QAction* open = MenuAction(window_->MenuSlownikow(), QStringLiteral("Wybór produktu z bazy leków"));
    ASSERT_NE(open, nullptr);
    open->trigger();
    TskBazaLekow* form = window_->skBazaLekow;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wybór produktu z bazy leków"));
    // No default drug database in the demo: the BAZYL register; nothing
    // listed yet, the name edit has the focus.
    EXPECT_EQ(form->RodzajBazy->ItemText(), "BAZYL");
    EXPECT_EQ(form->RodzajBazy->title(), QStringLiteral("Rodzaj bazy"));
    EXPECT_EQ(form->DataGrid()->Model().rowCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->Nazwa);
    EXPECT_EQ(Titles(form->DataGrid()), (std::vector<std::string>{"Nazwa handlowa", "Nazwa międzynarodowa", "Postać",
                                                                   "Dawka", "Opak.", "Producent", "Kod produktu"}));

    // A miss is reported with the text; a hit moves to the grid.
    Search(form, QStringLiteral("apap"));
    ASSERT_FALSE(interaction_->infos.empty());
    EXPECT_EQ(interaction_->infos.back(), "Brak danych dla : apap");
    // The other register is searched with the same name.
    for (QRadioButton* b : form->RodzajBazy->findChildren<QRadioButton*>())
        if (b->text() == QStringLiteral("KSBLOZ"))
            b->click();
    EXPECT_EQ(form->Warunki().IntOf("RodzajBazy"), 0);
    EXPECT_EQ(GridColumn(form->DataGrid(), "NAZWA"), std::vector<std::string>{"Apap"});
    EXPECT_EQ(GridColumn(form->DataGrid(), "PRODUCENT"), std::vector<std::string>{"US Pharmacia Sp. z o.o."});
    const std::size_t komunikaty = interaction_->infos.size();
    Search(form, QStringLiteral("PARACETAMOL"));
    EXPECT_EQ(interaction_->infos.size(), komunikaty);
    EXPECT_EQ(GridColumn(form->DataGrid(), "NAZWA"), (std::vector<std::string>{"Apap", "Paracetamol Polfa"}));
    EXPECT_EQ(QApplication::focusWidget(), form->DataGrid());
    Picture(*form, "skBazaLekow");

    // A caller's handler gets the dataset on the chosen row.
    std::string wybrany;
    FormOptions options;
    options.args = {Arg(0)};
    options.masterForm = window_.get();
    options.onSetResult = [&wybrany](TqelForm& f) {
        TQelClientDataSet* ds = static_cast<TskBazaLekow&>(f).DataSet();
        wybrany = ds->FieldByName("TYP").AsString() + "|" + ds->FieldByName("BAZYL").AsString() + "|" +
                  ds->FieldByName("NAZWA").AsString() + "|" + ds->FieldByName("PRODUCENT").AsString();
    };
    ExecuteForm(window_->skBazaLekow, options);
    ASSERT_EQ(window_->skBazaLekow, form);
    form->DataGrid()->selectRow(1);
    form->actPobierz->trigger();
    EXPECT_EQ(wybrany, "KSBLOZ|2345678|Paracetamol Polfa|Polfa Warszawa S.A.");
}

TEST_F(LekiDozodoru, DefaultDrugDatabaseChoosesTheRegister)
{
    struct Przypadek {
        std::optional<int> typ;
        std::string rejestr;
    };
    for (const Przypadek& p : std::vector<Przypadek>{
             {std::nullopt, "BAZYL"}, {0, "BAZYL"}, {1, "KSBLOZ"}, {2, "KSBLOZ"}, {3, "KSBLOZ"}}) {
        if (p.typ)
            window_->Program().ProgramVariables().WriteAsInteger("Domyslne", "TypBazyLekow", *p.typ);
        else
            window_->Program().ProgramVariables().WriteAsString("Domyslne", "TypBazyLekow", "");
        ReleaseForm(window_->skBazaLekow);
        MenuAction(window_->MenuSlownikow(), QStringLiteral("Wybór produktu z bazy leków"))->trigger();
        ASSERT_NE(window_->skBazaLekow, nullptr);
        EXPECT_EQ(window_->skBazaLekow->RodzajBazy->ItemText(), p.rejestr) << (p.typ ? *p.typ : -1);
    }
}

TEST_F(LekiDozodoru, MedicinalProductsAndReimbursedDrugs)
{
    MenuAction(window_->MenuSlownikow(), QStringLiteral("Wybór produktu leczniczego"))->trigger();
    TskProduktyLecznicze* produkty = window_->skProduktyLecznicze;
    ASSERT_NE(produkty, nullptr);
    EXPECT_EQ(produkty->windowTitle(),
              QStringLiteral("Wybór produktu leczniczego z wykazu Centrum Systemów Informacyjnych Ochrony Zdrowia "));
    EXPECT_EQ(produkty->DataGrid()->Model().rowCount(), 0);
    EXPECT_EQ(QApplication::focusWidget(), produkty->Nazwa);
    // A product of another kind is never found.
    Exec("INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP, NAZWAPRODUKTU) VALUES ('X', 'X', '1', 'W', "
         "'Ibuprofen weterynaryjny')");
    Search(produkty, QStringLiteral("ibupro"));
    EXPECT_EQ(GridColumn(produkty->DataGrid(), "Nazwa"),
              (std::vector<std::string>{"Ibuprom", "Nurofen Forte (Nurofen)"}));
    EXPECT_EQ(GridColumn(produkty->DataGrid(), "Opakowanie"), (std::vector<std::string>{"10 szt.", "24 szt."}));
    EXPECT_EQ(Titles(produkty->DataGrid()), (std::vector<std::string>{"Nazwa", " ", "Postać", "Moc", "Opakowanie",
                                                                       "ATC", "Podmiot odpowiedzialny", "EAN"}));
    Picture(*produkty, "skProduktyLecznicze");

    MenuAction(window_->MenuSlownikow(), QStringLiteral("Wybór produktu z wykazu leków refundowanych"))->trigger();
    TskMZRefundacja* refundowane = window_->skMZRefundacja;
    ASSERT_NE(refundowane, nullptr);
    EXPECT_EQ(refundowane->windowTitle(), QStringLiteral("Wybór produktu z wykazu leków refundowanych Ministerstwa Zdrowia"));
    EXPECT_EQ(refundowane->DataGrid()->Model().rowCount(), 0);
    // Only the ministry's list, whose rows name no producer although the
    // demo fills their producer key.
    Search(refundowane, QStringLiteral("o"));
    EXPECT_EQ(GridColumn(refundowane->DataGrid(), "NAZWA"),
              (std::vector<std::string>{"Amlozek 5", "Bisocard 5", "Metformax 500"}));
    TQelClientDataSet* ds = refundowane->DataSet();
    for (ds->First(); !ds->Eof(); ds->Next())
        EXPECT_EQ(ds->FieldByName("TYP").AsString() + "|" + ds->FieldByName("PRODUCENT").AsString(), "MZREF|");
    EXPECT_EQ(Titles(refundowane->DataGrid()),
              (std::vector<std::string>{"Nazwa handlowa", "Substancja czynna", "Opak.", "Cena", "Odpł.", "Limit",
                                        "Do zapłaty", "Zakres wskazań", "Wskazania pozarejestracyjne", "Grupa",
                                        "limitowania", "Kod kreskowy"}));
    Picture(*refundowane, "skMZRefundacja");
}

// The recipe dialog opened by name, as the prescriptions form opens it;
// `check` runs while it is shown and decides how it closes.
std::optional<WynikReceptury> OtworzReceptury(QWidget* master, bool doEdycji, const std::string& tekst,
                                              const std::function<void(TdlgReceptury&)>& check)
{
    QTimer::singleShot(0, [check] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TdlgReceptury*>(w); d && d->isVisible()) {
                check(*d);
                if (d->isVisible())
                    d->reject();
                return;
            }
        ADD_FAILURE() << "the recipe dialog is not shown";
    });
    std::optional<WynikReceptury> wynik;
    FormRef<TqelForm> none;
    FormOptions options;
    options.args = {Arg(doEdycji), Arg(tekst)};
    options.masterForm = master;
    options.onDialogResult = [&wynik](QDialog& d) { wynik = static_cast<TdlgReceptury&>(d).Wynik(); };
    ExecuteFormByName("TdlgReceptury", none, options, "Receptura");
    return wynik;
}

TEST_F(LekiDozodoru, RecipeDialogEditsStoresAndHandsTheRecipeBack)
{
    const int admin = window_->Program().UserKey();
    // The administrator has no recipe of his own in this office: the
    // office's recipes are listed.
    const auto wynik = OtworzReceptury(window_.get(), true, "", [&](TdlgReceptury& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Receptury"));
        EXPECT_FALSE(d.cbOsoba->isChecked());
        EXPECT_TRUE(d.cbZaklad->isChecked());
        EXPECT_EQ(d.cbZaklad->text(), QStringLiteral("Gabinet lekarza rodzinnego"));
        EXPECT_EQ(GridColumn(d.gridReceptury, "IDENT"), std::vector<std::string>{"MASCSAL"});
        EXPECT_EQ(Titles(d.gridReceptury), (std::vector<std::string>{"Ident", "Nazwa", "Dotyczy"}));
        EXPECT_TRUE(d.lbNieDoEdycji->isHidden());
        // Another user's recipe: fetched, not updated nor deleted.
        EXPECT_TRUE(d.acnPobierzRecepture->isEnabled());
        EXPECT_FALSE(d.actAktualizujRecepture->isEnabled());
        EXPECT_FALSE(d.acnUsunRecepture->isEnabled());
        d.acnPobierzRecepture->trigger();
        EXPECT_EQ(d.edNazwa->text(), QStringLiteral("Maść salicylowa 2%"));
        EXPECT_EQ(d.Skladniki.RecordCount(), 2);
        EXPECT_TRUE(d.acnOK->isEnabled());
        // Without the information for the pharmacist: neither OK nor store.
        d.mmInfo->clear();
        EXPECT_FALSE(d.acnOK->isEnabled());
        EXPECT_FALSE(d.acnZapamietajRecepture->isEnabled());
        d.mmInfo->setPlainText(QStringLiteral("Do użytku zewnętrznego"));
        // A package size that is no number is refused; the dialog stays.
        d.edWielkosc->setText(QStringLiteral("dwa"));
        d.btnOK->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(interaction_->errors.back(), "Wielkość opakowania musi być liczbą");
        d.edWielkosc->setText(QStringLiteral("2,5"));
        // Ctrl Delete in the table removes an ingredient after the question.
        d.Skladniki.Append();
        d.Skladniki.FieldByName("Nazwa").SetAsString("Aqua");
        d.Skladniki.Post();
        ASSERT_EQ(d.Skladniki.RecordCount(), 3);
        d.gridSkladniki->setFocus();
        d.gridSkladniki->selectRow(2);
        QTest::keyClick(d.gridSkladniki, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(interaction_->questions.back(), "Czy usunąć opis składnika receptury ?");
        EXPECT_EQ(d.Skladniki.RecordCount(), 2);
        // An ingredient holding the field separator is refused, its row kept.
        d.Skladniki.Append();
        d.Skladniki.FieldByName("Nazwa").SetAsString("Aqua=purificata");
        try {
            d.Skladniki.Post();
            ADD_FAILURE();
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Znak = jest niedozwolony w opisie składnika");
        }
        d.Skladniki.FieldByName("Nazwa").SetAsString("");
        try {
            d.Skladniki.Post();
            ADD_FAILURE();
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "Brak nazwy");
        }
        d.Skladniki.Cancel();
        EXPECT_EQ(d.Skladniki.RecordCount(), 2);
        // Stored under an identifier; the same one again is refused.
        d.edIdent->setText(QStringLiteral("MASC25"));
        d.acnZapamietajRecepture->trigger();
        EXPECT_EQ(interaction_->questions.back(), "Czy zapamietać recepturę ?");
        d.acnZapamietajRecepture->trigger();
        EXPECT_EQ(interaction_->errors.back(), "Istnieje już podany identyfikator");
        d.edIdent->clear();
        d.acnZapamietajRecepture->trigger();
        EXPECT_EQ(interaction_->errors.back(), "Brak identyfikatora nowej receptury");
        // His own recipe: update and delete offered.
        ASSERT_TRUE(d.Module()->RecepturyRecepty.Locate("IDENT", {Variant("MASC25")}));
        d.OdswiezStany();
        EXPECT_TRUE(d.actAktualizujRecepture->isEnabled());
        Picture(d, "dlgReceptury");
        d.btnOK->click();
    });
    ASSERT_TRUE(wynik.has_value());
    EXPECT_EQ(wynik->Nazwa, "Maść salicylowa 2%");
    const Receptura r = RecepturaZTekstu(wynik->Tekst);
    EXPECT_EQ(r.WielkoscOpakowania, "2.5");
    EXPECT_EQ(r.Info, "Do użytku zewnętrznego");
    EXPECT_EQ(r.Skladniki, "Acidum salicylicum=1=g=Tak\nVaselinum album=ad 50=g=Nie");
    EXPECT_EQ(Value("SELECT OSOBA || '|' || ZAKLAD FROM RECEPTURYRECEPTY WHERE IDENT = 'MASC25'").AsString(),
              std::to_string(admin) + "|" + std::to_string(window_->Program().OrgUnitKey()));
}

TEST_F(LekiDozodoru, RecipeRightsFallBackAndReadOnlyItem)
{
    const int admin = window_->Program().UserKey();
    const int office = window_->Program().OrgUnitKey();
    // No recipe of the office at all: every stored recipe.
    Exec("UPDATE RECEPTURYRECEPTY SET ZAKLAD = ZAKLAD + 1000");
    OtworzReceptury(window_.get(), false, "", [&](TdlgReceptury& d) {
        EXPECT_FALSE(d.cbOsoba->isChecked());
        EXPECT_FALSE(d.cbZaklad->isChecked());
        EXPECT_EQ(GridColumn(d.gridReceptury, "IDENT"), (std::vector<std::string>{"MASCSAL", "SYROP"}));
        // Opened for an item that may not be edited: shown, OK disabled.
        EXPECT_FALSE(d.lbNieDoEdycji->isHidden());
        d.acnPobierzRecepture->trigger();
        EXPECT_EQ(d.edNazwa->text(), QStringLiteral("Maść salicylowa 2%"));
        EXPECT_FALSE(d.acnOK->isEnabled());
        EXPECT_TRUE(d.acnZapamietajRecepture->isEnabled());
        EXPECT_FALSE(d.actAktualizujRecepture->isEnabled());
    });
    // With "MEMOPOPUP" another user's recipe may be updated: the updater and
    // his unit become its owners.
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, UTWORZONO) "
         "VALUES (?, 'O', 'U', 0, 'ADMINISTRACYJNE', 'MEMOPOPUP', 'YES', 1, CURRENT_TIMESTAMP)",
         {Variant(admin)});
    OtworzReceptury(window_.get(), true, "", [&](TdlgReceptury& d) {
        ASSERT_TRUE(d.Module()->RecepturyRecepty.Locate("IDENT", {Variant("MASCSAL")}));
        d.OdswiezStany();
        EXPECT_TRUE(d.actAktualizujRecepture->isEnabled());
        EXPECT_TRUE(d.acnUsunRecepture->isEnabled());
        d.acnPobierzRecepture->trigger();
        d.edNazwa->setText(QStringLiteral("Maść salicylowa 3%"));
        d.actAktualizujRecepture->trigger();
        EXPECT_EQ(interaction_->questions.back(), "Czy aktualizować bieżącą recepturę ?");
    });
    EXPECT_EQ(Value("SELECT OSOBA || '|' || ZAKLAD || '|' || NAZWA FROM RECEPTURYRECEPTY WHERE IDENT = 'MASCSAL'")
                  .AsString(),
              std::to_string(admin) + "|" + std::to_string(office) + "|Maść salicylowa 3%");
}

} // namespace
