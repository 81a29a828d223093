/*
 * Keeps one shared factory of signers and makes signers from it, or one that refuses to sign when
 * none is set.
 */
#include "PodpisHistorii.h"

#include "QelNiedostepne.h"

namespace qel {

namespace {

class PodpisNiedostepny : public PodpisHistoriiChoroby {
public:
    std::string Podpisz(const std::string&, bool) override { FunkcjaNiedostepna("Podpis kwalifikowany"); }
};

FabrykaPodpisuHistorii& Fabryka()
{
    static FabrykaPodpisuHistorii fabryka;
    return fabryka;
}

} // namespace

FabrykaPodpisuHistorii UstawPodpisHistoriiChoroby(FabrykaPodpisuHistorii fabryka)
{
    // A moved-from std::function has an unspecified value, so the slot is assigned right after.
    FabrykaPodpisuHistorii poprzednia = std::move(Fabryka());
    Fabryka() = std::move(fabryka);
    return poprzednia;
}

std::unique_ptr<PodpisHistoriiChoroby> UtworzPodpisHistoriiChoroby()
{
    if (Fabryka())
        return Fabryka()();
    return std::make_unique<PodpisNiedostepny>();
}

} // namespace qel
