/*
 * Runs WymianaHL7 over real in, out and arch folders: a definition section installs it, files are
 * dropped in, Czytaj reads them, and the tests look at which file lies where afterwards. Czytaj
 * works through two callbacks, one that takes patient, study and status from the segments and one
 * that applies them and says whether it did. Log lines, error lines and applied studies gather in
 * separate lists that are compared whole, so their order counts. A small view class records the
 * calls made to it in the same way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgramLog.h"
#include "WymianaHL7.h"

using namespace qel;
using namespace qel::hl7;
namespace fs = std::filesystem;

namespace {

TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}

// The codes in MSH-4 and MSH-6 match those given in Install, so these messages pass the header
// check. The patient is PID-3, the study ORC-2, the status ORC-5.
std::string Message(const std::string& patient, const std::string& study, const std::string& status)
{
    return "MSH|^~\\&|RIS|PIXEL|RURURA|S.TARVEL|20261228120000||ORU^R01|1|P|2.4\r"
           "PID|1||" + patient + "\rORC|SC|" + study + "|||" + status + "\r";
}

// The study rows the procedures form shows, as the loop sees them.
class Widok : public WidokBadanHL7 {
public:
    std::vector<std::int64_t> rows;
    std::size_t current = 0;
    std::vector<std::string> calls;
    bool BiezacyKlucz(std::int64_t& klucz) const override
    {
        if (current >= rows.size())
            return false;
        klucz = rows[current];
        return true;
    }
    bool Znajdz(std::int64_t klucz) override
    {
        calls.push_back("Znajdz " + std::to_string(klucz));
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == klucz) {
                current = i;
                return true;
            }
        return false;
    }
    void UstawObslugePACS(bool on) override { calls.push_back(on ? "PACS+" : "PACS-"); }
};

class Exchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("hl7x-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        for (const char* d : {"in", "out", "arch"})
            fs::create_directories(dir / d);
        wymiana.FLogBuf = &logs;
        // errors receives the lines of the exchange and those of its reader, in the order they
        // arise; FLogBuf gets the file and message lines.
        wymiana.SetErrorBuf(&errors);
    }
    void TearDown() override { fs::remove_all(dir); }

    void Install(bool archive)
    {
        // The input folder is given without a final slash and the output folder with one; both
        // must come out with exactly one. Without an archive the key is left out, not set empty.
        TQelParamList defs("[RIS]\r\nTyp=PIXEL\r\nKatalog_wej=" + (dir / "in").string() +
                           "\r\nKatalog_wyj=" + (dir / "out").string() + "/\r\n" +
                           (archive ? "Katalog_arch=" + (dir / "arch").string() + "\r\n" : std::string()) +
                           "Plik_wyj=ORM\r\nKodUrzadzenia=USG1\r\nwersja=2.4\r\n");
        wymiana.InstalacjaHL7(defs, "RIS", KodyWymianyHL7{"utf-8", "PIXEL", "S.TARVEL", "RURURA"});
    }
    void Put(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / "in" / name, std::ios::binary) << bytes;
    }
    std::vector<std::string> Names(const char* sub) const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / sub))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Applies a message when its status is "CM".
    void Read(Widok* widok = nullptr)
    {
        wymiana.Czytaj(
            widok,
            [](TfrmHL7& hl7, DaneKomunikatuHL7& dane) {
                std::string blad;
                // The reader already stands on MSH here, so the loop meets just the segments after
                // it; a message without ORC leaves badanie empty.
                while (hl7.NastepnySegment(blad)) {
                    if (hl7.NazwaSegmentuHL7() == "PID")
                        dane.pacjent = hl7.WartoscPolaHL7(3, 1);
                    if (hl7.NazwaSegmentuHL7() == "ORC") {
                        dane.badanie = hl7.WartoscPolaHL7(2, 1);
                        dane.status = hl7.WartoscPolaHL7(5, 1);
                    }
                }
            },
            [this](const DaneKomunikatuHL7& dane, std::int64_t, std::int64_t badanie, WidokBadanHL7* w) {
                // A view arrives only when the study is among its rows; the note shows which way
                // was taken.
                applied.push_back(std::to_string(badanie) + (w ? " w widoku" : ""));
                return dane.status == "CM";
            });
    }

    fs::path dir;
    std::vector<std::string> logs, errors, applied;
    WymianaHL7 wymiana{nullptr};
};

} // namespace

TEST_F(Exchange, InstallationTakesTheDefinitionSection)
{
    Install(false);
    EXPECT_EQ(wymiana.HL7_Katalog_wej, (dir / "in").string() + "/");
    EXPECT_EQ(wymiana.HL7_Katalog_wyj, (dir / "out").string() + "/");
    EXPECT_EQ(wymiana.HL7_Katalog_arch, "");
    EXPECT_EQ(wymiana.HL7_Plik_wyj, "ORM");
    EXPECT_EQ(wymiana.FKodUrzadzenia, "USG1");
    EXPECT_EQ(wymiana.frmHL7->Wersja(), "2.4");
    EXPECT_EQ(wymiana.frmHL7->FNazwaAplikacji, "S.TARVEL");

    TQelParamList other("[R2]\r\nNazwaAplikacji=GABINET\r\n");
    wymiana.InstalacjaHL7(other, "R2", KodyWymianyHL7{"CP1250", "VUVIDIR", "S.TARVEL", "VUVIDIR"});
    std::string blad;
    // R2 gives no wersja, and the 2.4 of the first section does not carry over: MSH-12 is empty.
    ASSERT_TRUE(wymiana.Naglowek(blad, "ORM", "O01", "ORM_O01", 9, At(2026, 12, 28, 1, 2, 3)));
    EXPECT_EQ(wymiana.frmHL7->Komunikat().Er7(),
              "MSH|^~\\&|GABINET|S.TARVEL|VUVIDIR|VUVIDIR|20261228010203||ORM^O01^ORM_O01|9|P||||||POL|CP1250|PL\r");
}

TEST_F(Exchange, OutputFilesGetDistinctNamesOfTheLogin)
{
    Install(false);
    const TDateTime now = At(2026, 12, 28, 10, 15, 30);
    // Login and time are the same in both rounds on purpose. The name is asked for just before the
    // save, when the first file already exists, so the second gets _1. Ł becomes L and the dot is
    // dropped.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(wymiana.Zapisz([&](std::string& blad) {
            return wymiana.Naglowek(blad, "ORM", "O01", "ORM_O01", 100 + i, now) &&
                   wymiana.frmHL7->ZapisKomunikatuHL7(wymiana.NazwaPlikuWyj("Łukasz.K", now), blad);
        }));
    }
    EXPECT_EQ(Names("out"), (std::vector<std::string>{"ORM_LukaszK_20261228101530.HL7",
                                                      "ORM_LukaszK_20261228101530_1.HL7"}));
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(Exchange, TheWritersGuardLogsTheFirstFailure)
{
    const fs::path file = dir / "program.log";
    ProgramLog log(file.string());
    WymianaHL7 w(&log);
    std::vector<std::string> list;
    w.SetErrorBuf(&list);
    int after = 0;
    EXPECT_FALSE(w.Zapisz([&](std::string& blad) {
        if (!w.frmHL7->NowySegmentHL7("X", blad))
            return false;
        ++after;
        return true;
    }));
    EXPECT_EQ(after, 0);
    EXPECT_EQ(list, std::vector<std::string>{"HL7 : AddSegment --> błędna nazwa segmentu 'X'"});
    // The reader's line went to the list and the guard's own to the log, hence one pending line.
    EXPECT_EQ(log.PendingCount(), 1u);

    w.SetErrorBuf(nullptr);
    try {
        // An exception is logged and raised again as Error with the prefix added, so the caller
        // still has to catch it, while a failure told by false comes back as false.
        w.Zapisz([](std::string&) -> bool { throw Error("dysk pełny"); });
        ADD_FAILURE() << "not raised";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Błąd HL7 : dysk pełny");
    }
    EXPECT_EQ(log.PendingCount(), 2u);
    log.LogWrite();
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("   Błąd HL7 : błędna nazwa segmentu 'X'\n"), std::string::npos);
    EXPECT_NE(text.find("   Błąd HL7 : dysk pełny\n"), std::string::npos);
}

TEST_F(Exchange, AFileIsArchivedOnlyWhenItsLastMessageWasApplied)
{
    Install(true);
    // first.HL7 ends with IP, which is not applied, so it stays although 55 was; second.HL7 ends
    // with CM and goes, although 57 was not. The file that stays still holds the message already
    // applied.
    Put("first.HL7", Message("7", "55", "CM") + Message("7", "56", "IP"));
    Put("second.HL7", Message("7", "57", "IP") + Message("7", "58", "CM"));
    Read();
    EXPECT_EQ(Names("in"), std::vector<std::string>{"first.HL7"});
    EXPECT_EQ(Names("arch"), std::vector<std::string>{"second.HL7"});
    EXPECT_EQ(applied, (std::vector<std::string>{"55", "56", "57", "58"}));
    const std::string in = (dir / "in").string() + "/";
    EXPECT_EQ(logs, (std::vector<std::string>{
                        in + "first.HL7", "- Pacjent 7, Pesel , badanie 55, status CM",
                        "- Pacjent 7, Pesel , badanie 56, status IP", in + "second.HL7",
                        "- Pacjent 7, Pesel , badanie 57, status IP", "- Pacjent 7, Pesel , badanie 58, status CM"}));
    EXPECT_EQ(errors, std::vector<std::string>{});

    // the same name again: the archived one is kept
    Put("second.HL7", Message("7", "58", "CM"));
    Read();
    EXPECT_EQ(Names("arch"), (std::vector<std::string>{"second.HL7", "second_1.HL7"}));
}

TEST_F(Exchange, WithoutAnArchiveTheFileIsRenamed)
{
    Install(false);
    Put("a.HL7", Message("7", "55", "CM"));
    Read();
    // The added .bak takes the file out of the next reading, which finds none and does not apply
    // 55 a second time.
    EXPECT_EQ(Names("in"), std::vector<std::string>{"a.HL7.bak"});
    logs.clear();
    Read();
    EXPECT_EQ(logs, std::vector<std::string>{"Brak plików do odczytu"});
    EXPECT_EQ(applied, std::vector<std::string>{"55"});
}

TEST_F(Exchange, BadMessagesAndFilesAreSkipped)
{
    Install(true);
    // no study, an acknowledgement, a message for another system, then a good one
    Put("a.HL7", Message("7", "", "CM") + "MSH|^~\\&|RIS|PIXEL|||1||ACK|2|P\rMSA|AA|1\r" +
                     "MSH|^~\\&|RIS|OTHER||||||||\r" + Message("7", "60", "CM"));
    // broken last message: the file waits
    Put("b.HL7", Message("7", "61", "CM") + "MSH|^~\\&|RIS|PIXEL\rPID|1|\\T\r");
    fs::create_symlink(dir / "in" / "a.HL7", dir / "in" / "link.HL7");
    Read();
    const std::string in = (dir / "in").string() + "/";
    // The acknowledgement has PIXEL in MSH-4 and an empty MSH-6, so it passes the header check and
    // fails only for want of data. The unusable messages do not hold a.HL7 back, as its last one
    // is applied; b.HL7 waits although 61 was applied.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          in + "a.HL7 -> brak poprawnych danych",
                          in + "a.HL7 -> brak poprawnych danych",
                          "HL7 : Błędny kod zewnętrzny/systemu lub wersja komunikatu",
                          "HL7 : NastepnyKomunikat --> Błędny kod zewnętrzny/systemu lub wersja komunikatu",
                          "HL7 : CreateFromHL7 --> niezakończona sekwencja sterująca w polu PID-2",
                          "HL7 : NastepnyKomunikat --> niezakończona sekwencja sterująca w polu PID-2"}));
    EXPECT_EQ(applied, (std::vector<std::string>{"60", "61"}));
    EXPECT_EQ(Names("arch"), std::vector<std::string>{"a.HL7"});
    // The link is passed over without an error line and is not moved.
    EXPECT_EQ(Names("in"), (std::vector<std::string>{"b.HL7", "link.HL7"}));
}

TEST_F(Exchange, AStudyInViewIsChangedThroughTheView)
{
    Install(true);
    Widok widok;
    widok.rows = {40, 55, 56};
    widok.current = 0;
    // 55 and 40 are found and handled in the view, with UstawObslugePACS called with true and then
    // false for each; 99 is in no row, so it is applied without a view and without that pair.
    Put("a.HL7", Message("7", "55", "CM") + Message("7", "40", "CM") + Message("7", "99", "CM"));
    Read(&widok);
    EXPECT_EQ(applied, (std::vector<std::string>{"55 w widoku", "40 w widoku", "99"}));
    EXPECT_EQ(widok.calls, (std::vector<std::string>{"Znajdz 55", "PACS+", "PACS-", "Znajdz 40", "PACS+", "PACS-",
                                                     "Znajdz 99"}));
    // 40 was the last study found, and the vain search for 99 left the row there.
    EXPECT_EQ(widok.current, 0u);
}
