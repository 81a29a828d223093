#pragma once
// "Badania, procedury, zuzuzed": the office's page of the examinations,
// procedures and operations done for the patient. Each is a medical-record
// row of kind "B" of the session object's history module; the page lists
// them under the chosen conditions, adds them from the dictionary (look-up
// or typed ICD-9 symbol), copies them, edits the basic data of the current
// one, deletes it, joins procedures of other visits to this visit's
// settlement and opens attachments, PACS pictures and DICOM receiving.
#include "ProceduryDozodoru.h"
#include "QelForms.h"
#include "QelParamList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace qel {

class TobjPrzychodni;
class TQelCheckBox;
class TQelDate;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelDBMemo;
class TQelRadioGroup;
class TskOsoby;
class TskProcedury;

class TfrmProceduryDozodoru : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmProceduryDozodoru(QWidget* parent = nullptr);
    ~TfrmProceduryDozodoru() override;

    void Install() override;
    void SetUserRights(const UserRightsRequest& request) override;
    using TqelForm::SetUserRights;
    void SaveFormMemory() override;

    // The unit group: P office, D diagnostics, Z procedures room, O ward.
    const std::string& GrupaZakladu() const { return FGrupaZakladu; }
    void SetGrupaZakladu(const std::string& value);
    bool TylkoPodstawoweDane() const { return FTylkoPodstawoweDane; }
    void SetTylkoPodstawoweDane(bool value);
    // Set by the office main window: the visit edited elsewhere, cancelled.
    bool EdycjaZewnetrzna = false;
    bool BlokadaZewnetrzna = false;
    // The documents database is connected ("Załączniki", "DICOM").
    bool PolaczonaBazaDokumentow = false;

    void UstawieniaDICOM();
    void UstawieniaPACS();
    const std::string& OpisDICOMForm() const { return opisDICOM_; }
    const TQelParamList& DefinicjePACSForm() const { return definicjePACS_; }

    // The list under the session object's conditions, on its last row.
    void WarunkiProcedurClick();
    // Before adding: back to the current visit's procedures of every kind.
    void UstawWarunkiBiezace();
    // The typed symbol: one procedure with quantity 1, added as "szu&Kaj"
    // adds the chosen one.
    void SymbolWpisany(const std::string& symbol);
    // The marked rows as an item list.
    std::string ListaZaznaczonych();
    void WyczyscZaznaczone();
    // The chosen person becomes the current row's performer.
    void WykonawcaWybrany(std::int64_t osoba);

    TobjPrzychodni* ObiektPrzychodni() const { return FobjPrzychodni; }
    const StanyProcedur& Stany() const { return stany_; }
    // Whether the form offers the action (a hidden one shows no button).
    bool Oferowana(const QAction* akcja) const;

    // The choices of the dialogs; null: the real look-up or dialog. Each
    // returns false when the user gave up.
    std::function<bool(std::int64_t&)> WyborProcedury;
    std::function<bool(std::string&)> WyborPoprzednich;
    std::function<bool(std::string&)> WyborObcych;
    std::function<bool(std::int64_t&)> WyborWykonawcy;

    // --- controls
    TQelDBGrid* grProcedury = nullptr;
    TQelRadioGroup* rgWarunki = nullptr;
    TQelRadioGroup* rgRodzaj = nullptr;
    TQelDate* dtOd = nullptr;
    TQelDate* dtDo = nullptr;
    TQelCheckBox* chkTylkoBiezacy = nullptr;
    QLineEdit* edSymbol = nullptr;
    TQelDBEdit* edData = nullptr;
    TQelDBEdit* edGdzie = nullptr;
    TQelDBEdit* edKto = nullptr;
    QToolButton* btnKto = nullptr;
    TQelDBEdit* edZlecenie = nullptr;
    TQelDBComboBox* cbDoNFZ = nullptr;
    TQelDBEdit* edIlosc = nullptr;
    TQelDBEdit* edMKPM = nullptr;
    TQelDBEdit* edNazwa = nullptr;
    TQelDBComboBox* cbTyp = nullptr;
    TQelDBEdit* edZalaczniki = nullptr;
    QLabel* lbPACS = nullptr;
    TQelDBComboBox* cbTypPACS = nullptr;
    TQelDBEdit* edKluczPACS = nullptr;
    TQelDBComboBox* cbEtapPACS = nullptr;
    TQelDBEdit* edAnulowanie = nullptr;
    TQelDBMemo* mmUwagi = nullptr;
    QWidget* pnlEdycja = nullptr;
    QWidget* pnlFiltr = nullptr;

    TQelAction* actOpisProcedury = nullptr;
    TQelDBAction* actNowaProcedura = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actGridEnabled = nullptr;
    TQelDBAction* actPoprzednieProcedury = nullptr;
    TQelDBAction* actKopiowanieProcedur = nullptr;
    TQelAction* actWyczyscZaznaczone = nullptr;
    TQelAction* actZalaczniki = nullptr;
    TQelAction* actPACS = nullptr;
    TQelDBAction* actDolaczObca = nullptr;
    TQelDBAction* actOdlaczObca = nullptr;
    TQelAction* actDICOM = nullptr;

protected:
    void ActionListQelTestForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the page offers an action at all (its button and menu item).
    virtual void Oferuj(TQelAction* akcja, bool value);
    // A new procedure made by "szu&Kaj" or the typed symbol, before it is
    // saved inside the action's transaction.
    virtual void NowaProceduraUtworzona(bool zSymbolu) { (void)zSymbolu; }
    // Adds an item list inside the copying actions' transaction.
    virtual void DodajListe(const std::string& lista);

private:
    void UtworzKontrolki();
    void UtworzAkcje();
    void PodlaczDane();
    void PoZmianieZapisanej(std::int64_t klucz);
    void PokazWarunki();
    void Powiadom();
    void Dicom();
    void WizytaZmieniona();

    TobjPrzychodni* FobjPrzychodni = nullptr;
    std::string FGrupaZakladu = "P";
    bool FTylkoPodstawoweDane = false;
    bool pierwsza_ = true;
    StanyProcedur stany_;
    TQelParamList definicjePACS_;
    std::string opisDICOM_;
    std::map<const QAction*, bool> oferowane_;
    QLabel* lbOd_ = nullptr;
    QLabel* lbDo_ = nullptr;
    QLabel* lbKluczPACS_ = nullptr;
    QLabel* lbEtapPACS_ = nullptr;
    int obserwator_ = 0;
    int obserwatorWizyty_ = 0;
    // The patient, stay and visit the list was last opened for.
    std::array<std::int64_t, 3> wykazany_{};
    FormRef<TskProcedury> skProcedury;
    FormRef<TskOsoby> skOsoby;
    // Choices made before an action's transaction, used inside it.
    std::int64_t wybranaProcedura_ = 0;
    std::int64_t wpisanaProcedura_ = 0;
    bool zSymbolu_ = false;
    std::string lista_;
};

} // namespace qel
