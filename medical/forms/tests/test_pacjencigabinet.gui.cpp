// The office's patient form on a database made by the updater's scripts:
// when the insurance check is offered, the states the form computes from the
// patient, the insurer made in a second form, the internet password, the
// measurements page, the photo kept in the documents database, and the
// docked form that cannot be closed.
#include "QelContentKinds.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dDokumenty.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "dlgPomiarPacjenta.h"
#include "fPacjenci.h"
#include "rmkXML.h"
#include "sKodyMiast.h"
#include "sPacjenci.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace qel;
namespace fs = std::filesystem;

namespace {

using Environment = qel::test::TestFormEnvironment;

// Calls the rule directly, without a form or database. Editing must be allowed, a login must exist
// and the row must not be in edit; then either the patient's own PESEL is enough, or the carer's
// PESEL for a child of at most 180 days.
TEST(EwusPacjenta, OfferedOnlyWithLoginOutsideEditingAndForAPeselOrAYoungChildsCarer)
{
    // A fixed day instead of the clock, so the age limit falls on the same dates in every run.
    const TDateTime dzis = EncodeDate(2024, 6, 30);
    // edycja says that editing is allowed and edytowany that the row is being edited right now, so
    // the first must be true and the second false for an offer.
    struct Przypadek {
        const char* nazwa;
        bool edycja, login, edytowany;
        const char* pesel;
        const char* opiekun;
        TDateTime urodzenie;
        bool oferowane;
    };
    // The limit lies between two rows: 180 days before 30 June 2024 is 2 January and still counts,
    // 181 days before is 1 January and does not. A birth date of 0 means none is known, and a
    // PESEL of one space counts as none.
    const Przypadek przypadki[] = {
        {"own PESEL", true, true, false, "81020212345", "", EncodeDate(1981, 2, 2), true},
        {"no editing allowed", false, true, false, "81020212345", "", 0, false},
        {"no eWUŚ login", true, false, false, "81020212345", "", 0, false},
        {"row being edited", true, true, true, "81020212345", "", 0, false},
        {"carer, child of 180 days", true, true, false, "", "70010112345", dzis - 180, true},
        {"carer, child of 181 days", true, true, false, "", "70010112345", dzis - 181, false},
        {"carer, no birth date", true, true, false, "", "70010112345", 0, false},
        {"neither PESEL", true, true, false, " ", "", dzis - 10, false},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(EwusDostepny(p.edycja, p.login, p.edytowany, p.pesel, p.opiekun, p.urodzenie, dzis), p.oferowane)
            << p.nazwa;
}

// Fixture with two patients who depend on each other, so that the states taken from the patient
// and those taken from the insurer can be told apart. It replaces the same kind of program-wide
// objects for each test and gives them back in TearDown.
class PacjentGabinetu : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // Has to come first: the base fixture provides system_, db_ and work_ used below.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        previousInteraction_ = SetUserInteraction(answers_);
        // A program-wide value that could still hold the key saved by an earlier test.
        TfrmPacjenciTemplate::NowyPacjent() = 0;
        // Patient 700 has a PESEL and insurance of kind 'A', treated as her own. Patient 701 has
        // no PESEL, kind 'B' and points to 700 as the insurer, so 700 is inserted first.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, UBEZPIECZENIE) "
             "VALUES (700, 'Zielińska', 'Anna', '81020212345', 'A')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, UBEZPIECZENIE, UBEZPIECZYCIEL) "
             "VALUES (701, 'Zieliński', 'Jan', 'B', 700)");
    }
    void TearDown() override
    {
        // Set by the photo fixture below, where it refers to a system module owned by that
        // fixture. Cleared here, it cannot be called after that module is gone.
        TfrmPacjenci::DokumentyZdjecia() = nullptr;
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }
    // Opens the form without a modal loop, then sets the patient and has the states worked out
    // again. The ASSERT returns from this helper alone, so the test goes on after a failure. The
    // test deletes the form itself.
    void Open(FormRef<TfrmPacjenci>& form, std::int64_t pacjent)
    {
        FormOptions options;
        options.floating = true;
        ExecuteForm(form, options);
        ASSERT_FALSE(form.isNull());
        form->dmPacjenci()->SetKluczPacjenta(pacjent);
        form->UpdateFormState();
    }
    // Reads one whole number, so it serves for keys and other integer columns as well as for
    // counts.
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }

    // Some tests replace this object halfway, to give other answers; the new one must then be
    // installed with SetUserInteraction too, or the program goes on using the old one.
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
};

// Goes through the same form with patient 700, then 701, then 701 in edit, and checks which states
// and commands change with each step.
TEST_F(PacjentGabinetu, StatesFollowThePatient)
{
    FormRef<TfrmPacjenci> form;
    Open(form, 700);
    EXPECT_EQ(form->windowTitle(), QString("Pacjent"));
    EXPECT_TRUE(form->ActionList()->GetSystemState("PACJENTDOSTEPNY")) << "no visit context: available";
    // JESTPESEL looks at the patient's own number, JESTJAKISPESEL also accepts the carer's. For
    // 700 both hold through her own; the difference shows with 701.
    EXPECT_TRUE(form->GetFormState("JESTPESEL"));
    EXPECT_TRUE(form->GetFormState("JESTJAKISPESEL"));
    EXPECT_FALSE(form->GetFormState("UBEZPIECZYCIELDOSTEPNY")) << "own insurance";
    EXPECT_FALSE(form->GetFormState("JESTUBEZPIECZYCIEL"));
    EXPECT_FALSE(form->GetFormState("OSWIADCZENIE"));
    EXPECT_FALSE(form->GetFormState("EWUS")) << "no eWUŚ login in this program";
    EXPECT_FALSE(form->GetFormState("JESTZDJECIE")) << "no documents database";
    EXPECT_TRUE(form->pnlZdjecie->isHidden());
    EXPECT_TRUE(form->actOswiaczenieWlasne->isEnabled());

    // A family member insured by another patient: the carer's PESEL counts.
    form->dmPacjenci()->SetKluczPacjenta(701);
    form->UpdateFormState();
    // 701 has no number of his own but his insurer 700 has one, so the first state is false and
    // the second true.
    EXPECT_FALSE(form->GetFormState("JESTPESEL"));
    EXPECT_TRUE(form->GetFormState("JESTJAKISPESEL"));
    EXPECT_TRUE(form->GetFormState("UBEZPIECZYCIELDOSTEPNY"));
    EXPECT_TRUE(form->GetFormState("JESTUBEZPIECZYCIEL"));
    EXPECT_FALSE(form->actOswiaczenieWlasne->isEnabled()) << "own statement needs own PESEL";
    EXPECT_TRUE(form->actOswiadczenieOpiekuna->isEnabled());
    EXPECT_TRUE(form->actDaneUbezpieczyciela->isEnabled());

    // The insurer's actions are offered only while the row may be edited.
    form->dmPacjenci()->Pacjenci.Edit();
    form->UpdateFormState();
    EXPECT_FALSE(form->actOswiadczenieOpiekuna->isEnabled()) << "not while editing";
    form->actAnuluj->trigger();
    delete form.data();
}

TEST_F(PacjentGabinetu, InternetPasswordIsBlockedAndClearedInTheRowBeingEdited)
{
    // Written before the form opens, so that the form reads the password together with the
    // patient.
    Exec("UPDATE PACJENCI SET IHASLO = 'abc' WHERE KLUCZ = 700");
    FormRef<TfrmPacjenci> form;
    Open(form, 700);
    EXPECT_TRUE(form->GetFormState("JESTHASLOINTERNETU"));
    EXPECT_FALSE(form->GetFormState("ZABLOKOWANEHASLOINTERNETU"));
    ASSERT_TRUE(form->actBlokujHasloInternetu->isEnabled());
    form->actBlokujHasloInternetu->trigger();
    // Blocking replaces the password in the row with a fixed marker, and the blocked state must
    // turn true with it. The old password is not kept in the column.
    EXPECT_EQ(form->dmPacjenci()->Pacjenci.FieldByName("IHASLO").AsString(), "!!!!!!!!!");
    EXPECT_TRUE(form->GetFormState("ZABLOKOWANEHASLOINTERNETU"));
    EXPECT_FALSE(form->actBlokujHasloInternetu->isEnabled()) << "already blocked";
    EXPECT_TRUE(form->GetFormState("EDIT")) << "the row still has to be saved";
    // Execute is used for its result, so that a save that did not go through stops the test here
    // and not at the database check.
    ASSERT_TRUE(form->actZapisz->Execute());
    EXPECT_EQ(Value("SELECT IHASLO FROM PACJENCI WHERE KLUCZ = 700").AsString(), "!!!!!!!!!");

    // Works on a blocked password as well. After the save the column is NULL, not empty text, and
    // the form no longer reports a password.
    form->actUsunHasloInternetu->trigger();
    ASSERT_TRUE(form->actZapisz->Execute());
    EXPECT_TRUE(Value("SELECT IHASLO FROM PACJENCI WHERE KLUCZ = 700").IsNull());
    EXPECT_FALSE(form->GetFormState("JESTHASLOINTERNETU"));
    delete form.data();
}

TEST_F(PacjentGabinetu, ANewInsurerSavedInASecondFormBecomesThePatientsInsurer)
{
    // Takes away the insurer the fixture gave, but keeps kind 'B', so that adding an insurer is
    // offered while showing one is not.
    Exec("UPDATE PACJENCI SET UBEZPIECZENIE = 'B', UBEZPIECZYCIEL = NULL WHERE KLUCZ = 701");
    FormRef<TfrmPacjenci> form;
    Open(form, 701);
    ASSERT_TRUE(form->actNowyUbezpieczyciel->isEnabled());
    EXPECT_FALSE(form->actDaneUbezpieczyciela->isEnabled()) << "no insurer yet";
    // Must be set before the command is triggered: the trigger returns only after the second form
    // closes. The handler captures this to read the errors collected in answers_.
    qeltest::WhenModal([this](QWidget* w) {
        auto* drugi = qobject_cast<TfrmPacjenci*>(w);
        // An ASSERT in a lambda leaves just the lambda, so the test body still runs on after it.
        ASSERT_NE(drugi, nullptr);
        EXPECT_EQ(drugi->dmPacjenci()->Pacjenci.State(), TDataSetState::dsInsert) << "a new patient";
        drugi->Edytor("NAZWISKO")->setText(QStringLiteral("Zielińska"));
        drugi->Edytor("IMIE")->setText(QStringLiteral("Maria"));
        drugi->Edytor("PESEL")->setText("80010112241");
        // OK saves the new patient first (as the program runs it).
        try {
            drugi->actKoniec->Execute();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        // A form that stays open would keep the trigger below from returning, so it is closed
        // after the failure is noted.
        if (drugi->isVisible()) {
            ADD_FAILURE() << (answers_->errors.empty() ? std::string() : answers_->errors.back());
            TqelForm::CloseExternally(drugi);
        }
    });
    form->actNowyUbezpieczyciel->trigger();
    // No patient of the fixture is named Maria, so the name finds the row made by the second form.
    // The helper reads the key here, not a count.
    const std::int64_t nowy = Count("SELECT KLUCZ FROM PACJENCI WHERE IMIE = 'Maria'");
    ASSERT_GT(nowy, 0) << "the insurer was saved by the second form";
    // The new key is already in the first form's row, but 701 gets it in the database only with
    // the save further down.
    EXPECT_EQ(form->dmPacjenci()->Pacjenci.FieldByName("UBEZPIECZYCIEL").AsInteger(), nowy);
    EXPECT_EQ(form->dmPacjenci()->KluczPacjenta(), 701) << "the first form keeps its patient";
    // The family member has no identity document: the save asks, and goes on.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    SetUserInteraction(answers_);
    ASSERT_TRUE(form->actZapisz->Execute()) << (answers_->errors.empty() ? std::string() : answers_->errors.back());
    EXPECT_EQ(Count("SELECT UBEZPIECZYCIEL FROM PACJENCI WHERE KLUCZ = 701"), nowy);
    delete form.data();
}

// Follows the kind filter through three changes: narrowed by a new measurement, untouched by a
// cancelled one, and emptied to show all kinds. At the end the deletion rule is checked on a row
// the patient entered.
TEST_F(PacjentGabinetu, ANewMeasurementNarrowsTheFilterToItsKindAndACancelledOneWritesNothing)
{
    FormRef<TfrmPacjenci> form;
    Open(form, 700);
    EXPECT_EQ(form->Strony()->tabText(form->Strony()->indexOf(form->tsPomiary)), QString("Pomiary pacjenta"));
    // The filter shows blood pressure only; a temperature switches it.
    form->FiltrPomiarow().FieldByName("RodzajePomiarow").SetAsString("PCK");
    // The check list is bound to the filter record, so a value set in the record must appear in
    // the list without further calls.
    EXPECT_EQ(form->lbRodzajePomiarow->GetValue(), "PCK");
    ASSERT_TRUE(form->actNowyPomiar->isEnabled());
    qeltest::WhenModal([this](QWidget* w) {
        auto* d = qobject_cast<TdlgPomiarPacjenta*>(w);
        ASSERT_NE(d, nullptr);
        // Picks the kind by its position in the list. The kind stored below must be "TMP", so a
        // change in the order of the list breaks this step.
        d->cbRodzaj->setCurrentIndex(3);
        d->edTemperatura->setText("0");
        // The first OK is refused and the dialog stays open, so the same dialog can be corrected
        // and confirmed in one handler.
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible()) << "a temperature of 0 is refused";
        ASSERT_FALSE(answers_->errors.empty());
        EXPECT_EQ(answers_->errors.back(), "Brak pomiaru temperatury");
        // Written in the format of the current locale, with a comma or a point, because that is
        // how a user would type it. The stored JSON must have a point in either case:
        // {"temperatura":36.6}.
        d->edTemperatura->setText(QLocale().toString(36.6, 'f', 1));
        d->btnOK->click();
    });
    form->actNowyPomiar->trigger();
    // The filter stood on "PCK", which would hide the new temperature; the form moves it to "TMP"
    // so the row just added is visible.
    EXPECT_EQ(form->FiltrPomiarow().TextOf("RodzajePomiarow"), "TMP");
    EXPECT_EQ(form->lbRodzajePomiarow->GetValue(), "TMP") << "the check list follows the filter";
    TQelClientDataSet& pomiary = form->dmPacjenci()->PomiaryPacjentow;
    ASSERT_EQ(pomiary.RecordCount(), 1);
    EXPECT_EQ(pomiary.FieldByName("RODZAJ").AsString(), "TMP");
    EXPECT_EQ(Value("SELECT DANE FROM POMIARY_PACJENTOW WHERE PACJENT = 700").AsString(), R"({"temperatura":36.6})");
    EXPECT_EQ(form->grdPomiary->Model().rowCount(), 1);

    // Cancelled: nothing more is written.
    qeltest::WhenModal([](QWidget* w) {
        auto* d = qobject_cast<TdlgPomiarPacjenta*>(w);
        ASSERT_NE(d, nullptr);
        // A value is typed before cancelling, so that there is something the dialog could wrongly
        // write.
        d->edSkurczowe->setText("120");
        d->btnCancel->click();
    });
    form->actNowyPomiar->trigger();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM POMIARY_PACJENTOW"), 1);

    // "Zastosuj" with all kinds shows every measurement of the period.
    Exec("INSERT INTO POMIARY_PACJENTOW (KLUCZ, UPACJENTA, PACJENT, CZAS, RODZAJ, DANE) "
         "VALUES (9001, 5, 700, CURRENT_TIMESTAMP, 'PCK', '{\"skurczowe\":\"120\"}')");
    form->lbRodzajePomiarow->ClearChecked();
    // An empty filter value stands for all kinds, not for none.
    EXPECT_EQ(form->FiltrPomiarow().TextOf("RodzajePomiarow"), "");
    // Clearing the check list changes the filter alone; this command reads the rows again. The two
    // found are the temperature saved above and the inserted pressure.
    form->actPomiary->trigger();
    EXPECT_EQ(pomiary.RecordCount(), 2);
    // A measurement the patient entered is never deleted here.
    pomiary.Locate("KLUCZ", {Variant(9001)});
    form->UpdateFormState();
    EXPECT_FALSE(form->GetFormState("POMIARDOUSUNIECIA"));
    EXPECT_FALSE(form->actUsunPomiar->isEnabled());
    delete form.data();
}

TEST_F(PacjentGabinetu, AStatementIsRecordedAfterItsDialogAndDeletedAfterTheQuestion)
{
    FormRef<TfrmPacjenci> form;
    Open(form, 700);
    // Shared with the handler below: it notes which kind of statement was asked for and answers
    // with whatever potwierdz holds at that moment.
    std::string zapytano;
    bool potwierdz = false;
    // Takes the place of the dialog; its result decides whether the statement is recorded. It
    // refers to local variables, so it is removed before the test ends.
    form->dmPacjenci()->DialogOswiadczenia = [&](const std::string& rodzaj, DaneOswiadczenia&) {
        zapytano = rodzaj;
        return potwierdz;
    };
    // Cancelled: nothing is written.
    ASSERT_TRUE(form->actOswiaczenieWlasne->isEnabled());
    form->actOswiaczenieWlasne->trigger();
    EXPECT_EQ(zapytano, "OSW");
    // The handler was called, as the kind it noted shows, yet a false result leaves the table
    // empty.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS"), 0);
    EXPECT_FALSE(form->GetFormState("OSWIADCZENIE"));

    potwierdz = true;
    form->actOswiaczenieWlasne->trigger();
    ASSERT_EQ(Count("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS WHERE PACJENT = 700 AND TEST_CWU = 'OSW'"), 1)
        << (answers_->errors.empty() ? std::string() : answers_->errors.back());
    EXPECT_TRUE(form->GetFormState("OSWIADCZENIE"));
    EXPECT_TRUE(form->actDrukujOswiadczenie->isEnabled());
    EXPECT_EQ(form->grdEwus->Model().rowCount(), 1);

    // "No" keeps it; "Yes" deletes it.
    form->actUsunOswiadczenie->trigger();
    // The script has no answers at this point and the statement stays, so a question without a
    // scripted answer counts as No.
    EXPECT_EQ(answers_->questions.back(), "Czy usunąć oświadczenie z systemu ?");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS"), 1);
    // One Yes, for the one question the deletion asks.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
    SetUserInteraction(answers_);
    form->actUsunOswiadczenie->trigger();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS"), 0)
        << (answers_->errors.empty() ? std::string() : answers_->errors.back());
    EXPECT_FALSE(form->GetFormState("OSWIADCZENIE"));
    form->dmPacjenci()->DialogOswiadczenia = nullptr;
    delete form.data();
}

TEST_F(PacjentGabinetu, TheReportingPersonIsNeverThePatientHimself)
{
    FormRef<TfrmPacjenci> form;
    Open(form, 700);
    // zgloszajacy is the key expected in the row, with 0 for a choice that has to be refused.
    struct Wybor {
        const char* nazwa;
        const char* szukany;
        std::int64_t zgloszajacy;   // 0: refused
    };
    // The fixture's surnames differ only at the end, so the full name in small letters is needed
    // to leave one row in the look-up: 700 for the first case, 701 for the second.
    for (const Wybor& w : {Wybor{"himself", "zielińska", 0}, Wybor{"another patient", "zieliński", 701}}) {
        SCOPED_TRACE(w.nazwa);
        // Both cases share one script, so the refusal of the first must not be taken for an error
        // of the second.
        answers_->errors.clear();
        // Copied into a string that the handler holds by value, so it does not depend on this
        // round's variables.
        const std::string szukany = w.szukany;
        qeltest::WhenModal([szukany](QWidget* okno) {
            auto* seek = qobject_cast<TskPacjenci*>(okno);
            ASSERT_NE(seek, nullptr);
            seek->edNazwa->setText(QString::fromStdString(szukany));
            QTest::keyClick(seek->edNazwa, Qt::Key_Return);
            // The row is chosen by its number, so a search with more than one hit would pick an
            // uncertain patient; the check stops the handler first.
            ASSERT_EQ(seek->Grid()->rowCount(), 1);
            seek->Grid()->setCurrentCell(0, 0);
            seek->Pobierz();
        });
        ASSERT_TRUE(form->actWyborZglaszajacego->isEnabled());
        form->actWyborZglaszajacego->trigger();
        if (w.zgloszajacy == 0) {
            ASSERT_FALSE(answers_->errors.empty());
            // The refusal must come before the row is touched, which is why the form may not be in
            // edit afterwards.
            EXPECT_EQ(answers_->errors.back(), "To jest ten sam pacjent");
            EXPECT_FALSE(form->GetFormState("EDIT")) << "nothing changes";
        } else {
            EXPECT_TRUE(answers_->errors.empty());
            EXPECT_EQ(form->dmPacjenci()->Pacjenci.FieldByName("ZGLASZAJACY").AsInteger(), w.zgloszajacy);
            // The choice is checked in the row and then dropped, so the form is deleted with no
            // edit open.
            form->actAnuluj->trigger();
        }
    }
    delete form.data();
}

TEST_F(PacjentGabinetu, TheChosenCityWritesItsNameCodeAndCommuneAndATypedTownDropsTheCode)
{
    Exec("INSERT INTO KODY_MIAST (KOD_MIASTA, KOD_GMINY, MIASTO) VALUES ('0918123', '1465011', 'Warszawa')");
    // The patient starts with another town and another city code, so each column checked below has
    // to be replaced, not just filled.
    Exec("UPDATE PACJENCI SET ADRMIEJSCOWOSC = 'Kraków', ADRKOD_MIASTA = '0950463' WHERE KLUCZ = 700");
    FormRef<TfrmPacjenci> form;
    Open(form, 700);
    qeltest::WhenModal([](QWidget* okno) {
        auto* seek = qobject_cast<TskKodyMiast*>(okno);
        ASSERT_NE(seek, nullptr);
        // Sets the search text on the look-up itself and reads the rows again, without going
        // through the keyboard.
        seek->SeekText = "wars";
        seek->RefreshData();
        ASSERT_EQ(seek->DataSet()->RecordCount(), 1);
        seek->Grid()->setCurrentCell(0, 0);
        seek->Pobierz();
    });
    // The button belongs to the town editor and is found by its object name, so a change of that
    // name shows up here as a null pointer.
    auto* miasto = form->findChild<QToolButton*>("btnADRMIEJSCOWOSC");
    ASSERT_NE(miasto, nullptr);
    EXPECT_FALSE(miasto->isHidden()) << "offered while the patient may be edited";
    miasto->click();
    TQelClientDataSet& p = form->dmPacjenci()->Pacjenci;
    // A change of the town's name drops the city code. The code therefore has to be written after
    // the name; in the other order "0918123" would be lost at once.
    EXPECT_EQ(p.FieldByName("ADRMIEJSCOWOSC").AsString(), "Warszawa");
    EXPECT_EQ(p.FieldByName("ADRKOD_MIASTA").AsString(), "0918123") << "written after the name, so it stays";
    EXPECT_EQ(p.FieldByName("ADRKODTERYT").AsString(), "1465011");

    // A town typed by hand keeps no city code.
    form->Edytor("ADRMIEJSCOWOSC")->setText(QStringLiteral("Warszawa-Wesoła"));
    // setText changes the editor only. This call passes the text to the record, and that change of
    // the field is what clears the code.
    form->Edytor("ADRMIEJSCOWOSC")->UpdateRecord();
    EXPECT_TRUE(p.FieldByName("ADRKOD_MIASTA").IsNull());
    ASSERT_TRUE(form->actZapisz->Execute()) << (answers_->errors.empty() ? std::string() : answers_->errors.back());
    EXPECT_TRUE(Value("SELECT ADRKOD_MIASTA FROM PACJENCI WHERE KLUCZ = 700").IsNull());
    // The typed town loses its city code, while the commune code from the earlier choice stays and
    // is saved.
    EXPECT_EQ(Value("SELECT ADRKODTERYT FROM PACJENCI WHERE KLUCZ = 700").AsString(), "1465011");
    delete form.data();
}

TEST_F(PacjentGabinetu, TheAnswerOfAnInsuranceRowIsShownAsXmlOutsideEditing)
{
    // The answer is compared as whole text further down, so the dialog has to give back exactly
    // what the row holds.
    const std::string xml = "<odpowiedz><status>1</status></odpowiedz>";
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, DANE) VALUES (700, CURRENT_TIMESTAMP, '11', ?)",
         {Variant(xml)});
    FormRef<TfrmPacjenci> form;
    Open(form, 700);
    ASSERT_EQ(form->grdEwus->Model().rowCount(), 1) << "the patient's answers";
    std::string pokazany;
    qeltest::WhenModal([&pokazany](QWidget* okno) {
        auto* d = qobject_cast<TdlgXML*>(okno);
        ASSERT_NE(d, nullptr);
        pokazany = d->rmkXML->XML();
        d->btnOK->click();
    });
    // The signal is sent directly, so no mouse position or row height matters. The handler above
    // must already be waiting, as the dialog is modal.
    emit form->grdEwus->doubleClicked(form->grdEwus->model()->index(0, 0));
    EXPECT_EQ(pokazany, xml);

    // While the patient is edited the double click shows nothing.
    form->dmPacjenci()->Pacjenci.Edit();
    form->UpdateFormState();
    // Emptied, so text left over from the first double click is not mistaken for a new one.
    pokazany.clear();
    bool otwarte = false;
    // A dialog that opened anyway is closed, so the run goes on.
    QTimer::singleShot(50, [&otwarte] {
        if (auto* d = qobject_cast<TdlgDialogs*>(QApplication::activeModalWidget())) {
            otwarte = true;
            d->btnOK->click();
        }
    });
    // The same click as before; the patient being in edit is the only thing that differs.
    emit form->grdEwus->doubleClicked(form->grdEwus->model()->index(0, 0));
    QTest::qWait(100);
    EXPECT_FALSE(otwarte);
    form->actAnuluj->trigger();
    delete form.data();
}

// Locking takes away each visible way to close the form: its close button, the finishing command
// and the system and minimize buttons of the window.
TEST_F(PacjentGabinetu, DockedInTheOfficeTheFormHasNoCloseAction)
{
    FormRef<TfrmPacjenci> form;
    Open(form, 700);
    EXPECT_FALSE(form->CloseButton()->isHidden());
    form->SetBlokadaZamykania(true);
    EXPECT_TRUE(form->BlokadaZamykania());
    EXPECT_TRUE(form->CloseButton()->isHidden());
    EXPECT_FALSE(form->actKoniec->isVisible());
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // The dental chart only for a dental unit of an office visit.
    EXPECT_FALSE(form->Strony()->isTabVisible(form->Strony()->indexOf(form->tsUzebienie)));
    // The lock is released before the form is deleted, as it was when the form opened.
    form->SetBlokadaZamykania(false);
    delete form.data();
}

// Adds a documents database to the two patients, with a working folder for files. The photo's
// content goes to that database and its key to the patient's row in the main one, so the tests
// have to look at both.
class ZdjeciePacjenta : public PacjentGabinetu {
protected:
    void SetUp() override
    {
        PacjentGabinetu::SetUp();
        // A second temporary database made with the documents schema, separate from the main one.
        docs_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, Schema(test::DbSchema::Documents));
        // The base fixture's module stays as it is; this second one joins the main database and
        // its unit of work with the documents database.
        docsSystem_ = std::make_unique<TdmSystem>(db_->Db(), [this] { return work_.get(); }, &docs_->Db(),
                                                  [] { return nullptr; });
        TdmSystem* s = docsSystem_.get();
        // Each call makes a new documents module on docsSystem_. The hook holds a plain pointer,
        // so it must be cleared before that member is destroyed; the base TearDown does that.
        TfrmPacjenci::DokumentyZdjecia() = [s] { return std::make_unique<TdmDokumenty>(*s); };
        // The folder carries the test's name, so tests of this fixture do not find each other's
        // files.
        dir_ = fs::path(test::PrivateTempDir()) /
               ("zdjecie_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir_ / "robocze");
        SetDocumentsWorkingFolder((dir_ / "robocze").string());
        // The way a picture is chosen is program-wide too; it is kept here because Choose replaces
        // it.
        previousChoice_ = TfrmPacjenci::WyborZdjecia();
    }
    void TearDown() override
    {
        TfrmPacjenci::WyborZdjecia() = previousChoice_;
        SetDocumentsWorkingFolder("");
        // The test's own settings are undone first, then the base ones. The members of this
        // fixture are destroyed after TearDown, when the hook no longer points at them.
        PacjentGabinetu::TearDown();
        std::error_code ec;
        // This form of remove_all reports through the error code instead of throwing, so a file
        // still in use does not turn a passed test into a failed one.
        fs::remove_all(dir_, ec);
    }
    // Opens a new read-only transaction on the documents database for each count, so it sees what
    // other transactions have committed by then.
    std::int64_t Contents()
    {
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        return QueryValue(t, "SELECT COUNT(*) FROM DOKUMENTY_TECZKI").AsInteger();
    }
    static test::TempDatabaseOptions Schema(test::DbSchema schema)
    {
        test::TempDatabaseOptions o;
        o.schema = schema;
        return o;
    }
    // Replaces the file dialog by a fixed answer. The name is captured by value, so it stays
    // usable after this call returns.
    void Choose(const fs::path& file)
    {
        const std::string name = file.string();
        TfrmPacjenci::WyborZdjecia() = [name] { return name; };
    }

    std::unique_ptr<test::TempDatabase> docs_;
    std::unique_ptr<TdmSystem> docsSystem_;
    fs::path dir_;
    std::function<std::string()> previousChoice_;
};

TEST_F(ZdjeciePacjenta, APictureIsStoredShownAndRemovedAndANonPictureRefused)
{
    FormRef<TfrmPacjenci> form;
    Open(form, 700);
    EXPECT_FALSE(form->pnlZdjecie->isHidden()) << "the documents database is there";
    EXPECT_FALSE(form->ZdjeciePokazane());

    // A text file named as a picture is refused before anything is stored.
    const fs::path falszywy = dir_ / "zdjecie.jpg";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the form reads it.
    std::ofstream(falszywy) << "to nie jest obraz";
    Choose(falszywy);
    form->actZdjeciePobierz->trigger();
    ASSERT_FALSE(answers_->errors.empty());
    // The name ends in .jpg, so the refusal can only come from looking at the content. It must
    // come before anything is stored and before the patient's row is changed.
    EXPECT_EQ(answers_->errors.back(), "Plik nie zawiera obrazu JPG ani BMP");
    EXPECT_EQ(Contents(), 0);
    EXPECT_FALSE(form->GetFormState("EDIT"));

    const fs::path obraz = dir_ / "twarz.jpg";
    // An uneven size, 40 by 50, so that the picture can be recognised later and a swap of width
    // and height would show.
    QImage img(40, 50, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(QString::fromStdString(obraz.string()), "JPG"));
    Choose(obraz);
    form->actZdjeciePobierz->trigger();
    EXPECT_EQ(Contents(), 1) << "stored at once in the documents database";
    // The key is in the row of the form but not yet in the main database; the content, in the
    // other database, is already there.
    const std::int64_t klucz = form->dmPacjenci()->Pacjenci.FieldByName("ZDJECIE").AsInteger();
    EXPECT_GT(klucz, 0);
    EXPECT_TRUE(form->ZdjeciePokazane());
    EXPECT_TRUE(form->GetFormState("EDIT")) << "the patient row still has to be saved";
    ASSERT_TRUE(form->actZapisz->Execute());
    EXPECT_EQ(Count("SELECT ZDJECIE FROM PACJENCI WHERE KLUCZ = 700"), klucz);
    {
        Transaction t(docs_->Db(), {TransactionMode::ReadOnly});
        // The stored content points back at the patient through ORYGINAL.
        EXPECT_EQ(QueryValue(t, "SELECT ORYGINAL FROM DOKUMENTY_TECZKI").AsInteger(), 700);
    }

    // Opened again in another form, the photo comes from the documents database.
    FormRef<TfrmPacjenci> drugi;
    Open(drugi, 700);
    // Loads the photo by an explicit call. This form did not take the picture itself, so what it
    // shows has to come from the database.
    drugi->PokazZdjecie();
    EXPECT_TRUE(drugi->ZdjeciePokazane());
    ASSERT_NE(drugi->imgZdjecie->pixmap().size(), QSize(0, 0));
    // The size is compared and not the pixels, since JPG compression may change the colours
    // slightly.
    EXPECT_EQ(drugi->imgZdjecie->pixmap().size(), QSize(40, 50));
    // Showing the photo may use a file in the working folder, but nothing may be left there
    // afterwards.
    EXPECT_TRUE(fs::is_empty(dir_ / "robocze")) << "the working file is deleted";
    delete drugi.data();

    // Removing clears the key only; the content stays.
    ASSERT_TRUE(form->actZdjecieUsun->isEnabled());
    form->actZdjecieUsun->trigger();
    EXPECT_FALSE(form->ZdjeciePokazane());
    ASSERT_TRUE(form->actZapisz->Execute());
    // The count of contents stays at 1 after the key is gone: removal unlinks the photo from the
    // patient and does not delete it.
    EXPECT_TRUE(Value("SELECT ZDJECIE FROM PACJENCI WHERE KLUCZ = 700").IsNull());
    EXPECT_EQ(Contents(), 1);
    delete form.data();
}

} // namespace
