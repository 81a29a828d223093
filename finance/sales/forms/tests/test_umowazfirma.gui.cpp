// "Umowa z firmą" on a database made by the updater's scripts, read as the
// user reads it: a firm without a contract on the day, the versions valid
// on the day with their terms, items and packages, the items page and the
// price column left out by the call, and ticking a package narrowing the
// contract prices; then the demonstration's firm, pictured
// (dlgUmowaZFirma.png in QEL_SCREENSHOT_DIR, when set).
#include "gUmowaZFirma.h"

#include "QelControlLinks.h"
#include "QelDBGrid.h"
#include "QelParamList.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dSystem.h"
#include "support/DriverOkien.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/WindowTestHelpers.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Nothing reads this constant. It exists for its initialiser, which makes the call during static
// initialisation, ahead of the test bodies; the attribute keeps the compiler quiet about the
// unused name.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// The expectations depend on this day: it falls after version 1 of contract 1 ends (2024-02-29)
// and after version 2 starts (2024-03-01), so version 2 alone is valid. A day in February before
// the 29th would select version 1, which has no items, packages or prices.
const int kDzien = static_cast<int>(EncodeDate(2024, 3, 10));

// Fixture with two firms: 7 has contract 1 in two versions, 8 has none. It also installs the
// process-wide data module and user interaction that the window works with, and takes them away
// afterwards.
class UmowaZFirmaOkno : public qel::test::RegisterDatabaseTest {
protected:
    // The base class goes first because system_ comes from it and is used on the next line. Only a
    // plain pointer is handed over, so ownership stays with the fixture.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previous_ = SetUserInteraction(answers_);
        // Rows are inserted before the rows that name their keys: firms, the definition and the
        // price list come ahead of contracts and prices. Adjacent literals without a comma between
        // them form one statement, so a comma added inside a pair would split it into two broken
        // ones.
        for (const char* sql : {
                 "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Huta Lipa S.A.')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (8, 'Bez umowy')",
                 "INSERT INTO DEFINICJEUMOWSTALYCH (KLUCZ, IDENT, NAZWA) VALUES (5, 'ABO', 'Abonamenty')",
                 "INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, IDENT, NAZWA) VALUES (1, 'O', 'OGL', 'Ogólny')",
                 "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, IDENT, NAZWA, CENA, VAT, JM, AKTUALNE) "
                 "VALUES (11, 1, 'O', 'W1', 'Wizyta lekarska', 100, 'Z', 'szt', 'T')",
                 "INSERT INTO CENYSPRZEDAZY (KLUCZ, CENNIK, TYP, IDENT, NAZWA, CENA, VAT, JM, AKTUALNE) "
                 "VALUES (12, 1, 'O', 'E1', 'EKG', 60, 'Z', 'szt', 'T')",
                 "INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DEFINICJA, ROK, NR_DOKUM, ZDNIA, DATA_POCZ, DATA_KON) "
                 "VALUES (1, 1, 7, 5, 2024, '              3', '2024-01-01', '2024-01-01', '2024-02-29')",
                 "INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DEFINICJA, ROK, NR_DOKUM, ZDNIA, DATA_POCZ, NUMER, "
                 "TYPPLATNOSCI, TERMIN_PLAT, DANE) VALUES (1, 2, 7, 5, 2024, '              3', '2024-02-20', "
                 "'2024-03-01', 'U/3/2024', 'P', 14, '[Uwagi]\nFaktura do 5. dnia miesiąca\n')",
                 "INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA, LP, OPIS, ILOSC, JM, NETTO, VAT, BRUTTO) "
                 "VALUES (1, 2, 1, 'Abonament medyczny', 120, 'os.', 2400, 0, 2400)",
                 "INSERT INTO SPECYFIKACJAUMOWY (UMOWA, WERSJA, LP, OPIS, ILOSC, JM, NETTO, VAT, BRUTTO) "
                 "VALUES (1, 2, 2, 'Badania okresowe', 1, 'szt', 500, 0, 500)",
                 "INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 2, 'P1', 'Podstawowy')",
                 "INSERT INTO PAKIETYUMOWY (UMOWA, WERSJA, IDENT, NAZWA) VALUES (1, 2, 'P2', 'Rozszerzony')",
                 "INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) "
                 "VALUES (1, 2, 11, 'P1', ' ', 80)",
                 "INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, PAKIETY, CENA) "
                 "VALUES (1, 2, 12, 'P2', ' ', 45)",
             })
            Exec(sql);
    }
    // Puts back the interaction found in SetUp and clears the data module pointer, so neither
    // setting outlasts the test that made it.
    void TearDown() override
    {
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
    }
    // Opens the dialog for the firm on the day and runs the steps in it.
    void Otworz(int firma, const std::string& nazwa, bool specyfikacja, bool ceny,
                std::function<void(QWidget*, DriverOkien&)> kroki)
    {
        bool otwarte = false;
        // The handler has to be registered before the window is opened, because the opening call
        // returns only once the modal window is closed. Capturing by reference works since the
        // locals and parameters live until then.
        qeltest::WhenModal([&](QWidget* w) {
            otwarte = true;
            DriverOkien d(w);
            kroki(w, d);
            // The steps may have closed the window themselves. A failed ASSERT inside them returns
            // only from their own lambda, so control still arrives here and OK ends the modal loop
            // instead of leaving the test hanging.
            if (w->isVisible()) {
                EXPECT_TRUE(d.Click("OK"));
            }
        });
        OknoUmowyZFirma(firma, nazwa, kDzien, 0, 0, specyfikacja, ceny);
        // Without this check a window that never appeared would let the test pass with none of its
        // steps run.
        EXPECT_TRUE(otwarte);
    }
    // The rows of a grid as the user reads them: cells joined by "|".
    static std::vector<std::string> Wiersze(QWidget* w, const char* siatka)
    {
        auto* g = w->findChild<TQelDBGrid*>(siatka);
        std::vector<std::string> out;
        // A missing grid gives one marker row, so it can't be mistaken for an empty grid, which
        // gives an empty vector.
        if (!g)
            return {"(brak)"};
        for (int r = 0; r < g->Model().rowCount(); ++r) {
            std::string wiersz;
            // The bar depends on the column index, not on what has been written so far: every
            // visible column except column 0 is preceded by one, and hidden columns add neither
            // text nor bar.
            for (int c = 0; c < g->Model().columnCount(); ++c)
                if (!g->isColumnHidden(c))
                    wiersz += (c ? "|" : "") + g->Model().DisplayText(r, c);
            out.push_back(wiersz);
        }
        return out;
    }
    static int Pakiety(QWidget* w) { return w->findChild<QListWidget*>("Pakiety")->count(); }

    // Shared with the global setting; no test here scripts any answers into it.
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previous_;
};

} // namespace

TEST_F(UmowaZFirmaOkno, AFirmWithoutAContractOnTheDayShowsEmptyPages)
{
    Otworz(8, "Bez umowy", true, true, [&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Umowa z firmą"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_EQ(Wiersze(w, "grdUmowy"), std::vector<std::string>{});
        EXPECT_EQ(Wiersze(w, "grdSpecyfikacja"), std::vector<std::string>{});
        EXPECT_EQ(Pakiety(w), 0);
        ASSERT_TRUE(d.Click(QString::fromUtf8("Pakiety i cennik")));
        EXPECT_EQ(Wiersze(w, "grdCennik"), std::vector<std::string>{});
        EXPECT_FALSE(d.Click("Anuluj")) << "only OK is shown";
    });
}

TEST_F(UmowaZFirmaOkno, TheVersionOfTheDayWithItsTermsItemsAndPackages)
{
    Otworz(7, "Huta Lipa S.A.", true, true, [&](QWidget* w, DriverOkien& d) {
        // This is the ZDNIA of version 2; version 1 would show 2024-01-01.
        EXPECT_EQ(d.Text("Z dnia"), QString("2024-02-20"));
        EXPECT_EQ(w->findChild<QLabel*>("TopPanel")->text(), QString::fromUtf8("  Huta Lipa S.A."));
        // The first cell joins number 3 without its padding, definition ABO, year 2024 and version
        // 2. The row ends in a bar because the last visible cell is empty: version 2 was inserted
        // without a DATA_KON.
        EXPECT_EQ(Wiersze(w, "grdUmowy"), std::vector<std::string>{"3/ABO/2024/2|2024-03-01|"});
        EXPECT_EQ(d.Text("Symbol"), QString("U/3/2024"));
        EXPECT_EQ(d.Text("Za dni"), QString("14"));
        // The text comes from the [Uwagi] section of the DANE column, without the line break that
        // ends it there.
        EXPECT_EQ(d.Text("Uwagi"), QString::fromUtf8("Faktura do 5. dnia miesiąca"));
        // Quantities appear as whole numbers and amounts with two decimals, so 2400 reads 2400.00.
        EXPECT_EQ(Wiersze(w, "grdSpecyfikacja"),
                  (std::vector<std::string>{"1|Abonament medyczny|120|os.|2400.00|0.00|2400.00",
                                            "2|Badania okresowe|1|szt|500.00|0.00|500.00"}));
        ASSERT_TRUE(d.Click(QString::fromUtf8("Pakiety i cennik")));
        EXPECT_EQ(Pakiety(w), 2);
        // With nothing ticked the list isn't narrowed, so the prices of both packages are there.
        EXPECT_EQ(Wiersze(w, "grdCennik").size(), 2u);
        // Ticking a package narrows the prices to it; both ticked list both.
        ASSERT_TRUE(d.TickItem("Podstawowy"));
        // An ASSERT, since row 0 is read next. The row left is price 11, W1, which belongs to P1.
        ASSERT_EQ(Wiersze(w, "grdCennik").size(), 1u);
        auto* cennik = w->findChild<TQelDBGrid*>("grdCennik");
        EXPECT_EQ(cennik->Model().DisplayText(0, cennik->ColumnByFieldName("CS_IDENT")), "W1");
        ASSERT_TRUE(d.TickItem("Rozszerzony"));
        EXPECT_EQ(Wiersze(w, "grdCennik").size(), 2u);
        // Unticking P1 leaves only P2 ticked, and with it the single price 12.
        ASSERT_TRUE(d.TickItem("Podstawowy", false));
        ASSERT_EQ(Wiersze(w, "grdCennik").size(), 1u);
    });
}

TEST_F(UmowaZFirmaOkno, WithoutTheFlagsTheItemsPageAndThePriceColumnAreLeftOut)
{
    Otworz(7, "Huta Lipa S.A.", false, false, [&](QWidget* w, DriverOkien& d) {
        const QStringList captions = d.Captions();
        EXPECT_FALSE(captions.contains(QString::fromUtf8("tab Stałe składniki umowy"))) << captions.join(", ").toStdString();
        EXPECT_TRUE(captions.contains(QString::fromUtf8("tab Pakiety i cennik")));
        EXPECT_FALSE(captions.contains("column Cena"));
        // Guards the check above: Cena is missing from a price grid that really is displayed, not
        // because no grid was found.
        EXPECT_TRUE(captions.contains("column Nazwa")) << "the prices page is the one shown";
    });
    // The counter-check: the same captions do appear when both flags are set, so a misspelt
    // caption can't make the first half pass. The price page has to be clicked here because the
    // items page is now in front.
    Otworz(7, "Huta Lipa S.A.", true, true, [&](QWidget*, DriverOkien& d) {
        EXPECT_TRUE(d.Captions().contains(QString::fromUtf8("tab Stałe składniki umowy")));
        ASSERT_TRUE(d.Click(QString::fromUtf8("Pakiety i cennik")));
        EXPECT_TRUE(d.Captions().contains("column Cena"));
    });
}

namespace {

// The program's dictionaries as the demonstration stores them.
class SlownikiDemo : public ControlDictionaries {
public:
    explicit SlownikiDemo(const std::string& tekst) : lista_(tekst) {}
    // The second argument is ignored, and a name without a section gives an empty list. The lines
    // are returned as a copy.
    std::vector<std::string> DictionaryLines(const std::string& name, const std::string&) override
    {
        const ParamSection* s = lista_.FindSection(name);
        return s ? s->Lines() : std::vector<std::string>{};
    }

private:
    TQelParamList lista_;
};

} // namespace

TEST(UmowaZFirmaDemo, TheDemonstrationFirmsContractOfToday)
{
    const std::string folder = test::PrivateTempDir() + "/demo-umowy";
    // An empty string means the copy succeeded; any other text is printed by the failed assertion.
    ASSERT_EQ(test::MakeDemoCopy(folder, GenerateDemoPassword()), "");
    ConnectionOptions o;
    o.database = folder + "/" + kDemoMainFile;
    o.charset = "UTF8";
    Connection c(o);
    c.Connect();
    // Declared after the connection it uses, so it is destroyed before it.
    TdmSystem system(c, [] { return static_cast<Transaction*>(nullptr); });
    SetDmSystem(&system);
    std::int64_t firma = 0;
    {
        // The read-only transaction is confined to this block, so it is finished before the window
        // opens.
        Transaction t(c, TransactionOptions{TransactionMode::ReadOnly});
        firma = QueryValue(t, "SELECT KLUCZ FROM FIRMY WHERE SKROT = 'ZAKLADY'").AsInteger();
        SetControlDictionaries(
            std::make_shared<SlownikiDemo>(QueryValue(t, "SELECT WYKAZYDANYCH FROM SYSTEMU_DANE").AsString()));
        t.Commit();
    }
    ASSERT_GT(firma, 0);
    bool otwarte = false;
    qeltest::WhenModal([&](QWidget* w) {
        otwarte = true;
        DriverOkien d(w);
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_EQ(w->size(), QSize(856, 576));
        auto* umowy = w->findChild<TQelDBGrid*>("grdUmowy");
        ASSERT_EQ(umowy->Model().rowCount(), 1);
        // The year is left unchecked because it isn't fixed here: in a text such as 1/ABO/2024/2
        // the first six characters are 1/ABO/, the year takes positions 6 to 9, and /2 starts at
        // 10.
        EXPECT_EQ(umowy->Model().DisplayText(0, 0).substr(0, 6), "1/ABO/");
        EXPECT_EQ(umowy->Model().DisplayText(0, 0).substr(10), "/2");
        EXPECT_EQ(w->findChild<TQelDBGrid*>("grdSpecyfikacja")->Model().rowCount(), 2);
        EXPECT_EQ(d.Text(QString::fromUtf8("Płatność")), QString("Przelew"));
        ASSERT_TRUE(d.Click(QString::fromUtf8("Pakiety i cennik")));
        EXPECT_EQ(w->findChild<QListWidget*>("Pakiety")->count(), 2);
        ASSERT_TRUE(d.TickItem("Pakiet podstawowy"));
        EXPECT_EQ(w->findChild<TQelDBGrid*>("grdCennik")->Model().rowCount(), 2);
        // Returns to the items page so that the picture shows that page.
        ASSERT_TRUE(d.Click(QString::fromUtf8("Stałe składniki umowy")));
        qel::test::Picture(*w, "dlgUmowaZFirma");
        EXPECT_TRUE(d.Click("OK"));
    });
    OknoUmowyZFirma(firma, "Zakłady Demonstracyjne sp. z o.o.", Today(), 0, 0, true, true);
    EXPECT_TRUE(otwarte);
    // Both globals are cleared while the local system still exists, so no pointer to it is left
    // behind.
    SetControlDictionaries(nullptr);
    SetDmSystem(nullptr);
}
