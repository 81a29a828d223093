// "Import bazy leków Pharmindex" of the administration program on a fresh
// copy of the demo, from the "Słowniki" menu, against the loopback fake of
// the vendor's services: a full run asked for with "Wszystko" and its two
// questions, the run on its own thread ending with the report and the new
// past run, a failed run kept as such, and the navigator over the runs.
#include "AdministratorForms.h"
#include "AdministratorTest.h"
#include "QelHttpClient.h"
#include "dZmienneSystemu.h"
#include "support/FakeBazaLekow.h"
#include "support/WindowTestHelpers.h"
#include "wImportPharmindex.h"

#include <QCheckBox>
#include <QElapsedTimer>

namespace {

const std::string kKod = "0123456789abcdefghijklmnopqrstuvwxyz";

// Fixture in which the import window talks to a fake vendor started for the test. The transport
// factory behind TransportBazyLekow() is static and outlives a test, so SetUp swaps it and
// TearDown puts the old one back. The tests drive the window through Open, Run and Text.
class ImportPharmindexTest : public AdministratorTest {
protected:
    void SetUp() override
    {
        AdministratorTest::SetUp();
        SysdbaPassword();
        // The tests compare the whole list of past runs, such as "T1,N1", so runs that came with
        // the demo must go first.
        Exec("DELETE FROM PHI_ODCZYTY");
        vendor_ = std::make_unique<test::FakeVendor>(ca_);
        previous_ = TwrkImportPharmindex::TransportBazyLekow();
        const std::string caFile = ca_.CaFile();
        // The lambda is kept after SetUp returns, so it captures the path of the test authority's
        // file by value. A call builds a new transport that uses this file.
        TwrkImportPharmindex::TransportBazyLekow() = [caFile] {
            HttpOptions o;
            o.CaFile = caFile;
            return std::make_shared<CurlHttpTransport>(o);
        };
        Login("SYSDBA");
        // The installation's address of the services and its access code.
        TQelProgram& program = ProgramAdministratora();
        TdmZmienneSystemu zmienne(LoadSecretKey(program.IniFile()));
        zmienne.Otworz(program);
        // The address comes from the running fake, so vendor_ has to be created earlier. The
        // look-up's result is dereferenced, so both names must exist in the layout, and Zapisz
        // comes after both changes.
        zmienne.Ustaw(*ZmiennaWgNazwy(UkladZmiennych(), "PharmindexAdres"), vendor_->Host());
        zmienne.Ustaw(*ZmiennaWgNazwy(UkladZmiennych(), "PharmindexKod"), kKod);
        zmienne.Zapisz(program);
    }
    void TearDown() override
    {
        TwrkImportPharmindex::TransportBazyLekow() = previous_;
        AdministratorTest::TearDown();
    }
    void Open(const std::function<void(TwrkImportPharmindex*, DriverOkien&)>& step)
    {
        bool ran = false;
        // The handler is set before the menu entry is chosen, because the modal window runs inside
        // the Menu call and control comes back here after the window has closed.
        qeltest::WhenModal([&](QWidget* w) {
            ran = true;
            DriverOkien d(w);
            EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
            auto* f = qobject_cast<TwrkImportPharmindex*>(w);
            EXPECT_NE(f, nullptr);
            if (f)
                step(f, d);
            // Closing the window lets Menu return. An ASSERT that fails inside step leaves step
            // alone, so this line is still reached.
            w->close();
        });
        DriverOkien d;
        ASSERT_TRUE(d.Menu({"Słowniki", "Import bazy Pharmindex"})) << Messages();
        // Without this check a window that did not open would let the test pass with none of its
        // step's checks made.
        ASSERT_TRUE(ran) << Messages();
    }
    // Runs the import and waits for its thread to end.
    void Run(TwrkImportPharmindex* f, DriverOkien& d)
    {
        ASSERT_TRUE(d.Click("Importuj dane Pharmindex")) << Messages();
        QElapsedTimer t;
        t.start();
        // The GUI thread has to keep handling events while the import works on its own thread. The
        // 60 seconds are a cap: a run that hangs leaves the loop and fails at the last assertion.
        while (f->Pracuje() && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QApplication::processEvents();
        ASSERT_FALSE(f->Pracuje());
    }
    // Looks for a label first, then for a plain text box. A missing control gives "(none)", so it
    // cannot be mistaken for an empty one.
    static QString Text(QWidget* w, const char* name)
    {
        if (auto* l = w->findChild<QLabel*>(name))
            return l->text();
        if (auto* e = w->findChild<QPlainTextEdit*>(name))
            return e->toPlainText();
        return QStringLiteral("(none)");
    }

    // Declared before vendor_, which is built from it: members are destroyed in reverse order, so
    // the authority outlives the vendor.
    test::TestCa ca_;
    std::unique_ptr<test::FakeVendor> vendor_;

private:
    std::function<std::shared_ptr<HttpTransport>()> previous_;
};

} // namespace

TEST_F(ImportPharmindexTest, AFullRunOnItsOwnThreadThenAFailedOneAndTheNavigatorOverThem)
{
    vendor_->AnswerItems("getSubstAll", "<item><SubstId>1</SubstId><SubstName>PARACETAMOLUM</SubstName>"
                                        "<Status>active</Status></item>");
    // The name is escaped twice: once the XML is decoded it still holds an HTML tag and an entity
    // written as text. The import stores it as "Apap Extra", and the price with a decimal comma,
    // 9,99, as 9.99.
    vendor_->AnswerItems("getDrugFormsByDate",
                         "<item><DrugId>101</DrugId><DrugShortName>Apap&amp;lt;b&amp;gt; Extra&amp;reg;"
                         "</DrugShortName><Price>9,99</Price><PackageId>5001</PackageId><Status>active</Status></item>");
    Open([&](TwrkImportPharmindex* w, DriverOkien& d) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Import bazy leków Pharmindex"));
        EXPECT_EQ(Text(w, "lblCzas"), QString());
        for (const char* caption : {"Poprzedni import", "Poprawność", "Wszystko", "Importuj dane Pharmindex"})
            EXPECT_NE(d.Find(QString::fromUtf8(caption)), nullptr) << caption;
        ASSERT_TRUE(d.Click("Wszystko"));
        Run(w, d);
        EXPECT_EQ(interaction->questions,
                  (std::vector<std::string>{"Czy rozpocząć import danych ?",
                                            "Zaznaczono pobieranie wszystkiego.\n\rPrzed importem zostaną usunięte "
                                            "bieżące dane.\n\rCzy na pewno rozpocząć import danych ?"}));
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Koniec"}) << Messages();
        EXPECT_EQ(w->CounterLabel()->text(), QStringLiteral("Wykonano : 2"));
        EXPECT_EQ(Text(w, "lblPoprawnosc"), QStringLiteral("Tak"));
        const QString report = Text(w, "Opis");
        EXPECT_TRUE(report.startsWith(QStringLiteral("Import całości danych\n\nSłownik typów / poziomów refundacji\n\n")))
            << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Słownik substancji czynnych\n- nowe : 1\n\n"))) << report.toStdString();
        EXPECT_EQ(w->Uwagi().trimmed(), report.trimmed());
        test::Picture(*w, "import-bazy-pharmindex");

        // A changes run ("Wszystko" cleared) whose service fails half-way: rolled
        // back and kept as failed.
        vendor_->Answer("getDrugFormsByDate", [](httplib::Response& res) {
            // The message expected below is the fault text from the body, not the HTTP status.
            res.status = 500;
            res.set_content(test::VendorFault("Przerwa techniczna"), "text/xml");
        });
        ASSERT_TRUE(d.Click("Wszystko"));
        Run(w, d);
        EXPECT_EQ(interaction->errors, std::vector<std::string>{"Przerwa techniczna"});
        EXPECT_EQ(Text(w, "lblPoprawnosc"), QStringLiteral("Nie"));
        EXPECT_TRUE(Text(w, "Opis").endsWith(QStringLiteral(
            "WYSTĄPIŁ BŁĄD : Przerwa techniczna\nDane wczytane przed błędem nie zostały zapamiętane\n")))
            << Text(w, "Opis").toStdString();
        ASSERT_TRUE(d.Click("|<"));
        EXPECT_EQ(Text(w, "lblPoprawnosc"), QStringLiteral("Tak"));
        ASSERT_TRUE(d.Click(">|"));
        EXPECT_EQ(Text(w, "lblPoprawnosc"), QStringLiteral("Nie"));
    });
    // The failed run came second, so the package and the substance of the first run must still be
    // here.
    EXPECT_EQ(Value("SELECT DRUGSHORTNAME || '/' || PRICE FROM PHI_DRUGFORMS").AsString(), "Apap Extra/9.990000000000000");
    EXPECT_EQ(Value("SELECT LIST(POPRAWNY || KTO, ',') FROM (SELECT POPRAWNY, KTO FROM PHI_ODCZYTY ORDER BY CZAS)")
                  .AsString(),
              "T1,N1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PHI_SUBST").AsInteger(), 1);
}

TEST_F(ImportPharmindexTest, PrzerwijStopsTheRunAtItsNextRecordAndKeepsThePreviousBase)
{
    Exec("DELETE FROM PHI_DRUGFORMS");
    Exec("INSERT INTO PHI_DRUGFORMS (PACKAGEID, DRUGSHORTNAME) VALUES (1, 'Stary')");
    // So many packages keep the run busy long enough for the button to be pressed in the middle.
    vendor_->AnswerGenerated("getDrugFormsByDate", 50000, test::GeneratedPackage);
    Open([&](TwrkImportPharmindex* w, DriverOkien& d) {
        ASSERT_TRUE(d.Click("Importuj dane Pharmindex")) << Messages();
        QElapsedTimer t;
        t.start();
        // Waits for the first count on the label, which shows that records are being handled, so
        // the stop falls inside the run.
        while (w->Pracuje() && !w->CounterLabel()->text().startsWith(QStringLiteral("Wykonano")) && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(w->Pracuje()) << "the run ended before it could be stopped";
        ASSERT_TRUE(d.Click("Przerwij")) << Messages();
        // The run ends some time after the click, so the window's events are handled until the
        // thread is done. The timer is not restarted, so both waits share the 60 seconds.
        while (w->Pracuje() && t.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(w->Pracuje());
        EXPECT_EQ(interaction->questions,
                  (std::vector<std::string>{"Czy rozpocząć import danych ?", "Czy przerwać pracę ?"}));
        // A stop by the user raises no error message, although the report ends with an error line
        // and the run is marked "Nie".
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        EXPECT_EQ(Text(w, "lblPoprawnosc"), QStringLiteral("Nie"));
        EXPECT_TRUE(Text(w, "Opis").endsWith(QStringLiteral("Lista opakowań\n\n\nWYSTĄPIŁ BŁĄD : Przerwanie użytkownika - "
                                                             "zapisy anulowano\nDane wczytane przed błędem nie zostały "
                                                             "zapamiętane\n")))
            << Text(w, "Opis").toStdString();
    });
    EXPECT_EQ(Value("SELECT LIST(PACKAGEID || DRUGSHORTNAME) FROM PHI_DRUGFORMS").AsString(), "1Stary");
    EXPECT_EQ(Value("SELECT LIST(POPRAWNY) FROM PHI_ODCZYTY").AsString(), "N");
}
