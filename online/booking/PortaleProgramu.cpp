/*
 * Reads the identifiers' settings once at build time, then makes both links and a factory around
 * closures that create their modules only when called. The closures hold plain pointers to the
 * program and the identifiers, so both must outlive the links made here.
 */
#include "PortaleProgramu.h"

#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "TdmTeleSerwer.h"
#include "dSystem.h"

namespace qel {

PortaleProgramu UtworzPortaleProgramu(TQelProgram& program, WyborZListyPortalu wybor)
{
    PortaleProgramu p;
    {
        TQelParamList& ini = program.IniFile();
        UstawieniaIdentyfikatorow u;
        try {
            // Any standard exception here leaves default settings, so the links are still built.
            u = CzytajUstawieniaIdentyfikatorow(program.ProgramVariables(0), [&ini] { return LoadSecretKey(ini); });
        } catch (const std::exception&) {
            u = UstawieniaIdentyfikatorow{};
        }
        p.Identyfikatory = std::make_unique<IdentyfikatoryTele>(std::move(u));
    }
    TQelProgram* prog = &program;
    // Moving p on return keeps this address valid: only the owning pointer moves, not the object.
    const IdentyfikatoryTele* ids = p.Identyfikatory.get();
    auto modul = [prog, ids, wybor = std::move(wybor)] {
        // The connection is looked up at each call, so the links can be made before it exists.
        TdmSystem* system = dmSystem();
        if (!system)
            throw Error("Brak połączenia z bazą danych");
        return NowyModulPortaluProgramu(*prog, *system, ids, nullptr, wybor);
    };
    p.Portal = std::make_unique<PortalZlecen>(modul);
    p.ZnanyLekarz = std::make_unique<booking::ZnanyLekarzZlecen>([prog] { return booking::NowyZnanyLekarz(*prog); });
    p.NowyTeleSerwer = [modul]() -> std::unique_ptr<TdmTeleSerwer> { return std::make_unique<PortalZlecen>(modul); };
    return p;
}

} // namespace qel
