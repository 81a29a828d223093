#pragma once
// The two one-off maintenance jobs of the System menu, Qt-free: the users'
// kept passwords registered again on the database server (after a move to
// another server version) and the documents database rewritten zipped.
#include "QelSecret.h"

#include <functional>
#include <string>

namespace qel {

class Connection;
class TdmDataBase;

inline constexpr const char* kTytulOdtwarzaniaHasel = "Odtwarzanie haseł uzytkowników po migracji do Firebird 3";
inline constexpr const char* kHasloZmienione = " -> hasło zmienione";
inline constexpr const char* kBladHasla = " -> błąd : ";
// The column a kept password is protected for.
inline constexpr const char* kKolumnaZachowanegoHasla = "OSOBY.HASLO";

inline constexpr const char* kIloscDokumentowDoKonwersji = "Ilość dokumentów do konwersji : ";
inline constexpr const char* kBrakAdresuBazyDokumentow = "Brak adresu bazy dokumentów";
inline constexpr const char* kBrakDostepuDoBazyDokumentow = "Brak dostępu do bazy dokumentów";

// What a job reports while it runs: a remark line (appended to the last one
// with dopisz), one more item done, and whether the user stopped it.
struct PostepPracy {
    std::function<void(const std::string& tekst, bool dopisz)> uwaga;
    std::function<void()> licznik;
    std::function<bool()> przerwano;
};

// Every user (SYSDBA aside) with a kept password gets it on the server:
// the account changed when it exists, else created, with the names. Each
// server change is followed at once by HASLO cleared in a transaction of
// its own, so a later failure never brings a moved password back; a
// failure is a remark and the user keeps the kept password. A password
// verifier of this system is no kept password and is left alone. At the end
// RejestracjaHasla is switched off. Returns the users re-registered.
int OdtworzHasla(TdmDataBase& baza, const SecretKey& klucz, const PostepPracy& postep);

// Every document of the documents database rewritten as a one-entry zip in
// memory: a content that is a zip of one entry is unpacked first, any other
// is packed as it is. From version 16 on only the rows not yet zipped, each
// then marked "Z". A document that fails is a remark with its key and stays
// as it was; the job goes on. Returns the documents rewritten.
int KonwertujDokumenty(Connection& dokumenty, const PostepPracy& postep);

} // namespace qel
