#pragma once
// The room's study actions on a procedure record: the definition's kind,
// its exchange made on demand and installed from the section, the data the
// writers need read by statements (keys as parameters), and registering a
// study or sending its description. The caller asks its question first
// and sets the returned stage through its history module afterwards.
#include "BadaniaHL7.h"
#include "LaczeAgfyPACS.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {
class TQelParamList;
class TdmSystem;
}

namespace qel::hl7 {

// The section's Typ upper-cased ("AGFA", "PIXEL", "ALTRS" are served).
std::string RodzajPACS(const TQelParamList& definicje, const std::string& sekcja);
// The exchange of the section's kind, made on demand and installed from
// the section when it is not installed yet; null for a kind not served.
WymianaNaZadanie* WymianaPACS(const TQelParamList& definicje, const std::string& sekcja);

// The imaging system a procedures form works with: the record's section
// made current (the previous one released when it differs), its exchange
// made on demand and installed from it, and for an Agfa section the viewer
// link of this run connected as the office's viewer (LaczeAgfy) when the
// viewer is there (else it stays unavailable, its reason in the viewer's
// log); all released on a new room and at the form's end.
class BiezacyPACS {
public:
    ~BiezacyPACS() { Zwolnij(); }
    void Wybierz(const TQelParamList& definicje, const std::string& sekcja);
    void Zwolnij();
    const std::string& Sekcja() const { return sekcja_; }
    const std::string& Rodzaj() const { return rodzaj_; }
    // Who logs in to the viewer when the workstation names nobody.
    void UstawLogowanieAgfa(LogowanieProgramuAgfa logowanie) { logowanie_ = std::move(logowanie); }

private:
    std::string sekcja_, rodzaj_;
    LogowanieProgramuAgfa logowanie_;
    std::unique_ptr<LaczeAgfyPACS> przegladarka_;
};

// The first day the studies look-up lists from: the first day of the month
// of the date 15 days before `dzis` (the 10th gives the previous month's
// first day, the 20th the same month's).
TDateTime PoczatekOkresuBadan(TDateTime dzis);

// One procedure record as the writers name it.
struct BadaniePACS {
    std::string typPacs;
    PacjentHL7 pacjent;
    ZlecenieBadaniaHL7 zlecenie;   // dicom_nr the record's key
    std::string mkpm;
    std::vector<std::string> opis;   // the record's notes, line by line
    std::string wyk_symbol, wyk_imie, wyk_nazwisko;   // the performer
    TDateTime opisData = 0;        // the later of DATA and ZMIENIANO
};
// "Brak danych procedury" when the record does not exist.
BadaniePACS CzytajBadaniePACS(TdmSystem& system, std::int64_t historia);

// A patient is new for the imaging system when none of his records with a
// procedure, of the same type, has a stage other than empty and "N".
bool NowyPacjentPACS(TdmSystem& system, std::int64_t pacjent, const std::string& typPacs);

// Writes the registration of the record's study (Agfa: the patient, A01
// when new, else A08, then the order; Pixel and ALTRS: the order) and gives
// the stage "Z"; empty for a kind not served. An unavailable exchange:
// "Brak obsługi HL7 na tym komputerze"; a failed write raises "Błąd HL7 :".
std::string RejestrujBadaniePACS(TdmSystem& system, const TQelParamList& definicje, std::int64_t historia);
// Agfa only: the description (the record's notes) as a draft, stage "D",
// or approved, stage "R"; empty for another kind.
std::string WyslijOpisPACS(TdmSystem& system, const TQelParamList& definicje, std::int64_t historia,
                           bool zatwierdz);

} // namespace qel::hl7
