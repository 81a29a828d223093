// Orders on a database made by the updater's scripts: opening by key, the
// new key and row, the save of an insert and an edit, the lost update of two
// workstations, deletion, items and the built-in dictionary texts.
#include "dZlecenia.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

const char* kChanged = "Rekord został zmieniony lub usunięty przez innego użytkownika (ZLECENIA)";

class Zlecenia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmZlecenia>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    std::int64_t NewOrder(const std::string& typ = "B", const std::string& stan = "D")
    {
        dm_->SetKluczZlecenia(0);
        const std::int64_t klucz = dm_->Zlecenia.FieldByName("KLUCZ").AsInteger();
        dm_->Zlecenia.FieldByName("TYP").SetAsString(typ);
        dm_->Zlecenia.FieldByName("STAN").SetAsString(stan);
        dm_->ZleceniaZapisz();
        return klucz;
    }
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
        if (f.FieldName() != "KLUCZ" && f.FieldKind() == TFieldKind::fkData) {
            EXPECT_TRUE(f.IsNull()) << f.FieldName();
        }
    }
    // Nothing is written before the save.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 0);
}

TEST_F(Zlecenia, InsertWritesTheRowAndThePrepaymentExactly)
{
    dm_->SetKluczZlecenia(0);
    const std::int64_t klucz = dm_->KluczZlecenia();
    dm_->Zlecenia.FieldByName("TYP").SetAsString("B");
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("Pacjent na czczo");
    dm_->Zlecenia.FieldByName("PRZEDPLATA").SetAsFloat(12.3456);
    dm_->ZleceniaZapisz();
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsInsert);
    EXPECT_EQ(dm_->Zlecenia.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm_->KluczZlecenia(), klucz);
    EXPECT_EQ(Text("SELECT TYP FROM ZLECENIA WHERE KLUCZ = ?", klucz), "B");
    EXPECT_EQ(Text("SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "Pacjent na czczo");
    EXPECT_EQ(Text("SELECT CAST(PRZEDPLATA AS VARCHAR(30)) FROM ZLECENIA WHERE KLUCZ = ?", klucz), "12.3456");
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");
}

TEST_F(Zlecenia, ExistingKeyOpensExactlyThatRow)
{
    const std::int64_t first = NewOrder("B");
    const std::int64_t second = NewOrder("L");
    dm_->ZleceniaOtworz(first);
    ASSERT_EQ(dm_->Zlecenia.RecordCount(), 1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("TYP").AsString(), "B");
    dm_->SetKluczZlecenia(second);
    ASSERT_EQ(dm_->Zlecenia.RecordCount(), 1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("TYP").AsString(), "L");
}

TEST_F(Zlecenia, SaveInBrowseWritesNothing)
{
    const std::int64_t klucz = NewOrder();
    dm_->ZleceniaOtworz(klucz);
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
    dm_->ZleceniaZapisz(true);
    EXPECT_EQ(dm_->StanPrzyZapisie(), TDataSetState::dsEdit);
    EXPECT_EQ(dm_->KluczZlecenia(), klucz);
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "W");
    // A second edit of the same reading is not taken for somebody else's.
    dm_->Zlecenia.Edit();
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
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    TdmZlecenia desk(otherSystem);
    desk.ZleceniaOtworz(klucz);
    dm_->ZleceniaOtworz(klucz);

    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("gabinet");
    dm_->ZleceniaZapisz();

    desk.Zlecenia.Edit();
    desk.Zlecenia.FieldByName("STAN").SetAsString("R");
    try {
        desk.ZleceniaZapisz();
        FAIL() << "the second save went through";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), kChanged);
    }
    EXPECT_EQ(Text("SELECT UWAGI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "gabinet");
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "D");
    EXPECT_EQ(desk.Zlecenia.FieldByName("STAN").AsString(), "R");
    EXPECT_GT(desk.Zlecenia.ChangeCount(), 0);

    // A row deleted in between is refused the same way.
    const std::int64_t drugi = NewOrder();
    desk.ZleceniaOtworz(drugi);
    Exec("DELETE FROM ZLECENIA WHERE KLUCZ = ?", {Variant(drugi)});
    desk.Zlecenia.Edit();
    desk.Zlecenia.FieldByName("STAN").SetAsString("W");
    EXPECT_THROW(desk.ZleceniaZapisz(), std::exception);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(drugi)}).AsInteger(), 0);
}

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
    dm_->Zlecenia.FieldByName("RODZAJ").SetAsString("J");
    dm_->Zlecenia.FieldByName("PODTYP").SetAsInteger(1);
    EXPECT_EQ(dm_->Zlecenia.FieldByName("RODZAJ").AsString(), "J");
}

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
    ds.CommandText = "SELECT * FROM Procedury_zlecenia WHERE zlecenie = :zlecenie";
    ds.Params = {Variant(klucz)};
    ds.Open();
    ds.Append();
    ds.FieldByName("ZLECENIE").SetAsInteger(klucz);
    ds.FieldByName("POZYCJA").SetAsInteger(1);
    ds.FieldByName("PROCEDURA").SetAsInteger(7);
    dm_->Procedury_zleceniaZapisz();
    EXPECT_EQ(Value("SELECT PROCEDURA FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ?", {Variant(klucz)}).AsInteger(), 7);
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
        calls.push_back(wportalu);
        if (answer == Raise)
            throw Error("Błąd logowania do portalu");
        (void)zlecenie;
        return answer == Yes;
    }
};

struct FakeZnanyLekarz : TdmZnanyLekarz {
    enum { Yes, No, Raise } answer = Yes;
    int calls = 0;
    bool DeleteDoctorBook(std::int64_t, std::int64_t, std::int64_t, const std::string&) override
    {
        ++calls;
        if (answer == Raise)
            throw Error("Błąd Znanego Lekarza : timeout");
        ResponseCode = 404;
        ResponseText = "Not Found";
        return answer == Yes;
    }
};

class OrderChecks : public Zlecenia {
protected:
    void SetUp() override
    {
        Zlecenia::SetUp();
        answers_ = std::make_shared<ScriptedInteraction>();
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
    void Answers(std::vector<bool> answers)
    {
        *answers_ = ScriptedInteraction(std::move(answers));
    }
    std::int64_t Count(const std::string& table, std::int64_t klucz)
    {
        return Value("SELECT COUNT(*) FROM " + table + " WHERE ZLECENIE = ?", {Variant(klucz)}).AsInteger();
    }
    void Reserve(std::int64_t klucz)
    {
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
    dm_->SetKluczZlecenia(0);
    const std::int64_t klucz = dm_->KluczZlecenia();
    auto& z = dm_->Zlecenia;
    z.FieldByName("TYP").SetAsString("B");
    z.FieldByName("SKR_OSOBA").SetAsInteger(5);
    z.FieldByName("SKR_FIRMA").SetAsInteger(0);
    z.FieldByName("RODZAJ").SetAsString("J");
    z.FieldByName("CO_DNI").SetAsInteger(3);
    z.FieldByName("CHOROBA").SetAsString("A01..");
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
    z.FieldByName("CHOROBA").SetAsString(" . ");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(Text("SELECT CO_DNI FROM ZLECENIA WHERE KLUCZ = ?", klucz), "3");
    EXPECT_EQ(Text("SELECT CHOROBA FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");
}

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
    Exec("UPDATE ZLECENIA SET W_AP_KOLCE = 'T', W_KOLEJCE = 'T', PRZYPADEK = '2' WHERE KLUCZ = ?",
         {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    Answers({false});
    EXPECT_THROW(dm_->Zlecenia.Edit(), SilentAbort);
    EXPECT_EQ(dm_->Zlecenia.State(), TDataSetState::dsBrowse);
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0], std::string("UWAGA") + kMessageLineBreak + "Dane przekazano do AP_kolce" +
                                          kMessageLineBreak + "Czy kontynuować pracę ?");
    Answers({true});
    dm_->Zlecenia.Edit();
    EXPECT_EQ(dm_->Zlecenia.State(), TDataSetState::dsEdit);
    EXPECT_EQ(dm_->PoprzednieW_kolejce(), "T");
    EXPECT_EQ(dm_->PoprzedniPrzypadek(), "2");
}

struct StateCase {
    const char* stan;
    bool removed;
};

class ReservationsOnSave : public OrderChecks, public ::testing::WithParamInterface<StateCase> {};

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
    Exec("UPDATE ZLECENIA SET WPORTALU = 12 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("UWAGI").SetAsString("D zostaje");
    dm_->ZleceniaZapisz();
    EXPECT_TRUE(portal_.calls.empty());

    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("STAN").SetAsString("R");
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
    EXPECT_THROW(dm_->ZleceniaZapisz(), Error);

    portal_.answer = FakePortal::Yes;
    // Another workstation changes the order: the write fails after the
    // portal removal, and the edit keeps the booking marked removed.
    Exec("UPDATE ZLECENIA SET UWAGI = 'inne' WHERE KLUCZ = ?", {Variant(klucz)});
    EXPECT_THROW(dm_->ZleceniaZapisz(), std::exception);
    EXPECT_EQ(portal_.calls.size(), 3u);
    EXPECT_TRUE(dm_->Zlecenia.FieldByName("WPORTALU").IsNull());

    dm_->ZleceniaOtworz(klucz);
    dm_->Zlecenia.Edit();
    dm_->Zlecenia.FieldByName("STAN").SetAsString("R");
    dm_->ZleceniaZapisz();
    EXPECT_EQ(portal_.calls.size(), 4u);
    EXPECT_EQ(Text("SELECT WPORTALU FROM ZLECENIA WHERE KLUCZ = ?", klucz), "<null>");
    EXPECT_EQ(Text("SELECT STAN FROM ZLECENIA WHERE KLUCZ = ?", klucz), "R");
}

struct RefusalCase {
    const char* name;
    const char* typ;
    const char* rodzaj;
    const char* setup;   // %1 = the order key
    const char* message;
};

class DeleteRefusals : public OrderChecks, public ::testing::WithParamInterface<RefusalCase> {};

std::string Replace(std::string text, std::int64_t klucz)
{
    for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1"))
        text.replace(at, 2, std::to_string(klucz));
    return text;
}

TEST_P(DeleteRefusals, RefusedBeforeAnyOutsideCall)
{
    const RefusalCase& c = GetParam();
    const std::int64_t klucz = NewOrder(c.typ);
    Exec("UPDATE ZLECENIA SET RODZAJ = ?, PACJENT = 3, ZNANYLEKARZ = 77, WPORTALU = 12 WHERE KLUCZ = ?",
         {Variant(std::string(c.rodzaj)), Variant(klucz)});
    Reserve(klucz);
    Exec(Replace(c.setup, klucz));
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

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteRefusals,
    ::testing::Values(
        RefusalCase{"DateChange", "B", "J", "UPDATE ZLECENIA SET PRZENIESIENIE = 1 WHERE KLUCZ = %1",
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
    const std::string question = std::string("Nie można usunąć zlecenia ze Znanego Lekarza") + kMessageLineBreak +
                                 "404Not Found" + kMessageLineBreak + "Czy na pewno usunąć zlecenie z systemu ?";
    const std::int64_t klucz = NewOrder();
    Exec("UPDATE ZLECENIA SET ZNANYLEKARZ = 77 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);

    znl_.answer = FakeZnanyLekarz::No;
    Answers({false});
    EXPECT_THROW(dm_->ZleceniaUsun(), SilentAbort);
    ASSERT_EQ(answers_->questions.size(), 1u);
    EXPECT_EQ(answers_->questions[0], question);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);

    znl_.answer = FakeZnanyLekarz::Raise;
    EXPECT_THROW(dm_->ZleceniaUsun(), Error);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);

    znl_.answer = FakeZnanyLekarz::No;
    Answers({true});
    dm_->ZleceniaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
    EXPECT_EQ(znl_.calls, 3);
}

TEST_F(OrderChecks, ZnanyLekarzSuccessAsksNothingAndPortalFailureRefuses)
{
    const std::int64_t klucz = NewOrder();
    Exec("UPDATE ZLECENIA SET ZNANYLEKARZ = 77, WPORTALU = 12 WHERE KLUCZ = ?", {Variant(klucz)});
    dm_->ZleceniaOtworz(klucz);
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

struct DictCase {
    const char* name;
    const char* slownik;
    const char* kod;
    const char* tekst;
};

class OrderDictionaries : public ::testing::TestWithParam<DictCase> {};

TEST_P(OrderDictionaries, BuiltInText)
{
    EXPECT_EQ(OpisKoduZlecenia(GetParam().slownik, GetParam().kod), GetParam().tekst);
}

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
