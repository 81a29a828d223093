#pragma once
// What the clinic visit and service modules ask of the visit data object
// beyond the NFZ and signature guard: the object's kind, the units module
// it holds and the insurance answer stored for a day. The visit data object
// implements it next to TobjTestyNFZiPodpisu; a module handed a guard
// without it works as with no visit object for these steps.
#include "QelDateTime.h"

#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;
class TdmZaklady;

class DaneWizytyPrzychodni {
public:
    virtual ~DaneWizytyPrzychodni() = default;
    // "P" the clinic controller, "S" the hospital one.
    virtual std::string RodzajObiektu() = 0;
    // The units module of the object ("dmZaklady"), positioned on the
    // current unit; null when it holds none.
    virtual TdmZaklady* dmZaklady() = 0;
    // Whether an insurance answer of that day is stored for the patient; the
    // answer found is kept for DaneZEwusDoDataSeta.
    virtual bool Pobierz_EWUS(std::int64_t APacjent, TDateTime AData) = 0;
    // Writes the kept answer into the insurance columns of the record being
    // edited, the entitlement covering the given day.
    virtual void DaneZEwusDoDataSeta(TQelClientDataSet& ADataSet, TDateTime AData) = 0;
    // The office eWUŚ check of the clinic controller. It asks the user and
    // calls the outside service, so it runs in the action's check step,
    // before the write transaction; the visit save itself only takes the
    // stored answer of the day.
    virtual void EWUS_WGabinecie() = 0;
};

// A boolean setting of the object's current unit (a field of the units
// module's settings record); false without the module or the field.
bool UstawienieZakladu(DaneWizytyPrzychodni* obiekt, const std::string& nazwa);

} // namespace qel
