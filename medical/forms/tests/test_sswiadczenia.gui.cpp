// The NFZ services look-ups on a database made by the updater's scripts: the
// services of a unit with their points and products, narrowed by the boxes,
// the typed symbol and the product; the special settlements with the
// coefficients valid for the date, age and indicators.
#include "sSwiadczenia.h"

#include "QelDateTime.h"
#include "QelUserInteraction.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/WindowTestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Column;

// Fixture for both look-ups. It fills the tables of unit 5 and replaces the user interaction, so
// messages can be read from answers_.
class LookUps : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override
    {
        SetUserInteraction(previous_);
        SetDmSystem(nullptr);
    }
    // Links service n to unit 5 and reuses n as the key in each table. With punkty 0 no points row
    // is written at all, and with a null produkt no product link, so a missing row is what the
    // filters meet.
    void Service(int n, const std::string& symbol, const std::string& nazwa, double punkty, const char* produkt)
    {
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (?, ?, ?)",
             {Variant(n), Variant(symbol), Variant(nazwa)});
        Exec("INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (?, 5, ?)", {Variant(n), Variant(n)});
        if (punkty > 0)
            Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY) VALUES (?, ?, 2024, 1, ?)",
                 {Variant(n), Variant(n), Variant(punkty)});
        if (produkt) {
            Exec("INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, ?)",
                 {Variant(n), Variant(produkt)});
        }
    }
    // Sets up a product of the 2024 contract, its agreement row pu for month 3 and that row's link
    // to unit 5. Year, month and package 1 agree with the visit date of 15 March 2024 and with the
    // points written by Service.
    void Product(const char* produkt, const char* kod, int pu)
    {
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, STATUS_AKT, KOD_PROD, NAZWA_PROD, ZAKLAD) "
             "VALUES (?, 1, 2024, 'A', ?, ?, 'K1')",
             {Variant(produkt), Variant(kod), Variant(std::string("Porady ") + kod)});
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) VALUES "
             "(?, 9, ?, 1, 3, 0, 1)",
             {Variant(pu), Variant(produkt)});
        Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD) VALUES (?, 5)", {Variant(pu)});
    }

    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previous_;
};

TEST_F(LookUps, ServicesOfTheUnitNarrowedByBoxesSymbolAndProduct)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (5, 'Poradnia kardiologiczna', 'K1')");
    Product("11", "P11", 1);
    Product("12", "P12", 2);
    // Two complete services, then one without points (W13) and one without a product (W_4), so
    // that each box has something to leave out.
    Service(1, "W11", "Porada kardiologiczna", 10, "11");
    Service(2, "W12", "Porada specjalistyczna", 12, "12");
    Service(3, "W13", "Konsultacja bez punktów", 0, "11");
    Service(4, "W_4", "Bez produktu", 5, nullptr);
    // A JGP group assigned to the unit like an ordinary service. Its code is also in
    // JGP_AOS_GRUPY, and it must stay out even when no box is checked.
    Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA) VALUES (9, '5.01.00.0000001', 'Grupa JGP')");
    Exec("INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (9, 5, 9)");
    Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA) VALUES ('5.01.00.0000001', '3')");

    auto* form = new TskSwiadczenia;
    // The arguments are given by position: the unit is 5, the date is passed as a whole day
    // number, and the last text ends up in the window title.
    form->SetArguments({Arg(std::string("A")), Arg(5), Arg(std::string("Poradnia kardiologiczna")),
                        Arg(static_cast<int>(EncodeDate(2024, 3, 15))), Arg(std::string()), Arg(false),
                        Arg(std::string("Wizyta 1"))});
    form->Install();
    EXPECT_EQ(form->windowTitle().toStdString(), "Wybór świadczeia NFZ - Wizyta 1");
    EXPECT_EQ(form->cbDlaZakladu->text().toStdString(), "Poradnia kardiologiczna");
    EXPECT_TRUE(form->cbTylkoPunkty->isChecked());
    // With points only (products and month rows then joined inner); the JGP
    // group is never offered here.
    EXPECT_EQ(Column(form->Grid(), 0), (std::vector<std::string>{"W11", "W12"}));
    EXPECT_EQ(Column(form->Grid(), 4), (std::vector<std::string>{"P11  Porady P11", "P12  Porady P12"}));
    form->cbTylkoPunkty->setChecked(false);
    // W13 comes back without points and W_4, which has points but no product, returns because the
    // product is no longer required.
    EXPECT_EQ(Column(form->Grid(), 0), (std::vector<std::string>{"W11", "W12", "W13", "W_4"}));
    form->cbTylkoProdukty->setChecked(true);
    // W13 is left out although it is linked to product 11; it differs from W11 in having no points
    // row.
    EXPECT_EQ(Column(form->Grid(), 0), (std::vector<std::string>{"W11", "W12"}));
    // The product combo lists the products of the selection.
    ASSERT_EQ(form->cbProdukt->count(), 3);
    EXPECT_EQ(form->cbProdukt->itemText(1).toStdString(), "P11=Porady P11");
    // Entry 0 stands for no product filter, so the three entries are that one, P11 and P12. Index
    // 1 is P11, and going back to 0 lifts the filter.
    form->cbProdukt->setCurrentIndex(1);
    EXPECT_EQ(Column(form->Grid(), 0), (std::vector<std::string>{"W11"}));
    form->cbProdukt->setCurrentIndex(0);
    form->cbTylkoProdukty->setChecked(false);
    // A typed symbol is matched literally.
    form->edSymbol->setText(QStringLiteral("_"));
    QTest::keyClick(form->edSymbol, Qt::Key_Return);
    EXPECT_EQ(Column(form->Grid(), 0), (std::vector<std::string>{"W_4"}));
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "skSwiadczenia.png"));
    delete form;
}

TEST_F(LookUps, SpecialSettlementsWithTheCoefficientsValidForTheVisit)
{
    Exec("INSERT INTO SPECROZLICZENIE (KOD, NAZWA, SPOSOB) VALUES ('A1', 'Dzieci', 'W')");
    Exec("INSERT INTO SPECROZLICZENIE (KOD, NAZWA, SPOSOB) VALUES ('B2', 'Seniorzy', 'W')");
    // The values follow the column list below: code, number, valid from, valid to, coefficient,
    // age from, age to. For 15 March, 1.8 has expired on 28 February. That leaves 1.5 up to age 17
    // and 1.2 from 18 for A1, and 1.3 from 65 for B2; NULL means no limit.
    for (const char* row : {"('A1', 1, NULL, NULL, 1.5, 0, 17)", "('A1', 2, '2024-01-01', '2024-02-28', 1.8, NULL, NULL)",
                            "('A1', 3, NULL, NULL, 1.2, 18, NULL)", "('B2', 1, NULL, NULL, 1.3, 65, NULL)"})
        Exec(std::string("INSERT INTO SPECROZLICZENIEWSP (KOD, LP, DATA_OD, DATA_DO, WSPOLCZYNNIK, WIEK_OD, WIEK_DO) "
                         "VALUES ") +
             row);
    TdmSwiadczeniaPacjenta sp(*system_);
    SwiadczeniaPacjentaObiekt modul(&sp);
    TQelOpenDataObject wizyta;
    // The form finds the patient's services module by this name on its parameter object. All three
    // objects stand outside the loop, so they outlive each form.
    wizyta.SetQelObject("dmSwiadczeniaPacjenta", &modul);
    struct Case {
        const char* name;
        int wiek;
        std::vector<std::string> a1;
    };
    // Age 0 means unknown, and then the age limits are not applied: A1 gives both 1.5 and 1.2. The
    // date still counts, so 1.8 is missing in all three cases.
    for (const Case& c : {Case{"Child", 10, {"1.5"}}, Case{"Adult", 40, {"1.2"}}, Case{"AgeUnknown", 0, {"1.5", "1.2"}}}) {
        auto* form = new TskSpecRozliczenie;
        form->SetParamObject(&wizyta);
        form->SetArguments({Arg(static_cast<int>(EncodeDate(2024, 3, 15))), Arg(c.wiek)});
        form->Install();
        EXPECT_EQ(Column(form->Grid(), 0), (std::vector<std::string>{"A1", "B2"})) << c.name;
        // The coefficient grid follows the current code, which after opening is the first, A1.
        EXPECT_EQ(Column(form->gridWsp, 0), c.a1) << c.name;
        // Typing moves to the first code that begins with the text.
        form->edKod->setText("b");
        // setText does not emit textEdited, so the signal is sent by hand. The small b finds B2,
        // so case is ignored.
        emit form->edKod->textEdited("b");
        EXPECT_EQ(form->Grid()->currentRow(), 1) << c.name;
        // At 10 and 40 the limit of 65 leaves B2 with no coefficient, and the grid must be emptied
        // of A1's rows. With age 0 the 1.3 is shown.
        EXPECT_EQ(Column(form->gridWsp, 0), c.wiek == 0 || c.wiek >= 65 ? std::vector<std::string>{"1.3"}
                                                                         : std::vector<std::string>{})
            << c.name;
        // An unknown code leaves the look-up where it was.
        answers_->errors.clear();
        emit form->edKod->textEdited("X");
        EXPECT_EQ(form->Grid()->currentRow(), 1) << c.name;
        ASSERT_FALSE(answers_->errors.empty()) << c.name;
        EXPECT_EQ(answers_->errors.back(), "Brak podanego kodu") << c.name;
        delete form;
    }
}

} // namespace
