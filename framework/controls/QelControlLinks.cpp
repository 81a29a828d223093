/*
 * Holds the program-wide sources that controls draw on and implements the link between a control
 * and a dataset field. One mutex guards the installed dictionaries, rights and prompt store, which
 * are null until set. DataFieldLink works both ways: an observer on the dataset calls onData_ for
 * the control to read, and Write stores the control's value with writing_ set, so the link does
 * not answer its own change.
 */
#include "QelControlLinks.h"

#include "QelClientDataSet.h"

#include <mutex>

namespace qel {
namespace {
std::mutex gMutex;
std::shared_ptr<ControlDictionaries> gDictionaries;
std::shared_ptr<ControlRights> gRights;
std::shared_ptr<MemoPromptStore> gPrompts;
} // namespace

void SetControlDictionaries(std::shared_ptr<ControlDictionaries> source)
{
    std::lock_guard lock(gMutex);
    gDictionaries = std::move(source);
}

ControlDictionaries* CurrentControlDictionaries()
{
    std::lock_guard lock(gMutex);
    return gDictionaries.get();
}

DictionaryNotifier& DictionaryNotifier::Instance()
{
    static DictionaryNotifier notifier;
    return notifier;
}

void NotifyDictionaryChanged(const std::string& group, const std::string& name)
{
    emit DictionaryNotifier::Instance().dictionaryChanged(QString::fromStdString(group), QString::fromStdString(name));
}

void SetControlRights(std::shared_ptr<ControlRights> rights)
{
    std::lock_guard lock(gMutex);
    gRights = std::move(rights);
}

bool ControlUserHasRight(const std::string& section, const std::string& name, const std::string& values)
{
    // The copy keeps the object alive and lets the lock go before HasUserRight runs, so that call
    // may itself use the functions here without blocking on gMutex.
    std::shared_ptr<ControlRights> rights;
    {
        std::lock_guard lock(gMutex);
        rights = gRights;
    }
    return rights && rights->HasUserRight(section, name, values);
}

void SetMemoPromptStore(std::shared_ptr<MemoPromptStore> store)
{
    std::lock_guard lock(gMutex);
    gPrompts = std::move(store);
}

MemoPromptStore* CurrentMemoPromptStore()
{
    std::lock_guard lock(gMutex);
    return gPrompts.get();
}

void DataFieldLink::Bind(TQelClientDataSet* dataSet, const std::string& fieldName, std::function<void()> onData)
{
    // The old observer goes first, while dataSet_ still names the dataset it was added to.
    Unbind();
    dataSet_ = dataSet;
    fieldName_ = fieldName;
    onData_ = std::move(onData);
    if (!dataSet_) return;
    observer_ = dataSet_->AddDataObserver([this] {
        if (!writing_ && onData_) onData_();
    });
    if (onData_) onData_();
}

void DataFieldLink::Unbind()
{
    if (dataSet_ && observer_) dataSet_->RemoveDataObserver(observer_);
    dataSet_ = nullptr;
    observer_ = 0;
}

DataSetField* DataFieldLink::Field() const
{
    if (!dataSet_ || !dataSet_->Active()) return nullptr;
    return dataSet_->FindField(fieldName_);
}

Variant DataFieldLink::Value() const
{
    DataSetField* field = Field();
    return field ? field->Value() : Variant();
}

void DataFieldLink::WriteText(const std::string& text)
{
    Write(text.empty() ? Variant() : Variant(text));
}

void DataFieldLink::Write(const Variant& value)
{
    DataSetField* field = Field();
    if (!field) return;
    // An equal value is not written, so the dataset is not put into editing for nothing; the kind
    // counts too, since values of different kinds may compare equal.
    if (field->Value() == value && field->Value().Kind() == value.Kind()) return;
    writing_ = true;
    try {
        if (dataSet_->State() == TDataSetState::dsBrowse) dataSet_->Edit();
        field->SetValue(value);
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
}

std::vector<std::string> SplitControlKeys(const std::string& text)
{
    std::vector<std::string> keys;
    std::string part;
    // The added ";" closes the last part: "A;;B" gives A and B.
    for (char c : text + ";") {
        if (c == ';') {
            if (!part.empty()) keys.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return keys;
}

} // namespace qel
