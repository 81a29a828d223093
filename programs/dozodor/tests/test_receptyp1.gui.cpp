// The prescriptions form's e-prescription actions in the running office on
// the demonstration database against the loopback fake of the P1
// e-prescription service: send, queued package, statuses, cancellation,
// errors and the read-back, the document views, the PIN by SMS and the
// history of issued prescriptions, each through the form's buttons and
// actions.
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
#include "support/SmsFakes.h"
#include "dSMSMail.h"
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
#include <QMainWindow>
#include <QStatusBar>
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

namespace {

constexpr const char* kSukcesP1 = "<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>";
constexpr const char* kPozytywnyP1 = "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny";

SecretKey KluczTestowy()
{
    std::array<unsigned char, 32> b{};
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<unsigned char>(i * 5 + 3);
    return SecretKey(b);
}

// P1's reply to a package it registered at once, one document.
std::string Przyjety(const std::string& klucz, const std::string& kod, const std::string& kluczRecepty)
{
    return "<potwierdzenieOperacjiZapisu><ns2:wynikZapisuPakietuRecept><ns2:kluczPakietuRecept>" + klucz +
           "</ns2:kluczPakietuRecept><ns2:kodPakietuRecept>" + kod +
           "</ns2:kodPakietuRecept><ns2:wynikWeryfikacji><ns2:weryfikowanaRecepta><ns2:numerReceptyWPakiecie>1"
           "</ns2:numerReceptyWPakiecie><ns2:kluczRecepty>" +
           kluczRecepty + "</ns2:kluczRecepty><ns2:wynikWeryfikacjiZbioruRegul><ns2:wynikWeryfikacji>" + kPozytywnyP1 +
           "</ns2:wynikWeryfikacji><ns2:identyfikatorZbioruRegul>ZR1</ns2:identyfikatorZbioruRegul>"
           "</ns2:wynikWeryfikacjiZbioruRegul></ns2:weryfikowanaRecepta></ns2:wynikWeryfikacji>"
           "</ns2:wynikZapisuPakietuRecept></potwierdzenieOperacjiZapisu>" +
           kSukcesP1;
}

std::string Zadanie(const std::string& id)
{
    return "<potwierdzenieOperacjiZapisu><ns2:idZadania>" + id + "</ns2:idZadania></potwierdzenieOperacjiZapisu>" +
           kSukcesP1;
}

class ReceptyP1 : public ReceptyDemo {
protected:
    void SetUp() override
    {
        ReceptyDemo::SetUp();
        if (HasFatalFailure())
            return;
        const auto tls = fake.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
        store.file("tls.pem", tls.key + tls.cert);
        const SecretKey k = KluczTestowy();
        Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = '1092'",
             {Variant(ProtectSecret(wss.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", k)),
              Variant(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", k)),
              Variant(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", k))});
        // The doctor signs with the test's certificate, not the demo's.
        Exec("UPDATE OSOBY SET CERT = NULL, HCERT = NULL");
        // The demo firm's registration in P1.
        Exec("UPDATE FIRMY SET P1_OID = '000000123456', KSIEGA_REJESTROWA = '000000012345', REGON = '123456785' "
             "WHERE IDENT = 'DEMO'");
        Exec("UPDATE ZAKLADY SET TELEFON = '221234567'");
        TfrmRecepty::PrzerwaOczekiwaniaP1() = 0;
        TfrmRecepty::FabrykaWymiany() = [this]() -> std::unique_ptr<TdmE_recepta> {
            UstawieniaE_recepty u;
            static_cast<p1::UstawieniaWymianyP1&>(u) = UstawieniaWymianyProgramu(*TQelProgram::Current());
            u.uslugi.Host = fake.Host();
            u.http.CaFile = fake.Ca().CaFile();
            u.http.TimeoutMs = 10000;
            u.klucz = KluczTestowy();
            u.magazyn.katalogCertyfikatow = store.path().string();
            u.podpis = [this](const std::string&, const std::string& dokument) {
                WczytajCert(lekarz.pemBundle("OsobaHaslo1"), "OsobaHaslo1");
                return PodpiszXML(dokument, OpcjePodpisuDokumentu(0, "", false));
            };
            return std::make_unique<TdmE_recepta>(*dmSystem(), std::move(u));
        };
    }
    void TearDown() override
    {
        TfrmRecepty::PrzerwaOczekiwaniaP1() = 5000;
        ReceptyDemo::TearDown();
    }
    // A new Rp of the visit with one item of the medicinal-products
    // register, of this dosage and unit.
    std::int64_t NowaRecepta(TfrmRecepty* f, const char* dawkowanie, const char* jm)
    {
        TdmRecepty& dm = *f->FdmRecepty;
        if (!Wykonaj(f, "actNowaRecepta"))
            return 0;
        qeltest::WhenModal([&](QWidget* w) {
            auto* sk = qobject_cast<TskProduktyLecznicze*>(w);
            ASSERT_NE(sk, nullptr);
            sk->Nazwa->setText(QStringLiteral("Apap"));
            QTest::keyClick(sk->Nazwa, Qt::Key_Return);
            sk->DataGrid()->selectRow(0);
            sk->actPobierz->trigger();
        });
        f->Akcja("actProdLecz")->Execute();
        dm.Recepty.FieldByName("DAWKOWANIE").SetAsString(dawkowanie);
        dm.Recepty.FieldByName("JM").SetAsString(jm);
        if (!Wykonaj(f, "actZapiszPozycje"))
            return 0;
        return dm.NaglowekRecepty.FieldByName("KLUCZ").AsInteger();
    }
    std::string H(std::int64_t recepta, const std::string& kolumna)
    {
        const Variant v =
            Value("SELECT " + kolumna + " FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(recepta)});
        return v.IsNull() ? "<null>" : Trim(v.AsString());
    }
    // Every request the fake took was valid against the published schemas.
    void Poprawne()
    {
        for (const auto& q : fake.Requests())
            EXPECT_EQ(q.problems, std::vector<std::string>{}) << q.operation;
    }

    qel::testing::Issued wss = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
    qel::testing::Issued lekarz = [] {
        qel::testing::CertOptions o;
        o.cn = "Lekarz demonstracyjny";
        return qel::testing::Issue(o, nullptr);
    }();
    qel::test::FakeObslugaRecepty fake;
    qel::testing::TempDir store;
};

} // namespace

// Sending from the form: the item check stops a bad item before anything is
// sent; a good prescription is accepted at once, or queued and fetched on
// the second call; its statuses are read; the doctor test refuses another
// user. Each request the fake took is valid against the published schemas;
// the exchange refuses to call P1 within an open write transaction, so each
// accepted call shows none was open.
TEST_F(ReceptyP1, SendAcceptedQueuedStatusesAndTheChecksBefore)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    TdmRecepty& dm = *f->FdmRecepty;

    // An upper-case X in a three-character dosage: the check's message, no call.
    const std::int64_t zla = NowaRecepta(f, "3X1", "opk");
    ASSERT_GT(zla, 0) << Errors() << blad_;
    const std::string nazwa = Trim(dm.Recepty.FieldByName("NAZWAIOPIS").AsString());
    Answer({true}, true);
    EXPECT_FALSE(Wykonaj(f, "actP1_wyslanieRecepty"));
    EXPECT_EQ(blad_ + Errors(), std::string(kDawkowanieNxM) + " - " + nazwa);
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy wysłać receptę do systemu P1 ?"});
    EXPECT_TRUE(fake.Requests().empty());
    EXPECT_EQ(H(zla, "P1_WYSLANO"), "<null>");
    EXPECT_EQ(f->lblStatusP1->text(), QString());

    // Accepted at once.
    const std::int64_t recepta = NowaRecepta(f, "3x1", "opk");
    ASSERT_GT(recepta, 0) << Errors() << blad_;
    fake.Reply(Przyjety("PK1", "1234", "KR1"));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_wyslanieRecepty")) << Errors() << blad_;
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{std::string("Recepta została wysłana i zaakceptowana w P1") + kMessageLineBreak});
    ASSERT_EQ(fake.Requests().size(), 1u);
    EXPECT_EQ(fake.Requests()[0].operation, "zapisPakietuRecept");
    Poprawne();
    EXPECT_EQ(H(recepta, "P1_KLUCZ"), "PK1");
    EXPECT_EQ(H(recepta, "P1_KOD_DOSTEPU"), "1234");
    EXPECT_EQ(f->lblStatusP1->text(), QString()) << "cleared after the call";
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    f->UpdateFormState();
    EXPECT_FALSE(f->Akcja("actP1_wyslanieRecepty")->isEnabled());
    EXPECT_TRUE(f->Akcja("actP1_odczytStatusow")->isEnabled());
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        QApplication::processEvents();
        EXPECT_TRUE(qeltest::SaveScreenshot(f->pnlERecepta, "frmRecepty_erecepta.png"));
    }

    // Queued, and finished by the second call after the pause.
    const std::int64_t druga = NowaRecepta(f, "1 tabl. rano", "OPK");
    ASSERT_GT(druga, 0) << Errors() << blad_;
    fake.Reply(Zadanie("Z1"));
    fake.Reply(Przyjety("PK2", "5678", "KR2"));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_wyslanieRecepty")) << Errors() << blad_;
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{std::string("Recepta została wysłana i zaakceptowana w P1") + kMessageLineBreak});
    EXPECT_EQ(H(druga, "P1_KLUCZ"), "PK2");
    EXPECT_EQ(H(druga, "P1_ID_ZADANIA"), "<null>");

    // Still queued after the second call: the three lines, the task kept,
    // only the fetch offered.
    const std::int64_t trzecia = NowaRecepta(f, "2x1", "opk");
    ASSERT_GT(trzecia, 0) << Errors() << blad_;
    fake.Reply(Zadanie("Z3"));
    fake.Reply(Zadanie("Z3"));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_wyslanieRecepty")) << Errors() << blad_;
    EXPECT_EQ(interaction->infos, std::vector<std::string>{std::string("Recepta została wysłana i jest przetwarzana w P1") +
                                                           kMessageLineBreak +
                                                           "Spróbuj za chwilę (do 10 min) pobrać jej dane z P1" +
                                                           kMessageLineBreak});
    EXPECT_EQ(H(trzecia, "P1_ID_ZADANIA"), "Z3");
    f->UpdateFormState();
    EXPECT_TRUE(f->Akcja("actP1_ponowneWyslanie")->isEnabled());
    EXPECT_FALSE(f->Akcja("actP1_odczytStatusow")->isEnabled());
    fake.Reply(Przyjety("PK3", "9012", "KR3"));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_ponowneWyslanie")) << Errors() << blad_;
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy pobrać dane recepty z P1 ?"});
    EXPECT_EQ(H(trzecia, "P1_KLUCZ"), "PK3");
    ASSERT_EQ(fake.Requests().size(), 6u);
    Poprawne();

    // Another user is refused before any question.
    Exec("UPDATE NAGLOWEKRECEPTY SET LEKARZ = LEKARZ + 1000 WHERE KLUCZ = ?", {Variant(zla)});
    f->FdmRecepty->NaglowekReceptyOdswiez();
    f->FdmRecepty->NaglowekRecepty.Locate("KLUCZ", {Variant(zla)});
    f->FdmRecepty->Synchronizuj("N");
    f->UpdateFormState();
    ASSERT_TRUE(f->Akcja("actP1_wyslanieRecepty")->isEnabled());
    Answer({true}, true);
    EXPECT_FALSE(Wykonaj(f, "actP1_wyslanieRecepty"));
    EXPECT_EQ(blad_ + Errors(), "Lekarz na recepcie różny od bieżącego użytkownika");
    EXPECT_TRUE(interaction->questions.empty());
    EXPECT_EQ(fake.Requests().size(), 6u);
}

// A new Rp as the doctor makes it with the mouse and the keys: "Nowa Rp",
// the product's name and the dosage typed, "Zapisz" with the lists locked
// while editing; sent with "Wyślij". A second "Nowa Rp" cancelled with
// "Anuluj" leaves no empty prescription behind, and the form can be closed.
TEST_F(ReceptyP1, ANewPrescriptionIsSavedSentAndCancelledThroughTheFormsButtons)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    auto naglowki = [&] {
        return Value("SELECT COUNT(*) FROM NAGLOWEKRECEPTY WHERE POBYT = ?", {Variant(obj->Pobyt())}).AsInteger();
    };
    ASSERT_TRUE(KliknijPrzycisk(f, "Nowa Rp"));
    EXPECT_EQ(naglowki(), 1);
    EXPECT_FALSE(f->grdPozycje->isEnabled()) << "the lists are locked while editing";
    EXPECT_FALSE(f->CloseButton()->isEnabled());
    WpiszPozycje(f);
    if (std::getenv("QEL_SCREENSHOT_DIR")) {
        window->resize(1366, 768);
        QApplication::processEvents();
        EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "frmRecepty_nowa.png"));
    }
    ASSERT_TRUE(KliknijPrzycisk(f, "Zapisz")) << Errors();
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Value("SELECT R.NAZWAIOPIS || '/' || R.DAWKOWANIE || '/' || R.JM || '/' || R.ODPLATNOSC FROM RECEPTY R "
                    "JOIN NAGLOWEKRECEPTY N ON N.KLUCZ = R.RECEPTA WHERE N.POBYT = ?",
                    {Variant(obj->Pobyt())})
                  .AsString(),
              "Ketonal/2x1/Opk/100");
    EXPECT_TRUE(f->grdPozycje->isEnabled());
    EXPECT_TRUE(f->CloseButton()->isEnabled());

    // Sent from the panel's button.
    const std::int64_t recepta = f->FdmRecepty->NaglowekRecepty.FieldByName("KLUCZ").AsInteger();
    fake.Reply(Przyjety("PK9", "4321", "KR9"));
    Answer({true}, true);
    ASSERT_TRUE(KliknijPrzycisk(f->pnlERecepta, "Wyślij"));
    EXPECT_EQ(interaction->infos,
              std::vector<std::string>{std::string("Recepta została wysłana i zaakceptowana w P1") + kMessageLineBreak})
        << Errors();
    EXPECT_EQ(H(recepta, "P1_KLUCZ"), "PK9");
    Poprawne();

    // A second new one cancelled: nothing of it stays.
    ASSERT_TRUE(KliknijPrzycisk(f, "Nowa Rp"));
    EXPECT_EQ(naglowki(), 2);
    QTest::keyClicks(f->edNazwa, QStringLiteral("Apap"));
    ASSERT_TRUE(KliknijPrzycisk(f, "Anuluj")) << Errors();
    EXPECT_EQ(naglowki(), 1);
    EXPECT_EQ(f->FdmRecepty->NaglowekRecepty.FieldByName("KLUCZ").AsInteger(), recepta);
    EXPECT_FALSE(f->GetFormState("EDIT"));
    EXPECT_TRUE(f->CloseButton()->isEnabled());
    EXPECT_EQ(Errors(), "");
}

namespace {

std::string StatusP1(const std::string& status)
{
    return "<pakietReceptIWynikowWeryfikacji><ns2:receptaIWynikWeryfikacji><ns2:statusRecepty>" + status +
           "</ns2:statusRecepty><ns2:weryfikowanyDokument><ns2:numerReceptyWPakiecie>1</ns2:numerReceptyWPakiecie>"
           "<ns2:wynikWeryfikacjiZbioruRegul><ns2:wynikWeryfikacji>" +
           kPozytywnyP1 +
           "</ns2:wynikWeryfikacji><ns2:identyfikatorZbioruRegul>ZR1</ns2:identyfikatorZbioruRegul>"
           "</ns2:wynikWeryfikacjiZbioruRegul></ns2:weryfikowanyDokument><ns2:recepta>"
           "<ns2:identyfikatorDokumentuWPakiecie>1</ns2:identyfikatorDokumentuWPakiecie><ns2:tresc>PGEvPg==</ns2:tresc>"
           "</ns2:recepta></ns2:receptaIWynikWeryfikacji></pakietReceptIWynikowWeryfikacji>" +
           kSukcesP1;
}

} // namespace

// Statuses of a registered prescription; cancelling it in P1 with the
// summary; a prescription never sent only marked cancelled, with no call;
// one whose items P1 may no longer cancel stays as it was.
TEST_F(ReceptyP1, StatusesAndCancelling)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    TdmRecepty& dm = *f->FdmRecepty;
    auto wyslana = [&](const char* pakiet, const char* recepta) -> std::int64_t {
        const std::int64_t k = NowaRecepta(f, "3x1", "opk");
        fake.Reply(Przyjety(pakiet, "1234", recepta));
        Answer({true}, true);
        return k > 0 && Wykonaj(f, "actP1_wyslanieRecepty") ? k : 0;
    };
    const std::string zarejestrowana = std::string("Recepta jest zarejestrowana w systemie P1") + kMessageLineBreak +
                                       "Anulowanie recepty wymaga także anulowania w P1" + kMessageLineBreak +
                                       "Czy kontynuować anulowanie ?";

    const std::int64_t a = wyslana("PK1", "KR1");
    ASSERT_GT(a, 0) << Errors() << blad_;
    fake.Reply(StatusP1("WYSTAWIONA"));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_odczytStatusow")) << Errors() << blad_;
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy pobrać statusy recepty w systemie P1 ?"});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Statusy pobrano"});
    EXPECT_EQ(Trim(Value("SELECT P1_STATUS FROM RECEPTY WHERE RECEPTA = ?", {Variant(a)}).AsString()), "WYSTAWIONA");

    // Registered: both questions, the call, the mark and the summary.
    fake.Reply(kSukcesP1);
    Answer({true, true}, false);
    ASSERT_TRUE(Wykonaj(f, "actAnulowanieRecepty")) << Errors() << blad_;
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy anulować receptę ?", zarejestrowana}));
    EXPECT_EQ(interaction->infos, std::vector<std::string>{std::string("Anulowano pozycji recepty : 1/1") +
                                                           kMessageLineBreak + kMessageLineBreak});
    EXPECT_EQ(H(a, "WYDRUKOWANA"), "A");
    EXPECT_EQ(fake.Requests().back().operation, "zapisDokumentuAnulowaniaRecepty");
    // The second question answered No: nothing happens.
    const std::int64_t b = wyslana("PK2", "KR2");
    ASSERT_GT(b, 0) << Errors() << blad_;
    const std::size_t wyslane = fake.Requests().size();
    Answer({true, false}, false);
    EXPECT_FALSE(Wykonaj(f, "actAnulowanieRecepty"));
    EXPECT_EQ(blad_ + Errors(), "");
    EXPECT_EQ(fake.Requests().size(), wyslane);
    EXPECT_EQ(H(b, "WYDRUKOWANA"), "<null>");

    // Every item dispensed: nothing to cancel, the prescription as it was.
    fake.Reply(StatusP1("ZREALIZOWANA"));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_odczytStatusow")) << Errors() << blad_;
    Answer({true, true}, false);
    EXPECT_FALSE(Wykonaj(f, "actAnulowanieRecepty"));
    EXPECT_EQ(blad_ + Errors(), "Brak pozycji recepty do anulowania");
    EXPECT_TRUE(interaction->infos.empty());
    EXPECT_EQ(H(b, "WYDRUKOWANA"), "<null>");
    EXPECT_EQ(fake.Requests().size(), wyslane + 1) << "the statuses only";

    // Never sent: one question, no call, no summary, marked "A".
    const std::int64_t c = NowaRecepta(f, "3x1", "opk");
    ASSERT_GT(c, 0) << Errors() << blad_;
    Answer({true}, false);
    ASSERT_TRUE(Wykonaj(f, "actAnulowanieRecepty")) << Errors() << blad_;
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy anulować receptę ?"});
    EXPECT_TRUE(interaction->infos.empty());
    EXPECT_EQ(H(c, "WYDRUKOWANA"), "A");
    EXPECT_EQ(fake.Requests().size(), wyslane + 1);
    EXPECT_EQ(dm.NaglowekRecepty.FieldByName("KLUCZ").AsInteger(), c);
    Poprawne();
}

// What the doctor is told after a send P1 refused or lost, and reading the
// package back after a failed send: found, or not found and the record of
// the send cleared.
TEST_F(ReceptyP1, ErrorsLostTaskAndReadingAfterAnError)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    const std::string wynikBledu = "<wynik><ns3:major>urn:csioz:p1:kodMajor:bladWewnetrzny</ns3:major><ns3:minor>"
                                   "urn:csioz:p1:erecepta:BrakZadania</ns3:minor><ns3:komunikat>Brak</ns3:komunikat>"
                                   "</wynik>";
    // P1 lost the queued task.
    const std::int64_t a = NowaRecepta(f, "3x1", "opk");
    ASSERT_GT(a, 0) << Errors() << blad_;
    fake.Reply(Zadanie("Z5"));
    fake.Reply(wynikBledu);
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_wyslanieRecepty")) << Errors() << blad_;
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Recepta została usunięta z P1 i należy ją ponownie wysłać"});

    // A fault of the service: stored by the exchange as an error of the
    // send; the status line and the wait cursor are cleared all the same.
    const std::int64_t z = NowaRecepta(f, "3x1", "opk");
    ASSERT_GT(z, 0) << Errors() << blad_;
    fake.Fault("Serwis niedostepny");
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_wyslanieRecepty")) << Errors() << blad_;
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Wystąpiły błędy przy przetwarzaniu recepty"});
    EXPECT_NE(H(z, "UWAGI").find("Serwis niedostepny"), std::string::npos) << H(z, "UWAGI");
    EXPECT_EQ(f->lblStatusP1->text(), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(H(z, "P1_KLUCZ"), "<null>");

    // A success without the confirmation: an error of the processing.
    const std::int64_t b = NowaRecepta(f, "3x1", "opk");
    ASSERT_GT(b, 0) << Errors() << blad_;
    fake.Reply(kSukcesP1);
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_wyslanieRecepty")) << Errors() << blad_;
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Wystąpiły błędy przy przetwarzaniu recepty"});
    EXPECT_NE(H(b, "P1_WYSLANO"), "<null>");
    f->UpdateFormState();
    EXPECT_TRUE(f->Akcja("actP1_OdczytPoBledzie")->isEnabled());
    EXPECT_FALSE(f->Akcja("actP1_wyslanieRecepty")->isEnabled());

    // Read back: P1 holds none, the record of the send goes.
    fake.Reply("<wynikiWyszukiwaniaRecept></wynikiWyszukiwaniaRecept>" + std::string(kSukcesP1));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_OdczytPoBledzie")) << Errors() << blad_;
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy odczytać dane recepty w systemie P1 ?"});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Brak recepty w P1, usunięto informację o wysłaniu"});
    EXPECT_EQ(H(b, "P1_WYSLANO"), "<null>");
    f->UpdateFormState();
    EXPECT_TRUE(f->Akcja("actP1_wyslanieRecepty")->isEnabled());

    // Failed again, and read back found: its keys and code stored.
    fake.Reply(kSukcesP1);
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_wyslanieRecepty")) << Errors() << blad_;
    // The item's number in P1, as the exchange puts it in its documents.
    const std::string numer = Trim(f->FdmRecepty->Recepty.FieldByName("P1_numer").AsString());
    ASSERT_FALSE(numer.empty());
    fake.Reply("<wynikiWyszukiwaniaRecept><ns2:wynikWyszukiwaniaRecept><ns2:kluczRecepty>KR9</ns2:kluczRecepty>"
               "<ns2:kluczPakietu>PK9</ns2:kluczPakietu><ns2:dataWystawieniaRecepty>2021-03-05T10:00:00Z"
               "</ns2:dataWystawieniaRecepty><ns2:numerRecepty><ns3:extension>" +
               numer +
               "</ns3:extension><ns3:root>2.16.840.1.113883.3.4424.2.7.123.2.1</ns3:root></ns2:numerRecepty>"
               "<ns2:statusRecepty>WYSTAWIONA</ns2:statusRecepty></ns2:wynikWyszukiwaniaRecept>"
               "</wynikiWyszukiwaniaRecept>" +
               kSukcesP1);
    fake.Reply("<kodIKluczePakietuIRecept><ns2:kluczeINumeryRecept><ns2:kluczINumerRecepty><ns2:kluczRecepty>KR9"
               "</ns2:kluczRecepty><ns2:numerRecepty><ns3:extension>" +
               numer +
               "</ns3:extension><ns3:root>2.16.840.1.113883.3.4424.2.7.123.2.1</ns3:root></ns2:numerRecepty>"
               "</ns2:kluczINumerRecepty></ns2:kluczeINumeryRecept><ns2:kluczIKodPakietuRecept><ns2:kluczPakietuRecept>"
               "PK9</ns2:kluczPakietuRecept><ns2:kodPakietuRecept>4321</ns2:kodPakietuRecept>"
               "</ns2:kluczIKodPakietuRecept></kodIKluczePakietuIRecept>" +
               std::string(kSukcesP1));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_OdczytPoBledzie")) << Errors() << blad_;
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Dane pobrano"});
    EXPECT_EQ(H(b, "P1_KLUCZ"), "PK9");
    EXPECT_EQ(H(b, "P1_KOD_DOSTEPU"), "4321");
    Poprawne();
}

// The signed document of a registered item in the program's viewer with the
// stored stylesheet, or its message without one, and in the browser; the document and P1's
// last response saved to the file the dialog names, nothing when cancelled.
TEST_F(ReceptyP1, TheDocumentShownInTheProgramAndSaved)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    TdmRecepty& dm = *f->FdmRecepty;
    const std::int64_t a = NowaRecepta(f, "3x1", "opk");
    ASSERT_GT(a, 0) << Errors() << blad_;
    fake.Reply(Przyjety("PK1", "1234", "KR1"));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_wyslanieRecepty")) << Errors() << blad_;
    const std::string xml = dm.Recepty.FieldByName("XML").AsString();
    ASSERT_NE(xml.find("ClinicalDocument"), std::string::npos);

    Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = NULL");
    EXPECT_FALSE(Wykonaj(f, "actP1_PokazProg"));
    EXPECT_EQ(blad_ + Errors(), "Brak w systemie transformaty dokumentów P1 (*.xsl)");
    Exec("UPDATE SYSTEMU_DANE SET P1_TRANSFORMATA = ?",
         {Variant(std::string("<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                              "<xsl:template match=\"/\"><html><body><p>E-recepta</p></body></html></xsl:template>"
                              "</xsl:stylesheet>"))});
    std::string widok;
    qeltest::WhenModal([&](QWidget* w) {
        auto* okno = qobject_cast<TtekstXML*>(w);
        ASSERT_NE(okno, nullptr);
        widok = okno->WebBrowser->toPlainText().toStdString();
        okno->reject();
    });
    Wykonaj(f, "actP1_PokazProg");
    EXPECT_EQ(blad_ + Errors(), "");
    EXPECT_EQ(Trim(widok), "E-recepta");

    qel::testing::TempDir pliki;
    const std::string plik = pliki.path().string() + "/recepta.xml";
    f->WybierzPlikXML = [] { return std::string(); };
    EXPECT_TRUE(Wykonaj(f, "actP1_Zapisz"));
    EXPECT_FALSE(std::filesystem::exists(plik)) << "cancelled";
    f->WybierzPlikXML = [&] { return plik; };
    EXPECT_TRUE(Wykonaj(f, "actP1_Zapisz"));
    EXPECT_EQ(ReadFileBytes(plik), xml);
    EXPECT_TRUE(Wykonaj(f, "actP1_RZapisz"));
    EXPECT_EQ(ReadFileBytes(plik), Value("SELECT P1_RESPONSE FROM NAGLOWEKRECEPTY WHERE KLUCZ = ?", {Variant(a)}).AsString());
    EXPECT_NE(ReadFileBytes(plik).find(">PK1<"), std::string::npos) << "P1's reply";

    // In the browser: one HTML file of the form's own name in the working
    // folder, the document's stylesheet reference (a path here) never used;
    // the next view replaces it; closing the form removes it.
    const std::string katalog = TQelProgram::Current()->TempDirectory();
    auto wRoboczym = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(katalog))
            out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> przed = wRoboczym();
    dm.Recepty.Edit();
    dm.Recepty.FieldByName("XML").SetAsString("<?xml version=\"1.0\"?><?xml-stylesheet href=\"../podrzucony.xsl\"?>" +
                                              xml.substr(xml.find("<ClinicalDocument")));
    dm.Recepty.Post();
    std::vector<std::string> otwarte;
    auto poprzedni = OtworzStroneWPrzegladarce();
    OtworzStroneWPrzegladarce() = [&](const std::string& adres) {
        otwarte.push_back(adres);
        return true;
    };
    EXPECT_TRUE(Wykonaj(f, "actP1_PokazPrzegladarka")) << Errors() << blad_;
    ASSERT_EQ(otwarte.size(), 1u);
    const std::string html = f->FPlik;
    EXPECT_EQ(otwarte[0], "file://" + html);
    EXPECT_EQ(html.rfind(katalog, 0), 0u);
    EXPECT_EQ(html.substr(html.size() - 5), ".html");
    EXPECT_NE(ReadFileBytes(html).find("<p>E-recepta</p>"), std::string::npos);
    std::vector<std::string> oczekiwane = przed;
    oczekiwane.push_back(html);
    std::sort(oczekiwane.begin(), oczekiwane.end());
    EXPECT_EQ(wRoboczym(), oczekiwane) << "one file, no stylesheet";
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(katalog).parent_path().parent_path() / "podrzucony.xsl"));
    EXPECT_TRUE(Wykonaj(f, "actP1_PokazPrzegladarka")) << Errors() << blad_;
    EXPECT_FALSE(std::filesystem::exists(html)) << "replaced";
    const std::string drugi = f->FPlik;
    EXPECT_TRUE(std::filesystem::exists(drugi));
    OtworzStroneWPrzegladarce() = poprzedni;
    f->actKoniec->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(std::filesystem::exists(drugi)) << "gone with the form";
}

// The PIN of a registered prescription by SMS: a patient without an SMS
// phone is told so before any question; without the notice module the
// stand-in ends the action after the question; with a module the list of
// kind "G" gets one SMS entry of the exact text and one recipient, and the
// outcome of the send is told.
TEST_F(ReceptyP1, PinBySmsToThePatientsPhone)
{
    TQelProgram::Current()->ProgramVariables().WriteAsString("Powiadomienia", "PowSMSDostawca", "SMSAPI");
    const std::int64_t pacjent = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
    // One phone of the patient's own, which takes no SMS.
    Exec("DELETE FROM TELEFONY WHERE DOTYCZY = ? AND TYPDOTYCZY = 'C'", {Variant(pacjent)});
    Exec("INSERT INTO TELEFONY (KLUCZ, TELEFON, DOTYCZY, TYPDOTYCZY, SMSY, AKTUALNY) VALUES (9001, '601 200 300', ?, "
         "'C', 'N', 'T')",
         {Variant(pacjent)});
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    TdmRecepty& dm = *f->FdmRecepty;
    f->UpdateFormState();
    EXPECT_FALSE(f->Akcja("actP1_PinDoSMS")->isEnabled()) << "nothing sent yet";
    const std::int64_t a = NowaRecepta(f, "3x1", "opk");
    ASSERT_GT(a, 0) << Errors() << blad_;
    fake.Reply(Przyjety("PK1", "123456", "KR1"));
    Answer({true}, true);
    ASSERT_TRUE(Wykonaj(f, "actP1_wyslanieRecepty")) << Errors() << blad_;
    const std::string pin = "PIN recepty : 1234, z dnia " +
                            FormatDateTime("dd-mm-yyyy", dm.NaglowekRecepty.FieldByName("DATAWYSTAWIENIA").AsDateTime()) +
                            " (wysłano z systemu S.TARVEL)";

    // The only phone takes no SMS.
    Answer({true}, true);
    EXPECT_FALSE(Wykonaj(f, "actP1_PinDoSMS"));
    EXPECT_EQ(blad_ + Errors(), "Brak danych o telefonie pacjenta z obsługą SMS");
    EXPECT_TRUE(interaction->questions.empty());

    Exec("UPDATE TELEFONY SET SMSY = 'T' WHERE KLUCZ = 9001");
    f->FdmPacjenci->PodlaczTelefonyPacjenta();
    // Without the notice module: the question, then the stand-in.
    SetSMSMailMaker({});
    Answer({true}, true);
    EXPECT_FALSE(Wykonaj(f, "actP1_PinDoSMS"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy wysłać PIN recepty SMS-em do pacjenta ?"});
    EXPECT_EQ(blad_ + Errors(), "Funkcja jeszcze niedostępna : Powiadomienia SMS i e-mail");
    // Answered No: no module is asked for.
    bool zrobiony = false;
    SetSMSMailMaker([&](TdmSystem*) {
        zrobiony = true;
        return std::unique_ptr<TdmSMSMail>();
    });
    Answer({false}, true);
    EXPECT_TRUE(Wykonaj(f, "actP1_PinDoSMS"));
    EXPECT_FALSE(zrobiony);

    struct Przypadek {
        const char* name;
        bool kolejka, wynik;
        std::vector<std::string> infos;
        std::string blad;
        int wyslano;
    };
    const Przypadek przypadki[] = {
        {"sent", true, true, {"PIN recepty wysłany"}, "", 1},
        {"failed", true, false, {}, std::string("UWAGA : Wystąpiły błędy wysyłki") + kMessageLineBreak, 1},
        {"not queued", false, false, {}, "Błędne dane do wysyłki", 0},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.name);
        auto zapis = std::make_shared<test::SMSMailTestowy::Zapis>();
        SetSMSMailMaker([&](TdmSystem*) {
            auto m = std::make_unique<test::SMSMailTestowy>(zapis);
            m->kolejka = c.kolejka;
            m->wynik = c.wynik;
            return m;
        });
        Answer({true}, true);
        Wykonaj(f, "actP1_PinDoSMS");
        EXPECT_EQ(blad_ + Errors(), c.blad);
        EXPECT_EQ(interaction->infos, c.infos);
        EXPECT_EQ(zapis->rodzaj, "G");
        EXPECT_EQ(zapis->zaklad, TQelProgram::Current()->OrgUnitKey());
        EXPECT_EQ(zapis->typ, "S");
        EXPECT_EQ(zapis->opis, "PIN recepty");
        EXPECT_EQ(zapis->mail, pin);
        EXPECT_EQ(zapis->zalacznik, "");
        EXPECT_EQ(zapis->odbiorcyListy, 55);
        EXPECT_EQ(zapis->pacjent, pacjent);
        EXPECT_EQ(zapis->adrSms, "601200300");
        EXPECT_EQ(zapis->wyslano, c.wyslano);
    }

    // The program's own module: the send list is stored and the PIN reaches
    // the "SMSAPI" gateway with the program's settings.
    {
        test::TestCa ca;
        test::SmsApiFake bramka(ca, "poradnia", "Sms#Haslo1");
        test::TarvelHttpTestu http(ca);
        TQelParamList& zmienne = TQelProgram::Current()->ProgramVariables();
        zmienne.WriteAsString("Powiadomienia", "PowSMSApiUrl", bramka.Url());
        zmienne.WriteAsString("Powiadomienia", "PowSMSUser", "poradnia");
        zmienne.WriteAsString("Powiadomienia", "PowSMSHaslo", "Sms#Haslo1");
        SetSMSMailMaker([&](TdmSystem* s) { return UtworzModulSMSMail(*s, &zmienne, {}, "dd-mm-yyyy"); });
        Answer({true}, true);
        EXPECT_TRUE(Wykonaj(f, "actP1_PinDoSMS")) << Errors() << blad_;
        EXPECT_EQ(blad_ + Errors(), "");
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"PIN recepty wysłany"});
        // The run's last progress text stays in the main window's status bar.
        auto* glowne = qobject_cast<QMainWindow*>(f->window());
        ASSERT_NE(glowne, nullptr);
        EXPECT_EQ(glowne->statusBar()->currentMessage().toStdString().rfind("Wysłano SMS : ", 0), 0u)
            << glowne->statusBar()->currentMessage().toStdString();
        ASSERT_EQ(bramka.Zadania().size(), 1u);
        EXPECT_EQ(bramka.Zadania()[0].tresc, "username=poradnia\r\npassword=" + MD5("Sms#Haslo1") +
                                                 "\r\npartner_id=QXD7\r\nto=48601200300\r\nencoding=utf-8\r\n"
                                                 "message=" + pin + "\r\nnormalize=1\r\n");
        // The demo's own notices are sent by mail or to another number.
        EXPECT_EQ(Value("SELECT CAST(LIST(L.OPIS || '|' || L.STATUS || '|' || W.STATUS || '|' || W.ADRSMS || '|' || "
                        "W.PACJENT) AS VARCHAR(400)) FROM WYSYLKI_PACJENTA W JOIN PACZKI_WYSYLEK P ON "
                        "P.KLUCZ = W.PACZKA JOIN LISTA_WYSYLEK L ON L.KLUCZ = P.LISTA WHERE W.ADRSMS = '601200300'")
                      .AsString(),
                  "PIN recepty|2|2|601200300|" + std::to_string(pacjent));
    }
    SetSMSMailMaker({});
}

// "Historia": the patient's prescriptions in P1, ten a page. 23 found give
// three pages and the count; another page keeps the count; a change of
// condition goes back to page 1 of 1; a date is sent only with its box
// ticked; the dispensings of the current row are shown under the list.
TEST_F(ReceptyP1, HistoryOfIssuedPrescriptionsPageByPage)
{
    TfrmRecepty* f = FormularzWizyty();
    ASSERT_NE(f, nullptr) << Errors() << blad_;
    auto kryteria = [&] {
        const std::string body = fake.Requests().back().body;
        const std::size_t a = body.find("<rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy");
        const std::size_t b = body.find("</rozszerzoneKryteriaWyszukiwaniaReceptUslugobiorcy>");
        return a == std::string::npos || b == std::string::npos ? std::string() : body.substr(a, b - a);
    };
    auto strona = [](int n) {
        return "<numerStrony xmlns=\"http://csioz.gov.pl/p1/wspolne/mt/v20170510\">" + std::to_string(n) +
               "</numerStrony>";
    };
    bool otwarty = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgWystawioneRecepty*>(w);
        ASSERT_NE(d, nullptr);
        otwarty = true;
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Wystawione recepty"));
        EXPECT_EQ(d->edDataOd->date(), ToQDate(Today() - 90));
        EXPECT_EQ(d->edDataDo->date(), ToQDate(Today()));
        EXPECT_FALSE(d->cbDataOd->isChecked());
        EXPECT_EQ(d->lblIlosc->text(), QString());

        // Page 1 of 23, no date ticked.
        fake.Reply(test::WyszukaneReceptyP1(10, 23, 2));
        Answer({}, true);
        d->btnPobierz->click();
        EXPECT_EQ(Errors(), "");
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Dane pobrano"});
        EXPECT_EQ(d->lblIlosc->text(), QString::fromUtf8("Wyszukano pozycji : 23 (stron : 3)"));
        EXPECT_EQ(d->Wykaz.RecordCount(), 10);
        EXPECT_EQ(d->NajwyzszaStrona(), 3);
        EXPECT_EQ(kryteria().find("dataWystawienia"), std::string::npos);
        EXPECT_NE(kryteria().find(strona(0)), std::string::npos);
        EXPECT_NE(kryteria().find("<rozmiarStrony xmlns=\"http://csioz.gov.pl/p1/wspolne/mt/v20170510\">10<"),
                  std::string::npos);
        EXPECT_EQ(d->memRealizacja->toPlainText().toStdString(),
                  "02-03-2026 --> wydano 1 opk. (28 tabl.) : Lek 1 wydany\n"
                  "03-03-2026 --> wydano 1 opk. (28 tabl.) : Lek 1 wydany");
        d->Wykaz.Next();
        EXPECT_NE(d->memRealizacja->toPlainText().indexOf(QStringLiteral("Lek 2 wydany")), -1);

        // Pages 1 to 3; page 2 keeps the count.
        d->seStrona->setValue(5);
        EXPECT_EQ(d->seStrona->value(), 3);
        d->seStrona->setValue(2);
        fake.Reply(test::WyszukaneReceptyP1(10, 23, 1));
        Answer({}, true);
        d->btnPobierz->click();
        EXPECT_NE(kryteria().find(strona(1)), std::string::npos);
        EXPECT_EQ(d->lblIlosc->text(), QString::fromUtf8("Wyszukano pozycji : 23 (stron : 3)"));
        EXPECT_EQ(d->seStrona->value(), 2);

        // A condition changed: page 1 of 1, the count cleared; the ticked
        // date goes with the search.
        d->cbDataOd->setChecked(true);
        EXPECT_EQ(d->seStrona->value(), 1);
        EXPECT_EQ(d->NajwyzszaStrona(), 1);
        EXPECT_EQ(d->lblIlosc->text(), QString());
        d->seStrona->setValue(2);
        EXPECT_EQ(d->seStrona->value(), 1);
        Kliknij(d->rgStatus, "Zrealizowana");
        fake.Reply(test::WyszukaneReceptyP1(3, 3, 0));
        Answer({}, true);
        d->btnPobierz->click();
        EXPECT_NE(kryteria().find("dataWystawieniaReceptyOd"), std::string::npos);
        EXPECT_EQ(kryteria().find("dataWystawieniaReceptyDo"), std::string::npos);
        EXPECT_NE(kryteria().find(">ZREALIZOWANA</statusRecepty>"), std::string::npos);
        EXPECT_EQ(d->lblIlosc->text(), QString::fromUtf8("Wyszukano pozycji : 3 (stron : 1)"));

        // Nothing found.
        d->edNazwaLeku->setText(QStringLiteral("Brak"));
        fake.Reply("<wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></wynik>");
        Answer({}, true);
        d->btnPobierz->click();
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Brak danych"});
        EXPECT_EQ(d->lblIlosc->text(), QString());
        EXPECT_EQ(d->Wykaz.RecordCount(), 0);
        if (std::getenv("QEL_SCREENSHOT_DIR")) {
            d->cbDataOd->setChecked(false);
            d->edNazwaLeku->clear();
            Kliknij(d->rgStatus, "Wszystkie");
            fake.Reply(test::WyszukaneReceptyP1(10, 23, 2));
            Answer({}, true);
            d->btnPobierz->click();
            QApplication::processEvents();
            EXPECT_TRUE(qeltest::SaveScreenshot(d, "dlgWystawioneRecepty.png"));
        }
        d->accept();
    });
    EXPECT_TRUE(Wykonaj(f, "actP1_Historia")) << Errors() << blad_;
    EXPECT_TRUE(otwarty);
    Poprawne();
}
