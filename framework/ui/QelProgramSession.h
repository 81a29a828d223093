#pragma once
// The main window's session over the program object and its login flow:
// login and logout, rights, the user's form memory (Osoby.EKRAN), the units
// menu and the transaction runner of the forms' database actions.
#include "QelForms.h"
#include "QelProg.h"
#include "QelProgram.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class Connection;
class Transaction;
class TthrKomunikaty;

// Runs work in one read-write transaction of a connection; a nested run
// joins the open transaction and only the outermost commits or rolls back.
// The after-commit step of a nested run waits for the outermost commit and
// is dropped when that rolls back.
class ConnectionTransactionRunner : public TransactionRunner {
public:
    explicit ConnectionTransactionRunner(std::function<Connection*()> connection);
    ~ConnectionTransactionRunner() override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    using TransactionRunner::Run;
    void Run(const std::function<void()>& work, const std::function<void()>& afterCommit) override;
    // The open transaction; throws when none is open.
    Transaction& Current();
    // The open transaction or null.
    Transaction* Open() const { return transaction_.get(); }

private:
    std::function<Connection*()> connection_;
    std::unique_ptr<Transaction> transaction_;
    int depth_ = 0;
    std::vector<std::function<void()>> afterCommit_;   // of nested runs
};

// The runner the forms get: the database session's (TdmDataBase) when one is
// connected, so a form's action, the data modules' apply through TdmSystem's
// providers and the change history share one transaction; the program's own
// connection otherwise (tools without the data modules). The runner chosen
// at the outermost Begin serves until its end.
class ProgramTransactionRunner : public TransactionRunner {
public:
    explicit ProgramTransactionRunner(std::function<Connection*()> connection);
    ~ProgramTransactionRunner() override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void Run(const std::function<void()>& work) override;
    // The chosen runner's own: joined into the running action, afterCommit
    // waits for its commit.
    void Run(const std::function<void()>& work, const std::function<void()>& afterCommit) override;
    // The open transaction of the running action; throws when none is open.
    Transaction& Current();
    // The open transaction or null.
    Transaction* Open() const;

private:
    TransactionRunner& Choose();
    std::unique_ptr<ConnectionTransactionRunner> own_;
    TransactionRunner* active_ = nullptr;
    int depth_ = 0;
};

class ProgramSession : public MainWindowSession,
                       public FormEnvironment,
                       public std::enable_shared_from_this<ProgramSession> {
public:
    explicit ProgramSession(TQelProgram& program);
    ~ProgramSession() override;

    TQelProgram& Program() { return program_; }
    ProgramTransactionRunner& TransactionRunnerOfSession() { return *runner_; }

    void Login(const std::string& profile, const std::string& login, std::string password,
               const std::function<bool(const std::string&, std::string&)>& askNewPassword) override;
    void Logout() override;
    bool Connected() const override { return program_.Connected(); }
    std::string UserId() const override { return program_.UserId(); }
    std::string BaseName() const override { return program_.BaseName(); }
    bool IsSysdba() override { return program_.IsSysdba(); }
    void ChangePassword(std::string newPassword) override;
    int IdleCloseMinutes() override;
    void Heartbeat() override;
    bool MessagesWaiting() override;
    std::vector<Unit> Units(const std::string& group, const std::string& tab,
                            const std::vector<std::string>& rights) override;
    std::shared_ptr<FormEnvironment> Forms() override { return shared_from_this(); }

    std::optional<std::string> UserRightValue(const std::string& tab, const std::string& right,
                                              int objectKey) override;
    std::string LoadFormMemory() override;
    void StoreFormMemory(const std::string& text) override;
    std::shared_ptr<TransactionRunner> Runner() override { return runner_; }

    // Tells whether messages for this program or user wait (the "INFO" label).
    // Unset: the message poller's last count.
    std::function<bool()> MessagesProbe;
    // Above zero: after the login a worker polls for messages on an
    // attachment of its own (opened with the login) at this interval.
    std::chrono::milliseconds MessagePollInterval{0};
    // Further attachments opened with the login for the program's work in
    // the background (TQelProgram::TakeExtraConnection).
    int ExtraConnections = 0;
    // Asks the poller to look at once (no effect without one).
    void PollMessagesNow();
    // The poller's last count: -1 before the first poll or after an error.
    int WaitingMessages() const { return waiting_.load(); }

private:
    Connection& Db();
    void StartMessagePoller();
    TQelProgram& program_;
    std::shared_ptr<ProgramTransactionRunner> runner_;
    std::unique_ptr<TthrKomunikaty> poller_;
    std::atomic<int> waiting_{-1};
};

} // namespace qel
