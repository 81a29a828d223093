// The patient look-up of Dozodor's "Dozodor" menu on the demonstration
// database: a surname typed in lower case, a PESEL followed by ";", the
// chosen patient shown in the main window; and the referral look-up over the
// list it is handed. With QEL_SCREENSHOT_DIR set the look-up is also saved
// as a picture.
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "sPacjenci.h"
#include "fPacjenci.h"
#include "dPacjenci.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"
#include "support/WindowTestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Picture;
using qel::test::MenuAction;
using qel::test::GridColumn;

// Puts the tests on the main window over the demonstration database, with scripted answers in
// place of real dialogs. The two menu tests go the user's way: an office is chosen, a menu action
// is triggered, and a callback works the modal form while the trigger is still waiting. SetUp adds
// two patients of its own through Exec, so every test here starts from the same list.
class PacjenciDozodoru : public test::DemoWindowTest {
protected:
    void SetUp() override
    {
        OpenDemoWindow(std::make_shared<ScriptedInteraction>(), false, false);
        // A fatal assertion in OpenDemoWindow returns only from that helper, so its outcome has to
        // be asked for here. Without the check the inserts would go on with a window that may not
        // have opened.
        if (HasFatalFailure())
            return;
        // Beside the demo's Zieliński Marek (80010112371).
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (900001, "
             "'Zielińska', 'Anna', '81020212345')");
        // This surname does not match "zieli", so the first search has to leave the row out: two
        // names are expected there, not three.
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (900002, "
             "'Nowak', 'Jan', '90010112345')");
    }
    // Runs one statement in its own transaction, on a provider taken from system_ for this call
    // and given back at the end.
    void Exec(const std::string& sql)
    {
        TQelSqlProvider* provider = system_->NewProvider();
        {
            // The inner block ends the dataset's life before the provider is freed, and the
            // provider is detached first, so q never points at a freed one.
            TQelClientDataSet q;
            q.SetProvider(provider);
            system_->RunTransaction([&] { q.QuickExecSQL(sql); });
            q.SetProvider(nullptr);
        }
        system_->FreeProvider(provider);
    }
};

// Runs `work` on the modal window of type T once it shows (the trigger
// returns when the window has closed); false when it never showed.
template <class T> bool OnModal(const std::function<void()>& trigger, const std::function<void(T&)>& work)
{
    bool seen = false;
    // A lambda cannot name itself, so it is kept in a shared std::function that each queued timer
    // can call again with one try less.
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [&seen, &work, attempt](int left) {
        // The cast gives null both when no modal window is up and when the one in front is of
        // another type, so a different window is waited out and not worked on.
        if (auto* form = qobject_cast<T*>(QApplication::activeModalWidget())) {
            seen = true;
            work(*form);
            return;
        }
        // With 300 tries 10 ms apart the window has about three seconds to come up. After the last
        // try nothing more is queued and seen stays false.
        if (left > 0)
            QTimer::singleShot(10, [attempt, left] { (*attempt)(left - 1); });
    };
    // Queued before the trigger, because the trigger does not return while the modal window is
    // open; the timer fires inside that window's event loop.
    QTimer::singleShot(0, [attempt] { (*attempt)(300); });
    trigger();
    return seen;
}

TEST_F(PacjenciDozodoru, PatientLookUpFromTheMenuFindsAndReturnsThePatient)
{
    // The patient actions work in an office.
    ASSERT_FALSE(window_->MenuZakladow()->actions().isEmpty());
    window_->MenuZakladow()->actions()[0]->trigger();
    QAction* open = MenuAction(window_->MenuDozodor(), QStringLiteral("&Szukaj pacjenta"));
    ASSERT_NE(open, nullptr);
    // A disabled QAction ignores trigger(), and the test would then only wait for a window that
    // cannot come. The states are asserted first so that such a failure shows its cause.
    ASSERT_TRUE(window_->MenuDozodor()->isEnabled());
    ASSERT_TRUE(open->isEnabled());
    // Filled inside the modal callback and compared after the window has closed; 0 stands for no
    // patient picked.
    std::int64_t klucz = 0;
    const bool shown = OnModal<TskPacjenci>([open] { open->trigger(); }, [&](TskPacjenci& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Wybór osoby"));
        EXPECT_EQ(form.cbRodzaj->currentText(), QStringLiteral("PESEL"));
        EXPECT_EQ(form.cbAktywnosc->currentText(), QStringLiteral("Aktywna"));
        // Nothing typed: nothing listed.
        EXPECT_EQ(form.DataGrid()->Model().rowCount(), 0);

        // A surname typed in lower case finds the patients stored capitalised.
        form.edNazwa->setText(QStringLiteral("zieli"));
        QTest::keyClick(form.edNazwa, Qt::Key_Return);
        // Comparing whole vectors checks the order and the number of rows too: the added patient
        // comes before the demo's own.
        EXPECT_EQ(GridColumn(form.DataGrid(), "NazwImieZgon"),
                  (std::vector<std::string>{"Zielińska Anna", "Zieliński Marek"}));
        EXPECT_EQ(form.DataGrid()->Model().headerData(0, Qt::Horizontal).toString(),
                  QStringLiteral("Nazwisko i imię"));
        Picture(form, "skPacjenci");

        // A PESEL with whatever follows a ";" (a reader's suffix) finds the one.
        form.edNazwa->clear();
        form.edPozostale->setText(QStringLiteral("80010112371;0001"));
        QTest::keyClick(form.edPozostale, Qt::Key_Return);
        EXPECT_EQ(GridColumn(form.DataGrid(), "PESEL"), std::vector<std::string>{"80010112371"});
        // The PESEL search left one row, so row 0 is the patient. The current cell decides which
        // row Pobierz takes.
        form.Grid()->setCurrentCell(0, 0);
        form.Pobierz();
        // The key is not asked of the form, so it is read straight after the pick, before anything
        // else can run.
        klucz = SeekResultKey();
        // Pobierz may have closed the window already. One that is still open needs a modal result,
        // or the trigger would not return.
        if (form.isVisible())
            form.SetModalResult(ModalResult::OK);
    });
    ASSERT_TRUE(shown);
    ASSERT_GT(klucz, 0);
    // Chosen, the patient is the office's current one: shown in the main
    // window and in the docked patient form.
    TobjPrzychodni* obj = window_->ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->Pacjent(), klucz);
    EXPECT_EQ(window_->PacjentLabel()->text().toStdString(),
              "Pacjent: Zieliński Marek, PESEL 80010112371, klucz " + std::to_string(klucz));
    auto* docked = qobject_cast<TfrmPacjenci*>(window_->FPacjenci.data());
    ASSERT_NE(docked, nullptr);
    // A dock site tells the docked form from one standing as a window of its own.
    EXPECT_NE(docked->DockSite, nullptr);
    EXPECT_EQ(docked->dmPacjenci()->KluczPacjenta(), klucz);
    EXPECT_EQ(docked->Edytor("PESEL")->text(), QStringLiteral("80010112371"));

    // A parameter object's patient dataset is opened on the chosen patient.
    TskPacjenci* form = window_->skPacjenci;
    ASSERT_NE(form, nullptr);
    TQelSqlProvider* provider = system_->NewProvider();
    {
        TQelClientDataSet chosen;
        chosen.SetProvider(provider);
        // Declared after chosen and before param, so at the end of the block param goes first,
        // then the wrapper, then the dataset.
        ZbiorDlaWyboru handOver(chosen);
        TQelOpenDataObject param;
        param.SetQelObject("Pacjenci", &handOver);
        // The form lives on after this block while param does not, so the former object is
        // remembered here and put back below.
        TQelOpenDataObject* before = form->ParamObject();
        form->SetParamObject(&param);
        form->DoSetResult();
        ASSERT_TRUE(chosen.Active());
        EXPECT_EQ(chosen.FieldByName("NAZWISKO").AsString(), "Zieliński");
        form->SetParamObject(before);
        chosen.Close();
        chosen.SetProvider(nullptr);
    }
    system_->FreeProvider(provider);
}

// "&Nowy pacjent" saves a patient in the modal patient form and makes it the
// office's patient; "&Szukaj pacjenta" then finds it; "Dane osobowe" shows
// the docked form.
TEST_F(PacjenciDozodoru, ANewPatientFromTheMenuIsFoundByThePatientLookUp)
{
    ASSERT_FALSE(window_->MenuZakladow()->actions().isEmpty());
    window_->MenuZakladow()->actions()[0]->trigger();
    QAction* nowy = MenuAction(window_->MenuDozodor(), QStringLiteral("&Nowy pacjent"));
    ASSERT_NE(nowy, nullptr);
    ASSERT_TRUE(nowy->isEnabled());
    const bool seen = OnModal<TfrmPacjenci>([nowy] { nowy->trigger(); }, [this](TfrmPacjenci& form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Pacjent"));
        // The insert state shows that the form opened on a new, unsaved record and not on an
        // existing patient.
        EXPECT_EQ(form.dmPacjenci()->Pacjenci.State(), TDataSetState::dsInsert);
        form.Edytor("NAZWISKO")->setText(QStringLiteral("Wróblewska"));
        form.Edytor("IMIE")->setText(QStringLiteral("Hanna"));
        form.Edytor("PESEL")->setText(QStringLiteral("80010112241"));
        EXPECT_TRUE(form.actZapisz->isEnabled());
        form.actZapisz->trigger();
        // A key above 0 shows that the save went through. If it did not, the last error is
        // printed, and the empty() test keeps back() off an empty list.
        EXPECT_GT(form.NowyPacjentFormy(), 0) << (interaction_->errors.empty() ? "" : interaction_->errors.back());
        form.actKoniec->trigger();
        // As with the look-up, a form left open would keep the trigger from returning, so it is
        // closed from outside.
        if (form.isVisible())
            TqelForm::CloseExternally(&form);
    });
    ASSERT_TRUE(seen);
    // The streamed part is evaluated only when the assertion fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(interaction_->errors.empty()) << interaction_->errors.front();
    // The new patient's key is not known here, so the text is compared only up to the first PESEL
    // digit, which is its 34th character.
    EXPECT_EQ(window_->PacjentLabel()->text().left(34), QStringLiteral("Pacjent: Wróblewska Hanna, PESEL 8"));
    ASSERT_NE(window_->ObiektPrzychodni(), nullptr);
    EXPECT_GT(window_->ObiektPrzychodni()->Pacjent(), 0);

    QAction* szukaj = MenuAction(window_->MenuDozodor(), QStringLiteral("&Szukaj pacjenta"));
    std::vector<std::string> found;
    ASSERT_TRUE(OnModal<TskPacjenci>([szukaj] { szukaj->trigger(); }, [&found](TskPacjenci& seek) {
        seek.edNazwa->setText(QStringLiteral("wróbl"));
        QTest::keyClick(seek.edNazwa, Qt::Key_Return);
        // The list is copied before the pick, while the window is certainly still there; it is
        // compared after the look-up has closed.
        found = GridColumn(seek.DataGrid(), "PESEL");
        seek.Grid()->setCurrentCell(0, 0);
        seek.Pobierz();
        if (seek.isVisible())
            seek.SetModalResult(ModalResult::OK);
    }));
    EXPECT_EQ(found, std::vector<std::string>{"80010112241"});

    QAction* osobowe = MenuAction(window_->MenuDozodor(), QStringLiteral("Dane osobowe"));
    ASSERT_TRUE(osobowe->isEnabled());
    osobowe->trigger();
    ASSERT_FALSE(window_->frmPacjenci.isNull());
    ASSERT_NE(window_->frmPacjenci->DockSite, nullptr);
    // Being docked is not enough: the form also has to be the page in front.
    EXPECT_EQ(window_->frmPacjenci->DockSite->currentWidget(), window_->frmPacjenci.data());
    // This look-up belongs to the docked form, and trigger() returns while it is open, so it is
    // worked directly and without OnModal.
    window_->frmPacjenci->actSzukaj->trigger();
    TskPacjenci* own = window_->frmPacjenci->skPacjenci;
    ASSERT_NE(own, nullptr);
    own->edNazwa->setText(QStringLiteral("wróbl"));
    QTest::keyClick(own->edNazwa, Qt::Key_Return);
    own->Grid()->setCurrentCell(0, 0);
    own->Pobierz();
    TqelForm::CloseExternally(own);
    EXPECT_EQ(window_->frmPacjenci->Edytor("NAZWISKO")->text(), QStringLiteral("Wróblewska"));
    Picture(*window_, "dane-osobowe");
}

TEST_F(PacjenciDozodoru, ReferralLookUpShowsTheListItIsHanded)
{
    TQelClientDataSet skierowania;
    for (const char* name : {"Dla_nazwa", "SKR_DATA", "OpisPrzypadku", "CHOROBA", "SKR_LEK_NI", "SKR_LEK_NR",
                             "Skr_firma_opis", "SKR_JEDN", "KLUCZ"})
        skierowania.AddField(name, TFieldType::ftString, 60);
    // The fields have to be added before this call, which builds the empty in-memory dataset from
    // them.
    skierowania.CreateDataSet();
    skierowania.Append();
    skierowania.FieldByName("Dla_nazwa").SetAsString("Poradnia kardiologiczna");
    skierowania.FieldByName("CHOROBA").SetAsString("I10");
    skierowania.FieldByName("SKR_LEK_NI").SetAsString("Lis Ewa");
    skierowania.FieldByName("KLUCZ").SetAsString("7");
    skierowania.Post();
    ZbiorDlaWyboru lista(skierowania);
    TQelOpenDataObject param;
    param.SetQelObject("Skierowania", &lista);
    // Declared last and so destroyed first, while param, lista and the dataset it was handed still
    // exist.
    auto form = std::make_unique<TskSkierowania>();
    form->SetParamObject(&param);
    // Install comes after SetParamObject, so the list is already there when the form fills its
    // grid.
    form->Install();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Wybór skierowania"));
    ASSERT_EQ(form->Grid()->rowCount(), 1);
    EXPECT_EQ(form->Grid()->horizontalHeaderItem(0)->text(), QStringLiteral("Wizyta w gabinecie"));
    EXPECT_EQ(form->Grid()->horizontalHeaderItem(4)->text(), QStringLiteral("Lekarz kierujący"));
    EXPECT_EQ(form->Grid()->item(0, 0)->text(), QStringLiteral("Poradnia kardiologiczna"));
    // The grid columns checked stand where their fields were added above: Dla_nazwa at 0 and
    // CHOROBA at 3.
    EXPECT_EQ(form->Grid()->item(0, 3)->text(), QStringLiteral("I10"));
}

} // namespace
