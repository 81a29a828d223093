#pragma once
// Display symbols of documents and small pieces of SQL text: the symbol of
// an accounting document ("12/M/APT/PZ/3/2021": number, type, unit, kind,
// sub-kind, month, year), of a standing-contract document and of a
// fixed-asset document; a firm key as a financial entity, its condition and
// its name with address; an identifier framed in bars and an IN condition
// over a ";"-list. The symbols are what registers, lists and printouts show.
// Every key reaches the look-ups as a parameter; nothing here writes.
#include "QelSqlText.h"

#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelFields;
class TQelParamList;

// The symbol from the document's columns. Query: the look-ups run on it (it
// is closed, its result lost) and it stays the caller's; null: a query of
// the system's general provider.
std::string SymbolDokumentuKsiegowegoWZapytaniu(TQelClientDataSet* Query, std::int64_t Zaklad,
                                                std::int64_t Definicja, int Rok, int Miesiac,
                                                std::int64_t Oryginal, const std::string& Typ,
                                                const std::string& TypDokum, const std::string& NrDokum);
// The same over the current record's zaklad, definicja, rok, miesiac,
// oryginal, typ, typ_dokum and nr_dokum (a missing one raises). The fields
// are read first and the look-ups run on a query of the routine's own
// whatever NowaKwerenda says, so the caller's dataset is never closed.
std::string SymbolDokumentuKsiegowegoZRekordu(TQelClientDataSet& DataSet, bool NowaKwerenda);
// The same with the look-ups on Query, which may be DataSet itself: the
// fields are read before Query is closed.
std::string SymbolDokumentuKsiegowegoZRekordu(TQelClientDataSet& DataSet, TQelClientDataSet& Query);
std::string SymbolDokumentuKsiegowego(std::int64_t Zaklad, std::int64_t Definicja, int Rok, int Miesiac,
                                      std::int64_t Oryginal, const std::string& Typ, const std::string& TypDokum,
                                      const std::string& NrDokum);
// The symbol of the accounting document with that key; empty when there is
// none (or the key is 0 or less). Query: read on it (closed after), else on
// a query of the system's general provider.
std::string SymbolDokumentuKsiegowegoZKlucza(std::int64_t Dokument, TQelClientDataSet* Query = nullptr);

// NrDokum/ident/Rok/Wersja; the definition read on Query.
std::string SymbolUmowyStalej(TQelClientDataSet& Query, std::int64_t Definicja, int Wersja, int Rok,
                              const std::string& NrDokum);
// Nr_dokum/Typ_naliczenia/Typ_dokum/Miesiac/Rok of the current record, "/K"
// after a correction.
std::string SymbolDokumentuSrodka(TQelClientDataSet& DataSet);
// The same over the fields of a row being calculated.
std::string SymbolDokumentuSrodka(TQelFields& Pola);

// The firm when it keeps its own books (a Podmioty_finansowe row), else 0;
// read on Query, else on a query of the session's general provider.
std::int64_t PodmiotFinansowyFirmy(std::int64_t Firma, TQelClientDataSet* Query = nullptr);
// The condition on Podmiot_finansowy of that firm's books.
std::string WarunekPodmiotuFinansowegoFirmy(std::int64_t Firma, const std::string& Alias = "",
                                            TQelClientDataSet* Query = nullptr);
// Name and address of the firm; 0: the user's own firm ([Firma] Klucz of
// the program variables); empty for none.
std::string NazwaIAdresFirmy(std::int64_t Firma, const TQelParamList* ProgramVariables);

// "|" + trimmed text + "|".
std::string IdentWKreskach(const std::string& Tekst);
// "Pole IN (?, ?)" over the items of a ";"-list up to the first empty one,
// the values apart in their order; without BezObcinania each item loses its
// framing first and last character. No item: the empty result.
SqlFragment WarunekInZListy(const std::string& Pole, const std::string& Lista, bool BezObcinania);

} // namespace qel
