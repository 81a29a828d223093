/*
 * Exercises an object that gathers named fields and named object references at run time.
 * FieldByName creates a field on first use while FindField only looks, and both ignore case.
 * Setters notify subscribers through handles that end the subscription when reset or destroyed,
 * and listeners may write back or unsubscribe in the middle of a notification. Object references
 * are not owned, and one whose target has been destroyed reads back as null.
 */
#include "QelOpenData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

class Module : public QelObject {
public:
    // The id tells which instance a typed lookup handed back.
    explicit Module(int id) : id(id) {}
    int id;
};

// Unrelated to Module, so asking for this type where a Module is registered must give null.
class OtherModule : public QelObject {};

} // namespace

TEST(OpenData, FieldByNameCreatesAndFindsRegardlessOfCase)
{
    TQelOpenDataObject obj;
    EXPECT_EQ(obj.FindField("Pacjent"), nullptr);
    // The reference is held to the end of the test, so that its address can be compared after more
    // fields are added.
    TQelOpenDataField& f = obj.FieldByName("Pacjent");
    EXPECT_EQ(obj.FieldCount(), 1);
    EXPECT_TRUE(f.IsEmpty());
    EXPECT_EQ(&obj.FieldByName("PACJENT"), &f);
    EXPECT_EQ(obj.FindField("pacjent"), &f);
    EXPECT_EQ(obj.FindField("Pacjent "), nullptr) << "names are not trimmed";
    // Case folding has to work on whole UTF-8 letters: the two spellings share no bytes, yet must
    // name one field. The count of 2 below confirms that only one was added.
    EXPECT_EQ(&obj.FieldByName("Żółć"), &obj.FieldByName("żÓŁĆ"));
    EXPECT_EQ(obj.FieldCount(), 2);
    EXPECT_EQ(f.Name(), "Pacjent");
    // Later fields must not move the earlier ones.
    for (int i = 0; i < 50; ++i)
        obj.FieldByName("f" + std::to_string(i));
    EXPECT_EQ(obj.FindField("PACJENT"), &f);
}

TEST(OpenData, TypedReadersNeverFail)
{
    TQelOpenDataObject obj;
    struct Case { const char* field; std::string asString; std::int64_t asInteger; double asFloat; bool asBoolean; };
    // Created but never given a value, so it must read like a field nobody has touched.
    obj.FieldByName("pusty");
    obj.FieldByName("liczba").SetAsInteger(42);
    obj.FieldByName("tekst").SetAsString("abc");
    obj.FieldByName("tak").SetAsBoolean(true);
    obj.FieldByName("kwota").SetAsFloat(12.25);
    obj.FieldByName("napis").SetAsString("17");
    // "brak" is not set above; the lookup in the loop creates it empty. Text converts to a number
    // when it looks like one, but not to a boolean: the string "17" reads as 17 and false, while
    // the integer 42 reads as true. Floats become text with a dot here, unlike in FloatToText.
    const Case cases[] = {
        {"pusty", "", 0, 0, false},
        {"brak", "", 0, 0, false},
        {"liczba", "42", 42, 42, true},
        {"tekst", "abc", 0, 0, false},
        {"tak", "T", 1, 1, true},
        {"kwota", "12.25", 12, 12.25, true},
        {"napis", "17", 17, 17, false},
    };
    for (const auto& c : cases) {
        TQelOpenDataField& f = obj.FieldByName(c.field);
        EXPECT_EQ(f.AsString(), c.asString) << c.field;
        EXPECT_EQ(f.GetAsString(), c.asString) << c.field;
        EXPECT_EQ(f.AsInteger(), c.asInteger) << c.field;
        EXPECT_EQ(f.GetAsInteger(), c.asInteger) << c.field;
        EXPECT_DOUBLE_EQ(f.AsFloat(), c.asFloat) << c.field;
        EXPECT_EQ(f.AsBoolean(), c.asBoolean) << c.field;
        EXPECT_EQ(f.GetAsBoolean(), c.asBoolean) << c.field;
    }
    TQelOpenDataField& date = obj.FieldByName("Data");
    // The whole part counts days and the fraction is the time of day, so .75 is 18:00; neither may
    // be lost.
    date.SetAsDateTime(45356.75);
    EXPECT_DOUBLE_EQ(date.AsDateTime(), 45356.75);
    EXPECT_DOUBLE_EQ(date.GetAsDateTime(), 45356.75);
    EXPECT_DOUBLE_EQ(obj.FieldByName("pusty").AsDateTime(), 0);
}

TEST(OpenData, SettersNotifySubscribersUntilUnsubscribed)
{
    TQelOpenDataObject obj;
    TQelOpenDataField& f = obj.FieldByName("Zaklad");
    std::vector<std::string> seen;
    FieldSubscription a = f.Subscribe([&](TQelOpenDataField& field) { seen.push_back("a:" + field.AsString()); });
    FieldSubscription b = f.Subscribe([&](TQelOpenDataField& field) { seen.push_back("b:" + field.AsString()); });
    EXPECT_TRUE(a.Active());
    f.SetAsInteger(5);
    f.SetAsString("x");
    // Listeners run in the order they subscribed, once for each setter call, and already see the
    // new value.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:5", "b:5", "a:x", "b:x"}));
    seen.clear();
    a.Reset();
    EXPECT_FALSE(a.Active());
    // False reads as "N" here, while the parameter list writes it as "F".
    f.SetAsBoolean(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"b:N"}));
    seen.clear();
    {
        // Moving hands over the subscription: b becomes inactive at once, and the end of this
        // block unsubscribes through the new handle.
        FieldSubscription moved = std::move(b);
        EXPECT_FALSE(b.Active());
        f.SetAsString("y");
    }
    f.SetAsString("z");   // the moved handle went out of scope
    EXPECT_EQ(seen, (std::vector<std::string>{"b:y"}));
}

TEST(OpenData, ListenersMayWriteBackAndUnsubscribeSafely)
{
    // Declared outside the block so that it outlives the object and field it was subscribed to.
    FieldSubscription outlives;
    {
        TQelOpenDataObject obj;
        TQelOpenDataField& f = obj.FieldByName("Kwota");
        int calls = 0;
        // A bound control that normalises the value writes the field back.
        FieldSubscription control = f.Subscribe([&](TQelOpenDataField& field) {
            ++calls;
            // Writing the field from its own listener must not call that listener again, or this
            // would recurse for ever. Setting "1" gives one call and leaves "[1]".
            field.SetAsString("[" + field.AsString() + "]");
        });
        // Exists before the lambda so that the lambda can capture it and drop its own subscription
        // while the notification is still running.
        FieldSubscription once;
        int onceCalls = 0;
        once = f.Subscribe([&](TQelOpenDataField&) {
            ++onceCalls;
            once.Reset();
        });
        f.SetAsString("1");
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(f.AsString(), "[1]");
        f.SetAsString("2");
        EXPECT_EQ(onceCalls, 1);
        EXPECT_EQ(calls, 2);
        outlives = f.Subscribe([](TQelOpenDataField&) {});
    }
    EXPECT_FALSE(outlives.Active());
    outlives.Reset();   // the field is gone: nothing to do, no crash
}

TEST(OpenData, NamedObjectsAreNonOwningReferences)
{
    TQelOpenDataObject obj;
    Module patients(1);
    Module persons(2);
    EXPECT_EQ(obj.GetQelObject("dmPacjenci"), nullptr);
    obj.SetQelObject("dmPacjenci", &patients);
    obj.SetQelObject("dmOsoby", &persons);
    EXPECT_EQ(obj.GetQelObject("DMPACJENCI"), &patients);
    EXPECT_EQ(obj.GetQelObjectAs<Module>("dmosoby")->id, 2);
    // The name is known but holds a Module: a wrong type gives null, not a miscast pointer.
    EXPECT_EQ(obj.GetQelObjectAs<OtherModule>("dmOsoby"), nullptr);
    // The same name in another case replaces the entry; null, below, removes it.
    obj.SetQelObject("DmPacjenci", &persons);
    EXPECT_EQ(obj.GetQelObject("dmPacjenci"), &persons);
    obj.SetQelObject("dmPacjenci", nullptr);
    EXPECT_EQ(obj.GetQelObject("dmPacjenci"), nullptr);
    // Removing a name that was never registered is allowed.
    obj.SetQelObject("brak", nullptr);
    {
        auto shortLived = std::make_unique<Module>(3);
        // Only the address is passed and the unique_ptr stays the owner, so the module dies at the
        // end of the block while its name is still registered.
        obj.SetQelObject("tymczasowy", shortLived.get());
        EXPECT_EQ(obj.GetQelObject("tymczasowy"), shortLived.get());
    }
    EXPECT_EQ(obj.GetQelObject("tymczasowy"), nullptr) << "a freed object must not be handed out";
    TQelOpenDataObject child;
    obj.SetQelObject("objDaneWizyty", &child);
    EXPECT_EQ(obj.GetQelObjectAs<TQelOpenDataObject>("objdanewizyty"), &child);
}

TEST(OpenData, CopyStateAndClearFields)
{
    TQelOpenDataObject source;
    source.SetState("IZBAPRZYJEC");
    source.FieldByName("Pacjent").SetAsInteger(10);
    source.FieldByName("Opis").SetAsString("nowy");
    TQelOpenDataObject target;
    target.SetState("ODDZIAL");
    // Spelled unlike the source's "Opis", so the copy has to match names without regard to case
    // instead of adding a second field.
    target.FieldByName("OPIS").SetAsString("stary");
    target.FieldByName("Zaklad").SetAsInteger(3);
    int notified = 0;
    FieldSubscription sub = target.FieldByName("opis").Subscribe([&](TQelOpenDataField&) { ++notified; });
    target.Copy(source);
    EXPECT_EQ(target.State(), "IZBAPRZYJEC");
    EXPECT_EQ(target.FieldByName("pacjent").AsInteger(), 10);
    EXPECT_EQ(target.FieldByName("Opis").AsString(), "nowy");
    EXPECT_EQ(target.FieldByName("Zaklad").AsInteger(), 3) << "fields the source lacks are kept";
    // Only the field with a subscriber counts, and the copy sets it once.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(source.FieldCount(), 2);
    // Copying an object onto itself must not empty it first.
    target.Copy(target);
    EXPECT_EQ(target.FieldByName("Opis").AsString(), "nowy");

    target.ClearFields();
    EXPECT_EQ(notified, 2) << "a bound control hears that its field was emptied";
    EXPECT_TRUE(target.FieldByName("Pacjent").IsEmpty());
    EXPECT_EQ(target.FieldByName("Zaklad").AsInteger(), 0);
    // Clearing concerns the fields only, so the state taken over from the source stays.
    EXPECT_EQ(target.State(), "IZBAPRZYJEC");
    EXPECT_EQ(source.FieldByName("Pacjent").AsInteger(), 10);
}
