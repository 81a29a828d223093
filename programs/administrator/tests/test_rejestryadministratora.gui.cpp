// The registers of the administration program on a fresh copy of the demo:
// the medical devices with their periods out of use and their look-up, and
// the schools of primary-care declarations with theirs.
#include "AdministratorTest.h"

namespace {

// "Aparatura medyczna": a device found through its look-up (active ones
// first, the kind and activity filters), the device and its periods never
// edited at once, a new period of today and 1, a device refused without its
// kind and saved with it, a delete refused while the device is reserved.
TEST_F(AdministratorTest, TheMedicalDevicesWindow)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, IDENT, NAZWA, ILOSC, AKTYWNY) "
         "VALUES (900001, 'EKG', 'EKG-S', 'Stary elektrokardiograf', 1, 'N')");
    const std::string okresy = "SELECT LIST(CAST(CAST(DATA_OD AS DATE) AS VARCHAR(10)) || '|' || "
                               "COALESCE(CAST(CAST(DATA_DO AS DATE) AS VARCHAR(10)), '') || '|' || ILOSC || '|' || "
                               "COALESCE(OPIS, ''), ';') FROM (SELECT * FROM WYLACZENIA_UZYTKOWANIA WHERE APARAT = 1 "
                               "ORDER BY DATA_OD)";
    const std::string demo = Value(okresy).AsString();
    ASSERT_FALSE(demo.empty()) << "the demo's period of the ultrasound device";

    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Słowniki", "Aparaty medyczne"})) << Messages();
    QApplication::processEvents();
    QPointer<TfrmAparaturaMedyczna> form;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmAparaturaMedyczna*>(w); f && f->isVisible())
            form = f;
    ASSERT_NE(form, nullptr) << Messages();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Aparatura medyczna"));
    EXPECT_EQ(qeltest::OffScreen(form), QStringList());
    DriverOkien m(form);
    EXPECT_FALSE(m.Click("Usuń")) << "no device yet";

    // The look-up: active devices only, then the inactive ones, then by kind.
    std::vector<QStringList> listy;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien s(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Wybór aparatu medycznego"));
        auto* grid = w->findChild<QTableWidget*>();
        auto wiersze = [&] {
            QStringList out;
            for (int r = 0; grid && r < grid->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < grid->columnCount(); ++c)
                    cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
                out << cells.join('|');
            }
            return out;
        };
        listy.push_back(wiersze());
        EXPECT_TRUE(s.Choose("Aktywność", "Nieaktywny"));
        listy.push_back(wiersze());
        EXPECT_TRUE(s.Choose("Aktywność", "Aktywny"));
        EXPECT_TRUE(s.Choose("Rodzaj", "Elektrokardiograf"));
        listy.push_back(wiersze());
        EXPECT_TRUE(s.Choose("Rodzaj", ""));
        listy.push_back(wiersze());
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-wybor-aparatu.png"));
        EXPECT_TRUE(s.ClickCell("Nazwa", QStringLiteral("Aparat USG")));
        EXPECT_TRUE(s.Click("Pobierz"));
    });
    ASSERT_TRUE(m.Click("Szukaj")) << Messages();
    const QString usg = Value("SELECT TRIM(NAZWISKO) || ' ' || TRIM(IMIE) FROM OSOBY WHERE KLUCZ = "
                              "(SELECT OSOBA FROM APARATURA_MEDYCZNA WHERE KLUCZ = 1)")
                            .AsString()
                            .c_str();
    EXPECT_EQ(listy, (std::vector<QStringList>{{"USG-1|Aparat USG|" + usg},
                                               {"EKG-S|Stary elektrokardiograf|"},
                                               {},
                                               {"USG-1|Aparat USG|" + usg}}));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Aparatura medyczna - Aparat USG"));
    EXPECT_EQ(m.Text("Nazwa"), QStringLiteral("Aparat USG"));
    EXPECT_EQ(m.Text("Rodzaj"), QStringLiteral("Ultrasonograf"));
    EXPECT_EQ(m.Text("Dyżury dla"), usg);
    auto* periods = form->findChild<TQelDBGrid*>("grdWylaczenia");
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(periods->Model().rowCount(), 1);
    EXPECT_EQ(periods->Model().DisplayText(0, 3), "Przegląd techniczny");
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-aparatura.png"));

    // "Dyżury dla" cleared by its right button: the device waits in edit
    // until it is saved or cancelled.
    ASSERT_TRUE(m.ClickBeside("Dyżury dla", "Wyczyść")) << Messages();
    EXPECT_EQ(m.Text("Dyżury dla"), QString());
    EXPECT_FALSE(m.Click("Nowe wyłączenie"));
    ASSERT_TRUE(m.Click("Anuluj"));
    EXPECT_EQ(m.Text("Dyżury dla"), usg);
    // Another person taken through the persons' look-up, then cancelled.
    qeltest::WhenModal([&](QWidget* look) {
        DriverOkien s(look);
        EXPECT_EQ(look->windowTitle(), QStringLiteral("Wybór osoby"));
        EXPECT_TRUE(s.ClickCell("Nazwisko i imię", QStringLiteral("Zielińska Barbara"), true));
        if (look->isVisible())
            look->close();
    });
    ASSERT_TRUE(m.ClickBeside("Dyżury dla", "Wybierz")) << Messages();
    EXPECT_EQ(m.Text("Dyżury dla"), QStringLiteral("Zielińska Barbara"));
    EXPECT_FALSE(m.Click("Nowe wyłączenie")) << "the device is in edit";
    ASSERT_TRUE(m.Click("Anuluj"));
    EXPECT_EQ(m.Text("Dyżury dla"), usg);
    // A procedure taken through its look-up is shown by its code and name.
    QString wybrana;
    qeltest::WhenModal([&](QWidget* look) {
        DriverOkien s(look);
        EXPECT_EQ(look->windowTitle(), QStringLiteral("Wybór procedury"));
        auto* lista = look->findChild<TQelDBGrid*>("gridDane");
        ASSERT_TRUE(lista && lista->Model().rowCount() > 0);
        wybrana = QString::fromStdString(lista->Model().DisplayText(0, 2));
        EXPECT_TRUE(s.ClickCell("Nazwa procedury", 0));
        EXPECT_TRUE(s.Click("Pobierz"));
    });
    ASSERT_TRUE(m.ClickBeside("Procedura", "Wybierz")) << Messages();
    const QString kodINazwa =
        QString::fromStdString(Value("SELECT TRIM(COALESCE(NULLIF(TRIM(MKPM), ''), SYMBOL)) || ' ' || TRIM(NAZWA) "
                                     "FROM PROCEDURY WHERE NAZWA = ?",
                                     {Variant(wybrana.toStdString())})
                                   .AsString());
    EXPECT_EQ(m.Text("Procedura"), kodINazwa);
    ASSERT_TRUE(m.Click("Anuluj"));
    EXPECT_EQ(m.Text("Procedura"), QString());
    // The device edited: its periods are locked; cancelled, they are free.
    auto* opisWylaczenia = form->findChild<QLineEdit*>("edOpis");
    auto* nazwa = form->findChild<QLineEdit*>("edNazwa");
    ASSERT_TRUE(opisWylaczenia && nazwa);
    ASSERT_TRUE(m.Type("Nazwa", "Aparat USG nowy"));
    EXPECT_FALSE(m.Click("Nowe wyłączenie"));
    EXPECT_TRUE(opisWylaczenia->isReadOnly());
    ASSERT_TRUE(m.Click("Anuluj"));
    EXPECT_EQ(m.Text("Nazwa"), QStringLiteral("Aparat USG"));
    // A new period: today and 1; the device is locked meanwhile.
    ASSERT_TRUE(m.Click("Nowe wyłączenie")) << Messages();
    EXPECT_TRUE(nazwa->isReadOnly());
    EXPECT_FALSE(m.Click("Zapisz"));
    EXPECT_FALSE(m.Click("Szukaj"));
    EXPECT_EQ(m.Text("Ilość wyłączonych"), QStringLiteral("1"));
    ASSERT_TRUE(m.Type("Opis wyłączenia", "Awaria sondy"));
    interaction->errors.clear();
    form->close();
    QApplication::processEvents();
    EXPECT_TRUE(form && form->isVisible()) << "closing refused while a period is edited";
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Dane w trakcie edycji"});
    interaction->errors.clear();
    ASSERT_TRUE(form);
    ASSERT_TRUE(m.Click("Zatwierdź wyłączenie")) << Messages();
    const std::string dzis = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
    EXPECT_EQ(Value(okresy).AsString(), dzis + "||1|Awaria sondy;" + demo) << "stored at once, no end date";
    EXPECT_FALSE(nazwa->isReadOnly());
    // Removed after its question.
    ASSERT_TRUE(m.ClickCell("Opis", QStringLiteral("Awaria sondy")));
    interaction->questions.clear();
    ASSERT_TRUE(m.Click("Usuń wyłączenie"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć wyłączenie z użytkowania ?"});
    EXPECT_EQ(Value(okresy).AsString(), demo);

    // The demo's device is reserved: the delete is refused and it stays.
    interaction->questions.clear();
    ASSERT_TRUE(m.Click("Usuń"));
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć opis aparatu ?"});
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Występują rezerwacje dla aparatu"});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APARATURA_MEDYCZNA WHERE KLUCZ = 1").AsInteger(), 1);
    EXPECT_EQ(Value(okresy).AsString(), demo);
    EXPECT_EQ(m.Text("Nazwa"), QStringLiteral("Aparat USG"));
    interaction->errors.clear();

    // A new device: refused without its kind and kept in edit, then saved.
    ASSERT_TRUE(m.Click("Nowy")) << Messages();
    EXPECT_EQ(m.Text("Ilość"), QStringLiteral("1"));
    ASSERT_TRUE(m.Type("Identyfikator", "EKG-2"));
    ASSERT_TRUE(m.Type("Nazwa", "Elektrokardiograf 12-kanałowy"));
    ASSERT_TRUE(m.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak typu/nazwy aparatu"});
    EXPECT_EQ(m.Text("Nazwa"), QStringLiteral("Elektrokardiograf 12-kanałowy"));
    ASSERT_TRUE(m.Choose("Rodzaj", "Elektrokardiograf"));
    ASSERT_TRUE(m.Type("Czas obsługi w minutach", "15"));
    ASSERT_TRUE(m.Click("Zapisz")) << Messages();
    const std::string nowy = "SELECT TYP || '|' || IDENT || '|' || NAZWA || '|' || ILOSC || '|' || LIMIT_W FROM "
                             "APARATURA_MEDYCZNA WHERE IDENT = 'EKG-2'";
    EXPECT_EQ(Value(nowy).AsString(), "EKG|EKG-2|Elektrokardiograf 12-kanałowy|1|15");
    // A device without reservations is deleted with its periods.
    ASSERT_TRUE(m.Click("Nowe wyłączenie"));
    ASSERT_TRUE(m.Click("Zatwierdź wyłączenie")) << Messages();
    ASSERT_TRUE(m.Click("Usuń")) << Messages();
    EXPECT_TRUE(Value(nowy).IsNull());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM WYLACZENIA_UZYTKOWANIA W WHERE NOT EXISTS (SELECT 1 FROM "
                    "APARATURA_MEDYCZNA A WHERE A.KLUCZ = W.APARAT)")
                  .AsInteger(),
              0);
    // A new device cancelled leaves nothing.
    ASSERT_TRUE(m.Click("Nowy"));
    ASSERT_TRUE(m.Click("Anuluj"));
    EXPECT_EQ(m.Text("Nazwa"), QString());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM APARATURA_MEDYCZNA").AsInteger(), 2);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak typu/nazwy aparatu"});
    form->close();
}

// "Szkoły (do deklaracji POZ)" (its menu entry stays hidden; the program
// opens it by name): a school refused without its unit and with a short
// REGON, kept in edit, saved, found again through the look-up (active ones
// first), a second school of the same REGON refused, and a delete.
TEST_F(AdministratorTest, TheSchoolsWindow)
{
    SysdbaPassword();
    ASSERT_TRUE(LoginThroughTheWindow("SYSDBA"));
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, POZ, POZ_TYP) VALUES (9101, 'Gabinet pielęgniarki szkolnej', 'T', 'P')");
    Exec("INSERT INTO SZKOLY_POZ (KLUCZ, NAZWA, REGON, AKTYWNA, PLACOWKA, SZKOLA_TYP, SZKOLA_TYP_PLAT) VALUES "
         "(9201, 'Dawna szkoła', '99999999999999', 'N', 9101, '00003', '1')");
    FormRef<TqelForm> okno;
    FormOptions o;
    o.floating = true;
    o.masterForm = window.get();
    ASSERT_NO_THROW(ExecuteFormByName("TfrmSzkoly_POZ", okno, o, "Szkoły (do deklaracji POZ)")) << Messages();
    QPointer<TfrmSzkoly_POZ> form = qobject_cast<TfrmSzkoly_POZ*>(okno.data());
    ASSERT_NE(form, nullptr) << Messages();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Szkoły (do deklaracji POZ)"));
    EXPECT_EQ(qeltest::OffScreen(form), QStringList());
    DriverOkien m(form);
    const std::string szkoly = "SELECT LIST(NAZWA || '|' || REGON || '|' || COALESCE(PLACOWKA, 0) || '|' || "
                               "SZKOLA_TYP || '|' || SZKOLA_TYP_PLAT || '|' || COALESCE(ADRMIEJSCOWOSC, ''), ';') "
                               "FROM (SELECT * FROM SZKOLY_POZ ORDER BY NAZWA)";
    const std::string dawna = "Dawna szkoła|99999999999999|9101|00003|1|";

    ASSERT_TRUE(m.Click("Nowa")) << Messages();
    ASSERT_TRUE(m.Type("Nazwa firmy", "Szkoła Podstawowa nr 3"));
    ASSERT_TRUE(m.Type("Regon", "123456789"));
    ASSERT_TRUE(m.Choose("Typ wg MEN", "00003"));
    ASSERT_TRUE(m.Choose("Typ wg NFZ", "Szkoła podstawowa"));
    ASSERT_TRUE(m.Type("Miejscowość", "Warszawa"));
    ASSERT_TRUE(m.Click("Zapisz"));
    ASSERT_TRUE(m.Choose("Placówka", "Gabinet pielęgniarki szkolnej"));
    ASSERT_TRUE(m.Click("Zapisz"));
    EXPECT_EQ(interaction->errors,
              (std::vector<std::string>{"Brak nazwy, typu szkoły lub placówki", "Brak lub niepełny REGON"}));
    EXPECT_EQ(m.Text("Regon"), QStringLiteral("123456789")) << "kept in edit as typed";
    ASSERT_TRUE(m.Type("Regon", "12345678901234"));
    EXPECT_TRUE(qeltest::SaveScreenshot(form, "administrator-szkoly.png"));
    ASSERT_TRUE(m.Click("Zapisz")) << Messages();
    EXPECT_EQ(Value(szkoly).AsString(),
              dawna + ";Szkoła Podstawowa nr 3|12345678901234|9101|00003|1|Warszawa");
    interaction->errors.clear();

    // Cleared, then found through the look-up: active schools first.
    ASSERT_TRUE(m.Click("Wyczyść"));
    EXPECT_EQ(m.Text("Nazwa firmy"), QString());
    std::vector<QStringList> listy;
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien s(w);
        auto* grid = w->findChild<QTableWidget*>();
        auto wiersze = [&] {
            QStringList out;
            for (int r = 0; grid && r < grid->rowCount(); ++r)
                out << grid->item(r, 0)->text() + "|" + grid->item(r, 1)->text() + "|" + grid->item(r, 2)->text();
            return out;
        };
        listy.push_back(wiersze());
        EXPECT_TRUE(s.Choose("Aktywność", "Nieaktywna"));
        listy.push_back(wiersze());
        EXPECT_TRUE(s.Choose("Aktywność", "Aktywna"));
        EXPECT_TRUE(qeltest::SaveScreenshot(w, "administrator-wybor-szkoly.png"));
        EXPECT_TRUE(s.ClickCell("Nazwa", QStringLiteral("Szkoła Podstawowa nr 3")));
        EXPECT_TRUE(s.Click("Pobierz"));
    });
    ASSERT_TRUE(m.Click("Szukaj")) << Messages();
    EXPECT_EQ(listy, (std::vector<QStringList>{{"Szkoła Podstawowa nr 1|123456785|Kraków Szkolna 1",
                                                "Szkoła Podstawowa nr 3|12345678901234|Warszawa"},
                                               {"Dawna szkoła|99999999999999|"}}));
    EXPECT_EQ(m.Text("Nazwa firmy"), QStringLiteral("Szkoła Podstawowa nr 3"));
    EXPECT_EQ(m.Text("Placówka"), QStringLiteral("Gabinet pielęgniarki szkolnej"));
    EXPECT_EQ(m.Text("Typ wg MEN"), QStringLiteral("00003 Szkoła podstawowa"));

    // A second school of the same REGON is refused; cancelled, nothing stays.
    ASSERT_TRUE(m.Click("Nowa"));
    ASSERT_TRUE(m.Type("Nazwa firmy", "Kopia szkoły"));
    ASSERT_TRUE(m.Type("Regon", "99999999999999"));
    ASSERT_TRUE(m.Choose("Typ wg MEN", "00016"));
    ASSERT_TRUE(m.Choose("Typ wg NFZ", "Szkoła ponadpodstawowa"));
    ASSERT_TRUE(m.Choose("Placówka", "Gabinet pielęgniarki szkolnej"));
    ASSERT_TRUE(m.Click("Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Istnieje już szkoła dla podanego nr-u REGON"});
    ASSERT_TRUE(m.Click("Anuluj"));
    EXPECT_EQ(m.Text("Nazwa firmy"), QString());
    EXPECT_EQ(Value(szkoly).AsString(),
              dawna + ";Szkoła Podstawowa nr 3|12345678901234|9101|00003|1|Warszawa");

    // Found again and deleted after its question.
    qeltest::WhenModal([&](QWidget* w) {
        DriverOkien s(w);
        EXPECT_TRUE(s.ClickCell("Nazwa", QStringLiteral("Szkoła Podstawowa nr 3")));
        EXPECT_TRUE(s.Click("Pobierz"));
    });
    ASSERT_TRUE(m.Click("Szukaj")) << Messages();
    interaction->questions.clear();
    ASSERT_TRUE(m.Click("Usuń")) << Messages();
    EXPECT_EQ(interaction->questions, std::vector<std::string>{"Czy usunąć opis szkoły ?"});
    EXPECT_EQ(Value(szkoly).AsString(), dawna);
    form->close();
}

} // namespace

namespace {

// The registers' buttons that write (and the search beside them) follow the
// user's right on the window: a user who may only look finds "Szukaj" and no
// button that adds, a user with the full right finds them all, a user with
// no right at all is refused the window.
TEST_F(AdministratorTest, TheRegistersFollowTheUsersRight)
{
    struct Case {
        const char* window;
        const char* tab;
        const char* right;
        const char* kind;
        const char* full;   // the value that grants every level
        Args args;
        QStringList captions;
        QStringList lookOnly;  // reachable with "SEEK"
    };
    const std::vector<Case> cases = {
        {"TfrmAparaturaMedyczna", "KARTOTEKI", "APARATYMEDYCZNE", "F", "NEW", {}, {"Nowy", "Szukaj"}, {"Szukaj"}},
        {"TfrmICD10", "KARTOTEKI", "ICD10", "F", "NEW", {}, {"Nowe", "Szukaj", "Import wykazu ICD-10"}, {"Szukaj"}},
        {"TfrmProcedury", "KARTOTEKI", "PROCEDURY", "F", "NEW", {}, {"Nowa", "Szukaj", "Import procedur"},
         {"Szukaj"}},
        {"TfrmSzkoly_POZ", "KARTOTEKI", "SZKOLY_POZ", "F", "NEW", {}, {"Nowa", "Szukaj"}, {"Szukaj"}},
        {"TfrmUprawnienia", "ADMINISTRACYJNE", "UPRAWNIENIA", "U", "EDIT", {0, 'P'}, {"Dodaj profil"}, {}},
    };
    // The captions of the case a user can reach in the opened window, or
    // the refusal.
    auto reachable = [&](const Case& c) -> QStringList {
        FormRef<TqelForm> form;
        FormOptions o;
        o.floating = true;
        o.masterForm = window.get();
        o.args = c.args;
        try {
            ExecuteFormByName(c.window, form, o);
        } catch (const Error& e) {
            return {QString::fromStdString(e.what())};
        }
        if (!form)
            return {"nie otwarte"};
        QApplication::processEvents();
        QStringList out;
        DriverOkien d(form);
        for (const QString& caption : c.captions)
            if (d.Find(caption, nullptr, "QAbstractButton"))
                out << caption;
        form->close();
        ReleaseForm(form);
        QApplication::processEvents();
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        for (const auto& [value, wanted] : std::vector<std::pair<std::string, QStringList>>{
                 {"SEEK", c.lookOnly}, {c.full, c.captions}, {"", {"Brak uprawnień"}}}) {
            GrantManagerOnly(c.kind, c.tab, c.right, value);
            Login(kDemoManagerLogin);
            EXPECT_EQ(reachable(c), wanted) << "[" << value << "] " << Messages();
            Logout();
        }
    }
}

} // namespace
