// What the user reads when the database refuses a write made from a window:
// a value too long for its column and another workstation's change of the
// same row reach the message box as Polish messages; the server's English
// text does not.
#include "QelActions.h"
#include "QelFirebird.h"
#include "QelTransactionRunner.h"
#include "QelUserInteraction.h"
#include "support/DriverOkien.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>
#include <ibase.h>
#include <iberror.h>

#include <memory>

using namespace qel;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// The window's transactions on the test's connection; a row another
// transaction holds is waited for one second.
class Runner : public TransactionRunner {
public:
    explicit Runner(Connection& db) : db_(db) {}
    void Begin() override { tr_ = std::make_unique<Transaction>(db_, TransactionOptions{TransactionMode::ReadWrite, 1}); }
    void Commit() override { tr_->Commit(); tr_.reset(); }
    void Rollback() override { if (tr_) tr_->Rollback(); tr_.reset(); }
    Transaction& Current() { return *tr_; }

private:
    Connection& db_;
    std::unique_ptr<Transaction> tr_;
};

class BledyBazy : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<test::TempDatabase>();
        db->Db().ExecuteImmediate("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(5))");
        {
            Transaction tr(db->Db());
            ExecuteSql(tr, "INSERT INTO T (ID, NAZWA) VALUES (1, 'Ala')");
            tr.Commit();
        }
        interaction = std::make_shared<ScriptedInteraction>();
        previous = SetUserInteraction(interaction);
        runner = std::make_shared<Runner>(db->Db());
        // A window as a form builds one: a field and its action's button.
        window.setWindowTitle("Dane");
        auto* form = new QFormLayout(&window);
        auto* nazwa = new QLineEdit;
        form->addRow("Nazwa", nazwa);
        list = new TQelActionList(&window);
        list->SetTransactionRunner(runner);
        auto* zapisz = new TQelDBAction(QStringLiteral("&Zapisz"), list);
        zapisz->InsideTransaction = [this, nazwa](TQelDBAction&) {
            ExecuteSql(runner->Current(), "UPDATE T SET NAZWA = ? WHERE ID = 1",
                       {Variant(nazwa->text().toStdString())});
        };
        form->addRow(ActionButton(zapisz, "btnZapisz", &window));
        window.setGeometry(100, 100, 400, 200);
        window.show();
        QApplication::processEvents();
    }
    void TearDown() override { SetUserInteraction(previous); }

    std::unique_ptr<test::TempDatabase> db;
    std::shared_ptr<ScriptedInteraction> interaction;
    std::shared_ptr<UserInteraction> previous;
    std::shared_ptr<Runner> runner;
    QWidget window;
    TQelActionList* list = nullptr;
};

TEST_F(BledyBazy, ATooLongValueIsToldInPolish)
{
    qeltest::DriverOkien d(&window);
    ASSERT_TRUE(d.Type("Nazwa", "Bardzo długa nazwa"));
    ASSERT_TRUE(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kValueTooLongMessage});
}

TEST_F(BledyBazy, ARowAnotherWorkstationHoldsIsToldInPolish)
{
    auto other = db->OpenAnother();
    Transaction held(*other);
    ExecuteSql(held, "UPDATE T SET NAZWA = 'Ola' WHERE ID = 1");
    qeltest::DriverOkien d(&window);
    ASSERT_TRUE(d.Type("Nazwa", "Ewa"));
    ASSERT_TRUE(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kWriteConflictMessage});
    held.Rollback();
}

// Every refusal the server reports gets a Polish account; a failure of our
// own keeps its message.
TEST(BledyBazyTeksty, TheServersTextNeverReachesTheUser)
{
    const struct {
        std::intptr_t code;
        const char* message;
    } cases[] = {{isc_string_truncation, kValueTooLongMessage}, {isc_arith_except, kValueTooLongMessage},
                 {isc_update_conflict, kWriteConflictMessage},  {isc_lock_conflict, kWriteConflictMessage},
                 {isc_unique_key_violation, kDuplicateMessage}, {isc_foreign_key, kLinkedDataMessage},
                 {isc_not_valid, kInvalidValueMessage},         {isc_dsql_error, kDatabaseFailureMessage}};
    for (const auto& c : cases) {
        const DatabaseError e("engine text", -1, {c.code});
        EXPECT_EQ(UserMessageOf(e), c.message) << c.code;
    }
    EXPECT_EQ(UserMessageOf(Error("Brak pacjenta o numerze X-404")), "Brak pacjenta o numerze X-404");
}

} // namespace
