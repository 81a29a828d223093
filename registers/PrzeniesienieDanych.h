#pragma once
// The move of every reference of a duplicate firm or patient (the source)
// onto the record that is kept (the target), across the whole database, in
// one transaction: the statements in their fixed order, each with its keys
// bound, restricted to the scope chosen; a statement whose table or column
// this database lacks (the rent and cooperative tables belong to programs
// outside the suite) is skipped and named. The questions come before the
// transaction; a No or any error leaves the database as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TdmFirmy;
class TdmPacjenci;

enum class ZakresPrzeniesienia { Wszystko, Finansowe, Medyczne, Czynszowe };

struct ZlecaniePrzeniesienia {
    std::string TypDotyczy = "K";   // "K" firms, "C" patients
    std::int64_t Skad = 0;
    std::int64_t Dokad = 0;
    ZakresPrzeniesienia Zakres = ZakresPrzeniesienia::Wszystko;
    bool Usun = false;           // delete the source afterwards
    bool PrzepiszOpis = false;   // the source's description copied into the target before the deletion
    std::int64_t FirmaWlasna = 0;   // [Firma] Klucz of the program variables
};

// One statement of the list: the table and column moved; by type when the
// subject-type column is named (its value the subject type, or the fixed
// value given). Special steps name the columns they read and write.
struct InstrukcjaPrzeniesienia {
    std::string Nazwa;                        // "TABELA.KOLUMNA" or the special step's name
    std::vector<std::pair<std::string, std::string>> Kolumny;   // (table, column) it needs
};

struct WynikPrzeniesienia {
    std::vector<std::pair<std::string, std::int64_t>> Przeniesione;   // statement, rows changed (above 0)
    std::vector<std::string> Pominiete;                              // statements the schema cannot run
    bool Usunieto = false;
};

// Where the source is deleted: through the register's own module (its
// delete rules apply), inside the move's transaction.
struct ModulyPrzeniesienia {
    TdmFirmy* Firmy = nullptr;
    TdmPacjenci* Pacjenci = nullptr;
};

// Every statement of the list for the subject type, all scopes, in order.
std::vector<InstrukcjaPrzeniesienia> InstrukcjePrzeniesienia(const std::string& typDotyczy);
// The statements of the list (both subject types) the database cannot run.
std::vector<std::string> PominieteInstrukcje(TdmSystem& system);

// The move. pytaj gets each question (lines joined with "\n\r": the two
// confirmations, then those the data call for) and says Yes; a No raises
// SilentAbort before anything is written. Refusals raise
// qel::Error. The trail gets one row naming the move and its rows.
WynikPrzeniesienia PrzeniesDane(TdmSystem& system, const ZlecaniePrzeniesienia& zlecenie, ModulyPrzeniesienia moduly,
                                const std::function<bool(const std::string&)>& pytaj);

// The closing message: done, and every statement skipped.
std::string KomunikatPrzeniesienia(const WynikPrzeniesienia& wynik);

} // namespace qel
