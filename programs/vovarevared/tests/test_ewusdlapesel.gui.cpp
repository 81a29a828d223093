// The desk's "Sprawdzenie e-WUŚ" of one typed PESEL, opened from the desk's
// "Rejestracja" panel on the embedded database and checked against the fake
// NFZ broker on 127.0.0.1 (which validates every request against the
// broker's published schemas): a wrong PESEL refused before any call, the
// answer stored with the patient who is or becomes the desk's current one,
// kept back when the user keeps another patient, the names compared in
// upper case, and a person nobody has registered from the answer.
#include "QelDateTime.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeBroker.h"
#include "support/QtTestApp.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeBroker;

namespace {

// Takes the dialog from the click in the desk's panel to the rows it leaves in the database, with
// a fake broker giving the answers. SetUp prepares patients, the user's broker password and one
// answer per PESEL, and starts the desk last. The tests then work through Sprawdz, which runs one
// whole dialog and returns what it showed, and Odpowiedzi, which reads what was stored. The desk's
// current patient decides whether an answer is stored at once, after a question or not at all.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

constexpr const char* kHaslo = "Ew#Sekret7";
constexpr const char* kPeselZielinskiej = "80010112340";
// No patient row has this PESEL, so its answer is the one from which a patient can be registered.
constexpr const char* kPeselNowego = "44051401458";
constexpr const char* kPeselKowala = "02270803624";

class EwusDlaPesel : public qel::test::DeskWindowTest {
protected:
    // The rows, the key file and iniExtra must all be ready before Start, which opens the desk
    // with them.
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        fake_.AddUser("anna.ewus", kHaslo);
        ReceptionistWithAPatient();
        Grant(501, "REJESTRACJA", "PRAWODOEWUS", 0, "T");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (613, 'Kowal', 'Jan', ?, 'K-101')",
             {Variant(std::string(kPeselKowala))});
        Exec("UPDATE PACJENCI SET PESEL = '80010112340' WHERE KLUCZ = 612");
        Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (1, '07', '')");
        Exec("UPDATE ZAKLADY SET INSTALACJA_NFZ = 1 WHERE KLUCZ = 12");
        // The desk must read the password with the key that protected it, so the path of this file
        // also goes into the ini as KluczSekretow. The text is protected under the name of its
        // column, OSOBY.PRAWA.
        const std::string klucz = qel::test::PrivateTempDir() + "/klucz.key";
        CreateSecretKeyFile(klucz);
        TQelParamList prawa;
        prawa.WriteAsString("EWUS", "USR", "anna.ewus");
        prawa.WriteAsString("EWUS", "PSW", ProtectSecret(kHaslo, "OSOBY.PRAWA", LoadSecretKey(klucz)));
        Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 501", {Variant(prawa.GetParamText())});
        const nfzbroker::BrokerNFZSettings s = fake_.Settings();
        iniExtra = "[PROGRAM]\nKluczSekretow=" + klucz + "\n[BROKER_NFZ]\nEwusHost=" + s.EwusHost +
                   "\nCaFile=" + s.CaFile + "\n";
        // The three answers differ only in the names; the rest comes from the broker's
        // "ubezpieczony" kind.
        FakeBroker::EwusAnswer ubezpieczona = FakeBroker::EwusKinds().at("ubezpieczony");
        ubezpieczona.nazwisko = "ZIELIŃSKA";
        ubezpieczona.imie = "EWA";
        fake_.AnswerEwus(kPeselZielinskiej, ubezpieczona);
        FakeBroker::EwusAnswer kowal = ubezpieczona;
        // The register has "Kowal" for this PESEL, so this answer differs in more than letter case
        // and gives the mismatch line.
        kowal.nazwisko = "KOWALSKI";
        kowal.imie = "JAN";
        fake_.AnswerEwus(kPeselKowala, kowal);
        FakeBroker::EwusAnswer nowy = ubezpieczona;
        // The bracketed prefix arrives inside the surname. The dialog must separate it: "[KW
        // 0101]NOWAK" is shown as "NOWAK" and a line "KWARANTANNA do 01 Styczeń".
        nowy.nazwisko = "[KW 0101]NOWAK";
        nowy.imie = "ADAM";
        fake_.AnswerEwus(kPeselNowego, nowy);
        Start("ANNA");
        window->move(0, 0);
        window->resize(1366, 740);
    }

    // The answers stored: patient, status.
    std::vector<std::string> Odpowiedzi()
    {
        Transaction tr(db->Db());
        // The status is read twice, from the answer and from the patient's own row, so
        // "Zielińska|11|11" shows that both were written. Each stored answer gives its own line,
        // also for the same patient.
        Statement st(tr, "SELECT p.NAZWISKO, o.TEST_CWU, p.TEST_CWU FROM ODPOWIEDZI_EWUS o JOIN PACJENCI p ON "
                         "p.KLUCZ = o.PACJENT ORDER BY o.PACJENT, o.DATA_CWU");
        std::vector<std::string> w;
        {
            // The inner block closes the result set before the transaction is committed.
            ResultSet rs = st.Open();
            while (rs.Next())
                w.push_back(rs.Value(0u).AsString() + "|" + rs.Value(1u).AsString() + "|" + rs.Value(2u).AsString());
        }
        tr.Commit();
        return w;
    }

    // Opens the dialog from the panel, types the PESEL, checks and reads
    // what the dialog shows; then registers when asked; closes with OK.
    struct Wynik {
        std::string pesel;            // the PESEL the dialog opened with
        // The text after the check, or after the registration when one was made.
        std::string memo;
        bool rejestracja = false;     // the registration button's state after the check
        bool poRejestracji = false;   // ... after registering
    };
    Wynik Sprawdz(const std::string& pesel, bool zarejestruj = false)
    {
        Wynik w;
        // The handler is set before the clicks, because the click that opens the dialog returns
        // only once the dialog is closed. It can therefore fill w by reference, and w is complete
        // when Sprawdz returns.
        qeltest::WhenModal([&](QWidget* okno) {
            qeltest::DriverOkien m(okno);
            EXPECT_EQ(okno->windowTitle().toStdString(), "Sprawdzenie e-WUŚ");
            w.pesel = m.Text("PESEL pacjenta").toStdString();
            EXPECT_TRUE(m.Type("PESEL pacjenta", QString::fromStdString(pesel)));
            // The class name narrows the search, as the same caption is also the title of the
            // dialog.
            EXPECT_TRUE(m.Click("Sprawdzenie e-WUŚ", "QPushButton"));
            w.memo = okno->findChild<QPlainTextEdit*>("Wynik")->toPlainText().toStdString();
            auto* dopisz = okno->findChild<QPushButton*>("btnDopiszPacjenta");
            w.rejestracja = dopisz->isEnabled();
            // The button is pressed only when the check has enabled it; otherwise poRejestracji
            // keeps its false.
            if (zarejestruj && w.rejestracja) {
                EXPECT_TRUE(m.Click("Zarejestruj pacjenta w systemie"));
                w.memo = okno->findChild<QPlainTextEdit*>("Wynik")->toPlainText().toStdString();
                w.poRejestracji = dopisz->isEnabled();
            }
            EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty());
            qeltest::SaveScreenshot(okno, "dlgEWUSdlaPesel.png");
            EXPECT_TRUE(m.Click("OK"));
        });
        qeltest::DriverOkien d;
        // The panel has to be opened first, since the button for the dialog is on it.
        EXPECT_TRUE(d.Click("Rejestracja", "QAbstractButton"));
        EXPECT_TRUE(d.Click("Sprawdzenie e-WUŚ"));
        return w;
    }

    // Makes the patient with that PESEL current through the desk's own search field, as a user
    // would.
    void Biezacy(const std::string& pesel)
    {
        qeltest::DriverOkien d;
        ASSERT_TRUE(d.Type("szukaj wg Pesel", QString::fromStdString(pesel)));
        ASSERT_TRUE(d.Key(Qt::Key_Return));
        window->OdswiezStany();
    }

    FakeBroker fake_;
};

const std::string kUbezpieczony = "ubezpieczenie potwierdzone";

TEST_F(EwusDlaPesel, AWrongCheckDigitIsRefusedBeforeAnyCall)
{
    // The right last digit for 8001011234 is 0: the weighted sum is 60, which leaves no remainder
    // by 10. The typed 6 is therefore wrong, and the empty request list below shows that the
    // broker wasn't asked.
    const Wynik w = Sprawdz("80010112346");
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Brak/błędny Pesel"}));
    EXPECT_EQ(w.memo, "");
    EXPECT_FALSE(w.rejestracja);
    EXPECT_TRUE(fake_.Requests().empty());
    EXPECT_TRUE(Odpowiedzi().empty());
}

TEST_F(EwusDlaPesel, ARegisterPatientBecomesCurrentAndTheAnswerIsStoredWithoutAMismatch)
{
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_EQ(obj->Pacjent(), 0);
    const Wynik w = Sprawdz(kPeselZielinskiej);
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
    EXPECT_EQ(w.pesel, "");
    // The answer has "ZIELIŃSKA" and the register "Zielińska". They are compared in upper case, so
    // no mismatch line follows.
    EXPECT_EQ(w.memo, "ZIELIŃSKA EWA\n" + kUbezpieczony);
    EXPECT_FALSE(w.rejestracja);
    EXPECT_EQ(obj->Pacjent(), 612);
    EXPECT_EQ(Odpowiedzi(), (std::vector<std::string>{"Zielińska|11|11"}));
    // Opened again, the dialog starts with the current patient's PESEL.
    EXPECT_EQ(Sprawdz(kPeselZielinskiej).pesel, kPeselZielinskiej);
    EXPECT_EQ(Odpowiedzi(), (std::vector<std::string>{"Zielińska|11|11", "Zielińska|11|11"}));
}

TEST_F(EwusDlaPesel, AnotherCurrentPatientKeptShowsTheAnswerAndStoresNothing)
{
    Biezacy(kPeselZielinskiej);
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_EQ(obj->Pacjent(), 612);
    // A new interaction starts with no questions recorded and holds the single answer "no". It
    // must be installed before the dialog opens.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    SetUserInteraction(interaction);
    const Wynik w = Sprawdz(kPeselKowala);
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Aktualnie obsługiwany jest inny pacjent\n\rCzy usunąć dane o bieżącym pacjencie "
                                        "aby zapamiętać komunikat e-WUŚ ?"}));
    EXPECT_EQ(w.pesel, kPeselZielinskiej);
    // The names differ here too, but with the other patient kept nothing is compared, so the memo
    // has no mismatch line.
    EXPECT_EQ(w.memo, "KOWALSKI JAN\n" + kUbezpieczony);
    EXPECT_EQ(obj->Pacjent(), 612);
    EXPECT_TRUE(Odpowiedzi().empty());

    // Yes: the desk is cleared, the other patient is current, the names differ.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(interaction);
    const Wynik t = Sprawdz(kPeselKowala);
    // A mismatch is only reported: the patient still becomes current and the answer is stored.
    EXPECT_EQ(t.memo, "KOWALSKI JAN\n" + kUbezpieczony + "\nNiezgodność imienia/nazwiska");
    EXPECT_EQ(obj->Pacjent(), 613);
    EXPECT_EQ(Odpowiedzi(), (std::vector<std::string>{"Kowal|11|11"}));
}

TEST_F(EwusDlaPesel, APeselNobodyHasIsRegisteredFromTheAnswer)
{
    const Wynik w = Sprawdz(kPeselNowego, true);
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
    // The button is enabled because nobody has this PESEL, and disabled again once the patient
    // exists, so the same person can't be registered twice from one answer.
    EXPECT_TRUE(w.rejestracja);
    EXPECT_FALSE(w.poRejestracji);
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Czy zarejestrować pacjenta w systemie ?",
                                        "Aktualnie obsługiwany jest inny pacjent\n\rCzy usunąć dane o bieżącym pacjencie ?"}));
    EXPECT_EQ(interaction->infos, (std::vector<std::string>{"Pacjenta zarejestrowano"}));
    EXPECT_EQ(w.memo, "NOWAK ADAM\n" + kUbezpieczony + "\nKWARANTANNA do 01 Styczeń" +
                          "\n\nBrak danych pacjenta w systemie\n\nZarejestrowano pacjenta w systemie");
    Transaction tr(db->Db());
    const std::int64_t klucz =
        QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = ?", {Variant(std::string(kPeselNowego))}).AsInteger();
    // The patient is created with the surname without its prefix and already has the status of the
    // answer.
    EXPECT_EQ(QueryValue(tr, "SELECT NAZWISKO || '|' || IMIE || '|' || TEST_CWU FROM PACJENCI WHERE KLUCZ = ?",
                         {Variant(klucz)})
                  .AsString(),
              "NOWAK|ADAM|11");
    tr.Commit();
    EXPECT_EQ(window->ObiektPrzychodni()->Pacjent(), klucz);
    EXPECT_EQ(Odpowiedzi(), (std::vector<std::string>{"NOWAK|11|11"}));
}

// An eWUŚ failure: its text, nothing stored, the states as they were.
TEST_F(EwusDlaPesel, AnEwusFailureStoresNothing)
{
    fake_.FailNextWith("authenticationError");
    const Wynik w = Sprawdz(kPeselZielinskiej);
    ASSERT_EQ(interaction->errors.size(), 1u);
    // rfind with position 0 tests only the beginning, since the rest of the text comes from the
    // failure itself.
    EXPECT_EQ(interaction->errors[0].rfind("System e-WUŚ sygnalizuje błąd\n\n", 0), 0u) << interaction->errors[0];
    // The user's broker password must not appear in the message shown.
    EXPECT_EQ(interaction->errors[0].find(kHaslo), std::string::npos);
    EXPECT_EQ(w.memo, "");
    EXPECT_FALSE(w.rejestracja);
    EXPECT_EQ(window->ObiektPrzychodni()->Pacjent(), 0);
    EXPECT_TRUE(Odpowiedzi().empty());
}

} // namespace
