// The surcharges of a purchase invoice spread over its receipt lines: in
// proportion to the lines' values by the register's rule, the rounding rest
// to the first of the largest lines, nothing for a line of value 0, a
// negative share for a negative one, and the three refusals in their order.
#include "NarzutyPZ.h"

#include "QelErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

Decimal D(const char* t)
{
    return *Decimal::Parse(t);
}

LiniaNarzutow Pz(int lp, const char* netto, const char* brutto = "0", const char* koszty = "0")
{
    LiniaNarzutow l;
    l.Lp = lp;
    l.Netto = D(netto);
    l.Brutto = D(brutto);
    l.VatKoszty = D(koszty);
    l.ZLotem = true;
    l.ZdjetoZeStanu = true;
    return l;
}

LiniaNarzutow Koszt(int lp, const char* netto, const char* brutto = "0")
{
    LiniaNarzutow l = Pz(lp, netto, brutto);
    l.ZLotem = l.ZdjetoZeStanu = false;
    return l;
}

std::string Udzialy(const std::vector<LiniaNarzutow>& linie, const std::string& regula = "")
{
    std::string out;
    for (const auto& [lp, u] : RozlozenieNarzutow(linie, regula))
        out += (out.empty() ? "" : " ") + std::to_string(lp) + ":" + u.ToString();
    return out;
}

std::string Odmowa(const std::vector<LiniaNarzutow>& linie)
{
    try {
        RozlozenieNarzutow(linie, "");
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(NarzutyPZ, TheSharesFollowTheValuesAndAddUpToTheSurcharges)
{
    struct Przypadek {
        std::vector<LiniaNarzutow> linie;
        std::string regula, oczekiwane;
    };
    const std::vector<Przypadek> przypadki = {
        // Three equal lines: the rest to the first of them.
        {{Pz(1, "50"), Pz(2, "50"), Pz(3, "50"), Koszt(4, "100")}, "", "1:33.34 2:33.33 3:33.33"},
        // The rest goes to the largest line, wherever it stands.
        {{Pz(1, "10"), Pz(2, "20"), Pz(3, "20"), Koszt(4, "70"), Koszt(5, "30")}, "", "1:20.00 2:40.00 3:40.00"},
        {{Pz(1, "1"), Pz(2, "1"), Pz(3, "2"), Koszt(4, "1")}, "", "1:0.25 2:0.25 3:0.50"},
        {{Pz(1, "1"), Pz(2, "1"), Pz(3, "1"), Pz(5, "3"), Koszt(4, "1")}, "", "1:0.17 2:0.17 3:0.17 5:0.49"},
        // A line of value 0 gets nothing; a negative one a negative share.
        {{Pz(1, "100"), Pz(2, "0"), Pz(3, "-50"), Koszt(4, "10")}, "", "1:20.00 3:-10.00"},
        // The gross rule and the net-plus-VAT-cost rule.
        {{Pz(1, "100", "123"), Pz(2, "100", "77"), Koszt(3, "10", "20")}, "B", "1:12.30 2:7.70"},
        {{Pz(1, "100", "0", "23"), Pz(2, "77"), Koszt(3, "20", "0")}, "K", "1:12.30 2:7.70"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Udzialy(p.linie, p.regula), p.oczekiwane) << p.oczekiwane;
}

TEST(NarzutyPZ, TheRefusalsComeInTheirOrder)
{
    LiniaNarzutow zWZ = Pz(2, "10");
    zWZ.ZdjetoZeStanu = false;
    const std::vector<std::pair<std::vector<LiniaNarzutow>, std::string>> przypadki = {
        // A receipt fetched from a warehouse document refuses before anything else.
        {{Pz(1, "10"), zWZ}, KomunikatyNarzutow::ImportowanePZ},
        {{zWZ}, KomunikatyNarzutow::ImportowanePZ},
        {{Koszt(1, "10")}, KomunikatyNarzutow::BrakPZ},
        {{}, KomunikatyNarzutow::BrakPZ},
        {{Pz(1, "10"), Pz(2, "-10"), Koszt(3, "5")}, KomunikatyNarzutow::BrakPZ},
        {{Pz(1, "10")}, KomunikatyNarzutow::BrakNarzutow},
        {{Pz(1, "10"), Koszt(2, "5"), Koszt(3, "-5")}, KomunikatyNarzutow::BrakNarzutow},
    };
    for (const auto& [linie, tekst] : przypadki)
        EXPECT_EQ(Odmowa(linie), tekst);
    EXPECT_STREQ(KomunikatyNarzutow::ImportowanePZ,
                 "Faktura zawiera importowane dokumenty PZ\n\rDopisanie do nich narzutów nie jest możliwe");
}
