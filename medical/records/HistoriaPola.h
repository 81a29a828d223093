#pragma once
// Calculated fields of the medical history: the editable entries and the
// joined list. The routines work on a record's field set, so they run on the
// client and on the provider side alike. Each look-up is one single-row
// query with the key as its value.
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;

struct HistoriaCalcContext {
    TQelClientDataSet* Query = nullptr;      // a spare dataset on the main database
    const TQelParamList* Params = nullptr;   // specialities dictionaries
    const TQelParamList* Formats = nullptr;  // [Display] DateFormat
    bool ImportZZewnatrz = false;            // an import: nothing is calculated
    // Counts the look-up queries run (null: not counted).
    int* LookUps = nullptr;
};

// The calculated fields (name, type letter S/I/F/B, width) of each dataset
// and their dependency lines.
struct PoleWyliczane {
    const char* name;
    char type;
    int size;
};
const std::vector<PoleWyliczane>& PolaWyliczaneHistorii();
const std::vector<PoleWyliczane>& PolaWyliczaneWykazuHistorii();
const std::vector<std::string>& ZaleznosciPolHistorii();
const std::vector<std::string>& ZaleznosciPolWykazuHistorii();

void WyliczPolaHistorii(TQelFields& pola, const HistoriaCalcContext& c);
void WyliczPolaWykazuHistorii(TQelFields& pola, const HistoriaCalcContext& c);
void WyliczPolaZespoluOperacyjnego(TQelFields& pola, const HistoriaCalcContext& c);

} // namespace qel
