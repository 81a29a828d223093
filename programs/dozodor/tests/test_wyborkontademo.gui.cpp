// In Dozodor over the demonstration, as the accounting document forms
// will ask for an account: the finance context's account choice opens
// "Wybór konta" on the demo's chart of the year; a typed symbol gets its
// separator and reaches an analytic account, and acceptance lands the account
// in the yearly data; a cancelled picker leaves them as they were.
#include "QelDates.h"
#include "RoczneDaneFinansowe.h"
#include "oDaneWizyty.h"
#include "oFinanse.h"
#include "sWyborKonta.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QLineEdit>

#include <gtest/gtest.h>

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

} // namespace
