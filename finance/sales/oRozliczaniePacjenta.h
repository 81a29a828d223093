#pragma once
// The parameter object of the settlement dialogs: the settlement form's
// data module with the current product, the system module its queries run
// on and the program's date display format.
#include "QelOpenData.h"

#include <string>

namespace qel {

class TdmRozliczaniePacjenta;
class TdmSystem;

class TobjRozliczaniePacjenta : public TQelOpenDataObject {
public:
    TobjRozliczaniePacjenta(TdmRozliczaniePacjenta& rozliczanie, TdmSystem& system, std::string dateFormat)
        : Rozliczanie(rozliczanie), System(system), DateFormat(std::move(dateFormat))
    {
    }
    TdmRozliczaniePacjenta& Rozliczanie;
    TdmSystem& System;
    std::string DateFormat;
};

} // namespace qel
