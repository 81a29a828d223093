// The office's menu entry "Fakturowanie" on the demonstration opens "Wystawianie
// faktur": "Utwórz dane faktury NFZ" opens "Faktury NFZ" with the form's year
// and month and the dictionaries of the demonstration, the invoice of last
// month's first services template is created, numbered and shown with its
// lines; a line the generator made is closed to the NFZ look-ups, an open one
// takes its product and service from the look-ups; "Utwórz dane faktury
// korygującej NFZ" makes the correction of the invoice; both are written
// through the form's save dialog to their refund bills and to their
// electronic invoices, plain and signed.
#include "fFaktury.h"
#include "QelActions.h"
#include "QelProgram.h"
#include "QelFieldValues.h"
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
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/SigningFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace qel;

namespace {

class FakturyNfzNaDemo : public qel::test::DemoOfficeTest {
protected:
    void BeforeWindow() override { ZarejestrujFaktury(); }
    void TearDown() override
    {
        DemoOfficeTest::TearDown();
        UnregisterFormFactory("TfrmFaktury");
    }
    // The sales invoice form "Fakturowanie" opened, the demo doctor given
    // the sales registers and the NFZ invoices (not the right to change the
    // generator's lines).
    TfrmFaktury* Faktury()
    {
        const Variant osoba(static_cast<std::int64_t>(TQelProgram::Current()->UserKey()));
        const auto prawo = [&](const std::string& zakladka, const std::string& nazwa, const char* wartosc) {
            Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
                 "VALUES (?, 'O', 'F', 0, ?, ?, ?)",
                 {osoba, Variant(zakladka), Variant(nazwa), Variant(std::string(wartosc))});
        };
        prawo("NFZ", "FAKTURY", "YES");
        int rok = 0, miesiac = 0, dzien = 0;
        DecodeDate(Today(), rok, miesiac, dzien);
        const Variant rejestr = Value("SELECT LIST(KLUCZ) FROM DEFINICJEDOKKSIEGOWYCH WHERE TYP = 'F' AND ROK = ?",
                                      {Variant(rok)});
        for (const std::string& k : SplitString(rejestr.AsString(), ",")) {
            prawo("REJESTRY", "REJESTR_" + Trim(k), "NEW");
            prawo("FAKTURY", "FAKTURY_" + Trim(k), "NEW");
        }
        window->PozycjaMenu("actFakturowanie")->trigger();
        EXPECT_TRUE(window->OknoOtwarte("TfrmFaktury"));
        return dynamic_cast<TfrmFaktury*>(window->Okno("TfrmFaktury").data());
    }
    // The corrected invoice's lines are copied by the form's corrections;
    // while that is not there the correction stops with its message.
    // The action of the form's NFZ submenu.
    static TQelCustomAction* Nfz(TfrmFaktury* f, const char* nazwa) { return f->Akcja(nazwa); }
    // The file action through its save dialog: the folder chosen and the
    // name typed.
    static void ZapiszPlik(TQelCustomAction* akcja, const std::string& plik)
    {
        bool otwarty = false;
        qeltest::WhenModal([&](QWidget* widget) {
            auto* d = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(d, nullptr);
            otwarty = true;
            d->setDirectory(QString::fromStdString(std::filesystem::path(plik).parent_path().string()));
            if (auto* nazwa = d->findChild<QLineEdit*>("fileNameEdit"))
                nazwa->setText(QString::fromStdString(std::filesystem::path(plik).filename().string()));
            static_cast<QDialog*>(d)->accept();
        });
        akcja->trigger();
        EXPECT_TRUE(otwarty);
    }

    // The dialog of the kind opened by the form's action; `w` acts on it.
    void Dialog(TQelCustomAction* akcja, const std::function<void(TdlgFakturyNFZ&)>& w)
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
    // A field of the form's line of that row (counted from 0), as text.
    static std::string Komorka(TfrmFaktury* f, int wiersz, const char* kolumna)
    {
        TQelClientDataSet& s = f->SpecyfikacjaFaktury();
        const int biezacy = s.RecNo();
        s.SetRecNo(wiersz + 1);
        const std::string w = FieldTextIfPresent(s, kolumna);
        s.SetRecNo(biezacy);
        return w;
    }
    static TQelButtonedEdit* Produkt(TfrmFaktury* f) { return f->findChild<TQelButtonedEdit*>("edPRODUKT_UMOWY"); }
    static TQelButtonedEdit* Swiadczenie(TfrmFaktury* f)
    {
        return f->findChild<TQelButtonedEdit*>("edSWIADCZENIE");
    }
    static int Linie(TfrmFaktury* f)
    {
        TQelClientDataSet& s = f->SpecyfikacjaFaktury();
        return s.Active() ? s.RecordCount() : 0;
    }
    static void WybierzLinie(TfrmFaktury* f, int wiersz)
    {
        f->SpecyfikacjaFaktury().SetRecNo(wiersz + 1);
        f->UpdateFormState();
    }
};

// "Fakturowanie" opens "Wystawianie faktur" over the office's finance context
// on the unit's register, keeping the caller's patient and firm; its NFZ
// contract and JPK tabs are pictured on the invoice made.
TEST_F(FakturyNfzNaDemo, InvoicingOpensTheSalesForm)
{
    TfrmFaktury* f = Faktury();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle().toStdString(), "Wystawianie faktur");
    EXPECT_EQ(f->objFinanse(), &obj->objFinanse());
    EXPECT_TRUE(f->BezCzyszczeniaPacjentaFirmy());
    EXPECT_GT(f->DefinicjaDokKsiegowego(), 0);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(qeltest::OffScreen(f), QStringList());
    Answer({true}, true);
    Dialog(f->Akcja("actFakturyNFZ"), [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.btnOK->click();
    });
    ASSERT_FALSE(f->DokumentyKsiegowe().IsEmpty());
    auto* strony = f->findChild<QTabWidget*>("pcDokument");
    ASSERT_NE(strony, nullptr);
    for (const auto& [zakladka, obraz] : {std::pair{"tabUmowaNfz", "frmFaktury_UmowaNFZ.png"},
                                          std::pair{"tabKlasyfikacjaJpk", "frmFaktury_KlasyfikacjaJPK.png"}}) {
        QWidget* w = f->findChild<QWidget*>(zakladka);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(strony->isTabVisible(strony->indexOf(w))) << zakladka;
        strony->setCurrentWidget(w);
        EXPECT_TRUE(qeltest::SaveScreenshot(f, obraz));
    }
}

// Every register of the form fits the office's screen; the demonstration's
// prepayment register shows the prepayment sums above the lines.
TEST_F(FakturyNfzNaDemo, EveryRegisterFitsTheOfficeScreenThePrepaymentOneWithItsSums)
{
    TfrmFaktury* f = Faktury();
    ASSERT_NE(f, nullptr);
    // The user works in the form, over the office's window.
    f->activateWindow();
    QApplication::setActiveWindow(f);
    QApplication::processEvents();
    qeltest::DriverOkien d(f);
    auto* rejestry = f->findChild<QComboBox*>("Rejestr");
    ASSERT_NE(rejestry, nullptr);
    QStringList nazwy;
    for (int i = 0; i < rejestry->count(); ++i)
        nazwy << rejestry->itemText(i);
    ASSERT_TRUE(nazwy.contains("Rejestr zaliczek")) << nazwy.join(", ").toStdString();
    for (const QString& nazwa : nazwy) {
        ASSERT_TRUE(d.Choose("Rejestr", nazwa));
        EXPECT_EQ(rejestry->currentText(), nazwa);
        const bool zaliczkowy = nazwa == "Rejestr zaliczek";
        for (const char* pole : {"ZaliczkaNetto", "ZaliczkaVat", "ZaliczkaBrutto"}) {
            QWidget* w = f->findChild<QWidget*>(pole);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->isVisible(), zaliczkowy) << nazwa.toStdString() << " " << pole;
            if (zaliczkowy) {
                EXPECT_TRUE(d.Reachable(w)) << pole;
            }
        }
        EXPECT_EQ(qeltest::OffScreen(f), QStringList()) << nazwa.toStdString();
        // The window does not grow by itself when a register shows more:
        // what its controls need must fit the height it was docked with.
        EXPECT_LE(f->minimumSizeHint().height(), f->height()) << nazwa.toStdString();
        if (zaliczkowy) {
            EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmFaktury_RejestrZaliczek.png"));
        }
    }
}

TEST_F(FakturyNfzNaDemo, TheFormOpensTheDialogCreatesTheInvoiceAndItsCorrection)
{
    TfrmFaktury* f = Faktury();
    ASSERT_NE(f, nullptr);
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    EXPECT_EQ(f->Rok(), rok);
    EXPECT_EQ(f->Miesiac(), miesiac);
    // No document yet: both actions offered, the line look-ups not.
    EXPECT_TRUE(f->Akcja("actFakturyNFZ")->isEnabled());
    EXPECT_TRUE(f->Akcja("actKorektyFakturNFZ")->isEnabled());
    EXPECT_FALSE(Produkt(f)->LeftButtonVisible());
    EXPECT_EQ(Linie(f), 0);

    Answer({true}, true);
    Dialog(f->Akcja("actFakturyNFZ"), [&](TdlgFakturyNFZ& d) {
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
    TQelClientDataSet& dok = f->DokumentyKsiegowe();
    ASSERT_FALSE(dok.IsEmpty());
    const std::int64_t faktura = dok.FieldByName("KLUCZ").AsInteger();
    EXPECT_EQ(dok.FieldByName("SZABLON_RACH_NFZ").AsInteger(), 101);
    // Numbered in the register's series.
    EXPECT_FALSE(Trim(dok.FieldByName("NR_DOKUM").AsString()).empty());
    const std::string symbol = f->SymbolDokumentuKsiegowego(faktura);
    EXPECT_FALSE(symbol.empty());
    ASSERT_GT(Linie(f), 0);
    EXPECT_EQ(Komorka(f, 0, "LP"), "1");
    EXPECT_EQ(Komorka(f, 0, "AUTOMAT"), "T");
    // A generated line: the user of the demonstration may not change it.
    WybierzLinie(f, 0);
    EXPECT_TRUE(f->GetFormState("JESTNFZ"));
    EXPECT_TRUE(f->GetFormState("BLOKADAFAKTURYNFZ"));
    EXPECT_FALSE(Produkt(f)->LeftButtonVisible());
    EXPECT_FALSE(Swiadczenie(f)->LeftButtonVisible());

    // A line open to changes takes the product the look-up gives.
    Exec("UPDATE SPECYFIKACJAFAKTURY SET AUTOMAT = 'N' WHERE DOKUMENT = ? AND LP = 1", {Variant(faktura)});
    f->OdswiezDane();
    WybierzLinie(f, 0);
    EXPECT_FALSE(f->GetFormState("BLOKADAFAKTURYNFZ"));
    // Its product cleared first: the pick is offered for an empty one.
    if (Produkt(f)->RightButtonVisible())
        Produkt(f)->OnRightButtonClick(*Produkt(f));
    EXPECT_EQ(Komorka(f, 0, "PRODUKT_UMOWY"), "");
    ASSERT_TRUE(Produkt(f)->LeftButtonVisible());
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = dynamic_cast<TskProduktyNFZ*>(w);
        ASSERT_NE(sk, nullptr);
        EXPECT_EQ(sk->Warunki.Rok->GetIValue(), rok);
        ASSERT_GT(sk->Grid()->rowCount(), 0);
        sk->Grid()->setCurrentCell(0, 0);
        sk->actPobierz->trigger();
    });
    Produkt(f)->OnLeftButtonClick(*Produkt(f));
    ASSERT_NE(LastSeek().dataSet, nullptr);
    const std::string opis = LastSeek().dataSet->FieldByName("kod_prod").AsString() + " (w. " +
                             LastSeek().dataSet->FieldByName("wyroznik").AsString() +
                             "): " + LastSeek().dataSet->FieldByName("nazwa_prod").AsString();
    EXPECT_EQ(Komorka(f, 0, "PRODUKT_UMOWY"), std::to_string(LastSeek().key));
    EXPECT_EQ(Komorka(f, 0, "OPIS"), opis);
    // The line is saved as the line's save does it.
    dmSystem()->RunTransaction([&] { f->SpecyfikacjaFakturyZapisz(); });
    {
        Transaction t(dmDataBase()->Connection());
        EXPECT_EQ(QueryValue(t, "SELECT PRODUKT_UMOWY || '|' || OPIS FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? AND "
                                "LP = 1",
                             {Variant(faktura)})
                      .AsString(),
                  std::to_string(LastSeek().key) + "|" + opis);
    }

    // And its service from the services look-up.
    if (Swiadczenie(f)->RightButtonVisible())
        Swiadczenie(f)->OnRightButtonClick(*Swiadczenie(f));
    ASSERT_TRUE(Swiadczenie(f)->LeftButtonVisible());
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = dynamic_cast<TskSwiadczeniaNFZ*>(w);
        ASSERT_NE(sk, nullptr);
        ASSERT_GT(sk->Grid()->rowCount(), 0);
        sk->Grid()->setCurrentCell(0, 0);
        sk->actPobierz->trigger();
    });
    Swiadczenie(f)->OnLeftButtonClick(*Swiadczenie(f));
    ASSERT_GT(LastSeek().key, 0);
    EXPECT_EQ(Komorka(f, 0, "SWIADCZENIE"), std::to_string(LastSeek().key));
    EXPECT_EQ(Komorka(f, 0, "OPIS"), opis);
    dmSystem()->RunTransaction([&] { f->SpecyfikacjaFakturyZapisz(); });
    f->UpdateFormState();

    // The form on its NFZ invoice.
    EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmFaktury.png"));
    // The correction of last month's first template corrects the invoice.
    Answer({true}, true);
    Dialog(f->Akcja("actKorektyFakturNFZ"), [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        EXPECT_EQ(d.SzablonRachunku->GetValue(), "106/1/101");
        EXPECT_EQ(d.OpisFakturyOrg->text().toStdString(), symbol + "(rachunek: 101)");
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgFakturyNFZ_korekta.png"));
        d.btnOK->click();
        // A creation refused leaves the dialog open.
        if (d.isVisible())
            d.btnCancel->click();
    });
    EXPECT_NE(dok.FieldByName("KLUCZ").AsInteger(), faktura);
    EXPECT_EQ(Trim(dok.FieldByName("VATKOREKTA").AsString()), "T");
    EXPECT_EQ(dok.FieldByName("VATORYGKLUCZ").AsInteger(), faktura);
    EXPECT_FALSE(Trim(dok.FieldByName("NR_DOKUM").AsString()).empty());
}

// The demonstration's flat-rate product of the primary-care contract: "Tylko
// produkty rozliczane ryczałtem" bills its plan of the month on the form, and
// "F-ra uzupełniająca" loads the contract's product limits.
TEST_F(FakturyNfzNaDemo, TheFlatRateAndSupplementaryKindsBillThePlan)
{
    TfrmFaktury* f = Faktury();
    ASSERT_NE(f, nullptr);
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
    Dialog(f->Akcja("actFakturyNFZ"), [&](TdlgFakturyNFZ& d) {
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
    Dialog(f->Akcja("actFakturyNFZ"), [&](TdlgFakturyNFZ& d) {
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
    Dialog(f->Akcja("actFakturyNFZ"), [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.cbxRyczalt->setChecked(true);
        d.KapitacjaChange();
        d.Umowa->SetValue(umowa);
        d.UmowaChange();
        EXPECT_TRUE(d.acnUtworz->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(&d, "dlgFakturyNFZ_ryczalt.png"));
        d.btnOK->click();
    });
    TQelClientDataSet& dok = f->DokumentyKsiegowe();
    ASSERT_FALSE(dok.IsEmpty());
    EXPECT_EQ(dok.FieldByName("KAPITACJA").AsString(), "R");
    ASSERT_EQ(Linie(f), 1);
    EXPECT_EQ(Komorka(f, 0, "OPIS"), produkt);
    EXPECT_EQ(Komorka(f, 0, "AUTOMAT"), "T");
}

// The demonstration's declaration-settlement message of last month:
// "T=Tak - ilości" lists it, it names the primary-care contract, and the
// invoice bills its four categories of the capitation product.
TEST_F(FakturyNfzNaDemo, TheCapitationKindBillsTheMonthsMessage)
{
    TfrmFaktury* f = Faktury();
    ASSERT_NE(f, nullptr);
    std::string umowa;
    {
        Transaction t(dmDataBase()->Connection());
        umowa = QueryValue(t, "SELECT FIRST 1 U.KLUCZ || '/' || U.ANEKS FROM KOMUNIKACJANFZ K JOIN UMOWY_NFZ U ON "
                              "U.KLUCZ = K.UMOWA_NFZ WHERE K.TYP = 'Z_RDP'")
                    .AsString();
    }
    ASSERT_FALSE(umowa.empty());
    Answer({true}, true);
    Dialog(f->Akcja("actFakturyNFZ"), [&](TdlgFakturyNFZ& d) {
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
    TQelClientDataSet& dok = f->DokumentyKsiegowe();
    ASSERT_FALSE(dok.IsEmpty());
    EXPECT_EQ(dok.FieldByName("KAPITACJA").AsString(), "T");
    EXPECT_EQ(dok.FieldByName("SZABLON_RACH_NFZ").AsInteger(), 107);
    ASSERT_EQ(Linie(f), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Komorka(f, i, "AUTOMAT"), "T") << i;
    EXPECT_EQ(Komorka(f, 0, "ILOSC") + " " + Komorka(f, 1, "ILOSC") + " " +
                  Komorka(f, 2, "ILOSC") + " " + Komorka(f, 3, "ILOSC"),
              "120 840 310 12");
}

// The invoice the dialog makes on the demonstration, and its correction,
// each written to its refund bill: the file form, the schema, the header of
// the document written, and the document marked as sent.
TEST_F(FakturyNfzNaDemo, TheInvoiceMadeByTheDialogGoesToItsRefFile)
{
    TfrmFaktury* f = Faktury();
    ASSERT_NE(f, nullptr);
    const std::filesystem::path katalog =
        std::filesystem::path(::testing::TempDir()) / ("ref-demo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(katalog);
    TQelClientDataSet& dok = f->DokumentyKsiegowe();
    auto Zapisz = [&](const char* nazwa, const char* typDok) {
        const std::string plik = (katalog / nazwa).string();
        ZapiszPlik(f->Akcja("actZapiszDoXMLNFZ"), plik);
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
        std::string numer = f->SymbolDokumentuKsiegowego(dok.FieldByName("KLUCZ").AsInteger());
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
    Dialog(f->Akcja("actFakturyNFZ"), [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.btnOK->click();
    });
    ASSERT_FALSE(dok.IsEmpty());
    const std::string rachunek = Zapisz("REF_1.xml", "P");
    EXPECT_NE(rachunek.find("<pozycja><rozlicz-ilosc-poz-umowy"), std::string::npos) << rachunek;

    Answer({true}, true);
    Dialog(f->Akcja("actKorektyFakturNFZ"), [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.btnOK->click();
        // A creation refused leaves the dialog open.
        if (d.isVisible())
            d.btnCancel->click();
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
    TfrmFaktury* f = Faktury();
    ASSERT_NE(f, nullptr);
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
    TQelClientDataSet& dok = f->DokumentyKsiegowe();
    auto Zapisz = [&](const std::string& nazwa, const char* typDok) {
        const std::string plik = (katalog.path() / (nazwa + ".xml")).string();
        ZapiszPlik(f->Akcja("actZapiszDoXMLFaktureNFZ"), plik);
        std::ifstream in(plik, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string fakt = s.str();
        EXPECT_EQ(fakt.substr(0, 3), "\xEF\xBB\xBF");
        EXPECT_EQ(messageschemas::SchemaErrorsAt(std::string(QEL_SOURCE_DIR) +
                                                     "/MODULES/NFZ/faktury/tests/data/fakt_2_1_test.xsd",
                                                 fakt.substr(3)),
                  "");
        std::string numer = f->SymbolDokumentuKsiegowego(dok.FieldByName("KLUCZ").AsInteger());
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
        // The signed ones: with XAdES from its menu entry, without it by
        // its action (its entry is not offered).
        for (const auto& [akcja, koncowka] :
             {std::pair{"actZapiszDoXMLFaktureNFZPodpisana", "_podpisana.xml"},
              std::pair{"actZapiszDoXMLFaktureNFZPodpisanaxAdES", "_xades.xml"}}) {
            const std::string podpisany = (katalog.path() / (nazwa + koncowka)).string();
            ZapiszPlik(f->Akcja(akcja), podpisany);
            std::string out;
            EXPECT_EQ(RunCommand("xmlsec1 --verify --trusted-pem " + caPem + " " + podpisany + " 2>&1", &out), 0)
                << out;
        }
        return fakt;
    };

    Answer({true}, true);
    Dialog(f->Akcja("actFakturyNFZ"), [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.btnOK->click();
    });
    ASSERT_FALSE(dok.IsEmpty());
    const std::string faktura = Zapisz("FRA_1", "P");
    EXPECT_NE(faktura.find("<pozycje><dane-pozycji"), std::string::npos) << faktura;

    Answer({true}, true);
    Dialog(f->Akcja("actKorektyFakturNFZ"), [&](TdlgFakturyNFZ& d) {
        MiesiacDemo(d);
        d.btnOK->click();
        // A creation refused leaves the dialog open.
        if (d.isVisible())
            d.btnCancel->click();
    });
    Zapisz("FRA_2", "K");
    ZapomnijCert();
}

} // namespace
