// Multi-line fields that hold a whole section of the master's parameter text.
#include "DataSetTestSupport.h"
#include "QelErrors.h"
#include "QelMemoDataSets.h"
#include "QelParamList.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using namespace qel::testing;

namespace {

// Blank separator lines, a key beside the sections and a section after each
// multi-line one: all of it must survive a change byte for byte.
const std::string kUnitText =
    "[Domyslne]\r\n"
    "typWizyty=K\r\n"
    "\r\n"
    "[ListaSwiadczenMZ]\r\n"
    ".01\r\n"
    ".02;opis\r\n"
    "\r\n"
    "[DefinicjeDICOM]\r\n"
    "AE=PACS1\r\n"
    "port=104\r\n"
    "\r\n"
    "[Wskazniki]\r\n"
    "Obce = zostaje  \r\n";

// Fixture with one master row holding kUnitText and a memo dataset that maps five fields onto it,
// so the tests below start from the same known text.
class MemoSectionTest : public MemoMasterTest {
protected:
    void SetUp() override {
        master.Name = "Zaklady";
        OpenMaster("KLUCZ", {{1, kUnitText}});
        // Each entry gives field name, type letter, size, section and key, separated by
        // semicolons. An empty key makes the field hold the whole section: U stores its lines with
        // a leading dot, V stores them as they are. DefinicjePACS and SchematyImportu do not occur
        // in kUnitText, so their fields start null and a write has to create the section.
        OpenMemo({"TypWizyty;C;1;Domyslne;typWizyty",
                  "Lista;U;0;ListaSwiadczenMZ;",
                  "Dicom;V;0;DefinicjeDICOM;",
                  "Pacs;U;0;DefinicjePACS;",
                  "Schematy;V;0;SchematyImportu;"});
    }
};

// The stored CR LF line ends come back as a single LF, and the blank line before the next header
// does not belong to the value.
TEST_F(MemoSectionTest, ReadsTheWholeSection) {
    EXPECT_EQ(memo.FieldByName("TypWizyty").AsString(), "K");
    EXPECT_EQ(memo.FieldByName("Lista").AsString(), "01\n02;opis") << "dots removed, separator dropped";
    EXPECT_EQ(memo.FieldByName("Dicom").AsString(), "AE=PACS1\nport=104") << "raw lines, separator dropped";
    EXPECT_TRUE(memo.FieldByName("Pacs").IsNull());
    EXPECT_TRUE(memo.FieldByName("Schematy").IsNull());
    // This lookup goes by section and key instead of field name; letter case is ignored and the
    // empty key selects the whole-section field.
    EXPECT_EQ(memo.FieldByIdent("listaswiadczenmz", ""), &memo.FieldByName("Lista"));
}

// One write and its exact effect. The readBack value is in read form: LF between lines, no dots
// added by the storage and no trailing blank lines.
struct SectionWriteCase {
    const char* name;
    const char* field;
    Variant value;
    std::string from;   // the part of the master text that changes
    std::string to;
    std::string readBack;   // the field's value read again from the stored text
};

class SectionWriteTest : public MemoSectionTest, public ::testing::WithParamInterface<SectionWriteCase> {};

// The whole master text is compared, not just the section, so a stray change to a separator line,
// to typWizyty or to the blanks after zostaje fails the case too.
TEST_P(SectionWriteTest, ChangesOnlyItsOwnSection) {
    const auto& c = GetParam();
    Write(c.field, c.value);
    EXPECT_EQ(MasterText(), Replace(kUnitText, c.from, c.to));
    master.Post();
    // Read back from the stored text: the field holds what was written.
    memo.Reload();
    EXPECT_EQ(memo.FieldByName(c.field).AsString(), c.readBack);
}

// Null (Lista) or blanks alone (Dicom) delete the section with its header, lines and separator.
// Mixed line ends in a value are written as CR LF and its trailing blank lines are cut. The dotted
// kind turns 03 into .03, while the raw kind keeps .a and the blanks around b = c as given. A
// section the text lacks goes after the last one, with no blank line before it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SectionWriteTest,
    ::testing::Values(
        SectionWriteCase{"MemoKeepsSeparator", "Lista", Variant("03\r\n04\n05"), ".01\r\n.02;opis\r\n\r\n",
                         ".03\r\n.04\r\n.05\r\n\r\n", "03\n04\n05"},
        SectionWriteCase{"MemoTrailingBlankLinesDropped", "Lista", Variant("07\r\n\r\n"), ".01\r\n.02;opis\r\n",
                         ".07\r\n", "07"},
        SectionWriteCase{"MemoBlankDeletesSection", "Lista", Variant(), "[ListaSwiadczenMZ]\r\n.01\r\n.02;opis\r\n\r\n",
                         "", ""},
        SectionWriteCase{"RawKeepsSeparator", "Dicom", Variant("AE=PACS2\r\nport=11112"),
                         "AE=PACS1\r\nport=104\r\n\r\n", "AE=PACS2\r\nport=11112\r\n\r\n", "AE=PACS2\nport=11112"},
        SectionWriteCase{"RawLinesKeepTheirDots", "Dicom", Variant(".a\n b = c "), "AE=PACS1\r\nport=104\r\n",
                         ".a\r\n b = c \r\n", ".a\n b = c "},
        SectionWriteCase{"RawBlankDeletesSection", "Dicom", Variant("  \r\n"),
                         "[DefinicjeDICOM]\r\nAE=PACS1\r\nport=104\r\n\r\n", "", ""},
        SectionWriteCase{"NewMemoSectionAtTheEnd", "Pacs", Variant("serwer\nport"), "Obce = zostaje  \r\n",
                         "Obce = zostaje  \r\n[DefinicjePACS]\r\n.serwer\r\n.port\r\n", "serwer\nport"},
        SectionWriteCase{"NewRawSectionAtTheEnd", "Schematy", Variant("A;1\nB;2"), "Obce = zostaje  \r\n",
                         "Obce = zostaje  \r\n[SchematyImportu]\r\nA;1\r\nB;2\r\n", "A;1\nB;2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The leading dot keeps such a line from opening a section: it is stored as .[Wskazniki] and stays
// a line of Lista. Without the dot the text would hold a second Wskazniki header.
TEST_F(MemoSectionTest, MemoLineInHeaderFormStaysInItsSection) {
    Write("Lista", Variant("[Wskazniki]\nx"));
    memo.Reload();
    EXPECT_EQ(memo.FieldByName("Lista").AsString(), "[Wskazniki]\nx");
    TQelParamList list(MasterText());
    EXPECT_EQ(list.ReadAsString("Wskazniki", "Obce"), " zostaje  ") << "the other section is untouched";
}

// Raw lines have no dot to shield them, so a line that would read as a header is refused, even
// with blanks around it. The test accepts the error from the assignment or from Post.
TEST_F(MemoSectionTest, RawLineInHeaderFormIsRefused) {
    memo.Edit();
    EXPECT_THROW(
        {
            memo.FieldByName("Dicom").SetAsString("AE=X\n [Domyslne] ");
            memo.Post();
        },
        Error);
    EXPECT_EQ(MasterText(), kUnitText) << "nothing is written";
}

// The old value has the same form as AsString, without dots and separator. The second write shows
// that the change to Dicom leaves the old value of Lista alone.
TEST_F(MemoSectionTest, OldValueIsTheSectionBeforeTheChange) {
    Write("Dicom", Variant("AE=NOWY"));
    EXPECT_EQ(memo.QelOldValue(memo.FieldByName("Dicom")), "AE=PACS1\nport=104");
    Write("Lista", Variant("09"));
    EXPECT_EQ(memo.QelOldValue(memo.FieldByName("Lista")), "01\n02;opis");
}

// The structure describes Procedura only; the calculated field is added behind it and has no entry
// to map to. Post must write Procedura alone, without an OpisProcedury line in the text.
TEST(MemoRecordCalculated, FieldPastTheStructureIsNotTheText) {
    TQelClientDataSet master;
    master.AddField("DANE", TFieldType::ftMemo);
    master.CreateDataSet();
    master.Append();
    master.FieldByName("DANE").SetAsString("[Domyslne]\r\nProceduraBadania=12\r\n");
    master.Post();

    TQelMemoRecordDataSet memo;
    memo.QelMemoStructure = {"Procedura;I;0;Domyslne;ProceduraBadania"};
    memo.QelCreateRecordFields();
    memo.AddField("OpisProcedury", TFieldType::ftString, 200, TFieldKind::fkCalculated);
    memo.OnCalcFields = [](TQelFields& fields) {
        fields.FieldByName("OpisProcedury").SetAsString("nr " + fields.FieldByName("Procedura").AsString());
    };
    memo.SetDataSource(&master);
    memo.SetDataField("DANE");
    // No Open call is made: binding the source and the field is enough to make the dataset active.
    ASSERT_TRUE(memo.Active());
    EXPECT_EQ(memo.FieldByName("OpisProcedury").AsString(), "nr 12");

    memo.Edit();
    memo.FieldByName("Procedura").SetAsInteger(13);
    memo.Post();
    EXPECT_EQ(master.FieldByName("DANE").AsString(), "[Domyslne]\r\nProceduraBadania=13\r\n");
    // The calculated text follows the edit from 12 to 13, so it was computed again from the new
    // value.
    EXPECT_EQ(memo.FieldByName("OpisProcedury").AsString(), "nr 13");
}

} // namespace
