#pragma once
// Rows of another Firebird database appended to a table of the main one:
// the source statement read over a second attachment (read committed, no
// waiting on locks), each row appended to the result dataset opened by the
// result statement, its non-empty columns copied into the data columns of
// the same name, and the whole written in one transaction of the main
// database. A row that fails becomes a remark and the run goes on; any
// other error, or an interruption, rolls the whole run back. The password
// serves the attachment only: it is never kept, logged or shown.
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmDataBase;
class Transaction;

struct ImportZInnejBazyDane {
    std::string AdresBazy;
    std::string User;
    std::string Password;
    std::vector<std::string> SqlWynik;   // opens the result table of the main database
    std::vector<std::string> SqlQuery;   // reads the rows of the other database
};

struct ImportZInnejBazyOpcje {
    std::function<void(const std::string&)> Uwaga;   // a line of remarks
    std::function<bool()> Przerwac;                  // asked before each row: a confirmed "Przerwij"
    std::function<void()> Wiersz;                    // after each row read (the counter)
};

inline constexpr const char* kCzytanieDanych = "CZYTANIE DANYCH .....";
inline constexpr const char* kZapisDoBazy = "ZAPIS DO BAZY .... (trochę potrwa) ....";

// Whether the "Wykonaj" of the form may run: every field filled.
bool ImportZInnejBazyKompletny(const ImportZInnejBazyDane& dane);

// The run inside the main database's transaction, which the caller commits
// (or rolls back on an error); the rows written. Raises the connection's
// error, an error of a statement, or the interruption ("Przerwanie
// użytkownika"); the second attachment is closed at the end in every case.
int ImportZInnejBazy(Transaction& praca, const ImportZInnejBazyDane& dane, const ImportZInnejBazyOpcje& opcje);
// The same inside the session's open work transaction (a work form's run);
// "Brak połączenia z bazą danych" when none is open.
int ImportZInnejBazy(TdmDataBase& sesja, const ImportZInnejBazyDane& dane, const ImportZInnejBazyOpcje& opcje);

} // namespace qel
