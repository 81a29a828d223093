#pragma once
// Calculated fields and status texts of orders: one routine over the
// current orders (Zlecenia), one over the order list (WykazZlecen), one over
// the procedures of an order. All work on a record's field set, so they run
// wherever the record is.
#include "QelDateTime.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;

// What the calculated fields of an open order list have read of units,
// persons, patients and diagnosis texts, kept while the list is open: a unit or a
// person named by many orders is read once. The orders module empties it
// whenever the list opens.
struct OdczytyListyZlecen {
    struct Jednostka {
        std::string nazwa, ident, grupa;
    };
    struct Osoba {
        std::string nazwisko, imie, pesel, symbol, specjalnosci;
    };
    std::map<std::int64_t, std::optional<Jednostka>> jednostki;
    std::map<std::int64_t, std::optional<Osoba>> osoby;
    std::map<std::int64_t, std::optional<std::vector<std::string>>> pacjenci;
    std::map<std::string, std::string> rozpoznania;
    void Wyczysc()
    {
        jednostki.clear();
        osoby.clear();
        pacjenci.clear();
        rozpoznania.clear();
    }
};

struct ZleceniaCalcContext {
    // A spare dataset on the main database for the look-ups; null: only the
    // texts that need no reading.
    TQelClientDataSet* Query = nullptr;
    // Dictionaries (StanZlecenia, TypZlecenia, PilnoscZlecenia,
    // TypWizytyWGabinecie, DokUbezp_TypPlatnika, SpecjalnosciLekarskie,
    // WykazSpecjalnosci, ProgramyMed); missing sections: the built-in texts.
    const TQelParamList* Params = nullptr;
    // [Display] DateFormat.
    const TQelParamList* Formats = nullptr;
    // [Firma] Klucz for the referral texts.
    const TQelParamList* Variables = nullptr;
    // Today's date; 0: the workstation's clock.
    TDateTime Today = 0;
    // What the open list has read already; null: each record reads its own.
    OdczytyListyZlecen* Odczyty = nullptr;
};

// Calculation dependencies ("field=source;source") of the three datasets.
const std::vector<std::string>& ZaleznosciZlecen();
const std::vector<std::string>& ZaleznosciWykazuZlecen();
const std::vector<std::string>& ZaleznosciProcedurZlecenia();

// The calculated fields of the datasets as (name, text width; 0 for a
// date-time, -1 for a boolean, -2 for an integer).
const std::vector<std::pair<std::string, int>>& PolaWyliczaneZlecen();
const std::vector<std::pair<std::string, int>>& PolaWyliczaneWykazuZlecen();

void WyliczPolaZlecenia(TQelFields& pola, const ZleceniaCalcContext& c);
void WyliczPolaWykazuZlecen(TQelFields& pola, const ZleceniaCalcContext& c);
void WyliczPolaProceduryZlecenia(TQelFields& pola, const ZleceniaCalcContext& c);
// OpisProcedury and KodBadaniaNFZ of the procedure key PROCEDURA (a record
// without the key keeps them).
void WyliczOpisProceduryKlucza(TQelFields& pola, const ZleceniaCalcContext& c);

// The signature texts of a doctor's order: signed at `podpisano` (0: not
// signed), last changed at `ostatniaZmiana`.
void OpisPodpisuZlecenia(TQelFields& pola, TDateTime podpisano, TDateTime ostatniaZmiana, const std::string& dateFormat);

// A booking time as the duty shows it: rounded down to the duty's step
// ("10", "15", "20", "30"; "60" to the hour; empty counts as "15"; any other
// value unchanged), never before the duty's start; a booking at or after the
// duty's end of a duty with more than one patient at a time shows the end
// minus the limit.
TDateTime ZaokraglijNaKiedy(TDateTime naKiedy, const std::string& zaokraglenie, TDateTime dyzurOd, TDateTime dyzurDo,
                            std::int64_t limitW, std::int64_t jednorazowo);

} // namespace qel
