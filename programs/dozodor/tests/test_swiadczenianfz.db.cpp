// The office's NFZ services end to end on a database made by the updater's
// scripts: log in, the office chosen, a visit of a patient made, "Świadczenia
// NFZ" docks the services form; a service is registered by its typed symbol,
// one known to NFZ can only be cancelled, a JGP group is taken, the services
// of the previous visit are copied; bad input writes nothing.
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "dDataBase.h"
#include "dRuchPrzychodni.h"
#include "dSwiadczeniaPacjenta.h"
#include "dSystem.h"
#include "fSwiadczeniaDozodoru.h"
#include "jgpAOS.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "sSwiadczenia.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Initialised before main, so the environment is registered before the tests run. Google Test
// takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// These keys tie the seeded rows together. The tests compare against them directly, for example
// Zaklad() of the opened form must give back 501.
constexpr int kUnit = 501;
constexpr int kJan = 601;
constexpr int kPatient = 9001;

// Gives each test a fresh setting: one office, one doctor who is logged in, one patient and two
// services. The tests then follow the same path: Visit saves a visit, OpenForm docks the services
// form on it, and the Session helpers look at what reached the database.
class SwiadczeniaNFZ : public qel::test::DozodorWindowTest {
protected:
    // The order matters: the office exists before the doctor and services that refer to it, the
    // date is split before Service uses it, and the rows are in place before the program starts
    // and logs in.
    void SetUp() override
    {
        OpenDatabaseWithUnit(kUnit);
        // Service writes the same 'K1' into SCHEM_KROTN and into the contract product's ZAKLAD, so
        // a change of the symbol has to be made in all three places.
        Exec("UPDATE ZAKLADY SET SYMBOL = 'K1' WHERE KLUCZ = ?", {Variant(kUnit)});
        AddOfficeDoctor(kJan, kUnit);
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (?, 'Testowy', 'Adam', '80010112345')",
             {Variant(kPatient)});
        // Receives the day, which DecodeDate hands out with the year and month; the day itself is
        // not used.
        int d = 0;
        DecodeDate(Today(), rok_, miesiac_, d);
        // A plain service and a JGP group without conditions, both with a
        // contract of this month for the office.
        Service(1, "A1", "701", 31);
        Service(2, "5.01.00.0000003", "702", 32);
        // KOD_PROD repeats the symbol of service 2, which Service also stores as that product's
        // code, so the group belongs to service 2 and not to A1. Version '3' comes back in the
        // first test as 'AOS_3'.
        Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA, PUNKTY) VALUES ('5.01.00.0000003', '3', "
             "'G3', 'Grupa G3', 30)");
        StartWindow();
        window->show();
        LoginAs("JAN");
        // A fatal failure in SetUp keeps the test body from running, so the tests may use
        // ObiektPrzychodni() without checking it again. TearDown still runs.
        ASSERT_NE(window->ObiektPrzychodni(), nullptr);
    }
    void TearDown() override
    {
        // The window may be missing when SetUp stopped early, and logging out makes sense just for
        // a connected one. A new script replaces whatever a test installed, so unused answers of
        // the test don't reach the logout.
        if (window && window->FConnected) {
            SetUserInteraction(std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true));
            window->actLogout->Execute();
        }
        DozodorWindowTest::TearDown();
    }
    // Builds the whole chain that makes a service available to the office this month. Service(1,
    // "A1", "701", 31) gives service 1, its link to office 501, 10 points for this year, product
    // 701 with code A1, and contract row 31 for this month, linked to office 501. The key serves
    // in three tables, so it must be new in each; monthRow must differ between calls too.
    void Service(int key, const std::string& symbol, const std::string& product, int monthRow)
    {
        // The name is built from the symbol, so A1 is called "Usługa A1"; the copy test expects
        // the list entry "A1 Usługa A1" made of both.
        Exec("INSERT INTO SWIADCZENIA (KLUCZ, SYMBOL, NAZWA, SCHEM_KROTN) VALUES (?, ?, ?, 'K1')",
             {Variant(key), Variant(symbol), Variant("Usługa " + symbol)});
        Exec("INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (?, ?, ?)",
             {Variant(key), Variant(kUnit), Variant(key)});
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, PUNKTY, STATUS_AKT) VALUES "
             "(?, ?, ?, 1, 10, 'A')",
             {Variant(key), Variant(key), Variant(rok_)});
        Exec("INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, ?)", {Variant(key), Variant(product)});
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, STATUS_AKT, KOD_PROD, NAZWA_PROD, ZAKLAD) VALUES "
             "(?, 1, ?, 'A', ?, 'Porady', 'K1')",
             {Variant(product), Variant(rok_), Variant(symbol)});
        // The month is the one SetUp took from today's date, so the contract covers the visit that
        // Visit makes today.
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) VALUES "
             "(?, 9, ?, 1, ?, 0, 1)",
             {Variant(monthRow), Variant(product), Variant(miesiac_)});
        Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD) VALUES (?, ?)", {Variant(monthRow), Variant(kUnit)});
    }
    // Reads over the program's own connection in a new transaction. Firebird doesn't show
    // uncommitted rows of other transactions, so a value found here was really committed and isn't
    // just held in the form. Queries without a WHERE count on the table holding a single row.
    Variant SessionValue(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    // Commits at once, but behind the form's back: a form already open has to reload with
    // OtwarcieSwiadczen before it shows the change.
    void SessionExec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection());
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    // Today's visit of the patient, saved; the payer type as given.
    void Visit(const std::string& payer)
    {
        TobjPrzychodni* o = window->ObiektPrzychodni();
        // The admitting person is the logged-in user, set before the visit is created.
        o->FieldByName("OsobaPrzyjmujaca").SetAsInteger(window->Program().UserKey());
        o->UtworzWizyteDozodoru(kPatient, false, 0, 0, false);
        TQelClientDataSet& rp = o->dmRuchPrzychodni().RuchPrzychodni;
        // Set between creating and saving, so the payer is stored with the visit. "N" lets the JGP
        // grouping open; with "P" it is refused with a message.
        rp.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(payer);
        bool committed = false;
        // The second function sets the flag, so the assertion fails if the transaction ends
        // without reaching it. A failed ASSERT here leaves Visit alone; the calling test goes on.
        system->RunTransaction([&] { o->ZapiszPobytDozodoru(false); }, [&] { committed = true; });
        ASSERT_TRUE(committed);
        // The saved visit has to reach the window's states first and the actions after that;
        // OpenForm then expects actSwiadczenia to be enabled.
        window->OdswiezStany();
        window->ActionList()->UpdateFormState(false, false);
    }
    // Returns null when the form did not open or is of another type, so callers check the result.
    // EXPECT is used because ASSERT can't stand in a function that returns a value.
    TfrmSwiadczeniaDozodoru* OpenForm()
    {
        EXPECT_TRUE(window->Akcja("actSwiadczenia")->isEnabled());
        window->Akcja("actSwiadczenia")->trigger();
        auto* f = qobject_cast<TfrmSwiadczeniaDozodoru*>(window->FSwiadczenia.data());
        EXPECT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
        return f;
    }
    // Installs a new script whose answers are used up in order. From then on questions and errors
    // are gathered in the returned object, not in the fixture's interaction, so later checks must
    // read the returned one.
    std::shared_ptr<ScriptedInteraction> Answers(std::vector<bool> answers)
    {
        auto a = std::make_shared<ScriptedInteraction>(std::move(answers));
        SetUserInteraction(a);
        return a;
    }
    // Types the symbol and takes the look-up's first row with "&Pobierz".
    void RegisterBySymbol(TfrmSwiadczeniaDozodoru* f, const std::string& symbol, int* shown = nullptr)
    {
        // Queued before the key press, so that it runs when the event loop turns during that press
        // and finds the look-up open. The pointer shown is copied into the callback, so the
        // caller's variable must still exist then. An ASSERT in here ends the callback, not the
        // test.
        QTimer::singleShot(0, [f, shown] {
            ASSERT_FALSE(f->skSwiadczenia.isNull());
            TQelClientDataSet* ds = f->skSwiadczenia->DataSet();
            ASSERT_NE(ds, nullptr);
            if (shown)
                *shown = ds->RecordCount();
            // An empty look-up has no cell to select; Pobierz is still called, which is how the
            // unknown symbol ZZ9 is tested to register nothing.
            if (ds->RecordCount() > 0)
                f->skSwiadczenia->Grid()->setCurrentCell(0, 0);
            f->skSwiadczenia->Pobierz();
        });
        f->edSymbol->setFocus();
        // setText replaces the earlier text, so registering the same symbol twice doesn't join the
        // two.
        f->edSymbol->setText(QString::fromStdString(symbol));
        QTest::keyClick(f->edSymbol, Qt::Key_Return);
    }
    // Without a condition it counts the services of all visits, including rows a test inserted
    // itself. The condition is pasted into the SQL as it is, so pass only text built in the test.
    int Count(const std::string& where = "")
    {
        return static_cast<int>(
            SessionValue("SELECT COUNT(*) FROM SWIADCZENIA_PACJENTA" + (where.empty() ? "" : " WHERE " + where))
                .AsInteger());
    }

    // Year and month of the run, filled by SetUp before the first call of Service.
    int rok_ = 0, miesiac_ = 0;
};

// One service goes through its stages in order: registered, refused as a duplicate, reported,
// cancelled; then a JGP group is added beside it. Each part relies on the rows left by the one
// before.
TEST_F(SwiadczeniaNFZ, RegisterBySymbolCancelReportedAndTakeAJgpGroup)
{
    EXPECT_FALSE(window->Akcja("actSwiadczenia")->isEnabled()) << "no patient yet";
    Visit("N");
    TobjPrzychodni* o = window->ObiektPrzychodni();
    TfrmSwiadczeniaDozodoru* f = OpenForm();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QString("Świadczenia pacjenta"));
    EXPECT_EQ(window->DockPageControl()->currentWidget(), f);
    EXPECT_EQ(f->Zaklad(), kUnit);
    EXPECT_EQ(f->NazwaZakladu(), "Gabinet A");
    EXPECT_EQ(f->BiezacaData(), DateOf(Today()));
    EXPECT_EQ(f->cbTylkoBiezacej->text(), QString("Tylko z bieżącego dozodoru"));
    EXPECT_NE(f->lblPacjent->text().toStdString().find("80010112345"), std::string::npos);
    EXPECT_TRUE(f->GetUserState("EDIT"));
    // Comes from the group row seeded in SetUp; the copy test deletes that row and expects the
    // state to be off.
    EXPECT_TRUE(f->GetFormState("JGP")) << "the office has a JGP contract this month";
    EXPECT_FALSE(f->actPoprzednieSwiadczenia->isEnabled()) << "JGP units take no copy";
    EXPECT_TRUE(f->actSzukaj->isEnabled());

    // A typed symbol: the look-up shows it and the row taken is registered.
    int shown = -1;
    // shown starts at -1, so 0 would mean an empty look-up, while -1 would mean that the callback
    // never ran.
    RegisterBySymbol(f, "A1", &shown);
    EXPECT_EQ(shown, 1);
    // The message after << is evaluated only when the check fails, so back() isn't called on an
    // empty list.
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    // Must stop the test on failure, because the next two queries have no WHERE and expect this
    // one row.
    ASSERT_EQ(Count("POBYT = " + std::to_string(o->Pobyt())), 1);
    EXPECT_EQ(SessionValue("SELECT SWIADCZENIE FROM SWIADCZENIA_PACJENTA").AsInteger(), 1);
    EXPECT_EQ(SessionValue("SELECT PRODUKT FROM SWIADCZENIA_PACJENTA").AsInteger(), 701);
    EXPECT_EQ(f->grdSwiadczenia->model()->rowCount(), 1);
    // Not yet known to NFZ: deleted, not cancelled.
    EXPECT_TRUE(f->actUsun->isEnabled());
    EXPECT_FALSE(f->actAnulowanieSwiadczenia->isEnabled());

    // The same service again: a No writes nothing.
    auto answers = Answers({false});
    RegisterBySymbol(f, "A1");
    ASSERT_EQ(answers->questions.size(), 1u);
    // rfind with position 0 tests the beginning of the text; the rest of the question is left
    // open.
    EXPECT_EQ(answers->questions[0].rfind("Wybrane świadczenie jest już zarejestrowane", 0), 0u) << answers->questions[0];
    EXPECT_EQ(Count(), 1);

    // Known to NFZ (reported): only cancelling remains, after both questions.
    SessionExec("UPDATE SWIADCZENIA_PACJENTA SET STATUS_NFZ = 'WS'");
    // Reloads the list, as the status was changed directly in the database.
    f->OtwarcieSwiadczen();
    EXPECT_TRUE(f->GetFormState("WNFZ"));
    EXPECT_FALSE(f->actUsun->isEnabled());
    ASSERT_TRUE(f->actAnulowanieSwiadczenia->isEnabled());
    // Yes to the first question and No to the second: ANULOWANO must stay empty, which COALESCE
    // turns into "-".
    answers = Answers({true, false});
    f->actAnulowanieSwiadczenia->trigger();
    EXPECT_EQ(SessionValue("SELECT COALESCE(ANULOWANO, '-') FROM SWIADCZENIA_PACJENTA").AsString(), "-");
    // Both answers are Yes now, so the same action writes 'T', and the offer turns from cancelling
    // to withdrawing the cancellation.
    answers = Answers({true, true});
    f->actAnulowanieSwiadczenia->trigger();
    ASSERT_EQ(answers->questions.size(), 2u);
    EXPECT_EQ(answers->questions[0], "Czy anulować świadczenie ?");
    EXPECT_EQ(SessionValue("SELECT ANULOWANO FROM SWIADCZENIA_PACJENTA").AsString(), "T");
    EXPECT_TRUE(f->actWycofanieAnulowania->isEnabled());
    EXPECT_FALSE(f->actAnulowanieSwiadczenia->isEnabled());
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "frmSwiadczeniaDozodoru.png"));

    // A JGP group: the dialog marks the group without conditions; taken.
    bool seen = false;
    // Set up before the action is triggered, since the dialog holds the program until it is
    // closed. The flag seen catches the case where no dialog appears and the checks inside would
    // be skipped silently.
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TjgpAOS*>(w);
        ASSERT_NE(dlg, nullptr);
        seen = true;
        ASSERT_GE(dlg->grdGrupy->rowCount(), 1);
        dlg->grdGrupy->setCurrentCell(0, 1);
        EXPECT_TRUE(qeltest::SaveScreenshot(dlg, "jgpAOS_dozodor.png"));
        dlg->btnOK->click();
    });
    // Four Yes answers are ready for questions on the way; how many are asked isn't checked, just
    // that no error was reported.
    answers = Answers(std::vector<bool>(4, true));
    f->actJGP->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(answers->errors.empty()) << answers->errors.back();
    // The group's code leads to service 2 and its version 3 is stored as AOS_3. With A1 still
    // listed, the grid then holds two rows.
    EXPECT_EQ(Count("WERSJA_GRUPERA = 'AOS_3' AND SWIADCZENIE = 2"), 1);
    EXPECT_EQ(f->grdSwiadczenia->model()->rowCount(), 2);
}

// Each refusal is followed by a look at the database, so a message shown after a write would still
// fail the test.
TEST_F(SwiadczeniaNFZ, BadInputGivesItsMessageAndWritesNothing)
{
    Visit("P");
    TfrmSwiadczeniaDozodoru* f = OpenForm();
    ASSERT_NE(f, nullptr);
    // An unknown symbol: the look-up is empty, nothing is taken.
    int shown = -1;
    RegisterBySymbol(f, "ZZ9", &shown);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Count(), 0);
    // A payer other than NFZ cannot open the grouping.
    auto answers = Answers({});
    f->actJGP->trigger();
    ASSERT_FALSE(answers->errors.empty());
    // The first 22 characters are exactly the expected phrase; whatever follows it is not fixed.
    EXPECT_EQ(answers->errors.back().substr(0, 22), "Wizyta nie dotyczy NFZ");
    EXPECT_EQ(Count(), 0);
    // A non-number quantity is refused by the field and nothing is saved.
    RegisterBySymbol(f, "A1");
    ASSERT_EQ(Count(), 1);
    TQelClientDataSet& s = f->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta;
    s.Edit();
    // The dataset must be in edit state, so that the refusal comes from the value and not from a
    // missing Edit. Cancelling afterwards leaves the edit, and the stored quantity is still 1.
    EXPECT_ANY_THROW(s.FieldByName("ILOSC").SetAsString("dużo"));
    f->actAnuluj->trigger();
    EXPECT_EQ(SessionValue("SELECT ILOSC FROM SWIADCZENIA_PACJENTA").AsFloat(), 1.0);
    // Deleting a service with a special settlement is refused first.
    SessionExec("INSERT INTO SPECJALNE_ROZLICZENIA (SWIADCZENIE_PACJENTA, SPECJ_ROZLICZENIE, WSPOLCZYNNIK, SPOSOB) "
                "SELECT KLUCZ, 'S1', 1, 'S' FROM SWIADCZENIA_PACJENTA");
    // Reloads so that the form can learn of the settlement row just inserted.
    f->OtwarcieSwiadczen();
    answers = Answers({true});
    f->actUsun->trigger();
    ASSERT_FALSE(answers->errors.empty());
    EXPECT_EQ(answers->errors.back(), "Najpierw prosze usunąć dane o specjalnych rozliczeniach");
    EXPECT_EQ(Count(), 1);
}

// The earlier stay is seeded before Visit makes today's one, so it is the previous visit when the
// form opens.
TEST_F(SwiadczeniaNFZ, PreviousVisitServicesAreCopiedIntoTheVisit)
{
    // No JGP contract this month: the copy is offered.
    SessionExec("DELETE FROM JGP_AOS_GRUPY");
    // A week ago: a visit of an earlier stay with one service.
    const std::int64_t earlier = SessionValue("SELECT KLUCZ FROM DAJ_POBYT").AsInteger();
    SessionExec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, NUMER, ROK, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA) VALUES "
                "(9999, 9999, ?, ?, ?, ?, 1, CURRENT_DATE - 7)",
                {Variant(rok_), Variant(kPatient), Variant(earlier), Variant(kUnit)});
    // The quantity 2.5 is chosen to differ from 1, so the last check can tell a copied service
    // from its source.
    SessionExec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, SWIADCZENIE, PRODUKT, ILOSC, "
                "DATA_OD, DATA_DO) VALUES (7777, ?, ?, 1, ?, 1, 701, 2.5, CURRENT_DATE - 7, CURRENT_DATE - 7)",
                {Variant(kPatient), Variant(earlier), Variant(kUnit)});
    Visit("N");
    TobjPrzychodni* o = window->ObiektPrzychodni();
    // The new visit must have a stay of its own; otherwise the count by POBYT at the end would mix
    // the two visits.
    ASSERT_GT(o->Pobyt(), earlier);
    TfrmSwiadczeniaDozodoru* f = OpenForm();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->GetFormState("JGP"));
    ASSERT_TRUE(f->actPoprzednieSwiadczenia->isEnabled());
    bool seen = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgPoprzednieSwiadczenia*>(w);
        ASSERT_NE(dlg, nullptr);
        seen = true;
        EXPECT_EQ(dlg->windowTitle(), QString("Świadczenia z poprzedniego pobytu"));
        EXPECT_EQ(dlg->lblWizyta->text().toStdString().substr(0, 27), "Poprzednia wizyta z dnia : ");
        ASSERT_EQ(dlg->clbSwiadczenia->count(), 1);
        EXPECT_EQ(dlg->clbSwiadczenia->item(0)->text(), QString("A1 Usługa A1"));
        // Service, product and quantity joined by bars, with a decimal comma: service 1, product
        // 701, quantity 2.5.
        EXPECT_EQ(dlg->Wybrane(), "1|701|2,5");
        EXPECT_TRUE(qeltest::SaveScreenshot(dlg, "dlgPoprzednieSwiadczenia.png"));
        dlg->btnOK->click();
    });
    f->actPoprzednieSwiadczenia->trigger();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    // The copy belongs to the new stay and has quantity 1, although the dialog listed 2,5. The
    // seeded row differs in both stay and quantity, so it can't satisfy this.
    EXPECT_EQ(Count("POBYT = " + std::to_string(o->Pobyt()) + " AND SWIADCZENIE = 1 AND ILOSC = 1"), 1);
}

TEST_F(SwiadczeniaNFZ, AccommodationRoundTripsThroughTheVisitAndAddingShowsCurrentServices)
{
    Visit("N");
    TobjPrzychodni* o = window->ObiektPrzychodni();
    TfrmSwiadczeniaDozodoru* f = OpenForm();
    ASSERT_NE(f, nullptr);
    RegisterBySymbol(f, "A1");
    ASSERT_EQ(Count(), 1);
    const TDateTime dzis = DateOf(Today());
    // Two stays that follow each other: from two days ago to yesterday, and today alone, where
    // start and end are the same day.
    f->ListaZakwaterowan() = {{"1", dzis - 2, dzis - 1}, {"2", dzis, dzis}};
    // The assessment "3" goes to its own column, while the list of stays is kept as text in DANE
    // of the same visit.
    f->ZapiszZakwaterowanie("3");
    EXPECT_EQ(SessionValue("SELECT OCENASPRAWNOSCI FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(o->Pobyt())})
                  .AsString(),
              "3");
    const std::string dane =
        SessionValue("SELECT DANE FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(o->Pobyt())}).AsString();
    EXPECT_NE(dane.find("Zakwaterowanie"), std::string::npos) << dane;
    // Emptied first, so the two entries checked below must come from WczytajZakwaterowanie and not
    // from the list set above.
    f->ListaZakwaterowan().clear();
    EXPECT_EQ(f->WczytajZakwaterowanie(), "3");
    ASSERT_EQ(f->ListaZakwaterowan().size(), 2u);
    EXPECT_EQ(f->ListaZakwaterowan()[0].vKod, "1");
    // DateOf drops the time of day, so the comparison is between whole days.
    EXPECT_EQ(DateOf(f->ListaZakwaterowan()[0].vPoczatek), dzis - 2);
    EXPECT_EQ(DateOf(f->ListaZakwaterowan()[1].vKoniec), dzis);

    // Looking at all the patient's services, adding one comes back to the
    // current ones of this office.
    f->rgSwiadczenia->SetItemIndex(1);
    o->FieldByName("WarunkiSwiadczenPacjenta").SetAsInteger(1);
    o->FieldByName("TylkoSwiadczeniaBiezacegoZakladu").SetAsBoolean(false);
    f->UstawBiezaceSwiadczenia();
    EXPECT_EQ(o->IntOf("WarunkiSwiadczenPacjenta"), 0);
    EXPECT_TRUE(o->BoolOf("TylkoSwiadczeniaBiezacegoZakladu"));
    EXPECT_EQ(f->rgSwiadczenia->ItemIndex(), 0);
    EXPECT_TRUE(f->cbTylkoBiezacej->isChecked());
}

TEST_F(SwiadczeniaNFZ, AFormWithoutAnOfficeIsRefused)
{
    Visit("N");
    FormRef<TqelForm> form;
    FormOptions options;
    options.args = {Arg('G'), Arg(0), Arg(std::string()), Arg(0)};
    // The object passed is the live one with a saved visit, so the refusal tested here concerns
    // the arguments.
    options.paramObject = window->ObiektPrzychodni();
    try {
        ExecuteFormByName("TfrmSwiadczeniaDozodoru", form, options);
        // Without this line the test would pass when the form opens and nothing is thrown.
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Błąd systemu - brak dozodoru dla rozliczania świadczeń NFZ");
    }
    EXPECT_EQ(Count(), 0);
    // Reached after a refusal as well as after an unwanted opening, so a form left in the
    // reference doesn't outlive the test.
    ReleaseForm(form);
}

} // namespace

// The services list's pop-up menu gives the long captions of its actions;
// each item runs its action and follows its enabling.
TEST_F(SwiadczeniaNFZ, PopUpMenuShowsTheLongCaptions)
{
    Visit("N");
    TfrmSwiadczeniaDozodoru* f = OpenForm();
    ASSERT_NE(f, nullptr);
    // Found by its object name, so renaming the menu in the form breaks this test.
    auto* menu = f->findChild<QMenu*>("pmSwiadczenia");
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> captions;
    for (QAction* a : menu->actions())
        captions.push_back(a->text().toStdString());
    // Compares the whole list: number, order and the & that marks the shortcut letter. A separator
    // would count as an entry too.
    EXPECT_EQ(captions, (std::vector<std::string>{"szu&Kaj świadczenie NFZ", "Podmień dane świadczenia",
                                                   "&Zapisz zmiany", "&Anuluj zmiany", "Usuń świadczenie",
                                                   "Anulowanie świadczenia", "Wycofanie anulowania",
                                                   "Blokada wysyłki do NFZ", "Odblokowanie wysyłki do NFZ",
                                                   "Wykaz uprawnień dodatkowych (za dłuższy okres)",
                                                   "Jednorodne grupy pacjentów", "Podmień jednorodną grupę pacjentów",
                                                   "Zakwaterowanie i ocena sprawności"}));
    f->UpdateFormState();
    // The positions follow the captions above: 0 is the search and 2 is saving, so a reordered
    // menu needs these indexes changed as well.
    EXPECT_EQ(menu->actions()[0]->isEnabled(), f->actSzukaj->isEnabled());
    EXPECT_EQ(menu->actions()[2]->isEnabled(), f->actZapisz->isEnabled());
}
