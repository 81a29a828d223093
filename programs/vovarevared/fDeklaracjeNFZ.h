#pragma once
// "Deklaracje pacjenta": the primary-care declarations of the desk's
// patient (doctor, nurse, midwife, school medicine) with their versions,
// carer, facility and school, ending and restoring, deletion by the NFZ
// status and the errors of the NFZ checks. The parameter object is the
// desk's logic object; the declarations module is the one it lends under
// "dmDeklaracjeNFZ".
#include "QelForms.h"

#include <cstdint>
#include <string>

class QMenu;
class QStackedWidget;

namespace qel {

class TdmDeklaracjeNFZ;
class TobjPrzychodni;
class TQelAction;
class TQelDBAction;
class TQelDBButtonedEdit;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBEdit;
class TQelDBGrid;
class TQelDBMemo;
class TQelMemo;
class TQelRadioGroup;

class TfrmDeklaracjeNFZ : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmDeklaracjeNFZ(QWidget* parent = nullptr);
    ~TfrmDeklaracjeNFZ() override;
    void Install() override;

    TQelAction* actNowa = nullptr;
    TQelDBAction* actWersjaPlus = nullptr;
    TQelDBAction* actUzupelnijAdres = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actZakoncz = nullptr;
    TQelAction* actPrzywroc = nullptr;
    TQelAction* actPotwUprawnien = nullptr;
    TQelDBAction* actPotwUprawnienUsun = nullptr;
    TQelAction* actHistoriaNFZ = nullptr;

protected:
    void ActionListQelTestForm() override;

private:
    void Zbuduj();
    void ZbudujAkcje();
    void ZbudujMenu();
    void Filtruj();
    void WyborOpiekuna();
    void WyborZglaszajacego();
    void MenuPlacowek(const std::string& typ);
    void Bledy();
    void PotwierdzenieUprawnien();
    void PoZapisie();

    TobjPrzychodni* obj_ = nullptr;
    TdmDeklaracjeNFZ* dm_ = nullptr;
    bool koniec_ = false;
    std::string typPlacowek_ = "-";
    int obserwator_ = 0;
    int obserwatorPacjenta_ = 0;
    std::int64_t wierszBledow_[3] = {-1, -1, -1};

    TQelDBEdit* edPacjent_ = nullptr;
    TQelRadioGroup* rgLista_ = nullptr;
    TQelRadioGroup* rgAktualnosc_ = nullptr;
    TQelDBGrid* grid_ = nullptr;
    QWidget* pnlEdycja_ = nullptr;
    TQelDBComboBox* cbLista_ = nullptr;
    TQelDBDate* edPoczatek_ = nullptr;
    TQelDBDate* edKoniec_ = nullptr;
    TQelDBEdit* edNrWer_ = nullptr;
    TQelDBEdit* edWer_ = nullptr;
    TQelDBButtonedEdit* edOpiekun_ = nullptr;
    TQelDBButtonedEdit* edPlacowka_ = nullptr;
    TQelDBComboBox* cbPodtyp_ = nullptr;
    TQelDBEdit* edDrukE_ = nullptr;
    QStackedWidget* strony_ = nullptr;
    QWidget* tsInne_ = nullptr;
    QWidget* tsSzkola_ = nullptr;
    QWidget* lblDps_ = nullptr;
    TQelDBComboBox* cbDps_ = nullptr;
    TQelDBButtonedEdit* edZglaszajacy_ = nullptr;
    TQelDBEdit* edPotwierdzenia_ = nullptr;
    TQelDBComboBox* cbTypMen_ = nullptr;
    TQelDBComboBox* cbTypNfz_ = nullptr;
    TQelDBButtonedEdit* edRegon_ = nullptr;
    TQelDBComboBox* cbKapitacja_ = nullptr;
    TQelDBEdit* edKlasa_ = nullptr;
    TQelDBComboBox* cbFluor_ = nullptr;
    TQelDBMemo* mmUwagi_ = nullptr;
    TQelDBEdit* edStatus_ = nullptr;
    TQelDBEdit* edProblem_ = nullptr;
    TQelMemo* mmBledy_ = nullptr;
    QMenu* pmDeklaracje_ = nullptr;
};

// Registers the form under its class name unless a factory is there.
void ZarejestrujDeklaracjePacjenta();

} // namespace qel
