// The desk's menu "Słowniki": its working-time entries follow the user's
// rights, the working-time dictionaries open from it as a floating window
// with every page and the payer, and the window closed is brought back, not
// made again.
#include "QelUserInteraction.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelActions.h"
#include "QelProgram.h"
#include "QelWeekCalendarGrid.h"
#include "dCzasPracy.h"
#include "dZlecenia.h"
#include "dlgGrafiki.h"
#include "QelDBGrid.h"
#include "QelSecret.h"
#include "dZnanyLekarz.h"
#include "fCzasPracyLekarzyPiel.h"
#include "fZNL_DaneLekarza.h"
#include "fMiesiecznyCzasPracy.h"
#include "fSlownikiCzasuPracy.h"
#include "prgVovarevared.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QContextMenuEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class DeskWorkTime : public qel::test::DeskWindowTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmSlownikiCzasuPracy*>(w) || qobject_cast<TfrmCzasPracyLekarzyPiel*>(w))
                w->close();
        QApplication::processEvents();
        DeskWindowTest::TearDown();
    }
    // Each item of "Słowniki" a user sees: its caption and whether it is
    // enabled.
    std::vector<std::string> Items() const
    {
        std::vector<std::string> items;
        auto* menu = window->menuBar()->findChild<QMenu*>("menuSlowniki");
        if (!menu)
            return items;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                items.push_back(a->text().toStdString() + (a->isEnabled() ? "" : " (wyłączone)"));
        return items;
    }
    TfrmSlownikiCzasuPracy* Slowniki() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmSlownikiCzasuPracy*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
};

TEST_F(DeskWorkTime, TheEntriesFollowTheRights)
{
    User(501, "KADRY");
    Grant(501, "KARTOTEKI", "CZASPRACY", 0, "NEW");
    User(502, "GRAFIKI");
    Grant(502, "MEDYCYNA", "GRAFIKI", 0, "NEW");
    User(503, "BEZPRAW");
    struct Case {
        std::string login;
        std::vector<std::string> items;
    };
    // The vaccination schedule and the card definitions below the separator
    // need the patient cards' right none of these users has.
    const std::vector<std::string> reszta = {"", "Wzorcowy harmonogram szczepień (wyłączone)",
                                             "Definicje kart pacjenta (wyłączone)"};
    auto z = [&reszta](std::vector<std::string> v) {
        v.insert(v.end(), reszta.begin(), reszta.end());
        return v;
    };
    const std::vector<Case> cases = {
        {"KADRY", z({"Słowniki czasu pracy", "Czas pracy lekarzy i pielęgniarek (wyłączone)"})},
        {"GRAFIKI", z({"Słowniki czasu pracy (wyłączone)", "Czas pracy lekarzy i pielęgniarek"})},
        {"BEZPRAW", z({"Słowniki czasu pracy (wyłączone)", "Czas pracy lekarzy i pielęgniarek (wyłączone)"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        Start(c.login);
        EXPECT_EQ(Items(), c.items);
        TearDown();
    }
}

TEST_F(DeskWorkTime, TheDictionariesOpenFloatingWithThePayerAndAreBroughtBackAfterClosing)
{
    User(501, "KADRY");
    Grant(501, "KARTOTEKI", "CZASPRACY", 0, "NEW");
    Start("KADRY");
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Słowniki czasu pracy"}));
    QApplication::processEvents();
    TfrmSlownikiCzasuPracy* f = Slowniki();
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.front());
    EXPECT_TRUE(f->isWindow());
    EXPECT_EQ(f->windowTitle().toStdString(), "Słowniki czasu pracy");
    EXPECT_EQ(qeltest::OffScreen(f), QStringList());
    DriverOkien w(f);
    for (const char* page : {"Typy tygodnia", "Rodzaje nieobecności", "Rodzaje pracy"})
        EXPECT_TRUE(w.Click(page)) << page;
    // The payer belongs to the desk's variant.
    EXPECT_NE(w.Find("Płatność"), nullptr);
    // A new database gets its standard week on opening.
    ASSERT_TRUE(w.Click("Typy tygodnia"));
    EXPECT_TRUE(w.ClickCell("Nazwa", "Tydzień standardowy"));

    f->close();
    QApplication::processEvents();
    ASSERT_EQ(Slowniki(), nullptr);
    ASSERT_TRUE(d.Menu({"Słowniki", "Słowniki czasu pracy"}));
    QApplication::processEvents();
    EXPECT_EQ(Slowniki(), f);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// The doctors' working time on a database with week types, a unit, two
// doctors and a standard schedule, as the user with the schedules' right
// sees it.
class DoctorsWorkingTime : public DeskWorkTime {
protected:
    void SetUp() override
    {
        DeskWorkTime::SetUp();
        User(501, "GRAFIKI");
        Grant(501, "MEDYCYNA", "GRAFIKI", 0, "NEW");
        Exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP) VALUES (1, 'Tydzień standardowy', 'D')");
        Exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP) VALUES (2, 'Tydzień nieparzysty', 'N')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (5, 'P', 'Poradnia', 'T', 'T')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, AKTYWNA) VALUES (601, 'Nowak', 'Anna', 'Nowak Anna', 'T')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, AKTYWNA) VALUES (602, 'Wiśniewski', 'Jan', "
             "'Wiśniewski Jan', 'T')");
        Exec("INSERT INTO GRAFIK (KLUCZ, NAZWA, INDYWIDUALNY) VALUES (50, 'Poradnia - tydzień standardowy', 0)");
        Exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (51, 50, 1)");
        Start("GRAFIKI");
        TQelParamList& p = TQelProgram::Current()->ProgramParams();
        p.WriteAsString("TypyDyzurow", "POR", "Porada");
        const char* dni[] = {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota", "Niedziela"};
        for (int d = 1; d <= 7; ++d)
            p.WriteAsString("DniTygodnia", std::to_string(d), dni[d - 1]);
    }
    // The standard schedule's week: Monday to Friday 08:00-14:00 in the unit,
    // the kind of work counted; assigned to the first doctor.
    void PoradniaOdPoniedzialkuDoPiatku()
    {
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
        for (int dzien = 1; dzien <= 5; ++dzien)
            Exec("INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, ZAKLAD, LIMIT_W, "
                 "JEDNORAZOWO) VALUES (51, ?, '08:00', '06:00', 'POR', 5, 20, 2)",
                 {Variant(static_cast<std::int64_t>(dzien))});
        Exec("INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ) VALUES (50, 601, 0)");
    }
    TfrmCzasPracyLekarzyPiel* Otworz()
    {
        DriverOkien d;
        EXPECT_TRUE(d.Menu({"Słowniki", "Czas pracy lekarzy i pielęgniarek"}));
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfrmCzasPracyLekarzyPiel*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    void Osoba(TfrmCzasPracyLekarzyPiel& f, std::int64_t klucz, const char* nazwa)
    {
        f.WybierzOsobe = [klucz, nazwa](std::int64_t& k, std::string& n) {
            k = klucz;
            n = nazwa;
            return true;
        };
        ASSERT_TRUE(DriverOkien(&f).ClickBeside("Lekarz / pielęgniarka", "..."));
    }
    // The dialog "Opis dnia pracy" filled by its captions when it opens;
    // its messages are gathered, and it is cancelled when OK left it open.
    void Opis(const char* dzien, const char* od, const char* doGodz)
    {
        qeltest::WhenModal([=](QWidget* w) {
            auto* dlg = qobject_cast<TdlgOpisDniaPracy*>(w);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->windowTitle().toStdString(), "Opis dnia pracy");
            dlg->WybierzZaklad = [](TdmCzasPracy::Zaklad& z, std::int64_t& k) {
                z = {"Poradnia", "P", "T"};
                k = 5;
                return true;
            };
            DriverOkien d(dlg);
            ASSERT_TRUE(d.Choose("Dzień tygodnia", dzien));
            ASSERT_TRUE(d.Type("od godz", od));
            ASSERT_TRUE(d.Type("do godz", doGodz));
            // The only kind of work is chosen already.
            EXPECT_EQ(d.Text("Rodzaj pracy").toStdString(), "Porada");
            ASSERT_TRUE(d.ClickBeside("Jednostka", "..."));
            ASSERT_TRUE(d.Click("OK"));
            if (dlg->isVisible()) {
                ASSERT_TRUE(d.Click("Anuluj"));
            }
        });
    }
    std::string Text(const std::string& sql)
    {
        Transaction t(db->Db());
        const std::string v = QueryValue(t, sql, {}).AsString();
        t.Commit();
        return v;
    }
};

TEST_F(DoctorsWorkingTime, APersonsOwnScheduleGetsADutyPastMidnightAndRefusesAnOverlap)
{
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.front());
    EXPECT_EQ(qeltest::OffScreen(f), QStringList());
    QStringList strony;
    for (int i = 0; i < f->Strony()->count(); ++i)
        strony << f->Strony()->tabText(i);
    // No booking-portal page without the portal's facility.
    EXPECT_EQ(strony, (QStringList{"Grafik pracy", "Miesięczny czas pracy", "Nieobecności"}));
    // The month's duties are shown first.
    EXPECT_EQ(f->Strony()->tabText(f->Strony()->currentIndex()).toStdString(), "Miesięczny czas pracy");
    Osoba(*f, 601, "Nowak Anna");
    EXPECT_EQ(f->windowTitle().toStdString(), "Czas pracy : Nowak Anna");

    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Grafik pracy"));
    ASSERT_TRUE(d.Click("&Utwórz"));
    EXPECT_EQ(Text("SELECT O.OSOBA || ':' || O.ANGAZ || ':' || TRIM(G.NAZWA) || ':' || G.INDYWIDUALNY || ':' || "
                   "T.TYP_TYGODNIA FROM OSOBA_GRAF O JOIN GRAFIK G ON G.KLUCZ = O.GRAFIK JOIN GRAFIK_TYGODNIOWY T "
                   "ON T.GRAFIK = G.KLUCZ"),
              "601:0:Nowak Anna:1:1");
    EXPECT_TRUE(d.ClickCell("Nazwa tygodnia", "Tydzień standardowy"));

    ASSERT_TRUE(d.Click("Wykaz godzin pracy w tygodniu"));
    Opis("Niedziela", "22:00", "02:00");
    ASSERT_TRUE(d.ContextMenu("Dzień tygodnia", "Nowy dyżur"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Text("SELECT DZIEN || ' ' || GODZ_OD || ' ' || ILOSC_GODZ || ' ' || TYP_DYZURU || ' ' || ZAKLAD "
                   "FROM DEF_DYZURU"),
              "7 22:00:00.0000 04:00:00.0000 POR 5");
    // Drawn as two bars: Sunday to midnight and Monday to 02:00.
    TQelWeekCalendar& k = f->findChild<TQelWeekCalendarGrid*>("Calendar")->Calendar();
    ASSERT_EQ(k.DayDutiesList.Count(), 1);
    EXPECT_EQ(DutyPieces(*k.DayDutiesList.Duty(0)),
              (std::vector<TQelDutyPiece>{{7, 22 * 60, 24 * 60}, {1, 0, 2 * 60}}));

    // Monday 01:00 overlaps it: the dialog stays open with the message and
    // nothing is written.
    Opis("Poniedziałek", "01:00", "03:00");
    ASSERT_TRUE(d.ContextMenu("Dzień tygodnia", "Nowy dyżur"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Dyżur zachodzi na istniejący"});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DEF_DYZURU"), "1");
    EXPECT_EQ(k.DayDutiesList.Count(), 1);
    EXPECT_TRUE(qeltest::SaveScreenshot(f, "frmGrafikiLekarzyPiel.png"));

    // A morning duty edited to overlap the night one: the dialog stays open
    // with the message and the stored row keeps its hours.
    Opis("Wtorek", "08:00", "10:00");
    ASSERT_TRUE(d.ContextMenu("Dzień tygodnia", "Nowy dyżur"));
    interaction->errors.clear();
    ASSERT_TRUE(d.ClickCell("Dzień tygodnia", "Wtorek"));
    Opis("Poniedziałek", "01:00", "03:00");
    ASSERT_TRUE(d.ContextMenu("Dzień tygodnia", "Edycja dyżuru"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Dyżur zachodzi na istniejący"});
    EXPECT_EQ(Text("SELECT CAST(LIST(W, ',') AS VARCHAR(200)) FROM (SELECT DZIEN || ' ' || GODZ_OD || ' ' || "
                   "ILOSC_GODZ AS W FROM DEF_DYZURU ORDER BY DZIEN)"),
              "2 08:00:00.0000 02:00:00.0000,7 22:00:00.0000 04:00:00.0000");

    // While the schedule's name is edited the person stays.
    ASSERT_TRUE(d.Type("Nazwa grafiku", "Nowak Anna - poradnia"));
    ASSERT_TRUE(d.Key(Qt::Key_Tab));
    EXPECT_EQ(d.Find("..."), nullptr);
    ASSERT_TRUE(d.Click("&Anuluj"));
    EXPECT_NE(d.Find("..."), nullptr);
}

TEST_F(DoctorsWorkingTime, TheGridsOwnMenuMakesChangesAndDeletesADutyAtTheQuarterClicked)
{
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr);
    Osoba(*f, 601, "Nowak Anna");
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Grafik pracy"));
    ASSERT_TRUE(d.Click("&Utwórz"));
    ASSERT_TRUE(d.Click("Diagram pracy w tygodniu"));
    // The grid is a picture without a caption: the user's right click at
    // Wednesday 10:05, then "Nowy" of its menu.
    auto* grid = f->findChild<TQelWeekCalendarGrid*>("Calendar");
    ASSERT_NE(grid, nullptr);
    ASSERT_FALSE(grid->ReadOnly());
    const int cw = grid->HourColumnWidth(), rh = grid->RowHeight();
    const QPoint p(TQelWeekCalendarGrid::kDayColumnWidth + 1 + 10 * (cw + 1) + 5 * cw / 60 + 1,
                   TQelWeekCalendarGrid::kLabelHeight + 3 * (rh + 1) + rh / 2);
    std::string pokazane;
    qeltest::WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TdlgOpisDniaPracy*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->WybierzZaklad = [](TdmCzasPracy::Zaklad& z, std::int64_t& k) {
            z = {"Poradnia", "P", "T"};
            k = 5;
            return true;
        };
        DriverOkien dd(dlg);
        pokazane = dd.Text("Dzień tygodnia").toStdString() + " " + dd.Text("od godz").toStdString() + "-" +
                   dd.Text("do godz").toStdString();
        EXPECT_TRUE(dd.ClickBeside("Jednostka", "..."));
        EXPECT_TRUE(dd.Click("OK"));
    });
    bool wybrano = false;
    qeltest::WhenPopup([&](QWidget* menu) { wybrano = DriverOkien(menu).Click("Nowy"); });
    QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, p);
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, grid->mapToGlobal(p));
    QApplication::sendEvent(grid, &event);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->Calendar().DayDutiesList.Count() == 1; }, 3000));
    EXPECT_TRUE(wybrano);
    // The default length of an hour from the quarter under the mouse.
    EXPECT_EQ(pokazane, "Środa 10:00-11:00");
    EXPECT_EQ(Text("SELECT DZIEN || ' ' || GODZ_OD || ' ' || ILOSC_GODZ || ' ' || ZAKLAD FROM DEF_DYZURU"),
              "3 10:00:00.0000 01:00:00.0000 5");

    // "Edycja" on the bar: the hours changed are stored on the same row.
    auto menu = [&](const char* pozycja) {
        bool klik = false;
        qeltest::WhenPopup([&klik, pozycja](QWidget* m) { klik = DriverOkien(m).Click(pozycja); });
        QTest::mouseClick(grid, Qt::RightButton, Qt::NoModifier, p);
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, grid->mapToGlobal(p));
        QApplication::sendEvent(grid, &e);
        QTest::qWait(100);
        return klik;
    };
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien dd(w);
        EXPECT_TRUE(dd.Type("do godz", "12:30"));
        EXPECT_TRUE(dd.Click("OK"));
    });
    EXPECT_TRUE(menu("Edycja"));
    const char* const wiersze = "SELECT CAST(LIST(DZIEN || ' ' || GODZ_OD || ' ' || ILOSC_GODZ) AS VARCHAR(200)) "
                                "FROM DEF_DYZURU";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Text(wiersze) == "3 10:00:00.0000 02:30:00.0000"; }, 3000))
        << Text(wiersze);
    // "Usuń" on the bar, after the question: no duty is left.
    EXPECT_TRUE(menu("Usuń"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->Calendar().DayDutiesList.Count() == 0; }, 3000));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć opis czasu pracy ?"});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DEF_DYZURU"), "0");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(DoctorsWorkingTime, WithTheBookingPortalItsPageAndTheDoctorsServicesAreShown)
{
    TQelProgram::Current()->ProgramVariables().WriteAsString("ZnanyLekarz", "ZN_Facility", "1234");
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Strony()->count(), 4);
    EXPECT_EQ(f->Strony()->tabText(3).toStdString(), "Dane lekarza w serwisie ZnanyLekarz");
    DriverOkien d(f);
    // The portal's page: the doctor's portal data, the portal not reached
    // (only the facility is set up) and said so.
    auto* portal = qobject_cast<booking::TfrmZNL_DaneLekarza*>(f->Strony()->widget(3));
    ASSERT_NE(portal, nullptr);
    EXPECT_FALSE(portal->SaDaneZNL());
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak danych identyfikacyjnych w Znanym Lekarzu"});
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Brak dostępu do serwisu Znanego Lekarza"});
    ASSERT_TRUE(d.Click("Dane lekarza w serwisie ZnanyLekarz"));
    EXPECT_TRUE(d.Reachable(d.Find("Brak połączenia serwisem")));
    EXPECT_FALSE(portal->findChild<QPushButton*>("btnKoniec")->isVisible());
    ASSERT_NE(f->ModulZnanegoLekarza(), nullptr);
    // The person chosen is the page's person too; the services the link
    // tells of reach the list's column.
    Osoba(*f, 601, "Nowak Anna");
    EXPECT_EQ(portal->KluczOsoby(), 601);
    ASSERT_TRUE(d.Click("Grafik pracy"));
    ASSERT_TRUE(d.Click("&Utwórz"));
    ASSERT_TRUE(d.Click("Wykaz godzin pracy w tygodniu"));
    QString why;
    EXPECT_EQ(d.Find("Znany lekarz", &why), nullptr);
    // (As the doctor's page loads them into the window's module.)
    f->ModulZnanegoLekarza()->SpecjalnosciDoktora = "[5]\n77=Kardiologia\n";
    f->ModulZnanegoLekarza()->Powiadom();
    EXPECT_NE(d.Find("Znany lekarz", &why), nullptr) << why.toStdString();
}

// The portal's secret stored protected while the installation's key is not
// there: the window still opens with its pages, says why, and its link has
// no credentials to send with.
TEST_F(DoctorsWorkingTime, ABookingPortalSecretThatCannotBeReadLeavesTheWindowWorking)
{
    TQelParamList& zmienne = TQelProgram::Current()->ProgramVariables();
    zmienne.WriteAsString("ZnanyLekarz", "ZN_Facility", "1234");
    zmienne.WriteAsString("ZnanyLekarz", "ZN_ClientId", "klient");
    zmienne.WriteAsString("ZnanyLekarz", "ZN_Secret", std::string(kSecretPrefix) + "AAAA");
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Strony()->count(), 4);
    EXPECT_EQ(interaction->errors,
              (std::vector<std::string>{"Brak klucza danych chronionych: nie ustawiono [PROGRAM] KluczSekretow w pliku "
                                        "system.ini",
                                        "Brak danych identyfikacyjnych w Znanym Lekarzu"}));
    ASSERT_NE(f->ModulZnanegoLekarza(), nullptr);
    EXPECT_EQ(f->ModulZnanegoLekarza()->Facility(), "");
}

TEST_F(DoctorsWorkingTime, TheDutyDialogAsksForAUnitOfTheClinicsGroups)
{
    struct Case {
        const char* nazwa;
        std::int64_t zaklad;
        const char* grupa;
        bool ok;
    };
    const Case cases[] = {{"no unit", 0, "", false},
                          {"clinic", 5, "P", true},
                          {"room", 6, "Z", true},
                          {"other group", 7, "R", false}};
    TQelWeekCalendar kalendarz;
    TQelParamList slowniki("[DniTygodnia]\n1=Poniedziałek\n[TypyDyzurow]\nPOR=Porada\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        TDutyHours d(0, 1, 8 * 60, 60, "");
        d.zaklad = c.zaklad;
        d.GrupaZakladu = c.grupa;
        d.ModulObslugi = "T";
        TdlgOpisDniaPracy dlg(d, kalendarz, slowniki, true, "P", "", false);
        dlg.show();
        QString why;
        EXPECT_EQ(DriverOkien(&dlg).Find("OK", &why) != nullptr, c.ok) << why.toStdString();
        // The only kind of work is proposed.
        EXPECT_EQ(DriverOkien(&dlg).Text("Rodzaj pracy").toStdString(), "Porada");
        dlg.close();
    }
}

TEST_F(DoctorsWorkingTime, AnAssignedStandardScheduleIsReadOnlyForThePerson)
{
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr);
    Osoba(*f, 602, "Wiśniewski Jan");
    qeltest::WhenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle().toStdString(), "Wybór grafiku standardowego");
        DriverOkien d(w);
        EXPECT_TRUE(d.ClickItem("Poradnia - tydzień standardowy"));
        EXPECT_TRUE(d.Click("OK"));
    });
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Grafik pracy"));
    ASSERT_TRUE(d.Click("Standard"));
    EXPECT_EQ(Text("SELECT OSOBA || ':' || GRAFIK || ':' || ANGAZ FROM OSOBA_GRAF"), "602:50:0");
    // A schedule exists: neither "Standard" nor "&Utwórz"; the name, the
    // weeks and the grid stay as they are.
    for (const char* c : {"Standard", "&Utwórz"}) {
        QString why;
        EXPECT_EQ(d.Find(c, &why), nullptr) << c;
    }
    auto* nazwa = f->findChild<QLineEdit*>("edNazwaGrafiku");
    ASSERT_NE(nazwa, nullptr);
    EXPECT_TRUE(nazwa->isReadOnly());
    EXPECT_TRUE(f->findChild<TQelWeekCalendarGrid*>("Calendar")->ReadOnly());
    EXPECT_FALSE(d.ContextMenu("Nazwa tygodnia", "&Utwórz nowy tydzień"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

// The month of a person's duties on the page "Miesięczny czas pracy":
// asked about a holiday table that ends before it, generated from the
// assigned schedule with the holiday skipped and the definition without a
// unit reported, then a duty edited, a refused save
// kept in edit, and the month removed.
TEST_F(DoctorsWorkingTime, TheMonthIsGeneratedEditedAndRemovedOnItsPage)
{
    PoradniaOdPoniedzialkuDoPiatku();
    // Saturday's definition names no unit: it is not generated.
    Exec("INSERT INTO DEF_DYZURU (GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, LIMIT_W, JEDNORAZOWO) "
         "VALUES (51, 6, '09:00', '02:00', 'POR', 20, 1)");
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.front());
    Osoba(*f, 601, "Nowak Anna");
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Miesięczny czas pracy"));
    ASSERT_TRUE(d.Choose("Rok", "2027"));
    ASSERT_TRUE(d.Choose("Miesiąc", "1"));
    EXPECT_EQ(qeltest::OffScreen(f), QStringList());

    // No holiday from the month on: asked, and No creates nothing.
    auto odmowa = std::make_shared<ScriptedInteraction>(std::vector<bool>{true, false}, true);
    SetUserInteraction(odmowa);
    ASSERT_TRUE(d.Click("Utwórz"));
    SetUserInteraction(interaction);
    EXPECT_EQ(odmowa->questions,
              (std::vector<std::string>{"Czy utworzyć miesięczny harmonogram pracy ?",
                                        "Brak definicji świąt na bieżący miesiąc i następne\n\rMoże to spowodować "
                                        "wygenerowanie harmonogramu w dni wolne\n\rCzy kontynuować generowanie "
                                        "harmonogramu na podstawie kalendarza ?"}));
    EXPECT_EQ(odmowa->errors, std::vector<std::string>{});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "0");
    Exec("INSERT INTO SWIETA (DATA, NAZWA, TYP) VALUES ('2027-01-06', 'Trzech Króli', 'S')");

    std::string tytul, tekst;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle().toStdString();
        if (auto* t = w->findChild<QPlainTextEdit*>())
            tekst = t->toPlainText().toStdString();
        EXPECT_TRUE(DriverOkien(w).Click("OK"));
    });
    ASSERT_TRUE(d.Click("Utwórz"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy utworzyć miesięczny harmonogram pracy ?"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Text("SELECT CAST(LIST(D, ',') AS VARCHAR(400)) FROM (SELECT EXTRACT(DAY FROM DATA_OD) AS D "
                   "FROM DYZUR ORDER BY DATA_OD)"),
              "1,4,5,7,8,11,12,13,14,15,18,19,20,21,22,25,26,27,28,29");
    EXPECT_EQ(tytul, "Błędy zapisu do Znanego Lekarza");
    std::string saturdays;
    for (int day : {2, 9, 16, 23, 30})
        saturdays += (saturdays.empty() ? "" : "\n") + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                     "-01-2027 09:00 - 11:00 -> Brak jednostki organizacyjnej";
    EXPECT_EQ(tekst, saturdays);
    auto* siatka = f->findChild<TQelDBGrid*>("grdDyzury");
    ASSERT_NE(siatka, nullptr);
    EXPECT_EQ(siatka->model()->rowCount(), 20);

    auto* strona = f->findChild<TfrmMiesiecznyCzasPracyLekPiel*>();
    ASSERT_NE(strona, nullptr);
    DriverOkien m(strona);
    // The 4th's visit length changed and savem.
    ASSERT_TRUE(m.ClickCell("Dzień", "4"));
    ASSERT_TRUE(m.Type("Czas wizyty [min]", "30"));
    ASSERT_TRUE(m.Click("&Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Text("SELECT LIMIT_W || '|' || DATA_OD || '|' || DATA_DO FROM DYZUR WHERE DATA_OD >= '2027-01-04' AND "
                   "DATA_OD < '2027-01-05'"),
              "30|2027-01-04 08:00:00.0000|2027-01-04 14:00:00.0000");
    // Moved onto the 5th it overlaps that day's duty: refused, the duty stays
    // in edit with what was typed, and cancelling restores it.
    ASSERT_TRUE(m.ClickCell("Dzień", "4"));
    ASSERT_TRUE(m.Type("Dzień", "5"));
    ASSERT_TRUE(m.Click("&Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Wystąpiło nałożenie na inny czas pracy"});
    EXPECT_EQ(m.Text("Dzień").toStdString(), "5");
    EXPECT_NE(m.Find("&Anuluj"), nullptr);
    // While the duty is edited the person stays: his button is gone.
    EXPECT_FALSE(d.ClickBeside("Lekarz / pielęgniarka", "..."));
    ASSERT_TRUE(m.Click("&Anuluj"));
    auto* wyborOsoby = f->findChild<QPushButton*>("btWyborOsoby");
    ASSERT_NE(wyborOsoby, nullptr);
    EXPECT_TRUE(wyborOsoby->isVisible());
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR WHERE DATA_OD >= '2027-01-04' AND DATA_OD < '2027-01-05'"), "1");

    // A booked order keeps the month; once withdrawn the month goes.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, ZAKLAD, TYP, STAN, DYZUR, NA_KIEDY) SELECT 900, 1, 5, 'W', 'D', "
         "KLUCZ, DATA_OD FROM DYZUR WHERE DATA_OD >= '2027-01-04' AND DATA_OD < '2027-01-05'");
    interaction->errors.clear();
    ASSERT_TRUE(m.ContextMenu("Dzień", "Usuń miesięczny harmonogram pracy"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Występują zlecenia związane z dyżurami z harmonogramu"});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "20");
    Exec("UPDATE ZLECENIA SET STAN = 'R' WHERE KLUCZ = 900");
    interaction->errors.clear();
    ASSERT_TRUE(m.ContextMenu("Dzień", "Usuń miesięczny harmonogram pracy"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "0");
    EXPECT_EQ(siatka->model()->rowCount(), 0);
}

TEST_F(DoctorsWorkingTime, TheMonthsDutiesAreAddedBlockedAndKeepAPublishedService)
{
    TQelProgram::Current()->ProgramVariables().WriteAsString("ZnanyLekarz", "ZN_Facility", "1234");
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (6, 'P', 'Gabinet', 'T', 'T')");
    // The 11th is published in the booking portal; the 12th is not.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
         "LP_START, ZNANYLEKARZ) VALUES (900, 601, 0, 5, 'POR', '2027-01-11 08:00', '2027-01-11 12:00', 15, 1, 1, 77)");
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
         "LP_START) VALUES (901, 601, 0, 5, 'POR', '2027-01-12 08:00', '2027-01-12 12:00', 15, 1, 1)");
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.front());
    // The portal's page could not reach the portal: only the facility is
    // set up.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak danych identyfikacyjnych w Znanym Lekarzu"});
    interaction->errors.clear();
    Osoba(*f, 601, "Nowak Anna");
    // The doctor's services as the doctor's page loads them into the
    // window's module.
    ASSERT_NE(f->ModulZnanegoLekarza(), nullptr);
    f->ModulZnanegoLekarza()->SpecjalnosciDoktora = "[5]\n77=Kardiologia\n[6]\n88=Pediatria\n";
    f->ModulZnanegoLekarza()->Powiadom();
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Miesięczny czas pracy"));
    ASSERT_TRUE(d.Choose("Rok", "2027"));
    ASSERT_TRUE(d.Choose("Miesiąc", "1"));
    auto* strona = f->findChild<TfrmMiesiecznyCzasPracyLekPiel*>();
    ASSERT_NE(strona, nullptr);
    strona->WybierzZaklad = [] { return std::int64_t{6}; };
    DriverOkien m(strona);
    const auto dyzury = [this] {
        return Text("SELECT CAST(LIST(W, ', ') AS VARCHAR(400)) FROM (SELECT EXTRACT(DAY FROM DATA_OD) || ' ' || "
                    "LPAD(EXTRACT(HOUR FROM DATA_OD), 2, '0') || '-' || LPAD(EXTRACT(HOUR FROM DATA_DO), 2, '0') || "
                    "' ' || ZAKLAD || ' ' || TYP_DYZURU || ' ' || COALESCE(ZNANYLEKARZ, 0) || ' ' || "
                    "COALESCE(BLOKUJREZERWACJE, '-') AS W FROM DYZUR ORDER BY DATA_OD)");
    };
    // Without the online portal its marks are not shown.
    EXPECT_EQ(m.Find("Do portalu telemedycznego"), nullptr);
    EXPECT_EQ(m.Find("Wideo konsultacje"), nullptr);

    // A published duty keeps its service.
    ASSERT_TRUE(m.ClickCell("Dzień", "11"));
    auto* usluga = strona->findChild<QComboBox*>("cbZnanyLekarz");
    ASSERT_NE(usluga, nullptr);
    EXPECT_FALSE(usluga->isEnabled());
    EXPECT_EQ(usluga->currentText().toStdString(), "Kardiologia");

    // A new duty the day after the current one, with its unit and kind; a
    // service of the unit chosen, then a unit that lacks it: the service goes.
    ASSERT_TRUE(m.ClickCell("Dzień", "12"));
    ASSERT_TRUE(m.Click("&Nowa"));
    EXPECT_EQ(m.Text("Dzień").toStdString(), "13");
    EXPECT_EQ(m.Text("Godz od").toStdString() + "-" + m.Text("Godz do").toStdString(), "08:00-16:00");
    // (The list has columns of the editor's captions: the editor's own.)
    DriverOkien e(strona->findChild<QWidget*>("pnlEdytor"));
    ASSERT_TRUE(e.Choose("Znany lekarz", "Kardiologia"));
    ASSERT_TRUE(e.ClickBeside("Jednostka", "..."));
    EXPECT_EQ(e.Text("Jednostka").toStdString(), "Gabinet");
    EXPECT_EQ(usluga->currentText().toStdString(), "");
    ASSERT_TRUE(e.Choose("Znany lekarz", "Pediatria"));
    ASSERT_TRUE(m.Click("&Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(dyzury(), "11 08-12 5 POR 77 -, 12 08-12 5 POR 0 -, 13 08-16 6 POR 88 -");

    // The 12th blocked for bookings and freed again, then the whole month.
    ASSERT_TRUE(m.ClickCell("Dzień", "12"));
    ASSERT_TRUE(m.ContextMenu("Dzień", "Zablokuj możliwość rezerwacji wizyt dla dyżuru"));
    EXPECT_EQ(dyzury(), "11 08-12 5 POR 77 -, 12 08-12 5 POR 0 T, 13 08-16 6 POR 88 -");
    auto* siatka = strona->findChild<TQelDBGrid*>("grdDyzury");
    ASSERT_NE(siatka, nullptr);
    EXPECT_EQ(siatka->model()->headerData(3, Qt::Horizontal).toString().toStdString(), "B");
    EXPECT_EQ(siatka->model()->index(1, 3).data().toString().toStdString(), "B");
    ASSERT_TRUE(m.ContextMenu("Dzień", "Odblokuj możliwość rezerwacji wizyt dla dyżuru"));
    EXPECT_EQ(dyzury(), "11 08-12 5 POR 77 -, 12 08-12 5 POR 0 -, 13 08-16 6 POR 88 -");
    interaction->questions.clear();
    ASSERT_TRUE(m.ContextMenu("Dzień", "Zablokuj możliwość rezerwacji wizyt w miesiącu"));
    EXPECT_EQ(dyzury(), "11 08-12 5 POR 77 T, 12 08-12 5 POR 0 T, 13 08-16 6 POR 88 T");
    ASSERT_TRUE(m.ContextMenu("Dzień", "Odblokuj możliwość rezerwacji wizyt w miesiącu"));
    EXPECT_EQ(dyzury(), "11 08-12 5 POR 77 -, 12 08-12 5 POR 0 -, 13 08-16 6 POR 88 -");
    EXPECT_EQ(interaction->questions, (std::vector<std::string>{"Czy zablokować wszystkie dyżury miesiąca ?",
                                                                "Czy odblokować wszystkie dyżury miesiąca ?"}));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});

    // The publication goes through the booking portal's link: the 11th has
    // no bookings to send, and the desk's link knows no address of its unit,
    // so its removal changes nothing.
    ASSERT_TRUE(m.ClickCell("Dzień", "11"));
    const bool minal = Today() > EncodeDate(2027, 1, 11);
    ASSERT_TRUE(m.ContextMenu("Dzień", "Wyślij rezerwacje dyżuru do ZL"));
    if (minal) {
        EXPECT_EQ(interaction->errors, std::vector<std::string>{"To jest nieaktualny dyżur"});
    } else {
        EXPECT_EQ(interaction->questions.back(), "Czy wysłać do Znanego Lekarza rezerwacje dyżuru ?");
        ASSERT_FALSE(interaction->infos.empty());
        EXPECT_EQ(interaction->infos.back(), "Brak danych");
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    }
    interaction->errors.clear();
    ASSERT_TRUE(m.ContextMenu("Dzień", "Usuń ze Znanego Lekarza opis dyżuru"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{minal ? "To jest nieaktualny dyżur"
                                                                  : "Dozodor bieżącego dyżuru nie wystepuje w Znanym "
                                                                    "lekarzu"});
    EXPECT_EQ(dyzury(), "11 08-12 5 POR 77 -, 12 08-12 5 POR 0 -, 13 08-16 6 POR 88 -");
}

TEST_F(DoctorsWorkingTime, WhileTheMonthIsGeneratedItsActionsAreDisabled)
{
    PoradniaOdPoniedzialkuDoPiatku();
    Exec("INSERT INTO SWIETA (DATA, NAZWA, TYP) VALUES ('2027-12-25', 'Boże Narodzenie', 'S')");
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.front());
    Osoba(*f, 601, "Nowak Anna");
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Miesięczny czas pracy"));
    ASSERT_TRUE(d.Choose("Rok", "2027"));
    ASSERT_TRUE(d.Choose("Miesiąc", "2"));
    auto* strona = f->findChild<TfrmMiesiecznyCzasPracyLekPiel*>();
    ASSERT_NE(strona, nullptr);
    // What the page offers while the work runs: every action it has.
    std::vector<std::string> wlaczone;
    bool widziano = false;
    strona->PoZmianieStanu = [&] {
        if (!strona->GetFormState("PRACA"))
            return;
        widziano = true;
        // The actions follow the states once the handler has set them: the
        // last look while the work runs counts.
        wlaczone.clear();
        for (TQelCustomAction* a : strona->findChildren<TQelCustomAction*>())
            if (a->isEnabled() && !a->text().isEmpty() && a->text() != "Zamknij")
                wlaczone.push_back(a->text().toStdString());
        for (const char* okres : {"Rok", "Miesiąc", "Odśwież"})
            if (QWidget* w = DriverOkien(strona).Find(okres); w && w->isEnabled())
                wlaczone.push_back(okres);
    };
    ASSERT_TRUE(d.Click("Utwórz"));
    strona->PoZmianieStanu = nullptr;
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_TRUE(widziano);
    EXPECT_EQ(wlaczone, std::vector<std::string>{});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "20");
    // Afterwards the month may be removed again, not made twice.
    EXPECT_TRUE(strona->actHarmonogramUsun->isEnabled());
    EXPECT_FALSE(strona->actHarmonogramUtworz->isEnabled());
}

// The month page's own steps as its window calls them: the month opened
// (and whether its period was changed), then its totals refreshed (and
// whether a duty was saved or deleted).
class StronaZKrokami : public TfrmMiesiecznyCzasPracyLekPiel {
public:
    std::vector<std::string> kroki;

protected:
    void OtwarcieMiesiaca(bool zmianaOkresu) override
    {
        kroki.push_back(zmianaOkresu ? "otwarcie, zmiana okresu" : "otwarcie");
        TfrmMiesiecznyCzasPracyLekPiel::OtwarcieMiesiaca(zmianaOkresu);
    }
    void PodsumowanieMiesiaca(bool sumyCzasuPracy) override
    {
        kroki.push_back(sumyCzasuPracy ? "podsumowanie, sumy" : "podsumowanie");
    }
};

TEST_F(DoctorsWorkingTime, TheMonthPageOpensItsMonthRefreshesItsTotalsAndAsksBeforeRemoving)
{
    PoradniaOdPoniedzialkuDoPiatku();
    Exec("INSERT INTO SWIETA (DATA, NAZWA, TYP) VALUES ('2027-12-25', 'Boże Narodzenie', 'S')");
    FormRef<StronaZKrokami> strona = new StronaZKrokami();
    FormOptions o;
    o.args = {Arg(std::string("P")), Arg(601)};
    ExecuteForm(strona, o);
    ASSERT_NE(strona, nullptr);
    ASSERT_TRUE(strona->isVisible()) << (interaction->errors.empty() ? "" : interaction->errors.front());
    EXPECT_EQ(strona->windowTitle().toStdString(), "Miesięczny czas pracy");
    DriverOkien d(strona);
    EXPECT_EQ(strona->kroki, (std::vector<std::string>{"otwarcie", "podsumowanie"}));
    strona->kroki.clear();
    // The page opens on this month: a year or a month chosen anew changes
    // the period, the refresh opens the month again.
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(Today(), rok, miesiac, dzien);
    std::vector<std::string> kroki;
    for (bool zmiana : {rok != 2027, miesiac != 2})
        if (zmiana)
            kroki.insert(kroki.end(), {"otwarcie, zmiana okresu", "podsumowanie"});
    kroki.push_back("otwarcie");
    ASSERT_TRUE(d.Choose("Rok", "2027"));
    ASSERT_TRUE(d.Choose("Miesiąc", "2"));
    ASSERT_TRUE(d.Click("Odśwież"));
    EXPECT_EQ(strona->kroki, kroki);
    // Generated with new duties blocked for booking.
    ASSERT_TRUE(d.Tick("Blokuj nowe"));
    ASSERT_TRUE(d.Click("Utwórz"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy utworzyć miesięczny harmonogram pracy ?"});
    EXPECT_EQ(Text("SELECT COUNT(*) || '|' || COUNT(CASE WHEN BLOKUJREZERWACJE = 'T' THEN 1 END) FROM DYZUR"),
              "20|20");
    // The side menu's buttons tell what they do (enabled or not).
    auto* harmonogram = strona->findChild<QGroupBox*>("gbHarmonogram");
    auto* pozycja = strona->findChild<QGroupBox*>("gbPozycja");
    std::vector<std::string> podpowiedzi;
    for (auto [grupa, przycisk] : {std::pair{harmonogram, "Utwórz"}, std::pair{harmonogram, "Usuń"},
                                   std::pair{pozycja, "&Nowa"}, std::pair{pozycja, "Usuń"}}) {
        std::string podpowiedz = "-";
        for (QPushButton* b : grupa->findChildren<QPushButton*>())
            if (b->text() == QString::fromUtf8(przycisk))
                podpowiedz = b->toolTip().toStdString();
        podpowiedzi.push_back(podpowiedz);
    }
    EXPECT_EQ(podpowiedzi, (std::vector<std::string>{"Utwórz miesięczny harmonogram pracy",
                                                     "Usuń miesięczny harmonogram pracy", "&Nowa pozycja grafiku",
                                                     "Usuń pozycję grafiku"}));

    // The list's columns in their order (the booking portal's only with the
    // doctor's services there).
    auto* siatka = strona->findChild<TQelDBGrid*>("grdDyzury");
    ASSERT_NE(siatka, nullptr);
    QStringList kolumny;
    for (int k = 0; k < siatka->model()->columnCount(); ++k)
        if (!siatka->isColumnHidden(k))
            kolumny << siatka->model()->headerData(k, Qt::Horizontal).toString();
    EXPECT_EQ(kolumny, (QStringList{"P", "W", "V", "B", "Dzień", "Opis dnia", "Od", "Do", "Godz", "Rodzaj pracy",
                                    "Jednostka", "Pacjentów", "Nieobecność"}));
    // The unit's button opens the clinic's units; given up, nothing changes.
    std::string lookUp;
    qeltest::WhenModal([&](QWidget* w) {
        lookUp = w->windowTitle().toStdString();
        w->close();
    });
    ASSERT_TRUE(DriverOkien(strona->findChild<QWidget*>("pnlEdytor")).ClickBeside("Jednostka", "..."));
    EXPECT_EQ(lookUp, "Wybór jednostki organizacyjnej");
    EXPECT_FALSE(strona->GetFormState("EDIT"));
    strona->kroki.clear();
    interaction->questions.clear();
    // The 2nd gets longer visits rounded to half hours; the 3rd goes.
    ASSERT_TRUE(d.ClickCell("Dzień", "2"));
    ASSERT_TRUE(d.Type("Czas wizyty [min]", "30"));
    ASSERT_TRUE(d.Choose("Zaokrąglij do", "30"));
    ASSERT_TRUE(d.Click("&Zapisz"));
    ASSERT_TRUE(d.ClickCell("Dzień", "3"));
    ASSERT_TRUE(DriverOkien(pozycja).Click("Usuń"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć pozycję harmonogramu ?"});
    EXPECT_EQ(Text("SELECT CAST(LIST(EXTRACT(DAY FROM DATA_OD) || ':' || LIMIT_W || ':' || COALESCE(CAST(ZAOKRAGLENIEMINUT AS VARCHAR(10)), '-'), ',') "
                   "AS VARCHAR(400)) FROM (SELECT * FROM DYZUR WHERE DATA_OD < '2027-02-05' ORDER BY DATA_OD)"),
              "1:20:,2:30:30,4:20:");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "19");
    EXPECT_EQ(strona->kroki, (std::vector<std::string>{"podsumowanie, sumy", "podsumowanie, sumy"}));

    // A duty sent to the portal keeps the month.
    Exec("UPDATE DYZUR SET WPORTALU = 5 WHERE DATA_OD >= '2027-02-04' AND DATA_OD < '2027-02-05'");
    interaction->questions.clear();
    ASSERT_TRUE(DriverOkien(harmonogram).Click("Usuń"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć miesięczny harmonogram pracy ?"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Dyżury miesiąca przekazano do portalu / Znanego Lekarza"});
    EXPECT_EQ(Text("SELECT COUNT(*) FROM DYZUR"), "19");
    strona->close();
    ReleaseForm(strona);
}

} // namespace
