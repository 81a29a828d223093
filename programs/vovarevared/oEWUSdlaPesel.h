#pragma once
// The desk's eWUŚ check of one typed PESEL, whether or not the person is in
// the patient register yet: the answer shown, stored with the desk's current
// patient, the register's names compared with it, and a person missing from
// the register registered from the answer. Headless: the dialog
// "Sprawdzenie e-WUŚ" wires its two actions to it.
#include "QelProgram.h"
#include "dSAOAP_NFZ.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TdmPacjenci;
class TdmSystem;
class TobjDaneWizyty;

class TobjEWUSdlaPesel {
public:
    // wyczysc: the desk's routine that clears its current patient (may be
    // empty).
    TobjEWUSdlaPesel(TdmSystem& system, TobjDaneWizyty& objDaneWizyty, std::function<void()> wyczysc);

    // Every opening: no check yet; the PESEL of the desk's current patient.
    std::string Poczatek();

    // The check before its write: the PESEL, the eWUŚ call with the user's
    // login, the register patient with that PESEL and the question about
    // the desk's other patient. A failure changes no state.
    void Sprawdz(const std::string& pesel, const TQelServiceLogin& konto);
    // Inside the check's transaction: the answer stored with the current
    // patient and the names compared.
    void ZapiszSprawdzenie();

    // Registration of the missing person: the questions (false: the user
    // said No), the write, and nothing after it but the message.
    bool DopiszPrzed();
    void DopiszWewnatrz();

    const std::string& Wynik() const { return FWynik; }
    bool SprawdzonoEwus() const { return FSprawdzonoEwus; }
    bool BrakPacjenta() const { return FBrakPacjenta; }
    std::int64_t Pacjent() const { return FPacjent; }
    const std::string& Pesel() const { return FPesel; }

private:
    void DodajLinie(const std::string& linia);
    void UstawBiezacego(std::int64_t pacjent);
    void ZapiszOdpowiedz();

    TdmSystem& system_;
    TobjDaneWizyty& FobjDaneWizyty;
    TdmPacjenci& FdmPacjenci;
    std::function<void()> FWyczysc;
    std::int64_t FPacjent = 0;
    std::string FPesel;
    bool FSprawdzonoEwus = false;
    bool FBrakPacjenta = false;
    bool FDoZapisu = false;              // the found patient is the current one
    WynikSprawdzeniaEWUS FOdpowiedz;     // the answer of the last check
    std::string FWynik;
};

} // namespace qel
