// The ICD-10 table: the checks of a row before saving, and the replacement
// of the whole table from the Polish ICD-10 file over a database made by the
// updater's scripts (node cases by depth, markers, brackets), with files
// from outside (a bad node, a broken or wrongly encoded file, a large one).
#include "ImportICD10.h"
#include "QelClientDataSet.h"
#include "SlownikICD10.h"
#include "dICD10.h"
#include "dSystem.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelFirebirdStatement.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

std::string Plik(const std::string& name, const std::string& text)
{
    const char* d = std::getenv("TMPDIR");
    const std::string path = std::string(d ? d : "/tmp") + "/" + name;
    // The stream is a temporary that ends with this statement, so the file is closed before its
    // path is returned. Binary mode lets invalid bytes of a case through unchanged.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Lines are numbered for the messages that name them.
const std::string kProbka =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"                                                      // 1
    "<hcd hcd=\"ICD10\" version=\"2\"><name>ICD-10</name><charset>UTF-8</charset>\n"                    // 2
    "<nodes>\n"                                                                                         // 3
    "<node code=\"A00-B99\"><name>Choroby [zakaźne]</name><attributes><attribute name=\"x\">1</attribute></attributes>\n"
    "  <nodes><node code=\"A00-A09\"><name>Jelitowe</name>\n"                                           // 5
    "    <nodes><node code=\"A01\"><name>Podgrupa</name>\n"                                             // 6
    "      <nodes><node><name>Bez kodu</name>\n"                                                        // 7
    "        <nodes><node code=\"A01†\"><name>Dur</name>\n"                                             // 8
    "          <nodes><node code=\"A01.1†\"><name>Dur A</name></node>\n"                                // 9
    "                 <node code=\".2\"><name>Dur B</name></node>\n"                                    // 10
    "                 <node code=\"A01.23\"><name>Dur C</name></node><node code=\"12\"><name>Nic</name></node>\n"
    "          </nodes></node>\n"                                                                       // 12
    "          <node code=\"A02*\"><name>Inna</name></node>\n"                                          // 13
    "        </nodes></node>\n"                                                                         // 14
    "        <node code=\"A03L\"><name>Niższa</name>\n"                                                 // 15
    "          <nodes><node code=\"A04\"><name>Kod</name></node></nodes></node>\n"                      // 16
    "      </nodes></node></nodes></node></nodes></node>\n"                                             // 17
    "</nodes>\n"                                                                                        // 18
    "</hcd>\n";

// ROZDZIAL|GRUPA|PODGRUPA|KOD|KOD4|ODNOSNIK|ETYKIETA, blanks kept.
const std::vector<std::string> kTabelaProbki = {
    "A00-B99| | | | |-|Choroby (zakaźne)",
    "A00-B99|A00-A09| | | |-|Jelitowe",
    "A00-B99|A00-A09|A01| | |-|Podgrupa",
    "A00-B99|A00-A09|A01|A01| |+|Dur",
    "A00-B99|A00-A09|A01|A01|1|+|Dur A",
    "A00-B99|A00-A09|A01|A01|2|-|Dur B",
    "A00-B99|A00-A09|A01|A01|23|-|Dur C",
    "A00-B99|A00-A09|A01|A02| |*|Inna",
    "A00-B99|A00-A09|A03L| | |-|Niższa",
    "A00-B99|A00-A09|A03L|A04| |-|Kod",
};

// gtest builds a new fixture for each test, so each starts with its own database, an empty list of
// questions and the answer yes. A test sets odpowiedz_ to false to refuse a later import.
class ImportICD10Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
    }
    // NULL is written as "-" and a single blank stays a blank, so the comparisons tell an unset
    // ODNOSNIK from the blank that fills an unused code column.
    std::vector<std::string> Tabela()
    {
        Transaction t(db_->Db());
        Statement st(t, "SELECT * FROM icd_10 ORDER BY ROZDZIAL, GRUPA, PODGRUPA, KOD, KOD4", false);
        auto rs = st.Open();
        std::vector<std::string> out;
        while (rs.Next()) {
            std::string line;
            for (const char* c : {"ROZDZIAL", "GRUPA", "PODGRUPA", "KOD", "KOD4", "ODNOSNIK", "ETYKIETA"})
                line += (line.empty() ? "" : "|") + (rs.Value(c).IsNull() ? std::string("-") : rs.Value(c).AsString());
            out.push_back(line);
        }
        return out;
    }
    WynikImportuICD10 Import(const std::string& plik, std::function<bool(int)> postep = {})
    {
        ImportICD10Opcje o;
        // The lambda holds this, not a copy of the answer, so odpowiedz_ is read at the moment the
        // question is put.
        o.Pytanie = [this](const std::string& q) {
            pytania_.push_back(q);
            return odpowiedz_;
        };
        o.Postep = std::move(postep);
        return ImportujICD10(db_->Db(), plik, o);
    }
    std::unique_ptr<TempDatabase> db_;
    std::vector<std::string> pytania_;
    bool odpowiedz_ = true;
};

// SprawdzWierszICD10 changes the row it is given or throws. The row with "A0" and an empty name
// has two errors and must report the code, which fixes the order of those two checks.
TEST(SprawdzWierszICD10, ChecksInOrderThenBlanks)
{
    struct Case {
        WierszTabeliICD10 in;
        std::string error;
        std::vector<std::string> out;   // GRUPA, PODGRUPA, KOD, KOD4
    };
    // The strings of a row are chapter, group, subgroup, code, extension, marker and name. The
    // one-character group "A" and the subgroup " B ", one character once trimmed, turn into a
    // single blank, while a KOD of one or two characters is an error. " B12" is long enough and
    // keeps its leading blank.
    const std::vector<Case> cases = {
        {{"A00-B9", "", "", "", "", "", "X"}, "Brak lub nieprawidłowy rozdział", {}},
        {{"", "", "", "A01", "", "", "X"}, "Brak lub nieprawidłowy rozdział", {}},
        {{"A00-B99", "", "", "A0", "", "", ""}, "Nieprawidłowy kod", {}},
        {{"A00-B99", "", "", "A", "", "", "X"}, "Nieprawidłowy kod", {}},
        {{"A00-B99", "", "", "A01", "", "", "  "}, "Brak nazwy", {}},
        {{"A00-B99", "A", "", "", "", "", "X"}, "", {" ", " ", " ", " "}},
        {{"A00-B99", "A00-A09", " B ", "A01", "  ", "+", "X"}, "", {"A00-A09", " ", "A01", " "}},
        {{"A00-B99", "", "A01", "A01", "1", "", "X"}, "", {" ", "A01", "A01", "1"}},
        {{"A00-B99", "A00-A09", " B12", "", "", "", "X"}, "", {"A00-A09", " B12", " ", " "}},
    };
    for (const auto& c : cases) {
        WierszTabeliICD10 w = c.in;
        SCOPED_TRACE(c.in.Rozdzial + "/" + c.in.Kod + "/" + c.in.Etykieta);
        try {
            SprawdzWierszICD10(w);
            EXPECT_EQ("", c.error);
            EXPECT_EQ(c.out, (std::vector<std::string>{w.Grupa, w.Podgrupa, w.Kod, w.Kod4}));
        } catch (const Error& e) {
            EXPECT_EQ(c.error, e.what());
        }
    }
}

// Nodes turn into rows by place and code. Below the node without a code A01† becomes KOD A01 with
// marker +, A01.1† gives KOD4 1, .2 takes its KOD from the parent and gives 2, and A01.23 gives
// 23. The codeless node and the code 12 leave no row. A03L stands beside the codeless node yet
// becomes a subgroup, replacing A01 for the A04 below it. Square brackets in a name become round
// ones.
TEST_F(ImportICD10Test, SampleIntoEmptyAndFilledTableAndRerun)
{
    auto w = Import(Plik("p.xml", kProbka));
    EXPECT_TRUE(w.Wykonano);
    // Six is the number of rows with a KOD; the other four of the ten written are the chapter, the
    // group and the subgroups A01 and A03L.
    EXPECT_EQ(6, w.Odczytano);
    EXPECT_EQ(10, w.Zapisano);
    EXPECT_EQ(kTabelaProbki, Tabela());
    EXPECT_EQ((std::vector<std::string>{"Czy zastąpić cały słownik ICD-10 zawartością pliku ?"}), pytania_);
    // Over a filled table (the rerun): the same table, no row twice.
    w = Import(Plik("p.xml", kProbka));
    EXPECT_TRUE(w.Wykonano);
    EXPECT_EQ(kTabelaProbki, Tabela());
    // The question refused: nothing changes.
    odpowiedz_ = false;
    w = Import(Plik("inny.xml", "<hcd><nodes><node code=\"C00-D48\"><name>Nowotwory</name></node></nodes></hcd>"));
    EXPECT_FALSE(w.Wykonano);
    EXPECT_EQ(kTabelaProbki, Tabela());
}

// The diagnosis look-up of the office reads what the import wrote.
TEST_F(ImportICD10Test, TheOfficeLookUpShowsTheImportedRows)
{
    Import(Plik("p.xml", kProbka));
    TdmSystem system(db_->Db(), [] { return nullptr; });
    // The global takes the address of a local object, so it is set back to nullptr before system
    // goes out of scope.
    SetDmSystem(&system);
    TQelClientDataSet query;
    TQelSqlProvider* provider = system.NewProvider();
    query.SetProvider(provider);
    const auto wiersze = WczytajICD10(query);
    system.FreeProvider(provider);
    SetDmSystem(nullptr);
    std::vector<std::string> kody;
    for (const auto& w : wiersze)
        kody.push_back(w.Rozdzial + "|" + w.Grupa + "|" + w.Kod + "|" + w.Etykieta);
    // KOD and KOD4 are joined with a dot, so A01 with 23 reads A01.23, and blank columns come out
    // empty. The subgroup rows show no code, as PODGRUPA is not part of this comparison.
    EXPECT_EQ((std::vector<std::string>{
                  "A00-B99|||Choroby (zakaźne)", "A00-B99|A00-A09||Jelitowe", "A00-B99|A00-A09||Podgrupa",
                  "A00-B99|A00-A09|A01|Dur", "A00-B99|A00-A09|A01.1|Dur A", "A00-B99|A00-A09|A01.2|Dur B",
                  "A00-B99|A00-A09|A01.23|Dur C", "A00-B99|A00-A09|A02|Inna", "A00-B99|A00-A09||Niższa",
                  "A00-B99|A00-A09|A04|Kod"}),
              kody);
    std::vector<std::size_t> wszystkie(wiersze.size());
    for (std::size_t i = 0; i < wszystkie.size(); ++i)
        wszystkie[i] = i;
    // Index 4 is Dur A: the chapter, the group, the subgroup and A01 stand at 0 to 3. The typed
    // code is in lower case and still matches.
    EXPECT_EQ(4, PierwszyKodICD10(wiersze, wszystkie, "a01.1"));
}

// The edit of the table: a new row from the current one's codes, the checks
// and the blanks at saving, the search by code and deletion.
TEST_F(ImportICD10Test, TheDataModuleEditsSearchesAndDeletes)
{
    Import(Plik("p.xml", kProbka));
    TdmSystem system(db_->Db(), [] { return nullptr; });
    SetDmSystem(&system);
    {
        TdmICD10 dm(system);
        dm.ICD10Otworz();
        // A01.2 leads to KOD A01 with KOD4 2. The shorter A01 leads to Dur, whose KOD4 is blank,
        // and not to the subgroup row, which carries A01 in PODGRUPA.
        ASSERT_TRUE(dm.Szukaj("A01.2"));
        EXPECT_EQ("Dur B", dm.ICD10.FieldByName("ETYKIETA").AsString());
        ASSERT_TRUE(dm.Szukaj("A01"));
        EXPECT_EQ("Dur", dm.ICD10.FieldByName("ETYKIETA").AsString());
        EXPECT_FALSE(dm.Szukaj("Z99"));
        // The cursor must stand on A04 before the append; the new row then has A00-B99, A00-A09,
        // A03L and A04 with only KOD4 typed in.
        ASSERT_TRUE(dm.Szukaj("A04"));
        dm.ICD10Append();
        dm.ICD10.FieldByName("KOD4").SetAsString("5");
        try {
            // The refused save leaves the new row open, so the name can be set and the same row
            // saved below.
            dm.ICD10Zapisz();
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_STREQ("Brak nazwy", e.what());
        }
        dm.ICD10.FieldByName("ETYKIETA").SetAsString("Nowe [rozszerzenie]");
        dm.ICD10Zapisz();
        ASSERT_TRUE(dm.ICD10.Locate("ETYKIETA", {Variant(std::string("Niższa"))}));
        dm.ICD10.Edit();
        dm.ICD10.FieldByName("GRUPA").SetAsString("X");   // one character: one blank
        dm.ICD10Zapisz();
        dm.ICD10Otworz();
        ASSERT_TRUE(dm.Szukaj("A02"));
        dm.ICD10Usun();
    }
    SetDmSystem(nullptr);
    // Niższa, now with a blank group, sorts right after the chapter. A04 keeps its A00-A09, since
    // the edit changes one row and not those below it. Brackets typed by hand are kept, unlike
    // imported ones.
    EXPECT_EQ((std::vector<std::string>{
                  "A00-B99| | | | |-|Choroby (zakaźne)",
                  "A00-B99| |A03L| | |-|Niższa",
                  "A00-B99|A00-A09| | | |-|Jelitowe",
                  "A00-B99|A00-A09|A01| | |-|Podgrupa",
                  "A00-B99|A00-A09|A01|A01| |+|Dur",
                  "A00-B99|A00-A09|A01|A01|1|+|Dur A",
                  "A00-B99|A00-A09|A01|A01|2|-|Dur B",
                  "A00-B99|A00-A09|A01|A01|23|-|Dur C",
                  "A00-B99|A00-A09|A03L|A04| |-|Kod",
                  "A00-B99|A00-A09|A03L|A04|5|-|Nowe [rozszerzenie]",
              }),
              Tabela());
}

TEST_F(ImportICD10Test, BadFilesKeepTheOldTable)
{
    Import(Plik("p.xml", kProbka));
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // The error is searched for inside the message, so a case may give only the part that matters,
    // such as the line. The byte 0xBF cannot follow an ASCII letter in UTF-8, which the cp1250
    // file declares, so that file is refused.
    const std::vector<Case> cases = {
        {"short", "<hcd>\n<nodes>\n<node code=\"I\"><name>Rozdział</name></node>\n</nodes>\n</hcd>\n",
         "Brak lub nieprawidłowy rozdział (wiersz 3, kod \"I\")"},
        {"code", "<hcd>\n<nodes><node code=\"A00-B99\"><name>R</name><nodes><node code=\"A00-A09-X\"><name>G</name>"
                 "</node></nodes></node></nodes>\n</hcd>\n",
         "Nieprawidłowy kod (wiersz 2, kod \"A00-A09-X\")"},
        {"noname", "<hcd>\n<nodes>\n<node code=\"A00-B99\"/>\n</nodes>\n</hcd>\n",
         "Brak nazwy (wiersz 3, kod \"A00-B99\")"},
        {"broken", "<hcd>\n<nodes>\n<node code=\"A00-B99\"><name>R</name></node>\n<node code=\"C00", "wierszu 4"},
        {"cp1250", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hcd><nodes>\n<node code=\"A00-B99\"><name>Zaka\xBF"
                   "ne</name></node></nodes></hcd>\n",
         "wierszu 3"},
        {"dtd", "<?xml version=\"1.0\"?>\n<!DOCTYPE hcd [<!ENTITY e \"x\">]>\n<hcd><nodes/></hcd>\n", "DTD"},
        {"root", "<komunikat edycja=\"1\"/>\n", "Plik nie jest słownikiem ICD-10 (brak elementu hcd)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Import(Plik(std::string(c.name) + ".xml", c.text));
            ADD_FAILURE();
        } catch (const Error& e) {
            const std::string what = e.what();
            EXPECT_NE(std::string::npos, what.find(c.error)) << what;
        }
        EXPECT_EQ(kTabelaProbki, Tabela());
    }
}

long RssKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    // rfind with position 0 tests only the start of the line. The six characters of "VmRSS:" are
    // cut off, stol skips the blanks and stops before "kB".
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

TEST_F(ImportICD10Test, LargeFileStreamsAndPrzerwijRollsBack)
{
    Import(Plik("p.xml", kProbka));
    std::string path;
    {
        const char* d = std::getenv("TMPDIR");
        path = std::string(d ? d : "/tmp") + "/duzy10.xml";
        // Written straight to disk, so the text is not held in the memory about to be measured.
        // The end of the block closes the file before the import opens it.
        std::ofstream f(path);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<hcd><nodes><node code=\"A00-B99\"><name>R</name><nodes>"
             "<node code=\"A00-A09\"><name>G</name><nodes><node code=\"A00\"><name>P</name><nodes><node><nodes>\n";
        // Codes run from A10 to A99 and start again: i = 89 gives A99, i = 90 gives A10. Each has
        // one .1 below it, so the loop writes 200000 nodes with a code.
        for (int i = 0; i < 100000; ++i)
            f << "<node code=\"A" << (10 + i % 90) << "\"><name>Rozpoznanie " << i
              << " o nazwie dość długiej</name><nodes><node code=\".1\"><name>Rozszerzenie</name></node></nodes>"
                 "</node>\n";
        f << "</nodes></node></nodes></node></nodes></node></nodes></node></nodes></hcd>\n";
    }
    const long start = RssKb();
    long peak = start;
    std::vector<int> postep;
    // The callback samples the memory while the import runs, since a reading afterwards could miss
    // the peak. At n = 120000 it returns false, which ends the import partway through the 200000
    // nodes without an exception.
    const auto w = Import(path, [&](int n) {
        peak = std::max(peak, RssKb());
        postep.push_back(n);
        return n < 120000;
    });
    EXPECT_FALSE(w.Wykonano);
    EXPECT_EQ(120000, w.Odczytano);
    // 120000 read in 1200 calls means one call for every 100.
    EXPECT_EQ(1200u, postep.size());
    EXPECT_LT(peak - start, 96 * 1024) << "resident size grew by " << (peak - start) << " kB";
    EXPECT_EQ(kTabelaProbki, Tabela());
}

} // namespace
