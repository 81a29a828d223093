#pragma once
// The posting of one record of a sales or purchase document (its header or
// one invoice line) into the booking data of the document definition's
// lines: each definition line to be posted that the record passes (the VAT
// period, VAT keys, correction, price item, firm group, payment type, kind
// of invoice and subject type) takes the amount its code names, with its
// sign, its percentage share and its price-list description, and books it
// on one subject ("Ksg") or gathers it for a split by the units of an
// auxiliary record. Free of the database: the document's values and the
// look-ups come in TDokumentDekretacji.
#include "QelDecimal.h"
#include "RekordSpecyfikacji.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

struct TOpisDefDokksiegowego;

// What the posting reads of the document and its surroundings.
struct TDokumentDekretacji {
    int Rok = 0, Miesiac = 0, VatRok = 0, VatMiesiac = 0;
    // The definition's type ("F" a sales invoice).
    std::string TypDefinicji;
    // TYPDOTYCZY, FIRMA, PACJENT and ZAKLAD of the header.
    std::string TypDotyczy;
    std::int64_t Firma = 0, Pacjent = 0, Zaklad = 0;
    // VATKOREKTA "T".
    bool KorektaVat = false;
    // RODZAJDOK, the payment type of DANE, the group of the document's firm,
    // WLT_KRAJ, UC_SAD and the document's posting symbol.
    std::string RodzajDok, TypPlatnosci, GrupaFirmy, WltKraj, UcSad, Symbol;
    // The name of the line's price item (for a record with a price item).
    std::function<std::string()> NazwaPozycjiCennika;
    // The name of a price list in the price-list dictionary; empty: none.
    std::function<std::string(std::int64_t cennik)> NazwaCennika;
    // The (unit, quantity) rows of an auxiliary record of the year over
    // months od to do.
    std::function<std::vector<std::pair<std::int64_t, Decimal>>(const std::string& ident, int rok, int od, int doM)>
        EwidencjaPomocnicza;
};

// Adds the record's amounts, times ATryb (1 to post, -1 to take a posting
// back), to the booking data of every matching line of the definition. The
// record's sign is its own line's (Znak); a header record posts with 1.
void DekretujRekord(TOpisDefDokksiegowego& definicja, int ATryb, const TRekordSpecyfikacji& rekord,
                    const TDokumentDekretacji& dokument);

} // namespace qel
