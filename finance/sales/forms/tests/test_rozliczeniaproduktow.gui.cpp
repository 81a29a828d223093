// The proposal and settlement dialogs of the patient settlement, offscreen
// on a database made by the updater's scripts, driven as the user drives
// them: a ticked line takes its event from the other lines, OK asks and
// writes the products and components, a visit price refuses two visits
// with its message and keeps the dialog open; pictured
// (dlgPropProdMed.png, dlgRozlProdMed.png in QEL_SCREENSHOT_DIR, when set).
#include "support/BazaRozliczen.h"

#include "QelControls.h"
#include "QelTransactionRunner.h"
#include "dlgRozliczeniaProduktow.h"
#include "oRozliczaniePacjenta.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"

#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

class DialogiRozliczen : public BazaRozliczen {
protected:
    void SetUp() override
    {
        BazaRozliczen::SetUp();
        poprzednie_ = SetFormEnvironment(
            std::make_shared<TestFormEnvironment>(std::make_shared<TransakcjeSystemu>(*system_)));
        obj_ = std::make_unique<TobjRozliczaniePacjenta>(*rp_, *system_, "dd.mm.yyyy");
    }
    void TearDown() override
    {
        obj_.reset();
        SetFormEnvironment(poprzednie_);
        BazaRozliczen::TearDown();
    }
    void Odpowiedzi(std::vector<bool> tak)
    {
        odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::move(tak));
        SetUserInteraction(odpowiedzi_);
    }
    // The enabled flags of the dialog's check list, one letter a line.
    static std::string Dostepne(QWidget* okno)
    {
        std::string out;
        auto* lista = okno->findChild<QListWidget*>("Wykaz");
        for (int i = 0; lista && i < lista->count(); ++i)
            out += (lista->item(i)->flags() & Qt::ItemIsEnabled) ? "+" : "-";
        return out;
    }

    std::shared_ptr<FormEnvironment> poprzednie_;
    std::unique_ptr<TobjRozliczaniePacjenta> obj_;
};

} // namespace

TEST_F(DialogiRozliczen, TheProposalTakesEachEventOnceAndWritesTheTickedLines)
{
    Produkty();
    Odpowiedzi({false, true});
    bool ok = true;
    std::string kroki;
    qeltest::WhenModal([&](QWidget* okno) {
        DriverOkien d(okno);
        EXPECT_EQ(okno->windowTitle(), QString::fromUtf8("Wykaz produktów medycznych do rozliczenia"));
        EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty());
        EXPECT_FALSE(d.Find("OK")) << "nothing ticked yet";
        EXPECT_TRUE(d.TickItem(QString::fromUtf8("01.03.2026 Oddział A : A1 Zabieg")));
        kroki += Dostepne(okno) + " ";
        EXPECT_TRUE(d.TickItem(QString::fromUtf8("Pakiet --> 06.03.2026")));
        kroki += Dostepne(okno) + " ";
        EXPECT_TRUE(d.TickItem(QString::fromUtf8("Pakiet --> 06.03.2026"), false));
        kroki += Dostepne(okno);
        EXPECT_TRUE(d.TickItem(QString::fromUtf8("Pakiet --> 05.03.2026")));
        EXPECT_TRUE(d.TickItem(QString::fromUtf8("01.03.2026 > 11.03.2026 : Oddział A - Lek A")));
        EXPECT_TRUE(d.TickItem(QString::fromUtf8("01.03.2026 > 11.03.2026 : Oddział A - Lek B")));
        qeltest::SaveScreenshot(okno, "dlgPropProdMed.png");
        // The first answer is No: nothing is written and the dialog stays.
        EXPECT_TRUE(d.Click("OK"));
        EXPECT_TRUE(okno->isVisible());
        EXPECT_EQ(Wiersze("SELECT COUNT(*) FROM WYKONANIA_PROD_MED"), std::vector<std::string>{"0"});
        EXPECT_TRUE(d.Click("OK"));
    });
    ok = ProponujProdukty(*obj_, {Arg(1), Arg(0), Arg(0), Arg(std::string()), Arg(static_cast<int>(DzienRozliczen(3, 10))),
                                  Arg(0)});
    EXPECT_TRUE(ok);
    // The procedure's twin rests while it is ticked; the composite's line
    // takes its procedure from the plain price's line.
    EXPECT_EQ(kroki, "+-++++++++ +-+-++++++ +-++++++++");
    EXPECT_EQ(odpowiedzi_->questions, (std::vector<std::string>{"Czy zapamiętać wskazane dane ?",
                                                                "Czy zapamiętać wskazane dane ?"}));
    EXPECT_EQ(Wiersze("SELECT CENASPRZEDAZY, ETAP, PACJENT FROM WYKONANIA_PROD_MED ORDER BY KLUCZ"),
              (std::vector<std::string>{"101|Z|1", "104|Z|1", "105|Z|1"}));
    EXPECT_EQ(Wiersze("SELECT TYP, SKLADNIK, CENASPRZEDAZY FROM SKL_WYK_PROD_MED ORDER BY WYK_PROD_MED, SKLADNIK"),
              (std::vector<std::string>{"R|201|101", "L|70|104", "L|71|104", "R|202|103"}));
}

TEST_F(DialogiRozliczen, TheSettlementOfAVisitPriceTakesOneVisit)
{
    Wizyta(9002, 4);
    Produkt(1001, 107);
    Produkty(1001);
    Odpowiedzi({true});
    std::string tytul;
    qeltest::WhenModal([&](QWidget* okno) {
        DriverOkien d(okno);
        tytul = okno->windowTitle().toStdString();
        EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty());
        EXPECT_TRUE(d.TickItem(QString::fromUtf8("02.03.2026 : Poradnia, Lis Anna Maria")));
        EXPECT_TRUE(d.TickItem(QString::fromUtf8("04.03.2026 : Poradnia, Lis Anna Maria")));
        qeltest::SaveScreenshot(okno, "dlgRozlProdMed.png");
        EXPECT_TRUE(d.Click("OK"));
        // The check stops the OK before the question; the dialog stays.
        EXPECT_TRUE(okno->isVisible());
        EXPECT_TRUE(odpowiedzi_->questions.empty());
        EXPECT_TRUE(d.TickItem(QString::fromUtf8("02.03.2026 : Poradnia, Lis Anna Maria"), false));
        EXPECT_TRUE(d.Click("OK"));
    });
    EXPECT_TRUE(RozliczWykonanie(*obj_));
    EXPECT_EQ(tytul, "Nowak Jan - rozliczanie : " + FieldText(rp_->WykonaniaProdMed, "OpisCeny"));
    EXPECT_EQ(odpowiedzi_->errors, std::vector<std::string>{"Można zaznaczyć tylko jedną wizytę"});
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{"Czy zapisać wskazane dane ?"});
    EXPECT_EQ(Wiersze("SELECT WYK_PROD_MED, TYP, SKLADNIK, CENASPRZEDAZY FROM SKL_WYK_PROD_MED"),
              std::vector<std::string>{"1001|P|9002|107"});
}
