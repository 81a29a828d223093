// The drug lists imported into Bazyl_kody and Bazyl_producenci from the
// golden files of each kind, compared row by row: the Bazyl lists upserted
// with the rows the file no longer lists removed after a complete run, a
// record without its code one remark, a rerun giving the same rows with none
// left unconfirmed, "Przerwij" keeping everything as it was, the ministry's
// list replaced with LP per code, the BLOZ table decoded from Mazovia and
// its producer taken from the code, and the columns each kind needs.
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelDbfDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelImportRun.h"
#include "QelTextDataSet.h"
#include "dBazyLekow.h"
#include "dImportBazyLekow.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>
#include <shapefil.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// GoogleTest calls SetUp once, before the first test of the program, so the schema is set by the
// time a test constructs its TempDatabase.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
// The initialiser runs before main, which is how the environment gets registered without a main of
// its own here. GoogleTest owns the object from then on and deletes it, so nothing here may.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

std::string Data(const char* name) { return std::string(QEL_TEST_DATA_DIR) + "/" + name; }

std::unique_ptr<TQelTextDataSet> Csv(const std::string& path)
{
    auto ds = std::make_unique<TQelTextDataSet>();
    // The header setting has to precede the opening, because QelOpenCSV reads the file on the
    // spot.
    ds->FileHeader = true;
    ds->QelOpenCSV(path);
    return ds;
}

// The outcome of one Import in a form two runs can be compared by: how it ended and the remarks in
// the order they came.
struct Result {
    std::string end;   // "zapisano N" or "przerwano"
    std::vector<std::string> remarks;
    bool operator==(const Result&) const = default;
};
// GoogleTest finds this operator through the namespace of Result and prints a failed comparison as
// text, for example "zapisano 3 | Rekord 3: Brak kodu leku".
std::ostream& operator<<(std::ostream& os, const Result& r)
{
    os << r.end;
    for (const auto& m : r.remarks)
        os << " | " << m;
    return os;
}

// One run of the kind over the input in one transaction; "Przerwij" while
// the record after `cancelAfter` waits.
Result Import(test::TempDatabase& db, RodzajBazyLekow rodzaj, TQelClientDataSet& input, int cancelAfter = -1)
{
    // The modules are built anew for each run, so a second Import can rely on nothing but what the
    // first left in the database.
    TdmSystem system(db.Db(), {});
    TdmBazyLekow bazy(system);
    TImportBazyLekow import(bazy, rodzaj);
    TQelImportRun run;
    Result r;
    run.OnRemark = [&](const std::string& t) { r.remarks.push_back(t); };
    // With cancelAfter 2 the answer turns true once two records are read, so the third is never
    // handled. The default -1 equals no count of records, and the run goes to the end.
    run.Cancelled = [&] { return run.Odczytano() == cancelAfter; };
    try {
        // Importuj hands out the routine for one record and the run calls it for each record of
        // the input. With the loop inside Importuj, and Importuj inside the transaction, an abort
        // leaves through both and skips whatever Importuj does after the loop.
        system.RunTransaction(
            [&] { import.Importuj([&](const TImportBazyLekow::Rekordu& rekord) { run.Run(input, rekord); }); });
        // Reached only when RunTransaction has returned without an exception, so "zapisano" is
        // never reported for a run that was cancelled.
        r.end = "zapisano " + std::to_string(run.Zapisano());
    } catch (const SilentAbort&) {
        // SilentAbort alone counts as a cancelled run. Any other exception passes on and fails the
        // test instead of looking like "Przerwij".
        r.end = "przerwano";
    }
    return r;
}

// Gives a field as fixed text, so that the expected rows can be plain strings. A null and an empty
// text both come out as "", and the comparisons can't tell them apart.
std::string Text(DataSetField& f)
{
    if (f.IsNull())
        return "";
    if (f.DataType() == TFieldType::ftDateTime || f.DataType() == TFieldType::ftDate)
        return FormatDateTime("yyyy-mm-dd", f.AsDateTime());
    if (f.DataType() == TFieldType::ftBCD || f.DataType() == TFieldType::ftFloat ||
        f.DataType() == TFieldType::ftCurrency) {
        // Two decimals whatever the scale of the column: a price of 5.2 reads "5.20" and a zero
        // surcharge "0.00".
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", f.AsFloat());
        return buf;
    }
    return f.AsString();
}

std::vector<std::string> Rows(test::TempDatabase& db, const std::string& sql, const std::vector<const char*>& cols)
{
    TdmSystem system(db.Db(), {});
    TdmBazyLekow bazy(system);
    // Bazyl_kody merely carries the result here: the SQL text decides the table, and Producers
    // reads Bazyl_Producenci through the same data set.
    TQelClientDataSet& ds = bazy.Bazyl_kody;
    ds.QuickExecSQL(sql);
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // The separator is left out while the row is still empty, so the first column asked for
        // must hold a text. The callers here put TYP first, which is filled in each expected row.
        std::string row;
        for (const char* c : cols)
            row += (row.empty() ? "" : "|") + Text(ds.FieldByName(c));
        out.push_back(row);
    }
    return out;
}

// The ORDER BY makes the order of rows independent of how they were stored. TECHNICZNE stands last
// and is empty in the expected rows, so a mark left there by a run shows up as a difference after
// the final "|".
std::vector<std::string> Codes(test::TempDatabase& db)
{
    return Rows(db, "SELECT * FROM Bazyl_Kody ORDER BY Typ, Bazyl, Lp",
                {"TYP", "BAZYL", "LP", "BLOZ7", "NAZWA", "NAZWA_MN", "POSTAC", "DAWKA", "OPAKOWANIE", "SL_PROD",
                 "WERSJA", "TECHNICZNE"});
}
std::vector<std::string> Producers(test::TempDatabase& db)
{
    return Rows(db, "SELECT * FROM Bazyl_Producenci ORDER BY Typ, Sl_prod",
                {"TYP", "SL_PROD", "PRODUCENT", "KRAJ", "TECHNICZNE"});
}

// Commits on its own, because the import that follows works in another transaction and must find
// these rows.
void Sql(test::TempDatabase& db, const std::string& sql)
{
    Transaction tr(db.Db());
    ExecuteSql(tr, sql);
    tr.Commit();
}

} // namespace

TEST(ImportBazyLekow, TheBazylListIsUpsertedItsStaleRowsRemovedOnlyByACompleteRunAndARerunChangesNothing)
{
    test::TempDatabase db;
    // The three seeded rows have different fates: 0001 is in the file and takes its new name, 0009
    // of BAZYL is not and has to go, and the same code under KSBLOZ has to stay, since an import
    // may clear rows of its own TYP only.
    Sql(db, "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA) VALUES ('BAZYL', '0001', 1, 'Stara nazwa')");
    Sql(db, "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA) VALUES ('BAZYL', '0009', 1, 'Wycofany')");
    Sql(db, "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA) VALUES ('KSBLOZ', '0009', 1, 'Inna lista')");
    auto input = Csv(Data("bazyl_podstawowa.csv"));
    // The refused record still takes a number: the remark names record 3, and the three stored
    // ones are counted without it.
    const Result done{"zapisano 3", {"Rekord 3: Brak kodu leku"}};
    const std::vector<std::string> golden{
        "BAZYL|0001|1||Apap||tabl. powl.|500 mg|12 szt.|P001|2026-11-30|",
        "BAZYL|0002|1||Żółć leczniczą||maść|5%|30 g|P002|2026-11-30|",
        "BAZYL|0003|1||Ibuprom||tabl.|200 mg||P001|2026-11-30|",
        "KSBLOZ|0009|1||Inna lista|||||||"};
    EXPECT_EQ(Import(db, RodzajBazyLekow::BazylPodstawowa, *input), done);
    EXPECT_EQ(Codes(db), golden);

    // A drug the file does not list stays after a cancelled run, unmarked.
    Sql(db, "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA) VALUES ('BAZYL', '0009', 1, 'Wycofany')");
    std::vector<std::string> withStale = golden;
    // Position 3 is where the ORDER BY puts BAZYL 0009: after the three listed drugs and before
    // the KSBLOZ row.
    withStale.insert(withStale.begin() + 3, "BAZYL|0009|1||Wycofany|||||||");
    // Stopped after two records, the run never gets to the third, so its remark is missing as
    // well. The same input is then run again and must start from its first record, not from where
    // the cancel left it.
    EXPECT_EQ(Import(db, RodzajBazyLekow::BazylPodstawowa, *input, 2), (Result{"przerwano", {}}));
    EXPECT_EQ(Codes(db), withStale);
    EXPECT_EQ(Import(db, RodzajBazyLekow::BazylPodstawowa, *input), done);
    EXPECT_EQ(Codes(db), golden);
}

TEST(ImportBazyLekow, TheBazylProducersAreUpsertedAndTheStaleOnesRemoved)
{
    test::TempDatabase db;
    // The same producer code under two lists: the BAZYL one is missing from the file and is
    // removed, the KSBLOZ one belongs to another list and stays.
    Sql(db, "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT) VALUES ('BAZYL', 'P009', 'Zlikwidowany')");
    Sql(db, "INSERT INTO BAZYL_PRODUCENCI (TYP, SL_PROD, PRODUCENT) VALUES ('KSBLOZ', 'P009', 'Inna lista')");
    auto input = Csv(Data("bazyl_producenci.csv"));
    const std::vector<std::string> golden{"BAZYL|P001|US Pharmacia Sp. z o.o.||",
                                          "BAZYL|P002|Zakłady Farmaceutyczne Łódź||", "KSBLOZ|P009|Inna lista||"};
    // The second pass meets the rows the first one stored. It must count 2 again and add no
    // duplicates.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Import(db, RodzajBazyLekow::BazylProducenci, *input),
                  (Result{"zapisano 2", {"Rekord 3: Brak kodu producenta"}}));
        EXPECT_EQ(Producers(db), golden);
    }
}

TEST(ImportBazyLekow, TheMinistrysListIsReplacedWithLpPerCodeAndACancelKeepsTheOldList)
{
    test::TempDatabase db;
    Sql(db, "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA) VALUES ('MZREF', '05900000000001', 1, 'Stara lista')");
    auto input = Csv(Data("mz_refundacja.csv"));
    const std::vector<const char*> cols{"TYP", "BAZYL", "LP", "NAZWA", "NAZWA_MN", "OPAKOWANIE", "WERSJA",
                                        "OBOWIAZUJE", "GRUPA_LIMIT", "NAZWA_LIMIT", "ZAKRES_WSKAZAN", "ODPLATNOSC",
                                        "CENA_ZBYT", "CENA_DET", "FIN_LIMIT", "DOPLATA"};
    const std::string sql = "SELECT * FROM Bazyl_Kody ORDER BY Typ, Bazyl, Lp";
    const std::vector<std::string> old = Rows(db, sql, cols);
    // Checks the seeded row as read back first, so that the comparison after the cancel rests on a
    // known state and not on two empty lists.
    EXPECT_EQ(old, std::vector<std::string>{"MZREF|05900000000001|1|Stara lista||||||||||||"});
    // Three of the four records are read by the time of the cancel, yet the old row has to be
    // there unchanged and none of the new ones beside it.
    EXPECT_EQ(Import(db, RodzajBazyLekow::MzRefundacja, *input, 3), (Result{"przerwano", {}}));
    EXPECT_EQ(Rows(db, sql, cols), old);

    // LP counts the rows of one code: 05909990733828 comes with three indications and gets 1, 2
    // and 3, while 05909990000000 starts again at 1. The seeded code 05900000000001 is absent
    // because the whole list is replaced.
    const std::vector<std::string> golden{
        "MZREF|05909990000000|1|Ibuprom|Ibuprofenum|10 szt.|2026-12-01|2027-01-01|2.4|Niesteroidowe|ból|50%|3.00|4.00|"
        "2.00|2.00",
        "MZREF|05909990733828|1|Apap|Paracetamolum|12 szt.|2026-12-01|2027-01-01|1.1|Leki przeciwbólowe|"
        "we wszystkich zarejestrowanych wskazaniach|30%|5.20|7.15|6.00|1.15",
        "MZREF|05909990733828|2|Apap|Paracetamolum|12 szt.|2026-12-01|2027-01-01|1.1|Leki przeciwbólowe|"
        "w bólu nowotworowym|R|5.20|7.15|6.00|3.20",
        "MZREF|05909990733828|3|Apap|Paracetamolum|12 szt.|2026-12-01|2027-01-01|1.1|Leki przeciwbólowe|"
        "dzieci do lat 18|B|5.20|7.15|6.00|0.00"};
    // A second import must replace the first one's rows. Were they kept, there would be eight
    // rows, or LP would go on from 4.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Import(db, RodzajBazyLekow::MzRefundacja, *input), (Result{"zapisano 4", {}}));
        EXPECT_EQ(Rows(db, sql, cols), golden);
    }
}

TEST(ImportBazyLekow, TheBlozTableIsReadFromMazoviaAndItsProducerTakenFromTheCode)
{
    const std::string path = test::PrivateTempDir() + "/bloz.dbf";
    // Holds the nine Polish letters with diacritics in both cases, so a wrong entry for any of
    // them in the code page shows.
    const std::string name = "ĄĆŻŚŹŃÓŁĘ ąćęłńóśźż";
    {
        // The language driver number goes into the header of the table, and it is all the reader
        // has to choose the code page by when none is set. The check of FileCodePage below depends
        // on it.
        DBFHandle dbf = DBFCreateEx(path.c_str(), "LDID/105");
        const char* fields[] = {"SKBL", "SKKL", "SKNZ", "SKMI1", "SKPS", "SKDK", "SKOP", "SKPR", "SKKR", "SKDT"};
        for (const char* f : fields)
            DBFAddField(dbf, f, FTString, 40, 0);
        // The first code has four characters after its eighth, "ABCD", and they become the
        // producer. The second has seven characters in all, so it gives no producer, although its
        // SKPR is filled. The third has no SKBL and ends as a remark.
        const std::vector<std::vector<std::string>> records{
            {"12345678ABCD", "1234567", name, "Paracetamolum", "tabl.", "500 mg", "12 szt.", "Polfa Łódź", "Polska",
             "2026-11-30"},
            {"7654321", "7654321", "Krótki kod", "", "maść", "", "30 g", "Bez kodu producenta", "Polska",
             "2026-11-30"},
            {"", "1111111", "Bez kodu", "", "", "", "", "", "", ""}};
        for (int r = 0; r < static_cast<int>(records.size()); ++r)
            for (int c = 0; c < 10; ++c)
                DBFWriteStringAttribute(dbf, r, c, FromUtf8(records[r][c], kCodePageMazovia).c_str());
        // The table must be closed before it is read, since the library writes the header and the
        // last record out at this point.
        DBFClose(dbf);
    }
    // Read as Windows-1250 the Mazovia letters come out wrong.
    TQelDbfDataSet wrong;
    // A code page set before the opening overrides the one named in the header.
    wrong.CodePage = kCodePageWindows1250;
    wrong.QelOpenDBF(path);
    EXPECT_EQ(wrong.FieldByName("SKNZ").AsString(),
              ToUtf8(FromUtf8(name, kCodePageMazovia), kCodePageWindows1250));
    // Makes sure that the sample text does tell the two code pages apart. Otherwise the correct
    // reading further down would prove nothing.
    EXPECT_NE(wrong.FieldByName("SKNZ").AsString(), name);

    TQelDbfDataSet input;
    input.QelOpenDBF(path);
    // An assertion that ends the test, because the rows expected below can't match if the letters
    // were decoded by another page.
    ASSERT_EQ(input.FileCodePage(), kCodePageMazovia);
    test::TempDatabase db;
    Sql(db, "INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA) VALUES ('KSBLOZ', '99999999XXXX', 1, 'Wycofany')");
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Import(db, RodzajBazyLekow::KamsoftBloz, input),
                  (Result{"zapisano 2", {"Rekord 3: Brak kodu leku"}}));
        // The codes sort as text, so "12345678ABCD" comes before "7654321". BLOZ7 is taken from
        // SKKL, and the seeded 99999999XXXX is gone after the first run.
        EXPECT_EQ(Codes(db), (std::vector<std::string>{
                                 "KSBLOZ|12345678ABCD|1|1234567|" + name + "|Paracetamolum|tabl.|500 mg|12 szt.|ABCD|"
                                 "2026-11-30|",
                                 "KSBLOZ|7654321|1|7654321|Krótki kod||maść||30 g||2026-11-30|"}));
        EXPECT_EQ(Producers(db), std::vector<std::string>{"KSBLOZ|ABCD|Polfa Łódź|Polska|"});
    }
    std::remove(path.c_str());
}

TEST(ImportBazyLekow, EachKindNamesTheColumnsItsFileLacks)
{
    // Each case pairs a header with the messages it must give. An empty list means that nothing is
    // lacking, and "kod;nazwa" shows that the check goes on after the first missing column and
    // reports both.
    const struct {
        RodzajBazyLekow rodzaj;
        const char* header;
        std::vector<std::string> missing;
    } cases[] = {
        {RodzajBazyLekow::BazylPodstawowa, "BAZYL;Nazwa;postac;dawka;opakowanie;sl_prod",
         {"Brak pola -> wersja"}},
        {RodzajBazyLekow::BazylProducenci, "sl_prod;producent", {}},
        {RodzajBazyLekow::BazylProducenci, "kod;nazwa", {"Brak pola -> sl_prod", "Brak pola -> producent"}},
        {RodzajBazyLekow::KamsoftBloz, "SKBL;SKKL;SKNZ;SKMI1;SKPS;SKDK;SKOP;SKPR;SKKR", {"Brak pola -> SKDT"}},
        {RodzajBazyLekow::MzRefundacja, "NAZWA_MN;NAZWA;OPAKOWANIE;KOD;WERSJA;OBOWIAZUJE;GR_LIMIT;NZW_LIMIT;"
                                        "Z_WSKAZAN;Z_WSKAZAN1;ODPLATNOSC;CENA_ZBYT;CENA_DET;FIN_LIMIT;DOPLATA", {}},
    };
    const std::string path = test::PrivateTempDir() + "/kolumny.csv";
    for (const auto& c : cases) {
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before Csv opens it. The header is written twice so that, after the first line is taken
        // as names, one record remains.
        std::ofstream(path, std::ios::binary) << c.header << "\n" << c.header << "\n";
        auto input = Csv(path);
        EXPECT_EQ(BrakujacePolaBazyLekow(*input, c.rodzaj), c.missing) << c.header;
    }
    EXPECT_EQ(RodzajeBazyLekow(), (std::vector<std::string>{"Bazyl - podstawowa", "Bazyl - producenci",
                                                            "Kamsoft (BLOZ)", "MZ - refundacja"}));
}
