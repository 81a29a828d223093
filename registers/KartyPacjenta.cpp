#include "KartyPacjenta.h"

#include <algorithm>

namespace qel {

TDateTime DodajOkresPlanu(TDateTime start, int rok, int miesiac, int dzien)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(DateOf(start), y, m, d);
    const int months = (y * 12 + (m - 1)) + rok * 12 + miesiac;
    y = months / 12;
    m = months % 12 + 1;
    d = std::min(d, DaysInMonth(y, m));
    return EncodeDate(y, m, d) + dzien;
}

TDateTime PierwszyDzienRoboczy(TDateTime dzien, const std::function<bool(TDateTime)>& swieto)
{
    TDateTime d = DateOf(dzien);
    for (;;) {
        const int dow = DayOfWeek(d);
        if (dow != 1 && dow != 7 && !(swieto && swieto(d)))
            return d;
        d += 1;
    }
}

std::string GrupaJednostkiDzialania(const std::string& typ)
{
    if (typ == "DB")
        return "P";
    if (typ == "DG")
        return "D";
    if (typ == "DA")
        return "Z";
    return {};
}

std::string OpisTypuDzialania(const std::string& typ)
{
    if (typ == "DB")
        return "Badanie lekarskie";
    if (typ == "DG")
        return "Diagnostyka";
    if (typ == "DL")
        return "Laboratorium";
    if (typ == "DA")
        return "Zabieg";
    if (typ == "DI")
        return "Inne";
    return {};
}

std::string OpisTerminuSzczepienia(int rok, int miesiac, int dzien)
{
    if (rok > 0)
        return std::to_string(rok) + " rok życia";
    if (miesiac > 0)
        return std::to_string(miesiac) + " miesiąc życia";
    if (dzien >= 1 && dzien <= 7)
        return std::to_string(dzien) + " dzień życia";
    if (dzien > 7)
        return std::to_string((dzien - 1) / 7 + 1) + " tydzień życia";
    return {};
}

} // namespace qel
