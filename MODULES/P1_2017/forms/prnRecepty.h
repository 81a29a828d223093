#pragma once
// "Drukowanie recept": the prescriptions of the current visit on the paper
// form, the patient's copy with the e-prescription codes and the information
// on e-prescriptions; or blank numbered prescriptions taken from a doctor's
// pool and the list of the blanks issued in a period.
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelReportForm.h"

#include <memory>
#include <string>

class QLabel;
class QLineEdit;

namespace qel {

class TQelDate;
class TQelRadioGroup;
class TdmOsoby;
class TdmPacjenci;
class TdmRecepty;
class TdmSMSMail;
class TdmZaklady;

// The address of the national patient portal printed on the information
// sheet: [Recepty] AdresPortaluPacjenta of the program variables.
std::string AdresPortaluPacjenta(const TQelParamList* zmienne);

class TprnRecepty : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnRecepty(QWidget* parent = nullptr);
    ~TprnRecepty() override;

    // Arguments: 0 the report types offered, 1 and 2 the extra key and its
    // name (0 and empty here), 3 blank-prescription mode. Parameter object:
    // the visit context (its "dmPacjenci", "dmZaklady" and "dmRecepty"), or
    // in blank mode the pools' module given by UstawModulPul.
    void Install() override;
    using TqelReportForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }
    void BeforeMail() override;
    void SendMail(const std::string& fileName) override;

    // Blank mode: the pools form's prescriptions module, its current pool.
    void UstawModulPul(TdmRecepty* pule) { pule_ = pule; }
    bool TrybPustych() const { return trybPustych_; }

    // "Warunki ogólne".
    TQelRadioGroup* rgZakres;       // "Zakres": 0 "Bieżąca recepta", 1 "Wszystkie z bieżącej wizyty"
    QLineEdit* edIloscRecept;       // "Ilość recept"
    QLabel* lbUwaga;                // the warning of "PST"
    TQelDate* edPocz;               // "Pocz"
    TQelDate* edKon;                // "Kon"

    TdmRecepty& dmDruk() { return *druk_; }
    TdmOsoby& dmOsoby() { return *osoby_; }
    TdmSMSMail& dmSMSMail() { return *smsMail_; }
    bool DostepnySMS() const { return dostepnySMS_; }
    bool DostepnyMail() const { return dostepnyMail_; }
    // The visibility of the conditions for the current type.
    void Stany();

private:
    TdmRecepty* BiezaceRecepty() const;
    TdmPacjenci* Pacjenci() const;
    TdmZaklady* Zaklady() const;
    bool BlokadaPonownegoDruku() const;
    void PrzygotujDruk(TdmRecepty* wzor);
    void DodajZbiory();
    void PoczatekRecept(bool rpc);
    void KoniecRC1();
    void PoczatekPST();
    void PoczatekWKZ();
    void ZmienneRecepty();
    void LekarzRecepty();

    std::unique_ptr<TdmRecepty> druk_;
    std::unique_ptr<TdmOsoby> osoby_;
    std::unique_ptr<TdmSMSMail> smsMail_;
    TQelOpenDataObject kontekst_;
    TdmRecepty* pule_ = nullptr;
    bool trybPustych_ = false;
    bool dostepnySMS_ = false, dostepnyMail_ = false;
    bool przygotowany_ = false;
    std::string tematMaila_, trescMaila_;
    QWidget* tsWarunki_ = nullptr;
    QWidget* wierszIlosci_ = nullptr;
    QWidget* wierszDat_ = nullptr;
};

// The one prescription printout of the program, shared by its openers.
FormRef<TqelForm>& OknoDrukowaniaRecept();
// Registers "TprnRecepty" with the program's form factories.
void ZarejestrujDrukowanieRecept();
// The prescriptions form's "Drukuj": "RC1;RPC;RP1" over the visit context.
void DrukujReceptyWizyty(QWidget* master, TQelOpenDataObject& kontekst);
// The pools form's "Druk pustych recept": "PST;WKZ" over its module.
void DrukujPusteRecepty(QWidget* master, TdmRecepty& pule);

} // namespace qel
