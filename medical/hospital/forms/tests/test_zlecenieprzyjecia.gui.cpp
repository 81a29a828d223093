// The admission order form driven offscreen over a database made by the
// updater's scripts: a new order of the registration desk saved under the
// patient's stay of the day made first (a rollback taking the stay away
// again), and the procedures page of a diagnostic unit's order with its
// duplicate refused; the waiting-list dialog opened on the order.
#include "support/QtTestApp.h"

#include "QelControls.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelForms.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "dlgAP_KOLCE.h"
#include "fZleceniePrzyjecia.h"
#include "oVovarevared.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Each test gets its own desk object, form and scripted answers. The system, the form environment
// and the user interaction are installed through free setters and so reach beyond the fixture.
// TearDown must therefore hand the former ones back.
class FormaZlecenia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The setter returns the environment it replaces, which is kept for TearDown. The same
        // holds for the interaction below.
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<qel::test::TestFormEnvironment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_),
                                                             true));
        previousInteraction_ = SetUserInteraction(answers_);
        // The tests refer to these rows by key: 3 is the person at the desk, 40 the desk's unit,
        // 20 and 22 the executing units. Unit 20 must hide the procedures page and unit 22 must
        // show it, so their groups matter.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Lis', 'Ewa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (40, 'Rejestracja', 'R', '[Domyslne]')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (20, 'Poradnia', 'P', '[Domyslne]')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (22, 'Pracownia USG', 'D', '[Domyslne]')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, KASACHORYCH) VALUES (1, 'Pacjent', 'Jan', "
             "'80010112345', '07')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM) VALUES (31, 'USG jamy brzusznej', '88.76')");
        KontekstWizyty k;
        // The context takes a plain pointer, so variables_ has to outlive desk_. The member order
        // and the reset in TearDown both see to that.
        k.Variables = &variables_;
        desk_ = std::make_unique<TobjPrzychodni>(*system_, k);
        desk_->SetState("REJESTRACJAPRZYCHODNI");
        desk_->SetZaklad(40);
        desk_->SetOsoba(3);
        desk_->dmPacjenci().SetKluczPacjenta(1);
        desk_->SetPacjent(1);
    }
    void TearDown() override
    {
        // The form was opened with a plain pointer to the desk, so it is closed and deleted before
        // desk_ is reset. A test that failed before opening a form gets here with a null
        // reference, and deleting null does nothing.
        if (form_)
            TqelForm::CloseExternally(form_.data());
        delete form_.data();
        desk_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // A new order for the executing unit, opened in the form.
    void NewOrder(std::int64_t unit)
    {
        TdmZlecenia& z = desk_->dmZlecenia();
        // Key 0 stands for an order not yet stored. POBYT is left unset on purpose, because the
        // tests check what the save does about it.
        z.SetKluczZlecenia(0);
        TQelClientDataSet& ds = z.Zlecenia;
        ds.FieldByName("PACJENT").SetAsInteger(1);
        ds.FieldByName("ZAKLAD").SetAsInteger(40);
        ds.FieldByName("ZLC_ZAKLAD").SetAsInteger(40);
        ds.FieldByName("WYK_ZAKLAD").SetAsInteger(unit);
        ds.FieldByName("TYP").SetAsString("B");
        ds.FieldByName("RODZAJ").SetAsString("J");
        ds.FieldByName("STAN").SetAsString("D");
        ds.FieldByName("DATA").SetAsDateTime(Now());
        // Dates count in days, so adding 1 plans the order for tomorrow.
        ds.FieldByName("NA_KIEDY").SetAsDateTime(Today() + 1);
        ds.FieldByName("PODSTAWA").SetAsString("B");
        ds.FieldByName("CHOROBA").SetAsString("K29.7");
        Open();
    }
    void Open()
    {
        form_ = new TfrmZleceniePrzyjecia();
        FormOptions o;
        o.floating = true;
        o.unitKey = 40;
        o.paramObject = desk_.get();
        ExecuteForm(form_, o);
        // The reference is checked for null before Installed() is called through it. If the form
        // did not install, the last error caught by the scripted answers is printed as the reason.
        ASSERT_FALSE(form_.isNull());
        ASSERT_TRUE(form_->Installed()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    }

    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    TQelParamList variables_;
    std::unique_ptr<TobjPrzychodni> desk_;
    FormRef<TfrmZleceniePrzyjecia> form_;
};

TEST_F(FormaZlecenia, ANewOrderOfTheRegistrationDeskIsSavedUnderTheStayMadeFirst)
{
    NewOrder(20);
    EXPECT_EQ(desk_->Pobyt(), 0);
    // The action states are worked out here, so this call has to come before isEnabled() is read.
    form_->UpdateFormState();
    ASSERT_TRUE(form_->actZapisz->isEnabled());
    ASSERT_TRUE(form_->actZapisz->Execute()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    // The fixture stores no order or stay, so the highest key is taken as that of the row just
    // saved.
    const std::int64_t order = Value("SELECT MAX(KLUCZ) FROM ZLECENIA").AsInteger();
    const std::int64_t stay = Value("SELECT MAX(KLUCZ) FROM POBYTY").AsInteger();
    ASSERT_GT(stay, 0);
    EXPECT_EQ(Value("SELECT POBYT FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)}).AsInteger(), stay);
    // The stay: the patient's at the desk with the order's basis and its
    // diagnosis; the order's own columns stay its own.
    EXPECT_EQ(Value("SELECT PACJENT || ' ' || RODZAJ || ' ' || ZGL_ZAKLAD || ' ' || TRIM(PODSTAWA) || ' ' || "
                    "TRIM(CHOROBAZAS1) FROM POBYTY WHERE KLUCZ = ?",
                    {Variant(stay)})
                  .AsString(),
              "1 A 40 B K29.7");
    // The desk has to take over the new key as well, since it stood at 0 before the save.
    EXPECT_EQ(desk_->Pobyt(), stay);
    EXPECT_FALSE(form_->Strony->isTabVisible(form_->Strony->indexOf(form_->StronaProcedur))) << "an office";
}

TEST_F(FormaZlecenia, AStayMadeForAnOrderThatIsRefusedGoesWithTheRollback)
{
    // The order cannot be stored: another order holds its key.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, STAN) VALUES (777, 9, 'D')");
    NewOrder(20);
    // The key is forced to 777, the one stored above, so that the order's insert collides after
    // its stay has been made.
    desk_->dmZlecenia().Zlecenia.FieldByName("KLUCZ").SetAsInteger(777);
    form_->UpdateFormState();
    EXPECT_THROW(form_->actZapisz->Execute(), std::exception);
    // The database and the memory are checked separately: a rollback removes the stay's row, but
    // the desk's stay key and the order's POBYT field have to be put back by the code.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY").AsInteger(), 0);
    EXPECT_EQ(desk_->Pobyt(), 0);
    EXPECT_TRUE(desk_->dmZlecenia().Zlecenia.FieldByName("POBYT").IsNull()) << "what was typed stays, unbound";
}

TEST_F(FormaZlecenia, ADiagnosticUnitsOrderShowsItsProceduresAndRefusesOneListedTwice)
{
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, WYK_ZAKLAD, TYP, RODZAJ, STAN, NA_KIEDY) VALUES (500, 1, 40, "
         "22, 'G', 'J', 'D', ?)",
         {Variant::FromDateTime(Today() + 1)});
    // This order is already stored, so it is loaded by its key instead of being filled in by
    // NewOrder.
    desk_->dmZlecenia().SetKluczZlecenia(500);
    Open();
    EXPECT_TRUE(form_->Strony->isTabVisible(form_->Strony->indexOf(form_->StronaProcedur)));
    form_->DodajProcedure(31);
    // No save is triggered in between, so the procedure must be written by DodajProcedure itself.
    // LIST joins values with commas: a second row would give "31,31".
    EXPECT_EQ(Value("SELECT LIST(PROCEDURA) FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = 500").AsString(), "31");
    std::string refused;
    // The exception is caught by hand because its exact text is compared. If nothing is thrown,
    // the text stays empty and the comparison fails.
    try {
        form_->DodajProcedure(31);
    } catch (const Error& e) {
        refused = e.what();
    }
    EXPECT_EQ(refused, "W wykazie jest już wybrana procedura");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = 500").AsInteger(), 1);
    form_->UpdateFormState();
    EXPECT_TRUE(form_->GetFormState("JESTPROCEDURA"));
    EXPECT_TRUE(form_->actUsunProcedure->isEnabled());
}

} // namespace

namespace {

TEST_F(FormaZlecenia, TheWaitingListCommandOpensTheDialogOnTheOrder)
{
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, ZAKLAD, ZLC_ZAKLAD, WYK_ZAKLAD, DATA, NA_KIEDY, W_KOLEJCE, "
         "NR_KOLEJKI, PRZYPADEK, CHOROBA) VALUES (501, 1, 'B', 'D', 40, 40, 20, ?, ?, 'K', 4, '1', 'K29.7')",
         {Variant::FromDateTime(Today()), Variant::FromDateTime(Today() + 7)});
    desk_->dmZlecenia().SetKluczZlecenia(501);
    Open();
    std::string tytul, historia, wyslij, zaklad;
    // The callback has to be set up before the trigger, which does not return while the modal
    // dialog is open. It copies the texts into locals so that they can be checked after the dialog
    // has closed.
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgAP_KOLCE*>(w);
        if (d) {
            tytul = d->windowTitle().toStdString();
            historia = d->pcStrony->tabText(d->pcStrony->indexOf(d->tsHistoria)).toStdString();
            wyslij = d->actWyslij->text().toStdString();
            zaklad = d->edWykZaklad->text().toStdString();
            EXPECT_TRUE(qeltest::SaveScreenshot(d, "dlgAP_KOLCE.png"));
        }
        // Closing happens whatever window turned up. With another window the cast gives null and
        // the texts stay empty, so the test fails instead of hanging.
        w->close();
    });
    form_->actAP_KOLCE->trigger();
    EXPECT_EQ(answers_->errors, std::vector<std::string>{});
    EXPECT_EQ(tytul, "Komunikacja z systemem kolejek centralnych ");
    EXPECT_EQ(historia, "Historia wysyłek - dla zlecenia");
    EXPECT_EQ(wyslij, "Wpisz pacjenta do kolejki");
    // The name comes from unit 20, the executing unit of order 501, and not from the desk's unit
    // 40.
    EXPECT_EQ(zaklad, "Poradnia");
}

} // namespace
