#pragma once
// The state and decisions of the updater's window without the widgets: the
// profiles of system.ini, the login, the script list with its version
// filter, the run of the scripts with its questions and the button states.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QelParamList.h"
#include "QelSystemIni.h"
#include "UpdaterCore.h"

namespace qel {

class Connection;
struct ConnectionOptions;

inline constexpr const char* kMissingLoginMessage = "Brak parametrów logowania";
inline constexpr const char* kStartRunQuestion = "Czy rozpocząć wykonywanie skryptów ?";
inline constexpr const char* kFinishedMessage = "Koniec";

// "UWAGA" / "Do bazy są zalogowani użytkownicy (n)" / "Czy na pewno wykonywać skrypty ?"
std::string SessionsQuestion(int sessions);

struct UpdaterButtons {
    bool logowanie = false;
    bool wylogowanie = false;
    bool pobierzSkrypty = false;
    bool wykonajSkrypty = false;
    bool koniec = false;
};

// The script list written by "Skrypty do pliku" and read back: a binary
// packet (names, versions, SQL texts). Throws qel::Error when the file
// cannot be written or is not such a packet.
void SaveScriptPacket(const std::string& fileName, const std::vector<UpdateScript>& scripts);
std::vector<UpdateScript> LoadScriptPacket(const std::string& fileName);

class UpdaterPresenter {
public:
    using ConnectionFactory = std::function<std::unique_ptr<Connection>(const ConnectionOptions&)>;

    // The connection factory opens the attachment; by default a Firebird
    // connection that connects at once.
    explicit UpdaterPresenter(ConnectionFactory factory = {});
    ~UpdaterPresenter();
    UpdaterPresenter(const UpdaterPresenter&) = delete;
    UpdaterPresenter& operator=(const UpdaterPresenter&) = delete;

    // The whole configuration file; a missing or unreadable file gives no profiles.
    void LoadIni(const std::string& path);
    const TQelParamList& IniFile() const { return iniFile_; }
    const std::vector<DatabaseProfile>& Profiles() const { return profiles_; }

    // Login data typed in the window; profile -1 is none selected.
    int selectedProfile = -1;
    std::string userName;
    std::string password;

    // First showing of the window: loads the scripts of the program's folder
    // when the list is still empty. Later calls do nothing.
    void FirstActivation(const std::string& scriptFolder);
    bool Started() const { return !start_; }

    // Replaces the list with the scripts of the folder.
    void LoadScripts(const std::string& folder);
    // "Pobierz skrypty": every script of the picked file's folder.
    void LoadScriptsBesideFile(const std::string& pickedFile);
    // Replaces the list (the packet read back, tests).
    void SetScripts(std::vector<UpdateScript> scripts) { scripts_ = std::move(scripts); }
    const std::vector<UpdateScript>& AllScripts() const { return scripts_; }
    // The list as the grid shows it: from the database version on while
    // connected, every script otherwise.
    std::vector<UpdateScript> ShownScripts() const;
    std::string RangeText() const { return ScriptRangeText(ShownScripts()); }

    void Login();
    void Logout();
    bool Connected() const { return connected_; }
    bool Running() const { return running_; }
    // The version row read at login and after each run.
    const DatabaseVersion& Version() const { return version_; }
    Connection* CurrentConnection() const { return connection_.get(); }

    // "Wykonaj skrypty". Throws SilentAbort when a question is answered No
    // or a script stops without a message of its own, qel::Error with the
    // updater's messages otherwise; shows "Koniec" when all ran.
    void RunScripts();

    UpdaterButtons Buttons() const;

    // The run has started: the window disables its buttons and repaints.
    std::function<void()> onRunStarted;
    // A line reported by the script runner; an empty text clears the status line.
    std::function<void(const std::string&)> onStatus;

private:
    void CheckFirstScript() const;
    void Status(const std::string& line) const;

    ConnectionFactory factory_;
    TQelParamList iniFile_;
    std::vector<DatabaseProfile> profiles_;
    std::vector<UpdateScript> scripts_;
    std::unique_ptr<Connection> connection_;
    DatabaseVersion version_;
    bool start_ = true;
    bool connected_ = false;
    bool running_ = false;
};

} // namespace qel
