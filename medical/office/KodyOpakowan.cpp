/*
 * Splits the text scanned from a medicine package into product code, batch, expiry date and serial
 * number. OdczytKoduOpakowania trims the text and picks one of three readers: a leading bracket
 * first, then a "#" found anywhere, otherwise a plain GS1 string. The readers write straight into
 * the caller's KodOpakowania and report nothing back; they return early on structure they cannot
 * follow, so fields read before that stay filled. Success is judged once, at the end, by the five
 * fields being non-empty.
 */
#include "KodyOpakowan.h"

#include "QelDates.h"
#include "QelText.h"

#include <array>
#include <cctype>
#include <set>

namespace qel {

namespace {

// The identifier arrives as a number, so "(01)" and "(1)" both mean the product code. Identifiers
// not listed are dropped without stopping the reader, and a repeated one overwrites the earlier
// value.
void Przypisz(KodOpakowania& out, long ai, const std::string& value)
{
    switch (ai) {
    case 1:
        out.Rodzaj = "GTIN";
        out.KodProduktu = value;
        break;
    case 10: out.Partia = value; break;
    case 17: out.DataWaznosci = value; break;
    case 21: out.NumerSeryjny = value; break;
    default: break;
    }
}

// "(01)...(17)...": identifier up to ")", value up to the next "(".
void Nawiasowy(const std::string& kod, KodOpakowania& out)
{
    std::size_t pos = 0;
    while (pos < kod.size() && kod[pos] == '(') {
        const std::size_t zamk = kod.find(')', pos + 1);
        if (zamk == std::string::npos)
            return;
        const std::string ai = kod.substr(pos + 1, zamk - pos - 1);
        const std::size_t nast = kod.find('(', zamk + 1);
        const std::string value = kod.substr(zamk + 1, nast == std::string::npos ? std::string::npos : nast - zamk - 1);
        // Nine digits at most keep std::stol within a 32-bit long, and the digit test below keeps
        // it from throwing on letters.
        if (ai.empty() || ai.size() > 9)
            return;
        for (char c : ai)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return;
        const long numer = std::stol(ai);
        if (numer < 1 || value.empty())
            return;
        Przypisz(out, numer, value);
        if (nast == std::string::npos)
            return;
        // In "(17)261231(10)AB12" the first value fills positions 4 to 9 and pos becomes 10, the
        // bracket the loop condition expects.
        pos = nast;
    }
}

// "9N#...#1T#...#D#...#S#...".
void Ppn(const std::string& kod, KodOpakowania& out)
{
    std::size_t pos = 0;
    while (pos < kod.size()) {
        const std::size_t h1 = kod.find('#', pos);
        if (h1 == std::string::npos)
            return;
        const std::string key = kod.substr(pos, h1 - pos);
        const std::size_t h2 = kod.find('#', h1 + 1);
        const std::string value = kod.substr(h1 + 1, h2 == std::string::npos ? std::string::npos : h2 - h1 - 1);
        // Keys and values alternate between "#" signs, so an empty one ends the reading. An
        // unknown key with a value is passed over as a pair, which keeps the next key in step.
        if (key.empty() || value.empty())
            return;
        if (key == "9N") {
            out.Rodzaj = "PPN";
            out.KodProduktu = value;
        } else if (key == "1T") {
            out.Partia = value;
        } else if (key == "D") {
            out.DataWaznosci = value;
        } else if (key == "S") {
            out.NumerSeryjny = value;
        }
        if (h2 == std::string::npos)
            return;
        pos = h2 + 1;
    }
}

bool DataRRMMDD(const std::string& s)
{
    if (s.size() != 6)
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    // The date routine reads months 21-32 as this century (PESEL style);
    // a package date has months 01-12 only.
    const int miesiac = (s[2] - '0') * 10 + (s[3] - '0');
    // TextToDateYMD returning 0 counts as no date. "261231" can pass, while "263231" is refused
    // here by its month 32.
    return miesiac >= 1 && miesiac <= 12 && TextToDateYMD(s) != 0;
}

// A GS1 element string without brackets, "^" separating variable fields.
void BezNawiasow(std::string kod, KodOpakowania& out)
{
    kod = ReplaceAllText(kod, "<GS>", "^");
    // Scanners that send the real group separator: the same as "^".
    for (char& c : kod)
        if (c == '\x1d')
            c = '^';
    // National reimbursement segments (710-713) carry nothing read here.
    for (const char* seg : {"^710", "^711", "^712", "^713"}) {
        const std::size_t p = kod.find(seg);
        if (p == std::string::npos)
            continue;
        const std::size_t koniec = kod.find('^', p + 1);
        // The erased stretch ends just before the next "^", so the following field keeps its
        // separator: "^710123^21SN7" becomes "^21SN7".
        kod.erase(p, koniec == std::string::npos ? std::string::npos : koniec - p);
        break;
    }
    static const std::array<const char*, 4> identyfikatory = {"01", "10", "17", "21"};
    // Identifiers already read. They no longer end a variable field, so a "^17" inside a serial
    // number stays part of it once the date has been read.
    std::set<std::string> uzyte;
    // Each pass removes one identifier and its value from the front.
    // "01059012341234571726123110AB12^21SN7" gives 14 characters of product code, then the date
    // 261231, then the batch "AB12" up to "^21", then "SN7" to the end.
    while (!kod.empty()) {
        std::string ai;
        for (const char* id : identyfikatory) {
            // An identifier is accepted with or without "^", because fixed-length fields (14
            // characters after 01, six after 17) need no separator behind them.
            const std::string zSep = std::string("^") + id;
            if (kod.compare(0, zSep.size(), zSep) == 0) {
                kod.erase(0, zSep.size());
                ai = id;
                break;
            }
            if (kod.compare(0, 2, id) == 0) {
                kod.erase(0, 2);
                ai = id;
                break;
            }
        }
        // The length of an unknown field cannot be told, so reading ends here with what was found
        // so far.
        if (ai.empty())
            return;
        uzyte.insert(ai);
        if (ai == "01") {
            out.Rodzaj = "GTIN";
            out.KodProduktu = kod.substr(0, 14);
            kod.erase(0, std::min<std::size_t>(14, kod.size()));
        } else if (ai == "17") {
            // The six characters are consumed even when the date is refused, so the next
            // identifier is still found at the front.
            const std::string data = kod.substr(0, 6);
            kod.erase(0, std::min<std::size_t>(6, kod.size()));
            if (DataRRMMDD(data))
                out.DataWaznosci = data;
        } else {
            // A variable field runs to the separator of the next identifier
            // not read yet, or to the end.
            const std::array<const char*, 3> nastepne =
                ai == "10" ? std::array<const char*, 3>{"01", "17", "21"} : std::array<const char*, 3>{"01", "10", "17"};
            std::size_t koniec = std::string::npos;
            for (const char* id : nastepne) {
                if (uzyte.count(id))
                    continue;
                const std::size_t p = kod.find(std::string("^") + id);
                if (p != std::string::npos) {
                    koniec = p;
                    break;
                }
            }
            std::string wartosc;
            if (koniec == std::string::npos || koniec == 0) {
                wartosc = kod;
                kod.clear();
            } else {
                wartosc = kod.substr(0, koniec);
                kod.erase(0, koniec);
            }
            if (ai == "10")
                out.Partia = wartosc;
            else
                out.NumerSeryjny = wartosc;
        }
    }
}

} // namespace

bool OdczytKoduOpakowania(std::string_view AKod, KodOpakowania& out)
{
    out = KodOpakowania{};
    try {
        const std::string kod = Trim(AKod);
        if (!kod.empty() && kod[0] == '(')
            Nawiasowy(kod, out);
        else if (kod.find('#') != std::string::npos)
            Ppn(kod, out);
        else
            BezNawiasow(kod, out);
    } catch (...) {
        // A scanner's garbage is a code not recognised, never an error.
    }
    return !out.Rodzaj.empty() && !out.KodProduktu.empty() && !out.Partia.empty() && !out.DataWaznosci.empty() &&
           !out.NumerSeryjny.empty();
}

} // namespace qel
