// The staff member's login names the user's symbol from the persons'
// register: read with a parameter, empty when the user has no person row.
#include "QelFirebird.h"
#include "TdmTeleClient.h"
#include "dDataBase.h"
#include "support/FakeTeleSerwis.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

// Checks the lookup of a user's symbol in a real database, and then that a staff login carries the
// same value in its envelope. The row is committed first; each user key is then looked up directly
// and again through the callback the client is given.
TEST(SymbolOsoby, StaffLoginSendsTheSymbolOfTheUsersPersonRow)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    TdmDataBase session;
    session.Connect(db.Options());
    {
        Transaction t(db.Db());
        ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL) VALUES (?, ?, ?, ?, ?)",
                   {Variant(100), Variant(std::string("Nowak")), Variant(std::string("Anna")),
                    Variant(std::string("L")), Variant(std::string("LEK07"))});
        // Without the commit, other transactions would not see the row.
        t.Commit();
    }
    TestCa ca;
    FakeTeleSerwis fake(ca);
    fake.Konto("firma", "haslo");
    // User 100 has the row, 101 has none, and 0 is a key without a user; the last two must give an
    // empty symbol, not an error.
    for (const auto& [uzytkownik, symbol] : {std::pair<std::int64_t, std::string>{100, "LEK07"}, {101, ""},
                                             {0, ""}}) {
        SCOPED_TRACE(uzytkownik);
        EXPECT_EQ(SymbolOsobyUzytkownika(uzytkownik), symbol);
        UstawieniaTele u;
        u.Host = "127.0.0.1";
        u.Port = fake.Port();
        SrodowiskoTele s;
        s.Tls.CaFile = ca.CaFile();
        // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
        const std::int64_t klucz = uzytkownik;
        s.SymbolOsoby = [klucz] { return SymbolOsobyUzytkownika(klucz); };
        TdmTeleClient k(u, s);
        ASSERT_TRUE(k.Logowanieosoby("firma", "haslo")) << k.OstatniBlad();
        EXPECT_EQ(fake.Wywolania().back().Koperta.dump(),
                  FakeJson({{"login", "firma"}, {"haslo", "haslo"}, {"partnermp", "807916"}, {"symbol", symbol}}).dump());
    }
    EXPECT_EQ(fake.Naruszenia(), std::vector<std::string>{});
}
