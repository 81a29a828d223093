/*
 * Pure rules of the download, with no state of their own and no database access: they clean names,
 * read amounts, classify records and choose the dates to ask for. The counting steps form a chain:
 * RodzajZmiany classifies a record, LicznikiListy::Dodaj adds the result to its counter, and
 * RaportListy turns the counters into text.
 */
#include "dPharmindex_v7_4.h"

#include "QelDates.h"
#include "QelText.h"

#include <cmath>
#include <cstdlib>

namespace qel {

std::string OczyscNazweLeku(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        if (name.compare(i, 4, "&lt;") == 0) {
            const std::size_t end = name.find("&gt;", i + 4);
            i = end == std::string::npos ? i + 4 : end + 4;
            continue;
        }
        out += name[i++];
    }
    for (const char* sign : {"&reg;", "&trade;", "&copy;"}) {
        const std::string s = sign;
        for (std::size_t at = out.find(s); at != std::string::npos; at = out.find(s, at))
            out.erase(at, s.size());
    }
    return out;
}

double KwotaPharmindex(const std::string& text)
{
    std::string t = Trim(text);
    for (char& c : t)
        if (c == ',')
            c = '.';
    if (t.empty())
        return 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // The number must take up the whole text: "12,50" becomes "12.50" and gives 12.5, while "12,50
    // PLN" stops at the space and gives 0. Infinity and NaN, which strtod accepts, also give 0.
    if (*end != '\0' || !std::isfinite(v))
        return 0;
    return v;
}

ZmianaRekordu RodzajZmiany(bool rowExists, bool countsChanges, const std::string& storedStatus,
                           const std::string& receivedStatus)
{
    if (!rowExists)
        return ZmianaRekordu::Nowy;
    if (!countsChanges)
        return ZmianaRekordu::Brak;
    // Equality is tested first, so "inactive" received for a row already inactive counts as
    // Zmiana; only a status that differs can count as a removal or a restoration.
    if (receivedStatus == storedStatus)
        return ZmianaRekordu::Zmiana;
    if (receivedStatus == "inactive")
        return ZmianaRekordu::Usuniecie;
    if (receivedStatus == "active")
        return ZmianaRekordu::Przywrocenie;
    return ZmianaRekordu::Brak;
}

void LicznikiListy::Dodaj(ZmianaRekordu z)
{
    switch (z) {
    case ZmianaRekordu::Nowy: ++Nowe; break;
    case ZmianaRekordu::Zmiana: ++Zmiany; break;
    case ZmianaRekordu::Usuniecie: ++Usuniete; break;
    case ZmianaRekordu::Przywrocenie: ++Przywrocone; break;
    case ZmianaRekordu::Brak: break;
    }
}

std::vector<std::string> RaportListy(const LicznikiListy& c)
{
    std::vector<std::string> lines;
    if (c.Nowe > 0)
        lines.push_back("- nowe : " + std::to_string(c.Nowe));
    if (c.Zmiany > 0)
        lines.push_back("- zmiany : " + std::to_string(c.Zmiany));
    if (c.Usuniete > 0)
        lines.push_back("- usunięte : " + std::to_string(c.Usuniete));
    if (c.Przywrocone > 0)
        lines.push_back("- przywrócone : " + std::to_string(c.Przywrocone));
    lines.emplace_back();
    return lines;
}

ZakresPobrania ZakresPobraniaPharmindex(bool zawszeWszystko, long liczbaSubstancji, TDateTime ostatniPoprawny,
                                        TDateTime dzis)
{
    ZakresPobrania z;
    z.Pelny = zawszeWszystko || liczbaSubstancji == 0;
    // The floor drops the time of day, so an incremental run asks again for the whole day of the
    // last successful one.
    z.Od = z.Pelny ? "1900-01-01" : FormatDateTime("yyyy-mm-dd", std::floor(ostatniPoprawny));
    z.Do = FormatDateTime("yyyy-mm-dd", dzis);
    return z;
}

} // namespace qel
