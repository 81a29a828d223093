// The admission order form in the office program on the demonstration
// database: the care card books its action through the booking dialog and
// "Dane rezerwacji" shows the order in "Zlecenie przyjęcia"; the form opened
// by name on a booked order with its flags toggled and saved with their
// questions, a mark removal clearing its column only, the procedures page
// only for a diagnostic unit and closing refused while editing; the care
// card's laboratory action choosing its tests in the test choice and writing
// its order in the laboratory form; the office's laboratory form printing
// through the history printout.
#include "QelDialogs.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "dlgDoLaboratorium.h"
#include "dlgZleceniePrzyjecia.h"
#include "QelControls.h"
#include "fDoLaboratorium.h"
#include "fKartaPacjenta.h"
#include "dlgAP_KOLCE.h"
#include "fZleceniePrzyjecia.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "sZleceniaDozodoru.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Runs during static initialisation, because googletest wants environments registered before the
// tests start. Googletest owns the object from then on, so nothing here deletes it, and the
// pointer exists only to give the call a place at namespace scope.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// The helpers reach the form along two routes: the order's key goes in through the data module
// held by obj, and results are read back from the database with separate queries. A test therefore
// compares what the form shows with what it really stored.
class FormaZleceniaPrzyjecia : public test::DemoOfficeTest {
protected:
    std::int64_t Patient()
    {
        Transaction tr(dmDataBase()->Connection());
        const std::int64_t k = QueryValue(tr, "SELECT MIN(KLUCZ) FROM PACJENCI").AsInteger();
        tr.Commit();
        return k;
    }
    // Each call opens its own transaction, so a check made after an action sees committed rows
    // only. A change still pending in a form's dataset does not show up here.
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    // The demo patient's booked order on the first office duty, opened by
    // name in the form; step runs inside, then the form is closed.
    void OpenOrder(std::int64_t order, const std::function<void(TfrmZleceniePrzyjecia&)>& step)
    {
        // The key must be set before the form opens. The options below carry only obj, not the
        // order, so the form finds its order through this data module.
        obj->dmZlecenia().SetKluczZlecenia(order);
        bool shown = false;
        // The handler is set up before the form is opened, because a modal call returns only once
        // the window has closed. Capturing locals by reference is fine for the same reason: they
        // outlive the modal call.
        qeltest::WhenModal([&](QWidget* w) {
            if (auto* f = qobject_cast<TfrmZleceniePrzyjecia*>(w)) {
                shown = true;
                step(*f);
                // The state is computed again because step may have left the dataset in edit, as
                // the flags test does. Closing is refused during an edit, so the edit is cancelled
                // before the modal result is set. A fatal assertion inside step leaves step alone,
                // and this closing part still runs.
                f->UpdateFormState();
                if (f->GetFormState("EDIT"))
                    f->actAnuluj->Execute();
                f->SetModalResult(ModalResult::Cancel);
            }
        });
        FormRef<TqelForm> form;
        FormOptions o;
        o.modal = true;
        o.releaseAfterClose = true;
        o.paramObject = obj;
        o.unitKey = static_cast<int>(obj->Zaklad());
        o.masterForm = window.get();
        ExecuteFormByName("TfrmZleceniePrzyjecia", form, o, "Zlecenie przyjęcia");
        // Without this check a form that never opened would let the test pass, since none of the
        // expectations inside step would have run.
        EXPECT_TRUE(shown) << Errors();
    }
    std::int64_t BookedOrder()
    {
        // The lowest order key on the lowest duty key, so every test using it works on the same
        // order for the same demonstration data.
        return Value("SELECT MIN(KLUCZ) FROM ZLECENIA WHERE DYZUR = (SELECT MIN(KLUCZ) FROM DYZUR)").AsInteger();
    }
};

TEST_F(FormaZleceniaPrzyjecia, TheCareCardBooksThroughTheDialogAndShowsTheOrderInTheForm)
{
    const std::int64_t patient = Patient();
    // The visit is created and saved before the card rows are added and the card form is opened,
    // since the form receives this same obj as its parameter.
    obj->UtworzWizyteDozodoru(patient, false, 0, 0, false);
    obj->ZapiszPobytDozodoru(false);
    // The definition and the card share one fixed key. The other care card tests use 951 and 952,
    // so their rows stay apart from these.
    Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP) VALUES (950, 'Kontrola', 'P')");
    Exec("INSERT INTO KARTA_PACJENTA (KLUCZ, PACJENT, TYP, DEFINICJA, DATA_OD) VALUES (950, ?, 'D', 950, "
         "CURRENT_DATE)",
         {Variant(patient)});
    // The row's type decides which window the card's order action opens: 'DB' leads to the booking
    // dialog here, 'DL' to the laboratory form in a later test. The remark 'na czczo' is followed
    // from this row to the dialog and on to the stored order.
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, DEFINICJA, LP, DATA, NAZWA, DOZODOR, UWAGI) VALUES "
         "(950, 'DB', 0, 950, 10, CURRENT_DATE, 'Wizyta kontrolna', ?, 'na czczo')",
         {Variant(obj->Zaklad())});
    FormRef<TqelForm> form;
    FormOptions options;
    // A floating form does not block, so ExecuteFormByName returns with the form still open and
    // the test drives it from outside.
    options.floating = true;
    options.paramObject = obj;
    options.unitKey = static_cast<int>(obj->Zaklad());
    options.masterForm = window.get();
    options.args = {Arg(std::string("B"))};
    ASSERT_NO_THROW(ExecuteFormByName("TfrmKartaPacjenta", form, options, "Karty pacjenta"));
    auto* karta = qobject_cast<TfrmKartaPacjenta*>(form.data());
    ASSERT_NE(karta, nullptr);
    ASSERT_TRUE(karta->Installed()) << Errors();
    // Puts the dataset on the inserted action. The card's actions work on the current row, so
    // without this they could act on another one.
    ASSERT_TRUE(karta->dmPacjenci()->SkladnikiKartyPac.Locate("KARTA", {Variant(950)}));

    // The booking: the dialog on the office, its first listed hour marked.
    std::string remarks;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgZleceniePrzyjecia*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        // Copied out now because the dialog is gone by the time the test compares it.
        remarks = d->Kontrolka<QPlainTextEdit>("Uwagi")->toPlainText().toStdString();
        // The duty row has to be shown first, as the list of hours read next belongs to it.
        d->PokazWiersz(0);
        // The row marked below has index 3, so the list needs at least four entries. On failure
        // the number of duties is printed, which tells an empty schedule from a short list of
        // hours.
        ASSERT_GT(d->Kontrolka<QListWidget>("clbGodziny")->count(), 3) << d->LokalnyWykazDyzorow.RecordCount();
        d->Kontrolka<QListWidget>("clbGodziny")->item(3)->setCheckState(Qt::Checked);
        d->Akcja("actRezerwacja")->Execute();
        // The dialog may close through queued events, so a few rounds are processed before looking
        // again. If it is still open it is rejected, which lets the modal call return and leaves
        // the failure to the checks below instead of a hanging test.
        for (int i = 0; i < 5 && d->isVisible(); ++i)
            QCoreApplication::processEvents();
        if (d->isVisible())
            d->reject();
    });
    // Enabled flags are worked out in UpdateFormState, so it is called before reading or using an
    // action.
    karta->UpdateFormState();
    ASSERT_TRUE(karta->actZlecenie->isEnabled());
    karta->actZlecenie->Execute();
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(remarks, "na czczo") << "the action's remarks come with it";
    // The booking writes the new order's key back into the care card action. An action without an
    // order gives 0 through COALESCE and stops the test at the next check.
    const std::int64_t order =
        Value("SELECT COALESCE(ZLECENIE, 0) FROM SKLADNIKI_KARTYPAC WHERE KARTA = 950").AsInteger();
    ASSERT_GT(order, 0);
    // One string compares patient, state, executing unit and remarks together: patient 7 in unit 3
    // would give "7 D 3 na czczo". A NULL in one of these columns makes the whole string NULL, and
    // an order without a duty is left out by DYZUR > 0, so both cases fail too.
    EXPECT_EQ(Value("SELECT PACJENT || ' ' || TRIM(STAN) || ' ' || WYK_ZAKLAD || ' ' || TRIM(UWAGI) FROM ZLECENIA "
                    "WHERE KLUCZ = ? AND DYZUR > 0",
                    {Variant(order)})
                  .AsString(),
              std::to_string(patient) + " D " + std::to_string(obj->Zaklad()) + " na czczo");

    // "Dane rezerwacji" shows that order.
    std::int64_t shownOrder = 0;
    QString title;
    qeltest::WhenModal([&](QWidget* w) {
        auto* f = qobject_cast<TfrmZleceniePrzyjecia*>(w);
        ASSERT_NE(f, nullptr) << w->metaObject()->className();
        title = f->windowTitle();
        // Taken from the form's own dataset, so the comparison further down proves which order the
        // form loaded and not just that a window opened.
        shownOrder = f->FdmZlecenia->Zlecenia.FieldByName("KLUCZ").AsInteger();
        qeltest::SaveScreenshot(f, "frmZleceniePrzyjecia.png");
        f->SetModalResult(ModalResult::Cancel);
    });
    karta->UpdateFormState();
    ASSERT_TRUE(karta->actDaneZlecenia->isEnabled());
    karta->actDaneZlecenia->trigger();
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(title, QString("Zlecenie przyjęcia"));
    EXPECT_EQ(shownOrder, order);
    // The form was opened without releaseAfterClose, so closing it does not free it here and the
    // test deletes it itself.
    TqelForm::CloseExternally(form.data());
    delete form.data();
}

TEST_F(FormaZleceniaPrzyjecia, TheFlagsAreToggledWithTheirQuestionsAndAMarkRemovalClearsOnlyItsColumn)
{
    const std::int64_t order = BookedOrder();
    // The two marks get different values so that clearing the wrong column would be seen. The
    // queue flag is set only to prove at the end that no action touched it. All of this has to be
    // stored before the form opens and reads the order.
    Exec("UPDATE ZLECENIA SET WPORTALU = 44, ZNANYLEKARZ = 55, WYK_ZAKLAD = ZAKLAD, W_KOLEJCE = 'T' WHERE KLUCZ = ?",
         {Variant(order)});
    OpenOrder(order, [&](TfrmZleceniePrzyjecia& f) {
        EXPECT_EQ(f.windowTitle(), QString("Zlecenie przyjęcia"));
        f.UpdateFormState();
        EXPECT_FALSE(f.actDrukuj->isVisible()) << "printing was not asked for";
        EXPECT_TRUE(f.GetFormState("CANEDIT"));
        EXPECT_TRUE(f.GetFormState("ZGRAFIKU")) << "booked on a duty";
        // The index is looked up from the page itself, so the check does not depend on the order
        // of the tabs.
        EXPECT_FALSE(f.Strony->isTabVisible(f.Strony->indexOf(f.StronaProcedur))) << "an office, not a room";
        // isHidden tells whether the control itself was hidden. isVisible would also be false when
        // just a parent or its tab page is not showing.
        EXPECT_TRUE(f.Na_kiedy_edycja->isHidden()) << "a scheduled date is read-only";
        EXPECT_TRUE(f.Na_Kiedy_godz->isHidden());
        // One step of a sequence: the action to run, the answers given in turn, the exact
        // questions expected and the four columns afterwards, with '-' for NULL.
        struct Przypadek {
            TQelCustomAction* akcja;
            std::vector<bool> odpowiedzi;
            std::vector<std::string> pytania;
            std::string wynik;   // SKR_DOSTARCZONE/GOTOWOSC/WPORTALU/ZNANYLEKARZ
        };
        // The second question of both removals starts with this text. Questions are compared
        // character by character, so the unusual "\n\r" order has to stay as it is.
        const std::string ostrzezenie =
            "To działanie powinno być wykonywane tylko przy błędach uniemożliwiających pracę\n\r";
        // The rows build on each other and cannot be reordered. From "-/-/44/55" a refusal changes
        // nothing, a yes sets the first flag to T, and the second flag goes to T and back to
        // empty. A removal needs two yes answers: {true, false} keeps 44, {true, true} clears it
        // and leaves 55 for the last row.
        const Przypadek przypadki[] = {
            {f.actSkrDostarczone, {false}, {"Czy zmienić wskaźnik \"Skierowanie dostarczone\" ?"}, "-/-/44/55"},
            {f.actSkrDostarczone, {true}, {"Czy zmienić wskaźnik \"Skierowanie dostarczone\" ?"}, "T/-/44/55"},
            {f.actGotowy, {true}, {"Czy zmienić wskaźnik \"Gotowy do wizyty\" ?"}, "T/T/44/55"},
            {f.actGotowy, {true}, {"Czy zmienić wskaźnik \"Gotowy do wizyty\" ?"}, "T/-/44/55"},
            {f.actUsunZPortalu,
             {true, false},
             {"Czy usunąć informację o rejestracji w portalu telemedycznym ?",
              ostrzezenie + "Żadna informacja do portalu nie jest wysyłana\n\rCzy na pewno usunąć informację o "
                            "rejestracji w portalu telemedycznym ?"},
             "T/-/44/55"},
            {f.actUsunZPortalu,
             {true, true},
             {"Czy usunąć informację o rejestracji w portalu telemedycznym ?",
              ostrzezenie + "Żadna informacja do portalu nie jest wysyłana\n\rCzy na pewno usunąć informację o "
                            "rejestracji w portalu telemedycznym ?"},
             "T/-/-/55"},
            {f.actUsunZeZL,
             {true, true},
             {"Czy usunąć informację o rejestracji w Znanym Lekarzu ?",
              ostrzezenie + "Żadna informacja do Znanego Lekarza nie jest wysyłana\n\rCzy na pewno usunąć "
                            "informację o rejestracji w Znanym Lekarzu ?"},
             "T/-/-/-"},
        };
        for (const Przypadek& p : przypadki) {
            Answer(p.odpowiedzi, false);
            f.UpdateFormState();
            ASSERT_TRUE(p.akcja->isEnabled()) << p.akcja->objectName().toStdString();
            p.akcja->Execute();
            // The whole list is compared, so a question too many, one missing or a different order
            // fails as well as a wrong text.
            EXPECT_EQ(interaction->questions, p.pytania) << p.akcja->objectName().toStdString();
            EXPECT_EQ(Errors(), "");
            // Read from the database and not from the form, which proves that each toggle was
            // saved at once. COALESCE keeps an empty column from turning the joined string into
            // NULL.
            EXPECT_EQ(Value("SELECT COALESCE(TRIM(SKR_DOSTARCZONE), '-') || '/' || COALESCE(TRIM(GOTOWOSC), '-') || "
                            "'/' || COALESCE(WPORTALU, '-') || '/' || COALESCE(ZNANYLEKARZ, '-') FROM ZLECENIA "
                            "WHERE KLUCZ = ?",
                            {Variant(order)})
                          .AsString(),
                      p.wynik)
                << p.akcja->objectName().toStdString();
        }
        // The queue test rested: the order keeps its queue entry.
        EXPECT_EQ(Value("SELECT TRIM(W_KOLEJCE) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)}).AsString(), "T");
        f.UpdateFormState();
        EXPECT_FALSE(f.actUsunZPortalu->isEnabled()) << "no portal mark left";

        // Editing: closing is refused.
        f.FdmZlecenia->Zlecenia.Edit();
        f.UpdateFormState();
        // Stays empty when CheckClose does not throw, so a form that allows closing fails the
        // comparison below.
        std::string refused;
        try {
            f.CheckClose();
        } catch (const std::exception& e) {
            refused = e.what();
        }
        EXPECT_EQ(refused, "Najpierw proszę zakończyć lub anulować edycję");
    });
}

TEST_F(FormaZleceniaPrzyjecia, TheOfficesRightsTheUnitsPlannedVisitsAndTheWaitingListDialog)
{
    const std::int64_t order = BookedOrder();
    const std::int64_t unit = Value("SELECT WYK_ZAKLAD FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)}).AsInteger();
    // The time of day is cut off, because the value is compared with Today(), which is a plain
    // date.
    const TDateTime day = DateOf(Value("SELECT NA_KIEDY FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)}).AsDateTime());
    OpenOrder(order, [&](TfrmZleceniePrzyjecia& f) {
        // The office works under the offices' tab for its own unit.
        const TQelParamList& p = f.ActionList()->GetParams();
        EXPECT_EQ(p.ReadAsString("USERRIGHTS", "ZAKLADKA") + "/" + p.ReadAsString("USERRIGHTS", "TYPDOTYCZY"),
                  "DOZODORY/P");
        // "Wykaz zleceń dozodoru": the executing unit's planned visits; the
        // order's day lies ahead, which a look-up without a person does not
        // take over in the office: it lists today.
        Answer({}, true);
        f.UpdateFormState();
        ASSERT_TRUE(f.actZleceniaJednostki->isEnabled());
        // Zero marks a look-up that never opened, and the comparison with the unit then fails.
        std::int64_t listedUnit = 0;
        TDateTime listedDay = 0;
        qeltest::WhenModal([&](QWidget* w) {
            if (auto* sk = qobject_cast<TskZleceniaDozodoru*>(w)) {
                listedUnit = sk->Warunki().FieldByName("Dozodor").AsInteger();
                listedDay = sk->Warunki().FieldByName("NaKiedy").AsDateTime();
                // The look-up is left through its own cancel action so that the Execute call
                // waiting on it can return.
                sk->actAnuluj->Execute();
            }
        });
        f.actZleceniaJednostki->Execute();
        EXPECT_EQ(listedUnit, unit) << Errors();
        // Guards the next check: if the order were planned for today, a list opened on the order's
        // day could not be told from one opened on today.
        EXPECT_GT(day, Today());
        EXPECT_EQ(listedDay, Today());

        // "Komunikacja z AP-KOLCE": the waiting-list dialog for this order,
        // with the order's history and its executing unit.
        Answer({}, true);
        f.UpdateFormState();
        ASSERT_TRUE(f.actAP_KOLCE->isEnabled());
        std::string tytul, historia, zaklad;
        qeltest::WhenModal([&](QWidget* w) {
            if (auto* d = qobject_cast<TdlgAP_KOLCE*>(w)) {
                tytul = d->windowTitle().toStdString();
                historia = d->pcStrony->tabText(d->pcStrony->indexOf(d->tsHistoria)).toStdString();
                zaklad = d->edWykZaklad->text().toStdString();
            }
            // Outside the condition, so a window of another type is closed too. The test then
            // fails on the empty texts instead of waiting.
            w->close();
        });
        f.actAP_KOLCE->Execute();
        EXPECT_EQ(Errors(), "");
        EXPECT_EQ(tytul, "Komunikacja z systemem kolejek centralnych ");
        EXPECT_EQ(historia, "Historia wysyłek - dla zlecenia");
        EXPECT_EQ(zaklad, Value("SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(unit)}).AsString());
    });
}

TEST_F(FormaZleceniaPrzyjecia, AnOrderOfAnotherUnitIsReadOnlyAndAnOffScheduleOrderShowsItsTime)
{
    const std::int64_t order = BookedOrder();
    // Raising ZAKLAD by 1000 takes the order away from the office's unit, while the executing unit
    // stays as it was. The 37 minutes make the time one that a default or whole-hour value would
    // not match.
    Exec("UPDATE ZLECENIA SET ZAKLAD = ZAKLAD + 1000, POZAGRAFIKIEM = 'T', NA_KIEDY = DATEADD(37 MINUTE TO "
         "NA_KIEDY) WHERE KLUCZ = ?",
         {Variant(order)});
    // Read after the update, so it already contains the shift.
    const TDateTime naKiedy = Value("SELECT NA_KIEDY FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)}).AsDateTime();
    OpenOrder(order, [&](TfrmZleceniePrzyjecia& f) {
        f.UpdateFormState();
        EXPECT_FALSE(f.GetFormState("CANEDIT"));
        EXPECT_FALSE(f.actSkrDostarczone->isEnabled());
        EXPECT_FALSE(f.GetFormState("ZGRAFIKU"));
        EXPECT_FALSE(f.Na_Kiedy_godz->isHidden()) << "an off-schedule order shows its time";
        EXPECT_TRUE(f.Na_kiedy_edycja->isHidden());
        // The fraction of a TDateTime is the part of the day, and 1440 minutes make a day. For
        // 9:37 the product is about 577; adding 0.5 before truncating keeps 576.9999 from becoming
        // 9:36, and 577 / 60 and 577 % 60 give 9 and 37.
        const double minuty = (naKiedy - static_cast<long long>(naKiedy)) * 1440.0;
        EXPECT_EQ(f.Na_Kiedy_godz->time(), QTime(static_cast<int>(minuty + 0.5) / 60, static_cast<int>(minuty + 0.5) % 60));
    });
}

TEST_F(FormaZleceniaPrzyjecia, TheCareCardsLaboratoryActionChoosesItsTestsInTheTestChoice)
{
    const std::int64_t patient = Patient();
    obj->UtworzWizyteDozodoru(patient, false, 0, 0, false);
    obj->ZapiszPobytDozodoru(false);
    Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP) VALUES (951, 'Kontrola', 'P')");
    Exec("INSERT INTO KARTA_PACJENTA (KLUCZ, PACJENT, TYP, DEFINICJA, DATA_OD) VALUES (951, ?, 'D', 951, "
         "CURRENT_DATE)",
         {Variant(patient)});
    // No tests are stored with the action, so the choice read back later can come only from the
    // dialog.
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, DEFINICJA, LP, DATA, NAZWA) VALUES (951, 'DL', 0, 951, "
         "10, CURRENT_DATE, 'Badania kontrolne')");
    FormRef<TqelForm> form;
    FormOptions options;
    options.floating = true;
    options.paramObject = obj;
    options.unitKey = static_cast<int>(obj->Zaklad());
    options.masterForm = window.get();
    options.args = {Arg(std::string("B"))};
    ASSERT_NO_THROW(ExecuteFormByName("TfrmKartaPacjenta", form, options, "Karty pacjenta"));
    auto* karta = qobject_cast<TfrmKartaPacjenta*>(form.data());
    ASSERT_NE(karta, nullptr);
    ASSERT_TRUE(karta->dmPacjenci()->SkladnikiKartyPac.Locate("KARTA", {Variant(951)}));
    std::vector<std::string> tests;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgDoLaboratorium*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        // The names are collected before the dialog closes, as its list is not available
        // afterwards.
        for (int i = 0; i < d->WykazBadan->count(); ++i)
            tests.push_back(d->WykazBadan->item(i)->text().toStdString());
        ASSERT_GT(d->WykazBadan->count(), 0);
        d->WykazBadan->item(0)->setCheckState(Qt::Checked);
        d->btnOK->click();
    });
    // The button's handler is called directly with the control as its argument, which stands for a
    // click on the field's left button.
    karta->edProcedura->OnLeftButtonClick(*karta->edProcedura);
    EXPECT_EQ(Errors(), "");
    ASSERT_FALSE(tests.empty());
    EXPECT_NE(std::find(tests.begin(), tests.end(), "Glukoza na czczo"), tests.end());
    // Read from the dataset's current row, since the choice need not be posted yet. At least one
    // test must be marked with "=T", and the text must equal the shared variable holding the
    // chosen tests.
    const std::string choice = karta->dmPacjenci()->SkladnikiKartyPac.FieldByName("LABORATORIUM").AsString();
    EXPECT_NE(choice.find("=T"), std::string::npos) << choice;
    EXPECT_EQ(choice, WybraneBadaniaLaboratorium);
    // Drops any unposted change to the action before the form is closed.
    karta->dmPacjenci()->SkladnikiKartyPac.Cancel();
    TqelForm::CloseExternally(form.data());
    delete form.data();
}

TEST_F(FormaZleceniaPrzyjecia, TheCareCardsLaboratoryActionWritesItsOrderInTheLaboratoryForm)
{
    const std::int64_t patient = Patient();
    obj->UtworzWizyteDozodoru(patient, false, 0, 0, false);
    obj->ZapiszPobytDozodoru(false);
    Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP) VALUES (952, 'Kontrola', 'P')");
    Exec("INSERT INTO KARTA_PACJENTA (KLUCZ, PACJENT, TYP, DEFINICJA, DATA_OD) VALUES (952, ?, 'D', 952, "
         "CURRENT_DATE)",
         {Variant(patient)});
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY, DEFINICJA, LP, DATA, NAZWA) VALUES (952, 'DL', 0, 952, "
         "10, CURRENT_DATE, 'Badania kontrolne')");
    FormRef<TqelForm> form;
    FormOptions options;
    options.floating = true;
    options.paramObject = obj;
    options.unitKey = static_cast<int>(obj->Zaklad());
    options.masterForm = window.get();
    options.args = {Arg(std::string("B"))};
    ASSERT_NO_THROW(ExecuteFormByName("TfrmKartaPacjenta", form, options, "Karty pacjenta"));
    auto* karta = qobject_cast<TfrmKartaPacjenta*>(form.data());
    ASSERT_NE(karta, nullptr);
    ASSERT_TRUE(karta->dmPacjenci()->SkladnikiKartyPac.Locate("KARTA", {Variant(952)}));
    QString title;
    qeltest::WhenModal([&](QWidget* w) {
        auto* f = qobject_cast<TfrmDoLaboratorium*>(w);
        ASSERT_NE(f, nullptr) << w->metaObject()->className();
        title = f->windowTitle();
        ASSERT_GT(f->WykazBadan->count(), 0);
        f->WykazBadan->item(0)->setCheckState(Qt::Checked);
        qeltest::SaveScreenshot(f, "frmDoLaboratorium.png");
        // The state is refreshed after marking a test and before saving, so that the save action
        // reflects the current choice. The modal result is set by hand afterwards.
        f->UpdateFormState();
        EXPECT_TRUE(f->actZapisz->Execute()) << Errors();
        f->SetModalResult(ModalResult::OK);
    });
    karta->UpdateFormState();
    ASSERT_TRUE(karta->actZlecenie->isEnabled());
    karta->actZlecenie->Execute();
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(title, QString("Zlecenie do laboratorium"));
    const std::int64_t order =
        Value("SELECT COALESCE(ZLECENIE, 0) FROM SKLADNIKI_KARTYPAC WHERE KARTA = 952").AsInteger();
    ASSERT_GT(order, 0);
    // Type and test data are joined into one string: "L " at the start shows a laboratory order,
    // and "=T" further on shows that the marked test reached the stored order. The cast turns the
    // data into plain text of limited length.
    const std::string dane =
        Value("SELECT TRIM(TYP) || ' ' || CAST(DANE AS VARCHAR(500)) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(order)})
            .AsString();
    EXPECT_EQ(dane.substr(0, 2), "L ");
    EXPECT_NE(dane.find("=T"), std::string::npos) << dane;
    TqelForm::CloseExternally(form.data());
    delete form.data();
}

TEST_F(FormaZleceniaPrzyjecia, TheOfficesLaboratoryOrderPrintsThroughTheHistoryPrintoutWithTheLaboratoryKinds)
{
    const std::int64_t patient = Patient();
    const std::int64_t lab = Value("SELECT MIN(KLUCZ) FROM ZAKLADY WHERE GRUPA = 'L'").AsInteger();
    // The key is taken from the generator inside the statement, so the test does not know it yet.
    // It is found below as the highest key among laboratory orders, which relies on the generator
    // running ahead of the keys already stored.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, WYK_ZAKLAD, TYP, RODZAJ, STAN, NA_KIEDY) VALUES (GEN_ID("
         "GEN_ZLECENIA, 1), ?, ?, ?, 'L', 'J', 'D', CURRENT_DATE)",
         {Variant(patient), Variant(obj->Zaklad()), Variant(lab)});
    const std::int64_t order = Value("SELECT MAX(KLUCZ) FROM ZLECENIA WHERE TYP = 'L'").AsInteger();
    obj->dmZlecenia().SetKluczZlecenia(order);
    std::vector<std::string> printed;
    bool shown = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* f = qobject_cast<TfrmDoLaboratoriumDozodoru*>(w);
        ASSERT_NE(f, nullptr) << w->metaObject()->className();
        shown = true;
        // Set up inside the first handler because the printout opens its own modal window while
        // the laboratory form is still open. It must be ready before the print action is
        // triggered.
        qeltest::WhenModal([&](QWidget* p) {
            if (auto* prn = qobject_cast<TqelForm*>(p)) {
                // Keeps the printout's kinds, unit and order; argument 2 is not checked. The
                // printout is cancelled at once, so the test looks only at what it was called
                // with.
                printed = {prn->ArgsAsString(0), std::to_string(prn->ArgsAsInteger(1)),
                           std::to_string(prn->ArgsAsInteger(3))};
                prn->SetModalResult(ModalResult::Cancel);
            }
        });
        f->UpdateFormState();
        ASSERT_TRUE(f->actDrukuj->isVisible());
        ASSERT_TRUE(f->actDrukuj->isEnabled());
        f->actDrukuj->trigger();
        f->SetModalResult(ModalResult::Cancel);
    });
    FormRef<TqelForm> form;
    FormOptions o;
    o.modal = true;
    o.releaseAfterClose = true;
    o.paramObject = obj;
    o.unitKey = static_cast<int>(obj->Zaklad());
    o.masterForm = window.get();
    // Here the laboratory's key is passed as the form's argument, while the order again comes
    // through the data module.
    o.args = {Arg(static_cast<int>(lab))};
    ExecuteFormByName("TfrmDoLaboratoriumDozodoru", form, o, "Zlecenie do laboratorium");
    EXPECT_TRUE(shown) << Errors();
    // If the printout never opened, the list is still empty and this comparison fails.
    EXPECT_EQ(printed, (std::vector<std::string>{"WLB;LBR", std::to_string(obj->FieldByName("dozodor").AsInteger()),
                                                 std::to_string(order)}));
}

} // namespace
