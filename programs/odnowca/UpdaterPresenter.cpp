/*
 * Turns the updater window's input into actions on one database connection and one script list,
 * and reads and writes that list as a binary packet. Login opens the connection and reads the
 * database version, which then filters the scripts that are shown and run. RunScripts asks its
 * questions, checks the first script against that version, hands the list to the runner and reads
 * the version again. Three flags steer everything: one until the first activation, one while
 * connected and one during a run; the button states follow from them.
 */
#include "UpdaterPresenter.h"

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "QelConnectionLimits.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"

namespace qel {

namespace fs = std::filesystem;

std::string SessionsQuestion(int sessions) {
    return std::string("UWAGA") + kMessageLineBreak + "Do bazy są zalogowani użytkownicy (" +
           std::to_string(sessions) + ")" + kMessageLineBreak + "Czy na pewno wykonywać skrypty ?";
}

// ---------------------------------------------------------------------------
// Script packet: "QELSKR01", count, then per script the name, both versions
// and the SQL text. Numbers little-endian, texts with a 32-bit length.

namespace {

constexpr char kPacketMagic[8] = {'Q', 'E', 'L', 'S', 'K', 'R', '0', '1'};
constexpr const char* kPacketReadError = "Plik nie zawiera listy skryptów";

// Lowest byte first whatever the machine's own order: 0x0102 is written as 02 01 followed by six
// zero bytes.
void PutU64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutText(std::string& out, const std::string& text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// Reads numbers and texts one after another, starting just behind the magic. The caller must have
// checked the magic first, since the position already stands at 8, and must keep the data alive,
// because only a reference is held.
class PacketReader {
public:
    explicit PacketReader(const std::string& data) : data_(data) {}
    std::uint64_t U(int bytes) {
        Need(static_cast<size_t>(bytes));
        std::uint64_t v = 0;
        // Without the cast to unsigned char a byte from 0x80 up could be sign-extended and set all
        // the higher bits of the result.
        for (int i = 0; i < bytes; ++i) v |= std::uint64_t(static_cast<unsigned char>(data_[pos_ + i])) << (8 * i);
        pos_ += static_cast<size_t>(bytes);
        return v;
    }
    std::string Text() {
        const size_t length = static_cast<size_t>(U(4));
        Need(length);
        std::string text = data_.substr(pos_, length);
        pos_ += length;
        return text;
    }
    bool AtEnd() const { return pos_ == data_.size(); }

private:
    void Need(size_t n) const {
        // The position never passes the end, so the subtraction cannot wrap, whereas adding a huge
        // length to the position could.
        if (data_.size() - pos_ < n) throw Error(kPacketReadError);
    }
    const std::string& data_;
    size_t pos_ = sizeof kPacketMagic;
};

} // namespace

// The order of the fields must match LoadScriptPacket, as the packet carries no field marks. An
// empty list gives 12 bytes, the magic and a zero count, and loads back as an empty list.
void SaveScriptPacket(const std::string& fileName, const std::vector<UpdateScript>& scripts) {
    std::string out(kPacketMagic, sizeof kPacketMagic);
    PutU32(out, static_cast<std::uint32_t>(scripts.size()));
    for (const UpdateScript& s : scripts) {
        PutText(out, s.Skrypt);
        // The version travels as the bit pattern of its double, so it comes back exactly, without
        // rounding through text.
        PutU64(out, std::bit_cast<std::uint64_t>(s.Ver_pocz));
        PutU64(out, std::bit_cast<std::uint64_t>(s.Ver_kon));
        PutText(out, s.SQL);
    }
    WriteFileBytes(fileName, out);
}

std::vector<UpdateScript> LoadScriptPacket(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw Error("Nie można odczytać pliku " + fileName);
    const std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (data.size() < sizeof kPacketMagic || data.compare(0, sizeof kPacketMagic, kPacketMagic, sizeof kPacketMagic) != 0)
        throw Error(kPacketReadError);
    PacketReader in(data);
    const std::uint64_t count = in.U(4);
    std::vector<UpdateScript> scripts;
    // The count is not used to reserve memory: one larger than the data holds ends in the read
    // error at the first missing byte.
    for (std::uint64_t i = 0; i < count; ++i) {
        UpdateScript s;
        s.Skrypt = in.Text();
        s.Ver_pocz = std::bit_cast<double>(in.U(8));
        s.Ver_kon = std::bit_cast<double>(in.U(8));
        s.SQL = in.Text();
        scripts.push_back(std::move(s));
    }
    // Bytes left over after the last script also make the file invalid.
    if (!in.AtEnd()) throw Error(kPacketReadError);
    return scripts;
}

// ---------------------------------------------------------------------------

UpdaterPresenter::UpdaterPresenter(ConnectionFactory factory) : factory_(std::move(factory)) {
    if (!factory_) {
        factory_ = [](const ConnectionOptions& options) {
            auto connection = std::make_unique<Connection>(options);
            connection->Connect();
            return connection;
        };
    }
}

// Defined here because the header only declares Connection, and the unique_ptr needs the complete
// type to delete it.
UpdaterPresenter::~UpdaterPresenter() = default;

void UpdaterPresenter::LoadIni(const std::string& path) {
    iniFile_ = LoadSystemIni(path);
    profiles_ = DatabaseProfiles(iniFile_);
    selectedProfile = profiles_.empty() ? -1 : 0;
}

void UpdaterPresenter::FirstActivation(const std::string& scriptFolder) {
    if (!start_) return;
    // Cleared before loading, so a folder that fails to load is not tried again on the next
    // activation.
    start_ = false;
    if (scripts_.empty()) LoadScripts(scriptFolder);
}

void UpdaterPresenter::LoadScripts(const std::string& folder) { scripts_ = LoadScriptsFromFolder(folder); }

void UpdaterPresenter::LoadScriptsBesideFile(const std::string& pickedFile) {
    LoadScripts(fs::path(pickedFile).parent_path().string());
}

std::vector<UpdateScript> UpdaterPresenter::ShownScripts() const {
    return connected_ ? ScriptsFromVersion(scripts_, version_.wersja) : scripts_;
}

// An existing session is closed before the input is checked, so a failed attempt leaves the
// updater logged out. The new connection stays in a local variable until its version has been
// read; an exception before that destroys it.
void UpdaterPresenter::Login() {
    if (connected_) Logout();
    if (selectedProfile < 0 || selectedProfile >= static_cast<int>(profiles_.size()) || userName.empty() ||
        password.empty())
        throw Error(kMissingLoginMessage);

    ConnectionOptions options;
    options.database = profiles_[static_cast<size_t>(selectedProfile)].database;
    ReadConnectionLimits(iniFile_, options);
    options.user = userName;
    // The server knows the password the programs' shared rule makes of the
    // typed one, so the updater logs in as the programs do.
    options.password = DatabasePassword(userName, password);
    connected_ = false;
    // A refused login leaves no connection behind; the server's message goes on.
    std::unique_ptr<Connection> connection = factory_(options);
    // Without its version row the database cannot be filtered or upgraded:
    // the attachment is given up rather than shown as a usable login.
    version_ = ReadDatabaseVersion(*connection);
    connection_ = std::move(connection);
    connected_ = true;
}

// The script list and the typed login data stay; with the connection gone, ShownScripts returns
// the whole list again.
void UpdaterPresenter::Logout() {
    connection_.reset();
    connected_ = false;
    version_ = {};
}

void UpdaterPresenter::CheckFirstScript() const {
    const std::vector<UpdateScript> shown = ShownScripts();
    // An empty list has nothing that starts at the database version.
    if (shown.empty() || VersionHundredths(shown.front().Ver_pocz) != VersionHundredths(version_.wersja))
        throw Error(kVersionMismatchMessage);
}

void UpdaterPresenter::Status(const std::string& line) const {
    if (onStatus) onStatus(line);
}

// Does nothing when disconnected or already running. Both questions and the first check come
// before the running flag is set, so a refusal there leaves the state as it was.
void UpdaterPresenter::RunScripts() {
    if (!connected_ || running_) return;
    if (!AskYesNo(kStartRunQuestion)) throw SilentAbort();
    const int sessions = CountSessions(*connection_);
    if (sessions > 0 && !AskYesNo(SessionsQuestion(sessions))) throw SilentAbort();
    CheckFirstScript();

    running_ = true;
    if (onRunStarted) onRunStarted();
    try {
        // Checked again because the onRunStarted handler has run in between and could have
        // replaced the list.
        CheckFirstScript();
        // The same run as the command line's: the chain checked, an
        // interrupted script resumed, each script's version read back.
        RunUpdateScripts(*connection_, ShownScripts(), version_.wersja,
                         [this](const std::string& line) { Status(line); });
    } catch (...) {
        Status({});
        // Scripts finished before the failure may have raised the version, so it is read again to
        // keep the filtered list in step with the database.
        try {
            version_ = ReadDatabaseVersion(*connection_);
        } catch (...) {
            // The run's own failure is the one to report.
        }
        running_ = false;
        throw;
    }
    Status({});
    try {
        version_ = ReadDatabaseVersion(*connection_);
    } catch (...) {
        running_ = false;
        throw;
    }
    // Cleared before the message, so button states asked for while it is shown are already those
    // of an idle updater.
    running_ = false;
    InfoMessage(kFinishedMessage);
}

// Everything is off until the first activation. Login stays available while connected, since it
// logs out first. The run button only needs a non-empty list; a first script that doesn't match
// the version is refused by RunScripts.
UpdaterButtons UpdaterPresenter::Buttons() const {
    UpdaterButtons b;
    if (start_) return b;
    b.logowanie = selectedProfile >= 0 && !userName.empty() && !password.empty() && !running_;
    b.wylogowanie = connected_ && !running_;
    b.pobierzSkrypty = !running_;
    b.koniec = !running_;
    b.wykonajSkrypty = connected_ && !running_ && !ShownScripts().empty();
    return b;
}

} // namespace qel
