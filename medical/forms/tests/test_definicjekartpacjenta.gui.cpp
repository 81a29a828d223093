// "Definicje kart pacjenta" on a database made by the updater's scripts,
// driven by its captions: the chooser and its reloads, a new action and
// its numbering, kind and type fixed once saved, what each kind shows, the
// laboratory test choice without a laboratory and an action number taken
// by another workstation first.
#include "fDefinicjeKartPacjenta.h"

#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dSystem.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// The initialiser runs while the program's globals are set up, so UseOfficeScreen() has been
// called before the first test opens a window.
const bool kScreen = qeltest::UseOfficeScreen();

// Holds one form at a time and the two global hooks it swaps, the form environment and the user
// interaction. Tests reach the form by captions within a panel and read back the database through
// the base fixture's helpers.
class DefinicjeKartPacjenta : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // A raw pointer is handed over here, and ownership stays with system_. TearDown() sets it
        // back to nullptr so that no later test finds a stale address.
        SetDmSystem(system_.get());
        // The setter returns the environment it replaces, which has to be kept for TearDown() to
        // put back.
        previousEnvironment_ = SetFormEnvironment(std::make_shared<qel::test::TestFormEnvironment>(
            std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        // From here on messages are collected in answers_, which is how LastError() can read them
        // and why no message box stops a test.
        previousInteraction_ = SetUserInteraction(answers_);
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA) VALUES (501, 'Konsultacja diabetologiczna')");
        // Definitions 71 and 72 have TYP 'P' and appear in the chooser. Number 73 has TYP 'D' and
        // must stay out of it, which the expected lists check by not naming it.
        Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, WREJESTRACJI) VALUES (71, 'Astma', 'P', 'N')");
        Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, WREJESTRACJI) VALUES (72, 'Cukrzyca', 'P', 'T')");
        Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP) VALUES (73, 'Inny rodzaj', 'D')");
        // The one stored action has LP 30, the starting point of the numbering tests: the next
        // action is expected at 30 + 10 = 40.
        Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, ROK, MIESIAC, DZIEN, NAZWA, TYP, PROCEDURA) "
             "VALUES (71, 30, 0, 3, 0, 'Kontrola', 'DB', 501)");
    }
    void TearDown() override
    {
        // The form goes first, while the interaction, the environment and the system module it was
        // opened with are still in place. If Open() never ran or the form has already been
        // destroyed, the pointer is null and the delete does nothing.
        delete form_.data();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    // Has to return void because it uses the ASSERT macros. A failed ASSERT leaves this helper and
    // does not by itself end the test that called it.
    void Open()
    {
        form_ = new TfrmDefinicjeKartPacjenta();
        FormOptions options;
        options.floating = true;
        ExecuteForm(form_, options);
        // The QPointer becomes null if the form was destroyed while opening, so this check has to
        // come before Installed() is called through it. The second check prints the last reported
        // error as the reason.
        ASSERT_FALSE(form_.isNull());
        ASSERT_TRUE(form_->Installed()) << LastError();
    }

    // Searches the whole child tree by object name and gives nullptr when nothing matches.
    QWidget* Part(const char* name) { return form_->findChild<QWidget*>(name); }
    // The drivers are limited to one panel each because captions repeat: "Nazwa" is a field of the
    // definition and also of the action, and a driver over the whole form could not tell them
    // apart.
    DriverOkien Definicja() { return DriverOkien(Part("pnDefinicja")); }
    DriverOkien Dzialanie() { return DriverOkien(Part("pnSkladnik")); }
    DriverOkien KomendyDefinicji() { return DriverOkien(Part("pnKomendyDefinicji")); }
    DriverOkien KomendyDzialan() { return DriverOkien(Part("pnKomendyDzialan")); }

    // Lists the entries in their order and adds the current one at the end behind "> ". One
    // comparison then checks contents, order and selection, as in {"Astma", "Cukrzyca", ">
    // Astma"}.
    std::vector<std::string> Chooser()
    {
        auto* c = form_->findChild<QComboBox*>("WykazDefinicji");
        std::vector<std::string> out;
        for (int i = 0; i < c->count(); ++i)
            out.push_back(c->itemText(i).toStdString());
        out.push_back("> " + c->currentText().toStdString());
        return out;
    }

    // The error list is not cleared during a test of this fixture, so an empty result means that
    // no error has been reported since the test began.
    std::string LastError() const { return answers_->errors.empty() ? std::string() : answers_->errors.back(); }
    // Follows the form's lifetime: it turns null when the widget is destroyed by anyone, which
    // keeps TearDown() from deleting it twice.
    QPointer<TfrmDefinicjeKartPacjenta> form_;
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::shared_ptr<UserInteraction> previousInteraction_;
};

TEST_F(DefinicjeKartPacjenta, ChooserReloadsAsDefinitionsAreSavedAndCancelled)
{
    Open();
    EXPECT_EQ(qeltest::OffScreen(form_.data()), QStringList());
    EXPECT_EQ(Chooser(), (std::vector<std::string>{"Astma", "Cukrzyca", "> Astma"}));
    // The first entry is not just selected in the chooser, its data is also loaded into the
    // definition panel.
    EXPECT_EQ(Definicja().Text("Nazwa"), "Astma");

    // A renamed definition replaces its line.
    ASSERT_TRUE(Definicja().Type("Nazwa", "Astma oskrzelowa"));
    ASSERT_TRUE(KomendyDefinicji().Click("Zapisz"));
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(Chooser(), (std::vector<std::string>{"Astma oskrzelowa", "Cukrzyca", "> Astma oskrzelowa"}));

    // A new one reloads the chooser on itself.
    ASSERT_TRUE(KomendyDefinicji().Click("Nowa"));
    ASSERT_TRUE(Definicja().Type("Nazwa", "Nadciśnienie"));
    ASSERT_TRUE(Definicja().Tick("W rejestracji"));
    ASSERT_TRUE(KomendyDefinicji().Click("Zapisz"));
    EXPECT_EQ(LastError(), "");
    EXPECT_EQ(Chooser(),
              (std::vector<std::string>{"Astma oskrzelowa", "Cukrzyca", "Nadciśnienie", "> Nadciśnienie"}));
    // The ticked box is checked in the table itself, where it is stored as the letter 'T'.
    EXPECT_EQ(Value("SELECT WREJESTRACJI FROM DEFINICJE_KART_PACJENTA WHERE NAZWA = 'Nadciśnienie'").AsString(), "T");

    // A cancelled new one brings back the first entry.
    ASSERT_TRUE(KomendyDefinicji().Click("Nowa"));
    ASSERT_TRUE(Definicja().Type("Nazwa", "Porzucona"));
    // The definition current before "Nowa" was "Nadciśnienie", the third entry, so the expected
    // "Astma oskrzelowa" shows a return to the top of the list and not to the previous choice.
    ASSERT_TRUE(KomendyDefinicji().Click("Anuluj"));
    EXPECT_EQ(Chooser(),
              (std::vector<std::string>{"Astma oskrzelowa", "Cukrzyca", "Nadciśnienie", "> Astma oskrzelowa"}));
}

TEST_F(DefinicjeKartPacjenta, NewActionIsADoctorsExaminationNumberedTenAfterTheLastAndKeepsItsKindOnceSaved)
{
    Open();
    // The ampersand belongs to the caption and marks its keyboard shortcut. The button for a new
    // definition is a different one, "Nowa", in the other command panel.
    ASSERT_TRUE(KomendyDzialan().Click("&Nowy"));
    auto* typ = form_->findChild<QComboBox*>("cbTyp");
    EXPECT_EQ(Dzialanie().Text("Rodzaj"), "Badanie lekarskie");
    EXPECT_TRUE(typ->isEnabled());
    ASSERT_TRUE(Dzialanie().Type("Nazwa", "Badanie stóp"));
    ASSERT_TRUE(Dzialanie().Type("M-c", "6"));
    ASSERT_TRUE(KomendyDzialan().Click("&Zapisz"));
    EXPECT_EQ(LastError(), "");
    // LP 40 in the condition proves the numbering. Joining with || gives null if one of the parts
    // is null, so a column left unfilled would fail the comparison too.
    EXPECT_EQ(Value("SELECT NAZWA || '/' || TYP || '/' || MIESIAC FROM SKL_DEFINICJI_KARTYPAC "
                    "WHERE DEFINICJA = 71 AND LP = 40")
                  .AsString(),
              "Badanie stóp/DB/6");
    EXPECT_FALSE(typ->isEnabled()) << "the kind of a saved action stays";
    EXPECT_FALSE(form_->findChild<QComboBox*>("TypWizytyP")->isEnabled());
}

// One row of the table below: the kind to choose and what the action panel must then show.
struct KindCase {
    const char* name;
    const char* kind;
    const char* typeLabel;      // "" hidden
    // Expected visibility of TypWizytyP, TypWizytyS and edDozodor, in this order.
    bool visitTypes, stayTypes, unit;
};

// Inherits the database, the seeded rows and the helpers, so each kind starts with a fresh SetUp()
// and its own form.
class DefinicjeKartPacjentaRodzaj : public DefinicjeKartPacjenta,
                                   public ::testing::WithParamInterface<KindCase> {};

TEST_P(DefinicjeKartPacjentaRodzaj, FieldsFollowTheKind)
{
    const KindCase& c = GetParam();
    Open();
    // A new action is needed because the kind can be chosen only until the action is saved.
    ASSERT_TRUE(KomendyDzialan().Click("&Nowy"));
    ASSERT_TRUE(Dzialanie().Choose("Rodzaj", QString::fromUtf8(c.kind)));
    // isVisibleTo() asks whether the widget would show if the form did, so the answer does not
    // depend on the form being on the screen at that moment.
    const auto shown = [&](const char* name) { return Part(name)->isVisibleTo(form_.data()); };
    // Stays empty when neither label is visible, which is the value expected for "Badanie
    // laboratoryjne".
    std::string typeLabel;
    for (QLabel* l : Part("pnSkladnik")->findChildren<QLabel*>())
        if ((l->text() == "Typ wizyty" || l->text() == "Typ pobytu") && l->isVisibleTo(form_.data()))
            typeLabel = l->text().toStdString();
    EXPECT_EQ(typeLabel, c.typeLabel);
    EXPECT_EQ(shown("TypWizytyP"), c.visitTypes);
    EXPECT_EQ(shown("TypWizytyS"), c.stayTypes);
    EXPECT_EQ(shown("edDozodor"), c.unit);
}

// The last argument turns the short name into the test's suffix, for example "Doctor". Suffixes
// must be unique and free of spaces, which is why the Polish captions cannot serve.
INSTANTIATE_TEST_SUITE_P(Kinds, DefinicjeKartPacjentaRodzaj,
                         ::testing::Values(KindCase{"Doctor", "Badanie lekarskie", "Typ wizyty", true, false, true},
                                           KindCase{"Laboratory", "Badanie laboratoryjne", "", false, false, false},
                                           KindCase{"Stay", "Pobyt w szpitalu", "Typ pobytu", false, true, true},
                                           KindCase{"Other", "Inne", "Typ wizyty", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DefinicjeKartPacjenta, LaboratoryTestsNeedALaboratory)
{
    Open();
    ASSERT_TRUE(KomendyDzialan().Click("&Nowy"));
    ASSERT_TRUE(Dzialanie().Choose("Rodzaj", "Badanie laboratoryjne"));
    // The seeded rows define no laboratory, so the choice button beside the field has to answer
    // with a message. Comparing the whole list also proves that there was just one.
    ASSERT_TRUE(Dzialanie().ClickBeside("Procedura", "..."));
    EXPECT_EQ(answers_->errors, std::vector<std::string>{"Brak definicji laboratorium w systemie"});
}

TEST_F(DefinicjeKartPacjenta, ActionNumberTakenByAnotherWorkstationIsSavedAgainUnderTheNext)
{
    Open();
    // The new action takes 30 + 10 = 40 before the other row is inserted, which is what makes the
    // first save collide.
    ASSERT_TRUE(KomendyDzialan().Click("&Nowy"));
    ASSERT_TRUE(Dzialanie().Type("Nazwa", "Badanie stóp"));
    // Another desk stores number 40 first.
    Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, NAZWA, TYP) VALUES (71, 40, 'Cudze', 'DI')");
    ASSERT_TRUE(KomendyDzialan().Click("&Zapisz"));
    EXPECT_EQ(LastError(), "Działanie o numerze 40 zapisał już inny użytkownik. Zapisz działanie ponownie.");
    EXPECT_EQ(Dzialanie().Text("Nazwa"), "Badanie stóp") << "what was typed stays in edit";
    // The second attempt counts from the other user's row: 40 + 10 = 50. The text typed before the
    // refusal is saved with it.
    ASSERT_TRUE(KomendyDzialan().Click("&Zapisz"));
    // The inner query sorts by LP so that LIST joins the rows in that order, and TRIM removes
    // padding around the names. The foreign row 40 must come out unchanged.
    EXPECT_EQ(Value("SELECT LIST(LP || ':' || TRIM(NAZWA), ',') FROM (SELECT LP, NAZWA FROM SKL_DEFINICJI_KARTYPAC "
                    "WHERE DEFINICJA = 71 ORDER BY LP)")
                  .AsString(),
              "30:Kontrola,40:Cudze,50:Badanie stóp");
}

} // namespace
