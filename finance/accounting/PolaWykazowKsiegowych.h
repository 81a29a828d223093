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
class TQelOpenDataObject;
struct TKontekstPol;

// A row of the document list: OpisKontrahenta (the patient's surname and
// first name, then the firm's name), OpisDotyczy (with the unit's name),
// OpisDokumentu and NiezgodnoscStron, a cash or bank report's totals when
// [CALCULATE] DEDARERE is set, GrupaDokumentow ("TypyDokumentowKsiegowych"
// of DF_TYP), OpisMiesiaca ("MiesiaceBoBz"), OpisMiesiacaVAT ("Miesiace")
// and the document's balance in its own year (OpisSalda, DS_Winien, DS_Ma,
// DS_Rozliczone, Ilosc_sald).
void ObliczPolaWykazuDokumentow(TQelFields& Pola, TKontekstPol& Kontekst);

// A row of the bookings list: the document list's texts (the document's
// symbol kept in the state for its next line), OpisDokumentuKB, the
// account of the line in the chart (symbol, names, Bilans, Zespol,
// Syntetyka, Szablon by [CALCULATE] SZABLON) and, with [CALCULATE]
// SRODEK, the line's fixed asset.
void ObliczPolaWykazuKsiegowan(TQelFields& Pola, TKontekstPol& Kontekst, TPlanKont* PlanKont);

// A row of the turnovers: the document texts and, unless [CALCULATE]
// BLOKADAOBSLUGISYMBOLUKONTA is set, the account's description, kept in
// the state for the next row of the same account and subject.
void ObliczPolaWykazuObrotow(TQelFields& Pola, TKontekstPol& Kontekst, TPlanKont* PlanKont);

// A row of the VAT register list: OpisKontrahenta, NipFirmyLubCentrali
// (FR_NIP, else the firm's or its head office's NIP), OpisDokumentu and
// NiezgodnoscStron; for a purchase (DF_TYP "Z") or a register document
// ("R") not of sub-kind "SSS": VatRozliczenie, VatOpis ("A: 23 %", or the
// letter alone when the rate's text of year PR_ROKVAT is not a positive
// whole number) and DlaUrzeduOpis; OpisMiesiaca, OpisMiesiacaVAT and
// OpisSalda from the row's balance columns.
void ObliczPolaWykazuDokumentowRejestrow(TQelFields& Pola, TKontekstPol& Kontekst);
// The ORDER BY of a list: the panel's field, a list of columns (each an
// optional alias, a name and ASC or DESC; anything else refused), or the
// default when empty.
std::string PorzadekWykazu(const TQelOpenDataObject& Filtr, const char* Pole, const std::string& Domyslny);
// The NIP given, else the firm's own, else its head office's.
std::string NipFirmyLubCentrali(TKontekstPol& Kontekst, std::int64_t Firma, std::string Nip);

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

// Whether a balance is a receivable "N" or a liability "Z": by the kinds
// of its items when only one kind is there; else, after a cash or bank
// document first (type K or B), a liability when its first item is on the
// debit side; else by the side of the first item, lastly by the remainder.
std::string NaleznoscCzyZobowiazanie(bool PozycjeN, bool PozycjeZ, const std::string& TypPierwszego,
                                     const Decimal& WinienPierwszej, const Decimal& MaPierwszej,
                                     const Decimal& SWinien);

// A row of the balance-item list (Saldo, Klucze, TypDotyczy, Dotyczy, Rok,
// Podmiot_finansowy, SymbolSalda, Dokument, BZ_Dokument): the subject
// (Nazwa, Adres, Identyfikator), OpisPozycji, the document's symbol and
// payment kind, and the balance's figures as of [CALCULATE] STAN_NA: the
// sums of the items registered by then (OWinien, OMa, OWlt_*), the
// remainders (SWinien, SMa, SWlt_*), Nal_zob ("N" receivable, "Z"
// liability), SData_plat, Przelew and Zalegle (whole days past SData_plat
// of an open balance). The figures are kept in the state for the next row
// of the same balance ([CALCULATE] SALDO), the account symbol for the next
// row of the same account ([CALCULATE] KLUCZE); the list's opener resets
// both (SALDO 0, KLUCZE "???").
void ObliczPolaWykazuPozycjiSald(TQelFields& Pola, TKontekstPol& Kontekst, TPlanKont* PlanKont,
                                 const TZrodlaWykazuSald& Zrodla);

} // namespace qel
