// Stored report definitions, the logo and the pictures read from a real
// database, and a printout form using them.
#include "QelReportDatabase.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/ReportTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

TempDatabaseOptions MainSchema()
{
    TempDatabaseOptions o;
    o.schema = DbSchema::Main;
    return o;
}

const char* kBuiltIn = R"({"bands": {"title": {"height": 6, "objects": [
    {"type": "text", "width": 100, "height": 6, "text": "Wbudowany"}]}}})";
const char* kStored = R"({"bands": {"title": {"height": 6, "objects": [
    {"type": "text", "width": 100, "height": 6, "text": "Zapamiętany – żółw"}]}}})";

// Runs one statement in its own transaction on a query from NewQuery, so the fixture's session has
// to be connected first.
void Exec(const std::string& sql, const std::vector<Variant>& params = {})
{
    RunTransaction([&] {
        auto q = NewQuery();
        q->SetSQL(sql);
        q->SetParams(params);
        q->ExecSQL();
    });
}

// Gives a test an embedded database with the main schema and installs an environment that reads
// from it. The environment in use is global, so TearDown puts the previous one back before it
// disconnects.
class ReportDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::test::ReportTestApp();
        session.Connect(db.Options());
        env = std::make_shared<DatabaseReportEnvironment>();
        // A fixed user key stands in for a logged-in user.
        env->UserKeySource = [] { return std::int64_t{1}; };
        previous = SetReportEnvironment(env);
    }
    void TearDown() override
    {
        SetReportEnvironment(previous);
        session.Disconnect();
    }

    // Declared before the session, so the database is destroyed after it.
    TempDatabase db{DbTarget::Embedded, MainSchema()};
    TdmDataBase session;
    std::shared_ptr<DatabaseReportEnvironment> env;
    std::shared_ptr<ReportEnvironment> previous;
};

TEST_F(ReportDatabaseTest, DefinitionsAreStoredUpdatedAndReadByType)
{
    // Key 0 marks a definition not stored yet. SaveDefinition writes the new key back into d, and
    // the later update depends on that key.
    StoredReportDefinition d{0, "prnTest", "ABC", 7, "Lista – oddział", kStored, "[UE_KODY]\nPL=1\n", false};
    env->SaveDefinition(d);
    ASSERT_GT(d.Key, 0);
    // The same code ABC under another form type; the single row loaded for prnTest shows that
    // reading goes by type and not by code.
    StoredReportDefinition other{0, "prnInny", "ABC", 0, "inny", kBuiltIn, "", false};
    env->SaveDefinition(other);

    auto loaded = env->LoadDefinitions("prnTest");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Key, d.Key);
    EXPECT_EQ(loaded[0].SubType, "ABC");
    EXPECT_EQ(loaded[0].ExtraKey, 7);
    EXPECT_EQ(loaded[0].Name, "Lista – oddział");
    EXPECT_EQ(loaded[0].Definition, kStored);
    EXPECT_EQ(loaded[0].AdditionalData, "[UE_KODY]\nPL=1\n");

    // d now carries its key, so this save changes the existing row. The list still has one entry,
    // and the extra key goes from 7 back to 0.
    d.Definition = kBuiltIn;
    d.ExtraKey = 0;
    env->SaveDefinition(d);
    loaded = env->LoadDefinitions("prnTest");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].Definition, kBuiltIn);
    EXPECT_EQ(loaded[0].ExtraKey, 0);

    // A definition deleted meanwhile is not silently lost.
    Exec("DELETE FROM WYDRUKI_FR WHERE KLUCZ = ?", {Variant(d.Key)});
    // d still holds the key of the deleted row. The save has to throw, and the empty list
    // afterwards shows that no new row was inserted in its place.
    EXPECT_THROW(env->SaveDefinition(d), Error);
    EXPECT_TRUE(env->LoadDefinitions("prnTest").empty());
}

TEST_F(ReportDatabaseTest, LogoAndPicturesBecomeTheRysunkiDataset)
{
    Exec("INSERT INTO RYSUNKI (IDENT, NAZWA, RYSUNEK) VALUES (?, ?, ?)",
         {Variant("PODPIS"), Variant("Kowalski"), Variant::FromBlob(std::string("\x01\x02", 2))});
    Exec("INSERT INTO RYSUNKI (IDENT, NAZWA, RYSUNEK) VALUES (?, ?, ?)",
         {Variant("PIECZEC"), Variant("Główna"), Variant::FromBlob("b")});
    auto pictures = env->Pictures();
    ASSERT_EQ(pictures.size(), 2u);
    // PODPIS was inserted first but PIECZEC is returned first, so callers must not expect the
    // order of insertion.
    EXPECT_EQ(pictures[0].Ident, "PIECZEC");
    EXPECT_EQ(pictures[1].Bytes, std::string("\x01\x02", 2));
    TQelClientDataSet ds;
    FillPicturesDataSet(ds, env->Logo(), pictures);
    // At least two, because the logo may add a field of its own. A picture's field name joins
    // IDENT and NAZWA with an underscore, as in PODPIS and Kowalski giving PODPIS_Kowalski.
    ASSERT_GE(ds.FieldCount(), 2);
    EXPECT_NE(ds.FindField("PIECZEC_Główna"), nullptr);
    EXPECT_NE(ds.FindField("PODPIS_Kowalski"), nullptr);
}

TEST_F(ReportDatabaseTest, FormPrintsWithTheStoredDefinitionAndSavesChanges)
{
    // A form with one built-in layout. It is constructed twice, so the second instance can learn
    // of the saved text only through the environment.
    struct Form : TqelReportForm {
        Form()
        {
            DefinitionType = "prnTest";
            auto r = std::make_unique<TQelReport>();
            r->ReportType = "ABC";
            r->Report = kBuiltIn;
            AddReport(std::move(r));
        }
    };
    auto text = [](const TQelPreparedReport& r) { return r.Pages.at(0).Items.at(0).Text.toStdString(); };
    {
        Form form;
        form.SetUserRights();
        form.Install();
        // Nothing is stored yet, so the built-in layout prints.
        EXPECT_EQ(text(form.RunReport()), "Wbudowany");
        form.SetUserState("EDIT", true);
        form.SetUserState("NEW", true);
        // The save happens with EDIT and NEW switched on, and creates the first stored definition
        // for this type.
        form.SaveDefinitionText(kStored);
    }
    Form again;
    again.SetUserRights();
    again.Install();
    EXPECT_EQ(text(again.RunReport()), "Zapamiętany – żółw");
    EXPECT_TRUE(again.CurrentLayoutIsStored());
}

// The printouts' saved conditions: kept by kind in WARUNKI_FR over the
// session, each call on a provider of its own.
TEST_F(ReportDatabaseTest, SavedConditionsAreKeptByKind)
{
    TdmSystem system(session);
    // The module is registered by plain pointer and system is a local object, so the registration
    // is cleared again before the test ends.
    SetDmSystem(&system);
    SqlConditionStore* store = env->SqlConditions();
    ASSERT_NE(store, nullptr);
    SqlConditionRecord a;
    a.Kind = "KOLEJKI";
    a.Name = "Pilne";
    a.Description = "Tylko pilne";
    a.Text = "Q.PRZYPADEK = :P";
    a.Params = "P=2";
    store->Save(a);
    ASSERT_GT(a.Key, 0);
    SqlConditionRecord b;
    // A record of another kind, which the list for KOLEJKI must leave out.
    b.Kind = "WKZ";
    b.Name = "Inne";
    b.Text = "1 = 1";
    store->Save(b);
    const auto list = store->List("KOLEJKI", "");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Key, a.Key);
    const auto loaded = store->Load(a.Key);
    ASSERT_TRUE(loaded.has_value());
    // All texts are compared as one vector, so a failure shows the whole record and a swapped pair
    // of columns is noticed.
    EXPECT_EQ(std::vector<std::string>({loaded->Kind, loaded->Name, loaded->Description, loaded->Text, loaded->Params}),
              std::vector<std::string>({"KOLEJKI", "Pilne", "Tylko pilne", "Q.PRZYPADEK = :P", "P=2"}));
    store->Delete(a.Key);
    EXPECT_TRUE(store->List("KOLEJKI", "").empty());
    SetDmSystem(nullptr);
    // Without the session's module nothing is read.
    EXPECT_THROW(store->List("KOLEJKI", ""), Error);
}

}  // namespace
