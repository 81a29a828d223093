#pragma once
// The shown values of the accounting lists that are not stored. Each
// routine works on a row's calculated-field set and writes only the fields
// the set has; settings live in section "CALCULATE" of the list's custom
// state. Every look-up binds its keys.
#include <cstdint>
#include <functional>
#include <string>

#include "QelDecimal.h"

namespace qel {

class TPlanKont;
class TQelFields;
class TQelParamList;
struct TKontekstPol;

// What a balance row is known by: entity, subject, account and symbol.
struct TSaldoWykazu {
    std::int64_t Saldo = 0;
    std::int64_t Podmiot = 0;
    std::string TypDotyczy;
    std::int64_t Dotyczy = 0;
    std::string Klucze;
    std::string Symbol;
};

// The sources of a balance row that stand on other parts of the books: the
// amount and VAT of the transfers still to be paid out for the balance, and
// the VAT already paid by cash or bank items settling it. An empty one
// counts as nothing. Zmienne: the program variables ([Firma] Klucz names
// the user's own firm, described for entity 0).
struct TZrodlaWykazuSald {
    std::function<std::pair<Decimal, Decimal>(const TSaldoWykazu&)> OtwartePrzelewy;
    std::function<Decimal(std::int64_t Saldo)> VatZaplaconyKasaBankiem;
    const TQelParamList* Zmienne = nullptr;
};

// A row of the balance list (Saldo, MKlucz the first document, MinMies the
// smallest month): the dates of its first document (of the closing
// document when the balance was brought forward), Przelew and PrzelewVat,
// OpisDokumentu ("/K" after a correction), Data_rej, Zbiorczo,
// TypPlatnosci and OpisPlatnosci, SMAVAT (the VAT still open) for an
// invoice, a register document or a brought-forward balance; with
// "GRUPOWEPODMIOTY" set the entity's and the subject's names and
// addresses, otherwise SymbolKonta from the chart (none: empty); WOpis and
// SSaldo.
void ObliczPolaWykazuSald(TQelFields& Pola, TKontekstPol& Kontekst, TPlanKont* PlanKont,
                          const TZrodlaWykazuSald& Zrodla);

} // namespace qel
