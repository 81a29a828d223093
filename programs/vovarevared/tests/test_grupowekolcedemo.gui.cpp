// The desk's "Grupowa obsługa systemu AP-KOLCE" on the demonstration
// database against the fake NFZ broker on 127.0.0.1 (which validates every
// request against the broker's published schemas): the receptionist sends
// the queued visits performed yesterday, each listed on the remarks page
// and stamped as performed; the window is saved as wrkAP_KOLCE-demo.png (in
// QEL_SCREENSHOT_DIR, when set).
#include "QelDates.h"
#include "QelFirebird.h"
#include "support/DemoDeskSession.h"
#include "support/DeskWindowTest.h"
#include "support/DemoLoginyNFZ.h"
#include "support/DriverOkien.h"
#include "support/FakeBroker.h"
#include "support/QtTestApp.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeBroker;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::MainSchema);

TEST(GrupoweKolceDemo, YesterdaysPerformedVisitsAreSentToTheCentralList)
{
    // The fake knows the receptionist's NFZ logins as the demo stored them.
    FakeBroker fake;
    fake.AnswerService("aktHarmPac", "<m:odp xmlns:m=\"urn:kolce:odp\"><m:message_ext status=\"OK\" "
                                     "text=\"POZ-1\"/></m:odp>");
    std::string folder;
    std::vector<std::string> uwagi;
    {
        test::DemoDeskSession sesja;
        sesja.PrzedLogowaniem = [&fake](const std::string& kopia) {
            test::PoznajLoginyNFZRecepcji(kopia, fake);
            test::BrokerWIni(kopia, fake);
        };
        const std::string blad = sesja.Start("demo-kolce");
        ASSERT_EQ(blad, "");
        qeltest::WhenModal([&](QWidget* okno) {
            qeltest::DriverOkien m(okno);
            EXPECT_TRUE(m.Click("Wykonane wizyty w okresie"));
            EXPECT_TRUE(m.Click("Wyślij dane do kolejek centralnych", "QPushButton"));
            // The remarks can be printed and saved.
            EXPECT_TRUE(m.Find("Do pliku", nullptr, "QPushButton"));
            EXPECT_TRUE(m.Find("Drukuj", nullptr, "QPushButton"));
            for (const QString& l : okno->findChild<QPlainTextEdit*>("Uwagi")->toPlainText().split('\n'))
                uwagi.push_back(l.toStdString());
            EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty()) << qeltest::WindowsOffScreen().join("; ").toStdString();
            EXPECT_TRUE(qeltest::SaveScreenshot(okno, "wrkAP_KOLCE-demo.png"));
            EXPECT_TRUE(m.Click("Zamknij", "QPushButton"));
        });
        qeltest::DriverOkien d;
        ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Grupowa obsługa systemu AP-KOLCE"}));
        EXPECT_EQ(sesja.interaction->errors, std::vector<std::string>{});
        folder = sesja.Folder();
    }

    ConnectionOptions options;
    options.database = folder + "/" + kDemoMainFile;
    std::vector<std::string> stany;
    {
        Connection c(options);
        c.Connect();
        Transaction tr(c, {TransactionMode::ReadOnly});
        Statement st(tr, "SELECT p.NAZWISKO, z.W_AP_KOLCE FROM ZLECENIA z JOIN PACJENCI p ON p.KLUCZ = z.PACJENT "
                         "WHERE z.W_KOLEJCE = 'K' AND z.STAN = 'W' ORDER BY p.NAZWISKO");
        {
            ResultSet rs = st.Open();
            while (rs.Next())
                stany.push_back(rs.Value(0u).AsString() + "|" + rs.Value(1u).AsString());
        }
        tr.Commit();
        c.Disconnect();
    }
    const std::string wczoraj = FormatDateTime("dd-mm-yyyy", Today() - 1);
    EXPECT_EQ(uwagi, (std::vector<std::string>{
                         "WYSŁANO -> Grabowska Irena(80010112340), Gabinet lekarza rodzinnego, " + wczoraj,
                         "WYSŁANO -> Pawlak Marek(02270803624), Gabinet lekarza rodzinnego, " + wczoraj,
                     }));
    EXPECT_EQ(stany, (std::vector<std::string>{"Grabowska|W", "Pawlak|W"}));
    for (const FakeBroker::Seen& z : fake.Requests())
        EXPECT_TRUE(z.schemaErrors.empty()) << z.element;
}

} // namespace
