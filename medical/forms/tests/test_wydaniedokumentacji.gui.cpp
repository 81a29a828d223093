// The register of documentation handed out, over the patient module lent by
// its opener, on a database made by the updater's scripts: the first row
// numbered 1 with the usual defaults, a deleted last number reused, the
// delete question, the grid and the edit panel following the edit.
#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "fWydanieDokumentacji.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Opens the register form over a patient module owned by the fixture and drives it through its
// actions as a user would. The form receives the module by name through a carrier object, works on
// the module's WydanieDok dataset and asks its questions through the scripted interaction. Results
// are checked on three levels: the action and form states, the open dataset, and the table itself
// through SQL. The form has to be destroyed before the module, because the carrier and the wrapper
// hold plain pointers to it.
class WydanieDokumentacji : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO Pacjenci (klucz, nazwisko, imie) VALUES (1, 'Nowak', 'Anna')");
        params_.SetParamText(PatientDictionariesText());
        PatientProgramContext c;
        c.Params = &params_;
        m_ = std::make_unique<TdmPacjenci>(*system_, c);
        m_->SetKluczPacjenta(1);
        // The module asks for the user's name through this callback, so no login is needed.
        m_->NazwaUzytkownika = [] { return std::string("Jan Kowalski"); };
        answers_ = std::make_shared<ScriptedInteraction>();
        // The interaction is global to the process; the former one is kept so that TearDown can
        // put it back for later tests.
        previous_ = SetUserInteraction(answers_);
    }
    void TearDown() override
    {
        // The order is fixed: the form uses the module's dataset to the end, and the interaction
        // stays scripted until both are gone.
        form_.reset();
        m_.reset();
        SetUserInteraction(previous_);
    }

    // Opened as the patient form opens it: the module lent by name.
    TfrmWydanieDokumentacji& Open()
    {
        // The wrapper gives the module the name under which the form looks it up. The carrier must
        // be handed over before Install, which throws when it finds no module.
        lent_ = std::make_unique<ModulNazwany<TdmPacjenci>>(m_.get());
        carrier_.SetQelObject("dmPacjenci", lent_.get());
        form_ = std::make_unique<TfrmWydanieDokumentacji>();
        form_->SetParamObject(&carrier_);
        form_->Install();
        form_->show();
        return *form_;
    }
    // Counts saved rows in the table, so a row still being edited does not show up here; Lp reads
    // the current row of the dataset and sees it.
    int Rows() { return static_cast<int>(Value("SELECT COUNT(*) FROM WYDANIE_DOKUMENTACJI").AsInteger()); }
    std::int64_t Lp() { return m_->WydanieDok.FieldByName("LP").AsInteger(); }

    TQelParamList params_;
    std::unique_ptr<TdmPacjenci> m_;
    std::unique_ptr<ModulNazwany<TdmPacjenci>> lent_;
    TQelOpenDataObject carrier_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TfrmWydanieDokumentacji> form_;
};

TEST_F(WydanieDokumentacji, NewSaveAndTheNumbersOfThePatient)
{
    auto& form = Open();
    EXPECT_EQ(form.windowTitle(), QString("Wydanie dokumentacji medycznej"));
    // With no rows for the patient there is nothing to delete, and without an edit nothing to
    // save.
    EXPECT_FALSE(form.GetFormState("JESTDOK"));
    EXPECT_FALSE(form.actUsun->isEnabled());
    EXPECT_FALSE(form.actZapisz->isEnabled());

    form.actNowe->trigger();
    EXPECT_TRUE(form.GetFormState("EDIT"));
    EXPECT_EQ(Lp(), 1);
    // Date values count days, so the difference of the two fields is the length of the default
    // period: 90 days.
    EXPECT_DOUBLE_EQ(m_->WydanieDok.FieldByName("OKRES_DO").AsDateTime() -
                         m_->WydanieDok.FieldByName("OKRES_OD").AsDateTime(),
                     90);
    EXPECT_EQ(m_->WydanieDok.FieldByName("PODSTAWA").AsString(), "Prawa pacjenta");
    // While editing, the grid is out of reach and nothing new can start.
    EXPECT_FALSE(form.Grid->isEnabled());
    EXPECT_FALSE(form.actNowe->isEnabled());
    EXPECT_FALSE(form.actUsun->isEnabled());
    form.actZapisz->trigger();
    EXPECT_FALSE(form.GetFormState("EDIT"));
    EXPECT_TRUE(form.Grid->isEnabled());
    EXPECT_EQ(Rows(), 1);

    form.actNowe->trigger();
    // One saved row with number 1 gives 2. Cancelling must leave no trace, so the next new row is
    // saved as the second, not the third.
    EXPECT_EQ(Lp(), 2);
    form.actAnuluj->trigger();
    EXPECT_EQ(Rows(), 1);
    form.actNowe->trigger();
    form.actZapisz->trigger();
    EXPECT_EQ(Rows(), 2);
    EXPECT_EQ(form.Grid->Model().rowCount(), 2);

    // The last one deleted: its number comes back.
    m_->WydanieDok.Last();
    // A fresh script replaces the first: the first question is answered no, the second yes. The
    // same action therefore leaves two rows, then one.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    form.actUsun->trigger();
    EXPECT_EQ(Rows(), 2);
    form.actUsun->trigger();
    // Comparing the whole list also proves that each attempt asked exactly once.
    EXPECT_EQ(answers_->questions, (std::vector<std::string>{"Czy usunąć informację o wydaniu dokumentacji ?",
                                                             "Czy usunąć informację o wydaniu dokumentacji ?"}));
    EXPECT_EQ(Rows(), 1);
    form.actNowe->trigger();
    // Only number 1 is left, so the next number is 2 again: it follows the rows present, not a
    // running counter.
    EXPECT_EQ(Lp(), 2);
    form.actAnuluj->trigger();
}

TEST_F(WydanieDokumentacji, ClosingWhileEditingIsRefusedThenClosesTheRegister)
{
    auto& form = Open();
    form.actNowe->trigger();
    // A refused close has to leave the dataset open, or the edit in progress would be lost.
    EXPECT_FALSE(form.TryClose());
    EXPECT_TRUE(m_->WydanieDok.Active());
    form.actAnuluj->trigger();
    EXPECT_TRUE(form.TryClose());
    // The module outlives the form, yet the form closes the dataset it used in it.
    EXPECT_FALSE(m_->WydanieDok.Active());
}

TEST_F(WydanieDokumentacji, WithoutAPatientModuleItDoesNotOpen)
{
    // No carrier is set, so Install must fail itself instead of showing an empty register.
    form_ = std::make_unique<TfrmWydanieDokumentacji>();
    EXPECT_THROW(form_->Install(), std::exception);
}

TEST_F(WydanieDokumentacji, Picture)
{
    // Inserted before opening, so the form starts with a row: the state and the delete action are
    // the reverse of the empty register.
    Exec("INSERT INTO WYDANIE_DOKUMENTACJI (PACJENT, LP, DATA, SPOSOB, OKRES_OD, OKRES_DO, KOMU, KTO, PODSTAWA, "
         "DARMOWE) VALUES (1, 1, CURRENT_DATE, 'K', CURRENT_DATE - 90, CURRENT_DATE, 'Anna Nowak', 'Jan Kowalski', "
         "'Prawa pacjenta', 'T')");
    auto& form = Open();
    EXPECT_TRUE(form.GetFormState("JESTDOK"));
    EXPECT_TRUE(form.actUsun->isEnabled());
    form.resize(800, 600);
    EXPECT_TRUE(qeltest::SaveScreenshot(&form, "frmWydanieDokumentacji.png"));
}

} // namespace
