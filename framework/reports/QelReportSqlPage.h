#pragma once
// The SQL page of a printout form: the condition the report's list is
// narrowed by, typed (by a user who may write conditions) or chosen from
// the saved conditions of the report's kind, with its parameter values.
// The conditions always run through the read-only condition runner of the
// list they narrow; this page only holds their text.

#include <QWidget>

#include <functional>
#include <string>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace qel {

class SqlConditionStore;

class TQelReportSqlPage : public QWidget {
    Q_OBJECT
public:
    explicit TQelReportSqlPage(QWidget* parent = nullptr);

    // The saved conditions (null: none offered) and the kind they are kept
    // under (the report's SQL type).
    void SetStore(SqlConditionStore* store) { store_ = store; }
    void SetKind(const std::string& kind);
    // Whether the user may write conditions, read again when the page shows.
    void RefreshRight();
    const std::string& Kind() const { return kind_; }

    // What the page holds: name, description, text and parameter values as
    // "name=value" lines.
    std::string Name() const { return name_; }
    std::string Description() const { return description_; }
    std::string Text() const;
    std::string Params() const { return params_; }
    void Clear();
    // Asks the values of the text's parameters when they are not all given;
    // false when the user cancels.
    bool EnsureParams();

    // Called after every change of the condition.
    std::function<void()> OnChanged;

private:
    void ShowSaved();
    void Choose(std::int64_t key);
    void SaveCondition();
    void Changed();

    SqlConditionStore* store_ = nullptr;
    std::string kind_;
    std::string name_, description_, params_;
    bool fromCode_ = false;
    QPushButton* saved_ = nullptr;
    QMenu* savedMenu_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* clear_ = nullptr;
};

}  // namespace qel
