// Stays on a database made by the updater's scripts: numbering in the
// register books and for NFZ (also by two workstations at once), the data
// test's refusals and question, the delete order, the lists of each screen
// and the calculated descriptions.
#include "dPobyty.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelSqlConditions.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dNumeryKsiag.h"
#include "dSystem.h"
#include "oTestyNFZiPodpisu.h"
#include "support/DataSetSnapshot.h"
#include "support/RegisterDatabaseTest.h"
#include "support/WriterRace.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace qel;

namespace {

// A visit object that records what each call asked and refuses or asks on
// request.
class ScriptedGuard : public TobjTestyNFZiPodpisu, public DaneWizytyPobytu {
public:
    explicit ScriptedGuard(TdmSystem& system) : numery(system) {}
    struct Call {
        std::string what;
        std::int64_t pacjent, pobyt, wizyta;
        bool nfz, rozliczenie;
    };
    std::vector<Call> calls;
    std::string refuseEdit, refuseDelete;
    bool dostepny = true;
    OdpowiedzEWUS odpowiedz;
    TdmNumeryKsiag numery;

    void AkcjaBeforeEdit(std::int64_t p, std::int64_t s, std::int64_t w, bool nfz, bool, int, bool, bool, bool r,
                         const std::string&, bool) override
    {
        calls.push_back({"edit", p, s, w, nfz, r});
        if (!refuseEdit.empty())
            throw Error(refuseEdit);
    }
    void AkcjaBeforeDelete(std::int64_t p, std::int64_t s, std::int64_t w, bool nfz, bool r, int, bool,
                           const std::string&) override
    {
        calls.push_back({"delete", p, s, w, nfz, r});
        if (!refuseDelete.empty())
            throw Error(refuseDelete);
    }
    void AkcjaAfterPost(bool r, int, bool, bool, const std::string&) override
    {
        calls.push_back({"afterpost", 0, 0, 0, false, r});
    }
    bool PobytDostepny() override { return dostepny; }
    std::string BlokujacyPobyt() override { return "Nowak Jan"; }
    TdmNumeryKsiag& NumeryKsiag() override { return numery; }
    OdpowiedzEWUS OdpowiedzUbezpieczenia() override { return odpowiedz; }
};

class Answers : public UserInteraction {
public:
    bool answer = false;
    std::vector<std::string> asked;
    bool AskYesNo(const std::string& text) override
    {
        asked.push_back(text);
        return answer;
    }
    void InfoMessage(const std::string&) override {}
    void ErrorMessage(const std::string&) override {}
};

TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

class Pobyty : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, INSTALACJA_NFZ) VALUES (10, 'Przychodnia', 'R', 1)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, INSTALACJA_NFZ) VALUES (11, 'Poradnia', 'R', 2)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Izba', 'I')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (40, 'Oddział wewnętrzny', 'O')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112345', 'Radom', 'Polna', '3')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (5, 'Lis', 'Ewa', 'LE')");
        guard_ = std::make_unique<ScriptedGuard>(*system_);
        context_.OpenWithCondition = qel::test::OpenWithSavedCondition;
        answers_ = std::make_shared<Answers>();
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override { SetUserInteraction(previous_); }

    std::unique_ptr<TdmPobyty> Module(bool withGuard = true)
    {
        auto dm = std::make_unique<TdmPobyty>(*system_, context_);
        dm->TypWizyty = "R";
        if (withGuard)
            dm->objDaneWizyty = guard_.get();
        return dm;
    }
    // A new stay, filled, left in insert.
    static void NewStay(TdmPobyty& dm, std::int64_t pacjent, const char* rodzaj, std::int64_t zaklad, TDateTime data,
                        const char* platnik = "N")
    {
        dm.SetKluczPobytu(0);
        dm.Pobyty.FieldByName("PACJENT").SetAsInteger(pacjent);
        dm.Pobyty.FieldByName("RODZAJ").SetAsString(rodzaj);
        dm.Pobyty.FieldByName("ZGL_ZAKLAD").SetAsInteger(zaklad);
        dm.Pobyty.FieldByName("ZGL_DATA").SetAsDateTime(data);
        dm.Pobyty.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(platnik);
    }
    std::int64_t SavedStay(TdmPobyty& dm, std::int64_t pacjent, const char* rodzaj, std::int64_t zaklad, TDateTime data,
                           const char* platnik = "N")
    {
        NewStay(dm, pacjent, rodzaj, zaklad, data, platnik);
        dm.PobytyZapisz();
        return dm.KluczPobytu();
    }
    std::int64_t Column(std::int64_t klucz, const char* column)
    {
        return Value(std::string("SELECT ") + column + " FROM POBYTY WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger();
    }

    PobytyProgramContext context_;
    std::unique_ptr<ScriptedGuard> guard_;
    std::shared_ptr<Answers> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(Pobyty, NewStaysTakeBookAndNfzNumbers)
{
    auto dm = Module();
    const std::int64_t a1 = SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4, 9));
    EXPECT_EQ(Column(a1, "ZGL_ROK"), 2024);
    EXPECT_EQ(Column(a1, "ZGL_NUMER"), 1);
    EXPECT_EQ(Column(a1, "ZGL_NUMER_NFZ"), 1);
    // A number already held in the book (typed or imported) moves the next one past it.
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_ROK, ZGL_NUMER, ZGL_NUMER_NFZ, ZGL_DATA) "
         "VALUES (900, 2, 'A', 10, 2024, 40, 17, '2024-01-02')");
    const std::int64_t a2 = SavedStay(*dm, 2, "A", 10, Day(2024, 3, 4, 10));
    EXPECT_EQ(Column(a2, "ZGL_NUMER"), 41);
    EXPECT_EQ(Column(a2, "ZGL_NUMER_NFZ"), 18);
    // Another unit is another book.
    const std::int64_t b1 = SavedStay(*dm, 1, "A", 11, Day(2024, 3, 4, 9));
    EXPECT_EQ(Column(b1, "ZGL_NUMER"), 1);
    EXPECT_EQ(Column(b1, "ZGL_NUMER_NFZ"), 1);
    // An admission-room stay takes neither number; a hospital stay the NFZ one only.
    const std::int64_t i1 = SavedStay(*dm, 1, "I", 30, Day(2024, 3, 4, 9));
    EXPECT_EQ(Column(i1, "ZGL_NUMER"), 0);
    EXPECT_EQ(Column(i1, "ZGL_NUMER_NFZ"), 0);
    const std::int64_t s1 = SavedStay(*dm, 1, "S", 40, Day(2024, 3, 5, 9));
    EXPECT_EQ(Column(s1, "ZGL_NUMER"), 0);
    EXPECT_EQ(Column(s1, "ZGL_NUMER_NFZ"), 1);
    // Not NFZ-paid: no NFZ number; switching the payer away clears it.
    const std::int64_t p1 = SavedStay(*dm, 2, "S", 40, Day(2024, 3, 5, 9), "P");
    EXPECT_EQ(Column(p1, "ZGL_NUMER_NFZ"), 0);
    dm->PobytyOtworz(s1);
    dm->Pobyty.Edit();
    dm->Pobyty.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("P");
    dm->PobytyZapisz();
    EXPECT_TRUE(Value("SELECT ZGL_NUMER_NFZ FROM POBYTY WHERE KLUCZ = ?", {Variant(s1)}).IsNull());
    // A program of another visit type numbers nothing for NFZ.
    dm->TypWizyty = "P";
    const std::int64_t s2 = SavedStay(*dm, 2, "S", 40, Day(2024, 3, 6, 9));
    EXPECT_EQ(Column(s2, "ZGL_NUMER_NFZ"), 0);
}

TEST_F(Pobyty, ImportAndNfzErrorHandlingSkipChecksAndNumbers)
{
    auto dm = Module();
    SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4, 9));
    dm->ImportZZewnatrz = true;
    // Same day, same unit: the data test is off during an import; the book
    // number is still drawn, the NFZ number is not.
    const std::int64_t k = SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4, 11));
    EXPECT_EQ(Column(k, "ZGL_NUMER"), 2);
    EXPECT_EQ(Column(k, "ZGL_NUMER_NFZ"), 0);
    dm->ImportZZewnatrz = false;
    dm->ObslugaBledowDlaNFZ = true;
    guard_->calls.clear();
    const std::int64_t e = SavedStay(*dm, 2, "A", 10, Day(2024, 3, 4, 11));
    EXPECT_EQ(Column(e, "ZGL_NUMER"), 0);
    EXPECT_EQ(Column(e, "ZGL_NUMER_NFZ"), 0);
    dm->Pobyty.Edit();
    for (const auto& c : guard_->calls)
        EXPECT_NE(c.what, "edit");
    dm->PobytyAnuluj();
}

struct RefusalCase {
    const char* name;
    const char* lekNr;       // referring physician's licence (type "11"); empty: none
    const char* rodzaj;
    std::int64_t zaklad;
    int hour;
    std::int64_t nfz;        // typed NFZ number; 0: none
    const char* message;
};

class PobytyRefusals : public Pobyty, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PobytyRefusals, NothingWrittenAndTheStayStaysInEdit)
{
    const RefusalCase& c = GetParam();
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_ROK, ZGL_NUMER, ZGL_NUMER_NFZ, ZGL_DATA) "
         "VALUES (900, 1, 'L', 10, 2024, 0, 7, '2024-03-04 08:00')");
    auto dm = Module();
    NewStay(*dm, 1, c.rodzaj, c.zaklad, Day(2024, 3, 4, c.hour));
    if (*c.lekNr) {
        dm->Pobyty.FieldByName("SKR_LEK_TP").SetAsString("11");
        dm->Pobyty.FieldByName("SKR_LEK_NR").SetAsString(c.lekNr);
    }
    if (c.nfz > 0)
        dm->Pobyty.FieldByName("ZGL_NUMER_NFZ").SetAsInteger(c.nfz);
    const std::int64_t klucz = dm->KluczPobytu();
    try {
        dm->PobytyZapisz();
        FAIL() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(dm->Pobyty.State(), TDataSetState::dsInsert);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, PobytyRefusals,
    ::testing::Values(
        RefusalCase{"SameDayClinicStay", "", "A", 10, 15, 0, "Istnieje już pobyt w przychodni z podanego dnia"},
        RefusalCase{"NfzNumberTaken", "", "L", 10, 15, 7, "Istnieje już podany numer pobytu NFZ"},
        // The physician's test answers first: the same-day stay is not reached.
        RefusalCase{"ReferringPhysicianLicenceFirst", "1425740", "A", 10, 15, 0,
                    "Błedna postać prawa wykonywania zawodu lekarza"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pobyty, SameDayInAnotherUnitIsAccepted)
{
    auto dm = Module();
    SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4, 9));
    EXPECT_NO_THROW(SavedStay(*dm, 1, "A", 11, Day(2024, 3, 4, 9)));
    EXPECT_NO_THROW(SavedStay(*dm, 1, "A", 10, Day(2024, 3, 5, 9)));
}

TEST_F(Pobyty, DateChangeRefusedWhileAVisitKeepsTheOldDay)
{
    auto dm = Module();
    const std::int64_t k = SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4, 9));
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA) VALUES "
         "(5000, ?, 1, 1, 10, 2024, 1, '2024-03-04 23:30')",
         {Variant(k)});
    dm->Pobyty.Edit();
    dm->Pobyty.FieldByName("ZGL_DATA").SetAsDateTime(Day(2024, 3, 4, 7));
    EXPECT_NO_THROW(dm->PobytyZapisz());   // another hour of the same day
    dm->Pobyty.Edit();
    dm->Pobyty.FieldByName("ZGL_DATA").SetAsDateTime(Day(2024, 3, 5, 7));
    try {
        dm->PobytyZapisz();
        FAIL() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Zmiana daty nie jest możliwa, są wizyty w dozodorach z inną datą");
    }
    EXPECT_EQ(dm->Pobyty.State(), TDataSetState::dsEdit);
}

TEST_F(Pobyty, EditAsksTheGuardAndTheLockAndSettledProductsAsk)
{
    auto dm = Module();
    const std::int64_t k = SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4, 9));
    guard_->calls.clear();
    dm->Wizyta = 3;
    dm->Pobyty.Edit();
    ASSERT_FALSE(guard_->calls.empty());
    EXPECT_EQ(guard_->calls[0].what, "edit");
    EXPECT_EQ(guard_->calls[0].pacjent, 1);
    EXPECT_EQ(guard_->calls[0].pobyt, k);
    EXPECT_EQ(guard_->calls[0].wizyta, 3);
    EXPECT_TRUE(guard_->calls[0].nfz);
    dm->Pobyty.FieldByName("DOK_UBEZP_TYTUL_UBEZP").SetAsString("EL");
    dm->PobytyZapisz();
    // The insurance title changed while editing: a settlement-relevant change.
    EXPECT_EQ(guard_->calls.back().what, "afterpost");
    EXPECT_TRUE(guard_->calls.back().rozliczenie);

    // The registration desk is not asked.
    guard_->GrupaZakladow = "R";
    guard_->calls.clear();
    dm->Pobyty.Edit();
    EXPECT_TRUE(guard_->calls.empty());
    dm->PobytyAnuluj();
    guard_->GrupaZakladow.clear();

    guard_->refuseEdit = "Dane zostały wysłane do NFZ !";
    EXPECT_THROW(dm->Pobyty.Edit(), Error);
    EXPECT_EQ(dm->Pobyty.State(), TDataSetState::dsBrowse);
    guard_->refuseEdit.clear();

    guard_->dostepny = false;
    try {
        dm->Pobyty.Edit();
        FAIL() << "edited";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Dane zablokowane przez : Nowak Jan");
    }
    guard_->dostepny = true;

    Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD) VALUES (1, 1, 'P', ?, 10)", {Variant(k)});
    answers_->answer = false;
    EXPECT_THROW(dm->Pobyty.Edit(), SilentAbort);
    ASSERT_EQ(answers_->asked.size(), 1u);
    EXPECT_EQ(answers_->asked[0].rfind("Pacjent został rozliczony finansowo", 0), 0u);
    EXPECT_NE(answers_->asked[0].find("Czy kontynuować pracę ?"), std::string::npos);
    answers_->answer = true;
    dm->Pobyty.Edit();
    EXPECT_EQ(dm->Pobyty.State(), TDataSetState::dsEdit);
    dm->PobytyAnuluj();
}

TEST_F(Pobyty, DeleteRefusalsInOrderThenPlainRecordsGo)
{
    auto dm = Module();
    const std::int64_t k = SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4, 9));
    const Variant key(k);
    Exec("INSERT INTO ZDARZENIA_MEDYCZNE (KLUCZ, PACJENT, ORYG_TYP, ORYG_KLUCZ) VALUES (1, 1, 'IZP', ?)", {key});
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, TYP, STAN) VALUES (1, 1, ?, 'B', 'D')", {key});
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, TYP, RODZAJ, PROCEDURA) VALUES (1, 1, ?, 'B', 'B', 77)", {key});
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, TYP, RODZAJ) VALUES (2, 1, ?, 'B', 'B')", {key});
    Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, ZAKLAD) VALUES (1, 1, 'P', ?, 10)", {key});
    const struct {
        const char* message;
        const char* remove;
    } steps[] = {
        {"Informacja o pobycie została wysłana do ewidencji zdarzeń medycznych", "DELETE FROM ZDARZENIA_MEDYCZNE"},
        {"Występują zlecenia pobytu", "DELETE FROM ZLECENIA"},
        {"Występują procedury pobytu", "DELETE FROM HISTORIA WHERE KLUCZ = 1"},
        {"Pacjent został rozliczony finansowo", "DELETE FROM SKL_WYK_PROD_MED"},
    };
    for (const auto& s : steps) {
        try {
            dm->PobytyUsun();
            FAIL() << "deleted before: " << s.message;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), s.message);
        }
        EXPECT_TRUE(dm->Pobyty.Active());
        EXPECT_EQ(Column(k, "KLUCZ"), k);
        Exec(s.remove);
    }
    guard_->refuseDelete = "Dane zostały wysłane do NFZ ! \n\rUsunięcie danych nie jest możliwe !";
    EXPECT_THROW(dm->PobytyUsun(), Error);
    guard_->refuseDelete.clear();
    dm->PobytyUsun();
    EXPECT_FALSE(dm->Pobyty.Active());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY WHERE KLUCZ = ?", {key}).AsInteger(), 0);
    // The plain examination record went with the stay.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA").AsInteger(), 0);
}

TEST_F(Pobyty, AdmissionRoomStayCarriesOutAndReturnsTheDaysOrders)
{
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, NA_KIEDY) VALUES "
         "(1, 1, 'J', 'D', 30, '2024-03-04 12:00')");
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, NA_KIEDY) VALUES "
         "(2, 1, 'J', 'D', 30, '2024-03-05 00:00')");
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, NA_KIEDY) VALUES "
         "(3, 1, 'J', 'D', 40, '2024-03-04 12:00')");
    auto dm = Module();
    SavedStay(*dm, 1, "I", 30, Day(2024, 3, 4, 9));
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 1").AsString(), "W");
    EXPECT_EQ(Value("SELECT WYK_DATA FROM ZLECENIA WHERE KLUCZ = 1").AsDateTime(), Day(2024, 3, 4));
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 2").AsString(), "D");
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 3").AsString(), "D");
    dm->PobytyUsun();
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 1").AsString(), "D");
    EXPECT_TRUE(Value("SELECT WYK_DATA FROM ZLECENIA WHERE KLUCZ = 1").IsNull());
}

TEST_F(Pobyty, ReferralDiagnosisFillsTheMainOneOfHospitalKindsOnly)
{
    auto dm = Module();
    for (const auto& [rodzaj, expected] : {std::pair{"I", "J18"}, {"S", "J18"}, {"A", ""}}) {
        NewStay(*dm, 1, rodzaj, 30, Day(2024, 3, 4, 9));
        dm->Pobyty.FieldByName("CHOROBASKR").SetAsString("J18");
        EXPECT_EQ(Trim(dm->Pobyty.FieldByName("CHOROBAZAS1").AsString()), expected) << rodzaj;
        dm->PobytyAnuluj();
    }
    NewStay(*dm, 1, "I", 30, Day(2024, 3, 4, 9));
    dm->Pobyty.FieldByName("CHOROBAZAS1").SetAsString("I10");
    dm->Pobyty.FieldByName("CHOROBASKR").SetAsString("J18");
    EXPECT_EQ(Trim(dm->Pobyty.FieldByName("CHOROBAZAS1").AsString()), "I10");
    dm->PobytyAnuluj();
}

TEST_F(Pobyty, EwusAnswerIntoTheStay)
{
    auto dm = Module();
    NewStay(*dm, 1, "A", 10, Day(2024, 3, 4, 9));
    guard_->odpowiedz = {"OSO", "X1", Day(2024, 3, 4, 8), "N", "2"};
    dm->DaneZEwusDoPobytu();
    EXPECT_EQ(dm->Pobyty.FieldByName("DOK_UBEZP_TYP_DOKUM").AsString(), "O");
    EXPECT_EQ(dm->Pobyty.FieldByName("DOK_UBEZP_OSW_TYP").AsString(), "O");
    EXPECT_EQ(dm->Pobyty.FieldByName("DOK_UBEZP_OSW_PDST").AsString(), "2");
    EXPECT_EQ(dm->Pobyty.FieldByName("DOK_UBEZP_POCZATEK").AsDateTime(), Day(2024, 3, 4));
    guard_->odpowiedz = {"11", "E7", Day(2024, 3, 4, 8), "", ""};
    dm->DaneZEwusDoPobytu();
    EXPECT_EQ(dm->Pobyty.FieldByName("DOK_UBEZP_TYP_DOKUM").AsString(), "W");
    EXPECT_EQ(dm->Pobyty.FieldByName("DOK_UBEZP_TYTUL_UBEZP").AsString(), "EL");
    EXPECT_EQ(dm->Pobyty.FieldByName("DOK_UBEZP_NUMER").AsString(), "E7");
    guard_->odpowiedz = {"10", "Z", 0, "", ""};
    dm->DaneZEwusDoPobytu();
    EXPECT_EQ(dm->Pobyty.FieldByName("DOK_UBEZP_NUMER").AsString(), "E7");
    dm->PobytyAnuluj();
    // Without the visit object's services the call says so.
    auto plain = Module(false);
    NewStay(*plain, 1, "A", 10, Day(2024, 3, 4, 9));
    EXPECT_THROW(plain->DaneZEwusDoPobytu(), Error);
}

TEST_F(Pobyty, ListsOfEachScreen)
{
    auto dm = Module();
    const std::int64_t a = SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4, 9));
    const std::int64_t b = SavedStay(*dm, 2, "A", 10, Day(2024, 3, 5, 9));
    const std::int64_t d = SavedStay(*dm, 1, "D", 30, Day(2024, 3, 4, 9));
    const std::int64_t dp = SavedStay(*dm, 2, "D", 30, Day(2024, 3, 6, 9), "P");
    SavedStay(*dm, 2, "D", 30, Day(2024, 4, 1, 9));
    auto keys = [&] {
        std::vector<std::int64_t> out;
        if (!dm->WykazPobytow.Active())
            return out;
        for (dm->WykazPobytow.First(); !dm->WykazPobytow.Eof(); dm->WykazPobytow.Next())
            out.push_back(dm->WykazPobytow.FieldByName("KLUCZ").AsInteger());
        return out;
    };
    TQelOpenDataObject w;
    w.SetState("POBYTYREJESTRACJI");
    w.FieldByName("zaklad").SetAsInteger(10);
    w.FieldByName("DataRejestracji").SetAsDateTime(Day(2024, 3, 5));
    dm->WykazPobytowOtworz(w);
    EXPECT_EQ(keys(), std::vector<std::int64_t>{b});
    EXPECT_EQ(dm->WykazPobytow.FieldByName("NazwImie").AsString(), "Nowak Anna");
    EXPECT_EQ(dm->WykazPobytow.FieldByName("NAZWAZAKLADU").AsString(), "Przychodnia");

    TQelOpenDataObject h;
    h.SetState("HISTORIAPACJENTA");
    h.FieldByName("pacjent").SetAsInteger(1);
    h.FieldByName("Order").SetAsString("PB.ZGL_DATA, PB.KLUCZ DESC");
    dm->WykazPobytowOtworz(h);
    EXPECT_EQ(keys(), (std::vector<std::int64_t>{d, a}));
    dm->WykazPobytow.First();
    EXPECT_EQ(dm->WykazPobytow.FieldByName("OpisPobytu").AsString().rfind("Odmowa przyjęcia / porada : ", 0), 0u);

    // NFZ export of March: kind D, a payer other than "P" (or an eligibility
    // period with one), and services to settle.
    TQelOpenDataObject e;
    e.SetState("EKSPORTNFZ");
    e.FieldByName("data_pocz").SetAsDateTime(Day(2024, 3, 1));
    e.FieldByName("data_kon").SetAsDateTime(Day(2024, 3, 31));
    dm->WykazPobytowOtworz(e);
    EXPECT_EQ(keys(), std::vector<std::int64_t>{d});
    Exec("INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (?, 0, 1, 'N')",
         {Variant(dp)});
    dm->WykazPobytowOtworz(e);
    EXPECT_EQ(keys(), (std::vector<std::int64_t>{d, dp}));
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, DOKASY, UMOWA_NFZ) VALUES "
         "(1, 1, ?, 30, 'T', 5)",
         {Variant(d)});
    e.FieldByName("RodzajZestawu").SetAsInteger(1);
    dm->WykazPobytowOtworz(e);
    EXPECT_EQ(keys(), std::vector<std::int64_t>{d});
    e.FieldByName("UmowaNFZ").SetAsString("6;2024");
    dm->WykazPobytowOtworz(e);
    EXPECT_TRUE(keys().empty());
    e.FieldByName("UmowaNFZ").SetAsString("5;2024");
    dm->WykazPobytowOtworz(e);
    EXPECT_EQ(keys(), std::vector<std::int64_t>{d});
    e.FieldByName("RodzajZestawu").SetAsInteger(2);
    dm->WykazPobytowOtworz(e);
    EXPECT_EQ(keys(), std::vector<std::int64_t>{dp});
    // No sending recorded yet: nothing is incorrect or sent.
    e.FieldByName("NumerStatusuWizyty").SetAsInteger(5);
    dm->WykazPobytowOtworz(e);
    EXPECT_TRUE(keys().empty());
    e.FieldByName("NumerStatusuWizyty").SetAsInteger(4);
    Exec("INSERT INTO BLEDY_PORTALU (KLUCZ, POBYT) VALUES (1, ?)", {Variant(dp)});
    dm->WykazPobytowOtworz(e);
    EXPECT_EQ(keys(), std::vector<std::int64_t>{dp});

    // A state of no screen with no condition leaves the list closed.
    TQelOpenDataObject n;
    n.SetState("INNY");
    dm->WykazPobytowOtworz(n);
    EXPECT_FALSE(dm->WykazPobytow.Active());
    // The user's condition narrows the list through the filter, by name.
    n.FieldByName("Sql").SetAsString("PACJENT = :p AND RODZAJ = 'A'");
    n.FieldByName("SqlParams").SetAsString("p=2");
    dm->WykazPobytowOtworz(n);
    EXPECT_EQ(keys(), std::vector<std::int64_t>{b});
}

// The list comes in the chosen order (the default one when none is chosen),
// rows equal in it by key: every field of every row, and their order, are
// those of the list's statement sorted so.
TEST_F(Pobyty, ListInTheChosenOrderWithEqualRowsByKey)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (3, 'Łęcka', 'Zofia', '90010112345')");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (4, 'Lis', 'Adam')");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Nowak', 'Ąda')");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Żak', 'Ewa')");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (6, 'Adamska', 'Ola', 'AO')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON) VALUES (7, 'Zakład pracy', '123456789')");
    struct Stay {
        int klucz, pacjent, zaklad, osoba, firma, godzina;  // hour from 4 March 2024, 0:00
        const char* rodzaj;
    };
    const Stay stays[] = {
        {101, 2, 10, 5, 0, 9, "A"},  {102, 1, 10, 0, 7, 9, "A"},  {103, 3, 10, 6, 0, 7, "A"},
        {104, 4, 10, 5, 7, 10, "A"}, {105, 2, 10, 6, 0, 8, "A"},  {106, 5, 10, 0, 0, 11, "A"},
        {107, 6, 10, 5, 0, 9, "A"},  {108, 1, 10, 6, 0, 12, "A"}, {112, 1, 10, 5, 0, 9, "A"},
        {109, 2, 11, 5, 0, 9, "A"},  // another unit
        {110, 3, 10, 5, 0, 33, "A"}, // the next day
        {111, 4, 10, 5, 0, 9, "D"},  // another kind
    };
    for (const Stay& s : stays)
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_OSOBA, SKR_FIRMA, ZGL_DATA, ZGL_ROK, "
             "ZGL_NUMER, UWAGI) VALUES (?, ?, ?, ?, ?, ?, ?, 2024, ?, ?)",
             {Variant(s.klucz), Variant(s.pacjent), Variant(s.rodzaj), Variant(s.zaklad),
              s.osoba ? Variant(s.osoba) : Variant(), s.firma ? Variant(s.firma) : Variant(),
              Variant::FromDateTime(Day(2024, 3, 4, s.godzina)), Variant(s.klucz), Variant("uwagi " + std::to_string(s.klucz))});

    struct Case {
        const char* state;
        const char* order;  // empty: the default
        std::vector<std::int64_t> keys;
    };
    const Case cases[] = {
        {"POBYTYREJESTRACJI", "", {}},
        {"POBYTYREJESTRACJI", "PB.ZGL_DATA DESC, P.NAZWISKO", {108, 106, 104, 102, 112, 101, 107, 105, 103}},
        {"POBYTYREJESTRACJI", "O.NAZWISKO, P.IMIE DESC", {}},
        {"HISTORIAPACJENTA", "Z.NAZWA DESC, PB.ZGL_DATA", {102, 112, 108}},
        {"REJESTRACJAPRZYCHODNI", "p.pesel desc, pb.zgl_data desc", {}},
    };
    for (const Case& c : cases) {
        TQelOpenDataObject w;
        w.SetState(c.state);
        w.FieldByName("zaklad").SetAsInteger(10);
        w.FieldByName("DataRejestracji").SetAsDateTime(Day(2024, 3, 4));
        w.FieldByName("pacjent").SetAsInteger(std::string(c.state) == "HISTORIAPACJENTA" ? 1 : 0);
        if (*c.order)
            w.FieldByName("Order").SetAsString(c.order);
        auto dm = Module();
        dm->WykazPobytowOtworz(w, true);
        const qel::test::DataSetSnapshot list = qel::test::Snapshot(dm->WykazPobytow);
        // The same list from the sorted statement, by a module of its own.
        auto sorted = Module();
        sorted->WykazPobytowOtworz(w, true);
        sorted->WykazPobytow.Close();
        const std::string& opened = dm->WykazPobytow.CommandText;
        sorted->WykazPobytow.CommandText = opened.substr(0, opened.rfind(" ORDER BY ")) + " ORDER BY " +
                                           (*c.order ? c.order : "P.Nazwisko, P.Imie, PB.Zgl_data") + ", PB.KLUCZ";
        sorted->WykazPobytow.Params = dm->WykazPobytow.Params;
        sorted->WykazPobytow.Open();
        const std::string context = std::string(c.state) + " / " + c.order;
        ASSERT_GE(list.rows.size(), 3u) << context;
        qel::test::ExpectSameSnapshot(list, qel::test::Snapshot(sorted->WykazPobytow), context);
        if (!c.keys.empty()) {
            std::vector<std::int64_t> keys;
            for (dm->WykazPobytow.First(); !dm->WykazPobytow.Eof(); dm->WykazPobytow.Next())
                keys.push_back(dm->WykazPobytow.FieldByName("KLUCZ").AsInteger());
            EXPECT_EQ(keys, c.keys) << context;
        }
    }
}

TEST_F(Pobyty, BadListRequestsAreRefused)
{
    auto dm = Module();
    TQelOpenDataObject w;
    w.SetState("HISTORIAPACJENTA");
    w.FieldByName("pacjent").SetAsInteger(1);
    for (const char* order : {"PB.KLUCZ; DROP TABLE POBYTY", "1", "P.NAZWISKO, (SELECT 1 FROM RDB$DATABASE)"}) {
        w.FieldByName("Order").SetAsString(order);
        try {
            dm->WykazPobytowOtworz(w);
            FAIL() << order;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolona kolejność sortowania: ") + order);
        }
    }
    w.FieldByName("Order").SetAsString("");
    w.FieldByName("Sql").SetAsString("PACJENT = 1; DELETE FROM POBYTY");
    EXPECT_THROW(dm->WykazPobytowOtworz(w), Error);
    EXPECT_FALSE(dm->WykazPobytow.Active());
    // Without the filter a condition is refused plainly.
    context_.OpenWithCondition = nullptr;
    auto bare = Module();
    w.FieldByName("Sql").SetAsString("PACJENT = 1");
    try {
        bare->WykazPobytowOtworz(w);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Funkcja jeszcze niedostępna : ", 0), 0u);
    }
}

TEST_F(Pobyty, OpenByConditionsOfTheObject)
{
    auto dm = Module();
    const std::int64_t a = SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4));
    SavedStay(*dm, 1, "A", 11, Day(2024, 3, 4));
    TQelOpenDataObject w;
    dm->PobytyOtworz(w);
    EXPECT_FALSE(dm->Pobyty.Active());
    w.FieldByName("PobytyPacjent").SetAsInteger(1);
    w.FieldByName("PobytyZaklad").SetAsInteger(10);
    w.FieldByName("PobytyZglData").SetAsDateTime(Day(2024, 3, 4));
    dm->PobytyOtworz(w);
    ASSERT_EQ(dm->Pobyty.RecordCount(), 1);
    EXPECT_EQ(dm->KluczPobytu(), a);
    EXPECT_EQ(dm->Pobyty.FieldDefByName("ZGL_DATA").EditMask, "9999-99-99 99:99");
    EXPECT_EQ(dm->Pobyty.FieldDefByName("ZGL_DATA").DisplayFormat, "yyyy-mm-dd HH:nn");
}

TEST_F(Pobyty, DescriptionsOfTheCurrentStay)
{
    Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PRZ_DATA, WYP_DATA, STAN) "
         "VALUES (1, 500, '2024-02-10', '2024-02-23', 'Z')");
    // The stay's book entries: the view gives the latest year's.
    Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (1, 2021, 40, 9, 0)");
    Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (1, 2022, 40, 125, 2)");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, CHOROBAZAS1) VALUES "
         "(500, 1, 'S', 40, '2024-02-10', 'I21')");
    Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PRZ_DATA, STAN) VALUES (2, 501, '2024-03-01', 'O')");
    Exec("INSERT INTO NUMERYRUCHUSZPITALNEGO (KLUCZDANYCH, ROK, ZAKLAD, NUMER, NOWORODEK) VALUES (2, 2024, 40, 7, 0)");
    Exec("INSERT INTO RUCHODDZIALOWY (POBYT, WIZYTA, ZAKLAD, STAN) VALUES (501, 1, 40, 'O')");
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (501, 2, 'S', 40, '2024-03-01')");
    SetLocaleDateFormat("yyyy-mm-dd");
    Exec("ALTER SEQUENCE GEN_POBYTY RESTART WITH 1000");
    auto dm = Module();
    dm->PobytyOtworz(500);
    EXPECT_EQ(dm->Pobyty.FieldByName("Ksiega").AsString(), "125/2022/N2");
    EXPECT_EQ(dm->Pobyty.FieldByName("OpisPobytu").AsString(), "W szpitalu od  2024-02-10  do  2024-02-23");
    dm->PobytyOtworz(501);
    EXPECT_EQ(dm->Pobyty.FieldByName("OpisPobytu").AsString(), "W szpitalu od  2024-03-01, Oddział wewnętrzny");
    EXPECT_EQ(dm->Pobyty.FieldByName("NazwImie").AsString(), "Nowak Anna");

    // An admission-room stay ten days after the discharge.
    const std::int64_t i = SavedStay(*dm, 1, "I", 30, Day(2024, 3, 4, 9));
    dm->PobytyOtworz(i);
    EXPECT_EQ(dm->Pobyty.FieldByName("PoprzPobyt").AsInteger(), 500);
    EXPECT_EQ(dm->Pobyty.FieldByName("DniDoPoprz").AsInteger(), 10);
    EXPECT_EQ(dm->Pobyty.FieldByName("PoprzChZas").AsString(), "I21");
    // The previous stay's latest record and its book entry of the latest year.
    EXPECT_EQ(dm->Pobyty.FieldByName("PoprzKsiega").AsString(), "125/2022/N2");
    EXPECT_EQ(dm->Pobyty.FieldByName("OpisPoprzPobytu").AsString(), "W szpitalu od  2024-02-10 do 2024-02-23");
    EXPECT_EQ(dm->Pobyty.FieldByName("NazwImieAdres").AsString(), "Kowalski Jan, Radom Polna 3");
    EXPECT_EQ(dm->Pobyty.FieldByName("NAZWAZAKLADU").AsString(), "Izba");
    // A clinic stay has no previous-stay fields; a cancelled one says so.
    const std::int64_t a = SavedStay(*dm, 1, "A", 10, Day(2024, 3, 4, 9));
    Exec("UPDATE POBYTY SET ANULOWANO = 'T', ZGL_OSOBA = 5 WHERE KLUCZ = ?", {Variant(a)});
    dm->PobytyOtworz(a);
    EXPECT_TRUE(dm->Pobyty.FieldByName("PoprzPobyt").IsNull());
    EXPECT_EQ(dm->Pobyty.FieldByName("OpisAnulowania").AsString(), "Anulowano");
    EXPECT_EQ(dm->Pobyty.FieldByName("OsobyNazwImie").AsString(), "Lis Ewa");
    EXPECT_EQ(dm->Pobyty.FieldByName("OpisPobytu").AsString().rfind("W ambulatorium : 2024-03-04", 0), 0u);

    // The list: a hospital stay not yet discharged.
    TQelOpenDataObject h;
    h.SetState("HISTORIAPACJENTA");
    h.FieldByName("pacjent").SetAsInteger(2);
    dm->WykazPobytowOtworz(h);
    ASSERT_FALSE(dm->WykazPobytow.IsEmpty());
    EXPECT_EQ(dm->WykazPobytow.FieldByName("ZakladSzpital").AsString(),
              "Oddział wewnętrzny (szp. 2024-03-01 -> ...)");
}

// The referring firm's standing contract is the version valid on the
// registration day (its end day still counts; an open end runs on).
TEST_F(Pobyty, StandingContractOfTheReferringFirmOnTheRegistrationDay)
{
    Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON) VALUES (3, 1, 7, '2023-01-01', '2024-02-10')");
    Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (3, 2, 7, '2024-02-11')");
    Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (4, 1, 8, '2020-01-01')");
    struct Case {
        const char* name;
        const char* day;
        std::int64_t klucz, wersja;   // 0: none
    } cases[] = {
        {"last day of the first version", "2024-02-10", 3, 1},
        {"first day of the open version", "2024-02-11", 3, 2},
        {"before any version", "2022-12-31", 0, 0},
    };
    auto dm = Module();
    std::int64_t key = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, SKR_FIRMA) VALUES (?, 1, 'A', 10, ?, 7)",
             {Variant(key), Variant(std::string(c.day))});
        dm->PobytyOtworz(key++);
        if (c.klucz == 0) {
            EXPECT_TRUE(dm->Pobyty.FieldByName("UmowaZFirmaKlucz").IsNull());
        } else {
            EXPECT_EQ(dm->Pobyty.FieldByName("UmowaZFirmaKlucz").AsInteger(), c.klucz);
            EXPECT_EQ(dm->Pobyty.FieldByName("UmowaZFirmaWersja").AsInteger(), c.wersja);
        }
    }
}

// The payer's text of the stay list: the built-in dictionary when the
// program hands in no section of its own, the program's section when it does.
TEST_F(Pobyty, PayerDescribedByTheBuiltInDictionaryUnlessTheProgramHasItsOwn)
{
    struct Case {
        const char* name;
        const char* platnik;
        const char* builtIn;
        const char* own;
    };
    const Case cases[] = {
        {"NFZ", "N", "Oddział NFZ / ministerstwo", "Własny NFZ"},
        {"commune", "G", "Wójt / burmistrz gminy", ""},
        {"other institution", "I", "Inna instytucja", ""},
        {"full payment", "P", "Pełnopłatny", ""},
        {"unknown code", "X", "", ""},
        {"no payer", "", "", ""},
    };
    std::vector<std::int64_t> keys;
    {
        auto dm = Module();
        for (std::size_t i = 0; i < std::size(cases); ++i)
            keys.push_back(SavedStay(*dm, 1, "D", 30, Day(2024, 3, 4 + static_cast<int>(i), 9), cases[i].platnik));
    }
    auto descriptions = [&] {
        auto dm = Module();
        TQelOpenDataObject h;
        h.SetState("HISTORIAPACJENTA");
        h.FieldByName("pacjent").SetAsInteger(1);
        dm->WykazPobytowOtworz(h);
        std::map<std::int64_t, std::string> out;
        for (dm->WykazPobytow.First(); !dm->WykazPobytow.Eof(); dm->WykazPobytow.Next())
            out[dm->WykazPobytow.FieldByName("KLUCZ").AsInteger()] =
                dm->WykazPobytow.FieldByName("OpisPlatnika").AsString();
        return out;
    };
    std::map<std::int64_t, std::string> shown = descriptions();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[keys[i]], cases[i].builtIn) << cases[i].name;

    // Parameters without the section still describe; a section of the
    // program's own is read as it stands.
    const TQelParamList others("[RodzajPobytu]\r\nA=Ambulatorium\r\n");
    context_.Params = &others;
    shown = descriptions();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[keys[i]], cases[i].builtIn) << cases[i].name;
    const TQelParamList own("[DokUbezp_TypPlatnika]\r\nN=Własny NFZ\r\n");
    context_.Params = &own;
    shown = descriptions();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(shown[keys[i]], cases[i].own) << cases[i].name;
    context_.Params = nullptr;
}

// Two workstations save stays of one kind, unit and year at once: the
// second fails when the first commits, and saved again draws afresh.
TEST_F(Pobyty, TwoWorkstationsNeverShareANumber)
{
    auto other = db_->OpenAnother();
    TdmSystem otherSystem(*other, [] { return static_cast<Transaction*>(nullptr); });
    for (const char* rodzaj : {"S", "A"}) {
        SCOPED_TRACE(rodzaj);
        auto first = Module();
        auto second = std::make_unique<TdmPobyty>(otherSystem, context_);
        second->TypWizyty = "R";
        NewStay(*second, 2, rodzaj, 10, Day(2024, 5, 6, 10));
        const std::optional<std::string> failure = RunWriterRace(
            *db_, *system_,
            [&] {
                NewStay(*first, 1, rodzaj, 10, Day(2024, 5, 6, 9));
                first->PobytyZapisz();
            },
            *other, [&] { second->PobytyZapisz(); }, {"INSERT INTO", "UPDATE"});
        ASSERT_TRUE(failure.has_value()) << "the second save went through";
        if (std::string(rodzaj) == "S") {
            EXPECT_EQ(*failure, "Istnieje już podany numer pobytu NFZ");
        }
        EXPECT_TRUE(second->Pobyty.State() == TDataSetState::dsInsert ||
                    second->Pobyty.State() == TDataSetState::dsEdit);
        second->PobytyZapisz();
        const std::int64_t k1 = first->KluczPobytu(), k2 = second->KluczPobytu();
        EXPECT_NE(Column(k1, "ZGL_NUMER_NFZ"), Column(k2, "ZGL_NUMER_NFZ"));
        if (std::string(rodzaj) == "A") {
            EXPECT_NE(Column(k1, "ZGL_NUMER"), Column(k2, "ZGL_NUMER"));
        }
    }
}

} // namespace
