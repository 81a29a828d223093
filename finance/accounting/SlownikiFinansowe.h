#pragma once
// Dictionaries the program generates from tables instead of storing them
// with the system data: lines "key=description" ended by CR LF, whole
// parameter texts with their section headers where said. Names read from
// the database pass through the DOS 852 code page of the queries; keys and
// codes are taken as they are; every value reaches the statements as a
// parameter. A missing row gives an empty section or empty parts.
#include "QelDateTime.h"

#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelParamList;
class TQelProgram;

// The sections the program generates from the payroll, personnel, housing
// and settlement tables, ";"-separated: saving the system data leaves them
// out.
std::string ListaSlownikowPlacowych();

// Fills the sections of the payroll, personnel, auxiliary-record,
// expression-table, absence, housing and settlement dictionaries in
// Parametry, each replacing its whole content, in this order: GrupyStanowisk,
// StanowiskaPracownicze, FunkcjePracownicze, TypyDokumentowKadrowych,
// RodzajeUmow, ListyPlac, ListyPlacOstWersje, DefiniowaneDaneWyplat,
// DefiniowaneDaneAngazy, DefiniowaneDaneKartyPracy, WykazParametrowPlacowych,
// RodzajeDodatkow, RodzajeDodatkow1, KodyDodatkow, RodzajeStazowego,
// RodzajePotracen, KodyPotracen, GrafikiPracy, RodzajeKursow,
// RodzajeBadanLekarskich, TypyDyzurow, PraceEtatowe, EwidencjaPomocnicza,
// TabliceWyrazen, RodzajeNieobecnosci, UrlopyChorobyDoLiczenia,
// PracaNieobecnosc, KodyNieobecnosci, KodyDlaRodzajuNieobecnosci, Osiedla,
// Nieruchomosci, Budowle, Inne_oplaty_czynszu, Inne_oplaty_czynszu1,
// RodzajePojemnikowNaSmieci, PodstawoweRejestryRozliczeniowe,
// PelneRejestryRozliczeniowe, RodzajeDokumentowRozliczeniowych,
// Czynsze_rozliczenia, Czynsze_rozliczenia_rodzaj and, for an entity above
// 0, Banki. Podmiot is the financial entity (its firm's key): 0 every estate,
// property, building and register; above 0 those of that community and
// entity; below 0 the cooperative's own (properties of no community, or of a
// community with a room of ownership "SPD"; the estates holding one of them)
// and the registers of no entity. The container kinds and the settlement
// templates (RodzajePojemnikow, Czynsze_rozliczenia_wzorcowe,
// Czynsze_rozliczenia_rodzaj_wzorcowe) are read from ProgramParams, or from
// Parametry itself without it.
void WczytajSlownikiFinansowe(TQelParamList& Parametry, std::int64_t Podmiot, TQelClientDataSet* Query = nullptr,
                              const TQelParamList* ProgramParams = nullptr);

// Loads the dictionaries of the program's financial entity and hands
// Osiedla, Nieruchomosci, Budowle, PelneRejestryRozliczeniowe and, for an
// entity above 0, Banki to the program (no group, replacing them), so the
// lists bound to them refresh. Nothing without a database.
void OdswiezSlownikiPodmiotu(TQelProgram& Program);

// Installs the program's dictionaries generated from tables: every load of
// the system data gets the payroll, housing and settlement sections of no
// entity, every year group the program loads the NFZ contract sections of
// that year, and a change of the financial entity refreshes its sections.
void InstalujSlownikiGenerowane(TQelProgram& Program);

// The NFZ contract dictionaries of a year as a whole parameter text, nine
// sections in this order: UmowyNFZ (every annex, "klucz;aneks=numer.aneks :
// N"), OstatnieUmowyNFZ (the latest annex of each number), UmowyNFZ_bez_aneksu
// (the latest annexes, "klucz=numer : N"), then UmowyNFZ_POZ, OstatnieUmowyNFZ_POZ
// (kinds 01;02;05;07;10;13), UmowyNFZ_POZ_01, OstatnieUmowyNFZ_POZ_01 (kind
// 01), UmowyNFZ_SZP, OstatnieUmowyNFZ_SZP (kinds 03;04;06;09;14;15). N is the
// kind's description in section RodzajeUmowNFZ of the program parameters.
// An empty year still gives the nine headers. Query: read on it (closed
// after), else on a query of the session's general provider.
std::string SlownikUmowNFZ(int Rok, const TQelParamList& ProgramParams, TQelClientDataSet* Query = nullptr);

// Lines "klucz=numer.aneks : rodzaj" of the year's contracts, ordered by
// number and annex: without a product (0 or less) the latest annex of each
// contract; with one, only annexes holding a contract-month row of that
// product and month, and of those the latest per contract.
std::string UmowyNFZZProduktem(TQelClientDataSet& Query, int Rok, int Miesiac, std::int64_t Produkt);

// The NFZ installations by branch and number: "klucz=oddzial B: C;
// instalacja: numer" (B the branch's OddzialyNFZ description, C the
// installation's provider code or the own firm's); without any installation
// one line for the firm itself under key 0 (branch Domyslne/KCh, number
// Firma/InstalacjaRUM of the program variables). ZWszystkimi: the line
// " =Wszystkie instalacje" first.
std::string SlownikInstalacjiNFZ(bool ZWszystkimi, const TQelParamList& ProgramParams,
                                 const TQelParamList& ProgramVariables, TQelClientDataSet* Query = nullptr);
// "kod_swiadcz : branch description" of an installation; empty for a key
// of 0 or less.
std::string OpisInstalacjiNFZ(std::int64_t Instalacja, const TQelParamList& ProgramParams,
                              TQelClientDataSet* Query = nullptr);

// "klucz=nazwa" of the entity's price lists (Podmiot below 1: those of no
// entity), of the ";"-listed types when Typy is not empty.
std::string SlownikCennikowPodmiotu(const std::string& Typy, std::int64_t Podmiot, TQelClientDataSet* Query = nullptr);
// "klucz=nazwa" of the price items of a price list.
std::string SlownikCenCennika(std::int64_t Cennik, TQelClientDataSet* Query = nullptr);
// "ident=ident : nazwa" of the packages of the firm's standing contracts
// valid on the day (ZFirmaWKluczu: "ident|firma=ident : nazwa"); empty for
// no firm.
std::string SlownikPakietowFirmy(std::int64_t Firma, bool ZFirmaWKluczu, TDateTime Data,
                                 TQelClientDataSet* Query = nullptr);
// "ident|firma=ident : nazwa" of the packages the patient holds on the day
// under a standing contract of the holding firm valid that day.
std::string SlownikPakietowPacjenta(std::int64_t Pacjent, TDateTime Data, TQelClientDataSet* Query = nullptr);

} // namespace qel
