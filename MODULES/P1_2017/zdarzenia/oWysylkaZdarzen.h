#pragma once
// The state of one send of a medical event to P1 and the rules every
// resource of it follows: the recorded version and id (with or without a
// sequence number), synchronising (create, update only when changed, or
// nothing), recording the answer in ZDARZENIA_MEDYCZNE, deleting (the
// encounter's signature withdrawn first) and the frame of a send, which
// reserves the main event for the send's run. The medical documentation
// dialog owns one; no Qt, so every send runs headless.
#include "P1_Firma.h"
#include "P1_Osoby.h"
#include "ZasobyFhir.h"
#include "dEDM.h"
#include "oSzpitalEDM.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {
class Connection;
class TdmDataBase;
class TdmZdarzMed;
} // namespace qel

namespace qel::p1 {

inline constexpr const char* kBrakTransformatyP1 = "Brak w systemie transformaty dokumentów P1 (*.xsl)";

// How the sequence number (ORYG_LP) of a resource's rows goes.
enum class NumeracjaZasobu {
    Brak,      // patient, encounters, Procedure, Claim, Provenance: 0
    Kolejna,   // Conditions, Observations: last Lp + 1
    Ostatnia,  // Coverage: last Lp, unchanged
};

// One resource of a send: what it is and where it comes from.
struct ZasobWysylki {
    std::string Typ;        // FHIR resource type, e.g. "Encounter"
    std::string Rodzaj;     // ORYG_TYP, e.g. "RPR", "CHR1"
    std::string Klucz;      // ORYG_KLUCZ: the source key, or the main key
    NumeracjaZasobu Numeracja = NumeracjaZasobu::Brak;
    // Without a sequence number: a recorded row marked deleted makes the
    // resource new (the Provenance); else the mark is not consulted.
    bool Usuniety = false;
    std::string Zdarzenie;  // ZDARZENIE of the rows; empty: the answer's own id
    std::string Inne;       // INNE where the kind has one
};

// What is recorded of a resource now.
struct StanZasobu {
    int Lp = 0;
    int Wersja = 0;
    std::int64_t Id = 0;
    std::int64_t KluczWiersza = 0;   // the located row of ZDM
    TDateTime DataWersji = 0;
    std::string Profil;
    std::string Wyslano;             // the JSON last sent
    std::string Dane;                // the last answer, decoded ("" when not Base64)
    std::string DaneBase64;          // as stored
};

// The main event and the patient as the dialog keeps them.
struct StanZdarzenia {
    std::string Klucz;
    std::int64_t IdZasobu = 0;
    int Wersja = 0;
    TDateTime DataWersji = 0;
    std::string Profil, Wyslano, Dane;
};

// The connection a send reserves its main event on; without a connection
// nothing is reserved.
struct RezerwacjaWysylki {
    Connection* Polaczenie = nullptr;
    int Uzytkownik = 0;
    int IdPolaczenia = 0;
};

class TobjWysylkaZdarzen {
public:
    TobjWysylkaZdarzen(TdmZdarzMed& dm, UstawieniaZasobowFhir ustawienia, RezerwacjaWysylki rezerwacja = {});
    TobjWysylkaZdarzen(const TobjWysylkaZdarzen&) = delete;
    TobjWysylkaZdarzen& operator=(const TobjWysylkaZdarzen&) = delete;

    TdmZdarzMed& dmZdarzMed() { return dm_; }
    // The EDM document transactions, on the events module's platform binding.
    TdmEDM& dmEDM() { return edm_; }
    const UstawieniaZasobowFhir& Ustawienia() const { return u_; }

    // --- the dialog's send state
    char Modul = 'G';            // "G" clinic visit, "O" hospital stay, "I" admission room
    bool Zbiorczo = false;
    bool Wysylka = false;        // a send is running
    bool Przerwanie = false;     // stop asked during a bulk send
    bool ZDMWyslano = false;     // something was created, changed or deleted in this send
    StanZdarzenia Pac, Rpr, Rsp, Izp;
    std::vector<std::string> ReferencjePodpisu, ReferencjePodpisuTarget, Rozpoznania, Procedury;
    std::int64_t Id_Coverage = 0;
    std::int64_t Id_Provenance = 0;

    // The main event of the mode: "RPR" (visit ID_NFZ), "RSP" (hospital
    // POBYT) or "IZP" (stay KLUCZ), given to the events module so that its
    // list holds the patient's rows and this event's; returns the recorded
    // version. An unknown mode raises.
    int UstalZdarzenie(char modul, const std::string& klucz);
    // The hospital modes: the main event from the hospital's controller
    // ("O" its hospital movement, "I" its admission-room stay) and the
    // recorded state of it and of the controller's patient.
    int WczytajZdarzenieSzpitala(char modul, KontrolerSzpitalaEDM& szpital);
    StanZdarzenia& Glowne();
    const std::string& GlownyTyp() const;
    // The patient's and the main event's recorded state read from the
    // events list (opened when needed), and the encounter's Provenance.
    void WczytajStanZdarzenia(std::int64_t pacjent);
    // Emptied at the start of every single send.
    void WyczyscListy();

    // The provider and the current unit as P1 parties, and the workplace
    // identifier of the FHIR token from them.
    std::unique_ptr<TP1_Firma> Firma;
    std::unique_ptr<TP1_zaklad> Zaklad;
    void UstawMiejscePracy(const P1Context& kontekst);
    // The patient of the context's current row as a P1 party; the document
    // transactions get its identifiers and the events module works for the
    // patient's key.
    std::unique_ptr<TP1_Pacjent> PacjentP1;
    void PobierzPacjentaP1(const P1Context& kontekst, TQelClientDataSet& pacjenci, TQelClientDataSet* pamiec);
    // The logged-in user as a P1 practitioner.
    std::unique_ptr<TP1_LekarzPiel> LekarzPiel;
    void PobierzLekarza(const P1Context& kontekst);

    // --- the common rules
    StanZasobu Stan(const ZasobWysylki& z);
    // Create when nothing is recorded, update when changed, else nothing;
    // the signature entries added in every case. `buduj` gets the recorded
    // state (for DodajMeta) and gives the resource. A failed call raises
    // the platform's error text. Returns the state now current.
    StanZasobu Synchronizuj(const ZasobWysylki& z, const std::function<JsonFhir(const StanZasobu&)>& buduj);
    // Deletes the recorded resource: the signature withdrawn first (the
    // hook), the platform's delete, the row marked "U". Nothing recorded:
    // nothing done, false.
    bool Usun(const ZasobWysylki& z);
    // Withdraws the encounter's signature before a deletion; the signature's
    // own resources fill it. Unset: the deletion fails plainly.
    std::function<void()> UsunPodpis;

    // The meta of a resource with the installation's security system.
    void DodajMeta(JsonFhir& zasob, const StanZasobu& stan, const std::string& profil,
                   const std::string& kod = "N") const;

    // The frame of a send: the main event reserved exclusively for the run
    // (a reservation held elsewhere refuses with its reason, nothing sent),
    // `Wysylka` set, `przedStartem` (the form's state refresh) called; the
    // reservation released and `Wysylka` cleared on every path.
    void RamkaWysylki(const std::function<void()>& praca, const std::function<void()>& zmianaStanu = {});
    std::string ZasobRezerwacji() const;

    // The answer of the last create or update recorded as a new row of the
    // resource (sequence number lp, the JSON sent); ZDMWyslano set.
    StanZasobu Zapisz(const ZasobWysylki& z, int lp, const std::string& wyslano);
    // The signature entries of the resource in its current version.
    void DopiszReferencje(const std::string& typ, const StanZasobu& s);

private:
    void Stan(const std::string& rodzaj, const std::string& klucz, StanZdarzenia& cel);

    TdmZdarzMed& dm_;
    UstawieniaZasobowFhir u_;
    RezerwacjaWysylki rezerwacja_;
    std::string glownyTyp_;
    TdmEDM edm_;
};

// The workplace of the FHIR token: a provider other than a healthcare
// entity ("PL") names its register root + ".1#" + its book number + "-" +
// the unit's part VII code; a healthcare entity the unit's workplace
// identifier root + "#" + its extension.
std::string IdentyfikatorMiejscaPracy(const TP1_Firma& firma, const TP1_zaklad& zaklad);

// The stylesheet of the P1 documents ("SELECT P1_TRANSFORMATA FROM
// SYSTEMU_DANE"); empty raises kBrakTransformatyP1.
std::string TransformataP1(TdmDataBase& sesja);

} // namespace qel::p1
