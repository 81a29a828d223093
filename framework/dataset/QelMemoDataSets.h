#pragma once
// Datasets over the parameter-text memo column of a master dataset: one
// record whose fields are keys of the text, or a small table kept as the
// delimited lines of one section. Both write back only what they own.
#include "QelClientDataSet.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

// One structure line: name;type;size;section;key[;label[;unit code[;unit text]]].
struct QelMemoFieldLayout {
    std::string Name;
    char Type = 'C';
    int Size = 0;
    std::string Section;
    std::string Key;
    std::string DisplayLabel;
    std::string UnitCode;
    std::string UnitText;
};

QelMemoFieldLayout ParseMemoStructureLine(const std::string& line);

class TQelMemoRecordDataSet : public TQelClientDataSet {
public:
    using FieldHandler = std::function<void(DataSetField&)>;
    using TextHandler = std::function<std::string(DataSetField&)>;

    TQelMemoRecordDataSet();
    ~TQelMemoRecordDataSet() override;

    std::vector<std::string> QelMemoStructure;

    // Drops the old fields and creates one per structure line.
    void QelCreateRecordFields() { QelCreateFieldStructure(nullptr, nullptr); }
    void QelCreateFieldStructure(FieldHandler onChange, TextHandler onGetText);

    // The master dataset and its memo column; the record follows the master.
    void SetDataSource(TQelClientDataSet* master);
    void SetDataField(const std::string& fieldName);
    TQelClientDataSet* DataSource() const { return master_; }
    const std::string& DataField() const { return dataField_; }

    const QelMemoFieldLayout& FieldLayout(int fieldIndex) const { return layouts_.at(static_cast<std::size_t>(fieldIndex)); }
    // The field bound to the section and key (letter case ignored), or null.
    DataSetField* FieldByIdent(const std::string& section, const std::string& key);
    // The stored text the field's entry had before its last change.
    std::string QelOldValue(DataSetField& field);
    // The text a control shows: the display-text handler when given.
    std::string FieldText(DataSetField& field);

    // Reads the record again from the master's text.
    void Reload();

    std::string FieldAddressOf(int fieldIndex) const override;

protected:
    void DataChanged(int fieldIndex) override;

private:
    void Relink();
    void MasterChanged();
    std::string MasterText() const;
    std::string EntryText(const std::string& memo, int fieldIndex) const;

    std::vector<QelMemoFieldLayout> layouts_;
    std::vector<std::string> oldTexts_;
    std::vector<std::uint8_t> hasOld_;
    FieldHandler onChange_;
    TextHandler onGetText_;
    TQelClientDataSet* master_ = nullptr;
    int observer_ = 0;
    std::string dataField_;
    bool loading_ = false;
    bool writing_ = false;
};

class TQelMemoFileDataSet : public TQelClientDataSet {
public:
    TQelMemoFileDataSet();
    ~TQelMemoFileDataSet() override;

    std::string SectionName;          // empty: the whole memo
    std::string Delimiter = ";";
    std::string KeyField;

    void SetDataSource(TQelClientDataSet* master);
    void SetDataField(const std::string& fieldName);
    TQelClientDataSet* DataSource() const { return master_; }

    // Empties the table and appends one record per non-blank line.
    void LoadFromStrings(const std::vector<std::string>& lines);
    void LoadFromString(const std::string& text);
    // The records as lines of trimmed values joined by the delimiter.
    std::vector<std::string> SaveToStrings() const;
    std::string SaveToString() const;

    void Reload();

protected:
    void ValidateRecord() override;
    void RecordStored() override;

private:
    void MasterChanged();
    void WriteBack();

    TQelClientDataSet* master_ = nullptr;
    int observer_ = 0;
    std::string dataField_;
    bool loading_ = false;
    bool writing_ = false;
};

} // namespace qel
