#pragma once
// "Drukowanie historii choroby i innych danych pacjenta": the office's
// printouts of one patient. The medical history of the office's visits
// (HCH) is prepared here, visit by visit, into in-memory datasets; the other
// kinds are offered by the office's list and tell that they are not
// available yet.
#include "QelReportForm.h"

#include <memory>
#include <string>

class QComboBox;
class QDateEdit;

namespace qel {

class TdmRuchPrzychodni;
class TobjPrzychodni;

class TprnHistoriaChoroby : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnHistoriaChoroby(QWidget* parent = nullptr);
    ~TprnHistoriaChoroby() override;
    // Arguments: 0 the kinds offered (";"-list), 1 office key, 2 office name,
    // 3 key of one order (optional). Parameter object: the office session.
    void Install() override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }

    // "Zakres": 0 "Bieżąca" (the session's visit), 1 "Wg warunków" (the two
    // dates), 2 "Wszystko".
    QComboBox* cbZakres;
    QDateEdit* deHistoriaOd;
    QDateEdit* deHistoriaDo;

    TQelClientDataSet Pacjent;         // the header of every kind
    TQelClientDataSet HistoriaWizyt;   // one row per visit, its lists joined by lines
    TdmRuchPrzychodni& dmRuchPrzychodni() { return *ruch_; }

private:
    void PoczatekHCH();
    void WypelnijPacjenta();
    void DodajWizyte();
    TobjPrzychodni* Sesja() const;

    std::unique_ptr<TdmRuchPrzychodni> ruch_;
};

} // namespace qel
