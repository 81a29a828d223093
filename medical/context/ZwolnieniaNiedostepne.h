#pragma once
// The sick-leave module of the office until the sick-leave subsystem is
// installed: asked for certificates it fails plainly, never answering "none".
#include "QelNiedostepne.h"
#include "oDaneWizyty.h"

namespace qel {

class ModulZwolnienNiedostepny : public ModulZwolnien {
public:
    TQelClientDataSet* ZwolnieniaOtworz(const TQelOpenDataObject&) override
    {
        FunkcjaNiedostepna("zwolnienia lekarskie");
    }
};

} // namespace qel
