// The order lists and rosters printout on a database made by the updater's
// scripts: opened by the office (its office fixed) and for one duty, the
// order states, the referral and duty filters, the booking list's orders, the
// equipment of each order in the printed PDF, the duty list's office kinds,
// the detail data followed and the condition texts. With QEL_SCREENSHOT_DIR
// set the form is pictured.
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "pWykazyZlecen.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Joins the current date with a clock time, so the seeded duties and orders fall on the day of the
// run. The tests leave the form's period as it opens, and the expected keys appear only if that
// period covers today.
std::string Today(const char* time)
{
    return QDate::currentDate().toString("yyyy-MM-dd").toStdString() + " " + time;
}

class WykazyZlecen : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the inserts below need its database, and system_ has to
        // exist before it is handed to SetDmSystem.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        answers_ = std::make_shared<ScriptedInteraction>();
        // The interaction that was installed before is kept so that TearDown can put it back.
        previous_ = SetUserInteraction(answers_);
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'P')");
        // The two offices differ in GRUPA, P against D. The test of diagnostic offices expects
        // just the duty held in office 20.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, KOLEJKI_OCZ) VALUES (10, 'Poradnia ogólna', 'P', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, KOLEJKI_OCZ) VALUES (20, 'Pracownia USG', 'D', 'T')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) VALUES (101, 'Adamski', 'Jan', 'L', 'T')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) VALUES (102, 'Borek', 'Ewa', 'L', 'T')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Nowak', 'Anna')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Kowal', 'Piotr')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Zając', 'Maria')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Szpital Miejski')");
        // DOTYCZY 2 ties the number to patient 2, Kowal, whose order 12 is the one the detail data
        // test looks at.
        Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY) VALUES (1, '601200300', 2, 'C')");
        // The placeholders are the duty's key, person, office, start and end. The rest is the same
        // for both duties, including the type POR entered in the dictionary above.
        const std::string duty = "INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, "
                                 "JEDNORAZOWO, LP_START) VALUES (?, ?, 1, ?, 'POR', ?, ?, 10, 1, 1)";
        Exec(duty, {Variant(1), Variant(101), Variant(10), Variant(Today("08:00")), Variant(Today("14:00"))});
        Exec(duty, {Variant(2), Variant(102), Variant(20), Variant(Today("09:00")), Variant(Today("12:00"))});
        // Orders of duty 1 in every state, one cancelled; one of duty 2.
        struct O { int klucz, pacjent; const char* stan; int dyzur, osoba, zaklad, lp; const char* czas; const char* anulowano; };
        // Keys and times disagree on purpose of the checks: order 12 is at 08:00 with number 1,
        // order 11 at 08:10 with number 2. A list that came back in key order would start with 11
        // and fail the comparisons.
        const O orders[] = {
            {11, 1, "D", 1, 101, 10, 2, "08:10", nullptr}, {12, 2, "W", 1, 101, 10, 1, "08:00", nullptr},
            {13, 3, "R", 1, 101, 10, 3, "08:20", nullptr}, {14, 1, "T", 1, 101, 10, 4, "08:30", nullptr},
            {15, 2, "D", 2, 102, 20, 1, "09:00", nullptr}, {16, 3, "D", 1, 101, 10, 5, "08:40", "T"},
            {17, 2, "E", 1, 101, 10, 6, "08:50", nullptr}};
        // Each order names firm 7 as SKR_FIRMA, which the detail data test reads back. A null
        // anulowano is passed as an empty Variant; order 16 alone carries "T".
        for (const O& o : orders)
            Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, DYZUR, DO_KOGO, WYK_ZAKLAD, LP_DYZURU, NA_KIEDY, "
                 "ANULOWANO, SKR_FIRMA) VALUES (?, ?, 'B', ?, ?, ?, ?, ?, ?, ?, 7)",
                 {Variant(o.klucz), Variant(o.pacjent), Variant(o.stan), Variant(o.dyzur), Variant(o.osoba),
                  Variant(o.zaklad), Variant(o.lp), Variant(Today(o.czas)),
                  o.anulowano ? Variant(o.anulowano) : Variant()});
        Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, IDENT, NAZWA) VALUES (1, 'A', 'USG', 'Aparat USG')");
        Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, IDENT, NAZWA) VALUES (2, 'A', 'EKG', 'Elektrokardiograf')");
        // The duty is fixed at 1. Order 11 gets reservations 1 and 3, order 12 gets reservation 2
        // between them, so in key order the rows of one order are not adjacent.
        const std::string reservation =
            "INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES (?, ?, 1, ?, ?)";
        Exec(reservation, {Variant(1), Variant(1), Variant(11), Variant(Today("08:10"))});
        Exec(reservation, {Variant(2), Variant(2), Variant(12), Variant(Today("08:05"))});
        Exec(reservation, {Variant(3), Variant(2), Variant(11), Variant(Today("08:15"))});
    }
    void TearDown() override
    {
        // The form goes first, while the data module and the scripted answers it may use are still
        // installed.
        form_.reset();
        SetDmSystem(nullptr);
        SetUserInteraction(previous_);
    }
    // Creates and shows the form with its four arguments in a fixed order. Empty kinds offer all
    // the reports, duty 0 means no single duty and unit 0 leaves the office open. The arguments
    // are set before the rights and Install. The reference is valid until the next Open or
    // TearDown, since form_ owns the form.
    TprnWykazyZlecen& Open(const std::string& kinds, int duty, int unit, const std::string& unitName)
    {
        form_ = std::make_unique<TprnWykazyZlecen>();
        form_->SetArguments({Arg(kinds), Arg(duty), Arg(unit), Arg(unitName)});
        form_->SetUserRights();
        form_->Install();
        // Qt reports a child widget as not visible until its window is shown, so the isVisible
        // checks depend on this call.
        form_->show();
        return *form_;
    }
    // Returns the keys in the dataset's own order, so comparing the vectors checks sorting as well
    // as filtering. A closed dataset gives an empty vector, the same as a list without rows. The
    // cursor is left at the end; a test that reads fields afterwards must call First again.
    std::vector<std::int64_t> Orders()
    {
        std::vector<std::int64_t> keys;
        TQelClientDataSet& ds = form_->WykazZlecen();
        if (!ds.Active())
            return keys;
        for (ds.First(); !ds.Eof(); ds.Next())
            keys.push_back(ds.FieldByName("KLUCZ").AsInteger());
        return keys;
    }
    // Selects the report, exports it to a private directory under the kind's name and returns what
    // pdftotext extracts. Filters have to be set before the call. If pdftotext cannot be started
    // the text is empty, and the caller's searches fail.
    std::string PdfText(const std::string& kind)
    {
        EXPECT_TRUE(form_->SelectReport(kind));
        const QString pdf = QString::fromStdString(qel::test::PrivateTempDir()) + "/" + QString::fromStdString(kind) + ".pdf";
        form_->ExportPdf(pdf.toStdString());
        QProcess process;
        // The layout option keeps the columns on their printed rows, which the slicing of the text
        // by patient relies on; the final dash sends the text to standard output.
        process.start("pdftotext", {"-layout", pdf, "-"});
        process.waitForFinished(30000);
        return process.readAllStandardOutput().toStdString();
    }

    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TprnWykazyZlecen> form_;
};

TEST_F(WykazyZlecen, TheOfficeFixesItsOfficeAndIsOfferedEveryKind)
{
    TprnWykazyZlecen& f = Open("", 0, 10, "Poradnia ogólna");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Zlecenia i grafiki pracy lekarzy"));
    EXPECT_EQ(f.OfferedReports().size(), 6u);
    EXPECT_EQ(f.edDozodor->text(), QStringLiteral("Poradnia ogólna"));
    EXPECT_FALSE(f.btnDozodor->isVisible());
    EXPECT_FALSE(f.btnDozodorClear->isVisible());
    // Each row gives the expected visibility for one report kind. porzadek covers both the sort
    // order and the order state, typy both the duty type list and the presence choice. For GRO
    // that leaves just the single duty type box among the controls checked.
    struct Case { const char* kind; bool porzadek, wgLekarzy, okres, rodzaj, typ, typy; } cases[] = {
        {"WZL", true, false, true, false, true, false}, {"WZP", true, true, true, false, true, false},
        {"APR", true, false, true, false, true, false}, {"GRO", false, false, false, false, true, false},
        {"GRZ", false, false, false, false, true, false}, {"DZO", false, false, true, false, false, true}};
    for (const Case& c : cases) {
        ASSERT_TRUE(f.SelectReport(c.kind));
        f.UpdateFormState();
        EXPECT_EQ(f.rgPorzadek->isVisible(), c.porzadek) << c.kind;
        EXPECT_EQ(f.rgStanZlecenia->isVisible(), c.porzadek) << c.kind;
        EXPECT_EQ(f.chkWgLekarzy->isVisible(), c.wgLekarzy) << c.kind;
        EXPECT_EQ(f.deOd->isVisible(), c.okres) << c.kind;
        EXPECT_EQ(f.rgRodzajDozodoru->isVisible(), c.rodzaj) << c.kind;   // the office is fixed
        EXPECT_EQ(f.cbTypDyzuru->isVisible(), c.typ) << c.kind;
        EXPECT_EQ(f.clbTypyDyzuru->isVisible(), c.typy) << c.kind;
        EXPECT_EQ(f.rgObecnosc->isVisible(), c.typy) << c.kind;
    }
    // An unset variable and an empty one both skip the picture. The loop above ends on DZO, so WZL
    // is selected again before the form is grabbed.
    if (const char* dir = std::getenv("QEL_SCREENSHOT_DIR"); dir && *dir) {
        ASSERT_TRUE(f.SelectReport("WZL"));
        f.UpdateFormState();
        QDir().mkpath(dir);
        f.resize(1100, 760);
        EXPECT_TRUE(f.grab().save(QString(dir) + "/prnWykazyZlecen.png"));
    }
}

// State 0 sets no state condition, yet order 16 is missing here because it is cancelled, while the
// general list with the same state 0 includes it. Order 15 is missing because it belongs to duty
// 2.
TEST_F(WykazyZlecen, ForOneDutyTheGeneralConditionsHideAndItsLiveOrdersArePrinted)
{
    TprnWykazyZlecen& f = Open("WZL", 1, 0, "");
    ASSERT_EQ(f.OfferedReports().size(), 1u);
    ASSERT_TRUE(f.SelectReport("WZL"));
    f.UpdateFormState();
    // The list names QWidget* explicitly because the controls are of different classes and no
    // common element type could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{f.deOd, f.deDo, f.edDozodor, f.edOsoba, f.cbTypDyzuru})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // The duty is no extra key of the stored layouts.
    EXPECT_EQ(f.ReportExtraKey(), 0);
    auto* extra = f.findChild<QLabel*>("ExtraKeyLabel");
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->isVisible());
    f.UstawStanZlecenia(0);
    f.Przygotuj("WZL");
    // Not cancelled, ordered by time within the duty.
    EXPECT_EQ(Orders(), (std::vector<std::int64_t>{12, 11, 13, 14, 17}));
}

// Each case pairs a state index with the keys in time order and the condition text. Index 8 joins
// 1 and 2: order 12 together with 11, 16 and 15, sorted to 12, 11, 16, 15. Index 0 adds no text
// and keeps the cancelled order 16, at 08:40 between 14 and 17.
TEST_F(WykazyZlecen, OrderStatesOfTheGeneralList)
{
    TprnWykazyZlecen& f = Open("", 0, 0, "");
    ASSERT_TRUE(f.SelectReport("WZL"));
    struct Case { int stan; std::vector<std::int64_t> orders; std::string zakres; } cases[] = {
        {0, {12, 11, 13, 14, 16, 17, 15}, ""},
        {1, {11, 16, 15}, "Do realizacji"},
        {2, {12}, "Wykonane"},
        {3, {13}, "Rezygnacja z wykonania"},
        {4, {14}, "Zmiana terminu"},
        {5, {17}, "Rezerwa"},
        {8, {12, 11, 16, 15}, "Do realizacji + wykonane"},
    };
    for (const Case& c : cases) {
        f.UstawStanZlecenia(c.stan);
        f.Przygotuj("WZL");
        EXPECT_EQ(Orders(), c.orders) << c.stan;
        EXPECT_EQ(f.WarunekZakresu, c.zakres) << c.stan;
    }
    // The person and the duty type narrow it.
    f.UstawStanZlecenia(0);
    // Person 102 holds only duty 2, whose single order is 15.
    f.UstawOsobe(102, "Borek Ewa");
    f.Przygotuj("WZL");
    EXPECT_EQ(Orders(), (std::vector<std::int64_t>{15}));
}

// State 1 leaves orders 11, 16 and 15. Grouped by doctor the surnames restart with each doctor;
// ungrouped they run Kowal, Nowak, Zając across both, which moves order 15 to the front.
TEST_F(WykazyZlecen, BookedPatientsByDoctorAlphabetically)
{
    TprnWykazyZlecen& f = Open("", 0, 0, "");
    ASSERT_TRUE(f.SelectReport("WZP"));
    f.UpdateFormState();
    f.UstawStanZlecenia(1);
    f.UstawPorzadek(1);
    f.chkWgLekarzy->setChecked(true);
    f.Przygotuj("WZP");
    // Adamski's patients (Nowak, Zając) before Borek's (Kowal).
    EXPECT_EQ(Orders(), (std::vector<std::int64_t>{11, 16, 15}));
    // The leading comma shows that the state text follows another condition, so the test searches
    // for it instead of comparing the whole string.
    EXPECT_NE(f.WarunekZakresu.find(", Do realizacji"), std::string::npos) << f.WarunekZakresu;
    f.chkWgLekarzy->setChecked(false);
    f.Przygotuj("WZP");
    EXPECT_EQ(Orders(), (std::vector<std::int64_t>{15, 11, 16}));
}

TEST_F(WykazyZlecen, EachPrintedOrderListsItsOwnEquipment)
{
    TprnWykazyZlecen& f = Open("", 0, 0, "");
    f.UstawStanZlecenia(8);
    const std::string text = PdfText("APR");
    ASSERT_NE(text.find("PACJENCI DO ZABIEGÓW"), std::string::npos) << text;
    // Kowal also has order 15 at 09:00; find returns the first occurrence, which is order 12.
    const auto kowal = text.find("Kowal Piotr"), nowak = text.find("Nowak Anna");
    ASSERT_NE(kowal, std::string::npos) << text;
    ASSERT_NE(nowak, std::string::npos) << text;
    // The slice below subtracts these unsigned positions, so with Nowak first the length would
    // wrap round and take in the rest of the text.
    ASSERT_LT(kowal, nowak) << text;
    // Kowal's order (08:00) has the ECG at 08:05; Nowak's (08:10) the USG and the ECG.
    const std::string kowalRows = text.substr(kowal, nowak - kowal);
    EXPECT_NE(kowalRows.find("Elektrokardiograf"), std::string::npos) << text;
    EXPECT_EQ(kowalRows.find("Aparat USG"), std::string::npos) << text;
    // A window of 200 bytes is enough here because both devices are only required to be present;
    // substr stops at the end of a shorter text.
    const std::string nowakRows = text.substr(nowak, 200);
    EXPECT_NE(nowakRows.find("Aparat USG"), std::string::npos) << text;
    EXPECT_NE(nowakRows.find("Elektrokardiograf"), std::string::npos) << text;
}

TEST_F(WykazyZlecen, PatientAndReferringFirmFollowTheListOnlyWhenAsked)
{
    TprnWykazyZlecen& f = Open("", 0, 0, "");
    ASSERT_TRUE(f.SelectReport("WZL"));
    f.UstawStanZlecenia(2);
    f.Przygotuj("WZL");
    ASSERT_EQ(Orders(), (std::vector<std::int64_t>{12}));
    // Orders() has run to the end of the list, so the cursor is brought back to order 12 before
    // its fields and the patient and firm datasets are read.
    f.WykazZlecen().First();
    // The list carries the patient's full data, the telephones too.
    EXPECT_EQ(f.WykazZlecen().FieldByName("TelefonyZWykazu").AsString(), "601200300");
    ASSERT_TRUE(f.Pacjenci().Active());
    EXPECT_EQ(f.Pacjenci().FieldByName("KLUCZ").AsInteger(), 2);
    ASSERT_TRUE(f.Firmy().Active());
    EXPECT_EQ(f.Firmy().FieldByName("KLUCZ").AsInteger(), 7);

    // Both datasets are closed by hand, so that being inactive after the second Przygotuj shows it
    // did not open them again.
    f.Pacjenci().Close();
    f.Firmy().Close();
    f.chkDodatkoweDane->setChecked(false);
    f.Przygotuj("WZL");
    EXPECT_FALSE(f.Pacjenci().Active());
    EXPECT_FALSE(f.Firmy().Active());
}

TEST_F(WykazyZlecen, DutiesOfDiagnosticOfficesAndTheConditionTexts)
{
    TprnWykazyZlecen& f = Open("", 0, 0, "");
    ASSERT_TRUE(f.SelectReport("DZO"));
    f.UpdateFormState();
    EXPECT_TRUE(f.rgRodzajDozodoru->isVisible());
    f.UstawRodzajDozodoru(1);
    // Presence index 1 contributes "Obecny" to the text checked below, after "Diagnostyka" from
    // the office kind.
    f.UstawObecnosc(1);
    f.Przygotuj("DZO");
    TQelClientDataSet& d = f.WykazDyzorow();
    ASSERT_TRUE(d.Active());
    std::vector<std::int64_t> duties;
    for (d.First(); !d.Eof(); d.Next())
        duties.push_back(d.FieldByName("KLUCZ").AsInteger());
    EXPECT_EQ(duties, (std::vector<std::int64_t>{2}));
    EXPECT_EQ(f.WarunekZakresu, "Diagnostyka, Obecny");
    EXPECT_NE(f.WarunekOkresu.find("  -  do "), std::string::npos) << f.WarunekOkresu;

    ASSERT_TRUE(f.SelectReport("WZP"));
    f.UpdateFormState();
    f.UstawOsobe(101, "Adamski Jan");
    f.chkBrakSkierowania->setChecked(true);
    // The texts are rebuilt without preparing any data. The office kind and presence chosen for
    // DZO are still set but do not appear in the text for WZP.
    f.OpisWarunkow();
    EXPECT_EQ(f.WarunekZakresu, "Adamski Jan, Brak / nie dostarczono skierowania");
}

} // namespace
