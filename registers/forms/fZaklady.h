#pragma once
// The organisational units' register window of the programs.
#include "tmpZaklady.h"

namespace qel {

class TfrmZaklady : public TfrmZakladyTemplate {
    Q_OBJECT
public:
    explicit TfrmZaklady(QWidget* parent = nullptr);
};

} // namespace qel
