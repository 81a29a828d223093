// Two workstations of the office on the database server, each with its own
// attachment: the first holds the visit it works on, the second is told who
// holds it and may edit it only once the first has left it.
#include "oDaneWizyty.h"

#include "QelDates.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSessions.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

using namespace qel;
using qel::test::DbTarget;
using qel::test::TempDatabase;

namespace {

std::int64_t ConnectionIdOf(Connection& c)
{
    Transaction t(c, {TransactionMode::ReadOnly});
    return QueryValue(t, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE", {}).AsInteger();
}

} // namespace

TEST(VisitLockOnTheServer, TheSecondWorkstationIsToldWhoHoldsTheVisit)
{
    if (!qel::test::TargetAvailable(DbTarget::Server)) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "the test server is not running";
        GTEST_SKIP() << "no test server (scripts/fbserver.sh)";
    }
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    TempDatabase db(DbTarget::Server, options);
    {
        Transaction t(db.Db());
        ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        ExecuteSql(t, "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wrona', 'Piotr')");
        t.Commit();
    }
    auto second = db.OpenAnother();
    std::unique_ptr<Transaction> noWork;
    TdmSystem systemA(db.Db(), [&] { return noWork.get(); });
    TdmSystem systemB(*second, [&] { return noWork.get(); });
    TQelParamList variables, formats("[Display]\r\nDateFormat=dd-mm-yyyy\r\n");
    KontekstWizyty context;
    context.Variables = &variables;
    context.Formats = &formats;
    auto workstation = [&](TdmSystem& system, Connection& connection, int person) {
        SessionRow row;
        row.personKey = person;
        row.openedAt = Now();
        row.connectionId = static_cast<int>(ConnectionIdOf(connection));
        row.login = person == 5 ? "LIS" : "WRONA";
        row.programId = "DOZODOR";
        RegisterSession(db.Db(), row);
        auto o = std::make_unique<TobjDaneWizyty>(system, context);
        o->FRodzajObiektu = "P";
        o->UserKey = person;
        o->ConnectionId = row.connectionId;
        o->UstawPolaczenie(&connection);
        return o;
    };
    auto a = workstation(systemA, db.Db(), 5);
    auto b = workstation(systemB, *second, 6);
    auto state = [](TobjDaneWizyty& o) { return std::tuple(o.WizytaDostepna(), o.BlokujeWizyte(), o.ZasobWizyty()); };

    a->UstawPacjentaPobytWizyte(1, 100, 1);
    b->UstawPacjentaPobytWizyte(1, 100, 1);
    EXPECT_EQ(state(*a), std::tuple(true, std::string(), std::string("POBYTWIZYTA.100*1*")));
    EXPECT_EQ(state(*b), std::tuple(false, std::string("Lis Ewa"), std::string()));

    a->UstawPacjentaPobytWizyte(1, 0, 0);
    b->SetWizyta(1);
    EXPECT_EQ(state(*a), std::tuple(true, std::string(), std::string()));
    EXPECT_EQ(state(*b), std::tuple(true, std::string(), std::string("POBYTWIZYTA.100*1*")));
}
