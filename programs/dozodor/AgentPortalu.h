#pragma once
// The portal agent of the office program: on the workstations that enable it
// (system.ini [PROGRAM] OBSLUGATELEMEDYCYNY to carry out the portal's
// actions, UZGADNIANIEREZERWACJI to reconcile reservations) of an
// installation registered in the portal, one agent is made after login and a
// run started on the window's timer while connected, never two at once and
// the next no sooner than 3000 ms after the end of the last. Also the link
// the orders use to withdraw and add reservations through the portal module.
#include "PortalZlecen.h"
#include "TdmTeleSerwer.h"
#include "dZlecenia.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace qel {

class TQelParamList;
class TQelProgram;

struct PrzelacznikiAgenta {
    bool Dzialania = false;
    bool Rezerwacje = false;
    bool Wlaczony() const { return Dzialania || Rezerwacje; }
};
// The switches of system.ini (both false by default); none when the
// installation is not registered in the portal.
PrzelacznikiAgenta PrzelacznikiAgentaPortalu(const TQelParamList& ini, bool wPortalu);

// When the runs start; the run itself is the caller's.
class HarmonogramAgenta {
public:
    using Zegar = std::function<std::chrono::steady_clock::time_point()>;
    // przebieg: one run; polaczony: the program is connected. The clock's
    // present counts as the end of a last run.
    HarmonogramAgenta(std::function<void()> przebieg, std::function<bool()> polaczony, Zegar zegar = {});
    // One tick of the window's timer: starts a run when its time has come.
    void Tik();
    bool TrwaPrzebieg() const { return trwa_; }
    static constexpr std::chrono::milliseconds kPrzerwa{3000};

private:
    std::chrono::steady_clock::time_point Teraz() const;
    std::function<void()> przebieg_;
    std::function<bool()> polaczony_;
    Zegar zegar_;
    bool trwa_ = false;
    std::chrono::steady_clock::time_point koniec_;
};

// The portal module of the program for one operation (NowyModulPortaluProgramu)
// with the list choice dialog for a branch.
std::unique_ptr<portal::TdmTeleSerwer> NowyModulPortalu(TQelProgram& program, TdmSystem& system,
                                                       const IdentyfikatoryTele* identyfikatory,
                                                       TdmZnanyLekarz* znanyLekarz = nullptr);

} // namespace qel
