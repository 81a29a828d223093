// The memo editor's tabs under the offscreen platform: every kind of control
// built and bound, hidden empty tabs, a layout naming no concept, read-only.
#include "StronyMemo.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "support/QtTestApp.h"

#include <QTabWidget>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Drives the memo editor from a set name to finished tabs and checks what comes out. SetZestaw
// calls the fixture's OnOdczytZestawu, which fills the editor's page collection through
// DodajStrone; the page builder then turns each layout text into controls, and a control finds its
// concept by matching KluczPojecia with the key given there. Values come from the DANE field of an
// in-memory master row, read through the memo record dataset. The master row and the links between
// memo, editor and page builder must therefore stand before the first SetZestaw. This layout
// covers the bound kinds, one static text and one unknown kind.
const std::string kUkladOgolne =
    "[Waga]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=1\r\nLeft=10\r\nTop=20\r\nWidth=80\r\nHeight=22\r\n"
    "[Data]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=2\r\nLeft=10\r\nTop=50\r\nWidth=100\r\nHeight=22\r\n"
    "[Stan]\r\nTypPola=TDBMWYBOR\r\nKluczPojecia=3\r\nLeft=10\r\nTop=80\r\nWidth=100\r\nHeight=22\r\n"
    "[Ocena]\r\nTypPola=TDBMPRZELACZNIK\r\nKluczPojecia=3\r\nCaption=Ocena\r\nColumns=2\r\nLeft=120\r\nTop=80\r\n"
    "Width=150\r\nHeight=60\r\n"
    "[Uwagi]\r\nTypPola=TDBMNOTES\r\nKluczPojecia=4\r\nLeft=10\r\nTop=150\r\nWidth=200\r\nHeight=60\r\n"
    "[Pali]\r\nTypPola=TDBMWSKAZNIK\r\nKluczPojecia=5\r\nCaption=Pali\r\nLeft=10\r\nTop=220\r\nWidth=80\r\n"
    "Height=20\r\n"
    "[Suma]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=6\r\nLeft=10\r\nTop=250\r\nWidth=60\r\nHeight=22\r\n"
    "[Napis]\r\nTypPola=TTEXT\r\nCaption=Waga w kg\r\nAlignment=1\r\nLeft=100\r\nTop=20\r\nWidth=80\r\nHeight=20\r\n"
    "[Obcy]\r\nTypPola=TNIEZNANY\r\nKluczPojecia=1\r\n";

// One concept of a page: layouts refer to it by klucz, the memo stores it under ident. The
// pointers go into std::string, so an unused zakres has to be "" and not nullptr.
struct Pojecie {
    int klucz;
    const char* ident;
    const char* typ;
    const char* zakres;
};

// Works through the collection's cursor: PobierzStrone leaves the page in BiezacaStrona,
// PobierzPole leaves the field in BiezacePole, and the lines after each call write to whatever is
// current. Changing that order would put the layout or the type on another page or field. A
// concept for which PobierzPole returns false gets no type and no range.
void DodajStrone(TZestawStron& zs, int klucz, const std::string& ident, const std::string& nazwa,
                 const std::string& uklad, const std::vector<Pojecie>& pojecia)
{
    zs.PobierzStrone(klucz, ident, nazwa);
    zs.BiezacaStrona->opis = uklad;
    for (const Pojecie& p : pojecia)
        if (zs.PobierzPole(p.klucz, p.ident, p.ident)) {
            zs.BiezacaStrona->BiezacePole->TypWartosci = p.typ;
            zs.BiezacaStrona->BiezacePole->zakres = LinieTekstu(p.zakres);
        }
}

class StronyMemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The row has to be posted before the memo is linked to it: WAGA=72 is the value later
        // expected in the edit, STAN=2 is one of the two choices of the range.
        master.Name = "Historia";
        master.AddField("DANE", TFieldType::ftMemo);
        master.CreateDataSet();
        master.Append();
        master.FieldByName("DANE").SetAsString("[MEMDANE]\r\nWAGA=72\r\nSTAN=2\r\n");
        master.Post();
        master.MergeChangeLog();
        memo.SetDataSource(&master);
        memo.SetDataField("DANE");
        edytor.SetQelMemoRecordDataSet(&memo);
        edytor.SetPageControl(&strony);
        // Runs inside every SetZestaw and rebuilds the same three pages, so each switch starts
        // from equal data. It captures this, which holds because the editor is a member of the
        // same fixture.
        edytor.OnOdczytZestawu = [this](TQelMemoEditObject& e) {
            auto& zs = e.ZestawStron();
            DodajStrone(zs, 1, "OGOLNE", "Ogólne", kUkladOgolne,
                        {{1, "WAGA", "N", ""},
                         {2, "DATA", "D", ""},
                         {3, "STAN", "W", "1=dobry\n2=zły"},
                         {4, "UWAGI", "V", ""},
                         {5, "PALI", "B", ""},
                         {6, "SUMA", "I", ""}});
            // Marks SUMA as a computed result after its page exists; this flag is what makes its
            // edit read-only even when the editor is writable.
            zs.WyszukajOpisPojecia("SUMA", true)->WynikSumowania = true;
            DodajStrone(zs, 2, "NAPISY", "Napisy", "[N]\r\nTypPola=TTEXT\r\nCaption=Tylko tekst\r\n", {});
            // The layout's only control is of an unknown kind, so nothing is built although
            // concept 1 exists. The page still takes a place among the tabs, only hidden.
            DodajStrone(zs, 4, "PUSTA", "Pusta", "[X]\r\nTypPola=TINNY\r\nKluczPojecia=1\r\n", {{1, "WAGA", "N", ""}});
            // Added last on purpose: key 99 matches no concept, and the three good pages are
            // already in line before the builder meets it.
            if (e.Zestaw() == "ZLY")
                DodajStrone(zs, 3, "ZLA", "Zła", "[Brak]\r\nTypPola=TDBMPOLE\r\nKluczPojecia=99\r\n", {});
        };
    }
    // Drops the set while the tab widget, the memo and the master are all still alive.
    void TearDown() override { edytor.SetZestaw(""); }

    // The declaration order matters: strony takes the address of zakladki, and edytor, declared
    // last, is destroyed first, before the objects it points to.
    QTabWidget zakladki;
    TStronyMemo strony{&zakladki};
    TQelClientDataSet master;
    TQelMemoRecordDataSet memo;
    TQelMemoEditObject edytor;
};

TEST_F(StronyMemoTest, EveryKindIsBuiltAndBound)
{
    edytor.SetZestaw("BADANIE");
    // Hidden tabs count too: pages 1, 2 and 4 give three.
    ASSERT_EQ(zakladki.count(), 3);
    EXPECT_EQ(zakladki.tabText(0).toStdString(), "Ogólne");
    EXPECT_TRUE(zakladki.isTabVisible(0));
    EXPECT_TRUE(zakladki.isTabVisible(1)) << "a static text is a control";
    EXPECT_FALSE(zakladki.isTabVisible(2)) << "a page of skipped kinds only has no tab";
    TQelScrollBox* box = TStronyMemo::Edycja(*edytor.ZestawStron().strony[0].second);
    ASSERT_NE(box, nullptr);
    QWidget* w = box->widget();
    // Three sections are TDBMPOLE, yet only Waga and Suma become plain edits; Data has type D and
    // becomes the date control counted next.
    EXPECT_EQ(w->findChildren<TQelDBEdit*>().size(), 2);
    EXPECT_EQ(w->findChildren<TQelDBDate*>().size(), 1);
    EXPECT_EQ(w->findChildren<TQelDBComboBox*>().size(), 1);
    EXPECT_EQ(w->findChildren<TQelDBRadioGroup*>().size(), 1);
    EXPECT_EQ(w->findChildren<TQelDBMemo*>().size(), 1);
    EXPECT_EQ(w->findChildren<TQelDBCheckBox*>().size(), 1);
    auto labels = w->findChildren<TQelLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text().toStdString(), "Waga w kg");
    EXPECT_EQ(labels[0]->geometry(), QRect(100, 20, 80, 20));
    auto edits = w->findChildren<TQelDBEdit*>();
    // The edits are told apart by their Top in the layout, 20 for Waga and 250 for Suma, so the
    // order of findChildren does not matter.
    TQelDBEdit* waga = edits[0]->geometry().top() == 20 ? edits[0] : edits[1];
    TQelDBEdit* suma = waga == edits[0] ? edits[1] : edits[0];
    EXPECT_EQ(waga->text().toStdString(), "72") << "bound to the concept's field";
    EXPECT_TRUE(suma->isReadOnly()) << "a sum is only shown";
    EXPECT_FALSE(waga->isReadOnly());
    auto* combo = w->findChildren<TQelDBComboBox*>()[0];
    // One item for each line of the range of STAN: 1=dobry and 2=zły.
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(w->findChildren<TQelDBCheckBox*>()[0]->text().toStdString(), "Pali");

    edytor.SetReadOnly(true);
    EXPECT_TRUE(waga->isReadOnly());
    // Switching back must not release everything: Waga becomes writable again, the sum stays
    // locked.
    edytor.SetReadOnly(false);
    EXPECT_FALSE(waga->isReadOnly());
    EXPECT_TRUE(suma->isReadOnly());

    zakladki.setCurrentIndex(0);
    EXPECT_EQ(strony.AktywnaStrona(edytor.ZestawStron()), edytor.ZestawStron().strony[0].second);
}

TEST_F(StronyMemoTest, AMissingConceptStopsTheSwitchAndKeepsTheMemo)
{
    const std::string przed = master.FieldByName("DANE").AsString();
    try {
        edytor.SetZestaw("ZLY");
        FAIL() << "no exception";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak odwołania do pola danych w kontrolce Brak na stronie Zła");
    }
    // Four pages were read; the failing one comes after OGOLNE, NAPISY and PUSTA, so index 2 is
    // "Pusta".
    ASSERT_EQ(zakladki.count(), 3) << "the tabs built before stay";
    EXPECT_EQ(zakladki.tabText(2).toStdString(), "Pusta");
    // Updates must be enabled again on the exception path too, otherwise the tab widget would stay
    // frozen.
    EXPECT_TRUE(zakladki.updatesEnabled());
    EXPECT_FALSE(memo.Active());
    EXPECT_EQ(master.FieldByName("DANE").AsString(), przed);
    // Three and not six: tabs left by the failed switch are removed before new ones are added.
    edytor.SetZestaw("BADANIE");
    EXPECT_EQ(zakladki.count(), 3) << "the next switch drops them";
}

TEST_F(StronyMemoTest, ReadOnlyBeforeBuildingReachesTheControls)
{
    // Set while no control exists yet, so the state has to be remembered and applied during
    // building.
    edytor.SetReadOnly(true);
    edytor.SetZestaw("BADANIE");
    TQelScrollBox* box = TStronyMemo::Edycja(*edytor.ZestawStron().strony[0].second);
    EXPECT_TRUE(box->ReadOnly());
    for (auto* e : box->widget()->findChildren<TQelDBEdit*>())
        EXPECT_TRUE(e->isReadOnly());
}

} // namespace
