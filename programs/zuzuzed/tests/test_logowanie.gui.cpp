// The procedures program on a fresh copy of the demo, as a user walks it: the
// login window, the menu of rooms, the room chosen, found only through
// visible, enabled widgets by their captions.
#include "ObslugaZuzuzed.h"
#include "OknaFinansowe.h"
#include "QelFirebird.h"
#include "QelNazwyKontrolek.h"
#include "QelParamList.h"
#include "QelUserInteraction.h"
#include "UpdaterDemo.h"
#include "UpdaterDemoZuzuzed.h"
#include "dDataBase.h"
#include "dSystem.h"
#include "dZlecenia.h"
#include "fDozodorZuzuzed.h"
#include "fFaktury.h"
#include "fRozliczaniePacjenta.h"
#include "QelFirebirdStatement.h"
#include "QelDates.h"
#include "QelDBGrid.h"
#include "fZleceniaZuzuzed.h"
#include "fProceduryZuzuzed.h"
#include "ImportHL7.h"
#include "dHistoria.h"
#include "oVovarevared.h"
#include "prgZuzuzed.h"
#include "support/DozodorWindowTest.h"
#include "tXML.h"
#include "support/DriverOkien.h"
#include "support/QelDemoDatabase.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QDateEdit>
#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QLineEdit>
#include <QToolBox>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

TEST(PokojeZuzuzed, RoomGroupsAndRightsTabs)
{
    using Grupy = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(GrupyPokojowZuzuzed(), (Grupy{{"D", "DIAGNOSTYKA"}, {"Z", "ZUZUZED"}}));
    const std::pair<const char*, const char*> cases[] = {
        {"D", "DIAGNOSTYKA"}, {"Z", "ZUZUZED"}, {"P", "ZUZUZED"}, {"", "ZUZUZED"}, {"d", "ZUZUZED"}};
    for (const auto& [grupa, zakladka] : cases)
        EXPECT_EQ(ZakladkaUprawnienPokoju(grupa), zakladka) << grupa;
}

class ZuzuzedLogowanie : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UnregisterOfficeFormStandIns();
        // As the program's entry block does.
        ZarejestrujOknaFinansowe();
        folder_ = test::PrivateTempDir() + "/demo-zuzuzed";
        password_ = GenerateDemoPassword();
        ASSERT_TRUE(test::MakeDemoDatabase(folder_, password_));
        interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
        previous_ = SetUserInteraction(interaction);
    }
    // As the program's entry block: the window, then the two data modules;
    // the login window opens at the first showing.
    void Zaloguj(const char* login)
    {
        window = std::make_unique<TprgZuzuzed>();
        window->FormCreate({folder_ + "/system.ini"});
        dataBase_ = std::make_unique<TdmDataBase>();
        system_ = std::make_unique<TdmSystem>(*dataBase_);
        SetDmSystem(system_.get());
        bool loggedIn = false;
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien d(w);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Logowanie"));
            EXPECT_TRUE(d.Type("Użytkownik", QString::fromUtf8(login)));
            EXPECT_TRUE(d.Type("Hasło", QString::fromStdString(password_)));
            loggedIn = static_cast<bool>(d.Click("OK"));
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->FConnected; }, 20000)) << Messages();
        ASSERT_TRUE(loggedIn);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        window.reset();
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
    void Wykonaj(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(dmDataBase()->Connection(), TransactionOptions{});
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    QStringList Pokoje() const
    {
        QStringList out;
        for (QAction* a : window->MenuZakladow()->actions())
            out << a->text();
        return out;
    }
    // The entries of a menu as the user reads them ("-" a separator, a
    // sub-menu as "<caption> > <entries>"); hidden entries left out.
    static QStringList Pozycje(const QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions()) {
            if (!a->isVisible())
                continue;
            if (a->isSeparator())
                out << "-";
            else if (a->menu())
                out << DriverOkien::Plain(a->text()) + " > " + Pozycje(a->menu()).join(", ");
            else
                out << DriverOkien::Plain(a->text());
        }
        return out;
    }
    // The captions of the visible buttons and labels placed directly on the
    // widget, as read top to bottom and, on a row, left to right.
    static QStringList NaEkranie(QWidget* root)
    {
        std::vector<std::pair<QPoint, QString>> widoczne;
        for (QWidget* w : root->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!w->isVisibleTo(root))
                continue;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                widoczne.emplace_back(w->geometry().center(), DriverOkien::Plain(b->text()));
            else if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
                widoczne.emplace_back(w->geometry().center(), DriverOkien::Plain(l->text()));
        }
        std::sort(widoczne.begin(), widoczne.end(), [](const auto& a, const auto& b) {
            return std::abs(a.first.y() - b.first.y()) > 4 ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
        });
        QStringList out;
        for (const auto& [miejsce, tekst] : widoczne)
            out << tekst;
        return out;
    }
    // The captions of the visible buttons and labels of a category panel.
    QStringList Panel(const char* nazwa) const
    {
        QStringList out;
        auto* panel = window->findChild<QWidget*>(nazwa);
        for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isHidden())
                continue;
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                out << DriverOkien::Plain(b->text());
            else if (auto* l = qobject_cast<QLabel*>(w))
                out << DriverOkien::Plain(l->text());
        }
        return out;
    }
    // The captions of the visit form's pages a user sees.
    static QStringList Strony(zuzuzed::TfrmDozodor& wizyta)
    {
        QStringList out;
        auto* strony = wizyta.Kontrolka<QTabWidget>("pcStrony");
        for (int i = 0; i < strony->count(); ++i)
            if (strony->isTabVisible(i))
                out << strony->tabText(i);
        return out;
    }
    // The demo's booked patient found by PESEL on the "Pacjent" panel.
    std::int64_t ZnajdzPacjenta(DriverOkien& d)
    {
        EXPECT_TRUE(d.Click("Pacjent", "QAbstractButton"));
        EXPECT_TRUE(d.Type("szukaj wg Pesel", "66031509866"));
        EXPECT_TRUE(d.Key(Qt::Key_Return));
        return window->ObiektPrzychodni()->Pacjent();
    }
    // The demo patient's booking taken into a saved visit.
    void WizytaZRezerwacji(DriverOkien& d, std::int64_t& pacjent, std::int64_t& wizyta)
    {
        pacjent = ZnajdzPacjenta(d);
        ASSERT_GT(pacjent, 0) << Messages();
        ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien z(w);
            EXPECT_TRUE(z.ClickCell("Nazwisko i imię", "Kaczmarek Zofia")) << z.Captions().join("\n").toStdString();
            EXPECT_TRUE(z.Click("Pobierz"));
        });
        ASSERT_TRUE(d.Click("Zlecenia", "QAbstractButton")) << d.Captions().join("\n").toStdString();
        ASSERT_TRUE(d.Click("Zapisz")) << d.Captions().join("\n").toStdString() << Messages();
        wizyta = window->ObiektPrzychodni()->Wizyta();
        ASSERT_GT(wizyta, 0) << Messages();
    }
    // The workstation's imaging definitions (in place of the room's): the
    // text in a file named by system.ini [PROGRAM] PACS; IMPORTHL7 as given.
    void DefinicjeStanowiska(const std::string& tekst, const char* import = nullptr)
    {
        const std::string plik = folder_ + "/pacs-stanowiska.ini";
        std::ofstream(plik, std::ios::binary) << tekst;
        TQelParamList ini;
        ASSERT_TRUE(ini.ReadFromFile(folder_ + "/system.ini"));
        ini.WriteAsString("PROGRAM", "PACS", plik);
        if (import)
            ini.WriteAsString("PROGRAM", "IMPORTHL7", import);
        ASSERT_TRUE(ini.WriteToFile(folder_ + "/system.ini"));
    }
    // The technician in the diagnostic room (the program's import clock
    // stopped when asked: the test ticks), its procedures page, and the
    // booked patient's booking taken into a saved visit.
    void WizytaWPracowni(DriverOkien& d, zuzuzed::TfrmProceduryDozodoru*& strona, std::int64_t& pacjent,
                         std::int64_t& wizyta, bool bezZegara = false)
    {
        ASSERT_NO_FATAL_FAILURE(Zaloguj(kDemoTechnikLogin));
        if (bezZegara) {
            auto* zegar = window->findChild<QTimer*>("TimerImportuHL7");
            ASSERT_NE(zegar, nullptr);
            EXPECT_EQ(zegar->interval(), 5000);
            zegar->stop();
        }
        ASSERT_TRUE(d.ClickAndPick("Dozodor", kDemoPracowniaDiagnostyczna)) << d.Captions().join("\n").toStdString();
        QApplication::processEvents();
        strona = qobject_cast<zuzuzed::TfrmProceduryDozodoru*>(window->FProcedury.data());
        ASSERT_NE(strona, nullptr);
        ASSERT_NO_FATAL_FAILURE(WizytaZRezerwacji(d, pacjent, wizyta));
    }
    // The first n procedures (key, name) of the kind the diagnostic room's
    // list shows, by name.
    std::vector<std::pair<std::int64_t, std::string>> ProceduryPracowni(int n)
    {
        const std::string lista =
            Value("SELECT LIST(KLUCZ || '=' || TRIM(NAZWA), '|') FROM (SELECT FIRST " + std::to_string(n) +
                  " KLUCZ, NAZWA FROM PROCEDURY WHERE NAZWA IS NOT NULL AND TYP = (SELECT FIRST 1 TYP FROM "
                  "PROCEDURY WHERE MKPM = '88.76') ORDER BY NAZWA)")
                .AsString();
        std::vector<std::pair<std::int64_t, std::string>> out;
        for (const QString& p : QString::fromStdString(lista).split('|'))
            out.emplace_back(p.section('=', 0, 0).toLongLong(), p.section('=', 1).toStdString());
        return out;
    }
    // A study of the visit: a record of the procedure with the imaging type
    // and stage (empty: none), dated `dni` days before now.
    void DodajBadanie(std::int64_t klucz, std::int64_t procedura, const std::string& typ, const std::string& etap,
                      std::int64_t pacjent, std::int64_t wizyta, int dni = 0)
    {
        Wykonaj("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, WIZYTA, POBYT, OSOBA, TYP, RODZAJ, PROCEDURA, DATA, "
                "ILOSC, TYPPACS, ETAPPACS) SELECT FIRST 1 ?, PACJENT, ZAKLAD, WIZYTA, POBYT, OSOBA, TYP, RODZAJ, ?, "
                "DATEADD(CAST(? AS INTEGER) DAY TO DATA), 1, ?, ? FROM HISTORIA WHERE PACJENT = ? AND WIZYTA = ?",
                {Variant(klucz), Variant(procedura), Variant(-dni), Variant(typ),
                 etap.empty() ? Variant() : Variant(etap), Variant(pacjent), Variant(wizyta)});
    }
    std::string Tytul(const std::string& pokoj) const
    {
        return "S.TARVEL " + window->Program().BaseName() + ", " + pokoj + " - " + window->Program().UserName();
    }

    std::unique_ptr<TprgZuzuzed> window;
    std::shared_ptr<ScriptedInteraction> interaction;

    std::string folder_;

private:
    std::string password_;
    std::shared_ptr<UserInteraction> previous_;
    std::unique_ptr<TdmDataBase> dataBase_;
    std::unique_ptr<TdmSystem> system_;
};

TEST_F(ZuzuzedLogowanie, TheTechnicianChoosesARoomAndRecordsAVisitThere)
{
    ASSERT_NO_FATAL_FAILURE(Zaloguj(kDemoTechnikLogin));
    EXPECT_EQ(window->Program().ProgramId(), "ZUZUZED");
    // Both rooms, the diagnostic first; none chosen yet.
    EXPECT_EQ(Pokoje(), (QStringList{kDemoPracowniaDiagnostyczna, kDemoGabinetZabiegowy}));
    ASSERT_NE(window->ObiektPrzychodni(), nullptr);
    EXPECT_EQ(window->ObiektPrzychodni()->FieldByName("Dozodor").AsInteger(), 0);
    EXPECT_EQ(window->ObiektPrzychodni()->State(), "ZABIEGOWODIAGNOSTYCZNY");
    // The room chosen in the popup of the "Dozodor" button of the login panel.
    DriverOkien d;
    ASSERT_TRUE(d.ClickAndPick("Dozodor", kDemoPracowniaDiagnostyczna)) << d.Captions().join("\n").toStdString();
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle().toStdString(), Tytul(kDemoPracowniaDiagnostyczna));
    EXPECT_EQ(window->Program().OrgUnitName(), kDemoPracowniaDiagnostyczna);
    // The technician receives the patients himself.
    EXPECT_EQ(window->OsobaPrzyjmujacaButton()->text().toStdString(), window->Program().UserName());
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    // The room's visit form, its rights read under the diagnostic rooms' tab.
    auto* wizyta = qobject_cast<zuzuzed::TfrmDozodor*>(window->FDozodor.data());
    ASSERT_NE(wizyta, nullptr);
    EXPECT_EQ(wizyta->GrupaPokoju(), "D");
    EXPECT_EQ(wizyta->ActionList()->GetParams().ReadAsString("USERRIGHTS", "ZAKLADKA"), "DIAGNOSTYKA");
    // The room keeps the full visit data; the technician holds KARTAPAC there.
    EXPECT_EQ(Strony(*wizyta), (QStringList{"Dane przyjęciowe", "Rozpoznanie", "Obserwacje lekarskie",
                                            "Klasyfikacja ICF i uwagi"}));
    EXPECT_TRUE(wizyta->ActionList()->GetUserState("KARTAPAC"));
    // The form's pop-up menu in its order; no attachments or laboratory.
    EXPECT_EQ(Pozycje(wizyta->Kontrolka<QMenu>("pmGlowne")),
              (QStringList{"Utwórz wizytę", "Zapisz zmiany", "Anuluj zmiany", "Usuń wizytę", "-",
                           "Utwórz cykl leczenia", "Dołącz do cyklu leczenia", "Edytuj dane / zakończ cykl leczenia",
                           "Odłącz od cyklu leczenia", "-", "Podłącz do wizyty e-WUŚ / oświadczenie",
                           "Ubezpieczenie z poprzedniej wizyty", "Wykaz uprawnień dodatkowych (za dłuższy okres)", "-",
                           "Karty pacjenta", "Dołącz wizytę do karty pacjenta", "-", "Utwórz dodatkową wizytę", "-",
                           "Historia komunikacji z NFZ", "Błędy z portalu NFZ", "-", "Anuluj wizytę"}));
    // The room's ICF codes after the fixed first item, no empty one.
    QStringList icf;
    for (QAction* a : wizyta->Kontrolka<QMenu>("pmICF")->actions())
        icf << a->text();
    EXPECT_EQ(icf, (QStringList{"Poprzednie dane z wcześniejszej wizyty", "b280 - Ból", "d450 - Chodzenie"}));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    qeltest::SaveScreenshot(window.get(), "zuzuzed-pokoj.png");
    // No advice scopes beside it; the side panel holds the visit's four
    // buttons only; its ICF page holds the codes, the notes below them, no
    // tumour classification.
    EXPECT_EQ(d.Find("Zakres porady"), nullptr);
    EXPECT_EQ(NaEkranie(wizyta->Kontrolka<QWidget>("pnlWizyta")),
              (QStringList{"Utwórz", "Zapisz", "Anuluj", "Usuń"}));
    ASSERT_TRUE(d.Click("Klasyfikacja ICF i uwagi")) << d.Captions().join("\n").toStdString();
    QWidget* uwagi = d.Find("Uwagi");
    ASSERT_NE(uwagi, nullptr);
    EXPECT_EQ(NaEkranie(uwagi->parentWidget()),
              (QStringList{"Każdy kod w oddzielnym wierszu bez pustych wierszy", "Klasyfikacja ICF", "Uwagi"}));
    EXPECT_LT(wizyta->Kontrolka<QWidget>("mmICF")->y(), wizyta->Kontrolka<QWidget>("mmUWAGI")->y());
    for (const char* pole : {"Stadium", "Tumor", "Stopień zaawansowania"})
        EXPECT_EQ(d.Find(pole), nullptr) << pole;
    ASSERT_TRUE(d.Click("Dane przyjęciowe")) << d.Captions().join("\n").toStdString();

    // The booked patient found by PESEL; the visit created, saved, deleted.
    const std::int64_t pacjent = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '66031509866'").AsInteger();
    ASSERT_GT(pacjent, 0);
    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "66031509866"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    ASSERT_EQ(window->ObiektPrzychodni()->Pacjent(), pacjent) << Messages();
    ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
    // The patient's booking of today taken from the planned visits; its new
    // visit cancelled before the first save leaves no visit and closes the
    // order opened for it. A visit made with "Utwórz" is then saved.
    bool pobrane = false;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien z(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wykaz zaplanowanych wizyt"));
        EXPECT_TRUE(z.ClickCell("Nazwisko i imię", "Kaczmarek Zofia")) << z.Captions().join("\n").toStdString();
        pobrane = static_cast<bool>(z.Click("Pobierz"));
    });
    ASSERT_TRUE(d.Click("Zlecenia", "QAbstractButton")) << d.Captions().join("\n").toStdString();
    ASSERT_TRUE(pobrane);
    const std::int64_t zamowienie =
        Value("SELECT KLUCZ FROM ZLECENIA WHERE PACJENT = ? AND WYK_ZAKLAD = ?",
              {Variant(pacjent), Variant(window->ObiektPrzychodni()->FieldByName("Dozodor").AsInteger())})
            .AsInteger();
    ASSERT_EQ(window->ObiektPrzychodni()->Pacjent(), pacjent) << Messages();
    // The booking's visit is made at once, not saved yet.
    EXPECT_EQ(window->ObiektPrzychodni()->dmRuchPrzychodni().RuchPrzychodni.State(), TDataSetState::dsInsert);
    EXPECT_EQ(window->ObiektPrzychodni()->dmRuchPrzychodni().RuchPrzychodni.FieldByName("ZLECENIE").AsInteger(),
              zamowienie);
    TdmZlecenia* zlecenie = window->ObiektPrzychodni()->dmZlecenieBiezace();
    ASSERT_NE(zlecenie, nullptr);
    EXPECT_TRUE(zlecenie->Zlecenia.Active());
    ASSERT_TRUE(d.Click("Anuluj")) << d.Captions().join("\n").toStdString() << Messages();
    EXPECT_FALSE(zlecenie->Zlecenia.Active());
    EXPECT_FALSE(zlecenie->Procedury_zlecenia.Active());
    EXPECT_EQ(window->ObiektPrzychodni()->Pobyt(), 0);
    EXPECT_EQ(window->ObiektPrzychodni()->Pacjent(), pacjent);
    ASSERT_TRUE(d.Click("Utwórz")) << d.Captions().join("\n").toStdString() << Messages();
    // "Dane przyjęciowe" of the new visit: its fields from "Przyjęcie dnia"
    // on, the admission basis below them.
    QWidget* przyjecie = d.Find("Przyjęcie dnia");
    ASSERT_NE(przyjecie, nullptr);
    EXPECT_EQ(NaEkranie(przyjecie->parentWidget()),
              (QStringList{"Przyjęcie dnia", "Nr księgi / NFZ", "Przez", "...", "Nr pr.wyk.zaw", "Kod świadcz. MZ",
                           "Kod bad.diagnost.", "Kontynuacja leczenia"}));
    EXPECT_GT(wizyta->Kontrolka<QWidget>("pnlPodstawaPrzyjecia")->y(),
              d.Find("Kontynuacja leczenia")->geometry().bottom());
    // The receiving person is looked up among the room's staff of every
    // group, not only its doctors.
    QString osoby, grupaOsob = "?";
    qeltest::WhenModal([&](QWidget* w) {
        osoby = w->windowTitle();
        if (auto* f = qobject_cast<TqelForm*>(w))
            grupaOsob = QString::fromStdString(f->ArgsAsString(2));
        w->close();
    });
    ASSERT_TRUE(d.ClickBeside("Przez", "...")) << d.Captions().join("\n").toStdString();
    EXPECT_EQ(osoby, QStringLiteral("Wybór osoby"));
    EXPECT_EQ(grupaOsob, QString());
    ASSERT_TRUE(d.Click("Zapisz")) << d.Captions().join("\n").toStdString() << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    const std::int64_t pobyt = window->ObiektPrzychodni()->Pobyt();
    ASSERT_GT(pobyt, 0);
    const std::int64_t pokoj = window->ObiektPrzychodni()->FieldByName("Dozodor").AsInteger();
    EXPECT_EQ(Value("SELECT COUNT(*) || ':' || MIN(ZAKLAD) || ':' || MIN(PACJENT) FROM RUCHPRZYCHODNI WHERE POBYT = ?",
                    {Variant(pobyt)})
                  .AsString(),
              "1:" + std::to_string(pokoj) + ":" + std::to_string(pacjent));
    qeltest::SaveScreenshot(window.get(), "zuzuzed-wizyta.png");
    ASSERT_TRUE(d.Click("Usuń")) << d.Captions().join("\n").toStdString() << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM RUCHPRZYCHODNI WHERE POBYT = ?", {Variant(pobyt)}).AsInteger(), 0);
}

TEST_F(ZuzuzedLogowanie, TheRoomsOrdersListKeepsToTheRoom)
{
    ASSERT_NO_FATAL_FAILURE(Zaloguj(kDemoTechnikLogin));
    DriverOkien d;
    ASSERT_TRUE(d.ClickAndPick("Dozodor", kDemoPracowniaDiagnostyczna)) << d.Captions().join("\n").toStdString();
    QApplication::processEvents();
    const std::int64_t pokoj = window->ObiektPrzychodni()->FieldByName("Dozodor").AsInteger();
    // The booked patient's visit made and saved: the list has a stay.
    const std::int64_t pacjent = ZnajdzPacjenta(d);
    ASSERT_GT(pacjent, 0) << Messages();
    ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Utwórz")) << d.Captions().join("\n").toStdString() << Messages();
    ASSERT_TRUE(d.Click("Zapisz")) << d.Captions().join("\n").toStdString() << Messages();
    ASSERT_GT(window->ObiektPrzychodni()->Pobyt(), 0) << Messages();

    auto* lista = qobject_cast<zuzuzed::TfrmZleceniaDozodoru*>(window->FZlecenia.data());
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(d.Click("Zlecenia do dozodoru")) << d.Captions().join("\n").toStdString();
    EXPECT_EQ(window->DockPageControl()->currentWidget(), lista);
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    qeltest::SaveScreenshot(window.get(), "zuzuzed-zlecenia.png");
    DriverOkien z(lista);
    // Its own buttons, columns and pop-up menu; no kinds of order.
    EXPECT_EQ(NaEkranie(lista->findChild<QPushButton*>("btOpisZlecenia")->parentWidget()),
              (QStringList{"Dane zlecenia", "Nowe zlecenie", "Usuń", "Zamknij"}));
    QStringList kolumny;
    for (int i = 0; i < lista->grdZlecenia->model()->columnCount(); ++i)
        kolumny << lista->grdZlecenia->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(kolumny, (QStringList{" ", "Z dnia", "Na kiedy", " ", " ", "Gdzie", "Do kogo", "Skierowanie"}));
    EXPECT_EQ(Pozycje(lista->MenuPodreczne()), (QStringList{"Nowe zlecenie", "Dane zlecenia", "Usuń zlecenie"}));
    EXPECT_EQ(z.Find("Rodzaj zlecenia"), nullptr);
    EXPECT_EQ(z.Find("Laboratorium"), nullptr);
    // The booking of today is listed.
    const std::int64_t zamowienie =
        Value("SELECT KLUCZ FROM ZLECENIA WHERE PACJENT = ? AND WYK_ZAKLAD = ?", {Variant(pacjent), Variant(pokoj)})
            .AsInteger();
    ASSERT_GT(zamowienie, 0);
    TQelClientDataSet& zlecenia = window->ObiektPrzychodni()->dmZlecenia().Zlecenia;
    ASSERT_EQ(zlecenia.RecordCount(), 1);
    EXPECT_EQ(zlecenia.FieldByName("KLUCZ").AsInteger(), zamowienie);

    // "Wystawione w okresie" shows its dates, both today.
    EXPECT_EQ(z.Find("Od"), nullptr);
    ASSERT_TRUE(z.Click("Wystawione w okresie")) << z.Captions().join("\n").toStdString();
    ASSERT_NE(z.Find("Od"), nullptr);
    ASSERT_NE(z.Find("Do"), nullptr);
    for (const char* data : {"dtOd", "dtDo"})
        EXPECT_EQ(lista->findChild<QDateEdit*>(data)->date(), QDate::currentDate()) << data;

    // Deleting is offered for an order of this room still to be carried out:
    // in "D" for today or later, or a referral.
    struct Przypadek {
        int dni;
        const char* typ;
        bool tenPokoj;
        bool usun;
    };
    const std::int64_t inny = Value("SELECT MIN(KLUCZ) FROM ZAKLADY WHERE KLUCZ <> ?", {Variant(pokoj)}).AsInteger();
    for (const Przypadek& p : {Przypadek{0, "G", true, true}, Przypadek{-1, "G", true, false},
                               Przypadek{-1, "S", true, true}, Przypadek{1, "G", true, true},
                               Przypadek{0, "G", false, false}}) {
        Wykonaj("UPDATE ZLECENIA SET STAN = 'D', NA_KIEDY = DATEADD(CAST(? AS INTEGER) DAY TO CURRENT_DATE), TYP = ?, "
                "ZAKLAD = ? WHERE KLUCZ = ?",
                {Variant(p.dni), Variant(std::string(p.typ)), Variant(p.tenPokoj ? pokoj : inny), Variant(zamowienie)});
        ASSERT_TRUE(z.Click("Do realizacji"));
        ASSERT_TRUE(z.Click("Wystawione w okresie"));
        ASSERT_TRUE(zlecenia.Locate("KLUCZ", {Variant(zamowienie)})) << p.dni << p.typ;
        lista->UpdateFormState();
        EXPECT_EQ(z.Find("Usuń") != nullptr, p.usun) << p.dni << " " << p.typ << " " << p.tenPokoj;
    }
    Wykonaj("UPDATE ZLECENIA SET NA_KIEDY = CURRENT_DATE, ZAKLAD = ? WHERE KLUCZ = ?",
            {Variant(pokoj), Variant(zamowienie)});

    // "Dane zlecenia" opens only an admission order's form.
    for (const char* typ : {"G", "A", "B", "J", "L", "S"}) {
        Wykonaj("UPDATE ZLECENIA SET TYP = ? WHERE KLUCZ = ?", {Variant(std::string(typ)), Variant(zamowienie)});
        ASSERT_TRUE(z.Click("Do realizacji"));
        ASSERT_TRUE(z.Click("Wystawione w okresie"));
        ASSERT_TRUE(zlecenia.Locate("KLUCZ", {Variant(zamowienie)}));
        // Whatever opens is read and closed a moment later.
        QString okno;
        QTimer::singleShot(300, [&okno] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                okno = m->windowTitle();
                m->close();
            }
        });
        ASSERT_TRUE(z.Click("Dane zlecenia")) << typ << Messages();
        QTest::qWait(400);
        const bool przyjecie = std::string(typ) == "G" || std::string(typ) == "A";
        EXPECT_EQ(okno, przyjecie ? QStringLiteral("Zlecenie przyjęcia") : QString()) << typ;
    }
    Wykonaj("UPDATE ZLECENIA SET TYP = 'G' WHERE KLUCZ = ?", {Variant(zamowienie)});

    // A new order with no duty of the room: an order for today, "G" from the
    // diagnostic room, in the admission-order form; the conditions reset.
    std::string nowe;
    qeltest::WhenModal([&](QWidget* w) {
        TQelClientDataSet& n = window->ObiektPrzychodni()->dmZlecenia().Zlecenia;
        nowe = w->windowTitle().toStdString() + ":" + n.FieldByName("TYP").AsString() + ":" +
               n.FieldByName("RODZAJ").AsString() + ":" + n.FieldByName("STAN").AsString() + ":" +
               std::to_string(n.FieldByName("WYK_ZAKLAD").AsInteger()) + ":" +
               std::to_string(n.FieldByName("ZAKLAD").AsInteger()) + ":" +
               (DateOf(n.FieldByName("NA_KIEDY").AsDateTime()) == window->ObiektPrzychodni()->Dzis() ? "dzis" : "?");
        // Discarded, as the form's cancel does.
        window->ObiektPrzychodni()->dmZlecenia().ZleceniaAnuluj();
        static_cast<TqelForm*>(w)->SetModalResult(ModalResult::Cancel);
    });
    ASSERT_TRUE(z.Click("Nowe zlecenie")) << z.Captions().join("\n").toStdString() << Messages();
    EXPECT_EQ(nowe, "Zlecenie przyjęcia:G:J:D:" + std::to_string(pokoj) + ":" + std::to_string(pokoj) + ":dzis")
        << Messages();
    EXPECT_EQ(window->ObiektPrzychodni()->IntOf("WarunkiZlecenDozodoru"), 0);
    EXPECT_EQ(z.Find("Od"), nullptr);

    // The booking deleted after its question.
    ASSERT_TRUE(zlecenia.Locate("KLUCZ", {Variant(zamowienie)}));
    lista->UpdateFormState();
    interaction->questions.clear();
    ASSERT_TRUE(z.Click("Usuń")) << z.Captions().join("\n").toStdString() << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć dane zlecenia z systemu ?"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA WHERE KLUCZ = ?", {Variant(zamowienie)}).AsInteger(), 0);
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
}

TEST_F(ZuzuzedLogowanie, TheRoomRecordsTheProceduresOfItsOrder)
{
    // The workstation serves one imaging system (in place of the room's).
    ASSERT_NO_FATAL_FAILURE(DefinicjeStanowiska("[PIXEL]\r\nNAZWA=Pixel\r\n"));
    ASSERT_NO_FATAL_FAILURE(Zaloguj(kDemoTechnikLogin));
    const std::int64_t pokoj =
        Value("SELECT KLUCZ FROM ZAKLADY WHERE NAZWA = ?", {Variant(std::string(kDemoPracowniaDiagnostyczna))})
            .AsInteger();
    DriverOkien d;
    ASSERT_TRUE(d.ClickAndPick("Dozodor", kDemoPracowniaDiagnostyczna)) << d.Captions().join("\n").toStdString();
    QApplication::processEvents();
    auto* strona = qobject_cast<zuzuzed::TfrmProceduryDozodoru*>(window->FProcedury.data());
    ASSERT_NE(strona, nullptr);
    EXPECT_EQ(strona->windowTitle(), QStringLiteral("Procedury wykonane w gabinecie"));
    EXPECT_EQ(strona->ActionList()->GetParams().ReadAsString("USERRIGHTS", "ZAKLADKA"), "DIAGNOSTYKA");
    EXPECT_EQ(strona->ActionList()->GetParams().ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "D");

    // The booking taken into a saved visit: its order's two items to do.
    std::int64_t pacjent = 0, wizyta = 0;
    ASSERT_NO_FATAL_FAILURE(WizytaZRezerwacji(d, pacjent, wizyta));
    const std::int64_t zlecenie =
        Value("SELECT KLUCZ FROM ZLECENIA WHERE PACJENT = ? AND WYK_ZAKLAD = ?", {Variant(pacjent), Variant(pokoj)})
            .AsInteger();
    auto klucz = [&](const char* icd9) {
        return Value("SELECT KLUCZ FROM PROCEDURY WHERE MKPM = ?", {Variant(std::string(icd9))}).AsInteger();
    };
    const std::int64_t brzuch = klucz("88.76"), tarczyca = klucz("88.71");
    // The order's items: procedure and record performing it.
    auto pozycje = [&] {
        return Value("SELECT LIST(PROCEDURA || ':' || COALESCE(HISTORIA, 0) || ':' || TRIM(IIF(WYK_DATA IS NULL, '-', "
                     "'data')), ' ') FROM (SELECT * FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ? ORDER BY POZYCJA)",
                     {Variant(zlecenie)})
            .AsString();
    };
    // The visit's records beyond those it was made with: procedure,
    // quantity, imaging type and stage.
    const std::int64_t zWizyta = Value("SELECT MAX(KLUCZ) FROM HISTORIA WHERE WIZYTA = ?", {Variant(wizyta)}).AsInteger();
    auto rekordy = [&] {
        return Value("SELECT LIST(PROCEDURA || ':' || COALESCE(ILOSC, 0) || ':' || COALESCE(TYPPACS, '-') || ':' || "
                     "COALESCE(ETAPPACS, '-'), ' ') FROM (SELECT * FROM HISTORIA WHERE WIZYTA = ? AND KLUCZ > ? ORDER BY KLUCZ)",
                     {Variant(wizyta), Variant(zWizyta)})
            .AsString();
    };
    const std::string b = std::to_string(brzuch), t = std::to_string(tarczyca);
    EXPECT_EQ(pozycje(), b + ":0:- " + t + ":0:-");

    // While the visit is edited in its form the page records nothing.
    ASSERT_TRUE(d.Type("nr skierowania", "12345")) << d.Captions().join("\n").toStdString();
    ASSERT_TRUE(d.Key(Qt::Key_Tab));
    QApplication::processEvents();
    EXPECT_TRUE(window->ObiektPrzychodni()->EdycjaDozodoru());
    EXPECT_TRUE(strona->EdycjaZewnetrzna);
    EXPECT_TRUE(strona->GetFormState("EDYCJAZEWNETRZNA"));
    ASSERT_TRUE(d.Click("Anuluj")) << d.Captions().join("\n").toStdString() << Messages();
    QApplication::processEvents();
    EXPECT_FALSE(strona->EdycjaZewnetrzna);
    EXPECT_FALSE(strona->GetFormState("EDYCJAZEWNETRZNA"));
    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Click("pRocedury")) << d.Captions().join("\n").toStdString();
    EXPECT_EQ(window->DockPageControl()->currentWidget(), strona);
    DriverOkien p(strona);
    // Its side panel, its filter, its pages.
    EXPECT_EQ(NaEkranie(strona->findChild<QPushButton*>("btnNowaProcedura")->parentWidget()).mid(0, 6),
              (QStringList{"szuKaj", "Ze zlecenia", "Zapisz", "Anuluj", "Usuń", "Dane procedury"}));
    // With the room's imaging definition the panel "PACS" is there.
    QStringList pacs;
    for (QPushButton* b : strona->findChild<QWidget*>("pnlPACS")->findChildren<QPushButton*>())
        if (!b->isHidden())
            pacs << b->text();
    EXPECT_EQ(pacs, (QStringList{"Szukaj", "Rejestruj", "Wyślij opis", "Zatwierdź", "Zdjęcie"}));
    for (const char* brak : {"Rodzaj procedury", "Tylko z bieżącego dozodoru", "Bieżące + dołączone"})
        EXPECT_EQ(p.Find(brak), nullptr) << brak;
    auto karty = [](QTabWidget* t) {
        QStringList out;
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i))
                out << t->tabText(i);
        return out;
    };
    EXPECT_EQ(karty(strona->findChild<QTabWidget*>("pcZlecenie")),
              (QStringList{"Opis zlecenia", "Procedury do wykonania"}));
    // A room of another unit type has no exposure page; no vaccine here.
    EXPECT_EQ(karty(strona->findChild<QTabWidget*>("pcProcedura")),
              (QStringList{"Dane podstawowe", "Uwagi / opis procedury"}));
    EXPECT_EQ(strona->findChild<QLabel*>("lbPacjent")->text(), QStringLiteral("Kaczmarek Zofia, Kraków Długa 12"));
    EXPECT_EQ(strona->findChild<QLabel*>("lbPesel")->text(), QStringLiteral("PESEL 66031509866"));
    auto* wykaz = strona->findChild<QAbstractItemView*>("WykazProcedur");
    QStringList doWykonania;
    for (int i = 0; i < wykaz->model()->rowCount(); ++i)
        doWykonania << wykaz->model()->index(i, 1).data().toString();
    EXPECT_EQ(doWykonania, (QStringList{"USG jamy brzusznej", "USG tarczycy i przytarczyc"}));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());

    // "Ze zlecenia" records the current item after its question; the item
    // is performed by the record, which gets the imaging type in stage "N".
    ASSERT_TRUE(p.ClickCell("Procedura", "USG jamy brzusznej"));
    interaction->questions.clear();
    ASSERT_TRUE(p.Click("Ze zlecenia")) << p.Captions().join("\n").toStdString() << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy zarejestrować wykonanie procedury ?"});
    const std::int64_t pierwszy =
        Value("SELECT MAX(KLUCZ) FROM HISTORIA WHERE WIZYTA = ?", {Variant(wizyta)}).AsInteger();
    EXPECT_EQ(pozycje(), b + ":" + std::to_string(pierwszy) + ":data " + t + ":0:-");
    EXPECT_EQ(rekordy(), b + ":1:PIXEL:N");
    // The performed item stays current: it is not offered again.
    EXPECT_EQ(p.Find("Ze zlecenia"), nullptr);
    // A double click on the other item records it without a question.
    interaction->questions.clear();
    ASSERT_TRUE(p.ClickCell("Procedura", "USG tarczycy i przytarczyc", true)) << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>());
    EXPECT_EQ(rekordy(), b + ":1:PIXEL:N " + t + ":1:PIXEL:N");
    qeltest::SaveScreenshot(window.get(), "zuzuzed-procedury-zlecenia.png");

    // By ICD-9 code: no imaging type; an unknown code records nothing.
    ASSERT_TRUE(p.Type("szukaj wg ICD-9", "88.76"));
    ASSERT_TRUE(p.Key(Qt::Key_Return));
    EXPECT_EQ(rekordy(), b + ":1:PIXEL:N " + t + ":1:PIXEL:N " + b + ":1:-:-") << Messages();
    ASSERT_TRUE(p.Type("szukaj wg ICD-9", "12.34"));
    ASSERT_TRUE(p.Key(Qt::Key_Return));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak procedury o podanym symbolu"});
    interaction->errors.clear();
    EXPECT_EQ(rekordy(), b + ":1:PIXEL:N " + t + ":1:PIXEL:N " + b + ":1:-:-");

    // An item list with a procedure part that is no key records none of it.
    strona->WyborPoprzednich = [&](std::string& lista) {
        lista = ";" + t + "|2;x|1";
        return true;
    };
    ASSERT_TRUE(p.ContextMenu("Gdzie", "Procedury z poprzedniego pobytu")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Nieprawidłowa pozycja wykazu procedur: x|1"});
    interaction->errors.clear();
    EXPECT_EQ(rekordy(), b + ":1:PIXEL:N " + t + ":1:PIXEL:N " + b + ":1:-:-");

    // Copying two marked rows of quantities 0 and 3 adds 1 and 3.
    Wykonaj("UPDATE HISTORIA SET ILOSC = IIF(PROCEDURA = ?, 0, 3) WHERE WIZYTA = ? AND TYPPACS IS NOT NULL",
            {Variant(brzuch), Variant(wizyta)});
    ASSERT_TRUE(p.Click("Wszystko"));
    ASSERT_TRUE(p.Click("Bieżące"));
    // The two rows marked as a user does, the second with Ctrl held.
    QAbstractItemView* lista = strona->grProcedury;
    std::vector<int> zaznaczyc;
    for (const char* ilosc : {"0", "3"})
        for (int i = 0; i < lista->model()->rowCount(); ++i)
            if (lista->model()->index(i, 4).data().toString() == ilosc &&
                lista->model()->index(i, 1).data().toString() != QString())
                zaznaczyc.push_back(i);
    ASSERT_EQ(zaznaczyc.size(), 2u);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier,
                      lista->visualRect(lista->model()->index(zaznaczyc[0], 1)).center());
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      lista->visualRect(lista->model()->index(zaznaczyc[1], 1)).center());
    interaction->questions.clear();
    ASSERT_TRUE(p.ContextMenu("Gdzie", "Kopiuj zaznaczone procedury")) << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy skopiować zaznaczone procedury ?"});
    EXPECT_EQ(rekordy(), b + ":0:PIXEL:N " + t + ":3:PIXEL:N " + b + ":1:-:- " + b + ":1:-:- " + t + ":3:-:-")
        << Messages();

    // Deleting the record of the first item frees the item.
    TQelClientDataSet& h = window->ObiektPrzychodni()->dmHistoria().Historia;
    ASSERT_TRUE(h.Locate("KLUCZ", {Variant(pierwszy)}));
    strona->UpdateFormState();
    interaction->questions.clear();
    ASSERT_TRUE(p.Click("Usuń")) << p.Captions().join("\n").toStdString() << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć dane procedury z systemu ?"});
    EXPECT_EQ(pozycje().substr(0, b.size() + 4), b + ":0:-");
    EXPECT_EQ(rekordy(), t + ":3:PIXEL:N " + b + ":1:-:- " + b + ":1:-:- " + t + ":3:-:-");
    EXPECT_EQ(interaction->errors, std::vector<std::string>());

    // "szu&Kaj" too gives the imaging type.
    const std::int64_t piersi = klucz("88.73");
    const std::string pi = std::to_string(piersi);
    strona->WyborProcedury = [&](std::int64_t& wybrana) {
        wybrana = tarczyca;
        return true;
    };
    ASSERT_TRUE(p.Click("szuKaj")) << p.Captions().join("\n").toStdString() << Messages();
    const std::string poSzukaniu = t + ":3:PIXEL:N " + b + ":1:-:- " + b + ":1:-:- " + t + ":3:-:- " + t + ":1:PIXEL:N";
    EXPECT_EQ(rekordy(), poSzukaniu);

    // An order without items that names its procedure itself: the list
    // shows the order, recorded once; the second time is refused.
    Wykonaj("DELETE FROM PROCEDURY_ZLECENIA WHERE ZLECENIE = ?", {Variant(zlecenie)});
    Wykonaj("UPDATE ZLECENIA SET PROCEDURA = ? WHERE KLUCZ = ?", {Variant(piersi), Variant(zlecenie)});
    ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Wyczyść")) << d.Captions().join("\n").toStdString() << Messages();
    ZnajdzPacjenta(d);
    ASSERT_EQ(window->ObiektPrzychodni()->Wizyta(), wizyta) << Messages();
    ASSERT_TRUE(d.Click("pRocedury")) << d.Captions().join("\n").toStdString();
    ASSERT_EQ(wykaz->model()->rowCount(), 1);
    EXPECT_EQ(wykaz->model()->index(0, 1).data().toString(), QStringLiteral("88.73 : USG piersi"));
    ASSERT_TRUE(p.Click("Ze zlecenia")) << p.Captions().join("\n").toStdString() << Messages();
    EXPECT_EQ(rekordy(), poSzukaniu + " " + pi + ":1:PIXEL:N");
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    ASSERT_TRUE(p.Click("Ze zlecenia")) << p.Captions().join("\n").toStdString() << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Procedura zlecenia jest już zarejestrowana"});
    EXPECT_EQ(rekordy(), poSzukaniu + " " + pi + ":1:PIXEL:N");
    interaction->errors.clear();

    // The vaccination card wants its right; given it, it opens as a page
    // beside this one, not modal, and closes with the page's other forms.
    auto stronyOkna = [&] {
        QStringList out;
        for (int i = 0; i < window->DockPageControl()->count(); ++i)
            out << window->DockPageControl()->tabText(i);
        return out;
    };
    const QStringList przedKarta = stronyOkna();
    ASSERT_TRUE(p.ContextMenu("Gdzie", "Z Karty szczepień")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak uprawnień"});
    interaction->errors.clear();
    Wykonaj("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC, UTWORZYL, "
            "UTWORZONO) SELECT KLUCZ, 'O', 'F', 0, 'MEDYCYNA', 'SZCZEPIENIA', 'NEW', 1, CURRENT_TIMESTAMP FROM OSOBY "
            "WHERE NAZWA = ?",
            {Variant(std::string(kDemoTechnikLogin))});
    ASSERT_TRUE(p.ContextMenu("Gdzie", "Z Karty szczepień")) << Messages();
    QApplication::processEvents();
    EXPECT_EQ(stronyOkna(), przedKarta + QStringList{"Karta szczepień"}) << Messages();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    strona->ZamknijFormatki();
    QApplication::processEvents();
    EXPECT_EQ(stronyOkna(), przedKarta);

    // A room of unit type "T" describes the exposure too.
    Wykonaj("UPDATE ZAKLADY SET TYPODDZIALU = 'T' WHERE NAZWA = ?",
            {Variant(std::string(kDemoGabinetZabiegowy))});
    ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Wyczyść")) << d.Captions().join("\n").toStdString() << Messages();
    ASSERT_TRUE(d.Click("Logowanie", "QAbstractButton"));
    ASSERT_TRUE(d.ClickAndPick("Dozodor", kDemoGabinetZabiegowy)) << d.Captions().join("\n").toStdString();
    QApplication::processEvents();
    EXPECT_EQ(window->FProcedury.data(), strona);
    EXPECT_EQ(strona->ActionList()->GetParams().ReadAsString("USERRIGHTS", "ZAKLADKA"), "ZUZUZED");
    EXPECT_EQ(strona->ActionList()->GetParams().ReadAsString("USERRIGHTS", "TYPDOTYCZY"), "Z");
    EXPECT_EQ(karty(strona->findChild<QTabWidget*>("pcProcedura")),
              (QStringList{"Dane podstawowe", "Opis ekspozycji", "Uwagi / opis procedury"}));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
}

TEST(PokojeZuzuzed, ProcedurePrintoutKinds)
{
    EXPECT_EQ(RodzajeDrukuProcedur(false), "DNP;PRC;SZC");
    EXPECT_EQ(RodzajeDrukuProcedur(true), "DNP;PRC;SZC;HCH");
}

TEST_F(ZuzuzedLogowanie, TheRoomProgramsOwnMenusAndPanelsOpenTheirWindows)
{
    ASSERT_NO_FATAL_FAILURE(Zaloguj(kDemoTechnikLogin));
    DriverOkien d;
    ASSERT_TRUE(d.ClickAndPick("Dozodor", kDemoPracowniaDiagnostyczna)) << d.Captions().join("\n").toStdString();
    QApplication::processEvents();
    // Only the program's own menus beside the template's; the demo's price
    // list of kind "D" offers "Rozliczenie pacjenta".
    QStringList glowne;
    for (QAction* a : window->menuBar()->actions())
        if (a->isVisible())
            glowne << DriverOkien::Plain(a->text());
    EXPECT_EQ(glowne.filter(QRegularExpression("^(Kartoteki|Słowniki|Wydruki)$")), QStringList());
    EXPECT_TRUE(glowne.contains("Dozodor") && glowne.contains("Drukowanie")) << glowne.join(", ").toStdString();
    EXPECT_EQ(Pozycje(window->MenuDozodor()),
              (QStringList{"Wybierz dozodor > " + QString::fromUtf8(kDemoPracowniaDiagnostyczna) + ", " +
                               QString::fromUtf8(kDemoGabinetZabiegowy),
                           "Zmiana hasła do systemu e-WUŚ", "-", "Poprzednia wizyta", "Zlecenia z rejestracji",
                           "e-Skierowanie",
                           "Archiwum > Pobyty archiwalne bieżącego pacjenta, Pobyty archiwalne wskazanego pacjenta, "
                           "Dla podanego identyfikatora zestawu NFZ",
                           "Pacjent szpitala", "-", "Utwórz wizytę", "Pokaż wizytę", "Podpis elektroniczny",
                           "Wyczyść dane wizyty", "-", "Nowy pacjent", "Szukaj pacjenta", "Osobowe", "pRocedury",
                           "Świadczenia NFZ", "Rozliczenie pacjenta", "Fakturowanie", "Drukuj", "-",
                           "Zapamiętanie/usunięcie certyfikatu"}));
    EXPECT_EQ(Pozycje(window->MenuDrukowanie()), QStringList{"Zestawienia ruchu chorych"});
    EXPECT_EQ(Panel("cpPacjent"), (QStringList{"Nowy", "Szukaj", "szukaj wg Pesel", "szukaj wg nUmeru", "Osobowe",
                                               "pRocedury", "Świadczenia NFZ", "Rozliczenie", "Drukuj"}));
    EXPECT_EQ(Panel("cpWizyta"), (QStringList{"Poprzednia", "Zlecenia", "e-Skierowanie", "Archiwum", "Utwórz",
                                              "Pokaż", "Podpis", "Wyczyść"}));
    // The office's actions the room's program captions or enables its own way.
    struct AkcjaPokoju {
        const char* nazwa;
        const char* tytul;
        const char* stany;
    };
    for (const AkcjaPokoju& a : {
             AkcjaPokoju{"actZmianaHaslaEwus", "Zmiana hasła do systemu e-WUŚ",
                         "[SYSTEM]\nCONNECTED\n[FORM]\n!EDIT\n[USER]\nUSEREWUS\n"},
             AkcjaPokoju{"actSkierowanieZP1", "e-Skierowanie",
                         "[SYSTEM]\nCONNECTED\n[FORM]\nJESTDOZODOR\n!EDIT\n[USER]\nNEW\n"},
             AkcjaPokoju{"actPodpisHistoriiChoroby", "Podpis",
                         "[SYSTEM]\nCONNECTED\n[FORM]\nJESTDOZODOR\nJESTPACJENT\nJESTPOBYT\n!EDIT\n"},
             AkcjaPokoju{"actZestawieniaDozodoru", "Zestawienia ruchu chorych",
                         "[SYSTEM]\nCONNECTED\n[FORM]\nJESTDOZODOR\n!EDIT\n[USER]\nZESTDOZODOR\n"}}) {
        TQelCustomAction* akcja = AkcjaNazwana(*window->ActionList(), a.nazwa);
        ASSERT_NE(akcja, nullptr) << a.nazwa;
        EXPECT_EQ(akcja->text(), QString::fromUtf8(a.tytul)) << a.nazwa;
        EXPECT_EQ(akcja->ActionStates().Text(), ActionStateLists::Parse(a.stany).Text()) << a.nazwa;
    }

    // A patient current: the procedures page comes forward, the procedure
    // printouts open for the room and close.
    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "66031509866"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    ASSERT_GT(window->ObiektPrzychodni()->Pacjent(), 0) << Messages();
    ASSERT_TRUE(d.Click("pRocedury")) << d.Captions().join("\n").toStdString();
    ASSERT_NE(window->FProcedury.data(), nullptr);
    EXPECT_EQ(window->DockPageControl()->currentWidget(), window->FProcedury.data());
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    qeltest::SaveScreenshot(window.get(), "zuzuzed-procedury.png");
    ASSERT_TRUE(d.Click("Drukuj", "QAbstractButton")) << d.Captions().join("\n").toStdString() << Messages();
    QApplication::processEvents();
    ASSERT_NE(window->FprnDrukProcedur.data(), nullptr) << Messages();
    TprnDrukProcedur& druk = *window->FprnDrukProcedur;
    EXPECT_TRUE(druk.isVisible());
    EXPECT_EQ(druk.windowTitle(), QStringLiteral("Drukowanie opisów procedur"));
    // The diagnostic room keeps the full visit data: the history too.
    EXPECT_EQ(druk.ArgsAsString(0), "DNP;PRC;SZC;HCH");
    EXPECT_EQ(druk.FZakladOrg, window->ObiektPrzychodni()->FieldByName("Dozodor").AsInteger());
    EXPECT_EQ(druk.FNazwaZakladuOrg, kDemoPracowniaDiagnostyczna);
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    qeltest::SaveScreenshot(&druk, "zuzuzed-druk-procedur.png");
    // Closed by its window's frame; opened again, the same one comes forward.
    druk.close();
    QApplication::processEvents();
    EXPECT_TRUE(window->FprnDrukProcedur.isNull() || !window->FprnDrukProcedur->isVisible());
    ASSERT_TRUE(d.Menu({"Dozodor", "Drukuj"})) << Messages();
    ASSERT_NE(window->FprnDrukProcedur.data(), nullptr);
    EXPECT_TRUE(window->FprnDrukProcedur->isVisible());
    window->FprnDrukProcedur->close();
    QApplication::processEvents();
    EXPECT_EQ(interaction->errors, std::vector<std::string>());

    // "Fakturowanie" opens the sales invoice form on the room's finance
    // context for the current patient; asked again, nothing new opens.
    ASSERT_TRUE(d.Menu({"Dozodor", "Fakturowanie"}));
    QApplication::processEvents();
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    ASSERT_TRUE(window->OknoOtwarte("TfrmFaktury"));
    auto* faktury = qobject_cast<TfrmFaktury*>(window->Okno("TfrmFaktury").data());
    ASSERT_NE(faktury, nullptr);
    EXPECT_EQ(qobject_cast<TfrmRozliczaniePacjenta*>(faktury), nullptr);
    EXPECT_TRUE(faktury->isVisible());
    EXPECT_EQ(faktury->windowTitle().toStdString(), "Wystawianie faktur");
    EXPECT_EQ(faktury->objFinanse(), &window->ObiektPrzychodni()->objFinanse());
    EXPECT_EQ(faktury->Pacjent(), window->ObiektPrzychodni()->Pacjent());
    EXPECT_TRUE(faktury->BezCzyszczeniaPacjentaFirmy());
    EXPECT_EQ(qeltest::OffScreen(faktury), QStringList());
    ASSERT_TRUE(d.Menu({"Dozodor", "Fakturowanie"}));
    EXPECT_EQ(window->Okno("TfrmFaktury").data(), faktury);
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
}

// "Rozliczenie pacjenta" settles the room's visit in "Rozliczanie finansowe
// pacjenta" for the visit's patient and doctor; "Fakturowanie" closes it and
// opens the sales invoice form, its register free.
TEST_F(ZuzuzedLogowanie, TheRoomSettlesItsVisitsPatientThenInvoices)
{
    test::PrawaFinansoweDemo(folder_, kDemoTechnikLogin);
    ASSERT_NO_FATAL_FAILURE(Zaloguj(kDemoTechnikLogin));
    DriverOkien d;
    ASSERT_TRUE(d.ClickAndPick("Dozodor", kDemoPracowniaDiagnostyczna)) << d.Captions().join("\n").toStdString();
    QApplication::processEvents();
    TobjPrzychodni* obj = window->ObiektPrzychodni();
    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "66031509866"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    ASSERT_GT(obj->Pacjent(), 0) << Messages();
    ASSERT_TRUE(d.Click("Wizyta", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Utwórz")) << d.Captions().join("\n").toStdString() << Messages();
    ASSERT_TRUE(d.Click("Zapisz")) << d.Captions().join("\n").toStdString() << Messages();
    ASSERT_GT(obj->Pobyt(), 0) << Messages();
    window->ActionList()->UpdateFormState(true, false);

    ASSERT_TRUE(d.Menu({"Dozodor", "Rozliczenie pacjenta"})) << Messages();
    QApplication::processEvents();
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    ASSERT_TRUE(window->OknoOtwarte("TfrmRozliczaniePacjenta"));
    auto* rozliczenie = qobject_cast<TfrmRozliczaniePacjenta*>(window->Okno("TfrmRozliczaniePacjenta").data());
    ASSERT_NE(rozliczenie, nullptr);
    EXPECT_TRUE(rozliczenie->isVisible());
    EXPECT_EQ(rozliczenie->objFinanse(), &obj->objFinanse());
    EXPECT_EQ(rozliczenie->Pacjent(), obj->Pacjent());
    EXPECT_EQ(rozliczenie->windowTitle().toStdString(),
              Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM PACJENCI WHERE KLUCZ = ?",
                    {Variant(obj->Pacjent())})
                  .AsString());
    EXPECT_EQ(obj->IntOf("LekarzDoRozliczenia"),
              obj->dmRuchPrzychodni().RuchPrzychodni.FieldByName("PRZ_OSOBA").AsInteger());
    EXPECT_EQ(qeltest::OffScreen(rozliczenie), QStringList());

    ASSERT_TRUE(d.Menu({"Dozodor", "Fakturowanie"})) << Messages();
    QApplication::processEvents();
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_FALSE(window->OknoOtwarte("TfrmRozliczaniePacjenta"));
    ASSERT_TRUE(window->OknoOtwarte("TfrmFaktury"));
    auto* faktury = qobject_cast<TfrmFaktury*>(window->Okno("TfrmFaktury").data());
    ASSERT_NE(faktury, nullptr);
    EXPECT_EQ(qobject_cast<TfrmRozliczaniePacjenta*>(faktury), nullptr);
    EXPECT_EQ(faktury->Pacjent(), obj->Pacjent());
    EXPECT_EQ(faktury->TekstStatusu(), "Do odczytu i zapisu");
}

TEST_F(ZuzuzedLogowanie, TheNursesOnlyRoomIsChosenAtLogin)
{
    ASSERT_NO_FATAL_FAILURE(Zaloguj(kDemoPielegniarkaLogin));
    EXPECT_EQ(Pokoje(), QStringList{kDemoGabinetZabiegowy});
    EXPECT_EQ(window->windowTitle().toStdString(), Tytul(kDemoGabinetZabiegowy));
    EXPECT_GT(window->ObiektPrzychodni()->FieldByName("Dozodor").AsInteger(), 0);
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    auto* wizyta = qobject_cast<zuzuzed::TfrmDozodor*>(window->FDozodor.data());
    ASSERT_NE(wizyta, nullptr);
    EXPECT_EQ(wizyta->GrupaPokoju(), "Z");
    EXPECT_EQ(wizyta->ActionList()->GetParams().ReadAsString("USERRIGHTS", "ZAKLADKA"), "ZUZUZED");
    // A room without the full visit data; no KARTAPAC right stored for her.
    EXPECT_EQ(Strony(*wizyta), (QStringList{"Dane przyjęciowe", "Klasyfikacja ICF i uwagi"}));
    EXPECT_FALSE(wizyta->ActionList()->GetUserState("KARTAPAC"));
}

// The workstation set to import: the imaging system's status message left
// in the input folder of the room's PACS definition moves its study on by
// the program's timer, without any PACS action, and the file is archived.
TEST_F(ZuzuzedLogowanie, TheTimedImportReadsThePacsInputFolder)
{
    namespace fs = std::filesystem;
    const fs::path pacs = fs::path(folder_) / "pacs";
    for (const char* d : {"in", "arch"})
        fs::create_directories(pacs / d);
    ASSERT_NO_FATAL_FAILURE(DefinicjeStanowiska("[AG]\r\nTyp=AGFA\r\nNAZWA=PACS pracowni\r\nKatalog_wej=" +
                                                (pacs / "in").string() + "\r\nKatalog_arch=" + (pacs / "arch").string() +
                                                "\r\nKodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\n",
                                                "Tak"));
    ASSERT_NO_FATAL_FAILURE(Zaloguj(kDemoTechnikLogin));
    DriverOkien d;
    ASSERT_TRUE(d.ClickAndPick("Dozodor", kDemoPracowniaDiagnostyczna)) << d.Captions().join("\n").toStdString();
    QApplication::processEvents();
    const std::int64_t pacjent = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '66031509866'").AsInteger();
    ASSERT_GT(pacjent, 0);
    Wykonaj("INSERT INTO HISTORIA (KLUCZ, PACJENT, TYP, RODZAJ, TYPPACS, ETAPPACS) VALUES (990001, ?, 'G', 'Z', "
            "'AG', 'Z')",
            {Variant(pacjent)});
    std::ofstream(pacs / "in" / "st.HL7", std::ios::binary)
        << "MSH|^~\\&|PACS1|PACS1|RIS1|RIS1|20261228110000||ORM^O01|9|P\rPID|||" << pacjent
        << "\rORC|SC|990001|||IP\r";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Value("SELECT ETAPPACS FROM HISTORIA WHERE KLUCZ = 990001").AsString() == "P"; }, 8000))
        << Messages();
    EXPECT_TRUE(fs::exists(pacs / "arch" / "st.HL7"));
    EXPECT_FALSE(fs::exists(pacs / "in" / "st.HL7"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
}

} // namespace

namespace {

// The messages an exchange wrote into its output folder since the last
// call: per file (by name) its MSH-9 and the ORC-2 study number, when any.
class FolderWyjsciowy {
public:
    explicit FolderWyjsciowy(std::filesystem::path folder) : folder_(std::move(folder))
    {
        std::filesystem::create_directories(folder_);
    }
    std::vector<std::string> Nowe()
    {
        std::vector<std::string> nazwy;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            if (!widziane_.count(e.path().filename().string()))
                nazwy.push_back(e.path().filename().string());
        std::sort(nazwy.begin(), nazwy.end());
        std::vector<std::string> out;
        for (const std::string& n : nazwy) {
            widziane_.insert(n);
            std::ifstream plik(folder_ / n, std::ios::binary);
            const std::string tekst((std::istreambuf_iterator<char>(plik)), std::istreambuf_iterator<char>());
            std::string typ, badanie;
            for (const QString& s : QString::fromLatin1(tekst).split('\r', Qt::SkipEmptyParts)) {
                const QStringList pola = s.split('|');
                if (pola[0] == "MSH" && pola.size() > 8)
                    typ = pola[8].section('^', 0, 1).toStdString();
                if (pola[0] == "ORC" && pola.size() > 2)
                    badanie = pola[2].toStdString();
            }
            out.push_back(typ + (badanie.empty() ? "" : " " + badanie));
        }
        return out;
    }

private:
    std::filesystem::path folder_;
    std::set<std::string> widziane_;
};

} // namespace

// The room's studies on a diagnostic room with three imaging definitions:
// registering writes the order (Agfa: the patient first, A01 for a patient
// new to the system, A08 after), sending and approving the description
// write the report; each sets its stage and says so. A failing write leaves
// the stage.
TEST_F(ZuzuzedLogowanie, TheRoomRegistersAndDescribesItsStudies)
{
    namespace fs = std::filesystem;
    const fs::path pacs = fs::path(folder_) / "pacs";
    FolderWyjsciowy agfa(pacs / "ag"), pixel(pacs / "px");
    ASSERT_NO_FATAL_FAILURE(DefinicjeStanowiska(
        "[AG]\r\nTyp=AGFA\r\nNAZWA=PACS pracowni\r\nKatalog_wyj=" + (pacs / "ag").string() +
        "\r\n[PX]\r\nTyp=PIXEL\r\nNAZWA=Pixel\r\nKatalog_wyj=" + (pacs / "px").string() +
        "\r\n[ZL]\r\nTyp=PIXEL\r\nNAZWA=Pixel zepsuty\r\nKatalog_wyj=" + (pacs / "brak" / "folderu").string() +
        "\r\n"));
    DriverOkien d;
    zuzuzed::TfrmProceduryDozodoru* strona = nullptr;
    std::int64_t pacjent = 0, wizyta = 0;
    ASSERT_NO_FATAL_FAILURE(WizytaWPracowni(d, strona, pacjent, wizyta));

    // Four studies of the visit, each of its own procedure of the kind the
    // room's list shows.
    const auto procedury = ProceduryPracowni(4);
    ASSERT_EQ(procedury.size(), 4u);
    const std::vector<std::string> typy = {"PX", "AG", "AG", "ZL"};
    std::vector<std::int64_t> klucze;
    for (std::size_t i = 0; i < 4; ++i) {
        klucze.push_back(900100 + static_cast<std::int64_t>(i));
        DodajBadanie(klucze[i], procedury[i].first, typy[i], "N", pacjent, wizyta);
    }
    ASSERT_EQ(Value("SELECT COUNT(*) FROM HISTORIA WHERE KLUCZ BETWEEN 900100 AND 900103").AsInteger(), 4);
    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Click("pRocedury")) << d.Captions().join("\n").toStdString();
    DriverOkien p(strona);
    ASSERT_TRUE(p.Click("Wszystko"));
    ASSERT_TRUE(p.Click("Bieżące"));
    auto etapy = [&] {
        return Value("SELECT LIST(TYPPACS || ':' || ETAPPACS, ' ') FROM (SELECT * FROM HISTORIA WHERE KLUCZ "
                     "BETWEEN 900100 AND 900103 ORDER BY KLUCZ)")
            .AsString();
    };
    // A study of the current row, by its action after its question.
    struct Krok {
        std::size_t badanie;
        const char* akcja;
        std::string pytanie, komunikat, etapy;
        std::vector<std::string> agfa, pixel;
    };
    const std::string k0 = std::to_string(klucze[0]), k1 = std::to_string(klucze[1]),
                      k2 = std::to_string(klucze[2]);
    const std::string rejestracja = "Czy zarejestrować badanie w systemie PACS ?";
    const std::vector<Krok> kroki = {
        {0, "Rejestruj", rejestracja, "Zarejestrowano", "PX:Z AG:N AG:N ZL:N", {}, {"ORM^O01 " + k0}},
        {1, "Rejestruj", rejestracja, "Zarejestrowano", "PX:Z AG:Z AG:N ZL:N", {"ADT^A01", "ORM^O01 " + k1}, {}},
        {1, "Wyślij opis", "Czy przesłać opis badania do systemu PACS ?", "Opis przesłany roboczo",
         "PX:Z AG:D AG:N ZL:N", {"ORU^R01 " + k1}, {}},
        {1, "Zatwierdź", "Czy zatwierdzić badanie w systemie PACS ?\n\rPo zatwierdzeniu zmiany nie będą możliwe",
         "Opis przesłany i zatwierdzony", "PX:Z AG:R AG:N ZL:N", {"ORU^R01 " + k1}, {}},
        {2, "Rejestruj", rejestracja, "Zarejestrowano", "PX:Z AG:R AG:Z ZL:N", {"ADT^A08", "ORM^O01 " + k2}, {}},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(std::string(k.akcja) + " " + std::to_string(k.badanie));
        ASSERT_TRUE(p.ClickCell("Nazwa", QString::fromStdString(procedury[k.badanie].second)));
        interaction->questions.clear();
        interaction->infos.clear();
        ASSERT_TRUE(p.Click(k.akcja)) << p.Captions().join("\n").toStdString() << Messages();
        EXPECT_EQ(interaction->questions, std::vector<std::string>{k.pytanie});
        EXPECT_EQ(interaction->infos, std::vector<std::string>{k.komunikat});
        EXPECT_EQ(interaction->errors, std::vector<std::string>());
        EXPECT_EQ(etapy(), k.etapy);
        EXPECT_EQ(agfa.Nowe(), k.agfa);
        EXPECT_EQ(pixel.Nowe(), k.pixel);
    }
    // The PACS panel's actions a user may take on a study: of the current
    // row, as enabled.
    auto dostepneAkcje = [&](std::size_t badanie) {
        EXPECT_TRUE(p.ClickCell("Nazwa", QString::fromStdString(procedury[badanie].second)));
        QStringList out;
        for (QPushButton* b : strona->findChild<QWidget*>("pnlPACS")->findChildren<QPushButton*>())
            if (b->isVisible() && b->isEnabled())
                out << b->text();
        return out;
    };
    // A registered Pixel study takes no description: that is Agfa's.
    EXPECT_EQ(dostepneAkcje(0), QStringList{"Szukaj"});
    // A new study is registered only.
    EXPECT_EQ(dostepneAkcje(3), (QStringList{"Szukaj", "Rejestruj"}));
    // An approved study takes no more descriptions; its images are there.
    EXPECT_EQ(dostepneAkcje(1), (QStringList{"Szukaj", "Zdjęcie"}));
    qeltest::SaveScreenshot(window.get(), "zuzuzed-procedury-pacs.png");

    // The approved Agfa study's images: no viewer on this computer.
    interaction->errors.clear();
    ASSERT_TRUE(p.Click("Zdjęcie")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak obsługi serwera PACS Agfy na tym komputerze"});
    // A Pixel study's images by the address its result left: only a web
    // address reaches the browser.
    std::vector<std::string> otwarte;
    auto poprzednia = std::exchange(OtworzStroneWPrzegladarce(), [&](const std::string& adres) {
        otwarte.push_back(adres);
        return true;
    });
    struct Adres {
        std::string link, otwarty, blad;
    };
    for (const Adres& a : std::vector<Adres>{
             {"http://pacs.local/view?s=1\\T\\t=2", "http://pacs.local/view?s=1&t=2", ""},
             {"https://pacs.local/v", "https://pacs.local/v", ""},
             {"file:///etc/passwd", "", "Nieprawidłowy adres zdjęcia"},
             {"/usr/bin/xterm", "", "Nieprawidłowy adres zdjęcia"},
             {"javascript:alert(1)", "", "Nieprawidłowy adres zdjęcia"},
             {"", "", "Brak danych o adresie zdjęcia"}}) {
        SCOPED_TRACE(a.link);
        Wykonaj("UPDATE HISTORIA SET ETAPPACS = 'R', DANE = ? WHERE KLUCZ = ?",
                {Variant("[Pixel]\r\nLink=" + a.link + "\r\n"), Variant(klucze[0])});
        ASSERT_TRUE(p.Click("Wszystko"));
        ASSERT_TRUE(p.Click("Bieżące"));
        ASSERT_TRUE(p.ClickCell("Nazwa", QString::fromStdString(procedury[0].second)));
        otwarte.clear();
        interaction->errors.clear();
        ASSERT_TRUE(p.Click("Zdjęcie")) << Messages();
        EXPECT_EQ(otwarte, a.otwarty.empty() ? std::vector<std::string>() : std::vector<std::string>{a.otwarty});
        EXPECT_EQ(interaction->errors, a.blad.empty() ? std::vector<std::string>() : std::vector<std::string>{a.blad});
    }
    OtworzStroneWPrzegladarce() = poprzednia;
    Wykonaj("UPDATE HISTORIA SET ETAPPACS = 'Z', DANE = NULL WHERE KLUCZ = ?", {Variant(klucze[0])});
    ASSERT_TRUE(p.Click("Wszystko"));
    ASSERT_TRUE(p.Click("Bieżące"));

    // A write that fails says so and leaves the stage.
    ASSERT_TRUE(p.ClickCell("Nazwa", QString::fromStdString(procedury[3].second)));
    interaction->infos.clear();
    interaction->errors.clear();
    ASSERT_TRUE(p.Click("Rejestruj")) << Messages();
    ASSERT_EQ(interaction->errors.size(), 1u) << Messages();
    EXPECT_EQ(interaction->errors[0].rfind("Błąd HL7 : ", 0), 0u) << interaction->errors[0];
    EXPECT_EQ(interaction->infos, std::vector<std::string>());
    EXPECT_EQ(etapy(), "PX:Z AG:R AG:Z ZL:N");
}

// "Szukaj" on the PACS panel: the studies look-up lists the studies of the
// stage chosen (preset "Wykonane") in the period (preset from the first day
// of the month 15 days back to today), every stage but none when cleared, one
// study by its number; the chosen study's visit becomes current with its
// record. The record's imaging type may be changed only while the study is
// new.
TEST_F(ZuzuzedLogowanie, TheRoomFindsAStudyAndMakesItsVisitCurrent)
{
    ASSERT_NO_FATAL_FAILURE(
        DefinicjeStanowiska("[AG]\r\nTyp=AGFA\r\nNAZWA=PACS pracowni\r\n[PX]\r\nTyp=PIXEL\r\nNAZWA=Pixel\r\n"));
    DriverOkien d;
    zuzuzed::TfrmProceduryDozodoru* strona = nullptr;
    std::int64_t pacjent = 0, wizyta = 0;
    ASSERT_NO_FATAL_FAILURE(WizytaWPracowni(d, strona, pacjent, wizyta));
    const auto procedury = ProceduryPracowni(5);
    ASSERT_EQ(procedury.size(), 5u);
    // Done today, approved today, done a hundred days ago, new today, and
    // one without a stage.
    struct Badanie {
        std::int64_t klucz;
        std::string typ, etap;
        int dni;
    };
    const std::vector<Badanie> badania = {
        {900200, "AG", "W", 0}, {900201, "PX", "R", 0}, {900202, "AG", "W", 100}, {900203, "AG", "N", 0},
        {900204, "PX", "", 0}};
    for (std::size_t i = 0; i < badania.size(); ++i)
        DodajBadanie(badania[i].klucz, procedury[i].first, badania[i].typ, badania[i].etap, pacjent, wizyta,
                     badania[i].dni);
    // The demonstration's own registered study of the patient, yesterday's.
    const QString demo = QString::number(
        Value("SELECT KLUCZ FROM HISTORIA WHERE PACJENT = ? AND TYPPACS = 'PIXEL' AND ETAPPACS = 'Z'",
              {Variant(pacjent)})
            .AsInteger());
    QStringList wszystkie{demo, "900200", "900201", "900203"};
    wszystkie.sort();

    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Click("pRocedury")) << d.Captions().join("\n").toStdString();
    DriverOkien p(strona);
    ASSERT_TRUE(p.Click("Wszystko"));
    ASSERT_TRUE(p.Click("Bieżące"));
    ASSERT_TRUE(p.ClickCell("Nazwa", QString::fromStdString(procedury[0].second)));

    // The study numbers listed, in order.
    auto lista = [](QWidget* okno) {
        QStringList out;
        auto* grid = okno->findChild<QTableView*>("grdBadania");
        QAbstractItemModel* m = grid->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == "Badanie")
                for (int r = 0; r < m->rowCount(); ++r)
                    out << m->index(r, c).data().toString();
        out.sort();
        return out;
    };
    bool otwarte = false;
    qeltest::WhenModal([&](QWidget* w) {
        otwarte = true;
        DriverOkien z(w);
        auto* sk = qobject_cast<zuzuzed::TskBadaniaPACS*>(w);
        ASSERT_NE(sk, nullptr);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Badania PACS"));
        QStringList kolumny;
        auto* grid = w->findChild<QTableView*>("grdBadania");
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            kolumny << grid->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(kolumny, (QStringList{"Pacjent", "PESEL", "Badanie", "Data", "Stan badania", "ICD - 9", "Procedura"}));
        for (const char* pole : {"Etap", "Od", "Do", "Nazwisko i imię (+ ulica)", "peSel", "Badanie"})
            EXPECT_NE(z.Find(pole), nullptr) << pole;
        EXPECT_EQ(z.Text("Etap"), QStringLiteral("Wykonane"));
        EXPECT_EQ(sk->Warunki().DateTimeOf("DataOdProcedurDozodoru"), hl7::PoczatekOkresuBadan(Today()));
        EXPECT_EQ(sk->Warunki().DateTimeOf("DataDoProcedurDozodoru"), Today());
        EXPECT_EQ(lista(w), QStringList{"900200"});
        qeltest::SaveScreenshot(w, "zuzuzed-badania-pacs.png");
        EXPECT_TRUE(z.ClickCell("Stan badania", "Wykonane"));
        // Every stage but none: the empty line leaves the list without a
        // stage chosen (so the driver does not find its line chosen).
        z.Choose("Etap", "");
        EXPECT_EQ(z.Text("Etap"), QString());
        EXPECT_EQ(sk->Warunki().TextOf("EtapPACS"), "");
        EXPECT_EQ(lista(w), wszystkie);
        // One word is the surname (the patient's given name finds nothing),
        // then one study by its number.
        interaction->infos.clear();
        EXPECT_TRUE(z.Type("Nazwisko i imię (+ ulica)", "zofia"));
        EXPECT_TRUE(z.Key(Qt::Key_Return));
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Brak danych dla : zofia"});
        EXPECT_EQ(lista(w), QStringList());
        EXPECT_TRUE(z.Type("Nazwisko i imię (+ ulica)", "kaczmarek"));
        EXPECT_TRUE(z.Key(Qt::Key_Return));
        EXPECT_EQ(lista(w), wszystkie);
        EXPECT_TRUE(z.Type("Badanie", "900203x"));
        EXPECT_EQ(z.Text("Badanie"), QStringLiteral("900203"));
        EXPECT_TRUE(z.Key(Qt::Key_Return));
        EXPECT_EQ(lista(w), QStringList{"900203"});
        EXPECT_TRUE(z.ClickCell("Badanie", "900203"));
        EXPECT_TRUE(z.Click("Pobierz"));
    });
    ASSERT_TRUE(p.Click("Szukaj")) << p.Captions().join("\n").toStdString() << Messages();
    ASSERT_TRUE(otwarte);
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(window->ObiektPrzychodni()->Wizyta(), wizyta);
    TQelClientDataSet& h = window->ObiektPrzychodni()->dmHistoria().Historia;
    EXPECT_EQ(h.FieldByName("KLUCZ").AsInteger(), 900203);

    // A new study's type may be changed; a done one's not, while the rest
    // of its record may.
    auto* typ = strona->cbTypPACS;
    auto* ilosc = strona->findChild<QLineEdit*>("edIlosc");
    struct Wiersz {
        std::size_t badanie;
        bool typEdytowalny;
    };
    for (const Wiersz& r : std::vector<Wiersz>{{3, true}, {0, false}, {1, false}, {3, true}}) {
        SCOPED_TRACE(procedury[r.badanie].second);
        ASSERT_TRUE(p.ClickCell("Nazwa", QString::fromStdString(procedury[r.badanie].second)));
        EXPECT_EQ(typ->isEnabled(), r.typEdytowalny);
        EXPECT_EQ(ilosc->isReadOnly(), r.badanie == 1);
    }
}

// The timed import on the test's ticks (the program's timer stopped), with
// one definition of each kind: each section's exchange is installed on its
// first tick and read; a study shown in the procedures page changes there,
// one not shown by statement. A tick while an import runs does nothing: what
// arrives for a section already read waits for the next tick.
TEST_F(ZuzuzedLogowanie, TheTimerImportsEachKindOnItsTicksOneAtATime)
{
    namespace fs = std::filesystem;
    const fs::path pacs = fs::path(folder_) / "pacs";
    for (const char* k : {"ag", "px", "vu"})
        for (const char* d : {"in", "arch"})
            fs::create_directories(pacs / k / d);
    auto sekcja = [&](const char* nazwa, const char* typ, const char* k) {
        return std::string("[") + nazwa + "]\r\nTyp=" + typ + "\r\nKatalog_wej=" + (pacs / k / "in").string() +
               "\r\nKatalog_arch=" + (pacs / k / "arch").string() + "\r\n";
    };
    ASSERT_NO_FATAL_FAILURE(DefinicjeStanowiska(sekcja("AG", "AGFA", "ag") + "KodZewnetrzny=PACS1\r\nKodSystemu=RIS1\r\n" +
                                                    sekcja("PX", "PIXEL", "px") + sekcja("VU", "ALTRS", "vu"),
                                                "tak"));
    DriverOkien d;
    zuzuzed::TfrmProceduryDozodoru* strona = nullptr;
    std::int64_t pacjent = 0, wizyta = 0;
    ASSERT_NO_FATAL_FAILURE(WizytaWPracowni(d, strona, pacjent, wizyta, true));
    const auto procedury = ProceduryPracowni(2);
    ASSERT_EQ(procedury.size(), 2u);
    // Two registered studies of the visit (shown), two Agfa studies of the
    // patient outside it (not shown).
    DodajBadanie(900300, procedury[0].first, "PX", "Z", pacjent, wizyta);
    DodajBadanie(900301, procedury[1].first, "VU", "Z", pacjent, wizyta);
    for (int klucz : {900310, 900311})
        Wykonaj("INSERT INTO HISTORIA (KLUCZ, PACJENT, TYP, RODZAJ, PROCEDURA, TYPPACS, ETAPPACS) VALUES (?, ?, 'G', "
                "'Z', ?, 'AG', 'Z')",
                {Variant(klucz), Variant(pacjent), Variant(procedury[0].first)});
    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Click("pRocedury")) << d.Captions().join("\n").toStdString();
    DriverOkien p(strona);
    ASSERT_TRUE(p.Click("Wszystko"));
    ASSERT_TRUE(p.Click("Bieżące"));
    ASSERT_TRUE(p.ClickCell("Nazwa", QString::fromStdString(procedury[0].second)));

    const std::string pac = std::to_string(pacjent);
    auto agfa = [&](const char* plik, int badanie) {
        std::ofstream(pacs / "ag" / "in" / plik, std::ios::binary)
            << "MSH|^~\\&|PACS1|PACS1|RIS1|RIS1|20261228110000||ORM^O01|9|P\rPID|||" << pac << "\rORC|SC|" << badanie
            << "|||IP\r";
    };
    agfa("a.HL7", 900310);
    std::ofstream(pacs / "px" / "in" / "p.HL7", std::ios::binary)
        << "MSH|^~\\&|RIS|PIXEL|S.TARVEL|S.TARVEL|20261228110000||ORU^R01|9|P\rPID||" << pac
        << "||66031509866\rORC|SC|900300|||CM\rOBX|1|TX|KS123||Opis badania|http://pacs/v|||||F|||20261228101500||"
           "^Kowal^Jan^^^^^^12345\r";
    std::ofstream(pacs / "vu" / "in" / "v.HL7", std::ios::binary)
        << "MSH|^~\\&|RIS|VUVIDIR|S.TARVEL||20261228110000||ORU^R01|9|P|||||||CP1250\rPID||66031509866|" << pac
        << "\rORC|SC|900301|||CM\r";

    TQelClientDataSet& h = window->ObiektPrzychodni()->dmHistoria().Historia;
    auto etapy = [&] {
        return Value("SELECT LIST(KLUCZ || ':' || ETAPPACS, ' ') FROM (SELECT * FROM HISTORIA WHERE KLUCZ BETWEEN "
                     "900300 AND 900311 ORDER BY KLUCZ)")
            .AsString();
    };
    // The stages the page shows of its two studies.
    auto naStronie = [&] {
        std::vector<std::string> out;
        const int wiersz = h.RecNo();
        for (h.First(); !h.Eof(); h.Next())
            if (const std::int64_t k = h.FieldByName("KLUCZ").AsInteger(); k == 900300 || k == 900301)
                out.push_back(std::to_string(k) + ":" + h.FieldByName("ETAPPACS").AsString());
        h.SetRecNo(wiersz);
        std::sort(out.begin(), out.end());
        return out;
    };
    auto pliki = [&](const char* k, const char* d) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(pacs / k / d))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The first change on the page comes while the import runs: then a file
    // arrives for the Agfa section already read, and the clock ticks again.
    bool wImporcie = false, zagniezdzony = false;
    std::vector<std::string> poZagniezdzonym;
    const int obserwator = h.AddDataObserver([&] {
        if (!wImporcie || zagniezdzony)
            return;
        zagniezdzony = true;
        agfa("b.HL7", 900311);
        window->ImportHL7();
        poZagniezdzonym = pliki("ag", "in");
        poZagniezdzonym.push_back(Value("SELECT ETAPPACS FROM HISTORIA WHERE KLUCZ = 900311").AsString());
    });
    wImporcie = true;
    window->ImportHL7();
    wImporcie = false;
    h.RemoveDataObserver(obserwator);
    ASSERT_TRUE(zagniezdzony);
    EXPECT_EQ(poZagniezdzonym, (std::vector<std::string>{"b.HL7", "Z"}));
    EXPECT_EQ(etapy(), "900300:R 900301:R 900310:P 900311:Z");
    EXPECT_EQ(naStronie(), (std::vector<std::string>{"900300:R", "900301:R"}));
    EXPECT_EQ(h.FieldByName("KLUCZ").AsInteger(), 900300);
    EXPECT_EQ(TQelParamList(h.FieldByName("DANE").AsString()).ReadAsString("Pixel", "Link"), "http://pacs/v");
    EXPECT_EQ(pliki("ag", "in"), std::vector<std::string>{"b.HL7"});
    EXPECT_EQ(pliki("ag", "arch"), std::vector<std::string>{"a.HL7"});
    EXPECT_EQ(pliki("px", "arch"), std::vector<std::string>{"p.HL7"});
    EXPECT_EQ(pliki("vu", "arch"), std::vector<std::string>{"v.HL7"});

    // The next tick reads what waited.
    window->ImportHL7();
    EXPECT_EQ(etapy(), "900300:R 900301:R 900310:P 900311:P");
    EXPECT_EQ(pliki("ag", "in"), std::vector<std::string>());
    EXPECT_EQ(pliki("ag", "arch"), (std::vector<std::string>{"a.HL7", "b.HL7"}));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
}

// The demonstration's diagnostic room serves one imaging system of each kind
// (its own settings, the workstation naming none) and imports; the booked
// patient's registered Pixel study has its result waiting, and the first
// tick of the clock moves it to "ZatwieRdzone" on the page, with its
// description and its images' address.
TEST_F(ZuzuzedLogowanie, TheDemoRoomsStudyGetsItsWaitingResultOnTheFirstTick)
{
    ASSERT_NO_FATAL_FAILURE(Zaloguj(kDemoTechnikLogin));
    EXPECT_TRUE(hl7::ImportHL7Wlaczony(window->Program().IniFile()));
    EXPECT_EQ(window->Program().IniFile().ReadAsString("PROGRAM", "PACS"), "");
    window->findChild<QTimer*>("TimerImportuHL7")->stop();
    DriverOkien d;
    ASSERT_TRUE(d.ClickAndPick("Dozodor", kDemoPracowniaDiagnostyczna)) << d.Captions().join("\n").toStdString();
    QApplication::processEvents();
    auto* strona = qobject_cast<zuzuzed::TfrmProceduryDozodoru*>(window->FProcedury.data());
    ASSERT_NE(strona, nullptr);
    QStringList typy;
    for (int i = 0; i < strona->cbTypPACS->count(); ++i)
        typy << strona->cbTypPACS->itemText(i);
    EXPECT_EQ(typy, (QStringList{"PACS Agfa", "Pixel RIS/PACS", "Vuvidir RIS"}));
    std::int64_t pacjent = 0, wizyta = 0;
    ASSERT_NO_FATAL_FAILURE(WizytaZRezerwacji(d, pacjent, wizyta));
    const std::int64_t badanie =
        Value("SELECT KLUCZ FROM HISTORIA WHERE PACJENT = ? AND TYPPACS = 'PIXEL'", {Variant(pacjent)}).AsInteger();
    ASSERT_GT(badanie, 0);
    const std::filesystem::path pixel = std::filesystem::path(folder_) / "pacs" / "pixel";
    const std::string plik = "USG" + std::to_string(badanie) + ".HL7";
    ASSERT_TRUE(std::filesystem::exists(pixel / "wej" / plik));
    ASSERT_TRUE(d.Click("Pacjent", "QAbstractButton"));
    ASSERT_TRUE(d.Click("pRocedury")) << d.Captions().join("\n").toStdString();
    DriverOkien p(strona);
    ASSERT_TRUE(p.Click("Wszystko"));
    TQelClientDataSet& h = window->ObiektPrzychodni()->dmHistoria().Historia;
    ASSERT_TRUE(h.Locate("KLUCZ", {Variant(badanie)}));
    EXPECT_EQ(h.FieldByName("ETAPPACS").AsString(), "Z");

    window->ImportHL7();
    EXPECT_EQ(h.FieldByName("KLUCZ").AsInteger(), badanie);
    EXPECT_EQ(h.FieldByName("ETAPPACS").AsString(), "R");
    EXPECT_EQ(h.FieldByName("UWAGI").AsString(), "Księga : USG, Data opisu : " +
                                                     FormatDateTime("yyyy-mm-dd", Today() - 1) +
                                                     " 10:15\r\n\r\nWatroba, trzustka i nerki bez zmian.\r\n\r\n"
                                                     "Zajac Marek, NPWZ ");
    EXPECT_EQ(TQelParamList(h.FieldByName("DANE").AsString()).ReadAsString("Pixel", "Link"),
              "http://expacs/viewer?badanie=" + std::to_string(badanie));
    EXPECT_EQ(Value("SELECT ETAPPACS FROM HISTORIA WHERE KLUCZ = ?", {Variant(badanie)}).AsString(), "R");
    EXPECT_FALSE(std::filesystem::exists(pixel / "wej" / plik));
    EXPECT_TRUE(std::filesystem::exists(pixel / "arch" / plik));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
}
