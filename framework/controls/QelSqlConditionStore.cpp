/*
 * Reads and writes stored SQL conditions in table WARUNKI_FR and shows the Qt dialogs in which a
 * user edits a condition or fills in its parameters. Reads go straight to the provider, while
 * inserts, updates and deletes pass through Write, so the runner given to the store can wrap them
 * in a transaction. The store and the dialogs do not call each other: the dialogs work on plain
 * strings, and the caller carries these to and from a SqlConditionRecord. User and time stamps
 * come from the current data set session, with fallbacks when there is none.
 */
#include "QelSqlConditionStore.h"

#include "QelClientDataSet.h"
#include "QelControlLinks.h"
#include "QelDataSetProvider.h"
#include "QelErrors.h"
#include "QelSqlConditions.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qel {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// List and Load select these columns and ReadRecord reads them by position (KLUCZ is 0, WARUNEK 5,
// ZMIENIANO 10), so a column added in the middle shifts the later indexes there.
constexpr const char* kColumns =
    "KLUCZ, RODZAJ, PODRODZAJ, NAZWA, OPIS, WARUNEK, PARAMETRY, UTWORZYL, UTWORZONO, ZMIENIAL, ZMIENIANO";

SqlConditionRecord ReadRecord(const std::vector<Variant>& row)
{
    SqlConditionRecord r;
    r.Key = row.at(0).AsInteger();
    r.Kind = row.at(1).AsString();
    r.SubKind = row.at(2).AsString();
    r.Name = row.at(3).AsString();
    r.Description = row.at(4).AsString();
    r.Text = row.at(5).AsString();
    r.Params = row.at(6).AsString();
    r.Creator = row.at(7).AsInteger();
    // A NULL time becomes 0, the value a fresh record starts with, so 0 means "not set".
    r.Created = row.at(8).IsNull() ? 0 : row.at(8).AsDateTime();
    r.Changer = row.at(9).AsInteger();
    r.Changed = row.at(10).IsNull() ? 0 : row.at(10).AsDateTime();
    return r;
}

Variant TextOrNull(const std::string& s) { return s.empty() ? Variant() : Variant(s); }

// Without a session this is 0, which Save and Insert store as NULL and not as a user with key 0.
std::int64_t SessionUser()
{
    auto* session = CurrentDataSetSession();
    return session ? session->UserKey() : 0;
}

// The server's clock gives stamps from different workstations one time base; the local clock
// serves only when there is no session.
TDateTime SessionTime()
{
    auto* session = CurrentDataSetSession();
    return session ? session->ServerTime() : Now();
}

} // namespace

std::vector<SqlConditionRecord> ProviderSqlConditionStore::List(const std::string& kind, const std::string& subKind)
{
    std::string sql = std::string("SELECT ") + kColumns + " FROM WARUNKI_FR WHERE RODZAJ = ?";
    std::vector<Variant> params{Variant(kind)};
    // An empty subkind drops the filter and so lists all subkinds; it does not look for rows
    // without one. The values are bound by position, so the SQL piece and its value have to be
    // added together.
    if (!subKind.empty()) {
        sql += " AND PODRODZAJ = ?";
        params.emplace_back(subKind);
    }
    sql += " ORDER BY NAZWA";
    std::vector<SqlConditionRecord> list;
    for (const auto& row : provider_.Open(sql, params).Rows) list.push_back(ReadRecord(row));
    return list;
}

std::optional<SqlConditionRecord> ProviderSqlConditionStore::Load(std::int64_t key)
{
    auto result = provider_.Open(std::string("SELECT ") + kColumns + " FROM WARUNKI_FR WHERE KLUCZ = ?", {Variant(key)});
    if (result.Rows.empty()) return std::nullopt;
    return ReadRecord(result.Rows.front());
}

// Key 0 takes the insert path, any other key the update path. In both, the caller's record gets
// its new key or stamps only after Write has returned, so an exception from the write leaves it as
// it was.
void ProviderSqlConditionStore::Save(SqlConditionRecord& r)
{
    std::int64_t user = SessionUser();
    TDateTime now = SessionTime();
    if (r.Key == 0) {
        // The key is drawn ahead of the write because the INSERT itself carries it. RDB$DATABASE
        // is Firebird's one-row table, so the query yields one value.
        auto next = provider_.Open("SELECT NEXT VALUE FOR GEN_UNIQUE_KEY FROM RDB$DATABASE", {});
        if (next.Rows.empty()) throw Error("Nie można nadać klucza warunku SQL");
        // Work goes on in a copy: if Insert throws, r.Key stays 0 and a second Save inserts again
        // instead of updating a row that does not exist.
        SqlConditionRecord stored = r;
        stored.Key = next.Rows.front().at(0).AsInteger();
        stored.Creator = user;
        stored.Created = now;
        Write([&] { Insert(stored); });
        r = stored;
        return;
    }
    // RODZAJ, PODRODZAJ and the creator's columns are not in the SET list, so changes to these
    // fields of the record stay in memory and never reach the table.
    Write([&] {
        provider_.Execute(
            "UPDATE WARUNKI_FR SET NAZWA = ?, OPIS = ?, WARUNEK = ?, PARAMETRY = ?, ZMIENIAL = ?, ZMIENIANO = ? "
            "WHERE KLUCZ = ?",
            {TextOrNull(r.Name), TextOrNull(r.Description), TextOrNull(r.Text), TextOrNull(r.Params),
             user ? Variant(user) : Variant(), Variant::FromDateTime(now), Variant(r.Key)});
    });
    r.Changer = user;
    r.Changed = now;
}

// Needs a record with its key, creator and creation time already filled in, as Save does. The two
// change columns are left out, as a new row has no change yet.
void ProviderSqlConditionStore::Insert(const SqlConditionRecord& r)
{
    provider_.Execute(
            "INSERT INTO WARUNKI_FR (KLUCZ, RODZAJ, PODRODZAJ, NAZWA, OPIS, WARUNEK, PARAMETRY, UTWORZYL, UTWORZONO) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Variant(r.Key), TextOrNull(r.Kind), TextOrNull(r.SubKind), TextOrNull(r.Name), TextOrNull(r.Description),
             TextOrNull(r.Text), TextOrNull(r.Params), r.Creator ? Variant(r.Creator) : Variant(),
             Variant::FromDateTime(r.Created)});
}

void ProviderSqlConditionStore::Delete(std::int64_t key)
{
    Write([&] { provider_.Execute("DELETE FROM WARUNKI_FR WHERE KLUCZ = ?", {Variant(key)}); });
}

bool CanEditSqlConditions() { return ControlUserHasRight("ADMINISTRACYJNE", "SQL", "SQL;YES"); }

void CheckSqlConditionRight()
{
    if (!CanEditSqlConditions()) throw Error("Brak uprawnień do tworzenia i modyfikacji warunków SQL");
}

// ------------------------------------------------------------------ dialogs

TdlgSqlCondition::TdlgSqlCondition(const std::string& mode, const std::string& description, QWidget* parent)
    : QDialog(parent), editable_(mode == "N" || CanEditSqlConditions())
{
    // Any mode other than "N" gets the view/edit title.
    setWindowTitle(mode == "N" ? "Nowy warunek SQL" : "Podgląd / edycja warunku");
    auto* layout = new QVBoxLayout(this);
    if (!description.empty()) layout->addWidget(new QLabel(Q(description), this));
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    // The limit also cuts text put in by SetData, so Name() returns at most 100 characters even
    // for a longer stored name; the description below behaves the same with 250.
    name_->setMaxLength(100);
    userDescription_ = new QLineEdit(this);
    userDescription_->setMaxLength(250);
    condition_ = new QPlainTextEdit(this);
    form->addRow("Nazwa", name_);
    form->addRow("Opis", userDescription_);
    form->addRow("Warunek", condition_);
    layout->addLayout(form);
    problem_ = new QLabel(this);
    problem_->setStyleSheet("color: #b00000");
    layout->addWidget(problem_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    // accept is virtual, so this connection reaches the override below and its check, although it
    // names QDialog's method.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    name_->setReadOnly(!editable_);
    userDescription_->setReadOnly(!editable_);
    condition_->setReadOnly(!editable_);
    resize(520, 360);
}

void TdlgSqlCondition::SetData(const std::string& name, const std::string& userDescription, const std::string& condition)
{
    name_->setText(Q(name));
    userDescription_->setText(Q(userDescription));
    condition_->setPlainText(Q(condition));
}

// The three getters trim, so a field holding only spaces reads as empty.
std::string TdlgSqlCondition::Name() const { return name_->text().trimmed().toStdString(); }
std::string TdlgSqlCondition::UserDescription() const { return userDescription_->text().trimmed().toStdString(); }
std::string TdlgSqlCondition::Condition() const { return condition_->toPlainText().trimmed().toStdString(); }

// Keeps the dialog open, with the reason in problem_, until the condition passes. A read-only
// dialog closes at once, since its text could not be changed here.
void TdlgSqlCondition::accept()
{
    if (editable_) {
        // Emptiness is tested separately because it needs its own message.
        std::string problem = Condition().empty() ? "Podaj warunek SQL" : SqlConditionProblem(Condition(), scope_);
        if (!problem.empty()) {
            problem_->setText(Q(problem));
            return;
        }
    }
    QDialog::accept();
}

bool SqlConditionDialog(const std::string& mode, const std::string& description, std::string& name,
                        std::string& userDescription, std::string& condition, const SqlConditionScope& scope)
{
    TdlgSqlCondition dialog(mode, description);
    // The scope has to be set before exec, since accept checks the condition against it.
    dialog.SetScope(scope);
    dialog.SetData(name, userDescription, condition);
    // Leaving here on Cancel keeps the caller's three strings untouched; they are both the
    // starting values and the result.
    if (dialog.exec() != QDialog::Accepted) return false;
    name = dialog.Name();
    userDescription = dialog.UserDescription();
    condition = dialog.Condition();
    return true;
}

TdlgSqlParams::TdlgSqlParams(const std::vector<std::string>& names, const std::map<std::string, std::string>& values,
                             QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle("Parametry zapytania SQL");
    auto* layout = new QVBoxLayout(this);
    table_ = new QTableWidget(static_cast<int>(names.size()), 2, this);
    table_->setHorizontalHeaderLabels({"Parametr", "Wartość"});
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->hide();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* name = new QTableWidgetItem(Q(names[i]));
        // The names are fixed by the SQL text, so only the value column can be edited.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        table_->setItem(static_cast<int>(i), 0, name);
        // The lookup is exact; it works because SqlParamNames and ParseSqlParamLines both put
        // names in upper case. A parameter without a stored value gets an empty item and not a
        // missing one, which ValueLines relies on when it uses item() without a null test.
        auto it = values.find(names[i]);
        table_->setItem(static_cast<int>(i), 1, new QTableWidgetItem(it == values.end() ? QString() : Q(it->second)));
    }
    layout->addWidget(table_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::vector<std::string> TdlgSqlParams::ValueLines() const
{
    std::vector<std::string> lines;
    for (int r = 0; r < table_->rowCount(); ++r)
        lines.push_back(table_->item(r, 0)->text().toStdString() + "=" + table_->item(r, 1)->text().toStdString());
    return lines;
}

// Shows a row for each parameter found in the SQL, prefilled from `values`. On OK `values` is
// rebuilt from the table alone, so a line for a parameter the SQL no longer uses disappears: with
// ":OD" in the SQL, "OD=1" and "DO=2" come back as "OD=1".
bool SqlParamsDialogLines(const std::vector<std::string>& sqlLines, std::string& values)
{
    auto names = SqlParamNames(sqlLines);
    // With nothing to ask, no dialog opens and `values` keeps its old content.
    if (names.empty()) return true;
    TdlgSqlParams dialog(names, ParseSqlParamLines(values));
    if (dialog.exec() != QDialog::Accepted) return false;
    std::string text;
    // The line break goes before each line but the first, so the text does not end in one.
    for (const auto& line : dialog.ValueLines()) text += (text.empty() ? "" : "\n") + line;
    values = text;
    return true;
}

bool SqlParamsDialog(const std::string& sql, std::string& values)
{
    return SqlParamsDialogLines({sql}, values);
}

} // namespace qel
