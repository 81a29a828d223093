// The vaccination card on a database made by the updater's scripts, opened
// as the patient form opens it (kind "P", the register's patients module
// lent) and as a visit opens it (kind "Z", the clinic visit controller):
// the card made on first opening, the schedule generated from the model
// schedule, adding, removing and registering a vaccination, and its picture.
#include "fKartaSzczepien.h"

#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelErrors.h"
#include "QelForms.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "oVovarevared.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace qel;

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
Variant V(TDateTime t) { return Variant::FromDateTime(t); }

using Environment = qel::test::TestFormEnvironment;

// Fixture for both ways of opening the card. The form gets plain pointers to register_, param_ and
// office_, which the fixture owns, so a test that opens the form a second time deletes the first
// one before calling an Open method again.
class KartaSzczepien : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below use the system_ and db_ that come
        // from it.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The replaced environment and interaction are kept so that TearDown can put them back for
        // the next test.
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        previousInteraction_ = SetUserInteraction(answers_);
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (501, 'Szczepienie DTP', '99.39', 'DTP')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (502, 'Szczepienie WZW B', '99.55', 'WZW')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, DANE) VALUES (10, 'Gabinet szczepień', 'P', "
             "'[Domyslne]\r\n')");
        // Born on 31 December, so 4 months later falls on 30 April 2022, as April has no 31st.
        // That is a Saturday, and the due date moves to Monday 2 May.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA) VALUES "
             "(1, 'Mała', 'Zosia', '21323112345', ?)",
             {V(D(2021, 12, 31))});
        // Born in 1970, so the dates of both active model rows, 1 May and 2 January 1970, have
        // long passed and there is nothing to schedule.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, DATAURODZENIA) VALUES "
             "(2, 'Dorosły', 'Jan', '70010112345', ?)",
             {V(D(1970, 1, 1))});
        // No DATAURODZENIA, so there is no day to count the schedule from and generating must end
        // with an error.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (3, 'Bezdaty', 'Ola')");
        // 4 months (due 2022-05-02 after the weekend) and 1 day of life
        // (already passed on the day the schedule is made); one inactive.
        Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN, UWAGI) "
             "VALUES (11, 'D', 501, 'T', 0, 4, 0, 'dawka 1')");
        // One day after 31 December 2021 is 1 January 2022, before the default opening day of 10
        // January.
        Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
             "VALUES (12, 'D', 502, 'T', 0, 0, 1)");
        // Six months from the birth of patient 1 is still ahead on 10 January 2022, so only
        // AKTYWNE = 'N' keeps this row out of the schedule.
        Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
             "VALUES (13, 'D', 502, 'N', 0, 6, 0)");
    }
    void TearDown() override
    {
        // The form goes first because it works on the modules released below. Some tests have
        // already deleted it, so form_ must read as null by then; deleting null does nothing.
        delete form_.data();
        office_.reset();
        register_.reset();
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }

    // Puts in a new interaction whose errors, infos and questions are empty. Call it after opening
    // the form and before triggering an action, so that LastError(), LastInfo() and the questions
    // show only what that action reported.
    void Answers(std::vector<bool> answers)
    {
        answers_ = std::make_shared<ScriptedInteraction>(std::move(answers));
        SetUserInteraction(answers_);
    }

    // As the patient form opens it: its patients module lent, not modal.
    void OpenForPatient(std::int64_t pacjent, TDateTime today = D(2022, 1, 10))
    {
        register_ = std::make_unique<TdmPacjenci>(*system_);
        register_->SetKluczPacjenta(pacjent);
        // register_ stays the owner; the wrapper only gives the module the name under which the
        // form finds it in param_. Both are made anew on each call, so param_ is pointed at the
        // new wrapper before the form runs.
        lent_ = std::make_unique<ModulNazwany<TdmPacjenci>>(register_.get());
        param_.SetQelObject("dmPacjenci", lent_.get());
        form_ = new TfrmKartaSzczepien();
        // The clock is set before ExecuteForm so that the opening already sees the fixed day. It
        // captures today by value because the form outlives this call.
        form_->Zegar = [today] { return today; };
        FormOptions options;
        options.floating = true;
        options.args = {Arg(std::string("P"))};
        options.paramObject = &param_;
        ExecuteForm(form_, options);
        ASSERT_FALSE(form_.isNull());
        ASSERT_TRUE(form_->Installed()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    }

    // As the procedures screen of a visit opens it: the visit controller.
    void OpenForVisit(std::int64_t pacjent, TDateTime today = D(2022, 1, 10))
    {
        KontekstWizyty k;
        // Formats and Variables are pointers to fixture members declared before office_, so they
        // live longer than the controller that uses them.
        k.Formats = &formats_;
        k.Variables = &variables_;
        k.GrupaUzytkownika = "L";
        office_ = std::make_unique<TobjPrzychodni>(*system_, k);
        office_->SetState("DOZODORLEKARSKI");
        office_->SetZaklad(10);
        office_->SetOsoba(5);
        office_->UserKey = 5;
        // The admission date is the machine's current day, while the form's clock stands at the
        // day passed in. Checks on a registered vaccination therefore should not assume that the
        // two are equal.
        office_->FieldByName("DataPrzyjecia").SetValue(V(Today()));
        office_->FieldByName("OsobaPrzyjmujaca").SetAsInteger(5);
        office_->FieldByName("Dozodor").SetAsInteger(10);
        auto badanie = std::make_unique<TdmHistoria>(*system_);
        // The flag is set while badanie still owns the module; after the move into UstawBadanie
        // the pointer is empty.
        badanie->Historia.QelDataSetCustomState().WriteAsBoolean("STAN", "BADANIE", true);
        office_->UstawBadanie(std::move(badanie));
        office_->UtworzWizyteDozodoru(pacjent, false, 0, 0, false);
        office_->ZapiszPobytDozodoru(false);
        // The patient is also set in the controller's own patients module, since here no register
        // module is lent to the form.
        office_->dmPacjenci().SetKluczPacjenta(pacjent);
        form_ = new TfrmKartaSzczepien();
        form_->Zegar = [today] { return today; };
        FormOptions options;
        options.floating = true;
        options.args = {Arg(std::string("Z"))};
        options.paramObject = office_.get();
        ExecuteForm(form_, options);
        ASSERT_FALSE(form_.isNull());
        ASSERT_TRUE(form_->Installed()) << (answers_->errors.empty() ? "" : answers_->errors.back());
    }

    // Returns the first value of any query as an integer, so it serves for reading a key as well
    // as for COUNT(*).
    std::int64_t Count(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsInteger();
    }
    std::string LastError() const { return answers_->errors.empty() ? std::string() : answers_->errors.back(); }
    std::string LastInfo() const { return answers_->infos.empty() ? std::string() : answers_->infos.back(); }
    // Needs an open form. The reference belongs to that form's module, so fetch it again after the
    // form is deleted and reopened.
    TQelClientDataSet& List() { return form_->dmPacjenci()->Szczepienia; }

    // A vaccination already on the card, registered or planned.
    void Vaccination(std::int64_t zlecenie, std::int64_t pacjent, TDateTime naKiedy, bool registered)
    {
        // The card must already exist, so tests open the form for the patient once before calling
        // this. The rows go straight to the database, and the tests then reopen the form to have
        // them listed.
        const std::int64_t karta = Count("SELECT KLUCZ FROM KARTA_PACJENTA WHERE PACJENT = ? AND TYP = 'S'",
                                         {Variant(pacjent)});
        // STAN is 'W' for a vaccination already done and 'D' for one only planned.
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, PROCEDURA, NA_KIEDY) "
             "VALUES (?, ?, 'E', 'J', ?, 502, ?)",
             {Variant(zlecenie), Variant(pacjent), Variant(std::string(registered ? "W" : "D")), V(naKiedy)});
        // This row ties the order to the card: DOTYCZY holds the order's key, which is also what
        // the tests use to find it in the list.
        Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY) VALUES (?, 'SH', ?)",
             {Variant(karta), Variant(zlecenie)});
        // A registered vaccination also has its procedure in HISTORIA. The key is the order's plus
        // 1000, so order 700 gets 1700 and the two are easy to tell apart.
        if (registered)
            Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZLECENIE, DATA, OSOBA, ZAKLAD, PROCEDURA) "
                 "VALUES (?, ?, ?, ?, 5, 10, 502)",
                 {Variant(zlecenie + 1000), Variant(pacjent), Variant(zlecenie), V(naKiedy)});
    }

    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    TQelParamList formats_, variables_;
    std::unique_ptr<TdmPacjenci> register_;
    std::unique_ptr<ModulNazwany<TdmPacjenci>> lent_;
    TQelOpenDataObject param_;
    std::unique_ptr<TobjPrzychodni> office_;
    FormRef<TfrmKartaSzczepien> form_;
};

TEST_F(KartaSzczepien, FirstOpeningMakesTheCardAndTheScheduleStartsWhereItIsDue)
{
    OpenForPatient(1);
    EXPECT_EQ(form_->windowTitle(), QString("Karta szczepień"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KARTA_PACJENTA WHERE PACJENT = 1 AND TYP = 'S'"), 1)
        << "the empty card is stored at once";
    // rfind with position 0 is a "starts with" check; the text after the name is left open.
    EXPECT_EQ(form_->edNazwImieAdres->text().toStdString().rfind("Mała Zosia", 0), 0u);
    EXPECT_TRUE(form_->actUtworz->isEnabled());
    // Opened for a patient the card cannot register a vaccination.
    EXPECT_TRUE(form_->findChild<QPushButton*>("btnWykonaj")->isHidden());
    EXPECT_FALSE(form_->actWykonaj->isEnabled());

    Answers({true});
    form_->actUtworz->trigger();
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(answers_->questions, std::vector<std::string>{"Czy wygenerować harmonogram szczepień dla pacjenta ?"});
    EXPECT_EQ(LastInfo(), "Harmonogram szczepień wygenerowano");
    // Only the 4-month vaccination: the day-1 one has passed, the inactive
    // row is not in the model schedule.
    ASSERT_EQ(Count("SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = 1"), 1);
    EXPECT_EQ(Value("SELECT NA_KIEDY FROM ZLECENIA WHERE PACJENT = 1").AsDateTime(), D(2022, 5, 2))
        << "2022-04-30 is a Saturday";
    // One string checks six columns: E, J and D are TYP, RODZAJ and STAN, 11 is the key of the
    // model row kept in INNYKLUCZ, then come procedure 501 and the notes copied from the model.
    EXPECT_EQ(Value("SELECT TYP || RODZAJ || STAN || INNYKLUCZ || '/' || PROCEDURA || '/' || UWAGI "
                    "FROM ZLECENIA WHERE PACJENT = 1")
                  .AsString(),
              "EJD11/501/dawka 1");
    // The order is dated by the form's clock, not by the machine's.
    EXPECT_EQ(Value("SELECT DATA FROM ZLECENIA WHERE PACJENT = 1").AsDateTime(), D(2022, 1, 10));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKLADNIKI_KARTYPAC S JOIN ZLECENIA Z ON Z.KLUCZ = S.DOTYCZY "
                    "WHERE S.TYP = 'SH' AND Z.PACJENT = 1"),
              1);
    ASSERT_EQ(List().RecordCount(), 1);
    // The description matches model row 11, with 0 years, 4 months and 0 days.
    EXPECT_EQ(List().FieldByName("OpisTerminu").AsString(), "4 miesiąc życia");
    EXPECT_EQ(form_->edNazwa->text(), QString("Szczepienie DTP"));
    // Once there is a vaccination the schedule is not made again.
    EXPECT_FALSE(form_->actUtworz->isEnabled());
    EXPECT_TRUE(form_->actUsun->isEnabled());

    // A second opening finds the same card.
    delete form_.data();
    OpenForPatient(1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KARTA_PACJENTA WHERE PACJENT = 1"), 1);
    EXPECT_EQ(List().RecordCount(), 1);
}

TEST_F(KartaSzczepien, OpenedAgainItShowsTheCallersCurrentPatient)
{
    OpenForPatient(1);
    Answers({true});
    form_->actUtworz->trigger();
    ASSERT_EQ(List().RecordCount(), 1);
    // Only the lent module moves to another patient. The same form is then executed again, without
    // being deleted, and must read the patient afresh.
    register_->SetKluczPacjenta(2);
    FormOptions options;
    options.floating = true;
    options.args = {Arg(std::string("P"))};
    options.paramObject = &param_;
    ExecuteForm(form_, options);
    EXPECT_EQ(form_->Pacjent, 2);
    EXPECT_EQ(form_->dmPacjenci()->KartaPacjenta.FieldByName("PACJENT").AsInteger(), 2);
    // One card for each patient: the second execution made a card for patient 2 and left the first
    // one alone.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM KARTA_PACJENTA WHERE TYP = 'S'"), 2);
    EXPECT_TRUE(List().IsEmpty()) << "the first patient's vaccinations are gone";
    EXPECT_TRUE(form_->actUtworz->isEnabled());
}

TEST_F(KartaSzczepien, GeneratingIsRefusedOrEndsEmptyBeforeAnythingIsWritten)
{
    struct {
        std::int64_t pacjent;
        bool noModel;
        std::vector<bool> answers;
        const char* error;
        const char* info;
    } const cases[] = {
        {3, false, {true}, "Brak daty urodzenia pacjenta", ""},
        {1, true, {true}, "Brak wzorcowego harmonogramu szczepień", ""},
        {1, false, {false}, "", ""},   // the question answered No
        {2, false, {true}, "", "Brak danych do harmonogramu szczepień"},
    };
    for (const auto& c : cases) {
        // Switches off the whole model for this case. Afterwards row 13 is left out of the
        // restoring update because it was inactive from the start.
        if (c.noModel)
            Exec("UPDATE HARMONOGRAM_SZCZEPIEN SET AKTYWNE = 'N'");
        OpenForPatient(c.pacjent);
        Answers(c.answers);
        form_->actUtworz->trigger();
        EXPECT_EQ(LastError(), c.error) << c.pacjent;
        EXPECT_EQ(LastInfo(), c.info) << c.pacjent;
        // Counts the orders of all patients. As no case may write one, the count stays 0 through
        // the whole loop.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM ZLECENIA"), 0) << c.pacjent;
        EXPECT_TRUE(List().IsEmpty());
        if (c.noModel)
            Exec("UPDATE HARMONOGRAM_SZCZEPIEN SET AKTYWNE = 'T' WHERE KLUCZ <> 13");
        delete form_.data();
    }
}

TEST_F(KartaSzczepien, ARegisteredVaccinationIsNeitherRemovedNorEditedButAPlannedOneIs)
{
    // Opened only to have the card made, which Vaccination() looks up.
    OpenForPatient(1);
    Vaccination(700, 1, D(2022, 2, 1), true);
    Vaccination(701, 1, D(2022, 3, 1), false);
    delete form_.data();
    OpenForVisit(1);
    ASSERT_EQ(List().RecordCount(), 2);
    ASSERT_TRUE(List().Locate("DOTYCZY", {Variant(700)}));
    // Moving in the list is followed by an explicit refresh, so the checks below see the action
    // states for the row just located.
    form_->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(form_->actUsun->isEnabled());
    EXPECT_FALSE(form_->actWykonaj->isEnabled());
    // Either way of blocking the due date is accepted, read-only or disabled.
    EXPECT_TRUE(form_->edNaKiedy->isReadOnly() || !form_->edNaKiedy->isEnabled());
    EXPECT_TRUE(form_->mmUwagiZlecenia->isReadOnly());
    EXPECT_EQ(form_->dmZlecenia()->KluczZlecenia(), 700) << "the order follows the list";

    ASSERT_TRUE(List().Locate("DOTYCZY", {Variant(701)}));
    form_->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(form_->mmUwagiZlecenia->isReadOnly());
    ASSERT_TRUE(form_->actUsun->isEnabled());
    EXPECT_TRUE(form_->actWykonaj->isEnabled());
    Answers({true});
    form_->actUsun->trigger();
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(answers_->questions, std::vector<std::string>{"Czy usunąć szczepienie z harmonogramu ?"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = 701"), 0);
    // The link on the card must go together with the order, or the card would point to an order
    // that no longer exists.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM SKLADNIKI_KARTYPAC WHERE DOTYCZY = 701"), 0);
    EXPECT_EQ(List().RecordCount(), 1);
}

TEST_F(KartaSzczepien, RegisteringFromAVisitWritesTheProcedureAndTheDoneOrderTogether)
{
    OpenForPatient(1);
    Vaccination(701, 1, D(2022, 3, 1), false);
    Vaccination(702, 1, D(2022, 4, 1), false);
    delete form_.data();
    OpenForVisit(1);
    ASSERT_TRUE(form_->findChild<QPushButton*>("btnWykonaj")->isVisibleTo(form_.data()));

    // The order went away meanwhile: nothing of the registration stays.
    ASSERT_TRUE(List().Locate("DOTYCZY", {Variant(702)}));
    form_->ActionList()->UpdateFormState(true, false);
    // Deleted behind the form's back: the list still shows 702, so the action is enabled and fails
    // only while registering.
    Exec("DELETE FROM ZLECENIA WHERE KLUCZ = 702");
    Answers({true});
    form_->actWykonaj->trigger();
    EXPECT_EQ(LastError(), "Brak zlecenia szczepienia");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE ZLECENIE = 702"), 0) << "rolled back with the order";

    // The same form is used again, which shows that a failed registration does not block the next
    // one.
    ASSERT_TRUE(List().Locate("DOTYCZY", {Variant(701)}));
    form_->ActionList()->UpdateFormState(true, false);
    Answers({true});
    form_->actWykonaj->trigger();
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(answers_->questions, std::vector<std::string>{"Czy zarejestrować wykonanie szczepienia ?"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM HISTORIA WHERE ZLECENIE = 701 AND PROCEDURA = 502 AND PACJENT = 1"), 1);
    EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 701").AsString(), "W");
    EXPECT_EQ(Value("SELECT WYK_ZAKLAD FROM ZLECENIA WHERE KLUCZ = 701").AsInteger(), 10);
    // The order takes its date from the procedure written with it, so the two columns are compared
    // with each other and not with a fixed day.
    EXPECT_EQ(Value("SELECT WYK_DATA FROM ZLECENIA WHERE KLUCZ = 701").AsDateTime(),
              Value("SELECT DATA FROM HISTORIA WHERE ZLECENIE = 701").AsDateTime());
    EXPECT_FALSE(form_->isVisible()) << "the form closes after the registration";
}

TEST_F(KartaSzczepien, ASingleVaccinationIsAddedForToday)
{
    OpenForPatient(1, D(2022, 1, 10));
    // Stands in for the procedure picker; key 0 means that nothing was chosen, and no order may be
    // made.
    form_->WyborProcedury = [] { return std::int64_t(0); };
    form_->actNowe->trigger();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ZLECENIA"), 0) << "nothing chosen";
    form_->WyborProcedury = [] { return std::int64_t(502); };
    form_->actNowe->trigger();
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(Value("SELECT NA_KIEDY FROM ZLECENIA WHERE PROCEDURA = 502").AsDateTime(), D(2022, 1, 10));
    // An order added by hand comes from no model row, so INNYKLUCZ is null and the description of
    // the term checked below is empty.
    EXPECT_TRUE(Value("SELECT INNYKLUCZ FROM ZLECENIA WHERE PROCEDURA = 502").IsNull());
    ASSERT_EQ(List().RecordCount(), 1);
    EXPECT_EQ(List().FieldByName("OpisTerminu").AsString(), "");

    // The due date and the notes are saved with the card's notes.
    TQelClientDataSet& z = form_->dmZlecenia()->Zlecenia;
    // An unsaved edit of the order locks adding and the list, so the user cannot leave the row
    // before saving. Saving unlocks the list again.
    z.Edit();
    z.FieldByName("NA_KIEDY").SetAsDateTime(D(2022, 2, 1));
    form_->ActionList()->UpdateFormState(true, false);
    EXPECT_TRUE(form_->actZapisz->isEnabled());
    EXPECT_FALSE(form_->actNowe->isEnabled());
    EXPECT_FALSE(form_->grdSzczepienia->isEnabled());
    form_->actZapisz->trigger();
    ASSERT_EQ(LastError(), "");
    EXPECT_EQ(Value("SELECT NA_KIEDY FROM ZLECENIA WHERE PROCEDURA = 502").AsDateTime(), D(2022, 2, 1));
    EXPECT_TRUE(form_->grdSzczepienia->isEnabled());

    // The picture is taken only when the variable is set, so an ordinary run writes no file.
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        form_->resize(900, 600);
        EXPECT_TRUE(qeltest::SaveScreenshot(form_.data(), "frmKartaSzczepien.png"));
    }
}

} // namespace
