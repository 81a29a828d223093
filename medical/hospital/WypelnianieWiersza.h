#pragma once
// While the hospital object fills a row: the dataset's controls quiet and
// its calculated fields off, both back on also when a step fails.
#include "QelClientDataSet.h"

namespace qel {

struct BezKontrolek {
  explicit BezKontrolek(TQelClientDataSet &d) : ds(d) { ds.DisableControls(); }
  ~BezKontrolek() { ds.EnableControls(); }
  BezKontrolek(const BezKontrolek &) = delete;
  BezKontrolek &operator=(const BezKontrolek &) = delete;
  TQelClientDataSet &ds;
};

struct BezWyliczen {
  explicit BezWyliczen(TQelClientDataSet &d) : ds(d) {
    ds.QelCalculateDisable();
  }
  ~BezWyliczen() { ds.QelCalculateEnable(); }
  BezWyliczen(const BezWyliczen &) = delete;
  BezWyliczen &operator=(const BezWyliczen &) = delete;
  TQelClientDataSet &ds;
};

} // namespace qel
