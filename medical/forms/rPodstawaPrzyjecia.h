#pragma once
// The admission-basis frame the visit, registration and admission forms
// embed: payer, basis, referral, visit type and programme, the insurance
// document, the patient's declarations and insurance (read-only), the
// statement data, the reuse of an earlier referral and the blinking
// warnings line. It edits records its owner holds and saves; it never posts
// them itself.
#include "PodstawaPrzyjeciaWizyty.h"
#include "QelActions.h"
#include "QelForms.h"
#include "QelProgram.h"

#include <QFrame>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace qel {

class TQelCheckListBox;
class TQelDBButtonedEdit;
class TQelDBCheckListBox;
class TQelDBComboBox;
class TQelDBDate;
class TQelDBEdit;
class TdmPacjenci;
class TdmRuchPrzychodni;
class TfrmFirmy;
class TfrmOsobyTemplate;
class TobjDaneWizyty;
class TskFirmy;
class TskJednFirm;
class TskOsoby;
class TskPacjenci;
class TskSkierowania;
class TskUbezp_UE;
class TskZaklady;
class TtrSeekKodTeryt;

// The ticks of the warnings line; the default is a Qt timer. Tests hand in
// their own and tick it by hand.
class TaktUwag {
public:
    virtual ~TaktUwag() = default;
    virtual void Start(int milisekundy, std::function<void()> takt) = 0;
    virtual void Stop() = 0;
};

// What the frame reads from the running program; by default taken from it
// at Install (an empty environment without a program).
struct OtoczeniePodstawy {
    // The user's right (tab, right, accepted values).
    std::function<bool(const std::string& zakladka, const std::string& prawo, const std::string& wartosci)> Prawo;
    std::string Program;             // the program's id ("DOZODOR", "VOVAREVARED", "IZBAPRZYJEC")
    TQelServiceLogin Ewus;           // the eWUŚ login of the program
    std::int64_t WlasnaFirma = 0;    // [Firma] Klucz of the program variables
    // Shows a patient module in the patient form modally; true when the
    // user confirmed. Null: the form is not available here.
    std::function<bool(TdmPacjenci& modul, bool nowy)> FormularzPacjenta;
};
OtoczeniePodstawy OtoczenieProgramu();
// The patient form the running program offers the frame (set by the program
// at its start); OtoczenieProgramu hands it on. Unset: not available.
std::function<bool(TdmPacjenci& modul, bool nowy)>& FormularzPacjentaProgramu();

class TrmkPodstawaPrzyjecia : public QFrame {
    Q_OBJECT
public:
    explicit TrmkPodstawaPrzyjecia(QWidget* parent = nullptr, std::unique_ptr<TaktUwag> takt = nullptr);
    ~TrmkPodstawaPrzyjecia() override;

    // Binds the frame to the visit object and the records (the basis may be
    // null; the insurance record may be the basis itself).
    void Install(TobjDaneWizyty* AobjDaneWizyty, TQelClientDataSet* APodstawa, TQelClientDataSet* AUbezpieczenie,
                 bool AUserEdit, bool AVovarevared, bool AUprawnieniaDodatkowe);
    void Uprawnienia(bool AUserEdit);
    bool Blokada = false;
    std::int64_t SkierowaniaDlaZakladu = 0;

    // The environment; set before Install to replace the program's.
    void UstawOtoczenie(OtoczeniePodstawy o) { otoczenie_ = std::move(o); wlasneOtoczenie_ = true; }
    const OtoczeniePodstawy& Otoczenie() const { return otoczenie_; }

    TQelActionList* ActionList() const { return actions_; }
    // Recomputes the action states and what follows them.
    void UpdateFormState();

    // --- the bound records
    TobjDaneWizyty* objDaneWizyty() const { return FobjDaneWizyty; }
    TQelClientDataSet* dsPodstawa() const { return podstawa_; }
    TQelClientDataSet* dsUbezpieczenie() const { return ubezpieczenie_; }
    TQelClientDataSet* dsPacjenci() const { return pacjenci_; }
    // The change rules bound to the basis and insurance records at Install.
    const std::vector<std::string>& RegulyPodstawy() const { return regulyPodstawy_; }
    const std::vector<std::string>& RegulyUbezpieczenia() const { return regulyUbezpieczenia_; }

    // --- the referral commands
    void SzukajLekarza();
    void NowyLekarz();
    void EdycjaLekarza();
    void WyczyscLekarza();
    void SzukajFirmy();
    void NowaFirma();
    void EdycjaFirmy();
    void WyczyscFirme();
    // Enter in the contract code.
    void KontraktEnter();
    void WybierzJednostke();
    void WyczyscJednostke();
    void WybierzGmine();
    void WyczyscGmine();
    void WybierzUbezpieczycielaUE();
    void SprawdzUprawnienia();
    void WyborUbezpieczyciela();
    void NowyUbezpieczyciel();
    void DaneUbezpieczyciela();
    void WyczyscUbezpieczyciela();
    void UsunSkierowanie();
    // Reuse of an earlier referral in the mode given (0 earlier visits,
    // 1 bookings, 2 referrals fetched from P1).
    void UbiegleSkierowania(int tryb, bool ignorujInformacje);
    int TrybUbSkierowania() const { return FTrybUbSkierowania; }
    bool IgnorujInformacjeDlaKierujacego() const { return FIgnorujInformacjeDlaKierujacego; }
    // One tick of the warnings line.
    void Timer1Timer();
    // A click on the warnings line.
    void LUwagiClick();
    // The page of the insurance document shown now ("" when none).
    std::string StronaDokumentu() const;
    static constexpr int kTaktUwag = 1200;

    // The frame's actions and widgets by their names, for the tests (the
    // program window's Akcja does the same); null when there is none.
    TQelAction* Akcja(const std::string& nazwa) const;
    template <class W = QWidget>
    W* Kontrolka(const std::string& nazwa) const
    {
        return findChild<W*>(QString::fromStdString(nazwa));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- controls
    QTabWidget* pcPodstawa = nullptr;
    QWidget* tsPodstawa = nullptr;
    QWidget* tsUprawnienia = nullptr;
    QWidget* tsPacjent = nullptr;
    QWidget* tsOswiadczenie = nullptr;
    TQelDBComboBox* cbPlatnik = nullptr;
    TQelDBComboBox* cbOddzial = nullptr;
    TQelDBComboBox* cbPodstawa = nullptr;
    TQelDBDate* deSkrData = nullptr;
    TQelDBButtonedEdit* edLekarz = nullptr;
    TQelDBEdit* edLekNi = nullptr;
    TQelDBEdit* edLekNr = nullptr;
    TQelDBComboBox* cbLekTp = nullptr;
    TQelDBEdit* edKontrakt = nullptr;
    TQelDBButtonedEdit* edFirma = nullptr;
    TQelDBEdit* edJedn = nullptr;
    TQelDBEdit* edJednVIII = nullptr;
    TQelDBButtonedEdit* edZaklad = nullptr;
    TQelDBComboBox* cbTypWizyty = nullptr;
    TQelDBComboBox* cbProgram = nullptr;
    QLabel* lbNumerZgl = nullptr;
    TQelDBEdit* edNumerZgl = nullptr;
    TQelDBCheckListBox* clbKryteria = nullptr;
    QPushButton* btnSkierowanieP1 = nullptr;

    TQelDBComboBox* cbPlatnikU = nullptr;
    TQelDBComboBox* cbOddzialU = nullptr;
    TQelDBComboBox* cbTytul = nullptr;
    TQelDBComboBox* cbTypDokum = nullptr;
    TQelDBButtonedEdit* edGmina = nullptr;
    TQelDBEdit* edGminaKod = nullptr;
    TQelDBEdit* edGminaOrgan = nullptr;
    TQelDBEdit* edFirmaKod = nullptr;
    TQelDBEdit* edFirmaAkronim = nullptr;
    TQelDBEdit* edFirmaCwu = nullptr;
    QPushButton* btnKodCwu = nullptr;
    TQelDBComboBox* cbPanstwo = nullptr;
    TQelDBDate* dePoczatek = nullptr;
    TQelDBDate* deKoniec = nullptr;
    QStackedWidget* pcDokument = nullptr;

    QPushButton* btnSprawdzUprawnienia = nullptr;
    TQelDBButtonedEdit* edUbezpieczyciel = nullptr;
    QWidget* pnlOpiekun = nullptr;

    QWidget* pnlDol = nullptr;
    QLabel* LUwagi = nullptr;
    QLabel* LUwagiSkr = nullptr;
    QPushButton* btnUbiegleSkierowania = nullptr;
    QMenu* pmUbiegleSkierowania = nullptr;

    // --- actions
    TQelAction* actSzukajLekarza = nullptr;
    TQelAction* actNowyLekarz = nullptr;
    TQelAction* actEdycjaLekarza = nullptr;
    TQelAction* actSzukajFirmy = nullptr;
    TQelAction* actNowaFirma = nullptr;
    TQelAction* actEdycjaFirmy = nullptr;
    TQelAction* actKodCwu = nullptr;
    TQelAction* actWyborUbezpieczyciela = nullptr;
    TQelAction* actNowyUbezpieczyciel = nullptr;
    TQelAction* actDaneUbezpieczyciela = nullptr;
    TQelAction* actUsunSkierowanie = nullptr;
    TQelAction* actZOdbytych = nullptr;
    TQelAction* actZOdbytychIgnoruj = nullptr;
    TQelAction* actZRezerwacji = nullptr;
    TQelAction* actZP1 = nullptr;
    TQelAction* actUbiegleSkierowania = nullptr;
    TQelAction* actSkierowanieP1 = nullptr;
    TQelAction* actCanEdit = nullptr;
    TQelAction* actOkres = nullptr;

    // --- look-ups and forms it opens
    FormRef<TskOsoby> skOsoby;
    FormRef<TskFirmy> skFirmy;
    FormRef<TskZaklady> skZaklady;
    FormRef<TskJednFirm> skJednFirm;
    FormRef<TskPacjenci> skPacjenci;
    FormRef<TskSkierowania> skSkierowania;
    FormRef<TskUbezp_UE> skUbezp_UE;
    FormRef<TtrSeekKodTeryt> FtrSeekKodTeryt;
    FormRef<TfrmOsobyTemplate> frmOsoby;
    FormRef<TfrmFirmy> frmFirmy;

    void OdlaczObserwatorow();
    void NazwijKontrolki();
    void Zbuduj();
    void ZbudujPodstawe();
    void ZbudujUprawnienia();
    void ZbudujPacjenta();
    void ZbudujOswiadczenie();
    void ZbudujDol();
    void ZbudujAkcje();
    void TestForm(TQelActionList& list);
    void Powiaz();
    void PokazDokument();
    bool CanEdit() const;
    // The basis in edit (the referral commands write there).
    TQelClientDataSet& PodstawaDoEdycji();
    void UstawOsobe(std::int64_t klucz);
    void UstawFirme(std::int64_t klucz);
    std::int64_t Int(TQelClientDataSet* ds, const char* pole) const;
    TdmPodstawaPrzyjecia& Dane();
    void OdswiezOpisJednostki();

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    TdmRuchPrzychodni* FdmRuchPrzychodni = nullptr;
    TQelClientDataSet* podstawa_ = nullptr;
    TQelClientDataSet* ubezpieczenie_ = nullptr;
    TQelClientDataSet* pacjenci_ = nullptr;
    bool FVovarevared = false;
    bool FUprawnieniaDodatkowe = false;
    bool FUwagiWidac = false;
    int FTrybUbSkierowania = 0;
    bool FIgnorujInformacjeDlaKierujacego = false;
    std::vector<std::string> regulyPodstawy_, regulyUbezpieczenia_;

    OtoczeniePodstawy otoczenie_;
    bool wlasneOtoczenie_ = false;
    bool stan_ = false;   // a recomputation is queued
    std::vector<std::pair<TQelClientDataSet*, int>> obserwatorzy_;
    TQelActionList* actions_ = nullptr;
    std::unique_ptr<TaktUwag> takt_;
    std::unique_ptr<TdmPodstawaPrzyjecia> dane_;
    // Bindings of the controls: the record (0 basis, 1 insurance, 2
    // patient), the control and its field.
    struct Wiazanie {
        int zrodlo;
        QWidget* kontrolka;
        std::string pole;
        std::string opis;   // description field of a buttoned edit
    };
    std::vector<Wiazanie> wiazania_;
    std::vector<std::pair<std::string, QWidget*>> stronyDokumentu_;
};

} // namespace qel
