// The patient settlement form over the demonstration, with the
// administrator logged in, driven through its buttons: the panel over the
// sales invoice, the patient's open orders, an order without components
// deleted after its question, a lump-sum product turned into a line of a
// new invoice and freed again when that line goes, and the form's fit on
// the screen; pictured (frmRozliczaniePacjenta.png in QEL_SCREENSHOT_DIR,
// when set).
#include "QelDBGrid.h"
#include "QelFieldValues.h"
#include "dRozliczaniePacjenta.h"
#include "dSprzedazZakupy.h"
#include "fRozliczaniePacjenta.h"
#include "oFinanse.h"
#include "support/DemoSessionTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/TestFormEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

class RozliczaniePacjenta : public qel::test::DemoSessionTest {
protected:
    RozliczaniePacjenta() : DemoSessionTest("rozliczanie") {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        admin_ = std::make_shared<qel::test::AdministratorSesji>(*CurrentFormEnvironment());
        poprzednie_ = SetFormEnvironment(admin_);
        pacjent = Value("SELECT FIRST 1 KLUCZ FROM PACJENCI ORDER BY KLUCZ").AsInteger();
        // The register of the demo's first invoice.
        rejestr = Value("SELECT FIRST 1 DEFINICJA FROM DOKUMENTYKSIEGOWE WHERE TYP = 'F' ORDER BY KLUCZ").AsInteger();
        // The consultation settled as a lump sum.
        cena = Value("SELECT FIRST 1 KLUCZ FROM CENYSPRZEDAZY WHERE NAZWA = 'Porada lekarza rodzinnego'").AsInteger();
        Exec("UPDATE CENYSPRZEDAZY SET ROZLICZENIE = 'W', PUNKTY_ZL = 'Z' WHERE KLUCZ = ?", {Variant(cena)});
        for (int k : {9101, 9102})
            Exec("INSERT INTO WYKONANIA_PROD_MED (KLUCZ, PACJENT, DATA, ETAP, CENASPRZEDAZY) VALUES (?, ?, ?, 'Z', ?)",
                 {Variant(k), Variant(pacjent), Variant::FromDateTime(EncodeDate(2026, 3, 10)), Variant(cena)});
    }
    void TearDown() override
    {
        ReleaseForm(forma);
        finanse_.reset();
        if (admin_)
            SetFormEnvironment(poprzednie_);
        DemoSessionTest::TearDown();
    }
    TfrmRozliczaniePacjenta& Otworz()
    {
        forma = new TfrmRozliczaniePacjenta;
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, nullptr);
        finanse_->SetPodmiot(0);
        FormOptions o;
        o.args = {Arg(static_cast<int>(EncodeDate(2026, 3, 10))), Arg(static_cast<int>(pacjent)), Arg(0),
                  Arg(static_cast<int>(rejestr))};
        o.paramObject = finanse_.get();
        o.floating = true;
        ExecuteForm(forma, o);
        QApplication::processEvents();
        return *forma;
    }
    std::string Produkt(int klucz)
    {
        return Value("SELECT COALESCE(FAKTURA, 0) || '|' || COALESCE(LP, 0) || '|' || COALESCE(ROZLICZONO, '-') FROM "
                     "WYKONANIA_PROD_MED WHERE KLUCZ = ?",
                     {Variant(klucz)})
            .AsString();
    }

    FormRef<TfrmRozliczaniePacjenta> forma;
    std::int64_t pacjent = 0, rejestr = 0, cena = 0;

private:
    std::shared_ptr<qel::test::AdministratorSesji> admin_;
    std::shared_ptr<FormEnvironment> poprzednie_;
    std::unique_ptr<TobjFinanse> finanse_;
};

} // namespace

TEST_F(RozliczaniePacjenta, AnOrderIsDeletedAndALumpSumBecomesALineOfANewInvoice)
{
    ASSERT_GT(rejestr, 0);
    TfrmRozliczaniePacjenta& f = Otworz();
    DriverOkien d(&f);
    TQelClientDataSet& w = f.dmRozliczaniePacjenta()->WykonaniaProdMed;
    ASSERT_EQ(w.RecordCount(), 2);
    EXPECT_EQ(f.windowTitle().toStdString(),
              Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM PACJENCI WHERE KLUCZ = ?", {Variant(pacjent)})
                  .AsString());
    for (const char* przycisk : {"Nowy", "Proponuj", "Do faktury", "Usuń zlecenie"})
        EXPECT_TRUE(d.Find(przycisk)) << przycisk;
    // Without components there is nothing to settle on a closed order.
    EXPECT_FALSE(f.findChild<QWidget*>("btnactRZamknijZlecenie")->isEnabled());
    EXPECT_FALSE(d.Find("Usuń wykonanie"));
    // The settlement takes no height of its own: the form is as tall as
    // the sales invoice form, and everything of the panel is on the screen.
    {
        TfrmFaktury faktury;
        EXPECT_LE(f.minimumSizeHint().height(), faktury.minimumSizeHint().height());
    }
    for (const char* nazwa : {"Pakiety", "DaneFirmy", "RozlZlecenia", "RozlWykonanie", "grRozliczenie"})
        EXPECT_TRUE(d.Reachable(f.findChild<QWidget*>(nazwa))) << nazwa;

    // The first order deleted after its question.
    ASSERT_TRUE(d.ClickCell("Zlecono", 0));
    const std::int64_t pierwszy = FieldInt(w, "KLUCZ");
    ASSERT_TRUE(d.Click("Usuń zlecenie"));
    EXPECT_EQ(interaction->questions.back(), "Czy usunąć zlecenie wykonania produktu ?");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYKONANIA_PROD_MED WHERE KLUCZ = ?", {Variant(pierwszy)}).AsInteger(), 0);
    ASSERT_EQ(w.RecordCount(), 1);
    const int drugi = static_cast<int>(FieldInt(w, "KLUCZ"));

    // "Do faktury" without an invoice: one is made and the line goes on it.
    ASSERT_EQ(f.BiezacyDokument(), 0);
    ASSERT_TRUE(d.Click("Do faktury"));
    EXPECT_EQ(interaction->questions.back(), "Czy utworzyć fakturę i dopisać do niej bieżącą pozycję ?");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    const std::int64_t faktura = f.BiezacyDokument();
    ASSERT_GT(faktura, 0);
    EXPECT_EQ(Produkt(drugi), std::to_string(faktura) + "|1|I");
    EXPECT_EQ(Value("SELECT CENNIK || '|' || POZYCJACENNIKA || '|' || CAST(ILOSC AS INTEGER) || '|' || BRUTTO FROM SPECYFIKACJAFAKTURY "
                    "WHERE DOKUMENT = ?",
                    {Variant(faktura)})
                  .AsString(),
              Value("SELECT CENNIK FROM CENYSPRZEDAZY WHERE KLUCZ = ?", {Variant(cena)}).AsString() + "|" +
                  std::to_string(cena) + "|1|150.00");
    // A billed product is not billed twice.
    EXPECT_FALSE(d.Find("Do faktury"));
    qeltest::SaveScreenshot(&f, "frmRozliczaniePacjenta.png");

    // Deleting the line frees the product again.
    f.dmSprzedazZakupy()->SpecyfikacjaFakturyOtworz(faktura, false);
    f.dmSprzedazZakupy()->SpecyfikacjaFakturyUsun();
    EXPECT_EQ(Produkt(drugi), "0|0|-");
}
