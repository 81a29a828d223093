// "Podanie leków" of an operation, docked as a page the way the procedure
// record docks it, over the warehouse on a database made by the updater's
// scripts (a kit whose stock came in by a receipt); the drug is chosen in
// the stock look-up "Wybór stanu".
#include "fFarmakoterapiaOperacji.h"

#include "QelDates.h"
#include "QelForms.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dSystem.h"
#include "oDaneWizyty.h"
#include "oFinanse.h"
#include "QelDBGrid.h"
#include "dlgPHI_OpisProduktu.h"
#include "sStanyMagazynowe.h"
#include "support/ApteczkaTestowa.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QDialog>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace qel;

namespace {

// The tests follow one drug from the warehouse to the operation and back, comparing the form's
// actions with the cost and stock read from the database. SetUp gives unit 10 a batch in stock,
// writes operation record 500 and opens it in a visit object; Open then docks the form over that
// object's finances. Koszt and Stock query the tables, so they show only what has been written.
// ChooseBatch must be called before the action that opens the look-up, because the modal window
// blocks until its handler closes it.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }
// 10 June 2024 plus 9 / 24 = 0.375 of a day, that is 09:00. It is both the operation's date and
// the visit's clock, so results do not depend on the day the tests run.
const TDateTime kDzien = Day(2024, 6, 10, 9);

class DrugTab : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        environment_ = std::make_shared<qel::test::TestFormEnvironment>(
            std::make_shared<qel::test::WorkRunner>(db_->Db(), work_));
        environment_->anyRight = "NEW";
        // The former environment and interaction are kept so that TearDown can put them back for
        // other tests.
        previousEnvironment_ = SetFormEnvironment(environment_);
        previousInteraction_ = SetUserInteraction(answers_);
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Gabinet zabiegowy', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (30, 'Blok operacyjny', 'B', 'T')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        // The helper writes through the fixture's own Exec, passed as a lambda because Exec
        // belongs to the fixture.
        apteczka_ = std::make_unique<qel::test::ApteczkaTestowa>(
            *system_, [this](const std::string& sql, const std::vector<Variant>& p) { Exec(sql, p); }, 10);
        // Product 1, its batch 11 of series AB12 and the expiry date 30 November 2026 are the
        // values that the scanned code in a later test repeats.
        apteczka_->Produkt(1, "Ketonal", "5909990000001", "100200300");
        apteczka_->Partia(11, 1, "AB12", Day(2026, 11, 30));
        // Ten pieces at 2.5 each: the starting stock is 10, and one piece given raises the
        // operation's cost by 2.5.
        apteczka_->Przyjecie(Day(2024, 6, 1), {{11, "10", "2.5"}});
        // KOSZT starts at 0, so whatever Koszt returns later comes from the drugs.
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ, KOSZT) "
             "VALUES (500, 1, 100, 10, 1, ?, 'O', 'B', 0)",
             {Variant::FromDateTime(kDzien)});
        KontekstWizyty kw;
        kw.Zegar = [] { return kDzien; };
        wizyta_ = std::make_unique<TobjDaneWizyty>(*system_, kw);
        wizyta_->SetZaklad(10);
        wizyta_->UstawPacjentaPobytWizyte(1, 100, 1);
        // Record 500 must be the open one before the form is made, since the drugs and their cost
        // are booked on it.
        wizyta_->dmHistoria().HistoriaOtworz(500);
        dock_ = std::make_unique<QTabWidget>();
        dock_->resize(900, 560);
    }
    // The form goes first because it uses the visit's objects and sits in the dock. The
    // process-wide settings are put back last, when nothing made here still needs them.
    void TearDown() override
    {
        if (form_)
            TqelForm::CloseExternally(form_.data());
        delete form_.data();
        dock_.reset();
        wizyta_.reset();
        apteczka_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    // The next "Wybór stanu" chooses the batch of that series.
    void ChooseBatch(const std::string& seria)
    {
        // The handler runs later, inside the modal window's loop, so the series is captured by
        // copy and not by the reference passed in.
        qeltest::WhenModal([this, seria](QWidget* w) {
            auto* look = qobject_cast<TskStanyMagazynowe*>(w);
            ASSERT_NE(look, nullptr);
            look_ = look->windowTitle().toStdString();
            TQelClientDataSet& list = *look->DataSet();
            // Grid rows count from 0 and record numbers from 1, so row 0 is record 1; the same row
            // index then selects the line in the grid.
            for (int row = 0; row < list.RecordCount(); ++row) {
                list.SetRecNo(row + 1);
                // Trimmed, so padding in the column does not prevent a match.
                if (Trim(list.FieldByName("SERIA").AsString()) == seria) {
                    look->DataGrid()->selectRow(row);
                    look->actPobierz->trigger();
                    return;
                }
            }
            // The window is cancelled even on failure; otherwise the modal loop would go on and
            // the test would hang.
            ADD_FAILURE() << "no batch " << seria;
            look->actAnuluj->trigger();
        });
    }
    double Stock() { return Value("SELECT ILOSC FROM WMAGAZYNIE WHERE KLUCZ = 11").AsFloat(); }
    // The right to edit is set before the form runs. The form receives a pointer into wizyta_,
    // which therefore has to outlive it.
    TfrmFarmakoterapiaOperacji& Open(bool canEdit)
    {
        form_ = new TfrmFarmakoterapiaOperacji();
        form_->SetCanEdit(canEdit);
        FormOptions options;
        options.paramObject = &wizyta_->objFinanse();
        options.dockSite = dock_.get();
        options.unitKey = 10;
        options.unitName = "Gabinet zabiegowy";
        ExecuteFormInstance(form_.data(), options);
        // Recomputes the actions at once, so a test can check them right after Open.
        form_->UpdateFormState();
        return *form_;
    }
    QPushButton* Button(const char* action)
    {
        return form_->findChild<QPushButton*>(QString("btn") + action);
    }
    double Koszt() { return Value("SELECT KOSZT FROM HISTORIA WHERE KLUCZ = 500").AsFloat(); }

    std::shared_ptr<qel::test::TestFormEnvironment> environment_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::unique_ptr<qel::test::ApteczkaTestowa> apteczka_;
    std::string look_;
    std::unique_ptr<TobjDaneWizyty> wizyta_;
    std::unique_ptr<QTabWidget> dock_;
    FormRef<TfrmFarmakoterapiaOperacji> form_;
};

TEST_F(DrugTab, ADrugAddedSavedAndDeletedKeepsTheOperationsCost)
{
    TfrmFarmakoterapiaOperacji& f = Open(true);
    EXPECT_EQ(dock_->tabText(dock_->indexOf(&f)).toStdString(), "Podanie leków");
    EXPECT_EQ(wizyta_->GetQelObject("HistoriaFarmakoterapii") != nullptr, true);
    ASSERT_TRUE(f.actPONowa->isEnabled());
    EXPECT_FALSE(f.actPOZapisz->isEnabled());
    // Holds both when the button does not exist and when it exists but is hidden, as a docked page
    // should have no closing button.
    EXPECT_FALSE(f.findChild<QPushButton*>("btnKoniec") && f.findChild<QPushButton*>("btnKoniec")->isVisible());
    // Armed before the trigger, which does not return until the look-up is closed.
    ChooseBatch("AB12");
    f.actPONowa->trigger();
    EXPECT_EQ(look_, "Wybór stanu");
    // Choosing the batch only prepares the item; save becomes available, and a further item has to
    // wait for it.
    EXPECT_TRUE(f.actPOZapisz->isEnabled());
    EXPECT_FALSE(f.actPONowa->isEnabled()) << "one item at a time";
    f.actPOZapisz->trigger();
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // element.
    EXPECT_TRUE(answers_->errors.empty()) << answers_->errors.front();
    // One piece of the batch: the cost goes from 0 to 2.5 and the stock from 10 to 9.
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    EXPECT_DOUBLE_EQ(Stock(), 9);
    // Only the first three characters are compared, so further decimals do not matter.
    EXPECT_EQ(f.findChild<QLineEdit*>("edKoszt")->text().toStdString().substr(0, 3), "2.5");
    EXPECT_TRUE(f.actPOUsun->isEnabled());
    // Deleting must undo both sides, cost back to 0 and stock back to 10, and leave no issue item
    // behind, not even an empty one.
    f.actPOUsun->trigger();
    EXPECT_EQ(answers_->questions.back(), "Czy usunąć podanie leku ?");
    EXPECT_DOUBLE_EQ(Koszt(), 0);
    EXPECT_DOUBLE_EQ(Stock(), 10);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'").AsInteger(), 0);
}

TEST_F(DrugTab, APostedDayAndARecordThatMayNotChangeOfferNothing)
{
    // Document 900 is the unit's issue for the operation's day. Accounting document 901 points to
    // it through ORYGINAL, and 902 is that document's item.
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, DATA_WYST) "
         "VALUES (900, 10, 2024, 6, '-', 'RW', 'PLP', ?)",
         {Variant::FromDateTime(Day(2024, 6, 10))});
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, TYP, ORYGINAL) VALUES (901, 'E', 900)");
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT) VALUES (902, 901)");
    TfrmFarmakoterapiaOperacji& f = Open(true);
    EXPECT_FALSE(f.actPONowa->isEnabled());
    EXPECT_EQ(f.TekstStatusu().toStdString(), "Dokument apteczki jest zadekretowany");
    // Only the accounting item is removed; documents 900 and 901 stay, so the item is what makes
    // the day count as posted.
    Exec("DELETE FROM POZDOKUMENTOWKSIEGOWYCH");
    f.SetCanEdit(false);
    // The rows were deleted without the form taking part, so the unit is switched to 30 and back
    // to 10 before the status is read again.
    f.SetMagazyn(30);
    f.SetMagazyn(10);
    f.UpdateFormState();
    // The two reasons are separate: the posting text is gone, yet a new drug is still refused
    // because the record may not change.
    EXPECT_TRUE(f.TekstStatusu().isEmpty());
    EXPECT_FALSE(f.actPONowa->isEnabled()) << "the record may not change";
    f.SetCanEdit(true);
    f.UpdateFormState();
    EXPECT_TRUE(f.actPONowa->isEnabled());
}

TEST_F(DrugTab, AScannedPackageIsSavedAtOnceAndAnUnknownCodeSaysSo)
{
    TfrmFarmakoterapiaOperacji& f = Open(true);
    QLineEdit* kod = f.findChild<QLineEdit*>("edKod");
    // The parts repeat the data from SetUp: 01 with the product code padded to 14 digits, 17 with
    // the expiry date as 261130, 10 with series AB12 ended by ^, and 21 with a serial number. The
    // literal is split only for reading; the compiler joins it.
    kod->setText(QStringLiteral("01" "05909990000001" "17261130" "10AB12^21XYZ9"));
    // No look-up handler is armed, so the code alone has to lead to the batch.
    f.KodWpisany();
    EXPECT_TRUE(kod->text().isEmpty());
    // The cost is already in the database although the save action was not triggered.
    EXPECT_DOUBLE_EQ(Koszt(), 2.5);
    kod->setText(QStringLiteral("xyz"));
    f.KodWpisany();
    ASSERT_FALSE(answers_->errors.empty());
    EXPECT_EQ(answers_->errors.back(), "Nie rozpoznano kodu");
    // Still the one item from the first scan: the unknown code added nothing.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POZYCJAOBROTU WHERE PRZYCH_ROZCH = '-'").AsInteger(), 1);
    // The picture is taken only when this variable is set; an ordinary run skips it.
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        dock_->show();
        EXPECT_TRUE(qeltest::SaveScreenshot(dock_.get(), "frmFarmakoterapiaOperacji.png"));
    }
}

TEST_F(DrugTab, TheTabFollowsTheRecordsDateAndDescribesADrugOfTheDrugDatabase)
{
    // The posted day is 11 June while the operation is on 10 June, so the posting must not block
    // anything at first.
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, DATA_WYST) "
         "VALUES (900, 10, 2024, 6, '-', 'RW', 'PLP', ?)",
         {Variant::FromDateTime(Day(2024, 6, 11))});
    Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, TYP, ORYGINAL) VALUES (901, 'E', 900)");
    Exec("INSERT INTO POZDOKUMENTOWKSIEGOWYCH (KLUCZ, DOKUMENT) VALUES (902, 901)");
    // The item's Pharmindex code is its product's.
    Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, POZYCJA, HISTORIA, PACJENT, POBYT, MATERIAL, WMAGAZYNIE, "
         "ILOSC_DAWEK, WARTOSC, PRZYCH_ROZCH) VALUES (801, 900, 1, 500, 1, 100, 1, 11, 1, 2.5, '-')");
    TfrmFarmakoterapiaOperacji& f = Open(true);
    EXPECT_TRUE(f.actPONowa->isEnabled());
    ASSERT_TRUE(f.actPharmindex->isEnabled());
    std::string opis;
    // Notes the title and rejects the dialog so that the trigger below returns; opis outlives the
    // handler because the trigger waits for the dialog.
    qeltest::WhenModal([&opis](QWidget* w) {
        opis = w->windowTitle().toStdString();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    f.actPharmindex->trigger();
    EXPECT_EQ(opis, "Opis produktu farmaceutycznego z bazy Pharmindex") << (answers_->errors.empty() ? "" : answers_->errors.back());
    // The record moves the operation to the posted day and saves it.
    TdmHistoria& h = wizyta_->dmHistoria();
    // The date is changed through the visit's own record, as the operation's page would do it, and
    // not through this form. From 10 June it moves to 11 June, the posted day.
    h.Historia.Edit();
    h.Historia.FieldByName("DATA").SetAsDateTime(Day(2024, 6, 11, 8));
    h.HistoriaZapisz();
    // After the refresh both adding and deleting are refused, even though item 801 is there to
    // delete.
    f.UpdateFormState();
    EXPECT_FALSE(f.actPONowa->isEnabled());
    EXPECT_FALSE(f.actPOUsun->isEnabled());
    EXPECT_EQ(f.TekstStatusu().toStdString(), "Dokument apteczki jest zadekretowany");
}

} // namespace
