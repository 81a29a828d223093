// The desk's "Grupowa obsługa systemu e-WUŚ" on the demonstration database
// against the fake NFZ broker on 127.0.0.1 (which validates every request
// against the published schemas): the receptionist chooses the demo NFZ
// installation she has a login of, runs the check of today's bookings, and
// the window is saved as wrkGrupowyEWUS-demo.png (in QEL_SCREENSHOT_DIR,
// when set). The mother answered this morning is left out; the newborn goes
// under her father's PESEL.
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoEwus.h"
#include "UpdaterDemoRejestracja.h"
#include "UpdaterDemoWspolne.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "dUzytkownicy.h"
#include "prgVovarevared.h"
#include "support/DemoLoginyNFZ.h"
#include "support/DriverOkien.h"
#include "support/FakeBroker.h"
#include "support/QtTestApp.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeBroker;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// Chooses the main schema once, before the first test runs.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
// GoogleTest takes ownership of the environment and deletes it, so nothing here may.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

// Runs the whole path from the desk's login and menu to the stored answers. What the window showed
// is collected while it is open, and the database is read only after the desk is gone; the
// comparisons follow at the end.
TEST(GrupowyEwusDemo, TheDemoInstallationsLoginChecksTodaysBookings)
{
    const std::string folder = test::PrivateTempDir() + "/demo-ewus";
    const std::string password = GenerateDemoPassword();
    const std::string failure = test::MakeDemoCopy(folder, password);
    ASSERT_TRUE(failure.empty()) << failure;

    // The fake knows the receptionist's logins as the demo stored them.
    FakeBroker fake;
    test::PoznajLoginyNFZRecepcji(folder, fake);
    ConnectionOptions options;
    options.database = folder + "/" + kDemoMainFile;
    // One answer serves two bookings, since the newborn is asked about under the same PESEL as her
    // father.
    fake.AnswerEwus(kDemoEwusPesel, FakeBroker::EwusKinds().at("ubezpieczony"));
    // Has to come before FormCreate below, which is given the system.ini of this folder.
    test::BrokerWIni(folder, fake);

    auto interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{true}, true);
    // Put in place before the desk exists, so that its messages land in interaction->errors; the
    // previous one is restored after the desk's block ends.
    auto previous = SetUserInteraction(interaction);
    std::vector<std::string> uwagi, wiersze;
    QStringList instalacje;
    {
        TprgVovarevared window;
        // Showing the window must not start a login by itself: AskLogin is set first and actLogin
        // is executed explicitly.
        window.LoginOnFirstShow = false;
        window.FormCreate({folder + "/system.ini"});
        TdmDataBase dataBase;
        TdmSystem system(dataBase);
        // The registered pointer refers to a local of this block, hence the reset to null at its
        // end, while the object still lives.
        SetDmSystem(&system);
        // Stands in for the login dialog: fills in the name and the typed password, and true means
        // the user confirmed.
        window.AskLogin = [&](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                              std::string&) {
            login = kDemoReceptionistLogin;
            typed = password;
            return true;
        };
        window.move(0, 0);
        window.resize(1366, 740);
        window.show();
        ASSERT_TRUE(window.actLogin->Execute());
        ASSERT_TRUE(window.FConnected) << (interaction->errors.empty() ? "" : interaction->errors[0]);
        // Registered before the menu is used, because the menu call does not return until the
        // modal window closes. The lambda therefore has to close the window itself, as its last
        // step.
        qeltest::WhenModal([&](QWidget* okno) {
            qeltest::DriverOkien m(okno);
            auto* lista = okno->findChild<QComboBox*>("cbInstalacja");
            for (int i = 0; i < lista->count(); ++i)
                instalacje << lista->itemText(i);
            // The start of the caption is enough to choose by; the full item also carries the
            // branch name, "(Małopolska)".
            EXPECT_TRUE(m.Choose("Instalacja NFZ", "06 : 060/000123"));
            EXPECT_TRUE(m.Click("Wykonaj", "QPushButton"));
            // Remarks carry the time of the run, which differs each time. "dd-mm-yyyy hh:mm >
            // Pobieranie danych" is reduced to "Pobieranie danych"; a line without such a prefix
            // stays as it is.
            static const QRegularExpression czas("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d > ");
            for (QString l : okno->findChild<QPlainTextEdit*>("Uwagi")->toPlainText().split('\n'))
                uwagi.push_back(l.remove(czas).toStdString());
            EXPECT_TRUE(m.ClickCell("PESEL", QString::fromLatin1(kDemoEwusPesel)));
            EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty()) << qeltest::WindowsOffScreen().join("; ").toStdString();
            EXPECT_TRUE(qeltest::SaveScreenshot(okno, "wrkGrupowyEWUS-demo.png"));
            EXPECT_TRUE(m.Click("Zamknij", "QPushButton"));
        });
        qeltest::DriverOkien d;
        ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Grupowa obsługa systemu e-WUŚ"}));
        EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
        window.actLogout->Execute();
        SetDmSystem(nullptr);
    }
    SetUserInteraction(previous);
    {
        // A separate connection sees only what the desk has committed, so the rows found here were
        // really saved.
        Connection c(options);
        c.Connect();
        Transaction tr(c, {TransactionMode::ReadOnly});
        Statement st(tr, "SELECT p.NAZWISKO, p.IMIE, o.TEST_CWU FROM ODPOWIEDZI_EWUS o JOIN PACJENCI p ON p.KLUCZ = "
                         "o.PACJENT WHERE o.DATA_CWU >= CURRENT_DATE ORDER BY p.NAZWISKO, p.IMIE");
        {
            // The inner block closes the result set before the transaction is committed.
            ResultSet rs = st.Open();
            while (rs.Next())
                wiersze.push_back(rs.Value(0u).AsString() + " " + rs.Value(1u).AsString() + "|" +
                                  rs.Value(2u).AsString());
        }
        tr.Commit();
        c.Disconnect();
    }
    // The list opens with an empty item, so no installation is preselected by name, followed by
    // the only one she has a login for.
    EXPECT_EQ(instalacje, (QStringList{QString(), "06 : 060/000123 (Małopolska)"}));
    // The practice's other bookings of the day are people the fake broker
    // does not know.
    const std::string gabinet = " --> brak w wykazie ubezpieczonych (Gabinet lekarza rodzinnego)";
    // After four progress lines the remarks name only the patients not found in the register;
    // those confirmed as insured get no line, which is why the father and the daughter are missing
    // here.
    EXPECT_EQ(uwagi, (std::vector<std::string>{"Weryfikacja w e-WUŚ zapisanych na dzisiaj pacjentów przychodni",
                                               "Pobieranie danych", "Weryfikacja w e-WUŚ", "Zapamietywanie wyników",
                                               "- 91022867870 Lewandowski Tomasz" + gabinet,
                                               "- 90092301536 Mazur Tomasz" + gabinet,
                                               "- 78041202466 Sikora Teresa" + gabinet}));
    // Answered today: the mother before the run (not checked again), the
    // father and the daughter (under his PESEL) and the others now.
    EXPECT_EQ(wiersze, (std::vector<std::string>{"Kamińska Ewa|11", "Kamińska Natalia|11", "Kamiński Tomasz|11",
                                                 "Lewandowski Tomasz|0", "Mazur Tomasz|0", "Sikora Teresa|0",
                                                 "Wójcik Helena|11"}));
    std::vector<std::string> logowania;
    // Every request has to match the schemas, but only login requests are recorded. A login made
    // with other credentials would show up as "?".
    for (const FakeBroker::Seen& z : fake.Requests()) {
        EXPECT_TRUE(z.schemaErrors.empty()) << z.element;
        if (z.element == "login")
            logowania.push_back(z.body.find(kDemoEwusInstallationLogin) != std::string::npos ? "instalacja" : "?");
    }
    // Exactly one entry: the run logs in once, with the installation's login, and checks all the
    // patients in that session.
    EXPECT_EQ(logowania, (std::vector<std::string>{"instalacja"}));
}

} // namespace
