/*
 * Fills a combo box with one line per keyed record of a dataset and moves the dataset when the
 * user picks another line. LoadDictionary builds keys_ in step with the combo's items, so an item
 * index is also an index into keys_. ShowCurrent carries the dataset's position to the combo, and
 * Picked carries the user's choice back. FLastValue holds the last settled key, which Restore
 * shows again when a pick is refused or fails.
 */
#include "QelComboNavigator.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelText.h"
#include "QelActions.h"

namespace qel {

namespace {

// Trims each name and drops blank ones: " A ;;B" gives A and B.
std::vector<std::string> Names(const std::string& fields)
{
    std::vector<std::string> out;
    for (const std::string& n : SplitString(fields, ";"))
        if (!Trim(n).empty())
            out.push_back(Trim(n));
    return out;
}

} // namespace

TQelComboNavigator::TQelComboNavigator(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { Picked(index); });
}

std::string TQelComboNavigator::KeyOfCurrent() const
{
    if (!DataSource || !DataSource->Active() || DataSource->IsEmpty())
        return {};
    std::string key;
    bool any = false;
    const std::vector<std::string> names = Names(KeyDataField);
    // A missing or NULL field leaves its part empty but keeps its separator, so 12 and NULL give
    // "12;" while two empty parts give "" and not ";".
    for (std::size_t i = 0; i < names.size(); ++i) {
        DataSetField* f = DataSource->FindField(names[i]);
        const std::string part = f && !f->IsNull() ? Trim(f->AsString()) : std::string();
        any = any || !part.empty();
        key += (i ? ";" : "") + part;
    }
    return any ? key : std::string();
}

void TQelComboNavigator::LoadDictionary()
{
    if (!DataSource || Editing(*DataSource))
        return;
    loading_ = true;
    clear();
    keys_.clear();
    if (DataSource->Active() && !DataSource->IsEmpty()) {
        // The walk below moves the dataset itself, so the place is marked first and the controls
        // are held until it is back.
        const TBookmark mark = DataSource->GetBookmark();
        DataSource->DisableControls();
        try {
            for (DataSource->First(); !DataSource->Eof(); DataSource->Next()) {
                const std::string key = KeyOfCurrent();
                if (key.empty())
                    continue;
                DataSetField* n = DataSource->FindField(NameDataField);
                keys_.push_back(key);
                addItem(QString::fromStdString(n ? Trim(n->AsString()) : key));
            }
            if (DataSource->BookmarkValid(mark))
                DataSource->GotoBookmark(mark);
        } catch (...) {
            DataSource->EnableControls();
            loading_ = false;
            throw;
        }
        DataSource->EnableControls();
    }
    loading_ = false;
    ShowCurrent();
}

void TQelComboNavigator::ShowCurrent()
{
    const std::string key = KeyOfCurrent();
    // With equal keys the last line wins; no match leaves -1, which clears the selection.
    int index = -1;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key)
            index = static_cast<int>(i);
    loading_ = true;
    setCurrentIndex(index);
    loading_ = false;
    FLastValue = index >= 0 ? key : std::string();
}

std::string TQelComboNavigator::Value() const
{
    const int i = currentIndex();
    return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[static_cast<std::size_t>(i)] : std::string();
}

void TQelComboNavigator::Restore()
{
    int index = -1;
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == FLastValue)
            index = static_cast<int>(i);
    loading_ = true;
    setCurrentIndex(index);
    loading_ = false;
}

void TQelComboNavigator::Picked(int index)
{
    if (loading_ || index < 0 || index >= static_cast<int>(keys_.size()))
        return;
    const std::string key = keys_[static_cast<std::size_t>(index)];
    if (key == FLastValue)
        return;
    // The combo already shows the new line when activated arrives, so a refused pick has to be put
    // back.
    if (readOnly_ || !DataSource || Editing(*DataSource)) {
        Restore();
        return;
    }
    try {
        // Runs before the bookmark is taken, so a failed search returns to wherever this handler
        // left the dataset.
        if (BeforeChange)
            BeforeChange(*this);
        // The key fields compared as text: a composite key of any types.
        const TBookmark mark = DataSource->GetBookmark();
        bool found = false;
        for (DataSource->First(); !DataSource->Eof(); DataSource->Next())
            if (KeyOfCurrent() == key) {
                found = true;
                break;
            }
        if (!found) {
            if (DataSource->BookmarkValid(mark))
                DataSource->GotoBookmark(mark);
            Restore();
            return;
        }
    } catch (const SilentAbort&) {
        Restore();
        return;
    } catch (const std::exception& e) {
        Restore();
        ShowActionError(e);
        return;
    }
    loading_ = true;
    setCurrentIndex(index);
    loading_ = false;
    // Set before OnChange, so the handler reads the new key from LastValue.
    FLastValue = key;
    if (OnChange)
        OnChange(*this);
}

} // namespace qel
