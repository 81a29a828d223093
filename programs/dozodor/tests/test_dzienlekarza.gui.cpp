// A doctor's day in the office on the demonstration database: the office
// chosen at login docks its forms, patients are found by PESEL and file
// number, a visit is created, written and saved, another is cancelled with
// everything recorded in it, a visit leaves its treatment cycle, a booking
// of the booking portal is bound to a patient once, and a second choice of
// the office re-points the docked forms.
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dHistoria.h"
#include "dPacjenci.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fDozodor.h"
#include "fPacjenci.h"
#include "dSwiadczeniaPacjenta.h"
#include "fSwiadczenia.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "dlgWynikiLabDoKarty.h"
#include "fUprawnieniaDodatkowe.h"
#include "sPobytyDozodoru.h"
#include "sZleceniaDozodoru.h"
#include "sPobytyPacjenta.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Picture;

// GoogleTest takes ownership of the environment, so nothing here may delete it. The constant
// exists so that the call runs during static initialisation, before the tests start; nothing reads
// the pointer, hence maybe_unused.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// Fixture of the tests below. A test usually puts rows into the database with SQL, refreshes the
// window's action states, types into a search field and runs an action; then it compares `obj`,
// which holds the current patient, stay and visit, with what the database stores. SQL writes go
// past the open data sets, so a form sees them only after the visit, the office or the list is
// opened again.
class DzienLekarza : public test::DemoOfficeTest {
protected:
    // An ASSERT that fails in the base class leaves just the base's SetUp, so the fatal failure
    // has to be asked for here; without that check the next step would use a window that may not
    // exist. When this method fails, GoogleTest skips the test body, so the tests may use `visit`
    // without testing it for null.
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        // The cast gives null both for an empty pointer and for a docked form of another type, so
        // the one assertion covers both.
        visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
        ASSERT_NE(visit, nullptr);
    }
    // NULL and an empty string come back alike as "". A test that must tell them apart asks
    // Value(...).IsNull(), as the cycle and attachment tests do.
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        const Variant v = Value(sql, params);
        return v.IsNull() ? std::string() : v.AsString();
    }
    // Writes the row past the patient form, so nothing the form does on saving applies. The caller
    // picks a key that is not taken. The first name is fixed: a list that shows surname and first
    // name reads "Druga Jan". Without a number the column gets an empty string, not NULL.
    void AddPatient(int key, const char* surname, const char* pesel, const char* number = "")
    {
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES (?, ?, 'Jan', ?, ?)",
             {Variant(key), Variant(std::string(surname)), Variant(std::string(pesel)),
              Variant(std::string(number))});
    }
    // Enter typed into one of the window's search edits.
    void Search(QLineEdit* edit, const std::string& text)
    {
        // setText replaces what an earlier search left in the field, so searches may follow one
        // another. The Return key is handled before keyClick returns; if the search opens a modal
        // window, this call stays blocked until that window closes, and whatever closes it has to
        // be scheduled beforehand.
        edit->setFocus();
        edit->setText(QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Creates the current patient's visit with the window's action and
    // saves it with the visit form's.
    void CreateAndSaveVisit()
    {
        // Needs a current patient and up-to-date window states, so callers search for the patient
        // first. A failed ASSERT returns from this helper alone: the failure is recorded and the
        // calling test goes on with its next line.
        ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
        TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_TRUE(rp.Active() && !rp.IsEmpty());
        // Creating may leave the visit in browse state or still being edited or inserted. It is
        // saved only in the second case, so callers get a stored visit either way.
        if (rp.State() != TDataSetState::dsBrowse) {
            visit->UpdateFormState();
            EXPECT_TRUE(visit->GetFormState("EDIT"));
            ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();
        }
        // Positive stay and visit numbers are the sign of an open visit; the callers use both as
        // keys in their SQL.
        ASSERT_GT(obj->Pobyt(), 0);
        ASSERT_GT(obj->Wizyta(), 0);
    }
    // Set by SetUp and not owned here. It is a plain pointer that does not turn null when the form
    // is closed, so a test that closes the form has to assign it again.
    TfrmDozodor* visit = nullptr;
};

// The office's pages, a patient found by PESEL, "Utwórz", the interview
// and the diagnosis typed, "&Zapisz": the visit is stored with them.
TEST_F(DzienLekarza, APatientFoundByPeselGetsAVisitWrittenAndSaved)
{
    QTabWidget* pages = window->DockPageControl();
    ASSERT_NE(pages, nullptr);
    std::vector<std::string> titles;
    for (int i = 0; i < pages->count(); ++i)
        titles.push_back(pages->tabText(i).toStdString());
    // Checks that these pages are present, whatever their order and whatever other pages there
    // are.
    for (const char* title : {"Wizyta", "Badania, procedury, zuzuzed", "Zlecenia, skierowania", "Pacjent"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    ASSERT_FALSE(window->FZlecenia.isNull());
    EXPECT_EQ(window->FZlecenia->windowTitle(), QStringLiteral("Zlecenia, skierowania"));
    EXPECT_NE(window->FZlecenia->findChild<QPushButton*>("btSkierowanie"), nullptr);
    // A property that the form lacks gives an invalid QVariant, which reads as false, so this
    // fails for a missing property as well as for one switched off.
    EXPECT_TRUE(window->FPacjenci->property("BlokadaZamykania").toBool());

    AddPatient(9001, "Kamińska", "73030312345");
    window->ActionList()->UpdateFormState(true, false);
    ASSERT_TRUE(window->PolePesel()->isEnabled());
    // Seven digits are enough: 7303031 is the beginning of 73030312345, and a single match opens
    // the patient without a look-up.
    Search(window->PolePesel(), "7303031");
    ASSERT_EQ(obj->Pacjent(), 9001);
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("NAZWISKO").AsString(), "Kamińska");
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_TRUE(window->ActionList()->GetFormState("JESTPACJENT"));
    {
        TQelActionList* al = window->ActionList();
        // The streamed values appear only when the expectation fails, as a row of digits in this
        // order. A state written with ! prints 1 when it is off, so the row shows which state
        // differs from the wanted one.
        EXPECT_TRUE(window->Akcja("actUtworzWizyte")->isEnabled())
            << al->GetFormState("JESTLEKARZPIEL") << al->GetFormState("JESTDOZODOR") << al->GetFormState("JESTPACJENT")
            << !al->GetFormState("JESTPOBYT") << !al->GetFormState("EDIT") << !al->GetFormState("TYLKOZREJESTRACJI")
            << al->GetUserState("NEW");
    }

    ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    ASSERT_TRUE(rp.Active() && !rp.IsEmpty());
    TQelClientDataSet& memo = obj->dmRuchPrzychodni().RuchPrzychodniMemo;
    // Edit() is called from browse state only, because the create action may already have left the
    // record in edit or insert. The same holds for the memo data set below.
    if (rp.State() == TDataSetState::dsBrowse)
        rp.Edit();
    // The diagnosis goes into the visit's own data set and the interview into the memo data set.
    // One "actZapisz" must store both, which the two queries after the save check.
    rp.FieldByName("CHOROBAZAS1").SetAsString("J20");
    if (memo.State() == TDataSetState::dsBrowse)
        memo.Edit();
    memo.FieldByName("WywiadLekarski").SetAsString("Kaszel od trzech dni");
    visit->UpdateFormState();
    ASSERT_TRUE(visit->GetFormState("EDIT"));
    ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();
    EXPECT_EQ(rp.State(), TDataSetState::dsBrowse);
    const std::int64_t wizyta = obj->Wizyta();
    ASSERT_GT(obj->Pobyt(), 0);
    EXPECT_EQ(Text("SELECT CHOROBAZAS1 FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?",
                   {Variant(obj->Pobyt()), Variant(wizyta)}),
              "J20");
    // The interview has no column of its own: it lies inside the larger text of DANE, so the test
    // looks for the phrase instead of comparing the whole value.
    EXPECT_NE(Text("SELECT DANE FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?",
                   {Variant(obj->Pobyt()), Variant(wizyta)})
                  .find("Kaszel od trzech dni"),
              std::string::npos);
    EXPECT_EQ(visit->Kontrolka<QLineEdit>("edRozpoznania")->text(), QStringLiteral("Rozpoznania : J20"));
    window->PokazWizyte();
    window->ActionList()->UpdateFormState(true, false);
    EXPECT_FALSE(window->ActionList()->GetFormState("EDIT"));
    // Lets Qt handle pending events for 20 ms, so that the window can repaint before the picture
    // is taken.
    QTest::qWait(20);
    Picture(*window, "dozodor-wizyta");
}

// PESEL search: one match opens that patient, several open the look-up (a
// cancelled one leaves no patient), none closes the current patient and
// shows the patient form with a new patient of that PESEL.
TEST_F(DzienLekarza, PeselSearchWithOneSeveralAndNoMatch)
{
    // The PESELs fix the number of matches: 6101011 begins the first one only, 620202 begins both
    // 62020212345 and 62020298765, and 9912319 begins none of the three. A new patient here must
    // not change these counts.
    AddPatient(9101, "Jeden", "61010112345");
    AddPatient(9102, "Dwa", "62020212345");
    AddPatient(9103, "Trzy", "62020298765");
    window->ActionList()->UpdateFormState(true, false);

    Search(window->PolePesel(), "6101011");
    EXPECT_EQ(obj->Pacjent(), 9101);

    bool lookUpShown = false;
    // The look-up may take a moment to show; it is cancelled.
    auto tries = std::make_shared<std::function<void(int)>>();
    *tries = [&, tries](int left) {
        // Without a modal window activeModalWidget() is null and so is the cast; the function then
        // schedules itself again.
        if (auto* modal = qobject_cast<TqelForm*>(QApplication::activeModalWidget())) {
            lookUpShown = true;
            // Ends the look-up's modal loop, and with it the Search call that is waiting below.
            modal->SetModalResult(ModalResult::Cancel);
            return;
        }
        // 300 tries at 10 ms give the look-up about three seconds. After that the timer is not
        // started again and `lookUpShown` stays false, which the test reports.
        if (left > 0)
            QTimer::singleShot(10, [tries, left] { (*tries)(left - 1); });
    };
    // Has to be started before Search: the look-up blocks that call, and the timer fires inside
    // the look-up's own event loop. Started afterwards it could not close the window.
    QTimer::singleShot(0, [tries] { (*tries)(300); });
    Search(window->PolePesel(), "620202");
    EXPECT_TRUE(lookUpShown);
    // Patient 9101 was current before this search, so a value of 0 or less shows that a cancelled
    // look-up closes the earlier patient instead of keeping it.
    EXPECT_LE(obj->Pacjent(), 0);

    Search(window->PolePesel(), "9912319");
    EXPECT_LE(obj->Pacjent(), 0);
    ASSERT_FALSE(window->FPacjenci.isNull());
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FPacjenci.data());
    // The new patient is a pending insert that holds just the typed digits; nothing has been
    // stored yet.
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.State(), TDataSetState::dsInsert);
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("PESEL").AsString(), "9912319");
    // Drops the pending insert, so that the test does not end with an unsaved patient in the form.
    obj->dmPacjenci().PacjenciAnuluj();
}

// An unknown file number tells so and the current patient stays; a known
// one opens its patient.
TEST_F(DzienLekarza, NumberSearchKeepsThePatientWhenTheNumberIsUnknown)
{
    AddPatient(9201, "Numerowa", "70070712345", "K-100");
    AddPatient(9202, "Inna", "70070798765", "K-200");
    window->ActionList()->UpdateFormState(true, false);
    Search(window->PoleNumeru(), "K-100");
    ASSERT_EQ(obj->Pacjent(), 9201);

    Search(window->PoleNumeru(), "X-404");
    // Calling back() on an empty vector is undefined, so the test must stop here when no error was
    // shown.
    ASSERT_FALSE(interaction->errors.empty());
    EXPECT_EQ(interaction->errors.back(), "Brak pacjenta o numerze X-404");
    // An unknown number behaves differently from an unknown PESEL: there the current patient is
    // closed, here 9201 stays open with its data set active.
    EXPECT_EQ(obj->Pacjent(), 9201);
    EXPECT_TRUE(obj->dmPacjenci().Pacjenci.Active());

    Search(window->PoleNumeru(), "K-200");
    EXPECT_EQ(obj->Pacjent(), 9202);
}

// Cancelling marks the visit and the orders, records and NFZ services of
// the same stay, unit and visit; a No writes nothing.
TEST_F(DzienLekarza, CancellingAVisitMarksWhatWasRecordedInItOnly)
{
    AddPatient(9301, "Anulowana", "75050512345");
    window->ActionList()->UpdateFormState(true, false);
    Search(window->PolePesel(), "75050512345");
    ASSERT_EQ(obj->Pacjent(), 9301);
    CreateAndSaveVisit();
    // Copied before the visit is cancelled, so that the later queries name this same visit
    // whatever the office has open by then.
    const Variant stay(obj->Pobyt()), unit(obj->Zaklad()), visitNo(obj->Wizyta());
    // Values that differ from the visit's own number and unit by construction: visit 1 gives 2,
    // unit 5 gives 1005.
    const Variant otherVisit(obj->Wizyta() + 1), otherUnit(obj->Zaklad() + 1000);
    struct Row {
        int key;
        Variant wizyta, zaklad;
        bool marked;
    };
    // The first row agrees with the visit in stay, unit and number. The second differs in the
    // visit number alone and the third in the unit alone, so cancelling by stay only, or without
    // one of the other two, would mark a row that must remain.
    const Row rows[] = {{1, visitNo, unit, true}, {2, otherVisit, unit, false}, {3, visitNo, otherUnit, false}};
    // Every row goes into three tables under keys made from its number: row 2 is order 93002,
    // record 93102 and service 93202. The check after cancelling builds the same keys again.
    for (const Row& r : rows) {
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, POBYT, ZAKLAD, WIZYTA) VALUES (?, 9301, 'B', 'D', ?, ?, ?)",
             {Variant(93000 + r.key), stay, r.zaklad, r.wizyta});
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, TYP, RODZAJ, POBYT, ZAKLAD, WIZYTA) VALUES (?, 9301, 'P', 'P', ?, ?, ?)",
             {Variant(93100 + r.key), stay, r.zaklad, r.wizyta});
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, POBYT, ZAKLAD, WIZYTA) VALUES (?, ?, ?, ?)",
             {Variant(93200 + r.key), stay, r.zaklad, r.wizyta});
    }
    visit->UpdateFormState();
    ASSERT_TRUE(visit->Akcja("actAnulujWizyte")->isEnabled());

    // Prepares a No to the question. The refused action must report false and ask exactly this one
    // question.
    Answer({false}, false);
    EXPECT_FALSE(visit->Akcja("actAnulujWizyte")->Execute());
    ASSERT_EQ(interaction->questions, std::vector<std::string>{"Czy anulować wizytę ?"});
    // ANULOWANO may be NULL in a visit that was not cancelled; COALESCE makes NULL and 'N' count
    // as the same.
    EXPECT_EQ(Text("SELECT COALESCE(ANULOWANO, 'N') FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?",
                   {stay, visitNo}),
              "N");

    Answer({true}, false);
    ASSERT_TRUE(visit->Akcja("actAnulujWizyte")->Execute()) << Errors();
    EXPECT_EQ(Text("SELECT ANULOWANO FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?", {stay, visitNo}), "T");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        const std::string expected = r.marked ? "T" : "N";
        EXPECT_EQ(Text("SELECT COALESCE(ANULOWANO, 'N') FROM ZLECENIA WHERE KLUCZ = ?", {Variant(93000 + r.key)}),
                  expected);
        EXPECT_EQ(Text("SELECT COALESCE(ANULOWANO, 'N') FROM HISTORIA WHERE KLUCZ = ?", {Variant(93100 + r.key)}),
                  expected);
        EXPECT_EQ(Text("SELECT COALESCE(ANULOWANO, 'N') FROM SWIADCZENIA_PACJENTA WHERE KLUCZ = ?",
                       {Variant(93200 + r.key)}),
                  expected);
    }
    // Cancelled: read-only, neither cancelled again nor deleted.
    visit->UpdateFormState();
    EXPECT_TRUE(visit->GetFormState("ANULOWANA"));
    EXPECT_FALSE(visit->Akcja("actAnulujWizyte")->isEnabled());
    EXPECT_FALSE(visit->Akcja("actUsun")->isEnabled());
}

// Detaching the last visit of a cycle deletes the cycle; one of several
// keeps it.
TEST_F(DzienLekarza, DetachingFromATreatmentCycle)
{
    AddPatient(9401, "Cykliczna", "76060612345");
    window->ActionList()->UpdateFormState(true, false);
    Search(window->PolePesel(), "76060612345");
    ASSERT_EQ(obj->Pacjent(), 9401);
    CreateAndSaveVisit();
    // Kept for both rounds: the same visit is put into a new cycle in each one, and reopened by
    // these numbers.
    const std::int64_t stay = obj->Pobyt(), visitNo = obj->Wizyta();
    struct Case {
        const char* name;
        int others;   // other visits of the patient in the cycle
        bool cycleKept;
    };
    // With one other visit in the cycle the cycle's row must survive the detaching; with none it
    // must be deleted.
    const Case cases[] = {{"one of several", 1, true}, {"the last one", 0, false}};
    int cycle = 9400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Raised before use, so the rounds work with cycles 9401 and 9402 and the cycle kept in
        // the first cannot be taken for the second one.
        ++cycle;
        Exec("INSERT INTO SESJE_LECZENIA (KLUCZ, POCZATEK, TYP, OPIS) VALUES (?, CURRENT_TIMESTAMP, 'C', 'Cykl')",
             {Variant(cycle)});
        Exec("UPDATE RUCHPRZYCHODNI SET SESJA_LECZENIA = ? WHERE POBYT = ? AND WIZYTA = ?",
             {Variant(cycle), Variant(stay), Variant(visitNo)});
        // Takes the patient's other visits out of their cycles, including the one inserted in the
        // previous round. The number of other visits in the new cycle is then exactly `others`.
        Exec("UPDATE RUCHPRZYCHODNI SET SESJA_LECZENIA = NULL WHERE PACJENT = 9401 AND NOT (POBYT = ? AND WIZYTA = ?)",
             {Variant(stay), Variant(visitNo)});
        // Copies the visit within the same stay and shifts the numbers that would otherwise
        // repeat. For cycle 9401 and visit 1 the copy gets ID_NFZ 999401 and visit number 9412,
        // and its NUMER grows by 1000.
        if (c.others > 0)
            Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, PRZ_DATA, ROK, NUMER, "
                 "SESJA_LECZENIA) SELECT ?, POBYT, ?, PACJENT, ZAKLAD, PRZ_DATA, ROK, NUMER + 1000, ? FROM RUCHPRZYCHODNI "
                 "WHERE POBYT = ? AND WIZYTA = ?",
                 {Variant(990000 + cycle), Variant(visitNo + 10 + cycle), Variant(cycle), Variant(stay),
                  Variant(visitNo)});
        // The cycle was written with SQL, which the open visit does not notice. Reopening the
        // visit loads the new SESJA_LECZENIA; without it JESTCYKL would still describe the old
        // record.
        obj->PacjentDozodoru(9401, stay, visitNo, 0, 0, false);
        visit->UpdateFormState();
        ASSERT_TRUE(visit->GetFormState("JESTCYKL"));
        ASSERT_TRUE(visit->Akcja("actOdlaczCykl")->isEnabled());
        Answer({true}, false);
        ASSERT_TRUE(visit->Akcja("actOdlaczCykl")->Execute()) << Errors();
        // Both rounds expect a list of exactly one question, so the recorded questions have to
        // start anew with Answer.
        EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy odłączyć wizytę od cyklu leczenia ?"});
        // The visit loses its link in both rounds; only the fate of the cycle's own row differs.
        EXPECT_TRUE(Value("SELECT SESJA_LECZENIA FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?",
                          {Variant(stay), Variant(visitNo)})
                        .IsNull());
        EXPECT_EQ(Value("SELECT COUNT(*) FROM SESJE_LECZENIA WHERE KLUCZ = ?", {Variant(cycle)}).AsInteger(),
                  c.cycleKept ? 1 : 0);
    }
}

// The examination record's attachment: a key links or replaces, 0 drops.
TEST_F(DzienLekarza, AttachmentResultLinksReplacesAndDrops)
{
    AddPatient(9501, "Zalacznikowa", "77070712345");
    window->ActionList()->UpdateFormState(true, false);
    Search(window->PolePesel(), "77070712345");
    CreateAndSaveVisit();
    TdmHistoria* badanie = obj->dmBadanie();
    ASSERT_NE(badanie, nullptr);
    // Creating and saving the visit is expected to have made its examination record too. Its key
    // is kept because the checks read this row from the database.
    const std::int64_t record = badanie->Historia.FieldByName("KLUCZ").AsInteger();
    ASSERT_GT(record, 0);
    // Reads the database at each call instead of the open data set. No save action runs between
    // choosing an attachment and this query, so the choice has to be written at once.
    auto stored = [&] { return Value("SELECT GRAFIKA FROM HISTORIA WHERE KLUCZ = ?", {Variant(record)}); };
    visit->ZalacznikWybrany(41);
    EXPECT_EQ(stored().AsInteger(), 41);
    visit->ZalacznikWybrany(42);
    EXPECT_EQ(stored().AsInteger(), 42);
    // Dropping must store NULL, not the number 0.
    visit->ZalacznikWybrany(0);
    EXPECT_TRUE(stored().IsNull());
}

// The portal's errors of the visit, one line each; none tells so.
TEST_F(DzienLekarza, NfzPortalErrorsOfTheVisit)
{
    AddPatient(9601, "Portalowa", "78080812345");
    window->ActionList()->UpdateFormState(true, false);
    Search(window->PolePesel(), "78080812345");
    CreateAndSaveVisit();
    try {
        obj->BledyPortaluNFZ();
        // Reached only when the call returns normally. With no errors recorded it has to throw,
        // and the handler checks the text of the message.
        ADD_FAILURE() << "no errors must be told";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Brak błędów z portalu NFZ");
    }
    Exec("INSERT INTO BLEDY_PORTALU (KLUCZ, POBYT, WIZYTA, OPIS) VALUES (1, ?, ?, 'Brak skierowania')",
         {Variant(obj->Pobyt()), Variant(obj->Wizyta())});
    // Same stay but the next visit number: this error must not show up in the list below, which
    // expects the first one alone.
    Exec("INSERT INTO BLEDY_PORTALU (KLUCZ, POBYT, WIZYTA, OPIS) VALUES (2, ?, ?, 'Inna wizyta')",
         {Variant(obj->Pobyt()), Variant(obj->Wizyta() + 1)});
    EXPECT_EQ(obj->BledyPortaluNFZ(), std::vector<std::string>{"Brak skierowania"});
}

// A booking of the booking portal without a patient: "Nowy" makes the
// patient in the patient form and binds the order to it, the office opens
// with that order; binding it again is refused and writes nothing.
TEST_F(DzienLekarza, BookingResolvedWithNewPatientIsBoundOnce)
{
    // PACJENT = -1 stands for a booking without a patient. The order is due now and belongs to the
    // current office.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, STAN, NA_KIEDY, DATA, WYK_ZAKLAD, ZNL_NAZWISKO, ZNL_IMIE) "
         "VALUES (9701, -1, 'B', 'D', CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, ?, 'Portalowa', 'Ewa')",
         {Variant(obj->Zaklad())});
    // Filled by hand with what the list of orders would hand over. The time is read back from the
    // row, because the database set it with its own clock.
    ZlecenieZListy row;
    row.klucz = 9701;
    row.pacjent = -1;
    row.naKiedy = Value("SELECT NA_KIEDY FROM ZLECENIA WHERE KLUCZ = 9701").AsDateTime();
    row.ZNL_NAZWISKO = "Portalowa";
    row.ZNL_IMIE = "Ewa";
    row.ZNL_NazwImie = "Portalowa Ewa";

    // "Wyszukaj" with the look-up cancelled: nothing is bound.
    row.wyborZNL = "Wyszukaj";
    bool lookUp = false;
    auto cancel = std::make_shared<std::function<void(int)>>();
    *cancel = [&, cancel](int left) {
        if (auto* form = qobject_cast<TqelForm*>(QApplication::activeModalWidget())) {
            lookUp = true;
            form->SetModalResult(ModalResult::Cancel);
            return;
        }
        if (left > 0)
            QTimer::singleShot(10, [cancel, left] { (*cancel)(left - 1); });
    };
    // Scheduled before ZlecenieWybrane for the same reason as in the PESEL test: the call does not
    // return while the look-up is open.
    QTimer::singleShot(0, [cancel] { (*cancel)(300); });
    window->ZlecenieWybrane(row);
    EXPECT_TRUE(lookUp);
    EXPECT_EQ(Value("SELECT PACJENT FROM ZLECENIA WHERE KLUCZ = 9701").AsInteger(), -1);

    row.wyborZNL = "Nowy";
    bool seen = false;
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [&, attempt](int left) {
        // Waits for the patient form itself; another modal window would not match the cast and
        // would be left alone.
        if (auto* form = qobject_cast<TfrmPacjenci*>(QApplication::activeModalWidget())) {
            seen = true;
            form->Edytor("NAZWISKO")->setText(QStringLiteral("Portalowa"));
            form->Edytor("IMIE")->setText(QStringLiteral("Ewa"));
            // This PESEL has a correct check digit: the weighted sum of its first ten digits is
            // 59, and 10 - 9 = 1 is the last digit. A value such as 73030312345, which other tests
            // insert with SQL, has not: its sum is 92, which would need an 8.
            form->Edytor("PESEL")->setText(QStringLiteral("80010112241"));
            // Save comes before close, since closing the form is what lets ZlecenieWybrane go on
            // to bind the order.
            form->actZapisz->trigger();
            form->actKoniec->trigger();
            // If the form is still open after its own close action, it is closed from outside;
            // otherwise its modal loop would keep the test waiting.
            if (form->isVisible())
                TqelForm::CloseExternally(form);
            return;
        }
        if (left > 0)
            QTimer::singleShot(10, [attempt, left] { (*attempt)(left - 1); });
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(300); });
    window->ZlecenieWybrane(row);
    ASSERT_TRUE(seen);
    // The new patient's key is not known in advance, so it is taken from the order; a value above
    // 0 also proves that the order was bound.
    const std::int64_t patient = Value("SELECT PACJENT FROM ZLECENIA WHERE KLUCZ = 9701").AsInteger();
    ASSERT_GT(patient, 0) << Errors();
    EXPECT_EQ(Text("SELECT NAZWISKO FROM PACJENCI WHERE KLUCZ = ?", {Variant(patient)}), "Portalowa");
    EXPECT_EQ(obj->Pacjent(), patient);

    try {
        // A different patient is offered on purpose. If the refusal failed, the last query would
        // find patient + 1 in the order instead of the first one.
        TdmZlecenia::PrzypiszPacjentaRezerwacji(*system_, 9701, patient + 1);
        ADD_FAILURE() << "a bound order must not be bound again";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Zlecenie jest już przypisane do pacjenta");
    }
    EXPECT_EQ(Value("SELECT PACJENT FROM ZLECENIA WHERE KLUCZ = 9701").AsInteger(), patient);
}

// Choosing the office again ends the patient's service and re-points the
// docked forms instead of making new ones.
TEST_F(DzienLekarza, ASecondChoiceRepointsTheFormsAndEndsTheService)
{
    AddPatient(9801, "Druga", "79090912345");
    window->ActionList()->UpdateFormState(true, false);
    Search(window->PolePesel(), "79090912345");
    ASSERT_EQ(obj->Pacjent(), 9801);
    // QPointer turns null when its form is destroyed. The comparisons after the second choice
    // therefore hold only if the same form objects are still alive; a form made anew would not
    // equal the emptied pointer.
    QPointer<TqelForm> before = window->FDozodor;
    QPointer<TqelForm> patients = window->FPacjenci;
    QPointer<TqelForm> orders = window->FZlecenia;
    const int pages = window->DockPageControl()->count();
    // The first action is taken by index, so the menu must not be empty.
    ASSERT_FALSE(window->MenuZakladow()->actions().isEmpty());
    window->MenuZakladow()->actions()[0]->trigger();
    EXPECT_EQ(window->FDozodor, before);
    EXPECT_EQ(window->FPacjenci, patients);
    EXPECT_EQ(window->FZlecenia, orders);
    EXPECT_EQ(window->DockPageControl()->count(), pages);
    EXPECT_LE(obj->Pacjent(), 0);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FDozodor.data());
    // The starting value for the loop below: before the office's type is changed the
    // rehabilitation flag is off.
    EXPECT_FALSE(visit->FRehabilitacja);

    // A rehabilitation office always gets the rehabilitation page; a dental
    // one switches the patient form to its dental variant.
    struct Case {
        const char* type;
        bool rehabilitation, dentistry;
    };
    // The order matters: the "D" round comes after "R", so it also checks that the rehabilitation
    // page set by the first round is switched off again.
    for (const Case& c : {Case{"R", true, false}, Case{"D", false, true}}) {
        SCOPED_TRACE(c.type);
        // Changes the type straight in the database. Choosing the office again must read it anew,
        // and the docked forms must follow.
        Exec("UPDATE ZAKLADY SET TYPODDZIALU = ? WHERE KLUCZ = ?", {Variant(std::string(c.type)), Variant(obj->Zaklad())});
        window->MenuZakladow()->actions()[0]->trigger();
        EXPECT_EQ(visit->FRehabilitacja, c.rehabilitation);
        EXPECT_EQ(visit->FZakladkaRehabilitacji, c.rehabilitation);
        auto* pacjenci = qobject_cast<TfrmPacjenci*>(window->FPacjenci.data());
        ASSERT_NE(pacjenci, nullptr);
        EXPECT_EQ(pacjenci->FStomatologia, c.dentistry);
    }
}

// The visit form closed by the user comes back with "Pokaż", without the
// hook that closes the prescriptions; a visit of another patient chosen
// from a list switches the patient.
TEST_F(DzienLekarza, ShowingTheVisitAgainAndChoosingAnotherPatientsVisit)
{
    EXPECT_TRUE(static_cast<bool>(window->FDozodor->OnNotModalOK));
    TqelForm::CloseExternally(window->FDozodor.data());
    // Lets pending events run before the test looks at the pointer, which has to be empty once the
    // form is gone.
    QApplication::processEvents();
    ASSERT_TRUE(window->FDozodor.isNull());
    window->PokazWizyte();
    ASSERT_FALSE(window->FDozodor.isNull());
    // The form docked at login had both hooks. The one made by PokazWizyte has the cancel hook
    // alone, so the two ways of making the form must stay apart.
    EXPECT_FALSE(static_cast<bool>(window->FDozodor->OnNotModalOK));
    EXPECT_TRUE(static_cast<bool>(window->FDozodor->OnNotModalCancel));
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FDozodor.data());
    // The fixture's pointer still names the closed form. It must take the new one before
    // CreateAndSaveVisit uses it below.
    visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());

    AddPatient(9901, "Pierwsza", "81010112345");
    AddPatient(9902, "Druga", "82020212345");
    window->ActionList()->UpdateFormState(true, false);
    Search(window->PolePesel(), "82020212345");
    CreateAndSaveVisit();
    // The stay and visit are stored by value now, because the next search moves `obj` to the other
    // patient.
    const WizytaZListy other{9902, obj->Pobyt(), obj->Wizyta()};
    Search(window->PolePesel(), "81010112345");
    ASSERT_EQ(obj->Pacjent(), 9901);
    window->WizytaWybrana(other);
    EXPECT_EQ(obj->Pacjent(), 9902);
    EXPECT_EQ(obj->Pobyt(), other.pobyt);
    EXPECT_EQ(obj->Wizyta(), other.wizyta);
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("NAZWISKO").AsString(), "Druga");
}

// "Poprzednia" lists the office's visits of the visit's day; the row chosen
// opens that visit of that patient in the office.
TEST_F(DzienLekarza, PreviousVisitOfTheDayChosenFromTheDaysList)
{
    AddPatient(9911, "Wcześniejsza", "71010112345");
    AddPatient(9912, "Późniejsza", "72020212345");
    window->ActionList()->UpdateFormState(true, false);
    Search(window->PolePesel(), "71010112345");
    CreateAndSaveVisit();
    // Taken before the second visit replaces the first as the current one; these are the numbers
    // the choice from the list has to bring back.
    const std::int64_t earlierStay = obj->Pobyt();
    const std::int64_t earlierVisit = obj->Wizyta();
    Search(window->PolePesel(), "72020212345");
    CreateAndSaveVisit();
    ASSERT_EQ(obj->Pacjent(), 9912);
    window->ActionList()->UpdateFormState(true, false);

    std::vector<std::string> listed;
    bool shown = false;
    auto tries = std::make_shared<std::function<void(int)>>();
    *tries = [&, tries](int left) {
        if (auto* seek = qobject_cast<TskPobytyDozodoru*>(QApplication::activeModalWidget())) {
            shown = true;
            TQelGridModel& m = seek->grdPobyty->Model();
            for (int r = 0; r < m.rowCount(); ++r)
                listed.push_back(m.DisplayText(r, 1));
            Picture(*seek, "dozodor-pobyty-w-gabinecie");
            // rfind with position 0 tests for a prefix: "Wcześniejsza Jan" matches and "Późniejsza
            // Jan" does not. The row is found by name, so its place in the list does not matter.
            for (int r = 0; r < m.rowCount(); ++r)
                if (m.DisplayText(r, 1).rfind("Wcześniejsza", 0) == 0)
                    seek->grdPobyty->selectRow(r);
            // Takes the selected row, after which the list closes and the blocked Execute below
            // returns.
            seek->actPobierz->trigger();
            return;
        }
        if (left > 0)
            QTimer::singleShot(10, [tries, left] { (*tries)(left - 1); });
    };
    QTimer::singleShot(0, [tries] { (*tries)(300); });
    ASSERT_TRUE(window->Akcja("actPoprzedniaWizyta")->Execute()) << Errors();
    ASSERT_TRUE(shown);
    // Sorted so that the comparison checks which visits are listed, not their order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Późniejsza Jan", "Wcześniejsza Jan"}));
    EXPECT_EQ(obj->Pacjent(), 9911);
    EXPECT_EQ(obj->Pobyt(), earlierStay);
    EXPECT_EQ(obj->Wizyta(), earlierVisit);
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("NAZWISKO").AsString(), "Wcześniejsza");
}

// Runs the action while a timer waits for the modal window of that type
// and hands it to `work`, which must close it; false when it never showed.
template <class Okno>
bool WhileShown(TQelCustomAction* action, const std::function<void(Okno&)>& work)
{
    bool shown = false;
    auto tries = std::make_shared<std::function<void(int)>>();
    *tries = [&, tries](int left) {
        // Any modal window of another type fails the cast, and the waiting goes on for up to 300
        // tries at 10 ms, about three seconds.
        if (auto* okno = qobject_cast<Okno*>(QApplication::activeModalWidget())) {
            shown = true;
            // Runs inside the window's event loop while Execute is still blocked. If the work left
            // the window open, Execute would not return.
            work(*okno);
            return;
        }
        if (left > 0)
            QTimer::singleShot(10, [tries, left] { (*tries)(left - 1); });
    };
    QTimer::singleShot(0, [tries] { (*tries)(300); });
    // The action's result is not passed on; callers learn from the return value whether the window
    // appeared and collect the rest through what their function captures.
    action->Execute();
    return shown;
}

// The first demo patient's December visit opened in the office: its
// entitlement periods from the visit form, over the visit's day.
TEST_F(DzienLekarza, TheVisitsEntitlementPeriodsOpenFromTheVisitForm)
{
    const std::int64_t patient = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
    const std::int64_t stay = Value("SELECT POBYT FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND PRZ_DATA = "
                                    "TIMESTAMP '2026-12-01 10:30:00'",
                                    {Variant(patient)})
                                  .AsInteger();
    // The visit is opened as if chosen from a list: patient, stay and visit number 1.
    window->WizytaWybrana({patient, stay, 1});
    ASSERT_EQ(obj->Pobyt(), stay);
    window->ActionList()->UpdateFormState(true, false);
    visit->UpdateFormState();
    TQelCustomAction* uprawnienia = visit->Akcja("actUprawnienia");
    ASSERT_TRUE(uprawnienia->isEnabled());
    std::vector<std::string> rows;
    // Start values that no correct run leaves behind, so a window that was not read cannot pass
    // the date checks.
    TDateTime from = 0, to = 0;
    bool canEdit = false;
    const bool shown = WhileShown<TfrmUprawnieniaDodatkowe>(uprawnienia, [&](TfrmUprawnieniaDodatkowe& f) {
        from = f.Poczatek();
        to = f.Koniec();
        canEdit = f.GetUserState("EDIT");
        TQelGridModel& m = f.Wykaz->Model();
        for (int r = 0; r < m.rowCount(); ++r)
            rows.push_back(m.DisplayText(r, 0) + " " + m.DisplayText(r, 1));
        Picture(f, "dozodor-uprawnienia-pacjenta");
        f.close();
    });
    ASSERT_TRUE(shown) << Errors();
    // The visit is at 10:30, but the period covers its day: both ends are 2026-12-01 without a
    // time.
    EXPECT_EQ(from, EncodeDate(2026, 12, 1));
    EXPECT_EQ(to, EncodeDate(2026, 12, 1));
    // The entitlements form must allow editing exactly when the visit form does.
    EXPECT_EQ(canEdit, visit->GetFormState("CANEDIT"));
    ASSERT_EQ(rows.size(), 2u);
}

// The services form's entitlements action opens the same form over the
// current service's period.
TEST_F(DzienLekarza, TheServicesFormOpensTheEntitlementsOverTheServicesPeriod)
{
    AddPatient(9921, "Usługowa", "73030312345");
    Search(window->PolePesel(), "73030312345");
    CreateAndSaveVisit();
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, ILOSC, DATA_OD, DATA_DO) "
         "VALUES (93301, 9921, ?, ?, ?, 1, DATE '2026-12-01', DATE '2026-12-03')",
         {Variant(obj->Pobyt()), Variant(obj->Wizyta()), Variant(obj->Zaklad())});
    window->ActionList()->UpdateFormState(true, false);
    ASSERT_TRUE(window->Akcja("actSwiadczenia")->Execute()) << Errors();
    auto* services = qobject_cast<TfrmSwiadczeniaTemplate*>(window->FSwiadczenia.data());
    ASSERT_NE(services, nullptr);
    TQelClientDataSet& s = services->dmSwiadczeniaPacjenta()->SwiadczeniaPacjenta;
    // The action works on the current service, so the inserted one has to be made current before
    // the states are refreshed.
    ASSERT_TRUE(s.Active() && s.Locate("KLUCZ", {Variant(93301)}));
    services->UpdateFormState();
    ASSERT_TRUE(services->actUprawnienia->isEnabled());
    TDateTime from = 0, to = 0;
    // Starts as true, so the false expected at the end can only come from the opened form.
    bool kind = true;
    const bool shown =
        WhileShown<TfrmUprawnieniaDodatkowe>(services->actUprawnienia, [&](TfrmUprawnieniaDodatkowe& f) {
            from = f.Poczatek();
            to = f.Koniec();
            // isVisibleTo tells whether the panel would be shown together with the form, whatever
            // the state of the windows above it.
            kind = f.pnlBledyNFZ->isVisibleTo(&f);
            f.close();
        });
    ASSERT_TRUE(shown) << Errors();
    EXPECT_EQ(from, EncodeDate(2026, 12, 1));
    EXPECT_EQ(to, EncodeDate(2026, 12, 3));
    EXPECT_FALSE(kind) << "no NFZ panel for an office visit";
}

// The laboratory results of the demo laboratory's patient composed into a
// new visit's "Badania dodatkowe": OK appends the text as new lines, Cancel
// leaves the card as it was.
TEST_F(DzienLekarza, LaboratoryResultsGoToTheVisitsAdditionalExaminations)
{
    Search(window->PolePesel(), "80010112371");
    CreateAndSaveVisit();
    visit->UpdateFormState();
    ASSERT_TRUE(visit->Akcja("qelWynikiLabDoKarty")->isEnabled());
    TQelClientDataSet& memo = obj->dmRuchPrzychodni().RuchPrzychodniMemo;
    // A missing field and a NULL both count as an empty card.
    auto card = [&] {
        DataSetField* f = memo.FindField("WynikiBadan");
        return f && !f->IsNull() ? f->AsString() : std::string();
    };
    std::string composed;
    // Cancel comes first and OK second on the same visit. The first round shows that nothing is
    // written, and the second then starts from that unchanged card.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        const std::string before = card();
        std::vector<std::string> dates;
        const bool shown =
            WhileShown<TdlgWynikiLabDoKarty>(visit->Akcja("qelWynikiLabDoKarty"), [&](TdlgWynikiLabDoKarty& d) {
                dates = d.Tabela().daty;
                // Clicks the last date of the table; with no dates there is nothing to click, and
                // the size check below reports it.
                if (!dates.empty())
                    d.KliknietoDate(static_cast<int>(dates.size()) - 1);
                // Read before the dialog closes, because it is gone when the checks run.
                composed = d.Tekst();
                if (ok) {
                    Picture(d, "dozodor-wyniki-lab-do-karty");
                    d.btnOK->click();
                } else {
                    d.reject();
                }
            });
        ASSERT_TRUE(shown) << Errors();
        EXPECT_EQ(dates.size(), 3u) << "the three days of the last 90";
        EXPECT_EQ(visit->Kontrolka<QTabWidget>("pcStrony")->currentWidget(), visit->Kontrolka("tsObserwacje"))
            << "the dialog runs over the observations";
        if (!ok) {
            EXPECT_EQ(card(), before);
            continue;
        }
        ASSERT_FALSE(composed.empty());
        // The day, each test under its name, the measures in columns (the
        // tabs' number is the memo font's).
        std::string columns;
        // Turns a run of tabs into a single '|': "13.9", two tabs and "Erytrocyty" become
        // "13.9|Erytrocyty". The number of tabs depends on the font and would make a direct
        // comparison fail.
        for (char ch : composed)
            if (ch != '\t')
                columns += ch;
            else if (columns.back() != '|')
                columns += '|';
        EXPECT_EQ(columns, dates.back() + "\n\nGlukoza na czczo\nGlukoza: 98\n\nMorfologia krwi z rozmazem\n"
                                          "Hemoglobina: 13.9|Erytrocyty: 4.6|Leukocyty: 6.4");
        // The card stores line ends as CR LF. The step of 2 skips the pair just written: in "a\nb"
        // the break at 1 becomes two characters and the search goes on at 3. A step of 1 would
        // find the same '\n' again and the loop would not end.
        std::string expected = composed;
        for (std::size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2)
            expected.replace(at, 1, "\r\n");
        // An empty card gets the text alone; otherwise one line break separates it from the
        // earlier text.
        EXPECT_EQ(card(), before.empty() ? expected : before + "\r\n" + expected);
    }
}

// "Zlecenia z rejestracji" on the demo database: the office's planned visits
// of today in the order of their hours, with the remark's mark and the portal
// booking's choice shown on its row only; the booking reaches the shell with
// the choice made; the chosen visit's patient becomes the office's current
// patient with that order.
TEST_F(DzienLekarza, TodaysPlannedVisitsAreTakenFromRegistration)
{
    const std::int64_t patient = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '78041202466'").AsInteger();
    // The range runs from midnight today up to, but not including, midnight tomorrow, so an order
    // at any hour of today matches.
    const std::int64_t order = Value("SELECT KLUCZ FROM ZLECENIA WHERE PACJENT = ? AND WYK_ZAKLAD = ? AND "
                                     "NA_KIEDY >= CURRENT_DATE AND NA_KIEDY < DATEADD(1 DAY TO CURRENT_DATE)",
                                     {Variant(patient), Variant(obj->Zaklad())}).AsInteger();
    ASSERT_GT(order, 0);
    // The portal's booking taken with "Wyszukaj": the shell gets the booking
    // with that choice; a patient search given up binds nothing and leaves
    // the office as it was.
    const std::int64_t before = obj->Pacjent();
    ZlecenieZListy handed;
    // Stands in for the patient search: it keeps the booking it was given and returns 0, which
    // means no patient was chosen. It refers to a local variable and is removed again below,
    // before the second opening of the list.
    window->PacjentRezerwacji = [&](const ZlecenieZListy& row) {
        handed = row;
        return std::int64_t{0};
    };
    window->ActionList()->UpdateFormState(true, false);
    ASSERT_TRUE(WhileShown<TskZleceniaDozodoru>(window->Akcja("actZRejestracji"), [&](TskZleceniaDozodoru& sk) {
        // Row 2 is the third one, the portal's booking; the full list is checked further down.
        // Index 1 of the choice is "Wyszukaj", as the handed-over value shows.
        sk.grdZlecenia->selectRow(2);
        sk.rgZnanyLekarz->SetItemIndex(1);
        sk.actPobierz->trigger();
    }));
    const std::int64_t booking = Value("SELECT KLUCZ FROM ZLECENIA WHERE PACJENT = -1 AND ZNL_NAZWISKO = 'Zielińska'")
                                     .AsInteger();
    EXPECT_EQ(handed.klucz, booking);
    EXPECT_EQ(handed.pacjent, -1);
    // The fields are joined with '|' so that one comparison covers them and a failure prints them
    // together.
    EXPECT_EQ(handed.wyborZNL + "|" + handed.ZNL_NazwImie + "|" + handed.ZNL_NAZWISKO + "|" + handed.ZNL_IMIE + "|" +
                  handed.ZNL_TELEFON,
              "Wyszukaj|Zielińska Marta|Zielińska|Marta|601202303");
    EXPECT_EQ(Value("SELECT PACJENT FROM ZLECENIA WHERE KLUCZ = ?", {Variant(booking)}).AsInteger(), -1);
    window->PacjentRezerwacji = nullptr;
    EXPECT_EQ(obj->Pacjent(), before);

    window->ActionList()->UpdateFormState(true, false);
    std::vector<std::string> rows;
    // Both start with the opposite of what is expected, so a list that was not examined cannot
    // pass.
    bool portalChoiceOnFirst = true, portalChoiceOnBooking = false;
    const bool shown = WhileShown<TskZleceniaDozodoru>(window->Akcja("actZRejestracji"), [&](TskZleceniaDozodoru& sk) {
        TQelGridModel& m = sk.grdZlecenia->Model();
        for (int r = 0; r < m.rowCount(); ++r)
            rows.push_back(m.DisplayText(r, 0) + "|" + m.DisplayText(r, 1) + "|" + m.DisplayText(r, 3) + "|" +
                           m.DisplayText(r, 4));
        sk.grdZlecenia->selectRow(0);
        portalChoiceOnFirst = sk.rgZnanyLekarz->isVisible();
        sk.grdZlecenia->selectRow(2);
        portalChoiceOnBooking = sk.rgZnanyLekarz->isVisible();
        sk.resize(1100, 380);
        Picture(sk, "dozodor-zaplanowane-wizyty");
        // The booking's row was selected last, so the first visit has to be selected again before
        // it is taken.
        sk.grdZlecenia->selectRow(0);
        sk.actPobierz->trigger();
    });
    ASSERT_TRUE(shown) << Errors();
    EXPECT_EQ(rows, (std::vector<std::string>{"U|Sikora Teresa|1|08:00", "|Mazur Tomasz|2|08:15",
                                              "|Znany Lekarz : Zielińska Marta|3|08:30"}));
    EXPECT_FALSE(portalChoiceOnFirst);
    EXPECT_TRUE(portalChoiceOnBooking);
    EXPECT_EQ(obj->Pacjent(), patient);
    // Besides the patient, the new visit must carry the order it was made from.
    EXPECT_EQ(obj->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ZLECENIE").AsInteger(), order) << Errors();
}

// "Anuluj" asks first when the user's setting says so; a pending new visit
// cancelled leaves no visit and no stay. "Utwórz dodatkową wizytę" asks,
// ends the saved visit and makes the next one of the same day.
TEST_F(DzienLekarza, CancelChangesAndAnAdditionalVisitOfTheDay)
{
    AddPatient(9951, "Dodatkowa", "83030312345");
    window->ActionList()->UpdateFormState(true, false);
    Search(window->PolePesel(), "83030312345");
    ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    // Makes sure there is a change to cancel, whichever state the create action left the visit in.
    if (rp.State() == TDataSetState::dsBrowse)
        rp.Edit();
    visit->UpdateFormState();
    ASSERT_TRUE(visit->GetFormState("EDIT"));

    // Switches the question on for this form; a No must leave the visit in editing.
    visit->PotwierdzenieAnulowania = true;
    Answer({false}, false);
    EXPECT_FALSE(visit->Akcja("actAnuluj")->Execute());
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy anulować zmiany danych ?"});
    EXPECT_TRUE(visit->GetFormState("EDIT"));
    Answer({true}, true);
    ASSERT_TRUE(visit->Akcja("actAnuluj")->Execute()) << Errors();
    visit->UpdateFormState();
    EXPECT_FALSE(visit->GetFormState("EDIT"));
    EXPECT_EQ(obj->Pacjent(), 9951) << "the patient stays";
    // The cancelled visit must leave no row behind. The count of two at the end of the test relies
    // on this.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE PACJENT = 9951").AsInteger(), 0);

    CreateAndSaveVisit();
    const std::int64_t first = obj->Wizyta();
    visit->UpdateFormState();
    ASSERT_TRUE(visit->GetFormState("POWTORNAWIZYTA"));
    Answer({false}, true);
    EXPECT_FALSE(visit->Akcja("actPowtornaWizyta")->Execute());
    // Compares the first question alone, so further ones may follow without failing the test.
    EXPECT_EQ(interaction->questions.front(), "Czy zamknąć bieżąca i utworzyć nową wizytę dnia ?");
    EXPECT_EQ(obj->Wizyta(), first);
    Answer({true}, true);
    ASSERT_TRUE(visit->Akcja("actPowtornaWizyta")->Execute()) << Errors();
    // The additional visit may still be pending. It is saved here, so that the count below finds
    // it in the database.
    if (rp.State() != TDataSetState::dsBrowse) {
        ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();
    }
    EXPECT_EQ(obj->Pacjent(), 9951);
    EXPECT_NE(obj->Wizyta(), first);
    // The first saved visit and the additional one; the visit cancelled at the beginning does not
    // count.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE PACJENT = 9951").AsInteger(), 2);
}

} // namespace
