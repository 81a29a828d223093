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
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFirebird.h"

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include <QApplication>
#include <QDate>
#include <QPlainTextEdit>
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

// The demo report of the tests' data folder as a stored monthly message of
// this month (its free dates included).
std::string RaportDemo()
{
    std::ifstream in(std::string(QEL_SOURCE_DIR) + "/MODULES/NFZ/kolejki/tests/data/lox_6_1_7_raport.xml",
                     std::ios::binary);
    std::ostringstream xml;
    xml << in.rdbuf();
    return xml.str();
}

void ZapiszKomunikat(Transaction& tr, int klucz, int numer, const std::string& rodzaj, const std::string& xml)
{
    const QDate dzis = QDate::currentDate();
    ExecuteSql(tr,
               "INSERT INTO KOMUNIKACJANFZ (KLUCZ, TYP, KIERUNEK, NUMER, ROK, MIESIAC, RODZAJ_NALICZEN, NAZWAPLIKU, "
               "XML) VALUES (?, 'LIOCZ', 'W', ?, ?, ?, ?, ?, ?)",
               {Variant(static_cast<std::int64_t>(klucz)), Variant(static_cast<std::int64_t>(numer)),
                Variant(static_cast<std::int64_t>(dzis.year())), Variant(static_cast<std::int64_t>(dzis.month())),
                Variant(rodzaj), Variant("C:\\NFZ\\LOX_" + std::to_string(numer) + ".XML"), Variant(xml)});
}

// The demo's clinic queue current in the previous month (the period the
// printout opens with): the two orders performed yesterday, and the order of
// the central waiting list when it was entered before this month (on a
// month's first days). Its entry day is read from the demo.
std::vector<std::string> KolejkaPoprzedniegoMiesiaca(TDateTime wpisaneNaListeCentralna)
{
    std::vector<std::string> w{"Grabowska Irena / B / W", "Pawlak Marek / B / W"};
    if (wpisaneNaListeCentralna > 0 && DateOf(wpisaneNaListeCentralna) < FirstDayOfMonth(Today()))
        w.push_back("Zieliński Marek / B / D");
    return w;
}

TDateTime WpisaneNaListeCentralna(Transaction& tr)
{
    const Variant data = QueryValue(tr, "SELECT FIRST 1 DATA FROM ZLECENIA WHERE W_KOLEJCE = 'K' AND STAN = 'D' "
                                        "AND ID_KOLCE IS NOT NULL");
    return data.IsNull() ? 0 : data.AsDateTime();
}

// Runs work on the demo's main database before the desk logs in.
std::function<void(const std::string&)> PrzedLogowaniem(std::function<void(Transaction&)> praca)
{
    return [praca](const std::string& folder) {
        ConnectionOptions o;
        o.database = folder + "/" + kDemoMainFile;
        Connection c(o);
        c.Connect();
        Transaction tr(c);
        praca(tr);
        tr.Commit();
    };
}

// The printout opened without an argument (every printout offered), the
// receptionist's rights read as the opener reads them.
std::unique_ptr<TprnKolejkiOczekujacych> OtworzBezArgumentu()
{
    auto f = std::make_unique<TprnKolejkiOczekujacych>();
    f->SetUserRights();
    f->Install();
    f->resize(1300, 700);
    f->show();
    return f;
}

struct KolejkiDemo : ::testing::Test {
    test::DemoDeskSession desk;
    TprnKolejkiOczekujacych* f = nullptr;
    TDateTime wpisane = 0;

    void SetUp() override
    {
        desk.PrzedLogowaniem = PrzedLogowaniem([this](Transaction& tr) { wpisane = WpisaneNaListeCentralna(tr); });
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
    EXPECT_EQ(Wiersze(*f), KolejkaPoprzedniegoMiesiaca(wpisane));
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

// The saved conditions of the queue list are offered on the SQL page; a
// chosen one narrows the list through the read-only runner; one that is not
// a plain condition is refused with its message and the list left empty.
// The receptionist may not write conditions: the text is read-only for her.
TEST(KolejkiDemoWarunki, ASavedConditionRunsOnlyThroughTheRunner)
{
    test::DemoDeskSession desk;
    TDateTime wpisane = 0;
    desk.PrzedLogowaniem = PrzedLogowaniem([&wpisane](Transaction& tr) {
        wpisane = WpisaneNaListeCentralna(tr);
        ExecuteSql(tr,
                   "INSERT INTO WARUNKI_FR (KLUCZ, RODZAJ, NAZWA, OPIS, WARUNEK) VALUES (9101, 'KOLEJKI', "
                   "'Tylko Pawlak', 'Jeden pacjent', 'Q.NAZWISKO = ''Pawlak''')");
        ExecuteSql(tr,
                   "INSERT INTO WARUNKI_FR (KLUCZ, RODZAJ, NAZWA, WARUNEK) VALUES (9102, 'KOLEJKI', "
                   "'Usuwanie', '1 = 1; DELETE FROM ZLECENIA')");
        // Another list's condition is not offered here.
        ExecuteSql(tr,
                   "INSERT INTO WARUNKI_FR (KLUCZ, RODZAJ, NAZWA, WARUNEK) VALUES (9103, 'WKZ', 'Deklaracje', "
                   "'1 = 1')");
    });
    ASSERT_EQ(desk.Start("demo-kolejki-warunki"), "");
    ASSERT_TRUE(DriverOkien().Menu({"Drukowanie zestawień", "Kolejki oczekujących"}));
    auto* f = qobject_cast<TprnKolejkiOczekujacych*>(desk.window->OknoFormy("TprnKolejkiOczekujacych"));
    ASSERT_NE(f, nullptr);
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Warunek SQL"));
    QString dlaczego;
    auto* tekst = qobject_cast<QPlainTextEdit*>(d.Find("Treść warunku", &dlaczego));
    ASSERT_NE(tekst, nullptr) << dlaczego.toStdString();
    EXPECT_TRUE(tekst->isReadOnly());
    QStringList oferowane;
    qeltest::WhenPopup([&](QWidget* menu) {
        for (QAction* a : menu->actions())
            oferowane << a->text();
        menu->close();
    });
    ASSERT_TRUE(d.Click("Warunki SQL"));
    EXPECT_EQ(oferowane, (QStringList{"Tylko Pawlak", "Usuwanie"}));

    ASSERT_TRUE(d.ClickAndPick("Warunki SQL", "Tylko Pawlak"));
    EXPECT_EQ(d.Text("Nazwa warunku"), "Tylko Pawlak");
    EXPECT_EQ(tekst->toPlainText(), "Q.NAZWISKO = 'Pawlak'");
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Wiersze(*f), std::vector<std::string>{"Pawlak Marek / B / W"});
    EXPECT_TRUE(qeltest::SaveScreenshot(desk.window.get(), "vovarevared-kolejki-warunek-sql.png"));

    ASSERT_TRUE(d.ClickAndPick("Warunki SQL", "Usuwanie"));
    ASSERT_TRUE(d.Click("Podgląd"));
    ASSERT_EQ(desk.interaction->errors.size(), 1u);
    EXPECT_EQ(desk.interaction->errors[0].rfind("Warunek SQL", 0), 0u) << desk.interaction->errors[0];
    EXPECT_EQ(Wiersze(*f), std::vector<std::string>{});

    desk.interaction->errors.clear();
    ASSERT_TRUE(d.Click("Wyczyść pole warunku"));
    EXPECT_EQ(d.Text("Nazwa warunku"), "");
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Wiersze(*f), KolejkaPoprzedniegoMiesiaca(wpisane));
    f->close();
    QApplication::processEvents();
}

// The confirmations of the stored monthly reports: the report of the month
// with its lists and the persons under each list.
TEST(KolejkiDemoPotwierdzenia, TheStoredReportPrintsWithItsPersons)
{
    test::DemoDeskSession desk;
    const std::string xml = RaportDemo();
    ASSERT_FALSE(xml.empty());
    desk.PrzedLogowaniem = PrzedLogowaniem([&xml](Transaction& tr) { ZapiszKomunikat(tr, 9001, 12, "M", xml); });
    ASSERT_EQ(desk.Start("demo-kolejki-potwierdzenia"), "");
    auto f = OtworzBezArgumentu();
    EXPECT_EQ(Raporty(f.get()),
              (std::vector<std::string>{"Potwierdzenia kolejek oczekujących",
                                        "Potwierdzenia kolejek oczekujących - z wykazem osób",
                                        "Potwierdzenia kolejek oczekujących - z informacją o wolnych terminach",
                                        "Kolejki oczekujących do szpitala", "Kolejki oczekujących do dozodorów"}));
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
    // Without the persons: the same lists, no person under them.
    ASSERT_TRUE(d.ClickTreeItem("Potwierdzenia kolejek oczekujących"));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    const std::string bezOsob = test::PrivateTempDir() + "/potwierdzenia-bez-osob.pdf";
    f->ExportPdf(bezOsob);
    const std::string tekstBezOsob = qeltest::PdfText(QString::fromStdString(bezOsob));
    for (const char* pole : {"Wykaz kolejek oczekujących", "Komunikat nr 12", "il.osób", "Opis potwierdzenia"})
        EXPECT_NE(tekstBezOsob.find(pole), std::string::npos) << pole << "\n" << tekstBezOsob;
    EXPECT_EQ(tekstBezOsob.find("Nowak Anna"), std::string::npos) << tekstBezOsob;
    f->close();
    f.reset();
    QApplication::processEvents();
}

// The confirmations with the first free dates read the messages of the free
// dates; a message whose text does not load is shown as an error and the
// printout goes on with the next one.
TEST(KolejkiDemoPotwierdzenia, TheFreeDatesPrintAndAMessageThatDoesNotLoadIsSkipped)
{
    test::DemoDeskSession desk;
    const std::string xml = RaportDemo();
    ASSERT_FALSE(xml.empty());
    desk.PrzedLogowaniem = PrzedLogowaniem([&xml](Transaction& tr) {
        ZapiszKomunikat(tr, 9001, 11, "T", "<komunikat><lista-kolejki");
        ZapiszKomunikat(tr, 9002, 12, "T", xml);
        // Not a message of the free dates.
        ZapiszKomunikat(tr, 9003, 14, "M", xml);
    });
    ASSERT_EQ(desk.Start("demo-kolejki-terminy"), "");
    auto f = OtworzBezArgumentu();
    DriverOkien d(f.get());
    ASSERT_TRUE(d.ClickTreeItem("Potwierdzenia kolejek oczekujących - z informacją o wolnych terminach"));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(f->WarunkiKomunikatow().TextOf("RodzajDanych"), "'T', 'A'");
    ASSERT_EQ(desk.interaction->errors.size(), 1u);
    EXPECT_FALSE(desk.interaction->errors[0].empty());
    desk.interaction->errors.clear();
    const std::string pdf = test::PrivateTempDir() + "/terminy.pdf";
    f->ExportPdf(pdf);
    EXPECT_EQ(desk.interaction->errors.size(), 1u);
    if (!qeltest::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string tekst = qeltest::PdfText(QString::fromStdString(pdf));
    for (const char* pole : {"Komunikat nr 11", "Komunikat nr 12", "pierwszy wolny", "Data", "12-09-2022",
                             "20-07-2022", "01-07-2022", "Strona 1"})
        EXPECT_NE(tekst.find(pole), std::string::npos) << pole << "\n" << tekst;
    EXPECT_EQ(tekst.find("Komunikat nr 14"), std::string::npos) << tekst;
    f->close();
    f.reset();
    QApplication::processEvents();
}

// The hospital's queue: the unit look-up's kind and the clinic's kind of room
// do not apply, the orders of the hospital ordered by the ordering unit and
// the planned day, each day closed with its count.
TEST(KolejkiDemoSzpitala, TheHospitalsQueuePrintsByTheOrderingUnitAndDay)
{
    test::DemoDeskSession desk;
    TDateTime wpisane = 0;
    desk.PrzedLogowaniem = PrzedLogowaniem([&wpisane](Transaction& tr) {
        wpisane = WpisaneNaListeCentralna(tr);
        ExecuteSql(tr,
                   "INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, NA_KIEDY, WYK_DATA, "
                   "PROCEDURA, CHOROBA, PRZYPADEK, NR_KOLEJKI, W_KOLEJCE, W_AP_KOLCE, ID_KOLCE, "
                   "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ, UTWORZYL, UTWORZONO) SELECT NEXT VALUE FOR "
                   "GEN_ZLECENIA, PACJENT, 'C', STAN, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, NA_KIEDY, WYK_DATA, PROCEDURA, "
                   "CHOROBA, PRZYPADEK, NR_KOLEJKI + 100, W_KOLEJCE, W_AP_KOLCE, 'SZP-14', DOK_UBEZP_TYP_INSTYTUCJI, "
                   "DOK_UBEZP_ODDZIAL_NFZ, UTWORZYL, UTWORZONO FROM ZLECENIA WHERE ID_KOLCE = 'POZ-14'");
    });
    ASSERT_EQ(desk.Start("demo-kolejki-szpitala"), "");
    auto f = OtworzBezArgumentu();
    DriverOkien d(f.get());
    ASSERT_TRUE(d.ClickTreeItem("Kolejki oczekujących do szpitala"));
    EXPECT_FALSE(d.Find("Typ dozodoru"));
    EXPECT_TRUE(d.Find("Aktualne w okresie"));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Wiersze(*f), std::vector<std::string>{"Grabowska Irena / C / W"});
    EXPECT_EQ(f->WarunkiKolejek().TextOf("TypKolejki"), "C");
    EXPECT_EQ(f->WarunkiKolejek().TextOf("Order"), "ZL.zlc_zaklad, ZL.Na_kiedy, ZL.Rok, ZL.Nr_kolejki");
    EXPECT_EQ(f->WarunekZakresu, "");
    const std::string pdf = test::PrivateTempDir() + "/szpital.pdf";
    f->ExportPdf(pdf);
    if (!qeltest::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string tekst = qeltest::PdfText(QString::fromStdString(pdf));
    const std::string dzien = QDate::currentDate().addDays(-1).toString("dd-MM-yyyy").toStdString();
    for (const std::string& linia : {std::string("OCZEKUJĄCY DO SZPITALA"), "Na " + dzien, std::string("Pacjentów : 1"),
                                     std::string("Ostatnia strona 1")})
        EXPECT_NE(tekst.find(linia), std::string::npos) << linia << "\n" << tekst;
    for (const char* pole : {"Grabowska Irena", "Nr kol. NFZ", "MZ"})
        EXPECT_NE(tekst.find(pole), std::string::npos) << pole << "\n" << tekst;
    EXPECT_EQ(tekst.find("Pawlak"), std::string::npos) << tekst;
    EXPECT_EQ(tekst.find("Dni plan"), std::string::npos) << tekst;
    f->close();
    f.reset();
    QApplication::processEvents();
}

} // namespace
