// The import of the GUS TERC catalogue into Powiaty and Gminy on a database
// made by the updater's scripts: a sample in the published layout compared
// table by table (and imported again), a catalogue of provinces only, files
// that are refused with the old tables kept, and a generated catalogue ten
// times the real one read as a stream, its counter moving and "Przerwij"
// rolling back.
#include "ImportTERC.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Builds one row element on a line of its own. An empty argument still yields its element, so a
// row from here has its six leading fields in the published order, followed by STAN_NA. The
// closing newline counts: the refusal messages expected below name file lines, and these hold only
// while one row takes exactly one line.
std::string Row(const std::string& woj, const std::string& pow, const std::string& gmi, const std::string& rodz,
                const std::string& nazwa, const std::string& dod)
{
    // Writes the value as given, with no XML escaping, so the samples must keep to text without
    // ampersands or angle brackets. An empty value gives the short form of an empty element, the
    // way a province row carries its blank POW and GMI.
    auto el = [](const char* name, const std::string& v) {
        return v.empty() ? "<" + std::string(name) + "/>" : "<" + std::string(name) + ">" + v + "</" + name + ">";
    };
    return "<row>" + el("WOJ", woj) + el("POW", pow) + el("GMI", gmi) + el("RODZ", rodz) + el("NAZWA", nazwa) +
           el("NAZWA_DOD", dod) + "<STAN_NA>2025-01-01</STAN_NA></row>\n";
}

std::string Catalogue(const std::string& rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<teryt>\n<catalog name=\"TERC\" type=\"all\" "
           "date=\"2025-01-01\">\n" +
           rows + "</catalog>\n</teryt>\n";
}

// A piece of the published catalogue: a province, its counties and
// communes, a commune before its county, a county row with empty elements.
const std::string kSample = Catalogue(
    Row("02", "", "", "", "DOLNOŚLĄSKIE", "województwo") + Row("02", "01", "", "", "bolesławiecki", "powiat") +
    Row("02", "01", "01", "1", "Bolesławiec", "gmina miejska") +
    Row("02", "02", "01", "1", "Bielawa", "gmina miejska") +
    Row("02", "01", "02", "2", "Bolesławiec", "gmina wiejska") +
    Row("02", "02", "", "", "dzierżoniowski", "powiat") +
    Row("02", "61", "", "", "Jelenia Góra", "miasto na prawach powiatu") +
    Row("02", "61", "01", "1", "Jelenia Góra", "gmina miejska"));

// Every test starts with one old county and one old commune in the tables, so that replacing,
// emptying and keeping the old content can be told apart.
class ImportTERC : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // DODNAZWA is not given in either of these rows, so it stays NULL and shows as a dash in
        // the dumps compared below.
        Exec("INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('14', '12', 'miński')");
        Exec("INSERT INTO GMINY (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY, NAZWA) VALUES ('14', '12', '01', '1', "
             "'Mińsk Mazowiecki')");
    }
    // Stores the bytes unchanged, binary mode included, because one case below depends on a byte
    // that is not valid UTF-8. The stream is a temporary that closes at the end of its statement,
    // so the file is complete before the path is returned. A name used twice overwrites the first
    // file.
    std::string File(const std::string& name, const std::string& text)
    {
        const std::string path = qel::test::PrivateTempDir() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Dumps the whole table as one string in key order, so a single comparison covers the content
    // and the number of rows. COALESCE is needed because joining a NULL makes the whole text NULL,
    // and LIST would then drop the row without a trace. The cast limits the result to 8000
    // characters, so this suits the small samples and not the generated catalogue.
    std::string Powiaty()
    {
        return Value("SELECT CAST(LIST(W, '|') AS VARCHAR(8000)) FROM (SELECT WOJEWODZTWO || POWIAT || ' ' || "
                     "COALESCE(NAZWA, '-') || ' / ' || COALESCE(DODNAZWA, '-') AS W FROM POWIATY "
                     "ORDER BY WOJEWODZTWO, POWIAT)")
            .AsString();
    }
    // The same dump for communes. Its key is four columns run together: 02, 01, 01 and 1 read as
    // 0201011, where the last digit is the RODZAJGMINY that keeps a town and a rural commune of
    // the same name apart.
    std::string Gminy()
    {
        return Value("SELECT CAST(LIST(W, '|') AS VARCHAR(8000)) FROM (SELECT WOJEWODZTWO || POWIAT || GMINA || "
                     "RODZAJGMINY || ' ' || COALESCE(NAZWA, '-') || ' / ' || COALESCE(DODNAZWA, '-') AS W FROM GMINY "
                     "ORDER BY WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY)")
            .AsString();
    }
    // These two texts must match the rows inserted in SetUp, written the way Powiaty() and Gminy()
    // print them.
    const std::string kOldPowiaty = "1412 miński / -";
    const std::string kOldGminy = "1412011 Mińsk Mazowiecki / -";
};

TEST_F(ImportTERC, TheSampleReplacesBothTablesAndARerunGivesTheSame)
{
    const std::string plik = File("terc.xml", kSample);
    std::vector<std::string> questions;
    std::vector<std::pair<int, int>> counts;
    ImportTERCOpcje opcje;
    // Returning true lets the import go on. The questions are collected across both runs and
    // counted once at the end.
    opcje.Pytanie = [&](const std::string& q) {
        questions.push_back(q);
        return true;
    };
    // Called with the counties and communes counted so far; true means carry on.
    opcje.Postep = [&](int p, int g) {
        counts.emplace_back(p, g);
        return true;
    };
    // The second run meets tables already holding this catalogue. It must neither double the rows
    // nor fail on their keys, so the expected results are the same for both runs.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // The counter is checked for each run separately, unlike the questions, which add up to
        // two.
        counts.clear();
        const WynikImportuTERC w = ImportujTERC(db_->Db(), plik, opcje);
        EXPECT_TRUE(w.Wykonano);
        // The sample has eight rows: one province, which is not counted, three counties and four
        // communes.
        EXPECT_EQ(w.Powiaty, 3);
        EXPECT_EQ(w.Gminy, 4);
        // A file this short gives a single report, and it carries the final counts.
        EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{3, 4}}));
        // An additional name past its column's 20 characters is cut there.
        EXPECT_EQ(Powiaty(), "0201 bolesławiecki / powiat|0202 dzierżoniowski / powiat|"
                             "0261 Jelenia Góra / miasto na prawach po");
        // Commune 0202011 stands in the file before its county 0202, so this also shows that the
        // order of rows in the file does not matter to the result.
        EXPECT_EQ(Gminy(), "0201011 Bolesławiec / gmina miejska|0201022 Bolesławiec / gmina wiejska|"
                           "0202011 Bielawa / gmina miejska|0261011 Jelenia Góra / gmina miejska");
    }
    EXPECT_EQ(questions, (std::vector<std::string>{"Czy importować kody terytorialne",
                                                   "Czy importować kody terytorialne"}));

    // No to the question: nothing read, nothing changed.
    Exec("DELETE FROM GMINY WHERE POWIAT = '61'");
    // Commune 0261011, deleted just above, would return if the import ran in spite of the refusal;
    // its absence below is the proof that nothing was written.
    opcje.Pytanie = [](const std::string&) { return false; };
    EXPECT_FALSE(ImportujTERC(db_->Db(), plik, opcje).Wykonano);
    EXPECT_EQ(Gminy(), "0201011 Bolesławiec / gmina miejska|0201022 Bolesławiec / gmina wiejska|"
                       "0202011 Bielawa / gmina miejska");
}

TEST_F(ImportTERC, ACatalogueOfProvincesOnlyEmptiesBothTables)
{
    const std::string plik =
        File("woj.xml", Catalogue(Row("02", "", "", "", "DOLNOŚLĄSKIE", "województwo") +
                                  Row("04", "", "", "", "KUJAWSKO-POMORSKIE", "województwo")));
    // Default options carry no question and no counter, and the import then runs without asking.
    const WynikImportuTERC w = ImportujTERC(db_->Db(), plik, {});
    EXPECT_TRUE(w.Wykonano);
    EXPECT_EQ(w.Powiaty + w.Gminy, 0);
    // RDB$DATABASE is a one-row table, so both counts are added up in a single query. The old rows
    // from SetUp must be gone although the file had nothing to put in their place.
    EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM POWIATY) + (SELECT COUNT(*) FROM GMINY) FROM RDB$DATABASE")
                  .AsInteger(),
              0);
}

// Files from outside that are no catalogue of the published layout: each
// refused with its place named, and both tables keep what they held.
TEST_F(ImportTERC, AFileNotInThePublishedLayoutKeepsTheOldTables)
{
    // A correct row put before the faulty one in several cases. The refusal then comes after some
    // data has already been read, which is the harder situation for keeping the old tables.
    const std::string county = Row("02", "01", "", "", "bolesławiecki", "powiat");
    std::string cp1250 = Catalogue(county + "<row><WOJ>02</WOJ><POW>01</POW><GMI>01</GMI><RODZ>1</RODZ><NAZWA>Boles"
                                            "\xb3"
                                            "awiec</NAZWA><NAZWA_DOD>gmina</NAZWA_DOD></row>\n");
    // In the expected texts "wiersz 2 (linia 5)" means the second row element on the fifth line of
    // the file, while "w wierszu 5" in the XML errors is the file line itself. The two cases with
    // a wrong element around the rows expect no position.
    const struct {
        const char* name;
        std::string text;
        std::string error;   // the whole message, or its beginning when it ends with "…"
    } cases[] = {
        {"FiveChildren",
         Catalogue(county + "<row><WOJ>02</WOJ><POW>01</POW><GMI>01</GMI><RODZ>1</RODZ><NAZWA>X</NAZWA></row>\n"),
         "Błąd katalogu TERC, wiersz 2 (linia 5) : wiersz ma 5 pól zamiast co najmniej 6"},
        {"UnknownElement",
         Catalogue(county + "<row><WOJ>02</WOJ><POW>01</POW><GMINA>01</GMINA><RODZ>1</RODZ><NAZWA>X</NAZWA>"
                            "<NAZWA_DOD>gmina</NAZWA_DOD></row>\n"),
         "Błąd katalogu TERC, wiersz 2 (linia 5) : pole 3 to \"GMINA\" zamiast \"GMI\""},
        {"OtherOrder",
         Catalogue("<row><POW>01</POW><WOJ>02</WOJ><GMI/><RODZ/><NAZWA>X</NAZWA><NAZWA_DOD>p</NAZWA_DOD></row>\n"),
         "Błąd katalogu TERC, wiersz 1 (linia 4) : pole 1 to \"POW\" zamiast \"WOJ\""},
        {"Cp1250BytesUnderUtf8", cp1250, "Błąd pliku XML w wierszu 5 : …"},
        {"Dtd",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE teryt [<!ENTITY x \"y\">]><teryt><catalog><row><WOJ>&x;</WOJ>"
         "</row></catalog></teryt>",
         "Błąd pliku XML w wierszu 2 : plik nie może zawierać definicji DTD ani encji"},
        {"Malformed", Catalogue(county + "<row><WOJ>02</POW></row>\n"), "Błąd pliku XML w wierszu 5 : …"},
        {"NoCatalog", "<?xml version=\"1.0\"?>\n<teryt><rows>" + county + "</rows></teryt>\n",
         "Plik nie jest katalogiem TERC (brak elementu catalog)"},
        {"OtherRoot", "<?xml version=\"1.0\"?>\n<simc><catalog>" + county + "</catalog></simc>\n",
         "Plik nie jest katalogiem TERC (brak elementu teryt)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty when nothing is thrown, so a file that is accepted by mistake fails the
        // comparison below.
        std::string error;
        try {
            ImportujTERC(db_->Db(), File(std::string(c.name) + ".xml", c.text), {});
        } catch (const Error& e) {
            error = e.what();
        }
        const std::string ellipsis = "…";
        // The ellipsis takes several bytes in UTF-8, hence its size() instead of 1. The length
        // test comes first because compare() is given a difference of sizes, which would wrap
        // round for a shorter text.
        if (c.error.size() > ellipsis.size() && c.error.compare(c.error.size() - ellipsis.size(), ellipsis.size(), ellipsis) == 0)
            EXPECT_EQ(error.substr(0, c.error.size() - ellipsis.size()), c.error.substr(0, c.error.size() - ellipsis.size()))
                << error;
        else
            EXPECT_EQ(error, c.error);
        // Checked after each case, so the next one is known to start from the old rows again.
        EXPECT_EQ(Powiaty(), kOldPowiaty);
        EXPECT_EQ(Gminy(), kOldGminy);
    }
}

// Resident memory of this process, in kB.
long ResidentKb()
{
    // Linux gives the figure here in a line such as "VmRSS:     5120 kB". The label is six
    // characters long, and stol skips the blanks before the number and stops at the unit.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    // No such line, or no such file to open.
    return -1;
}

// A generated catalogue: provinces, each with counties and their communes.
std::string Generated(int provinces, int counties, int communes)
{
    // The result has provinces * (1 + counties * (1 + communes)) rows: 40, 40 and 25 give 40 *
    // 1041 = 41 640. The whole text is built in memory before File() writes it.
    std::string rows;
    // Two digits with a leading zero: 7 gives "07" and 40 gives "40". It holds for 0 to 99 only,
    // so no argument of Generated() may go above 99.
    auto two = [](int n) { return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10); };
    for (int w = 1; w <= provinces; ++w) {
        rows += Row(two(w), "", "", "", "WOJEWÓDZTWO " + std::to_string(w), "województwo");
        for (int p = 1; p <= counties; ++p) {
            rows += Row(two(w), two(p), "", "", "powiat " + std::to_string(p), "powiat");
            for (int g = 1; g <= communes; ++g)
                rows += Row(two(w), two(p), two(g), "2", "gmina " + std::to_string(g), "gmina wiejska");
        }
    }
    return Catalogue(rows);
}

TEST_F(ImportTERC, AHugeCatalogueIsReadAsAStreamAndPrzerwijRollsBack)
{
    // Ten times the real catalogue (about 4 000 rows): every row imported,
    // the counter moving as it goes.
    const std::string dziesiec = File("terc10.xml", Generated(40, 40, 25));
    std::vector<std::pair<int, int>> counts;
    ImportTERCOpcje opcje;
    opcje.Postep = [&](int p, int g) {
        counts.emplace_back(p, g);
        return true;
    };
    // Expected are 40 * 40 = 1600 counties and 1600 * 25 = 40 000 communes. The old commune
    // 1412011 has another RODZAJGMINY than the generated 1412012, so if it survived the count in
    // the table would be 40 001.
    const WynikImportuTERC w = ImportujTERC(db_->Db(), dziesiec, opcje);
    EXPECT_TRUE(w.Wykonano);
    EXPECT_EQ(w.Powiaty, 1600);
    EXPECT_EQ(w.Gminy, 40000);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM GMINY").AsInteger(), 40000);
    // More than 400 reports for 41 600 counted rows means one for about every hundred rows, or
    // more often.
    ASSERT_GT(counts.size(), 400u);
    // The sum of both counts must grow with every report, so the same state is never reported
    // twice, not even at the end.
    for (std::size_t i = 1; i < counts.size(); ++i)
        ASSERT_GE(counts[i].first + counts[i].second, counts[i - 1].first + counts[i - 1].second + 1) << i;
    EXPECT_EQ(counts.back(), std::make_pair(1600, 40000));

    // A file of some 60 MB stopped at its first count: what was read is
    // rolled back, and the memory held stays far below the file's size.
    Exec("DELETE FROM GMINY");
    Exec("DELETE FROM POWIATY");
    // The first import replaced the old rows, so the county is put back for the rollback to be
    // visible. No commune is restored, which is why GMINY is expected to be empty at the end.
    Exec("INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('14', '12', 'miński')");
    const std::string duzy = File("terc-duzy.xml", Generated(99, 99, 60));
    // Taken after the statement that generated the file, when the temporary text is already
    // destroyed and no longer in use.
    const long before = ResidentKb();
    long during = 0;
    // Measures from inside the import, while the file is being read, and then asks it to stop by
    // returning false.
    opcje.Postep = [&](int, int) {
        during = ResidentKb();
        return false;
    };
    // A stop by the user is a normal result with Wykonano false, not an exception.
    EXPECT_FALSE(ImportujTERC(db_->Db(), duzy, opcje).Wykonano);
    EXPECT_LT(during - before, 16 * 1024) << "kB held while reading";
    EXPECT_EQ(Powiaty(), kOldPowiaty);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM GMINY").AsInteger(), 0);
}

} // namespace
