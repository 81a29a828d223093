// A duty saved with a booking-portal service, against the portal's fake over
// TLS through the working-time window's link: the portal is reached only once
// the save has committed. A save rolled back sends nothing; a save committed
// sends its slot once, as the portal's interface has it; a refusal after the
// commit leaves the duty saved without its service.
#include "dCzasPracy.h"

#include "MinutyDnia.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "ZnanyLekarzZlecen.h"
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SchematZnanegoLekarza.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeZnanyLekarz;

namespace {

constexpr std::int64_t kOsoba = 7;

class DyzurWZnanymLekarzu : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (15, 'P', 'Poradnia', 'T', "
             "'T')");
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
        // The doctor 202 as the doctor's page loads him: his address 303
        // stands for the unit 15.
        modul_->SetDoctorId("202");
        modul_->Dozodory = {"303=15"};
        modul_->SpecjalnosciDoktora = "[15]\r\n11=Konsultacja\r\n";
        modul_->SaDaneZNL = true;
        modul_->SaDaneDoktora = true;
        modul_->Powiadom();
        dm_ = std::make_unique<TdmCzasPracy>(*system_);
        dm_->dmZnanyLekarz = &link_;
    }
    void TearDown() override { dm_.reset(); }

    // A new duty 08:00-12:00 of the 12th next month under service 11.
    void NowyDyzur()
    {
        int rok = 0, miesiac = 0, d = 0;
        DecodeDate(dzien_, rok, miesiac, d);
        dm_->DyzurOtwarcie(kOsoba, 0, rok, miesiac);
        dm_->DyzurAppend();
        dm_->Dyzur.FieldByName("DATA_OD").SetAsDateTime(dzien_ + CzasMinut(8 * 60));
        dm_->Dyzur.FieldByName("DATA_DO").SetAsDateTime(dzien_ + CzasMinut(12 * 60));
        dm_->Dyzur.FieldByName("ZAKLAD").SetAsInteger(15);
        dm_->Dyzur.FieldByName("TYP_DYZURU").SetAsString("POR");
        dm_->Dyzur.FieldByName("LIMIT_W").SetAsInteger(20);
        dm_->Dyzur.FieldByName("ZNANYLEKARZ").SetAsInteger(11);
    }
    // Every request the portal received, the token's included, the doctor's
    // part of the path shortened to "~".
    std::vector<std::string> Zapytania() const
    {
        const std::string lekarz = "/api/v3/integration/facilities/101/doctors/202/";
        std::vector<std::string> w;
        for (const FakeZnanyLekarz::Zapytanie& z : fake_.Requests()) {
            std::string t = z.target;
            if (t.rfind(lekarz, 0) == 0)
                t = "~" + t.substr(lekarz.size());
            w.push_back(z.method + " " + t);
        }
        return w;
    }
    std::string Stan() { return Value("SELECT COUNT(*) || '|' || COALESCE(MAX(ZNANYLEKARZ), '') FROM DYZUR").AsString(); }

    qel::test::TestCa ca_;
    FakeZnanyLekarz fake_{ca_};
    qel::test::ZnanyLekarzNaFake znl_{ca_, fake_};
    std::unique_ptr<booking::TdmZnanyLekarz> modul_ = znl_.NowyModul();
    booking::ZnanyLekarzModulu link_{*modul_};
    // The 12th of next month: a duty not in the past.
    TDateTime dzien_ = [] {
        int rok = 0, miesiac = 0, d = 0;
        DecodeDate(Today(), rok, miesiac, d);
        return miesiac == 12 ? EncodeDate(rok + 1, 1, 12) : EncodeDate(rok, miesiac + 1, 12);
    }();
    std::unique_ptr<TdmCzasPracy> dm_;
};

TEST_F(DyzurWZnanymLekarzu, ASaveRolledBackSendsNothing)
{
    NowyDyzur();
    // The save joins a transaction that fails after it.
    const std::string blad = qel::test::ErrorMessage([&] {
        system_->RunTransaction([&] {
            dm_->DyzurZapisz();
            throw Error("Przerwano");
        });
    });
    EXPECT_EQ(blad, "Przerwano");
    EXPECT_EQ(Zapytania(), std::vector<std::string>{});
    EXPECT_EQ(Stan(), "0|");
}

TEST_F(DyzurWZnanymLekarzu, ASaveCommittedSendsItsSlotOnce)
{
    NowyDyzur();
    dm_->DyzurZapisz();
    EXPECT_EQ(dm_->BledyZnanegoLekarza, std::vector<std::string>{});
    EXPECT_EQ(Zapytania(), (std::vector<std::string>{"POST /oauth/v2/token", "PUT ~addresses/303/slots"}));
    EXPECT_EQ(Stan(), "1|11");
    const std::vector<FakeZnanyLekarz::Zapytanie> put = fake_.Requests("PUT");
    ASSERT_EQ(put.size(), 1u);
    const nlohmann::json slot = nlohmann::json::parse(put[0].body).at("slots").at(0);
    EXPECT_EQ(slot.at("start"), DateTimeToIsoUtc("+", ":", dzien_ + CzasMinut(8 * 60)));
    EXPECT_EQ(slot.at("end"), DateTimeToIsoUtc("+", ":", dzien_ + CzasMinut(12 * 60)));
    EXPECT_EQ(slot.at("address_services").at(0).at("address_service_id"), "11");
    EXPECT_EQ(qel::test::BledySchematuZnanegoLekarza({{"slotsRequest", put[0].body}}), "");
}

TEST_F(DyzurWZnanymLekarzu, ARefusalAfterTheCommitLeavesTheDutySavedWithoutItsService)
{
    // The portal does not know the doctor: the slots are refused.
    modul_->SetDoctorId("999");
    modul_->Powiadom();
    NowyDyzur();
    dm_->DyzurZapisz();
    ASSERT_EQ(dm_->BledyZnanegoLekarza.size(), 1u);
    EXPECT_EQ(dm_->BledyZnanegoLekarza[0].rfind("Błąd zapisu do znanego lekarza : ", 0), 0u)
        << dm_->BledyZnanegoLekarza[0];
    EXPECT_EQ(fake_.Requests("PUT").size(), 1u);
    EXPECT_EQ(Stan(), "1|");
    EXPECT_FALSE(Editing(dm_->Dyzur));
    EXPECT_TRUE(dm_->Dyzur.FieldByName("ZNANYLEKARZ").IsNull());
}

} // namespace
