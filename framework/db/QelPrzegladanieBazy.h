#pragma once
// Looking into another Firebird database before an import: its own
// attachment, the list of its tables, and statements typed by the user run
// only in a read-only transaction of their own, so nothing typed can change
// that database. Text is re-coded from DOS 852 under the DOS coding setting.
// The password serves the attachment only.
#include "QelClientDataSet.h"

#include <memory>
#include <string>
#include <vector>

namespace qel {

class Connection;

inline constexpr const char* kBrakSql = "Brak SQL";

class TdmPrzegladanieBazy {
public:
    TdmPrzegladanieBazy();
    ~TdmPrzegladanieBazy();

    // Attaches and lists the tables; the driver's error leaves it closed.
    void Otworz(const std::string& adres, const std::string& uzytkownik, std::string haslo);
    // Closes the result and detaches.
    void Zamknij();
    bool Polaczona() const;

    // Base tables without "$" in the name, in name order.
    const std::vector<std::string>& Tabele() const { return tabele_; }
    // The statement a table's choice puts into the memo.
    static std::vector<std::string> SqlTabeli(const std::string& tabela);
    // Runs the lines (joined with blanks) into the result; "Brak SQL" for
    // an empty statement, the driver's error for a failing one.
    void Wykonaj(const std::vector<std::string>& sql);

    TQelClientDataSet& Wynik() { return wynik_; }
    // The result's text blob columns.
    std::vector<std::string> PolaMemo() const;

private:
    std::unique_ptr<Connection> polaczenie_;
    std::vector<std::string> tabele_;
    TQelClientDataSet wynik_;
};

} // namespace qel
