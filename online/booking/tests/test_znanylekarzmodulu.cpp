// The booking portal through the one link module of the working-time window,
// against the portal's fake over TLS: the doctor the module holds is taken
// over when the module tells of it; the slots, the day's deletion and the
// breaks go to that doctor's addresses, their bodies as the portal's
// interface has them; a break answered without its location fails; nothing
// goes out while no doctor is held; a booking leaves the held doctor as it
// was.
#include "ZnanyLekarzZlecen.h"
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/SchematZnanegoLekarza.h"

#include "QelClientDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeZnanyLekarz;
using qel::test::TestCa;

namespace {

std::string Blad(const std::function<void()>& krok)
{
    try {
        krok();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no failure)";
}

class ZnanyLekarzModulu : public ::testing::Test {
protected:
    // The doctor 202 as the doctor's page loads him: his two addresses
    // stand for the units 15 and 16.
    void Zaladuj()
    {
        modul_->SetDoctorId("202");
        modul_->Dozodory = {"303=15", "304=16"};
        modul_->SpecjalnosciDoktora = "[15]\r\n11=Konsultacja\r\n[16]\r\n21=USG\r\n";
        modul_->SaDaneZNL = true;
        modul_->SaDaneDoktora = true;
        modul_->Powiadom();
    }
    // Method and path of each request under the portal's integration prefix
    // (the token's left out), the doctor's part shortened to "~".
    std::vector<std::string> Zapytania() const
    {
        const std::string lekarz = "/api/v3/integration/facilities/101/doctors/202/";
        std::vector<std::string> w;
        for (const FakeZnanyLekarz::Zapytanie& z : fake_.Requests()) {
            if (z.target == "/oauth/v2/token")
                continue;
            std::string t = z.target;
            if (t.rfind(lekarz, 0) == 0)
                t = "~" + t.substr(lekarz.size());
            w.push_back(z.method + " " + t);
        }
        return w;
    }

    TestCa ca_;
    FakeZnanyLekarz fake_{ca_};
    qel::test::ZnanyLekarzNaFake znl_{ca_, fake_};
    std::unique_ptr<booking::TdmZnanyLekarz> modul_ = znl_.NowyModul();
    TDateTime dzien_ = EncodeDate(2027, 1, 12);
};

TEST_F(ZnanyLekarzModulu, TheDoctorHeldByTheModuleIsTakenOverWhenTheModuleTellsOfIt)
{
    auto link = std::make_unique<booking::ZnanyLekarzModulu>(*modul_);
    int powiadomienia = 0;
    link->RejestrujPowiadamianie(this, [&] { ++powiadomienia; });
    modul_->Dozodory = {"303=15"};
    EXPECT_EQ(link->Dozodory, "");
    Zaladuj();
    EXPECT_EQ(powiadomienia, 1);
    EXPECT_EQ(link->Dozodory, "303=15\n304=16");
    EXPECT_EQ(link->SpecjalnosciDoktora, "[15]\r\n11=Konsultacja\r\n[16]\r\n21=USG\r\n");
    EXPECT_TRUE(link->SaDaneZNL);
    EXPECT_TRUE(link->SaDaneDoktora);
    // Another person without the portal's data: nothing of the doctor stays.
    modul_->SetDoctorId({});
    modul_->Dozodory.clear();
    modul_->SpecjalnosciDoktora.clear();
    modul_->SaDaneDoktora = false;
    modul_->Powiadom();
    EXPECT_EQ(powiadomienia, 2);
    EXPECT_EQ(link->Dozodory, "");
    EXPECT_EQ(link->SpecjalnosciDoktora, "");
    EXPECT_FALSE(link->SaDaneDoktora);
    link.reset();
    EXPECT_EQ(modul_->LiczbaPowiadamianych(), 0u);
}

TEST_F(ZnanyLekarzModulu, TheCallsByAddressReachTheHeldDoctorAsThePortalReadsThem)
{
    booking::ZnanyLekarzModulu link(*modul_);
    Zaladuj();
    const TDateTime osma = dzien_ + EncodeTime(8, 0, 0, 0);
    EXPECT_TRUE(link.DeleteDoctorSlots("303", osma));
    link.CreateDoctorSlots();
    link.AddDoctorSlot("11", 20, osma, osma + 2.0 / 24);
    link.AddDoctorSlot("12", 15, osma + 3.0 / 24, osma + 4.0 / 24);
    EXPECT_TRUE(link.SendDoctorSlots("303"));
    link.FreeDoctorSlots();
    EXPECT_TRUE(link.NewDoctorSlot("304", "21", osma, osma + 1.0 / 24, 30));
    const std::string przerwa = link.AddCalendarBreak("304", "Urlop wypoczynkowy", osma);
    EXPECT_EQ(przerwa, fake_.Base() + "api/v3/integration/facilities/101/doctors/202/addresses/304/breaks/" +
                           przerwa.substr(przerwa.rfind('/') + 1));
    EXPECT_TRUE(link.DeleteCalendarBreak(przerwa));
    EXPECT_EQ(link.ErrorText, "");
    EXPECT_EQ(Zapytania(), (std::vector<std::string>{"DELETE ~addresses/303/slots/2027-01-12",
                                                     "PUT ~addresses/303/slots", "PUT ~addresses/304/slots",
                                                     "POST ~addresses/304/breaks",
                                                     "DELETE ~addresses/304/breaks/" +
                                                         przerwa.substr(przerwa.rfind('/') + 1)}));

    // The bodies: the two slots of the batch, the whole day's break.
    const std::vector<FakeZnanyLekarz::Zapytanie> put = fake_.Requests("PUT");
    const std::vector<FakeZnanyLekarz::Zapytanie> post = fake_.Requests("POST");
    ASSERT_EQ(put.size(), 2u);
    ASSERT_EQ(post.size(), 1u);
    const nlohmann::json paczka = nlohmann::json::parse(put[0].body);
    ASSERT_EQ(paczka.at("slots").size(), 2u);
    EXPECT_EQ(paczka["slots"][0]["start"], DateTimeToIsoUtc("+", ":", osma));
    EXPECT_EQ(paczka["slots"][1]["address_services"][0]["address_service_id"], "12");
    EXPECT_EQ(nlohmann::json::parse(post[0].body),
              (nlohmann::json{{"since", DateTimeToIsoUtc("+", ":", dzien_ + EncodeTime(0, 1, 0, 0))},
                              {"till", DateTimeToIsoUtc("+", ":", dzien_ + EncodeTime(23, 59, 0, 0))},
                              {"description", "Urlop wypoczynkowy"}}));
    EXPECT_EQ(qel::test::BledySchematuZnanegoLekarza({{"slotsRequest", put[0].body},
                                                      {"slotsRequest", put[1].body},
                                                      {"breakRequest", post[0].body}}),
              "");
}

// A break taken without its location could never be withdrawn: it fails,
// with the portal's failure when there was one.
TEST_F(ZnanyLekarzModulu, ABreakWithoutItsLocationFails)
{
    booking::ZnanyLekarzModulu link(*modul_);
    Zaladuj();
    fake_.BreakLocation = false;
    EXPECT_EQ(Blad([&] { link.AddCalendarBreak("303", "Urlop", dzien_); }),
              "Znany Lekarz nie podał adresu przerwy z dnia 2027-01-12");
    EXPECT_EQ(Zapytania(), std::vector<std::string>{"POST ~addresses/303/breaks"});

    // A refused token: no break asked for, the link's reason.
    auto odmowa = znl_.NowyModul();
    booking::ZnanyLekarzModulu bezTokenu(*odmowa);
    odmowa->SetDoctorId("202");
    fake_.TokenAnswer = R"({"error":"invalid_client"})";
    EXPECT_EQ(Blad([&] { bezTokenu.AddCalendarBreak("303", "Urlop", dzien_); }),
              "brak \"access_token\" w odpowiedzi");
    EXPECT_EQ(Zapytania(), std::vector<std::string>{"POST ~addresses/303/breaks"});
}

TEST_F(ZnanyLekarzModulu, NothingGoesOutWhileNoDoctorIsHeld)
{
    booking::ZnanyLekarzModulu link(*modul_);
    modul_->Dozodory = {"303=15"};
    modul_->Powiadom();
    const std::vector<std::function<void()>> wywolania = {
        [&] { link.DeleteDoctorSlots("303", dzien_); },
        [&] { link.AddCalendarBreak("303", "Urlop", dzien_); },
        [&] { link.NewDoctorSlot("303", "11", dzien_, dzien_ + 0.1, 20); },
        [&] {
            link.CreateDoctorSlots();
            link.AddDoctorSlot("11", 20, dzien_, dzien_ + 0.1);
            link.SendDoctorSlots("303");
        },
    };
    for (std::size_t i = 0; i < wywolania.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Blad(wywolania[i]), "Brak/błędne dane Znanego lekarza");
    }
    link.FreeDoctorSlots();
    EXPECT_TRUE(fake_.Requests().empty());
}

// A booking names its doctor in the person's parameters; the doctor the
// window's pages work on stays held.
TEST_F(ZnanyLekarzModulu, ABookingLeavesTheHeldDoctorAsItWas)
{
    booking::ZnanyLekarzModulu link(*modul_);
    Zaladuj();
    fake_.Doctors["205"] = {"Lis", "Adam"};
    TQelClientDataSet pacjent;
    const TDateTime osma = dzien_ + EncodeTime(8, 0, 0, 0);
    const std::int64_t id =
        link.NewDoctorBook(7, 15, 11, osma, pacjent, FakeZnanyLekarz::PrawaLekarza("205", "303=15"));
    EXPECT_GT(id, 0);
    EXPECT_EQ(modul_->DoctorId(), "202");
    EXPECT_TRUE(link.DeleteDoctorBook(7, 15, id, FakeZnanyLekarz::PrawaLekarza("205", "303=15")));
    EXPECT_EQ(modul_->DoctorId(), "202");
    // A refused one too.
    fake_.BookStatus = 500;
    EXPECT_NE(Blad([&] {
                  link.NewDoctorBook(7, 15, 11, osma, pacjent, FakeZnanyLekarz::PrawaLekarza("205", "303=15"));
              }),
              "(no failure)");
    EXPECT_EQ(modul_->DoctorId(), "202");
    const std::vector<FakeZnanyLekarz::Zapytanie> post = fake_.Requests("POST");
    ASSERT_EQ(post.size(), 2u);
    EXPECT_EQ(post[0].target.rfind("/api/v3/integration/facilities/101/doctors/205/addresses/303/slots/", 0), 0u);
}

} // namespace
