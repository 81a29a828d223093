// The desk's look-ups opened from its panels as a receptionist does: the
// day's stays of the unit, the patient's history of visits with the visit
// movements below, the reserve orders and the laboratory order they lead to.
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"
#include "QelControls.h"
#include "QelDBGrid.h"
#include "QelDates.h"
#include "QelText.h"
#include "dPacjenci.h"
#include "dPobyty.h"
#include "dRuchPrzychodni.h"
#include "dZlecenia.h"
#include "sWykazyRejestracji.h"
#include "support/DeskWindowTest.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Both constants exist for their initialisers, which run before main; nothing reads them, hence
// maybe_unused. The screen is set up first, as initialisers within one file run from top to
// bottom.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
// GoogleTest takes ownership of the environment, so it is not deleted here. It has to be
// registered before the tests start running, and a namespace-scope initialiser does that.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

// Walks the whole dataset and gathers one field. The set drops order and duplicates, so it answers
// which rows are listed and not how they are sorted. A closed dataset and an open empty one both
// give an empty set; a test that must tell them apart asks Active() itself.
std::set<std::int64_t> Values(TQelClientDataSet& ds, const char* field)
{
    std::set<std::int64_t> out;
    if (!ds.Active())
        return out;
    // The walk moves the cursor of a dataset the open window is working on, so the record is noted
    // here and set again at the end. Without that the current row, and whatever depends on it,
    // would change by being looked at.
    const int rec = ds.RecNo();
    for (ds.First(); !ds.Eof(); ds.Next())
        out.insert(ds.FieldByName(field).AsInteger());
    // With no current record there is nothing to go back to.
    if (rec > 0)
        ds.SetRecNo(rec);
    return out;
}

// The look-up the modal window is, else a failure and the window closed.
template <class T> T* Wykaz(QWidget* w)
{
    // The failure is recorded without stopping, because this function returns a value and the
    // ASSERT macros need a void one. Closing the window ends its modal run, so the click that
    // opened it can return. A caller that gets null must leave its callback at once.
    auto* sk = qobject_cast<T*>(w);
    if (!sk) {
        ADD_FAILURE() << "not the look-up expected: " << w->windowTitle().toStdString();
        w->close();
    }
    return sk;
}

// The rows of SetUp are there before the desk starts. A test adds its own units, orders and
// rights, then calls Login, and after that works through the panels. Stays come from Visit or from
// the buttons, and SQL afterwards changes what the panels can't.
class DeskLookUps : public qel::test::DeskWindowTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the helpers below write through what it prepares.
        DeskWindowTest::SetUp();
        Unit(12, "Rejestracja A", "T");
        Unit(14, "Rejestracja B", "T");
        User(501, "ANNA");
        // The right to visits covers unit 12 alone. Unit 14 exists but is out of reach until a
        // test grants it as well, which the laboratory test does.
        Grant(501, "REJESTRACJA", "WIZYTY", 12, "NEW");
        Grant(501, "MEDYCYNA", "PACJENCI", 0, "NEW");
        // Key, surname and PESEL; all four are named Anna. The tests find a patient by the PESEL
        // and then check the key, so both have to stay distinct.
        const char* const pacjenci[][3] = {{"612", "Zielińska", "80010112345"},
                                           {"613", "Zieliński", "80010254321"},
                                           {"614", "Kowalska", "75050511111"},
                                           {"615", "Nowak", "66060622222"}};
        for (const auto& p : pacjenci)
            Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL) VALUES (?, ?, 'Anna', ?)",
                 {Variant(std::string(p[0])), Variant(std::string(p[1])), Variant(std::string(p[2]))});
    }
    Variant Value(const std::string& sql)
    {
        // A read-only transaction of its own sees what the desk has saved and not the edits still
        // waiting in its datasets.
        Transaction tr(db->Db(), TransactionOptions{TransactionMode::ReadOnly});
        const Variant v = QueryValue(tr, sql, {});
        tr.Commit();
        return v;
    }
    void Login()
    {
        // The window exists once Start has run, so obj can be taken after it and not in SetUp. The
        // fixed place and size give the panels the same layout in each run.
        Start("ANNA");
        window->move(0, 0);
        window->resize(1366, 740);
        obj = window->ObiektPrzychodni();
    }
    // The patient found by PESEL and the day's visit created on the panel.
    std::int64_t Visit(const char* pesel)
    {
        // Leaves both the patient and the new stay bound to the desk, so a test that needs an
        // empty desk clicks "Wyczyść" afterwards. The checks are EXPECTs because the method
        // returns a value; a failed step therefore doesn't stop the ones after it.
        Panel("Pacjent");
        EXPECT_TRUE(d.Type("szukaj wg Pesel", pesel));
        EXPECT_TRUE(d.Key(Qt::Key_Return));
        EXPECT_TRUE(d.Click("Wizyta", "QAbstractButton"));
        EXPECT_TRUE(d.Click("Utwórz"));
        window->OdswiezStany();
        // The streamed part is evaluated when the check fails, that is when the list has an entry,
        // so back() isn't called on an empty list.
        EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
        return obj->Pobyt();
    }

    // One of the side panels unfolded.
    void Panel(const char* tytul) { EXPECT_TRUE(d.Click(tytul, "QAbstractButton")) << tytul; }

    // Not tied to a window, unlike the drivers made inside the callbacks, which get the modal
    // window to work on.
    DriverOkien d;
    // Borrowed from the window and null until Login.
    TobjPrzychodni* obj = nullptr;
};

TEST_F(DeskLookUps, StaysOfTheDayListOnlyTheUnitsOutpatientStaysAndFollowTheDay)
{
    Login();
    const std::int64_t dzis = Visit("80010112345");
    const std::int64_t wczoraj = Visit("80010254321");
    const std::int64_t szpitalny = Visit("75050511111");
    const std::int64_t inny = Visit("66060622222");
    // Each of three stays is changed in one column: the day, the kind or the unit. Every condition
    // of the list is thus proved by one row of its own, and the untouched stay of patient 612 is
    // the one that meets them all.
    Exec("UPDATE POBYTY SET ZGL_DATA = ZGL_DATA - 1 WHERE KLUCZ = ?", {Variant(wczoraj)});
    Exec("UPDATE POBYTY SET RODZAJ = 'S' WHERE KLUCZ = ?", {Variant(szpitalny)});
    Exec("UPDATE POBYTY SET ZGL_ZAKLAD = 14 WHERE KLUCZ = ?", {Variant(inny)});
    Panel("Wizyta");
    ASSERT_TRUE(d.Click("Wyczyść"));
    window->OdswiezStany();
    // The last visit left patient 615 bound. The desk has to be empty here, so that a patient
    // found on it later can have come from the look-up alone.
    ASSERT_EQ(obj->Pacjent(), 0);

    bool otwarty = false;
    // The callback is handed over before the click, because the click doesn't return until the
    // modal window has closed. The locals captured by reference are still alive then, as the click
    // is made in the same scope.
    qeltest::WhenModal([&](QWidget* w) {
        // Checks inside a callback that didn't run would pass unnoticed, so the flag is tested
        // after the click.
        otwarty = true;
        DriverOkien m(w);
        auto* sk = Wykaz<TskPobytyRejestracji>(w);
        if (!sk)
            return;
        EXPECT_EQ(w->windowTitle().toStdString(), "Pobyty w rejestracji");
        EXPECT_EQ(sk->Warunki().State(), "POBYTYREJESTRACJI");
        EXPECT_EQ(sk->Warunki().IntOf("Zaklad"), 12);
        // The parentheses around the expected set keep the commas within its braces from being
        // read as further arguments of the macro.
        EXPECT_EQ(Values(sk->Modul()->WykazPobytow, "KLUCZ"), (std::set<std::int64_t>{dzis}));
        for (const char* kolumna : {"Nazwisko i imię", "PESEL", "Adres"})
            EXPECT_TRUE(m.Find(kolumna)) << kolumna;
        // The day before: that day's stay only.
        sk->DataRejestracji->setFocus();
        // The Down key steps the section that is current in the edit, so the day is selected
        // first; otherwise the month or the year could move.
        sk->DataRejestracji->setCurrentSection(QDateTimeEdit::DaySection);
        if (!m.Key(Qt::Key_Down))
            ADD_FAILURE() << "no key";
        EXPECT_EQ(sk->DataRejestracji->GetDate(), Today() - 1);
        EXPECT_EQ(Values(sk->Modul()->WykazPobytow, "KLUCZ"), (std::set<std::int64_t>{wczoraj}));
        // When the button can't be clicked the window must be closed from here, or its modal run
        // would go on and the click below would hang the test.
        if (!m.Click("Pobierz", "QAbstractButton")) {
            ADD_FAILURE() << m.Captions().join("\n").toStdString();
            w->close();
        }
    });
    ASSERT_TRUE(d.Click("poprzeDnia"));
    EXPECT_TRUE(otwarty);
    window->OdswiezStany();
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    // The stay taken is bound with its patient.
    EXPECT_EQ(obj->Pacjent(), 613);
    EXPECT_EQ(obj->Pobyt(), wczoraj);

    // Cancelled, nothing is bound.
    ASSERT_TRUE(d.Click("Wyczyść"));
    // The desk was cleared just before, so patient 0 afterwards shows that closing the look-up
    // binds nobody; the patient taken in the first round can't be mistaken for a result.
    qeltest::WhenModal([](QWidget* w) { w->close(); });
    ASSERT_TRUE(d.Click("poprzeDnia"));
    EXPECT_EQ(obj->Pacjent(), 0);
}

TEST_F(DeskLookUps, HistoryOpensOnTheLastStayWithItsMovementsBelow)
{
    Login();
    const std::int64_t pierwszy = Visit("80010112345");
    // Thirty days back, the first stay no longer belongs to today, and the same patient can be
    // given a second one. The comparison of the two keys below makes sure there really are two
    // before the history is opened.
    Exec("UPDATE POBYTY SET ZGL_DATA = ZGL_DATA - 30 WHERE KLUCZ = ?", {Variant(pierwszy)});
    ASSERT_TRUE(d.Click("Wyczyść"));
    const std::int64_t drugi = Visit("80010112345");
    ASSERT_NE(drugi, pierwszy);
    // One movement for each stay, with a different ID_NFZ, so the number seen in the lower list
    // tells which stay it was read for: 9001 for the later one and 9002 for the earlier.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, CHOROBAZAS1) "
         "VALUES (9001, ?, 612, 12, 2026, 1, CURRENT_TIMESTAMP, 'J06')",
         {Variant(drugi)});
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, CHOROBAZAS1) "
         "VALUES (9002, ?, 612, 12, 2026, 2, CURRENT_TIMESTAMP - 30, 'I10')",
         {Variant(pierwszy)});

    // The current stay and both lists, compared in one go: a wrong pairing of a stay with its
    // movements fails even when each list by itself looks right.
    struct Widok {
        std::int64_t biezacy;
        std::set<std::int64_t> pobyty;
        std::set<std::int64_t> ruch;
        bool operator==(const Widok&) const = default;
    };
    // Reads the data modules the window shows and not its grids. The members are filled from left
    // to right, so Values has put the cursor of the stays back before the movements are read.
    auto widok = [&] {
        TQelClientDataSet& lista = obj->dmPobyty().WykazPobytow;
        TQelClientDataSet& ruch = obj->dmRuchPrzychodni().WykazRuchuPrzychodni;
        // 0 stands for no current stay. A closed or empty list has no row to read the key from, so
        // both are tested first.
        const std::int64_t biezacy = lista.Active() && !lista.IsEmpty() ? lista.FieldByName("KLUCZ").AsInteger() : 0;
        return Widok{biezacy, Values(lista, "KLUCZ"), Values(ruch, "ID_NFZ")};
    };
    bool otwarty = false;
    qeltest::WhenModal([&](QWidget* w) {
        otwarty = true;
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle().toStdString(), "Historia wizyt w przychodni");
        for (const char* kolumna : {"Data", "Zgłoszenie w", "Płatnik", "Skierowanie", "Gdzie", "Kto", "ICD-10"})
            EXPECT_TRUE(m.Find(kolumna)) << kolumna;
        // The last stay current, its visit below.
        EXPECT_EQ(widok(), (Widok{drugi, {pierwszy, drugi}, {9001}}));
        // The earlier stay: its own visit below.
        auto* sk = qobject_cast<TskPoprzednieWizytyPrzychodni*>(w);
        // The key goes to the focused widget, so the grid of stays needs the focus for Up to
        // change the current stay. A window of another type skips this and fails at the comparison
        // below.
        if (sk)
            sk->grdPobyty->setFocus();
        if (!m.Key(Qt::Key_Up))
            ADD_FAILURE() << "no key";
        EXPECT_EQ(widok(), (Widok{pierwszy, {pierwszy, drugi}, {9002}}));
        // Taken while the earlier stay is current and not the one the window opened on, so the
        // result shows that the choice itself was handed over.
        if (!m.Click("Pobierz", "QAbstractButton"))
            w->close();
    });
    Panel("Pacjent");
    ASSERT_TRUE(d.Click("Historia"));
    EXPECT_TRUE(otwarty);
    window->OdswiezStany();
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    // The earlier stay is loaded with its orders.
    EXPECT_EQ(obj->Pacjent(), 612);
    EXPECT_EQ(obj->Pobyt(), pierwszy);
    // The number kept by the object and the row loaded in the dataset are checked apart, since one
    // could change without the other.
    EXPECT_EQ(obj->dmPobyty().Pobyty.FieldByName("KLUCZ").AsInteger(), pierwszy);

    // A patient without stays: an empty list and an empty detail.
    Panel("Wizyta");
    ASSERT_TRUE(d.Click("Wyczyść"));
    Panel("Pacjent");
    ASSERT_TRUE(d.Type("szukaj wg Pesel", "66060622222"));
    ASSERT_TRUE(d.Key(Qt::Key_Return));
    window->OdswiezStany();
    ASSERT_EQ(obj->Pacjent(), 615);
    qeltest::WhenModal([&](QWidget* w) {
        EXPECT_EQ(widok(), (Widok{0, {}, {}}));
        // Values gives an empty set in either case, so it has to be asked separately that the
        // movements are closed and not merely without rows.
        EXPECT_FALSE(obj->dmRuchPrzychodni().WykazRuchuPrzychodni.Active());
        w->close();
    });
    ASSERT_TRUE(d.Click("Historia"));
    EXPECT_EQ(obj->Pacjent(), 615);
}

TEST_F(DeskLookUps, AReserveOrderTakenBindsItsPatientAndTheNextLaboratoryOrderReopensTheOrders)
{
    // Used by the second half of the test, where the laboratory order is made; the unit is in
    // place before the desk starts.
    Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (21, 'L', 'Laboratorium A', 'T', 'T')");
    // Reserve orders: one in the fortnight, one beyond it.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, DATA, NA_KIEDY) "
         "VALUES (7001, 614, 'B', 'J', 'E', CURRENT_TIMESTAMP - 2, CURRENT_DATE + 3)");
    // The window opens with a range from six days back to seven days ahead. Order 7001, wanted in
    // 3 days, falls within it, while this one, wanted in 9, falls outside and must be missing from
    // the list.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, DATA, NA_KIEDY) "
         "VALUES (7002, 613, 'B', 'J', 'E', CURRENT_TIMESTAMP - 2, CURRENT_DATE + 9)");
    Login();
    bool otwarty = false;
    qeltest::WhenModal([&](QWidget* w) {
        otwarty = true;
        DriverOkien m(w);
        auto* sk = Wykaz<TskZleceniaRezerwowe>(w);
        if (!sk)
            return;
        EXPECT_EQ(w->windowTitle().toStdString(), "Lista zleceń rezerwowych (wg bieżących ustawień grafiku)");
        const TDateTime dzis = Today();
        EXPECT_EQ(sk->DataOd->GetDate(), dzis - 6);
        EXPECT_EQ(sk->DataDo->GetDate(), dzis + 7);
        EXPECT_EQ(sk->Warunki().State(), "ZLECENIAREZERWOWE");
        EXPECT_EQ(sk->Warunki().TextOf("Order"), "ZL.Na_kiedy, ZL.Data");
        // A date and time is a number whose whole part is the day and whose fraction is the hour.
        // Rounding down compares the days, whatever time the bound carries.
        EXPECT_EQ(std::floor(sk->Warunki().DateTimeOf("RezerwaOd")), dzis - 6);
        EXPECT_EQ(std::floor(sk->Warunki().DateTimeOf("RezerwaDo")), dzis + 7);
        EXPECT_EQ(Values(sk->Modul()->WykazZlecen, "KLUCZ"), (std::set<std::int64_t>{7001}));
        for (const char* c : {"Z dnia", "Na kiedy", "Pacjent", "Miejscowość", "Telefon (-y)", "Gdzie", "Do kogo",
                              "W okresie od", "do", "Typ wizyty"})
            EXPECT_TRUE(m.Find(c)) << c;
        if (!m.Click("Pobierz", "QAbstractButton"))
            w->close();
    });
    // The side panel (not the login panel's unit button of the same caption).
    ASSERT_TRUE(d.Click("Rejestracja", "QToolBoxButton") || d.Click("Rejestracja", "QAbstractButton"));
    ASSERT_TRUE(d.Click("Rezerwa", "QPushButton"));
    EXPECT_TRUE(otwarty);
    window->OdswiezStany();
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    EXPECT_EQ(obj->Pacjent(), 614);
    EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("KLUCZ").AsInteger(), 614);
    EXPECT_TRUE(window->ActionList()->GetFormState("JESTPACJENT"));
    // This 3 is the state the reserve order leaves behind. It is checked here so that the 0 at the
    // end of the test is known to be a change made by the laboratory order and not the value from
    // the start.
    EXPECT_EQ(obj->IntOf("WarunkiZlecenRejestracji"), 3);

    // The laboratory order: the orders opened whole again first.
    bool zlecenie = false;
    qeltest::WhenModal([&](QWidget* w) {
        zlecenie = true;
        EXPECT_EQ(w->windowTitle().toStdString(), "Zlecenie do laboratorium");
        // "Anuluj" may close and delete the form by itself. The QPointer turns null when the
        // widget is destroyed, so the form is closed from here just when it still exists.
        QPointer<QWidget> okno(w);
        DriverOkien m(w);
        // The new order given up: the form then closes.
        if (!m.Click("Anuluj", "QAbstractButton"))
            ADD_FAILURE() << m.Captions().join("\n").toStdString();
        if (okno)
            okno->close();
    });
    ASSERT_TRUE(d.Click("Do laboratorium"));
    EXPECT_TRUE(zlecenie);
    EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
    EXPECT_EQ(obj->IntOf("WarunkiZlecenRejestracji"), 0);
}

// The order the laboratory item makes, as the order form receives it, for a
// unit that sends patients to the laboratory at their own cost or not, and
// with or without the day's stay beforehand.
TEST_F(DeskLookUps, TheLaboratoryOrderIsFilledFromTheStayAndTheUnit)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (21, 'L', 'Laboratorium A', 'T', 'T')");
    // Unit 14 gets the setting as INI text while unit 12 has none, and this difference is what
    // separates the cases below. It is written before Login, so the desk starts with it in place.
    Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = 14",
         {Variant(std::string("[Domyslne]\r\nLabRejestracjiPelnoplatne=T\r\n"))});
    // Without this right the receptionist couldn't switch to "Rejestracja B", as SetUp grants unit
    // 12 alone.
    Grant(501, "REJESTRACJA", "WIZYTY", 14, "NEW");
    // An inactive laboratory is not offered; no right is needed for one.
    Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (22, 'L', 'Laboratorium Z', 'T', 'N')");
    Login();
    // The laboratories are offered in two menus, and both must hold the same single active one.
    for (QMenu* menu : {window->MenuLaboratoriow(), window->MenuDoLaboratorium()}) {
        QStringList pozycje;
        for (QAction* a : menu->actions())
            pozycje << a->text();
        EXPECT_EQ(pozycje, QStringList{"Laboratorium A"}) << menu->objectName().toStdString();
    }
    EXPECT_TRUE(window->ActionList()->GetFormState("DOLABORATORIUM"));
    struct Przypadek {
        const char* jednostka;
        int klucz;
        bool pobytWczesniej;
        std::string platnik;   // DOK_UBEZP_TYP_INSTYTUCJI of the order (a new stay is private)
        bool oddzialNFZ;       // the stay's NFZ branch kept (else cleared)
    };
    // In unit 12 the order takes the payer from the stay: N when the stay was changed to it
    // beforehand, P when the stay has just been made. In unit 14 the setting wins: even a stay
    // with N and branch 07 gives an order with P and no branch.
    const Przypadek przypadki[] = {
        {"Rejestracja A", 12, true, "N", true},
        {"Rejestracja A", 12, false, "P", true},
        {"Rejestracja B", 14, true, "P", false},
        {"Rejestracja B", 14, false, "P", false},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(std::string(c.jednostka) + (c.pobytWczesniej ? " z pobytem" : " bez pobytu"));
        ASSERT_TRUE(d.Menu({"Rejestracja przychodni", "Wybierz rejestrację", c.jednostka}));
        // Each case starts without any stay, so the count of one further down holds in every pass
        // and not in the first alone.
        Exec("DELETE FROM POBYTY");
        Panel("Pacjent");
        ASSERT_TRUE(d.Type("szukaj wg Pesel", "80010112345"));
        ASSERT_TRUE(d.Key(Qt::Key_Return));
        std::int64_t pobyt = 0;
        if (c.pobytWczesniej) {
            Panel("Wizyta");
            ASSERT_TRUE(d.Click("Utwórz"));
            pobyt = obj->Pobyt();
            ASSERT_GT(pobyt, 0);
            // The stay insured by the NFZ, with its branch.
            TQelClientDataSet& pb = obj->dmPobyty().Pobyty;
            // The payer is written straight into the desk's dataset, which has to be in edit mode
            // to accept it. The states are then refreshed before "Zapisz" is clicked.
            pb.Edit();
            pb.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").SetAsString("N");
            pb.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").SetAsString("07");
            window->OdswiezStany();
            ASSERT_TRUE(d.Click("Zapisz", "QAbstractButton"));
            window->OdswiezStany();
            ASSERT_TRUE(interaction->errors.empty()) << interaction->errors.back();
            // The order's branch is later compared with the stay's. Were 07 lost on saving, two
            // empty values would match and the first case would prove nothing.
            ASSERT_EQ(Trim(pb.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString()), "07");
        }
        std::map<std::string, std::string> zlecenie;
        std::string oddzialPobytu;
        qeltest::WhenModal([&](QWidget* w) {
            EXPECT_EQ(w->windowTitle().toStdString(), "Zlecenie do laboratorium");
            TQelClientDataSet& z = obj->dmZlecenia().Zlecenia;
            // Copied out as text while the form is open, because "Anuluj" gives the order up and
            // its row can't be relied on afterwards. Trim keeps surrounding blanks from deciding
            // the comparison.
            for (const char* pole : {"PACJENT", "POBYT", "ZAKLAD", "WYK_ZAKLAD", "TYP", "RODZAJ", "STAN", "PILNOSC",
                                     "ZLC_OSOBA", "ZLC_ZAKLAD", "DOK_UBEZP_TYP_INSTYTUCJI"})
                zlecenie[pole] = Trim(z.FieldByName(pole).AsString());
            // This key is a description and not a column. The answer is stored as a word so that
            // it fits the same map. The stay's time of day is cut off, because the order is wanted
            // for a day and not for an hour.
            zlecenie["NA_KIEDY = dzień zgłoszenia"] =
                z.FieldByName("NA_KIEDY").AsDateTime() ==
                        std::floor(obj->dmPobyty().Pobyty.FieldByName("ZGL_DATA").AsDateTime())
                    ? "tak"
                    : "nie";
            zlecenie["DOK_UBEZP_ODDZIAL_NFZ"] = Trim(z.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString());
            // Taken from the stay at the same moment, for the cases in which the order keeps the
            // branch. For a stay just made it is whatever that stay was given.
            oddzialPobytu = Trim(obj->dmPobyty().Pobyty.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString());
            QPointer<QWidget> okno(w);
            DriverOkien m(w);
            if (!m.Click("Anuluj", "QAbstractButton"))
                ADD_FAILURE() << m.Captions().join("\n").toStdString();
            if (okno)
                okno->close();
        });
        Panel("Rejestracja");
        ASSERT_TRUE(d.Click("Do laboratorium"));
        EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
        // Without a stay beforehand the day's stay was made and saved first.
        const std::int64_t biezacy = obj->Pobyt();
        ASSERT_GT(biezacy, 0);
        // A stay that already existed has to be used again; together with the count below this
        // shows that no second one was added.
        if (c.pobytWczesniej) {
            EXPECT_EQ(biezacy, pobyt);
        }
        EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY WHERE PACJENT = 612").AsInteger(), 1);
        // Whole maps are compared, so one failure shows all the fields that differ, with the case
        // named by the trace.
        const std::map<std::string, std::string> oczekiwane = {
            {"PACJENT", "612"},
            {"POBYT", std::to_string(biezacy)},
            {"ZAKLAD", std::to_string(c.klucz)},
            {"WYK_ZAKLAD", "21"},
            {"TYP", "L"},
            {"RODZAJ", "J"},
            {"STAN", "D"},
            {"PILNOSC", "R"},
            {"ZLC_OSOBA", "501"},
            {"ZLC_ZAKLAD", std::to_string(c.klucz)},
            {"DOK_UBEZP_TYP_INSTYTUCJI", c.platnik},
            {"NA_KIEDY = dzień zgłoszenia", "tak"},
            {"DOK_UBEZP_ODDZIAL_NFZ", c.oddzialNFZ ? oddzialPobytu : std::string()},
        };
        EXPECT_EQ(zlecenie, oczekiwane);
        // "Wyczyść" is on this panel. The next case changes the unit and looks the patient up
        // again, so nobody may remain bound from this one.
        Panel("Wizyta");
        ASSERT_TRUE(d.Click("Wyczyść"));
    }
}

// The patient another form hands back (the clinic statistics printouts, the
// received SMS, the declaration printouts), by a fake caller.
TEST_F(DeskLookUps, APatientHandedBackByAnotherFormIsBound)
{
    Login();
    struct Przypadek {
        const char* skad;
        std::function<void(std::int64_t)> zwroc;
        std::int64_t pacjent;
        bool daneOsobowe;   // the personal-data page is brought forward
    };
    // The lambdas capture the fixture and look the window up when they are called, so each entry
    // differs in nothing but the method it goes through.
    const Przypadek przypadki[] = {
        {"zestawienia", [this](std::int64_t p) { window->PacjentZZestawien(p); }, 613, true},
        {"SMS", [this](std::int64_t p) { window->PacjentZSMS(p); }, 614, false},
        {"deklaracje", [this](std::int64_t p) { window->PacjentZDeklaracji(p); }, 615, false},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.skad);
        // Put back before each call. The first case ends on the page of personal data, and without
        // this the second would find that page in front though its own call hadn't brought it
        // there.
        window->DockPageControl()->setCurrentWidget(window->FRejestracja.data());
        c.zwroc(c.pacjent);
        EXPECT_TRUE(interaction->errors.empty()) << interaction->errors.back();
        EXPECT_EQ(obj->Pacjent(), c.pacjent);
        EXPECT_EQ(obj->dmPacjenci().Pacjenci.FieldByName("KLUCZ").AsInteger(), c.pacjent);
        // Two truth values are compared, so the check works both ways: the page must come forward
        // in the first case and must stay behind in the other two.
        EXPECT_EQ(window->DockPageControl()->currentWidget() == window->FPacjenci.data(), c.daneOsobowe);
        // No stay of the day is made for it.
        EXPECT_EQ(Value("SELECT COUNT(*) FROM POBYTY").AsInteger(), 0);
    }
}

// The orders of one duty of the schedule board, with the patients' full
// data; the board hands in the duty's key.
TEST_F(DeskLookUps, OrdersOfADutyListThatDutyOnly)
{
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, NA_KIEDY, DYZUR) VALUES "
         "(7101, 612, 'B', 'J', 'D', CURRENT_DATE, 5)");
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, NA_KIEDY, DYZUR) VALUES "
         "(7102, 613, 'B', 'J', 'D', CURRENT_DATE, 5)");
    // Same day, kind and state as the two orders before it. The duty alone differs, 6 and not 5,
    // so nothing else can keep it off the list.
    Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, TYP, RODZAJ, STAN, NA_KIEDY, DYZUR) VALUES "
         "(7103, 614, 'B', 'J', 'D', CURRENT_DATE, 6)");
    Login();
    FormRef<TqelForm> forma;
    bool otwarty = false;
    qeltest::WhenModal([&](QWidget* w) {
        otwarty = true;
        auto* sk = Wykaz<TskZleceniaDyzuru>(w);
        if (!sk)
            return;
        DriverOkien m(w);
        EXPECT_EQ(w->windowTitle().toStdString(), "Wykaz zleceń dyżuru");
        EXPECT_EQ(sk->Warunki().State(), "ZLECENIADYZURU");
        EXPECT_EQ(sk->Warunki().IntOf("DyzurGrafiku"), 5);
        EXPECT_TRUE(sk->Modul()->WykazZlecen.QelDataSetCustomState().ReadAsBoolean("PACJENT", "PELNEDANE"));
        EXPECT_EQ(Values(sk->Modul()->WykazZlecen, "KLUCZ"), (std::set<std::int64_t>{7101, 7102}));
        for (const char* c : {"Na kiedy", "Stan", "Wykonano", "Pacjent", "PESEL", "Telefony"})
            EXPECT_TRUE(m.Find(c)) << c;
        // An empty list means that nothing in the window falls outside the visible area; otherwise
        // the entries become the message of the failure.
        EXPECT_TRUE(qeltest::OffScreen(w).isEmpty()) << qeltest::OffScreen(w).join("; ").toStdString();
        w->close();
    });
    FormOptions o;
    // A modal run returns after the window has closed, so the callback had to be set before, and
    // its flag can be tested straight after the call.
    o.modal = true;
    // The duty's key is the form's one argument, and the window shows it again as the condition
    // DyzurGrafiku.
    o.args = {Arg(5)};
    o.releaseAfterClose = true;
    ExecuteFormByName("TskZleceniaDyzuru", forma, o, "Wykaz zleceń dyżuru");
    EXPECT_TRUE(otwarty);
}

} // namespace
