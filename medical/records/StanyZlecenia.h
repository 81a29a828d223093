#pragma once
// The states of a form that shows one order and the state lists of its
// actions (save, cancel, delete, edit, print), kept apart from the window so
// that the forms built on the order form and their tests read one table.
#include "QelActionStates.h"

#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;

// What the states are computed from: the current order row.
struct DaneStanuZlecenia {
    bool Jest = false;       // an order is current
    bool Edycja = false;     // being edited or inserted
    std::string Stan;        // STAN
    std::int64_t Zaklad = 0; // ZAKLAD
    std::int64_t ZnanyLekarz = 0;
    std::int64_t WPortalu = 0;
    std::int64_t ZlcOsoba = 0;
    // From the order dataset (null or closed: nothing current).
    static DaneStanuZlecenia Z(TQelClientDataSet* zlecenia);
};

// Sets the FORM states ISDATA, EDIT, ZLECENIEDOREALIZACJI, ZLECENIEWYKONANE,
// ZLECENIEZDOZODORU and ZLECENIELEKARZA; without an order module
// (dane == nullptr) all are false.
void UstawStanyZlecenia(const DaneStanuZlecenia* dane, std::int64_t zakladFormy, std::int64_t uzytkownik,
                        FormStateFlags& flags);

// The state lists of the order form's actions.
namespace akcje_zlecenia {
inline constexpr const char* kZapisz = "[FORM]\nISDATA\nEDIT\n[USER]\nEDIT";
inline constexpr const char* kAnuluj = "[FORM]\nISDATA\nEDIT";
inline constexpr const char* kUsun = "[FORM]\nISDATA\n!EDIT\nZLECENIEDOREALIZACJI\nZLECENIEZDOZODORU\n[USER]\nEDIT";
inline constexpr const char* kCanEdit = "[FORM]\nISDATA\nZLECENIEDOREALIZACJI\nZLECENIEZDOZODORU\n[USER]\nEDIT";
inline constexpr const char* kDrukuj = "[FORM]\nISDATA\n!EDIT";
} // namespace akcje_zlecenia

// The report kinds the order form prints: "WZL"; for a referral (TYP "S")
// also the referral printouts; for TYP "P" of subtype 1 "LDJ".
std::string RodzajeWydrukuZlecenia(const std::string& typ, std::int64_t podtyp);

} // namespace qel
