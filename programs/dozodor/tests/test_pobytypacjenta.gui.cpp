// Going back to an earlier visit of the office, on a database made by the
// updater's scripts: the patient's visits of the office only, whenever they
// were, the last one current and handed over on choice; the visit of an NFZ
// set number in this office only; the number dialog's OK.
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "dRuchPrzychodni.h"
#include "sPobytyPacjenta.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

class PobytyPacjenta : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        previousSource_ = NowyModulWizyt();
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
        form_.reset();
        NowyModulWizyt() = previousSource_;
    }

    void Visit(int id, int patient, int unit, TDateTime at, int visit)
    {
        const int stay = id + 1000;
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD) VALUES (?, ?, 'A', ?, ?)",
             {Variant(stay), Variant(patient), Variant::FromDateTime(at), Variant(unit)});
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA) "
             "VALUES (?, ?, ?, ?, ?, 2024, ?, ?, 5)",
             {Variant(id), Variant(stay), Variant(visit), Variant(patient), Variant(unit), Variant(id),
              Variant::FromDateTime(at + 0.375)});
    }

    TskPobytyPacjenta& Open(int unit, int patient)
    {
        form_ = std::make_unique<TskPobytyPacjenta>();
        form_->SetArguments({Arg(unit), Arg(patient), Arg(std::string("Kowalski Jan, Kraków"))});
        form_->Install();
        form_->show();
        return *form_;
    }

    TQelParamList params_, formats_;
    ModulWizyt previousSource_;
    std::unique_ptr<TskPobytyPacjenta> form_;
};

TEST_F(PobytyPacjenta, ThePatientsVisitsOfTheOfficeWheneverTheyWere)
{
    auto& form = Open(10, 1);
    EXPECT_EQ(form.windowTitle(), QString("Kowalski Jan, Kraków"));
    ASSERT_EQ(form.Grid()->rowCount(), 2) << "the visit of the other office stays out, the old one is in";
    EXPECT_EQ(form.Grid()->horizontalHeaderItem(1)->text(), QString("Przyjęty (-a)"));
    EXPECT_EQ(form.Grid()->horizontalHeaderItem(4)->text(), QString("Lekarz / pielęgniarka"));
    EXPECT_EQ(form.Grid()->item(0, 1)->text(), QString("2015-03-05 09:00"));
    EXPECT_EQ(form.Grid()->item(1, 4)->text(), QString("Lis Ewa"));
    form.resize(700, 300);
    EXPECT_TRUE(qeltest::SaveScreenshot(&form, "skPobytyPacjenta.png"));
    // The last visit is current and is what a choice hands over.
    EXPECT_EQ(form.Grid()->currentRow(), 1);
    WizytaZListy seen;
    form.OnSetResult = [&](TqelForm& f) { seen = static_cast<TskPobytyPacjenta&>(f).Wybrana(); };
    form.actPobierz->trigger();
    EXPECT_EQ(seen.pacjent, 1);
    EXPECT_EQ(seen.pobyt, 1103);
    EXPECT_EQ(seen.wizyta, 2);
    form.Grid()->setCurrentCell(0, 0);
    form.actPobierz->trigger();
    EXPECT_EQ(seen.pobyt, 1101);
}

TEST_F(PobytyPacjenta, APatientWithoutVisitsInTheOfficeGivesAnEmptyList)
{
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
    dialog.edIdentyfikator->setValue(0);
    EXPECT_FALSE(dialog.btnOK->isEnabled());
}

} // namespace
