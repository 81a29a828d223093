// Vovarevared on the demonstration database: the receptionist logs in, lands
// in the demo's only registration unit, finds a demo patient by PESEL typed
// into the panel, creates the day's visit with "Utwórz" and the main window
// is saved as vovarevared-rejestracja.png (in QEL_SCREENSHOT_DIR, when set).
// QEL_DEMO_DIR and QEL_DEMO_PASSWORD name an existing demo; without them a
// fresh one is made.
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoRejestracja.h"
#include "dDataBase.h"
#include "QelWorkDayDiagram.h"
#include "dGrafiki.h"
#include "dZlecenia.h"
#include "dSystem.h"
#include "fGrafikPracyPrzychodni.h"
#include "rGrafikPracyPrzychodni.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/QelDemoDatabase.h"
#include "support/QelTempDatabase.h"

#include <QDate>
#include <QDir>
#include <QStatusBar>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace qel;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// getenv gives null for an unset variable, and a std::string must not be built from null. Callers
// therefore see unset and empty as the same thing.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// GoogleTest runs this SetUp once before the first test, so the schema is chosen before a test
// makes a database.
class MainSchema : public ::testing::Environment {
public:
    void SetUp() override { test::SetDefaultSchema(test::DbSchema::Main); }
};
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainSchema);

TEST(DemoScreen, ReceptionistFindsAPatientAndCreatesTheDaysVisit)
{
    std::string folder = Environment("QEL_DEMO_DIR");
    std::string password = Environment(kDemoPasswordVariable);
    // Without a folder a new demo is made and its generated password replaces whatever the
    // environment held. With a folder the password has to come from the environment too, which the
    // assertion after this block checks.
    if (folder.empty()) {
        folder = test::PrivateTempDir() + "/demo-desk";
        password = GenerateDemoPassword();
        const std::string failure = test::MakeDemoCopy(folder, password);
        ASSERT_TRUE(failure.empty()) << failure;
    }
    ASSERT_FALSE(password.empty()) << "QEL_DEMO_PASSWORD is needed with QEL_DEMO_DIR";
    // The shared pointer is kept here as well as handed over, because the test reads the collected
    // errors through it. The previous interaction is put back at the very end.
    auto interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    auto previous = SetUserInteraction(interaction);
    {
        // The inner block makes the window, the database and the system die before the previous
        // interaction is restored, so their destructors still run with the scripted one.
        TprgVovarevared window;
        window.LoginOnFirstShow = false;
        window.FormCreate({folder + "/system.ini"});
        TdmDataBase dataBase;
        TdmSystem system(dataBase);
        SetDmSystem(&system);
        // Stands in for the login dialog: it fills in the login and the password through its
        // references, and true means the user confirmed. The password is captured by reference, so
        // it must outlive the window.
        window.AskLogin = [&](const std::vector<DatabaseProfile>&, std::string& login, std::string& typed,
                              std::string&) {
            login = kDemoReceptionistLogin;
            typed = password;
            return true;
        };
        window.move(0, 0);
        // The off-screen and no-scrolling checks below hold for this size, so changing it changes
        // what they prove.
        window.resize(1366, 740);
        window.show();
        // A failed ASSERT returns from the function it stands in. Inside this lambda it leaves
        // only the lambda, so SetDmSystem(nullptr) and the restoring of the interaction still run
        // after a failure.
        [&] {
            ASSERT_TRUE(window.actLogin->Execute());
            ASSERT_TRUE(window.FConnected) << (interaction->errors.empty() ? "" : interaction->errors[0]);
            TobjPrzychodni* obj = window.ObiektPrzychodni();
            ASSERT_NE(obj, nullptr);
            EXPECT_EQ(obj->TextOf("NazwaRejestracji"), "Rejestracja przychodni");
            EXPECT_EQ(window.windowTitle().toStdString(),
                      "S.TARVEL DEMO, Rejestracja przychodni - Maria Wiśniewska");

            qeltest::DriverOkien d;
            ASSERT_TRUE(d.Type("szukaj wg Pesel", "56071412365"));
            ASSERT_TRUE(d.Key(Qt::Key_Return));
            // A positive key shows that the typed PESEL led to a patient. The message tests for an
            // empty list first, since this assertion can fail with no error reported.
            ASSERT_GT(obj->Pacjent(), 0) << (interaction->errors.empty() ? "" : interaction->errors.back());
            window.OdswiezStany();
            ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
            ASSERT_TRUE(d.Click("Utwórz"));
            window.OdswiezStany();
            // The streamed message is evaluated only when the check fails, that is when the list
            // has an element, so back() is not called on an empty vector.
            EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
            EXPECT_GT(obj->Pobyt(), 0);
            EXPECT_TRUE(qeltest::OffScreen(&window).isEmpty()) << qeltest::OffScreen(&window).join("; ").toStdString();
            // Runs the event loop for a moment so that pending repaints are done before the
            // picture is taken.
            QTest::qWait(50);

            QString dir = QString::fromStdString(Environment("QEL_SCREENSHOT_DIR"));
            if (dir.isEmpty())
                dir = QString::fromStdString(test::PrivateTempDir());
            QDir().mkpath(dir);
            EXPECT_TRUE(window.grab().save(dir + "/vovarevared-rejestracja.png"));

            // The primary-care desk's "Pacjent" panel, "Deklaracje" last,
            // fits its box: nothing to scroll down to, nothing cut.
            {
                ASSERT_TRUE(d.Click("Pacjent", "QToolBoxButton"));
                QWidget* deklaracje = d.Find("Deklaracje", nullptr, "QAbstractButton");
                ASSERT_NE(deklaracje, nullptr) << d.Captions().join("\n").toStdString();
                QScrollArea* box = nullptr;
                // Climbs from the button through its parents and stops at the nearest scroll area,
                // or with null when the parents run out.
                for (QWidget* p = deklaracje->parentWidget(); p && !box; p = p->parentWidget())
                    box = qobject_cast<QScrollArea*>(p);
                ASSERT_NE(box, nullptr);
                // A scroll bar maximum of 0 means that the content is no taller than the viewport.
                // The message gives both heights for when it is.
                EXPECT_EQ(box->verticalScrollBar()->maximum(), 0)
                    << box->widget()->minimumSizeHint().height() << " of " << box->viewport()->height();
                // The button's rectangle is moved into the viewport's coordinates, as its own
                // position is relative to its parent. Containment then proves that no edge is cut
                // off.
                const QRect shown(deklaracje->mapTo(box->viewport(), QPoint(0, 0)), deklaracje->size());
                EXPECT_TRUE(box->viewport()->rect().contains(shown));
                EXPECT_TRUE(qeltest::OffScreen(&window).isEmpty()) << qeltest::OffScreen(&window).join("; ").toStdString();
            }
            // The desk's look-ups on the demo: each fits the screen and is
            // pictured, then given up.
            struct Wykaz {
                const char* panel;
                const char* przycisk;
                const char* obraz;
            };
            // Each entry names the toolbox panel to open, the button on it and the picture's file
            // name. The panel is clicked first so that its button can be reached.
            for (const Wykaz& w : {Wykaz{"Wizyta", "poprzeDnia", "skPobytyRejestracji.png"},
                                   Wykaz{"Pacjent", "Historia", "skPoprzednieWizytyPrzychodni.png"},
                                   Wykaz{"Rejestracja", "Rezerwa", "skZleceniaRezerwowe.png"}}) {
                SCOPED_TRACE(w.przycisk);
                bool otwarty = false;
                // The handler has to be set before the click that opens the window. The flag is
                // read right after the click, so a window that never opened fails the test instead
                // of skipping the checks in here.
                qeltest::WhenModal([&](QWidget* okno) {
                    otwarty = true;
                    EXPECT_TRUE(qeltest::OffScreen(okno).isEmpty()) << qeltest::OffScreen(okno).join("; ").toStdString();
                    EXPECT_TRUE(qeltest::SaveScreenshot(okno, QString::fromUtf8(w.obraz)));
                    okno->close();
                });
                ASSERT_TRUE(d.Click(w.panel, "QToolBoxButton"));
                ASSERT_TRUE(d.Click(w.przycisk));
                EXPECT_TRUE(otwarty);
                EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
            }
            // The schedule board on the family practice with a booked duty
            // clicked, then the orders of that duty.
            auto* board = qobject_cast<TfrmGrafikPracyPrzychodni*>(window.FGrafikPracyPrzychodni.data());
            ASSERT_NE(board, nullptr);
            window.DockPageControl()->setCurrentWidget(board);
            TQelWorkDayDiagram* wdd = board->Ramka()->WDD();
            // This week's board: the demo doctor's rostered duties (from
            // tomorrow on, so from Friday on only next week) and the months
            // the demo generated for the internist and the nurse, each person
            // a column under its caption, each with duties.
            {
                std::vector<std::string> kolumny;
                for (const auto& k : wdd->Data().ColumnList()) {
                    kolumny.push_back(k->ColumnName);
                    EXPECT_FALSE(k->DutyDataList.empty()) << k->ColumnName;
                }
                std::vector<std::string> oczekiwane{"Nowak Piotr", "Wiśniewska Ewa"};
                // Qt counts Monday as 1, so 4 is Thursday, when tomorrow is still a working day of
                // this week. From Friday, 5, the doctor's duties start next week and her column is
                // not expected. When present it comes first, because the order is compared too.
                if (QDate::currentDate().dayOfWeek() <= 4)
                    oczekiwane.insert(oczekiwane.begin(), "Kowalska Anna");
                EXPECT_EQ(kolumny, oczekiwane);
            }
            // Looks for the first enabled duty with at least one patient in the week now on the
            // board, passing over entries of other types. It returns null when there is none, and
            // is called afresh each time because changing the week changes the list.
            auto zajety = [&]() -> TDyzurLekPiel* {
                for (TDutyData* x : wdd->Data().AllDutyDataList())
                    if (auto* dyzur = dynamic_cast<TDyzurLekPiel*>(x); dyzur && dyzur->Enabled && dyzur->IloscPacjentow > 0)
                        return dyzur;
                return nullptr;
            };
            // Moves on at most three weeks and stops at the first one with a booked duty. The call
            // after the loop also covers the week reached by the last click.
            for (int tydzien = 0; tydzien < 3 && !zajety(); ++tydzien)
                ASSERT_TRUE(d.Click("tydzień >"));
            TDyzurLekPiel* dyzur = zajety();
            ASSERT_NE(dyzur, nullptr);
            // StartHour is a fraction of a day, so 1440 turns it into minutes: 0.375 gives 540,
            // and 20 more gives 560, or 9:20. Rounding avoids losing a minute to floating-point
            // error, and the 20 minutes put the click inside the duty, not on its upper edge.
            const int minuta = static_cast<int>(std::llrint(dyzur->StartHour * 1440)) + 20;
            QTest::mouseClick(wdd->viewport(), Qt::LeftButton, {},
                              wdd->PointAt(dyzur->ColumnData->ColumnIndex, dyzur->DayOfWeek, minuta));
            // The pointers are compared, so the click must have selected this very duty and not
            // one that looks like it.
            ASSERT_EQ(board->Ramka()->WybranyDyzur(), dyzur);
            EXPECT_TRUE(qeltest::OffScreen(&window).isEmpty()) << qeltest::OffScreen(&window).join("; ").toStdString();
            QTest::qWait(50);
            EXPECT_TRUE(window.grab().save(dir + "/frmGrafikPracyPrzychodni.png"));
            bool wykaz = false;
            qeltest::WhenModal([&](QWidget* okno) {
                wykaz = true;
                EXPECT_TRUE(qeltest::OffScreen(okno).isEmpty()) << qeltest::OffScreen(okno).join("; ").toStdString();
                EXPECT_TRUE(qeltest::SaveScreenshot(okno, QStringLiteral("skZleceniaDyzuru.png")));
                okno->close();
            });
            ASSERT_TRUE(board->Akcja("actWykazZlecen")->isEnabled());
            board->Akcja("actWykazZlecen")->Execute();
            EXPECT_TRUE(wykaz);
            EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();

            // The patient's prepaid booking in the orders below: the removal
            // reason and the prepayment dialogs opened on it from the pop-up
            // menu, pictured and cancelled.
            {
                TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
                ASSERT_TRUE(z.Active());
                // Stays -1 when no row matches, which the assertion after the loop turns into a
                // failure.
                int wiersz = -1;
                // The loop does not stop at a match, so the last matching row is used. RecNo
                // counts from 1 and the grid row from 0: matches at records 2 and 5 leave wiersz
                // at 4.
                for (z.First(); !z.Eof(); z.Next())
                    if (!z.FieldByName("PRZEDPLATA").IsNull() && z.FieldByName("STAN").AsString() == "D")
                        wiersz = z.RecNo() - 1;
                ASSERT_GE(wiersz, 0) << "no prepaid booking";
                ASSERT_TRUE(d.ClickCell("Wpłata", wiersz));
                // Both dialogs are opened on the same booking. Each is cancelled, so the removal
                // dialog leaves the booking in place for the prepayment one.
                for (const auto& [akcja, obraz] :
                     {std::pair{"Wycofaj zlecenie / rezygnacja", "dlgPrzyczynaSkreslenia.png"},
                      std::pair{"Przedpłata za wizytę", "dlgPrzedplataZaWizyte.png"}}) {
                    SCOPED_TRACE(obraz);
                    bool otwarty = false;
                    qeltest::WhenModal([&](QWidget* okno) {
                        otwarty = true;
                        EXPECT_TRUE(qeltest::OffScreen(okno).isEmpty())
                            << qeltest::OffScreen(okno).join("; ").toStdString();
                        EXPECT_TRUE(qeltest::SaveScreenshot(okno, QString::fromUtf8(obraz)));
                        EXPECT_TRUE(qeltest::DriverOkien(okno).Click("Anuluj"));
                    });
                    ASSERT_TRUE(d.ContextMenu("Wpłata", QString::fromUtf8(akcja)));
                    EXPECT_TRUE(otwarty);
                }
                EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
            }

            // The main window with its "Słowniki" menu open: the menu is a
            // window of its own, painted over the main window's picture.
            QMenu* slowniki = window.menuBar()->findChild<QMenu*>("menuSlowniki");
            ASSERT_NE(slowniki, nullptr);
            // Opens the menu without a mouse click. The wait that follows gives it time to appear
            // before its visibility and geometry are checked.
            window.menuBar()->setActiveAction(slowniki->menuAction());
            QTest::qWait(50);
            ASSERT_TRUE(slowniki->isVisible());
            // The menu is held against the full 768 pixels of screen height, since as a window of
            // its own it may reach below the 740 of the main window.
            EXPECT_TRUE(QRect(0, 0, 1366, 768).contains(slowniki->geometry()));
            QPixmap obraz = window.grab();
            {
                QPainter malarz(&obraz);
                // The menu's position is in screen coordinates, so it is mapped into the main
                // window's before its picture is painted there.
                malarz.drawPixmap(window.mapFromGlobal(slowniki->pos()), slowniki->grab());
            }
            EXPECT_TRUE(obraz.save(dir + "/vovarevared-menu.png"));
            slowniki->close();
            ASSERT_TRUE(window.actLogout->Execute());
        }();
        // The system object is destroyed at the end of this block, before the window, which was
        // declared first. Clearing the global pointer here keeps it from pointing at a dead object
        // meanwhile.
        SetDmSystem(nullptr);
    }
    SetUserInteraction(previous);
}

} // namespace
