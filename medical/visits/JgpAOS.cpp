/*
 * Turns the condition text of a patient group into rows and back, counts a visit's procedures per
 * list, and decides from both whether the group fits the visit. WarunkiJGP supplies the rows and
 * PoliczListyJGP the counts that GrupaDoPobrania tests together with the main diagnosis. The other
 * functions write the same kind of rows and counts out as text. Nothing is kept between calls.
 */
#include "JgpAOS.h"

#include "QelText.h"

#include <cmath>

namespace qel {

namespace {

// Blank text gives 0, and a required count of 0 is met even when the visit has no procedure on the
// list.
long long Liczba(const std::string& text)
{
    return StrToIntDef(Trim(text), 0);
}

bool WarunekSpelniony(const WarunekJGP& w, const IlosciListJGP& ilosci, const std::string& rozpoznanie,
                      const ListyRozpoznanJGP& listyRozp)
{
    if (Trim(w.TypListy) == "ICD9") {
        const auto it = ilosci.find(Trim(w.KodListy));
        const long long jest = it == ilosci.end() ? 0 : it->second;
        return jest >= Liczba(w.Ilosc);
    }
    return !rozpoznanie.empty() && listyRozp.count({Trim(w.KodListy), rozpoznanie}) > 0;
}

} // namespace

std::string LiniaWarunkuJGP(const WarunekJGP& w)
{
    return Trim(w.Lp) + ";" + Trim(w.TypListy) + ";" + Trim(w.KodListy) + ";" + Trim(w.Ilosc);
}

std::vector<WarunekJGP> WarunkiJGP(const std::string& aosParam)
{
    std::vector<WarunekJGP> out;
    for (std::string line : SplitString(aosParam, "\n")) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (Trim(line).empty())
            continue;
        std::vector<std::string> parts = SplitString(line, ";");
        // Short lines are padded with empty fields and parts past the fourth are dropped, so
        // "1;ICD9;A" gets an empty count.
        parts.resize(4);
        out.push_back({Trim(parts[0]), Trim(parts[1]), Trim(parts[2]), Trim(parts[3])});
    }
    return out;
}

std::string OpisWarunkowJGP(const std::vector<std::pair<std::string, std::string>>& opisyWierszy)
{
    if (opisyWierszy.empty())
        return "zgodnie z definicją świadczenia";
    std::vector<std::string> lines;
    std::string lp, biezaca;
    bool pierwszy = true;
    for (const auto& [wierszLp, opis] : opisyWierszy) {
        // The flag is needed because the first Lp may be empty and so equal the initial lp. Rows
        // (1,a), (1,b), (2,c) give the lines "a   ORAZ   b", "LUB", "c".
        if (pierwszy || wierszLp != lp) {
            if (!pierwszy) {
                lines.push_back(biezaca);
                lines.push_back("LUB");
            }
            biezaca = opis;
            lp = wierszLp;
            pierwszy = false;
        } else {
            biezaca += "   ORAZ   " + opis;
        }
    }
    lines.push_back(biezaca);
    return JoinStrings(lines, "\n");
}

bool GrupaDoPobrania(const std::vector<WarunekJGP>& warunki, const IlosciListJGP& ilosci,
                     const std::string& rozpoznanie, const ListyRozpoznanJGP& listyRozp)
{
    if (warunki.empty())
        return true;
    const std::string diag = Trim(rozpoznanie);
    std::size_t i = 0;
    while (i < warunki.size()) {
        // Grouping is by adjacent rows: Lp 1, 2, 1 makes three alternatives, not two. The inner
        // loop runs to the end of its group even after a false row, so that i then stands on the
        // next group.
        const std::string lp = warunki[i].Lp;
        bool wszystkie = true;
        for (; i < warunki.size() && warunki[i].Lp == lp; ++i)
            // A row after a false one of the same alternative is not evaluated.
            if (wszystkie && !WarunekSpelniony(warunki[i], ilosci, diag, listyRozp))
                wszystkie = false;
        if (wszystkie)
            return true;
    }
    return false;
}

IlosciListJGP PoliczListyJGP(const std::vector<ProceduraNaLiscieJGP>& wiersze,
                             const std::map<std::string, double>& iloscWgKodu)
{
    IlosciListJGP out;
    for (const ProceduraNaLiscieJGP& w : wiersze) {
        const auto it = iloscWgKodu.find(Trim(w.KodICD9));
        if (it == iloscWgKodu.end())
            continue;
        // Reached only for codes the visit has, so a list without a match gets no entry here and
        // WarunekSpelniony reads it as 0.
        long long& n = out[Trim(w.KodListy)];
        // llround takes halves away from zero, so a quantity of 2.5 counts as 3.
        if (Trim(w.Ranga) == "4")
            n += static_cast<long long>(std::llround(it->second));
        else
            n += 1;
    }
    return out;
}

std::string OpisIlosciListJGP(const IlosciListJGP& ilosci)
{
    std::vector<std::string> lines;
    for (const auto& [lista, n] : ilosci)
        lines.push_back("Lista " + lista + "  ilosc procedur " + IntToStr(n));
    return JoinStrings(lines, "\n");
}

} // namespace qel
