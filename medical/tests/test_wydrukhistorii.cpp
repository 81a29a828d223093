// The report kinds an office offers and bitmap attachments turned bottom-up.
#include "WydrukHistorii.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <cstdio>
#include <fstream>
#include <iterator>

using namespace qel;

namespace {

TEST(RodzajeWydrukuHistorii, ByOfficeTypeAlwaysEndingWithPharmacotherapy)
{
    // The first seven codes and the closing FKT stand in every row, and the type decides what goes
    // between them. "D" adds UZB and ignores the flag, "R" adds RLK, LBZ and SKR, and "P" gains
    // SKR only when the flag is true. An empty type gives the same list as "P" without the flag.
    struct Case {
        const char* typ;
        bool rehabilitacja;
        const char* lista;
    } cases[] = {
        {"D", false, "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;UZB;FKT"},
        {"D", true, "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;UZB;FKT"},
        {"R", false, "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;RLK;LBZ;SKR;FKT"},
        {"P", true, "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;LKR;LBZ;SKR;FKT"},
        {"P", false, "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;LKR;LBZ;FKT"},
        {"", false, "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;LKR;LBZ;FKT"},
    };
    // The type and the flag go into the failure message because all rows share one expectation.
    for (const Case& c : cases)
        EXPECT_EQ(RodzajeWydrukuHistorii(c.typ, c.rehabilitacja), c.lista) << c.typ << c.rehabilitacja;
}

// Writes the low 32 bits of v, lowest byte first, as bitmap headers store numbers. The cast to
// unsigned comes before the shift, so a negative value gives its two's complement bytes: -3
// becomes FD FF FF FF. The string is not grown, so it must already hold at + 4 bytes.
void Put32(std::string& d, std::size_t at, std::int64_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap of width x |height| whose pixel (x, y counted from the top
// of the picture) has the colour bytes (x, y, 7); rows padded to 4 bytes.
std::string Bitmapa(int width, int height)
{
    const int rows = height < 0 ? -height : height;
    // Rounds the row up to whole 32-bit words. Width 3 needs 72 bits: (72 + 31) / 32 = 3 words, or
    // 12 bytes, of which 9 are pixels and 3 padding.
    const int rowBytes = ((width * 24 + 31) / 32) * 4;
    // 54 is the 14-byte file header plus the 40-byte info header. Filling with zeros also sets the
    // header fields not written below, among them the compression field, where 0 means plain rows.
    std::string d(54 + static_cast<std::size_t>(rowBytes * rows), '\0');
    d[0] = 'B';
    d[1] = 'M';
    Put32(d, 2, static_cast<std::int64_t>(d.size()));
    Put32(d, 10, 54);
    Put32(d, 14, 40);
    Put32(d, 18, width);
    // The sign is stored as given: a negative height marks rows kept top first, a positive one
    // rows kept bottom first.
    Put32(d, 22, height);
    d[26] = 1;
    d[28] = 24;
    for (int y = 0; y < rows; ++y) {
        // Picture row y lands in a different file row for each orientation. With three rows, row 0
        // is stored first when the height is -3 and last, at index 2, when it is 3. Both files
        // therefore show one picture, which lets the tests use one as the expected result for the
        // other.
        const int stored = height < 0 ? y : rows - 1 - y;
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + static_cast<std::size_t>(stored * rowBytes + x * 3);
            d[at] = static_cast<char>(x);
            d[at + 1] = static_cast<char>(y);
            d[at + 2] = 7;
        }
        // Padding bytes carry the row too, so that moved padding shows.
        for (int p = width * 3; p < rowBytes; ++p)
            d[54 + static_cast<std::size_t>(stored * rowBytes + p)] = static_cast<char>(100 + y);
    }
    return d;
}

TEST(BitmapaOdDolu, TopDownBitmapIsRewrittenBottomUpShowingTheSamePicture)
{
    // These widths leave 1, 3, 0 and 1 padding bytes per row, so a wrong row length shows up in at
    // least one of them.
    for (int width : {1, 3, 4, 5}) {
        SCOPED_TRACE(width);
        std::string d = Bitmapa(width, -3);
        // Stops this test if the conversion reports false, since comparing the bytes would then
        // tell nothing more.
        ASSERT_TRUE(BitmapaOdDolu(d));
        // Exactly the bottom-up bitmap of the same picture.
        EXPECT_EQ(d, Bitmapa(width, 3));
    }
}

TEST(BitmapaOdDolu, AnythingButAWellFormedTopDownBitmapIsLeftAsItIs)
{
    // Apart from the first row, which swaps in a valid bottom-up bitmap, each function spoils one
    // thing in an otherwise valid file. The lowest height is a case of its own because its
    // positive counterpart does not fit in 32 signed bits.
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"already bottom-up", [](std::string& d) { d = Bitmapa(3, 3); }},
        {"last row cut off", [](std::string& d) { d.resize(d.size() - 5); }},
        {"only the file header", [](std::string& d) { d.resize(20); }},
        {"empty", [](std::string& d) { d.clear(); }},
        {"not a bitmap", [](std::string& d) { d[0] = 'P'; }},
        {"pixel data beyond the file", [](std::string& d) { Put32(d, 10, 5000); }},
        {"pixel data inside the headers", [](std::string& d) { Put32(d, 10, 20); }},
        {"info header too small", [](std::string& d) { Put32(d, 14, 12); }},
        {"info header beyond the file", [](std::string& d) { Put32(d, 14, 4000); }},
        {"odd bit depth", [](std::string& d) { d[28] = 7; }},
        {"compressed rows", [](std::string& d) { d[30] = 1; }},
        {"zero width", [](std::string& d) { Put32(d, 18, 0); }},
        {"negative width", [](std::string& d) { Put32(d, 18, -3); }},
        {"huge width", [](std::string& d) { Put32(d, 18, 0x7FFFFFFF); }},
        {"lowest height", [](std::string& d) { Put32(d, 22, INT32_MIN); }},
        {"two planes", [](std::string& d) { d[26] = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bitmap for each case keeps the damage from adding up. It has 54 + 3 * 12 = 90
        // bytes, so offset 5000 and header size 4000 both point past its end.
        std::string d = Bitmapa(3, -3);
        c.damage(d);
        // Copied after the damage, so the check below proves that a refused input keeps its exact
        // bytes and is not half converted.
        const std::string before = d;
        EXPECT_FALSE(BitmapaOdDolu(d));
        EXPECT_EQ(d, before);
    }
}

TEST(BitmapaOdDolu, FileIsRewrittenInPlaceAndADamagedOneKept)
{
    const std::string plik = ::testing::TempDir() + "zalacznik_bitmapa.bmp";
    auto zapisz = [&](const std::string& d) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anything reads the file. Binary mode keeps bytes equal to line ends from being
        // translated.
        std::ofstream(plik, std::ios::binary).write(d.data(), static_cast<std::streamsize>(d.size()));
    };
    auto czytaj = [&] {
        std::ifstream in(plik, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    zapisz(Bitmapa(5, -4));
    EXPECT_TRUE(BitmapaOdDoluWPliku(plik));
    EXPECT_EQ(czytaj(), Bitmapa(5, 4));
    std::string krotki = Bitmapa(5, -4);
    // The whole file would be 54 + 4 * 16 = 118 bytes. Sixty keep both headers intact but only 6
    // bytes of the first row.
    krotki.resize(60);
    zapisz(krotki);
    EXPECT_FALSE(BitmapaOdDoluWPliku(plik));
    EXPECT_EQ(czytaj(), krotki);
    std::remove(plik.c_str());
    // With the file gone the function reports false, just as it does for a damaged one.
    EXPECT_FALSE(BitmapaOdDoluWPliku(plik));
}

} // namespace

namespace {

TEST(RozpoznaniaWizyty, PairLeftOutOnlyWhenCodeAndDescriptionAreBothEmpty)
{
    // The second pair has only spaces for a code and is dropped like the fully empty one. The rest
    // keep their order, so three rows remain.
    const auto wiersze = RozpoznaniaWizyty({{"J06.9", "Ostre zakażenie górnych dróg oddechowych"},
                                            {"  ", ""},
                                            {"I10", ""},
                                            {"", "Opis bez kodu"},
                                            {"", ""}});
    ASSERT_EQ(wiersze.size(), 3u);
    EXPECT_EQ(wiersze[0].Choroba, "J06.9");
    EXPECT_EQ(wiersze[1].Choroba, "I10");
    EXPECT_EQ(wiersze[1].Opis, "");
    EXPECT_EQ(wiersze[2].Choroba, "");
    EXPECT_EQ(wiersze[2].Opis, "Opis bez kodu");
    EXPECT_TRUE(RozpoznaniaWizyty({{"", ""}, {" ", ""}}).empty());
    // Eight rows at most.
    std::vector<std::pair<std::string, std::string>> dziewiec(9, {"A00", "x"});
    // All nine pairs are equal and eight come back, so repeated diagnoses are not merged; only the
    // limit shortens the list.
    EXPECT_EQ(RozpoznaniaWizyty(dziewiec).size(), 8u);
}

TEST(ZaleceniaWizyty, OneRowPerTextByOrderTypeAndAContinuedSeriesOnce)
{
    // The first field chooses the layout. "S" joins its non-empty targets with commas, while "B",
    // "G" and "A" name the unit and put a dash before each service. "L" prints its items bare,
    // without unit or description, and "Z" prints its description alone. Notes, when given, come
    // last.
    std::vector<ZlecenieHistorii> zlecenia;
    zlecenia.push_back({"S", "", {"Poradnia kardiologiczna", "", "Oddział chorób wewnętrznych"}, "", "Konsultacja",
                        {}, "Pilne"});
    zlecenia.push_back({"B", "", {}, "Pracownia RTG", "RTG klatki piersiowej", {}, ""});
    zlecenia.push_back({"G", "K1", {}, "Rehabilitacja", "Fizjoterapia", {"91.1 Kinezyterapia", "93.2 Masaż"}, ""});
    // The second order of the same series gives nothing.
    zlecenia.push_back({"G", "K1", {}, "Rehabilitacja", "Fizjoterapia (ciąg dalszy)", {"93.2 Masaż"}, "x"});
    zlecenia.push_back({"A", "", {}, "Gabinet zabiegowy", "", {"99.1 Iniekcja"}, ""});
    // Only neighbouring repeats collapse: the first two equal items give one row, but the same
    // item after "OB" is printed again.
    zlecenia.push_back({"L", "", {}, "Laboratorium", "nie drukowany", {"Morfologia", "Morfologia", "OB", "Morfologia"},
                        "Na czczo"});
    zlecenia.push_back({"Z", "", {}, "", "Zabieg w gabinecie", {"nie drukowana"}, ""});
    EXPECT_EQ(ZaleceniaWizyty("Kontrola za 2 tygodnie", zlecenia),
              (std::vector<std::string>{"Kontrola za 2 tygodnie",
                                        "Skierowanie : Poradnia kardiologiczna, Oddział chorób wewnętrznych",
                                        "Konsultacja",
                                        "Pilne",
                                        "Skierowanie do : Pracownia RTG",
                                        "RTG klatki piersiowej",
                                        "Skierowanie do : Rehabilitacja",
                                        "Fizjoterapia",
                                        "- 91.1 Kinezyterapia",
                                        "- 93.2 Masaż",
                                        "Skierowanie do : Gabinet zabiegowy",
                                        "- 99.1 Iniekcja",
                                        "Morfologia",
                                        "OB",
                                        "Morfologia",
                                        "Na czczo",
                                        "Zabieg w gabinecie"}));
    // A text of spaces alone counts as no text, so without orders there are no rows at all.
    EXPECT_TRUE(ZaleceniaWizyty("  ", {}).empty());
}

} // namespace
