// The entitlement periods of a stay driven offscreen over a database made by
// the updater's scripts, with recording generators: the question and its
// warning, the period dialog's dates kept for the generation and for a new
// period, the old periods deleted also when nothing is generated, the
// messages of the clinic visit and of the hospital stay, a failure rolling
// the deletion back, and the NFZ panel of the hospital stay.
#include "support/QtTestApp.h"

#include "QelActions.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dRuchSzpitalny.h"
#include "dSwiadczeniaPacjenta.h"
#include "fUprawnieniaDodatkowe.h"
#include "oDaneWizyty.h"
#include "oSzpitala.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QGroupBox>
#include <QMenu>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Runs the form with the list of entitlement periods against a real test database, with the
// generators and the period dialog replaced by recording lambdas. A test builds the visit object
// with Obiekt, may add rows with Okres, then opens the form with Otworz, which needs that object.
// The lambdas read their results from fixture flags at the moment of the call, so a test may
// change the outcome after the form is open. The checks compare the recorded calls and messages
// with the rows left in the table and in the grid. This day is the one the caller hands in for
// both ends of the period.
const TDateTime kDzien = EncodeDate(2026, 3, 10);

// One recorded call of a generator. The field wizyta and the date wypis stay 0 for "swiadczen",
// whose signature carries neither.
struct Wywolanie {
    std::string generator;
    std::int64_t pobyt, wizyta;
    TDateTime przyjecie, wypis;
};

// Owns the object and the form and keeps the global environment and interaction it replaced, so
// that TearDown can put them back for the next test.
class UprawnieniaDodatkowe : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base goes first, because system_, db_ and work_ used below come from it.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The setter hands back the environment in force until now; it is kept only to be restored
        // in TearDown.
        environment_ = SetFormEnvironment(
            std::make_shared<test::TestFormEnvironment>(std::make_shared<test::WorkRunner>(db_->Db(), work_), true));
        // A stand-by script for tests that ask nothing. Tests that reach the question install
        // their own before they open the form.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        interaction_ = SetUserInteraction(answers_);
        // Key 1 is the patient that Obiekt opens and that Okres writes into each period.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, KASACHORYCH) VALUES "
             "(1, 'Kowalski', 'Jan', '80010112357', '07')");
        // The default fund is the same code as the patient's KASACHORYCH above.
        variables_.WriteAsString("Domyslne", "KCh", "07");
    }
    void TearDown() override
    {
        // The form goes before the object, as it was given a bare pointer to it, and both go
        // before the system the object was built on is withdrawn.
        form_.reset();
        obj_.reset();
        SetUserInteraction(interaction_);
        SetFormEnvironment(environment_);
        SetDmSystem(nullptr);
    }

    // A clinic visit 2 of stay 500, or the hospital stay 600.
    void Obiekt(const std::string& rodzaj)
    {
        // The context holds pointers to the fixture's parameter lists, so those lists must outlive
        // the object built from it.
        KontekstWizyty k;
        k.Variables = &variables_;
        k.Formats = &formats_;
        // A fixed clock keeps the result independent of the day of the run: 0.4 of a day is 09:36
        // on 10 March 2026.
        k.Zegar = [] { return kDzien + 0.4; };
        if (rodzaj == "S") {
            // The hospital object is kept through a pointer to its base class, and its visit
            // number is 0. Assigning to obj_ destroys the previous object, so a form still using
            // that one must be closed first.
            obj_ = std::make_unique<TobjSzpitala>(*system_, k);
            obj_->UstawPacjentaPobytWizyte(1, 600, 0);
        } else {
            obj_ = std::make_unique<TobjDaneWizyty>(*system_, k);
            // One class serves the other kinds of object, so the kind is written into it here; the
            // tests use "P".
            obj_->FRodzajObiektu = rodzaj;
            obj_->UstawPacjentaPobytWizyte(1, 500, 2);
        }
        obj_->dmPacjenci().PacjenciOtworz(1);
    }
    void Okres(std::int64_t pobyt, std::int64_t wizyta, int lp, TDateTime od, TDateTime doDnia)
    {
        // The key is put together from the arguments: stay 500, visit 2, position 1 gives 50021,
        // and stay 600, visit 0, position 2 gives 60002. It stays unique as long as the visit and
        // the position have one digit each.
        Exec("INSERT INTO UPRAWNIENIA (KLUCZ, POBYT, WIZYTA, NUMER, LP, PACJENT, DOK_UBEZP_TYP_INSTYTUCJI, "
             "DOK_UBEZP_POCZATEK, DOK_UBEZP_KONIEC) VALUES (?, ?, ?, ?, ?, 1, 'N', ?, ?)",
             {Variant(pobyt * 100 + wizyta * 10 + lp), Variant(pobyt), Variant(wizyta), Variant(lp), Variant(lp),
              Variant::FromDateTime(od), Variant::FromDateTime(doDnia)});
    }
    std::int64_t Okresow(std::int64_t pobyt)
    {
        // Counts in the table itself and over all visits of the stay, so it shows what was really
        // committed or rolled back, whatever the grid displays.
        return Value("SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = ?", {Variant(pobyt)}).AsInteger();
    }
    TfrmUprawnieniaDodatkowe& Otworz(bool edycja = true)
    {
        // Opens a new form on the current object. The arguments and the three replaced callbacks
        // are all in place before it is shown.
        form_ = std::make_unique<TfrmUprawnieniaDodatkowe>();
        // The actions get the runner of the environment installed in SetUp.
        form_->ActionList()->SetTransactionRunner(CurrentFormEnvironment()->Runner());
        form_->SetParamObject(obj_.get());
        // Both dates are the same whole day, 10 March, while the dialog's answer is 1 January to
        // 28 February. A date taken from the wrong source therefore cannot match by chance.
        form_->SetArguments({Arg(edycja), Arg(static_cast<int>(kDzien)), Arg(static_cast<int>(kDzien))});
        form_->Install();
        form_->UprawnieniaPobytu = [this](TobjDaneWizyty&, TdmSwiadczeniaPacjenta&,
                                          const GenerowanieUprawnienPobytu& g) {
            // The call is recorded before the failure is raised, so a failed attempt is seen in
            // the list too.
            wywolania_.push_back({"pobytu", g.pobyt, g.wizyta, g.przyjecie, g.wypis});
            if (awaria_)
                throw Error("Błąd odczytu e-WUŚ");
            return pobytu_;
        };
        form_->UprawnieniaZeSwiadczen = [this](TobjDaneWizyty&, TdmSwiadczeniaPacjenta&, std::int64_t,
                                               std::int64_t pobyt, TDateTime przyjecie) {
            // This generator is given no visit and no end date, hence the two zeros in the record.
            // Its first number is not recorded.
            wywolania_.push_back({"swiadczen", pobyt, 0, przyjecie, 0});
            return zeSwiadczen_;
        };
        form_->WybierzOkres = [this](TDateTime& od, TDateTime& doDnia) {
            // The dates arrive holding the period the form offers and leave holding the chosen
            // one, so the offer has to be noted before they are overwritten.
            oferowane_.push_back({od, doDnia});
            // The dates are overwritten even when the dialog is about to answer "cancelled". The
            // form must therefore drop them itself on false, which the test of the cancelled
            // dialog relies on.
            od = wybranyPoczatek_;
            doDnia = wybranyKoniec_;
            return okresWybrany_;
        };
        form_->show();
        return *form_;
    }

    // Members are destroyed in reverse order: the form, then the object, then the lists the
    // object's context points to. Keep this order when adding fields.
    TQelParamList variables_, formats_;
    std::shared_ptr<FormEnvironment> environment_;
    std::shared_ptr<ScriptedInteraction> answers_;
    std::shared_ptr<UserInteraction> interaction_;
    std::unique_ptr<TobjDaneWizyty> obj_;
    std::unique_ptr<TfrmUprawnieniaDodatkowe> form_;
    std::vector<Wywolanie> wywolania_;
    std::vector<std::pair<TDateTime, TDateTime>> oferowane_;
    // By default neither generator produces anything, nothing fails and the dialog is accepted.
    bool pobytu_ = false, zeSwiadczen_ = false, awaria_ = false, okresWybrany_ = true;
    TDateTime wybranyPoczatek_ = EncodeDate(2026, 1, 1), wybranyKoniec_ = EncodeDate(2026, 2, 28);
};

// The two rows differ only in the visit, 2 and 3, so one row in the grid proves that the list is
// narrowed to the visit and not just to the stay.
TEST_F(UprawnieniaDodatkowe, TheLayoutOfTheList)
{
    Obiekt("P");
    Okres(500, 2, 1, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31));
    Okres(500, 3, 1, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31));
    auto& form = Otworz();
    EXPECT_EQ(form.windowTitle(), QString("Wykaz uprawnień pacjenta"));
    EXPECT_EQ(form.lblPesel->text(), QString("80010112357"));
    TQelGridModel& m = form.Wykaz->Model();
    std::vector<std::string> tytuly;
    for (int c = 0; c < m.columnCount(); ++c)
        tytuly.push_back(m.headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(tytuly, (std::vector<std::string>{"Początek", "Koniec", "Płatnik", "Uprawnienia", "Dokument"}));
    EXPECT_EQ(m.rowCount(), 1) << "the periods of the visit only";
    std::vector<std::string> przyciski, menu;
    for (TQelCustomAction* a : std::initializer_list<TQelCustomAction*>{form.actZapisz, form.actAnuluj, form.actNowe,
                                                                       form.actUsun, form.actEWUS})
        przyciski.push_back(a->text().toStdString());
    EXPECT_EQ(przyciski, (std::vector<std::string>{"&Zapisz", "&Anuluj", "&Nowe", "Usuń", "e-WUŚ"}));
    // Separators have no text and are left out. The menu starts with generation, unlike the row of
    // buttons, where it comes last.
    for (QAction* a : form.pmUprawnienia->actions())
        if (!a->isSeparator())
            menu.push_back(a->text().toStdString());
    EXPECT_EQ(menu, (std::vector<std::string>{"Generowanie uprawnień z danych e-WUŚ / oświadczeń",
                                              "&Nowe uprawnienie", "&Zapisz zmiany", "&Anuluj zmiany",
                                              "Usuń uprawnienie"}));
    EXPECT_EQ(form.pnlUprawnienia->title(), QString("Uprawnienia"));
    // Browsing with a row: a new one, deletion and generation are offered.
    const std::vector<bool> stany{form.actZapisz->isEnabled(), form.actAnuluj->isEnabled(),
                                  form.actNowe->isEnabled(), form.actUsun->isEnabled(), form.actEWUS->isEnabled()};
    // In the order save, cancel, new, delete, generate: with nothing being edited there is nothing
    // to save or cancel.
    EXPECT_EQ(stany, (std::vector<bool>{false, false, true, true, true}));
}

// The caller's refusal to edit leaves only looking.
TEST_F(UprawnieniaDodatkowe, WithoutTheCallersEditNothingChanges)
{
    Obiekt("P");
    // A row is needed here. With an empty list a disabled deletion would not show that the
    // caller's refusal is the cause.
    Okres(500, 2, 1, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31));
    auto& form = Otworz(false);
    EXPECT_FALSE(form.actNowe->isEnabled());
    EXPECT_FALSE(form.actUsun->isEnabled());
    EXPECT_FALSE(form.actEWUS->isEnabled());
}

// Generation: one message a line, the first only for a clinic visit; the
// old periods go also when nothing is generated; the generators get the
// dates chosen in the dialog.
TEST_F(UprawnieniaDodatkowe, GenerationMessagesAndTheOldPeriodsDeleted)
{
    // The kind of object and what each generator returns, then the calls and messages expected
    // from them.
    struct Przypadek {
        const char* rodzaj;
        bool pobytu, zeSwiadczen;
        std::vector<std::string> generatory;
        std::vector<std::string> komunikaty;
    };
    // When both generators of a hospital stay return false, the two texts come as one message
    // joined by a line feed, not as two messages. For "P" the second generator is not called at
    // all.
    const Przypadek przypadki[] = {
        {"P", false, false, {"pobytu"}, {"Brak danych e-WUŚ / oświadczeń"}},
        {"P", true, false, {"pobytu"}, {}},
        {"S", false, false, {"pobytu", "swiadczen"},
         {"Brak danych e-WUŚ / oświadczeń\nBrak e-WUŚ dla świadczeń sprzed przyjęcia do szpitala"}},
        {"S", true, false, {"pobytu", "swiadczen"}, {"Brak e-WUŚ dla świadczeń sprzed przyjęcia do szpitala"}},
        {"S", true, true, {"pobytu", "swiadczen"}, {}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.rodzaj) + (p.pobytu ? " +" : " -") + (p.zeSwiadczen ? "+" : "-"));
        const std::int64_t pobyt = std::string(p.rodzaj) == "S" ? 600 : 500;
        const std::int64_t wizyta = pobyt == 600 ? 0 : 2;
        // The cases share one database, so each starts from exactly two periods, written before
        // the form opens and reads them.
        Exec("DELETE FROM UPRAWNIENIA");
        Okres(pobyt, wizyta, 1, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 15));
        Okres(pobyt, wizyta, 2, EncodeDate(2026, 3, 16), EncodeDate(2026, 3, 31));
        Obiekt(p.rodzaj);
        pobytu_ = p.pobytu;
        zeSwiadczen_ = p.zeSwiadczen;
        wywolania_.clear();
        oferowane_.clear();
        // A new script for each case, because the messages gather in it. Its single true is the
        // Yes to the question about generating.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true}, false);
        SetUserInteraction(answers_);
        auto& form = Otworz();
        ASSERT_TRUE(form.actEWUS->Execute());
        // One offer is expected, with the caller's dates. The form is new in each pass, so a
        // period chosen in an earlier pass is not carried over.
        EXPECT_EQ(oferowane_, (std::vector<std::pair<TDateTime, TDateTime>>{{kDzien, kDzien}}));
        std::vector<std::string> generatory;
        for (const Wywolanie& w : wywolania_) {
            generatory.push_back(w.generator);
            EXPECT_EQ(w.pobyt, pobyt);
            // The visit is 2 for the clinic and 0 for the hospital stay; for "swiadczen" the
            // recorder itself puts 0.
            EXPECT_EQ(w.wizyta, w.generator == "pobytu" ? wizyta : 0);
            EXPECT_EQ(w.przyjecie, wybranyPoczatek_);
            if (w.generator == "pobytu") {
                EXPECT_EQ(w.wypis, wybranyKoniec_);
            }
        }
        EXPECT_EQ(generatory, p.generatory);
        EXPECT_EQ(answers_->infos, p.komunikaty);
        // The replaced generators insert no rows, so none are left even in the cases where they
        // return true.
        EXPECT_EQ(Okresow(pobyt), 0) << "the deletion is committed whatever was generated";
        EXPECT_EQ(form.Wykaz->Model().rowCount(), 0);
        // The form keeps the text it has shown, and an empty one when there was nothing to say.
        EXPECT_EQ(form.Bledy(), p.komunikaty.empty() ? std::string() : p.komunikaty.front());
        // The next pass replaces obj_, and the form still points to it, so the form is closed
        // first.
        form_.reset();
    }
}

TEST_F(UprawnieniaDodatkowe, TheQuestionWarnsOfAFullListAndNoKeepsIt)
{
    struct Przypadek {
        bool pelny;
        std::string pytanie;
    };
    // The texts are compared character by character, including the line feed that stands before
    // the carriage return. The warning is put in front of the plain question and does not replace
    // it.
    const Przypadek przypadki[] = {
        {false, "Czy generować uprawnienia z danych e-WUŚ / oświadczeń ?"},
        {true, "UWAGA\n\r\n\rWykaz uprawnień nie jest pusty i zostanie usunięty\n\r"
               "Czy generować uprawnienia z danych e-WUŚ / oświadczeń ?"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.pelny);
        Exec("DELETE FROM UPRAWNIENIA");
        if (p.pelny)
            Okres(500, 2, 1, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 31));
        Obiekt("P");
        // The single false is the No to the question.
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, false);
        SetUserInteraction(answers_);
        wywolania_.clear();
        oferowane_.clear();
        auto& form = Otworz();
        form.actEWUS->Execute();
        EXPECT_EQ(answers_->questions, (std::vector<std::string>{p.pytanie}));
        EXPECT_TRUE(oferowane_.empty()) << "No asks for no period";
        EXPECT_TRUE(wywolania_.empty());
        // Checked in the table and in the grid: the one period of the full case survives both.
        EXPECT_EQ(Okresow(500), p.pelny ? 1 : 0);
        EXPECT_EQ(form.Wykaz->Model().rowCount(), p.pelny ? 1 : 0);
        EXPECT_EQ(form.Poczatek(), kDzien);
        form_.reset();
    }
}

// A cancelled period dialog stops as silently; a failing generator rolls
// the deletion back and the list is read again.
TEST_F(UprawnieniaDodatkowe, ACancelledDialogOrAFailureKeepsTheList)
{
    Obiekt("P");
    Okres(500, 2, 1, EncodeDate(2026, 3, 1), EncodeDate(2026, 3, 15));
    Okres(500, 2, 2, EncodeDate(2026, 3, 16), EncodeDate(2026, 3, 31));
    // Two answers, because each of the two runs below asks its question again.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true, true}, false);
    SetUserInteraction(answers_);
    auto& form = Otworz();
    // The dialog now answers "cancelled" but still writes 1 January into the start date, so the
    // check of Poczatek shows that the form ignores it.
    okresWybrany_ = false;
    form.actEWUS->Execute();
    EXPECT_TRUE(wywolania_.empty());
    EXPECT_EQ(form.Poczatek(), kDzien) << "a cancelled dialog keeps the period handed in";
    // The same form goes on: the dialog is accepted this time, and the generator fails after the
    // old periods were deleted.
    okresWybrany_ = true;
    awaria_ = true;
    try {
        form.actEWUS->Execute();
        // Reached only when nothing was thrown. It marks the test as failed and lets it go on to
        // the checks below.
        ADD_FAILURE() << "the generator's failure must come through";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Błąd odczytu e-WUŚ");
    }
    // Both rows are back in the table, so the deletion belonged to the same transaction as the
    // failed generation.
    EXPECT_EQ(Okresow(500), 2);
    EXPECT_EQ(form.Wykaz->Model().rowCount(), 2) << "the list is read again after the rollback";
    EXPECT_TRUE(answers_->infos.empty());
}

// After a generation for another period, a new period typed by hand takes
// the period chosen in the dialog, not the caller's.
TEST_F(UprawnieniaDodatkowe, ANewPeriodTakesThePeriodChosenInTheDialog)
{
    Obiekt("P");
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true}, false);
    SetUserInteraction(answers_);
    auto& form = Otworz();
    ASSERT_TRUE(form.actNowe->Execute());
    // A reference into the open form, used until the end of the test, so the form must not be
    // closed in between.
    TQelClientDataSet& u = form.Swiadczenia().Uprawnienia;
    // Before any generation the new row takes the caller's day at both ends, and its stay and
    // visit come from the object.
    EXPECT_EQ(FieldDate(u, "DOK_UBEZP_POCZATEK"), kDzien);
    EXPECT_EQ(FieldDate(u, "DOK_UBEZP_KONIEC"), kDzien);
    EXPECT_EQ(FieldWhole(u, "POBYT"), 500);
    EXPECT_EQ(FieldWhole(u, "WIZYTA"), 2);
    EXPECT_TRUE(form.actZapisz->isEnabled());
    EXPECT_FALSE(form.actNowe->isEnabled());
    // The unsaved row is given up before the generation starts.
    ASSERT_TRUE(form.actAnuluj->Execute());
    pobytu_ = true;
    ASSERT_TRUE(form.actEWUS->Execute());
    ASSERT_TRUE(form.actNowe->Execute());
    // The same action now gives 1 January to 28 February where it gave 10 March before.
    EXPECT_EQ(FieldDate(u, "DOK_UBEZP_POCZATEK"), wybranyPoczatek_);
    EXPECT_EQ(FieldDate(u, "DOK_UBEZP_KONIEC"), wybranyKoniec_);
}

TEST_F(UprawnieniaDodatkowe, TheNfzPanelOnlyForTheHospitalStayWithItsTexts)
{
    Obiekt("P");
    // Visibility is asked relative to the form, so only the panel's own state and that of the
    // parents in between count.
    EXPECT_FALSE(Otworz().pnlBledyNFZ->isVisibleTo(form_.get()));
    form_.reset();

    // The movement record of stay 600, with an admission at 07:12 (0.3 of a day).
    Exec("INSERT INTO DANERUCHUSZPITALNEGO (KLUCZ, POBYT, PACJENT, PRZ_DATA) VALUES (700, 600, 1, ?)",
         {Variant::FromDateTime(kDzien + 0.3)});
    Obiekt("S");
    // The downcast holds because Obiekt("S") has just made a TobjSzpitala.
    auto& szpital = static_cast<TobjSzpitala&>(*obj_);
    // The record is loaded into the object's own data set before the form is opened on it.
    szpital.dmRuchSzpitalny().DaneRuchuSzpitalnego.QuickExecSQL(
        "SELECT * FROM DaneRuchuSzpitalnego WHERE Klucz = ?", {}, {Variant(700)});
    // Two separate texts, which the panel is expected to join with a line feed, the patient's
    // first.
    szpital.OpisBledowDlaNFZ_pacjent = "Brak numeru PESEL";
    szpital.OpisBledowDlaNFZ_wizyta = "Brak rozpoznania zasadniczego";
    auto& form = Otworz();
    EXPECT_TRUE(form.pnlBledyNFZ->isVisibleTo(&form));
    EXPECT_EQ(form.pnlBledyNFZ->title(), QString(" Błędy/uwagi pobytu dla NFZ"));
    EXPECT_EQ(form.mmBledyNFZ->toPlainText(), QString("Brak numeru PESEL\nBrak rozpoznania zasadniczego"));
    EXPECT_EQ(form.edOpisStatusuNFZ->text(), QString("Pobyt nie był wysyłany do NFZ"));
    EXPECT_EQ(form.edProblemNFZ->text(), QString());
    // A set size makes the picture independent of the size the form opens with.
    form.resize(900, 560);
    EXPECT_TRUE(qeltest::SaveScreenshot(&form, "frmUprawnieniaDodatkowe.png"));
}

} // namespace
