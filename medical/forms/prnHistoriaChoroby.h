#pragma once
// "Drukowanie historii choroby i innych danych pacjenta": the office's
// printouts of one patient (the medical history of its visits, procedures,
// orders and referrals, laboratory results, the patient's data, the
// information for the referring doctor, the referral for physiotherapy, the
// dental chart, drug administration). The data are read by the printout's
// data module; this window holds the condition pages and the report hooks.
#include "EdytorMemo.h"
#include "QelForms.h"
#include "QelReportForm.h"

#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace qel {

class TdmSMSMail;
class TdmWydrukHistorii;
class TobjPrzychodni;
class TskProcedury;
class TskZaklady;

// The e-mail address plausibility check of the mailing (name@domain.tld).
bool AdresMailowyPoprawny(const std::string& adres);

class TprnHistoriaChoroby : public TqelReportForm {
    Q_OBJECT
public:
    explicit TprnHistoriaChoroby(QWidget* parent = nullptr);
    ~TprnHistoriaChoroby() override;
    // Arguments: 0 the kinds offered (";"-list), 1 office key, 2 office name,
    // 3 key of one order (optional). Parameter object: the office session.
    void Install() override;
    using TqelReportForm::SetUserRights;
    // A procedures room reads its rights from its own tab; doctors may print.
    void SetUserRights(const UserRightsRequest& request) override;
    bool SqlConditionsAllowed(ReportParamKind) override { return true; }
    std::string MemoFieldData(const std::string& table, const std::string& field) override;
    std::string MemoFieldDictionary(const std::string& table, const std::string& field,
                                    const std::string& value) override;
    void ReportGetValue(const std::string& name, Variant& value, bool& handled) override;
    void StoreInDocuments(const std::string& pdfFile) override;
    void AfterStoreInDocuments() override;
    void BeforeMail() override;
    void SendMail(const std::string& fileName) override;
    void ShowSelectedReport() override;

    // "Warunki ogólne" of the history and drug administration.
    QComboBox* cbZakres;            // 0 "Bieżąca", 1 "Wg warunków", 2 "Wszystko"
    QLineEdit* edDozodor;           // "Dozodor": the office of the history
    QDateEdit* deHistoriaOd;        // "Za okres od"
    QDateEdit* deHistoriaDo;        // "do"
    QCheckBox* cbProceduryDolaczone;   // "Uwzględniaj procedury dołączone"
    // Examinations and laboratory.
    QComboBox* cbRodzajProcedury;   // "Rodzaj procedury"
    QLineEdit* edGdzieWykonano;     // "Gdzie wykonano"
    QLineEdit* edProcedura;         // "Procedura"
    QDateEdit* deBadaniaOd;         // "Od dnia"
    QDateEdit* deBadaniaDo;         // "Do"
    // Orders.
    QComboBox* cbRodzajZlecenia;    // "Rodzaj zlecenia"
    QComboBox* cbZlecenia;          // "Zlecenia": "Bieżące", "Do realizacji", "Wystawione w okresie"
    QLineEdit* edWystawionoW;       // "Wystawiono w"
    QDateEdit* deZleceniaOd;
    QDateEdit* deZleceniaDo;
    // "Dane do wydruku".
    QPlainTextEdit* meDanePacjenta;

    TQelClientDataSet Pacjent;      // the header of every kind
    TdmWydrukHistorii& Dane() { return *dane_; }
    std::int64_t Zlecenie() const { return zlecenie_; }
    // The office of each unit edit (0: every office).
    std::int64_t ZakladHistorii() const { return zakladHistorii_; }
    void UstawZaklad(QLineEdit* edit, std::int64_t klucz, const std::string& nazwa);
    // The unit look-up for the current kind's edit (its left button).
    void WyborZakladu();
    // The procedures look-up of "Procedura".
    void WyborProcedury();

    // The memo views of the report scripts.
    TQelMemoRecordDataSet PacjentMemoDefiniowane, BadaniePacjentaMemo, WykonaneProceduryMemo;
    TQelMemoEditObject edPacjentMemo, edBadanieMemo, edProceduryMemo;

private:
    TobjPrzychodni* Sesja() const;
    void Zarejestruj(TQelReport& r);
    void WypelnijPacjenta(bool wymagany = true);
    void DodajZbiory();
    void PoczatekHCH();
    void PoczatekWNB();
    void PoczatekLBZ();
    void PoczatekZlecen();
    void PoczatekDNP();
    void PoczatekLKR();
    void PoczatekSKR();
    void PoczatekFKT();
    void UzupelnijWlasciciela();
    void Stany();

    std::unique_ptr<TdmWydrukHistorii> dane_;
    // The notice module of the mailing, made on first use; the subject and
    // body settled before the export.
    std::unique_ptr<TdmSMSMail> smsMail_;
    std::string tematMaila_, trescMaila_;
    std::int64_t zlecenie_ = 0;
    std::int64_t zakladHistorii_ = 0, zakladBadan_ = 0, zakladZlecen_ = 0, procedura_ = 0;
    FormRef<TskZaklady> skZaklady;
    FormRef<TskProcedury> skProcedury;
    QWidget* tsHistoria_ = nullptr;
    QWidget* tsBadania_ = nullptr;
    QWidget* tsZlecenia_ = nullptr;
    QWidget* tsDanePacjenta_ = nullptr;
    QWidget* wierszProcedury_ = nullptr;
    QWidget* wierszGdzie_ = nullptr;
    QWidget* datyZlecen_ = nullptr;
    QWidget* wierszDozodoru_ = nullptr;
    QWidget* datyHistorii_ = nullptr;
    bool drukZlecenia_ = false;   // an order report runs: the components follow the order
};

} // namespace qel
