/*
 * Classifies SQL text by its first keyword and, for a write outside a transaction, either throws
 * or reports it once. The policy is an atomic read without a lock, while the log function and the
 * set of texts already reported share g_logMutex. Callers decide that no transaction is open;
 * nothing here looks at one.
 */
#include "QelWriteGuard.h"

#include "QelText.h"

#include <atomic>
#include <cctype>
#include <iostream>
#include <mutex>
#include <set>

namespace qel {

namespace {

#ifdef NDEBUG
constexpr UnguardedWritePolicy kDefaultPolicy = UnguardedWritePolicy::Log;
#else
constexpr UnguardedWritePolicy kDefaultPolicy = UnguardedWritePolicy::Refuse;
#endif

std::atomic<UnguardedWritePolicy> g_policy{kDefaultPolicy};
std::mutex g_logMutex;
UnguardedWriteLog g_log;
std::set<std::string> g_logged;

constexpr const char* kMessage = "Zapis do bazy danych poza transakcją: ";
constexpr std::size_t kShownChars = 120;

// The statement as shown in the message: one line, shortened.
std::string Shown(const std::string& what)
{
    std::string out;
    for (char c : what) {
        // The cut comes before the dots are added, so the result has at most 123 characters.
        if (out.size() >= kShownChars) {
            out += "...";
            break;
        }
        const bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    return Trim(out);
}

} // namespace

UnguardedWritePolicy CurrentUnguardedWritePolicy()
{
    return g_policy.load();
}

void SetUnguardedWritePolicy(UnguardedWritePolicy policy)
{
    g_policy.store(policy);
}

void SetUnguardedWriteLog(UnguardedWriteLog log)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log = std::move(log);
}

bool IsDataChangeStatement(const std::string& sql)
{
    std::size_t p = 0;
    const std::size_t n = sql.size();
    while (p < n) {
        const unsigned char c = static_cast<unsigned char>(sql[p]);
        if (std::isspace(c) || c == '(') {
            ++p;
        } else if (sql.compare(p, 2, "--") == 0) {
            p = sql.find('\n', p);
            if (p == std::string::npos)
                return false;
        } else if (sql.compare(p, 2, "/*") == 0) {
            p = sql.find("*/", p + 2);
            if (p == std::string::npos)
                return false;
            p += 2;
        } else {
            break;
        }
    }
    std::size_t e = p;
    while (e < n && std::isalpha(static_cast<unsigned char>(sql[e])))
        ++e;
    const std::string word = UpperCase(sql.substr(p, e - p));
    return word == "INSERT" || word == "UPDATE" || word == "DELETE" || word == "MERGE";
}

void CheckWriteInTransaction(const std::string& what)
{
    const std::string text = kMessage + Shown(what);
    if (g_policy.load() == UnguardedWritePolicy::Refuse)
        throw UnguardedWriteError(text);
    UnguardedWriteLog log;
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        // Keyed by the full text, not the shortened one, so two statements alike in their first
        // 120 characters are both reported.
        if (!g_logged.insert(what).second)
            return;
        log = g_log;
    }
    // Called on a copy after the lock is released, so a log function that itself calls
    // SetUnguardedWriteLog does not deadlock.
    if (log)
        log(text);
    else
        std::cerr << text << '\n';
}

} // namespace qel
