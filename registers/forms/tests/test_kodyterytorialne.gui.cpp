// The territorial look-up windows over a database made by the updater's
// scripts: the tree and its filter, the city search and the EU-insurer
// choice published to the caller.
#include "sKodyMiast.h"
#include "sUbezp_UE.h"
#include "tSeekKodTeryt.h"

#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "UpdaterCore.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace qel;
using qel::test::TempDatabase;

namespace {

// Fills the database with a territory small enough to check by hand. A commune's code is its four
// key columns joined, so '14', '65', '01', '1' gives 1465011, and KODY_MIAST points at its commune
// by that same value. Mrozy is stored under kinds 3, 4 and 5 to see which of them the tree offers.
class LookUps : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The windows reach the database through this global pointer, not through a constructor
        // argument, so it must be set before any Install.
        SetDmSystem(system_.get());
        for (const char* sql : {
                 "INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('14', '65', 'Warszawa')",
                 "INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('14', '12', 'miński')",
                 "INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('02', '01', 'bolesławiecki')",
                 "INSERT INTO GMINY VALUES ('14', '65', '01', '1', 'Warszawa', NULL)",
                 "INSERT INTO GMINY VALUES ('14', '12', '02', '3', 'Mrozy', NULL)",
                 "INSERT INTO GMINY VALUES ('14', '12', '02', '4', 'Mrozy - miasto', NULL)",
                 "INSERT INTO GMINY VALUES ('14', '12', '02', '5', 'Mrozy - obszar wiejski', NULL)",
                 "INSERT INTO GMINY VALUES ('02', '01', '01', '1', 'Bolesławiec', NULL)",
                 "INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0918123', '1465011', 'Warszawa')",
                 "INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0000001', '1412024', 'Mrozy')",
                 "INSERT INTO UBEZPIECZYCIELE_UE (ID, KOD_INST, KRAJ, NAZWA, MIASTO) VALUES "
                 "(1, 'DE001', 'DE', 'AOK Bayern', 'München')",
                 "INSERT INTO UBEZPIECZYCIELE_UE (ID, KOD_INST, KRAJ, NAZWA, MIASTO) VALUES "
                 "(2, 'DE002', 'DE', 'Techniker Krankenkasse', 'Hamburg')",
                 "INSERT INTO UBEZPIECZYCIELE_UE (ID, KOD_INST, KRAJ, NAZWA, MIASTO) VALUES "
                 "(3, 'AT001', 'AT', 'ÖGK', 'Wien')",
             })
            Exec(sql);
    }
    // Keeps the global pointer from outlasting the module held by the fixture.
    void TearDown() override { SetDmSystem(nullptr); }

    // Keeps the order in which the form shows its rows, so comparing the result checks the sorting
    // as well as the filter.
    static std::vector<std::string> Codes(const TtrSeekKodTeryt& form)
    {
        std::vector<std::string> out;
        for (const auto& row : form.Shown())
            out.push_back(row.Result);
        return out;
    }
};

TEST_F(LookUps, TreeFiltersByVoivodeshipAndWords)
{
    auto form = std::make_unique<TtrSeekKodTeryt>();
    form->Install();
    // The rows were inserted in another order, yet the codes come out ascending. 1412023 is left
    // out, while its town part 1412024 and rural part 1412025 are listed.
    EXPECT_EQ(Codes(*form), (std::vector<std::string>{"0201011", "1412024", "1412025", "1465011"}));
    EXPECT_EQ(form->Tree()->topLevelItemCount(), 3);   // one node per county
    EXPECT_EQ(form->List()->rowCount(), 4);
    // Read before any filtering, because a filter without a match changes this colour and the loop
    // needs the untouched one to compare with.
    const QColor normal = form->edNazwa->palette().color(QPalette::Text);

    // The words may stand in any order and letter case, and must all match: "miasto MROZY" finds
    // "Mrozy - miasto" but not "Mrozy - obszar wiejski". They are also looked for in the
    // voivodeship's name, which is how "mazowieckie warszawa" finds 1465011.
    const struct {
        const char* woj;
        const char* name;
        std::vector<std::string> codes;
    } cases[] = {
        {"02", "", {"0201011"}},
        {"14", "", {"1412024", "1412025", "1465011"}},
        {"", "miasto MROZY", {"1412024"}},
        {"14", "mazowieckie warszawa", {"1465011"}},
        {"02", "mrozy", {}},
        {"", "", {"0201011", "1412024", "1412025", "1465011"}},
    };
    for (const auto& c : cases) {
        // The combo box is searched by item data, the two-digit code, and the entry for the whole
        // country carries an empty string.
        form->cbWojewodztwo->setCurrentIndex(form->cbWojewodztwo->findData(QString::fromStdString(c.woj)));
        form->edNazwa->setText(QString::fromStdString(c.name));
        EXPECT_EQ(Codes(*form), c.codes) << c.woj << " " << c.name;
        const bool warned = form->edNazwa->palette().color(QPalette::Text) != normal;
        EXPECT_EQ(warned, c.codes.empty()) << c.woj << " " << c.name;
    }

    // A commune leaf gives its code; a county node gives nothing.
    form->edNazwa->setText("bolesławiec");
    // The last case left the voivodeship filter empty, and this name fits a single commune, so the
    // first county node and its first child are the ones wanted.
    QTreeWidgetItem* county = form->Tree()->topLevelItem(0);
    ASSERT_NE(county, nullptr);
    form->Tree()->setCurrentItem(county);
    EXPECT_FALSE(form->Pobierz());
    form->Tree()->setCurrentItem(county->child(0));
    EXPECT_TRUE(form->Pobierz());
    EXPECT_EQ(form->ResultText(), "0201011");
}

TEST_F(LookUps, TreeStartsAtTheProgramsVoivodeshipWithItsNames)
{
    TQelProgram program("DOZODOR", "Dozodor", 17.03, 17.03);
    // These names replace the built-in ones: 14 is "Mazowsze" here, but "Mazowieckie" in the city
    // search test, which has no program object.
    program.ProgramParams().SetParamText("[Wojewodztwa]\n02=Dolny Śląsk\n14=Mazowsze\n");
    program.ProgramVariables().SetParamText("[Domyslne]\nWojewodztwo=02\n");
    auto form = std::make_unique<TtrSeekKodTeryt>();
    form->Install();
    EXPECT_EQ(form->cbWojewodztwo->count(), 3);   // all, then the parameters' names
    EXPECT_EQ(form->cbWojewodztwo->currentText(), "Dolny Śląsk");
    ASSERT_EQ(Codes(*form), (std::vector<std::string>{"0201011"}));
    // The description is built from the voivodeship, the county and the commune, in that order.
    EXPECT_EQ(form->Shown()[0].Opis, "Dolny Śląsk, bolesławiecki, Bolesławiec");

    // The list page holds the rows shown; its current row is described
    // with its code.
    ASSERT_EQ(form->List()->rowCount(), 1);
    EXPECT_EQ(form->List()->horizontalHeaderItem(0)->text(), "Kod");
    EXPECT_EQ(form->List()->item(0, 0)->text(), "0201011");
    EXPECT_EQ(form->List()->item(0, 2)->text(), "Bolesławiec");
    // Pobierz takes its result from the page in front. No row is selected by the test, so the list
    // must make its first row current by itself.
    form->Pages()->setCurrentIndex(1);
    EXPECT_EQ(form->DescriptionPanel()->text(), "Dolny Śląsk, bolesławiecki, Bolesławiec  0201011");
    EXPECT_TRUE(form->Pobierz());
    EXPECT_EQ(form->ResultText(), "0201011");
}

TEST_F(LookUps, WindowNeedsTheSystemModule)
{
    // Undoes what SetUp did. Construction stays outside the expectation, so the exception has to
    // come from Install.
    SetDmSystem(nullptr);
    auto form = std::make_unique<TskKodyMiast>();
    EXPECT_THROW(form->Install(), std::logic_error);
}

TEST_F(LookUps, CitySearchReopensTheList)
{
    auto form = std::make_unique<TskKodyMiast>();
    form->Install();
    ASSERT_NE(form->DataSet(), nullptr);
    EXPECT_EQ(form->DataSet()->RecordCount(), 2);
    // Part of a name in any letter case is enough, and the new text takes effect when RefreshData
    // reopens the data set.
    form->SeekText = "wars";
    form->RefreshData();
    ASSERT_EQ(form->DataSet()->RecordCount(), 1);
    EXPECT_EQ(form->DataSet()->FieldByName("MIASTO").AsString(), "Warszawa");
    EXPECT_EQ(form->DataSet()->FieldByName("OpisKoduTer").AsString(), "Mazowieckie, Warszawa, Warszawa");
}

TEST_F(LookUps, InsurerArgumentsOpenTheListAndTheChoiceIsPublished)
{
    auto form = std::make_unique<TskUbezp_UE>();
    // The arguments are country, name and code. Two insurers are from DE, but only "Techniker
    // Krankenkasse" contains "kasse", so one row is left and an empty code filters nothing.
    form->SetArguments({std::string("DE"), std::string("kasse"), std::string()});
    form->Install();
    ASSERT_EQ(form->DataSet()->RecordCount(), 1);
    form->Grid()->setCurrentCell(0, 0);
    form->Pobierz();
    // The choice is read from a global, so a caller needs no access to the form to get it.
    EXPECT_EQ(ChosenEuInsurer().Id, "2");
    EXPECT_EQ(ChosenEuInsurer().KodInst, "DE002");
    EXPECT_EQ(ChosenEuInsurer().Nazwa, "Techniker Krankenkasse");
    EXPECT_EQ(ChosenEuInsurer().Kraj, "DE");

    form->edNazwa->clear();
    form->cbKraj->setCurrentText("");
    // A fragment of the code is enough: "001" fits DE001 and AT001 but not DE002. The name and
    // country left from the arguments must be emptied first, or they would narrow the list
    // further.
    form->edKod->setText("001");
    form->RefreshData();
    EXPECT_EQ(form->DataSet()->RecordCount(), 2);   // any country
}

} // namespace
