#pragma once
// The framework's controls: dictionary lists, edits, check boxes, radio
// groups, dates, memos, buttons and boxes. Plain variants follow a field of
// a TQelOpenDataObject, DB variants a field of a client dataset; every one
// can follow an action (TQelCustomAction::LinkControl).
#include "QelActions.h"
#include "QelControlLinks.h"
#include "QelDateTime.h"
#include "QelSqlConditions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QMenu;

namespace qel {

class TQelCustomAction;

// Key and description of "key=description" lines (a line without "=" is both).
struct DictionaryItem {
    std::string key;
    std::string text;
};
std::vector<DictionaryItem> ParseDictionaryLines(const std::vector<std::string>& lines);

// A named program dictionary or local lines, reloaded on a dictionary change.
class DictionaryBinding {
public:
    std::string Dictionary;
    std::string Group;
    std::vector<std::string> LocalDictionary;
    std::vector<DictionaryItem> Load() const;
    bool Concerns(const QString& group, const QString& name) const;
};

// The dictionary side of the controls that list one (combo box, list boxes):
// the setters reload the items, and so does a change of the dictionary
// announced to the program. Control provides LocalRefresh().
template <class Control>
class DictionaryItems {
public:
    void SetDictionary(const std::string& name)
    {
        dict_.Dictionary = name;
        Reload();
    }
    void SetLocalDictionary(const std::vector<std::string>& lines)
    {
        dict_.Dictionary.clear();
        dict_.LocalDictionary = lines;
        Reload();
    }
    void SetGroup(const std::string& group)
    {
        dict_.Group = group;
        Reload();
    }

protected:
    // Called from the control's constructor; the connection ends with it.
    void WatchDictionaryChanges(Control* control)
    {
        QObject::connect(&DictionaryNotifier::Instance(), &DictionaryNotifier::dictionaryChanged, control,
                         [this](const QString& group, const QString& name) {
                             if (dict_.Concerns(group, name)) Reload();
                         });
    }

    DictionaryBinding dict_;

private:
    void Reload() { static_cast<Control*>(this)->LocalRefresh(); }
};

class TQelComboBox : public QComboBox, public DictionaryItems<TQelComboBox> {
    Q_OBJECT
public:
    explicit TQelComboBox(QWidget* parent = nullptr);

    // As wide as its longest item when there is room, but never asking for
    // more than about thirty characters: a long dictionary text does not
    // widen its window past the screen.
    QSize minimumSizeHint() const override;

    const std::string& Dictionary() const { return dict_.Dictionary; }
    // Reloads the items keeping the selected key (the initial one when none).
    void LocalRefresh();
    std::string GetValue() const;
    std::string GetName() const;
    std::int64_t GetIValue() const;
    // Selection from code: the change handler does not run.
    void SetValue(const std::string& key);
    void SetIValue(std::int64_t key) { SetValue(std::to_string(key)); }
    void SetInit(const std::string& key);
    const std::string& Init() const { return init_; }
    bool GetReadOnly() const { return !isEnabled(); }
    void SetItemEnabled(int index, bool enabled);
    int KeyIndex(const std::string& key) const;
    // Lines key, "=", colour (a decimal Windows RGB value): the items of
    // those keys are shown on that colour.
    void SetColorList(const std::vector<std::string>& lines);
    const std::vector<std::string>& ColorList() const { return colorList_; }

    // Description and key fields filled together (empty when nothing chosen).
    void RegisterOpenDataObject(const std::string& descriptionField, const std::string& keyField, QLabel* label,
                                TQelOpenDataObject* object);

    // The user changed the selection.
    std::function<void(TQelComboBox&)> OnChange;

protected:
    virtual void UserChanged();
    void SelectKey(const std::string& key);

private:
    void ReadOpenData();

    void ApplyColors();

    std::vector<std::string> keys_;
    std::vector<std::string> colorList_;
    std::string init_;
    bool fromCode_ = false;
    TQelOpenDataObject* object_ = nullptr;
    std::string descField_, keyField_;
    FieldSubscription keySub_;
};

class TQelDBComboBox : public TQelComboBox {
    Q_OBJECT
public:
    explicit TQelDBComboBox(QWidget* parent = nullptr) : TQelComboBox(parent) {}
    void SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName);
    DataFieldLink& Link() { return link_; }

protected:
    void UserChanged() override;

private:
    DataFieldLink link_;
};

class TQelListBox : public QListWidget, public DictionaryItems<TQelListBox> {
    Q_OBJECT
public:
    explicit TQelListBox(QWidget* parent = nullptr);
    void LocalRefresh();
    std::string GetValue() const;
    std::string GetName() const;
    void SetValue(const std::string& key);

private:
    std::vector<std::string> keys_;
};

class TQelCheckListBox : public QListWidget, public DictionaryItems<TQelCheckListBox> {
    Q_OBJECT
public:
    explicit TQelCheckListBox(QWidget* parent = nullptr);
    // Reloads the lines keeping the ticks of keys still present.
    void LocalRefresh();
    // The ticked keys in line order joined by ";" (empty when none).
    std::string GetValue() const;
    void SetValue(const std::string& keys);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    void SetItemEnabled(int index, bool enabled);
    void AllCheck();
    void ClearChecked();
    void RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object);

    std::function<void(TQelCheckListBox&)> OnChange;

protected:
    virtual void UserChanged();

private:
    std::vector<std::string> keys_;
    bool fromCode_ = false;
    TQelOpenDataObject* object_ = nullptr;
    std::string field_;
    FieldSubscription sub_;
};

class TQelDBCheckListBox : public TQelCheckListBox {
    Q_OBJECT
public:
    explicit TQelDBCheckListBox(QWidget* parent = nullptr) : TQelCheckListBox(parent) {}
    void SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName);
    // Reloads the ticks from the field.
    void ReadData();

protected:
    void UserChanged() override;

private:
    DataFieldLink link_;
};

class TQelEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQelEdit(QWidget* parent = nullptr);
    // The change handler runs first, then the text goes to the field, so the
    // handler still reads the value from before the change.
    void RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object, QLabel* label = nullptr);
    void SendToDataOpenObject();
    std::int64_t GetAsInteger() const;
    void SetAsInteger(std::int64_t value);

    std::function<void(TQelEdit&)> OnChange;

private:
    void TextChanged();

    TQelOpenDataObject* object_ = nullptr;
    std::string field_;
    FieldSubscription sub_;
    bool fromField_ = false;
};

class TQelDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQelDBEdit(QWidget* parent = nullptr);
    void SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName);
    // Writes the text into the field (also done when editing finishes).
    void UpdateRecord();
    void SetReadOnly(bool value) { setReadOnly(value); }
    // Not lockable: a panel's read-only switch leaves the edit as it is.
    bool Lockable() const { return ControlLockable(this); }
    void SetLockable(bool value) { SetControlLockable(this, value); }
    // The height follows the font instead of the bounds given.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

protected:
    void changeEvent(QEvent* event) override;

private:
    void ApplyAutoSize();

    DataFieldLink link_;
    bool autoSize_ = false;
};

class TQelCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TQelCheckBox(QWidget* parent = nullptr);
    void RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object, QLabel* label = nullptr);
    std::function<void(TQelCheckBox&)> OnChange;

private:
    TQelOpenDataObject* object_ = nullptr;
    std::string field_;
    FieldSubscription sub_;
    bool fromField_ = false;
};

class TQelDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TQelDBCheckBox(QWidget* parent = nullptr);
    void SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName);
    void SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }
    void SetAlignment(Qt::LayoutDirection alignment) { setLayoutDirection(alignment); }
    // The texts stored for ticked and not ticked ("G" and " ", say); the box
    // is ticked only by the first. Unset: a boolean ("T"/"N").
    void SetValues(const std::string& checked, const std::string& unchecked);

private:
    void ReadField();

    DataFieldLink link_;
    bool fromField_ = false;
    std::string checked_, unchecked_;
};

class TQelRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TQelRadioGroup(QWidget* parent = nullptr);
    void SetCaption(const std::string& caption) { setTitle(QString::fromStdString(caption)); }
    void SetItems(const std::vector<std::string>& items);
    void SetColumns(int columns);
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string ItemText() const;
    // Item text into the first field, index into the second.
    void RegisterOpenDataObject(const std::string& textField, const std::string& indexField,
                                TQelOpenDataObject* object);
    std::function<void(TQelRadioGroup&)> OnChange;

protected:
    virtual void UserChanged();
    void Rebuild(const std::vector<std::string>& texts);

private:
    QButtonGroup* buttons_;
    int columns_ = 1;
    bool fromCode_ = false;
    TQelOpenDataObject* object_ = nullptr;
    std::string textField_, indexField_;
    FieldSubscription sub_;
};

// Radio group over a local dictionary, storing the chosen key in its field.
class TQelDBRadioGroup : public TQelRadioGroup {
    Q_OBJECT
public:
    explicit TQelDBRadioGroup(QWidget* parent = nullptr) : TQelRadioGroup(parent) {}
    void SetLocalDictionary(const std::vector<std::string>& lines);
    void LocalRefresh();
    void SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName);
    std::string GetValue() const;

protected:
    void UserChanged() override;

private:
    void ReadField();
    std::vector<std::string> lines_;
    std::vector<std::string> keys_;
    DataFieldLink link_;
};

// Date edit; an empty date (0) shows as a blank.
class TQelDate : public QDateEdit {
    Q_OBJECT
public:
    explicit TQelDate(QWidget* parent = nullptr);
    TDateTime GetDate() const;
    void SetDate(TDateTime value);
    void SetMaxDate(TDateTime value);
    std::string DialogTitle;
    void RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object);
    std::function<void(TQelDate&)> OnChange;

    // An empty date stepped (arrow keys, the wheel) starts at today, not at
    // the day after the empty value; the day and the month step across the
    // month's and the year's end.
    void stepBy(int steps) override;

protected:
    StepEnabled stepEnabled() const override;
    // A click in the field never steps the date.
    void mousePressEvent(QMouseEvent* event) override;
    virtual void UserChanged();
    // The wheel changes the date only while it has the focus: scrolling a
    // page over it leaves it alone.
    void wheelEvent(QWheelEvent* event) override;
    bool fromCode_ = false;

private:
    bool klikniecie_ = false;
    TQelOpenDataObject* object_ = nullptr;
    std::string field_;
    FieldSubscription sub_;
};

class TQelDBDate : public TQelDate {
    Q_OBJECT
public:
    explicit TQelDBDate(QWidget* parent = nullptr) : TQelDate(parent) {}
    void SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName);

protected:
    void UserChanged() override;

private:
    DataFieldLink link_;
};

// Date and time; read-only switching disables it.
class TQelDateTimePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit TQelDateTimePicker(QWidget* parent = nullptr);
    TDateTime GetDateTime() const;
    void SetDateTime(TDateTime value);
    void RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object);

private:
    bool fromCode_ = false;
    TQelOpenDataObject* object_ = nullptr;
    std::string field_;
    FieldSubscription sub_;
};

// Memo with a pop-up list of prompt texts: the stored texts of its address
// and the sections of a text file (one text per section).
class TQelMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TQelMemo(QWidget* parent = nullptr);
    void SetReadOnly(bool value);
    std::string Text() const { return toPlainText().toStdString(); }
    void SetText(const std::string& text);
    void RegisterOpenDataObject(const std::string& field, TQelOpenDataObject* object);

    std::string PopupDataAdress;
    std::string PromptFile;
    std::vector<std::string> PromptTexts() const;
    // Stores the current text among the prompts of its address (right
    // ADMINISTRACYJNE/MEMOPOPUP needed).
    void AddCurrentTextToPrompts();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    virtual void UserChanged();
    bool fromCode_ = false;

private:
    TQelOpenDataObject* object_ = nullptr;
    std::string field_;
    FieldSubscription sub_;
};

// Texts of a prompt file: the lines of each "[section]" as one text.
std::vector<std::string> ReadPromptFile(const std::string& fileName);

class TQelDBMemo : public TQelMemo {
    Q_OBJECT
public:
    explicit TQelDBMemo(QWidget* parent = nullptr) : TQelMemo(parent) {}
    void SetDataSource(TQelClientDataSet* dataSet, const std::string& fieldName);
    // Table, field, creator and last changer with their times.
    std::string DescriptionText() const;
    void ShowDesription();

protected:
    void UserChanged() override;

private:
    DataFieldLink link_;
};

class TQelLabel : public QLabel {
    Q_OBJECT
public:
    explicit TQelLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    void SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }
};

// A click: its own handler, else the only item of its pop-up menu, else the
// menu under its lower left corner, else its action.
class TQelBitBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TQelBitBtn(QWidget* parent = nullptr);
    std::function<void(TQelBitBtn&)> OnClick;
    QPointer<QMenu> PopupMenu;
    QPointer<TQelCustomAction> Action;
    void Click();
};

// Read-only switching of its lockable children; design mode for the form
// designer.
class TQelScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TQelScrollBox(QWidget* parent = nullptr);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    void QeAction(TQelCustomAction* action);
    bool Projektowanie = false;
    bool ZmianyProjektu() const { return zmiany_; }
    void SetZmianyProjektu(bool value);
    std::function<void(TQelScrollBox&)> GdyZmianyProjektu;

private:
    bool readOnly_ = false;
    bool zmiany_ = false;
};

class SqlConditionStore;
struct SqlConditionRecord;

// Read-only edit with a choose button on the left and a clear button on the
// right, holding a key and the text shown.
class TQelButtonedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TQelButtonedEdit(QWidget* parent = nullptr);
    ~TQelButtonedEdit() override;

    // Null key and empty text clear it.
    void SetData(const Variant& key, const std::string& text);
    const Variant& KeyValue() const { return key_; }
    void SetKeyValue(const Variant& key);
    void SetLeftButtonVisible(bool visible);
    void SetRightButtonVisible(bool visible);
    bool LeftButtonVisible() const;
    bool RightButtonVisible() const;
    bool GetReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);

    std::function<void(TQelButtonedEdit&)> OnLeftButtonClick;
    std::function<void(TQelButtonedEdit&)> OnRightButtonClick;

    // Dictionary menu of the left button; an item's key is kept with it and
    // choosing it sets the key and the caption.
    void ClearDictMenu();
    void NewDictMenuItem(const Variant& key, const std::string& caption);
    void ClearDictData() { SetData(Variant(), {}); }
    QMenu* DictMenu() const { return menu_; }

    // Name into the first field, integer key into the second.
    void RegisterOpenDataObject(const std::string& nameField, const std::string& keyField,
                                TQelOpenDataObject* object);

    // Saved SQL condition mode: kind and sub-kind of the conditions; the
    // object's fields "Sql" and "SqlParams" receive the chosen one. The scope
    // names the tables the list lets its conditions' subqueries read; every
    // condition is checked against it when typed, saved and loaded.
    void SetConditionMode(SqlConditionStore* store, const std::string& kind, const std::string& subKind,
                          const SqlConditionScope& scope = {});
    bool IsCond() const;
    bool CondToSave() const;
    bool CondSaved() const;
    const SqlConditionRecord& Condition() const;
    void LoadCondData(std::int64_t key);
    // The text the condition dialog shows above the condition (what the
    // condition is added to); empty: the kind and sub-kind.
    std::string DialogDescription;
    // New condition (needs right SQL): asks for it in mode "N".
    bool NewCondData();
    // Shows or edits the current one in mode "E"; stores it when changed and
    // allowed.
    bool UpdateCondData();
    void SaveCondData();
    void DeleteCondData();
    void ClearCondData();
    // Values of the condition's parameters as "name=value" lines.
    void SetCondParams(const std::string& lines);

    void LeftClick();
    void RightClick();

private:
    void ApplyCondition();
    void WriteOpenData();

    Variant key_;
    bool readOnly_ = false;
    QAction* left_;
    QAction* right_;
    QMenu* menu_;
    TQelOpenDataObject* object_ = nullptr;
    std::string nameField_, keyField_;
    FieldSubscription sub_;
    bool fromCode_ = false;

    SqlConditionStore* store_ = nullptr;
    std::string kind_, subKind_;
    SqlConditionScope scope_;
    std::unique_ptr<SqlConditionRecord> cond_;
    bool condDirty_ = false;
    std::string condParams_;
};

class TQelDBButtonedEdit : public TQelButtonedEdit {
    Q_OBJECT
public:
    explicit TQelDBButtonedEdit(QWidget* parent = nullptr) : TQelButtonedEdit(parent) {}
    // Key field and description field.
    void SetDataField(TQelClientDataSet* dataSet, const std::string& keyField, const std::string& descriptionField);
    std::string DescriptionDataField;
    // Writes key and text to the fields (the form calls it after a choice).
    void WriteData(const Variant& key, const std::string& text);

private:
    void ReadFields();
    DataFieldLink keyLink_;
};

} // namespace qel
