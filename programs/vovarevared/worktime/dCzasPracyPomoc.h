#pragma once
// Small helpers the parts of the working-time module share.
#include "QelClientDataSet.h"

namespace qel {

// Sets the flag for the scope and clears it however the scope ends.
class Flaga {
public:
    explicit Flaga(bool& flaga) : flaga_(flaga) { flaga_ = true; }
    ~Flaga() { flaga_ = false; }
    Flaga(const Flaga&) = delete;
    Flaga& operator=(const Flaga&) = delete;

private:
    bool& flaga_;
};

// The target's controls and calculated fields are off while a generation
// or a copy writes into it, and back on however it ends.
class WylaczoneKontrolki {
public:
    explicit WylaczoneKontrolki(TQelClientDataSet& ds) : ds_(ds)
    {
        ds_.DisableControls();
        ds_.QelCalculateDisable();
    }
    ~WylaczoneKontrolki()
    {
        ds_.QelCalculateEnable();
        ds_.EnableControls();
    }
    WylaczoneKontrolki(const WylaczoneKontrolki&) = delete;
    WylaczoneKontrolki& operator=(const WylaczoneKontrolki&) = delete;

private:
    TQelClientDataSet& ds_;
};

} // namespace qel
