#pragma once
// "Wykaz świadczeń pacjenta": the NFZ services given to the patient during a
// visit, registered from the services look-up, corrected, deleted while NFZ
// does not know them, afterwards only cancelled, and held back from or
// released for sending. Works on the visit object's patient-services module;
// the office's variant adds its rights, the JGP grouping and the copy of the
// previous visit's services.
#include "OpisyMedyczne.h"
#include "QelForms.h"

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace qel {

class TQelAction;
class TQelCheckListBox;
class TQelDate;
class TQelDBAction;
class TQelDBCheckListBox;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TQelCheckBox;
class TQelRadioGroup;
class TdmSwiadczeniaPacjenta;
class TdmZaklady;
class TobjDaneWizyty;
class TskSpecRozliczenie;
class TskSwiadczenia;
struct StanySwiadczenia;

class TfrmSwiadczeniaTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmSwiadczeniaTemplate(QWidget* parent = nullptr);
    ~TfrmSwiadczeniaTemplate() override;

    // Parameter object: the visit object; arguments: 0 unit kind ("G", "O",
    // "I"), 1 unit key, 2 unit name, 3 the current date as a day number.
    void Install() override;
    void SaveFormMemory() override;

    // The accommodation of the visit (empty in the template).
    virtual std::string WczytajZakwaterowanie();
    virtual void ZapiszZakwaterowanie(const std::string& ocena);
    // A new patient service from a row of the services look-up.
    virtual void ZarejestrujSwiadczenie(TQelClientDataSet& wiersz);

    void DodajSwiadczenie(TQelClientDataSet& wiersz);
    void OtwarcieSwiadczen();
    void UstawBiezaceSwiadczenia();
    void PokazBledyNFZ();
    void UstawUmowyNFZ();
    void Powiadom();

    TobjDaneWizyty* OpenDataObject() const { return FOpenDataObject; }
    TdmSwiadczeniaPacjenta* dmSwiadczeniaPacjenta() const { return FdmSwiadczeniaPacjenta; }
    TdmZaklady* dmZaklady() const { return FdmZaklady; }
    std::int64_t Zaklad() const { return FZaklad; }
    void SetZaklad(std::int64_t v) { FZaklad = v; }
    const std::string& NazwaZakladu() const { return FNazwaZakladu; }
    void SetNazwaZakladu(const std::string& v) { FNazwaZakladu = v; }
    TDateTime BiezacaData() const { return FBiezacaData; }
    void SetBiezacaData(TDateTime v) { FBiezacaData = v; }
    bool EdycjaZewnetrzna() const { return FEdycjaZewnetrzna; }
    void SetEdycjaZewnetrzna(bool v) { FEdycjaZewnetrzna = v; }
    bool BlokadaZewnetrzna() const { return FBlokadaZewnetrzna; }
    void SetBlokadaZewnetrzna(bool v) { FBlokadaZewnetrzna = v; }
    std::vector<TDaneZakwaterowania>& ListaZakwaterowan() { return FListaZakwaterowan; }

    // Controls.
    QLabel* lblPacjent = nullptr;
    TQelDBGrid* grdSwiadczenia = nullptr;
    QTabWidget* pcStrony = nullptr;
    QWidget* tsOgolne = nullptr;
    QWidget* tsChemia = nullptr;
    QWidget* tsStomatologia = nullptr;
    QWidget* tsDializa = nullptr;
    QWidget* tsPOZ = nullptr;
    QWidget* tsPielegnacja = nullptr;
    QWidget* tsAOiIT = nullptr;
    QWidget* tsOkulistyka = nullptr;
    QWidget* tsSpecRozl = nullptr;
    TQelRadioGroup* rgSwiadczenia = nullptr;
    TQelDate* deOd = nullptr;
    TQelDate* deDo = nullptr;
    TQelCheckBox* cbTylkoBiezacej = nullptr;
    QLineEdit* edSymbol = nullptr;
    QPlainTextEdit* mmBledyNFZ = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblOpisStatusuNFZ = nullptr;
    TQelDBComboBox* cbUmowaNFZ = nullptr;
    TQelDBComboBox* cbWersjaGrupera = nullptr;
    TQelDBComboBox* cbModyfikator = nullptr;
    QLabel* lblDILO = nullptr;
    TQelDBCheckListBox* clbEfektyPOZ = nullptr;
    TQelDBGrid* grdFaktury = nullptr;
    TQelDBGrid* grdSpecRozl = nullptr;

    // Actions.
    TQelAction* actSzukaj = nullptr;
    TQelAction* actPodmienDaneSwiadczenia = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actUsun = nullptr;
    TQelDBAction* actAnulowanieSwiadczenia = nullptr;
    TQelDBAction* actWycofanieAnulowania = nullptr;
    TQelDBAction* actBlokadaWysylki = nullptr;
    TQelDBAction* actOdblokowanieWysylki = nullptr;
    TQelAction* actUprawnienia = nullptr;
    TQelAction* actJGP = nullptr;
    TQelAction* actPodmienJGP = nullptr;
    TQelDBAction* actSRNowy = nullptr;
    TQelDBAction* actSRUsun = nullptr;
    TQelAction* actZakwaterowanie = nullptr;
    TQelDBAction* actPobierzProdukt = nullptr;
    TQelDBAction* actUsunProdukt = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actGridEnabled = nullptr;

    FormRef<TskSwiadczenia> skSwiadczenia;

protected:
    void ActionListQelTestForm() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The services look-up with the form's arguments and the symbol; each row
    // taken goes to `wynik` (before the look-up closes).
    void SzukajSwiadczenia(const std::string& symbol, const std::function<void(TQelClientDataSet&)>& wynik);
    // The patient line above the list.
    virtual std::string OpisPacjenta();
    // Set by the office variant.
    bool FJGP = false;

    TobjDaneWizyty* FOpenDataObject = nullptr;
    TdmSwiadczeniaPacjenta* FdmSwiadczeniaPacjenta = nullptr;
    TdmZaklady* FdmZaklady = nullptr;
    FormRef<TskSpecRozliczenie> skSpecRozliczenie;
    std::int64_t FZaklad = 0;
    std::string FNazwaZakladu;
    TDateTime FBiezacaData = 0;
    bool FEdycjaZewnetrzna = false;
    bool FBlokadaZewnetrzna = false;
    std::vector<TDaneZakwaterowania> FListaZakwaterowan;

private:
    void ZbudujStrony();
    void ZbudujAkcje();
    void PowiazDane();
    void PoZmianieWiersza();
    void OdswiezEfektyPOZ();
    std::string TekstUstawieniaZakladu(const std::string& nazwa) const;
    bool JestSwiadczenie() const;

    bool pierwszaInstalacja_ = true;
    bool otwieranie_ = false;
    int obserwator_ = 0;
    std::int64_t ostatniKlucz_ = -1;
    std::string ostatnieUmowy_;
};

} // namespace qel
