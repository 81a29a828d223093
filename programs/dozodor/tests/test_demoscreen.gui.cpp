// Dozodor on the demonstration database as the run script makes it: the
// administrator logs in, picks the first unit and the main window with the
// docked people register is saved as dozodor-demo.png; the registers of the
// "Kartoteki" menu are pictured too, and a firm is saved in its register. QEL_DEMO_DIR and
// QEL_DEMO_PASSWORD name an existing demo; without them a fresh one is made.
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "QelControls.h"
#include "dFirmy.h"
#include "QelFirebird.h"
#include "QelPoleNazwane.h"
#include "dPacjenci.h"
#include "dlgPomiarPacjenta.h"
#include "fDozodor.h"
#include "fPacjenci.h"
#include "fKartaSzczepien.h"
#include "fWydanieDokumentacji.h"
#include "fKomunikatyOsoby.h"
#include "dRuchPrzychodni.h"
#include "dZwolnienia.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "pWykazyZlecen.h"
#include "sPobytyPacjenta.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSpinBox>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

using namespace qel;

namespace {

// std::getenv returns null for an unset variable, and a std::string must not be built from null,
// so unset and empty both come back as an empty string. Callers test the result with empty().
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The demo the test runs on: QEL_DEMO_DIR with its password, or a fresh one
// in the test's folder `own`.
struct Demo {
    std::string folder, password;
};
::testing::AssertionResult OpenDemo(const char* own, Demo& demo)
{
    // Three outcomes: a folder with a password is used as it stands, a folder without a password
    // is refused below, and with no folder a new demo is made. In the last case a password found
    // in the environment is replaced by the generated one, since it would belong to another
    // database.
    demo.folder = Environment("QEL_DEMO_DIR");
    demo.password = Environment(kDemoPasswordVariable);
    if (demo.folder.empty()) {
        demo.folder = test::PrivateTempDir() + "/" + own;
        demo.password = GenerateDemoPassword();
        // The failed result is returned unchanged, so the ASSERT_TRUE around OpenDemo prints the
        // reason the maker gave.
        if (auto made = test::MakeDemoDatabase(demo.folder, demo.password); !made)
            return made;
    }
    if (demo.password.empty())
        return ::testing::AssertionFailure() << "QEL_DEMO_PASSWORD is needed with QEL_DEMO_DIR";
    return ::testing::AssertionSuccess();
}

// The office window made as the entry block makes it (the window, then the
// two data modules), logged in on the demo as `login` (null: the login the
// profile offers, which must be the administrator's), then `body` on it; the
// program's system module is unset at the end.
void OnDemoWindow(const Demo& demo, const char* login, ScriptedInteraction& interaction,
                  const std::function<void(TprgDozodor&, TdmDataBase&, TdmSystem&)>& body)
{
    TprgDozodor window;
    // With this off the login is left to the explicit actLogin below, which runs after AskLogin is
    // set and the data modules exist.
    window.LoginOnFirstShow = false;
    window.FormCreate({demo.folder + "/system.ini"});
    TdmDataBase dataBase;
    TdmSystem system(dataBase);
    // A program-wide pointer to a local object: it has to be cleared before this function returns,
    // or later code would reach a destroyed module.
    SetDmSystem(&system);
    // Stands in for the login dialog. The strings are references, so writing to them is how the
    // answer gets back, and returning true means the dialog was accepted. The lambda captures
    // locals by reference and is used while this function still runs.
    window.AskLogin = [&](const std::vector<DatabaseProfile>&, std::string& profileLogin, std::string& typed,
                          std::string&) {
        // A given login overwrites the one the profile offers. With null the offered login is left
        // alone and checked, so that path also tests what the user would find filled in.
        if (login)
            profileLogin = login;
        else
            EXPECT_EQ(profileLogin, kDemoAdminLogin);
        typed = demo.password;
        return true;
    };
    window.resize(1100, 700);
    window.show();
    // The checks sit in a lambda called on the spot because a failing ASSERT does a plain return.
    // Here it leaves just the lambda, and the system module is still unset below. An ASSERT inside
    // body likewise returns from body alone.
    [&] {
        ASSERT_TRUE(window.actLogin->Execute());
        // A login can run without connecting, so the flag is checked separately; the first
        // recorded error, if there is one, explains the failure.
        ASSERT_TRUE(window.FConnected) << (interaction.errors.empty() ? "" : interaction.errors[0]);
        body(window, dataBase, system);
    }();
    SetDmSystem(nullptr);
}

TEST(DemoScreen, AdministratorsMainWindowWithTheDockedRegister)
{
    test::RegisterOfficeFormStandIns();
    Demo demo;
    ASSERT_TRUE(OpenDemo("demo-screen", demo));

    // Collects questions and errors instead of showing message boxes, which would block the run.
    // SetUserInteraction hands back the former object, and it is put back once the window is gone.
    auto interaction = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(interaction);
    OnDemoWindow(demo, nullptr, *interaction, [&](TprgDozodor& window, TdmDataBase&, TdmSystem&) {
        // Checked first because actions()[0] on an empty list is undefined. ASSERT and not EXPECT,
        // so the body stops here.
        ASSERT_FALSE(window.MenuZakladow()->actions().isEmpty());
        window.MenuZakladow()->actions()[0]->trigger();
        window.OsobyZakladu();
        // The register is held through a guarded reference; the null check has to stop the test
        // before the reference is followed.
        ASSERT_FALSE(window.frmOsoby.isNull());
        window.frmOsoby->RefreshData();
        EXPECT_GT(window.frmOsoby->Grid()->rowCount(), 0);
        // Lets the event loop run for 50 ms so that pending layout and paint events are handled
        // before the window is grabbed.
        QTest::qWait(50);

        // QEL_SCREENSHOT_DIR wins; otherwise the pictures go to a folder in the build tree. mkpath
        // makes missing parents too and succeeds when the folder is there already.
        QString dir = QString::fromStdString(Environment("QEL_SCREENSHOT_DIR"));
        if (dir.isEmpty())
            dir = QStringLiteral(QEL_BINARY_DIR "/screenshots");
        QDir().mkpath(dir);
        const QString path = dir + "/dozodor-demo.png";
        EXPECT_TRUE(window.grab().save(path));
        // Guards against a picture file that was created but left empty.
        EXPECT_GT(QFileInfo(path).size(), 0);
        // The logout has to succeed while the window and both data modules are alive. The last
        // question and the last error are printed on failure, since an unexpected question may be
        // what stopped it.
        ASSERT_TRUE(window.actLogout->Execute())
            << (interaction->questions.empty() ? std::string() : "asked: " + interaction->questions.back())
            << (interaction->errors.empty() ? std::string() : " error: " + interaction->errors.back());
    });
    SetUserInteraction(previous);
    test::UnregisterOfficeFormStandIns();
}

// The demo doctor has one office: it is chosen at login, the office forms
// dock, the doctor is the receiving person; the window is pictured.
TEST(DemoScreen, DemoDoctorStartsInTheOfficeChosenAtLogin)
{
    // The office's real forms: no stand-ins registered before the window.
    test::UnregisterOfficeFormStandIns();
    // With a prepared demo this test works on that same database, and the measurement saved
    // further down stays in it.
    Demo demo;
    ASSERT_TRUE(OpenDemo("demo-office", demo));
    auto interaction = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(interaction);
    OnDemoWindow(demo, kDemoDoctorLogin, *interaction,
                 [&](TprgDozodor& window, TdmDataBase& dataBase, TdmSystem& system) {
        // The streamed text is evaluated when the check fails, that is, when the list has an
        // entry, so front() is not called on an empty list.
        EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.front();
        // One menu entry means there was nothing to choose from, which is why the office is
        // current without a trigger here, unlike in the administrator's test.
        ASSERT_EQ(window.MenuZakladow()->actions().size(), 1);
        EXPECT_EQ(window.windowTitle(), QString("S.TARVEL DEMO, Gabinet lekarza rodzinnego - Anna Kowalska"));
        EXPECT_FALSE(window.FDozodor.isNull());
        EXPECT_FALSE(window.FPacjenci.isNull());
        // Recomputes the action states before they are read below.
        window.OdswiezStany();
        EXPECT_TRUE(window.ActionList()->GetFormState("JESTDOZODOR"));
        EXPECT_TRUE(window.ActionList()->GetFormState("LEKARZ"));
        EXPECT_TRUE(window.ActionList()->GetFormState("JESTLEKARZPIEL"));
        EXPECT_EQ(window.OsobaPrzyjmujacaButton()->text(), QString("Anna Kowalska"));
        EXPECT_TRUE(window.ActionList()->GetUserState("HISTORIACHOROBY"));
        EXPECT_TRUE(window.ActionList()->GetUserState("PACJENCINEW"));
        EXPECT_NE(qobject_cast<TfrmDozodor*>(window.FDozodor.data()), nullptr) << "the office's own visit form";

        // Messages to the registration desk open for the signed-in doctor.
        QAction* komunikaty = window.PozycjaMenu("actKomunikaty");
        ASSERT_NE(komunikaty, nullptr);
        komunikaty->trigger();
        // The action does not return the window it opens, so it is looked up among the top-level
        // widgets by its class.
        TfrmKomunikatyOsoby* messages = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<TfrmKomunikatyOsoby*>(w))
                messages = m;
        ASSERT_NE(messages, nullptr) << (interaction->errors.empty() ? std::string() : interaction->errors.back());
        EXPECT_EQ(messages->lblOsoba->text(), QString("Anna Kowalska"));
        TqelForm::CloseExternally(messages);

        // The order lists and rosters dock with the office fixed.
        QAction* wykazy = window.PozycjaMenu("actWykazyZlecen");
        ASSERT_NE(wykazy, nullptr);
        EXPECT_EQ(wykazy->text(), QStringLiteral("Zlecenia i grafiki pracy"));
        // The error list grows through the whole test. Comparing its size before and after ties a
        // new error to this action, whatever was recorded earlier.
        const std::size_t errorsBefore = interaction->errors.size();
        wykazy->trigger();
        EXPECT_EQ(interaction->errors.size(), errorsBefore) << interaction->errors.back();
        TprnWykazyZlecen* printout = nullptr;
        // A docked form is not a top-level window, so this one is sought in the list of open forms
        // instead of topLevelWidgets().
        for (TqelForm* open : OpenForms())
            if (auto* p = qobject_cast<TprnWykazyZlecen*>(open))
                printout = p;
        ASSERT_NE(printout, nullptr) << (interaction->errors.empty() ? std::string() : interaction->errors.back());
        EXPECT_EQ(printout->edDozodor->text().toStdString(), window.ObiektPrzychodni()->TextOf("NazwaDozodoru"));
        EXPECT_FALSE(printout->btnDozodor->isVisible());
        EXPECT_EQ(printout->OfferedReports().size(), 6u);
        ASSERT_NE(printout->DockSite, nullptr);
        wykazy->trigger();   // open already: its page only
        int printouts = 0;
        // The comparison gives a bool that is added as 0 or 1. A second trigger that made another
        // form would bring the sum to 2.
        for (TqelForm* open : OpenForms())
            printouts += qobject_cast<TprnWykazyZlecen*>(open) != nullptr;
        EXPECT_EQ(printouts, 1);
        TqelForm::CloseExternally(printout);

        // An NFZ set number of another office is not found; one of this
        // office makes its visit current.
        QAction* nfz = window.PozycjaMenu("actArchiwumNFZ");
        ASSERT_NE(nfz, nullptr);
        // Arms the answer for the next modal dialog. It has to be called before the trigger,
        // because the action does not return until the dialog is closed. The number is captured by
        // value, as the handler runs after typeNumber has returned.
        auto typeNumber = [](std::int64_t number) {
            qeltest::WhenModal([number](QWidget* w) {
                auto* dialog = qobject_cast<TdlgZestawNFZ*>(w);
                ASSERT_NE(dialog, nullptr);
                dialog->edIdentyfikator->setValue(static_cast<int>(number));
                dialog->btnOK->click();
            });
        };
        // The failing case goes first: no visit of this office may carry this number, and the
        // error must be the last one recorded.
        typeNumber(987654);
        nfz->trigger();
        ASSERT_FALSE(interaction->errors.empty());
        EXPECT_EQ(interaction->errors.back(), "Brak wizyty w gabinecie dla podanego identyfikatora");
        std::int64_t visitId = 0, patient = 0;
        {
            // The block ends the read-only transaction before the window is driven further. The
            // row is picked by the office's key and the lowest number, so the result does not
            // depend on the order in which rows are stored.
            Transaction tr(dataBase.Connection(), {TransactionMode::ReadOnly});
            Statement st(tr, "SELECT FIRST 1 ID_NFZ, PACJENT FROM RUCHPRZYCHODNI WHERE ZAKLAD = ? ORDER BY ID_NFZ");
            st.SetParams({Variant(window.ObiektPrzychodni()->Zaklad())});
            ResultSet rs = st.Open();
            ASSERT_TRUE(rs.Next()) << "the demo office has visits";
            visitId = rs.Value(0).AsInteger();
            patient = rs.Value(1).AsInteger();
        }
        typeNumber(visitId);
        nfz->trigger();
        // The patient read straight from the table must match the one the session object took over
        // through the dialog.
        EXPECT_EQ(window.ObiektPrzychodni()->Pacjent(), patient);
        EXPECT_TRUE(window.FDozodor->GetFormState("JESTWIZYTA"))
            << "stay " << window.ObiektPrzychodni()->Pobyt() << " visit " << window.ObiektPrzychodni()->Wizyta()
            << " rows " << window.ObiektPrzychodni()->dmRuchPrzychodni().RuchPrzychodni.RecordCount();

        // The session object lends the visit's main disease, read from the
        // visit as it stands now, and the sick-leave module of the session,
        // guarded by the session object.
        auto* choroba = window.ObiektPrzychodni()->GetQelObjectAs<PoleNazwane>("Choroba");
        ASSERT_NE(choroba, nullptr);
        TQelClientDataSet& ruch = window.ObiektPrzychodni()->dmRuchPrzychodni().RuchPrzychodni;
        ASSERT_NE(choroba->Pole(), nullptr);
        // This compares addresses: the named field must be the very field object of the visit's
        // data set, not a copy, so that it follows later changes of the row.
        EXPECT_EQ(choroba->Pole(), ruch.FindField("CHOROBAZAS1"));
        EXPECT_EQ(choroba->Tekst(), ruch.FieldByName("CHOROBAZAS1").AsString());
        auto* zwolnienia = window.ObiektPrzychodni()->GetQelObjectAs<ModulNazwany<ModulZwolnien>>("dmZwolnienia");
        ASSERT_NE(zwolnienia, nullptr);
        // The session object lends the module by its interface; the cast gets back to the concrete
        // class, whose data sets and links are checked next.
        auto* sesyjny = dynamic_cast<TdmZwolnienia*>(zwolnienia->modul);
        ASSERT_NE(sesyjny, nullptr);
        EXPECT_EQ(sesyjny->objDaneWizyty, window.ObiektPrzychodni());
        EXPECT_EQ(sesyjny->Pacjenci, &window.ObiektPrzychodni()->dmPacjenci().Pacjenci);
        // The opening method must return the module's own data set, which the address shows.
        EXPECT_EQ(zwolnienia->modul->ZwolnieniaOtworz(*window.ObiektPrzychodni()), &sesyjny->Zwolnienia);
        // The demo patient's two certificates: the second continues the
        // first, which was sent; the second waits to be sent.
        {
            std::int64_t helena = 0;
            {
                Transaction tr(dataBase.Connection(), {TransactionMode::ReadOnly});
                helena = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
            }
            // The conditions are passed as a loose object with the two named fields, so
            // certificates can be listed for a patient other than the one of the current visit.
            TQelOpenDataObject warunki;
            warunki.FieldByName("Pacjent").SetAsInteger(helena);
            warunki.FieldByName("WarunkiZwolnienPacjenta").SetAsInteger(1);
            sesyjny->ZwolnieniaOtworz(warunki, false);
            TQelClientDataSet& z = sesyjny->Zwolnienia;
            std::vector<std::string> opis;
            // Each row becomes one string: start, days, continuation text, a bar, then the flags.
            // In the second row 5 days continue the first row's 7, which gives "Razem 12 dni". The
            // first has no continuation text, hence the blank before its bar.
            for (z.First(); !z.Eof(); z.Next())
                opis.push_back(z.FieldByName("OdDniaS").AsString() + " " + z.FieldByName("Dni").AsString() + " " +
                               z.FieldByName("OpisKontynuacji").AsString() + "|" +
                               (z.FieldByName("WyslanoDoZus").AsBoolean() ? "sent" : "") +
                               (z.FieldByName("SaDoWyslania").AsBoolean() ? "to send" : ""));
            EXPECT_EQ(opis, (std::vector<std::string>{"03.11.2026 7 |sent", "01.12.2026 5 Razem 12 dni|to send"}));
            // Empties the list again, so the other patient's certificates do not remain in the
            // session's shared module.
            sesyjny->ZwolnieniaWyczysc();
        }

        // The patient form opens the register of documentation handed out and
        // the vaccination card over its own patient module.
        auto* pacjent = qobject_cast<TfrmPacjenci*>(window.FPacjenci.data());
        ASSERT_NE(pacjent, nullptr);
        pacjent->UpdateFormState();
        // Set inside the handler while trigger() is still running. It stays false both when no
        // modal window appeared and when a different one did.
        bool rejestr = false;
        qeltest::WhenModal([&rejestr](QWidget* w) {
            auto* f = qobject_cast<TfrmWydanieDokumentacji*>(w);
            rejestr = f != nullptr;
            if (f)
                TqelForm::CloseExternally(f);
        });
        pacjent->actWydanieDok->trigger();
        EXPECT_TRUE(rejestr) << (interaction->errors.empty() ? std::string() : interaction->errors.back());
        pacjent->actKartaSzczepien->trigger();
        // This form is not modal, so it is still open after the trigger and is checked through the
        // patient form's reference instead of a handler.
        EXPECT_NE(qobject_cast<TfrmKartaSzczepien*>(pacjent->frmKartaSzczepien.data()), nullptr)
            << (interaction->errors.empty() ? std::string() : interaction->errors.back());
        if (pacjent->frmKartaSzczepien)
            TqelForm::CloseExternally(pacjent->frmKartaSzczepien.data());

        // A measurement recorded on the docked patient form is saved with the
        // office's stay, unit and visit, and shows in the list.
        window.DockPageControl()->setCurrentWidget(pacjent);
        pacjent->UpdateFormState();
        ASSERT_TRUE(pacjent->actNowyPomiar->isEnabled());
        // Three values are typed and nothing else is touched, so the stored text also shows what
        // the dialog writes for an untouched field.
        qeltest::WhenModal([](QWidget* w) {
            auto* d = qobject_cast<TdlgPomiarPacjenta*>(w);
            ASSERT_NE(d, nullptr);
            d->edSkurczowe->setText("130");
            d->edRozkurczowe->setText("85");
            d->edPuls->setText("72");
            d->btnOK->click();
        });
        pacjent->actNowyPomiar->trigger();
        TdmPacjenci& pacjenci = window.ObiektPrzychodni()->dmPacjenci();
        ASSERT_EQ(pacjenci.PomiaryPacjentow.RecordCount(), 1)
            << (interaction->errors.empty() ? std::string() : interaction->errors.back());
        {
            Transaction tr(dataBase.Connection(), {TransactionMode::ReadOnly});
            // Read by a statement of its own, so the check covers what reached the table and not
            // just the form's data set.
            Statement st(tr, "SELECT RODZAJ, DANE, ZAKLAD, WIZYTA, POBYT FROM POMIARY_PACJENTOW WHERE PACJENT = ?");
            st.SetParams({Variant(patient)});
            ResultSet rs = st.Open();
            ASSERT_TRUE(rs.Next()) << "the measurement is stored";
            EXPECT_EQ(rs.Value(0).AsString(), "PCK");
            // The names in the stored text are in alphabetical order, not in the order typed.
            // "arytmia" is "N" although the handler did not set it.
            EXPECT_EQ(rs.Value(1).AsString(), R"({"arytmia":"N","puls":"72","rozkurczowe":"85","skurczowe":"130"})");
            EXPECT_EQ(rs.Value(2).AsInteger(), window.ObiektPrzychodni()->Zaklad());
            EXPECT_EQ(rs.Value(3).AsInteger(), window.ObiektPrzychodni()->Wizyta());
            EXPECT_EQ(rs.Value(4).AsInteger(), window.ObiektPrzychodni()->Pobyt());
            // No second row: the click on OK stored the measurement once.
            EXPECT_FALSE(rs.Next());
        }
        pacjent->Strony()->setCurrentWidget(pacjent->tsPomiary);
        QString pacjentDir = QString::fromStdString(Environment("QEL_SCREENSHOT_DIR"));
        if (pacjentDir.isEmpty())
            pacjentDir = QStringLiteral(QEL_BINARY_DIR "/screenshots");
        QDir().mkpath(pacjentDir);
        QTest::qWait(20);
        EXPECT_TRUE(window.grab().save(pacjentDir + "/dozodor-pacjent.png"));
        // Back to the visit page, so that the next picture shows it and not the patient form.
        window.DockPageControl()->setCurrentWidget(window.FDozodor.data());

        QString dir = QString::fromStdString(Environment("QEL_SCREENSHOT_DIR"));
        if (dir.isEmpty())
            dir = QStringLiteral(QEL_BINARY_DIR "/screenshots");
        QDir().mkpath(dir);
        QTest::qWait(20);
        EXPECT_TRUE(window.grab().save(dir + "/dozodor-gabinet.png"));
        ASSERT_TRUE(window.actLogout->Execute());
    });
    SetUserInteraction(previous);
    test::UnregisterOfficeFormStandIns();
}

// The three registers of the "Kartoteki" menu open docked; in "Kartoteka
// firm" a new firm is typed in and saved, and found again by the firm module.
TEST(DemoScreen, KartotekaFirmSavesAFirm)
{
    Demo demo;
    ASSERT_TRUE(OpenDemo("demo-kartoteki", demo));
    QString dir = QString::fromStdString(Environment("QEL_SCREENSHOT_DIR"));
    if (dir.isEmpty())
        dir = QStringLiteral(QEL_BINARY_DIR "/screenshots");
    QDir().mkpath(dir);

    auto interaction = std::make_shared<ScriptedInteraction>();
    auto previous = SetUserInteraction(interaction);
    OnDemoWindow(demo, kDemoAdminLogin, *interaction, [&](TprgDozodor& window, TdmDataBase&, TdmSystem& system) {
        // Finds a menu entry by its exact text; null means there is none, and the caller stops on
        // it.
        auto item = [&](const QString& text) -> QAction* {
            for (QAction* a : window.MenuKartotek()->actions())
                if (a->text() == text)
                    return a;
            return nullptr;
        };
        struct Page {
            const char* item;
            const char* picture;
        };
        // The order matters for what follows: the firm register is opened last and is the page in
        // front when the firm is typed in.
        for (const Page& page : {Page{"Kartoteka osobowa", "kartoteka-osobowa"},
                                 Page{"Jednostki organizacyjne", "jednostki-organizacyjne"},
                                 Page{"Kartoteka firm", "kartoteka-firm"}}) {
            QAction* action = item(page.item);
            ASSERT_NE(action, nullptr) << page.item;
            action->trigger();
            // Checked after each page, so an error is reported at the register that caused it.
            ASSERT_TRUE(interaction->errors.empty()) << interaction->errors.front();
            QTest::qWait(20);
            EXPECT_TRUE(window.grab().save(dir + "/" + page.picture + ".png"));
        }
        ASSERT_FALSE(window.frmFirmy.isNull());
        TfrmFirmy* firmy = window.frmFirmy.data();
        ASSERT_TRUE(firmy->actNowa->Execute());
        firmy->Edytor("NAZWA")->setText("Laboratorium Analiz Medycznych");
        firmy->Edytor("NIP")->setText("123-456-32-18");
        firmy->Edytor("ADRMIEJSCOWOSC")->setText("Lublin");
        ASSERT_TRUE(firmy->actZapisz->Execute()) << (interaction->errors.empty() ? "" : interaction->errors[0]);
        // Leaving the edit state shows that the save finished; had it been refused, the form would
        // still be editing.
        EXPECT_FALSE(firmy->GetFormState("EDIT"));
        const std::int64_t klucz = firmy->dmFirmy()->KluczFirmy();
        ASSERT_GT(klucz, 0);
        {
            // A second module reads the firm back, independent of the form's data set. The number
            // was typed as 123-456-32-18 and is sought as 1234563218, the same ten digits without
            // the dashes.
            TdmFirmy check(system);
            check.FirmyOtworz("1234563218", "N");
            ASSERT_FALSE(check.Firmy.IsEmpty());
            EXPECT_EQ(check.Firmy.FieldByName("KLUCZ").AsInteger(), klucz);
            EXPECT_EQ(check.Firmy.FieldByName("NAZWA").AsString(), "Laboratorium Analiz Medycznych");
            EXPECT_EQ(check.Firmy.FieldByName("ADRMIEJSCOWOSC").AsString(), "Lublin");
        }
        ASSERT_TRUE(window.actLogout->Execute());
    });
    SetUserInteraction(previous);
}

} // namespace
