#pragma once
// The warehouse's shared free routines: the display number of a warehouse
// document, the descriptions of a material group and of a unit of measure
// for a material type, and the two stock figures every dated stock list
// rests on: a batch's quantity and value before a date, and its receipts
// and issues over a period. Quantities are kept at 4 decimals and values at
// 2, rounded half away from zero after every step.
#include "QelDateTime.h"
#include "QelModuleWork.h"   // ZBlokadaWiersza
#include "QelDecimal.h"
#include "QelVariant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelParamList;

inline constexpr int kCyfryIlosci = 4;
inline constexpr int kCyfryWartosci = 2;
inline constexpr int kCyfrySumyPieniedzy = 4;

// A number read from a column as an exact decimal of the given scale: a
// floating value is rounded first as RoundValue rounds it (1e-8 added to the
// magnitude), an exact one rescaled; null is 0.
Decimal DziesietnaZWartosci(const Variant& value, int scale);

// The display number: the trimmed number, the unit's identifier, the type
// part, month and year joined by "/", "/K" after a correction. The type part
// of a drug document (material type "L") is its sub-type unless that is
// "XXX" (or empty).
std::string OpisDokumentuZIdentem(const std::string& ident, const std::string& typMaterialu,
                                  const std::string& nrDokum, const std::string& typDokum,
                                  const std::string& podtypDokum, const std::string& miesiac,
                                  const std::string& rok, const std::string& korekta);
// The same with the identifier of the unit looked up (empty below key 1).
std::string OpisDokumentuZZakladem(TQelClientDataSet& query, std::int64_t zaklad, const std::string& typMaterialu,
                                   const std::string& nrDokum, const std::string& typDokum,
                                   const std::string& podtypDokum, const std::string& miesiac,
                                   const std::string& rok, const std::string& korekta);
// The number of the document header the dataset stands on; an empty
// identifier is looked up by the row's ZAKLAD.
std::string OpisDokumentuMagazynu(TQelClientDataSet& naglowek, const std::string& ident, TQelClientDataSet& query);
// The number of a document by its key; "////" when there is no such document.
std::string OpisObrotuMagazynu(TQelClientDataSet& query, std::int64_t klucz);

// The text of a group code from GrupyLeku, or GrupyMaterialow for type "M";
// empty for a code the dictionary lacks.
std::string OpisGrupyMaterialu(const TQelParamList& parametry, const std::string& grupa,
                               const std::string& typMaterialu);
// The same for a unit of measure: JednostkiMiaryLekow or
// JednostkiMiaryMaterialow.
std::string OpisJednostkiMiary(const TQelParamList& parametry, const std::string& jm,
                               const std::string& typMaterialu);

// The batch before the date: its items on documents of months 1 to 13 issued
// before it, each direction counted by the difference of the item's amounts
// and the amounts it replaces ("+" adds, "-" takes away, "/" changes only
// the value). Quantity at 4 decimals, value at 2.
void StanPartiiNaDzien(TQelClientDataSet& query, std::int64_t partia, TDateTime data, Decimal& ilosc,
                       Decimal& wartosc);
// Receipts and issues of the batch on documents of any month issued from the
// first day to the end of the last; a change of value only ("/") counts as a
// receipt when it raises the value and as an issue when it lowers it.
void ObrotyPartiiZaOkres(TQelClientDataSet& query, std::int64_t partia, TDateTime pierwszyDzien,
                         TDateTime ostatniDzien, Decimal& iloscPrzychodu, Decimal& wartoscPrzychodu,
                         Decimal& iloscRozchodu, Decimal& wartoscRozchodu);

// The figures of a batch, for the lists that take them for many batches at
// once: each equals what the two routines above give for that batch.
struct StanPartii {
    Decimal Ilosc{0, kCyfryIlosci};
    Decimal Wartosc{0, kCyfryWartosci};
};
struct ObrotyPartii {
    Decimal IloscPrzychodu{0, kCyfryIlosci};
    Decimal WartoscPrzychodu{0, kCyfryWartosci};
    Decimal IloscRozchodu{0, kCyfryIlosci};
    Decimal WartoscRozchodu{0, kCyfryWartosci};
};
// The batches of the list (the result may hold others too); batches
// without items are missing from it (all zero).
std::unordered_map<std::int64_t, StanPartii> StanyPartiiNaDzien(TQelClientDataSet& query,
                                                                const std::vector<std::int64_t>& partie,
                                                                TDateTime data);
std::unordered_map<std::int64_t, ObrotyPartii> ObrotyPartiiZaOkres(TQelClientDataSet& query,
                                                                   const std::vector<std::int64_t>& partie,
                                                                   TDateTime pierwszyDzien, TDateTime ostatniDzien);
// The key ranges those read, as "column BETWEEN ? AND ?" with their values,
// for other per-batch reads of the lists.
std::vector<std::pair<std::string, std::vector<Variant>>> PaczkiPartii(const std::string& kolumna,
                                                                       const std::vector<std::int64_t>& partie);

} // namespace qel
