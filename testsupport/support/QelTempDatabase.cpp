#include "support/QelTempDatabase.h"

#include "QelEncoding.h"
#include "QelWriteGuard.h"
#include "UpdaterCore.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qel::test {

namespace fs = std::filesystem;

namespace {

DbSchema& DefaultSchema()
{
    static DbSchema schema = DbSchema::Empty;
    return schema;
}

// $variable when set, else $TMPDIR, else /tmp.
std::string BaseTempDir(const char* variable)
{
    const char* base = variable ? std::getenv(variable) : nullptr;
    if (!base || !*base)
        base = std::getenv("TMPDIR");
    return base && *base ? base : "/tmp";
}

// Makes a private folder under `base` and removes it when the program ends.
struct TempDirOwner {
    std::string path;
    explicit TempDirOwner(const std::string& base)
    {
        std::string pattern = base + "/qel-db-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data()))   // mkdtemp creates it 0700
            throw Error("Nie można utworzyć katalogu tymczasowego " + pattern);
        path = buf.data();
    }
    ~TempDirOwner()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

std::string UniqueName(const char* stem)
{
    static std::atomic<unsigned> counter{0};
    return PrivateTempDir() + "/" + stem + "-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1)) + ".fdb";
}

ConnectionOptions OptionsFor(DbTarget target, const std::string& path, const std::string& charset)
{
    ConnectionOptions o;
    o.charset = charset;
    if (target == DbTarget::Embedded) {
        o.database = path;
        return o;
    }
    const auto server = ServerFromEnvironment();
    if (!server)
        throw Error("Serwer testowy nie jest skonfigurowany (QEL_FB_HOST).");
    DatabaseAddress a;
    a.remote = true;
    a.host = server->host;
    a.port = server->port;
    a.path = path;
    o.database = a.ConnectString();
    o.user = server->user;
    o.password = server->password;
    return o;
}

// Test databases need no protection against a power cut: written without
// waiting for the disk, which is most of the time of the upgrade scripts.
// Every copy of a template inherits it.
CreateDatabaseOptions TestCreateOptions(const std::string& defaultCharset)
{
    CreateDatabaseOptions create;
    create.defaultCharset = defaultCharset;
    create.forcedWrites = false;
    return create;
}

// How each kind of template is made: part of its name's hash, so a change
// of the making must change this text.
std::string RecipeOf(DbSchema schema, const std::string& defaultCharset)
{
    const CreateDatabaseOptions create = TestCreateOptions(defaultCharset);
    const std::string common = "page " + std::to_string(create.pageSize) + ", charset " + create.defaultCharset +
                               ", attachment charset " + create.defaultCharset + ", forced writes " +
                               (create.forcedWrites ? "on" : "off");
    switch (schema) {
    case DbSchema::Main:
        return "main: CreateDatabaseWithScript, UpgradeDatabase; " + common;
    case DbSchema::Documents:
        return "documents: CreateDatabaseWithScript, UpgradeDatabase; " + common;
    case DbSchema::Empty:
        break;
    }
    return "empty: CreateDatabase; " + common;
}

// "main", "documents", "empty"; "-none" and the like after it for another
// default character set than UTF8.
std::string KindOf(DbSchema schema, const std::string& defaultCharset)
{
    std::string kind = "empty";
    if (schema == DbSchema::Main)
        kind = "main";
    else if (schema == DbSchema::Documents)
        kind = "documents";
    if (defaultCharset != "UTF8") {
        kind += "-";
        for (const char ch : defaultCharset)
            kind += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return kind;
}

std::string ScriptFolderOf(DbSchema schema, const std::string& scripts)
{
    switch (schema) {
    case DbSchema::Main:
        return MainScriptFolder(scripts);
    case DbSchema::Documents:
        return DocumentsScriptFolder(scripts);
    case DbSchema::Empty:
        break;
    }
    return std::string();
}

// The template database at `path`: the creation step and every upgrade of
// the folder, as the updater makes a database, or just an empty one. The
// scripts run over an attachment in the database's own character set.
void MakeTemplate(DbSchema schema, const std::string& defaultCharset, const std::string& folder,
                  const std::string& path)
{
    Connection c(OptionsFor(DbTarget::Embedded, path, defaultCharset));
    if (schema == DbSchema::Empty) {
        c.CreateDatabase(TestCreateOptions(defaultCharset));
    } else {
        CreateDatabaseWithScript(c, folder, schema == DbSchema::Documents, TestCreateOptions(defaultCharset));
        if (!c.Connected())
            c.Connect();
        UpgradeDatabase(c, folder);
    }
    c.Disconnect();
}

constexpr std::size_t kTemplateHashLength = 20;

// "<kind>-<hash>.fdb" (or ".demo", a folder holding a demonstration), and
// not a template of another kind whose name starts the same
// ("main-none-<hash>.fdb" is no "main" template).
bool IsTemplateOfKind(const std::string& file, const std::string& kind)
{
    const std::string prefix = kind + "-";
    const std::string suffix = file.size() > 5 && file.compare(file.size() - 5, 5, ".demo") == 0 ? ".demo" : ".fdb";
    if (file.size() != prefix.size() + kTemplateHashLength + suffix.size() || file.rfind(prefix, 0) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string hash = file.substr(prefix.size(), kTemplateHashLength);
    return std::all_of(hash.begin(), hash.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
}

// An exclusive flock on a file, held while the object lives.
class FileLock {
public:
    explicit FileLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd_ < 0)
            throw Error("Nie można otworzyć pliku blokady " + path);
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                throw Error("Nie można zablokować pliku " + path);
            }
        }
    }
    ~FileLock() { ::close(fd_); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_;
};

} // namespace

std::string DbTargetName(DbTarget target)
{
    return target == DbTarget::Embedded ? "Embedded" : "Server";
}

std::optional<ServerSettings> ServerFromEnvironment()
{
    const char* host = std::getenv("QEL_FB_HOST");
    const char* passwordFile = std::getenv("QEL_FB_PASSWORD_FILE");
    if (!host || !*host || !passwordFile || !*passwordFile)
        return std::nullopt;
    ServerSettings s;
    s.host = host;
    const char* port = std::getenv("QEL_FB_PORT");
    s.port = port ? port : "";
    const char* user = std::getenv("QEL_FB_USER");
    s.user = user && *user ? user : "SYSDBA";
    std::ifstream in(passwordFile);
    if (!in)
        return std::nullopt;
    std::string line;
    std::getline(in, line);
    s.password = Trimmed(line);
    return s;
}

std::vector<DbTarget> AllTargets()
{
    return {DbTarget::Embedded, DbTarget::Server};
}

bool TargetAvailable(DbTarget target)
{
    return target == DbTarget::Embedded || ServerFromEnvironment().has_value();
}

std::string UpdaterScriptFolder()
{
#ifdef QEL_ODNOWCA_SCRIPT_DIR
    return QEL_ODNOWCA_SCRIPT_DIR;
#else
    throw Error("Brak katalogu skryptów aktualizacji w tym programie testowym.");
#endif
}

const std::string& PrivateTempDir()
{
    static TempDirOwner owner(BaseTempDir(nullptr));
    return owner.path;
}

const std::string& DiskTempDir()
{
    static TempDirOwner owner(BaseTempDir("QEL_DISK_TMPDIR"));
    return owner.path;
}

void SetDefaultSchema(DbSchema schema)
{
    DefaultSchema() = schema;
}

std::string TemplateFolder()
{
    if (const char* folder = std::getenv("QEL_TEST_TEMPLATE_DIR"); folder && *folder)
        return folder;
#ifdef QEL_TEST_TEMPLATE_DIR
    return QEL_TEST_TEMPLATE_DIR;
#else
    throw Error("Brak katalogu wzorców baz testowych w tym programie testowym.");
#endif
}

std::string TemplateName(const std::string& kind, const std::string& recipe, const std::string& scriptFolder)
{
    std::ostringstream hashed;
    hashed << recipe << '\0';
    if (!scriptFolder.empty()) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(scriptFolder))
            if (entry.is_regular_file() && entry.path().extension() == ".sql")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string content = text.str();
            hashed << file.filename().string() << '\0' << content.size() << '\0' << content;
        }
    }
    return kind + "-" + Sha1Hex(hashed.str()).substr(0, kTemplateHashLength) + ".fdb";
}

PreparedTemplate PrepareTemplate(const std::string& folder, const std::string& kind, const std::string& name,
                                 const std::function<void(const std::string& path)>& make)
{
    const fs::path path = fs::path(folder) / name;
    if (fs::exists(path))
        return {path.string(), false};
    fs::create_directories(folder);
    FileLock lock((fs::path(folder) / (kind + ".lock")).string());
    // Another process may have made it while this one waited for the lock.
    if (fs::exists(path))
        return {path.string(), false};
    const fs::path part = fs::path(folder) / (name + ".part-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(part, ec);
    try {
        make(part.string());
    } catch (...) {
        fs::remove_all(part, ec);
        throw;
    }
    fs::rename(part, path);
    // Templates of this kind made from other scripts are of no more use.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        if (file != name && IsTemplateOfKind(file, kind))
            fs::remove_all(entry.path(), ec);
    }
    return {path.string(), true};
}

PreparedTemplate PrepareSchemaTemplate(DbSchema schema, const std::string& folder, const std::string& scripts,
                                       const std::string& defaultCharset)
{
    const std::string scriptFolder = ScriptFolderOf(schema, scripts.empty() ? UpdaterScriptFolder() : scripts);
    const std::string kind = KindOf(schema, defaultCharset);
    return PrepareTemplate(folder, kind, TemplateName(kind, RecipeOf(schema, defaultCharset), scriptFolder),
                           [&](const std::string& path) { MakeTemplate(schema, defaultCharset, scriptFolder, path); });
}

const std::string& SchemaTemplateFile(DbSchema schema, const std::string& defaultCharset)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> paths;
    std::lock_guard<std::mutex> guard(mutex);
    std::string& path = paths[KindOf(schema, defaultCharset)];
    if (path.empty())
        path = PrepareSchemaTemplate(schema, TemplateFolder(), std::string(), defaultCharset).path;
    return path;
}

TempDatabase::TempDatabase(DbTarget target, TempDatabaseOptions options)
    : target_(target), path_(UniqueName("test"))
{
    // Every test program refuses a write with no transaction open, whatever
    // the build type, so no module slips back to statements committed one by
    // one. Set once: a test that lets such writes through on purpose sets
    // Log itself and restores Refuse.
    static std::once_flag refuseUnguardedWrites;
    std::call_once(refuseUnguardedWrites, [] { SetUnguardedWritePolicy(UnguardedWritePolicy::Refuse); });
    options_ = OptionsFor(target, path_, options.charset);
    connection_ = std::make_unique<Connection>(options_);
    const DbSchema schema = options.schema == DbSchema::Empty ? DefaultSchema() : options.schema;
    fs::copy_file(SchemaTemplateFile(schema, options.defaultCharset), path_);
    connection_->Connect();
}

TempDatabase::~TempDatabase()
{
    connection_.reset();
    std::error_code ec;
    fs::remove(path_, ec);
}

std::unique_ptr<Connection> TempDatabase::OpenAnother() const
{
    auto c = std::make_unique<Connection>(options_);
    c->Connect();
    return c;
}

} // namespace qel::test
