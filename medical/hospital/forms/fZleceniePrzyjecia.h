#pragma once
// "Zlecenie przyjęcia": one admission or appointment order (types "B", "G",
// "A", "J") as the booking dialog or the office's order list made it, on the
// order form. It shows and edits the order's data and admission basis, its
// procedures (units of groups "D" and "Z") and device reservations, and
// toggles its flags. Arguments: 0 block editing, 1 show the print action.
// The parameter object is the session; a new order at a registration-desk
// unit is saved under the patient's stay of the day, made first when none
// is current.
#include "fZleceniaTemplate.h"

#include <memory>
#include <string>

class QCheckBox;
class QDateEdit;
class QLabel;
class QTimeEdit;

namespace qel {

class TdmAparaturaMedyczna;
class TdmPobyty;
class TQelDBButtonedEdit;
class TQelDBCheckBox;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBGrid;
class TrmkPodstawaPrzyjecia;

class TfrmZleceniePrzyjecia : public TfrmZleceniaTemplate {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Zlecenie przyjęcia";

    explicit TfrmZleceniePrzyjecia(QWidget* parent = nullptr);
    ~TfrmZleceniePrzyjecia() override;

    void Install() override;
    using TqelForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;

    TdmPobyty* FdmPobyty = nullptr;
    std::unique_ptr<TdmAparaturaMedyczna> FdmAparaturaMedyczna;
    std::string FGrupaZakladu;
    bool FBlokada = false;
    bool FPodstawaPrzyjeciaZainstalowana = false;

    // "Na kiedy": the read-only text is the template's; the editable date
    // and the time picker.
    TQelDBDate* Na_kiedy_edycja = nullptr;
    QTimeEdit* Na_Kiedy_godz = nullptr;
    TQelDBButtonedEdit* Wyk_zaklad_edit = nullptr;
    TQelDBEdit* edChoroba = nullptr;
    TQelDBComboBox* cbKolejka = nullptr;
    TQelDBComboBox* cbPrzypadek = nullptr;
    TQelDBEdit* edNrKolejki = nullptr;
    TQelDBEdit* edWykData = nullptr;
    TQelDBEdit* edOnkologiaKarta = nullptr;
    TQelDBComboBox* cbOnkologiaEtap = nullptr;
    TQelDBComboBox* cbPrzywrocenie = nullptr;
    TQelDBComboBox* cbStrona = nullptr;
    TQelDBEdit* edProcedura = nullptr;
    TQelDBCheckBox* chGotowosc = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;
    QWidget* StronaProcedur = nullptr;
    TQelDBGrid* grdProcedury = nullptr;
    TQelDBMemo* mmUwagiProcedury = nullptr;
    QWidget* StronaAparatury = nullptr;
    TQelDBGrid* grdAparatura = nullptr;

    TQelAction* actZleceniaJednostki = nullptr;
    TQelAction* actNowaProcedura = nullptr;
    TQelDBAction* actZapiszProcedure = nullptr;
    TQelAction* actAnulujProcedure = nullptr;
    TQelDBAction* actUsunProcedure = nullptr;
    TQelDBAction* actSkrDostarczone = nullptr;
    TQelDBAction* actGotowy = nullptr;
    TQelDBAction* actUsunZPortalu = nullptr;
    TQelDBAction* actUsunZeZL = nullptr;
    TQelAction* actAP_KOLCE = nullptr;

    // The time picker writes the order's time of day (its day kept).
    void UstawGodzine(int AGodzina, int AMinuta);
    // A chosen procedure: one listed already raises "W wykazie jest już
    // wybrana procedura", else it is appended and saved.
    void DodajProcedure(std::int64_t AProcedura);

protected:
    void ActionListQelTestForm() override;
    void ZapiszWTransakcji() override;

private:
    bool Procedury() const { return FGrupaZakladu == "D" || FGrupaZakladu == "Z"; }
    // One of the four flag actions: its questions, then inside the
    // transaction the change saved with the module's queue test off.
    TQelDBAction* AkcjaFlagi(const char* ANazwa, const std::string& ATekst, const char* AStany,
                             std::vector<std::string> APytania, std::function<void(TQelClientDataSet&)> AZmiana);
    void WybierzZaklad();
    void PokazDate();

    std::int64_t kluczAparatury_ = -1;
    bool pokazDrukuj_ = false;
    bool utworzonoPobyt_ = false;
    FormRef<TqelForm> skZleceniaDozodoru_;
};

} // namespace qel
