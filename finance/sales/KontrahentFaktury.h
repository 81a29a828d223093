#pragma once
// What the contractor gives an invoice header: the firm's payment type and
// term, its split payment on purchases and its price kinds, else the price
// kinds of its fixed contract overlapping the document month; on a sales
// pick the payment of the firm's only contract valid on the issue date.
#include "QelDateTime.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class TdmDokumentyKsiegowe;
class TdmFirmy;
class TdmUmowyStale;

// The header values to set; one left empty leaves the header's alone.
struct DaneKontrahentaFaktury {
    std::optional<std::string> TypPlatnosci;   // memo TypPlatnosci
    std::optional<int> TerminPlat;             // TERMIN_PLAT
    std::optional<std::string> SplitPayment;   // SPLITPAYMENT
    std::optional<std::string> RodzajeCen;     // memo RodzajeCen
    friend bool operator==(const DaneKontrahentaFaktury&, const DaneKontrahentaFaktury&) = default;
};

// The values of the firm the firms module has open (nothing without a firm
// of a key above 0): its payment type when not empty, its term when above
// 0, on purchase registers its split payment, and its price kinds, which
// when empty come from the contract overlapping the form's year and month
// (empty when none).
DaneKontrahentaFaktury DaneZFirmy(TdmFirmy& firmy, TdmUmowyStale& umowy, bool zakup, int rok, int miesiac);

// The payment of the firm's only fixed contract valid on the issue date
// (nothing for none or several, or without both a type and a term).
DaneKontrahentaFaktury PlatnoscZUmowy(TdmUmowyStale& umowy, std::int64_t firma, TDateTime dataWystawienia);

// Sets the values on the module's current header (put into edit first).
void UstawDaneKontrahenta(TdmDokumentyKsiegowe& modul, const DaneKontrahentaFaktury& dane);

} // namespace qel
