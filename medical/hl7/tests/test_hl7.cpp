/*
 * Drives TfrmHL7 both ways: a file is opened, its messages are taken one by one and their segments
 * walked, or a message is built segment by segment and saved. A failing call returns false, puts
 * the reason in blad and adds lines to the list behind FErrorBuf; the tests compare these down to
 * the order of the lines. Reading and saving run in a folder of their own, and counting its
 * entries also shows that a save leaves nothing else behind.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QelDateTime.h"
#include "QelProgramLog.h"
#include "fHL7.h"

using namespace qel;
using namespace qel::hl7;
namespace fs = std::filesystem;

namespace {

// errors stands before hl7, so it is destroyed after it and the pointer in FErrorBuf holds for the
// reader's whole life.
class Folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("hl7-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        hl7.FErrorBuf = &errors;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path p = dir / name;
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before its path is used; binary mode keeps \r and \n as given.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir;
    std::vector<std::string> errors;
    TfrmHL7 hl7;
};

TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}

// The value of MSH-field.component of the message written last.
std::string Msh(const TfrmHL7& hl7, int field, int component = 1)
{
    return hl7.Komunikat().Component(0, field, component);
}

} // namespace

TEST_F(Folder, DatesAreReadPartByPart)
{
    // Year, month and day must form a real date, or the value is 0. Time parts are milder: letters
    // count as 0, so 10xx30 is 10:00:30, but a number out of range such as hour 25 voids the whole
    // value. Fractions of a second and the zone are dropped, without converting to another zone.
    struct Case {
        std::string text;
        TDateTime expected;
    } cases[] = {
        {"20261228", At(2026, 12, 28)},
        {"20261228101530", At(2026, 12, 28, 10, 15, 30)},
        {"202612281015", At(2026, 12, 28, 10, 15)},
        {"20261228101530.123+0100", At(2026, 12, 28, 10, 15, 30)},
        {"20261328", 0},          // month 13
        {"20260230", 0},          // no such day
        {"2026122810xx30", At(2026, 12, 28, 10, 0, 30)},   // non-numeric minutes count 0
        {"20261228256000", 0},    // hour 25
        {"2026AB28", 0},          // month 0
        {"202612", 0},            // no day
        {"", 0},
        {"abcd1228", 0},          // year 0
    };
    for (const Case& c : cases) {
        const std::string f = Write("d.hl7", "MSH|^~\\&\rOBR|1|" + c.text + "\r");
        std::string blad;
        ASSERT_TRUE(hl7.OtwarciePlikuHL7(f, blad));
        ASSERT_TRUE(hl7.NastepnyKomunikat(blad));
        ASSERT_TRUE(hl7.NastepnySegment(blad));
        EXPECT_EQ(hl7.WartoscDatyHL7(2, 1), c.expected) << c.text;
    }
    // A bad date leaves no error line: a caller learns of it only by the 0.
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST(Hl7, DatesAndSexAreWrittenAsTheHeaderExpects)
{
    EXPECT_EQ(TfrmHL7::DataHl7(At(2026, 1, 2, 3, 4, 5), true), "20260102030405");
    EXPECT_EQ(TfrmHL7::DataHl7(At(2026, 1, 2, 3, 4, 5), false), "20260102");
    // The year is padded to four digits, 987 to 0987, so that month and day keep their fixed
    // positions.
    EXPECT_EQ(TfrmHL7::DataHl7(At(987, 11, 30), true), "09871130000000");
    const std::pair<std::string, std::string> sexes[] = {{"K", "F"}, {"M", "M"}, {"k", ""}, {"", ""}, {"X", ""}};
    for (const auto& [in, out] : sexes)
        EXPECT_EQ(TfrmHL7::PlecHL7(in), out) << in;

    TfrmHL7 hl7;
    std::string blad;
    ASSERT_TRUE(hl7.NowyKomunikatHL7(blad, "utf-8"));
    ASSERT_TRUE(hl7.NowySegmentHL7("PID", blad));
    // DoDatyHl7 writes the time too, here as six zeros. The text is then cut at the \r before PID,
    // which keeps the header out of the comparison.
    hl7.DoDatyHl7(7, 1, At(1970, 5, 12));
    hl7.DoPolaHl7(8, 1, TfrmHL7::PlecHL7("K"));
    EXPECT_EQ(hl7.Komunikat().Er7().substr(hl7.Komunikat().Er7().find("\rPID")), "\rPID|||||||19700512000000|F\r");
}

TEST(Hl7, HeaderCarriesTheExchangesCodes)
{
    // With an external application, its code goes to MSH-5 and the external system's to MSH-6;
    // without one, the system's code moves to MSH-5 and MSH-6 is empty. S.TARVEL fills MSH-4 in
    // the first case too, where no argument names it. AL and NE are MSH-15 and MSH-16; the peer
    // names that leave them empty are matched without regard to case, yet vuvidir is written as it
    // was given. No version leaves MSH-12 empty.
    struct Case {
        std::string ext, sys, app, wersja, charset, expected;
    } cases[] = {
        // no external application: we are MSH-4, the system code MSH-3
        {"PACS1", "RIS", "", "2.3.1", "8859/2",
         "MSH|^~\\&|RIS|S.TARVEL|PACS1||20261228101530||ORM^O01^ORM_O01|100234|P|2.3.1|||AL|NE|POL|8859/2|PL\r"},
        // an external application: we are MSH-3; no acknowledgement fields for these two peers
        {"PIXEL", "S.TARVEL", "RURURA", "", "utf-8",
         "MSH|^~\\&|S.TARVEL|S.TARVEL|RURURA|PIXEL|20261228101530||ORM^O01^ORM_O01|100234|P||||||POL|utf-8|PL\r"},
        {"VUVIDIR", "S.TARVEL", "VUVIDIR", "2.3", "CP1250",
         "MSH|^~\\&|S.TARVEL|S.TARVEL|VUVIDIR|VUVIDIR|20261228101530||ORM^O01^ORM_O01|100234|P|2.3|||||POL|CP1250|PL\r"},
        {"vuvidir", "S.TARVEL", "VUVIDIR", "2.3", "CP1250",
         "MSH|^~\\&|S.TARVEL|S.TARVEL|VUVIDIR|vuvidir|20261228101530||ORM^O01^ORM_O01|100234|P|2.3|||||POL|CP1250|PL\r"},
        {"OTHER", "S.TARVEL", "APP", "", "utf-8",
         "MSH|^~\\&|S.TARVEL|S.TARVEL|APP|OTHER|20261228101530||ORM^O01^ORM_O01|100234|P||||AL|NE|POL|utf-8|PL\r"},
    };
    for (const Case& c : cases) {
        // A new object for each case, as an application name once set outlives InstalacjaHL7,
        // which the GABINET lines below rely on.
        TfrmHL7 hl7;
        hl7.InstalacjaHL7("/opt/hl7", "HL7", c.wersja, c.ext, c.sys, c.app);
        std::string blad;
        ASSERT_TRUE(hl7.NaglowekHL7(blad, c.charset, "ORM", "O01", "ORM_O01", 100234, At(2026, 12, 28, 10, 15, 30)));
        EXPECT_EQ(blad, "");
        EXPECT_EQ(hl7.Komunikat().Er7(), c.expected) << c.ext;
    }

    // the name our peer is configured with
    TfrmHL7 hl7;
    hl7.FNazwaAplikacji = "GABINET";
    hl7.InstalacjaHL7("", "", "", "PIXEL", "S.TARVEL", "RURURA");
    std::string blad;
    ASSERT_TRUE(hl7.NowyKomunikatHL7(blad, "utf-8"));
    EXPECT_EQ(Msh(hl7, 3), "GABINET");
    EXPECT_EQ(Msh(hl7, 4), "S.TARVEL");
}

TEST_F(Folder, IncomingMessagesAreCheckedByTheirHeader)
{
    // MSH-4 is held against the external code and MSH-6 against the system code, each only if that
    // code was installed. An empty MSH-6 passes, an empty MSH-4 does not. The messages say version
    // 2.9 against the installed 2.4, so the accepted ones show that the version is not compared.
    struct Case {
        std::string ext, sys, msh4, msh6;
        bool accepted;
    } cases[] = {
        {"PIXEL", "S.TARVEL", "PIXEL", "S.TARVEL", true},
        {"PIXEL", "S.TARVEL", "pixel", "s.tarvel", true},   // letter case ignored
        {"PIXEL", "S.TARVEL", "PIXEL", "", true},           // an empty MSH-6 passes
        {"PIXEL", "S.TARVEL", "RURURA", "S.TARVEL", false},
        {"PIXEL", "S.TARVEL", "", "S.TARVEL", false},
        {"PIXEL", "S.TARVEL", "PIXEL", "GABINET", false},
        {"", "", "ANY", "ANY", true},                        // no codes: no check
        {"", "RIS", "ANY", "ris", true},
        {"AGFA1", "", "AGFA1", "ANY", true},
    };
    for (const Case& c : cases) {
        errors.clear();
        hl7.InstalacjaHL7("", "", "2.4", c.ext, c.sys, "");
        const std::string f = Write("in.hl7", "MSH|^~\\&|RIS|" + c.msh4 + "|X|" + c.msh6 + "||ORU^R01|1|P|2.9\rPID|1\r");
        std::string blad;
        ASSERT_TRUE(hl7.OtwarciePlikuHL7(f, blad));
        EXPECT_EQ(hl7.NastepnyKomunikat(blad), c.accepted) << c.msh4 << "/" << c.msh6;
        if (c.accepted) {
            EXPECT_EQ(errors, std::vector<std::string>{});
            EXPECT_EQ(blad, "");
        } else {
            EXPECT_EQ(blad, "Błędny kod zewnętrzny/systemu lub wersja komunikatu");
            // The header check writes its own line and NastepnyKomunikat adds the second, so one
            // refusal gives two.
            EXPECT_EQ(errors, (std::vector<std::string>{
                                  "HL7 : Błędny kod zewnętrzny/systemu lub wersja komunikatu",
                                  "HL7 : NastepnyKomunikat --> Błędny kod zewnętrzny/systemu lub wersja komunikatu"}));
            // A loop over the segments would end at once, so nothing of the refused message is
            // walked.
            EXPECT_TRUE(hl7.KoniecKomunikatu());
        }
    }
}

TEST_F(Folder, AFileIsWalkedMessageByMessageAndSegmentBySegment)
{
    // The lone \n after IP ends the ORC segment like a \r, and PID|bad still belongs to the first
    // message, since only MSH starts a new one.
    const std::string f = Write("two.hl7", "MSH|^~\\&|A\rPID|1||1024\rORC|SC|55||||IP\n"
                                           "PID|bad\rMSH|^~\\&|B\r\rOBR|1|56\r"
                                           "MSH|^~\\&|C\rOBX|1|\\T\r");
    std::string blad;
    ASSERT_TRUE(hl7.OtwarciePlikuHL7(f, blad));
    EXPECT_FALSE(hl7.KoniecHL7());
    ASSERT_TRUE(hl7.NastepnyKomunikat(blad));
    EXPECT_EQ(hl7.NazwaSegmentuHL7(), "MSH");
    EXPECT_EQ(hl7.WartoscPolaHL7(3, 1), "A");
    std::vector<std::string> walked;
    // The reader stands on MSH after NastepnyKomunikat, so this loop begins with PID; whoever
    // needs header values has to read them before the first NastepnySegment.
    while (hl7.NastepnySegment(blad))
        walked.push_back(hl7.NazwaSegmentuHL7() + ":" + hl7.WartoscPolaHL7(1, 1) + ":" + hl7.WartoscPolaHL7(2, 1));
    EXPECT_EQ(walked, (std::vector<std::string>{"PID:1:", "ORC:SC:55", "PID:bad:"}));
    EXPECT_TRUE(hl7.KoniecKomunikatu());
    // Past the last segment, name and values are empty; those of the last segment do not linger.
    EXPECT_EQ(hl7.NazwaSegmentuHL7(), "");
    EXPECT_EQ(hl7.WartoscPolaHL7(1, 1), "");
    EXPECT_FALSE(hl7.NastepnySegment(blad));

    ASSERT_TRUE(hl7.NastepnyKomunikat(blad));
    EXPECT_EQ(hl7.WartoscPolaHL7(3, 1), "B");
    ASSERT_TRUE(hl7.NastepnySegment(blad));
    EXPECT_EQ(hl7.WartoscPolaHL7(2, 1), "56");

    EXPECT_FALSE(hl7.NastepnyKomunikat(blad));
    EXPECT_EQ(blad, "niezakończona sekwencja sterująca w polu OBX-2");
    // A refused message counts as taken, so a loop that goes on after false still reaches the end.
    EXPECT_TRUE(hl7.KoniecHL7());
    EXPECT_FALSE(hl7.NastepnyKomunikat(blad));
    EXPECT_EQ(blad, "Brak komunikatu");
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "HL7 : CreateFromHL7 --> niezakończona sekwencja sterująca w polu OBX-2",
                          "HL7 : NastepnyKomunikat --> niezakończona sekwencja sterująca w polu OBX-2",
                          "HL7 : NastepnyKomunikat --> Brak komunikatu"}));
}

TEST_F(Folder, FilesThatCannotBeReadAreRefused)
{
    std::string blad;
    const std::string missing = (dir / "none.hl7").string();
    EXPECT_FALSE(hl7.OtwarciePlikuHL7(missing, blad));
    EXPECT_EQ(blad, "No such file or directory");
    EXPECT_TRUE(hl7.KoniecHL7());

    const std::string real = Write("real.hl7", "MSH|^~\\&|A\r");
    fs::create_symlink(real, dir / "link.hl7");
    // The link leads to a readable file, so it is refused for being a link, not for its target.
    EXPECT_FALSE(hl7.OtwarciePlikuHL7((dir / "link.hl7").string(), blad));
    EXPECT_EQ(blad, "plik jest łączem");
    fs::create_directory(dir / "sub.hl7");
    EXPECT_FALSE(hl7.OtwarciePlikuHL7((dir / "sub.hl7").string(), blad));
    EXPECT_EQ(blad, "to nie jest zwykły plik");

    // a sparse file past the limit is refused without being read
    const std::string big = Write("big.hl7", "MSH|^~\\&|A\r");
    // 17 MiB is 17825792 bytes against a limit of 16777216; the file starts with a good message,
    // so its size alone must refuse it.
    fs::resize_file(big, 17ull * 1024 * 1024);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(hl7.OtwarciePlikuHL7(big, blad));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(blad, "plik większy niż 16777216 bajtów");
    EXPECT_TRUE(hl7.KoniecHL7());
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "HL7 : OpenFile --> " + missing + " : No such file or directory",
                          "HL7 : OpenFile --> " + (dir / "link.hl7").string() + " : plik jest łączem",
                          "HL7 : OpenFile --> " + (dir / "sub.hl7").string() + " : to nie jest zwykły plik",
                          "HL7 : OpenFile --> " + big + " : plik większy niż 16777216 bajtów"}));

    // a million empty segments: the message is refused, the reader goes on
    const std::string empties = Write("empty.hl7", "MSH|^~\\&|A\r" + std::string(1000000, '\r') +
                                                       "MSH|^~\\&|B\rPID|1\r");
    const auto start2 = std::chrono::steady_clock::now();
    // Opening succeeds, as the segments are counted per message and the excess is reported when
    // that message is taken.
    ASSERT_TRUE(hl7.OtwarciePlikuHL7(empties, blad));
    EXPECT_FALSE(hl7.NastepnyKomunikat(blad));
    EXPECT_EQ(blad, "więcej niż 10000 segmentów w komunikacie");
    ASSERT_TRUE(hl7.NastepnyKomunikat(blad));
    EXPECT_EQ(hl7.WartoscPolaHL7(3, 1), "B");
    EXPECT_LT(std::chrono::steady_clock::now() - start2, std::chrono::seconds(1));
}

TEST_F(Folder, WrittenMessageReachesTheFileWhole)
{
    hl7.InstalacjaHL7("", "", "2.4", "PIXEL", "S.TARVEL", "RURURA");
    std::string blad;
    ASSERT_TRUE(hl7.NaglowekHL7(blad, "utf-8", "ORM", "O01", "ORM_O01", 7, At(2026, 12, 28)));
    ASSERT_TRUE(hl7.NowySegmentHL7("ORC", blad));
    hl7.DoPolaHl7(1, 1, "NW");
    hl7.DoPolaHl7(7, 6, "Rutynowy&RU");
    ASSERT_TRUE(hl7.NowySegmentHL7("OBX", blad));
    hl7.DoPolaHl7(5, 1, "Linia 1\\.br\\Linia 2");
    const std::string out = (dir / "out.HL7").string();
    ASSERT_TRUE(hl7.ZapisKomunikatuHL7(out, blad)) << blad;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    std::ifstream in(out, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, "MSH|^~\\&|S.TARVEL|S.TARVEL|RURURA|PIXEL|20261228000000||ORM^O01^ORM_O01|7|P|2.4|||||POL|utf-8|PL\r"
                     "ORC|NW||||||^^^^^Rutynowy&RU\rOBX|||||Linia 1\\.br\\Linia 2\r");

    // read back as it was written
    hl7.InstalacjaHL7("", "", "", "", "", "");
    // Empty codes were installed above because this message has S.TARVEL in MSH-4, which the code
    // PIXEL from the start of the test would refuse.
    ASSERT_TRUE(hl7.OtwarciePlikuHL7(out, blad));
    ASSERT_TRUE(hl7.NastepnyKomunikat(blad));
    EXPECT_EQ(hl7.Komunikat().Er7(), bytes);

    // an existing file is not replaced
    EXPECT_FALSE(hl7.ZapisKomunikatuHL7(out, blad));
    EXPECT_EQ(blad, out + " : File exists");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    errors.clear();

    EXPECT_FALSE(hl7.NowySegmentHL7("PIDX", blad));
    EXPECT_FALSE(hl7.ZapisKomunikatuHL7((dir / "no" / "such.HL7").string(), blad));
    EXPECT_EQ(errors, (std::vector<std::string>{"HL7 : AddSegment --> błędna nazwa segmentu 'PIDX'",
                                                "HL7 : Save --> " + (dir / "no" / "such.HL7").string() +
                                                    " : No such file or directory"}));
}

TEST(Hl7, ErrorLinesGoToTheLogWithoutAList)
{
    const fs::path file = fs::temp_directory_path() / "hl7-errors.log";
    fs::remove(file);
    {
        ProgramLog log(file.string());
        auto hl7 = UtworzHL7(&log);
        ASSERT_TRUE(hl7);
        hl7->ZapiszBladHL7("HL7 : x");
        EXPECT_EQ(log.PendingCount(), 1u);
        std::vector<std::string> list;
        hl7->FErrorBuf = &list;
        hl7->ZapiszBladHL7("HL7 : y");
        EXPECT_EQ(list, std::vector<std::string>{"HL7 : y"});
        // The count stays 1: with a list set, the line goes there and not to the log as well.
        EXPECT_EQ(log.PendingCount(), 1u);
        ZwolnijHL7(hl7);
        EXPECT_FALSE(hl7);
    }
    fs::remove(file);
}
