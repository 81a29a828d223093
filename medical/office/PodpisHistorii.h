#pragma once
// The qualified signature of a visit's medical history. The signing dialog
// makes one signer for its life (the user's stored certificate loaded, or the
// first one chosen cached) and asks it for an enveloped XAdES signature with
// SHA-256 digests, with or without a time stamp. The program installs the
// real signer; without one the signature fails with the not-yet-available
// message and nothing is written.
#include <functional>
#include <memory>
#include <string>

namespace qel {

class PodpisHistoriiChoroby {
public:
    virtual ~PodpisHistoriiChoroby() = default;
    // The signed document; raises the service's error text when it fails.
    virtual std::string Podpisz(const std::string& xml, bool zCzasem) = 0;
};

using FabrykaPodpisuHistorii = std::function<std::unique_ptr<PodpisHistoriiChoroby>()>;
// Returns the previous factory; an empty one restores the stand-in.
FabrykaPodpisuHistorii UstawPodpisHistoriiChoroby(FabrykaPodpisuHistorii fabryka);
std::unique_ptr<PodpisHistoriiChoroby> UtworzPodpisHistoriiChoroby();

} // namespace qel
