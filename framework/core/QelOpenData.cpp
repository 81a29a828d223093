/*
 * Keeps named values that tell their listeners about each store, and named references to objects
 * it does not own. Names are compared in the folded form made by FoldName. A field owns its
 * listener list through a shared pointer while each subscription holds only a weak one, so either
 * may be destroyed first. Changes made through Copy and ClearFields also pass through SetValue, so
 * listeners hear of them as well.
 */
#include "QelOpenData.h"
#include "QelText.h"

#include <algorithm>
#include <utility>

namespace qel {

namespace {

// Case-insensitive key: ASCII and the Polish letters of UTF-8.
std::string FoldName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
            continue;
        }
        // Polish letters take two bytes and only the second differs between cases: ą is C4 85 and
        // Ą is C4 84. Other letters with these lead bytes are copied unchanged, so é and É stay
        // different. A lead byte at the very end is copied below.
        if ((c == 0xC3 || c == 0xC4 || c == 0xC5) && i + 1 < name.size()) {
            const auto n = static_cast<unsigned char>(name[i + 1]);
            unsigned char upper = n;
            if (c == 0xC3 && n == 0xB3)
                upper = 0x93;
            else if (c == 0xC4 && (n == 0x85 || n == 0x87 || n == 0x99))
                upper = static_cast<unsigned char>(n - 1);
            else if (c == 0xC5 && (n == 0x82 || n == 0x84 || n == 0x9B || n == 0xBA || n == 0xBC))
                upper = static_cast<unsigned char>(n - 1);
            out += static_cast<char>(c);
            out += static_cast<char>(upper);
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

} // namespace

// Ids start at 1 and are not reused, so the 0 of an empty subscription matches no entry. An id,
// unlike a position, stays valid when other entries are erased.
struct FieldSubscription::Listeners {
    struct Entry {
        std::uint64_t id;
        TQelOpenDataField::Listener listener;
    };
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
};

FieldSubscription& FieldSubscription::operator=(FieldSubscription&& other) noexcept
{
    if (this != &other) {
        // The listener held so far must be unsubscribed before its id is overwritten, or nothing
        // could remove it any more.
        Reset();
        listeners_ = std::move(other.listeners_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void FieldSubscription::Reset()
{
    // If the field is gone, lock() gives null and there is nothing to remove. Calling this twice
    // is harmless, as the pointer is cleared afterwards.
    if (auto listeners = listeners_.lock())
        std::erase_if(listeners->entries, [this](const Listeners::Entry& e) { return e.id == id_; });
    listeners_.reset();
    id_ = 0;
}

bool FieldSubscription::Active() const
{
    const auto listeners = listeners_.lock();
    if (!listeners)
        return false;
    return std::any_of(listeners->entries.begin(), listeners->entries.end(),
                       [this](const Listeners::Entry& e) { return e.id == id_; });
}

// ---------------------------------------------------------------------------

TQelOpenDataField::TQelOpenDataField(std::string name)
    : name_(std::move(name)), listeners_(std::make_shared<FieldSubscription::Listeners>())
{
}

void TQelOpenDataField::SetValue(Variant value)
{
    value_ = std::move(value);
    // A store made by a listener changes the value but starts no second round, which would
    // otherwise recurse. Listeners called later in the running round read the newer value.
    if (notifying_)
        return;
    notifying_ = true;
    // Listeners may unsubscribe (or subscribe) while being told: walk a copy
    // of the ids and skip those gone meanwhile.
    std::vector<std::uint64_t> ids;
    ids.reserve(listeners_->entries.size());
    for (const auto& e : listeners_->entries)
        ids.push_back(e.id);
    // Holds the list itself, so it stays alive during the walk whatever the listeners release.
    const auto keep = listeners_;
    try {
        // A listener added during the round is not in `ids` and is first told at the next store.
        for (std::uint64_t id : ids) {
            auto it = std::find_if(keep->entries.begin(), keep->entries.end(),
                                   [id](const FieldSubscription::Listeners::Entry& e) { return e.id == id; });
            if (it == keep->entries.end())
                continue;
            // Called through a copy, because the listener may erase its own entry or make the
            // vector reallocate while it runs.
            const Listener listener = it->listener;
            listener(*this);
        }
    } catch (...) {
        // Without this reset the field would notify nobody after one exception. Listeners after
        // the one that threw are not told of this store.
        notifying_ = false;
        throw;
    }
    notifying_ = false;
}

FieldSubscription TQelOpenDataField::Subscribe(Listener listener)
{
    const std::uint64_t id = listeners_->nextId++;
    listeners_->entries.push_back({id, std::move(listener)});
    return FieldSubscription(listeners_, id);
}

// ---------------------------------------------------------------------------

TQelOpenDataField* TQelOpenDataObject::FindField(std::string_view name)
{
    const std::string folded = FoldName(name);
    // foldedNames_ and fields_ run in parallel: the same index means the same field, so entries
    // must be added to both together.
    for (std::size_t i = 0; i < foldedNames_.size(); ++i)
        if (foldedNames_[i] == folded)
            return fields_[i].get();
    return nullptr;
}

const TQelOpenDataField* TQelOpenDataObject::FindField(std::string_view name) const
{
    return const_cast<TQelOpenDataObject*>(this)->FindField(name);
}

std::int64_t TQelOpenDataObject::IntOf(std::string_view name) const
{
    const TQelOpenDataField* f = FindField(name);
    return f ? f->AsInteger() : 0;
}

std::string TQelOpenDataObject::TextOf(std::string_view name) const
{
    const TQelOpenDataField* f = FindField(name);
    return f ? Trim(f->AsString()) : std::string();
}

bool TQelOpenDataObject::BoolOf(std::string_view name) const
{
    const TQelOpenDataField* f = FindField(name);
    return f && f->AsBoolean();
}

TDateTime TQelOpenDataObject::DateTimeOf(std::string_view name) const
{
    const TQelOpenDataField* f = FindField(name);
    // An empty field and a missing one both give 0, so the caller cannot tell them apart.
    return f && !f->IsEmpty() ? f->AsDateTime() : 0;
}

TQelOpenDataField& TQelOpenDataObject::FieldByName(std::string_view name)
{
    if (TQelOpenDataField* field = FindField(name))
        return *field;
    // Each field is allocated on its own, so references and pointers handed out earlier stay valid
    // when the vector grows. The field keeps the spelling of the first request.
    fields_.push_back(std::make_unique<TQelOpenDataField>(std::string(name)));
    foldedNames_.push_back(FoldName(name));
    return *fields_.back();
}

void TQelOpenDataObject::SetQelObject(std::string_view name, QelObject* object)
{
    const std::string folded = FoldName(name);
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const NamedObject& o) { return o.folded == folded; });
    if (!object) {
        if (it != objects_.end())
            objects_.erase(it);
        return;
    }
    if (it != objects_.end()) {
        it->object = object;
        // The token has to change together with the pointer; with the old one, the lifetime of the
        // previous object would decide whether the new one is returned.
        it->life = object->LifeToken();
        return;
    }
    objects_.push_back({std::string(name), folded, object, object->LifeToken()});
}

QelObject* TQelOpenDataObject::GetQelObject(std::string_view name) const
{
    const std::string folded = FoldName(name);
    for (const auto& o : objects_)
        if (o.folded == folded)
            return o.life.expired() ? nullptr : o.object;
    return nullptr;
}

void TQelOpenDataObject::Copy(const TQelOpenDataObject& other)
{
    // Copying onto itself would change no value but would still notify every listener.
    if (&other == this)
        return;
    // Fields missing here are created, and fields that only this object has keep their values.
    // Object references are not copied.
    for (const auto& field : other.fields_)
        FieldByName(field->Name()).SetValue(field->Value());
    state_ = other.state_;
}

void TQelOpenDataObject::ClearFields()
{
    // Clear goes through SetValue, so listeners are told; references and State stay as they are.
    for (auto& field : fields_)
        field->Clear();
}

} // namespace qel
