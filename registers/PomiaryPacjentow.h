#pragma once
// The values of a patient's measurement kept as JSON text, by its kind, and
// the texts of the measurement, online-settlement and queue-log records.
#include "QelDateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class TQelParamList;

// The symbol of the accounting document of an invoice; the base gives the
// accounting's own (SymboleDokumentow.h).
class SymbolFaktury {
public:
    virtual ~SymbolFaktury() = default;
    virtual std::string SymbolDokumentu(std::int64_t dokument);
};

// The six kinds of measurement.
bool ZnanyRodzajPomiaru(const std::string& rodzaj);
std::string OpisRodzajuPomiaru(const std::string& rodzaj);

struct WartosciPomiaru {
    bool Odczytane = false;   // the text was a JSON object
    std::optional<std::int64_t> Skurczowe, Rozkurczowe, Puls, CukierWeKrwi, ObwodPasa;
    std::optional<double> Temperatura, Masa, Wzrost, BMI;
    std::string Arytmia;      // "Arytmia" when detected
    std::string Obserwacje;
    std::string Tyton;        // the smoking code
};

// Reads the JSON values of a measurement of the kind. A text that is not a
// JSON object, or a member of the wrong shape, leaves those values empty;
// integer members held as text read 0 when they are not a number. The
// smoking code's text comes from section POZ_tyton of `params`.
WartosciPomiaru OdczytajPomiar(const std::string& rodzaj, const std::string& dane,
                               const TQelParamList* params = nullptr);

// A new measurement as typed in the measurement dialog (numbers with "." or
// "," as the decimal mark).
struct NowyPomiar {
    std::string Rodzaj = "PCK";
    std::string Obserwacja;
    std::string Skurczowe, Rozkurczowe, Puls;
    bool Arytmia = false;
    std::string Cukier;
    std::string Temperatura;
    std::string Masa, Wzrost, ObwodPasa;
    std::string Tyton;
};

// BMI of the typed mass (kg) and height (cm): none while the height is not
// above 0; a text that is not a number counts as 0.
std::optional<double> BMIPomiaru(const std::string& masa, const std::string& wzrost);
// Checks the measurement of its kind (the first failing check raises its
// message) and gives its DANE text: a compact JSON object, "." as the
// decimal mark, pairs whose value would be an empty text left out.
std::string DaneNowegoPomiaru(const NowyPomiar& pomiar);

// The built-in smoking codes (section POZ_tyton) as parameter text.
std::string PatientMeasurementDictionaryText();

// "Opis" of an online settlement; `osoba`, `zaklad` and `naKiedy` are the
// display texts the action names (only some codes use them).
std::string OpisERozliczenia(const std::string& dzialanie, int rok, int miesiac, const std::string& nazwaCeny,
                             const std::string& osoba, const std::string& zaklad, TDateTime naKiedy,
                             const std::string& sposob);
// The kind of a central-queue exchange.
std::string OpisRodzajuKolejki(std::int64_t rodzaj);

} // namespace qel
