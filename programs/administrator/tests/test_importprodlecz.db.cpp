// The register of medicinal products imported into Produkty_lecznicze: the
// golden sample compared row by row and shown by the prescription look-up,
// the kind's rows replaced and the other kind's kept, a rerun giving the
// same rows, a bad product ending the import with its id and line and
// nothing replaced, files refused for their encoding, a DTD or an entity,
// and a generated register three times the published size read within a
// bounded memory while the counter moves, "Przerwij" rolling it all back.
#include "GenerowanyRejestr.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "dBazyLekow.h"
#include "dImportProdLecz.h"
#include "dSystem.h"
#include "ImportPliku.h"
#include "support/PeakMemory.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Chooses the main schema before the first test runs, so that the databases created without
// options get its tables.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
// Registration happens while globals are initialised, before the tests start. GoogleTest owns the
// object and deletes it, so nothing here may.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

const std::string kSample = std::string(QEL_TEST_DATA_DIR) + "/rejestr_produktow.xml";

// Every row as the drug module reads it, by kind, product and package.
std::vector<std::string> Rows(TdmBazyLekow& dm)
{
    TQelClientDataSet& ds = dm.ProdLecz;
    ds.QuickExecSQL("SELECT * FROM Produkty_lecznicze ORDER BY Typ, IdProd, IdOpak");
    std::vector<std::string> out;
    // The order of the columns is the order of the values in the expected rows: 19 values joined
    // by 18 bars, with nothing between two bars where a value is empty. A change here means
    // changing kGolden, kOld and the row in the test of the cut text.
    const char* cols[] = {"TYP", "IDPROD", "IDOPAK", "EAN", "NUMEREU", "ATC", "NUMERPOZWOLENIA", "WAZNOSCPOZWOLENIA",
                          "TYPPROCEDURY", "PODMIOTODPOWIEDZIALNY", "DYSTRYBUTORROWNOLEGLY", "POSTAC", "MOC",
                          "NAZWAPRODUKTU", "NAZWASTOSOWANA", "SUBSTANCJECZYNNE", "WIELKOSC", "JM",
                          "KATEGORIADOSTEPNOSCI"};
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::string row;
        for (const char* c : cols)
            row += (row.empty() ? "" : "|") + ds.FieldByName(c).AsString();
        out.push_back(row);
    }
    ds.Close();
    return out;
}

// The table after the sample has been imported over SeedOldRows: three packages of products 100
// and 400 under P, in place of the old product 800, and the seeded S row left as it was.
const std::vector<std::string> kGolden{
    "P|100|1001|5909990733828||N02BE01|10001|2026-12-29|NAR|US Pharmacia Sp. z o.o.||Tabletki powlekane|500 mg|Apap|"
    "Paracetamolum|Paracetamolum; Coffeinum|30|tabl.|OTC",
    "P|100|1002|0000000000000|EU/1/00/001|N02BE01|10001|2026-12-29|NAR|US Pharmacia Sp. z o.o.|Delfarma Sp. z o.o.|"
    "Tabletki powlekane|500 mg|Apap|Paracetamolum|Paracetamolum; Coffeinum|0|g|OTC",
    "P|400|4001|5900000000400|||10004|Bezterminowe|DCP|Zakłady Łódź||Maść||Żółć & Ćma|Ąęśćńółźż||0|g|Rp",
    "S|900|9001|5900000009001||||||||||Surowiec|||0||"};

void SeedOldRows(test::TempDatabase& db)
{
    TdmSystem system(db.Db(), {});
    TdmBazyLekow dm(system);
    system.RunTransaction([&] {
        // A query that returns no rows gives the dataset its columns, so that Append has fields to
        // fill.
        dm.ProdLecz.QuickExecSQL("SELECT * FROM Produkty_lecznicze WHERE 1 = 0");
        for (const char* row : {"P|800|8001|Stary", "S|900|9001|Surowiec"}) {
            // The text is cut at fixed positions: kind at 0, product at 2 to 4, package at 6 to 9,
            // name from 11. "P|800|8001|Stary" gives P, 800, 8001 and Stary, and the EAN
            // 5900000008001.
            const std::string r = row;
            dm.ProdLecz.Append();
            dm.ProdLecz.FieldByName("TYP").SetAsString(r.substr(0, 1));
            dm.ProdLecz.FieldByName("IDPROD").SetAsString(r.substr(2, 3));
            dm.ProdLecz.FieldByName("IDOPAK").SetAsString(r.substr(6, 4));
            dm.ProdLecz.FieldByName("EAN").SetAsString("590000000" + r.substr(6, 4));
            dm.ProdLecz.FieldByName("NAZWAPRODUKTU").SetAsString(r.substr(11));
            dm.ProdLecz.FieldByName("WIELKOSC").SetAsInteger(0);
            dm.ProdLecz.Post();
        }
        // Posted rows wait in the dataset until ApplyUpdates writes them, so it must run inside
        // the transaction; 0 allows no failed row.
        dm.ProdLecz.ApplyUpdates(0);
    });
}

const std::vector<std::string> kOld{"P|800|8001|5900000008001||||||||||Stary|||0||",
                                    "S|900|9001|5900000009001||||||||||Surowiec|||0||"};

// Runs one import and returns its outcome as text: "zapisano 3" for rows written, "przerwano po"
// with a count after a stop, or the error message. The vector collects the counter's values, and
// cancel is asked whether to stop.
std::string Importuj(test::TempDatabase& db, const std::string& path, std::vector<std::int64_t>* counter = nullptr,
                     const std::function<bool()>& cancel = {})
{
    return test::ImportujPlik<TImportProdLecz, TdmBazyLekow>(db, path, counter, cancel, [](TImportProdLecz& i) {
        // A fixed day keeps the result independent of the clock; it lies one day before the permit
        // date 2026-12-29 of the golden rows.
        i.Dzis = EncodeDate(2026, 12, 28);
    });
}

std::string Write(const std::string& name, const std::string& text) { return test::ZapiszPlik(name, text); }

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

} // namespace

TEST(ImportProdLecz, TheGoldenRegisterReplacesTheKindsRowsKeepsTheOtherKindAndRerunsToTheSameRows)
{
    test::TempDatabase db;
    SeedOldRows(db);
    std::vector<std::int64_t> counter;
    EXPECT_EQ(Importuj(db, kSample, &counter), "zapisano 3");
    EXPECT_EQ(counter, (std::vector<std::int64_t>{1, 2, 3}));
    TdmSystem system(db.Db(), {});
    TdmBazyLekow dm(system);
    EXPECT_EQ(Rows(dm), kGolden);
    // The second run finds the rows of the first and replaces them instead of adding to them.
    EXPECT_EQ(Importuj(db, kSample), "zapisano 3");
    EXPECT_EQ(Rows(dm), kGolden);

    // The prescription look-up finds the imported product.
    TQelOpenDataObject w;
    // The search text is in small letters and the stored name starts with a capital, so the
    // look-up has to ignore case for Polish letters too.
    w.FieldByName("Nazwa_produktu").SetAsString("żółć");
    dm.WykazProdLecz(w);
    ASSERT_EQ(dm.ProdLecz.RecordCount(), 1);
    EXPECT_EQ(dm.ProdLecz.FieldByName("Nazwa").AsString(), "Żółć & Ćma (Ąęśćńółźż)");
    EXPECT_EQ(dm.ProduktWgGTIN("5909990733828"), "100");
}

TEST(ImportProdLecz, ATextLongerThanItsColumnIsCutWithARemark)
{
    test::TempDatabase db;
    // The name has 102 characters, two over the limit of 100, so 98 x and "żó" remain. These
    // Polish letters take two bytes each in UTF-8, so a cut counted in bytes would leave just the
    // "ż".
    const std::string name = std::string(98, 'x') + "żółw";
    const std::string path =
        Write("dluga_nazwa.xml", kHead + "<produktyLecznicze>\n<produktLeczniczy nazwaProduktu=\"" + name +
                                     "\" rodzajPreparatu=\"LUDZKI\" id=\"700\">\n<opakowania>"
                                     "<opakowanie skasowane=\"NIE\" kodEAN=\"5900000000700\" id=\"7001\"/>"
                                     "</opakowania></produktLeczniczy>\n</produktyLecznicze>\n");
    TdmSystem system(db.Db(), {});
    TdmBazyLekow dm(system);
    TImportProdLecz import(dm);
    std::vector<std::string> remarks;
    import.OnUwaga = [&](const std::string& t) { remarks.push_back(t); };
    system.RunTransaction([&] { import.Importuj(path); });
    EXPECT_EQ(remarks, std::vector<std::string>{"700 Wiersz 3: tekst pola NAZWAPRODUKTU skrócono do 100 znaków"});
    EXPECT_EQ(Rows(dm), std::vector<std::string>{"P|700|7001|5900000000700||||||||||" + std::string(98, 'x') +
                                                 "żó|||0||"});
}

TEST(ImportProdLecz, PermitDatesAreReadInTheRegistersFormatOnly)
{
    struct Case {
        const char* text;
        TDateTime date;
    } cases[] = {{"2026-12-29", EncodeDate(2026, 12, 29)}, {" 2027-01-31 ", EncodeDate(2027, 1, 31)},
                 {"29.12.2026", 0}, {"2026-02-30", 0}, {"Bezterminowe", 0}, {"", 0}, {"2026-1-05", 0}};
    // 0 stands for no date. Spaces around the date are accepted, but a day that does not exist,
    // such as 2026-02-30, and a month without its leading zero are not.
    for (const Case& c : cases)
        EXPECT_EQ(DataWaznosciPozwolenia(c.text), c.date) << c.text;
}

TEST(ImportProdLecz, ABadOrRefusedFileStopsTheImportAndLeavesTheTableAsItWas)
{
    test::TempDatabase db;
    SeedOldRows(db);
    // A good product placed before the faulty one in some of the files: the table staying
    // unchanged shows that products read before the error are not kept either.
    const std::string product = "<produktLeczniczy nazwaProduktu=\"A\" rodzajPreparatu=\"LUDZKI\" id=\"601\">"
                                "<opakowania><opakowanie skasowane=\"NIE\" kodEAN=\"1\" id=\"6011\"/></opakowania>"
                                "</produktLeczniczy>\n";
    const std::string root = "<produktyLecznicze>\n";
    // Line numbers follow from the pieces: in the first case the heading is 1, the root 2, the
    // good product 3, the faulty one 4, its packages 5 and the bad package 6, hence "Wiersz 6".
    // The message starts with the product's id when that was read; the second case has none.
    struct Case {
        const char* name;
        std::string text, message;
    } cases[] = {
        {"zly_identyfikator.xml",
         kHead + root + product +
             "<produktLeczniczy nazwaProduktu=\"B\" rodzajPreparatu=\"LUDZKI\" id=\"602\">\n<opakowania>\n"
             "<opakowanie skasowane=\"NIE\" id=\"60x\"/>\n</opakowania></produktLeczniczy>\n</produktyLecznicze>\n",
         "602 Wiersz 6: błędny identyfikator opakowania \"60x\""},
        {"zly_produkt.xml",
         kHead + root + product + "<produktLeczniczy rodzajPreparatu=\"LUDZKI\" id=\"\"/>\n</produktyLecznicze>\n",
         "Wiersz 4: błędny identyfikator produktu \"\""},
        {"za_dlugi_kod.xml",
         kHead + root +
             "<produktLeczniczy rodzajPreparatu=\"LUDZKI\" id=\"603\"><opakowania>"
             "<opakowanie skasowane=\"NIE\" kodEAN=\"5900000000000123\" id=\"6031\"/></opakowania>"
             "</produktLeczniczy>\n</produktyLecznicze>\n",
         "603 Wiersz 3: za długa wartość pola EAN \"5900000000000123\""},
        {"inny.xml", kHead + "<wyrobyMedyczne/>\n", "Plik nie jest rejestrem produktów leczniczych"},
        {"brak.xml", "", ""},
    };
    TdmSystem system(db.Db(), {});
    TdmBazyLekow dm(system);
    for (const Case& c : cases) {
        // An empty text stands for a file that is not written, so the import gets a path where
        // nothing exists.
        const std::string path = c.text.empty() ? test::PrivateTempDir() + "/brak.xml" : Write(c.name, c.text);
        const std::string got = Importuj(db, path);
        if (c.message.empty())
            EXPECT_EQ(got, "Nie można odczytać pliku " + path) << c.name;
        else
            EXPECT_EQ(got, c.message) << c.name;
        EXPECT_EQ(Rows(dm), kOld) << c.name;
    }

    // Parser errors name the line the parser stopped on; the rest of the
    // text is the parser's, but for a DTD.
    const struct {
        // Start and end are compared separately, since what stands between them is the parser's
        // wording or, for the DTD, the line number. The bytes b6 e6 in the second case are not
        // valid UTF-8, though the heading declares it.
        const char* name;
        std::string text, start, end;
    } parsed[] = {
        {"dtd.xml",
         kHead + "<!DOCTYPE produktyLecznicze [<!ENTITY x \"Apap\">]>\n" + root + product + "</produktyLecznicze>\n",
         "Błąd pliku XML w wierszu ", " : plik nie może zawierać definicji DTD ani encji"},
        {"cp1250.xml", kHead + root + product + "<produktLeczniczy nazwaProduktu=\"Ma\xb6\xe6\" id=\"1\"/>\n",
         "Błąd pliku XML w wierszu 4 : ", ""},
        {"encja.xml", kHead + root + product + "<produktLeczniczy nazwaProduktu=\"&apap;\" id=\"1\"/>\n",
         "Błąd pliku XML w wierszu 4 : ", ""},
        {"urwany.xml", kHead + root + product + "<produktLeczniczy nazwa", "Błąd pliku XML w wierszu 4 : ", ""},
    };
    for (const auto& c : parsed) {
        const std::string got = Importuj(db, Write(c.name, c.text));
        EXPECT_EQ(got.substr(0, c.start.size()), c.start) << c.name << ": " << got;
        EXPECT_GT(got.size(), c.start.size() + c.end.size()) << c.name;
        EXPECT_EQ(got.substr(got.size() - c.end.size()), c.end) << c.name;
        EXPECT_EQ(Rows(dm), kOld) << c.name;
    }
}

TEST(ImportProdLecz, AHugeRegisterIsStreamedWithinBoundedMemoryAndPrzerwijRollsItBack)
{
    // Three times the published register (about 20 000 products).
    constexpr std::int64_t kProducts = 60000;
    // The file is large, so it can be directed to another directory; an unset or empty variable
    // falls back to the private temporary one.
    const char* disk = std::getenv("QEL_DISK_TMPDIR");
    const std::string path = std::string(disk && *disk ? disk : test::PrivateTempDir().c_str()) + "/rpl.xml";
    test::ZapiszRejestrProduktow(path, kProducts);
    test::TempDatabase db;
    SeedOldRows(db);
    // Reset after the file is generated and the old rows are stored, so that a peak reached there
    // is not counted as the import's.
    test::ResetPeak();
    const long before = test::PeakKb();
    // The counter after each row; "Przerwij" pressed once the last product
    // waits.
    std::vector<std::int64_t> counter;
    std::int64_t products = 0;
    // The stop is asked for once per product and the answer is yes at the 60000th. By then 59999
    // products with two packages each have been counted, which makes 119998 rows.
    const std::string got = Importuj(db, path, &counter, [&] { return ++products == kProducts; });
    const long grown = test::PeakKb() - before;
    // Removed before the checks, so a failed ASSERT cannot leave the large file behind.
    std::remove(path.c_str());
    std::printf("peak growth importing %lld products: %ld kB\n", static_cast<long long>(kProducts), grown);
    EXPECT_EQ(got, "przerwano po " + std::to_string(2 * (kProducts - 1)));
    // An ASSERT, because front() and back() below need a filled vector.
    ASSERT_EQ(counter.size(), static_cast<std::size_t>(2 * (kProducts - 1)));
    EXPECT_EQ(counter.front(), 1);
    EXPECT_EQ(counter.back(), 2 * (kProducts - 1));
    // The file is about 75 MB and gives 120 000 rows: neither is held.
    EXPECT_LT(grown, 48 * 1024) << grown << " kB";
    TdmSystem system(db.Db(), {});
    TdmBazyLekow dm(system);
    // The old P row is back too, so the removal of the kind's rows was part of what was rolled
    // back.
    EXPECT_EQ(Rows(dm), kOld);
}
