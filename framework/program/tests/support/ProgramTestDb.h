#pragma once
// A throw-away main database with the framework's schema, and a program
// object whose system.ini points at it.
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelLogin.h"
#include "QelProgram.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qel::test {

inline constexpr const char* kSysdbaPassword = "Sysdba#Haslo1";

inline LoginRequest MakeLoginRequest(const std::string& profile, const std::string& login, const std::string& password)
{
    LoginRequest r;
    r.profile = profile;
    r.login = login;
    r.password = password;
    return r;
}

// The message of a refused login, empty when it succeeds; a refused login
// must leave the program disconnected.
inline std::string LoginFailure(TQelProgram& program, const LoginRequest& request, const LoginCallbacks& callbacks = {})
{
    try {
        Login(program, request, callbacks);
    } catch (const Error& e) {
        EXPECT_FALSE(program.Connected());
        return e.what();
    }
    return {};
}

class ProgramDbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Grants the programs' role to a login (upper case, as the server keeps it).
    void GrantRole(const std::string& login);
    // system.ini: the profile "Testowa" and the program log.
    std::string IniText() const;
    std::string LogPath() const { return logPath_; }

    void Exec(const std::string& sql, const std::vector<Variant>& params = {});
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {});
    int ConnectionIdOf(Connection& connection);
    // A person who may log in, with a verifier of the password and the role.
    int MakeUser(const std::string& login, const std::string& password, const std::string& rights = std::string());
    void SetVariables(const std::string& text);
    // Everything written to the log so far.
    std::string LogText();

    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TQelProgram> program_;
    std::string logPath_;
};

} // namespace qel::test
