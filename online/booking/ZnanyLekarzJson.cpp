// The portal's records to and from JSON. Readers are strict: one object,
// every member named present and of the type named; writers keep the
// portal's member order and write every value as a JSON string (durations
// too), links as "_links" members of "href" and "method".
#include "TServerMethodsClient.h"
#include "dZnanyLekarz.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"

#include <nlohmann/json.hpp>

namespace qel::booking {

namespace {

using Json = nlohmann::json;
using Out = nlohmann::ordered_json;

// Every refusal in the readers ends here, so callers may use the tested value straight after the
// check: this never returns.
[[noreturn]] void Zly(const std::string& why)
{
    throw qel::Error("Nieprawidłowe dane Znanego Lekarza: " + why);
}

// Parses a whole text into its top-level object. Broken JSON and a valid text that is not an
// object, such as "[]", are refused with the same message.
Json Obiekt(const std::string& text)
{
    // Nesting is measured on the raw text, before the parser builds any value from it.
    if (!JsonNestingWithin(text, kZnlMaxJsonDepth))
        Zly("zbyt głębokie zagnieżdżenie");
    // The false turns off the parser's own exceptions: bad text gives a discarded value, so the
    // caller sees only this program's error type.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object())
        Zly("oczekiwano obiektu JSON");
    return j;
}

// The returned reference points into o, so o must stay alive while it is used. A member that is
// present but null passes here and is refused by the type checks of the callers.
const Json& Czlon(const Json& o, const char* name)
{
    // Array elements reach the record readers without any earlier test, so a list such as [5] is
    // caught here.
    if (!o.is_object())
        Zly("oczekiwano obiektu JSON");
    const auto it = o.find(name);
    if (it == o.end())
        Zly(std::string("brak \"") + name + "\"");
    return *it;
}

// Only a JSON string is accepted: {"id": "5"} gives "5", while {"id": 5} and {"id": null} raise.
// An empty string is a valid value.
std::string Tekst(const Json& o, const char* name)
{
    const Json& v = Czlon(o, name);
    if (!v.is_string())
        Zly(std::string("\"") + name + "\" nie jest tekstem");
    return v.get<std::string>();
}

const Json& Obj(const Json& o, const char* name)
{
    const Json& v = Czlon(o, name);
    if (!v.is_object())
        Zly(std::string("\"") + name + "\" nie jest obiektem");
    return v;
}

// An empty array passes; a caller that needs an element has to test for it, as Slot does.
const Json& Tablica(const Json& o, const std::string& name)
{
    const Json& v = Czlon(o, name.c_str());
    if (!v.is_array())
        Zly("\"" + name + "\" nie jest tablicą");
    return v;
}

// Both texts are required, and so are "_links" and the named link inside it; a record without them
// is refused as a whole.
void Link(const Json& o, const char* key, std::string& href, std::string& method)
{
    const Json& l = Obj(Obj(o, "_links"), key);
    href = Tekst(l, "href");
    method = Tekst(l, "method");
}

// The "_links" object is made by the first link and reused by the next.
void Link(Out& o, const char* key, const std::string& href, const std::string& method)
{
    Out l = Out::object();
    l["href"] = href;
    l["method"] = method;
    o["_links"][key] = std::move(l);
}

// Zero gets no special treatment here, unlike the birth date in PatientOut: an unset time goes
// through the same formatter.
std::string Czas(TDateTime t)
{
    return DateTimeToIsoUtc("+", ":", t);
}

// The indent of -1 gives one compact line, and letters outside ASCII stay as UTF-8. Bytes that are
// not valid UTF-8 become the replacement character; with the default handler one bad byte in a
// name would make dump throw.
std::string Zwiez(const Out& o)
{
    return o.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The break goes before every line but the first, so "a" and "b" give "a\nb" with no break at the
// end, and an empty list gives an empty text.
std::string Linie(const std::vector<std::string>& lines)
{
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i)
        s += (i ? "\n" : "") + lines[i];
    return s;
}

// Members other than those read are ignored, here and in the other record readers, so additions by
// the portal do no harm.
std::unique_ptr<TznlService> Service(const Json& o)
{
    auto r = std::make_unique<TznlService>();
    r->id = Tekst(o, "id");
    r->name = Tekst(o, "name");
    return r;
}

Out ServiceOut(const TznlService& r)
{
    Out o = Out::object();
    o["id"] = r.id;
    o["name"] = r.name;
    return o;
}

// With withDoctors set, a missing "doctors" link refuses the record. Without it the link is not
// looked at, and d_href and d_method stay empty even when the text has them.
std::unique_ptr<TznlFacilite> Facilite(const Json& o, bool withDoctors)
{
    auto r = std::make_unique<TznlFacilite>();
    r->id = Tekst(o, "id");
    r->name = Tekst(o, "name");
    Link(o, "self", r->href, r->method);
    if (withDoctors)
        Link(o, "doctors", r->d_href, r->d_method);
    return r;
}

// Text written without the doctors link can be read back only with the same flag off, since
// Facilite would otherwise miss the link.
Out FaciliteOut(const TznlFacilite& r, bool withDoctors)
{
    Out o = Out::object();
    // The ordered JSON type keeps insertion order, so making the links first puts "_links" ahead
    // of "id" and "name". Moving this line changes the text sent.
    Link(o, "self", r.href, r.method);
    if (withDoctors)
        Link(o, "doctors", r.d_href, r.d_method);
    o["id"] = r.id;
    o["name"] = r.name;
    return o;
}

// The link to itself is required along with the three texts, so a doctor given without "_links"
// raises.
std::unique_ptr<TznlDoctor> Doctor(const Json& o)
{
    auto r = std::make_unique<TznlDoctor>();
    r->id = Tekst(o, "id");
    r->name = Tekst(o, "name");
    r->surname = Tekst(o, "surname");
    Link(o, "self", r->href, r->method);
    return r;
}

Out DoctorOut(const TznlDoctor& r)
{
    Out o = Out::object();
    Link(o, "self", r.href, r.method);
    o["id"] = r.id;
    o["name"] = r.name;
    o["surname"] = r.surname;
    return o;
}

// Takes only the id and the name. Postcode, street and all three links of the record stay empty,
// so writing a record read here gives those members as empty strings.
std::unique_ptr<TznlAddress> Address(const Json& o)
{
    auto r = std::make_unique<TznlAddress>();
    r->id = Tekst(o, "id");
    r->name = Tekst(o, "name");
    return r;
}

Out AddressOut(const TznlAddress& r)
{
    Out o = Out::object();
    o["id"] = r.id;
    o["name"] = r.name;
    o["post_code"] = r.post_code;
    o["street"] = r.street;
    // Here the links come after the plain members, unlike in FaciliteOut and DoctorOut; all three
    // land in one "_links" object.
    Link(o, "self", r.href, r.method);
    Link(o, "doctor", r.d_href, r.d_method);
    Link(o, "facility", r.f_href, r.f_method);
    return o;
}

// All seven members must be there as strings, even when the portal has nothing to say in them; an
// empty text is enough.
std::unique_ptr<TznlPatient> Patient(const Json& o)
{
    auto r = std::make_unique<TznlPatient>();
    r->name = Tekst(o, "name");
    r->surname = Tekst(o, "surname");
    r->email = Tekst(o, "email");
    r->phone = Tekst(o, "phone");
    r->birth_date = TextToDate(Tekst(o, "birth_date"), 0);
    r->nin = Tekst(o, "nin");
    r->gender = Tekst(o, "gender");
    return r;
}

Out PatientOut(const TznlPatient& r)
{
    Out o = Out::object();
    o["name"] = r.name;
    o["surname"] = r.surname;
    o["email"] = r.email;
    o["phone"] = r.phone;
    // Zero means no birth date and is written as an empty string. Formatted like the others it
    // would come out as a real day, because a TDateTime of 0 is itself a date. The member is
    // written either way, so Patient finds it.
    o["birth_date"] = r.birth_date == 0 ? std::string() : FormatDateTime("yyyy-mm-dd", r.birth_date);
    o["nin"] = r.nin;
    o["gender"] = r.gender;
    return o;
}

// The reader expects "doctor_services" with "doctor_service_id", while SlotOut writes
// "address_services" with "address_service_id". The two formats are not interchangeable: text from
// SlotOut is refused here.
std::unique_ptr<TznlSlot> Slot(const Json& o)
{
    auto r = std::make_unique<TznlSlot>();
    r->start = IsoToDateTime(Tekst(o, "start"), 0);
    r->koniec = IsoToDateTime(Tekst(o, "end"), 0);
    const Json& services = Tablica(o, "doctor_services");
    // Taking the first element of an empty array is undefined, so this test must come before
    // front().
    if (services.empty())
        Zly("pusta tablica \"doctor_services\"");
    // Only the first service counts: with durations "15" and "30" in the array, the slot gets 15
    // and the first id.
    r->service = Tekst(services.front(), "doctor_service_id");
    // The duration arrives as text and is trimmed first, so " 30 " gives 30; text that is not a
    // number gives 0 instead of an error.
    r->duration = static_cast<int>(StrToIntDef(Trim(Tekst(services.front(), "duration")), 0));
    return r;
}

Out SlotOut(const TznlSlot& r)
{
    Out o = Out::object();
    o["start"] = Czas(r.start);
    o["end"] = Czas(r.koniec);
    Out service = Out::object();
    service["address_service_id"] = r.service;
    service["duration"] = std::to_string(r.duration);
    // The array form is kept though a slot in memory has just one service, so the member is a list
    // of one object.
    o["address_services"] = Out::array({std::move(service)});
    return o;
}

// A booking that was not cancelled must still carry "canceled_by" and "canceled_at" as strings,
// and "patient" must be an object: a missing one raises and no booking is returned.
std::unique_ptr<TznlBook> Book(const Json& o)
{
    auto r = std::make_unique<TznlBook>();
    r->id = Tekst(o, "id");
    r->status = Tekst(o, "status");
    r->booked_by = Tekst(o, "booked_by");
    r->canceled_by = Tekst(o, "canceled_by");
    r->booked_at = IsoToDateTime(Tekst(o, "booked_at"), 0);
    r->canceled_at = IsoToDateTime(Tekst(o, "canceled_at"), 0);
    r->patient = Patient(Obj(o, "patient"));
    return r;
}

Out BookOut(const TznlBook& r)
{
    Out o = Out::object();
    o["id"] = r.id;
    o["status"] = r.status;
    o["booked_by"] = r.booked_by;
    o["canceled_by"] = r.canceled_by;
    o["booked_at"] = Czas(r.booked_at);
    o["canceled_at"] = Czas(r.canceled_at);
    // The patient pointer may be null. An empty patient is then written, so the member is always
    // an object with all its texts, as Book requires.
    o["patient"] = r.patient ? PatientOut(*r.patient) : PatientOut(TznlPatient{});
    return o;
}

// Writes a list as one object with a single array member under the given name, in list order. Each
// pointer in the list is dereferenced, so none may be null.
template <class List, class Item, class Write>
std::string ListOut(const List& list, const std::string& name, Write write)
{
    Out o = Out::object();
    // The array is set before the loop so that an empty list gives {"name":[]}; without it the
    // member would be missing and ListIn would refuse the text.
    o[name] = Out::array();
    for (const std::unique_ptr<Item>& r : list.items)
        o[name].push_back(write(*r));
    return Zwiez(o);
}

// Reads all or nothing: the first element that read refuses raises, and the records made so far
// are freed with the list. Order and duplicates are kept as they came.
template <class List, class Read, class Add>
std::unique_ptr<List> ListIn(const std::string& text, const std::string& name, Read read, Add add)
{
    // The parsed value needs a name of its own: Tablica returns a reference into it, which would
    // dangle in the loop below if the value were a temporary.
    const Json j = Obiekt(text);
    auto list = std::make_unique<List>();
    for (const Json& e : Tablica(j, name))
        ((*list).*add)(read(e));
    return list;
}

} // namespace

// Nothing is escaped: a line break inside a name would split its entry in two.
std::string TznlArrayOfServices::Dictionary() const
{
    std::vector<std::string> lines;
    for (const auto& r : items)
        lines.push_back(r->id + "=" + r->name);
    return Linie(lines);
}

std::string TznlArrayOfDoctors::Dictionary() const
{
    std::vector<std::string> lines;
    // The surname goes before the first name, unlike the order in which the record and its JSON
    // hold them.
    for (const auto& r : items)
        lines.push_back(r->id + "=" + r->surname + " " + r->name);
    return Linie(lines);
}

std::string TznlArrayOfAddresses::Dictionary() const
{
    std::vector<std::string> lines;
    for (const auto& r : items)
        lines.push_back(r->id + "=" + r->name);
    return Linie(lines);
}

std::string TdmZnanyLekarz::ServiceToJson(const TznlService& AService) const
{
    return Zwiez(ServiceOut(AService));
}

std::unique_ptr<TznlService> TdmZnanyLekarz::ServiceFromJSon(const std::string& AJson) const
{
    // The parsed object is a temporary that lasts until the reader returns; this is enough because
    // the record copies its strings.
    return Service(Obiekt(AJson));
}

std::string TdmZnanyLekarz::ServicesToJson(const TznlArrayOfServices& AServices, const std::string& AName) const
{
    return ListOut<TznlArrayOfServices, TznlService>(AServices, AName, ServiceOut);
}

// Unlike the other list readers this one returns the dictionary text: the list lives only within
// this expression and its records are freed afterwards. An empty array gives an empty text.
std::string TdmZnanyLekarz::ServicesFromJSon(const std::string& AJson, const std::string& AName) const
{
    return ListIn<TznlArrayOfServices>(AJson, AName, Service, &TznlArrayOfServices::AddService)->Dictionary();
}

std::string TdmZnanyLekarz::FaciliteToJson(const TznlFacilite& AFacilite, bool AWithDoctors) const
{
    return Zwiez(FaciliteOut(AFacilite, AWithDoctors));
}

std::unique_ptr<TznlFacilite> TdmZnanyLekarz::FaciliteFromJSon(const std::string& AJson, bool AWithDoctors) const
{
    return Facilite(Obiekt(AJson), AWithDoctors);
}

std::string TdmZnanyLekarz::FacilitiesToJson(const TznlArrayOfFacilities& AFacilities, const std::string& AName,
                                             bool AWithDoctors) const
{
    // The flag is captured so that the writer takes one record, the shape ListOut calls; the same
    // choice holds for every facility in the list.
    return ListOut<TznlArrayOfFacilities, TznlFacilite>(
        AFacilities, AName, [AWithDoctors](const TznlFacilite& r) { return FaciliteOut(r, AWithDoctors); });
}

std::unique_ptr<TznlArrayOfFacilities> TdmZnanyLekarz::FacilitiesFromJSon(const std::string& AJson,
                                                                          const std::string& AName,
                                                                          bool AWithDoctors) const
{
    return ListIn<TznlArrayOfFacilities>(
        AJson, AName, [AWithDoctors](const Json& e) { return Facilite(e, AWithDoctors); },
        &TznlArrayOfFacilities::AddFacilite);
}

std::string TdmZnanyLekarz::DoctorToJson(const TznlDoctor& ADoctor) const
{
    return Zwiez(DoctorOut(ADoctor));
}

std::unique_ptr<TznlDoctor> TdmZnanyLekarz::DoctorFromJSon(const std::string& AJson) const
{
    // Obiekt accepts one object only, so a text holding an array of doctors must go to
    // DoctorsFromJSon.
    return Doctor(Obiekt(AJson));
}

std::string TdmZnanyLekarz::DoctorsToJson(const TznlArrayOfDoctors& ADoctors, const std::string& AName) const
{
    return ListOut<TznlArrayOfDoctors, TznlDoctor>(ADoctors, AName, DoctorOut);
}

std::unique_ptr<TznlArrayOfDoctors> TdmZnanyLekarz::DoctorsFromJSon(const std::string& AJson,
                                                                    const std::string& AName) const
{
    return ListIn<TznlArrayOfDoctors>(AJson, AName, Doctor, &TznlArrayOfDoctors::AddDoctor);
}

std::string TdmZnanyLekarz::AddressToJson(const TznlAddress& AAddress) const
{
    return Zwiez(AddressOut(AAddress));
}

std::unique_ptr<TznlAddress> TdmZnanyLekarz::AddressFromJSon(const std::string& AJson) const
{
    return Address(Obiekt(AJson));
}

std::string TdmZnanyLekarz::AddressesToJson(const TznlArrayOfAddresses& AAddresses, const std::string& AName) const
{
    return ListOut<TznlArrayOfAddresses, TznlAddress>(AAddresses, AName, AddressOut);
}

std::unique_ptr<TznlArrayOfAddresses> TdmZnanyLekarz::AddressesFromJSon(const std::string& AJson,
                                                                        const std::string& AName) const
{
    // The records carry what Address reads, the id and the name, which is all that the list's
    // Dictionary needs.
    return ListIn<TznlArrayOfAddresses>(AJson, AName, Address, &TznlArrayOfAddresses::AddAddress);
}

std::string TdmZnanyLekarz::PatientToJson(const TznlPatient& APatient) const
{
    return Zwiez(PatientOut(APatient));
}

std::unique_ptr<TznlPatient> TdmZnanyLekarz::PatientFromJSon(const std::string& AJson) const
{
    return Patient(Obiekt(AJson));
}

std::string TdmZnanyLekarz::SlotToJson(const TznlSlot& ASlot) const
{
    // Gives the sending format, with "address_services"; SlotFromJSon expects the other one.
    return Zwiez(SlotOut(ASlot));
}

std::unique_ptr<TznlSlot> TdmZnanyLekarz::SlotFromJSon(const std::string& AJson) const
{
    return Slot(Obiekt(AJson));
}

std::string TdmZnanyLekarz::SlotsToJson(const TznlArrayOfSlots& ASlots, const std::string& AName) const
{
    return ListOut<TznlArrayOfSlots, TznlSlot>(ASlots, AName, SlotOut);
}

std::unique_ptr<TznlArrayOfSlots> TdmZnanyLekarz::SlotsFromJSon(const std::string& AJson,
                                                                const std::string& AName) const
{
    // One slot without services makes the whole answer fail, since Slot raises and ListIn keeps
    // nothing.
    return ListIn<TznlArrayOfSlots>(AJson, AName, Slot, &TznlArrayOfSlots::AddSlot);
}

std::string TdmZnanyLekarz::BookToJson(const TznlBook& ABook) const
{
    return Zwiez(BookOut(ABook));
}

std::unique_ptr<TznlBook> TdmZnanyLekarz::BookFromJSon(const std::string& AJson) const
{
    return Book(Obiekt(AJson));
}

std::string TdmZnanyLekarz::BooksToJson(const TznlArrayOfBooks& ABooks, const std::string& AName) const
{
    return ListOut<TznlArrayOfBooks, TznlBook>(ABooks, AName, BookOut);
}

std::unique_ptr<TznlArrayOfBooks> TdmZnanyLekarz::BooksFromJSon(const std::string& AJson,
                                                                const std::string& AName) const
{
    // Each booking comes with a patient of its own, owned by the booking, so freeing the list
    // frees the patients too.
    return ListIn<TznlArrayOfBooks>(AJson, AName, Book, &TznlArrayOfBooks::AddBook);
}

} // namespace qel::booking
