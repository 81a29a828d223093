// "Rozliczenie pacjenta" of the office over the demonstration database as
// the demo doctor opens it: the settlement form on the visit's patient and
// stay with the visit's doctor as the one settled for, and "Fakturowanie"
// closing it.
#include "OknaFinansowe.h"
#include "dRozliczaniePacjenta.h"
#include "fRozliczaniePacjenta.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

class RozliczeniePacjentaDemo : public test::DemoOfficeTest {
protected:
    // The program registers its finance windows as it starts.
    void BeforeWindow() override { ZarejestrujOknaFinansowe(); }
    // A settlement price list and the doctor's right to settle, read at the
    // next login.
    void RozliczeniaDlaLekarza()
    {
        Exec("INSERT INTO CENNIKISPRZEDAZY (KLUCZ, TYP, IDENT, NAZWA) VALUES (9300, 'D', 'ROZ', 'Rozliczenia')");
        Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
             "UTWORZONO) VALUES (?, 'O', 'F', 0, 'MEDYCYNA', 'ROZLICZANIE', 'YES', 1, CURRENT_TIMESTAMP)",
             {Variant(static_cast<std::int64_t>(window->Program().UserKey()))});
        ASSERT_TRUE(window->actLogout->Execute());
        ASSERT_TRUE(window->actLogin->Execute());
        obj = window->ObiektPrzychodni();
        ASSERT_NE(obj, nullptr);
    }
};

TEST_F(RozliczeniePacjentaDemo, TheVisitsPatientIsSettledForTheVisitsDoctorUntilInvoicingOpens)
{
    RozliczeniaDlaLekarza();
    window->ActionList()->UpdateFormState(true, false);
    window->PolePesel()->setFocus();
    SzukajPesel(QStringLiteral("56071412365"));
    ASSERT_GT(obj->Pacjent(), 0) << Errors();
    UtworzZapiszWizyte();
    // An open order of the visit's stay.
    Exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, DATA, POBYT, ETAP, CENASPRZEDAZY) VALUES (9201, ?, "
         "CURRENT_DATE, ?, 'Z', (SELECT FIRST 1 KLUCZ FROM CENYSPRZEDAZY ORDER BY KLUCZ))",
         {Variant(obj->Pacjent()), Variant(obj->Pobyt())});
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
    ASSERT_EQ(w.RecordCount(), 1) << "the order of the visit's stay";
    EXPECT_EQ(w.FieldByName("KLUCZ").AsInteger(), 9201);

    window->PozycjaMenu("actFakturowanie")->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(window->OknoOtwarte("TfrmFaktury"));
    EXPECT_FALSE(window->OknoOtwarte("TfrmRozliczaniePacjenta"));
}

} // namespace
