// Prescriptions on a database made by the updater's scripts: the take of a
// number from a doctor's pools with its warnings and trail rows, the built
// number, the give-back, the header's identifiers and running number, the
// item checks, the controlled-substance text, and two workstations on one
// pool.
#include "dRecepty.h"

#include "QelErrors.h"
#include "QelKwoty.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSessions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "oTestyNFZiPodpisu.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Stands in for the visit the module asks about its kind and unit. The answers are plain public
// fields, so a test can change them between two calls on the same module, as the pool choice test
// does with zaklad and the identifiers test with rodzaj.
class StalaWizyta : public RodzajIZakladWizyty {
public:
    std::string RodzajWizyty() override { return rodzaj; }
    std::int64_t ZakladWizyty() override { return zaklad; }
    std::string rodzaj = "P";
    std::int64_t zaklad = 0;
};

// The 7-9-1-3 check, written out independently of the module.
bool CyfraKontrolnaPoprawna(const std::string& numer)
{
    // The weights repeat every four digits and the last character is left out of the sum, since it
    // is the digit being checked. For 021200000000000001238 the sum is 18+1+6 for the prefix and
    // branch, 9+2+9 for 123 and 56 for the type, 101 in all, so the check digit is 1. The text
    // must not be empty, because back() is read without a test; callers check the length first.
    static const int wagi[4] = {7, 9, 1, 3};
    int suma = 0;
    for (std::size_t i = 0; i + 1 < numer.size(); ++i)
        suma += (numer[i] - '0') * wagi[i % 4];
    return numer.back() - '0' == suma % 10;
}

// Holds one workstation: the module on the base fixture's database, with scripted answers in place
// of dialogs, a fixed visit, a fixed day and a captured log. Tests that need a second workstation
// open another connection and build their own TdmRecepty on it.
class ReceptyTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        answers_ = std::make_shared<ScriptedInteraction>();
        // The interaction is swapped before the module exists and the former one is kept, so
        // TearDown can put it back and later tests do not get this test's script.
        previous_ = SetUserInteraction(answers_);
        dm_ = std::make_unique<TdmRecepty>(*system_, Context(*system_));
        // The module gets a plain pointer, so wizyta_ has to outlive it; TearDown destroys the
        // module while the fixture's members still exist.
        dm_->Wizyta = &wizyta_;
    }
    void TearDown() override
    {
        // The module goes first, so it is gone before the scripted interaction it ran with is
        // replaced.
        dm_.reset();
        SetUserInteraction(previous_);
    }
    // The callbacks capture the fixture, not the system passed in. A second workstation built with
    // this context therefore writes its trail rows through this connection and its log lines to
    // the same log_.
    ReceptyContext Context(TdmSystem&)
    {
        ReceptyContext c;
        c.Variables = &variables_;
        c.Trace = [this](const std::string& type, const std::string& info, const std::string& code) {
            ToTrace(db_->Db(), 1, type, info, "DOZODOR", 0, 0, code, 0);
        };
        c.Log = [this](const std::string& line) { log_.push_back(line); };
        // A fixed day keeps the date checks repeatable: it is the expected date of a hospital
        // prescription, a new pool and a blank.
        c.Today = EncodeDate(2026, 3, 10);
        return c;
    }
    // The numbers travel as text and are cast in SQL, so a value such as 9007199254740993, which a
    // double cannot hold, reaches the table exactly. An omitted zaklad or typ is stored as NULL,
    // meaning a pool for no particular unit or type.
    void Pool(int lp, std::int64_t lekarz, const char* start, const char* end, const char* wolny,
              Variant zaklad = Variant(), const char* kasa = "07", const char* poczatek = "02",
              Variant typ = Variant())
    {
        // The values follow the column list, not the order of the function's parameters: the
        // branch comes second and the type comes before the leading digits. DATA is a literal and
        // has no placeholder, so a new column needs its value at the matching place in both lists.
        Exec("INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, ZAKLAD, NR_START, NR_END, NR_WOLNY, DATA, "
             "TYPRECEPTY, POCZATEK) VALUES (?, ?, ?, ?, CAST(? AS NUMERIC(18,0)), CAST(? AS NUMERIC(18,0)), "
             "CAST(? AS NUMERIC(18,0)), '2026-01-01', ?, ?)",
             {Variant(lp), Variant(kasa), Variant(lekarz), zaklad, Variant(start), Variant(end), Variant(wolny), typ,
              Variant(poczatek)});
    }
    // Returns the next number the pool would give, as text so that no digit is lost. In a used-up
    // pool it is one past NR_END, for example 151 for a pool of 100 to 150.
    std::string Free(int lp)
    {
        return Value("SELECT CAST(NR_WOLNY AS VARCHAR(20)) FROM NUMERYRECEPT WHERE LP = ?", {Variant(lp)}).AsString();
    }
    // A header of patient 1, stay 10, unit 5, visit 1 for doctor 7.
    std::int64_t Header(const std::string& kasa = "07", const std::string& typ = "")
    {
        // NaglowekAppend refuses to work without a doctor, so this has to be set first. It stays
        // set in the module after the helper returns.
        dm_->Lekarz = 7;
        TQelOpenDataObject dane;
        dane.FieldByName("pacjent").SetValue(Variant(1));
        dane.FieldByName("pobyt").SetValue(Variant(10));
        dane.FieldByName("zaklad").SetValue(Variant(5));
        dane.FieldByName("wizyta").SetValue(Variant(1));
        dane.FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(EncodeDate(2026, 3, 9)));
        // No patient or insurance data is passed, so the branch is written by hand on the next
        // line. The value X there makes a fully paid prescription, which the item checks rely on.
        dm_->NaglowekAppend(dane, nullptr, nullptr, typ);
        dm_->NaglowekRecepty.FieldByName("KASACHORYCH").SetAsString(kasa);
        // The key is already there after the append, before anything is saved. After the save the
        // module still stands on this header, and the calls for numbers and items that follow work
        // on it.
        const std::int64_t klucz = dm_->NaglowekRecepty.FieldByName("KLUCZ").AsInteger();
        dm_->NaglowekZapisz();
        return klucz;
    }

    // The same branch 07 is what the new pool test expects as a default.
    TQelParamList variables_{"[Domyslne]\nKCh=07\n"};
    StalaWizyta wizyta_;
    // Lines the module sends to its log callback; the failed give-back can be seen here, as it
    // raises no error.
    std::vector<std::string> log_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmRecepty> dm_;
};

// Takes 61 numbers in a row across two pools and notes after which take a message appeared. The
// thresholds count what is left in both pools together, not in the one being drawn from.
TEST_F(ReceptyTest, WarningsAtFiftyTenAndTheLastNumberWithTrailRows)
{
    Pool(1, 7, "100", "150", "100");   // 51 numbers
    Pool(2, 7, "200", "209", "200");   // 10 more, taken after the first pool
    std::vector<std::int64_t> taken;
    std::vector<std::size_t> warnedAt;
    for (int i = 0; i < 61; ++i) {
        const std::size_t before = answers_->infos.size();
        taken.push_back(dm_->NumerRecepty(7, "07", ""));
        // A longer list of messages means that this very take warned. The number is stored first,
        // so the recorded position counts from one.
        if (answers_->infos.size() != before)
            warnedAt.push_back(taken.size());
    }
    EXPECT_EQ(taken.front(), 100);
    EXPECT_EQ(taken[50], 150);
    EXPECT_EQ(taken[51], 200);
    EXPECT_EQ(taken.back(), 209);   // the last number is still returned
    ASSERT_EQ(answers_->infos.size(), 3u);
    // After take 11 the first pool has 40 numbers left and the second 10, which gives the 50 of
    // the message. After take 51 only the 10 of the second pool remain, and after take 61 none.
    EXPECT_EQ(warnedAt, (std::vector<std::size_t>{11, 51, 61}));
    EXPECT_EQ(answers_->infos[0], "W bieżącej puli numerów recept zostało 50 numerów");
    EXPECT_EQ(answers_->infos[1], "W bieżącej puli numerów recept zostało 10 numerów");
    EXPECT_EQ(answers_->infos[2], "Bieżąca pula numerów recept została wyczerpana");
    // Each of the three messages leaves one trail row, written through the Trace callback of the
    // context.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE TYP = 'U' AND KOD = 'P'").AsInteger(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE INFO = 'W bieżącej puli numerów recept zostało 10 numerów'")
                  .AsInteger(),
              1);
    // Nothing left: 0, and no message.
    EXPECT_EQ(dm_->NumerRecepty(7, "07", ""), 0);
    EXPECT_EQ(answers_->infos.size(), 3u);
    // Both pools stand one past their end: 150+1 and 209+1. The refused take moved neither of
    // them.
    EXPECT_EQ(Free(1), "151");
    EXPECT_EQ(Free(2), "210");
}

// A pool of the visit's unit wins over one without a unit, a pool of another unit is not used at
// all, and a pool with a type serves requests for that type.
TEST_F(ReceptyTest, UnitPoolsComeFirstAndTypeFiltersTheChoice)
{
    Pool(1, 7, "1", "100", "1", Variant());
    Pool(2, 7, "500", "600", "500", Variant(5));
    Pool(3, 7, "900", "999", "900", Variant(), "07", "02", Variant("9"));
    Pool(4, 8, "700", "800", "700", Variant(6));
    wizyta_.zaklad = 5;
    // Both pool 1 and pool 2 could serve doctor 7 here; the one bound to unit 5 is chosen although
    // its LP is higher.
    EXPECT_EQ(dm_->NumerRecepty(7, "07", ""), 500);
    wizyta_.zaklad = 6;
    // The only pool for unit 6 belongs to doctor 8, so doctor 7 falls back to pool 1, which has no
    // unit.
    EXPECT_EQ(dm_->NumerRecepty(7, "07", ""), 1);
    EXPECT_EQ(dm_->NumerRecepty(7, "07", "9"), 900);
    // Only another unit's pool: nothing, and a header gets no number.
    wizyta_.zaklad = 0;
    // Doctor 8 has numbers, but only for unit 6, and the visit now has unit 0. The take answers 0
    // instead of raising an error.
    EXPECT_EQ(dm_->NumerRecepty(8, "07", ""), 0);
    Header();
    // Header always creates the record for doctor 7, so the doctor is changed afterwards to one
    // without a usable pool.
    dm_->NaglowekRecepty.Edit();
    dm_->NaglowekRecepty.FieldByName("LEKARZ").SetAsInteger(8);
    dm_->NaglowekZapisz();
    try {
        // Here the 0 from the pool becomes an error, unlike in a direct call of NumerRecepty.
        dm_->PobierzNumerRecepty();
        FAIL() << "numbered";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak numeru recepty w puli");
    }
    // The failure must leave the header out of edit mode and without a number, so the record can
    // still be used.
    EXPECT_EQ(dm_->NaglowekRecepty.State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(dm_->NaglowekRecepty.FieldByName("NUMER").IsNull());
}

// The text is two leading digits, two of the branch, sixteen of the number, one of the type and
// the check digit, 22 in all. Each case is built from its own pool and then checked both in the
// dataset and in the table.
TEST_F(ReceptyTest, NumberTextHas22CharactersThePoolsBranchAndAValidCheckDigit)
{
    struct Case {
        const char* name;
        const char* poczatek;
        const char* kasa;
        const char* start;
        const char* typ;
        const char* expectedStart;
    };
    // expectedStart holds the first 21 characters, without the check digit. Leading digits that
    // are empty or one character long give 01, a one-character branch is padded to 07, and an
    // empty type gives 8. The last number is 2^53+1, the first whole number a double cannot
    // represent.
    const Case cases[] = {
        {"PoolLeadingDigits", "02", "12", "123", "", "021200000000000001238"},
        {"EmptyLeadingDigits", "", "07", "45", "", "010700000000000000458"},
        {"OneLeadingDigit", "3", "07", "45", "9", "010700000000000000459"},
        {"OneCharacterBranch", "02", "7", "45", "", "020700000000000000458"},
        {"BeyondDoublePrecision", "02", "07", "9007199254740993", "", "020790071992547409938"},
    };
    int lp = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this an earlier case's pool could serve the next case. The rising LP also leaves
        // the last pool's number in lp - 1 for the check after the loop.
        Exec("DELETE FROM NUMERYRECEPT");
        Pool(lp++, 7, c.start, "9999999999999999", c.start, Variant(), c.kasa, c.poczatek,
             *c.typ ? Variant(c.typ) : Variant());
        // The header is always made for branch 07, so the first case, with a pool of branch 12,
        // shows that the text takes its branch from the pool.
        Header("07", c.typ);
        dm_->PobierzNumerRecepty();
        const std::string numer = dm_->NaglowekRecepty.FieldByName("NUMER").AsString();
        // An assertion that stops the test, because substr and the check digit function need a
        // text of the full length.
        ASSERT_EQ(numer.size(), 22u);
        EXPECT_EQ(numer.substr(0, 21), std::string(c.expectedStart).substr(0, 21));
        EXPECT_TRUE(CyfraKontrolnaPoprawna(numer)) << numer;
        // The branch is kept as the pool has it: the one-character 7 stays 7 here and is padded
        // only inside the number text.
        EXPECT_EQ(dm_->KasaRecepty, c.kasa);
        // Read as text from the table, which shows that the number was stored without rounding and
        // that PobierzNumerRecepty saves by itself, with no separate save of the header.
        EXPECT_EQ(Value("SELECT CAST(NR_NFZ AS VARCHAR(20)) FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?",
                        {dm_->NaglowekRecepty.FieldByName("KLUCZ").Value()})
                      .AsString(),
                  c.start);
        EXPECT_EQ(Value("SELECT NUMER FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?",
                        {dm_->NaglowekRecepty.FieldByName("KLUCZ").Value()})
                      .AsString(),
                  numer);
    }
    // The pool moved on by exactly one past 2^53.
    EXPECT_EQ(Free(lp - 1), "9007199254740994");
    // A number of 17 digits keeps its lowest 16: the leading 1 is dropped so that the text keeps
    // its length. The substring skips the four characters of prefix and branch.
    EXPECT_EQ(TekstNumeruRecepty("02", "07", 12345678901234567, "8").substr(4, 16), "2345678901234567");
}

// A number can go back only when it is the one just below NR_WOLNY and the branch and doctor are
// those of its pool. Anything else leaves the pool as it was.
TEST_F(ReceptyTest, OnlyTheLastNumberTakenGoesBack)
{
    Pool(1, 7, "100", "200", "100", Variant(), "12");
    // The request names branch 07 and the pool has 12, yet it is served: the branch asked for does
    // not rule a pool out.
    const std::int64_t first = dm_->NumerRecepty(7, "07", "");
    const std::int64_t second = dm_->NumerRecepty(7, "07", "");
    // The pool stands at 102 after 100 and 101 were taken. Giving back 100 would make 101 come out
    // a second time, so nothing moves.
    dm_->ZwrocNumerRecepty("12", 7, first);
    EXPECT_EQ(Free(1), "102");
    dm_->ZwrocNumerRecepty("07", 7, second);   // another branch's pool: not this one
    EXPECT_EQ(Free(1), "102");
    // An empty branch is no wildcard; it matches this pool no more than a wrong one does.
    dm_->ZwrocNumerRecepty("", 7, second);
    EXPECT_EQ(Free(1), "102");
    // 101 is the last number taken and the branch is right, so the pool steps back from 102 to
    // 101.
    dm_->ZwrocNumerRecepty("12", 7, second);
    EXPECT_EQ(Free(1), "101");

    // A header's number goes back to its pool's branch when removed.
    Header();
    dm_->PobierzNumerRecepty();
    EXPECT_EQ(Free(1), "102");
    // The header was saved with branch 07, but its number carries the pool's 12. The give-back has
    // to use that branch, or it would miss the pool.
    EXPECT_EQ(dm_->NaglowekRecepty.FieldByName("NUMER").AsString().substr(2, 2), "12");
    // Clears the number in the dataset and in the table as well as moving the pool back; the next
    // checks cover all three.
    dm_->UsunNumerRecepty();
    EXPECT_EQ(Free(1), "101");
    EXPECT_TRUE(dm_->NaglowekRecepty.FieldByName("NUMER").IsNull());
    EXPECT_TRUE(Value("SELECT NUMER FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?",
                      {dm_->NaglowekRecepty.FieldByName("KLUCZ").Value()})
                    .IsNull());
    // And with the header's deletion.
    dm_->PobierzNumerRecepty();
    EXPECT_EQ(Free(1), "102");
    dm_->NaglowekUsun();
    EXPECT_EQ(Free(1), "101");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM NAGLOWEKRECEPTY").AsInteger(), 0);
}

// The give-back is best effort: when the pool row cannot be written, the caller sees no error, the
// number stays spent and a log line remains.
TEST_F(ReceptyTest, FailedGiveBackIsLoggedAndTheNumberStaysUsed)
{
    Pool(1, 7, "100", "200", "100", Variant(), "12");
    const std::int64_t numer = dm_->NumerRecepty(7, "07", "");
    // Another workstation holds the pool row.
    auto other = db_->OpenAnother();
    Transaction holder(*other);
    // The update changes no value. It only makes the other transaction the holder of the row until
    // its rollback.
    ExecuteSql(holder, "UPDATE NUMERYRECEPT SET DATA = DATA WHERE LP = 1");
    // The give-back runs in this transaction, whose options limit the wait; the row stays held for
    // the whole call.
    work_ = std::make_unique<Transaction>(db_->Db(), TransactionOptions{TransactionMode::ReadWrite, 1});
    EXPECT_NO_THROW(dm_->ZwrocNumerRecepty("12", 7, numer));
    work_->Commit();
    work_.reset();
    holder.Rollback();
    // The pool still stands past 100, so that number is lost but cannot be given to a second
    // prescription.
    EXPECT_EQ(Free(1), "101");
    ASSERT_EQ(log_.size(), 1u);
    // rfind with position 0 tests whether the line starts with this text. What follows the colon
    // is left open.
    EXPECT_EQ(log_[0].rfind("Nie zwrócono numeru recepty 100 : ", 0), 0u) << log_[0];
}

TEST_F(ReceptyTest, TwoWorkstationsOnOnePoolNeverTakeOneNumberTwice)
{
    Pool(1, 7, "100", "200", "100");
    auto other = db_->OpenAnother();
    std::unique_ptr<Transaction> otherWork;
    // The callback hands the second system whatever transaction otherWork holds at the moment of
    // the call. While it is empty, the module's writes are committed on their own, as the later
    // take of 101 shows.
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    TdmRecepty desk(otherSystem);

    // This workstation takes inside its open transaction; the other one waits
    // for the row and gives up with the retry message.
    work_ = std::make_unique<Transaction>(db_->Db());
    // The transaction stays open, so the row of the pool remains locked and the move to 101 is not
    // yet visible to the other connection.
    EXPECT_EQ(dm_->NumerRecepty(7, "07", ""), 100);
    otherWork = std::make_unique<Transaction>(*other, TransactionOptions{TransactionMode::ReadWrite, 1});
    try {
        desk.NumerRecepty(7, "07", "");
        FAIL() << "took a number held by the other workstation";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Błąd przy pobraniu wolnego numeru recepty\n\rproszę spróbować ponownie");
    }
    otherWork->Rollback();
    otherWork.reset();
    // Only this commit makes 100 final and frees the row. The other side's failed transaction is
    // ended before it, so the next take starts afresh.
    work_->Commit();
    work_.reset();
    // Once committed, the other one takes the next number.
    EXPECT_EQ(desk.NumerRecepty(7, "07", ""), 101);
    EXPECT_EQ(dm_->NumerRecepty(7, "07", ""), 102);
    EXPECT_EQ(Free(1), "103");
}

// The other workstation takes the pool's number after this one has read the
// pool and before it locks the row: this one must not give the same number.
TEST_F(ReceptyTest, ANumberTakenBetweenReadingAndLockingIsNeverGivenTwice)
{
    Pool(1, 7, "100", "200", "100");
    auto other = db_->OpenAnother();
    int calls = 0;
    int fireAt = 0;
    std::int64_t takenMeanwhile = 0;
    // Each time the desk looks for a work transaction; the last look of a
    // take is the one that starts the write, after the pool was read.
    TdmSystem otherSystem(*other, [&]() -> Transaction* {
        // The first take passes without firing, because fireAt is 0 and calls starts at 1. The
        // take by dm_ goes through system_, not through this system, so it does not come back into
        // the callback.
        if (++calls == fireAt)
            takenMeanwhile = dm_->NumerRecepty(7, "07", "");
        // With no work transaction supplied, the desk uses one of its own for the take.
        return nullptr;
    });
    TdmRecepty desk(otherSystem);
    EXPECT_EQ(desk.NumerRecepty(7, "07", ""), 100);
    // The first take made calls lookups, so the last lookup of the second one is number 2 * calls.
    // This holds only while both takes make equally many lookups, so the pool is kept well away
    // from the 50-number warning. Firing earlier could let the desk read the pool already moved
    // on, with no conflict to detect.
    fireAt = calls + calls;
    try {
        desk.NumerRecepty(7, "07", "");
        FAIL() << "gave a number taken meanwhile";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Błąd przy pobraniu wolnego numeru recepty\n\rproszę spróbować ponownie");
    }
    // The number 101 went to the other workstation and the desk was refused, so the pool moved by
    // one and not by two.
    EXPECT_EQ(takenMeanwhile, 101);
    EXPECT_EQ(Free(1), "102");
    EXPECT_EQ(desk.NumerRecepty(7, "07", ""), 102);
    EXPECT_EQ(Free(1), "103");
}

// Checks how the header picks its identifier, its kind, the payer and the entitlement from the
// patient and insurance records, then the issue date and the refusal without a doctor.
TEST_F(ReceptyTest, HeaderIdentifiersAndPayer)
{
    struct Case {
        const char* name;
        const char* pesel;
        const char* peselUbezp;
        const char* typDowodu;
        const char* dowod;
        const char* panstwo;
        const char* kasa;
        const char* uprRec;
        const char* dokUbezpPanstwo;
        const char* dokUbezpNumer;
        const char* dokument;
        const char* koordynacja;
        const char* kasaRecepty;
        const char* uprawnienia;
    };
    // The patient's own PESEL wins even when an identity document is given, then the insured
    // person's, both marked P. Otherwise the document's type and number are used. Types 2 and 3
    // put the country in place of the branch, while type 5 keeps the branch. With no patient
    // identifier the insurance document supplies country and number, and an unknown payer or
    // entitlement becomes X.
    const Case cases[] = {
        {"Pesel", "80010112345", "", "1", "ABC123456", "PL", "07", "IB", "", "", "80010112345", "P", "07", "IB"},
        {"InsuredPersonsPesel", "", "75020254321", "", "", "PL", "12", "", "", "", "75020254321", "P", "12", "X"},
        {"Passport", "", "", "2", "P1234567", "DE", "07", "", "", "", "P1234567", "2", "DE", "X"},
        {"CoordinationNumber", "", "", "3", "K-998877", "FR", "07", "", "", "", "K-998877", "3", "FR", "X"},
        {"OtherDocumentKeepsTheBranch", "", "", "5", "Z-1", "FR", "07", "", "", "", "Z-1", "5", "07", "X"},
        {"IdentityCard", "", "", "1", "ABC123456", "PL", "", "", "", "", "ABC123456", "1", "X", "X"},
        {"ForeignInsuranceDocument", "", "", "", "", "", "", "", "CZ", "EKUZ-77", "", "EKUZ-77", "CZ", "X"},
        {"NothingKnown", "", "", "", "", "", "", "", "", "", "", "", "X", "X"},
    };
    dm_->Lekarz = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQelClientDataSet pacjenci;
        for (const char* name :
             {"PESEL", "PESELUBEZPIECZYCIELA", "TYPDOWODU", "DOWOD", "ADRPANSTWO", "KASACHORYCH", "UPR_REC", "PLEC"})
            pacjenci.AddField(name, TFieldType::ftString, 30);
        pacjenci.CreateDataSet();
        pacjenci.Append();
        // The order must match the list of field names above, as the values are assigned by index.
        // A new field has to be added to both lists and to the loop's limit.
        const char* values[] = {c.pesel, c.peselUbezp, c.typDowodu, c.dowod, c.panstwo, c.kasa, c.uprRec, "M"};
        for (int i = 0; i < 8; ++i)
            pacjenci.Fields(i).SetAsString(values[i]);
        pacjenci.Post();
        TQelClientDataSet ubezp;
        ubezp.AddField("DOK_UBEZP_PANSTWO", TFieldType::ftString, 2);
        ubezp.AddField("DOK_UBEZP_NUMER", TFieldType::ftString, 30);
        ubezp.CreateDataSet();
        ubezp.Append();
        ubezp.FieldByName("DOK_UBEZP_PANSTWO").SetAsString(c.dokUbezpPanstwo);
        ubezp.FieldByName("DOK_UBEZP_NUMER").SetAsString(c.dokUbezpNumer);
        ubezp.Post();
        TQelOpenDataObject dane;
        dane.FieldByName("pacjent").SetValue(Variant(1));
        dane.FieldByName("pobyt").SetValue(Variant(10));
        dane.FieldByName("zaklad").SetValue(Variant(5));
        dane.FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(EncodeDate(2026, 3, 9)));
        dm_->NaglowekAppend(dane, &pacjenci, &ubezp, "");
        auto& h = dm_->NaglowekRecepty;
        EXPECT_EQ(h.FieldByName("DOKUMENT").AsString(), c.dokument);
        EXPECT_EQ(h.FieldByName("KOORDYNACJA").AsString(), c.koordynacja);
        EXPECT_EQ(h.FieldByName("KASACHORYCH").AsString(), c.kasaRecepty);
        EXPECT_EQ(h.FieldByName("UPRAWNIENIA").AsString(), c.uprawnienia);
        EXPECT_EQ(h.FieldByName("CHOROBAPRZEWLEKLA").AsString(), "X");
        EXPECT_EQ(h.FieldByName("LEKARZ").AsInteger(), 7);
        // For visit kind P the prescription carries the admission day, the 9th, not the context's
        // day, the 10th.
        EXPECT_DOUBLE_EQ(h.FieldByName("DATAWYSTAWIENIA").AsDateTime(), EncodeDate(2026, 3, 9));
        // Drops the unsaved header so that the next case can append its own.
        dm_->NaglowekAnuluj();
        // Both datasets live only for one pass of the loop. The module's pointers are cleared
        // before they are destroyed, or they would dangle.
        dm_->Pacjenci = nullptr;
        dm_->Ubezpieczenie = nullptr;
    }
    // A hospital stay issues today.
    wizyta_.rodzaj = "S";
    TQelOpenDataObject dane;
    dane.FieldByName("DataPrzyjecia").SetValue(Variant::FromDateTime(EncodeDate(2026, 3, 1)));
    dm_->NaglowekAppend(dane, nullptr, nullptr, "");
    EXPECT_DOUBLE_EQ(dm_->NaglowekRecepty.FieldByName("DATAWYSTAWIENIA").AsDateTime(), EncodeDate(2026, 3, 10));
    dm_->NaglowekAnuluj();
    // No doctor: refused, nothing appended.
    dm_->Lekarz = 0;
    try {
        dm_->NaglowekAppend(dane, nullptr, nullptr, "");
        FAIL() << "appended";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak danych o lekarzu");
    }
    EXPECT_NE(dm_->NaglowekRecepty.State(), TDataSetState::dsInsert);
}

// Headers of one stay are numbered 1, 2, 3. When two workstations save at the same time, the
// second save must fail rather than store a repeated number.
TEST_F(ReceptyTest, HeaderRunningNumberAndTwoSimultaneousSaves)
{
    const std::int64_t first = Header();
    const std::int64_t second = Header();
    EXPECT_EQ(Value("SELECT LP FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(first)}).AsInteger(), 1);
    EXPECT_EQ(Value("SELECT LP FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(second)}).AsInteger(), 2);

    auto other = db_->OpenAnother();
    std::unique_ptr<Transaction> otherWork;
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    TdmRecepty desk(otherSystem);
    desk.Lekarz = 7;
    // The third header is written but not committed, so the other connection cannot see that
    // number 3 is in use when it tries to save.
    work_ = std::make_unique<Transaction>(db_->Db());
    const std::int64_t third = Header();
    TQelOpenDataObject dane;
    dane.FieldByName("pacjent").SetValue(Variant(1));
    dane.FieldByName("pobyt").SetValue(Variant(10));
    dane.FieldByName("zaklad").SetValue(Variant(5));
    desk.NaglowekAppend(dane, nullptr, nullptr, "");
    otherWork = std::make_unique<Transaction>(*other, TransactionOptions{TransactionMode::ReadWrite, 1});
    // Any exception will do here; the counts at the end show that nothing of the refused header
    // was stored.
    EXPECT_ANY_THROW(desk.NaglowekZapisz());
    otherWork->Rollback();
    otherWork.reset();
    work_->Commit();
    work_.reset();
    EXPECT_EQ(Value("SELECT LP FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(third)}).AsInteger(), 3);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM NAGLOWEKRECEPTY").AsInteger(), 3);
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT LP) FROM NAGLOWEKRECEPTY").AsInteger(), 3);
}

// Item numbers and pool running numbers are drawn as highest + 1: the second
// of two simultaneous saves fails on the key and writes nothing.
TEST_F(ReceptyTest, ItemAndPoolNumbersOfTwoSimultaneousSaves)
{
    const std::int64_t recepta = Header();
    auto other = db_->OpenAnother();
    std::unique_ptr<Transaction> otherWork;
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    TdmRecepty desk(otherSystem, Context(otherSystem));
    // Puts the second workstation on the same prescription, so that both add items under one key.
    desk.NaglowekOtworz(recepta);

    work_ = std::make_unique<Transaction>(db_->Db());
    dm_->ReceptyAppend();
    dm_->Recepty.FieldByName("NAZWAIOPIS").SetAsString("Lek A");
    dm_->ReceptyZapisz();
    desk.ReceptyAppend();
    // The first item is not committed yet, so the desk also arrives at position 1. The clash shows
    // only when it saves.
    EXPECT_EQ(desk.Recepty.FieldByName("POZYCJA").AsInteger(), 1);
    desk.Recepty.FieldByName("NAZWAIOPIS").SetAsString("Lek B");
    dm_->NumeryReceptOtworz(0, 0);
    dm_->NumeryRecept.Append();
    dm_->NumeryReceptZapisz();
    desk.NumeryReceptOtworz(0, 0);
    desk.NumeryRecept.Append();
    // Opened only after both drafts are prepared, so that the two failing saves share one
    // transaction and one rollback undoes them.
    otherWork = std::make_unique<Transaction>(*other, TransactionOptions{TransactionMode::ReadWrite, 1});
    EXPECT_ANY_THROW(desk.ReceptyZapisz());
    EXPECT_ANY_THROW(desk.NumeryReceptZapisz());
    otherWork->Rollback();
    otherWork.reset();
    work_->Commit();
    work_.reset();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY WHERE RECEPTA = ?", {Variant(recepta)}).AsInteger(), 1);
    EXPECT_EQ(Value("SELECT NAZWAIOPIS FROM RECEPTY WHERE RECEPTA = ?", {Variant(recepta)}).AsString(), "Lek A");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM NUMERYRECEPT").AsInteger(), 1);
    // Afterwards the other workstation draws the next numbers.
    desk.Recepty.CancelUpdates();
    desk.ReceptyAppend();
    EXPECT_EQ(desk.Recepty.FieldByName("POZYCJA").AsInteger(), 2);
    desk.Recepty.FieldByName("NAZWAIOPIS").SetAsString("Lek B");
    desk.ReceptyZapisz();
    // The same for the pool: the pending row is discarded and a new one draws its number at the
    // next save.
    desk.NumeryRecept.CancelUpdates();
    desk.NumeryRecept.Append();
    desk.NumeryReceptZapisz();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY WHERE RECEPTA = ?", {Variant(recepta)}).AsInteger(), 2);
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT LP) FROM NUMERYRECEPT").AsInteger(), 2);
}

// Each case spoils one property of an otherwise valid item. A refusal must give the expected
// message, store no row and leave the item open for correction.
TEST_F(ReceptyTest, ItemChecksRefuseBadInputAndWriteNothing)
{
    TQelClientDataSet pacjenci;
    pacjenci.AddField("PLEC", TFieldType::ftString, 1);
    pacjenci.CreateDataSet();
    pacjenci.Append();
    pacjenci.FieldByName("PLEC").SetAsString("M");
    pacjenci.Post();
    // Branch X makes the prescription fully paid, which the two discount cases depend on.
    Header("X");
    // Set after Header, because that helper passes null for the patient data. The sex is needed
    // for the pregnancy check.
    dm_->Pacjenci = &pacjenci;
    struct Case {
        const char* name;
        std::function<void(TQelClientDataSet&)> fill;
        const char* message;
    };
    // The payment is 100 by default, so 30 counts as a discount. Zero and a word give the same
    // message. An empty message marks an accepted item: the quantity 1,5 with a decimal comma.
    const Case cases[] = {
        {"NoNameNoDosage", [](TQelClientDataSet& r) { r.FieldByName("NAZWAIOPIS").SetAsString("  "); },
         "Brak danych dla pozycji recepty"},
        {"DiscountOnFullyPaid", [](TQelClientDataSet& r) { r.FieldByName("ODPLATNOSC").SetAsString("30"); },
         "Występują zniżki dla recepty pełnopłatnej"},
        {"SeniorOnFullyPaid", [](TQelClientDataSet& r) { r.FieldByName("SENIOR").SetAsString("S"); },
         "Występują zniżki dla recepty pełnopłatnej"},
        {"QuantityNotANumber", [](TQelClientDataSet& r) { r.FieldByName("ILOSC").SetAsString("dwa"); },
         "Brak ilości lub podana wartość nie jest liczbą"},
        {"QuantityZero", [](TQelClientDataSet& r) { r.FieldByName("ILOSC").SetAsString("0"); },
         "Brak ilości lub podana wartość nie jest liczbą"},
        {"PregnancyOfAMan", [](TQelClientDataSet& r) { r.FieldByName("CIAZA").SetAsString("C"); },
         "Pacjent nie jest kobietą, uprawnienie dla ciąży nie przysługuje"},
        {"QuantityWithComma", [](TQelClientDataSet& r) { r.FieldByName("ILOSC").SetAsString("1,5"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t before = Value("SELECT COUNT(*) FROM RECEPTY").AsInteger();
        dm_->ReceptyAppend();
        // A valid name goes in first, so that fill alone causes the refusal; the first case
        // overwrites it with blanks, which count as no name.
        dm_->Recepty.FieldByName("NAZWAIOPIS").SetAsString("Paracetamol 500 mg");
        c.fill(dm_->Recepty);
        if (!*c.message) {
            EXPECT_NO_THROW(dm_->ReceptyZapisz());
            EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY").AsInteger(), before + 1);
            continue;
        }
        try {
            dm_->ReceptyZapisz();
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(dm_->Recepty.State(), TDataSetState::dsInsert);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY").AsInteger(), before);
        // A refused item remains in insert mode and has to be cancelled before the next append.
        dm_->ReceptyAnuluj();
    }
    // A woman with both entitlements on a reimbursed prescription.
    pacjenci.Edit();
    pacjenci.FieldByName("PLEC").SetAsString("K");
    pacjenci.Post();
    dm_->NaglowekRecepty.Edit();
    dm_->NaglowekRecepty.FieldByName("KASACHORYCH").SetAsString("07");
    dm_->NaglowekZapisz();
    dm_->ReceptyAppend();
    dm_->Recepty.FieldByName("NAZWAIOPIS").SetAsString("Kwas foliowy");
    dm_->Recepty.FieldByName("CIAZA").SetAsString("C");
    dm_->Recepty.FieldByName("SENIOR").SetAsString("S");
    try {
        dm_->ReceptyZapisz();
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Jednoczesne uprawnienie senioralne i dla ciąży");
    }
    // The same pending item becomes valid once one of the two entitlements is cleared; it need not
    // be entered again.
    dm_->Recepty.FieldByName("SENIOR").Clear();
    EXPECT_NO_THROW(dm_->ReceptyZapisz());
}

// Also pins the values a new item starts with, which the other item tests rely on when they fill
// in only a name.
TEST_F(ReceptyTest, FiveItemsAtMostNumberedInTurn)
{
    const std::int64_t klucz = Header("07", "9");
    for (int i = 1; i <= 5; ++i) {
        dm_->ReceptyAppend();
        EXPECT_EQ(dm_->Recepty.FieldByName("POZYCJA").AsInteger(), i);
        EXPECT_EQ(dm_->Recepty.FieldByName("STRONA").AsInteger(), 1);
        EXPECT_EQ(dm_->Recepty.FieldByName("ILOSC").AsString(), "1");
        EXPECT_EQ(dm_->Recepty.FieldByName("JM").AsString(), "Opk");
        EXPECT_EQ(dm_->Recepty.FieldByName("ODPLATNOSC").AsString(), "100");
        EXPECT_EQ(dm_->Recepty.FieldByName("SUBST_CZ_JEDN").AsString(), "mg");
        EXPECT_EQ(dm_->Recepty.FieldByName("R365").AsString(), "N");
        dm_->Recepty.FieldByName("NAZWAIOPIS").SetAsString("Lek " + std::to_string(i));
        dm_->ReceptyZapisz();
    }
    try {
        // The limit is checked when the item is added, not when it is saved, so the dataset stays
        // in browse mode with nothing to cancel.
        dm_->ReceptyAppend();
        FAIL() << "a sixth item";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Recepta może mieć maksymalnie 5 pozycji");
    }
    EXPECT_EQ(dm_->Recepty.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY WHERE RECEPTA = ?", {Variant(klucz)}).AsInteger(), 5);
    // Deleting the header takes its items with it.
    dm_->NaglowekUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY").AsInteger(), 0);
}

// Filling in the code and quantity of an item makes the module look up the package's composition
// and write the description, total amount, unit and substance name.
TEST_F(ReceptyTest, ControlledSubstanceTextFromTheDrugDatabase)
{
    Exec("INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (1, 'Morphini sulfas', 'active')");
    Exec("INSERT INTO PHI_SUBST (SUBSTID, SUBSTNAME, STATUS) VALUES (2, 'Paracetamolum', 'active')");
    // The amount has a decimal point and the unit is in capitals, while the expected text has 10,5
    // and mg, so both are converted. The substance group is 3 here and 0 in the second package,
    // which is the one treated as not controlled.
    Exec("INSERT INTO PHI_ACTIVECOMPOSITION (PACKAGEID, SUBSTID, ACTIVESUBSTANCEGROUPID, AMOUNTPERITEM, UNITCODE, "
         "ITEMSPERPACK, ITEMNAME) VALUES ('5909990000001', 1, 3, '10.5', 'MG', 60, 'tabl.')");
    Exec("INSERT INTO PHI_ACTIVECOMPOSITION (PACKAGEID, SUBSTID, ACTIVESUBSTANCEGROUPID, AMOUNTPERITEM, UNITCODE, "
         "ITEMSPERPACK, ITEMNAME) VALUES ('5909990000002', 2, 0, '500', 'mg', 20, 'tabl.')");
    Header("07", "9");
    dm_->ReceptyAppend();
    auto& r = dm_->Recepty;
    r.FieldByName("NAZWAIOPIS").SetAsString("Morfina");
    r.FieldByName("TYPKODU").SetAsString("PHI");
    r.FieldByName("KOD").SetAsString("5909990000001");
    r.FieldByName("ILOSC").SetAsString("2");
    std::string slownie;
    // 2 packages of 60 tablets of 10.5 mg make 1260 mg. The decimal is given as 126000 with two
    // places, that is 1260.00.
    KwotaSlownie("mg", slownie, Decimal(126000, 2));
    EXPECT_EQ(r.FieldByName("OPIS_PSYCHO").AsString(),
              "2 Opk * 60 tabl. * 10,5 mg = 1260 mg Morphini sulfas (" + Trim(slownie) + ")");
    // The expected text above is built with the same function, so an empty result would match on
    // both sides. Looking for the word for thousand rules that out.
    EXPECT_NE(slownie.find("tysiąc"), std::string::npos);
    EXPECT_DOUBLE_EQ(r.FieldByName("SUBST_CZ_ILOSC").AsFloat(), 1260.0);
    EXPECT_EQ(r.FieldByName("SUBST_CZ_JEDN").AsString(), "mg");
    EXPECT_EQ(r.FieldByName("NAZWA_PSYCHO").AsString(), "Morphini sulfas");
    // A package with no active controlled substance clears the four fields.
    r.FieldByName("KOD").SetAsString("5909990000002");
    r.FieldByName("ILOSC").SetAsString("3");
    EXPECT_TRUE(r.FieldByName("OPIS_PSYCHO").IsNull());
    EXPECT_TRUE(r.FieldByName("SUBST_CZ_ILOSC").IsNull());
    EXPECT_TRUE(r.FieldByName("SUBST_CZ_JEDN").IsNull());
    EXPECT_TRUE(r.FieldByName("NAZWA_PSYCHO").IsNull());
    // A package from the drug list is not a compounded drug.
    r.FieldByName("RECEPTURA").SetAsString("[Skladniki]\n1=Mentholum");
    // Setting the bar code is enough to clear the compounding recipe; no save is needed.
    r.FieldByName("KOD_KRESKOWY").SetAsString("5909990000002");
    EXPECT_TRUE(r.FieldByName("RECEPTURA").IsNull());
    dm_->ReceptyAnuluj();
}

// Covers what a new pool is filled with, how its running number is drawn and which pools each mode
// lists.
TEST_F(ReceptyTest, NewPoolDefaultsAndItsRunningNumber)
{
    Pool(4, 7, "1", "10", "1");
    dm_->NumeryReceptOtworz(0, 0);
    dm_->NumeryRecept.Append();
    auto& p = dm_->NumeryRecept;
    EXPECT_EQ(p.FieldByName("LEKARZ").AsInteger(), 0);
    EXPECT_EQ(p.FieldByName("KASACHORYCH").AsString(), "07");
    EXPECT_EQ(p.FieldByName("POCZATEK").AsString(), "02");
    EXPECT_DOUBLE_EQ(p.FieldByName("DATA").AsDateTime(), EncodeDate(2026, 3, 10));
    p.FieldByName("LEKARZ").SetAsInteger(9);
    p.FieldByName("NR_START").SetAsString("500");
    p.FieldByName("NR_END").SetAsString("900");
    // Entering the start also sets the first free number, so a new pool begins at its own start,
    // 500.
    EXPECT_EQ(p.FieldByName("NR_WOLNY").AsString(), "500");
    dm_->NumeryReceptZapisz();
    // The highest LP in the table is 4, so the new pool gets 5; the unused numbers 1 to 3 are not
    // filled in.
    EXPECT_EQ(Value("SELECT LP FROM NUMERYRECEPT WHERE LEKARZ = 9").AsInteger(), 5);
    // Modes: free, used up, all.
    Exec("UPDATE NUMERYRECEPT SET NR_WOLNY = 11 WHERE LP = 4");
    // Mode 1 lists the free pool and mode 2 the used-up one. Mode 0 lists both kinds, and a second
    // argument other than 0 narrows the list to that doctor.
    dm_->NumeryReceptOtworz(1, 0);
    EXPECT_EQ(dm_->NumeryRecept.RecordCount(), 1);
    dm_->NumeryReceptOtworz(2, 0);
    EXPECT_EQ(dm_->NumeryRecept.RecordCount(), 1);
    dm_->NumeryReceptOtworz(0, 7);
    EXPECT_EQ(dm_->NumeryRecept.RecordCount(), 1);
    dm_->NumeryReceptOtworz(0, 0);
    EXPECT_EQ(dm_->NumeryRecept.RecordCount(), 2);
}

TEST_F(ReceptyTest, VisitQuestionsCarryNoNfzConcern)
{
    // Records each question the module asks before a change and counts the saves that ask for a
    // refresh, in place of the real visit checks.
    struct Guard : TobjTestyNFZiPodpisu {
        void AkcjaBeforeEdit(std::int64_t p, std::int64_t, std::int64_t, bool nfz, bool, int pe, bool, bool after,
                             bool, const std::string&, bool) override
        {
            asked.push_back({p, nfz, pe, after});
        }
        // Only calls with odsw set are counted, so stamped does not show saves reported without
        // it.
        void AkcjaAfterPost(bool, int, bool, bool odsw, const std::string&) override { stamped += odsw ? 1 : 0; }
        struct A {
            std::int64_t pacjent;
            bool nfz;
            int pe;
            bool after;
        };
        std::vector<A> asked;
        int stamped = 0;
    } guard;
    dm_->objDaneWizyty = &guard;
    Header();
    // Adding and saving a header asks once, at the append; the save itself asks nothing more. The
    // check stops the test, since the next lines read the first element.
    ASSERT_EQ(guard.asked.size(), 1u);   // before insert
    EXPECT_EQ(guard.asked[0].pacjent, 1);
    EXPECT_FALSE(guard.asked[0].nfz);
    EXPECT_FALSE(guard.asked[0].after);
    EXPECT_EQ(guard.stamped, 1);
    dm_->ReceptyAppend();
    dm_->Recepty.FieldByName("NAZWAIOPIS").SetAsString("Lek");
    dm_->ReceptyZapisz();
    EXPECT_EQ(guard.asked.size(), 2u);
    EXPECT_EQ(guard.stamped, 2);
    dm_->ReceptyUsun();
    ASSERT_EQ(guard.asked.size(), 3u);
    // A deletion is told apart from an insert by this flag, which was false when the header was
    // added.
    EXPECT_TRUE(guard.asked[2].after);
    EXPECT_FALSE(guard.asked[2].nfz);
}

} // namespace

// --- Blank prescriptions and the printed mark --------------------------------

namespace {

// The 7-9-1-3 weighted sum of the first 21 digits, written out apart from
// the module.
int SumaWazona(const std::string& numer)
{
    // Stops at 21 digits, so the check digit may be present or missing. The plain sum is returned,
    // not its last digit, so a caller can compare the whole value.
    static const int wagi[4] = {7, 9, 1, 3};
    int suma = 0;
    for (std::size_t i = 0; i < 21 && i < numer.size(); ++i)
        suma += (numer[i] - '0') * wagi[i % 4];
    return suma;
}

} // namespace

// Generates one blank from a pool and follows it through the stored record, the pool's free number
// and the dataset that stays open.
TEST_F(ReceptyTest, AGeneratedBlankCarriesTheNumberTextOfItsPool)
{
    Pool(1, 7, "100", "200", "123", Variant(), "07", "01", Variant("8"));
    // Opens the list of blanks with no rows; the generated ones are added to it.
    dm_->PusteReceptyOtworzPuste();
    EXPECT_TRUE(dm_->PusteRecepty.IsEmpty());
    dm_->PustaReceptaGeneruj(7, "12", "8");
    const std::string numer = Value("SELECT NUMER FROM PUSTERECEPTY").AsString();
    // The text is 01 from the pool, 07 for the branch, 123 padded to sixteen digits, type 8 and
    // the check digit 6.
    EXPECT_EQ(numer, "0107000000000000012386");
    EXPECT_EQ(numer.size(), 22u);
    // The prefix and branch give 9+21, the digits 1, 2 and 3 give 9+2+9 and the type gives 8*7=56.
    // That makes 106, which ends in the check digit 6.
    EXPECT_EQ(SumaWazona(numer), 106);
    EXPECT_EQ(Value("SELECT CAST(NR_NFZ AS VARCHAR(20)) FROM PUSTERECEPTY").AsString(), "123");
    // The branch of the pool the number came from, the doctor, type and day.
    EXPECT_EQ(Value("SELECT KASACHORYCH FROM PUSTERECEPTY").AsString(), "07");
    EXPECT_EQ(Value("SELECT LEKARZ FROM PUSTERECEPTY").AsInteger(), 7);
    EXPECT_EQ(Value("SELECT TYPRECEPTY FROM PUSTERECEPTY").AsString(), "8");
    EXPECT_EQ(Value("SELECT CAST(DATAWYSTAWIENIA AS DATE) FROM PUSTERECEPTY").AsDateTime(), EncodeDate(2026, 3, 10));
    EXPECT_GT(Value("SELECT KLUCZ FROM PUSTERECEPTY").AsInteger(), 0);
    EXPECT_EQ(Free(1), "124");
    // The blank stays in the module for a later printout.
    ASSERT_EQ(dm_->PusteRecepty.RecordCount(), 1);
    EXPECT_EQ(dm_->PusteRecepty.FieldByName("NUMER").AsString(), numer);
}

// A pool of two numbers is asked for three blanks. The third request fails without undoing the
// first two, which were stored one by one.
TEST_F(ReceptyTest, AFailingTakeKeepsTheBlanksMadeBeforeIt)
{
    Pool(1, 7, "5", "6", "5");
    dm_->PusteReceptyOtworzPuste();
    dm_->PustaReceptaGeneruj(7, "07", "");
    dm_->PustaReceptaGeneruj(7, "07", "");
    try {
        dm_->PustaReceptaGeneruj(7, "07", "");
        FAIL() << "a blank without a number";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak numeru recepty");
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PUSTERECEPTY").AsInteger(), 2);
    // The inner query sorts the rows before they are joined, so the text can be compared as a
    // whole.
    EXPECT_EQ(Value("SELECT LIST(CAST(NR_NFZ AS VARCHAR(20)), ',') FROM (SELECT NR_NFZ FROM PUSTERECEPTY ORDER BY "
                    "NR_NFZ)")
                  .AsString(),
              "5,6");
    EXPECT_EQ(dm_->PusteRecepty.RecordCount(), 2);
    EXPECT_EQ(dm_->PusteRecepty.ChangeCount(), 0) << "nothing of the failed blank is left pending";
    EXPECT_EQ(Free(1), "7");
}

TEST_F(ReceptyTest, TwoWorkstationsGeneratingBlanksFromOnePoolShareNoNumber)
{
    Pool(1, 7, "100", "200", "100");
    auto other = db_->OpenAnother();
    std::unique_ptr<Transaction> otherWork;
    TdmSystem otherSystem(*other, [&] { return otherWork.get(); });
    TdmRecepty desk(otherSystem, Context(otherSystem));
    desk.PusteReceptyOtworzPuste();
    dm_->PusteReceptyOtworzPuste();

    // This workstation's blank is taken and not yet committed; the other one
    // waits for the pool's row and gives up with the retry message, storing
    // nothing.
    work_ = std::make_unique<Transaction>(db_->Db());
    // Takes 100 and keeps the pool's row locked until the commit below.
    dm_->PustaReceptaGeneruj(7, "07", "");
    otherWork = std::make_unique<Transaction>(*other, TransactionOptions{TransactionMode::ReadWrite, 1});
    try {
        desk.PustaReceptaGeneruj(7, "07", "");
        FAIL() << "took a number held by the other workstation";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Błąd przy pobraniu wolnego numeru recepty\n\rproszę spróbować ponownie");
    }
    // The number is missing, so the refused blank must not linger in the dataset, where a later
    // save could store it.
    EXPECT_TRUE(desk.PusteRecepty.IsEmpty());
    EXPECT_EQ(desk.PusteRecepty.ChangeCount(), 0);
    otherWork->Rollback();
    otherWork.reset();
    work_->Commit();
    work_.reset();
    // Then both go on, each with numbers of its own.
    desk.PustaReceptaGeneruj(7, "07", "");
    dm_->PustaReceptaGeneruj(7, "07", "");
    desk.PustaReceptaGeneruj(7, "07", "");
    EXPECT_EQ(Value("SELECT LIST(CAST(NR_NFZ AS VARCHAR(20)), ',') FROM (SELECT NR_NFZ FROM PUSTERECEPTY ORDER BY "
                    "NR_NFZ)")
                  .AsString(),
              "100,101,102,103");
    // Four blanks with four different texts: 100 from before the clash and 101 to 103 taken in
    // turn by the two workstations.
    EXPECT_EQ(Value("SELECT COUNT(DISTINCT NUMER) FROM PUSTERECEPTY").AsInteger(), 4);
    EXPECT_EQ(Free(1), "104");
}

// The period includes the whole of its last day, and a blank without a type counts as an ordinary
// one of type 8.
TEST_F(ReceptyTest, TheBlanksListIsByDoctorTypeAndPeriodWithTheLastDay)
{
    struct Blank {
        int klucz;
        int lekarz;
        const char* typ;
        const char* dzien;
        const char* numer;
    };
    // A3 at 23:59 on the last day belongs to the list, and X1 one minute later does not. X2 falls
    // just before the first day and X3 belongs to another doctor. A3 is inserted before A2, so the
    // expected order does not come from the keys.
    const Blank blanks[] = {
        {1, 7, "8", "2026-03-01 00:00", "A1"}, {2, 7, "8", "2026-03-10 23:59", "A3"}, {3, 7, "8", "2026-03-05 10:00", "A2"},
        {4, 7, "8", "2026-03-11 00:00", "X1"}, {5, 7, "8", "2026-02-28 23:59", "X2"}, {6, 8, "8", "2026-03-05 10:00", "X3"},
        {7, 7, "9", "2026-03-05 10:00", "W1"}, {8, 7, "", "2026-03-06 10:00", "A2b"},
    };
    // An empty type is stored as NULL, which is how blank 8 tests the row without a type.
    for (const Blank& b : blanks)
        Exec("INSERT INTO PUSTERECEPTY (KLUCZ, LEKARZ, TYPRECEPTY, DATAWYSTAWIENIA, NUMER) VALUES (?, ?, ?, ?, ?)",
             {Variant(b.klucz), Variant(b.lekarz), *b.typ ? Variant(b.typ) : Variant(), Variant(b.dzien),
              Variant(b.numer)});
    struct Case {
        const char* name;
        const char* typ;
        std::vector<std::string> numbers;
    };
    const Case cases[] = {{"Ordinary", "8", {"A1", "A2", "A2b", "A3"}}, {"EmptyTypeIsOrdinary", "", {"A1", "A2", "A2b", "A3"}},
                          {"Psychotropic", "9", {"W1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dm_->PusteReceptyOtworz(7, c.typ, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 10));
        std::vector<std::string> got;
        for (dm_->PusteRecepty.First(); !dm_->PusteRecepty.Eof(); dm_->PusteRecepty.Next())
            got.push_back(dm_->PusteRecepty.FieldByName("NUMER").AsString());
        EXPECT_EQ(got, c.numbers);
    }
}

// Marks a patient's opened prescriptions as printed in one step: cancelled ones are skipped, and
// if one write fails no mark is kept.
TEST_F(ReceptyTest, ThePrintedMarkWritesEveryUnprintedHeaderAtOnce)
{
    const std::int64_t a = Header();
    const std::int64_t b = Header();
    const std::int64_t c = Header();
    Exec("UPDATE NAGLOWEKRECEPTY SET WYDRUKOWANA = 'A' WHERE KLUCZ = ?", {Variant(c)});
    TQelOpenDataObject w;
    w.FieldByName("Pacjent").SetAsInteger(1);
    w.FieldByName("Pobyt").SetAsInteger(10);
    w.FieldByName("WarunkiReceptPacjenta").SetAsInteger(0);
    dm_->ReceptyPacjentaOtworz(w, false, "P", true, false, false);
    ASSERT_EQ(dm_->NaglowekRecepty.RecordCount(), 3);
    EXPECT_TRUE(dm_->OznaczWydrukowane());
    // An unmarked header holds NULL, which is turned into an empty text for the comparisons.
    auto mark = [&](std::int64_t k) {
        return Value("SELECT COALESCE(WYDRUKOWANA, '') FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(k)}).AsString();
    };
    EXPECT_EQ(mark(a), "T");
    EXPECT_EQ(mark(b), "T");
    // The mark A must survive printing; overwriting it with T would make a cancelled prescription
    // look like a printed one.
    EXPECT_EQ(mark(c), "A") << "a cancelled prescription stays cancelled";
    EXPECT_FALSE(dm_->OznaczWydrukowane()) << "nothing left to mark";

    // A write that fails takes back every mark of the run.
    Exec("UPDATE NAGLOWEKRECEPTY SET WYDRUKOWANA = NULL WHERE KLUCZ IN (?, ?)", {Variant(a), Variant(b)});
    // The dataset still holds the marks of the first run, so it is read again after the table was
    // reset; otherwise there would be nothing to mark.
    dm_->ReceptyPacjentaOtworz(w, false, "P", true, false, false);
    Exec("CREATE EXCEPTION PRINT_REFUSED 'refused'");
    // The trigger refuses the update of header b only, so a failure in the middle of the run can
    // be told from one that stops everything.
    Exec("CREATE TRIGGER PRINT_REFUSE FOR NAGLOWEKRECEPTY BEFORE UPDATE AS BEGIN IF (NEW.KLUCZ = " +
         std::to_string(b) + ") THEN EXCEPTION PRINT_REFUSED; END");
    EXPECT_THROW(dm_->OznaczWydrukowane(), std::exception);
    // Header a could have been written on its own, yet its mark is gone too, so both writes belong
    // to one transaction.
    EXPECT_EQ(mark(a), "");
    EXPECT_EQ(mark(b), "");
    // The dataset also drops the marks that were not stored, so a later save cannot send them
    // again.
    EXPECT_EQ(dm_->NaglowekRecepty.ChangeCount(), 0);
}
