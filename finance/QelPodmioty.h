#pragma once
// Analytic subjects of accounting rows ("K" firm, "C" patient, "P" person,
// "M" organisational unit, "R" fixed asset) by type letter and key:
// opening a subject's row, its display name and address, the test whether
// it may be deleted, a unit's general-ledger book number, a firm's tax
// number with fall-back to its head office, and two name/code forms. The
// forms with a query run on it; the others take a query of the system's
// general provider.
#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelParamList;

bool OtworzFirme(TQelClientDataSet& DataSet, std::int64_t Klucz);
bool OtworzPacjenta(TQelClientDataSet& DataSet, std::int64_t Klucz);
bool OtworzOsobe(TQelClientDataSet& DataSet, std::int64_t Klucz);
bool OtworzZaklad(TQelClientDataSet& DataSet, std::int64_t Klucz);
bool OtworzSrodekTrwaly(TQelClientDataSet& DataSet, std::int64_t Klucz);
// False for key ≤ 0, an empty or unknown letter.
bool OtworzPodmiot(TQelClientDataSet& DataSet, const std::string& TypDotyczy, std::int64_t Dotyczy);

// NazwaPodmiotuWZapytaniu (PodmiotyNazwy.h) on a query of its own.
void NazwaPodmiotu(const std::string& TypDotyczy, std::int64_t Dotyczy, std::string& Nazwa);
// "K": name, ", " and address; "C", "P": name with address; others empty.
void NazwaIAdresPodmiotuWZapytaniu(TQelClientDataSet& Query, const std::string& TypDotyczy, std::int64_t Dotyczy,
                                   std::string& Tekst);
void NazwaIAdresPodmiotu(const std::string& TypDotyczy, std::int64_t Dotyczy, std::string& Tekst);

// Whether anything still refers to the subject: false with Komunikat (the
// name and what refers to it) at the first reference found. Checks only
// whether a row exists; a database error is raised, never turned into a
// silent refusal.
bool TestUsunieciaPodmiotu(TQelClientDataSet& Query, const std::string& TypDotyczy, std::int64_t Dotyczy,
                           const std::string& Nazwa, std::string& Komunikat);
bool TestUsunieciaPodmiotu(const std::string& TypDotyczy, std::int64_t Dotyczy, const std::string& Nazwa,
                           std::string& Komunikat);

// The unit's book number; when it has none (or is missing) the program
// variable [Firma] KsiegaGlowna.
std::int64_t NumerKsiegiZakladu(TQelClientDataSet& Query, const TQelParamList& ProgramVariables,
                                std::int64_t Zaklad);

// Nip when given; else the firm's own tax number, else its head office's.
void NipFirmyLubCentrali(TQelClientDataSet& Query, std::int64_t Firma, const std::string& Nip, std::string& Wynik);

// "Name (code)"; without a code "FirstWord (Name)" when the name has a
// blank; else the name.
std::string NazwaZKodemWNawiasie(const std::string& Nazwa, const std::string& Kod);
// The code; else the name's first word; else the name.
std::string KodLubPierwszeSlowo(const std::string& Nazwa, const std::string& Kod);

} // namespace qel
