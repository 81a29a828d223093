// What the link sends and what the portal's fake answers, checked against
// the portal's interface as the link uses it (a JSON schema written from the
// portal's records and requests, tests/data/znanylekarz.schema.json), by
// Debian's python3-jsonschema: the golden bodies, the bodies sent and every
// answer the operations read.
#include "dZnanyLekarz.h"
#include "support/FakeZnanyLekarz.h"
#include "support/SchematZnanegoLekarza.h"

#include "BibliotekiHttp.h"
#include "QelDateTime.h"
#include "QelEncoding.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>


using namespace qel;
using namespace qel::booking;
using qel::test::FakeZnanyLekarz;
using qel::test::TestCa;

namespace {

// Reads a golden file as raw bytes from the directory that the build passes in QEL_BOOKING_DATA.
std::string Golden(const std::string& name)
{
    return ReadFileBytes(std::string(QEL_BOOKING_DATA) + "/" + name);
}

// Runs the link's operations against the fake, then pairs each recorded body or answer with the
// name of its schema definition and checks all the pairs in one go.
TEST(ZnanyLekarzSchemat, BodiesSentAndAnswersReadFollowThePortalsInterface)
{
    TestCa ca;
    FakeZnanyLekarz fake(ca);
    // The link makes its HTTP libraries through this maker, so they accept the certificate
    // authority of the fake. The lambda refers to the local ca and must be taken out before the
    // test ends.
    SetHttpBibliotekaMaker([&ca](const std::string&) -> std::shared_ptr<HttpBiblioteka> {
        HttpOptions options;
        options.CaFile = ca.CaFile();
        return NowaBibliotekaHttp(options);
    });
    UstawieniaZnanegoLekarza u;
    u.ClientId = fake.ClientId;
    u.Secret = fake.Secret;
    u.Facility = fake.Facility;
    u.Url = fake.Base();
    SrodowiskoZnanegoLekarza s;
    // Nothing is expected in the log: a logged entry fails the test and shows its first line.
    s.Log = [](const std::vector<std::string>& lines) { ADD_FAILURE() << lines.front(); };
    TdmZnanyLekarz znl(u, s);
    znl.SetDoctorId("202");
    fake.AddBooking("77", "303", "2022-03-22T07:00:00+00:00");
    FakeZnanyLekarz::Rezerwacja portalowa;
    portalowa.id = "78";
    portalowa.address = "303";
    portalowa.booked_at = "2022-03-20T10:00:00+00:00";
    portalowa.start_at = "2022-03-22T08:00:00+00:00";
    portalowa.end_at = "2022-03-22T08:20:00+00:00";
    portalowa.surname = "Nowak";
    portalowa.name = "Ewa";
    fake.PortalBookings.push_back(portalowa);
    const TDateTime rano = EncodeDate(2022, 3, 22) + EncodeTime(8, 0, 0, 0);
    // The order of these calls is the order of the requests compared further down; a call added or
    // moved here has to be added or moved there too.
    ASSERT_TRUE(znl.Autoryzacja());
    ASSERT_TRUE(znl.ZN_Get(znl.UrlFacility() + "doctors"));
    EXPECT_NE(znl.GetDoctorName(), "");
    EXPECT_NE(znl.GetDoctorAddresses(), "");
    EXPECT_NE(znl.GetDoctorServices({"303"}), "");
    znl.GetDoctorSlots("303", rano, rano + 0.5);
    znl.GetDoctorbookings("303", rano, rano + 0.5);
    // 20.0 / 1440 is 20 minutes as a part of a day, matching the duration given last.
    EXPECT_TRUE(znl.NewDoctorSlot("303", "11", rano, rano + 20.0 / 1440, 20));
    EXPECT_EQ(znl.NewDoctorService("45", "303"), "45");
    EXPECT_NE(znl.AddCalendarBreak("303", rano, "Urlop"), "");
    EXPECT_GT(znl.NewDoctorBook(1, 15, 11, rano, nullptr, FakeZnanyLekarz::PrawaLekarza("202")), 0);

    // The golden bodies go first, under the same definition names as the bodies really sent, so
    // both are held to one schema.
    std::vector<std::pair<std::string, std::string>> dokumenty = {
        {"bookingRequest", Golden("booking.json")},
        {"slotsRequest", Golden("slots.json")},
        {"breakRequest", Golden("break.json")},
        {"serviceRequest", Golden("service.json")},
    };
    const std::string d = "/api/v3/integration/facilities/101/doctors";
    std::vector<std::string> sprawdzone;
    for (const auto& r : fake.Requests()) {
        const std::string& t = r.target;
        // A prefix test, for targets that go on with a query or with a slot's time. The rest are
        // compared whole, which keeps the posted "slots" apart from the listing "slots?" and the
        // booking "slots/".
        auto is = [&t](const std::string& path) { return t.rfind(path, 0) == 0; };
        std::string body, answer;
        if (t == "/oauth/v2/token")
            answer = "token";
        else if (t == d)
            answer = "doctors";
        else if (t == d + "/202")
            answer = "doctor";
        else if (t == d + "/202/addresses")
            answer = "addresses";
        else if (t == d + "/202/addresses/303/services" && r.method == "GET")
            answer = "services";
        else if (t == d + "/202/addresses/303/services")
            body = "serviceRequest";
        else if (is(d + "/202/addresses/303/slots?"))
            answer = "slots";
        else if (t == d + "/202/addresses/303/slots")
            body = "slotsRequest";
        else if (is(d + "/202/addresses/303/bookings?"))
            answer = "bookings";
        else if (t == d + "/202/addresses/303/breaks")
            body = "breakRequest";
        else if (is(d + "/202/addresses/303/slots/")) {
            // Booking is the one request checked both ways, for what is sent and for what comes
            // back.
            body = "bookingRequest";
            answer = "booked";
        }
        if (!body.empty())
            dokumenty.emplace_back(body, r.body);
        // An answer with status 401 is a refusal and not the record named here, so it is kept from
        // the schema.
        if (!answer.empty() && r.status != 401)
            dokumenty.emplace_back(answer, r.answer);
        // Noted for every request, known or not: one that fits no branch leaves a bare "/" and
        // fails the comparison below, so no request goes unchecked unnoticed.
        sprawdzone.push_back(body + "/" + answer);
    }
    // Body name before the slash, answer name after it. The token is fetched once and serves all
    // the later requests.
    EXPECT_EQ(sprawdzone, (std::vector<std::string>{"/token", "/doctors", "/doctor", "/addresses", "/services",
                                                    "/slots", "/bookings", "slotsRequest/", "serviceRequest/",
                                                    "breakRequest/", "bookingRequest/booked"}));
    EXPECT_EQ(qel::test::BledySchematuZnanegoLekarza(dokumenty), "");
    // The schema does refuse: a slot's duration as a number, a booking
    // without its patient.
    EXPECT_EQ(qel::test::BledySchematuZnanegoLekarza({{"slotsRequest", R"({"slots":[{"start":"2022-03-22T07:00:00+00:00",)"
                                              R"("end":"2022-03-22T07:20:00+00:00","address_services":)"
                                              R"([{"address_service_id":"11","duration":20}]}]})"},
                             {"booking", R"({"id":"1","status":"","booked_by":"","canceled_by":"","booked_at":"",)"
                                         R"("canceled_at":""})"}}),
              "1 slotsRequest: slots/0/address_services/0/duration: 20 is not of type 'string'\n"
              "2 booking: : 'patient' is a required property\n");
    // Lets go of the libraries, then removes the maker, whose lambda refers to the ca of this
    // test; a later test would otherwise call it after ca is gone.
    ZwolnijBibliotekiHttp();
    SetHttpBibliotekaMaker({});
}

} // namespace
