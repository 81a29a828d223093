#pragma once
// Messages between programs: the data module over KOMUNIKATY and
// ODEBRANE_KOMUNIKATY, and the worker thread that polls for new messages on an
// attachment of its own and hands the count to a callback (the window layer
// moves it to its own thread).
#include "QelDateTime.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace qel {

class Connection;

struct TKomunikat {
    int klucz = 0;
    TDateTime utworzony = 0;
    std::string nadawcaProgram;
    int nadawcaOsoba = 0;
    std::string odbiorcaProgram;
    int odbiorcaOsoba = 0;
    int odbiorcaZaklad = 0;
    std::string odbiorcaGrupa;
    std::string tytul;
    std::string tresc;
    bool pierwszyZamyka = false;
    int utworzyl = 0;
    // Calculated.
    std::string ktoUtworzyl;        // creator's name
    bool odebraneBiezacy = false;   // read by the current user
};

// Who a message is for: the program (compared without regard to case), and
// when the message names them, the person, the unit and the group.
struct MessageRecipient {
    std::string program;
    int person = 0;
    int orgUnit = 0;
    std::string group;
};

class TdmSTarvel {
public:
    TdmSTarvel(Connection& connection, int currentUser);

    // Load the read receipts of the current message while scrolling.
    bool SynchronizujOdebrane = true;

    // Messages sent by a person in a period (from the start of the first day
    // to the end of the last), oldest first.
    void OpenSent(int person, TDateTime from, TDateTime to);
    // Messages waiting for the recipient (not yet read by him; a
    // first-closes message read by anyone is no longer waiting).
    void OpenWaiting(const MessageRecipient& recipient);
    const std::vector<TKomunikat>& Komunikaty() const { return rows_; }

    // A new message saved at once; returns its key.
    int NowyKomunikat(const std::string& senderProgram, const std::string& receiverProgram,
                      const std::string& title, const std::string& text, bool firstCloses = false);
    void ZapiszKomunikat(int key, const std::string& title, const std::string& text);
    void UsunKomunikat(int key);
    // Records that the current user read the message (once).
    void OznaczOdebrany(int key, int connectionId);
    bool Odebrany(int key, int person);

private:
    void Load(const std::string& where, const std::vector<class Variant>& params);
    Connection& connection_;
    int currentUser_;
    std::vector<TKomunikat> rows_;
};

// Number of messages waiting for the recipient.
int CountWaitingMessages(Connection& connection, const MessageRecipient& recipient);

// Polls for waiting messages every interval on its own attachment; the
// callback runs on the worker thread with the count (or -1 after an error,
// which the worker survives).
class TthrKomunikaty {
public:
    using Callback = std::function<void(int waiting)>;
    TthrKomunikaty(std::unique_ptr<Connection> connection, MessageRecipient recipient,
                   std::chrono::milliseconds interval, Callback callback);
    ~TthrKomunikaty();   // stops and joins
    TthrKomunikaty(const TthrKomunikaty&) = delete;
    TthrKomunikaty& operator=(const TthrKomunikaty&) = delete;

    void Stop();
    // Polls at once instead of waiting for the interval.
    void PollNow();

private:
    void Run();
    std::unique_ptr<Connection> connection_;
    MessageRecipient recipient_;
    std::chrono::milliseconds interval_;
    Callback callback_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    bool pollNow_ = false;
    std::thread thread_;
};

} // namespace qel
