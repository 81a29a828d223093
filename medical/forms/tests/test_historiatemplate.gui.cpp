// The record-form template over a database made by the updater's scripts:
// a record form made from it edits the office session's current record,
// saves, cancels and deletes it, refuses closing while editing (the close
// button saves first), shows the PACS controls only with definitions and
// opens a picture address only when it is a web address.
#include "fHistoriaTemplate.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "SprawdzeniaNFZ.h"
#include "dHistoria.h"
#include "dSystem.h"
#include "dZaklady.h"
#include "oVovarevared.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"
#include "tXML.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace qel;

namespace {

using Environment = qel::test::TestFormEnvironment;

// Adds nothing to its base class; the session context needs an object to point to.
class NoChecks : public SprawdzeniaNFZ {};

// A record form as a subclass makes one: its own right, a print button.
class RecordForm : public TfrmHistoriaTemplate {
public:
    // The right is written in the constructor, so it is already in place when ExecuteFormInstance
    // starts the form.
    RecordForm()
    {
        auto& p = ActionList()->Params();
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", "DOZODORY");
        p.WriteAsString("USERRIGHTS", "PRAWO", "WIZYTY");
        p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    }
};

// Noon on a fixed day, 0.5 being half a day. It serves both as the record's date and as the
// session's clock, so results do not depend on when the tests run.
const TDateTime kNow = EncodeDate(2024, 6, 10) + 0.5;

// Each test works on history record 50, which the session opens and the form then edits in place.
// Form environment, user interaction and page opener are global, so SetUp remembers the earlier
// ones and TearDown puts them back.
class RecordTemplate : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        environment_ = std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_));
        // The right granted here is the one the delete action needs; a test changes it before
        // opening the form.
        environment_->anyRight = "NEW";
        previousEnvironment_ = SetFormEnvironment(environment_);
        previousInteraction_ = SetUserInteraction(answers_);
        previousOpener_ = OtworzStroneWPrzegladarce();
        // Collects the addresses instead of starting a browser and reports success, so a test can
        // check what would have been opened.
        OtworzStroneWPrzegladarce() = [this](const std::string& a) {
            opened_.push_back(a);
            return true;
        };
        // The unit defines the picture kind ALTRS with the name Vuvidir. Record 50 has TYPPACS
        // ALTRS and keeps its link in a section called Vuvidir, so the form gets from the kind to
        // the name and on to the link. Unit 11 has no definitions.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (10, 'Poradnia', 'P', ?)",
             {Variant(std::string("[DefinicjePACS]\r\n.[ALTRS]\r\n.NAZWA=Vuvidir\r\n"))});
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (11, 'Pracownia', 'P', '')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, TYP) VALUES (701, 'USG', '88.76', 'G')");
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PROCEDURA, ILOSC, DATA, RODZAJ, TYPPACS, "
             "ETAPPACS, DANE) VALUES (50, 1, 100, 10, 1, 701, 1, ?, 'B', 'ALTRS', 'R', ?)",
             {Variant::FromDateTime(kNow), Variant(std::string("[Vuvidir]\r\nLink=https://viewer.local/s?id=50\r\n"))});
    }
    void TearDown() override
    {
        // The form is closed and deleted before the session, because it edits a dataset that
        // office_ owns.
        if (form_)
            TqelForm::CloseExternally(form_.data());
        delete form_.data();
        office_.reset();
        OtworzStroneWPrzegladarce() = previousOpener_;
        // A test may turn on the cancel question, and this workstation setting would otherwise
        // carry over to the next one.
        UstawieniaProcedurStanowiska() = {};
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }
    // The unit and the record are opened before the form is created, since the form takes over the
    // session's current record. The session holds pointers to variables_ and checks_, which as
    // fixture members outlive it.
    RecordForm& Open(std::int64_t unit = 10)
    {
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Nfz = &checks_;
        k.Zegar = [] { return kNow; };
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetZaklad(unit);
        office_->zaklady().ZakladyOtworz(unit);
        office_->dmHistoria().HistoriaOtworz(50);
        form_ = new RecordForm();
        FormOptions options;
        options.paramObject = office_.get();
        options.dockSite = &dock_;
        ExecuteFormInstance(form_.data(), options);
        return *form_;
    }
    TQelClientDataSet& Record() { return office_->dmHistoria().Historia; }
    // The enabled state is worked out in UpdateFormState, so it is refreshed first; otherwise the
    // answer could date from before the last edit.
    bool Enabled(TQelCustomAction* a)
    {
        form_->UpdateFormState();
        return a->isEnabled();
    }

    NoChecks checks_;
    TQelParamList variables_;
    std::shared_ptr<Environment> environment_;
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::function<bool(const std::string&)> previousOpener_;
    std::vector<std::string> opened_;
    std::unique_ptr<TobjPrzychodni> office_;
    QTabWidget dock_;
    QPointer<RecordForm> form_;
};

TEST_F(RecordTemplate, EditsTheSessionsRecordSavesAndCancels)
{
    RecordForm& f = Open();
    EXPECT_EQ(f.windowTitle(), "Dane procedury");
    // The form has no history module of its own here, so changes made through Record() are the
    // very ones it saves or cancels.
    EXPECT_EQ(f.dmHistoria(), &office_->dmHistoria());
    EXPECT_FALSE(f.WlasnyModulHistorii());
    EXPECT_TRUE(f.GetFormState("ISDATA"));
    EXPECT_FALSE(Enabled(f.actZapisz));
    int notices = 0;
    // Counts the session's notices: the one save below must tell listeners exactly once.
    office_->RejestrujPowiadamianie(nullptr, [&](QelObject*) { ++notices; });
    Record().Edit();
    Record().FieldByName("ILOSC").SetAsFloat(2);
    EXPECT_TRUE(Enabled(f.actZapisz));
    EXPECT_FALSE(Enabled(f.actUsun));
    EXPECT_TRUE(f.actZapisz->Execute());
    EXPECT_EQ(Value("SELECT ILOSC FROM HISTORIA WHERE KLUCZ = 50").AsFloat(), 2);
    EXPECT_EQ(notices, 1);
    Record().Edit();
    Record().FieldByName("ILOSC").SetAsFloat(7);
    f.actAnuluj->trigger();
    EXPECT_TRUE(answers_->questions.empty()) << "no question unless the user asked for it";
    // Cancelling goes back to the last saved value, 2, and not to the 1 the record was created
    // with.
    EXPECT_EQ(Record().FieldByName("ILOSC").AsFloat(), 2);
    UstawieniaProcedurStanowiska().PotwierdzAnulowanie = true;
    // The new script holds a single No. SetUserInteraction has to be called again because it was
    // given the earlier object.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    SetUserInteraction(answers_);
    Record().Edit();
    Record().FieldByName("ILOSC").SetAsFloat(7);
    f.actAnuluj->trigger();
    EXPECT_EQ(answers_->questions, (std::vector<std::string>{"Czy anulować zmiany danych ?"}));
    EXPECT_EQ(Record().State(), TDataSetState::dsEdit) << "No keeps the change";
}

TEST_F(RecordTemplate, ClosingWhileEditingIsRefusedAndTheCloseButtonSavesFirst)
{
    RecordForm& f = Open();
    Record().Edit();
    Record().FieldByName("ILOSC").SetAsFloat(4);
    // Turns the exception into its text. If closing were allowed the lambda would return an empty
    // string and the comparison would fail.
    EXPECT_EQ([&] {
        try {
            f.CheckClose();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    }(),
              "Najpierw proszę zakończyć lub anulować edycję");
    // The close button takes another path than CheckClose: it posts the open edit first, so the 4
    // reaches the database and the dataset is back in browse state.
    f.actKoniec->trigger();
    EXPECT_EQ(Value("SELECT ILOSC FROM HISTORIA WHERE KLUCZ = 50").AsFloat(), 4);
    EXPECT_EQ(Record().State(), TDataSetState::dsBrowse);
}

TEST_F(RecordTemplate, DeleteNeedsTheNewRightAndAsksFirst)
{
    environment_->anyRight = "EDIT";
    RecordForm& f = Open();
    EXPECT_FALSE(Enabled(f.actUsun));
    // The first form is closed and deleted before Open is called again, because Open replaces the
    // session that form works on.
    TqelForm::CloseExternally(form_.data());
    delete form_.data();
    environment_->anyRight = "NEW";
    RecordForm& g = Open();
    ASSERT_TRUE(Enabled(g.actUsun));
    // Answers are used in order: No to the first request, which leaves the row in place, and Yes
    // to the second, which removes it.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false, true});
    SetUserInteraction(answers_);
    EXPECT_FALSE(g.actUsun->Execute());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = 50").AsInteger(), 1);
    EXPECT_TRUE(g.actUsun->Execute());
    EXPECT_EQ(answers_->questions.back(), "Czy usunąć dane procedury z systemu ?");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ = 50").AsInteger(), 0);
}

TEST_F(RecordTemplate, PictureControlsFollowTheDefinitionsAndOnlyWebAddressesOpen)
{
    RecordForm& f = Open();
    EXPECT_FALSE(f.cbTypPACS->isHidden());
    EXPECT_FALSE(f.btnPACS->isHidden());
    ASSERT_TRUE(Enabled(f.actPACS));
    f.actPACS->trigger();
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://viewer.local/s?id=50"}));
    Exec("UPDATE HISTORIA SET DANE = ? WHERE KLUCZ = 50",
         {Variant(std::string("[Vuvidir]\r\nLink=file:///usr/bin/xterm\r\n"))});
    // The row was changed directly in the database, so it has to be read again before the form can
    // see the new link.
    office_->dmHistoria().HistoriaOtworz(50);
    f.actPACS->trigger();
    EXPECT_EQ(answers_->errors.back(), "Nieprawidłowy adres zdjęcia");
    // The count is still 1 from the first address, so the file address was reported as an error
    // and never reached the opener.
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(Value("SELECT DANE FROM HISTORIA WHERE KLUCZ = 50").AsString(),
              "[Vuvidir]\r\nLink=file:///usr/bin/xterm\r\n");
    // The print button of a subclass moves the buttons down.
    const int top = f.pnlProcedura->layout()->contentsMargins().top();
    f.SetDrukowanie(true);
    EXPECT_EQ(f.pnlProcedura->layout()->contentsMargins().top(), top + 30);
}

TEST_F(RecordTemplate, WithoutDefinitionsThereIsNoPicture)
{
    // The record still has TYPPACS ALTRS and a link, but unit 11 defines no kinds, so what the
    // unit defines decides and not what the record holds.
    RecordForm& f = Open(11);
    EXPECT_TRUE(f.cbTypPACS->isHidden());
    EXPECT_TRUE(f.btnPACS->isHidden());
    EXPECT_FALSE(Enabled(f.actPACS)) << "the row's kind is not defined here";
}

} // namespace
