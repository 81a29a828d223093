/*
 * Builds modal windows on Qt widgets: messages, yes/no and secret questions, a text window, and
 * pickers for a date, a list entry, a set of ticked entries and a period. The free functions
 * create a dialog over the active window, run it, and copy a result out only after it was
 * accepted, so cancelling leaves the caller's variables as they were. Dates cross between
 * TDateTime and QDate, with zero standing for no date. List entries come in as "key=text" lines,
 * and several keys travel as one string joined by semicolons.
 */
#include "QelDialogs.h"

#include "QelEncoding.h"
#include "QelErrors.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QInputDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qel {

namespace {

constexpr const char* kListTitle = "Wybór pozycji listy";
constexpr const char* kDateFormat = "dd-MM-yyyy";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The modal window comes first so that a question raised from inside a dialog opens over that
// dialog. With no active window the result is null and the new window has no parent.
QWidget* DialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// OK and Anuluj under a dialog; returns the OK button.
QPushButton* AddOkCancel(QDialog* dialog, QBoxLayout* layout, QPushButton** cancel = nullptr)
{
    // The dialog owns the box and the box its buttons, so the returned pointers are valid only
    // while the dialog lives.
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* no = box->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(box);
    if (cancel)
        *cancel = no;
    return ok;
}

// Keys "a" and "b" give "a;b", and an empty list gives an empty string. Nothing is escaped, so a
// key must not contain a semicolon: SplitKeys would cut it there.
std::string JoinKeys(const std::vector<std::string>& keys)
{
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i > 0)
            text += ';';
        text += keys[i];
    }
    return text;
}

void ShowMessage(QMessageBox::Icon icon, const QString& caption, const std::string& text)
{
    QMessageBox box(icon, caption, MessageText(text), QMessageBox::NoButton, DialogParent());
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    // OK doubles as the escape button, so Esc and the window's close button dismiss the message
    // too.
    box.setEscapeButton(ok);
    box.exec();
}

} // namespace

// Brings all line breaks to a single "\n". The pairs must be replaced before the lone "\r", or one
// pair would turn into two breaks. "a\r\n\r\nb" is "a\r\n\nb" after the first step and "a\n\nb"
// after the second, so its blank line survives.
QString MessageText(const std::string& text)
{
    QString result = Q(text);
    result.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// Zero becomes an invalid QDate, which FromQDate turns back into zero, so "no date" survives the
// round trip.
QDate ToQDate(TDateTime value)
{
    if (value == 0)
        return {};
    int y, m, d;
    DecodeDate(value, y, m, d);
    return QDate(y, m, d);
}

TDateTime FromQDate(const QDate& date)
{
    if (!date.isValid())
        return 0;
    return EncodeDate(date.year(), date.month(), date.day());
}

std::unique_ptr<QMessageBox> CreateYesNoBox(const std::string& text, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Pytanie"), MessageText(text),
                                             QMessageBox::NoButton, parent);
    box->addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
    QPushButton* no = box->addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
    // Enter, Esc and closing the window all answer no; yes takes a deliberate click or its
    // shortcut.
    box->setDefaultButton(no);
    box->setEscapeButton(no);
    return box;
}

bool WidgetUserInteraction::AskYesNo(const std::string& text)
{
    auto box = CreateYesNoBox(text, DialogParent());
    box->exec();
    // For buttons added by text exec returns an opaque value, so the answer is read from the role
    // of the clicked button.
    return box->buttonRole(box->clickedButton()) == QMessageBox::YesRole;
}

void WidgetUserInteraction::InfoMessage(const std::string& text)
{
    ShowMessage(QMessageBox::Information, QStringLiteral("Informacja"), text);
}

void WidgetUserInteraction::ErrorMessage(const std::string& text)
{
    ShowMessage(QMessageBox::Critical, QStringLiteral("Błąd"), text);
}

// An accepted empty entry returns true with an empty answer, while cancelling returns false and
// leaves answer alone; callers must tell the two apart by the result.
bool WidgetUserInteraction::AskSecret(const std::string& text, std::string& answer)
{
    QInputDialog dialog(DialogParent());
    dialog.setWindowTitle(QStringLiteral("Hasło"));
    dialog.setLabelText(MessageText(text));
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Anuluj"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    QString typed = dialog.textValue();
    answer = typed.toStdString();
    // The typed secret is not left in the dialog's buffers.
    typed.fill(QChar(u' '));
    dialog.setTextValue(QString());
    return true;
}

std::vector<ListItem> ParseListItems(const std::vector<std::string>& lines)
{
    std::vector<ListItem> items;
    items.reserve(lines.size());
    for (const auto& line : lines) {
        // Only the first "=" separates: "12=A=B" has key "12" and text "A=B". A line without one
        // serves as both key and text.
        auto eq = line.find('=');
        if (eq == std::string::npos)
            items.push_back({line, line});
        else
            items.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    return items;
}

// Empty pieces are dropped: "a;;b" gives "a" and "b", and an empty string gives no keys at all.
std::vector<std::string> SplitKeys(const std::string& keys)
{
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start <= keys.size()) {
        auto end = keys.find(';', start);
        // The end must become a real position here, because npos + 1 wraps to 0 and the loop would
        // start over for ever.
        if (end == std::string::npos)
            end = keys.size();
        if (end > start)
            result.push_back(keys.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// --- text window -----------------------------------------------------------

TdlgShowInfo::TdlgShowInfo(const std::string& text, const ShowInfoOptions& options, bool editable, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(Q(options.caption));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    editor_ = new QPlainTextEdit(this);
    editor_->setPlainText(MessageText(text));
    editor_->setReadOnly(!editable);
    // Without wrapping, long lines scroll sideways and text laid out in columns keeps its
    // alignment.
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(editor_);

    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    cancel_ = box->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    // Buttons with the action role neither accept nor reject, so the window stays open while the
    // text is printed or saved.
    print_ = box->addButton(QStringLiteral("Drukuj"), QDialogButtonBox::ActionRole);
    save_ = box->addButton(QStringLiteral("Zapisz do pliku"), QDialogButtonBox::ActionRole);
    ok->setDefault(true);
    // Hiding the button does not remove the way to cancel: Esc still rejects the dialog, and
    // ShowInfo then returns false.
    cancel_->setVisible(!options.onlyOK);
    print_->setVisible(!options.noPrint);
    save_->setVisible(!options.noPrint);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(print_, &QPushButton::clicked, this, &TdlgShowInfo::Print);
    connect(save_, &QPushButton::clicked, this, &TdlgShowInfo::SaveToFile);
    layout->addWidget(box);
}

// Line breaks come back as "\n" even if the text was given with "\r\n", because the constructor
// passed it through MessageText.
std::string TdlgShowInfo::Text() const
{
    return editor_->toPlainText().toStdString();
}

void TdlgShowInfo::Print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        editor_->print(&printer);
}

void TdlgShowInfo::SaveToFile()
{
    const QString name = QFileDialog::getSaveFileName(this, windowTitle(), {}, QStringLiteral("*.txt"));
    if (name.isEmpty())
        return;
    // The slot is called from Qt's event loop, through which an exception must not pass, so a
    // failed write is shown here. The window stays open and the user can save again under another
    // name.
    try {
        WriteFileBytes(name.toStdString(), editor_->toPlainText().toStdString());
    } catch (const Error& e) {
        ShowMessage(QMessageBox::Critical, QStringLiteral("Błąd"), e.what());
    }
}

// Passing resultText is what makes the text editable; with null the window only displays it. The
// edited text is stored only on OK.
bool ShowInfo(const std::string& text, const ShowInfoOptions& options, std::string* resultText)
{
    TdlgShowInfo dialog(text, options, resultText != nullptr, DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (resultText)
        *resultText = dialog.Text();
    return true;
}

// --- date ------------------------------------------------------------------

TdlgChooseDate::TdlgChooseDate(TDateTime start, TDateTime latest, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Wybierz datę"));
    auto* layout = new QVBoxLayout(this);
    calendar_ = new QCalendarWidget(this);
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(true);
    const QDate first = start == 0 ? QDate::currentDate() : ToQDate(DateOf(start));
    // A limit before the starting day is ignored, as the calendar would otherwise pull the
    // selection back to it. Starting on 10 May, a latest day of 5 May sets no maximum, while 20
    // May blocks the days after it.
    if (latest != 0 && DateOf(latest) >= FromQDate(first))
        calendar_->setMaximumDate(ToQDate(DateOf(latest)));
    calendar_->setSelectedDate(first);
    layout->addWidget(calendar_);
    AddOkCancel(this, layout);
    // Double-clicking a day or pressing Enter on it counts as OK.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);
}

TDateTime TdlgChooseDate::Date() const
{
    return FromQDate(calendar_->selectedDate());
}

// Returns zero when cancelled, so callers must test for it before using the date.
TDateTime ChooseDate(TDateTime start, TDateTime latest)
{
    TdlgChooseDate dialog(start, latest, DialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.Date();
}

// --- list choice -----------------------------------------------------------

TdlgChooseFromList::TdlgChooseFromList(const std::vector<std::string>& items, const std::string& currentKey,
                                       const std::string& caption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption.empty() ? QString::fromUtf8(kListTitle) : Q(caption));
    resize(420, 360);
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    int current = -1;
    for (const auto& item : ParseListItems(items)) {
        auto* row = new QListWidgetItem(Q(item.text), list_);
        // The key is kept beside the visible text, so rows with equal texts can still be told
        // apart by ChosenKey.
        row->setData(Qt::UserRole, Q(item.key));
        // With duplicate keys the first matching row wins. When none matches, the first row is
        // selected below, so OK can be used at once.
        if (current < 0 && item.key == currentKey)
            current = list_->count() - 1;
    }
    if (current < 0 && list_->count() > 0)
        current = 0;
    if (current >= 0)
        list_->setCurrentRow(current);
    layout->addWidget(list_);
    ok_ = AddOkCancel(this, layout);
    // The row was selected before the signal is connected, so the initial state is set by hand. An
    // empty list leaves OK disabled.
    ok_->setEnabled(list_->currentItem() != nullptr);
    connect(list_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { ok_->setEnabled(item != nullptr); });
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
}

std::string TdlgChooseFromList::ChosenKey() const
{
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

bool ChooseFromList(const std::vector<std::string>& items, const std::string& currentKey, const std::string& caption,
                    std::string& chosenKey)
{
    TdlgChooseFromList dialog(items, currentKey, caption, DialogParent());
    // The test is on the current row and not on an empty key, because a line such as "=none" is a
    // valid choice whose key is empty.
    if (dialog.exec() != QDialog::Accepted || !dialog.List()->currentItem())
        return false;
    chosenKey = dialog.ChosenKey();
    return true;
}

// --- check list ------------------------------------------------------------

TdlgCheckList::TdlgCheckList(const std::vector<std::string>& items, const std::string& caption, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption.empty() ? QString::fromUtf8(kListTitle) : Q(caption));
    resize(420, 420);
    auto* layout = new QVBoxLayout(this);

    auto* setsRow = new QHBoxLayout;
    sets_ = new QComboBox(this);
    sets_->setEditable(true);
    // Otherwise Enter in the edit field would add the typed name to the box on its own, and its
    // rows would no longer match names_ by index.
    sets_->setInsertPolicy(QComboBox::NoInsert);
    sets_->setMinimumContentsLength(16);
    auto* store = new QPushButton(QStringLiteral("Zapisz zestaw"), this);
    auto* remove = new QPushButton(QStringLiteral("Usuń zestaw"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and would take Enter over
    // from OK while focused.
    store->setAutoDefault(false);
    remove->setAutoDefault(false);
    setsRow->addWidget(new QLabel(QStringLiteral("Zestaw"), this));
    setsRow->addWidget(sets_, 1);
    setsRow->addWidget(store);
    setsRow->addWidget(remove);
    layout->addLayout(setsRow);

    list_ = new QListWidget(this);
    for (const auto& item : ParseListItems(items)) {
        auto* row = new QListWidgetItem(Q(item.text), list_);
        row->setData(Qt::UserRole, Q(item.key));
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // An item shows its check box only once a check state has been set, so the unticked state
        // is set explicitly.
        row->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(list_);
    AddOkCancel(this, layout);

    // This signal comes only from a choice made by the user. Changes made in code, as in
    // RefreshSets and StoreSet, therefore do not apply a set and overwrite the current ticks.
    connect(sets_, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            ApplySet(static_cast<std::size_t>(index));
    });
    connect(store, &QPushButton::clicked, this, [this] {
        const std::string name = sets_->currentText().trimmed().toStdString();
        if (!name.empty())
            StoreSet(name);
    });
    connect(remove, &QPushButton::clicked, this,
            [this] { RemoveSet(sets_->currentText().trimmed().toStdString()); });
    RefreshSets();
}

// Replaces the ticks instead of adding to them, and ignores keys that have no row. With rows a, b
// and c, "c;x" leaves only c ticked.
void TdlgCheckList::SetChecked(const std::string& keys)
{
    const auto wanted = SplitKeys(keys);
    for (int i = 0; i < list_->count(); ++i) {
        QListWidgetItem* row = list_->item(i);
        const std::string key = row->data(Qt::UserRole).toString().toStdString();
        const bool on = std::find(wanted.begin(), wanted.end(), key) != wanted.end();
        row->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// Keys come out in row order, not in the order of ticking: rows 1, 2, 3 with 3 ticked before 1
// give "1;3".
std::string TdlgCheckList::Checked() const
{
    std::vector<std::string> keys;
    for (int i = 0; i < list_->count(); ++i) {
        const QListWidgetItem* row = list_->item(i);
        if (row->checkState() == Qt::Checked)
            keys.push_back(row->data(Qt::UserRole).toString().toStdString());
    }
    return JoinKeys(keys);
}

// names_ and contents_ run in parallel, and the rows of the combo box follow the same index, which
// ApplySet relies on. The resize also drops lines of keys beyond the last name.
void TdlgCheckList::SetSets(const std::vector<std::string>& names, const std::vector<std::string>& contents)
{
    names_ = names;
    contents_ = contents;
    // A set without its line of keys is an empty set.
    contents_.resize(names_.size());
    RefreshSets();
}

void TdlgCheckList::ApplySet(std::size_t index)
{
    if (index < contents_.size())
        SetChecked(contents_[index]);
}

// Saves the current ticks under the name, overwriting a set that already has it, so names added
// here stay unique.
void TdlgCheckList::StoreSet(const std::string& name)
{
    if (name.empty())
        return;
    const std::string keys = Checked();
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) {
        names_.push_back(name);
        contents_.push_back(keys);
    } else {
        contents_[static_cast<std::size_t>(it - names_.begin())] = keys;
    }
    RefreshSets();
    // RefreshSets has emptied the edit field, so the name is put back and the set can be stored
    // again or removed without retyping.
    sets_->setCurrentText(Q(name));
}

void TdlgCheckList::RemoveSet(const std::string& name)
{
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end())
        return;
    // The position is taken before the erase, which invalidates the iterator; the same index then
    // removes the matching keys. The ticks in the list stay as they are.
    const auto index = it - names_.begin();
    names_.erase(it);
    contents_.erase(contents_.begin() + index);
    RefreshSets();
}

void TdlgCheckList::RefreshSets()
{
    sets_->clear();
    for (const auto& name : names_)
        sets_->addItem(Q(name));
    // Adding the first row to an empty combo box selects it, so the selection is cleared to avoid
    // showing a set that was not applied.
    sets_->setCurrentIndex(-1);
    sets_->setEnabled(true);
}

// The checked string is both input and output: its keys set the initial ticks, and it is rewritten
// only on OK.
bool ChooseCheckList(const std::vector<std::string>& items, std::string& checked, const std::string& caption)
{
    TdlgCheckList dialog(items, caption, DialogParent());
    dialog.SetChecked(checked);
    if (!dialog.Execute())
        return false;
    checked = dialog.Checked();
    return true;
}

// --- period ----------------------------------------------------------------

TdlgGetPeriod::TdlgGetPeriod(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Wybierz okres"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    start_ = new QDateEdit(QDate::currentDate(), this);
    end_ = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit* edit : {start_, end_}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QString::fromLatin1(kDateFormat));
    }
    // The end never comes before the start.
    end_->setMinimumDate(start_->date());
    // Raising the minimum past the current end moves the end along: for 1 to 5 May, a start of 10
    // May makes the period 10 to 10 May.
    connect(start_, &QDateEdit::dateChanged, this, [this](QDate date) { end_->setMinimumDate(date); });
    form->addRow(QStringLiteral("Od dnia"), start_);
    form->addRow(QStringLiteral("Do dnia"), end_);
    layout->addLayout(form);
    AddOkCancel(this, layout);
}

void TdlgGetPeriod::SetPeriod(TDateTime start, TDateTime end)
{
    const QDate from = start == 0 ? QDate::currentDate() : ToQDate(DateOf(start));
    const QDate to = end == 0 ? from : ToQDate(DateOf(end));
    // The start must be set first, because its change signal sets the minimum of the end. With
    // both fields on 20 May and a period of 1 to 5 May, setting the end first would hold it at 20
    // May. An end before the start is raised to the start.
    start_->setDate(from);
    end_->setDate(to);
}

TDateTime TdlgGetPeriod::Start() const
{
    return FromQDate(start_->date());
}

TDateTime TdlgGetPeriod::End() const
{
    return FromQDate(end_->date());
}

// A zero start opens on today and a zero end on the start day. On OK both arguments receive whole
// days, without any time of day they came with.
bool TdlgGetPeriod::Execute(TDateTime& start, TDateTime& end)
{
    SetPeriod(start, end);
    if (exec() != QDialog::Accepted)
        return false;
    start = Start();
    end = End();
    return true;
}

} // namespace qel
