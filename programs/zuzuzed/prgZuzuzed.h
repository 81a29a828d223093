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
    // The imaging exchanges are let go with the program.
    ~TprgZuzuzed() override;
    // "p&Rocedury": the page of the room's procedures form.
    void Procedury();
    // "Drukuj": the procedure-description printouts of the current room,
    // made when not open (again when the room changed) and shown.
    void DrukProcedur();
    FormRef<TprnDrukProcedur> FprnDrukProcedur;
    // The timed import of the imaging systems' messages (every 5 s): when
    // system.ini [PROGRAM] IMPORTHL7 is "TAK", the room has PACS definitions
    // and the procedure shown is not being edited; a study shown in the
    // procedures form is changed there.
    void ImportHL7();

private:
    bool importujeHL7_ = false;
};

} // namespace qel
