#pragma once
// The end of fulfilment of an e-referral reported to P1 for the end of a
// visit: a TdmE_skierowania made when the first report goes (a module that
// cannot be made, e.g. without the P1 settings, answers with its reason)
// calls ZakonczenieRealizacji; an error result answers with its text.
#include "ObslugaDozodoru.h"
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

// What the program's P1 exchange modules are sent with: [P1] of system.ini
// (hosts, namespaces; CaFile: the CAs the endpoint is checked against, empty
// for the system's trust store), the installation's key, the certificate
// store of [PodpisElektroniczny], the dump folder, the display date-time
// format and the logged-in user's context, read at each call.
p1::UstawieniaWymianyP1 UstawieniaWymianyProgramu(TQelProgram& program);

} // namespace qel
