// The desk's "Grupowa obsługa systemu e-WUŚ" opened from the desk's menu on
// the embedded database: a run of today's bookings checked against the fake
// NFZ broker on 127.0.0.1 (which validates every request against the
// broker's published schemas), driven by captions at 1366x768, with the
// answers stored with each patient and the remarks of the run; the login of
// an NFZ installation chosen; the fill-in of visits.
#include "GrupowyEwus.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"
#include "wrkGrupowyEWUS.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeBroker.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeBroker;

namespace {

// Both constants exist for the side effects of their initialisers, which run before main and in
// this order: first the screen is set up, then the schema environment is registered. Registration
// has to come before the tests are run, and a namespace-scope initialiser meets that without a
// main of its own.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
// GoogleTest takes ownership of the environment, so the object made with new is not deleted here.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

// The plain text of the desk user's e-WUŚ password. The broker is told to expect it, SetUp stores
// it protected in OSOBY.PRAWA, and the first test searches the remarks for it.
constexpr const char* kHaslo = "Ew#Sekret7";
constexpr const char* kPeselZielinskiej = "80010112340";
constexpr const char* kPeselKowala = "02270803624";

// Fixture of a desk with one clinic, two patients and a broker that has an answer for both. The
// tests drive the modal wizard through captions and then compare what it left in the database, in
// the remarks and in the list of broker requests.
class GrupowyEwusOkno : public qel::test::DeskWindowTest {
protected:
    // The order matters: the base SetUp comes before the first Exec, and the rows, the key file
    // and iniExtra are in place before Start opens the desk.
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        fake_.AddUser("anna.ewus", kHaslo);
        // The statements below update rows 612, 501 and 12 instead of inserting them, so those
        // rows must exist by now. An UPDATE that matches no row is no error in SQL and would leave
        // the fixture half prepared.
        ReceptionistWithAPatient();
        Grant(501, "REJESTRACJA", "PRAWODOEWUS", 0, "T");
        Exec("UPDATE PACJENCI SET PESEL = ? WHERE KLUCZ = 612", {Variant(std::string(kPeselZielinskiej))});
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (613, 'Kowal', 'Jan', ?, 'K-101')",
             {Variant(std::string(kPeselKowala))});
        Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (1, '07', '')");
        Exec("UPDATE ZAKLADY SET INSTALACJA_NFZ = 1 WHERE KLUCZ = 12");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, INSTALACJA_NFZ) VALUES (10, 'Poradnia A', 'P', "
             "'T', 1)");
        // Booked for today: both in the clinic; one more of tomorrow.
        const TDateTime dzis = Today();
        // Incremented before use, so the bookings get the keys 901 (patient 612, today), 902 (613,
        // today) and 903 (613, tomorrow). The installation test moves booking 901 by its key, so a
        // change of the order here changes that test too.
        int klucz = 900;
        // The time 0.99 is about 23:45, so a booking late in the evening still has to count as one
        // of its day.
        for (const auto& [pacjent, dzien] : std::vector<std::pair<int, int>>{{612, 0}, {613, 0}, {613, 1}})
            Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, NA_KIEDY, ZLC_ZAKLAD, WYK_ZAKLAD) VALUES (?, ?, 'B', ?, "
                 "12, 10)",
                 {Variant(++klucz), Variant(pacjent), Variant::FromDateTime(dzis + dzien + 0.99)});
        // The same path goes into KluczSekretow of the ini text below, so the program reads the
        // key with which the password was protected. The installation test builds this path again
        // to protect a second login.
        const std::string plik = qel::test::PrivateTempDir() + "/klucz.key";
        CreateSecretKeyFile(plik);
        TQelParamList prawa;
        prawa.WriteAsString("EWUS", "USR", "anna.ewus");
        // The second argument is the label the secret is protected under; the installation test
        // passes the same one for its own login.
        prawa.WriteAsString("EWUS", "PSW", ProtectSecret(kHaslo, "OSOBY.PRAWA", LoadSecretKey(plik)));
        Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 501", {Variant(prawa.GetParamText())});
        const nfzbroker::BrokerNFZSettings s = fake_.Settings();
        iniExtra = "[PROGRAM]\nKluczSekretow=" + plik + "\n[BROKER_NFZ]\nEwusHost=" + s.EwusHost +
                   "\nCaFile=" + s.CaFile + "\n";
        // A copy of the stock answer, so the changed names stay with this one patient and the
        // entry in EwusKinds() keeps its own.
        FakeBroker::EwusAnswer ubezpieczona = FakeBroker::EwusKinds().at("ubezpieczony");
        ubezpieczona.nazwisko = "ZIELIŃSKA";
        ubezpieczona.imie = "EWA";
        fake_.AnswerEwus(kPeselZielinskiej, ubezpieczona);
        fake_.AnswerEwus(kPeselKowala, FakeBroker::EwusKinds().at("brak w rejestrze"));
        Start("ANNA");
        window->move(0, 0);
        window->resize(1366, 740);
    }

    // Gives one line for each stored answer: surname, the code in ODPOWIEDZI_EWUS and the code in
    // the patient's own record. "Kowal|0|0" thus shows that both places were written. The rows are
    // sorted by patient key and then by date, so the expected lists can be compared whole.
    std::vector<std::string> Odpowiedzi()
    {
        Transaction tr(db->Db());
        Statement st(tr, "SELECT p.NAZWISKO, o.TEST_CWU, p.TEST_CWU FROM ODPOWIEDZI_EWUS o JOIN PACJENCI p ON "
                         "p.KLUCZ = o.PACJENT ORDER BY o.PACJENT, o.DATA_CWU");
        std::vector<std::string> w;
        {
            // The inner block ends the result set before the transaction is committed.
            ResultSet rs = st.Open();
            while (rs.Next())
                w.push_back(rs.Value(0u).AsString() + "|" + rs.Value(1u).AsString() + "|" + rs.Value(2u).AsString());
        }
        tr.Commit();
        return w;
    }

    // The wizard opened from the desk's menu, prepared by the steps given,
    // run with "Wykonaj" and closed: the lines of the run's remarks.
    std::vector<std::string> Przebieg(const std::function<void(qeltest::DriverOkien&, QWidget*)>& kroki)
    {
        std::vector<std::string> uwagi;
        // The callback must be registered before the menu is used: the wizard is modal, and d.Menu
        // comes back after the callback has closed it. That is why uwagi, filled through the
        // reference, is complete at the return.
        qeltest::WhenModal([&](QWidget* okno) {
            qeltest::DriverOkien m(okno);
            kroki(m, okno);
            EXPECT_TRUE(m.Click("Wykonaj", "QPushButton"));
            // Read before "Zamknij", while the window and its child controls are sure to exist.
            uwagi = Linie(okno->findChild<QPlainTextEdit*>("Uwagi")->toPlainText());
            EXPECT_TRUE(m.Click("Zamknij", "QPushButton"));
        });
        qeltest::DriverOkien d;
        EXPECT_TRUE(d.Menu({"Rejestracja przychodni", "Grupowa obsługa systemu e-WUŚ"}));
        // GoogleTest evaluates the streamed part only when the expectation fails, so front() is
        // not called on an empty vector.
        EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
        return uwagi;
    }

    // The remarks' lines, the time of the timed ones left out.
    static std::vector<std::string> Linie(const QString& uwagi)
    {
        // The time has the form "28-12-2026 08:00 > ", so "28-12-2026 08:00 > Pobieranie danych"
        // becomes "Pobieranie danych". A line that does not begin with a time, such as a patient's
        // remark, stays as it is.
        std::vector<std::string> w;
        static const QRegularExpression czas("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d > ");
        // The split keeps empty parts, so a text that ends with a line break gives an empty last
        // element; the schedule test counts on this for the log. The loop variable is a copy
        // because remove changes the string in place.
        for (QString l : uwagi.split('\n'))
            w.push_back(l.remove(czas).toStdString());
        return w;
    }

    // GoogleTest makes a new fixture object for each test, so the users, answers and seen requests
    // of one test do not reach the next.
    FakeBroker fake_;
};

TEST_F(GrupowyEwusOkno, TodaysBookingsAreCheckedAndTheAnswersStored)
{
    std::string tytul;
    std::vector<std::string> uwagi, pierwszaKolumna;
    // This code does not run here but when the menu opens the wizard further down, after the
    // desk's patient has been chosen.
    qeltest::WhenModal([&](QWidget* okno) {
        qeltest::DriverOkien m(okno);
        tytul = okno->windowTitle().toStdString();
        EXPECT_TRUE(m.Click("Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni"));
        EXPECT_TRUE(m.Click("Wykonaj", "QPushButton"));
        uwagi = Linie(okno->findChild<QPlainTextEdit*>("Uwagi")->toPlainText());
        // A cell of the patient not insured is selected after the run, so the grid must hold his
        // row and the screenshot shows it.
        EXPECT_TRUE(m.ClickCell("PESEL", QString::fromLatin1(kPeselKowala)));
        EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty());
        qeltest::SaveScreenshot(okno, "wrkGrupowyEWUS.png");
        EXPECT_TRUE(m.Click("Zamknij", "QPushButton"));
    });
    // Kowal is the desk's patient: he stays so, the run's last row
    // (Zielińska) does not take his place, and his record shows the answer.
    qeltest::DriverOkien d;
    // ASSERT is used for the steps up to the menu, since without the chosen patient the later
    // comparisons would say nothing about the run.
    ASSERT_TRUE(d.Type("szukaj wg Pesel", QString::fromLatin1(kPeselKowala)));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_EQ(obj->Pacjent(), 613);
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Grupowa obsługa systemu e-WUŚ"}));
    EXPECT_EQ(obj->Pacjent(), 613);
    EXPECT_EQ(obj->dmPacjenci().KluczPacjenta(), 613);
    // The value comes from the desk's own open dataset and not from a new query, so the test also
    // notices a run that stores the answer but leaves the desk showing the old state.
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("TEST_CWU").AsString(), "0");
    EXPECT_EQ(tytul, "Grupowa obsługa systemu e-WUŚ");
    // A run started by hand asks this one question; the schedule test expects none.
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy rozpocząć pracę ?"}));
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
    // The captions of the steps come first, then a line for the patient who is not insured.
    // Patient 612 is insured and adds no line.
    EXPECT_EQ(uwagi, (std::vector<std::string>{"Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni",
                                               "Pobieranie danych", "Weryfikacja w e-WUŚ", "Zapamietywanie wyników",
                                               std::string("- ") + kPeselKowala +
                                                   " Kowal Jan --> brak w wykazie ubezpieczonych (Poradnia A)"}));
    // Patient 613 has one stored answer although he has two bookings, because the second is for
    // tomorrow.
    EXPECT_EQ(Odpowiedzi(), (std::vector<std::string>{"Zielińska|11|11", "Kowal|0|0"}));
    // The password went to the broker only.
    for (const std::string& u : uwagi)
        EXPECT_EQ(u.find(kHaslo), std::string::npos);
}

// The schedule: an incomplete row is not posted; a row of 07:00 entered
// at 08:00 first runs the next day, and started, the one-second timer runs
// it when its hour comes, with no question and the remarks in the log file.
TEST_F(GrupowyEwusOkno, TheScheduleRunsTheCheckWhenItsHourComes)
{
    // Taken once, so the clock set below and the expected date of the run start from the same day.
    const TDateTime dzis = Today();
    std::vector<std::string> wiersze, uwagi;
    std::string log, start;
    const std::string plik = qel::test::PrivateTempDir() + "/ewus.log";
    qeltest::WhenModal([&](QWidget* okno) {
        qeltest::DriverOkien m(okno);
        auto* wizard = qobject_cast<TwrkGrupowyEWUS*>(okno);
        ASSERT_NE(wizard, nullptr);
        TDateTime teraz = dzis + 8.0 / 24;
        // The lambda holds a reference to teraz, so a later assignment moves the wizard's clock
        // without setting Zegar again. The variable lives in this callback, which stops the
        // schedule and closes the window before it ends.
        wizard->Zegar = [&teraz] { return teraz; };
        EXPECT_TRUE(m.Click("Harmonogram"));
        EXPECT_TRUE(m.Type("Godzina", "07:00"));
        // At this point an hour is typed but no action is chosen, which gives the single "Brak
        // kompletu danych" expected below. The second click adds the row with the hour still in
        // its field.
        EXPECT_TRUE(m.Click("Dodaj do harmonogramu"));
        EXPECT_TRUE(m.Choose("Działanie harmonogramu", "Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni"));
        EXPECT_TRUE(m.Click("Dodaj do harmonogramu"));
        EXPECT_TRUE(m.Type("Do logu", QString::fromStdString(plik)));
        EXPECT_TRUE(m.Click("START"));
        start = m.Find("STOP") ? "STOP" : "";
        // qWait keeps the event loop running, and 1.3 seconds is long enough for the one-second
        // timer to fire at least once.
        QTest::qWait(1300);   // 08:00: not due today
        EXPECT_TRUE(Odpowiedzi().empty());
        // 07:30 of the next day, half an hour past the row's hour, so the next tick has to run it.
        teraz = dzis + 1 + 7.5 / 24;
        QTest::qWait(1300);
        auto* g = okno->findChild<QTableWidget*>("grdHarmonogram");
        // The third column is expected to show 07:30, the time of the run by the wizard's clock,
        // and not the planned 07:00.
        for (int r = 0; r < g->rowCount(); ++r)
            wiersze.push_back(g->item(r, 0)->text().toStdString() + "|" + g->item(r, 1)->text().toStdString() + "|" +
                              g->item(r, 2)->text().toStdString());
        uwagi = Linie(okno->findChild<QPlainTextEdit*>("Uwagi")->toPlainText());
        EXPECT_TRUE(m.Click("STOP"));
        EXPECT_TRUE(m.Click("Zamknij", "QPushButton"));
    });
    qeltest::DriverOkien d;
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Grupowa obsługa systemu e-WUŚ"}));
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Brak kompletu danych"}));
    EXPECT_TRUE(interaction->questions.empty());
    EXPECT_EQ(start, "STOP");
    EXPECT_EQ(wiersze, (std::vector<std::string>{"Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni|07:00|" +
                                                 FormatDateTime("dd-mm-yyyy", dzis + 1) + " 07:30"}));
    const std::vector<std::string> oczekiwane{"Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni",
                                              "Pobieranie danych", "Weryfikacja w e-WUŚ", "Zapamietywanie wyników",
                                              std::string("- ") + kPeselKowala +
                                                  " Kowal Jan --> brak w wykazie ubezpieczonych (Poradnia A)"};
    EXPECT_EQ(uwagi, oczekiwane);
    // Patient 612 is booked for today and not for tomorrow, yet his answer is expected: Zegar
    // decides when the row is due, while the bookings are still those of the real date.
    EXPECT_EQ(Odpowiedzi(), (std::vector<std::string>{"Zielińska|11|11", "Kowal|0|0"}));
    // The stream buffer iterators copy the text unchanged, line breaks included.
    std::ifstream in(plik);
    std::string tekst((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The new log file holds the remarks alone, the last line ended.
    std::vector<std::string> wLogu = oczekiwane;
    // Stands for the empty part that Linie gives after the final line break.
    wLogu.emplace_back();
    EXPECT_EQ(Linie(QString::fromStdString(tekst)), wLogu);
}

// "TylkoNFZ" is read from the desk unit's settings and written back there,
// the unit's other settings kept.
TEST_F(GrupowyEwusOkno, TylkoNfzIsTheDeskUnitsSetting)
{
    // The foreign section "[Inne]" is there to show that saving the wizard's setting does not
    // overwrite the whole DANE text.
    Exec("UPDATE ZAKLADY SET DANE = '[Inne]\r\nKlucz=1\r\n' WHERE KLUCZ = 12");
    std::vector<bool> zaznaczone;
    // The box is read before it is ticked, so each opening reports what the one before it saved:
    // false with nothing stored, true after the first, false after the second. No run is started;
    // closing the window is enough to save.
    auto otworz = [&](bool zaznacz) {
        qeltest::WhenModal([&](QWidget* okno) {
            qeltest::DriverOkien m(okno);
            auto* pole = okno->findChild<QCheckBox*>("TylkoNFZ");
            zaznaczone.push_back(pole->isChecked());
            EXPECT_TRUE(m.Tick("Weryfikacja tylko dla pobytów finansowanych z NFZ", zaznacz));
            EXPECT_TRUE(m.Click("Zamknij", "QPushButton"));
        });
        qeltest::DriverOkien d;
        ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Grupowa obsługa systemu e-WUŚ"}));
    };
    otworz(true);
    otworz(false);
    otworz(false);
    EXPECT_EQ(zaznaczone, (std::vector<bool>{false, true, false}));
    Transaction tr(db->Db());
    const TQelParamList dane(QueryValue(tr, "SELECT DANE FROM ZAKLADY WHERE KLUCZ = 12").AsString());
    tr.Commit();
    EXPECT_EQ(dane.ReadAsString("Inne", "Klucz", ""), "1");
    // An unticked box is stored as "N"; the entry is not removed.
    EXPECT_EQ(dane.ReadAsString("GrupowyEwus", "TylkoNFZ", ""), "N");
}

// The permanent patients of the clinic chosen in "Dozodor".
TEST_F(GrupowyEwusOkno, ThePermanentPatientsOfTheClinicChosenAreChecked)
{
    // Registered 30 days ago and without an end date. Patient 612 is booked for today but has no
    // row here, so the run has to leave him out.
    Exec("INSERT INTO PACJENCIPORADNI (ZAKLAD, PACJENT, NUMER, REJESTRACJA) VALUES (10, 613, 1, ?)",
         {Variant::FromDateTime(Today() - 30)});
    const std::vector<std::string> uwagi = Przebieg([](qeltest::DriverOkien& m, QWidget*) {
        EXPECT_TRUE(m.Click("Weryfikacja w e-WUŚ stałych pacjentów poradni"));
        EXPECT_TRUE(m.Choose("Dozodor", "Poradnia A"));
    });
    EXPECT_EQ(uwagi, (std::vector<std::string>{"Weryfikacja w e-WUŚ stałych pacjentów poradni",
                                               "Pobieranie danych", "Weryfikacja w e-WUŚ", "Zapamietywanie wyników",
                                               std::string("- ") + kPeselKowala +
                                                   " Kowal Jan --> brak w wykazie ubezpieczonych (Poradnia A)"}));
    EXPECT_EQ(Odpowiedzi(), (std::vector<std::string>{"Kowal|0|0"}));
}

// An NFZ installation the user has a login of: the run sends that login
// and the installation's sender, and lists the bookings of its units only.
TEST_F(GrupowyEwusOkno, TheInstallationChosenSendsItsOwnLogin)
{
    // A second login, different in both name and password, so the request can be told from one
    // sent with the user's general login.
    fake_.AddUser("anna.maz", "Maz#Haslo1");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (2, '07', '555')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, INSTALACJA_NFZ) VALUES (14, 'Poradnia B', 'P', "
         "'T', 2)");
    // Booking 901 of patient 612 goes to a unit of installation 2, while 902 stays in unit 10 of
    // installation 1. The run for installation 2 must therefore find patient 612 alone.
    Exec("UPDATE ZLECENIA SET WYK_ZAKLAD = 14 WHERE KLUCZ = 901");
    const std::string plik = qel::test::PrivateTempDir() + "/klucz.key";
    Transaction tr(db->Db());
    // The settings are read back and extended, which keeps the general login in "EWUS" beside the
    // new one. The section of an installation's login is "EWUS." followed by the key of the
    // installation.
    TQelParamList prawa(QueryValue(tr, "SELECT PRAWA FROM OSOBY WHERE KLUCZ = 501").AsString());
    tr.Commit();
    prawa.WriteAsString("EWUS.2", "USR", "anna.maz");
    prawa.WriteAsString("EWUS.2", "PSW", ProtectSecret("Maz#Haslo1", "OSOBY.PRAWA", LoadSecretKey(plik)));
    Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 501", {Variant(prawa.GetParamText())});
    QStringList pozycje;
    const std::vector<std::string> uwagi = Przebieg([&](qeltest::DriverOkien& m, QWidget* okno) {
        // The entries are collected before one is chosen; the empty first one means no
        // installation.
        auto* lista = okno->findChild<QComboBox*>("cbInstalacja");
        for (int i = 0; i < lista->count(); ++i)
            pozycje << lista->itemText(i);
        EXPECT_TRUE(m.Choose("Instalacja NFZ", "07 : 555"));
    });
    // Only installation 2 has a login of its own.
    EXPECT_EQ(pozycje, (QStringList{QString(), "07 : 555 (Mazowiecka)"}));
    // No patient's remark follows the captions, since the one not insured is booked in the other
    // installation.
    EXPECT_EQ(uwagi, (std::vector<std::string>{"Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni",
                                               "Pobieranie danych", "Weryfikacja w e-WUŚ", "Zapamietywanie wyników"}));
    EXPECT_EQ(Odpowiedzi(), (std::vector<std::string>{"Zielińska|11|11"}));
    std::vector<std::string> logowania;
    for (const FakeBroker::Seen& z : fake_.Requests()) {
        EXPECT_TRUE(z.schemaErrors.empty()) << z.element;
        // The text names what the login request held: "+anna.ewus" would show that the general
        // login was sent as well, "+haslo" that the installation's password was there. One element
        // in the list also means one login for the run.
        if (z.element == "login")
            logowania.push_back(std::string(z.body.find("anna.maz") != std::string::npos ? "anna.maz" : "?") +
                                (z.body.find("anna.ewus") == std::string::npos ? "" : "+anna.ewus") +
                                (z.body.find("Maz#Haslo1") == std::string::npos ? "" : "+haslo"));
    }
    EXPECT_EQ(logowania, (std::vector<std::string>{"anna.maz+haslo"}));
}

// The fill-in of visits: yesterday's NFZ visit without a document gets the
// eWUŚ answer of its day; the period shown starts on the first of the month.
TEST_F(GrupowyEwusOkno, TheVisitsFillInWritesTheDaysAnswer)
{
    // The visit is at 09:36 and the answer at 07:12 of the same day, so they are matched by day
    // and not by time.
    const TDateTime wczoraj = Today() - 1;
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, "
         "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (1, 0, 71, 612, 10, 2026, 1, ?, 'N')",
         {Variant::FromDateTime(wczoraj + 0.4)});
    // The number of the document expected below, OP-71, is found in the id_operacji attribute of
    // this stored answer.
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (612, ?, '11', "
         "'<ns2:status_cwu_odp id_operacji=\"OP-71\" data_czas_operacji=\"2026-12-27T07:12:00\"/>')",
         {Variant::FromDateTime(wczoraj + 0.3)});
    std::string od, doDnia;
    const std::vector<std::string> uwagi = Przebieg([&](qeltest::DriverOkien& m, QWidget* okno) {
        EXPECT_TRUE(m.Click("Uzupełnienie braków opisu uprawnień dla wizyt w dozodorach na podstawie e-WUŚ lub "
                            "oświadczeń"));
        // Both dates are turned into words, so "oddo" below means that both fields matched and a
        // "?" shows which did not.
        od = okno->findChild<TQelDate*>("OkresOd")->GetDate() == OkresGrupowegoEwus(Today()).first ? "od" : "?";
        doDnia = okno->findChild<TQelDate*>("OkresDo")->GetDate() == wczoraj ? "do" : "?";
        EXPECT_TRUE(m.Reachable(m.Find("Za okres od")));
    });
    EXPECT_EQ(od + doDnia, "oddo");
    EXPECT_EQ(uwagi, (std::vector<std::string>{
                         "Uzupełnienie braków opisu uprawnień dla wizyt w dozodorach na podstawie e-WUŚ lub oświadczeń",
                         "Pobieranie danych", "Pobieranie danych z weryfikacji e-WUŚ / oświadczenia",
                         "Uzupełnianie uprawnień danymi e-WUŚ / z oświadczeń"}));
    Transaction tr(db->Db());
    Statement st(tr, "SELECT DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_NUMER, DOK_UBEZP_POCZATEK, "
                     "DOK_UBEZP_KONIEC FROM RUCHPRZYCHODNI WHERE WIZYTA = 71");
    std::string w;
    {
        ResultSet rs = st.Open();
        ASSERT_TRUE(rs.Next());
        // The last two characters are the results of comparing the start and the end with
        // yesterday. The "11" at the end of the expected text is therefore two true values and not
        // the answer code.
        w = rs.Value(0u).AsString() + "|" + rs.Value(1u).AsString() + "|" + rs.Value(2u).AsString() + "|" +
            std::to_string(rs.Value(3u).AsDateTime() == wczoraj) + std::to_string(rs.Value(4u).AsDateTime() == wczoraj);
    }
    tr.Commit();
    EXPECT_EQ(w, "W|EL|OP-71|11");
    // The fill-in works from the stored answers and does not ask the broker.
    EXPECT_TRUE(fake_.Requests().empty());
}

// The registration's clearing button serves a chosen unit only; the grid
// shows the columns of the action.
TEST_F(GrupowyEwusOkno, TheRegistrationChoiceIsClearedAndTheColumnsFollowTheAction)
{
    std::vector<std::string> stany;
    // Joins the captions of the visible columns in model order. Some captions are a single space,
    // which gives the ", ," in the expected texts.
    auto naglowki = [](QWidget* okno) {
        auto* grid = okno->findChild<TQelDBGrid*>("grdWykaz");
        std::string w;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                w += (w.empty() ? "" : ",") + grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
        return w;
    };
    qeltest::WhenModal([&](QWidget* okno) {
        qeltest::DriverOkien m(okno);
        auto* czysc = okno->findChild<QPushButton*>("btnRejestracjaCzysc");
        // Each entry has the state of the button (0 or 1) and then the text of the choice, so "0|"
        // is a disabled button with nothing chosen.
        stany.push_back(std::to_string(czysc->isEnabled()) + "|" + m.Text("Rejestracja").toStdString());
        EXPECT_TRUE(m.Choose("Rejestracja", QStringLiteral("Rejestracja A")));
        stany.push_back(std::to_string(czysc->isEnabled()) + "|" + m.Text("Rejestracja").toStdString());
        EXPECT_TRUE(m.Click("Wyczyść"));
        stany.push_back(std::to_string(czysc->isEnabled()) + "|" + m.Text("Rejestracja").toStdString());
        stany.push_back(naglowki(okno));
        EXPECT_TRUE(m.Click("Uzupełnienie opisu uprawnień dla zakończonych pobytów szpitalnych"));
        // The columns are read straight after the action is changed, without a run: the name from
        // the answer, "Rec" and "Data" go, "Przyjęto" and "Wypisano" come.
        stany.push_back(std::to_string(czysc->isEnabled()) + "|" + naglowki(okno));
        EXPECT_TRUE(m.Click("Zamknij", "QPushButton"));
    });
    qeltest::DriverOkien d;
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Grupowa obsługa systemu e-WUŚ"}));
    EXPECT_EQ(stany, (std::vector<std::string>{
                         "0|", "1|Rejestracja A", "0|",
                         "PESEL,Pacjent,Nazwisko i imię z potwierdzenia, ,Status, ,Rec,Data,Jednostki",
                         "0|PESEL,Pacjent, ,Status, ,Przyjęto,Wypisano,Jednostki"}));
}

} // namespace
