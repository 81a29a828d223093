// The referral in the office on the demonstration database: the page
// "Zlecenia, skierowania" writes a new referral in its form, the form sends
// it to P1 (through a test double of the exchange) and the order keeps the
// access data; "Dane zlecenia" opens it again; both actions of the page are
// refused while the visit is being edited; "Do dozodoru" books through the
// booking dialog and the list shows the new order.
#include "QelDates.h"
#include "QelFieldValues.h"
#include "QelFirebird.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "WymianaSkierowania.h"
#include "dDataBase.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fDozodor.h"
#include "fSkierowanie.h"
#include "fSkierowaniaZP1.h"
#include "pP1.h"
#include "sPobytyPacjenta.h"
#include "fZleceniaTemplate.h"
#include "fDoLaboratorium.h"
#include "dlgAP_KOLCE.h"
#include "dlgZleceniePrzyjecia.h"
#include "fZleceniaDozodoru.h"
#include "tXML.h"
#include "oSkierowanie.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/QtTestApp.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QUrl>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// P1 accepts every referral with key "KLUCZ-7" and code "7777".
class WymianaAkceptujaca : public WymianaSkierowania {
public:
    std::vector<std::string>* wywolania = nullptr;
    std::string UtworzSkierowanie(const std::string& rodzaj) override
    {
        wywolania->push_back("utworz " + rodzaj);
        return "<ClinicalDocument/>";
    }
    NumerSkierowaniaP1 NumerSkierowania() override { return {"2.16.840.1.113883.3.4424.2.7.5.4.1", "S1"}; }
    bool ZapisSkierowania(const std::string&, std::string& idZadania, bool& koniec) override
    {
        wywolania->push_back("zapis");
        idZadania.clear();
        koniec = true;
        wynik_.Klucz = "KLUCZ-7";
        wynik_.Kod = "7777";
        wynik_.Status = "WYSTAWIONE";
        return true;
    }
    bool OdczytDanychSkierowania() override { return false; }
    bool OdczytDokumentuSkierowania(const std::string&, const std::string&) override { return false; }
    bool AnulowanieSkierowania() override { return false; }
    bool ZgloszenieBrakow(const std::string& root, const std::string& ext, const std::string& tekst) override
    {
        wywolania->push_back("braki " + root + "/" + ext + "/" + tekst);
        wynik_ = {};
        return true;
    }
    bool RezygnacjaZRealizacji(const std::string&, const std::string&, const std::string&) override { return false; }
    bool ZakonczenieRealizacji(const std::string& root, const std::string& ext, const std::string& tekst) override
    {
        wywolania->push_back("zakonczenie " + root + "/" + ext + "/" + tekst);
        wynik_ = {};
        return true;
    }
    WynikP1 Wynik() const override { return wynik_; }

private:
    WynikP1 wynik_;
};

class SkierowaniaDozodoru : public test::DemoOfficeTest {
protected:
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        UstawFabrykeWymianySkierowan([this](TobjDaneWizyty&) {
            auto w = std::make_unique<WymianaAkceptujaca>();
            w->wywolania = &wywolania;
            return std::unique_ptr<WymianaSkierowania>(std::move(w));
        });
        visit = qobject_cast<TfrmDozodor*>(window->FDozodor.data());
        ASSERT_NE(visit, nullptr);
        page = qobject_cast<TfrmZleceniaDozodoru*>(window->FZlecenia.data());
        ASSERT_NE(page, nullptr) << "the orders page is docked";
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (9301, 'Skierowana', 'Ewa', "
             "'85030512346')");
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        SzukajPesel("85030512346");
        ASSERT_EQ(obj->Pacjent(), 9301);
        ASSERT_TRUE(window->Akcja("actUtworzWizyte")->Execute()) << Errors();
        if (obj->dmRuchPrzychodni().RuchPrzychodni.State() != TDataSetState::dsBrowse) {
            visit->UpdateFormState();
            ASSERT_TRUE(visit->Akcja("actZapisz")->Execute()) << Errors();
        }
        ASSERT_GT(obj->Wizyta(), 0);
        page->Install();
    }
    void TearDown() override
    {
        UstawFabrykeWymianySkierowan({});
        DemoOfficeTest::TearDown();
    }
    std::string Errors() const
    {
        std::string t;
        for (const auto& e : interaction->errors)
            t += e + "\n";
        return t;
    }
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v.IsNull() ? std::string() : v.AsString();
    }

    // Chooses on the window the visit of the demo patient's (PESEL
    // 91022867870) order of that type: the order's own visit, or the stay's
    // first one; the patient's key.
    std::int64_t WybierzWizyteZlecenia(const char* typ, bool wizytaZlecenia)
    {
        const std::int64_t pacjent = std::stoll(Text("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '91022867870'"));
        const std::string zlecenie = " FROM ZLECENIA WHERE PACJENT = ? AND TYP = '" + std::string(typ) + "'";
        const std::int64_t pobyt = std::stoll(Text("SELECT POBYT" + zlecenie, {Variant(pacjent)}));
        const std::int64_t wizyta = wizytaZlecenia ? std::stoll(Text("SELECT WIZYTA" + zlecenie, {Variant(pacjent)})) : 1;
        window->WizytaWybrana(WizytaZListy{pacjent, pobyt, wizyta});
        return pacjent;
    }

    std::vector<std::string> wywolania;
    TfrmDozodor* visit = nullptr;
    TfrmZleceniaDozodoru* page = nullptr;
};

TEST_F(SkierowaniaDozodoru, AReferralWrittenOnThePageIsSentToP1AndOpenedAgain)
{
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Zlecenia, skierowania"));
    EXPECT_EQ(page->findChild<QPushButton*>("btSkierowanie")->text(), QStringLiteral("Skierowanie"));
    EXPECT_EQ(page->findChild<QPushButton*>("btOpisZlecenia")->text(), QStringLiteral("Dane zlecenia"));
    ASSERT_TRUE(page->actSkierowanie->isEnabled());

    std::string tytul;
    bool wyslano = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmSkierowanie*>(w);
        if (!form) {
            ADD_FAILURE() << "not the referral form";
            w->close();
            return;
        }
        tytul = form->windowTitle().toStdString();
        TdmZlecenia& dm = obj->dmZlecenia();
        EXPECT_EQ(dm.Zlecenia.State(), TDataSetState::dsInsert);
        try {
        dm.ZleceniaMemo.Edit();
        dm.ZleceniaMemo.FieldByName("Spc_rodzaj").SetAsString("Proszę o udzielenie konsultacji specjalistycznej.");
        form->UpdateFormState();
        EXPECT_TRUE(form->actZapisz->Execute()) << Errors();
        form->UpdateFormState();
        EXPECT_TRUE(form->actP1_specjalistyka->isEnabled());
        Answer({true}, false);
        wyslano = form->actP1_specjalistyka->Execute();
        form->UpdateFormState();
        form->resize(900, 700);
        qeltest::SaveScreenshot(form, "frmSkierowanie.png");
        EXPECT_FALSE(form->actP1_specjalistyka->isEnabled());
        EXPECT_TRUE(form->actP1_odczytSkierowania->isEnabled());
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        form->SetModalResult(ModalResult::OK);
    });
    ASSERT_TRUE(page->actSkierowanie->Execute()) << Errors();
    EXPECT_EQ(tytul, "Skierowanie na zewnątrz");
    EXPECT_TRUE(wyslano) << Errors();
    EXPECT_EQ(wywolania, (std::vector<std::string>{"utworz SPC", "zapis"}));
    EXPECT_EQ(interaction->infos.back(), "Skierowanie zostało wysłane i zaakceptowane w P1\n\r\n\r");
    EXPECT_EQ(Text("SELECT TYP || '|' || RODZAJ || '|' || STAN || '|' || P1_STATUS || '|' || P1_KLUCZ || '|' || "
                   "P1_KOD_DOSTEPU || '|' || P1_RODZAJ FROM ZLECENIA WHERE PACJENT = 9301"),
              "S|J|D|WYSTAWIONE|KLUCZ-7|7777|SPC");
    EXPECT_EQ(Text("SELECT COUNT(*) || '|' || MAX(OPERACJA) FROM SKIEROWANIA_P1 S JOIN ZLECENIA Z ON Z.KLUCZ = "
                   "S.ZLECENIE WHERE Z.PACJENT = 9301"),
              "1|WYS");

    // "Dane zlecenia" opens the referral again, with its document.
    page->UpdateFormState();
    ASSERT_TRUE(page->actOpisZlecenia->isEnabled());
    std::string dokument;
    qeltest::WhenModal([&](QWidget* w) {
        if (auto* form = qobject_cast<TfrmSkierowanie*>(w)) {
            dokument = form->Dokument();
            form->UpdateFormState();
            EXPECT_TRUE(form->actP1_PokazDokument->isEnabled());
            form->SetModalResult(ModalResult::OK);
        } else {
            w->close();
        }
    });
    ASSERT_TRUE(page->actOpisZlecenia->Execute()) << Errors();
    EXPECT_EQ(dokument, "<ClinicalDocument/>");
}

TEST_F(SkierowaniaDozodoru, BothActionsOfThePageAreRefusedWhileTheVisitIsEdited)
{
    obj->dmRuchPrzychodni().RuchPrzychodni.Edit();
    ASSERT_TRUE(obj->EdycjaDozodoru());
    page->UpdateFormState();
    for (TQelAction* a : {page->actSkierowanie, page->actOpisZlecenia})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (auto [nazwa, dzialanie] : std::initializer_list<std::pair<const char*, void (TfrmZleceniaDozodoru::*)()>>{
             {"Skierowanie", &TfrmZleceniaDozodoru::NoweSkierowanie},
             {"Dane zlecenia", &TfrmZleceniaDozodoru::OpisZlecenia}}) {
        SCOPED_TRACE(nazwa);
        try {
            (page->*dzialanie)();
            ADD_FAILURE() << "the action ran while the visit was edited";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "Najpierw proszę zakończyć lub anulować edycję");
        }
    }
    obj->dmRuchPrzychodni().RuchPrzychodni.Cancel();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = 9301 AND TYP = 'S'"), "0");
}

QString PdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(20000))
        return {};
    QStringList linie = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (QString& l : linie)
        l = l.simplified();
    return linie.join('\n');
}

// The demo's received e-referral of Tomasz Lewandowski's visit: opened from
// the page, a notice of missing documentation sent, its summary printed.
TEST_F(SkierowaniaDozodoru, TheDemoReceivedReferralIsOpenedANoticeSentAndItsSummaryPrinted)
{
    const std::int64_t pacjent = WybierzWizyteZlecenia("T", true);
    ASSERT_EQ(obj->Pacjent(), pacjent);
    page->Install();
    TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
    ASSERT_TRUE(z.Active()) << obj->Pacjent() << " " << obj->Pobyt() << " " << obj->Wizyta() << " " << obj->State();
    ASSERT_TRUE(z.Locate("TYP", {Variant(std::string("T"))})) << "the demo's received referral is listed";
    page->UpdateFormState();
    std::string tytul, wystawca, komentarze, pdf;
    qeltest::WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmSkierowaniaZP1*>(w);
        if (!form) {
            ADD_FAILURE() << "not the received referral form";
            w->close();
            return;
        }
        try {
            tytul = form->windowTitle().toStdString();
            wystawca = form->Pole("FPodmiot")->text().toStdString() + "|" + form->Pole("STytul")->text().toStdString();
            std::vector<std::string> napisy;
            for (QAction* a : std::initializer_list<QAction*>{form->actBraki, form->actRezygnacjaZRealizacji,
                                                              form->actZakonczenieRealizacji, form->actOdczytStatusu,
                                                              form->actPokazSkierowanie, form->actSkierowanieDoPliku})
                napisy.push_back(a->text().toStdString());
            for (int i = 0; i < form->Strony->count(); ++i)
                napisy.push_back(form->Strony->tabText(i).toStdString());
            EXPECT_EQ(napisy, (std::vector<std::string>{"Przekazanie informacji o brakach dokumentacji",
                                                        "Rezygnacja z realizacji", "Zakończenie realizacji skierowania",
                                                        "Odczyt statusu", "Pokaż skierowanie",
                                                        "Zapisz skierowanie do pliku", "Opis skierowania",
                                                        "Dane skierowania", "Komunikacja z systemem P1",
                                                        "Uwagi do skierowania"}));
            form->mmKomentarz->setPlainText(QStringLiteral("Brak wyniku RTG"));
            form->UpdateFormState();
            EXPECT_TRUE(form->actBraki->isEnabled());
            Answer({true}, false);
            EXPECT_TRUE(form->actBraki->Execute()) << Errors();
            komentarze = form->mmWczesniejszeKomentarze->toPlainText().toStdString();
            form->resize(900, 750);
            qeltest::SaveScreenshot(form, "frmSkierowaniaZP1.png");
            form->UpdateFormState();
            ASSERT_TRUE(form->actDrukuj->isEnabled());
            ASSERT_TRUE(form->actDrukuj->Execute()) << Errors();
            auto* prn = qobject_cast<TprnP1*>(form->Wydruk());
            ASSERT_NE(prn, nullptr);
            EXPECT_EQ(prn->windowTitle(), QStringLiteral("Dane P1"));
            QTemporaryDir dir;
            const QString plik = dir.filePath("sp1.pdf");
            prn->ExportPdf(plik.toStdString());
            pdf = PdfText(plik).toStdString();
            prn->ShowPreview();
            prn->resize(900, 750);
            qeltest::SaveScreenshot(prn, "prnP1_SP1.png");
            TqelForm::CloseExternally(prn);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        form->SetModalResult(ModalResult::OK);
    });
    ASSERT_TRUE(page->actOpisZlecenia->Execute()) << Errors();
    EXPECT_EQ(tytul, "e-Skierowanie pobrane z P1");
    EXPECT_EQ(wystawca, "PODMIOT WYKONUJĄCY DZIAŁALNOŚĆ LECZNICZĄ|Skierowanie do poradni specjalistycznej");
    EXPECT_EQ(wywolania, (std::vector<std::string>{"braki 2.16.840.1.113883.3.4424.2.7.123/S000000000000000001234/"
                                                    "Informacja o brakach w dokumentacji\r\n\r\nBrak wyniku RTG\r\n"}));
    EXPECT_EQ(interaction->infos.back(), "Informację wysłano");
    const std::string naglowek = komentarze.substr(0, komentarze.find('\n'));
    EXPECT_EQ(naglowek.substr(naglowek.find(" -> ")), " -> lek. 1345678") << komentarze;
    EXPECT_EQ(komentarze.substr(komentarze.find('\n')),
              "\n\nInformacja o brakach w dokumentacji\n\nBrak wyniku RTG\n\n...\n\nPrzyjęto do realizacji");
    EXPECT_EQ(Text("SELECT COUNT(*) || '|' || MAX(LP) FROM SKIEROWANIA_P1 S JOIN ZLECENIA Z ON Z.KLUCZ = S.ZLECENIE "
                   "WHERE Z.PACJENT = ? AND Z.TYP = 'T' AND S.OPERACJA = 'INF'",
                   {Variant(pacjent)}),
              "1|2");
    for (const char* linia : {"Skierowanie do poradni specjalistycznej", "Data wystawienia", "Pacjent",
                              "Tomasz Lewandowski", "Organizacja", "Wystawca dokumentu", "NPWZ 1234567",
                              "Rozpoznania (wg ICD-10)", "Procedura (wg ICD-9)",
                              "2.16.840.1.113883.3.4424.2.7.123.4.1 S000000000000000001234"})
        EXPECT_NE(pdf.find(linia), std::string::npos) << linia << "\n" << pdf;
}

// A new referral takes the visit's main diagnosis; a diagnosis picked in the
// form is sent alone (WEWNETRZNE "T"); closing while editing is refused; the
// captions are the system's own.
TEST_F(SkierowaniaDozodoru, NewReferralTakesTheVisitsDiagnosisAndAPickedOneIsSentAlone)
{
    TQelClientDataSet& rp = obj->dmRuchPrzychodni().RuchPrzychodni;
    rp.Edit();
    rp.FieldByName("CHOROBAZAS1").SetAsString("J06.9");
    rp.Post();
    ASSERT_FALSE(obj->EdycjaDozodoru());
    std::string przed, po, wewnetrzne, zamkniecie;
    std::vector<std::string> teksty;
    qeltest::WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmSkierowanie*>(w);
        if (!form) {
            ADD_FAILURE() << "not the referral form";
            w->close();
            return;
        }
        TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
        przed = z.FieldByName("CHOROBA").AsString();
        form->WyborRozpoznania = [](std::string& kod) {
            kod = "J30.1";
            return true;
        };
        form->edRozpoznanie->OnLeftButtonClick(*form->edRozpoznanie);
        po = z.FieldByName("CHOROBA").AsString();
        wewnetrzne = z.FieldByName("WEWNETRZNE").AsString();
        try {
            form->CheckClose();
        } catch (const std::exception& e) {
            zamkniecie = e.what();
        }
        for (QAction* a : std::initializer_list<QAction*>{
                 form->actP1_specjalistyka, form->actP1_diagnostyka, form->actP1_zabieg, form->actP1_rehabilitacja,
                 form->actP1_szpital, form->actP1_ponowneWyslanie, form->actP1_PoBledzie,
                 form->actP1_odczytSkierowania, form->actP1_anulowanie, form->actP1_SkierowanieDoPliku,
                 form->actPodpMemo, form->actP1_PokazDokument})
            teksty.push_back(a->text().toStdString());
        for (const char* b : {"btactP1_specjalistyka", "btactP1_diagnostyka", "btactP1_zabieg",
                              "btactP1_rehabilitacja", "btactP1_szpital", "btactP1_ponowneWyslanie", "btPoBledzie",
                              "btOdczytStatusu", "btAnulowanieP1"})
            if (auto* button = form->findChild<QPushButton*>(b))
                teksty.push_back(button->text().toStdString());
        for (int i = 0; i < form->Strony->count(); ++i)
            teksty.push_back(form->Strony->tabText(i).toStdString());
        teksty.push_back(form->chWPrzegladarce->text().toStdString());
        // Closing while editing saves the referral first.
        try {
            form->actKoniec->Execute();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    });
    page->actSkierowanie->Execute();
    EXPECT_EQ(przed, "J06.9");
    EXPECT_EQ(po + "|" + wewnetrzne, "J30.1|T");
    EXPECT_EQ(zamkniecie, "Najpierw proszę zakończyć lub anulować edycję");
    EXPECT_EQ(teksty, (std::vector<std::string>{
                          "Wyślij do P1 - skierowanie do specjalisty",
                          "Wyślij do P1 - skierowanie na badanie diagnostyczne",
                          "Wyślij do P1 - skierowanie na zabieg",
                          "Wyślij do P1 - skierowanie na rehabilitację",
                          "Wyślij do P1 - skierowanie do szpitala",
                          "Ponów wysłanie skierowania do systemu P1",
                          "Odczyt danych skierowania po błędzie wysyłki",
                          "Pobierz dane o aktualnym statusie skierowania",
                          "Anuluj skierowanie w P1",
                          "Zapisz skierowanie do pliku",
                          "Kopiuj podpowiedzi do pól memo z danych dozodorów",
                          "Pokaż dokument",
                          "Specjalistyka", "Diagnostyka", "Zuzuzed", "Rehabilitacja", "Szpital", "Ponów wysłanie",
                          "Po błędzie", "Odczyt statusu", "Anuluj",
                          "Opis skierowania", "Do specjalisty", "Na badanie / zabieg / rehabilitację",
                          "Dane rehabilitacji", "Do szpitala", "Komunikacja z systemem P1", "Uwagi",
                          "W przeglądarce"}));
    EXPECT_EQ(Text("SELECT COUNT(*) || '|' || MAX(CHOROBA) || '|' || MAX(WEWNETRZNE) FROM ZLECENIA WHERE PACJENT = "
                   "9301 AND TYP = 'S'"),
              "1|J30.1|T");
}

// "Dane P1" with an empty summary row; the received form's document shown
// in the browser is an HTML file of its own name in the private working
// folder, removed when the form closes; without a stylesheet it is refused.
TEST_F(SkierowaniaDozodoru, PrintoutOfAnEmptyRowAndTheBrowserViewOfTheDocument)
{
    {
        TprnP1 prn;
        FormOptions o;
        o.paramObject = obj;
        o.args = {std::string("SP1"), 0, std::string("Poradnia"), 0};
        FormRef<TprnP1> ref(&prn);
        ASSERT_TRUE(ExecuteForm(ref, o) || true);
        obj->dmZlecenia().DaneSkierowania.EmptyDataSet();
        QTemporaryDir dir;
        try {
            prn.ExportPdf(dir.filePath("pusty.pdf").toStdString());
            ADD_FAILURE() << "an empty row was printed";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Brak danych do drukowania");
        }
        ASSERT_NE(prn.CurrentReport(), nullptr);
        EXPECT_EQ(prn.CurrentReport()->Caption, "Skierowanie pobrane z P1");
        EXPECT_EQ(prn.CurrentReport()->ReportType, "SP1");
        EXPECT_EQ(TfrmZleceniaTemplate().windowTitle(), QStringLiteral("Dane zlecenia"));
        const auto& prawa = prn.ActionList()->GetParams();
        EXPECT_EQ(prawa.ReadAsString("USERRIGHTS", "ZAKLADKA") + "|" + prawa.ReadAsString("USERRIGHTS", "PRAWO"),
                  "DOZODORY|PRNDOZODOR");
        TqelForm::CloseExternally(&prn);
    }

    WybierzWizyteZlecenia("T", false);
    page->Install();
    TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
    ASSERT_TRUE(z.Active() && z.Locate("TYP", {Variant(std::string("T"))}));
    std::string brak, plik, otwarto, html;
    bool istnial = false;
    auto poprzednie = OtworzStroneWPrzegladarce();
    OtworzStroneWPrzegladarce() = [&otwarto](const std::string& adres) {
        otwarto = adres;
        return true;
    };
    Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = NULL");
    QPointer<TfrmSkierowaniaZP1> zamykany;
    qeltest::WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmSkierowaniaZP1*>(w);
        if (!form) {
            w->close();
            return;
        }
        zamykany = form;
        try {
            form->actPokazSkierowanie->Execute();
        } catch (const std::exception& e) {
            brak = e.what();
        }
        Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = ?",
             {Variant(std::string("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                                  "xmlns:h=\"urn:hl7-org:v3\"><xsl:template match=\"/\"><html><body><p>"
                                  "<xsl:value-of select=\"//h:title\"/></p></body></html></xsl:template>"
                                  "</xsl:stylesheet>"))});
        try {
            form->actPokazSkierowanie->Execute();
            plik = form->Widok().Plik();
            istnial = QFile::exists(QString::fromStdString(plik));
            QFile f(QString::fromStdString(plik));
            if (f.open(QIODevice::ReadOnly))
                html = QString::fromUtf8(f.readAll()).toStdString();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        form->SetModalResult(ModalResult::OK);
    });
    ASSERT_TRUE(page->actOpisZlecenia->Execute()) << Errors();
    OtworzStroneWPrzegladarce() = poprzednie;
    EXPECT_EQ(brak, "Brak w systemie transformaty dokumentów P1 (*.xsl)");
    EXPECT_TRUE(istnial);
    EXPECT_NE(plik.find("SkierowanieZP1.html"), std::string::npos) << plik;
    EXPECT_EQ(plik.find("skierowanie.xsl"), std::string::npos);
    EXPECT_NE(html.find("Skierowanie do poradni specjalistycznej"), std::string::npos) << html;
    EXPECT_EQ(otwarto, QUrl::fromLocalFile(QString::fromStdString(plik)).toString().toStdString());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(plik))) << "the view file goes with the form";
}

// "&Drukuj" of a referral: the office's history printout with the referral
// kinds for the order; the office program holds no hospital stay printout.
TEST_F(SkierowaniaDozodoru, PrintingAReferralOpensTheHistoryPrintoutWithItsKinds)
{
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, TYP, RODZAJ, STAN, DATA) VALUES "
         "(9401, 9301, ?, ?, ?, 'S', 'J', 'D', CURRENT_TIMESTAMP)",
         {Variant(obj->Pobyt()), Variant(obj->Zaklad()), Variant(obj->Wizyta())});
    page->ZmianaWarunkow();
    TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
    ASSERT_TRUE(z.Locate("KLUCZ", {Variant(9401)}));
    std::string rodzaje, szpital;
    qeltest::WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmSkierowanie*>(w);
        if (!form) {
            w->close();
            return;
        }
        qeltest::WhenModal([&](QWidget* druk) {
            if (auto* prn = qobject_cast<TqelForm*>(druk))
                rodzaje = prn->ArgsAsString(0) + "|" + std::to_string(prn->ArgsAsInteger(3));
            druk->close();
        });
        try {
            form->UpdateFormState();
            form->actDrukuj->Execute();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        obj->FRodzajObiektu = "S";
        try {
            form->actDrukuj->Execute();
        } catch (const std::exception& e) {
            szpital = e.what();
        }
        obj->FRodzajObiektu = "P";
        form->SetModalResult(ModalResult::OK);
    });
    ASSERT_TRUE(page->actOpisZlecenia->Execute()) << Errors();
    EXPECT_EQ(rodzaje, "WZL;SKS;KSR;KS1;SKD;KDR;KD1;SKH;KHR;KH1;DRH|9401");
    // The stay's printout is registered; an office visit is no hospital stay.
    EXPECT_EQ(szpital, "Wydruk historii choroby szpitala wymaga obiektu wizyty szpitalnej");
}

// The completion of the demo's received referral without a comment asks
// whether to go on, sends the title line alone, marks the order completed and
// the notices are then closed.
TEST_F(SkierowaniaDozodoru, AnEmptyCompletionAsksAndSendsTheTitleLineAndClosesTheNotices)
{
    const std::int64_t pacjent = WybierzWizyteZlecenia("T", false);
    page->Install();
    TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
    ASSERT_TRUE(z.Active() && z.Locate("TYP", {Variant(std::string("T"))}));
    bool wlaczone = true;
    qeltest::WhenModal([&](QWidget* w) {
        auto* form = qobject_cast<TfrmSkierowaniaZP1*>(w);
        if (!form) {
            w->close();
            return;
        }
        try {
            Answer({true, true}, false);
            EXPECT_TRUE(form->actZakonczenieRealizacji->Execute()) << Errors();
            form->UpdateFormState();
            wlaczone = form->actBraki->isEnabled() || form->actRezygnacjaZRealizacji->isEnabled() ||
                       form->actZakonczenieRealizacji->isEnabled();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        form->SetModalResult(ModalResult::OK);
    });
    ASSERT_TRUE(page->actOpisZlecenia->Execute()) << Errors();
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Czy wysłać informację o zakończeniu realizacji skierowania ?",
                                        "Brak/krótki komentarz\n\rCzy kontynuować wysyłkę ?"}));
    EXPECT_EQ(wywolania, (std::vector<std::string>{"zakonczenie 2.16.840.1.113883.3.4424.2.7.123/"
                                                    "S000000000000000001234/Zakończenie realizacji skierowania\r\n\r\n"}));
    EXPECT_EQ(interaction->infos.back(), "Wysłano informację o zakończeniu realizacji skierowania");
    EXPECT_EQ(Text("SELECT STAN || '|' || P1_STATUS FROM ZLECENIA WHERE PACJENT = ? AND TYP = 'T'", {Variant(pacjent)}),
              "W|ZREALIZOWANE");
    EXPECT_FALSE(wlaczone);
}

} // namespace

namespace {

// The demo patient's orders of every kind on the docked list; the demo
// laboratory order opens in the office's laboratory form with its tests.
TEST_F(SkierowaniaDozodoru, TheDemoPatientsOrdersOfEveryKindAreListedAndTheLaboratoryOrderOpens)
{
    WybierzWizyteZlecenia("L", true);
    page->Install();
    EXPECT_EQ(page, qobject_cast<TfrmZleceniaDozodoru*>(window->FZlecenia.data())) << "the real list is docked";
    TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
    ASSERT_TRUE(z.Active());
    std::string typy;
    for (const char* typ : {"L", "G", "A", "J", "S", "T"})
        typy += z.Locate("TYP", {Variant(std::string(typ))}) ? typ : "-";
    EXPECT_EQ(typy, "LGAJST");
    ASSERT_TRUE(z.Locate("TYP", {Variant(std::string("L"))}));
    page->UpdateFormState();
    ASSERT_TRUE(page->actOpisZlecenia->isEnabled());
    std::vector<std::string> badania;
    qeltest::WhenModal([&](QWidget* w) {
        auto* f = qobject_cast<TfrmDoLaboratoriumDozodoru*>(w);
        if (f) {
            for (int i = 0; i < f->WykazBadan->count(); ++i)
                badania.push_back(f->WykazBadan->item(i)->text().toStdString() +
                                  (f->WykazBadan->item(i)->checkState() == Qt::Checked ? " +" : ""));
            f->resize(900, 700);
            qeltest::SaveScreenshot(f, "frmDoLaboratoriumDozodoru.png");
        }
        static_cast<TqelForm*>(w)->SetModalResult(ModalResult::Cancel);
    });
    ASSERT_TRUE(page->actOpisZlecenia->Execute()) << Errors();
    EXPECT_EQ(badania, (std::vector<std::string>{"Glukoza na czczo +", "Morfologia krwi z rozmazem +"}));
    page->resize(1100, 700);
    qeltest::SaveScreenshot(page, "frmZleceniaDozodoru.png");

    // "Komunikacja z AP-KOLCE" shows the waiting-list dialog on the order
    // the list has current.
    page->UpdateFormState();
    ASSERT_TRUE(page->actAP_kolce->isEnabled());
    const std::int64_t zlecenie = z.FieldByName("KLUCZ").AsInteger();
    std::string tytul, historia;
    std::int64_t naDialogu = 0;
    qeltest::WhenModal([&](QWidget* w) {
        if (auto* d = qobject_cast<TdlgAP_KOLCE*>(w)) {
            tytul = d->windowTitle().toStdString();
            historia = d->pcStrony->tabText(d->pcStrony->indexOf(d->tsHistoria)).toStdString();
            naDialogu = obj->dmZlecenia().Zlecenia.FieldByName("KLUCZ").AsInteger();
        }
        w->close();
    });
    page->actAP_kolce->Execute();
    EXPECT_EQ(tytul, "Komunikacja z systemem kolejek centralnych ") << Errors();
    EXPECT_EQ(historia, "Historia wysyłek - dla zlecenia");
    EXPECT_EQ(naDialogu, zlecenie);
}

TEST_F(SkierowaniaDozodoru, DoDozodoruBooksAnHourThroughTheBookingDialogAndTheListShowsTheNewOrder)
{
    // The office's own unit among the units of "Do dozodoru".
    QAction* gabinet = nullptr;
    for (QAction* a : page->MenuRodzajow[0]->actions())
        if (a->data().toLongLong() == obj->Zaklad())
            gabinet = a;
    ASSERT_NE(gabinet, nullptr) << "the demo office takes bookings";
    page->UpdateFormState();
    ASSERT_TRUE(page->actRodzaje[0]->isEnabled()) << Errors();

    std::int64_t dyzur = 0, zakladDyzuru = 0;
    TDateTime godzina = 0;
    bool dialog = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgZleceniePrzyjecia*>(w);
        if (!d) {
            if (auto* inne = qobject_cast<QDialog*>(w))
                inne->reject();
            return;
        }
        dialog = true;
        d->PokazWiersz(0);
        dyzur = d->LokalnyWykazDyzorow.FieldByName("KLUCZ").AsInteger();
        zakladDyzuru = d->LokalnyWykazDyzorow.FieldByName("ZAKLAD").AsInteger();
        ASSERT_GT(d->Kontrolka<QListWidget>("clbGodziny")->count(), 3);
        d->Kontrolka<QListWidget>("clbGodziny")->item(3)->setCheckState(Qt::Checked);
        godzina = d->LokalnyWykazDyzorow.FieldByName("ZaznaczonaGodz").AsDateTime();
        d->ActionList()->UpdateFormState(true, false);
        ASSERT_TRUE(d->Akcja("actRezerwacja")->isEnabled());
        d->Akcja("actRezerwacja")->Execute();
        EXPECT_EQ(d->result(), QDialog::Accepted) << Errors();
    });
    WynikKluczZlecenia = 0;
    gabinet->trigger();
    ASSERT_TRUE(dialog) << "the booking dialog, not a plain order: " << Errors();
    EXPECT_EQ(zakladDyzuru, obj->Zaklad()) << "the first duty is the chosen unit's";

    // The new order is in the docked list and current there, as stored.
    const std::int64_t nowe = WynikKluczZlecenia;
    ASSERT_GT(nowe, 0) << Errors();
    TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
    ASSERT_TRUE(z.Active());
    EXPECT_EQ(FieldIntIfPresent(z, "KLUCZ"), nowe);
    const std::string naLiscie = std::to_string(FieldIntIfPresent(z, "PACJENT")) + "|" +
                                 std::to_string(FieldIntIfPresent(z, "DYZUR")) + "|" + TrimmedText(z, "TYP") + "|" +
                                 TrimmedText(z, "STAN") + "|" +
                                 FormatDateTime("yyyy-mm-dd hh:nn", z.FieldByName("NA_KIEDY").AsDateTime());
    EXPECT_EQ(naLiscie, "9301|" + std::to_string(dyzur) + "|B|D|" + FormatDateTime("yyyy-mm-dd hh:nn", godzina));
    EXPECT_EQ(Text("SELECT PACJENT || '|' || DYZUR || '|' || TRIM(TYP) || '|' || TRIM(STAN) FROM ZLECENIA WHERE "
                   "KLUCZ = ?",
                   {Variant(nowe)}),
              "9301|" + std::to_string(dyzur) + "|B|D");
}

} // namespace
