// "Telemedycyna" of the office's menu against the online service's fake on
// loopback: the chat with the current patient, sent by the captions the
// doctor reads, stored in today's series and shown in the conversation; new
// messages of the patient fetched on the window's timer; an SMS-only text
// too long and a login refused send nothing.
#include "IdentyfikatoryTele.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "TdmTeleDane.h"
#include "UslugiFirm.h"
#include "dTeleFirma.h"
#include "fTelemedycyna.h"
#include "prgDozodor.h"
#include "sPacjenci.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeTeleSerwis.h"
#include "support/QtTestApp.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;
using qel::test::FakeJson;

namespace {

// The value is never read. The call counts for its effect, and as a namespace-scope initialiser it
// runs during static initialisation, ahead of the test bodies.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// GoogleTest takes ownership of the environment, so it must not be deleted here. It has to be
// registered before RUN_ALL_TESTS, which initialising a namespace-scope constant achieves without
// a main of our own.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// The login and password are used twice in SetUp, once for the fake's account and once for the
// program's settings. Both sides must get the same pair or the service login fails.
constexpr const char* kLogin = "lekarz.portal";
constexpr const char* kHaslo = "Portal#Lekarz+7";
// The demo data must hold a patient with this number, because SetUp looks him up and stops if none
// is found.
constexpr const char* kPesel = "56071412365";

// Fixture for the window's tests. SetUp points the program's stored settings at the fake, logs in
// again and makes one patient current. Tests then prepare the fake's replies or database rows,
// call Otworz, and drive the window by its visible captions.
class TelemedycynaOkno : public test::DemoOfficeTest {
protected:
    void SetUp() override
    {
        // The base comes first because the window and the database used below are its work. A
        // fatal assertion in it only leaves the base's own SetUp, hence the check that follows.
        DemoOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        fake_.Konto(kLogin, kHaslo);
        // All settings live in one text column. It is read, changed in memory and written back
        // whole, so the entries not named here keep their values.
        TQelParamList zmienne(Value("SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        // The port is asked of the running fake, so it is not fixed in advance. These values are
        // plain text; the two password settings that follow are written separately because they
        // must pass through ProtectSecret.
        for (auto [klucz, wartosc] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"Login", kLogin},
                 {"Haslo", kHaslo},
                 {"SerwerTele", "127.0.0.1"},
                 {"PortTele", std::to_string(fake_.Port())},
                 {"PrzesuniecieIdentyfikatora", "500"},
                 {"WagiIdentyfikatora", "31"},
                 {"LiteraHasla", "K"}})
            zmienne.WriteAsString("Telemedycyna", klucz, wartosc);
        // The patients' password settings are kept protected.
        const SecretKey klucz = LoadSecretKey(window->Program().IniFile());
        // The key comes from the program's own ini file, so that the program can read back what is
        // protected here. Both secrets are bound to the same label, which names the column that
        // stores them.
        zmienne.WriteAsString("Telemedycyna", "AlfabetHasla",
                              ProtectSecret("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "SYSTEMU_DANE.ZMIENNE", klucz));
        zmienne.WriteAsString("Telemedycyna", "KluczHasla", ProtectSecret("27182818", "SYSTEMU_DANE.ZMIENNE", klucz));
        // This must follow the last WriteAsString, since GetParamText gives the text as it stands
        // at the call. The portal flag is set in the same statement.
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?, WPORTALU = 'T'", {Variant(zmienne.GetParamText())});
        // The doctor needs the portal flag as well as the office. UPPER on both sides makes the
        // match independent of the case in which the login is stored.
        Exec("UPDATE OSOBY SET WPORTALU = 'T' WHERE UPPER(NAZWA) = UPPER(?)", {Variant(std::string(kDemoDoctorLogin))});
        // The hook makes TLS connections accept the certificate authority created for this test.
        // The lambda captures this fixture, so it must not stay installed after the fixture is
        // gone; TearDown clears it.
        SrodowiskoPortaluFirmy() = [this](TQelProgram&) {
            SrodowiskoTele s;
            s.Tls.CaFile = ca_.CaFile();
            return s;
        };
        // The settings and flags were changed under a session already open. Logging out and in
        // gives the tests a session begun after those writes.
        ASSERT_TRUE(window->actLogout->Execute());
        ASSERT_TRUE(window->actLogin->Execute());
        // The object is fetched after the new login, not kept from the earlier session.
        obj = window->ObiektPrzychodni();
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        SzukajPesel(QString::fromLatin1(kPesel));
        pacjent_ = obj->Pacjent();
        // Later rows and expectations are all built on this key, so a failed look-up ends the
        // set-up here instead of showing up as odd differences further on.
        ASSERT_GT(pacjent_, 0) << Errors();
        // The patient still has the initial portal password.
        Exec("UPDATE PACJENCI SET IHASLO = NULL WHERE KLUCZ = ?", {Variant(pacjent_)});
        // The action states are brought up to date a second time because a patient has become
        // current since the first call.
        window->ActionList()->UpdateFormState(true, false);
    }
    void TearDown() override
    {
        // The base is torn down first, while the hook is still in place for anything that asks for
        // it. Clearing the hook earlier would change the environment under a window still open.
        DemoOfficeTest::TearDown();
        SrodowiskoPortaluFirmy() = nullptr;
    }

    // Widgets are searched by object name among all of the application's widgets. Hidden ones are
    // included in that list, so visibility is checked too. The result is null when the window is
    // not open.
    QWidget* Okno() const
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "frmTelemedycyna" && w->isVisible())
                return w;
        return nullptr;
    }
    // Opens the window through the menu as a user would. A function that returns a value cannot
    // use the fatal ASSERT macros, so failures are only recorded and each caller must check the
    // result for null.
    QWidget* Otworz()
    {
        DriverOkien d;
        EXPECT_TRUE(d.Menu({"Dozodor", "Telemedycyna"})) << Errors();
        QWidget* w = Okno();
        EXPECT_NE(w, nullptr);
        if (w) {
            // The frame geometry includes the title bar and borders, so the whole window has to
            // fit the office's screen, not just its contents.
            EXPECT_TRUE(DriverOkien::Screen().contains(w->frameGeometry())) << w->frameGeometry().width() << "x"
                                                                             << w->frameGeometry().height();
        }
        return w;
    }
    // A missing text field gives "(none)", which keeps it apart from an empty conversation in a
    // failed comparison.
    QString Konwersacja(QWidget* okno) const
    {
        auto* k = okno->findChild<QPlainTextEdit*>("Konwersacja");
        return k ? k->toPlainText() : QStringLiteral("(none)");
    }
    // Leaves out the login and the timer's fetches, whose number depends on how long a test runs.
    // What remains are the calls caused by the user's actions.
    std::vector<std::string> Funkcje() const
    {
        std::vector<std::string> out;
        for (const auto& f : fake_.Funkcje())
            if (f != "LoginOsoba" && f != "PobierzKomunikatyDoOsoby")
                out.push_back(f);
        return out;
    }
    // A message of the patient as the service hands it, with the patient's
    // portal credentials.
    FakeJson OdPacjenta(const std::string& info, const std::string& utworzony)
    {
        // The code and first password are computed by the program's own identifier object, so they
        // agree with the settings written in SetUp. It is available only while the firm's services
        // are set up. If the cast fails, the test is marked failed and empty strings are used.
        const auto* ids = dynamic_cast<const IdentyfikatoryTele*>(BiezaceUslugiFirm().Identyfikatory);
        EXPECT_NE(ids, nullptr);
        const std::string kod = ids ? ids->IdentWithCheckDigit(pacjent_) : std::string();
        return FakeJson{{"logowanie", "T"},
                        {"login", kod},
                        {"haslo", ids ? ids->HasloPoczatkowePacjenta(kod, pacjent_) : std::string()},
                        {"ident", std::to_string(pacjent_)},
                        {"sesja", "80"},
                        {"lp", "1"},
                        {"status", "W"},
                        {"rodzaj", "CZAT"},
                        {"podrodzaj", "PAC"},
                        {"nazwiskoimie", NazwiskoImie()},
                        {"utworzony", utworzony},
                        {"info", info},
                        {"zawartosc", "M"}};
    }
    // In SQL a null operand makes the whole concatenation null, so the patient needs both a
    // surname and a first name. TRIM removes padding that would upset the comparison with the
    // heading shown.
    std::string NazwiskoImie()
    {
        return Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM PACJENCI WHERE KLUCZ = ?", {Variant(pacjent_)})
            .AsString();
    }
    // Counts the series of all patients and doctors, so a test's expected number includes every
    // row it inserted itself.
    std::int64_t Serie() { return Value("SELECT COUNT(*) FROM SERIE_KOM_PORTALU").AsInteger(); }

    test::TestCa ca_;
    // Members are built in order of declaration and destroyed in reverse. The fake uses the
    // certificate authority, so ca_ has to stay declared above it.
    test::FakeTeleSerwis fake_{ca_};
    // Zero means that no patient has been found yet; SetUp replaces it with a real key or fails.
    std::int64_t pacjent_ = 0;
};

// Follows one conversation both ways. The outgoing text is checked in the envelope, the database
// and the window, then a reply is planted in the fake and must appear without any action by the
// user.
TEST_F(TelemedycynaOkno, TheDoctorChatsWithTheCurrentPatientAndNewMessagesArrive)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnWyslij")->isEnabled()) << "nothing typed yet";
    // The Polish letters are deliberate input: the same text is compared in the service's envelope
    // and on the screen, so a wrong conversion on the way would show.
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QString::fromUtf8("Proszę o wyniki morfologii")));
    ASSERT_TRUE(d.Click("Wyślij komunikat")) << Errors();
    EXPECT_EQ(Errors(), "");

    // The message went as a chat message and stands in today's series.
    const FakeJson wyslany = fake_.Ostatnie("OsobaDoPacjenta").value("komunikat", FakeJson());
    // An envelope without the message member yields the null default, which stops the test here,
    // before its fields are read.
    ASSERT_TRUE(wyslany.is_object());
    EXPECT_EQ(wyslany.value("info", ""), "Proszę o wyniki morfologii");
    EXPECT_EQ(wyslany.value("sms", ""), "N");
    EXPECT_EQ(wyslany.value("ident", ""), std::to_string(pacjent_));
    EXPECT_EQ(Serie(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KOMUNIKATY_PORTALU WHERE PACJENT = ? AND RODZAJ = 'CZAT' AND STATUS = 'D'",
                    {Variant(pacjent_)})
                  .AsInteger(),
              1);
    const QString autor = QString::fromStdString(TQelProgram::Current()->UserName()).toUpper();
    const QStringList linie = Konwersacja(okno).split('\n');
    // One message takes two lines, a heading and its text. Only the end of the heading is
    // compared, because it begins with the time of sending.
    ASSERT_EQ(linie.size(), 2) << Konwersacja(okno).toStdString();
    EXPECT_TRUE(linie[0].endsWith(" -> " + autor)) << linie[0].toStdString();
    EXPECT_EQ(linie[1], QString::fromUtf8("Proszę o wyniki morfologii"));
    // The input field is emptied once the message has gone, so a second click cannot send the same
    // text.
    EXPECT_EQ(d.Text("Tekst do wysłania :"), "");

    // The patient's answer is fetched on the timer within two ticks.
    const QDateTime odpowiedz = QDateTime::currentDateTime().addSecs(60);
    // The reply is dated a minute ahead with its seconds cut off, which still puts it after the
    // message just sent. Sent at 10:15:40, it is stamped 10:16:00.
    fake_.Dodaj("PobierzKomunikatyDoOsoby",
                {{"komunikaty", {{"7001", OdPacjenta("Dziękuję, przyjdę jutro",
                                                     odpowiedz.toString("yyyy-MM-ddTHH:mm:00").toStdString())}}}});
    // Waits at most 25 times 100 ms, leaving as soon as the reply is shown. qWait keeps the event
    // loop running, without which the window's timer could not fire.
    for (int i = 0; i < 25 && !Konwersacja(okno).contains(QString::fromUtf8("Dziękuję")); ++i)
        QTest::qWait(100);
    const QStringList potem = Konwersacja(okno).split('\n');
    // The two earlier lines stay, followed by an empty separator, the reply's heading and its
    // text, which makes five.
    ASSERT_EQ(potem.size(), 5) << Konwersacja(okno).toStdString();
    const QString pacjent = QString::fromStdString(NazwiskoImie());
    EXPECT_EQ(potem.mid(2), (QStringList{"", (odpowiedz.toString("HH:mm") + " -> " + pacjent).toUpper(),
                                         QString::fromUtf8("Dziękuję, przyjdę jutro")}));
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTelemedycyna_czat.png"));
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

// Checks both sides of the limit with the letter ę, which takes two bytes in UTF-8. That 400 of
// them pass, though they make 800 bytes, shows that characters are counted and not bytes.
TEST_F(TelemedycynaOkno, ASmsOnlyTextOverFourHundredCharactersIsNotSent)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Tick("Tylko jako SMS do pacjenta"));
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QString(401, QChar(0x0119))));
    ASSERT_TRUE(d.Click("Wyślij komunikat"));
    EXPECT_EQ(Errors(), "Za długi tekst dla SMS");
    // The text is turned down before the service is called and before anything is stored, so no
    // series is left behind for a message that never went.
    EXPECT_TRUE(fake_.Ostatnie("OsobaDoPacjenta").is_null());
    EXPECT_EQ(Serie(), 0);

    // Four hundred characters go, as an SMS.
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QString(400, QChar(0x0119))));
    ASSERT_TRUE(d.Click("Wyślij komunikat"));
    EXPECT_EQ(fake_.Ostatnie("OsobaDoPacjenta").value("komunikat", FakeJson()).value("sms", ""), "T");
    EXPECT_EQ(Serie(), 1);
    // The SMS choice holds for one message only; after sending, the box is clear again.
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(d.Find("Tylko jako SMS do pacjenta"))->isChecked());
}

TEST_F(TelemedycynaOkno, AMessageOfANewDayOpensTodaysSeries)
{
    // Days are kept as numbers, so yesterday is today's number less one.
    const std::int64_t wczoraj = portal::DzienKomunikatu(Today()) - 1;
    const std::int64_t osoba = TQelProgram::Current()->UserKey();
    // Twelve hours before today's midnight is noon yesterday, whatever the time at which the test
    // runs.
    Exec("INSERT INTO SERIE_KOM_PORTALU (DZIEN, PACJENT, OSOBA, RODZAJ, UTWORZONY, OPISPACJENTA) "
         "VALUES (?, ?, ?, 'CZAT', DATEADD(-12 HOUR TO CAST('TODAY' AS TIMESTAMP)), 'Pacjent demo')",
         {Variant(wczoraj), Variant(pacjent_), Variant(osoba)});
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QStringLiteral("Dzisiaj")));
    ASSERT_TRUE(d.Click("Wyślij komunikat")) << Errors();
    EXPECT_EQ(Errors(), "");
    // Yesterday's inserted series and the new one: the message must not be added to the older
    // series, although patient, doctor and kind are the same.
    EXPECT_EQ(Serie(), 2);
    // The lists were read again: today's series is listed and current.
    const QString dzis = QString::fromStdString(FormatDateTime("dd-mm-yyyy", Today()));
    EXPECT_TRUE(d.ClickCell("Data", dzis));
    // The leading line break proves that the text stands on a line of its own, not merely at the
    // end of some other line.
    EXPECT_TRUE(Konwersacja(okno).endsWith(QStringLiteral("\nDzisiaj"))) << Konwersacja(okno).toStdString();
}

TEST_F(TelemedycynaOkno, AServiceOutOfReachIsAskedAgainOnlyAfterAPause)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    // The list is held in a local variable so that both iterators belong to the same container.
    auto pobrania = [&] {
        const auto f = fake_.Funkcje();
        return std::count(f.begin(), f.end(), std::string("PobierzKomunikatyDoOsoby"));
    };
    // The next fetch outlasts the window's time-out of 2500 ms.
    const auto przed = pobrania();
    fake_.Zwloka("PobierzKomunikatyDoOsoby", 4000);
    // Waits up to four seconds for the next fetch to reach the fake. Measuring from that moment
    // makes the time-out's start known to about one step of the loop.
    for (int i = 0; i < 40 && pobrania() == przed; ++i)
        QTest::qWait(100);
    ASSERT_EQ(pobrania(), przed + 1);
    const auto poczatek = std::chrono::steady_clock::now();
    // Waiting 3500 ms goes about a second beyond the 2500 ms time-out, long enough for a retry on
    // the following tick to be counted.
    QTest::qWait(3500);
    // The window answered meanwhile and fetched nothing more.
    EXPECT_EQ(pobrania(), przed + 1);
    // qWait returns late if the window's thread is held up. The limit leaves 2500 ms above the
    // planned wait, so a longer blockage fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::milliseconds(6000));
}

// Covers the path from a stored order to the prescription fields of the office's object. Results
// are compared as parsed JSON, so the order of members and the spacing do not matter.
TEST_F(TelemedycynaOkno, AnOrdersItemsAreHandedToThePrescription)
{
    const std::int64_t osoba = TQelProgram::Current()->UserKey();
    // An item's name carries three parts: "1234;PHI;5909990733828" gives product 1234, kind PHI
    // and the code. The inner "produkt" of 77 must lose to that 1234, and "obcy" must not be
    // passed on. In the second item the product part "ABC" is no number and becomes "0".
    const std::string zamowienie =
        R"({"uwagi_zamowienia": "Proszę o dużą paczkę", "pozycje_zamowienia": {)"
        R"("1234;PHI;5909990733828": {"nazwaiopis": "Amotaks 500 mg", "jm": "op.", "ilosc": "2",)"
        R"( "dawkowanie": "1 x 2", "odplatnosc": "100", "produkt": "77", "dorecepty": false, "obcy": "x"},)"
        R"("ABC;EAN;590": {"nazwaiopis": "Witamina C", "ilosc": "1"}}})";
    // The row is stored before the window opens, so it is there at the first reading. The fixed
    // key 8001 lets the test find this row again below.
    Exec("INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, TYPDOTYCZY, "
         "PACJENT, OSOBA, OPISPACJENTA, UTWORZONY, INFO, ZAWARTOSC) VALUES (8001, ?, 0, 0, 'W', 'RCP', 'PAC', ?, 'C', "
         "?, ?, 'Wójcik Helena', CURRENT_TIMESTAMP, ?, 'J')",
         {Variant(portal::DzienKomunikatu(Today())), Variant(pacjent_), Variant(pacjent_), Variant(osoba),
          Variant(zamowienie)});
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Click("Zamówienia recept"));
    EXPECT_EQ(d.Text("Uwagi pacjenta"), QString::fromUtf8("Proszę o dużą paczkę"));
    // The drug database's description is offered for a Pharmindex code only.
    auto* opis = okno->findChild<QAction*>("actOpisPharmIndex");
    ASSERT_NE(opis, nullptr);
    EXPECT_TRUE(d.ClickCell("Produkt", "Amotaks 500 mg"));
    EXPECT_TRUE(opis->isEnabled());
    EXPECT_TRUE(d.ClickCell("Produkt", "Witamina C"));
    EXPECT_FALSE(opis->isEnabled());
    ASSERT_TRUE(d.Click("Zapamietaj dane recepty")) << Errors();
    EXPECT_EQ(Errors(), "");
    // Calling back() on an empty vector is undefined, so this check has to be fatal.
    ASSERT_FALSE(interaction->infos.empty());
    EXPECT_EQ(interaction->infos.back(),
              "Zapamiętano dane do recepty dla : Wójcik Helena\nMożna teraz wygenerować receptę dla pacjenta");
    // Only the items' own fields, under the framework's names; the product
    // key, the code kind and the code from the member's name.
    EXPECT_EQ(nlohmann::json::parse(obj->TextOf("Recepta_pozycje")),
              nlohmann::json::parse(R"([{"nazwaiopis": "Amotaks 500 mg", "jm": "op.", "dawkowanie": "1 x 2", "ilosc": "2",)"
                              R"( "produkt": "1234", "typkodu": "PHI", "kod": "5909990733828", "odplatnosc": "100",)"
                              R"( "nz": null, "senior": null, "ciaza": null},)"
                              R"( {"nazwaiopis": "Witamina C", "jm": null, "dawkowanie": null, "ilosc": "1",)"
                              R"( "produkt": "0", "typkodu": "EAN", "kod": "590", "odplatnosc": null,)"
                              R"( "nz": null, "senior": null, "ciaza": null}])"));
    // The items are stored together with the patient they belong to.
    EXPECT_EQ(obj->IntOf("Recepta_pacjent"), pacjent_);
    // Handing the items over also marks the order as read in the database.
    EXPECT_EQ(Value("SELECT ODCZYTANY FROM KOMUNIKATY_PORTALU WHERE KLUCZ = 8001").AsString(), "T");
    EXPECT_TRUE(d.ClickCell("Recepta", "Utworzono opis recepty"));
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTelemedycyna_zamowienia.png"));
}

// The order's text opens 200 arrays and never closes them, so it is not valid JSON. It must end in
// an empty page with the button disabled and the prescription fields untouched, not in an error on
// opening.
TEST_F(TelemedycynaOkno, AMalformedOrderHasNoItemsToHandOver)
{
    const std::int64_t osoba = TQelProgram::Current()->UserKey();
    Exec("INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, TYPDOTYCZY, "
         "PACJENT, OSOBA, OPISPACJENTA, UTWORZONY, INFO, ZAWARTOSC) VALUES (8002, ?, 0, 0, 'W', 'RCP', 'PAC', ?, 'C', "
         "?, ?, 'Wójcik Helena', CURRENT_TIMESTAMP, ?, 'J')",
         {Variant(portal::DzienKomunikatu(Today())), Variant(pacjent_), Variant(pacjent_), Variant(osoba),
          Variant(std::string(R"({"pozycje_zamowienia": {"1;PHI;2": )") + std::string(200, '[') + "}}")});
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Click("Zamówienia recept"));
    EXPECT_EQ(d.Text("Uwagi pacjenta"), "");
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnDoRecepty")->isEnabled());
    EXPECT_EQ(obj->TextOf("Recepta_pozycje"), "");
}

TEST_F(TelemedycynaOkno, ARefusedLoginLeavesSendingDisabled)
{
    // The refusal has to be set before the window opens, because the window logs in while opening:
    // the message is already there when Otworz returns.
    fake_.Odmowa("LoginOsoba", "Błędne hasło");
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    ASSERT_FALSE(interaction->infos.empty());
    EXPECT_EQ(interaction->infos.front(), "Błąd połączenia z portalem\nBłędne hasło");
    DriverOkien d(okno);
    // With text typed in, an empty field can no longer be the reason for the disabled button; only
    // the failed login is left.
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QStringLiteral("Dzień dobry")));
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnWyslij")->isEnabled());
    // Login attempts and timer fetches are filtered out, so an empty list means that no message
    // was sent.
    EXPECT_EQ(Funkcje(), std::vector<std::string>{});
}

} // namespace

namespace {

// Adds what the tests of the other pages need: a ready order, a second patient, and names and
// dates as the window shows them. The set-up is inherited unchanged.
class TelemedycynaStrony : public TelemedycynaOkno {
protected:
    // Stores an unread order of two items under key 8003. It must be called before Otworz, so that
    // the window finds the row when it reads its lists.
    void Zamowienie()
    {
        const std::int64_t osoba = TQelProgram::Current()->UserKey();
        const std::string zamowienie =
            R"({"pozycje_zamowienia": {"1234;PHI;5909990733828": {"nazwaiopis": "Amotaks 500 mg", "ilosc": "2"},)"
            R"("55;EAN;590": {"nazwaiopis": "Witamina C", "ilosc": "1", "jm": "op."}}})";
        Exec("INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, "
             "TYPDOTYCZY, PACJENT, OSOBA, OPISPACJENTA, UTWORZONY, INFO, ZAWARTOSC) VALUES (8003, ?, 0, 0, 'W', "
             "'RCP', 'PAC', ?, 'C', ?, ?, 'Wójcik Helena', CURRENT_TIMESTAMP, ?, 'J')",
             {Variant(portal::DzienKomunikatu(Today())), Variant(pacjent_), Variant(pacjent_), Variant(osoba),
              Variant(zamowienie)});
    }
    // This is the form in the date editors, with dots. The table cells show dashes, so
    // expectations for them are formatted separately.
    static QString Dzien(const QDate& d) { return d.toString("dd.MM.yyyy"); }
    // Sorting by key makes the choice the same on each run. The caller must check that the result
    // is above zero, in case there is no second patient.
    std::int64_t InnyPacjent()
    {
        return Value("SELECT FIRST 1 KLUCZ FROM PACJENCI WHERE KLUCZ <> ? AND NAZWISKO IS NOT NULL ORDER BY KLUCZ",
                     {Variant(pacjent_)})
            .AsInteger();
    }
    std::string Nazwa(std::int64_t klucz)
    {
        return Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz)})
            .AsString();
    }
};

TEST_F(TelemedycynaStrony, OnlyTheTickedItemsGoToThePrescription)
{
    Zamowienie();
    // The fields are given recognisable values first. If they were empty, a hand-over that wrongly
    // cleared them could not be told from one that left them alone.
    obj->FieldByName("Recepta_pozycje").SetAsString("[]");
    obj->FieldByName("Recepta_pacjent").SetAsInteger(7);
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Click("Zamówienia recept"));
    ASSERT_TRUE(d.ClickCell("Produkt", "Amotaks 500 mg"));
    // Items start out ticked, so the test has to clear both. The box applies to the row selected
    // just before.
    ASSERT_TRUE(d.Tick("Do recepty", false));
    ASSERT_TRUE(d.ClickCell("Produkt", "Witamina C"));
    ASSERT_TRUE(d.Tick("Do recepty", false));
    ASSERT_TRUE(d.Click("Zapamietaj dane recepty"));
    EXPECT_EQ(Errors(), "Brak danych do recepty");
    EXPECT_EQ(obj->TextOf("Recepta_pozycje"), "[]");
    EXPECT_EQ(obj->IntOf("Recepta_pacjent"), 7);
    // A refused hand-over must not mark the order as read, or it would look dealt with.
    EXPECT_EQ(Value("SELECT ODCZYTANY FROM KOMUNIKATY_PORTALU WHERE KLUCZ = 8003").AsString(), "");

    // Recorded errors pile up until cleared; without this the earlier message would still be found
    // after the successful attempt.
    interaction->errors.clear();
    ASSERT_TRUE(d.ClickCell("Produkt", "Amotaks 500 mg"));
    ASSERT_TRUE(d.Tick("Do recepty"));
    ASSERT_TRUE(d.Click("Zapamietaj dane recepty"));
    EXPECT_EQ(Errors(), "");
    // Only the ticked item is handed over. Fields that the order did not give appear as null and
    // are not left out.
    EXPECT_EQ(nlohmann::json::parse(obj->TextOf("Recepta_pozycje")),
              nlohmann::json::parse(R"([{"nazwaiopis": "Amotaks 500 mg", "jm": null, "dawkowanie": null, "ilosc": "2",)"
                                    R"( "produkt": "1234", "typkodu": "PHI", "kod": "5909990733828",)"
                                    R"( "odplatnosc": null, "nz": null, "senior": null, "ciaza": null}])"));
    EXPECT_EQ(obj->IntOf("Recepta_pacjent"), pacjent_);
}

// Runs through the plan page in order: download, new entry, second download, cancelled entry,
// deletion. The date proposed depends on the plan held in the window, so the steps cannot be
// swapped.
TEST_F(TelemedycynaStrony, ANewPlanEntryIsDatedAWeekAfterTheLast)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Click("Terminarz dla pacjenta"));
    EXPECT_TRUE(d.Find("Terminy od")) << "the plan's own period above the page";
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnHrmNowy")->isEnabled()) << "nothing downloaded yet";

    // An empty plan: the entry a week from today.
    fake_.Odpowiedz("HarmonogramPacDlaOsoby", FakeJson{{"poprawnosc", "T"}, {"wygasa_za_sekund", "600"},
                                                       {"harmonogram", FakeJson::array()}});
    ASSERT_TRUE(d.Click("Pobierz")) << Errors();
    EXPECT_EQ(Errors(), "");
    ASSERT_FALSE(interaction->infos.empty());
    EXPECT_EQ(interaction->infos.back(), "Terminarz pobrano");
    EXPECT_EQ(fake_.Ostatnie("HarmonogramPacDlaOsoby").value("ident", ""), std::to_string(pacjent_));
    ASSERT_TRUE(d.Click("Nowy")) << Errors();
    // With no earlier entry to go by, the proposal counts from today.
    EXPECT_EQ(d.Text("Na kiedy"), Dzien(QDate::currentDate().addDays(7)));
    ASSERT_TRUE(d.Type("Opis", QString::fromUtf8("Pomiar ciśnienia w domu")));
    // The fake returns this number for the new entry, as the service would. A later deletion names
    // its entry by such a number.
    fake_.Dodaj("HarmonogramPacNowy", {{"lpharmonogramu", "31"}});
    ASSERT_TRUE(d.Click("Przekaż")) << Errors();
    EXPECT_EQ(Errors(), "");
    const FakeJson nowa = fake_.Ostatnie("HarmonogramPacNowy");
    EXPECT_EQ(nowa.value("tytul", ""), "Pomiar ciśnienia w domu");
    // No reminder was chosen, and this is sent as an explicit "BRAK" instead of being left out.
    EXPECT_EQ(nowa.value("rodzaj", ""), "BRAK");
    EXPECT_EQ(nowa.value("ident", ""), std::to_string(pacjent_));
    EXPECT_TRUE(d.ClickCell("Opis", QString::fromUtf8("Pomiar ciśnienia w domu")));

    // After an entry of the 10th the next is the 17th, with its reminder
    // kinds.
    const QDate dziesiaty = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 10).addMonths(1);
    // The date is the 10th of next month, so it lies in the future and a 17th always exists. The
    // entry has its reminder a day earlier, on the 9th.
    fake_.Odpowiedz("HarmonogramPacDlaOsoby",
                    FakeJson{{"poprawnosc", "T"},
                             {"wygasa_za_sekund", "600"},
                             {"harmonogram",
                              FakeJson::array({FakeJson{{"lp", "4"},
                                                        {"nakiedy", dziesiaty.toString("yyyy-MM-ddT09:00:00").toStdString()},
                                                        {"powiadomic", dziesiaty.addDays(-1).toString("yyyy-MM-ddT09:00:00").toStdString()},
                                                        {"rodzaj", "SMS"},
                                                        {"powzmian", "MAIL"},
                                                        {"tytul", "Kontrola"}}})}});
    ASSERT_TRUE(d.Click("Pobierz")) << Errors();
    EXPECT_TRUE(d.ClickCell("Na kiedy", dziesiaty.toString("dd-MM-yyyy")));
    ASSERT_TRUE(d.Click("Nowy")) << Errors();
    // Both dates move by seven days: the entry from the 10th to the 17th, its reminder from the
    // 9th to the 16th, so the gap of one day is kept.
    EXPECT_EQ(d.Text("Na kiedy"), Dzien(dziesiaty.addDays(7)));
    EXPECT_EQ(d.Text("Powiadomić"), Dzien(dziesiaty.addDays(6)));
    EXPECT_EQ(d.Text("Powiadamianie pacjenta o zmianach"), "Powiadamianie mailem");
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTelemedycyna_terminarz.png"));
    // Drops the proposed entry, so that the deletion below concerns the downloaded one.
    ASSERT_TRUE(d.Click("Anuluj"));

    // A refusal of the service keeps the entry out; the one there is deleted
    // after the question.
    Answer({true}, true);
    ASSERT_TRUE(d.ClickCell("Opis", "Kontrola"));
    ASSERT_TRUE(d.Click("Usuń")) << Errors();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć pozycję terminarza dla pacjenta ?"});
    // The deletion is sent with the number that came with the download, 4, and not with the row's
    // position in the table.
    EXPECT_EQ(fake_.Ostatnie("HarmonogramPacUsunOsoba").value("lpharmonogramu", ""), "4");
    EXPECT_FALSE(d.ClickCell("Opis", "Kontrola"));
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

// Checks refusals at two points. A refused download must leave the page without a plan, and a
// refused entry must stay in the editor but out of the table.
TEST_F(TelemedycynaStrony, ARefusalOfTheServiceKeepsThePlanAsItWas)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Click("Terminarz dla pacjenta"));
    fake_.Odmowa("HarmonogramPacDlaOsoby", "Brak pacjenta w portalu");
    ASSERT_TRUE(d.Click("Pobierz"));
    EXPECT_EQ(Errors(), "Brak pacjenta w portalu");
    // Opening the window may or may not have left messages behind. The empty case is tested first
    // because back() needs at least one element.
    EXPECT_TRUE(interaction->infos.empty() || interaction->infos.back() != "Terminarz pobrano");
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnHrmNowy")->isEnabled());

    interaction->errors.clear();
    // A normal reply takes the place of the refusal, so the same button now succeeds and a new
    // entry becomes possible.
    fake_.Odpowiedz("HarmonogramPacDlaOsoby", FakeJson{{"poprawnosc", "T"}, {"wygasa_za_sekund", "600"},
                                                       {"harmonogram", FakeJson::array()}});
    ASSERT_TRUE(d.Click("Pobierz")) << Errors();
    ASSERT_TRUE(d.Click("Nowy"));
    ASSERT_TRUE(d.Type("Opis", QStringLiteral("Kontrola")));
    fake_.Odmowa("HarmonogramPacNowy", "Termin zajęty");
    ASSERT_TRUE(d.Click("Przekaż"));
    EXPECT_EQ(Errors(), "Termin zajęty");
    // What was typed stays in the editor to be sent again or cancelled.
    EXPECT_EQ(d.Text("Opis"), QStringLiteral("Kontrola"));
    EXPECT_TRUE(okno->findChild<QPushButton*>("btnHrmPrzekaz")->isEnabled());
    ASSERT_TRUE(d.Click("Anuluj"));
    // After cancelling, no row with this text may remain, since the service never accepted the
    // entry.
    EXPECT_FALSE(d.ClickCell("Opis", "Kontrola"));
}

TEST_F(TelemedycynaStrony, TheActionsOfACareCardBecomePlanEntries)
{
    // The definition is stored before the card and the card before its components, as each row
    // refers to the previous one by key 960.
    Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP) VALUES (960, 'Cukrzyca', 'P')");
    Exec("INSERT INTO KARTA_PACJENTA (KLUCZ, PACJENT, TYP, DEFINICJA, DATA_OD) VALUES (960, ?, 'D', 960, "
         "CURRENT_DATE)",
         {Variant(pacjent_)});
    // The later action is stored first on purpose. The entries are expected with the 10-day one
    // ahead, so their order must come from the data and not from the order of insertion.
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, DEFINICJA, LP, DATA, NAZWA, UWAGI) VALUES "
         "(960, 'DB', 0, 960, 20, DATEADD(20 DAY TO CURRENT_DATE), 'Kontrola stóp', NULL)");
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, DEFINICJA, LP, DATA, NAZWA, UWAGI) VALUES "
         "(960, 'DL', 1, 960, 10, DATEADD(10 DAY TO CURRENT_DATE), 'Glukoza', 'na czczo')");
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Click("Terminarz dla pacjenta"));
    fake_.Odpowiedz("HarmonogramPacDlaOsoby", FakeJson{{"poprawnosc", "T"}, {"wygasa_za_sekund", "600"},
                                                       {"harmonogram", FakeJson::array()}});
    ASSERT_TRUE(d.Click("Pobierz")) << Errors();
    fake_.Dodaj("HarmonogramPacNowy", {{"lpharmonogramu", "40"}});
    // A card is offered under its definition's name with its starting date in the local format,
    // here today's.
    const QString karta = QString::fromStdString("Cukrzyca (" + FormatDateTime(LocaleDateFormat(), Today()) + ")");
    ASSERT_TRUE(d.ClickAndPick("Nowy", karta)) << Errors();
    EXPECT_EQ(Errors(), "");
    std::vector<std::string> wyslane;
    // Title and content are joined with a bar to compare both at once. A null remark gives an
    // empty content, hence "Kontrola stóp|".
    for (const auto& w : fake_.Wywolania())
        if (w.Funkcja == "HarmonogramPacNowy")
            wyslane.push_back(w.Koperta.value("tytul", "") + "|" + w.Koperta.value("trescl", ""));
    EXPECT_EQ(wyslane, (std::vector<std::string>{"Glukoza|na czczo", "Kontrola stóp|"}));
    // Selects by row number, counted from zero. The second row must be the action due in 20 days,
    // which the date editor then confirms.
    EXPECT_TRUE(d.ClickCell("Na kiedy", 1));
    EXPECT_EQ(d.Text("Na kiedy"), Dzien(QDate::currentDate().addDays(20)));
}

TEST_F(TelemedycynaStrony, OpinionsAreDownloadedStoredAndCounted)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Click("Opinie pacjentów"));
    EXPECT_EQ(d.Text("Ilość opinii"), "0");
    EXPECT_EQ(d.Text("Średnia punktów"), "0.00");
    const QDateTime wczoraj = QDateTime::currentDateTime().addDays(-1);
    const std::string czas = wczoraj.toString("yyyy-MM-ddTHH:mm:00").toStdString();
    // The first opinion carries a foreign person key, 999. Both are still expected under the
    // doctor who is logged in, as the count by his key shows.
    fake_.Odpowiedz("OpinieDlaOsoby",
                    FakeJson{{"poprawnosc", "T"},
                             {"wygasa_za_sekund", "600"},
                             {"ilosc_opinii", "2"},
                             {"srednia_punktow", 4.5},
                             {"wykaz_opinii",
                              FakeJson::array({FakeJson{{"klucz", "11"}, {"czas", czas}, {"punkty", "5"},
                                                        {"podpis", "Anna"}, {"tresc", "Bardzo dobrze"}, {"osoba", "999"}},
                                               FakeJson{{"klucz", "12"}, {"czas", czas}, {"punkty", "4"},
                                                        {"podpis", "Jan"}, {"tresc", "Dobrze"}}})}});
    Answer({true}, true);
    ASSERT_TRUE(d.Click("Pobierz opinie pacjentów")) << Errors();
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy pobrać najnowsze opinie pacjentów ?"});
    ASSERT_FALSE(interaction->infos.empty());
    EXPECT_EQ(interaction->infos.back(), "Odczytano opinii : 2");
    // With nothing stored yet, the request asks for everything by sending 0 as the highest known
    // key.
    EXPECT_EQ(fake_.Ostatnie("OpinieDlaOsoby").value("maxklucz", ""), "0");
    const std::int64_t osoba = TQelProgram::Current()->UserKey();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OPINIE WHERE OSOBA = ?", {Variant(osoba)}).AsInteger(), 2);
    EXPECT_EQ(d.Text("Ilość opinii"), "2");
    EXPECT_EQ(d.Text("Średnia punktów"), "4.50");
    EXPECT_TRUE(d.ClickCell("Kto", "Anna"));
    // Points are shown as a row of stars, five for the first opinion.
    EXPECT_TRUE(d.ClickCell("Punkty", "*****"));
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTelemedycyna_opinie.png"));

    // The next download asks only for newer ones; No asks nothing.
    Answer({true}, true);
    ASSERT_TRUE(d.Click("Pobierz opinie pacjentów")) << Errors();
    // The stored opinions have the keys 11 and 12, so the second request continues after the
    // higher one.
    EXPECT_EQ(fake_.Ostatnie("OpinieDlaOsoby").value("maxklucz", ""), "12");
    const auto wywolania = fake_.Funkcje().size();
    Answer({false}, false);
    ASSERT_TRUE(d.Click("Pobierz opinie pacjentów"));
    EXPECT_EQ(fake_.Funkcje().size(), wywolania);
}

TEST_F(TelemedycynaStrony, ThePatientLookUpMakesTheChosenPatientCurrent)
{
    // The look-up below types the whole number, so the other patient must have one of the full
    // eleven characters.
    const std::int64_t inny = Value("SELECT FIRST 1 KLUCZ FROM PACJENCI WHERE KLUCZ <> ? AND CHAR_LENGTH(PESEL) = 11 "
                                    "ORDER BY KLUCZ",
                                    {Variant(pacjent_)})
                                  .AsInteger();
    ASSERT_GT(inny, 0);
    const std::string pesel = Value("SELECT PESEL FROM PACJENCI WHERE KLUCZ = ?", {Variant(inny)}).AsString();
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    bool wybrano = false;
    // The handler must be arranged before the click, because the click does not return until the
    // modal dialog closes. Capturing local variables by reference works since they outlive that
    // call.
    qeltest::WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TskPacjenci*>(w);
        ASSERT_NE(form, nullptr);
        wybrano = true;
        form->edPozostale->setText(QString::fromStdString(pesel));
        QTest::keyClick(form->edPozostale, Qt::Key_Return);
        form->Grid()->setCurrentCell(0, 0);
        form->Pobierz();
        // Fetching the patient may already have closed the dialog. If not, it is closed here, or
        // the click that opened it would never return.
        if (form->isVisible())
            form->SetModalResult(ModalResult::OK);
    });
    ASSERT_TRUE(d.ClickBeside("Pacjent", "...")) << Errors();
    // The checks in the handler count only if it ran, and a fatal assertion there leaves just the
    // handler.
    EXPECT_TRUE(wybrano);
    EXPECT_EQ(d.Text("Pacjent"), QString::fromStdString(Nazwa(inny)));
    // The choice reaches beyond this window: the office's own current patient changes with it.
    EXPECT_EQ(obj->dmPacjenci().KluczPacjenta(), inny);

    // Nothing is typed into the patient; emptied, no patient is chosen.
    ASSERT_TRUE(d.Type("Pacjent", QStringLiteral("Kowalski")));
    EXPECT_EQ(d.Text("Pacjent"), QString::fromStdString(Nazwa(inny)));
    ASSERT_TRUE(d.Type("Pacjent", QString()));
    EXPECT_EQ(d.Text("Pacjent"), "");
    // Without a patient, the actions that need one are disabled, on the plan page as well.
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnPobierzPacjenta")->isEnabled());
    ASSERT_TRUE(d.Click("Terminarz dla pacjenta"));
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnHrmPobierz")->isEnabled());
}

// The child's record points to the parent through UBEZPIECZYCIEL, and only the parent has a
// series. The window must then open on the parent, although the child is the office's current
// patient.
TEST_F(TelemedycynaStrony, AChildWhoNeverChattedShowsTheParentsChats)
{
    const std::int64_t rodzic = InnyPacjent();
    ASSERT_GT(rodzic, 0);
    const std::int64_t osoba = TQelProgram::Current()->UserKey();
    Exec("UPDATE PACJENCI SET UBEZPIECZYCIEL = ? WHERE KLUCZ = ?", {Variant(rodzic), Variant(pacjent_)});
    Exec("INSERT INTO SERIE_KOM_PORTALU (DZIEN, PACJENT, OSOBA, RODZAJ, UTWORZONY, OPISPACJENTA) "
         "VALUES (?, ?, ?, 'CZAT', CURRENT_TIMESTAMP, 'Rodzic dziecka')",
         {Variant(portal::DzienKomunikatu(Today())), Variant(rodzic), Variant(osoba)});
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    EXPECT_EQ(d.Text("Pacjent"), QString::fromStdString(Nazwa(rodzic)));
    EXPECT_TRUE(d.ClickCell("Pacjent / opiekun", "Rodzic dziecka"));

    // The parent's menu offers him and the child; the child chosen becomes
    // the office's patient.
    ASSERT_TRUE(d.ClickAndPick("Pobierz dane pacjenta", QString::fromStdString(Nazwa(pacjent_)))) << Errors();
    EXPECT_EQ(obj->dmPacjenci().KluczPacjenta(), pacjent_);
}

} // namespace
