#pragma once
// Calculated fields of a clinic visit, of the visit lists and the visit's
// data test. The routines work on a record's field set, so they run on the
// client and on the provider side alike.
#include "CenyUslug.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace qel {

class SprawdzeniaNFZ;
class TQelFields;
class TQelParamList;

// The receiving person's texts of a visit list, read once per person while
// the list stays open; the list empties it whenever it is opened again.
struct OsobaPrzyjmujacaWykazu {
    bool jest = false;   // the person was found
    std::string opis, specjalnosc, symbol, typPersonelu, pesel;
};
using OsobyPrzyjmujaceWykazu = std::unordered_map<std::int64_t, OsobaPrzyjmujacaWykazu>;

struct WizytyCalcContext {
    TQelClientDataSet* Query = nullptr;           // a spare dataset on the main database
    const TQelParamList* Params = nullptr;        // dictionaries
    const TQelParamList* Formats = nullptr;       // [Display] DateFormat
    const TQelParamList* Variables = nullptr;     // [Firma] Klucz
    SprawdzeniaNFZ* Nfz = nullptr;                // null: no messages
    CenyIProwizjeWizyt* Ceny = nullptr;           // null: all prices 0
    OsobyPrzyjmujaceWykazu* Osoby = nullptr;      // null: each row reads its person
};

void WyliczPolaWizyty(TQelFields& pola, const WizytyCalcContext& c);
void WyliczPolaWykazuWizyt(TQelFields& pola, const WizytyCalcContext& c);
void WyliczPolaProceduryWizyty(TQelFields& pola, const WizytyCalcContext& c);
void WyliczPolaSwiadczeniaWizyty(TQelFields& pola, const WizytyCalcContext& c);

// The visit's data test. Before delete, when nothing refuses, the visit's
// eligibility periods are deleted on the query (inside the caller's write
// transaction).
void TestDanychWizyty(TQelFields& pola, TQelDataTestMode mode, std::string& message, TQelDataTestResult& result,
                      TQelClientDataSet& query);

} // namespace qel
