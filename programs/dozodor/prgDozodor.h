#pragma once
// The main window of Dozodor: the login step builds the office session
// object, the user's states and the menu of offices; the chosen office docks
// the visit and patient forms. The data modules TdmDataBase and TdmSystem
// come from the entry block.
#include "QelProg.h"
#include "QelProgram.h"
#include "QelProgramSession.h"
#include "ObslugaDozodoru.h"
#include "WykazRuchuOddzialowego.h"
#include "fOsoby.h"
#include "fFirmy.h"
#include "fPacjenci.h"
#include "dlgReceptury.h"
#include "fZaklady.h"
#include "sFirmy.h"
#include "sPacjenci.h"
#include "sBazaLekow.h"
#include "sProcedury.h"
#include "sWyborCeny.h"
#include "tSeekICD10.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QTimer;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QUrl;

namespace qel {

class ProgramControlSources;
class TobjPrzychodni;
struct WizytaZListy;

// A row of the office's scheduled visits as the window takes it; `pacjent`
// is negative for a booking of the booking portal without a register
// patient, which the look-up's choice "Pacjent Znanego Lekarza" resolves
// ("Wyszukaj" or "Nowy").
struct ZlecenieZListy {
    std::int64_t klucz = 0;
    std::int64_t pacjent = 0;
    TDateTime naKiedy = 0;
    std::string ZNL_NazwImie, ZNL_NAZWISKO, ZNL_IMIE, ZNL_MAIL, ZNL_TELEFON;
    std::string wyborZNL;
};
class TestyNFZ;
class UslugiPacjentaNFZ;
class IdentyfikatoryTele;
class HarmonogramAgenta;
class PortalZlecen;
namespace portal {
class TdmTeleSerwer;
}
namespace booking {
class ZnanyLekarzZlecen;
}
class TdmRecepty;
class TdmSwiadczeniaPacjenta;
class ModulZwolnien;
class TQelClientDataSet;
class TQelSqlProvider;

// What the booking portal's form hands back on OK: the patient made
// current with the order and its date.
struct WynikZnanegoLekarza {
    std::int64_t pacjent = 0;
    std::int64_t zlecenie = 0;
    TDateTime naKiedy = 0;
};

// The clinician login page of the video-consultation service at the
// installation's address; anything but an https address is refused.
std::string AdresLogowaniaWideoKonsultacji(const std::string& adresUslugi);
// The kind letter the office's screens get: "O" wards, "Z" procedure rooms,
// else "G".
std::string RodzajJednostkiSesji(const TobjPrzychodni& obj);
// Enter without shift keys in the edit runs the search; leaving empties it.
void PodlaczWyszukiwanie(QLineEdit* edit, std::function<void(const std::string&)> szukaj);

// The printout and signing windows of the medical history by name, and the
// signing service behind the qualified signature.
void ZarejestrujOknaHistoriiChoroby(TQelProgram& program);

// The window's menus "Dozodor" and "Drukowanie" and its two category panels
// as data. A menu entry runs the action of that object name under its own
// caption (empty: the action's); an entry without an action is a separator;
// `podmenu` puts it into the sub-menu of that object name, made at its first
// entry with its caption from `podmenu`. A panel element is a button of an
// action, or, without one, the element its object name names: "edPesel" and
// "edNumer" the search edits (the caption their label), "btnArchiwum" the
// archive menu's button.
struct PozycjaMenuOkna {
    PozycjaMenuOkna(std::string a = {}, std::string t = {}, std::string p = {})
        : akcja(std::move(a)), tytul(std::move(t)), podmenu(std::move(p))
    {
    }
    std::string akcja;
    std::string tytul;
    std::string podmenu;
};
struct ElementPanelu {
    ElementPanelu(std::string a, std::string n, std::string t = {})
        : akcja(std::move(a)), nazwa(std::move(n)), tytul(std::move(t))
    {
    }
    std::string akcja;
    std::string nazwa;
    std::string tytul;
};
struct PlanMenuOkna {
    std::vector<PozycjaMenuOkna> dozodor, drukowanie;
    std::vector<std::pair<std::string, std::string>> podmenu;   // object name, caption
    std::vector<ElementPanelu> pacjent, wizyta;
};
// The office's own.
PlanMenuOkna PlanMenuDozodoru();
// The entries both programs' "Dozodor" menus hold after the first separator:
// the previous visit, the orders from registration, the e-referral and the
// archive's sub-menu.
std::vector<PozycjaMenuOkna> PozycjeWizytWczesniejszych();

class TprgDozodor;
// An action a sibling program adds to the office's: its object name,
// caption, states and work.
struct AkcjaWariantu {
    std::string nazwa, tytul, stany;
    std::function<void(TprgDozodor&)> praca;
};

// What a program built on the office window differs in: its identity, the
// visit controller's state, the unit groups of its menu with their rights
// tabs (empty: the office's, by the workstation's settings), the rights tab
// of a chosen unit by its group, the user groups who receive patients
// themselves and the receiving-person button's captions.
struct WariantDozodoru {
    std::string programId = "DOZODOR";
    std::string programName = "Dozodor lekarza / pielęgniarki";
    double wersja = 17.62;
    std::string stan = "DOZODORLEKARSKI";
    std::vector<std::pair<std::string, std::string>> grupyMenu;
    std::function<std::string(const std::string& grupaJednostki)> zakladkaJednostki;
    std::vector<std::string> grupyPrzyjmujacych = {"L", "P", "O", "F"};
    std::string przyciskOsoby = "Lekarz / pielęgniarka / fizjoterapeuta";
    std::string bezOsobyPrzyjmujacej = "Lekarz / pielęgniarka";
    // Its own actions, its menus and panels. An entry naming an action of
    // the office's gives it its own caption and states (an empty one keeps
    // the office's) and, with work, its own work.
    std::vector<AkcjaWariantu> akcje;
    PlanMenuOkna menu = PlanMenuDozodoru();
};

class TprgDozodor : public TqelProg {
    Q_OBJECT
public:
    explicit TprgDozodor(QWidget* parent = nullptr);
    // A sibling program on the office window.
    explicit TprgDozodor(WariantDozodoru wariant, QWidget* parent = nullptr);
    const WariantDozodoru& Wariant() const { return wariant_; }
    ~TprgDozodor() override;

    void FormCreate(const std::vector<std::string>& arguments) override;
    void CloseChildForms() override;

    TQelProgram& Program() { return *program_; }
    std::shared_ptr<ProgramSession> DozodorSession() const { return session_; }
    // "Wybierz dozodor" of the main menu and the popup of the "Dozodor" button.
    QMenu* MenuZakladow() const { return units_; }
    QToolButton* DozodorButton() const { return btnDozodor_; }
    QMenu* MenuKartotek() const { return registers_; }
    QMenu* MenuSlownikow() const { return dictionaries_; }
    QMenu* MenuDozodor() const { return dozodor_; }
    QMenu* MenuDrukowanie() const { return printing_; }
    // The patient look-up of the "Dozodor" menu; the chosen patient is shown
    // in the main window (until the patient form takes it).
    void SzukajPacjenta();
    FormRef<TskPacjenci> skPacjenci;
    // "&Nowy pacjent": the patient form, modal, on the office's patient
    // module with a new patient; "Dane osobowe": the patient form docked.
    // The chosen patient of "&Szukaj pacjenta" opens in the docked form.
    void NowyPacjent();
    void DaneOsobowe();
    // An earlier visit found by the office's look-ups becomes current: the
    // current service ends first.
    void WizytaWybrana(const WizytaZListy& wizyta);
    // "Pobyty archiwalne bieżącego pacjenta" / "...wskazanego pacjenta" /
    // "Dla podanego identyfikatora zestawu NFZ".
    void ArchiwumBiezacego();
    void ArchiwumWybranego();
    void ArchiwumNFZ();
    // "Zlecenia i grafiki pracy": docked, for the current office.
    void WykazyZlecen();
    // "Komunikaty dla rejestracji".
    void KomunikatyDlaRejestracji();
    // "Drukuj historię choroby" (the printout docked by name with the office's
    // report kinds) and "Podpis historii choroby" (the visit's document built,
    // then the signing dialog).
    void DrukujHistorieChoroby();
    void PodpisHistoriiChoroby();
    FormRef<TqelForm> FDrukHistorii;
    // "Historia choroby": the patient history browser, not docked, not modal.
    void HistoriaPacjenta();
    FormRef<TqelForm> FHistoriaPacjenta;
    // "Świadczenia NFZ": the office's services form of the visit, docked.
    void SwiadczeniaNFZ();
    void PokazPacjenta(std::int64_t klucz);
    FormRef<TfrmPacjenci> frmPacjenci;
    QLabel* PacjentLabel() const { return patientLabel_; }
    // The registers of the "Kartoteki" menu, docked: persons, firms, units.
    void KartotekaOsobowa();
    void KartotekaFirm();
    void JednostkiOrganizacyjne();
    FormRef<TfrmOsoby> frmKartotekaOsobowa;
    FormRef<TfrmFirmy> frmFirmy;
    FormRef<TfrmZaklady> frmZaklady;
    // The price choice of the sales price lists (today, no firm, no margin)
    // until the invoice forms call it.
    void WyborCeny();
    FormRef<TSkWyborCeny> skWyborCeny;
    TdmCennikiSprzedazy* CennikiSprzedazy() const { return cenniki_.get(); }
    // The medical dictionaries of the "Słowniki" menu, until the visit forms
    // open them.
    void WyborProcedury();
    void WyborRozpoznania();
    FormRef<TskProcedury> skProcedury;
    FormRef<TtrSeekICD10> trSeekICD10;
    // The drug registers, for browsing until the prescriptions form opens
    // them with its result handler.
    void WyborProduktuZBazyLekow();
    void WyborProduktuLeczniczego();
    void WyborLekuRefundowanego();
    FormRef<TskBazaLekow> skBazaLekow;
    FormRef<TskProduktyLecznicze> skProduktyLecznicze;
    FormRef<TskMZRefundacja> skMZRefundacja;
    // The people of the current office, docked ("Kartoteki").
    void OsobyZakladu();
    FormRef<PeopleListForm> frmOsoby;

    // --- the office
    // Ends the service of the patient, then makes the office current and
    // docks the visit and patient forms (opened by name).
    void WybierzDozodor(int key, const std::string& name);
    // Ends the service of the current visit (ATylkoWizyta) or patient; a No
    // to any question raises SilentAbort.
    void ZakonczObslugeWizyty(bool AZamknijZestawienia, bool ATylkoWizyta);
    // The visit form's three hooks: end the whole service and start the day
    // again; end the visit's service only; close the prescriptions form.
    void DozodorCloseTest();
    void DozodorNotModalCancel();
    void DozodorNotModalOK();
    // The prescriptions form of the window (closed before a visit is made).
    FormRef<TqelForm> FRecepty;
    void InicjujDzienPrzyjec();
    void UstawUprawnieniaEwus();
    void DataPrzyjeciaChange();
    // Raises "Najpierw proszę zakończyć lub anulować edycję" while editing.
    void FormCloseQuery();
    FormRef<TqelForm> FDozodor;
    FormRef<TqelForm> FPacjenci;
    FormRef<TqelForm> FSwiadczenia;
    // "Drukowanie" → "Pacjenci i zestawienia ruchu chorych": the office's
    // statistics, docked; a clicked visit comes back to WizytaZZestawienia.
    void ZestawieniaDozodoru();
    FormRef<class TprnZestawieniaDozodoru> prnZestawienia;
    QLabel* LEdycja() const { return lEdycja_; }
    QLabel* PanelStanu(int i) const { return panels_[i]; }
    // The NFZ error codes of the patient and the visit with their texts.
    void PokazBledyNFZ();
    QDateEdit* DataPrzyjecia() const { return deDataPrzyjecia_; }
    QPushButton* OsobaPrzyjmujacaButton() const { return btnOsoba_; }
    // The window's action of that name (null when none).
    TQelCustomAction* Akcja(const std::string& nazwa) const;
    // The entry of the menus "Dozodor" or "Drukowanie" that runs the action.
    QAction* PozycjaMenu(const std::string& nazwa) const;
    // An action the installation does not offer is kept out of the menus and
    // panels whatever its states say.
    void Zaoferuj(QAction* akcja, bool oferowana);
    static bool Oferowana(const QAction* akcja);
    // The office's screens opened by name, kept while open.
    bool OknoOtwarte(const std::string& nazwa) const;
    FormRef<TqelForm> Okno(const std::string& nazwa) const
    {
        auto it = okna_.find(nazwa);
        return it == okna_.end() ? FormRef<TqelForm>() : it->second;
    }
    // "Rozliczenie pacjenta" and "Fakturowanie": never open together.
    void RozliczeniePacjenta();
    void Fakturowanie();
    // "Znany Lekarz": only with the booking portal configured; its result
    // becomes the current patient with the order.
    void ZnanyLekarz();
    void ZnanyLekarzWybrany(const WynikZnanegoLekarza& wynik);
    // Opens an address in the desktop's browser (replaceable by tests).
    std::function<bool(const QUrl&)> OtworzAdres;
    // The user-data dialog in its eWUŚ mode of the registration part
    // (person key, NFZ installation; true on OK); unset: the stand-in.
    std::function<bool(int, int)> ZmianaHaslaEwus;
    // Enter in the PESEL and number edits.
    void SzukajWgPesel(const std::string& tekst);
    void SzukajWgNumeru(const std::string& tekst);
    // Result handlers of the look-ups.
    void PacjentSzpitalaWybrany(std::int64_t pacjent);
    void OsobaPrzyjmujacaWybrana(std::int64_t klucz, const std::string& nazwisko, const std::string& imie);
    void ZlecenieWybrane(const ZlecenieZListy& wiersz);
    // A visit clicked in the statistics printout (its OnNotModalOK).
    void WizytaZZestawienia(const WizytaZListy& wizyta);
    void PokazWizyte();
    // The register patient of a portal booking ("Wyszukaj": the patient
    // look-up, "Nowy": the patient form with the booking's data); 0 when
    // cancelled. Replaceable.
    std::function<std::int64_t(const ZlecenieZListy&)> PacjentRezerwacji;
    // The docked procedures form and the office's order list (by name).
    FormRef<TqelForm> FProcedury;
    FormRef<TqelForm> FZlecenia;
    // The look-ups kept by the window, released at every office choice.
    FormRef<TqelForm> skPobytyDozodoru;
    FormRef<TqelForm> skZleceniaDozodoru;
    FormRef<TskOsoby> skOsobyPrzyjmujace;
    // The window's actions by name (Akcja), the patient edits and the two
    // action panels; whether the booking portal is configured.
    QLineEdit* PolePesel() const { return edPesel; }
    QLineEdit* PoleNumeru() const { return edNumer; }
    QWidget* PanelPacjenta() const { return cpPacjent; }
    QWidget* PanelWizyty() const { return cpWizyta; }
    bool JestZnanyLekarz() const { return FJest_ZNL; }
    // Recomputes the states now (the framework runs it on every refresh).
    void OdswiezStany() { ActionListQelTestForm(); }
    // The office's visit controller: made at login, freed at logout; null
    // while nobody is logged in.
    TobjPrzychodni* ObiektPrzychodni() const { return objPrzychodni_.get(); }

protected:
    // A docked form opened by name in the current unit; true when open.
    bool OtworzDokowana(const std::string& nazwa, const std::string& tytul, Args args, TQelOpenDataObject* parametry);
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UtworzAkcjeOkna();
    void UtworzAkcjeMenu();
    void UtworzMenu();
    void UtworzPanele();
    void UtworzPanel(QWidget* panel, const std::vector<ElementPanelu>& elementy);
    QAction* DodajPozycje(QMenu* menu, TQelCustomAction* akcja, const char* tytul);
    QPushButton* DodajPrzycisk(QWidget* panel, QAction* akcja, const char* nazwa, const char* tytul);
    void DodajLustro(QAction* akcja, QObject* lustro);
    void OdswiezLustra(QAction* akcja);
    bool OtworzOkno(const std::string& nazwa, const std::string& tytul, Args args, TQelOpenDataObject* parametry,
                    bool zMastrem, bool zwolnij);
    void ZamknijOkno(const std::string& nazwa);
    TQelOpenDataObject* ObiektFinansow() const;
    Args ArgumentyJednostki() const;
    void PokazBiezacegoPacjenta();
    std::int64_t WybierzPacjentaRezerwacji(const ZlecenieZListy& wiersz);
    void PobytyArchiwalne(std::int64_t pacjent, const std::string& opis);
    // The arguments of the patient look-up of the window's actions.
    Args ArgumentyWyszukiwaniaPacjenta() const;
    void KrokLogowania();
    void UtworzObiektPrzychodni();
    void ZwolnijObiektPrzychodni();
    // What the framework takes from the logged-in program, set after the
    // login and taken back at logout.
    void ConnectServices();
    void ReleaseServices();

    // The P1 completion of e-referrals (a stand-in until the exchange is built).
    std::unique_ptr<RealizacjaESkierowania> RealizacjaP1;
    bool FJestNFZ = false;
    bool FSaBledyNFZ = false;
    bool FBrakPodpisu = true;
    bool FBlokadaTestow = false;
    bool FJest_ZNL = false;
    std::string FBledyPac, FBledyWizyty;
    // Screens of the office reached from the "Dozodor" menu (pMenuDozodoru);
    // each opens by name and tells the stand-in message until its screen is
    // registered.
    TQelAction* actRecepty = nullptr;
    TQelAction* actZwolnienia = nullptr;
    TQelAction* actDokumenty = nullptr;
    TQelAction* actRozliczenie = nullptr;
    TQelAction* actSwiadczeniaNFZ = nullptr;
    TQelAction* actPacjentSzpitala = nullptr;
    TQelAction* actZnanyLekarz = nullptr;
    // Patient and visit actions of the window (pAkcjeDozodoru.cpp) and its
    // panels.
    TQelAction* actNowyPacjent = nullptr;
    TQelAction* actSzukajPacjenta = nullptr;
    TQelAction* actOsobowe = nullptr;
    TQelAction* actOsobaPrzyjmujaca = nullptr;
    TQelDBAction* actUtworzWizyte = nullptr;
    TQelAction* actPokazWizyte = nullptr;
    TQelAction* actPoprzedniaWizyta = nullptr;
    TQelAction* actZRejestracji = nullptr;
    TQelAction* actWyczyscWizyte = nullptr;
    QLineEdit* edPesel = nullptr;
    QLineEdit* edNumer = nullptr;
    QWidget* cpPacjent = nullptr;
    QWidget* cpWizyta = nullptr;
    QAction* actZestawieniaDozodoru = nullptr;

    WariantDozodoru wariant_;
    std::unique_ptr<TQelProgram> program_;
    std::shared_ptr<ProgramSession> session_;
    std::unique_ptr<ProgramControlSources> controlSources_;
    TQelSqlProvider* promptProvider_ = nullptr;   // the system module's, for the memo prompts
    std::unique_ptr<TdmCennikiSprzedazy> cenniki_;   // made on the first price choice
    std::unique_ptr<CennikiSprzedazyDlaFormy> cennikiDlaFormy_;
    TQelOpenDataObject cennikiParam_;
    TQelSqlProvider* nfzProvider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> nfzQuery_;
    std::unique_ptr<TestyNFZ> testyNfz_;
    // The office's ward-list sources before the hospital ones were installed.
    ZrodloWykazuRuchuOddzialowego zrodloWykazuOddzialow_;
    ZrodloRuchuOddzialowegoPacjenta zrodloRuchuOddzialowego_;
    std::unique_ptr<UslugiPacjentaNFZ> uslugiPacjenta_;
    std::unique_ptr<IdentyfikatoryTele> identyfikatory_;
    // The portal agent and its timer (only where system.ini enables it), and
    // the orders' link to the portal.
    std::unique_ptr<portal::TdmTeleSerwer> agentPortalu_;
    std::unique_ptr<HarmonogramAgenta> harmonogramAgenta_;
    QTimer* zegarAgenta_ = nullptr;
    std::unique_ptr<PortalZlecen> portalZlecen_;
    // The orders' link to the booking portal.
    std::unique_ptr<booking::ZnanyLekarzZlecen> znanyLekarzZlecen_;
    void UruchomAgentaPortalu();
    // The insurance check through the NFZ broker; outlives the office object.
    std::unique_ptr<SprawdzanieUprawnienEWUS> uprawnieniaEWUS_;
    std::unique_ptr<TobjPrzychodni> objPrzychodni_;
    std::unique_ptr<TdmRecepty> recepty_;
    std::unique_ptr<TdmSwiadczeniaPacjenta> swiadczenia_;
    std::unique_ptr<QelObject> receptyNazwa_;
    std::unique_ptr<QelObject> swiadczeniaNazwa_;
    // The sick-leave module (a stand-in until that subsystem lands) and the
    // visit's main disease, lent by name through the session object.
    std::unique_ptr<ModulZwolnien> zwolnienia_;
    std::unique_ptr<QelObject> zwolnieniaNazwa_;
    std::unique_ptr<QelObject> chorobaNazwa_;
    std::unique_ptr<class WyszukiwaniePacjentaWOknie> wyszukiwanie_;
    std::unique_ptr<class KartyPacjentaGabinetu> karty_;
    QMenu* units_;
    QMenu* unitsPopup_ = nullptr;
    QToolButton* btnDozodor_ = nullptr;
    QLabel* lEdycja_ = nullptr;
    QLabel* panels_[3] = {};
    QDateEdit* deDataPrzyjecia_ = nullptr;
    QPushButton* btnOsoba_ = nullptr;
    QMenu* dozodor_;
    QMenu* printing_;
    QLabel* patientLabel_;
    QMenu* registers_;
    QMenu* dictionaries_;
    std::map<std::string, FormRef<TqelForm>> okna_;
    // Menu entries and panel buttons of each action.
    std::vector<std::pair<QAction*, QPointer<QObject>>> lustra_;
};

} // namespace qel
