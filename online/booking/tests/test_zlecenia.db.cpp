// The orders through the booking portal link: deleting an order booked in
// the portal cancels the booking at the portal, the doctor and the address
// read from the person's parameters in the database.
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/RegisterDatabaseTest.h"

#include "dDataBase.h"
#include "dZlecenia.h"

#include <gtest/gtest.h>

using namespace qel;
using qel::test::FakeZnanyLekarz;
using qel::test::TestCa;

namespace {

// Ties the order module, a test database and the portal's fake together to follow one deletion
// from the order's row to the HTTPS request. SetUp seeds the doctor and the unit, then hands the
// module its portal link. The test saves an order, marks it as booked, reopens and deletes it,
// then compares the row, the fake's remaining bookings, its request list and the link's log.
class ZleceniaZnanegoLekarza : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The link reads the doctor's parameters with a query of its own.
        session_.Connect(db_->Options());
        // The parameters name portal doctor 202 and map address 303 to unit 20, the key of the
        // ZAKLADY row inserted next.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWA) VALUES (3, 'Lis', 'Ewa', ?)",
             {Variant(FakeZnanyLekarz::PrawaLekarza("202", "303=20"))});
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (20, 'Poradnia', 'P', '[Domyslne]')");
        dm_ = std::make_unique<TdmZlecenia>(*system_);
        dm_->ZnanyLekarz = &znl_.Zlecenia();
    }
    void TearDown() override { dm_.reset(); }

    TestCa ca_;
    FakeZnanyLekarz fake_{ca_};
    TdmDataBase session_;
    std::vector<std::string> log_;
    qel::test::ZnanyLekarzNaFake znl_{ca_, fake_, &log_};
    std::unique_ptr<TdmZlecenia> dm_;
};

TEST_F(ZleceniaZnanegoLekarza, DeletingABookedOrderCancelsTheBookingAtThePortal)
{
    fake_.AddBooking("77", "303", "2026-03-06T07:00:00+00:00");
    // A second booking at the same address shows that the deletion is aimed by number and leaves
    // its neighbour alone.
    fake_.AddBooking("78", "303", "2026-03-06T07:15:00+00:00");
    dm_->SetKluczZlecenia(0);
    const std::int64_t klucz = dm_->Zlecenia.FieldByName("KLUCZ").AsInteger();
    dm_->Zlecenia.FieldByName("TYP").SetAsString("B");
    dm_->Zlecenia.FieldByName("STAN").SetAsString("D");
    dm_->ZleceniaZapisz();
    // The booking number, doctor and unit are written behind the module's back, so ZleceniaOtworz
    // has to reread the row before ZleceniaUsun can act on them.
    Exec("UPDATE ZLECENIA SET ZNANYLEKARZ = 77, DO_KOGO = 3, WYK_ZAKLAD = 20 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    dm_->ZleceniaUsun();

    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
    EXPECT_EQ(fake_.Bookings(),
              (std::map<std::string, std::pair<std::string, std::string>>{{"78", {"303", "2026-03-06T07:15:00+00:00"}}}));
    std::vector<std::string> sent;
    for (const auto& r : fake_.Requests())
        sent.push_back(r.method + " " + r.target);
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "POST /oauth/v2/token",
                        "DELETE /api/v3/integration/facilities/101/doctors/202/addresses/303/bookings/77",
                    }));
    EXPECT_EQ(znl_.Zlecenia().ResponseCode, 204);
    EXPECT_TRUE(log_.empty());
}

} // namespace
