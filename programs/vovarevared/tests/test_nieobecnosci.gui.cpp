// The page "Nieobecności" of the doctors' and nurses' working time, opened
// from the desk's menu: an absence typed, saved with its days following the
// dates and deleted after the question; an absence announced to a portal is
// locked in the editor and its withdrawal asks the booking portal, whose
// link, without the portal's credentials set up, refuses and changes nothing.
// With the online portal (against its recording fake) an absence is
// announced and withdrawn from the page's buttons, and a duty of the month
// page sent from its list's menu; with the booking portal (its fake over
// TLS) the window's own link takes the absence as breaks and withdraws them,
// and the month page's removal of a duty resends the day's other duty.
#include "QelActions.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelText.h"
#include "QelUserInteraction.h"
#include "RekordyPortalu.h"
#include "../worktime/tests/PortaleDyzurowFake.h"
#include "QelDBGrid.h"
#include "QelParamList.h"
#include "dTeleFirma.h"
#include "support/FakeTeleSerwis.h"
#include "dCzasPracy.h"
#include "dPublikacjaPortali.h"
#include "fCzasPracyLekarzyPiel.h"
#include "fMiesiecznyCzasPracy.h"
#include "fNieobecnosciLekarzyPiel.h"
#include "prgVovarevared.h"
#include "support/DeskWindowTest.h"
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/SchematZnanegoLekarza.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using qel::test::FakeZnanyLekarz;
using qeltest::DriverOkien;

namespace {

// Initialisers at namespace scope run from top to bottom before main, so the screen is chosen
// before the environment below is registered and before a test can create a window. The value
// itself is not read; the call is what counts.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();
// GoogleTest takes ownership of the environment and deletes it, so this pointer must not be
// deleted here.
[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new qel::test::MainSchema);

// Holds what the page's tests share: a user with a grant, one person and two kinds of absence.
// Derived fixtures call this SetUp first and add their own rows. A test inserts its absences or
// duties before Otworz, so that the window finds them when it opens.
class AbsencePage : public qel::test::DeskWindowTest {
protected:
    void SetUp() override
    {
        DeskWindowTest::SetUp();
        User(501, "GRAFIKI");
        Grant(501, "MEDYCYNA", "GRAFIKI", 0, "NEW");
        // Key 601 is also what the person's choice in Otworz returns and what the rows of absences
        // and duties carry in OSOBA. Change it in one place and the page opens on somebody without
        // data.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, AKTYWNA) VALUES (601, 'Nowak', 'Anna', 'Nowak Anna', 'T')");
        // The tests pick a kind by its NAZWA on the screen, while the absence stores its IDENT:
        // "Urlop wypoczynkowy" is chosen and "UW" is read back from TYP.
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop wypoczynkowy', 'U.UWP')");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('CH', 'Zwolnienie lekarskie', 'C.311')");
    }
    void TearDown() override
    {
        // The list comes by value, so closing windows inside the loop does not disturb the
        // iteration.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmCzasPracyLekarzyPiel*>(w))
                w->close();
        // Lets the events queued by the closing run while the base fixture still stands; its
        // TearDown comes last for the same reason.
        QApplication::processEvents();
        DeskWindowTest::TearDown();
    }
    // The working-time window from the menu, on the doctor's absences
    // (poStarcie: what the program needs before the window opens).
    TfrmCzasPracyLekarzyPiel* Otworz(const std::function<void()>& poStarcie = {})
    {
        // The program variables belong to the running program, so poStarcie can write them only
        // after Start, and it has to do so before the menu opens the window that uses them.
        Start("GRAFIKI");
        if (poStarcie)
            poStarcie();
        DriverOkien d;
        EXPECT_TRUE(d.Menu({"Słowniki", "Czas pracy lekarzy i pielęgniarek"}));
        QApplication::processEvents();
        TfrmCzasPracyLekarzyPiel* f = nullptr;
        // The visibility test passes over a window that is closed but still listed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<TfrmCzasPracyLekarzyPiel*>(w); c && c->isVisible())
                f = c;
        // Returns null instead of asserting, because the fatal ASSERT macros work only in
        // functions returning void. Each caller therefore checks the pointer itself before using
        // it.
        if (!f)
            return nullptr;
        // Stands in for the dialog that chooses the person: it fills in the key and the name, and
        // true means that a choice was made. It has to be set before the "..." button is clicked.
        f->WybierzOsobe = [](std::int64_t& k, std::string& n) {
            k = 601;
            n = "Nowak Anna";
            return true;
        };
        EXPECT_TRUE(DriverOkien(f).ClickBeside("Lekarz / pielęgniarka", "..."));
        EXPECT_TRUE(DriverOkien(f).Click("Nieobecności"));
        return f;
    }
    std::string Text(const std::string& sql)
    {
        // Reads in a transaction of its own, so it sees what the window has committed and not a
        // change still pending there. A passing check on a saved value therefore also shows that
        // the save was committed.
        Transaction t(db->Db());
        const Variant v = QueryValue(t, sql, {});
        t.Commit();
        // NULL comes back as the word "null", which lets a test tell a cleared column from an
        // empty one. In SQL a NULL operand makes the whole || expression NULL, so a joined query
        // also gives "null" when one part is missing.
        return v.IsNull() ? "null" : v.AsString();
    }
    static std::string Dzien(int przesuniecie)
    {
        return FormatDateTime("yyyy-mm-dd", Today() + przesuniecie);
    }
};

TEST_F(AbsencePage, AnAbsenceIsTypedSavedAndDeleted)
{
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr) << (interaction->errors.empty() ? "" : interaction->errors.front());
    EXPECT_EQ(qeltest::OffScreen(f), QStringList());
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("&Nowa"));
    ASSERT_TRUE(d.Choose("Rodzaj nieobecności", "Urlop wypoczynkowy"));
    // No date is typed: the absence starts today and its end follows from the count, with both
    // ends counted. Three days run from today to today + 2.
    ASSERT_TRUE(d.Type("Dni", "3"));
    ASSERT_TRUE(d.Click("&Zapisz"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    // The casts to DATE drop the time of day, and their text has the yyyy-mm-dd form that Dzien
    // produces. TRIM removes the padding a fixed-length TYP would bring into the joined text.
    EXPECT_EQ(Text("SELECT TRIM(TYP) || ' ' || DNI_KAL || ' ' || CAST(POCZATEK AS DATE) || ' ' || CAST(KONIEC AS DATE) "
                   "FROM NIEOBECNOSCI"),
              "UW 3 " + Dzien(0) + " " + Dzien(2));
    EXPECT_EQ(d.Text("Do dnia").toStdString(), FormatDateTime("dd.mm.yyyy", Today() + 2));
    // Without the online portal its two commands are not there; the booking
    // portal's are.
    EXPECT_EQ(d.Find("Eksportuj nieobecność do portalu telemedycznego"), nullptr);
    EXPECT_NE(d.Find("Eksportuj nieobecność do Znanego Lekarza"), nullptr);

    ASSERT_TRUE(d.Click("Usuń"));
    // The row is gone right after the click, so the recorded question was also answered with yes,
    // without a dialog waiting for the test.
    EXPECT_EQ(interaction->questions.back(), "Czy usunąć nieobecność ?");
    EXPECT_EQ(Text("SELECT COUNT(*) FROM NIEOBECNOSCI"), "0");
}

TEST_F(AbsencePage, AnAnnouncedAbsenceIsLockedAndItsWithdrawalAsksTheBookingPortal)
{
    // A filled ZL_BREAKS is what marks the absence as announced to the booking portal. The row is
    // written directly, so no portal is needed to reach the locked state.
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, DNI_KAL, ZL_BREAKS) VALUES "
         "(900, 601, 0, 'CH', CURRENT_DATE, DATEADD(1 DAY TO CURRENT_DATE), 2, 'https://zl.test/breaks/1')");
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr);
    DriverOkien d(f);
    ASSERT_TRUE(d.ClickCell("Rodzaj nieobecności", "Zwolnienie lekarskie"));
    // The editor is locked: typing does not change the absence.
    auto* dni = f->findChild<QLineEdit*>("edDni");
    ASSERT_NE(dni, nullptr);
    EXPECT_TRUE(dni->isReadOnly());
    // Type reports false for a field that does not take the text, so here the refusal is the
    // expected result; the stored count of 2 is checked further down.
    EXPECT_FALSE(d.Type("Dni", "5"));
    // Announced to the booking portal: it cannot be announced again, only
    // withdrawn; the portal not set up here, the link refuses for want of
    // its credentials and nothing changes.
    EXPECT_EQ(d.Find("Eksportuj nieobecność do Znanego Lekarza"), nullptr);
    ASSERT_TRUE(d.Click("Usuń nieobecność ze Znanego Lekarza"));
    EXPECT_EQ(interaction->questions.back(), "Czy usunąć dane o nieobecności ze Znanego Lekarza ?");
    // Comparing the whole list, not just its last entry, also proves that no second error followed
    // the first.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{"Brak danych identyfikacyjnych w Znanym Lekarzu"});
    EXPECT_EQ(Text("SELECT ZL_BREAKS FROM NIEOBECNOSCI"), "https://zl.test/breaks/1");
    EXPECT_EQ(Text("SELECT DNI_KAL FROM NIEOBECNOSCI"), "2");
    // The page's data are read again: it still shows the absence announced.
    EXPECT_TRUE(dni->isReadOnly());
}

class AbsencePageWithThePortal : public AbsencePage {
protected:
    // Turns the online portal on at each level the tests need: the system, the person and the
    // unit. SYMBOL is the person's identifier in the record sent out, and the "POR" entry is the
    // duty type that the test's duty refers to.
    void SetUp() override
    {
        AbsencePage::SetUp();
        Exec("UPDATE SYSTEMU_DANE SET WPORTALU = 'T'");
        Exec("UPDATE OSOBY SET WPORTALU = 'T', SYMBOL = 'AN1' WHERE KLUCZ = 601");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY, WPORTALU) VALUES "
             "(5, 'P', 'Poradnia', 'T', 'T', 'T')");
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
    }
    // One portal for the whole test: each link made by the replaced factory is built on it, so the
    // calls of several links collect in its wywolania.
    qel::test::PortalDyzurowFake portal;
};

TEST_F(AbsencePageWithThePortal, TheAbsenceIsAnnouncedLockedAndWithdrawn)
{
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, DNI_KAL) VALUES "
         "(910, 601, 0, 'UW', CURRENT_DATE, DATEADD(1 DAY TO CURRENT_DATE), 2)");
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr);
    auto* strona = f->findChild<TfrmNieobecnosciLekarzyPiel*>();
    ASSERT_NE(strona, nullptr);
    // The page creates its link through this factory, so it has to be replaced before the first
    // export. The unique_ptr hands the new link over to the page, while the portal behind it stays
    // with the fixture.
    strona->Publikacja().NowyTeleSerwer = [this] {
        return std::unique_ptr<TdmTeleSerwer>(new qel::test::PortalDyzurowPosrednik(portal));
    };
    DriverOkien d(f);
    ASSERT_TRUE(d.ClickCell("Rodzaj nieobecności", "Urlop wypoczynkowy"));
    auto* dni = f->findChild<QLineEdit*>("edDni");
    ASSERT_NE(dni, nullptr);
    // The state before the announcement is checked too; otherwise the lock found later could have
    // been there from the start.
    EXPECT_FALSE(dni->isReadOnly());
    EXPECT_EQ(d.Find("Usuń nieobecność z portalu telemedycznego"), nullptr);
    ASSERT_TRUE(d.Click("Eksportuj nieobecność do portalu telemedycznego"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions.back(), "Czy przekazać dane o nieobecności do portalu ?");
    EXPECT_EQ(interaction->infos.back(), "Nieobecność wpisano do portalu");
    // Fatal on purpose: the next check reads element 0, which must exist.
    ASSERT_EQ(portal.wywolania.size(), 1u);
    // The record carries the absence's own key, the person's symbol instead of key 601, the kind,
    // and the first and last day. An absence of 2 days ends on today + 1.
    EXPECT_EQ(portal.wywolania[0].dane,
              RekordNieobecnosciPortalu(910, "AN1", "UW", Today(), Today() + 1));
    // In this table WPORTALU holds the key given by the portal, not the 'T' flag it holds for
    // persons and units. The withdrawal below sends the same 9001 back as klucznieobecnosci.
    EXPECT_EQ(Text("SELECT WPORTALU FROM NIEOBECNOSCI"), "9001");
    // Announced: locked, and the list marks it.
    EXPECT_TRUE(dni->isReadOnly());
    auto* lista = f->findChild<TQelDBGrid*>("grdNieobecnosci");
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->model()->index(0, 0).data().toString().toStdString(), "P");
    ASSERT_TRUE(d.Click("Usuń nieobecność z portalu telemedycznego"));
    EXPECT_EQ(interaction->infos.back(), "Nieobecność usunięto z portalu");
    EXPECT_EQ(portal.wywolania.back().dane,
              (nlohmann::json{{"nieobecnoscwfirmie", "910"}, {"klucznieobecnosci", "9001"}}));
    // The key is cleared to NULL, and with it the lock goes: the same field can be edited again
    // without the window being reopened.
    EXPECT_EQ(Text("SELECT WPORTALU FROM NIEOBECNOSCI"), "null");
    EXPECT_FALSE(dni->isReadOnly());
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

TEST_F(AbsencePageWithThePortal, ADutyOfTheMonthIsSentFromTheListsMenu)
{
    // The cast to TIMESTAMP is needed because DATEADD returns the type of its operand, and a DATE
    // could not hold the 8:00 and 12:00 of the duty.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
         "LP_START, DOPORTALU) VALUES (920, 601, 0, 5, 'POR', DATEADD(8 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP)), "
         "DATEADD(12 HOUR TO CAST(CURRENT_DATE AS TIMESTAMP)), 15, 1, 1, 'T')");
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr);
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Miesięczny czas pracy"));
    auto* strona = f->findChild<TfrmMiesiecznyCzasPracyLekPiel*>();
    ASSERT_NE(strona, nullptr);
    strona->Publikacja().NowyTeleSerwer = [this] {
        return std::unique_ptr<TdmTeleSerwer>(new qel::test::PortalDyzurowPosrednik(portal));
    };
    DriverOkien m(strona);
    // The cell is looked up by its text, the day's number without a leading zero, and the menu
    // commands that follow work on the row selected here.
    ASSERT_TRUE(m.ClickCell("Dzień", QString::number(QDate::currentDate().day())));
    ASSERT_TRUE(m.ContextMenu("Dzień", "Eksport do portalu telemedycznego bieżącej pozycji"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions.back(), "Czy wysłać bieżący opis dyżuru do portalu ?");
    EXPECT_EQ(interaction->infos.back(), "Dyżur wpisano do portalu");
    EXPECT_EQ(Text("SELECT WPORTALU FROM DYZUR"), "7001");
    // Sent: the month's export passes it over.
    ASSERT_TRUE(m.ContextMenu("Dzień", "Eksport do portalu telemedycznego harmonogramu miesięcznego"));
    // The month's one duty already has its portal key, so nothing is sent and one is passed over.
    // This step must come before the withdrawal, which clears the key.
    EXPECT_EQ(interaction->infos.back(), "Wysłano : 0\n\rPominięto : 1");
    ASSERT_TRUE(m.ContextMenu("Dzień", "Usunięcie z portalu telemedycznego bieżącej pozycji"));
    EXPECT_EQ(interaction->infos.back(), "Dane w portalu usunięto");
    EXPECT_EQ(Text("SELECT WPORTALU FROM DYZUR"), "null");
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
}

} // namespace

// The desk's own portal link, with the firm's credentials of the program
// variables, against the service's fake: the absence reaches the service as
// the portal reads it and takes the portal's key.
class AbsencePageOnTheService : public AbsencePageWithThePortal {
protected:
    void SetUp() override
    {
        AbsencePageWithThePortal::SetUp();
        // The account has to agree with the login and password that the test writes to the program
        // variables.
        serwis.Konto("firma", "tajne-haslo");
        serwis.SprawdzajRekordyDyzurow();
        // The key differs from the 9001 of the recording fake, so the value stored at the end can
        // only have come from this service.
        serwis.Dodaj("PamietajNieobecnosc", {{"klucznieobecnosci", "9002"}});
        // SrodowiskoPortaluFirmy() gives access to a function object shared by the whole process.
        // The former one is kept for TearDown to put back; otherwise later tests would go on with
        // this fixture's certificate file.
        poprzednie_ = SrodowiskoPortaluFirmy();
        const std::string caFile = ca.CaFile();
        // The path is captured by value, so the function does not depend on the fixture's members.
        SrodowiskoPortaluFirmy() = [caFile](TQelProgram&) {
            SrodowiskoTele t;
            t.Tls.CaFile = caFile;
            return t;
        };
    }
    void TearDown() override
    {
        SrodowiskoPortaluFirmy() = poprzednie_;
        AbsencePageWithThePortal::TearDown();
    }
    qel::test::TestCa ca;
    // Built from ca, which must be declared before it: members are initialised in the order of
    // declaration and destroyed in reverse.
    qel::test::FakeTeleSerwis serwis{ca};
    std::function<SrodowiskoTele(TQelProgram&)> poprzednie_;
};

TEST_F(AbsencePageOnTheService, TheAbsenceIsAnnouncedThroughTheDesksPortalLink)
{
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, DNI_KAL) VALUES "
         "(911, 601, 0, 'UW', CURRENT_DATE, DATEADD(1 DAY TO CURRENT_DATE), 2)");
    TfrmCzasPracyLekarzyPiel* f = Otworz();
    ASSERT_NE(f, nullptr);
    // These settings are written with the window already open, and the export still uses them: the
    // link reads them when it is needed, not when the page is created. The factory is left alone
    // here, so the desk's own link does the work.
    TQelParamList& zmienne = TQelProgram::Current()->ProgramVariables(0);
    zmienne.WriteAsString("Telemedycyna", "SerwerTele", "127.0.0.1");
    zmienne.WriteAsInteger("Telemedycyna", "PortTele", serwis.Port());
    zmienne.WriteAsString("Telemedycyna", "Login", "firma");
    zmienne.WriteAsString("Telemedycyna", "Haslo", "tajne-haslo");
    DriverOkien d(f);
    ASSERT_TRUE(d.ClickCell("Rodzaj nieobecności", "Urlop wypoczynkowy"));
    ASSERT_TRUE(d.Click("Eksportuj nieobecność do portalu telemedycznego"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->infos.back(), "Nieobecność wpisano do portalu");
    // Writing the value out and parsing it again gives a plain json object, in which the order of
    // the keys does not matter for the comparison.
    EXPECT_EQ(nlohmann::json::parse(serwis.Ostatnie("PamietajNieobecnosc").at("nowa_nieobecnosc").dump()),
              RekordNieobecnosciPortalu(911, "AN1", "UW", Today(), Today() + 1));
    EXPECT_EQ(serwis.Naruszenia(), std::vector<std::string>{});
    EXPECT_EQ(Text("SELECT WPORTALU FROM NIEOBECNOSCI"), "9002");
    // The export must also close the session it opened at the service.
    EXPECT_EQ(serwis.OtwarteSesje(), 0u);
}

// The window's own booking-portal link, with the settings of the program
// variables, against the portal's fake: the doctor's page loads the person's
// doctor, the absence becomes a whole-day break per unit and day of the
// published duties, and is withdrawn; a duty removed from the month page
// takes its day's slots and sends the day's other duty again.
class AbsencePageOnTheBookingPortal : public AbsencePage {
protected:
    void SetUp() override
    {
        AbsencePage::SetUp();
        // The doctor's identifier at the portal is kept in the person's PRAWA; the window has to
        // read this same "202" back from there.
        Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = 601", {Variant(FakeZnanyLekarz::PrawaLekarza("202"))});
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (15, 'P', 'Poradnia', 'T', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (16, 'P', 'Pracownia', 'T', 'T')");
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
        // Today two duties in the first unit and one in the second, tomorrow
        // one in the first; each offers its address's service.
        Dyzur(930, 15, 0, 8, 10, 11);
        Dyzur(931, 15, 0, 10, 12, 12);
        Dyzur(932, 16, 0, 14, 16, 21);
        Dyzur(933, 15, 1, 8, 10, 11);
        // Its two days cover all four duties above, so each of them counts when the absence is
        // turned into breaks.
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, DNI_KAL) VALUES "
             "(940, 601, 0, 'UW', CURRENT_DATE, DATEADD(1 DAY TO CURRENT_DATE), 2)");
    }
    // Dyzur(931, 15, 0, 10, 12, 12) stores duty 931 in unit 15, today from 10:00 to 12:00, with
    // service 12. dzien is counted from today, and the hours from that day's midnight.
    void Dyzur(int klucz, int zaklad, int dzien, int od, int doGodziny, int usluga)
    {
        // Only integers are joined into the SQL text, so no quoting is needed. For dzien 1 and od
        // 8 the start becomes tomorrow's midnight plus 8 hours.
        const std::string d = "DATEADD(" + std::to_string(dzien) + " DAY TO CAST(CURRENT_DATE AS TIMESTAMP))";
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
             "LP_START, ZNANYLEKARZ) VALUES (?, 601, 0, ?, 'POR', DATEADD(" + std::to_string(od) + " HOUR TO " + d +
                 "), DATEADD(" + std::to_string(doGodziny) + " HOUR TO " + d + "), 20, 1, 1, ?)",
             {Variant(klucz), Variant(zaklad), Variant(usluga)});
    }
    TfrmCzasPracyLekarzyPiel* OtworzZPortalem()
    {
        // The settings go in before the window opens, since choosing the person there already
        // loads the doctor from the portal. The lambda may capture this, because Otworz calls it
        // before returning.
        return Otworz([this] {
            TQelParamList& zmienne = TQelProgram::Current()->ProgramVariables(0);
            zmienne.WriteAsString("ZnanyLekarz", "ZN_ClientId", fake.ClientId);
            zmienne.WriteAsString("ZnanyLekarz", "ZN_Secret", fake.Secret);
            zmienne.WriteAsString("ZnanyLekarz", "ZN_Facility", fake.Facility);
            zmienne.WriteAsString("ZnanyLekarz", "ZN_Url", fake.Base());
        });
    }
    // Method and path of the requests under the doctor's part (shortened to
    // "~"), in order.
    std::vector<std::string> Zapytania(const std::string& metoda) const
    {
        // rfind with position 0 tests whether the target starts with this prefix, so a path ending
        // in 202/addresses/303/breaks becomes "~addresses/303/breaks". Another target stays whole,
        // and a request to a wrong doctor or facility shows up in the comparison.
        const std::string lekarz = "/api/v3/integration/facilities/101/doctors/202/";
        std::vector<std::string> w;
        for (const FakeZnanyLekarz::Zapytanie& z : fake.Requests(metoda))
            w.push_back(z.method + " " + (z.target.rfind(lekarz, 0) == 0 ? "~" + z.target.substr(lekarz.size())
                                                                       : z.target));
        return w;
    }
    qel::test::TestCa ca;
    FakeZnanyLekarz fake{ca};
    // Comes last because it uses both members above, and so it is also destroyed first.
    qel::test::ZnanyLekarzNaFake polaczenie{ca, fake};
};

TEST_F(AbsencePageOnTheBookingPortal, TheAbsenceBecomesBreaksOfTheDoctorsAddressesAndIsWithdrawn)
{
    TfrmCzasPracyLekarzyPiel* f = OtworzZPortalem();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    ASSERT_NE(f->ModulZnanegoLekarza(), nullptr);
    EXPECT_EQ(f->ModulZnanegoLekarza()->DoctorId(), "202");
    // Each line pairs a portal address with a unit: 303 stands for unit 15 and 304 for unit 16.
    EXPECT_EQ(f->ZnanyLekarz()->Dozodory, "303=15\n304=16");
    DriverOkien d(f);
    ASSERT_TRUE(d.ClickCell("Rodzaj nieobecności", "Urlop wypoczynkowy"));
    ASSERT_TRUE(d.Click("Eksportuj nieobecność do Znanego Lekarza"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions.back(), "Czy przekazać dane o nieobecności do Znanego Lekarza ?");
    EXPECT_EQ(interaction->infos.back(), "Dane nieobecności wysłano do Znanego Lekarza");
    // Four duties give three breaks: 930 and 931 share a unit and a day and so share one break.
    // The order is by day, first today's two addresses and then tomorrow's one.
    EXPECT_EQ(Zapytania("POST"), (std::vector<std::string>{"POST ~addresses/303/breaks", "POST ~addresses/304/breaks",
                                                           "POST ~addresses/303/breaks"}));
    const std::vector<FakeZnanyLekarz::Zapytanie> przerwy = fake.Requests("POST");
    std::vector<std::pair<std::string, std::string>> tresci;
    std::vector<std::string> adresy;
    for (const FakeZnanyLekarz::Zapytanie& z : przerwy) {
        tresci.emplace_back("breakRequest", z.body);
        // Base() ends with a slash and the target begins with one, so one of them is dropped. The
        // result is the beginning of the location that the portal gives to a new break at this
        // address.
        adresy.push_back(fake.Base() + z.target.substr(1) + "/");
    }
    EXPECT_EQ(qel::test::BledySchematuZnanegoLekarza(tresci), "");
    ASSERT_EQ(przerwy.size(), 3u);
    // The third request is tomorrow's. The break runs from 00:01 to 23:59 of the same day, and its
    // description is the name of the kind, not its IDENT.
    EXPECT_EQ(nlohmann::json::parse(przerwy[2].body),
              (nlohmann::json{{"since", DateTimeToIsoUtc("+", ":", Today() + 1 + EncodeTime(0, 1, 0, 0))},
                              {"till", DateTimeToIsoUtc("+", ":", Today() + 1 + EncodeTime(23, 59, 0, 0))},
                              {"description", "Urlop wypoczynkowy"}}));
    // Each break's location recorded, one a line.
    const std::string zapisane = Text("SELECT ZL_BREAKS FROM NIEOBECNOSCI WHERE KLUCZ = 940");
    const std::vector<std::string> linie = SplitString(zapisane, "\n");
    ASSERT_EQ(linie.size(), 3u);
    // Only the beginning is compared, as the rest of the location is the identifier given by the
    // portal. The sizes checked above keep adresy[i] in range.
    for (std::size_t i = 0; i < linie.size(); ++i)
        EXPECT_EQ(linie[i].rfind(adresy[i], 0), 0u) << linie[i];
    auto* dni = f->findChild<QLineEdit*>("edDni");
    ASSERT_NE(dni, nullptr);
    EXPECT_TRUE(dni->isReadOnly());

    ASSERT_TRUE(d.Click("Usuń nieobecność ze Znanego Lekarza"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->infos.back(), "Dane nieobecności usunieto ze Znanego Lekarza");
    std::vector<std::string> usuniete;
    // Cuts the host off the stored location. Stepping back by one keeps the last slash of Base()
    // as the first character of the path, the form in which the fake records its targets.
    for (const std::string& l : linie)
        usuniete.push_back("DELETE " + l.substr(fake.Base().size() - 1));
    std::vector<std::string> wyslane;
    for (const FakeZnanyLekarz::Zapytanie& z : fake.Requests("DELETE"))
        wyslane.push_back("DELETE " + z.target);
    // Comparing the whole lists shows that each stored location is deleted once, in the order in
    // which it was recorded.
    EXPECT_EQ(wyslane, usuniete);
    EXPECT_EQ(Text("SELECT ZL_BREAKS FROM NIEOBECNOSCI WHERE KLUCZ = 940"), "null");
    EXPECT_FALSE(dni->isReadOnly());
}

// A new duty saved on the month page reaches the portal once stored: the
// portal refusing its slot then is told, and the duty stays saved without
// its service.
TEST_F(AbsencePageOnTheBookingPortal, ADutyThePortalRefusesAfterItsSaveStaysSavedWithoutItsService)
{
    // The window is opened while the portal still knows the doctor, so the services are loaded and
    // can be chosen; only the later save meets the refusal.
    TfrmCzasPracyLekarzyPiel* f = OtworzZPortalem();
    ASSERT_NE(f, nullptr);
    // From now on the portal does not know the doctor.
    fake.Doctors.clear();
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Miesięczny czas pracy"));
    auto* strona = f->findChild<TfrmMiesiecznyCzasPracyLekPiel*>();
    ASSERT_NE(strona, nullptr);
    DriverOkien m(strona);
    ASSERT_TRUE(m.ClickCell("Dzień", QString::number(QDate::currentDate().day())));
    ASSERT_TRUE(m.Click("&Nowa"));
    // A day of the month without the doctor's duties.
    const int dzien = QDate::currentDate().day() >= 3 ? 1 : QDate::currentDate().day() + 2;
    // The fixture's duties lie on today and tomorrow. From the 3rd on, day 1 is already past; on
    // the 1st or 2nd, today + 2 gives 3 or 4, which exists in every month.
    ASSERT_TRUE(m.Type("Dzień", QString::number(dzien)));
    ASSERT_TRUE(m.Choose("Znany lekarz", "Konsultacja"));
    std::string tytul, tekst;
    // Has to be arranged before the click on save, which does not return until the message window
    // is closed. The title and the text are copied out, because the window may be gone when they
    // are checked.
    qeltest::WhenModal([&](QWidget* w) {
        tytul = w->windowTitle().toStdString();
        if (auto* t = w->findChild<QPlainTextEdit*>())
            tekst = t->toPlainText().toStdString();
        EXPECT_TRUE(DriverOkien(w).Click("OK"));
    });
    ASSERT_TRUE(m.Click("&Zapisz"));
    // The refusal is told in the window above and not through the ordinary error messages, so this
    // list stays empty.
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(tytul, "Błędy zapisu do Znanego Lekarza");
    EXPECT_EQ(tekst.rfind("Błąd zapisu do znanego lekarza : ", 0), 0u) << tekst;
    // Its one slot went once, after the save, as the portal reads it.
    const std::vector<FakeZnanyLekarz::Zapytanie> wyslane = fake.Requests("PUT");
    ASSERT_EQ(wyslane.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(wyslane[0].body).at("slots").size(), 1u);
    EXPECT_EQ(qel::test::BledySchematuZnanegoLekarza({{"slotsRequest", wyslane[0].body}}), "");
    // The new duty's key is not known beforehand, so it is found by leaving out the fixture's
    // four. COUNT of a column skips NULLs: "1|0|" and the day mean one new duty, no service kept,
    // stored on the day typed.
    EXPECT_EQ(Text("SELECT COUNT(*) || '|' || COUNT(ZNANYLEKARZ) || '|' || EXTRACT(DAY FROM MIN(DATA_OD)) FROM DYZUR "
                   "WHERE KLUCZ NOT IN (930, 931, 932, 933)"),
              "1|0|" + std::to_string(dzien));
    EXPECT_EQ(Text("SELECT ZNANYLEKARZ FROM DYZUR WHERE KLUCZ = 930"), "11");
}

TEST_F(AbsencePageOnTheBookingPortal, ADutyRemovedFromTheMonthTakesItsDayAndResendsTheOther)
{
    TfrmCzasPracyLekarzyPiel* f = OtworzZPortalem();
    ASSERT_NE(f, nullptr);
    DriverOkien d(f);
    ASSERT_TRUE(d.Click("Miesięczny czas pracy"));
    auto* strona = f->findChild<TfrmMiesiecznyCzasPracyLekPiel*>();
    ASSERT_NE(strona, nullptr);
    DriverOkien m(strona);
    // Three duties carry today's number. The click lands on the first of them, 930, as the
    // services read at the end confirm.
    ASSERT_TRUE(m.ClickCell("Dzień", QString::number(QDate::currentDate().day())));
    ASSERT_TRUE(m.ContextMenu("Dzień", "Usuń ze Znanego Lekarza opis dyżuru"));
    EXPECT_EQ(interaction->errors, std::vector<std::string>{});
    EXPECT_EQ(interaction->questions.back(), "Czy usunąć opis dyżuru ze Znanego Lekarza ?");
    EXPECT_EQ(interaction->infos.back(), "Opis dyżuru w Znanym Lekarzu usunięty");
    // The portal's deletion works on a whole day of one address, so it also takes the slot of 931.
    // Address 304 is not touched, although 932 is on the same day.
    EXPECT_EQ(Zapytania("DELETE"),
              std::vector<std::string>{"DELETE ~addresses/303/slots/" + FormatDateTime("yyyy-mm-dd", Today())});
    const std::vector<FakeZnanyLekarz::Zapytanie> wyslane = fake.Requests("PUT");
    // Fatal, because the next lines read wyslane[0]; one request is also all that the remaining
    // duty needs.
    ASSERT_EQ(Zapytania("PUT"), std::vector<std::string>{"PUT ~addresses/303/slots"});
    EXPECT_EQ(qel::test::BledySchematuZnanegoLekarza({{"slotsRequest", wyslane[0].body}}), "");
    const nlohmann::json sloty = nlohmann::json::parse(wyslane[0].body).at("slots");
    // Of the two duties at this address only 931 is left: one slot starting at 10:00 with service
    // 12. A slot at 8:00 would mean that the removed duty had been sent back.
    ASSERT_EQ(sloty.size(), 1u);
    EXPECT_EQ(sloty[0]["start"], DateTimeToIsoUtc("+", ":", Today() + EncodeTime(10, 0, 0, 0)));
    EXPECT_EQ(sloty[0]["address_services"][0]["address_service_id"], "12");
    // Only the duty removed loses its service.
    std::vector<std::string> uslugi;
    // One query for each key keeps the results in a known order. 931 keeps its service because it
    // was sent again, 932 lies at another address and 933 on another day.
    for (int klucz : {930, 931, 932, 933})
        uslugi.push_back(Text("SELECT ZNANYLEKARZ FROM DYZUR WHERE KLUCZ = " + std::to_string(klucz)));
    EXPECT_EQ(uslugi, (std::vector<std::string>{"null", "12", "21", "11"}));
}
