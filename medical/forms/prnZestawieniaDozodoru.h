#pragma once
// The office statistics printout: lists and sums of visits, performed
// procedures and NFZ services, the combined summary per unit and staff
// member, the POZ test list and the call list, with the click-through from
// a printed visit.
#include "QelDataSumDataSet.h"
#include "QelOpenData.h"
#include "QelReportForm.h"
#include "ZestawieniaDozodoru.h"

#include <memory>
#include <string>

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace qel {

class CenyIProwizjeWizyt;
class TdmPacjenci;
class TdmRuchPrzychodni;
class TdmSystem;
class TdmZbiorczePOZ;
class TdmZestawieniaDozodoru;
class TQelButtonedEdit;
class TQelComboBox;
class TQelDate;
class TQelRadioGroup;

// The call list of the telephone exchange; the stand-in refuses.
class KontaktyTelefoniczne {
public:
    virtual ~KontaktyTelefoniczne() = default;
    virtual void KontaktyOtworz(const TQelOpenDataObject& warunki) = 0;
    virtual TQelClientDataSet* Kontakty() = 0;
};

class TprnZestawieniaDozodoru : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnZestawieniaDozodoru(QWidget* parent = nullptr);
    ~TprnZestawieniaDozodoru() override;

    // The modules read the database of this system; the session object
    // (parameter object) gives it when the form is opened by a program.
    void UstawSystem(TdmSystem& system);
    // The call list (the registration program); none: WKN is not offered.
    void UstawKontakty(KontaktyTelefoniczne* kontakty) { kontakty_ = kontakty; }

    void Install() override;
    using TqelReportForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }
    void AfterShowReport() override;

    // Carriers of the conditions.
    TQelOpenDataObject Warunki, WarunkiPodsumowania, WarunkiPOZ, WarunkiPacjentow, WarunkiKontaktow;
    // Sum datasets and the summary rows.
    TQelDataSumDataSet SumyRuchuPrzych, SumyProcedur, SumySwiadczen;
    TQelClientDataSet Podsumowanie;

    // The keys of the last clicked row.
    int FPacjent = 0, FPobyt = 0, FWizyta = 0;
    // A click on a printed cell's tag (see the layouts).
    void KlikWizyty(const std::string& tag);
    void KlikPacjenta(const std::string& tag);
    // Closes the visit frame a click opened; refused while it edits.
    void ZamknijRamke();
    // The unit group of the program object when the form was made.
    std::string GrupaZakladuProgramu;

    // Controls (named as their captions say).
    TQelButtonedEdit* edZaklad = nullptr;
    TQelRadioGroup* rgTypZakladu = nullptr;
    TQelDate* edDataOd = nullptr;
    TQelDate* edDataDo = nullptr;
    TQelButtonedEdit* edOsoba = nullptr;
    TQelComboBox* cbPlatnik = nullptr;
    TQelComboBox* cbTypWizyty = nullptr;
    TQelComboBox* cbProgramMed = nullptr;
    TQelButtonedEdit* edFirmaKier = nullptr;
    QCheckBox* chBezFirm = nullptr;
    TQelButtonedEdit* edZakladKier = nullptr;
    TQelButtonedEdit* edOsobaKier = nullptr;
    TQelButtonedEdit* edProcedura = nullptr;
    QCheckBox* chZlecone = nullptr;
    QCheckBox* chOkresWgWizyty = nullptr;
    TQelRadioGroup* rgAnulowanie = nullptr;
    TQelRadioGroup* rgKtoraWizyta = nullptr;
    QCheckBox* chWiek = nullptr;
    QWidget* pnWiek = nullptr;
    QSpinBox* edWiekOd = nullptr;
    QSpinBox* edWiekDo = nullptr;
    TQelRadioGroup* rgWiekJednostka = nullptr;
    TQelRadioGroup* rgZdarzenia = nullptr;
    QCheckBox* chProwizje = nullptr;
    TQelRadioGroup* rgPorzadek = nullptr;
    QCheckBox* chNfz = nullptr;
    QWidget* pnNfz = nullptr;
    TQelRadioGroup* rgStatusy = nullptr;
    QLineEdit* edIdentNfz = nullptr;
    TQelRadioGroup* rgPobyty = nullptr;
    TQelComboBox* cbPoziom[3][3] = {};   // [kind: visits, procedures, services][level]
    TQelComboBox* cbRok = nullptr;
    TQelRadioGroup* rgOkresBadan = nullptr;
    // The patient list's tab "Warunki e-WUŚ".
    TQelDate* edDataEWUS = nullptr;
    TQelRadioGroup* rgTestEWUS = nullptr;
    TQelRadioGroup* rgPorzadekPacjentow = nullptr;
    TdmPacjenci* dmPacjenci() const { return dmPac_.get(); }
    QWidget* tabNfz = nullptr;

    // The state handler's rules applied to the controls.
    void UstawWidocznosc();
    // Fills WarunekZakresu, WarunekOkresu and WarunekInny.
    void OpisWarunkow();

protected:
    void ActionListQelTestForm() override;

private:
    void ModulySesji();
    void UtworzWarunki();
    void UtworzRaporty();
    void UtworzZbiorySum();
    void PrzygotujListe(TQelReport& r);
    void PrzygotujSumy(TQelReport& r, int rodzaj);
    void PrzygotujPodsumowanie(TQelReport& r);
    void PrzygotujWykazPacjentow();
    void PrzeliczPodsumowanie();
    void PoziomyRaportu(const std::string& p1, const std::string& p2, const std::string& p3);
    void SumujWizyty(TQelOpenDataObject& warunki, const std::string& klucze);
    void SumujProcedury(TQelOpenDataObject& warunki, const std::string& klucze);
    void SumujSwiadczenia(TQelOpenDataObject& warunki, const std::string& klucze);
    std::string OpisPoziomu(TQelClientDataSet& zrodlo, const std::string& klucz);
    void ZapiszOpisy(TQelDataSumDataSet& suma, TQelClientDataSet& zrodlo);
    void WlascicielDoZmiennych();
    WarunkiZestawien Opis() const;

    // The prices and commissions of the visit lists; outlives the module.
    std::unique_ptr<CenyIProwizjeWizyt> ceny_;
    std::unique_ptr<TdmRuchPrzychodni> dmRuch_;
    std::unique_ptr<TdmZbiorczePOZ> dmPOZ_;
    std::unique_ptr<TdmZestawieniaDozodoru> dmZest_;
    std::unique_ptr<TdmPacjenci> dmPac_;
    KontaktyTelefoniczne* kontakty_ = nullptr;
    std::string poziomy_[3];
    bool czytaniePodsumowania_ = false;
    FormRef<TqelForm> ramka_;
};

}  // namespace qel
