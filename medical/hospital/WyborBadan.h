#pragma once
// The tests chosen for a laboratory order, kept in the order's DANE as
// parameter text: one section per chosen test named by its identifier, the
// key "Cale:" + the identifier ("T" the whole test, "F" not) and one key per
// concept of the test ("T"/"F"). The test components are the laboratory
// module's SkladnikiZlecenia (rows of one test adjacent, the test's own row
// first; a concept row has Pojecie set). Used by the test-choice dialog and
// the laboratory order form; no window here.
#include "QelParamList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class TQelClientDataSet;

class TWyborBadan {
public:
    TWyborBadan() = default;
    explicit TWyborBadan(std::string_view ADane) : dane_(ADane) {}

    std::string Tekst() const { return dane_.GetParamText(); }
    void Ustaw(std::string_view ADane) { dane_.SetParamText(ADane); }
    void Wyczysc() { dane_.ClearAll(); }
    const TQelParamList& Dane() const { return dane_; }

    // The framework's Boolean spellings are read; a missing key is false.
    bool Badanie(const std::string& AIdentProc) const;
    bool Pojecie(const std::string& AIdentProc, const std::string& AIdentPojecia) const;
    void UstawBadanie(const std::string& AIdentProc, bool AWybrane);
    void UstawPojecie(const std::string& AIdentProc, const std::string& AIdentPojecia, bool AWybrane);
    // At least one whole test is chosen.
    bool SaDane() const;

private:
    TQelParamList dane_;
};

// The choice put into the components (WczytajWyborBadan of the laboratory
// module); the procedures of the chosen tests joined by ";".
std::string WczytajWybor(TQelClientDataSet& ASkladniki, const TWyborBadan& AWybor);

// Ticks or unticks the test of the procedure: its own row and each of its
// concept rows, every one written into the choice ("F" when unticked, so
// the section stays); false when no test has that procedure.
bool ZaznaczBadanie(TQelClientDataSet& ASkladniki, TWyborBadan& AWybor, std::int64_t AProcedura, bool AWybrane);

// The names of the ticked tests, once each, in the list's order ("Wybrano").
std::vector<std::string> NazwyWybranychBadan(TQelClientDataSet& ASkladniki);

// One item per test, "procedure=name", from the test's first row; with
// allowed tests given (the unit's BadaniaLaboratorium lines, named by the
// procedure key) only those they name.
std::vector<std::string> PozycjeBadan(TQelClientDataSet& ASkladniki,
                                      const std::vector<std::string>& ADozwolone = {});

// A default set's values line: ";"-separated procedure keys, a leading
// separator skipped, read up to the first one that is not a positive number.
std::vector<std::int64_t> ProceduryZestawu(std::string_view AWartosci);
// Every test of those procedures chosen whole ("T"); procedures without a
// test are passed over.
void WybierzProcedury(TQelClientDataSet& ASkladniki, TWyborBadan& AWybor, const std::vector<std::int64_t>& AProcedury);
// Lines of the unit's BadaniaLabDoZlecenia: each names a test by the part of
// the line before the first "@", chosen whole.
void WybierzBadaniaDoZlecenia(TWyborBadan& AWybor, const std::vector<std::string>& ALinie);

// The first item whose upper-cased text holds every word of the upper-cased,
// trimmed search text; -1 when none or the text is empty.
int SzukajBadania(const std::vector<std::string>& APozycje, std::string_view ATekst);

} // namespace qel
