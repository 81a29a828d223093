#include "AgentPortalu.h"

#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelProgramLog.h"
#include "QelSecret.h"
#include "dTeleFirma.h"
#include "dDataBase.h"

namespace qel {

PrzelacznikiAgenta PrzelacznikiAgentaPortalu(const TQelParamList& ini, bool wPortalu)
{
    PrzelacznikiAgenta p;
    if (!wPortalu)
        return p;
    p.Dzialania = ini.ReadAsBoolean("PROGRAM", "OBSLUGATELEMEDYCYNY", false);
    p.Rezerwacje = ini.ReadAsBoolean("PROGRAM", "UZGADNIANIEREZERWACJI", false);
    return p;
}

HarmonogramAgenta::HarmonogramAgenta(std::function<void()> przebieg, std::function<bool()> polaczony, Zegar zegar)
    : przebieg_(std::move(przebieg)), polaczony_(std::move(polaczony)), zegar_(std::move(zegar))
{
    koniec_ = Teraz();
}

std::chrono::steady_clock::time_point HarmonogramAgenta::Teraz() const
{
    return zegar_ ? zegar_() : std::chrono::steady_clock::now();
}

void HarmonogramAgenta::Tik()
{
    if (trwa_ || (polaczony_ && !polaczony_()) || Teraz() <= koniec_ + kPrzerwa)
        return;
    trwa_ = true;
    struct Koniec {
        HarmonogramAgenta& h;
        ~Koniec()
        {
            h.koniec_ = h.Teraz();
            h.trwa_ = false;
        }
    } koniec{*this};
    try {
        przebieg_();
    } catch (...) {
        // The run reports its own errors; a tick never raises.
    }
}

std::unique_ptr<portal::TdmTeleSerwer> NowyModulPortalu(TQelProgram& program, TdmSystem& system,
                                                       const IdentyfikatoryTele* identyfikatory,
                                                       TdmZnanyLekarz* znanyLekarz)
{
    return NowyModulPortaluProgramu(program, system, identyfikatory, znanyLekarz,
                                    [](const std::vector<std::string>& pozycje, const std::string& biezaca,
                                       const std::string& tytul, std::string& wybrana) {
                                        return ChooseFromList(pozycje, biezaca, tytul, wybrana);
                                    });
}

} // namespace qel
