#pragma once
// Scopes over a dataset that a routine fills row by row: its controls kept
// quiet, or its calculated fields switched off, and switched back on when the
// scope ends, also when a step of it throws.
#include "QelClientDataSet.h"

namespace qel {

struct BezKontrolek {
    explicit BezKontrolek(TQelClientDataSet& d) : ds(d) { ds.DisableControls(); }
    ~BezKontrolek() { ds.EnableControls(); }
    BezKontrolek(const BezKontrolek&) = delete;
    BezKontrolek& operator=(const BezKontrolek&) = delete;
    TQelClientDataSet& ds;
};

struct BezWyliczen {
    explicit BezWyliczen(TQelClientDataSet& d) : ds(d) { ds.QelCalculateDisable(); }
    ~BezWyliczen() { ds.QelCalculateEnable(); }
    BezWyliczen(const BezWyliczen&) = delete;
    BezWyliczen& operator=(const BezWyliczen&) = delete;
    TQelClientDataSet& ds;
};

} // namespace qel
