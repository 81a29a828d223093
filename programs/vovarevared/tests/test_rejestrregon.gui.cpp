// The company register in the desk: a firm form opened from the visit (a new
// referring institution) offers the register's commands, which reach the
// register client the desk set at login; the logout takes it away.
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "support/WindowTestHelpers.h"
#include "UslugiFirm.h"
#include "fRejestracja.h"
#include "oVovarevared.h"
#include "support/DeskWindowTest.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace qel;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class DeskRegister : public qel::test::DeskWindowTest {};

TEST_F(DeskRegister, AFirmFormOpenedFromTheVisitOffersTheRegisterUntilLogout)
{
    ReceptionistWithAPatient();
    Grant(501, "KARTOTEKI", "FIRMY", 0, "NEW");
    Start("ANNA");
    window->move(0, 0);
    window->resize(1366, 740);
    qeltest::DriverOkien d;
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "80010112345"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Utwórz"));
    window->OdswiezStany();
    ASSERT_TRUE(interaction->errors.empty()) << interaction->errors.back();

    // The firm form of a new referring institution: the register's commands
    // are there and enabled once a NIP is typed, and asking the register
    // reaches the desk's client, which tells the settings it lacks.
    QString nazwaOkna, brak;
    bool szukanie = false, pelne = false;
    std::vector<std::string> bledy;
    qeltest::WhenModal([&](QWidget* w) {
        nazwaOkna = w->objectName();
        qeltest::DriverOkien m(w);
        QPointer<QWidget> okno(w);
        if (m.Type("NIP", "526-025-02-74") && m.Key(Qt::Key_Tab)) {
            szukanie = m.Find(QStringLiteral("Dane z rejestru REGON"), &brak) != nullptr;
            pelne = m.Find(QStringLiteral("Pełne dane z rejestru REGON"), nullptr) != nullptr;
            qel::test::Picture(*w, "vovarevared-firma-rejestr-regon");
            if (szukanie && m.Click(QStringLiteral("Dane z rejestru REGON")))
                bledy = interaction->errors;
        } else {
            ADD_FAILURE() << m.Captions().join("\n").toStdString();
        }
        if (okno)
            m.Click("Anuluj", "QAbstractButton");
        if (okno)
            okno->close();
    });
    ASSERT_TRUE(d.Click("Wizyta w rejestracji"));
    ASSERT_TRUE(d.ContextMenu("Instytucja kierująca", "Nowa firma"));
    EXPECT_EQ(nazwaOkna, QStringLiteral("frmFirmy"));
    EXPECT_TRUE(szukanie) << brak.toStdString();
    EXPECT_FALSE(pelne) << "no REGON typed yet";
    EXPECT_EQ(bledy, std::vector<std::string>{"Brak ustawień usługi REGON (system.ini [REGON] ADRES, KLUCZ)"});
    EXPECT_TRUE(static_cast<bool>(BiezaceUslugiFirm().Regon));

    // The basis put into edit given up, then the logout from the login page.
    ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Anuluj zmiany"}));
    ASSERT_TRUE(d.Click("Logowanie", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Wylogowanie z systemu"));
    EXPECT_FALSE(window->FConnected);
    EXPECT_FALSE(static_cast<bool>(BiezaceUslugiFirm().Regon));
}

} // namespace
