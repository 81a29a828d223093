// "Przeniesienie danych firmy, osoby" reached from the System menu as the
// demo's administrator: a duplicate firm chosen in the firm look-up as the
// source, the kept one as the target, the move confirmed and the duplicate
// deleted; the same firm on both sides refused.
#include "AdministratorTest.h"

namespace {

// Drives the dialog that moves data from one firm or person to another, through the real menu and
// windows, then checks the database and the messages recorded by interaction. Modal windows block
// the call that opens them, so each handler is set with WhenModal before the click or menu choice
// that needs it. The look-up handler is nested inside the dialog's handler in the same way. Values
// read in the handlers are kept in outer variables and checked once the menu call returns.
TEST_F(AdministratorTest, TheMergeOfDuplicateFirmsDialog)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (900001, 'Zdublowana Przychodnia Lipowa')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (900002, 'Zachowana Przychodnia Lipowa')");
    // One patient is tied to the duplicate, so there is a reference for the move to carry over to
    // the kept firm.
    Exec("UPDATE PACJENCI SET ZOZ = 900001 WHERE KLUCZ = (SELECT MIN(KLUCZ) FROM PACJENCI)");
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    const QString skad = QStringLiteral("Firma (osoba), z której dane należy przenieść");
    const QString dokad = QStringLiteral("Firma (osoba), do której dane należy przekazać");
    // Picks a firm for the given field. The handler for the look-up is set first, and wybor stays
    // false if no window titled "Wybór firmy" opened.
    auto wybierz = [&](DriverOkien& m, const QString& pole, const QString& nazwa) {
        bool wybor = false;
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien l(w);
            wybor = w->windowTitle() == QStringLiteral("Wybór firmy");
            EXPECT_TRUE(l.ClickCell("Nazwa firmy", nazwa)) << l.Captions().join("; ").toStdString();
            EXPECT_TRUE(l.Click("Pobierz")) << Messages();
        });
        EXPECT_TRUE(m.ClickBeside(pole, "Wybierz")) << Messages();
        EXPECT_TRUE(wybor);
    };
    QString tytul, przedWyborem;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        tytul = w->windowTitle();
        EXPECT_EQ(qeltest::OffScreen(w), QStringList());
        EXPECT_FALSE(m.Click("Przenieś wskazane dane")) << "nothing chosen yet";
        wybierz(m, skad, QStringLiteral("Zdublowana Przychodnia Lipowa"));
        // Read now, because a successful move empties both fields.
        przedWyborem = m.Text(skad);
        // The same firm on both sides.
        wybierz(m, dokad, QStringLiteral("Zdublowana Przychodnia Lipowa"));
        // The button can be clicked with equal sides; the refusal comes as an error message,
        // checked after the dialog.
        EXPECT_TRUE(m.Click("Przenieś wskazane dane"));
        wybierz(m, dokad, QStringLiteral("Zachowana Przychodnia Lipowa"));
        EXPECT_TRUE(m.Click("Medyczne"));
        EXPECT_FALSE(m.Tick("Przed usunięciem przepisz dane z opisu firmy (osoby)")) << "only with the deletion";
        // The tick before this one had to fail while the deletion was off, so the order of the two
        // matters.
        EXPECT_TRUE(m.Tick("Usuń po przeniesieniu"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-przeniesienie-danych.png"));
        // Forgets what was asked so far, so the two questions checked below belong to the move
        // that goes through.
        interaction->questions.clear();
        EXPECT_TRUE(m.Click("Przenieś wskazane dane")) << Messages();
        // Both fields empty after the move: the same pair cannot be sent again by a second click.
        EXPECT_EQ(m.Text(skad), QString());
        EXPECT_EQ(m.Text(dokad), QString());
        EXPECT_TRUE(m.Click("Zamknij"));
    });
    // Messages from the login would otherwise be compared with those of the dialog.
    interaction->errors.clear();
    interaction->infos.clear();
    DriverOkien d;
    // The whole dialog runs inside this call, since the handler set above closes it at its end.
    ASSERT_TRUE(d.Menu({"System", "Przeniesienie danych firmy, osoby"})) << Messages();
    EXPECT_EQ(tytul, QStringLiteral("Przeniesienie danych firmy, osoby"));
    EXPECT_TRUE(przedWyborem.startsWith(QStringLiteral("Zdublowana Przychodnia Lipowa"))) << przedWyborem.toStdString();
    // Exactly one error is expected, from the attempt with the same firm on both sides.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"DOKĄD jest takie same jak SKĄD"});
    ASSERT_EQ(interaction->questions.size(), 2u);
    EXPECT_TRUE(interaction->questions[0].ends_with("Czy przenieść dane do drugiej firmy (osoby) ?"));
    EXPECT_TRUE(interaction->questions[1].ends_with("Czy NA PEWNO przenieść dane do drugiej firmy (osoby) ?"));
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Dane zostały przeniesione"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM FIRMY WHERE KLUCZ = 900001").AsInteger(), 0);
    // Firm 900002 was inserted by this test and had no patients, so the count of 1 is the patient
    // moved from 900001.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PACJENCI WHERE ZOZ = 900002").AsInteger(), 1);
    // The entry is compared by its beginning, so text after "usunięto" does not matter.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE TYP = 'U' AND INFO STARTING WITH "
                    "'Przeniesienie danych firmy 900001 -> 900002, zakres Medyczne, usunięto'")
                  .AsInteger(),
              1);
}

// Moves between two persons without the deletion, so both rows remain and their remarks can be
// compared.
TEST_F(AdministratorTest, TheMergeOfDuplicatePatientsInTheFinancialScope)
{
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, UWAGI) VALUES (900011, 'Zdublowanyx', 'Jan', 'alergia')");
    Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, UWAGI) VALUES (900012, 'Zachowanyx', 'Jan', 'cukrzyca')");
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    // Unlike the firm look-up, this one is searched by typing a surname and pressing Return before
    // a row can be taken.
    auto wybierz = [&](DriverOkien& m, const QString& pole, const QString& nazwisko) {
        bool wybor = false;
        qeltest::WhenModal([&](QWidget* w) {
            DriverOkien l(w);
            wybor = w->windowTitle() == QStringLiteral("Wybór osoby");
            EXPECT_TRUE(l.Type("Nazwisko i imię (+ ulica)", nazwisko)) << l.Captions().join("; ").toStdString();
            EXPECT_TRUE(l.Key(Qt::Key_Return));
            // Row 0 is taken whatever it holds, so the surname typed has to narrow the list to the
            // wanted person.
            EXPECT_TRUE(l.ClickCell("Nazwisko i imię", 0)) << l.Captions().join("; ").toStdString();
            EXPECT_TRUE(l.Click("Pobierz")) << Messages();
        });
        EXPECT_TRUE(m.ClickBeside(pole, "Wybierz")) << Messages();
        EXPECT_TRUE(wybor);
    };
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_TRUE(m.Click("Osoby fizyczne"));
        wybierz(m, QStringLiteral("Firma (osoba), z której dane należy przenieść"), QStringLiteral("Zdublowanyx"));
        wybierz(m, QStringLiteral("Firma (osoba), do której dane należy przekazać"), QStringLiteral("Zachowanyx"));
        // The scope is chosen once, before the kind of data is switched back and forth, and not
        // again before the move.
        EXPECT_TRUE(m.Click("Finansowe"));
        // Another kind of data empties both choices.
        EXPECT_TRUE(m.Click("Kontrahenci (firmy)"));
        EXPECT_EQ(m.Text("Firma (osoba), z której dane należy przenieść"), QString());
        // With the choices emptied the move is not available, so both persons have to be picked
        // once more.
        EXPECT_FALSE(m.Click("Przenieś wskazane dane"));
        EXPECT_TRUE(m.Click("Osoby fizyczne"));
        wybierz(m, QStringLiteral("Firma (osoba), z której dane należy przenieść"), QStringLiteral("Zdublowanyx"));
        wybierz(m, QStringLiteral("Firma (osoba), do której dane należy przekazać"), QStringLiteral("Zachowanyx"));
        EXPECT_TRUE(m.Click("Przenieś wskazane dane")) << Messages();
        EXPECT_TRUE(m.Click("Zamknij"));
    });
    // Cleared just before the menu call, so the two confirmations and the closing message are the
    // only entries expected.
    interaction->questions.clear();
    interaction->infos.clear();
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Przeniesienie danych firmy, osoby"})) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions.size(), 2u);
    // The closing message names what this database has no table or column for.
    EXPECT_EQ(interaction->infos, std::vector<std::string>{"Dane zostały przeniesione\n\r\n\r"
                                                           "Pominięto (brak w bazie danych):\n\r"
                                                           "PRZEKSZTALCENIEBILANSU.SDOTYCZY"});
    // The inner select sorts the rows before LIST joins them, which fixes the order of the result.
    // The source keeps "alergia", and the target's "cukrzyca" becomes "cukrzyca alergia": the
    // source's remarks are added after a blank and do not replace the target's own.
    EXPECT_EQ(Value("SELECT LIST(KLUCZ || '=' || UWAGI, ';') FROM (SELECT * FROM PACJENCI WHERE KLUCZ > 900000 "
                    "ORDER BY KLUCZ)")
                  .AsString(),
              "900011=alergia;900012=cukrzyca alergia");
}

} // namespace
