// The booking portal link against the portal's fake on 127.0.0.1 over
// HTTPS: the token and its renewal, every path and query, the golden bodies,
// booking and cancelling with their refusals, the notification list, TLS
// failures and hostile answers, and a program log free of secrets.
#include "dZnanyLekarz.h"
#include "support/FakeZnanyLekarz.h"
#include "support/ScopedTimeZone.h"

#include "BibliotekiHttp.h"
#include "QelDateTime.h"
#include "QelEncoding.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelProgramLog.h"
#include "QelSecret.h"
#include "dZmienneSystemu.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>

using namespace qel;
using namespace qel::booking;
using qel::test::FakeZnanyLekarz;
using qel::test::TestCa;

namespace {

// Runs the link module through the program's HTTP client against the fake portal and checks both
// ends: what a call returns or raises, and which requests the fake recorded. The fixture sets a
// client maker that trusts the test CA, and Modul builds a link whose clock, log and person's
// parameters come from fixture fields, so a test steers the module by changing them. TearDown then
// searches the written log for the secret and the tokens. A TDateTime counts days, so a second is
// 1/86400.
constexpr double kSekunda = 1.0 / 86400.0;

std::string Golden(const std::string& name)
{
    return ReadFileBytes(std::string(QEL_BOOKING_DATA) + "/" + name);
}

// Leaves the address lines at the fake's default. The tests rely on that default sending unit 15
// to address 303 and unit 16 to address 304, with no line for unit 99.
std::string PrawaLekarza(const std::string& ident)
{
    return FakeZnanyLekarz::PrawaLekarza(ident);
}

class ZnanyLekarz : public ::testing::Test {
protected:
    void SetUp() override { UzyjBiblioteki(ca_); }
    // Runs after each test, so a test that makes the module log something new is checked for leaks
    // without asking for it. LogWrite comes before the file is read, as lines still waiting in
    // memory would otherwise escape the search.
    void TearDown() override
    {
        ZwolnijBibliotekiHttp();
        SetHttpBibliotekaMaker({});
        // Nothing secret reached the program's log.
        log_.LogWrite();
        std::error_code ec;
        // A test that logged nothing may leave no file; the text is then empty and the searches
        // below find nothing.
        const std::string text = std::filesystem::exists(logFile_) ? ReadFileBytes(logFile_) : std::string();
        EXPECT_EQ(text.find(fake_.Secret), std::string::npos);
        for (const std::string& token : fake_.Tokens())
            EXPECT_EQ(text.find(token), std::string::npos) << token;
        // The error_code overload keeps a missing file from throwing out of TearDown.
        std::filesystem::remove(logFile_, ec);
    }
    // Switches the CA and the reply cap in the middle of a test. Modules built earlier are
    // affected too, since they get their client through the same maker.
    void UzyjBiblioteki(const TestCa& trusted, std::size_t cap = HttpOptions{}.MaxReplyBytes)
    {
        // Clients made so far are let go first, so that the next request gets one from the maker
        // set below and not one with the old CA or cap.
        ZwolnijBibliotekiHttp();
        const std::string caFile = trusted.CaFile();
        // The path and the cap are captured by value because the maker outlives this call. It also
        // holds the fixture's pointer for the log, which is why TearDown takes the maker away
        // before the fixture is destroyed.
        SetHttpBibliotekaMaker([this, caFile, cap](const std::string&) -> std::shared_ptr<HttpBiblioteka> {
            HttpOptions options;
            options.CaFile = caFile;
            options.MaxReplyBytes = cap;
            return NowaBibliotekaHttp(options, &log_);
        });
    }
    UstawieniaZnanegoLekarza Ustawienia() const
    {
        UstawieniaZnanegoLekarza u;
        u.ClientId = fake_.ClientId;
        u.Secret = fake_.Secret;
        u.Facility = fake_.Facility;
        u.Url = fake_.Base();
        u.Email = "rejestracja@przychodnia.example";
        return u;
    }
    // Each call gives a module with no token and no doctor yet, so a test that needs a doctor's
    // path must call SetDoctorId, while bookings take the doctor from the person's parameters.
    std::unique_ptr<TdmZnanyLekarz> Modul(UstawieniaZnanegoLekarza u)
    {
        SrodowiskoZnanegoLekarza s;
        // Lines go two ways: to linie_ for exact comparison in the tests, and to the program's log
        // for the search in TearDown.
        s.Log = [this](const std::vector<std::string>& lines) {
            linie_.insert(linie_.end(), lines.begin(), lines.end());
            for (const std::string& line : lines)
                log_.LogAppend(line);
            log_.LogWrite();
        };
        // Reads the field at the time of the call, so adding to teraz_ moves the clock of a module
        // already built.
        s.Teraz = [this] { return teraz_; };
        // The process number keeps test programs running side by side apart, the counter keeps the
        // names within one program apart.
        s.TempFileName = [] {
            static int n = 0;
            return (std::filesystem::temp_directory_path() /
                    ("booking-" + std::to_string(::getpid()) + "-" + std::to_string(++n)))
                .string();
        };
        // Whatever person is asked for, the answer is prawaOsoby_ as it stands then. The bookings
        // come here when their last argument is empty.
        s.PrawaOsoby = [this](std::int64_t) { return prawaOsoby_; };
        return std::make_unique<TdmZnanyLekarz>(std::move(u), std::move(s));
    }
    std::unique_ptr<TdmZnanyLekarz> Modul() { return Modul(Ustawienia()); }
    std::string Pelny(const std::string& path) const { return fake_.Base() + path; }
    // Method and target of every request in order of arrival, the token's POST included. The
    // fake's lists by method leave the token request out, so positions and counts differ between
    // the two.
    std::vector<std::string> Cele() const
    {
        std::vector<std::string> out;
        for (const auto& r : fake_.Requests())
            out.push_back(r.method + " " + r.target);
        return out;
    }

    // Fixes the local zone so that the expected UTC texts hold on any machine: 22 March 2022 is
    // still winter time in Warsaw, one hour ahead, so rano_ at 8:00 goes out as 07:00:00+00:00.
    // Members are built in the order declared: the zone comes before the dates, ca_ before the
    // fake made from it, logFile_ before log_.
    qel::test::ScopedTimeZone zone_{"Europe/Warsaw"};
    TestCa ca_;
    FakeZnanyLekarz fake_{ca_};
    std::string logFile_ = (std::filesystem::temp_directory_path() /
                            ("booking-log-" + std::to_string(::getpid()) + ".log"))
                               .string();
    ProgramLog log_{logFile_};
    std::vector<std::string> linie_;
    TDateTime teraz_ = EncodeDate(2026, 12, 28) + EncodeTime(10, 0, 0, 0);
    std::string prawaOsoby_ = PrawaLekarza("202");
    const TDateTime rano_ = EncodeDate(2022, 3, 22) + EncodeTime(8, 0, 0, 0);
};

TEST_F(ZnanyLekarz, TheTokenIsUsedUntilThirtySecondsBeforeItLapses)
{
    // With a life of 100 seconds and a margin of 30, the token serves until second 70. It is set
    // before the first request because the lifetime arrives with the token.
    fake_.TokenLifetime = 100;
    auto znl = Modul();
    znl->SetDoctorId("202");
    EXPECT_EQ(znl->GetDoctorName(), "Kowalska Anna");
    EXPECT_EQ(fake_.TokenRequests(), 1);
    // At second 69 the token has 31 seconds left and is kept.
    teraz_ += 69 * kSekunda;
    EXPECT_EQ(znl->GetDoctorAddresses(), "303=Gabinet 1\n304=Gabinet 2");
    EXPECT_EQ(fake_.TokenRequests(), 1);
    // At second 70 exactly 30 are left, which already counts as lapsed, so the next call fetches a
    // second token first.
    teraz_ += 1 * kSekunda;
    EXPECT_TRUE(znl->GetNotification());
    EXPECT_EQ(fake_.TokenRequests(), 2);
    EXPECT_EQ(znl->ResponseText(), R"({"_items":[{"name":"slot-booked","message":{"booking":{"id":"7"}}}]})");
    // Each request went with the token held at its time.
    const auto tokens = fake_.Tokens();
    ASSERT_EQ(tokens.size(), 2u);
    const auto requests = fake_.Requests("GET");
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].authorization, "Bearer " + tokens[0]);
    EXPECT_EQ(requests[1].authorization, "Bearer " + tokens[0]);
    EXPECT_EQ(requests[2].authorization, "Bearer " + tokens[1]);
    EXPECT_TRUE(linie_.empty());
}

TEST_F(ZnanyLekarz, EveryOperationGoesToItsPathWithItsBody)
{
    auto znl = Modul();
    znl->SetDoctorId("202");
    // Only address 303 has a unit here, which decides the section names below.
    znl->Dozodory = {"303=15"};
    // The address number is what stands before "=". Address 303 gets its unit's section [15]; 304
    // has no unit and falls back to [ZNL_304]; 999 is asked for as well, but with no services in
    // the answer it adds no section.
    EXPECT_EQ(znl->GetDoctorServices({"303=Gabinet 1", "304", "999"}),
              "[15]\r\n11=Konsultacja\r\n12=Kontrola\r\n[ZNL_303]\r\n11=Konsultacja\r\n12=Kontrola\r\n"
              "[ZNL_304]\r\n21=USG\r\n");
    const TDateTime wieczor = EncodeDate(2022, 3, 22) + EncodeTime(16, 0, 0, 0);
    EXPECT_EQ(znl->GetDoctorSlots("303", rano_, wieczor),
              R"({"_items":[{"start":"2022-03-22T07:00:00+00:00","end":"2022-03-22T15:00:00+00:00",)"
              R"("doctor_services":[{"doctor_service_id":"11","duration":"20"}]}]})");
    fake_.AddBooking("77", "303", "2022-03-22T07:00:00+00:00");
    const auto books = znl->BooksFromJSon(znl->GetDoctorbookings("303", rano_, wieczor), "_items");
    ASSERT_EQ(books->items.size(), 1u);
    EXPECT_EQ(books->items[0]->id, "77");
    // A batch runs in the order create, add, send, free. The adds only collect, so both slots
    // travel in the one PUT made by SendDoctorSlots.
    znl->CreateDoctorSlots();
    znl->AddDoctorSlot("11", rano_, rano_ + 20 * 60 * kSekunda, 20);
    // Starts where the first slot ends: 8:20 to 8:50 local time, in visits of 30 minutes.
    znl->AddDoctorSlot("12", rano_ + 20 * 60 * kSekunda, rano_ + 50 * 60 * kSekunda, 30);
    EXPECT_TRUE(znl->SendDoctorSlots("303"));
    znl->FreeDoctorSlots();
    // Sends a PUT of its own with a single slot, outside any batch.
    EXPECT_TRUE(znl->NewDoctorSlot("304", "21", rano_, rano_ + 15 * 60 * kSekunda, 15));
    EXPECT_TRUE(znl->DeleteDoctorSlots("303", rano_));
    EXPECT_EQ(znl->NewDoctorService("45", "303"), "45");
    EXPECT_TRUE(znl->DeleteDoctorService("45", "303"));
    // The break's handle is the full URL from the portal's answer, not a number. The caller keeps
    // it and gives it back to DeleteCalendarBreak unchanged.
    const std::string location = znl->AddCalendarBreak("303", EncodeDate(2022, 3, 22), "Urlop");
    EXPECT_EQ(location, Pelny("api/v3/integration/facilities/101/doctors/202/addresses/303/breaks/903"));
    EXPECT_TRUE(znl->DeleteCalendarBreak(location));
    // Unit 15 is turned into address 303 through the person's parameters, and the id returned is
    // the one the portal gave the booking.
    const std::int64_t id = znl->NewDoctorBook(1, 15, 11, rano_, nullptr, prawaOsoby_);
    EXPECT_EQ(id, 904);
    EXPECT_TRUE(znl->DeleteDoctorBook(1, 15, id, prawaOsoby_));
    EXPECT_EQ(fake_.Bookings().count("904"), 0u);

    const std::string d = "/api/v3/integration/facilities/101/doctors/202/addresses/";
    // The same time is written in two ways: in a query its colons and plus are percent-encoded, in
    // the path of a booking they stay as they are. Deleting slots uses the date alone, so the hour
    // in rano_ has no effect there.
    EXPECT_EQ(Cele(), (std::vector<std::string>{
                          "POST /oauth/v2/token",
                          "GET " + d + "303/services",
                          "GET " + d + "304/services",
                          "GET " + d + "999/services",
                          "GET " + d + "303/slots?start=2022-03-22T07%3A00%3A00%2B00%3A00"
                                       "&end=2022-03-22T15%3A00%3A00%2B00%3A00",
                          "GET " + d + "303/bookings?start=2022-03-22T07%3A00%3A00%2B00%3A00"
                                       "&end=2022-03-22T15%3A00%3A00%2B00%3A00&with=booking.patient",
                          "PUT " + d + "303/slots",
                          "PUT " + d + "304/slots",
                          "DELETE " + d + "303/slots/2022-03-22",
                          "POST " + d + "303/services",
                          "DELETE " + d + "303/services/45",
                          "POST " + d + "303/breaks",
                          "DELETE " + d + "303/breaks/903",
                          "POST " + d + "303/slots/2022-03-22T07:00:00+00:00/book",
                          "DELETE " + d + "303/bookings/904",
                      }));
    // The golden bodies, byte for byte.
    const auto requests = fake_.Requests();
    // Positions count from the token request at 0, so the batch's PUT is number 6, the single slot
    // 7, the service 9, the break 11 and the booking 13.
    EXPECT_EQ(requests[6].body, Golden("slots.json"));
    EXPECT_EQ(requests[7].body, R"({"slots":[{"start":"2022-03-22T07:00:00+00:00","end":"2022-03-22T07:15:00+00:00",)"
                                R"("address_services":[{"address_service_id":"21","duration":"15"}]}]})");
    EXPECT_EQ(requests[9].body, Golden("service.json"));
    EXPECT_EQ(requests[11].body, Golden("break.json"));
    EXPECT_EQ(requests[13].body, Golden("booking.json"));
    EXPECT_TRUE(linie_.empty());
}

TEST_F(ZnanyLekarz, ASuccessOtherThan204DoesNotCountAsDeleted)
{
    fake_.ServiceDeleteStatus = 200;
    fake_.BookingDeleteStatus = 200;
    fake_.AddBooking("77", "303", "2022-03-22T07:00:00+00:00");
    auto znl = Modul();
    znl->SetDoctorId("202");
    // A plain 200 is no error for the HTTP call, yet the result is false; the caller can still
    // read the status from ResponseCode.
    EXPECT_FALSE(znl->DeleteDoctorService("11", "303"));
    EXPECT_EQ(znl->ResponseCode(), 200);
    // This false comes without an exception, unlike a deletion the portal refuses with an error
    // status, which raises.
    EXPECT_FALSE(znl->DeleteDoctorBook(1, 15, 77, prawaOsoby_));
    EXPECT_EQ(znl->ResponseCode(), 200);
}

TEST_F(ZnanyLekarz, BookingRefusals)
{
    const std::string slot = "api/v3/integration/facilities/101/doctors/202/addresses/303/slots/"
                             "2022-03-22T07:00:00+00:00/book";
    // Status 0 marks the cases refused on the parameters alone, before any request. With 400 or
    // 500 the parameters are good and the fake refuses the booking itself: 400 is reported as a
    // slot probably taken, 500 with the request's own error text.
    const struct {
        const char* what;
        std::string prawa;
        std::int64_t zaklad;
        int status;
        std::string error;
    } cases[] = {
        {"a unit in no address line", PrawaLekarza("202"), 99, 0, "Brak/błędne dane Znanego lekarza"},
        {"a doctor without ZNL_Ident", PrawaLekarza(""), 15, 0, "Brak/błędne dane Znanego lekarza"},
        {"a slot already taken", PrawaLekarza("202"), 15, 400, "Prawdopodobnie termin jest zajęty"},
        {"another failure", PrawaLekarza("202"), 15, 500,
         "ZN_post(" + Pelny(slot) + "): Serwer odpowiedział błędem HTTP 500"},
    };
    for (const auto& c : cases) {
        fake_.BookStatus = c.status;
        // A new module per case, so that no token or doctor is carried over from the case before.
        auto znl = Modul();
        try {
            znl->NewDoctorBook(1, c.zaklad, 11, rano_, nullptr, c.prawa);
            ADD_FAILURE() << c.what << ": booked";
        } catch (const qel::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.what;
        }
        // Deleting looks up the doctor and the address in the same way, so faulty parameters must
        // give the same message there.
        if (c.status == 0) {
            try {
                znl->DeleteDoctorBook(1, c.zaklad, 5, c.prawa);
                ADD_FAILURE() << c.what << ": deleted";
            } catch (const qel::Error& e) {
                EXPECT_EQ(std::string(e.what()), c.error) << c.what;
            }
        }
    }
    // Given its parameters the caller logs on its own; read here, the
    // refusal goes to the log with the placeholder body only.
    EXPECT_TRUE(linie_.empty());
    fake_.BookStatus = 400;
    auto znl = Modul();
    // The empty last argument makes the module read prawaOsoby_ itself, and in that mode it also
    // writes the refusal to the log.
    EXPECT_THROW(znl->NewDoctorBook(1, 15, 11, rano_, nullptr, ""), qel::Error);
    EXPECT_EQ(linie_, (std::vector<std::string>{
                          "Odmowa rezerwacji w Znanym Lekarzu", "URL : " + slot, "ResponseCode : 400",
                          "ResponseText : ZN_post(" + Pelny(slot) + "): Serwer odpowiedział błędem HTTP 400",
                          "Dane : ", Golden("booking.json")}));
    // The unmapped ones asked the portal nothing.
    EXPECT_EQ(fake_.Requests("POST").size(), 3u);
    // Has to be checked before the deletion below, which does reach the portal.
    EXPECT_EQ(fake_.Requests("DELETE").size(), 0u);

    fake_.BookStatus = 0;
    EXPECT_THROW(
        {
            try {
                // The fake holds no booking 5 and answers 404.
                znl->DeleteDoctorBook(1, 15, 5, prawaOsoby_);
            } catch (const qel::Error& e) {
                EXPECT_EQ(std::string(e.what()),
                          "Błąd Znanego Lekarza : ZN_delete(" +
                              Pelny("api/v3/integration/facilities/101/doctors/202/addresses/303/bookings/5") +
                              "): Serwer odpowiedział błędem HTTP 404");
                // Thrown on after its text is checked, so that EXPECT_THROW also fails when
                // nothing was raised at all.
                throw;
            }
        },
        qel::Error);
}

TEST_F(ZnanyLekarz, WithoutAFacilityTheBookingsDoNothing)
{
    auto u = Ustawienia();
    // An empty facility switches bookings off quietly: the calls return 0 and false, raise nothing
    // and do not even ask for a token.
    u.Facility.clear();
    auto znl = Modul(u);
    EXPECT_EQ(znl->NewDoctorBook(1, 15, 11, rano_, nullptr, prawaOsoby_), 0);
    EXPECT_FALSE(znl->DeleteDoctorBook(1, 15, 5, prawaOsoby_));
    EXPECT_TRUE(fake_.Requests().empty());
}

TEST_F(ZnanyLekarz, IdsFromAPersonsParametersStayOnePathSegment)
{
    // Slashes, dots, a question mark and a hash would change the request's path or cut it short if
    // they went out as written.
    prawaOsoby_ = PrawaLekarza("202/../x?y=1#");
    auto znl = Modul();
    // The empty parameters bring in prawaOsoby_, where unit 16 stands for address 304. The portal
    // does not know the booking, hence the exception.
    EXPECT_THROW(znl->DeleteDoctorBook(1, 16, 5, ""), qel::Error);
    // The id is held as it was read and encoded only when a path is built. The booking has also
    // made it the module's current doctor, so 202 must be set again before the next call.
    EXPECT_EQ(znl->DoctorId(), "202/../x?y=1#");
    znl->SetDoctorId("202");
    // Cut at the first "=", the entry leaves "30 3/a?b" as the address, which goes out as
    // 30%203%2Fa%3Fb.
    EXPECT_EQ(znl->GetDoctorServices({"30 3/a?b=c"}), "");
    EXPECT_EQ(Cele(), (std::vector<std::string>{
                          "POST /oauth/v2/token",
                          "DELETE /api/v3/integration/facilities/101/doctors/202%2F..%2Fx%3Fy%3D1%23/addresses/304/"
                          "bookings/5",
                          "GET /api/v3/integration/facilities/101/doctors/202/addresses/30%203%2Fa%3Fb/services",
                      }));
}

TEST_F(ZnanyLekarz, AFailedTokenRequestIsLoggedWithoutThePassword)
{
    // The expected record of the token request: user name, grant type, scope and URL, with no
    // password field.
    const std::string token = "{\"username\":\"klient\",\"grant_type\":\"client_credentials\",\"scope\":"
                              "\"integration\",\"url\":\"" +
                              Pelny("oauth/v2/token") + "\"}";
    std::string deep;
    // Seventy open brackets are valid JSON once closed, so it is the depth that gets refused and
    // not the syntax.
    for (int i = 0; i < 70; ++i)
        deep += "[";
    deep += std::string(70, ']');
    // An empty answer lets the fake judge the secret itself; any other text is sent back as the
    // token reply, so those cases keep the right secret.
    const struct {
        const char* what;
        std::string secret, answer, error;
    } cases[] = {
        {"a refused secret", "zle-haslo", "", "Serwer odpowiedział błędem HTTP 401"},
        {"an answer without access_token", fake_.Secret, R"({"expires_in":3600})",
         "brak \"access_token\" w odpowiedzi"},
        {"an answer without expires_in", fake_.Secret, R"({"access_token":"t-1"})", "brak \"expires_in\" w odpowiedzi"},
        {"an answer that is no object", fake_.Secret, "tok", "odpowiedź nie jest obiektem JSON"},
        {"an answer nested too deep", fake_.Secret, deep, "odpowiedź zagnieżdżona zbyt głęboko"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, because the comparison below expects exactly the four lines of
        // one failure.
        linie_.clear();
        fake_.TokenAnswer = c.answer;
        auto u = Ustawienia();
        u.Secret = c.secret;
        auto znl = Modul(u);
        znl->SetDoctorId("202");
        // A reading call swallows the failed authorization: it returns an empty text and leaves
        // the reason in Error. The booking further down raises the same reason behind a prefix.
        EXPECT_EQ(znl->GetDoctorAddresses(), "") << c.what;
        EXPECT_EQ(znl->Error(), c.error) << c.what;
        EXPECT_EQ(linie_, (std::vector<std::string>{"Błąd autoryzacji w Znanym Lekarzu", "Error : " + c.error,
                                                    "Dane : ", token}))
            << c.what;
        try {
            znl->NewDoctorBook(1, 15, 11, rano_, nullptr, prawaOsoby_);
            ADD_FAILURE() << c.what;
        } catch (const qel::Error& e) {
            EXPECT_EQ(std::string(e.what()), "Błąd autoryzacji: " + c.error) << c.what;
        }
    }
    // Nothing may follow a failed authorization. The token POSTs themselves do not show up in
    // these lists by method.
    EXPECT_TRUE(fake_.Requests("GET").empty());
    EXPECT_TRUE(fake_.Requests("POST").empty());
}

TEST_F(ZnanyLekarz, WithoutClientCredentialsEveryOperationRaises)
{
    // The first round clears the client's id, the second the secret; either one missing is enough.
    for (int i = 0; i < 2; ++i) {
        auto u = Ustawienia();
        (i ? u.Secret : u.ClientId).clear();
        auto znl = Modul(u);
        // Includes calls that report other failures by an empty or false result; missing
        // credentials raise from them as well.
        const std::vector<std::function<void()>> operations = {
            [&] { znl->GetDoctorName(); },
            [&] { znl->GetDoctorAddresses(); },
            [&] { znl->GetNotification(); },
            [&] { znl->DeleteCalendarBreak(Pelny("x")); },
            [&] { znl->NewDoctorBook(1, 15, 11, rano_, nullptr, prawaOsoby_); },
            [&] { znl->DeleteDoctorBook(1, 15, 5, prawaOsoby_); },
        };
        for (const auto& op : operations) {
            try {
                op();
                ADD_FAILURE() << "no exception";
            } catch (const qel::Error& e) {
                EXPECT_EQ(std::string(e.what()), "Brak danych identyfikacyjnych w Znanym Lekarzu");
            }
        }
    }
    // The check comes before any traffic, so not even a token was asked for.
    EXPECT_TRUE(fake_.Requests().empty());
}

TEST_F(ZnanyLekarz, WithoutTheHttpLibraryTheFirstOperationRaisesAndTheNextTriesAgain)
{
    ZwolnijBibliotekiHttp();
    // A maker that returns null stands for a library that cannot be loaded.
    SetHttpBibliotekaMaker([](const std::string&) -> std::shared_ptr<HttpBiblioteka> { return nullptr; });
    auto znl = Modul();
    znl->SetDoctorId("202");
    // Twice on one module: the second call has to look for the library again and fail with the
    // same message.
    for (int i = 0; i < 2; ++i) {
        try {
            znl->GetDoctorName();
            ADD_FAILURE() << "no exception";
        } catch (const qel::Error& e) {
            EXPECT_EQ(std::string(e.what()), "Brak biblioteki Kelmora");
        }
    }
    // The same module recovers as soon as a maker delivers, with no need to build it anew.
    UzyjBiblioteki(ca_);
    EXPECT_EQ(znl->GetDoctorName(), "Kowalska Anna");
    EXPECT_TRUE(linie_.empty());
}

TEST_F(ZnanyLekarz, TlsFailuresAndHostileAnswersFailWithTheModulesError)
{
    auto znl = Modul();
    znl->SetDoctorId("202");
    // No token yet: the portal refuses.
    EXPECT_FALSE(znl->ZN_Get("api/v3/integration/notifications"));
    EXPECT_EQ(znl->ResponseCode(), 401);
    EXPECT_EQ(znl->Error(),
              "ZN_Get(" + Pelny("api/v3/integration/notifications") + "): Serwer odpowiedział błędem HTTP 401");
    // An answer nested too deep or of another shape.
    std::string deep;
    // 65 objects inside one another, with the closing braces matched, so the text fails by depth
    // alone.
    for (int i = 0; i < 65; ++i)
        deep += "{\"_items\":";
    deep += "[]" + std::string(65, '}');
    fake_.ForcedBody = deep;
    // Readers differ on an answer they cannot use: addresses and bookings raise, while the
    // doctor's name just comes back empty.
    EXPECT_THROW(znl->GetDoctorAddresses(), qel::Error);
    EXPECT_EQ(znl->GetDoctorName(), "");
    EXPECT_THROW(znl->NewDoctorBook(1, 15, 11, rano_, nullptr, prawaOsoby_), qel::Error);
    // Valid JSON with a text where the list should be.
    fake_.ForcedBody = R"({"_items":"none"})";
    EXPECT_THROW(znl->GetDoctorAddresses(), qel::Error);
    // A booking answer without a number for its id books nothing known.
    EXPECT_EQ(znl->NewDoctorBook(1, 15, 11, rano_, nullptr, prawaOsoby_), 0);
    fake_.ForcedBody.clear();
    // A break's Location elsewhere is never sent the token.
    EXPECT_FALSE(znl->DeleteCalendarBreak("https://127.0.0.2:1/api/v3/integration/x"));
    EXPECT_EQ(znl->Error(), "ZN_delete(https://127.0.0.2:1/api/v3/integration/x): adres spoza Znanego Lekarza");

    // A body over the client's cap.
    UzyjBiblioteki(ca_, 400);
    // The added names and numbers alone come to 450 characters, above the cap of 400. The token's
    // reply still fits, which is why the error names the addresses request.
    for (int i = 0; i < 20; ++i)
        fake_.Addresses.emplace_back(std::to_string(400 + i), "Gabinet dodatkowy " + std::to_string(i));
    auto small = Modul();
    small->SetDoctorId("202");
    EXPECT_EQ(small->GetDoctorAddresses(), "");
    EXPECT_EQ(small->Error(), "ZN_Get(" + Pelny("api/v3/integration/facilities/101/doctors/202/addresses") +
                                  "): Odpowiedź serwera przekracza dopuszczalny rozmiar");

    // A portal whose certificate another CA signed: no token, no request.
    TestCa other;
    UzyjBiblioteki(other);
    // Taken just before the call, so that equality afterwards proves the handshake failed before a
    // token request got through.
    const int before = fake_.TokenRequests();
    auto stranger = Modul();
    stranger->SetDoctorId("202");
    EXPECT_EQ(stranger->GetDoctorAddresses(), "");
    EXPECT_FALSE(stranger->Error().empty());
    EXPECT_EQ(fake_.TokenRequests(), before);
    // Four lines are one failed authorization. The earlier failures in this test wrote nothing to
    // the log.
    ASSERT_EQ(linie_.size(), 4u);
    EXPECT_EQ(linie_[0], "Błąd autoryzacji w Znanym Lekarzu");
    EXPECT_EQ(linie_[1], "Error : " + stranger->Error());
}

TEST_F(ZnanyLekarz, NotifiesEveryRegisteredSenderAndRemovesEachRecordOfOne)
{
    auto znl = Modul();
    // Only the addresses of the two variables matter, as the senders' identities.
    int a = 0, b = 0;
    std::vector<const void*> told;
    auto notice = [&](const void* sender) { told.push_back(sender); };
    znl->RejestrujPowiadamianie(&a, notice);
    znl->RejestrujPowiadamianie(&b, notice);
    // A second registration of one sender is a second record: it is told twice in a round, in the
    // order of registering.
    znl->RejestrujPowiadamianie(&a, notice);
    // A record without a callback is kept but passed over when notifying. That is why two records
    // are left once those of a are gone, though just one call is made.
    znl->RejestrujPowiadamianie(&b, nullptr);
    znl->Powiadom();
    EXPECT_EQ(told, (std::vector<const void*>{&a, &b, &a}));
    znl->WyrejestrujPowiadamianie(&a);
    EXPECT_EQ(znl->LiczbaPowiadamianych(), 2u);
    told.clear();
    znl->Powiadom();
    EXPECT_EQ(told, (std::vector<const void*>{&b}));
    znl->WyrejestrujPowiadamianie(&b);
    EXPECT_EQ(znl->LiczbaPowiadamianych(), 0u);
}

TEST_F(ZnanyLekarz, SettingsComeFromTheProgramVariables)
{
    TQelParamList zmienne;
    // The blanks around the value are trimmed on reading.
    zmienne.WriteAsString("ZnanyLekarz", "ZN_ClientId", " klient ");
    zmienne.WriteAsString("ZnanyLekarz", "ZN_Secret", "stare-haslo");
    zmienne.WriteAsString("ZnanyLekarz", "ZN_Facility", "101");
    zmienne.WriteAsString("ZnanyLekarz", "ZN_Url", "https://portal.example/x");
    // No key source is given: a secret stored as plain text is taken as it is.
    const UstawieniaZnanegoLekarza u = CzytajUstawieniaZnanegoLekarza(zmienne, {});
    EXPECT_EQ(u.ClientId, "klient");
    EXPECT_EQ(u.Secret, "stare-haslo");
    EXPECT_EQ(u.Facility, "101");
    // No address was set among the variables, so the default is used.
    EXPECT_EQ(u.Email, "pacjent@przychodnia.invalid");
    // A protected value is turned back with the installation's key.
    std::array<unsigned char, 32> bytes{};
    bytes.fill(7);
    const SecretKey key(bytes);
    // The value is protected for this column's name and with this key; the reader has to use both
    // to get the text back.
    zmienne.WriteAsString("ZnanyLekarz", "ZN_Secret", ProtectSecret("nowe-haslo", kKolumnaZmiennych, key));
    EXPECT_EQ(CzytajUstawieniaZnanegoLekarza(zmienne, [&] { return key; }).Secret, "nowe-haslo");
    TdmZnanyLekarz znl(u);
    // The missing slash is added at the end, since paths such as the facility's below are joined
    // on without a leading one.
    EXPECT_EQ(znl.UrlMain(), "https://portal.example/x/");
    EXPECT_EQ(znl.WersjaZNL(), 3);
    EXPECT_EQ(znl.UrlFacility(), "api/v3/integration/facilities/101/");
    znl.SetDoctorId("7");
    EXPECT_EQ(znl.UrlDoctor(), "api/v3/integration/facilities/101/doctors/7/");
}

} // namespace
