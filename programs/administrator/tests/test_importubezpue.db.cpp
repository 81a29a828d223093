// The NFZ dictionary of EU insurance institutions imported into the table of
// the patient register's EU-insurer look-up: both forms of the file compared
// row by row, a rerun giving the same rows, another dictionary, a bad entry
// and files the parser refuses leaving the table as it was, and a generated
// file ten times the published size read within a bounded memory while the
// counter moves, "Przerwij" rolling it all back.
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "dImportUbezpUE.h"
#include "dKodyTerytorialne.h"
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

// googletest calls SetUp of a registered environment once, ahead of the first test, so Main is
// already the default schema when a test constructs its TempDatabase.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
// Registration happens during static initialisation, before main runs the tests. googletest takes
// ownership of the environment, so nothing here deletes it.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

const std::string kSlownik = std::string(QEL_TEST_DATA_DIR) + "/ins_ue_slownik.xml";
const std::string kLista = std::string(QEL_TEST_DATA_DIR) + "/ins_ue_lista.xml";

// Turns the whole table into one string per row, in ID order, so that a test can compare
// everything stored with a literal list and a leftover or missing row shows as a difference.
std::vector<std::string> Rows(test::TempDatabase& db)
{
    TdmSystem system(db.Db(), {});
    TdmKodyTerytorialne kody(system);
    TQelClientDataSet& ds = kody.Ubezp_UE;
    ds.QuickExecSQL("SELECT * FROM UBEZPIECZYCIELE_UE ORDER BY ID");
    std::vector<std::string> out;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        std::string row;
        for (const char* c : {"ID", "KOD_INST", "KRAJ", "NAZWA", "MIASTO", "ULICA", "KOD_POCZT", "FAX", "TELEFON", "EMAIL",
                              "WWW", "WAZNE_OD", "WAZNE_DO", "STATUS", "FUNKCJA_1", "FUNKCJA_2", "DATA_MOD", "KOD_NOWEJ"}) {
            const DataSetField f = ds.FieldByName(c);
            // These three columns are printed as dates. A stored zero date then reads 1899-12-30,
            // while a null gives an empty cell, so the two stay apart in the expected rows.
            const bool data = std::string(c).find("WAZNE") == 0 || std::string(c) == "DATA_MOD";
            // The separator is written only once the row has text. That keeps the cells aligned
            // because ID comes first and is filled in the rows compared here; 18 columns give 17
            // bars.
            row += (row.empty() ? "" : "|") +
                   (f.IsNull() ? std::string() : data ? FormatDateTime("yyyy-mm-dd", f.AsDateTime()) : f.AsString());
        }
        out.push_back(row);
    }
    ds.Close();
    return out;
}

// Success, interruption and refusal all come back as one text, such as "zapisano 4", "przerwano po
// 29999" or an error message, so a test checks the outcome with a single comparison. With the
// default empty cancel no interruption is asked for.
std::string Importuj(test::TempDatabase& db, const std::string& path, std::vector<std::int64_t>* counter = nullptr,
                     const std::function<bool()>& cancel = {})
{
    return test::ImportujPlik<TImportUbezpUE, TdmKodyTerytorialne>(db, path, counter, cancel);
}

std::string Write(const std::string& name, const std::string& text) { return test::ZapiszPlik(name, text); }

// Cells follow the column order in Rows. Adjacent literals are joined by the compiler, so the
// comma after the last piece of a row is what separates it from the next one.
const std::vector<std::string> kGolden{
    "101|DE-AOK01|DE|AOK Bayern|München|Carl-Wery-Str. 28|81739|+49891234|+49 89 62730|info@by.aok.de|www.aok.de|"
    "2019-05-01|2030-12-31|A|T|N|2026-11-30|0",
    "102|PL-NFZ|PL|Narodowy Fundusz Zdrowia – Centrala|Warszawa|Rakowiecka 26/30|00-950||+48225726000|||2019-05-01||A|||"
    "1899-12-30|101",
    "104|CZ-VZP|CZ|Všeobecná zdravotní pojišťovna|Praha|||||||2019-05-01||A|||1899-12-30|0",
    "106|SK-DOV|SK|Dôvera||||||||1899-12-30||A|||1899-12-30|0",
};

} // namespace

TEST(ImportUbezpUE, BothFormsGiveTheActiveInstitutionsAndARerunTheSameRows)
{
    test::TempDatabase db;
    std::vector<std::int64_t> counter;
    EXPECT_EQ(Importuj(db, kSlownik, &counter), "zapisano 4");
    // The counter is reported after each stored institution, not just once with the total.
    EXPECT_EQ(counter, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(Rows(db), kGolden);
    // The rerun meets ids that are already in the table. It succeeds because the import replaces
    // the rows instead of adding to them.
    EXPECT_EQ(Importuj(db, kSlownik), "zapisano 4");
    EXPECT_EQ(Rows(db), kGolden);

    // The list form replaces the whole table; every value is read as text,
    // an id or kod_nowej that is not a number giving 0.
    EXPECT_EQ(Importuj(db, kLista), "zapisano 2");
    // The row with id 0 sorts before 201. None of the ids 101 to 106 may remain, since the
    // complete list of rows is compared.
    EXPECT_EQ(Rows(db), (std::vector<std::string>{
                            "0|ES-INSS|ES|Instituto Nacional||||||||2019-05-01||A|||1899-12-30|0",
                            "201|IT-ASL|IT|Azienda Sanitaria Locale|Roma||00-185||+39 06 1234|||2019-05-01||A|||"
                            "1899-12-30|0",
                        }));
}

TEST(ImportUbezpUE, TheDictionaryDatesReadYearFirstThenDayFirst)
{
    // Some texts fit both orders: "19.05.01" is 1 May 2019 year first but would be 19 May 2001 day
    // first, so it pins the precedence. "01-05-2019" only makes sense day first. An empty or
    // unreadable text gives 0 and no error.
    const struct {
        const char* text;
        TDateTime date;
    } cases[] = {{"2019-05-01", EncodeDate(2019, 5, 1)}, {"190501", EncodeDate(2019, 5, 1)},
                 {"01-05-2019", EncodeDate(2019, 5, 1)}, {"2019/05/01", EncodeDate(2019, 5, 1)},
                 {"20190501", EncodeDate(2019, 5, 1)},   {"19.05.01", EncodeDate(2019, 5, 1)},
                 {"", 0},
                 {"wczoraj", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DataSlownikaNFZ(c.text), c.date) << c.text;
}

TEST(ImportUbezpUE, AnotherDictionaryABadEntryAndRefusedFilesLeaveTheTableAsItWas)
{
    // One database serves all the cases below. Each refusal has to restore the same four rows,
    // which are then the starting state of the next case.
    test::TempDatabase db;
    ASSERT_EQ(Importuj(db, kSlownik), "zapisano 4");
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const std::string root = "<komunikat typ=\"CZS\" kod_slow=\"INS_UE\">\n";
    const std::string good = "<poz_slow><dane_poz id=\"1\" kod_inst=\"X\" status=\"A\"/></poz_slow>\n";
    // The good entry in front of a bad one makes sure that something valid was read before the
    // refusal and still is not kept. The lower-case "czs" shows that typ is compared with regard
    // to case.
    const struct {
        const char* name;
        std::string text, message;
    } cases[] = {
        {"inny.xml", head + "<komunikat typ=\"CZS\" kod_slow=\"ICD10\">\n" + good + "</komunikat>\n",
         "Plik nie zawiera wykazu instytucji"},
        {"wielkie.xml", head + "<komunikat typ=\"czs\" kod_slow=\"INS_UE\">\n" + good + "</komunikat>\n",
         "Plik nie zawiera wykazu instytucji"},
        {"korzen.xml", head + "<slownik typ=\"INS_UE\">\n" + good + "</slownik>\n", "Plik nie zawiera wykazu instytucji"},
        {"bez_kodu.xml", head + root + good + "<poz_slow>\n<dane_poz id=\"2\" status=\"A\"/></poz_slow>\n</komunikat>\n",
         "Wiersz 5: dane_poz - brak kodu instytucji"},
        {"id.xml", head + root + good + "<poz_slow>\n<dane_poz id=\"2a\" kod_inst=\"Y\" status=\"A\"/></poz_slow>\n</komunikat>\n",
         "Wiersz 5: dane_poz - identyfikator \"2a\" nie jest liczbą całkowitą"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Importuj(db, Write(c.name, c.text)), c.message) << c.name;
        EXPECT_EQ(Rows(db), kGolden) << c.name;
    }
    // The same id twice is refused by the table: the line of the second.
    const std::string twice = Importuj(db, Write("dwa.xml", head + root + good + "\n" + good + "</komunikat>\n"));
    EXPECT_EQ(twice, "Wiersz 5: dane_poz - nie zapisano instytucji 1");
    EXPECT_EQ(Rows(db), kGolden);

    // Part of these messages varies, so only a fixed start and end are compared. The middle is the
    // line number for the DTD and the parser's own wording for the other two.
    const struct {
        const char* name;
        std::string text, start, end;
    } parsed[] = {
        {"dtd.xml", head + "<!DOCTYPE komunikat [<!ENTITY x \"X\">]>\n" + root + good + "</komunikat>\n",
         "Błąd pliku XML w wierszu ", " : plik nie może zawierać definicji DTD ani encji"},
        {"cp1250.xml", head + root + good + "<poz_slow><dane_poz id=\"3\" kod_inst=\"Z\" nazwa=\"\xa3\xf3\x9f\" status=\"A\"/></poz_slow>\n</komunikat>\n",
         "Błąd pliku XML w wierszu 4 : ", ""},
        {"encja.xml", head + root + good + "<poz_slow><dane_poz id=\"3\" kod_inst=\"&x;\" status=\"A\"/></poz_slow>\n</komunikat>\n",
         "Błąd pliku XML w wierszu 4 : ", ""},
    };
    for (const auto& c : parsed) {
        const std::string got = Importuj(db, Write(c.name, c.text));
        EXPECT_EQ(got.substr(0, c.start.size()), c.start) << c.name << ": " << got;
        // Strictly greater: some text must stand between the fixed start and end, so a message
        // without its variable part fails.
        EXPECT_GT(got.size(), c.start.size() + c.end.size()) << c.name;
        EXPECT_EQ(got.substr(got.size() - c.end.size()), c.end) << c.name;
        EXPECT_EQ(Rows(db), kGolden) << c.name;
    }
}

TEST(ImportUbezpUE, TheDeclaredCodePagesReadRight)
{
    // "Łódź" in each code page, declared in the file.
    const struct {
        // The literals are split before "d" because a hex escape takes in all hex digits that
        // follow, and "\xf3d" would be one escape. Ł and ó have the same bytes in both code pages;
        // ź is 9F in one and BC in the other, which tells them apart.
        const char* encoding;
        std::string nazwa;
    } cases[] = {{"windows-1250", "\xa3\xf3" "d\x9f"}, {"ISO-8859-2", "\xa3\xf3" "d\xbc"}};
    for (const auto& [encoding, nazwa] : cases) {
        test::TempDatabase db;
        const std::string text = std::string("<?xml version=\"1.0\" encoding=\"") + encoding +
                                 "\"?>\n<komunikat typ=\"INS_UE\">\n<i id=\"7\" kod_inst=\"PL-L\" nazwa=\"" + nazwa +
                                 "\" kraj=\"PL\" status=\"A\"/>\n</komunikat>\n";
        EXPECT_EQ(Importuj(db, Write("strona.xml", text)), "zapisano 1") << encoding;
        // Attributes absent from the entry are null, except WAZNE_OD and DATA_MOD, which come out
        // as the zero date, and KOD_NOWEJ, which is 0.
        EXPECT_EQ(Rows(db), (std::vector<std::string>{"7|PL-L|PL|Łódź||||||||1899-12-30||A|||1899-12-30|0"}))
            << encoding;
    }
}

TEST(ImportUbezpUE, AHugeFileIsStreamedWithinBoundedMemoryAndPrzerwijRollsItBack)
{
    // Ten times a published list of about 3 000 institutions.
    constexpr int kEntries = 30000;
    const char* disk = std::getenv("QEL_DISK_TMPDIR");
    // The string copies the characters before the temporary path object is destroyed at the end of
    // the full expression. An unset or empty variable falls back to the private temporary folder.
    const std::string path = std::string(disk && *disk ? disk : test::PrivateTempDir().c_str()) + "/ins_ue.xml";
    {
        // The stream lives in its own block so that it is flushed and closed before the import
        // opens the file.
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"CZS\" kod_slow=\"INS_UE\">\n";
        for (int i = 1; i <= kEntries; ++i)
            out << "<poz_slow operacja=\"D\"><dane_poz id=\"" << i << "\" kod_inst=\"XX-" << i
                << "\" nazwa=\"Instytucja ubezpieczeniowa numer " << i
                << "\" miasto=\"Miasto\" ulica=\"Ulica 1\" kod_poczt=\"00-950\" kraj=\"XX\" wazne_od=\"2019-05-01\" "
                   "status=\"A\" telefon=\"+48 22 000 0000\" email=\"a@b.c\" www=\"www.b.c\"/></poz_slow>\n";
        out << "</komunikat>\n";
    }
    test::TempDatabase db;
    ASSERT_EQ(Importuj(db, kSlownik), "zapisano 4");
    // The peak is reset after the small import, so that memory used earlier cannot hide the growth
    // caused by the large file.
    test::ResetPeak();
    const long before = test::PeakKb();
    std::vector<std::int64_t> counter;
    int entries = 0;
    // The callback is asked once per entry, before that entry is stored. It answers true at the
    // 30000th call, which leaves 29999 stored and as many counter reports.
    const std::string got = Importuj(db, path, &counter, [&] { return ++entries == kEntries; });
    const long grown = test::PeakKb() - before;
    // Removed before the checks, since a failing ASSERT leaves the test at once and would keep the
    // large file on disk.
    std::remove(path.c_str());
    std::printf("peak growth importing %d institutions: %ld kB\n", kEntries, grown);
    EXPECT_EQ(got, "przerwano po " + std::to_string(kEntries - 1));
    ASSERT_EQ(counter.size(), static_cast<std::size_t>(kEntries - 1));
    EXPECT_EQ(counter.front(), 1);
    EXPECT_EQ(counter.back(), kEntries - 1);
    EXPECT_LT(grown, 32 * 1024) << grown << " kB";
    // The four earlier rows are back, so the rollback covers the clearing of the table as well as
    // the new entries.
    EXPECT_EQ(Rows(db), kGolden);
}
