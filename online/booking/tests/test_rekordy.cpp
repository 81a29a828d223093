// The booking portal's records and JSON: dictionaries, list writers, the
// member order of every writer, the strict readers and their failures.
#include "dZnanyLekarz.h"

#include "QelDateTime.h"
#include "QelErrors.h"

#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <functional>


using namespace qel;
using namespace qel::booking;

namespace {

// Every expected time in these tests leans on the Warsaw zone: JSON carries UTC stamps while the
// records hold local time. The zone is declared before the module, so it is set before the module
// is built and lifted only after the module is gone.
class ZnanyLekarzRekordy : public ::testing::Test {
protected:
    qel::test::ScopedTimeZone zone_{"Europe/Warsaw"};
    TdmZnanyLekarz znl_{UstawieniaZnanegoLekarza{}};
};

// The surname comes before the name in the arguments, as in the dictionary line, while the JSON
// has the name first: Lekarz("5", "A", "B") is listed as "5=A B" but written with "name":"B" and
// "surname":"A". The link members are not filled here; the caller owns the record until it hands
// it to a list.
std::unique_ptr<TznlDoctor> Lekarz(const std::string& id, const std::string& surname, const std::string& name)
{
    auto d = std::make_unique<TznlDoctor>();
    d->id = id;
    d->surname = surname;
    d->name = name;
    return d;
}

TEST_F(ZnanyLekarzRekordy, DictionariesAreOneLinePerRecordInListOrder)
{
    TznlArrayOfDoctors one;
    one.AddDoctor(Lekarz("5", "A", "B"));
    EXPECT_EQ(one.Dictionary(), "5=A B");
    TznlArrayOfDoctors two;
    // The larger id goes in first, so a dictionary sorted by id would fail here.
    two.AddDoctor(Lekarz("7", "Nowak", "Jan"));
    two.AddDoctor(Lekarz("5", "A", "B"));
    EXPECT_EQ(two.Dictionary(), "7=Nowak Jan\n5=A B");
    TznlArrayOfAddresses addresses;
    auto a = std::make_unique<TznlAddress>();
    a->id = "303";
    a->name = "Gabinet";
    // Filled only to show that the dictionary leaves it out: the line below has just the id and
    // the name.
    a->street = "pominięta";
    addresses.AddAddress(std::move(a));
    EXPECT_EQ(addresses.Dictionary(), "303=Gabinet");
    // For services the reader gives the dictionary text itself, not a list of records as
    // DoctorsFromJSon does. Lines are joined by a line feed, with none after the last.
    EXPECT_EQ(znl_.ServicesFromJSon(R"({"_items":[{"id":"1","name":"Konsultacja"},{"id":"2","name":"USG"}]})",
                                    "_items"),
              "1=Konsultacja\n2=USG");
}

TEST_F(ZnanyLekarzRekordy, AnEmptyListGivesAnEmptyDictionaryAndAnEmptyArray)
{
    EXPECT_EQ(TznlArrayOfDoctors{}.Dictionary(), "");
    EXPECT_EQ(TznlArrayOfServices{}.Dictionary(), "");
    EXPECT_EQ(TznlArrayOfAddresses{}.Dictionary(), "");
    // An empty list still writes its member as an empty array. That matters to the readers, which
    // take an empty array as an empty list but refuse a text without the member.
    EXPECT_EQ(znl_.SlotsToJson(TznlArrayOfSlots{}, "slots"), R"({"slots":[]})");
    EXPECT_EQ(znl_.DoctorsToJson(TznlArrayOfDoctors{}, "_items"), R"({"_items":[]})");
    EXPECT_EQ(znl_.ServicesToJson(TznlArrayOfServices{}, "_items"), R"({"_items":[]})");
    EXPECT_EQ(znl_.BooksToJson(TznlArrayOfBooks{}, "_items"), R"({"_items":[]})");
    EXPECT_EQ(znl_.ServicesFromJSon(R"({"_items":[]})", "_items"), "");
}

TEST_F(ZnanyLekarzRekordy, WritersKeepThePortalsMemberOrder)
{
    TznlSlot slot;
    // On 22 March Warsaw is still on winter time, one hour ahead of UTC, so 08:00 here must be
    // written as 07:00 with a zero offset.
    slot.start = EncodeDate(2022, 3, 22) + EncodeTime(8, 0, 0, 0);
    slot.koniec = EncodeDate(2022, 3, 22) + EncodeTime(8, 20, 0, 0);
    slot.service = "11";
    slot.duration = 20;
    TznlArrayOfSlots slots;
    // The list gets its own copy, so the single writer and the list writer are checked on the same
    // slot.
    slots.AddSlot(std::make_unique<TznlSlot>(slot));

    // In order: id, name, then address and method of the self link, then the same pair for the
    // doctors link. The last pair is written only when FaciliteToJson gets true.
    TznlFacilite f{"1", "Przychodnia", "h1", "GET", "h2", "GET"};
    TznlAddress address;
    address.id = "303";
    address.name = "Gabinet";
    TznlPatient patient{"Jan", "Nowak", "j@n.pl", "600", EncodeDate(1980, 5, 6), "80050612345", "m"};
    TznlBook book;
    book.id = "9";
    book.status = "booked";
    // July is summer time, two hours ahead of UTC: 10:00 is written as 08:00. With the slot in
    // March both offsets are covered, so a fixed shift of one hour would fail.
    book.booked_at = EncodeDate(2022, 7, 1) + EncodeTime(10, 0, 0, 0);
    book.canceled_at = EncodeDate(2022, 7, 2) + EncodeTime(10, 0, 0, 0);
    // The booking owns a copy, which leaves the local patient free for its own case in the table.
    book.patient = std::make_unique<TznlPatient>(patient);
    auto doctor = Lekarz("5", "A", "B");
    doctor->href = "https://p/d/5";
    doctor->method = "GET";

    // Whole texts are compared, so a member moved, dropped or added fails the row, as does an
    // empty member left out. The texts are made while the table is built, and the label tells
    // which writer failed.
    const struct {
        const char* what;
        std::string written, expected;
    } cases[] = {
        {"slot: duration as a string, UTC time stamps", znl_.SlotToJson(slot),
         R"({"start":"2022-03-22T07:00:00+00:00","end":"2022-03-22T07:20:00+00:00",)"
         R"("address_services":[{"address_service_id":"11","duration":"20"}]})"},
        {"slot list", znl_.SlotsToJson(slots, "slots"),
         R"({"slots":[{"start":"2022-03-22T07:00:00+00:00","end":"2022-03-22T07:20:00+00:00",)"
         R"("address_services":[{"address_service_id":"11","duration":"20"}]}]})"},
        {"facility with doctors", znl_.FaciliteToJson(f, true),
         R"({"_links":{"self":{"href":"h1","method":"GET"},"doctors":{"href":"h2","method":"GET"}},)"
         R"("id":"1","name":"Przychodnia"})"},
        {"facility alone", znl_.FaciliteToJson(f, false),
         R"({"_links":{"self":{"href":"h1","method":"GET"}},"id":"1","name":"Przychodnia"})"},
        {"doctor", znl_.DoctorToJson(*doctor),
         R"({"_links":{"self":{"href":"https://p/d/5","method":"GET"}},"id":"5","name":"B","surname":"A"})"},
        {"address: empty post code and street still written", znl_.AddressToJson(address),
         R"({"id":"303","name":"Gabinet","post_code":"","street":"","_links":{"self":{"href":"","method":""},)"
         R"("doctor":{"href":"","method":""},"facility":{"href":"","method":""}}})"},
        {"patient", znl_.PatientToJson(patient),
         R"({"name":"Jan","surname":"Nowak","email":"j@n.pl","phone":"600","birth_date":"1980-05-06",)"
         R"("nin":"80050612345","gender":"m"})"},
        {"booking", znl_.BookToJson(book),
         R"({"id":"9","status":"booked","booked_by":"","canceled_by":"","booked_at":"2022-07-01T08:00:00+00:00",)"
         R"("canceled_at":"2022-07-02T08:00:00+00:00","patient":{"name":"Jan","surname":"Nowak","email":"j@n.pl",)"
         R"("phone":"600","birth_date":"1980-05-06","nin":"80050612345","gender":"m"}})"},
        {"service", znl_.ServiceToJson(TznlService{"11", "Konsultacja"}), R"({"id":"11","name":"Konsultacja"})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.written, c.expected) << c.what;
}

TEST_F(ZnanyLekarzRekordy, ReadersCopyTheMembersTheyName)
{
    // The reader takes doctor_services and doctor_service_id, while the writer gives
    // address_services and address_service_id, so a written slot cannot be read back. Of the two
    // services only the first is kept: 11 with 20 minutes, not 12 with 30.
    const auto slot = znl_.SlotFromJSon(R"({"start":"2022-03-22T08:00:00+01:00","end":"2022-03-22T08:20:00+01:00",)"
                                        R"("doctor_services":[{"doctor_service_id":"11","duration":"20"},)"
                                        R"({"doctor_service_id":"12","duration":"30"}]})");
    EXPECT_EQ(slot->start, EncodeDate(2022, 3, 22) + EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(slot->koniec, EncodeDate(2022, 3, 22) + EncodeTime(8, 20, 0, 0));
    EXPECT_EQ(slot->service, "11");
    EXPECT_EQ(slot->duration, 20);
    // A member that is present but has no readable value is no failure: the start "?" and the
    // duration "x" both become 0. Leaving doctor_services out, in contrast, throws.
    const auto x = znl_.SlotFromJSon(R"({"start":"?","end":"","doctor_services":[{"doctor_service_id":"11",)"
                                     R"("duration":"x"}]})");
    EXPECT_EQ(x->duration, 0);
    EXPECT_EQ(x->start, 0);

    const auto address = znl_.AddressFromJSon(R"({"id":"303","name":"Gabinet","post_code":"00-950",)"
                                              R"("street":"Długa 1","_links":{"self":{"href":"h","method":"GET"}}})");
    // Written back to show what the reader took: only the id and the name survive, while the post
    // code, street and self link of the input come out empty.
    EXPECT_EQ(znl_.AddressToJson(*address),
              R"({"id":"303","name":"Gabinet","post_code":"","street":"","_links":{"self":{"href":"","method":""},)"
              R"("doctor":{"href":"","method":""},"facility":{"href":"","method":""}}})");

    const auto book = znl_.BookFromJSon(R"({"id":"9","status":"booked","booked_by":"patient","canceled_by":"",)"
                                        R"("booked_at":"2022-07-01T08:00:00+00:00","canceled_at":"",)"
                                        R"("patient":{"name":"Jan","surname":"Nowak","email":"j@n.pl",)"
                                        R"("phone":"600","birth_date":"1980-05-06","nin":"1","gender":"m"}})");
    EXPECT_EQ(book->id, "9");
    EXPECT_EQ(book->booked_by, "patient");
    // 08:00 UTC in July is 10:00 in Warsaw. The empty canceled_at becomes 0, which stands for a
    // booking never cancelled.
    EXPECT_EQ(book->booked_at, EncodeDate(2022, 7, 1) + EncodeTime(10, 0, 0, 0));
    EXPECT_EQ(book->canceled_at, 0);
    // Stops the test here, as the next check dereferences the patient.
    ASSERT_TRUE(book->patient);
    EXPECT_EQ(znl_.PatientToJson(*book->patient),
              R"({"name":"Jan","surname":"Nowak","email":"j@n.pl","phone":"600","birth_date":"1980-05-06",)"
              R"("nin":"1","gender":"m"})");

    const auto doctors = znl_.DoctorsFromJSon(
        R"({"_items":[{"id":"5","name":"B","surname":"A","_links":{"self":{"href":"h","method":"GET"}}}]})", "_items");
    ASSERT_EQ(doctors->items.size(), 1u);
    EXPECT_EQ(znl_.DoctorToJson(*doctors->items[0]),
              R"({"_links":{"self":{"href":"h","method":"GET"}},"id":"5","name":"B","surname":"A"})");
    // The flag asks for the doctors link as well, just as in the writer; with true on both sides
    // the facility comes back unchanged.
    const auto facility = znl_.FaciliteFromJSon(
        R"({"id":"1","name":"P","_links":{"self":{"href":"h1","method":"GET"},"doctors":{"href":"h2","method":"GET"}}})",
        true);
    EXPECT_EQ(znl_.FaciliteToJson(*facility, true),
              R"({"_links":{"self":{"href":"h1","method":"GET"},"doctors":{"href":"h2","method":"GET"}},)"
              R"("id":"1","name":"P"})");
}

TEST_F(ZnanyLekarzRekordy, AReaderMeetingAnotherShapeFails)
{
    // Seventy objects, each inside the other, around the number 1. The brackets balance, so the
    // text is well-formed JSON and is six levels deeper than the 64 named below.
    std::string deep;
    for (int i = 0; i < 70; ++i)
        deep += "{\"a\":";
    deep += "1";
    for (int i = 0; i < 70; ++i)
        deep += "}";
    // Each read is wrapped in a function so that it runs inside EXPECT_THROW and not while the
    // table is built.
    const struct {
        const char* what;
        std::function<void()> read;
    } cases[] = {
        {"a booking without patient",
         [&] {
             // Every other member is there, if empty, so the missing patient is the only
             // difference from a readable booking. The next row has the member but with the wrong
             // type.
             znl_.BookFromJSon(R"({"id":"9","status":"b","booked_by":"","canceled_by":"","booked_at":"",)"
                               R"("canceled_at":""})");
         }},
        {"a booking whose patient is a string",
         [&] {
             znl_.BookFromJSon(R"({"id":"9","status":"b","booked_by":"","canceled_by":"","booked_at":"",)"
                               R"("canceled_at":"","patient":"Jan"})");
         }},
        {"not JSON", [&] { znl_.ServiceFromJSon("id=5"); }},
        {"an array, not an object", [&] { znl_.ServiceFromJSon(R"([{"id":"5","name":"a"}])"); }},
        {"an id of another type", [&] { znl_.ServiceFromJSon(R"({"id":5,"name":"a"})"); }},
        {"a doctor without its self link", [&] { znl_.DoctorFromJSon(R"({"id":"5","name":"B","surname":"A"})"); }},
        {"a slot without doctor_services", [&] { znl_.SlotFromJSon(R"({"start":"","end":""})"); }},
        {"a list member that is no array", [&] { znl_.ServicesFromJSon(R"({"_items":{}})", "_items"); }},
        {"a list without its member", [&] { znl_.DoctorsFromJSon(R"({"items":[]})", "_items"); }},
        {"a list element of another shape", [&] { znl_.AddressesFromJSon(R"({"_items":[{"id":"1"}]})", "_items"); }},
        {"nesting past 64 levels", [&] { znl_.ServiceFromJSon(deep); }},
    };
    // The type counts as much as the failure: an exception of the JSON library that is not a
    // qel::Error would fail the row, so readers have to turn such errors into their own.
    for (const auto& c : cases)
        EXPECT_THROW(c.read(), qel::Error) << c.what;
}

} // namespace
