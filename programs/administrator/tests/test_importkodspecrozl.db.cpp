// The NFZ dictionary of special settlement codes imported into the codes and
// coefficients the patient services read: the golden sample compared row by
// row, a rerun keeping the ranges a user typed, bad rows and refused files
// leaving both tables as they were, and a generated dictionary ten times the
// published size read within a bounded memory while the counter moves,
// "Przerwij" rolling it all back.
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "dImportKodSpecRozl.h"
#include "dSwiadczeniaPacjenta.h"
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

class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

// The path of the golden dictionary, which the tests import to give the tables a known content.
const std::string kSample = std::string(QEL_TEST_DATA_DIR) + "/kody_specjalnego_rozliczenia.xml";

// The caller says whether the field is a date. Nulls come out empty, so an open end of a period or
// an unset limit leaves nothing between two separators.
std::string Tekst(const DataSetField& f, bool data = false)
{
    if (f.IsNull())
        return "";
    if (data)
        return FormatDateTime("yyyy-mm-dd", f.AsDateTime());
    return f.AsString();
}

// Every code, then every coefficient, as the services' module reads them.
std::vector<std::string> Rows(test::TempDatabase& db)
{
    // Reads through a module of its own, opened after the import, so what it returns comes from
    // the database and not from records still held by the importer.
    TdmSystem system(db.Db(), {});
    TdmSwiadczeniaPacjenta sw(system);
    std::vector<std::string> out;
    sw.SpecRozliczenieOtworz();
    for (auto& k = sw.SpecRozliczenie; !k.Eof(); k.Next())
        out.push_back(Tekst(k.FieldByName("KOD")) + "|" + Tekst(k.FieldByName("NAZWA")) + "|" +
                      Tekst(k.FieldByName("SPOSOB")));
    sw.SpecRozliczenieWspOtworz();
    for (auto& w = sw.SpecRozliczenieWsp; !w.Eof(); w.Next()) {
        std::string row = Tekst(w.FieldByName("KOD")) + "|" + Tekst(w.FieldByName("LP")) + "|" +
                          Tekst(w.FieldByName("DATA_OD"), true) + "|" + Tekst(w.FieldByName("DATA_DO"), true);
        // The order of these columns fixes the meaning of the positions in the expected rows:
        // after the coefficient come the age range, then the ranges of indicator 1 and indicator
        // 2.
        for (const char* c : {"WSPOLCZYNNIK", "WIEK_OD", "WIEK_DO", "WSKAZNIK1_OD", "WSKAZNIK1_DO", "WSKAZNIK2_OD",
                              "WSKAZNIK2_DO"})
            row += "|" + Tekst(w.FieldByName(c));
        out.push_back(row);
    }
    return out;
}

// Returns the outcome as one text: "zapisano N", "przerwano po N" or the message of a refused
// file. The optional counter collects the numbers shown on the way, and cancel plays the part of
// "Przerwij".
std::string Importuj(test::TempDatabase& db, const std::string& path, std::vector<std::int64_t>* counter = nullptr,
                     const std::function<bool()>& cancel = {})
{
    return test::ImportujPlik<TImportKodSpecRozl, TdmSwiadczeniaPacjenta>(db, path, counter, cancel);
}

std::string Write(const std::string& name, const std::string& text) { return test::ZapiszPlik(name, text); }

// Changes the tables in a committed transaction of its own, as a user's edit between two imports
// would.
void Exec(test::TempDatabase& db, const std::string& sql)
{
    TdmSystem system(db.Db(), {});
    TdmSwiadczeniaPacjenta sw(system);
    system.RunTransaction([&] { sw.SpecRozliczenie.QuickExecSQL(sql); });
}

// LP runs through a code across its periods: D has 1 and 2 in 2019, then 3 and 4 from 2020. The
// limits 18.0001 and 9.9999 leave the round values 18 and 10 themselves outside the range. The
// rows are used by index further down, so their order matters.
const std::vector<std::string> kGolden{
    "D|Dzieci i młodzież - świadczenia|W",
    "ZG|Zażółć gęślą jaźń|S",
    "D|1|2019-01-01|2019-12-31|1.2|||18.0001|65||",
    "D|2|2019-01-01|2019-12-31|1.2||||||",
    "D|3|2020-01-01||0.8||||||",
    "D|4|2020-01-01||1.5|||||0|9.9999",
};

} // namespace

TEST(ImportKodSpecRozl, TheGoldenDictionaryGivesActiveCodesAndNumberedCoefficientsReadByTheServices)
{
    test::TempDatabase db;
    // A code the dictionary does not have. It is missing from kGolden, so the services must no
    // longer see it after the import.
    Exec(db, "INSERT INTO SpecRozliczenie (KOD, NAZWA, SPOSOB) VALUES ('OLD', 'Stary', 'W')");
    std::vector<std::int64_t> counter;
    // The number counts coefficients, not codes: the sample gives two codes and four coefficients.
    EXPECT_EQ(Importuj(db, kSample, &counter), "zapisano 4");
    EXPECT_EQ(counter, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(Rows(db), kGolden);

    // The services' look-up of a visit's coefficients reads the imported
    // ranges: indicator 1 of 20 lies in (18, 65], 10 does not.
    TdmSystem system(db.Db(), {});
    TdmSwiadczeniaPacjenta sw(system);
    struct Case {
        double w1;
        std::vector<std::string> lp;
    };
    // Coefficient 2 has no limits and fits each time. With 0 coefficient 1 comes back too,
    // although 0 lies outside its range: a zero indicator does not narrow the choice.
    for (const Case& c : {Case{20, {"1", "2"}}, Case{10, {"2"}}, Case{0, {"1", "2"}}}) {
        // The date in June 2019 leaves out coefficients 3 and 4, whose period begins in 2020.
        sw.SpecRozliczenieWspOtworz("D", EncodeDate(2019, 6, 1), 0, c.w1, 0);
        std::vector<std::string> got;
        for (auto& w = sw.SpecRozliczenieWsp; !w.Eof(); w.Next())
            got.push_back(w.FieldByName("LP").AsString() + "=" + w.FieldByName("WSPOLCZYNNIK").AsString());
        std::vector<std::string> want;
        for (const std::string& lp : c.lp)
            want.push_back(lp + "=1.2");
        EXPECT_EQ(got, want) << c.w1;
    }
}

TEST(ImportKodSpecRozl, ARerunKeepsTheTypedRangesOfTheCoefficientsThatComeBack)
{
    test::TempDatabase db;
    ASSERT_EQ(Importuj(db, kSample), "zapisano 4");
    // Typed in the list: age ranges, an indicator range where the file has
    // none, one where the file has one; a coefficient the file does not have.
    Exec(db, "UPDATE SpecRozliczenieWsp SET WIEK_OD = 0, WIEK_DO = 17 WHERE KOD = 'D' AND LP = 2");
    // The file gives coefficient 3 no indicator range, so the typed 5 to 7 and the age of 65 must
    // outlive the rerun.
    Exec(db, "UPDATE SpecRozliczenieWsp SET WSKAZNIK1_OD = 5, WSKAZNIK1_DO = 7, WIEK_OD = 65 WHERE KOD = 'D' AND LP = 3");
    // Here the file has its own limit, and it wins: the typed 99 gives way to 18.0001.
    Exec(db, "UPDATE SpecRozliczenieWsp SET WSKAZNIK1_OD = 99 WHERE KOD = 'D' AND LP = 1");
    // The file has no ninth coefficient, so this row goes, with the range typed in it.
    Exec(db, "INSERT INTO SpecRozliczenieWsp (KOD, LP, WSPOLCZYNNIK, WIEK_OD) VALUES ('D', 9, 3, 1)");
    EXPECT_EQ(Importuj(db, kSample), "zapisano 4");
    EXPECT_EQ(Rows(db), (std::vector<std::string>{
                            kGolden[0],
                            kGolden[1],
                            kGolden[2],
                            "D|2|2019-01-01|2019-12-31|1.2|0|17||||",
                            "D|3|2020-01-01||0.8|65||5|7||",
                            kGolden[5],
                        }));
}

TEST(ImportKodSpecRozl, BadRowsAndRefusedFilesLeaveBothTablesAsTheyWere)
{
    test::TempDatabase db;
    ASSERT_EQ(Importuj(db, kSample), "zapisano 4");
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"SPR\">\n";
    // A valid code placed before the faulty part. It has been read by the time the error turns up,
    // so finding no N in the tables afterwards shows that the import is undone as a whole.
    const std::string good = "<k status=\"A\" kod=\"N\" opis=\"Nowy\"><o><w wart-wsp=\"1\"/></o></k>\n";
    const struct {
        const char* name;
        std::string text, message;
    } cases[] = {
        {"bez_kodu.xml", head + good + "<k status=\"A\" opis=\"Bez kodu\">\n<o><w wart-wsp=\"1\"/></o></k>\n</komunikat>\n",
         "Wiersz 4: k - brak kodu"},
        {"wsp.xml", head + good + "<k status=\"A\" kod=\"Q\">\n<o>\n<w wart-wsp=\"1,2,3\"/></o></k>\n</komunikat>\n",
         "Wiersz 6: w - współczynnik \"1,2,3\" nie jest liczbą"},
        {"zakres.xml",
         head + good + "<k status=\"A\" kod=\"Q\"><o><w wart-wsp=\"1\">\n<z typ_wsk=\"1\" min_wart=\"abc\"/></w></o></k>\n"
                       "</komunikat>\n",
         "Wiersz 5: z - wartość min_wart \"abc\" nie jest liczbą"},
        {"inny.xml", "<?xml version=\"1.0\"?>\n<produktyLecznicze/>\n",
         "Plik nie zawiera słownika kodów specjalnego rozliczenia"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Importuj(db, Write(c.name, c.text)), c.message) << c.name;
        EXPECT_EQ(Rows(db), kGolden) << c.name;
    }
    const std::string brak = test::PrivateTempDir() + "/brak.xml";
    EXPECT_EQ(Importuj(db, brak), "Nie można odczytać pliku " + brak);

    // Files the parser refuses name the line it stopped on.
    const struct {
        const char* name;
        // Only the beginning and the end of the message are fixed, because the words between them
        // come from the parser. For the DTD the line number is left open as well.
        std::string text, start, end;
    } parsed[] = {
        {"dtd.xml",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE komunikat [<!ENTITY x \"D\">]>\n<komunikat>\n" + good + "</komunikat>\n",
         "Błąd pliku XML w wierszu ", " : plik nie może zawierać definicji DTD ani encji"},
        {"cp1250.xml", head + good + "<k status=\"A\" kod=\"Q\" opis=\"Ma\xb3\xe6\"/>\n</komunikat>\n",
         "Błąd pliku XML w wierszu 4 : ", ""},
        {"encja.xml", head + good + "<k status=\"A\" kod=\"&x;\"/>\n</komunikat>\n", "Błąd pliku XML w wierszu 4 : ",
         ""},
    };
    for (const auto& c : parsed) {
        const std::string got = Importuj(db, Write(c.name, c.text));
        EXPECT_EQ(got.substr(0, c.start.size()), c.start) << c.name << ": " << got;
        // Something must stand between the two fixed parts, be it the line number or the parser's
        // explanation.
        EXPECT_GT(got.size(), c.start.size() + c.end.size()) << c.name;
        // With an empty end this compares two empty strings, which is allowed, since substr
        // accepts a position equal to the length.
        EXPECT_EQ(got.substr(got.size() - c.end.size()), c.end) << c.name;
        EXPECT_EQ(Rows(db), kGolden) << c.name;
    }
}

TEST(ImportKodSpecRozl, TheDeclaredCodePagesReadRight)
{
    // "Zażółć" in each code page, declared in the file.
    const struct {
        const char* encoding;
        // These four letters have the same bytes in both code pages, so the two files differ only
        // in the encoding they declare.
        std::string opis;
    } cases[] = {{"windows-1250", "Za\xbf\xf3\xb3\xe6"}, {"ISO-8859-2", "Za\xbf\xf3\xb3\xe6"}};
    for (const auto& c : cases) {
        // A new database for each code page, so the second case can't pass on the rows the first
        // one stored.
        test::TempDatabase db;
        const std::string text = std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding +
                                 "\"?>\n<komunikat>\n<k status=\"A\" kod=\"Z\" opis=\"" + c.opis +
                                 "\" sposob-uwzgled=\"W\"><o><w wart-wsp=\"2\"/></o></k>\n</komunikat>\n";
        EXPECT_EQ(Importuj(db, Write("strona.xml", text)), "zapisano 1") << c.encoding;
        // The coefficient has neither a period nor limits, so apart from the code, LP and the
        // value 2 its columns are empty.
        EXPECT_EQ(Rows(db), (std::vector<std::string>{"Z|Zażółć|W", "Z|1|||2||||||"})) << c.encoding;
    }
}

TEST(ImportKodSpecRozl, AHugeDictionaryIsStreamedWithinBoundedMemoryAndPrzerwijRollsItBack)
{
    // Ten times a published dictionary of about 400 codes of 3 coefficients.
    constexpr int kCodes = 4000;
    const char* disk = std::getenv("QEL_DISK_TMPDIR");
    const std::string path = std::string(disk && *disk ? disk : test::PrivateTempDir().c_str()) + "/spec.xml";
    {
        std::ofstream out(path, std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"SPR\">\n";
        // The long description makes the records bulky, so that holding the whole dictionary in
        // memory would cost noticeably more than streaming it.
        const std::string opis(240, 'x');
        for (int i = 1; i <= kCodes; ++i)
            out << "<k status=\"A\" kod=\"K" << i << "\" opis=\"" << opis << "\" sposob-uwzgled=\"W\">"
                << "<o data_od=\"2020-01-01\"><w wart-wsp=\"1,1\"><z typ_wsk=\"1\" min_wart=\"0\" maks_wart=\"17\"/></w>"
                << "<w wart-wsp=\"1,2\"/></o><o data_od=\"2021-01-01\"><w wart-wsp=\"1,3\"/></o></k>\n";
        out << "</komunikat>\n";
    }
    test::TempDatabase db;
    // Gives the tables a content the cancelled import has to restore. It also comes before the
    // measurement, so what the first import allocates once is not counted.
    ASSERT_EQ(Importuj(db, kSample), "zapisano 4");
    test::ResetPeak();
    const long before = test::PeakKb();
    std::vector<std::int64_t> counter;
    int codes = 0;
    // The question is asked once per code, before that code is stored. It is answered with yes at
    // the 4000th, so 3999 codes with three coefficients each are in by then: 11 997.
    const std::string got = Importuj(db, path, &counter, [&] { return ++codes == kCodes; });
    const long grown = test::PeakKb() - before;
    std::remove(path.c_str());
    std::printf("peak growth importing %d codes: %ld kB\n", kCodes, grown);
    EXPECT_EQ(got, "przerwano po " + std::to_string(3 * (kCodes - 1)));
    // One entry for each coefficient stored. The test ends here if the number is wrong, because
    // front and back need a counter that is not empty.
    ASSERT_EQ(counter.size(), static_cast<std::size_t>(3 * (kCodes - 1)));
    EXPECT_EQ(counter.front(), 1);
    EXPECT_EQ(counter.back(), 3 * (kCodes - 1));
    // A fixed limit of 32 MB, not tied to the number of codes: the memory must not grow with the
    // dictionary.
    EXPECT_LT(grown, 32 * 1024) << grown << " kB";
    EXPECT_EQ(Rows(db), kGolden);
}
