#pragma once
// Saved SQL conditions (table WARUNKI_FR) and their dialogs.
#include "QelDateTime.h"
#include "QelSqlConditions.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QTableWidget;

namespace qel {

class TQelDataSetProvider;

struct SqlConditionRecord {
    std::int64_t Key = 0;
    std::string Kind;
    std::string SubKind;
    std::string Name;
    std::string Description;
    std::string Text;
    std::string Params;
    std::int64_t Creator = 0;
    TDateTime Created = 0;
    std::int64_t Changer = 0;
    TDateTime Changed = 0;
};

class SqlConditionStore {
public:
    virtual ~SqlConditionStore() = default;
    virtual std::vector<SqlConditionRecord> List(const std::string& kind, const std::string& subKind) = 0;
    virtual std::optional<SqlConditionRecord> Load(std::int64_t key) = 0;
    // Inserts (key 0, the new key written back) or updates.
    virtual void Save(SqlConditionRecord& record) = 0;
    virtual void Delete(std::int64_t key) = 0;
};

// Runs a write in one transaction the store's provider works in.
using StoreWriteRunner = std::function<void(const std::function<void()>& work)>;

// The store over a provider of the main database; every value a parameter.
// Save and Delete run in the runner's transaction (without one the provider
// refuses or logs the write, see QelWriteGuard.h).
class ProviderSqlConditionStore : public SqlConditionStore {
public:
    explicit ProviderSqlConditionStore(TQelDataSetProvider& provider, StoreWriteRunner runWrite = {})
        : provider_(provider), runWrite_(std::move(runWrite)) {}
    std::vector<SqlConditionRecord> List(const std::string& kind, const std::string& subKind) override;
    std::optional<SqlConditionRecord> Load(std::int64_t key) override;
    void Save(SqlConditionRecord& record) override;
    void Delete(std::int64_t key) override;

private:
    void Write(const std::function<void()>& work) { runWrite_ ? runWrite_(work) : work(); }
    void Insert(const SqlConditionRecord& record);
    TQelDataSetProvider& provider_;
    StoreWriteRunner runWrite_;
};

// Raises unless the logged user may create and change conditions.
void CheckSqlConditionRight();
bool CanEditSqlConditions();

// Condition dialog: mode "N" new, "E" edit (read-only without the right).
class TdlgSqlCondition : public QDialog {
    Q_OBJECT
public:
    TdlgSqlCondition(const std::string& mode, const std::string& description, QWidget* parent = nullptr);
    void SetData(const std::string& name, const std::string& userDescription, const std::string& condition);
    std::string Name() const;
    std::string UserDescription() const;
    std::string Condition() const;
    // The tables the list lets the condition's subqueries read.
    void SetScope(const SqlConditionScope& scope) { scope_ = scope; }
    void accept() override;

private:
    SqlConditionScope scope_;
    QLineEdit* name_;
    QLineEdit* userDescription_;
    QPlainTextEdit* condition_;
    QLabel* problem_;
    bool editable_;
};

bool SqlConditionDialog(const std::string& mode, const std::string& description, std::string& name,
                        std::string& userDescription, std::string& condition, const SqlConditionScope& scope = {});

// "Parametry zapytania SQL": one row per ":name" parameter.
class TdlgSqlParams : public QDialog {
    Q_OBJECT
public:
    TdlgSqlParams(const std::vector<std::string>& names, const std::map<std::string, std::string>& values,
                  QWidget* parent = nullptr);
    QTableWidget* Table() const { return table_; }
    // "name=value" lines in parameter order.
    std::vector<std::string> ValueLines() const;

private:
    QTableWidget* table_;
};

// Asks the values of the text's parameters; `values` holds "name=value"
// lines in and out. True when there are none or on OK.
bool SqlParamsDialog(const std::string& sql, std::string& values);
bool SqlParamsDialogLines(const std::vector<std::string>& sqlLines, std::string& values);

} // namespace qel
