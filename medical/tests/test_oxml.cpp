// The XML field tree: one document exercising every writing rule against its
// golden file, the same under the Polish locale, parsed back by libxml2; the
// tree's look-ups and the free routines.
#include "oXML.h"

#include "EdytorMemo.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelMemoDataSets.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace qel;

namespace {

// A TDateTime counts days, with the time as a fraction of a day: 14:05 is 50700 seconds, and 50700
// / 86400 gives about 0.587.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDate(y, m, d) + ((h * 60.0 + n) * 60.0 + s) / 86400.0;
}

// Describes one memo entry: its page, key, caption, the record field with the value, the value
// type, and for coded values the "code=text" pairs.
struct Concept {
    const char* page;
    int key;
    const char* name;
    const char* field;
    const char* type;
    std::vector<std::string> range;
};

// A filled structured memo: pages and concepts, and the record holding values.
class Memo {
public:
    // Builds in dependency order: the row of master that stores the memo, the record fields, their
    // values, then the page descriptions, and last the link from editor to the record.
    Memo()
    {
        master.AddField("DANE", TFieldType::ftMemo);
        master.CreateDataSet();
        master.Append();
        master.Post();
        memo.QelMemoStructure = {"WAGA;N;0;MEM;WAGA",     "WZROST;I;0;MEM;WZROST", "PALI;B;0;MEM;PALI",
                                 "STAN;C;5;MEM;STAN",     "SKALA;C;5;MEM;SKALA",   "DATA;D;0;MEM;DATA",
                                 "UWAGI;U;0;MEM;UWAGI",   "PUSTE;C;10;MEM;PUSTE",  "KONTROLA;C;20;MEM;KONTROLA",
                                 "CISN;I;0;MEM;CISN",     "NIEZNANY;C;5;MEM;NIEZNANY"};
        // Creates the fields from QelMemoStructure, so the structure must be set before and
        // FieldByName can be used after.
        memo.QelCreateRecordFields();
        memo.SetDataField("DANE");
        memo.SetDataSource(&master);
        // master is opened for editing before memo and posted after it, so its row is still open
        // when the record is posted.
        master.Edit();
        memo.Edit();
        memo.FieldByName("WAGA").SetAsFloat(72.5);
        memo.FieldByName("WZROST").SetAsInteger(182);
        memo.FieldByName("PALI").SetAsBoolean(true);
        // "2" has a text in the range of its concept ("średni"), while SKALA gets "9", which has
        // none; both cases reach the tree. PUSTE is never given a value.
        memo.FieldByName("STAN").SetAsString("2");
        memo.FieldByName("SKALA").SetAsString("9");
        memo.FieldByName("DATA").SetAsDateTime(EncodeDate(2026, 3, 9));
        memo.FieldByName("UWAGI").SetAsString("Bez \"zmian\" & <uwag>");
        memo.FieldByName("KONTROLA").SetAsString("za tydzień");
        memo.FieldByName("CISN").SetAsInteger(120);
        memo.FieldByName("NIEZNANY").SetAsString("x");
        memo.Post();
        master.Post();
        const Concept concepts[] = {
            {"Badanie fizykalne", 1, "Waga ciała", "WAGA", "N", {}},
            {"Badanie fizykalne", 2, "Wzrost", "WZROST", "I", {}},
            {"Badanie fizykalne", 3, "Pali papierosy", "PALI", "B", {}},
            {"Badanie fizykalne", 4, "Stan ogólny", "STAN", "W", {"1=dobry", "2=średni"}},
            {"Badanie fizykalne", 5, "Skala bólu", "SKALA", "W", {"1=mały"}},
            {"Badanie fizykalne", 6, "Data badania", "DATA", "D", {}},
            {"Badanie fizykalne", 7, "Uwagi lekarza", "UWAGI", "U", {}},
            {"Badanie fizykalne", 8, "Puste pole", "PUSTE", "C", {}},
            {"Badanie fizykalne", 9, "Nieznany typ", "NIEZNANY", "Q", {}},
            {"2. kontrola", 10, "Termin", "KONTROLA", "C", {}},
            {"2. kontrola", 11, "-ciśnienie", "CISN", "I", {}},
            {"2. kontrola", 12, "???", "WZROST", "I", {}},
            {"???", 13, "Wzrost", "WZROST", "I", {}},
        };
        int page = 0;
        std::string last;
        TZestawStron& zs = editor.ZestawStron();
        for (const Concept& c : concepts) {
            // A new page begins when the page name differs from the one before, so concepts of one
            // page must stand together in the table. The thirteen entries make three pages, S1 to
            // S3.
            if (last != c.page) {
                ++page;
                last = c.page;
            }
            zs.PobierzStrone(page, "S" + std::to_string(page), c.page);
            zs.PobierzPole(c.key, std::string("P") + std::to_string(c.key), c.name);
            // The page and the field were fetched just above, so the current field is the one to
            // describe; taking this reference earlier would fill in another entry.
            TOpisPojecia& p = *zs.BiezacaStrona->BiezacePole;
            p.pole = c.field;
            p.TypWartosci = c.type;
            p.zakres = c.range;
        }
        editor.SetQelMemoRecordDataSet(&memo);
    }
    // Unlinks the record before the members are destroyed.
    ~Memo() { editor.SetQelMemoRecordDataSet(nullptr); }

    TQelClientDataSet master;
    TQelMemoRecordDataSet memo;
    TQelMemoEditObject editor;
};

void Build(TQelXMLNode& root, Memo& memo)
{
    // The last field line writes this name again, in other case, as the integer 5. The field keeps
    // this first position and takes the later type and value, so moving either line changes the
    // golden file.
    root.FieldByName("Powtorzony").SetAsString("najpierw tekst");
    root.FieldByName("Tekst").SetAsString("Pacjent \"Kowalski\" ['pilne'] & <szybko> > teraz");
    root.FieldByName("Pusty").SetAsString("");
    root.FieldByName("Spacje").SetAsString("   ");
    root.FieldByName("Liczba").SetAsInteger(0);
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing it through a double
    // would show as a last digit of 2.
    root.FieldByName("Duza").SetAsInteger(9007199254740993LL);
    root.FieldByName("Kwota").SetAsFloat(2.5);
    root.FieldByName("Dokladnosc").SetAsFloat(2.3456);
    root.FieldByName("Zero").SetAsFloat(0);
    root.FieldByName("Ujemna").SetAsFloat(-1234567.5);
    // The time of 14:05 is given to a date field on purpose; the next lines cover a full date and
    // time, midnight, and zero as no date.
    root.FieldByName("Data").SetAsDate(At(2026, 3, 10, 14, 5));
    root.FieldByName("Czas").SetAsDateTime(At(2026, 3, 10, 14, 5));
    root.FieldByName("Polnoc").SetAsDateTime(At(2026, 3, 10));
    root.FieldByName("BezDaty").SetAsDateTime(0);
    root.FieldByName("BezDnia").SetAsDate(0);
    root.FieldByName("Wariant").SetAsVariant(Variant(7));
    root.FieldByName("Opis").SetAsMemo("Zalecenia: \"odpoczynek\" & <leki> [3x]");
    root.FieldByName("PustyOpis").SetAsMemo(" \n ");
    root.FieldByName("powtorzony").SetAsInteger(5);

    TQelXMLNode& pacjent = root.NodeByName("Pacjent");
    pacjent.FieldByName("Nazwisko").SetAsString("Kowalski");
    // Names are matched without regard to case, so this adds to the node made above and no second
    // child appears.
    root.NodeByName("pacjent").FieldByName("Waga").SetAsFloat(72.25);
    auto drugi = std::make_unique<TQelXMLNode>("dd.mm.yyyy HH:nn", "dd.mm.yyyy", "0.0");
    drugi->FieldByName("Nazwisko").SetAsString("Nowak");
    drugi->FieldByName("Waga").SetAsFloat(80.04);
    drugi->FieldByName("Przyjety").SetAsDateTime(At(2026, 3, 10, 8, 30));
    // NodeByName would return the existing child; AddNode appends another with the same name. The
    // tree takes ownership, so drugi is empty afterwards and has to be filled before. This node
    // carries its own formats in place of the defaults.
    root.AddNode("pacjent", std::move(drugi));
    // Asking for the node is enough to create it, which puts a child without fields into the
    // document.
    root.NodeByName("Pusty-wezel");

    TQelClientDataSet audyt;
    for (const char* n : {"UTWORZYL", "ZMIENIAL"})
        audyt.AddField(n, TFieldType::ftInteger);
    for (const char* n : {"UTWORZONO", "ZMIENIANO"})
        audyt.AddField(n, TFieldType::ftDateTime);
    audyt.CreateDataSet();
    audyt.Append();
    audyt.FieldByName("UTWORZYL").SetAsInteger(7);
    audyt.FieldByName("UTWORZONO").SetAsDateTime(At(2026, 3, 1, 8, 15));
    audyt.FieldByName("ZMIENIAL").SetAsInteger(8);
    audyt.FieldByName("ZMIENIANO").SetAsDateTime(At(2026, 3, 2, 9, 0));
    audyt.Post();
    // The callback turns the user keys from the audit columns into names: 7 gives "Lis Ewa" and 8
    // "Wrona Piotr".
    pacjent.AddUserData(audyt, [](std::int64_t k) { return k == 7 ? "Lis Ewa" : "Wrona Piotr"; });

    root.NodeByName("Memo").AddFromMemo(&memo.editor);
}

// Writes the tree under a new root element and returns the document as indented UTF-8 text. The
// tree stays usable, so the same root can be written again.
std::string Write(TQelXMLNode& root)
{
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr element = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("dokument"), nullptr);
    // From here the document owns the element, and xmlFreeDoc releases it too.
    xmlDocSetRootElement(doc, element);
    root.SaveToXMLNode(element);
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &text, &size, "UTF-8", 1);
    // The buffer belongs to libxml2, so the text is copied out before xmlFree.
    std::string out(reinterpret_cast<char*>(text), static_cast<std::size_t>(size));
    xmlFree(text);
    xmlFreeDoc(doc);
    return out;
}

} // namespace

TEST(XmlTree, GoldenDocumentOnEveryLocale)
{
    Memo memo;
    TQelXMLNode root;
    Build(root, memo);
    const std::string written = Write(root);
    const std::string path = std::string(QEL_TEST_DATA_DIR) + "/oxml_golden.xml";
    // With this variable set the golden file is replaced by the present output, and the first
    // comparison below then passes by itself. The temporary stream closes at the end of the
    // statement, so the file is complete when it is read back.
    if (std::getenv("QEL_UPDATE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << written;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "golden file missing";
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, golden);

    // The workstations run with the Polish locale (decimal comma).
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // previous is a copy, because the text returned by setlocale may be overwritten by the next
    // call. If the locale is missing, the call changes nothing and the test can stop here without
    // restoring.
    ASSERT_NE(std::setlocale(LC_ALL, "pl_PL.UTF-8"), nullptr) << "locale pl_PL.UTF-8 missing: run scripts/install.sh";
    const std::string polish = Write(root);
    // Restored before the comparison, so the locale goes back whatever the result.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(polish, golden);

    xmlDocPtr doc = xmlReadMemory(golden.data(), static_cast<int>(golden.size()), "golden.xml", nullptr, XML_PARSE_NONET);
    ASSERT_NE(doc, nullptr);
    xmlChar* value = xmlGetProp(xmlDocGetRootElement(doc), reinterpret_cast<const xmlChar*>("Dokladnosc"));
    ASSERT_NE(value, nullptr);
    // The value set was 2.3456: the default format rounds it to three decimals, and the separator
    // is a point.
    EXPECT_STREQ(reinterpret_cast<char*>(value), "2.346");
    xmlFree(value);
    xmlFreeDoc(doc);
}

TEST(XmlTree, FieldsAndChildren)
{
    TQelXMLNode root;
    root.FieldByName("A").SetAsString("1");
    root.FieldByName("b").SetAsString("2");
    // "a" finds the field "A", so the count stays 2; the value and type are replaced, the name as
    // first written is not.
    root.FieldByName("a").SetAsFloat(3.5);
    ASSERT_EQ(root.FieldCount(), 2);
    EXPECT_EQ(root.FieldName(0), "A") << "first position kept";
    EXPECT_EQ(root.GetField(0)->DataType(), 'F') << "last type";
    EXPECT_EQ(root.GetField(2), nullptr);
    EXPECT_EQ(root.GetField(-1), nullptr);
    // FindField returns null for an unknown name and adds nothing, while FieldByName on the next
    // line creates the field, with type 'V' until a value is set.
    EXPECT_EQ(root.FindField("c"), nullptr);
    EXPECT_EQ(root.FieldByName("c").DataType(), 'V');

    TQelXMLNode& first = root.NodeByName("Pacjent");
    EXPECT_EQ(&root.NodeByName("PACJENT"), &first);
    EXPECT_EQ(root.FindNode("pacjent"), &first);
    // The result is the index of the new child, 1 for the second, even though the name is already
    // taken.
    EXPECT_EQ(root.AddNode("pacjent", std::make_unique<TQelXMLNode>()), 1);
    EXPECT_EQ(root.NodeCount(), 2);
    EXPECT_EQ(root.GetNode(5), nullptr);

    TQelXMLField f;
    f.SetAsString("abc");
    // Text that is no number or date reads as zero and does not raise an exception.
    EXPECT_EQ(f.AsInteger(), 0);
    EXPECT_EQ(f.AsFloat(), 0);
    EXPECT_EQ(f.AsDateTime(), 0);
    f.SetAsDateTime(At(2026, 3, 10));
    EXPECT_EQ(f.AsDate(), At(2026, 3, 10));
    // The list starts with an entry so that the test sees TestData empty it.
    std::vector<std::string> errors{"x"};
    EXPECT_TRUE(root.TestData(errors));
    EXPECT_TRUE(errors.empty());
    root.ClearAll();
    EXPECT_EQ(root.FieldCount() + root.NodeCount(), 0);

    TQelClientDataSet bezAudytu;
    bezAudytu.AddField("X", TFieldType::ftInteger);
    bezAudytu.CreateDataSet();
    bezAudytu.Append();
    bezAudytu.Post();
    // The dataset has a row but none of the audit columns, so no field is added to the tree just
    // cleared.
    root.AddUserData(bezAudytu, [](std::int64_t) { return std::string("?"); });
    EXPECT_EQ(root.FieldCount(), 0);
}

TEST(XmlTree, FreeRoutines)
{
    EXPECT_EQ(XMLDateTimeText(At(2026, 3, 10, 14, 5, 9)), "2026-03-10T14:05:09");
    xmlDocPtr doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlNodePtr e = xmlNewDocNode(doc, nullptr, reinterpret_cast<const xmlChar*>("e"), nullptr);
    // A value of blanks counts as empty, and the attribute is not created at all.
    SetNonEmptyAttribute(e, "a", "  ");
    SetNonEmptyAttribute(e, "b", "x & \"y\"");
    EXPECT_EQ(xmlHasProp(e, reinterpret_cast<const xmlChar*>("a")), nullptr);
    xmlChar* b = xmlGetProp(e, reinterpret_cast<const xmlChar*>("b"));
    // "&" becomes " i " with its own blanks, next to those already there, hence the double spaces;
    // quotation marks become backquotes.
    EXPECT_STREQ(reinterpret_cast<char*>(b), "x  i  `y`");
    xmlFree(b);
    // The element was never linked into the document, so xmlFreeDoc would not release it. It is
    // freed first, while its document still exists.
    xmlFreeNode(e);
    xmlFreeDoc(doc);
    struct F {
        double v;
        const char* format;
        const char* text;
    };
    // A 0 always prints a digit and a # just when needed: "#0.00#" gives 2.50 but 2.346. A value
    // rounding to zero loses its minus sign, the grouping comma adds no separator, and "#.##"
    // prints 0.5 without the leading zero.
    const F table[] = {{2.5, "#0.00#", "2.50"},   {2.3456, "#0.00#", "2.346"}, {0, "#0.00#", "0.00"},
                       {-0.0001, "#0.00#", "0.00"}, {1234567.891, "#,##0.00", "1234567.89"}, {7, "0", "7"},
                       {0.5, "#.##", ".5"},        {2.0, "#0.##", "2"}};
    for (const F& f : table)
        EXPECT_EQ(XmlFloatText(f.v, f.format), f.text) << f.v << " " << f.format;
}
