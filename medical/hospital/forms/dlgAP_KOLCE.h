#pragma once
// "Komunikacja z systemem kolejek centralnych ": one order that puts a
// patient on a waiting list, reported to the NFZ central lists (AP-KOLCE
// "Kolejka standardowa" or DiLO "Kolejka onkologiczna"). It shows the
// patient's and the order's data as the message carries them, lets the user
// correct and save them, works out the message due, sends it or reads the
// list entry back through its own waiting-list module, and shows the
// history of sends with the XML sent and received.
//
// Argument 0 is the mode: "P" the patient module (named "dmPacjenci" on the
// parameter object; history only), "Z" a visit object with its current order,
// "L" a visit object and the order key of argument 1 (the dialog opens its
// own patient and order modules).
#include "QelForms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace qel {

class TdmAP_KOLCE;
class TdmPacjenci;
class TdmZlecenia;
class TobjDaneWizyty;
class TQelAction;
class TQelDBAction;
class TQelDBComboBox;
class TQelDBEdit;
class TQelDBGrid;
class TrmkPodstawaPrzyjecia;
class TrmkXML;
struct KolceProgramContext;

class TdlgAP_KOLCE : public TdlgDialogs {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Komunikacja z systemem kolejek centralnych ";

    explicit TdlgAP_KOLCE(QWidget* parent = nullptr);
    ~TdlgAP_KOLCE() override;
    void Install() override;

    // An opener that edits the order in a module of its own hands it here
    // before the call (mode "Z"); otherwise the visit object's is taken.
    TdmZlecenia* ZleceniaOtwierajacego = nullptr;
    // The waiting-list module's program context; the program's by default.
    std::function<KolceProgramContext()> KontekstKolejek;

    int RodzajWysylki() const { return FRodzajWysylki; }
    bool Dilo() const;
    void UstawDilo(bool dilo);
    TdmAP_KOLCE& dmAP_KOLCE() { return *FdmAP_KOLCE; }
    TdmPacjenci* dmPacjenci() const { return FdmPacjenci; }
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia; }

    QRadioButton* rbStandardowa = nullptr;
    QRadioButton* rbOnkologiczna = nullptr;
    QTabWidget* pcStrony = nullptr;
    QWidget* tsKomunikat = nullptr;
    QWidget* tsZlecenie = nullptr;
    QWidget* tsHistoria = nullptr;
    QGroupBox* gbAdres = nullptr;
    QCheckBox* chkAktualizuj = nullptr;
    QCheckBox* chkSeria = nullptr;
    QWidget* pnlPowtornie = nullptr;
    QWidget* pnlPrzyczyny = nullptr;
    QWidget* pnlZlecenie = nullptr;
    QWidget* pnlOnkologia = nullptr;
    TQelDBEdit* edWykZaklad = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;
    TQelDBGrid* grdHistoria = nullptr;
    QLabel* lblZaklad = nullptr;
    TrmkXML* rmkWyslane = nullptr;
    TrmkXML* rmkOdpowiedz = nullptr;
    TQelDBAction* actZapisz = nullptr;
    TQelAction* actAnuluj = nullptr;
    TQelDBAction* actWyslij = nullptr;
    TQelDBAction* actSynchronizuj = nullptr;
    QWidget* btnSynchronizuj = nullptr;
    // The pickers: the town and the territorial code of the address shown,
    // the order's diagnosis and procedure.
    TQelAction* actWyborMiasta = nullptr;
    TQelAction* actWyborKoduTeryt = nullptr;
    TQelAction* actWyborChoroby = nullptr;
    TQelAction* actWyborProcedury = nullptr;

private:
    void ObliczRodzajWysylki();
    void PokazPolaWysylki();
    void OtworzHistorie();
    void PokazWierszHistorii();
    void WiazAdres();
    void PonownieOdczytajZlecenie();
    void SprawdzPrzedWymiana(const char* pytanie);
    void TestujStany();
    void WyborMiasta();
    void WyborKoduTeryt();
    void WyborChoroby();
    void WyborProcedury();
    // The patient or the order put in edit for a picker's write.
    TQelClientDataSet& EdytowanyPacjent();
    TQelClientDataSet& EdytowaneZlecenie();
    // The unit of the box "Jednostka": the ordering unit for a hospital visit.
    bool JednostkaZlecajaca() const;
    // Runs an exchange with the dialog's input blocked; the guard refuses a
    // second one while the first runs.
    void Wymiana(const std::function<void()>& praca);

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmZlecenia* FdmZlecenia = nullptr;
    std::unique_ptr<TdmPacjenci> wlasniPacjenci_;
    std::unique_ptr<TdmZlecenia> wlasneZlecenia_;
    std::unique_ptr<TdmAP_KOLCE> FdmAP_KOLCE;
    std::string FTyp;
    std::int64_t FPacjent = 0;
    std::int64_t FZlecenie = 0;
    int FRodzajWysylki = -2;
    bool FWysylka = false;
    bool FWyslane = false;
    bool FZmianaStanu = false;
    bool FResult = false;
    bool FPodstawaPrzyjeciaZainstalowana = false;
    bool FAdresZamieszkania = false;
    std::vector<TQelDBEdit*> adres_;
    // The patient ("P") and order ("Z") controls and their fields.
    std::vector<std::pair<QWidget*, std::pair<std::string, std::string>>> wiazania_;
};

// Registers the dialog by name.
void ZarejestrujAP_KOLCE();

} // namespace qel
