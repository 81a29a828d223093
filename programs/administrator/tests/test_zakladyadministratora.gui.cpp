// "Jednostki organizacyjne" of the administrator on a fresh copy of the demo:
// reached from the menu, the pages shown by the unit's group (an office, a
// ward, the office's page left when the group changes), the PACS and DICOM
// templates appended after one empty line and saved, the default MZ code
// checked at the save, the NFZ installations reached from the unit's
// installation field, and the rights: none refuses the form, SEEK opens it
// read-only with the templates disabled.
#include "AdministratorTest.h"
#include "WyborRejestru.h"
#include "QelFieldValues.h"
#include "UstawieniaZakladow.h"
#include "dZaklady.h"
#include "fZakladyAdministratora.h"

#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>

namespace {

// Pages that do not fit the unit's group stay in the tab widget but hidden, so visibility is
// tested, not the number of tabs. Without the widget the list is empty.
QStringList WidoczneStrony(QWidget* form)
{
    QStringList out;
    auto* strony = form->findChild<QTabWidget*>("pcDane");
    for (int i = 0; strony && i < strony->count(); ++i)
        if (strony->isTabVisible(i))
            out << strony->tabText(i);
    return out;
}

// The buttons of the page shown, found by their captions there.
DriverOkien NaStronie(QWidget* form)
{
    // The PACS and DICOM pages have buttons with the same captions. Limiting the search to the
    // current page picks the right one, so the page must be opened first.
    auto* strony = form->findChild<QTabWidget*>("pcDane");
    return DriverOkien(strony ? strony->currentWidget() : form);
}

// The caption of the unit's type chooser as shown, "" when it is hidden.
QString EtykietaTypu(QWidget* form)
{
    auto* typ = form->findChild<QWidget*>("cbTypJednostki");
    // A missing chooser and a hidden one both give the empty text. Visibility is asked relative to
    // the form, so it does not depend on the form itself being shown.
    if (!typ || !typ->isVisibleTo(form))
        return {};
    // The caption is found through the label's buddy, the widget it is attached to, so the check
    // follows that link and not the label's own name.
    for (auto* l : form->findChildren<QLabel*>())
        if (l->buddy() == typ)
            return l->text();
    // A visible chooser without a label gives "?", which differs from the empty text of a hidden
    // one and fails the comparison visibly.
    return QStringLiteral("?");
}

QString BiezacaStrona(QWidget* form)
{
    auto* strony = form->findChild<QTabWidget*>("pcDane");
    return strony ? strony->tabText(strony->currentIndex()) : QString();
}

::testing::AssertionResult WybierzJednostke(DriverOkien& m, const QString& nazwa)
{
    return qeltest::WybierzWRejestrze(m, QStringLiteral("Wybór jednostki organizacyjnej"),
                                      QStringLiteral("Nazwa jednostki organizacyjnej"), nazwa);
}

// The result is a guarded pointer: it turns null when the form is deleted, so a test does not keep
// a dangling address.
QPointer<TfrmZakladyAdministratora> OknoJednostek()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmZakladyAdministratora*>(w); f && f->isVisible())
            return f;
    // The second pass covers a form embedded in another window, which is not among the top-level
    // widgets.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TfrmZakladyAdministratora*>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// The window opened from the main window's menu; null when it did not open.
QPointer<TfrmZakladyAdministratora> JednostkiZMenu()
{
    DriverOkien d;
    if (!d.Menu({"Kartoteki", "Kartoteka jednostek organizacyjnych"}))
        return nullptr;
    // Pending events run first, because the search accepts a form only once it is visible.
    QApplication::processEvents();
    return OknoJednostek();
}

// Builds the text expected after pressing the template button the given number of times on an
// empty memo. It uses the program's own appending function, so the tests check the buttons and the
// saving, not the template's wording.
std::string Pacs(const std::vector<std::string>& lines, int times)
{
    std::string memo;
    for (int i = 0; i < times; ++i)
        memo = DopiszSzablon(memo, lines);
    // Read back as lines joined by LF without the trailing empty ones.
    std::string out;
    // Carriage returns are dropped and trailing line feeds cut, for example "A\r\n\r\nA\r\n"
    // becomes "A\n\nA", the form in which a section is read back.
    for (char c : memo)
        if (c != '\r')
            out += c;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// One session walks through an office, a ward and a clinic. Each part clears the messages it
// caused or cancels its edit, since the later parts compare the whole list of errors.
TEST_F(AdministratorTest, TheFullUnitsWindowByGroup)
{
    SysdbaPassword();
    // The default code 05.06 is not in the unit's list, which holds only 01.02. It is written
    // before the window opens and used at the end, where the save has to be refused.
    Exec("UPDATE ZAKLADY SET DANE = ? WHERE NAZWA = 'Poradnia internistyczna'",
         {Variant(std::string("[Domyslne]\r\nSwiadczenie_MZ=05.06\r\n[ListaSwiadczenMZ]\r\n.01.02\r\n"))});
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    QPointer<TfrmZakladyAdministratora> form = JednostkiZMenu();
    ASSERT_NE(form, nullptr) << Messages();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Jednostki organizacyjne"));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    DriverOkien m(form);

    // An office: its own pages, its installation.
    ASSERT_TRUE(WybierzJednostke(m, QStringLiteral("Gabinet lekarza rodzinnego"))) << Messages();
    EXPECT_EQ(m.Text("Nazwa"), QStringLiteral("Gabinet lekarza rodzinnego"));
    // The third page is the one that belongs to the office's group; the others appear for the ward
    // below as well.
    EXPECT_EQ(WidoczneStrony(form), (QStringList{"Dane ogólne", "Adres", "Ustawienia dozodoru", "PACS", "DICOM",
                                                "Wykonywane procedury", "Badania laboratorium", "Pracownicy",
                                                "Parametry tekstowo"}));
    EXPECT_EQ(EtykietaTypu(form), QStringLiteral("Rodzaj dozodoru"));
    // Taken from the form's own dataset and checked not to be empty, otherwise two empty texts
    // would match and prove nothing about the field.
    const QString instalacja = QString::fromStdString(form->dmZaklady()->Zaklady.FieldByName("OpisInstalacji_NFZ").AsString());
    EXPECT_FALSE(instalacja.isEmpty()) << "the demo's installation";
    EXPECT_EQ(m.Text("Instalacja/oddz. NFZ"), instalacja);
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-jednostka-gabinet.png"));

    // The installations' window opened from the installation's field.
    QString tytul;
    // Prepared before the click, because the window is modal and the click returns only after it
    // is closed. The title is kept in a local that outlives the handler.
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle();
        w->close();
    });
    ASSERT_TRUE(m.Click("Instalacje NFZ")) << Messages();
    EXPECT_EQ(tytul, QStringLiteral("Instalacje NFZ"));

    // The procedures the unit performs: one joined through the look-up,
    // refused the second time, and left after the question.
    const std::string wykonywane = "SELECT LIST(P.SYMBOL, ';') FROM (SELECT P.SYMBOL FROM PROCEDURYZAKLADU PZ JOIN "
                                   "PROCEDURY P ON P.KLUCZ = PZ.PROCEDURA JOIN ZAKLADY Z ON Z.KLUCZ = PZ.ZAKLAD WHERE "
                                   "Z.NAZWA = 'Gabinet lekarza rodzinnego' ORDER BY P.SYMBOL) P";
    // Semicolons are added at both ends so that a symbol matches whole, also as the first or last
    // one: "GLU;MORF" becomes ";GLU;MORF;", and ";GLU;" would not be found in ";GLUX;".
    auto symbole = [&] { return ";" + Value(wykonywane).AsString() + ";"; };
    const std::string wykonywanePrzedtem = symbole();
    // The procedure must not be in the list beforehand, otherwise the first joining would already
    // be refused.
    ASSERT_EQ(wykonywanePrzedtem.find(";GLU;"), std::string::npos) << wykonywanePrzedtem;
    ASSERT_TRUE(m.Click("Wykonywane procedury"));
    // The same choice is made twice, first to join the procedure and then to provoke the refusal,
    // so the steps are kept in one handler that is prepared anew before each click.
    auto procedura = [](QWidget* look) {
        DriverOkien s(look);
        EXPECT_EQ(look->windowTitle(), QStringLiteral("Wybór procedury"));
        EXPECT_TRUE(s.ClickCell("Nazwa procedury", QStringLiteral("Glukoza na czczo")));
        EXPECT_TRUE(s.Click("Pobierz"));
    };
    qeltest::WhenModal(procedura);
    ASSERT_TRUE(m.Click("Dołącz wykonywaną procedurę")) << Messages();
    const std::string zGlukoza = symbole();
    EXPECT_NE(zGlukoza.find(";GLU;"), std::string::npos) << zGlukoza;
    qeltest::WhenModal(procedura);
    ASSERT_TRUE(m.Click("Dołącz wykonywaną procedurę"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Procedura występuje w wykazie wykonywanych"});
    // Cleared because the refusal of a repeated person is compared with the whole list further on.
    interaction->errors.clear();
    // A double click opens the procedure in its dictionary.
    QString nazwaProcedury;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle();
        nazwaProcedury = DriverOkien(w).Text("Nazwa procedury");
        w->close();
    });
    ASSERT_TRUE(m.ClickCell("Nazwa procedury", QStringLiteral("Glukoza na czczo"), true)) << Messages();
    EXPECT_EQ(tytul, QStringLiteral("Procedury medyczne"));
    EXPECT_EQ(nazwaProcedury, QStringLiteral("Glukoza na czczo"));
    // Looking at the dictionary through the double click leaves the unit's list as it was.
    EXPECT_EQ(symbole(), zGlukoza);
    // A single click makes the row current again, as the removal works on the current one.
    ASSERT_TRUE(m.ClickCell("Nazwa procedury", QStringLiteral("Glukoza na czczo")));
    interaction->questions.clear();
    ASSERT_TRUE(m.Click("Odłącz wykonywaną procedurę")) << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć procedurę z wykazu wykonywanych ?"});
    // The list equals the one read at the start, so just the procedure added here was removed.
    EXPECT_EQ(symbole(), wykonywanePrzedtem);

    // The unit's staff: a person joined through the look-up, refused the
    // second time, and left after the question.
    const std::string personel = "SELECT LIST(O.NAZWISKO, ';') FROM (SELECT O.NAZWISKO FROM PRACOWNICY P JOIN OSOBY O "
                                 "ON O.KLUCZ = P.OSOBA JOIN ZAKLADY Z ON Z.KLUCZ = P.GDZIE WHERE P.TYP = 'Z' AND "
                                 "Z.NAZWA = 'Gabinet lekarza rodzinnego' ORDER BY O.NAZWISKO) O";
    const std::string personelPrzedtem = Value(personel).AsString();
    ASSERT_EQ(personelPrzedtem.find("Nowak"), std::string::npos) << personelPrzedtem;
    ASSERT_TRUE(m.Click("Pracownicy"));
    auto osoba = [](QWidget* look) {
        DriverOkien s(look);
        EXPECT_EQ(look->windowTitle(), QStringLiteral("Wybór osoby"));
        EXPECT_TRUE(s.ClickCell("Nazwisko i imię", QStringLiteral("Nowak Piotr"), true));
        // If the double click did not close the look-up, it is closed here; a modal window left
        // open would block the test.
        if (look->isVisible())
            look->close();
    };
    qeltest::WhenModal(osoba);
    ASSERT_TRUE(m.Click("Dołącz pracownika jednostki")) << Messages();
    const std::string zNowakiem = Value(personel).AsString();
    EXPECT_NE(zNowakiem.find("Nowak"), std::string::npos) << zNowakiem;
    qeltest::WhenModal(osoba);
    ASSERT_TRUE(m.Click("Dołącz pracownika jednostki"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Osoba jest już w liście pracowników"});
    // The refused second joining added no row, not even a duplicate: the list is the same as after
    // the first.
    EXPECT_EQ(Value(personel).AsString(), zNowakiem);
    interaction->errors.clear();
    ASSERT_TRUE(m.ClickCell("Nazwisko", QStringLiteral("Nowak")));
    interaction->questions.clear();
    ASSERT_TRUE(m.Click("Odłącz pracownika jednostki")) << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć osobę z wykazu pracowników ?"});
    EXPECT_EQ(Value(personel).AsString(), personelPrzedtem);
    ASSERT_TRUE(m.Click("Dane ogólne"));

    // The office's page left when the group becomes a ward's.
    ASSERT_TRUE(m.Click("Ustawienia dozodoru"));
    ASSERT_EQ(BiezacaStrona(form), QStringLiteral("Ustawienia dozodoru"));
    TQelClientDataSet& ds = form->dmZaklady()->Zaklady;
    // The group is changed in the dataset's memory and the form told to refresh, with no save. The
    // window has to follow the record being edited, not the one stored.
    ds.Edit();
    ds.FieldByName("GRUPA").SetAsString("O");
    form->UpdateFormState();
    // With its page hidden, the form falls back to the general page, and both the chooser's
    // caption and the third page change to the ward's.
    EXPECT_EQ(BiezacaStrona(form), QStringLiteral("Dane ogólne"));
    EXPECT_EQ(EtykietaTypu(form), QStringLiteral("Rodzaj oddzialu"));
    EXPECT_EQ(WidoczneStrony(form), (QStringList{"Dane ogólne", "Adres", "Ustawienia oddziału szpitalnego", "PACS",
                                                "DICOM", "Wykonywane procedury", "Badania laboratorium", "Pracownicy",
                                                "Parametry tekstowo"}));
    // Cancelling discards the edit, and the stored group is still 'P'. The class name narrows the
    // search to push buttons.
    ASSERT_TRUE(m.Click("Anuluj", "QPushButton"));
    EXPECT_EQ(Value("SELECT GRUPA FROM ZAKLADY WHERE NAZWA = 'Gabinet lekarza rodzinnego'").AsString(), "P");

    // PACS and DICOM templates: appended after one empty line, then saved.
    ASSERT_TRUE(m.Click("PACS"));
    // Pressed twice to see the separation: the second template has to follow the first after one
    // empty line, not replace it.
    ASSERT_TRUE(NaStronie(form).Click("Wstępnie")) << Messages();
    ASSERT_TRUE(NaStronie(form).Click("Wstępnie")) << Messages();
    ASSERT_TRUE(m.Click("DICOM"));
    ASSERT_TRUE(NaStronie(form).Click("Wstępnie")) << Messages();
    // One save stores both pages; the PACS text was still held while the DICOM page was open.
    ASSERT_TRUE(m.Click("Zapisz", "QPushButton")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    const TQelParamList dane(Value("SELECT DANE FROM ZAKLADY WHERE NAZWA = 'Gabinet lekarza rodzinnego'").AsString());
    // Two presses are expected for PACS and one for DICOM, read from the database and not from the
    // window.
    EXPECT_EQ(dane.ReadAsMemo("DefinicjePACS"), Pacs(SzablonPACS(), 2));
    EXPECT_EQ(dane.ReadAsMemo("DefinicjeDICOM"), Pacs(SzablonDICOM(), 1));
    // Cleared and saved: the section goes.
    ASSERT_TRUE(NaStronie(form).Click("Wyczyść"));
    ASSERT_TRUE(m.Click("Zapisz", "QPushButton")) << Messages();
    EXPECT_EQ(TQelParamList(Value("SELECT DANE FROM ZAKLADY WHERE NAZWA = 'Gabinet lekarza rodzinnego'").AsString())
                  .ReadAsMemo("DefinicjeDICOM"),
              "");

    // A ward found through the look-up.
    ASSERT_TRUE(WybierzJednostke(m, QStringLiteral("Oddział chorób wewnętrznych"))) << Messages();
    ASSERT_TRUE(m.Click("Ustawienia oddziału szpitalnego"));
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-jednostka-oddzial.png"));

    // The default MZ code outside the unit's list refuses the save.
    ASSERT_TRUE(WybierzJednostke(m, QStringLiteral("Poradnia internistyczna"))) << Messages();
    const std::string przedtem = Value("SELECT DANE FROM ZAKLADY WHERE NAZWA = 'Poradnia internistyczna'").AsString();
    // A template is added to give the unit something to save; the code to be refused was put there
    // before the login and is not touched here.
    ASSERT_TRUE(m.Click("DICOM"));
    ASSERT_TRUE(NaStronie(form).Click("Wstępnie")) << Messages();
    ASSERT_TRUE(m.Click("Zapisz", "QPushButton"));
    // 05.06 is looked for in a list holding 01.02 and is not found.
    EXPECT_EQ(interaction->errors,
              std::vector<std::string>{"Domyślne świadczenie nie występuje w wykazie świadczeń"});
    // The refusal stops the whole save: the stored text is unchanged and the template just added
    // is not in it either.
    EXPECT_EQ(Value("SELECT DANE FROM ZAKLADY WHERE NAZWA = 'Poradnia internistyczna'").AsString(), przedtem);
    ASSERT_TRUE(m.Click("Anuluj", "QPushButton"));
}

// "Badania laboratorium": the demo laboratory's tests ticked one by one, all
// and none, each saved into the unit's list; then the default sets from the
// form's pop-up menu, the older list offered as "Zestaw podstawowy".
TEST_F(AdministratorTest, TheUnitsLaboratoryTestsAndDefaultSets)
{
    SysdbaPassword();
    // Keys, names and codes are read from the demo, because the saved lists are built from them
    // and fixed values would tie the test to one copy of the data.
    const std::string glukoza = Value("SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'GLU'").AsString();
    const std::string morfologia = Value("SELECT KLUCZ FROM PROCEDURY WHERE SYMBOL = 'MORF'").AsString();
    const std::string nazwaMorfologii = Value("SELECT NAZWA FROM PROCEDURY WHERE SYMBOL = 'MORF'").AsString();
    const std::string kodGlukozy = Value("SELECT MKPM FROM PROCEDURY WHERE SYMBOL = 'GLU'").AsString();
    // The expected texts put glucose before the blood count. If the names sorted the other way,
    // the later comparisons would fail for a reason unrelated to the window.
    ASSERT_LT(std::string("Glukoza na czczo"), nazwaMorfologii) << "the tests are listed by name";
    // The older list keeps the test's code on both sides of '@'. The leading dot belongs to the
    // stored line and is gone when the section is read back at the end.
    Exec("UPDATE ZAKLADY SET DANE = ? WHERE NAZWA = 'Gabinet lekarza rodzinnego'",
         {Variant("[BadaniaLabDoZlecenia]\r\n." + kodGlukozy + "@" + kodGlukozy + "\r\n")});
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    QPointer<TfrmZakladyAdministratora> form = JednostkiZMenu();
    ASSERT_NE(form, nullptr) << Messages();
    DriverOkien m(form);
    ASSERT_TRUE(WybierzJednostke(m, QStringLiteral("Gabinet lekarza rodzinnego"))) << Messages();
    ASSERT_TRUE(m.Click("Badania laboratorium")) << Messages();
    EXPECT_EQ(qeltest::WindowsOffScreen(), QStringList());
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-jednostka-badania.png"));

    // Reads the database at each call, so every check sees the result of the last save and not
    // what the window holds.
    auto dane = [&] {
        return TQelParamList(Value("SELECT DANE FROM ZAKLADY WHERE NAZWA = 'Gabinet lekarza rodzinnego'").AsString());
    };
    // A ticked test is stored as its key, '=' and its name, one line per test.
    const std::string liniaGlukozy = glukoza + "=Glukoza na czczo";
    const std::string liniaMorfologii = morfologia + "=" + nazwaMorfologii;
    ASSERT_TRUE(m.TickItem(QStringLiteral("Glukoza na czczo"))) << Messages();
    ASSERT_TRUE(m.Click("Zapisz", "QPushButton")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(dane().ReadAsMemo("BadaniaLaboratorium"), liniaGlukozy);
    // Ticks every test. The button is searched for on the current page, and the two lines then
    // come in the order of the names.
    ASSERT_TRUE(NaStronie(form).Click("+")) << Messages();
    ASSERT_TRUE(m.Click("Zapisz", "QPushButton")) << Messages();
    EXPECT_EQ(dane().ReadAsMemo("BadaniaLaboratorium"), liniaGlukozy + "\n" + liniaMorfologii);
    ASSERT_TRUE(NaStronie(form).Click("-")) << Messages();
    ASSERT_TRUE(m.Click("Zapisz", "QPushButton")) << Messages();
    // With nothing ticked the section reads as empty, although the save before held two lines.
    EXPECT_EQ(dane().ReadAsMemo("BadaniaLaboratorium"), "");

    // The default sets: the older list is the basic set; applied, extended
    // by the count and stored under its name.
    QString tytul;
    QStringList pozycje;
    QStringList zestawy;
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle();
        DriverOkien dlg(w);
        // The tests and the sets offered are collected before anything is chosen, so the later
        // checks see the dialog as it opened. The older list has to be there under its new name
        // already.
        for (auto* l : w->findChildren<QListWidget*>())
            for (int i = 0; i < l->count(); ++i)
                pozycje << l->item(i)->text();
        for (auto* c : w->findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i)
                zestawy << c->itemText(i);
        EXPECT_TRUE(dlg.Choose("Zestaw", QStringLiteral("Zestaw podstawowy")));
        // Glucose is not ticked here: it comes with the basic set made from the older list. Adding
        // the count gives both tests.
        EXPECT_TRUE(dlg.TickItem(QString::fromStdString(nazwaMorfologii)));
        EXPECT_TRUE(dlg.Click("Zapisz zestaw"));
        EXPECT_TRUE(dlg.Click("OK"));
    });
    ASSERT_TRUE(m.ContextMenu(QStringLiteral("Domyślnie zlecenia do laboratorium na CITO"),
                              QStringLiteral("Domyślne badania laboratoryjne")))
        << Messages();
    EXPECT_EQ(tytul, QStringLiteral("Domyślne badania laboratoryjne"));
    EXPECT_EQ(pozycje, (QStringList{"Glukoza na czczo", QString::fromStdString(nazwaMorfologii)}));
    EXPECT_EQ(zestawy, QStringList{"Zestaw podstawowy"});
    // The unit itself is saved after the dialog is confirmed, and only then is the stored text
    // read.
    ASSERT_TRUE(m.Click("Zapisz", "QPushButton")) << Messages();
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    const TQelParamList zapisane = dane();
    // Names and contents lie in two sections, line matching line. The contents are keys joined by
    // a semicolon, while the older section used codes.
    EXPECT_EQ(zapisane.ReadAsMemo("BadaniaLabDoZleceniaNames"), "Zestaw podstawowy");
    EXPECT_EQ(zapisane.ReadAsMemo("BadaniaLabDoZleceniaValues"), glukoza + ";" + morfologia);
    // The older section stays exactly as it was, beside the new ones.
    EXPECT_EQ(zapisane.ReadAsMemo("BadaniaLabDoZlecenia"), kodGlukozy + "@" + kodGlukozy);
}

TEST_F(AdministratorTest, TheUnitsWindowFollowsTheUnitsRight)
{
    const int manager = ManagerKey();
    ASSERT_GT(manager, 0);
    // The old row goes first, so a repeated call leaves at most one. An empty value adds none,
    // which stands for having no right at all.
    auto prawo = [&](const std::string& wartosc) {
        Exec("DELETE FROM PRAWA_UZYTKOWNIKOW WHERE OSOBA = ? AND ZAKLADKA = 'ADMINISTRACYJNE' AND PRAWO = 'ZAKLADY'",
             {Variant(manager)});
        if (!wartosc.empty())
            Exec("INSERT INTO PRAWA_UZYTKOWNIKOW (OSOBA, KTO, RODZAJ, DOTYCZY, ZAKLADKA, PRAWO, WARTOSC) "
                 "VALUES (?, 'O', 'F', 0, 'ADMINISTRACYJNE', 'ZAKLADY', ?)",
                 {Variant(manager), Variant(wartosc)});
    };
    // Folds the outcomes into a text: the message of a refusal, "otwarte" for an opened form, "nie
    // otwarte" when nothing was thrown but no form came. One comparison then tells them apart.
    auto otworz = [&](FormRef<TqelForm>& form) -> std::string {
        try {
            FormOptions o;
            o.floating = true;
            ExecuteFormByName("TfrmZaklady", form, o, "Jednostki organizacyjne");
        } catch (const Error& e) {
            return e.what();
        }
        return form ? "otwarte" : "nie otwarte";
    };
    prawo("");
    Login(kDemoManagerLogin);
    {
        FormRef<TqelForm> form;
        // Without the right the refusal comes as an error while the form is being opened, not as
        // an empty window.
        EXPECT_EQ(otworz(form), "Brak uprawnień");
        ReleaseForm(form);
    }
    // The user logs out before the right is changed and logs in again after it, so each part runs
    // in a session begun with its own right.
    Logout();

    prawo("SEEK");
    Login(kDemoManagerLogin);
    // Declared outside a block, unlike the first one, because the form is used until the end of
    // the test and released there.
    FormRef<TqelForm> form;
    ASSERT_EQ(otworz(form), "otwarte");
    QApplication::processEvents();
    DriverOkien m(form.data());
    ASSERT_TRUE(WybierzJednostke(m, QStringLiteral("Gabinet lekarza rodzinnego"))) << Messages();
    EXPECT_EQ(m.Text("Nazwa"), QStringLiteral("Gabinet lekarza rodzinnego"));
    // Kept for the last check, which shows that the clicks below changed nothing in the stored
    // unit.
    const std::string przedtem = Value("SELECT DANE FROM ZAKLADY WHERE NAZWA = 'Gabinet lekarza rodzinnego'").AsString();
    // Each page is opened before its buttons are examined, because a widget on a page that is not
    // current does not count as visible.
    for (const char* strona : {"DICOM", "PACS"}) {
        ASSERT_TRUE(m.Click(strona));
        for (const char* przycisk : {"Wstepnie", "Wyczysc"}) {
            // The object name is put together from the parts: "bt", "DICOM" and "Wstepnie" give
            // btDICOMWstepnie. Object names are written without Polish letters, unlike the
            // captions.
            auto* b = form->findChild<QPushButton*>(QString("bt") + strona + przycisk);
            ASSERT_NE(b, nullptr) << strona << przycisk;
            EXPECT_TRUE(b->isVisible()) << strona << przycisk;
            EXPECT_FALSE(b->isEnabled()) << strona << przycisk;
        }
    }
    // The laboratory tests and the default sets cannot be changed either.
    ASSERT_TRUE(m.Click("Badania laboratorium"));
    for (const char* przycisk : {"btBadaniaWszystkie", "btBadaniaZadne"}) {
        auto* b = form->findChild<QPushButton*>(przycisk);
        ASSERT_NE(b, nullptr) << przycisk;
        EXPECT_TRUE(b->isVisible()) << przycisk;
        EXPECT_FALSE(b->isEnabled()) << przycisk;
    }
    // The driver cannot tick the test, which shows the list itself is closed to changes, not just
    // the two buttons beside it.
    EXPECT_FALSE(m.TickItem(QStringLiteral("Glukoza na czczo")));
    // The default sets are reached from the pop-up menu, so their action is checked instead of a
    // button.
    auto* zestawy = form->ActionList()->findChild<QAction*>("actDomysleLab");
    ASSERT_NE(zestawy, nullptr);
    EXPECT_FALSE(zestawy->isEnabled());
    auto* nazwa = form->findChild<QLineEdit*>("edNAZWA");
    ASSERT_NE(nazwa, nullptr);
    EXPECT_TRUE(nazwa->isReadOnly()) << "the unit read-only";
    // The dataset never entered editing, so nothing waits to be saved. The cast is unchecked and
    // relies on "TfrmZaklady" opening the administrator's form.
    EXPECT_FALSE(Editing(static_cast<TfrmZakladyAdministratora*>(form.data())->dmZaklady()->Zaklady));
    EXPECT_EQ(Value("SELECT DANE FROM ZAKLADY WHERE NAZWA = 'Gabinet lekarza rodzinnego'").AsString(), przedtem);
    // The form is released before the logout, while the session it was opened in still exists.
    ReleaseForm(form);
    Logout();
}

} // namespace
