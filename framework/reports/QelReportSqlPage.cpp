/*
 * Lets the user type a report's SQL condition or pick a saved one, and holds it for the report.
 * The text lives in the edit box, while name, description and parameter values sit in strings
 * beside it and describe it only until somebody types. Code that fills the box raises fromCode_,
 * so the textChanged handler can tell its writes from typing. A pick runs from ShowSaved through
 * Choose to EnsureParams, and changes are announced through OnChanged.
 */
#include "QelReportSqlPage.h"

#include "QelErrors.h"
#include "QelSqlConditionStore.h"
#include "QelText.h"
#include "QelUserInteraction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>

namespace qel {

namespace {

// Collects the upper-cased names from "name=value" lines. An empty value still counts as given,
// while a line without "=" or starting with it is ignored: "od=5" and "Do=" give OD and DO.
std::set<std::string> GivenNames(const std::string& lines)
{
    std::set<std::string> names;
    for (const std::string& line : SplitString(lines, "\n"))
        if (const auto eq = line.find('='); eq != std::string::npos && eq > 0)
            names.insert(UpperCase(Trim(line.substr(0, eq))));
    return names;
}

}  // namespace

TQelReportSqlPage::TQelReportSqlPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("ReportSqlPage");
    setWindowTitle(QStringLiteral("Warunek SQL"));
    auto* v = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    saved_ = new QPushButton(QStringLiteral("Warunki SQL"), this);
    saved_->setObjectName("btWarunkiSQL");
    savedMenu_ = new QMenu(saved_);
    saved_->setMenu(savedMenu_);
    // The list is read each time the menu opens, so it follows the current store and kind.
    connect(savedMenu_, &QMenu::aboutToShow, this, [this] { ShowSaved(); });
    row->addWidget(saved_);
    row->addStretch(1);
    v->addLayout(row);

    auto* form = new QFormLayout;
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName("SqlNazwa");
    nameEdit_->setReadOnly(true);
    form->addRow(QStringLiteral("Nazwa warunku"), nameEdit_);
    v->addLayout(form);
    auto* label = new QLabel(QStringLiteral("Treść warunku"), this);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("SqlTekst");
    label->setBuddy(text_);
    v->addWidget(label);
    // A few lines high: the page shares the height of the condition pages,
    // the tallest of which may run below the screen.
    text_->setFixedHeight(text_->fontMetrics().lineSpacing() * 8 + 12);
    v->addWidget(text_);
    // Writing a condition needs the right to create conditions; a saved
    // one can be chosen by anybody who may print.
    text_->setReadOnly(!CanEditSqlConditions());
    connect(text_, &QPlainTextEdit::textChanged, this, [this] {
        if (fromCode_)
            return;
        // A typed condition is no longer the saved one.
        name_.clear();
        description_.clear();
        // The old values go too, so EnsureParams asks again for a typed text that has parameters.
        params_.clear();
        fromCode_ = true;
        nameEdit_->clear();
        fromCode_ = false;
        Changed();
    });

    auto* buttons = new QHBoxLayout;
    save_ = new QPushButton(QStringLiteral("Zapisz warunek"), this);
    save_->setObjectName("btZapiszWarunek");
    save_->setVisible(CanEditSqlConditions());
    connect(save_, &QPushButton::clicked, this, [this] {
        try {
            SaveCondition();
        } catch (const std::exception& e) {
            ErrorMessage(e.what());
        }
    });
    clear_ = new QPushButton(QStringLiteral("Wyczyść pole warunku"), this);
    clear_->setObjectName("btWyczyscWarunek");
    connect(clear_, &QPushButton::clicked, this, [this] { Clear(); });
    buttons->addWidget(save_);
    buttons->addWidget(clear_);
    buttons->addStretch(1);
    v->addLayout(buttons);
    v->addStretch(1);
}

// Read-only stops typing only; Choose can still put a saved text in the box.
void TQelReportSqlPage::RefreshRight()
{
    const bool allowed = CanEditSqlConditions();
    text_->setReadOnly(!allowed);
    save_->setVisible(allowed);
}

// Setting the same kind again keeps the condition. The new kind is stored before Clear(), so
// OnChanged already sees it.
void TQelReportSqlPage::SetKind(const std::string& kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    Clear();
}

std::string TQelReportSqlPage::Text() const { return Trim(text_->toPlainText().toStdString()); }

void TQelReportSqlPage::Clear()
{
    name_.clear();
    description_.clear();
    params_.clear();
    // Without the flag, emptying a filled box would run the typing handler and announce the change
    // twice.
    fromCode_ = true;
    nameEdit_->clear();
    text_->clear();
    fromCode_ = false;
    Changed();
}

void TQelReportSqlPage::Changed()
{
    if (OnChanged)
        OnChanged();
}

void TQelReportSqlPage::ShowSaved()
{
    savedMenu_->clear();
    if (!store_) {
        savedMenu_->addAction(QStringLiteral("Brak zapamiętanych warunków"))->setEnabled(false);
        return;
    }
    try {
        const auto list = store_->List(kind_, "");
        if (list.empty())
            savedMenu_->addAction(QStringLiteral("Brak zapamiętanych warunków"))->setEnabled(false);
        for (const SqlConditionRecord& r : list) {
            // Copied because the click comes after the list and its records are gone.
            const std::int64_t key = r.Key;
            savedMenu_->addAction(QString::fromStdString(r.Name), this, [this, key] {
                // The outer try has ended by the time of the click, so the action catches its own
                // errors.
                try {
                    Choose(key);
                } catch (const std::exception& e) {
                    ErrorMessage(e.what());
                }
            });
        }
    } catch (const std::exception& e) {
        ErrorMessage(e.what());
    }
}

// Reads the record again by key, since it may have been deleted while the menu was open. That
// error is thrown before anything changes, so the page keeps its earlier condition.
void TQelReportSqlPage::Choose(std::int64_t key)
{
    const auto r = store_->Load(key);
    if (!r)
        throw Error("Warunek został usunięty przez innego użytkownika");
    // Without the flag, OnChanged would run here with the new text but no name.
    fromCode_ = true;
    text_->setPlainText(QString::fromStdString(r->Text));
    nameEdit_->setText(QString::fromStdString(r->Name));
    fromCode_ = false;
    name_ = r->Name;
    description_ = r->Description;
    params_ = r->Params;
    // Works on the box and params_, so both must be filled first. Cancelling empties the page; the
    // previous condition does not come back.
    if (!EnsureParams()) {
        Clear();
        return;
    }
    Changed();
}

// Names are compared without regard to case. With "od=5" held and a text using OD and DO, only DO
// is missing, yet the dialog starts from all the held values.
bool TQelReportSqlPage::EnsureParams()
{
    const std::string text = Text();
    const std::vector<std::string> names = SqlParamNames(text);
    if (names.empty())
        return true;
    const std::set<std::string> given = GivenNames(params_);
    bool all = true;
    for (const std::string& n : names)
        all = all && given.count(UpperCase(n)) > 0;
    if (all)
        return true;
    // A copy, so cancelling leaves params_ as it was.
    std::string values = params_;
    if (!SqlParamsDialog(text, values))
        return false;
    params_ = values;
    Changed();
    return true;
}

void TQelReportSqlPage::SaveCondition()
{
    CheckSqlConditionRight();
    if (!store_)
        throw Error("Brak połączenia z bazą danych");
    // The dialog works on copies; cancelling it changes nothing on the page.
    std::string name = name_, description = description_, text = Text();
    if (!SqlConditionDialog("N", "Warunek raportu", name, description, text))
        return;
    SqlConditionRecord r;
    r.Kind = kind_;
    r.Name = name;
    r.Description = description;
    r.Text = text;
    r.Params = params_;
    // Saved before the page is updated, so a failed save leaves the page as it was.
    store_->Save(r);
    // params_ is not set again below, so without the flag the typing handler would drop the values
    // just saved.
    fromCode_ = true;
    text_->setPlainText(QString::fromStdString(text));
    nameEdit_->setText(QString::fromStdString(name));
    fromCode_ = false;
    name_ = name;
    description_ = description;
    Changed();
}

}  // namespace qel
