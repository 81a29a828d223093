#pragma once
// The calculated fields of an invoice line: the VAT year,
// rate text and percent, the unit prices, the signed amounts, the names of
// what is sold and the correction and prepayment texts. Shared by the
// invoice lines of the sales module and by its document list, whose rows
// carry a line's columns beside the header's. The look-ups run on the
// sources' query, every key bound; names read once are kept for the rows
// that follow.
#include "QelVariant.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;

struct TZrodlaOpisow {
    TQelClientDataSet* Zapytanie = nullptr;
    // The program parameters (VAT rates, "VatDlaUrzedu", "TypyPlatnosci").
    const TQelParamList* Parametry = nullptr;
    // Names already read, by table and key.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> Pamiec;
    std::map<std::pair<std::string, std::string>, std::vector<Variant>> PamiecWartosci;
    // A list reads the corrections of every original at once.
    bool WszystkieKorekty = false;
    bool KorektyWczytane = false;
    // The corrections of an original, and of its lines: line number ->
    // the first correction's key.
    std::map<std::int64_t, std::vector<std::int64_t>> KorektyDokumentow;
    std::map<std::int64_t, std::map<std::int64_t, std::int64_t>> Korekty;
    void Wyczysc()
    {
        Pamiec.clear();
        PamiecWartosci.clear();
        KorektyDokumentow.clear();
        Korekty.clear();
        KorektyWczytane = false;
    }
};

// The first row of a look-up as texts (trimmed), kept under the key; empty
// when there is none.
const std::vector<std::string>& Odczyt(TZrodlaOpisow& z, const std::string& sql, const std::vector<std::int64_t>& klucze,
                                       int kolumny);

// The same as values, as read.
const std::vector<Variant>& OdczytWartosci(TZrodlaOpisow& z, const std::string& sql,
                                           const std::vector<std::int64_t>& klucze, int kolumny);

// The descriptions of a line: the unit's name, the name of what is sold
// (a stock lot or product, a price item, a procedure, an NFZ contract
// product with its service, a prepayment), the correction and prepayment
// texts. sprzedazZakupy: the register printouts' switch that leaves out the
// NFZ product and correction texts.
void OpisPozycjiSpecyfikacji(TZrodlaOpisow& z, std::int64_t Zaklad, int RokNFZ, int MiesiacNFZ, TQelFields& DataSet,
                             const std::string& PodRodzaj, bool sprzedazZakupy);

// The rate text and percent of a line's VAT type in a year, the unit
// prices and "Automat"; the amount fields read are named by the caller
// (the list's clashing columns carry "_1").
void VatICenyPozycji(TZrodlaOpisow& z, TQelFields& DataSet, int rokVat);

// Every calculated field of an invoice line (the CALCULATE keys of the
// dataset's custom state give the year of the document, the NFZ year and
// month and the sub-kind).
void PolaObliczanePozycji(TZrodlaOpisow& z, TQelFields& DataSet);

// Adds to a closed dataset the calculated fields of a line that the
// invoice lines and the document list share (the VAT year and rate, the
// names, the correction texts, the unit prices and the stock fields).
void DodajPolaObliczaneLinii(TQelClientDataSet& ds);

// "Rozliczono " and the sum in the program's number format, "#0.00 zł".
std::string TekstRozliczenia(double kwota);

} // namespace qel
