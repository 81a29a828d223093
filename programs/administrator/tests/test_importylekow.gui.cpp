// The drug imports of the administration program on a fresh copy of the
// demo, from the "Słowniki" menu. "Import produktów leczniczych": the run
// enabled only with a file, the golden register imported, a file gone by the
// run refused with "Brak podanego pliku", and "Przerwij" during a long run
// keeping the previous rows. "Bazy leków": a file lacking the kind's
// columns names them and leaves the run disabled, the kind chosen by its
// button, the run storing the list with its remarks and its time.
#include "AdministratorTest.h"
#include "GenerowanyRejestr.h"
#include "tmpQelImportForm.h"
#include "wImportRejestru.h"
#include "support/WindowTestHelpers.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <cstdio>

#include <QDate>

namespace {

// Runs a test as SYSDBA with the file dialog replaced by a function that returns chosen_. A test
// sets chosen_, then clicks "Plik z danymi"; the window learns of a new file only through that
// click.
class ImportyLekowTest : public AdministratorTest {
protected:
    void SetUp() override
    {
        AdministratorTest::SetUp();
        SysdbaPassword();
        // The chooser is shared by all import windows, so the one found here is kept for TearDown
        // to put back.
        previousChooser_ = TqelImportForm::WybierzPlik();
        // The function reads chosen_ at the moment of the call, not now, so one open window can be
        // given several files in turn. It holds this fixture's pointer and must not outlive it.
        TqelImportForm::WybierzPlik() = [this](const std::string&, const std::string&) { return chosen_; };
        Login("SYSDBA");
    }
    void TearDown() override
    {
        TqelImportForm::WybierzPlik() = previousChooser_;
        AdministratorTest::TearDown();
    }
    std::string Text(const std::string& sql)
    {
        // A NULL comes back as the empty string, so a check against "" cannot tell a NULL from an
        // empty text.
        const Variant v = Value(sql);
        return v.IsNull() ? std::string() : v.AsString();
    }
    std::string Products()
    {
        // Gives the whole table as one line, such as "S:9/91/5900000000091" for product 9, package
        // 91. The inner ORDER BY makes the text comparable, and TRIM takes off column padding. A
        // NULL in any part would make W NULL, and LIST leaves such rows out.
        return Text("SELECT CAST(LIST(W, ' ') AS VARCHAR(8000)) FROM (SELECT TYP || ':' || TRIM(IDPROD) || '/' || "
                    "TRIM(IDOPAK) || '/' || TRIM(EAN) AS W FROM PRODUKTY_LECZNICZE ORDER BY TYP, IDPROD, IDOPAK)");
    }
    void Open(const QString& entry, const std::function<void(QWidget*, DriverOkien&)>& step)
    {
        bool ran = false;
        // Registered before the menu is used, because the menu call does not return while the
        // modal window is open; step therefore runs inside d.Menu(). A failed ASSERT in step
        // leaves step alone, so the close below still happens and the test cannot hang on the
        // window.
        qeltest::WhenModal([&](QWidget* w) {
            ran = true;
            DriverOkien d(w);
            EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
            step(w, d);
            w->close();
        });
        DriverOkien d;
        ASSERT_TRUE(d.Menu({"Słowniki", entry})) << Messages();
        // Catches a menu entry that was found but opened no window, in which case none of the
        // checks in step took place.
        ASSERT_TRUE(ran) << Messages();
    }
    // Clicks "Przerwij" once a label reads `at` during the run of `button`.
    void Interrupted(QWidget* w, DriverOkien& d, const QString& at, const QString& button)
    {
        QTimer przerwanie;
        bool przerwano = false;
        // A zero interval fires whenever events are processed, so the labels are looked at each
        // time the run lets the window repaint.
        przerwanie.setInterval(0);
        QObject::connect(&przerwanie, &QTimer::timeout, [&] {
            const auto labels = w->findChildren<QLabel*>();
            if (!przerwano && std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == at; })) {
                // Set before the click, since the click may process events and bring this same
                // function in again.
                przerwano = true;
                EXPECT_TRUE(d.Click("Przerwij"));
            }
        });
        przerwanie.start();
        // Returns when the run is over; the timer has to be started before it.
        EXPECT_TRUE(d.Click(button)) << Messages();
        przerwanie.stop();
        // Fails if the run ended without the awaited text being seen, which would leave the
        // interruption untested.
        EXPECT_TRUE(przerwano);
    }

    std::string chosen_;

private:
    std::function<std::string(const std::string&, const std::string&)> previousChooser_;
};

} // namespace

namespace {

// The sample register with its permit dates moved to the days around today:
// one permit ending tomorrow (still valid) and one ending today (expired).
std::string RejestrNaDzis()
{
    // Binary on reading and writing, so the bytes of the sample stay as they are apart from the
    // dates.
    std::ifstream in(std::string(QEL_TEST_DATA_DIR) + "/rejestr_produktow.xml", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    std::string xml = s.str();
    const QDate dzis = QDate::currentDate();
    // The quotes belong to the searched text, so just a complete quoted date is replaced.
    for (const auto& [stara, nowa] : {std::pair{std::string("\"2026-12-29\""), dzis.addDays(1)},
                                      std::pair{std::string("\"2026-12-28\""), dzis}}) {
        const std::string data = "\"" + nowa.toString("yyyy-MM-dd").toStdString() + "\"";
        // The search goes on behind the inserted date. On a day when the new date equals the old
        // one, starting again at i would find it for ever.
        for (auto i = xml.find(stara); i != std::string::npos; i = xml.find(stara, i + data.size()))
            xml.replace(i, stara.size(), data);
    }
    const std::string plik = test::PrivateTempDir() + "/rejestr_produktow.xml";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(plik, std::ios::binary) << xml;
    return plik;
}

} // namespace

TEST_F(ImportyLekowTest, TheRegisterIsImportedFromTheChosenFileAndPrzerwijKeepsThePreviousRows)
{
    Exec("DELETE FROM PRODUKTY_LECZNICZE");
    // A row of another TYP than the imported ones; it has to survive all three runs.
    Exec("INSERT INTO PRODUKTY_LECZNICZE (IDPROD, IDOPAK, EAN, TYP) VALUES ('9', '91', '5900000000091', 'S')");
    const std::string huge = test::PrivateTempDir() + "/rpl.xml";
    test::ZapiszRejestrProduktow(huge, 3000);
    std::vector<std::string> opened;
    const auto previousOpener = TwrkImportRejestru::OtworzAdres();
    // Records addresses instead of starting a browser. It refers to the local vector, so the
    // previous opener is put back before the test ends.
    TwrkImportRejestru::OtworzAdres() = [&](const std::string& a) { opened.push_back(a); };
    Open("Import produktów leczniczych", [&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Import produktów leczniczych"));
        auto* link = w->findChild<QLabel*>("lblAdres");
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->text(), QStringLiteral("<a href=\"https://rejestry.ezdrowie.gov.pl/registry/rpl\" "
                                               "style=\"color:navy\"><i>https://rejestry.ezdrowie.gov.pl/registry/rpl"
                                               "</i></a>"));
        // Only a web address goes to the system's browser.
        for (const char* a : {"https://rejestry.ezdrowie.gov.pl/registry/rpl", "file:///etc/passwd",
                              "javascript:alert(1)", "http://rejestry.ezdrowie.gov.pl/a"})
            emit link->linkActivated(QString::fromUtf8(a));
        EXPECT_EQ(opened, (std::vector<std::string>{"https://rejestry.ezdrowie.gov.pl/registry/rpl",
                                                    "http://rejestry.ezdrowie.gov.pl/a"}));
        QString reason;
        EXPECT_EQ(d.Find("Importuj dane", &reason), nullptr);
        // The sample's permits end the day after and the day of the day it
        // was written; the import runs today, so the sample is dated again.
        chosen_ = RejestrNaDzis();
        ASSERT_TRUE(d.Click("Plik z danymi"));
        EXPECT_EQ(w->findChild<QLineEdit*>("edPlik")->text(), QString::fromStdString(chosen_));
        ASSERT_TRUE(d.Click("Importuj dane")) << Messages();
        auto* f = qobject_cast<TqelWorkForm*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->CounterLabel()->text(), QStringLiteral("Wykonano : 3"));
        EXPECT_EQ(f->Uwagi(), QString());
        // The list is compared whole: the first run gave this one message and no other.
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Koniec"});
        test::Picture(*w, "import-produktow-leczniczych");

        chosen_ = huge;
        ASSERT_TRUE(d.Click("Plik z danymi"));
        Interrupted(w, d, "Wykonano : 1000", "Importuj dane");
        EXPECT_EQ(f->Uwagi(), QStringLiteral("Przerwanie użytkownika - zapisy anulowano"));

        // Removed after it was chosen, so the window still holds the path and the file is missed
        // at the run itself.
        std::remove(huge.c_str());
        ASSERT_TRUE(d.Click("Importuj dane"));
        EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak podanego pliku"});
    });
    TwrkImportRejestru::OtworzAdres() = previousOpener;
    // The three P rows come from the first run. The interrupted and the refused run changed
    // nothing.
    EXPECT_EQ(Products(),
              "P:100/1001/5909990733828 P:100/1002/0000000000000 P:400/4001/5900000000400 S:9/91/5900000000091");
}

TEST_F(ImportyLekowTest, ADrugListNeedsTheColumnsOfItsKindAndIsStoredWithItsRemarksAndTime)
{
    Exec("DELETE FROM BAZYL_KODY WHERE TYP = 'BAZYL'");
    // Code 0009 is absent from the rows expected at the end, which shows that the import replaces
    // the list and does not add to it.
    Exec("INSERT INTO BAZYL_KODY (TYP, BAZYL, LP, NAZWA) VALUES ('BAZYL', '0009', 1, 'Wycofany')");
    Open("Import baz leków", [&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Bazy leków"));
        const auto radios = w->findChildren<QRadioButton*>();
        // Has to stop the test on a wrong count, as back() on an empty list is undefined.
        ASSERT_EQ(radios.size(), 4);
        EXPECT_TRUE(radios.back()->isChecked());
        EXPECT_EQ(radios.back()->text(), QStringLiteral("MZ - refundacja"));
        EXPECT_EQ(d.Find("Schemat"), nullptr);
        // A file of the basic list, opened while the refund kind is still selected, so the check
        // of columns must fail.
        chosen_ = std::string(QEL_TEST_DATA_DIR) + "/bazyl_podstawowa.csv";
        ASSERT_TRUE(d.Click("Plik z danymi"));
        auto* f = qobject_cast<TqelWorkForm*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Uwagi(), QStringLiteral("Brak pola -> NAZWA_MN\nBrak pola -> KOD\nBrak pola -> OBOWIAZUJE\n"
                                             "Brak pola -> GR_LIMIT\nBrak pola -> NZW_LIMIT\nBrak pola -> Z_WSKAZAN\n"
                                             "Brak pola -> Z_WSKAZAN1\nBrak pola -> ODPLATNOSC\nBrak pola -> CENA_ZBYT\n"
                                             "Brak pola -> CENA_DET\nBrak pola -> FIN_LIMIT\nBrak pola -> DOPLATA"));
        QString reason;
        EXPECT_EQ(d.Find("Wczytaj dane", &reason), nullptr);
        // The BLOZ kind reads a text file in Mazovia.
        ASSERT_TRUE(d.Click("Kamsoft (BLOZ)"));
        EXPECT_EQ(d.Text("Kodowanie"), QStringLiteral("Mazovia"));
        // The new kind is checked against the file already chosen, without a second click on "Plik
        // z danymi".
        EXPECT_EQ(f->Uwagi().split('\n').first(), QStringLiteral("Brak pola -> SKBL"));
        // Choosing BLOZ switched the code page to Mazovia; it is set to UTF-8 before the file's
        // own kind is selected.
        ASSERT_TRUE(d.Choose("Kodowanie", "UTF-8"));
        ASSERT_TRUE(d.Click("Bazyl - podstawowa"));
        EXPECT_EQ(f->Uwagi(), QString());
        test::Picture(*w, "import-baz-lekow");
        ASSERT_TRUE(d.Click("Wczytaj dane")) << Messages();
        const QStringList uwagi = f->Uwagi().split('\n');
        // Guards the two indexed reads below. The duration varies from run to run, so the second
        // line is compared by its beginning.
        ASSERT_EQ(uwagi.size(), 2) << f->Uwagi().toStdString();
        EXPECT_EQ(uwagi[0], QStringLiteral("Rekord 3: Brak kodu leku"));
        EXPECT_TRUE(uwagi[1].startsWith(QStringLiteral("Czas importu : "))) << uwagi[1].toStdString();
    });
    // COALESCE matters here: a NULL TECHNICZNE would make the whole W NULL and the row would
    // vanish from the list. LP is 1 for each of the three codes.
    EXPECT_EQ(Text("SELECT CAST(LIST(W, ' ') AS VARCHAR(8000)) FROM (SELECT TRIM(BAZYL) || '/' || LP || '/' || "
                   "COALESCE(TECHNICZNE, '-') AS W FROM BAZYL_KODY WHERE TYP = 'BAZYL' ORDER BY BAZYL)"),
              "0001/1/- 0002/1/- 0003/1/-");
}
