#pragma once
// "Drukowanie faktur": one sales invoice of the calling form, or every
// invoice of a register, month and number range, printed from the ten
// built-in layouts (firm and person invoices, corrections, NFZ invoices and
// prepayment invoices); the first printing user recorded, and invoices
// mailed as PDF to their firm or person, one or a whole register at once.
#include "QelReportForm.h"

#include "QelOpenData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace qel {

class TQelComboBox;
class TdmDokumentyKsiegowe;
class TdmFirmy;
class TdmPacjenci;
class TdmSMSMail;
class TdmSprzedazZakupy;
class TobjFinanse;

class TprnFaktury : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnFaktury(QWidget* parent = nullptr);
    ~TprnFaktury() override;

    // Arguments: 0 the report types offered, 1 and 2 the extra key and its
    // name, 3 the invoice key (0: register mode), 4 the split-payment
    // warning shown, 5 its check box ticked, 6 the check box shown.
    // Parameter object: the finance context; in single mode the caller's
    // accounting module comes through UstawDokumentyWywolujacego.
    void Install() override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }
    void BeforeMail() override;
    void SendMail(const std::string& fileName) override;
    void AfterGroupMail() override;

    void UstawDokumentyWywolujacego(TdmDokumentyKsiegowe* dokumenty) { wywolujacy_ = dokumenty; }
    // Called after the printing user was recorded in the caller's document
    // (the caller refreshes its status text).
    std::function<void()> PoZapisieDrukujacego;
    bool TrybRejestru() const { return kluczFaktury_ <= 0; }
    bool DostepnyMail() const { return dostepnyMail_; }
    // The log of the last group mailing.
    const std::vector<std::string>& WykazMaili() const { return komMailGrupowy_; }

    // "Warunki ogólne".
    QLineEdit* edPodpisuje;
    QToolButton* btnPodpisuje;
    TQelComboBox* cbBanki;
    QWidget* pnRejestr;
    TQelComboBox* cbRok;
    TQelComboBox* cbMiesiac;
    TQelComboBox* cbRejestr;
    QLineEdit* edNrOd;
    QLineEdit* edNrDo;
    TQelComboBox* cbAdrMail;
    QLabel* lbSplitPayment;
    QCheckBox* cbFraSplitPayment;

    TdmDokumentyKsiegowe& dmDokumentyKsiegowe() { return *dokumenty_; }

private:
    TobjFinanse* Finanse() const;
    void PrzygotujModuly();
    void WypelnijRejestry();
    void ZmienneRaportu();
    void PoczatekFaktury(bool nfz);
    void WarunkiRejestru();
    void BiezacaFaktura();
    void PoWydruku();
    void StartGrupowy();
    bool KoniecGrupowy(std::string& plik);
    void NastepnyGrupowy();
    void WyborPodpisujacego();
    void ZapiszWykaz(const std::string& linia) { komMailGrupowy_.push_back(linia); }

    std::unique_ptr<TdmDokumentyKsiegowe> dokumenty_;
    std::unique_ptr<TdmSprzedazZakupy> sprzedaz_;
    std::unique_ptr<TdmFirmy> firmy_, centrala_;
    std::unique_ptr<TdmPacjenci> pacjenci_;
    std::unique_ptr<TdmSMSMail> smsMail_;
    TQelOpenDataObject warunki_;
    TQelClientDataSet vat_;
    TdmDokumentyKsiegowe* wywolujacy_ = nullptr;
    std::int64_t kluczFaktury_ = 0;
    std::int64_t podpisujacy_ = 0;
    bool dostepnyMail_ = false, dostepnySMS_ = false;
    bool przygotowany_ = false;
    std::string mailTemat_, mailTresc_;
    std::vector<std::string> komMailGrupowy_;
    std::vector<std::pair<std::int64_t, std::string>> fakturyMailGrupowy_;
    std::size_t nrMailGrupowy_ = 0;
    std::vector<std::string> plikiGrupowe_;
    QWidget* tsWarunki_ = nullptr;
};

// The one invoice printout of the program, shared by its openers.
FormRef<TqelForm>& OknoDrukowaniaFaktur();
// Registers "TprnFaktury" with the program's form factories.
void ZarejestrujDrukowanieFaktur();
// Opens the printout: key above 0 prints that invoice of the caller's
// accounting module, 0 the registers of the finance context.
struct OtwarcieDrukuFaktur {
    std::string Typy = "FKF;FKO;KFF;KFO;ZAL;ZL1";
    std::int64_t Faktura = 0;
    bool PokazUwageSplit = false, ZaznaczSplit = false, PokazSplit = false;
    TdmDokumentyKsiegowe* Dokumenty = nullptr;
    std::function<void()> PoZapisieDrukujacego;
};
void DrukujFaktury(QWidget* master, TobjFinanse& finanse, const OtwarcieDrukuFaktur& otwarcie);

} // namespace qel
