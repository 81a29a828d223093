/*
 * Shows a client dataset as a Qt table and keeps the grid's current row and the dataset's cursor
 * in step. The model turns grid rows into dataset positions, counting in a record still being
 * inserted and mirroring the order when descending. Model and view each observe the dataset: the
 * model resets or repaints, the view follows the cursor, and the flags resetting_ and moving_ keep
 * their own changes from coming back as notices. A model reset also makes the view reapply column
 * widths and find its current row again. The column dialog works through the grid's public methods
 * for sorting, searching, sums and the value filter.
 */
#include "QelDBGrid.h"
#include "QelText.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelGridExport.h"
#include "QelUserInteraction.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

namespace qel {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Fixed(2.5, 2) gives "2.50"; the decimal sign follows the C locale.
std::string Fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Decides right alignment and whether a column can be summed. Dates and booleans fall to the
// default, so their values are counted but not added up.
bool IsNumeric(TFieldType t)
{
    switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD: return true;
    default: return false;
    }
}

} // namespace

// The value filter compares these texts as well as showing them, so a change of format here also
// changes which records a filter lets through. Null gives an empty text before the dictionary or
// the type is looked at.
std::string GridDisplayText(const TQelClientDataSet& dataSet, int fieldIndex, const Variant& value)
{
    if (value.IsNull()) return {};
    const TQelFieldDef& def = dataSet.FieldDefs().at(static_cast<std::size_t>(fieldIndex));
    std::string dictionary = dataSet.DictionaryOf(def.Name);
    // With a dictionary named but no source installed, the value falls through to the plain format
    // of its type.
    if (!dictionary.empty())
        if (auto* source = CurrentDictionarySource()) return source->DictionaryText(dictionary, value.AsString());
    switch (def.DataType) {
    case TFieldType::ftCurrency: return Fixed(value.AsFloat(), 2);
    // A Size of 4 shows 1.5 as "1.5000"; a Size of 0 falls back to two decimals.
    case TFieldType::ftBCD: return Fixed(value.AsFloat(), def.Size > 0 ? def.Size : 2);
    case TFieldType::ftDate: return FormatDateTime(def.DisplayFormat.empty() ? "yyyy-mm-dd" : def.DisplayFormat, value.AsDateTime());
    case TFieldType::ftTime: return FormatDateTime(def.DisplayFormat.empty() ? "hh:nn:ss" : def.DisplayFormat, value.AsDateTime());
    case TFieldType::ftDateTime: {
        TDateTime t = value.AsDateTime();
        // Without a format of its own, a value at exactly midnight shows as a date alone.
        std::string format = def.DisplayFormat.empty() ? (TimeOf(t) == 0 ? "yyyy-mm-dd" : "yyyy-mm-dd hh:nn:ss") : def.DisplayFormat;
        return FormatDateTime(format, t);
    }
    case TFieldType::ftBoolean: return value.AsBoolean() ? "Tak" : "Nie";
    default: return value.AsString();
    }
}

// --------------------------------------------------------------------- model

TQelGridModel::TQelGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// The dataset's observer captures this model, so it has to be removed before the model goes; the
// dataset must still exist at that point.
TQelGridModel::~TQelGridModel() { Detach(); }

void TQelGridModel::Detach()
{
    if (ds_ && observer_) ds_->RemoveDataObserver(observer_);
    observer_ = 0;
}

void TQelGridModel::SetDataSet(TQelClientDataSet* dataSet)
{
    Reset([&] {
        // Detach works on ds_, so it has to run while ds_ still points to the old dataset.
        Detach();
        // Another dataset is not in the order this grid gave the old one.
        if (dataSet != ds_) {
            sortColumn_ = -1;
            sortField_.clear();
        }
        ds_ = dataSet;
        if (ds_) observer_ = ds_->AddDataObserver([this] { DataSetChanged(); });
    });
}

void TQelGridModel::SetColumns(std::vector<TQelGridColumn> columns)
{
    Reset([&] { columns_ = std::move(columns); });
}

void TQelGridModel::Reload() { Reset({}); }

// Runs a change between Qt's begin and end of a reset and then derives the row count and field
// indexes anew. While resetting_ is set, notices the change causes in the dataset are ignored, so
// the views get one reset instead of several. If the change throws, the reset is still completed
// before the error goes on, since views must not be left inside an open reset.
void TQelGridModel::Reset(const std::function<void()>& change)
{
    beginResetModel();
    resetting_ = true;
    try {
        if (change) change();
    } catch (...) {
        Rebuild();
        resetting_ = false;
        endResetModel();
        throw;
    }
    Rebuild();
    resetting_ = false;
    endResetModel();
}

void TQelGridModel::Rebuild()
{
    // Only an empty column list is filled from the dataset's fields; columns set by the owner stay
    // as they are.
    if (ds_ && columns_.empty())
        for (const auto& def : ds_->FieldDefs()) columns_.push_back({def.Name, def.Name, 0, true});
    fieldIndex_.clear();
    // An index of -1 means the column has no field to read: its cells are empty, and it can be
    // neither edited nor sorted.
    for (const auto& c : columns_) fieldIndex_.push_back(ds_ ? ds_->FieldIndex(c.FieldName) : -1);
    // The sort mark belongs to the sorted field: after a column change it
    // moves with that field's column, is hidden while no column shows it.
    if (!sortField_.empty() && (sortColumn_ < 0 || sortColumn_ >= static_cast<int>(columns_.size()) ||
                             !SameText(columns_[static_cast<std::size_t>(sortColumn_)].FieldName, sortField_))) {
        // With columns A, B sorted by B the mark is at 1; after a change to B, A the search moves
        // it to 0. Only the mark moves, the dataset's order is not touched.
        sortColumn_ = -1;
        for (std::size_t c = 0; c < columns_.size() && sortColumn_ < 0; ++c)
            if (SameText(columns_[c].FieldName, sortField_)) sortColumn_ = static_cast<int>(c);
    }
    // Views are told this cached count until the next reset, even if the dataset has changed in
    // the meantime.
    rows_ = ShownRows();
}

// The record being inserted is not among the dataset's rows until it is
// posted; the grid shows it at its place, so that it can be typed into.
int TQelGridModel::InsertPosition() const
{
    // RecNo counts from 1, so an insert at RecNo 3 has position 2. The result -1 means that no
    // insert is pending.
    return ds_ && ds_->Active() && ds_->State() == TDataSetState::dsInsert ? ds_->RecNo() - 1 : -1;
}

int TQelGridModel::ShownRows() const
{
    if (!ds_ || !ds_->Active()) return 0;
    return ds_->RecordCount() + (InsertPosition() >= 0 ? 1 : 0);
}

// Gives the index of the stored record behind a grid row, -1 for the record being inserted and -2
// for no record. With five stored records and an insert at position 2 there are six rows: in
// ascending order row 1 gives 1, row 2 gives -1, row 3 gives 2 and row 5 gives 4.
int TQelGridModel::StoredRow(int row) const
{
    if (row < 0 || row >= rows_) return -2;
    int position = DataSetRow(row);
    const int inserted = InsertPosition();
    if (inserted >= 0 && position == inserted) return -1;
    if (inserted >= 0 && position > inserted) --position;
    // The dataset may already hold fewer records than rows_ says when a notice has not been
    // handled yet, so the upper end is checked against the dataset itself.
    return position < ds_->RecordCount() ? position : -2;
}

// The dataset tells of every scroll and change; only a new row count needs
// a reset, anything else a repaint of what is shown.
void TQelGridModel::DataSetChanged()
{
    // Reset derives everything again when its change is done, so notices from within it need no
    // answer.
    if (resetting_) return;
    int rows = ShownRows();
    // Rows without field indexes mean that the fields became known only after the last rebuild, so
    // the columns have to be made now.
    if (rows != rows_ || (rows > 0 && fieldIndex_.empty())) {
        Reload();
        return;
    }
    // With no rows or no columns the corner indexes would be invalid, so nothing is announced.
    if (rows > 0 && !columns_.empty())
        emit dataChanged(index(0, 0), index(rows - 1, static_cast<int>(columns_.size()) - 1), {Qt::DisplayRole});
}

int TQelGridModel::FieldIndexOf(int column) const
{
    return column >= 0 && column < static_cast<int>(fieldIndex_.size()) ? fieldIndex_[static_cast<std::size_t>(column)] : -1;
}

// Qt asks a table for the children of its cells too; the answer there must be 0.
int TQelGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TQelGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// A descending grid is the dataset's ascending order read from the end: with six rows, grid row 0
// is position 5. A record being inserted counts as one of the rows.
int TQelGridModel::DataSetRow(int row) const { return descending_ ? rows_ - 1 - row : row; }

const Variant& TQelGridModel::Value(int row, int column) const
{
    // The result is a reference, so the cases without a value need a null that outlives the call.
    static const Variant kNull;
    int field = FieldIndexOf(column);
    if (!ds_ || field < 0) return kNull;
    const int position = StoredRow(row);
    if (position == -2) return kNull;
    // The record being inserted or edited shows its edit buffer.
    if (position == -1 || (ds_->RecNo() == position + 1 && ds_->State() != TDataSetState::dsBrowse))
        return ds_->CurrentValue(field);
    return ds_->ValueAt(position, field);
}

std::string TQelGridModel::DisplayText(int row, int column) const
{
    int field = FieldIndexOf(column);
    // This also covers a missing dataset, because Rebuild gives every column -1 then; the lines
    // below rely on it when they use ds_.
    if (field < 0) return {};
    // The field's own display text (a secret as "***", a date in its form)
    // comes first, as in every other control.
    const int position = StoredRow(row);
    if (position != -2)
        if (auto text = ds_->HandlerTextAt(position, field)) return *text;
    return GridDisplayText(*ds_, field, Value(row, column));
}

QVariant TQelGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return Q(DisplayText(index.row(), index.column()));
    // The editor starts from the raw value, not from the formatted or dictionary text that the
    // cell shows.
    if (role == Qt::EditRole) return Q(Value(index.row(), index.column()).AsString());
    if (role == Qt::TextAlignmentRole) {
        int field = FieldIndexOf(index.column());
        if (field >= 0 && IsNumeric(ds_->FieldDefs()[static_cast<std::size_t>(field)].DataType))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant TQelGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (section < 0 || section >= static_cast<int>(columns_.size())) return {};
    const auto& c = columns_[static_cast<std::size_t>(section)];
    // The column dialog takes its caption from here too, so the sort arrow appears there as well.
    std::string title = c.Title.empty() ? c.FieldName : c.Title;
    if (section == sortColumn_) title += descending_ ? " ▼" : " ▲";
    return Q(title);
}

Qt::ItemFlags TQelGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    int field = FieldIndexOf(index.column());
    if (field < 0) return f;
    const auto& def = ds_->FieldDefs()[static_cast<std::size_t>(field)];
    // Only stored, writable fields can be typed into. A dictionary column shows a text in place of
    // its stored value, and setData would write the typed text as that value.
    if (def.Kind == TFieldKind::fkData && !def.ReadOnly && ds_->DictionaryOf(def.Name).empty()) f |= Qt::ItemIsEditable;
    return f;
}

bool TQelGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    // Record numbers start at 1: in a descending grid of ten rows, row 0 is record 10.
    int recNo = DataSetRow(index.row()) + 1;
    if (ds_->RecNo() != recNo) {
        // An edit pending on another record has to be settled before the cursor leaves it.
        ds_->CheckBrowseMode();
        ds_->SetRecNo(recNo);
    }
    // An insert or edit already going on is continued, so several cells of a row gather in one
    // edit. Nothing is posted here.
    if (ds_->State() == TDataSetState::dsBrowse) ds_->Edit();
    std::string text = value.toString().toStdString();
    // A cleared cell is stored as null, not as an empty string.
    ds_->Fields(FieldIndexOf(index.column())).SetValue(text.empty() ? Variant() : Variant(text));
    emit dataChanged(index, index);
    return true;
}

// The dataset is given only field names; the direction is kept in descending_ and applied by
// DataSetRow. A column without a field is ignored.
void TQelGridModel::Sort(int column, bool ascending)
{
    int field = FieldIndexOf(column);
    if (!ds_ || field < 0) return;
    const auto& def = ds_->FieldDefs()[static_cast<std::size_t>(field)];
    std::string names = def.Name;
    if (def.Kind != TFieldKind::fkData) {
        // A calculated value is not stored with every row: order by its sources.
        CalcDependencies deps;
        deps.SetLines(ds_->QelCalcDependency());
        names.clear();
        // Sources that are stored fields are joined with semicolons, so A and B give "A;B". Others
        // are skipped, and if none is left the sort is refused with an error before anything has
        // changed.
        if (const auto* sources = deps.SourcesOf(UpperCase(def.Name)))
            for (const auto& s : *sources)
                if (ds_->FindField(s) && ds_->FieldDefByName(s).Kind == TFieldKind::fkData) names += (names.empty() ? "" : ";") + s;
        if (names.empty()) throw Error("Nie można sortować według kolumny " + (columns_[static_cast<std::size_t>(column)].Title.empty() ? def.Name : columns_[static_cast<std::size_t>(column)].Title));
    }
    Reset([&] {
        // The direction and the mark are set only after the dataset has accepted the order, so an
        // error here leaves the old arrow in place.
        ds_->SetIndexFieldNames(names);
        descending_ = !ascending;
        sortColumn_ = column;
        sortField_ = columns_[static_cast<std::size_t>(column)].FieldName;
    });
}

// ---------------------------------------------------------------------- grid

TQelDBGrid::TQelDBGrid(QWidget* parent) : QTableView(parent), model_(new TQelGridModel(this))
{
    // This creates the selection model, so the connection to currentChanged has to come after it.
    // It also connects the view's own handling of a reset ahead of the modelReset handler below.
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (OnTitleClick) OnTitleClick(*this, section);
        else OpenColumnDialog(section);
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { CurrentRowChanged(current); });
    // The view loses its current cell in a reset, so it is taken again from the dataset's cursor.
    // A Width of 0 leaves the width to the view.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        for (std::size_t c = 0; c < model_->Columns().size(); ++c) {
            const auto& col = model_->Columns()[c];
            setColumnHidden(static_cast<int>(c), !col.Visible);
            if (col.Width > 0) setColumnWidth(static_cast<int>(c), col.Width);
        }
        FollowDataSet();
    });
}

TQelDBGrid::~TQelDBGrid()
{
    // The model is a child object and is deleted only after this body, so it can still name the
    // dataset here.
    if (DataSet() && cursorObserver_) DataSet()->RemoveDataObserver(cursorObserver_);
}

void TQelDBGrid::SetDataSet(TQelClientDataSet* dataSet)
{
    // This has to happen before the model changes over, after which DataSet() would name the new
    // dataset and the old one would keep the observer.
    if (DataSet() && cursorObserver_) DataSet()->RemoveDataObserver(cursorObserver_);
    cursorObserver_ = 0;
    filterColumn_ = -1;
    // The reset inside this call already brings the current row to the new dataset's cursor
    // through the modelReset handler.
    model_->SetDataSet(dataSet);
    if (dataSet) cursorObserver_ = dataSet->AddDataObserver([this] { FollowDataSet(); });
}

void TQelDBGrid::SetColumns(std::vector<TQelGridColumn> columns) { model_->SetColumns(std::move(columns)); }

int TQelDBGrid::ColumnByFieldName(const std::string& fieldName) const
{
    const auto& columns = model_->Columns();
    // The case of letters does not matter; with a repeated field name the first column is found.
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (UpperCase(columns[c].FieldName) == UpperCase(fieldName)) return static_cast<int>(c);
    return -1;
}

// The grid's current row moves the dataset's cursor and the other way round.
void TQelDBGrid::CurrentRowChanged(const QModelIndex& current)
{
    auto* ds = DataSet();
    if (moving_ || !ds || !ds->Active() || !current.isValid()) return;
    int recNo = model_->DataSetRow(current.row()) + 1;
    // The row of a pending insert already has the dataset's RecNo, so stepping onto it does not
    // move the cursor.
    if (ds->RecNo() == recNo) return;
    // Moving the cursor makes the dataset notify FollowDataSet, which would answer by setting the
    // row again. The flag is cleared on an error too, or the two would stay out of step from then
    // on.
    moving_ = true;
    try {
        ds->SetRecNo(recNo);
    } catch (...) {
        moving_ = false;
        throw;
    }
    moving_ = false;
    if (ShowValueHints) SetNewHint();
}

void TQelDBGrid::FollowDataSet()
{
    auto* ds = DataSet();
    // A RecNo of 0 means that there is no current record to follow.
    if (moving_ || !ds || !ds->Active() || ds->RecNo() == 0) return;
    int row = model_->ModelRow(ds->RecNo() - 1);
    QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == row) return;
    moving_ = true;
    int column = current.isValid() ? current.column() : 0;
    // With multiple selection only the current cell moves, so scrolling the dataset leaves the
    // chosen rows alone. Otherwise the selection is the current row and moves with it.
    if (MultiSelect()) selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
    else selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    moving_ = false;
}

void TQelDBGrid::SortByColumn(int column, bool ascending)
{
    model_->Sort(column, ascending);
}

// Shows only the records whose display text in this column is among the given values, on top of
// any filter the owner had switched on. The grid keeps one such filter at a time, so filtering
// another column replaces the earlier one.
void TQelDBGrid::SetValueFilter(int column, const std::set<std::string>& values)
{
    auto* ds = DataSet();
    int field = model_->FieldIndexOf(column);
    if (!ds || field < 0) return;
    // The owner's filter is saved only when none of the grid's own is in place; on a second call
    // OnFilterRecord already holds the grid's test, which would be saved as the owner's.
    if (filterColumn_ < 0) {
        ownFilter_ = ds->OnFilterRecord;
        ownFiltered_ = ds->Filtered();
    }
    filterColumn_ = column;
    filterValues_ = values;
    auto own = ownFilter_;
    bool ownOn = ownFiltered_;
    ds->OnFilterRecord = [this, field, own, ownOn](TQelClientDataSet& d) {
        if (ownOn && own && !own(d)) return false;
        const auto handled = d.HandlerTextAt(-1, field);   // the record being tested
        // The comparison uses the text the cell shows, so currency values 1.001 and 1.004 both
        // pass for "1.00".
        return filterValues_.count(handled ? *handled : GridDisplayText(d, field, d.Fields(field).Value())) > 0;
    };
    // When filtering is already on, switching it on again would be no change, so the records are
    // tested anew by a refresh.
    if (ds->Filtered()) ds->Refresh();
    else ds->SetFiltered(true);
    // The reset also drops selected rows, whose positions may now belong to other records.
    model_->Reload();
}

void TQelDBGrid::CloseFilter()
{
    auto* ds = DataSet();
    if (filterColumn_ < 0 || !ds) {
        filterColumn_ = -1;
        return;
    }
    filterColumn_ = -1;
    filterValues_.clear();
    // The owner's test goes back before the dataset is refreshed or unfiltered, so a filter that
    // was on before runs again alone, and one that was off stays off.
    ds->OnFilterRecord = ownFilter_;
    if (ownFiltered_) ds->Refresh();
    else ds->SetFiltered(false);
    ownFilter_ = nullptr;
    model_->Reload();
}

std::vector<std::string> TQelDBGrid::DistinctValues(int column) const
{
    // The set removes duplicates and puts the texts in byte order. Only rows now shown are read,
    // so a filter on another column narrows this list.
    std::set<std::string> seen;
    for (int r = 0; r < model_->rowCount(); ++r) seen.insert(model_->DisplayText(r, column));
    // The filtered values stay offered, so the filter can be widened again.
    if (column == filterColumn_) seen.insert(filterValues_.begin(), filterValues_.end());
    return {seen.begin(), seen.end()};
}

// Covers the rows now shown, leaving nulls out even of Count: 3, null and -1 give Count 2, Sum 2,
// Min -1 and Max 3. A column that is not numeric gets only its Count.
GridColumnSums TQelDBGrid::ColumnSums(int column) const
{
    GridColumnSums sums;
    int field = model_->FieldIndexOf(column);
    if (field < 0) return sums;
    sums.Numeric = IsNumeric(DataSet()->FieldDefs()[static_cast<std::size_t>(field)].DataType);
    sums.Min = std::numeric_limits<double>::max();
    // lowest() is the most negative double, while min() would be the smallest positive one and
    // wrong for columns of negative values.
    sums.Max = std::numeric_limits<double>::lowest();
    for (int r = 0; r < model_->rowCount(); ++r) {
        const Variant& v = model_->Value(r, column);
        if (v.IsNull()) continue;
        ++sums.Count;
        if (!sums.Numeric) continue;
        double d = v.AsFloat();
        sums.Sum += d;
        sums.Min = std::min(sums.Min, d);
        sums.Max = std::max(sums.Max, d);
    }
    // Without any number the starting extremes are still there, so they are replaced by 0.
    if (sums.Count == 0 || !sums.Numeric) sums.Min = sums.Max = 0;
    return sums;
}

// Looks from fromRow, included, down to the last row and does not wrap; SearchNext does that. A
// hit becomes the current cell, which also moves the dataset's cursor.
int TQelDBGrid::Search(int column, const std::string& text, bool startsWith, int fromRow)
{
    QString wanted = Q(text);
    for (int r = std::max(fromRow, 0); r < model_->rowCount(); ++r) {
        QString value = Q(model_->DisplayText(r, column));
        bool hit = startsWith ? value.startsWith(wanted, Qt::CaseInsensitive) : value.contains(wanted, Qt::CaseInsensitive);
        if (!hit) continue;
        setCurrentIndex(model_->index(r, column));
        return r;
    }
    return -1;
}

void TQelDBGrid::SetMultiSelect(bool on)
{
    // Setting the same mode again must not go on, as it would clear the rows already chosen.
    if (on == MultiSelect()) return;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    // Chosen rows start empty; the current row alone is not a choice.
    selectionModel()->clearSelection();
}

std::vector<TBookmark> TQelDBGrid::SelectedBookmarks() const
{
    std::vector<TBookmark> marks;
    auto* ds = DataSet();
    if (!ds || !ds->Active()) return marks;
    auto rows = selectionModel()->selectedRows();
    std::vector<int> positions;
    for (const auto& index : rows) positions.push_back(model_->DataSetRow(index.row()));
    // The marks come in dataset order, not in the order of clicking or display: in a descending
    // grid of five rows, rows 0 and 4 give records 1 and 5.
    std::sort(positions.begin(), positions.end());
    // Bookmarks are read at the cursor: walk quietly and come back.
    auto* self = const_cast<TQelDBGrid*>(this);
    // While set, the grid's current row does not follow the cursor through the selected records.
    self->moving_ = true;
    ds->DisableControls();
    int keep = ds->RecNo();
    for (int p : positions) {
        ds->SetRecNo(p + 1);
        marks.push_back(ds->GetBookmark());
    }
    // The cursor is put back before the controls are enabled again, so they find it where it was.
    if (keep > 0) ds->SetRecNo(keep);
    ds->EnableControls();
    self->moving_ = false;
    return marks;
}

int TQelDBGrid::SelectedCount() const { return static_cast<int>(selectionModel()->selectedRows().size()); }

void TQelDBGrid::ClearSelectedRows() { selectionModel()->clearSelection(); }

void TQelDBGrid::SetNewHint()
{
    if (!ShowValueHints) return;
    QModelIndex current = currentIndex();
    setToolTip(current.isValid() ? Q(model_->DisplayText(current.row(), current.column())) : QString());
}

// Writes name, width and visibility for every column from left to right, as in
// "NAME,120,1;CITY,0,0". Qt reports width 0 for a hidden column, which SetColumnLayout takes as no
// width given.
std::string TQelDBGrid::ColumnLayout() const
{
    std::string out;
    const auto& columns = model_->Columns();
    int visual = 0;
    std::vector<std::pair<int, std::size_t>> order;
    for (std::size_t c = 0; c < columns.size(); ++c) order.emplace_back(horizontalHeader()->visualIndex(static_cast<int>(c)), c);
    // The pairs start with the visual position, so sorting them gives the order on screen rather
    // than that of the column list.
    std::sort(order.begin(), order.end());
    for (const auto& [pos, c] : order) {
        (void)pos;
        bool visible = !isColumnHidden(static_cast<int>(c));
        out += (visual++ ? ";" : "") + columns[c].FieldName + "," + std::to_string(columnWidth(static_cast<int>(c))) + "," +
               (visible ? "1" : "0");
    }
    return out;
}

void TQelDBGrid::SetColumnLayout(const std::string& layout)
{
    std::string item;
    int visual = 0;
    // The added semicolon closes the last item, which would otherwise never be read.
    for (char ch : layout + ";") {
        if (ch != ';') {
            item += ch;
            continue;
        }
        auto first = item.find(',');
        auto second = first == std::string::npos ? std::string::npos : item.find(',', first + 1);
        // Items without two commas and names the grid does not have are passed over and take up no
        // place, so a layout saved with other columns can still be used.
        if (second != std::string::npos) {
            int column = ColumnByFieldName(item.substr(0, first));
            if (column >= 0) {
                int width = std::atoi(item.substr(first + 1, second - first - 1).c_str());
                bool visible = item.substr(second + 1) != "0";
                auto& c = model_->Column(column);
                // The values are stored in the column as well as set on the view, because the next
                // model reset applies them again from there.
                c.Width = width;
                c.Visible = visible;
                if (width > 0) setColumnWidth(column, width);
                setColumnHidden(column, !visible);
                // Each named column goes to the next place from the left and pushes the rest to
                // the right. With columns A, B, C a layout naming C and then A gives C, A, B, so
                // columns not named come last.
                horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), visual++);
            }
        }
        item.clear();
    }
}

void TQelDBGrid::OpenColumnDialog(int column)
{
    TdlgGridColumnDialog dialog(*this, column, window());
    dialog.exec();
}

void TQelDBGrid::ExportTo(const std::string& fileName)
{
    ExportGridTable(GridExportData(*model_), fileName);
}

void TQelDBGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    auto* ds = DataSet();
    if (!PostAndApplyOnExit || !ds || !ds->Active()) return;
    // Qt does not support exceptions leaving an event handler, so a failed post or update ends in
    // a message here.
    try {
        ds->CheckBrowseMode();
        if (ds->Provider() && ds->ChangeCount() > 0) {
            auto apply = [ds] { ds->ApplyUpdates(0); };
            // The owner may wrap the update in a transaction; it gets the whole step as a function
            // to call.
            if (ApplyTransaction) ApplyTransaction(apply);
            else apply();
        }
    } catch (const std::exception& e) {
        ErrorMessage(e.what());
    }
}

void TQelDBGrid::contextMenuEvent(QContextMenuEvent* event)
{
    if (!CanExportGrid()) return;
    QMenu menu(this);
    auto offer = [&](const QString& caption, const QString& filter) {
        // The filter is captured by value because the action runs from the menu after offer has
        // returned.
        menu.addAction(caption, this, [this, filter] {
            QString name = QFileDialog::getSaveFileName(this, "Eksport danych", QString(), filter);
            // An empty name means that the file dialog was cancelled.
            if (name.isEmpty()) return;
            try {
                ExportTo(name.toStdString());
            } catch (const std::exception& e) {
                ErrorMessage(e.what());
            }
        });
    };
    offer("Eksport do pliku CSV", "CSV (*.csv)");
    offer("Eksport do Excela (XLSX)", "Excel (*.xlsx)");
    offer("Eksport do OpenOffice (ODS)", "OpenOffice (*.ods)");
    menu.exec(event->globalPos());
}

// ------------------------------------------------------------ column dialog

TdlgGridColumnDialog::TdlgGridColumnDialog(TQelDBGrid& grid, int column, QWidget* parent)
    : QDialog(parent), grid_(grid), column_(column)
{
    setWindowTitle("Obsługa kolumny grida");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Kolumna: " + grid.Model().headerData(column, Qt::Horizontal).toString(), this));
    pages_ = new QTabWidget(this);
    layout->addWidget(pages_);

    auto* sortPage = new QWidget;
    auto* sortLayout = new QVBoxLayout(sortPage);
    auto* ascending = new QPushButton("Sortuj rosnąco", sortPage);
    auto* descending = new QPushButton("Sortuj malejąco", sortPage);
    sortLayout->addWidget(ascending);
    sortLayout->addWidget(descending);
    sortLayout->addStretch();
    connect(ascending, &QPushButton::clicked, this, [this] { SortAscending(); });
    connect(descending, &QPushButton::clicked, this, [this] { SortDescending(); });
    pages_->addTab(sortPage, "Sortowanie");

    auto* searchPage = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchText_ = new QLineEdit(searchPage);
    searchMode_ = new QComboBox(searchPage);
    searchMode_->addItems({"zawiera", "zaczyna się od"});
    auto* next = new QPushButton("Szukaj dalej", searchPage);
    searchResult_ = new QLabel(searchPage);
    searchLayout->addWidget(searchText_);
    searchLayout->addWidget(searchMode_);
    searchLayout->addWidget(next);
    searchLayout->addWidget(searchResult_);
    searchLayout->addStretch();
    connect(next, &QPushButton::clicked, this, [this] { SearchNext(); });
    // A changed text starts again from the top, as the next search begins at lastFound_ + 1, which
    // is then row 0.
    connect(searchText_, &QLineEdit::textChanged, this, [this] { lastFound_ = -1; });
    pages_->addTab(searchPage, "Szukaj");

    auto* sumPage = new QWidget;
    auto* sumLayout = new QVBoxLayout(sumPage);
    sums_ = new QLabel(sumPage);
    sums_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sumLayout->addWidget(sums_);
    sumLayout->addStretch();
    pages_->addTab(sumPage, "Suma");

    auto* filterPage = new QWidget;
    auto* filterLayout = new QVBoxLayout(filterPage);
    filterList_ = new QListWidget(filterPage);
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton("Filtruj", filterPage);
    auto* clear = new QPushButton("Usuń filtr", filterPage);
    buttons->addWidget(apply);
    buttons->addWidget(clear);
    filterLayout->addWidget(filterList_);
    filterLayout->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, [this] { ApplyFilter(); });
    connect(clear, &QPushButton::clicked, this, [this] { ClearFilter(); });
    pages_->addTab(filterPage, "Filtr");

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    close->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(close);

    // Ticks: every value, or those the filter of this column lets through.
    std::set<std::string> shown;
    for (int r = 0; r < grid_.Model().rowCount(); ++r) shown.insert(grid_.Model().DisplayText(r, column_));
    for (const auto& value : grid_.DistinctValues(column_)) {
        auto* item = new QListWidgetItem(value.empty() ? QString("(puste)") : Q(value), filterList_);
        // The true value is kept beside the label, because an empty one is shown as "(puste)";
        // ApplyFilter reads this and not the label.
        item->setData(Qt::UserRole, Q(value));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(shown.count(value) ? Qt::Checked : Qt::Unchecked);
    }
    RefreshSums();
    resize(380, 420);
}

void TdlgGridColumnDialog::SortAscending() { grid_.SortByColumn(column_, true); }
void TdlgGridColumnDialog::SortDescending() { grid_.SortByColumn(column_, false); }

// Goes on below the last hit and, if there was one, starts once more from the top: after a hit in
// row 4 it looks from row 5 and then from row 0, so a single match is found again. A first search
// already starts at the top and needs no second pass. The label counts rows from 1.
bool TdlgGridColumnDialog::SearchNext()
{
    int found = grid_.Search(column_, searchText_->text().toStdString(), searchMode_->currentIndex() == 1, lastFound_ + 1);
    if (found < 0 && lastFound_ >= 0) found = grid_.Search(column_, searchText_->text().toStdString(), searchMode_->currentIndex() == 1, 0);
    lastFound_ = found;
    searchResult_->setText(found < 0 ? "Nie znaleziono" : QString("Wiersz %1").arg(found + 1));
    return found >= 0;
}

void TdlgGridColumnDialog::ApplyFilter()
{
    std::set<std::string> values;
    for (int i = 0; i < filterList_->count(); ++i)
        if (filterList_->item(i)->checkState() == Qt::Checked)
            values.insert(filterList_->item(i)->data(Qt::UserRole).toString().toStdString());
    // The listed values are distinct, so equal counts mean that everything is ticked and no filter
    // is needed. With nothing ticked in a list that has values, the empty set lets no record
    // through.
    if (static_cast<int>(values.size()) == filterList_->count()) grid_.CloseFilter();
    else grid_.SetValueFilter(column_, values);
    RefreshSums();
}

void TdlgGridColumnDialog::ClearFilter()
{
    // This removes the grid's filter even if it was set on another column.
    grid_.CloseFilter();
    for (int i = 0; i < filterList_->count(); ++i) filterList_->item(i)->setCheckState(Qt::Checked);
    RefreshSums();
}

void TdlgGridColumnDialog::RefreshSums()
{
    // The sums cover only the rows shown, so they are worked out again after each change of the
    // filter.
    GridColumnSums s = grid_.ColumnSums(column_);
    QString text = QString("Liczba wartości: %1").arg(s.Count);
    if (s.Numeric)
        text += QString("\nSuma: %1\nMinimum: %2\nMaksimum: %3")
                    .arg(Q(Fixed(s.Sum, 2)), Q(Fixed(s.Min, 2)), Q(Fixed(s.Max, 2)));
    sums_->setText(text);
}

} // namespace qel
