#pragma once
// The main window of Vovarevared, the clinic's registration desk: the login
// step builds the desk's visit controller and the user's states, the menu
// of registration units offers the units; the chosen unit docks the visit
// and patient forms, the schedule board and the call-centre panel. The data
// modules TdmDataBase and TdmSystem come from the entry block.
#include "ObslugaRejestracji.h"
#include "QelProg.h"
#include "QelProgram.h"
#include "QelProgramSession.h"
#include "fPacjenci.h"
#include "oVovarevared.h"
#include "sPacjenci.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace qel {

class ProgramControlSources;
struct PortaleProgramu;

class TobjPrzychodni;
class TdmDeklaracjeNFZ;
class SprawdzeniaDeklaracjiNFZ;
class TQelSqlProvider;
class TQelDBAction;
class QelObject;

class TprgVovarevared : public TqelProg {
    Q_OBJECT
public:
    explicit TprgVovarevared(QWidget* parent = nullptr);
    ~TprgVovarevared() override;

    void FormCreate(const std::vector<std::string>& arguments) override;
    // At logout the controller lets go of its locks while the connection
    // still stands: it goes with the forms.
    void CloseChildForms() override;

    TQelProgram& Program() { return *program_; }
    // The desk's visit controller: made at login, freed at logout.
    TobjPrzychodni* ObiektPrzychodni() const { return obj_.get(); }
    TdmDeklaracjeNFZ* DeklaracjeNFZ() const { return deklaracje_.get(); }
    // "Wybierz rejestrację" of the main menu and the popup of "Rejestracja".
    QMenu* MenuRejestracji() const { return mitRejestracja_; }
    QMenu* PopupRejestracji() const { return mnRejestracja_; }
    QDateEdit* DataRejestracji() const { return dataRejestracji_; }
    QLabel* LEdycja() const { return lEdycja_; }
    QLineEdit* PolePesel() const { return edPesel_; }
    QLineEdit* PoleNumeru() const { return edNumer_; }
    QWidget* PanelPacjenta() const { return cpPacjent_; }
    QWidget* PanelRejestracji() const { return cpRejestracja_; }
    // The window's action of that name (null when none).
    TQelCustomAction* Akcja(const std::string& nazwa) const;
    // Recomputes the states now (the framework runs it on every refresh).
    void OdswiezStany() { ActionList()->UpdateFormState(true, false); }

    // --- login step and unit choice
    void WyborRejestracji(int klucz, const std::string& nazwa);
    void UstawPrawaEwus();
    void DataRejestracjiChange();
    void ZamknijFormatkiPacjenta();
    // The patient panel opened: the declarations only when connected in a
    // primary-care clinic.
    void cpPacjentExpand();
    void WyczyscPacjenta();
    void PokazDaneOsobowe();
    // Raises "Najpierw proszę zakończyć lub anulować edycję" while editing.
    void FormCloseQuery();
    // What the unit choice could not open yet (a form another part builds),
    // told once in the status line.
    std::string BrakujaceOkna() const { return brakujace_; }
    // The names the unit choice asked for, in order (kept for the tests of
    // the order of docking).
    const std::vector<std::string>& OtwieraneOkna() const { return otwierane_; }

    // --- patient and visit actions
    void SzukajWgPesel(const std::string& tekst);
    void SzukajWgNumeru(const std::string& tekst);
    void NowyPacjent();
    void SzukajPacjenta();
    void UtworzWizyte();
    void ZapiszWizyte();
    void AnulujWizyte();
    bool PytanieUsuniecia();
    void UsunWizyte();
    void PokazWizyte();
    void PoprzedniaWizyta();
    void HistoriaPobytow();
    void PokazGrafik();
    void UmowaZFirma();
    void Rezerwa();
    void Drukuj();
    // The order to the laboratory of that key (an item of the laboratory
    // menus).
    void ZlecenieDoLaboratorium(int laboratorium);
    // --- results handed back by other forms
    void PobytWybrany(TqelForm& forma);
    void ZlecenieRezerwoweWybrane(TqelForm& forma);
    // The patient chosen in the clinic statistics printouts, the received
    // SMS form and the declaration printouts.
    void PacjentZZestawien(std::int64_t pacjent);
    void PacjentZSMS(std::int64_t pacjent);
    void PacjentZDeklaracji(std::int64_t pacjent);
    // Brings the call-centre panel forward (the schedule board calls it).
    void CentralaTelSetFocus();
    void Dokumenty();
    // What the installation defines for the desk, counted at login.
    const DefinicjeRejestracji& Definicje() const { return definicje_; }
    // The laboratories of the menus, as the user reads them.
    QMenu* MenuLaboratoriow() const { return mnLaboratorium_; }
    QMenu* MenuDoLaboratorium() const { return mnDoLaboratorium_; }

    // --- the forms the menus open
    // The form of that class the window opened and keeps (null when none).
    QWidget* OknoFormy(const std::string& klasa) const;
    void KartyPacjenta();
    void RozliczeniePacjenta();
    void Fakturowanie();
    // The user data dialog of a service ("EWUS", "KOLCE", "DILO") for the
    // user and the NFZ installation; true on OK. Empty: the stand-in.
    using ZmianaHaslaUslugi = std::function<bool(std::int64_t uzytkownik, int instalacja, const std::string& usluga)>;
    static ZmianaHaslaUslugi& ZmianaHasla();
    // What a dialog that may clear the desk calls on its cancel, set only
    // while such a dialog is shown.
    std::function<void()> OnNotModalCancel;

    FormRef<TqelForm> FRejestracja;
    FormRef<TqelForm> FPacjenci;
    FormRef<TqelForm> FGrafikPracyPrzychodni;
    FormRef<TqelForm> FCentralaTel;
    FormRef<TskPacjenci> skPacjenci;
    FormRef<TqelForm> skPobytyRejestracji;
    FormRef<TqelForm> FDrukowanie;
    FormRef<TqelForm> FDokumenty;

protected:
    void ActionListQelTestForm() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UtworzAkcje();
    void UtworzPanele();
    void KrokLogowania();
    void UtworzObiektPrzychodni();
    void ZwolnijObiektPrzychodni();
    void OtworzDokowana(const std::string& nazwa, const std::string& tytul, FormRef<TqelForm>& forma,
                        const FormOptions& opcje);
    void Zwiaz(std::int64_t pacjent, std::int64_t pobyt, bool zapisNowego);
    void OtworzDeklaracje(bool zawsze = false);
    QPushButton* Przycisk(QWidget* panel, const char* akcja, const char* nazwa);
    // Its page of the page control activated, or the floating form focused.
    void Przywolaj(QWidget* forma);
    // A patient chosen in another form, while a unit is chosen.
    void PacjentZFormy(std::int64_t pacjent, bool daneOsobowe);
    bool UtworzMenuLaboratoriow();
    enum class Sposob { Dokowana, Plywajaca, Modalna };
    // The one way the menus open a form by name: docked, floating or modal,
    // with the controller or another parameter object, the unit when asked,
    // the arguments; a visible form is brought forward, never made twice.
    bool Otworz(const std::string& klasa, const std::string& tytul, Sposob sposob, TQelOpenDataObject* parametry,
                bool jednostka, Args args, bool zachowaj = false, FormEvent poOK = {});
    void ZwolnijFormatke(const std::string& klasa);
    void UtworzAkcjeFormatek();
    void UtworzMenuGlowne();
    void ZmienHasloUslugi(const char* usluga, const std::string& tytul);
    void DialogCzyszczacy(const std::string& klasa, const std::string& tytul);
    int DzienRozliczenia() const;
    Args ArgumentyRozliczenia() const;
    // The current stay's referring firm (SKR_FIRMA), empty without one.
    std::string FirmaRozliczenia() const;

    std::unique_ptr<TQelProgram> program_;
    // The dictionaries and rights the controls read, while logged in.
    std::unique_ptr<ProgramControlSources> controlSources_;
    std::shared_ptr<ProgramSession> session_;
    // The insurance check through the NFZ broker, used by the session object.
    std::unique_ptr<SprawdzanieUprawnienEWUS> uprawnieniaEWUS_;
    // The two portals of the visit context and of the working-time pages,
    // made at login as the office makes them.
    std::unique_ptr<PortaleProgramu> portale_;
    std::unique_ptr<TobjPrzychodni> obj_;
    // The declarations' NFZ checks on their own query, outliving the module.
    TQelSqlProvider* nfzProvider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> nfzQuery_;
    std::unique_ptr<SprawdzeniaDeklaracjiNFZ> sprawdzeniaDeklaracji_;
    std::unique_ptr<TdmDeklaracjeNFZ> deklaracje_;
    std::unique_ptr<QelObject> deklaracjeNazwa_;
    std::unique_ptr<class WyszukiwaniePacjentaWOknie> wyszukiwanie_;
    QMenu* menuRejestracja_ = nullptr;
    QMenu* mitRejestracja_ = nullptr;
    QMenu* mnRejestracja_ = nullptr;
    QToolButton* btnRejestracja_ = nullptr;
    QToolButton* btnDoLaboratorium_ = nullptr;
    QMenu* mnLaboratorium_ = nullptr;
    QMenu* mnDoLaboratorium_ = nullptr;
    QWidget* cpPacjent_ = nullptr;
    QWidget* cpRejestracja_ = nullptr;
    QDateEdit* dataRejestracji_ = nullptr;
    QLabel* lEdycja_ = nullptr;
    QLineEdit* edPesel_ = nullptr;
    QLineEdit* edNumer_ = nullptr;
    TQelDBAction* actZapisz_ = nullptr;
    TQelDBAction* actUsun_ = nullptr;
    std::string brakujace_;
    std::map<std::string, FormRef<TqelForm>> okna_;
    std::vector<std::string> otwierane_;
    bool FSaKartyPacjenta = false;
    DefinicjeRejestracji definicje_;
};

} // namespace qel
