#pragma once
// Calculated fields of a clinic visit, of the visit lists and the visit's
// data test. The routines work on a record's field set, so they run on the
// client and on the provider side alike.
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace qel {

class SprawdzeniaNFZ;
class TQelFields;
class TQelParamList;

// Prices and staff commissions of a consultation or a procedure, as the
// commission and price reports of the visit lists read them. This base
// answers 0 for everything: the price rules come with the sales price and
// commission registers, which derive from it.
class CenyIProwizjeWizyt {
public:
    virtual ~CenyIProwizjeWizyt() = default;
    virtual double ProwizjaZaPorade(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma, TDateTime data,
                                    const std::string& typWizyty, const std::string& platnik);
    virtual double CenaPorady(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma, TDateTime data,
                              const std::string& typWizyty, const std::string& platnik);
    virtual double CenaPoradyDlaFirmy(std::int64_t osoba, std::int64_t zaklad, std::int64_t firma, TDateTime data,
                                      const std::string& typWizyty, const std::string& platnik);
    virtual double ProwizjaZaProcedure(std::int64_t osoba, std::int64_t procedura, std::int64_t zaklad, TDateTime data,
                                       const std::string& typWizyty, const std::string& platnik, std::int64_t firma);
    virtual double CenaProcedury(std::int64_t procedura, std::int64_t zaklad, std::int64_t firma, TDateTime data,
                                 const std::string& typWizyty, const std::string& platnik);
    virtual double CenaProceduryDlaFirmy(std::int64_t procedura, std::int64_t firma, TDateTime data);
    virtual double CenaProceduryWgUmowyFirmy(std::int64_t procedura, std::int64_t firma, TDateTime data);
};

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
