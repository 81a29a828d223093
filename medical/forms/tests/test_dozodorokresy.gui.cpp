// The visit form's actions over the patient's procedures of a period: the
// period summary into the description for the referring doctor and the
// physiotherapy procedures attached to and detached from the visit.
#include "VisitFormTest.h"
#include "fDozodor.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "dCyklLeczenia.h"
#include "dHistoria.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dlgProceduryZaOkres.h"
#include "oVovarevared.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/WorkRunner.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace qel;

namespace {

// Runs the visit form's actions over a patient's procedures on a saved visit and checks what they
// leave behind. SetUp adds two procedures, makes the office, saves a visit, opens the form and
// makes the visit current, in that order. A test then adds history rows with Historia(), prepares
// the answer to the modal dialog and executes the action. DaneWizyty() reads the table and so
// shows what was saved, while the memo dataset also shows changes not yet saved.
class PeriodActions : public VisitForm {
protected:
    void SetUp() override
    {
        VisitForm::SetUp();
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM, AKTYWNA) VALUES (801, 'L', 'Morfologia', '1.1', 'T')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM) VALUES (802, 'Z', 'Kinezyterapia', '93.11')");
        MakeOffice();
        id_ = SavedVisit();
        Open();
        MakeCurrent();
    }
    // Patient 1 and office 10 are fixed. Without remarks UWAGI is stored as NULL, not as an empty
    // text.
    void Historia(std::int64_t klucz, std::int64_t procedura, TDateTime data, const char* uwagi = nullptr)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, PROCEDURA, DATA, UWAGI) VALUES (?, 1, 10, ?, ?, ?)",
             {Variant(klucz), Variant(procedura), Variant::FromDateTime(data),
              uwagi ? Variant(std::string(uwagi)) : Variant()});
    }
    // A NULL column comes back as an empty string, so searching it simply finds nothing.
    std::string DaneWizyty()
    {
        const Variant v = Value("SELECT DANE FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id_)});
        return v.IsNull() ? std::string() : v.AsString();
    }
    std::int64_t id_ = 0;
};

TEST_F(PeriodActions, AttachingPhysiotherapyReplacesTheListAndDetachingEmptiesIt)
{
    const TDateTime dzien = DateOf(kNow);
    Historia(9001, 802, dzien - 3);
    Historia(9002, 802, dzien - 1);
    // This laboratory row lies between the two physiotherapy rows, so its absence from the result
    // shows a choice by kind of procedure, not by date.
    Historia(9003, 801, dzien - 2);
    // An earlier list on the visit.
    Visit().Edit();
    office_->dmRuchPrzychodni().RuchPrzychodniMemo.Edit();
    auto& reh = office_->dmRuchPrzychodni().ProceduryFizjoterapii;
    reh.Append();
    reh.FieldByName("Klucz").SetAsInteger(999);
    reh.FieldByName("ICD9").SetAsString("00.00");
    reh.FieldByName("Nazwa").SetAsString("Dawna");
    reh.FieldByName("Ilosc").SetAsInteger(1);
    reh.Post();
    office_->dmRuchPrzychodni().RuchPrzychodniZapisz();
    // Makes sure the old entry really reached the table; otherwise its absence later would prove
    // nothing.
    ASSERT_NE(DaneWizyty().find("Dawna"), std::string::npos);

    // Cancelled: nothing changes.
    qeltest::WhenModal([](QWidget* w) { static_cast<TdlgDialogs*>(w)->btnCancel->click(); });
    EXPECT_FALSE(form_->Akcja("actDolaczProcReh")->Execute());
    EXPECT_NE(DaneWizyty().find("Dawna"), std::string::npos);

    qeltest::WhenModal([](QWidget* w) {
        auto* d = static_cast<TdlgProceduryFizjoterapii*>(w);
        // The group is found by the code its text starts with, so the test does not depend on its
        // position in the list.
        for (int i = 0; i < d->lbGrupy->count(); ++i)
            if (d->lbGrupy->item(i)->text().startsWith("93.11"))
                d->lbGrupy->item(i)->setCheckState(Qt::Checked);
        d->btnOK->click();
    });
    ASSERT_TRUE(form_->Akcja("actDolaczProcReh")->Execute()) << form_->Akcja("actDolaczProcReh")->LastError();
    const std::string dane = DaneWizyty();
    EXPECT_EQ(dane.find("Dawna"), std::string::npos) << dane;
    // The entry holds key, code, name and count: rows 9001 and 9002 are both procedure 802 and are
    // joined into one with count 2.
    EXPECT_NE(dane.find("802|93.11|Kinezyterapia|2"), std::string::npos) << dane;
    EXPECT_EQ(dane.find("Morfologia"), std::string::npos) << dane;
    auto& memo = office_->dmRuchPrzychodni().RuchPrzychodniMemo;
    // The period runs from the earliest to the latest attached procedure, here from three days
    // before to one day before.
    EXPECT_DOUBLE_EQ(memo.FieldByName("RehPoczatek").AsDateTime(), dzien - 3);
    EXPECT_DOUBLE_EQ(memo.FieldByName("RehKoniec").AsDateTime(), dzien - 1);
    EXPECT_EQ(Visit().State(), TDataSetState::dsBrowse) << "the visit is saved";

    form_->UpdateFormState();
    // Answers are used in order: the first attempt to detach gets a no and keeps the list, the
    // second gets a yes.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    EXPECT_FALSE(form_->Akcja("actOdlaczProcReh")->Execute());
    EXPECT_NE(DaneWizyty().find("Kinezyterapia"), std::string::npos);
    ASSERT_TRUE(form_->Akcja("actOdlaczProcReh")->Execute()) << form_->Akcja("actOdlaczProcReh")->LastError();
    EXPECT_EQ(answers_->questions.back(), "Czy odłączyć wykaz wykonanych procedur ?");
    EXPECT_EQ(DaneWizyty().find("Kinezyterapia"), std::string::npos);
    // The dates of the period must go together with the list they describe.
    EXPECT_TRUE(memo.FieldByName("RehPoczatek").IsNull());
    EXPECT_TRUE(memo.FieldByName("RehKoniec").IsNull());
}

TEST_F(PeriodActions, ThePeriodSummaryIsAddedAsANewLineOfTheDescription)
{
    Historia(9001, 801, Today() - 2, "Hb 14");
    auto& memo = office_->dmRuchPrzychodni().RuchPrzychodniMemo;
    // The visit stays in edit while the memo is posted, giving the action an existing text to add
    // to.
    Visit().Edit();
    memo.Edit();
    memo.FieldByName("LK_opis").SetAsString("Opis");
    memo.Post();

    qeltest::WhenModal([](QWidget* w) { static_cast<TdlgDialogs*>(w)->btnCancel->click(); });
    EXPECT_FALSE(form_->Akcja("actLK_badania")->Execute());
    EXPECT_EQ(memo.FieldByName("LK_opis").AsString(), "Opis");

    // OK is pressed without choosing anything, so the dialog's initial choice already has to cover
    // the procedure of two days ago.
    qeltest::WhenModal([](QWidget* w) { static_cast<TdlgDialogs*>(w)->btnOK->click(); });
    ASSERT_TRUE(form_->Akcja("actLK_badania")->Execute()) << form_->Akcja("actLK_badania")->LastError();
    EXPECT_EQ(memo.FieldByName("LK_opis").AsString(),
              "Opis\r\n" + FormatDateTime("dd.mm.yyyy", Today() - 2) + " : Morfologia\r\nHb 14")
        << "the summary's lines follow the description's, in the memo's line breaks";
    // Unlike attaching physiotherapy, this action leaves the memo in edit, and saving remains a
    // separate step.
    EXPECT_TRUE(memo.State() == TDataSetState::dsEdit) << "written, not saved";
}

} // namespace
