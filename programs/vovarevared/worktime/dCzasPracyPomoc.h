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

// An amount as the settlement and the pay bases show it ("### ### ##0.00"),
// empty when null.
inline std::string TekstKwoty(const DataSetField& f)
{
    return f.IsNull() ? std::string() : FormatNumber(f.AsFloat(), "### ### ##0.00");
}

// Takes back what a failed write left in the dataset: the row being edited
// and the changes not applied.
inline void WycofajZmiany(TQelClientDataSet& ds)
{
    if (ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert)
        ds.Cancel();
    ds.CancelUpdates();
}

} // namespace qel
