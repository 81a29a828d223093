// The ICD-9 procedure dictionary import over a database made by the updater's
// scripts: versions, matching by code and by laboratory prefix, "Tylko nowe",
// statuses, names kept, deactivation of rows the file dropped, and files from
// outside (bad entries, wrong encoding, a DTD, a large dictionary).
#include "ImportICD9.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelFirebirdStatement.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

std::string Dir()
{
    const char* d = std::getenv("TMPDIR");
    return d ? d : "/tmp";
}

std::string Plik(const std::string& name, const std::string& text)
{
    const std::string path = Dir() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string Wykaz(int edycja, const std::string& pozycje)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"SL\" edycja=\"" + std::to_string(edycja) +
           "\" instytucja=\"NFZ\">\n" + pozycje + "</komunikat>\n";
}

// key|TYP|MKPM|MKPM_NFZ|NAZWA|STARA_NAZWA|STARA_MKPM|WERSJA|AKTYWNA|NFZ|TECHNICZNE|DATA_OD
std::vector<std::string> Tabela(Connection& db)
{
    Transaction t(db);
    // KLUCZ is not selected, so the lines do not depend on generator values. The first ten columns
    // are joined as text and the date is formatted on its own; NULL shows as "-".
    Statement st(t, "SELECT TYP, MKPM, MKPM_NFZ, NAZWA, STARA_NAZWA, STARA_MKPM, WERSJA, AKTYWNA, NFZ, TECHNICZNE, "
                    "DATA_OD FROM PROCEDURY ORDER BY MKPM",
                 false);
    auto rs = st.Open();
    std::vector<std::string> out;
    while (rs.Next()) {
        std::string line;
        for (unsigned i = 0; i < 10; ++i)
            line += (i ? "|" : "") + (rs.IsNull(i) ? std::string("-") : rs.Value(i).AsString());
        line += "|" + (rs.IsNull(10u) ? std::string("-") : FormatDateTime("dd-mm-yyyy", rs.Value(10u).AsDateTime()));
        out.push_back(line);
    }
    return out;
}

class ImportICD9Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
    }
    // Commits at once, so that the import, which runs in another transaction, sees the row.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // An empty string is stored as NULL, so "" as TYP makes a row without a type and "L" a
    // laboratory one. Each row starts with AKTYWNA and NFZ set to T.
    void Wiersz(const char* typ, const char* mkpm, const char* mkpmNfz, const char* nazwa, int wersja)
    {
        auto v = [](const char* s) { return *s ? Variant(std::string(s)) : Variant(); };
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, MKPM, MKPM_NFZ, NAZWA, WERSJA, NFZ, AKTYWNA) VALUES (NEXT VALUE FOR "
             "GEN_PROCEDURY, ?, ?, ?, ?, ?, 'T', 'T')",
             {v(typ), v(mkpm), v(mkpmNfz), v(nazwa), Variant(wersja)});
    }
    // The question about reading the same version again is told apart by the word "ponownie";
    // takNaPowtorke answers that one alone, and other questions get yes.
    WynikImportuICD9 Import(const std::string& plik, bool tylkoNowe = false, bool takNaPowtorke = true)
    {
        ImportICD9Opcje o;
        o.TylkoNowe = tylkoNowe;
        o.Pytanie = [&, takNaPowtorke](const std::string& q) {
            pytania_.push_back(q);
            return q.find("ponownie") == std::string::npos || takNaPowtorke;
        };
        return ImportICD9(plik, o);
    }
    WynikImportuICD9 ImportICD9(const std::string& plik, const ImportICD9Opcje& o)
    {
        return ImportujICD9(db_->Db(), plik, o);
    }
    std::unique_ptr<TempDatabase> db_;
    std::vector<std::string> pytania_;
};

// The entries cover an unreadable data_do beside a good data_od, an unknown status, blanks round a
// code, no code at all, the one-character code X, and a code with %, the wildcard of SQL LIKE.
const std::string kProbka = Wykaz(
    5, "  <pozycja_slownika kod=\"89.00\" nazwa=\"Porada lekarska, konsultacja\" status=\"A\">\n"
       "    <daty_proc data_od=\"2020-01-01\" data_do=\"xx\"/>\n  </pozycja_slownika>\n"
       "  <pozycja_slownika kod=\"C12\" nazwa=\"Badania laboratoryjne C12\" status=\"A\"/>\n"
       "  <pozycja_slownika kod=\"87.03\" nazwa=\"TK głowy\" status=\"Q\"/>\n"
       "  <pozycja_slownika kod=\" 93.01 \" nazwa=\"Ocena czynnościowa\" status=\"N\"/>\n"
       "  <pozycja_slownika nazwa=\"Bez kodu\" status=\"A\"/>\n"
       "  <pozycja_slownika kod=\"X\" nazwa=\"Kod pominięty\" status=\"A\"/>\n"
       "  <pozycja_slownika kod=\"C1%\" nazwa=\"Procent\" status=\"A\"/>\n");

TEST_F(ImportICD9Test, GoldenFileIntoEmptyDatabase)
{
    const auto w = Import(Plik("e.xml", kProbka));
    EXPECT_TRUE(w.Wykonano);
    EXPECT_EQ(5, w.Wersja);
    EXPECT_EQ(7, w.Odczytano);
    // Seven entries are read and five written: the one without a code and X are left out, X
    // without a note.
    EXPECT_EQ(5, w.Zapisano);
    EXPECT_EQ((std::vector<std::string>{"Czy importować plik z wykazem procedur"}), pytania_);
    // Status A sets AKTYWNA to T and N to N; the unknown Q leaves it NULL but the row is still
    // written. The bad data_do does not cost 89.00 its DATA_OD.
    EXPECT_EQ((std::vector<std::string>{
                  "-|87.03|-|TK głowy|-|-|5|-|T|T|-",
                  "-|89.00|-|Porada lekarska, konsultacja|-|-|5|T|T|T|01-01-2020",
                  "-|93.01|-|Ocena czynnościowa|-|-|5|N|T|T|-",
                  "-|C1%|-|Procent|-|-|5|T|T|T|-",
                  "-|C12|-|Badania laboratoryjne C12|-|-|5|T|T|T|-",
              }),
              Tabela(db_->Db()));
    EXPECT_EQ((std::vector<std::string>{
                  "wiersz 3, kod \"89.00\" : nieczytelna data \"xx\"",
                  "wiersz 7, kod \"87.03\" : nieznany status \"Q\"",
                  "wiersz 9, kod \"\" : pozycja bez kodu pominięta",
              }),
              w.Uwagi);
}

TEST_F(ImportICD9Test, GoldenFileIntoFilledDatabase)
{
    // The seeded rows are matched in different ways. 89.00 finds X89 by MKPM_NFZ, and the row
    // keeps its own name and code. C12 finds both L rows whose code begins with it, and they keep
    // their names. 87.03 is matched by MKPM and takes the file's name. C1% finds only its own row,
    // so % is taken literally; as a wildcard it would have reached C12.1 and C12.2 too. 99.99 is
    // not in the file.
    Wiersz("L", "C12.1", "", "Morfologia", 4);
    Wiersz("L", "C12.2", "", "OB", 4);
    Wiersz("", "X89", "89.00", "Porada własna", 4);
    Wiersz("", "87.03", "", "Stara nazwa TK", 4);
    Wiersz("", "99.99", "", "Wycofana", 4);
    Wiersz("L", "C1%", "", "Inny laboratoryjny", 4);
    const auto w = Import(Plik("f.xml", kProbka));
    EXPECT_TRUE(w.Wykonano);
    EXPECT_EQ(7, w.Odczytano);
    EXPECT_EQ(6, w.Zapisano);   // C12 writes both laboratory rows
    // 99.99 keeps version 4 and AKTYWNA T; the empty NFZ is what marks it as dropped. STARA_NAZWA
    // holds the name from before the import, also in rows whose name does not change.
    EXPECT_EQ((std::vector<std::string>{
                  "-|87.03|-|TK głowy|Stara nazwa TK|87.03|5|-|T|T|-",
                  "-|93.01|-|Ocena czynnościowa|-|-|5|N|T|T|-",
                  "-|99.99|-|Wycofana|Wycofana|-|4|T|-|-|-",
                  "L|C1%|-|Inny laboratoryjny|Inny laboratoryjny|C1%|5|T|T|T|-",
                  "L|C12.1|-|Morfologia|Morfologia|C12.1|5|T|T|T|-",
                  "L|C12.2|-|OB|OB|C12.2|5|T|T|T|-",
                  "-|X89|89.00|Porada własna|Porada własna|X89|5|T|T|T|01-01-2020",
              }),
              Tabela(db_->Db()));
}

TEST_F(ImportICD9Test, VersionsTylkoNoweAndRereading)
{
    Wiersz("", "87.03", "", "TK", 5);
    Wiersz("", "44.44", "", "Usunięta z wykazu", 5);
    // An older file: refused, nothing read.
    try {
        Import(Plik("o.xml", Wykaz(4, "<pozycja_slownika kod=\"87.03\" nazwa=\"X\" status=\"A\"/>\n")));
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ("Aktualna wersja w bazie większa od wersji z pliku", e.what());
    }
    const std::string same = Plik("s.xml", Wykaz(5, "<pozycja_slownika kod=\"87.03\" nazwa=\"TK nowa\" status=\"A\"/>\n"));
    // The same version: the question, refused, ends silently.
    pytania_.clear();
    // The first question gets yes and the second no; the import then returns with Wykonano false
    // instead of throwing.
    auto w = Import(same, false, false);
    EXPECT_FALSE(w.Wykonano);
    EXPECT_EQ((std::vector<std::string>{"Czy importować plik z wykazem procedur",
                                        "UWAGA\n\r\n\rWersja 5 jest już w bazie danych.\n\rCzy ponownie "
                                        "odczytać wykaz procedur ?"}),
              pytania_);
    // "Tylko nowe": existing rows untouched, nothing deactivated.
    w = Import(Plik("n.xml", Wykaz(6, "<pozycja_slownika kod=\"87.03\" nazwa=\"TK nowa\" status=\"N\"/>\n"
                                      "<pozycja_slownika kod=\"88.01\" nazwa=\"Nowa\" status=\"A\"/>\n")),
               true);
    EXPECT_TRUE(w.Wykonano);
    // Only 88.01 is written; 87.03 keeps its name, version 5 and AKTYWNA T although the file gives
    // other values.
    EXPECT_EQ(1, w.Zapisano);
    EXPECT_EQ((std::vector<std::string>{"-|44.44|-|Usunięta z wykazu|Usunięta z wykazu|-|5|T|T|-|-",
                                        "-|87.03|-|TK|TK|-|5|T|T|-|-", "-|88.01|-|Nowa|-|-|6|T|T|-|-"}),
              Tabela(db_->Db()));
    // The same version confirmed twice: the same rows, the dropped one
    // deactivated, no new rows.
    const std::string v6 = Plik("r.xml", Wykaz(6, "<pozycja_slownika kod=\"88.01\" nazwa=\"Nowa\" status=\"A\"/>\n"
                                                  "<pozycja_slownika kod=\"44.44\" nazwa=\"Wraca\" status=\"A\"/>\n"));
    // The run above already wrote 88.01 with version 6, so both passes read a version the database
    // has, and Import answers yes to the repeat question.
    for (int i = 0; i < 2; ++i) {
        w = Import(v6);
        EXPECT_TRUE(w.Wykonano);
        EXPECT_EQ(2, w.Zapisano);
    }
    // After the second pass STARA_NAZWA of 44.44 is Wraca too, since the name before that pass was
    // already the new one.
    const std::vector<std::string> expected = {"-|44.44|-|Wraca|Wraca|44.44|6|T|T|T|-",
                                               "-|87.03|-|TK|TK|-|5|T|-|-|-",
                                               "-|88.01|-|Nowa|Nowa|88.01|6|T|T|T|-"};
    EXPECT_EQ(expected, Tabela(db_->Db()));
    // Version 7 drops 44.44 and reads 88.01 again; then a re-read of 7
    // without 88.01 deactivates it.
    Import(Plik("7.xml", Wykaz(7, "<pozycja_slownika kod=\"88.01\" nazwa=\"Nowa\" status=\"A\"/>\n")));
    w = Import(Plik("7b.xml", Wykaz(7, "<pozycja_slownika kod=\"87.03\" nazwa=\"TK\" status=\"A\"/>\n")));
    EXPECT_TRUE(w.Wykonano);
    // How a dropped row is marked depends on its version. 44.44, still at 6 when edition 7 came,
    // loses NFZ and keeps AKTYWNA T; 88.01, already at 7 and missing from the second reading of 7,
    // gets N in both columns.
    EXPECT_EQ((std::vector<std::string>{"-|44.44|-|Wraca|Wraca|44.44|6|T|-|-|-", "-|87.03|-|TK|TK|87.03|7|T|T|T|-",
                                        "-|88.01|-|Nowa|Nowa|88.01|7|N|N|-|-"}),
              Tabela(db_->Db()));
}

TEST_F(ImportICD9Test, HostileFilesAreRefusedWithTheirLine)
{
    // Edition 9 is above version 1 of this row, so no file is turned away as older, and an entry
    // that got through would change the table.
    Wiersz("", "87.03", "", "TK", 1);
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    // A file without an encoding declaration counts as UTF-8 by the XML rules, so the bytes in
    // "undeclared" are as invalid as the one in "cp1250". The "dtd" file is well-formed and
    // refused for the DTD itself, while "entity" uses &x; with nothing declaring it. In "broken"
    // the first entry is complete before the cut.
    const std::vector<Case> cases = {
        {"cp1250", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat edycja=\"9\">\n"
                   "<pozycja_slownika kod=\"87.03\" nazwa=\"Zab\xB9g\" status=\"A\"/>\n</komunikat>\n",
         "wierszu 3"},
        {"undeclared", "<komunikat edycja=\"9\">\n\n<pozycja_slownika kod=\"87.03\" nazwa=\"\xB3\xF3\" status=\"A\"/>\n"
                       "</komunikat>\n",
         "wierszu 3"},
        {"dtd", "<?xml version=\"1.0\"?>\n<!DOCTYPE komunikat [<!ENTITY x \"Ala\">]>\n<komunikat edycja=\"9\">\n"
                "<pozycja_slownika kod=\"87.03\" nazwa=\"&x;\" status=\"A\"/>\n</komunikat>\n",
         "DTD"},
        {"entity", "<komunikat edycja=\"9\">\n<pozycja_slownika kod=\"87.03\" nazwa=\"&x;\" status=\"A\"/>\n</komunikat>\n",
         "wierszu 2"},
        {"broken", "<komunikat edycja=\"9\">\n<pozycja_slownika kod=\"87.03\" nazwa=\"A\" status=\"A\"/>\n<pozycja_",
         "wierszu 3"},
        {"noedycja", "<komunikat>\n</komunikat>\n", "Brak lub nieprawidłowy numer edycji wykazu procedur"},
        {"root", "<inny edycja=\"9\"/>\n", "Plik nie jest wykazem procedur (brak elementu komunikat)"},
    };
    const auto before = Tabela(db_->Db());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Import(Plik(std::string(c.name) + ".xml", c.text));
            ADD_FAILURE();
        } catch (const Error& e) {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.error)) << e.what();
        }
        EXPECT_EQ(before, Tabela(db_->Db()));
    }
}

// The resident size of the process in kB, taken from the number after "VmRSS:", or 0 where /proc
// is not there.
long RssKb()
{
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

TEST_F(ImportICD9Test, LargeDictionaryStreamsAndPrzerwijRollsBack)
{
    const std::string path = Dir() + "/duzy.xml";
    {
        std::ofstream f(path);
        f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat edycja=\"3\">\n";
        // The codes do not repeat: i = 0 gives 10.0, i = 1234 gives 11.234 and the last, 99999,
        // gives 109.999.
        for (int i = 0; i < 100000; ++i)
            f << "<pozycja_slownika kod=\"" << 10 + i / 1000 << "." << i % 1000
              << "\" nazwa=\"Procedura numer " << i << " z opisem dość długim, żeby plik ważył\" status=\"A\">"
              << "<daty_proc data_od=\"2024-01-01\"/></pozycja_slownika>\n";
        f << "</komunikat>\n";
    }
    const long start = RssKb();
    long peak = start;
    std::vector<int> postep;
    ImportICD9Opcje o;
    // The memory is sampled during the import, and false at 60000 entries stops it before the end
    // of the file.
    o.Postep = [&](int odczytano, int) {
        peak = std::max(peak, RssKb());
        postep.push_back(odczytano);
        return odczytano < 60000;
    };
    const auto w = ImportICD9(path, o);
    EXPECT_FALSE(w.Wykonano);
    EXPECT_EQ(60000, w.Odczytano);
    EXPECT_GT(postep.size(), 1000u);
    EXPECT_LT(peak - start, 96 * 1024) << "resident size grew by " << (peak - start) << " kB";
    // The table was empty at the start, so a single row left here would come from the stopped
    // import.
    EXPECT_TRUE(Tabela(db_->Db()).empty());
}

} // namespace
