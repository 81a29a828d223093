#pragma once
// A drop-down that walks a dataset: its lines are the records (key and
// name fields; a composite key "A;B" gives values joined with ";"), and a
// pick moves the dataset to the chosen record.
#include <QComboBox>

#include <functional>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;

class TQelComboNavigator : public QComboBox {
    Q_OBJECT
public:
    explicit TQelComboNavigator(QWidget* parent = nullptr);

    TQelClientDataSet* DataSource = nullptr;
    std::string KeyDataField;
    std::string NameDataField;
    // Before the dataset moves; an exception keeps the previous entry.
    std::function<void(TQelComboNavigator&)> BeforeChange;
    // After the dataset moved to the picked record.
    std::function<void(TQelComboNavigator&)> OnChange;

    // Rebuilds the lines from the dataset (records with an empty key are
    // left out) and shows its current record; a dataset in edit is left
    // as it is.
    void LoadDictionary();
    // The key of the current line; "" when none.
    std::string Value() const;
    // The key the combo last stood on.
    const std::string& LastValue() const { return FLastValue; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    bool ReadOnly() const { return readOnly_; }
    // Shows the line of the dataset's current record.
    void ShowCurrent();

private:
    std::string KeyOfCurrent() const;
    void Picked(int index);
    void Restore();

    std::vector<std::string> keys_;
    std::string FLastValue;
    bool readOnly_ = false;
    bool loading_ = false;
};

} // namespace qel
