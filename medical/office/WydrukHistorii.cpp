/*
 * Prepares data for the medical-history printout without any window. One part chooses the report
 * codes and turns diagnoses and orders into printable rows, dropping blanks and repeats on the
 * way. The other part turns top-down bitmaps bottom-up: the file function reads the whole file,
 * lets the in-memory function check and rewrite it, and writes it back only when that succeeded.
 * The functions share no state.
 */
#include "WydrukHistorii.h"

#include "QelText.h"

#include <cstdint>
#include <set>
#include <fstream>
#include <iterator>
#include <limits>

namespace qel {

// The office type is tested before the tab setting, so the setting matters only for types other
// than "D" and "R". FKT closes the list in every case.
std::string RodzajeWydrukuHistorii(const std::string& typOddzialu, bool zakladkaRehabilitacji)
{
    std::string lista;
    if (typOddzialu == "D")
        lista = "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;UZB";
    else if (typOddzialu == "R")
        lista = "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;RLK;LBZ;SKR";
    else if (zakladkaRehabilitacji)
        lista = "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;LKR;LBZ;SKR";
    else
        lista = "HCH;WNB;ZLC;WLB;LBR;WZL;DNP;LKR;LBZ";
    return lista + ";FKT";
}

std::vector<RozpoznanieHistorii> RozpoznaniaWizyty(const std::vector<std::pair<std::string, std::string>>& pary)
{
    std::vector<RozpoznanieHistorii> wiersze;
    for (const auto& [kod, opis] : pary) {
        // Counts the rows kept, not the pairs read, so skipped blank pairs do not use up one of
        // the eight places.
        if (wiersze.size() == 8)
            break;
        const std::string choroba = Trim(kod);
        // The description is tested as it stands, so one made of blanks alone still keeps its row.
        if (choroba.empty() && opis.empty())
            continue;
        wiersze.push_back({choroba, opis});
    }
    return wiersze;
}

std::vector<std::string> ZaleceniaWizyty(const std::string& zaleceniaWizyty,
                                         const std::vector<ZlecenieHistorii>& zlecenia)
{
    std::vector<std::string> wiersze;
    // Blank texts are dropped here, so the callers below can pass optional fields without testing
    // them. The text is stored untrimmed.
    auto dodaj = [&](const std::string& tekst) {
        if (!Trim(tekst).empty())
            wiersze.push_back(tekst);
    };
    dodaj(zaleceniaWizyty);
    std::set<std::string> serie;
    for (const ZlecenieHistorii& z : zlecenia) {
        const std::string seria = Trim(z.Kontynuacja);
        // insert reports false for a series already met, and the whole order is then skipped, its
        // remarks included. Orders without a series are never merged with each other.
        if (!seria.empty() && !serie.insert(seria).second)
            continue;
        const std::string typ = Trim(z.Typ);
        if (typ == "L") {
            std::string poprzednia;
            bool pierwsza = true;
            for (const std::string& nazwa : z.Procedury) {
                // Only neighbouring repeats are dropped: A, A, B, A prints as A, B, A.
                if (!pierwsza && nazwa == poprzednia)
                    continue;
                dodaj(nazwa);
                poprzednia = nazwa;
                pierwsza = false;
            }
        } else {
            if (typ == "S") {
                std::string nazwy;
                for (const std::string& n : z.NazwySkierowania) {
                    if (Trim(n).empty())
                        continue;
                    nazwy += (nazwy.empty() ? "" : ", ") + Trim(n);
                }
                dodaj("Skierowanie : " + nazwy);
            } else if (typ == "B" || typ == "G" || typ == "A") {
                dodaj("Skierowanie do : " + Trim(z.Wykonawca));
            }
            dodaj(z.OpisProcedury);
            if (typ == "G" || typ == "A")
                for (const std::string& p : z.Procedury)
                    dodaj("- " + p);
        }
        dodaj(z.Uwagi);
    }
    return wiersze;
}

namespace {

// The BMP file header takes 14 bytes and the smallest info header accepted here takes 40, so the
// fixed fields read below lie within the first 54 bytes.
constexpr std::size_t kNaglowekPliku = 14;
constexpr std::size_t kNaglowekInfo = 40;

// Reads little-endian whatever the machine's byte order. The cast through unsigned char keeps
// bytes above 127 from being sign-extended into the higher ones. The caller must have checked that
// the four bytes exist.
std::uint32_t U32(const std::string& d, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 3])) << 24;
}
std::uint16_t U16(const std::string& d, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(d[at]) |
                                      static_cast<unsigned char>(d[at + 1]) << 8);
}
void PutU32(std::string& d, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        d[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

// Works on a copy and swaps it in at the end, so a refusal at any check leaves the data unchanged.
bool BitmapaOdDolu(std::string& dane)
{
    if (dane.size() < kNaglowekPliku + kNaglowekInfo || dane[0] != 'B' || dane[1] != 'M')
        return false;
    const std::uint32_t offset = U32(dane, 10);
    const std::uint32_t infoSize = U32(dane, 14);
    const auto width = static_cast<std::int32_t>(U32(dane, 18));
    const auto height = static_cast<std::int32_t>(U32(dane, 22));
    const std::uint16_t planes = U16(dane, 26);
    const std::uint16_t bpp = U16(dane, 28);
    const std::uint32_t compression = U32(dane, 30);
    // A negative height marks top-down rows. The smallest 32-bit value is refused because its
    // positive counterpart does not fit the height field.
    if (height >= 0 || height == std::numeric_limits<std::int32_t>::min() || width <= 0 || planes != 1)
        return false;
    // The pixels must start after both headers; with a 40-byte info header the offset is at least
    // 54.
    if (infoSize < kNaglowekInfo || kNaglowekPliku + infoSize > dane.size() || offset < kNaglowekPliku + infoSize)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return false;
    // Only uncompressed rows (bit fields are uncompressed too) can be moved.
    if (compression != 0 && compression != 3)
        return false;
    // Rows are padded to four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 words, so
    // 12 bytes.
    const std::uint64_t rowBytes = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
    const std::uint64_t rows = static_cast<std::uint64_t>(-static_cast<std::int64_t>(height));
    // Must come before the copying, which relies on the offset and all rows lying inside the data.
    if (offset + rowBytes * rows > dane.size())
        return false;
    // Everything before the pixels is copied as it is, including a palette or bit masks.
    std::string flipped(dane.begin(), dane.begin() + offset);
    flipped.reserve(dane.size());
    // The test comes before the decrement, so the unsigned counter runs from rows - 1 down to 0
    // without wrapping; 3 rows are taken as 2, 1, 0.
    for (std::uint64_t r = rows; r-- > 0;)
        flipped.append(dane, static_cast<std::size_t>(offset + r * rowBytes), static_cast<std::size_t>(rowBytes));
    // Bytes after the last row are kept, so the total size does not change and the height is the
    // only header field to correct.
    flipped.append(dane, static_cast<std::size_t>(offset + rowBytes * rows), std::string::npos);
    PutU32(flipped, 22, static_cast<std::uint32_t>(static_cast<std::int32_t>(rows)));
    dane.swap(flipped);
    return true;
}

bool BitmapaOdDoluWPliku(const std::string& plik)
{
    std::string dane;
    {
        // The inner block closes the input before the same file is opened for writing.
        std::ifstream in(plik, std::ios::binary);
        if (!in)
            return false;
        dane.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The file is truncated only after this succeeds, so a refused bitmap stays on disk as it was.
    if (!BitmapaOdDolu(dane))
        return false;
    std::ofstream out(plik, std::ios::binary | std::ios::trunc);
    out.write(dane.data(), static_cast<std::streamsize>(dane.size()));
    return static_cast<bool>(out);
}

} // namespace qel
