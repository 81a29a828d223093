// The VAT re-posting dialog driven by its captions as the user does: its
// proposal of the following month, Tab through its controls in their
// order, the check box shown for the one-off kind only, each check keeping
// the dialog open with what was typed, OK leaving the answers and Cancel
// leaving the earlier ones.
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "dRejestryVAT.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"
#include "support/SchemaCatalogue.h"
#include "gPrzeksiegowanieVat.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qel;
using qeltest::DriverOkien;
namespace K = qel::KomunikatyPrzeksiegowaniaVat;

namespace {

// Runs the modal VAT re-posting dialog through its visible captions and compares the answers it
// leaves with one-line descriptions made by Opis. Otworz queues the steps, opens the dialog and
// returns its result once the dialog has closed, so the stored answers are compared after that
// call. Those answers live outside the dialog and outlast it, which is why SetUp clears them and
// the table of cases clears them again for its rows. Error messages go to a scripted interaction
// put in place for the length of a test. The last test carries the answers on into the re-posting
// itself, over a temporary database.
class PrzeksiegowanieVatOkno : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Collects the messages in a list, so that a refusal by the dialog can be compared as
        // text; the interaction replaced here is kept for TearDown to put back.
        answers_ = std::make_shared<ScriptedInteraction>();
        previous_ = SetUserInteraction(answers_);
        // The call gives access to the stored answers themselves. Without this reset, the answers
        // confirmed in one test would still be there in the next.
        ParametryPrzeksiegowaniaVat() = {};
    }
    void TearDown() override { SetUserInteraction(previous_); }
    // Opens the dialog for an item of that period and runs the steps in it.
    bool Otworz(int rok, int miesiac, std::function<void(QWidget*, DriverOkien&)> kroki)
    {
        bool otwarte = false;
        // The steps have to be queued before the dialog is opened, because the opening call
        // returns after the dialog has closed. The captures by reference rely on the same thing:
        // the locals outlive the steps.
        qeltest::WhenModal([&](QWidget* w) {
            otwarte = true;
            DriverOkien d(w);
            kroki(w, d);
            // A dialog still open after the steps would hold the modal call for good. This also
            // covers a failed ASSERT inside the steps, which leaves the lambda but not the test.
            if (w->isVisible())
                qobject_cast<QDialog*>(w)->reject();
        });
        const bool ok = OknoPrzeksiegowaniaVat(rok, miesiac);
        // Steps that were not run would check nothing, so a dialog that did not open counts as a
        // failure here.
        EXPECT_TRUE(otwarte);
        return ok;
    }
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
};

std::string Opis(const TParametryPrzeksiegowaniaVat& p)
{
    return std::to_string(p.Rok) + "-" + std::to_string(p.Miesiac) + " " + std::to_string(p.IloscMiesiecy) + " " +
           p.Netto.ToString() + " " + std::to_string(p.Rodzaj) + (p.WskaznikWyksiegowania ? " T" : " N");
}

TEST_F(PrzeksiegowanieVatOkno, ProposesTheNextMonthAndWalksItsControlsInOrder)
{
    // December is taken on purpose: the following month is January, so the proposed year has to
    // move from 2026 to 2027 as well.
    const bool ok = Otworz(2026, 12, [&](QWidget* w, DriverOkien& d) {
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8("Przeksięgowanie VAT na kolejne miesiące"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        auto* miesiac = w->findChild<QComboBox*>("Miesiac");
        auto* rok = w->findChild<QComboBox*>("Rok");
        ASSERT_NE(miesiac, nullptr);
        ASSERT_NE(rok, nullptr);
        EXPECT_EQ(miesiac->currentText(), QString::fromUtf8("Styczeń"));
        EXPECT_EQ(miesiac->count(), 12);
        EXPECT_EQ(rok->currentText(), QString("2027"));
        EXPECT_GT(rok->count(), 1);
        // The dialog opens on its first control; Tab goes through the others
        // in the table's order.
        std::vector<QString> kolejnosc{QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                                   : QString()};
        // Four Tabs added to the control focused at the start give the five names compared below.
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(d.Key(Qt::Key_Tab));
            QWidget* f = QApplication::focusWidget();
            // A radio button is named by its parent and its caption, as in "Rodzaj:Kolejne
            // miesiące", which tells which button of the group has the focus. Lost focus gives an
            // empty string and so a failed comparison, not a null pointer.
            kolejnosc.push_back(f ? (qobject_cast<QRadioButton*>(f) ? f->parentWidget()->objectName() + ":" +
                                                                          qobject_cast<QRadioButton*>(f)->text()
                                                                    : f->objectName())
                                  : QString());
        }
        EXPECT_EQ(kolejnosc, (std::vector<QString>{"Miesiac", "Rok", "IloscMiesiacy", "Netto",
                                                   QString::fromUtf8("Rodzaj:Kolejne miesiące")}));
        // The mark belongs to the one-off kind only.
        EXPECT_EQ(d.Find(QString::fromUtf8("Bez wyksięgowywania z bieżącego miesiąca")), nullptr);
        EXPECT_TRUE(d.Click("Jednorazowa kwota"));
        EXPECT_NE(d.Find(QString::fromUtf8("Bez wyksięgowywania z bieżącego miesiąca")), nullptr);
        // Going back to the first kind before OK is what makes the stored kind 0 in the final
        // comparison.
        EXPECT_TRUE(d.Click("Kolejne miesiące"));
        EXPECT_TRUE(d.Type(QString::fromUtf8("Ilość miesięcy"), "3"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "dlgPrzeksiegowanieVat.png"));
        EXPECT_TRUE(d.Click("OK"));
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(answers_->errors, std::vector<std::string>{});
    EXPECT_EQ(Opis(ParametryPrzeksiegowaniaVat()), "2027-1 3 0.00 0 N");
}

// Each check refuses with its message and the dialog stays open with what
// was typed; the corrected answer then goes through.
TEST_F(PrzeksiegowanieVatOkno, EachCheckKeepsTheDialogOpen)
{
    // One row is what the user enters and what must follow. An empty blad means that OK closes the
    // dialog, and wynik is read in that case alone.
    struct Przypadek {
        const char* miesiac;
        const char* ilosc;
        const char* netto;
        const char* rodzaj;
        bool bezWyksiegowania;
        std::string blad;
        std::string wynik;   // the answers after OK, when it closed
    };
    // The dialog is opened for March 2026 in all rows. February is refused as earlier, while March
    // itself passes. A negative amount passes for the one-off kind (-10,50) and is refused for the
    // following months (-5). A number of months together with an amount is refused, and so is 0
    // months with no amount.
    const std::vector<Przypadek> przypadki = {
        {"Luty", "3", "", "Kolejne miesiące", false, K::DoTylu, ""},
        {"Marzec", "3", "", "Kolejne lata", false, "", "2026-3 3 0.00 1 N"},
        {"Kwiecień", "2", "", "Jednorazowa kwota", false, K::BrakKwotyJednorazowej, ""},
        {"Kwiecień", "", "-10,50", "Jednorazowa kwota", true, "", "2026-4 0 -10.50 2 T"},
        {"Kwiecień", "", "-5", "Kolejne miesiące", false, K::Ujemne, ""},
        {"Kwiecień", "3", "1 000,00", "Kolejne miesiące", false, K::AlboAlbo, ""},
        {"Kwiecień", "0", "", "Kolejne lata", false, K::BrakIlosci, ""},
        {"Maj", "", "250", "Kolejne miesiące", false, "", "2026-5 0 250.00 0 N"},
    };
    for (const Przypadek& p : przypadki) {
        // Without this reset, a refused row would still show the answers of an accepted row before
        // it, and the comparison with zeros would fail.
        ParametryPrzeksiegowaniaVat() = {};
        answers_->errors.clear();
        bool otwartePoOK = false;
        QString wpisane;
        const bool ok = Otworz(2026, 3, [&](QWidget* w, DriverOkien& d) {
            EXPECT_TRUE(d.Choose(QString::fromUtf8("Miesiąc początkowy"), QString::fromUtf8(p.miesiac)));
            EXPECT_TRUE(d.Type(QString::fromUtf8("Ilość miesięcy"), QString::fromUtf8(p.ilosc)));
            EXPECT_TRUE(d.Type(QString::fromUtf8("lub kwota netto w miesiącu"), QString::fromUtf8(p.netto)));
            EXPECT_TRUE(d.Click(QString::fromUtf8(p.rodzaj)));
            // The check box is shown for the one-off kind alone, so it can be ticked after the
            // kind has been clicked and not before.
            if (p.bezWyksiegowania) {
                EXPECT_TRUE(d.Tick(QString::fromUtf8("Bez wyksięgowywania z bieżącego miesiąca")));
            }
            EXPECT_TRUE(d.Click("OK"));
            // The steps go on after OK, so visibility at this point tells a refusal from an
            // accepted answer.
            otwartePoOK = w->isVisible();
            if (otwartePoOK) {
                wpisane = w->findChild<QLineEdit*>("Netto")->text();
                EXPECT_TRUE(d.Click("Anuluj"));
            }
        });
        EXPECT_EQ(answers_->errors, p.blad.empty() ? std::vector<std::string>{} : std::vector<std::string>{p.blad})
            << p.miesiac << " " << p.rodzaj;
        EXPECT_EQ(ok, p.blad.empty()) << p.blad;
        EXPECT_EQ(otwartePoOK, !p.blad.empty()) << p.blad;
        if (!p.blad.empty()) {
            // Compared as typed, so "1 000,00" must still stand in the field with its space and
            // comma, not reformatted.
            EXPECT_EQ(wpisane, QString::fromUtf8(p.netto)) << p.blad;
        }
        // A refused row is left through Anuluj, so the zeros set at the start of the row must
        // still be there.
        EXPECT_EQ(Opis(ParametryPrzeksiegowaniaVat()), p.blad.empty() ? p.wynik : "0-0 0 0.00 0 N") << p.blad;
    }
}

// Cancel ends the action and keeps the answers of the last confirmed dialog.
TEST_F(PrzeksiegowanieVatOkno, CancelKeepsTheEarlierAnswers)
{
    // These values differ from the dialog's proposal for March 2026 and from the 7 typed below, so
    // either of them leaking into the stored answers would change the compared line.
    ParametryPrzeksiegowaniaVat() = {2026, 5, 4, Decimal(0, 2), 0, false};
    const bool ok = Otworz(2026, 3, [&](QWidget*, DriverOkien& d) {
        EXPECT_TRUE(d.Type(QString::fromUtf8("Ilość miesięcy"), "7"));
        EXPECT_TRUE(d.Click("Anuluj"));
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(Opis(ParametryPrzeksiegowaniaVat()), "2026-5 4 0.00 0 N");
}

// The dialog over a purchase's register item of March 2026, as the invoice
// form opens it with the item's VAT period, then the re-posting it answers.
TEST_F(PrzeksiegowanieVatOkno, AnsweredOverAPurchaseItemItsVatMovesOn)
{
    qel::test::TempDatabaseOptions options;
    options.schema = qel::test::DbSchema::Main;
    qel::test::TempDatabase db(qel::test::DbTarget::Embedded, options);
    {
        Transaction t(db.Db());
        for (const char* sql : {
                 "INSERT INTO REJESTRYVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC, DZIALANIE) VALUES (50, 800, 0, 2026, "
                 "3, 0)",
                 "INSERT INTO POZYCJEREJESTRUVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, ROKVAT, TYPVAT, VATTYP, "
                 "DLAURZEDU, WIERSZVAT7, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (1, 50, 1, 2026, 3, 2026, 'A', 'O', "
                 "'ZK', '40', 1000, 230, 0, 1230)",
                 "ALTER SEQUENCE GEN_POZYCJEREJESTRUVAT RESTART WITH 100",
             })
            ExecuteSql(t, sql, {});
        // Committed before the data modules are created, so that their own transactions can see
        // the register and its item.
        t.Commit();
    }
    TdmSystem system(db.Db(), [] { return nullptr; });
    TdmRejestryVAT r(system);
    r.RejestryVatOtworz(50);
    // The period comes from the item the register was opened on, 2026 and 3, and not from
    // constants.
    const bool ok = Otworz(static_cast<int>(FieldInt(r.PozycjeRejestruVAT, "VATROK")),
                           static_cast<int>(FieldInt(r.PozycjeRejestruVAT, "VATMIESIAC")),
                           [&](QWidget*, DriverOkien& d) {
                               EXPECT_TRUE(d.Type(QString::fromUtf8("Ilość miesięcy"), "3"));
                               EXPECT_TRUE(d.Click("OK"));
                           });
    // Fatal, because re-posting without confirmed answers would make the rows below meaningless.
    ASSERT_TRUE(ok);
    system.RunTransaction([&] { r.PrzeksiegujVatDoPrzodu(); });
    EXPECT_EQ(qel::test::Rows(db.Db(), "SELECT LP, VATROK, VATMIESIAC, NETTO, VAT, BRUTTO FROM POZYCJEREJESTRUVAT "
                                       "ORDER BY LP"),
              (std::vector<std::string>{"1|2026|3|1000.00|230.00|1230.00", "2|2026|3|-1000.00|-230.00|-1230.00",
                                        "3|2026|4|333.33|76.67|410.00", "4|2026|5|333.33|76.67|410.00",
                                        "5|2026|6|333.34|76.66|410.00"}));
}

} // namespace
