/*
 * Exercises a form editor whose values live as text in one memo column of a master row. Choosing a
 * set calls a loader that fills the page set with pages and concepts; from it the editor derives
 * the memo record's structure lines, reopens the record over the master's column and, with a page
 * control attached, builds the tabs. Values then go through the record's fields, and posting the
 * record writes the text back to the master row. The page control belongs to the derived fixture
 * and dies before the editor, so the tabs have to be dropped first.
 */
#include "EdytorMemo.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace qel;

namespace {

// One row of a fake set loader: a concept placed on a form.
struct Wiersz {
    int formatka;
    std::string fIdent;
    std::string fNazwa;
    int klucz;
    std::string ident;
    std::string nazwa;
    std::string typ;
    std::string format = {};
    std::string domyslne = {};
    std::string zakres = {};
    std::string sumowacDo = {};
    std::string punkty = {};
};

// Fills the page set as the database loader does: pages and concepts in
// row order, sum targets resolved after the last row.
void Laduj(TZestawStron& zs, const std::vector<Wiersz>& wiersze)
{
    for (const Wiersz& w : wiersze) {
        zs.PobierzStrone(w.formatka, w.fIdent, w.fNazwa);
        // False means the concept already stands on the current page, and the row is skipped. WAGA
        // on form 3 gives true although form 1 has it: the page is new, the description is shared,
        // and the same values are written to it a second time.
        if (zs.PobierzPole(w.klucz, w.ident, w.nazwa)) {
            TOpisPojecia& p = *zs.BiezacaStrona->BiezacePole;
            p.TypWartosci = w.typ;
            p.Format = w.format;
            p.Domyslne = w.domyslne;
            p.zakres = LinieTekstu(w.zakres);
            p.SumowacDo = w.sumowacDo;
            p.Punkty = LinieTekstu(w.punkty);
        }
    }
    // A second pass is needed because a target may come later than its source: BOL is loaded
    // before SUMA, so a lookup inside the first loop would find nothing.
    for (auto& [ident, p] : zs.PolaZestawu) {
        if (p->SumowacDo.empty())
            continue;
        p->SumaDoPojecia = zs.WyszukajOpisPojecia(p->SumowacDo, true);
        if (p->SumaDoPojecia)
            p->SumaDoPojecia->WynikSumowania = true;
    }
}

// A page control that records what the editor asks of it.
class FakePageControl : public TMemoPageControl {
public:
    struct Widok : TStronaWidoku {};
    void DisableAlign() override { ++wylaczone; }
    void EnableAlign() override { ++wlaczone; }
    void UtworzStrone(TQelMemoEditObject&, TOpisStrony& s) override
    {
        if (s.ident == blednaStrona)
            throw Error("Brak odwołania do pola danych w kontrolce X na stronie " + s.nazwa);
        // The fake owns the views and the page description gets a bare pointer, so s.strona is
        // valid only while this object lives.
        widoki.push_back(std::make_unique<Widok>());
        s.strona = widoki.back().get();
        zbudowane.push_back(s.ident);
    }
    void UsunStrone(TOpisStrony& s) override { usuniete.push_back(s.ident); }
    TOpisStrony* AktywnaStrona(TZestawStron& zs) override { return zs.WyszukajStrone(aktywna); }
    void UstawReadOnly(TOpisStrony& s, bool ro) override { readOnly[s.ident] = ro; }
    void UstawAkcje(TOpisStrony&, TMemoAkcja*) override {}
    void UstawMenu(TOpisStrony&, TMemoPopupMenu*) override {}

    int wylaczone = 0, wlaczone = 0;
    std::string blednaStrona;
    std::string aktywna;
    std::vector<std::string> zbudowane, usuniete;
    std::map<std::string, bool> readOnly;
    std::vector<std::unique_ptr<Widok>> widoki;
};

// Fourteen distinct concepts in fifteen rows: seven on OGOLNE, seven on SKALA, and WAGA again on
// DRUGA. The 14 fields and three pages expected in the tests follow from this table.
const std::vector<Wiersz> kBadanie = {
    {1, "OGOLNE", "Ogólne", 10, "WAGA", "Waga ciała pacjenta w kilogramach", "N", "0.00"},
    {1, "OGOLNE", "Ogólne", 11, "WZROST", "Wzrost", "I", "", "170"},
    {1, "OGOLNE", "Ogólne", 12, "DATA", "Data badania", "D", "yyyy-mm-dd"},
    {1, "OGOLNE", "Ogólne", 13, "GODZ", "Godzina", "T"},
    {1, "OGOLNE", "Ogólne", 14, "PALI", "Pali", "B"},
    {1, "OGOLNE", "Ogólne", 15, "WYWIAD", "Wywiad", "U"},
    {1, "OGOLNE", "Ogólne", 16, "ZALECENIA", "Zalecenia", "V"},
    {2, "SKALA", "Skala", 20, "STAN", "Stan", "W", "", "", "1=dobry\n2=zły"},
    {2, "SKALA", "Skala", 21, "UWAGI", "Uwagi", "C"},
    {2, "SKALA", "Skala", 22, "OPIS", "Opis", "M"},
    {2, "SKALA", "Skala", 23, "BOL", "Ból", "C", "", "", "", "SUMA", "brak=0\nsilny=3"},
    {2, "SKALA", "Skala", 24, "DUSZ", "Duszność", "C", "", "", "", "SUMAN", "brak=0\nsilna=1,5"},
    {2, "SKALA", "Skala", 25, "SUMA", "Suma punktów", "I"},
    {2, "SKALA", "Skala", 26, "SUMAN", "Suma ułamkowa", "N"},
    // The same concept on a second form.
    {3, "DRUGA", "Druga", 10, "WAGA", "Waga ciała pacjenta w kilogramach", "N", "0.00"},
};

class EdytorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        master.Name = "Historia";
        master.AddField("ID", TFieldType::ftInteger);
        master.AddField("ZESTAW", TFieldType::ftString, 40);
        master.AddField("DANE", TFieldType::ftMemo);
        master.CreateDataSet();
        master.Append();
        master.FieldByName("ID").SetAsInteger(1);
        master.FieldByName("DANE").SetAsString("[MEMDANE]\r\nWZROST=182\r\n");
        master.Post();
        master.MergeChangeLog();
        memo.SetDataSource(&master);
        memo.SetDataField("DANE");
        edytor.SetQelMemoRecordDataSet(&memo);
        edytor.OnOdczytZestawu = [this](TQelMemoEditObject& e) {
            ++odczyty;
            if (e.Zestaw() == "BADANIE")
                Laduj(e.ZestawStron(), kBadanie);
        };
    }
    // The field name in the record is derived from more than the identifier, so the lookup goes
    // through the concept's pole.
    DataSetField& Pole(const std::string& ident)
    {
        TOpisPojecia* p = edytor.ZestawStron().WyszukajOpisPojecia(ident, true);
        EXPECT_NE(p, nullptr) << ident;
        return memo.FieldByName(p->pole);
    }
    void Ustaw(const std::string& ident, const Variant& v)
    {
        if (memo.State() == TDataSetState::dsBrowse)
            memo.Edit();
        Pole(ident).SetValue(v);
    }

    // Members are destroyed in reverse order of declaration, so the editor goes before the record
    // and the record before the master dataset it reads.
    TQelClientDataSet master;
    TQelMemoRecordDataSet memo;
    TQelMemoEditObject edytor;
    int odczyty = 0;
};

TEST_F(EdytorTest, StructureLinesCutNamesAndSizeByType)
{
    edytor.SetZestaw("BADANIE");
    const auto& s = memo.QelMemoStructure;
    ASSERT_EQ(s.size(), 14u) << "WAGA stands on two forms and once in the structure";
    // The field name is the identifier, an underscore and the name without blanks and with ł
    // turned into l, cut at 30 characters: WAGA_ takes 5 and Wagacialapacjentawkilogra the other
    // 25. The caption further on keeps the full text.
    EXPECT_EQ(s[0], "WAGA_Wagacialapacjentawkilogra;N;0;MEMDANE;WAGA;Waga ciała pacjenta w kilogramach;;");
    EXPECT_EQ(memo.FieldCount(), 14);
    const std::map<std::string, int> dlugosci = {{"WAGA", 0},  {"WZROST", 0}, {"DATA", 0}, {"GODZ", 0},
                                                {"PALI", 0},  {"WYWIAD", 0}, {"ZALECENIA", 0},
                                                {"STAN", 30}, {"UWAGI", 200}, {"OPIS", 200}};
    for (const auto& [ident, d] : dlugosci)
        EXPECT_EQ(edytor.ZestawStron().WyszukajOpisPojecia(ident, true)->dlugosc, d) << ident;
    EXPECT_EQ(Pole("STAN").Size(), 30);
    EXPECT_EQ(Pole("UWAGI").Size(), 200);
    EXPECT_EQ(Pole("WAGA").FieldName().size(), 30u);
    // Both forms refer to the same concept.
    auto& zs = edytor.ZestawStron();
    EXPECT_EQ(zs.WyszukajStrone("OGOLNE")->Pojecie(10), zs.WyszukajStrone("DRUGA")->Pojecie(10));
    EXPECT_EQ(zs.strony.size(), 3u);
    ASSERT_TRUE(memo.Active());
    EXPECT_EQ(Pole("WZROST").AsInteger(), 182) << "the record reads the master's memo again";
}

TEST_F(EdytorTest, SameSetChangesNothingEmptySetIsRebuiltEveryTime)
{
    edytor.SetZestaw("BADANIE");
    EXPECT_EQ(odczyty, 1);
    edytor.SetZestaw("BADANIE");
    EXPECT_EQ(odczyty, 1);
    EXPECT_EQ(memo.FieldCount(), 14);

    edytor.SetZestaw("");
    EXPECT_EQ(odczyty, 1) << "no loader for an empty set";
    EXPECT_EQ(memo.QelMemoStructure, std::vector<std::string>{kPustePole});
    EXPECT_TRUE(edytor.ZestawStron().strony.empty());
    // A foreign line is planted so that a rebuild can be told from a call that does nothing:
    // choosing the empty set again must wipe it, while the repeated BADANIE above is ignored.
    memo.QelMemoStructure.push_back("Obce;C;10;MEMDANE;Obce");
    edytor.SetZestaw("");
    EXPECT_EQ(memo.QelMemoStructure, std::vector<std::string>{kPustePole});
    EXPECT_EQ(memo.FieldCount(), 1);

    // A set that names nothing also gets the placeholder.
    edytor.SetZestaw("NIEMA");
    EXPECT_EQ(memo.QelMemoStructure, std::vector<std::string>{kPustePole});
    EXPECT_TRUE(memo.Active());
}

TEST_F(EdytorTest, DisplayTexts)
{
    edytor.SetZestaw("BADANIE");
    struct Przypadek {
        const char* nazwa;
        const char* ident;
        Variant wartosc;
        std::string tekst;
    };
    // An empty field does not have to show as empty: WAGA has a format and gives 0,00, WZROST has
    // a default and gives 170, while PALI stays blank.
    const std::vector<Przypadek> przypadki = {
        {"W key in the dictionary", "STAN", Variant("2"), "zły"},
        {"W key outside the dictionary", "STAN", Variant("7"), ""},
        {"B true", "PALI", Variant(true), "Tak"},
        {"B false", "PALI", Variant(false), "Nie"},
        {"B null", "PALI", Variant(), ""},
        {"N through its format", "WAGA", Variant(72.5), "72,50"},
        {"N empty with a format", "WAGA", Variant(), "0,00"},
        {"D through its format", "DATA", Variant::FromDateTime(EncodeDate(2026, 3, 4)), "2026-03-04"},
        {"I empty with a default", "WZROST", Variant(), "170"},
        {"I with a value", "WZROST", Variant(165), "165"},
        {"C plain", "UWAGI", Variant("abc"), "abc"},
    };
    for (const auto& c : przypadki) {
        Ustaw(c.ident, c.wartosc);
        EXPECT_EQ(edytor.PoleGetText(Pole(c.ident)), c.tekst) << c.nazwa;
        EXPECT_EQ(Pole(c.ident).DisplayText(), c.tekst) << c.nazwa << " (through the dataset)";
    }
    EXPECT_EQ(edytor.ZestawStron().SlownikPola(Pole("STAN").FieldName(), "1"), "dobry");
    EXPECT_EQ(edytor.ZestawStron().SlownikPola(Pole("STAN").FieldName(), "9"), "");
    EXPECT_EQ(edytor.ZestawStron().SlownikPola("NIEMA", "1"), "");
}

TEST_F(EdytorTest, PointsAreSummedIntoIntegerAndFloatTargets)
{
    edytor.SetZestaw("BADANIE");
    auto* bol = edytor.ZestawStron().WyszukajOpisPojecia("BOL", true);
    ASSERT_NE(bol->SumaDoPojecia, nullptr);
    EXPECT_TRUE(bol->SumaDoPojecia->WynikSumowania);

    // The target starts at 2 by hand, and each change adds only the difference between new and old
    // points: silny gives 2 + 3 - 0 = 5, back to brak gives 5 + 0 - 3 = 2. A total computed afresh
    // from the points would lose the 2.
    Ustaw("SUMA", Variant(2));
    Ustaw("BOL", Variant("brak"));
    EXPECT_EQ(Pole("SUMA").AsInteger(), 2);
    Ustaw("BOL", Variant("silny"));
    EXPECT_EQ(Pole("SUMA").AsInteger(), 5);
    Ustaw("BOL", Variant("brak"));
    EXPECT_EQ(Pole("SUMA").AsInteger(), 2);
    Ustaw("BOL", Variant("nieznany"));
    EXPECT_EQ(Pole("SUMA").AsInteger(), 2) << "a value without points counts 0";

    // SUMAN is still empty here and counts as 0, so the result is 0 + 1.5 = 1.5.
    Ustaw("DUSZ", Variant("silna"));
    EXPECT_DOUBLE_EQ(Pole("SUMAN").AsFloat(), 1.5);
    Ustaw("DUSZ", Variant("brak"));
    EXPECT_DOUBLE_EQ(Pole("SUMAN").AsFloat(), 0.0);
    memo.Post();
    EXPECT_NE(master.FieldByName("DANE").AsString().find("SUMA=2"), std::string::npos);
}

TEST_F(EdytorTest, FollowsTheSetColumn)
{
    edytor.SetDataSource(&master);
    edytor.SetDataField("ZESTAW");
    EXPECT_EQ(edytor.Zestaw(), "");
    master.Edit();
    master.FieldByName("ZESTAW").SetAsString("BADANIE");
    master.Post();
    EXPECT_EQ(edytor.Zestaw(), "BADANIE");
    EXPECT_EQ(memo.FieldCount(), 14);
    // Writing a concept writes the memo column of the same row; the set stays.
    Ustaw("UWAGI", Variant("x"));
    memo.Post();
    EXPECT_EQ(odczyty, 1);
    master.Close();
    // A closed master has no row to read the set from, so the editor falls back to no set.
    EXPECT_EQ(edytor.Zestaw(), "");
}

class EdytorStronTest : public EdytorTest {
protected:
    void SetUp() override
    {
        EdytorTest::SetUp();
        edytor.SetPageControl(&pc);
    }
    // The tabs go while their page control is still there.
    void TearDown() override { edytor.SetZestaw(""); }
    FakePageControl pc;
};

TEST_F(EdytorStronTest, PagesAreBuiltWithAlignmentSuspendedAndDroppedOnSwitch)
{
    edytor.SetZestaw("BADANIE");
    EXPECT_EQ(pc.zbudowane, (std::vector<std::string>{"OGOLNE", "SKALA", "DRUGA"}));
    // One pair of calls surrounds the building of all three pages, not one pair per page.
    EXPECT_EQ(pc.wylaczone, 1);
    EXPECT_EQ(pc.wlaczone, 1);
    edytor.SetReadOnly(true);
    EXPECT_TRUE(pc.readOnly["SKALA"]);
    edytor.SetZestaw("");
    EXPECT_EQ(pc.usuniete, (std::vector<std::string>{"DRUGA", "SKALA", "OGOLNE"}));
}

TEST_F(EdytorStronTest, AFailingPageStopsTheSwitchAndLeavesTheMemoUntouched)
{
    const std::string przed = master.FieldByName("DANE").AsString();
    // SKALA is the second of three pages: OGOLNE is already built when it throws, and DRUGA is not
    // reached.
    pc.blednaStrona = "SKALA";
    EXPECT_THROW(edytor.SetZestaw("BADANIE"), Error);
    EXPECT_EQ(pc.zbudowane, std::vector<std::string>{"OGOLNE"});
    EXPECT_EQ(pc.wlaczone, 1) << "alignment is resumed";
    EXPECT_FALSE(memo.Active());
    // The record is closed and cut off from the master, so a half-built form cannot write back and
    // DANE keeps its text.
    EXPECT_EQ(memo.DataSource(), nullptr);
    EXPECT_EQ(master.FieldByName("DANE").AsString(), przed);
}

// An action that takes charge of the read-only state. It starts inactive, which makes the editor
// read-only.
class AkcjaTestowa : public TMemoAkcja {
public:
    bool AlterReadOnly() const override { return true; }
    bool QelActionActive() const override { return aktywna; }
    bool aktywna = false;
};

TEST_F(EdytorStronTest, ReadOnlyFollowsTheAction)
{
    AkcjaTestowa akcja;
    edytor.SetQeAction(&akcja);
    edytor.SetZestaw("BADANIE");
    EXPECT_TRUE(edytor.ReadOnly());
    EXPECT_TRUE(pc.readOnly["OGOLNE"]);
    akcja.aktywna = true;
    // Setting aktywna tells the editor nothing, and choosing BADANIE again would be ignored, so
    // the set is dropped and reloaded to have the state read anew.
    edytor.SetZestaw("");
    edytor.SetZestaw("BADANIE");
    EXPECT_FALSE(edytor.ReadOnly());
    // akcja lives in the test body and dies before TearDown, so the editor has to forget it first;
    // the notification clears the stored pointer.
    edytor.Notification(&akcja);
    EXPECT_EQ(edytor.QeAction(), nullptr);
}

TEST_F(EdytorStronTest, InicjowanieTakesDefaultsAndNeverOverwrites)
{
    edytor.SetZestaw("BADANIE");
    pc.aktywna = "OGOLNE";
    master.Edit();
    // Emptying the column removes the 182 from SetUp, so WZROST is empty and may take its default.
    master.FieldByName("DANE").SetAsString("");
    master.Post();
    // A quarter of a day, 06:00, entered beforehand to show that initialising leaves a filled
    // field alone.
    Ustaw("GODZ", Variant::FromDateTime(0.25));
    memo.Post();
    edytor.Inicjowanie();
    EXPECT_EQ(Pole("WZROST").AsInteger(), 170) << "the default";
    EXPECT_TRUE(Pole("WYWIAD").IsNull()) << "no template configured";
    EXPECT_DOUBLE_EQ(Pole("GODZ").AsDateTime(), 0.25);
    EXPECT_TRUE(Pole("STAN").IsNull()) << "another page is not touched";
}

TEST_F(EdytorStronTest, InicjowanieReadsAPreviousStay)
{
    edytor.SetZestaw("BADANIE");
    pc.aktywna = "OGOLNE";
    // WZROST already holds 182.
    const std::string poprzedni = "[MEMDANE]\r\nWZROST=150\r\nWAGA=80,5\r\nPALI=T\r\n[MEMDANE.WYWIAD]\r\n.bez zmian\r\n";
    // In the old text numbers use a decimal comma, T stands for true, and a long text has its own
    // section whose lines begin with a dot that is dropped on reading. WZROST=150 loses to the 182
    // already present.
    edytor.Inicjowanie(poprzedni);
    EXPECT_EQ(Pole("WZROST").AsInteger(), 182);
    EXPECT_DOUBLE_EQ(Pole("WAGA").AsFloat(), 80.5);
    EXPECT_TRUE(Pole("PALI").AsBoolean());
    EXPECT_EQ(Pole("WYWIAD").AsString(), "bez zmian");
    EXPECT_TRUE(Pole("DATA").IsNull()) << "a value missing from the old memo stays empty";
    memo.Post();
    EXPECT_NE(master.FieldByName("DANE").AsString().find("WAGA=80,5"), std::string::npos);
}

TEST_F(EdytorStronTest, InicjowanieTemplates)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("qel_memo_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(dir);
    auto zapisz = [&](const std::string& nazwa, const std::string& tekst) {
        std::ofstream(dir / nazwa, std::ios::binary) << tekst;
        return (dir / nazwa).string();
    };
    // Domyslne in the first line picks a section by its position, counted from 1: 2 gives [Drugi].
    // The expected text has LF line ends and no trailing blank line, so both are normalised on the
    // way into the field.
    const std::string dobry = zapisz("dobry.txt", "Domyslne=2\r\n[Pierwszy]\r\nraz\r\n[Drugi]\r\nlinia 1\r\nlinia 2\r\n\r\n");
    const std::string krotki = zapisz("krotki.txt", "Domyslne=3\r\n[Pierwszy]\r\nraz\r\n");
    struct Przypadek {
        const char* nazwa;
        std::string plik;
        std::string wynik;
    };
    const std::vector<Przypadek> przypadki = {
        {"section 2 of the template", dobry, "linia 1\nlinia 2"},
        {"too few sections", krotki, ""},
        {"missing file", (dir / "niema.txt").string(), ""},
        {"a folder", dir.string(), ""},
    };
    for (const auto& c : przypadki) {
        TQelParamList ini;
        edytor.SetKonfiguracja(&ini);
        edytor.SetZestaw("");
        edytor.SetZestaw("BADANIE");
        pc.aktywna = "OGOLNE";
        // The keys contain the field's address, and the fields exist only once the set is loaded;
        // the template path is therefore written after SetZestaw and read later by Inicjowanie.
        ini.WriteAsString("PROGRAM", FieldAddress(Pole("WYWIAD")), c.plik);
        ini.WriteAsString("PROGRAM", FieldAddress(Pole("ZALECENIA")), c.plik);
        EXPECT_EQ(FieldAddress(Pole("WYWIAD")), "Historia.DANE.MEMDANE.WYWIAD");
        edytor.Inicjowanie();
        EXPECT_EQ(Pole("WYWIAD").IsNull() ? "" : Pole("WYWIAD").AsString(), c.wynik) << c.nazwa;
        EXPECT_EQ(Pole("ZALECENIA").IsNull() ? "" : Pole("ZALECENIA").AsString(), c.wynik) << c.nazwa;
        // Both edits are thrown away, or the text from this case could stay in the memo and block
        // the next template, as a filled field is not overwritten.
        memo.Cancel();
        master.Cancel();
    }
    // Each ini dies with its turn of the loop; the editor is detached so that TearDown does not
    // run with a pointer to the last one.
    edytor.SetKonfiguracja(nullptr);
    fs::remove_all(dir);
}

TEST(EdytorZyciaTest, TheRecordOutlivesTheEditor)
{
    TQelClientDataSet master;
    master.AddField("DANE", TFieldType::ftMemo);
    master.CreateDataSet();
    master.Append();
    master.FieldByName("DANE").SetAsString("[MEMDANE]\r\nSTAN=7\r\n");
    master.Post();
    TQelMemoRecordDataSet memo;
    memo.SetDataSource(&master);
    memo.SetDataField("DANE");
    {
        TQelMemoEditObject edytor;
        edytor.SetQelMemoRecordDataSet(&memo);
        edytor.OnOdczytZestawu = [](TQelMemoEditObject& e) { Laduj(e.ZestawStron(), kBadanie); };
        edytor.SetZestaw("BADANIE");
    }
    DataSetField* stan = memo.FieldByIdent("MEMDANE", "STAN");
    ASSERT_NE(stan, nullptr);
    // With the editor alive the key 7, which is not in STAN's dictionary, would show as an empty
    // text; the raw 7 means the record no longer asks it.
    EXPECT_EQ(stan->DisplayText(), "7") << "the plain text once the editor is gone";
    memo.Edit();
    // With an editor this change would add 3 points to SUMA; here it has to pass without reaching
    // the one that is gone.
    memo.FieldByIdent("MEMDANE", "BOL")->SetAsString("silny");
    memo.Post();
}

TEST(ZestawStronTest, LoadingHelpers)
{
    TZestawStron zs;
    EXPECT_FALSE(zs.PobierzPole(1, "A", "a")) << "no current page";
    // True means that the current page changed, not that a page was added: the repeat gives false,
    // and the later return to f1 gives true while the count stays 2.
    EXPECT_TRUE(zs.PobierzStrone(1, "F1", "Pierwsza"));
    EXPECT_FALSE(zs.PobierzStrone(1, "F1", "Pierwsza"));
    EXPECT_TRUE(zs.PobierzPole(5, "A", "a"));
    EXPECT_FALSE(zs.PobierzPole(5, "A", "a"));
    EXPECT_TRUE(zs.PobierzStrone(2, "F2", "Druga"));
    // Repeats are refused per page: the concept is new on F2, yet PolaZestawu keeps one
    // description that both pages point to.
    EXPECT_TRUE(zs.PobierzPole(5, "a", "a")) << "identifiers ignore letter case";
    EXPECT_TRUE(zs.PobierzStrone(1, "f1", "Pierwsza")) << "back to the first page, found by identifier";
    EXPECT_EQ(zs.strony.size(), 2u);
    EXPECT_EQ(zs.PolaZestawu.size(), 1u);
    EXPECT_EQ(zs.strony[1].second->Pojecie(5), zs.PolaZestawu[0].second);
    EXPECT_EQ(zs.strony[0].second->Pojecie(6), nullptr);
    zs.UsunStrony();
    EXPECT_TRUE(zs.strony.empty());
    EXPECT_TRUE(zs.PolaZestawu.empty());
    // The current page is cleared as well, since it would otherwise point to a removed one.
    EXPECT_EQ(zs.BiezacaStrona, nullptr);
}

} // namespace
