// "Wystawianie faktur" printing its receipts and deducting prepayments, as
// the cashier does it on the demonstration with the fake DF300 printer on a
// pseudo-terminal: a receipt completes once with the printer's number; a
// line the printer refuses leaves the mark, "Drukuj paragon" off until
// "Wycofanie błędnego paragonu", then one complete receipt; an invoice
// registered yesterday is refused before anything is printed; a final
// invoice deducts its part of a prepayment invoice of the same firm. The
// receipt window after a run and the invoice with its deduction line are
// pictured (frmDrukParagonu.png, frmFaktury_Zaliczka.png).
#include "fFaktury.h"

#include "FakturySprzedazy.h"
#include "ParagonFaktury.h"
#include "PrConsts.h"
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelDrukarkaFiskalna.h"
#include "QelFieldValues.h"
#include "QelFormExt.h"
#include "QelMessageLines.h"
#include "QelParamList.h"
#include "Serial.h"
#include "dDokumentyKsiegowe.h"
#include "dSprzedazZakupy.h"
#include "oFinanse.h"
#include "sWyborKonta.h"
#include "support/DemoSessionTest.h"
#include "support/DriverOkien.h"
#include "support/FakeDrukarkaThermal.h"
#include "support/QtTestApp.h"
#include "support/TestClock.h"
#include "support/TestFormEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Initialised with the file's globals, so UseOfficeScreen() is called before the tests run; the
// constant itself is read nowhere, hence maybe_unused.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

namespace K = KomunikatyParagonu;

// Both keys are written straight into KLUCZ by Faktura(), so they must be free in the
// demonstration and must fit the int that Otworz() casts a document to. 990002 also appears as
// text in the expected deduction line.
constexpr std::int64_t kFaktura = 990001, kZaliczka = 990002;

// Prepares a sales register set to a DF300 printer, an unprinted invoice of 133.80 and a fake
// printer behind the serial port, so that a test needs just Otworz() and clicks. Results are read
// back from three places: the database, the receipts kept by df300_, and the questions, infos and
// errors collected by interaction. Rows that a test alters are altered before Otworz(), because
// the form loads them when it opens.
class FakturaParagonOkno : public qel::test::DemoSessionTest {
protected:
    FakturaParagonOkno() : DemoSessionTest("paragon") {}
    void SetUp() override
    {
        DemoSessionTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; without this check
        // the code below would run on a session that was not set up.
        if (HasFatalFailure())
            return;
        // The document look-up the deduction opens, as the office registers it.
        ZainstalujWyborKonta();
        admin_ = std::make_shared<qel::test::AdministratorSesji>(*CurrentFormEnvironment());
        // The administrator's environment wraps the one the base class set up, so it can be made
        // only after the base SetUp; the replaced one is kept for TearDown().
        poprzednie_ = SetFormEnvironment(admin_);
        int d = 0;
        DecodeDate(Now(), rok_, miesiac_, d);
        // COALESCE matters here: for a register whose PODRODZAJ is NULL, NOT IN would give NULL
        // and the row would be dropped.
        const Variant r = Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'F' AND ROK = ? AND "
                                "COALESCE(PODRODZAJ, '') NOT IN ('ZAL', 'PRF') ORDER BY KLUCZ",
                                {Variant(rok_)});
        ASSERT_FALSE(r.IsNull());
        rejestr_ = r.AsInteger();
        // Read before the printer settings are written over it, so that a test can put the
        // demonstration's own data back.
        daneDemo_ = Value("SELECT DANE FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?", {Variant(rejestr_)}).AsString();
        // The stored parameters are read, two keys of the Fiskal section are set and the whole
        // text is written back, which keeps the register's other settings.
        TQelParamList dane(daneDemo_);
        dane.WriteAsString("Fiskal", "Typ", "DF300");
        // This port and the COM_2 path set further down must mean the same port, or the form would
        // not reach the fake printer.
        dane.WriteAsString("Fiskal", "Port", "1");
        Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ = ?",
             {Variant(dane.GetParamText()), Variant(rejestr_)});
        // Faktura() puts this firm on the documents it inserts, so the invoice and the prepayment
        // belong to the same contractor.
        firma_ = Value("SELECT FIRST 1 KLUCZ FROM FIRMY WHERE KLUCZ > 0 ORDER BY KLUCZ").AsInteger();
        Faktura(kFaktura, rejestr_, Today(), "990001");
        Linia(kFaktura, 1, 100, 23, 123, "Konsultacja", "A", 0);
        Linia(kFaktura, 2, 10, 0.8, 10.8, "Opatrunek", "B", 0);
        // Faktura() leaves the totals out, so they are written here and must agree with the two
        // lines: 100 + 10 = 110, 23 + 0.8 = 23.8, 123 + 10.8 = 133.8.
        Exec("UPDATE DOKUMENTYKSIEGOWE SET NETTO = 110, VAT = 23.8, RAZEM = 133.8 WHERE KLUCZ = ?",
             {Variant(kFaktura)});
        SetSerialDevicePath(COM_2, df300_.SciezkaUrzadzenia());
        // Otworz() hands this clock to the form's printer code; a sleep asked of it gives the fake
        // printer a turn to serve the port, so both sides run on the test's thread.
        zegar_.onSleep = [this] { df300_.Obsluz(5); };
    }
    void TearDown() override
    {
        // The form goes first, as it was opened with a plain pointer to the object that finanse_
        // owns.
        ReleaseForm(forma_);
        finanse_.reset();
        // The ports are closed before the path is taken back, so that no cached port stays open on
        // this test's device for the next one.
        CloseCachedSerialPorts();
        SetSerialDevicePath(COM_2, "");
        // When SetUp() stopped early no environment was replaced, and restoring the empty
        // poprzednie_ would install a null one.
        if (admin_)
            SetFormEnvironment(poprzednie_);
        DemoSessionTest::TearDown();
    }

    // Inserts a header without lines or totals. The number is padded on the left to 15 characters,
    // so "1" gets 14 spaces and "990001" gets 9; numer may not be longer than 15, since the
    // subtraction is unsigned. ROK and MIESIAC come from the fixture's current month, not from
    // rejestracja.
    void Faktura(std::int64_t klucz, std::int64_t definicja, TDateTime rejestracja, const std::string& numer)
    {
        const Variant dzien = Variant::FromDateTime(DateOf(rejestracja));
        const Variant typDokum = Value("SELECT RODZAJ FROM DEFINICJEDOKKSIEGOWYCH WHERE KLUCZ = ?", {Variant(definicja)});
        Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, DEFINICJA, ROK, MIESIAC, VATROK, VATMIESIAC, TYP, TYP_DOKUM, "
             "NR_DOKUM, PODMIOT_FINANSOWY, DATA_REJ, DATA_WYST, DATA_SPRZ, DATA_OTRZ, DATA_PLAT, WINIEN, MA, VATTYP, "
             "TYPDOTYCZY, FIRMA, DANE) VALUES (?, ?, ?, ?, ?, ?, 'F', ?, ?, 0, ?, ?, ?, ?, ?, 0, 0, 'P', 'K', ?, ?)",
             {Variant(klucz), Variant(definicja), Variant(rok_), Variant(miesiac_), Variant(rok_), Variant(miesiac_),
              typDokum, Variant(std::string(15 - numer.size(), ' ') + numer), dzien, dzien, dzien, dzien, dzien,
              Variant(firma_), Variant(std::string("[Ogolne]\nTypPlatnosci=G\n"))});
    }
    // Inserts a line with a quantity of 1. The caller must pass amounts that add up, as nothing
    // here computes them; a cennik of 0 is stored as NULL, while the prepayment test passes -1.
    void Linia(std::int64_t dok, int lp, double netto, double vat, double brutto, const std::string& opis,
               const std::string& stawka, int cennik)
    {
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, LP, ROK, MIESIAC, NETTO, VAT, BRUTTO, OPIS, TYPVAT, ILOSC, "
             "CENNIK, DO_FRY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, 'T')",
             {Variant(dok), Variant(lp), Variant(rok_), Variant(miesiac_), Variant(netto), Variant(vat),
              Variant(brutto), Variant(opis), Variant(stawka), cennik ? Variant(cennik) : Variant()});
    }

    // Opens the form on one document: places six to nine of the arguments are register, year,
    // document and month. finanse_ has to outlive the form, which gets it as a plain pointer.
    TfrmFaktury& Otworz(std::int64_t definicja, std::int64_t dokument)
    {
        forma_ = new TfrmFaktury();
        finanse_ = std::make_unique<TobjFinanse>(*system_, nullptr, nullptr);
        finanse_->SetPodmiot(0);
        FormOptions o;
        o.args = {0, 0, 0, 0, false, static_cast<int>(definicja), rok_, static_cast<int>(dokument), miesiac_};
        o.paramObject = finanse_.get();
        o.floating = true;
        ExecuteForm(forma_, o);
        // Set after the form is open and before a click can print; otherwise the waits of the
        // printing would not serve the fake printer.
        forma_->Fiskal->SetZegar(&zegar_);
        return *forma_;
    }

    // "Drukuj paragon" clicked; the receipt window waited for to its end and
    // closed with OK. False when no window opened.
    bool Drukuj(DriverOkien& d, const char* obraz = nullptr)
    {
        bool okno = false;
        // Armed before the click, because the click does not return until the modal receipt window
        // is closed.
        qeltest::WhenModal([&okno, obraz](QWidget* w) {
            okno = true;
            // The printing runs in the window's own loop: OK once it shows.
            auto* czekaj = new QTimer(w);
            czekaj->setInterval(20);
            // The window is the timer's parent and the connection's context, so neither outlives
            // it, even if it closes by another way.
            QObject::connect(czekaj, &QTimer::timeout, w, [w, czekaj, obraz] {
                auto* koniec = w->findChild<QPushButton*>("btnKoniec");
                if (!koniec || !koniec->isVisible())
                    return;
                // Stopped first: the picture and the click may process events, and another tick
                // would then press OK a second time.
                czekaj->stop();
                // The same text is expected after a refused line, so it tells that the run is
                // over, not that the receipt succeeded.
                EXPECT_EQ(w->findChild<QLabel*>("LNapis")->text().toStdString(), K::Zakonczone);
                if (obraz)
                    qeltest::SaveScreenshot(w, obraz);
                EXPECT_TRUE(DriverOkien(w).Click("OK"));
            });
            czekaj->start();
        });
        EXPECT_TRUE(d.Click(K::DrukujParagon));
        return okno;
    }
    // Turns a NULL number into "-", which keeps "nothing printed" apart from "-1", the mark left
    // by a failed run.
    std::string Paragon(std::int64_t dok = kFaktura)
    {
        const Variant v = Value("SELECT PARAGON FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dok)});
        return v.IsNull() ? "-" : v.AsString();
    }
    bool Wlaczona(const char* akcja) { return forma_->Akcja(akcja)->isEnabled(); }

    FormRef<TfrmFaktury> forma_;
    std::unique_ptr<TobjFinanse> finanse_;
    std::int64_t rejestr_ = 0, firma_ = 0;
    int rok_ = 0, miesiac_ = 0;
    std::string daneDemo_;   // the register's data as the demonstration has it
    // Declared before zegar_, whose callback uses it: members are destroyed in reverse order, so
    // the clock goes first.
    qel::test::FakeDrukarkaThermal df300_;
    qel::test::TestClock zegar_;

private:
    std::shared_ptr<qel::test::AdministratorSesji> admin_;
    std::shared_ptr<FormEnvironment> poprzednie_;
};

TEST_F(FakturaParagonOkno, AReceiptCompletesOnceAndItsNumberBlocksASecondOne)
{
    TfrmFaktury& f = Otworz(rejestr_, kFaktura);
    ASSERT_EQ(f.BiezacyDokument(), kFaktura);
    DriverOkien d(&f);
    ASSERT_TRUE(Wlaczona("actDrukParagonu"));
    // Emptied so that the question checked after the run is one asked by the printing.
    interaction->questions.clear();
    ASSERT_TRUE(Drukuj(d, "frmDrukParagonu.png"));
    EXPECT_EQ(interaction->questions.back(), K::CzyWydrukowac);
    ASSERT_EQ(df300_.Paragony().size(), 1u);
    EXPECT_TRUE(df300_.Paragony()[0].zakonczony);
    EXPECT_EQ(df300_.Paragony()[0].suma, "133.80");
    // The printer gives the number; the database and the field on the form must both show it.
    EXPECT_EQ(Paragon(), std::to_string(df300_.Paragony()[0].numer));
    EXPECT_EQ(d.Text("Paragon").toStdString(), std::to_string(df300_.Paragony()[0].numer));
    // With a number stored there is nothing left to print and no mark to withdraw, so both actions
    // are off.
    EXPECT_FALSE(Wlaczona("actDrukParagonu"));
    EXPECT_FALSE(Wlaczona("actParagonWycofanie"));
    EXPECT_EQ(interaction->infos, std::vector<std::string>{});
}

TEST_F(FakturaParagonOkno, ARefusedLineLeavesTheMarkUntilItIsWithdrawnThenOneReceiptCompletes)
{
    TfrmFaktury& f = Otworz(rejestr_, kFaktura);
    DriverOkien d(&f);
    // Nothing lifts this refusal before the second run, which is expected to complete, so the fake
    // must refuse just once.
    df300_.Odmow("$l", 17);
    ASSERT_TRUE(Drukuj(d));
    // The receipt window is closed and its waits no longer serve the printer, so the fake gets one
    // more turn before its receipts are looked at.
    df300_.Obsluz(5);
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{JoinMessageLines({K::WystapilBlad, PrinterErrorText(FP_ERR_COUNT)})});
    ASSERT_EQ(df300_.Paragony().size(), 1u);
    EXPECT_TRUE(df300_.Paragony()[0].anulowany);
    EXPECT_EQ(Paragon(), "-1");
    EXPECT_FALSE(Wlaczona("actDrukParagonu"));
    ASSERT_TRUE(Wlaczona("actParagonWycofanie"));

    interaction->questions.clear();
    ASSERT_TRUE(d.Click(K::Wycofanie));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{K::CzyWycofac});
    EXPECT_EQ(Paragon(), "-");
    ASSERT_TRUE(Wlaczona("actDrukParagonu"));
    // Emptied of the first run's error message, so the last check proves that the second run
    // reported nothing.
    interaction->infos.clear();
    ASSERT_TRUE(Drukuj(d));
    // Paragony() holds the cancelled receipt as well, so the completed ones are counted apart and
    // the new number is taken from the last.
    EXPECT_EQ(df300_.Zakonczone(), 1);
    EXPECT_EQ(Paragon(), std::to_string(df300_.Paragony().back().numer));
    EXPECT_EQ(interaction->infos, std::vector<std::string>{});
}

TEST_F(FakturaParagonOkno, AnInvoiceRegisteredYesterdayIsRefusedBeforeAnythingIsPrinted)
{
    // Written before the form opens, so that it loads yesterday's date; the document's year and
    // month stay as they were.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET DATA_REJ = ? WHERE KLUCZ = ?",
         {Variant::FromDateTime(DateOf(Today()) - 1), Variant(kFaktura)});
    TfrmFaktury& f = Otworz(rejestr_, kFaktura);
    DriverOkien d(&f);
    // The checks stop before the receipt window opens.
    EXPECT_TRUE(d.Click(K::DrukujParagon));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{K::DataRejestracji});
    // No receipt and no "-1": the date is checked before the mark is set.
    EXPECT_EQ(df300_.Paragony().size(), 0u);
    EXPECT_EQ(Paragon(), "-");
}

// The demonstration's register names a printer this workstation cannot
// open: the receipt controls are there, and printing tells why not.
TEST_F(FakturaParagonOkno, TheDemosRegisterShowsTheReceiptControlsAndTellsThePrinterIsUnavailable)
{
    const TQelParamList demo(daneDemo_);
    ASSERT_EQ(demo.ReadAsString("Fiskal", "Typ"), "DF300");
    // Undoes the register settings made in SetUp(), so the form meets the demonstration's own port
    // instead of the fake printer's.
    Exec("UPDATE DEFINICJEDOKKSIEGOWYCH SET DANE = ? WHERE KLUCZ = ?", {Variant(daneDemo_), Variant(rejestr_)});
    TfrmFaktury& f = Otworz(rejestr_, kFaktura);
    DriverOkien d(&f);
    EXPECT_TRUE(d.Reachable(d.Find("Paragon")));
    // The checks stop before the receipt window opens.
    EXPECT_TRUE(d.Click(K::DrukujParagon));
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{std::string(K::DrukarkaNiedostepna) + "Błędy opis portu drukarki"});
    EXPECT_EQ(Paragon(), "-");
}

TEST_F(FakturaParagonOkno, AFinalInvoiceDeductsItsPartOfThePrepayment)
{
    // The demonstration's prepayment register.
    const std::int64_t kRejestrZaliczek =
        Value("SELECT FIRST 1 KLUCZ FROM DEFINICJEDOKKSIEGOWYCH WHERE ROK = ? AND PODRODZAJ = 'ZAL'", {Variant(rok_)})
            .AsInteger();
    ASSERT_GT(kRejestrZaliczek, 0);
    Faktura(kZaliczka, kRejestrZaliczek, Today(), "1");
    // A prepayment of 813.01 + 186.99 = 1000, more than the invoice's 133.80, so only a part of it
    // can be deducted.
    Linia(kZaliczka, 1, 813.01, 186.99, 1000, "Zaliczka na rehabilitację", "A", -1);
    TfrmFaktury& f = Otworz(rejestr_, kFaktura);
    DriverOkien d(&f);
    bool wybor = false;
    qeltest::WhenModal([&](QWidget* w) {
        wybor = true;
        DriverOkien s(w);
        EXPECT_EQ(s.Text("Rejestr").toStdString(), "Rejestr zaliczek");
        EXPECT_TRUE(s.Click("Pobierz"));
    });
    ASSERT_TRUE(d.Click("Z faktury zaliczkowej"));
    EXPECT_TRUE(wybor);
    EXPECT_EQ(f.FFra_zal, kZaliczka);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // Joining with || gives NULL when one of the parts is NULL, so "(none)" stands for a missing
    // line as well as for an incomplete one. LP 3 follows the two lines of SetUp().
    const Variant linia = Value("SELECT LP || '|' || CENNIK || '|' || FRA_ZAL || '|' || LP_ZAL || '|' || NETTO || '|' || "
                                "VAT || '|' || BRUTTO FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? AND LP = 3",
                                {Variant(kFaktura)});
    // The deduction stops at the invoice's total: gross 133.80, net 133.80 / 1.23 = 108.78, VAT
    // 133.80 - 108.78 = 25.02, each with a minus. That brings the total to 0.00.
    EXPECT_EQ(linia.IsNull() ? std::string("(none)") : linia.AsString(), "3|-1|990002|1|-108.78|-25.02|-133.80");
    EXPECT_EQ(Value("SELECT RAZEM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(kFaktura)}).AsString(), "0.00");
    EXPECT_EQ(f.dmSprzedazZakupy()->SpecyfikacjaFaktury.RecordCount(), 3);
    qeltest::SaveScreenshot(&f, "frmFaktury_Zaliczka.png");
}

// The demonstration's person has a prepayment not deducted yet: he is warned
// of it, and his next invoice deducts it from the demonstration's register.
TEST_F(FakturaParagonOkno, TheDemosPrepaymentIsUnsettledAndItsPersonsNextInvoiceDeductsIt)
{
    const std::int64_t pacjent = Value("SELECT MIN(KLUCZ) FROM PACJENCI").AsInteger();
    const Variant zaliczka = Value("SELECT FIRST 1 D.KLUCZ FROM DOKUMENTYKSIEGOWE D JOIN DEFINICJEDOKKSIEGOWYCH F ON "
                                   "F.KLUCZ = D.DEFINICJA WHERE F.PODRODZAJ = 'ZAL' AND D.PACJENT = ?",
                                   {Variant(pacjent)});
    ASSERT_FALSE(zaliczka.IsNull());
    EXPECT_TRUE(ZaliczkiKontrahentaFaktury(*system_, 0, pacjent).Nierozliczone());
    // The invoice is moved from the firm to the person, so that the look-up offers that person's
    // prepayments.
    Exec("UPDATE DOKUMENTYKSIEGOWE SET TYPDOTYCZY = 'C', FIRMA = NULL, PACJENT = ? WHERE KLUCZ = ?",
         {Variant(pacjent), Variant(kFaktura)});
    TfrmFaktury& f = Otworz(rejestr_, kFaktura);
    DriverOkien d(&f);
    qeltest::WhenModal([&](QWidget* w) { EXPECT_TRUE(DriverOkien(w).Click("Pobierz")); });
    ASSERT_TRUE(d.Click("Z faktury zaliczkowej"));
    EXPECT_EQ(f.FFra_zal, zaliczka.AsInteger());
    EXPECT_EQ(Value("SELECT BRUTTO FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? AND FRA_ZAL = ?",
                    {Variant(kFaktura), zaliczka})
                  .AsString(),
              "-133.80");
    EXPECT_EQ(Value("SELECT RAZEM FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(kFaktura)}).AsString(), "0.00");
    // Deducting 133.80 does not use the prepayment up, so it still counts as unsettled.
    EXPECT_TRUE(ZaliczkiKontrahentaFaktury(*system_, 0, pacjent).Nierozliczone());
}

} // namespace
