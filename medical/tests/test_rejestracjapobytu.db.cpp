// The registration desk on a database made by the updater's scripts: a
// patient bound to the day's stay of the unit or to a new one filled from an
// order, the stay's register-book number (a new year, the first of a book,
// two desks at once), the referral-date check, and new orders filled from a
// visit or a stay.
#include "oVovarevared.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "support/RegisterDatabaseTest.h"
#include "support/WriterRace.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using namespace qel;

namespace {

// Hours and minutes become a fraction of the 1440 minutes of a day: 9:15 is 555 / 1440.
TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

// Fixture of a registration desk: two units, one staff member and three patients insured in branch
// 07. Desk builds the window object under test and Stay puts rows straight into POBYTY, past the
// numbering, so a test can set up a book in whatever state it needs.
class Registration : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (40, 'Rejestracja', 'R', '[Domyslne]')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (41, 'Rejestracja druga', 'R', '[Domyslne]')");
        // KASACHORYCH is what makes these patients NFZ ones; a patient added without it is treated
        // as private.
        for (int k = 1; k <= 3; ++k)
            Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, KASACHORYCH) VALUES (?, 'Pacjent', ?, ?, '07')",
                 {Variant(k), Variant("Nr" + std::to_string(k)), Variant("8001011234" + std::to_string(k))});
        // These settings come back in the expected values: "1" as the visit type of an NFZ stay
        // and 77 as the referring firm of an order made from a visit.
        variables_.WriteAsString("Domyslne", "KCh", "07");
        variables_.WriteAsString("Wskazniki", "TYPWIZYTYDLANFZ", "1");
        variables_.WriteAsString("Firma", "Klucz", "77");
        // The scripted answers replace the current user interaction for the length of the test.
        // The former one is kept to be put back in TearDown, otherwise the next test would run
        // with this script.
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override { SetUserInteraction(previous_); }

    // Builds a desk for one unit and staff member 5. Passing another system puts the desk on a
    // second database connection, as a second workstation would be; without it the fixture's own
    // is used.
    std::unique_ptr<TobjPrzychodni> Desk(TDateTime day, std::int64_t unit = 40, TdmSystem* system = nullptr)
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        // The day is captured by value because the clock is called after this method has returned.
        // Half a day is added to the time given, so for 9:00 it shows 21:00, still on the same
        // date.
        k.Zegar = [day] { return day + 0.5; };
        k.GrupaUzytkownika = "R";
        auto o = std::make_unique<TobjPrzychodni>(system ? *system : *system_, k);
        o->SetState("REJESTRACJAPRZYCHODNI");
        o->SetZaklad(unit);
        o->SetOsoba(5);
        // The two dates differ on purpose: DataPobytu keeps the time of day, while "DataPrzyjecia"
        // gets the bare date, as typed in the window.
        o->DataPobytu = day;
        o->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(DateOf(day)));
        return o;
    }
    // Inserts an outpatient stay (RODZAJ 'A'). The book year is given apart from the date, so a
    // stay dated 2024 can still carry 2023. A number of 0 is stored as NULL, that is, not numbered
    // yet.
    void Stay(std::int64_t key, std::int64_t patient, TDateTime at, int year, int number, std::int64_t unit = 40)
    {
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD, ZGL_NUMER) VALUES (?, ?, 'A', "
             "?, ?, ?, ?)",
             {Variant(key), Variant(patient), Variant::FromDateTime(at), Variant(year), Variant(unit),
              number ? Variant(number) : Variant()});
    }
    std::int64_t Int(const std::string& sql, const std::vector<Variant>& p = {}) { return Value(sql, p).AsInteger(); }

    TQelParamList variables_;
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\n"};
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(Registration, BindsTheDaysStayOrStartsOneFromTheOrderAndSavesItNumbered)
{
    const TDateTime day = Day(2024, 3, 5, 9);
    // Patient 1 has a stay today and patient 2 one from yesterday, so the first must be bound and
    // the second must get a new stay. Their numbers, 4 and 5, are the book so far.
    Stay(500, 1, day, 2024, 4);
    Stay(501, 2, Day(2024, 3, 4, 9), 2024, 5);   // yesterday's
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DATA, NA_KIEDY, WYK_ZAKLAD, PODSTAWA, SKR_LEK_NI, CHOROBA) "
         "VALUES (900, 2, 'B', 'D', ?, ?, 40, 'S', 'Nowak Adam', 'J20')",
         {Variant::FromDateTime(day), Variant::FromDateTime(day)});

    auto desk = Desk(day);
    // A stay key of 0 asks for the day's stay to be looked up, and the last argument is the order
    // to fill a new one from, 0 for none.
    desk->PacjentRejestracji(1, 0, true, false, 0);
    EXPECT_EQ(desk->Pacjent(), 1);
    EXPECT_EQ(desk->Pobyt(), 500) << "today's stay in the unit";
    EXPECT_EQ(desk->dmPobyty().Pobyty.State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(desk->dmZlecenia().Zlecenia.Active()) << "the patient's orders are open";

    desk->PacjentRejestracji(2, 0, true, false, 900);
    const std::int64_t stay = desk->Pobyt();
    ASSERT_GT(stay, 0);
    EXPECT_NE(stay, 501);
    EXPECT_EQ(Value("SELECT SKR_LEK_NI FROM POBYTY WHERE KLUCZ = ?", {Variant(stay)}).AsString(), "Nowak Adam")
        << "filled from the order";
    EXPECT_EQ(Value("SELECT CHOROBAZAS1 FROM POBYTY WHERE KLUCZ = ?", {Variant(stay)}).AsString(), "J20");
    // NUMERYKSIAG is empty at the start, so the number comes from the stays themselves: the
    // highest of 2024 in the unit is 5, the new one gets 6, and the counter row is written with
    // the same 6.
    EXPECT_EQ(Int("SELECT ZGL_NUMER FROM POBYTY WHERE KLUCZ = ?", {Variant(stay)}), 6)
        << "the book of the unit's outpatient stays goes on";
    EXPECT_EQ(Int("SELECT NUMER FROM NUMERYKSIAG WHERE ROK = 2024 AND ZAKLAD = 40 AND RODZAJ = 'A'"), 6);

    // Without saving at once the new stay waits in the dataset.
    desk->PacjentRejestracji(3, 0, false, false, 0);
    // Key 0 with neither a stay of the day nor an order starts nothing, in the dataset or in the
    // table. The tests that want a new stay without an order pass -1 instead.
    EXPECT_NE(desk->dmPobyty().Pobyty.State(), TDataSetState::dsInsert) << "no order, no stay of the day: none made";
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POBYTY WHERE PACJENT = 3"), 0);
}

// The date a new stay or visit is given: the one the calling window set,
// else by the state: at the desk the day typed, today's at the server's
// time; in the office and the treatment room the day typed; elsewhere none.
TEST_F(Registration, StayDateByTheCallerOrTheState)
{
    const TDateTime typed = Day(2024, 3, 5);
    // A marker and not a date: the table cannot hold the server's time, which is known only when
    // the case runs.
    const TDateTime kServer = -1;   // the database server's current time
    struct Case {
        const char* state;
        TDateTime given;      // DataPobytu set by the window
        TDateTime admission;  // "DataPrzyjecia"; kServer: the server's today
        TDateTime expected;
    };
    // In the first two rows the window's date wins over the typed one, even when it lies on
    // another day. The third and fourth differ only in the admission day: a past day stays at
    // midnight, today's gets the current time.
    const Case cases[] = {
        {"REJESTRACJAPRZYCHODNI", Day(2024, 3, 5, 9, 15), typed, Day(2024, 3, 5, 9, 15)},
        {"DOZODORLEKARSKI", Day(2024, 3, 4, 11), typed, Day(2024, 3, 4, 11)},
        {"REJESTRACJAPRZYCHODNI", 0, typed, typed},
        {"REJESTRACJAPRZYCHODNI", 0, kServer, kServer},
        {"DOZODORLEKARSKI", 0, typed, typed},
        {"ZABIEGOWODIAGNOSTYCZNY", 0, typed, typed},
        {"IZBAPRZYJEC", 0, typed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + (c.given ? " given" : "") + (c.admission == kServer ? " today" : ""));
        auto desk = Desk(typed);
        // Desk has already set a state and a stay date, so both are replaced here; a given date of
        // 0 clears the one from Desk and lets the state decide.
        desk->SetState(c.state);
        desk->DataPobytu = c.given;
        // Read before the call under test, so that the difference below is just the time the call
        // took. RDB$DATABASE is Firebird's one-row table, used to select a single expression.
        const TDateTime server = Value("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE").AsDateTime();
        desk->FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(c.admission == kServer ? DateOf(server)
                                                                                                : c.admission));
        const TDateTime d = desk->GetDataPobytu();
        // The factor 86400 turns days into seconds, and a minute is allowed for the call. The
        // desk's own clock stands at noon of 5 March 2024, so taking the time from there would
        // fail too.
        if (c.expected == kServer)
            EXPECT_NEAR((d - server) * 86400.0, 0.0, 60.0) << "the server's time, not midnight";
        else
            EXPECT_EQ(d, c.expected);
    }
}

// A stay opened at the desk takes the date and the payer: an NFZ patient
// the branch of his fund and the NFZ visit type, anyone else the private
// payer; both on the basis "B".
TEST_F(Registration, ANewStayTakesTheDateAndThePayerOfThePatient)
{
    // No KASACHORYCH here, so this patient falls to the private payer.
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (4, 'Pacjent', 'Prywatny', '80010112350')");
    struct Case {
        std::int64_t patient;
        std::string payer;   // PODSTAWA|DOK_UBEZP_TYP_INSTYTUCJI|DOK_UBEZP_ODDZIAL_NFZ|TYPWIZYTY
    };
    // An empty place between the bars is an expected blank: the private stay has neither a branch
    // nor a visit type.
    for (const Case& c : {Case{1, "B|N|07|1"}, Case{4, "B|P||"}}) {
        SCOPED_TRACE(c.patient);
        auto desk = Desk(Day(2024, 3, 5, 9, 15));
        // With -1 a new stay is started whatever the day holds, and without saving it remains in
        // the dataset, where the fields are read before anything reaches the table.
        desk->PacjentRejestracji(c.patient, -1, false, false, 0);
        TQelClientDataSet& pb = desk->dmPobyty().Pobyty;
        ASSERT_EQ(pb.State(), TDataSetState::dsInsert);
        EXPECT_EQ(pb.FieldByName("ZGL_DATA").AsDateTime(), Day(2024, 3, 5, 9, 15));
        std::string payer;
        // The separator is left out while the text is empty, which works because PODSTAWA, the
        // first field, is "B" in both cases. For the private patient the two blanks at the end
        // give "B|P||".
        for (const char* n : {"PODSTAWA", "DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "TYPWIZYTY"})
            payer += (payer.empty() ? "" : "|") + Trim(pb.FieldByName(n).AsString());
        EXPECT_EQ(payer, c.payer);
    }
}

// A stay without a number gets the highest of its book plus one, while one that already has a
// number takes it along when its date moves it to another year's book. The counter in NUMERYKSIAG
// must follow in both situations.
TEST_F(Registration, StayNumberOfTheBook)
{
    struct Case {
        const char* name;
        TDateTime zgl;
        int keptYear;      // ZGL_ROK stored on the stay, 0 none
        int keptNumber;    // ZGL_NUMER stored on the stay, 0 none
        int otherNumber;   // a stay of the same unit and year already numbered, 0 none
        int expectedYear;
        int expectedNumber;
    };
    const Case cases[] = {
        {"first of the year's book", Day(2024, 1, 8, 10), 0, 0, 0, 2024, 1},
        {"after the highest of the year", Day(2024, 1, 8, 10), 0, 0, 17, 2024, 18},
        {"a new year keeps the number", Day(2024, 1, 2, 10), 2023, 9, 0, 2024, 9},
    };
    int key = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays and counters are both cleared, since either one left from the case before would
        // raise the next number.
        Exec("DELETE FROM POBYTY");
        Exec("DELETE FROM NUMERYKSIAG");
        // The other stay is a day earlier but in the same unit and year, so 17 there makes 18
        // here.
        if (c.otherNumber)
            Stay(++key, 2, c.zgl - 1, c.expectedYear, c.otherNumber);
        const int mine = ++key;
        Stay(mine, 1, c.zgl, c.keptYear, c.keptNumber);
        auto desk = Desk(c.zgl);
        desk->PacjentRejestracji(1, mine, false, true, 0);
        // The save is made on a stay in edit state, as when a clerk has opened it for changes.
        desk->dmPobyty().Pobyty.Edit();
        desk->ZapiszPobytRejestracji(false);
        EXPECT_EQ(Int("SELECT ZGL_ROK FROM POBYTY WHERE KLUCZ = ?", {Variant(mine)}), c.expectedYear);
        EXPECT_EQ(Int("SELECT ZGL_NUMER FROM POBYTY WHERE KLUCZ = ?", {Variant(mine)}), c.expectedNumber);
        // With a kept number the counter is set to that number, 9 in the last case, so that the
        // book goes on from 10.
        EXPECT_EQ(Int("SELECT NUMER FROM NUMERYKSIAG WHERE ROK = ? AND ZAKLAD = 40 AND RODZAJ = 'A'",
                      {Variant(c.expectedYear)}),
                  c.expectedNumber);
    }
}

TEST_F(Registration, AKeptNumberTakenInTheNewYearsBookIsRefused)
{
    // Number 9 of 2024 is already taken by patient 2, and the stay of patient 1 would bring its 9
    // over from the 2023 book.
    Stay(700, 2, Day(2024, 1, 2, 8), 2024, 9);
    Stay(701, 1, Day(2024, 1, 2, 10), 2023, 9);
    auto desk = Desk(Day(2024, 1, 2, 10));
    desk->PacjentRejestracji(1, 701, false, true, 0);
    desk->dmPobyty().Pobyty.Edit();
    EXPECT_THROW(desk->ZapiszPobytRejestracji(true), std::exception);
    EXPECT_EQ(Int("SELECT ZGL_ROK FROM POBYTY WHERE KLUCZ = 701"), 2023) << "nothing written";
    // The table was empty before, so a row found here would mean that the counter was committed
    // apart from the refused stay.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM NUMERYKSIAG"), 0) << "the counter rolled back with the stay";
}

TEST_F(Registration, AReferralAfterTheStayDayStopsAManualSaveOnly)
{
    const TDateTime day = Day(2024, 3, 5, 9);
    // The stay starts without a number, which makes it visible below whether a save went through:
    // refused it has none, saved it has 1.
    Stay(500, 1, day, 2024, 0);
    auto desk = Desk(day);
    desk->PacjentRejestracji(1, 500, false, true, 0);
    TQelClientDataSet& pb = desk->dmPobyty().Pobyty;
    pb.Edit();
    // The referral is dated the day after the stay, which a manual save (false) refuses and an
    // automatic one (true) lets pass.
    pb.FieldByName("SKR_DATA").SetAsDateTime(Day(2024, 3, 6));
    // A try block is used instead of EXPECT_THROW because the message text is checked as well.
    try {
        desk->ZapiszPobytRejestracji(false);
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Data skierowania późniejsza od daty wizyty");
    }
    EXPECT_EQ(Int("SELECT COALESCE(ZGL_NUMER, 0) FROM POBYTY WHERE KLUCZ = 500"), 0);
    // After the refusal the dataset stays in edit with the typed values, so the second save works
    // on the same late referral date.
    EXPECT_EQ(pb.State(), TDataSetState::dsEdit);
    desk->ZapiszPobytRejestracji(true);
    EXPECT_EQ(Int("SELECT ZGL_NUMER FROM POBYTY WHERE KLUCZ = 500"), 1);
}

// Two desks register the first stays of a unit at once: the second waits
// on the first one's counter, fails when it commits and, saved again,
// takes the next number.
TEST_F(Registration, TwoDesksNeverGiveTheSameNumber)
{
    const TDateTime day = Day(2024, 3, 5, 9);
    // A second connection has its own transactions, without which the two saves could not block
    // each other. It is declared before the system and the desk that use it and is therefore
    // destroyed after them.
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    auto first = Desk(day);
    auto second = Desk(day, 40, &otherSystem);
    // Both stays are prepared before either is saved, so neither desk knows of the other's when
    // the race begins.
    first->PacjentRejestracji(1, -1, false, false, 0);
    second->PacjentRejestracji(2, -1, false, false, 0);
    ASSERT_EQ(second->dmPobyty().Pobyty.State(), TDataSetState::dsInsert);
    // Both saves run against each other on their own connections, and the result is the failure of
    // the second one, empty if it succeeded.
    const std::optional<std::string> failure = RunWriterRace(
        *db_, *system_,
        [&] {
            first->ZapiszPobytRejestracji(true);
        },
        *other, [&] { second->ZapiszPobytRejestracji(true); }, {"INSERT INTO", "UPDATE"});
    ASSERT_TRUE(failure.has_value()) << "the second save went through";
    // The refused save must leave no row behind, while its data wait in the dataset, still in
    // insert state, to be saved again without typing.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POBYTY WHERE PACJENT = 2"), 0);
    EXPECT_EQ(second->dmPobyty().Pobyty.State(), TDataSetState::dsInsert);
    second->ZapiszPobytRejestracji(true);
    EXPECT_EQ(Int("SELECT ZGL_NUMER FROM POBYTY WHERE PACJENT = 1"), 1);
    // The repeated save reads the counter that the first desk has committed by now, so it gets 2
    // and not 1.
    EXPECT_EQ(Int("SELECT ZGL_NUMER FROM POBYTY WHERE PACJENT = 2"), 2);
}

// Two desks making the day's visits of two patients in one unit at the same
// moment, round after round: a refused save is saved again, and no register
// number is ever given twice.
TEST_F(Registration, TwoDesksMakingVisitsAtOnceForAHundredRoundsNeverRepeatANumber)
{
    const TDateTime day = Day(2024, 3, 5, 9);
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    auto first = Desk(day);
    auto second = Desk(day, 40, &otherSystem);
    constexpr int kRounds = 100;
    // A patient has one visit a day: two new patients every round.
    for (int k = 1; k <= 2 * kRounds; ++k)
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, KASACHORYCH) VALUES (?, 'Kolejny', ?, '07')",
             {Variant(1000 + k), Variant("Nr" + std::to_string(k))});
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Round 0 takes patients 1001 and 1002, round 99 takes 1199 and 1200, which are the 200
        // added above.
        first->PacjentRejestracji(1001 + 2 * round, -1, false, false, 0);
        second->PacjentRejestracji(1002 + 2 * round, -1, false, false, 0);
        const std::optional<std::string> failure = RunWriterRace(
            *db_, *system_, [&] { first->ZapiszPobytRejestracji(true); }, *other,
            [&] { second->ZapiszPobytRejestracji(true); }, {"INSERT INTO", "UPDATE"});
        // A refusal is expected and not an error, provided that the stay is still in the dataset
        // and goes through when saved once more.
        if (failure) {
            ++refused;
            ASSERT_EQ(second->dmPobyty().Pobyty.State(), TDataSetState::dsInsert) << *failure;
            second->ZapiszPobytRejestracji(true);
        }
        ASSERT_EQ(second->dmPobyty().Pobyty.State(), TDataSetState::dsBrowse);
    }
    // The four figures together show an unbroken book: 200 stays with 200 different numbers from 1
    // to 200 leave room for neither a repeat nor a gap.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM POBYTY WHERE ZGL_ZAKLAD = 40"), 2 * kRounds);
    EXPECT_EQ(Int("SELECT COUNT(DISTINCT ZGL_NUMER) FROM POBYTY WHERE ZGL_ZAKLAD = 40"), 2 * kRounds);
    EXPECT_EQ(Int("SELECT MIN(ZGL_NUMER) FROM POBYTY WHERE ZGL_ZAKLAD = 40"), 1);
    EXPECT_EQ(Int("SELECT MAX(ZGL_NUMER) FROM POBYTY WHERE ZGL_ZAKLAD = 40"), 2 * kRounds);
    // The race was real: the second desk waited on the first every round.
    EXPECT_EQ(refused, kRounds);
}

// The same stay saved at two desks: the later save is refused with the stays
// module's words and keeps what was typed there.
TEST_F(Registration, AStayChangedAtAnotherDeskIsNotOverwritten)
{
    const TDateTime day = Day(2024, 3, 5, 9);
    Stay(900, 1, day, 2024, 1);
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    auto first = Desk(day);
    auto second = Desk(day, 40, &otherSystem);
    // Both desks must read the stay before the first one saves; the second then holds values that
    // are out of date by the time it writes.
    first->PacjentRejestracji(1, 900, false, false, 0);
    second->PacjentRejestracji(1, 900, false, false, 0);
    TQelClientDataSet& a = first->dmPobyty().Pobyty;
    TQelClientDataSet& b = second->dmPobyty().Pobyty;
    // Checked before the edits, since a desk bound to another stay would make the conflict below
    // meaningless.
    ASSERT_EQ(a.FieldByName("KLUCZ").AsInteger(), 900);
    ASSERT_EQ(b.FieldByName("KLUCZ").AsInteger(), 900);
    a.Edit();
    a.FieldByName("CHOROBAZAS1").SetAsString("J06");
    first->ZapiszPobytRejestracji(true);
    b.Edit();
    b.FieldByName("CHOROBAZAS1").SetAsString("I10");
    try {
        second->ZapiszPobytRejestracji(true);
        ADD_FAILURE() << "the second save went through";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Dane pobytu zostały zmienione lub usunięte przez innego użytkownika w czasie edycji.\n\r"
                  "Wprowadzone zmiany nie zostały zapisane i pozostają w oknie; po anulowaniu edycji dane zostaną "
                  "odczytane na nowo.");
    }
    // What was typed at the second desk is still in its dataset, and the table keeps what the
    // first desk saved.
    EXPECT_EQ(b.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Trim(b.FieldByName("CHOROBAZAS1").AsString()), "I10");
    EXPECT_EQ(Value("SELECT TRIM(CHOROBAZAS1) FROM POBYTY WHERE KLUCZ = 900").AsString(), "J06");
}

// Fills one order twice, from a visit and then from a stay. The datasets are built in memory with
// just the columns involved, and the order keeps its values between the calls, so the second half
// starts from the results of the first.
TEST_F(Registration, OrdersFilledFromAVisitOrAStay)
{
    auto desk = Desk(Day(2024, 3, 5, 9));
    TQelClientDataSet visit;
    // The columns have to be added before CreateDataSet, which makes the dataset from them.
    for (const char* n : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "TYPWIZYTY", "PROGRAMMED", "CHOROBAZAS1"})
        visit.AddField(n, TFieldType::ftString, 10);
    for (const char* n : {"ZAKLAD", "PRZ_OSOBA"})
        visit.AddField(n, TFieldType::ftInteger);
    visit.AddField("PRZ_DATA", TFieldType::ftDateTime);
    visit.CreateDataSet();
    visit.Append();
    visit.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
    visit.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString("07");
    visit.FieldByName("TYPWIZYTY").SetAsString("1");
    visit.FieldByName("ZAKLAD").SetAsInteger(40);
    visit.FieldByName("PRZ_OSOBA").SetAsInteger(5);
    // The time is set on purpose: the order is expected to get the day alone.
    visit.FieldByName("PRZ_DATA").SetAsDateTime(Day(2024, 3, 5, 14, 30));
    visit.FieldByName("CHOROBAZAS1").SetAsString("J20");
    visit.Post();

    TQelClientDataSet order;
    for (const char* n : {"DOK_UBEZP_TYP_INSTYTUCJI", "PODSTAWA", "DOK_UBEZP_ODDZIAL_NFZ", "TYPWIZYTY", "PROGRAMMED",
                          "CHOROBA"})
        order.AddField(n, TFieldType::ftString, 10);
    for (const char* n : {"SKR_FIRMA", "SKR_ZAKLAD", "SKR_OSOBA"})
        order.AddField(n, TFieldType::ftInteger);
    order.AddField("SKR_DATA", TFieldType::ftDateTime);
    order.CreateDataSet();
    order.Append();
    // A diagnosis already in the order, to show that the one from the visit replaces it.
    order.FieldByName("CHOROBA").SetAsString("R51");
    // The visit has no PODSTAWA or referring columns of its own: the basis becomes "S", the firm
    // comes from the settings (77), and the unit and person come from the visit's ZAKLAD and
    // PRZ_OSOBA.
    desk->ZlecenieZDozodoru(visit, order);
    EXPECT_EQ(order.State(), TDataSetState::dsInsert) << "left for the orders module to save";
    EXPECT_EQ(order.FieldByName("PODSTAWA").AsString(), "S");
    EXPECT_EQ(order.FieldByName("SKR_DATA").AsDateTime(), Day(2024, 3, 5)) << "the visit's day at midnight";
    EXPECT_EQ(order.FieldByName("SKR_FIRMA").AsInteger(), 77);
    EXPECT_EQ(order.FieldByName("SKR_ZAKLAD").AsInteger(), 40);
    EXPECT_EQ(order.FieldByName("SKR_OSOBA").AsInteger(), 5);
    EXPECT_EQ(order.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString(), "07");
    EXPECT_EQ(order.FieldByName("CHOROBA").AsString(), "J20");

    // From a stay without a referral date nor diagnosis: the order keeps its own.
    TQelClientDataSet stay;
    for (const char* n : {"DOK_UBEZP_TYP_INSTYTUCJI", "PODSTAWA", "DOK_UBEZP_ODDZIAL_NFZ", "TYPWIZYTY", "PROGRAMMED",
                          "CHOROBAZAS1"})
        stay.AddField(n, TFieldType::ftString, 10);
    for (const char* n : {"SKR_FIRMA", "SKR_ZAKLAD", "SKR_OSOBA"})
        stay.AddField(n, TFieldType::ftInteger);
    stay.AddField("SKR_DATA", TFieldType::ftDateTime);
    stay.CreateDataSet();
    stay.Append();
    stay.FieldByName("PODSTAWA").SetAsString("B");
    stay.FieldByName("SKR_FIRMA").SetAsInteger(12);
    // A diagnosis of blanks counts as none and must not wipe out the one in the order.
    stay.FieldByName("CHOROBAZAS1").SetAsString("  ");
    stay.Post();
    // Changed from the 5 March left by the first call, so that a kept date can be told from one
    // that was filled in again.
    order.FieldByName("SKR_DATA").SetAsDateTime(Day(2024, 2, 1));
    desk->ZlecenieZRejestracji(stay, order);
    EXPECT_EQ(order.FieldByName("PODSTAWA").AsString(), "B");
    EXPECT_EQ(order.FieldByName("SKR_FIRMA").AsInteger(), 12);
    // Unlike the date and the diagnosis, an empty referring unit is carried over: the 40 from the
    // visit becomes NULL.
    EXPECT_TRUE(order.FieldByName("SKR_ZAKLAD").IsNull());
    EXPECT_EQ(order.FieldByName("SKR_DATA").AsDateTime(), Day(2024, 2, 1));
    EXPECT_EQ(order.FieldByName("CHOROBA").AsString(), "J20");
}

} // namespace
