// "Kartoteka firm" of the administrator on a fresh copy of the demo: the
// demo firm (the owner, running the demo's units) shows its P1 data and
// certificates, a provider type "PR" shows the medical chamber and relabels
// the register number, group "U" shows the tax office; a PKCS#12 file is
// refused without the certificate's password and, with it, loaded and saved
// protected; the firm's units open from "Jednostki firmy"; the register
// checks sit in the menu beside the NIP, and the form's pop-up menu holds the
// firm's units and, in the maker's own database only, "TARVEL".
#include "AdministratorTest.h"
#include "WyborRejestru.h"
#include "QelEncoding.h"
#include "fFirmyAdministratora.h"
#include "support/SigningFixture.h"

#include <QGroupBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The window opened from the main window's menu; null when it did not open.
QPointer<TfrmFirmyAdministratora> KartotekaZMenu()
{
    DriverOkien d;
    if (!d.Menu({"Kartoteki", "Kartoteka firm"}))
        return nullptr;
    QApplication::processEvents();
    QPointer<TfrmFirmyAdministratora> form;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TfrmFirmyAdministratora*>(w); f && f->isVisible())
            form = f;
    return form;
}

TEST_F(AdministratorTest, TheFullFirmsWindow)
{
    SysdbaPassword();
    // The demo firm's WS-Security certificate and password taken away first.
    Exec("UPDATE FIRMY SET P1_CERT_P1 = NULL, P1_HASLO = NULL WHERE IDENT = 'DEMO'");
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    QPointer<TfrmFirmyAdministratora> form = KartotekaZMenu();
    ASSERT_NE(form, nullptr) << Messages();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Kartoteka firm"));
    DriverOkien m(form);
    ASSERT_TRUE(qeltest::WybierzWRejestrze(m, QStringLiteral("Wybór firmy"), QStringLiteral("Nazwa firmy"),
                                           QStringLiteral("Przychodnia Demonstracyjna Sp. z o.o.")))
        << Messages();
    EXPECT_EQ(m.Text("Nazwa"), QStringLiteral("Przychodnia Demonstracyjna Sp. z o.o."));
    auto widoczny = [&](const char* nazwa) {
        QWidget* w = form->findChild<QWidget*>(nazwa);
        return w && w->isVisible();
    };
    // The owner running units: its P1 data and certificates.
    EXPECT_TRUE(widoczny("gbDaneP1"));
    EXPECT_TRUE(widoczny("btnCertP1"));
    EXPECT_TRUE(widoczny("edP1_OID"));
    EXPECT_FALSE(widoczny("cbIZBA_LEKARSKA"));
    EXPECT_FALSE(widoczny("cbKOD_US"));
    EXPECT_EQ(m.Text("Węzeł OID usługodawcy w systemie P1 (e-recepty, ...)"), QStringLiteral("000000123456"));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-kartoteka-firm.png"));

    // A professional practice: the chamber shown, the register number relabelled.
    ASSERT_TRUE(m.Choose("Typ świadczeniodawcy", "Praktyka zawodowa(art.5 ustawy o dz.lecz.)"));
    EXPECT_TRUE(widoczny("cbIZBA_LEKARSKA"));
    ASSERT_TRUE(m.Choose("Izba lekarska", "Izba Lekarska w Krakowie"));
    EXPECT_EQ(m.Text("Nr rejestr. praktyki lekarskiej w Izbie Lekarskiej"), QStringLiteral("000000012345"));
    ASSERT_TRUE(m.Type("Grupa", "U"));
    ASSERT_TRUE(m.Click("Zapisz", "QPushButton")) << Messages();
    EXPECT_TRUE(widoczny("cbKOD_US"));
    EXPECT_EQ(Value("SELECT TYP_SWD || '|' || IZBA_LEKARSKA || '|' || GRUPA FROM FIRMY WHERE IDENT = 'DEMO'").AsString(),
              "PR|2.16.840.1.113883.3.4424.2.4.57|U");

    // The WS-Security certificate: refused without a password, then loaded.
    qel::testing::CertOptions options;
    options.cn = "Przychodnia Demonstracyjna WSS";
    const std::string p12 = qel::testing::Issue(options, nullptr).pkcs12("haslo-wss");
    const std::string plik = test::PrivateTempDir() + "/wss.p12";
    WriteFileBytes(plik, p12);
    const auto poprzedni = TfrmFirmyAdministratora::WybierzPlikCertyfikatu();
    TfrmFirmyAdministratora::WybierzPlikCertyfikatu() = [plik] { return plik; };
    interaction->errors.clear();
    ASSERT_TRUE(m.ClickBeside("Certyfikat WS_Security P1", "Pobierz")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak hasła certyfikatu"});
    EXPECT_TRUE(Value("SELECT P1_CERT_P1 FROM FIRMY WHERE IDENT = 'DEMO'").IsNull());
    interaction->errors.clear();
    ASSERT_TRUE(m.Type("Hasło do certyfikatu", "haslo-wss"));
    auto* hasloEdit = form->findChild<QLineEdit*>("edP1_HASLO");
    ASSERT_NE(hasloEdit, nullptr);
    EXPECT_EQ(hasloEdit->echoMode(), QLineEdit::Password);
    ASSERT_TRUE(m.Tick("Pokaż hasło"));
    EXPECT_EQ(hasloEdit->echoMode(), QLineEdit::Normal) << "what is typed shown";
    ASSERT_TRUE(m.ClickBeside("Certyfikat WS_Security P1", "Pobierz")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    TfrmFirmyAdministratora::WybierzPlikCertyfikatu() = poprzedni;
    auto* przycisk = form->findChild<QPushButton*>("btnCertP1");
    ASSERT_NE(przycisk, nullptr);
    EXPECT_EQ(przycisk->text(), QStringLiteral("Usuń"));
    ASSERT_TRUE(m.Click("Zapisz", "QPushButton")) << Messages();
    const SecretKey klucz = LoadSecretKey(TQelProgram::Current()->IniFile());
    const std::string cert = Value("SELECT P1_CERT_P1 FROM FIRMY WHERE IDENT = 'DEMO'").AsString();
    const std::string haslo = Value("SELECT P1_HASLO FROM FIRMY WHERE IDENT = 'DEMO'").AsString();
    EXPECT_TRUE(IsProtectedSecret(cert));
    EXPECT_TRUE(IsProtectedSecret(haslo));
    EXPECT_EQ(RevealSecret(haslo, "FIRMY.P1_HASLO", klucz), "haslo-wss");
    const std::string pem = RevealSecret(cert, "FIRMY.P1_CERT_P1", klucz);
    EXPECT_EQ(pem.rfind("-----BEGIN ENCRYPTED PRIVATE KEY-----", 0), 0u) << pem.substr(0, 40);
    EXPECT_NE(pem.find("-----BEGIN CERTIFICATE-----"), std::string::npos);

    // The firm's units, in their look-up beside the form.
    ASSERT_TRUE(m.Click("Jednostki firmy", "QPushButton")) << Messages();
    QApplication::processEvents();
    ASSERT_NE(form->skJednFirm, nullptr);
    EXPECT_TRUE(form->skJednFirm->isVisible());
    form->skJednFirm->close();
}

// The register checks in the menu of the button beside the NIP, run by the
// firm's routines (no register client in this program's test: reported so);
// the form's pop-up menu: the firm's units, and "TARVEL" with the
// registration of the firm only in the maker's own database.
class FirmyMenu : public AdministratorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirmyMenu, TheRegisterChecksAndTheFormsPopupMenu)
{
    const bool tarvel = GetParam();
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    if (tarvel)
        Exec("UPDATE BAZA SET RODZAJ = 'TARVEL'");
    QPointer<TfrmFirmyAdministratora> form = KartotekaZMenu();
    ASSERT_NE(form, nullptr) << Messages();
    DriverOkien m(form);
    auto* rejestry = form->findChild<QPushButton*>("btnRejestry");
    ASSERT_NE(rejestry, nullptr);
    EXPECT_FALSE(rejestry->isEnabled()) << "no firm shown";
    ASSERT_TRUE(qeltest::WybierzWRejestrze(m, QStringLiteral("Wybór firmy"), QStringLiteral("Nazwa firmy"),
                                           QStringLiteral("Przychodnia Demonstracyjna Sp. z o.o.")))
        << Messages();
    QStringList pozycje;
    qeltest::WhenPopup([&](QWidget* menu) {
        for (QAction* a : menu->actions())
            pozycje << (a->text() + (a->isEnabled() ? "" : " (wyłączone)"));
        menu->close();
    });
    ASSERT_TRUE(m.Click("Rejestry")) << Messages();
    EXPECT_EQ(pozycje, (QStringList{"Sprawdzenie statusu podmiotu w VAT", "Dane o firmie w systemie REGON (wg NIP)",
                                    "Pełne dane o firmie w systemie REGON (wg REGON)"}));
    interaction->errors.clear();
    ASSERT_TRUE(m.ClickAndPick("Rejestry", "Pełne dane o firmie w systemie REGON (wg REGON)")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Funkcja jeszcze niedostępna : rejestr REGON"});

    // The form's pop-up menu.
    QStringList menuFormy;
    qeltest::WhenPopup([&](QWidget* menu) {
        for (QAction* a : menu->actions()) {
            menuFormy << a->text();
            if (QMenu* pod = a->menu())
                for (QAction* b : pod->actions())
                    menuFormy << "  " + b->text();
        }
        menu->close();
    });
    // The right button on the page tab of the form, as the user clicks it.
    QWidget* pole = m.Find(QStringLiteral("Opis i adres firmy"));
    ASSERT_NE(pole, nullptr);
    QContextMenuEvent prawy(QContextMenuEvent::Mouse, QPoint(4, 4), pole->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(pole, &prawy);
    EXPECT_EQ(menuFormy, tarvel ? (QStringList{"Jednostki firmy", "TARVEL", "  Zarejestruj firmę na serwerze"})
                                : QStringList{"Jednostki firmy"});
    ASSERT_TRUE(m.ContextMenu(QStringLiteral("Opis i adres firmy"), QStringLiteral("Jednostki firmy"))) << Messages();
    QApplication::processEvents();
    ASSERT_NE(form->skJednFirm, nullptr);
    EXPECT_TRUE(form->skJednFirm->isVisible());
    form->skJednFirm->close();
}

INSTANTIATE_TEST_SUITE_P(Firmy, FirmyMenu, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MakersDatabase" : "ClinicsDatabase"; });

} // namespace
