/*
 * Logs a person into a Firebird database, logs him out, and manages program users and their
 * passwords. A login picks a profile, opens the main connection, checks the version and the
 * person's row in OSOBY, then hands a session state to the program, which the other functions read
 * back for the connection and the user's key. Two password schemes run throughout: an embedded
 * database is checked against the verifier in OSOBY.HASLO, a remote one by the server's own
 * account. Changes to the person's row, the account and the main database's role share one
 * transaction, while the documents database gets its role afterwards in its own.
 */
#include "QelLogin.h"

#include "QelStatisticsUpkeep.h"
#include "QelText.h"

#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "dDataBase.h"
#include "QelPasswordHash.h"
#include "QelPasswordRules.h"
#include "QelSessions.h"
#include "QelTermination.h"
#include "QelSqlText.h"
#include "QelConnectionLimits.h"
#include "QelSystemIni.h"
#include "QelUserInteraction.h"
#include "QelVariant.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>

namespace qel {

namespace {

constexpr std::intptr_t kGdsLoginFailed = 335544472;   // isc_login
constexpr std::intptr_t kGdsNoPrivilege = 335544352;   // isc_no_priv

// Clears a password when it goes out of scope, whatever way the login ends.
struct WipeOnExit {
    // Held by reference, so the guard must be declared after the string it wipes: locals are
    // destroyed in reverse order, and the string has to be alive when the destructor runs.
    std::string& text;
    ~WipeOnExit() { WipeString(text); }
};


// Runs a user-management statement in the transaction and wipes it, whatever
// the outcome; the statement is never logged.
void ExecuteAccountStatement(Transaction& tr, std::string sql)
{
    try {
        ExecuteSql(tr, sql);
    } catch (...) {
        // Wiped here as well because the text carries a password; the bare throw passes the
        // engine's exception on with its type intact.
        WipeString(sql);
        throw;
    }
    WipeString(sql);
}

// Tells which password scheme applies. An address that cannot be parsed counts as embedded, so
// callers then work with the verifier in OSOBY.HASLO and not with a server account.
bool IsEmbedded(const Connection& connection)
{
    try {
        return !ParseDatabaseAddress(connection.Options().database).remote;
    } catch (...) {
        return true;
    }
}

// One person's row as the login needs it. The flags are trimmed and in upper case, so they compare
// directly with "T" and "N"; the rights text and the verifier are kept exactly as stored.
struct UserRow {
    int key = 0;
    std::string login;
    std::string firstName;
    std::string lastName;
    std::string group;
    std::string rights;
    std::string active;
    std::string isUser;
    std::string verifier;
    // Tells a NULL date from a stored zero date. StorePassword writes the zero date when a change
    // is to be forced, and lastChange is 0 in both cases.
    bool hasLastChange = false;
    TDateTime lastChange = 0;
    bool wPortalu = false;
};

// Finds a person by login regardless of letter case, or returns nothing. When several rows share
// the name, one marked as a user comes first, then the lowest key: of key 5 without the mark and
// key 9 with CZYUZYTKOWNIK = 'T', key 9 is returned.
std::optional<UserRow> ReadUserRow(Connection& connection, const std::string& login)
{
    Transaction tr(connection, {TransactionMode::ReadOnly});
    Statement st(tr,
                 "SELECT KLUCZ, NAZWA, IMIE, NAZWISKO, GRUPA, PRAWA, AKTYWNA, CZYUZYTKOWNIK, HASLO, OSTATNIAZMHASLA, "
                 "WPORTALU FROM OSOBY WHERE UPPER(NAZWA) = UPPER(?) "
                 "ORDER BY CASE WHEN CZYUZYTKOWNIK = 'T' THEN 0 ELSE 1 END, KLUCZ");
    st.SetParams({Variant(login)});
    ResultSet rs = st.Open();
    if (!rs.Next())
        return std::nullopt;
    UserRow row;
    row.key = static_cast<int>(rs.Value(0).AsInteger());
    row.login = Trim(rs.Value(1).AsString());
    row.firstName = Trim(rs.Value(2).AsString());
    row.lastName = Trim(rs.Value(3).AsString());
    row.group = Trim(rs.Value(4).AsString());
    row.rights = rs.Value(5).AsString();
    row.active = UpperCase(Trim(rs.Value(6).AsString()));
    row.isUser = UpperCase(Trim(rs.Value(7).AsString()));
    row.verifier = rs.Value(8).AsString();
    row.hasLastChange = !rs.IsNull(9);
    row.lastChange = row.hasLastChange ? rs.Value(9).AsDateTime() : 0;
    row.wPortalu = UpperCase(Trim(rs.Value(10).AsString())) == "T";
    rs.Close();
    tr.Commit();
    return row;
}

// Runs a connect call and turns the engine's errors into messages for the user. A refused login
// becomes LoginRefusedError; another failure shows the advice for it when there is one, else the
// engine's own text.
void ConnectMapped(const std::function<void()>& connect)
{
    try {
        connect();
    } catch (const DatabaseError& e) {
        if (e.HasCode(kGdsLoginFailed))
            throw LoginRefusedError();
        const std::string advice = ConnectRefusalAdvice(e);
        if (advice.empty())
            throw Error(std::string("Nie można połączyć się z bazą danych") + kMessageLineBreak + e.what());
        // The engine's own words go to the log for the administrator.
        if (TQelProgram* program = TQelProgram::Current())
            program->LogAppend(std::string("Odmowa otwarcia bazy danych: ") + e.what());
        throw Error(std::string("Nie można połączyć się z bazą danych") + kMessageLineBreak + advice);
    }
}

// Builds the options shared by every attachment opened here. The limits come from the program's
// ini file, so without a current program they keep their defaults. The result holds the password
// in clear, which is why callers wipe it after use.
ConnectionOptions OptionsFor(const std::string& database, const std::string& login, const std::string& password,
                             const std::string& charset)
{
    ConnectionOptions options;
    options.database = database;
    options.user = login;
    options.password = password;
    options.charset = charset;
    if (TQelProgram* program = TQelProgram::Current())
        ReadConnectionLimits(program->IniFile(), options);
    // Every user but the server's superuser works through the programs' role.
    if (UpperCase(Trim(login)) != "SYSDBA")
        options.role = kProgramUsersRole;
    return options;
}

// An attachment of our own (worker threads).
std::unique_ptr<Connection> OpenConnection(const std::string& database, const std::string& login,
                                           const std::string& password, const std::string& charset)
{
    ConnectionOptions options = OptionsFor(database, login, password, charset);
    auto connection = std::make_unique<Connection>(options);
    WipeString(options.password);
    ConnectMapped([&] { connection->Connect(); });
    return connection;
}

// The main attachment: the database session's when the program has one (so
// the data modules and the login share one connection), else our own. It is
// closed when the last holder lets it go.
std::shared_ptr<Connection> OpenMain(const std::string& database, const std::string& login,
                                     const std::string& password, const std::string& charset)
{
    TdmDataBase* session = dmDataBase();
    if (!session)
        return std::shared_ptr<Connection>(OpenConnection(database, login, password, charset));
    // Accounts made through the session pass the same password rules.
    session->SetPasswordValidator([](const std::string&, const std::string& newPassword) {
        if (TQelProgram* program = TQelProgram::Current())
            EnforcePasswordRules(newPassword, PasswordRulesFromVariables(program->ProgramVariables()));
        else
            EnforcePasswordRules(newPassword, PasswordRules());
    });
    ConnectionOptions options = OptionsFor(database, login, password, charset);
    try {
        ConnectMapped([&] { session->Connect(options); });
    } catch (...) {
        WipeString(options.password);
        throw;
    }
    WipeString(options.password);
    // The session owns the Connection, so the deleter closes it instead of deleting it. The
    // session is looked up again because it may be gone or disconnected by then, and exceptions
    // are swallowed because none may leave a deleter.
    return std::shared_ptr<Connection>(&session->Connection(), [](Connection* c) {
        TdmDataBase* s = dmDataBase();
        try {
            if (s && s->Connected() && &s->Connection() == c)
                s->Disconnect();
        } catch (...) {
        }
    });
}

// The documents database of [Firma] BazaDokumentow opens with the login,
// while the password is at hand: no connection keeps it afterwards. A
// failure is logged; the documents functions then report the closed base.
void OpenDocumentsDatabase(TQelProgram& program, Connection& main, const std::string& password)
{
    TdmDataBase* session = dmDataBase();
    // Only when the login runs on the session's own attachment. If OpenMain had to open a separate
    // connection, the session is not the one logged in and its documents database is left alone.
    if (!session || !session->Connected() || &session->Connection() != &main)
        return;
    const std::string address = Trim(program.ProgramVariables().ReadAsString("Firma", "BazaDokumentow"));
    if (address.empty())
        return;
    if (!session->OtwarcieBazyDokumentow(address, password))
        program.LogAppend(session->DokumentyError().empty() ? "Nie można otworzyć bazy dokumentów : " + address
                                                            : session->DokumentyError());
}

// Moves only the date, leaving the password as it is; Login uses it when the age check asks for
// the date to be reset.
void UpdateLastChange(Connection& connection, int personKey)
{
    Transaction tr(connection);
    ExecuteSql(tr, "UPDATE OSOBY SET OSTATNIAZMHASLA = CURRENT_TIMESTAMP WHERE KLUCZ = ?", {Variant(personKey)});
    tr.Commit();
}

} // namespace

// True when the person's newest trace row is more than the given number of days old. Zero or fewer
// days switches the check off. With days = 30, a last entry 30 days ago still passes and one 31
// days ago blocks; with no entry to count from, nobody is blocked.
bool IsInactivityBlocked(Connection& connection, int personKey, int days)
{
    if (days <= 0)
        return false;
    Transaction tr(connection, {TransactionMode::ReadOnly});
    // Rows with TYP 'O' and KOD 'B' do not count as activity. COALESCE matters: with a NULL in TYP
    // and 'B' in KOD the condition would be unknown, and the row would drop out of the search.
    Variant idle = QueryValue(tr,
                              "SELECT FIRST 1 DATEDIFF(DAY FROM CZAS TO CURRENT_TIMESTAMP) FROM SLAD "
                              "WHERE OSOBYKLUCZ = ? AND NOT (COALESCE(TYP, '') = 'O' AND COALESCE(KOD, '') = 'B') "
                              "ORDER BY CZAS DESC",
                              {Variant(personKey)});
    // Every row of the user deleted with the old trail: the newest deletion
    // made after the user was created stands for the last activity (a user
    // created since has nothing to count from).
    if (idle.IsNull())
        idle = QueryValue(tr,
                          "SELECT FIRST 1 DATEDIFF(DAY FROM S.CZAS TO CURRENT_TIMESTAMP) FROM SLAD S "
                          "WHERE S.TYP = 'U' AND S.KOD = 'P' AND S.INFO STARTING WITH ? "
                          "AND NOT EXISTS (SELECT 1 FROM OSOBY O WHERE O.KLUCZ = ? AND O.UTWORZONO > S.CZAS) "
                          "ORDER BY S.CZAS DESC",
                          {Variant(std::string(kTracePurgeInfo)), Variant(personKey)});
    tr.Commit();
    return !idle.IsNull() && idle.AsInteger() > days;
}

namespace {

// Writes a password where the database checks it: a verifier in OSOBY for an embedded one, the
// server account otherwise. The date is set in the same transaction, so password and date are
// committed together. The caller has already applied the password rules.
void StorePassword(Connection& connection, const std::string& login, int personKey, const std::string& password,
                   bool ownPassword, bool resetDate)
{
    Transaction tr(connection);
    if (IsEmbedded(connection)) {
        std::string verifier = HashPassword(password);
        ExecuteSql(tr, "UPDATE OSOBY SET HASLO = ? WHERE KLUCZ = ?", {Variant(verifier), Variant(personKey)});
    } else {
        // The login goes unquoted into the ALTER USER text, where no parameter can be used, so it
        // must be a valid name before the statement is built.
        if (!IsValidLoginName(login))
            throw Error("Nieprawidłowa nazwa użytkownika : " + login);
        // A user changing his own password goes through ALTER CURRENT USER, which needs no
        // administrator rights; ALTER USER is for setting someone else's. The server gets the
        // result of DatabasePassword, the same derivation Login uses to attach, so the two must
        // stay in step.
        ExecuteAccountStatement(tr, ownPassword ? "ALTER CURRENT USER SET PASSWORD " +
                                                      SqlStringLiteral(DatabasePassword(login, password))
                                                : "ALTER USER " + login + " SET PASSWORD " +
                                                      SqlStringLiteral(DatabasePassword(login, password)));
    }
    if (resetDate)
        ExecuteSql(tr, "UPDATE OSOBY SET OSTATNIAZMHASLA = CURRENT_TIMESTAMP WHERE KLUCZ = ?", {Variant(personKey)});
    else
        ExecuteSql(tr, "UPDATE OSOBY SET OSTATNIAZMHASLA = ? WHERE KLUCZ = ?",
                   {Variant::FromDateTime(0), Variant(personKey)});
    tr.Commit();
}

// Asks for a new password until one passes the rules; false when cancelled.
bool AskNewPassword(TQelProgram& program, const LoginCallbacks& callbacks, std::string message)
{
    // Without a callback nobody can be asked, which counts as a cancel. For an expired password
    // that means Login logs the user out again.
    if (!callbacks.changePassword)
        return false;
    for (;;) {
        std::string newPassword;
        WipeOnExit wipe{newPassword};
        // The callback returns false for a cancel. That and a successful change are the ways out
        // of the loop, apart from exceptions other than Error.
        if (!callbacks.changePassword(message, newPassword))
            return false;
        try {
            ChangeOwnPassword(program, newPassword);
            return true;
        } catch (const Error& e) {
            // The refusal becomes the text of the next question, so the user sees why his password
            // was not taken. The typed password is wiped at the end of each round.
            message = e.what();
        }
    }
}

} // namespace

// Reads a login set in advance in the ini file. Without a user name there is no preset, even if a
// database is named; an empty profile is kept, and Login accepts it when just one profile exists.
std::optional<PresetLogin> PresetLoginFromIni(const TQelParamList& ini)
{
    PresetLogin preset;
    preset.login = Trim(ini.ReadAsString("OSOBA", "UZYTKOWNIK"));
    preset.profile = Trim(ini.ReadAsString("OSOBA", "BAZA"));
    if (preset.login.empty())
        return std::nullopt;
    return preset;
}

// Both versions are shown with two decimals, so 3.1 reads as 3.10.
std::string DatabaseTooOldMessage(double databaseVersion, double requiredVersion)
{
    char buf[160];
    std::snprintf(buf, sizeof(buf), "Wersja bazy danych (%.2f) jest starsza niż wymagana przez program (%.2f)",
                  databaseVersion, requiredVersion);
    return buf;
}

std::string UnknownProfileMessage(const std::string& profile)
{
    return "Nieznana baza danych : " + profile;
}

// Opens a session or throws. The request is taken by value so that its password can be wiped here
// on every way out. Up to AttachSession a failure leaves the program logged out; from there to the
// end of the try block the handler undoes the session; a forced password change that is cancelled
// ends with Logout and SilentAbort.
void Login(TQelProgram& program, LoginRequest request, const LoginCallbacks& callbacks)
{
    WipeOnExit wipe{request.password};
    // A program holds one session at a time, so the former one is closed before the request is
    // even checked: a refused login does not bring it back.
    if (program.Connected())
        Logout(program);

    const std::string login = Trim(request.login);
    if (UpperCase(login) == "WINDOWS")
        throw Error(kWindowsLoginMessage);
    if (login.empty())
        throw LoginRefusedError();

    const auto profiles = DatabaseProfiles(program.IniFile());
    if (profiles.empty())
        throw Error(kNoProfilesMessage);
    const DatabaseProfile* profile = nullptr;
    const std::string wanted = UpperCase(Trim(request.profile));
    // Names are compared without regard to case or outer spaces. An empty name is accepted only
    // when a single profile exists, and of two profiles with the same name the later one is taken.
    for (const auto& p : profiles)
        if (UpperCase(Trim(p.name)) == wanted || (wanted.empty() && profiles.size() == 1))
            profile = &p;
    if (!profile)
        throw Error(UnknownProfileMessage(request.profile));

    const bool embedded = !ParseDatabaseAddress(profile->database).remote;
    // For an embedded database the attachment carries an empty password, since the engine does not
    // check it there; the typed one is compared with the stored verifier further down.
    std::string serverPassword = embedded ? std::string() : DatabasePassword(login, request.password);
    WipeOnExit wipeServer{serverPassword};
    std::shared_ptr<Connection> connection = OpenMain(profile->database, login, serverPassword, "UTF8");

    // Version row and coding of the texts.
    double version = 0;
    std::string coding;
    try {
        Transaction tr(*connection, {TransactionMode::ReadOnly});
        Statement st(tr, "SELECT FIRST 1 WERSJA, KODOWANIE FROM BAZA ORDER BY RODZAJ");
        ResultSet rs = st.Open();
        if (!rs.Next())
            throw Error("Brak wersji bazy danych (tabela BAZA jest pusta)");
        version = rs.Value(0).AsFloat();
        coding = Trim(rs.Value(1).AsString());
        rs.Close();
        tr.Commit();
    } catch (const DatabaseError& e) {
        // The embedded engine checks no password: a name without the
        // programs' role is told apart from a wrong password by nothing.
        if (e.HasCode(kGdsNoPrivilege) && embedded)
            throw LoginRefusedError();
        if (e.HasCode(kGdsNoPrivilege))
            throw Error("Użytkownik " + login + " nie ma uprawnień do tabel bazy danych");
        throw Error("Wskazana baza nie jest bazą danych tego systemu (brak tabeli BAZA)");
    }
    // The small margin absorbs binary rounding: a stored 3.10 that arrives as 3.0999999999 still
    // meets a required 3.10, while 3.09 is refused.
    if (version + 1e-9 < program.RequiredDatabaseVersion())
        throw Error(DatabaseTooOldMessage(version, program.RequiredDatabaseVersion()));
    // Only a newer whole number is worth a log line: against a required 3.10, version 3.90 passes
    // silently and 4.00 is logged. The login goes on in both cases.
    if (std::floor(version) > std::floor(program.RequiredDatabaseVersion()))
        program.LogAppend("Wersja bazy danych " + std::to_string(version) + " jest nowsza niż wersja programu");

    const TextCoding textCoding = TextCodingFromName(coding);
    // The coding is known only after BAZA has been read, so such a database is opened a second
    // time with the character set NONE, where the engine hands over the bytes without converting
    // them.
    if (textCoding == TextCoding::Dos852) {
        // Released before the new opening. A plain assignment would open first and run the old
        // deleter afterwards, and since that deleter knows the session's connection only by its
        // address, it could close the new attachment.
        connection.reset();
        connection = OpenMain(profile->database, login, serverPassword, "NONE");
    }
    // Set before ReadUserRow, the first reading of names and other texts that may hold national
    // letters.
    SetCurrentTextCoding(textCoding);

    // Read after a possible second opening, because each attachment has its own number, and that
    // number identifies the session from here on. The time is the server's, and the superuser is
    // recognised by the engine's CURRENT_USER, not by the typed name.
    TQelProgram::SessionState state;
    {
        Transaction tr(*connection, {TransactionMode::ReadOnly});
        Statement st(tr, "SELECT CURRENT_CONNECTION, CURRENT_USER, CURRENT_TIMESTAMP FROM RDB$DATABASE");
        ResultSet rs = st.Open();
        rs.Next();
        state.connectionId = static_cast<int>(rs.Value(0).AsInteger());
        state.sysdba = UpperCase(Trim(rs.Value(1).AsString())) == "SYSDBA";
        state.connectionTime = rs.Value(2).AsDateTime();
        rs.Close();
        tr.Commit();
    }

    std::optional<UserRow> user = ReadUserRow(*connection, login);
    // The pointer goes to the Connection itself, so it survives the move of the shared pointer
    // into the session state below.
    Connection* traceConnection = connection.get();   // stays valid while the program holds it
    auto failTrace = [&](int personKey) {
        ToTrace(*traceConnection, personKey, kTraceOpen, "Nieudane logowanie: " + login, program.ProgramId(), 0, 0,
                kTraceFailed, state.connectionTime);
    };
    if (embedded) {
        // No server checks the password here: the stored verifier does.
        if (!user || !VerifyPassword(request.password, user->verifier)) {
            if (user)
                failTrace(user->key);
            throw LoginRefusedError();
        }
    } else if (!user) {
        throw Error("Brak użytkownika " + login + " w wykazie osób");
    }
    // Only an explicit "N" refuses; an empty or NULL flag lets the person in.
    if (user->active == "N" || user->isUser == "N") {
        failTrace(user->key);
        throw Error(kInactiveUserMessage);
    }

    const std::string charset = textCoding == TextCoding::Dos852 ? "NONE" : "UTF8";
    // At most eight extra attachments, so a request for 12 gives 8 and a negative number none.
    // They are opened now because the password is at hand, and with the main connection's
    // character set so that texts read the same on all of them.
    for (int i = 0; i < request.extraConnections && i < 8; ++i)
        state.extraConnections.push_back(OpenConnection(profile->database, login, serverPassword, charset));
    state.database = std::move(connection);
    state.baseName = profile->name;
    state.dataBaseVersion = version;
    state.userKey = user->key;
    state.userId = login;
    state.userFirstName = user->firstName;
    state.userLastName = user->lastName;
    state.userGroup = user->group;
    state.userRightsText = user->rights;
    state.userWPortalu = user->wPortalu;
    // Refers to the Connection, not to the shared pointer, so it stays valid when the state is
    // moved on the next line and for as long as the program keeps the session.
    Connection& db = *state.database;
    program.AttachSession(std::move(state));

    try {
        TQelParamList& variables = program.ProgramVariables();
        // Needs the program's variables, hence only after AttachSession, and runs before this
        // login leaves its own trace entry. SYSDBA is never blocked for inactivity.
        if (!program.IsSysdba()
            && IsInactivityBlocked(db, user->key, variables.ReadAsInteger("Domyslne", "BlokadaPoNieaktywnosci", 0))) {
            failTrace(user->key);
            throw Error(kInactivityBlockMessage);
        }

        TQelParamList& rights = program.UserRightsText();
        // The first right forbids any second session, the other only a second one of the same
        // program. With program A already open, starting B is refused only under Tylko1Program,
        // while starting A again is refused under either.
        const bool onlyOneProgram = rights.ReadAsBoolean("Ogolne", "Tylko1Program", false);
        const bool programOnce = rights.ReadAsBoolean("Ogolne", "ProgramTylkoRaz", false);
        if (onlyOneProgram || programOnce) {
            for (const SessionRow& other : OtherSessionsOfPerson(db, user->key, program.ConnectionId())) {
                const bool same = UpperCase(other.programId) == program.ProgramId();
                if (same && (programOnce || onlyOneProgram))
                    throw Error(kSameProgramMessage);
                if (onlyOneProgram)
                    throw Error(kOtherProgramMessage);
            }
        }

        SessionRow session;
        session.personKey = user->key;
        session.openedAt = program.ConnectionTime();
        session.connectionId = program.ConnectionId();
        session.login = login;
        session.computer = program.ComputerName();
        session.programId = program.ProgramId();
        // Registered only after the check for other sessions has passed, so a refused login leaves
        // no session row of its own.
        RegisterSession(db, session);
        OpenDocumentsDatabase(program, db, serverPassword);
        ToTrace(db, user->key, kTraceOpen, program.IsSysdba() ? "Logowanie jako SYSDBA" : std::string(),
                program.ProgramId(), 0, 0, kTraceCorrect, program.ConnectionTime());
        program.LogAppend("Zalogowano użytkownika " + login + " (" + program.ProgramId() + ")");
        // The embedded engine checks no password: the run attaches as the
        // superuser there; on a server with the user's own credentials.
        KeepIndexStatisticsFresh(db, [&] {
            return OpenConnection(profile->database, embedded ? "SYSDBA" : login, serverPassword, charset);
        });
    } catch (...) {
        // The session row goes first, while the connection still exists; DetachSession lets the
        // program's hold on it go. An error in this cleanup is swallowed so that the caller gets
        // the original reason.
        try {
            UnregisterSession(db, program.ConnectionId());
        } catch (...) {
        }
        program.DetachSession();
        throw;
    }

    // Password age: from the last change, reminded and then forced.
    TQelParamList& variables = program.ProgramVariables();
    // A NULL date is passed as no value, so that it is not taken for the zero date. Both limits
    // are 0 when the variables do not set them.
    PasswordAge age = EvaluatePasswordAge(
        user->hasLastChange ? std::optional<TDateTime>(user->lastChange) : std::nullopt, program.ConnectionTime(),
        variables.ReadAsInteger("Domyslne", "PowiadomZmHasla", 0), variables.ReadAsInteger("Domyslne", "WymuszZmHasla", 0));
    switch (age.action) {
    case PasswordAgeAction::None:
        break;
    case PasswordAgeAction::ResetDate:
        UpdateLastChange(db, user->key);
        break;
    case PasswordAgeAction::Remind: {
        const std::string text = PasswordReminderText(age.daysLeft);
        // Without a callback the question goes to the program's general AskYesNo.
        const bool change = callbacks.askYesNo ? callbacks.askYesNo(text) : AskYesNo(text);
        if (change)
            AskNewPassword(program, callbacks, "Zmiana hasła");
        break;
    }
    case PasswordAgeAction::Force:
        if (!AskNewPassword(program, callbacks, kPasswordExpiredMessage)) {
            // The session is already registered and attached at this point, so it is closed by a
            // full Logout, with its trace entry, before the exception leaves.
            Logout(program);
            throw SilentAbort();
        }
        break;
    }
}

// Closes the session in a fixed order: upkeep stopped, session row removed, trace written, state
// detached, connection released, log written. Without a connection it still detaches and writes
// the log.
void Logout(TQelProgram& program)
{
    StopIndexStatisticsUpkeep();
    // An own share of the connection keeps it open past DetachSession; the user's key, unit and
    // connection time must be read before that call.
    std::shared_ptr<Connection> db = program.DatabaseShared();
    if (db) {
        // Also on the way out after SIGTERM: the session's rows go with it.
        const TerminationCleanup cleanup;
        try {
            UnregisterSession(*db, program.ConnectionId());
        } catch (...) {
        }
        ToTrace(*db, program.UserKey(), kTraceClose, std::string(), program.ProgramId(), program.OrgUnitKey(), 0,
                kTraceCorrect, program.ConnectionTime());
        program.LogAppend("Wylogowano użytkownika " + program.UserId());
    }
    program.DetachSession();
    db.reset();   // the last holder: the connection closes
    program.LogWrite();
}

// Changes the logged-in user's password and sets the date of change to now. A refusal by the rules
// comes as an exception before anything is stored; AskNewPassword shows its text and asks again.
void ChangeOwnPassword(TQelProgram& program, std::string newPassword)
{
    WipeOnExit wipe{newPassword};
    if (!program.Database() || program.UserKey() <= 0)
        throw Error("Brak połączenia z bazą danych");
    EnforcePasswordRules(newPassword, PasswordRulesFromVariables(program.ProgramVariables()));
    StorePassword(*program.Database(), program.UserId(), program.UserKey(), newPassword, true, true);
    program.LogAppend("Zmiana hasła użytkownika " + program.UserId());
}

namespace {

// The programs' role for a login (validated by the caller), in the main
// database within the caller's transaction.
void GrantProgramRole(Transaction& tr, const std::string& login)
{
    // The name is quoted, which makes it case-sensitive, so it is put in upper case, the form in
    // which Firebird keeps names written without quotes. It is part of the statement's text, hence
    // the need for a validated login.
    ExecuteSql(tr, std::string("GRANT ") + kProgramUsersRole + " TO USER \"" + UpperCase(login) + "\"");
}

// The documents database keeps a role of its own (the change history is
// written there); an older documents database without it is left alone.
void GrantDocumentsRole(const std::string& login)
{
    // Does nothing when the documents database is not open. It has a transaction of its own, so
    // callers run it after the main commit, when the user already exists.
    if (TdmDataBase* session = dmDataBase(); session && session->DokumentyConnected()) {
        Transaction docs(session->Connection(true));
        if (QueryValue(docs, "SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = ?", {Variant(kProgramUsersRole)})
                .AsInteger() > 0)
            GrantProgramRole(docs, login);
        docs.Commit();
    }
}

// Firebird records membership of a role as privilege 'M', with the role's name in
// RDB$RELATION_NAME. Read in the caller's transaction, so it sees the caller's own uncommitted
// changes.
bool HasProgramRole(Transaction& tr, const std::string& login)
{
    return QueryValue(tr,
                      "SELECT COUNT(*) FROM RDB$USER_PRIVILEGES WHERE RDB$USER = ? AND RDB$RELATION_NAME = ? "
                      "AND RDB$PRIVILEGE = 'M'",
                      {Variant(UpperCase(login)), Variant(kProgramUsersRole)})
               .AsInteger() > 0;
}

Connection& ConnectedDatabase(TQelProgram& program)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    return *program.Database();
}

} // namespace

// Adds a new person who is a program user from the start and returns his key. Name, rules and
// duplicates are checked before the writing transaction begins, so those refusals change nothing.
int CreateProgramUser(TQelProgram& program, const std::string& loginText, std::string password,
                      const std::string& surname, const std::string& firstName)
{
    WipeOnExit wipe{password};
    Connection& db = ConnectedDatabase(program);
    const std::string login = Trim(loginText);
    if (!IsValidLoginName(login))
        throw Error("Nieprawidłowa nazwa użytkownika : " + login);
    EnforcePasswordRules(password, PasswordRulesFromVariables(program.ProgramVariables()));
    if (ReadUserRow(db, login))
        throw Error("Użytkownik " + login + " już istnieje");
    const bool embedded = IsEmbedded(db);
    Transaction tr(db);
    const int key = static_cast<int>(QueryValue(tr, "SELECT KLUCZ FROM DAJ_OSOBE").AsInteger());
    // HASLO holds a verifier only for an embedded database and stays NULL where the server keeps
    // the password. UTWORZONO also serves IsInactivityBlocked, which ignores trail deletions made
    // before the user was created.
    ExecuteSql(tr,
               "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, AKTYWNA, CZYUZYTKOWNIK, HASLO, OSTATNIAZMHASLA, "
               "UTWORZYL, UTWORZONO) VALUES (?, ?, ?, ?, 'T', 'T', ?, CURRENT_TIMESTAMP, ?, CURRENT_TIMESTAMP)",
               {Variant(key), Variant(surname), firstName.empty() ? Variant() : Variant(firstName), Variant(login),
                embedded ? Variant(HashPassword(password)) : Variant(),
                program.UserKey() > 0 ? Variant(program.UserKey()) : Variant()});
    if (!embedded)
        ExecuteAccountStatement(tr, UserAccountStatement(true, login, password, surname, {}, firstName));
    GrantProgramRole(tr, login);
    tr.Commit();
    GrantDocumentsRole(login);
    program.LogAppend("Utworzono użytkownika " + login);
    return key;
}

// Tells whether a login can already be used, by the scheme in force: a user row with a verifier
// when embedded, an account on the server otherwise. An invalid name gives false, not an error.
// Firebird shows ordinary users only their own row of SEC$USERS, so on a server the answer about
// others needs administrator rights.
bool LoginAccountExists(TQelProgram& program, const std::string& loginText)
{
    Connection& db = ConnectedDatabase(program);
    const std::string login = Trim(loginText);
    if (!IsValidLoginName(login))
        return false;
    Transaction tr(db, {TransactionMode::ReadOnly});
    const bool exists =
        IsEmbedded(db)
            ? QueryValue(tr,
                         "SELECT COUNT(*) FROM OSOBY WHERE UPPER(NAZWA) = ? AND CZYUZYTKOWNIK = 'T' "
                         "AND HASLO IS NOT NULL",
                         {Variant(UpperCase(login))})
                      .AsInteger() > 0
            : QueryValue(tr, "SELECT COUNT(*) FROM SEC$USERS WHERE UPPER(SEC$USER_NAME) = ?",
                         {Variant(UpperCase(login))})
                      .AsInteger() > 0;
    tr.Commit();
    return exists;
}

// Throws when another person has the login, whether or not he is marked as a user. The person's
// own row is left out: key 7 may keep its present name, while key 8 asking for the same one is
// refused.
void CheckLoginFree(TQelProgram& program, int personKey, const std::string& loginText)
{
    const std::string login = Trim(loginText);
    if (!IsValidLoginName(login))
        throw Error("Nieprawidłowa nazwa użytkownika : " + login);
    Transaction tr(ConnectedDatabase(program), {TransactionMode::ReadOnly});
    const bool taken = QueryValue(tr, "SELECT COUNT(*) FROM OSOBY WHERE UPPER(NAZWA) = ? AND KLUCZ <> ?",
                                  {Variant(UpperCase(login)), Variant(personKey)})
                           .AsInteger() > 0;
    tr.Commit();
    if (taken)
        throw Error(kDuplicateLoginMessage);
}

// Turns an existing person into a program user. The caller says whether the account exists
// already, which decides between creating and altering it on the server; for an embedded database
// the flag only changes the log text.
void MakeProgramUser(TQelProgram& program, int personKey, const std::string& loginText, std::string password,
                     bool accountExists)
{
    WipeOnExit wipe{password};
    Connection& db = ConnectedDatabase(program);
    const std::string login = Trim(loginText);
    // Also validates the name, which the account and role statements below rely on.
    CheckLoginFree(program, personKey, login);
    EnforcePasswordRules(password, PasswordRulesFromVariables(program.ProgramVariables()));
    const bool embedded = IsEmbedded(db);
    Transaction tr(db);
    // WITH LOCK holds the person's row until the commit, so nobody else can change it between this
    // reading and the update.
    Statement st(tr, "SELECT NAZWISKO, DRUGIEIMIE, IMIE FROM OSOBY WHERE KLUCZ = ? WITH LOCK");
    st.SetParams({Variant(personKey)});
    ResultSet rs = st.Open();
    if (!rs.Next())
        throw Error("Brak osoby w kartotece osobowej");
    const std::string surname = Trim(rs.Value(0).AsString());
    const std::string secondName = Trim(rs.Value(1).AsString());
    const std::string firstName = Trim(rs.Value(2).AsString());
    rs.Close();
    ExecuteSql(tr,
               "UPDATE OSOBY SET NAZWA = ?, CZYUZYTKOWNIK = 'T', HASLO = ?, OSTATNIAZMHASLA = CURRENT_TIMESTAMP, "
               "ZMIENIAL = ?, ZMIENIANO = CURRENT_TIMESTAMP WHERE KLUCZ = ?",
               {Variant(login), embedded ? Variant(HashPassword(password)) : Variant(),
                program.UserKey() > 0 ? Variant(program.UserKey()) : Variant(), Variant(personKey)});
    if (!embedded)
        ExecuteAccountStatement(tr,
                                UserAccountStatement(!accountExists, login, password, surname, secondName, firstName));
    // An account that existed before may have the role already, so it is granted only when
    // missing.
    if (!HasProgramRole(tr, login))
        GrantProgramRole(tr, login);
    tr.Commit();
    GrantDocumentsRole(login);
    program.LogAppend((accountExists ? "Zmodyfikowano użytkownika " : "Utworzono użytkownika ") + login);
}

// Takes away the login, not the person: the row in OSOBY stays with its name, user mark and
// verifier set to NULL. The login is read first under a lock, because the account and the role are
// found by it.
void RemoveProgramUser(TQelProgram& program, int personKey, bool deleteRights)
{
    Connection& db = ConnectedDatabase(program);
    Transaction tr(db);
    const std::string login = Trim(
        QueryValue(tr, "SELECT NAZWA FROM OSOBY WHERE KLUCZ = ? WITH LOCK", {Variant(personKey)}).AsString());
    if (deleteRights)
        ExecuteSql(tr, "DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O'", {Variant(personKey)});
    // A person without a login gives an empty name and skips the account part. The check also
    // guards the statements below, which carry the name in their text.
    if (IsValidLoginName(login)) {
        // Another person under the same login would lose his account too.
        const bool shared = QueryValue(tr, "SELECT COUNT(*) FROM OSOBY WHERE UPPER(NAZWA) = ? AND KLUCZ <> ?",
                                       {Variant(UpperCase(login)), Variant(personKey)})
                                .AsInteger() > 0;
        if (!shared) {
            // Account and role are each looked up first, so a person who has only one of them, or
            // neither, can still be removed.
            if (!IsEmbedded(db)
                && QueryValue(tr, "SELECT COUNT(*) FROM SEC$USERS WHERE UPPER(SEC$USER_NAME) = ?",
                              {Variant(UpperCase(login))})
                           .AsInteger() > 0)
                ExecuteSql(tr, "DROP USER \"" + UpperCase(login) + "\"");
            if (HasProgramRole(tr, login))
                ExecuteSql(tr, std::string("REVOKE ") + kProgramUsersRole + " FROM USER \"" + UpperCase(login) + "\"");
        }
    }
    ExecuteSql(tr,
               "UPDATE OSOBY SET NAZWA = NULL, CZYUZYTKOWNIK = NULL, HASLO = NULL, ZMIENIAL = ?, "
               "ZMIENIANO = CURRENT_TIMESTAMP WHERE KLUCZ = ?",
               {program.UserKey() > 0 ? Variant(program.UserKey()) : Variant(), Variant(personKey)});
    tr.Commit();
    program.LogAppend("Usunięto użytkownika " + login);
}

// Sets another user's password on his behalf. With forceChange the date of change becomes the zero
// date instead of now, which marks the password as long out of date at his next login.
void SetUserPassword(TQelProgram& program, const std::string& loginText, std::string password, bool forceChange)
{
    WipeOnExit wipe{password};
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    const std::string login = Trim(loginText);
    EnforcePasswordRules(password, PasswordRulesFromVariables(program.ProgramVariables()));
    std::optional<UserRow> user = ReadUserRow(*program.Database(), login);
    if (!user)
        throw Error("Brak użytkownika " + login + " w wykazie osób");
    StorePassword(*program.Database(), login, user->key, password, false, !forceChange);
    program.LogAppend("Ustawienie hasła użytkownika " + login);
}

// Refreshes the session's row. Without a connection or a session number it returns quietly, so it
// may be called at any time, also before a login or after a logout.
void SessionHeartbeat(TQelProgram& program)
{
    if (!program.Database() || program.ConnectionId() == 0)
        return;
    TouchSession(*program.Database(), program.ConnectionId());
}

} // namespace qel
