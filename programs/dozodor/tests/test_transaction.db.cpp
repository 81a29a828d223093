// The person's save in Dozodor: the form's action, the data modules' apply
// through the system module's providers and the change history run in the
// one transaction of the database session.
#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelProgramSession.h"
#include "QelFirebird.h"
#include "QelSqlProvider.h"
#include "fOsoby.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>

using namespace qel;
using qel::test::TempDatabase;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr int kUnit = 501;
constexpr int kJan = 601, kEwa = 602, kPatient = 610;

class PersonSave : public qel::test::DozodorWindowTest {
protected:
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        AddOfficeDoctor(kJan, kUnit);
        Grant(kJan, "KARTOTEKI", "OSOBY", 0, "NEW");
        AddLoginUser(kEwa, "EWA", "Ewa", "Lis");
        AddPatient(kPatient);
        StartWindow();
        window->show();
    }
};

// The form's action, the data modules' apply through the system module's
// providers and the change history are one transaction of the database
// session: a failure after the apply undoes all of it.
TEST_F(PersonSave, FormActionApplyAndHistoryShareTheSessionTransaction)
{
    // A documents database for the change history, opened with the login.
    const std::string documents = test::PrivateTempDir() + "/dokumenty-historia.fdb";
    {
        std::filesystem::copy_file(test::SchemaTemplateFile(test::DbSchema::Documents), documents);
        ConnectionOptions o;
        o.database = documents;
        o.charset = "UTF8";
        Connection c(o);
        c.Connect();
        // The documents scripts grant the programs' users nothing yet.
        c.ExecuteImmediate("GRANT SELECT ON BAZA TO USER JAN");
        c.ExecuteImmediate("GRANT ALL ON HISTORIA_ZMIAN TO USER JAN");
    }
    Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant("[Firma]\nBazaDokumentow=" + documents + "\n")});
    auto historyRows = [&] {
        ConnectionOptions o;
        o.database = documents;
        Connection c(o);
        c.Connect();
        Transaction t(c, TransactionOptions{TransactionMode::ReadOnly});
        const auto n = QueryValue(t, "SELECT COUNT(*) FROM HISTORIA_ZMIAN WHERE KLUCZ CONTAINING 'OSOBY'").AsInteger();
        t.Commit();
        return n;
    };

    LoginAs("JAN");
    ASSERT_TRUE(dataBase->DokumentyConnected());
    window->OsobyZakladu();
    auto* list = window->frmOsoby.data();
    list->SeekEdit()->setText("Ziel");
    list->SeekEnter(list->SeekEdit());
    list->Grid()->setCurrentCell(0, 0);
    ASSERT_TRUE(list->actPopraw->Execute());
    auto* edit = qobject_cast<TfrmOsoby*>(window->DockPageControl()->currentWidget());
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->Person(), nullptr);
    ASSERT_TRUE(edit->actPopraw->Execute());

    // A data module's change applied in the same action: another person's row.
    LoggedClientDataSet other;
    TQelSqlProvider* provider = system->NewProvider();
    other.SetProvider(provider);
    other.TableName = "OSOBY";
    other.SavePostDataToLog = true;
    other.CommandText = "SELECT KLUCZ, IMIE FROM OSOBY WHERE KLUCZ = ?";
    other.Params = {Variant(kEwa)};
    auto applyOther = [&](const std::string& firstName) {
        other.Close();
        other.Open();
        other.Edit();
        other.FieldByName("IMIE").SetAsString(firstName);
        other.Post();
        other.ApplyUpdates(0);
    };
    auto firstNameOf = [&](int key) {
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const std::string v =
            QueryValue(tr, "SELECT IMIE FROM OSOBY WHERE KLUCZ = ?", {Variant(key)}).AsString();
        tr.Commit();
        return v;
    };

    struct Case {
        const char* name;
        bool fail;
        std::string surname, otherName;
    };
    const Case cases[] = {
        {"failure after the apply", true, "Zieliński", "Ewa"},
        {"success", false, "Zielona", "Ewelina"},
    };
    long long history = historyRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool inside = false;
        edit->NazwiskoEdit()->setText("Zielona");
        edit->AfterUpdate = [&] {
            inside = true;
            // One transaction of the session: it is open and sees the form's change...
            EXPECT_TRUE(dataBase->InTransaction());
            EXPECT_EQ(QueryValue(*dataBase->OpenTransaction(), "SELECT NAZWISKO FROM OSOBY WHERE KLUCZ = ?",
                                 {Variant(kPatient)})
                          .AsString(),
                      "Zielona");
            applyOther("Ewelina");
            // ...that no other attachment sees before the commit.
            EXPECT_EQ(Surname(kPatient), "Zieliński");
            if (c.fail)
                throw Error("Błąd po zapisie");
        };
        if (c.fail)
            EXPECT_THROW(edit->actZapisz->Execute(), Error);
        else
            EXPECT_TRUE(edit->actZapisz->Execute());
        EXPECT_TRUE(inside);
        EXPECT_FALSE(dataBase->InTransaction());
        EXPECT_EQ(Surname(kPatient), c.surname);
        EXPECT_EQ(firstNameOf(kEwa), c.otherName);
        // The history is written once the transaction commits: two rows, or none.
        if (!c.fail)
            history += 2;
        EXPECT_EQ(historyRows(), history);
        EXPECT_EQ(edit->GetFormState("EDIT"), c.fail);
    }
    edit->AfterUpdate = nullptr;
    other.Close();
    other.SetProvider(nullptr);
    system->FreeProvider(provider);
}

// The forms' runner takes the database session's transactions once the
// session is connected, the given connection's before; nested runs join the
// outermost one and a failure anywhere rolls the whole of it back.
TEST_F(PersonSave, RunnerFollowsTheSessionWhenConnected)
{
    ProgramTransactionRunner runner([this] { return &db->Db(); });
    auto count = [&] {
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const auto n = QueryValue(tr, "SELECT COUNT(*) FROM OSOBY WHERE NAZWISKO = 'Próbny'").AsInteger();
        tr.Commit();
        return n;
    };
    auto insert = [&](int key) {
        ExecuteSql(runner.Current(), "INSERT INTO OSOBY (KLUCZ, NAZWISKO, NAZWA) VALUES (?, 'Próbny', ?)",
                   {Variant(key), Variant("PR" + std::to_string(key))});
    };
    EXPECT_EQ(runner.Open(), nullptr);
    EXPECT_THROW(runner.Current(), std::logic_error);

    struct Case {
        const char* name;
        bool connected;
        bool fail;
        long long rows;
    };
    const Case cases[] = {
        {"own connection, failure", false, true, 0},
        {"own connection", false, false, 2},
        {"session, failure", true, true, 2},
        {"session", true, false, 4},
    };
    int key = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connected && !dataBase->Connected())
            LoginAs("JAN");
        auto work = [&] {
            Transaction* outer = runner.Open();
            ASSERT_NE(outer, nullptr);
            EXPECT_EQ(dataBase->InTransaction(), c.connected);
            if (c.connected) {
                EXPECT_EQ(outer, dataBase->OpenTransaction());
            }
            insert(++key);
            runner.Run([&] {
                EXPECT_EQ(runner.Open(), outer);
                insert(++key);
            });
            if (c.fail)
                throw Error("przerwano");
        };
        if (c.fail)
            EXPECT_THROW(runner.Run(work), Error);
        else
            runner.Run(work);
        EXPECT_EQ(runner.Open(), nullptr);
        EXPECT_FALSE(dataBase->Connected() && dataBase->InTransaction());
        EXPECT_EQ(count(), c.rows);
    }

    // Begin and commit by hand take the same runner to the end.
    runner.Begin();
    Transaction* open = runner.Open();
    EXPECT_EQ(open, dataBase->OpenTransaction());
    insert(++key);
    runner.Rollback();
    EXPECT_EQ(runner.Open(), nullptr);
    EXPECT_FALSE(dataBase->InTransaction());
    EXPECT_EQ(count(), 4);
}

} // namespace
