#pragma once
// "Elektroniczna dokumentacja medyczna": the one dialog through which the
// office reports a patient's care to P1. It lists what was sent for the
// patient and the current event, sends the current visit (or a day's visits
// in bulk) and keeps the bulk log, which it saves and prints. The send
// state and the rules of the resources live in the send object
// (TobjWysylkaZdarzen); the dialog works only through it and the events
// module. Arguments: 0 the mode ("G" office visit, "O" hospital stay, "I"
// admission room), 1 bulk; the parameter object is the visit context.
#include "QelForms.h"
#include "oEdmSoap.h"
#include "oWysylkaZdarzen.h"
#include "oWysylkiZdarzen.h"
#include "oDokumentyEDM.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrinter;
class QTabWidget;
class QTimeEdit;

namespace qel {

class TdmZdarzMed;
class TobjDaneWizyty;
class TobjPrzychodni;
class TQelDBGrid;
using p1::TobjWysylkaZdarzen;

// The P1 context of the logged-in user: the program's session, parameters,
// variables, user and organisational unit.
P1Context KontekstProgramu();

// ISO 3166-1 two-letter to three-letter codes of the countries whose
// insurance documents the entitlement names (section "[UE_KODY]").
const std::string& SlownikKodowUE();

// The settings of the medical documentation's channel with P1 the dialog
// builds its events module with: the program's [P1] variables and the dump
// folder of system.ini; replaceable (tests point it at a loopback P1 and
// trust its CA beside the system's store).
std::function<p1::UstawieniaEdm()>& UstawieniaEdmOkna();

class TdlgEDM : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgEDM(QWidget* parent = nullptr);
    ~TdlgEDM() override;
    void Install() override;

    // The top panel and the pages.
    QLabel* lbPacjent = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget *NDozodor = nullptr, *NOddzial = nullptr, *NIzba = nullptr, *NZbiorczoGab = nullptr,
            *NZbiorczoOddzial = nullptr;
    QTabWidget* pgWyniki = nullptr;
    QWidget *NWIndywidualnie = nullptr, *NWZbiorczo = nullptr;
    // NDozodor
    QDateEdit* Prz_data = nullptr;
    QTimeEdit* Prz_czas = nullptr;
    QLineEdit* RPR_wersja = nullptr;
    QLabel* lbILK = nullptr;
    QLineEdit* Rpr_ILK_wersja = nullptr;
    QComboBox* RPR_DziedzinaMed = nullptr;
    QPlainTextEdit* RPR_PowodZmian = nullptr;
    // NOddzial
    QDateEdit *OPrz_data = nullptr, *OWYP_DATA = nullptr;
    QTimeEdit *OPrz_czas = nullptr, *OWyp_czas = nullptr;
    QLineEdit* ODZ_wersja = nullptr;
    QLabel* lbILS = nullptr;
    QLineEdit* RSP_ILS_wersja = nullptr;
    QComboBox* RSP_DziedzinaMed = nullptr;
    QPlainTextEdit* RSP_PowodZmian = nullptr;
    // NIzba
    QDateEdit* IZgl_data = nullptr;
    QTimeEdit* IZgl_czas = nullptr;
    QLineEdit* IZP_wersja = nullptr;
    QLabel* lbODP = nullptr;
    QLineEdit* IZP_ODP_wersja = nullptr;
    QComboBox* IZP_DziedzinaMed = nullptr;
    QPlainTextEdit* IZP_PowodZmian = nullptr;
    // The bulk pages
    QDateEdit* DataZbiorczoGab = nullptr;
    TQelDBGrid* DataList = nullptr;
    QDateEdit* DataZbiorczoOddzial = nullptr;
    TQelDBGrid* DataListOddzial = nullptr;
    // The results
    TQelDBGrid* grdZdarzenia = nullptr;
    QPlainTextEdit* WynikiZbiorczo = nullptr;
    // The hidden service panel.
    QWidget* pnlSerwis = nullptr;
    QPushButton *EDMGenerujToken = nullptr, *PobierzDokument = nullptr, *WyszukajDokumenty = nullptr,
                *btnTest = nullptr;
    QLineEdit *edRepozytorium = nullptr, *edDokument = nullptr;
    QLabel* StatusLabel = nullptr;
    QPushButton *btnDrukuj = nullptr, *btnDoPliku = nullptr;

    TQelAction *acnZDM_RuchPrzychodni = nullptr, *acnZDM_RuchSzpitala = nullptr, *acnZDM_IzbaPrzyjec = nullptr,
               *acnZDM_RP_zbiorczo = nullptr, *acnZDM_OD_zbiorczo = nullptr, *acnZDM_przerwij = nullptr,
               *acnZDM_InfoDlaKierujacego = nullptr, *acnZDM_InfoLeczSzpitalnego = nullptr,
               *acnZDM_OdmowaPrzyjecia = nullptr, *acnDoPliku = nullptr, *acnDrukuj = nullptr,
               *acnGridEnabled = nullptr;

    // The report component's additional data: the section "[UE_KODY]".
    std::string Slowniki;

    TobjWysylkaZdarzen* Wysylka() const { return wysylka_.get(); }
    TdmZdarzMed* dmZdarzMed() const { return dm_.get(); }
    char Modul() const { return modul_; }
    // The EDM repository and on-line sending of the documents.
    std::string FRepozytorium = "1.4.6.4.7.2.8";
    bool FOnLine = true;
    bool Zbiorczo() const { return zbiorczo_; }

    void UstawStatus(const std::string& tekst);
    void DopiszWynik(const std::string& tekst, bool doOstatniej = false);
    void WczytajBiezaceZdarzenie();
    void OtworzWykazWizyt();
    // The ward's discharges of the bulk date (mode "O").
    void OtworzWykazWypisow();
    void grdZdarzeniaDblClick();
    void ActionListQelTestForm();
    // The hidden service panel: the EDM token ("READ"), a document fetched
    // from the repository, the patient's documents searched, and the FHIR
    // token with the patient's resource.
    void EDMGenerujTokenClick();
    void PobierzDokumentClick();
    void WyszukajDokumentyClick();
    void btnTestClick();
    // The frame of a send: the event reserved, the cursor and the states
    // while it runs, everything restored on every path.
    void RamkaWysylki(const std::function<void()>& praca, bool czyscStatus);

    // Writes the bulk log's lines to the file; prints them, 10 points, 50
    // lines a page.
    void ZapiszWyniki(const std::string& plik);
    void DrukujWyniki(QPrinter& drukarka) const;
    // The save dialog ("Pliki tekstowe|*.txt"); empty cancels.
    std::function<std::string()> WybierzPlik;
    // The printer made ready: the default one; tests print to a file.
    std::function<void(QPrinter&)> UstawDrukarke;

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Pytanie(const std::string& tekst);
    // The EDM documents ("ILK", "ILS", "ODP"): the question and the reason
    // of a change, then the send of the current event's document.
    void PrzedDokumentem(const std::string& rodzaj);
    void WyslijDokument(const std::string& rodzaj);
    void WyslijZdarzenie(const std::string& tytul);
    // The send of the mode's current event in the send's frame.
    void WyslijBiezace(bool czyscStatus);
    // The send of the current clinic visit (its questions and message are
    // the action's).
    void WyslijWizyte();
    // The send of the current hospital stay or admission-room stay.
    void WyslijPobyt();
    // The bulk run over the day's visits.
    void WyslijWizytyZbiorczo();
    // The bulk run over the day's ward discharges.
    void WyslijWypisyZbiorczo();
    // A bulk run over the list: each row opened, its event read and sent,
    // its outcome on its log line; what the last row opened closed at the end.
    void WyslijListeZbiorczo(TQelClientDataSet& lista, TQelDBGrid& siatka, const std::string& naglowek,
                             const std::string& wyslano, const std::function<void()>& otworzWiersz,
                             const std::function<void()>& zamknij);
    void PrzetworzZdarzenia();
    // Modes "O" and "I": the patient, the hospital movement or the
    // admission-room stay and what was recorded of them.
    void WczytajBiezacyPobyt();

    std::unique_ptr<TdmZdarzMed> dm_;
    std::unique_ptr<TobjWysylkaZdarzen> wysylka_;
    std::unique_ptr<p1::TobjDokumentyEDM> dokumenty_;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    TobjPrzychodni* obj_ = nullptr;
    std::unique_ptr<p1::KontrolerSzpitalaEDM> wlasnySzpital_;
    p1::KontrolerSzpitalaEDM* szpital_ = nullptr;
    TQelOpenDataObject FOpenDataObject;
    char modul_ = 'G';
    bool zbiorczo_ = false;
    bool przetwarzanie_ = false;
    bool FRpr_ILK_jest = false, FRsp_ILS_jest = false, FIzp_ODP_jest = false;
};

} // namespace qel
