#pragma once
// The data grid over a client dataset: a table model that reads the rows in
// place (nothing copied, so 100 000 rows stay quick), the grid view with
// sorting, a value filter, sums, hints, multi-select and the column dialog.
#include "QelClientDataSet.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QTableView>

#include <functional>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QComboBox;
class QListWidget;
class QTabWidget;

namespace qel {

struct TQelGridColumn {
    std::string FieldName;
    std::string Title;
    int Width = 0;  // 0: the view's choice
    bool Visible = true;
};

// Text of a field's value as the grid shows it, at any row of the view.
std::string GridDisplayText(const TQelClientDataSet& dataSet, int fieldIndex, const Variant& value);

class TQelGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TQelGridModel(QObject* parent = nullptr);
    ~TQelGridModel() override;

    void SetDataSet(TQelClientDataSet* dataSet);
    TQelClientDataSet* DataSet() const { return ds_; }

    // Columns by field; empty: every field of the dataset.
    void SetColumns(std::vector<TQelGridColumn> columns);
    const std::vector<TQelGridColumn>& Columns() const { return columns_; }
    TQelGridColumn& Column(int index) { return columns_.at(static_cast<std::size_t>(index)); }
    int FieldIndexOf(int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Data fields that are not read-only can be edited in place: the row
    // becomes current and goes into editing; posting is the dataset's.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Dataset position of a model row (the order may be reversed); the
    // record being inserted counts at its place, so the position plus one is
    // the row's RecNo.
    int DataSetRow(int row) const;
    int ModelRow(int dataSetRow) const { return DataSetRow(dataSetRow); }
    std::string DisplayText(int row, int column) const;
    const Variant& Value(int row, int column) const;

    // Sorting: a calculated column by the sources it depends on.
    void Sort(int column, bool ascending);
    int SortColumn() const { return sortColumn_; }
    bool SortAscending() const { return !descending_; }
    void Reload();

private:
    void DataSetChanged();
    void Detach();
    // Every change of what the model shows happens between the reset's two
    // signals: a view asking at modelAboutToBeReset still sees the old model.
    void Reset(const std::function<void()>& change);
    void Rebuild();
    int InsertPosition() const;
    int ShownRows() const;
    // Where a model row's values are: a position among the dataset's rows,
    // -1 for the record being inserted, -2 for none.
    int StoredRow(int row) const;

    TQelClientDataSet* ds_ = nullptr;
    int observer_ = 0;
    std::vector<TQelGridColumn> columns_;
    std::vector<int> fieldIndex_;
    int rows_ = 0;
    bool descending_ = false;
    int sortColumn_ = -1;
    std::string sortField_;   // the sorted field; empty: the grid gave no order
    bool resetting_ = false;   // the dataset's notices during a reset are the reset's
};

// Sums of a column over the rows the grid shows.
struct GridColumnSums {
    double Sum = 0;
    int Count = 0;  // non-empty values
    double Min = 0;
    double Max = 0;
    bool Numeric = false;
};

class TQelDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TQelDBGrid(QWidget* parent = nullptr);
    ~TQelDBGrid() override;

    TQelGridModel& Model() { return *model_; }
    // The dataset must outlive the grid or be unset first.
    void SetDataSet(TQelClientDataSet* dataSet);
    TQelClientDataSet* DataSet() const { return model_->DataSet(); }
    void SetColumns(std::vector<TQelGridColumn> columns);

    // The column of the field (any letter case); -1 when none.
    int ColumnByFieldName(const std::string& fieldName) const;

    void SortByColumn(int column, bool ascending);

    // Value filter of one column: only rows whose display text is one of the
    // values stay; the dataset's own filter still applies.
    void SetValueFilter(int column, const std::set<std::string>& values);
    int FilterColumn() const { return filterColumn_; }
    void CloseFilter();
    std::vector<std::string> DistinctValues(int column) const;
    GridColumnSums ColumnSums(int column) const;
    // Next row from `fromRow` whose text contains (or starts with) the text,
    // case ignored; -1 when none. The found row becomes current.
    int Search(int column, const std::string& text, bool startsWith, int fromRow);

    // Multi-select with bookmarks.
    bool MultiSelect() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
    void SetMultiSelect(bool on);
    std::vector<TBookmark> SelectedBookmarks() const;
    int SelectedCount() const;
    void ClearSelectedRows();

    // Hints show the display text of the selected cell.
    bool ShowValueHints = false;
    void SetNewHint();

    // The pending row is posted and applied when the grid loses the focus;
    // the apply runs in ApplyTransaction (the data module's RunTransaction),
    // the post and its questions before it. Without one the provider
    // refuses or logs the write (QelWriteGuard.h).
    bool PostAndApplyOnExit = false;
    std::function<void(const std::function<void()>& work)> ApplyTransaction;

    // Layout for the form memory: "FIELD,width,visible" items joined by ";".
    std::string ColumnLayout() const;
    void SetColumnLayout(const std::string& layout);

    // Title click; by default opens the column dialog.
    std::function<void(TQelDBGrid&, int column)> OnTitleClick;
    void OpenColumnDialog(int column);

    // Export of the shown columns and rows, offered with the right.
    void ExportTo(const std::string& fileName);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CurrentRowChanged(const QModelIndex& current);
    void FollowDataSet();

    TQelGridModel* model_;
    int filterColumn_ = -1;
    std::set<std::string> filterValues_;
    std::function<bool(TQelClientDataSet&)> ownFilter_;
    bool ownFiltered_ = false;
    int cursorObserver_ = 0;
    bool moving_ = false;
};

// "Obsługa kolumny grida": sort, search, sums and value filter of one column.
class TdlgGridColumnDialog : public QDialog {
    Q_OBJECT
public:
    TdlgGridColumnDialog(TQelDBGrid& grid, int column, QWidget* parent = nullptr);
    QTabWidget* Pages() const { return pages_; }
    QListWidget* FilterList() const { return filterList_; }
    QLabel* SumsLabel() const { return sums_; }
    QLineEdit* SearchText() const { return searchText_; }

    void SortAscending();
    void SortDescending();
    bool SearchNext();
    void ApplyFilter();
    void ClearFilter();
    void RefreshSums();

private:
    TQelDBGrid& grid_;
    int column_;
    QTabWidget* pages_;
    QLineEdit* searchText_;
    QComboBox* searchMode_;
    QLabel* searchResult_;
    QLabel* sums_;
    QListWidget* filterList_;
    int lastFound_ = -1;
};

} // namespace qel
