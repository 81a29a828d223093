// The declaration printouts as the receptionist uses them from the desk's
// menu "Drukowanie zestawień": the list with a patient clicked in the
// preview and bound to the desk, the statistics per carer and age group with
// the checks of the age bounds, the school conditions, and both reports
// saved as PDF.
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "TestyNFZ.h"
#include "dZestawieniaDeklaracjiNFZ.h"
#include "prnDeklaracjeNFZ.h"
#include "support/DeskWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QDate>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// As namespace-scope constants these two are initialised before main runs, the screen ahead of the
// database environment; their values are not used.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

// Year first, as the CAST to TIMESTAMP in the inserts reads it. The form and the printout show the
// day first, which is why there is a second function.
std::string Data(const QDate& d) { return d.toString("yyyy-MM-dd").toStdString(); }
// A day as the desk shows it.
std::string Pokazany(const QDate& d) { return d.toString("dd-MM-yyyy").toStdString(); }

// A test calls Declarations, then Start and then OpenFromMenu, so the rows, rights and
// dictionaries are stored before the desk opens. The static helpers read the report last prepared,
// so "Podgląd" has to be clicked before they are used, and again after any change of the
// conditions.
class DeskDeclarationPrintouts : public qel::test::DeskWindowTest {
protected:
    // Ewa Zielińska (612, an adult) and her earlier, ended declaration on
    // doctor Lekarski's list, Ola Bąk (613, three years old) on the same
    // list, Piotr Kot (614, sixteen) on nurse Pielęgniarka's list and in a
    // school.
    void Declarations()
    {
        // Goes first: patient 612 and user 501 are used below but not inserted here.
        ReceptionistWithAPatient();
        Grant(501, "MEDYCYNA", "PRNDEKLARACJE", 0, "SEEK");
        // The dictionaries are appended to the text already stored. In SQL joining NULL with a
        // text gives NULL, so COALESCE keeps them from vanishing when the column is empty. The
        // leading line break makes the first section start on a line of its own.
        Exec("UPDATE SYSTEMU_DANE SET WYKAZYDANYCH = COALESCE(WYKAZYDANYCH, '') || ?",
             {Variant(std::string("\n[Dekl_TypListy]\nL=Lekarze\nP=Pielęgniarki\nS=Medycyna szkolna\n"
                                  "[Dekl_TypSzkolyMen]\n00003=Szkoła podstawowa\n00014=Liceum\n"))});
        Exec("INSERT INTO Zaklady (klucz, grupa, nazwa, poz, poz_typ) VALUES (20, 'P', 'Poradnia POZ', 'T', 'L')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (613, 'Bąk', 'Ola', '23030112345')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (614, 'Kot', 'Piotr', '10061512345')");
        Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol, grupa) VALUES (10, 'Lekarski', 'Jan', 'L1', 'L')");
        Exec("INSERT INTO Osoby (klucz, nazwisko, imie, symbol, grupa) VALUES (11, 'Pielegniarka', 'Ola', 'P1', 'P')");
        Exec("INSERT INTO Szkoly_POZ (klucz, regon, nazwa, szkola_typ, ostatnia_klasa, aktywna, adrmiejscowosc, "
             "adrulica, adrdom) VALUES (1, '123456785', 'Szkoła nr 1', '00003', 8, 'T', 'Kraków', 'Szkolna', '1')");
        // The report's default day is the first of the current month. Birth dates counted from it
        // make the children exactly 3 and 16 years old on that day, whenever the test runs. The
        // PESEL numbers are fixed texts and don't move with them.
        const QDate pierwszy(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        const std::string dziecko = Data(pierwszy.addYears(-3)), nastolatek = Data(pierwszy.addYears(-16));
        auto deklaracja = [&](int numer, int pacjent, const char* lista, int opiekun, const std::string& poczatek,
                              const char* koniec, const char* nazwisko, const char* imie, const char* pesel,
                              const std::string& urodzony, const char* regon) {
            // The dates are bound as text and cast by the database. A null pointer for the end or
            // the REGON becomes an SQL NULL, since a std::string can't be made from a null
            // pointer; an end of NULL is what makes a declaration open.
            Exec("INSERT INTO DeklaracjeNFZ (numer, wersja, pacjent, lista, opiekun, poczatek, koniec, nazwisko, "
                 "imie, pesel, dataurodzenia, szkola_regon) VALUES (?, 1, ?, ?, ?, CAST(? AS TIMESTAMP), "
                 "CAST(? AS TIMESTAMP), ?, ?, ?, CAST(? AS TIMESTAMP), ?)",
                 {Variant(numer), Variant(pacjent), Variant(std::string(lista)), Variant(opiekun), Variant(poczatek),
                  koniec ? Variant(std::string(koniec)) : Variant(), Variant(std::string(nazwisko)),
                  Variant(std::string(imie)), Variant(std::string(pesel)), Variant(urodzony),
                  regon ? Variant(std::string(regon)) : Variant()});
        };
        deklaracja(501, 612, "L", 10, "2020-01-01", nullptr, "Zielińska", "Ewa", "80010112345", "1980-01-01", nullptr);
        deklaracja(502, 613, "L", 10, "2024-05-01", nullptr, "Bąk", "Ola", "23030112345", dziecko, nullptr);
        deklaracja(503, 614, "P", 11, "2020-01-01", nullptr, "Kot", "Piotr", "10061512345", nastolatek, nullptr);
        // The one declaration with an end, 2019-12-31. It drops out of the current lists and comes
        // back when "Wszystko" is chosen: 4 rows against 5.
        deklaracja(504, 612, "L", 10, "2018-01-01", "2019-12-31", "Zielińska", "Ewa", "80010112345", "1980-01-01",
                   nullptr);
        // A second open declaration of patient 614 with the same carer but on another list, so he
        // appears twice when the lists aren't narrowed.
        deklaracja(505, 614, "S", 11, "2024-09-01", nullptr, "Kot", "Piotr", "10061512345", nastolatek, "123456785");
        // A single declaration gets a facility, which lets the facility's condition pick exactly
        // one row and leaves the others to be counted under an empty name.
        Exec("UPDATE DeklaracjeNFZ SET placowka = 20 WHERE numer = 501");
        Exec("UPDATE DeklaracjeNFZ SET szkola_typ = '00003' WHERE numer = 505");
    }

    Variant Value(const std::string& sql)
    {
        // Reads outside the form, in a transaction of its own, so the result is what the table
        // holds and not what the report has fetched.
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, {});
        tr.Commit();
        return v;
    }

    // The printout opened from the menu, docked in the desk.
    TprnDeklaracjeNFZ* OpenFromMenu()
    {
        window->move(0, 0);
        window->resize(1366, 740);
        DriverOkien d;
        EXPECT_TRUE(d.Menu({"Drukowanie zestawień", "Wykazy i zestawienia deklaracji NFZ"}));
        // Null when the menu didn't open the form or opened another type, so the tests assert the
        // result before they use it.
        auto* f = qobject_cast<TprnDeklaracjeNFZ*>(window->OknoFormy("TprnDeklaracjeNFZ"));
        if (f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Zestawienia deklaracji NFZ"));
            // At the size set above nothing of the desk, with the form docked in it, may fall
            // outside the screen. Comparing with an empty list makes a failure print the entries.
            EXPECT_EQ(qeltest::OffScreen(window.get()), QStringList());
        }
        return f;
    }

    // The texts the first page prints with a tag, with the tag.
    static std::vector<std::pair<std::string, std::string>> Tagged(const TprnDeklaracjeNFZ& f)
    {
        // The tag carries the patient's key. Each declaration prints two tagged texts, the name
        // and the PESEL, so four declarations give 8 entries and five give 10. Pages after the
        // first aren't read, so the test data has to fit on one.
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& item : f.Prepared().Pages.at(0).Items)
            if (!item.Tag.empty())
                out.emplace_back(item.Text.toStdString(), item.Tag);
        return out;
    }
    static bool Printed(const TprnDeklaracjeNFZ& f, const std::string& text)
    {
        // The whole text must match, not a part of it: asking for "4" isn't satisfied by "Razem
        // deklaracji : 4".
        for (const auto& item : f.Prepared().Pages.at(0).Items)
            if (item.Text.toStdString() == text)
                return true;
        return false;
    }

    // The viewport point of the preview showing the middle of a printed text.
    static QPoint PointOf(TprnDeklaracjeNFZ& f, const std::string& text)
    {
        // The point passes through four systems: the prepared report, the page in the preview, the
        // scene and the viewport.
        auto* view = f.Preview()->findChild<QGraphicsView*>();
        QRectF rect;
        // The loop runs on after a match, so the last one counts. For a text printed twice, such
        // as "Kot Piotr", it is the lower row, which carries the same patient. A text that isn't
        // printed leaves the rectangle empty, so callers must ask for one that is.
        for (const auto& item : f.Prepared().Pages.at(0).Items)
            if (item.Text.toStdString() == text)
                rect = item.Rect;
        QList<QGraphicsItem*> items = view->scene()->items();
        // Items with a parent are parts of something else in the scene; the pages are among the
        // top-level ones.
        items.erase(std::remove_if(items.begin(), items.end(), [](QGraphicsItem* i) { return i->parentItem(); }),
                    items.end());
        // The pages from the top: the first one is the highest.
        const QGraphicsItem* page = items.front();
        // The scene doesn't promise its items in the order of the pages, so the one with the
        // smallest y is searched for.
        for (QGraphicsItem* i : items)
            if (i->scenePos().y() < page->scenePos().y())
                page = i;
        const QRectF b = page->boundingRect();
        // The bounds of the page item include an edge around the paper, with a negative left. At a
        // left of -25 and a width of 645 the paper is 645 - 50 = 595 wide.
        const QSizeF paper(b.width() + 2 * b.left(), b.height() + 2 * b.top());
        // The position is carried over as a share of the page, because the report and the preview
        // measure in different units. A middle at 250 of 1000 lands at 0.25 * 595 = 148.75 on the
        // paper.
        const QPointF scene = page->mapToScene(QPointF(rect.center().x() / f.Prepared().PageWidth * paper.width(),
                                                       rect.center().y() / f.Prepared().PageHeight * paper.height()));
        // Scrolling changes the viewport's coordinates, so the spot is brought into view and the
        // events are handled before the point is mapped. The result holds until the preview is
        // scrolled or prepared again.
        view->ensureVisible(QRectF(scene, QSizeF(1, 1)));
        QApplication::processEvents();
        return view->mapFromScene(scene);
    }

    // The summed rows: key, age group text and count.
    static std::vector<std::string> Summed(TprnDeklaracjeNFZ& f)
    {
        std::vector<std::string> rows;
        // This is the form's own dataset, and the walk leaves it at its end. The order of the rows
        // is kept, so the comparisons check the sorting too.
        TQelDataSumDataSet& p = f.PodsumowanieDeklaracji();
        for (p.First(); !p.Eof(); p.Next())
            rows.push_back(p.FieldByName("Key").AsString() + " / " + p.FieldByName("GrupaWiekowa").AsString() + " / " +
                           std::to_string(p.FieldByName("Ilosc").AsInteger()));
        return rows;
    }

    static std::string Pdf(TprnDeklaracjeNFZ& f, const std::string& name)
    {
        // The first five bytes are enough to recognise a PDF. If the file wasn't written the
        // stream has nothing to read, and the result is an empty text and not an exception.
        const std::string path = qel::test::PrivateTempDir() + "/" + name;
        f.ExportPdf(path);
        std::ifstream in(path, std::ios::binary);
        // The parentheses around the first iterator keep the line from being parsed as the
        // declaration of a function.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return bytes.substr(0, 5);
    }
};

TEST_F(DeskDeclarationPrintouts, TheListAndAPatientClickedInItsPreview)
{
    Declarations();
    Start("ANNA");
    TprnDeklaracjeNFZ* f = OpenFromMenu();
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.back());
    DriverOkien w(f);
    EXPECT_EQ(w.Text("Rodaj listy"), QStringLiteral("Wszystkie"));
    const QDate dzis = QDate::currentDate();
    EXPECT_EQ(w.Text("Stan na dzień"), QDate(dzis.year(), dzis.month(), 1).toString("dd-MM-yyyy"));
    // The statistics' page and the school's conditions wait for their report and list.
    QString reason;
    // Find gives null for something the user can't see at the moment, so these lines check that
    // the parts are hidden and not that they don't exist.
    EXPECT_EQ(w.Find("Podsumowanie", &reason), nullptr);
    EXPECT_EQ(w.Find("REGON szkoły", &reason), nullptr);
    EXPECT_EQ(w.Find("Tylko ostatnie wersje", &reason), nullptr);

    ASSERT_TRUE(w.Click("Podgląd"));
    // Compared with an empty list and not tested with empty(), so a failure prints the messages
    // themselves.
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    // Open declarations on the first of the month, by name; the ended one is not there.
    const std::vector<std::pair<std::string, std::string>> oczekiwane{
        {"Bąk Ola", "613"},       {"23030112345", "613"}, {"Kot Piotr", "614"}, {"10061512345", "614"},
        {"Kot Piotr", "614"},     {"10061512345", "614"}, {"Zielińska Ewa", "612"}, {"80010112345", "612"}};
    EXPECT_EQ(Tagged(*f), oczekiwane);
    EXPECT_TRUE(Printed(*f, "Wykaz deklaracji pacjentów"));
    EXPECT_TRUE(Printed(*f, "aktualność : Aktualne, stan na: " + Pokazany(QDate(dzis.year(), dzis.month(), 1))));
    EXPECT_TRUE(Printed(*f, "Razem deklaracji : 4"));
    EXPECT_TRUE(Printed(*f, "2024-05-01"));

    // The carer's and the list's conditions narrow it.
    ASSERT_TRUE(w.Choose("Rodaj listy", "Pielęgniarki"));
    ASSERT_TRUE(w.Click("Podgląd"));
    // Patient 614 is printed once now: his other declaration has the same nurse but is on the
    // school list.
    EXPECT_EQ(Tagged(*f), (std::vector<std::pair<std::string, std::string>>{{"Kot Piotr", "614"},
                                                                            {"10061512345", "614"}}));
    EXPECT_TRUE(Printed(*f, "Pielęgniarki, aktualność : Aktualne, stan na: " +
                                Pokazany(QDate(dzis.year(), dzis.month(), 1))));
    ASSERT_TRUE(w.Choose("Rodaj listy", "Wszystkie"));
    // The facility from its menu: the primary-care units.
    ASSERT_TRUE(w.ClickBeside("Placówka", "Wybierz"));
    // The driver w is bound to the form, while the menu opens as a window of its own, so a driver
    // without a window looks for the entry.
    ASSERT_TRUE(DriverOkien().Click("Poradnia POZ"));
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(Tagged(*f), (std::vector<std::pair<std::string, std::string>>{{"Zielińska Ewa", "612"},
                                                                            {"80010112345", "612"}}));
    EXPECT_TRUE(Printed(*f, "Lekarze"));
    EXPECT_TRUE(Printed(*f, "aktualność : Aktualne, stan na: " + Pokazany(QDate(dzis.year(), dzis.month(), 1)) +
                                ", Poradnia POZ"));
    // The facility would otherwise stay in force and hold back four of the five declarations
    // counted next.
    ASSERT_TRUE(w.ClickBeside("Placówka", "Wyczyść"));
    EXPECT_EQ(w.Text("Placówka"), QString());
    ASSERT_TRUE(w.Click("Wszystko"));
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(Tagged(*f).size(), 10u);   // the ended declaration too
    EXPECT_TRUE(Printed(*f, "aktualność : Wszystko"));
    // By birth date, the NFZ problems fetched too.
    ASSERT_TRUE(w.Click("Według daty urodzenia"));
    ASSERT_TRUE(w.Tick("Pobierać błędy NFZ"));
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    std::vector<std::string> nazwiska;
    // Keeps the names and drops the PESEL numbers by their first character. A byte of a Polish
    // letter in UTF-8 lies outside '0' to '9', so a name beginning with one would be kept as well.
    for (const auto& [tekst, znacznik] : Tagged(*f))
        if (!tekst.empty() && (tekst[0] < '0' || tekst[0] > '9'))
            nazwiska.push_back(tekst);
    // Born in 1980, sixteen years ago and three years ago. The first name comes twice because the
    // ended declaration is still included.
    EXPECT_EQ(nazwiska, (std::vector<std::string>{"Zielińska Ewa", "Zielińska Ewa", "Kot Piotr", "Kot Piotr",
                                                  "Bąk Ola"}));
    EXPECT_EQ(Pdf(*f, "wykaz-deklaracji.pdf"), "%PDF-");
    qeltest::SaveScreenshot(f, "vovarevared-zestawienia-deklaracji.png");

    // A name clicked in the preview: the patient becomes the desk's own.
    interaction->errors.clear();
    auto* view = f->Preview()->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    // Worked out right before the click, since it is valid for the present scroll position alone.
    // The tag is read at the same point first, so a miss can be told from a click that did
    // nothing.
    const QPoint kot = PointOf(*f, "Kot Piotr");
    EXPECT_EQ(f->PreviewTagAt(kot), "614");
    // A scroll area gets its mouse events in the viewport, and the point is in the viewport's
    // coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, kot);
    EXPECT_EQ(f->FPacjent, 614);
    EXPECT_EQ(window->ObiektPrzychodni()->Pacjent(), 614);
    EXPECT_EQ(window->ObiektPrzychodni()->dmPacjenci().Pacjenci.FieldByName("KLUCZ").AsInteger(), 614);
    EXPECT_EQ(interaction->errors, std::vector<std::string>());

    // Printed without the desk's hand-over the click only tells why.
    interaction->errors.clear();
    // The desk receives the patient through this handler. It is kept aside and put back at the
    // end, so the form is left as the desk had set it up.
    const auto handover = f->OnNotModalOK;
    f->OnNotModalOK = nullptr;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, PointOf(*f, "80010112345"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{kPacjentTylkoZRejestracji});
    // The form notes the patient clicked even without a handler, while the desk keeps 614 from the
    // click before.
    EXPECT_EQ(f->FPacjent, 612);
    EXPECT_EQ(window->ObiektPrzychodni()->Pacjent(), 614);
    f->OnNotModalOK = handover;
}

TEST_F(DeskDeclarationPrintouts, TheStatisticsPerCarerAndAgeGroup)
{
    Declarations();
    Start("ANNA");
    TprnDeklaracjeNFZ* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    DriverOkien w(f);
    ASSERT_TRUE(w.ClickTreeItem("Podsumowanie deklaracji"));
    QString reason;
    EXPECT_EQ(w.Find("Porządek", &reason), nullptr);   // the list's only
    ASSERT_TRUE(w.Click("Podsumowanie"));

    // The bounds' checks, before anything is read.
    struct Przypadek {
        std::vector<QString> granice;
        std::vector<std::string> bledy;
    };
    // A gap before the last bound, no bound at all and a bound that isn't a number. The first has
    // a message of its own; the third is treated like the second.
    const Przypadek przypadki[] = {
        {{"6", "18", "", "65"}, {kGrupyOdLewej}},
        {{"", "", "", ""}, {kBrakGrupyWiekowej}},
        {{"x", "", "", ""}, {kBrakGrupyWiekowej}},
    };
    for (const Przypadek& c : przypadki) {
        // All four fields are typed in each pass, the empty ones too, because a bound left from
        // the case before would change the result.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(w.Type(QStringLiteral("Grupa %1").arg(i + 1), c.granice[static_cast<std::size_t>(i)]));
        // The messages pile up from click to click, so the list is emptied before the one whose
        // messages are compared.
        interaction->errors.clear();
        ASSERT_TRUE(w.Click("Podgląd"));
        EXPECT_EQ(interaction->errors, c.bledy) << c.granice[3].toStdString();
    }

    // 6, 18 and nothing more: the adults form the open third group.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(w.Type(QStringLiteral("Grupa %1").arg(i + 1), QString::fromUtf8(i == 0 ? "6" : i == 1 ? "18" : "")));
    ASSERT_TRUE(w.Click("Wg opiekunów"));
    interaction->errors.clear();
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    // The key joins the list, the grouping and the number of the age group. The adult is counted
    // once, as the ended declaration isn't current on the report's day.
    EXPECT_EQ(Summed(*f), (std::vector<std::string>{"L|Lekarski Jan|1 / Do 6 lat / 1", "L|Lekarski Jan|3 / Od 19 lat / 1",
                                                    "P|Pielegniarka Ola|2 / Od 7 lat     do 18 lat / 1",
                                                    "S|Pielegniarka Ola|2 / Od 7 lat     do 18 lat / 1"}));
    EXPECT_TRUE(Printed(*f, "Podsumowanie deklaracji"));
    EXPECT_TRUE(Printed(*f, "Lekarski Jan  "));
    EXPECT_EQ(Pdf(*f, "podsumowanie-deklaracji.pdf"), "%PDF-");
    // By facility and by school: the unit's name, the school's REGON and name.
    ASSERT_TRUE(w.Click("Wg placówki"));
    ASSERT_TRUE(w.Click("Podgląd"));
    // Declarations without a facility aren't left out but gathered under an empty name, which
    // sorts before the named one.
    EXPECT_EQ(Summed(*f), (std::vector<std::string>{"L||1 / Do 6 lat / 1", "L|Poradnia POZ|3 / Od 19 lat / 1",
                                                    "P||2 / Od 7 lat     do 18 lat / 1",
                                                    "S||2 / Od 7 lat     do 18 lat / 1"}));
    ASSERT_TRUE(w.Click("Wg szkoły"));
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    // The name is put together from the REGON and the school's name, so a declaration without a
    // school shows just the separator.
    EXPECT_EQ(Summed(*f), (std::vector<std::string>{"L| : |1 / Do 6 lat / 1", "L| : |3 / Od 19 lat / 1",
                                                    "P| : |2 / Od 7 lat     do 18 lat / 1",
                                                    "S|123456785 : Szkoła nr 1|2 / Od 7 lat     do 18 lat / 1"}));
    EXPECT_TRUE(Printed(*f, "123456785 : Szkoła nr 1  00003"));

    // Without grouping, the first bound in months: the three-year-old is
    // above six months.
    ASSERT_TRUE(w.Click("Bez grupowania"));
    // The first bound is now 6 months. The child of three has 36 and moves from group 1 to group
    // 2, which begins in months and still ends at 18 years. No row of group 1 remains.
    ASSERT_TRUE(w.Choose("Jednostka", "M-cy"));
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(Summed(*f), (std::vector<std::string>{
                              "L|Wszyscy opiekunowie|2 / Od 7 m-cy     do 18 lat / 1",
                              "L|Wszyscy opiekunowie|3 / Od 19 lat / 1",
                              "P|Wszyscy opiekunowie|2 / Od 7 m-cy     do 18 lat / 1",
                              "S|Wszyscy opiekunowie|2 / Od 7 m-cy     do 18 lat / 1"}));
    EXPECT_TRUE(Printed(*f, "Ogółem :"));
    EXPECT_TRUE(Printed(*f, "4"));
    qeltest::SaveScreenshot(f, "vovarevared-podsumowanie-deklaracji.png");
}

TEST_F(DeskDeclarationPrintouts, TheSchoolConditionsOfTheSchoolList)
{
    Declarations();
    Start("ANNA");
    TprnDeklaracjeNFZ* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    DriverOkien w(f);
    ASSERT_TRUE(w.Choose("Rodaj listy", "Medycyna szkolna"));
    ASSERT_NE(w.Find("REGON szkoły"), nullptr);
    // A school from its menu writes its REGON.
    ASSERT_TRUE(w.ClickBeside("Szkoła", "Wybierz"));
    // The entry joins the name, town, street and house number of the school, and the same text is
    // then shown in the field.
    ASSERT_TRUE(DriverOkien().Click("Szkoła nr 1, Kraków, Szkolna 1"));
    EXPECT_EQ(w.Text("Szkoła"), QStringLiteral("Szkoła nr 1, Kraków, Szkolna 1"));
    EXPECT_EQ(w.Text("REGON szkoły"), QStringLiteral("123456785"));
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(Tagged(*f), (std::vector<std::pair<std::string, std::string>>{{"Kot Piotr", "614"},
                                                                            {"10061512345", "614"}}));
    EXPECT_TRUE(Printed(*f, "Medycyna szkolna, aktualność : Aktualne, stan na: " +
                                Pokazany(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1)) +
                                ", 123456785 Szkoła nr 1, Kraków, Szkolna 1"));
    // The ministry's type from its dictionary narrows it too.
    ASSERT_TRUE(w.Choose("MEN", "00014 Liceum"));
    interaction->errors.clear();
    ASSERT_TRUE(w.Click("Podgląd"));
    // A report without rows is told to the user as a message, so an empty result is recognised by
    // it and not by an empty page.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak danych do drukowania"});
    ASSERT_TRUE(w.Choose("MEN", "00003 Szkoła podstawowa"));
    interaction->errors.clear();
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    // One declaration with its two tagged texts: number 505 has the type 00003.
    EXPECT_EQ(Tagged(*f).size(), 2u);
    // A REGON typed by hand clears the school and stays the filter.
    ASSERT_TRUE(w.Type("REGON szkoły", "999999999"));
    EXPECT_EQ(w.Text("Szkoła"), QString());
    EXPECT_EQ(w.Text("REGON szkoły"), QStringLiteral("999999999"));
    interaction->errors.clear();
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak danych do drukowania"});
    // Another list hides the school's conditions and drops them.
    ASSERT_TRUE(w.Choose("Rodaj listy", "Lekarze"));
    QString reason;
    EXPECT_EQ(w.Find("REGON szkoły", &reason), nullptr);
    interaction->errors.clear();
    ASSERT_TRUE(w.Click("Podgląd"));
    // Lists of doctors hold two open declarations, 501 and 502, with two texts each. Had the REGON
    // 999999999 stayed in force behind the hidden field, there would be none.
    EXPECT_EQ(Tagged(*f).size(), 4u);
}

// A saved condition brought by the parameters narrows the list through the
// read-only runner; one that is not a plain condition is refused.
TEST_F(DeskDeclarationPrintouts, ASavedConditionRunsOnlyThroughTheRunner)
{
    Declarations();
    Start("ANNA");
    TprnDeklaracjeNFZ* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    DriverOkien w(f);
    // Written straight into the form's conditions, as there is no field for typing it. It has to
    // refer to the columns through the prefix Q, and with list P it leaves declaration 503.
    f->Warunki().FieldByName("Sql").SetAsString("Q.LISTA = 'P'");
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Tagged(*f), (std::vector<std::pair<std::string, std::string>>{{"Kot Piotr", "614"},
                                                                            {"10061512345", "614"}}));
    f->Warunki().FieldByName("Sql").SetAsString("1 = 1; DELETE FROM DeklaracjeNFZ");
    ASSERT_TRUE(w.Click("Podgląd"));
    // One message, and the count below shows all five declarations still in the table, so the
    // second statement didn't run.
    EXPECT_EQ(interaction->errors.size(), 1u);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DeklaracjeNFZ").AsInteger(), 5);
    f->Warunki().FieldByName("Sql").SetAsString("");
}

// The NFZ verification's conditions show their month and status; the list
// of NFZ check codes narrows the list to the declarations that failed one.
TEST_F(DeskDeclarationPrintouts, TheVerificationAndNfzCheckConditions)
{
    Declarations();
    Start("ANNA");
    TprnDeklaracjeNFZ* f = OpenFromMenu();
    ASSERT_NE(f, nullptr);
    DriverOkien w(f);
    QString reason;
    EXPECT_EQ(w.Find("Miesiąc", &reason), nullptr);
    ASSERT_TRUE(w.Click("Według statusu potwierdzenia"));
    ASSERT_NE(w.Find("Miesiąc"), nullptr);
    ASSERT_NE(w.Find("Niepotwierdzone"), nullptr);
    // This choice belongs to the other status, the verification, and must not be offered together
    // with those of the confirmation.
    EXPECT_EQ(w.Find("Niezweryfikowane", &reason), nullptr);
    const QDate dzis = QDate::currentDate();
    EXPECT_EQ(w.Text("Rok"), QString::number(dzis.year()));
    // No confirmation of the month at all: every declaration is unconfirmed.
    ASSERT_TRUE(w.Click("Niepotwierdzone"));
    ASSERT_TRUE(w.Click("Podgląd"));
    // The four current declarations with two texts each; having no confirmation doesn't take a
    // declaration off the list.
    EXPECT_EQ(Tagged(*f).size(), 8u);
    // The month is read from the form, so the expected heading doesn't depend on when the test
    // runs or on how the month is written.
    const std::string miesiac = w.Text("Miesiąc").toStdString();
    EXPECT_TRUE(Printed(*f, "aktualność : Aktualne, stan na: " + Pokazany(QDate(dzis.year(), dzis.month(), 1)) +
                                ", Według statusu potwierdzenia, Niepotwierdzone, " + miesiac + " " +
                                std::to_string(dzis.year())));
    ASSERT_TRUE(w.Click("Zatwierdzone"));
    interaction->errors.clear();
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak danych do drukowania"});
    ASSERT_TRUE(w.Click("Według statusu weryfikacji"));
    ASSERT_NE(w.Find("Niezweryfikowane"), nullptr);
    ASSERT_TRUE(w.Click("Wszystkie"));
    EXPECT_EQ(w.Find("Miesiąc", &reason), nullptr);

    // The check codes of declarations, "+" ticks all, "-" none.
    ASSERT_TRUE(w.Click("Błędy w danych dla NFZ"));
    // The list is found by its object name. Each entry shows the code with its description and
    // keeps the bare code as user data.
    auto* kody = f->findChild<QListWidget*>("ListaBledowNFZ");
    ASSERT_NE(kody, nullptr);
    ASSERT_GT(kody->count(), 0);
    const QString pierwszy = kody->item(0)->text();
    // Taken from the list and not written out here, so the test works with whichever code comes
    // first.
    const std::string kod = kody->item(0)->data(Qt::UserRole).toString().toStdString();
    EXPECT_EQ(pierwszy.toStdString(), kod + "=" + OpisBleduNFZ(kod));
    ASSERT_TRUE(w.Click("+"));
    // The last entry is checked after "+" and the first after "-", which would show a button that
    // stops before the end or skips the beginning.
    EXPECT_EQ(kody->item(kody->count() - 1)->checkState(), Qt::Checked);
    ASSERT_TRUE(w.Click("-"));
    EXPECT_EQ(kody->item(0)->checkState(), Qt::Unchecked);
    // Stored while the form is open and with no code ticked. Declaration 505 of the same patient
    // doesn't get the code, so a single pair of texts shows that the declaration is chosen and not
    // the patient.
    Exec("UPDATE DeklaracjeNFZ SET bledy_nfz = ? WHERE numer = 503", {Variant(kod)});
    ASSERT_TRUE(w.TickItem(pierwszy));
    ASSERT_TRUE(w.Click("Podgląd"));
    EXPECT_EQ(Tagged(*f), (std::vector<std::pair<std::string, std::string>>{{"Kot Piotr", "614"},
                                                                            {"10061512345", "614"}}));
}

} // namespace
