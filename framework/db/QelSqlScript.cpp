/*
 * Splits an SQL script into classified statements and runs them against a target that keeps count
 * of how many are done. Splitting checks the whole text first, so a syntax error or a refused
 * command throws before anything has run. The run then goes statement by statement: data changes
 * gather in one work transaction, while each metadata statement is committed in a transaction of
 * its own. The Firebird target writes the count inside the transaction it is about to commit, so a
 * later run given that count as its start continues after the last committed statement.
 */
#include "QelSqlScript.h"

#include "QelFirebird.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace qel {

// The exception text is the same for each syntax error; the line and the detail travel in their
// own fields, so a caller that shows only what() loses the position.
SqlScriptSyntaxError::SqlScriptSyntaxError(int line, std::string detail)
    : Error(kScriptSyntaxMessage), line_(line), detail_(std::move(detail)) {}

// Default for targets that do not create databases: the statement fails like any other, and the
// error hook decides whether the run goes on.
void SqlScriptTarget::CreateDatabase(const std::string&) {
    throw Error("CREATE DATABASE nie może być wykonane w skrypcie aktualizacji");
}

void SqlScriptTarget::Progress(size_t) {}

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The cast to unsigned char is needed because std::isalnum is undefined for negative values, which
// a plain char holding a non-ASCII byte can have.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string TrimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) --end;
    return std::string(text.substr(0, end));
}

std::string Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin])) ++begin;
    return TrimRight(text.substr(begin));
}

// Closing character of a q'...' string: brackets pair up, and any other character closes itself,
// so q'!a!' ends at the second exclamation mark.
char ClosingOf(char open) {
    switch (open) {
    case '(': return ')';
    case '[': return ']';
    case '{': return '}';
    case '<': return '>';
    default: return open;
    }
}

// Walks the script text, keeping the line count, and knows how to step over
// comments and quoted parts. Every skip throws on an unterminated part.
class Scanner {
public:
    explicit Scanner(std::string_view text) : s_(text) {}

    bool AtEnd() const { return i_ >= s_.size(); }
    size_t Pos() const { return i_; }
    int Line() const { return line_; }
    // Past the end this gives '\0' instead of failing, so two-character tests need no bounds
    // check. Loops still ask AtEnd, since a NUL could also stand in the text.
    char Peek(size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
    bool StartsWith(std::string_view what) const { return s_.substr(i_, what.size()) == what; }

    // The only place that moves the position. It stops at the end of the text, which keeps substr
    // in StartsWith in range, and it sees every newline, which keeps the line count right.
    void Advance(size_t count = 1) {
        for (size_t k = 0; k < count && i_ < s_.size(); ++k, ++i_)
            if (s_[i_] == '\n') ++line_;
    }

    // Steps over a comment, a string, a quoted name or an alternative-quote
    // string starting here; returns false when none starts here.
    bool SkipQuotedOrComment(size_t statementStart) {
        // The newline itself is left for the caller to step over; a line comment that runs to the
        // end of the text is complete, not an error.
        if (StartsWith("--")) {
            while (!AtEnd() && Peek() != '\n') Advance();
            return true;
        }
        if (StartsWith("/*")) {
            // Kept so that an unterminated part is reported where it opens; by the time the error
            // is noticed the scanner stands at the end of the script.
            const int opened = line_;
            Advance(2);
            while (!AtEnd() && !StartsWith("*/")) Advance();
            if (AtEnd()) throw SqlScriptSyntaxError(opened, "Niezakończony komentarz");
            Advance(2);
            return true;
        }
        if (Peek() == '\'' || Peek() == '"') {
            const char quote = Peek();
            const int opened = line_;
            Advance();
            for (;;) {
                if (AtEnd())
                    throw SqlScriptSyntaxError(opened, quote == '\'' ? "Niezakończony tekst w apostrofach"
                                                                     : "Niezakończona nazwa w cudzysłowie");
                if (Peek() == quote) {
                    // A doubled quote is a quote inside the text: in 'it''s' the pair is stepped
                    // over together and the string goes on to the last apostrophe.
                    if (Peek(1) == quote) {
                        Advance(2);
                        continue;
                    }
                    Advance();
                    return true;
                }
                Advance();
            }
        }
        // Alternative quoting: q'[it's; ok]' ends only at the bracket followed by an apostrophe,
        // so neither the inner apostrophe nor the semicolon counts. A q that follows a word
        // character is the tail of a longer word. At the statement's start the character before
        // belongs to something else, or does not exist at position 0, so it is not looked at.
        if ((Peek() == 'q' || Peek() == 'Q') && Peek(1) == '\'' && i_ + 2 < s_.size() &&
            (i_ == statementStart || !IsWordChar(s_[i_ - 1]))) {
            const int opened = line_;
            const char close = ClosingOf(Peek(2));
            Advance(3);
            while (!AtEnd() && !(Peek() == close && Peek(1) == '\'')) Advance();
            if (AtEnd()) throw SqlScriptSyntaxError(opened, "Niezakończony tekst w apostrofach");
            Advance(2);
            return true;
        }
        return false;
    }

private:
    std::string_view s_;
    size_t i_ = 0;
    int line_ = 1;
};

struct Word {
    std::string upper;
    // Lets Classify cut the rest of the statement from the original text, with its letter case
    // kept.
    size_t end = 0;  // position after the word in the statement text
};

// The leading words of a statement, comments between them skipped; stops at
// the first character that is neither a word, a blank nor a comment.
std::vector<Word> LeadingWords(std::string_view text, size_t most) {
    // Unlike Scanner this never throws: SplitSqlScript has already stepped over the comments and
    // would have failed on an open one.
    std::vector<Word> words;
    size_t i = 0;
    while (i < text.size() && words.size() < most) {
        if (IsSpace(text[i])) {
            ++i;
        } else if (text.substr(i, 2) == "--") {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (text.substr(i, 2) == "/*") {
            const size_t close = text.find("*/", i + 2);
            i = close == std::string_view::npos ? text.size() : close + 2;
        } else if (IsWordChar(text[i])) {
            const size_t begin = i;
            while (i < text.size() && IsWordChar(text[i])) ++i;
            words.push_back({Upper(text.substr(begin, i - begin)), i});
        } else {
            break;
        }
    }
    return words;
}

bool OneOf(const std::string& word, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* item) { return word == item; });
}

[[noreturn]] void Refuse(const SqlScriptStatement& st, const std::string& command) {
    throw SqlScriptSyntaxError(st.line, "Niedozwolone polecenie: " + command);
}

// Sets the kind, and the argument where there is one, from at most four leading words, just enough
// for SET SQL DIALECT 3. Missing words read as empty strings, so short statements match none of
// the longer forms. What is not recognised ends up as Dml and goes to the server, which judges it.
void Classify(SqlScriptStatement& st, SqlScriptUse use) {
    const std::vector<Word> w = LeadingWords(st.text, 4);
    auto word = [&](size_t k) { return k < w.size() ? w[k].upper : std::string(); };
    const std::string first = word(0);

    // isql's own commands: the server would not know them, so the script
    // would stop half-way; refusing them up front leaves the database as it
    // was.
    if (OneOf(first, {"INPUT", "OUTPUT", "SHELL", "EDIT", "EXIT", "QUIT", "SHOW", "CONNECT", "HELP", "BLOBDUMP",
                      "BLOBVIEW"}))
        Refuse(st, first);
    if (first == "DROP" && word(1) == "DATABASE") Refuse(st, "DROP DATABASE");

    if (first == "SET") {
        const std::string second = word(1);
        if (second == "TERM" || second == "TERMINATOR") {
            st.kind = SqlScriptStatementKind::SetTerm;
            // The old terminator has already been cut off by the splitter, so "SET TERM ^ ;"
            // arrives as "SET TERM ^" and gives "^", and the closing "SET TERM ; ^" gives ";".
            st.argument = Trim(std::string_view(st.text).substr(w[1].end));
            // An empty terminator would match at every position and the splitting loop would never
            // advance. Inner blanks mean a stray second token: with "^" in force, "SET TERM ! ; ^"
            // leaves "! ;" and is refused.
            if (st.argument.empty() ||
                std::any_of(st.argument.begin(), st.argument.end(), [](char c) { return IsSpace(c); }))
                throw SqlScriptSyntaxError(st.line, "Błędny terminator w SET TERM");
            return;
        }
        if (second == "SQL" && word(2) == "DIALECT") {
            st.kind = SqlScriptStatementKind::SetSqlDialect;
            st.argument = word(3);
            if (st.argument != "1" && st.argument != "2" && st.argument != "3")
                throw SqlScriptSyntaxError(st.line, "Błędny dialekt w SET SQL DIALECT");
            // Statements are prepared as dialect 3: an older dialect would
            // read quotes and dates differently from what the script meant.
            if (st.argument != "3") Refuse(st, "SET SQL DIALECT " + st.argument);
            return;
        }
        // The work transaction carries the script's progress, so it is always
        // the runner's own read-write one.
        if (second == "TRANSACTION") Refuse(st, "SET TRANSACTION");
        // With AUTODDL off isql keeps metadata changes in the work until an
        // explicit commit; the runner commits each one at once, so such a
        // script would leave another database than isql: refused by name.
        if (second == "AUTODDL" || second == "AUTO") Refuse(st, "SET AUTODDL");
        // The name is only recorded in the argument; RunSqlScript does nothing with it but count
        // the statement. A quoted name is not a word, so it is reported as missing.
        if (second == "NAMES") {
            st.kind = SqlScriptStatementKind::SetNames;
            st.argument = word(2);
            if (st.argument.empty()) throw SqlScriptSyntaxError(st.line, "Brak zestawu znaków w SET NAMES");
            return;
        }
        // Settings that affect only what isql displays or how it behaves are accepted, so that
        // scripts written for it pass, and the run merely counts them.
        if (OneOf(second, {"BAIL", "BLOB", "BLOBDISPLAY", "COUNT", "ECHO", "EXPLAIN", "HEADING", "LIST", "MAXROWS",
                           "PLAN", "PLANONLY", "ROWCOUNT", "STATS", "TIME", "WARNINGS", "WNG", "EXEC_PATH_DISPLAY",
                           "KEEP_TRAN_PARAMS", "PER_TABLE_STATS", "SQLDA_DISPLAY"})) {
            st.kind = SqlScriptStatementKind::IsqlSetting;
            return;
        }
        // These two change metadata although they begin with SET, so they are committed on their
        // own like other Ddl; the remaining SET forms run inside the work.
        st.kind = OneOf(second, {"GENERATOR", "STATISTICS"}) ? SqlScriptStatementKind::Ddl
                                                             : SqlScriptStatementKind::Dml;
        return;
    }
    if (first == "COMMIT") {
        st.kind = SqlScriptStatementKind::Commit;
        return;
    }
    // ROLLBACK TO goes back to a savepoint within the open work, so it is sent to the server as an
    // ordinary statement instead of ending the transaction.
    if (first == "ROLLBACK" && word(1) != "TO") {
        st.kind = SqlScriptStatementKind::Rollback;
        return;
    }
    if (first == "CREATE" && (word(1) == "DATABASE" || word(1) == "SCHEMA")) {
        if (use != SqlScriptUse::CreationStep) Refuse(st, "CREATE " + word(1));
        st.kind = SqlScriptStatementKind::CreateDatabase;
        return;
    }
    st.kind = OneOf(first, {"CREATE", "ALTER", "DROP", "RECREATE", "DECLARE", "GRANT", "REVOKE", "COMMENT"})
                  ? SqlScriptStatementKind::Ddl
                  : SqlScriptStatementKind::Dml;
}

std::string FirstLineOf(const std::string& text) {
    std::string line = TrimRight(text.substr(0, text.find('\n')));
    // Keeps a progress line short: a longer first line is cut after 200 bytes and marked with "
    // ...".
    constexpr size_t kMost = 200;
    if (line.size() > kMost) line = line.substr(0, kMost) + " ...";
    return line;
}

} // namespace

// The position of a statement in the returned list is what progress counts and startAt refer to.
// SET TERM and the isql settings take a place in it, comments and empty statements do not;
// changing that would shift a count stored by an earlier run.
std::vector<SqlScriptStatement> SplitSqlScript(std::string_view script, SqlScriptUse use) {
    std::vector<SqlScriptStatement> statements;
    std::string terminator = ";";
    int termChangedAt = 0;  // line of the SET TERM that left a non-default terminator
    Scanner sc(script);

    while (!sc.AtEnd()) {
        // Between statements: blanks, comments and empty statements.
        if (IsSpace(sc.Peek())) {
            sc.Advance();
            continue;
        }
        if (sc.StartsWith("--") || sc.StartsWith("/*")) {
            sc.SkipQuotedOrComment(sc.Pos());
            continue;
        }
        if (sc.StartsWith(terminator)) {
            sc.Advance(terminator.size());
            continue;
        }

        const size_t start = sc.Pos();
        const int startLine = sc.Line();
        bool closed = false;
        while (!sc.AtEnd()) {
            // Tested before quotes and comments are skipped, but those are skipped whole, so a
            // terminator inside a string or comment never ends the statement. The last statement
            // needs its terminator too.
            if (sc.StartsWith(terminator)) {
                closed = true;
                break;
            }
            if (!sc.SkipQuotedOrComment(start)) sc.Advance();
        }
        if (!closed) throw SqlScriptSyntaxError(startLine, "Niezakończona instrukcja");

        SqlScriptStatement st;
        st.text = TrimRight(script.substr(start, sc.Pos() - start));
        st.line = startLine;
        sc.Advance(terminator.size());
        Classify(st, use);
        if (st.kind == SqlScriptStatementKind::SetTerm) {
            // Takes effect from the next statement on, which is why classification has to happen
            // inside this loop and not after it.
            terminator = st.argument;
            termChangedAt = terminator == ";" ? 0 : st.line;
        }
        statements.push_back(std::move(st));
    }
    // A script must return to ";" before it ends; the error names the line of the latest SET TERM
    // that chose something else.
    if (terminator != ";") throw SqlScriptSyntaxError(termChangedAt, "Niezamknięty blok SET TERM");
    return statements;
}

std::string SqlScriptErrorLine(const SqlScriptStatement& statement, const std::string& message) {
    return "Linia " + std::to_string(statement.line) + ": " + message;
}

// Runs the list from startAt and commits what is left at the end. A failure goes to the error
// hook: true continues with the next statement, false or no hook rolls back the open work and
// returns with completed unset. Exceptions thrown by the hooks themselves are not treated as
// statement failures; they roll back and reach the caller.
SqlScriptRunResult RunSqlScript(const std::vector<SqlScriptStatement>& statements, SqlScriptTarget& target,
                                const SqlScriptHooks& hooks, size_t startAt) {
    SqlScriptRunResult result;
    // A count beyond the list, for example 12 for a script of 10 statements, becomes 10: nothing
    // runs and the result is complete.
    startAt = std::min(startAt, statements.size());

    auto rollbackQuietly = [&] {
        try {
            target.RollbackWork();
        } catch (...) {
            // The failure that stopped the run is the one worth reporting.
        }
    };
    // Returns false when the run must stop.
    auto failed = [&](const SqlScriptStatement& st, const std::string& message) {
        ++result.errorCount;
        const bool goOn = hooks.error ? hooks.error(SqlScriptErrorLine(st, message)) : false;
        if (!goOn) rollbackQuietly();
        return goOn;
    };

    // What an earlier run committed is not run again.
    target.Progress(startAt);

    try {
        for (size_t i = startAt; i < statements.size(); ++i) {
            const SqlScriptStatement& st = statements[i];
            if (hooks.output) hooks.output(std::to_string(st.line) + ": " + FirstLineOf(st.text));
            std::string error;
            try {
                switch (st.kind) {
                case SqlScriptStatementKind::Commit:
                    // The count moves first so that the commit stores it with this COMMIT
                    // included; otherwise the next run would start at the COMMIT again.
                    target.Progress(i + 1);
                    target.CommitWork();
                    break;
                case SqlScriptStatementKind::Rollback:
                    // Rollback comes first, so the count passes this statement only once the work
                    // is really undone. The new count is stored with the next commit.
                    target.RollbackWork();
                    target.Progress(i + 1);
                    break;
                case SqlScriptStatementKind::CreateDatabase:
                    target.Progress(i + 1);
                    target.CreateDatabase(st.text);
                    break;
                case SqlScriptStatementKind::Ddl:
                    // The pending work is committed as done up to here, the
                    // metadata statement with itself counted.
                    target.CommitWork();
                    // With data changes at indexes 4 and 5 and this statement at 6, the commit
                    // above stores 6 and ExecuteCommitted stores 7. If the metadata change fails,
                    // the stored count is still 6 and the next run starts with it.
                    target.Progress(i + 1);
                    target.ExecuteCommitted(st.text);
                    break;
                case SqlScriptStatementKind::Dml:
                    // Counted before it runs, so when the error hook lets the script go on, a
                    // failed statement counts as done in the next commit and is not tried again.
                    target.Progress(i + 1);
                    target.ExecuteInWork(st.text);
                    break;
                case SqlScriptStatementKind::SetTerm:
                case SqlScriptStatementKind::SetSqlDialect:
                case SqlScriptStatementKind::SetNames:
                case SqlScriptStatementKind::IsqlSetting: target.Progress(i + 1); break;
                }
            } catch (const std::exception& e) {
                error = e.what();
                // An empty string means success below, so an exception without a message must be
                // given some text.
                if (error.empty()) error = "?";
            }
            if (!error.empty() && !failed(st, error)) return result;
            // Not called for a failed statement, even when the run continues after it.
            if (error.empty() && hooks.statementDone) hooks.statementDone(i + 1);
        }
        std::string error;
        try {
            target.CommitWork();
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (!error.empty()) {
            // The work not committed is lost whatever the hook answers: the
            // script did not complete.
            SqlScriptStatement last;
            // A failed final commit belongs to no single statement, so it is reported at the line
            // of the last one, or 0 for an empty list.
            last.line = statements.empty() ? 0 : statements.back().line;
            // On a false answer the rollback has already happened inside failed; this call covers
            // the true one.
            if (failed(last, error)) rollbackQuietly();
            return result;
        }
    } catch (...) {
        rollbackQuietly();
        throw;
    }
    result.completed = true;
    return result;
}

namespace {

// Runs one statement; rows of a SELECT are read and dropped, as isql would
// have shown them.
void RunStatement(Transaction& transaction, const std::string& sql) {
    try {
        Statement statement(transaction, sql, false);
        if (statement.ReturnsRows()) {
            ResultSet rows = statement.Open();
            // Fetching to the end matters: a selectable procedure does its work as its rows are
            // read, and its errors show up only then.
            while (rows.Next()) {
            }
        } else {
            statement.Execute();
        }
    } catch (const DatabaseError& e) {
        // The code is put in front of the message here because the runner passes on only what(),
        // where the SQLCODE would otherwise be lost.
        throw Error("SQLCODE = " + std::to_string(e.SqlCode()) + kMessageLineBreak + e.what());
    }
}

} // namespace

FirebirdScriptTarget::FirebirdScriptTarget(Connection& connection, ProgressWriter progress)
    : connection_(connection), progressWriter_(std::move(progress)) {}

FirebirdScriptTarget::~FirebirdScriptTarget() = default;

// One Transaction object serves the whole run: made at the first data change, then started again
// after each commit or rollback, so no transaction is open while there is nothing to do.
void FirebirdScriptTarget::ExecuteInWork(const std::string& sql) {
    if (!work_) work_ = std::make_unique<Transaction>(connection_);
    else if (!work_->Active()) work_->Start();
    RunStatement(*work_, sql);
}

// The statement and the count that includes it are committed together, so the database never holds
// one without the other. If the statement fails, the function leaves before the count is written
// or anything is committed.
void FirebirdScriptTarget::ExecuteCommitted(const std::string& sql) {
    Transaction own(connection_);
    RunStatement(own, sql);
    try {
        WriteProgress(own);
        own.Commit();
    } catch (const DatabaseError& e) {
        throw Error("SQLCODE = " + std::to_string(e.SqlCode()) + kMessageLineBreak + e.what());
    }
}

void FirebirdScriptTarget::CommitWork() {
    // With no open work there is nothing to commit and the count is not written either; it waits
    // in done_ for the next transaction that commits.
    if (!work_ || !work_->Active()) return;
    try {
        WriteProgress(*work_);
        work_->Commit();
    } catch (const DatabaseError& e) {
        throw Error("SQLCODE = " + std::to_string(e.SqlCode()) + kMessageLineBreak + e.what());
    }
}

void FirebirdScriptTarget::RollbackWork() {
    if (work_ && work_->Active()) work_->Rollback();
}

// Only remembers the number; it reaches the database through WriteProgress just before a commit,
// so callers must set it before the commit that should carry it.
void FirebirdScriptTarget::Progress(size_t done) { done_ = done; }

// The writer must use the transaction it is given: through another one, the count could survive a
// rollback of the work it describes. Without a writer no count is stored.
void FirebirdScriptTarget::WriteProgress(Transaction& transaction) {
    if (progressWriter_) progressWriter_(transaction, done_);
}

} // namespace qel
