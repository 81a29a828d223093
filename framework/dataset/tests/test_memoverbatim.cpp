// Memo datasets change their own entries only: every other byte of the
// master text (line ends of any kind, unknown and malformed lines, blank
// lines, text before the first section) stays as it was.
#include "DataSetTestSupport.h"
#include "QelMemoDataSets.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using namespace qel::testing;

namespace {

// LF, CR LF and a missing last line end mixed; lines the format does not know.
const std::string kOddText =
    "naglowek bez sekcji\n"
    "; komentarz\r\n"
    "[Osobowe]\n"
    "Wzrost=180\n"
    "linia bez znaku rownosci\r\n"
    "  Obce = z odstepami  \r\n"
    "\n"
    "Waga=72,5\r\n"
    "=bez klucza\n"
    "[Nieznana]\r\n"
    "x=1\n"
    "[Konta]\r\n"
    "PKO;Bank;1\r\n"
    "[Koniec]\n"
    "ostatnia=bez konca linii";

// Keeps one posted master row with kOddText; each test binds its own kind of memo dataset to it.
class MemoVerbatimTest : public ::testing::Test {
protected:
    void SetUp() override {
        master.TableName = "PACJENCI";
        master.AddField("DANE", TFieldType::ftMemo);
        master.CreateDataSet();
        master.Append();
        master.FieldByName("DANE").SetAsString(kOddText);
        master.Post();
        // Empties the change log, so the row counts as unmodified data before a memo dataset edits
        // it.
        master.MergeChangeLog();
    }
    std::string MasterText() { return master.FieldByName("DANE").AsString(); }
    TQelClientDataSet master;
};

// One assignment to one field, where a null value deletes the entry; from and to mark the only
// stretch of kOddText that may differ afterwards.
struct VerbatimCase {
    const char* name;
    const char* field;
    Variant value;
    std::string from;
    std::string to;
};

class MemoRecordVerbatimTest : public MemoVerbatimTest, public ::testing::WithParamInterface<VerbatimCase> {};

TEST_P(MemoRecordVerbatimTest, OnlyItsOwnLineChanges) {
    const auto& c = GetParam();
    TQelMemoRecordDataSet memo;
    // Imie, Nowy and Uwagi have no entry in kOddText, so writing them must insert one; the other
    // three are changed in place. Uwagi combines type U with a key, which makes its section name
    // Uwagi.Tekst.
    memo.QelMemoStructure = {"Wzrost;I;0;Osobowe;Wzrost", "Waga;N;0;Osobowe;Waga", "Ostatnia;C;20;Koniec;ostatnia",
                             "Imie;C;20;Osobowe;Imie", "Nowy;C;20;Koniec;Nowy", "Uwagi;U;0;Uwagi;Tekst"};
    memo.QelCreateRecordFields();
    memo.SetDataSource(&master);
    memo.SetDataField("DANE");
    // Stops the case here if the text was not bound and parsed, since the comparison below would
    // then say nothing about the writing.
    ASSERT_EQ(memo.FieldByName("Wzrost").AsInteger(), 180);
    memo.Edit();
    memo.FieldByName(c.field).SetValue(c.value);
    memo.Post();
    EXPECT_EQ(MasterText(), Replace(kOddText, c.from, c.to));
}

// A replaced line keeps its own end, LF for Wzrost and CR LF for Waga, and 70.5 is written with a
// decimal comma. Imie goes after the last line of Osobowe and copies its LF. After a last line
// without an end, an LF is put in between and the new last line again has none; a new section does
// end its last line.
INSTANTIATE_TEST_SUITE_P(
    Entries, MemoRecordVerbatimTest,
    ::testing::Values(VerbatimCase{"KeyEndingInLF", "Wzrost", Variant(181), "Wzrost=180\n", "Wzrost=181\n"},
                      VerbatimCase{"KeyEndingInCRLF", "Waga", Variant(70.5), "Waga=72,5\r\n", "Waga=70,5\r\n"},
                      VerbatimCase{"DeletedKeyTakesItsLineEnd", "Wzrost", Variant(), "Wzrost=180\n", ""},
                      VerbatimCase{"LastLineWithoutEnd", "Ostatnia", Variant("nowa"), "ostatnia=bez konca linii",
                                   "ostatnia=nowa"},
                      VerbatimCase{"NewKeyTakesTheEndOfTheLineBefore", "Imie", Variant("Jan"), "=bez klucza\n",
                                   "=bez klucza\nImie=Jan\n"},
                      VerbatimCase{"NewKeyAfterALastLineWithoutEnd", "Nowy", Variant("x"), "ostatnia=bez konca linii",
                                   "ostatnia=bez konca linii\nNowy=x"},
                      VerbatimCase{"NewSectionAtTheEnd", "Uwagi", Variant("a\nb"), "ostatnia=bez konca linii",
                                   "ostatnia=bez konca linii\n[Uwagi.Tekst]\n.a\n.b\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A row of the section is one line, its values split by semicolons in the order the fields were
// added. The unset Marza still takes its place as an empty last value, hence ING;ING; with the
// closing semicolon. The new line ends in CR LF like the row before it, although LF lines occur
// elsewhere in the text.
TEST_F(MemoVerbatimTest, FileDataSetRewritesOnlyItsSection) {
    TQelMemoFileDataSet accounts;
    accounts.AddField("Ident", TFieldType::ftString, 3);
    accounts.AddField("Nazwa", TFieldType::ftString, 25);
    accounts.AddField("Marza", TFieldType::ftFloat);
    accounts.SectionName = "Konta";
    accounts.KeyField = "Ident";
    // Field first and source second, the reverse of the record test: the binding works in either
    // order.
    accounts.SetDataField("DANE");
    accounts.SetDataSource(&master);
    ASSERT_EQ(accounts.RecordCount(), 1);
    accounts.Append();
    accounts.FieldByName("Ident").SetAsString("ING");
    accounts.FieldByName("Nazwa").SetAsString("ING");
    accounts.Post();
    EXPECT_EQ(MasterText(), Replace(kOddText, "PKO;Bank;1\r\n", "PKO;Bank;1\r\nING;ING;\r\n"));
}

} // namespace
