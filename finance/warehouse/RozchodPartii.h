#pragma once
// The stock movement of one document item over the receipt batches of its
// stock batch, free of the database: an issue takes its quantity (and
// value) from the receipt batches in the order of the strategy, a smaller
// issue gives back from its newest link, a receipt batch that shrinks below
// what was issued from it moves those issues to the other receipt batches
// at the same value, and the stock batch, its month and the document's sums
// follow. Every figure is an exact decimal: quantities rounded to 4 places
// (Q4) and values to 2 (M2), halves away from zero, after every step; a
// division that cannot be computed gives 0.
#include "FunkcjeMagazynu.h"
#include "QelDecimal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

inline constexpr const char* kBrakMozliwosciRozchodu = "Brak możliwości rozchodu";
inline constexpr const char* kBrakMozliwosciWycofaniaRozchodu = "Brak możliwości wycofania rozchodu";
inline constexpr const char* kBrakOdpowiedniejIlosci = "Brak odpowiedniej ilości na stanie";
inline constexpr const char* kBrakOdpowiedniejIlosciNa = "Brak odpowiedniej ilości na stanie na : ";
// The line break of the movement's messages: LF, then CR.
inline constexpr const char* kPodzialKomunikatu = "\n\r";

Decimal Q4(const Decimal& d);
Decimal M2(const Decimal& d);
// a / b kept at ten places; 0 when b is 0.
Decimal IlorazLubZero(const Decimal& a, const Decimal& b);

// One item of the stock batch as the movement reads and writes it. A
// receipt batch is a receipt item whose PARTIA is its own key.
struct PozycjaPartii {
    std::int64_t Klucz = 0;
    bool PartiaPrzychodu = false;
    Decimal PartiIlosc{0, kCyfryIlosci}, PartiWartosc{0, kCyfrySumyPieniedzy};
    Decimal ZdjetoIlosci{0, kCyfryIlosci}, ZdjetoWartosci{0, kCyfrySumyPieniedzy};
    bool JestZero = false;
    bool Zmieniona = false;
};

// A link: the quantity and value an issue took from a receipt batch.
struct PowiazanieRozchodu {
    std::int64_t Przychod = 0, Rozchod = 0;
    int Kolejnosc = 0;
    Decimal Ilosc{0, kCyfryIlosci}, Wartosc{0, kCyfrySumyPieniedzy}, KorektaWartosci{0, kCyfrySumyPieniedzy};
    bool Nowe = false, Zmienione = false, Usuniete = false;
};

// The stock batch row and its month.
struct StanPartiiObrotu {
    Decimal Ilosc{0, kCyfryIlosci}, Wartosc{0, kCyfrySumyPieniedzy}, Cena{0, kCyfryIlosci};
};
struct MiesiacPartii {
    Decimal Przychod{0, kCyfryIlosci}, Rozchod{0, kCyfryIlosci};
    Decimal WPrzychod{0, kCyfrySumyPieniedzy}, WRozchod{0, kCyfrySumyPieniedzy};
};

// The item being saved or deleted.
struct RuchPozycji {
    std::string Kierunek;           // "+", "-" or "/"
    std::int64_t Klucz = 0, Partia = 0;
    bool Usuwanie = false;
    std::string Strategia;          // two letters: price, then order
    // Of a revaluation: the changes of the item's receipt and issue values
    // the document's sums and the month take.
    Decimal ZmianaPrzychodu{0, kCyfryWartosci}, ZmianaRozchodu{0, kCyfryWartosci};
    // The item's description, heading the messages.
    std::string Opis;
};

struct WynikObrotu {
    Decimal Wartosc{0, kCyfryWartosci};     // the value moved (for an issue: worked out here)
    Decimal PrzychodDokumentu{0, kCyfryWartosci}, RozchodDokumentu{0, kCyfryWartosci};
};

// All items of one stock batch with the links of its receipt batches, as
// one movement changes them.
class PartieStanu {
public:
    std::vector<PozycjaPartii> Pozycje;            // by key
    std::vector<PowiazanieRozchodu> Powiazania;

    PozycjaPartii* Pozycja(std::int64_t klucz);
    PozycjaPartii& DodajPozycje(const PozycjaPartii& pozycja);

    // Takes the quantity from the open receipt batches (oldest first, the
    // newest first with odNajnowszej), skipping the receipt batch
    // `pominieta`; with wgWartosci the given value is spread at its own
    // price, the last receipt batch taking the rest. The value taken;
    // kBrakMozliwosciRozchodu when the receipt batches do not cover it.
    Decimal RozchodZPartii(std::int64_t rozchod, std::int64_t pominieta, bool odNajnowszej, bool wgWartosci,
                           const Decimal& ilosc, const Decimal& wartosc, const std::string& opis);
    // Gives back -q (q below 0) from the links, newest first; the
    // value given back (not positive). kBrakMozliwosciWycofaniaRozchodu
    // when the links hold less.
    Decimal WycofajRozchod(std::int64_t rozchod, const Decimal& q, const std::string& opis);
    // The issues of a receipt batch against its new quantity n and price p:
    // covered links get their value correction, the uncovered part of the
    // others is issued again from the other receipt batches at its value.
    void PrzeliczPrzychod(std::int64_t partia, std::int64_t biezacaPartia, const Decimal& n, const Decimal& p,
                          bool bezZdjecia, bool odNajnowszej, const std::string& opis);

    // The links of an issue or of a receipt batch still standing.
    std::vector<const PowiazanieRozchodu*> PowiazaniaRozchodu(std::int64_t rozchod) const;
    std::vector<const PowiazanieRozchodu*> PowiazaniaPrzychodu(std::int64_t przychod) const;
};

// The whole movement of an item by the value change v and quantity change
// q: receipt batches, links, the item's receipt batch row, the stock batch,
// its month and the document's sums. On failure it raises and the caller
// drops everything it changed.
WynikObrotu ObrotPozycji(PartieStanu& partie, StanPartiiObrotu& stan, MiesiacPartii& miesiac,
                         const RuchPozycji& ruch, const Decimal& v, const Decimal& q);

} // namespace qel
