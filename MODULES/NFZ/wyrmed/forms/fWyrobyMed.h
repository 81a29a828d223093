#pragma once
// "Wyroby medyczne": the office page on which the doctor issues, sends,
// corrects, cancels and follows the patient's NFZ medical-device orders: the
// order versions with their exchange log, the spectacles or device pages,
// the justification and criteria, the cancellation data, the NFZ exchanges
// and the viewers of what was sent and fetched. The form owns the orders
// module and works only through it.
#include "QelDateTime.h"
#include "QelForms.h"
#include "dBrokerWyrMed.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QShowEvent;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace qel {

class TdmPacjenci;
class TobjDaneWizyty;
class TQelComboBox;
class TQelCustomAction;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TskWyrobyMed;
class TtrSeekICD10;
struct WierszeWyrobowMed;

class TfrmWyrobyMed : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmWyrobyMed(QWidget* parent = nullptr);
    // With what the module reads in place of the running program's values
    // (its signing dialog, when none is given, the form's).
    explicit TfrmWyrobyMed(BrokerWyrMedContext kontekst, QWidget* parent = nullptr);
    ~TfrmWyrobyMed() override;

    // The first opening binds the visit context (the parameter object) to
    // the module, whose refusals stop it, and fills the criteria list; every
    // opening fills the entitlement list again.
    void Install() override;
    using TqelEditForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    void CheckClose() override;

    // The office shell's entry: the visit's main diagnosis and date; the
    // contracts of that year and the patient's orders.
    void OtwarcieDlaPacjenta(const std::string& AIcd10, TDateTime AData);
    // The unit group: [USERRIGHTS] TYPDOTYCZY and the tab of the rights.
    void SetGrupaZakladu(const std::string& Value);
    // The patient's additional entitlements of device orders.
    void WypelnijUprawnienia();

    TdmBrokerWyrMed& Modul() const { return *FdmBrokerWyrMed; }
    TQelCustomAction* Akcja(const std::string& nazwa) const;
    // The object name of the page shown ("tsPusta" when none is).
    std::string StronaWybrana() const;
    bool StronaWidoczna(const QWidget* strona) const;

    // Fields of the form.
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    std::string FIcd10;
    TDateTime FData = 0;
    std::string FGrupaZakladu;
    std::string FOstatniRodzaj;
    int FWynikKomunikacji = 0;
    FormRef<TskWyrobyMed> FskWyrobyMed;
    // Where the order's PDF is shown; the PDF viewer form by default.
    std::function<void(const std::string& plik)> PokazPdf;

    // Controls the handlers and the tests reach.
    TQelDBGrid* grdWersje = nullptr;
    TQelDBGrid* grdKomunikacja = nullptr;
    TQelDBGrid* grdKryteria = nullptr;
    TQelDBEdit* edOpisWyrobu = nullptr;
    QLabel* lblAnulowanie = nullptr;
    QWidget* pnlDane = nullptr;
    TQelDBComboBox* cbUmowa = nullptr;
    TQelDBComboBox* cbInstalacja = nullptr;
    TQelDBComboBox* cbUprawnienia = nullptr;
    TQelDBComboBox* cbRodzaj = nullptr;
    QStackedWidget* stStrony = nullptr;
    QWidget* tsPusta = nullptr;
    QTabWidget* pcStrony = nullptr;
    QWidget* tsOkulary = nullptr;
    QWidget* tsWyrob = nullptr;
    QWidget* tsUzasadnienie = nullptr;
    QWidget* tsDodatkowe = nullptr;
    QWidget* tsAnulowanie = nullptr;
    TQelDBComboBox* cbRodzajZaopatrzenia = nullptr;
    std::map<std::string, QWidget*> Pola;   // the supply and cancellation controls by name, with their labels
    TQelDBEdit* edIcd10 = nullptr;
    TQelDBEdit* edOpisIcd10 = nullptr;
    QPushButton* btnIcd10 = nullptr;
    QPushButton* btnIcd10Usun = nullptr;
    TQelComboBox* cbKryterium = nullptr;
    QLabel* lblNazwaKryterium = nullptr;
    QMenu* pmWyrobyMed = nullptr;

    // Handlers.
    void WybierzRozpoznanie();
    void UsunRozpoznanie();
    void DopiszKryterium();
    void UsunKryterium();
    void KodPrzedmiotu();
    void PokazWyslaneZlecenie();
    void PokazDokument();
    void PokazWeryfikacje();

protected:
    void ActionListQelTestForm() override;
    // Coming forward (its page chosen, its window shown): the entitlements
    // the patient has now.
    void showEvent(QShowEvent* event) override;

private:
    WierszeWyrobowMed Wiersze() const;
    void UlozStrony(const std::string& rodzaj);
    void PokazPola();
    void Wymiana(const char* nazwa, const char* pytanie, int (TdmBrokerWyrMed::*operacja)(), int rodzaj);
    void PoWymianie(int rodzaj);
    void Odswiez();

    std::unique_ptr<TdmBrokerWyrMed> FdmBrokerWyrMed;
    std::map<std::string, TQelCustomAction*> akcje_;
    std::vector<int> obserwatorzy_;
    FormRef<TtrSeekICD10> trSeekICD10_;
};

// Registers the form under "TfrmWyrobyMed".
void ZarejestrujWyrobyMed();

} // namespace qel
