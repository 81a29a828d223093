#pragma once
// The main window of Zuzuzed, the program of a treatment or diagnostic room:
// the office window with the procedures program's identity, its visit
// controller's state and the menu of its rooms of groups "D" and "Z". The
// data modules TdmDataBase and TdmSystem come from the entry block.
#include "prgDozodor.h"

namespace qel {

// The procedures program's variant of the office window.
WariantDozodoru WariantZuzuzed();

class TprgZuzuzed : public TprgDozodor {
    Q_OBJECT
public:
    explicit TprgZuzuzed(QWidget* parent = nullptr);
};

} // namespace qel
