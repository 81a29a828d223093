// The Pharmindex drug base in the office program on the demonstration
// database: the menu's "Baza leków Pharmindex" opens the look-up for
// browsing (no pick, no payment level), a name search, an ingredient's
// double click, the reimbursement and payment level of a package, the
// equivalents, a drug text and the ATC tree; and the package description the
// drug forms open. The windows are pictured on the way.
#include "QelControls.h"
#include "QelDBGrid.h"
#include "dPharmindex.h"
#include "dlgPHI_OpisProduktu.h"
#include "sPharmindex.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QFocusEvent>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Reads one column through the grid's model, top to bottom. The texts are the displayed ones, so a
// value is compared as the user sees it, in the order shown.
std::vector<std::string> Column(TQelDBGrid* grid, const char* field)
{
    std::vector<std::string> out;
    const int column = grid->ColumnByFieldName(field);
    for (int r = 0; r < grid->Model().rowCount(); ++r)
        out.push_back(grid->Model().DisplayText(r, column));
    return out;
}

// Gives the list's texts in their displayed order, so a comparison checks the sorting too.
std::vector<std::string> Items(QListWidget* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->text().toStdString());
    return out;
}

// Searches depth first for the leaf that carries the given row index in its UserRole data, and
// gives null when there is none. The childCount() test matters for index 0: a branch without data
// also reads as 0 through toInt() and would otherwise be taken for the first row.
QTreeWidgetItem* FindItem(QTreeWidgetItem* item, int index)
{
    if (item->data(0, Qt::UserRole).toInt() == index && item->childCount() == 0)
        return item;
    for (int c = 0; c < item->childCount(); ++c)
        if (QTreeWidgetItem* found = FindItem(item->child(c), index))
            return found;
    return nullptr;
}

// Takes the open office window, the scripted interaction and Errors() from the base and adds
// nothing; it only gives these tests a name of their own.
class PharmindexGabinetu : public test::DemoOfficeTest {};

TEST_F(PharmindexGabinetu, MenuOpensTheLookUpForBrowsing)
{
    // Set near the end of the callback. A failed ASSERT in a lambda leaves only the lambda, so
    // this flag shows outside it whether the steps were run through.
    bool done = false;
    // Registered before the menu action is triggered, because that call does not return until the
    // look-up has closed.
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskPharmindex*>(w);
        ASSERT_NE(sk, nullptr);
        EXPECT_EQ(sk->windowTitle(), QStringLiteral("Wybór produktu z bazy Pharmindex"));
        // Opened for browsing: no pick and no payment level.
        auto* pobierz = sk->findChild<QPushButton*>("btnPobierz");
        ASSERT_NE(pobierz, nullptr);
        EXPECT_FALSE(pobierz->isVisible());
        EXPECT_FALSE(sk->ZWynikiem());
        EXPECT_FALSE(sk->lOdplatnosc->isVisible());
        EXPECT_FALSE(sk->Odplatnosc->isVisible());
        std::vector<std::string> tryby;
        for (QRadioButton* b : sk->Tryby)
            tryby.push_back(b->text().toStdString());
        // The order gives the indexes used further down: 0 for products, 1 for ingredients, 2 for
        // both, which is the default.
        EXPECT_EQ(tryby, (std::vector<std::string>{"Produktu", "Składników", "Obu"}));
        EXPECT_TRUE(sk->Tryby[2]->isChecked());
        EXPECT_EQ(sk->Dane.Skladniki->toolTip(), QStringLiteral("Podwójne kliknięcie wyszukuje wg składnika"));

        // Both edits empty: nothing is searched.
        sk->SzukajNazwy();
        // An inactive dataset means that no query was opened at all, unlike the search without a
        // match further down, which leaves an open dataset with no rows.
        EXPECT_FALSE(sk->dm().WykazLekow.Active());

        // A name search.
        sk->edNazwa->setText(QStringLiteral("paramed"));
        sk->SzukajNazwy();
        EXPECT_EQ(Column(sk->DataGrid(), "DRUGFULLNAME_txt"),
                  (std::vector<std::string>{"Paramed Extra", "Paramed Extra"}));
        // One product in two packages gives two rows, which is why the name and the company each
        // appear twice.
        EXPECT_EQ(Column(sk->DataGrid(), "DRUGPACKAGE"), (std::vector<std::string>{"12 szt.", "24 szt."}));
        EXPECT_EQ(Column(sk->DataGrid(), "COMPANYNAME"),
                  (std::vector<std::string>{"Farmavita Polska Sp. z o.o.", "Farmavita Polska Sp. z o.o."}));
        EXPECT_EQ(Items(sk->Dane.Skladniki), (std::vector<std::string>{"COFFEINUM", "PARACETAMOLUM"}));
        EXPECT_EQ(sk->Dane.Recepta->text(), QStringLiteral("Produkt dostępny bez recepty"));
        EXPECT_EQ(sk->Dane.ATC->toPlainText(),
                  QStringLiteral("N02BE01 --> Układ nerwowy; Leki przeciwbólowe; Paracetamol"));
        EXPECT_EQ(sk->lOpisProduktu->text(),
                  QStringLiteral("Paramed Extra, postać : tabletki, dawka : 500 mg + 65 mg, opakowanie : 12 szt."));
        // Not reimbursed: level "100", no reimbursement rows.
        EXPECT_EQ(sk->Refundacja().RecordCount(), 0);
        EXPECT_EQ(sk->Odplatnosc->GetValue(), "100");
        // This value is asked without the form, and it has to follow the level shown in the
        // window.
        EXPECT_EQ(OdplatnoscPharmindex(), "100");
        // The equivalents of the package.
        EXPECT_TRUE(sk->actZamienniki->isEnabled());
        sk->Zamienniki();
        // The package asked about is itself among its equivalents, so both sizes are listed again.
        EXPECT_EQ(Column(sk->DataGrid(), "DRUGPACKAGE"), (std::vector<std::string>{"12 szt.", "24 szt."}));

        // A drug text, shown formatted.
        ASSERT_TRUE(sk->AkcjeTekstow[0]->isEnabled());
        EXPECT_FALSE(sk->AkcjeTekstow[4]->isEnabled()) << "no pregnancy text for this drug";
        bool shown = false;
        // A second callback is registered while the first is still running, because the text opens
        // as a modal window on top of the look-up.
        qeltest::WhenModal([&](QWidget* d) {
            auto* browser = qobject_cast<TdlgPHI_browser*>(d);
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(browser->windowTitle(), QStringLiteral("Działanie"));
            EXPECT_EQ(browser->WebBrowser->toPlainText(),
                      QStringLiteral("Paracetamol działa przeciwbólowo i przeciwgorączkowo."));
            // Escaped tags would reach the reader as literal text instead of formatting; their
            // absence shows that the markup was interpreted.
            EXPECT_FALSE(browser->WebBrowser->toHtml().contains(QStringLiteral("&lt;b&gt;")));
            EXPECT_TRUE(qeltest::SaveScreenshot(browser, "dlgPHI_browser.png"));
            shown = true;
            // Closes the text window so that the trigger below can return and the look-up steps go
            // on.
            browser->btnOK->click();
        });
        sk->AkcjeTekstow[0]->trigger();
        EXPECT_TRUE(shown);

        // A double click on an ingredient searches by it.
        sk->edNazwa->setText(QStringLiteral("ramicard"));
        sk->SzukajNazwy();
        ASSERT_EQ(Items(sk->Dane.Skladniki), (std::vector<std::string>{"RAMIPRILUM"}));
        // Reimbursed: the indications, the level from the first row, then from the row chosen.
        ASSERT_EQ(sk->Refundacja().RecordCount(), 2);
        EXPECT_EQ(Column(sk->GridRefundacji(), "KodOdplatnosci"), (std::vector<std::string>{"30%", "B"}));
        EXPECT_EQ(Column(sk->GridRefundacji(), "DiseaseTypeOpis"),
                  (std::vector<std::string>{"Zakres wskazań objętych refundacją", "Wskazania rejestracyjne"}));
        EXPECT_EQ(Column(sk->GridRefundacji(), "DiseaseDesc")[0],
                  "Leczenie nadciśnienia tętniczego u dorosłych > 65 lat");
        EXPECT_EQ(Column(sk->GridRefundacji(), "DiseaseDesc")[1],
                  "Refundacja we wskazaniach z charakterystyki produktu:\n\nNadciśnienie tętnicze, niewydolność serca.");
        // The grid shows "30%", while the level is kept without the percent sign, as "30".
        EXPECT_EQ(sk->Odplatnosc->GetValue(), "30");
        // Selecting the other indication has to change the level as well, in the window and in the
        // value asked without the form.
        sk->GridRefundacji()->selectRow(1);
        EXPECT_EQ(sk->Odplatnosc->GetValue(), "B");
        EXPECT_EQ(OdplatnoscPharmindex(), "B");
        // The reimbursement page is brought to the front for the picture only, then the first page
        // is put back.
        sk->Strony->setCurrentIndex(3);
        EXPECT_TRUE(qeltest::SaveScreenshot(sk, "skPharmindex.png"));
        sk->Strony->setCurrentIndex(0);
        sk->edNazwa->setText(QStringLiteral("paramed"));
        // Back to the product with two ingredients, so that picking index 0 is a real choice.
        sk->SzukajNazwy();
        const auto skladniki = Items(sk->Dane.Skladniki);
        ASSERT_EQ(skladniki.size(), 2u);
        // Does what the double click does for the first item: the ingredient's name replaces the
        // text in the edit and is searched for, which finds both packages again.
        sk->SzukajSkladnika(0);
        EXPECT_EQ(sk->edNazwa->text(), QStringLiteral("COFFEINUM"));
        EXPECT_EQ(Column(sk->DataGrid(), "DRUGPACKAGE"), (std::vector<std::string>{"12 szt.", "24 szt."}));
        // "Składników": a product name finds nothing, with the message.
        sk->Tryby[1]->setChecked(true);
        // Emptied first, so the comparison below sees only what this one search reports.
        interaction->infos.clear();
        sk->edNazwa->setText(QStringLiteral("ramicard"));
        sk->SzukajNazwy();
        EXPECT_EQ(sk->dm().WykazLekow.RecordCount(), 0);
        EXPECT_EQ(interaction->infos, (std::vector<std::string>{"Brak danych dla : ramicard"}));
        // Searching in both is restored, or the steps that follow would still run in the
        // ingredients mode.
        sk->Tryby[2]->setChecked(true);

        // The ATC tree, filled once and kept; a chosen code searches.
        bool chosen = false;
        qeltest::WhenModal([&](QWidget* d) {
            auto* tr = qobject_cast<TtrSeekPhiATC*>(d);
            ASSERT_NE(tr, nullptr);
            EXPECT_EQ(tr->windowTitle(), QStringLiteral("Wybór kodu ATC"));
            std::vector<std::string> top;
            for (int i = 0; i < tr->Tree()->topLevelItemCount(); ++i)
                top.push_back(tr->Tree()->topLevelItem(i)->text(0).toStdString());
            EXPECT_EQ(top, (std::vector<std::string>{"Układ sercowo-naczyniowy", "Układ mięśniowo-szkieletowy",
                                                     "Układ nerwowy"}));
            int index = -1;
            // The position in Rows is what the tree's leaves carry, so the code is looked up here
            // first and its leaf is found by that number afterwards.
            for (std::size_t i = 0; i < tr->Rows.size(); ++i)
                if (tr->Rows[i].Result == "N02BE01")
                    index = static_cast<int>(i);
            // Has to stop here when the code is missing: -1 turned into an unsigned index would
            // read far outside Rows.
            ASSERT_GE(index, 0);
            const TreeSeekRow& row = tr->Rows[static_cast<std::size_t>(index)];
            // The code is split into its levels: "N02BE01" gives "N", "02" and "BE01", the keys of
            // the branches down to the row.
            EXPECT_EQ(row.Key1 + "|" + row.Key2 + "|" + row.Key3, "N|02|BE01");
            EXPECT_EQ(row.Opis, "N02BE01 : Paracetamol");
            QTreeWidgetItem* leaf = nullptr;
            // The loop ends at the first top-level branch that holds the leaf, since leaf is then
            // no longer null.
            for (int i = 0; i < tr->Tree()->topLevelItemCount() && !leaf; ++i)
                leaf = FindItem(tr->Tree()->topLevelItem(i), index);
            ASSERT_NE(leaf, nullptr);
            // The current item is what the pick below takes.
            tr->Tree()->setCurrentItem(leaf);
            EXPECT_TRUE(qeltest::SaveScreenshot(tr, "trSeekPhiATC.png"));
            chosen = true;
            tr->actPobierz->trigger();
        });
        // With the name emptied, the list that follows can only come from the ATC code.
        sk->edNazwa->clear();
        sk->WybierzATC();
        EXPECT_TRUE(chosen);
        EXPECT_EQ(sk->edATC->text(), QStringLiteral("N02BE01"));
        EXPECT_EQ(sk->Warunki().FieldByName("ATC_produktu").AsString(), "N02BE01");
        EXPECT_EQ(Column(sk->DataGrid(), "DRUGPACKAGE"), (std::vector<std::string>{"12 szt.", "24 szt."}));
        ASSERT_NE(sk->DrzewoATC(), nullptr);
        // The tree is still held and filled after its window has closed, so choosing a code again
        // need not fill it anew.
        EXPECT_TRUE(sk->DrzewoATC()->Wypelnione());
        done = true;
        // Cancelling closes the look-up and lets the menu trigger return; done is set before that,
        // as the last result of the callback.
        sk->actAnuluj->trigger();
    });
    window->PozycjaMenu("actPharmindex")->trigger();
    EXPECT_TRUE(done);
    EXPECT_TRUE(interaction->errors.empty()) << Errors();
}

// Opened by a calling form with a result handler: "Pobierz" and the payment
// level are offered, and the pick hands over the package and the level.
TEST_F(PharmindexGabinetu, PickHandsThePackageAndThePaymentLevelToTheCaller)
{
    // Filled by the result handler while the form exists and compared after it has closed.
    std::string pakiet, nazwa, odplatnosc;
    bool done = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskPharmindex*>(w);
        ASSERT_NE(sk, nullptr);
        EXPECT_TRUE(sk->ZWynikiem());
        auto* pobierz = sk->findChild<QPushButton*>("btnPobierz");
        ASSERT_NE(pobierz, nullptr);
        EXPECT_TRUE(pobierz->isVisible());
        EXPECT_TRUE(sk->lOdplatnosc->isVisible());
        EXPECT_TRUE(sk->Odplatnosc->isVisible());
        // Enter in the ATC edit: a code nothing has is reported.
        interaction->infos.clear();
        sk->edATC->setFocus();
        sk->edATC->setText(QStringLiteral("z99"));
        QTest::keyClick(sk->edATC, Qt::Key_Return);
        // The code was typed as "z99" and is reported as "Z99", so it is turned to capitals before
        // the search.
        EXPECT_EQ(interaction->infos, (std::vector<std::string>{"Brak danych dla : Z99"}));
        // A code that has drugs narrows the name search; leaving the edit
        // empties it and the code stops narrowing.
        sk->edATC->setFocus();
        sk->edATC->setText(QStringLiteral("C09"));
        QTest::keyClick(sk->edATC, Qt::Key_Return);
        EXPECT_EQ(Column(sk->DataGrid(), "DRUGFULLNAME_txt"), (std::vector<std::string>{"Ramicard"}));
        // The leaving is sent as an event of its own, so clearing the code does not depend on the
        // real focus.
        QFocusEvent wyjscie(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(sk->edATC, &wyjscie);
        EXPECT_EQ(sk->edATC->text(), QString());
        EXPECT_EQ(sk->Warunki().FieldByName("ATC_produktu").AsString(), "");
        sk->edNazwa->setText(QStringLiteral("r"));
        sk->SzukajNazwy();
        // With "C09" still in force only one product would be left, as in the search before; four
        // rows show that the code no longer narrows. The first of them does not begin with "r", so
        // the text need not stand at the start of the name.
        EXPECT_EQ(Column(sk->DataGrid(), "DRUGFULLNAME_txt"),
                  (std::vector<std::string>{"Ibuprom", "Paramed Extra", "Paramed Extra", "Ramicard"}));
        // The reimbursed package, its second indication chosen: level "B".
        sk->DataGrid()->selectRow(3);
        EXPECT_EQ(sk->Odplatnosc->GetValue(), "30");
        sk->GridRefundacji()->selectRow(1);
        EXPECT_EQ(sk->Odplatnosc->GetValue(), "B");
        ASSERT_TRUE(sk->actPobierz->isEnabled());
        // Set before the pick, because the pick closes the window and the callback should touch
        // nothing after it.
        done = true;
        sk->actPobierz->trigger();
    });
    FormRef<TqelForm> okno;
    FormOptions o;
    o.modal = true;
    // The form is released once closed, so whatever the caller needs has to be copied out in
    // onSetResult.
    o.releaseAfterClose = true;
    o.onSetResult = [&](TqelForm& form) {
        // The cast holds because the form is created below under the name "TskPharmindex" and this
        // handler is used for no other.
        auto& sk = static_cast<TskPharmindex&>(form);
        TQelClientDataSet* ds = sk.DataSet();
        ASSERT_NE(ds, nullptr);
        pakiet = ds->FieldByName("PACKAGEID").AsString();
        nazwa = ds->FieldByName("DoReceptyOpis").AsString();
        odplatnosc = sk.OdplatnoscWyboru();
    };
    // Modal, so it returns only after the callback has picked and the handler has run; the three
    // texts are complete from here on.
    EXPECT_TRUE(ExecuteFormByName("TskPharmindex", okno, o, "Baza leków Pharmindex"));
    EXPECT_TRUE(done);
    EXPECT_EQ(pakiet, "400201");
    EXPECT_EQ(nazwa, "Ramicard, tabletki, 5 mg");
    EXPECT_EQ(odplatnosc, "B");
    EXPECT_EQ(OdplatnoscPharmindex(), "B");
    EXPECT_TRUE(interaction->errors.empty()) << Errors();
}

// Opens the description by package number alone, without a look-up, and compares its pages with
// the demo data.
TEST_F(PharmindexGabinetu, ThePackageDescriptionTheDrugKitsOpenShowsThePackage)
{
    bool shown = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPHI_OpisProduktu*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Opis produktu farmaceutycznego z bazy Pharmindex"));
        EXPECT_EQ(dlg->Nazwa->text(), QStringLiteral("Ramicard"));
        EXPECT_EQ(dlg->Producent->text(), QStringLiteral("Cardiopharm S.A."));
        EXPECT_EQ(dlg->Wskazniki->text(), QStringLiteral("REF, S"));
        EXPECT_TRUE(dlg->DlaSeniora->isChecked());
        EXPECT_FALSE(dlg->DlaKobietWCiazy->isChecked());
        EXPECT_EQ(dlg->Dane.Ciaza->text(), QStringLiteral("Udowodnione ryzyko dla płodu"));
        EXPECT_EQ(dlg->Dane.Pojazdy->text(), QStringLiteral("Może upośledzać sprawność psychomotoryczną"));
        EXPECT_EQ(dlg->Dane.KodMiasto->text(), QStringLiteral("30-002 Kraków"));
        EXPECT_EQ(dlg->Refundacja().RecordCount(), 2);
        // Each reimbursement row gets a group box of its own on the panel, so two records make two
        // boxes.
        EXPECT_EQ(dlg->PanelRefundacji->findChildren<QGroupBox*>().size(), 2);
        std::vector<std::string> pages;
        for (int i = 0; i < dlg->Strony->count(); ++i)
            pages.push_back(dlg->Strony->tabText(i).toStdString());
        EXPECT_EQ(pages, (std::vector<std::string>{"Dane podstawowe", "Dane szczegółowe", "Ryzyko stosowania",
                                                   "Refundacja", "Producent"}));
        std::vector<std::string> captions;
        std::vector<bool> enabled;
        // Both vectors are filled in one pass, so the same position in each speaks of the same
        // section.
        for (TQelAction* a : dlg->AkcjeSekcji) {
            captions.push_back(a->text().toStdString());
            enabled.push_back(a->isEnabled());
        }
        EXPECT_EQ(captions, (std::vector<std::string>{"Działanie", "Wskazania", "Przeciwwskazania",
                                                      "Środki ostrożności", "Ciąża i laktacja",
                                                      "Działania niepożądane", "Interakcje", "Dawkowanie", "Uwagi",
                                                      "Zawartość"}));
        // Read against the captions above, the sections at positions 0, 1, 3 and 4 can be opened
        // and the other six cannot.
        EXPECT_EQ(enabled, (std::vector<bool>{true, true, false, true, true, false, false, false, false, false}));
        EXPECT_TRUE(qeltest::SaveScreenshot(dlg, "dlgPHI_OpisProduktu.png"));
        shown = true;
        dlg->btnOK->click();
    });
    // The callback has to be waiting by now: the call opens the dialog modally and returns after
    // btnOK. The number is the package picked in the test before.
    PokazOpisProduktuPharmindex("400201");
    EXPECT_TRUE(shown);
}

} // namespace
