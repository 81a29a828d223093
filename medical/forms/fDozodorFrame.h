#pragma once
// "Dozodor lekarski": an office for one visit inside its own window, opened
// from a printed visit outside the office main window. It owns its session
// object and services module and docks the visit (basic data only), the
// procedures, the office services and the patient form over that visit.
#include "QelFrame.h"
#include "ZestawieniaDozodoru.h"
#include "oDaneWizyty.h"

#include <functional>
#include <memory>
#include <string>

class QStatusBar;
class QTimer;

namespace qel {

class Connection;
class PoleNazwane;
class TdmHistoria;
class TdmRuchPrzychodni;
class TdmSwiadczeniaPacjenta;
class TdmSystem;
class TfrmDozodor;
class TfrmPacjenci;
class TfrmProceduryDozodoru;
class TfrmSwiadczeniaDozodoru;
class TobjPrzychodni;
template <class T> struct ModulNazwany;

// What the frame's own session object is made of: the program's database,
// its visit context, the connection the locks are taken on and the user.
struct SrodowiskoRamkiDozodoru {
    TdmSystem* System = nullptr;
    KontekstWizyty Kontekst;
    Connection* Polaczenie = nullptr;
    int Uzytkownik = 0;
    std::string NazwaUzytkownika;
    int ConnectionId = 0;
};
// The same as the session object the opener works with.
SrodowiskoRamkiDozodoru SrodowiskoJakWObiekcie(TobjPrzychodni& wzor, const std::string& nazwaUzytkownika);

class TfrmDozodorFrame : public TqelFrame {
    Q_OBJECT
public:
    explicit TfrmDozodorFrame(SrodowiskoRamkiDozodoru srodowisko, QWidget* parent = nullptr);
    ~TfrmDozodorFrame() override;

    // Arguments: 0 the office, 1 the stay, 2 the visit, 3 the patient.
    void Install() override;
    using TqelForm::SetUserRights;
    void SetUserRights(const UserRightsRequest& request) override;
    // Refused while anything of the visit is edited; else the patient closes.
    void CheckClose() override;
    void FormActivate() override;
    void ZamknijPacjenta();
    // The 500 ms state handler; its errors go to the log.
    void TimerTimer();
    // Something of the visit is edited here: a docked form, the visit, the
    // patient, the medical record or the services.
    bool EdycjaWRamce();

    TobjPrzychodni& ObiektPrzychodni() const { return *FobjPrzychodni; }
    TdmSwiadczeniaPacjenta& dmSwiadczeniaPacjenta() const { return *FdmSwiadczeniaPacjenta; }
    // What the status line is computed from, as the session object has it now.
    StanWizytyRamki StanWizyty();

    QStatusBar* StatusBar = nullptr;
    QTimer* Timer = nullptr;

    QPointer<TfrmDozodor> FDozodor;
    QPointer<TfrmProceduryDozodoru> FProceduryDozodoru;
    QPointer<TfrmSwiadczeniaDozodoru> FSwiadczeniaDozodoru;
    QPointer<TfrmPacjenci> FPacjenci;

    std::int64_t FZaklad = 0;
    std::string FNazwaZakladu;
    std::string FGrupaZakladu;
    std::int64_t FPacjent = 0, FPobyt = 0, FWizyta = 0;
    bool FUtworzonoFormy = false;

protected:
    void ActionListQelTestForm() override;

private:
    void PierwszaInstalacja();
    void OdswiezFormy();
    // The visit's day (0 without a visit).
    TDateTime DzienWizyty() const;
    void UtworzFormy();
    void Dziennik(const std::string& linia);

    SrodowiskoRamkiDozodoru srodowisko_;
    std::unique_ptr<TobjPrzychodni> FobjPrzychodni;
    std::unique_ptr<TdmSwiadczeniaPacjenta> FdmSwiadczeniaPacjenta;
    std::unique_ptr<ModulNazwany<TdmSwiadczeniaPacjenta>> swiadczeniaNazwa_;
    std::unique_ptr<PoleNazwane> chorobaNazwa_;
    TdmRuchPrzychodni* FdmRuchPrzychodni = nullptr;
    TdmHistoria* FdmHistoria = nullptr;
    TdmHistoria* FdmBadanie = nullptr;
    bool pierwsza_ = true;
    bool niszczenie_ = false;
    std::string ostatniBlad_;
};

} // namespace qel
