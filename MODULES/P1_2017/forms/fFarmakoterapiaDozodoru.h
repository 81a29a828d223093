#pragma once
// "Farmakoterapia" of the office: the drugs given during the current visit
// from the office's kit, docked in the office's pages with the visit's
// finance object. Binds the items to the visit guard, computes the office's
// states (an administration of a procedure is view-only, earlier ones may be
// locked by the unit) and offers the choice of several batches at once.
#include "fFarmakoterapiaTemplate.h"

class QMenu;

namespace qel {

class TobjPrzychodni;
class TdmRuchPrzychodni;

class TfrmFarmakoterapiaDozodoru : public TfrmFarmakoterapiaTemplate {
    Q_OBJECT
public:
    explicit TfrmFarmakoterapiaDozodoru(QWidget* parent = nullptr);

    void Install() override;
    void SetUserRights(const UserRightsRequest& request) override;
    using TqelForm::SetUserRights;
    // The visit's day becomes the administration date (time cut off).
    void OtwarcieDlaPacjenta();
    // The unit-group letter selecting the rights tab.
    void SetGrupaZakladu(const std::string& grupa);
    std::string GrupaZakladu() const { return FGrupaZakladu; }
    // The drug choice: several batches for new items, else the batch of the
    // item being inserted.
    void WyborLeku(bool nowaPozycja);

    TQelAction* actOMDataCanEdit = nullptr;
    QMenu* MenuKontekstowe() const { return menu_; }

protected:
    void ActionListQelTestForm() override;

private:
    TDateTime DataWizyty() const;
    TobjPrzychodni* FobjPrzychodni = nullptr;
    TdmRuchPrzychodni* FdmRuchPrzychodni = nullptr;
    std::string FGrupaZakladu;
    bool FNowaPozycja = false;
    QMenu* menu_ = nullptr;
};

} // namespace qel
