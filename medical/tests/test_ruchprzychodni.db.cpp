// Clinic visits on a database made by the updater's scripts: the NFZ
// numbering (also by two workstations at once), the insurance rules, the
// NFZ checks' codes, the delete test and what a delete releases, the
// previous-visit summary and insurance, and the visit's calculated texts.
#include "dRuchPrzychodni.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "WizytyPola.h"
#include "dSystem.h"
#include "oDaneWizytyPrzychodni.h"
#include "oTestyNFZiPodpisu.h"
#include "support/RegisterDatabaseTest.h"
#include "support/WriterRace.h"
#include "support/NullVisit.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Builds a TDateTime as a whole day number plus h/24, so Day(2024, 6, 10, 9) is that day plus
// 0.375. Callers add minutes as fractions of 1440 and step back by subtracting whole days.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

// A visit object that records the guard calls and keeps one stored
// insurance answer.
// A visit object that notes the actions asked of it and answers the
// insurance question as the test sets it.
class VisitObject : public test::NullVisit {
public:
    // Tags in the order the module made the calls. Tests compare the whole vector or expect it
    // empty, so recording one more action here changes what they see.
    std::vector<std::string> calls;
    // Text that AkcjaBeforeDelete throws; while it is empty the object lets a delete pass.
    std::string refuseDelete;
    // What Pobierz_EWUS answers. It is false unless a test sets it, so by default no stored answer
    // reaches a visit.
    bool answerStored = false;
    // Counts the questions whatever the answer was. It adds up over all modules of a test, because
    // they share one visit object.
    int ewusAsked = 0;

    // Records and never refuses, so an edit that stops in a test was stopped by something other
    // than this object.
    void AkcjaBeforeEdit(std::int64_t, std::int64_t, std::int64_t, bool, bool, int, bool, bool, bool,
                         const std::string&, bool) override
    {
        calls.push_back("edit");
    }
    // The tag is recorded before the throw, so a refused delete still shows in calls.
    void AkcjaBeforeDelete(std::int64_t, std::int64_t, std::int64_t, bool, bool, int, bool,
                           const std::string&) override
    {
        calls.push_back("delete");
        if (!refuseDelete.empty())
            throw Error(refuseDelete);
    }
    // Of all the arguments the first flag alone chooses the tag; the save test expects it to be
    // true for a new NFZ visit.
    void AkcjaAfterPost(bool r, int, bool, bool, const std::string&) override
    {
        calls.push_back(r ? "afterpost settlement" : "afterpost");
    }
    bool Pobierz_EWUS(std::int64_t, TDateTime) override
    {
        ++ewusAsked;
        return answerStored;
    }
    // Writes a one-day confirmation: DateOf drops the time, so for 10 June 9:00 both the start and
    // the end become 10 June 0:00. That meets the rule that a "W" document must cover exactly the
    // visit's day.
    void DaneZEwusDoDataSeta(TQelClientDataSet& ds, TDateTime data) override
    {
        ds.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("W");
        ds.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString("EL");
        ds.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(DateOf(data));
        ds.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(DateOf(data));
    }
};

// NFZ checks that fail with fixed codes.
class FixedChecks : public SprawdzeniaNFZ {
public:
    // First part of the check's result. A test that leaves it empty and fills no main diagnosis
    // gets an empty result.
    std::string codes;
    // The surname found in the patient fields handed to the check, which shows that the module
    // passed on the row of its Pacjenci dataset.
    std::string seenPatient;
    // The result depends on the visit as well as on codes: "W12" with a filled CHOROBAZAS1 gives
    // "W12;R1", with a blank one "W12". A test can thus tell that the check saw the visit's own
    // values.
    std::string TestNFZWizyty(TQelFields& pacjent, TQelFields& wizyta) override
    {
        seenPatient = pacjent.TextOf("NAZWISKO");
        return codes + (Trim(wizyta.TextOf("CHOROBAZAS1")).empty() ? "" : ";R1");
    }
    // Echoes its input, so "W12" in scope "A" reads "[A] W12" and needs no dictionary of
    // descriptions.
    std::string OpisyBledowNFZ(const std::string& kody, const std::string& zakres, const std::string&) override
    {
        return "[" + zakres + "] " + kody;
    }
};

// Every test starts with two units, two patients and two doctors, and no visits. The checks, the
// visit object and the scripted answers belong to the fixture, and the modules built by Module()
// work with them. The tests either save through a module and read the table back, or plant rows
// with StoredVisit and see what the module makes of them.
class RuchPrzychodni : public qel::test::RegisterDatabaseTest {
protected:
    // The base setup runs first, because the rows below go into the database it prepares.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // POZ_TYP 'P' makes new advice ranges of unit 10 take type "1". Unit 11 has no POZ_TYP and
        // gets "0".
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, POZ_TYP) VALUES (10, 'Poradnia', 'R', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (11, 'Gabinet', 'R')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        // NewVisit admits with doctor 5; doctor 6 is there for the tests that need a visit by
        // somebody else.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (5, 'Lis', 'Ewa', 'LE')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wrona', 'Piotr')");
        // A plain pointer to a fixture member. The modules are locals of the test bodies, so they
        // are gone before the checks are.
        context_.Nfz = &checks_;
        // A fixed day makes the look back for the previous insurance independent of the real
        // clock. The stamp of the NFZ check still follows the clock, so its test compares it with
        // Now().
        context_.Today = Day(2024, 6, 10);
        answers_ = std::make_shared<ScriptedInteraction>();
        // Replaces the interaction used by the whole program and keeps the one in force before,
        // for TearDown to put back.
        previous_ = SetUserInteraction(answers_);
    }
    // Without this the scripted answers would still serve the tests that run later in the same
    // process.
    void TearDown() override { SetUserInteraction(previous_); }

    // Each call gives a separate module over the same system and database, so a test can use a
    // fresh one per visit. They all point to the same object_, whose call list and counter
    // therefore run on from module to module.
    std::unique_ptr<TdmRuchPrzychodni> Module(bool withObject = true)
    {
        auto dm = std::make_unique<TdmRuchPrzychodni>(*system_, context_);
        if (withObject)
            dm->objDaneWizyty = &object_;
        return dm;
    }
    // A stored visit, written directly.
    void StoredVisit(std::int64_t id, std::int64_t pobyt, std::int64_t wizyta, std::int64_t pacjent,
                     std::int64_t zaklad, int rok, int numer, Variant numerNfz, TDateTime data,
                     const char* platnik = "N", const char* extra = "", const char* extraValues = "")
    {
        // Goes past the module, so nothing is numbered, checked or given a key: the caller chooses
        // them all, and Variant() as numerNfz stores NULL. The extra columns and values are pasted
        // into the SQL text, so both must start with a comma and match in order, as ", BADANIE"
        // with ", 77".
        Exec(std::string("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, NUMER_NFZ, "
                         "PRZ_DATA, DOK_UBEZP_TYP_INSTYTUCJI") +
                 extra + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?" + extraValues + ")",
             {Variant(id), Variant(pobyt), Variant(wizyta), Variant(pacjent), Variant(zaklad), Variant(rok),
              Variant(numer), numerNfz, Variant::FromDateTime(data), Variant(std::string(platnik))});
    }
    // A new visit filled and left in insert.
    static void NewVisit(TdmRuchPrzychodni& dm, std::int64_t pobyt, std::int64_t wizyta, std::int64_t pacjent,
                         std::int64_t zaklad, int numer, TDateTime data, const char* platnik = "N")
    {
        // The order here is pobyt, zaklad, wizyta, unlike this helper's own parameters. Opening
        // comes before Append, which already draws the visit's key.
        dm.RuchPrzychodniOtworz(pobyt, zaklad, wizyta, false);
        dm.RuchPrzychodni.Append();
        auto& v = dm.RuchPrzychodni;
        v.FieldByName("POBYT").SetAsInteger(pobyt);
        v.FieldByName("WIZYTA").SetAsInteger(wizyta);
        v.FieldByName("PACJENT").SetAsInteger(pacjent);
        v.FieldByName("ZAKLAD").SetAsInteger(zaklad);
        // ROK is taken from the admission date, since NFZ numbers run by year and unit: a date of
        // 10 June 2024 gives 2024.
        int y = 0, m = 0, d = 0;
        DecodeDate(data, y, m, d);
        v.FieldByName("ROK").SetAsInteger(y);
        v.FieldByName("NUMER").SetAsInteger(numer);
        v.FieldByName("PRZ_DATA").SetAsDateTime(data);
        v.FieldByName("PRZ_OSOBA").SetAsInteger(5);
        v.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(platnik);
        // A document type other than "W", so the day rule for online confirmations does not apply
        // until a test changes it. Tests about the stored insurance answer clear this field first.
        v.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("O");
        v.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString("01");
    }
    // Reads the table and not the dataset, so the tests see what was stored. The column name
    // becomes part of the SQL text; the key goes in as a parameter.
    Variant Column(std::int64_t id, const std::string& column)
    {
        return Value("SELECT " + column + " FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)});
    }

    // Settings handed to each module when it is built. A test that changes them does so before it
    // calls Module().
    RuchPrzychodniContext context_;
    FixedChecks checks_;
    VisitObject object_;
    std::shared_ptr<ScriptedInteraction> answers_;
    // The interaction found by SetUp, held so that TearDown can restore it.
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(RuchPrzychodni, NfzNumberIsHighestOfYearAndUnitPlusOneAndStaysOnResave)
{
    // Among the 2024 visits of unit 10 the highest number is 40, so the new visit gets 41. If the
    // search left out the unit it would give 71, and without the year 91 could come out.
    StoredVisit(900, 100, 1, 2, 10, 2024, 3, Variant(40), Day(2024, 2, 1));
    StoredVisit(901, 101, 1, 2, 11, 2024, 4, Variant(70), Day(2024, 2, 1));   // another unit
    StoredVisit(902, 102, 1, 2, 10, 2023, 5, Variant(90), Day(2023, 2, 1));   // another year
    auto dm = Module();
    NewVisit(*dm, 200, 1, 1, 10, 15, Day(2024, 6, 10, 9));
    dm->RuchPrzychodniZapisz();
    const std::int64_t id = dm->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Column(id, "NUMER_NFZ").AsInteger(), 41);
    // The visit already has 41 and no other visit uses it, so a second save must keep it instead
    // of moving on to 42.
    dm->RuchPrzychodni.Edit();
    dm->RuchPrzychodni.FieldByName("UWAGI").SetAsString("po kontroli");
    dm->RuchPrzychodniZapisz();
    EXPECT_EQ(Column(id, "NUMER_NFZ").AsInteger(), 41);

    // A number given by hand that another visit has moves past the others.
    auto second = Module();
    NewVisit(*second, 201, 1, 2, 10, 16, Day(2024, 6, 10, 10));
    // 41 belongs to the first visit and is the highest of the unit and year, so the save replaces
    // it with 42 and does not refuse it.
    second->RuchPrzychodni.FieldByName("NUMER_NFZ").SetAsInteger(41);
    second->RuchPrzychodniZapisz();
    EXPECT_EQ(Column(second->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger(), "NUMER_NFZ").AsInteger(), 42);

    // A visit without its book number gets no NFZ number yet.
    auto unnumbered = Module();
    // NUMER 0 stands for a missing book number. The NFZ number stays NULL although the payer is
    // NFZ.
    NewVisit(*unnumbered, 202, 1, 2, 10, 0, Day(2024, 6, 10, 11));
    unnumbered->RuchPrzychodniZapisz();
    EXPECT_TRUE(Column(unnumbered->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger(), "NUMER_NFZ").IsNull());

    // A payer other than NFZ clears the number.
    dm->RuchPrzychodni.Edit();
    // The later visits had modules of their own, so dm still stands on the first visit, the one
    // that holds 41.
    dm->RuchPrzychodni.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    dm->RuchPrzychodniZapisz();
    EXPECT_TRUE(Column(id, "NUMER_NFZ").IsNull());
}

TEST_F(RuchPrzychodni, SaveRunsTheChecksStampsTheObjectAndBuildsThePreviousVisit)
{
    // The code is stored in two columns: 'J06.9' is found as KOD 'J06' with KOD4 '9'. The summary
    // checked at the end takes its label from this row.
    Exec("INSERT INTO ICD_10 (KOD, KOD4, ETYKIETA) VALUES ('J06', '9', 'Ostre zakażenie')");
    StoredVisit(900, 100, 1, 1, 10, 2024, 3, Variant(), Day(2024, 5, 2, 8), "N", ", CHOROBAZAS1, PRZ_OSOBA",
                ", 'J06.9', 5");
    checks_.codes = "W12";
    // A patient dataset in memory, with the one field that the check reads. It is declared before
    // the module that points to it, so it outlives that module.
    TQelClientDataSet pacjenci;
    pacjenci.AddField("NAZWISKO", TFieldType::ftString, 50);
    pacjenci.CreateDataSet();
    pacjenci.Append();
    pacjenci.FieldByName("NAZWISKO").SetAsString("Kowalski");
    pacjenci.Post();
    auto dm = Module();
    dm->Pacjenci = &pacjenci;
    NewVisit(*dm, 200, 1, 1, 10, 15, Day(2024, 6, 10, 9));
    // The trailing dot is there to be dropped: the visit object receives "j06.9", with the letter
    // case kept.
    dm->RuchPrzychodni.FieldByName("CHOROBAZAS1").SetAsString("j06.9.");
    // Zero stands for no firm and must reach the table as NULL, not as a key of 0.
    dm->RuchPrzychodni.FieldByName("SKR_FIRMA").SetAsInteger(0);
    // Read before the save, so the stamp can be measured against the real clock.
    const TDateTime before = Now();
    dm->RuchPrzychodniZapisz();
    const std::int64_t id = dm->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    // "W12" is the fixed code, and ";R1" follows because the main diagnosis is filled.
    EXPECT_EQ(Column(id, "BLEDY_NFZ").AsString(), "W12;R1");
    EXPECT_EQ(checks_.seenPatient, "Kowalski");
    // The difference of two TDateTime values is in days, so times 86400 it is in seconds. The
    // stamp is expected a few seconds ahead of the clock: more than 4, with the bound of 15
    // leaving time for a slow save.
    const double ahead = (Column(id, "SPRAWDZONO_NFZ").AsDateTime() - before) * 86400.0;
    EXPECT_GT(ahead, 4.0);
    EXPECT_LT(ahead, 15.0);
    EXPECT_TRUE(Column(id, "SKR_FIRMA").IsNull());
    EXPECT_EQ(Trim(object_.FieldByName("Rozpoznanie").AsString()), "j06.9");
    // A new visit makes no "edit" call; the one entry comes after the post.
    EXPECT_EQ(object_.calls, (std::vector<std::string>{"afterpost settlement"}));
    // The summary of the earlier visit in the unit was built for the new one.
    ASSERT_TRUE(dm->PoprzRuchPrzychMemo.Active());
    // Comes from stored visit 900 of 2 May: the date as day-month-year, the doctor, then the code
    // with its label. The space before the comma belongs to the text.
    EXPECT_EQ(dm->PoprzRuchPrzychMemo.FieldByName("PoprzWizyta").AsString(),
              "Poprzednio 02-05-2024, Lis Ewa , rozp.: J06.9 Ostre zakażenie");
}

// With ObslugaBledowDlaNFZ set the save does none of its usual work: no number is drawn, the code
// "W12" does not appear and the zero firm key stays 0.
TEST_F(RuchPrzychodni, ErrorHandlingModeStoresTheVisitAsEdited)
{
    checks_.codes = "W12";
    auto dm = Module();
    dm->ObslugaBledowDlaNFZ = true;
    NewVisit(*dm, 200, 1, 1, 10, 15, Day(2024, 6, 10, 9));
    dm->RuchPrzychodni.FieldByName("SKR_FIRMA").SetAsInteger(0);
    dm->RuchPrzychodniZapisz();
    const std::int64_t id = dm->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    EXPECT_TRUE(Column(id, "NUMER_NFZ").IsNull());
    EXPECT_TRUE(Column(id, "BLEDY_NFZ").IsNull());
    EXPECT_EQ(Column(id, "SKR_FIRMA").AsInteger(), 0);
    // The same holds for an edit of a stored visit. The list of calls is still empty after both
    // saves, so the object heard neither of the edit nor of the posts.
    dm->RuchPrzychodni.Edit();
    dm->RuchPrzychodni.FieldByName("BLEDY_NFZ").SetAsString("X1");
    dm->RuchPrzychodniZapisz();
    EXPECT_TRUE(object_.calls.empty());
}

TEST_F(RuchPrzychodni, ImportSkipsNumberingAndChecksButKeepsTheDayRule)
{
    checks_.codes = "W12";
    auto dm = Module();
    dm->ImportZZewnatrz = true;
    NewVisit(*dm, 200, 1, 1, 10, 15, Day(2024, 6, 10, 9));
    // An import still turns zero keys into NULL, unlike the error handling mode, which stores them
    // as they are.
    dm->RuchPrzychodni.FieldByName("SKR_OSOBA").SetAsInteger(0);
    dm->RuchPrzychodni.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("W");
    // Starts one day before the visit of 10 June, so the confirmation does not fit and the save
    // must be refused.
    dm->RuchPrzychodni.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(Day(2024, 6, 9));
    dm->RuchPrzychodni.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(Day(2024, 6, 10));
    try {
        // A failed FAIL returns from the test, so the steps below run only after the save has
        // thrown.
        dm->RuchPrzychodniZapisz();
        FAIL() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Daty opisu uprawnień niezgodne z datą przyjęcia");
    }
    // The refused visit is still in insert, so it can be corrected and saved again without typing
    // it anew.
    EXPECT_EQ(dm->RuchPrzychodni.State(), TDataSetState::dsInsert);
    // The start is now 7:00 and the end 0:00 of the same day. The save accepts this because it
    // compares days and leaves out the times.
    dm->RuchPrzychodni.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(Day(2024, 6, 10, 7));
    dm->RuchPrzychodniZapisz();
    const std::int64_t id = dm->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    EXPECT_TRUE(Column(id, "NUMER_NFZ").IsNull());
    EXPECT_TRUE(Column(id, "BLEDY_NFZ").IsNull());
    EXPECT_TRUE(Column(id, "SKR_OSOBA").IsNull());
    EXPECT_EQ(object_.ewusAsked, 0);
}

// For a document of type "W" both the start and the end must fall on the admission day. A longer
// period that merely contains the day is refused too.
TEST_F(RuchPrzychodni, OnlineConfirmationMustCoverTheVisitDay)
{
    struct Case {
        const char* name;
        // An end of 0 is the zero date of TDateTime, which is not the visit's day, so a missing
        // end counts as a mismatch.
        TDateTime od, kon;
        bool saved;
    } cases[] = {
        {"same day, other times", Day(2024, 6, 10, 1), Day(2024, 6, 10, 23), true},
        {"starts the day before", Day(2024, 6, 9), Day(2024, 6, 10), false},
        {"ends the day after", Day(2024, 6, 10), Day(2024, 6, 11), false},
        {"no end", Day(2024, 6, 10), 0, false},
    };
    // Gives each case its own POBYT and NUMER, 320 with 20, then 321 with 21, so that an earlier
    // saved visit cannot disturb a later one.
    int numer = 20;
    for (const Case& c : cases) {
        auto dm = Module();
        NewVisit(*dm, 300 + numer, 1, 1, 10, numer, Day(2024, 6, 10, 9));
        ++numer;
        dm->RuchPrzychodni.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("W");
        dm->RuchPrzychodni.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(c.od);
        dm->RuchPrzychodni.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(c.kon);
        // Stays empty when the save goes through, so one comparison with c.saved covers both
        // outcomes.
        std::string message;
        try {
            dm->RuchPrzychodniZapisz();
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message.empty(), c.saved) << c.name << ": " << message;
        if (!c.saved) {
            EXPECT_EQ(message, "Daty opisu uprawnień niezgodne z datą przyjęcia") << c.name;
        }
    }
}

// The answer is copied into the visit during the save, when the document type is still empty.
TEST_F(RuchPrzychodni, StoredInsuranceAnswerOfTheDayIsTakenForAnNfzVisitOnly)
{
    object_.answerStored = true;
    auto dm = Module();
    NewVisit(*dm, 200, 1, 1, 10, 15, Day(2024, 6, 10, 9));
    // NewVisit filled in "O"; the field has to be empty for the stored answer to take its place.
    dm->RuchPrzychodni.FieldByName("DOK_UBEZP_TYP_DOKUM").Clear();
    dm->RuchPrzychodniZapisz();
    const std::int64_t id = dm->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger();
    // "W" and "EL" are the values that DaneZEwusDoDataSeta writes, so they show that the answer
    // reached the table and not just the dataset.
    EXPECT_EQ(Column(id, "DOK_UBEZP_TYP_DOKUM").AsString(), "W");
    EXPECT_EQ(Column(id, "DOK_UBEZP_TYTUL_UBEZP").AsString(), "EL");

    // A paid visit or one without a payer, in a unit that does not check
    // private patients, asks for no answer; an NFZ visit does.
    struct Case {
        const char* payer;
        int asked;
    };
    int numer = 16;
    for (const Case& c : {Case{"P", 0}, Case{"", 0}, Case{"N", 1}}) {
        SCOPED_TRACE(std::string("payer '") + c.payer + "'");
        auto other = Module();
        // POBYT is 216, 217 and 218 for the three payers, so the cases stay apart from each other
        // and from visit 200.
        NewVisit(*other, 200 + numer, 1, 2, 10, numer, Day(2024, 6, 10, 10), c.payer);
        ++numer;
        other->RuchPrzychodni.FieldByName("DOK_UBEZP_TYP_DOKUM").Clear();
        // The first save above has already asked, and all modules share one object, so only the
        // difference tells what this save did.
        const int before = object_.ewusAsked;
        other->RuchPrzychodniZapisz();
        EXPECT_EQ(object_.ewusAsked - before, c.asked);
    }
}

// A refused save leaves no NFZ number drawn for it in the visit: the next
// save draws it afresh.
TEST_F(RuchPrzychodni, ARefusedSaveLeavesNoDrawnNfzNumber)
{
    // With 40 as the highest number, the first attempt would draw 41.
    StoredVisit(900, 100, 1, 2, 10, 2024, 3, Variant(40), Day(2024, 2, 1));
    auto dm = Module();
    NewVisit(*dm, 200, 1, 1, 10, 15, Day(2024, 6, 10, 9));
    auto& v = dm->RuchPrzychodni;
    v.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString("W");
    // The confirmation starts a day early, which makes the save fail.
    v.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(Day(2024, 6, 9));
    v.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(Day(2024, 6, 10));
    EXPECT_THROW(dm->RuchPrzychodniZapisz(), Error);
    EXPECT_EQ(v.State(), TDataSetState::dsInsert);
    // A number left in the record would look like one typed in by hand at the next save, and that
    // save would keep it if it were free.
    EXPECT_TRUE(v.FieldByName("NUMER_NFZ").IsNull());
    // Moves the highest number from 40 to 60 between the two attempts. A fresh draw then gives 61,
    // while a kept number would still show 41.
    Exec("UPDATE RUCHPRZYCHODNI SET NUMER_NFZ = 60 WHERE ID_NFZ = 900");
    v.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(Day(2024, 6, 10));
    dm->RuchPrzychodniZapisz();
    EXPECT_EQ(Column(v.FieldByName("ID_NFZ").AsInteger(), "NUMER_NFZ").AsInteger(), 61);
}

// A key procedure that gives 0 is told, never stored as a visit's key.
TEST_F(RuchPrzychodni, AVisitKeyOfZeroIsRefused)
{
    // GEN_ID with step 0 reads the generator, and the outer call moves it to -1 whatever it was:
    // from 7 the step is -7 - 1 = -8. The next draw by one then gives 0.
    Exec("SELECT GEN_ID(GEN_POBYTY, -GEN_ID(GEN_POBYTY, 0) - 1) FROM RDB$DATABASE");
    auto dm = Module();
    dm->RuchPrzychodniOtworz(200, 10, 1, false);
    try {
        dm->RuchPrzychodni.Append();
        // ADD_FAILURE does not leave the test, so the state of the generator is still checked
        // below.
        ADD_FAILURE() << "a visit with key 0";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można nadać klucza nowej wizycie");
    }
    // The generator moved from -1 to 0, so a key was really drawn and then refused.
    EXPECT_EQ(Value("SELECT GEN_ID(GEN_POBYTY, 0) FROM RDB$DATABASE").AsInteger(), 0);
}

// A visit on an oncology card without its number takes the number of the
// patient's latest other card visit, else of his latest hospital stay.
TEST_F(RuchPrzychodni, OncologyCardNumberComesFromTheLatestCardVisitOrStay)
{
    // The rows have no dates, so the higher key is the later stay: 151 comes before 150. Stay 152
    // has another RODZAJ, 153 is another patient's, and 154 is the new visit's own stay, which
    // does not count although its key is the highest.
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, SKR_NUMERZGL) VALUES (150, 1, 'S', 'S-OLD')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, SKR_NUMERZGL) VALUES (151, 1, 'S', 'S-NEW')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, SKR_NUMERZGL) VALUES (152, 1, 'A', 'A-STAY')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, SKR_NUMERZGL) VALUES (153, 2, 'S', 'S-OTHER')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, SKR_NUMERZGL) VALUES (154, 1, 'S', 'S-OWN')");   // the visit's
    // basis goes into PODSTAWA, where 'D' marks a visit on the card, and own is a number typed in
    // before the save.
    struct Case {
        const char* name;
        const char* sql;   // run before the save
        const char* basis;
        const char* own;
        const char* expected;
    };
    // In the fourth case visit 901 still holds K-OLD, yet the stay's number is expected. The
    // search looks at the latest card visit alone and does not go on to older ones.
    const Case cases[] = {
        {"the latest card visit", "", "D", "", "K-NEW"},
        {"its own number", "", "D", "K-OWN", "K-OWN"},
        {"not a card visit", "", "B", "", ""},
        {"the latest card visit has none: the latest stay", "UPDATE RUCHPRZYCHODNI SET SKR_NUMERZGL = NULL WHERE "
                                                            "ID_NFZ = 902", "D", "", "S-NEW"},
        {"no card visit: the latest stay", "DELETE FROM RUCHPRZYCHODNI WHERE ID_NFZ IN (901, 902)", "D", "", "S-NEW"},
    };
    // Goes up with each case, so every new visit has its own book number.
    int numer = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the visit saved by the case before, which would otherwise be the patient's
        // latest card visit. All cases start from the same four rows.
        Exec("DELETE FROM RUCHPRZYCHODNI");
        StoredVisit(901, 101, 1, 1, 10, 2024, 4, Variant(), Day(2024, 5, 1, 9), "N", ", PODSTAWA, SKR_NUMERZGL",
                    ", 'D', 'K-OLD'");
        // The later of the two card visits is in unit 11 while the new visit is in unit 10, so the
        // search is not bound to one unit.
        StoredVisit(902, 102, 1, 1, 11, 2024, 5, Variant(), Day(2024, 5, 20, 9), "N", ", PODSTAWA, SKR_NUMERZGL",
                    ", 'D', 'K-NEW'");
        // Later than both card visits, but its basis is 'B', so its number must not be taken.
        StoredVisit(903, 103, 1, 1, 10, 2024, 6, Variant(), Day(2024, 6, 1, 9), "N", ", PODSTAWA, SKR_NUMERZGL",
                    ", 'B', 'K-NOTCARD'");
        // A later card visit of the other patient, which must not be taken either.
        StoredVisit(904, 104, 1, 2, 10, 2024, 7, Variant(), Day(2024, 6, 2, 9), "N", ", PODSTAWA, SKR_NUMERZGL",
                    ", 'D', 'K-OTHER'");
        if (c.sql[0])
            Exec(c.sql);
        auto dm = Module();
        NewVisit(*dm, 154, 1, 1, 10, numer++, Day(2024, 6, 10, 9));
        dm->RuchPrzychodni.FieldByName("PODSTAWA").SetAsString(c.basis);
        if (c.own[0])
            dm->RuchPrzychodni.FieldByName("SKR_NUMERZGL").SetAsString(c.own);
        // The number is filled in during the save; the test reads it back from the table.
        dm->RuchPrzychodniZapisz();
        EXPECT_EQ(Trim(Column(dm->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger(), "SKR_NUMERZGL").AsString()),
                  c.expected);
    }
}

// A patient's visit history runs from the first day's midnight to the end
// of the last day.
TEST_F(RuchPrzychodni, HistoryHoldsTheWholeFirstAndLastDay)
{
    // 59.0 / 1440 is 59 minutes, which puts this visit at 23:59 on 2 June, one minute before the
    // history begins.
    StoredVisit(900, 100, 1, 1, 10, 2024, 1, Variant(), Day(2024, 6, 2, 23) + 59.0 / 1440);
    StoredVisit(901, 101, 1, 1, 10, 2024, 2, Variant(), Day(2024, 6, 3));
    // Exactly midnight of 3 June is the first moment that belongs to the history, as visit 901
    // above shows; this one lies well inside.
    StoredVisit(902, 102, 1, 1, 10, 2024, 3, Variant(), Day(2024, 6, 4, 12));
    StoredVisit(903, 103, 1, 1, 10, 2024, 4, Variant(), Day(2024, 6, 5, 23) + 59.0 / 1440);
    // Midnight of 6 June is the first moment after the last day and has to be left out.
    StoredVisit(904, 104, 1, 1, 10, 2024, 5, Variant(), Day(2024, 6, 6));
    // Inside the days asked for, but of the other patient.
    StoredVisit(905, 105, 1, 2, 10, 2024, 6, Variant(), Day(2024, 6, 4, 12));
    auto dm = Module();
    TQelOpenDataObject o;
    o.FieldByName("pacjent").SetAsInteger(1);
    // The times are given on purpose: 15:00 must not cut off the visit at midnight of 3 June, nor
    // 8:00 below the one at 23:59 on 5 June.
    o.FieldByName("HistoriaOd").SetAsDateTime(Day(2024, 6, 3, 15));
    o.FieldByName("HistoriaDo").SetAsDateTime(Day(2024, 6, 5, 8));
    dm->RuchPrzychodniOtworz(o, false);
    std::vector<std::int64_t> keys;
    for (dm->RuchPrzychodni.First(); !dm->RuchPrzychodni.Eof(); dm->RuchPrzychodni.Next())
        keys.push_back(dm->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger());
    // The comparison covers the order as well: the visits come with the earliest first.
    EXPECT_EQ(keys, (std::vector<std::int64_t>{901, 902, 903}));
}

TEST_F(RuchPrzychodni, DeleteRefusesInOrderWhileAnythingDependsOnTheVisit)
{
    // BADANIE 77 names the visit's own examination record, which is inserted below and must not
    // block the delete.
    StoredVisit(900, 100, 2, 1, 10, 2024, 3, Variant(), Day(2024, 6, 1), "N", ", BADANIE", ", 77");
    // Each case adds one more dependent row; the message is the first one of
    // the order, so they are added from the last to the first.
    struct Case {
        // The inserted rows stay, so by the last case all seven are present. Each new row must win
        // over those before it: the check for medical events comes first in the delete and the one
        // for sick leaves last.
        const char* sql;
        const char* message;
    } cases[] = {
        {"INSERT INTO ZWOLNIENIA (PACJENT, POBYT, ZAKLAD, LP, WIZYTA, DLAKOGO, LEKARZ) VALUES (1, 100, 10, 1, 2, 1, 5)",
         "Pacjentowi wystawiono zwolnienie"},
        {"INSERT INTO NAGLOWEKRECEPTY (KLUCZ, POBYT, WIZYTA, ZAKLAD) VALUES (1, 100, 2, 10)",
         "Pacjentowi wystawiono receptę"},
        {"INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ) VALUES (78, 1, 100, 10, 2, 'P', 'B')",
         "Są procedury wykonane podczas wizyty"},
        {"INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, STAN) VALUES (1, 1, 100, 10, 2, 'S', 'D')",
         "Są zlecenia / skierowania wystawione podczas wizyty"},
        {"INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 100, 10, 2)",
         "Są świadczenia NFZ zarejestrowane w trakcie wizyty"},
        {"INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 'P', 100, 10, 2)",
         "Pacjent został rozliczony finansowo"},
        {"INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ) VALUES (1, 1, 'RPR', 900)",
         "Informacja o wizycie została wysłana do ewidencji zdarzeń medycznych"},
    };
    // The examination record of the visit itself does not count.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ) VALUES (77, 1, 100, 10, 2, 'P', 'B')");
    auto dm = Module();
    for (const Case& c : cases) {
        Exec(c.sql);
        // Opened again for each case, so the delete starts from a freshly read visit.
        dm->RuchPrzychodniOtworz(900);
        try {
            dm->RuchPrzychodniUsun();
            FAIL() << "deleted with " << c.message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // A refusal must leave the row in the table, and the next line checks the same for the
        // open dataset.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE ID_NFZ = 900").AsInteger(), 1) << c.message;
        EXPECT_EQ(dm->RuchPrzychodni.RecordCount(), 1) << c.message;
    }
    // The visit object's lock comes first of all.
    object_.refuseDelete = "Wizyta podpisana";
    dm->RuchPrzychodniOtworz(900);
    // The inner catch compares the text and throws on, so that EXPECT_THROW can check the type
    // too.
    EXPECT_THROW(
        {
            try {
                dm->RuchPrzychodniUsun();
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()), "Wizyta podpisana");
                throw;
            }
        },
        Error);
}

TEST_F(RuchPrzychodni, DeleteReleasesTheOrderCardItemsPeriodsAndAdviceRanges)
{
    // Deleting the visit takes an order in state "W" back to "D" and clears its execution date. An
    // order in state "Z" keeps both.
    struct Case {
        const char* stan;
        const char* after;
    } cases[] = {{"W", "D"}, {"Z", "Z"}};
    // One number serves as ID_NFZ, POBYT and NUMER of a case, so the counts by POBYT below see the
    // rows of that case alone.
    int id = 900;
    for (const Case& c : cases) {
        // The order's key is 1900 in the first case and 1901 in the second.
        const int zlecenie = id + 1000;
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, WYK_DATA, WYK_OSOBA) VALUES (?, 1, 'B', ?, "
             "'2024-06-01 10:00', 5)",
             {Variant(zlecenie), Variant(std::string(c.stan))});
        StoredVisit(id, id, 1, 1, 10, 2024, id, Variant(), Day(2024, 6, 1));
        // ZLECENIE ties the visit to the order; StoredVisit does not set it, so it is added
        // afterwards.
        Exec("UPDATE RUCHPRZYCHODNI SET ZLECENIE = ? WHERE ID_NFZ = ?", {Variant(zlecenie), Variant(id)});
        // WYKONANIE marks the card item as carried out by this visit and must be NULL after the
        // delete. DOTYCZY is the column used to find the item again.
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, ZLECENIE, WYKONANIE) VALUES (1, 'SZ', ?, ?, ?)",
             {Variant(id), Variant(zlecenie), Variant(id)});
        Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, LP, KLUCZ) VALUES (?, 1, 1, 1, ?)",
             {Variant(id), Variant(id)});
        Exec("INSERT INTO ZAKRESY_PORAD (POBYT, WIZYTA, TYP_PORADY, KOD_PORADY) VALUES (?, 1, '1', 'A1')", {Variant(id)});
        auto dm = Module();
        dm->RuchPrzychodniOtworz(id);
        dm->RuchPrzychodniUsun();
        // A successful delete closes the dataset, while after a refusal it stays open with its
        // record.
        EXPECT_FALSE(dm->RuchPrzychodni.Active());
        EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)}).AsInteger(), 0);
        EXPECT_EQ(Trim(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", {Variant(zlecenie)}).AsString()), c.after);
        // The date must be empty exactly when the order was in state "W"; for "Z" it has to
        // survive.
        EXPECT_EQ(Value("SELECT WYK_DATA FROM ZLECENIA WHERE KLUCZ = ?", {Variant(zlecenie)}).IsNull(),
                  std::string(c.stan) == "W");
        EXPECT_TRUE(Value("SELECT WYKONANIE FROM SKLADNIKI_KARTYPAC WHERE DOTYCZY = ?", {Variant(id)}).IsNull());
        EXPECT_EQ(Value("SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = ?", {Variant(id)}).AsInteger(), 0);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKRESY_PORAD WHERE POBYT = ?", {Variant(id)}).AsInteger(), 0);
        ++id;
    }
}

TEST_F(RuchPrzychodni, SettledProductsAskBeforeEdit)
{
    StoredVisit(900, 100, 2, 1, 10, 2024, 3, Variant(), Day(2024, 6, 1));
    // A settled product with the POBYT, ZAKLAD and WIZYTA of visit 900; it is what makes the edit
    // ask.
    Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD, WIZYTA) VALUES (1, 1, 'P', 100, 10, 2)");
    auto dm = Module();
    dm->RuchPrzychodniOtworz(900);
    // No answer was scripted, and the edit ends in SilentAbort, which stops the work without a
    // message of its own.
    EXPECT_THROW(dm->RuchPrzychodni.Edit(), SilentAbort);
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0], std::string("Pacjent został rozliczony finansowo") + kMessageLineBreak +
                                          "Czy kontynuować pracę ?");
    // The abort came before the edit began, so the visit is still just browsed.
    EXPECT_EQ(dm->RuchPrzychodni.State(), TDataSetState::dsBrowse);

    // Writing the NFZ errors back asks nothing and runs no check.
    answers_->questions.clear();
    // Both records are emptied so that the checks below speak of the second edit alone.
    object_.calls.clear();
    dm->ObslugaBledowDlaNFZ = true;
    // The settled product is still there, and the same call now goes through without a question.
    dm->RuchPrzychodni.Edit();
    dm->RuchPrzychodni.FieldByName("BLEDY_NFZ").SetAsString("4001");
    dm->RuchPrzychodniZapisz();
    EXPECT_TRUE(answers_->questions.empty());
    EXPECT_TRUE(object_.calls.empty());
    EXPECT_EQ(Trim(Column(900, "BLEDY_NFZ").AsString()), "4001");
}

TEST_F(RuchPrzychodni, PreviousVisitSummary)
{
    auto dm = Module();
    // A first visit.
    StoredVisit(900, 100, 1, 1, 10, 2024, 3, Variant(), Day(2024, 6, 5, 9));
    // Visit 900 is the patient's only visit at this point, so there is nothing to summarise.
    dm->RuchPrzychodniOtworz(900);
    dm->PobierzDanePoprzedniejWizyty();
    EXPECT_EQ(dm->PoprzRuchPrzychMemo.FieldByName("PoprzWizyta").AsString(), "Brak danych o poprzedniej wizycie");

    // An earlier visit without diagnoses, one by another doctor with them, a
    // cancelled and another unit's visit that never count.
    StoredVisit(901, 101, 1, 1, 10, 2024, 4, Variant(), Day(2024, 5, 1, 9), "N", ", PRZ_OSOBA, DANE",
                ", 5, '[Inne.Zalecenia]\r\nOdpoczynek\r\nDuzo pic\r\n'");
    // The '.' in CHOROBAWSP2 counts as a blank diagnosis and must not appear in the summary. The
    // Orphanet code goes into the longer text only.
    StoredVisit(902, 102, 1, 1, 10, 2024, 5, Variant(), Day(2024, 5, 20, 9), "N",
                ", PRZ_OSOBA, CHOROBAZAS1, CHOROBAWSP2, ORPHANET", ", 6, 'K29', '.', 'ORPHA:1'");
    // Later than visit 902, so it would be chosen if cancelled visits counted.
    StoredVisit(903, 103, 1, 1, 10, 2024, 6, Variant(), Day(2024, 6, 1, 9), "N", ", ANULOWANO", ", 'T'");
    // Also later than 902, but in unit 11, while the open visit belongs to unit 10.
    StoredVisit(904, 104, 1, 1, 11, 2024, 7, Variant(), Day(2024, 6, 2, 9));
    // Gives the open visit a doctor, which the step with PoprzRuchPrzychMemoOsobaBiezaca needs
    // further down.
    Exec("UPDATE RUCHPRZYCHODNI SET PRZ_OSOBA = 5 WHERE ID_NFZ = 900");
    // A visit of the very same moment is not an earlier one.
    StoredVisit(907, 107, 1, 1, 10, 2024, 8, Variant(), Day(2024, 6, 5, 9), "N", ", PRZ_OSOBA, CHOROBAZAS1", ", 5, 'Z00'");
    dm->RuchPrzychodniOtworz(900);
    dm->PobierzDanePoprzedniejWizyty();
    auto& p = dm->PoprzRuchPrzychMemo;
    // Visit 902 is the latest that counts. This test adds no ICD_10 row for K29, so no label
    // follows and the text ends with the space after the code.
    EXPECT_EQ(p.FieldByName("PoprzWizyta").AsString(), "Poprzednio 20-05-2024, Wrona Piotr , rozp.: K29 ");
    EXPECT_EQ(p.FieldByName("PoprzWizyta1").AsString(),
              "Poprzednio 20-05-2024, Wrona Piotr , rozp.: K29 , Orphanet : ORPHA:1");
    EXPECT_EQ(p.FieldByName("Prz_osoba").AsInteger(), 6);

    // Only the current doctor's visits.
    dm->PoprzRuchPrzychMemoOsobaBiezaca = true;
    dm->PobierzDanePoprzedniejWizyty();
    EXPECT_EQ(p.FieldByName("PoprzWizyta").AsString(), "Poprzednio 01-05-2024, Lis Ewa ");
    // Read from the [Inne.Zalecenia] section of DANE: the CR LF pairs become single LF and the
    // last line break is dropped.
    EXPECT_EQ(p.FieldByName("Zalecenia").AsString(), "Odpoczynek\nDuzo pic");
    // The summary was built twice on this opened visit, so a single record shows that it is
    // replaced and not added to.
    EXPECT_EQ(p.RecordCount(), 1);
    // Clearing the visit closes the summary with it, so no text of an earlier patient remains.
    dm->RuchPrzychodniWyczysc();
    EXPECT_FALSE(p.Active());
}

TEST_F(RuchPrzychodni, PreviousInsuranceOfTheLastYear)
{
    // Today is 10 June 2024: a year back is 11 June 2023.
    StoredVisit(900, 100, 1, 1, 10, 2024, 3, Variant(), Day(2024, 6, 10, 9));
    // Lies ten days before the year back begins, so it is too old to copy.
    StoredVisit(901, 101, 1, 1, 10, 2023, 4, Variant(), Day(2023, 6, 1), "N", ", DOK_UBEZP_TYP_DOKUM", ", 'O'");
    // Recent enough, but a document of type "W" is not copied: such a confirmation holds for its
    // own day.
    StoredVisit(902, 102, 1, 1, 10, 2024, 5, Variant(), Day(2024, 6, 1), "N", ", DOK_UBEZP_TYP_DOKUM", ", 'W'");
    // 23:00 on 10 June 2023 is one hour before the first day that counts.
    StoredVisit(905, 105, 1, 1, 10, 2023, 8, Variant(), Day(2023, 6, 10, 23), "N", ", DOK_UBEZP_TYP_DOKUM", ", 'O'");
    auto dm = Module();
    dm->RuchPrzychodniOtworz(900);
    // None of the three documents qualifies, so the call must say so and not leave the visit
    // silently unchanged.
    try {
        dm->PobierzPoprzednieUbezpieczenie();
        FAIL() << "copied";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak danych o ubezpieczeniu");
    }
    // The first day of the year back counts from its midnight; a browsed
    // visit is put into edit and takes the document.
    StoredVisit(906, 106, 1, 1, 10, 2023, 9, Variant(), Day(2023, 6, 11), "N", ", DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER",
                ", 'O', 'GRANICA'");
    // Reads the visit afresh and leaves it browsed, the state from which the copy has to start an
    // edit by itself.
    dm->RuchPrzychodniOtworz(900);
    dm->PobierzPoprzednieUbezpieczenie();
    EXPECT_EQ(dm->RuchPrzychodni.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Trim(dm->RuchPrzychodni.FieldByName("DOK_UBEZP_NUMER").AsString()), "GRANICA");
    // Drops the copied document, so the next part begins again with an empty one.
    dm->RuchPrzychodni.Cancel();
    // The latest document that qualifies, from 5 January 2024. It is from unit 11, so the copy is
    // not bound to the visit's unit.
    StoredVisit(903, 103, 1, 1, 11, 2024, 6, Variant(), Day(2024, 1, 5), "N",
                ", DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER, DOK_UBEZP_TYTUL_UBEZP",
                ", 'D', 'AB123', '02'");
    // Older than the January visit but newer than 906, so taking "STARY" would mean that the order
    // by date is wrong.
    StoredVisit(904, 104, 1, 1, 11, 2024, 7, Variant(), Day(2023, 12, 5), "N", ", DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER",
                ", 'D', 'STARY'");
    dm->RuchPrzychodniOtworz(900);
    dm->RuchPrzychodni.Edit();
    // The source visit has no DOK_UBEZP_NAZWA, and the copy must leave what was typed here.
    dm->RuchPrzychodni.FieldByName("DOK_UBEZP_NAZWA").SetAsString("zostaje");
    dm->PobierzPoprzednieUbezpieczenie();
    auto& v = dm->RuchPrzychodni;
    EXPECT_EQ(v.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Trim(v.FieldByName("DOK_UBEZP_NUMER").AsString()), "AB123");
    EXPECT_EQ(Trim(v.FieldByName("DOK_UBEZP_TYTUL_UBEZP").AsString()), "02");
    EXPECT_EQ(Trim(v.FieldByName("DOK_UBEZP_NAZWA").AsString()), "zostaje");
    // The source gives no period. Both ends become midnight of 10 June 2024, although the visit
    // itself is at 9:00.
    EXPECT_DOUBLE_EQ(v.FieldByName("DOK_UBEZP_POCZATEK").AsDateTime(), Day(2024, 6, 10));
    EXPECT_DOUBLE_EQ(v.FieldByName("DOK_UBEZP_KONIEC").AsDateTime(), Day(2024, 6, 10));
}

TEST_F(RuchPrzychodni, RehabilitationKindFillsItsCountAndAdviceRangeTakesTheUnitType)
{
    StoredVisit(900, 100, 1, 1, 10, 2024, 3, Variant(), Day(2024, 6, 10, 9));
    auto dm = Module();
    dm->RuchPrzychodniOtworz(900);
    dm->RuchPrzychodni.Edit();
    auto& memo = dm->RuchPrzychodniMemo;
    // The memo is a dataset of its own and needs its own Edit besides that of the visit.
    memo.Edit();
    // Choosing a kind where the count is empty fills the count with the same number, here 2, with
    // "10".
    memo.FieldByName("RehRodzaj2").SetAsString("Kinezyterapia");
    EXPECT_EQ(memo.FieldByName("RehIlosc2").AsString(), "10");
    // A count typed by the user survives a change of the kind; the default goes into an empty
    // count only.
    memo.FieldByName("RehIlosc2").SetAsString("12");
    memo.FieldByName("RehRodzaj2").SetAsString("Masaż");
    EXPECT_EQ(memo.FieldByName("RehIlosc2").AsString(), "12");
    // Clearing the kind clears the count too, even one typed by hand.
    memo.FieldByName("RehRodzaj2").SetAsString("");
    EXPECT_TRUE(memo.FieldByName("RehIlosc2").AsString().empty());
    // The memo's fields are not columns of the table. The save writes them as text into DANE, this
    // one as a line of the [LekKier] section, and the test does not post the memo itself.
    memo.FieldByName("LK_skier_spec").SetAsInteger(3);
    dm->RuchPrzychodniZapisz();
    const std::string dane = Column(900, "DANE").AsString();
    EXPECT_NE(dane.find("[LekKier]"), std::string::npos) << dane;
    EXPECT_NE(dane.find("LK_skier_spec=3"), std::string::npos) << dane;

    // Fills TYP_PORADY from the POZ_TYP of the visit's unit: 'P' of unit 10 gives "1".
    dm->ZakresyPoradAppend();
    EXPECT_EQ(dm->ZakresyPorad.FieldByName("TYP_PORADY").AsString(), "1");
    dm->ZakresyPorad.FieldByName("KOD_PORADY").SetAsString("P01");
    dm->ZakresyPoradZapisz();
    // The test sets neither POBYT nor WIZYTA on the advice range, so finding it by 100 and 1 shows
    // that they came from the visit.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKRESY_PORAD WHERE POBYT = 100 AND WIZYTA = 1").AsInteger(), 1);

    // A midwife's unit gives "2", any other "0".
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, POZ_TYP) VALUES (12, 'Położna', 'R', 'O')");
    struct Case {
        std::int64_t unit;
        const char* type;
    };
    // Serves as ID_NFZ, POBYT and NUMER of each case's visit.
    std::int64_t id = 910;
    for (const Case& c : {Case{12, "2"}, Case{11, "0"}}) {
        SCOPED_TRACE(c.unit);
        StoredVisit(id, id, 1, 1, c.unit, 2024, static_cast<int>(id), Variant(), Day(2024, 6, 10, 9));
        auto other = Module();
        other->RuchPrzychodniOtworz(id);
        other->ZakresyPoradAppend();
        EXPECT_EQ(other->ZakresyPorad.FieldByName("TYP_PORADY").AsString(), c.type);
        ++id;
    }
}

TEST_F(RuchPrzychodni, CalculatedStatusSignatureAndFirstVisit)
{
    // Status 'PS', sent on 11 June at 10:00. OSTATNI_LP_PE 1 and OSTATNI_LP_NFZ 2 lead to the two
    // items below, and the last change on 12 June is later than the signature of 11 June.
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_NFZ, OSTATNIO_WYSLANE, OSTATNI_LP_NFZ, "
         "OSTATNI_LP_PE, OSTATNIA_ZMIANA, OSTATNIO_PODPISANE) VALUES (1, 1, 100, 1, 'PS', '2024-06-11 10:00', 2, 1, "
         "'2024-06-12 08:30', '2024-06-11 09:00')");
    // The signature item; the name in the signature's text comes from UTWORZYL.
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, UTWORZYL, UTWORZONO) VALUES (1, 1, 'PE', 5, "
         "'2024-06-11 09:00')");
    // The reply of the NFZ as XML, from which the problem text takes its code.
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, RODZAJ, XML) VALUES (1, 2, 'NFZ', ?)",
         {Variant(std::string("<odpowiedz><problem kod=\"12\" opis=\"Brak skierowania\"/></odpowiedz>"))});
    StoredVisit(900, 100, 1, 1, 10, 2024, 3, Variant(), Day(2024, 6, 10, 9), "N", ", ANULOWANO", ", 'T'");
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    // Builds one visit's fields without the module: the stored columns first, then the calculated
    // ones, filled by a direct call of WyliczPolaWizyty.
    auto fields = [&](std::int64_t id) {
        auto f = std::make_unique<TQelFields>();
        q.QuickExecSQL("SELECT * FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {}, {Variant(id)});
        std::vector<std::pair<std::string, TFieldKind>> defs;
        // The stored columns go in first and in the query's order, so field i of the query is
        // field i of the set when the values are copied below.
        for (const TQelFieldDef& d : q.FieldDefs())
            defs.emplace_back(d.Name, d.Kind);
        for (const char* n : {"StatusNFZ", "OpisStatusuNFZ", "OpisPodpisu", "Problem_NFZ", "OpisAnulowania",
                              "OpisAnulowaniaSkrocony", "WizytaPierwszorazowa", "Prz_osoba_opis", "DataStatusu"})
            defs.emplace_back(n, TFieldKind::fkCalculated);
        f->Define(defs);
        for (int i = 0; i < q.FieldCount(); ++i)
            f->SetValue(i, q.Fields(i).Value(), true);
        // q is used again for the next visit, so it is closed once its values are copied.
        q.Close();
        // The calculation gets a dataset of its own for its queries; the other sources are null
        // and it has to do without them.
        TQelClientDataSet calc;
        calc.SetProvider(&system_->GeneralProvider());
        WyliczPolaWizyty(*f, {&calc, nullptr, nullptr, nullptr, nullptr, nullptr});
        return f;
    };
    auto f = fields(900);
    EXPECT_EQ(f->TextOf("StatusNFZ"), "PS");
    // rfind with position 0 finds the prefix at the very start or not at all. The date after it is
    // not compared.
    EXPECT_EQ(f->TextOf("OpisStatusuNFZ").rfind("Wizyta wysłana do NFZ i potwierdzona dnia ", 0), 0u);
    // Signed on 11 June at 9:00 and changed on 12 June at 8:30. The note in brackets stands for
    // that later change.
    EXPECT_EQ(f->TextOf("OpisPodpisu"), "Podpisane 11-06-2024 09:00 przez Lis Ewa (zmieniano po podpisie 12-06-2024 08:30)");
    EXPECT_NE(f->TextOf("Problem_NFZ").find("12"), std::string::npos) << f->TextOf("Problem_NFZ");
    EXPECT_EQ(f->TextOf("OpisAnulowania"), "ANULOWANO");
    EXPECT_EQ(f->TextOf("OpisAnulowaniaSkrocony"), "A");
    // Visit 900 was stored without PRZ_OSOBA, so there is nobody to describe.
    EXPECT_EQ(f->TextOf("Prz_osoba_opis"), "");
    // The patient has no other visit here, so this one is a first visit.
    EXPECT_TRUE(f->FieldByName("WizytaPierwszorazowa").Value().AsBoolean());

    // First visit: an earlier stay's visit in the unit fewer than 720 days back.
    struct Case {
        const char* name;
        TDateTime earlier;
        const char* platnik;
        bool first;
    } cases[] = {
        {"719 days back", Day(2024, 6, 10) - 719, "N", false},
        {"720 days back", Day(2024, 6, 10) - 720, "N", true},
        {"paid earlier visit", Day(2024, 6, 10) - 10, "P", true},
    };
    // Each case takes two keys, the even one for the earlier visit and the next for the visit
    // under test.
    std::int64_t id = 950;
    for (const Case& c : cases) {
        // Removes the pair of the case before, so that just one earlier visit can decide. Visit
        // 900 is kept and belongs to the other patient.
        Exec("DELETE FROM RUCHPRZYCHODNI WHERE ID_NFZ > 900");
        // POBYT 50 differs from the 200 of the visit under test, so it counts as another stay.
        StoredVisit(id, 50, 1, 2, 10, 2022, static_cast<int>(id), Variant(), c.earlier, c.platnik);
        StoredVisit(id + 1, 200, 1, 2, 10, 2024, static_cast<int>(id + 1), Variant(), Day(2024, 6, 10, 9));
        // The earlier visits are at midnight and this one at 9:00, but whole days are what counts:
        // 719 is still a repeat visit, 720 a first one.
        EXPECT_EQ(fields(id + 1)->FieldByName("WizytaPierwszorazowa").Value().AsBoolean(), c.first) << c.name;
        id += 2;
    }
    // A paid visit leaves the field as it was.
    StoredVisit(id, 200, 2, 1, 10, 2024, static_cast<int>(id), Variant(), Day(2024, 6, 10, 9), "P");
    // NULL and not false: for a paid visit the calculation does not write the field.
    EXPECT_TRUE(fields(id)->FieldByName("WizytaPierwszorazowa").Value().IsNull());
}

TEST_F(RuchPrzychodni, StatusTexts)
{
    struct Case {
        const char* status;
        const char* prefix;
    } cases[] = {
        {"", "Wizyta nie była wysyłana do NFZ"},
        {"WS", "Wizyta wysłana do NFZ dnia "},
        {"PS", "Wizyta wysłana do NFZ i potwierdzona dnia "},
        {"WR", "Rozliczenie wysłane do NFZ dnia "},
        {"PR", "Rozliczenie potwierdzone z dniem "},
    };
    // One number per case for the visit and its history row, so every status is read through its
    // own pair.
    std::int64_t id = 900;
    for (const Case& c : cases) {
        StoredVisit(id, id, 1, 1, 10, 2024, static_cast<int>(id), Variant(), Day(2024, 6, 10, 9));
        Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_NFZ, OSTATNIO_WYSLANE) VALUES (?, 1, ?, "
             "1, ?, '2024-06-11 10:00')",
             {Variant(id), Variant(id), Variant(std::string(c.status))});
        // Here the texts come from the module's own calculation when the visit is opened, not from
        // a direct call.
        auto dm = Module();
        dm->RuchPrzychodniOtworz(id);
        const std::string opis = dm->RuchPrzychodni.FieldByName("OpisStatusuNFZ").AsString();
        EXPECT_EQ(opis.rfind(c.prefix, 0), 0u) << c.status << ": " << opis;
        // The prefixes of the sent states end just before the date, so a text equal to the prefix
        // would have lost it. An empty status has no date.
        if (*c.status) {
            EXPECT_NE(opis, c.prefix) << "the date is missing";
        }
        ++id;
    }
}

TEST_F(RuchPrzychodni, AdviceTextsReferralBranchProceduresAndCancel)
{
    // P01 stands in both sections with different texts, so the text found shows which section was
    // read: type "1" the first, type "2" the second.
    const TQelParamList params("[ZakresPorady_Pielegniarka]\r\nP01=Edukacja zdrowotna\r\n"
                               "[ZakresPorady_Polozna]\r\nP01=Opieka nad noworodkiem\r\n");
    // KCh in [Domyslne] is the NFZ branch that a new referral takes when its payer is the NFZ.
    const TQelParamList variables("[Domyslne]\r\nKCh=07\r\n");
    // Both lists are set before the module is built and are declared before it, so they outlive
    // it.
    context_.Params = &params;
    context_.Variables = &variables;
    Exec("INSERT INTO ZAKRESY_PORAD (POBYT, WIZYTA, TYP_PORADY, KOD_PORADY) VALUES (100, 1, '1', 'P01')");
    Exec("INSERT INTO ZAKRESY_PORAD (POBYT, WIZYTA, TYP_PORADY, KOD_PORADY) VALUES (100, 1, '2', 'P01')");
    StoredVisit(900, 100, 1, 1, 10, 2024, 3, Variant(), Day(2024, 6, 10, 9));
    auto dm = Module();
    dm->RuchPrzychodniOtworz(900);
    // Opening the visit opened its advice ranges.
    ASSERT_TRUE(dm->ZakresyPorad.Active());
    // The order is compared as well: the range of type "1" comes before that of type "2".
    std::vector<std::string> texts;
    for (dm->ZakresyPorad.First(); !dm->ZakresyPorad.Eof(); dm->ZakresyPorad.Next())
        texts.push_back(dm->ZakresyPorad.FieldByName("OpisKodu").AsString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Edukacja zdrowotna", "Opieka nad noworodkiem"}));

    auto& sk = dm->Skierowania;
    sk.Append();
    // Setting the payer fills the branch at once, without a post; changing it to "P" below empties
    // it again.
    sk.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
    EXPECT_EQ(sk.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString(), "07");
    sk.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    EXPECT_TRUE(sk.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").IsNull());
    // The referral was needed for its field rules alone and is dropped before the visit is saved.
    sk.Cancel();

    // Physiotherapy procedures live in their memo section.
    dm->RuchPrzychodni.Edit();
    // The procedures are kept with the visit, so the visit is in edit before one is added. They
    // reach the table when the visit is saved.
    dm->ProceduryFizjoterapii.Append();
    dm->ProceduryFizjoterapii.FieldByName("Klucz").SetAsInteger(1);
    dm->ProceduryFizjoterapii.FieldByName("ICD9").SetAsString("93.11");
    dm->ProceduryFizjoterapii.FieldByName("Nazwa").SetAsString("Ćwiczenia");
    dm->ProceduryFizjoterapii.FieldByName("Ilosc").SetAsInteger(10);
    dm->ProceduryFizjoterapii.Post();
    dm->RuchPrzychodniZapisz();
    const std::string dane = Column(900, "DANE").AsString();
    EXPECT_NE(dane.find("[Rehabilitacja.Procedury]"), std::string::npos) << dane;
    // One line per procedure, with Klucz, ICD9, Nazwa and Ilosc parted by bars.
    EXPECT_NE(dane.find("1|93.11|Ćwiczenia|10"), std::string::npos) << dane;

    // Cancelling a new visit closes the dataset; an edit stays open.
    dm->RuchPrzychodni.Edit();
    // FRuchPrzychodniState keeps the state the visit had when it was cancelled, so it says dsEdit
    // although the edit is over.
    dm->RuchVovarevareDnuluj();
    EXPECT_EQ(dm->FRuchPrzychodniState(), TDataSetState::dsEdit);
    EXPECT_TRUE(dm->RuchPrzychodni.Active());
    // The same module now holds a visit that was never saved. After the cancel there is no record
    // to go back to, so the dataset closes, while the kept state still says dsInsert.
    NewVisit(*dm, 201, 1, 1, 10, 16, Day(2024, 6, 10, 10));
    dm->RuchVovarevareDnuluj();
    EXPECT_EQ(dm->FRuchPrzychodniState(), TDataSetState::dsInsert);
    EXPECT_FALSE(dm->RuchPrzychodni.Active());
}

// Prices answering fixed amounts, to see which the commission report takes.
class FixedPrices : public CenyIProwizjeWizyt {
public:
    // The three amounts differ, 30, 150 and 120, so a value in the report tells which method it
    // came from.
    double ProwizjaZaPorade(std::int64_t, std::int64_t, std::int64_t, const std::string&, const std::string&,
                            TDateTime) override
    {
        return 30;
    }
    double CenaPorady(std::int64_t, std::int64_t, std::int64_t, const std::string&, const std::string&,
                      TDateTime) override
    {
        return 150;
    }
    double CenaPoradyDlaFirmy(std::int64_t, std::int64_t, std::int64_t, const std::string&, const std::string&,
                              TDateTime) override
    {
        return 120;
    }
};

TEST_F(RuchPrzychodni, VisitListPayerAndCommissionReport)
{
    // Procedure 7 is a required component of a price; procedure 8 is not.
    Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, SKLWYMAGANE) VALUES (1, 'T')");
    // Procedure 7 is a component of price 1, whose SKLWYMAGANE is 'T'. That makes a visit with
    // procedure 7 count as paid through the procedure.
    Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (1, 7, 'R')");
    // Ties procedure 7 to POBYT 101 and, below, procedure 8 to POBYT 102. POBYT 103 has none.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA) VALUES (1, 1, 101, 10, 1, 7)");
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA) VALUES (2, 1, 102, 10, 1, 8)");
    // Firm 44 is the clinic's own firm; the last case is paid by it.
    TQelParamList variables("[Firma]\r\nKlucz=44\r\n");
    FixedPrices prices;
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    // This order has to match the numbers in expected, because both are read by the same index.
    const char* const amounts[] = {"CenaLekarza", "WartoscLekarza", "CenaWizyty", "WartoscWizyty",
                                   "CenaFirmy",   "WartoscFirmy",   "IloscPlatne"};
    struct Case {
        const char* name;
        const char* platnik;
        std::int64_t pobyt, firma;
        // The payer's letter followed by the firm's key. A firm of 0 adds nothing, so the NFZ
        // visit gives just "N", and a visit without a payer comes out as "P5".
        const char* platnikFirma;
        // For the own firm the prices of the visit, 150 and 120, stay but their values become 0.
        // The doctor's 30 stays in both columns, and the visit still counts as one paid visit.
        std::vector<double> expected;   // in the order of amounts
    } cases[] = {
        {"NFZ visit", "N", 103, 0, "N", {0, 0, 0, 0, 0, 0, 0}},
        {"no payer", "", 103, 5, "P5", {0, 0, 0, 0, 0, 0, 0}},
        {"paid through a required procedure", "P", 101, 5, "P5", {0, 0, 0, 0, 0, 0, 0}},
        {"paid, other procedure", "P", 102, 5, "P5", {30, 30, 150, 150, 120, 120, 1}},
        {"paid by the own firm", "P", 103, 44, "P44", {30, 30, 150, 0, 120, 0, 1}},
    };
    for (const Case& c : cases) {
        TQelFields f;
        // The positions matter: SetValue below fills fields 0 to 5 in this order. No visit is
        // stored; the calculation works on these values and on the rows of HISTORIA.
        std::vector<std::pair<std::string, TFieldKind>> defs = {
            {"POBYT", TFieldKind::fkData},      {"ZAKLAD", TFieldKind::fkData},
            {"WIZYTA", TFieldKind::fkData},     {"DOK_UBEZP_TYP_INSTYTUCJI", TFieldKind::fkData},
            {"SKR_FIRMA", TFieldKind::fkData},  {"PRZ_OSOBA", TFieldKind::fkData},
            {"PlatnikFirma", TFieldKind::fkCalculated}};
        for (const char* a : amounts)
            defs.emplace_back(a, TFieldKind::fkCalculated);
        f.Define(defs);
        f.SetValue(0, Variant(c.pobyt), true);
        f.SetValue(1, Variant(10), true);
        f.SetValue(2, Variant(1), true);
        f.SetValue(3, Variant(std::string(c.platnik)), true);
        f.SetValue(4, Variant(c.firma), true);
        f.SetValue(5, Variant(5), true);
        // The calculation reads its switches from the custom state of the dataset. The fields get
        // a pointer, so the list must live until the calculation is done.
        TQelParamList state("[CALCULATE]\r\nWyliczanieProwizjiLekarskich=T\r\nBlokadaLiczenia=T\r\n");
        f.SetQelDataSetCustomState(&state);
        // The variables, with the own firm's key, are the fourth source and the prices the sixth;
        // the rest are null.
        WyliczPolaWykazuWizyt(f, {&q, nullptr, nullptr, &variables, nullptr, &prices});
        EXPECT_EQ(f.TextOf("PlatnikFirma"), c.platnikFirma) << c.name;
        for (std::size_t i = 0; i < std::size(amounts); ++i)
            EXPECT_DOUBLE_EQ(f.FieldByName(amounts[i]).Value().AsFloat(), c.expected[i]) << c.name << " " << amounts[i];
    }
}

// The visit list describes the insured person's commune of the visit's
// insurance document by its territorial code.
TEST_F(RuchPrzychodni, VisitListDescribesTheInsuredCommune)
{
    // The seven digits of a territorial code split into four parts: 1465011 is province 14, county
    // 65, commune 01 and kind 1, as the two rows here store them.
    Exec("INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA) VALUES ('14', '65', 'Warszawa')");
    Exec("INSERT INTO GMINY (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY, NAZWA) VALUES ('14', '65', '01', '1', "
         "'Warszawa')");
    // Set for the whole program, because the calculation below gets no system of its own among its
    // sources.
    SetDmSystem(system_.get());
    TQelClientDataSet q;
    q.SetProvider(&system_->GeneralProvider());
    // The second code has commune 02, which is not in the table. The province's name still
    // appears, while the names of the county and the commune stay empty between their commas. No
    // code gives no text.
    const struct {
        const char* gmina;
        const char* opis;
    } cases[] = {{"1465011", "Mazowieckie, Warszawa, Warszawa"}, {"1465021", "Mazowieckie, , "}, {"", ""}};
    for (const auto& c : cases) {
        TQelFields f;
        f.Define({{"DOK_UBEZP_GMINA", TFieldKind::fkData}, {"OPIS_DOK_UBEZP_GMINA", TFieldKind::fkCalculated}});
        f.SetValue(0, Variant(std::string(c.gmina)), true);
        TQelParamList state("[CALCULATE]\r\nBlokadaLiczenia=N\r\n");
        f.SetQelDataSetCustomState(&state);
        // Just the query dataset is given; the remaining sources are left at their defaults.
        WyliczPolaWykazuWizyt(f, {&q});
        EXPECT_EQ(f.TextOf("OPIS_DOK_UBEZP_GMINA"), c.opis) << c.gmina;
    }
    // Takes the pointer back before the fixture's system goes away. The loop uses EXPECT, so this
    // is reached after a failed comparison as well.
    SetDmSystem(nullptr);
}

// Two workstations save NFZ visits of one unit and year at once: the second
// fails when the first commits, and saved again draws afresh.
TEST_F(RuchPrzychodni, TwoWorkstationsNeverShareAnNfzNumber)
{
    // A second connection to the same database plays the other workstation.
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    auto first = Module();
    // Built by hand because Module() would put it on the first connection. It has no visit object.
    auto second = std::make_unique<TdmRuchPrzychodni>(otherSystem, context_);
    // The second visit is filled in before the race, so that its part of the race is the save
    // alone.
    NewVisit(*second, 201, 1, 2, 10, 16, Day(2024, 6, 10, 10));
    // Returns the message of the second writer's failure, or nothing if its save went through.
    const std::optional<std::string> failure = RunWriterRace(
        *db_, *system_,
        [&] {
            NewVisit(*first, 200, 1, 1, 10, 15, Day(2024, 6, 10, 9));
            first->RuchPrzychodniZapisz();
        },
        *other, [&] { second->RuchPrzychodniZapisz(); });
    ASSERT_TRUE(failure.has_value()) << "the second save went through";
    // Both saves drew the same number, since neither saw the other's visit, and the second is
    // refused with a message the user can read.
    EXPECT_EQ(*failure, "Istnieje już podany numer NFZ wizyty");
    // The visit is still in insert with all its values, so it can simply be saved again.
    EXPECT_EQ(second->RuchPrzychodni.State(), TDataSetState::dsInsert);
    // The first visit is committed by now, so the new draw sees its number.
    second->RuchPrzychodniZapisz();
    const auto a = Column(first->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger(), "NUMER_NFZ").AsInteger();
    const auto b = Column(second->RuchPrzychodni.FieldByName("ID_NFZ").AsInteger(), "NUMER_NFZ").AsInteger();
    // There were no visits before the race, so the numbers begin at 1 and the repeated save gets
    // 2.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

} // namespace
