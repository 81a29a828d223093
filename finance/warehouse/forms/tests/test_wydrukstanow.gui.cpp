// "Raporty dla stanów magazynowych" over a drug kit in two warehouses on a
// database made by the updater's scripts: the condition lines, the
// warehouses a product report covers, the date format and the four reports
// printed to PDF and read back with pdftotext.
#include "ptmpStanyMagazynowe.h"

#include "QelControls.h"
#include "QelDates.h"
#include "QelProgram.h"
#include "QelText.h"
#include "dDokumentyMagazynowe.h"
#include "oFinanse.h"
#include "oMagazynu.h"
#include "dSystem.h"
#include "support/ApteczkaTestowa.h"
#include "support/QtTestApp.h"
#include "support/TekstPdf.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Both receipts carry this date. It lies inside the period that Open starts on 2024-01-01, and the
// print test looks for it as 2024-06-10, the form given by the date format set in SetUp.
const TDateTime kDzien = EncodeDate(2024, 6, 10);

using qeltest::HavePdfToText;
using qeltest::PdfText;

// Warehouses 10 and 20 each hold one batch of the same product 1: batch 11 with series AB12 in 10,
// batch 21 with series GH78 in 20. A series found in a result therefore tells which warehouse its
// row came from.
class StockPrintout : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because system_ and db_, used from the next step on, belong
        // to the base class.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previousEnvironment_ = SetFormEnvironment(std::make_shared<qel::test::TestFormEnvironment>(
            std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        // The tests depend on the third column: only unit 30 is in group T. It receives no stock,
        // so rows shown from unit 30 must come from warehouses 10 and 20.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Gabinet zabiegowy', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (20, 'Oddział', 'O')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Apteka szpitalna', 'T')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Hurtownia Leków')");
        // The kit writes its rows through the fixture's Exec. The closing 10 is the warehouse for
        // calls that name none, such as the first Partia and Przyjecie below; the others pass 20.
        kit_ = std::make_unique<qel::test::ApteczkaTestowa>(
            *system_, [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, 10);
        kit_->Produkt(1, "Ketonal", "5909990000001");
        kit_->Partia(11, 1, "AB12", EncodeDate(2026, 11, 30));
        kit_->Partia(21, 1, "GH78", EncodeDate(2026, 12, 31), 20);
        kit_->Przyjecie(kDzien, {{11, "10", "2.5"}});
        kit_->Przyjecie(kDzien, {{21, "3", "2"}}, 20);
        program_.ProgramFormats().WriteAsString("Display", "DateFormat", "yyyy-mm-dd");
        program_.ProgramParams().WriteAsString("TypyDokumentowPrzychodu", "PZ", "Przychód zewnętrzny");
        program_.ProgramParams().WriteAsString("TypyDokumentowRozchodu", "RW", "Rozchód wewnętrzny");
        program_.ProgramParams().WriteAsString("PozostaleDokumentyObrotowe", "P+-", "Przeszacowanie");
    }
    // The form goes first because it was given magazyn_ as its parameter object, and magazyn_ goes
    // before finanse_, on whose pointer it was built. The previous form environment is put back so
    // that later tests do not inherit this one.
    void TearDown() override
    {
        ReleaseForm(prn_);
        magazyn_.reset();
        finanse_.reset();
        kit_.reset();
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }
    // Can be called again within one test. Each call releases the form before it, so a reference
    // returned earlier must not be used after the next Open.
    TprnStanyMagazynoweTemplate& Open(std::int64_t jednostka, const char* raporty)
    {
        ReleaseForm(prn_);
        magazyn_.reset();
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, jednostka);
        magazyn_ = std::make_unique<TobjMagazynu>(*system_, finanse_.get());
        magazyn_->SetTypMaterialu("L");
        // Product 1 is opened here for every test. A test that runs a batch report opens its batch
        // afterwards with OtworzStanMagazynu.
        magazyn_->OtworzProduktMagazynu(1);
        prn_ = new TprnStanyMagazynoweTemplate();
        prn_->SetArguments({std::string(raporty)});
        prn_->SetParamObject(magazyn_.get());
        prn_->SetUserRights();
        prn_->Install();
        // The period start is fixed before kDzien so that both receipts fall inside it. The period
        // end and the stock date stay as the form set them unless a test changes them.
        prn_->OkresOd->SetDate(EncodeDate(2024, 1, 1));
        return *prn_;
    }
    std::vector<std::string> Offered()
    {
        std::vector<std::string> out;
        for (TQelReport* r : prn_->OfferedReports())
            out.push_back(r->ReportType);
        return out;
    }
    // Reads what the last RunReport left in WykazObrotow, in row order, so tests also check the
    // sorting. Series are trimmed so that padding from the database cannot break a comparison, and
    // the cursor ends past the last row.
    std::vector<std::string> Batches()
    {
        std::vector<std::string> out;
        TQelClientDataSet& w = magazyn_->dmDokumentyMagazynowe().WykazObrotow;
        for (w.First(); !w.Eof(); w.Next())
            out.push_back(Trim(w.FieldByName("SERIA").AsString()));
        return out;
    }

    // Declared first, so it is destroyed after the form and the warehouse objects below it.
    TQelProgram program_{"DOZODOR", "Dozodor", 17.07, 17.07};
    std::unique_ptr<qel::test::ApteczkaTestowa> kit_;
    std::unique_ptr<TobjFinanse> finanse_;
    std::unique_ptr<TobjMagazynu> magazyn_;
    FormRef<TprnStanyMagazynoweTemplate> prn_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
};

TEST_F(StockPrintout, TheConditionLinesFollowTheReportPeriodTypeUnitAndFirm)
{
    TprnStanyMagazynoweTemplate& f = Open(10, "WDP;SPP;WDS;SPS");
    EXPECT_EQ(f.windowTitle().toStdString(), "Raporty dla stanów magazynowych");
    EXPECT_EQ(f.ActionList()->Info, "SMG");
    EXPECT_EQ(f.Warunki().State(), "STANYPRODUKTYMAGAZYNU");
    EXPECT_TRUE(f.SqlConditionsAllowed(ReportParamKind::OpenDataObject));
    // Three fixed entries with the codes +, - and / come first, followed by the types SetUp wrote
    // to the parameters: receipts, issues, then the rest. Each entry reads code=label.
    EXPECT_EQ(TypyDokumentowWydruku(&program_.ProgramParams()),
              (std::vector<std::string>{"+=Dokumenty przychodowe", "-=Dokumenty rozchodowe", "/=Przeszacowania",
                                        "PZ=Przychód zewnętrzny", "RW=Rozchód wewnętrzny", "P+-=Przeszacowanie"}));
    // The period end and the stock date differ on purpose: a report that took the wrong control
    // would print 2024-06-30 where 2024-07-01 is expected, or the reverse.
    f.OkresDo->SetDate(EncodeDate(2024, 6, 30));
    f.StanNa->SetDate(EncodeDate(2024, 7, 1));
    struct Case {
        const char* raport;
        const char* typ;
        bool zaklad, firma;
        const char* okres;
        const char* zakres;
    };
    // WDP and WDS print the period and join type, unit and firm with commas; SPP and SPS print the
    // stock date and keep the range line empty, even in the SPP case where all three are set.
    const Case cases[] = {
        {"WDP", "", false, false, "2024-01-01  -  2024-06-30", ""},
        {"WDP", "+", false, false, "2024-01-01  -  2024-06-30", "Dokumenty przychodowe"},
        {"WDS", "PZ", true, false, "2024-01-01  -  2024-06-30", "Przychód zewnętrzny, Oddział"},
        {"WDP", "RW", true, true, "2024-01-01  -  2024-06-30", "Rozchód wewnętrzny, Oddział, Hurtownia Leków"},
        {"WDS", "", false, true, "2024-01-01  -  2024-06-30", ", Hurtownia Leków"},
        {"SPP", "+", true, true, "Stan na 2024-07-01", ""},
        {"SPS", "", false, false, "Stan na 2024-07-01", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.raport) + "/" + c.typ + "/" + std::to_string(c.zaklad) + std::to_string(c.firma));
        ASSERT_TRUE(f.SelectReport(c.raport));
        f.Typ_dokum->setCurrentIndex(*c.typ ? f.Typ_dokum->KeyIndex(c.typ) : -1);
        // All cases share one form, so the type left by the case before is blanked in the
        // condition fields too. Otherwise the RW of the fourth case could show up in the fifth,
        // which has no type.
        if (!*c.typ) {
            f.Warunki().FieldByName("WykazObrotowTyp_dokum").SetAsString("");
            f.Warunki().FieldByName("OpisTypu").SetAsString("");
        }
        f.DotZakladu->SetData(c.zaklad ? Variant(20) : Variant(), c.zaklad ? "Oddział" : "");
        f.DotFirmy->SetData(c.firma ? Variant(7) : Variant(), c.firma ? "Hurtownia Leków" : "");
        // Both lines are emptied first, so a match can only come from the call to
        // UstawWarunkiWydruku below, not from the previous case.
        f.WarunekZakresu.clear();
        f.WarunekOkresu.clear();
        f.UpdateFormState();
        EXPECT_EQ(f.DotZakladu->RightButtonVisible(), c.zaklad);
        EXPECT_EQ(f.DotFirmy->RightButtonVisible(), c.firma);
        f.UstawWarunkiWydruku();
        EXPECT_EQ(f.WarunekOkresu, c.okres);
        EXPECT_EQ(f.WarunekZakresu, c.zakres);
    }
    // Another date format prints the period in it.
    program_.ProgramFormats().WriteAsString("Display", "DateFormat", "dd.mm.yyyy");
    // The form has stayed open since before the format changed, so these checks show that the
    // format is looked up when the lines are built.
    ASSERT_TRUE(f.SelectReport("WDP"));
    f.UstawWarunkiWydruku();
    EXPECT_EQ(f.WarunekOkresu, "01.01.2024  -  30.06.2024");
    ASSERT_TRUE(f.SelectReport("SPS"));
    f.UstawWarunkiWydruku();
    EXPECT_EQ(f.WarunekOkresu, "Stan na 01.07.2024");
}

TEST_F(StockPrintout, AProductReportCoversEveryWarehouseFromAUnitOfGroupTAndItsOwnOtherwise)
{
    for (const auto& [jednostka, serie] :
         {std::pair<std::int64_t, std::vector<std::string>>{10, {"AB12"}}, {20, {"GH78"}}, {30, {"AB12", "GH78"}}}) {
        SCOPED_TRACE(jednostka);
        TprnStanyMagazynoweTemplate& f = Open(jednostka, "WDP;SPP");
        ASSERT_TRUE(f.SelectReport("WDP"));
        f.RunReport();
        // Zero stands for no limit to one warehouse. From unit 10 the condition is 10 and only
        // AB12 is listed; from unit 30 it is 0 and both AB12 and GH78 are.
        EXPECT_EQ(f.Warunki().IntOf("WykazObrotowMagazyn"), jednostka == 30 ? 0 : jednostka);
        EXPECT_EQ(Batches(), serie);
    }
    // A batch report keeps to the batch whatever the unit.
    TprnStanyMagazynoweTemplate& f = Open(30, "WDS;SPS");
    EXPECT_EQ(Offered(), (std::vector<std::string>{"WDS", "SPS"}));
    // Batch 21 lies in warehouse 20. From the same unit 30 the product report listed both series,
    // while this one must list GH78 alone.
    magazyn_->OtworzStanMagazynu(21);
    ASSERT_TRUE(f.SelectReport("WDS"));
    f.RunReport();
    EXPECT_EQ(Batches(), std::vector<std::string>{"GH78"});
}

TEST_F(StockPrintout, EachReportPrintsItsHeadingAndAMovement)
{
    if (!HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    struct Case {
        const char* raport;
        const char* naglowek;
        const char* ruch;
    };
    // The document reports are recognised by the date of the receipt, the stock reports by the
    // warehouse name directly followed by the series, which also checks that both stand next to
    // each other in one row.
    for (const Case& c : {Case{"WDP", "Dokumenty produktu", "2024-06-10"},
                          Case{"SPP", "Stany produktu wg partii", "Gabinet zabiegowy AB12"},
                          Case{"WDS", "Dokumenty stanu magazynowego", "2024-06-10"},
                          Case{"SPS", "Stany wg partii stanu magazynowego", "Gabinet zabiegowy AB12"}}) {
        SCOPED_TRACE(c.raport);
        TprnStanyMagazynoweTemplate& f = Open(10, "");
        // Batch 11 belongs to product 1 and lies in warehouse 10, so one set-up serves the product
        // reports and the batch reports alike.
        magazyn_->OtworzStanMagazynu(11);
        ASSERT_TRUE(f.SelectReport(c.raport));
        const QString pdf = dir.filePath(QString(c.raport) + ".pdf");
        f.ExportPdf(pdf.toStdString());
        const std::string tekst = PdfText(pdf);
        EXPECT_NE(tekst.find(c.naglowek), std::string::npos) << tekst;
        EXPECT_NE(tekst.find("Ketonal"), std::string::npos) << tekst;
        EXPECT_NE(tekst.find(c.ruch), std::string::npos) << tekst;
        EXPECT_NE(tekst.find("AB12"), std::string::npos) << tekst;
        // GH78 is stock of warehouse 20. Unit 10 is not in group T, so even the product reports
        // must leave it out.
        EXPECT_EQ(tekst.find("GH78"), std::string::npos) << tekst;
        if (std::string(c.raport) == "WDP") {
            f.RunReport();
            f.ShowPreview();
            f.resize(1100, 700);
            f.show();
            EXPECT_TRUE(qeltest::SaveScreenshot(&f, "prnStanyMagazynowe_WDP.png"));
        }
    }
}

} // namespace
