// The desk's telephone panel on the demonstration database: the demo's
// call-centre service (the database mode) has Helena Wójcik's call ringing
// at the receptionist's extension. The receptionist logs the extension in,
// sees the call and its caller, takes the caller as the desk's patient (the
// note of the call made with it), follows the call through its events as
// the service writes them, and reads the patient's call history. Pictured as
// frmCentralaTel.png and dlgKontakty.png in QEL_SCREENSHOT_DIR, when set.
#include "QelFirebird.h"
#include "QelText.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoCentrala.h"
#include "dCentralaTel.h"
#include "dPacjenci.h"
#include "fCentralaTel.h"
#include "oVovarevared.h"
#include "support/DemoDeskSession.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// The tests drive the desk's telephone panel through its captions, while a second database
// attachment plays the call-centre service by writing event rows. The fixture starts a demo desk
// session for each test and brings the telephone page to the front. A test then clicks, waits in a
// loop that keeps Qt's events running, and compares labels, grids and buttons with the expected
// texts. The two sides meet only in the database: an event shows on the panel once it is committed
// and the panel's own timer has read it.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// GoogleTest owns the registered environment and deletes it, so the pointer is kept only to have
// the registration run during static initialisation, before the tests start.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::MainSchema);

ConnectionOptions Demo(const std::string& folder)
{
    ConnectionOptions o;
    o.database = folder + "/" + kDemoMainFile;
    return o;
}

// What the call-centre service writes: the statements on its own attachment.
void Usluga(const std::string& folder, const std::string& sql, const std::vector<Variant>& params = {})
{
    // A connection of its own, not the desk's, makes the change arrive as another program's would.
    // The commit has to come before the desk can see the row.
    Connection c(Demo(folder));
    c.Connect();
    Transaction tr(c);
    ExecuteSql(tr, sql, params);
    tr.Commit();
    c.Disconnect();
}

// Waits by running the event loop, because the panel's timer cannot fire while the test blocks.
// The condition is asked again on every turn and once more after the loop, so it must have no side
// effects; a timeout of ms milliseconds shows as false.
bool Czekaj(const std::function<bool()>& warunek, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!warunek() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return warunek();
}

// Reads the texts from the grid's model, so the column is the model's index, counted from 0 with
// hidden columns included. The named grid must exist in the form and have a model; a grid without
// rows gives an empty list.
std::vector<std::string> Column(QWidget* form, const char* grid, int column)
{
    QAbstractItemModel* m = form->findChild<QTableView*>(grid)->model();
    std::vector<std::string> out;
    for (int r = 0; r < m->rowCount(); ++r)
        out.push_back(m->index(r, column).data().toString().toStdString());
    return out;
}

// The first button with exactly this caption decides. False covers a missing, a hidden and a
// disabled button alike, and Qt calls a button visible only when its parents are shown too, so the
// panel's page must be in front for a true answer.
bool Wlaczony(QWidget* form, const char* caption)
{
    for (QPushButton* b : form->findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(caption))
            return b->isVisible() && b->isEnabled();
    return false;
}

class CentralaDemo : public ::testing::Test {
protected:
    // The hook must be set before Start, which runs it with the session's folder.
    void SetUp() override
    {
        // The service wrote its event a moment ago.
        desk.PrzedLogowaniem = [](const std::string& folder) {
            // Only events not yet received get the current time; received ones keep theirs.
            Usluga(folder, "UPDATE KOM_Z_CENTRALI SET CZAS = CURRENT_TIMESTAMP WHERE ODEBRANE = 'N'");
        };
        ASSERT_EQ(desk.Start("demo-centrala"), "");
        // The cast gives null both when the window was not made and when it is of another type;
        // the message then lists the missing windows.
        panel = qobject_cast<TfrmCentralaTel*>(desk.window->FCentralaTel.data());
        ASSERT_NE(panel, nullptr) << desk.window->BrakujaceOkna();
        QStringList karty;
        for (int i = 0; i < desk.window->DockPageControl()->count(); ++i)
            karty << desk.window->DockPageControl()->tabText(i);
        ASSERT_TRUE(karty.contains(QString::fromUtf8("Połączenia telefoniczne")))
            << karty.join(",").toStdString() << " / "
            << (desk.interaction->errors.empty() ? std::string() : desk.interaction->errors[0]);
        // Its page chosen as the receptionist does.
        ASSERT_TRUE(DriverOkien().Click(QString::fromUtf8("Połączenia telefoniczne")));
        QApplication::processEvents();
    }
    std::string Status() const { return panel->findChild<QLabel*>("lStatus")->text().toStdString(); }
    void Zdarzenie(std::int64_t polaczenie, int lp, const char* status)
    {
        // The row is marked 'N', not received, as the waiting demo event is. The caller supplies
        // lp, which numbers the events within one call.
        Usluga(desk.Folder(),
               "INSERT INTO KOM_Z_CENTRALI (POLACZENIE, LP, CZAS, TELEFON_WEWNETRZNY, STATUS, ODEBRANE) VALUES (?, ?, "
               "CURRENT_TIMESTAMP, ?, ?, 'N')",
               {Variant(polaczenie), Variant(lp), Variant(std::string(kDemoExtension)), Variant(std::string(status))});
    }

    test::DemoDeskSession desk;
    TfrmCentralaTel* panel = nullptr;
};

TEST_F(CentralaDemo, TheReceptionistTakesTheRingingCallerAndFollowsTheCall)
{
    // The steps build on each other: login, ringing call, patient taken, call ended, logout.
    DriverOkien d(desk.window.get());
    EXPECT_EQ(Status(), "Brak połączenia z centralą");
    EXPECT_EQ(d.Text(QString::fromUtf8("Nr wewnętrzny")).toStdString(), kDemoExtension);
    EXPECT_FALSE(panel->Centrala()->Zalogowany());
    ASSERT_TRUE(d.Click("Zaloguj"));
    EXPECT_TRUE(panel->Centrala()->Zalogowany());
    EXPECT_EQ(Status(), "Jest połączenie z centralą");
    // The panel's own timer reads the ringing call.
    ASSERT_TRUE(Czekaj([this] { return panel->Centrala()->Polaczenie(); }));
    QApplication::processEvents();
    EXPECT_EQ(Status(), std::string("Jest połączenie z centralą, trwa łączenie z numerem ") + kDemoCallerPhone);
    EXPECT_EQ(Column(panel, "grdDzwoniacy", 0), (std::vector<std::string>{"Wójcik Helena"}));
    EXPECT_FALSE(panel->findChild<QLabel*>("lBrakPacjenta")->isVisible());
    EXPECT_TRUE(desk.window->ObiektPrzychodni()->PolaczenieTelefoniczne);
    EXPECT_EQ(qeltest::OffScreen(desk.window.get()), QStringList());
    EXPECT_TRUE(qeltest::SaveScreenshot(desk.window.get(), "frmCentralaTel.png"));

    // Logging out is refused while a call is current; the call is taken.
    EXPECT_FALSE(Wlaczony(panel, "Wyloguj"));
    ASSERT_TRUE(d.Click("Pobierz dane pacjenta"));
    TobjPrzychodni* obj = desk.window->ObiektPrzychodni();
    ASSERT_GT(obj->Pacjent(), 0);
    EXPECT_EQ(Trim(obj->dmPacjenci().Pacjenci.FieldByName("PESEL").AsString()), "56071412365");
    // The note of the call was made with it: once.
    EXPECT_FALSE(Wlaczony(panel, "Dopisz do kontaktów"));
    EXPECT_FALSE(Wlaczony(panel, "Pobierz dane pacjenta")) << "the caller is the desk's patient now";
    // Exactly one row proves that taking the patient wrote the note, and wrote it once.
    EXPECT_EQ(Column(panel, "grdKontakty", 1), (std::vector<std::string>{kDemoCallerPhone}));
    // The call's number is her phone already.
    EXPECT_FALSE(Wlaczony(panel, "Dopisz telefon"));

    // The service follows the call.
    const std::int64_t klucz = panel->Centrala()->KluczPolaczenia();
    struct Krok {
        const char* status;
        std::string tekst;
    };
    const std::string numer = kDemoCallerPhone;
    // The first pass raises this to 2, so the four steps are written as events 2 to 5 of the call.
    int lp = 1;
    // Neighbouring steps expect different texts, so a wait cannot be satisfied by the text left
    // from the step before. The second RQ_ANSWER checks that a held call returns to the talking
    // state.
    for (const Krok& k : {Krok{"RQ_ANSWER", ", trwa rozmowa z numerem " + numer},
                          Krok{"RQ_HOLD", ", rozmowa z numerem " + numer + " zawieszona"},
                          Krok{"RQ_ANSWER", ", trwa rozmowa z numerem " + numer},
                          Krok{"RQ_IDLE", ", rozmowa z numerem " + numer + " zakończona"}}) {
        SCOPED_TRACE(k.status);
        Zdarzenie(klucz, ++lp, k.status);
        const std::string oczekiwany = "Jest połączenie z centralą" + k.tekst;
        EXPECT_TRUE(Czekaj([&] { return Status() == oczekiwany; })) << Status();
        EXPECT_EQ(obj->PolaczenieTelefoniczne, panel->Centrala()->Polaczenie());
    }
    // After the end the extension may log out.
    if (desk.window->DockPageControl()->currentWidget() != panel) {
        // The logout button can be clicked only while its page is shown.
        ASSERT_TRUE(d.Click(QString::fromUtf8("Połączenia telefoniczne")));
    }
    ASSERT_TRUE(d.Click("Wyloguj"));
    EXPECT_EQ(desk.interaction->questions.back(), "Czy wylogować sie z centrali ?");
    EXPECT_FALSE(panel->Centrala()->Zalogowany());
    EXPECT_EQ(Status(), "Brak połączenia z centralą");
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
}

TEST_F(CentralaDemo, TheDesksEditDisablesTheActionsThatChangeThePatientAndTheNumberIsAddedOnce)
{
    DriverOkien d(desk.window.get());
    ASSERT_TRUE(d.Click("Zaloguj"));
    ASSERT_TRUE(Czekaj([this] { return panel->Centrala()->Polaczenie(); }));
    ASSERT_TRUE(d.Click("Pobierz dane pacjenta"));
    TobjPrzychodni* obj = desk.window->ObiektPrzychodni();
    TQelClientDataSet& telefony = obj->dmPacjenci().TelefonyPacjenta;
    ASSERT_TRUE(telefony.Active());
    // Her second phone chosen: the call's number differs from it.
    telefony.Append();
    telefony.FieldByName("TELEFON").SetAsString("126001234");
    telefony.Post();
    // The button looks at the current phone row, so the second phone must be selected before the
    // states are refreshed.
    ASSERT_TRUE(d.ClickCell("Telefon", QStringLiteral("126001234")));
    desk.window->OdswiezStany();
    ASSERT_TRUE(Wlaczony(panel, "Dopisz telefon"));
    // While the desk edits the patient.
    obj->dmPacjenci().Pacjenci.Edit();
    desk.window->OdswiezStany();
    EXPECT_FALSE(Wlaczony(panel, "Dopisz telefon"));
    EXPECT_FALSE(Wlaczony(panel, "Zadzwoń do pacjenta"));
    obj->dmPacjenci().Pacjenci.Cancel();
    desk.window->OdswiezStany();
    ASSERT_TRUE(Wlaczony(panel, "Dopisz telefon"));
    ASSERT_TRUE(d.Click("Dopisz telefon"));
    // The button was enabled because the selected row differs from the call's number, yet the
    // click compares with the whole list and finds the number in the other row.
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{"Numer już jest w wykazie"});
    std::vector<std::string> numery;
    for (telefony.First(); !telefony.Eof(); telefony.Next())
        numery.push_back(Trim(telefony.FieldByName("TELEFON").AsString()));
    // Still two entries, so the refused click added nothing.
    EXPECT_EQ(numery, (std::vector<std::string>{kDemoCallerPhone, "126001234"}));
}

TEST_F(CentralaDemo, WithoutAnExtensionTheLoginIsRefused)
{
    DriverOkien d(desk.window.get());
    ASSERT_TRUE(d.Type(QString::fromUtf8("Nr wewnętrzny"), ""));
    ASSERT_TRUE(d.Click("Zaloguj"));
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{"Brak numeru wewnętrznego"});
    EXPECT_FALSE(panel->Centrala()->Zalogowany());
    EXPECT_EQ(Status(), "Brak połączenia z centralą");
}

TEST_F(CentralaDemo, ThePatientFormShowsHisCallHistory)
{
    DriverOkien d(desk.window.get());
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "56071412365"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    desk.window->OdswiezStany();
    // The patient form's page.
    desk.window->DockPageControl()->setCurrentWidget(desk.window->FPacjenci.data());
    QApplication::processEvents();
    bool otwarte = false;
    // The handler is registered before the menu is used, since the modal dialog holds up the test
    // until it is closed. The handler must therefore end by clicking OK, after the picture is
    // taken.
    qeltest::WhenModal([&](QWidget* okno) {
        otwarte = true;
        EXPECT_EQ(okno->windowTitle().toStdString(), "Wykaz rozmów telefonicznych z pacjentem");
        // In this dialog column 1 holds a person, while in the panel's grid of the same name it
        // holds the phone number.
        EXPECT_EQ(Column(okno, "grdKontakty", 1), (std::vector<std::string>{"Wiśniewska Maria"}));
        DriverOkien o(okno);
        EXPECT_EQ(o.Text(QString::fromUtf8("Długość rozmowy")).toStdString(), "1:15");
        EXPECT_EQ(o.Text("Z telefonu").toStdString(), kDemoCallerPhone);
        EXPECT_EQ(qeltest::OffScreen(okno), QStringList());
        EXPECT_TRUE(qeltest::SaveScreenshot(okno, "dlgKontakty.png"));
        EXPECT_TRUE(o.Click("OK"));
    });
    ASSERT_TRUE(d.Menu({"Pacjent", "Rozmowy telefoniczne z pacjentem"}));
    // Without this flag the test would pass even if the dialog never opened, as the checks inside
    // the handler would not run.
    EXPECT_TRUE(otwarte);
    EXPECT_EQ(desk.interaction->errors, std::vector<std::string>{});
}

} // namespace
