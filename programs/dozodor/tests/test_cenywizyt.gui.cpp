// The office's statements over the demonstration database as the demo
// doctor reads them: the visit list of the paid visit, with its commission
// and firm settlement asked for, shows the firm's contract price, what the
// firm pays and what the doctor earns.
#include "QelClientDataSet.h"
#include "QelDates.h"
#include "prgDozodor.h"
#include "prnZestawieniaDozodoru.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class CenyWizytDemo : public test::DemoOfficeTest {};

TEST_F(CenyWizytDemo, TheVisitListShowsThePaidVisitsPricesAndCommission)
{
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Drukowanie", "Pacjenci i zestawienia ruchu chorych"})) << Errors();
    ASSERT_FALSE(window->prnZestawienia.isNull()) << Errors();
    TprnZestawieniaDozodoru& f = *window->prnZestawienia;
    ASSERT_FALSE(f.Reports().empty());
    ASSERT_EQ(f.Reports()[0]->ReportType, "RPR");
    ASSERT_EQ(f.GetReportType(), "RPR") << "the visit list comes first";
    // The paid visit was in November.
    ASSERT_TRUE(d.Type("Za okres od", "01.11.2026")) << d.Captions().join("\n").toStdString();
    ASSERT_TRUE(d.Tick("Wyliczać prowizje lekarskie i rozliczać firmy"));
    ASSERT_TRUE(d.Click("Podgląd")) << Errors();
    TQelClientDataSet& lista = *f.Reports()[0]->MainDataSet;
    ASSERT_TRUE(lista.Active()) << Errors();
    std::string paid;
    int rows = 0;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        ++rows;
        if (lista.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString() != "P")
            continue;
        char line[160];
        std::snprintf(line, sizeof line, "%s %s: wizyta %.2f, firma %.2f/%.2f, lekarz %.2f",
                      lista.FieldByName("NazwImie").AsString().c_str(),
                      FormatDateTime("yyyy-mm-dd", lista.FieldByName("PRZ_DATA").AsDateTime()).c_str(),
                      lista.FieldByName("CenaWizyty").Value().AsFloat(), lista.FieldByName("CenaFirmy").Value().AsFloat(),
                      lista.FieldByName("WartoscFirmy").Value().AsFloat(),
                      lista.FieldByName("CenaLekarza").Value().AsFloat());
        paid += line;
    }
    EXPECT_GE(rows, 2) << "the November and December visits";
    // The firm's contract price of the consultation, all of it the firm's to
    // pay, and the doctor's 20 % of it.
    EXPECT_EQ(paid, "Wójcik Helena 2026-11-03: wizyta 120.00, firma 120.00/120.00, lekarz 24.00");
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
}

} // namespace
