// The demo patient's notices through the office: "Dane osobowe" docks her
// patient form, whose "Wysłane/odebrane powiadomienia SMS i e-mail" opens
// "Wysłane powiadomienia SMS i e-mail" with the SMS and mail sent to her and
// her answer; the dialog is pictured on both pages.
#include "QelFirebird.h"
#include "dDataBase.h"
#include "SMSMail.h"
#include "dPacjenci.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QAbstractItemView>
#include <QApplication>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Drives the running office on the demo database through two dialogs and compares what they show
// with the demo's data. The first test makes the demo patient current, opens her form from the
// menu and reads both pages of the notices dialog; the second calls the notices module directly
// and edits the subject it offers. Each dialog is worked by a handler registered before the call
// that opens it. The handlers copy what they see into locals, which are compared after the dialog
// has closed.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class PowiadomieniaDemo : public test::DemoOfficeTest {};

// Gives -1 for a null widget, a widget that is no item view or a view without a model, so a list
// that was not found differs from an empty one, which gives 0.
int Wiersze(QWidget* lista)
{
    auto* widok = qobject_cast<QAbstractItemView*>(lista);
    return widok && widok->model() ? widok->model()->rowCount() : -1;
}

TEST_F(PowiadomieniaDemo, ThePatientFormOpensTheDemoPatientsSentAndReceivedNotices)
{
    // The key is looked up by PESEL in a transaction of its own, which the inner block ends before
    // the office starts working with the patient.
    int helena = 0;
    {
        Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        helena = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
    }
    ASSERT_GT(helena, 0);
    obj->dmPacjenci().SetKluczPacjenta(helena);
    obj->PacjentDozodoru(helena, 0, 0, 0, 0, false);
    // Form states are recomputed after the patient is made current and before the menu is driven,
    // since a disabled entry could not be chosen.
    window->OdswiezStany();
    window->ActionList()->UpdateFormState(true, false);
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QApplication::processEvents();
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Dozodor", "Dane osobowe"})) << Errors();

    // The -1 and the empty strings stay if the dialog does not open, so the comparisons below fail
    // in that case too.
    int wyslane = -1, odebrane = -1;
    QString tytul, sms, ostatnia, kanal;
    qeltest::WhenModal([&](QWidget* okno) {
        DriverOkien o(okno);
        tytul = okno->windowTitle();
        EXPECT_EQ(qeltest::OffScreen(okno), QStringList{});
        wyslane = Wiersze(o.Find("Data wysyłki"));
        kanal = o.Text("Sms/Mail");
        EXPECT_TRUE(qeltest::SaveScreenshot(okno, "powiadomienia-pacjenta-demo.png"));
        // The page is turned before the received list and its texts are read; the sent list was
        // read while the first page was showing.
        EXPECT_TRUE(o.Click("Odebrane SMS-y"));
        odebrane = Wiersze(o.Find("Otrzymano"));
        sms = o.Text("Treść SMS-a");
        ostatnia = o.Text("Ostatnia wysyłka");
        EXPECT_TRUE(qeltest::SaveScreenshot(okno, "powiadomienia-pacjenta-odebrane-demo.png"));
        EXPECT_TRUE(o.Click("OK"));
    });
    // Returns once the handler has pressed "OK", so the captured locals are filled from here on.
    ASSERT_TRUE(d.Click("Wysłane/odebrane powiadomienia SMS i e-mail", "QAbstractButton")) << Errors();
    EXPECT_EQ(tytul, QStringLiteral("Wysłane powiadomienia SMS i e-mail"));
    EXPECT_EQ(wyslane, 2);
    EXPECT_EQ(kanal, QStringLiteral("SMS"));
    EXPECT_EQ(odebrane, 1);
    EXPECT_EQ(sms, QStringLiteral("Potwierdzam wizytę. Helena Wójcik"));
    // Just the two ends are compared; what stands between "Wysłano -> " and the message is left
    // open.
    EXPECT_TRUE(ostatnia.startsWith(QStringLiteral("Wysłano -> "))) << ostatnia.toStdString();
    EXPECT_TRUE(ostatnia.endsWith(QStringLiteral("Wizyta w czwartek o 10:30, gabinet 12."))) << ostatnia.toStdString();
}

// The office's notices module asks the subject and body of a mailed
// printout in "Dane do maila".
TEST_F(PowiadomieniaDemo, AMailedPrintoutAsksItsSubjectAndBodyInTheMailDataDialog)
{
    std::unique_ptr<TdmSMSMail> modul = UtworzSMSMail(dmSystem());
    ASSERT_NE(modul, nullptr);
    QString tytul, pokazany;
    qeltest::WhenModal([&](QWidget* okno) {
        DriverOkien o(okno);
        tytul = okno->windowTitle();
        // Read before typing, to show that the dialog starts with the subject passed in.
        pokazany = o.Text("Temat");
        EXPECT_TRUE(o.Type("Temat", "Historia choroby - Helena Wójcik"));
        EXPECT_TRUE(qeltest::SaveScreenshot(okno, "dane-do-maila-demo.png"));
        EXPECT_TRUE(o.Click("OK"));
    });
    std::string temat = "Historia choroby", tresc = "W załączniku historia choroby.";
    // Both strings go in as proposals and come back edited.
    EXPECT_TRUE(modul->DaneDoMaila(temat, tresc)) << Errors();
    EXPECT_EQ(tytul, QStringLiteral("Dane do maila"));
    EXPECT_EQ(pokazany, QStringLiteral("Historia choroby"));
    // The subject has the typed text while the body, left alone in the dialog, comes back as it
    // was passed.
    EXPECT_EQ(temat + "#" + tresc, "Historia choroby - Helena Wójcik#W załączniku historia choroby.");
}

} // namespace
