#pragma once
// Money routines of invoices and cash documents: an amount in Polish words,
// a number as SQL text, the VAT percent of a VAT type in a year with the net
// and gross conversions, and the tidying of a record's insurance-document
// fields before it is saved. Amounts are exact decimals.
#include "QelDecimal.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelParamList;

// Words of a whole number 0 .. 999 999 999 999, each followed by a blank
// ("dwa tysiące "); 0 gives an empty text. Larger numbers are refused.
std::string LiczbaSlownie(std::int64_t Liczba);

// "sto dwa  zł pięćdziesiąt gr": the amount is rounded to whole grosze
// (halves away from zero) first; "zł" writes the grosze in words, any other
// currency as digits + "/100" (nothing when there are none). From 10^12 on
// the amount is refused with a message rather than losing digits.
void KwotaSlownie(const std::string& Waluta, std::string& Tekst, const Decimal& Kwota);

// The SQL text of a number: at least one decimal, at most seven, "." as the
// mark whatever the locale; Zaokraglij rounds to 2 decimals first.
void LiczbaZKropka(bool Zaokraglij, std::string& Tekst, double Liczba);

// The year's VAT percent text of a VAT type: key TypVat of section
// "<Rok>:ProcentyVat" of the program parameters handed in (the caller has
// loaded the year's group into them).
void ProcentVatTekst(const TQelParamList& Parametry, int Rok, const std::string& TypVat, std::string& Tekst);
// That text as a number, "." or "," as the mark; 0 when it is not a number.
Decimal ProcentVat(const TQelParamList& Parametry, int Rok, const std::string& TypVat);

// Net of a gross amount ("N": already net, unchanged) and gross of a net
// one ("B": already gross, unchanged), rounded to Miejsca decimals; a
// negative Miejsca keeps ten decimals.
Decimal KwotaNetto(const std::string& RodzajCeny, int Miejsca, const Decimal& Kwota, const Decimal& ProcentVat);
Decimal KwotaBrutto(const std::string& RodzajCeny, int Miejsca, const Decimal& Kwota, const Decimal& ProcentVat);

// Clears the DOK_UBEZP_ fields of the record being edited that do not belong
// to its institution and document type; an empty NFZ branch takes the
// default branch code and a type "N" document without a number takes the
// next number. Both sources are handed in, so the routine runs anywhere.
struct DokumentUbezpieczeniaZrodla {
    std::string DomyslnyOddzialNfz;               // [Domyslne] KCh
    std::function<std::int64_t()> NowyNumer;      // next value of DAJ_POBYT
};
void UporzadkujDokumentUbezpieczenia(TQelClientDataSet& DataSet, const DokumentUbezpieczeniaZrodla& Zrodla);

} // namespace qel
