// DICOM images whose headers declare absurd sizes, nested objects and huge
// pictures: refused or rendered within stated bounds of memory, measured as
// the peak resident size of this process around each load.
#include "ObrazDicom.h"
#include "QelContentKinds.h"
#include "StrukturaDicom.h"
#include "support/PeersDicom.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

using namespace qel;

namespace {

// A size of this process in kB from /proc/self/status (Linux): "VmHWM" the
// peak resident size since the last reset, "VmRSS" the resident size now.
long StatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::stol(line.substr(key.size() + 1));
    return 0;
}

long PeakKb() { return StatusKb("VmHWM"); }
long CurrentKb() { return StatusKb("VmRSS"); }

// The peak is set back to what is resident now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Common(DcmDataset* d, Uint16 rows, Uint16 cols, Uint16 samples, Uint16 bits, const std::string& frames)
{
    char uid[100];
    d->putAndInsertString(DCM_SOPClassUID, UID_SecondaryCaptureImageStorage);
    d->putAndInsertString(DCM_SOPInstanceUID, dcmGenerateUniqueIdentifier(uid, SITE_INSTANCE_UID_ROOT));
    d->putAndInsertString(DCM_PatientID, "80010112345");
    d->putAndInsertUint16(DCM_SamplesPerPixel, samples);
    d->putAndInsertString(DCM_PhotometricInterpretation, samples == 3 ? "RGB" : "MONOCHROME2");
    if (samples == 3)
        d->putAndInsertUint16(DCM_PlanarConfiguration, 0);
    d->putAndInsertUint16(DCM_Rows, rows);
    d->putAndInsertUint16(DCM_Columns, cols);
    d->putAndInsertUint16(DCM_BitsAllocated, bits);
    d->putAndInsertUint16(DCM_BitsStored, bits);
    d->putAndInsertUint16(DCM_HighBit, static_cast<Uint16>(bits - 1));
    d->putAndInsertUint16(DCM_PixelRepresentation, 0);
    d->putAndInsertString(DCM_NumberOfFrames, frames.c_str());
}

// Uncompressed: the header as given, `bytes` of pixel data (a gradient).
std::string Native(const std::string& file, Uint16 rows, Uint16 cols, const std::string& frames, std::size_t bytes,
                   Uint16 bits = 8)
{
    DcmFileFormat ff;
    Common(ff.getDataset(), rows, cols, 1, bits, frames);
    std::vector<Uint8> px(bytes);
    for (std::size_t i = 0; i < bytes; ++i)
        px[i] = static_cast<Uint8>(i * 7 + i / (512 * 512) * 50);
    ff.getDataset()->putAndInsertUint8Array(DCM_PixelData, px.data(), static_cast<unsigned long>(px.size()));
    if (ff.saveFile(file.c_str(), EXS_LittleEndianExplicit).bad())
        throw std::runtime_error("save " + file);
    return file;
}

// JPEG baseline: an empty offset table and `fragments` small fragments.
std::string Encapsulated(const std::string& file, Uint16 rows, Uint16 cols, Uint16 samples, const std::string& frames,
                         int fragments)
{
    DcmFileFormat ff;
    DcmDataset* d = ff.getDataset();
    Common(d, rows, cols, samples, 8, frames);
    auto* pixel = new DcmPixelData(DCM_PixelData);
    auto* seq = new DcmPixelSequence(DcmTag(DCM_PixelData, EVR_OB));
    seq->insert(new DcmPixelItem(DcmTag(DCM_Item, EVR_OB)));
    for (int i = 0; i < fragments; ++i) {
        auto* item = new DcmPixelItem(DcmTag(DCM_Item, EVR_OB));
        const Uint8 bytes[4] = {0xFF, 0xD8, 0xFF, 0xD9};
        item->putUint8Array(bytes, 4);
        seq->insert(item);
    }
    pixel->putOriginalRepresentation(EXS_LittleEndianExplicit, nullptr, nullptr);
    pixel->putOriginalRepresentation(EXS_JPEGProcess1, nullptr, seq);
    d->insert(pixel, true);
    if (ff.saveFile(file.c_str(), EXS_JPEGProcess1).bad())
        throw std::runtime_error("save " + file);
    return file;
}

// The file with a content sequence of `items` empty items appended.
std::string Szeroki(const std::string& file, unsigned items)
{
    std::ofstream(file, std::ios::binary | std::ios::app) << dicomtest::Wide(items, 0, false);
    return file;
}

} // namespace

// Each header below asks for gigabytes; every one is "false with a reason"
// while the peak memory grows by less than 32 MB, and nothing stays loaded.
TEST(ObrazDicomGranice, AbsurdDeclaredSizesAreRefusedWithinBoundedMemory)
{
    dicomtest::Folder dir;
    const std::string declared = "Obraz zadeklarowany w nagłówku (";
    const struct {
        const char* name;
        std::string file;
        std::string reason;
    } cases[] = {
        {"two billion frames", Native(dir / "f2e9.dcm", 16, 16, "2000000000", 256),
         declared + "16 x 16, ramek: 2000000000) przekracza dane obrazu w pliku"},
        {"the most frames there are", Native(dir / "fmax.dcm", 16, 16, "2147483647", 256),
         declared + "16 x 16, ramek: 2147483647) przekracza dane obrazu w pliku"},
        {"20000 x 20000", Native(dir / "p20k.dcm", 20000, 20000, "1", 1024),
         declared + "20000 x 20000, ramek: 1) przekracza dane obrazu w pliku"},
        {"65535 x 65535 of 16 bits", Native(dir / "p64k.dcm", 65535, 65535, "1", 1024, 16),
         declared + "65535 x 65535, ramek: 1) przekracza dane obrazu w pliku"},
        {"compressed, more frames than fragments", Encapsulated(dir / "jmax.dcm", 16, 16, 1, "2147483647", 1),
         declared + "16 x 16, ramek: 2147483647) ma więcej ramek niż danych obrazu w pliku"},
        {"compressed, a frame of 12 GB", Encapsulated(dir / "j64k.dcm", 65535, 65535, 3, "1", 1),
         declared + "65535 x 65535, ramek: 1) przekracza największy obsługiwany rozmiar klatki"},
        {"nested ten thousand levels", dicomtest::MakeNested(dir, "deep", 10000),
         "obiekt DICOM zagnieżdżony głębiej niż 100 poziomów sekwencji"},
        {"a million items", Szeroki(dicomtest::MakeNested(dir, "wide", 0), 1000000),
         "obiekt DICOM zawiera więcej niż 200000 pozycji sekwencji"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObrazDicom o;
        ResetPeak();
        const long before = CurrentKb();
        EXPECT_FALSE(o.Wczytaj(c.file));
        EXPECT_LT(PeakKb() - before, 32 * 1024);
        EXPECT_EQ(o.Blad(), c.reason);
        EXPECT_FALSE(o.MaObraz());
        EXPECT_EQ(o.LiczbaRamek(), 0);
        EXPECT_TRUE(o.Renderuj(0, 128, 256).Piksele.empty());
    }
}

// A real picture larger than a screen is rendered at most 4096 pixels on its
// longer side with its scale, within three times its pixel data plus 32 MB;
// a long multi-frame series is decoded a frame at a time.
TEST(ObrazDicomGranice, LargePicturesRenderWithinTheStatedBound)
{
    dicomtest::Folder dir;
    const std::string big = Native(dir / "big.dcm", 4000, 6000, "1", 6000u * 4000u);
    ObrazDicom o;
    ResetPeak();
    const long before = CurrentKb();
    ASSERT_TRUE(o.Wczytaj(big)) << o.Blad();
    const KlatkaDicom k = o.Renderuj(0, 128, 256);
    EXPECT_LT(PeakKb() - before, (3 * 24000 + 32 * 1024));
    EXPECT_EQ(o.Szerokosc(), 6000);
    EXPECT_EQ(o.Wysokosc(), 4000);
    EXPECT_EQ(k.Szerokosc, 4096);
    EXPECT_EQ(k.Wysokosc, 2731);
    EXPECT_EQ(k.Piksele.size(), 4096u * 2731u);
    EXPECT_DOUBLE_EQ(k.Skala, 4096.0 / 6000.0);

    // 200 frames of 512 x 512 (50 MB of pixels): each frame on its own.
    const std::string series = Native(dir / "series.dcm", 512, 512, "200", 200u * 512u * 512u);
    ObrazDicom s;
    ResetPeak();
    const long start = CurrentKb();
    ASSERT_TRUE(s.Wczytaj(series)) << s.Blad();
    EXPECT_EQ(s.LiczbaRamek(), 200);
    const KlatkaDicom first = s.Renderuj(0, 128, 256);
    const KlatkaDicom last = s.Renderuj(199, 128, 256);
    EXPECT_LT(PeakKb() - start, 16 * 1024);
    ASSERT_EQ(first.Piksele.size(), 512u * 512u);
    ASSERT_EQ(last.Piksele.size(), 512u * 512u);
    EXPECT_DOUBLE_EQ(first.Skala, 1.0);
    EXPECT_NE(first.Piksele, last.Piksele) << "the frames differ";
}

// A header of a hundred nested levels holding thirty thousand elements is
// shown cut to 1 MB, saying so on its last line.
TEST(ObrazDicomGranice, TheHeaderTextIsBounded)
{
    dicomtest::Folder dir;
    const std::string file = dicomtest::MakeNested(dir, "long", 0);
    std::string inner;
    for (unsigned i = 0; i < 30000; ++i)
        inner += dicomtest::Le16(0x0009) + dicomtest::Le16(0x1000 + i) + dicomtest::Le32(2) + "X ";
    std::string open, close;
    for (int i = 0; i < 99; ++i) {
        open += dicomtest::Le16(0x0040) + dicomtest::Le16(0xA730) + dicomtest::Le32(0xFFFFFFFFu) +
                dicomtest::Le16(0xFFFE) + dicomtest::Le16(0xE000) + dicomtest::Le32(0xFFFFFFFFu);
        close += dicomtest::Le16(0xFFFE) + dicomtest::Le16(0xE00D) + dicomtest::Le32(0) + dicomtest::Le16(0xFFFE) +
                 dicomtest::Le16(0xE0DD) + dicomtest::Le32(0);
    }
    std::ofstream(file, std::ios::binary | std::ios::app) << open << inner << close;
    ASSERT_EQ(SprawdzStruktureDicom(file), "");
    DcmFileFormat ff;
    ASSERT_TRUE(ff.loadFile(file.c_str()).good());
    std::ostringstream whole;
    ff.print(whole, DCMTypes::PF_shortenLongTagValues);
    ASSERT_GT(whole.str().size(), 2 * kMaxDlugoscAtrybutow);
    ObrazDicom o;
    EXPECT_FALSE(o.Wczytaj(file)) << "no picture in it";
    const std::string text = o.Atrybuty();
    const std::string note = "... (nagłówek dłuższy niż 1024 KB obcięto)\n";
    ASSERT_GT(text.size(), note.size());
    EXPECT_LE(text.size(), kMaxDlugoscAtrybutow + note.size());
    EXPECT_EQ(text.substr(text.size() - note.size()), note);
    EXPECT_EQ(text.substr(0, 1000), whole.str().substr(0, 1000));
}

// The working file goes with its holder on every path out.
TEST(PlikRoboczy, TheWorkingFileGoesWithItsHolderAlsoOnAnException)
{
    std::string first, second;
    try {
        UsuwanyPlikRoboczy plik(NowyPlikRoboczy("D"));
        first = plik.Plik();
        ASSERT_TRUE(std::filesystem::exists(first));
        plik.Ustaw(NowyPlikRoboczy("D"));
        second = plik.Plik();
        EXPECT_FALSE(std::filesystem::exists(first));
        throw std::runtime_error("przerwane");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(std::filesystem::exists(second));
}
