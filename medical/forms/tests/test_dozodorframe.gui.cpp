// The office frame on a database made by the updater's scripts: opened by a
// click on a visit printed outside the office window, its four forms docked
// once, the visit form with its basic data, the rights of an office of group
// "D", closing and re-reading refused while something is edited, and the
// state handler's status line and errors.
#include "fDozodorFrame.h"

#include "QelActions.h"
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "fDozodor.h"
#include "fPacjenci.h"
#include "fProceduryDozodoru.h"
#include "fSwiadczeniaDozodoru.h"
#include "oVovarevared.h"
#include "prnZestawieniaDozodoru.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/WorkRunner.h"

#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

using Environment = qel::test::TestFormEnvironment;

// Fixture that opens the office frame the way the registration desk does and drives it against a
// seeded register database. SetUp installs a test environment of rights and scripted user answers,
// and registers a factory that builds frames on srodowisko_. A test calls Zestawienie() first and
// usually Klik() next, with Otwarta() finding the frame among the open forms. From there the tests
// change rights, datasets or arguments and call FormActivate() or TimerTimer() by hand instead of
// waiting for the timer. What the frame and the printout report is collected in log_, answers_ and
// handed_.
class Ramka : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class runs first because system_, db_ and work_ are used right below.
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        environment_ = std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_));
        // Rights are keyed by tab and form. A test that needs other rights changes this map before
        // it opens the frame.
        environment_->rights["DOZODORY/WIZYTY"] = "NEW";
        environment_->rights["MEDYCYNA/PACJENCI"] = "EDIT";
        previousEnvironment_ = SetFormEnvironment(environment_);
        previousInteraction_ = SetUserInteraction(answers_);
        // Person 5 is both the user in srodowisko_ and the PRZ_OSOBA of the visits, so
        // OsobaPrzyjmujaca reads back as 5.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia A', 'P')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (30, 'Pracownia USG', 'D')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (1, 'Kowalski', 'Jan', '80010100001')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (2, 'Nowak', 'Anna', '90010100002')");
        // Visits 101 and 102 share office 10 but differ in patient and day, so a re-read shows in
        // the frame. Visit 103 lies in office 30, the one of group "D".
        Wizyta(101, 1, 10, "2026-12-03");
        Wizyta(102, 2, 10, "2026-12-04");
        Wizyta(103, 1, 30, "2026-12-05");
        srodowisko_.System = system_.get();
        srodowisko_.Kontekst.Formats = &formats_;
        srodowisko_.Kontekst.Params = &params_;
        srodowisko_.Kontekst.GrupaUzytkownika = "L";
        srodowisko_.Kontekst.Log = [this](const std::string& l) { log_.push_back(l); };
        srodowisko_.Uzytkownik = 5;
        srodowisko_.NazwaUzytkownika = "Lis Ewa";
        // The lambda captures this fixture, so the factory must be unregistered before the fixture
        // is gone.
        RegisterFormFactory("TfrmDozodorFrame", [this] { return new TfrmDozodorFrame(srodowisko_); });
    }
    // Goes in reverse: frames and the printout first, while system_ and srodowisko_ still exist,
    // then the factory and the global hooks, and the database last.
    void TearDown() override
    {
        // A frame frees its docked forms with it.
        std::vector<QPointer<TqelForm>> ramki;
        // The frames are gathered before the first one is deleted, so that OpenForms() cannot
        // change under the loop. A QPointer whose frame has already gone is null, and deleting
        // null does nothing.
        for (TqelForm* f : OpenForms())
            if (qobject_cast<TfrmDozodorFrame*>(f))
                ramki.emplace_back(f);
        for (const auto& f : ramki)
            delete f.data();
        printout_.reset();
        UnregisterFormFactory("TfrmDozodorFrame");
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
        RegisterDatabaseTest::TearDown();
    }
    // Adds a stay and its single visit. The date must be a plain yyyy-mm-dd, as a time is appended
    // to it, and must fall in 2026, as ROK is fixed.
    void Wizyta(int id, int pacjent, int zaklad, const char* data)
    {
        // Visit 101 gets stay 1101, which is the middle part of the click tag "1;1101;1".
        const int pobyt = id + 1000;
        Exec("INSERT INTO POBYTY (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ZAKLAD) VALUES (?, ?, 'A', ?, ?)",
             {Variant(pobyt), Variant(pacjent), Variant(std::string(data)), Variant(zaklad)});
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA) "
             "VALUES (?, ?, 1, ?, ?, 2026, ?, ?, 5)",
             {Variant(id), Variant(pobyt), Variant(pacjent), Variant(zaklad), Variant(id),
              Variant(std::string(data) + " 09:00:00")});
    }
    // The printout as the registration desk has it: a click opens the frame.
    TprnZestawieniaDozodoru& Zestawienie()
    {
        // A second call would replace the printout, so an earlier returned reference must not be
        // kept.
        printout_ = std::make_unique<TprnZestawieniaDozodoru>();
        printout_->UstawSystem(*system_);
        printout_->SetArguments({std::string("RPR")});
        printout_->SetUserRights();
        printout_->Install();
        printout_->GrupaZakladuProgramu = "R";
        // Counts visits passed to the callback. It stays at 0 when the click opens the frame
        // itself.
        printout_->OnNotModalOK = [this](TqelForm&) { ++handed_; };
        return *printout_;
    }
    // Returns null when no frame is open, which is how a test shows that a refused click left
    // nothing behind.
    TfrmDozodorFrame* Otwarta()
    {
        for (TqelForm* f : OpenForms())
            if (auto* r = qobject_cast<TfrmDozodorFrame*>(f))
                return r;
        return nullptr;
    }
    // Opened by the click; the first activation as the window system gives it.
    TfrmDozodorFrame& Klik(const std::string& tag)
    {
        // Zestawienie() must have run, since printout_ is used unchecked. An exception from the
        // click passes through to the test.
        printout_->KlikWizyty(tag);
        QApplication::processEvents();
        TfrmDozodorFrame* r = Otwarta();
        EXPECT_NE(r, nullptr);
        // Processing events may already have activated the window. FormActivate() is called by
        // hand only if that did not happen, so the first activation is not run twice.
        if (r && !r->Started())
            r->FormActivate();
        return *r;
    }
    // Class names come from Qt's meta-object in tab order, so one comparison with kFormy covers
    // the set of forms, their order and duplicates.
    std::vector<std::string> Strony(TfrmDozodorFrame& r)
    {
        std::vector<std::string> t;
        for (int i = 0; i < r.DockPageControl->count(); ++i)
            t.push_back(r.DockPageControl->widget(i)->metaObject()->className());
        return t;
    }
    // Returns the message of the exception thrown by co, or an empty string when nothing is
    // thrown. Comparing with "" therefore checks that the call succeeded.
    static std::string Blad(const std::function<void()>& co)
    {
        try {
            co();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    // srodowisko_ holds pointers to formats_ and params_ and a callback into log_, so frames have
    // to be deleted before these members go.
    TQelParamList formats_{"[Display]\r\nDateFormat=dd.mm.yyyy\r\nDateTimeFormat=dd.mm.yyyy hh:nn\r\n"};
    TQelParamList params_;
    std::vector<std::string> log_;
    SrodowiskoRamkiDozodoru srodowisko_;
    std::shared_ptr<Environment> environment_;
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    std::unique_ptr<TprnZestawieniaDozodoru> printout_;
    int handed_ = 0;
};

// The order is the docking order. The patients form must stay last, because the test of a missing
// right drops the last entry.
const std::vector<std::string> kFormy = {"qel::TfrmDozodor", "qel::TfrmProceduryDozodoru",
                                         "qel::TfrmSwiadczeniaDozodoru", "qel::TfrmPacjenci"};

}  // namespace

TEST_F(Ramka, APrintedVisitOpensInTheFrameWithItsFormsDockedOnce)
{
    Zestawienie();
    // The tag reads patient, stay, visit: patient 1, stay 1101, visit 1, as the checks below
    // confirm.
    TfrmDozodorFrame& r = Klik("1;1101;1");
    EXPECT_EQ(handed_, 0);
    EXPECT_EQ(r.windowTitle(), QString("Poradnia A"));
    EXPECT_EQ(Strony(r), kFormy);
    // The reference is kept through the second activation, so the later checks also show that the
    // same session object is filled again.
    TobjPrzychodni& o = r.ObiektPrzychodni();
    EXPECT_EQ(o.Pacjent(), 1);
    EXPECT_EQ(o.Pobyt(), 1101);
    EXPECT_EQ(o.Wizyta(), 1);
    EXPECT_EQ(o.FieldByName("NazwaDozodoru").AsString(), "Poradnia A");
    EXPECT_EQ(o.FieldByName("OsobaPrzyjmujaca").AsInteger(), 5);
    // Every docked form works on the frame's own session object.
    for (TqelForm* f : {static_cast<TqelForm*>(r.FDozodor.data()), static_cast<TqelForm*>(r.FProceduryDozodoru.data()),
                        static_cast<TqelForm*>(r.FSwiadczeniaDozodoru.data()), static_cast<TqelForm*>(r.FPacjenci.data())}) {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ParamObject(), &o);
        EXPECT_EQ(f->FMasterForm.data(), &r);
    }
    // The printout keeps a session object of its own, apart from the one the docked forms share.
    EXPECT_NE(printout_->ParamObject(), &o);
    EXPECT_EQ(o.GetQelObject("dmSwiadczeniaPacjenta") != nullptr, true);

    // The visit form shows the basic data only.
    TfrmDozodor& w = *r.FDozodor;
    EXPECT_TRUE(w.TylkoPodstawoweDane());
    // What the frame leaves out: deleting the visit, an additional visit,
    // laboratory results, attachments and care cards; creating a visit stays.
    std::vector<TQelCustomAction*> pominiete;
    for (const char* nazwa : {"actUsun", "actPowtornaWizyta", "qelWynikiLabDoKarty", "actZalaczniki", "actKartaPacjenta",
                              "actDolaczDoKarty"}) {
        pominiete.push_back(w.Akcja(nazwa));
        EXPECT_FALSE(w.Oferowana(pominiete.back())) << nazwa;
    }
    EXPECT_TRUE(w.Oferowana(w.Akcja("actUtworzWizyte")));
    // The visit's pop-up menu offers the same: an item left out is hidden,
    // every other item shows as its action does.
    ASSERT_NE(w.Kontrolka<QMenu>("pmGlowne"), nullptr);
    for (QAction* p : w.Kontrolka<QMenu>("pmGlowne")->actions()) {
        if (p->isSeparator())
            continue;
        const std::string nazwa = p->objectName().toStdString();
        TQelCustomAction* a = nullptr;
        // Items and actions are paired by object name plus "_menu", so "actUsun" belongs to
        // "actUsun_menu". An item without such an action stops the test before the null pointer is
        // used.
        for (QAction* c : w.ActionList()->findChildren<QAction*>())
            if (c->objectName() + "_menu" == p->objectName())
                a = qobject_cast<TQelCustomAction*>(c);
        ASSERT_NE(a, nullptr) << nazwa;
        const bool pominieta = std::find(pominiete.begin(), pominiete.end(), a) != pominiete.end();
        // Being left out wins over the action's own visibility; the remaining items must follow
        // their action.
        EXPECT_EQ(p->isVisible(), !pominieta && a->isVisible()) << nazwa;
    }
    EXPECT_TRUE(r.FProceduryDozodoru->TylkoPodstawoweDane());
    EXPECT_TRUE(r.FSwiadczeniaDozodoru->BlokadaZamykania());
    EXPECT_TRUE(r.FPacjenci->BlokadaZamykania());

    // A second activation docks nothing again and re-reads the visit.
    QPointer<TfrmDozodor> pierwsza = r.FDozodor;
    // The order here is office, stay, visit, patient, unlike the click tag, which starts with the
    // patient.
    r.SetArguments({Arg(10), Arg(1102), Arg(1), Arg(2)});
    r.FormActivate();
    EXPECT_EQ(Strony(r), kFormy);
    EXPECT_EQ(r.FDozodor.data(), pierwsza.data());
    EXPECT_EQ(o.Pacjent(), 2);
    EXPECT_EQ(o.Pobyt(), 1102);
    // The day of visit 102, read from a docked form, shows that the re-read reached the forms and
    // not just the session object.
    EXPECT_EQ(r.FSwiadczeniaDozodoru->BiezacaData(), EncodeDate(2026, 12, 4));

    // The picture is taken only when the environment variable is set; an ordinary run skips this
    // block.
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        r.resize(1200, 800);
        r.show();
        QApplication::processEvents();
        EXPECT_TRUE(qeltest::SaveScreenshot(&r, "frmDozodorFrame.png"));
    }
}

TEST_F(Ramka, AnOfficeOfGroupDReadsTheDiagnosticsTab)
{
    environment_->rights.erase("DOZODORY/WIZYTY");
    environment_->rights["DIAGNOSTYKA/WIZYTY"] = "NEW";
    Zestawienie();
    // An office of group "P" finds no right under "DOZODORY".
    EXPECT_EQ(Blad([&] { printout_->KlikWizyty("1;1101;1"); }), "Brak uprawnień");
    EXPECT_EQ(Otwarta(), nullptr);

    // Stay 1103 belongs to visit 103 in office 30, so the tab is chosen by the office's group and
    // the "NEW" right is found.
    TfrmDozodorFrame& r = Klik("1;1103;1");
    EXPECT_EQ(r.ActionList()->GetParams().ReadAsString("USERRIGHTS", "ZAKLADKA"), "DIAGNOSTYKA");
    EXPECT_EQ(r.ActionList()->GetParams().ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "D");
    EXPECT_EQ(r.FGrupaZakladu, "D");
    EXPECT_EQ(Strony(r), kFormy);
    EXPECT_EQ(r.FDozodor->GrupaZakladu(), "D");
    EXPECT_EQ(r.FProceduryDozodoru->GrupaZakladu(), "D");
    EXPECT_TRUE(r.FDozodor->GetUserState("NEW"));
    EXPECT_TRUE(r.FSwiadczeniaDozodoru->GetUserState("NEW"));
}

TEST_F(Ramka, AFormWithoutTheUsersRightIsLeftOutAndToldOnce)
{
    environment_->rights.erase("MEDYCYNA/PACJENCI");
    Zestawienie();
    // Klik() is not used because its manual FormActivate() would let the expected exception end
    // the test.
    printout_->KlikWizyty("1;1101;1");
    QApplication::processEvents();
    TfrmDozodorFrame* r = Otwarta();
    ASSERT_NE(r, nullptr);
    // The refusal arrives by one of two ways. If the frame is not yet started, FormActivate()
    // throws it to the test; if events already activated the frame, it was shown through the user
    // interaction.
    if (!r->Started())
        EXPECT_EQ(Blad([&] { r->FormActivate(); }), "Brak uprawnień");
    else
        EXPECT_EQ(answers_->errors, (std::vector<std::string>{"Brak uprawnień"}));
    EXPECT_EQ(Strony(*r), (std::vector<std::string>(kFormy.begin(), kFormy.end() - 1)));
    EXPECT_TRUE(r->FPacjenci.isNull());
    // Activated again: the visit is read, nothing is docked or refused again.
    r->SetArguments({Arg(10), Arg(1102), Arg(1), Arg(2)});
    // The right is still missing, so an empty result proves that docking is not tried a second
    // time.
    EXPECT_EQ(Blad([&] { r->FormActivate(); }), "");
    EXPECT_EQ(r->ObiektPrzychodni().Pacjent(), 2);
    EXPECT_EQ(r->DockPageControl->count(), 3);
}

TEST_F(Ramka, EditingKeepsTheFrameAndItsVisit)
{
    Zestawienie();
    TfrmDozodorFrame& r = Klik("1;1101;1");
    QPointer<TfrmDozodorFrame> guard(&r);
    // This is the dataset of the frame's own session object, so Edit() here has the effect of a
    // user's edit.
    TQelClientDataSet& wizyta = r.ObiektPrzychodni().dmRuchPrzychodni().RuchPrzychodni;
    wizyta.Edit();
    r.TimerTimer();
    EXPECT_TRUE(r.GetFormState("EDIT"));
    EXPECT_EQ(Blad([&] { r.CheckClose(); }), "Najpierw proszę zakończyć lub anulować edycję");
    // CheckClose() throws its reason, while TryClose() answers with false. Events are processed
    // afterwards so that a queued close would show in guard.
    EXPECT_FALSE(r.TryClose());
    QApplication::processEvents();
    ASSERT_FALSE(guard.isNull());

    // Activated again while editing: the pending edit is neither saved nor
    // dropped by re-reading another visit.
    r.SetArguments({Arg(10), Arg(1102), Arg(1), Arg(2)});
    r.FormActivate();
    EXPECT_EQ(r.ObiektPrzychodni().Pobyt(), 1101);
    EXPECT_EQ(wizyta.State(), TDataSetState::dsEdit);
    // A click on another printed visit does not release the editing frame.
    EXPECT_EQ(Blad([&] { printout_->KlikWizyty("2;1102;1"); }), "Najpierw proszę zakończyć lub anulować edycję");
    ASSERT_FALSE(guard.isNull());
    EXPECT_EQ(Otwarta(), &r);
    // Nor does a new report.
    printout_->SelectReport("RPR");
    EXPECT_EQ(Blad([&] { printout_->RunReport(); }), "Najpierw proszę zakończyć lub anulować edycję");
    ASSERT_FALSE(guard.isNull());

    wizyta.Cancel();
    // No new arguments are set: those given during the edit were kept, and this activation now
    // reads stay 1102.
    r.FormActivate();
    EXPECT_EQ(r.ObiektPrzychodni().Pobyt(), 1102);
    r.TimerTimer();
    EXPECT_FALSE(r.GetFormState("EDIT"));
    EXPECT_TRUE(r.TryClose());
    QApplication::processEvents();
    // Outside a running event loop processEvents() may leave deferred deletes waiting, so they are
    // sent explicitly before guard is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(Ramka, TheStateHandlerShowsTheVisitsStatusAndLogsItsErrors)
{
    Zestawienie();
    TfrmDozodorFrame& r = Klik("1;1101;1");
    EXPECT_TRUE(r.Timer->isActive());
    EXPECT_EQ(r.Timer->interval(), 500);
    // The codes are set directly on the session object, so only the handler's choice of message is
    // tested, not the reading of the visit.
    r.ObiektPrzychodni().BledyDlaNFZ_wizyta = "1001;4001";
    r.TimerTimer();
    EXPECT_EQ(r.StatusBar->currentMessage(), QString::fromUtf8("Wizyta nie dotyczy NFZ - pacjent pełnopłatny"));
    // Cleared so that the next message can come from the patient's codes alone.
    r.ObiektPrzychodni().BledyDlaNFZ_wizyta.clear();
    r.ObiektPrzychodni().BledyDlaNFZ_pacjent = "1002";
    r.TimerTimer();
    EXPECT_EQ(r.StatusBar->currentMessage(), QString::fromUtf8("Błędy NFZ w danych wizyty"));
    EXPECT_TRUE(log_.empty());
}

namespace {

// A frame whose state handler fails, as a broken dataset would make it.
class RamkaZBledem : public TfrmDozodorFrame {
public:
    using TfrmDozodorFrame::TfrmDozodorFrame;
    // Turns the failure on and off between ticks.
    bool blad = true;

protected:
    // Replaces the step that TimerTimer() runs, failing before the base handler does anything.
    void ActionListQelTestForm() override
    {
        if (blad)
            throw Error("Brak pola PRZ_DATA");
        TfrmDozodorFrame::ActionListQelTestForm();
    }
};

}  // namespace

TEST_F(Ramka, TimerErrorsAreLoggedOncePerErrorAndTheTimerRuns)
{
    // Built directly, without a printout or an activation, and freed by guard before TearDown
    // looks for open frames.
    auto* r = new RamkaZBledem(srodowisko_);
    std::unique_ptr<RamkaZBledem> guard(r);
    r->TimerTimer();
    r->TimerTimer();
    EXPECT_EQ(log_, (std::vector<std::string>{"Dozodor lekarski, stan formularza : Brak pola PRZ_DATA"}));
    // The timer runs although the frame was never activated, and the two failures did not stop it.
    EXPECT_TRUE(r->Timer->isActive());
    // A good tick in between makes the same error count as new: ticks one and two log one line,
    // tick three none, tick four the second.
    r->blad = false;
    r->TimerTimer();
    r->blad = true;
    r->TimerTimer();
    EXPECT_EQ(log_.size(), 2u);
}

TEST_F(Ramka, ANewReportClosesTheFrameAClickOpened)
{
    Zestawienie();
    QPointer<TfrmDozodorFrame> guard(&Klik("1;1101;1"));
    printout_->edDataOd->SetDate(EncodeDate(2026, 12, 1));
    printout_->edDataDo->SetDate(EncodeDate(2026, 12, 31));
    printout_->SelectReport("RPR");
    // With no edit pending the same call that is refused in the editing test closes the frame.
    printout_->RunReport();
    QApplication::processEvents();
    EXPECT_TRUE(guard.isNull());
}
