// "Raporty różne" reached from the printouts menu: as the demo's
// administrator the SELECT over the persons refused for its confidential
// columns and the one with a parameter asked, opened and previewed, the
// rights list previewed; the clinic manager without the SQL right gets no
// SQL report until the right is given.
#include "AdministratorTest.h"

#include "dRaportyRozne.h"
#include "prnRaportyRozne.h"

namespace {

// The tests work the program's windows by their visible captions through DriverOkien, then read
// the outcome from the report form's datasets and variables and from the messages gathered in
// interaction->errors. Raporty finds the form after the menu has opened it, or gives null, and
// Drzewo lists the reports it offers. A modal window is answered by a callback handed to
// WhenModal, which has to be set before the click that opens the window. Rights are written to the
// database before the login that should see them.
TprnRaportyRozne* Raporty()
{
    for (TqelForm* f : OpenForms())
        if (auto* r = qobject_cast<TprnRaportyRozne*>(f))
            return r;
    return nullptr;
}

// Collects the first column of each node, children included, in the order the tree shows them; a
// window without a tree gives an empty list.
std::vector<std::string> Drzewo(QWidget* w)
{
    std::vector<std::string> out;
    if (auto* t = w->findChild<QTreeWidget*>())
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            out.push_back((*it)->text(0).toStdString());
    return out;
}

TEST_F(AdministratorTest, TheAdHocSqlReportAsksItsParametersAndRefusesConfidentialColumns)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Drukowanie", "Raporty różne"})) << Messages();
    TprnRaportyRozne* form = Raporty();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Drzewo(form), (std::vector<std::string>{"Raport dla dynamicznych zapytań SQL", "Wykaz uprawnień",
                                                       "Historia działań użytkowników"}));
    ASSERT_TRUE(d.ClickTreeItem(QStringLiteral("Raport dla dynamicznych zapytań SQL")));
    ASSERT_TRUE(d.Type("Zapytanie SQL", QStringLiteral("SELECT * FROM Osoby"))) << d.Captions().join("; ").toStdString();
    // The messages pile up, so they are cleared before the click; the comparison then proves that
    // it raised exactly one.
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Otwórz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{KomunikatPoufnychDanych()});
    EXPECT_FALSE(form->WynikSql().Active());

    // The key is looked up, not written in, and serves below as the parameter, as the owner of the
    // right and as the check of the person chosen.
    const int kierownik = ManagerKey();
    ASSERT_TRUE(d.Type("Zapytanie SQL", QStringLiteral("SELECT nazwisko, imie FROM Osoby WHERE klucz = :k")));
    // Filled only inside the callback: if no parameter window opened it would stay empty and the
    // comparison of the title would fail.
    QString tytul;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien p(w);
        tytul = w->windowTitle();
        // The query has the single parameter :k, so its value is in row 0.
        EXPECT_TRUE(p.ClickCell("Wartość", 0));
        EXPECT_TRUE(p.Keys(QString::number(kierownik)));
        // Return ends the typing in the cell before OK is clicked.
        EXPECT_TRUE(p.Key(Qt::Key_Return));
        EXPECT_TRUE(p.Click("OK"));
    });
    // Last clearing in this test: each later check for no errors also covers all the steps since
    // this one.
    interaction->errors.clear();
    ASSERT_TRUE(d.Click("Otwórz"));
    EXPECT_EQ(tytul, QStringLiteral("Parametry zapytania SQL"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    ASSERT_TRUE(form->WynikSql().Active());
    ASSERT_EQ(form->WynikSql().RecordCount(), 1);
    EXPECT_EQ(form->WynikSql().Fields(0).AsString(),
              Value("SELECT NAZWISKO FROM OSOBY WHERE KLUCZ = ?", {Variant(kierownik)}).AsString());
    // The button reads "Zamknij" while the result is open.
    EXPECT_EQ(form->findChild<QPushButton*>("btOtworz")->text(), QStringLiteral("Zamknij"));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_GT(form->Prepared().PageCount(), 0);
    // The report gets the statement as typed, with :k in place and not the key bound to it.
    EXPECT_EQ(form->GetReportVariable("Sql").AsString(), "SELECT nazwisko, imie FROM Osoby WHERE klucz = :k");
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-raporty-rozne.png"));

    // The rights list of the clinic manager, chosen in the persons' look-up,
    // with the defaults.
    Exec("UPDATE OR INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, NAZWA, WARTOSC) "
         "VALUES (?, 'O', 'F', 0, 'SRODKI', 'SRODKITRWALE', 'Środki trwałe', 'EDIT') MATCHING (OSOBA, KTO, ZAKLADKA, "
         "PRAWO, DOTYCZY)",
         {Variant(kierownik)});
    ASSERT_TRUE(d.ClickTreeItem(QStringLiteral("Wykaz uprawnień")));
    // Without this tick the list would hold stored rows alone, and the check for PRNSRODKI below
    // would have nothing to find.
    EXPECT_TRUE(d.Tick("Uwzględniaj domyślne uprawnienia"));
    QString wybor;
    qeltest::WhenModal([&](QWidget* look) {
        DriverOkien s(look);
        wybor = look->windowTitle();
        EXPECT_TRUE(s.ClickCell("Nazwisko i imię", QStringLiteral("Zielińska Barbara"), true))
            << s.Captions().join("; ").toStdString();
        // Picking the row may already have closed the look-up; if it is still open it is closed
        // here, as a modal window left open would hold up the click that opened it.
        if (look->isVisible())
            look->close();
    });
    ASSERT_TRUE(d.ClickBeside("Użytkownik", "Wybierz"));
    EXPECT_EQ(wybor, QStringLiteral("Wybór osoby"));
    EXPECT_EQ(d.Text("Użytkownik"), QStringLiteral("Zielińska Barbara"));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_GT(form->Prepared().PageCount(), 0);
    // The scope text names neither the person chosen nor the defaults.
    EXPECT_EQ(form->GetReportVariable("WarunekZakresu").AsString(), "Uprawnienia użytkowników");
    // An empty list would let the loop below pass without checking a row.
    ASSERT_GT(form->Uprawnienia().RecordCount(), 0);
    // Each row becomes one text such as "SRODKI.SRODKITRWALE=EDIT", so the two rights are found
    // wherever they stand in the list.
    std::set<std::string> prawa;
    for (form->Uprawnienia().First(); !form->Uprawnienia().Eof(); form->Uprawnienia().Next()) {
        // Ties the person picked by name in the look-up to the key from ManagerKey.
        EXPECT_EQ(form->Uprawnienia().FieldByName("Klucz").AsInteger(), kierownik);
        prawa.insert(form->Uprawnienia().FieldByName("Zakladka").AsString() + "." +
                     form->Uprawnienia().FieldByName("Prawo").AsString() + "=" +
                     form->Uprawnienia().FieldByName("Wartosc").AsString());
    }
    EXPECT_EQ(prawa.count("SRODKI.SRODKITRWALE=EDIT"), 1u);
    EXPECT_EQ(prawa.count("SRODKI.PRNSRODKI=SEEK"), 1u) << "the granted default of the tab";

    // The history of the users' work: the administrator's own login is in it.
    ASSERT_TRUE(d.ClickTreeItem(QStringLiteral("Historia działań użytkowników")));
    ASSERT_TRUE(d.Choose("Działanie", QStringLiteral("Otwarcie bazy danych")));
    ASSERT_TRUE(d.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // With only the action chosen, the scope text is that action's name alone.
    EXPECT_EQ(form->GetReportVariable("WarunekZakresu").AsString(), "Otwarcie bazy danych");
    ASSERT_GT(form->Slad().RecordCount(), 0);
    for (form->Slad().First(); !form->Slad().Eof(); form->Slad().Next())
        EXPECT_EQ(form->Slad().FieldByName("Dzialanie").AsString(), "Otwarcie bazy danych");
}

TEST_F(AdministratorTest, TheSqlReportNeedsItsRight)
{
    const int kierownik = ManagerKey();
    // Makes sure that the first login lacks the SQL right, whatever the demo grants; it also
    // clears the way for the plain INSERT later.
    Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND KTO = 'O' AND ZAKLADKA = 'ADMINISTRACYJNE' AND "
         "PRAWO = 'SQL'",
         {Variant(kierownik)});
    // The manager does get the right to the reports window, so that the missing SQL report is due
    // to the SQL right and not to a refused window.
    Exec("UPDATE OR INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, NAZWA, WARTOSC) "
         "VALUES (?, 'O', 'R', 0, 'RAPORTY', 'ROZNE', 'Raporty różne', 'NEW') MATCHING (OSOBA, KTO, ZAKLADKA, PRAWO, "
         "DOTYCZY)",
         {Variant(kierownik)});
    // Opens the window, reads its tree and closes it again, so that the second login starts with a
    // newly built form. If the form is not found, the list is empty.
    auto raporty = [&] {
        DriverOkien d;
        EXPECT_TRUE(d.Menu({"Drukowanie", "Raporty różne"})) << Messages();
        TprnRaportyRozne* form = Raporty();
        std::vector<std::string> out = form ? Drzewo(form) : std::vector<std::string>{};
        if (form)
            form->close();
        // Lets the events left by the closing run before the caller logs out.
        QApplication::processEvents();
        return out;
    };
    Login(kDemoManagerLogin);
    const std::vector<std::string> bez = raporty();
    // The right is added between two sessions, and the second login is the one expected to show
    // it.
    Logout();
    Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, NAZWA, WARTOSC) "
         "VALUES (?, 'O', 'Q', 0, 'ADMINISTRACYJNE', 'SQL', 'Tworzenie i modyfikacja warunków SQL', 'SQL')",
         {Variant(kierownik)});
    Login(kDemoManagerLogin);
    const std::vector<std::string> z = raporty();
    // The same report is counted in both trees: 0 without the right, 1 with it.
    EXPECT_EQ(std::count(bez.begin(), bez.end(), "Raport dla dynamicznych zapytań SQL"), 0) << ::testing::PrintToString(bez);
    EXPECT_EQ(std::count(z.begin(), z.end(), "Raport dla dynamicznych zapytań SQL"), 1) << ::testing::PrintToString(z);
}

} // namespace
