// Insurance checks and statements of a patient on a database made by the
// updater's scripts, the NFZ broker replaced by an in-process fake: what is
// shown and stored for each kind of answer, broker failures (the password
// never shown), statements and their deletion, the answers of a stay and
// the warnings banner.
#include "dPacjenci.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace qel;

namespace {

// TDateTime counts days, so a millisecond is 1/86400000 of one. Times that went through a database
// column are compared within this tolerance instead of exactly.
constexpr double kMs = 1.0 / 86400000;

// The broker: answers what the test set, or fails with its text.
class FakeEwus : public SprawdzanieUprawnienEWUS {
public:
    void SprawdzUprawnieniaEWUS(const std::string& login, const std::string& haslo, const std::string& oddzial,
                                const std::string& typ, const std::string& ident, const std::string& lekarz,
                                const std::string& pesel, OdpowiedzEWUS_Sprawdzenia& o) override
    {
        // The call is counted and recorded before a failure can be thrown, so a test can inspect
        // what was asked even when the check failed, and an unchanged counter proves the broker
        // was not reached.
        ++calls;
        // Tests read this list by position: 5 is the doctor, 6 the PESEL.
        asked = {login, haslo, oddzial, typ, ident, lekarz, pesel};
        // An empty text means the call succeeds. On failure the caller's answer object is left
        // untouched.
        if (!failure.empty())
            throw Error(failure);
        o = answer;
    }
    OdpowiedzEWUS_Sprawdzenia answer;
    std::string failure;
    std::vector<std::string> asked;
    int calls = 0;
};

// Declarations as the declaration subsystem would fill them.
class Declarations : public PatientNeighbourServices {
public:
    // The patient key is ignored. Fields not listed, or listed with false, are not written, so
    // they look like declarations that do not exist.
    void FillDeclarationFields(TQelFields& f, std::int64_t) override
    {
        for (const auto& [field, on] : lists)
            if (on)
                f.FieldByName(field).SetAsDateTime(EncodeDate(2020, 1, 1));
    }
    // Field name and whether it gets a date. The banner test refills it for each case before the
    // patient is loaded.
    std::vector<std::pair<std::string, bool>> lists;
};

// Gives each test one saved patient and a module wired to the fake broker. Modules keep the
// address of broker_ and read sender_ through the fixture, so they must not be used after it is
// gone.
class PacjenciEwus : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base has to go first, because Module() dereferences system_, which this class does
        // not set itself.
        RegisterDatabaseTest::SetUp();
        ui_ = std::make_shared<ScriptedInteraction>();
        SetUserInteraction(ui_);
        m_ = Module();
        klucz_ = NewPatient(*m_, "Nowak", "Jan", "80010112357");
    }
    void TearDown() override
    {
        // The module is destroyed before the interaction is withdrawn, so it never lives without
        // the scripted one.
        m_.reset();
        SetUserInteraction(nullptr);
    }
    // The context is taken by value, so filling in the default Variables does not change the
    // caller's copy. Whatever its pointers refer to has to outlive the returned module.
    std::unique_ptr<TdmPacjenci> Module(PatientProgramContext context = {})
    {
        if (!context.Variables)
            context.Variables = &variables_;
        auto m = std::make_unique<TdmPacjenci>(*system_, context);
        m->UprawnieniaEWUS = &broker_;
        // The sender is read at each check, not when the module is built, so a test may change
        // sender_ between two checks.
        m->NadawcaSprawdzenia = [this] { return sender_; };
        return m;
    }
    // Key 0 starts a new record, and the real key is known only after PacjenciZapisz, so it is
    // read last. The module is left standing on the new patient.
    static std::int64_t NewPatient(TdmPacjenci& m, const std::string& nazwisko, const std::string& imie,
                                   const std::string& pesel)
    {
        m.SetKluczPacjenta(0);
        m.Pacjenci.FieldByName("NAZWISKO").SetAsString(nazwisko);
        m.Pacjenci.FieldByName("IMIE").SetAsString(imie);
        m.Pacjenci.FieldByName("PESEL").SetAsString(pesel);
        m.Pacjenci.FieldByName("PLEC").SetAsString("M");
        m.PacjenciZapisz();
        return m.KluczPacjenta();
    }
    // Counts the rows of all patients, which is enough because the fixture creates only one.
    std::int64_t Rows() { return Value("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS").AsInteger(); }
    // The column name is pasted into the statement and must be a literal from the test, while the
    // key is bound. The row is read from the database, not from the module's dataset, so only what
    // was really saved counts.
    std::string Stored(const char* column)
    {
        return Value(std::string("SELECT ") + column + " FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz_)})
            .AsString();
    }
    // NULL becomes 0, which the tests take as "no last check".
    TDateTime StoredDate()
    {
        const Variant v = Value("SELECT DATA_CWU FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz_)});
        return v.IsNull() ? 0 : v.AsDateTime();
    }
    // Runs a real check through the module, so it adds an answer row and updates the patient's
    // last check just as the program would. Tests use it to lay down history at chosen times.
    void Check(const std::string& status, TDateTime czas)
    {
        // Resetting the whole answer keeps additional information or raw text of an earlier call
        // from leaking into this one.
        broker_.answer = {};
        broker_.answer.Status = status;
        broker_.answer.Nazwisko = "Nowak";
        broker_.answer.Imie = "Jan";
        broker_.answer.Czas = czas;
        m_->WeryfikacjaEWUS("jkowal", "Sekret1", "", false);
    }

    std::shared_ptr<ScriptedInteraction> ui_;
    TQelParamList variables_;
    FakeEwus broker_;
    // Branch, sender type and identifier, in the order in which the broker receives them.
    NadawcaEWUS sender_{"05", "SWD", "123456789"};
    std::unique_ptr<TdmPacjenci> m_;
    std::int64_t klucz_ = 0;
};

// Runs all answers on the same patient, one after another, so each case also overwrites the last
// check left by the previous one.
TEST_F(PacjenciEwus, EachAnswerShowsAndStoresWhatItCarries)
{
    const std::string status11 = "Nowak Jan\nubezpieczenie potwierdzone";
    struct Case {
        const char* name;
        // A quarantine mark comes in front of the surname as day and month: "[KW 0503]Nowak" is
        // shown as 05 Marzec and the name as plain Nowak. "[KW 0513]" would need month 13, so it
        // counts as no quarantine and the insured patient passes silently.
        std::string status, nazwisko, informacje;
        // With messages off, only the plain "insured" result is silent. A bad status, a quarantine
        // or additional information is shown regardless.
        bool komunikaty;
        // The exact messages expected, so an empty list demands that nothing is shown.
        std::vector<std::string> shown;
    } cases[] = {
        {"insured, messages off: silent", "11", "Nowak", "", false, {}},
        {"insured, messages on", "11", "Nowak", "", true, {status11}},
        {"not insured, messages off: status shown", "10", "Nowak", "", false, {"Nowak Jan\nbrak ubezpieczenia"}},
        {"outdated PESEL", "-1", "Nowak", "", false, {"Nowak Jan\nnieaktualny PESEL"}},
        {"no status", "", "Nowak", "", false, {"Nowak Jan\nnieokreślony błąd"}},
        {"quarantine", "11", "[KW 0503]Nowak", "", false, {"Nowak Jan\nKWARANTANNA do 05 Marzec"}},
        {"quarantine beats additional information", "11", "[KW 3112]Nowak", "poziom - W", false,
         {"Nowak Jan\nKWARANTANNA do 31 Grudzień"}},
        {"additional information", "11", "Nowak", "2 - Pacjent po przeszczepie", false,
         {"Nowak Jan\n2 - Pacjent po przeszczepie"}},
        {"garbled quarantine is none", "11", "[KW xx03]Nowak", "", false, {}},
        {"quarantine with an impossible month is none", "11", "[KW 0513]Nowak", "", false, {}},
    };
    TDateTime czas = EncodeDate(2026, 3, 2) + EncodeTime(9, 0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_->infos.clear();
        // Each case is an hour later than the one before, 10:00 for the first and 19:00 for the
        // tenth, so the query by patient and DATA_CWU below finds only the row of this case.
        czas += 1.0 / 24;
        broker_.answer = {c.status, c.nazwisko, "Jan", "<odpowiedz/>", "T", c.informacje, czas};
        const std::int64_t before = Rows();
        m_->WeryfikacjaEWUS("jkowal", "Sekret1", "LEK1", c.komunikaty);
        EXPECT_EQ(ui_->infos, c.shown);
        // An answer without a status is also kept as a row, though the user is told of an error.
        EXPECT_EQ(Rows(), before + 1);
        // The status is stored as received, including -1 and the empty one.
        EXPECT_EQ(Stored("TEST_CWU"), c.status);
        EXPECT_EQ(Stored("UPR_REC"), "T");
        EXPECT_NEAR(StoredDate(), czas, kMs);
        EXPECT_EQ(Value("SELECT DANE FROM ODPOWIEDZI_EWUS WHERE PACJENT = ? AND DATA_CWU = ?",
                        {Variant(klucz_), Variant::FromDateTime(czas)})
                      .AsString(),
                  "<odpowiedz/>");
    }
    // The check was asked with the patient's PESEL and the sender of the unit.
    EXPECT_EQ(broker_.asked, (std::vector<std::string>{"jkowal", "Sekret1", "05", "SWD", "123456789", "", "80010112357"}));
    // The check leaves the user stamp of the patient alone.
    EXPECT_TRUE(Value("SELECT ZMIENIANO FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz_)}).IsNull());
}

TEST_F(PacjenciEwus, DoctorIdentifierGoesOnlyWithTheDoctorSender)
{
    TDateTime czas = EncodeDate(2026, 5, 5);
    // Both calls pass LEK1, but it reaches the broker only when the sender type is LEK. For SWD an
    // empty identifier is expected.
    for (const auto& [typ, lekarz] : {std::pair{"LEK", "LEK1"}, {"SWD", ""}}) {
        sender_.Typ = typ;
        czas += 1;
        broker_.answer = {"11", "Nowak", "Jan", "", "", "", czas};
        m_->WeryfikacjaEWUS("jkowal", "Sekret1", "LEK1", false);
        EXPECT_EQ(broker_.asked.at(5), lekarz) << typ;
    }
}

TEST_F(PacjenciEwus, BrokerFailureIsShownWithoutThePasswordAndStoresNothing)
{
    // The broker's text holds the password and two numeric character references. The shown text
    // must have *** for the password and the references turned into letters, so "b&#322;&#261;d"
    // reads "błąd".
    broker_.failure = "Logowanie odrzucone: haslo Sekret1 dla jkowal, b&#322;&#261;d 17";
    m_->WeryfikacjaEWUS("jkowal", "Sekret1", "", true);
    ASSERT_EQ(ui_->infos.size(), 1u);
    EXPECT_EQ(ui_->infos[0], "System e-WUŚ sygnalizuje błąd\n\nLogowanie odrzucone: haslo *** dla jkowal, błąd 17");
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Stored("TEST_CWU"), "");

    // The description starts non-empty to prove that a failed check clears it instead of leaving
    // an old text beside the error.
    std::string opis = "x", blad;
    EXPECT_FALSE(m_->EWUSdlaPesel("jkowal", "Sekret1", "", "02270803628", opis, blad));
    EXPECT_EQ(opis, "");
    EXPECT_EQ(blad, "System e-WUŚ sygnalizuje błąd\n\nLogowanie odrzucone: haslo *** dla jkowal, błąd 17");
    // The PESEL given by the caller is asked about, not the one of the patient the module stands
    // on.
    EXPECT_EQ(broker_.asked.at(6), "02270803628");

    // Without the broker module the check fails plainly, never silently.
    m_->UprawnieniaEWUS = nullptr;
    // The message of the first failure is still in the list and would spoil the exact comparison
    // below.
    ui_->infos.clear();
    m_->WeryfikacjaEWUS("jkowal", "Sekret1", "", true);
    EXPECT_EQ(ui_->infos, (std::vector<std::string>{
                              "System e-WUŚ sygnalizuje błąd\n\nFunkcja jeszcze niedostępna : sprawdzenie uprawnień eWUŚ"}));

    // Missing sender data is refused before the broker is asked.
    m_->UprawnieniaEWUS = &broker_;
    m_->NadawcaSprawdzenia = nullptr;
    // The counter is compared after the exception. Unlike a broker failure, which is shown to the
    // user, missing sender data is thrown to the caller.
    const int calls = broker_.calls;
    EXPECT_THROW(m_->WeryfikacjaEWUS("jkowal", "Sekret1", "", true), Error);
    EXPECT_EQ(broker_.calls, calls);
}

// The module still stands on Nowak during these checks, so a row or a changed status would land on
// the wrong person.
TEST_F(PacjenciEwus, CheckOfABarePeselDescribesAndStoresNothing)
{
    struct Case {
        const char* name;
        std::string status, nazwisko, informacje;
        bool ok;
        // The description has four parts joined by line breaks: name, status, quarantine,
        // additional information. Empty parts keep their breaks, so a plainly insured person ends
        // with two of them. Here quarantine does not push out the other parts, as it does in the
        // message for a patient. A failed check fills blad and leaves opis empty.
        std::string opis, blad;
    } cases[] = {
        {"insured", "11", "Kowalska", "", true, "Kowalska Anna\nubezpieczenie potwierdzone\n\n", ""},
        {"quarantine", "11", "[KW 0710]Kowalska", "1 - info", true,
         "Kowalska Anna\nubezpieczenie potwierdzone\nKWARANTANNA do 07 Październik\n1 - info", ""},
        {"no status", "", "Kowalska", "", false, "", "nieokreślony błąd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        broker_.answer = {c.status, c.nazwisko, "Anna", "<x/>", "", c.informacje, Now()};
        std::string opis, blad;
        EXPECT_EQ(m_->EWUSdlaPesel("jkowal", "Sekret1", "", "02270803628", opis, blad), c.ok);
        EXPECT_EQ(opis, c.opis);
        EXPECT_EQ(blad, c.blad);
    }
    EXPECT_EQ(Rows(), 0);
}

TEST_F(PacjenciEwus, StatementsOfADay)
{
    const TDateTime dzis = Today();
    // The check is at 9:00 and the statement below carries the bare day, that is 0:00. The
    // statement still becomes the last check, although its time is earlier.
    Check("11", dzis + EncodeTime(9, 0, 0, 0));
    // A check that day does not stop a statement.
    DaneOswiadczenia d;
    d.Dzien = dzis;
    // One text holds two values, split at the semicolon when stored: 5 goes to DOK_UBEZP_OSW_PDST
    // and BU to DOK_UBEZP_TYTUL_UBEZP.
    d.TytulUbezp = "5;BU";
    d.Telefonicznie = true;
    d.Rodzaj = "OSE";
    d.SposobZlozenia = "2";
    d.PotwierdzenieTozsamosci = "3";
    d.PotwierdzenieTozsamosciOpiekuna = "4";
    m_->OswiadczeniePacjenta("OSO", d);
    EXPECT_EQ(Stored("TEST_CWU"), "OSO");
    EXPECT_EQ(StoredDate(), dzis);
    EXPECT_GT(Value("SELECT NR_OSW FROM ODPOWIEDZI_EWUS WHERE TEST_CWU = 'OSO'").AsInteger(), 0);
    // The values are gathered in column order and compared at once, so a value written to a
    // neighbouring column shows up.
    std::vector<std::string> rest;
    for (const char* column : {"DOK_UBEZP_OSW_PDST", "DOK_UBEZP_TYTUL_UBEZP", "TELEFONICZNIE", "DOK_UBEZP_RODZAJ_OSW",
                               "DOK_UBEZP_SP_ZLOZENIA", "DOK_UBEZP_SP_POTW_TOZSAM", "DOK_UBEZP_SP_POTW_TOZSAM_OP"})
        rest.push_back(
            Value(std::string("SELECT ") + column + " FROM ODPOWIEDZI_EWUS WHERE TEST_CWU = 'OSO'").AsString());
    EXPECT_EQ(rest, (std::vector<std::string>{"5", "BU", "T", "OSE", "2", "3", "4"}));

    // A second statement that day, of either kind, is refused.
    for (const char* rodzaj : {"OSW", "OSO"}) {
        // Caught by hand rather than with EXPECT_THROW because the text matters too. The user has
        // to learn that the day is taken.
        try {
            m_->OswiadczeniePacjenta(rodzaj, d);
            ADD_FAILURE() << rodzaj;
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Jest już oswiadczenie na wskazany dzień");
        }
    }
    // The check and the first statement. The refused attempts left no row behind.
    EXPECT_EQ(Rows(), 2);

    // An own statement for an earlier day adds its row (no carer's
    // confirmation) and leaves the last check where it is.
    d.Dzien = dzis - 3;
    m_->OswiadczeniePacjenta("OSW", d);
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(Stored("TEST_CWU"), "OSO");
    EXPECT_EQ(StoredDate(), dzis);
    EXPECT_TRUE(Value("SELECT DOK_UBEZP_SP_POTW_TOZSAM_OP FROM ODPOWIEDZI_EWUS WHERE TEST_CWU = 'OSW'").IsNull());
}

TEST_F(PacjenciEwus, StatementFromTheDialog)
{
    EXPECT_THROW(m_->OswiadczeniePacjenta("OSW"), Error);   // no dialog here yet
    std::string asked;
    // The dialog receives the proposed values and may change them. Joining them into one text
    // checks the defaults: title 1;U, kind OSP, way of submission 1.
    m_->DialogOswiadczenia = [&](const std::string& rodzaj, DaneOswiadczenia& d) {
        asked = rodzaj + " " + d.TytulUbezp + " " + d.Rodzaj + " " + d.SposobZlozenia;
        // False means cancelled, and then nothing may be stored.
        return false;
    };
    m_->OswiadczeniePacjenta("OSW");
    EXPECT_EQ(asked, "OSW 1;U OSP 1");
    EXPECT_EQ(Rows(), 0);   // cancelled
    // Accepts the defaults untouched, so the date stored below is the one the module proposed,
    // today.
    m_->DialogOswiadczenia = [](const std::string&, DaneOswiadczenia&) { return true; };
    m_->OswiadczeniePacjenta("OSW");
    EXPECT_EQ(Stored("TEST_CWU"), "OSW");
    EXPECT_EQ(StoredDate(), Today());
}

TEST_F(PacjenciEwus, StatementNamedAsAnInsuranceDocumentStays)
{
    DaneOswiadczenia d;
    d.Dzien = EncodeDate(2026, 2, 10);
    m_->OswiadczeniePacjenta("OSW", d);
    // The documents below hold the statement number as text, so it is converted before it is
    // bound.
    const std::string nr =
        std::to_string(Value("SELECT NR_OSW FROM ODPOWIEDZI_EWUS WHERE PACJENT = ?", {Variant(klucz_)}).AsInteger());
    const Variant day = Variant::FromDateTime(d.Dzien);
    // Each insert takes the same three parameters in the same order: patient, day and statement
    // number. The cases share one loop only because of that.
    struct Case {
        const char* insert;
        const char* remove;
        const char* message;
    } cases[] = {
        {"INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, DOK_UBEZP_TYP_DOKUM, "
         "DOK_UBEZP_DATA_WYST, DOK_UBEZP_NUMER) VALUES (900, 1, ?, 1, 2026, 1, 'O', ?, ?)",
         "DELETE FROM RUCHPRZYCHODNI", "Oświadczenie jest przypisane do wizyty w gabinecie"},
        {"INSERT INTO POBYTY (KLUCZ, PACJENT, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_DATA_WYST, DOK_UBEZP_NUMER) "
         "VALUES (901, ?, 'O', ?, ?)",
         "DELETE FROM POBYTY", "Oświadczenie jest przypisane do pobytu pacjenta"},
        {"INSERT INTO UPRAWNIENIA (POBYT, WIZYTA, NUMER, PACJENT, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_DATA_WYST, "
         "DOK_UBEZP_NUMER) VALUES (901, 0, 1, ?, 'O', ?, ?)",
         "DELETE FROM UPRAWNIENIA", "Oświadczenie jest przypisane do okresu uprawnień pacjenta"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The document points to the statement by patient, day and number with type O. It is
        // removed at the end of the round, so each table has to hold the statement on its own.
        Exec(c.insert, {Variant(klucz_), day, Variant(nr)});
        m_->OdpowiedziEwusOtworz();
        // UsunOswiadczenie works on the current row, so the dataset must be opened and positioned
        // first. With a single row, Last lands on the statement.
        m_->Odpowiedzi_EWUS.Last();
        try {
            m_->UsunOswiadczenie();
            ADD_FAILURE() << "deleted";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(Rows(), 1);
        Exec(c.remove);
    }
    // Another statement's number or another document kind does not hold it.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, DOK_UBEZP_TYP_DOKUM, "
         "DOK_UBEZP_DATA_WYST, DOK_UBEZP_NUMER) VALUES (902, 1, ?, 1, 2026, 2, 'O', ?, ?)",
         {Variant(klucz_), day, Variant(nr + "1")});
    // Differs from the blocking visit only in its type, W instead of O. The visit before it
    // differs only in the number, which has a 1 appended, so matching by the beginning of the
    // number would wrongly hold the statement.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, DOK_UBEZP_TYP_DOKUM, "
         "DOK_UBEZP_DATA_WYST, DOK_UBEZP_NUMER) VALUES (903, 1, ?, 1, 2026, 3, 'W', ?, ?)",
         {Variant(klucz_), day, Variant(nr)});
    // Both visits are still in the database, so the deletion proves that neither counts as a
    // reference.
    m_->UsunOswiadczenie();
    EXPECT_EQ(Rows(), 0);
}

TEST_F(PacjenciEwus, DeletingAStatementMovesTheLastCheckBack)
{
    const TDateTime dzis = Today();
    DaneOswiadczenia d;
    d.Dzien = dzis;
    // The only statement, which is the last check: both columns cleared.
    m_->OswiadczeniePacjenta("OSW", d);
    // The row to delete is chosen by position, so each deletion in this test is preceded by a move
    // to the last row.
    m_->Odpowiedzi_EWUS.Last();
    m_->UsunOswiadczenie();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Stored("TEST_CWU"), "");
    EXPECT_EQ(StoredDate(), 0);

    // With an earlier check the columns go back to it.
    const TDateTime wczoraj = dzis - 1 + EncodeTime(10, 0, 0, 0);
    // Yesterday at 10:00, so the statement of today follows it and the check is what remains after
    // the deletion.
    Check("10", wczoraj);
    m_->OswiadczeniePacjenta("OSO", d);
    EXPECT_EQ(Stored("TEST_CWU"), "OSO");
    m_->Odpowiedzi_EWUS.Last();
    m_->UsunOswiadczenie();
    EXPECT_EQ(Stored("TEST_CWU"), "10");
    EXPECT_NEAR(StoredDate(), wczoraj, kMs);

    // A check row is never deleted here.
    m_->Odpowiedzi_EWUS.Last();
    m_->UsunOswiadczenie();
    EXPECT_EQ(Rows(), 1);
}

TEST_F(PacjenciEwus, AnswersOfAStay)
{
    // The stay runs from 10 April 14:00 to 12 April 8:00, but the filter works by whole days. The
    // check of 10 April at 8:00 is six hours before admission and is still shown.
    const TDateTime przyjecie = EncodeDate(2026, 4, 10) + EncodeTime(14, 0, 0, 0);
    const TDateTime wypis = EncodeDate(2026, 4, 12) + EncodeTime(8, 0, 0, 0);
    Check("11", EncodeDate(2026, 4, 9) + EncodeTime(9, 0, 0, 0));    // before
    Check("11", EncodeDate(2026, 4, 10) + EncodeTime(8, 0, 0, 0));   // the day of admission, earlier hour
    Check("10", EncodeDate(2026, 4, 11) + EncodeTime(8, 0, 0, 0));   // not insured: never shown
    DaneOswiadczenia d;
    d.Dzien = EncodeDate(2026, 4, 12);                                 // the day of discharge
    m_->OswiadczeniePacjenta("OSW", d);
    Check("11", EncodeDate(2026, 4, 13) + EncodeTime(9, 0, 0, 0));   // after

    // The formats and the context are declared before the module that uses their addresses, so
    // they are destroyed after it.
    TQelParamList formats;
    formats.WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    PatientProgramContext context;
    context.Formats = &formats;
    // A second module with a date format of its own reads the rows that m_ has written, which is
    // why it has to load the patient and open the answers itself.
    auto m = Module(context);
    m->SetKluczPacjenta(klucz_);
    m->OdpowiedziEwusOtworz();
    // Reads through the dataset, so it sees only rows that pass the current filter, in the
    // dataset's order.
    auto shown = [&] {
        std::vector<std::string> opisy;
        for (m->Odpowiedzi_EWUS.First(); !m->Odpowiedzi_EWUS.Eof(); m->Odpowiedzi_EWUS.Next())
            opisy.push_back(m->Odpowiedzi_EWUS.FieldByName("Opis_cwu").AsString());
        return opisy;
    };
    const std::string nr = std::to_string(
        Value("SELECT NR_OSW FROM ODPOWIEDZI_EWUS WHERE TEST_CWU = 'OSW'").AsInteger());
    m->FiltrowanieEwus(przyjecie, wypis);
    EXPECT_EQ(shown(), (std::vector<std::string>{"10.04.2026 : ubezpieczenie potwierdzone",
                                                 "12.04.2026 : oświadczenie pacjenta nr " + nr}));
    // Admission after discharge: no filter.
    m->FiltrowanieEwus(wypis, przyjecie);
    // All four checks and the statement, including the "not insured" row hidden by the filter.
    EXPECT_EQ(shown().size(), 5u);
}

TEST_F(PacjenciEwus, WarningsBanner)
{
    Declarations deklaracje;
    PatientProgramContext context;
    context.Services = &deklaracje;
    // Switches on the warnings about declarations. Cases with poz false use the empty variables_
    // and get none, even without a declaration.
    TQelParamList poz;
    poz.WriteAsBoolean("Firma", "POZ", true);
    // Handed to the module as CalcToday, so the ages and the days left do not depend on the clock.
    // The boy born 40 days earlier has 6 May 2026 as his birthday.
    const TDateTime dzis = EncodeDate(2026, 6, 15);
    struct Case {
        const char* name;
        bool poz;
        std::string plec;
        TDateTime urodzony;
        // Doctor and nurse are enough for the man born in 1980, but not for the woman of that age
        // or the boy of 40 days. For the girl born in 2012 the school declaration alone gives no
        // warning.
        std::vector<std::pair<std::string, bool>> lists;   // L, P, O, S
        // 0 gives no warning. Ten days left are announced, fifteen are not, and a date equal to
        // today already counts as expired.
        TDateTime waznosc;
        // 80010112357 has the right check digit: the weighted sum of the first ten digits is 63,
        // and 10 - 3 = 7. Ending in 8 it is wrong. An empty PESEL gives no warning.
        std::string pesel, uwagi;
        // Warnings are joined with commas in a fixed order: declarations, insurance, PESEL,
        // remarks.
        std::string banner;
    } cases[] = {
        {"man with doctor and nurse", true, "M", EncodeDate(1980, 1, 1), {{"L", true}, {"P", true}}, 0,
         "80010112357", "", ""},
        {"woman with doctor and nurse", true, "K", EncodeDate(1980, 1, 1), {{"L", true}, {"P", true}}, 0,
         "80010112357", "", "BRAK KOMPLETU DEKLARACJI"},
        {"boy in his second month of life", true, "M", dzis - 40, {{"L", true}, {"P", true}}, 0, "", "",
         "BRAK KOMPLETU DEKLARACJI"},
        {"school declaration only", true, "K", EncodeDate(2012, 1, 1), {{"S", true}}, 0, "", "", ""},
        {"no declaration", true, "M", EncodeDate(1980, 1, 1), {}, 0, "80010112357", "", "BRAK DEKLARACJI"},
        {"declarations not kept here", false, "K", EncodeDate(1980, 1, 1), {}, 0, "80010112357", "", ""},
        {"insurance ends in 10 days", false, "M", 0, {}, dzis + 10, "80010112357", "",
         "UBEZPIECZENIE STRACI WAŻNOŚĆ ZA DNI 10"},
        {"insurance ends in 15 days", false, "M", 0, {}, dzis + 15, "80010112357", "", ""},
        {"insurance ended today", false, "M", 0, {}, dzis, "80010112357", "", "MINĘŁA WAŻNOŚĆ UBEZPIECZENIA"},
        {"wrong PESEL and remarks", false, "M", 0, {}, 0, "80010112358", "uczulony",
         "BŁĘDNY PESEL, SĄ UWAGI DO PACJENTA"},
        {"everything at once", true, "K", EncodeDate(1980, 1, 1), {{"L", true}}, dzis - 1, "80010112358", "x",
         "BRAK KOMPLETU DEKLARACJI, MINĘŁA WAŻNOŚĆ UBEZPIECZENIA, BŁĘDNY PESEL, SĄ UWAGI DO PACJENTA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        deklaracje.lists.clear();
        // The order has to match the letters LPOS below, because the position of a letter picks
        // the field: P is at 1, so it gives DeklaracjaPielegniarkiData.
        const char* const fields[] = {"DeklaracjaLekarzaData", "DeklaracjaPielegniarkiData",
                                      "DeklaracjaPoloznejData", "DeklaracjaSzkolaData"};
        const std::string letters = "LPOS";
        for (const auto& [list, on] : c.lists)
            deklaracje.lists.emplace_back(fields[letters.find(list)], on);
        context.Variables = c.poz ? &poz : &variables_;
        auto m = Module(context);
        m->CalcToday = dzis;
        // Declarations are read for the medical screens.
        m->Pacjenci.GetQelDataSetCustomState().WriteAsBoolean("STAN", "MEDYCZNE", true);
        m->SetKluczPacjenta(klucz_);
        // The case's values are only typed into the record being edited, so the banner is built
        // from unsaved data. PacjenciAnuluj drops them and the next case starts from the same
        // saved patient.
        m->Pacjenci.Edit();
        m->Pacjenci.FieldByName("PLEC").SetAsString(c.plec);
        m->Pacjenci.FieldByName("PESEL").SetAsString(c.pesel);
        m->Pacjenci.FieldByName("DATAURODZENIA").SetAsDateTime(c.urodzony);
        m->Pacjenci.FieldByName("UBEZPWAZNOSC").SetAsDateTime(c.waznosc);
        m->Pacjenci.FieldByName("UWAGI").SetAsString(c.uwagi);
        // A value no case expects, so an empty banner proves that the method wrote it.
        std::string banner = "?";
        m->KompletUwagPacjenta(banner);
        EXPECT_EQ(banner, c.banner);
        m->PacjenciAnuluj();
    }
    std::string banner = "?";
    // No patient has been loaded in this module, and the banner must still be cleared rather than
    // left as it was.
    auto empty = Module();
    empty->KompletUwagPacjenta(banner);
    EXPECT_EQ(banner, "");
}

// Statements are stored by code, such as OSP or 2, not by text. Giving a code another meaning
// would change how rows already saved are read.
TEST_F(PacjenciEwus, StatementDictionariesKeepTheirCodes)
{
    const TQelParamList p(StatementDictionariesText());
    EXPECT_EQ(p.ReadAsString("OswiadczenieRodzaj", "OSP"), "oświadczenie, o którym mowa w art. 50 ust. 6 ustawy");
    EXPECT_EQ(p.ReadAsString("Oswiadczenie_SposobZlozenia", "4"), "inny");
    EXPECT_EQ(p.ReadAsString("Oswiadczenie_PotwierdzenieTozsamosci", "2"),
              "okazanie przez pacjenta dokumentu potwierdzającego tożsamość(wyłącznie wideoporada)");
}

} // namespace
