// Orders on a database made by the updater's scripts: opening by key, the
// new key and row, the save of an insert and an edit, the lost update of two
// workstations, deletion, items and the built-in dictionary texts.
#include "dZlecenia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "oTestyNFZiPodpisu.h"
#include "QelFirebird.h"
#include "support/QelTempDatabase.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qel;

namespace {

// The order named as the user names it, not by its table.
const std::string kChanged = std::string("Zlecenie zostało zmienione lub usunięte przez innego użytkownika w "
                                         "czasie edycji.") +
                             kMessageLineBreak +
                             "Wprowadzone zmiany nie zostały zapisane i pozostają w oknie; po anulowaniu edycji dane "
                             "zostaną odczytane na nowo.";

// Gives each test an orders module on the test database. The module works on the fixture's system,
// so it is built after the base setup and dropped in TearDown.
class Zlecenia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmZlecenia>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    // Saves an order through the module and returns its key, which is already known before the
    // save. The module stays on this order, so tests that need a fresh reading call ZleceniaOtworz
    // afterwards.
    std::int64_t NewOrder(const std::string& typ = "B", const std::string& stan = "D")
    {
        dm_->SetKluczZlecenia(0);
        const std::int64_t klucz = dm_->Zlecenia.FieldByName("KLUCZ").AsInteger();
        dm_->Zlecenia.FieldByName("TYP").SetAsString(typ);
        dm_->Zlecenia.FieldByName("STAN").SetAsString(stan);
        dm_->ZleceniaZapisz();
        return klucz;
    }
    // Runs a query that takes the key as its one parameter. NULL comes back as "<null>", so it
    // can't be mistaken for an empty text.
    std::string Text(const std::string& sql, std::int64_t klucz)
    {
        const Variant v = Value(sql, {Variant(klucz)});
        return v.IsNull() ? "<null>" : v.AsString();
    }

    std::unique_ptr<TdmZlecenia> dm_;
};

TEST_F(Zlecenia, ZeroKeyGivesANewKeyAndARowWithOnlyThatKey)
{
    dm_->SetKluczZlecenia(0);
    ASSERT_EQ(dm_->Zlecenia.State(), TDataSetState::dsInsert);
    const std::int64_t klucz = dm_->Zlecenia.FieldByName("KLUCZ").AsInteger();
    EXPECT_GT(klucz, 0);
    EXPECT_EQ(dm_->KluczZlecenia(), klucz);
    for (int i = 0; i < dm_->Zlecenia.FieldCount(); ++i) {
        const DataSetField& f = dm_->Zlecenia.Fields(i);
        // Only data fields are checked. Fields of other kinds are not stored in the row and may
        // show something of their own.
        if (f.FieldName() != "KLUCZ" && f.FieldKind() == TFieldKind::fkData) {
            EXPECT_TRUE(f.IsNull()) << f.FieldName();
        }
    }
    // Nothing is written before the save.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 0);
}

// A key procedure that gives 0 is told, never taken for an order's key.
TEST_F(Zlecenia, AKeyOfZeroIsRefused)
{
    // Sets the generator to -1 whatever it holds: at 5, the inner call reads 5 and the outer one
    // adds -6. The next step of one then gives 0.
    Exec("SELECT GEN_ID(GEN_ZLECENIA, -GEN_ID(GEN_ZLECENIA, 0) - 1) FROM RDB$DATABASE");
    try {
        dm_->SetKluczZlecenia(0);
        // ADD_FAILURE notes the fault without leaving the test, so the two checks on the database
        // below still run.
        ADD_FAILURE() << "an order with key 0";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można nadać klucza nowemu zleceniu");
    }
    // The generator has moved from -1 to 0, so a key was really drawn and it was the value 0 that
    // was refused.
    EXPECT_EQ(Value("SELECT GEN_ID(GEN_ZLECENIA, 0) FROM RDB$DATABASE").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 0);
}

// A save reads the order back as the database stored it, with nothing
// left in the change log; a save asked not to refresh keeps the row as typed.
TEST_F(Zlecenia, ASaveReadsBackTheStoredRowUnlessAskedNotTo)
{
    // The trigger makes the stored text differ from the typed one, which shows where the dataset's
    // value came from. It fires on updates only, so the insert in NewOrder is left alone.
    Exec("CREATE TRIGGER ZLECENIA_TEST_ZAPIS FOR ZLECENIA BEFORE UPDATE POSITION 99 AS BEGIN IF (NEW.UWAGI = 'z okna') "
         "THEN NEW.UWAGI = 'z bazy'; END");
    for (const bool bezOdswiezenia : {false, true}) {
        SCOPED_TRACE(bezOdswiezenia ? "without refresh" : "refreshed");
        const std::int64_t klucz = NewOrder();
        dm_->ZleceniaOtworz(klucz);
        dm_->Zlecenia.Edit();
        dm_->Zlecenia.FieldByName("UWAGI").SetAsString("z okna");
        dm_->ZleceniaZapisz(bezOdswiezenia);
        EXPECT_EQ(Text("SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "z bazy");
        // The database holds "z bazy" in both passes. The dataset shows it only if the row was
        // read back, and otherwise keeps "z okna".
        EXPECT_EQ(dm_->Zlecenia.FieldByName("UWAGI").AsString(), bezOdswiezenia ? "z okna" : "z bazy");
        EXPECT_EQ(dm_->KluczZlecenia(), klucz);
        if (!bezOdswiezenia) {
            EXPECT_EQ(dm_->Zlecenia.ChangeCount(), 0);
        }
    }
}

TEST_F(Zlecenia, InsertWritesTheRowAndThePrepaymentExactly)
{
    dm_->SetKluczZlecenia(0);
    const std::int64_t klucz = dm_->KluczZlecenia();
    dm_->Zlecenia.FieldByName("TYP").SetAsString("B");
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("Pacjent na czczo");
    // Four decimals, so rounding to two on the way to the database would show. The check casts the
    // value to text in SQL to keep floating point out of the comparison.
    dm_->Zlecenia.FieldByName("PRZEDPLATA").SetAsFloat(12.3456);
    dm_->ZleceniaZapisz();
    // StanPrzyZapisie still tells that the save was an insert, although the dataset itself has
    // already gone back to browse.
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsInsert);
    EXPECT_EQ(dm_->Zlecenia.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm_->KluczZlecenia(), klucz);
    EXPECT_EQ(Text("SELECT TYP FROM ZLECENIA WHERE KLUCZ = ?", klucz), "B");
    EXPECT_EQ(Text("SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "Pacjent na czczo");
    EXPECT_EQ(Text("SELECT CAST(PRZEDPLATA AS VARCHAR(30)) FROM ZLECENIA WHERE KLUCZ = ?", klucz), "12.3456");
    // STAN was never set, and the save must not put a state of its own there.
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");
}

TEST_F(Zlecenia, ExistingKeyOpensExactlyThatRow)
{
    const std::int64_t first = NewOrder("B");
    const std::int64_t second = NewOrder("L");
    dm_->ZleceniaOtworz(first);
    ASSERT_EQ(dm_->Zlecenia.RecordCount(), 1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("TYP").AsString(), "B");
    // A non-zero key given to SetKluczZlecenia opens the stored order, as ZleceniaOtworz does. The
    // row count shows that the second order replaced the first instead of joining it.
    dm_->SetKluczZlecenia(second);
    ASSERT_EQ(dm_->Zlecenia.RecordCount(), 1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("TYP").AsString(), "L");
}

TEST_F(Zlecenia, SaveInBrowseWritesNothing)
{
    const std::int64_t klucz = NewOrder();
    dm_->ZleceniaOtworz(klucz);
    // Written past the module, whose copy still has UWAGI empty. If a save in browse wrote that
    // copy back, this text would be lost.
    Exec("UPDATE ZLECENIA SET UWAGI = 'z innego stanowiska' WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Text("SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "z innego stanowiska");
}

TEST_F(Zlecenia, EditIsSavedAndRefreshedUnlessAskedNotTo)
{
    const std::int64_t klucz = NewOrder();
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("STAN").SetAsString("W");
    // Saved without a refresh, so the next edit starts from the row in memory and not from a new
    // reading.
    dm_->ZleceniaZapisz(true);
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsEdit);
    EXPECT_EQ(dm_->KluczZlecenia(), klucz);
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "W");
    // A second edit of the same reading is not taken for somebody else's.
    dm_->Zlecenia.Edit();
    // STAN goes from D to W to Z. The second save passes only if the module took W as the stored
    // value after the first, since D is no longer in the database.
    dm_->Zlecenia.FieldByName("STAN").SetAsString("Z");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "Z");
    EXPECT_EQ(dm_->Zlecenia.FieldByName("STAN").AsString(), "Z");
}

// The desk and the office read one order; the office saves first. The desk's
// save must not overwrite it: it is refused and the desk keeps its edit.
TEST_F(Zlecenia, TwoWorkstationsSavingOneOrderTheSecondIsRefused)
{
    const std::int64_t klucz = NewOrder();
    auto other = db_->OpenAnother();
    // The desk works on a connection of its own and hands out no running transaction, so the two
    // modules share nothing but the database.
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    TdmZlecenia desk(otherSystem);
    // Both modules read the order before either of them saves. If the desk read it after the
    // office's save, there would be no conflict to find.
    desk.ZleceniaOtworz(klucz);
    dm_->ZleceniaOtworz(klucz);

    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("gabinet");
    dm_->ZleceniaZapisz();

    desk.Zlecenia.Edit();
    // The desk changes STAN and the office changed UWAGI. The save is refused even though the two
    // edits touch different fields.
    desk.Zlecenia.FieldByName("STAN").SetAsString("R");
    try {
        desk.ZleceniaZapisz();
        FAIL() << "the second save went through";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), kChanged);
    }
    // The stored row is wholly the office's: its UWAGI is there and STAN is still D. The desk
    // stays in edit with its R, so the user loses nothing typed.
    EXPECT_EQ(Text("SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "gabinet");
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "D");
    EXPECT_EQ(desk.Zlecenia.FieldByName("STAN").AsString(), "R");
    EXPECT_EQ(desk.Zlecenia.State(), TDataSetState::dsEdit);

    // A row deleted in between is refused the same way.
    const std::int64_t drugi = NewOrder();
    // Opening another order leaves the refused edit behind, so the desk starts again from a plain
    // reading.
    desk.ZleceniaOtworz(drugi);
    Exec("DELETE FROM ZLECENIA WHERE KLUCZ = ?", {Variant(drugi)});
    desk.Zlecenia.Edit();
    desk.Zlecenia.FieldByName("STAN").SetAsString("W");
    EXPECT_THROW(desk.ZleceniaZapisz(), std::exception);
    // The refused save must not bring the deleted row back as a new one.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(drugi)}).AsInteger(), 0);
}

// With the documents database and the program's record events: every saved
// change of an order goes to the change history under its key, and a
// deletion writes its last state and the deletion trail.
class ZleceniaHistoria : public qel::test::RegisterDatabaseTest {
protected:
    // Replaces the base system with one that also knows a documents database, then registers it
    // and the record events outside the fixture. The module comes last, because it is built on the
    // new system.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        qel::test::TempDatabaseOptions options;
        options.schema = qel::test::DbSchema::Documents;
        docs_ = std::make_unique<qel::test::TempDatabase>(qel::test::DbTarget::Embedded, options);
        // The main database works in the fixture's transaction, looked up at each call. The
        // documents database has none to offer, so that function returns null.
        system_ = std::make_unique<TdmSystem>(db_->Db(), [this] { return work_.get(); }, &docs_->Db(),
                                              [] { return static_cast<Transaction*>(nullptr); });
        SetDmSystem(system_.get());
        SetRecordEvents(std::make_shared<HistoryRecordEvents>());
        dm_ = std::make_unique<TdmZlecenia>(*system_);
    }
    // Takes things down in reverse: the module first, then the events and the registered system,
    // and the system itself last. Otherwise a pointer to a destroyed system would stay registered
    // for the next test.
    void TearDown() override
    {
        dm_.reset();
        SetRecordEvents(nullptr);
        SetDmSystem(nullptr);
        system_.reset();
    }
    // Turns the order's history into short words in the order of writing. The record key has the
    // form ZLECENIA|5| for order 5.
    std::vector<std::string> History(std::int64_t klucz)
    {
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        Statement st(t, "SELECT DANE FROM HISTORIA_ZMIAN WHERE KLUCZ = ? ORDER BY KIEDY");
        st.SetParams({Variant("ZLECENIA|" + std::to_string(klucz) + "|")});
        ResultSet rs = st.Open();
        std::vector<std::string> out;
        while (rs.Next()) {
            // Each row holds the order's remarks as they were saved.
            const std::string dane = rs.Value(0).AsString();
            // A row with neither text gives "?", so an unexpected record shows up in the
            // comparison instead of being passed over.
            out.push_back(dane.find("uwagi druga") != std::string::npos       ? "druga"
                          : dane.find("uwagi pierwsza") != std::string::npos ? "pierwsza"
                                                                               : "?");
        }
        return out;
    }
    std::unique_ptr<qel::test::TempDatabase> docs_;
    std::unique_ptr<TdmZlecenia> dm_;
};

TEST_F(ZleceniaHistoria, ChangesAndTheDeletionOfAnOrderAreRecordedUnderItsKey)
{
    dm_->SetKluczZlecenia(0);
    const std::int64_t klucz = dm_->KluczZlecenia();
    dm_->Zlecenia.FieldByName("TYP").SetAsString("B");
    dm_->Zlecenia.FieldByName("STAN").SetAsString("D");
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("uwagi pierwsza");
    dm_->ZleceniaZapisz();
    // Edits straight after the insert, without opening the order again, so both saves have to be
    // recorded from the same dataset.
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("uwagi druga");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(History(klucz), (std::vector<std::string>{"pierwsza", "druga"}));

    dm_->ZleceniaOtworz(klucz);
    dm_->ZleceniaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
    // The deletion adds the third entry. It repeats the last saved remarks, which is why "druga"
    // stands there twice.
    EXPECT_EQ(History(klucz), (std::vector<std::string>{"pierwsza", "druga", "druga"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE TYP = 'D' AND INFO = ?",
                    {Variant("ZLECENIA|" + std::to_string(klucz) + "|")})
                  .AsInteger(),
              1);
}

// The rule needs both TYP P and PODTYP 1, and it acts when the field is set, before any save.
// Subtype 2, or another order type with subtype 1, leaves RODZAJ as given.
TEST_F(Zlecenia, NursesSetOfProceduresIsStanding)
{
    dm_->SetKluczZlecenia(0);
    dm_->Zlecenia.FieldByName("TYP").SetAsString("P");
    dm_->Zlecenia.FieldByName("RODZAJ").SetAsString("J");
    dm_->Zlecenia.FieldByName("PODTYP").SetAsInteger(2);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("RODZAJ").AsString(), "J");
    dm_->Zlecenia.FieldByName("PODTYP").SetAsInteger(1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("RODZAJ").AsString(), "S");
    dm_->Zlecenia.FieldByName("TYP").SetAsString("B");
    // RODZAJ was turned to S above, so it is set back to J first. Otherwise the last check could
    // not tell whether the rule had acted again.
    dm_->Zlecenia.FieldByName("RODZAJ").SetAsString("J");
    dm_->Zlecenia.FieldByName("PODTYP").SetAsInteger(1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("RODZAJ").AsString(), "J");
}

// A cancel records the state it met, as a save does, so a caller can tell afterwards that a new
// order was given up. The dataset is left empty and nothing has reached the table.
TEST_F(Zlecenia, CancelOfANewOrderLeavesNothing)
{
    dm_->SetKluczZlecenia(0);
    dm_->ZleceniaAnuluj();
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsInsert);
    EXPECT_TRUE(dm_->Zlecenia.IsEmpty());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 0);
}

TEST_F(Zlecenia, ProcedureItemsAreSavedAndDeleted)
{
    const std::int64_t klucz = NewOrder();
    dm_->ZleceniaOtworz(klucz);
    auto& ds = dm_->Procedury_zlecenia;
    // The query text names its parameter and Params gives the value. Both must be set before Open.
    ds.CommandText = "SELECT * FROM Procedury_zlecenia WHERE zlecenie = :zlecenie";
    ds.Params = {Variant(klucz)};
    ds.Open();
    ds.Append();
    ds.FieldByName("ZLECENIE").SetAsInteger(klucz);
    ds.FieldByName("POZYCJA").SetAsInteger(1);
    ds.FieldByName("PROCEDURA").SetAsInteger(7);
    dm_->Procedury_zleceniaZapisz();
    EXPECT_EQ(Value("SELECT PROCEDURA FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ?", {Variant(klucz)}).AsInteger(), 7);
    // Deletes the item the dataset stands on, which is the one just saved.
    dm_->Procedury_zleceniaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA").AsInteger(), 0);
}

// --- checks before edit, save and delete --------------------------------------

// Fakes of the online services: they answer as told and count the calls.
struct FakePortal : TdmTeleSerwer {
    enum { Yes, No, Raise } answer = Yes;
    std::vector<std::int64_t> calls;
    bool UsunRezerwacje(std::int64_t zlecenie, std::int64_t wportalu, TDateTime) override
    {
        // The call is noted before the answer is chosen, so refused and failing calls count as
        // well. Tests that expect three calls rely on this.
        calls.push_back(wportalu);
        if (answer == Raise)
            throw Error("Błąd logowania do portalu");
        (void)zlecenie;
        return answer == Yes;
    }
    // Booking is no part of these tests, so a call that ends up here fails loudly.
    std::int64_t NowaRezerwacja(std::int64_t, std::int64_t, TDateTime, std::int64_t) override
    {
        throw Error("not booked here");
    }
};

struct FakeZnanyLekarz : TdmZnanyLekarz {
    enum { Yes, No, Raise } answer = Yes;
    int calls = 0;
    bool DeleteDoctorBook(std::int64_t, std::int64_t, std::int64_t, const std::string&) override
    {
        // Counted before any exception, so a failed attempt counts like the others.
        ++calls;
        if (answer == Raise)
            throw Error("Błąd Znanego Lekarza : timeout");
        // The response is filled in whatever the answer is. The question shown after a refusal is
        // built from these two values.
        ResponseCode = 404;
        ResponseText = "Not Found";
        return answer == Yes;
    }
    std::int64_t NewDoctorBook(std::int64_t, std::int64_t, std::int64_t, TDateTime, TQelClientDataSet&,
                               const std::string&) override
    {
        throw Error("not booked here");
    }
};

// Adds scripted answers to the user's questions and the two fake services. The module keeps plain
// pointers to the fakes, which are members here and so live as long as the test.
class OrderChecks : public Zlecenia {
protected:
    void SetUp() override
    {
        Zlecenia::SetUp();
        answers_ = std::make_shared<ScriptedInteraction>();
        // The user interaction is set outside the fixture. The old one is kept and put back in
        // TearDown, so the scripted answers don't reach other tests.
        previous_ = SetUserInteraction(answers_);
        dm_->TeleSerwer = &portal_;
        dm_->ZnanyLekarz = &znl_;
        dm_->WPortalu = true;
    }
    void TearDown() override
    {
        SetUserInteraction(previous_);
        Zlecenia::TearDown();
    }
    // Assigns into the registered object instead of making a new one, so the pointer given to
    // SetUserInteraction stays right. The list of questions starts empty again, so tests count
    // from here.
    void Answers(std::vector<bool> answers)
    {
        *answers_ = ScriptedInteraction(std::move(answers));
    }
    // The table name becomes part of the SQL text, so pass only fixed names. The key goes in as a
    // parameter.
    std::int64_t Count(const std::string& table, std::int64_t klucz)
    {
        return Value("SELECT COUNT(*) FROM " + table + " WHERE ZLECENIE = ?", {Variant(klucz)}).AsInteger();
    }
    void Reserve(std::int64_t klucz)
    {
        // The counter is static and keeps growing over calls, so no two reservations get the same
        // KLUCZ.
        static int next = 1;
        Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (?, 1, 1, ?, "
             "'2026-03-02 10:00')",
             {Variant(next++), Variant(klucz)});
    }

    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    FakePortal portal_;
    FakeZnanyLekarz znl_;
};

TEST_F(OrderChecks, SaveTidiesTheRecord)
{
    dm_->BlokadaTestuKolejki = true;   // no queue number: the patient is not the point here
    dm_->SetKluczZlecenia(0);
    const std::int64_t klucz = dm_->KluczZlecenia();
    auto& z = dm_->Zlecenia;
    z.FieldByName("TYP").SetAsString("B");
    z.FieldByName("SKR_OSOBA").SetAsInteger(5);
    // A company of 0 means none. It is saved as NULL, and the referring person 5 goes with it,
    // since a person without a company is not kept.
    z.FieldByName("SKR_FIRMA").SetAsInteger(0);
    z.FieldByName("RODZAJ").SetAsString("J");
    // A repeat interval has a meaning only for a standing order. With RODZAJ J the 3 is dropped,
    // and with S further down the same 3 is kept.
    z.FieldByName("CO_DNI").SetAsInteger(3);
    z.FieldByName("CHOROBA").SetAsString("A01..");
    // The order is queued but has no PRZYPADEK, so the save fills in 1.
    z.FieldByName("W_KOLEJCE").SetAsString("T");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Text("SELECT SKR_OSOBA FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");
    EXPECT_EQ(Text("SELECT SKR_FIRMA FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");
    EXPECT_EQ(Text("SELECT CO_DNI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");
    EXPECT_EQ(Text("SELECT CHOROBA FROM ZLECENIA WHERE KLUCZ = ?", klucz), "A01");
    EXPECT_EQ(Text("SELECT PRZYPADEK FROM ZLECENIA WHERE KLUCZ = ?", klucz), "1");

    dm_->Zlecenia.Edit();
    z.FieldByName("RODZAJ").SetAsString("S");
    z.FieldByName("CO_DNI").SetAsInteger(3);
    // Nothing is left of this code once the blanks and the dot are gone. NULL is stored then, not
    // an empty text.
    z.FieldByName("CHOROBA").SetAsString(" . ");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Text("SELECT CO_DNI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "3");
    EXPECT_EQ(Text("SELECT CHOROBA FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");

    // Dots and blanks go from the end in any mix; a queued order keeps the
    // case it was given.
    dm_->Zlecenia.Edit();
    z.FieldByName("CHOROBA").SetAsString("J06. .");
    z.FieldByName("PRZYPADEK").SetAsString("2");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Text("SELECT CHOROBA FROM ZLECENIA WHERE KLUCZ = ?", klucz), "J06");
    EXPECT_EQ(Text("SELECT PRZYPADEK FROM ZLECENIA WHERE KLUCZ = ?", klucz), "2");
}

// With DoKolceDilo set, the save leaves the record as it is: CO_DNI 3 stays on an order of kind J,
// where an ordinary save clears it. The edit asks nothing either, although W_AP_KOLCE is T.
TEST_F(OrderChecks, WaitingListExchangeSkipsEveryCheck)
{
    dm_->DoKolceDilo = true;
    dm_->SetKluczZlecenia(0);
    const std::int64_t klucz = dm_->KluczZlecenia();
    dm_->Zlecenia.FieldByName("RODZAJ").SetAsString("J");
    dm_->Zlecenia.FieldByName("CO_DNI").SetAsInteger(3);
    dm_->Zlecenia.FieldByName("W_AP_KOLCE").SetAsString("T");
    dm_->ZleceniaZapisz();
    dm_->Zlecenia.Edit();
    EXPECT_TRUE(answers_->questions.empty());
    EXPECT_EQ(Text("SELECT CO_DNI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "3");
}

TEST_F(OrderChecks, EditAfterTheCentralListAsksFirst)
{
    const std::int64_t klucz = NewOrder();
    // Written directly, so the order has to be opened again below for the module to see the three
    // values.
    Exec("UPDATE ZLECENIA SET W_AP_KOLCE = 'T', W_KOLEJCE = 'T', PRZYPADEK = '2' WHERE KLUCZ = ?",
         {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    Answers({false});
    // A "no" ends the edit with SilentAbort, and the dataset must still be in browse. The next
    // attempt then asks again.
    EXPECT_THROW(dm_->Zlecenia.Edit(), SilentAbort);
    EXPECT_EQ(dm_->Zlecenia.State(), TDataSetState::dsBrowse);
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0], std::string("UWAGA") + kMessageLineBreak + "Dane przekazano do AP_kolce" +
                                          kMessageLineBreak + "Czy kontynuować pracę ?");
    Answers({true});
    dm_->Zlecenia.Edit();
    EXPECT_EQ(dm_->Zlecenia.State(), TDataSetState::dsEdit);
    // The queue mark and the case as they were before the edit are kept on entering it, so the old
    // values are still known once the fields change.
    EXPECT_EQ(dm_->PoprzednieW_kolejce(), "T");
    EXPECT_EQ(dm_->PoprzedniPrzypadek(), "2");
}

// A state to save and whether the equipment reservation must be gone afterwards.
struct StateCase {
    const char* stan;
    bool removed;
};

class ReservationsOnSave : public OrderChecks, public ::testing::WithParamInterface<StateCase> {};

// The order starts in D with one reservation. Saving R, T or Z removes it, while W and an
// unchanged D leave the one row in place.
TEST_P(ReservationsOnSave, RemovedOnlyWhenGivenUpMovedOrClosed)
{
    const std::int64_t klucz = NewOrder();
    Reserve(klucz);
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("STAN").SetAsString(GetParam().stan);
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Count("REZERWACJE_APARATURY", klucz), GetParam().removed ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(States, ReservationsOnSave,
                         ::testing::Values(StateCase{"R", true}, StateCase{"T", true}, StateCase{"Z", true},
                                           StateCase{"W", false}, StateCase{"D", false}),
                         [](const auto& info) { return std::string(info.param.stan); });

TEST_F(OrderChecks, PortalBookingIsRemovedOnceWhenGivenUp)
{
    const std::int64_t klucz = NewOrder();
    // The booking number is written past the module, so the order is opened after it.
    Exec("UPDATE ZLECENIA SET WPORTALU = 12 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("D zostaje");
    dm_->ZleceniaZapisz();
    // The order has a booking, but its state is still D, so this save must not call the portal.
    EXPECT_TRUE(portal_.calls.empty());

    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("STAN").SetAsString("R");
    // A portal that answers "no" stops the save before anything is written: the table keeps state
    // D and booking 12. The dataset stays in edit, so the next save needs no new Edit.
    portal_.answer = FakePortal::No;
    try {
        dm_->ZleceniaZapisz();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można usunąć zlecenia z portalu");
    }
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "D");
    EXPECT_EQ(Text("SELECT WPORTALU FROM ZLECENIA WHERE KLUCZ = ?", klucz), "12");

    portal_.answer = FakePortal::Raise;
    // An exception from the portal itself ends the save too, and the edit is still open for one
    // more try.
    EXPECT_THROW(dm_->ZleceniaZapisz(), Error);

    portal_.answer = FakePortal::Yes;
    // Another workstation changes the order: the write fails after the
    // portal removal, and the edit keeps the booking marked removed.
    Exec("UPDATE ZLECENIA SET UWAGI = 'inne' WHERE KLUCZ = ?", {Variant(klucz)});
    EXPECT_THROW(dm_->ZleceniaZapisz(), std::exception);
    // One call each for the answers No, Raise and Yes. The last one succeeded at the portal even
    // though the write after it failed.
    EXPECT_EQ(portal_.calls.size(), 3u);
    EXPECT_TRUE(dm_->Zlecenia.FieldByName("WPORTALU").IsNull());

    // Since the write failed, the table still has booking 12. The new reading brings it back, so
    // the next save calls the portal a fourth time and only then clears the number.
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("STAN").SetAsString("R");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(portal_.calls.size(), 4u);
    EXPECT_EQ(Text("SELECT WPORTALU FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "R");
}

// A done order keeps its portal booking: only an order given up, moved or
// closed leaves the portal.
TEST_F(OrderChecks, ADoneOrderStaysOnThePortal)
{
    const std::int64_t klucz = NewOrder();
    Exec("UPDATE ZLECENIA SET WPORTALU = 12 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    // State W is outside the group that leaves the portal, so the booking number stays and no call
    // is made.
    dm_->Zlecenia.FieldByName("STAN").SetAsString("W");
    dm_->ZleceniaZapisz();
    EXPECT_TRUE(portal_.calls.empty());
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "W");
    EXPECT_EQ(Text("SELECT WPORTALU FROM ZLECENIA WHERE KLUCZ = ?", klucz), "12");
}

// One reason for refusing a deletion: the order's type and kind, a statement that creates the
// obstacle, and the exact message expected.
struct RefusalCase {
    const char* name;
    const char* typ;
    const char* rodzaj;
    const char* setup;   // %1 = the order key
    const char* message;
};

class DeleteRefusals : public OrderChecks, public ::testing::WithParamInterface<RefusalCase> {};

// Puts the key in place of each %1, so with key 42 "(%1, %1)" becomes "(42, 42)". The search can
// start from the beginning every time, because the digits put in never form a new %1.
std::string Replace(std::string text, std::int64_t klucz)
{
    for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1"))
        text.replace(at, 2, std::to_string(klucz));
    return text;
}

// The order has a booking in both services and a reservation, so a step taken too early would
// leave a trace. All of it must still be there after the refusal.
TEST_P(DeleteRefusals, RefusedBeforeAnyOutsideCall)
{
    const RefusalCase& c = GetParam();
    const std::int64_t klucz = NewOrder(c.typ);
    // PACJENT is 3 because the continuing order in the series case is written for the same
    // patient.
    Exec("UPDATE ZLECENIA SET RODZAJ = ?, PACJENT = 3, ZNANYLEKARZ = 77, WPORTALU = 12 WHERE KLUCZ = ?",
         {Variant(std::string(c.rodzaj)), Variant(klucz)});
    Reserve(klucz);
    Exec(Replace(c.setup, klucz));
    // Opened last, so the module reads the row with everything the setup has written.
    dm_->ZleceniaOtworz(klucz);
    try {
        dm_->ZleceniaUsun();
        FAIL() << "deleted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(znl_.calls, 0);
    EXPECT_TRUE(portal_.calls.empty());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
    EXPECT_EQ(Count("REZERWACJE_APARATURY", klucz), 1);
}

// The first three cases show that the date-change rule covers types B, G and A. The messages are
// compared whole, including the line break in the series case.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteRefusals,
    ::testing::Values(
        RefusalCase{"DateChange", "B", "J", "UPDATE ZLECENIA SET PRZENIESIENIE = 1 WHERE KLUCZ = %1",
                    "Zmiana terminu nie podlega usunięciu"},
        RefusalCase{"DateChangeOfAConsultation", "G", "J", "UPDATE ZLECENIA SET PRZENIESIENIE = 1 WHERE KLUCZ = %1",
                    "Zmiana terminu nie podlega usunięciu"},
        RefusalCase{"DateChangeOfAnAppointment", "A", "J", "UPDATE ZLECENIA SET PRZENIESIENIE = 1 WHERE KLUCZ = %1",
                    "Zmiana terminu nie podlega usunięciu"},
        RefusalCase{"LabSeries", "L", "S",
                    "INSERT INTO ZLECENIA (KLUCZ, TYP, RODZAJ, PACJENT, KONTYNUACJA) VALUES (900, 'L', 'J', 3, %1)",
                    "Występują zlecenia utworzone na podstawie bieżącego\n\rusunięcie nie jest możliwe"},
        RefusalCase{"Nutrition", "P", "J", "INSERT INTO POZ_LECZ_DOJELIT (ZLECENIE, TYP, POZYCJA) VALUES (%1, 'Z', 1)",
                    "Do zlecenia podpięty jest plan dojelitowego leczenia żywieniowego"},
        RefusalCase{"PatientCard", "E", "J",
                    "INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, ZLECENIE) VALUES (1, 'SH', %1, %1)",
                    "Zlecenie jest podłączone do karty pacjenta"},
        RefusalCase{"P1", "S", "K", "INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP) VALUES (%1, 1)",
                    "Skierowanie zostało wysłane do P1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The date-change rule holds for visits only, the series rule for a
// laboratory series only.
TEST_F(OrderChecks, DeletedWhereTheRefusalsDoNotApply)
{
    // Pairs each with a refusal above and differs from it in one condition: the order type for the
    // date change, the kind for the laboratory order.
    struct Case {
        const char* name;
        const char* typ;
        const char* rodzaj;
        const char* setup;
    };
    // The second case writes its continuing order under the key plus 1000, worked out by the
    // database, so it doesn't collide with the order itself.
    const Case cases[] = {
        {"a date change of a drug order", "E", "J", "UPDATE ZLECENIA SET PRZENIESIENIE = 1 WHERE KLUCZ = %1"},
        {"a continued single laboratory order", "L", "J",
         "INSERT INTO ZLECENIA (KLUCZ, TYP, RODZAJ, PACJENT, KONTYNUACJA) VALUES (%1 + 1000, 'L', 'J', 3, %1)"},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, as both run through the same checks.
        SCOPED_TRACE(c.name);
        const std::int64_t klucz = NewOrder(c.typ);
        Exec("UPDATE ZLECENIA SET RODZAJ = ?, PACJENT = 3 WHERE KLUCZ = ?", {Variant(std::string(c.rodzaj)), Variant(klucz)});
        Exec(Replace(c.setup, klucz));
        dm_->ZleceniaOtworz(klucz);
        dm_->ZleceniaUsun();
        EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
    }
}

// Order 900 continues the series and is not itself continued. The refusal looks for orders that
// point at the one being deleted, so the member can go while the series could not.
TEST_F(OrderChecks, SingleOrderOfALabSeriesMayBeDeleted)
{
    const std::int64_t seria = NewOrder("L");
    Exec("UPDATE ZLECENIA SET RODZAJ = 'S', PACJENT = 3 WHERE KLUCZ = ?", {Variant(seria)});
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, RODZAJ, PACJENT, KONTYNUACJA) VALUES (900, 'L', 'J', 3, ?)",
         {Variant(seria)});
    dm_->ZleceniaOtworz(900);
    dm_->ZleceniaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = 900").AsInteger(), 0);
}

// The reservation and the procedure item go together with the order. It has no booking in either
// service, so neither of them is called.
TEST_F(OrderChecks, DeleteTakesItemsAndReservationsAlong)
{
    const std::int64_t klucz = NewOrder();
    Reserve(klucz);
    Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (?, 1, 7)", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    dm_->ZleceniaUsun();
    EXPECT_EQ(Count("REZERWACJE_APARATURY", klucz), 0);
    EXPECT_EQ(Count("PROCEDURY_ZLECENIA", klucz), 0);
    EXPECT_TRUE(portal_.calls.empty());
    EXPECT_EQ(znl_.calls, 0);
}

TEST_F(OrderChecks, ZnanyLekarzFailureAsksAndYesDeletesLocally)
{
    // The code and the text of the response are joined without a space, which gives "404Not Found"
    // from the fake's two values.
    const std::string question = std::string("Nie można usunąć zlecenia ze Znanego Lekarza") + kMessageLineBreak +
                                 "404Not Found" + kMessageLineBreak + "Czy na pewno usunąć zlecenie z systemu ?";
    const std::int64_t klucz = NewOrder();
    Exec("UPDATE ZLECENIA SET ZNANYLEKARZ = 77 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);

    znl_.answer = FakeZnanyLekarz::No;
    // The answer is "no", so the deletion ends with SilentAbort and the order is kept.
    Answers({false});
    EXPECT_THROW(dm_->ZleceniaUsun(), SilentAbort);
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0], question);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);

    // An exception from the service is not swallowed: it ends the deletion as an Error, and the
    // order is kept.
    znl_.answer = FakeZnanyLekarz::Raise;
    EXPECT_THROW(dm_->ZleceniaUsun(), Error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);

    znl_.answer = FakeZnanyLekarz::No;
    Answers({true});
    dm_->ZleceniaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
    // Three attempts, with the answers No, Raise and No. The last deleted the order only because
    // the user agreed to it.
    EXPECT_EQ(znl_.calls, 3);
}

TEST_F(OrderChecks, ZnanyLekarzSuccessAsksNothingAndPortalFailureRefuses)
{
    const std::int64_t klucz = NewOrder();
    Exec("UPDATE ZLECENIA SET ZNANYLEKARZ = 77, WPORTALU = 12 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    // The booking service agrees here and the portal does not. Unlike a refusal by the booking
    // service, the portal's can't be overruled by the user: there is no question, and the order
    // stays.
    portal_.answer = FakePortal::No;
    try {
        dm_->ZleceniaUsun();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można usunąć zlecenia z portalu");
    }
    EXPECT_TRUE(answers_->questions.empty());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
    portal_.answer = FakePortal::Yes;
    dm_->ZleceniaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
}

// Without a service set, an order booked there can't be deleted. The module says so with an error
// instead of deleting the order and leaving the booking behind.
TEST_F(OrderChecks, StandInsRefusePlainly)
{
    dm_->TeleSerwer = nullptr;
    dm_->ZnanyLekarz = nullptr;
    const std::int64_t klucz = NewOrder();
    Exec("UPDATE ZLECENIA SET ZNANYLEKARZ = 77 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    try {
        dm_->ZleceniaUsun();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : usunięcie rezerwacji ze Znanego Lekarza");
    }
}

TEST(OnlineStandIns, BookingInThePortalOrTheBookingServiceFailsPlainly)
{
    TdmTeleSerwerNiedostepny portal;
    TdmZnanyLekarzNiedostepny znanyLekarz;
    TQelClientDataSet pacjenci;
    // Each call is kept as a function, so one loop can run them and compare the messages. They
    // hold references to the objects above and must run while those exist.
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { portal.NowaRezerwacja(1, 2, EncodeDate(2026, 3, 10), 5); },
         "Funkcja jeszcze niedostępna : rezerwacja w portalu"},
        {[&] { znanyLekarz.NewDoctorBook(3, 4, 6, EncodeDate(2026, 3, 10), pacjenci, ""); },
         "Funkcja jeszcze niedostępna : rezerwacja w Znanym Lekarzu"},
    };
    for (const auto& [call, text] : cases) {
        // Stays empty if the call does not throw, so the comparison below fails in that case too.
        std::string message;
        try {
            call();
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, text);
    }
}

// --- the referral memo, formats and the insurance document ------------------------

class OrderProgram : public Zlecenia {
protected:
    void SetUp() override
    {
        Zlecenia::SetUp();
        params_.WriteAsString("PoradnieSpecjalistyczne", "1010", "Poradnia alergologiczna");
        params_.WriteAsString("PracownieDiagnostyczneZabiegowe", "7210", "Pracownia USG");
        params_.WriteAsString("OddzialySzpitalne", "4000", "Oddział chorób wewnętrznych");
        formats_.WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
        formats_.WriteAsString("Display", "CzasRejestracji", "dd.mm.yyyy hh:nn");
        formats_.WriteAsString("Edit", "CzasRejestracji", "99.99.9999 99:99");
        variables_.WriteAsString("Domyslne", "KCh", "07");
        // The base setup built a module without a program context, so it is replaced. The new one
        // holds pointers to the three lists, and the inherited TearDown drops it before they go.
        dm_.reset();
        dm_ = std::make_unique<TdmZlecenia>(*system_, ZleceniaProgramContext{&params_, &formats_, &variables_});
    }
    // Sets one memo field as a user would, without posting. An empty value clears the field to
    // NULL instead of storing an empty text.
    void Write(const std::string& field, const std::string& value)
    {
        auto& memo = dm_->ZleceniaMemo;
        memo.Edit();
        if (value.empty())
            memo.FieldByName(field).Clear();
        else
            memo.FieldByName(field).SetAsString(value);
    }
    std::string Read(const std::string& field) { return dm_->ZleceniaMemo.FieldByName(field).AsString(); }

    TQelParamList params_, formats_, variables_;
};

// A code field, the name field it fills, the code typed and the name expected. An empty expected
// name means that the code is not found.
struct MemoCodeCase {
    const char* name;
    const char* kod;
    const char* nazwa;
    const char* value;
    const char* expected;
};

class MemoCodes : public OrderProgram, public ::testing::WithParamInterface<MemoCodeCase> {};

TEST_P(MemoCodes, CodeFillsItsNameAndClearingClearsIt)
{
    const MemoCodeCase& c = GetParam();
    dm_->SetKluczZlecenia(0);
    dm_->Zlecenia.FieldByName("TYP").SetAsString("S");
    ASSERT_TRUE(dm_->ZleceniaMemo.Active());
    Write(c.kod, c.value);
    // The name is there as soon as the code is set; no Post is needed for it.
    EXPECT_EQ(Read(c.nazwa), c.expected);
    Write(c.kod, "");
    EXPECT_EQ(Read(c.nazwa), "");
    // Read gives an empty text for NULL as well, so NULL is checked apart.
    EXPECT_TRUE(dm_->ZleceniaMemo.FieldByName(c.nazwa).IsNull());
}

// Blanks around a code are ignored, and an unknown code gives no name. 1010 is a clinic, so in the
// workshop field it finds nothing: each code field looks only in its own dictionary.
INSTANTIATE_TEST_SUITE_P(
    Dictionaries, MemoCodes,
    ::testing::Values(MemoCodeCase{"Clinic", "Spc_poradnia_kod", "Spc_poradnia", "1010", "Poradnia alergologiczna"},
                      MemoCodeCase{"Workshop", "Dgn_poradnia_kod", "Dgn_poradnia", "7210", "Pracownia USG"},
                      MemoCodeCase{"Ward", "Szp_oddzial_kod", "Szp_oddzial", "4000", "Oddział chorób wewnętrznych"},
                      MemoCodeCase{"TrimmedCode", "Spc_poradnia_kod", "Spc_poradnia", " 1010 ", "Poradnia alergologiczna"},
                      MemoCodeCase{"CodeMissingFromTheDictionary", "Spc_poradnia_kod", "Spc_poradnia", "9999", ""},
                      MemoCodeCase{"CodeOfAnotherDictionary", "Dgn_poradnia_kod", "Dgn_poradnia", "1010", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderProgram, MemoIsSavedInDaneAndReadBack)
{
    dm_->SetKluczZlecenia(0);
    const std::int64_t klucz = dm_->KluczZlecenia();
    dm_->Zlecenia.FieldByName("TYP").SetAsString("S");
    Write("Spc_poradnia_kod", "1010");
    // The text holds a backslash and the letter n, not a line break. It has to come back as the
    // same two characters.
    Write("Spc_cel", "Konsultacja\\nalergologiczna");
    dm_->ZleceniaMemo.Post();
    dm_->ZleceniaZapisz();
    // The memo is stored in one column as a parameter list, with its fields under the section
    // Skierowanie. The name is saved beside the code, not only looked up again on reading.
    const TQelParamList dane(Text("SELECT DANE FROM ZLECENIA WHERE KLUCZ = ?", klucz));
    EXPECT_EQ(dane.ReadAsString("Skierowanie", "Spc_poradnia_kod", ""), "1010");
    EXPECT_EQ(dane.ReadAsString("Skierowanie", "Spc_poradnia", ""), "Poradnia alergologiczna");
    // Closes the memo, so what is read after the next opening must come from the database and not
    // from memory.
    dm_->ZleceniaWyczysc();
    EXPECT_FALSE(dm_->ZleceniaMemo.Active());
    dm_->ZleceniaOtworz(klucz);
    EXPECT_EQ(Read("Spc_poradnia"), "Poradnia alergologiczna");
    EXPECT_EQ(Read("Spc_cel"), "Konsultacja\\nalergologiczna");
}

TEST_F(OrderProgram, RehabilitationKindWithoutACountTakesTen)
{
    dm_->SetKluczZlecenia(0);
    // The count is given before the kind, so the kind must find the 4 and leave it.
    Write("RehIlosc3", "4");
    Write("RehRodzaj3", "Laseroterapia");
    EXPECT_EQ(Read("RehIlosc3"), "4");
    // Place 1 has no count yet, so choosing a kind sets it to 10.
    Write("RehRodzaj1", "Kinezyterapia");
    EXPECT_EQ(Read("RehIlosc1"), "10");
    // Another kind in the same place keeps the count given.
    Write("RehIlosc1", "6");
    Write("RehRodzaj1", "Magnetoterapia");
    EXPECT_EQ(Read("RehIlosc1"), "6");
    // Clearing the kind clears the count of the same place only; place 3 keeps its 4.
    Write("RehRodzaj1", "");
    EXPECT_EQ(Read("RehIlosc1"), "");
    EXPECT_EQ(Read("RehIlosc3"), "4");
    Write("RehRodzaj5", "Krioterapia");
    EXPECT_EQ(Read("RehIlosc5"), "10");
    // A place that was never given a kind stays without a count.
    EXPECT_EQ(Read("RehIlosc2"), "");
}

TEST_F(OrderProgram, DatesTakeTheProgramsFormats)
{
    const std::int64_t klucz = NewOrder();
    dm_->ZleceniaOtworz(klucz);
    auto& z = dm_->Zlecenia;
    // Plain dates take DateFormat, while the fields that also carry a time take CzasRejestracji
    // for display and for the edit mask.
    EXPECT_EQ(z.FieldDefByName("DATA").DisplayFormat, "dd.mm.yyyy");
    EXPECT_EQ(z.FieldDefByName("SKR_DATA").DisplayFormat, "dd.mm.yyyy");
    EXPECT_EQ(z.FieldDefByName("NA_KIEDY").DisplayFormat, "dd.mm.yyyy hh:nn");
    EXPECT_EQ(z.FieldDefByName("WYK_DATA").DisplayFormat, "dd.mm.yyyy hh:nn");
    EXPECT_EQ(z.FieldDefByName("NA_KIEDY").EditMask, "99.99.9999 99:99");
    // The amount's format is in none of the lists given, so the module supplies it itself.
    EXPECT_EQ(z.FieldDefByName("PRZEDPLATA").DisplayFormat, "### ### ##0.00");
    auto& p = dm_->Procedury_zlecenia;
    p.CommandText = "SELECT * FROM Procedury_zlecenia WHERE zlecenie = :zlecenie";
    p.Params = {Variant(klucz)};
    p.Open();
    // In the procedure items WYK_DATA does not follow the registration time format, although the
    // field of the same name in the order does. UTWORZONO follows the program's date format.
    EXPECT_EQ(p.FieldDefByName("WYK_DATA").DisplayFormat, "yyyy-mm-dd HH:nn");
    EXPECT_EQ(p.FieldDefByName("UTWORZONO").DisplayFormat, "dd.mm.yyyy");
}

// Uses the plain fixture, whose module has no program context. Without a format given, the time is
// shown and typed with the year first.
TEST_F(Zlecenia, WithoutProgramFormatsTheRegistrationTimeHasItsDefault)
{
    dm_->ZleceniaOtworz(NewOrder());
    EXPECT_EQ(dm_->Zlecenia.FieldDefByName("NA_KIEDY").DisplayFormat, "yyyy-mm-dd HH:nn");
    EXPECT_EQ(dm_->Zlecenia.FieldDefByName("NA_KIEDY").EditMask, "9999-99-99 99:99");
}

TEST_F(OrderProgram, InsuranceDocumentIsTidiedUnlessImported)
{
    // Makes the same new order for both passes and leaves it unsaved, so the two results differ
    // only through ImportZZewnatrz.
    auto fill = [&] {
        dm_->SetKluczZlecenia(0);
        auto& z = dm_->Zlecenia;
        z.FieldByName("TYP").SetAsString("B");
        z.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
        z.FieldByName("DOK_UBEZP_FIRMA_KOD").SetAsString("F1");
        z.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("N");
        return dm_->KluczZlecenia();
    };
    const std::int64_t tidied = fill();
    dm_->ZleceniaZapisz();
    // The branch 07 comes from the variable KCh of the fixture. The company code F1 is dropped for
    // this type of institution, and a document number is filled in; the test only asks that there
    // is one.
    EXPECT_EQ(Text("SELECT DOK_UBEZP_ODDZIAL_NFZ FROM ZLECENIA WHERE KLUCZ = ?", tidied), "07");
    EXPECT_EQ(Text("SELECT DOK_UBEZP_FIRMA_KOD FROM ZLECENIA WHERE KLUCZ = ?", tidied), "<null>");
    EXPECT_NE(Text("SELECT DOK_UBEZP_NUMER FROM ZLECENIA WHERE KLUCZ = ?", tidied), "<null>");

    // Set before the order is begun, so the whole entry counts as imported. Its three fields must
    // then be stored just as they were given or left out.
    dm_->ImportZZewnatrz = true;
    const std::int64_t imported = fill();
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Text("SELECT DOK_UBEZP_ODDZIAL_NFZ FROM ZLECENIA WHERE KLUCZ = ?", imported), "<null>");
    EXPECT_EQ(Text("SELECT DOK_UBEZP_FIRMA_KOD FROM ZLECENIA WHERE KLUCZ = ?", imported), "F1");
    EXPECT_EQ(Text("SELECT DOK_UBEZP_NUMER FROM ZLECENIA WHERE KLUCZ = ?", imported), "<null>");
}

// --- the visit context's locks and the queue hook points --------------------------------

// The visit context as the orders see it: every call written down, a
// refusal when asked for.
struct RecordingGuard : TobjTestyNFZiPodpisu {
    std::vector<std::string> calls;
    std::string refuse;
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool nfz, bool pytanie, int pe, bool bez,
                         bool wykonaj, bool rozl, const std::string& typ, bool danePobytu) override
    {
        // Written down before the refusal, so a refused call is in the list too. The flags come
        // out as 0 or 1, as in "edit(3,4,5 nfz=0 pyt=1 pe=100 bez=0 wap=0 rozl=0 typ=SZL dp=0)".
        calls.push_back("edit(" + std::to_string(p) + "," + std::to_string(s) + "," + std::to_string(w) +
                        " nfz=" + std::to_string(nfz) + " pyt=" + std::to_string(pytanie) +
                        " pe=" + std::to_string(pe) + " bez=" + std::to_string(bez) +
                        " wap=" + std::to_string(wykonaj) + " rozl=" + std::to_string(rozl) + " typ=" + typ +
                        " dp=" + std::to_string(danePobytu) + ")");
        if (!refuse.empty())
            throw Error(refuse);
    }
    void AkcjaAfterPost(bool rozl, int pe, bool bez, bool odsw, const std::string& typ) override
    {
        calls.push_back("after(rozl=" + std::to_string(rozl) + " pe=" + std::to_string(pe) +
                        " bez=" + std::to_string(bez) + " odsw=" + std::to_string(odsw) + " typ=" + typ + ")");
    }
};

// The orders module with its queue hook points written down.
class ZleceniaZKolejkami : public TdmZlecenia {
public:
    using TdmZlecenia::TdmZlecenia;
    std::vector<std::string> kolejki;
    std::string refuseTest;
    // The number to put in NR_KOLEJKI; 0 leaves the field alone.
    int numer = 0;
    // Lets a test switch a flag that only the module and its descendants can reach. While it is
    // on, procedure items count as being built by the program.
    void Budowanie(bool on) { FTworzenieWykazuProcedur = on; }

protected:
    void TestWysylkiKolejek(TDateTime AData, bool ABeforeEdit) override
    {
        // Notes the date and whether an edit or a deletion asked. It is noted before the refusal,
        // so the call shows even when it throws.
        kolejki.push_back("test(" + FormatDateTime("yyyy-mm-dd", AData) + (ABeforeEdit ? ",edit)" : ",delete)"));
        if (!refuseTest.empty())
            throw Error(refuseTest);
    }
    void TestZmianyKolejki(TQelClientDataSet&, const std::string&) override { kolejki.push_back("zmiana"); }
    void NrKolejki(TQelClientDataSet& ds) override
    {
        kolejki.push_back("nr");
        if (numer)
            ds.FieldByName("NR_KOLEJKI").SetAsInteger(numer);
    }
};

class OrderGuard : public OrderChecks {
protected:
    // Puts a recording module in place of the plain one. The fakes and flags set by the base
    // belonged to the old module, so they are set again here.
    void SetUp() override
    {
        OrderChecks::SetUp();
        auto module = std::make_unique<ZleceniaZKolejkami>(*system_);
        // A second view of the module that dm_ owns, used to reach the recording members. It is
        // good only as long as dm_ holds this module.
        zk_ = module.get();
        dm_ = std::move(module);
        dm_->TeleSerwer = &portal_;
        dm_->ZnanyLekarz = &znl_;
        dm_->WPortalu = true;
        dm_->objDaneWizyty = &guard_;
        // Visit 77 differs from the orders' own visit 5, so the recorded calls show which of the
        // two was used.
        guard_.FieldByName("Wizyta").SetAsInteger(77);
    }
    // An order of patient 3, stay 4, visit 5 written on 2026-03-02.
    std::int64_t Order(const std::string& typ, std::int64_t wizyta = 5)
    {
        static int next = 100;
        const int klucz = next++;
        // Written straight into the table, so the context has recorded no call when the test
        // begins.
        Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, STAN, PACJENT, POBYT, WIZYTA, DATA) VALUES (?, ?, 'D', 3, 4, ?, "
             "'2026-03-02 10:00')",
             {Variant(klucz), Variant(typ), Variant(wizyta)});
        return klucz;
    }
    // The text the guard must record for an order made by Order. pe is the key of the signed
    // document, or 0 if the order has none, and wykonaj is set for deletions.
    static std::string Edit(std::int64_t pe, const std::string& typ, bool wykonaj = false, std::int64_t w = 5)
    {
        return "edit(3,4," + std::to_string(w) + " nfz=0 pyt=1 pe=" + std::to_string(pe) +
               " bez=0 wap=" + std::to_string(wykonaj) + " rozl=0 typ=" + typ + " dp=0)";
    }
    static std::string After(std::int64_t pe, const std::string& typ)
    {
        return "after(rozl=0 pe=" + std::to_string(pe) + " bez=0 odsw=1 typ=" + typ + ")";
    }
    using Calls = std::vector<std::string>;

    RecordingGuard guard_;
    ZleceniaZKolejkami* zk_ = nullptr;
};

// The flags set on the module and what must follow from them for an order of the given type.
struct GuardCase {
    const char* name;
    const char* typ;
    bool testowanie;
    bool wCzasiePodpisu;
    bool importZZewnatrz;
    bool edit;    // the context is asked before the edit
    bool after;   // and told after the save
    bool dokument;   // about the order's signed document
};

class GuardOnEditAndSave : public OrderGuard, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardOnEditAndSave, AskedAndToldWithTheRightFlags)
{
    const GuardCase& c = GetParam();
    dm_->TestowanieNFZiPodpisu = c.testowanie;
    dm_->WCzasiePodpisu = c.wCzasiePodpisu;
    dm_->ImportZZewnatrz = c.importZZewnatrz;
    const std::int64_t klucz = Order(c.typ);
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    // An order that is a signed document is named by its key and the type SZL. For other orders
    // the context gets 0 and an empty type.
    const std::int64_t pe = c.dokument ? klucz : 0;
    const std::string typ = c.dokument ? "SZL" : "";
    EXPECT_EQ(guard_.calls, c.edit ? Calls{Edit(pe, typ)} : Calls{});
    // Emptied between the two steps, so the question before the edit and the message after the
    // save are checked apart.
    guard_.calls.clear();
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("zmiana");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(guard_.calls, c.after ? Calls{After(pe, typ)} : Calls{});
}

// A doctor's order is always subject to the check, a booking only when TestowanieNFZiPodpisu is
// set. Signing skips the question but not the message after the save, and an import does the
// reverse.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardOnEditAndSave,
    ::testing::Values(GuardCase{"DoctorsOrder", "F", false, false, false, true, true, true},
                      GuardCase{"DoctorsOrderWhileSigning", "F", false, true, false, false, true, true},
                      GuardCase{"DoctorsOrderImported", "F", false, false, true, true, false, true},
                      GuardCase{"BookingNotTested", "B", false, false, false, false, false, false},
                      GuardCase{"BookingTested", "B", true, false, false, true, true, false},
                      GuardCase{"BookingTestedImported", "B", true, false, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderGuard, VisitOfTheContextWhenTheOrderHasNone)
{
    // A visit of 0 counts as none, so the context's own visit 77 is passed on.
    const std::int64_t klucz = Order("F", 0);
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    EXPECT_EQ(guard_.calls, Calls{Edit(klucz, "SZL", false, 77)});
}

TEST_F(OrderGuard, RefusalOfTheContextStopsTheEditAndTheDelete)
{
    const std::int64_t klucz = Order("F");
    // The order is booked in both services, so a deletion that called either before asking the
    // context would be seen.
    Exec("UPDATE ZLECENIA SET WPORTALU = 12, ZNANYLEKARZ = 77 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    guard_.refuse = "Dane zostały podpisane elektronicznie !";
    try {
        dm_->Zlecenia.Edit();
        FAIL() << "edited";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), guard_.refuse);
    }
    // The refusal comes before the dataset enters edit, so there is nothing to cancel afterwards.
    EXPECT_EQ(dm_->Zlecenia.State(), TDataSetState::dsBrowse);
    EXPECT_THROW(dm_->ZleceniaUsun(), Error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
    EXPECT_EQ(znl_.calls, 0);
    EXPECT_TRUE(portal_.calls.empty());
}

TEST_F(OrderGuard, WaitingListExchangeAsksAndTellsNothing)
{
    dm_->DoKolceDilo = true;
    dm_->TestowanieNFZiPodpisu = true;
    guard_.GrupaZakladow = "R";
    // Type F is asked about and told of in ordinary work, so the empty lists below are due to
    // DoKolceDilo alone.
    const std::int64_t klucz = Order("F");
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("z AP-KOLCE");
    dm_->ZleceniaZapisz();
    EXPECT_TRUE(guard_.calls.empty());
    EXPECT_TRUE(zk_->kolejki.empty());
}

TEST_F(OrderGuard, DeleteAsksAfterTheDateChangeRefusal)
{
    dm_->TestowanieNFZiPodpisu = true;
    const std::int64_t przeniesione = Order("B");
    Exec("UPDATE ZLECENIA SET PRZENIESIENIE = 1 WHERE KLUCZ = ?", {Variant(przeniesione)});
    dm_->ZleceniaOtworz(przeniesione);
    EXPECT_THROW(dm_->ZleceniaUsun(), Error);
    // The date change is refused first, so the context is never asked about an order that could
    // not be deleted anyway.
    EXPECT_TRUE(guard_.calls.empty());

    const std::int64_t lekarskie = Order("F");
    dm_->ZleceniaOtworz(lekarskie);
    dm_->ZleceniaUsun();
    // A deletion asks with wap=1 and has no message afterwards, unlike a save.
    EXPECT_EQ(guard_.calls, Calls{Edit(lekarskie, "SZL", true)});
    guard_.calls.clear();
    const std::int64_t badanie = Order("G");
    dm_->ZleceniaOtworz(badanie);
    dm_->ZleceniaUsun();
    // Order type G is no signed document, so it goes with pe 0 and an empty type. It is asked
    // about at all because the test flag is on.
    EXPECT_EQ(guard_.calls, Calls{Edit(0, "", true)});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ IN (?, ?)", {Variant(lekarskie), Variant(badanie)})
                  .AsInteger(),
              0);
}

TEST_F(OrderGuard, BeforeInsertAsksAboutNfzWithTheQuestion)
{
    dm_->ZleceniaTestNFZiPodpisuBeforeInsert(3, 4, 5);
    // The only call here with nfz=1. The order does not exist yet, so there is no document key or
    // type to give.
    EXPECT_EQ(guard_.calls, Calls{"edit(3,4,5 nfz=1 pyt=1 pe=0 bez=0 wap=0 rozl=0 typ= dp=0)"});
    // Without a visit context the check does nothing, so the count stays at 1.
    dm_->objDaneWizyty = nullptr;
    dm_->ZleceniaTestNFZiPodpisuBeforeInsert(3, 4, 5);
    EXPECT_EQ(guard_.calls.size(), 1u);
}

TEST_F(OrderGuard, ProcedureItemsAskAsTheOrderUnlessBeingBuilt)
{
    const std::int64_t klucz = Order("F");
    dm_->ZleceniaOtworz(klucz);
    auto& p = dm_->Procedury_zlecenia;
    p.CommandText = "SELECT * FROM Procedury_zlecenia WHERE zlecenie = :zlecenie";
    p.Params = {Variant(klucz)};
    p.Open();
    p.Append();
    p.FieldByName("ZLECENIE").SetAsInteger(klucz);
    p.FieldByName("POZYCJA").SetAsInteger(1);
    p.FieldByName("PROCEDURA").SetAsInteger(7);
    dm_->Procedury_zleceniaZapisz();
    // One item added and saved gives one question and one message, both about the order and not
    // about the item.
    EXPECT_EQ(guard_.calls, (Calls{Edit(klucz, "SZL"), After(klucz, "SZL")}));
    guard_.calls.clear();
    // Deleting an item asks only when the other orders are tested too.
    dm_->Procedury_zleceniaUsun();
    EXPECT_TRUE(guard_.calls.empty());

    dm_->TestowanieNFZiPodpisu = true;
    // The flag for the other orders is already on, so the silence that follows is due to the
    // building state and not to the flag.
    zk_->Budowanie(true);
    p.Append();
    p.FieldByName("ZLECENIE").SetAsInteger(klucz);
    p.FieldByName("POZYCJA").SetAsInteger(2);
    p.FieldByName("PROCEDURA").SetAsInteger(8);
    dm_->Procedury_zleceniaZapisz();
    dm_->Procedury_zleceniaUsun();
    EXPECT_TRUE(guard_.calls.empty());
    zk_->Budowanie(false);
    p.Append();
    p.FieldByName("ZLECENIE").SetAsInteger(klucz);
    p.FieldByName("POZYCJA").SetAsInteger(3);
    p.FieldByName("PROCEDURA").SetAsInteger(9);
    dm_->Procedury_zleceniaZapisz();
    // Drops the calls of adding item 3, so only the deletion is compared.
    guard_.calls.clear();
    dm_->Procedury_zleceniaUsun();
    // Deleting an item asks without naming the order's document: pe is 0 and the type is empty,
    // even though the order is of type F.
    EXPECT_EQ(guard_.calls, (Calls{Edit(0, "", true)}));
    EXPECT_EQ(Count("PROCEDURY_ZLECENIA", klucz), 0);
}

TEST_F(OrderGuard, DrugItemsAskAboutTheirOrder)
{
    const std::int64_t klucz = Order("F");
    dm_->ZleceniaOtworz(klucz);
    auto& l = dm_->Poz_zlec_lekow;
    l.CommandText = "SELECT * FROM Poz_zlec_lekow WHERE zlecenie = :zlecenie";
    l.Params = {Variant(klucz)};
    l.Open();
    l.Append();
    l.FieldByName("POBYT").SetAsInteger(4);
    l.FieldByName("ZLECENIE").SetAsInteger(klucz);
    l.FieldByName("POZYCJA").SetAsInteger(1);
    l.FieldByName("NAZWAIOPIS").SetAsString("Paracetamol 500 mg");
    l.FieldByName("DROGA_PODANIA").SetAsString("U");
    l.FieldByName("PORA_PODANIA").SetAsString("R");
    dm_->Poz_zlec_lekowZapisz();
    // Unlike the procedure items, drug items give the order's key with an empty type.
    EXPECT_EQ(guard_.calls, (Calls{Edit(klucz, ""), After(klucz, "")}));
    guard_.calls.clear();
    // The question comes with Edit itself, before a field is changed, so cancelling afterwards
    // leaves it in the list.
    l.Edit();
    EXPECT_EQ(guard_.calls, Calls{Edit(klucz, "")});
    l.Cancel();
    guard_.calls.clear();
    dm_->Poz_zlec_lekowUsun();
    EXPECT_EQ(guard_.calls, Calls{Edit(klucz, "", true)});
    EXPECT_EQ(Count("POZ_ZLEC_LEKOW", klucz), 0);

    // A refusal keeps the item.
    Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA) VALUES (4, ?, 2)", {Variant(klucz)});
    // The item was added past the dataset, which has to be read again before it can stand on it.
    l.Close();
    l.Open();
    guard_.refuse = "Dane zostały podpisane elektronicznie !";
    EXPECT_THROW(dm_->Poz_zlec_lekowUsun(), Error);
    // The context refuses before the row is touched, so the item is still stored.
    EXPECT_EQ(Count("POZ_ZLEC_LEKOW", klucz), 1);
}

// With no order open there is no patient to name, so 0 is passed, and the visit is the context's
// 77. A drug item carries its own stay 4 and its order's key, while a procedure item gives
// neither.
TEST_F(OrderGuard, ItemsWorkedOnWithoutTheirOrderOpenAskWithWhatTheyKnow)
{
    const std::int64_t klucz = Order("F");
    Exec("INSERT INTO POZ_ZLEC_LEKOW (POBYT, ZLECENIE, POZYCJA) VALUES (4, ?, 1)", {Variant(klucz)});
    Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (?, 1, 7)", {Variant(klucz)});
    // Needed for the procedure item, whose deletion asks only with this flag on.
    dm_->TestowanieNFZiPodpisu = true;
    auto& l = dm_->Poz_zlec_lekow;
    l.CommandText = "SELECT * FROM Poz_zlec_lekow WHERE zlecenie = :zlecenie";
    l.Params = {Variant(klucz)};
    l.Open();
    dm_->Poz_zlec_lekowUsun();
    auto& p = dm_->Procedury_zlecenia;
    p.CommandText = "SELECT * FROM Procedury_zlecenia WHERE zlecenie = :zlecenie";
    p.Params = {Variant(klucz)};
    p.Open();
    dm_->Procedury_zleceniaUsun();
    EXPECT_EQ(guard_.calls, (Calls{"edit(0,4,77 nfz=0 pyt=1 pe=" + std::to_string(klucz) +
                                       " bez=0 wap=1 rozl=0 typ= dp=0)",
                                   "edit(0,0,77 nfz=0 pyt=1 pe=0 bez=0 wap=1 rozl=0 typ= dp=0)"}));
    EXPECT_EQ(Count("POZ_ZLEC_LEKOW", klucz), 0);
    EXPECT_EQ(Count("PROCEDURY_ZLECENIA", klucz), 0);
}

struct QueueCase {
    const char* name;
    const char* grupa;
    const char* typ;
    bool atTheDesk;   // the reported-queue test and the queue-change rule run
};

class QueueHooks : public OrderGuard, public ::testing::WithParamInterface<QueueCase> {};

// Checks which hooks run and in what order: the reported-queue test, then the change rule, then
// the numbering. Away from the desk only the numbering is left for a save and nothing for a
// deletion.
TEST_P(QueueHooks, CalledWhereTheChecksNeedThem)
{
    const QueueCase& c = GetParam();
    guard_.GrupaZakladow = c.grupa;
    const std::int64_t klucz = Order(c.typ);
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("W_KOLEJCE").SetAsString("T");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(zk_->kolejki, (c.atTheDesk ? Calls{"test(2026-03-02,edit)", "zmiana", "nr"} : Calls{"nr"}));
    zk_->kolejki.clear();
    dm_->ZleceniaUsun();
    EXPECT_EQ(zk_->kolejki, c.atTheDesk ? Calls{"test(2026-03-02,delete)"} : Calls{});
}

// The desk rules need group R and a type of B, C or A. Type L in group R, and type B in group P,
// each miss one of the two conditions.
INSTANTIATE_TEST_SUITE_P(Cases, QueueHooks,
                         ::testing::Values(QueueCase{"DeskBooking", "R", "B", true},
                                           QueueCase{"DeskWaitForAdmission", "R", "C", true},
                                           QueueCase{"DeskProcedure", "R", "A", true},
                                           QueueCase{"DeskLaboratory", "R", "L", false},
                                           QueueCase{"OfficeBooking", "P", "B", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrderGuard, QueueHooksFollowTheFlags)
{
    guard_.GrupaZakladow = "R";
    // A new entry: numbered, no queue-change rule (nothing changed yet).
    dm_->SetKluczZlecenia(0);
    dm_->Zlecenia.FieldByName("TYP").SetAsString("B");
    dm_->Zlecenia.FieldByName("W_KOLEJCE").SetAsString("T");
    zk_->numer = 17;
    dm_->ZleceniaZapisz();
    const std::int64_t klucz = dm_->KluczZlecenia();
    EXPECT_EQ(zk_->kolejki, Calls{"nr"});
    // The hook ran before the row was written, so the number it set has reached the table.
    EXPECT_EQ(Text("SELECT NR_KOLEJKI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "17");

    // Points at a flag of the module, so the loop can switch one on, run an edit and a save, and
    // switch it off again.
    struct FlagCase {
        bool* flag;
        Calls expected;
    };
    // The order was saved without DATA, so the hook gets the zero date, shown as 1899-12-30. The
    // first flag leaves out the change rule, and the other two leave out the numbering.
    const FlagCase cases[] = {{&dm_->BlokadaTestuKolejkiZZapisem, {"test(1899-12-30,edit)", "nr"}},
                              {&dm_->BlokadaTestuKolejki, {"test(1899-12-30,edit)", "zmiana"}},
                              {&dm_->ImportZZewnatrz, {"test(1899-12-30,edit)", "zmiana"}}};
    for (const FlagCase& f : cases) {
        zk_->kolejki.clear();
        *f.flag = true;
        dm_->Zlecenia.Edit();
        dm_->Zlecenia.FieldByName("PRZYPADEK").SetAsString("2");
        dm_->ZleceniaZapisz();
        *f.flag = false;
        EXPECT_EQ(zk_->kolejki, f.expected);
    }

    // Not queued: no reported-queue test before the delete.
    zk_->kolejki.clear();
    // Group R and type B still hold, so the missing queue mark alone keeps the test from running.
    Exec("UPDATE ZLECENIA SET W_KOLEJCE = NULL WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    dm_->ZleceniaUsun();
    EXPECT_TRUE(zk_->kolejki.empty());
}

TEST_F(OrderGuard, ReportedQueueRefusalComesBeforeAnyOutsideCall)
{
    guard_.GrupaZakladow = "R";
    const std::int64_t klucz = Order("B");
    Exec("UPDATE ZLECENIA SET W_KOLEJCE = 'T', WPORTALU = 12, ZNANYLEKARZ = 77 WHERE KLUCZ = ?", {Variant(klucz)});
    // The reservation is the third trace besides the two bookings: a refusal that came too late
    // would have removed it.
    Reserve(klucz);
    dm_->ZleceniaOtworz(klucz);
    zk_->refuseTest = "Zlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ";
    try {
        dm_->ZleceniaUsun();
        FAIL() << "deleted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), zk_->refuseTest);
    }
    EXPECT_EQ(znl_.calls, 0);
    EXPECT_TRUE(portal_.calls.empty());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
    EXPECT_EQ(Count("REZERWACJE_APARATURY", klucz), 1);
}

// A save the queue rules refuse never reaches the portal.
TEST_F(OrderGuard, QueueRefusalOnSaveComesBeforeThePortal)
{
    // Fails at the numbering, the last of the queue hooks, so the portal must come after all of
    // them.
    struct Refusing : ZleceniaZKolejkami {
        using ZleceniaZKolejkami::ZleceniaZKolejkami;
        void NrKolejki(TQelClientDataSet&) override { throw Error("Brak pacjenta"); }
    };
    auto module = std::make_unique<Refusing>(*system_);
    module->TeleSerwer = &portal_;
    module->WPortalu = true;
    // The module of the fixture is destroyed here, so zk_ must not be used in the rest of this
    // test.
    dm_ = std::move(module);
    const std::int64_t klucz = Order("B");
    Exec("UPDATE ZLECENIA SET WPORTALU = 12 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    // State R would take booking 12 off the portal, so an empty call list shows that the save
    // stopped earlier.
    dm_->Zlecenia.FieldByName("STAN").SetAsString("R");
    EXPECT_THROW(dm_->ZleceniaZapisz(), Error);
    EXPECT_TRUE(portal_.calls.empty());
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "D");
}

struct DictCase {
    const char* name;
    const char* slownik;
    const char* kod;
    const char* tekst;
};

// The texts are built in, so these cases need no database.
class OrderDictionaries : public ::testing::TestWithParam<DictCase> {};

TEST_P(OrderDictionaries, BuiltInText)
{
    EXPECT_EQ(OpisKoduZlecenia(GetParam().slownik, GetParam().kod), GetParam().tekst);
}

// The same code depends on the dictionary: O has a text in the laboratory states and none in the
// short ones. A blank code or an unknown dictionary gives an empty text, not an error.
INSTANTIATE_TEST_SUITE_P(
    Texts, OrderDictionaries,
    ::testing::Values(DictCase{"TypWaiting", "TypZlecenia", "C", "Oczekiwanie na przyjęcie do szpitala / operację"},
                      DictCase{"TypDrugs", "TypZlecenia", "F", "Zlec.lek.(farmakoterapia)"},
                      DictCase{"TypP1", "TypZlecenia", "T", "Skierowanie pobrane z P1"},
                      DictCase{"StanDateChange", "StanZlecenia", "T", "Zmiana terminu"},
                      DictCase{"StanReserveMoved", "StanZlecenia", "G", "Przeniesienie z rezerwy"},
                      DictCase{"ShortHasNoServed", "StanZleceniaSkrocone", "O", ""},
                      DictCase{"LabServed", "StanZleceniaLab", "O", "Obsługiwane"},
                      DictCase{"Standing", "RodzajZlecenia", "S", "Stałe"},
                      DictCase{"Urgency", "PilnoscZlecenia", "D", "Z dyżuru"},
                      DictCase{"Blank", "StanZlecenia", " ", ""},
                      DictCase{"UnknownDictionary", "Inny", "D", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
