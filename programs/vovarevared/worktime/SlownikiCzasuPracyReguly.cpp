/*
 * Answers small questions for the working-time dictionaries from its arguments alone, without a
 * database. Payroll codes are trimmed and matched against constant lists held here, and the match
 * decides which optional fields of the result get a value. The other functions check an identifier
 * for Polish letters and work out which years a generator offers. No state is kept between calls,
 * so they can be called in any order.
 */
#include "SlownikiCzasuPracyReguly.h"

#include "QelText.h"

#include <stdexcept>
#include <string_view>

namespace qel {

namespace {

// One row of settlement values shared by several codes. The codes stand in one string separated by
// single spaces, the form NaLiscie splits.
struct KodZasilku {
    std::string_view kody;
    int dniFirma, dniFirma50;
    double procent;
};

// The sickness codes that set the employer's days and the percentage.
constexpr KodZasilku kZasilki[] = {{"C.311 C.319 C.325 C.327", 0, 0, 100}, {"C.312", 0, 0, 100},
                                   {"C.313", 33, 14, 80},                {"C.314", 0, 0, 100},
                                   {"C.321", 0, 0, 80},                  {"C.322", 0, 0, 100}};
// Leave counted in working days over the last three months.
constexpr std::string_view kUrlopy = "U.UWP U.USK U.URH U.UDD U.UOK";
// Other codes counted in working days.
constexpr std::string_view kDniRobocze = "Z.151 Z.152 Z.111 Z.112";

// Compares whole entries, not substrings: "C.31" does not match "C.311", which a plain find on the
// list would accept.
bool NaLiscie(std::string_view lista, const std::string& kod)
{
    if (kod.empty())
        return false;
    for (std::size_t p = 0; p < lista.size();) {
        std::size_t k = lista.find(' ', p);
        if (k == std::string_view::npos)
            k = lista.size();
        if (lista.substr(p, k - p) == kod)
            return true;
        p = k + 1;
    }
    return false;
}

} // namespace

DomyslneNieobecnosci DomyslneRodzajuNieobecnosci(const std::string& rodzaj)
{
    const std::string kod = Trim(rodzaj);
    DomyslneNieobecnosci d;
    // A match here returns at once. "C.313" gives day type K, 33 and 14 days, 80 percent and 12
    // months, while "U.UWP" falls through to the leave list and gets only R and 3 months.
    for (const KodZasilku& z : kZasilki)
        if (NaLiscie(z.kody, kod)) {
            d.TypDni = "K";
            d.DniNieplatne = 0;
            d.DniNieplatneDo = 0;
            d.DniFirma = z.dniFirma;
            d.DniFirma50 = z.dniFirma50;
            d.Procent = z.procent;
            d.Miesiace = 12;
            return d;
        }
    if (NaLiscie(kUrlopy, kod)) {
        d.TypDni = "R";
        d.Miesiace = 3;
    } else
        d.TypDni = NaLiscie(kDniRobocze, kod) ? "R" : "K";
    return d;
}

bool ZawieraPolskieZnaki(const std::string& ident)
{
    // Upper-casing first lets the list of capitals catch small letters too. The letters are
    // searched as strings because each may take more than one byte.
    const std::string upper = UpperCase(ident);
    for (const char* litera : {"Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ż", "Ź"})
        if (upper.find(litera) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> LataGeneratora(const std::vector<std::string>& lataSystemu, int biezacyRok)
{
    std::vector<std::string> lata = lataSystemu;
    int ostatni = biezacyRok - 1;
    if (!lata.empty()) {
        const std::string t = Trim(lata.back());
        std::size_t used = 0;
        int rok = 0;
        try {
            rok = std::stoi(t, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // The whole text must be a number: "2024" moves the start to 2024, but "2024a" stops after
        // four characters and leaves the year before the current one.
        if (used > 0 && used == t.size())
            ostatni = rok;
    }
    for (int i = 1; i <= 10; ++i)
        lata.push_back(std::to_string(ostatni + i));
    return lata;
}

int RokGeneratora(int rokOstatniegoSwieta, int biezacyRok)
{
    return rokOstatniegoSwieta < biezacyRok ? biezacyRok : rokOstatniegoSwieta;
}

} // namespace qel
