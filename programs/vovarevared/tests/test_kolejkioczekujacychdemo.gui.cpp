// The desk on the demonstration database: the receptionist opens "Kolejki
// oczekujących" from "Drukowanie zestawień" and previews the clinic's queue
// of the demo (pictured as vovarevared-kolejki-oczekujacych-demo.png in
// QEL_SCREENSHOT_DIR, when set); the printout as PDF; the template's saved
// condition through the read-only runner.
#include "prnKolejkiOczekujacych.h"
#include "dZlecenia.h"
#include "support/DemoDeskSession.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/TekstPdf.h"
#include "support/QelDemoDatabase.h"
#include "QelFirebird.h"

#include <fstream>
#include <sstream>

#include <QApplication>
#include <QDate>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::MainSchema);

// The previewed list: surname, first name, performing unit and state.
std::vector<std::string> Wiersze(TprnKolejkiOczekujacych& f)
{
    std::vector<std::string> w;
    TQelClientDataSet* ds = f.CurrentReport() ? f.CurrentReport()->MainDataSet : nullptr;
    if (!ds || !ds->Active())
        return w;
    for (ds->First(); !ds->Eof(); ds->Next())
        w.push_back(ds->FieldByName("NAZWISKO").AsString() + " " + ds->FieldByName("IMIE").AsString() + " / " +
                    ds->FieldByName("TYP").AsString() + " / " + ds->FieldByName("STAN").AsString());
    return w;
}

std::vector<std::string> Raporty(QWidget* f)
{
    std::vector<std::string> r;
    for (QTreeWidget* t : f->findChildren<QTreeWidget*>())
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            r.push_back(t->topLevelItem(i)->text(0).toStdString());
    return r;
}

struct KolejkiDemo : ::testing::Test {
    test::DemoDeskSession desk;
    TprnKolejkiOczekujacych* f = nullptr;

    void SetUp() override
    {
        ASSERT_EQ(desk.Start("demo-kolejki"), "");
        ASSERT_TRUE(DriverOkien().Menu({"Drukowanie zestawień", "Kolejki oczekujących"}));
        f = qobject_cast<TprnKolejkiOczekujacych*>(desk.window->OknoFormy("TprnKolejkiOczekujacych"));
        ASSERT_NE(f, nullptr) << (desk.interaction->errors.empty() ? "" : desk.interaction->errors[0]);
    }
    void TearDown() override
    {
        if (f)
            f->close();
        QApplication::processEvents();
    }
};

TEST_F(KolejkiDemo, TheClinicsQueueFromTheMenuPreviewedAndAsPdf)
{
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Zestawienia kolejek oczekujących"));
    EXPECT_EQ(qeltest::OffScreen(desk.window.get()), QStringList());
    // The desk offers the clinic's queues only.
    EXPECT_EQ(Raporty(f), std::vector<std::string>{"Kolejki oczekujących do dozodorów"});
    DriverOkien d(f);
    EXPECT_TRUE(d.Find("Typ dozodoru"));
    EXPECT_TRUE(d.Find("Aktualne w okresie"));
    EXPECT_FALSE(d.Find("Tylko ostatnia wersja komunikatu"));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Wiersze(*f), (std::vector<std::string>{"Grabowska Irena / B / W", "Pawlak Marek / B / W"}));
    // The previous month, as the period's edits show it.
    const QDate poprzedni = QDate::currentDate().addMonths(-1);
    const QDate od(poprzedni.year(), poprzedni.month(), 1);
    const QString okres = QStringLiteral("Aktualne w okresie od %1 do %2")
                              .arg(od.toString("dd-MM-yyyy"), od.addDays(od.daysInMonth() - 1).toString("dd-MM-yyyy"));
    EXPECT_EQ(f->WarunekOkresu, okres.toStdString());
    EXPECT_EQ(f->WarunekZakresu, "Lekarz / pielęgniarka");
    EXPECT_EQ(f->WarunkiKolejek().TextOf("TypKolejki"), "B");
    EXPECT_EQ(f->WarunkiKolejek().TextOf("Order"), "ZL.wyk_zaklad, ZL.Na_kiedy, ZL.Rok, ZL.Nr_kolejki");
    EXPECT_TRUE(qeltest::SaveScreenshot(desk.window.get(), "vovarevared-kolejki-oczekujacych-demo.png"));

    const std::string pdf = test::PrivateTempDir() + "/kolejki.pdf";
    f->ExportPdf(pdf);
    if (!qeltest::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string tekst = qeltest::PdfText(QString::fromStdString(pdf));
    for (const std::string& linia : {std::string("KOLEJKI DO DOZODORÓW"), okres.toStdString(),
                                     std::string("Lekarz / pielęgniarka"), std::string("Ostatnia strona 1")})
        EXPECT_NE(tekst.find(std::string("\n") + linia + "\n"), std::string::npos) << linia << "\n" << tekst;
    for (const char* pole : {"Grabowska Irena", "Pawlak Marek", "Nr kol. NFZ", "Dni plan", "Dni rzecz"})
        EXPECT_NE(tekst.find(pole), std::string::npos) << pole << "\n" << tekst;
}

// The template's condition narrows the list through the read-only runner;
// one that is not a plain condition is refused with its message, nothing
// written and the list left empty.
TEST_F(KolejkiDemo, ASavedConditionRunsOnlyThroughTheRunner)
{
    DriverOkien d(f);
    f->SqlTekst = "Q.NAZWISKO = 'Pawlak'";
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Wiersze(*f), std::vector<std::string>{"Pawlak Marek / B / W"});
    f->SqlTekst = "1 = 1; DELETE FROM ZLECENIA";
    ASSERT_TRUE(d.Click("Podgląd"));
    ASSERT_EQ(desk.interaction->errors.size(), 1u);
    EXPECT_EQ(desk.interaction->errors[0].rfind("Warunek SQL", 0), 0u) << desk.interaction->errors[0];
    EXPECT_EQ(Wiersze(*f), std::vector<std::string>{});
    f->SqlTekst.clear();
    desk.interaction->errors.clear();
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Wiersze(*f), (std::vector<std::string>{"Grabowska Irena / B / W", "Pawlak Marek / B / W"}));
}

// The confirmations of the stored monthly reports: the report of the month
// with its lists and the persons under each list.
TEST(KolejkiDemoPotwierdzenia, TheStoredReportPrintsWithItsPersons)
{
    test::DemoDeskSession desk;
    const QDate dzis = QDate::currentDate();
    desk.PrzedLogowaniem = [dzis](const std::string& folder) {
        std::ifstream in(std::string(QEL_SOURCE_DIR) + "/MODULES/NFZ/kolejki/tests/data/lox_6_1_7_raport.xml",
                         std::ios::binary);
        std::ostringstream xml;
        xml << in.rdbuf();
        ASSERT_FALSE(xml.str().empty());
        ConnectionOptions o;
        o.database = folder + "/" + kDemoMainFile;
        Connection c(o);
        c.Connect();
        Transaction tr(c);
        ExecuteSql(tr,
                   "INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, KIERUNEK, NUMER, ROK, MIESIAC, RODZAJ_NALICZEN, NAZWAPLIKU, "
                   "XML) VALUES (9001, 'LIOCZ', 'W', 12, ?, ?, 'M', 'C:\\NFZ\\LOX_12.XML', ?)",
                   {Variant(static_cast<std::int64_t>(dzis.year())), Variant(static_cast<std::int64_t>(dzis.month())),
                    Variant(xml.str())});
        tr.Commit();
    };
    ASSERT_EQ(desk.Start("demo-kolejki-potwierdzenia"), "");
    auto f = std::make_unique<TprnKolejkiOczekujacych>();
    // Opened without an argument: every printout offered, the receptionist's
    // rights read as the opener reads them.
    f->SetUserRights();
    f->Install();
    f->resize(1300, 700);
    f->show();
    EXPECT_EQ(Raporty(f.get()), (std::vector<std::string>{"Potwierdzenia kolejek oczekujących",
                                                          "Potwierdzenia kolejek oczekujących - z wykazem osób",
                                                          "Kolejki oczekujących do szpitala",
                                                          "Kolejki oczekujących do dozodorów"}));
    DriverOkien d(f.get());
    ASSERT_TRUE(d.ClickTreeItem("Potwierdzenia kolejek oczekujących - z wykazem osób"));
    EXPECT_TRUE(d.Find("Tylko ostatnia wersja komunikatu"));
    EXPECT_FALSE(d.Find("Typ dozodoru"));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(f->WarunkiKomunikatow().TextOf("Typ"), "LIOCZ");
    EXPECT_EQ(f->WarunkiKomunikatow().TextOf("RodzajDanych"), "'M', 'A'");
    const std::string pdf = test::PrivateTempDir() + "/potwierdzenia.pdf";
    f->ExportPdf(pdf);
    if (!qeltest::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string tekst = qeltest::PdfText(QString::fromStdString(pdf));
    for (const char* pole : {"Wykaz kolejek oczekujących", "Komunikat nr 12", "Nowak Anna", "80010112340"})
        EXPECT_NE(tekst.find(pole), std::string::npos) << pole << "\n" << tekst;
    f->close();
    f.reset();
    QApplication::processEvents();
}

} // namespace
