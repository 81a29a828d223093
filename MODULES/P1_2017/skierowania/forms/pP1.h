#pragma once
// "Dane P1": the printout of the summary of a received e-referral, report
// "SP1" "Skierowanie pobrane z P1", over the one row its callers put into
// the order module's DaneSkierowania (the received e-referral form, the
// e-referral download). Parameter object: the visit object; argument 3 the
// order key.
#include "QelReportForm.h"

namespace qel {

class TdmPacjenci;
class TdmZlecenia;
class TobjDaneWizyty;

class TprnP1 : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnP1(QWidget* parent = nullptr);
    ~TprnP1() override;

    void Install() override;
    using TqelReportForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    // The conditions panel is shown with the visit object.
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmZlecenia* FdmZlecenia = nullptr;
    std::int64_t FKluczZlecenia = 0;

    // The narrative, one record a line, printed after the summary so that a
    // long one goes on to the next page.
    TQelClientDataSet LinieOpisu;

    // The built-in layout.
    static std::string UkladSP1();

private:
    void Poczatek();
};

} // namespace qel
