// Dozodor offers the drug tab by name: docked into a page control of its
// owner with the session's visit finance object, over the warehouse; "Nowa"
// opens "Wybór stanu" on the unit's kit and the chosen batch is given.
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "fFarmakoterapiaOperacji.h"
#include "oFinanse.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "dSystem.h"
#include "sStanyMagazynowe.h"
#include "support/ApteczkaTestowa.h"
#include "support/QtTestApp.h"

#include <QTabWidget>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Gives one unit of a stocked batch through the drug form and checks the cost and stock it leaves
// in the database. The fixture opens a database with one unit and one doctor and shows the main
// window; the test then seeds a patient, a visit and a goods receipt before it opens the form by
// its registered name. Options carry the visit's finance object, the dock site and the unit into
// the form. The batch is picked inside a modal list, so that handler is set up before the action
// that opens the list.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601;

class OfficeDrugTab : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        AddOfficeDoctor(kJan, kUnit);
        StartWindow();
        window->show();
    }
    void TearDown() override
    {
        // The form sits in pages and has the window as its master, so it is closed and deleted
        // first, then the pages, then the base's window. A test that stopped before opening it
        // leaves the reference null; the check skips the close, and delete on null does nothing.
        if (form)
            TqelForm::CloseExternally(form.data());
        delete form.data();
        pages.reset();
        DozodorWindowTest::TearDown();
    }
    Variant Value(const std::string& sql)
    {
        // A new transaction for each call, so a check made after an action reads what had been
        // committed by then.
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql);
        tr.Commit();
        return v;
    }
    FormRef<TqelForm> form;
    std::unique_ptr<QTabWidget> pages = std::make_unique<QTabWidget>();
};

TEST_F(OfficeDrugTab, TheProgramDocksItByNameIntoItsOwnersPagesOverTheWarehouse)
{
    ASSERT_TRUE(FormFactoryRegistered("TfrmFarmakoterapiaOperacji"));
    LoginAs("JAN");
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (77, 'Nowak', 'Anna')");
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ) "
         "VALUES (700, 77, 0, ?, 1, CURRENT_TIMESTAMP, 'O', 'B')",
         {Variant(kUnit)});
    obj->dmHistoria().HistoriaOtworz(700);
    qel::test::ApteczkaTestowa apteczka(
        *dmSystem(), [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, kUnit);
    apteczka.Produkt(9001, "Ketonal");
    apteczka.Partia(9011, 9001, "AB12", DateOf(Now()) + 400);
    apteczka.Przyjecie(DateOf(Now()) - 1, {{9011, "10", "2.5"}});
    FormOptions options;
    options.paramObject = &obj->objFinanse();
    options.dockSite = pages.get();
    options.unitKey = kUnit;
    options.unitName = "Gabinet A";
    options.masterForm = window.get();
    ASSERT_NO_THROW(ExecuteFormByName("TfrmFarmakoterapiaOperacji", form, options, "Podanie leków"));
    auto* tab = qobject_cast<TfrmFarmakoterapiaOperacji*>(form.data());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(pages->tabText(pages->indexOf(tab)).toStdString(), "Podanie leków");
    EXPECT_TRUE(tab->Dane()->Dokumenty().PozycjaObrotu.IsEmpty());
    // The owner hands its may-edit state by name and reruns the states.
    ASSERT_TRUE(tab->setProperty("CanEdit", true) || tab->property("CanEdit").toBool());
    tab->UpdateFormState();
    ASSERT_TRUE(tab->actPONowa->isEnabled());
    std::vector<std::string> serie;
    // The trigger below does not return until the list is closed, so the handler has to be waiting
    // already. A failed ASSERT leaves just the lambda; serie then stays empty and the comparison
    // after the trigger fails too.
    qeltest::WhenModal([&serie](QWidget* w) {
        auto* look = qobject_cast<TskStanyMagazynowe*>(w);
        ASSERT_NE(look, nullptr);
        TQelClientDataSet& list = *look->DataSet();
        for (list.First(); !list.Eof(); list.Next())
            serie.push_back(list.FieldByName("SERIA").AsString());
        // The loop has run the dataset to its end, so the first row is selected again before it is
        // taken.
        look->DataGrid()->selectRow(0);
        look->actPobierz->trigger();
    });
    tab->actPONowa->trigger();
    EXPECT_EQ(serie, std::vector<std::string>{"AB12"}) << "the kit's non-zero stock";
    // The streamed text is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
    tab->actPOZapisz->trigger();
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
    // No amount is typed between the pick and the save, and one unit is given: of 10 received at
    // 2.5, the visit costs 1 x 2.5 = 2.5 and 10 - 1 = 9 stay in stock.
    EXPECT_DOUBLE_EQ(Value("SELECT KOSZT FROM HISTORIA WHERE KLUCZ = 700").AsFloat(), 2.5);
    EXPECT_DOUBLE_EQ(Value("SELECT ILOSC FROM WMAGAZYNIE WHERE KLUCZ = 9011").AsFloat(), 9);
    tab->setProperty("CanEdit", false);
    tab->UpdateFormState();
    EXPECT_FALSE(tab->actPONowa->isEnabled());
}

} // namespace
