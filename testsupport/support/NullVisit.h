#pragma once
// The clinic's visit data object as the tests of the visit and service
// modules hand it in: it does nothing and answers as the clinic controller
// ("P") of a stay not yet finished, with no units module and no stored
// insurance answer. A test sets the two answers it needs, or derives and
// overrides what it watches.
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"

#include <cstdint>
#include <string>

namespace qel::test {

class NullVisit : public TobjTestyNFZiPodpisu, public DaneWizytyPrzychodni {
public:
    std::string Rodzaj = "P";
    bool Zakonczony = false;

    void AkcjaBeforeEdit(std::int64_t, std::int64_t, std::int64_t, bool, bool, int, bool, bool, bool,
                         const std::string&, bool) override
    {
    }
    void AkcjaBeforeDelete(std::int64_t, std::int64_t, std::int64_t, bool, bool, int, bool,
                           const std::string&) override
    {
    }
    void AkcjaAfterPost(bool, int, bool, bool, const std::string&) override {}
    bool PobytZakonczony() override { return Zakonczony; }
    std::string RodzajObiektu() override { return Rodzaj; }
    TdmZaklady* dmZaklady() override { return nullptr; }
    bool Pobierz_EWUS(std::int64_t, TDateTime) override { return false; }
    void DaneZEwusDoDataSeta(TQelClientDataSet&, TDateTime) override {}
    void EWUS_WGabinecie() override {}
};

} // namespace qel::test
