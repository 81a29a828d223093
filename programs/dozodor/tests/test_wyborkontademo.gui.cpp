// In Dozodor over the demonstration, as the accounting document forms
// will ask for an account: the finance context's account choice opens
// "Wybór konta" on the demo's chart of the year; a typed symbol gets its
// separator and reaches an analytic account, and acceptance lands the account
// in the yearly data; a cancelled picker leaves them as they were.
#include "QelDates.h"
#include "QelProgram.h"
#include "RoczneDaneFinansowe.h"
#include "oDaneWizyty.h"
#include "oFinanse.h"
#include "sWyborKonta.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace qel;
using qeltest::DriverOkien;

namespace {

class WyborKontaDemo : public test::DemoOfficeTest {
protected:
    void BeforeWindow() override { ZainstalujWyborKonta(); }
};

TEST_F(WyborKontaDemo, TheFinanceContextOpensThePickerOnTheDemosChart)
{
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    TobjFinanse& finanse = obj->objFinanse();
    TRoczneDaneFinansowe& dane = finanse.DaneRoczne(0, rok);
    bool otwarte = false;
    qeltest::WhenModal([&](QWidget* w) {
        otwarte = true;
        DriverOkien d(w);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Wybór konta"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_TRUE(d.ClickTreeItem(QString::fromUtf8("401 : Zużycie materiałów i energii")));
        // Several analytic accounts: the separator is added once.
        EXPECT_TRUE(d.Type("Konto", "401"));
        EXPECT_EQ(w->findChild<QLineEdit*>("PoleKonta")->text(), QString("401-"));
        EXPECT_TRUE(d.Keys("1"));
        EXPECT_EQ(w->findChild<QLineEdit*>("PoleKonta")->text(), QString("401-1"));
        EXPECT_TRUE(d.Click("Pobierz"));
    });
    EXPECT_TRUE(finanse.WyborKonta(dane, "", true));
    EXPECT_TRUE(otwarte);
    EXPECT_EQ(dane.SymbolKonta + "|" + dane.NazwaKonta + "|" + (dane.Ewidencyjne ? "T" : "N"),
              "401-1|Zużycie materiałów i energii, Leki|T");
    EXPECT_EQ(Errors(), "");

    // Cancelled: the yearly data keep the account taken before.
    qeltest::WhenModal([&](QWidget* w) { EXPECT_TRUE(DriverOkien(w).Click("Anuluj")); });
    EXPECT_FALSE(finanse.WyborKonta(dane, "501", true));
    EXPECT_EQ(dane.SymbolKonta, "401-1");
}

// "Nowa firma / osoba" under the firms of 201: the firm form opens over the
// picker on the finance context's firms module, and the firm saved there is
// the account's subject. The demo doctor may not edit the firms register:
// the form is refused with "Brak uprawnień" until the right is granted.
TEST_F(WyborKontaDemo, ANewFirmSavedInTheFirmFormIsTheSubject)
{
    {
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien d(w);
            EXPECT_TRUE(d.ClickAndPick("...", "Nowa firma / osoba"));
            EXPECT_EQ(Errors(), "Brak uprawnień");
            EXPECT_EQ(d.Text("Dotyczy"), QString());
            EXPECT_TRUE(d.Click("Anuluj"));
        });
        int r = 0, m = 0, dz = 0;
        DecodeDate(Today(), r, m, dz);
        TobjFinanse& f = obj->objFinanse();
        EXPECT_FALSE(f.WyborKonta(f.DaneRoczne(0, r), "201", true));
    }
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
         "VALUES (?, 'O', 'F', 0, 'KARTOTEKI', 'FIRMY', 'NEW')",
         {Variant(TQelProgram::Current()->UserKey())});
    Answer({}, true);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    TobjFinanse& finanse = obj->objFinanse();
    TRoczneDaneFinansowe& dane = finanse.DaneRoczne(0, rok);
    bool formularz = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien d(w);
        // The firm form opens over the picker, which is modal already.
        auto czekaj = std::make_shared<std::function<void(QWidget*)>>();
        *czekaj = [&, czekaj](QWidget* f) {
            if (f == w) {
                qeltest::WhenModal(*czekaj);
                return;
            }
            formularz = true;
            DriverOkien df(f);
            EXPECT_TRUE(df.Type("Nazwa", "Hurtownia Nowa"));
            EXPECT_TRUE(df.Click("Zapisz"));
        };
        qeltest::WhenModal(*czekaj);
        EXPECT_TRUE(d.ClickAndPick("...", "Nowa firma / osoba"));
        EXPECT_TRUE(formularz);
        EXPECT_TRUE(d.Click("Pobierz"));
    });
    EXPECT_TRUE(finanse.WyborKonta(dane, "201", true));
    const std::int64_t firma = Value("SELECT KLUCZ FROM FIRMY WHERE NAZWA = 'Hurtownia Nowa'").AsInteger();
    ASSERT_GT(firma, 0);
    EXPECT_EQ(dane.SymbolKonta + "|" + dane.TypObiektu + "|" + std::to_string(dane.DotyczyObiektu) + "|" +
                  dane.NazwaObiektu,
              "201-K|K|" + std::to_string(firma) + "|Hurtownia Nowa");
    EXPECT_EQ(Errors(), "");
}

} // namespace
