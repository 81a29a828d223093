#pragma once
// A member of staff as the booking portal knows him: the portal's doctor id
// kept in the person's parameters (section ZnanyLekarz), chosen from the
// facility's doctors; the doctor's portal addresses and the local units
// they stand for; the services offered at each address. The portal is
// reached only through the link given (borrowed, never freed here).
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelModuleWork.h"
#include "QelParamList.h"
#include "dPacjenci.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {
class TdmSystem;
class TdmOsoby;
class TQelSqlProvider;
} // namespace qel

namespace qel::booking {

class TdmZnanyLekarz;

// The free slots of one day: the first slot's start, the end of the last one
// (its start plus the slot length worked out from the day's first two
// slots) and how many there are.
struct DzienSlotow {
    TDateTime Od = 0;
    TDateTime Do = 0;
    int Ilosc = 0;
    bool operator==(const DzienSlotow&) const = default;
};
// The weekday's abbreviation of the program parameters (section
// DniTygodniaSkrOdNiedzieli, 1 = Sunday); the usual "Nd".."So" where the
// installation's parameters have none.
std::string DzienTygodnia(const TQelParamList& parametry, TDateTime data);

// Slot starts, in the order received, grouped by calendar day.
std::vector<DzienSlotow> PogrupujSloty(const std::vector<TDateTime>& starty);

// One booking of the portal's list as it is read: the patient's PESEL,
// e-mail and phone may be missing (then empty); the phone normalised.
struct RezerwacjaZNL {
    std::int64_t Id = 0;
    std::string Status;
    TDateTime Data = 0, Start = 0, Koniec = 0;
    std::string Nazwisko, Imie, Pesel, Mail, Telefon;
    bool operator==(const RezerwacjaZNL&) const = default;
};
// The "_items" of the portal's answer; raises for an answer of another shape.
std::vector<RezerwacjaZNL> RezerwacjeZJson(const std::string& json);

class TdmDaneLekarzaZNL {
public:
    TdmDaneLekarzaZNL(TdmSystem& system, TdmZnanyLekarz& znl, const PatientProgramContext& pacjenci = {});
    ~TdmDaneLekarzaZNL();
    TdmDaneLekarzaZNL(const TdmDaneLekarzaZNL&) = delete;
    TdmDaneLekarzaZNL& operator=(const TdmDaneLekarzaZNL&) = delete;

    TdmOsoby& Osoby() { return *osoby_; }
    // Look-ups and inserts of the bookings' patients (phones kept in step).
    TdmPacjenci& Pacjenci() { return *pacjenci_; }
    TdmZnanyLekarz& ZnanyLekarz() { return znl_; }

    // The doctor's portal addresses: ZNL_Ident, ZNL_Name, the linked unit's
    // Klucz, Nazwa and Grupa (empty when not linked).
    TQelClientDataSet Dozodory;

    // The free slots per day of the current address: Data ("dd-mm-yyyy"),
    // Data_od, Data_do, Opis (the weekday's abbreviation), Godz_od, Godz_do
    // ("HH:nn"), Ilosc.
    TQelClientDataSet Dyzury;

    // The portal's services and the facility's doctors ("id=name" lines);
    // false (and both empty) when the portal cannot be read.
    bool WczytajSlownikiZNL();
    const std::vector<std::string>& SlownikUslug() const { return uslugi_; }
    const std::vector<std::string>& SlownikLekarzy() const { return lekarze_; }
    bool SaDaneZNL() const { return saDaneZNL_; }
    bool SaDaneDoktora() const { return saDaneDoktora_; }

    std::int64_t KluczOsoby() const { return klucz_; }
    // Opens the person and loads its portal data; the current key: nothing.
    void SetKluczOsoby(std::int64_t klucz);
    // The portal id as last loaded, the addresses, the services.
    void WczytajDaneLekarza();
    const std::string& ZNL_Ident() const { return ident_; }
    // "address id=unit key" lines of the person's parameters.
    const std::vector<std::string>& MapaDozodorow() const { return mapa_; }
    // The services of the current address's unit ("id=name"), empty when the
    // address is not linked.
    std::vector<std::string> SpecjalnosciDozodoru();
    const TQelParamList& Specjalnosci() const { return specjalnosci_; }

    // The free slots of the current address from the start's midnight to the
    // midnight after the end; weekday names from the program parameters
    // (section DniTygodniaSkrOdNiedzieli, 1 = Sunday; the usual "Nd".."So"
    // where it has none). Raises for an end
    // before the start; the rows filled so far stay when the portal fails.
    void PobierzDyzury(TDateTime od, TDateTime koniec, const TQelParamList& parametry);
    void WyczyscDyzury();

    // The portal's bookings of the current address, ordered by Start:
    // ZNL_id, ZNL_Status, Data, Start, Koniec, Dzien, Godz, Pesel, Nazwisko,
    // Imie, NazwImie, Mail, Telefon, Zlecenie (the local order, 0: none),
    // Pacjent (0: none, -1: the placeholder), NazwImieWBazie, Stan,
    // OpisStanu, Status (1: collides with another booking of the doctor),
    // Bledy (the remarks).
    TQelClientDataSet Rezerwacje;
    // Only bookings of status "booked" are listed; each is matched to its
    // local order. A booking without an order whose PESEL no local patient
    // has gets its patient made at once, each in a transaction of its own,
    // the look-up and insert under a lock of the PESEL (never two patients
    // when two workstations list the same bookings). Order states read from
    // the program parameters (section StanZlecenia). The rows filled so far
    // stay when the portal fails.
    void PobierzRezerwacje(TDateTime od, TDateTime koniec, const TQelParamList& parametry);
    void WyczyscRezerwacje();
    // The current booking: there is one, it has no order, no real patient;
    // it may be handed back to the office (an order and a real patient,
    // starting before tomorrow, at an address linked to that office).
    bool JestRezerwacja();
    bool BrakZlecenia();
    bool SztucznyPacjent();
    bool DoPobrania(std::int64_t dozodor);
    // "Podłącz": the current booking becomes a local order with its stay
    // (keys from DAJ_POBYT and DAJ_ZLECENIE) on the doctor's duty at the
    // address's unit covering its start within a minute (refused without
    // one); a booking without a patient goes to the placeholder patient -1,
    // made when missing. In the caller's write transaction; an order
    // already there: nothing.
    // The order's key (the one there already, else the new one).
    std::int64_t PodlaczRezerwacje();
    // "Nowy" and "Szukaj": the booking (linked first when it has no order)
    // gets the patient; in the caller's write transaction.
    void PrzypiszPacjenta(std::int64_t pacjent);

    // "Dodaj": the chosen portal service (dictionary id and name) is not yet
    // listed for the current unit (names compared without letter case), then
    // added at the current address on the portal and the doctor's data read
    // again, the address of the same unit current.
    void SprawdzNowaSpecjalnosc(const std::string& nazwa);
    void DodajSpecjalnosc(const std::string& idUslugi);
    // "Usuń" of the current unit's service (its portal id): refused while a
    // weekly calendar of the person or a duty from today on offers it; then
    // deleted on the portal (UsunSpecjalnoscWSerwisie) and dropped from the
    // person's services with the person's checks (PrzygotujBezSpecjalnosci),
    // all before the write transaction; ZapiszSpecjalnosci stores the person
    // (in the caller's transaction when one is open) and tells the listeners.
    void SprawdzUsuniecieSpecjalnosci(const std::string& idUslugi);
    void UsunSpecjalnoscWSerwisie(const std::string& idUslugi);
    void PrzygotujBezSpecjalnosci(const std::string& idUslugi);
    void ZapiszSpecjalnosci();
    // "Podłącz/zmień": the current address stands for the unit; its
    // services are those of the address. Before the write transaction (the
    // person's checks included); ZapiszSpecjalnosci stores the person.
    void PrzygotujPodlaczenie(std::int64_t zaklad);

    bool Edycja() const;
    // Before the write transaction: the portal id held by no other person,
    // then the person's own checks.
    void SprawdzPrzedZapisem();
    // The person stored with the portal id copied into Osoby.ZNL_IDENT (in
    // the caller's transaction when one is open), then after the commit the
    // doctor's data read again.
    void Zapisz();
    void Anuluj();

private:
    void WypelnijDozodory(const std::string& adresy);
    std::string AdresBiezacy();
    std::int64_t ZakladBiezacy();
    // Klucz, Nazwa and Grupa of the current address row from the unit.
    void UstawZaklad(std::int64_t zaklad);
    // The person's stored portal data field set, the person put into editing
    // and checked (before the write transaction).
    void ZmienPole(const char* pole, const std::string& wartosc);
    // The local patient of the PESEL, made with the booking's data when
    // there is none (its own transaction, under the PESEL's lock); 0 and
    // the reason when it cannot be saved.
    std::int64_t PacjentWgPesel(const RezerwacjaZNL& r, bool& dopisany, std::string& blad);
    void UzupelnijRezerwacje(const RezerwacjaZNL& r, const TQelParamList& parametry);
    std::string PacjentWBazie(std::int64_t pacjent);
    std::int64_t PacjentZastepczy();
    void UtworzRezerwacje();
    // The booking's row made current; false when the list no longer has it.
    bool NaRezerwacji(std::int64_t rezerwacja);

    TdmSystem& system_;
    TdmZnanyLekarz& znl_;
    std::unique_ptr<TdmOsoby> osoby_;
    std::unique_ptr<TdmPacjenci> pacjenci_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    std::int64_t klucz_ = 0;
    std::string ident_;
    std::vector<std::string> mapa_;
    TQelParamList specjalnosci_;
    std::vector<std::string> uslugi_, lekarze_;
    bool saDaneZNL_ = false;
    bool saDaneDoktora_ = false;
};

} // namespace qel::booking
