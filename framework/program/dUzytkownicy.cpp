/*
 * Edits service logins inside one text column of a person's row, and also records the unblocking
 * of a user and lists the estates. A change parses the whole text, alters one section, protects
 * the passwords of that service's sections and writes the whole text back. The functions that take
 * a Transaction leave the commit to the caller, while the program-level ones open a transaction,
 * load the key and commit.
 */
#include "dUzytkownicy.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelSessions.h"
#include "QelText.h"

namespace qel {

namespace {

// With zablokuj set, Firebird's WITH LOCK holds the row until the transaction ends. Callers that
// write need it: they replace the whole text, so a change made by someone else between the read
// and the write would be lost. A NULL column gives an empty list, a missing person an error.
TQelParamList CzytajUstawienia(Transaction& tr, int osoba, bool zablokuj)
{
    const std::string sql = std::string("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?") + (zablokuj ? " WITH LOCK" : "");
    Statement st(tr, sql);
    st.SetParams({Variant(osoba)});
    ResultSet rows = st.Open();
    if (!rows.Next())
        throw Error("Brak osoby o kluczu " + std::to_string(osoba));
    TQelParamList ustawienia;
    ustawienia.SetParamText(rows.IsNull(0) ? std::string() : rows.Value(0).AsString());
    rows.Close();
    return ustawienia;
}

// Every password of the service's sections stored protected.
void ChronHasla(TQelParamList& ustawienia, const std::string& usluga, const SecretKey& klucz)
{
    // The dot in the comparison keeps other services out: for EWUS the sections EWUS and EWUS.3
    // match, EWUSX does not. Case is ignored.
    const std::string prefiks = UpperCase(usluga);
    for (int i = 0; i < ustawienia.Count(); ++i) {
        const std::string sekcja = ustawienia.SectionName(i);
        const std::string nazwa = UpperCase(sekcja);
        if (nazwa != prefiks && nazwa.rfind(prefiks + ".", 0) != 0)
            continue;
        const std::string haslo = ustawienia.ReadAsString(sekcja, "PSW");
        if (SecretNeedsProtection(haslo))
            ustawienia.WriteAsString(sekcja, "PSW",
                                     ProtectSecret(RevealSecret(haslo, kKolumnaHaselUslug, klucz), kKolumnaHaselUslug, klucz));
    }
}

void Zapisz(Transaction& tr, int osoba, const TQelParamList& ustawienia)
{
    ExecuteSql(tr, "UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?", {Variant(ustawienia.ParamText()), Variant(osoba)});
}

} // namespace

// For EWUS, installation 3 gives "EWUS.3"; zero and negative numbers give plain "EWUS".
std::string SekcjaLogowaniaUslugi(const std::string& usluga, int instalacja)
{
    return instalacja > 0 ? usluga + "." + std::to_string(instalacja) : usluga;
}

LogowanieUslugi OdczytajLogowanieUslugi(Transaction& tr, int osoba, const std::string& usluga, int instalacja,
                                        const SecretKey& klucz)
{
    const TQelParamList ustawienia = CzytajUstawienia(tr, osoba, false);
    const std::string sekcja = SekcjaLogowaniaUslugi(usluga, instalacja);
    return {Trim(ustawienia.ReadAsString(sekcja, "USR")),
            RevealSecret(ustawienia.ReadAsString(sekcja, "PSW"), kKolumnaHaselUslug, klucz)};
}

void ZapiszLogowanieUslugi(Transaction& tr, int osoba, const std::string& usluga, int instalacja,
                           const LogowanieUslugi& logowanie, const SecretKey& klucz)
{
    TQelParamList ustawienia = CzytajUstawienia(tr, osoba, true);
    const std::string sekcja = SekcjaLogowaniaUslugi(usluga, instalacja);
    const std::string usr = Trim(logowanie.usr);
    if (usr.empty()) {
        ustawienia.DelSection(sekcja);
    } else {
        ustawienia.WriteAsString(sekcja, "USR", usr);
        // Only the user name is trimmed; the password is protected exactly as given, since blanks
        // may belong to it.
        ustawienia.WriteAsString(sekcja, "PSW", ProtectSecret(logowanie.psw, kKolumnaHaselUslug, klucz));
    }
    // Runs after the edit, so a section just deleted is no longer visited.
    ChronHasla(ustawienia, usluga, klucz);
    Zapisz(tr, osoba, ustawienia);
}

void UsunLogowanieUslugi(Transaction& tr, int osoba, const std::string& usluga, int instalacja, const SecretKey& klucz)
{
    TQelParamList ustawienia = CzytajUstawienia(tr, osoba, true);
    ustawienia.DelSection(SekcjaLogowaniaUslugi(usluga, instalacja));
    ChronHasla(ustawienia, usluga, klucz);
    Zapisz(tr, osoba, ustawienia);
}

void OdblokujUzytkownika(TQelProgram& program, int osoba, const std::string& login)
{
    // Checked here because the connection is dereferenced in the call below.
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    if (!ToTrace(*program.Database(), osoba, kTraceUnblock, "Odblokowanie użytkownika " + Trim(login),
                 program.ProgramId(), program.OrgUnitKey(), 0, kTraceCorrect,
                 program.ConnectionTime()))
        throw Error("Nie udało się odblokować użytkownika " + Trim(login));
}

namespace {

// Turns a missing connection into a readable error before a transaction is built on it.
Connection& PolaczenieProgramu(TQelProgram& program)
{
    if (!program.Database())
        throw Error("Brak połączenia z bazą danych");
    return *program.Database();
}

} // namespace

LogowanieUslugi OdczytajLogowanieUzytkownika(TQelProgram& program, int osoba, const std::string& usluga,
                                             int instalacja)
{
    Transaction tr(PolaczenieProgramu(program), {TransactionMode::ReadOnly});
    LogowanieUslugi l = OdczytajLogowanieUslugi(tr, osoba, usluga, instalacja, LoadSecretKey(program.IniFile()));
    tr.Commit();
    return l;
}

void ZapiszLogowanieUzytkownika(TQelProgram& program, int osoba, const std::string& usluga, int instalacja,
                                const LogowanieUslugi& logowanie)
{
    Transaction tr(PolaczenieProgramu(program));
    ZapiszLogowanieUslugi(tr, osoba, usluga, instalacja, logowanie, LoadSecretKey(program.IniFile()));
    // Reached only when reading, protecting and writing all went through; an exception leaves this
    // function without a commit.
    tr.Commit();
}

void UsunLogowanieUzytkownika(TQelProgram& program, int osoba, const std::string& usluga, int instalacja)
{
    Transaction tr(PolaczenieProgramu(program));
    UsunLogowanieUslugi(tr, osoba, usluga, instalacja, LoadSecretKey(program.IniFile()));
    tr.Commit();
}

std::vector<std::pair<int, std::string>> OsiedlaDoUprawnien(TQelProgram& program)
{
    std::vector<std::pair<int, std::string>> wynik;
    Transaction tr(PolaczenieProgramu(program), {TransactionMode::ReadOnly});
    Statement st(tr, "SELECT KLUCZ, NAZWA FROM OSIEDLA ORDER BY NAZWA, KLUCZ");
    // The result set lives only as long as the loop, so it is gone before the commit. Estates with
    // equal names are ordered by key, which keeps the list stable.
    for (ResultSet rows = st.Open(); rows.Next();)
        wynik.emplace_back(static_cast<int>(rows.Value(0).AsInteger()), Trim(rows.Value(1).AsString()));
    tr.Commit();
    return wynik;
}

} // namespace qel
