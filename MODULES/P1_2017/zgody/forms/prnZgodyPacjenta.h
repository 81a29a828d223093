#pragma once
// "Zgody pacjenta": the printout of a consent document for a medical
// procedure, report "SWM" "Dokument zgody na świadczenie medyczne". The
// parameter object lends the consents module as "dmE_zgody": the patient and the guardian of
// its patient modules, the document of the selected history row and the
// history itself.
#include "QelClientDataSet.h"
#include "QelReportForm.h"

namespace qel::p1 {

class TdmE_zgody;

class TprnZgodyPacjenta : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnZgodyPacjenta(QWidget* parent = nullptr);
    ~TprnZgodyPacjenta() override;

    void Install() override;
    // The condition panes are always offered.
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }

    // The one-row document printed, filled from the module's document of
    // the selected history row when the report starts.
    TQelClientDataSet DokZgody;

private:
    TdmE_zgody* Modul() const;
    void Poczatek();
};

} // namespace qel::p1
