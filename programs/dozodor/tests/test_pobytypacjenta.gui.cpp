// Going back to an earlier visit of the office, on a database made by the
// updater's scripts: the patient's visits of the office only, whenever they
// were, the last one current and handed over on choice; the visit of an NFZ
// set number in this office only; the number dialog's OK.
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "dRuchPrzychodni.h"
#include "sPobytyDozodoru.h"
#include "sPobytyPacjenta.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Fixture with two patients and two units. Patient 1 has visits 101 and 103 in unit 10 and 102 in
// unit 20; patient 2 has only 104, in unit 20. The forms get their data module from the shared
// factory NowyModulWizyt(), replaced in SetUp and restored in TearDown.
class PobytyPacjenta : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        previousSource_ = NowyModulWizyt();
        // The modules made here hold pointers to params_ and formats_ of this fixture, so they
        // must not outlive it.
        NowyModulWizyt() = [this] {
            RuchPrzychodniContext c;
            c.Params = &params_;
            c.Formats = &formats_;
            return std::make_unique<TdmRuchPrzychodni>(*system_, c);
        };
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia A', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (20, 'Poradnia B', 'P')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        // id, patient, unit, year, visit number within the stay
        Visit(101, 1, 10, EncodeDate(2015, 3, 5), 1);
        Visit(102, 1, 20, EncodeDate(2024, 2, 1), 1);
        Visit(103, 1, 10, EncodeDate(2024, 3, 20), 2);
        Visit(104, 2, 20, EncodeDate(2024, 6, 9), 1);
    }
    void TearDown() override
    {
        // The form goes before the factory it was opened with is put back.
        form_.reset();
        NowyModulWizyt() = previousSource_;
    }

    // Writes a stay and one visit in it. The stay's key is the visit's id plus 1000, so visit 103
    // lies in stay 1103, and the id also serves as the NFZ set number. Person 5 is Lis Ewa.
    void Visit(int id, int patient, int unit, TDateTime at, int visit, int person = 5)
    {
        const int stay = id + 1000;
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD) VALUES (?, ?, 'A', ?, ?)",
             {Variant(stay), Variant(patient), Variant::FromDateTime(at), Variant(unit)});
        // The admission time is the given moment plus 0.375 of a day, which is 9 hours: a plain
        // date is admitted at 09:00.
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA) "
             "VALUES (?, ?, ?, ?, ?, 2024, ?, ?, ?)",
             {Variant(id), Variant(stay), Variant(visit), Variant(patient), Variant(unit), Variant(id),
              Variant::FromDateTime(at + 0.375), Variant(person)});
    }

    TskPobytyPacjenta& Open(int unit, int patient)
    {
        form_ = std::make_unique<TskPobytyPacjenta>();
        // The order of the arguments matters: unit, patient, then the text that becomes the window
        // title.
        form_->SetArguments({Arg(unit), Arg(patient), Arg(std::string("Kowalski Jan, Kraków"))});
        form_->Install();
        form_->show();
        return *form_;
    }

    TQelParamList params_, formats_;
    ModulWizyt previousSource_;
    // Declared after the parameter lists, so it is destroyed before them even if TearDown has not
    // released it.
    std::unique_ptr<TskPobytyPacjenta> form_;
};

TEST_F(PobytyPacjenta, ThePatientsVisitsOfTheOfficeWheneverTheyWere)
{
    auto& form = Open(10, 1);
    EXPECT_EQ(form.windowTitle(), QString("Kowalski Jan, Kraków"));
    ASSERT_EQ(form.Grid()->rowCount(), 2) << "the visit of the other office stays out, the old one is in";
    EXPECT_EQ(form.Grid()->horizontalHeaderItem(1)->text(), QString("Przyjęty (-a)"));
    EXPECT_EQ(form.Grid()->horizontalHeaderItem(4)->text(), QString("Lekarz / pielęgniarka"));
    // Rows run from the oldest visit to the newest, so visit 101 of 2015 is row 0 and visit 103 of
    // 2024 is row 1.
    EXPECT_EQ(form.Grid()->item(0, 1)->text(), QString("2015-03-05 09:00"));
    EXPECT_EQ(form.Grid()->item(1, 4)->text(), QString("Lis Ewa"));
    form.resize(700, 300);
    EXPECT_TRUE(qeltest::SaveScreenshot(&form, "skPobytyPacjenta.png"));
    // The last visit is current and is what a choice hands over.
    EXPECT_EQ(form.Grid()->currentRow(), 1);
    WizytaZListy seen;
    // The handler copies the choice into seen, a local variable, so the action may be triggered
    // only while this test function runs.
    form.OnSetResult = [&](TqelForm& f) { seen = static_cast<TskPobytyPacjenta&>(f).Wybrana(); };
    form.actPobierz->trigger();
    EXPECT_EQ(seen.pacjent, 1);
    EXPECT_EQ(seen.pobyt, 1103);
    EXPECT_EQ(seen.wizyta, 2);
    // The choice follows the grid's current row: row 0 is visit 101, so its stay is 1101.
    form.Grid()->setCurrentCell(0, 0);
    form.actPobierz->trigger();
    EXPECT_EQ(seen.pobyt, 1101);
}

TEST_F(PobytyPacjenta, APatientWithoutVisitsInTheOfficeGivesAnEmptyList)
{
    // Patient 2 does have a visit, 104, but in unit 20. The list is empty because of the unit, and
    // with no row to hand over the action is disabled.
    auto& form = Open(10, 2);
    EXPECT_EQ(form.Grid()->rowCount(), 0);
    EXPECT_FALSE(form.actPobierz->isEnabled());
}

TEST_F(PobytyPacjenta, NfzSetNumberIsFoundInThisOfficeOnly)
{
    const WizytaZListy w = WizytaZestawuNFZ(10, 103);
    EXPECT_EQ(w.pacjent, 1);
    EXPECT_EQ(w.pobyt, 1103);
    EXPECT_EQ(w.wizyta, 2);
    try {
        // Set 104 exists in unit 20, so the error shows that the unit is checked along with the
        // number. ADD_FAILURE is reached only if nothing is thrown.
        WizytaZestawuNFZ(10, 104);
        ADD_FAILURE() << "a visit of another office was found";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Brak wizyty w gabinecie dla podanego identyfikatora");
    }
}

TEST(ZestawNFZ, OkOnlyForANumberAboveZero)
{
    TdlgZestawNFZ dialog;
    EXPECT_EQ(dialog.windowTitle(), QString("Pobranie identyfikatora zestawu NFZ"));
    EXPECT_FALSE(dialog.btnOK->isEnabled());
    dialog.edIdentyfikator->setValue(1234);
    EXPECT_TRUE(dialog.btnOK->isEnabled());
    EXPECT_EQ(dialog.Identyfikator(), 1234);
    // Going back to 0 checks that the button follows the value in both directions and is not
    // merely switched on once.
    dialog.edIdentyfikator->setValue(0);
    EXPECT_FALSE(dialog.btnOK->isEnabled());
}

// The office's visits of one day: a day three days back holds two visits of
// unit 10 (Lis Ewa's and Nowak Piotr's), the same day of unit 20 and the
// day before of unit 10 one each.
class PobytyDozodoru : public PobytyPacjenta {
protected:
    void SetUp() override
    {
        PobytyPacjenta::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (6, 'Nowak', 'Piotr')");
        Visit(201, 1, 10, day_, 1, 5);
        // 0.05 of a day on top of the 0.375 added by Visit() makes 0.425, or 10.2 hours, so this
        // visit is admitted at 10:12, after the 09:00 one.
        Visit(202, 2, 10, day_ + 0.05, 1, 6);
        Visit(203, 2, 20, day_, 1, 5);
        Visit(204, 2, 10, day_ - 1, 1, 5);
        controller_.FieldByName("zaklad").SetAsInteger(10);
        // Noon is added on purpose: the form must use only the day, otherwise the visits at 09:00
        // and 10:12 could fall outside it.
        controller_.FieldByName("DataPrzyjecia").SetAsDateTime(day_ + 0.5);
    }
    void TearDown() override
    {
        // The form is released before the base TearDown, because its module function looks up
        // NowyModulWizyt() at the moment it is called.
        seek_.reset();
        PobytyPacjenta::TearDown();
    }
    TskPobytyDozodoru& OpenDay(int person, bool ownOnly)
    {
        seek_ = std::make_unique<TskPobytyDozodoru>([this] { return NowyModulWizyt()(); });
        seek_->SetParamObject(&controller_);
        // Person 0 means that no person is handed in, and the caption is then empty too. ownOnly
        // limits the user to that person's visits.
        seek_->SetArguments({Arg(person), Arg(std::string(person > 0 ? "Lis Ewa" : "")), Arg(ownOnly)});
        seek_->Install();
        seek_->show();
        return *seek_;
    }
    // Gives each row as "patient / admitted / doctor" from columns 1, 3 and 7, in the order the
    // grid shows them, so the sorting can be checked as well.
    static std::vector<std::string> Rows(TskPobytyDozodoru& form)
    {
        std::vector<std::string> rows;
        TQelGridModel& m = form.grdPobyty->Model();
        for (int r = 0; r < m.rowCount(); ++r)
            rows.push_back(m.DisplayText(r, 1) + " / " + m.DisplayText(r, 3) + " / " + m.DisplayText(r, 7));
        return rows;
    }
    // Counted from today because the form refuses later days. Three days back leaves room for the
    // day before it and for an empty today.
    const TDateTime day_ = Today() - 3;
    TQelOpenDataObject controller_;
    std::unique_ptr<TskPobytyDozodoru> seek_;
};

TEST_F(PobytyDozodoru, TheDaysVisitsOfTheUnitWithItsColumns)
{
    auto& form = OpenDay(0, false);
    EXPECT_EQ(form.windowTitle(), QString("Pobyty w gabinecie"));
    std::vector<std::string> titles;
    TQelGridModel& m = form.grdPobyty->Model();
    for (int c = 0; c < m.columnCount(); ++c)
        titles.push_back(m.headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{" ", "Nazwisko i imię", "PESEL", "Przyjęty", "Typ wizyty",
                                                "Prog.med/status", "Płatnik", "Lekarz / pielęgniarka"}));
    const std::string at = FormatDateTime("yyyy-mm-dd", day_);
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"Kowalski Jan / " + at + " 09:00 / Lis Ewa",
                                                    "Nowak Anna / " + at + " 10:12 / Nowak Piotr"}));
    EXPECT_EQ(form.edDataRejestracji->GetDate(), day_) << "the controller's admission day, without its hour";
    form.resize(900, 300);
    EXPECT_TRUE(qeltest::SaveScreenshot(&form, "skPobytyDozodoru.png"));

    // A title click opens the column dialog of that column: sorted by the
    // doctor's name descending, Nowak Piotr's visit comes first.
    std::string title;
    // The handler is set up before the click, because the column dialog is modal and holds up the
    // code below until it closes.
    qeltest::WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<TdlgGridColumnDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle().toStdString();
        dialog->SortDescending();
        // The sorting takes effect at SortDescending() itself; closing with reject() does not undo
        // it, as the row order below shows.
        dialog->reject();
    });
    emit form.grdPobyty->horizontalHeader()->sectionClicked(7);
    EXPECT_EQ(title, "Obsługa kolumny grida");
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"Nowak Anna / " + at + " 10:12 / Nowak Piotr",
                                                    "Kowalski Jan / " + at + " 09:00 / Lis Ewa"}));
}

// The box of the handed-in person: hidden without one, free to tick for
// anybody else, ticked and fixed for a user who sees own patients only;
// such a user's list holds that person's visits even with the box forced
// off.
TEST_F(PobytyDozodoru, ThePersonsBoxAndTheListItLimits)
{
    const std::string at = FormatDateTime("yyyy-mm-dd", day_);
    const std::string lis = "Kowalski Jan / " + at + " 09:00 / Lis Ewa";
    const std::string nowak = "Nowak Anna / " + at + " 10:12 / Nowak Piotr";
    // The three lists are the rows expected right after opening, after ticking the box and after
    // unticking it, in that order.
    struct Case {
        const char* name;
        int person;
        bool ownOnly;
        bool visible, checked, enabled;
        std::vector<std::string> shown, ticked, untickedByForce;
    };
    // In the first case ticking changes nothing, as there is no person to filter by. In the last,
    // setChecked() works from code even on a disabled box, yet the list must stay with Lis Ewa's
    // visit.
    const Case cases[] = {
        {"no person", 0, false, false, false, true, {lis, nowak}, {lis, nowak}, {lis, nowak}},
        {"a person free to choose", 5, false, true, false, true, {lis, nowak}, {lis}, {lis, nowak}},
        {"own patients only", 5, true, true, true, false, {lis}, {lis}, {lis}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& form = OpenDay(c.person, c.ownOnly);
        EXPECT_EQ(form.cbDlaOsoby->isVisible(), c.visible);
        EXPECT_EQ(form.cbDlaOsoby->isChecked(), c.checked);
        EXPECT_EQ(form.cbDlaOsoby->isEnabled(), c.enabled);
        if (c.visible) {
            EXPECT_EQ(form.cbDlaOsoby->text(), QString("Lis Ewa"));
        }
        EXPECT_EQ(Rows(form), c.shown);
        form.cbDlaOsoby->setChecked(true);
        EXPECT_EQ(Rows(form), c.ticked);
        form.cbDlaOsoby->setChecked(false);
        EXPECT_EQ(Rows(form), c.untickedByForce);
    }
}

// Another day reopens the list; a day after today is not taken.
TEST_F(PobytyDozodoru, AnotherDayReopensTheListAndTomorrowIsRefused)
{
    auto& form = OpenDay(0, false);
    // Four days back is day_ - 1, which holds only visit 204 in unit 10.
    form.edDataRejestracji->setDate(QDate::currentDate().addDays(-4));
    EXPECT_EQ(Rows(form), (std::vector<std::string>{"Nowak Anna / " + FormatDateTime("yyyy-mm-dd", day_ - 1) +
                                                    " 09:00 / Lis Ewa"}));
    form.edDataRejestracji->setDate(QDate::currentDate().addDays(1));
    // The refused day is replaced by today in both the editor and the query condition. The fixture
    // has no visit today, so the list is empty.
    EXPECT_EQ(form.edDataRejestracji->GetDate(), Today());
    EXPECT_EQ(form.Warunki().FieldByName("DataRejestracji").AsDateTime(), Today());
    EXPECT_EQ(Rows(form), std::vector<std::string>{});
}

} // namespace
