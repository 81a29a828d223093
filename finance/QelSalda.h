#pragma once
// Sums read from the books: the condition of one financial entity, the
// condition of the accounting-document list from a report's filter, the
// settlement balance of a document, account balances and turnovers, the
// sum of a VAT-register field and the keys of an account key string.
// Every value reaches the statements as a parameter; period ends are
// exclusive (the day after the last day).
#include "QelDateTime.h"
#include "QelSqlText.h"

#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelOpenDataObject;

// "000007"; a key of more digits in full.
std::string KluczSkladnika(std::int64_t Klucz);
// The first key of ";000012;000345;" (12); Klucze keeps the rest.
std::int64_t PierwszyKluczKonta(std::string& Klucze);

// The program's own books (entity < 1) are stored as empty or 0.
std::string WarunekPodmiotuFinansowego(std::int64_t APodmiot, const std::string& Alias = "");

// The conditions of the filter's set fields joined with " AND ", for a list
// over DokumentyKsiegowe DK (postings PK, sales invoices SF of the caller):
// placeholders in the text, the values apart, in their order.
SqlFragment WarunekWykazuDokumentowKsiegowych(TQelOpenDataObject& Filtr, int Tryb);

// Approval filter: 0 all, 1 approved, 2 not approved (alias D).
std::string WarunekZatwierdzenia(int Zatwierdzenie);

// "Brak salda za rok 2024", "Saldo : ???", "Saldo : ROZLICZONE",
// "Saldo : WN 1 234.50 zł", "Saldo : MA ..." or empty; the amount always
// with "," as the decimal mark and blanks between thousands.
std::string OpisSaldaDokumentu(int IloscSald, int RokSalda, const std::string& Rozliczone, double Wn, double Ma);

// Debit, credit and description of the balance of a document
// (DANE_SALDA_DOKUMENTU) on the given query.
void SaldoDokumentu(TQelClientDataSet& Zapytanie, std::int64_t Dokument, std::int64_t Pacjent, std::int64_t Firma,
                    int RokSalda, double& Wn, double& Ma, std::string& Opis);

// Settlement balance (SLD, SLK): items of Pozycje_sald grouped by balance
// (or by subject); a debit group adds to Wn, a credit one to Ma.
void SaldoRozrachunkow(TQelClientDataSet& Zapytanie, std::int64_t Podmiot, const std::string& Klucze,
                       const std::string& TypDotyczy, std::int64_t Dotyczy, int Rok, TDateTime Dzien,
                       int DoMiesiaca, double& Wn, double& Ma, bool WgKontrahentow, int Zatwierdzenie,
                       const std::string& Grupa);
// Balance by analytic accounts (SLA): postings grouped by account keys.
void SaldoWgAnalityk(TQelClientDataSet& Zapytanie, std::int64_t Podmiot, const std::string& Klucze, int Rok,
                     TDateTime Dzien, int DoMiesiaca, double& Wn, double& Ma, int Zatwierdzenie);
// Turnover of a date period within one year (OBR). Warunek is a condition
// of the program's own (the approval filter), never outside text.
void ObrotyZaOkres(TQelClientDataSet& Zapytanie, std::int64_t Podmiot, const std::string& Klucze,
                   const std::string& TypDotyczy, std::int64_t Dotyczy, TDateTime DataOd, TDateTime DataDo,
                   int MiesiacOd, int MiesiacDo, double& Wn, double& Ma, const std::string& Warunek = "");
// Turnover of an account over months of a year.
void ObrotyKonta(TQelClientDataSet& Zapytanie, std::int64_t Podmiot, const std::string& Klucze,
                 const std::string& TypDotyczy, std::int64_t Dotyczy, int Rok, int MiesiacOd, int MiesiacDo,
                 double& Wn, double& Ma);

// Sum of one VAT-register field over the VAT months of a year (VAT7).
double SumaPolaRejestrowVAT(TQelClientDataSet& Zapytanie, const std::string& Pole, int Rok, int MiesiacOd,
                            int MiesiacDo);

} // namespace qel
