// The planned visits of a unit's day driven offscreen over a database made by
// the updater's scripts: the day's booked and done visits of the unit in the
// order of their hours with the look-up's columns, the column rule by unit
// group, the person box, a later day that can never be taken, the
// registration program's variant, the remark's window and the choice for a
// booking of the booking portal without a patient.
#include "support/QtTestApp.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDialogs.h"
#include "QelErrors.h"
#include "QelProgram.h"
#include "dZlecenia.h"
#include "sZleceniaDozodoru.h"
#include "support/RegisterDatabaseTest.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

class ZaplanowaneWizyty : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Nowak', 'Piotr')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia A', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (20, 'Poradnia B', 'P')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Kowalski', 'Jan', '80010112357')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (2, 'Nowak', 'Anna', '85020212345')");
        // key, patient, unit, day from today, hour, state, person, number
        Order(101, 1, 10, 0, 9.0, "D", 5, 1);
        Order(102, 2, 10, 0, 9.25, "W", 6, 2);
        Order(103, -1, 10, 0, 9.5, "D", 5, 3);
        Order(104, 1, 10, 1, 10.0, "D", 5, 1);   // tomorrow
        Order(105, 2, 20, 0, 9.0, "D", 5, 1);    // another unit
        Order(106, 2, 10, 0, 11.0, "A", 5, 4);   // cancelled
        Order(107, 1, 10, -1, 9.0, "D", 5, 1);   // yesterday
        Exec("UPDATE ZLECENIA SET UWAGI = 'Na czczo' WHERE KLUCZ = 101");
        Exec("UPDATE ZLECENIA SET ZNANYLEKARZ = 7, ZNL_NAZWISKO = 'Zielińska', ZNL_IMIE = 'Marta', ZNL_TELEFON = "
             "'601202303' WHERE KLUCZ = 103");
        WyborPacjentaZnanegoLekarza = 0;
    }
    void TearDown() override
    {
        form_.reset();
        program_.reset();
        RegisterDatabaseTest::TearDown();
    }

    void Order(int key, int patient, int unit, int day, double hour, const char* state, int person, int number)
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, WYK_ZAKLAD, TYP, RODZAJ, STAN, DATA, NA_KIEDY, DO_KOGO, "
             "LP_DYZURU, ZLC_ZAKLAD, ZLC_OSOBA) VALUES (?, ?, ?, ?, 'B', 'J', ?, ?, ?, ?, ?, 20, 6)",
             {Variant(key), Variant(patient), Variant(unit), Variant(unit), Variant(std::string(state)),
              Variant::FromDateTime(Today() - 7), Variant::FromDateTime(Today() + day + hour / 24), Variant(person),
              Variant(number)});
    }

    TskZleceniaDozodoru& Open(Args args, bool modal = false)
    {
        form_ = std::make_unique<TskZleceniaDozodoru>([this] {
            ZleceniaProgramContext c;
            c.Params = &params_;
            c.Formats = &formats_;
            return std::make_unique<TdmZlecenia>(*system_, c);
        });
        form_->SetArguments(std::move(args));
        form_->PrepareModal(modal);
        form_->Install();
        form_->show();
        return *form_;
    }
    // Each row as mark|name|number|hour|to whom.
    static std::vector<std::string> Rows(TskZleceniaDozodoru& form)
    {
        std::vector<std::string> rows;
        TQelGridModel& m = form.grdZlecenia->Model();
        for (int r = 0; r < m.rowCount(); ++r)
            rows.push_back(m.DisplayText(r, 0) + "|" + m.DisplayText(r, 1) + "|" + m.DisplayText(r, 3) + "|" +
                           m.DisplayText(r, 4) + "|" + m.DisplayText(r, 11));
        return rows;
    }
    static Args Unit(int person, const std::string& group, bool boxDisabled = false, int day = 0)
    {
        return {Arg(10), Arg(day), Arg(person), Arg(std::string(person > 0 ? "Tylko Lis Ewa" : "")), Arg(group),
                Arg(boxDisabled)};
    }

    TQelParamList params_, formats_;
    std::unique_ptr<TQelProgram> program_;
    std::unique_ptr<TskZleceniaDozodoru> form_;
};

TEST_F(ZaplanowaneWizyty, TheUnitsBookedAndDoneVisitsOfTodayWithTheLookUpsColumns)
{
    auto& form = Open(Unit(0, "P"));
    EXPECT_EQ(form.windowTitle(), QString("Wykaz zaplanowanych wizyt"));
    std::vector<std::string> titles;
    TQelGridModel& m = form.grdZlecenia->Model();
    for (int c = 0; c < m.columnCount(); ++c)
        titles.push_back(m.headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{" ", "Nazwisko i imię", "PESEL", "Nr", "Godz", "Stan", "Typ wizyty",
                                                "Progr.med./ Status", "Płatnik", "Wpłata", "Procedura", "Do kogo",
                                                "Zlecono w ", "Zlecił (-a)"}));
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"U|Kowalski Jan|1|09:00|Lis Ewa", "|Nowak Anna|2|09:15|Nowak Piotr",
                                                    "|Znany Lekarz : Zielińska Marta|3|09:30|Lis Ewa"}));
    EXPECT_EQ(m.DisplayText(0, 12) + "|" + m.DisplayText(0, 13), "Poradnia B|Nowak Piotr");
    EXPECT_EQ(form.Warunki().FieldByName("NaKiedy").AsDateTime(), Today());
    EXPECT_FALSE(form.cbDlaOsoby->isVisible()) << "no person given";
    EXPECT_TRUE(form.actPobierz->isEnabled());
    EXPECT_EQ(form.actPobierz->text(), QString("&Pobierz"));
    EXPECT_EQ(form.actAnuluj->text(), QString("&Anuluj"));
    form.resize(900, 300);
    EXPECT_TRUE(qeltest::SaveScreenshot(&form, "skZleceniaDozodoru.png"));

    // Another day of the control: that day's visits.
    form.edNaKiedy->setDate(form.edNaKiedy->date().addDays(-1));
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"|Kowalski Jan|1|09:00|Lis Ewa"}));
}

TEST_F(ZaplanowaneWizyty, DiagnosticAndProcedureUnitsShowTheProcedureTheOthersToWhom)
{
    const struct {
        const char* group;
        bool procedureShown;
    } cases[] = {{"P", false}, {"D", true}, {"Z", true}, {"O", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        auto& form = Open(Unit(0, c.group));
        const int procedure = form.grdZlecenia->ColumnByFieldName("OpisProceduryIUwagi");
        const int toWhom = form.grdZlecenia->ColumnByFieldName("Do_OsobyNazwImie");
        EXPECT_EQ(form.grdZlecenia->isColumnHidden(procedure), !c.procedureShown);
        EXPECT_EQ(form.grdZlecenia->isColumnHidden(toWhom), c.procedureShown);
    }
}

TEST_F(ZaplanowaneWizyty, ThePersonBoxTickedForAnOfficeLimitsTheListToThePerson)
{
    const struct {
        const char* name;
        const char* group;
        bool disabled;
        bool ticked;
        std::vector<std::string> names;
    } cases[] = {
        {"office", "P", false, true, {"Kowalski Jan", "Znany Lekarz : Zielińska Marta"}},
        {"office, own patients only", "P", true, true, {"Kowalski Jan", "Znany Lekarz : Zielińska Marta"}},
        {"diagnostics", "D", false, false, {"Kowalski Jan", "Nowak Anna", "Znany Lekarz : Zielińska Marta"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& form = Open(Unit(5, c.group, c.disabled));
        EXPECT_TRUE(form.cbDlaOsoby->isVisible());
        EXPECT_EQ(form.cbDlaOsoby->text(), QString("Tylko Lis Ewa"));
        EXPECT_EQ(form.cbDlaOsoby->isChecked(), c.ticked);
        EXPECT_EQ(form.cbDlaOsoby->isEnabled(), !c.disabled);
        std::vector<std::string> names;
        for (int r = 0; r < form.grdZlecenia->Model().rowCount(); ++r)
            names.push_back(form.grdZlecenia->Model().DisplayText(r, 1));
        EXPECT_EQ(names, c.names);
    }
    // Unticked by the user: the whole unit again.
    auto& form = Open(Unit(5, "P"));
    form.cbDlaOsoby->click();
    EXPECT_EQ(form.grdZlecenia->Model().rowCount(), 3);
}

// A day after the server's day lists its visits but none is taken: the
// button is disabled and a take by any other way is refused before the
// opener's handler sees the row.
TEST_F(ZaplanowaneWizyty, AVisitOfALaterDayIsNeverTaken)
{
    auto& form = Open(Unit(0, "P"));
    form.Warunki().FieldByName("NaKiedy").SetAsDateTime(Today() + 1);
    form.Modul()->WykazZlecen.Close();
    form.RefreshData();
    ASSERT_EQ(Rows(form), (std::vector<std::string>{"|Kowalski Jan|1|10:00|Lis Ewa"}));
    EXPECT_TRUE(form.GetFormState("DOPRZODU"));
    EXPECT_FALSE(form.actPobierz->isEnabled());
    bool handed = false;
    form.OnSetResult = [&](TqelForm&) { handed = true; };
    try {
        form.Pobierz();
        ADD_FAILURE() << "a visit of a later day was taken";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Nie można pobrać wizyty zaplanowanej na późniejszy dzień");
    }
    EXPECT_FALSE(handed);

    // Today's visit is refused as well once the server's day is behind it.
    auto& today = Open(Unit(0, "P"));
    today.OnSetResult = [&](TqelForm&) { handed = true; };
    today.FServerTime = Today() - 1;
    today.UpdateFormState();
    EXPECT_FALSE(today.actPobierz->isEnabled());
    EXPECT_THROW(today.Pobierz(), Error);
    EXPECT_FALSE(handed);
    today.FServerTime = Today();
    today.UpdateFormState();
    ASSERT_TRUE(today.actPobierz->isEnabled());
    today.Pobierz();
    EXPECT_TRUE(handed);
}

// In the registration program a day without a person is taken as given,
// even a later one; the window has no cancel and its take button reads OK.
// In the office the same arguments keep today.
TEST_F(ZaplanowaneWizyty, TheRegistrationProgramsVariant)
{
    const struct {
        const char* program;
        TDateTime day;
        bool cancelShown;
        const char* take;
    } cases[] = {{"VOVAREVARED", Today() + 1, false, "OK"}, {"DOZODOR", Today(), true, "&Pobierz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        form_.reset();
        program_.reset();
        program_ = std::make_unique<TQelProgram>(c.program, c.program, 1.0, 1.0);
        auto& form = Open(Unit(0, "P", false, static_cast<int>(Today()) + 1), true);
        EXPECT_EQ(form.Warunki().FieldByName("NaKiedy").AsDateTime(), c.day);
        EXPECT_EQ(form.edNaKiedy->GetDate(), c.day);
        EXPECT_EQ(form.actAnuluj->isVisible(), c.cancelShown);
        EXPECT_EQ(form.actPobierz->text(), QString(c.take));
        EXPECT_EQ(form.findChild<QPushButton*>("btnPobierz")->text(), QString(c.take));
        EXPECT_EQ(form.actPobierz->isEnabled(), c.cancelShown) << "a later day is never taken";
    }
    // A person given: a later day is not taken over, an earlier one is.
    for (const auto& [day, shown] : std::vector<std::pair<int, TDateTime>>{{1, Today()}, {-1, Today() - 1}}) {
        auto& form = Open(Unit(5, "P", false, static_cast<int>(Today()) + day));
        EXPECT_EQ(form.Warunki().FieldByName("NaKiedy").AsDateTime(), shown);
    }
}

TEST_F(ZaplanowaneWizyty, TheRemarkOfTheOrderInTheTextWindow)
{
    auto& form = Open(Unit(0, "P"));
    form.grdZlecenia->selectRow(1);
    EXPECT_FALSE(form.actUwagi->isEnabled());
    form.grdZlecenia->selectRow(0);
    ASSERT_TRUE(form.actUwagi->isEnabled());
    std::string title, text;
    qeltest::WhenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TdlgShowInfo*>(w)) {
            title = d->windowTitle().toStdString();
            text = d->Text();
            d->accept();
        }
    });
    form.actUwagi->Execute();
    EXPECT_EQ(title + "|" + text, "Kowalski Jan|Na czczo");
}

// "Pacjent Znanego Lekarza" shows on the booking without a patient only; the
// choice made is what the look-up leaves for the opener when the row is taken.
TEST_F(ZaplanowaneWizyty, ThePortalBookingsPatientChoiceIsLeftForTheOpener)
{
    auto& form = Open(Unit(0, "P"));
    form.grdZlecenia->selectRow(0);
    EXPECT_FALSE(form.rgZnanyLekarz->isVisible());
    form.grdZlecenia->selectRow(2);
    ASSERT_TRUE(form.rgZnanyLekarz->isVisible());
    EXPECT_EQ(form.rgZnanyLekarz->title(), QString("Pacjent Znanego Lekarza"));
    std::vector<std::string> seen;
    form.OnSetResult = [&](TqelForm& f) {
        TQelClientDataSet& ds = *static_cast<TskZleceniaDozodoru&>(f).DataSet();
        seen.push_back(ds.FieldByName("KLUCZ").AsString() + "|" + ds.FieldByName("ZNL_NazwImie").AsString() + "|" +
                       TekstWyboruPacjentaZnanegoLekarza(WyborPacjentaZnanegoLekarza));
    };
    form.rgZnanyLekarz->SetItemIndex(1);
    form.actPobierz->trigger();
    form.rgZnanyLekarz->SetItemIndex(0);
    form.actPobierz->trigger();
    EXPECT_EQ(seen, (std::vector<std::string>{"103|Zielińska Marta|Wyszukaj", "103|Zielińska Marta|Nowy"}));
}

} // namespace
