#pragma once
// The end of fulfilment of an e-referral reported to P1 for the end of a
// visit: a TdmE_skierowania made when the first report goes (a module that
// cannot be made, e.g. without the P1 settings, answers with its reason)
// calls ZakonczenieRealizacji; an error result answers with its text.
#include "ObslugaDozodoru.h"
#include "OknaP1Programu.h"
#include "P1Ustawienia.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmE_skierowania;
class TdmSystem;
class TQelProgram;

class RealizacjaESkierowaniaP1 : public RealizacjaESkierowania {
public:
    using Fabryka = std::function<std::unique_ptr<TdmE_skierowania>()>;
    explicit RealizacjaESkierowaniaP1(Fabryka fabryka);
    ~RealizacjaESkierowaniaP1() override;
    // Empty when P1 took the report; else the reason.
    std::string ZakonczenieRealizacji(const std::string& ARoot, const std::string& AExtension,
                                      const std::vector<std::string>& AOpis) override;

private:
    Fabryka fabryka_;
    std::unique_ptr<TdmE_skierowania> modul_;
};


} // namespace qel
