#pragma once
// "Zwolnienia": the office page on which the doctor keeps the patient's
// sick-leave certificates and their e-ZLA data: the list by the filter, the
// three pages of a certificate, the sendings to ZUS with their payers and
// documents, the payer switches and the viewers of the stored documents.
// The form owns no data and runs no exchange: it works on the session's
// sick-leave module ("dmZwolnienia") and, for everything it asks of ZUS, on
// the e-ZLA exchange over that module (TWymianaZwolnien); it asks the
// questions, shows the hourglass, the steps and the results.
#include "QelDateTime.h"
#include "QelForms.h"
#include "WymianaZwolnien.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

namespace qel {

class TdmZwolnienia;
class TQelParamList;
class TobjDaneWizyty;
class TQelAction;
class TQelButtonedEdit;
class TQelCheckBox;
class TQelClientDataSet;
class TQelCustomAction;
class TQelDate;
class TQelDBAction;
class TQelDBButtonedEdit;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelRadioGroup;
namespace zus {
class TdmZUS_2021;
}

class TfrmZwolnienia : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmZwolnienia(QWidget* parent = nullptr);
    ~TfrmZwolnienia() override;

    void Install() override;
    using TqelEditForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    void CheckClose() override;

    // The session's sick-leave module and the exchange over it (null / none
    // before Install).
    TdmZwolnienia* Modul() const { return FdmZwolnienia; }
    TWymianaZwolnien& Wymiana() { return *wymiana_; }
    bool WCzasieOperacji() const { return FWCzasieOperacji; }
    // The action of the name (its object name); null when there is none.
    TQelCustomAction* Akcja(const std::string& nazwa) const;
    // The control of the object name; null when there is none.
    template <class W = QWidget>
    W* Kontrolka(const std::string& nazwa) const
    {
        return findChild<W*>(QString::fromStdString(nazwa));
    }

    // Handlers.
    void WarunkiZwolnienClick();
    void UbezpieczonyLeftButtonClick();
    void UbezpieczonyRightButtonClick();
    void grdPlatnicyDblClick();

    // Shown during an exchange with ZUS; an empty text ends it. While one
    // runs every action and the closing are refused.
    void UstawStanOperacji(const std::string& tekst);

protected:
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Obserwator;
    void Pokaz();
    void PokazPolaZwolnienia();
    void PokazXMLPola(TQelClientDataSet& ds, const char* pole, const char* tytul);
    bool Edycja() const;
    WejscieStanowZwolnien Wejscie() const;
    void PrzygotujWarunkiNowego();
    void PoUtworzeniu(bool zPue);
    bool ZalogujDoZUS();
    void WylogujZZUS();
    void WczytajPrzyczynyAnulowania();
    bool SprawdzPrzyczyneAnulowania();
    void PokazWynikWysylki();

    TdmZwolnienia* FdmZwolnienia = nullptr;
    zus::TdmZUS_2021* FdmZUS = nullptr;
    std::unique_ptr<TWymianaZwolnien> wymiana_;
    std::unique_ptr<Obserwator> obserwator_;
    TQelOpenDataObject* FOpenDataObject = nullptr;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::int64_t FZaklad = 0;
    std::string FNazwaZakladu;
    bool FWCzasieOperacji = false;

    // The actions, in the order of the table.
    TQelAction* actNowe = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actDrukuj = nullptr;
    TQelDBAction* actKopiuj = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actTrybCanEdit = nullptr;
    TQelAction* actDokCanEdit = nullptr;
    TQelAction* actBledyCanEdit = nullptr;
    TQelAction* actGridEnabled = nullptr;
    TQelAction* actPolaczZUS = nullptr;
    TQelAction* actOdlaczZUS = nullptr;
    TQelDBAction* actUtworzDaneWysylki = nullptr;
    TQelDBAction* actPlatnikZeZwolnienia = nullptr;
    TQelDBAction* actPobranieNumerow = nullptr;
    TQelDBAction* actPodpis = nullptr;
    TQelAction* actTestuj = nullptr;
    TQelDBAction* actWyslij = nullptr;
    TQelDBAction* actAnulowanieZLA = nullptr;
    TQelDBAction* actKorekta = nullptr;
    TQelDBAction* actUsunDaneZUS = nullptr;
    TQelAction* actDoBledow = nullptr;
    TQelAction* actPokazOBledy = nullptr;
    TQelAction* actPokazKBledy = nullptr;
    TQelDBAction* actAktualnoscPlatnika = nullptr;
    TQelDBAction* actPowiadamianiePlatnika = nullptr;
    TQelAction* actOryginal = nullptr;
    TQelAction* actKopia = nullptr;
    TQelAction* actPOryginal = nullptr;
    TQelAction* actPKopia = nullptr;
    TQelAction* actUPP = nullptr;

    // Controls the handlers and the tests reach.
    QLabel* NazwiskoImieWiek = nullptr;
    TQelRadioGroup* WarunkiZwolnien = nullptr;
    QLabel* lblOd = nullptr;
    TQelDate* DataOd = nullptr;
    QLabel* lblDo = nullptr;
    TQelDate* DataDo = nullptr;
    TQelCheckBox* TylkoBiezacegoZakladu = nullptr;
    TQelDBEdit* edData = nullptr;
    TQelDBEdit* edLekarz = nullptr;
    QLabel* lblZUS = nullptr;
    QWidget* Nawigator = nullptr;
    QTabWidget* pcZwolnienia = nullptr;
    QWidget* tsWykaz = nullptr;
    QWidget* tsWysylki = nullptr;
    QTabWidget* pcDane = nullptr;
    QWidget* tsPodstawowe = nullptr;
    QWidget* tsUzupelniajace = nullptr;
    QWidget* tsBledy = nullptr;
    TQelDBGrid* grdZwolnienia = nullptr;
    TQelDBGrid* grdPlatnicy = nullptr;
    TQelDBGrid* grdWysylki = nullptr;
    TQelDBGrid* grdDokumenty = nullptr;
    TQelDBButtonedEdit* Ubezpieczony = nullptr;
    QLabel* lblUBKraj = nullptr;
    TQelDBEdit* UBKraj = nullptr;
    TQelDBEdit* edDataWystawienia = nullptr;
    TQelDBComboBox* cbKrewny = nullptr;
    TQelDBComboBox* cbTryb = nullptr;
    QWidget* cbSzpital = nullptr;   // the check box "Pobyt w stacjonarnym ZOZ"
    QLabel* lblSzpitalOd = nullptr;
    QWidget* SzpitalOd = nullptr;
    QLabel* lblSzpitalDo = nullptr;
    QWidget* SzpitalDo = nullptr;
    TQelDBComboBox* KODANULOWANIA = nullptr;
    QWidget* pnlDokument = nullptr;
    TQelDBEdit* edSeria = nullptr;
    TQelDBEdit* edNumer = nullptr;
    QLabel* StatusBar = nullptr;
    QMenu* pmZwolnienia = nullptr;

    std::function<void(TdmZwolnienia*)> wiazania_;
    FormRef<TqelForm> druk_;
    std::vector<int> obserwatorzy_;
    bool szpitalZPola_ = false;
};

// Registers the form under "TfrmZwolnienia" unless a factory is there.
void ZarejestrujZwolnienia();

} // namespace qel
