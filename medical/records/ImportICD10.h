#pragma once
// The ICD-10 table (icd_10): the checks of a row before it is saved, and the
// replacement of the whole table from the Polish ICD-10 file (root "hcd",
// nested "nodes"/"node" with a "code" attribute and a "name" element) in one
// transaction: a file that breaks off keeps the old table.
#include <functional>
#include <string>

namespace qel {

class Connection;

struct WierszTabeliICD10 {
    std::string Rozdzial, Grupa, Podgrupa, Kod, Kod4, Odnosnik, Etykieta;
};

// The checks before a row is saved ("Brak lub nieprawidłowy rozdział",
// "Nieprawidłowy kod", "Brak nazwy", thrown as qel::Error in that order),
// then a group or subgroup of at most one character, an empty code and an
// empty extension stored as one blank.
void SprawdzWierszICD10(WierszTabeliICD10& w);

struct ImportICD10Opcje {
    // Asked before anything is deleted; false ends the import silently.
    std::function<bool(const std::string& pytanie)> Pytanie;
    // Called every 100 code rows; false ("Przerwij") rolls back.
    std::function<bool(int odczytano)> Postep;
};

struct WynikImportuICD10 {
    bool Wykonano = false;
    int Odczytano = 0;   // code rows (diagnoses and extensions)
    int Zapisano = 0;    // every row
};

// Replaces the table from the file; an error (parser, check, database) is
// thrown as qel::Error naming the node's line and code, after rollback.
WynikImportuICD10 ImportujICD10(Connection& db, const std::string& plik, const ImportICD10Opcje& opcje);

} // namespace qel
