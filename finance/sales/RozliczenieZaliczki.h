#pragma once
// The deduction of a prepayment invoice on a final invoice: for each
// prepaid line (CENNIK -1) of the prepayment invoice with something still
// left, a deduction line with negative amounts, while the final invoice
// has something left to pay. What is left of a prepaid line is its gross
// plus the (negative) gross of every line, on any invoice, that points at
// it through FRA_ZAL and LP_ZAL. The deducting transaction holds the
// prepayment invoice's lock while it reads and deducts, so two invoices
// deducting one prepayment at once never take the same rest twice.
#include "QelDecimal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmSprzedazZakupy;
class TdmSystem;

namespace KomunikatyZaliczki {
inline constexpr const char* Akcja = "Z faktury zaliczkowej";
inline constexpr const char* WyborDokumentu = "Wybór dokumentu";
inline constexpr const char* Przedplata = "Przedpłata z f-ry ";
inline constexpr const char* Pozycja = " poz. ";
} // namespace KomunikatyZaliczki

// A prepaid line with what is left of it.
struct PozycjaZaliczki {
    int Lp = 0;
    Decimal Netto{0, 2}, Vat{0, 2}, Brutto{0, 2};               // the prepaid line's own
    Decimal PozostaloNetto{0, 2}, PozostaloVat{0, 2}, PozostaloBrutto{0, 2};
    std::string Sww, TypVat, TypCeny;
};

// The amounts of one deduction line (positive; the line carries them
// negated): the gross is what is left of the prepaid line, at most the
// invoice's RAZEM; net and VAT share it in the prepaid line's proportion,
// the VAT being the gross less the net, so that net + VAT = gross. The
// whole rest takes the rest's own net.
struct KwotyPotracenia {
    Decimal Netto{0, 2}, Vat{0, 2}, Brutto{0, 2};
};
KwotyPotracenia Potracenie(const PozycjaZaliczki& pozycja, const Decimal& razem);

// The name of the prepayment invoice's lock.
std::string BlokadaZaliczki(std::int64_t fraZal);

// The prepaid lines of the invoice with something left (above 0.0001), by
// LP; inside a write transaction the invoice's lock is taken first.
std::vector<PozycjaZaliczki> PozycjeZaliczkiDoRozliczenia(TdmSystem& system, std::int64_t fraZal);

// Inside the caller's write transaction: the deduction lines of the
// prepayment invoice fraZal (symbol: its document symbol) added to the
// current invoice of the sales module, the line rules' guards set and
// cleared on every path; the number of lines added. The caller posts the
// invoice again afterwards.
int RozliczenieZaliczki(TdmSystem& system, TdmSprzedazZakupy& sprzedaz, std::int64_t fraZal,
                        const std::string& symbol);

// One deduction line appended and saved.
void DodajPozycjeZaliczki(TdmSprzedazZakupy& sprzedaz, std::int64_t fraZal, const std::string& symbol,
                          const PozycjaZaliczki& pozycja);

} // namespace qel
