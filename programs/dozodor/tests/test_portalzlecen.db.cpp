// Deleting a booked order in the office withdraws its portal reservation
// through a portal module of its own, made for the one call.
#include "AgentPortalu.h"
#include "QelDates.h"
#include "QelUserInteraction.h"
#include "dZlecenia.h"
#include "support/FakeTeleSerwis.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

// Deletes the same booked order twice, first with the portal refusing and then with it agreeing,
// and checks the local row and the calls the portal received. The order module reaches the portal
// through an object holding a factory, which builds a portal module pointed at the loopback fake.
// Replies are queued in the fake before each deletion, and its call log is read at the end. The
// fixture swaps in a scripted user interaction and puts the earlier one back before the base tears
// down. The certificate authority is declared before the fake because the fake is constructed from
// it.
class PortalZlecenTest : public RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        fake_.Konto("firma", "tajne-haslo");
        poprzednie_ = SetUserInteraction(odpowiedzi_);
    }
    void TearDown() override
    {
        SetUserInteraction(poprzednie_);
        RegisterDatabaseTest::TearDown();
    }
    TestCa ca_;
    FakeTeleSerwis fake_{ca_};
    std::shared_ptr<ScriptedInteraction> odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    std::shared_ptr<UserInteraction> poprzednie_;
};

TEST_F(PortalZlecenTest, DeletingABookedOrderWithdrawsItsReservation)
{
    int modulow = 0;
    // The factory counts its runs in modulow and reads the fake's port and certificate file at
    // each run. It captures locals and members by reference, so portal must not outlive them.
    PortalZlecen portal([&] {
        ++modulow;
        portal::SrodowiskoSerwera s;
        s.Ustawienia.Host = "127.0.0.1";
        s.Ustawienia.Port = fake_.Port();
        s.Tele.Tls.CaFile = ca_.CaFile();
        return std::make_unique<portal::TdmTeleSerwer>(*system_, "firma", "tajne-haslo", std::move(s));
    });
    TdmZlecenia dm(*system_);
    dm.TeleSerwer = &portal;
    dm.WPortalu = true;
    // Key 0 starts a new order, whose KLUCZ can be read before it is saved.
    dm.SetKluczZlecenia(0);
    const std::int64_t klucz = dm.Zlecenia.FieldByName("KLUCZ").AsInteger();
    dm.Zlecenia.FieldByName("TYP").SetAsString("B");
    dm.Zlecenia.FieldByName("STAN").SetAsString("D");
    dm.ZleceniaZapisz();
    // The booking is written straight to the table: 700 comes back below as "rezerwacja", and
    // NA_KIEDY as "poczatek".
    Exec("UPDATE ZLECENIA SET WPORTALU = 700, NA_KIEDY = '2026-12-29 09:00:00' WHERE KLUCZ = ?", {Variant(klucz)});
    const std::string k = std::to_string(klucz);

    // A refusal keeps the order.
    fake_.Dodaj("UsuniecieRezerwacji", {{"wykaz_rezerwacji", {{k, {{"poprawnosc", "N"}, {"opis_bledu", "Brak"}}}}}});
    // Opened again so that the module holds the booking just written by SQL.
    dm.ZleceniaOtworz(klucz);
    try {
        dm.ZleceniaUsun();
        ADD_FAILURE() << "deleted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można usunąć zlecenia z portalu");
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);

    fake_.Dodaj("UsuniecieRezerwacji", {{"wykaz_rezerwacji", {{k, {{"poprawnosc", "T"}}}}}});
    dm.ZleceniaOtworz(klucz);
    dm.ZleceniaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
    // One module for each deletion, the refused one included; the log below shows both of them
    // logging out.
    EXPECT_EQ(modulow, 2);
    std::vector<std::string> funkcje;
    for (const auto& w : fake_.Wywolania())
        funkcje.push_back(w.Funkcja);
    EXPECT_EQ(funkcje, (std::vector<std::string>{"LoginFirma", "UsuniecieRezerwacji", "LogoutFirma", "LoginFirma",
                                                 "UsuniecieRezerwacji", "LogoutFirma"}));
    // Entry 1 is the first deletion, after its login at 0. 9.0 / 24 = 0.375 of a day is the 09:00
    // stored in NA_KIEDY.
    EXPECT_EQ(fake_.Wywolania()[1].Koperta.at("usuwane_rezerwacje"),
              FakeJson({{k, {{"rezerwacja", "700"},
                             {"poczatek", DateTimeToIsoUtc("+", ":", EncodeDate(2026, 12, 29) + 9.0 / 24)}}}}));
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

} // namespace
