/*
 * Turns a dataset's change log into SQL statements with parameters and runs them one by one, at
 * most one per changed record. BuildUpdateStatements puts only checked names into the SQL text and
 * passes the values separately. ApplyUpdates treats a statement that hit no row as a conflict with
 * another user and words it with RowChangedMessage. It returns its failures in the result and does
 * not touch UpdateErrorList, a separate per-thread collection that is emptied when an outermost
 * Scope begins.
 */
#include "QelDataSetProvider.h"

#include "QelErrors.h"

#include <cctype>
#include <map>
#include <mutex>

namespace qel {

// Names are joined into the SQL text, where no "?" can stand for them, so only a single plain word
// passes; "a.b" or a quoted name is refused.
bool IsSafeIdentifier(const std::string& name) {
    if (name.empty() || name.size() > 63) return false;
    unsigned char first = static_cast<unsigned char>(name[0]);
    if (!(std::isalpha(first) || first == '_')) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '_' || c == '$')) return false;
    return true;
}

namespace {

std::mutex gRowWordsMutex;
// Built on first use, so a registration made during static initialisation already finds the map.
// Callers hold gRowWordsMutex while they use the reference.
std::map<std::string, std::string>& RowWords() {
    static std::map<std::string, std::string> words;
    return words;
}

std::string UpperAscii(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void RegisterRowChangedWords(const std::string& table, const std::string& words) {
    std::lock_guard lock(gRowWordsMutex);
    // The upper-case key makes the table's letter case irrelevant; registering a table again
    // replaces its words.
    RowWords()[UpperAscii(table)] = words;
}

std::string RowChangedMessage(const std::string& table) {
    std::string words;
    {
        // The words are copied under the lock, so the message can be put together after it is
        // released.
        std::lock_guard lock(gRowWordsMutex);
        auto it = RowWords().find(UpperAscii(table));
        if (it != RowWords().end()) words = it->second;
    }
    if (words.empty())
        return "Rekord został zmieniony lub usunięty przez innego użytkownika (" + table + ")";
    return words + " przez innego użytkownika w czasie edycji." + kMessageLineBreak +
           "Wprowadzone zmiany nie zostały zapisane i pozostają w oknie; po anulowaniu edycji dane zostaną "
           "odczytane na nowo.";
}

namespace {

bool IsBlob(TFieldType t) { return t == TFieldType::ftBlob || t == TFieldType::ftMemo; }

void CheckName(const std::string& name) {
    if (!IsSafeIdentifier(name)) throw Error("Niedozwolona nazwa w poleceniu SQL: " + name);
}

// "col = ?" or "col IS NULL" conditions, joined by AND.
void AddCondition(std::string& where, std::vector<Variant>& params, const std::string& column, const Variant& value) {
    if (!where.empty()) where += " AND ";
    // In SQL "col = NULL" matches no row, so a null needs IS NULL. It adds no parameter, which
    // keeps markers and values equal in number.
    if (value.IsNull()) {
        where += column + " IS NULL";
    } else {
        where += column + " = ?";
        params.push_back(value);
    }
}

// With a key, an update matches on the key and on the old values of the changed columns. For key
// ID 7 and NAME changed from "A" to "B" the result is "ID = ? AND NAME = ?" with 7 and "A":
// another user's change of NAME leaves no match, a change of some other column does not matter.
// Without a key, all columns except blobs and memos are compared.
std::string RowCondition(const TQelDataSetDelta& delta, const TQelDeltaRecord& rec,
                         std::vector<Variant>& params, bool changedOnly) {
    bool hasKey = false;
    for (const auto& f : delta.Fields) hasKey = hasKey || f.InKey;
    std::string where;
    for (std::size_t i = 0; i < delta.Fields.size(); ++i) {
        const auto& f = delta.Fields[i];
        if (IsBlob(f.DataType)) continue;
        bool use;
        if (!hasKey) use = true;
        else if (f.InKey) use = true;
        else use = changedOnly && !(rec.NewValues[i] == rec.OldValues[i]);
        // Key columns use the old value too, so a record whose key changes from 7 to 8 is still
        // found under 7.
        if (use) AddCondition(where, params, f.Name, rec.OldValues[i]);
    }
    // Never a statement that would reach every row of the table.
    if (where.empty()) throw Error("Brak kolumn identyfikujących rekord do zapisu zmian");
    return where;
}

} // namespace

std::vector<UpdateStatement> BuildUpdateStatements(const TQelDataSetDelta& delta, const std::string& table) {
    CheckName(table);
    for (const auto& f : delta.Fields) CheckName(f.Name);
    std::vector<UpdateStatement> out;
    for (std::size_t r = 0; r < delta.Records.size(); ++r) {
        const auto& rec = delta.Records[r];
        UpdateStatement st;
        // Records without a statement are skipped, so a statement's place in the list can differ
        // from its record's place in the delta.
        st.RecordIndex = r;
        switch (rec.Kind) {
        case TUpdateKind::ukInsert: {
            std::string cols, marks;
            for (std::size_t i = 0; i < delta.Fields.size(); ++i) {
                // Null columns are not named, so the database applies its own defaults to them.
                if (rec.NewValues[i].IsNull()) continue;
                if (!cols.empty()) { cols += ", "; marks += ", "; }
                cols += delta.Fields[i].Name;
                marks += "?";
                st.Params.push_back(rec.NewValues[i]);
            }
            // This continues the record loop, so an insert with only nulls produces no statement.
            if (cols.empty()) continue;
            st.Sql = "INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")";
            break;
        }
        case TUpdateKind::ukModify: {
            std::string set;
            for (std::size_t i = 0; i < delta.Fields.size(); ++i) {
                if (rec.NewValues[i] == rec.OldValues[i]) continue;
                if (!set.empty()) set += ", ";
                set += delta.Fields[i].Name + " = ?";
                st.Params.push_back(rec.NewValues[i]);
            }
            if (set.empty()) continue;
            // The SET values are already in the list; the condition's values must follow them, in
            // the order of the "?" markers.
            std::string where = RowCondition(delta, rec, st.Params, true);
            st.Sql = "UPDATE " + table + " SET " + set + " WHERE " + where;
            break;
        }
        case TUpdateKind::ukDelete: {
            // With false, a keyed delete matches on the key alone and the new values are not read.
            std::string where = RowCondition(delta, rec, st.Params, false);
            st.Sql = "DELETE FROM " + table + " WHERE " + where;
            break;
        }
        }
        out.push_back(std::move(st));
    }
    return out;
}

TQelApplyResult TQelDataSetProvider::ApplyUpdates(const TQelDataSetDelta& delta, const std::string& table, int maxErrors) {
    TQelApplyResult result;
    // The whole list is built before the first statement runs, so a refused name raises here with
    // nothing written yet.
    for (const auto& st : BuildUpdateStatements(delta, table)) {
        std::string failure;
        std::exception_ptr cause;
        try {
            if (Execute(st.Sql, st.Params) == 0) failure = RowChangedMessage(table);
        } catch (const std::exception& e) {
            failure = e.what();
            // Keeps the original exception for the caller; it stays null when the statement ran
            // but hit no row.
            cause = std::current_exception();
        }
        if (failure.empty()) continue;
        result.Failures.push_back({st.RecordIndex, failure, cause});
        // With maxErrors 0 the first failure stops the loop; with 2, two are tolerated and the
        // third stops it.
        if (static_cast<int>(result.Failures.size()) > maxErrors) break;
    }
    return result;
}

namespace {
struct ThreadErrors {
    int depth = 0;
    std::vector<std::string> errors;
    std::vector<std::exception_ptr> causes;
};
thread_local ThreadErrors tErrors;
} // namespace

bool UpdateErrorList::Active() { return tErrors.depth > 0; }
// Both vectors grow together, so the cause at an index belongs to the message at that index, and
// is null when none was given.
void UpdateErrorList::Add(const std::string& message, std::exception_ptr cause) {
    tErrors.errors.push_back(message);
    tErrors.causes.push_back(std::move(cause));
}
std::vector<std::string> UpdateErrorList::Errors() { return tErrors.errors; }
std::vector<std::exception_ptr> UpdateErrorList::Causes() { return tErrors.causes; }
std::size_t UpdateErrorList::Count() { return tErrors.errors.size(); }
// Changes the text only and leaves the cause in place; an index past the end is ignored.
void UpdateErrorList::Reword(std::size_t index, const std::string& message) {
    if (index < tErrors.errors.size()) tErrors.errors[index] = message;
}
void UpdateErrorList::Clear() {
    tErrors.errors.clear();
    tErrors.causes.clear();
}

UpdateErrorList::Scope::Scope() {
    // Only the outermost scope clears, so a nested one keeps what was collected before it. The
    // errors also outlive the scope and can be read until the next outermost scope or Clear.
    if (tErrors.depth++ == 0) Clear();
}
UpdateErrorList::Scope::~Scope() { --tErrors.depth; }

} // namespace qel
