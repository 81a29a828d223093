#pragma once
// "Telemedycyna": the doctor's window onto the online patient service. The
// chat series with patients (one a day per patient), their conversation and
// a box to send a new message, as a chat message or only as an SMS; new
// messages are fetched on the window's one-second timer. All traffic goes
// through the window's own portal client, agent and data module.
#include "QelForms.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTimer;

namespace qel {
class TQelClientDataSet;
}

namespace qel {

class TobjPrzychodni;
class TdmSystem;
class TdmPacjenci;

class TdmTeleClient;
namespace portal {
class TdmTeleDane;
class TdmTeleSerwer;
} // namespace portal

class TfrmTelemedycyna : public TqelForm {
    Q_OBJECT
public:
    static constexpr const char* kTytul = "Telemedycyna";
    // The longest text sent only as an SMS.
    static constexpr std::size_t kNajdluzszySms = 400;
    // After a fetch that failed for want of a connection the next waits.
    static constexpr std::chrono::seconds kPrzerwaPoBledzie{30};
    static constexpr long kCzasOczekiwania = 2500;

    using FabrykaAgenta = std::function<std::unique_ptr<portal::TdmTeleSerwer>(TdmSystem&)>;
    using Zegar = std::function<std::chrono::steady_clock::time_point()>;

    // agent: makes the portal agent of the installation; zegar: the steady
    // clock of the timer's pause (empty: the system's).
    explicit TfrmTelemedycyna(FabrykaAgenta agent, Zegar zegar = {}, QWidget* parent = nullptr);
    ~TfrmTelemedycyna() override;

    void Install() override;

    // The window's patient (0 or below: none) and its display name.
    void UstawPacjentaTele(std::int64_t pacjent, const std::string& nazwImie);
    std::int64_t Pacjent() const { return FPacjent; }

    // One tick of the one-second timer.
    void Tik();

protected:
    void ActionListQelTestForm() override;

private:
    struct Kontrolki;
    void ZbudujOkno();
    void ZbudujAkcje();
    bool ZalogujDoPortalu();
    void WylogujZPortalu();
    void OtworzWykazy();
    void PokazKonwersacje();
    void Wyslij();
    void PokazZamowienie();
    void DoRecepty();
    void PokazOpinie();
    void PobierzOpinie();
    // The plan of dates of the window's patient.
    void ZbudujTerminarz();
    void PobierzTerminarz();
    void NowaPozycjaTerminarza();
    void UsunPozycjeTerminarza();
    void StanyTerminarza();
    void WyczyscMenuTerminarza();
    void UtworzMenuTerminarza();
    void NoweZKarty(std::int64_t karta);
    // The patient choice: the look-up, the menu of the patient and those
    // insured through him, the entry chosen from it.
    void SzukajPacjenta();
    void UtworzMenuPacjentow();
    void WybierzPacjenta(std::int64_t pacjent);
    bool Polaczono();
    std::chrono::steady_clock::time_point Teraz() const;

    std::unique_ptr<Kontrolki> k_;
    FabrykaAgenta fabryka_;
    Zegar zegar_;
    TobjPrzychodni* FobjPrzychodni = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    std::unique_ptr<TdmTeleClient> FdmTeleClient;
    std::unique_ptr<portal::TdmTeleSerwer> FdmTeleSerwer;
    std::unique_ptr<portal::TdmTeleDane> FdmTeleDane;
    std::int64_t FPacjent = 0;
    std::string FNazwImie;
    bool FOtwieranie = false;
    bool FWysylka = false;
    bool FPobieranie = false;
    bool FDoOdswiezenia = false;
    bool FNiszczenie = false;
    int FIloscOdczytanychOpinii = 0;
    // The next fetch not before this moment (after a failed connection).
    std::chrono::steady_clock::time_point nastepnePobranie_{};
    QTimer* timer_ = nullptr;
    // Binds the plan editor's fields to the plan's dataset.
    std::function<void(TQelClientDataSet&)> bindHarmonogram_;
};

// Registers "TfrmTelemedycyna" with the program's form factories.
void ZarejestrujTelemedycyne(TfrmTelemedycyna::FabrykaAgenta agent);

} // namespace qel
