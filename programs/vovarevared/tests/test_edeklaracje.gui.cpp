// The dialog "e-Deklaracje" opened from the desk's menu on the embedded
// database, against the loopback fake of the P1 e-declaration service: a
// page fetched, the details read, the reason of a refusal checked before
// anything is sent, the only POZ unit of the kind chosen by itself, and the
// acceptance that ends the patient's current declaration the day before.
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelEncoding.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "OknaP1Programu.h"
#include "dlgE_deklaracje.h"
#include "oE_deklaracje.h"
#include "oVovarevared.h"
#include "prgVovarevared.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeDeklaracjaPoz.h"
#include "support/QtTestApp.h"
#include "support/SigningFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace qel;
using qel::test::FakeDeklaracjaPoz;

namespace {

namespace fs = std::filesystem;

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

constexpr const char* kSukces = "<Wynik><ns3:major>urn:csioz:p1:kodMajor:Sukces</ns3:major></Wynik>";
constexpr const char* kNumer = "7f1c2a4e-0b9d-4c51-9e3a-2d6f8b1c0a11";
constexpr const char* kWssHaslo = "WssHaslo1";

// Reads the sample declaration in binary mode, so that its bytes reach the Base64 encoding
// unchanged. A file that cannot be opened gives an empty string, not an error.
std::string Dokument()
{
    std::ifstream in(fs::path(QEL_EDEKLARACJE_DATA) / "deklaracja_lekarz.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Prepares a desk whose database, certificates and settings all lead to the fake service. The fake
// and the certificate folder are members because the settings refer to them for as long as the
// test runs.
class EDeklaracjeOkno : public qel::test::DeskWindowTest {
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        ReceptionistWithAPatient();
        Grant(501, "MEDYCYNA", "DEKLARACJE", 0, "NEW");
        // The provider, its POZ unit where the desk works, the doctor the
        // declaration names, the patient with the declaration's PESEL.
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, ADRKODPOCZTOWY, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRTELEFON, TYP_SWD, "
             "KOD_SWIADCZ, KSIEGA_REJESTROWA, P1_OID, REGON, REGON14) VALUES (1, 'Przychodnia Zdrowie Sp. z o.o.', "
             "'00-950', 'Warszawa', 'Ulica Długa', '5', '022 123 45 67', 'PL', '071/123456', '000000012345', "
             "'2.16.840.1.113883.3.4424.2.7.123', '012345678', '01234567800012')");
        // Unit 12 is tied to provider 1 and made the POZ unit that the dialog is expected to
        // choose by itself. A second unit of the same kind would upset that check.
        Exec("UPDATE ZAKLADY SET FIRMA = 1, POZ = 'T', POZ_TYP = 'L', JEDNOSTKA = '01', NRJEDNOSTKI = '003', "
             "SYMBOL = '1010', TELEFON = '22 765 43 21' WHERE KLUCZ = 12");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, SYMBOL, PESEL) VALUES (100, 'Kowalski', 'Jan', 'L', "
             "'1234567', '70010112345')");
        Exec("UPDATE OSOBY SET PESEL = '75020312347', TYP_PERSONELU = '99' WHERE KLUCZ = 501");
        Exec("UPDATE PACJENCI SET NAZWISKO = 'Nowak', IMIE = 'Anna', PESEL = '85030512346' WHERE KLUCZ = 612");
        // This declaration has no KONIEC, so it counts as current: it brings up the question on
        // acceptance, and the test later looks for its end date.
        Exec("INSERT INTO DEKLARACJENFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK) VALUES (7, 1, 612, 'L', "
             "100, '2024-01-10')");
        const std::string klucz = qel::test::PrivateTempDir() + "/klucz.key";
        // The key file must exist before the secrets are protected with it. Its path also goes
        // into the settings, so that the desk reads them with the same key.
        CreateSecretKeyFile(klucz);
        const SecretKey k = LoadSecretKey(klucz);
        // The client certificate comes from the fake's own authority. The 4242 given here is 1092
        // in hexadecimal, the value stored in P1_TLS_NUMER below, so the two must be changed
        // together.
        const auto tls = fake_.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
        store_.file("tls.pem", tls.key + tls.cert);
        // Each secret is protected under a label naming the table and column it is stored in, so a
        // value moved to another column needs the matching label.
        Exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = ? WHERE KLUCZ = 1",
             {Variant(ProtectSecret(wss_.pemBundle(kWssHaslo), "FIRMY.P1_CERT_P1", k)),
              Variant(ProtectSecret(kWssHaslo, "FIRMY.P1_HASLO", k)),
              Variant(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", k)), Variant(std::string("1092"))});
        // Has to be complete before Start, which opens the desk. It names the secret key, the
        // fake's address and authority file, and the folder holding tls.pem.
        iniExtra = "[PROGRAM]\nKluczSekretow=" + klucz + "\n[P1]\nAdresUslug=" + fake_.Host() +
                   "\nCaFile=" + fake_.Ca().CaFile() + "\n[PodpisElektroniczny]\nKatalogCertyfikatow=" +
                   store_.path().string() + "\n";
        Start("ANNA");
        window->move(0, 0);
        window->resize(1366, 740);
    }

    // The name must be that of an existing label, since callers use the result at once and
    // findChild gives null for an unknown one.
    QLabel* Etykieta(QWidget* okno, const char* nazwa) { return okno->findChild<QLabel*>(nazwa); }

    FakeDeklaracjaPoz fake_;
    qel::testing::TempDir store_;
    // The lambda lets the certificate options be filled in within a member initialiser, so the
    // certificate is ready before SetUp stores its bundle.
    qel::testing::Issued wss_ = [] {
        qel::testing::CertOptions o;
        o.cn = "Przychodnia WSS";
        return qel::testing::Issue(o, nullptr);
    }();
};

// A page with a single result, whose counts of pages and results are both 1, which is what the
// dialog's "1 (stron : 1)" is checked against. Its number is kNumer, by which the saved
// declaration is found at the end.
std::string Strona()
{
    return "<WynikiWyszukiwaniaDeklaracjiUslugobiorcy><ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy><ns2:numerDeklaracji>" +
           std::string(kNumer) + "</ns2:numerDeklaracji><ns2:statusDeklaracji>WYSTAWIONA</ns2:statusDeklaracji>"
           "<ns2:dataWystawieniaDeklaracji>2026-12-01T08:15:00Z</ns2:dataWystawieniaDeklaracji>"
           "<ns2:typDeklaracji>LEKARZ</ns2:typDeklaracji></ns2:wynikWyszukiwaniaDeklaracjiUslugobiorcy>"
           "<ns2:naStronie>1</ns2:naStronie><ns2:liczbaStron>1</ns2:liczbaStron>"
           "<ns2:liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania>1"
           "</ns2:liczbaWszystkichWynikowSeplniajacychKryteriaWyszukiwania></WynikiWyszukiwaniaDeklaracjiUslugobiorcy>" +
           std::string(kSukces);
}

} // namespace

TEST_F(EDeklaracjeOkno, FetchReadRefuseTooShortAndAcceptFromTheDesksMenu)
{
    // The answers are queued in the order the dialog asks: the list, the details, the acceptance.
    // The refused refusal has no answer here because it must not reach the service.
    fake_.Reply(Strona());
    fake_.Reply("<eDekPoz><ns2:tresc>" + EncodeBase64(Dokument()) + "</ns2:tresc><ns2:status>WYSTAWIONA</ns2:status>"
                "</eDekPoz>" + kSukces);
    fake_.Reply(kSukces);
    bool otwarto = false;
    // Set up before the menu is used, as everything in the dialog happens inside this handler
    // while it is open. The messages it caused are checked afterwards.
    qeltest::WhenModal([&](QWidget* okno) {
        otwarto = true;
        qeltest::DriverOkien m(okno);
        EXPECT_EQ(okno->windowTitle().toStdString(), "e-Deklaracje");
        EXPECT_TRUE(qeltest::WindowsOffScreen().isEmpty());
        // Details need a fetched list and acceptance needs the details, so both buttons must start
        // disabled. The second is checked again once the details are in.
        EXPECT_FALSE(okno->findChild<QPushButton*>("btnPobierzSzczegoly")->isEnabled());
        EXPECT_FALSE(okno->findChild<QPushButton*>("btnAkceptuj")->isEnabled());
        EXPECT_TRUE(m.Click("Pobierz wykaz deklaracji"));
        EXPECT_EQ(Etykieta(okno, "lblWynik")->text().toStdString(), "Wyszukano pozycji : 1 (stron : 1)");
        EXPECT_TRUE(m.Click("Pobierz szczegóły deklaracji"));
        EXPECT_EQ(Etykieta(okno, "lblPacjent")->text().toStdString(), "Nowak Anna");
        EXPECT_EQ(m.Text("Oddział NFZ").toStdString(), "Mazowiecka");
        // The test never touches this box, so the unit shown is the dialog's own choice.
        EXPECT_EQ(okno->findChild<QComboBox*>("cbPlacowka")->currentText().toStdString(), "Rejestracja A");
        EXPECT_TRUE(okno->findChild<QPushButton*>("btnAkceptuj")->isEnabled()) << interaction->errors.size();
        // A reason of four characters is refused before anything is sent.
        EXPECT_TRUE(m.Type("Powód odmowy   (5 - 500 znaków)", "Abcd"));
        EXPECT_TRUE(m.Click("Odmów akceptacji"));
        // The two requests are the list and the details, so the refusal with a short reason added
        // none.
        EXPECT_EQ(fake_.Requests().size(), 2u);
        // The desk takes the declaration's patient as its own.
        EXPECT_TRUE(m.Click("Dane pacjenta w systemie"));
        // 612 is the patient whose PESEL was set in SetUp to match the declaration's.
        EXPECT_EQ(window->ObiektPrzychodni()->Pacjent(), 612);
        EXPECT_TRUE(m.Click("Akceptuj deklarację"));
        qeltest::SaveScreenshot(okno, "dlgE_deklaracje.png");
        EXPECT_TRUE(m.Click("OK"));
    });
    qeltest::DriverOkien d;
    EXPECT_TRUE(d.Menu({"Rejestracja przychodni", "e-Deklaracje"})) << d.Captions().join("\n").toStdString();
    ASSERT_TRUE(otwarto);
    // The whole list is compared, so the short reason must be the only error of the entire run.
    EXPECT_EQ(interaction->errors, (std::vector<std::string>{"Brak/za krótki/za długi powód odmowy akceptacji"}));
    EXPECT_EQ(interaction->infos,
              (std::vector<std::string>{"Dane pobrano", "Szczegóły pobrano", "Deklaracja zaakceptowana"}));
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"UWAGA\nPacjent posiada aktualną deklarację\nczy zaakceptować nową deklarację "
                                        "pacjenta ?"}));
    // The third request is the acceptance. The count is asserted first, so the loop below cannot
    // pass on an empty or short list.
    ASSERT_EQ(fake_.Requests().size(), 3u);
    for (const auto& q : fake_.Requests())
        EXPECT_EQ(q.problems, std::vector<std::string>{}) << q.operation;
    // A new transaction sees only committed changes, so the checks below also prove that the
    // dialog saved its work.
    Transaction t(db->Db(), {TransactionMode::ReadOnly});
    // Both sides are formatted as dates, which leaves any time of day out of the comparison. A
    // declaration accepted on the 15th must end the old one on the 14th.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", QueryValue(t, "SELECT KONIEC FROM DEKLARACJENFZ WHERE NUMER = 7").AsDateTime()),
              FormatDateTime("yyyy-mm-dd", DateOf(Now()) - 1));
    // The new row is found by the service's number, and its unit must be 12, the one the dialog
    // had chosen.
    EXPECT_EQ(QueryValue(t, "SELECT PLACOWKA FROM DEKLARACJENFZ WHERE EDEKLARACJA = ?", {Variant(std::string(kNumer))})
                  .AsInteger(),
              12);
}
