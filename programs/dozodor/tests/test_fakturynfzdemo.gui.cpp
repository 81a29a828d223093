// The office's menu entry "Fakturowanie" on the demonstration opens the invoice form,
// here its test host: "Utwórz dane faktury NFZ" opens "Faktury NFZ" with the
// form's year and month and the dictionaries of the demonstration, the
// invoice of last month's first services template is created, numbered and
// shown with its lines; a line the generator made is closed to the NFZ
// look-ups, an open one takes its product from the look-up; "Utwórz dane
// faktury korygującej NFZ" makes the correction of the invoice; both are
// written to their refund bills and to their electronic invoices, plain and
// signed.
#include "HostFakturyNFZ.h"
#include "OknoHostaFakturNFZ.h"
#include "QelActions.h"
#include "QelControls.h"
#include "QelDates.h"
#include "QelForms.h"
#include "QelText.h"
#include "RachunekREF.h"
#include "dXMLSecure.h"
#include "../../../MODULES/NFZ/tests/message_schemas.h"
#include "gFakturyNFZ.h"
#include "prgDozodor.h"
#include "sProduktyNFZ.h"
#include "sSwiadczeniaNFZ.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"
#include "support/SigningFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

// The demonstration's flat-rate product of the primary-care contract: "Tylko
// produkty rozliczane ryczałtem" bills its plan of the month on the host, and
// "F-ra uzupełniająca" loads the contract's product limits.
TEST_F(FakturyNfzNaDemo, TheFlatRateAndSupplementaryKindsBillThePlan)
{
    window->PozycjaMenu("actFakturowanie")->trigger();
    auto* host = dynamic_cast<TfrmHostFakturNFZ*>(window->Okno("TfrmFaktury").data());
    ASSERT_NE(host, nullptr);
    std::string umowa, produkt;
    {
        Transaction t(dmDataBase()->Connection());
        umowa = QueryValue(t, "SELECT FIRST 1 PU.UMOWA || '/' || PU.ANEKS FROM PRODUKTY_UMOWY PU JOIN "
                              "PRODUKTY_KONTRAKTU P ON P.KLUCZ = PU.PRODUKT WHERE P.RYCZALT = 'R'")
                    .AsString();
        produkt = QueryValue(t, "SELECT FIRST 1 P.KOD_PROD || ' (w. ' || P.WYROZNIK || '): ' || P.NAZWA_PROD FROM "
                                "PRODUKTY_KONTRAKTU P WHERE P.RYCZALT = 'R'")
                      .AsString();
    }
    ASSERT_FALSE(umowa.empty());
    Dialog(host->actFakturyNFZ, [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.cbxFktUzupelniajaca->setChecked(true);
        d.KapitacjaChange();
        d.Umowa->SetValue(umowa);
        d.UmowaChange();
        EXPECT_TRUE(d.LimityNaProdukt().Active());
        EXPECT_FALSE(d.LimityNaProdukt().IsEmpty());
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgFakturyNFZ_uzupelniajaca.png"));
        d.btnCancel->click();
    });
    // "Pusta f-ra do uzupełnienia ręcznego" lets the contract through with no template.
    Dialog(host->actFakturyNFZ, [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.cbxReczna->setChecked(true);
        d.KapitacjaChange();
        d.Umowa->SetValue(umowa);
        d.UmowaChange();
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgFakturyNFZ_reczna.png"));
        d.btnCancel->click();
    });
    Answer({true}, true);
    Dialog(host->actFakturyNFZ, [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.cbxRyczalt->setChecked(true);
        d.KapitacjaChange();
        d.Umowa->SetValue(umowa);
        d.UmowaChange();
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgFakturyNFZ_ryczalt.png"));
        d.btnOK->click();
    });
    TQelClientDataSet& dok = host->Host().DokumentyKsiegowe();
    ASSERT_FALSE(dok.IsEmpty());
    EXPECT_EQ(dok.FieldByName("KAPITACJA").AsString(), "R");
    ASSERT_EQ(host->Pozycje->rowCount(), 1);
    EXPECT_EQ(Komorka(host->Pozycje, 0, "OPIS"), produkt);
    EXPECT_EQ(Komorka(host->Pozycje, 0, "AUTOMAT"), "T");
}

// The demonstration's declaration-settlement message of last month:
// "T=Tak - ilości" lists it, it names the primary-care contract, and the
// invoice bills its four categories of the capitation product.
TEST_F(FakturyNfzNaDemo, TheCapitationKindBillsTheMonthsMessage)
{
    window->PozycjaMenu("actFakturowanie")->trigger();
    auto* host = dynamic_cast<TfrmHostFakturNFZ*>(window->Okno("TfrmFaktury").data());
    ASSERT_NE(host, nullptr);
    std::string umowa;
    {
        Transaction t(dmDataBase()->Connection());
        umowa = QueryValue(t, "SELECT FIRST 1 U.KLUCZ || '/' || U.ANEKS FROM KOMUNIKACJANFZ K JOIN UMOWY_NFZ U ON "
                              "U.KLUCZ = K.UMOWA_NFZ WHERE K.TYP = 'Z_RDP'")
                    .AsString();
    }
    ASSERT_FALSE(umowa.empty());
    Answer({true}, true);
    Dialog(host->actFakturyNFZ, [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.Kapitacja->SetValue("T");
        d.KapitacjaChange();
        d.Umowa->SetValue(umowa);
        d.UmowaChange();
        EXPECT_EQ(d.PlikRozliczenia->GetValue(), "107");
        EXPECT_EQ(d.OpisPoprPlikuRozliczenia->text().toStdString(), " ");
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgFakturyNFZ_kapitacja.png"));
        d.btnOK->click();
    });
    TQelClientDataSet& dok = host->Host().DokumentyKsiegowe();
    ASSERT_FALSE(dok.IsEmpty());
    EXPECT_EQ(dok.FieldByName("KAPITACJA").AsString(), "T");
    EXPECT_EQ(dok.FieldByName("SZABLON_RACH_NFZ").AsInteger(), 107);
    ASSERT_EQ(host->Pozycje->rowCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Komorka(host->Pozycje, i, "AUTOMAT"), "T") << i;
    EXPECT_EQ(Komorka(host->Pozycje, 0, "ILOSC") + " " + Komorka(host->Pozycje, 1, "ILOSC") + " " +
                  Komorka(host->Pozycje, 2, "ILOSC") + " " + Komorka(host->Pozycje, 3, "ILOSC"),
              "120 840 310 12");
}

// The invoice the dialog makes on the demonstration, and its correction,
// each written to its refund bill: the file form, the schema, the header of
// the document written, and the document marked as sent.
TEST_F(FakturyNfzNaDemo, TheInvoiceMadeByTheDialogGoesToItsRefFile)
{
    window->PozycjaMenu("actFakturowanie")->trigger();
    auto* host = dynamic_cast<TfrmHostFakturNFZ*>(window->Okno("TfrmFaktury").data());
    ASSERT_NE(host, nullptr);
    const std::filesystem::path katalog =
        std::filesystem::path(::testing::TempDir()) / ("ref-demo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(katalog);
    TQelClientDataSet& dok = host->Host().DokumentyKsiegowe();
    auto Zapisz = [&](const char* nazwa, const char* typDok) {
        const std::string plik = (katalog / nazwa).string();
        host->ZapiszREF(plik);
        std::ifstream in(plik, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string ref = s.str();
        EXPECT_EQ(ref.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_EQ(ref.substr(3, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
        EXPECT_EQ(ref.find("xmlns=\"\""), std::string::npos);
        EXPECT_EQ(messageschemas::SchemaErrorsAt(std::string(QEL_SOURCE_DIR) +
                                                     "/MODULES/NFZ/faktury/tests/data/rach_ref_2_2_test.xsd",
                                                 ref.substr(3)),
                  "");
        std::string numer = host->Host().SymbolDokumentuKsiegowego(dok.FieldByName("KLUCZ").AsInteger());
        if (Trim(dok.FieldByName("VATKOREKTA").AsString()) == "T")
            numer += "/K";
        EXPECT_NE(ref.find("<naglowek-dok numer-dok=\"" + numer + "\" typ-dok=\"" + typDok + "\""), std::string::npos)
            << ref;
        EXPECT_NE(ref.find(" kwota=\"" + LiczbaDlaPlatnika(dok.FieldByName("RAZEM").AsFloat(), 2) + "\""),
                  std::string::npos)
            << ref;
        Transaction t(dmDataBase()->Connection());
        EXPECT_EQ(QueryValue(t, "SELECT WYSLANO_XML FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?",
                             {Variant(dok.FieldByName("KLUCZ").AsInteger())})
                      .AsString(),
                  "T");
        return ref;
    };

    Answer({true}, true);
    Dialog(host->actFakturyNFZ, [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.btnOK->click();
    });
    ASSERT_FALSE(dok.IsEmpty());
    const std::string rachunek = Zapisz("REF_1.xml", "P");
    EXPECT_NE(rachunek.find("<pozycja><rozlicz-ilosc-poz-umowy"), std::string::npos) << rachunek;

    Answer({true}, true);
    Dialog(host->actKorektyFakturNFZ, [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.btnOK->click();
    });
    Zapisz("REF_2.xml", "K");
    std::filesystem::remove_all(katalog);
}

// The invoice the dialog makes on the demonstration, and its correction,
// each written to its electronic invoice: the plain file validates against
// the version's schema with the document's number and total, the two signed
// files verify with xmlsec1 against the test CA, and the document is marked
// as sent.
TEST_F(FakturyNfzNaDemo, TheInvoiceMadeByTheDialogGoesToItsFaktFiles)
{
    window->PozycjaMenu("actFakturowanie")->trigger();
    auto* host = dynamic_cast<TfrmHostFakturNFZ*>(window->Okno("TfrmFaktury").data());
    ASSERT_NE(host, nullptr);
    qel::testing::TempDir katalog, magazyn;
    using namespace qel::testing;
    CertOptions c;
    c.cn = "Testowe CA";
    c.ca = true;
    c.serial = std::string("\x01", 1);
    const Issued ca = Issue(c, nullptr);
    const Issued wystawca = Issue(CertOptions{}, &ca);
    const std::string caPem = katalog.file("ca.pem", ca.certPem());
    ZapomnijCert();
    qel::Ustawienia() = UstawieniaPodpisu{};
    qel::Ustawienia().magazyn.katalogCertyfikatow = magazyn.path().string();
    WczytajCert(wystawca.pemBundle("Haslo#1"), "Haslo#1");
    TQelClientDataSet& dok = host->Host().DokumentyKsiegowe();
    auto Zapisz = [&](const std::string& nazwa, const char* typDok) {
        const std::string plik = (katalog.path() / (nazwa + ".xml")).string();
        host->ZapiszFAKT(plik, TfrmHostFakturNFZ::PodpisFAKT::Brak);
        std::ifstream in(plik, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string fakt = s.str();
        EXPECT_EQ(fakt.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_EQ(messageschemas::SchemaErrorsAt(std::string(QEL_SOURCE_DIR) +
                                                     "/MODULES/NFZ/faktury/tests/data/fakt_2_1_test.xsd",
                                                 fakt.substr(3)),
                  "");
        std::string numer = host->Host().SymbolDokumentuKsiegowego(dok.FieldByName("KLUCZ").AsInteger());
        if (Trim(dok.FieldByName("VATKOREKTA").AsString()) == "T")
            numer += "/K";
        EXPECT_NE(fakt.find("<naglowek-dok numer-dok=\"" + numer + "\" interpretacja-dok=\"DE\" typ-dok=\"" + typDok +
                            "\""),
                  std::string::npos)
            << fakt;
        EXPECT_NE(fakt.find(" kwota=\"" + LiczbaDlaPlatnika(dok.FieldByName("RAZEM").AsFloat(), 2) + "\""),
                  std::string::npos)
            << fakt;
        {
            Transaction t(dmDataBase()->Connection());
            EXPECT_EQ(QueryValue(t, "SELECT WYSLANO_XML FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?",
                                 {Variant(dok.FieldByName("KLUCZ").AsInteger())})
                          .AsString(),
                      "T");
        }
        for (auto podpis : {TfrmHostFakturNFZ::PodpisFAKT::Koperta, TfrmHostFakturNFZ::PodpisFAKT::XAdES}) {
            const std::string podpisany = (katalog.path() / (nazwa + (podpis == TfrmHostFakturNFZ::PodpisFAKT::XAdES
                                                                            ? "_xades.xml"
                                                                            : "_podpisana.xml")))
                                              .string();
            host->ZapiszFAKT(podpisany, podpis);
            std::string out;
            EXPECT_EQ(RunCommand("xmlsec1 --verify --trusted-pem " + caPem + " " + podpisany + " 2>&1", &out), 0)
                << out;
        }
        return fakt;
    };

    Answer({true}, true);
    Dialog(host->actFakturyNFZ, [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.btnOK->click();
    });
    ASSERT_FALSE(dok.IsEmpty());
    const std::string faktura = Zapisz("FRA_1", "P");
    EXPECT_NE(faktura.find("<pozycje><dane-pozycji"), std::string::npos) << faktura;

    Answer({true}, true);
    Dialog(host->actKorektyFakturNFZ, [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.btnOK->click();
    });
    Zapisz("FRA_2", "K");
    ZapomnijCert();
}

} // namespace
