/*
 * Hands the printouts a set of closures over the running program, so the names, the user's key and
 * the owner's data are asked for at each call and follow a change of firm without a new
 * installation.
 */
#include "WydrukiProgramu.h"

#include "QelProgram.h"
#include "QelReportDatabase.h"
#include "dFirmy.h"
#include "dSystem.h"

#include <memory>

namespace qel {

void ZainstalujWydrukiProgramu(TQelProgram& program)
{
    auto reports = std::make_shared<DatabaseReportEnvironment>();
    // The closures keep this bare pointer, so the program must outlive the environment.
    TQelProgram* p = &program;
    reports->ProgramNameSource = [p] { return p->ProgramName(); };
    reports->UserNameSource = [p] { return p->UserName(); };
    reports->UserKeySource = [p] { return static_cast<std::int64_t>(p->UserKey()); };
    reports->OwnerFirmSource = [p] {
        TdmSystem* system = dmSystem();
        return system ? DaneFirmyWlasciciela(*system, p->CurrentFirmKey())
                      : std::vector<std::pair<std::string, Variant>>{};
    };
    SetReportEnvironment(reports);
}

void UsunWydrukiProgramu() { SetReportEnvironment(nullptr); }

}  // namespace qel
