#pragma once
// What an upgrade test reads of a database's form and rows: a statement run
// in a transaction of its own, the rows of a select as "a|b|c" texts (NULL
// as "-"), the columns of an index and of a table's primary key in order;
// a folder of the updater's scripts up to the one a test upgrades with.
// Header only; the names reach the statements as the tests write them
// (catalogue names of the test's own fixtures, never outside input).
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qel::test {

inline void Exec(Connection& c, const std::string& sql)
{
    Transaction t(c);
    ExecuteSql(t, sql, {});
    t.Commit();
}

inline std::vector<std::string> Rows(Connection& c, const std::string& sql)
{
    Transaction t(c, {TransactionMode::ReadOnly});
    Statement s(t, sql);
    ResultSet rs = s.Open();
    std::vector<std::string> rows;
    while (rs.Next()) {
        std::string row;
        for (unsigned i = 0; i < rs.Columns().size(); ++i) {
            const Variant v = rs.Value(i);
            row += (i ? "|" : "") + (v.IsNull() ? std::string("-") : v.AsString());
        }
        rows.push_back(row);
    }
    rs.Close();
    t.Commit();
    return rows;
}

inline std::vector<std::string> IndexColumns(Connection& c, const std::string& index)
{
    return Rows(c, "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = '" + index +
                       "' ORDER BY RDB$FIELD_POSITION");
}

inline std::vector<std::string> PrimaryKey(Connection& c, const std::string& table)
{
    return Rows(c, "SELECT TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS RC JOIN RDB$INDEX_SEGMENTS S ON "
                   "S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME WHERE RC.RDB$RELATION_NAME = '" +
                       table + "' AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION");
}

// A folder of the private temporary directory holding the updater's
// scripts that come before `script` (and every file that is not an upgrade
// script), for a database made at the version before it.
inline std::filesystem::path ScriptsBefore(const std::string& folderName, const std::string& script)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(PrivateTempDir()) / folderName;
    fs::create_directories(folder);
    for (const auto& e : fs::directory_iterator(UpdaterScriptFolder())) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && !(name.rfind("B1", 0) == 0 && name >= script))
            fs::copy_file(e.path(), folder / name);
    }
    return folder;
}

// The name of the updater's script whose text holds `text` (found by what
// it does, so that its place in the chain may change); empty when none.
inline std::string UpdaterScriptContaining(const std::string& text)
{
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(UpdaterScriptFolder())) {
        if (!e.is_regular_file() || e.path().extension() != ".sql")
            continue;
        std::ifstream in(e.path());
        const std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (script.find(text) != std::string::npos)
            return e.path().filename().string();
    }
    return {};
}

// The updater's script added to such a folder.
inline void AddScript(const std::filesystem::path& folder, const std::string& script)
{
    std::filesystem::copy_file(std::filesystem::path(UpdaterScriptFolder()) / script, folder / script);
}

} // namespace qel::test
