#pragma once
// The surcharges of a purchase invoice (transport, customs and other cost
// lines) spread over the lines that received goods on it, in proportion to
// their values; without a database. The value of a line follows the
// register's stock-value rule: "B" gross, "K" net plus the non-deductible
// VAT, anything else net.
#include "QelDecimal.h"

#include <map>
#include <string>
#include <vector>

namespace qel {

namespace KomunikatyNarzutow {
inline constexpr const char* ImportowanePZ =
    "Faktura zawiera importowane dokumenty PZ\n\rDopisanie do nich narzutów nie jest możliwe";
inline constexpr const char* BrakPZ = "Brak pozycji PZ w fakturze";
inline constexpr const char* BrakNarzutow = "Brak pozycji narzutów faktury";
inline constexpr const char* CzyWyliczyc = "Czy wyliczyć narzuty do PZ ?";
inline constexpr const char* CzyUsunac = "Czy usunąć narzuty z PZ ?";
inline constexpr const char* Utworzono = "Narzuty utworzono";
inline constexpr const char* Usunieto = "Narzuty usunięto";
} // namespace KomunikatyNarzutow

// One own line of the invoice (the before-state lines of a correction are
// not given).
struct LiniaNarzutow {
    int Lp = 0;
    Decimal Netto{0, 2}, Brutto{0, 2}, VatKoszty{0, 2};
    // It has a stock lot, and the invoice itself took it in.
    bool ZLotem = false;
    bool ZdjetoZeStanu = false;
};

// The line's value by the register's rule.
Decimal WartoscLiniiNarzutow(const LiniaNarzutow& linia, const std::string& wartoscPZ);

// The share of the surcharge total for each stock line by LP, rounded to
// grosze; the rounding rest goes to the line of the largest absolute value
// (the first of equal ones), so the shares add up to the total. A line of
// value 0 gets none; a negative one a negative share. Refused, in this
// order: a stock line the invoice did not take in itself, no stock line or
// a zero stock total, no cost line or a zero surcharge total.
std::map<int, Decimal> RozlozenieNarzutow(const std::vector<LiniaNarzutow>& linie, const std::string& wartoscPZ);

} // namespace qel
