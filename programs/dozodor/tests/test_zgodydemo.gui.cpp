// The procedure-consent dialog through the office's menu on the
// demonstration database: the demo patient's local consent document is in
// the history and the two demo templates follow the menu's fixed items in
// title order. The dialog is pictured as the user meets it. The diagnosis
// code is the row chosen in the ICD-10 look-up.
#include "QelDBGrid.h"
#include "QelFirebird.h"
#include "dE_zgody.h"
#include "dPacjenci.h"
#include "dlgZgodyPacNaSwiadMed.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "tSeekICD10.h"
#include "support/DozodorWindowTest.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest/QTest>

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
    // The demo's P1 gives no answer (its TLS certificate is in no store),
    // which counts as no IKP account; the history is still shown.
    EXPECT_EQ(ikp, QStringLiteral("Pacjent nie posiada konta w IKP"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(ZgodyDemo, TheDiagnosisCodeIsTheRowChosenInTheLookUp)
{
    for (const char* s : {"ZGODYPAC", "NEW", "DOZODOR"})
        window->ActionList()->SetUserState(s, true);
    int pacjent = 0;
    {
        Transaction tr(dmDataBase()->Connection(), {TransactionMode::ReadOnly});
        pacjent = QueryValue(tr, "SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
    }
    ASSERT_GT(pacjent, 0);
    obj->dmPacjenci().SetKluczPacjenta(pacjent);
    obj->PacjentDozodoru(pacjent, 0, 0, 0, 0, false);
    window->ActionList()->UpdateFormState(true, false);
    UtworzZapiszWizyte();

    bool wybrano = false;
    std::string kod, pole, poUsunieciu = "?";
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<p1::TdlgZgodyPacNaSwiadMed*>(w);
        if (!d)
            return;
        auto* wybor = d->pnICD10->findChild<QToolButton*>("btnICD10");
        ASSERT_NE(wybor, nullptr);
        // The code typed positions the tree and the code edit is cleared
        // when left: the row under the cursor is what the dialog takes.
        qeltest::WhenModal([&](QWidget* l) {
            auto* look = qobject_cast<TtrSeekICD10*>(l);
            ASSERT_NE(look, nullptr);
            QTest::keyClicks(look->edKod, "J069");
            ASSERT_NE(look->Tree()->currentItem(), nullptr);
            QFocusEvent left(QEvent::FocusOut, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(look->edKod, &left);
            wybrano = true;
            look->actPobierz->trigger();
        });
        wybor->click();
        kod = d->dmE_zgody().DokZgody_.PacICD10;
        pole = d->edICD10->text().toStdString();
        d->btnICD10Usun->click();
        poUsunieciu = d->dmE_zgody().DokZgody_.PacICD10 + "|" + d->edICD10->text().toStdString();
        d->reject();
    });
    QAction* p = window->PozycjaMenu("actZgodaNaSwiadMed");
    ASSERT_NE(p, nullptr);
    p->trigger();
    ASSERT_TRUE(wybrano);
    EXPECT_EQ(kod, "J06.9");
    EXPECT_EQ(pole, "J06.9");
    EXPECT_EQ(poUsunieciu, "|");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

} // namespace
