// "Rozliczenie pacjenta" of the office over the demonstration database as
// the demo doctor opens it: the settlement form on the visit's patient and
// stay with the visit's doctor as the one settled for, her package of the
// demo firm chosen, and "Fakturowanie" closing it.
#include "OknaFinansowe.h"
#include "QelControls.h"
#include "dRozliczaniePacjenta.h"
#include "fRozliczaniePacjenta.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class RozliczeniePacjentaDemo : public test::DemoOfficeTest {
protected:
    // The program registers its finance windows as it starts.
    void BeforeWindow() override { ZarejestrujOknaFinansowe(); }
};

TEST_F(RozliczeniePacjentaDemo, TheVisitsPatientIsSettledForTheVisitsDoctorUntilInvoicingOpens)
{
    window->ActionList()->UpdateFormState(true, false);
    window->PolePesel()->setFocus();
    SzukajPesel(QStringLiteral("56071412365"));
    ASSERT_GT(obj->Pacjent(), 0) << Errors();
    UtworzZapiszWizyte();
    // An open order of the visit's stay, paid by the firm, with the visit
    // the firm paid in November.
    const std::int64_t huta = Value("SELECT KLUCZ FROM FIRMY WHERE IDENT = 'HUTA'").AsInteger();
    Exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, DATA, POBYT, ETAP, CENASPRZEDAZY, FIRMA) VALUES (9201, ?, "
         "CURRENT_DATE, ?, 'Z', (SELECT KLUCZ FROM CENYSPRZEDAZY WHERE NAZWA = 'Wizyta lekarska'), ?)",
         {Variant(obj->Pacjent()), Variant(obj->Pobyt()), Variant(huta)});
    Exec("INSERT INTO SKL_WYK_PROD_MED (WYK_PROD_MED, SKLADNIK, TYP, POBYT, WIZYTA, ZAKLAD, CENASPRZEDAZY) SELECT "
         "9201, ID_NFZ, 'P', POBYT, WIZYTA, ZAKLAD, (SELECT CENASPRZEDAZY FROM WYKONANIA_PROD_MED WHERE KLUCZ = 9201) "
         "FROM RUCHPRZYCHODNI WHERE PACJENT = ? AND DOK_UBEZP_TYP_INSTYTUCJI = 'P'",
         {Variant(obj->Pacjent())});
    window->ActionList()->UpdateFormState(true, false);
    QAction* pozycja = window->PozycjaMenu("actRozliczaniaPacjenta");
    ASSERT_NE(pozycja, nullptr);
    ASSERT_TRUE(pozycja->isEnabled());
    pozycja->trigger();
    QApplication::processEvents();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    ASSERT_TRUE(window->OknoOtwarte("TfrmRozliczaniePacjenta"));
    auto* f = qobject_cast<TfrmRozliczaniePacjenta*>(window->Okno("TfrmRozliczaniePacjenta").data());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Pacjent(), obj->Pacjent());
    EXPECT_EQ(obj->IntOf("LekarzDoRozliczenia"),
              obj->dmRuchPrzychodni().RuchPrzychodni.FieldByName("PRZ_OSOBA").AsInteger());
    EXPECT_GT(obj->IntOf("LekarzDoRozliczenia"), 0);
    TQelClientDataSet& w = f->dmRozliczaniePacjenta()->WykonaniaProdMed;
    // The demo's order of her package at the December visit, and this one.
    ASSERT_EQ(w.RecordCount(), 2);
    EXPECT_TRUE(w.Locate("KLUCZ", {Variant(9201)}));
    // She holds the demo firm's package: it is chosen and its firm pays.
    EXPECT_EQ(f->Firma(), huta);
    auto* pakiety = f->findChild<QComboBox*>("Pakiety");
    ASSERT_NE(pakiety, nullptr);
    EXPECT_EQ(pakiety->currentText(), QStringLiteral("PROF : Pakiet profilaktyczny"));
    // With a package its firm pays: the firm buttons are not offered.
    auto* firma = f->findChild<TQelButtonedEdit*>("DaneFirmy");
    ASSERT_NE(firma, nullptr);
    EXPECT_FALSE(firma->LeftButtonVisible());
    EXPECT_FALSE(firma->RightButtonVisible());
    EXPECT_EQ(firma->text().toStdString(), Value("SELECT NAZWA FROM FIRMY WHERE IDENT = 'HUTA'").AsString());


    // The order closed in the visit's stay, then corrected from the form's
    // pop-up menu: the compensating twin is listed beside it.
    DriverOkien d(f);
    ASSERT_TRUE(w.Locate("KLUCZ", {Variant(9201)}));
    f->UpdateFormState();
    ASSERT_TRUE(d.Click("Zamknij", "QPushButton"));
    EXPECT_EQ(Value("SELECT ETAP || '|' || POBYT_R FROM WYKONANIA_PROD_MED WHERE KLUCZ = 9201").AsString(),
              "W|" + std::to_string(obj->Pobyt()));
    ASSERT_TRUE(w.Locate("KLUCZ", {Variant(9201)}));
    f->UpdateFormState();
    ASSERT_TRUE(d.ContextMenu("Zlecono", "Korekta wykonania"));
    EXPECT_EQ(interaction->questions.back(), "Korekta wykonania SPOWODUJE utworzenie ujemnego\n\rrozliczenia "
                                             "kompensującego dotychczasowe\n\r\n\rCzy wykonać korektę ?");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYKONANIA_PROD_MED WHERE ORYGINAL = 9201 AND KOREKTA = 'K'").AsInteger(), 1);
    EXPECT_EQ(w.RecordCount(), 3);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});

    window->PozycjaMenu("actFakturowanie")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->OknoOtwarte("TfrmFaktury"));
    EXPECT_FALSE(window->OknoOtwarte("TfrmRozliczaniePacjenta"));
}

} // namespace
