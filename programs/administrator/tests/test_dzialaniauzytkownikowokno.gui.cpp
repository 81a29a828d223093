// "Działania uzytkowników" reached from the System menu as the demo's
// administrator: the current work with a session that reported 100 s ago
// (two questions, the first answered No), one 200 s ago (one question), a
// session's locks and all locks deleted through the lists' pop-ups; the
// history with its filter, the details of the chosen row and the deletion
// of the old trail.
#include "AdministratorTest.h"

#include "dDzialaniaUzytkownikow.h"

namespace {

// Copies one column as plain strings, top row first. A cell without an item gives an empty string,
// so the result keeps one entry per row and its size equals the row count. Both tests take these
// copies while the window is open and compare them after it has closed.
std::vector<std::string> Kolumna(QTableWidget* g, int kolumna)
{
    std::vector<std::string> out;
    for (int w = 0; w < g->rowCount(); ++w)
        out.push_back(g->item(w, kolumna) ? g->item(w, kolumna)->text().toStdString() : std::string());
    return out;
}

TEST_F(AdministratorTest, TheCurrentWorkOfTheUsersIsCleanedUp)
{
    const int kierownik = ManagerKey();
    // The age is negated before it is bound, so sesja(900001, 100) stores an ODSWIEZANO 100
    // seconds before the database's current time.
    auto sesja = [&](int id, int sekund) {
        Exec("INSERT INTO PRACUJACY (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, OSOBYNAZWA, KOMPUTER, PROGRAMUID, "
             "ODSWIEZANO) VALUES (?, CURRENT_TIMESTAMP, ?, 'KIEROWNIK', 'GABINET1', 'DOZODOR', "
             "DATEADD(? SECOND TO CURRENT_TIMESTAMP))",
             {Variant(kierownik), Variant(id), Variant(-sekund)});
    };
    auto zasob = [&](int id, const char* nazwa) {
        Exec("INSERT INTO ZASOBY (ZASOB, OSOBA, IDPOLACZENIA, TRYB, ILOSC) VALUES (?, ?, ?, '1', 1)",
             {Variant(nazwa), Variant(kierownik), Variant(id)});
    };
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    // Sessions of workstations gone without logging out (the login clears
    // such sessions, so they come after it).
    sesja(900001, 100);
    sesja(900002, 200);
    sesja(900003, 3600);
    sesja(900004, 7200);
    zasob(900004, "SYSTEM");
    zasob(900001, "PACJENT.1");
    zasob(900002, "PACJENT.2");
    zasob(900003, "PACJENT.3");
    zasob(900003, "POBYT.3");
    // Nothing but the rows added above may hold a lock, or the exact lock lists and the final
    // count of zero would depend on what was there before.
    ASSERT_EQ(Value("SELECT COUNT(*) FROM ZASOBY WHERE IDPOLACZENIA < 900000").AsInteger(), 0);
    // The one scripted answer is No and each later question gets Yes. It is installed after the
    // login, so the first question of the window takes the No.
    interaction = std::make_shared<ScriptedInteraction>(std::vector<bool>{false}, true);
    SetUserInteraction(interaction);

    QString tytul;
    std::vector<std::string> przed, po, zasobyPrzed, zasobyPo;
    // The steps are handed over before the menu opens the window, because the menu call returns
    // only once the window is closed. They write into the locals above by reference.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        tytul = w->windowTitle();
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_TRUE(m.Find("Pracujący"));
        EXPECT_FALSE(m.Find("Ślad pracy")) << "the trail belongs to the history";
        auto* sesje = w->findChild<QTableWidget*>("gridPracujacy");
        auto* zasoby = w->findChild<QTableWidget*>("gridZasoby");
        // Column 2 of this grid holds the connection number, the value the rows are picked by
        // below.
        przed = Kolumna(sesje, 2);
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-dzialania-uzytkownikow.png"));
        const QString usun = QStringLiteral("Usuń informacje o pracujacym użytkowniku");
        // Reported 100 s ago: the first question answered No keeps it.
        EXPECT_TRUE(m.ClickCell("Nr połączenia", QStringLiteral("900001")));
        EXPECT_TRUE(m.ContextMenu("Nr połączenia", usun));
        // The row survived the No, so it is chosen again. This time both questions are answered
        // Yes and the session goes.
        EXPECT_TRUE(m.ClickCell("Nr połączenia", QStringLiteral("900001")));
        EXPECT_TRUE(m.ContextMenu("Nr połączenia", usun));
        EXPECT_TRUE(m.ClickCell("Nr połączenia", QStringLiteral("900002")));
        EXPECT_TRUE(m.ContextMenu("Nr połączenia", usun));
        EXPECT_TRUE(m.ClickCell("Nr połączenia", QStringLiteral("900003")));
        EXPECT_TRUE(m.ContextMenu("Nr połączenia", QStringLiteral("Usuń opis zasobów dla wskazanego użytkownika")));
        po = Kolumna(sesje, 2);
        // Column 1 here is the connection number of the lock. Only 900004 is left: the locks of
        // 900001 and 900002 went with their sessions, and both locks of 900003 through the pop-up.
        zasobyPrzed = Kolumna(zasoby, 1);
        EXPECT_TRUE(m.Click("Wykorzystywane zasoby"));
        EXPECT_TRUE(m.ContextMenu("Opis zasobu", QStringLiteral("Usuń opis zasobów")));
        zasobyPo = Kolumna(zasoby, 1);
        EXPECT_TRUE(m.Click("Odśwież"));
        // Closing has to be the last step, since it lets the menu call below return.
        EXPECT_TRUE(m.Click("Zamknij"));
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Bieżące działania użytkowników"})) << Messages();
    EXPECT_EQ(tytul, QStringLiteral("Działania uzytkowników"));
    // The administrator's own session stays listed first, then the others.
    ASSERT_EQ(przed.size(), 5u);
    // The size check above must stop the test first, as begin() + 1 here and przed[0] below need a
    // filled list.
    EXPECT_EQ(std::vector<std::string>(przed.begin() + 1, przed.end()),
              (std::vector<std::string>{"900001", "900002", "900003", "900004"}));
    EXPECT_EQ(po, (std::vector<std::string>{przed[0], "900003", "900004"}));
    EXPECT_EQ(zasobyPrzed, std::vector<std::string>{"900004"});
    EXPECT_EQ(zasobyPo, std::vector<std::string>{});
    // In order: 900001 refused at the first question, 900001 again with two questions, 900002 with
    // only the second one, the locks of 900003, then all locks.
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{kPytanieZglaszalSie, kPytanieZglaszalSie, kPytanieUsunPracujacego,
                                        kPytanieUsunPracujacego, kPytanieUsunZasobyUzytkownika,
                                        PytanieWyczyscZasoby()}));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZASOBY").AsInteger(), 0);
    // Deleting the locks of 900003 leaves its session in place.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRACUJACY WHERE IDPOLACZENIA = 900003").AsInteger(), 1);
}

TEST_F(AdministratorTest, TheHistoryOfTheUsersWorkIsFilteredAndPurged)
{
    const int kierownik = ManagerKey();
    // The age in days is bound twice because each question mark takes its own value; both times of
    // the row are the same.
    auto slad = [&](int dni, const char* info) {
        Exec("INSERT INTO SLAD (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD, PROGRAMUID, INFO) VALUES "
             "(?, DATEADD(? DAY TO CURRENT_TIMESTAMP), DATEADD(? DAY TO CURRENT_TIMESTAMP), 'D', 'P', 'DOZODOR', ?)",
             {Variant(kierownik), Variant(-dni), Variant(-dni), Variant(info)});
    };
    // The rows are added out of time order, so the text ending in 13 coming first below cannot be
    // the order of insertion.
    slad(2, "usunięto wizytę 12");
    slad(1, "usunięto wizytę 13");
    slad(100, "usunięto wizytę 1");
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));

    QString tytul, infoPierwszego, infoDrugiego;
    std::vector<std::string> wszystkie, usuwanie, poUsunieciu;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        tytul = w->windowTitle();
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_FALSE(m.Find("Pracujący"));
        auto* grid = w->findChild<QTableWidget*>("gridSlad");
        auto* info = w->findChild<QPlainTextEdit*>("Info");
        wszystkie = Kolumna(grid, 2);
        EXPECT_TRUE(m.Choose("Działanie", QStringLiteral("Usuwanie rekordu pliku")));
        usuwanie = Kolumna(grid, 4);
        // Read before any click: the filter alone must already show the details of the first row.
        infoPierwszego = info->toPlainText();
        // Rows count from zero, so this picks the second one.
        EXPECT_TRUE(m.ClickCell("Czas", 1));
        infoDrugiego = info->toPlainText();
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-historia-dzialan.png"));
        EXPECT_TRUE(m.Click("Usuń ślad działań do dnia"));
        // Changing the filter after the deletion brings the newly written row into the grid.
        EXPECT_TRUE(m.Choose("Działanie", QStringLiteral("Inne")));
        poUsunieciu = Kolumna(grid, 2);
        EXPECT_TRUE(m.Click("Zamknij"));
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Historia działań użytkowników"})) << Messages();
    EXPECT_EQ(tytul, QStringLiteral("Działania uzytkowników"));
    // The period of the last 30 days: the row of 100 days ago is not shown.
    EXPECT_EQ(std::count(wszystkie.begin(), wszystkie.end(), "Usuwanie rekordu pliku"), 2);
    ASSERT_EQ(usuwanie.size(), 2u);
    EXPECT_GT(usuwanie[0], std::string()) << "the newest first";
    EXPECT_EQ(infoPierwszego, QStringLiteral("usunięto wizytę 13"));
    EXPECT_EQ(infoDrugiego, QStringLiteral("usunięto wizytę 12"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{kPytanieUsunSlad});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE INFO = 'usunięto wizytę 1'").AsInteger(), 0);
    // Of the three rows added, those 1 and 2 days old survive the deletion.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE TYP = 'D' AND OSOBYKLUCZ = ?", {Variant(kierownik)}).AsInteger(),
              2);
    // Only the start of the text is compared, so whatever follows the fixed prefix is left open.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE TYP = 'U' AND OSOBYKLUCZ = 1 AND INFO STARTING WITH ?",
                    {Variant(std::string(kTracePurgeInfo))})
                  .AsInteger(),
              1);
    // The deletion's own row is in the history, under "Inne".
    ASSERT_FALSE(poUsunieciu.empty());
    // Each row must read "Inne"; the check above keeps an empty list from passing as a match.
    EXPECT_EQ(poUsunieciu, std::vector<std::string>(poUsunieciu.size(), "Inne"));
}

} // namespace
