#pragma once
// The desk's work on the P1 e-declarations, headless: the page fetched with
// its label, the details read, the patient of the declaration picked or
// created, the patient's current declaration of the same kind and the POZ
// units of that kind, the acceptance (the clinic's own declaration created
// and the previous one ended in one transaction that commits only when P1
// has accepted) and the refusal with its reason. The dialog "e-Deklaracje"
// builds and wires its controls to it.
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmDeklaracjeNFZ;
class TdmE_deklaracje;
class TdmSystem;

inline constexpr const char* kBrakPlacowkiDeklaracji = "Brak placówki";
inline constexpr const char* kPowodOdmowyDeklaracji = "Brak/za krótki/za długi powód odmowy akceptacji";
inline constexpr const char* kWyszukanoPozycji = "Wyszukano pozycji : ";
inline constexpr const char* kWyszukanoStron = " (stron : ";
inline constexpr int kRozmiarStronyDeklaracji = 10;

// The trimmed reason when it has 5 to 500 characters; otherwise raises
// "Brak/za krótki/za długi powód odmowy akceptacji".
std::string PowodOdmowyDeklaracji(const std::string& powod);

// "K" when the tenth character of the PESEL is an even digit, else "M".
std::string PlecZPeselu(const std::string& pesel);

class TobjE_deklaracje {
public:
    // dzis: the desk's today (the workstation's day when empty).
    TobjE_deklaracje(TdmSystem& system, TdmE_deklaracje& wymiana, TdmDeklaracjeNFZ& deklaracje,
                     std::function<TDateTime()> dzis = {});

    // --- the form's states ---------------------------------------------------------------
    bool JestDeklaracja() const;
    bool Odczytano() const;
    bool JestPesel() const;
    bool JestSystemPac() const;
    bool JestPracownik() const;
    bool Wystawiona() const;
    // Whether the patient has a current declaration of the row's kind.
    bool JestAktualnaDeklaracja() const;
    // The list letter of the row's kind: "L", "P" or "O".
    std::string Lista() const;

    // --- the filters and the page ----------------------------------------------------------
    // A filter changed: the label cleared, the page back to 1 of 1.
    void ZmianaFiltrow();
    int Strona() const { return FStrona; }
    int MaksStron() const { return FMaksStron; }
    // A typed page number, kept within 1..maximum.
    int UstawStrone(int strona);
    const std::string& Etykieta() const { return FEtykieta; }
    // Fetches the page (dates 0: unticked; kind and status: index of the
    // chooser, 0 = all). True with rows ("Dane pobrano"), false without
    // ("Brak danych"); a failure of the exchange raises its message.
    bool Pobierz(TDateTime od, TDateTime doDnia, int typ, int status);

    // --- the row -----------------------------------------------------------------------------
    // Reads the details; a failure raises the exchange's message.
    void Szczegoly();
    // What follows the current row: the patient's current declaration and
    // the POZ unit menu (one unit is chosen by itself).
    void ZmianaWiersza();
    const std::vector<std::pair<std::int64_t, std::string>>& Placowki() const { return FPlacowki; }
    std::int64_t Placowka() const { return FPlacowka; }
    void WybierzPlacowke(std::int64_t placowka) { FPlacowka = placowka; }
    // The patient chosen in the look-up.
    void WybranoPacjenta(std::int64_t pacjent);
    // Creates the patient from the row (inside the caller's transaction);
    // returns the new key.
    std::int64_t UtworzPacjenta();

    // --- the decision --------------------------------------------------------------------------
    // Before the acceptance: raises "Brak placówki"; the question to ask.
    std::string PytanieAkceptacji() const;
    // The acceptance as one unit of work; a refusal by P1 or a failed call
    // raises the message and leaves the database and the row as they were.
    void Akceptuj();
    // Before the refusal: the checked reason (raises), the question to ask.
    std::string PytanieOdmowy(const std::string& powod) const;
    void Odmow(const std::string& powod);

private:
    TDateTime Dzis() const;
    std::int64_t Pacjent() const;

    TdmSystem& system_;
    TdmE_deklaracje& FWymiana;
    TdmDeklaracjeNFZ& FDeklaracje;
    std::function<TDateTime()> FDzis;
    bool FZmienioneFiltry = true;
    int FStrona = 1;
    int FMaksStron = 1;
    std::string FEtykieta;
    std::vector<std::pair<std::int64_t, std::string>> FPlacowki;
    std::int64_t FPlacowka = 0;
};

} // namespace qel
