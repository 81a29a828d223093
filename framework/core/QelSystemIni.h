#pragma once
// The workstation configuration file system.ini: where it is, how it loads
// and the settings the framework reads from it.
#include "QelParamList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// The folder of the running program, ending with "/".
std::string ProgramFolder();

// The first command-line argument when given, else the program's folder +
// "system.ini". `args` are the arguments after the program name.
std::string SystemIniPath(const std::vector<std::string>& args, const std::string& programFolder);
std::string SystemIniPath(int argc, const char* const* argv);

// A configuration file is a few kilobytes; anything near this is no
// configuration and is not read (the program reads it before the login).
inline constexpr std::uint64_t kMaxSystemIniBytes = 1024u * 1024u;

// The file as a parameter list; a missing or unreadable file gives an empty
// list. A file larger than kMaxSystemIniBytes is not read: the user is told
// (an error message through the user interaction) and the list is empty.
TQelParamList LoadSystemIni(const std::string& path);

// A database profile: a section holding the key "SERVER NAME".
struct DatabaseProfile {
    std::string name;       // the section name, offered at login
    std::string database;   // the Firebird database string (server and path)
};

// Every profile in the file's order.
std::vector<DatabaseProfile> DatabaseProfiles(const TQelParamList& ini);

// The working folder: [PROGRAM] KatalogRoboczy, else [OSOBA] KatalogRoboczy;
// empty when neither is set.
std::string WorkingFolderSetting(const TQelParamList& ini);

// The program log file: [PROGRAM] LOG; empty when not set.
std::string LogFileSetting(const TQelParamList& ini);

// Who last logged in at this workstation: the file of the workstation user's
// own settings ($XDG_CONFIG_HOME/starvel/logowanie.ini, else
// $HOME/.config/starvel/logowanie.ini; empty when neither variable is set).
// It holds, per program, the last user's name and database profile, never a
// password.
std::string LastLoginFile();

struct LastLogin {
    std::string login;
    std::string profile;
};

// The last login of the program kept in `file`; empty fields when there is
// none (a missing or unreadable file is no error).
LastLogin ReadLastLogin(const std::string& file, const std::string& programId);
// Keeps the program's last login in `file`, the other programs' entries
// untouched; the folder is made when missing. False when it cannot be written
// (a login never fails for it).
bool WriteLastLogin(const std::string& file, const std::string& programId, const LastLogin& last);

} // namespace qel
