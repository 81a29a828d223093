#pragma once
// The client dataset every data module keeps its tables in: rows in memory
// with a change log, a cursor, editing states and the events of the platform
// the programs were written for. The rows come from a provider (or are made
// in memory) and the change log goes back through it.
#include "QelDataSetProvider.h"
#include "QelFields.h"
#include "QelVariant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

class TQelClientDataSet;
class TQelParamList;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum class TQelCalcMode { qelcmOnDataSet, qelcmOnBoth };
enum class TQelTranslateMode { qeltrNone, qeltrDOS852, qeltrAlways };
enum class TQelDataTestMode { qeltmBeforeEdit = 0, qeltmBeforePost = 1, qeltmBeforeDelete = 2 };
enum class TQelDataTestResult { qeldtOK = 0, qeldtConfirm = 1, qeldtAbort = 2 };

using TBookmark = std::uint64_t;

struct TLocateOptions {
    bool CaseInsensitive = false;
    bool PartialKey = false;
};

// The logged user and the server clock, for the audit columns.
class DataSetSession {
public:
    virtual ~DataSetSession() = default;
    virtual std::int64_t UserKey() = 0;
    virtual TDateTime ServerTime() = 0;
};
// The session of this process (none: audit columns stay untouched).
void SetDataSetSession(std::shared_ptr<DataSetSession> session);
DataSetSession* CurrentDataSetSession();

// The texts of codes of the program's dictionaries.
class DictionarySource {
public:
    virtual ~DictionarySource() = default;
    virtual std::string DictionaryText(const std::string& dictionary, const std::string& code) = 0;
};
void SetDictionarySource(std::shared_ptr<DictionarySource> source);
DictionarySource* CurrentDictionarySource();
// The text of a code (trimmed): the program's dictionary first, then the
// built-in "code=text" lines; empty for an empty or unknown code.
std::string DictionaryTextOr(const std::string& dictionary, const std::string& code,
                             const std::vector<std::string>& builtIn);

// SaveOrKeepEditing over several datasets saved in one transaction: a
// failed save takes back what it did to every one of them.
void SaveOrKeepEditing(const std::vector<TQelClientDataSet*>& dataSets, const std::function<void()>& save);

// A field of a client dataset; reads and writes the current record.
class DataSetField {
public:
    const TQelFieldDef& Def() const;
    const std::string& FieldName() const { return Def().Name; }
    TFieldType DataType() const { return Def().DataType; }
    TFieldKind FieldKind() const { return Def().Kind; }
    int Size() const { return Def().Size; }
    int Index() const { return index_; }
    TQelClientDataSet& DataSet() const { return *ds_; }

    const Variant& Value() const;
    bool IsNull() const { return Value().IsNull(); }
    std::string AsString() const { return Value().AsString(); }
    std::int64_t AsInteger() const { return Value().AsInteger(); }
    double AsFloat() const { return Value().AsFloat(); }
    bool AsBoolean() const { return Value().AsBoolean(); }
    TDateTime AsDateTime() const { return Value().AsDateTime(); }

    // Writing needs the edit or insert state; the value is converted to the
    // field's type.
    void SetValue(const Variant& value);
    void SetAsString(const std::string& v) { SetValue(Variant(v)); }
    void SetAsInteger(std::int64_t v) { SetValue(Variant(v)); }
    void SetAsFloat(double v) { SetValue(Variant(v)); }
    void SetAsBoolean(bool v) { SetValue(Variant(v)); }
    void SetAsDateTime(TDateTime v) { SetValue(v == 0 ? Variant() : Variant::FromDateTime(v)); }
    void Clear() { SetValue(Variant()); }

    // The value as a grid shows it: the dataset's get-text handler of the
    // field when it has one, else dictionary text, display format.
    std::string DisplayText() const;

    // Runs after every change of the field's value in the edit buffer. Kept
    // by field name, so it stays with the field when the dataset reopens.
    void SetOnChange(std::function<void(DataSetField&)> handler);

private:
    friend class TQelClientDataSet;
    DataSetField(TQelClientDataSet* ds, int index, int row = -1) : ds_(ds), index_(index), row_(row) {}
    TQelClientDataSet* ds_;
    int index_;
    int row_;   // -1: the current record; else the record at that position
};

class TQelClientDataSet {
public:
    using DataSetEvent = std::function<void(TQelClientDataSet&)>;
    using DataTestEvent = std::function<TQelDataTestResult(TQelClientDataSet&, TQelFields&, TQelDataTestMode, std::string& message)>;

    TQelClientDataSet();
    virtual ~TQelClientDataSet();
    TQelClientDataSet(const TQelClientDataSet&) = delete;
    TQelClientDataSet& operator=(const TQelClientDataSet&) = delete;

    std::string Name;

    // Structure (while closed). Calculated fields defined before opening are
    // kept next to the data fields the provider gives.
    void AddFieldDef(const TQelFieldDef& def);
    void AddField(const std::string& name, TFieldType type, int size = 0, TFieldKind kind = TFieldKind::fkData);
    void ClearFieldDefs();
    const std::vector<TQelFieldDef>& FieldDefs() const { return defs_; }
    TQelFieldDef& FieldDefByName(const std::string& name);

    int FieldCount() const { return static_cast<int>(defs_.size()); }
    DataSetField& Fields(int index);
    DataSetField* FindField(const std::string& name);
    // Raises "Brak pola " + name.
    DataSetField& FieldByName(const std::string& name);
    int FieldIndex(const std::string& name) const;

    // Opening and closing.
    void CreateDataSet();
    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    TDataSetState State() const { return state_; }

    // The provider and its statement.
    void SetProvider(TQelDataSetProvider* provider) { provider_ = provider; }
    TQelDataSetProvider* Provider() const { return provider_; }
    std::string CommandText;
    std::vector<Variant> Params;
    // Table the change log is written to: UpdateTableName when set, else the
    // word after FROM of the last statement.
    std::string TableName;
    std::string UpdateTableName;
    std::string EffectiveUpdateTable() const { return UpdateTableName.empty() ? TableName : UpdateTableName; }

    // Closes, hands the statement and values to the provider, opens it for a
    // SELECT and executes it otherwise; the result field after an open.
    DataSetField* QuickExecSQL(const std::vector<std::string>& sqlLines, const std::string& resultField = {},
                               const std::vector<Variant>& params = {});
    DataSetField* QuickExecSQL(const std::string& sql, const std::string& resultField = {},
                               const std::vector<Variant>& params = {});

    // Writes the change log through the provider; the number of failed
    // changes. Failures go to the thread's update error list, or raise at
    // once when no transaction collects them.
    int ApplyUpdates(int maxErrors);

    // Cursor.
    void First();
    void Last();
    void Next();
    void Prior();
    void MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecNo() const;               // 1-based; 0 when empty
    void SetRecNo(int recNo);
    int RecordCount() const { return static_cast<int>(view_.size()); }
    bool IsEmpty() const { return view_.empty() && state_ != TDataSetState::dsInsert; }

    // Editing.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit or insert.
    void CheckBrowseMode();

    // Bookmarks.
    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark bookmark) const;
    void GotoBookmark(TBookmark bookmark);

    // Fields separated by ";", one value per field.
    bool Locate(const std::string& fieldNames, const std::vector<Variant>& values, TLocateOptions options = {});

    // Filter: the predicate reads the record being tested through the fields.
    std::function<bool(TQelClientDataSet&)> OnFilterRecord;
    void SetFiltered(bool filtered);
    bool Filtered() const { return filtered_; }
    void Refresh();                  // re-applies the filter and index

    // Order by fields separated by ";" (empty: the order of arrival).
    void SetIndexFieldNames(const std::string& names);
    const std::string& IndexFieldNames() const { return indexNames_; }

    void EmptyDataSet();

    // Change log.
    bool LogChanges() const { return logChanges_; }
    void SetLogChanges(bool on);
    int ChangeCount() const;
    TUpdateStatus UpdateStatus() const;
    TQelDataSetDelta Delta() const;
    void MergeChangeLog();
    void CancelUpdates();
    // The value the current record had when read (its own value when unchanged).
    Variant OldValue(int fieldIndex) const;

    // Runs a save of this dataset: the post of its pending edit or insert and
    // the write of the change log. When the save raises, whatever it did to
    // the dataset is taken back before the failure passes on: the record is
    // again in edit or insert with the values it had before the post (fields
    // the post's handlers set, such as a number drawn in a transaction that
    // rolled back, are drawn afresh by the next save), and every change the
    // failed write took out of the log is pending again. Nothing is taken
    // back once the dataset was closed, reopened or emptied.
    void SaveOrKeepEditing(const std::function<void()>& save);

    // Events, in the platform's order, except that Delete runs the data test
    // (qeltmBeforeDelete) before BeforeDelete: a handler that removes the
    // row's details runs only once the delete is allowed.
    DataSetEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    DataSetEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    DataSetEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    DataSetEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    DataSetEvent OnNewRecord;
    std::function<void(TQelFields&)> OnCalcFields;
    DataTestEvent OnQelDataSetDataTest;

    // Strings are trimmed on post unless this is set.
    bool DisableStringTrim = false;
    // Polish letters of text fields and statement values re-coded between
    // UTF-8 and DOS 852 on the way to and from the provider: with DOS 852
    // only when the thread's coding setting is DOS, always with the third.
    TQelTranslateMode QelTranslateMode = TQelTranslateMode::qeltrNone;

    // Audit columns.
    std::string WhoCreatedFieldName = "UTWORZYL";
    std::string WhoModifiedFieldName = "ZMIENIAL";
    std::string WhenCreatedFieldName = "UTWORZONO";
    std::string WhenModifiedFieldName = "ZMIENIANO";
    bool SaveUserDataOnChanges = false;

    // Calculated fields. With qelcmOnBoth and a provider, the current record
    // is calculated here and the other rows by the provider's CalculateRecord,
    // up to QelRemoteCalcCount rows at a time (the client's routine when the
    // provider does not calculate).
    TQelCalcMode QelCalcMode = TQelCalcMode::qelcmOnDataSet;
    int QelRemoteCalcCount = 20;
    void SetQelCalcDependency(const std::vector<std::string>& lines);
    const std::vector<std::string>& QelCalcDependency() const { return deps_.Lines(); }
    void SetQelKeyCalcFields(const std::string& names);
    const std::string& QelKeyCalcFields() const { return keyCalcNames_; }
    void QelCalculateDisable();
    void QelCalculateEnable();
    int QelCalculateDisableCount() const { return calcDisable_; }
    void ClearCalcData();
    // Whether a calculated field may be computed now.
    virtual bool CanCalculate(TQelClientDataSet& dataSet, const std::string& fieldName);

    // Lines "field=dictionary".
    std::vector<std::string> QelDictionaryList;

    // The display text of a field made by a handler (e.g. a secret shown as
    // "***"); kept by field name, so it may be set before the first open.
    using GetTextEvent = std::function<std::string(const DataSetField&)>;
    void SetOnGetText(const std::string& fieldName, GetTextEvent handler);
    // The handler's text of a field at a record position (0-based; -1 the
    // current record), as a grid shows every row; nothing when the field has
    // no handler.
    std::optional<std::string> HandlerTextAt(int position, int fieldIndex) const;
    std::string DictionaryOf(const std::string& fieldName) const;

    // Custom state, parsed on first use and kept while the dataset reopens.
    TQelParamList& GetQelDataSetCustomState();
    TQelParamList& QelDataSetCustomState() { return GetQelDataSetCustomState(); }

    // Runs the data-test event for the current record: Confirm asks whether
    // to go on (No ends silently), Abort raises the message.
    void QelDataTest(TQelDataTestMode mode);

    // Attached views: called after the current record or the data changed;
    // quiet between DisableControls and EnableControls.
    int AddDataObserver(std::function<void()> observer);
    void RemoveDataObserver(int id);
    void DisableControls() { ++controlsDisabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }

    // Value of a field in the current record (edit buffer while editing).
    const Variant& CurrentValue(int fieldIndex) const;
    // The current record as a field set for the record routines: every
    // field's name and kind, its value (unchanged; none while the dataset
    // is closed) and the custom state.
    void CopyCurrentRecord(TQelFields& fields);
    // Writes a field of the edit buffer (the field setters come here).
    void SetFieldValue(int fieldIndex, const Variant& value);

    // Every visible row's value of one field, in cursor order; for helpers
    // that walk a column without moving the cursor. A calculated field is
    // calculated first when the row has no values yet.
    const Variant& ValueAt(int position, int fieldIndex) const;

    // Address of a field for settings keys and prompts: "table.field".
    virtual std::string FieldAddressOf(int fieldIndex) const;

protected:
    // A field of the edit buffer changed.
    virtual void DataChanged(int fieldIndex) {}
    // After a post or a delete was stored.
    virtual void RecordStored() {}
    // Last check of the record being posted; raises to refuse it.
    virtual void ValidateRecord() {}
    // The current row is about to be deleted: its before-delete test and
    // BeforeDelete have passed and it is still readable. Raises to keep the row.
    virtual void RecordDeleting() {}
    // Every stored row in arrival order, filter and index aside.
    int StoredRowCount() const { return static_cast<int>(rows_.size()); }
    const std::vector<Variant>& StoredRowValues(int index) const { return rows_.at(static_cast<std::size_t>(index))->values; }
    // Whether the stored row is the one being edited.
    bool StoredRowIsCurrent(int index) const;
    void NotifyObservers();

private:
    struct Row {
        std::uint64_t id = 0;
        TUpdateStatus status = TUpdateStatus::usUnmodified;
        std::vector<Variant> values;
        std::vector<Variant> original;        // values as read, for a modified row
        std::vector<std::uint8_t> calcDirty;  // changed since last calculated
        bool calcValid = false;
    };

    // What SaveOrKeepEditing takes back.
    struct LoggedRow {
        std::uint64_t id = 0;
        TUpdateStatus status = TUpdateStatus::usUnmodified;
        std::vector<Variant> values;
        std::vector<Variant> original;
    };
    struct SavePoint {
        std::uint64_t generation = 0;
        TDataSetState state = TDataSetState::dsInactive;
        std::vector<Variant> buffer;
        int insertPos = 0;
        bool appendingRow = false;
        std::uint64_t currentRowId = 0;   // 0: no current row
        std::uint64_t nextRowId = 0;      // rows made later are the save's
        std::vector<LoggedRow> rows;      // pending changes and the row in edit
        std::vector<LoggedRow> deleted;
    };
    SavePoint TakeSavePoint() const;
    void RestoreSavePoint(const SavePoint& point);

    void CheckActive() const;
    void CheckEditing() const;
    void RebuildFieldIndex();
    void BindChangeHandlers();   // changeByIndex_ from changeHandlers_
    Row* CurrentRow() const;
    std::unique_ptr<Row> NewRow(std::vector<Variant> values);
    void RebuildView(Row* keep);
    bool PassesFilter(Row* row);
    void MoveTo(int position);
    void ScrollTo(int position);
    void AfterMove();
    void EnsureCalculated(Row* row);
    // A row needed away from the cursor (grid, locate, filter, index): with
    // calculation on both sides it is calculated by the provider together
    // with the next rows of the sequence, up to QelRemoteCalcCount of them.
    void EnsureCalculatedIn(const std::vector<Row*>& sequence, std::size_t position);
    bool CalculatesOnProvider() const;
    void Calculate(std::vector<Variant>& values, std::vector<std::uint8_t>& dirty, bool& valid, bool onProvider = false);
    std::string CalcKeyOf(const std::vector<Variant>& values) const;
    void FillAudit();
    void TrimStrings();
    void CheckRequired();
    std::vector<int> ResolveFields(const std::string& names) const;
    void RemoveRow(Row* row);
    void MergeRows(const std::vector<std::uint64_t>* only);
    Variant Coerce(int fieldIndex, const Variant& value) const;

    std::vector<TQelFieldDef> defs_;
    std::vector<std::unique_ptr<DataSetField>> fields_;
    std::unordered_map<std::string, int> byName_;
    std::vector<int> dataFields_;             // indices of data fields
    bool hasCalcFields_ = false;

    TDataSetState state_ = TDataSetState::dsInactive;
    std::vector<std::unique_ptr<Row>> rows_;  // arrival order
    std::vector<Row*> view_;                  // filtered and ordered
    std::vector<std::unique_ptr<Row>> deleted_;
    std::uint64_t nextId_ = 1;
    // Moves on whenever the rows are replaced (open, close, emptying).
    std::uint64_t generation_ = 0;
    int cur_ = -1;
    bool eof_ = true;
    bool bof_ = true;

    std::vector<Variant> buffer_;
    std::vector<std::uint8_t> bufferDirty_;
    bool bufferCalcValid_ = false;
    int insertPos_ = 0;                        // view position of a new row
    bool appending_ = false;
    bool appendingRow_ = false;
    Row* filterRow_ = nullptr;

    bool filtered_ = false;
    std::string indexNames_;
    std::vector<int> indexFields_;
    bool logChanges_ = true;

    TQelDataSetProvider* provider_ = nullptr;

    CalcDependencies deps_;
    std::string keyCalcNames_;
    std::vector<int> keyCalcFields_;
    std::unordered_map<std::string, std::vector<Variant>> calcCache_;
    int calcDisable_ = 0;
    bool calculating_ = false;
    TQelFields qelFields_;

    std::unique_ptr<TQelParamList> customState_;

    friend class DataSetField;
    std::unordered_map<std::string, std::function<void(DataSetField&)>> changeHandlers_;
    std::vector<const std::function<void(DataSetField&)>*> changeByIndex_;
    std::unordered_map<std::string, GetTextEvent> getTextHandlers_;

    std::vector<std::pair<int, std::function<void()>>> observers_;
    int nextObserver_ = 1;
    int controlsDisabled_ = 0;
};

// Column helpers.
// "table.field" (the dataset's name without a table), for a memo-record
// field "table.memofield.section.key".
std::string FieldAddress(DataSetField& field);

// A number through a display format ("0.00", "#,##0.0#"): decimal comma,
// blank as the thousands separator.
std::string FormatNumber(double value, const std::string& format);
// "(1, 2, 3)" of an integer field from the current row to the end; "" when none.
std::string DataSetKeyList(TQelClientDataSet& dataSet, const std::string& fieldName);
// Removes leading and trailing blanks; writes only when the value changes.
void TrimStringField(DataSetField& field);
// Gives every date and timestamp field without a display format the format
// (UstawFormatDaty); an empty format changes nothing.
void UstawFormatDaty(TQelClientDataSet& dataSet, const std::string& format);

} // namespace qel
