// The finance context: the visit object it holds, the unit with its group
// and ward type read when the unit is set, and the forms it asks whether
// they are editing.
#include "oFinanse.h"
#include "QelFirebird.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <string>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// One context is taken through two units and then no unit, and after that through two registered
// forms, so each step starts from the state the step before left behind.
TEST(Finanse, TheContextKnowsItsUnitVisitAndEditingForms)
{
    TempDatabaseOptions options;
    options.schema = DbSchema::Main;
    TempDatabase db(DbTarget::Embedded, options);
    {
        Transaction t(db.Db());
        ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, TYPODDZIALU) VALUES (12, 'Oddział', 'G', 'Z')");
        // TYPODDZIALU is left null here; the context gives it back as empty text, hence "13|R|"
        // below.
        ExecuteSql(t, "INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (13, 'Apteka', 'R')");
        t.Commit();
    }
    TdmSystem system(db.Db(), [] { return nullptr; });
    QelObject wizyta;
    TobjFinanse f(system, &wizyta, 12);
    EXPECT_EQ(f.objDaneWizyty(), &wizyta);
    EXPECT_EQ(f.GetQelObject("objDaneWizyty"), &wizyta);
    EXPECT_EQ(std::to_string(f.Zaklad()) + "|" + f.grupa() + "|" + f.TypOddzialu(), "12|G|Z");
    f.SetZaklad(13);
    EXPECT_EQ(std::to_string(f.Zaklad()) + "|" + f.grupa() + "|" + f.TypOddzialu(), "13|R|");
    // Key 0 stands for no unit: the group "R" read for unit 13 must be dropped, not kept.
    f.SetZaklad(0);
    EXPECT_EQ(f.grupa() + "|" + f.TypOddzialu(), "|");
    bool edytuje = false;
    int forma1 = 0, forma2 = 0;
    // The lambda holds edytuje by reference, so the change to true is seen at the next Edycja()
    // without registering again.
    f.RejestrujForme(&forma1, [&] { return edytuje; });
    f.RejestrujForme(&forma2, [] { return false; });
    EXPECT_FALSE(f.Edycja());
    edytuje = true;
    EXPECT_TRUE(f.Edycja());
    // edytuje is still true, but its form is gone and forma2 answers false.
    f.WyRejestrujForme(&forma1);
    EXPECT_FALSE(f.Edycja());
    TobjFinanse bezWizyty(system);
    EXPECT_EQ(bezWizyty.objDaneWizyty(), nullptr);
    EXPECT_EQ(bezWizyty.dmOsoby, nullptr);
    EXPECT_EQ(bezWizyty.skFirmy, nullptr);
}

} // namespace
