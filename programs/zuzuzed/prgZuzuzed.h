#pragma once
// The main window of Zuzuzed, the program of a treatment or diagnostic room:
// the office window with the procedures program's identity, its visit
// controller's state, the menu of its rooms of groups "D" and "Z", and its
// own menus "Dozodor" and "Drukowanie" and panels "Pacjent" and "Wizyta". The
// data modules TdmDataBase and TdmSystem come from the entry block.
#include "prgDozodor.h"
#include "prnDrukProcedur.h"

namespace qel {

// The procedures program's menus and panels.
PlanMenuOkna PlanMenuZuzuzed();
// The procedures program's variant of the office window.
WariantDozodoru WariantZuzuzed();

class TprgZuzuzed : public TprgDozodor {
    Q_OBJECT
public:
    explicit TprgZuzuzed(QWidget* parent = nullptr);
    // "p&Rocedury": the page of the room's procedures form.
    void Procedury();
    // "Drukuj": the procedure-description printouts of the current room,
    // made when not open (again when the room changed) and shown.
    void DrukProcedur();
    FormRef<TprnDrukProcedur> FprnDrukProcedur;
};

} // namespace qel
