// The person, firm and unit edit templates and the register windows built on
// them, on a database made by the updater's scripts: modal and lent use, the
// portal registration around its write transaction, the company register's
// answers through a loopback HTTPS fake, the superior unit.
#include "QelContact.h"
#include "QelControls.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "QelXmlText.h"
#include "dFirmy.h"
#include "dSystem.h"
#include "fFirmy.h"
#include "fZaklady.h"
#include "tXML.h"
#include "tmpOsoby.h"
#include "dOsoby.h"
#include "dZaklady.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestFormEnvironment.h"
#include "support/FakeTeleSerwis.h"
#include "support/TlsFake.h"
#include "support/WorkRunner.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>

using namespace qel;

namespace {

using qel::test::Picture;

using Environment = qel::test::TestFormEnvironment;

// Runs the step inside the modal loop that is about to start; a form the
// step left open is closed from outside (the test fails) so that the loop ends.
template <class T> void WhenShown(FormRef<T>& form, const ScriptedInteraction& answers, std::function<void()> step)
{
    // The zero timer is only queued here and fires once ExecuteForm spins its modal loop, so this
    // must be called before ExecuteForm. The form reference and the interaction are captured by
    // reference: replace answers_ before this call, not between it and the end of the loop.
    QTimer::singleShot(0, [&form, &answers, step = std::move(step)] {
        step();
        // The step normally closes the form. If a refused save or an unexpected question kept it
        // open, the last error and question go into the failure message, and the forced close
        // stops the test from hanging.
        if (form && form->isVisible()) {
            ADD_FAILURE() << "the modal form stayed open: "
                          << (answers.errors.empty() ? std::string() : answers.errors.back())
                          << (answers.questions.empty() ? std::string() : " / asked: " + answers.questions.back());
            TqelForm::CloseExternally(form.data());
        }
    });
}

// Waits (inside a modal loop) for the register answer's viewer, ticks its box
// or not, and presses OK.
void ConfirmViewer(bool tick, bool* seen)
{
    // Polls because the viewer appears only after the register has answered. 300 further tries at
    // 10 ms give it about three seconds. If it never comes, *seen stays false and the caller's own
    // check fails.
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [tick, seen, attempt](int left) {
        if (auto* viewer = qobject_cast<TtekstXML*>(QApplication::activeModalWidget())) {
            *seen = true;
            EXPECT_TRUE(viewer->CheckBox->isVisibleTo(viewer));
            EXPECT_EQ(viewer->CheckBox->text(), QString("Uzupełnij dane firmy"));
            viewer->CheckBox->setChecked(tick);
            // Pressing OK ends the viewer's modal loop, which lets the action that opened it go on
            // and read the tick.
            viewer->btnOK->click();
            return;
        }
        if (left > 0)
            QTimer::singleShot(10, [attempt, left] { (*attempt)(left - 1); });
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(300); });
}

// Gives the form tests a database with known rows and replaces three process-wide settings: the
// form environment, the user interaction and the firm services. The old values are kept in the
// fixture and put back in TearDown, so nothing a test installs reaches the next one.
class Szablony : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDmSystem(system_.get());
        // The work runner is given the fixture's own work_ pointer. A test can therefore tell from
        // work_ whether a form has a write transaction open.
        previousEnvironment_ = SetFormEnvironment(
            std::make_shared<Environment>(std::make_shared<qel::test::WorkRunner>(db_->Db(), work_), true));
        previousInteraction_ = SetUserInteraction(answers_);
        previousServices_ = BiezaceUslugiFirm();
        // Starts from no services at all, because a firm window hides the commands whose service
        // is absent. Tests that need a service put it in before they open the form.
        BiezaceUslugiFirm() = UslugiFirm{};
        // The rows differ in what the tests depend on. Firm 4 has a PORTAL value and so may not be
        // deleted, firm 3 has none, and firm 5 has a name and street but "-" for a town and no
        // REGON, which shows what a register answer may overwrite.
        for (const char* sql : {
                 "INSERT INTO FIRMY (KLUCZ, NAZWA, REGON, ADRMIEJSCOWOSC) VALUES (2, 'Apteka Pod Lipą', '012345678', "
                 "'Kraków')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (3, 'Szpital Miejski')",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA, PORTAL) VALUES (4, 'Przychodnia w portalu', 55)",
                 "INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, NIPBEZKRESEK, ADRMIEJSCOWOSC, ADRULICA) VALUES "
                 "(5, 'Moja nazwa', '526-025-02-74', '5260250274', '-', 'ul. Polna')",
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (901, 'Poradnia ogólna', 'P1')",
                 "INSERT INTO ZAKLADY (KLUCZ, NAZWA, IDENT) VALUES (902, 'Przychodnia', 'P2')",
                 "INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PLEC, PESEL) VALUES (901, 'Nowak', 'Jan', 'M', "
                 "'44051401359')",
             })
            Exec(sql);
    }
    void TearDown() override
    {
        BiezaceUslugiFirm() = previousServices_;
        SetUserInteraction(previousInteraction_);
        SetFormEnvironment(previousEnvironment_);
        SetDmSystem(nullptr);
    }
    // An unset column reads as an empty string, which the portal cases rely on when they expect
    // "".
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsString();
    }
    // The template carries no rights of its own; the program's forms do.
    template <class T> void Rights(T* form, const char* right)
    {
        // Must be called between constructing the form and ExecuteForm, which is why the person
        // tests create the form themselves instead of leaving that to ExecuteForm.
        auto& p = form->ActionList()->Params();
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", "KARTOTEKI");
        p.WriteAsString("USERRIGHTS", "PRAWO", right);
        p.WriteAsString("USERRIGHTS", "RODZAJ", "F");
    }
    // Opens the form without a modal loop, so control returns at once and the test drives the form
    // directly. An empty reference is filled by ExecuteForm. The carrier in param, if given, has
    // to outlive the form.
    template <class T> void OpenFloating(FormRef<T>& form, TQelOpenDataObject* param = nullptr, Args args = {})
    {
        FormOptions options;
        options.floating = true;
        options.paramObject = param;
        options.args = std::move(args);
        ExecuteForm(form, options);
        ASSERT_FALSE(form.isNull());
    }
    // Uses isHidden and not isVisible, so a button counts as shown even if its window or page is
    // not on screen. A command without a button counts as not shown.
    static bool Shown(QPushButton* button) { return button && !button->isHidden(); }

    // Replaced by a fresh object, followed by SetUserInteraction, whenever a test needs scripted
    // answers or empty records. Assigning this pointer alone would leave the forms talking to the
    // old object.
    std::shared_ptr<ScriptedInteraction> answers_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> previousInteraction_;
    std::shared_ptr<FormEnvironment> previousEnvironment_;
    UslugiFirm previousServices_;
};

TEST_F(Szablony, PersonOpenedModallyForANewDoctorClosesWithItsKey)
{
    // A doctor without a licence number is saved after the register's question.
    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    // The new object has to be in place before WhenShown captures it and before the form asks its
    // question.
    SetUserInteraction(answers_);
    FormRef<TfrmOsobyTemplate> form;
    form = new TfrmOsobyTemplate();
    Rights(form.data(), "OSOBY");
    int events = 0;
    WhenShown(form, *answers_, [&] {
        TQelClientDataSet& ds = form->dmOsoby()->Osoby;
        // Key 0 with group 'L' opens a new record straight in insert state, with the group and the
        // staff type already filled in.
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
        EXPECT_EQ(ds.FieldByName("GRUPA").AsString(), "L");
        EXPECT_EQ(ds.FieldByName("TYP_PERSONELU").AsString(), "11");
        // The commands that choose another person are not offered here.
        EXPECT_FALSE(Shown(form->Przycisk(form->actSzukaj)));
        EXPECT_FALSE(Shown(form->Przycisk(form->actNowy)));
        EXPECT_FALSE(Shown(form->Przycisk(form->actUsun)));
        EXPECT_FALSE(Shown(form->Przycisk(form->actWyczysc)));
        EXPECT_TRUE(Shown(form->Przycisk(form->actZapisz)));
        form->Edytor("NAZWISKO")->setText("Nowicka");
        form->Edytor("IMIE")->setText("Anna");
        form->Edytor("PLEC")->setText("K");
        // The number agrees with the other fields: the tenth digit of a PESEL is even for a woman,
        // and the weighted sum of the first ten digits here is 80, which gives the check digit 0.
        form->Edytor("PESEL")->setText("82031501240");
        ASSERT_TRUE(form->actZapisz->isEnabled()) << form->GetFormState("EDIT") << form->GetUserState("EDIT");
        form->actZapisz->trigger();
    });
    FormOptions options;
    options.modal = true;
    options.args = {Arg(0), Arg('L')};
    options.onSetResult = [&](TqelForm&) { ++events; };
    EXPECT_TRUE(ExecuteForm(form, options)) << (answers_->errors.empty() ? "" : answers_->errors.front());
    // The key is offered in two ways: by a static method, which needs no form object, and by the
    // form itself, which still exists after a modal run and is deleted at the end of the test.
    // Both must agree.
    const std::int64_t klucz = TfrmOsobyTemplate::KluczWyniku();
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(form->WynikKlucz(), klucz);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(Text("SELECT NAZWISKO || '/' || GRUPA || '/' || TYP_PERSONELU FROM OSOBY WHERE KLUCZ = ?",
                   {Variant(klucz)}),
              "Nowicka/L/11");
    delete form.data();
}

TEST_F(Szablony, PersonCancelledInModalUseLeavesNoKeyAndNoRow)
{
    const auto before = Value("SELECT COUNT(*) FROM OSOBY").AsInteger();
    FormRef<TfrmOsobyTemplate> form;
    form = new TfrmOsobyTemplate();
    Rights(form.data(), "OSOBY");
    WhenShown(form, *answers_, [&] {
        form->Edytor("NAZWISKO")->setText("Porzucona");
        form->actAnuluj->trigger();
    });
    FormOptions options;
    options.modal = true;
    options.args = {Arg(0), Arg('P')};
    EXPECT_FALSE(ExecuteForm(form, options));
    // The result is static, so a cancelled run must set it to 0. Otherwise a caller could take the
    // key of an earlier run for its own.
    EXPECT_EQ(TfrmOsobyTemplate::KluczWyniku(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OSOBY").AsInteger(), before);
    delete form.data();
}

TEST_F(Szablony, PersonDeletionAsksFirst)
{
    FormRef<TfrmOsobyTemplate> form;
    form = new TfrmOsobyTemplate();
    Rights(form.data(), "OSOBY");
    OpenFloating(form);
    EXPECT_TRUE(Shown(form->Przycisk(form->actSzukaj)));
    form->dmOsoby()->SetKluczOsoby(901);
    // Opening a record through the module does not go through the form's commands, so the state of
    // the actions is refreshed by hand before it is checked.
    form->UpdateFormState();
    ASSERT_TRUE(form->actUsun->isEnabled());
    // The refusal comes first, because the accepted deletion removes the person. A new interaction
    // for each pass keeps the list of questions down to one.
    for (bool yes : {false, true}) {
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{yes});
        SetUserInteraction(answers_);
        form->actUsun->trigger();
        ASSERT_EQ(answers_->questions, std::vector<std::string>{"Czy usunąć dane osoby z systemu ?"});
        EXPECT_EQ(Value("SELECT COUNT(*) FROM OSOBY WHERE KLUCZ = 901").AsInteger(), yes ? 0 : 1);
    }
    delete form.data();
}

// A module lent by the caller stays the caller's: the form works on it and
// leaves it open when it closes; its own module it clears.
TEST_F(Szablony, ALentFirmIsNeitherClearedNorFreed)
{
    struct Case {
        const char* name;
        bool lent;
    };
    for (const Case& c : {Case{"lent", true}, Case{"own", false}}) {
        SCOPED_TRACE(c.name);
        auto firmy = std::make_unique<TdmFirmy>(*system_);
        // The module, its named wrapper and the carrier are declared before the form and so
        // outlive it. The lent case needs this, because the form works on the caller's module
        // until it closes.
        firmy->FirmyOtworz(2);
        ModulNazwany<TdmFirmy> named(firmy.get());
        TQelOpenDataObject carrier;
        carrier.SetQelObject("dmFirmy", &named);
        FormRef<TfrmFirmy> form;
        // Without a carrier the form makes its own module, although another one is open in the
        // test. The form then also offers the commands for a new firm and for deletion, which it
        // hides while working on a lent module.
        OpenFloating(form, c.lent ? &carrier : nullptr);
        EXPECT_EQ(form->TrybZewnetrzny(), c.lent);
        EXPECT_EQ(form->dmFirmy() == firmy.get(), c.lent);
        EXPECT_EQ(Shown(form->Przycisk(form->actNowa)), !c.lent);
        EXPECT_EQ(Shown(form->Przycisk(form->actUsun)), !c.lent);
        if (!c.lent)
            form->dmFirmy()->FirmyOtworz(2);
        // Kept for its address alone. In the "own" case the module may be gone once the form
        // closes, so the pointer is compared later but not followed.
        TdmFirmy* used = form->dmFirmy();
        ASSERT_TRUE(form->TryClose());
        // A closed form is destroyed by a deferred delete, which would wait for an event loop that
        // does not run here. Sending these events now destroys it, and the reference becomes null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull());
        if (c.lent) {
            // Still the caller's, open on its firm.
            ASSERT_TRUE(firmy->Firmy.Active());
            EXPECT_EQ(firmy->Firmy.FieldByName("NAZWA").AsString(), "Apteka Pod Lipą");
        } else {
            EXPECT_NE(used, firmy.get());
        }
    }
}

TEST_F(Szablony, FirmDeletionIsDisabledForAPortalFirmAndAsksFirst)
{
    FormRef<TfrmFirmy> form;
    OpenFloating(form);
    struct Case {
        int firma;
        bool enabled;
    };
    // Firm 3 comes last on purpose: it stays open in the form, and the deletion below acts on it.
    for (const Case& c : {Case{4, false}, Case{3, true}}) {
        form->dmFirmy()->FirmyOtworz(c.firma);
        form->UpdateFormState();
        EXPECT_EQ(form->GetFormState("WPORTALU"), !c.enabled) << c.firma;
        EXPECT_EQ(form->actUsun->isEnabled(), c.enabled) << c.firma;
    }
    for (bool yes : {false, true}) {
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{yes});
        SetUserInteraction(answers_);
        form->actUsun->trigger();
        ASSERT_EQ(answers_->questions, std::vector<std::string>{"Czy usunąć dane firmy z systemu ?"});
        EXPECT_EQ(Value("SELECT COUNT(*) FROM FIRMY WHERE KLUCZ = 3").AsInteger(), yes ? 0 : 1);
    }
    delete form.data();
}

TEST_F(Szablony, ANewFirmOfModalUseTakesTheGroupAndClosesWithItsKey)
{
    FormRef<TfrmFirmy> form;
    form = new TfrmFirmy();
    WhenShown(form, *answers_, [&] {
        // The second argument, 'D', reaches the new record as its group. The first, 0, asks for a
        // new firm instead of opening a stored one.
        EXPECT_EQ(form->dmFirmy()->Firmy.FieldByName("GRUPA").AsString(), "D");
        form->Edytor("NAZWA")->setText("Dostawca leków");
        form->Edytor("NIP")->setText("123-456-32-18");
        form->actZapisz->trigger();
    });
    FormOptions options;
    options.modal = true;
    options.args = {Arg(0), Arg('D')};
    EXPECT_TRUE(ExecuteForm(form, options)) << (answers_->errors.empty() ? "" : answers_->errors.front());
    const std::int64_t klucz = TfrmFirmyTemplate::KluczWyniku();
    ASSERT_GT(klucz, 0);
    EXPECT_EQ(Text("SELECT NAZWA || '/' || GRUPA FROM FIRMY WHERE KLUCZ = ?", {Variant(klucz)}), "Dostawca leków/D");
    delete form.data();
}

// The online service in the process: it records what it was asked and
// whether the workstation's write transaction was open at that moment.
class Tele : public KlientTarvel {
public:
    // Holds a reference to the fixture's pointer, not to a transaction, so the check made during a
    // call sees the state at that moment and not the state when this object was built.
    explicit Tele(std::unique_ptr<Transaction>& work) : work_(work) {}
    std::int64_t FirmaTarvel(std::int64_t firma, const std::string& nip) override
    {
        calls.push_back(std::to_string(firma) + ":" + nip);
        transactionOpen.push_back(work_ != nullptr);
        // An answer of 0 means refusal, and the text shown to the user then comes from
        // OstatniBlad.
        return answer;
    }
    std::string OstatniBlad() const override { return "Serwer odrzucił firmę"; }
    std::int64_t answer = 77;
    std::vector<std::string> calls;
    std::vector<bool> transactionOpen;

private:
    std::unique_ptr<Transaction>& work_;
};

class Identyfikatory : public OnlineServiceIdentifiers {
public:
    // Surrounds the key with fixed digits so that the expected text is easy to derive: key 5 gives
    // "953".
    std::string IdentWithCheckDigit(std::int64_t key) const override { return "9" + std::to_string(key) + "3"; }
    std::int64_t IdentFromCheckDigit(const std::string&) const override { return 0; }
    std::string ScrambleText(const std::string& t, const std::string&) const override { return t; }
    std::string ScrambleKey(int) const override { return {}; }
};

TEST_F(Szablony, PortalRegistrationAsksTheServiceBeforeTheWriteTransaction)
{
    FormRef<TfrmFirmy> absent;
    OpenFloating(absent);
    // The services are still empty here, as SetUp left them. A second window is opened after they
    // are set, since this one was built without them.
    EXPECT_FALSE(Shown(absent->Przycisk(absent->actFirmaDoSerwera))) << "no service, no command";
    EXPECT_FALSE(Shown(absent->Przycisk(absent->actIdentMPFirmy)));
    delete absent.data();

    auto tele = std::make_shared<Tele>(work_);
    Identyfikatory ids;
    BiezaceUslugiFirm().Tele = tele;
    // Only the address of this local object is stored, so the form that uses it is deleted before
    // the test function ends.
    BiezaceUslugiFirm().Identyfikatory = &ids;
    // The name is a single space: the database accepts it, but the form treats it as empty. The
    // save is therefore refused after the service has already given its identifier.
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, NIPBEZKRESEK) VALUES (6, ' ', '123-456-32-18', '1234563218')");
    FormRef<TfrmFirmy> form;
    OpenFloating(form);
    EXPECT_TRUE(Shown(form->Przycisk(form->actFirmaDoSerwera)));

    struct Case {
        const char* name;
        int firma;
        bool yes;
        std::int64_t answer;
        const char* portal;     // stored afterwards
        const char* message;    // the error shown, or the information
    };
    // The successful registration of firm 5 has to be last. It stores PORTAL, which disables the
    // command, and the cases before it need the firm unregistered.
    const std::vector<Case> cases = {
        {"declined", 5, false, 77, "", nullptr},
        {"refused by the service", 5, true, 0, "", "Serwer odrzucił firmę"},
        {"registered, the save refused", 6, true, 78, "",
         "Firmę zarejestrowano na serwerze z identyfikatorem 78\n\rNie zapisano go w danych firmy : Brak nazwy firmy"},
        {"registered", 5, true, 77, "77", "Firmę zarejestrowano na serwerze"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{c.yes});
        SetUserInteraction(answers_);
        tele->calls.clear();
        tele->transactionOpen.clear();
        tele->answer = c.answer;
        form->dmFirmy()->FirmyOtworz(c.firma);
        form->UpdateFormState();
        ASSERT_TRUE(form->actFirmaDoSerwera->isEnabled());
        form->actFirmaDoSerwera->trigger();
        ASSERT_EQ(answers_->questions.size(), 1u);
        EXPECT_EQ(answers_->questions[0], "Czy zarejestrować firmę na serwerze ?");
        EXPECT_EQ(tele->calls.size(), c.yes ? 1u : 0u);
        if (c.yes) {
            EXPECT_EQ(tele->calls[0], std::to_string(c.firma) + ":" + Text("SELECT NIP FROM FIRMY WHERE KLUCZ = ?",
                                                                         {Variant(c.firma)}));
            // The single recorded value must be false: the request goes out first, and the write
            // transaction is opened only when the answer is to be stored.
            EXPECT_EQ(tele->transactionOpen, std::vector<bool>{false}) << "no lock held while the service answers";
        }
        EXPECT_EQ(Text("SELECT PORTAL FROM FIRMY WHERE KLUCZ = ?", {Variant(c.firma)}), c.portal);
        // A message with no stored identifier is expected as an error, and one with a stored
        // identifier as information. The declined case has no message and takes neither branch.
        if (c.message && std::string(c.portal).empty()) {
            ASSERT_EQ(answers_->errors.size(), 1u);
            EXPECT_EQ(answers_->errors[0], c.message);
        } else if (c.message) {
            EXPECT_TRUE(answers_->errors.empty()) << answers_->errors.front();
            EXPECT_EQ(answers_->infos, std::vector<std::string>{c.message});
        }
        if (std::string(c.name) == "registered, the save refused") {
            // The record stays in edit with the identifier, to be saved again.
            EXPECT_TRUE(form->GetFormState("EDIT"));
            // 78 is in the edited record while the database still has no PORTAL, as checked above.
            // The identifier given by the server is thus not lost when the save fails.
            EXPECT_EQ(form->dmFirmy()->Firmy.FieldByName("PORTAL").AsInteger(), 78);
            // Drops the edit so that the next case opens its firm from a browsing state.
            form->actAnuluj->trigger();
        }
    }
    // Registered: no deletion, no second registration; the partner identifier.
    EXPECT_TRUE(form->GetFormState("WPORTALU"));
    EXPECT_FALSE(form->actUsun->isEnabled());
    EXPECT_FALSE(form->actFirmaDoSerwera->isEnabled());
    ASSERT_TRUE(form->actIdentMPFirmy->isEnabled());
    answers_->infos.clear();
    form->actIdentMPFirmy->trigger();
    EXPECT_EQ(answers_->infos, std::vector<std::string>{"Identyfikator : 953"});
    Picture(*form, "frmFirmy", QSize(900, 600));
    delete form.data();
}

TEST_F(Szablony, PortalRegistrationThroughTheOnlineServiceStoresItsIdentifier)
{
    qel::test::TestCa ca;
    qel::test::FakeTeleSerwis serwis(ca);
    // The identifier the fake hands out when no error status is set. It must end up in
    // FIRMY.PORTAL.
    serwis.FirmaId = 4711;
    UstawieniaTele ustawienia;
    ustawienia.Host = "127.0.0.1";
    ustawienia.Port = serwis.Port();
    SrodowiskoTele srodowisko;
    // The client accepts the fake's certificate because it is given the test authority's file. The
    // connection is real TLS on the loopback address, unlike the in-process object of the previous
    // test.
    srodowisko.Tls.CaFile = ca.CaFile();
    BiezaceUslugiFirm().Tele = KlientTarvelSerwisu(ustawienia, srodowisko);
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, NIP, NIPBEZKRESEK) VALUES (6, 'Apteka', '123-456-32-18', '1234563218')");
    FormRef<TfrmFirmy> form;
    OpenFloating(form);
    struct Case {
        int firma;
        int status;            // of the service's answer; 0: its identifier
        const char* portal;
        const char* error;
    };
    // The failing answer uses firm 6 and the good one firm 5, so neither case depends on the
    // other. Status 503 must appear in the error as "503 : " followed by the service's text, and
    // must leave PORTAL empty.
    for (const Case& c : {Case{6, 503, "", "503 : Serwis niedostępny"}, Case{5, 0, "4711", nullptr}}) {
        SCOPED_TRACE(c.firma);
        answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{true});
        SetUserInteraction(answers_);
        serwis.FirmaTarvelOdpowiedz(c.status, c.status ? "Serwis niedostępny" : "");
        form->dmFirmy()->FirmyOtworz(c.firma);
        form->UpdateFormState();
        ASSERT_TRUE(Shown(form->Przycisk(form->actFirmaDoSerwera)));
        ASSERT_TRUE(form->actFirmaDoSerwera->isEnabled());
        // Clicks the real button instead of triggering the action, which also covers the link
        // between the two.
        QTest::mouseClick(form->Przycisk(form->actFirmaDoSerwera), Qt::LeftButton);
        EXPECT_EQ(Text("SELECT PORTAL FROM FIRMY WHERE KLUCZ = ?", {Variant(c.firma)}), c.portal);
        if (c.error)
            EXPECT_EQ(answers_->errors, std::vector<std::string>{c.error});
        else
            EXPECT_EQ(answers_->errors, std::vector<std::string>{});
        // Compares the whole body, so an added or missing field fails too. The key travels as a
        // string and the NIP with its hyphens as stored: firm 6 sends
        // {"dane_firmy":{"tarvel":"6","nip":"123-456-32-18"}}.
        EXPECT_EQ(serwis.Posty().back().Tresc.dump(),
                  "{\"dane_firmy\":{\"tarvel\":\"" + std::to_string(c.firma) + "\",\"nip\":\"" +
                      Text("SELECT NIP FROM FIRMY WHERE KLUCZ = ?", {Variant(c.firma)}) + "\"}}");
    }
    EXPECT_EQ(serwis.Naruszenia(), std::vector<std::string>{});
    delete form.data();
}

// The register's search service on 127.0.0.1.
class RegonFake {
public:
    // The handler captures this object and reads answer at the time of a request, so a test can
    // change the reply between calls. The route is registered before the server starts.
    RegonFake() : fake_(ca_)
    {
        fake_.Server().Post("/wsBIR/UslugaBIRzewnPubl.svc", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string action = XmlTagValue(req.body, "wsa:Action");
            // Takes the text after the last slash, so an action ending in "/Zaloguj" gives
            // "Zaloguj". Without a slash, rfind returns npos, adding 1 wraps to 0, and the whole
            // text is used.
            const std::string operation = action.substr(action.rfind('/') + 1);
            // Login and logout get fixed replies so that a session can be opened and closed. Any
            // other operation returns the test's answer.
            std::string result = operation == "Zaloguj" ? "sesja" : operation == "Wyloguj" ? "true" : answer;
            // The element names are built from the operation, for example ZalogujResponse holding
            // ZalogujResult. The result goes in as it stands, which is why answer must already be
            // escaped: bare tags would become elements of the envelope instead of text.
            res.set_content("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body><" + operation +
                                "Response xmlns=\"http://CIS/BIR/PUBL/2014/07\"><" + operation + "Result>" + result +
                                "</" + operation + "Result></" + operation + "Response></s:Body></s:Envelope>",
                            "application/soap+xml; charset=utf-8");
        });
        fake_.Start();
    }
    std::function<std::unique_ptr<UslugaRegon>()> Factory()
    {
        // Makes a new client for each call. It captures this object, so the fake has to live as
        // long as the factory may be used.
        return [this]() -> std::unique_ptr<UslugaRegon> {
            UstawieniaRegon u;
            u.Adres = fake_.Base() + "wsBIR/UslugaBIRzewnPubl.svc";
            u.KluczUzytkownika = "k";
            return std::make_unique<TdmBRI>(u, std::make_shared<CurlHttpTransport>(HttpOptions{ca_.CaFile()}));
        };
    }
    std::string answer;   // the escaped result of the search or report

private:
    // Declared before fake_, because members are built in declaration order and fake_ takes this
    // one in its constructor.
    qel::test::TestCa ca_;
    qel::test::TlsFake fake_;
};

TEST_F(Szablony, CompanyRegisterDataFillOnlyEmptyFieldsAndOnlyWhenAsked)
{
    RegonFake regon;
    BiezaceUslugiFirm().Regon = regon.Factory();
    const std::string entry = XmlEscape(
        "<root><dane><Regon>123456785</Regon><Nazwa>PRZYCHODNIA SP. Z O.O.</Nazwa><Miejscowosc>Warszawa</Miejscowosc>"
        "<KodPocztowy>02123</KodPocztowy><Ulica>ul. Lipowa</Ulica><NrNieruchomosci>5</NrNieruchomosci>"
        "<Typ>P</Typ><SilosID>6</SilosID></dane></root>");
    // The register reports an empty search as an entry with an error code. The form has to turn
    // that into the plain information "Brak danych", without a viewer and without an error.
    const std::string nothing =
        XmlEscape("<root><dane><ErrorCode>4</ErrorCode><ErrorMessagePl>Nie znaleziono</ErrorMessagePl></dane></root>");
    FormRef<TfrmFirmy> form;
    OpenFloating(form);

    struct Case {
        const char* name;
        std::string answer;
        bool viewer;        // the answer is shown
        bool tick;          // "Uzupełnij dane firmy" ticked
        bool editFirst;     // the firm already in edit
        std::map<std::string, std::string> expected;
        const char* info;
        const char* error;
    };
    // In the "filled" case the name and street stay because they hold text, while the town is
    // replaced because "-" counts as empty. The postal code 02123 is stored as "02-123". In the
    // last case the XML breaks off, so nothing may be filled, and the edit begun earlier must
    // survive.
    const std::vector<Case> cases = {
        {"nothing found", nothing, false, false, false, {{"ADRMIEJSCOWOSC", "-"}}, "Brak danych", nullptr},
        {"shown, not asked to fill", entry, true, false, false, {{"ADRMIEJSCOWOSC", "-"}, {"REGON", ""}}, nullptr,
         nullptr},
        {"filled",
         entry,
         true,
         true,
         false,
         {{"NAZWA", "Moja nazwa"},
          {"ADRULICA", "ul. Polna"},
          {"ADRMIEJSCOWOSC", "Warszawa"},
          {"ADRKODPOCZTOWY", "02-123"},
          {"ADRDOM", "5"},
          {"REGON", "123456785"}},
         nullptr,
         nullptr},
        {"answer cut short", XmlEscape("<root><dane><Regon>0123"), false, false, true,
         {{"ADRMIEJSCOWOSC", "-"}, {"REGON", ""}}, nullptr, "Błędna odpowiedź rejestru REGON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_ = std::make_shared<ScriptedInteraction>();
        SetUserInteraction(answers_);
        regon.answer = c.answer;
        TQelClientDataSet& ds = form->dmFirmy()->Firmy;
        // Reads firm 5 again from the database for each case. Nothing has been saved in between,
        // so the town is "-" and REGON empty at the start of every pass.
        form->dmFirmy()->FirmyOtworz(5);
        if (c.editFirst)
            ds.Edit();
        form->UpdateFormState();
        ASSERT_TRUE(form->actDaneRegon->isEnabled());
        bool seen = false;
        if (c.viewer)
            ConfirmViewer(c.tick, &seen);
        form->actDaneRegon->trigger();
        EXPECT_EQ(seen, c.viewer);
        for (const auto& [field, value] : c.expected)
            EXPECT_EQ(ds.FieldByName(field).AsString(), value) << field;
        // Filling puts the record into edit but does not save it. Looking at the answer without
        // the tick must leave the record as it was.
        EXPECT_EQ(ds.State() == TDataSetState::dsEdit, c.tick || c.editFirst);
        EXPECT_EQ(answers_->infos, c.info ? std::vector<std::string>{c.info} : std::vector<std::string>{});
        if (c.error) {
            ASSERT_EQ(answers_->errors.size(), 1u);
            // Only the start of the message is compared, so further detail may follow it.
            EXPECT_EQ(answers_->errors[0].rfind(c.error, 0), 0u) << answers_->errors[0];
        } else {
            EXPECT_TRUE(answers_->errors.empty()) << answers_->errors.front();
        }
        if (ds.State() == TDataSetState::dsEdit)
            form->actAnuluj->trigger();
    }
    // Filled and saved: the firm keeps what the register gave.
    regon.answer = entry;
    form->dmFirmy()->FirmyOtworz(5);
    bool seen = false;
    // The same answer is taken once more and this time saved, since the cases above cancelled
    // their edits and proved nothing about the stored row.
    ConfirmViewer(true, &seen);
    form->actDaneRegon->trigger();
    form->actZapisz->trigger();
    EXPECT_EQ(Text("SELECT ADRMIEJSCOWOSC || '/' || REGON FROM FIRMY WHERE KLUCZ = 5"), "Warszawa/123456785");
    delete form.data();
}

TEST_F(Szablony, TheUnitItselfIsRefusedAsItsSuperiorUnit)
{
    FormRef<TfrmZaklady> form;
    OpenFloating(form, nullptr, {Arg(0), Arg(char(0)), Arg(0), Arg(true)});
    form->dmZaklady()->SetKluczZakladu(901);
    form->UpdateFormState();
    EXPECT_TRUE(form->edNadrzedny->LeftButtonVisible());
    EXPECT_FALSE(form->edNadrzedny->RightButtonVisible()) << "nothing to clear";

    // Chosen in the look-up: the unit itself, then another one.
    for (const std::int64_t chosen : {901, 902}) {
        SCOPED_TRACE(chosen);
        answers_ = std::make_shared<ScriptedInteraction>();
        SetUserInteraction(answers_);
        // LeftClick opens the look-up modally, so the choice is queued beforehand and runs inside
        // its loop. Capturing the loop variable by reference works because LeftClick returns only
        // after the look-up has closed.
        QTimer::singleShot(0, [&] {
            ASSERT_FALSE(form->skNadrzedny.isNull());
            TQelClientDataSet* ds = form->skNadrzedny->DataSet();
            int found = -1;
            for (int row = 0; row < ds->RecordCount(); ++row)
                if (ds->ValueAt(row, ds->FieldByName("KLUCZ").Index()).AsInteger() == chosen)
                    found = row;
            ASSERT_GE(found, 0);
            // Record numbers start at 1 and grid rows at 0, so row 0 is record 1. Both the data
            // set and the grid are moved to the same unit before Pobierz takes it.
            ds->SetRecNo(found + 1);
            form->skNadrzedny->Grid()->setCurrentCell(found, 0);
            form->skNadrzedny->Pobierz();
        });
        form->edNadrzedny->LeftClick();
        TQelClientDataSet& unit = form->dmZaklady()->Zaklady;
        if (chosen == 901) {
            EXPECT_EQ(answers_->errors, std::vector<std::string>{"To jest ta sama jednostka"});
            EXPECT_TRUE(unit.FieldByName("NADRZEDNY").IsNull());
            // The refusal must come before the record is touched: the unit is not even put into
            // edit, so there is nothing to cancel.
            EXPECT_NE(unit.State(), TDataSetState::dsEdit);
        } else {
            EXPECT_TRUE(answers_->errors.empty()) << answers_->errors.front();
            EXPECT_EQ(unit.FieldByName("NADRZEDNY").AsInteger(), 902);
            EXPECT_EQ(unit.State(), TDataSetState::dsEdit);
            EXPECT_TRUE(form->edNadrzedny->RightButtonVisible());
        }
    }
    // The right button clears the field and is visible only while a superior unit is set. The edit
    // is still open afterwards and is cancelled before the deletion is tried.
    form->edNadrzedny->RightClick();
    EXPECT_TRUE(form->dmZaklady()->Zaklady.FieldByName("NADRZEDNY").IsNull());
    form->actAnuluj->trigger();

    answers_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{false});
    SetUserInteraction(answers_);
    form->actUsun->trigger();
    EXPECT_EQ(answers_->questions, std::vector<std::string>{"Czy usunąć dane zakładu z systemu ?"});
    // The refused question must leave the row in place.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZAKLADY WHERE KLUCZ = 901").AsInteger(), 1);
    Picture(*form, "frmZaklady", QSize(900, 600));
    delete form.data();
}

TEST_F(Szablony, ANewUnitOfModalUseHandsBackItsKeyAndIdentifier)
{
    FormRef<TfrmZaklady> form;
    form = new TfrmZaklady();
    WhenShown(form, *answers_, [&] {
        // isVisibleTo asks whether the button would show within its form, so the check does not
        // depend on the window being on screen.
        EXPECT_FALSE(form->CloseButton()->isVisibleTo(form.data())) << "a modal unit closes by saving or cancelling";
        EXPECT_EQ(form->dmZaklady()->Zaklady.FieldByName("GRUPA").AsString(), "P");
        form->Edytor("NAZWA")->setText("Gabinet zabiegowy");
        form->Edytor("IDENT")->setText("GZ");
        form->actZapisz->trigger();
    });
    FormOptions options;
    options.modal = true;
    options.args = {Arg(0), Arg('P'), Arg(0), Arg(true)};
    EXPECT_TRUE(ExecuteForm(form, options)) << (answers_->errors.empty() ? "" : answers_->errors.front());
    const std::int64_t klucz = TfrmZakladyTemplate::KluczWyniku();
    ASSERT_GT(klucz, 0);
    // A unit also hands back its identifier through a static method, so the caller can show it
    // without reading the new row.
    EXPECT_EQ(TfrmZakladyTemplate::IdentWyniku(), "GZ");
    EXPECT_EQ(Text("SELECT NAZWA || '/' || GRUPA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)}),
              "Gabinet zabiegowy/P");
    delete form.data();
}

} // namespace
