// "Wybór środka" opened by class, as the account picker opens it, over three
// assets on a database made by the updater's scripts: driven by captions.
#include "sSrodki.h"

#include "OknaSrodkow.h"

#include "QelDBGrid.h"
#include "QelForms.h"
#include "QelText.h"
#include "dSystem.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Fixture with five assets in state "C" across two units: two of kind "0", one of kind "1" and two
// of kind "2". Each test opens one window through Otworz and reads it through the helpers below,
// which need okno_ to be set.
class WyborSrodka : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Install takes the system module from this global and throws without it, so it must be
        // set before a window is opened.
        SetDmSystem(system_.get());
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, IDENT) VALUES (1, 'Poradnia lekarza rodzinnego', 'POZ', "
             "'POZ-1')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, IDENT) VALUES (2, 'Gabinet zabiegowy', 'GZ', 'GZ-1')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (50, 'S', 'Aparat EKG', '6')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (51, 'S', 'Kozetka', '8')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA) VALUES (52, 'S', 'Program rejestracji', ' ')");
        Rekord(10, 50, "EKG/1", 1, "0");
        Rekord(11, 51, "K/1", 2, "0");
        Rekord(12, 52, "WNP/1", 1, "1");
        Rekord(13, 51, "W/1", 2, "2");
        Rekord(14, 51, "W/2", 1, "2");
    }
    void TearDown() override
    {
        // The window goes first, because its data module was built from the system module that is
        // withdrawn next.
        okno_.reset();
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // An asset record of a kind ("2": equipment) in a unit, in use.
    void Rekord(int klucz, int srodek, const char* nr, int zaklad, const char* ksiegowosc)
    {
        Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT, KSIEGOWOSC, STAN, ZAKLAD, ILOSC) VALUES "
             "(?, ?, ?, ?, 'C', ?, 1)",
             {Variant(klucz), Variant(srodek), Variant(std::string(nr)), Variant(std::string(ksiegowosc)),
              Variant(zaklad)});
    }
    // Opens the window by its registered name, with the arguments in the order Install reads them.
    // Registering again in each test is harmless, as a known name is skipped. The window then
    // belongs to okno_, which lets TearDown destroy it at a set moment.
    TskSrodki& Otworz(Args args = {})
    {
        ZarejestrujOknaSrodkow();
        FormOptions o;
        o.args = std::move(args);
        o.floating = true;
        FormRef<TqelForm> ref;
        ExecuteFormByName("TskSrodki", ref, o);
        okno_.reset(qobject_cast<TskSrodki*>(ref.data()));
        EXPECT_NE(okno_, nullptr);
        return *okno_;
    }
    // Inventory numbers in list order. A closed list gives the single entry "(zamknięty)", which
    // keeps it apart from an open list without rows, an empty vector. The walk leaves the dataset
    // at its end, so the current row is lost.
    std::vector<std::string> Wiersze()
    {
        TQelClientDataSet* ds = okno_->DataSet();
        if (!ds || !ds->Active())
            return {"(zamknięty)"};
        std::vector<std::string> out;
        for (ds->First(); !ds->Eof(); ds->Next())
            out.push_back(Trim(ds->FieldByName("NR_INWENT").AsString()));
        return out;
    }
    // Finds a field through the label that has it as buddy. The caption must match in full,
    // including the shortcut mark, as in "w &Nazwie". Hidden fields are found too, so tests can
    // check that they are not visible; null means no such label.
    QWidget* Pole(const char* etykieta)
    {
        for (QLabel* l : okno_->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(etykieta) && l->buddy())
                return l->buddy();
        return nullptr;
    }
    // One text per column, field and title, with a mark on hidden ones: "ILOSC=Ilość (ukryta)" in
    // the ordinary mode.
    std::vector<std::string> Kolumny()
    {
        std::vector<std::string> out;
        for (const TQelGridColumn& c : okno_->findChild<TQelDBGrid*>("grSrodki")->Model().Columns())
            out.push_back(c.FieldName + "=" + c.Title + (c.Visible ? "" : " (ukryta)"));
        return out;
    }
    std::unique_ptr<TskSrodki> okno_;
};

// The defaults, kind "0" and state "C", leave records 10 and 11 of the five. Typing "koz" then
// keeps K/1, whose name is "Kozetka", whatever the letter case. W/1 and W/2 bear the same name but
// stay out as kind "2".
TEST_F(WyborSrodka, WithoutArgumentsItListsFixedAssetsOfAnyUnitAndTheNameNarrowsIt)
{
    TskSrodki& f = Otworz();
    EXPECT_EQ(f.windowTitle().toStdString(), "Wybór środka");
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"EKG/1", "K/1"}));
    EXPECT_EQ(Kolumny(), (std::vector<std::string>{"NAZWA=Nazwa", "NR_INWENT=Nr inwentarzowy", "Z_NAZWA=Jednostka",
                                                   "POLOZENIE=Położenie", "SYMBOL=Symbol", "ILOSC=Ilość (ukryta)",
                                                   "Brutto=Brutto podatkowe", "Brutto1=Brutto bilansowe",
                                                   "PRODUCENT=Producent"}));
    auto* nazwa = qobject_cast<QLineEdit*>(Pole("w &Nazwie"));
    ASSERT_NE(nazwa, nullptr);
    ASSERT_TRUE(nazwa->isVisible() && nazwa->isEnabled());
    QTest::keyClicks(nazwa, "koz");
    QTest::keyClick(nazwa, Qt::Key_Return);
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"K/1"}));
    EXPECT_TRUE(Pole("Grupa")->isVisible());
    EXPECT_TRUE(f.findChild<QWidget*>("ZakladWybierz")->isVisible());
    // No unit has been chosen, so there is nothing to clear.
    EXPECT_FALSE(f.findChild<QWidget*>("ZakladWyczysc")->isVisible());
    EXPECT_EQ(qobject_cast<QComboBox*>(Pole("stan"))->currentText().toStdString(), "Czynny");
    EXPECT_EQ(qobject_cast<QComboBox*>(Pole("Rodzaj"))->currentText().toStdString(), "Srodki trwałe");
    // The window has to fit a screen of 1366 by 768.
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);
    EXPECT_TRUE(qeltest::SaveScreenshot(&f, "skSrodki.png"));
}

// "ekg" matches one asset of kind "0", so record 10 is the row at hand when Enter reaches the
// grid. That Enter triggers actPobierz, and the row's key becomes the seek result.
TEST_F(WyborSrodka, TheChosenRowsKeyIsTheResult)
{
    TskSrodki& f = Otworz();
    auto* nazwa = qobject_cast<QLineEdit*>(Pole("w &Nazwie"));
    QTest::keyClicks(nazwa, "ekg");
    QTest::keyClick(nazwa, Qt::Key_Return);
    QTest::keyClick(f.findChild<TQelDBGrid*>("grSrodki"), Qt::Key_Return);
    EXPECT_EQ(SeekResultKey(), 10);
}

TEST_F(WyborSrodka, EquipmentOfAFixedUnitShowsQuantitiesAndValues)
{
    // Equipment mode with unit 2 fixed. Records 13 and 14 are equipment and 11 and 13 belong to
    // unit 2, so W/1 alone meets both conditions.
    TskSrodki& f = Otworz({true, 2, std::string("Gabinet zabiegowy")});
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"W/1"}));
    EXPECT_EQ(Kolumny(), (std::vector<std::string>{"NAZWA=Nazwa", "NR_INWENT=Nr inwentarzowy", "Z_NAZWA=Jednostka",
                                                   "POLOZENIE=Położenie", "SYMBOL=Symbol", "ILOSC=Ilość",
                                                   "Brutto=Wartość", "Brutto1=Brutto bilansowe (ukryta)",
                                                   "PRODUCENT=Producent"}));
    auto* zaklad = qobject_cast<QLineEdit*>(Pole("Jednostka"));
    EXPECT_EQ(zaklad->text().toStdString(), "Gabinet zabiegowy");
    EXPECT_TRUE(zaklad->isReadOnly());
    // The unit field is filled, yet both buttons are hidden, since a unit fixed by the caller can
    // be neither changed nor cleared.
    EXPECT_FALSE(f.findChild<QWidget*>("ZakladWybierz")->isVisible());
    EXPECT_FALSE(f.findChild<QWidget*>("ZakladWyczysc")->isVisible());
    EXPECT_FALSE(Pole("Rodzaj")->isVisible());
    EXPECT_FALSE(Pole("Grupa")->isVisible());
    EXPECT_TRUE(qeltest::SaveScreenshot(&f, "skSrodkiWyposazenie.png"));
}

TEST_F(WyborSrodka, ArgumentFourLeavesTheListClosedAtTheFirstStart)
{
    // Key 0 fixes no unit and the empty state keeps "C", so argument 4 is the only departure from
    // the defaults.
    Otworz({false, 0, std::string(), std::string(), true});
    EXPECT_EQ(Wiersze(), std::vector<std::string>{"(zamknięty)"});
    // The second Install finds the first start over and opens the list with the same arguments,
    // giving the default two rows.
    okno_->Install();
    EXPECT_EQ(Wiersze(), (std::vector<std::string>{"EKG/1", "K/1"}));
}

} // namespace
