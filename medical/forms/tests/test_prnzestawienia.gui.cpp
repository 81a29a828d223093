// The office statistics printout on a database made by the updater's
// scripts: two units with two staff members each, printed to PDF and read
// back with pdftotext; the summing kinds, the summary with its sub-reports,
// the POZ list, the click on a printed visit and the conditions' rules.
#include "QelControls.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "dPacjenci.h"
#include "support/TestFormEnvironment.h"
#include "prnZestawieniaDozodoru.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QCheckBox>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Gives the text of the PDF with a form feed between pages, or an empty string if pdftotext can't
// be started or takes over 20 seconds.
QString PdfText(const QString& pdf)
{
    QProcess p;
    // "-layout" keeps columns side by side as on the page, and the final "-" sends the text to
    // standard output, so no second file is needed.
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(20000)) return {};
    // Runs of blanks collapse and the "fi" ligature reads as two letters.
    QString t = QString::fromUtf8(p.readAllStandardOutput());
    t.replace(QChar(0xFB01), QStringLiteral("fi"));
    QStringList linie = t.split('\n');
    // Collapsing turns "RAZEM      4" into "RAZEM 4", which the tests search for. Lines with a
    // form feed are left alone because simplified() counts it as a blank and would remove the page
    // break that tests split on.
    for (QString& l : linie)
        if (!l.contains('\f')) l = l.simplified();
    return linie.join('\n');
}

// Judges by the exit code alone; the tests that read a printed page skip themselves when the tool
// isn't there.
bool HavePdfToText() { return std::system("pdftotext -v > /dev/null 2>&1") == 0; }

// Prepares a small register whose counts can be worked out by hand, and an unopened form on it. A
// test calls Otworz to open the form for December 2026, then Pdf to print a kind and read it back,
// or Blad to get the message of a refusal.
class Zestawienia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Wrona', 'Piotr')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia A', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (20, 'Poradnia B', 'P')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Kowalski', 'Jan', '80010100001')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (2, 'Nowak', 'Anna', '90010100002')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL, TYP) VALUES (200, 'Porada', '89.00', 'POR', 'Z')");
        // Kowalski has visits 101, 103 and 104, Nowak only 102. Each unit has one visit with Lis
        // and one with Wrona, which gives the 3 and 1, the total of 4 and the two staff members
        // per unit expected below.
        Wizyta(101, 1, 10, "2026-12-03", 5);
        Wizyta(102, 2, 10, "2026-12-04", 6);
        Wizyta(103, 1, 20, "2026-12-05", 5);
        Wizyta(104, 1, 20, "2026-12-06", 6);
        // The only procedure belongs to stay 1101, that is visit 101, performed by Lis in unit 10;
        // summaries may therefore show procedures in one place only.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, OSOBA, DATA, PROCEDURA, ILOSC) "
             "VALUES (700, 1, 1101, 1, 10, 5, '2026-12-03 10:00:00', 200, 2)");
        dir_ = std::make_unique<QTemporaryDir>();
        form_ = std::make_unique<TprnZestawieniaDozodoru>();
        form_->UstawSystem(*system_);
    }
    void TearDown() override
    {
        // The form works on the system module and its database, so it is destroyed before the base
        // fixture takes them down.
        form_.reset();
        RegisterDatabaseTest::TearDown();
    }
    void Wizyta(int id, int pacjent, int zaklad, const char* data, int osoba)
    {
        // The stay's key follows from the visit's: 101 gives 1101. Tests that check the tag of a
        // printed visit count on this rule.
        const int pobyt = id + 1000;
        // The stay is written first, as the visit below refers to its key.
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD) VALUES (?, ?, 'A', ?, ?)",
             {Variant(pobyt), Variant(pacjent), Variant(std::string(data)), Variant(zaklad)});
        // The visit's id also serves as its number in the 2026 book, which keeps the numbers
        // distinct; the hour is fixed at 09:00, well away from the edges of the day.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA) "
             "VALUES (?, ?, 1, ?, ?, 2026, ?, ?, ?)",
             {Variant(id), Variant(pobyt), Variant(pacjent), Variant(zaklad), Variant(id),
              Variant(std::string(data) + " 09:00:00"), Variant(osoba)});
    }
    // By default the registration desk's kinds.
    TprnZestawieniaDozodoru& Otworz(const std::string& rodzaje = "RPR;SRP;HST;SHS;SWD;SSW;WPC;PDS;PD1;BZB;WKN", int zaklad = 0,
                                    const std::string& nazwa = {})
    {
        // Arguments and rights come before Install. The dates come after it, because the form
        // opens with its own period, this month up to today, and would otherwise not cover the
        // fixture's visits.
        form_->SetArguments({rodzaje, zaklad, nazwa});
        form_->SetUserRights();
        form_->Install();
        form_->edDataOd->SetDate(EncodeDate(2026, 12, 1));
        form_->edDataDo->SetDate(EncodeDate(2026, 12, 31));
        return *form_;
    }
    // Selects the kind, exports it and returns the text. The file is named after the kind, so
    // printing the same kind again writes to the same path.
    QString Pdf(const std::string& rodzaj)
    {
        EXPECT_TRUE(form_->SelectReport(rodzaj));
        const QString plik = dir_->filePath(QString::fromStdString(rodzaj) + ".pdf");
        form_->ExportPdf(plik.toStdString());
        return PdfText(plik);
    }
    // Returns the message of the refusal, or an empty string when the report ran; only the
    // program's own Error is caught, anything else fails the test.
    std::string Blad(const std::string& rodzaj)
    {
        form_->SelectReport(rodzaj);
        try {
            form_->RunReport();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TprnZestawieniaDozodoru> form_;
};

}  // namespace

TEST_F(Zestawienia, VisitListPrintsItsTitleConditionsAndVisits)
{
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext missing";
    auto& f = Otworz();
    // Adds "Bez firm kierujących" to the printed conditions; "Bez anulowanych" is expected beside
    // it although the test never sets it.
    f.chBezFirm->setChecked(true);
    const QString t = Pdf("RPR");
    EXPECT_TRUE(t.contains("ZESTAWIENIE WIZYT W DOZODORACH")) << t.toStdString();
    EXPECT_TRUE(t.contains("01.12.2026 - 31.12.2026")) << t.toStdString();
    EXPECT_TRUE(t.contains(QString::fromUtf8("Bez firm kierujących, Bez anulowanych"))) << t.toStdString();
    // One line for each visit: three of Kowalski's and one of Nowak's.
    EXPECT_EQ(t.count("Kowalski"), 3) << t.toStdString();
    EXPECT_EQ(t.count("Nowak"), 1);
    EXPECT_TRUE(t.contains("Ostatnia strona 1"));
    // Each column under its caption.
    for (const char* naglowek : {"Lp", "Nr księgi", "Data", "Pesel", "Nazwisko, imię, adres", "Ch.zas.", "Przyjęty przez"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(naglowek))) << naglowek;
    // The picture is made only when a folder for it is named in the environment; the checks above
    // don't depend on it.
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        f.ShowPreview();
        f.resize(1200, 800);
        f.show();
        EXPECT_TRUE(qeltest::SaveScreenshot(&f, "prnZestawieniaDozodoru_RPR.png"));
    }
}

// The visit list keeps to the period shown, edges included: the first day
// from its midnight, the last day to its end; as the form opens (dates set by
// the form) and with dates chosen.
TEST_F(Zestawienia, VisitListKeepsToThePeriodShownWithItsEdges)
{
    // The visits get a stay of their own and are inserted by hand, because the fixture's helper
    // sets each visit at 09:00 and could not place one at midnight or at 23:59:59.
    Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD) VALUES (3000, 2, 'A', '2026-11-03', 10)");
    // kiedy is the moment stored in the database, dzien the bare day compared with the form's
    // period.
    struct Wizyta {
        int id;
        std::string kiedy;
        TDateTime dzien;
    };
    // The edges of the period the form opens with: this month's first
    // midnight, today's evening and the last second of the month before.
    const TDateTime pierwszy = FirstDayOfMonth(Today());
    // 201 to 205 have fixed dates, 206 to 208 move with the day of the run. Pairs stand on both
    // sides of an edge: 202 is one second before 203, and 204 is one minute before 205.
    const std::vector<Wizyta> wizyty = {
        {201, "2026-11-03 10:00:00", EncodeDate(2026, 11, 3)},
        {202, "2026-11-30 23:59:59", EncodeDate(2026, 11, 30)},
        {203, "2026-12-01 00:00:00", EncodeDate(2026, 12, 1)},
        {204, "2026-12-19 23:59:00", EncodeDate(2026, 12, 19)},
        {205, "2026-12-20 00:00:00", EncodeDate(2026, 12, 20)},
        {206, FormatDateTime("yyyy-mm-dd", pierwszy) + " 00:00:00", pierwszy},
        {207, FormatDateTime("yyyy-mm-dd", Today()) + " 23:59:00", DateOf(Today())},
        {208, FormatDateTime("yyyy-mm-dd", pierwszy - 1) + " 23:59:59", pierwszy - 1}};
    // Numbers start at 301, clear of the fixture's 101 to 104, which were numbered by their ids.
    int numer = 300;
    for (const Wizyta& w : wizyty)
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA) "
             "VALUES (?, 3000, ?, 2, 10, 2026, ?, ?, 5)",
             {Variant(w.id), Variant(w.id), Variant(++numer), Variant(w.kiedy)});
    // This test's visits printed, up to that id (the fixed dates: 205).
    auto lista = [&](std::int64_t doId = 205) {
        // Ids below 200 are the fixture's visits and are left out. The upper limit drops 206 to
        // 208 from the fixed checks, since a run in a month covered by them would otherwise change
        // the result.
        std::vector<std::int64_t> id;
        // RPR is the only kind offered in this test, so it is the first report.
        TQelClientDataSet& ds = *form_->Reports()[0]->MainDataSet;
        for (ds.First(); !ds.Eof(); ds.Next())
            if (ds.FieldByName("ID_NFZ").AsInteger() >= 200 && ds.FieldByName("ID_NFZ").AsInteger() <= doId)
                id.push_back(ds.FieldByName("ID_NFZ").AsInteger());
        // Sorted, because the test is about which visits are printed, not in what order.
        std::sort(id.begin(), id.end());
        return id;
    };
    // Opened without Otworz, which would overwrite the dates the form sets for itself.
    form_->SetArguments({std::string("RPR"), 0, std::string()});
    form_->SetUserRights();
    form_->Install();
    // As the form opens: this month up to today.
    ASSERT_TRUE(form_->SelectReport("RPR"));
    const TDateTime od = form_->edDataOd->GetDate(), doDnia = form_->edDataDo->GetDate();
    EXPECT_EQ(od, FirstDayOfMonth(Today()));
    EXPECT_EQ(doDnia, DateOf(Today()));
    form_->RunReport();
    std::vector<std::int64_t> oczekiwane;
    // The expected ids are worked out from the period the form shows. On 10 May 2026 that is 1 to
    // 10 May: 206 at the first midnight and 207 at 23:59 today are in, 208 at 23:59:59 on 30 April
    // is out.
    for (const Wizyta& w : wizyty)
        if (w.dzien >= od && w.dzien <= doDnia)
            oczekiwane.push_back(w.id);
    EXPECT_EQ(lista(299), oczekiwane);
    // 01.12 - 19.12: the first day's midnight and the last day's evening count.
    form_->edDataOd->SetDate(EncodeDate(2026, 12, 1));
    form_->edDataDo->SetDate(EncodeDate(2026, 12, 19));
    form_->RunReport();
    // 203 at the first midnight and 204 at 23:59 on the 19th are in; 202, a second earlier, and
    // 205, at the midnight that begins the 20th, are out.
    EXPECT_EQ(lista(), (std::vector<std::int64_t>{203, 204}));
    // 30.11 - 30.11: that day only.
    form_->edDataOd->SetDate(EncodeDate(2026, 11, 30));
    form_->edDataDo->SetDate(EncodeDate(2026, 11, 30));
    form_->RunReport();
    // A period of one day still runs to its last second: 202 at 23:59:59 is in, 203 a second later
    // is not.
    EXPECT_EQ(lista(), (std::vector<std::int64_t>{202}));
}

TEST_F(Zestawienia, VisitSumsByPatientGiveOneRowPerPatient)
{
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext missing";
    auto& f = Otworz();
    const QString t = Pdf("SRP");
    EXPECT_TRUE(t.contains("PODSUMOWANIE WIZYT W DOZODORACH"));
    std::vector<std::string> wiersze;
    // The sums stay in the form's data set after printing, so the rows can be compared exactly,
    // without depending on the page layout.
    for (f.SumyRuchuPrzych.First(); !f.SumyRuchuPrzych.Eof(); f.SumyRuchuPrzych.Next())
        wiersze.push_back(f.SumyRuchuPrzych.FieldByName("Poziom3").AsString() + " " +
                          f.SumyRuchuPrzych.FieldByName("Ilosc").AsString());
    EXPECT_EQ(wiersze, (std::vector<std::string>{"Kowalski Jan (Pesel 80010100001) 3", "Nowak Anna (Pesel 90010100002) 1"}));
    EXPECT_TRUE(t.contains("RAZEM 4")) << t.toStdString();
    // The level headers of unused levels are hidden: no "Razem" of a group.
    EXPECT_FALSE(t.contains("Razem ")) << t.toStdString();

    // Units on level 1: each unit's patients with its subtotal.
    f.cbPoziom[0][0]->SetValue("NazwaZakladu");
    const QString g = Pdf("SRP");
    EXPECT_TRUE(g.contains("Razem Poradnia A")) << g.toStdString();
    EXPECT_TRUE(g.contains("Razem Poradnia B"));
}

TEST_F(Zestawienia, SummaryPrintsEachStaffMemberWithSubReportsAndEachUnitOnItsPage)
{
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext missing";
    auto& f = Otworz();
    const QString t = Pdf("PDS");
    // One page for each unit.
    ASSERT_EQ(f.Prepared().PageCount(), 2);
    const QStringList strony = t.split('\f');
    // The text is cut at the form feeds. pdftotext also ends the last page with one, so there may
    // be an extra empty piece, hence "at least two".
    ASSERT_GE(strony.size(), 2);
    EXPECT_TRUE(strony[0].contains("Poradnia A"));
    EXPECT_FALSE(strony[0].contains("Poradnia B"));
    EXPECT_TRUE(strony[1].contains("Poradnia B"));
    for (const QString& s : {strony[0], strony[1]}) {
        EXPECT_TRUE(s.contains("Lis Ewa")) << s.toStdString();
        EXPECT_TRUE(s.contains("Wrona Piotr"));
        // Once for each of the two staff members on the page.
        EXPECT_EQ(s.count("Wizyty w gabinecie"), 2);
    }
    // Only Lis in unit A performed a procedure: one procedure sub-report.
    EXPECT_EQ(t.count("Sumy procedur"), 1) << t.toStdString();
    EXPECT_TRUE(strony[0].contains("89.00 Porada"));
    EXPECT_TRUE(t.contains("PODSUMOWANIE WIZYT W DOZODORACH"));
    // Two units with two staff members each.
    EXPECT_EQ(f.Podsumowanie.RecordCount(), 4);
}

TEST_F(Zestawienia, PozListForTheFourthQuarterPrintsThePeriod)
{
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext missing";
    auto& f = Otworz();
    f.cbRok->SetValue("2026");
    // The year is put into the condition record as well as the combo box, so the record the report
    // works from has it without a user leaving the field.
    f.WarunkiPOZ.FieldByName("Rok").SetAsInteger(2026);
    // Item 5 of the period choice is the fourth quarter, as the printed heading below confirms.
    f.rgOkresBadan->SetItemIndex(5);
    const QString t = Pdf("BZB");
    EXPECT_TRUE(t.contains("PACJENCI Z BADANIAMI BEZ DEKLARACJI"));
    EXPECT_TRUE(t.contains(QString::fromUtf8("2026, IV kwartał"))) << t.toStdString();
}

TEST_F(Zestawienia, RefusalsBeforeAnyDataIsRead)
{
    auto& f = Otworz();
    // The first index picks the kind's set of levels, 0 for SRP and 1 for SHS; the second is the
    // level, so 2 is the third one. Emptying it leaves SRP without its basic data.
    f.cbPoziom[0][2]->SetValue("");
    EXPECT_EQ(Blad("SRP"), "Brak opisu danych podstawowych");
    // With the patient on the third level no level of SHS refers to the procedure any more, and
    // the sums would have nothing to be sums of.
    f.cbPoziom[1][2]->SetValue("Pacjent");
    EXPECT_EQ(Blad("SHS"), "Jeden z poziomów sumowania musi dotyczyć wykonanej procedury");
    // 15.12.2025 to 15.01.2026 is only a month long but touches two years, which all four service
    // kinds refuse; SWD has its own wording.
    f.edDataOd->SetDate(EncodeDate(2025, 12, 15));
    f.edDataDo->SetDate(EncodeDate(2026, 1, 15));
    EXPECT_EQ(Blad("SWD"), "Dla wykazu świadczeń daty muszą być z jednego roku");
    EXPECT_EQ(Blad("SSW"), "Dla sum świadczeń daty muszą być z jednego roku");
    EXPECT_EQ(Blad("PDS"), "Dla sum świadczeń daty muszą być z jednego roku");
    EXPECT_EQ(Blad("PD1"), "Dla sum świadczeń daty muszą być z jednego roku");
    EXPECT_EQ(Blad("WKN"), "Funkcja jeszcze niedostępna : Wykaz połączeń telefonicznych");
}

TEST_F(Zestawienia, ClickOnAPrintedVisit)
{
    // Opened for unit 10 only, so the list holds visits 101 and 102.
    auto& f = Otworz("RPR", 10, "Poradnia A");
    f.SelectReport("RPR");
    const auto& pages = f.RunReport();
    std::string tag;
    for (const auto& it : pages.Pages[0].Items)
        if (!it.Tag.empty() && it.Text.contains("2026-12-03")) tag = it.Tag;
    // The tag is patient, stay and visit number: visit 101 of patient 1 has stay 1101 and number
    // 1.
    ASSERT_EQ(tag, "1;1101;1");

    // In the office the handler gets the visit.
    int wywolania = 0;
    // Counts the calls, so that the later clicks can be shown not to reach the handler.
    f.OnNotModalOK = [&](TqelForm&) { ++wywolania; };
    f.KlikWizyty(tag);
    EXPECT_EQ(wywolania, 1);
    EXPECT_EQ(f.FPacjent, 1);
    EXPECT_EQ(f.FPobyt, 1101);
    EXPECT_EQ(f.FWizyta, 1);

    // From the registration desk the visit opens in the office frame.
    f.GrupaZakladuProgramu = "R";
    // The same tag now takes the other way: the call ends in the message about the office frame,
    // and the handler is not called.
    try {
        f.KlikWizyty(tag);
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Funkcja jeszcze niedostępna : Dozodor lekarski");
    }
    try {
        // Stay 999 doesn't exist, so the visit is refused before any attempt to open the frame;
        // the message differs from the one above.
        f.KlikWizyty("1;999;1");
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak/błędne dane o wizycie");
    }
    EXPECT_EQ(wywolania, 1);
    f.KlikWizyty("1;x;1");   // an incomplete tag does nothing
    // The stay is back at 0, so the 1101 of the earlier click isn't left for a caller to pick up.
    EXPECT_EQ(f.FPobyt, 0);
}

TEST_F(Zestawienia, FixedUnitAndOrderedProceduresRules)
{
    auto& f = Otworz("RPR;HST", 10, "Poradnia A");
    EXPECT_EQ(f.edZaklad->text(), QString("Poradnia A"));
    // With the unit given in the arguments it can't be changed: the field loses both buttons and
    // the choice of unit type disappears.
    EXPECT_FALSE(f.edZaklad->LeftButtonVisible());
    EXPECT_FALSE(f.edZaklad->RightButtonVisible());
    EXPECT_FALSE(f.rgTypZakladu->isVisibleTo(&f));

    // The fixture's form is already tied to a unit, so the rules for a free choice need a second
    // form, owned by guard from the next line on.
    auto& g = *new TprnZestawieniaDozodoru();
    std::unique_ptr<TprnZestawieniaDozodoru> guard(&g);
    g.UstawSystem(*system_);
    // Only the kinds are passed; without a unit the choice of unit type stays open.
    g.SetArguments({std::string("RPR;HST")});
    g.SetUserRights();
    g.Install();
    g.SelectReport("HST");
    g.UstawWidocznosc();
    EXPECT_TRUE(g.rgPorzadek->isVisibleTo(&g));
    // Ordered procedures fix the unit type at item 1 and lock it, hide the choice of order and
    // offer the period by visit; clearing the box unlocks the type again.
    g.chZlecone->setChecked(true);
    EXPECT_FALSE(g.rgTypZakladu->isEnabled());
    EXPECT_EQ(g.rgTypZakladu->ItemIndex(), 1);
    EXPECT_FALSE(g.rgPorzadek->isVisibleTo(&g));
    EXPECT_TRUE(g.chOkresWgWizyty->isVisibleTo(&g));
    g.chZlecone->setChecked(false);
    EXPECT_TRUE(g.rgTypZakladu->isEnabled());
}

TEST_F(Zestawienia, PatientListByInsuranceCheckInTheChosenOrder)
{
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext missing";
    auto& f = Otworz();
    // The eleven codes Otworz passes by default, with none dropped by the user's rights.
    EXPECT_EQ(f.OfferedReports().size(), 11u);
    // Without a check every patient, by PESEL when so chosen.
    f.rgPorzadekPacjentow->SetItemIndex(1);
    QString t = Pdf("WPC");
    EXPECT_TRUE(t.contains(QString::fromUtf8("WYKAZ PACJENTÓW"))) << t.toStdString();
    ASSERT_TRUE(t.contains("Kowalski Jan") && t.contains("Nowak Anna")) << t.toStdString();
    // Kowalski comes first by PESEL and by name alike, so the check of the order's text on the
    // next line is what tells the two choices apart.
    EXPECT_LT(t.indexOf("80010100001"), t.indexOf("90010100002"));
    EXPECT_EQ(f.WarunkiPacjentow.TextOf("Order"), "P.Pesel");
    // Without an environment granting it, this right is off; the test with a form environment
    // expects it on.
    EXPECT_FALSE(f.dmPacjenci()->Pacjenci.QelDataSetCustomState().ReadAsBoolean("PRAWA", "IPACJENTEXP"));

    // Confirmed rights on the day: only the patient with such an answer.
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (2, '2026-12-10 08:00:00', '11')");
    // Kowalski's answer is just as positive but a day later, so it must not count for 10.12.
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (1, '2026-12-11 08:00:00', '11')");
    f.edDataEWUS->SetDate(EncodeDate(2026, 12, 10));
    f.rgTestEWUS->SetItemIndex(1);
    f.rgPorzadekPacjentow->SetItemIndex(0);
    t = Pdf("WPC");
    EXPECT_TRUE(t.contains(QString::fromUtf8("Potwierdzone uprawnienia pacjenta - na dzień 10.12.2026"))) << t.toStdString();
    EXPECT_TRUE(t.contains("Nowak Anna"));
    EXPECT_FALSE(t.contains("Kowalski")) << t.toStdString() << f.WarunkiPacjentow.TextOf("TrybEWUS") << " " << f.WarunkiPacjentow.TextOf("DataEWUS");
    EXPECT_EQ(f.WarunkiPacjentow.TextOf("Order"), "P.Nazwisko, P.Imie");

    // A click on a printed patient hands the patient to the registration desk.
    int wywolania = 0;
    f.OnNotModalOK = [&](TqelForm&) { ++wywolania; };
    f.GrupaZakladuProgramu = "R";
    std::string tag;
    // Finds the tag on the printed page itself, so the click uses exactly what the report put
    // there.
    for (const auto& it : f.Prepared().Pages[0].Items)
        if (!it.Tag.empty() && it.Text.contains("Nowak")) tag = it.Tag;
    // A patient's tag is the bare key, without stay or visit.
    ASSERT_EQ(tag, "2");
    f.KlikPacjenta(tag);
    // A click on a patient does reach the handler in group "R", unlike a click on a visit. The
    // stay remains 0, since the list knows only the patient.
    EXPECT_EQ(wywolania, 1);
    EXPECT_EQ(f.FPacjent, 2);
    EXPECT_EQ(f.FPobyt, 0);
}

TEST_F(Zestawienia, PatientListsSqlTabOnlyThroughTheSavedConditionRunnerAndSysdbaByTheAttachment)
{
    auto& f = Otworz();
    // No logged-in program: the condition is refused, never appended.
    f.WarunkiPacjentow.FieldByName("Sql").SetAsString("1 = 1) OR (1 = 1");
    EXPECT_EQ(Blad("WPC"), "Funkcja jeszcze niedostępna : wykaz pacjentów z warunkiem");
    // The refusal leaves the typed text where it was, so it has to be cleared below before the
    // list can run.
    EXPECT_EQ(f.WarunkiPacjentow.TextOf("Sql"), "1 = 1) OR (1 = 1");
    f.WarunkiPacjentow.FieldByName("Sql").SetAsString("");
    // A typed order never reaches the list: the radio's own text does.
    f.WarunkiPacjentow.FieldByName("Order").SetAsString("P.Klucz; DELETE FROM Pacjenci");
    // This environment is what switches the IPACJENTEXP right on, as checked below; it is
    // installed only for the one run and then replaced by the previous one.
    auto env = std::make_shared<qel::test::TestFormEnvironment>(nullptr, true);
    auto previous = SetFormEnvironment(env);
    // An empty string means the report ran to its end.
    EXPECT_EQ(Blad("WPC"), "");
    SetFormEnvironment(previous);
    // The typed text has been replaced by the order belonging to the radio's current item, surname
    // and first name.
    EXPECT_EQ(f.WarunkiPacjentow.TextOf("Order"), "P.Nazwisko, P.Imie");
    EXPECT_TRUE(f.dmPacjenci()->Pacjenci.QelDataSetCustomState().ReadAsBoolean("PRAWA", "IPACJENTEXP"));
    // Both patients of the fixture: with the condition empty nothing is filtered out.
    EXPECT_EQ(f.dmPacjenci()->Pacjenci.RecordCount(), 2);
}

TEST_F(Zestawienia, SummaryByPayersPrintsTheServicesSubReportWithItsSums)
{
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext missing";
    Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL) VALUES (300, '5.01.00.0000089')");
    // A count of 2 at 12.5 points each, tied to visit 101 in unit 10, so the sub-report must sum
    // to 25.00.
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, SWIADCZENIE, ILOSC, ILOSC_ROZL, "
         "PUNKTY, DATA_OD, DATA_DO) VALUES (800, 1, 1101, 10, 1, 300, 2, 2, 12.5, '2026-12-03', '2026-12-03')");
    auto& f = Otworz();
    // Both summary kinds must give the same pages, staff and sub-reports, so they share the
    // checks.
    for (const std::string rodzaj : {"PDS", "PD1"}) {
        SCOPED_TRACE(rodzaj);
        const QString t = Pdf(rodzaj);
        ASSERT_EQ(f.Prepared().PageCount(), 2);
        const QStringList strony = t.split('\f');
        ASSERT_GE(strony.size(), 2);
        // Only Lis in unit A gave the service: one services sub-report, its
        // count and points summed.
        EXPECT_EQ(t.count(QString::fromUtf8("Świadczenia NFZ")), 1) << t.toStdString();
        EXPECT_TRUE(strony[0].contains(QString::fromUtf8("Świadczenia NFZ")));
        // Either decimal separator is accepted, as the printed one may follow the locale.
        EXPECT_TRUE(strony[0].contains("25,00") || strony[0].contains("25.00")) << strony[0].toStdString();
        for (const QString& s : {strony[0], strony[1]}) {
            EXPECT_TRUE(s.contains("Lis Ewa"));
            EXPECT_TRUE(s.contains("Wrona Piotr"));
            EXPECT_EQ(s.count("Wizyty w gabinecie"), 2);
        }
        // The added service leaves the procedure part as it was: still one sub-report, for Lis in
        // unit A.
        EXPECT_EQ(t.count("Sumy procedur"), 1);
    }
}
