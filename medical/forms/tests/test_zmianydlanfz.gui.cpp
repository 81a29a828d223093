// The confirmation dialog as the visit data guard asks it: editing a visit
// of a stay settled with or sent to NFZ, by a user with the right to do so,
// on a database made by the updater's scripts.
#include "dlgZmianyDlaNFZ.h"

#include "QelErrors.h"
#include "QelUserInteraction.h"
#include "oTestyNFZiPodpisu.h"
#include "support/QtTestApp.h"
#include "support/RegisterDatabaseTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Lets the visit guard ask its confirmation question through the real dialog and checks what each
// answer leads to. ZainstalujPytanieZmianDlaNFZ connects the dialog to the guard; Historia stores
// the NFZ status of one stay, and Edycja plays the start of an edit on it. Because the dialog is
// modal, each test registers its answer with WhenModal before calling Edycja. The effects are read
// from the guard's flag, the change date in HistoriaXML, or the exception.
class ZmianyDlaNFZ : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        ZainstalujPytanieZmianDlaNFZ();
        guard_.UstawSystem(system_.get());
        guard_.TypInstalacji = "A";
        // Both rights are granted, so the guard asks the user instead of depending on a missing
        // right.
        guard_.ZmianyPoRozliczeniuNFZ = guard_.ZmianyPoWysylceNFZ = true;
    }
    void TearDown() override
    {
        // The question hook outlives the fixture unless it is cleared, and the guard must drop its
        // system pointer before the base class takes the system down.
        UstawPytanieZmianDlaNFZ(nullptr);
        guard_.UstawSystem(nullptr);
    }
    // The last change, 1 April 2024, lies before the last sending, 1 May 2024, so a new stamp can
    // be told from the stored one.
    void Historia(const std::string& status)
    {
        Exec("INSERT INTO HistoriaXML (klucz, pacjent, pobyt, wizyta, status_nfz, ostatnio_wyslane, ostatnia_zmiana) "
             "VALUES (1, 1, 10, 5, ?, ?, ?)",
             {Variant(status), Variant::FromDateTime(EncodeDate(2024, 5, 1)),
              Variant::FromDateTime(EncodeDate(2024, 4, 1))});
    }
    // Patient 1, stay 10 and visit 5 are the ones inserted by Historia; with other keys the guard
    // would not find that status.
    void Edycja() { guard_.AkcjaBeforeEdit(1, 10, 5, true, true, 0, true, true, false, "", false); }

    TobjTestyNFZiPodpisu guard_;
};

TEST_F(ZmianyDlaNFZ, SettledStayConfirmedAsNotConcerningNfz)
{
    Historia("WR");
    // Set only inside the handler, so it also proves that the dialog appeared. A failed ASSERT in
    // the lambda leaves just the lambda, not the test.
    bool shot = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgZmianyDlaNFZ*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Potwierdzenie zmiany danych");
        EXPECT_EQ(dlg->lblNaglowek->text(), "Dane zostały rozliczone z NFZ !");
        EXPECT_EQ(dlg->lblPytanie->text(), "Czy chcesz zmienić dane ?");
        EXPECT_EQ(dlg->lblUwaga->text(),
                  "Wskazane będzie ponowne wysłanie danych oraz wyliczenie wykonania umowy !");
        EXPECT_EQ(dlg->NieDotyczyNFZ->text(), "Zmiany nie dotyczą NFZ");
        EXPECT_EQ(dlg->btnOK->text(), "Tak");
        EXPECT_EQ(dlg->btnCancel->text(), "Nie");
        EXPECT_FALSE(dlg->NieDotyczyNFZ->isChecked());
        shot = qeltest::SaveScreenshot(dlg, "dlgZmianyDlaNFZ.png");
        // Ticked before accepting: the edit goes on, but the flag blocks the stamping for NFZ.
        dlg->NieDotyczyNFZ->setChecked(true);
        dlg->btnOK->click();
    });
    Edycja();
    EXPECT_TRUE(shot);
    EXPECT_TRUE(guard_.BlokadaZapisuZmianDlaNFZ);
    // Nothing stamped for NFZ.
    EXPECT_EQ(Value("SELECT ostatnia_zmiana FROM HistoriaXML").AsDateTime(), EncodeDate(2024, 4, 1));
}

TEST_F(ZmianyDlaNFZ, SentStayConfirmedStampsTheChange)
{
    Historia("WS");
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgZmianyDlaNFZ*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->lblNaglowek->text(), "Dane zostały wysłane do NFZ ! ");
        dlg->btnOK->click();
    });
    Edycja();
    // The box was left unticked, so the change counts for NFZ and gets the current time, later
    // than the sending date.
    EXPECT_FALSE(guard_.BlokadaZapisuZmianDlaNFZ);
    EXPECT_GT(Value("SELECT ostatnia_zmiana FROM HistoriaXML").AsDateTime(), EncodeDate(2024, 5, 1));
}

TEST_F(ZmianyDlaNFZ, AnsweringNoStopsTheEditSilently)
{
    Historia("PR");
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgZmianyDlaNFZ*>(w);
        ASSERT_NE(dlg, nullptr);
        // The tick must have no effect once the answer is no.
        dlg->NieDotyczyNFZ->setChecked(true);
        dlg->btnCancel->click();
    });
    // The refusal leaves as SilentAbort, which stops the caller's edit.
    EXPECT_THROW(Edycja(), SilentAbort);
}

} // namespace
