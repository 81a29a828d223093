#pragma once
// The rules of one invoice line, without a database: the
// values of the line by column name, the nine recomputation guards the
// sales module shares with its owners, and the field rules that keep
// quantity, price, discount, net, VAT, gross and the foreign-currency
// amounts consistent. A value stored through Ustaw runs the rule of its
// column as a field-change event would; a rule stores the values it
// computes the same way, so the chain of rules runs as the events chain,
// each rule held off by its guard while it runs. Amounts are exact
// decimals at 2 places, unit prices at 4, quantities at 6, rounded halves
// away from zero. The dataset events of the sales module load a line into
// this model, run a rule and write back the values it stored.
#include "QelDecimal.h"
#include "QelVariant.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qel {

inline constexpr int kMiejscaKwoty = 2;
inline constexpr int kMiejscaCeny = 4;
inline constexpr int kMiejscaIlosci = 6;

// The special price lists of a line.
inline constexpr std::int64_t kCennikPrzedplata = -1;
inline constexpr std::int64_t kCennikTransportStatystyczny = -10;
inline constexpr std::int64_t kCennikClo = -11;
inline constexpr std::int64_t kCennikTransportInny = -12;

namespace KomunikatyLinii {
inline constexpr const char* Przedplata = "Przedpłata";
inline constexpr const char* TransportStatystyczny = "Statystyczne koszty transportu";
inline constexpr const char* TransportInny = "Inne koszty transportu";
inline constexpr const char* Clo = "Cło";
inline constexpr const char* UjemnyOryginal = "Pozycja oryginału nie może być ujemna";
inline constexpr const char* UjemnaIlosc = "Ujemna ilość";
inline constexpr const char* ZerowaIlosc = "Zerowa ilość, czy tak ma pozostać ?";
inline constexpr const char* BrakIlosci = "Brak ilości";
inline constexpr const char* ZakresBonifikaty = "Bonifikata musi mieścić się w zakresie 0 - 100";
} // namespace KomunikatyLinii

// The recomputation guards: a rule does nothing while its guard is set and
// sets it while it runs.
struct TStrazeSpecyfikacji {
    bool ZmianyIlosciCeny = false;   // quantity x price being turned into an amount
    bool ZmianyOpak = false;         // invoice and stock quantities being converted
    bool ZmianyWartosci = false;     // net, VAT and gross recomputed from each other
    bool ZmianyVat = false;          // VAT recomputed from the VAT type
    bool Zaokraglanie = false;       // amounts rounded before saving
    bool ImportSpecyfikacji = false; // lines imported or copied as they are
    bool BlokadaWaluty = false;      // currency values copied as they are
    bool ZmianyWltCeny = false;      // currency price and amount converted
    bool ZmianyWltNetto = false;     // currency amount and PLN amount converted
    friend bool operator==(const TStrazeSpecyfikacji&, const TStrazeSpecyfikacji&) = default;
};

// What the rules read of the document and of the registers.
struct TDokumentLinii {
    // The definition's type: "F" sale, "Z" purchase, "R" register document.
    std::string Typ;
    // The definition keeps foreign-currency amounts.
    bool Waluta = false;
    // The document's exchange rate.
    Decimal WltKurs{0, kMiejscaCeny};
    // The rate in percent of a VAT type in the line's VAT year; 0 when unknown.
    std::function<Decimal(const std::string& typVat)> Stawka;
    // The price type and organisational unit of a price list.
    std::function<std::pair<std::string, std::int64_t>(std::int64_t cennik)> Cennik;
    // The VAT-cost percent of the document (its own, else the year's).
    std::function<Decimal()> ProcentKosztow;
    // A Yes/No question; null: No.
    std::function<bool(const std::string&)> Pytanie;
};

class TRegulyLinii {
public:
    TRegulyLinii(TStrazeSpecyfikacji& straze, TDokumentLinii dokument);

    // Loads a value without running a rule (reading the line in).
    void Wczytaj(const std::string& pole, const Variant& wartosc);
    const Variant& Wartosc(const std::string& pole) const;
    // Stores a value and runs the rule of its column.
    void Ustaw(const std::string& pole, const Variant& wartosc);
    // Runs the rule of a column whose new value is already loaded.
    void Zmieniono(const std::string& pole);
    // The columns a rule stored, in the order first stored.
    const std::vector<std::string>& Zmienione() const { return zmienione_; }

    // The discount of the line before the current edit (the snapshot's),
    // taken by the discount rule.
    Decimal BonifikataPrzedEdycja{0, kMiejscaKwoty};
    // The organisational unit of the price list last chosen.
    std::int64_t ZakladCennika = 0;

    // The checks and the final rounding before the line is saved:
    // the VAT-cost part on a purchase, a negative original line refused, a
    // price list 0 cleared, the quantity of a line that moves stock itself
    // checked, then net, VAT, gross and the VAT-cost part rounded.
    void PrzedZapisem();

    // Whether the line may carry foreign-currency amounts.
    bool WalutaDozwolona() const;

    // Readers of the loaded values: null reads 0 or "".
    Decimal Liczba(const std::string& pole, int miejsca) const;
    std::string Tekst(const std::string& pole) const;
    std::int64_t Calkowita(const std::string& pole) const;

private:
    void Zapisz(const std::string& pole, const Variant& wartosc);
    void ZmianaCennika();
    void ZmianaIlosciCeny();
    void ZmianaIlosci();
    void ZmianaIlosciEwid();
    void PrzeliczOpakowania(bool zIlosci);
    void CenaZKwoty(const Decimal& kwota, const char* typCeny);
    void ZmianaTypuVat();
    void ZmianaNetto();
    void ZmianaBrutto();
    void ZmianaVat();
    void ZmianaBonifikaty();
    void ZmianaWltCeny();
    void ZmianaWltNetto();
    Decimal StawkaLinii() const;
    Decimal Waga() const;
    void WalutaZKwoty(const Decimal& kwota);

    TStrazeSpecyfikacji& straze_;
    TDokumentLinii dokument_;
    std::map<std::string, Variant> wartosci_;
    std::vector<std::string> zmienione_;
};

// Runs a rule with its guard set, cleared on every path.
class Straz {
public:
    explicit Straz(bool& flaga) : flaga_(flaga), poprzednia_(flaga) { flaga_ = true; }
    ~Straz() { flaga_ = poprzednia_; }
    Straz(const Straz&) = delete;
    Straz& operator=(const Straz&) = delete;

private:
    bool& flaga_;
    bool poprzednia_;
};

} // namespace qel
