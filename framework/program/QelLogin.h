#pragma once
// The login and logout of a program, without windows: the main window asks
// for the credentials (or takes the preset user), then calls Login; the
// password questions go back to the window through LoginCallbacks.
#include "QelProgram.h"
#include "dDataBase.h"   // DatabasePassword

#include <functional>
#include <optional>
#include <string>

namespace qel {

class Connection;

// The preset user of system.ini: [OSOBA] UZYTKOWNIK (login) and BAZA (profile).
// A password is never taken from the file.
struct PresetLogin {
    std::string login;
    std::string profile;
};
std::optional<PresetLogin> PresetLoginFromIni(const TQelParamList& ini);

struct LoginRequest {
    std::string profile;    // system.ini section holding "SERVER NAME"
    std::string login;
    std::string password;   // wiped by Login once used
    // Further attachments opened with the same credentials for worker
    // threads (the password is not kept after the login).
    int extraConnections = 0;
};

// What the window does for the login.
struct LoginCallbacks {
    // The password-change dialog ("Zmiana hasła"): message to show, the new
    // password typed twice. False = cancelled.
    std::function<bool(const std::string& message, std::string& newPassword)> changePassword;
    // A yes/no question (the reminder of an expiring password). Unset: the
    // program's UserInteraction is asked.
    std::function<bool(const std::string& text)> askYesNo;
};

// The role the programs' users work through; every login but SYSDBA names it
// when connecting and every new login is granted it.
inline constexpr const char* kProgramUsersRole = "QEL_USER";

// Messages of the login.
inline constexpr const char* kBadCredentialsMessage = "Nieprawidłowa nazwa użytkownika lub hasło";
inline constexpr const char* kInactiveUserMessage = "Użytkownik jest nieaktywny";
inline constexpr const char* kInactivityBlockMessage =
    "Blokada uzytkownika - przekroczony czas dopuszczalnej nieaktywnosci";
inline constexpr const char* kOtherProgramMessage = "Użytkownik pracuje już w innym programie";
inline constexpr const char* kSameProgramMessage = "Użytkownik pracuje już w tym programie";
inline constexpr const char* kWindowsLoginMessage =
    "Logowanie kontem systemu Windows nie jest dostępne w tym systemie";
inline constexpr const char* kPasswordExpiredMessage = "Hasło wygasło, należy je zmienić";
inline constexpr const char* kNoProfilesMessage = "Brak zdefiniowanych baz danych w pliku system.ini";

// Whether the person's last activity in the trail (a failed login aside; with
// none left after a deletion of the old trail, that deletion's row) is more
// than the days ago; never with days 0 or below.
bool IsInactivityBlocked(Connection& connection, int personKey, int days);

// A login refused for its name or password: asking the user again can mend it.
class LoginRefusedError : public Error {
public:
    LoginRefusedError() : Error(kBadCredentialsMessage) {}
};

// "Wersja bazy danych (x.xx) jest starsza niż wymagana przez program (y.yy)"
std::string DatabaseTooOldMessage(double databaseVersion, double requiredVersion);
// "Nieznana baza danych : <profile>"
std::string UnknownProfileMessage(const std::string& profile);

// Logs the user in: connects, checks the version and the user, registers the
// session, applies the password-age rules. On failure throws qel::Error with
// the message for the user (nothing is left connected) or SilentAbort when a
// forced password change was cancelled.
void Login(TQelProgram& program, LoginRequest request, const LoginCallbacks& callbacks = {});

// Removes the session row and this connection's locks, writes the closing
// trail row and closes the connection. Never throws.
void Logout(TQelProgram& program);

// Changes the logged-in user's own password (rules checked first).
void ChangeOwnPassword(TQelProgram& program, std::string newPassword);

// Creates a person who may log in, with the first password (rules checked):
// on the embedded engine a verifier in Osoby.HASLO, on a server a server
// account. Returns the person's key.
int CreateProgramUser(TQelProgram& program, const std::string& login, std::string password,
                      const std::string& surname, const std::string& firstName);

inline constexpr const char* kDuplicateLoginMessage = "Powtórzona nazwa użytkownika";

// Whether the login has an account to log in with: on a server its server
// account, on the embedded engine a user with a password verifier (letter
// case ignored). A name the login check refuses has none.
bool LoginAccountExists(TQelProgram& program, const std::string& login);
// Refuses a login name the check refuses, and one another person holds in
// any letter case (kDuplicateLoginMessage); nothing is read but the names.
void CheckLoginFree(TQelProgram& program, int personKey, const std::string& login);
// Makes an existing person a user: the login checked and free, the password
// rules met, then in one transaction the person's login, user flag and date
// of the password change, and the account (on a server: created, or with
// accountExists altered with the person's names and the password; on the
// embedded engine the verifier). A failure leaves the person unchanged.
void MakeProgramUser(TQelProgram& program, int personKey, const std::string& login, std::string password,
                     bool accountExists);
// Takes the login away from a person: with deleteRights his own rows of
// PRAWA_UZYTKOWNIKOW go, the server account is dropped (unless another person
// holds the login), the login and the user flag are cleared; the person's
// other data stay.
void RemoveProgramUser(TQelProgram& program, int personKey, bool deleteRights);

// Sets a person's password (administrator side), rules checked; the next
// login forces a change when forceChange is true.
void SetUserPassword(TQelProgram& program, const std::string& login, std::string password,
                     bool forceChange);

// The session's heartbeat: the main window's timer calls it about every 60 s.
void SessionHeartbeat(TQelProgram& program);

} // namespace qel
