// Services given to a patient and eligibility periods on a database made by
// the updater's scripts: creation and its quantity rules, the data test's
// refusals and questions, the NFZ codes, delete rules, the clean-up of
// periods no service needs, the row-as-read save, the list conditions and
// the period checks and numbering (also by two workstations at once).
#include "dSwiadczeniaPacjenta.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFields.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelSqlConditions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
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

// Adds the hour as a fraction of a day, so Day(2024, 6, 3, 8) is 3 June plus 8/24, that is 8:00.
// The divisor must stay 24.0: with integer division any hour below 24 would become 0.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

// A finished stay's visit object that notes the actions asked of it.
class VisitObject : public test::NullVisit {
public:
    // A finished stay is the starting state. The edit test switches this flag off to reach the
    // question about a settled service, then on again to reach the lock call.
    VisitObject() { Zakonczony = true; }
    // While empty, deletes pass. Any other text is thrown as the Error of AkcjaBeforeDelete, after
    // the call has been noted.
    std::string refuseDelete;
    // Holds the calls in the order they arrive and is never emptied here. Creating a service
    // already notes an edit, so tests clear the list just before the step they check.
    std::vector<std::string> calls;

    // Notes patient, stay and visit, and marks a settlement change when the flag r is set: "edit
    // 2/100/1 settlement" is patient 2, stay 100, visit 1. It never refuses, so an edit that fails
    // in these tests was stopped by something else.
    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool, bool, int, bool, bool, bool r,
                         const std::string&, bool) override
    {
        calls.push_back("edit " + IntToStr(p) + "/" + IntToStr(s) + "/" + IntToStr(w) + (r ? " settlement" : ""));
    }
    void AkcjaBeforeDelete(std::int64_t, std::int64_t, std::int64_t, bool, bool, int, bool,
                           const std::string&) override
    {
        calls.push_back("delete");
        if (!refuseDelete.empty())
            throw Error(refuseDelete);
    }
    void AkcjaAfterPost(bool r, int, bool, bool, const std::string&) override
    {
        calls.push_back(r ? "afterpost settlement" : "afterpost");
    }
};

// Stands in for the NFZ checks: it records what the module passed in and answers with codes that
// can be foretold.
class ServiceChecks : public SprawdzeniaNFZ {
public:
    std::string seen;
    // The second code is built from the row's SWIADCZENIE, so a stored "S1;S2" proves both that
    // the answer was saved and that the fields of service 2 were handed over.
    std::string TestNFZSwiadczenia(TQelFields& s, const std::string& rozpoznanie, TDateTime od, TDateTime kon) override
    {
        seen = rozpoznanie + " " + FormatDateTime("yyyy-mm-dd", od) + " " + FormatDateTime("yyyy-mm-dd", kon);
        return "S1;S" + IntToStr(s.IntOf("SWIADCZENIE"));
    }
};

// Put into the context as OpenWithCondition. The filter returns SQL text and parameters that
// belong together, so both are set from the same fragment before Open; a text paired with other
// parameters would not match its placeholders.
void OpenFiltered(TQelClientDataSet& ds, const std::string& sql, const std::vector<Variant>& params,
                  const std::string& condition, const std::string& lines)
{
    const SqlFragment f = SqlConditionFilter(sql, params, condition, lines);
    ds.CommandText = f.sql;
    ds.Params = f.params;
    ds.Open();
}

class Swiadczenia : public qel::test::RegisterDatabaseTest {
protected:
    // The base set-up has to come first, because the inserts and system_ used below rely on it.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Patient 1 has an NFZ branch and patient 2 has none. The period test depends on this
        // difference: the first gets payer type N with branch 07, the second payer type P.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, KASACHORYCH) VALUES (1, 'Kowalski', 'Jan', '07')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        // The two services differ in SCHEM_KROTN. With K1, service 1 is refused at quantity 2 as a
        // single execution, while service 2 is the one used where that rule must not interfere.
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, SCHEM_KROTN) VALUES (1, 'P1', 'K1')");
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, SCHEM_KROTN) VALUES (2, 'P2', 'OB')");
        // The context keeps the address of a fixture member, so modules built from it must not
        // outlive the fixture. They are locals of the tests, which end earlier.
        context_.Nfz = &checks_;
        // A fixed current day keeps the question about a future end independent of the clock: an
        // end on 20 June 2024 lies in the future, one on 5 June does not.
        context_.Today = Day(2024, 6, 10);
        context_.OpenWithCondition = OpenFiltered;
        object_.FieldByName("pacjent").SetAsInteger(1);
        object_.FieldByName("pobyt").SetAsInteger(100);
        object_.FieldByName("wizyta").SetAsInteger(1);
        object_.FieldByName("zaklad").SetAsInteger(10);
        // The stay's limits carry hours, which lets the creation test show that a service takes
        // over only the days.
        object_.FieldByName("PoczatekPobytu").SetAsDateTime(Day(2024, 6, 3, 8));
        object_.FieldByName("KoniecPobytu").SetAsDateTime(Day(2024, 6, 7, 15));
        object_.FieldByName("Rozpoznanie").SetAsString("J06");
        // This script holds no answers. A question asked under it ends in SilentAbort, as the test
        // of a settled stay expects; a test that needs a Yes or No calls Answer first.
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
        // The patient is chosen by a parameter, so a test can close the dataset, set another key
        // and reopen it without building a new module.
        pacjenci_.CommandText = "SELECT * FROM PACJENCI WHERE KLUCZ = ?";
        pacjenci_.Params = {Variant(1)};
        pacjenci_.SetProvider(&system_->GeneralProvider());
        pacjenci_.Open();
    }
    void TearDown() override
    {
        pacjenci_.Close();
        // The user interaction is set globally, not per module. Without putting the previous one
        // back, this test's script would go on answering after the test.
        SetUserInteraction(previous_);
    }

    // Each call builds a separate module over the same database, visit object and patient dataset.
    // Two can live side by side, as the test of a change made by another user needs. The module
    // gets only pointers to the fixture's members.
    std::unique_ptr<TdmSwiadczeniaPacjenta> Module(bool withObject = true)
    {
        auto dm = std::make_unique<TdmSwiadczeniaPacjenta>(*system_, context_);
        if (withObject)
            dm->SetObjDaneWizyty(&object_);
        dm->Pacjenci = &pacjenci_;
        return dm;
    }
    // A new script object also starts with an empty list of questions, so the number of questions
    // read afterwards belongs to the current case alone. Call it before the step that asks.
    void Answer(std::vector<bool> answers)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        SetUserInteraction(answers_);
    }
    // A stored service, written directly.
    void StoredService(std::int64_t klucz, std::int64_t pobyt, std::int64_t wizyta, const char* extra = "",
                       const char* extraValues = "")
    {
        // Goes straight to the table, past all of the module's checks, so rows can be made in
        // states that creation would not give. The extra columns and values are pasted into the
        // statement, so each must begin with a comma and both must list the same number of items.
        // The row is always for patient 1, service 2, unit 10, 3-4 June.
        Exec(std::string("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, "
                         "DATA_OD, DATA_DO, ILOSC") +
                 extra + ") VALUES (?, 1, ?, ?, 10, 2, '2024-06-03', '2024-06-04', 1" + extraValues + ")",
             {Variant(klucz), Variant(pobyt), Variant(wizyta)});
    }
    // A new service created for the visit object's stay and visit.
    void Create(TdmSwiadczeniaPacjenta& dm, std::int64_t swiadczenie, const std::string& schemat, TDateTime od = 0,
                TDateTime kon = 0)
    {
        // The list of the stay and visit is opened before the new service is added to it. Dates
        // left at 0 mean none given, and the service then takes the days of the stay. The record
        // is not saved here; the caller saves or cancels it.
        dm.SwiadczeniaPacjentaOtworz(1, 100, 10, 1);
        dm.SwiadczeniaPacjentaUtworz(object_, swiadczenie, 3, 4, 5, 12.5, "G1", schemat, od, kon, "");
    }
    // Reads the table itself, not the module's dataset, so it shows what was really stored. The
    // column name becomes part of the SQL text; only the key is a parameter.
    Variant ServiceColumn(std::int64_t klucz, const std::string& column)
    {
        return Value("SELECT " + column + " FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?", {Variant(klucz)});
    }
    std::int64_t Count(const std::string& sql) { return Value(sql).AsInteger(); }

    SwiadczeniaPacjentaContext context_;
    ServiceChecks checks_;
    VisitObject object_;
    TQelClientDataSet pacjenci_;
    // Shared with the global interaction, so the questions asked can still be read here after the
    // module has finished.
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(Swiadczenia, CreationFillsTheServiceAndCountsItsQuantity)
{
    // 5 March 2024 is a Tuesday and 3 March a Sunday, so the period 3-7 March used below holds two
    // days off, one by the calendar and one by this table.
    Exec("INSERT INTO SWIETA (DATA, NAZWA) VALUES ('2024-03-05', 'Święto')");
    // For 3-7 March, OB counts the difference of the dates, 7 - 3 = 4, and OZ counts both ends, 5.
    // Person-days leave out Sunday the 3rd and the holiday on the 5th, which gives 3: the 4th, 6th
    // and 7th. OB on a single day has a difference of 0 but must still give 1. Kind L gives 1 even
    // with OZ, and so does an empty scheme.
    struct Case {
        const char* name;
        const char* kind;
        const char* scheme;
        bool personDays;
        TDateTime od, kon;
        double quantity;
    } cases[] = {
        {"hospital, OB, 3-7 March", "S", "OB", false, Day(2024, 3, 3), Day(2024, 3, 7), 4},
        {"hospital, OZ, 3-7 March", "S", "OZ", false, Day(2024, 3, 3), Day(2024, 3, 7), 5},
        {"person-days without days off", "S", "OB", true, Day(2024, 3, 3), Day(2024, 3, 7), 3},
        {"one day, OB", "P", "OB", false, Day(2024, 3, 4), Day(2024, 3, 4), 1},
        {"laboratory kind", "L", "OZ", false, Day(2024, 3, 3), Day(2024, 3, 7), 1},
        {"no scheme", "S", "", false, Day(2024, 3, 3), Day(2024, 3, 7), 1},
    };
    for (const Case& c : cases) {
        object_.Rodzaj = c.kind;
        auto dm = Module();
        dm->OsobodniSw = c.personDays;
        Create(*dm, 2, c.scheme, c.od, c.kon);
        EXPECT_DOUBLE_EQ(dm->SwiadczeniaPacjenta.FieldByName("ILOSC").AsFloat(), c.quantity) << c.name;
        // Cancelling drops the unsaved service, so no case leaves a row behind for the next one.
        dm->SwiadczeniaAnuluj();
    }
    // The stay's days when none are given; the defaults of a new service.
    object_.Rodzaj = "P";
    // An earlier service of the same patient with a payer's consent. It has no stay or visit, yet
    // the new service below must take over its number Z/1.
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, NFZ_ZGODA_PLATNIKA, NFZ_ZGODA_PLATNIKA_TYP) VALUES "
         "(5, 1, 'Z/1', 'A')");
    auto dm = Module();
    // Removes the edits noted by the six creations in the loop, so the last check sees just this
    // one.
    object_.calls.clear();
    Create(*dm, 2, "");
    auto& s = dm->SwiadczeniaPacjenta;
    EXPECT_EQ(s.State(), TDataSetState::dsInsert);
    // The stay began on 3 June at 8:00 and ended on 7 June at 15:00; the service must get both
    // days without the hours.
    EXPECT_DOUBLE_EQ(s.FieldByName("DATA_OD").AsDateTime(), Day(2024, 6, 3));
    EXPECT_DOUBLE_EQ(s.FieldByName("DATA_DO").AsDateTime(), Day(2024, 6, 7));
    EXPECT_EQ(s.FieldByName("DOKASY").AsString(), "T");
    EXPECT_DOUBLE_EQ(s.FieldByName("WSPOLCZYNNIK").AsFloat(), 1);
    EXPECT_EQ(s.FieldByName("FL_LEK_DO_DOMU").AsString(), "N");
    EXPECT_EQ(s.FieldByName("FL_RATUJACE_ZYCIE").AsString(), "N");
    EXPECT_EQ(s.FieldByName("NFZ_ZGODA_PLATNIKA").AsString(), "Z/1");
    EXPECT_EQ(s.FieldByName("ZAKLAD").AsInteger(), 10);
    EXPECT_EQ(object_.calls, (std::vector<std::string>{"edit 1/100/1"}));
}

TEST_F(Swiadczenia, SaveStoresTheNfzCodesAndStampsTheVisit)
{
    auto dm = Module();
    Create(*dm, 2, "OB", Day(2024, 6, 3), Day(2024, 6, 4));
    // A new service has its key before it is saved, which is what lets the test find the stored
    // row afterwards.
    const std::int64_t klucz = dm->SwiadczeniaPacjenta.FieldByName("KLUCZ").AsInteger();
    object_.calls.clear();
    const TDateTime before = Now();
    dm->SwiadczeniaZapisz();
    EXPECT_EQ(ServiceColumn(klucz, "BLEDY_NFZ").AsString(), "S1;S2");
    // The service lasts 3-4 June, but the check must receive 3 and 7 June, the days of the whole
    // stay, together with its diagnosis.
    EXPECT_EQ(checks_.seen, "J06 2024-06-03 2024-06-07");
    // The difference of two dates is in days, and 86400 turns it into seconds. The stored stamp
    // must lie ahead of the moment before the save, by more than 4 and less than 15 seconds.
    const double ahead = (ServiceColumn(klucz, "SPRAWDZONO_NFZ").AsDateTime() - before) * 86400.0;
    EXPECT_GT(ahead, 4.0);
    EXPECT_LT(ahead, 15.0);
    EXPECT_EQ(object_.calls, (std::vector<std::string>{"afterpost settlement"}));
    EXPECT_EQ(dm->SwiadczeniaPacjenta.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm->SwiadczeniaPacjenta.FieldByName("KLUCZ").AsInteger(), klucz);
}

TEST_F(Swiadczenia, PostRefusesAndAsks)
{
    // The second case breaks the single execution rule and also has a future end, with a Yes ready
    // in the script. No question may be asked there, which fixes the order: refusals come before
    // questions.
    struct Case {
        const char* name;
        std::int64_t swiadczenie;
        TDateTime od, kon;
        double ilosc;
        std::vector<bool> answers;
        std::string refusal;   // empty: no refusal
        std::size_t questions;
        bool saved;
    } cases[] = {
        {"end before start", 2, Day(2024, 6, 5), Day(2024, 6, 4), 1, {}, "Data końcowa wcześniejsza od początkowej", 0,
         false},
        {"single execution twice, also with a future end", 1, Day(2024, 6, 5), Day(2024, 6, 20), 2, {true},
         std::string("Możliwe jest tylko jednorazowe wykonanie") + kMessageLineBreak +
             "podanego swiadczenia dla pacjenta",
         0, false},
        {"future end, answered No", 2, Day(2024, 6, 5), Day(2024, 6, 20), 1, {false}, "", 1, false},
        {"future end, answered Yes", 2, Day(2024, 6, 5), Day(2024, 6, 20), 1, {true}, "", 1, true},
        {"single execution once", 1, Day(2024, 6, 5), Day(2024, 6, 5), 1, {}, "", 0, true},
    };
    for (const Case& c : cases) {
        Answer(c.answers);
        auto dm = Module();
        Create(*dm, c.swiadczenie, "", c.od, c.kon);
        // Creation has already worked out a quantity, so the case's own value has to be set after
        // it and before the save.
        dm->SwiadczeniaPacjenta.FieldByName("ILOSC").SetAsFloat(c.ilosc);
        const std::int64_t klucz = dm->SwiadczeniaPacjenta.FieldByName("KLUCZ").AsInteger();
        std::string message;
        try {
            dm->SwiadczeniaZapisz();
        } catch (const SilentAbort&) {
            message = "(silent)";
        } catch (const Error& e) {
            message = e.what();
        }
        // Only refusals have their text compared. A case ended by No leaves "(silent)" here and is
        // judged by the question asked, the missing row and the state.
        if (!c.refusal.empty()) {
            EXPECT_EQ(message, c.refusal) << c.name;
        }
        EXPECT_EQ(answers_->questions.size(), c.questions) << c.name;
        if (c.questions > 0) {
            EXPECT_EQ(answers_->questions[0], std::string("Data zakończenia świadczenia późniejsza od bieżącej daty") +
                                                  kMessageLineBreak + "czy tak ma pozostać ?" + kMessageLineBreak +
                                                  "Czy kontynuować pracę ?")
                << c.name;
        }
        EXPECT_EQ(Count("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = " + IntToStr(klucz)), c.saved ? 1 : 0)
            << c.name;
        // A refused or abandoned save must leave the record open in insert mode, so what was typed
        // is not lost.
        if (!c.saved) {
            EXPECT_EQ(dm->SwiadczeniaPacjenta.State(), TDataSetState::dsInsert) << c.name;
        }
    }
}

TEST_F(Swiadczenia, EditIsRefusedForCorrectedServicesAndAskedForASettledStay)
{
    StoredService(10, 100, 1);
    // ORYGINAL pointing to 10 makes this row a correction of service 10, and that alone blocks the
    // edit of 10.
    StoredService(11, 100, 1, ", ORYGINAL", ", 10");
    StoredService(12, 100, 1, ", STATUS_NFZ", ", 'PR'");
    auto dm = Module();
    dm->SwiadczeniaPacjentaOtworz(10);
    try {
        // The refusal comes from Edit itself, before any field can be changed.
        dm->SwiadczeniaPacjenta.Edit();
        FAIL() << "edited";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można zmieniać pozycji, dla których istnieją korekty");
    }
    // A settled service of a hospital stay still going on asks instead of
    // the lock test.
    object_.Rodzaj = "S";
    // The question needs a settled service, kind S and an unfinished stay together. The script is
    // empty, so the question ends the edit silently, and the visit object must not have been
    // called.
    object_.Zakonczony = false;
    object_.calls.clear();
    dm->SwiadczeniaPacjentaOtworz(12);
    EXPECT_THROW(dm->SwiadczeniaPacjenta.Edit(), SilentAbort);
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0],
              std::string("Świadczenie jest rozliczone") + kMessageLineBreak + "Czy na pewno kontynuować pracę ?");
    EXPECT_TRUE(object_.calls.empty());
    // With the stay finished, the same service goes to the visit object's lock test instead, and
    // the edit opens.
    object_.Zakonczony = true;
    dm->SwiadczeniaPacjenta.Edit();
    EXPECT_EQ(object_.calls, (std::vector<std::string>{"edit 1/100/1"}));
}

TEST_F(Swiadczenia, DeleteOfAReportedServiceIsRefused)
{
    // A report on stay 101 whose item is dated 5 June. Service 21, created on 4 June, was there
    // before it and may not be deleted; service 22, created on 6 June with the same status, may.
    // Service 20 is refused by its status WS although stay 100 has no report.
    Exec("INSERT INTO HISTORIAXML (KLUCZ, PACJENT, POBYT, WIZYTA) VALUES (1, 1, 101, 1)");
    Exec("INSERT INTO POZYCJEHISTORIXML (HISTORIAXML, LP, OPIS_KOMUNIKATU, POPRAWNOSC, UTWORZONO) VALUES (1, 1, "
         "'PS', 'T', '2024-06-05')");
    StoredService(20, 100, 1, ", STATUS_NFZ", ", 'WS'");
    StoredService(21, 101, 1, ", STATUS_NFZ, UTWORZONO", ", 'PS', '2024-06-04'");
    StoredService(22, 101, 1, ", STATUS_NFZ, UTWORZONO", ", 'PS', '2024-06-06'");
    StoredService(23, 100, 1);
    struct Case {
        std::int64_t klucz;
        const char* message;
    } cases[] = {
        {20, "Pozycja wysłana do NFZ. Nie można jej usunąć"},
        {21, "Pozycja wysłana do NFZ. Nie można jej usunąć"},
        {22, ""},
        {23, ""},
    };
    auto dm = Module();
    for (const Case& c : cases) {
        dm->SwiadczeniaPacjentaOtworz(c.klucz);
        std::string message;
        try {
            dm->SwiadczeniaUsun();
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.klucz;
        // An expected message means the row must still be there; an empty one means it must be
        // gone.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = " + IntToStr(c.klucz)),
                  *c.message ? 1 : 0)
            << c.klucz;
    }
    // A settled one is refused by the visit object's lock.
    StoredService(24, 100, 1, ", STATUS_NFZ", ", 'PR'");
    // Set only now, because services 22 and 23 above had to get through the delete. The status PR
    // is not refused as sent to the NFZ, so here the visit object's error is what keeps the row.
    object_.refuseDelete = "Pobyt rozliczony";
    dm->SwiadczeniaPacjentaOtworz(24);
    EXPECT_THROW(dm->SwiadczeniaUsun(), Error);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = 24"), 1);
}

TEST_F(Swiadczenia, PeriodsNoServiceNeedsAreDeletedOnEveryPath)
{
    for (int k : {1, 2, 3})
        Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, LP, KLUCZ) VALUES (100, 1, ?, ?, ?)",
             {Variant(k), Variant(k), Variant(k)});
    StoredService(30, 100, 1, ", ID_UPRAW, STATUS_NFZ", ", 1, ''");
    // Period 2 gets two services and periods 1 and 3 one each, so the clean-up is tried both with
    // and without another service still holding the period.
    StoredService(31, 100, 1, ", ID_UPRAW", ", 2");
    StoredService(32, 100, 1, ", ID_UPRAW", ", 2");
    StoredService(33, 100, 1, ", ID_UPRAW", ", 3");
    auto dm = Module();
    // Through the dataset: the last service of period 1.
    dm->SwiadczeniaPacjentaOtworz(30);
    // This path skips SwiadczeniaUsun, so the clean-up has to follow from applying the dataset's
    // delete. The transaction keeps both changes together.
    system_->RunTransaction([&] {
        dm->SwiadczeniaPacjenta.Delete();
        dm->SwiadczeniaPacjenta.ApplyUpdates(0);
    });
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE KLUCZ = 1"), 0);
    // Through SwiadczeniaUsun: period 2 stays while service 32 needs it.
    dm->SwiadczeniaPacjentaOtworz(31);
    dm->SwiadczeniaUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE KLUCZ = 2"), 1);
    dm->SwiadczeniaPacjentaOtworz(32);
    dm->SwiadczeniaUsun();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE KLUCZ = 2"), 0);
    // A service moved to another period frees the old one.
    dm->SwiadczeniaPacjentaOtworz(33);
    dm->SwiadczeniaPacjenta.Edit();
    // Only the reference changes and the service itself stays. Saving must look at the period it
    // had before, 3, which no service uses any more.
    dm->SwiadczeniaPacjenta.FieldByName("ID_UPRAW").SetAsInteger(9);
    dm->SwiadczeniaZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE KLUCZ = 3"), 0);
}

TEST_F(Swiadczenia, SaveFindsTheRowAsItWasRead)
{
    StoredService(40, 100, 1);
    auto first = Module();
    auto second = Module();
    // Both modules must read the row before either saves; otherwise the second would already hold
    // the new values and there would be no conflict.
    first->SwiadczeniaPacjentaOtworz(40);
    second->SwiadczeniaPacjentaOtworz(40);
    first->SwiadczeniaPacjenta.Edit();
    first->SwiadczeniaPacjenta.FieldByName("PUNKTY").SetAsFloat(7);
    first->SwiadczeniaZapisz();
    second->SwiadczeniaPacjenta.Edit();
    // The two users change different columns, PUNKTY and KOSZT. The save is refused all the same,
    // so a change anywhere in the row as read counts, not just in the column being written.
    second->SwiadczeniaPacjenta.FieldByName("KOSZT").SetAsFloat(99);
    try {
        second->SwiadczeniaZapisz();
        FAIL() << "saved over the other change";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("Świadczenie pacjenta zostało zmienione lub usunięte przez innego użytkownika w czasie "
                              "edycji.") +
                      kMessageLineBreak +
                      "Wprowadzone zmiany nie zostały zapisane i pozostają w oknie; po anulowaniu edycji dane "
                      "zostaną odczytane na nowo.");
    }
    EXPECT_EQ(second->SwiadczeniaPacjenta.State(), TDataSetState::dsEdit);
    EXPECT_DOUBLE_EQ(ServiceColumn(40, "PUNKTY").AsFloat(), 7);
    EXPECT_TRUE(ServiceColumn(40, "KOSZT").IsNull());
    // Cancelling and opening again fetches the row with PUNKTY 7. The same change then goes
    // through and both values are kept.
    second->SwiadczeniaAnuluj();
    second->SwiadczeniaPacjentaOtworz(40);
    second->SwiadczeniaPacjenta.Edit();
    second->SwiadczeniaPacjenta.FieldByName("KOSZT").SetAsFloat(99);
    second->SwiadczeniaZapisz();
    EXPECT_DOUBLE_EQ(ServiceColumn(40, "KOSZT").AsFloat(), 99);
    EXPECT_DOUBLE_EQ(ServiceColumn(40, "PUNKTY").AsFloat(), 7);
}

TEST_F(Swiadczenia, ListOfAnArgumentObject)
{
    StoredService(50, 100, 1);
    StoredService(51, 100, 2);
    // Service 52 differs in stay and unit and has hours in its dates; 53 belongs to patient 2.
    // Each condition below can therefore be seen to take or leave a particular row.
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA_OD, DATA_DO) VALUES "
         "(52, 1, 101, 1, 11, '2024-06-08 10:00', '2024-06-12 10:00')");
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, DATA_OD, DATA_DO) VALUES "
         "(53, 2, 102, 1, 10, '2024-06-08', '2024-06-12')");
    auto dm = Module();
    // Walks the whole open list from its first row, so the comparisons below depend on the order
    // of the rows as well as on their keys.
    auto keys = [&] {
        std::vector<std::int64_t> k;
        for (dm->SwiadczeniaPacjenta.First(); !dm->SwiadczeniaPacjenta.Eof(); dm->SwiadczeniaPacjenta.Next())
            k.push_back(dm->SwiadczeniaPacjenta.FieldByName("KLUCZ").AsInteger());
        return k;
    };
    // Dates are compared by day. 12 June 18:00 still finds service 52, which ended at 10:00 that
    // day, and the range 4-8 June takes in services ending on the 4th and the one starting on the
    // 8th at 10:00. A condition given alone is not narrowed to a patient, so 53 appears. An object
    // with no fields set gives an empty list, not all services.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, Variant>> fields;
        std::vector<std::int64_t> keys;
    } cases[] = {
        {"stay and visit", {{"Pacjent", Variant(1)}, {"Pobyt", Variant(100)}, {"Wizyta", Variant(2)}}, {51}},
        {"a day", {{"Pacjent", Variant(1)}, {"DataPrzyjecia", Variant::FromDateTime(Day(2024, 6, 12, 18))}}, {52}},
        {"a range", {{"Pacjent", Variant(1)}, {"WarunkiSwiadczenPacjenta", Variant(2)},
                     {"DataOdSwiadczenPacjenta", Variant::FromDateTime(Day(2024, 6, 4))},
                     {"DataDoSwiadczenPacjenta", Variant::FromDateTime(Day(2024, 6, 8))}}, {50, 51, 52}},
        {"all, own unit", {{"Pacjent", Variant(1)}, {"WarunkiSwiadczenPacjenta", Variant(1)},
                           {"TylkoSwiadczeniaBiezacegoZakladu", Variant(true)}, {"Zaklad", Variant(10)}}, {50, 51}},
        {"a condition", {{"Sql", Variant(std::string("ZAKLAD = :z"))}, {"SqlParams", Variant(std::string("z=10"))}},
         {50, 51, 53}},
        {"nothing asked", {}, {}},
    };
    for (const Case& c : cases) {
        // A new object for each case; fields left from the previous case would add their
        // conditions to this one.
        TQelOpenDataObject o;
        for (const auto& [name, value] : c.fields)
            o.FieldByName(name).SetValue(value);
        dm->SwiadczeniaPacjentaOtworz(o);
        EXPECT_EQ(keys(), c.keys) << c.name;
    }
    TQelOpenDataObject injected;
    // The text holds a valid condition followed by a second statement. It must be refused whole,
    // with all four rows still in the table.
    injected.FieldByName("Sql").SetAsString("PACJENT = 1; DELETE FROM SWIADCZENIA_PACJENTA");
    EXPECT_THROW(dm->SwiadczeniaPacjentaOtworz(injected), Error);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA"), 4);
}

TEST_F(Swiadczenia, PeriodChecks)
{
    Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, LP, KLUCZ, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_POCZATEK, "
         "DOK_UBEZP_KONIEC) VALUES (100, 1, 1, 1, 1, '01', '2024-06-01', '2024-06-10')");
    // The cases run in order on one database, and the last relies on the open period saved by the
    // one before it. Both ends of a period belong to it: a start on 10 June overlaps the stored
    // 1-10 June. Hours count within a day, so 10:00 to 8:00 is refused. A missing end is an error
    // for document type W, but only a question for O.
    struct Case {
        const char* name;
        const char* tytul;
        TDateTime od, kon;
        const char* typ;
        std::vector<bool> answers;
        const char* message;   // "" saved, "(silent)" ended by No
    } cases[] = {
        {"no title", "", Day(2024, 6, 12), Day(2024, 6, 13), "O", {}, "Brak tytułu ubezpieczenia"},
        {"no start", "01", 0, Day(2024, 6, 13), "O", {}, "Brak daty początku uprawnienia"},
        {"ends before it starts, same day", "01", Day(2024, 6, 12, 10), Day(2024, 6, 12, 8), "O", {},
         "Błedne daty początku/końca uprawnienia"},
        {"online answer without an end", "01", Day(2024, 6, 12), 0, "W", {}, "Brak daty końca uprawnienia"},
        {"overlaps on the first one's last day", "01", Day(2024, 6, 10), Day(2024, 6, 20), "O", {},
         "Okres uprawnienia zazębia się z innym"},
        {"no end, answered No", "01", Day(2024, 6, 12), 0, "O", {false}, "(silent)"},
        {"no end, answered Yes", "01", Day(2024, 6, 12), 0, "O", {true}, ""},
        // The open period just saved lasts on: a later one overlaps it.
        {"after an open period", "01", Day(2024, 6, 25), Day(2024, 6, 26), "O", {}, "Okres uprawnienia zazębia się z innym"},
    };
    TQelOpenDataObject o;
    o.FieldByName("pobyt").SetAsInteger(100);
    o.FieldByName("wizyta").SetAsInteger(1);
    for (const Case& c : cases) {
        Answer(c.answers);
        auto dm = Module();
        dm->UprawnieniaOtworz(o);
        dm->UprawnieniaUtworz(o);
        auto& u = dm->Uprawnienia;
        u.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString(c.tytul);
        // A date of 0 stands for no date. For the end this is confirmed below, where the saved
        // open period is found by a NULL in DOK_UBEZP_KONIEC.
        u.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(c.od);
        u.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(c.kon);
        u.FieldByName("DOK_UBEZP_TYP_DOKUM").SetAsString(c.typ);
        std::string message;
        try {
            dm->UprawnieniaZapisz();
        } catch (const SilentAbort&) {
            message = "(silent)";
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.name;
        if (*c.message) {
            EXPECT_EQ(u.State(), TDataSetState::dsInsert) << c.name;
        }
    }
    // The stored period and the single case answered Yes make two.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = 100"), 2);
    // The value read is the number, not a count. The open period has number 2, so the failed
    // attempts before it used up none.
    EXPECT_EQ(Count("SELECT LP FROM UPRAWNIENIA WHERE POBYT = 100 AND DOK_UBEZP_KONIEC IS NULL"), 2);
}

TEST_F(Swiadczenia, PeriodNumberPayerGuardAndStayDelete)
{
    TQelOpenDataObject o;
    o.FieldByName("pobyt").SetAsInteger(100);
    o.FieldByName("wizyta").SetAsInteger(1);
    auto dm = Module();
    dm->UprawnieniaUtworz(o);
    EXPECT_EQ(dm->Uprawnienia.FieldByName("LP").AsInteger(), 1);
    // The patient with an NFZ branch gets an NFZ payer.
    EXPECT_EQ(dm->Uprawnienia.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(), "N");
    EXPECT_EQ(dm->Uprawnienia.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString(), "07");
    dm->UprawnieniaAnuluj();
    Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, LP, KLUCZ) VALUES (100, 1, 1, 1, 1)");
    // Numbers 1 and 3 leave a gap. The next is 4, one above the highest: filling the gap would
    // give 2 and counting the rows would give 3, which is already taken.
    Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, LP, KLUCZ) VALUES (100, 1, 3, 3, 3)");
    dm->UprawnieniaUtworz(o);
    EXPECT_EQ(dm->Uprawnienia.FieldByName("LP").AsInteger(), 4);
    dm->UprawnieniaAnuluj();

    // The module holds a pointer to this dataset, so reopening it with another key is enough for
    // the same module to see patient 2.
    pacjenci_.Close();
    pacjenci_.Params = {Variant(2)};
    pacjenci_.Open();
    dm->UprawnieniaUtworz(o);
    EXPECT_EQ(dm->Uprawnienia.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(), "P");
    dm->UprawnieniaAnuluj();

    // Editing and deleting ask the visit object; deleting as a settlement change.
    object_.calls.clear();
    dm->UprawnieniaOtworz(100, 1);
    dm->Uprawnienia.Edit();
    dm->UprawnieniaAnuluj();
    dm->UprawnieniaUsun();
    // The patient noted is 2, from the reopened patient dataset, although the visit object's own
    // field still says 1. Deleting a period is announced through AkcjaBeforeEdit with the
    // settlement flag, so no "delete" entry appears.
    EXPECT_EQ(object_.calls, (std::vector<std::string>{"edit 2/100/1", "edit 2/100/1 settlement"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = 100"), 1);

    // A stay with no periods is accepted without an error and leaves an empty list.
    dm->UsunUprawnieniaPobytu(555);
    EXPECT_TRUE(dm->Uprawnienia.IsEmpty());
    dm->UsunUprawnieniaPobytu(100);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = 100"), 0);
}

// Two workstations add a period to one visit at once: the second fails when
// the first commits and, saved again, takes the next number.
TEST_F(Swiadczenia, TwoWorkstationsNeverShareAPeriodNumber)
{
    auto other = db_->OpenAnother();
    // The second workstation has its own connection and its own system object, so its saves run
    // apart from those of system_.
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    TQelOpenDataObject o;
    o.FieldByName("pobyt").SetAsInteger(100);
    o.FieldByName("wizyta").SetAsInteger(1);
    // Each period starts and ends on one day, 1 June for the first and 2 June for the second. They
    // do not overlap, so the overlap check cannot be what stops the second save or its repetition.
    auto fill = [](TdmSwiadczeniaPacjenta& dm, TDateTime od) {
        dm.Uprawnienia.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString("01");
        dm.Uprawnienia.FieldByName("DOK_UBEZP_POCZATEK").SetAsDateTime(od);
        dm.Uprawnienia.FieldByName("DOK_UBEZP_KONIEC").SetAsDateTime(od);
    };
    auto first = Module();
    auto second = std::make_unique<TdmSwiadczeniaPacjenta>(otherSystem, context_);
    // Created before the race, while the visit has no period yet, so it starts from the same
    // number as the first one. Module() cannot be used here, because it ties the module to
    // system_.
    second->UprawnieniaUtworz(o);
    fill(*second, Day(2024, 6, 2));
    const std::optional<std::string> failure = RunWriterRace(
        *db_, *system_,
        [&] {
            first->UprawnieniaUtworz(o);
            fill(*first, Day(2024, 6, 1));
            first->UprawnieniaZapisz();
        },
        *other, [&] { second->UprawnieniaZapisz(); });
    // The returned value is the second save's failure; none would mean that both periods were
    // stored from the same starting point.
    ASSERT_TRUE(failure.has_value()) << "the second save went through";
    // The failed record stays open with its values, so it can be saved again without filling it
    // in.
    EXPECT_EQ(second->Uprawnienia.State(), TDataSetState::dsEdit);
    second->UprawnieniaZapisz();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = 100 AND WIZYTA = 1"), 2);
    // Two rows with 2 as the highest number show that the repeated save moved on from 1, which the
    // first workstation had taken.
    EXPECT_EQ(Count("SELECT MAX(LP) FROM UPRAWNIENIA WHERE POBYT = 100 AND WIZYTA = 1"), 2);
}

} // namespace
