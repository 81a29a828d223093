#include "QelSystemIni.h"

#include "QelUserInteraction.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace qel {

namespace {

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

std::string ProgramFolder()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path())
        return WithSlash(exe.parent_path().string());
    const std::filesystem::path current = std::filesystem::current_path(ec);
    return ec ? std::string("./") : WithSlash(current.string());
}

std::string SystemIniPath(const std::vector<std::string>& args, const std::string& programFolder)
{
    if (!args.empty() && !args.front().empty())
        return args.front();
    return WithSlash(programFolder) + "system.ini";
}

std::string SystemIniPath(int argc, const char* const* argv)
{
    std::vector<std::string> args;
    for (int i = 1; i < argc && argv; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    return SystemIniPath(args, ProgramFolder());
}

TQelParamList LoadSystemIni(const std::string& path)
{
    TQelParamList ini;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxSystemIniBytes) {
        ErrorMessage("Plik konfiguracji " + path + " jest za duży (" + std::to_string(size) +
                     " bajtów, dopuszczalne 1 MB) - program pracuje bez ustawień z tego pliku");
        return ini;
    }
    ini.ReadFromFile(path, true, kMaxSystemIniBytes);
    return ini;
}

std::vector<DatabaseProfile> DatabaseProfiles(const TQelParamList& ini)
{
    std::vector<DatabaseProfile> profiles;
    for (int i = 0; i < ini.Count(); ++i) {
        const ParamSection& section = ini.Get(i);
        const int index = section.IndexOfName("SERVER NAME");
        if (index < 0)
            continue;
        // A hand-edited file often has blanks around "="; the server cannot use them.
        profiles.push_back({section.Name(), Trimmed(section.ValueFromIndex(index))});
    }
    return profiles;
}

std::string WorkingFolderSetting(const TQelParamList& ini)
{
    std::string folder = Trimmed(ini.ReadAsString("PROGRAM", "KatalogRoboczy"));
    if (folder.empty())
        folder = Trimmed(ini.ReadAsString("OSOBA", "KatalogRoboczy"));
    return folder;
}

std::string LogFileSetting(const TQelParamList& ini) { return Trimmed(ini.ReadAsString("PROGRAM", "LOG")); }

std::string LastLoginFile()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    if (config && *config == '/')
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        folder = std::string(home) + "/.config";
    else
        return {};
    return folder + "/starvel/logowanie.ini";
}

namespace {
constexpr std::uint64_t kMaxLastLoginBytes = 64u * 1024u;
}

LastLogin ReadLastLogin(const std::string& file, const std::string& programId)
{
    LastLogin last;
    if (file.empty() || programId.empty())
        return last;
    TQelParamList list;
    if (!list.ReadFromFile(file, true, kMaxLastLoginBytes))
        return last;
    last.login = Trimmed(list.ReadAsString(programId, "UZYTKOWNIK"));
    last.profile = Trimmed(list.ReadAsString(programId, "BAZA"));
    return last;
}

bool WriteLastLogin(const std::string& file, const std::string& programId, const LastLogin& last)
{
    if (file.empty() || programId.empty())
        return false;
    std::error_code ec;
    const std::filesystem::path path(file);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    TQelParamList list;
    list.ReadFromFile(file, true, kMaxLastLoginBytes);
    list.WriteAsString(programId, "UZYTKOWNIK", Trimmed(last.login));
    list.WriteAsString(programId, "BAZA", Trimmed(last.profile));
    return list.WriteToFile(file);
}

} // namespace qel
