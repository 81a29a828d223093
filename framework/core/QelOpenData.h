#pragma once
// Named, typed field set that also holds references to named objects: the
// session object of a program and the argument carrier of forms and lists.
// Controls subscribe to its fields; a value set by code notifies them.
#include "QelDateTime.h"
#include "QelVariant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// Base of objects that can be registered by name. A registration does not
// own the object; it reads as null once the object is destroyed.
class QelObject {
public:
    QelObject() = default;
    QelObject(const QelObject&) {}
    QelObject& operator=(const QelObject&) { return *this; }
    virtual ~QelObject() = default;

    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// A data module registered under a name (a context object lending its
// modules, a caller lending one to a form): the registry holds framework
// objects, the module need not be one.
template <class T> struct ModulNazwany : QelObject {
    explicit ModulNazwany(T* m) : modul(m) {}
    T* modul;
};

class TQelOpenDataField;

// Keeps a listener registered while it lives; destroying or resetting it
// unsubscribes. Safe to outlive the field.
class FieldSubscription {
public:
    FieldSubscription() = default;
    FieldSubscription(FieldSubscription&&) noexcept = default;
    FieldSubscription& operator=(FieldSubscription&& other) noexcept;
    FieldSubscription(const FieldSubscription&) = delete;
    FieldSubscription& operator=(const FieldSubscription&) = delete;
    ~FieldSubscription() { Reset(); }

    void Reset();
    bool Active() const;

private:
    friend class TQelOpenDataField;
    struct Listeners;
    FieldSubscription(std::weak_ptr<Listeners> listeners, std::uint64_t id) : listeners_(std::move(listeners)), id_(id) {}

    std::weak_ptr<Listeners> listeners_;
    std::uint64_t id_ = 0;
};

class TQelOpenDataField {
public:
    using Listener = std::function<void(TQelOpenDataField&)>;

    explicit TQelOpenDataField(std::string name);
    TQelOpenDataField(const TQelOpenDataField&) = delete;
    TQelOpenDataField& operator=(const TQelOpenDataField&) = delete;

    const std::string& Name() const { return name_; }
    const Variant& Value() const { return value_; }
    bool IsEmpty() const { return value_.IsNull(); }

    // Readers never fail: '' / 0 / false / 0 when empty or not convertible.
    std::string AsString() const { return value_.AsString(); }
    std::int64_t AsInteger() const { return value_.AsInteger(); }
    double AsFloat() const { return value_.AsFloat(); }
    bool AsBoolean() const { return value_.AsBoolean(); }
    TDateTime AsDateTime() const { return value_.AsDateTime(); }
    std::string GetAsString() const { return AsString(); }
    std::int64_t GetAsInteger() const { return AsInteger(); }
    double GetAsFloat() const { return AsFloat(); }
    bool GetAsBoolean() const { return AsBoolean(); }
    TDateTime GetAsDateTime() const { return AsDateTime(); }

    // Each setter stores the value and notifies the listeners.
    void SetValue(Variant value);
    void SetAsString(const std::string& value) { SetValue(Variant(value)); }
    void SetAsInteger(std::int64_t value) { SetValue(Variant(value)); }
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }
    void SetAsDateTime(TDateTime value) { SetValue(Variant::FromDateTime(value)); }
    void Clear() { SetValue(Variant()); }

    // The listener is called after every store, except for stores made by
    // listeners while they are being told (a bound control writing back).
    [[nodiscard]] FieldSubscription Subscribe(Listener listener);

private:
    std::string name_;
    Variant value_;
    std::shared_ptr<FieldSubscription::Listeners> listeners_;
    bool notifying_ = false;
};

class TQelOpenDataObject : public QelObject {
public:
    TQelOpenDataObject() = default;
    TQelOpenDataObject(const TQelOpenDataObject&) = delete;
    TQelOpenDataObject& operator=(const TQelOpenDataObject&) = delete;

    // The field of that name (any letter case), created empty when missing.
    TQelOpenDataField& FieldByName(std::string_view name);
    // Null when missing.
    TQelOpenDataField* FindField(std::string_view name);
    const TQelOpenDataField* FindField(std::string_view name) const;
    // Reads of a condition object that never fail: a missing or empty field
    // reads 0, "" (the text trimmed), false or no date.
    std::int64_t IntOf(std::string_view name) const;
    std::string TextOf(std::string_view name) const;
    bool BoolOf(std::string_view name) const;
    TDateTime DateTimeOf(std::string_view name) const;
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TQelOpenDataField& Field(int index) { return *fields_.at(static_cast<std::size_t>(index)); }

    // Registers or replaces a named reference; null removes it.
    void SetQelObject(std::string_view name, QelObject* object);
    // Null when absent or already destroyed.
    QelObject* GetQelObject(std::string_view name) const;
    template <class T> T* GetQelObjectAs(std::string_view name) const
    {
        return dynamic_cast<T*>(GetQelObject(name));
    }

    // Free text naming the place of work or purpose.
    const std::string& State() const { return state_; }
    void SetState(std::string state) { state_ = std::move(state); }

    // Takes every field value of `other` by name (listeners told) and its State.
    void Copy(const TQelOpenDataObject& other);
    // Empties every field; the fields stay so that bound controls keep working.
    void ClearFields();

private:
    struct NamedObject {
        std::string name;
        std::string folded;
        QelObject* object;
        std::weak_ptr<void> life;
    };

    std::vector<std::unique_ptr<TQelOpenDataField>> fields_;
    std::vector<std::string> foldedNames_;
    std::vector<NamedObject> objects_;
    std::string state_;
};

} // namespace qel
