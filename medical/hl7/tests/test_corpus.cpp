// Replays the fuzzing corpus (sample messages of the exchanges and every
// input that once failed) through the reader and the value accessors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "fHL7.h"

using namespace qel::hl7;
namespace fs = std::filesystem;

namespace {

std::string Bytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads every message, segment, field and component of the file; gives the
// messages read and the re-written text of those that were.
int Walk(TfrmHL7& hl7, const fs::path& p, std::string& rewritten)
{
    std::string blad;
    int read = 0;
    if (!hl7.OtwarciePlikuHL7(p.string(), blad))
        return -1;
    while (!hl7.KoniecHL7()) {
        if (!hl7.NastepnyKomunikat(blad))
            continue;
        ++read;
        rewritten += hl7.Komunikat().Er7();
        EXPECT_EQ(hl7.NazwaSegmentuHL7(), "MSH");
        while (hl7.NastepnySegment(blad)) {
            for (int f = 0; f <= 30; ++f)
                for (int c = 0; c <= 8; ++c) {
                    (void)hl7.WartoscPolaHL7(f, c);
                    (void)hl7.WartoscDatyHL7(f, c);
                }
        }
        EXPECT_TRUE(hl7.KoniecKomunikatu());
        EXPECT_EQ(hl7.NazwaSegmentuHL7(), "");
    }
    return read;
}

} // namespace

TEST(Hl7Corpus, EveryFileIsReadWithoutFault)
{
    // messages read from each sample; every other file is an input that once
    // failed and must only be read safely
    const std::map<std::string, int> samples = {
        {"agfa_adt_a01.hl7", 1},   {"agfa_orm_o01.hl7", 1},    {"agfa_status_cm.hl7", 1},
        {"agfa_ack.hl7", 1},       {"pixel_orm_o01.hl7", 1},   {"pixel_oru_r01.hl7", 1},
        {"vuvidir_orm_o01.hl7", 1}, {"vuvidir_two_messages.hl7", 2}, {"truncated.hl7", 0},
        {"unended_escape.hl7", 0}, {"repeated_separators.hl7", 0}, {"short_msh.hl7", 0},
        {"agfa_status_ip.hl7", 1}, {"pixel_oru_r01_report.hl7", 1}, {"vuvidir_oru_r01_ft.hl7", 1},
        {"vuvidir_oru_r01_document.hl7", 1},
    };
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(QEL_HL7_CORPUS_DIR)) {
        if (!e.is_regular_file())
            continue;
        ++files;
        std::vector<std::string> errors;
        TfrmHL7 hl7;
        hl7.FErrorBuf = &errors;
        std::string rewritten;
        const int read = Walk(hl7, e.path(), rewritten);
        const auto it = samples.find(e.path().filename().string());
        if (it == samples.end())
            continue;
        EXPECT_EQ(read, it->second) << e.path();
        EXPECT_EQ(errors.empty(), read > 0) << e.path();
        const std::string bytes = Bytes(e.path());
        if (read > 0 && bytes.find('\n') == std::string::npos) {
            EXPECT_EQ(rewritten, bytes) << e.path();
        }
    }
    EXPECT_GE(files, static_cast<int>(samples.size()));
}
