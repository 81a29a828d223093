// The patient form template and the programs' patient form on a database
// made by the updater's scripts: the phone typed with a new patient, the
// arguments of a caller's module, the delete rules, each form's own
// new-patient key, the residence address and the look-up.
#include "QelControls.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "fPacjenci.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"
#include "support/WindowTestHelpers.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace qel;

namespace {

using qel::test::Picture;

using Environment = qel::test::TestFormEnvironment;

// A null button counts as not shown, so a command without a button and a command whose button was
// hidden look the same to the tests. isHidden() is asked instead of isVisible() because it reports
// the button's own hide flag, which stays clear while merely a parent is off screen.
bool Shown(QPushButton* button) { return button && !button->isHidden(); }

// Matches the whole text, the "&" of the shortcut letter included, and returns the first hit. The
// tests use the result without a null check, so the text passed here has to follow the menu letter
// for letter.
QAction* Entry(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Fixture with one patient, key 700, on a database of its own. The data module, form environment,
// user interaction and new-patient key are program-wide, so SetUp replaces them and TearDown puts
// them back or clears them; a test that installs another global hook needs the same care.
class PacjenciForm : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the lines below already use system_, db_ and work_.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The environment works on this test's database and unit of work. The one it replaces is
        // kept, because TearDown has to hand it back.
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        previousInteraction_ = SetUserInteraction(answers_);
        // NowyPacjent() gives access to a program-wide value that outlives a form. Zeroed here, it
        // cannot carry a key saved by an earlier test into one that compares it.
        TfrmPacjenciTemplate::NowyPacjent() = 0;
        // The six ADR columns are filled and the MSZ ones are not named. The residence address
        // test depends on this: after the copy a match can only come from the copy, as the source
        // is never blank.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRKODTERYT, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, "
             "ADRULICA, ADRDOM, ADRLOKAL) VALUES (700, 'Zielińska', 'Anna', '81020212345', '1261011', '30-001', "
             "'Kraków', 'Długa', '5', '7')");
    }
    // The notices hook is cleared here because a test installs a lambda that refers to its own
    // local variables, which are gone once the test body ends.
    void TearDown() override
    {
        OknoPowiadomienPacjenta() = nullptr;
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }
    // Installs a new script, so the lists of errors and questions start empty and a test can
    // compare them as a whole. previousInteraction_ is left alone; it still holds what was there
    // before SetUp.
    void Answers(std::vector<bool> answers)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        SetUserInteraction(answers_);
    }
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }
    // Opens the form without a modal loop: the call returns with the form still open, and the test
    // deletes it itself. An empty reference is filled by ExecuteForm; one that already holds a
    // form is run as it is. The ASSERT leaves this helper alone, so after a failure the calling
    // test still goes on.
    void OpenFloating(FormRef<TfrmPacjenci>& form, TQelOpenDataObject* param = nullptr, Args args = {})
    {
        FormOptions options;
        options.floating = true;
        options.paramObject = param;
        options.args = std::move(args);
        ExecuteForm(form, options);
        ASSERT_FALSE(form.isNull());
    }
    // Types a new patient into the form's editors.
    static void Wpisz(TfrmPacjenci& form, const char* nazwisko, const char* imie, const char* pesel)
    {
        // The names go through fromUtf8 because they may hold Polish letters.
        form.Edytor("NAZWISKO")->setText(QString::fromUtf8(nazwisko));
        form.Edytor("IMIE")->setText(QString::fromUtf8(imie));
        form.Edytor("PESEL")->setText(pesel);
    }
    // A module the test owns and lends to a form. Declare it before the form and delete the form
    // first, since the form works on it through a plain pointer.
    std::unique_ptr<TdmPacjenci> Modul() { return std::make_unique<TdmPacjenci>(*system_); }

    // The same object is installed as the program's interaction, so tests read from here which
    // questions were asked and which errors were shown.
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
};

// Runs the step inside the modal loop that is about to start; a form the
// step left open is closed from outside (the test fails) so that the loop ends.
void WhenShown(FormRef<TfrmPacjenci>& form, const ScriptedInteraction& answers, std::function<void()> step)
{
    // A zero timer fires once an event loop runs, so this must be called before ExecuteForm starts
    // the modal one. The form reference and the answers are captured by reference and have to live
    // until then; the step is moved in, so a temporary lambda is fine.
    QTimer::singleShot(0, [&form, &answers, step = std::move(step)] {
        step();
        if (form && form->isVisible()) {
            // ADD_FAILURE records the failure without returning, so the closing call below is
            // still reached. Without it the modal loop would go on and ExecuteForm would never
            // return.
            ADD_FAILURE() << "the modal form stayed open: "
                          << (answers.errors.empty() ? std::string() : answers.errors.back());
            TqelForm::CloseExternally(form.data());
        }
    });
}

// Walks one form through three states: opened without a patient, showing an existing one, and
// typing a new one. Each state is checked through the commands it leaves enabled.
TEST_F(PacjenciForm, TheFormShowsThePersonalDataPageWithItsCommandsAndMenus)
{
    FormRef<TfrmPacjenci> form;
    OpenFloating(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Pacjent"));
    EXPECT_FALSE(form->PacjenciZewnetrzni());
    EXPECT_TRUE(form->GetFormState("CANDELETE"));
    EXPECT_EQ(form->Strony()->tabText(0), QStringLiteral("Dane osobowe"));
    // Collects the visible entries in menu order, so the single comparison covers the wording, the
    // order and the absence of everything else.
    std::vector<QString> menu;
    for (QAction* a : form->MenuPacjent()->actions())
        if (a->isVisible())
            menu.push_back(a->text());
    // No archive database here: no archive wizard.
    EXPECT_EQ(menu, (std::vector<QString>{"&Nowy pacjent", "&Szukaj pacjenta", "&Zapisz dane pacjenta",
                                          "&Anuluj zmiany", "Usuń pacjenta z systemu", "Wyczyść zawartość formatki",
                                          "Karta szczepień", "Historia wydania dokumentacji medycznej"}));
    // The vector is reused for the second menu and would otherwise still hold the entries of the
    // first.
    menu.clear();
    // This menu has separators, which are actions too, with no command behind them; they are
    // skipped so the list holds commands.
    for (QAction* a : form->MenuPodreczne()->actions())
        if (a->isVisible() && !a->isSeparator())
            menu.push_back(a->text());
    // Without the notices dialog, outside the registration desk and without
    // the internet-password right, their entries are not offered.
    EXPECT_EQ(menu, (std::vector<QString>{"&Nowy pacjent", "&Wybór pacjenta", "&Zapisz zmiany", "&Anuluj zmiany",
                                          "Usuń pacjenta z systemu", "Wyczyść formatkę", "Karta szczepień",
                                          "Płatności pacjenta (w tym internetowe)",
                                          "Historia wydania dokumentacji medycznej"}));

    // An existing patient: shown read-only until edited, name and key on top.
    form->dmPacjenci()->SetKluczPacjenta(700);
    // The patient was set directly on the module, so the form is told to work out its states and
    // enabled commands again before they are checked.
    form->UpdateFormState();
    EXPECT_EQ(form->Edytor("NAZWISKO")->text(), QStringLiteral("Zielińska"));
    // Only the start is compared, because the address follows the name in this field.
    EXPECT_TRUE(form->findChild<QLineEdit*>("edNazwImieAdres")->text().startsWith(QStringLiteral("Zielińska Anna")));
    EXPECT_EQ(form->findChild<QLineEdit*>("edKLUCZ")->text(), QStringLiteral("700"));
    EXPECT_TRUE(form->GetFormState("ISDATA"));
    EXPECT_TRUE(form->actCanEdit->isEnabled());
    EXPECT_TRUE(form->actWyczysc->isEnabled());
    EXPECT_TRUE(Entry(form->MenuPacjent(), "Wyczyść zawartość formatki")->isEnabled());
    // The patient is shown but not edited, so there is nothing to save, while clearing the form is
    // already possible.
    EXPECT_FALSE(Entry(form->MenuPacjent(), "&Zapisz dane pacjenta")->isEnabled());
    form->actWyczysc->trigger();
    EXPECT_FALSE(form->GetFormState("ISDATA"));

    // "&Nowy": a new patient on the first page, the surname to be typed.
    form->actNowy->trigger();
    // The insert state of the dataset is what the form reports as PACJENTEDIT. Saving opens up,
    // while starting another patient, searching and finishing are closed until this one is saved
    // or cancelled.
    EXPECT_EQ(form->dmPacjenci()->Pacjenci.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(form->GetFormState("PACJENTEDIT"));
    EXPECT_TRUE(form->actZapisz->isEnabled());
    EXPECT_FALSE(form->actNowy->isEnabled());
    EXPECT_FALSE(form->actSzukaj->isEnabled());
    EXPECT_FALSE(form->actKoniec->isEnabled());
    Picture(*form, "frmPacjenci", QSize(900, 600));
    // Cancelling ends the insert before the form is deleted, and the form must report that no edit
    // is left.
    form->actAnuluj->trigger();
    EXPECT_FALSE(form->GetFormState("EDIT"));
    delete form.data();
}

// The phone typed with a new patient's address starts the phone list; one
// that is not a phone number stops the whole save.
TEST_F(PacjenciForm, ANewPatientsPhoneBecomesAPhoneRowOrStopsTheSave)
{
    struct Case {
        const char* name;
        const char* telefon;
        const char* blad;   // null: saved
    };
    // The two bad numbers fail for different reasons. "50l234567" has nine characters, but the
    // third is a letter, so a length check alone would let it pass; "5012345" is all digits but
    // has seven of them, so a check for digits alone would let it pass.
    for (const Case& c : {Case{"nine digits", "501234567", nullptr}, Case{"letters", "50l234567", "Błędny numer telefonu"},
                          Case{"too short", "5012345", "Błędny numer telefonu"}}) {
        SCOPED_TRACE(c.name);
        // A fresh script for each case, so an error of the previous case is not counted again.
        Answers({});
        FormRef<TfrmPacjenci> form;
        OpenFloating(form);
        form->actNowy->trigger();
        // The field first: a change of the record shows it again in every editor.
        form->dmPacjenci()->Pacjenci.FieldByName("ADRTELEFON").SetAsString(c.telefon);
        Wpisz(*form, "Kowalska", "Anna", "80010112241");
        // A patient being inserted already has a key before the save. It is read now so that the
        // rows can be looked up by it even when the save is refused.
        const std::int64_t klucz = form->dmPacjenci()->KluczPacjenta();
        form->actZapisz->trigger();
        if (!c.blad) {
            // The message is built only when the check fails, that is when the list has an entry,
            // so front() is not called on an empty list.
            EXPECT_TRUE(answers_->errors.empty()) << answers_->errors.front();
            // A successful insert leaves its key in two places: in the form that made it and in
            // the program-wide value.
            EXPECT_EQ(form->NowyPacjentFormy(), klucz);
            EXPECT_EQ(TfrmPacjenciTemplate::NowyPacjent(), klucz);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz)}), 1);
            // The phone row points at the patient through DOTYCZY, with 'C' in TYPDOTYCZY. Exactly
            // one row means the number was added once.
            EXPECT_EQ(Count("SELECT COUNT(*) FROM TELEFONY WHERE TYPDOTYCZY = 'C' AND DOTYCZY = ? AND TELEFON = ?",
                            {Variant(klucz), Variant(c.telefon)}),
                      1);
            EXPECT_FALSE(form->GetFormState("EDIT"));
            // The cases share one database and type the same person, so the saved rows are removed
            // before the next case.
            Exec("DELETE FROM TELEFONY WHERE DOTYCZY = ?", {Variant(klucz)});
            Exec("DELETE FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz)});
        } else {
            // The whole list is compared: one refusal has to give one message, not a second one
            // from a later step of the save.
            ASSERT_EQ(answers_->errors, std::vector<std::string>{c.blad});
            // Neither table may keep a row: a bad phone stops the patient from being written too,
            // not just the phone.
            EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz)}), 0);
            EXPECT_EQ(Count("SELECT COUNT(*) FROM TELEFONY WHERE DOTYCZY = ?", {Variant(klucz)}), 0);
            EXPECT_EQ(form->NowyPacjentFormy(), 0);
            // Still the new patient being typed, with what was typed.
            EXPECT_TRUE(form->GetFormState("PACJENTEDIT"));
            EXPECT_EQ(form->dmPacjenci()->Pacjenci.FieldByName("NAZWISKO").AsString(), "Kowalska");
            EXPECT_EQ(form->dmPacjenci()->Pacjenci.FieldByName("ADRTELEFON").AsString(), c.telefon);
            form->actAnuluj->trigger();
        }
        delete form.data();
    }
}

// A modal form over the caller's module does what the arguments say.
TEST_F(PacjenciForm, ACallersModuleOpensThePatientTheArgumentsName)
{
    // Positions as the cases use them: 0 offers deletion, 1 makes the form follow the arguments, 2
    // is the patient's key with 0 for a new one, and 3 to 6 are surname, first name, mail and
    // phone. So {true, true, 700} opens patient 700 with deletion offered.
    struct Case {
        const char* name;
        Args args;
        bool nowy;                // a new patient started
        const char* nazwisko;     // what the form shows
        bool usun;                // delete offered
    };
    const std::vector<Case> cases = {
        {"new patient from the booking",
         {Arg(false), Arg(true), Arg(0), Arg(std::string("Nowicka")), Arg(std::string("Ewa")),
          Arg(std::string("ewa@example.pl")), Arg(std::string("600700800"))},
         true, "Nowicka", false},
        {"existing patient, delete offered", {Arg(true), Arg(true), Arg(700)}, false, "Zielińska", true},
        {"argument 1 false leaves the module's patient", {Arg(false), Arg(false), Arg(0)}, false, "Zielińska", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answers({});
        auto dm = Modul();
        // The module stands on 700 in every case. In the first the arguments must move it to a new
        // patient; in the third, where argument 1 is false, the key 0 must be ignored and 700 must
        // stay.
        dm->SetKluczPacjenta(700);
        // The wrapper gets a plain pointer, so dm keeps the ownership. The carrier hands the
        // wrapper over under the name "dmPacjenci", and the check inside the step that the form
        // uses this very module shows it was found.
        ModulNazwany<TdmPacjenci> named(dm.get());
        TQelOpenDataObject carrier;
        carrier.SetQelObject("dmPacjenci", &named);
        FormRef<TfrmPacjenci> form;
        form = new TfrmPacjenci();
        // This only queues the step. It runs later, inside ExecuteForm, so its checks see the form
        // as the user would.
        WhenShown(form, *answers_, [&] {
            EXPECT_TRUE(form->PacjenciZewnetrzni());
            EXPECT_EQ(form->dmPacjenci(), dm.get());
            TQelClientDataSet& p = dm->Pacjenci;
            EXPECT_EQ(p.State() == TDataSetState::dsInsert, c.nowy);
            EXPECT_EQ(form->Edytor("NAZWISKO")->text().toStdString(), c.nazwisko);
            // Only the caller chooses the patient here.
            EXPECT_FALSE(Shown(form->Przycisk(form->actSzukaj)));
            EXPECT_FALSE(Shown(form->Przycisk(form->actNowy)));
            EXPECT_FALSE(Shown(form->Przycisk(form->actWyczysc)));
            EXPECT_FALSE(Entry(form->MenuPacjent(), "&Szukaj pacjenta")->isVisible());
            // Argument 0 decides both whether the button is shown and whether the action is
            // enabled, so deletion cannot be reached from elsewhere either.
            EXPECT_EQ(Shown(form->Przycisk(form->actUsun)), c.usun);
            EXPECT_EQ(form->actUsun->isEnabled(), c.usun);
            if (c.nowy) {
                EXPECT_EQ(p.FieldByName("IMIE").AsString(), "Ewa");
                EXPECT_EQ(p.FieldByName("ADRMAIL").AsString(), "ewa@example.pl");
                EXPECT_EQ(p.FieldByName("ADRTELEFON").AsString(), "600700800");
                // The arguments bring no PESEL, so it is typed before the save, as the user would
                // do.
                form->Edytor("PESEL")->setText("80010112241");
                form->actZapisz->trigger();
            }
            // Ends the modal form through its own command, which gives the true result checked
            // below. In the new-patient case the save comes first, since this action is disabled
            // during editing.
            form->actKoniec->trigger();
        });
        FormOptions options;
        options.modal = true;
        options.paramObject = &carrier;
        options.args = c.args;
        EXPECT_TRUE(ExecuteForm(form, options)) << (answers_->errors.empty() ? "" : answers_->errors.front());
        // The caller's module stays open on the patient.
        ASSERT_TRUE(dm->Pacjenci.Active());
        if (c.nowy) {
            // The modal loop has ended, but the form object still exists, so the key it inserted
            // can be read from it. The caller's module must stand on the same key.
            const std::int64_t klucz = form->NowyPacjentFormy();
            ASSERT_GT(klucz, 0);
            EXPECT_EQ(dm->KluczPacjenta(), klucz);
            // Joining the columns lets one comparison check both. A NULL in either would make the
            // whole value NULL.
            EXPECT_EQ(Value("SELECT NAZWISKO || '/' || ADRMAIL FROM PACJENCI WHERE KLUCZ = ?", {Variant(klucz)})
                          .AsString(),
                      "Nowicka/ewa@example.pl");
            EXPECT_EQ(Count("SELECT COUNT(*) FROM TELEFONY WHERE DOTYCZY = ? AND TELEFON = '600700800'",
                            {Variant(klucz)}),
                      1);
        } else {
            EXPECT_EQ(dm->KluczPacjenta(), 700);
        }
        // The form goes before the module, carrier and wrapper of this round, which are destroyed
        // at the end of the loop body.
        delete form.data();
    }
}

// Closing a form whose patient is still edited saves it first; a refused
// save keeps the form open on what was typed.
TEST_F(PacjenciForm, ClosingWhileEditingSavesFirst)
{
    // telefon is passed as argument 6. zamknieta is the outcome that all the later checks follow:
    // closed and saved, or kept open with nothing written.
    struct Case {
        const char* name;
        const char* telefon;
        bool zamknieta;
    };
    for (const Case& c : {Case{"valid", "501234567", true}, Case{"refused", "telefon", false}}) {
        SCOPED_TRACE(c.name);
        Answers({});
        auto dm = Modul();
        ModulNazwany<TdmPacjenci> named(dm.get());
        TQelOpenDataObject carrier;
        carrier.SetQelObject("dmPacjenci", &named);
        FormRef<TfrmPacjenci> form;
        form = new TfrmPacjenci();
        // Noted inside the step, because once ExecuteForm returns the form is closed in both cases
        // and the difference can no longer be seen.
        bool otwarta = false;
        WhenShown(form, *answers_, [&] {
            form->Edytor("PESEL")->setText("80010112241");
            // Run by the program (the button is disabled while editing); a
            // refusal reaches the caller, as any action's failure does.
            std::string blad;
            // The step runs from a timer inside Qt's event loop, and an exception must not pass
            // through that loop, so it is caught here and compared afterwards.
            try {
                form->actKoniec->Execute();
            } catch (const std::exception& e) {
                blad = e.what();
            }
            EXPECT_EQ(blad, c.zamknieta ? "" : "Błędny numer telefonu");
            otwarta = form->isVisible();
            if (otwarta) {
                EXPECT_TRUE(form->GetFormState("PACJENTEDIT"));
                EXPECT_EQ(form->Edytor("PESEL")->text(), QStringLiteral("80010112241"));
                // Cancelling must also end this modal form: WhenShown fails the test when the form
                // is still visible after the step. ExecuteForm then returns false, as expected for
                // the refused case.
                form->actAnuluj->trigger();
            }
        });
        FormOptions options;
        options.modal = true;
        options.paramObject = &carrier;
        // The empty mail holds position 5, so that the phone lands at position 6.
        options.args = {Arg(false), Arg(true), Arg(0), Arg(std::string("Nowicka")), Arg(std::string("Ewa")),
                        Arg(std::string()), Arg(std::string(c.telefon))};
        EXPECT_EQ(ExecuteForm(form, options), c.zamknieta);
        EXPECT_EQ(otwarta, !c.zamknieta);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE NAZWISKO = 'Nowicka'"), c.zamknieta ? 1 : 0);
        EXPECT_EQ(form->NowyPacjentFormy() > 0, c.zamknieta);
        delete form.data();
        // The phones go first, because they are found through the patient's key; once the patient
        // row is gone the subquery would find nothing and the phones would stay.
        Exec("DELETE FROM TELEFONY WHERE TYPDOTYCZY = 'C' AND DOTYCZY IN (SELECT KLUCZ FROM PACJENCI WHERE "
             "NAZWISKO = 'Nowicka')");
        Exec("DELETE FROM PACJENCI WHERE NAZWISKO = 'Nowicka'");
    }
}

// First a table of who may delete and when, then the question itself. Argument 0 counts just for a
// lent module: with its own module the form offers deletion although the argument is false.
// Editing blocks it in both.
TEST_F(PacjenciForm, DeletionIsOfferedOnlyOutsideEditingAndForAnOwnOrOfferedModule)
{
    struct Case {
        const char* name;
        bool lent;
        bool argument0;
        bool editing;
        bool enabled;
    };
    for (const Case& c : {Case{"own module", false, false, false, true}, Case{"own module, editing", false, false, true, false},
                          Case{"lent, not offered", true, false, false, false},
                          Case{"lent, offered", true, true, false, true},
                          Case{"lent, offered, editing", true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        auto dm = Modul();
        ModulNazwany<TdmPacjenci> named(dm.get());
        TQelOpenDataObject carrier;
        carrier.SetQelObject("dmPacjenci", &named);
        FormRef<TfrmPacjenci> form;
        // Without the carrier the form works on its own module and the one made above stays
        // unused, so the same code serves both kinds of case.
        OpenFloating(form, c.lent ? &carrier : nullptr, {Arg(c.argument0)});
        form->dmPacjenci()->SetKluczPacjenta(700);
        if (c.editing)
            form->dmPacjenci()->Pacjenci.Edit();
        form->UpdateFormState();
        EXPECT_EQ(form->actUsun->isEnabled(), c.enabled);
        EXPECT_EQ(Entry(form->MenuPacjent(), "Usuń pacjenta z systemu")->isEnabled(), c.enabled);
        if (c.editing)
            form->actAnuluj->trigger();
        delete form.data();
    }

    // The question first; No keeps the patient.
    FormRef<TfrmPacjenci> form;
    OpenFloating(form);
    // No comes before Yes, because Yes removes patient 700 and would leave the other case nothing
    // to keep.
    for (bool yes : {false, true}) {
        form->dmPacjenci()->SetKluczPacjenta(700);
        form->UpdateFormState();
        // A new script in each round, so the comparison below shows that the question was asked
        // exactly once.
        Answers({yes});
        form->actUsun->trigger();
        ASSERT_EQ(answers_->questions, std::vector<std::string>{"Czy usunąć dane osoby z systemu ?"});
        EXPECT_EQ(Count("SELECT COUNT(*) FROM PACJENCI WHERE KLUCZ = 700"), yes ? 0 : 1);
        EXPECT_EQ(form->GetFormState("ISDATA"), !yes);
    }
    delete form.data();
}

// Two patient forms open at once: each keeps the key of the patient it
// inserted; the program-wide value follows the save made last.
TEST_F(PacjenciForm, EachFormKeepsTheKeyOfThePatientItInserted)
{
    // Both forms stay open to the end, so a key shared between them would show up in the first one
    // after the second saves.
    FormRef<TfrmPacjenci> first, second;
    OpenFloating(first);
    first->actNowy->trigger();
    Wpisz(*first, "Kowalska", "Anna", "80010112241");
    first->actZapisz->trigger();
    const std::int64_t klucz = first->dmPacjenci()->KluczPacjenta();
    ASSERT_GT(klucz, 0);
    ASSERT_EQ(first->NowyPacjentFormy(), klucz);

    // Created by hand, so that OpenFloating runs this second object next to the first.
    second = new TfrmPacjenci();
    OpenFloating(second);
    second->dmPacjenci()->SetKluczPacjenta(700);
    second->dmPacjenci()->Pacjenci.Edit();
    second->Edytor("IMIE")->setText("Anna Maria");
    second->actZapisz->trigger();
    EXPECT_EQ(Value("SELECT IMIE FROM PACJENCI WHERE KLUCZ = 700").AsString(), "Anna Maria");
    // Saving an edited patient is not an insert: this form's key stays 0 and the first form keeps
    // its own. The program-wide value, which held the first form's key, goes back to 0 with this
    // save.
    EXPECT_EQ(second->NowyPacjentFormy(), 0);
    EXPECT_EQ(first->NowyPacjentFormy(), klucz);
    EXPECT_EQ(TfrmPacjenciTemplate::NowyPacjent(), 0);
    delete second.data();
    delete first.data();
}

TEST_F(PacjenciForm, TheResidenceAddressIsCopiedFromTheRegisteredOneOrCleared)
{
    FormRef<TfrmPacjenci> form;
    OpenFloating(form);
    form->dmPacjenci()->SetKluczPacjenta(700);
    form->UpdateFormState();
    TQelClientDataSet& p = form->dmPacjenci()->Pacjenci;
    // Each registered-address column with its residence counterpart; both halves of the test go
    // through the same list, so a new address column belongs here.
    const std::vector<std::pair<const char*, const char*>> kolumny = {
        {"ADRKODTERYT", "MSZKODTERYT"}, {"ADRKODPOCZTOWY", "MSZKODPOCZTOWY"}, {"ADRMIEJSCOWOSC", "MSZMIEJSCOWOSC"},
        {"ADRULICA", "MSZULICA"},       {"ADRDOM", "MSZDOM"},                 {"ADRLOKAL", "MSZLOKAL"}};
    ASSERT_TRUE(form->actZameldowanieDoMieszkania->isEnabled());
    form->actZameldowanieDoMieszkania->trigger();
    // The command changes the row in the form and leaves it in edit state; the database sees
    // nothing until the save below.
    EXPECT_EQ(p.State(), TDataSetState::dsEdit);
    for (const auto& [zameldowanie, zamieszkanie] : kolumny)
        EXPECT_EQ(p.FieldByName(zamieszkanie).AsString(), p.FieldByName(zameldowanie).AsString()) << zamieszkanie;
    form->actZapisz->trigger();
    EXPECT_EQ(Value("SELECT MSZMIEJSCOWOSC || '/' || MSZULICA || '/' || MSZLOKAL FROM PACJENCI WHERE KLUCZ = 700")
                  .AsString(),
              "Kraków/Długa/7");

    form->actWyczyscZamieszkanie->trigger();
    EXPECT_EQ(p.State(), TDataSetState::dsEdit);
    for (const auto& [zameldowanie, zamieszkanie] : kolumny) {
        // The cleared columns have to be NULL, not empty text, and the registered address must
        // stay as it was.
        EXPECT_TRUE(p.FieldByName(zamieszkanie).IsNull()) << zamieszkanie;
        EXPECT_FALSE(p.FieldByName(zameldowanie).IsNull()) << zameldowanie;
    }
    // The clearing was checked in the row only, so it is cancelled, not saved.
    form->actAnuluj->trigger();
    delete form.data();
}

// The phones and the personal data are edited one at a time.
TEST_F(PacjenciForm, PhonesAndPersonalDataAreNotEditedAtOnce)
{
    FormRef<TfrmPacjenci> form;
    OpenFloating(form);
    TdmPacjenci& dm = *form->dmPacjenci();
    dm.SetKluczPacjenta(700);
    // The patient's phones are attached by this separate call, after the patient is set; the check
    // that phones can be edited comes after it.
    dm.PodlaczTelefonyPacjenta();
    form->UpdateFormState();
    EXPECT_TRUE(form->GetFormState("CANEDIT"));
    EXPECT_TRUE(form->GetFormState("TELEFONYCANEDIT"));

    dm.Pacjenci.Edit();
    form->UpdateFormState();
    // CANEDIT stays true while the personal data themselves are edited; it is the phones that
    // become closed.
    EXPECT_TRUE(form->GetFormState("CANEDIT"));
    EXPECT_FALSE(form->GetFormState("TELEFONYCANEDIT"));
    EXPECT_FALSE(form->actZameldowanieDoMieszkania->isEnabled() && form->GetFormState("TELEFONYEDIT"));
    // Ends the patient's edit before a phone row is started, so the second half sees the phones
    // alone in edit.
    dm.PacjenciAnuluj();

    dm.TelefonyPacjenta.Append();
    form->UpdateFormState();
    EXPECT_TRUE(form->GetFormState("TELEFONYEDIT"));
    // EDIT covers either kind of editing, so it does not tell which one is going on; PACJENTEDIT
    // and TELEFONYEDIT do.
    EXPECT_TRUE(form->GetFormState("EDIT"));
    EXPECT_FALSE(form->GetFormState("CANEDIT"));
    EXPECT_TRUE(form->Edytor("NAZWISKO")->isReadOnly());
    EXPECT_FALSE(form->actZameldowanieDoMieszkania->isEnabled());
    // Phones alone are not the patient's save.
    EXPECT_FALSE(form->actZapisz->isEnabled());
    dm.TelefonyPacjenta.Cancel();
    form->UpdateFormState();
    EXPECT_FALSE(form->GetFormState("EDIT"));
    delete form.data();
}

TEST_F(PacjenciForm, TheNoticesCommandIsOfferedOnlyWithItsDialog)
{
    {
        FormRef<TfrmPacjenci> form;
        OpenFloating(form);
        EXPECT_FALSE(Shown(form->Przycisk(form->actPowiadomieniaPacjenta)));
        delete form.data();
    }
    std::int64_t klucz = 0;
    std::string nazwa;
    // Stands in for the dialog and notes what it was given. It writes to this test's locals, so it
    // is usable only while the test body runs; TearDown removes it.
    OknoPowiadomienPacjenta() = [&](std::int64_t k, const std::string& n) {
        klucz = k;
        nazwa = n;
    };
    FormRef<TfrmPacjenci> form;
    OpenFloating(form);
    EXPECT_TRUE(Shown(form->Przycisk(form->actPowiadomieniaPacjenta)));
    // With the dialog present the button is shown, but it needs a patient to be enabled.
    EXPECT_FALSE(form->actPowiadomieniaPacjenta->isEnabled());
    form->dmPacjenci()->SetKluczPacjenta(700);
    form->UpdateFormState();
    ASSERT_TRUE(form->actPowiadomieniaPacjenta->isEnabled());
    form->actPowiadomieniaPacjenta->trigger();
    EXPECT_EQ(klucz, 700);
    EXPECT_EQ(nazwa, form->dmPacjenci()->Pacjenci.FieldByName("NazwImieAdres").AsString());
    // rfind with position 0 can match only at the start, so this checks the prefix; the address
    // may follow.
    EXPECT_EQ(nazwa.rfind("Zielińska Anna", 0), 0u) << nazwa;
    delete form.data();
}

TEST_F(PacjenciForm, ThePatientChosenInTheLookUpOpensInTheForm)
{
    FormRef<TfrmPacjenci> form;
    OpenFloating(form);
    // This look-up is not modal: the call returns with it open, so the test drives it line by line
    // and can see the form's state in between.
    form->actSzukaj->trigger();
    TskPacjenci* seek = form->skPacjenci;
    ASSERT_NE(seek, nullptr);
    EXPECT_TRUE(form->GetFormState("SEEKING"));
    EXPECT_FALSE(form->actNowy->isEnabled());
    // Part of the surname in small letters has to be enough. Return starts the search, and one row
    // must be left, as the row is then chosen by its number.
    seek->edNazwa->setText(QStringLiteral("zieli"));
    QTest::keyClick(seek->edNazwa, Qt::Key_Return);
    ASSERT_EQ(seek->Grid()->rowCount(), 1);
    seek->Grid()->setCurrentCell(0, 0);
    // Takes the selected row, as the user's choice would, and moves the form to that patient. The
    // look-up is closed separately below.
    seek->Pobierz();
    EXPECT_EQ(form->dmPacjenci()->KluczPacjenta(), 700);
    EXPECT_EQ(form->Edytor("NAZWISKO")->text(), QStringLiteral("Zielińska"));
    // Closing the look-up ends the search state by itself.
    TqelForm::CloseExternally(seek);
    EXPECT_FALSE(form->GetFormState("SEEKING"));
    EXPECT_TRUE(form->actNowy->isEnabled());
    delete form.data();
}

} // namespace
