#pragma once
// What the controls take from the program: dictionaries, rights and stored
// prompt texts, each through a small interface the program object installs,
// plus the links that keep a control and a field following each other.
#include "QelOpenData.h"
#include "QelVariant.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TQelClientDataSet;
class DataSetField;

// Named dictionaries of the program parameters as "key=description" lines.
class ControlDictionaries {
public:
    virtual ~ControlDictionaries() = default;
    virtual std::vector<std::string> DictionaryLines(const std::string& name, const std::string& group) = 0;
};
void SetControlDictionaries(std::shared_ptr<ControlDictionaries> source);
ControlDictionaries* CurrentControlDictionaries();

// Tells the controls that a dictionary changed; the program object calls
// NotifyDictionaryChanged (an empty name means every dictionary).
class DictionaryNotifier : public QObject {
    Q_OBJECT
public:
    static DictionaryNotifier& Instance();
signals:
    void dictionaryChanged(const QString& group, const QString& name);
};
void NotifyDictionaryChanged(const std::string& group, const std::string& name);

// The logged user's rights ("SQL", "EXPORTGRIDA"...); none installed: no right.
class ControlRights {
public:
    virtual ~ControlRights() = default;
    virtual bool HasUserRight(const std::string& section, const std::string& name, const std::string& values) = 0;
};
void SetControlRights(std::shared_ptr<ControlRights> rights);
bool ControlUserHasRight(const std::string& section, const std::string& name, const std::string& values);

// Stored prompt texts of memos, by field address: the shared ones and the
// user's own.
class MemoPromptStore {
public:
    virtual ~MemoPromptStore() = default;
    virtual std::vector<std::string> PromptTexts(const std::string& address) = 0;
    virtual void SavePromptTexts(const std::string& address, const std::vector<std::string>& texts) = 0;
};
void SetMemoPromptStore(std::shared_ptr<MemoPromptStore> store);
MemoPromptStore* CurrentMemoPromptStore();

// A control's link to one field of a client dataset. The dataset must
// outlive the link or be unbound first.
class DataFieldLink {
public:
    DataFieldLink() = default;
    DataFieldLink(const DataFieldLink&) = delete;
    DataFieldLink& operator=(const DataFieldLink&) = delete;
    ~DataFieldLink() { Unbind(); }

    // onData runs now and whenever the current record or its data change.
    void Bind(TQelClientDataSet* dataSet, const std::string& fieldName, std::function<void()> onData);
    void Unbind();
    TQelClientDataSet* DataSet() const { return dataSet_; }
    const std::string& FieldName() const { return fieldName_; }
    // Null when unbound, closed or the field is missing.
    DataSetField* Field() const;
    Variant Value() const;
    // Puts the dataset into editing and writes the value (not echoed back).
    void Write(const Variant& value);
    // A text control's value: an empty text leaves the field NULL.
    void WriteText(const std::string& text);

private:
    TQelClientDataSet* dataSet_ = nullptr;
    std::string fieldName_;
    int observer_ = 0;
    bool writing_ = false;
    std::function<void()> onData_;
};

// Keys of ";"-joined text, empty parts dropped.
std::vector<std::string> SplitControlKeys(const std::string& text);

} // namespace qel
