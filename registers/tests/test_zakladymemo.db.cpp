// The unit's settings text as fields: the whole-section multi-line settings
// and the description of the unit's procedure.
#include "dZaklady.h"

#include "QelParamList.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;

namespace {

// Every kind of line the other subsystems keep beside the whole sections.
const std::string kDane =
    "[Domyslne]\r\n"
    "typWizyty=K\r\n"
    "\r\n"
    "[ListaSwiadczenMZ]\r\n"
    ".01.02\r\n"
    ".03.04\r\n"
    "\r\n"
    "[DefinicjePACS]\r\n"
    "serwer=pacs.local\r\n"
    "[DefinicjeDICOM]\r\n"
    ".AE=DICOM1\r\n"
    "[ListaSwiadczenMZ.Stare]\r\n"
    ".zostaje\r\n"
    "[Inne]\r\n"
    "Klucz = obcy \r\n";

// Replaces the first occurrence only. A missing text is reported, but EXPECT_NE does not stop the
// test, so the replacement is guarded and the text is returned unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    auto p = text.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos)
        text.replace(p, from.size(), to);
    return text;
}

class ZakladyMemo : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, DANE) VALUES (1, 'Pracownia', ?)", {Variant(kDane)});
    }
    // Reads the column directly, so the tests compare the exact stored text, line breaks and
    // spaces included.
    std::string StoredDane() { return Value("SELECT DANE FROM ZAKLADY WHERE KLUCZ = 1").AsString(); }
};

TEST_F(ZakladyMemo, ReadsTheWholeSectionSettings)
{
    TdmZaklady dm(*system_);
    dm.ZakladyOtworz(1);
    // The leading dots are dropped, lines are joined with a bare LF, and the empty line before the
    // next section is not part of the value.
    EXPECT_EQ(dm.ZakladyMemo.FieldByName("ListaSwiadczenMZ").AsString(), "01.02\n03.04");
    EXPECT_EQ(dm.ZakladyMemo.FieldByName("DefinicjePACS").AsString(), "serwer=pacs.local")
        << "lines without dots read as they are";
    EXPECT_EQ(dm.ZakladyMemo.FieldByName("DefinicjeDICOM").AsString(), "AE=DICOM1");
    // A section that is not in the text reads as NULL, not as an empty string.
    EXPECT_TRUE(dm.ZakladyMemo.FieldByName("SchematyImportu").IsNull());
    EXPECT_TRUE(dm.ZakladyMemo.FieldByName("BadaniaLaboratorium").IsNull());
    EXPECT_EQ(dm.ZakladyMemo.FieldByName("TypWizyty").AsString(), "K");
}

// One edit of one section. The expected text is kDane with "from" replaced by "to", so a case
// states only the part that may change. The name becomes part of the test's name, where googletest
// allows no spaces or punctuation.
struct SectionCase {
    const char* name;
    const char* field;
    Variant value;
    std::string from;   // the part of the stored text that changes
    std::string to;
    std::string readBack;
};

class ZakladyMemoSection : public ZakladyMemo, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(ZakladyMemoSection, SavesOnlyItsOwnSection)
{
    const auto& c = GetParam();
    {
        TdmZaklady dm(*system_);
        dm.ZakladyOtworz(1);
        dm.Zaklady.Edit();
        dm.ZakladyMemo.Edit();
        dm.ZakladyMemo.FieldByName(c.field).SetValue(c.value);
        dm.ZakladyMemo.Post();
        dm.ZakladyZapisz();
    }
    // Compares the whole text, so a change anywhere outside the section fails: the spaces in
    // "Klucz = obcy " have to survive, and so has [ListaSwiadczenMZ.Stare], whose name only begins
    // like that of an edited section.
    EXPECT_EQ(StoredDane(), Replace(kDane, c.from, c.to));

    // A second module has nothing loaded yet, so the value must come from the stored text.
    TdmZaklady again(*system_);
    again.ZakladyOtworz(1);
    EXPECT_EQ(again.ZakladyMemo.FieldByName(c.field).AsString(), c.readBack);
}

// Saved lines get a leading dot, even in [DefinicjePACS], which had none before. The first case
// puts three lines in place of two and keeps the empty line that parts the section from the next.
// An empty value removes the header as well. The dot is what keeps the last case whole:
// "[Domyslne]" is stored as ".[Domyslne]" and so cannot be read as the start of a section.
INSTANTIATE_TEST_SUITE_P(
    Settings, ZakladyMemoSection,
    ::testing::Values(
        SectionCase{"ReplacesKeepingTheSeparator", "ListaSwiadczenMZ", Variant("05.06\r\n07.08\r\n09.10"),
                    ".01.02\r\n.03.04\r\n\r\n", ".05.06\r\n.07.08\r\n.09.10\r\n\r\n", "05.06\n07.08\n09.10"},
        SectionCase{"LinesGainDots", "DefinicjePACS", Variant("serwer=nowy\nport=104"), "serwer=pacs.local\r\n",
                    ".serwer=nowy\r\n.port=104\r\n", "serwer=nowy\nport=104"},
        SectionCase{"EmptyDeletesTheSection", "DefinicjeDICOM", Variant(""), "[DefinicjeDICOM]\r\n.AE=DICOM1\r\n", "",
                    ""},
        SectionCase{"NewSectionAtTheEnd", "BadaniaLaboratorium", Variant("MORF\nGLU"), "Klucz = obcy \r\n",
                    "Klucz = obcy \r\n[BadaniaLaboratorium]\r\n.MORF\r\n.GLU\r\n", "MORF\nGLU"},
        SectionCase{"LineInHeaderFormStaysInside", "SchematyImportu", Variant("[Domyslne]"), "Klucz = obcy \r\n",
                    "Klucz = obcy \r\n[SchematyImportu]\r\n.[Domyslne]\r\n", "[Domyslne]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A procedure key and the description it must give.
struct ProceduraCase {
    const char* name;
    int procedura;
    std::string opis;
};

class ZakladyProcedura : public ZakladyMemo, public ::testing::WithParamInterface<ProceduraCase> {};

TEST_P(ZakladyProcedura, DescribesTheProcedure)
{
    const auto& c = GetParam();
    // The stray spaces around the name and the code are deliberate: the description must trim both
    // parts, giving "89.00 : Morfologia".
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (1, 'Morfologia ', ' 89.00')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (2, 'Glukoza', NULL)");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (3, NULL, '90.11')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (4, '', '')");
    TdmZaklady dm(*system_);
    dm.ZakladyOtworz(1);
    dm.Zaklady.Edit();
    dm.ZakladyMemo.Edit();
    dm.ZakladyMemo.FieldByName("Procedura").SetAsInteger(c.procedura);
    dm.ZakladyMemo.Post();
    // The description has to follow the new key as soon as the edit is posted, without saving or
    // reopening the unit.
    EXPECT_EQ(dm.ZakladyMemo.FieldByName("OpisProcedury").AsString(), c.opis);
    EXPECT_EQ(TQelParamList(dm.Zaklady.FieldByName("DANE").AsString()).ReadAsInteger("Domyslne", "ProceduraBadania"),
              c.procedura)
        << "the description is not part of the text";
}

// The " : " stands only between two parts that are both present; with one missing, the other
// stands alone. Key 99 has no row and gives an empty description, yet 99 itself must remain in the
// text.
INSTANTIATE_TEST_SUITE_P(Procedury, ZakladyProcedura,
                         ::testing::Values(ProceduraCase{"CodeAndName", 1, "89.00 : Morfologia"},
                                           ProceduraCase{"NameWithoutCode", 2, "Glukoza"},
                                           ProceduraCase{"CodeWithoutName", 3, "90.11"},
                                           ProceduraCase{"BothEmpty", 4, ""},
                                           ProceduraCase{"UnknownKey", 99, ""},
                                           ProceduraCase{"NoProcedure", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZakladyMemo, NoDescriptionForAProcedureTheDictionaryLacks)
{
    // Replaces the whole text from the set-up. ASCII_CHAR(13) and ASCII_CHAR(10) make the line
    // break inside the SQL expression.
    Exec("UPDATE ZAKLADY SET DANE = '[Domyslne]' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'ProceduraBadania=5' "
         "WHERE KLUCZ = 1");
    TdmZaklady dm(*system_);
    dm.ZakladyOtworz(1);
    // This test adds no procedures, so key 5 has no row to describe it. Opening the unit must not
    // fail on that, and the key is kept.
    EXPECT_EQ(dm.ZakladyMemo.FieldByName("Procedura").AsInteger(), 5);
    EXPECT_EQ(dm.ZakladyMemo.FieldByName("OpisProcedury").AsString(), "");
}

} // namespace
