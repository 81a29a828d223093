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
#include <QListWidget>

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
    EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty()) << qeltest::WindowsOffScreen().join("\n").toStdString();
    // No new document but by "Do faktury", and no correction of one.
    for (const char* nazwa : {"Nowa faktura", "Korekta faktury", "Korygowana faktura", "Utwórz"})
        EXPECT_FALSE(d.Find(QString::fromUtf8(nazwa))) << nazwa;
    for (const char* nazwa : {"VATKOREKTA", "VATORYGSYMBOL", "OpisKorekty"})
        EXPECT_FALSE(f.findChild<QWidget*>(nazwa)->isVisibleTo(&f)) << nazwa;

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
    // Its invoice is the current one; once the form is cleared, it is
    // fetched back for the product.
    EXPECT_FALSE(d.Find("Pobierz dla rozliczenia"));
    ASSERT_TRUE(d.Click("Wyczyść dane"));
    ASSERT_EQ(f.BiezacyDokument(), 0);
    ASSERT_TRUE(d.Click("Pobierz dla rozliczenia"));
    EXPECT_EQ(f.BiezacyDokument(), faktura);

    // Deleting the line frees the product again.
    f.dmSprzedazZakupy()->SpecyfikacjaFakturyOtworz(faktura, false);
    f.dmSprzedazZakupy()->SpecyfikacjaFakturyUsun();
    EXPECT_EQ(Produkt(drugi), "0|0|-");
}

// The demo's first patient holds the firm's preventive package: the package
// is chosen with its firm, the proposal offers her visit the firm paid
// under the package's price only, OK makes the firm's product of it with its
// contract, and the order is closed after its two-line question.
TEST_F(RozliczaniePacjenta, TheProposalOfThePackagesPatientMakesTheFirmsProductWhichIsClosed)
{
    pacjent = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
    const std::int64_t huta = Value("SELECT KLUCZ FROM FIRMY WHERE IDENT = 'HUTA'").AsInteger();
    const std::int64_t pakiet =
        Value("SELECT KLUCZ FROM CENYSPRZEDAZY WHERE NAZWA = 'Pakiet profilaktyczny'").AsInteger();
    const std::int64_t umowa = Value("SELECT FIRST 1 KLUCZ FROM UMOWYSTALE WHERE FIRMA = ? ORDER BY KLUCZ",
                                     {Variant(huta)})
                                   .AsInteger();
    Exec("DELETE FROM WYKONANIA_PROD_MED WHERE KLUCZ IN (9101, 9102)");
    TfrmRozliczaniePacjenta& f = Otworz();
    DriverOkien d(&f);
    EXPECT_EQ(f.Firma(), huta);
    TQelClientDataSet& w = f.dmRozliczaniePacjenta()->WykonaniaProdMed;
    ASSERT_EQ(w.RecordCount(), 1) << "the demo's open order of her package";
    std::vector<std::string> linie;
    qeltest::WhenModal([&](QWidget* okno) {
        DriverOkien dd(okno);
        auto* lista = okno->findChild<QListWidget*>("Wykaz");
        ASSERT_NE(lista, nullptr);
        for (int i = 0; i < lista->count(); ++i)
            linie.push_back(lista->item(i)->text().toStdString());
        if (lista->count() > 0) {
            EXPECT_TRUE(dd.TickItem(lista->item(0)->text()));
        }
        qeltest::SaveScreenshot(okno, "dlgPropProdMed-demo.png");
        EXPECT_TRUE(dd.Click(lista->count() > 0 ? "OK" : "Anuluj"));
    });
    ASSERT_TRUE(d.Click("Proponuj"));
    ASSERT_EQ(linie.size(), 1u);
    EXPECT_EQ(linie[0].substr(0, 13), "03.11.2026 : ");
    EXPECT_EQ(interaction->questions.back(), "Czy zapamiętać wskazane dane ?");
    const Variant nowy = Value("SELECT MAX(KLUCZ) FROM WYKONANIA_PROD_MED WHERE PACJENT = ?", {Variant(pacjent)});
    EXPECT_EQ(Value("SELECT CENASPRZEDAZY || '|' || FIRMA || '|' || PAKIET || '|' || UMOWA || '|' || ETAP FROM "
                    "WYKONANIA_PROD_MED WHERE KLUCZ = ?",
                    {nowy})
                  .AsString(),
              std::to_string(pakiet) + "|" + std::to_string(huta) + "|PROF|" + std::to_string(umowa) + "|Z");
    EXPECT_EQ(Value("SELECT TYP FROM SKL_WYK_PROD_MED WHERE WYK_PROD_MED = ?", {nowy}).AsString(), "P");
    ASSERT_EQ(w.RecordCount(), 2);
    ASSERT_TRUE(w.Locate("KLUCZ", {nowy}));
    f.UpdateFormState();
    // Closed after its question: no more changes.
    const std::size_t pytania = interaction->questions.size();
    ASSERT_TRUE(d.Click("Zamknij", "QPushButton"));
    ASSERT_EQ(interaction->questions.size(), pytania + 1);
    EXPECT_EQ(interaction->questions.back(),
              "Po zamknięciu nie będzie można wykonać żadnych zmian\n\rCzy zamknąć zlecenie wykonania produktu ?");
    EXPECT_EQ(Value("SELECT ETAP FROM WYKONANIA_PROD_MED WHERE KLUCZ = ?", {nowy}).AsString(), "W");
    // Without a stay only open orders are listed.
    EXPECT_EQ(w.RecordCount(), 1);

    // A new product from the price chosen in the price look-up.
    std::string tytul;
    qeltest::WhenModal([&](QWidget* okno) {
        DriverOkien s(okno);
        tytul = okno->windowTitle().toStdString();
        EXPECT_TRUE(s.ClickCell("Nazwa ceny", "Pakiet profilaktyczny", true)) << s.Captions().join("\n").toStdString();
    });
    ASSERT_TRUE(d.Click("Nowy"));
    EXPECT_EQ(tytul, "Wybór ceny");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    const Variant zCeny = Value("SELECT MAX(KLUCZ) FROM WYKONANIA_PROD_MED WHERE PACJENT = ?", {Variant(pacjent)});
    // The look-up's package is the form's: the firm's product under its contract.
    EXPECT_EQ(Value("SELECT CENASPRZEDAZY || '|' || ETAP || '|' || CAST(DATA AS DATE) || '|' || COALESCE(FIRMA, 0) || "
                    "'|' || COALESCE(PAKIET, '-') || '|' || COALESCE(UMOWA, 0) FROM WYKONANIA_PROD_MED WHERE KLUCZ = ?",
                    {zCeny})
                  .AsString(),
              std::to_string(pakiet) + "|Z|2026-03-10|" + std::to_string(huta) + "|PROF|" + std::to_string(umowa));
    EXPECT_EQ(w.RecordCount(), 2);
}
