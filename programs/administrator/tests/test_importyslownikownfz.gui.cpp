// The NFZ dictionary imports of the administration program on a fresh copy
// of the demo, from the "System" menu: the EU insurers imported from the
// chosen file and another dictionary refused with the table kept; the
// medical devices' run disabled without a file and a malformed file keeping
// both dictionaries; the special codes imported and listed with the link's
// address kept in the clipboard; the two wizards refused to a user without
// the imports' right, also when opened by name, and opened once it is given.
#include "AdministratorTest.h"
#include "tmpQelImportForm.h"
#include "wImportRejestru.h"
#include "support/WindowTestHelpers.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <fstream>

namespace {

class ImportySlownikowTest : public AdministratorTest {
protected:
    void SetUp() override
    {
        AdministratorTest::SetUp();
        SysdbaPassword();
        previousChooser_ = TqelImportForm::WybierzPlik();
        TqelImportForm::WybierzPlik() = [this](const std::string&, const std::string&) { return chosen_; };
    }
    void TearDown() override
    {
        TqelImportForm::WybierzPlik() = previousChooser_;
        AdministratorTest::TearDown();
    }
    std::string Text(const std::string& sql)
    {
        const Variant v = Value(sql);
        return v.IsNull() ? std::string() : v.AsString();
    }
    void Open(const QString& entry, const std::function<void(QWidget*, DriverOkien&)>& step)
    {
        bool ran = false;
        qeltest::WhenModal([&](QWidget* w) {
            ran = true;
            DriverOkien d(w);
            EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("\n").toStdString();
            step(w, d);
            w->close();
        });
        DriverOkien d;
        ASSERT_TRUE(d.Menu({"System", entry})) << Messages();
        ASSERT_TRUE(ran) << Messages();
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = test::PrivateTempDir() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string chosen_;

private:
    std::function<std::string(const std::string&, const std::string&)> previousChooser_;
};

const char* kInsUE = "SELECT CAST(LIST(W, ' ') AS VARCHAR(8000)) FROM (SELECT ID || ':' || TRIM(KOD_INST) || ':' || "
                     "COALESCE(KOD_POCZT, '') AS W FROM UBEZPIECZYCIELE_UE ORDER BY ID)";

} // namespace

TEST_F(ImportySlownikowTest, TheEuInsurersAreImportedAndAnotherDictionaryKeepsThem)
{
    Login("SYSDBA");
    Open("Import danych o ubezpieczycielach UE", [&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Import danych o ubezpieczycielach UE"));
        EXPECT_EQ(w->findChild<QLabel*>("lblAdres"), nullptr);
        QString reason;
        EXPECT_EQ(d.Find("Importuj dane", &reason), nullptr);
        chosen_ = std::string(QEL_TEST_DATA_DIR) + "/ins_ue_slownik.xml";
        ASSERT_TRUE(d.Click("Plik z danymi"));
        ASSERT_TRUE(d.Click("Importuj dane")) << Messages();
        auto* f = qobject_cast<TqelWorkForm*>(w);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->CounterLabel()->text(), QStringLiteral("Wykonano : 4"));
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Koniec"});
        test::Picture(*w, "import-ubezpieczycieli-ue");

        chosen_ = Write("inny.xml", "<?xml version=\"1.0\"?>\n<komunikat typ=\"CZS\" kod_slow=\"ICD10\"/>\n");
        ASSERT_TRUE(d.Click("Plik z danymi"));
        ASSERT_TRUE(d.Click("Importuj dane"));
        EXPECT_EQ(interaction->errors, std::vector<std::string>{"Plik nie zawiera wykazu instytucji"});
    });
    EXPECT_EQ(Text(kInsUE), "101:DE-AOK01:81739 102:PL-NFZ:00-950 104:CZ-VZP: 106:SK-DOV:");
}

TEST_F(ImportySlownikowTest, AMalformedDeviceDictionaryKeepsBothTables)
{
    Login("SYSDBA");
    const std::string counts = "SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM WYR_MED_SLOWNIK) FROM WYR_MED_KRYTERIA";
    Open("Import wyrobów medycznych", [&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Import wyrobów medycznych"));
        QString reason;
        EXPECT_EQ(d.Find("Importuj dane", &reason), nullptr);
        // The sample dictionaries: 3 criteria and 7 devices.
        chosen_ = std::string(QEL_SOURCE_DIR) + "/MODULES/NFZ/wyrmed/tests/data/slowniki_wyrmed.xml";
        ASSERT_TRUE(d.Click("Plik z danymi"));
        ASSERT_TRUE(d.Click("Importuj dane")) << Messages();
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Koniec"});
        EXPECT_EQ(Text(counts), "3/7");
        chosen_ = Write("wyroby.xml", "<?xml version=\"1.0\"?>\n<komunikat><pozycja kod=\"1\"");
        ASSERT_TRUE(d.Click("Plik z danymi"));
        ASSERT_TRUE(d.Click("Importuj dane")) << Messages();
        ASSERT_EQ(interaction->errors.size(), 1u) << Messages();
        EXPECT_EQ(qobject_cast<TqelWorkForm*>(w)->CounterLabel()->text(), QString());
        test::Picture(*w, "import-wyrobow-medycznych");
    });
    EXPECT_EQ(Text(counts), "3/7");
}

TEST_F(ImportySlownikowTest, TheSpecialCodesAreImportedAndListedAndTheLinkKeepsItsAddress)
{
    Login("SYSDBA");
    Open("Import kodów specjalnego rozliczenia", [&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Import słownika kodów specjalnego rozliczenia"));
        auto* link = w->findChild<QLabel*>("lblAdres");
        ASSERT_NE(link, nullptr);
        emit link->linkActivated(QStringLiteral("https://www.nfz.gov.pl/dla-swiadczeniodawcy/slowniki/"));
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  QStringLiteral("https://www.nfz.gov.pl/dla-swiadczeniodawcy/slowniki/"));
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Adres zapamiętany"});
        interaction->infos.clear();
        const auto labels = w->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel* l) {
            return l->isVisible() && l->text() == QStringLiteral("W wykazie kodów można podać zakres wieku pacjenta dla "
                                                                 "poszczególnych współczynników");
        }));
        chosen_ = std::string(QEL_TEST_DATA_DIR) + "/kody_specjalnego_rozliczenia.xml";
        ASSERT_TRUE(d.Click("Plik z danymi"));
        ASSERT_TRUE(d.Click("Importuj dane")) << Messages();
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Koniec"});
        ASSERT_TRUE(d.Click("Otwórz wykaz kodów")) << Messages();
        auto* kody = w->findChild<TQelDBGrid*>("grdKody");
        auto* wsp = w->findChild<TQelDBGrid*>("grdWspolczynniki");
        ASSERT_NE(kody, nullptr);
        ASSERT_NE(wsp, nullptr);
        EXPECT_EQ(kody->model()->rowCount(), 2);
        EXPECT_EQ(kody->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Opis"));
        EXPECT_EQ(wsp->model()->rowCount(), 4);
        EXPECT_EQ(wsp->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Ważne od"));
        EXPECT_EQ(wsp->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ważne do"));
        // An age range typed into the second coefficient is stored when the
        // grid is left.
        ASSERT_TRUE(wsp->model()->setData(wsp->model()->index(1, 4), QStringLiteral("17"), Qt::EditRole));
        wsp->setFocus();
        kody->setFocus();
        QCoreApplication::processEvents();
        test::Picture(*w, "import-kodow-specjalnego-rozliczenia");
    });
    EXPECT_EQ(Text("SELECT WIEK_DO FROM SPECROZLICZENIEWSP WHERE KOD = 'D' AND LP = 2"), "17");
}

TEST_F(ImportySlownikowTest, TheTwoWizardsNeedTheImportsRightAlsoWhenOpenedByName)
{
    const int manager = ManagerKey();
    for (const std::string value : {"NOT", "YES"}) {
        Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O'", {Variant(manager)});
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
             "VALUES (?, 'O', 'L', 0, 'ADMINISTRACYJNE', 'IMPORTYROZNE', ?)",
             {Variant(manager), Variant(value)});
        Login(kDemoManagerLogin);
        for (const char* name : {"TwrkImportWyrMed", "TwrkImportKodSpecRozl"}) {
            std::string got;
            FormRef<TqelForm> form;
            try {
                FormOptions o;
                o.floating = true;
                ExecuteFormByName(name, form, o);
                got = form ? "otwarte" : "nie otwarte";
            } catch (const Error& e) {
                got = e.what();
            }
            ReleaseForm(form);
            EXPECT_EQ(got, value == "YES" ? "otwarte" : "Brak uprawnień") << name << " " << value;
        }
        Logout();
    }
}
