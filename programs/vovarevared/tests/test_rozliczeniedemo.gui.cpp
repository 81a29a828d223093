// The desk's "Rozliczenie pacjenta" and "Fakturowanie" on the demonstration,
// the finance windows registered as the program registers them: the
// receptionist, given the settlement and sales register rights, settles the demo's package
// patient at her visit of today in "Rozliczanie finansowe pacjenta" docked in
// the desk; "Fakturowanie" closes it and floats "Wystawianie faktur" on the
// desk's finance context; the invoice form left open follows the desk's
// patient, and its edit holds the desk. The docked settlement is pictured as
// vovarevared-rozliczenie.png in QEL_SCREENSHOT_DIR, when set.
#include "OknaFinansowe.h"
#include "dRozliczaniePacjenta.h"
#include "fFaktury.h"
#include "fRozliczaniePacjenta.h"
#include "oFinanse.h"
#include "oVovarevared.h"
#include "support/DemoDeskSession.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QelDemoDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QComboBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new test::MainSchema);

std::string Bledy(const test::DemoDeskSession& desk)
{
    std::string out;
    for (const std::string& e : desk.interaction->errors)
        out += e + "\n";
    return out;
}

TEST(RozliczenieDemo, TheDeskSettlesItsPatientThenInvoicesOnItsFinanceContext)
{
    // As the program's entry block does.
    ZarejestrujOknaFinansowe();
    test::DemoDeskSession desk;
    desk.PrzedLogowaniem = [](const std::string& folder) {
        test::PrawaFinansoweDemo(folder, kDemoReceptionistLogin);
    };
    ASSERT_EQ(desk.Start("demo-rozliczenie"), "");
    TprgVovarevared& window = *desk.window;
    TobjPrzychodni* obj = window.ObiektPrzychodni();
    ASSERT_NE(obj, nullptr);
    DriverOkien d(&window);
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "56071412365"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    ASSERT_GT(obj->Pacjent(), 0) << Bledy(desk);
    window.OdswiezStany();
    ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Utwórz"));
    window.OdswiezStany();
    ASSERT_GT(obj->Pobyt(), 0) << Bledy(desk);

    // A visit of today: no question; the settlement docked on the desk's
    // finance context for her, her package's order listed and its package
    // chosen.
    ASSERT_TRUE(d.Click("Rejestracja", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Rozliczenie")) << d.Captions().join("\n").toStdString();
    QApplication::processEvents();
    EXPECT_EQ(desk.interaction->questions, std::vector<std::string>{});
    EXPECT_EQ(Bledy(desk), "");
    auto* rozliczenie = qobject_cast<TfrmRozliczaniePacjenta*>(window.OknoFormy("TfrmRozliczaniePacjenta"));
    ASSERT_NE(rozliczenie, nullptr);
    EXPECT_TRUE(rozliczenie->isVisible());
    EXPECT_GE(window.DockPageControl()->indexOf(rozliczenie), 0) << "docked in the desk";
    EXPECT_EQ(window.DockPageControl()->currentWidget(), rozliczenie);
    EXPECT_EQ(rozliczenie->objFinanse(), &obj->objFinanse());
    EXPECT_EQ(rozliczenie->Pacjent(), obj->Pacjent());
    EXPECT_TRUE(rozliczenie->BezCzyszczeniaPacjentaFirmy());
    EXPECT_EQ(rozliczenie->dmRozliczaniePacjenta()->WykonaniaProdMed.RecordCount(), 1);
    auto* pakiety = rozliczenie->findChild<QComboBox*>("Pakiety");
    ASSERT_NE(pakiety, nullptr);
    EXPECT_EQ(pakiety->currentText(), QStringLiteral("PROF : Pakiet profilaktyczny"));
    EXPECT_EQ(qeltest::OffScreen(&window), QStringList());
    EXPECT_TRUE(qeltest::SaveScreenshot(&window, "vovarevared-rozliczenie.png"));
    // Asked again while it is shown, nothing new opens.
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Rozliczenie pacjenta"}));
    EXPECT_EQ(window.OknoFormy("TfrmRozliczaniePacjenta"), rozliczenie);

    // "Fakturowanie" closes the settlement and floats the invoice form.
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Fakturowanie"}));
    QApplication::processEvents();
    EXPECT_EQ(Bledy(desk), "");
    EXPECT_EQ(window.OknoFormy("TfrmRozliczaniePacjenta"), nullptr);
    auto* faktury = qobject_cast<TfrmFaktury*>(window.OknoFormy("TfrmFaktury"));
    ASSERT_NE(faktury, nullptr);
    EXPECT_EQ(qobject_cast<TfrmRozliczaniePacjenta*>(faktury), nullptr);
    EXPECT_TRUE(faktury->isVisible());
    EXPECT_EQ(faktury->windowTitle().toStdString(), "Wystawianie faktur");
    EXPECT_LT(window.DockPageControl()->indexOf(faktury), 0) << "floating";
    EXPECT_EQ(faktury->objFinanse(), &obj->objFinanse());
    EXPECT_EQ(faktury->Pacjent(), obj->Pacjent());
    EXPECT_TRUE(faktury->BezCzyszczeniaPacjentaFirmy());
    EXPECT_EQ(qeltest::OffScreen(faktury), QStringList());
    // The register the settlement held is free for it.
    EXPECT_EQ(faktury->TekstStatusu(), "Do odczytu i zapisu");

    // Left open, it follows the desk: the desk cleared, then another
    // patient found.
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Wyczyść zawartość formatki"}));
    window.OdswiezStany();
    EXPECT_EQ(obj->Pacjent(), 0);
    EXPECT_EQ(faktury->Pacjent(), 0);
    EXPECT_EQ(faktury->Firma(), 0);
    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "66031509866"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    window.OdswiezStany();
    ASSERT_GT(obj->Pacjent(), 0) << Bledy(desk);
    EXPECT_EQ(faktury->Pacjent(), obj->Pacjent());

    // A new invoice in edit holds the desk as its own edits do; given up,
    // the desk is free again.
    faktury->raise();
    faktury->activateWindow();
    QApplication::processEvents();
    DriverOkien f(faktury);
    ASSERT_TRUE(f.Click("Nowa faktura")) << f.Captions().join("\n").toStdString() << Bledy(desk);
    window.OdswiezStany();
    EXPECT_TRUE(obj->objFinanse().Edycja());
    EXPECT_TRUE(window.ActionList()->GetFormState("EDIT"));
    EXPECT_FALSE(window.Akcja("actFakturowanie")->isEnabled());
    EXPECT_FALSE(window.Akcja("actWyczysc")->isEnabled());
    ASSERT_TRUE(f.Click("Anuluj zmiany nagłówka faktury")) << f.Captions().join("\n").toStdString();
    window.OdswiezStany();
    EXPECT_FALSE(window.ActionList()->GetFormState("EDIT"));
    EXPECT_TRUE(window.Akcja("actWyczysc")->isEnabled());
    TqelForm::CloseExternally(faktury);
    QApplication::processEvents();
    EXPECT_EQ(Bledy(desk), "");
}

} // namespace
