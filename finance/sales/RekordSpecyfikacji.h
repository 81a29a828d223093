#pragma once
// The amounts of one posting unit of a sales or purchase document: a
// document header (the customs VAT base, the customs VAT and the amount
// paid) or one invoice line. The sales module keeps one as the
// snapshot of the current line before its insert or edit; the posting of
// lines reads it. Amounts are exact: money at 2 places, the net and the
// currency amounts at 4 (currency precision).
#include "QelDecimal.h"

#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;

struct TRekordSpecyfikacji {
    Decimal Netto{0, 4};
    std::string TypVat, RozliczenieVat, DlaUrzedu, WierszVat7;
    Decimal Vat{0, 2}, VatKoszty{0, 2}, Brutto{0, 2};
    Decimal Bonifikata{0, 2};
    Decimal Ilosc_ewid{0, 6};
    Decimal WartoscWZ{0, 2};
    std::string ZdjetoZeStanu;
    std::int64_t Zaklad = 0, Cennik = 0, PozCennika = 0;
    std::int64_t Klasyfikacja1 = 0, Klasyfikacja2 = 0, Klasyfikacja3 = 0;
    Decimal WltNetto{0, 4}, WltPLN{0, 2};
    Decimal UC_PVAT{0, 2}, UC_VAT{0, 2}, Zaplata{0, 2};
    Decimal EZaplata{0, 2};
    // The sign of the record's own line: -1 for a repeated-original line of
    // a correction; a header record keeps 1.
    int Znak = 1;
    friend bool operator==(const TRekordSpecyfikacji&, const TRekordSpecyfikacji&) = default;
};

// The three header fields of the record (UC_PODSTAWA_VAT, UC_VAT,
// ZAPLATA of the header row); nothing else changes.
void NaglowekDoRekordu(TQelClientDataSet& naglowek, TRekordSpecyfikacji& rekord);

// The line fields of the record from the current line of a document's invoice lines
// (the three header fields stay); an empty DLAURZEDU gives "FP" on a sales
// definition, else "ZP"; the sign from LPORYGINALU. The currency amounts
// of the line's currency part are the module's (WartoscWalutowaPozycji,
// WartoscPLNWaluty); here the line's WLT_NETTO.
void SpecyfikacjaDoRekordu(TQelClientDataSet& linia, bool sprzedaz, TRekordSpecyfikacji& rekord);

} // namespace qel
