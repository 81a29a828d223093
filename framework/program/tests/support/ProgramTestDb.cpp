/*
 * Gives each test a temporary embedded database and a program object pointed at it through ini
 * text. SetUp must create the database before the program, because IniText reads its path, and
 * TearDown releases them in reverse order. Exec and Value each commit a transaction of their own,
 * so other connections can see what a test prepared.
 */
#include "support/ProgramTestDb.h"

#include "QelEncoding.h"
#include "QelPasswordHash.h"
#include "QelStatisticsUpkeep.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qel::test {

void ProgramDbTest::SetUp()
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
    // The counter lasts for the whole process, so each SetUp gets a log file name of its own.
    static int counter = 0;
    logPath_ = PrivateTempDir() + "/program" + std::to_string(++counter) + ".log";
    Exec("UPDATE OSOBY SET HASLO = ? WHERE KLUCZ = 1", {Variant(HashPassword(kSysdbaPassword, 1000))});
    program_ = std::make_unique<TQelProgram>("DOZODOR", "Dozodor", 17.02, 17.02);
    program_->SetIniText(IniText());
}

void ProgramDbTest::TearDown()
{
    // A statistics run a login started holds the file open.
    StopIndexStatisticsUpkeep();
    program_.reset();
    db_.reset();
}

void ProgramDbTest::GrantRole(const std::string& login)
{
    // The schema gives the role QEL_USER every object; a user gets the
    // tables only through it, as the programs' users do.
    db_->Db().ExecuteImmediate("GRANT QEL_USER TO USER \"" + login + "\"");
}

std::string ProgramDbTest::IniText() const
{
    return "[Testowa]\nSERVER NAME=" + db_->Path() + "\n[PROGRAM]\nLOG=" + logPath_ + "\n";
}

void ProgramDbTest::Exec(const std::string& sql, const std::vector<Variant>& params)
{
    Transaction tr(db_->Db());
    ExecuteSql(tr, sql, params);
    tr.Commit();
}

Variant ProgramDbTest::Value(const std::string& sql, const std::vector<Variant>& params)
{
    Transaction tr(db_->Db());
    Variant v = QueryValue(tr, sql, params);
    tr.Commit();
    return v;
}

// Must run on the connection passed in, since CURRENT_CONNECTION names the one executing the
// query.
int ProgramDbTest::ConnectionIdOf(Connection& connection)
{
    Transaction tr(connection);
    Variant v = QueryValue(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    tr.Commit();
    return static_cast<int>(v.AsInteger());
}

// Adds the OSOBY row and then grants the role. Empty rights are stored as NULL, not as an empty
// string.
int ProgramDbTest::MakeUser(const std::string& login, const std::string& password, const std::string& rights)
{
    int key = static_cast<int>(Value("SELECT KLUCZ FROM DAJ_OSOBE").AsInteger());
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, GRUPA, AKTYWNA, CZYUZYTKOWNIK, HASLO, OSTATNIAZMHASLA, "
         "PRAWA) VALUES (?, ?, 'Jan', ?, 'L', 'T', 'T', ?, CURRENT_TIMESTAMP, ?)",
         {Variant(key), Variant("Nowak" + login), Variant(login), Variant(HashPassword(password, 1000)),
          rights.empty() ? Variant() : Variant(rights)});
    // GrantRole quotes the name, and Firebird matches quoted names by case: login "jan" needs the
    // grant to go to "JAN".
    std::string upper = login;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    GrantRole(upper);
    return key;
}

void ProgramDbTest::SetVariables(const std::string& text)
{
    // There is no WHERE, so every row of the table gets the text.
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(text)});
}

std::string ProgramDbTest::LogText()
{
    // The program is told to write its log before the file is read.
    program_->LogWrite();
    std::ifstream in(logPath_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace qel::test
