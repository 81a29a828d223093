// The procedure-consent dialog through the office's menu on the
// demonstration database: the demo patient's local consent document is in
// the history and the two demo templates follow the menu's fixed items in
// title order. The dialog is pictured as the user meets it.
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "dPacjenci.h"
#include "dlgZgodyPacNaSwiadMed.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class ZgodyDemo : public test::DemoOfficeTest {};

TEST_F(ZgodyDemo, TheDemoPatientsProcedureConsentAndTemplatesShowInTheDialog)
{
    int pacjent = 0;
    {
        Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        pacjent = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
    }
    ASSERT_GT(pacjent, 0);
    for (const char* s : {"ZGODYPAC", "NEW", "DOZODOR"})
        window->ActionList()->SetUserState(s, true);
    obj->dmPacjenci().SetKluczPacjenta(pacjent);
    obj->PacjentDozodoru(pacjent, 0, 0, 0, 0, false);
    window->ActionList()->UpdateFormState(true, false);
    UtworzZapiszWizyte();   // the consents are worked on during a visit

    bool pokazany = false;
    int wiersze = -1;
    QStringList wzory;
    QString ikp;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<p1::TdlgZgodyPacNaSwiadMed*>(w);
        if (!d)
            return;
        pokazany = true;
        wiersze = d->grdZgody->model() ? d->grdZgody->model()->rowCount() : -1;
        const QList<QAction*> a = d->PopupSlownika->actions();
        for (int i = 4; i < a.size(); ++i)
            wzory << a[i]->text();
        ikp = d->lIKP->text();
        qeltest::SaveScreenshot(w, "dozodor-zgody-demo.png");
        d->reject();
    });
    QAction* p = window->PozycjaMenu("actZgodaNaSwiadMed");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->isEnabled());
    p->trigger();
    ASSERT_TRUE(pokazany);
    EXPECT_EQ(wiersze, 1) << "the local consent document of the demo";
    EXPECT_EQ(wzory, (QStringList{QString::fromUtf8("Zgoda na gastroskopię"),
                                  QString::fromUtf8("Zgoda na usunięcie znamienia skóry")}));
    // The demo has no P1 account: the dialog says so and still shows the history.
    EXPECT_EQ(ikp, QStringLiteral("Brak danych o koncie IKP pacjenta"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

} // namespace
