// "Wybór grupy produktów" over groups of both kinds of goods on a database
// made by the updater's scripts.
#include "sIndeks.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelText.h"
#include "dProduktyMagazynu.h"
#include "dSystem.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Two drug groups and two material groups. The drugs also carry an international name, and the
// materials have none.
class GroupLookUp : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, NAZWA_MNAR, JM) VALUES (1, 'L', 'ANT', 'AMX', "
             "'Amoksycylina', 'Amoxicillinum', 'mg')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, NAZWA_MNAR, JM) VALUES (2, 'L', 'PBL', 'KET', "
             "'Ketoprofen', 'Ketoprofenum', 'mg')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (3, 'M', 'OPA', 'GAZ', 'Gaza jałowa', "
             "'szt')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (4, 'M', 'OPA', 'BAN', 'Bandaż', 'szt')");
    }
    void TearDown() override
    {
        // The window goes before the system module it was opened with is withdrawn.
        look_.reset();
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // The name is typed before Install, which already reads the list with it. The kind is set as a
    // condition afterwards and needs a reading of its own, so a case with a kind reads twice.
    TskIndeks& Open(const char* typ, const std::string& nazwa = {}, const std::string& grupa = {})
    {
        if (!look_)
            look_ = std::make_unique<TskIndeks>();
        look_->Nazwa->setText(QString::fromStdString(nazwa));
        look_->SetArguments({std::string(typ)});
        look_->Install();
        if (!grupa.empty()) {
            look_->Warunki().FieldByName("Grupa").SetAsString(grupa);
            look_->OpenData(false);
        }
        return *look_;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        TQelClientDataSet& ds = look_->dmProduktyMagazynu()->Indeks;
        // A list that was not opened gives a marker instead of an empty result, so a test
        // expecting no names also proves that the list was read.
        if (!ds.Active())
            return {"(closed)"};
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(Trim(ds.FieldByName("NAZWA").AsString()));
        return out;
    }
    std::unique_ptr<TskIndeks> look_;
};

// An empty nazwa or grupa means no narrowing by that condition; name labels the case in the test
// report.
struct Case {
    const char* name;
    const char* typ;
    const char* nazwa;
    const char* grupa;
    std::vector<std::string> expected;
};

class GroupSearch : public GroupLookUp, public ::testing::WithParamInterface<Case> {};

TEST_P(GroupSearch, FindsTheGroupsOfTheTypeByNameAndKind)
{
    const Case& c = GetParam();
    Open(c.typ, c.nazwa, c.grupa);
    EXPECT_EQ(Names(), c.expected);
}

// "keto" in small letters must find Ketoprofen. "amoxi" occurs only in the international name
// Amoxicillinum, as the Polish name is spelt with "ks", so that case proves the second name is
// searched. With type M "keto" finds nothing, although a drug has that name.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupSearch,
    ::testing::Values(Case{"AllDrugs", "L", "", "", {"Amoksycylina", "Ketoprofen"}},
                      Case{"AllMaterials", "M", "", "", {"Bandaż", "Gaza jałowa"}},
                      Case{"ByName", "L", "keto", "", {"Ketoprofen"}},
                      Case{"ByInternationalName", "L", "amoxi", "", {"Amoksycylina"}},
                      Case{"NameOfTheOtherType", "M", "keto", "", {}},
                      Case{"ByKind", "L", "", "ANT", {"Amoksycylina"}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(GroupLookUp, TheFormShowsItsTitleColumnsAndLabels)
{
    TskIndeks& f = Open("L");
    EXPECT_EQ(f.windowTitle().toStdString(), "Wybór grupy produktów");
    std::vector<std::string> columns;
    for (const TQelGridColumn& c : f.DataGrid()->Model().Columns())
        columns.push_back(c.FieldName + "=" + c.Title);
    EXPECT_EQ(columns, (std::vector<std::string>{"NAZWA=Nazwa", "NAZWA_MNAR=Nazwa międzynarodowa", "SYMBOL=Symbol",
                                                 "OpisGrupy=Rodzaj", "OpisJM=JM"}));
    std::vector<std::string> labels;
    // Labels are picked by their buddy, which ties the text to the control that its "&" shortcut
    // focuses; other labels in the window do not disturb the test.
    for (QLabel* l : f.findChildren<QLabel*>())
        if (l->buddy() == f.Nazwa || l->buddy() == f.Grupa)
            labels.push_back(l->text().toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"w &Nazwie", "&Rodzaj"}));
    EXPECT_EQ(f.Warunki().State(), "SZUKANIE");
    f.resize(800, 400);
    f.show();
    EXPECT_TRUE(qeltest::SaveScreenshot(&f, "skIndeks.png"));
    EXPECT_EQ(f.Grupa->Dictionary(), "GrupyLeku");
    // The same window is opened again for materials, so the dictionary of kinds has to follow the
    // argument at each opening.
    Open("M");
    EXPECT_EQ(f.Grupa->Dictionary(), "GrupyMaterialow");
}

TEST_F(GroupLookUp, EveryOpeningReadsTheGroupsAgain)
{
    Open("L");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Amoksycylina", "Ketoprofen"}));
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (5, 'L', 'ANT', 'CEF', 'Cefuroksym', "
         "'mg')");
    // The arguments are the same as before, yet the new group must appear, in its alphabetical
    // place between the other two.
    Open("L");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Amoksycylina", "Cefuroksym", "Ketoprofen"}));
}

TEST_F(GroupLookUp, AnEmptyListPutsTheFocusIntoTheName)
{
    // Made and shown before Open, because a widget receives the focus only in a visible window.
    look_ = std::make_unique<TskIndeks>();
    look_->show();
    Open("L", "brak");
    QApplication::processEvents();
    EXPECT_EQ(Names(), std::vector<std::string>{});
    EXPECT_EQ(QApplication::focusWidget(), look_->Nazwa);
    // With the name cleared the list has rows again, and the focus must go to the grid instead.
    Open("L", "");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), look_->DataGrid());
}

} // namespace
