// The prescriptions form in the running office on the demonstration
// database: "&Recepty" of a patient's visit opens it docked (an open one is
// only brought forward); a new Rp gets an item from the drug register, one
// from Pharmindex and a compounded drug, is saved, copied for 30 days and
// printed to the "RC1" preview. Without P1 settings the form is refused with
// the exchange module's message.
#include "QelActions.h"
#include "QelDBGrid.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelForms.h"
#include "QelUserInteraction.h"
#include "QelSecret.h"
#include "QelEncoding.h"
#include "QelProgram.h"
#include "QelText.h"
#include "RealizacjaP1.h"
#include "dSystem.h"
#include "dXMLSecure.h"
#include "support/FakeObslugaRecepty.h"
#include "support/SigningFixture.h"
#include "dE_recepta.h"
#include "dRecepty.h"
#include "dlgReceptury.h"
#include "dlgWystawioneRecepty.h"
#include "QelDialogs.h"
#include "SMSMail.h"
#include "support/SMSMailTestowy.h"
#include "support/WyszukaneReceptyP1.h"
#include "fDozodor.h"
#include "fRecepty.h"
#include "oVovarevared.h"
#include "prgDozodor.h"
#include "prnRecepty.h"
#include "sBazaLekow.h"
#include "sPharmindex.h"
#include "sProdukty.h"
#include "dProduktyMagazynu.h"
#include "QelDBGrid.h"
#include "tXML.h"
#include "support/DozodorWindowTest.h"
#include "support/ReceptyDemo.h"
#include "support/QtTestApp.h"

#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTabWidget>
#include <QTest>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <array>
#include <cstdlib>

using namespace qel;

using qel::test::Kliknij;
using qel::test::KliknijPrzycisk;
using qel::test::ReceptyDemo;

// Runs the prescriptions form in the office window and checks its captions, lists, rules and
// database rows, mostly through its actions. The shared fixture opens a visit and the form,
// scripts the user's answers and runs actions; a refusal's message is read from blad_. Tests reach
// the form's own data module to fill items and to move between prescriptions. Dialogs are handled
// by callbacks registered before the action that opens them. Calls to UpdateFormState come before
// many checks of what is enabled or visible, as those states are recomputed there.
TEST_F(ReceptyDemo, WithoutP1SettingsTheFormIsRefusedWithTheExchangeMessage)
{
    // Cleared before the visit and the form are opened; the form is then refused at opening, not
    // later at sending.
    Exec("UPDATE FIRMY SET P1_CERT_P1 = NULL, P1_HASLO = NULL");
    Wizyta();
    // A fatal assertion inside Wizyta ends just that function, so the test has to stop itself.
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(FormFactoryRegistered("TfrmRecepty"));
    // A refused opening gives a null form, with the reason left in blad_.
    EXPECT_EQ(Recepty(), nullptr);
    EXPECT_EQ(blad_, "Brak certyfikatu WS-Security lub hasła");
}

TEST_F(ReceptyDemo, NewRpWithItemsOfTheSourcesIsSavedCopiedAndPrinted)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Recepty"));
    // indexOf gives -1 for a widget that is no page, so 0 or more means the form is docked.
    EXPECT_GE(window->DockPageControl()->indexOf(f), 0);
    EXPECT_EQ(f->cbTylkoBiezacego->text(), QStringLiteral("Tylko z bieżącego dozodoru"));
    // A second "&Recepty" only brings it forward.
    EXPECT_EQ(Recepty(), f);
    // The form's own data module, so the checks below read the records the form is showing.
    TdmRecepty& dm = *f->FdmRecepty;
    // "Bieżące": the visit has none yet; "Wszystko": the demo's prescriptions of
    // the patient's earlier visits, an item of every source.
    EXPECT_EQ(dm.NaglowekRecepty.RecordCount(), 0);
    Kliknij(f->rgRecepty, "Wszystko");
    EXPECT_EQ(obj->IntOf("WarunkiReceptPacjenta"), 1);
    ASSERT_EQ(dm.NaglowekRecepty.RecordCount(), 2);
    std::vector<std::string> zrodla;
    // Needed before the loop, which has to walk the items of both headers, five in all, not those
    // of the current one.
    dm.Synchronizuj("");
    for (dm.Recepty.First(); !dm.Recepty.Eof(); dm.Recepty.Next())
        zrodla.push_back(Trim(dm.Recepty.FieldByName("TYPKODU").AsString()) + "|" +
                         (dm.Recepty.FieldByName("RECEPTURA").IsNull() ? "" : "receptura"));
    // Called with "N" once the walk is over, before the form is used further.
    dm.Synchronizuj("N");
    // Sorted so that the order of the records does not matter. The compounded item has no code
    // type and starts with "|", which sorts after the capital letters, so it comes last.
    std::sort(zrodla.begin(), zrodla.end());
    EXPECT_EQ(zrodla, (std::vector<std::string>{"BAZYL|", "MZREF|", "PHI|", "PRL|", "|receptura"}));
    Kliknij(f->rgRecepty, "Bieżące");
    EXPECT_EQ(obj->IntOf("WarunkiReceptPacjenta"), 0);
    EXPECT_EQ(dm.NaglowekRecepty.RecordCount(), 0);

    // "Nowa Rp": a header of type "8" and its first item in edit.
    ASSERT_TRUE(Wykonaj(f, "actNowaRecepta")) << Errors() << blad_;
    // Remembered now, as the copy made further on becomes a prescription of its own.
    const std::int64_t recepta = dm.NaglowekRecepty.FieldByName("KLUCZ").AsInteger();
    EXPECT_EQ(dm.NaglowekRecepty.FieldByName("TYPRECEPTY").AsString(), "8");
    EXPECT_TRUE(f->GetFormState("POZYCJAEDIT"));
    // From the register of medicinal products.
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskProduktyLecznicze*>(w);
        ASSERT_NE(sk, nullptr);
        sk->Nazwa->setText(QStringLiteral("Apap"));
        // Return in the name field starts the search, and the row count is asserted before the
        // first row is selected.
        QTest::keyClick(sk->Nazwa, Qt::Key_Return);
        ASSERT_GT(sk->DataGrid()->Model().rowCount(), 0);
        sk->DataGrid()->selectRow(0);
        sk->actPobierz->trigger();
    });
    // The new header has come with an item already in edit, so this source fills that item. The
    // two sources below run after the item has been saved and use the actN... actions, each adding
    // an item.
    f->Akcja("actProdLecz")->Execute();
    EXPECT_EQ(dm.Recepty.FieldByName("TYPKODU").AsString(), "PRL") << Errors() << blad_;
    dm.Recepty.FieldByName("DAWKOWANIE").SetAsString("1 tabl. 3 x dziennie");
    ASSERT_TRUE(Wykonaj(f, "actZapiszPozycje")) << Errors() << blad_;
    // From Pharmindex.
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskPharmindex*>(w);
        ASSERT_NE(sk, nullptr);
        sk->edNazwa->setText(QStringLiteral("paramed"));
        sk->SzukajNazwy();
        sk->DataGrid()->selectRow(0);
        sk->actPobierz->trigger();
    });
    ASSERT_TRUE(Wykonaj(f, "actNPharmindex")) << Errors() << blad_;
    EXPECT_EQ(dm.Recepty.FieldByName("TYPKODU").AsString(), "PHI");
    // Pictures are taken just when QEL_SCREENSHOT_DIR is set; the checks do not depend on them.
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        QApplication::processEvents();
        EXPECT_TRUE(qeltest::SaveScreenshot(f->pnlPozycja, "frmRecepty_pozycja.png"));
    }
    dm.Recepty.FieldByName("DAWKOWANIE").SetAsString("1 tabl. 2 x dziennie");
    ASSERT_TRUE(Wykonaj(f, "actZapiszPozycje")) << Errors() << blad_;
    // A compounded drug from the office's recipes.
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgReceptury*>(w);
        ASSERT_NE(d, nullptr);
        // The recipe is taken over first and the dialog accepted after it; "OK" also ends the
        // modal call.
        d->acnPobierzRecepture->trigger();
        d->btnOK->click();
    });
    ASSERT_TRUE(Wykonaj(f, "actNReceptura")) << Errors() << blad_;
    EXPECT_EQ(dm.Recepty.FieldByName("NAZWAIOPIS").AsString(), "Maść salicylowa 2%");
    dm.Recepty.FieldByName("DAWKOWANIE").SetAsString("2 x dziennie na skórę");
    ASSERT_TRUE(Wykonaj(f, "actZapiszPozycje")) << Errors() << blad_;
    // One item from each of the three sources, already in the table before anything is copied.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY WHERE RECEPTA = ?", {Variant(recepta)}).AsInteger(), 3);

    // "Kopiuj receptę (30 dni)": a new prescription of the three items.
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actKopiujRecepte30")) << Errors() << blad_;
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy kopiować wskazaną receptę ?"});
    // The copy is found as the highest key among the patient's prescriptions. If no copy were made
    // this would be the original, which the next assertion rules out.
    const std::int64_t kopia =
        Value("SELECT MAX(KLUCZ) FROM NAGLOWEKRECEPTY WHERE PACJENT = ?", {Variant(obj->Pacjent())}).AsInteger();
    ASSERT_NE(kopia, recepta);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY WHERE RECEPTA = ?", {Variant(kopia)}).AsInteger(), 3);
    // The two dates of the copy lie 30 days apart: issued on 1 March, it would be realised from 31
    // March.
    EXPECT_EQ(Value("SELECT DATEDIFF(DAY FROM DATAWYSTAWIENIA TO DATAREALIZACJI) FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?",
                    {Variant(kopia)})
                  .AsInteger(),
              30);

    // "Drukuj": the printout over the visit, on "RC1".
    ASSERT_TRUE(Wykonaj(f, "actDrukuj")) << Errors() << blad_;
    auto* prn = qobject_cast<TprnRecepty*>(OknoDrukowaniaRecept().data());
    ASSERT_NE(prn, nullptr) << Errors() << blad_;
    // The report is chosen before it is run, as the preview and the page count show what RunReport
    // prepared.
    ASSERT_TRUE(prn->SelectReport("RC1"));
    prn->RunReport();
    prn->ShowPreview();
    QApplication::processEvents();
    EXPECT_GE(prn->Prepared().PageCount(), 1) << Errors() << blad_;
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        window->DockPageControl()->setCurrentWidget(f);
        QApplication::processEvents();
        EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "frmRecepty.png"));
    }
}

// The captions of the form and its actions, as the doctor reads them.
namespace {

// The texts of a drop-down in their displayed order, so a comparison also catches an entry that
// has moved.
std::vector<std::string> Pozycje(QComboBox* c)
{
    std::vector<std::string> out;
    for (int i = 0; i < c->count(); ++i)
        out.push_back(c->itemText(i).toStdString());
    return out;
}

} // namespace

// The three drop-downs of a prescription hold the installation's
// dictionaries, and each demo item shows its payment level in "Odpłatność".
TEST_F(ReceptyDemo, TheDropDownsHoldTheirDictionariesAndTheDemoItemsShowTheirPayment)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    auto* uprawnienia = f->findChild<QComboBox*>("cbUprawnienia");
    auto* odplatnosc = f->findChild<QComboBox*>("cbOdplatnosc");
    auto* nz = f->findChild<QComboBox*>("cbNZ");
    // The drop-downs are looked up by object name, and findChild gives null for an unknown one, so
    // they are checked before use.
    ASSERT_TRUE(uprawnienia && odplatnosc && nz);
    EXPECT_EQ(Pozycje(uprawnienia),
              (std::vector<std::string>{"Brak", "IB", "IW", "ZK", "AZ", "WP", "PO", "CN", "DN", "BW", "IN", "IN-A",
                                        "IN-N", "IN-F", "IN-C", "IN-K", "IN-Z", "IN-G", "UM"}));
    EXPECT_EQ(Pozycje(odplatnosc), (std::vector<std::string>{"B", "R", "30%", "50%", "100%"}));
    EXPECT_EQ(Pozycje(nz), (std::vector<std::string>{"", "NZ"}));
    // The payers: full payment, then the NFZ branches (the demo's is 06).
    auto* platnik = f->findChild<QComboBox*>("cbKasaChorych");
    ASSERT_NE(platnik, nullptr);
    const std::vector<std::string> platnicy = Pozycje(platnik);
    // Fatal, because the copy below takes 17 entries from the start. More entries may follow; the
    // first is full payment and the next 16 are the branches.
    ASSERT_GE(platnicy.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(platnicy.begin(), platnicy.begin() + 17),
              (std::vector<std::string>{"Pełnopłatne", "Dolnośląska", "Kujawsko-Pomorska", "Lubelska", "Lubuska",
                                        "Łódzka", "Małopolska", "Mazowiecka", "Opolska", "Podkarpacka", "Podlaska",
                                        "Pomorska", "Śląska", "Świętokrzyska", "Warmińsko-Mazurska", "Wielkopolska",
                                        "Zachodniopomorska"}));
    Kliknij(f->rgRecepty, "Wszystko");
    TdmRecepty& dm = *f->FdmRecepty;
    dm.Synchronizuj("P");
    std::vector<std::string> pokazane;
    for (dm.Recepty.First(); !dm.Recepty.Eof(); dm.Recepty.Next()) {
        // Gives the drop-down the chance to follow the record before its text is read.
        QApplication::processEvents();
        // Pairs the stored code with the text shown, so "100=100%" says that code 100 appears as
        // 100%. Four of the five demo items are of that kind and one is R.
        pokazane.push_back(Trim(dm.Recepty.FieldByName("ODPLATNOSC").AsString()) + "=" +
                           odplatnosc->currentText().toStdString());
    }
    std::sort(pokazane.begin(), pokazane.end());
    EXPECT_EQ(pokazane, (std::vector<std::string>{"100=100%", "100=100%", "100=100%", "100=100%", "R=R"}));
}

// On the demo as it is made, a doctor's new e-prescription goes all the way
// to P1: the patient's insurance is confirmed on the day, the firm and the
// office are known to P1's documents, the doctor's stored certificate signs
// it; what stops it is the P1 connection itself (the demo's TLS certificate
// is in no store), told in Polish on the page of P1's errors.
TEST_F(ReceptyDemo, InTheDemoANewEPrescriptionReachesTheP1ConnectionAndIsToldWhyItStopped)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    ASSERT_TRUE(KliknijPrzycisk(f, "Nowa Rp"));
    WpiszPozycje(f);
    ASSERT_TRUE(KliknijPrzycisk(f, "Zapisz")) << Errors();
    // The label carries the current date, so the expected text is built from Today() and not
    // written out.
    EXPECT_EQ(f->lblUbezpieczenie->text(), QString::fromStdString(FormatDateTime("dd-mm-yyyy", Today()) +
                                                                  " ubezpieczenie potwierdzone"));
    Answer({true}, true);
    ASSERT_TRUE(KliknijPrzycisk(f->pnlERecepta, "Wyślij"));
    // The failed send is told as information and not as an error; the reason itself goes into
    // UWAGI.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Wystąpiły błędy przy przetwarzaniu recepty"});
    const std::string uwagi =
        Value("SELECT UWAGI FROM NAGLOWEKRECEPTY WHERE POBYT = ?", {Variant(obj->Pobyt())}).AsString();
    // Read from the firm's row, so the expected message follows the number the demo was given.
    const std::string numer = Trim(Value("SELECT P1_TLS_NUMER FROM FIRMY WHERE IDENT = 'DEMO'").AsString());
    const std::string powod =
        "Brak certyfikatu TLS o numerze " + numer + " -> recepty prawdopodobnie nie da się wysłać";
    // rfind with position 0 tests whether the text starts with "Wysyłka ". That first line is
    // skipped, and the reason is compared from the line break on.
    EXPECT_EQ(uwagi.rfind("Wysyłka ", 0), 0u) << uwagi;
    EXPECT_EQ(Trim(uwagi.substr(uwagi.find('\n'))), powod);
    f->UpdateFormState();
    EXPECT_TRUE(f->Akcja("actP1_OdczytPoBledzie")->isEnabled()) << "the read after a failed send is offered";
}

// A doctor with no stored certificate signs in the signature dialog; a
// dialog closed unsigned ends the send with the signing message, nothing sent.
TEST_F(ReceptyDemo, WithoutAStoredCertificateTheSignatureDialogIsOffered)
{
    // Cleared before the form is opened, so the send does not meet the stored certificate.
    Exec("UPDATE OSOBY SET CERT = NULL, HCERT = NULL");
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    ASSERT_TRUE(KliknijPrzycisk(f, "Nowa Rp"));
    WpiszPozycje(f);
    ASSERT_TRUE(KliknijPrzycisk(f, "Zapisz")) << Errors();
    std::string dialog;
    qeltest::WhenModal([&](QWidget* w) {
        // The class name is taken from whichever dialog appears and compared later, so a different
        // dialog is named in the failure. It includes the namespace. Rejecting it stands for
        // closing the dialog unsigned.
        dialog = w->metaObject()->className();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    Answer({true}, true);
    // True means that the button was found and pressed, not that the prescription went out; the
    // error and the empty P1_WYSLANO show that it did not.
    ASSERT_TRUE(KliknijPrzycisk(f->pnlERecepta, "Wyślij"));
    EXPECT_EQ(dialog, "qel::TdlgPodpisXML");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak/błąd podpisu"});
    EXPECT_EQ(Value("SELECT P1_WYSLANO FROM NAGLOWEKRECEPTY WHERE POBYT = ?", {Variant(obj->Pobyt())}).IsNull(), true);
}

TEST_F(ReceptyDemo, CaptionsOfTheFormAndItsActions)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    const std::pair<const char*, const char*> akcje[] = {
        {"actNowaRecepta", "Nowa Rp"},
        {"actNowaRpw", "Nowa Rpw"},
        {"actZReceptariusza", "Z receptariusza"},
        {"actPharmindex", "Z bazy Pharmindex"},
        {"actZBazyLekow", "Z bazy leków BAZYL"},
        {"actMZRefundacja", "Z wykazu leków refundowanych MZ"},
        {"actProdLecz", "Z bazy produktów leczniczych CSIOZ"},
        {"actNReceptura", "Receptura"},
        {"actOpisPharmindex", "Opis produktu z bazy Pharmindex"},
        {"actKopiujRecepte", "Kopiuj receptę"},
        {"actKopiujRecepte30", "Kopiuj receptę (30 dni)"},
        {"actKopiujRecepte60", "Kopiuj receptę (60 dni)"},
        {"actKopiujPozycje", "Kopiuj zaznaczone do bieżącej recepty"},
        {"actKopiujDoNowej", "Kopiuj zaznaczone do nowej recepty"},
        {"actOdznaczPozycje", "Usuń zaznaczenie"},
        {"actKopiujZamowienie", "Utwórz receptę z zamówienia pacjenta"},
        {"actDrukuj", "Drukuj"},
        {"actP1_wyslanieRecepty", "Wyślij receptę do systemu P1"},
        {"actP1_ponowneWyslanie", "Pobieranie danych recepty przetworzonej w P1"},
        {"actP1_OdczytPoBledzie", "Odczyt danych recepty po błędzie wysyłki"},
        {"actP1_odczytStatusow", "Odczyt statusów recepty w P1"},
        {"actAnulowanieRecepty", "Anulowanie recepty"},
        {"actP1_PokazProg", "Pokaż e-receptę w programie"},
        {"actP1_PokazPrzegladarka", "Pokaż e-receptę w przeglądarce"},
        {"actP1_Zapisz", "Zapisz e-receptę do pliku"},
        {"actP1_RZapisz", "Zapisz odpowiedź P1 do pliku"},
        {"actP1_PinDoSMS", "Wyślij PIN recepty SMS-em"},
        {"actP1_Historia", "Historia"},
    };
    // Each action is asserted to exist before its caption is read, so a renamed action stops the
    // test with its name.
    for (const auto& [nazwa, tytul] : akcje) {
        ASSERT_NE(f->Akcja(nazwa), nullptr) << nazwa;
        EXPECT_EQ(f->Akcja(nazwa)->text().toStdString(), tytul) << nazwa;
    }
    // The panel "e-recepta": its buttons over the certificate label.
    ASSERT_NE(f->pnlERecepta, nullptr);
    EXPECT_EQ(f->pnlERecepta->title(), QStringLiteral("e-recepta"));
    std::vector<std::string> przyciski;
    for (QPushButton* b : f->pnlERecepta->findChildren<QPushButton*>())
        przyciski.push_back(b->text().toStdString());
    // findChildren is walked as it comes, so the order of the buttons in the panel is compared as
    // well.
    EXPECT_EQ(przyciski, (std::vector<std::string>{"Wyślij", "Po błędzie", "Powtórz wysyłkę", "Statusy w P1", "Historia"}));
    EXPECT_EQ(f->lblCertyfikat->parentWidget(), f->pnlERecepta);
    // Both pop-up menus end with the e-prescription actions, "Historia" as
    // "Historia wystawionych recept".
    const std::vector<std::string> p1 = {"Wyślij receptę do systemu P1", "Pobieranie danych recepty przetworzonej w P1",
                                         "Odczyt danych recepty po błędzie wysyłki", "Odczyt statusów recepty w P1",
                                         "Anulowanie recepty", "Pokaż e-receptę w programie",
                                         "Pokaż e-receptę w przeglądarce", "Zapisz e-receptę do pliku",
                                         "Zapisz odpowiedź P1 do pliku", "Wyślij PIN recepty SMS-em",
                                         "Historia wystawionych recept"};
    for (QMenu* menu : {f->pmRecepty, f->pmPozycje}) {
        std::vector<std::string> teksty;
        for (QAction* a : menu->actions())
            teksty.push_back(a->text().toStdString());
        ASSERT_GE(teksty.size(), p1.size()) << menu->objectName().toStdString();
        // Compares the last 11 entries of each menu, whatever stands before them. The size check
        // above keeps the start of that range inside the list.
        EXPECT_EQ(std::vector<std::string>(teksty.end() - static_cast<std::ptrdiff_t>(p1.size()), teksty.end()), p1)
            << menu->objectName().toStdString();
    }
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Recepty"));
    EXPECT_EQ(f->rgRecepty->title(), QStringLiteral("Recepty"));
    EXPECT_EQ(f->pcNaglowek->tabText(0), QStringLiteral("Nagłówek recepty"));
    EXPECT_EQ(f->pcNaglowek->tabText(1), QStringLiteral("Błędy i ostrzeżenia systemu P1"));
    EXPECT_FALSE(f->pcNaglowek->isTabVisible(1)) << "no remarks of P1";
    // The demo's certificate, made with the demo, is valid for a year: not red.
    const TDateTime waznosc = f->FdmE_recepta->CertWSSValidDate();
    // The demo's certificate was made a little earlier than this line runs, so the date may differ
    // from a year ahead by up to one day.
    EXPECT_NEAR(waznosc, Now() + 365, 1.0);
    // The label is compared with the result of the same function on the same date, so its wording
    // may change without touching this test.
    EXPECT_EQ(f->lblCertyfikat->text().toStdString(), OpisWaznosciCertyfikatu(waznosc));
    EXPECT_EQ(f->lblCertyfikat->styleSheet(), QString());
    // Stored protected, not in clear.
    for (const char* kolumna : {"P1_CERT_P1", "P1_HASLO"})
        EXPECT_EQ(Value(std::string("SELECT ") + kolumna + " FROM FIRMY WHERE IDENT = 'DEMO'").AsString().rfind("ENC1:", 0),
                  0u)
            << kolumna;
    // The entitlement help page in the program's viewer, from memory.
    f->btnUprawnienia->click();
    QApplication::processEvents();
    auto* przegladarka = f->findChild<TtekstXML*>();
    ASSERT_NE(przegladarka, nullptr);
    const std::string strona = przegladarka->WebBrowser->toPlainText().toStdString();
    EXPECT_EQ(strona.rfind("KATEGORIE DODATKOWYCH UPRAWNIEŃ PRZYSŁUGUJĄCYCH PACJENTOM UPRZYWILEJOWANYM", 0), 0u)
        << strona;
    // Holds the place of each code in the page text, searched with a line break in front so that a
    // code inside a sentence does not count.
    std::vector<std::size_t> kolejnosc;
    for (const char* kod : {"IB -", "BW -", "IW -", "ZK -", "PO -", "AZ -", "WP -", "IN -", "S -", "C -"})
        kolejnosc.push_back(strona.find(std::string("\n") + kod));
    // Rising positions mean that the page lists the codes in this order. A missing code gives
    // npos, the largest value, which could still pass as sorted at the end; the count on the next
    // line catches it.
    EXPECT_TRUE(std::is_sorted(kolejnosc.begin(), kolejnosc.end()));
    EXPECT_EQ(std::count(kolejnosc.begin(), kolejnosc.end(), std::string::npos), 0);
    przegladarka->close();

    // Closing writes the list filter back to the visit context; the next
    // opening shows it.
    Kliknij(f->rgRecepty, "Za okres");
    EXPECT_TRUE(f->DataOd->isVisibleTo(f));
    ASSERT_NE(f->actKoniec, nullptr);
    // A QPointer turns null when its object is destroyed, which shows that closing releases the
    // form. From then on f dangles until it is assigned again below.
    QPointer<TfrmRecepty> zamkniety = f;
    f->actKoniec->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(zamkniety.isNull()) << "released when closed";
    // The stored filter is the index of the choice: 0 "Bieżące", 1 "Wszystko", 2 "Za okres".
    EXPECT_EQ(obj->IntOf("WarunkiReceptPacjenta"), 2);
    f = Recepty();
    ASSERT_NE(f, nullptr) << blad_;
    EXPECT_EQ(f->rgRecepty->ItemIndex(), 2);
    EXPECT_TRUE(f->DataOd->isVisibleTo(f));
    Kliknij(f->rgRecepty, "Bieżące");

    // The rights follow the kind of unit the form is opened for (the demo
    // doctor has the office's only), and so does the unit check box.
    struct Jednostka {
        const char* rodzaj;
        const char* tytul;   // null: refused
    };
    for (const Jednostka& j : {Jednostka{"G", "Tylko z bieżącego dozodoru"}, Jednostka{"O", nullptr},
                               Jednostka{"Z", nullptr}, Jednostka{"I", nullptr},
                               Jednostka{"X", "Tylko z bieżącej jednostki"}}) {
        FormRef<TqelForm> inny;
        // OtworzOsobno gives the refusal's text, or an empty string when the form opened. It opens
        // into a reference of its own, apart from the docked form.
        const std::string blad = OtworzOsobno(inny, j.rodzaj);
        if (!j.tytul) {
            // The refusal names the current NazwaDozodoru, and nothing was created, so there is
            // nothing to release before the next kind.
            EXPECT_EQ(blad, "Brak uprawnień - " + obj->TextOf("NazwaDozodoru")) << j.rodzaj;
            EXPECT_EQ(inny.data(), nullptr) << j.rodzaj;
            continue;
        }
        EXPECT_EQ(blad, "") << j.rodzaj;
        ASSERT_NE(inny.data(), nullptr) << j.rodzaj;
        EXPECT_EQ(qobject_cast<TfrmRecepty*>(inny.data())->cbTylkoBiezacego->text().toStdString(), j.tytul)
            << j.rodzaj;
        // Released inside the loop, so the next kind of unit opens a new form.
        ReleaseForm(inny);
    }
}

// The drug sources offered by the default drug database ("TypBazyLekow").
TEST_F(ReceptyDemo, SourcesOfferedByTheDefaultDrugDatabase)
{
    Wizyta();
    if (HasFatalFailure())
        return;
    const std::vector<std::string> wszystkie{"Z receptariusza", "Z bazy Pharmindex", "Z bazy leków BAZYL",
                                             "Z wykazu leków refundowanych MZ", "Z bazy produktów leczniczych CSIOZ"};
    const std::vector<std::string> bezRejestrow{"Z receptariusza", "Z bazy Pharmindex",
                                                "Z bazy produktów leczniczych CSIOZ"};
    const std::vector<std::string> zawsze{"Z bazy Pharmindex", "Z bazy produktów leczniczych CSIOZ"};
    struct Przypadek {
        const char* typ;
        std::vector<std::string> zrodla;
    };
    auto teksty = [](QMenu* menu) {
        std::vector<std::string> out;
        for (QAction* a : menu->actions())
            out.push_back(a->text().toStdString());
        return out;
    };
    // Five values give three sets: 0 and 1 offer all five sources, 3 drops BAZYL and the MZ list,
    // and 2 and 4 leave Pharmindex and the CSIOZ register.
    for (const Przypadek& p : {Przypadek{"0", wszystkie}, Przypadek{"1", wszystkie}, Przypadek{"2", zawsze},
                               Przypadek{"3", bezRejestrow}, Przypadek{"4", zawsze}}) {
        // Written before the form is opened, and each value gets a form of its own to read it.
        window->Program().ProgramVariables().WriteAsString("Domyslne", "TypBazyLekow", p.typ);
        FormRef<TqelForm> okno;
        EXPECT_EQ(OtworzOsobno(okno, "G"), "") << p.typ;
        auto* f = qobject_cast<TfrmRecepty*>(okno.data());
        ASSERT_NE(f, nullptr) << p.typ;
        EXPECT_EQ(teksty(f->btnZrodla->menu()), p.zrodla) << p.typ;
        // The "Nowa" menu holds two fixed entries followed by the sources of the other menu in the
        // same order.
        std::vector<std::string> nowa{"Nowa", "Receptura"};
        nowa.insert(nowa.end(), p.zrodla.begin(), p.zrodla.end());
        EXPECT_EQ(teksty(f->btnNowa->menu()), nowa) << p.typ;
        ReleaseForm(okno);
    }
}

// Questions, refusals of the prescriptions module, the paper number, the
// online order, the formulary stand-in and the Rpw's copies.
TEST_F(ReceptyDemo, QuestionsRefusalsNumbersAndTheOnlineOrder)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    TdmRecepty& dm = *f->FdmRecepty;
    // What this visit holds (the demo patient has prescriptions of earlier visits).
    auto ile = [&](const char* sql) { return Value(sql, {Variant(obj->Pobyt())}).AsInteger(); };
    const char* pozycje = "SELECT COUNT(*) FROM RECEPTY R JOIN NAGLOWEKRECEPTY H ON H.KLUCZ = R.RECEPTA "
                          "WHERE H.POBYT = ?";
    const char* naglowki = "SELECT COUNT(*) FROM NAGLOWEKRECEPTY WHERE POBYT = ?";

    // No issuing doctor: the module refuses the header, nothing is written.
    const std::int64_t lekarz = dm.Lekarz;
    dm.Lekarz = 0;
    EXPECT_FALSE(Wykonaj(f, "actNowaRecepta"));
    EXPECT_EQ(blad_, "Brak danych o lekarzu");
    EXPECT_EQ(ile(naglowki), 0);
    dm.Lekarz = lekarz;

    ASSERT_TRUE(Wykonaj(f, "actNowaRecepta")) << blad_;
    // Bad items: the module's message, nothing written, the edit stays.
    struct Zle {
        const char* nazwa;
        const char* ilosc;
        const char* dawkowanie;
        const char* komunikat;
    };
    // The first case has an amount that is no number, the second has a good amount but neither
    // name nor dosage. They run on one item that stays in edit, so each case sets the three fields
    // anew.
    for (const Zle& z : {Zle{"Lek", "dwa", "1 x 1", "Brak ilości lub podana wartość nie jest liczbą"},
                         Zle{"", "1", "", "Brak danych dla pozycji recepty"}}) {
        dm.Recepty.FieldByName("NAZWAIOPIS").SetAsString(z.nazwa);
        dm.Recepty.FieldByName("ILOSC").SetAsString(z.ilosc);
        dm.Recepty.FieldByName("DAWKOWANIE").SetAsString(z.dawkowanie);
        EXPECT_FALSE(Wykonaj(f, "actZapiszPozycje")) << z.komunikat;
        EXPECT_EQ(blad_, z.komunikat);
        EXPECT_TRUE(f->GetFormState("POZYCJAEDIT")) << z.komunikat;
        // The refused text is still in the record, left for the user to correct.
        EXPECT_EQ(dm.Recepty.FieldByName("ILOSC").AsString(), z.ilosc);
        EXPECT_EQ(ile(pozycje), 0) << z.komunikat;
    }
    // Five items, then a sixth is refused.
    for (int i = 1; i <= 5; ++i) {
        // The first item came with the header and is still in edit after the two refusals, so a
        // new one is asked for from the second on.
        if (i > 1) {
            ASSERT_TRUE(Wykonaj(f, "actNowaPozycja")) << blad_;
        }
        dm.Recepty.FieldByName("NAZWAIOPIS").SetAsString("Lek " + std::to_string(i));
        dm.Recepty.FieldByName("ILOSC").SetAsString("1");
        dm.Recepty.FieldByName("DAWKOWANIE").SetAsString("1 x 1");
        ASSERT_TRUE(Wykonaj(f, "actZapiszPozycje")) << blad_;
    }
    // The limit is met when a sixth item is asked for, before there is anything to save.
    EXPECT_FALSE(Wykonaj(f, "actNowaPozycja"));
    EXPECT_EQ(blad_, "Recepta może mieć maksymalnie 5 pozycji");
    EXPECT_EQ(ile(pozycje), 5);
    // The realisation date of an Rp is writable while no item is edited.
    auto* realizacja = f->findChild<QAbstractSpinBox*>("edDataRealizacji");
    ASSERT_NE(realizacja, nullptr);
    f->UpdateFormState();
    EXPECT_TRUE(realizacja->isEnabled());

    // A question answered No ends the action silently.
    const std::pair<const char*, const char*> pytania[] = {
        {"actUsunPozycje", "Czy usunąć pozycję recepty ?"},
        {"actKopiujRecepte30", "Czy kopiować wskazaną receptę ?"},
    };
    for (const auto& [akcja, pytanie] : pytania) {
        Answer({false}, false);
        // The result is not looked at; what counts is that the question was put, no error was told
        // and the counts stayed at five items and one header.
        Wykonaj(f, akcja);
        EXPECT_EQ(interaction->questions, std::vector<std::string>{pytanie}) << akcja;
        EXPECT_TRUE(interaction->errors.empty()) << akcja;
        EXPECT_EQ(ile(pozycje), 5) << akcja;
        EXPECT_EQ(ile(naglowki), 1) << akcja;
    }

    // From the doctor's formulary: the warehouse's product look-up over the
    // office's drugs, its formulary column titled with the doctor's name.
    std::string tytul;
    qeltest::WhenModal([&](QWidget* w) {
        auto* sk = qobject_cast<TskProdukty*>(w);
        ASSERT_NE(sk, nullptr);
        // The title is taken from a visible column alone, so a hidden formulary column leaves
        // tytul empty and the comparison below fails.
        for (const TQelGridColumn& c : sk->DataGrid()->Model().Columns())
            if (c.FieldName == "WReceptariuszuOsoby" && c.Visible)
                tytul = c.Title;
        // Locate moves the product list to the wanted drug, and actPobierz takes the record it
        // stands on.
        ASSERT_TRUE(sk->dmProduktyMagazynu()->WykazProduktow.Locate("NAZWA_HANDLOWA", {Variant("Ketonal")}));
        sk->actPobierz->trigger();
    });
    ASSERT_TRUE(Wykonaj(f, "actZReceptariusza")) << Errors() << blad_;
    TQelProgram* program = TQelProgram::Current();
    ASSERT_NE(program, nullptr);
    // First name, a space, the first letter of the last name and a full stop.
    EXPECT_EQ(tytul, program->UserFirstName() + " " + LeftChars(program->UserLastName(), 1) + ".");
    EXPECT_EQ(Trim(dm.Recepty.FieldByName("KOD_KRESKOWY").AsString()), "5909990000011");
    // The picked drug is dropped again, because the visit's prescription already holds five items.
    ASSERT_TRUE(Wykonaj(f, "actAnulujPozycje")) << Errors() << blad_;

    // The paper number from the doctor's pool, and its removal.
    Exec("INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, DATA, POCZATEK) "
         "VALUES (100, '07', ?, 100, 200, 100, '2026-01-01', '02')",
         {Variant(dm.Lekarz)});
    f->UpdateFormState();
    EXPECT_TRUE(f->btnPobierzNumer->isVisible());
    EXPECT_FALSE(f->btnUsunNumer->isVisible());
    Answer({true}, true);
    // Run directly, not through Wykonaj, with the answer scripted beforehand. Afterwards the two
    // number buttons swap: the one to take a number hides and the one to remove it shows.
    ASSERT_TRUE(f->Akcja("actPobierzNumer")->Execute()) << Errors();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy pobrać numer recepty ?"});
    const std::int64_t recepta = dm.NaglowekRecepty.FieldByName("KLUCZ").AsInteger();
    const std::string numer =
        Value("SELECT NUMER FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(recepta)}).AsString();
    EXPECT_EQ(numer.size(), 22u) << numer;
    f->UpdateFormState();
    EXPECT_FALSE(f->btnPobierzNumer->isVisible());
    EXPECT_TRUE(f->btnUsunNumer->isVisible());
    Answer({true}, true);
    ASSERT_TRUE(f->Akcja("actUsunNumer")->Execute()) << Errors();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć numer recepty ?"});
    // Either NULL or an empty string counts as removed.
    EXPECT_TRUE(Value("SELECT NUMER FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(recepta)}).IsNull() ||
                Value("SELECT NUMER FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(recepta)}).AsString().empty());

    // The patient's online order: offered only for the patient who placed it.
    obj->FieldByName("Recepta_pozycje").SetAsString(
        R"([{"NAZWAIOPIS": "Lek z portalu", "ILOSC": "2", "DAWKOWANIE": "1 x 1", "ODPLATNOSC": "B"}])");
    // A key that is one off the current patient's stands for an order placed by somebody else; the
    // action has to stay disabled.
    obj->FieldByName("Recepta_pacjent").SetAsInteger(obj->Pacjent() + 1);
    f->UpdateFormState();
    EXPECT_FALSE(f->Akcja("actKopiujZamowienie")->isEnabled());
    obj->FieldByName("Recepta_pacjent").SetAsInteger(obj->Pacjent());
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actKopiujZamowienie")) << blad_ << Errors();
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy utworzyć receptę na podstawie zamówienia pacjenta ?"});
    // The order makes a second header beside the five-item prescription and is not added to it.
    EXPECT_EQ(ile(naglowki), 2);
    // The order's "B" is stored as code 100, the one the drop-down shows as 100%.
    EXPECT_EQ(Value("SELECT ODPLATNOSC FROM RECEPTY WHERE NAZWAIOPIS = 'Lek z portalu'").AsString(), "100");
    // A malformed order creates nothing.
    obj->FieldByName("Recepta_pozycje").SetAsString(R"({"NAZWAIOPIS": "x"})");
    Answer({true}, true);
    // The text is valid JSON, but a single object where the accepted order was an array. It is
    // refused before a header is written, so the count stays at 2.
    EXPECT_FALSE(Wykonaj(f, "actKopiujZamowienie"));
    EXPECT_EQ(blad_, "Niepoprawne zamówienie pacjenta");
    EXPECT_EQ(ile(naglowki), 2);

    // An Rpw is not copied for 30 or 60 days.
    ASSERT_TRUE(Wykonaj(f, "actNowaRpw")) << blad_;
    dm.Recepty.FieldByName("NAZWAIOPIS").SetAsString("Morphini sulfas");
    dm.Recepty.FieldByName("ILOSC").SetAsString("1");
    dm.Recepty.FieldByName("DAWKOWANIE").SetAsString("1 x 1");
    ASSERT_TRUE(Wykonaj(f, "actZapiszPozycje")) << blad_;
    f->UpdateFormState();
    EXPECT_TRUE(f->GetFormState("RPW"));
    EXPECT_FALSE(realizacja->isEnabled()) << "an Rpw has no realisation date";
    EXPECT_FALSE(f->Akcja("actKopiujRecepte30")->isEnabled());
    EXPECT_FALSE(f->Akcja("actKopiujRecepte60")->isEnabled());
    EXPECT_FALSE(f->Akcja("actKopiujRecepte")->isEnabled()) << "only a prescription of another visit";
}

// Earlier visits' prescriptions copied into this visit: one with an item
// lacking what P1 needs is refused, the compounded one is copied; marked
// items then go into the copy until it would pass five items.
TEST_F(ReceptyDemo, CopiesOfEarlierPrescriptionsAndOfMarkedItems)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    TdmRecepty& dm = *f->FdmRecepty;
    // Earlier visits' prescriptions have to be in the list, or Locate would not find them.
    Kliknij(f->rgRecepty, "Wszystko");
    auto naglowkiWizyty = [&] {
        return Value("SELECT COUNT(*) FROM NAGLOWEKRECEPTY WHERE POBYT = ?", {Variant(obj->Pobyt())}).AsInteger();
    };
    // Lowest and highest key are read before anything is copied; later the highest one would be
    // the copy.
    const std::int64_t pierwsza =
        Value("SELECT MIN(KLUCZ) FROM NAGLOWEKRECEPTY WHERE PACJENT = ?", {Variant(obj->Pacjent())}).AsInteger();
    const std::int64_t druga =
        Value("SELECT MAX(KLUCZ) FROM NAGLOWEKRECEPTY WHERE PACJENT = ?", {Variant(obj->Pacjent())}).AsInteger();
    ASSERT_TRUE(dm.NaglowekRecepty.Locate("KLUCZ", {Variant(pierwsza)}));
    f->UpdateFormState();
    EXPECT_FALSE(f->GetFormState("BIEZACARECEPTA"));
    EXPECT_TRUE(f->Akcja("actKopiujRecepte")->isEnabled());
    // The two kinds of copy exclude each other here: a plain copy is for another visit's
    // prescription, the 30-day one for the visit's own.
    EXPECT_FALSE(f->Akcja("actKopiujRecepte30")->isEnabled()) << "only the visit's own prescription";
    // The register's drug has no bar code: the copy is refused whole.
    Answer({true}, true);
    // One incomplete item stops the copy as a whole. The message begins with that item's
    // description, and no empty header is left in the visit.
    EXPECT_FALSE(Wykonaj(f, "actKopiujRecepte"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy kopiować wskazaną receptę ?"});
    EXPECT_EQ(blad_, "Panadol, tabl., 500 mg, opak.24 szt. -> oryginał recepty nie zawiera kompletu danych "
                     "potrzebnych do wysyłki do P1");
    EXPECT_EQ(naglowkiWizyty(), 0);
    // The compounded ointment is copied.
    ASSERT_TRUE(dm.NaglowekRecepty.Locate("KLUCZ", {Variant(druga)}));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actKopiujRecepte")) << blad_ << Errors();
    EXPECT_TRUE(interaction->infos.empty());
    // The visit had no prescription before this copy, so the query by visit finds just the copy.
    const std::int64_t kopia =
        Value("SELECT KLUCZ FROM NAGLOWEKRECEPTY WHERE POBYT = ?", {Variant(obj->Pobyt())}).AsInteger();
    EXPECT_EQ(Value("SELECT NAZWAIOPIS FROM RECEPTY WHERE RECEPTA = ?", {Variant(kopia)}).AsString(),
              "Maść salicylowa 2%");

    // The three complete items of the first prescription marked.
    auto zaznacz = [&] {
        dm.Synchronizuj("");
        const int kolumna = f->grdPozycje->ColumnByFieldName("NAZWAIOPIS");
        int zaznaczone = 0;
        for (int r = 0; r < f->grdPozycje->Model().rowCount(); ++r) {
            const std::string nazwa = f->grdPozycje->Model().DisplayText(r, kolumna);
            // Grid rows count from 0 and records from 1, so row r is record r + 1. The record is
            // needed to see which prescription the row belongs to.
            dm.Recepty.SetRecNo(r + 1);
            if (dm.Recepty.FieldByName("RECEPTA").AsInteger() != pierwsza)
                continue;
            // The name has to begin with one of the three drugs. That leaves out the item without
            // a bar code, which stopped the copy above.
            for (const char* lek : {"Ramicard", "Metformax", "Apap"})
                if (nazwa.rfind(lek, 0) == 0) {
                    // Select without a clear adds the row to those already marked.
                    f->grdPozycje->selectionModel()->select(f->grdPozycje->Model().index(r, 0),
                                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
                    ++zaznaczone;
                }
        }
        // The items are tied to a header again and the copy is made current, since marked items go
        // into the current prescription.
        dm.Synchronizuj("N");
        EXPECT_TRUE(dm.NaglowekRecepty.Locate("KLUCZ", {Variant(kopia)}));
        f->UpdateFormState();
        return zaznaczone;
    };
    ASSERT_EQ(zaznacz(), 3);
    EXPECT_EQ(f->Zaznaczone(), 3);
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actKopiujPozycje")) << blad_ << Errors();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy kopiować wskazane pozycje do bieżącej recepty ?"});
    // The copy held the ointment, and three marked items join it: 1 + 3 = 4.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY WHERE RECEPTA = ?", {Variant(kopia)}).AsInteger(), 4);
    EXPECT_EQ(f->Zaznaczone(), 0) << "the marks are cleared by the copy";
    // Again into the four: the fifth fits, the sixth not; nothing is copied.
    ASSERT_EQ(zaznacz(), 3);
    Answer({true}, true);
    // 4 + 3 = 7 would pass five. The action is refused as a whole, so the one item that still had
    // room is not left behind.
    EXPECT_FALSE(Wykonaj(f, "actKopiujPozycje"));
    EXPECT_EQ(blad_, "Recepta może mieć maksymalnie 5 pozycji");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY WHERE RECEPTA = ?", {Variant(kopia)}).AsInteger(), 4);
    // Marked again, "Usuń zaznaczenie" clears them.
    ASSERT_EQ(zaznacz(), 3);
    ASSERT_TRUE(f->Akcja("actOdznaczPozycje")->isEnabled());
    f->Akcja("actOdznaczPozycje")->trigger();
    EXPECT_EQ(f->Zaznaczone(), 0);
    EXPECT_FALSE(f->Akcja("actOdznaczPozycje")->isEnabled());
}

// A man's item marked for a pregnant woman: the module's message, nothing
// written, the edit stays with the mark.
TEST_F(ReceptyDemo, PregnancyMarkForAManIsRefused)
{
    // Opens the visit of another patient than the demo's usual one; the refusal below depends on
    // this patient not being a woman.
    Wizyta("91022867870");
    if (HasFatalFailure())
        return;
    TfrmRecepty* f = Recepty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    TdmRecepty& dm = *f->FdmRecepty;
    ASSERT_TRUE(Wykonaj(f, "actNowaRecepta")) << blad_;
    dm.Recepty.FieldByName("NAZWAIOPIS").SetAsString("Lek");
    dm.Recepty.FieldByName("DAWKOWANIE").SetAsString("1 x 1");
    f->UpdateFormState();
    // The box can be ticked for a man as well; the rule is applied when the item is saved.
    ASSERT_TRUE(f->cbCiaza->isEnabled());
    f->cbCiaza->click();
    // A click on the box goes straight into the record: "C" when ticked, blank when not.
    EXPECT_EQ(dm.Recepty.FieldByName("CIAZA").AsString(), "C");
    EXPECT_FALSE(Wykonaj(f, "actZapiszPozycje"));
    EXPECT_EQ(blad_, "Pacjent nie jest kobietą, uprawnienie dla ciąży nie przysługuje");
    EXPECT_TRUE(f->GetFormState("POZYCJAEDIT"));
    EXPECT_TRUE(f->cbCiaza->isChecked());
    // Joined to the header by visit, so the count covers this visit's items and shows that the
    // refused one was not written.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RECEPTY R JOIN NAGLOWEKRECEPTY H ON H.KLUCZ = R.RECEPTA WHERE H.POBYT = ?",
                    {Variant(obj->Pobyt())})
                  .AsInteger(),
              0);
    // Unmarked, the item is saved.
    f->cbCiaza->click();
    EXPECT_EQ(Trim(dm.Recepty.FieldByName("CIAZA").AsString()), "");
    // The test sets no ILOSC, yet the save gets past the check of the amount, so a new item starts
    // with a usable one.
    EXPECT_TRUE(Wykonaj(f, "actZapiszPozycje")) << blad_;
}
