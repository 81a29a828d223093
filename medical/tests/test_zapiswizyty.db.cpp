// The clinic visit controller on a database made by the updater's scripts,
// with a scripted answerer and a fixed clock: the save and delete of a
// visit, its procedures, care card, NFZ results and binding.
#include "support/DaneWizytyTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::test::danewizyty;

namespace {

// Follows one visit from its order through two saves to its deletion, checking the database after
// every step. The later steps depend on the keys read after the first save.
TEST_F(VisitContext, SaveWritesStayVisitExaminationAndOrderInOneTransaction)
{
    Order(900, 1, "B", Day(2024, 6, 10, 9));
    // A single scripted yes. The visit is created with order key 0, and still ends up linked to
    // order 900.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    auto o = Office();
    o->UtworzWizyteDozodoru(1, false, 0, 0, false);
    // A reference into the office's module, valid only as long as the office o lives.
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    ASSERT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), 900);
    // The check step comes first and the write step follows, the sequence in which the office
    // saves a visit.
    o->SprawdzeniePobytuDozodoru(false);
    o->ZapiszPobytDozodoru(false);
    const std::int64_t stay = o->Pobyt();
    // A positive key shows that the stay was written. Every later query is bound to this key, so
    // the test stops here without it.
    ASSERT_GT(stay, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ? AND RODZAJ = 'A'", {Variant(stay)}), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = 1 AND NUMER > 0 AND ROK = 2024",
                    {Variant(stay)}),
              1);
    // The examination is found through the visit's own BADANIE column, and the next check then
    // confirms that the record points back at the same stay.
    const std::int64_t exam = Value("SELECT BADANIE FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(stay)}).AsInteger();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = ? AND TYP = 'B' AND POBYT = ?",
                    {Variant(exam), Variant(stay)}),
              1);
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 900").AsString(), "W");
    EXPECT_EQ(Value("SELECT WYK_OSOBA FROM ZLECENIA WHERE KLUCZ = 900").AsInteger(), 5);

    // Saving again leaves the order alone.
    Exec("UPDATE ZLECENIA SET WYK_OSOBA = 6 WHERE KLUCZ = 900");
    // Person 6 was just put into the order by hand as a mark: if the second save wrote the order
    // again, the mark would be replaced by the visit's doctor 5.
    rp.Edit();
    // A real change, so that the second save has something to write.
    rp.FieldByName("UWAGI").SetAsString("kontrola");
    o->ZapiszPobytDozodoru(false);
    EXPECT_EQ(Value("SELECT WYK_OSOBA FROM ZLECENIA WHERE KLUCZ = 900").AsInteger(), 6);

    // Deleting the visit returns the order to booked; the stay stays while
    // an order of it remains.
    Order(901, 1, "B", Day(2024, 6, 20), 10, ", POBYT", ", 0");
    // Attaches the second order to the stay. It is now the one reference left after the visit and
    // its examination are deleted.
    Exec("UPDATE ZLECENIA SET POBYT = ? WHERE KLUCZ = 901", {Variant(stay)});
    o->UsunPobytDozodoru();
    // The order is open again after the deletion, in the state D it is expected to have when
    // booked.
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 900").AsString(), "D");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(stay)}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = ?", {Variant(exam)}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {Variant(stay)}), 1)
        << "the order still points at the stay";
    // The office forgets both keys even though the stay's row remains, so that nothing can be
    // saved under a deleted visit.
    EXPECT_EQ(o->Wizyta(), 0);
    EXPECT_EQ(o->Pobyt(), 0);
}

// A save runs its refusing checks once: in the check step when the write
// step follows it with the same data, else in the write step; the visit
// object's diagnosis follows the visit that was saved.
TEST_F(VisitContext, TheChecksBeforeASaveRunOnceAndTheDiagnosisFollowsTheVisit)
{
    // No answers are scripted, since the checks of this visit are expected to ask nothing.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{});
    SetUserInteraction(answers_);
    // The counting variant of the office adds up the runs of the checks in its checks member.
    auto o = Office<CountingOffice>();
    o->UtworzWizyteDozodoru(1, false, 0, 0, false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    EXPECT_EQ(o->FieldByName("Rozpoznanie").AsString(), "");

    // One save of the same visit: whether the check step runs first, whether data change after it,
    // and how often the checks may run in total.
    struct Step {
        const char* name;
        bool checkStep;
        bool changeBetween;
        const char* diagnosis;
        int checks;
    };
    // All three steps go through one office and one visit, so the first saves a new row and the
    // others edit it. The diagnosis alternates, which makes every step a real change.
    const Step steps[] = {
        {"check step then write step", true, false, "J06.9", 1},
        {"write step alone", false, false, "J20.0", 1},
        {"the visit's day changed after the check step", true, true, "J06.9", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The counter covers one step only, so earlier saves do not add to it.
        o->checks = 0;
        // In the first round the visit is still being inserted and must not be switched to
        // editing; after a save the dataset has left that state and Edit is needed.
        if (!Editing(rp))
            rp.Edit();
        // Stored with a leading blank but expected without it, in the visit object as well as in
        // the database.
        rp.FieldByName("CHOROBAZAS1").SetAsString(std::string(" ") + step.diagnosis);
        if (step.checkStep)
            o->SprawdzeniePobytuDozodoru(false);
        // One hour is 1/24 of a day. Such a small change after the check step is enough to make
        // its result stale, so the write step checks again and the count becomes 2.
        if (step.changeBetween)
            rp.FieldByName("PRZ_DATA").SetAsDateTime(rp.FieldByName("PRZ_DATA").AsDateTime() + 1.0 / 24);
        o->ZapiszPobytDozodoru(false);
        EXPECT_EQ(o->checks, step.checks);
        EXPECT_EQ(o->FieldByName("Rozpoznanie").AsString(), step.diagnosis);
        EXPECT_EQ(Value("SELECT CHOROBAZAS1 FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(o->Pobyt())}).AsString(),
                  step.diagnosis);
    }
}

// The plain counterpart of the deletion above: no order refers to the stay, so it goes together
// with its visit.
TEST_F(VisitContext, DeleteRemovesTheStayOnlyWhenNothingElseRefersToIt)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    // Read before the deletion, because the office's own key is reset by it.
    const std::int64_t stay = o->Pobyt();
    o->UsunPobytDozodoru();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {Variant(stay)}), 0);
}

// One unsaved visit is taken through two refusals and then a successful save. This shows that a
// refusal leaves the entered data in place to be corrected.
TEST_F(VisitContext, BadInputIsRefusedAndNothingWritten)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    // The visit is registered for 10 June, so 11 June breaks the rule that only the hour may be
    // corrected.
    rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 11, 9));
    try {
        o->ZapiszPobytDozodoru(false);
        // Reached only when the save did not throw; the catch below then never runs, and without
        // this line the test would pass silently.
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), Lines({"Data wizyty w gabinecie niezgodna", "z datą rejestracji w przychodni",
                                                "(korygować można tylko godzinę przyjęcia)"}));
    }
    // Still inserting: the refused visit was neither posted nor thrown away.
    EXPECT_EQ(rp.State(), TDataSetState::dsInsert);
    // The stay is counted too, since it is saved with the visit and must not be left behind alone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE PACJENT = 2"), 0);
    // Only the hour changed: fine, but a referral after the visit is not.
    rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 10, 8));
    // The referral is one day after the visit of 10 June, 8:00, which leaves the referral date as
    // the only reason to refuse.
    rp.FieldByName("SKR_DATA").SetAsDateTime(Day(2024, 6, 11));
    try {
        o->ZapiszPobytDozodoru(false);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Data skierowania późniejsza od daty wizyty");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE PACJENT = 2"), 0);
    // A referral of the same day, even of a later hour, is fine.
    rp.FieldByName("SKR_DATA").SetAsDateTime(Day(2024, 6, 10, 10));
    // The referral of 10:00 is later than the visit of 8:00, but only the days are compared.
    o->ZapiszPobytDozodoru(false);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE PACJENT = 2"), 1);
}

// A visit number is only provisional until the save. Both offices start with 1, and the one that
// saves second has to move to the next free number.
TEST_F(VisitContext, TwoOfficesCreatingVisitsInOneStayGetOneAndTwo)
{
    // An existing stay of the day, which both offices join; otherwise each would create its own
    // stay and there would be no clash.
    Stay(600, 2, "A", Day(2024, 6, 10, 8));
    // A second connection gives office b its own view of the database, as a second workstation
    // would have.
    auto second = db_->OpenAnother();
    // Stays empty, so the callback below reports that no transaction is running on the second
    // connection.
    std::unique_ptr<Transaction> work;
    TdmSystem secondSystem(*second, [&] { return work.get(); });
    // The offices are declared after the system and connection they work on, so they are destroyed
    // before them.
    auto a = Office(10);
    auto b = Office(10, &secondSystem);
    a->UtworzWizyteDozodoru(2, false, 0, 0, false);
    b->UtworzWizyteDozodoru(2, false, 0, 0, false);
    // Neither visit is saved yet, so neither office can see the other's and both count to 1.
    EXPECT_EQ(a->Wizyta(), 1);
    EXPECT_EQ(b->Wizyta(), 1);
    a->ZapiszPobytDozodoru(false);
    b->ZapiszPobytDozodoru(false);
    EXPECT_EQ(a->Wizyta(), 1);
    // Office b's own number has changed as well, not just the stored row; its later work would
    // otherwise go to the visit of office a.
    EXPECT_EQ(b->Wizyta(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = 600"), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE POBYT = 600 AND WIZYTA = 2 AND TYP = 'B'"), 1)
        << "the examination record moves with its visit";
    // Two saves at the very same moment: the key refuses the second.
    EXPECT_THROW(Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) "
                      "VALUES (9900, 600, 2, 2, 10, 2024, 99, CURRENT_TIMESTAMP)"),
                 std::exception);
}

// An empty visit type is the NFZ visit type for a payer other than private,
// the unit's own for a private visit; the book number drawn at the first
// save stays at every later save.
TEST_F(VisitContext, SaveDefaultsTheVisitTypeByPayerAndKeepsTheBookNumber)
{
    // Gives the unit its own visit type K. The payer alone then decides between 1 and K.
    Unit(10, "P", "typWizyty=K\r\n");
    struct Case {
        std::int64_t patient;
        const char* payer;
        const char* type;
    };
    // Patient 1 is covered by N and patient 2 is private; the payer is asserted first, because the
    // expected type rests on it.
    for (const Case& c : {Case{1, "N", "1"}, Case{2, "P", "K"}}) {
        SCOPED_TRACE(c.patient);
        auto o = Office();
        o->UtworzWizyteDozodoru(c.patient, false, 0, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_EQ(rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(), c.payer);
        // Emptied on purpose, so the type found after the save must have been filled in by the
        // save.
        rp.FieldByName("TYPWIZYTY").Clear();
        o->ZapiszPobytDozodoru(false);
        const std::int64_t id = rp.FieldByName("ID_NFZ").AsInteger();
        EXPECT_EQ(Trim(Value("SELECT TYPWIZYTY FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString()), c.type);
        // The number is read from the database after the first save and compared with the same
        // column after the second.
        const std::int64_t number = Value("SELECT NUMER FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger();
        ASSERT_GT(number, 0);
        rp.Edit();
        rp.FieldByName("UWAGI").SetAsString("ponownie");
        o->ZapiszPobytDozodoru(false);
        EXPECT_EQ(Value("SELECT NUMER FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger(), number);
        EXPECT_EQ(Trim(Value("SELECT UWAGI FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString()), "ponownie");
        // The visit is removed before the next patient's round.
        o->UsunPobytDozodoru();
    }
}

// A new visit from an order: the receiving doctor performs it, the logged
// user only when the visit has none; the order leaves the queue only when
// it was queued for the visit's day; the card items waiting for the order
// become the visit.
TEST_F(VisitContext, VisitFromAnOrderNamesItsPerformerAndEmptiesItsQueuePlace)
{
    // One order and the people at the visit, followed by what the order should contain after the
    // save.
    struct Case {
        const char* name;
        std::int64_t receiving;
        std::int64_t user;
        const char* queued;
        TDateTime queueDay;
        std::int64_t performer;   // 0: null
        const char* queuedAfter;
        std::int64_t placeAfter;   // 0: null
    };
    // The fixed clock stands on 10 June, so 3 June is another day. The last two rows keep place 4:
    // one was queued for a different day, the other was not queued at all.
    const Case cases[] = {
        {"receiving doctor, queued today", 6, 5, "T", Day(2024, 6, 10, 8), 6, "N", 0},
        {"no receiving doctor, queued today", 0, 5, "T", Day(2024, 6, 10, 8), 5, "N", 0},
        {"nobody", 0, 0, "T", Day(2024, 6, 10, 8), 0, "N", 0},
        {"queued for another day", 6, 5, "T", Day(2024, 6, 3, 8), 6, "T", 4},
        {"not in a queue", 6, 5, "N", Day(2024, 6, 10, 8), 6, "N", 4},
    };
    // Each round takes a new key, because the orders and card items of the earlier rounds remain
    // in the database.
    std::int64_t key = 920;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++key;
        Order(key, 2, "B", c.queueDay);
        // Place 4 is set even for the order that is not queued, so a save that emptied the place
        // regardless would be noticed.
        Exec("UPDATE ZLECENIA SET W_KOLEJCE = ?, NR_KOLEJKI = 4 WHERE KLUCZ = ?",
             {Variant(std::string(c.queued)), Variant(key)});
        // Three card items share DOTYCZY but differ in type: DB waits for this order, DG is
        // already done with 77, and DA belongs to order 1. Only the first may receive the visit's
        // key.
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, ZLECENIE) VALUES (60, 'DB', ?, ?)",
             {Variant(key), Variant(key)});
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, ZLECENIE, WYKONANIE) VALUES (60, 'DG', ?, ?, 77)",
             {Variant(key), Variant(key)});
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, ZLECENIE) VALUES (60, 'DA', ?, 1)", {Variant(key)});
        auto o = Office();
        // The logged user and the receiving doctor are set separately, so the table can tell which
        // of them becomes the performer.
        o->SetOsoba(c.user);
        o->FieldByName("OsobaPrzyjmujaca").SetAsInteger(c.receiving);
        // Here the order's key is passed in directly and does not have to be found by the office.
        o->UtworzWizyteDozodoru(2, false, key, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), key);
        o->ZapiszPobytDozodoru(false);
        const std::int64_t id = Value("SELECT ID_NFZ FROM RUCHPRZYCHODNI WHERE ZLECENIE = ?", {Variant(key)}).AsInteger();
        ASSERT_GT(id, 0);
        // The column name is joined into the text, as a statement parameter can only stand for a
        // value; the names are literals of this test.
        const auto row = [&](const char* column) {
            return Value(std::string("SELECT ") + column + " FROM ZLECENIA WHERE KLUCZ = ?", {Variant(key)});
        };
        EXPECT_EQ(Trim(row("STAN").AsString()), "W");
        // The time of performance is the fixed clock's, not the time for which the order was
        // booked.
        EXPECT_EQ(row("WYK_DATA").AsDateTime(), kNow);
        // With nobody known the performer must be null; a 0 would point at a person who does not
        // exist.
        if (c.performer > 0)
            EXPECT_EQ(row("WYK_OSOBA").AsInteger(), c.performer);
        else
            EXPECT_TRUE(row("WYK_OSOBA").IsNull());
        EXPECT_EQ(Trim(row("W_KOLEJCE").AsString()), c.queuedAfter);
        if (c.placeAfter > 0)
            EXPECT_EQ(row("NR_KOLEJKI").AsInteger(), c.placeAfter);
        else
            EXPECT_TRUE(row("NR_KOLEJKI").IsNull());
        // Finds a card item by its type, the only thing that differs between the three items of
        // this order.
        const auto item = [&](const char* typ) {
            return Value("SELECT WYKONANIE FROM SKLADNIKI_KARTYPAC WHERE KARTA = 60 AND TYP = ? AND DOTYCZY = ?",
                         {Variant(std::string(typ)), Variant(key)});
        };
        EXPECT_EQ(item("DB").AsInteger(), id) << "the order's waiting item";
        EXPECT_EQ(item("DG").AsInteger(), 77) << "an item done before";
        EXPECT_TRUE(item("DA").IsNull()) << "another order's item";
        o->UsunPobytDozodoru();
    }
}

// The examination record follows the visit's time and doctor at every
// save; a visit without a doctor leaves the record without one (null, not 0).
TEST_F(VisitContext, ExaminationRecordTakesTheVisitsDateAndDoctor)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    // The key is taken from the visit once; later saves must update this same record and not make
    // another.
    const std::int64_t exam = rp.FieldByName("BADANIE").AsInteger();
    ASSERT_GT(exam, 0);
    const auto record = [&](const char* column) {
        return Value(std::string("SELECT ") + column + " FROM HISTORIA WHERE KLUCZ = ?", {Variant(exam)});
    };
    // A new visit starts at the clock's time with doctor 5, and its record starts with the same
    // values.
    EXPECT_EQ(record("DATA").AsDateTime(), kNow);
    EXPECT_EQ(record("OSOBA").AsInteger(), 5);

    // Only the hour, then only the doctor.
    rp.Edit();
    // The time changes within the same day, so the rule about the registration day still holds.
    rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 10, 9, 15));
    o->ZapiszPobytDozodoru(false);
    EXPECT_EQ(record("DATA").AsDateTime(), Day(2024, 6, 10, 9, 15));
    EXPECT_EQ(record("OSOBA").AsInteger(), 5);
    rp.Edit();
    // Time and doctor are changed in separate saves, each followed by a check of both columns, so
    // one update cannot hide the loss of the other.
    rp.FieldByName("PRZ_OSOBA").SetAsInteger(6);
    o->ZapiszPobytDozodoru(false);
    EXPECT_EQ(record("DATA").AsDateTime(), Day(2024, 6, 10, 9, 15));
    EXPECT_EQ(record("OSOBA").AsInteger(), 6);

    rp.Edit();
    // Clear makes the column null. The date checked at the end shows that the rest of the record
    // is kept.
    rp.FieldByName("PRZ_OSOBA").Clear();
    o->ZapiszPobytDozodoru(false);
    EXPECT_TRUE(record("OSOBA").IsNull());
    EXPECT_EQ(record("DATA").AsDateTime(), Day(2024, 6, 10, 9, 15));
}

// A medical record of the visit being edited is saved with the visit, also
// one that was begun before its stay had a key; one of another visit or
// unit is not.
TEST_F(VisitContext, TheVisitsPendingMedicalRecordIsSavedWithIt)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (77, 'Porada')");
    // Describes how the pending record is bent away from the visit before the save, and whether it
    // may then be saved.
    struct Case {
        const char* name;
        bool noStay;
        std::int64_t visitDelta;
        std::int64_t unit;   // 0: the visit's
        bool saved;
    };
    const Case cases[] = {
        {"the visit's record", false, 0, 0, true},
        {"begun without a stay", true, 0, 0, true},
        {"another visit's record", false, 1, 0, false},
        {"another unit's record", false, 0, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round's records are removed, so the count below belongs to this round
        // alone.
        Exec("DELETE FROM HISTORIA");
        auto o = Office();
        o->UtworzWizyteDozodoru(2, false, 0, 0, false);
        // Begins the record while the visit itself is unsaved and leaves it unposted, so only the
        // visit's save can store it.
        o->UtworzProcedureDozodoru(77, 1);
        TQelClientDataSet& h = o->dmHistoria().Historia;
        ASSERT_EQ(h.State(), TDataSetState::dsInsert);
        // Imitates a record begun before its stay had a key. The count below uses the real stay,
        // so the save has to fill it in.
        if (c.noStay)
            h.FieldByName("POBYT").SetAsInteger(0);
        // One off from the visit's number is enough to make it another visit's record.
        if (c.visitDelta)
            h.FieldByName("WIZYTA").SetAsInteger(h.FieldByName("WIZYTA").AsInteger() + c.visitDelta);
        if (c.unit)
            h.FieldByName("ZAKLAD").SetAsInteger(c.unit);
        o->ZapiszPobytDozodoru(false);
        const std::int64_t stay = o->Pobyt();
        EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE PROCEDURA = 77 AND POBYT = ?", {Variant(stay)}),
                  c.saved ? 1 : 0);
        // A record that was not saved must stay open for editing and not be dropped silently.
        EXPECT_EQ(Editing(h), !c.saved);
        // The foreign record is discarded, so that the office is not destroyed with an open edit.
        if (Editing(h))
            h.Cancel();
    }
}

// A visit whose number another office took meanwhile moves to the next
// number; when the save then fails, the visit, its examination record and
// the object are back at the number they had, and the next save moves again.
TEST_F(VisitContext, AVisitNumberMovedForAClashIsRestoredWhenTheSaveFails)
{
    // The trigger refuses any visit whose remark is "odmowa". The failure thus comes from the
    // database during the insert, after the number has already been moved.
    Exec("CREATE EXCEPTION ODMOWA_TESTU 'odmowa zapisu'");
    Exec("CREATE TRIGGER RUCHPRZYCHODNI_ODMOWA FOR RUCHPRZYCHODNI BEFORE INSERT AS BEGIN IF (NEW.UWAGI = 'odmowa') "
         "THEN EXCEPTION ODMOWA_TESTU; END");
    Stay(600, 2, "A", Day(2024, 6, 10, 8));
    auto second = db_->OpenAnother();
    std::unique_ptr<Transaction> work;
    TdmSystem secondSystem(*second, [&] { return work.get(); });
    auto a = Office(10);
    auto b = Office(10, &secondSystem);
    a->UtworzWizyteDozodoru(2, false, 0, 0, false);
    b->UtworzWizyteDozodoru(2, false, 0, 0, false);
    // Office a takes number 1, so the pending visit of b now clashes.
    a->ZapiszPobytDozodoru(false);
    TQelClientDataSet& rp = b->dmRuchPrzychodni().RuchPrzychodni;
    // The examination record has its own dataset with its own copy of the visit number, which must
    // be moved and restored along with the visit.
    TQelClientDataSet& exam = b->dmBadanie()->Historia;
    rp.FieldByName("UWAGI").SetAsString("odmowa");
    EXPECT_THROW(b->ZapiszPobytDozodoru(false), std::exception);
    // After the failure all three holders of the number are back at 1: the visit, the examination
    // and the office. If one were left at 2, the next save would attach data to the wrong visit.
    EXPECT_EQ(rp.State(), TDataSetState::dsInsert);
    EXPECT_EQ(rp.FieldByName("WIZYTA").AsInteger(), 1);
    EXPECT_EQ(exam.FieldByName("WIZYTA").AsInteger(), 1);
    EXPECT_EQ(b->Wizyta(), 1);
    // Only the visit of office a exists; nothing of the failed save remained.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = 600"), 1);

    // With the remark gone the trigger lets the row through. The same unsaved visit is saved again
    // without being re-entered.
    rp.FieldByName("UWAGI").SetAsString("");
    b->ZapiszPobytDozodoru(false);
    EXPECT_EQ(b->Wizyta(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = 600 AND WIZYTA = 2"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE POBYT = 600 AND WIZYTA = 2 AND TYP = 'B'"), 1);
}

// The office asks for an eWUŚ check before a visit is saved only for a
// visit of today with a payer (private visits too when the unit says so),
// and not when today's check is already there.
TEST_F(VisitContext, EwusIsAskedForTodaysVisitWithAPayer)
{
    // The texts are compared exactly, including the sequence \n\r.
    const std::string question = "Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ\n\rCzy sprawdzić teraz uprawnienia "
                                 "pacjenta ?";
    struct Case {
        const char* name;
        std::int64_t patient;
        TDateTime day;   // 0: today
        const char* settings;
        bool checkedToday;
        bool asked;
        bool noPayer = false;
    };
    // Each row differs from the first in one or two conditions: the day, the payer, the unit's
    // setting or an earlier check.
    const Case cases[] = {
        {"NFZ payer, today", 1, 0, "", false, true},
        {"NFZ payer, yesterday", 1, Day(2024, 6, 9), "", false, false},
        {"NFZ payer, tomorrow", 1, Day(2024, 6, 11), "", false, false},
        {"private, today", 2, 0, "", false, false},
        {"no payer, today", 1, 0, "", false, false, true},
        {"private, today, unit checks private visits", 2, 0, "EWUS_DlaPrywatnych=T\r\n", false, true},
        {"NFZ payer, checked today", 1, 0, "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts without records, visits and stays, so a visit of an earlier case
        // cannot be picked up.
        Exec("DELETE FROM HISTORIA");
        Exec("DELETE FROM RUCHPRZYCHODNI");
        Exec("DELETE FROM POBYTY");
        // There is no WHERE, so all patients get the same check state: a result from 7:00 today,
        // or nulls.
        Exec("UPDATE PACJENCI SET TEST_CWU = ?, DATA_CWU = ?",
             {c.checkedToday ? Variant(std::string("1")) : Variant(),
              c.checkedToday ? Variant::FromDateTime(Day(2024, 6, 10, 7)) : Variant()});
        Unit(10, "P", c.settings);
        auto o = Office();
        // Set in every case, so a missing login is never the reason why no question is asked.
        o->JestLoginEWUS = true;
        o->dmPacjenci().SetKluczPacjenta(c.patient);
        o->UtworzWizyteDozodoru(c.patient, false, 0, c.day, false);
        // Cleared after the creation, because the new visit receives its payer from the patient.
        if (c.noPayer)
            o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").Clear();
        // The answerer is replaced only after the visit exists, so the list holds just the
        // questions of the check step. The scripted no means that the check itself is not started.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
        SetUserInteraction(answers_);
        o->SprawdzeniePobytuDozodoru(false);
        // The whole list is compared: no other question may appear either.
        EXPECT_EQ(answers_->questions, c.asked ? std::vector<std::string>{question} : std::vector<std::string>{});
    }
}

// A child without PESEL is checked through its insurer's PESEL, up to 180
// days of age.
TEST_F(VisitContext, EwusOfAChildWithoutPeselGoesThroughItsInsurerUpTo180Days)
{
    const std::string question = "Brak lub nieaktualne dane o ubezpieczeniu - eWUŚ\n\rCzy sprawdzić teraz uprawnienia "
                                 "opiekuna dziecka ?";
    struct Case {
        const char* name;
        int days;
        std::int64_t insurer;
        bool asked;
    };
    // The limit is inclusive. Counted back from 10 June 2024, 180 days give a birth on 13 December
    // 2023 and 181 days one on 12 December.
    const Case cases[] = {
        {"180 days", 180, 1, true},
        {"181 days", 181, 1, false},
        {"no insurer", 30, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM HISTORIA");
        Exec("DELETE FROM RUCHPRZYCHODNI");
        Exec("DELETE FROM POBYTY");
        // Writes the same patient 4 in each round, as MATCHING turns the insert into an update
        // from the second round on. No PESEL is given, and insurer 0 is stored as null.
        Exec("UPDATE OR INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, KASACHORYCH, DATAURODZENIA, UBEZPIECZYCIEL) "
             "VALUES (4, 'Kowalska', 'Ola', '07', ?, ?) MATCHING (KLUCZ)",
             {Variant::FromDateTime(DateOf(kNow) - c.days), c.insurer > 0 ? Variant(c.insurer) : Variant()});
        auto o = Office();
        o->JestLoginEWUS = true;
        // The flag is set before the patient is loaded by the next line, so that it is already in
        // force for that opening.
        o->dmPacjenci().Pacjenci.QelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
        o->dmPacjenci().SetKluczPacjenta(4);
        o->UtworzWizyteDozodoru(4, false, 0, 0, false);
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
        SetUserInteraction(answers_);
        o->SprawdzeniePobytuDozodoru(false);
        EXPECT_EQ(answers_->questions, c.asked ? std::vector<std::string>{question} : std::vector<std::string>{});
    }
}

// A procedure added to a private visit is never marked for NFZ, even one
// that NFZ pays elsewhere.
TEST_F(VisitContext, ProceduresOfAPrivateVisitAreNotForNfz)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, NFZ) VALUES (78, 'Porada NFZ', 'T')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, NFZ) VALUES (79, 'Porada prywatna', 'N')");
    struct Case {
        std::int64_t patient;
        std::int64_t procedure;
        const char* forNfz;
    };
    // The first two pairs show that the mark follows the procedure for patient 1. The third uses
    // the NFZ procedure with private patient 2, where the payer overrides it.
    for (const Case& c : {Case{1, 78, "T"}, Case{1, 79, ""}, Case{2, 78, ""}}) {
        SCOPED_TRACE(std::to_string(c.patient) + "/" + std::to_string(c.procedure));
        auto o = Office();
        o->UtworzWizyteDozodoru(c.patient, false, 0, 0, false);
        o->UtworzProcedureDozodoru(c.procedure, 1);
        // The mark is read from the record just begun; nothing has to be saved.
        EXPECT_EQ(Trim(o->dmHistoria().Historia.FieldByName("DOKASY").AsString()), c.forNfz);
    }
}

// The day of a visit must be its outpatient or laboratory stay's day; the
// visits of other stays may move.
TEST_F(VisitContext, OnlyOutpatientAndLaboratoryStaysHoldTheVisitToTheirDay)
{
    struct Case {
        const char* kind;
        bool refused;
    };
    for (const Case& c : {Case{"A", true}, Case{"L", true}, Case{"S", false}, Case{"I", false}}) {
        SCOPED_TRACE(c.kind);
        auto o = Office();
        o->UtworzWizyteDozodoru(2, false, 0, 0, false);
        // The kind is changed on the pending stay, so all four rounds have the same visit and
        // differ in this one value.
        o->dmPobyty().Pobyty.FieldByName("RODZAJ").SetAsString(c.kind);
        // One day after the registration, the same step that is refused for an ordinary new visit.
        o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 11, 9));
        if (c.refused)
            EXPECT_THROW(o->SprawdzeniePobytuDozodoru(false), Error);
        else
            EXPECT_NO_THROW(o->SprawdzeniePobytuDozodoru(false));
    }
}

// A procedure added at a visit: today's visit gives the current time; the
// performer is the user for the medical groups, the visit's doctor for the
// others or where the unit says so; a treatment-room unit counts one
// exposure; a diagnostic unit links the visit's order.
TEST_F(VisitContext, ProcedureAtAVisitTakesTimePerformerExposureAndOrder)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (77, 'Porada')");
    // A user group and unit set-up, with the performer, exposure and order expected in the new
    // record.
    struct Case {
        const char* name;
        const char* group;
        std::int64_t unit;
        const char* settings;
        const char* unitType;
        std::int64_t performer;
        bool exposure;
        bool order;
    };
    // User 6 and the visit's doctor 5 are kept different so that the performer shows which rule
    // applied. Only registration and the unit setting lead to 5.
    const Case cases[] = {
        {"doctor", "L", 10, "", "", 6, false, false},
        {"nurse", "P", 10, "", "", 6, false, false},
        {"registration", "R", 10, "", "", 5, false, false},
        {"the unit names the visit's doctor", "L", 10, "ProceduryPrzyjmujacego=T\r\n", "", 5, false, false},
        {"treatment room", "L", 10, "", "T", 6, true, false},
        {"diagnostic unit", "L", 20, "", "", 6, false, true},
    };
    std::int64_t key = 950;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the office is created in this round, so that the office starts with the group
        // of the case.
        group_ = c.group;
        Unit(c.unit, c.unit == 20 ? "D" : "P", c.settings);
        Exec("UPDATE ZAKLADY SET TYPODDZIALU = ? WHERE KLUCZ = ?", {Variant(std::string(c.unitType)), Variant(c.unit)});
        // Every case has an order at its visit, so the missing link in units other than the
        // diagnostic one is a decision and not a lack of data.
        Order(++key, 2, "B", Day(2024, 6, 10, 8), c.unit);
        auto o = Office(c.unit);
        o->UserKey = 6;
        o->UtworzWizyteDozodoru(2, false, key, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_EQ(rp.FieldByName("ZLECENIE").AsInteger(), key);
        // The visit gets a time of its own; the record is nevertheless expected to carry the
        // clock's time.
        rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 10, 9));
        o->UtworzProcedureDozodoru(77, 1);
        TQelClientDataSet& h = o->dmHistoria().Historia;
        EXPECT_EQ(h.FieldByName("DATA").AsDateTime(), kNow) << "today's visit: the current time";
        EXPECT_EQ(h.FieldByName("OSOBA").AsInteger(), c.performer);
        // Outside a treatment room the count must be null, not 0.
        EXPECT_EQ(h.FieldByName("IL_EKSPOZYCJI").IsNull(), !c.exposure);
        if (c.exposure) {
            EXPECT_EQ(h.FieldByName("IL_EKSPOZYCJI").AsInteger(), 1);
        }
        EXPECT_EQ(h.FieldByName("ZLECENIE").IsNull(), !c.order);
        if (c.order) {
            EXPECT_EQ(h.FieldByName("ZLECENIE").AsInteger(), key);
        }
    }
}

// Office data is being edited also while the patient of a current visit is.
TEST_F(VisitContext, EditingThePatientOfTheVisitIsOfficeEditing)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    EXPECT_FALSE(o->EdycjaDozodoru());
    // Only the patient's dataset is switched to editing; the visit is saved and idle, so the
    // answer can change through the patient alone.
    o->dmPacjenci().Pacjenci.Edit();
    EXPECT_TRUE(o->EdycjaDozodoru());
    // Cancelling must end the state again, or the office would go on reporting unsaved work.
    o->dmPacjenci().Pacjenci.Cancel();
    EXPECT_FALSE(o->EdycjaDozodoru());
}

// Deleting a visit deletes its stay only when the office's unit registered
// it; another unit's stay stays, even with nothing left in it.
TEST_F(VisitContext, DeleteLeavesAStayOfAnotherUnit)
{
    // The stay is registered by unit 20, while the office works in unit 10.
    Stay(630, 2, "A", Day(2024, 6, 10, 8), 20);
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    // Confirms that the visit joined the prepared stay. With a stay of its own the rest of the
    // test would prove nothing.
    ASSERT_EQ(o->Pobyt(), 630);
    o->UsunPobytDozodoru();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = 630"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = 630"), 1);
}

// --- procedures, card, NFZ results, closing ----------------------------------------

TEST_F(VisitContext, ProcedureDatesAndPerformer)
{
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (77, 'Porada')");
    // A stay of the day before the fixed clock, so the visit belongs to a past day and its own
    // time matters.
    Stay(610, 2, "A", Day(2024, 6, 9, 8));
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, Day(2024, 6, 9), false);
    o->ZapiszPobytDozodoru(false);
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    rp.Edit();
    // Gives the visit a definite hour, the one the new record is expected to take over.
    rp.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 6, 9, 10));
    o->ZapiszPobytDozodoru(false);
    o->UserKey = 6;
    o->UtworzProcedureDozodoru(77, 1);
    TQelClientDataSet& h = o->dmHistoria().Historia;
    EXPECT_EQ(h.FieldByName("DATA").AsDateTime(), Day(2024, 6, 9, 10)) << "a visit of another day gives its time";
    EXPECT_EQ(h.FieldByName("OSOBA").AsInteger(), 6) << "a doctor performs himself";
    EXPECT_EQ(h.FieldByName("RODZAJ").AsString(), "B");

    // Midnight of 10 June is after the visit of 9 June, 10:00. This direction is refused outright,
    // without a question.
    h.FieldByName("DATA").SetAsDateTime(Day(2024, 6, 10));
    try {
        o->ZapiszProcedureDozodoru();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Data wykonania późniejsza od wizyty");
    }
    h.FieldByName("DATA").SetAsDateTime(Day(2024, 6, 8, 10));
    // Two answers for two attempts: the no makes the first return false without writing, the yes
    // lets the second through.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    EXPECT_FALSE(o->ZapiszProcedureDozodoru());
    EXPECT_EQ(answers_->questions.back(),
              Lines({"Data wykonania wcześniejsza od daty wizyty", "czy na pewno tak ma zostać ?"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE PROCEDURA = 77"), 0);
    // The record is still pending after the refusal, so the same one can be saved by simply trying
    // again.
    EXPECT_TRUE(o->ZapiszProcedureDozodoru());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE PROCEDURA = 77"), 1);

    // With BezKontroliDaty no date is checked.
    Unit(10, "P", "BezKontroliDaty=T\r\n");
    auto free = Office();
    // Binds the patient and the saved visit 1 of stay 610 step by step, without creating a new
    // visit. A new office is used so that it works with the changed unit settings.
    free->PacjentDozodoru(2, 0, 0, 0, 0, false);
    free->SetPobyt(610);
    free->dmRuchPrzychodni().RuchPrzychodniOtworz(610, 10, 1, false);
    free->UtworzProcedureDozodoru(77, 1);
    // Three days after the visit, which the earlier office would have refused.
    free->dmHistoria().Historia.FieldByName("DATA").SetAsDateTime(Day(2024, 6, 12));
    EXPECT_TRUE(free->ZapiszProcedureDozodoru());
}

// Goes through the outcomes in turn with one saved visit: no card service, no card, a cancelled
// choice, success, and a repeated attempt.
TEST_F(VisitContext, VisitAttachedToTheCareCardOnce)
{
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    const std::int64_t id = o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    // Without the cards subsystem the call fails plainly.
    try {
        o->PobytDoKartyPacjenta();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : karty pacjenta");
    }
    Cards cards;
    o->Karty = &cards;
    try {
        o->PobytDoKartyPacjenta();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak karty pacjenta");
    }
    // With two cards the office has to ask which one is meant.
    cards.cards = {{41, "Cukrzyca"}, {42, "Nadciśnienie"}};
    o->PobytDoKartyPacjenta();   // cancelled choice
    EXPECT_TRUE(cards.items.empty());
    EXPECT_EQ(cards.captions, std::vector<std::string>{"Wybierz kartę"});
    // The choice is an index from 0, so 1 stands for the second card, 42.
    cards.chosen = 1;
    o->PobytDoKartyPacjenta();
    ASSERT_EQ(cards.items.size(), 1u);
    // An item reads card:visit:type:unit, here card 42, the visit's ID_NFZ, type DB and unit 10.
    EXPECT_EQ(cards.items[0], "42:" + std::to_string(id) + ":DB:10");
    EXPECT_EQ(answers_->infos.back(), "Dołączono wizytę do karty pacjenta");
    try {
        o->PobytDoKartyPacjenta();
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Wizyta jest już dołączona do karty");
    }
    // The refused second attempt added nothing.
    EXPECT_EQ(cards.items.size(), 1u);
}

// Two lists are kept apart: the database stores all the codes received, while the office shows
// only those left by the unit's settings. The closing step has to compare like with like, or it
// would rewrite the visit each time.
TEST_F(VisitContext, NfzResultsStoreEveryCodeAndTheOfficeListTheUnitsFilter)
{
    Unit(10, "P", "BezKontroliDaty=T\r\nTestowanieICD9DoNFZ=T\r\n");
    auto o = Office();
    o->UtworzWizyteDozodoru(2, false, 0, 0, false);
    o->ZapiszPobytDozodoru(false);
    const std::int64_t id = o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    // With these settings only 5001 is to be shown; the other three are stored but hidden.
    checks_.codes = "3007;4022;4023;5001";
    o->PobierzBledyNFZ();
    EXPECT_EQ(Trim(Value("SELECT BLEDY_NFZ FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString()),
              "3007;4022;4023;5001");
    EXPECT_EQ(o->BledyDlaNFZ_wizyta, "5001");
    // A difference of dates is in days, and 86400 turns it into seconds. The stamp is expected 5
    // seconds after the clock's time, with a tolerance for rounding.
    EXPECT_NEAR((Value("SELECT SPRAWDZONO_NFZ FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsDateTime() - kNow) *
                    86400.0,
                5.0, 0.01);
    // While the visit is being edited the codes are only listed, not written.
    TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
    rp.Edit();
    checks_.codes = "5002";
    o->PobierzBledyNFZ();
    EXPECT_EQ(o->BledyDlaNFZ_wizyta, "5002");
    // The user's edit must survive the check: a write here would have to post or discard
    // unfinished changes.
    EXPECT_EQ(rp.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Trim(Value("SELECT BLEDY_NFZ FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString()),
              "3007;4022;4023;5001");
    rp.Cancel();
    // The check is repeated with the codes already stored, so the closing below finds the office
    // and the database in agreement.
    checks_.codes = "3007;4022;4023;5001";
    o->PobierzBledyNFZ();
    // Closing compares the stored list with the codes before the filters:
    // nothing to write, and the visit closes.
    const auto changed = Value("SELECT ZMIENIANO FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)});
    o->ZamknijPobyt(false);
    // The change stamp is the same as before, which shows that closing did not write the visit.
    EXPECT_EQ(Value("SELECT ZMIENIANO FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsString(),
              changed.AsString());
    EXPECT_EQ(o->Wizyta(), 0);
    EXPECT_EQ(o->Pobyt(), 0);
    // Closing the visit leaves the patient bound; only ZamknijWszystko releases the patient as
    // well.
    EXPECT_EQ(o->Pacjent(), 2);
    EXPECT_FALSE(o->dmRuchPrzychodni().RuchPrzychodni.Active());
    EXPECT_FALSE(o->EdycjaDozodoru());
    o->ZamknijWszystko(false);
    EXPECT_EQ(o->Pacjent(), 0);

    // Binding the patient again finds the day's visit.
    o->PacjentDozodoru(2, 0, 0, 0, 0, false);
    EXPECT_EQ(o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger(), id);
    EXPECT_GT(o->Wizyta(), 0);
    // The examination is opened along with the visit, so the two modules must name the same
    // record.
    EXPECT_EQ(o->dmBadanie()->KluczHistorii(),
              o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("BADANIE").AsInteger());
}

// The office binds a patient to the day's visit whether it is given the
// visit's stay alone or nothing; with the stay and the visit, that visit.
TEST_F(VisitContext, BindingByTheStayAloneFindsTheDaysVisit)
{
    auto first = Office();
    first->UtworzWizyteDozodoru(2, false, 0, 0, false);
    first->ZapiszPobytDozodoru(false);
    const std::int64_t id = first->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    const std::int64_t stay = first->Pobyt(), visit = first->Wizyta();
    ASSERT_GT(visit, 0);
    // The creating office is gone before the others bind, so they can find the visit only in the
    // database.
    first.reset();
    struct Case {
        std::int64_t stay, visit;
    };
    // Nothing given, the stay alone, and the stay with the visit: all three must end at the same
    // visit, with both keys filled in.
    for (const Case& c : {Case{0, 0}, Case{stay, 0}, Case{stay, visit}}) {
        SCOPED_TRACE(testing::Message() << c.stay << "/" << c.visit);
        auto o = Office();
        o->PacjentDozodoru(2, c.stay, c.visit, 0, 0, false);
        EXPECT_EQ(o->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ID_NFZ").AsInteger(), id);
        EXPECT_EQ(o->Pobyt(), stay);
        EXPECT_EQ(o->Wizyta(), visit);
    }
}

// Binding a patient may create and even save a visit by itself, depending on the unit's settings.
// Created and saved are checked separately, as one does not imply the other.
TEST_F(VisitContext, BindingCreatesTheVisitOnlyWhereTheUnitSaysSo)
{
    struct Case {
        const char* name;
        const char* settings;
        std::int64_t osoba;
        bool created;
        bool saved;
    };
    // The third and fourth rows have automatic creation switched on and still expect no visit: one
    // lacks a receiving person, the other admits visits from registration only.
    const Case cases[] = {
        {"no automatic visit", "", 5, false, false},
        {"automatic visit", "AutomatyczneUtworzenieWizyty=T\r\n", 5, true, false},
        {"automatic visit without a receiving person", "AutomatyczneUtworzenieWizyty=T\r\n", 0, false, false},
        {"only from registration", "AutomatyczneUtworzenieWizyty=T\r\nTylkoZRejestracji=T\r\n", 5, false, false},
        {"automatic save", "AutomatyczneUtworzenieWizyty=T\r\nAutomatycznyZapisWizyty=T\r\n", 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case saves a visit, and binding would find a leftover visit instead of creating
        // one, so each round starts empty.
        Exec("DELETE FROM HISTORIA");
        Exec("DELETE FROM RUCHPRZYCHODNI");
        Exec("DELETE FROM POBYTY");
        Unit(10, "P", c.settings);
        auto o = Office();
        o->FieldByName("OsobaPrzyjmujaca").SetAsInteger(c.osoba);
        o->PacjentDozodoru(2, 0, 0, 0, 0, false);
        EXPECT_EQ(o->Pacjent(), 2);
        // A visit number above 0 shows that a visit exists in the office, saved or not; the next
        // line looks at the database.
        EXPECT_EQ(o->Wizyta() > 0, c.created);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE PACJENT = 2") > 0, c.saved);
    }
}

} // namespace
