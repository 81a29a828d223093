// A doctor's day in the office walked as a user walks it: the real Dozodor
// on a fresh copy of the demo, a screen of 1366x768, the login window, then
// only visible, enabled widgets found by their captions and driven by mouse
// clicks and keys. After each step the database is read. The program's own
// settings point it at the loopback fakes of P1 (system.ini [P1]) and of the
// ZUS channel (the program variables' [ZUS]); every request they took is
// checked against the published definitions.
#include "QelFirebird.h"
#include "QelParamList.h"
#include "QelReportForm.h"
#include "QelSecret.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "oVovarevared.h"
#include "dHistoria.h"
#include "QelForms.h"
#include "dPobyty.h"
#include "dZlecenia.h"
#include "dPacjenci.h"
#include "dOsoby.h"
#include "dXMLSecure.h"
#include "dRuchPrzychodni.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeObslugaRecepty.h"
#include "support/FakeZusKanal.h"
#include "support/SigningFixture.h"
#include "support/ZusSchemas.h"
#include "support/QelTempDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

const char* kZusUzytkownik = "gabinet01";
const char* kZusHaslo = "Tajne!haslo";
const char* kHasloLekarza = "Lekarz#2026";

qel::testing::Issued Wystaw(const char* cn, bool ca, const qel::testing::Issued* wystawca)
{
    qel::testing::CertOptions o;
    o.cn = cn;
    o.ca = ca;
    return qel::testing::Issue(o, wystawca);
}

std::string Plik(const std::string& sciezka)
{
    std::ifstream in(sciezka, std::ios::binary);
    std::stringstream tekst;
    tekst << in.rdbuf();
    return tekst.str();
}

class DzienPrzezOkna : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UnregisterOfficeFormStandIns();
        folder_ = test::PrivateTempDir() + "/demo-dzien";
        password_ = GenerateDemoPassword();
        ASSERT_TRUE(test::MakeDemoDatabase(folder_, password_));
        UstawWymiany();
        if (HasFatalFailure())
            return;
        // Questions are answered Yes; every message is kept for the checks.
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction);
        // As the program's entry block: the window, then the two data
        // modules; the login window opens at the first showing.
        window = std::make_unique<TprgDozodor>();
        window->FormCreate({folder_ + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        bool loggedIn = false;
        qeltest::WhenModal([&](QWidget* login) {
            DriverOkien d(login);
            EXPECT_EQ(login->windowTitle(), QStringLiteral("Logowanie"));
            EXPECT_TRUE(d.Type("Użytkownik", QString::fromStdString(kDemoDoctorLogin)));
            EXPECT_TRUE(d.Type("Hasło", QString::fromStdString(password_)));
            loggedIn = static_cast<bool>(d.Click("OK"));
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->FConnected; }, 20000)) << Messages();
        ASSERT_TRUE(loggedIn);
        ZapiszCertyfikatLekarza();
        // The program's window is the one the user works in.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        for (const auto& q : p1.Requests())
            EXPECT_EQ(q.problems, std::vector<std::string>{}) << q.operation;
        for (const auto& r : zus.Odebrane_())
            EXPECT_EQ(test::ValidateZusEnvelope(r.body), std::vector<std::string>{}) << r.operacja;
        window.reset();
        ZapomnijCert();
        Ustawienia().magazyn = {};
        SetDmSystem(nullptr);
        system_.reset();
        dataBase_.reset();
        if (previous_)
            SetUserInteraction(previous_);
    }
    std::string Messages() const
    {
        std::string out;
        for (const auto& e : interaction->errors)
            out += "error: " + e + "\n";
        for (const auto& i : interaction->infos)
            out += "info: " + i + "\n";
        return out;
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    std::string Dump(DriverOkien& d) { return d.Captions().join("\n").toStdString(); }
    // The doctor signs with a certificate of the test's CA, which the ZUS
    // fake verifies; stored as the user's own, it signs without a dialog.
    void ZapiszCertyfikatLekarza()
    {
        TQelProgram* program = TQelProgram::Current();
        TdmOsoby dm(*dmSystem(), LoadSecretKey(program->IniFile()));
        dm.OsobyOtworz(program->UserKey());
        ASSERT_FALSE(dm.Osoby.IsEmpty());
        dm.ZapiszHCert(kHasloLekarza);
        dm.Osoby.FieldByName("CERT").SetAsString(KonwersjaCertyfikatu(lekarz_.pkcs12(kHasloLekarza), kHasloLekarza));
        dm.OsobyZapisz();
    }
    // Rows of a query, each row's columns joined by "|".
    std::vector<std::string> Wiersze(const std::string& sql, const std::vector<Variant>& params)
    {
        std::vector<std::string> out;
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{TransactionMode::ReadOnly});
        Statement st(tr, sql);
        st.SetParams(params);
        ResultSet rs = st.Open();
        while (rs.Next()) {
            std::string w;
            for (std::size_t i = 0; i < rs.Columns().size(); ++i) {
                const Variant v = rs.Value(static_cast<int>(i));
                w += (i ? "|" : "") + (v.IsNull() ? std::string("<null>") : Trim(v.AsString()));
            }
            out.push_back(w);
        }
        tr.Commit();
        return out;
    }
    // The printout on screen (docked or a window of its own), previewed with
    // its "Podgląd": its pages.
    int Podglad(DriverOkien& d, const char* obraz)
    {
        QString dlaczego;
        QWidget* przycisk = d.Find("Podgląd", &dlaczego);
        TqelReportForm* wydruk = nullptr;
        for (QWidget* w = przycisk; w && !wydruk; w = w->parentWidget())
            wydruk = qobject_cast<TqelReportForm*>(w);
        if (!wydruk) {
            ADD_FAILURE() << "no printout on screen: " << dlaczego.toStdString() << "\n" << Dump(d);
            return 0;
        }
        EXPECT_EQ(qeltest::OffScreen(wydruk->window()), QStringList());
        if (!d.Click("Podgląd")) {
            ADD_FAILURE() << Dump(d) << Messages();
            return 0;
        }
        qeltest::SaveScreenshot(wydruk->window(), obraz);
        return wydruk->Prepared().PageCount();
    }

    qel::test::FakeObslugaRecepty p1;
    test::TestCa zusCa_;
    qel::test::FakeZusKanal zus{zusCa_, kZusUzytkownik, kZusHaslo};

    std::unique_ptr<TprgDozodor> window;
    std::shared_ptr<ScriptedInteraction> interaction;

private:
    // The installation's settings as an administrator sets them: P1's
    // endpoint and its CA, the certificate store holding the firm's TLS
    // certificate (system.ini), the firm's P1 certificates protected with the
    // installation's key, the ZUS channel's host and account (the program
    // variables).
    void UstawWymiany()
    {
        const std::string plikIni = folder_ + "/system.ini";
        TQelParamList ini(Plik(plikIni));
        ini.WriteAsString("P1", "AdresUslug", p1.Host());
        ini.WriteAsString("P1", "CaFile", p1.Ca().CaFile());
        ini.WriteAsString("PodpisElektroniczny", "KatalogCertyfikatow", magazyn_.path().string());
        std::ofstream(plikIni, std::ios::binary | std::ios::trunc) << ini.GetParamText();
        const auto tls = p1.Ca().IssueClient("Przychodnia TLS", 4242, "TlsHaslo1");
        magazyn_.file("tls.pem", tls.key + tls.cert);
        zus.ProwadzSesje(magazyn_.file("ca-lekarzy.pem", ca_.certPem()));

        const SecretKey klucz = LoadSecretKey(ini);
        ConnectionOptions o;
        o.database = folder_ + "/" + kDemoMainFile;
        o.charset = "UTF8";
        Connection wlasciciel(o);
        wlasciciel.Connect();
        Transaction tr(wlasciciel);
        auto exec = [&](const std::string& sql, const std::vector<Variant>& params) {
            Statement st(tr, sql);
            st.SetParams(params);
            st.Execute();
        };
        // 4242 is the TLS certificate's serial number, 1092 in hex.
        exec("UPDATE FIRMY SET P1_CERT_P1 = ?, P1_HASLO = ?, P1_HASLO_TLS = ?, P1_TLS_NUMER = '1092'",
             {Variant(ProtectSecret(wss_.pemBundle("WssHaslo1"), "FIRMY.P1_CERT_P1", klucz)),
              Variant(ProtectSecret("WssHaslo1", "FIRMY.P1_HASLO", klucz)),
              Variant(ProtectSecret("TlsHaslo1", "FIRMY.P1_HASLO_TLS", klucz))});
        const Variant stare = QueryValue(tr, "SELECT ZMIENNE FROM SYSTEMU_DANE");
        exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?",
             {Variant(zus.ZmienneKanalu(stare.IsNull() ? std::string() : stare.AsString(), zusCa_.CaFile(),
                                        kZusUzytkownik, kZusHaslo))});
        tr.Commit();
    }

    qel::testing::Issued wss_ = Wystaw("Przychodnia WSS", false, nullptr);
    qel::testing::Issued ca_ = Wystaw("CA lekarzy", true, nullptr);
    qel::testing::Issued lekarz_ = Wystaw("Lekarz Demonstracyjny", false, &ca_);
    qel::testing::TempDir magazyn_;
    std::string folder_, password_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
};

// A step the user takes; when it cannot be taken, what the screen offers.
#define KROK(step) ASSERT_TRUE(step) << Dump(d) << Messages()

TEST_F(DzienPrzezOkna, TheDayOfADoctor)
{
    DriverOkien d;
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    // A patient found by PESEL.
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Type("szukaj wg Pesel", "56071412365"));
    KROK(d.Key(Qt::Key_Return));
    const std::int64_t patient = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '56071412365'").AsInteger();
    ASSERT_GT(patient, 0);
    ASSERT_EQ(window->ObiektPrzychodni()->Pacjent(), patient);
    // The visit: created, its diagnosis, saved.
    KROK(d.Click("Wizyta", "QAbstractButton"));
    KROK(d.Click("Utwórz"));
    KROK(d.Click("Rozpoznanie"));
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybór rozpoznania ICD-10"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        // The code typed positions the tree; Enter takes it.
        const bool ok = m.Type("Kod", "J06.9");
        qeltest::SaveScreenshot(w, "dzien-icd10.png");
        if (!ok || !m.Key(Qt::Key_Return)) {
            ADD_FAILURE() << m.Captions().join("\n").toStdString();
            w->close();
        }
    });
    KROK(d.ClickBeside("Choroba zasadnicza", "..."));
    EXPECT_EQ(d.Text("Choroba zasadnicza").left(5), QStringLiteral("J06.9"));
    KROK(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    const std::int64_t stay = window->ObiektPrzychodni()->Pobyt();
    const std::int64_t visit = window->ObiektPrzychodni()->Wizyta();
    ASSERT_GT(visit, 0) << Messages();
    EXPECT_EQ(Value("SELECT TRIM(CHOROBAZAS1) FROM RUCHPRZYCHODNI WHERE POBYT = ? AND WIZYTA = ?",
                    {Variant(stay), Variant(visit)})
                  .AsString(),
              "J06.9");
    // An EKG procedure and the NFZ service of the visit.
    KROK(d.Click("Badania, procedury, zuzuzed"));
    KROK(d.Type("szukaj wg ICD-9", "89.52"));
    KROK(d.Key(Qt::Key_Return));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA WHERE H.POBYT = ? "
                    "AND P.MKPM = '89.52'",
                    {Variant(stay)})
                  .AsInteger(),
              1);
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Click("Świadczenia NFZ"));
    qeltest::SaveScreenshot(window.get(), "dzien-swiadczenia.png");
    const std::string services = Dump(d);

    // A new e-prescription: its item typed, saved with the form's button.
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Click("Recepty"));
    KROK(d.Click("Nowa Rp"));
    KROK(d.Type("Produkt", "Ketonal"));
    KROK(d.Type("Dawkowanie", "1 tabl. 2 x dziennie"));
    qeltest::SaveScreenshot(window.get(), "dzien-recepta.png");
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    KROK(d.Click("Zapisz"));
    qeltest::SaveScreenshot(window.get(), "dzien-recepta2.png");
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Value("SELECT LIST(TRIM(R.NAZWAIOPIS) || ' ' || TRIM(R.DAWKOWANIE)) FROM RECEPTY R JOIN "
                    "NAGLOWEKRECEPTY H ON H.KLUCZ = R.RECEPTA WHERE H.POBYT = ?",
                    {Variant(stay)})
                  .AsString(),
              "Ketonal 1 tabl. 2 x dziennie");
    // Checked, signed with the doctor's stored certificate and sent: P1
    // registers it at once.
    p1.Reply(qel::test::FakeObslugaRecepty::PakietPrzyjety("PK1", "1234", "KR1"));
    KROK(d.Click("Wyślij"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Wiersze("SELECT P1_KLUCZ, P1_KOD_DOSTEPU FROM NAGLOWEKRECEPTY WHERE POBYT = ?", {Variant(stay)}),
              std::vector<std::string>{"PK1|1234"});
    {
        std::vector<std::string> operacje;
        for (const auto& q : p1.Requests())
            operacje.push_back(q.operation);
        EXPECT_EQ(operacje, std::vector<std::string>{"zapisPakietuRecept"});
    }
    // Its paper printout.
    KROK(d.Click("Drukuj"));
    EXPECT_EQ(Podglad(d, "dzien-recepta-wydruk.png"), 1);

    // A sick-leave certificate of the visit's J06.9, saved.
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Click("Zwolnienia"));
    KROK(d.Click("Nowe"));
    qeltest::SaveScreenshot(window.get(), "dzien-zwolnienie.png");
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    KROK(d.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Value("SELECT LIST(TRIM(CHOROBA)) FROM ZWOLNIENIA WHERE POBYT = ?", {Variant(stay)}).AsString(), "J06.9");
    // Sent to ZUS: logged in with the stored certificate, the payers asked
    // of ZUS, numbered, signed and sent; each document's receipt stored.
    KROK(d.Click("Wysyłki do ZUS"));
    KROK(d.Click("Zaloguj do ZUS"));
    KROK(d.Click("Utwórz"));
    qeltest::SaveScreenshot(window.get(), "dzien-zwolnienie-zus.png");
    KROK(d.Click("Wyślij do ZUS"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Wiersze("SELECT D.RODZAJ, D.STATUS, D.UPPO, D.UPPK FROM DOKUMENTY_ZWOLNIENIA D JOIN ZWOLNIENIA Z ON "
                      "Z.NUMER = D.NUMER WHERE Z.POBYT = ? ORDER BY D.LP",
                      {Variant(stay)}),
              (std::vector<std::string>{"ZLA|P|Potwierdzenie odbioru dokumentu 1|Potwierdzenie odbioru dokumentu 2",
                                        "ZLA|P|Potwierdzenie odbioru dokumentu 4|Potwierdzenie odbioru dokumentu 5"}));
    // The two payers ZUS knows of the patient, one certificate each.
    EXPECT_EQ(zus.Przyjete().size(), 2u);
    // Its printout: a form for each payer's certificate.
    KROK(d.Click("Drukuj"));
    EXPECT_EQ(Podglad(d, "dzien-zwolnienie-wydruk.png"), 2);

    // A laboratory order and the next visit booked, from the orders page.
    KROK(d.Click("Zlecenia, skierowania"));
    KROK(d.Click("Bieżące"));
    // The laboratory order: the tests of the laboratory's set "Kontrola"
    // ticked by "Domyślne", then OK.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        QPointer<QWidget> okno(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Zlecenie do laboratorium"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        qeltest::SaveScreenshot(w, "dzien-laboratorium.png");
        qeltest::WhenModal([&](QWidget* lista) {
            DriverOkien l(lista);
            EXPECT_EQ(lista->windowTitle(), QStringLiteral("Wybór domyślnego zestawu"));
            if (!l.ClickItem("Kontrola") || !l.Click("OK")) {
                ADD_FAILURE() << l.Captions().join("\n").toStdString();
                lista->close();
            }
        });
        const bool ok = m.Click("Domyślne") && m.Click("OK");
        if (!ok && okno) {
            ADD_FAILURE() << m.Captions().join("\n").toStdString();
            okno->close();
        }
    });
    KROK(d.ClickAndPick("Laboratorium", "Laboratorium analityczne"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    const std::string laboratorium =
        Value("SELECT KLUCZ FROM ZAKLADY WHERE SYMBOL = 'LAB' AND GRUPA = 'L'").AsString();
    EXPECT_EQ(Wiersze("SELECT TYP, STAN, DANE, WYK_ZAKLAD FROM ZLECENIA WHERE PACJENT = ? AND POBYT = ? AND TYP = 'L'",
                      {Variant(patient), Variant(stay)}),
              std::vector<std::string>{"L|D|[C55]\r\nCale:C55=T\r\n[C55.L43]\r\nCale:C55.L43=T|" + laboratorium});
    std::int64_t duty = 0;
    TDateTime when = 0;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Zlecenie przyjęcia do dozodoru - rezerwacja terminów"));
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        qeltest::SaveScreenshot(w, "dzien-rezerwacja.png");
        auto* list = w->findChild<QListWidget*>("clbGodziny");
        bool ok = m.ClickCell("Data", 0) && list && list->count() > 2 && m.TickItem(list->item(2)->text());
        if (ok) {
            duty = Value("SELECT MIN(KLUCZ) FROM DYZUR WHERE KLUCZ < 100").AsInteger();
            when = Value("SELECT DATEADD(30 MINUTE TO DATA_OD) FROM DYZUR WHERE KLUCZ = ?", {Variant(duty)})
                       .AsDateTime();
        }
        ok = ok && m.Click("OK");
        if (!ok) {
            ADD_FAILURE() << m.Captions().join("\n").toStdString();
            w->close();
        }
    });
    std::string units;
    KROK(d.ClickAndPick("Do dozodoru", "Gabinet lekarza rodzinnego"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = ? AND DYZUR = ? AND NA_KIEDY = ? AND STAN = 'D'",
                    {Variant(patient), Variant(duty), Variant::FromDateTime(when)})
                  .AsInteger(),
              1);
    // The booking on the order list, its time as the database holds it.
    KROK(d.ClickCell("Gdzie", QStringLiteral("Gabinet lekarza rodzinnego")) ||
         d.ClickCell("Zlecenie", QStringLiteral("Do realizacji")));
    EXPECT_EQ(d.Text("Na kiedy").toStdString(),
              Value("SELECT LEFT(CAST(CAST(? AS TIMESTAMP) AS VARCHAR(30)), 16) FROM RDB$DATABASE",
                    {Variant::FromDateTime(when)})
                  .AsString());
    qeltest::SaveScreenshot(window.get(), "dzien-zlecenia.png");

    // The history printout's window, with its print and preview buttons
    // reachable.
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Click("Drukuj"));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    for (const char* przycisk : {"Podgląd", "Zapisz jako PDF"}) {
        QString why;
        EXPECT_NE(d.Find(przycisk, &why), nullptr) << why.toStdString();
    }
    EXPECT_EQ(interaction->errors, std::vector<std::string>());

    // The statistics of the office: their window, its choices and its print
    // buttons.
    KROK(d.Menu({"Drukowanie", "Pacjenci i zestawienia ruchu chorych"}));
    qeltest::SaveScreenshot(window.get(), "dzien-zestawienia.png");
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    for (const char* przycisk : {"Podgląd", "Zapisz jako PDF", "Wybierz"}) {
        QString why;
        EXPECT_NE(d.Find(przycisk, &why), nullptr) << why.toStdString();
    }
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
}

} // namespace

namespace {

// Every entry of the office's menus, by its path of captions ("&" dropped);
// the entries that end the session or the program, and the unit choice,
// left out.
void Pozycje(QMenu* menu, QStringList sciezka, std::vector<QStringList>& out)
{
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString tekst = DriverOkien::Plain(a->text());
        QStringList p = sciezka;
        p << tekst;
        if (a->menu()) {
            if (tekst != QStringLiteral("Wybierz dozodor"))
                Pozycje(a->menu(), p, out);
            continue;
        }
        out.push_back(p);
    }
}

} // namespace

// Every window the office's menus open, on the demo with a patient found:
// it fits the 1366x768 screen (its frame and every control) and it closes.
// The table names each that does not.
TEST_F(DzienPrzezOkna, EveryWindowTheMenusOpenFitsTheScreenAndCloses)
{
    DriverOkien d;
    KROK(d.Click("Pacjent", "QAbstractButton"));
    KROK(d.Type("szukaj wg Pesel", "56071412365"));
    KROK(d.Key(Qt::Key_Return));
    // Questions answered No from here: no entry changes the data.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, false);
    SetUserInteraction(interaction);
    std::vector<QStringList> pozycje;
    for (QAction* a : window->menuBar()->actions())
        if (a->menu() && a->isVisible())
            Pozycje(a->menu(), {DriverOkien::Plain(a->text())}, pozycje);
    const QSet<QString> pomijane = {QStringLiteral("Koniec"), QStringLiteral("Wyloguj"), QStringLiteral("Logowanie"),
                                    QStringLiteral("Zakończ")};
    std::vector<std::string> bledy;
    std::vector<std::string> otwarte;
    QString pozycja;
    // A modal window the entry opened: its fit, then closed as a user
    // closes it ("Anuluj", "Zamknij", else the window's close box).
    int proby = 0;
    QTimer modalne;
    modalne.setInterval(20);
    QObject::connect(&modalne, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (w->property("qel_sprawdzone").toBool()) {
            if (++proby > 25) {
                DriverOkien m(w);
                bledy.push_back(pozycja.toStdString() + ": \"" + w->windowTitle().toStdString() +
                                "\" does not close; it shows:\n" + m.Captions().join("\n").toStdString() +
                                "\nand says: " + (interaction->errors.empty() ? "" : interaction->errors.back()));
                w->hide();
            }
            return;
        }
        // Driven once it is the active window, as a user meets it.
        if (!w->isActiveWindow() && ++proby < 25)
            return;
        w->setProperty("qel_sprawdzone", true);
        proby = 0;
        otwarte.push_back(pozycja.toStdString() + " -> " + w->windowTitle().toStdString());
        for (const QString& p : qeltest::OffScreen(w))
            bledy.push_back(pozycja.toStdString() + ": " + p.toStdString());
        // Closing, "Czy anulować zmiany danych ?" is answered Yes.
        auto zamykanie = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        SetUserInteraction(zamykanie);
        // Closing may delete the window: its title is kept beforehand.
        const std::string tytul = w->windowTitle().toStdString();
        DriverOkien m(w);
        QString dlaczego;
        if (m.Find("Anuluj", &dlaczego)) {
            if (auto r = m.Click("Anuluj"); !r)
                bledy.push_back(pozycja.toStdString() + ": " + r.message());
        } else if (m.Find("Zamknij", &dlaczego)) {
            if (auto r = m.Click("Zamknij"); !r)
                bledy.push_back(pozycja.toStdString() + ": " + r.message());
        } else {
            w->close();
        }
        SetUserInteraction(interaction);
        for (const std::string& e : zamykanie->errors)
            bledy.push_back(pozycja.toStdString() + ": closing \"" + tytul + "\" says: " + e);
    });
    modalne.start();
    for (const QStringList& p : pozycje) {
        if (pomijane.contains(p.back()))
            continue;
        pozycja = p.join(" > ");
        while (QWidget* otwarte = QApplication::activePopupWidget())
            otwarte->close();
        const QWidgetList przed = QApplication::topLevelWidgets();
        const int strony = window->DockPageControl()->count();
        interaction->errors.clear();
        const auto wynik = d.Menu(p);
        QApplication::processEvents();
        if (!wynik) {
            // A disabled entry is not reached on this situation.
            if (std::string(wynik.message()).find("is disabled") == std::string::npos)
                bledy.push_back(pozycja.toStdString() + ": " + wynik.message());
            continue;
        }
        // A page docked in the main window.
        if (window->DockPageControl()->count() > strony) {
            QWidget* strona = window->DockPageControl()->currentWidget();
            otwarte.push_back(pozycja.toStdString() + " -> page " + window->DockPageControl()->tabText(window->DockPageControl()->currentIndex()).toStdString());
            for (const QString& q : qeltest::OffScreen(window.get()))
                bledy.push_back(pozycja.toStdString() + ": " + q.toStdString());
            ReleaseFormWidget(strona);
            QApplication::processEvents();
            if (window->DockPageControl()->count() > strony)
                bledy.push_back(pozycja.toStdString() + ": its page does not close");
        }
        // A window of its own.
        // Closing one may delete others of the list: each is held by a guard.
        QList<QPointer<QWidget>> nowe;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!przed.contains(w))
                nowe.append(w);
        for (const QPointer<QWidget>& g : nowe) {
            if (!g || !g->isVisible() || qobject_cast<QMenu*>(g.data()) || g->windowType() == Qt::ToolTip)
                continue;
            const std::string tytul = g->windowTitle().toStdString();
            otwarte.push_back(pozycja.toStdString() + " -> " + tytul);
            for (const QString& q : qeltest::OffScreen(g.data()))
                bledy.push_back(pozycja.toStdString() + ": " + q.toStdString());
            g->close();
            QApplication::processEvents();
            if (g && g->isVisible())
                bledy.push_back(pozycja.toStdString() + ": \"" + tytul + "\" does not close");
        }
        // Whatever the entry said is Polish and the program's own.
        for (const std::string& e : interaction->errors)
            otwarte.push_back(pozycja.toStdString() + " says: " + e);
    }
    modalne.stop();
    std::string opened;
    for (const auto& o : otwarte)
        opened += o + "\n";
    EXPECT_EQ(bledy, std::vector<std::string>{}) << "opened:\n" << opened;
}
