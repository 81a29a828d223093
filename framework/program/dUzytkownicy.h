#pragma once
// A user's own logins to the outside services (e-WUŚ and the others kept in
// the same layout) in the person's settings text (Osoby.PRAWA): section
// [<service>] for the general login, [<service>.<installation>] for an NFZ
// installation, keys USR and PSW, the password always stored protected.
#include <string>
#include <utility>
#include <vector>

namespace qel {

class Connection;
class SecretKey;
class TQelProgram;
class Transaction;

inline constexpr const char* kUslugaEwus = "EWUS";
// The column the protected passwords are bound to.
inline constexpr const char* kKolumnaHaselUslug = "OSOBY.PRAWA";

struct LogowanieUslugi {
    std::string usr;
    std::string psw;   // clear, for the masked field of the dialog
    bool operator==(const LogowanieUslugi&) const = default;
};

// The section of the service's login: installation 0 is the general one.
std::string SekcjaLogowaniaUslugi(const std::string& usluga, int instalacja);

// The login stored in that very section (no fall-back to the general one).
LogowanieUslugi OdczytajLogowanieUslugi(Transaction& tr, int osoba, const std::string& usluga, int instalacja,
                                        const SecretKey& klucz);
// Stores the login (trimmed; a blank user name removes the section) and, in
// the same write, protects every older clear or Base64 password of the
// service's other sections. The person's row is locked for the change.
void ZapiszLogowanieUslugi(Transaction& tr, int osoba, const std::string& usluga, int instalacja,
                           const LogowanieUslugi& logowanie, const SecretKey& klucz);
// "Usuń e-WUŚ, ...": the section removed, the rest of the text kept.
void UsunLogowanieUslugi(Transaction& tr, int osoba, const std::string& usluga, int instalacja,
                         const SecretKey& klucz);

// The same over the program's connection and its key for stored secrets
// (system.ini), each in a transaction of its own: the users window's steps.
LogowanieUslugi OdczytajLogowanieUzytkownika(TQelProgram& program, int osoba, const std::string& usluga,
                                             int instalacja);
void ZapiszLogowanieUzytkownika(TQelProgram& program, int osoba, const std::string& usluga, int instalacja,
                                const LogowanieUslugi& logowanie);
void UsunLogowanieUzytkownika(TQelProgram& program, int osoba, const std::string& usluga, int instalacja);

// The housing estates by name (key, name), for narrowing a user's rights in
// the housing online service.
std::vector<std::pair<int, std::string>> OsiedlaDoUprawnien(TQelProgram& program);

inline constexpr const char* kOdblokowano = "Odblokowano";

// "Odblokowanie": a trail row of the blocked person (type "X", code "P")
// counts as activity, so the inactivity block no longer holds. The trail's
// failure is raised rather than reported as done.
void OdblokujUzytkownika(TQelProgram& program, int osoba, const std::string& login);

} // namespace qel
