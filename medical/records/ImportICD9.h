#pragma once
// The import of the NFZ ICD-9 procedure dictionary file (root "komunikat"
// with its "edycja", one "pozycja_slownika" per procedure) into Procedury, in
// one transaction: matching by code, laboratory codes by prefix, the previous
// name and code kept, and the rows of the version the file no longer holds
// deactivated at the end.
#include <functional>
#include <string>
#include <vector>

namespace qel {

class Connection;

// The dictionary version ("edycja") of the file; throws qel::Error when the
// file does not read, its root is not "komunikat" or "edycja" is missing or
// not a number.
int WersjaWykazuICD9(const std::string& plik);

struct ImportICD9Opcje {
    bool TylkoNowe = false;   // "Tylko nowe procedury (bez aktualizacji istniejących)"
    // Asked before the transaction and for a version already in the
    // database; false ends the import silently.
    std::function<bool(const std::string& pytanie)> Pytanie;
    // Called every 50 entries and rows; false ("Przerwij") rolls back.
    std::function<bool(int odczytano, int zapisano)> Postep;
};

struct WynikImportuICD9 {
    bool Wykonano = false;   // committed
    int Wersja = 0;
    int Odczytano = 0;
    int Zapisano = 0;
    std::vector<std::string> Uwagi;   // entries skipped or read with a warning, with their lines
};

// Imports the file; throws qel::Error with "Aktualna wersja w bazie większa
// od wersji z pliku" for an older file, and with the parser's message and
// line for a broken one (everything rolled back).
WynikImportuICD9 ImportujICD9(Connection& db, const std::string& plik, const ImportICD9Opcje& opcje);

} // namespace qel
