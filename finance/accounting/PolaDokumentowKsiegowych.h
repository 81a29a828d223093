#pragma once
// The shown values of the single-document accounting datasets that are not
// stored: a document's symbol and balance, subject names, correction and
// advance texts, a cash report's closing balance; a booking line's account
// and origin; a cash or bank item's texts. Each routine works on the
// record's calculated-field set, so the same code runs on the client or on
// the provider side; it asks CanCalculate before each costly field and
// writes only the fields the set has. Settings and one-entry caches live in
// section "CALCULATE" of the dataset's custom state. Every look-up binds its
// keys.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

namespace qel {

class TPlanKont;
class TQelClientDataSet;
class TQelFields;
class TQelParamList;
struct TOpisDefDokksiegowego;

// The section and keys of the calculation state.
namespace StanLiczenia {
inline constexpr const char* Sekcja = "CALCULATE";
inline constexpr const char* RokSalda = "ROKSALDA";
inline constexpr const char* Dedarere = "DEDARERE";
inline constexpr const char* PodRodzaj = "PODRODZAJ";
inline constexpr const char* OpisDokumentu = "OPISDOKUMENTU";
inline constexpr const char* Szablon = "SZABLON";
inline constexpr const char* Srodek = "SRODEK";
inline constexpr const char* BlokadaObslugiSymboluKonta = "BLOKADAOBSLUGISYMBOLUKONTA";
inline constexpr const char* StanNa = "STAN_NA";
inline constexpr const char* GrupowePodmioty = "GRUPOWEPODMIOTY";
// One-entry cache of the booking lines' document symbol. The keys of the
// section are read in any letter case, so the symbol cannot be kept under
// "OpisDokumentu": it would overwrite the "OPISDOKUMENTU" setting.
inline constexpr const char* KluczDokumentu = "KluczDokumentu";
inline constexpr const char* SymbolDokumentu = "SymbolDokumentu";
} // namespace StanLiczenia

// What the routines share: the look-up query (its result lost after each
// use), the parameters holding the dictionaries ("OddzialyNFZ",
// "TypyRachunkuNFZ", the VAT register's, the year's ":ProcentyVat") and the
// date format of the texts; the statements run and those a cache spared,
// for whoever measures. The subjects' names read are kept while the rows
// are shown (a list names the same firm, unit or patient on many rows); the
// owner empties them when it reopens the data. The look-ups run the same
// few statements row after row: the owner gives the query a provider of
// its own that keeps them prepared (TQelSqlProvider::KeepPrepared) and
// releases them when its rows close.
struct TKontekstPol {
    TKontekstPol(TQelClientDataSet& AQuery, const TQelParamList* AParams = nullptr,
                 std::string ADateFormat = "yyyy-mm-dd")
        : Query(AQuery), Params(AParams), DateFormat(std::move(ADateFormat))
    {
    }
    TQelClientDataSet& Query;
    const TQelParamList* Params = nullptr;
    std::string DateFormat = "yyyy-mm-dd";
    long long Zapytania = 0;
    long long Zaoszczedzone = 0;
    std::unordered_map<std::string, std::string> NazwyPodmiotow;
    void WyczyscPamiec() { NazwyPodmiotow.clear(); }
};

// OpisDokumentu (the symbol, "/K" after a correction), NiezgodnoscStron
// ("?" when the sides differ) and, without BezSalda for a stored document,
// OpisSalda, SaldoWn, SaldoMa.
void ObliczPolaDokumentuZPol(TQelFields& Pola, TKontekstPol& Kontekst, bool BezSalda);
// A document of the accounting module: the common fields with the balance,
// the subjects' names, the correction and advance texts, the NFZ contract,
// branch and bill-type texts, the advance sums and a cash or bank report's
// totals. Definicja: the current definition (null: its sub-kind is the
// "PODRODZAJ" of the state, its VAT flag read and kept).
void ObliczPolaDokumentowKsiegowych(TQelFields& Pola, TKontekstPol& Kontekst, const TOpisDefDokksiegowego* Definicja);
// A cash or bank report's BZ, PoprzednieBZ, BladBO, their VAT forms and the
// net opening and closing balances.
void ObliczPolaRaportuKasowego(TQelFields& Pola, TKontekstPol& Kontekst);
// A booking line: its account in the year's chart (null: no account
// fields), the subject, WskAutomatu, Wlt_opis and, when "OPISDOKUMENTU" is
// set, its document's symbol (cached for the next line of that document).
void ObliczPolaPozycjiDokumentu(TQelFields& Pola, TKontekstPol& Kontekst, TPlanKont* PlanKont);
// A cash or bank item of a report.
void ObliczPolaKasyBanku(TQelFields& Pola, TKontekstPol& Kontekst);
// A version of a document's VAT register, for a record with a document:
// OpisDokumentu (the document's symbol, "/K" after a correction) and
// OpisDzialania ("ZAKSIĘGOWANO VAT", or "WYKSIĘGOWANO VAT" when the version
// takes the VAT out).
void ObliczPolaRejestruVAT(TQelFields& Pola, TKontekstPol& Kontekst);
// An item of a VAT register: VatOpis (the rate's text in the table of year
// ROKVAT), VatRozliczenie, DlaUrzeduOpis and OpisMiesiaca from the
// dictionaries "RozliczenieVat", "VatDlaUrzedu" and "Miesiace" of the
// context's parameters (empty without them).
void ObliczPolaPozycjiRejestruVAT(TQelFields& Pola, TKontekstPol& Kontekst);

// "Import" for -100, "Z BZ" for -200, "Automat" for any other line of a
// definition, empty for a user's line.
std::string WskaznikAutomatu(std::int64_t LpDefinicji);
// The currency amount "#0.00", a blank and the currency when the sum is not
// 0 and a currency is set; otherwise the currency.
std::string OpisWaluty(double WltWinien, double WltMa, const std::string& WltKraj);

} // namespace qel
