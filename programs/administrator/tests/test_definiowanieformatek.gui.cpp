// "Definiowanie formatek na dane" from the Administrator's menu on a fresh
// copy of the demo: the demo's form on the layout page with the inspector,
// a label dragged on the grid, a control placed after a right click, the
// inspector's data-field choice by the concept's type, a field with bound
// controls kept, the layout saved, exported, imported into a new form and
// that form shown by the office's memo editor.
#include "AdministratorTest.h"

#include "EdytorMemo.h"
#include "ProjektFormatki.h"
#include "StronyMemo.h"
#include "ZestawyMemo.h"
#include "dFormatkiDanych.h"
#include "fDefiniowanieFormatek.h"
#include "fInspektorWlasnosci.h"

#include <QSpinBox>

#include <filesystem>

namespace {


// Drives the form designer from the Administrator's menu as a user would, then checks the layout
// page, the inspector and the database. The first test edits the demo's form OGOLNE: each mouse
// step changes the layout in memory, the inspector shows the selected control, and the save writes
// the layout as text to FORMATKI.OPIS. The second exports that form, reads the file into a new
// form KOPIA and has the memo editor build its tabs. The steps depend on their order, since later
// positions and counts build on the earlier ones.
QStringList PodpowiedziIPolozenia(TProjektFormatki& p)
{
    QStringList out;
    // The arg calls apply to the position's pattern and not to the title, so a percent sign in a
    // title stays as it is. The list keeps the order of Kontrolki, which the comparison therefore
    // checks too.
    for (QWidget* w : p.Kontrolki())
        out << QString::fromStdString(p.Tytul(w)) + QStringLiteral(" @%1,%2").arg(w->x()).arg(w->y());
    return out;
}

// Returns the entries in the order shown, the empty one included, so that a comparison catches a
// wrong order as well as a missing entry.
QStringList Pozycje(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

TEST_F(AdministratorTest, TheFormDesignerWithItsInspector)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Definiowanie formatek na dane"})) << Messages();
    QApplication::processEvents();
    // A QPointer turns null if the window is destroyed, so a later check on it would fail instead
    // of reading a dead object.
    QPointer<TfrmDefiniowanieFormatek> form = window->findChild<TfrmDefiniowanieFormatek*>();
    ASSERT_NE(form, nullptr) << Messages();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Definiowanie formatek na dane"));
    EXPECT_EQ(qeltest::OffScreen(window.get()), QStringList());
    DriverOkien f(form);

    // The demo's examination set: its two forms, the first one's layout.
    ASSERT_TRUE(f.Choose("Zestaw", QStringLiteral("Badanie ogólne"))) << Messages();
    // A driver limited to one part of the window, so that a caption such as Ident is looked up in
    // the grid and not in the fields beside it.
    DriverOkien formatki(form->findChild<QWidget*>("grdFormatki"));
    ASSERT_TRUE(formatki.ClickCell("Ident", "OGOLNE"));
    EXPECT_EQ(DriverOkien(form->findChild<QWidget*>("pnlFormatka")).Text("Nazwa"), QStringLiteral("Badanie ogólne"));
    ASSERT_TRUE(f.Click("Projekt wyglądu")) << f.Captions().join("\n").toStdString();
    TProjektFormatki& projekt = form->Projekt();
    // A bound control is titled with its concept's identifier and name, a label with its text.
    // Here there are five bound controls and three labels, the eight that the import in the next
    // test must bring back.
    EXPECT_EQ(PodpowiedziIPolozenia(projekt),
              (QStringList{"WAGA : Waga @110,10", "Waga (kg) @10,14", "DATABAD : Data badania @110,40",
                           "Data badania @10,44", "STAN : Stan ogólny @110,70", "Stan ogólny @10,74",
                           "PALI : Pali tytoń @10,104", "WYWIAD : Wywiad @10,134"}));

    // A label dragged 13 right and 5 down lands 8 right, not lower; 5 and 5
    // do not move it.
    QWidget* etykieta = nullptr;
    for (QWidget* w : projekt.Kontrolki())
        if (projekt.Tytul(w) == "Waga (kg)")
            etykieta = w;
    ASSERT_NE(etykieta, nullptr);
    const QPoint start(5, 5);
    QTest::mousePress(etykieta, Qt::LeftButton, {}, start);
    QTest::mouseMove(etykieta, start + QPoint(13, 5));
    QTest::mouseRelease(etykieta, Qt::LeftButton, {}, start + QPoint(13, 5));
    // The grid of 8 applies to the distance and not to the position: 13 is cut to 8 and 5 to 0, so
    // (10,14) becomes (18,14), although 18 is no multiple of 8.
    EXPECT_EQ(etykieta->pos(), QPoint(18, 14));
    EXPECT_TRUE(form->Inspektor().isVisible()) << "the label is shown in the inspector";
    EXPECT_EQ(form->Inspektor().windowTitle(), QStringLiteral("Własności"));
    DriverOkien w(&form->Inspektor());
    EXPECT_EQ(w.Text("Tekst"), QStringLiteral("Waga (kg)"));
    EXPECT_EQ(w.Text("Lewo"), QStringLiteral("18"));
    QTest::mousePress(etykieta, Qt::LeftButton, {}, start);
    QTest::mouseRelease(etykieta, Qt::LeftButton, {}, start + QPoint(5, 5));
    EXPECT_EQ(etykieta->pos(), QPoint(18, 14));
    EXPECT_FALSE(f.Click("Zamknij", "QAbstractButton")) << "the layout is being edited";
    // Cleared so that the comparison below sees just the message caused by closing.
    interaction->errors.clear();
    form->close();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Dane w trakcie edycji"});
    ASSERT_TRUE(form->isVisible());

    // A new edit field after a right click at (21, 35): at 16, 32, unbound;
    // its choice lists the concepts an edit field shows (not the choice one).
    QTest::mouseClick(projekt.Strona(), Qt::RightButton, {}, QPoint(21, 35));
    // Here the point itself is cut down to the grid: 21 gives 16 and 35 gives 32.
    EXPECT_EQ(projekt.PunktWstawienia(), (TPunktSiatki{16, 32}));
    ASSERT_TRUE(d.Click("Nowe pole edycyjne")) << d.Captions().join("\n").toStdString();
    // The control just placed becomes the selected one, which is why the inspector can be used on
    // it without another click.
    QWidget* nowe = projekt.Wybrana();
    ASSERT_NE(nowe, nullptr);
    EXPECT_EQ(nowe->pos(), QPoint(16, 32));
    EXPECT_EQ(projekt.Tytul(nowe), "Pole edycyjne");
    auto* wybor = form->Inspektor().findChild<QComboBox*>("cbPoleDanych");
    ASSERT_NE(wybor, nullptr);
    // The empty entry stands for a control without a concept. DATABAD is offered although a
    // control on the layout already shows it, so one concept may have several controls.
    EXPECT_EQ(Pozycje(wybor), (QStringList{"", "WAGA=Waga", "DATABAD=Data badania"}));
    ASSERT_TRUE(w.Choose("Pole danych", "DATABAD=Data badania"));
    // The title follows the binding: it was the control's kind while unbound and is now the
    // concept's identifier and name.
    EXPECT_EQ(projekt.Tytul(nowe), "DATABAD : Data badania");
    // A notes control's choice holds only the notes concept.
    QWidget* uwagi = nullptr;
    for (QWidget* c : projekt.Kontrolki())
        if (projekt.Tytul(c) == "WYWIAD : Wywiad")
            uwagi = c;
    ASSERT_NE(uwagi, nullptr);
    QTest::mouseClick(uwagi, Qt::LeftButton, {}, QPoint(20, 20));
    // The same combo box is read again after another control is selected, so the inspector has to
    // refill it and not replace it.
    EXPECT_EQ(Pozycje(wybor), (QStringList{"", "WYWIAD=Wywiad"}));
    // Sets the alignment that the saved text must later show as Alignment=2.
    EXPECT_TRUE(w.Click("Centralnie"));

    // Dragging the notes' overlay 13/5: moved 8/0.
    TCienOkna* cien = nullptr;
    // The page may hold overlays that are hidden, so the visible one is taken and then checked to
    // belong to the notes control.
    for (TCienOkna* c : projekt.Strona()->findChildren<TCienOkna*>())
        if (c->isVisible())
            cien = c;
    ASSERT_NE(cien, nullptr);
    ASSERT_EQ(cien->Kontrolka(), uwagi);
    QTest::mousePress(cien, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseMove(cien, QPoint(43, 35));
    QTest::mouseRelease(cien, Qt::LeftButton, {}, QPoint(43, 35));
    // The drag from (30,30) to (43,35) is 13 by 5, cut to 8 by 0, so the control goes from
    // (10,134) to (18,134).
    EXPECT_EQ(uwagi->pos(), QPoint(18, 134));
    // The overlay has to move with its control, or the next drag would start from the wrong place.
    EXPECT_EQ(cien->geometry(), uwagi->geometry());
    EXPECT_TRUE(qeltest::SaveScreenshot(window.get(), "administrator-definiowanie-formatek.png"));
    EXPECT_TRUE(qeltest::SaveScreenshot(&form->Inspektor(), "administrator-wlasnosci.png"));

    // A field whose controls stand on the layout cannot be detached.
    DriverOkien grupaFormatki(form->findChild<QGroupBox*>("grpFormatka"));
    DriverOkien grupaPola(form->findChild<QGroupBox*>("grpPoleDanych"));
    ASSERT_TRUE(grupaFormatki.Click("&Zapisz")) << Messages();
    const std::string opis = Value("SELECT OPIS FROM FORMATKI WHERE IDENT = 'OGOLNE'").AsString();
    // The section's header holds top and left, padded to five characters: the label dragged
    // earlier is stored at 14 and 18.
    EXPECT_NE(opis.find("[   14/   18]\r\nTop=14\r\nLeft=18"), std::string::npos) << opis;
    EXPECT_NE(opis.find("TypPola=TDBMNOTES\r\nKluczPojecia=5\r\nPolaZmienna=WYWIAD\r\nAlignment=2"), std::string::npos)
        << "the notes keep their alignment";
    ASSERT_TRUE(f.Click("Dane ogólne i pola danych"));
    ASSERT_TRUE(DriverOkien(form->findChild<QWidget*>("grdPola")).ClickCell("Ident", "WAGA"));
    interaction->errors.clear();
    // The click itself succeeds; the refusal arrives as an error message, and the row in POLA must
    // still be there.
    EXPECT_TRUE(grupaPola.Click("Odłącz"));
    QApplication::processEvents();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POLA WHERE FORMATKA = 1 AND POJECIE = 1").AsInteger(), 1);
    bool odmowa = false;
    // Looks for part of the message in the whole list, so other messages beside it do not matter.
    for (const std::string& e : interaction->errors)
        odmowa = odmowa || e.find("Do pola podłączone są kontrolki edycyjne") != std::string::npos;
    EXPECT_TRUE(odmowa) << Messages();
}

TEST_F(AdministratorTest, AFormExportedAndImportedIsShownByTheMemoEditor)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    const std::string katalog = test::PrivateTempDir() + "/formatki";
    std::filesystem::create_directories(katalog);
    const std::string plik = katalog + "/ogolne.txt";
    // A file left from an earlier run would satisfy the check for the export's result, so it is
    // removed first.
    std::filesystem::remove(plik);
    // The file choice is replaced by a fixed path, so no file dialog has to be answered. The path
    // is captured by value and stays valid for as long as the function is kept.
    TfrmDefiniowanieFormatek::WybierzPlikZapisu() = [plik] { return plik; };
    TfrmDefiniowanieFormatek::WybierzPlikOdczytu() = [plik] { return plik; };
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Definiowanie formatek na dane"})) << Messages();
    QApplication::processEvents();
    QPointer<TfrmDefiniowanieFormatek> form = window->findChild<TfrmDefiniowanieFormatek*>();
    ASSERT_NE(form, nullptr);
    DriverOkien f(form);
    ASSERT_TRUE(f.Choose("Zestaw", QStringLiteral("Badanie ogólne")));
    DriverOkien formatki(form->findChild<QWidget*>("grdFormatki"));
    ASSERT_TRUE(formatki.ClickCell("Ident", "OGOLNE"));
    ASSERT_TRUE(f.Click("Projekt wyglądu"));
    QTest::mouseClick(form->Projekt().Strona(), Qt::RightButton, {}, QPoint(400, 400));
    ASSERT_TRUE(d.Click("Zapisz do pliku tekstowego")) << Messages();
    ASSERT_TRUE(std::filesystem::exists(plik)) << Messages();
    ASSERT_TRUE(f.Click("Dane ogólne i pola danych"));

    // A form the set holds is not attached again.
    DriverOkien grupaFormatki(form->findChild<QGroupBox*>("grpFormatka"));
    // Set up before the click below, because that click opens the modal window and does not return
    // until it is closed.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybór formatki na dane"));
        EXPECT_TRUE(m.ClickCell("Ident", "SKALA"));
        EXPECT_TRUE(m.Click("Pobierz"));
    });
    interaction->errors.clear();
    ASSERT_TRUE(grupaFormatki.Click("Dołącz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Formatka jest juz w zestawie"});

    // A new form of the patient's set, then its definition read from the file.
    ASSERT_TRUE(f.Choose("Zestaw", QStringLiteral("Dane stałe pacjenta")));
    DriverOkien formatka(form->findChild<QGroupBox*>("pnlFormatka"));
    ASSERT_TRUE(grupaFormatki.Click("Nowa")) << Messages();
    ASSERT_TRUE(formatka.Type("Ident", "kopia"));
    ASSERT_TRUE(formatka.Type("Nazwa", QStringLiteral("Kopia badania")));
    ASSERT_TRUE(grupaFormatki.Click("&Zapisz")) << Messages();
    // The identifier is typed in small letters and stored in capitals. The join proves both that
    // the form was saved and that it was attached to the patient's set.
    ASSERT_EQ(Value("SELECT COUNT(*) FROM ZESTAWY Z JOIN FORMATKI F ON F.KLUCZ = Z.FORMATKA "
                    "WHERE Z.ZESTAW = 'PACJENT' AND F.IDENT = 'KOPIA'")
                  .AsInteger(),
              1);
    ASSERT_TRUE(formatki.ClickCell("Ident", "KOPIA"));
    // Counted before the import: the file's concepts already exist in this database, so the number
    // must not grow.
    const std::int64_t pojecia = Value("SELECT COUNT(*) FROM POJECIA").AsInteger();
    interaction->questions.clear();
    ASSERT_TRUE(f.Click("Projekt wyglądu"));
    QTest::mouseClick(form->Projekt().Strona(), Qt::RightButton, {}, QPoint(400, 400));
    ASSERT_TRUE(d.Click("Odczytaj z pliku tekstowego")) << Messages();
    EXPECT_EQ(interaction->questions,
              (std::vector<std::string>{"Czy odczytać nową definicję formatki na miejsce istniejącej ?"}));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POJECIA").AsInteger(), pojecia) << "the concepts found by identifier";
    // Five fields, one for each concept on the exported layout: WAGA, DATABAD, STAN, PALI and
    // WYWIAD. The labels add none.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM POLA PL JOIN FORMATKI F ON F.KLUCZ = PL.FORMATKA WHERE F.IDENT = 'KOPIA'")
                  .AsInteger(),
              5);
    EXPECT_EQ(form->Projekt().Kontrolki().size(), 8u);

    // The office's memo editor shows the imported form of the patient's set.
    TQelClientDataSet zapytanie;
    ScopedProvider provider(*dmSystem());
    zapytanie.SetProvider(&*provider);
    QTabWidget zakladki;
    TStronyMemo strony(&zakladki);
    TQelMemoRecordDataSet rekord;
    // The editor goes before the tabs it built.
    TQelMemoEditObject edytor;
    edytor.SetPageControl(&strony);
    edytor.SetQelMemoRecordDataSet(&rekord);
    // The handler, the tabs and the record set are given to the editor before it is told which set
    // to show, so they are ready when the set is read.
    edytor.OnOdczytZestawu = [&](TQelMemoEditObject& e) { OdczytZestawuMemo(e, 0, zapytanie, nullptr); };
    edytor.SetZestaw("PACJENT");
    QStringList tytuly;
    for (int i = 0; i < zakladki.count(); ++i)
        tytuly << zakladki.tabText(i);
    // The tab carries the name typed for the new form and not that of the exported one, so reading
    // the file leaves the name alone. The set may have other tabs, hence contains.
    EXPECT_TRUE(tytuly.contains(QStringLiteral("Kopia badania"))) << tytuly.join("|").toStdString();
}

} // namespace
