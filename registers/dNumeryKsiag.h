#pragma once
// Register-book numbering: one counter per year, unit and book kind in
// table NumeryKsiag. A counter is rewritten only when its row still holds
// the values read, so of two simultaneous saves the second fails and its
// transaction rolls back (with kBookNumberConflict); the key on year, unit
// and kind does the same for the first number of a new book.
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelParamList.h"

#include <cstdint>
#include <string>

namespace qel {

class TdmSystem;
struct BookTable;
class TQelSqlProvider;

// What a save that lost the race for a book number reports.
inline const std::string kBookNumberConflict =
    std::string("Nie można nadać numeru w księdze") + kMessageLineBreak + "proszę spróbować ponownie";

// The built-in texts of the book kinds (section RodzajeNumerowKsiag), as
// parameter text for TQelProgram::RegisterDefaultParams.
std::string BookKindsText();

class TdmNumeryKsiag {
public:
    explicit TdmNumeryKsiag(TdmSystem& system);
    ~TdmNumeryKsiag();
    TdmNumeryKsiag(const TdmNumeryKsiag&) = delete;
    TdmNumeryKsiag& operator=(const TdmNumeryKsiag&) = delete;

    TQelClientDataSet NumeryKsiag;
    // Program parameters: section RodzajeNumerowKsiag names the book kinds;
    // the built-in texts until the owner hands in the program's own.
    TQelParamList ProgramParams{BookKindsText()};

    // The number for the record being saved; wpisano a number the caller
    // already has (0: none); dsWyklucz, when given, holds the record being
    // numbered and asks for the counter to be brought in line with the book.
    std::int64_t NowyNumer(int rok, std::int64_t zaklad, const std::string& rodzaj, std::int64_t wpisano,
                           TQelClientDataSet* dsWyklucz);
    // The highest number stored in the book's own table without the record
    // of dsWyklucz; 0 for an empty book or a kind without a table.
    std::int64_t BiezacyNumer(int rok, std::int64_t zaklad, const std::string& rodzaj, TQelClientDataSet* dsWyklucz);
    // A record left the book: its counter (when there is one) goes back to
    // the highest number still stored there.
    void CofnijLicznik(int rok, std::int64_t zaklad, const std::string& rodzaj);
    // Laboratory orders (date column Prz_data) and samples (column data).
    void NowyLabNumer(TQelClientDataSet& dataSet, const std::string& typ);
    void NowyProbkiNumer(TQelClientDataSet& dataSet, const std::string& typ);

    // Editing mode of the book-number form: descriptions computed, no rows
    // added, every posted change stored at once.
    void DoEdycji();
    bool Edycja() const { return edycja_; }
    // The counters of one year, by kind.
    void OtworzRok(int rok);
    // The highest number the register of the kind and of the unit's group
    // holds for the year and unit (unit 0 counts as group "I"); 0 when no
    // register serves the pair or it holds no number.
    std::int64_t NumerZEwidencji(int rok, std::int64_t zaklad, const std::string& rodzaj);
    // "Z ewidencji": the current counter put into edit and set from its
    // register; nothing without rows.
    void UstawZEwidencji(int rok);

private:
    std::string GrupaZakladu(std::int64_t zaklad);
    // The highest number stored in a book's table for the year and unit.
    std::int64_t Najwyzszy(const BookTable* book, int rok, std::int64_t zaklad, TQelClientDataSet* dsWyklucz);
    void OpenCounter(int rok, std::int64_t zaklad, const std::string& rodzaj);
    std::int64_t StoreCounter(std::int64_t wpisano);
    void NumberRecord(TQelClientDataSet& dataSet, const std::string& dateField, const std::string& typ);

    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelClientDataSet query_;
    bool edycja_ = false;
};

} // namespace qel
