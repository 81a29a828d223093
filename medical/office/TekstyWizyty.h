#pragma once
// Texts the office carries into the current visit so that they need not be
// typed again: the visit's prescriptions and procedures, the patient's
// previous examination record and the latest earlier ICF codes. The text
// builders are pure; the look-ups read the database and raise the user's
// message when there is nothing to take. The visit form writes the result
// into its memo fields (without saving the visit).
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;

// The memo's lines followed by the text as further line(s); "Brak danych"
// when the text is empty.
std::string DopiszDoOpisu(const std::string& cel, const std::string& tekst);

// One prescription item as the description shows it.
struct PozycjaReceptyOpisu {
    std::string NazwaIOpis;
    std::string Dawkowanie;
    std::string OpisReceptury;
};

// The memo's lines, then for every item: an empty line when the list is not
// empty, the name (with the dosage's lines in brackets when there is one)
// and the compound description as a further line. "Brak wystawionej recepty"
// when there is no item.
std::string ReceptyDoOpisu(const std::string& cel, const std::vector<PozycjaReceptyOpisu>& pozycje);

// The items of the prescriptions written for the patient at this stay, unit
// and visit, through the prescriptions module.
std::vector<PozycjaReceptyOpisu> PozycjeReceptWizyty(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt,
                                                     std::int64_t zaklad, std::int64_t wizyta);

struct ProceduraOpisu {
    std::string Mkpm;
    std::string Nazwa;
};

// The memo's lines, an empty line when there were any, then one line per
// procedure: its code, a blank and its name. "Brak danych o wykonanych
// procedurach" when there is none.
std::string ProceduryDoOpisu(const std::string& cel, const std::vector<ProceduraOpisu>& procedury);

// The procedures recorded at this stay, unit and visit, by their date.
std::vector<ProceduraOpisu> ProceduryWizytyDoOpisu(TdmSystem& system, std::int64_t pobyt, std::int64_t zaklad,
                                                   std::int64_t wizyta);

// The patient's latest examination record of the unit from another, earlier
// stay.
struct PoprzednieBadanie {
    std::int64_t Klucz = 0;
    TDateTime Data = 0;
    std::int64_t Pobyt = 0;
    std::int64_t Wizyta = 0;
    std::string Dane;
};

// "Brak danych o poprzednim pobycie pacjenta" when there is none; `data`
// is the current visit's date (only records of earlier days count).
PoprzednieBadanie PoprzednieBadaniePacjenta(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt,
                                            std::int64_t zaklad, TDateTime data);

// The ICF codes of the patient's latest earlier visit in the unit that has
// them.
struct PoprzedniICF {
    TDateTime Data = 0;
    std::string ICF;
    // The codes come from a visit more than 30 days before the current one.
    bool Ostrzezenie = false;
};

// "Brak danych" when no earlier visit has ICF codes.
PoprzedniICF PoprzedniICFPacjenta(TdmSystem& system, std::int64_t pacjent, std::int64_t zaklad, TDateTime data);

// The two lines of the warning shown for old ICF codes, the date in the
// workstation's display format.
std::vector<std::string> OstrzezenieICF(TDateTime data, const std::string& formatDaty);

} // namespace qel
