/*
 * Publishes the visit object under a fixed name for as long as the finance object lives, and finds
 * out whether a visit is being edited by asking the registered tests afresh on each call.
 */
#include "oFinanse.h"

#include "oDaneWizyty.h"

#include <algorithm>

namespace qel {

TobjFinanse::TobjFinanse(TobjDaneWizyty& wizyta, TdmSystem& system) : wizyta_(wizyta), system_(system)
{
    SetQelObject("objDaneWizyty", &wizyta_);
    zaklad_ = wizyta_.Zaklad();
}

TobjFinanse::~TobjFinanse() { SetQelObject("objDaneWizyty", nullptr); }

bool TobjFinanse::Edycja() const
{
    return std::any_of(formatki_.begin(), formatki_.end(), [](const Formatka& f) { return f.wEdycji && f.wEdycji(); });
}

void TobjFinanse::Rejestruj(const void* owner, std::function<bool()> wEdycji)
{
    // Removing the owner's earlier entry first keeps one test per owner, so registering twice
    // replaces the test.
    Wyrejestruj(owner);
    formatki_.push_back({owner, std::move(wEdycji)});
}

void TobjFinanse::Wyrejestruj(const void* owner)
{
    formatki_.erase(std::remove_if(formatki_.begin(), formatki_.end(),
                                   [owner](const Formatka& f) { return f.owner == owner; }),
                    formatki_.end());
}

} // namespace qel
