// A doctor's day in the office walked as a user walks it: the real Dozodor
// on a fresh copy of the demo, a screen of 1366x768, the login window, then
// only visible, enabled widgets found by their captions and driven by mouse
// clicks and keys. After each step the database is read.
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "dHistoria.h"
#include "QelForms.h"
#include "dPobyty.h"
#include "dZlecenia.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class DzienPrzezOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UnregisterOfficeFormStandIns();
        folder_ = test::PrivateTempDir() + "/demo-dzien";
        password_ = GenerateDemoPassword();
        ASSERT_TRUE(test::MakeDemoDatabase(folder_, password_));
        // Questions are answered Yes; every message is kept for the checks.
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction);
        // As the program's entry block: the window, then the two data
        // modules; the login window opens at the first showing.
        window = std::make_unique<TprgDozodor>();
        window->FormCreate({folder_ + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        bool loggedIn = false;
        qeltest::WhenModal([&](QWidget* login) {
            DriverOkien d(login);
            EXPECT_EQ(login->windowTitle(), QStringLiteral("Logowanie"));
            EXPECT_TRUE(d.Type("Użytkownik", QString::fromStdString(kDemoDoctorLogin)));
            EXPECT_TRUE(d.Type("Hasło", QString::fromStdString(password_)));
            loggedIn = static_cast<bool>(d.Click("OK"));
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->FConnected; }, 20000)) << Messages();
        ASSERT_TRUE(loggedIn);
        // The program's window is the one the user works in.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        if (previous_)
            SetUserInteraction(previous_);
    }
    std::string Messages() const
    {
        std::string out;
        for (const auto& e : interaction->errors)
            out += "error: " + e + "\n";
        for (const auto& i : interaction->infos)
            out += "info: " + i + "\n";
        return out;
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    std::string Dump(DriverOkien& d) { return d.Captions().join("\n").toStdString(); }

    std::unique_ptr<TprgDozodor> window;
    std::shared_ptr<ScriptedInteraction> interaction;

private:
    std::string folder_, password_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
};

// A step the user takes; when it cannot be taken, what the screen offers.
#define KROK(step) ASSERT_TRUE(step) << Dump(d) << Messages()

TEST_F(DzienPrzezOkna, TheDayOfADoctor)
{
    DriverOkien d;
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    // A patient found by PESEL.
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Type("szukaj wg Pesel", "56071412365"));
    KROK(d.Key(Qt::Key_Return));
    const std::int64_t patient = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
    ASSERT_GT(patient, 0);
    ASSERT_EQ(window->ObiektPrzychodni()->Pacjent(), patient);
    // The visit: created, its diagnosis, saved.
    KROK(d.Click("Wizyta", "QAbstractButton"));
    KROK(d.Click("Utwórz"));
    KROK(d.Click("Rozpoznanie"));
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybór rozpoznania ICD-10"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // The code typed positions the tree; Enter takes it.
        const bool ok = m.Type("Kod", "J06.9");
        qeltest::SaveScreenshot(w, "dzien-icd10.png");
        if (!ok || !m.Key(Qt::Key_Return)) {
            ADD_FAILURE() << m.Captions().join("\n").toStdString();
            w->close();
        }
    });
    KROK(d.ClickBeside("Choroba zasadnicza", "..."));
    EXPECT_EQ(d.Text("Choroba zasadnicza").left(5), QStringLiteral("J06.9"));
    KROK(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    const std::int64_t stay = window->ObiektPrzychodni()->Pobyt();
    const std::int64_t visit = window->ObiektPrzychodni()->Wizyta();
    ASSERT_GT(visit, 0) << Messages();
    EXPECT_EQ(Value("SELECT TRIM(CHOROBAZAS1) FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?",
                    {Variant(stay), Variant(visit)})
                  .AsString(),
              "J06.9");
    // An EKG procedure and the NFZ service of the visit.
    KROK(d.Click("Badania, procedury, zuzuzed"));
    KROK(d.Type("szukaj wg ICD-9", "89.52"));
    KROK(d.Key(Qt::Key_Return));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA WHERE H.POBYT = ? "
                    "AND P.MKPM = '89.52'",
                    {Variant(stay)})
                  .AsInteger(),
              1);
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Click("Świadczenia NFZ"));
    qeltest::SaveScreenshot(window.get(), "dzien-swiadczenia.png");
    const std::string services = Dump(d);

    // A new e-prescription: its item typed, saved with the form's button.
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Click("Recepty"));
    KROK(d.Click("Nowa Rp"));
    KROK(d.Type("Produkt", "Ketonal"));
    KROK(d.Type("Dawkowanie", "1 tabl. 2 x dziennie"));
    qeltest::SaveScreenshot(window.get(), "dzien-recepta.png");
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    KROK(d.Click("Zapisz"));
    qeltest::SaveScreenshot(window.get(), "dzien-recepta2.png");
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Value("SELECT LIST(TRIM(R.NAZWAIOPIS) || ' ' || TRIM(R.DAWKOWANIE)) FROM RECEPTY R JOIN "
                    "NAGLOWEKRECEPTY H ON H.KLUCZ = R.RECEPTA WHERE H.POBYT = ?",
                    {Variant(stay)})
                  .AsString(),
              "Ketonal 1 tabl. 2 x dziennie");

    // A sick-leave certificate of the visit's J06.9, saved.
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Click("Zwolnienia"));
    KROK(d.Click("Nowe"));
    qeltest::SaveScreenshot(window.get(), "dzien-zwolnienie.png");
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    KROK(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Value("SELECT LIST(TRIM(CHOROBA)) FROM ZWOLNIENIA WHERE POBYT = ?", {Variant(stay)}).AsString(), "J06.9");

    // A laboratory order and the next visit booked, from the orders page.
    KROK(d.Click("Zlecenia, skierowania"));
    KROK(d.Click("Bieżące"));
    std::int64_t duty = 0;
    TDateTime when = 0;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Zlecenie przyjęcia do dozodoru - rezerwacja terminów"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        qeltest::SaveScreenshot(w, "dzien-rezerwacja.png");
        auto* list = w->findChild<QListWidget*>("clbGodziny");
        bool ok = m.ClickCell("Data", 0) && list && list->count() > 2 && m.TickItem(list->item(2)->text());
        if (ok) {
            duty = Value("SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100").AsInteger();
            when = Value("SELECT DATEADD(30 MINUTE TO DATA_OD) FROM DYZUR WHERE KLUCZ = ?", {Variant(duty)})
                       .AsDateTime();
        }
        ok = ok && m.Click("OK");
        if (!ok) {
            ADD_FAILURE() << m.Captions().join("\n").toStdString();
            w->close();
        }
    });
    std::string units;
    KROK(d.ClickAndPick("Do dozodoru", "Gabinet lekarza rodzinnego"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = ? AND DYZUR = ? AND NA_KIEDY = ? AND STAN = 'D'",
                    {Variant(patient), Variant(duty), Variant::FromDateTime(when)})
                  .AsInteger(),
              1);
    // The booking on the order list, its time as the database holds it.
    KROK(d.ClickCell("Gdzie", QStringLiteral("Gabinet lekarza rodzinnego")) ||
         d.ClickCell("Zlecenie", QStringLiteral("Do realizacji")));
    EXPECT_EQ(d.Text("Na kiedy").toStdString(),
              Value("SELECT LEFT(CAST(CAST(? AS TIMESTAMP) AS VARCHAR(30)), 16) FROM RDB$DATABASE",
                    {Variant::FromDateTime(when)})
                  .AsString());
    qeltest::SaveScreenshot(window.get(), "dzien-zlecenia.png");

    // The history printout's window, with its print and preview buttons
    // reachable.
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Click("Drukuj"));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    for (const char* przycisk : {"Podgląd", "Zapisz jako PDF"}) {
        QString why;
        EXPECT_NE(d.Find(przycisk, &why), nullptr) << why.toStdString();
    }
    EXPECT_EQ(interaction->errors, std::vector<std::string>());

    // The statistics of the office: their window, its choices and its print
    // buttons.
    KROK(d.Menu({"Drukowanie", "Pacjenci i zestawienia ruchu chorych"}));
    qeltest::SaveScreenshot(window.get(), "dzien-zestawienia.png");
    for (const char* przycisk : {"Podgląd", "Zapisz jako PDF", "Wybierz"}) {
        QString why;
        EXPECT_NE(d.Find(przycisk, &why), nullptr) << why.toStdString();
    }
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
}

} // namespace
