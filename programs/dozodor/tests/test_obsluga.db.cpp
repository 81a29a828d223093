// The office window's decisions without the window: the end of a patient's
// service with its questions (a scripted answerer) and the e-referral
// completion written on a database made by the updater's scripts; the form
// states of the state handler; the status-bar texts.
#include "ObslugaDozodoru.h"
#include "TestyNFZ.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelNiedostepne.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The pointer is never read; initialising it registers the environment before the tests run, and
// GoogleTest takes ownership of the object, so it must not be deleted here.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// An exchange that cannot reach P1: every completion fails with its reason.
class RealizacjaESkierowaniaNiedostepna : public RealizacjaESkierowania {
public:
    // There is no return after the call, so FunkcjaNiedostepna has to leave by an exception. The
    // text passed here comes back inside the second question that EReferralCompletion expects, so
    // the two must be changed together.
    std::string ZakonczenieRealizacji(const std::string&, const std::string&,
                                      const std::vector<std::string>&) override
    {
        FunkcjaNiedostepna("Zakończenie realizacji skierowania w P1");
    }
};

// The SQL in Order(), P1Rows() and several tests spells the order's key as 710 instead of using
// kOrder; a new value has to be put there too.
constexpr int kPatient = 700, kOrder = 710, kDoctor = 720;
// The completion sends this without its last four characters, so the ending ".22.12345" leaves as
// ".22.1".
const std::string kRoot = "2.16.840.1.113883.3.4424.2.7.1.22.12345";
constexpr const char* kExt = "0000123";
const std::string kLine = kMessageLineBreak;

// A P1 exchange that answers as told and records what it was sent.
class P1Odpowiada : public RealizacjaESkierowania {
public:
    // Handed back as P1's answer. The tests that use this class leave it empty, which the service
    // takes as an accepted completion.
    std::string blad;
    // Runs inside the call, after the arguments are recorded and before the answer is returned, so
    // a test can change the database between the sending and the write that follows it.
    std::function<void()> wTrakcie;
    // Holds the last call only: root, extension and the first line of the description, in that
    // order.
    std::vector<std::string> wyslano;
    std::string ZakonczenieRealizacji(const std::string& ARoot, const std::string& AExtension,
                                      const std::vector<std::string>& AOpis) override
    {
        // An empty description is recorded as an empty string, because front() on an empty vector
        // is undefined.
        wyslano = {ARoot, AExtension, AOpis.empty() ? std::string() : AOpis.front()};
        if (wTrakcie)
            wTrakcie();
        return blad;
    }
};

// Gives each test its own database with one doctor and one referral order waiting for completion,
// plus a context k whose clock, log and P1 exchange are under the test's control. Tests change k
// or the rows, call TestyZakonczeniaObslugi and read the outcome back through Value() and its
// shorthands.
class EndOfService : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<qel::test::TempDatabase>();
        // The symbol PNW is what the completion's comment later shows as "lek. PNW".
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, SYMBOL) VALUES (?, 'Nowak', 'Piotr', 'PN', 'PNW')",
             {Variant(kDoctor)});
        // Root, extension and the status u_realizatora together make this the order that
        // Referral() matches; a difference in extension or status keeps the e-referral question
        // from being asked.
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, SKR_ROOT, SKR_EXTENSION, P1_STATUS) "
             "VALUES (?, ?, 'T', 'N', ?, ?, 'u_realizatora')",
             {Variant(kOrder), Variant(kPatient), Variant(kRoot), Variant(std::string(kExt))});
        // With LP 1 taken, a completion is appended as LP 2, and this row's comment "pobrano" is
        // carried to the end of the new row's text.
        Exec("INSERT INTO SKIEROWANIA_P1 (ZLECENIE, LP, OPERACJA, KOMENTARZE) VALUES (?, 1, 'POB', 'pobrano')",
             {Variant(kOrder)});
        // Built on the connection of db, so the database has to exist first.
        system = std::make_unique<TdmSystem>(db->Db(), WorkTransactionSource{});
        logged.clear();
        k.system = system.get();
        // Failure is the default; a test that needs an answer from P1 points k.p1 at its own
        // P1Odpowiada.
        k.p1 = &niedostepna;
        k.uzytkownik = kDoctor;
        k.grupaUzytkownika = "L";
        k.nazwaUzytkownika = "Piotr Nowak";
        // A fixed clock makes the written date and the comment's heading predictable: 2026-12-18
        // 09:05 in WYK_DATA and "18.12.2026 09:05" in KOMENTARZE.
        k.teraz = [] { return EncodeDate(2026, 12, 18) + EncodeTime(9, 5, 0, 0); };
        k.log = [this](const std::string& line) { logged.push_back(line); };
    }
    // The system object is released while its database is still there. From here k.system dangles,
    // so k must not be used after this.
    void TearDown() override { system.reset(); }

    // Commits before returning, so the service, working in a transaction of its own, sees the
    // change. FailedWriteAfterCompletionIsShownAndLeavesNothing also calls it in the middle of a
    // completion.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db->Db());
        Statement st(tr, sql);
        st.SetParams(params);
        st.Execute();
        tr.Commit();
    }
    // Reads in a fresh transaction and so sees what has been committed by then. NULL comes back as
    // an empty string, so an expectation of "" cannot tell the two apart.
    std::string Value(const std::string& sql)
    {
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, {});
        tr.Commit();
        return v.IsNull() ? std::string() : v.AsString();
    }
    // State and P1 status in one string, "N/u_realizatora" as seeded. SQL joining with a NULL
    // yields NULL, so if either column were NULL the result would be empty.
    std::string Order() { return Value("SELECT STAN || '/' || P1_STATUS FROM ZLECENIA WHERE KLUCZ = 710"); }
    std::string P1Rows() { return Value("SELECT COUNT(*) FROM SKIEROWANIA_P1 WHERE ZLECENIE = 710"); }

    // Declared before system so that, even without TearDown, it would be destroyed after it.
    std::unique_ptr<qel::test::TempDatabase> db;
    std::unique_ptr<TdmSystem> system;
    RealizacjaESkierowaniaNiedostepna niedostepna;
    KontekstZakonczenia k;
    std::vector<std::string> logged;
};

// A visit for which the e-referral question is the only one due: its root and extension are those
// of the seeded order, a continuation code is present, and "T" says that information for the
// referring doctor was given. With "N" there the question is not asked.
StanWizytyDoZakonczenia Referral()
{
    StanWizytyDoZakonczenia s;
    s.pacjent = kPatient;
    s.kodKontynuacji = "1";
    s.skrRoot = kRoot;
    s.skrExtension = kExt;
    s.informacjaDlaKierujacego = "T";
    return s;
}

std::string Question(const std::string& first, const std::string& second)
{
    return first + kLine + second;
}

TEST_F(EndOfService, ChecksAskOrStopAsTheOfficeIsSet)
{
    const std::string czy = "czy na pewno zakończyć obsługę wizyty pacjenta ?";
    const std::string nfz = Question("Występują błędy dla NFZ", czy);
    const std::string podpis = Question("Brak podpisu wizyty lub zmieniano dane po podpisie", czy);
    const std::string kontynuacja = Question("Brak opisu kontynuacji leczenia", czy);
    // One row gives the settings, the visit and the scripted answers, then the expected result and
    // the exact questions in order. Only the row where setting 2 stops the service sets raises;
    // the others rely on its default.
    struct Case {
        const char* name;
        // Filled by position: how NFZ errors are treated (0 passes them, 1 asks, 2 raises an
        // error), whether the signature is tested, and whether a continuation code is required.
        UstawieniaZakonczenia u;
        StanWizytyDoZakonczenia s;
        std::vector<bool> answers;
        bool ends;
        std::vector<std::string> asked;
        bool raises = false;
    };
    // Starts from an NFZ visit that passes the three checks, so whatever change() alters is the
    // sole reason for a question. It carries no referral, which keeps the P1 exchange out of these
    // cases.
    auto visit = [](auto change) {
        StanWizytyDoZakonczenia s;
        s.pacjent = kPatient;
        s.kodKontynuacji = "1";
        s.jestNFZ = true;
        change(s);
        return s;
    };
    // Sets both the flag and a code, as a visit with real errors would have them.
    auto errors = [](StanWizytyDoZakonczenia& s) {
        s.saBledyNFZ = true;
        s.bledyWizyty = "4012";
    };
    // The checks run in a fixed order: NFZ errors, signature, continuation. The first "no" ends
    // the service's closing, so later questions must be missing from the asked list. A
    // continuation code of a single space counts as missing.
    const Case cases[] = {
        {"nothing to ask", {2, true, true}, visit([](auto&) {}), {}, true, {}},
        {"NFZ errors pass with setting 0", {0, false, false}, visit(errors), {}, true, {}},
        {"NFZ errors asked with setting 1, no", {1, false, false}, visit(errors), {false}, false, {nfz}},
        {"NFZ errors asked with setting 1, yes", {1, false, false}, visit(errors), {true}, true, {nfz}},
        {"NFZ errors stop with setting 2", {2, false, false}, visit(errors), {}, false, {}, true},
        {"patient's NFZ errors count too", {1, false, false},
         visit([](auto& s) {
             // Only the patient has a code here; the visit's own list stays empty, and the
             // question is the same.
             s.saBledyNFZ = true;
             s.bledyPacjenta = "1001";
         }),
         {false}, false, {nfz}},
        {"NFZ errors outside NFZ ask nothing", {2, false, false},
         visit([&](auto& s) {
             // Setting 2 would raise an error for these codes, so ending without one shows that
             // the NFZ flag is looked at first.
             errors(s);
             s.jestNFZ = false;
         }),
         {}, true, {}},
        {"missing signature asked, no", {0, true, false}, visit([](auto& s) { s.brakPodpisu = true; }), {false},
         false, {podpis}},
        {"missing signature not tested", {0, false, false}, visit([](auto& s) { s.brakPodpisu = true; }), {}, true,
         {}},
        {"continuation required, no", {0, false, true}, visit([](auto& s) { s.kodKontynuacji = " "; }), {false},
         false, {kontynuacja}},
        {"continuation of a visit without patient", {0, false, true},
         visit([](auto& s) {
             // The code is missing and required, yet without a patient (key 0) nothing is asked.
             s.kodKontynuacji.clear();
             s.pacjent = 0;
         }),
         {}, true, {}},
        {"every question yes", {1, true, true},
         visit([&](auto& s) {
             errors(s);
             s.brakPodpisu = true;
             s.kodKontynuacji.clear();
         }),
         {true, true, true}, true, {nfz, podpis, kontynuacja}},
        {"second no stops before the third", {1, true, true},
         visit([&](auto& s) {
             // Three answers are scripted but the second is "no", so the third must stay unused
             // and the continuation question must not appear in the list.
             errors(s);
             s.brakPodpisu = true;
             s.kodKontynuacji.clear();
         }),
         {true, false, true}, false, {nfz, podpis}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answers = std::make_shared<ScriptedInteraction>(c.answers);
        // The interaction is global to the program; the previous one is kept and put back after
        // the call, so later code does not meet this case's script.
        auto before = SetUserInteraction(answers);
        // Stays false when the call raises, which is why the raising case expects ends to be
        // false.
        bool ends = false;
        try {
            ends = TestyZakonczeniaObslugi(k, c.u, c.s);
            EXPECT_FALSE(c.raises);
        } catch (const Error& e) {
            // Reached only through an exception, as the opposite expectation in the try block is
            // reached only without one; together they catch both a missing and an unexpected
            // error.
            EXPECT_TRUE(c.raises);
            EXPECT_STREQ(e.what(), "Występują błędy dla NFZ");
        }
        SetUserInteraction(before);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(answers->questions, c.asked);
    }
    EXPECT_EQ(Order(), "N/u_realizatora") << "no e-referral in these visits";
}

// The status bar decides what counts as an NFZ error: a visit whose only
// code is "4001" (the patient pays) is not stopped by setting 2.
TEST_F(EndOfService, FullyPaidVisitIsNotCountedAsErroneous)
{
    // The flag is computed by the status bar and passed on as the window would do it. For "4001"
    // alone it is false, so setting 2 lets the visit through although the code itself is still in
    // bledyWizyty: the check goes by the flag.
    DanePaskaStanu d;
    d.jestPobyt = true;
    d.jestNFZ = true;
    d.bledyWizyty = "4001";
    const PasekStanu pasek = ObliczPasekStanu(d);
    StanWizytyDoZakonczenia s;
    s.jestNFZ = true;
    s.saBledyNFZ = pasek.saBledyNFZ;
    s.bledyWizyty = d.bledyWizyty;
    auto answers = std::make_shared<ScriptedInteraction>();
    auto before = SetUserInteraction(answers);
    EXPECT_TRUE(TestyZakonczeniaObslugi(k, {2, false, false}, s));
    SetUserInteraction(before);
    EXPECT_TRUE(answers->questions.empty());
}

TEST_F(EndOfService, EReferralCompletion)
{
    const std::string wyslac = "Wizyta odbyła się na podstawie e-skierowania" + kLine +
                               "a nie wysłano do P1 informacji o zakończeniu jego realizacji." + kLine +
                               "Czy wysłać tę informację ?";
    // The reason as the user sees it: the prefix added by FunkcjaNiedostepna and the text given by
    // RealizacjaESkierowaniaNiedostepna.
    const std::string standIn = "Funkcja jeszcze niedostępna : Zakończenie realizacji skierowania w P1";
    struct Case {
        const char* name;
        // The first answer is whether to send, the second whether to end the service in spite of
        // the failure; the second question comes only after a "yes" to the first.
        std::vector<bool> answers;
        bool ends;
        std::vector<std::string> asked;
    };
    // A completion that fails: the user is told the reason and chooses; the
    // order stays as it was either way.
    const Case cases[] = {
        {"not sent", {false}, true, {wyslac}},
        {"stand-in failure, stop", {true, false}, false,
         {wyslac, "Wystąpiły błędy przy wysyłaniu do P1" + kLine + standIn + kLine + "Czy zakończyć obsługę wizyty ?"}},
        {"stand-in failure, end anyway", {true, true}, true,
         {wyslac, "Wystąpiły błędy przy wysyłaniu do P1" + kLine + standIn + kLine + "Czy zakończyć obsługę wizyty ?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto answers = std::make_shared<ScriptedInteraction>(c.answers);
        auto before = SetUserInteraction(answers);
        EXPECT_EQ(TestyZakonczeniaObslugi(k, {}, Referral()), c.ends);
        SetUserInteraction(before);
        EXPECT_EQ(answers->questions, c.asked);
        EXPECT_EQ(Order(), "N/u_realizatora");
        EXPECT_EQ(P1Rows(), "1");
    }

    // Not asked at all: no information for the referring doctor, another
    // P1 status, or another referral.
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true, true});
    // The script holds answers that should not be needed: a question asked by mistake would be
    // answered and then show up in the list checked at the end.
    auto before = SetUserInteraction(answers);
    StanWizytyDoZakonczenia s = Referral();
    s.informacjaDlaKierujacego = "N";
    EXPECT_TRUE(TestyZakonczeniaObslugi(k, {}, s));
    s = Referral();
    // No order carries this extension, so there is nothing to complete.
    s.skrExtension = "999";
    EXPECT_TRUE(TestyZakonczeniaObslugi(k, {}, s));
    // Comes last because the change stays in the database: the referral matches the order again,
    // and only the status now prevents the question.
    Exec("UPDATE ZLECENIA SET P1_STATUS = 'ZREALIZOWANE' WHERE KLUCZ = 710");
    EXPECT_TRUE(TestyZakonczeniaObslugi(k, {}, Referral()));
    SetUserInteraction(before);
    EXPECT_TRUE(answers->questions.empty());
}

// A completion P1 accepted: the order is done and its P1 row appended, in one
// transaction, the referral sent without its last four characters.
TEST_F(EndOfService, CompletedReferralWritesTheOrderAndItsP1RowTogether)
{
    P1Odpowiada p1;
    // Points at a local object, which is enough because k is not used after the test body.
    k.p1 = &p1;
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    auto before = SetUserInteraction(answers);
    EXPECT_TRUE(TestyZakonczeniaObslugi(k, {}, Referral()));
    SetUserInteraction(before);
    // The root is cut by four characters, the extension goes whole, and the description's first
    // line is the title that also appears in the new row's comment.
    EXPECT_EQ(p1.wyslano, (std::vector<std::string>{kRoot.substr(0, kRoot.size() - 4), kExt,
                                                     "Zakończenie realizacji skierowania"}));
    EXPECT_EQ(Order(), "W/ZREALIZOWANE");
    // Sixteen characters reach as far as the minutes; the seconds and fractions of the cast are
    // left out.
    EXPECT_EQ(Value("SELECT CAST(WYK_DATA AS VARCHAR(30)) FROM ZLECENIA WHERE KLUCZ = 710").substr(0, 16),
              "2026-12-18 09:05");
    EXPECT_EQ(Value("SELECT LP || '/' || OPERACJA || '/' || STATUS || '/' || NAZWIMIE_WYSTAWCY FROM SKIEROWANIA_P1 "
                    "WHERE ZLECENIE = 710 AND LP = 2"),
              "2/ZRZ/ZREALIZOWANE/Piotr Nowak");
    // The new comment is put together from the time and doctor, the title, the note about the
    // referring doctor, a "..." separator and the comment of the earlier row.
    EXPECT_EQ(Value("SELECT KOMENTARZE FROM SKIEROWANIA_P1 WHERE ZLECENIE = 710 AND LP = 2"),
              "18.12.2026 09:05 -> lek. PNW\nZakończenie realizacji skierowania\n\n"
              "Wydano informację dla lekarza kierującego\n\n...\n\npobrano");
    EXPECT_TRUE(logged.empty());
}

// A write that fails after P1 accepted is logged and shown, nothing of it
// stays, and the service still ends (P1 already knows).
TEST_F(EndOfService, FailedWriteAfterCompletionIsShownAndLeavesNothing)
{
    P1Odpowiada p1;
    // Another workstation removes the order while P1 answers.
    p1.wTrakcie = [this] { Exec("DELETE FROM ZLECENIA WHERE KLUCZ = 710"); };
    k.p1 = &p1;
    auto answers = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    auto before = SetUserInteraction(answers);
    // The order is found and the question answered before it is deleted, so the failure falls in
    // the write and not in the search.
    EXPECT_TRUE(TestyZakonczeniaObslugi(k, {}, Referral()));
    SetUserInteraction(before);
    // Has to be an ASSERT, since the next lines index the first element.
    ASSERT_EQ(answers->errors.size(), 1u);
    EXPECT_NE(answers->errors[0].find("Nie zapisano zakończenia realizacji skierowania"), std::string::npos);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], answers->errors[0]);
    // The one row left is the seeded LP 1, which deleting the order does not remove; a second
    // would mean that part of the failed write was kept.
    EXPECT_EQ(P1Rows(), "1") << "the P1 row went with the order";
}

TEST(OfficeStates, FormStatesFollowTheSessionAndKeepThreeWithoutIt)
{
    WejscieStanow we;
    we.polaczony = true;
    we.jestObiekt = true;
    we.dozodor = 5;
    we.jestPacjent = we.jestPobyt = true;
    we.osobaPrzyjmujaca = 9;
    we.telemedycyna = true;
    we.pacjentEdycja = true;
    we.lekarz = true;
    auto stany = StanyFormyDozodoru(we, {});
    // Pins the number of states, so adding or dropping one has to be reflected here.
    ASSERT_EQ(stany.size(), 14u);
    for (const char* n : {"JESTDOZODOR", "JESTPACJENT", "JESTPOBYT", "JESTLEKARZPIEL", "TELEMEDYCYNA", "PACJENTEDIT",
                          "LEKARZ"})
        EXPECT_TRUE(StanNazwany(stany, n)) << n;
    EXPECT_FALSE(StanNazwany(stany, "EDIT")) << "the patient's edit alone is not counted here";

    struct Case {
        const char* name;
        bool dozodoru, inna, edit, edycjaInna;
    };
    // EDIT is true for an edit in either place, while EDYCJAINNA is true only for one outside the
    // session object.
    const Case edits[] = {{"none", false, false, false, false},
                          {"the session object's", true, false, true, false},
                          {"elsewhere", false, true, true, true}};
    for (const Case& c : edits) {
        SCOPED_TRACE(c.name);
        we.edycjaDozodoru = c.dozodoru;
        we.edycjaInna = c.inna;
        stany = StanyFormyDozodoru(we, {});
        EXPECT_EQ(StanNazwany(stany, "EDIT"), c.edit);
        EXPECT_EQ(StanNazwany(stany, "EDYCJAINNA"), c.edycjaInna);
    }

    // Disconnected: the office states drop, three keep their last values.
    we.polaczony = false;
    // The values differ from the input on purpose: we.telemedycyna is still true but false is
    // expected, so the three must come from here and not from the input. The last loop pass also
    // left edycjaInna set, so EDIT and EDYCJAINNA drop only because of the lost connection.
    const StanyNazwane poprzednie = {{"TELEMEDYCYNA", false}, {"PACJENTEDIT", true}, {"POBYTEDIT", true}};
    stany = StanyFormyDozodoru(we, poprzednie);
    for (const char* n : {"JESTDOZODOR", "JESTPACJENT", "JESTPOBYT", "JESTLEKARZPIEL", "TYLKOZREJESTRACJI",
                          "EDYCJAINNA", "EDIT"})
        EXPECT_FALSE(StanNazwany(stany, n)) << n;
    EXPECT_FALSE(StanNazwany(stany, "TELEMEDYCYNA"));
    EXPECT_TRUE(StanNazwany(stany, "PACJENTEDIT"));
    EXPECT_TRUE(StanNazwany(stany, "POBYTEDIT"));
}

TEST(OfficeStates, DoctorByGroupOrTheAttachmentsServerUser)
{
    // Either condition is enough alone, and the group is compared with case, so "l" is not a
    // doctor.
    EXPECT_TRUE(JestLekarzem("L", false));
    EXPECT_TRUE(JestLekarzem("", true));
    EXPECT_FALSE(JestLekarzem("P", false));
    EXPECT_FALSE(JestLekarzem("l", false));
}

TEST(OfficeStatusBar, TextsOfTheThreePanels)
{
    const TDateTime podpisano = EncodeDate(2026, 12, 1) + EncodeTime(10, 0, 0, 0);
    // TDateTime counts days, so 1.0 / 24 is one hour: signed at 10:00, changed at 11:00.
    const TDateTime pozniej = podpisano + 1.0 / 24;
    struct Case {
        const char* name;
        DanePaskaStanu d;
        PasekStanu expected;
    };
    auto visit = [](auto change) {
        DanePaskaStanu d;
        d.jestPobyt = true;
        d.formatCzasu = "dd.mm.yyyy hh:nn";
        change(d);
        return d;
    };
    // Expected values are the three panel texts, then saBledyNFZ and brakPodpisu. An unsigned
    // visit counts as lacking a signature, but with no visit at all the flag stays false.
    const Case cases[] = {
        {"no visit", DanePaskaStanu{}, {"", "", "", false, false}},
        {"not signed", visit([](auto&) {}), {"", "", "", false, true}},
        {"signed, unchanged", visit([&](auto& d) {
             // Equal times mean no change since signing; only a later change, as in the next case,
             // adds the second text and sets brakPodpisu again.
             d.saPodpisyWizyt = true;
             d.podpisano = podpisano;
             d.zmienionoDane = podpisano;
         }),
         {"Podpisano 01.12.2026 10:00", "", "", false, false}},
        {"changed after signing", visit([&](auto& d) {
             d.saPodpisyWizyt = true;
             d.podpisano = podpisano;
             d.zmienionoDane = pozniej;
         }),
         {"Podpisano 01.12.2026 10:00, zmieniano po podpisie 01.12.2026 11:00", "", "", false, true}},
        {"NFZ status, incorrect", visit([](auto& d) {
             // An incorrect status adds ", błędne" to the text but does not set saBledyNFZ; that
             // flag follows the error codes.
             d.jestNFZ = true;
             d.jestStatusNFZ = true;
             d.opisStatusuNFZ = "wysłano";
             d.poprawnoscNFZ = false;
         }),
         {"", "Status NFZ : wysłano, błędne", "", false, true}},
        {"fully paid only", visit([](auto& d) {
             d.jestNFZ = true;
             d.bledyWizyty = "4001";
         }),
         {"", "Wizyta nie dotyczy NFZ - pacjent pełnopłatny", "", false, true}},
        {"fully paid and an error", visit([](auto& d) {
             // "4001" gives its own text and is left out of the errors, while "4012" beside it
             // still counts, so both texts are joined by a comma and the flag is set.
             d.jestNFZ = true;
             d.bledyWizyty = "4001;4012";
         }),
         {"", "Wizyta nie dotyczy NFZ - pacjent pełnopłatny, Błędy NFZ w danych wizyty", "", true, true}},
        {"patient's error", visit([](auto& d) {
             d.jestNFZ = true;
             d.bledyPacjenta = "1001";
         }),
         {"", "Błędy NFZ w danych wizyty", "", true, true}},
        {"errors outside NFZ", visit([](auto& d) { d.bledyWizyty = "4012"; }), {"", "", "", false, true}},
        {"held by another user", visit([](auto& d) {
             d.wizytaDostepna = false;
             d.blokujacy = "Jan Nowak";
         }),
         {"", "", "Zablokowane przez : Jan Nowak", false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PasekStanu p = ObliczPasekStanu(c.d);
        EXPECT_EQ(p.panel1, c.expected.panel1);
        EXPECT_EQ(p.panel2, c.expected.panel2);
        EXPECT_EQ(p.panel3, c.expected.panel3);
        EXPECT_EQ(p.saBledyNFZ, c.expected.saBledyNFZ);
        EXPECT_EQ(p.brakPodpisu, c.expected.brakPodpisu);
    }
}

// The list a click on "Błędy NFZ w danych wizyty" shows: every code of the
// patient and of the visit once, with its text.
TEST(BledyNFZWizyty, EveryCodeOnceWithItsText)
{
    const std::string br = kMessageLineBreak;
    const std::string naglowek = "Błędy NFZ w danych wizyty :";
    struct Case {
        const char* pacjent;
        const char* wizyta;
        std::string expected;
    };
    // The third case walks through the rules: "0012;0001" then "0012; 2001 ;" lists 0012, 0001,
    // 2001. The order is as given and not sorted, the patient's codes come first, the repeat is
    // dropped, spaces are trimmed and the empty piece after the last semicolon is skipped. A code
    // without a text, 9999, stands alone with no dash.
    for (const Case& c : {
             Case{"", "", naglowek},
             Case{"0012", "4020", naglowek + br + "0012 - " + OpisBleduNFZ("0012") + br + "4020 - " + OpisBleduNFZ("4020")},
             Case{"0012;0001", "0012; 2001 ;", naglowek + br + "0012 - " + OpisBleduNFZ("0012") + br + "0001 - " +
                                                   OpisBleduNFZ("0001") + br + "2001 - " + OpisBleduNFZ("2001")},
             Case{"", "9999", naglowek + br + "9999"},
         }) {
        SCOPED_TRACE(std::string(c.pacjent) + "|" + c.wizyta);
        EXPECT_EQ(WykazBledowNFZWizyty(c.pacjent, c.wizyta), c.expected);
    }
    // The texts are the check's own, not empty.
    EXPECT_EQ(OpisBleduNFZ("0012"), "Brak oddziału NFZ w danych pacjenta");
    // The expected lines above are built with OpisBleduNFZ too, so an empty text would match on
    // both sides and go unnoticed without this check.
    EXPECT_FALSE(OpisBleduNFZ("4020").empty());
}

} // namespace
