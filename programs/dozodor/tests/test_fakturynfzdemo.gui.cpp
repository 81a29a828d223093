// The office's menu entry "Fakturowanie" on the demonstration opens the invoice form,
// here its test host: "Utwórz dane faktury NFZ" opens "Faktury NFZ" with the
// form's year and month and the dictionaries of the demonstration, the
// invoice of last month's first services template is created, numbered and
// shown with its lines; a line the generator made is closed to the NFZ
// look-ups, an open one takes its product from the look-up; "Utwórz dane
// faktury korygującej NFZ" makes the correction of the invoice.
#include "HostFakturyNFZ.h"
#include "OknoHostaFakturNFZ.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelForms.h"
#include "QelText.h"
#include "gFakturyNFZ.h"
#include "prgDozodor.h"
#include "sProduktyNFZ.h"
#include "sSwiadczeniaNFZ.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace qel;

namespace {

class FakturyNfzNaDemo : public qel::test::DemoOfficeTest {
protected:
    void BeforeWindow() override { ZarejestrujHostaFakturNFZ(); }
    void TearDown() override
    {
        DemoOfficeTest::TearDown();
        WyrejestrujHostaFakturNFZ();
    }

    // The dialog of the kind opened by the host's action; `w` acts on it.
    void Dialog(TQelAction* akcja, const std::function<void(TdlgFakturyNFZ&)>& w)
    {
        bool otwarty = false;
        qeltest::WhenModal([&](QWidget* widget) {
            auto* d = qobject_cast<TdlgFakturyNFZ*>(widget);
            ASSERT_NE(d, nullptr);
            otwarty = true;
            w(*d);
        });
        akcja->trigger();
        EXPECT_TRUE(otwarty);
    }
    // Last month's templates of the demonstration: the dialog's settlement
    // month moved there.
    static void MiesiacDemo(TdlgFakturyNFZ& d)
    {
        int r = 0, m = 0, dz = 0;
        DecodeDate(Today(), r, m, dz);
        d.Miesiac->SetIValue(m > 1 ? m - 1 : 1);
        d.MiesiacChange();
    }
    static std::string Komorka(QTableWidget* t, int wiersz, const char* kolumna)
    {
        for (int c = 0; c < t->columnCount(); ++c)
            if (t->horizontalHeaderItem(c)->text() == QString::fromUtf8(kolumna))
                return t->item(wiersz, c) ? t->item(wiersz, c)->text().toStdString() : std::string();
        return "<no column>";
    }
};

TEST_F(FakturyNfzNaDemo, TheHostOpensTheDialogCreatesTheInvoiceAndItsCorrection)
{
    window->PozycjaMenu("actFakturowanie")->trigger();
    ASSERT_TRUE(window->OknoOtwarte("TfrmFaktury"));
    auto* host = dynamic_cast<TfrmHostFakturNFZ*>(window->Okno("TfrmFaktury").data());
    ASSERT_NE(host, nullptr);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    EXPECT_EQ(host->Host().Rok(), rok);
    EXPECT_EQ(host->Host().Miesiac(), miesiac);
    // No document yet: both actions offered, the line look-ups not.
    EXPECT_TRUE(host->actFakturyNFZ->isEnabled());
    EXPECT_TRUE(host->actKorektyFakturNFZ->isEnabled());
    EXPECT_FALSE(host->actProduktUmowy->isEnabled());
    EXPECT_EQ(host->Pozycje->rowCount(), 0);

    Answer({true}, true);
    Dialog(host->actFakturyNFZ, [&](TdlgFakturyNFZ& d) {
        // The dictionaries of the demonstration fill the combos.
        EXPECT_EQ(d.Rok->GetName(), std::to_string(rok));
        EXPECT_EQ(d.Miesiac->GetName(), AccountingMonthName(miesiac));
        EXPECT_EQ(d.TransportPOZ->GetName(), "Nie");
        EXPECT_EQ(d.StawkaVat->GetName(), "zw");
        MiesiacDemo(d);
        EXPECT_EQ(d.SzablonRachunku->GetValue(), "101/1/");
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgFakturyNFZ.png"));
        d.btnOK->click();
    });
    TQelClientDataSet& dok = host->Host().DokumentyKsiegowe();
    ASSERT_FALSE(dok.IsEmpty());
    const std::int64_t faktura = dok.FieldByName("KLUCZ").AsInteger();
    EXPECT_EQ(dok.FieldByName("SZABLON_RACH_NFZ").AsInteger(), 101);
    EXPECT_EQ(Trim(dok.FieldByName("NR_DOKUM").AsString()), "1");
    EXPECT_EQ(host->lblDokument->text().toStdString().rfind("FNFZ/" + std::to_string(faktura) + "/" +
                                                                std::to_string(rok) + "  nr 1  ",
                                                            0),
              0u);
    ASSERT_GT(host->Pozycje->rowCount(), 0);
    EXPECT_EQ(Komorka(host->Pozycje, 0, "LP"), "1");
    EXPECT_EQ(Komorka(host->Pozycje, 0, "AUTOMAT"), "T");
    // A generated line: the user of the demonstration may not change it.
    host->WybierzPozycje(0);
    EXPECT_TRUE(host->GetFormState("JESTNFZ"));
    EXPECT_TRUE(host->GetFormState("BLOKADAFAKTURYNFZ"));
    EXPECT_FALSE(host->actProduktUmowy->isEnabled());
    EXPECT_FALSE(host->actSwiadczenie->isEnabled());

    // A line open to changes takes the product the look-up gives.
    Exec("UPDATE SPECYFIKACJAFAKTURY SET AUTOMAT = 'N' WHERE DOKUMENT = ? AND LP = 1", {Variant(faktura)});
    host->Host().OdswiezDane();
    host->RefreshData();
    host->WybierzPozycje(0);
    EXPECT_FALSE(host->GetFormState("BLOKADAFAKTURYNFZ"));
    ASSERT_TRUE(host->actProduktUmowy->isEnabled());
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = dynamic_cast<TskProduktyNFZ*>(w);
        ASSERT_NE(sk, nullptr);
        EXPECT_EQ(sk->Warunki.Rok->GetIValue(), rok);
        ASSERT_GT(sk->Grid()->rowCount(), 0);
        sk->Grid()->setCurrentCell(0, 0);
        sk->actPobierz->trigger();
    });
    host->actProduktUmowy->trigger();
    ASSERT_NE(LastSeek().dataSet, nullptr);
    const std::string opis = LastSeek().dataSet->FieldByName("kod_prod").AsString() + " (w. " +
                             LastSeek().dataSet->FieldByName("wyroznik").AsString() +
                             "): " + LastSeek().dataSet->FieldByName("nazwa_prod").AsString();
    EXPECT_EQ(Komorka(host->Pozycje, 0, "PRODUKT_UMOWY"), std::to_string(LastSeek().key));
    EXPECT_EQ(Komorka(host->Pozycje, 0, "OPIS"), opis);
    {
        Transaction t(dmDataBase()->Connection());
        EXPECT_EQ(QueryValue(t, "SELECT PRODUKT_UMOWY || '|' || OPIS FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? AND "
                                "LP = 1",
                             {Variant(faktura)})
                      .AsString(),
                  std::to_string(LastSeek().key) + "|" + opis);
    }

    // And its service from the services look-up.
    ASSERT_TRUE(host->actSwiadczenie->isEnabled());
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = dynamic_cast<TskSwiadczeniaNFZ*>(w);
        ASSERT_NE(sk, nullptr);
        ASSERT_GT(sk->Grid()->rowCount(), 0);
        sk->Grid()->setCurrentCell(0, 0);
        sk->actPobierz->trigger();
    });
    host->actSwiadczenie->trigger();
    ASSERT_GT(LastSeek().key, 0);
    EXPECT_EQ(Komorka(host->Pozycje, 0, "SWIADCZENIE"), std::to_string(LastSeek().key));
    EXPECT_EQ(Komorka(host->Pozycje, 0, "OPIS"), opis);

    // The correction of last month's first template corrects the invoice.
    Answer({true}, true);
    Dialog(host->actKorektyFakturNFZ, [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        EXPECT_EQ(d.SzablonRachunku->GetValue(), "106/1/101");
        EXPECT_EQ(d.OpisFakturyOrg->text().toStdString(),
                  "FNFZ/" + std::to_string(faktura) + "/" + std::to_string(rok) + "(rachunek: 101)");
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgFakturyNFZ_korekta.png"));
        d.btnOK->click();
    });
    EXPECT_NE(dok.FieldByName("KLUCZ").AsInteger(), faktura);
    EXPECT_EQ(Trim(dok.FieldByName("VATKOREKTA").AsString()), "T");
    EXPECT_EQ(dok.FieldByName("VATORYGKLUCZ").AsInteger(), faktura);
    EXPECT_EQ(Trim(dok.FieldByName("NR_DOKUM").AsString()), "2");
    EXPECT_TRUE(qeltest::SaveScreenshot(host, "frmHostFakturNFZ.png"));
}

} // namespace
