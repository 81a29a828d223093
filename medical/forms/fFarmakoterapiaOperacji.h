#pragma once
// "Podanie leków" of an operation or procedure: docked by the procedure
// record as a page, its parameter object the visit's finance object; the
// operation record itself carries the drug items and their cost. The record
// sets CanEdit (its own may-edit state) and reruns the states.
#include "fFarmakoterapiaTemplate.h"

namespace qel {

class TfrmFarmakoterapiaOperacji : public TfrmFarmakoterapiaTemplate {
    Q_OBJECT
    Q_PROPERTY(bool CanEdit READ CanEditForm WRITE SetCanEdit)
public:
    explicit TfrmFarmakoterapiaOperacji(QWidget* parent = nullptr);

    void Install() override;
    void SetUserRights(const UserRightsRequest& request) override;
    using TqelForm::SetUserRights;
    bool CanEditForm() const { return canEdit_; }
    void SetCanEdit(bool value) { canEdit_ = value; }

    // The kit look-up's choice and the clear button.
    void ApteczkaWybrana(std::int64_t zaklad);

protected:
    bool Operacji() const override { return true; }
    void ActionListQelTestForm() override;

private:
    bool canEdit_ = false;
};

} // namespace qel
