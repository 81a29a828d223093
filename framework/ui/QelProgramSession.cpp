/*
 * Connects the main window and its forms to the logged-in program object: session calls go to that
 * object or straight to the database, and form actions go through a transaction runner. A form
 * action enters the program's runner, which picks a target runner once and keeps it until the
 * outermost level ends. Both runners count depth, so a Begin needs exactly one matching Commit or
 * Rollback. Menu and form memory queries open short transactions of their own, outside that
 * runner. The only state a worker thread writes here is the atomic message count, which the window
 * reads without waiting.
 */
#include "QelProgramSession.h"
#include "QelText.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelLogin.h"
#include "QelMessages.h"
#include "QelRights.h"
#include "dDataBase.h"

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

} // namespace

// The connection is passed as a function and asked for at each outermost Begin, so a runner can be
// built before the login and picks up a later connection by itself.
ConnectionTransactionRunner::ConnectionTransactionRunner(std::function<Connection*()> connection)
    : connection_(std::move(connection))
{
}

ConnectionTransactionRunner::~ConnectionTransactionRunner() = default;

void ConnectionTransactionRunner::Begin()
{
    // Only the step from 0 to 1 opens a transaction; a second Begin moves the depth from 1 to 2
    // and returns.
    if (depth_++ > 0)
        return;
    Connection* db = connection_();
    if (!db) {
        // The count was already raised above. Left at 1, it would make the next Begin look nested
        // and return without a transaction.
        depth_ = 0;
        throw Error("Brak połączenia z bazą danych");
    }
    try {
        transaction_ = std::make_unique<Transaction>(*db);
    } catch (...) {
        transaction_.reset();
        depth_ = 0;
        throw;
    }
}

void ConnectionTransactionRunner::Commit()
{
    // An unmatched call at depth 0 does nothing. At depth 2 the count drops to 1 and the
    // transaction stays open; the next call brings it to 0 and commits.
    if (depth_ == 0 || --depth_ > 0)
        return;
    // Transaction and waiting steps move to locals before the commit, so the runner is already
    // idle when the steps run, and a step may Begin a new transaction. If the commit throws, the
    // steps are discarded with the locals.
    auto transaction = std::move(transaction_);
    std::vector<std::function<void()>> waiting = std::move(afterCommit_);
    afterCommit_.clear();
    transaction->Commit();
    // Steps run in the order they were queued; one that throws keeps the later ones from running,
    // but the data is already committed.
    for (const auto& step : waiting)
        step();
}

void ConnectionTransactionRunner::Rollback()
{
    // A nested call only lowers the count and leaves both the transaction and the queued steps to
    // the outermost level.
    if (depth_ == 0 || --depth_ > 0)
        return;
    afterCommit_.clear();
    auto transaction = std::move(transaction_);
    // The work may have ended the transaction itself, so only an active one is rolled back.
    if (transaction && transaction->Active())
        transaction->Rollback();
}

void ConnectionTransactionRunner::Run(const std::function<void()>& work, const std::function<void()>& afterCommit)
{
    // Must be read before the work runs, while the depth still shows whether the caller is already
    // inside an action. An exception from the work leaves this method before the step is run or
    // queued.
    const bool outermost = depth_ == 0;
    TransactionRunner::Run(work);
    if (!afterCommit)
        return;
    if (outermost)
        afterCommit();
    else
        afterCommit_.push_back(afterCommit);
}

Transaction& ConnectionTransactionRunner::Current()
{
    if (!transaction_)
        throw std::logic_error("ConnectionTransactionRunner: no open transaction");
    return *transaction_;
}

// ---------------------------------------------------------------------------

ProgramTransactionRunner::ProgramTransactionRunner(std::function<Connection*()> connection)
    : own_(std::make_unique<ConnectionTransactionRunner>(std::move(connection)))
{
}

ProgramTransactionRunner::~ProgramTransactionRunner() = default;

// A running action keeps its runner even if the session connects or disconnects meanwhile;
// switching halfway would send its Commit to a runner that never saw the Begin.
TransactionRunner& ProgramTransactionRunner::Choose()
{
    if (active_)
        return *active_;
    TdmDataBase* session = dmDataBase();
    if (session && session->Connected())
        return session->Runner();
    return *own_;
}

void ProgramTransactionRunner::Begin()
{
    TransactionRunner& runner = Choose();
    // Begin comes before the bookkeeping: if it throws, active_ and depth_ are unchanged and the
    // next call chooses afresh.
    runner.Begin();
    active_ = &runner;
    ++depth_;
}

void ProgramTransactionRunner::Commit()
{
    if (depth_ == 0)
        return;
    // The pointer is saved and active_ cleared before the commit, so steps run by that commit
    // choose a runner anew, and a failing commit leaves no stale choice behind.
    TransactionRunner* runner = active_;
    if (--depth_ == 0)
        active_ = nullptr;
    runner->Commit();
}

void ProgramTransactionRunner::Rollback()
{
    if (depth_ == 0)
        return;
    TransactionRunner* runner = active_;
    if (--depth_ == 0)
        active_ = nullptr;
    runner->Rollback();
}

void ProgramTransactionRunner::Run(const std::function<void()>& work)
{
    Run(work, {});
}

void ProgramTransactionRunner::Run(const std::function<void()>& work, const std::function<void()>& afterCommit)
{
    // The chosen runner's own Run: the session's also turns the apply errors
    // collected in the update error list into a rollback and an error, and
    // each keeps a joined part's after-commit step for its outermost commit.
    TransactionRunner& runner = Choose();
    TransactionRunner* previous = active_;
    active_ = &runner;
    ++depth_;
    // Restores the choice and the depth on a normal return and on an exception alike. For a nested
    // run previous is the same runner; for the outermost it is null.
    struct Restore {
        ProgramTransactionRunner& self;
        TransactionRunner* previous;
        ~Restore()
        {
            --self.depth_;
            self.active_ = previous;
        }
    } restore{*this, previous};
    runner.Run(work, afterCommit);
}

Transaction* ProgramTransactionRunner::Open() const
{
    if (!active_)
        return nullptr;
    if (active_ == own_.get())
        return own_->Open();
    TdmDataBase* session = dmDataBase();
    return session ? session->OpenTransaction() : nullptr;
}

Transaction& ProgramTransactionRunner::Current()
{
    Transaction* transaction = Open();
    if (!transaction)
        throw std::logic_error("ProgramTransactionRunner: no open transaction");
    return *transaction;
}

// ---------------------------------------------------------------------------

ProgramSession::ProgramSession(TQelProgram& program)
    : program_(program),
      runner_(std::make_shared<ProgramTransactionRunner>([this] { return program_.Database(); }))
{
}

ProgramSession::~ProgramSession() = default;

// A probe, when set, replaces the poller's count entirely. Without it the initial -1 counts as no
// messages, since only values above 0 do.
bool ProgramSession::MessagesWaiting()
{
    if (MessagesProbe)
        return MessagesProbe();
    return waiting_.load() > 0;
}

void ProgramSession::PollMessagesNow()
{
    if (poller_)
        poller_->PollNow();
}

void ProgramSession::StartMessagePoller()
{
    // Without a spare connection polling is simply left out; the login itself still stands.
    std::unique_ptr<Connection> connection = program_.TakeExtraConnection();
    if (!connection)
        return;
    MessageRecipient recipient;
    recipient.program = program_.ProgramId();
    recipient.person = program_.UserKey();
    recipient.orgUnit = program_.OrgUnitKey();
    recipient.group = program_.UserGroup();
    // Reset before the worker starts, so that its first count cannot be overwritten by this line.
    waiting_ = -1;
    // The count arrives on the worker thread; the window's timer reads it.
    poller_ = std::make_unique<TthrKomunikaty>(std::move(connection), recipient, MessagePollInterval,
                                               [this](int waiting) { waiting_ = waiting; });
}

Connection& ProgramSession::Db()
{
    Connection* db = program_.Database();
    if (!db)
        throw Error("Brak połączenia z bazą danych");
    return *db;
}

void ProgramSession::Login(const std::string& profile, const std::string& login, std::string password,
                           const std::function<bool(const std::string&, std::string&)>& askNewPassword)
{
    LoginRequest request;
    request.profile = profile;
    request.login = login;
    request.password = std::move(password);
    LoginCallbacks callbacks;
    callbacks.changePassword = askNewPassword;
    const bool poll = MessagePollInterval.count() > 0;
    // With polling on and ExtraConnections at 2, three are requested: one for the poller, two for
    // background work.
    request.extraConnections = (poll ? 1 : 0) + ExtraConnections;
    // The poller of an earlier login stops before the program object logs in again.
    poller_.reset();
    qel::Login(program_, std::move(request), callbacks);
    if (poll)
        StartMessagePoller();
}

void ProgramSession::Logout()
{
    poller_.reset();   // its attachment closes before the session ends
    waiting_ = -1;
    qel::Logout(program_);
}

void ProgramSession::ChangePassword(std::string newPassword) { ChangeOwnPassword(program_, std::move(newPassword)); }

int ProgramSession::IdleCloseMinutes()
{
    if (!program_.Connected())
        return 0;
    // A missing setting gives 0 and a negative one such as -5 is raised to 0, so both mean no idle
    // close.
    return std::max(0, program_.ProgramVariables().ReadAsInteger("Domyslne", "ZamknieciePoNieaktywnosci", 0));
}

void ProgramSession::Heartbeat()
{
    if (program_.Connected())
        SessionHeartbeat(program_);
}

std::vector<MainWindowSession::Unit> ProgramSession::Units(const std::string& group, const std::string& tab,
                                                           const std::vector<std::string>& rights)
{
    // An empty list of rights stands for the three default values, not for no rights.
    std::vector<std::string> accepted = rights;
    if (accepted.empty())
        accepted = {"SEEK", "EDIT", "NEW"};
    const bool filter = !program_.IsSysdba() && !tab.empty();
    std::string sql =
        "SELECT Z.KLUCZ, Z.NAZWA FROM ZAKLADY Z WHERE Z.GRUPA = ? AND Z.MODULOBSLUGI = 'T'"
        " AND (Z.AKTYWNY IS NULL OR Z.AKTYWNY = '' OR Z.AKTYWNY = 'T')";
    // Values must be added in the order of the question marks: group, then user key, tab and the
    // accepted rights. With the three default rights the filtered query takes six parameters.
    std::vector<Variant> params{Variant(group)};
    if (filter) {
        sql += " AND EXISTS (SELECT 1 FROM PRAWA_UZYTKOWNIKOW P WHERE P.OSOBA = ? AND P.KTO = 'O'"
               " AND P.RODZAJ = 'F' AND P.ZAKLADKA = ? AND P.PRAWO = 'WIZYTY' AND P.DOTYCZY = Z.KLUCZ"
               " AND P.WARTOSC IN (";
        params.emplace_back(static_cast<std::int64_t>(program_.UserKey()));
        params.emplace_back(tab);
        for (std::size_t i = 0; i < accepted.size(); ++i) {
            sql += i ? ", ?" : "?";
            params.emplace_back(UpperCase(accepted[i]));
        }
        sql += "))";
    }
    sql += " ORDER BY Z.NAZWA";
    Transaction transaction(Db(), TransactionOptions{TransactionMode::ReadOnly});
    Statement statement(transaction, sql);
    statement.SetParams(params);
    std::vector<Unit> units;
    // The rows object lives only as long as the loop, so the result is released before the commit
    // below.
    for (auto rows = statement.Open(); rows.Next();)
        units.push_back({static_cast<int>(rows.Value(0u).AsInteger()), rows.Value(1u).AsString()});
    transaction.Commit();
    return units;
}

std::optional<std::string> ProgramSession::UserRightValue(const std::string& tab, const std::string& right,
                                                          int objectKey)
{
    return ReadUserRight(Db(), program_.UserKey(), tab, right, objectKey);
}

// Returns an empty text when the user has no row in OSOBY.
std::string ProgramSession::LoadFormMemory()
{
    Transaction transaction(Db(), TransactionOptions{TransactionMode::ReadOnly});
    Statement statement(transaction, "SELECT EKRAN FROM OSOBY WHERE KLUCZ = ?");
    statement.SetParams({Variant(static_cast<std::int64_t>(program_.UserKey()))});
    std::string text;
    if (auto rows = statement.Open(); rows.Next())
        text = rows.Value(0u).AsString();
    transaction.Commit();
    return text;
}

void ProgramSession::StoreFormMemory(const std::string& text)
{
    // A transaction separate from the forms' runner, so the memory is kept even if a form action
    // running at the time rolls back.
    Transaction transaction(Db());
    Statement statement(transaction, "UPDATE OSOBY SET EKRAN = ? WHERE KLUCZ = ?");
    statement.SetParams({Variant(text), Variant(static_cast<std::int64_t>(program_.UserKey()))});
    statement.Execute();
    transaction.Commit();
}

} // namespace qel
