#pragma once
// The stock printout of a medical unit's drugs: the warehouse stock printout
// with the medical rights (tab by the current unit's group, right
// "PRNAPTEKA") and its own layouts of "Wykaz dokumentów" (movements by
// month) and "Stany wg partii" (receipt batches with what remains, by
// unit). The products form opens it with "WDP;SPP".
#include "ptmpStanyMagazynowe.h"

#include <string>

namespace qel {

class TprnStanyMagazynoweApteczne : public TprnStanyMagazynoweTemplate {
    Q_OBJECT
public:
    explicit TprnStanyMagazynoweApteczne(QWidget* parent = nullptr);

    using TprnStanyMagazynoweTemplate::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    // The month group's heading: the current movement's month from the
    // dictionary "Miesiace" (its number when the dictionary lacks it).
    void ReportGetValue(const std::string& name, Variant& value, bool& handled) override;
    void Install() override;
};

} // namespace qel
