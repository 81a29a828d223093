#pragma once
// "Drukowanie opisów procedur": the printouts of the procedure record
// (PRC the procedure descriptions, DNP the patient's data, SZC the
// vaccinations, HCH the visit history) on the office session. Its own
// history and visit modules read what is printed; the conditions live in
// its print object (state "DRUKPROCEDUR") and in the history's object.
#include "EdytorMemo.h"
#include "QelMemoDataSets.h"
#include "QelOpenData.h"
#include "QelReportForm.h"

#include <memory>
#include <string>

namespace qel {

class TdmHistoria;
class TdmRuchPrzychodni;
class TobjPrzychodni;
class TQelDate;
class TQelMemo;
class TQelRadioGroup;

class TprnDrukProcedur : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnDrukProcedur(QWidget* parent = nullptr);
    ~TprnDrukProcedur() override;

    // Arguments: 0 the kinds offered, 1 the unit's key, 2 its name, 3 the key
    // of one procedure (above 0: only that one is printed).
    void Install() override;
    using TqelForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }
    std::string MemoFieldData(const std::string& table, const std::string& field) override;
    std::string MemoFieldDictionary(const std::string& table, const std::string& field,
                                    const std::string& value) override;
    void ReportGetValue(const std::string& name, Variant& value, bool& handled) override;

    TQelOpenDataObject ObjDruku;      // state "DRUKPROCEDUR"
    TQelOpenDataObject ObjHistorii;   // pacjent, zaklad, HistoriaOd, HistoriaDo
    TdmHistoria& dmHistoria() { return *historia_; }
    TdmRuchPrzychodni& dmRuchPrzychodni() { return *ruch_; }
    TQelMemoRecordDataSet WykonaneProceduryMemo;
    TQelMemoEditObject& MemoEdit() { return memoEdit_; }

    // "Zakres": 0 "Bieżąca procedura", 1 "Procedury wizyty", 2 "Za okres".
    TQelRadioGroup* rgZakres = nullptr;
    TQelDate* edDataOd = nullptr;
    TQelDate* edDataDo = nullptr;
    // The history's range: 0 "Bieżąca", 1 "Wszystko", 2 "Wg warunków".
    TQelRadioGroup* rgZakresHistorii = nullptr;
    TQelDate* edHistoriaOd = nullptr;
    TQelDate* edHistoriaDo = nullptr;
    // "Dane do wydruku": the text DNP prints as DANEPACJENTA.
    TQelMemo* mmDaneDoWydruku = nullptr;

private:
    TobjPrzychodni* Sesja() const;
    TobjPrzychodni& SesjaZPacjentem() const;
    void DodajZbiorySesji();
    void UzupelnijWlasciciela();
    void PokazDaty();
    void PoczatekPRC();
    void PoczatekDNP();
    void PoczatekHCH();

    std::unique_ptr<TdmHistoria> historia_;
    std::unique_ptr<TdmRuchPrzychodni> ruch_;
    TQelMemoEditObject memoEdit_;
    QWidget* tsZakres_ = nullptr;
    QWidget* tsHistoria_ = nullptr;
    QWidget* tsDane_ = nullptr;
    QWidget* lbOd_ = nullptr;
    QWidget* lbDo_ = nullptr;
    QWidget* lbHistoriaOd_ = nullptr;
    QWidget* lbHistoriaDo_ = nullptr;
};

} // namespace qel
