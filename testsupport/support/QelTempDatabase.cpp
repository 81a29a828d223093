#include "support/QelTempDatabase.h"

#include "QelWriteGuard.h"
#include "UpdaterCore.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace qel::test {

namespace fs = std::filesystem;

namespace {

TemplateInitializer& Initializer()
{
    static TemplateInitializer init;
    return init;
}

// Removes the private folder when the program ends.
struct TempDirOwner {
    std::string path;
    TempDirOwner()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/qel-db-XXXXXX";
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

const std::string& TemplatePath()
{
    static std::once_flag once;
    static std::string path;
    std::call_once(once, [] {
        const std::string p = PrivateTempDir() + "/template.fdb";
        Connection c(OptionsFor(DbTarget::Embedded, p, "UTF8"));
        CreateDatabaseOptions create;
        create.forcedWrites = false;
        c.CreateDatabase(create);
        if (Initializer())
            Initializer()(c);
        c.Disconnect();
        path = p;
    });
    return path;
}

// A database as the updater makes it: the creation step, then every upgrade.
std::string MakeSchemaTemplate(bool documents)
{
    const std::string p = PrivateTempDir() + (documents ? "/template-documents.fdb" : "/template-main.fdb");
    const std::string folder =
        documents ? DocumentsScriptFolder(UpdaterScriptFolder()) : MainScriptFolder(UpdaterScriptFolder());
    Connection c(OptionsFor(DbTarget::Embedded, p, "UTF8"));
    CreateDatabaseWithScript(c, folder, documents);
    if (!c.Connected())
        c.Connect();
    UpgradeDatabase(c, folder);
    c.Disconnect();
    return p;
}

const std::string& SchemaTemplatePath(DbSchema schema)
{
    static std::once_flag mainOnce;
    static std::once_flag documentsOnce;
    static std::string mainPath;
    static std::string documentsPath;
    if (schema == DbSchema::Documents) {
        std::call_once(documentsOnce, [] { documentsPath = MakeSchemaTemplate(true); });
        return documentsPath;
    }
    std::call_once(mainOnce, [] { mainPath = MakeSchemaTemplate(false); });
    return mainPath;
}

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

void SetTemplateInitializer(TemplateInitializer init)
{
    Initializer() = std::move(init);
}

const std::string& PrivateTempDir()
{
    static TempDirOwner owner;
    return owner.path;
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
    if (options.schema != DbSchema::Empty) {
        fs::copy_file(SchemaTemplatePath(options.schema), path_);
        connection_->Connect();
    } else if (options.defaultCharset == "UTF8") {
        fs::copy_file(TemplatePath(), path_);
        connection_->Connect();
    } else {
        CreateDatabaseOptions create;
        create.defaultCharset = options.defaultCharset;
        create.forcedWrites = false;
        connection_->CreateDatabase(create);
    }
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
