// NFZ waiting-list numbers of orders on a database made by the updater's
// scripts: the identification of the patient, the number of the queue unit
// and year, the kept number of a new date, the removal reason, the
// reported-period protection with and without the override right, two
// workstations drawing in one queue, and three racing without losing an
// order.
#include "dZlecenia.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

using namespace qel;

namespace {

// The fixture stands for one workstation: dm_ is the module under test over the inherited system_,
// and patient 1 has a PESEL, so an order with default fields passes the identification check.
// Tests either push a whole order through Save and read the row back with Stored, or drive dm_
// step by step where the state between two steps matters.
class Kolejki : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: dm_ is built on *system_, and Patient already writes to
        // the database.
        RegisterDatabaseTest::SetUp();
        answers_ = std::make_shared<ScriptedInteraction>();
        // The interaction is installed through a free function, so it would stay in force after
        // the test; the earlier one is kept for TearDown to put back.
        previous_ = SetUserInteraction(answers_);
        dm_ = std::make_unique<TdmZlecenia>(*system_);
        Patient(1, "80010112345", "", "", 0, 0);
    }
    void TearDown() override
    {
        // The module goes first, while the system_ it refers to still exists.
        dm_.reset();
        SetUserInteraction(previous_);
    }
    // Empty strings and zeros are stored as NULL, so a test can leave out a single piece of
    // identification. dniTemu is the age in days: 200 gives a birth date at midnight 200 days
    // before today. ubezpieczyciel is the key of another patient row, the insured parent.
    void Patient(int klucz, const char* pesel, const char* typ, const char* dowod, int dniTemu, int ubezpieczyciel)
    {
        Exec("INSERT INTO PACJENCI (KLUCZ, PESEL, TYPDOWODU, DOWOD, DATAURODZENIA, UBEZPIECZYCIEL) "
             "VALUES (?, ?, ?, ?, ?, ?)",
             {Variant(klucz), *pesel ? Variant(pesel) : Variant(), *typ ? Variant(typ) : Variant(),
              *dowod ? Variant(dowod) : Variant(),
              dniTemu > 0 ? Variant::FromDateTime(std::floor(Today()) - dniTemu) : Variant(),
              ubezpieczyciel > 0 ? Variant(ubezpieczyciel) : Variant()});
    }
    // The defaults describe an order that takes a number in the 2026 queue of unit 5, so a test
    // sets just the fields it is about.
    struct Order {
        std::string typ = "B";
        std::string stan = "D";
        std::string wKolejce = "T";
        std::int64_t pacjent = 1;
        std::int64_t zlcZaklad = 3;
        std::int64_t wykZaklad = 5;
        TDateTime data = EncodeDate(2026, 2, 10);
        std::int64_t przeniesienie = 0;
        std::string przyczyna;
    };
    // Saves a new order with the queue step; its key.
    std::int64_t Save(const Order& o, TdmZlecenia* dm = nullptr)
    {
        // Without dm the order goes through the fixture's own workstation; a second desk passes
        // its module here.
        TdmZlecenia& z = dm ? *dm : *dm_;
        // Key 0 starts a new record. The module gives it its KLUCZ at once, which is why the key
        // can be read below before anything is saved.
        z.SetKluczZlecenia(0);
        auto& ds = z.Zlecenia;
        ds.FieldByName("TYP").SetAsString(o.typ);
        ds.FieldByName("STAN").SetAsString(o.stan);
        ds.FieldByName("W_KOLEJCE").SetAsString(o.wKolejce);
        ds.FieldByName("PACJENT").SetAsInteger(o.pacjent);
        ds.FieldByName("ZLC_ZAKLAD").SetAsInteger(o.zlcZaklad);
        ds.FieldByName("WYK_ZAKLAD").SetAsInteger(o.wykZaklad);
        ds.FieldByName("DATA").SetAsDateTime(o.data);
        // Zero and an empty reason are not written at all, so these fields stay as the new record
        // left them instead of holding a 0 or an empty text.
        if (o.przeniesienie)
            ds.FieldByName("PRZENIESIENIE").SetAsInteger(o.przeniesienie);
        if (!o.przyczyna.empty())
            ds.FieldByName("PRZYCZYNA_REZYGNACJI").SetAsString(o.przyczyna);
        const std::int64_t klucz = ds.FieldByName("KLUCZ").AsInteger();
        // The queue step comes before the save: it may refuse the patient, fill the removal reason
        // or clear the number, and the save then writes what it left in the dataset.
        z.NrKolejki(ds);
        z.ZleceniaZapisz();
        return klucz;
    }
    // Reads one column back from the table, not from the open dataset. NULL comes back as
    // "<null>", so a missing number can't be mistaken for an empty text. The column name is pasted
    // into the SQL and must be a literal of the test; the key alone is bound.
    std::string Stored(const char* column, std::int64_t klucz)
    {
        const Variant v = Value(std::string("SELECT ") + column + " FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)});
        return v.IsNull() ? "<null>" : v.AsString();
    }

    // Made without scripted answers, it records the questions asked, and a question put to it ends
    // in SilentAbort. A test that needs a yes installs its own script.
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmZlecenia> dm_;
};

// The orders are saved in a fixed sequence and the expected numbers depend on it: an order added
// in between would shift the later ones.
TEST_F(Kolejki, NumbersRunPerQueueUnitAndYear)
{
    Order o;
    const std::int64_t first = Save(o);
    const std::int64_t second = Save(o);
    EXPECT_EQ(Stored("NR_KOLEJKI", first), "1");
    EXPECT_EQ(Stored("NR_KOLEJKI", second), "2");
    EXPECT_EQ(Stored("ROK", second), "2026");
    Order nextYear;
    nextYear.data = EncodeDate(2027, 1, 4);
    // The new year starts its own series at 1, although unit 5 already gave out 1 and 2 for 2026.
    EXPECT_EQ(Stored("NR_KOLEJKI", Save(nextYear)), "1");
    // Type C is numbered within its ordering unit, B within its executing one.
    Order c;
    c.typ = "C";
    c.zlcZaklad = 5;
    c.wykZaklad = 99;
    // The answer is 1, not 3: unit 5 has two B orders in 2026, but they do not count towards type
    // C.
    EXPECT_EQ(Stored("NR_KOLEJKI", Save(c)), "1");
    Order b;
    b.zlcZaklad = 5;
    b.wykZaklad = 5;
    // This follows the first two B orders directly. The C order took nothing from their series,
    // and an ordering unit of 5 instead of 3 makes no difference to type B.
    EXPECT_EQ(Stored("NR_KOLEJKI", Save(b)), "3");
    // A queue category K shares the queue.
    Order k;
    k.wKolejce = "K";
    EXPECT_EQ(Stored("NR_KOLEJKI", Save(k)), "4");
}

TEST_F(Kolejki, NewDateKeepsItsNumberAndReserveGetsNone)
{
    // The row is written past the module, with number 17 already in place, so the test controls
    // which number the new date inherits and where the next draw goes on.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, STAN, W_KOLEJCE, WYK_ZAKLAD, ROK, NR_KOLEJKI, PACJENT) "
         "VALUES (900, 'B', 'T', 'T', 5, 2026, 17, 1)");
    Order nowyTermin;
    // PRZENIESIENIE points at the earlier entry; the new order takes over its 17, so two rows then
    // carry the same number.
    nowyTermin.przeniesienie = 900;
    EXPECT_EQ(Stored("NR_KOLEJKI", Save(nowyTermin)), "17");
    Order rezerwa;
    rezerwa.stan = "E";
    // State E is saved in the queue without a number; the key is kept because the same order is
    // changed three times below.
    const std::int64_t klucz = Save(rezerwa);
    EXPECT_EQ(Stored("NR_KOLEJKI", klucz), "<null>");
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("STAN").SetAsString("D");
    // With state D the order now needs a number, and the draw goes on after the stored 17, giving
    // 18.
    dm_->NrKolejki(dm_->Zlecenia);
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Stored("NR_KOLEJKI", klucz), "18");
    // A numbered entry keeps its number whatever its state.
    dm_->Zlecenia.Edit();
    // The dataset is still open on the same record after the save, so it can be edited again
    // without reopening. State W also brings in the removal reason checked below.
    dm_->Zlecenia.FieldByName("STAN").SetAsString("W");
    dm_->NrKolejki(dm_->Zlecenia);
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Stored("NR_KOLEJKI", klucz), "18");
    EXPECT_EQ(Stored("PRZYCZYNA_REZYGNACJI", klucz), "1");
    // Leaving the queue drops the number.
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("W_KOLEJCE").SetAsString("N");
    dm_->NrKolejki(dm_->Zlecenia);
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Stored("NR_KOLEJKI", klucz), "<null>");
}

TEST_F(Kolejki, RemovalReasonIsSetOnlyWhenEmpty)
{
    struct Case {
        const char* stan;
        const char* przyczyna;
        const char* expected;
    };
    // W fills in 1 and R fills in 2, a reason typed by the user (5) survives, and an order still
    // waiting gets none.
    const Case cases[] = {{"W", "", "1"}, {"R", "", "2"}, {"W", "5", "5"}, {"D", "", "<null>"}};
    for (const Case& c : cases) {
        Order o;
        o.stan = c.stan;
        o.przyczyna = c.przyczyna;
        EXPECT_EQ(Stored("PRZYCZYNA_REZYGNACJI", Save(o)), c.expected) << c.stan << "/" << c.przyczyna;
    }
}

TEST_F(Kolejki, PatientMustBeIdentified)
{
    Patient(2, "", "2", "PA1234567", 0, 0);       // passport
    // This row serves twice: as a patient refused in its own right, and as the unidentified parent
    // of patient 7.
    Patient(3, "", "2", "", 0, 0);                 // a type without a number
    Patient(4, "", "", "", 0, 0);                  // the insured parent
    // The parent gets the PESEL afterwards, so patient 4 is identified when the babies below are
    // checked.
    Exec("UPDATE PACJENCI SET PESEL = '90010112345' WHERE KLUCZ = 4");
    // The ages 200 and 400 lie on either side of the limit up to which a parent's identification
    // is enough; neither child has a PESEL or document of its own.
    Patient(5, "", "", "", 200, 4);                // a baby of 200 days
    Patient(6, "", "", "", 400, 4);                // a child of 400 days
    Patient(7, "", "", "", 200, 3);                // a baby whose parent is not identified
    struct Case {
        const char* name;
        std::int64_t pacjent;
        const char* message;
    };
    // This must stay a named string that outlives the cases: the table holds pointers into it from
    // c_str().
    const std::string refused =
        std::string("Pacjenta bez podanego nr Pesel/dowodu/paszportu") + kMessageLineBreak + "nie mozna zapisać do kolejki";
    // An empty message marks a patient who must be accepted; otherwise the error text has to match
    // exactly.
    const Case cases[] = {
        {"NoPatient", 0, "Brak pacjenta"},  {"Pesel", 1, ""},        {"Passport", 2, ""},
        {"TypeOnly", 3, refused.c_str()},   {"Baby200", 5, ""},      {"Child400", 6, refused.c_str()},
        {"BabyOfUnknown", 7, refused.c_str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The steps are written out instead of calling Save, because the number field is checked
        // between the queue step and the save.
        dm_->SetKluczZlecenia(0);
        auto& ds = dm_->Zlecenia;
        ds.FieldByName("TYP").SetAsString("B");
        ds.FieldByName("STAN").SetAsString("D");
        ds.FieldByName("W_KOLEJCE").SetAsString("T");
        ds.FieldByName("PACJENT").SetAsInteger(c.pacjent);
        ds.FieldByName("WYK_ZAKLAD").SetAsInteger(5);
        ds.FieldByName("DATA").SetAsDateTime(EncodeDate(2026, 2, 10));
        if (!*c.message) {
            EXPECT_NO_THROW(dm_->NrKolejki(ds));
            // Outside a write transaction the save draws the number in its
            // own write, under the queue's lock, and shows it afterwards.
            EXPECT_TRUE(ds.FieldByName("NR_KOLEJKI").IsNull());
            // The key is taken before the save so that the stored row can be found independently
            // of the dataset.
            const std::int64_t klucz = ds.FieldByName("KLUCZ").AsInteger();
            dm_->ZleceniaZapisz(true);
            EXPECT_GT(Value("SELECT NR_KOLEJKI FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
            // The open dataset has to show the number just drawn, the same one as in the table.
            EXPECT_EQ(dm_->Zlecenia.FieldByName("NR_KOLEJKI").AsInteger(),
                      Value("SELECT NR_KOLEJKI FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger());
        } else {
            try {
                dm_->NrKolejki(ds);
                // ADD_FAILURE does not leave the function as FAIL would, so the order is still
                // cancelled and the remaining patients are still checked.
                ADD_FAILURE() << "accepted";
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
            // A refusal must not leave a number behind in the record.
            EXPECT_TRUE(ds.FieldByName("NR_KOLEJKI").IsNull());
        }
        // Ends the work on this order, including one that was refused and is still unsaved, before
        // the next case starts a new record.
        dm_->ZleceniaAnuluj();
    }
    // Outside the queue nothing is asked of the patient.
    dm_->SetKluczZlecenia(0);
    dm_->Zlecenia.FieldByName("W_KOLEJCE").SetAsString("N");
    // The 4 is planted to show that the queue step clears a number outside the queue; with no
    // patient set, it must not complain either.
    dm_->Zlecenia.FieldByName("NR_KOLEJKI").SetAsInteger(4);
    EXPECT_NO_THROW(dm_->NrKolejki(dm_->Zlecenia));
    EXPECT_TRUE(dm_->Zlecenia.FieldByName("NR_KOLEJKI").IsNull());
    dm_->ZleceniaAnuluj();
}

TEST_F(Kolejki, ReportedPeriodNeedsTheOverrideRight)
{
    // One report for February 2026; the dates below are judged against this month.
    Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, ROK, MIESIAC) VALUES (1, 'LIOCZ', 2026, 2)");
    const TDateTime luty = EncodeDate(2026, 2, 10);
    const TDateTime marzec = EncodeDate(2026, 3, 1);
    const std::string message = "Zlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ";

    // Today is never blocked, and a period after the report is free.
    EXPECT_NO_THROW(dm_->TestWysylkiKolejek(Today(), false));
    EXPECT_FALSE(dm_->ZmianaKolejkiNiedopuszczalna());
    // 1 March is the first day after the reported month, so it checks the limit itself.
    EXPECT_NO_THROW(dm_->TestWysylkiKolejek(marzec, false));
    EXPECT_FALSE(dm_->ZmianaKolejkiNiedopuszczalna());
    // Before edit it only remembers.
    EXPECT_NO_THROW(dm_->TestWysylkiKolejek(luty, true));
    // The second argument decides what a reported date does: true sets this flag and lets the call
    // return, false refuses or asks.
    EXPECT_TRUE(dm_->ZmianaKolejkiNiedopuszczalna());
    // A later year's report covers the earlier year too.
    EXPECT_NO_THROW(dm_->TestWysylkiKolejek(EncodeDate(2025, 11, 3), true));
    // November 2025 has a higher month number than the reported February, so comparing months
    // alone would let it through; the year has to count first.
    EXPECT_TRUE(dm_->ZmianaKolejkiNiedopuszczalna());

    // Deleting without the right is refused; with it the user is asked.
    try {
        // No PrawoZmianyKolejek is assigned yet, and that counts as not having the right.
        dm_->TestWysylkiKolejek(luty, false);
        FAIL() << "allowed";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
    bool prawo = false;
    // The callback reads prawo by reference, so changing the variable below changes the right
    // without assigning the callback again.
    dm_->PrawoZmianyKolejek = [&] { return prawo; };
    EXPECT_THROW(dm_->TestWysylkiKolejek(luty, false), Error);
    prawo = true;
    EXPECT_THROW(dm_->TestWysylkiKolejek(luty, false), SilentAbort);
    // One question after three calls shows that the two refusals without the right asked nothing.
    // ASSERT stops the test here if the list is empty, before its first element is read.
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0], std::string("UWAGA") + kMessageLineBreak + kMessageLineBreak + message +
                                          kMessageLineBreak + "Zmiany spowodują konieczność powtórnej wysyłki" +
                                          kMessageLineBreak + kMessageLineBreak + "Czy na pewno kontynuować pracę ?");
    // A separate script with a single yes lets the same call go through; answers_ is put back
    // afterwards.
    auto yes = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(yes);
    EXPECT_NO_THROW(dm_->TestWysylkiKolejek(luty, false));
    SetUserInteraction(answers_);
    // The blocks of the caller switch the test off.
    prawo = false;
    // The right is withdrawn first, so it is the block alone that lets the reported date pass, and
    // the flag stays false as well.
    dm_->BlokadaTestuKolejki = true;
    EXPECT_NO_THROW(dm_->TestWysylkiKolejek(luty, false));
    EXPECT_FALSE(dm_->ZmianaKolejkiNiedopuszczalna());
}

TEST_F(Kolejki, QueueChangeOfAReportedOrder)
{
    Exec("INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, ROK, MIESIAC) VALUES (1, 'LIOCZ', 2026, 2)");
    // The default date, 10 February 2026, falls in the reported month. Save does not run the
    // period test, so the order can be made at all.
    const std::int64_t klucz = Save(Order{});
    const std::string refused = std::string("Zlecenie dotyczy wysłanych sprawozdań o kolejkach dla NFZ") +
                                kMessageLineBreak + "zmiana statusu zlecenia nie jest możliwa";
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    // Called with true, this remembers that the period is reported. TestZmianyKolejki relies on it
    // later, once it is known what the user changed.
    dm_->TestWysylkiKolejek(dm_->Zlecenia.FieldByName("DATA").AsDateTime(), true);
    // Unchanged queue kind and category: nothing to decide.
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("telefon");
    EXPECT_NO_THROW(dm_->TestZmianyKolejki(dm_->Zlecenia, "R"));
    // PRZYPADEK is the category: from here on the order differs from its stored state in a way
    // that matters to the report.
    dm_->Zlecenia.FieldByName("PRZYPADEK").SetAsString("2");
    // Another unit group is not asked.
    EXPECT_NO_THROW(dm_->TestZmianyKolejki(dm_->Zlecenia, "P"));
    try {
        dm_->TestZmianyKolejki(dm_->Zlecenia, "R");
        FAIL() << "allowed";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), refused);
    }
    // With the right the refusal turns into a question, and the script without answers ends it in
    // SilentAbort.
    dm_->PrawoZmianyKolejek = [] { return true; };
    EXPECT_THROW(dm_->TestZmianyKolejki(dm_->Zlecenia, "R"), SilentAbort);
    EXPECT_EQ(answers_->questions.size(), 1u);
    dm_->ZleceniaAnuluj();
}

TEST_F(Kolejki, TwoWorkstationsInOneQueueNeverDrawOneNumberTwice)
{
    Save(Order{});   // number 1 and the queue's lock row
    auto other = db_->OpenAnother();
    std::unique_ptr<Transaction> otherWork;
    // The system asks the lambda for its current transaction at the time of use, so setting or
    // resetting otherWork switches the second desk between a held transaction and none. otherWork
    // is declared first because the lambda refers to it.
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    TdmZlecenia desk(otherSystem);

    // The first desk now draws inside an open transaction, so it holds the queue from this save
    // until the commit below.
    work_ = std::make_unique<Transaction>(db_->Db());
    const std::int64_t here = Save(Order{});
    otherWork = std::make_unique<Transaction>(*other, TransactionOptions{TransactionMode::ReadWrite, 1});
    try {
        Save(Order{}, &desk);
        FAIL() << "drew while the queue was held";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("Nie można nadać numeru w kolejce") + kMessageLineBreak + "proszę spróbować ponownie");
    }
    // The second desk gives up its transaction and its refused order before the first commits;
    // with the pointer reset, its next save runs without a held transaction.
    otherWork->Rollback();
    otherWork.reset();
    desk.ZleceniaAnuluj();
    work_->Commit();
    work_.reset();
    const std::int64_t there = Save(Order{}, &desk);
    // The refused attempt used up nothing: 1 came from the first order, 2 from the desk that held
    // the queue and 3 from the one that tried again.
    EXPECT_EQ(Stored("NR_KOLEJKI", here), "2");
    EXPECT_EQ(Stored("NR_KOLEJKI", there), "3");
    // COUNT(DISTINCT) skips NULL, so an order without a number would break the equality just as a
    // repeated one would. This has to run before the next order, whose 1 in another queue would be
    // a legitimate repeat.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT NR_KOLEJKI) FROM ZLECENIA").AsInteger(),
              Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger());
    // A unit and year never drawn before: the lock row is made on the way.
    Order nowa;
    nowa.wykZaklad = 77;
    EXPECT_EQ(Stored("NR_KOLEJKI", Save(nowa, &desk)), "1");
}

// Each desk saves its orders on its own connection and tries a refused save
// again; the refused order must still be there, as typed, to try again.
TEST_F(Kolejki, ThreeRacingWorkstationsLoseNoOrderAndShareNoNumber)
{
    const std::int64_t first = Save(Order{});   // number 1 and the queue's lock row
    // Just this text means that the queue was busy and the save may be tried again.
    const std::string refusal =
        std::string("Nie można nadać numeru w kolejce") + kMessageLineBreak + "proszę spróbować ponownie";
    constexpr int kDesks = 3;
    constexpr int kOrders = 40;
    struct Desk {
        std::vector<std::int64_t> saved;   // orders whose save reported success
        int refusals = 0;
    };
    // The vector has its full size before the desks start and each desk writes to its own element,
    // so they need no lock and no element moves under them.
    std::vector<Desk> desks(kDesks);
    const std::vector<std::string> failures = RunDesksAtOnce(kDesks, [&](int d, TdmSystem& system) {
        Desk& desk = desks[static_cast<std::size_t>(d)];
        // Each desk has its own module, since the dataset with the order being typed belongs to
        // it.
        TdmZlecenia z(system);
        for (int i = 0; i < kOrders; ++i) {
            z.SetKluczZlecenia(0);
            auto& ds = z.Zlecenia;
            const std::int64_t klucz = ds.FieldByName("KLUCZ").AsInteger();
            // The remark is unique to desk and order, so a record mixed up or reset by a refusal
            // would be noticed.
            const std::string uwagi = "biurko " + std::to_string(d) + " zlecenie " + std::to_string(i);
            ds.FieldByName("TYP").SetAsString("B");
            ds.FieldByName("STAN").SetAsString("D");
            ds.FieldByName("W_KOLEJCE").SetAsString("T");
            ds.FieldByName("PACJENT").SetAsInteger(1);
            ds.FieldByName("ZLC_ZAKLAD").SetAsInteger(3);
            ds.FieldByName("WYK_ZAKLAD").SetAsInteger(5);
            ds.FieldByName("DATA").SetAsDateTime(EncodeDate(2026, 2, 10));
            ds.FieldByName("UWAGI").SetAsString(uwagi);
            // The save is repeated on the same record until it succeeds. NrKolejki is not called
            // here: the save draws the number itself.
            for (;;) {
                try {
                    z.ZleceniaZapisz();
                    break;
                } catch (const Error& e) {
                    // The comparison is by content, since refusal is a std::string. Another error
                    // is passed on and ends this desk with a failure.
                    if (e.what() != refusal)
                        throw;
                    ++desk.refusals;
                    // After a refusal the record must still be an unsaved insert with the same key
                    // and remark and no number; otherwise the next attempt would store something
                    // other than what was typed.
                    if (ds.State() != TDataSetState::dsInsert || ds.FieldByName("KLUCZ").AsInteger() != klucz ||
                        ds.FieldByName("UWAGI").AsString() != uwagi || !ds.FieldByName("NR_KOLEJKI").IsNull())
                        throw Error("the refused order was not kept as typed");
                }
            }
            desk.saved.push_back(klucz);
        }
    });
    // One text per desk comes back, and an empty one means that the desk finished without an
    // error.
    EXPECT_EQ(failures, std::vector<std::string>(kDesks));

    std::set<std::int64_t> reported;
    int refusals = 0;
    for (const Desk& desk : desks) {
        reported.insert(desk.saved.begin(), desk.saved.end());
        refusals += desk.refusals;
    }
    // A key given out twice would collapse in the set, so the full 3 * 40 = 120 also proves that
    // the keys differ between desks.
    EXPECT_EQ(reported.size(), static_cast<std::size_t>(kDesks * kOrders));
    // Without at least one refusal the retry path was never taken and the test would prove nothing
    // about it.
    EXPECT_GT(refusals, 0) << "the desks never met in the queue";

    Transaction t(db_->Db(), {TransactionMode::ReadOnly});
    std::set<std::int64_t> stored;
    std::vector<std::int64_t> numbers;
    // The first order is left out because it was saved before the race and holds number 1.
    Statement query(t, "SELECT KLUCZ, NR_KOLEJKI FROM ZLECENIA WHERE KLUCZ <> ?");
    query.SetParams({Variant(first)});
    for (ResultSet rows = query.Open(); rows.Next();) {
        stored.insert(rows.Value(0u).AsInteger());
        // A missing number is counted as 0, which can't match the expected run from 2.
        numbers.push_back(rows.IsNull(1) ? 0 : rows.Value(1u).AsInteger());
    }
    // Every order that reported success is stored, none beyond them, and
    // the numbers run on from 2 without a gap or a repeat.
    EXPECT_EQ(stored, reported);
    std::sort(numbers.begin(), numbers.end());
    // With 120 orders the run goes from 2 to 121. Comparing whole lists finds a gap as well as a
    // repeat.
    std::vector<std::int64_t> expected(numbers.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<std::int64_t>(i) + 2;
    EXPECT_EQ(numbers, expected);
}

} // namespace
