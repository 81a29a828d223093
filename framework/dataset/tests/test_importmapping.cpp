/*
 * Checks the mapping between the columns of an import file and the fields of a target data set. A
 * schema text names a source for each target: a column, a quoted literal or nothing. The fixture
 * ties one input row to such a schema, and the tests then read values through it, validate it,
 * convert values by field type and copy whole records. The last test covers the functions that
 * build and update the list of targets and does without the fixture.
 */
#include "QelDateTime.h"
#include "QelImportMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// The lines under POLACZENIA cover the forms a source can take: a column with stray blanks around
// it, an empty source, literals in double or single quotes, a literal with just an opening quote,
// and an unquoted name that matches no column. FORMATDATY=2 makes dates read as day, month, year.
const char* const kSchema =
    "[OGOLNE]\n"
    "FORMATDATY=2\n"
    "USUWANIEPOODCZYCIE=N\n"
    "[POLACZENIA]\n"
    "NAZWISKO= nazw \n"
    "IMIE=\n"
    "MIASTO=\"Warszawa\"\n"
    "ULICA=\"Długa\n"
    "KRAJ='PL'\n"
    "KOD='IMIE'\n"
    "ZLE=BRAKKOLUMNY\n"
    "DATAURODZENIA=DATA\n"
    "KWOTA=KWOTA\n"
    "PC.NAZWISKO='Nowak'\n";

class ImportMapping : public ::testing::Test {
protected:
    void SetUp() override
    {
        input.AddField("NAZW", TFieldType::ftString, 20);
        input.AddField("IMIE", TFieldType::ftString, 20);
        input.AddField("DATA", TFieldType::ftString, 10);
        input.AddField("KWOTA", TFieldType::ftString, 10);
        // Keeps the blanks around the first value, so that the trimming seen in the tests is the
        // mapping's work.
        input.DisableStringTrim = true;
        input.CreateDataSet();
        input.Append();
        input.Fields(0).SetAsString(" Kowalski ");
        input.Fields(1).SetAsString("Jan");
        input.Fields(2).SetAsString("03.02.2001");
        input.Fields(3).SetAsString("1 234,5");
        // The single posted row stays current, and the mapping reads its values from there.
        input.Post();
        // The mapping works through a pointer to the input. The input is declared before it and
        // therefore outlives it.
        mapping.PlikImportu = &input;
        mapping.SetSchema(kSchema);
    }
    TQelClientDataSet input;
    TQelImportMapping mapping;
};

TEST_F(ImportMapping, InputValueThroughTheSchema)
{
    struct Case {
        std::string name;
        bool convert;
        std::string value;
    };
    const std::vector<Case> cases = {
        {"nazwisko", true, "Kowalski"},      // a column, trimmed
        {"IMIE", true, ""},                  // empty source: no column matches, even IMIE
        {"MIASTO", true, "Warszawa"},        // quoted literal
        {"ULICA", true, "Długa"},            // only a leading quote
        {"KRAJ", true, "PL"},                // in apostrophes
        {"KOD", true, "IMIE"},               // a quoted column name stays a literal
        {"ZLE", true, "BRAKKOLUMNY"},        // refused by the schema check below
        {"NIEZNANY", true, ""},              // no line in the schema
        {"", true, ""},
        {"IMIE", false, "Jan"},              // without conversion the name itself
        {"NAZWISKO", false, ""},
    };
    // With convert set, the name is looked up as a schema target; without it, directly as an input
    // column. That is why IMIE gives an empty text in one case and "Jan" in the other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mapping.InputValue(c.name, c.convert), c.value);
    }
    // The blank is dropped as a thousands separator and the comma taken as the decimal point: "1
    // 234,5" becomes 1234.5.
    EXPECT_EQ(mapping.InputFloat("KWOTA"), 1234.5);
    // Text that is no number reads as 0 instead of raising an error.
    EXPECT_EQ(mapping.InputInteger("NAZWISKO"), 0);
    EXPECT_EQ(mapping.InputDate("DATAURODZENIA"), EncodeDate(2001, 2, 3));
    EXPECT_EQ(mapping.FormatDaty(), 2);
    EXPECT_TRUE(mapping.IsInputField("NAZWISKO"));
    // NAZWISKO is a schema target whose column is called NAZW, so it is unknown when looked up
    // without the schema.
    EXPECT_FALSE(mapping.IsInputField("NAZWISKO", false));
    // The addresses are compared: the result has to be the input's own field, not a copy.
    EXPECT_EQ(mapping.InputField("nazwisko"), &input.Fields(0));
    EXPECT_TRUE(mapping.IsInputField(3));
    // The index counts from zero, so with four columns 3 is the last valid one.
    EXPECT_FALSE(mapping.IsInputField(4));

    mapping.PlikImportu = nullptr;
    // Without an input file even a quoted literal yields an empty text.
    EXPECT_EQ(mapping.InputValue("MIASTO"), "");
}

TEST_F(ImportMapping, SchemaCheckRefusesAnUnquotedSourceThatIsNoColumn)
{
    std::vector<std::string> remarks;
    // Empty sources and quoted ones pass, including the one that lacks its closing quote; the
    // unquoted unknown name is what fails the check.
    EXPECT_FALSE(mapping.CheckSchemaSources(remarks));
    EXPECT_EQ(remarks, (std::vector<std::string>{"Brak pola -> BRAKKOLUMNY"}));

    remarks.clear();
    // With true the names are schema targets, and IMIE passes although its source is empty, while
    // NIEMA has no line at all. With false, as below, the names are input columns.
    EXPECT_FALSE(mapping.CheckRequiredFields("NAZWISKO, IMIE,NIEMA", true, remarks));
    EXPECT_EQ(remarks, (std::vector<std::string>{"Brak pola -> NIEMA"}));
    remarks.clear();
    EXPECT_TRUE(mapping.CheckRequiredFields("NAZW,IMIE", false, remarks));
    EXPECT_TRUE(remarks.empty());
}

TEST_F(ImportMapping, DoPolaByFieldType)
{
    TQelClientDataSet target;
    target.AddField("B", TFieldType::ftBoolean);
    target.AddField("I", TFieldType::ftInteger);
    target.AddField("F", TFieldType::ftFloat);
    target.AddField("D", TFieldType::ftDate);
    target.AddField("T", TFieldType::ftTime);
    target.CreateDataSet();
    // DoPola writes into the current record, so one has to be open for writing.
    target.Append();
    struct BoolCase {
        std::string value;
        bool expected;
    };
    // Case and surrounding blanks do not matter, but the whole word has to match. "E", "ES" and
    // "Y;T" would slip through if the value were merely searched for inside a list of accepted
    // words.
    const std::vector<BoolCase> booleans = {
        {"tak", true}, {"yes", true}, {"TRUE", true}, {"t", true}, {"Y", true}, {" Tak ", true},
        {"nie", false}, {"1", false}, {"E", false}, {"", false}, {"N", false}, {"ES", false}, {"Y;T", false},
    };
    for (const BoolCase& c : booleans) {
        SCOPED_TRACE(c.value);
        mapping.DoPola(target.Fields(0), c.value);
        EXPECT_EQ(target.Fields(0).AsBoolean(), c.expected);
    }
    mapping.DoPola(target.Fields(1), "12");
    EXPECT_EQ(target.Fields(1).AsInteger(), 12);
    // Follows a stored 12, so the 0 shows that an unreadable number replaces the old value.
    mapping.DoPola(target.Fields(1), "x");
    EXPECT_EQ(target.Fields(1).AsInteger(), 0);
    mapping.DoPola(target.Fields(2), " 2 500.25");
    EXPECT_EQ(target.Fields(2).AsFloat(), 2500.25);
    // The date is read in the format given by the mapping's schema, here 3 February.
    mapping.DoPola(target.Fields(3), "03.02.2001");
    EXPECT_EQ(target.Fields(3).AsDateTime(), EncodeDate(2001, 2, 3));
    // Time fields are not filled, even from a well-formed time.
    mapping.DoPola(target.Fields(4), "12:30");
    EXPECT_TRUE(target.Fields(4).IsNull());
}

TEST_F(ImportMapping, PrzepiszWgSchematu)
{
    struct Case {
        const char* name;
        std::string prefix;
        std::string pola;
        bool tylkoDlaPrefiksu;
        std::vector<std::string> expected;   // NAZWISKO, IMIE, MIASTO
    };
    // With prefix "PC." and the flag set, just PC.NAZWISKO applies, so MIASTO stays empty. With
    // the flag off, both groups apply and the prefixed source is what ends up in NAZWISKO. The
    // prefix matches in either case, and the list of chosen targets may begin and end with a
    // semicolon.
    const std::vector<Case> cases = {
        {"plain targets", "", "", false, {"Kowalski", "Stary", "Warszawa"}},
        {"prefix only", "PC.", "", true, {"Nowak", "Stary", ""}},
        {"prefix and plain", "pc.", "", false, {"Nowak", "Stary", "Warszawa"}},
        {"chosen targets", "", ";MIASTO;IMIE;", false, {"", "Stary", "Warszawa"}},
    };
    // ZLE has no field in the target data set and must be passed over without an error.
    const std::vector<std::string> targets = {"NAZWISKO", "IMIE", "MIASTO", "PC.NAZWISKO", "ZLE"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQelClientDataSet target;
        target.AddField("NAZWISKO", TFieldType::ftString, 20);
        target.AddField("IMIE", TFieldType::ftString, 20);
        target.AddField("MIASTO", TFieldType::ftString, 20);
        target.CreateDataSet();
        target.Append();
        // A value already present in IMIE tells a skipped field from one overwritten with an empty
        // text: its source is empty, so "Stary" has to survive.
        target.Fields(1).SetAsString("Stary");
        mapping.PrzepiszWgSchematu(target, targets, c.prefix, c.pola, c.tylkoDlaPrefiksu);
        EXPECT_EQ((std::vector<std::string>{target.Fields(0).AsString(), target.Fields(1).AsString(),
                                            target.Fields(2).AsString()}),
                  c.expected);
    }
}

TEST(ImportTargets, UtworzSchematAndAktualizuj)
{
    TQelClientDataSet ds;
    ds.AddField("KLUCZ", TFieldType::ftInteger);
    ds.AddField("NAZWISKO", TFieldType::ftString, 40);
    ds.AddField("PESELNR", TFieldType::ftString, 11);
    ds.AddField("nr", TFieldType::ftInteger);
    ds.AddField("DATA", TFieldType::ftDate);
    ds.AddField("ZMIENIANO", TFieldType::ftDateTime);
    ds.AddField("KWOTA", TFieldType::ftBCD, 2);
    ds.AddField("CZAS", TFieldType::ftDateTime);
    ds.AddField("OPIS", TFieldType::ftString, 10, TFieldKind::fkCalculated);
    ds.AddField("AKTYWNY", TFieldType::ftBoolean);
    // KLUCZ, DATA, ZMIENIANO, the BCD field and the calculated one are missing from both results,
    // while CZAS, of the same type as ZMIENIANO, is kept. Here the old entry stays first, the
    // fields follow in alphabetical order with the prefix, and the extra names come last without
    // it; the blank extra is dropped. With both flags off, the old entry disappears and the fields
    // keep their definition order.
    EXPECT_EQ(UtworzSchemat(&ds, {"STARY"}, "peselnr;", "EXTRA1; ;EXTRA2", true, true, "P."),
              (std::vector<std::string>{"STARY", "P.AKTYWNY", "P.CZAS", "P.NAZWISKO", "P.NR", "EXTRA1", "EXTRA2"}));
    EXPECT_EQ(UtworzSchemat(&ds, {"STARY"}, "", "", false, false, ""),
              (std::vector<std::string>{"NAZWISKO", "PESELNR", "NR", "CZAS", "AKTYWNY"}));
    // Without a data set the extra names alone make up the result.
    EXPECT_EQ(UtworzSchemat(nullptr, {}, "", "A;B", false, true, ""), (std::vector<std::string>{"A", "B"}));

    // The update keeps old sources, adds new targets empty and drops the rest.
    EXPECT_EQ(AktualizujPolaczenia({"NAZWISKO", "IMIE", "MIASTO"}, {"nazwisko=NAZW", "IMIE=", "ULICA=UL"}),
              (std::vector<std::string>{"NAZWISKO=NAZW", "IMIE=", "MIASTO="}));
}

} // namespace
