/*
 * Passes the end of an e-referral's fulfilment to a P1 module built at the first report and kept
 * for later ones; a failed build stores nothing, so the next report tries again.
 */
#include "RealizacjaP1.h"

#include "QelText.h"
#include "dE_skierowania.h"

namespace qel {

RealizacjaESkierowaniaP1::RealizacjaESkierowaniaP1(Fabryka fabryka) : fabryka_(std::move(fabryka)) {}

RealizacjaESkierowaniaP1::~RealizacjaESkierowaniaP1() = default;

std::string RealizacjaESkierowaniaP1::ZakonczenieRealizacji(const std::string& ARoot, const std::string& AExtension,
                                                            const std::vector<std::string>& AOpis)
{
    if (!modul_) {
        try {
            modul_ = fabryka_();
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    // One line each; an XML parser reads any line end as a line feed.
    std::string opis;
    // Line feeds go only between entries: two entries give one, a single entry none.
    for (std::size_t i = 0; i < AOpis.size(); ++i)
        opis += (i > 0 ? "\n" : "") + AOpis[i];
    modul_->ZakonczenieRealizacji(ARoot, AExtension, opis);
    return modul_->Blad() ? modul_->OstatniBlad() : std::string();
}

} // namespace qel
