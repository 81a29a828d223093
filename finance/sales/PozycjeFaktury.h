#pragma once
// The invoice form's lines without the window: the line actions with the
// states each needs (beside the template's table), the price-list
// dictionaries of a register, the price list's data a line works with, and
// what each filler writes into a line (from a sales price, a procedure, a
// stock lot or a product, and the line an external module asks for) as an
// ordered list of field values the form applies to the current line.
#include "QelDecimal.h"
#include "QelVariant.h"
#include "SzablonFakturZakupow.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qel {

struct TOpisDefDokksiegowego;

// ---- the line actions
// The seven line actions with their captions, then the five
// control-enabling ones of the line's controls.
const std::vector<AkcjaSzablonuFaktur>& AkcjeSpecyfikacjiFaktur();

// The questions and messages of the line actions.
namespace KomunikatySpecyfikacji {
inline constexpr const char* CzyUsunac = "Czy usunąć pozycję specyfikacji ?";
inline constexpr const char* CzyPrzenumerowac = "Czy przenumerować specyfikację dokumentu ?";
inline constexpr const char* CzyUzgodnic = "Czy uzgodnić sumy ze specyfikacji z sumami nagłówka ?";
inline constexpr const char* Uzgodniono = "Uzgodniono";
} // namespace KomunikatySpecyfikacji

// ---- price lists of a register
// One price list of the financial entity, in the price-list module's order
// (by name).
struct CennikSprzedazy {
    std::int64_t Klucz = 0;
    std::string Nazwa, Typ, TypCeny;
    std::int64_t Zaklad = 0;
};

// Lines of key, "=" and name of the price lists the register allows (its
// data text's section "Cenniki"); tylkoPodstawowe: only kinds "O" and "D".
// Without it the register's sub-kind puts the pseudo lists first: "ZAL"
// "-1=Przedpłata"; "IMP" "-11=Cło"; "WNT" and "IMP" "-12=Inne k-ty
// transportu" and "-10=Stat.k-ty transportu" (for "IMP": -10, -12, -11).
// Empty without a definition.
std::vector<std::string> SlownikCennikowRejestru(const TOpisDefDokksiegowego* opis,
                                                 const std::vector<CennikSprzedazy>& cenniki, bool tylkoPodstawowe);
// Whether the register allows a price list of kind "O" or "D".
bool SaCennikiPodstawoweRejestru(const TOpisDefDokksiegowego* opis, const std::vector<CennikSprzedazy>& cenniki);
// For each allowed warehouse list (kind "M") with a unit: the unit's key,
// "=" and its name (nazwaZakladu).
std::vector<std::string> SlownikMagazynowRejestru(const TOpisDefDokksiegowego* opis,
                                                  const std::vector<CennikSprzedazy>& cenniki,
                                                  const std::function<std::string(std::int64_t)>& nazwaZakladu);
// The first allowed warehouse list of unit magazyn; 0 when none.
std::int64_t CennikDlaMagazynuRejestru(const TOpisDefDokksiegowego* opis, const std::vector<CennikSprzedazy>& cenniki,
                                       std::int64_t magazyn);
// The key of the only entry of a dictionary; nothing unless it has
// exactly one.
std::optional<std::int64_t> JedynyCennik(const std::vector<std::string>& slownik);

// The import rate "Ż" as the VAT dictionary holds it: the key that reads
// "Ż" as it stands, else the one that reads so once turned from the DOS 852
// code page (kept as the dictionary holds it); "Ż" when none does.
std::string StawkaImportu(const std::vector<std::string>& klucze);

// ---- the price list of the current line
struct ZakladCennika {
    std::string Nazwa, Grupa, TypOddzialu;
};
struct DaneCennika {
    std::int64_t Cennik = 0, Zaklad = 0;
    std::string NazwaZakladu, TypCennika, TypCeny = "N", TypMaterialu;
    bool ZawieraProdMed = false;
    // The purchase register's warehouse menu on the price item's button.
    bool MenuMagazynu = false;
    friend bool operator==(const DaneCennika&, const DaneCennika&) = default;
};
// What the form keeps of the line's price list: its unit, kind and price
// type, the unit's name, and for a warehouse list the material type ("L"
// for the unit groups R, I, O, B, P, D, Z and T, the unit's ward type for
// group "G", else "M").
DaneCennika DaneCennikaLinii(std::int64_t cennik, const std::vector<CennikSprzedazy>& cenniki,
                             const std::function<std::optional<ZakladCennika>(std::int64_t)>& zaklad,
                             const std::string& typRejestru);

// The look-up a price item's pick opens.
enum class WyborPozycji { Cena, Procedura, StanSprzedazy, StanZakupu };
WyborPozycji WyborPozycjiCennika(const std::string& typRejestru, const DaneCennika& dane);

// ---- fillers
// Field values in the order they are set on the line; a null value clears.
using PolaLinii = std::vector<std::pair<std::string, Variant>>;

// What a filler reads of the line and its register.
struct LiniaDoWypelnienia {
    std::int64_t Cennik = 0;
    std::string Opis;
    std::int64_t ERozliczenie = 0;
    Decimal Bonifikata{0, 2};
    // Sales definition: type "F", or "R" with sub-kind "SSS".
    bool Sprzedaz = false;
    // Type "F" (the goods' margin applies).
    bool TypF = false;
    std::string DomyslnaStawka;
    // The margin of the header's price kinds.
    Decimal Marza{0, 2};
};

// The current price of the price-list module.
struct CenaDoLinii {
    std::int64_t Cennik = 0, Klucz = 0;
    std::string Nazwa, Sww, Vat, DlaUrzedu, Jm, FraSplitPayment;
    Decimal BiezacaCena{0, 4};
    // The units performing the price (JednostkiWykonujace).
    std::vector<std::int64_t> Jednostki;
};
// A line from a sales price: its list and item, quantity 0, its name
// (an e-payment line with a description keeps it), SWW, rate (or the
// default), the office mark ("FP"/"ZP", "FO"/"ZO" for a price marked "O"),
// unit of measure, the unit when exactly one performs it, the price after
// the line's discount rounded to 5 places and the split payment.
PolaLinii PozycjaZCeny(const CenaDoLinii& cena, const LiniaDoWypelnienia& linia);

// A procedure's row.
struct ProceduraDoLinii {
    std::int64_t Klucz = 0;
    std::string Nazwa;
    Decimal Cena{0, 2};
};
// The procedure's price raised by a non-zero margin (rounded to 4 places),
// then less the discount (rounded to 5).
Decimal CenaProcedury(const Decimal& cena, const Decimal& marza, const Decimal& bonifikata);
PolaLinii PozycjaZProcedury(const ProceduraDoLinii& p, const LiniaDoWypelnienia& linia);

// A stock or product row.
struct TowarDoLinii {
    std::int64_t Klucz = 0, Produkt = 0;
    std::string NazwaHandlowa, Producent, Sww, Vat, Jm, JmEwid;
    Decimal IloscWOpak{0, 4};
    std::optional<Decimal> CenaOpak;
};
// A line from goods: a product (tylkoProdukt; the row's key when zdjeto is
// "T", else its product) or a stock lot, the take-from-stock mark, the pack
// size (1 unless positive), quantity 0, name with the maker, SWW, rate,
// units and the price: the pack price on purchases, raised by the margin
// and less the discount (5 places) on type "F".
PolaLinii PozycjaZTowaru(const TowarDoLinii& t, const std::string& zdjeto, bool tylkoProdukt,
                         const LiniaDoWypelnienia& linia);
// The stock look-up's choice: only the product on prepayment and pro-forma
// registers ("ZAL", "PRF").
PolaLinii PozycjaZeStanu(const TowarDoLinii& t, const std::string& podRodzaj, const LiniaDoWypelnienia& linia);

// ---- the external module's line
using WartoscModulu = std::variant<std::int64_t, bool, std::string>;
struct LiniaModulu {
    PolaLinii Pola;
    bool Dekretuj = false;
};
// "UTWORZSPECYFIKACJE" with its sixteen values: price list, price item
// (only with a list), unit, description, rate (empty: the default), SWW,
// unit of measure, quantity and price in units of 0.00001, the
// description's second part, VAT settlement, post at once, the three
// classifications and the discount in 0.01 %. Nothing for fewer values or
// a value of another kind.
std::optional<LiniaModulu> LiniaZModulu(const std::vector<WartoscModulu>& wartosci, const std::string& domyslnaStawka);

} // namespace qel

namespace qel {

class TdmSystem;

// ---- read from the database for the form (PozycjeFakturyBaza.cpp)
// The unit's name, group and ward type (Zaklady), Polish letters as the
// database's coding needs; nothing for a unit not found.
std::optional<ZakladCennika> ZakladCennikaWBazie(TdmSystem& system, std::int64_t zaklad);

} // namespace qel
