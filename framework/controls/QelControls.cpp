/*
 * Implements the data-aware controls: combo, lists, edits, check boxes, radio groups, dates, memos
 * and buttoned edits. A user's change goes to the open-data field bound by RegisterOpenDataObject,
 * and the DB variants write to a dataset field through a DataFieldLink. Changes coming the other
 * way arrive through a subscription or the link's callback; where a control has a flag for them
 * they are made under Guarded, so the signal handlers do not take them for user input. Controls
 * with dictionaries keep keys_ in step with their items, so an item index gives its key.
 */
#include "QelControls.h"
#include "QelWeekCalendarGrid.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelSqlConditionStore.h"
#include "QelSqlConditions.h"
#include "QelText.h"

#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QMenu>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QWheelEvent>

#include <algorithm>
#include <fstream>

namespace qel {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Gives 0 for whatever is not wholly a number: "12a" stops after two of three characters and gives
// 0, and a value too large for long long throws inside stoll and gives 0 as well.
std::int64_t ToInt(const std::string& s)
{
    if (s.empty()) return 0;
    try {
        std::size_t used = 0;
        long long v = std::stoll(s, &used);
        return used == s.size() ? v : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Points a control at a field of an open-data object, dropping the old
// subscription; the listener follows the field's later stores. The field,
// or nullptr when the control is left unbound.
TQelOpenDataField* BindOpenDataField(TQelOpenDataObject*& bound, FieldSubscription& subscription,
                                     TQelOpenDataObject* object, const std::string& field,
                                     TQelOpenDataField::Listener listener)
{
    bound = object;
    subscription.Reset();
    if (!object) return nullptr;
    auto& f = object->FieldByName(field);
    subscription = f.Subscribe(std::move(listener));
    return &f;
}

// Runs f with the flag set, restoring it afterwards.
template <class F> void Guarded(bool& flag, F&& f)
{
    // Putting back the old value, not false, lets calls nest: an inner one ends with the flag
    // still set for the outer one.
    bool old = flag;
    flag = true;
    try {
        f();
    } catch (...) {
        flag = old;
        throw;
    }
    flag = old;
}

} // namespace

std::vector<DictionaryItem> ParseDictionaryLines(const std::vector<std::string>& lines)
{
    std::vector<DictionaryItem> items;
    for (const auto& line : lines) {
        if (line.empty()) continue;
        // Only the first "=" divides, so "A=x=y" gives key A and text "x=y"; a line without one
        // serves as both key and text.
        auto eq = line.find('=');
        if (eq == std::string::npos) items.push_back({line, line});
        else items.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    return items;
}

std::vector<DictionaryItem> DictionaryBinding::Load() const
{
    // A named dictionary takes precedence over LocalDictionary, and with no source installed the
    // result is empty rather than the local lines.
    if (!Dictionary.empty()) {
        if (auto* source = CurrentControlDictionaries()) return ParseDictionaryLines(source->DictionaryLines(Dictionary, Group));
        return {};
    }
    return ParseDictionaryLines(LocalDictionary);
}

// Decides whether a change notice touches this binding. An empty name or group in the notice
// matches every name or group, and a binding without a group accepts a notice for any group; a
// control on local lines is never concerned.
bool DictionaryBinding::Concerns(const QString& group, const QString& name) const
{
    if (Dictionary.empty()) return false;
    if (!name.isEmpty() && name.compare(Q(Dictionary), Qt::CaseInsensitive) != 0) return false;
    return group.isEmpty() || Group.empty() || group.compare(Q(Group), Qt::CaseInsensitive) == 0;
}

// ------------------------------------------------------------------ combo box

TQelComboBox::TQelComboBox(QWidget* parent) : QComboBox(parent)
{
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // This signal also comes from clear, addItem and setCurrentIndex called by code, so fromCode_
    // is what separates a user's choice from a refill.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!fromCode_) UserChanged();
    });
    WatchDictionaryChanges(this);
}

void TQelComboBox::LocalRefresh()
{
    // The selected key is remembered before the lines go; with none selected the key from SetInit
    // is tried. A key the new dictionary lacks leaves no line selected, and the open-data fields
    // are not written here.
    std::string keep = GetValue();
    if (keep.empty()) keep = init_;
    Guarded(fromCode_, [&] {
        clear();
        keys_.clear();
        for (const auto& item : dict_.Load()) {
            keys_.push_back(item.key);
            addItem(Q(item.text));
        }
        setCurrentIndex(KeyIndex(keep));
    });
    ApplyColors();
}

void TQelComboBox::SetColorList(const std::vector<std::string>& lines)
{
    colorList_ = lines;
    ApplyColors();
}

void TQelComboBox::ApplyColors()
{
    // Old brushes are wiped first, so a key taken out of the list loses its colour.
    for (int i = 0; i < count(); ++i)
        setItemData(i, QVariant(), Qt::BackgroundRole);
    for (const std::string& line : colorList_) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const int index = KeyIndex(line.substr(0, eq));
        bool ok = false;
        const qlonglong value = QString::fromStdString(line.substr(eq + 1)).trimmed().toLongLong(&ok);
        // Lines with an unknown key, a non-decimal number or a negative one are passed over. For
        // "A=255" the low byte is full, and line A turns red.
        if (index < 0 || !ok || value < 0) continue;
        // Windows keeps red in the low byte.
        setItemData(index, QBrush(QelColorToQColor(static_cast<TQelColor>(value & 0xFFFFFF))), Qt::BackgroundRole);
    }
}

int TQelComboBox::KeyIndex(const std::string& key) const
{
    if (key.empty()) return -1;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return static_cast<int>(i);
    return -1;
}

std::string TQelComboBox::GetValue() const
{
    int i = currentIndex();
    return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[static_cast<std::size_t>(i)] : std::string();
}

std::string TQelComboBox::GetName() const { return currentIndex() >= 0 ? S(currentText()) : std::string(); }

std::int64_t TQelComboBox::GetIValue() const { return ToInt(GetValue()); }

void TQelComboBox::SelectKey(const std::string& key)
{
    Guarded(fromCode_, [&] { setCurrentIndex(KeyIndex(key)); });
}

// Unlike SelectKey, which only moves the selection, this also carries the result to the open-data
// fields. An unknown key therefore clears the selection and empties both fields.
void TQelComboBox::SetValue(const std::string& key)
{
    SelectKey(key);
    ReadOpenData();
}

// The key is kept for LocalRefresh, so it may be given before the dictionary is loaded; nothing is
// written to the open-data object.
void TQelComboBox::SetInit(const std::string& key)
{
    init_ = key;
    SelectKey(key);
}

QSize TQelComboBox::minimumSizeHint() const
{
    // With AdjustToContents one long text would force a wide minimum on the whole form. The cap is
    // thirty average characters plus the icon and 40 pixels: at 7 pixels a character and a
    // 16-pixel icon, 210 + 16 + 40 = 266.
    QSize size = QComboBox::minimumSizeHint();
    const int cap = fontMetrics().averageCharWidth() * 30 + iconSize().width() + 40;
    if (size.width() > cap)
        size.setWidth(cap);
    return size;
}

void TQelComboBox::SetItemEnabled(int index, bool enabled)
{
    if (auto* m = qobject_cast<QStandardItemModel*>(model()))
        if (auto* item = m->item(index)) item->setEnabled(enabled);
}

void TQelComboBox::RegisterOpenDataObject(const std::string& descriptionField, const std::string& keyField,
                                          QLabel* label, TQelOpenDataObject* object)
{
    object_ = object;
    descField_ = descriptionField;
    keyField_ = keyField;
    if (label) label->setBuddy(this);
    if (!object_) {
        keySub_.Reset();
        return;
    }
    keySub_ = object_->FieldByName(keyField_).Subscribe([this](TQelOpenDataField& f) {
        SelectKey(f.AsString());
        // The description follows a key set by code as well.
        object_->FieldByName(descField_).SetAsString(GetValue().empty() ? std::string() : GetName());
    });
    // A filled key field wins over the combo; an empty one takes the combo's selection.
    if (!object_->FieldByName(keyField_).IsEmpty()) SelectKey(object_->FieldByName(keyField_).AsString());
    else ReadOpenData();
}

// Both fields at once, from the selection.
void TQelComboBox::ReadOpenData()
{
    if (!object_) return;
    std::string key = GetValue();
    // The description is stored before the key, so a listener on the key field already reads the
    // matching description.
    object_->FieldByName(descField_).SetAsString(key.empty() ? std::string() : GetName());
    auto& keyField = object_->FieldByName(keyField_);
    if (keyField.AsString() != key || keyField.IsEmpty() != key.empty()) {
        auto sub = std::move(keySub_);  // no echo into the selection
        keyField.SetAsString(key);
        keySub_ = std::move(sub);
    }
}

void TQelComboBox::UserChanged()
{
    ReadOpenData();
    if (OnChange) OnChange(*this);
}

void TQelDBComboBox::SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName)
{
    link_.Bind(dataSet, fieldName, [this] { SelectKey(link_.Value().AsString()); });
}

void TQelDBComboBox::UserChanged()
{
    std::string key = GetValue();
    // The dataset field is written first, so OnChange, run by the base method, already sees the
    // new value there.
    link_.WriteText(key);
    TQelComboBox::UserChanged();
}

// ------------------------------------------------------------------ list boxes

TQelListBox::TQelListBox(QWidget* parent) : QListWidget(parent)
{
    WatchDictionaryChanges(this);
}

void TQelListBox::LocalRefresh()
{
    std::string keep = GetValue();
    clear();
    keys_.clear();
    for (const auto& item : dict_.Load()) {
        keys_.push_back(item.key);
        addItem(Q(item.text));
    }
    SetValue(keep);
}

std::string TQelListBox::GetValue() const
{
    int i = currentRow();
    return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[static_cast<std::size_t>(i)] : std::string();
}

std::string TQelListBox::GetName() const { return currentItem() ? S(currentItem()->text()) : std::string(); }

void TQelListBox::SetValue(const std::string& key)
{
    int row = -1;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (!key.empty() && keys_[i] == key) row = static_cast<int>(i);
    setCurrentRow(row);
}

TQelCheckListBox::TQelCheckListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
        if (!fromCode_) UserChanged();
    });
    WatchDictionaryChanges(this);
}

void TQelCheckListBox::LocalRefresh()
{
    // The ticks are carried over by key, so they survive a changed order of lines; a key no longer
    // present drops out of the value.
    std::string keep = GetValue();
    Guarded(fromCode_, [&] {
        clear();
        keys_.clear();
        for (const auto& entry : dict_.Load()) {
            keys_.push_back(entry.key);
            // The item joins the list at construction, so its flag and check changes below already
            // raise itemChanged; Guarded keeps them from UserChanged.
            auto* item = new QListWidgetItem(Q(entry.text), this);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    });
    SetValue(keep);
}

// Joins the ticked keys in list order, whatever order SetValue was given: after "C;A" on a list A,
// B, C the result is "A;C".
std::string TQelCheckListBox::GetValue() const
{
    std::string out;
    for (int i = 0; i < count(); ++i)
        if (Checked(i)) out += (out.empty() ? "" : ";") + keys_[static_cast<std::size_t>(i)];
    return out;
}

void TQelCheckListBox::SetValue(const std::string& keys)
{
    auto wanted = SplitControlKeys(keys);
    Guarded(fromCode_, [&] {
        for (int i = 0; i < count(); ++i) {
            bool on = std::find(wanted.begin(), wanted.end(), keys_[static_cast<std::size_t>(i)]) != wanted.end();
            item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
    });
}

bool TQelCheckListBox::Checked(int index) const
{
    auto* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

// Not guarded: a box that really changes counts as a user's change, so it reaches the bound field
// and OnChange. AllCheck on three unticked lines thus reports three times.
void TQelCheckListBox::SetChecked(int index, bool checked)
{
    if (auto* it = item(index)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TQelCheckListBox::SetItemEnabled(int index, bool enabled)
{
    if (auto* it = item(index))
        it->setFlags(enabled ? it->flags() | Qt::ItemIsEnabled : it->flags() & ~Qt::ItemIsEnabled);
}

void TQelCheckListBox::AllCheck()
{
    for (int i = 0; i < count(); ++i) SetChecked(i, true);
}

void TQelCheckListBox::ClearChecked()
{
    for (int i = 0; i < count(); ++i) SetChecked(i, false);
}

void TQelCheckListBox::RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object)
{
    field_ = field;
    auto* bound = BindOpenDataField(object_, sub_, object, field_, [this](TQelOpenDataField& changed) {
        SetValue(changed.AsString());
    });
    if (!bound) return;
    auto& f = *bound;
    // A filled field sets the ticks; an empty one receives the keys ticked now.
    if (!f.IsEmpty()) SetValue(f.AsString());
    else f.SetAsString(GetValue());
}

void TQelCheckListBox::UserChanged()
{
    if (object_) object_->FieldByName(field_).SetAsString(GetValue());
    if (OnChange) OnChange(*this);
}

void TQelDBCheckListBox::SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName)
{
    link_.Bind(dataSet, fieldName, [this] { ReadData(); });
}

void TQelDBCheckListBox::ReadData() { SetValue(link_.Value().AsString()); }

void TQelDBCheckListBox::UserChanged()
{
    std::string v = GetValue();
    link_.WriteText(v);
    TQelCheckListBox::UserChanged();
}

// ---------------------------------------------------------------------- edits

TQelEdit::TQelEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString&) { TextChanged(); });
}

void TQelEdit::TextChanged()
{
    if (fromField_) return;
    // The handler first: it still reads the field's old value.
    if (OnChange) OnChange(*this);
    SendToDataOpenObject();
}

void TQelEdit::RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object, QLabel* label)
{
    field_ = field;
    if (label) label->setBuddy(this);
    auto* bound = BindOpenDataField(object_, sub_, object, field_, [this](TQelOpenDataField& changed) {
        // Our own store comes back here: leave the text (and the cursor) be.
        QString value = Q(changed.AsString());
        if (value != text()) Guarded(fromField_, [&] { setText(value); });
    });
    if (!bound) return;
    auto& f = *bound;
    if (!f.IsEmpty()) Guarded(fromField_, [&] { setText(Q(f.AsString())); });
    else SendToDataOpenObject();
}

void TQelEdit::SendToDataOpenObject()
{
    if (object_) object_->FieldByName(field_).SetAsString(S(text()));
}

std::int64_t TQelEdit::GetAsInteger() const { return ToInt(S(text().trimmed())); }

// Goes through textChanged like typing, so OnChange runs and the bound field is stored when the
// text differs.
void TQelEdit::SetAsInteger(std::int64_t value) { setText(QString::number(value)); }

TQelDBEdit::TQelDBEdit(QWidget* parent) : QLineEdit(parent)
{
    // A value the field refuses (an unparsable number) is reported; the
    // typed text and the pending edit stay for correction.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        try {
            UpdateRecord();
        } catch (const SilentAbort&) {
        } catch (const std::exception& e) {
            ShowActionError(e);
        }
    });
}

void TQelDBEdit::SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName)
{
    link_.Bind(dataSet, fieldName, [this] {
        DataSetField* f = link_.Field();
        // Dates and times show in the field's display format (the program's
        // format where the form gives none), as the grids show them.
        const bool data = f && (f->DataType() == TFieldType::ftDateTime || f->DataType() == TFieldType::ftDate ||
                                f->DataType() == TFieldType::ftTime);
        // The same text is not set again: a list moved from row to row keeps
        // its unchanged boxes as they are.
        const QString shown = f ? Q(data ? f->DisplayText() : f->AsString()) : QString();
        if (shown != text()) setText(shown);
        // Only a text's size is its length; a number's is its scale.
        if (f && f->Size() > 0 && f->DataType() == TFieldType::ftString) setMaxLength(f->Size());
    });
}

void TQelDBEdit::SetAutoSize(bool value)
{
    if (autoSize_ == value) return;
    autoSize_ = value;
    ApplyAutoSize();
}

void TQelDBEdit::ApplyAutoSize()
{
    if (autoSize_) {
        // Fixes the minimum and the maximum height together, which is why switching off has to
        // release both.
        setFixedHeight(sizeHint().height());
    } else {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void TQelDBEdit::changeEvent(QEvent* event)
{
    // The base class goes first, so that sizeHint is taken with the new font.
    QLineEdit::changeEvent(event);
    if (autoSize_ && event->type() == QEvent::FontChange) ApplyAutoSize();
}

// Called when editing finishes. It first compares the typed text with the field, so leaving an
// unchanged box does not put the dataset into editing; an emptied box is written as NULL by
// WriteText.
void TQelDBEdit::UpdateRecord()
{
    DataSetField* f = link_.Field();
    if (isReadOnly() || !f) return;
    std::string t = S(text());
    if (t == link_.Value().AsString()) return;
    // A date left as it is shown is no change.
    const bool data = f->DataType() == TFieldType::ftDateTime || f->DataType() == TFieldType::ftDate ||
                      f->DataType() == TFieldType::ftTime;
    if (data && t == f->DisplayText()) return;
    link_.WriteText(t);
}

TQelCheckBox::TQelCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (fromField_) return;
        // The handler runs before the store, so it can still read the old value of the bound
        // field; the combo works the other way round.
        if (OnChange) OnChange(*this);
        if (object_) object_->FieldByName(field_).SetAsBoolean(on);
    });
}

void TQelCheckBox::RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object, QLabel* label)
{
    field_ = field;
    if (label) label->setBuddy(this);
    auto* bound = BindOpenDataField(object_, sub_, object, field_, [this](TQelOpenDataField& changed) {
        Guarded(fromField_, [&] { setChecked(changed.AsBoolean()); });
    });
    if (!bound) return;
    auto& f = *bound;
    if (!f.IsEmpty()) Guarded(fromField_, [&] { setChecked(f.AsBoolean()); });
    else f.SetAsBoolean(isChecked());
}

TQelDBCheckBox::TQelDBCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        if (fromField_)
            return;
        // Without a text for the ticked state the field is treated as boolean. After
        // SetValues("T", "N") a tick writes T and clearing it writes N.
        if (checked_.empty())
            link_.Write(Variant(on));
        else
            link_.Write(Variant(on ? checked_ : unchecked_));
    });
}

void TQelDBCheckBox::SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName)
{
    link_.Bind(dataSet, fieldName, [this] { ReadField(); });
}

void TQelDBCheckBox::SetValues(const std::string& checked, const std::string& unchecked)
{
    checked_ = checked;
    unchecked_ = unchecked;
    ReadField();
}

void TQelDBCheckBox::ReadField()
{
    Guarded(fromField_, [&] {
        const Variant v = link_.Value();
        // Both sides are trimmed, so a blank-padded "T  " still counts as ticked. In text mode
        // NULL and any other text show as unticked.
        setChecked(checked_.empty() ? v.AsBoolean() : !v.IsNull() && Trim(v.AsString()) == Trim(checked_));
    });
}

// -------------------------------------------------------------- radio groups

TQelRadioGroup::TQelRadioGroup(QWidget* parent) : QGroupBox(parent), buttons_(new QButtonGroup(this))
{
    new QGridLayout(this);
    // A switch of buttons raises this twice, once for the button going off and once for the one
    // going on; only the latter is reported.
    connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on && !fromCode_) UserChanged();
    });
}

void TQelRadioGroup::Rebuild(const std::vector<std::string>& texts)
{
    // The choice is kept by index, not by text: after a shorter list it may match no button, and
    // then none is selected.
    int keep = ItemIndex();
    Guarded(fromCode_, [&] {
        for (auto* b : buttons_->buttons()) {
            // Old buttons are deleted at once, which also takes them out of the grid, so the new
            // ones can use the same cells.
            buttons_->removeButton(b);
            delete b;
        }
        auto* grid = static_cast<QGridLayout*>(layout());
        // Rounds up and fills column by column: five texts in two columns give (5 + 2 - 1) / 2 = 3
        // rows, so item 3 lands in row 0, column 1.
        int rows = (static_cast<int>(texts.size()) + columns_ - 1) / std::max(columns_, 1);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto* b = new QRadioButton(Q(texts[i]), this);
            buttons_->addButton(b, static_cast<int>(i));
            int idx = static_cast<int>(i);
            grid->addWidget(b, rows ? idx % rows : 0, rows ? idx / rows : 0);
        }
    });
    SetItemIndex(keep);
}

void TQelRadioGroup::SetItems(const std::vector<std::string>& items) { Rebuild(items); }

void TQelRadioGroup::SetColumns(int columns)
{
    columns_ = std::max(columns, 1);
    std::vector<std::string> texts;
    // The captions are copied out before Rebuild deletes the buttons that hold them.
    for (auto* b : buttons_->buttons()) texts.push_back(S(b->text()));
    Rebuild(texts);
}

int TQelRadioGroup::ItemIndex() const { return buttons_->checkedId(); }

void TQelRadioGroup::SetItemIndex(int index)
{
    Guarded(fromCode_, [&] {
        if (auto* b = buttons_->button(index)) {
            b->setChecked(true);
        } else if (auto* c = buttons_->checkedButton()) {
            // An exclusive group does not let its checked button be cleared, so exclusivity is
            // lifted for that one step.
            buttons_->setExclusive(false);
            c->setChecked(false);
            buttons_->setExclusive(true);
        }
    });
}

std::string TQelRadioGroup::ItemText() const
{
    auto* b = buttons_->checkedButton();
    return b ? S(b->text()) : std::string();
}

void TQelRadioGroup::RegisterOpenDataObject(const std::string& textField, const std::string& indexField,
                                            TQelOpenDataObject* object)
{
    textField_ = textField;
    indexField_ = indexField;
    auto* bound = BindOpenDataField(object_, sub_, object, indexField_, [this](TQelOpenDataField& changed) {
        SetItemIndex(changed.IsEmpty() ? -1 : static_cast<int>(changed.AsInteger()));
    });
    if (!bound) return;
    auto& f = *bound;
    if (!f.IsEmpty()) SetItemIndex(static_cast<int>(f.AsInteger()));
}

void TQelRadioGroup::UserChanged()
{
    if (object_) {
        // Text first, then index, so a listener on the index field finds the text that belongs to
        // it.
        object_->FieldByName(textField_).SetAsString(ItemText());
        object_->FieldByName(indexField_).SetAsInteger(ItemIndex());
    }
    if (OnChange) OnChange(*this);
}

void TQelDBRadioGroup::SetLocalDictionary(const std::vector<std::string>& lines)
{
    lines_ = lines;
    LocalRefresh();
}

void TQelDBRadioGroup::LocalRefresh()
{
    std::vector<std::string> texts;
    keys_.clear();
    for (const auto& item : ParseDictionaryLines(lines_)) {
        keys_.push_back(item.key);
        texts.push_back(item.text);
    }
    Rebuild(texts);
    // Rebuild kept the old index, which may now stand for another key, so the choice is read again
    // from the field.
    ReadField();
}

void TQelDBRadioGroup::SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName)
{
    link_.Bind(dataSet, fieldName, [this] { ReadField(); });
}

void TQelDBRadioGroup::ReadField()
{
    if (!link_.Field()) return;
    std::string v = link_.Value().AsString();
    int index = -1;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == v) index = static_cast<int>(i);
    SetItemIndex(index);
}

std::string TQelDBRadioGroup::GetValue() const
{
    int i = ItemIndex();
    return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[static_cast<std::size_t>(i)] : std::string();
}

void TQelDBRadioGroup::UserChanged()
{
    link_.Write(Variant(GetValue()));
    TQelRadioGroup::UserChanged();
}

// --------------------------------------------------------------------- dates

TQelDate::TQelDate(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat("dd.MM.yyyy");  // four-digit years
    setCalendarPopup(true);
    // The minimum date, day zero of TDateTime, stands for no date: the box then shows the blank
    // special text and GetDate gives 0. It is set before the signal is connected, so building the
    // control reports no change.
    setMinimumDate(QDate(1899, 12, 30));
    setSpecialValueText(" ");
    setDate(minimumDate());
    // Focus comes by Tab or click but not by the wheel, which wheelEvent relies on.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate&) {
        if (!fromCode_) UserChanged();
    });
}

TDateTime TQelDate::GetDate() const { return date() == minimumDate() ? 0 : FromQDate(date()); }

void TQelDate::stepBy(int steps)
{
    // A step in either direction from the blank state starts at today.
    if (date() == minimumDate() && steps != 0) {
        setDate(QDate::currentDate());
        return;
    }
    // The day and the month carry into the month and the year: a step down
    // from the 1st of January is the 31st of December of the year before.
    const Section section = currentSection();
    if (steps != 0 && (section == DaySection || section == MonthSection)) {
        // addMonths stays within the target month: 31 January plus one month gives the last day of
        // February.
        const QDate d = section == DaySection ? date().addDays(steps) : date().addMonths(steps);
        // The lower bound is one day above the minimum, since reaching the minimum itself would
        // blank the box: a day down from 31.12.1899 stays there.
        setDate(std::clamp(d, minimumDate().addDays(1), maximumDate()));
        // Keeps the same part selected, so the next step changes the day or month again.
        setSelectedSection(section);
        return;
    }
    QDateEdit::stepBy(steps);
}

void TQelDate::mousePressEvent(QMouseEvent* event)
{
    Guarded(klikniecie_, [&] { QDateEdit::mousePressEvent(event); });
}

QAbstractSpinBox::StepEnabled TQelDate::stepEnabled() const
{
    // The spin box takes a click in the text of a box with a calendar for
    // its down button: a click only places the cursor.
    if (klikniecie_)
        return StepNone;
    const Section section = currentSection();
    // The blank state and the other sections keep the standard rule. For day and month the whole
    // date is compared with its limits, matching the carry and the clamp in stepBy, so a step up
    // from the 31st remains possible.
    if (date() == minimumDate() || (section != DaySection && section != MonthSection))
        return QDateEdit::stepEnabled();
    StepEnabled enabled = StepNone;
    if (date() > minimumDate().addDays(1))
        enabled |= StepDownEnabled;
    if (date() < maximumDate())
        enabled |= StepUpEnabled;
    return enabled;
}

void TQelDate::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        // An ignored event passes to the parent, so a wheel turned over an unfocused date can
        // scroll the form instead of changing the value.
        event->ignore();
        return;
    }
    QDateEdit::wheelEvent(event);
}

void TQelDate::SetDate(TDateTime value)
{
    // 0 shows the blank state; otherwise the time part is dropped before conversion.
    Guarded(fromCode_, [&] { setDate(value == 0 ? minimumDate() : ToQDate(DateOf(value))); });
}

void TQelDate::SetMaxDate(TDateTime value) { setMaximumDate(value == 0 ? QDate(9999, 12, 31) : ToQDate(value)); }

void TQelDate::RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object)
{
    field_ = field;
    auto* bound = BindOpenDataField(object_, sub_, object, field_, [this](TQelOpenDataField& changed) {
        SetDate(changed.AsDateTime());
    });
    if (!bound) return;
    auto& f = *bound;
    if (!f.IsEmpty()) SetDate(f.AsDateTime());
    else if (GetDate() != 0) f.SetAsDateTime(GetDate());
}

void TQelDate::UserChanged()
{
    if (object_) {
        TDateTime d = GetDate();
        // A blank box empties the field rather than storing 0 as a date.
        if (d == 0) object_->FieldByName(field_).Clear();
        else object_->FieldByName(field_).SetAsDateTime(d);
    }
    if (OnChange) OnChange(*this);
}

void TQelDBDate::SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName)
{
    link_.Bind(dataSet, fieldName, [this] { SetDate(link_.Value().IsNull() ? 0 : link_.Value().AsDateTime()); });
}

void TQelDBDate::UserChanged()
{
    TDateTime d = GetDate();
    // No date is written as NULL, the same state the link's callback shows as blank.
    link_.Write(d == 0 ? Variant() : Variant::FromDateTime(d));
    TQelDate::UserChanged();
}

TQelDateTimePicker::TQelDateTimePicker(QWidget* parent) : QDateTimeEdit(parent)
{
    setDisplayFormat("dd.MM.yyyy HH:mm");
    setCalendarPopup(true);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime&) {
        if (!fromCode_ && object_) object_->FieldByName(field_).SetAsDateTime(GetDateTime());
    });
}

TDateTime TQelDateTimePicker::GetDateTime() const
{
    QDateTime dt = dateTime();
    QTime t = dt.time();
    return FromQDate(dt.date()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

void TQelDateTimePicker::SetDateTime(TDateTime value)
{
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(value, h, m, s, ms);
    Guarded(fromCode_, [&] { setDateTime(QDateTime(ToQDate(DateOf(value)), QTime(h, m, s, ms))); });
}

void TQelDateTimePicker::RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object)
{
    field_ = field;
    auto* bound = BindOpenDataField(object_, sub_, object, field_, [this](TQelOpenDataField& changed) {
        SetDateTime(changed.AsDateTime());
    });
    if (!bound) return;
    auto& f = *bound;
    // This box has no blank state, so an empty field takes the shown moment at once.
    if (!f.IsEmpty()) SetDateTime(f.AsDateTime());
    else f.SetAsDateTime(GetDateTime());
}

// --------------------------------------------------------------------- memos

TQelMemo::TQelMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!fromCode_) UserChanged();
    });
}

void TQelMemo::SetReadOnly(bool value)
{
    if (isReadOnly() != value) setReadOnly(value);
}

void TQelMemo::SetText(const std::string& text)
{
    // A change stored in a bound field comes back through the listener; leaving equal text alone
    // keeps the cursor and the undo history.
    if (Text() == text) return;
    Guarded(fromCode_, [&] { setPlainText(Q(text)); });
}

void TQelMemo::RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object)
{
    field_ = field;
    auto* bound = BindOpenDataField(object_, sub_, object, field_, [this](TQelOpenDataField& changed) {
        SetText(changed.AsString());
    });
    if (!bound) return;
    auto& f = *bound;
    if (!f.IsEmpty()) SetText(f.AsString());
}

void TQelMemo::UserChanged()
{
    if (object_) object_->FieldByName(field_).SetAsString(Text());
}

// A line in square brackets starts a new text and is itself discarded; whatever precedes the first
// one is skipped. Blank lines inside a text stay, those at its start and end go: "[a]", "x", "",
// "y", "" gives "x", an empty line and "y". A file that cannot be opened gives no texts.
std::vector<std::string> ReadPromptFile(const std::string& fileName)
{
    std::vector<std::string> texts;
    std::ifstream in(fileName);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[' && line.back() == ']') {
            texts.emplace_back();
            inSection = true;
            continue;
        }
        if (!inSection) continue;
        auto& t = texts.back();
        t += (t.empty() ? "" : "\n") + line;
    }
    for (auto& t : texts)
        while (!t.empty() && t.back() == '\n') t.pop_back();
    return texts;
}

std::vector<std::string> TQelMemo::PromptTexts() const
{
    std::vector<std::string> texts;
    if (!PopupDataAdress.empty())
        if (auto* store = CurrentMemoPromptStore()) texts = store->PromptTexts(PopupDataAdress);
    if (!PromptFile.empty())
        for (auto& t : ReadPromptFile(PromptFile)) texts.push_back(std::move(t));
    return texts;
}

// Throws without the right, and does nothing when there is no store, no address or no text. It
// works from the store's own list, so texts from PromptFile are not copied into it, and a text
// already present is not added twice.
void TQelMemo::AddCurrentTextToPrompts()
{
    if (!ControlUserHasRight("ADMINISTRACYJNE", "MEMOPOPUP", "YES"))
        throw Error("Brak uprawnień do zmiany podpowiedzi");
    auto* store = CurrentMemoPromptStore();
    if (!store || PopupDataAdress.empty() || Text().empty()) return;
    auto texts = store->PromptTexts(PopupDataAdress);
    if (std::find(texts.begin(), texts.end(), Text()) == texts.end()) texts.push_back(Text());
    store->SavePromptTexts(PopupDataAdress, texts);
}

void TQelMemo::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu from createStandardContextMenu belongs to the caller; exec blocks until it closes,
    // so it can be freed at the end of the method.
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    auto texts = PromptTexts();
    if (!texts.empty() && !isReadOnly()) {
        menu->addSeparator();
        for (const auto& t : texts) {
            // Only the caption is shortened to 60 characters on one line; the action inserts the
            // whole text at the cursor.
            QString caption = Q(t).left(60).replace('\n', ' ');
            menu->addAction(caption, this, [this, t] { insertPlainText(Q(t)); });
        }
    }
    menu->exec(event->globalPos());
}

void TQelDBMemo::SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName)
{
    link_.Bind(dataSet, fieldName, [this] { SetText(link_.Value().AsString()); });
}

void TQelDBMemo::UserChanged()
{
    std::string t = Text();
    link_.WriteText(t);
    TQelMemo::UserChanged();
}

// Names the field's address and, where the dataset has such fields, who created and last changed
// the record and when. An audit line is left out only if both its fields are missing; a missing
// user or an absent time just leaves its part out.
std::string TQelDBMemo::DescriptionText() const
{
    DataSetField* f = link_.Field();
    if (!f) return {};
    auto& ds = *link_.DataSet();
    std::string text = "Pole: " + ds.FieldAddressOf(f->Index());
    auto audit = [&](const std::string& caption, const std::string& who, const std::string& when) {
        DataSetField* w = ds.FindField(who);
        DataSetField* t = ds.FindField(when);
        if (!w && !t) return;
        text += kMessageLineBreak + caption + (w ? w->AsString() : std::string()) + (t && !t->IsNull() ? ", " + t->DisplayText() : std::string());
    };
    audit("Utworzył: ", ds.WhoCreatedFieldName, ds.WhenCreatedFieldName);
    audit("Zmieniał: ", ds.WhoModifiedFieldName, ds.WhenModifiedFieldName);
    return text;
}

void TQelDBMemo::ShowDesription()
{
    ShowInfoOptions options;
    options.caption = "Opis pola";
    options.onlyOK = true;
    ShowInfo(DescriptionText(), options);
}

// ------------------------------------------------------- buttons and boxes

TQelBitBtn::TQelBitBtn(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { Click(); });
}

// OnClick replaces everything else. Then comes the menu: a single entry is run directly, several
// are shown below the button, and an empty menu falls through to Action.
void TQelBitBtn::Click()
{
    if (OnClick) {
        OnClick(*this);
        return;
    }
    if (PopupMenu) {
        auto actions = PopupMenu->actions();
        if (actions.size() == 1) {
            actions.front()->trigger();
            return;
        }
        if (actions.size() > 1) {
            PopupMenu->popup(mapToGlobal(rect().bottomLeft()));
            return;
        }
    }
    if (Action) Action->trigger();
}

TQelScrollBox::TQelScrollBox(QWidget* parent) : QScrollArea(parent) { setWidgetResizable(true); }

void TQelScrollBox::SetReadOnly(bool value)
{
    if (readOnly_ == value) return;
    readOnly_ = value;
    if (widget()) SetControlReadOnly(widget(), value);
}

void TQelScrollBox::QeAction(TQelCustomAction* action)
{
    if (action) action->LinkControl(this);
}

void TQelScrollBox::SetZmianyProjektu(bool value)
{
    zmiany_ = value;
    if (value && GdyZmianyProjektu) GdyZmianyProjektu(*this);
}

// ------------------------------------------------------------ buttoned edit

TQelButtonedEdit::TQelButtonedEdit(QWidget* parent)
    : QLineEdit(parent), cond_(std::make_unique<SqlConditionRecord>())
{
    // The text cannot be typed, it only comes from code. This Qt state is separate from readOnly_,
    // which SetReadOnly uses to switch the two buttons off.
    setReadOnly(true);
    menu_ = new QMenu(this);
    left_ = addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    left_->setToolTip("Wybierz");
    right_ = addAction(style()->standardIcon(QStyle::SP_DialogDiscardButton), QLineEdit::TrailingPosition);
    right_->setToolTip("Wyczyść");
    connect(left_, &QAction::triggered, this, [this] { LeftClick(); });
    connect(right_, &QAction::triggered, this, [this] { RightClick(); });
}

TQelButtonedEdit::~TQelButtonedEdit() = default;

void TQelButtonedEdit::SetData(const Variant& key, const std::string& text)
{
    key_ = key;
    setText(Q(text));
    WriteOpenData();
}

// Changes the key alone; the shown text stays and is stored with it.
void TQelButtonedEdit::SetKeyValue(const Variant& key)
{
    key_ = key;
    WriteOpenData();
}

void TQelButtonedEdit::SetLeftButtonVisible(bool visible) { left_->setVisible(visible); }
void TQelButtonedEdit::SetRightButtonVisible(bool visible) { right_->setVisible(visible); }
bool TQelButtonedEdit::LeftButtonVisible() const { return left_->isVisible(); }
bool TQelButtonedEdit::RightButtonVisible() const { return right_->isVisible(); }

void TQelButtonedEdit::SetReadOnly(bool value)
{
    readOnly_ = value;
    left_->setEnabled(!value);
    right_->setEnabled(!value);
}

void TQelButtonedEdit::ClearDictMenu() { menu_->clear(); }

void TQelButtonedEdit::NewDictMenuItem(const Variant& key, const std::string& caption)
{
    auto* a = menu_->addAction(Q(caption));
    a->setData(Q(key.AsString()));
    // The key is captured as a Variant, so a pick passes on its original kind and not the text
    // kept in the action.
    connect(a, &QAction::triggered, this, [this, key, caption] { SetData(key, caption); });
}

void TQelButtonedEdit::LeftClick()
{
    if (readOnly_) return;
    if (OnLeftButtonClick) OnLeftButtonClick(*this);
    else if (!menu_->isEmpty()) menu_->popup(mapToGlobal(rect().bottomLeft()));
}

void TQelButtonedEdit::RightClick()
{
    if (readOnly_) return;
    // A handler comes first; without it, a condition store being set decides whether the condition
    // or the dictionary entry is cleared.
    if (OnRightButtonClick) OnRightButtonClick(*this);
    else if (store_) ClearCondData();
    else ClearDictData();
}

void TQelButtonedEdit::RegisterOpenDataObject(const std::string& nameField, const std::string& keyField,
                                              TQelOpenDataObject* object)
{
    object_ = object;
    nameField_ = nameField;
    keyField_ = keyField;
    sub_.Reset();
    if (!object_) return;
    auto& k = object_->FieldByName(keyField_);
    auto read = [this] {
        Guarded(fromCode_, [&] {
            key_ = object_->FieldByName(keyField_).Value();
            setText(Q(object_->FieldByName(nameField_).AsString()));
        });
    };
    // Only the key field is watched; name and key are both read again when it changes.
    sub_ = k.Subscribe([read](TQelOpenDataField&) { read(); });
    read();
}

void TQelButtonedEdit::WriteOpenData()
{
    // fromCode_ is set while read copies the fields into the box, so they are not written back.
    if (!object_ || fromCode_) return;
    // The name goes first because a listener on the key field, such as the one made by
    // RegisterOpenDataObject, reads the name as soon as the key changes.
    object_->FieldByName(nameField_).SetAsString(S(text()));
    auto sub = std::move(sub_);
    if (key_.IsNull()) object_->FieldByName(keyField_).Clear();
    else object_->FieldByName(keyField_).SetAsInteger(key_.AsInteger());
    sub_ = std::move(sub);
}

// Saved condition mode.

void TQelButtonedEdit::SetConditionMode(SqlConditionStore* store, const std::string& kind, const std::string& subKind,
                                        const SqlConditionScope& scope)
{
    store_ = store;
    kind_ = kind;
    subKind_ = subKind;
    scope_ = scope;
    ClearCondData();
}

bool TQelButtonedEdit::IsCond() const { return !cond_->Text.empty(); }
// Key 0 marks a record not yet stored, so it needs saving even with no later edit; a stored one
// needs it only after a change.
bool TQelButtonedEdit::CondToSave() const { return IsCond() && (cond_->Key == 0 || condDirty_); }
bool TQelButtonedEdit::CondSaved() const { return cond_->Key != 0 && !condDirty_; }
const SqlConditionRecord& TQelButtonedEdit::Condition() const { return *cond_; }

void TQelButtonedEdit::LoadCondData(std::int64_t key)
{
    if (!store_) return;
    auto record = store_->Load(key);
    if (!record) throw Error("Brak warunku SQL o kluczu " + std::to_string(key));
    // Checked before cond_ is replaced, so an exception leaves the present condition in use.
    CheckSqlCondition(record->Text, scope_);
    *cond_ = *record;
    condDirty_ = false;
    ApplyCondition();
}

bool TQelButtonedEdit::NewCondData()
{
    // The right is checked before the dialog opens; a cancelled dialog leaves the present
    // condition as it was.
    CheckSqlConditionRight();
    std::string name, description, text;
    if (!SqlConditionDialog("N",
                            !DialogDescription.empty() ? DialogDescription
                                                       : kind_ + (subKind_.empty() ? "" : "/" + subKind_),
                            name, description, text, scope_))
        return false;
    *cond_ = SqlConditionRecord{};
    cond_->Kind = kind_;
    cond_->SubKind = subKind_;
    cond_->Name = name;
    cond_->Description = description;
    cond_->Text = text;
    condDirty_ = true;
    ApplyCondition();
    return true;
}

bool TQelButtonedEdit::UpdateCondData()
{
    if (!IsCond()) return false;
    // The dialog works on copies, so cancelling or closing without a change leaves the record and
    // condDirty_ alone.
    std::string name = cond_->Name, description = cond_->Description, text = cond_->Text;
    if (!SqlConditionDialog("E", DialogDescription.empty() ? kind_ : DialogDescription, name, description, text,
                            scope_))
        return false;
    if (name == cond_->Name && description == cond_->Description && text == cond_->Text) return false;
    // Asked for only after a real change, so a user without the right can still open the condition
    // and look at it.
    CheckSqlConditionRight();
    cond_->Name = name;
    cond_->Description = description;
    cond_->Text = text;
    condDirty_ = true;
    ApplyCondition();
    return true;
}

void TQelButtonedEdit::SaveCondData()
{
    if (!store_ || !IsCond()) return;
    CheckSqlConditionRight();
    CheckSqlCondition(cond_->Text, scope_);
    if (cond_->Name.empty()) throw Error("Podaj nazwę warunku SQL");
    store_->Save(*cond_);
    condDirty_ = false;
    // Runs after Save, so the box and the open-data object take the key the record holds by then.
    ApplyCondition();
}

void TQelButtonedEdit::DeleteCondData()
{
    if (!store_ || cond_->Key == 0) return;
    CheckSqlConditionRight();
    // A refusal leaves by SilentAbort, so code after the call does not run either.
    if (!AskYesNo("Usunąć warunek SQL \"" + cond_->Name + "\"?")) throw SilentAbort();
    store_->Delete(cond_->Key);
    ClearCondData();
}

void TQelButtonedEdit::ClearCondData()
{
    *cond_ = SqlConditionRecord{};
    condDirty_ = false;
    condParams_.clear();
    ApplyCondition();
}

void TQelButtonedEdit::SetCondParams(const std::string& lines)
{
    condParams_ = FormatSqlParamValues(lines);
    if (object_) object_->FieldByName("SqlParams").SetAsString(condParams_);
}

// The list's filter object gets the condition and its values.
void TQelButtonedEdit::ApplyCondition()
{
    std::string shown = cond_->Name.empty() && IsCond() ? "(warunek bez nazwy)" : cond_->Name;
    setToolTip(Q(cond_->Description));
    if (object_) {
        // The condition and its values are stored before SetData writes name and key, so a
        // listener on the key field finds them in place. A condition without a name is shown as
        // unnamed, and key 0 becomes NULL.
        object_->FieldByName("Sql").SetAsString(cond_->Text);
        object_->FieldByName("SqlParams").SetAsString(condParams_);
    }
    SetData(cond_->Key ? Variant(cond_->Key) : Variant(), shown);
}

// ------------------------------------------------------ DB buttoned edit

void TQelDBButtonedEdit::SetDataField(TQelClientDataSet* dataSet, const std::string& keyField,
                                      const std::string& descriptionField)
{
    DescriptionDataField = descriptionField;
    keyLink_.Bind(dataSet, keyField, [this] { ReadFields(); });
}

void TQelDBButtonedEdit::ReadFields()
{
    auto* ds = keyLink_.DataSet();
    // A closed dataset or a missing description field gives an empty text; the key comes through
    // the link, which gives NULL when closed.
    DataSetField* d = ds && ds->Active() ? ds->FindField(DescriptionDataField) : nullptr;
    SetData(keyLink_.Value(), d ? d->AsString() : std::string());
}

void TQelDBButtonedEdit::WriteData(const Variant& key, const std::string& text)
{
    keyLink_.Write(key);
    auto* ds = keyLink_.DataSet();
    if (DataSetField* d = ds && ds->Active() ? ds->FindField(DescriptionDataField) : nullptr) {
        // Only a stored data field takes the text; a lookup or calculated description is left to
        // the dataset.
        if (d->FieldKind() == TFieldKind::fkData) d->SetValue(text.empty() ? Variant() : Variant(text));
    }
    SetData(key, text);
}

} // namespace qel
