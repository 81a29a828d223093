#pragma once
// Prices of sales price items as a buyer pays them on a day: the promotion
// that applies (CenaPromocyjna) and the current price of an item record
// (BiezacaCenaSprzedazy). The database look-ups sit behind small
// interfaces, so the rules run as plain tables of cases; the sales price
// module answers them with its queries.
#include "QelDecimal.h"
#include "QelVariant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class TQelFields;

// Money and percent scale of the price columns (NUMERIC(18,4)).
inline constexpr int kSkalaCeny = 4;

// One dated rule of a promotion group, as the rule reads it.
struct RegulaPromocji {
    std::int64_t Klucz = 0;
    std::string Dotyczy;      // "1".."5"
    std::int64_t Firma = 0;   // the firm of a code-"2" rule
    std::string DlaZakladu;   // "1" unit-bound, "2" all units
    std::string SaDni;        // "1" with days, "2" every day
    std::string DniTygodnia;  // "1;3;7", 1 Monday .. 7 Sunday; empty every day
    Decimal Procent;
};

// What the promotion rule reads of the database.
class ZrodloPromocji {
public:
    virtual ~ZrodloPromocji() = default;
    // Rules of promotion groups (type "P") valid on the day.
    virtual std::vector<RegulaPromocji> RegulyPromocji(TDateTime Data) = 0;
    // The firm's contract version valid on the day (the first found).
    virtual bool UmowaFirmy(std::int64_t Firma, TDateTime Data, std::int64_t& Umowa, std::int64_t& Wersja) = 0;
    // The rule's own price of the item, when it names the item.
    virtual std::optional<Decimal> CenaPozycjiPromocji(std::int64_t Regula, std::int64_t CenaSprzedazy) = 0;
    // The firm's price of the item in that contract version.
    virtual std::optional<Decimal> CenaWUmowie(std::int64_t Umowa, std::int64_t Wersja,
                                               std::int64_t CenaSprzedazy) = 0;
};

// ISO day of the week of a date: 1 Monday .. 7 Sunday.
int DzienTygodniaIso(TDateTime Data);

// Whether a rule may apply to a buyer (Firma 0 or less: none) on a day of
// the week: never code "1"; without a firm codes "4" and "5"; with a firm
// codes "3" and "5" without a firm on the rule, or any code for that firm;
// and the day in its days (or no days given).
bool RegulaPromocjiDotyczy(const RegulaPromocji& Regula, std::int64_t Firma, int DzienTygodnia);

// The price after the first applicable promotion. The rules are taken in
// the order Dotyczy, DlaZakladu, SaDni; a code-"3" rule counts only when
// the firm has a contract valid on the day. The rule's own item price
// wins; else, with a percent above 0, the firm's contract price (with a
// firm that has one) or the given price times percent / 100, rounded to 2
// decimals half away from zero; without a rule the given price.
Decimal CenaPromocyjna(ZrodloPromocji& Zrodlo, std::int64_t CenaSprzedazy, std::int64_t Firma, TDateTime Data,
                       const Decimal& Cena);

// State of the price computation, kept by the owner of the items (section
// CALCULATE of the item dataset's custom state).
struct StanBiezacejCeny {
    int RokVAT = 0;
    std::int64_t Firma = 0;
    TDateTime Data = 0;
    Decimal Marza;            // percent
    bool BezPromocji = false;
    std::string Pakiet;       // the buyer's package: its row wins among firm prices
};

// What the current price reads of the database.
class ZrodloBiezacejCeny {
public:
    virtual ~ZrodloBiezacejCeny() = default;
    // Rate text of a VAT type in a year.
    virtual std::string ProcentVatTekst(int Rok, const std::string& Vat) = 0;
    // The firm's price of the item in a contract version of the firm valid
    // on the day; the package only orders rows of one version.
    virtual std::optional<Decimal> CenaFirmowa(std::int64_t CenaSprzedazy, std::int64_t Firma, TDateTime Data,
                                               const std::string& Pakiet) = 0;
    // Price of the item's first procedure component.
    virtual std::optional<Decimal> CenaProcedury(std::int64_t CenaSprzedazy) = 0;
    virtual Decimal Promocja(std::int64_t CenaSprzedazy, std::int64_t Firma, TDateTime Data, const Decimal& Cena) = 0;
};

// The calculated fields OpisVat, DlaUrzeduOpis, Firmowe and BiezacaCena of
// a price item record (KLUCZ, TYP, RODZAJ, VAT, DLAURZEDU, CENA): the firm
// price when one above 0 is found ("Tak"), else the list price or, for a
// procedure-priced item of a "D" list at 0, its procedure's price; then the
// promotion (unless BezPromocji; the day is today when none is given) and,
// without a firm price, the margin rounded to 4 decimals.
void BiezacaCenaSprzedazy(TQelFields& Pola, const StanBiezacejCeny& Stan, ZrodloBiezacejCeny& Zrodlo);

// Price × (100 + margin) / 100 at 4 decimals, half away from zero.
Decimal CenaZMarza(const Decimal& Cena, const Decimal& Marza);

} // namespace qel
