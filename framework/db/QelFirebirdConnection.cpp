// The Firebird layer's connections: database addresses, attaching and
// creating, the registry of live connections and the watchdog of server
// attachments.
#include "QelFirebirdClient.h"
#include "QelPasswordHash.h"
#include "QelText.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

namespace qel {

using namespace fb;

namespace {

// Checks shape alone: 1 to 31 letters, digits or underscores, so "WIN1250" passes and "WIN 1250"
// does not. Whether the server knows the set comes out later, when it reads the parameter block.
bool ValidCharsetName(const std::string& name)
{
    if (name.empty() || name.size() > 31)
        return false;
    // The parameter is unsigned char because std::isalnum is undefined for negative values, which
    // a plain char holding a byte above 127 can have.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_';
    });
}

} // namespace

// ---------------------------------------------------------------------------
// Database address

namespace {

// Accepts service names such as "gds_db" as well as numbers. Empty text fails, so callers that
// allow a default port must test for empty first.
bool IsPortText(const std::string& port)
{
    return !port.empty() && port.size() <= 32 &&
           std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// The colon and percent sign admit IPv6 addresses with a zone, such as "fe80::1%eth0". Slashes and
// brackets are refused, because ConnectString uses them as separators around the host.
bool IsHostText(const std::string& host)
{
    return !host.empty() && host.size() <= 253 &&
           std::all_of(host.begin(), host.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '%';
           });
}

[[noreturn]] void BadAddress(const std::string& text)
{
    throw Error("Niepoprawny adres bazy danych: „" + text + "”.");
}

} // namespace

// Turns both remote notations into one: host "::1", port "3050" and path "/srv/a.fdb" give
// "[::1]/3050:/srv/a.fdb", while host "db" without a port gives "db:/srv/a.fdb". The brackets keep
// the colons of an IPv6 host apart from the one before the path.
std::string DatabaseAddress::ConnectString() const
{
    if (!remote)
        return path;
    std::string s = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    if (!port.empty())
        s += "/" + port;
    return s + ":" + path;
}

DatabaseAddress ParseDatabaseAddress(const std::string& input)
{
    const auto first = input.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        throw Error("Nie podano adresu bazy danych.");
    const auto last = input.find_last_not_of(" \t\r\n");
    // Only the ends are trimmed; blanks inside a path stay.
    const std::string text = input.substr(first, last - first + 1);

    DatabaseAddress a;
    // URL form: inet://host[:port]/path (also inet4, inet6).
    static const char* const kSchemes[] = {"inet://", "inet4://", "inet6://"};
    for (const char* scheme : kSchemes) {
        const size_t n = std::strlen(scheme);
        if (text.size() > n && SameName(text.substr(0, n), scheme)) {
            const std::string rest = text.substr(n);
            std::string hostPort;
            std::string path;
            if (!rest.empty() && rest[0] == '[') {
                const auto close = rest.find(']');
                if (close == std::string::npos)
                    BadAddress(text);
                // In "[::1]:3050/x" the bracket closes at index 4, so three characters from index
                // 1 give "::1".
                a.host = rest.substr(1, close - 1);
                const auto slash = rest.find('/', close);
                if (slash == std::string::npos)
                    BadAddress(text);
                // What stands between the bracket and the slash is either empty or a colon with
                // the port. For "[::1]:3050/x" the slash is at 10, so five characters from index 5
                // give ":3050".
                const std::string tail = rest.substr(close + 1, slash - close - 1);
                if (!tail.empty()) {
                    if (tail[0] != ':')
                        BadAddress(text);
                    a.port = tail.substr(1);
                }
                path = rest.substr(slash + 1);
            } else {
                const auto slash = rest.find('/');
                if (slash == std::string::npos)
                    BadAddress(text);
                hostPort = rest.substr(0, slash);
                path = rest.substr(slash + 1);
                // An IPv6 address without brackets fails the checks below: "fe80::1" splits into
                // host "fe80" and port ":1", and a port may not contain a colon.
                const auto colon = hostPort.find(':');
                a.host = hostPort.substr(0, colon);
                if (colon != std::string::npos)
                    a.port = hostPort.substr(colon + 1);
            }
            if (!IsHostText(a.host) || (!a.port.empty() && !IsPortText(a.port)) || path.empty())
                BadAddress(text);
            a.remote = true;
            a.path = path;
            return a;
        }
    }

    // [IPv6]:path or [IPv6]/port:path.
    if (text[0] == '[') {
        const auto close = text.find(']');
        if (close == std::string::npos)
            BadAddress(text);
        a.host = text.substr(1, close - 1);
        std::string tail = text.substr(close + 1);
        const auto colon = tail.find(':');
        if (colon == std::string::npos)
            BadAddress(text);
        // For "[::1]/3050:a" the tail is "/3050:a" and its colon is at 5, so the port is the four
        // characters after the slash. A colon at 0 means no port was given.
        if (colon > 0) {
            if (tail[0] != '/')
                BadAddress(text);
            a.port = tail.substr(1, colon - 1);
        }
        a.path = tail.substr(colon + 1);
        // Testing the slash rather than the port text refuses "[::1]/:a", where a port was
        // announced but left empty.
        if (!IsHostText(a.host) || (tail[0] == '/' && !IsPortText(a.port)) || a.path.empty())
            BadAddress(text);
        a.remote = true;
        return a;
    }

    // host:path or host/port:path. A single letter before the colon is a
    // Windows drive, and a colon after the first path separator belongs to the path.
    const auto colon = text.find(':');
    if (colon == std::string::npos || colon == 0) {
        a.path = text;
        return a;
    }
    const std::string head = text.substr(0, colon);
    // A backslash before the first colon marks a Windows path such as "\\?\C:\baza.fdb", not a
    // host.
    if (head.find('\\') != std::string::npos) {
        a.path = text;
        return a;
    }
    const auto slash = head.find('/');
    if (slash == 0) {   // an absolute Unix path that contains a colon
        a.path = text;
        return a;
    }
    std::string host = slash == std::string::npos ? head : head.substr(0, slash);
    // The drive rule needs the absence of a slash: "c:/baza.fdb" is local, but "c/3050:baza.fdb"
    // names a host called "c" with a port.
    if (slash == std::string::npos && host.size() == 1 && std::isalpha(static_cast<unsigned char>(host[0]))) {
        a.path = text;   // C:\dane\baza.fdb
        return a;
    }
    a.remote = true;
    a.host = host;
    if (slash != std::string::npos) {
        a.port = head.substr(slash + 1);
        if (!IsPortText(a.port))
            BadAddress(text);
    }
    // Splitting at the first colon leaves later ones in the path, so "db:C:\dane\baza.fdb" keeps
    // its drive letter.
    a.path = text.substr(colon + 1);
    if (!IsHostText(a.host) || a.host.find(':') != std::string::npos || a.path.empty())
        BadAddress(text);
    return a;
}

// ---------------------------------------------------------------------------
// Connection

void Connection::Impl::EndTransactions()
{
    // Runs before the attachment is detached or dropped, while the transactions still have one.
    // Abandon must not add or remove elements of this container, because the loop is iterating
    // over it.
    for (Transaction::Impl* t : transactions)
        t->Abandon();
}

namespace {

// Every connection with an attachment, for cancelling them all at once.
class Registry {
public:
    static Registry& Get()
    {
        static Registry* r = new Registry;   // used up to the last moment of the process
        return *r;
    }
    // Removes expired entries and an earlier entry of the same connection, so reconnecting does
    // not list it twice and a mass cancel reaches it once.
    void Add(const std::shared_ptr<Connection::Impl>& c)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(all_, [&](const std::weak_ptr<Connection::Impl>& w) {
            auto p = w.lock();
            return !p || p == c;
        });
        all_.push_back(c);
    }
    // Hands out strong references, so callers can work on the connections after the lock is
    // released without one being freed under them.
    std::vector<std::shared_ptr<Connection::Impl>> Live()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::shared_ptr<Connection::Impl>> out;
        for (const auto& w : all_)
            if (auto p = w.lock())
                out.push_back(std::move(p));
        return out;
    }

private:
    std::mutex mutex_;
    // Weak, so being listed does not keep a closed connection's state alive.
    std::vector<std::weak_ptr<Connection::Impl>> all_;
};

// ---------------------------------------------------------------------------
// Watchdog: a call on a server attachment that waits longer than the answer
// limit makes the watchdog check the server with a fresh connect (limited by
// the connect timeout). A server that answers it is only busy and the call
// goes on; one that does not is taken for dead (stopped, frozen, cut off)
// and the attachment is aborted, so the waiting call ends in
// ConnectionLostError. The check needs no login: a living server answers a
// connect without credentials with a refusal.

bool ServerAnswers(const DatabaseAddress& address, int connectTimeout)
{
    Status st;
    Handle<IXpbBuilder> dpb(Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    // A probe that cannot be prepared proves nothing about the server, so the answer is true and
    // the waiting call is left alone.
    if (st.Failed())
        return true;
    // At least one second, because 0 in the options stands for the library's default and not for a
    // limit the probe could use.
    dpb->insertInt(&st, isc_dpb_connect_timeout, std::max(1, connectTimeout));
    dpb->insertString(&st, isc_dpb_config, "Providers=Remote");
    if (st.Failed())
        return true;
    const std::string target = address.ConnectString();
    Handle<IAttachment> probe(
        Dispatcher()->attachDatabase(&st, target.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    if (probe) {
        Status closing;
        probe.End([](IAttachment* a, Status& s) { a->detach(&s); }, closing);
        return true;
    }
    const ISC_STATUS* v = st.get()->getErrors();
    // The status vector is a run of tags with their values, ended by isc_arg_end. A tag has one
    // value, except isc_arg_cstring, which has a length and a pointer. Skipping the wrong number
    // would take a value for a tag.
    for (const ISC_STATUS* p = v; *p != isc_arg_end;) {
        const ISC_STATUS tag = *p++;
        if (tag == isc_arg_gds && (*p == isc_connect_reject || *p == isc_network_error || *p == isc_net_read_err ||
                                   *p == isc_net_write_err || *p == isc_net_connect_err))
            return false;
        p += tag == isc_arg_cstring ? 2 : 1;
    }
    // Other errors, such as a refused login, count as an answer.
    return true;
}

class Watchdog {
public:
    static Watchdog& Get()
    {
        // Never destroyed: its thread may still be checking a server at exit.
        static Watchdog* w = new Watchdog;
        return *w;
    }

    // The first call starts the one thread that serves all watched connections; started_ is tested
    // and set under the mutex, so two callers cannot start two.
    void Watch(const std::shared_ptr<Connection::Impl>& c)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(watched_, [&](const std::weak_ptr<Connection::Impl>& w) {
            auto p = w.lock();
            return !p || p == c;
        });
        watched_.push_back(c);
        if (!started_) {
            started_ = true;
            std::thread([this] { Loop(); }).detach();
        }
    }

private:
    void Loop()
    {
        std::map<const Connection::Impl*, std::int64_t> checked;   // call start already found alive
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            // Strong references are collected under the lock and used after it is released. A
            // probe may last the whole connect limit, and Watch would otherwise block other
            // threads for that time.
            std::vector<std::shared_ptr<Connection::Impl>> now;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                for (const auto& w : watched_)
                    if (auto p = w.lock())
                        now.push_back(std::move(p));
            }
            for (const auto& c : now) {
                // Zero means no call is in progress. The copy also identifies the call, so that
                // after the probe it can be told from a later one.
                const std::int64_t since = c->callSince;
                if (since == 0 || c->answerTimeout <= 0 || c->abandoned)
                    continue;
                const std::int64_t waited = NowMs() - since;
                // The limit is widened to 64 bits before the multiplication, so a large number of
                // seconds cannot overflow an int.
                if (waited < std::int64_t{c->answerTimeout} * 1000)
                    continue;
                // A server found alive is checked again after another limit.
                auto it = checked.find(c.get());
                // The map holds the time of the last successful probe. With a limit of 30, a long
                // call is first probed after about 30 seconds and again about 30 seconds after
                // that probe succeeded.
                if (it != checked.end() && NowMs() - it->second < std::int64_t{c->answerTimeout} * 1000)
                    continue;
                if (ServerAnswers(c->address, c->connectTimeout)) {
                    checked[c.get()] = NowMs();
                    continue;
                }
                if (c->callSince != since)
                    continue;   // the call ended while the server was checked
                // Later passes skip a connection that carries this flag.
                c->abandoned = true;
                c->Cancel(fb_cancel_abort);
            }
            // Forgets connections that are gone or idle. The keys are plain addresses, and a new
            // object at a reused address would otherwise inherit an old probe time and be checked
            // late.
            std::erase_if(checked, [&](const auto& e) {
                return std::none_of(now.begin(), now.end(), [&](const auto& c) { return c.get() == e.first && c->callSince != 0; });
            });
        }
    }

    std::mutex mutex_;
    std::vector<std::weak_ptr<Connection::Impl>> watched_;
    bool started_ = false;
};

// Parameter block of an attachment; throws on invalid options.
Handle<IXpbBuilder> BuildDpb(const ConnectionOptions& o, const DatabaseAddress& address,
                             const CreateDatabaseOptions* create)
{
    // Checked before anything is built, so a bad name raises a clear error without contacting a
    // server.
    if (!ValidCharsetName(o.charset))
        throw Error("Niepoprawna nazwa zestawu znaków połączenia: „" + o.charset + "”.");
    if (create && !ValidCharsetName(create->defaultCharset))
        throw Error("Niepoprawna nazwa zestawu znaków bazy: „" + create->defaultCharset + "”.");
    Status st;
    Handle<IXpbBuilder> dpb(Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    st.Check(nullptr);
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    if (!o.user.empty())
        dpb->insertString(&st, isc_dpb_user_name, o.user.c_str());
    if (!o.password.empty())
        dpb->insertString(&st, isc_dpb_password, o.password.c_str());
    if (!o.role.empty())
        dpb->insertString(&st, isc_dpb_sql_role_name, o.role.c_str());
    dpb->insertString(&st, isc_dpb_lc_ctype, o.charset.c_str());
    // A local path goes straight to the engine so nothing tries the network.
    dpb->insertString(&st, isc_dpb_config, address.remote ? "Providers=Remote" : "Providers=Engine12");
    if (address.remote) {
        // For 0 the item is left out, which leaves the choice to the client library or the server.
        if (o.connectTimeoutSeconds > 0)
            dpb->insertInt(&st, isc_dpb_connect_timeout, o.connectTimeoutSeconds);
        if (o.keepAliveSeconds > 0)
            dpb->insertInt(&st, isc_dpb_dummy_packet_interval, o.keepAliveSeconds);
    }
    if (create) {
        dpb->insertInt(&st, isc_dpb_page_size, create->pageSize);
        dpb->insertString(&st, isc_dpb_set_db_charset, create->defaultCharset.c_str());
        dpb->insertInt(&st, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
    }
    st.Check(nullptr);
    return dpb;
}

// Attaches to the database the options name or, with `create`, makes it.
void OpenAttachment(Connection::Impl& impl, const ConnectionOptions& options, const CreateDatabaseOptions* create)
{
    // Everything up to the attach works on local objects, so a bad address, bad options or a
    // failed attach throws before impl is changed.
    const DatabaseAddress address = ParseDatabaseAddress(options.database);
    Handle<IXpbBuilder> dpb = BuildDpb(options, address, create);
    Status st;
    const std::string target = address.ConnectString();
    Handle<IAttachment> att(
        create ? Dispatcher()->createDatabase(&st, target.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st))
               : Dispatcher()->attachDatabase(&st, target.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    // The parameter block carries the password and is not needed after the call, so it goes before
    // any error is handled.
    dpb.reset();
    if (st.Failed()) {
        // Check turns the status into an exception, whose codes can then be examined. An
        // unreachable remote server gets a message naming host and port, with the original text
        // and status kept; other errors pass on unchanged.
        try {
            st.Check(nullptr);
        } catch (const DatabaseError& e) {
            // A server that takes the connection but never answers (stopped,
            // frozen) ends here once the connect limit has passed.
            if (address.remote && (e.HasCode(isc_connect_reject) || e.HasCode(isc_net_connect_err)))
                throw DatabaseError("Serwer bazy danych nie odpowiada: " + address.host +
                                        (address.port.empty() ? "" : "/" + address.port) + "." + kMessageLineBreak +
                                        e.what(),
                                    e.Status());
            throw;
        }
    }
    impl.Release();
    // Filled in before Connect or CreateDatabase hands the connection to the watchdog, which reads
    // these fields from its own thread.
    impl.remote = address.remote;
    impl.address = address;
    impl.connectTimeout = options.connectTimeoutSeconds;
    impl.answerTimeout = options.answerTimeoutSeconds;
    // Take passes ownership of the attachment from the local handle to impl.
    impl.Attach(att.Take());
}

} // namespace

Connection::Connection(ConnectionOptions options)
    : options_(std::move(options)), impl_(std::make_shared<Impl>())
{
    // Decided once from the options and without regard to case, so "utf8" counts as UTF-8 too.
    rawText_ = UpperCase(options_.charset) != "UTF8" && UpperCase(options_.charset) != "UTF-8";
}

// The password is wiped first, whatever becomes of the disconnect. The shared state may outlive
// this object, since transactions and statements can hold it.
Connection::~Connection()
{
    WipeString(options_.password);
    try {
        Disconnect();
    } catch (...) {
        // A connection that cannot be closed cleanly is dropped all the same.
    }
}

// A lost connection reports false although its attachment is still held; Disconnect or a new
// Connect clears it away.
bool Connection::Connected() const
{
    return impl_->att && !impl_->lost;
}

// An open attachment is closed first, so a failed attempt leaves the object disconnected. In that
// case OpenAttachment throws before the password is wiped, and the call can be repeated without
// SetPassword.
void Connection::Connect()
{
    RefuseWhenTerminating();
    if (impl_->att)
        Disconnect();
    OpenAttachment(*impl_, options_, nullptr);
    Registry::Get().Add(impl_);
    impl_->lost = false;
    // Changes with each new attachment, so a number noted under an earlier one no longer matches.
    ++impl_->epoch;
    WipeString(options_.password);
    if (impl_->remote && impl_->answerTimeout > 0)
        Watchdog::Get().Watch(impl_);
}

// Follows the same steps as Connect and differs in passing `create`; a change to the sequence
// there usually belongs here too.
void Connection::CreateDatabase(const CreateDatabaseOptions& create)
{
    RefuseWhenTerminating();
    if (impl_->att)
        Disconnect();
    OpenAttachment(*impl_, options_, &create);
    Registry::Get().Add(impl_);
    impl_->lost = false;
    ++impl_->epoch;
    WipeString(options_.password);
    if (impl_->remote && impl_->answerTimeout > 0)
        Watchdog::Get().Watch(impl_);
}

// Takes effect at the next Connect or CreateDatabase; the current attachment is not touched.
void Connection::SetPassword(std::string password)
{
    // Wiped before the assignment, which may free or reuse the old buffer without clearing it.
    WipeString(options_.password);
    options_.password = std::move(password);
    WipeString(password);
}

// The transactions are ended before the drop is tried, so their work is gone even when the server
// refuses it.
void Connection::DropDatabase()
{
    if (!impl_->att)
        throw Error("Brak połączenia z bazą danych.");
    impl_->EndTransactions();
    Status st;
    {
        Call call(*impl_);
        impl_->att.End([](IAttachment* a, Status& s) { a->dropDatabase(&s); }, st);
    }
    if (st.Failed())
        impl_->Check(st);
    impl_->Release();
}

// Does nothing without an attachment, so it can be repeated. The detach status is deliberately not
// checked: a dead server must not stop the local cleanup.
void Connection::Disconnect()
{
    if (!impl_->att)
        return;
    impl_->EndTransactions();
    Status st;
    {
        Call call(*impl_);
        // Lost or refused: our side is freed anyway.
        impl_->att.End([](IAttachment* a, Status& s) { a->detach(&s); }, st);
    }
    impl_->Release();
    // The loss belonged to the attachment just released.
    impl_->lost = false;
}

bool Connection::CancelOperation()
{
    // Only a call in progress: a cancel with nothing running would fail the
    // next call instead.
    return impl_->callSince != 0 && impl_->Cancel(fb_cancel_raise);
}

// Works on a snapshot, so the registry's lock is not held during the cancels. Idle connections are
// skipped for the reason given in CancelOperation.
void CancelRunningOperations()
{
    for (const auto& c : Registry::Get().Live())
        if (c->callSince != 0)
            c->Cancel(fb_cancel_raise);
}

// Unlike CancelOperation, this does not ask whether a call is running, so it also cuts an idle
// connection.
bool Connection::Abort()
{
    return impl_->Cancel(fb_cancel_abort);
}

// When the statement fails, Check throws before Commit is reached and the destructor of `tr` rolls
// the transaction back.
void Connection::ExecuteImmediate(const std::string& sql)
{
    if (!impl_->att)
        throw Error("Brak połączenia z bazą danych.");
    RefuseWhenTerminating();
    // Firebird can refuse DDL on objects that prepared statements still use, so the kept ones are
    // dropped first.
    impl_->DropKeptStatements();
    Transaction tr(*this);
    Status st;
    {
        Call call(*impl_);
        // Length 0 tells the client that the text ends at its null character; 3 is the SQL
        // dialect, the same as BuildDpb sets.
        impl_->att->execute(&st, tr.impl().tra_handle(), 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
    }
    impl_->Check(st);
    tr.Commit();
}

} // namespace qel
