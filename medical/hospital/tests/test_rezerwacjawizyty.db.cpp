// The database procedure that takes a slot of a duty for a booking: the
// orders counted against the places of the slot, the order it writes, two
// connections booking the last place of one slot at once, and the window
// around the marked time the booking calls it with.
#include "ZapisRezerwacji.h"

#include "QelDates.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace qel;

namespace {

const TDateTime kOd = EncodeDate(2026, 3, 10) + 8.0 / 24;
TDateTime Minuty(int m) { return kOd + m / 1440.0; }

std::int64_t Rezerwuj(Transaction& t, int jednorazowo, TDateTime naKiedy, int okno, int pacjent = 7)
{
    return QueryValue(t,
                      "SELECT ZLECENIE FROM REZERWACJA_WIZYTY(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                      {Variant(1), Variant(pacjent), Variant(40), Variant(3), Variant::FromDateTime(naKiedy),
                       Variant(jednorazowo), Variant::FromDateTime(naKiedy - okno / 1440.0),
                       Variant::FromDateTime(naKiedy + okno / 1440.0), Variant(5),
                       Variant::FromDateTime(EncodeDate(2026, 3, 1) + 0.5)})
        .AsInteger();
}

class RezerwacjaWizyty : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) "
             "VALUES (1, 3, 1, 20, 'POR', ?, ?, 15, 1)",
             {Variant::FromDateTime(kOd), Variant::FromDateTime(kOd + 4.0 / 24)});
    }
    void Zlecenie(int klucz, TDateTime naKiedy, const char* stan, const char* anulowano, const char* pozaGrafikiem)
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, DYZUR, NA_KIEDY, STAN, ANULOWANO, POZAGRAFIKIEM) "
             "VALUES (?, 9, 1, ?, ?, ?, ?)",
             {Variant(klucz), Variant::FromDateTime(naKiedy), Variant(std::string(stan)),
              anulowano ? Variant(std::string(anulowano)) : Variant(),
              pozaGrafikiem ? Variant(std::string(pozaGrafikiem)) : Variant()});
    }
    std::int64_t Zlecen(TDateTime naKiedy)
    {
        return Value("SELECT COUNT(*) FROM ZLECENIA WHERE DYZUR = 1 AND NA_KIEDY = ?", {Variant::FromDateTime(naKiedy)})
            .AsInteger();
    }
};

TEST_F(RezerwacjaWizyty, WritesTheOrderOfThePatientOnTheDutyWhenTheSlotHasRoom)
{
    Transaction t(db_->Db());
    const std::int64_t k = Rezerwuj(t, 1, Minuty(30), 14);
    ASSERT_GT(k, 0);
    Statement s(t, "SELECT PACJENT, POBYT, DYZUR, DO_KOGO, WYK_ZAKLAD, NA_KIEDY, RODZAJ, STAN, UTWORZYL, UTWORZONO "
                   "FROM ZLECENIA WHERE KLUCZ = ?");
    s.SetParams({Variant(k)});
    ResultSet r = s.Open();
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(std::make_tuple(r.Value(0).AsInteger(), r.Value(1).AsInteger(), r.Value(2).AsInteger(),
                              r.Value(3).AsInteger(), r.Value(4).AsInteger()),
              std::make_tuple(std::int64_t{7}, std::int64_t{40}, std::int64_t{1}, std::int64_t{3}, std::int64_t{20}));
    EXPECT_NEAR(r.Value(5).AsDateTime(), Minuty(30), 1e-7);
    EXPECT_EQ(std::make_tuple(r.Value(6).AsString(), r.Value(7).AsString(), r.Value(8).AsInteger()),
              std::make_tuple(std::string("J"), std::string("D"), std::int64_t{5}));
    EXPECT_NEAR(r.Value(9).AsDateTime(), EncodeDate(2026, 3, 1) + 0.5, 1e-7);
    r.Close();
    // The key came from the orders' key procedure: the next one follows it.
    EXPECT_EQ(QueryValue(t, "SELECT KLUCZ FROM DAJ_ZLECENIE").AsInteger(), k + 1);
    t.Commit();
}

TEST_F(RezerwacjaWizyty, CountsTheOrdersOfTheSlotAgainstItsPlaces)
{
    // At 08:30: an order done, one cancelled, one outside the schedule, one
    // resigned; at 08:45, outside the window of ± 14 minutes, one to be done.
    Zlecenie(101, Minuty(30), "W", nullptr, nullptr);
    Zlecenie(102, Minuty(30), "D", "T", nullptr);
    Zlecenie(103, Minuty(30), "D", nullptr, "T");
    Zlecenie(104, Minuty(30), "T", nullptr, nullptr);
    Zlecenie(105, Minuty(45), "D", nullptr, nullptr);
    struct Przypadek {
        int jednorazowo;
        int okno;
        bool jest;
    };
    const Przypadek przypadki[] = {
        {1, 14, false},   // the order done fills the one place
        {0, 14, false},   // 0 counts as one place
        {2, 14, true},    // a second place
        {2, 15, false},   // the window reaching 08:45 counts that order too
    };
    for (const Przypadek& p : przypadki) {
        Transaction t(db_->Db());
        EXPECT_EQ(Rezerwuj(t, p.jednorazowo, Minuty(30), p.okno) > 0, p.jest) << p.jednorazowo << " " << p.okno;
        t.Rollback();
    }
    // A duty that does not exist gives nothing.
    Transaction t(db_->Db());
    EXPECT_EQ(QueryValue(t, "SELECT ZLECENIE FROM REZERWACJA_WIZYTY(999, 7, 40, 3, ?, 1, ?, ?, 5, ?)",
                         {Variant::FromDateTime(Minuty(0)), Variant::FromDateTime(Minuty(-9)),
                          Variant::FromDateTime(Minuty(9)), Variant::FromDateTime(Minuty(0))})
                  .AsInteger(),
              0);
}

TEST_F(RezerwacjaWizyty, TwoConnectionsBookingTheLastPlaceAtOnceGiveOneOrder)
{
    // The first holds the duty; the second waits for it and then finds the
    // place taken.
    Transaction first(db_->Db());
    ASSERT_GT(Rezerwuj(first, 1, Minuty(0), 14, 7), 0);
    std::int64_t drugi = -1;
    std::string blad;
    std::thread watek([&] {
        try {
            auto polaczenie = db_->OpenAnother();
            Transaction second(*polaczenie);
            drugi = Rezerwuj(second, 1, Minuty(0), 14, 8);
            second.Commit();
        } catch (const std::exception& e) {
            blad = e.what();
        }
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    first.Commit();
    watek.join();
    EXPECT_EQ(blad, "");
    EXPECT_EQ(drugi, 0);
    EXPECT_EQ(Zlecen(Minuty(0)), 1);
    EXPECT_EQ(Value("SELECT PACJENT FROM ZLECENIA WHERE DYZUR = 1").AsInteger(), 7);

    // A workstation that cannot wait for the lock gets nothing either.
    Transaction holder(db_->Db());
    ASSERT_GT(Rezerwuj(holder, 1, Minuty(60), 14, 7), 0);
    auto polaczenie = db_->OpenAnother();
    Transaction noWait(*polaczenie, {TransactionMode::ReadWrite, 0});
    EXPECT_EQ(Rezerwuj(noWait, 2, Minuty(60), 14, 8), 0);
    noWait.Rollback();
    holder.Commit();
    EXPECT_EQ(Zlecen(Minuty(60)), 1);
}

} // namespace

namespace {

TEST(PolowaOkna, TheSlotLengthLessAMinuteAndTenForNone)
{
    const std::pair<int, int> przypadki[] = {{0, 9}, {-5, 9}, {15, 14}, {10, 9}, {1, 0}, {60, 59}};
    for (const auto& [limit, polowa] : przypadki)
        EXPECT_EQ(PolowaOknaMinut(limit), polowa) << limit;
}

TEST_F(RezerwacjaWizyty, TheSlotIsSearchedWithinTheHalfWindowOfTheMarkedTime)
{
    // An order 9 minutes after 08:30 is in the window of a duty without a
    // slot length (± 9), one 10 minutes after is not; with 15-minute slots
    // (± 14) both are.
    struct Przypadek {
        int limitW;
        int minutyPo;
        bool wolny;
    };
    const Przypadek przypadki[] = {{0, 9, false}, {0, 10, true}, {15, 14, false}, {15, 15, true}};
    int klucz = 200;
    for (const Przypadek& p : przypadki) {
        Zlecenie(++klucz, Minuty(30 + p.minutyPo), "D", nullptr, nullptr);
        work_ = std::make_unique<Transaction>(db_->Db());
        TQelClientDataSet zapytanie;
        TQelSqlProvider* provider = system_->NewProvider();
        zapytanie.SetProvider(provider);
        TerminDyzuru t;
        t.dyzur = 1;
        t.pacjent = 7;
        t.osoba = 3;
        t.naKiedy = Minuty(30);
        t.jednorazowo = 1;
        t.limitW = p.limitW;
        t.teraz = EncodeDate(2026, 3, 1);
        EXPECT_EQ(RezerwujTermin(zapytanie, t) > 0, p.wolny) << p.limitW << " " << p.minutyPo;
        zapytanie.Close();
        zapytanie.SetProvider(nullptr);
        system_->FreeProvider(provider);
        work_->Rollback();
        work_.reset();
        Exec("DELETE FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)});
    }
}

} // namespace
