#pragma once
// The care card's printouts: "KPC" the card with each action and what
// carried it out, "DZN" the list of the card's actions. The parameter object
// lends the card form's patients module ("dmPacjenci") and the visit's
// session ("Sesja"); arguments: 0 the report code, 1 the card's definition
// (the extra key), 2 the card's name.
#include "EdytorMemo.h"
#include "QelReportForm.h"

#include <memory>

namespace qel {

class TdmKartaPacjenta;
class TdmPacjenci;
class TobjPrzychodni;

class TprnKartaPacjenta : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnKartaPacjenta(QWidget* parent = nullptr);
    ~TprnKartaPacjenta() override;

    void Install() override;
    using TqelReportForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }

    TdmKartaPacjenta& dmKarta() { return *FdmKarta; }
    TQelMemoEditObject& EdytorKarty() { return edytorKarty_; }
    TQelMemoEditObject& EdytorBadania() { return edytorBadania_; }
    TQelMemoEditObject& EdytorPacjenta() { return edytorPacjenta_; }
    // The form sets the examination and patient editors were given.
    const std::string& ZestawyBadania() const { return zestawyBadania_; }
    const std::string& ZestawyPacjenta() const { return zestawyPacjenta_; }

    // The report's script calls it for every printed action.
    void NowaLinia();

private:
    void Poczatek();
    void WybranoKPC();
    TdmPacjenci* Pacjenci() const;
    TobjPrzychodni* Sesja() const;

    std::unique_ptr<TdmKartaPacjenta> FdmKarta;
    TQelMemoRecordDataSet pacjentStandard_, pacjentDefiniowane_;
    TQelMemoEditObject edytorKarty_, edytorBadania_, edytorPacjenta_;
    std::string zestawyBadania_, zestawyPacjenta_;
};

} // namespace qel
