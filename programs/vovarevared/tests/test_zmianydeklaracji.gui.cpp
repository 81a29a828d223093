// The group changes of declarations as the receptionist does them from the
// desk's "System" menu: the carer change with both carers chosen in the
// person look-up, and the school-year change with its years and memos.
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "sFirmy.h"
#include "support/DeskWindowTest.h"
#include "QelFirebird.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Neither constant is read again. They exist for their initialisers, which run during static
// initialisation, so the screen is chosen and the schema environment registered before the tests
// run.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
// GoogleTest takes ownership of the environment and deletes it itself, so the pointer must not be
// deleted here.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

class DeskCarerChange : public qel::test::DeskWindowTest {
protected:
    // The declarations as "number/version carer start..end", in order.
    std::vector<std::string> Rows()
    {
        // The rows are read in a transaction of their own. Firebird shows it what other
        // transactions have committed, so a match also proves that the form's work was committed.
        Transaction t(db->Db(), {TransactionMode::ReadOnly});
        // An open declaration has a null koniec, and in SQL a null operand makes the whole
        // concatenation null. COALESCE turns it into an empty string, so such a row ends in "..".
        Statement s(t, "SELECT numer || '/' || wersja || ' ' || opiekun || ' ' || "
                       "CAST(CAST(poczatek AS DATE) AS VARCHAR(10)) || '..' || "
                       "COALESCE(CAST(CAST(koniec AS DATE) AS VARCHAR(10)), '') FROM DeklaracjeNFZ "
                       "ORDER BY numer DESC");
        std::vector<std::string> rows;
        ResultSet r = s.Open();
        while (r.Next())
            rows.push_back(r.Value(0u).AsString());
        return rows;
    }
    // The person look-up answers with the person found by the name.
    static void PickPerson(const QString& name)
    {
        // This must be called before the click that opens the look-up, because that click does not
        // return until the modal window closes. The name is captured by value since the handler
        // runs after PickPerson has returned.
        qeltest::WhenModal([name](QWidget* w) {
            auto* sk = qobject_cast<TskOsoby*>(w);
            // A failed ASSERT inside the lambda leaves the lambda and not the test, so the test
            // body goes on to its own checks.
            ASSERT_NE(sk, nullptr) << w->windowTitle().toStdString();
            sk->edNazwa->setText(name);
            sk->Search();
            sk->findChild<QPushButton*>("btnKoniec")->click();
        });
    }
};

// Walks through the states of the change button: off with no carers, off with the same carer
// twice, on with two different ones. Then it runs the change and checks the question, the rows and
// the memo.
TEST_F(DeskCarerChange, ChosenCarersAndTheRunFromTheMenu)
{
    ReceptionistWithAPatient();
    Grant(501, "MEDYCYNA", "DEKLARACJE", 0, "NEW");
    Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol, grupa) VALUES (10, 'Lekarski', 'Jan', 'L1', 'L')");
    Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol, grupa) VALUES (11, 'Nastepca', 'Adam', 'L2', 'L')");
    // The declaration has no koniec, so it is open when the change runs; its carer 10 is the one
    // to be replaced by 11.
    Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, poczatek, nazwisko, imie, pesel) "
         "VALUES (501, 1, 612, 'L', 10, CAST('2020-01-01' AS TIMESTAMP), 'Zielinska', 'Ewa', '80010112345')");
    Start("ANNA");
    window->move(0, 0);
    window->resize(1366, 740);
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Grupowa zmiana opiekuna dla deklaracji"}));
    QWidget* okno = window->OknoFormy("TwrkZmianaOpiekuna");
    ASSERT_NE(okno, nullptr);
    EXPECT_EQ(okno->windowTitle(), QStringLiteral("Grupowa zmiana opiekuna"));
    EXPECT_TRUE(DriverOkien::Screen().contains(okno->frameGeometry()));
    DriverOkien w(okno);
    EXPECT_EQ(w.Text("Rodaj listy"), QStringLiteral("Wszystkie"));
    QString reason;
    // The button exists but its action is disabled, and Find then returns nullptr. The same call
    // serves below to show that the change is still off.
    EXPECT_EQ(w.Find("Zmień", &reason), nullptr);   // no carers yet

    PickPerson("Lekarski");
    ASSERT_TRUE(w.ClickBeside("Dotychczasowy opiekun", "Wybierz")) << w.Captions().join("\n").toStdString();
    EXPECT_EQ(w.Text("Dotychczasowy opiekun"), QStringLiteral("Lekarski Jan"));
    // The same person twice: the change stays off.
    PickPerson("Lekarski");
    ASSERT_TRUE(w.ClickBeside("Nowy opiekun", "Wybierz"));
    EXPECT_EQ(w.Find("Zmień", &reason), nullptr);
    PickPerson("Nastepca");
    ASSERT_TRUE(w.ClickBeside("Nowy opiekun", "Wybierz"));
    EXPECT_EQ(w.Text("Nowy opiekun"), QStringLiteral("Nastepca Adam"));
    qeltest::SaveScreenshot(okno, "vovarevared-zmiana-opiekuna.png");

    // Emptied just before the click, so that the comparison below sees the questions of this run
    // and nothing earlier.
    interaction->questions.clear();
    ASSERT_TRUE(w.Click("Zmień")) << w.Captions().join("\n").toStdString();
    // The test leaves the date field alone. Install set it to the current day, so today is
    // expected both in the question and as the start of the new declaration.
    const std::string dzien = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    EXPECT_EQ(interaction->questions,
              std::vector<std::string>{"Czy dokonać zamiany opiekuna z Lekarski Jan na Nastepca Adam\n\rz dniem " +
                                       dzien + " ?"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    const QDate dzis = QDate::currentDate();
    const std::string wczoraj = dzis.addDays(-1).toString("yyyy-MM-dd").toStdString();
    const std::vector<std::string> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The old declaration ends the day before the new one starts, without gap or overlap: a change
    // on 2026-03-01 gives an end of 2026-02-28.
    EXPECT_EQ(rows[0], "501/1 10 2020-01-01.." + wczoraj);
    // The comparison starts at the first space, so the number and version given to the new
    // declaration are left out and just the carer, the start and the open end are checked.
    EXPECT_EQ(rows[1].substr(rows[1].find(' ')), " 11 " + dzien + "..");
    // The memo names the old version 1, the one that was closed, and not the declaration created
    // in its place.
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(okno->findChild<QWidget*>("Uwagi"))->toPlainText(),
              QStringLiteral("  Obsłużone deklaracje\nDekl.nr 501 wer. 1 (Zielinska Ewa)"));
}

// Covers both outcomes of a run: declaration 701 is promoted to the next class, while 702 stays as
// it was and is listed for manual change.
TEST_F(DeskCarerChange, SchoolYearFromTheMenu)
{
    ReceptionistWithAPatient();
    Grant(501, "MEDYCYNA", "DEKLARACJE", 0, "NEW");
    Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol, grupa) VALUES (10, 'Pielegniarka', 'Ola', 'P1', 'P')");
    // Class 7 of school type 00003 is the case that the run can promote by itself.
    Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, poczatek, nazwisko, imie, pesel, "
         "szkola_typ, szkola_klasa) VALUES (701, 1, 612, 'S', 10, CAST('2020-09-01' AS TIMESTAMP), 'Zielinska', "
         "'Ewa', '80010112345', '00003', 7)");
    // Differs from 701 in school type and class, and that is enough to send it to the manual memo.
    Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, poczatek, nazwisko, imie, pesel, "
         "szkola_typ, szkola_klasa) VALUES (702, 1, 612, 'S', 10, CAST('2020-09-01' AS TIMESTAMP), 'Zielinska', "
         "'Ewa', '80010112345', '00040', 2)");
    Start("ANNA");
    window->move(0, 0);
    window->resize(1366, 740);
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"System", "Zmiana roku szkolnego dla medycyny szkolnej"}));
    QWidget* okno = window->OknoFormy("TwrkZmianaRokuSzkolnego");
    ASSERT_NE(okno, nullptr);
    EXPECT_TRUE(DriverOkien::Screen().contains(okno->frameGeometry()));
    DriverOkien w(okno);
    const int rok = QDate::currentDate().year();
    EXPECT_EQ(w.Text("Stary rok szkolny"), QString::number(rok - 1));
    EXPECT_EQ(w.Text("Nowy rok szkolny"), QString::number(rok));
    qeltest::SaveScreenshot(okno, "vovarevared-zmiana-roku-szkolnego.png");

    // A year that is no number: refused before anything.
    ASSERT_TRUE(w.Type("Stary rok szkolny", "20x5"));
    // The button stays clickable with a bad year; the text is checked at the click. Clearing first
    // makes the list hold exactly the one refusal.
    interaction->errors.clear();
    ASSERT_TRUE(w.Click("Zmień"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Rok szkolny należy podać jako liczbę (np. 2026) !"});
    ASSERT_TRUE(w.Type("Stary rok szkolny", "2025"));
    // Leaving the field with Tab makes the form work out the new year from the old one, here 2025
    // + 1 = 2026.
    ASSERT_TRUE(w.Key(Qt::Key_Tab));
    EXPECT_EQ(w.Text("Nowy rok szkolny"), QStringLiteral("2026"));
    // Its effect shows in the rows below as the T in the new version 701/2; the old version keeps
    // its null, printed as "-".
    ASSERT_TRUE(w.Click("zaznacz wszystkim"));
    interaction->errors.clear();
    interaction->questions.clear();
    ASSERT_TRUE(w.Click("Zmień"));
    // The run asks two questions, and the second is compared below. ASSERT stops the test on
    // another count, so index 1 is never read out of range.
    ASSERT_EQ(interaction->questions.size(), 2u);
    EXPECT_EQ(interaction->questions[1], "Czy dokonać zamiany roku szkolnego dla deklaracji medycyny szkolnej ?");
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    Transaction t(db->Db(), {TransactionMode::ReadOnly});
    Statement s(t, "SELECT numer || '/' || wersja || ' ' || CAST(CAST(poczatek AS DATE) AS VARCHAR(10)) || '..' || "
                   "COALESCE(CAST(CAST(koniec AS DATE) AS VARCHAR(10)), '') || ' ' || szkola_klasa || ' ' || "
                   "COALESCE(szkola_prof_fluor, '-') FROM DeklaracjeNFZ ORDER BY numer, wersja");
    std::vector<std::string> rows;
    ResultSet r = s.Open();
    while (r.Next())
        rows.push_back(r.Value(0u).AsString());
    // For the change from 2025 to 2026 the old version ends on 2026-08-31 and the new one opens on
    // 2026-09-01 with class 7 + 1 = 8. Declaration 702 keeps its open end and its class, and gets
    // no second version.
    EXPECT_EQ(rows, (std::vector<std::string>{"701/1 2020-09-01..2026-08-31 7 -", "701/2 2026-09-01.. 8 T",
                                              "702/1 2020-09-01.. 2 -"}));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(okno->findChild<QWidget*>("Uwagi"))->toPlainText(),
              QStringLiteral("  Obsłużone deklaracje\nDekl.nr 701 wer. 1 (Zielinska Ewa)"));
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(okno->findChild<QWidget*>("Reczne"))->toPlainText(),
              QStringLiteral("  Deklaracje wymagające ręcznej zmiany\nDekl.nr 702 wer. 1 (Zielinska Ewa)"));
}

// The school types come from the ministry's dictionary with their
// descriptions; a school picked from the menu fills its REGON, type and last
// class, and only its pupils are promoted.
TEST_F(DeskCarerChange, SchoolTypesAndASchoolFromItsMenu)
{
    ReceptionistWithAPatient();
    Grant(501, "MEDYCYNA", "DEKLARACJE", 0, "NEW");
    // The section is appended to whatever the dictionary already holds. COALESCE keeps a null
    // column from swallowing the new text, and the leading newline puts the section header on a
    // line of its own.
    Exec("UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = COALESCE(WYKAZYDANYCH, '') || ?",
         {Variant(std::string("\n[Dekl_TypSzkolyMen]\n00003=Szkoła podstawowa\n00014=Liceum ogólnokształcące\n"))});
    Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol, grupa) VALUES (10, 'Pielegniarka', 'Ola', 'P1', 'P')");
    Exec("INSERT INTO Szkoly_POZ (klucz, regon, nazwa, szkola_typ, ostatnia_klasa, aktywna, adrmiejscowosc, adrulica, "
         "adrdom) VALUES (1, '123456785', 'Szkoła nr 1', '00003', 8, 'T', 'Kraków', 'Szkolna', '1')");
    // The two declarations are alike but for number and school: 801 belongs to the school in
    // Szkoly_POZ, 802 to a REGON that is not there. A difference in the result can thus come from
    // the school filter alone.
    for (const char* regon : {"123456785", "999999999"})
        Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, poczatek, nazwisko, imie, pesel, "
             "szkola_regon, szkola_typ, szkola_klasa) VALUES (?, 1, 612, 'S', 10, CAST('2020-09-01' AS TIMESTAMP), "
             "'Zielinska', 'Ewa', '80010112345', ?, '00003', 7)",
             {Variant(std::string(regon) == "123456785" ? 801 : 802), Variant(std::string(regon))});
    Start("ANNA");
    window->move(0, 0);
    window->resize(1366, 740);
    ASSERT_TRUE(DriverOkien().Menu({"System", "Zmiana roku szkolnego dla medycyny szkolnej"}));
    QWidget* okno = window->OknoFormy("TwrkZmianaRokuSzkolnego");
    ASSERT_NE(okno, nullptr);
    auto* typ = qobject_cast<QComboBox*>(okno->findChild<QWidget*>("TypSzkoly"));
    ASSERT_NE(typ, nullptr);
    QStringList typy;
    for (int i = 0; i < typ->count(); ++i)
        typy << typ->itemText(i);
    // The first entry is empty, which leaves room for no school type; the others join code and
    // description from the dictionary section.
    EXPECT_EQ(typy, (QStringList{"", "00003 Szkoła podstawowa", "00014 Liceum ogólnokształcące"}));
    DriverOkien w(okno);
    ASSERT_TRUE(w.ClickBeside("Szkoła", "Wybierz"));
    ASSERT_TRUE(DriverOkien().Click("Szkoła nr 1, Kraków, Szkolna 1"));
    EXPECT_EQ(w.Text("Regon szkoły"), QStringLiteral("123456785"));
    EXPECT_EQ(w.Text("Typ szkoły"), QStringLiteral("00003 Szkoła podstawowa"));
    EXPECT_EQ(w.Text("Ostatnia klasa"), QStringLiteral("8"));
    ASSERT_TRUE(w.Type("Stary rok szkolny", "2025"));
    // Tab is needed here too, so that the new year follows the typed old one before the run.
    ASSERT_TRUE(w.Key(Qt::Key_Tab));
    interaction->errors.clear();
    ASSERT_TRUE(w.Click("Zmień"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    Transaction t(db->Db(), {TransactionMode::ReadOnly});
    // LIST folds the rows into one string, in the order set by the inner query, so a single fetch
    // and comparison cover the whole table.
    Statement s(t, "SELECT LIST(numer || '/' || wersja || ' ' || szkola_klasa, '|') FROM (SELECT * FROM DeklaracjeNFZ "
                   "ORDER BY numer, wersja)");
    ResultSet r = s.Open();
    ASSERT_TRUE(r.Next());
    // Pupil 801 moves from 7 to 8, which is still within the school's last class of 8. Pupil 802
    // has the same type and class but another REGON, and stays at version 1.
    EXPECT_EQ(r.Value(0u).AsString(), "801/1 7|801/2 8|802/1 7");
}

} // namespace
