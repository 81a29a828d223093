// "Telemedycyna" of the office's menu against the online service's fake on
// loopback: the chat with the current patient, sent by the captions the
// doctor reads, stored in today's series and shown in the conversation; new
// messages of the patient fetched on the window's timer; an SMS-only text
// too long and a login refused send nothing.
#include "IdentyfikatoryTele.h"
#include "QelDates.h"
#include "QelParamList.h"
#include "QelSecret.h"
#include "TdmTeleDane.h"
#include "UslugiFirm.h"
#include "dTeleFirma.h"
#include "fTelemedycyna.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeTeleSerwis.h"
#include "support/QtTestApp.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QDateTime>
#include <QTest>

#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;
using qel::test::FakeJson;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

constexpr const char* kLogin = "lekarz.portal";
constexpr const char* kHaslo = "Portal#Lekarz+7";
constexpr const char* kPesel = "56071412365";

class TelemedycynaOkno : public test::DemoOfficeTest {
protected:
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        fake_.Konto(kLogin, kHaslo);
        TQelParamList zmienne(Value("SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        for (auto [klucz, wartosc] : std::initializer_list<std::pair<const char*, std::string>>{
                 {"Login", kLogin},
                 {"Haslo", kHaslo},
                 {"SerwerTele", "127.0.0.1"},
                 {"PortTele", std::to_string(fake_.Port())},
                 {"PrzesuniecieIdentyfikatora", "500"},
                 {"WagiIdentyfikatora", "31"},
                 {"LiteraHasla", "K"}})
            zmienne.WriteAsString("Telemedycyna", klucz, wartosc);
        // The patients' password settings are kept protected.
        const SecretKey klucz = LoadSecretKey(window->Program().IniFile());
        zmienne.WriteAsString("Telemedycyna", "AlfabetHasla",
                              ProtectSecret("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", "SYSTEMU_DANE.ZMIENNE", klucz));
        zmienne.WriteAsString("Telemedycyna", "KluczHasla", ProtectSecret("27182818", "SYSTEMU_DANE.ZMIENNE", klucz));
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?, WPORTALU = 'T'", {Variant(zmienne.GetParamText())});
        Exec("UPDATE OSOBY SET WPORTALU = 'T' WHERE UPPER(NAZWA) = UPPER(?)", {Variant(std::string(kDemoDoctorLogin))});
        SrodowiskoPortaluFirmy() = [this](TQelProgram&) {
            SrodowiskoTele s;
            s.Tls.CaFile = ca_.CaFile();
            return s;
        };
        ASSERT_TRUE(window->actLogout->Execute());
        ASSERT_TRUE(window->actLogin->Execute());
        obj = window->ObiektPrzychodni();
        window->ActionList()->UpdateFormState(true, false);
        window->PolePesel()->setFocus();
        SzukajPesel(QString::fromLatin1(kPesel));
        pacjent_ = obj->Pacjent();
        ASSERT_GT(pacjent_, 0) << Errors();
        // The patient still has the initial portal password.
        Exec("UPDATE PACJENCI SET IHASLO = NULL WHERE KLUCZ = ?", {Variant(pacjent_)});
        window->ActionList()->UpdateFormState(true, false);
    }
    void TearDown() override
    {
        DemoOfficeTest::TearDown();
        SrodowiskoPortaluFirmy() = nullptr;
    }

    QWidget* Okno() const
    {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "frmTelemedycyna" && w->isVisible())
                return w;
        return nullptr;
    }
    QWidget* Otworz()
    {
        DriverOkien d;
        EXPECT_TRUE(d.Menu({"Dozodor", "Telemedycyna"})) << Errors();
        QWidget* w = Okno();
        EXPECT_NE(w, nullptr);
        if (w) {
            EXPECT_TRUE(DriverOkien::Screen().contains(w->frameGeometry())) << w->frameGeometry().width() << "x"
                                                                             << w->frameGeometry().height();
        }
        return w;
    }
    QString Konwersacja(QWidget* okno) const
    {
        auto* k = okno->findChild<QPlainTextEdit*>("Konwersacja");
        return k ? k->toPlainText() : QStringLiteral("(none)");
    }
    std::vector<std::string> Funkcje() const
    {
        std::vector<std::string> out;
        for (const auto& f : fake_.Funkcje())
            if (f != "LoginOsoba" && f != "PobierzKomunikatyDoOsoby")
                out.push_back(f);
        return out;
    }
    // A message of the patient as the service hands it, with the patient's
    // portal credentials.
    FakeJson OdPacjenta(const std::string& info, const std::string& utworzony)
    {
        const auto* ids = dynamic_cast<const IdentyfikatoryTele*>(BiezaceUslugiFirm().Identyfikatory);
        EXPECT_NE(ids, nullptr);
        const std::string kod = ids ? ids->IdentWithCheckDigit(pacjent_) : std::string();
        return FakeJson{{"logowanie", "T"},
                        {"login", kod},
                        {"haslo", ids ? ids->HasloPoczatkowePacjenta(kod, pacjent_) : std::string()},
                        {"ident", std::to_string(pacjent_)},
                        {"sesja", "80"},
                        {"lp", "1"},
                        {"status", "W"},
                        {"rodzaj", "CZAT"},
                        {"podrodzaj", "PAC"},
                        {"nazwiskoimie", NazwiskoImie()},
                        {"utworzony", utworzony},
                        {"info", info},
                        {"zawartosc", "M"}};
    }
    std::string NazwiskoImie()
    {
        return Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM PACJENCI WHERE KLUCZ = ?", {Variant(pacjent_)})
            .AsString();
    }
    std::int64_t Serie() { return Value("SELECT COUNT(*) FROM SERIE_KOM_PORTALU").AsInteger(); }

    test::TestCa ca_;
    test::FakeTeleSerwis fake_{ca_};
    std::int64_t pacjent_ = 0;
};

TEST_F(TelemedycynaOkno, TheDoctorChatsWithTheCurrentPatientAndNewMessagesArrive)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnWyslij")->isEnabled()) << "nothing typed yet";
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QString::fromUtf8("Proszę o wyniki morfologii")));
    ASSERT_TRUE(d.Click("Wyślij komunikat")) << Errors();
    EXPECT_EQ(Errors(), "");

    // The message went as a chat message and stands in today's series.
    const FakeJson wyslany = fake_.Ostatnie("OsobaDoPacjenta").value("komunikat", FakeJson());
    ASSERT_TRUE(wyslany.is_object());
    EXPECT_EQ(wyslany.value("info", ""), "Proszę o wyniki morfologii");
    EXPECT_EQ(wyslany.value("sms", ""), "N");
    EXPECT_EQ(wyslany.value("ident", ""), std::to_string(pacjent_));
    EXPECT_EQ(Serie(), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KOMUNIKATY_PORTALU WHERE PACJENT = ? AND RODZAJ = 'CZAT' AND STATUS = 'D'",
                    {Variant(pacjent_)})
                  .AsInteger(),
              1);
    const QString autor = QString::fromStdString(TQelProgram::Current()->UserName()).toUpper();
    const QStringList linie = Konwersacja(okno).split('\n');
    ASSERT_EQ(linie.size(), 2) << Konwersacja(okno).toStdString();
    EXPECT_TRUE(linie[0].endsWith(" -> " + autor)) << linie[0].toStdString();
    EXPECT_EQ(linie[1], QString::fromUtf8("Proszę o wyniki morfologii"));
    EXPECT_EQ(d.Text("Tekst do wysłania :"), "");

    // The patient's answer is fetched on the timer within two ticks.
    const QDateTime odpowiedz = QDateTime::currentDateTime().addSecs(60);
    fake_.Dodaj("PobierzKomunikatyDoOsoby",
                {{"komunikaty", {{"7001", OdPacjenta("Dziękuję, przyjdę jutro",
                                                     odpowiedz.toString("yyyy-MM-ddTHH:mm:00").toStdString())}}}});
    for (int i = 0; i < 25 && !Konwersacja(okno).contains(QString::fromUtf8("Dziękuję")); ++i)
        QTest::qWait(100);
    const QStringList potem = Konwersacja(okno).split('\n');
    ASSERT_EQ(potem.size(), 5) << Konwersacja(okno).toStdString();
    const QString pacjent = QString::fromStdString(NazwiskoImie());
    EXPECT_EQ(potem.mid(2), (QStringList{"", (odpowiedz.toString("HH:mm") + " -> " + pacjent).toUpper(),
                                         QString::fromUtf8("Dziękuję, przyjdę jutro")}));
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTelemedycyna_czat.png"));
    EXPECT_EQ(fake_.Naruszenia(), std::vector<std::string>{});
}

TEST_F(TelemedycynaOkno, ASmsOnlyTextOverFourHundredCharactersIsNotSent)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Tick("Tylko jako SMS do pacjenta"));
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QString(401, QChar(0x0119))));
    ASSERT_TRUE(d.Click("Wyślij komunikat"));
    EXPECT_EQ(Errors(), "Za długi tekst dla SMS");
    EXPECT_TRUE(fake_.Ostatnie("OsobaDoPacjenta").is_null());
    EXPECT_EQ(Serie(), 0);

    // Four hundred characters go, as an SMS.
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QString(400, QChar(0x0119))));
    ASSERT_TRUE(d.Click("Wyślij komunikat"));
    EXPECT_EQ(fake_.Ostatnie("OsobaDoPacjenta").value("komunikat", FakeJson()).value("sms", ""), "T");
    EXPECT_EQ(Serie(), 1);
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(d.Find("Tylko jako SMS do pacjenta"))->isChecked());
}

TEST_F(TelemedycynaOkno, AMessageOfANewDayOpensTodaysSeries)
{
    const std::int64_t wczoraj = portal::DzienKomunikatu(Today()) - 1;
    const std::int64_t osoba = TQelProgram::Current()->UserKey();
    Exec("INSERT INTO SERIE_KOM_PORTALU (DZIEN, PACJENT, OSOBA, RODZAJ, UTWORZONY, OPISPACJENTA) "
         "VALUES (?, ?, ?, 'CZAT', DATEADD(-12 HOUR TO CAST('TODAY' AS TIMESTAMP)), 'Pacjent demo')",
         {Variant(wczoraj), Variant(pacjent_), Variant(osoba)});
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QStringLiteral("Dzisiaj")));
    ASSERT_TRUE(d.Click("Wyślij komunikat")) << Errors();
    EXPECT_EQ(Errors(), "");
    EXPECT_EQ(Serie(), 2);
    // The lists were read again: today's series is listed and current.
    const QString dzis = QString::fromStdString(FormatDateTime("dd-mm-yyyy", Today()));
    EXPECT_TRUE(d.ClickCell("Data", dzis));
    EXPECT_TRUE(Konwersacja(okno).endsWith(QStringLiteral("\nDzisiaj"))) << Konwersacja(okno).toStdString();
}

TEST_F(TelemedycynaOkno, AServiceOutOfReachIsAskedAgainOnlyAfterAPause)
{
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    auto pobrania = [&] {
        const auto f = fake_.Funkcje();
        return std::count(f.begin(), f.end(), std::string("PobierzKomunikatyDoOsoby"));
    };
    // The next fetch outlasts the window's time-out of 2500 ms.
    const auto przed = pobrania();
    fake_.Zwloka("PobierzKomunikatyDoOsoby", 4000);
    for (int i = 0; i < 40 && pobrania() == przed; ++i)
        QTest::qWait(100);
    ASSERT_EQ(pobrania(), przed + 1);
    const auto poczatek = std::chrono::steady_clock::now();
    QTest::qWait(3500);
    // The window answered meanwhile and fetched nothing more.
    EXPECT_EQ(pobrania(), przed + 1);
    EXPECT_LT(std::chrono::steady_clock::now() - poczatek, std::chrono::milliseconds(6000));
}

TEST_F(TelemedycynaOkno, AnOrdersItemsAreHandedToThePrescription)
{
    const std::int64_t osoba = TQelProgram::Current()->UserKey();
    const std::string zamowienie =
        R"({"uwagi_zamowienia": "Proszę o dużą paczkę", "pozycje_zamowienia": {)"
        R"("1234;PHI;5909990733828": {"nazwaiopis": "Amotaks 500 mg", "jm": "op.", "ilosc": "2",)"
        R"( "dawkowanie": "1 x 2", "odplatnosc": "100", "produkt": "77", "dorecepty": false, "obcy": "x"},)"
        R"("ABC;EAN;590": {"nazwaiopis": "Witamina C", "ilosc": "1"}}})";
    Exec("INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, TYPDOTYCZY, "
         "PACJENT, OSOBA, OPISPACJENTA, UTWORZONY, INFO, ZAWARTOSC) VALUES (8001, ?, 0, 0, 'W', 'RCP', 'PAC', ?, 'C', "
         "?, ?, 'Wójcik Helena', CURRENT_TIMESTAMP, ?, 'J')",
         {Variant(portal::DzienKomunikatu(Today())), Variant(pacjent_), Variant(pacjent_), Variant(osoba),
          Variant(zamowienie)});
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Click("Zamówienia recept"));
    EXPECT_EQ(d.Text("Uwagi pacjenta"), QString::fromUtf8("Proszę o dużą paczkę"));
    // The drug database's description is offered for a Pharmindex code only.
    auto* opis = okno->findChild<QAction*>("actOpisPharmIndex");
    ASSERT_NE(opis, nullptr);
    EXPECT_TRUE(d.ClickCell("Produkt", "Amotaks 500 mg"));
    EXPECT_TRUE(opis->isEnabled());
    EXPECT_TRUE(d.ClickCell("Produkt", "Witamina C"));
    EXPECT_FALSE(opis->isEnabled());
    ASSERT_TRUE(d.Click("Zapamietaj dane recepty")) << Errors();
    EXPECT_EQ(Errors(), "");
    ASSERT_FALSE(interaction->infos.empty());
    EXPECT_EQ(interaction->infos.back(),
              "Zapamiętano dane do recepty dla : Wójcik Helena\nMożna teraz wygenerować receptę dla pacjenta");
    // Only the items' own fields, under the framework's names; the product
    // key, the code kind and the code from the member's name.
    EXPECT_EQ(nlohmann::json::parse(obj->TextOf("Recepta_pozycje")),
              nlohmann::json::parse(R"([{"nazwaiopis": "Amotaks 500 mg", "jm": "op.", "dawkowanie": "1 x 2", "ilosc": "2",)"
                              R"( "produkt": "1234", "typkodu": "PHI", "kod": "5909990733828", "odplatnosc": "100",)"
                              R"( "nz": null, "senior": null, "ciaza": null},)"
                              R"( {"nazwaiopis": "Witamina C", "jm": null, "dawkowanie": null, "ilosc": "1",)"
                              R"( "produkt": "0", "typkodu": "EAN", "kod": "590", "odplatnosc": null,)"
                              R"( "nz": null, "senior": null, "ciaza": null}])"));
    EXPECT_EQ(obj->IntOf("Recepta_pacjent"), pacjent_);
    EXPECT_EQ(Value("SELECT ODCZYTANY FROM KOMUNIKATY_PORTALU WHERE KLUCZ = 8001").AsString(), "T");
    EXPECT_TRUE(d.ClickCell("Recepta", "Utworzono opis recepty"));
    EXPECT_TRUE(qeltest::SaveScreenshot(okno, "frmTelemedycyna_zamowienia.png"));
}

TEST_F(TelemedycynaOkno, AMalformedOrderHasNoItemsToHandOver)
{
    const std::int64_t osoba = TQelProgram::Current()->UserKey();
    Exec("INSERT INTO KOMUNIKATY_PORTALU (KLUCZ, DZIEN, SESJA, LP, STATUS, RODZAJ, PODRODZAJ, DOTYCZY, TYPDOTYCZY, "
         "PACJENT, OSOBA, OPISPACJENTA, UTWORZONY, INFO, ZAWARTOSC) VALUES (8002, ?, 0, 0, 'W', 'RCP', 'PAC', ?, 'C', "
         "?, ?, 'Wójcik Helena', CURRENT_TIMESTAMP, ?, 'J')",
         {Variant(portal::DzienKomunikatu(Today())), Variant(pacjent_), Variant(pacjent_), Variant(osoba),
          Variant(std::string(R"({"pozycje_zamowienia": {"1;PHI;2": )") + std::string(200, '[') + "}}")});
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    DriverOkien d(okno);
    ASSERT_TRUE(d.Click("Zamówienia recept"));
    EXPECT_EQ(d.Text("Uwagi pacjenta"), "");
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnDoRecepty")->isEnabled());
    EXPECT_EQ(obj->TextOf("Recepta_pozycje"), "");
}

TEST_F(TelemedycynaOkno, ARefusedLoginLeavesSendingDisabled)
{
    fake_.Odmowa("LoginOsoba", "Błędne hasło");
    QWidget* okno = Otworz();
    ASSERT_NE(okno, nullptr);
    ASSERT_FALSE(interaction->infos.empty());
    EXPECT_EQ(interaction->infos.front(), "Błąd połączenia z portalem\nBłędne hasło");
    DriverOkien d(okno);
    ASSERT_TRUE(d.Type("Tekst do wysłania :", QStringLiteral("Dzień dobry")));
    EXPECT_FALSE(okno->findChild<QPushButton*>("btnWyslij")->isEnabled());
    EXPECT_EQ(Funkcje(), std::vector<std::string>{});
}

} // namespace
