// "Znany Lekarz" of the office's menu against the booking portal's fake: the
// receiving doctor's portal identity, the addresses with the units they
// stand for, the services and the free slots per day of the address chosen;
// a doctor chosen puts the person into editing, "Anuluj" takes it back. The
// bookings of the period are matched to the orders; one linked on the
// doctor's duty is handed back and its patient becomes current.
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelFirebird.h"
#include "QelParamList.h"
#include "dDataBase.h"
#include "fZNL_DaneLekarza.h"
#include "prgDozodor.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/FakeZnanyLekarz.h"
#include "support/ModulZnanegoLekarza.h"
#include "support/QtTestApp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace qel;
using qeltest::DriverOkien;

namespace {

// Calls UseOfficeScreen while the globals are initialised, ahead of the test bodies; the value it
// leaves is not read here.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// GoogleTest takes ownership of a registered environment and deletes it itself, so nothing here
// frees the pointer.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// An office session set up for the portal's fake. SetUp writes the portal settings and the
// doctor's portal identity straight into the database and then logs in again, so a test starts
// with a session that has read them. The tests open the window from the menu and compare what it
// shows with the fake and with the database.
class DaneLekarzaZNLDemo : public test::DemoOfficeTest {
protected:
    void SetUp() override
    {
        DemoOfficeTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so without this test the
        // lines below would go on with an office that was not set up.
        if (HasFatalFailure())
            return;
        // The installation's portal settings (the secret stored plain is still
        // read), read at the next login.
        TQelParamList zmienne(Value("SELECT FIRST 1 ZMIENNE FROM SYSTEMU_DANE").AsString());
        // The keys are changed inside the settings text read from the database and the whole text
        // is written back, which keeps the other settings of the installation as they were.
        zmienne.WriteAsString("ZnanyLekarz", "ZN_Facility", fake_.Facility);
        zmienne.WriteAsString("ZnanyLekarz", "ZN_ClientId", fake_.ClientId);
        zmienne.WriteAsString("ZnanyLekarz", "ZN_Secret", fake_.Secret);
        zmienne.WriteAsString("ZnanyLekarz", "ZN_Url", fake_.Base());
        Exec("UPDATE SYSTEMU_DANE SET ZMIENNE = ?", {Variant(zmienne.GetParamText())});
        lekarz_ = obj->IntOf("OsobaPrzyjmujaca");
        zaklad_ = obj->IntOf("Dozodor");
        ASSERT_GT(lekarz_, 0);
        ASSERT_GT(zaklad_, 0);
        TQelParamList prawa(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(lekarz_)}).AsString());
        // This identity becomes the doctor's part of the request paths, as in "/doctors/202/" of
        // the targets checked below.
        prawa.WriteAsString("ZnanyLekarz", "ZNL_Ident", "202");
        // The lowest unit key other than the session's own. The check after it stops the set-up if
        // the demonstration has no second unit to stand for the second address.
        drugi_ = Value("SELECT FIRST 1 KLUCZ FROM ZAKLADY WHERE KLUCZ <> ? ORDER BY KLUCZ", {Variant(zaklad_)}).AsInteger();
        ASSERT_GT(drugi_, 0);
        // One line per portal address in the form address=unit key. With unit keys 5 and 1 it
        // would read "303=5" and "304=1", which is why the window is expected to show the
        // session's unit beside the first address.
        prawa.WriteAsMemo("ZnanyLekarz", "ZNL_Dozodory",
                          "303=" + std::to_string(zaklad_) + "\n304=" + std::to_string(drugi_));
        Exec("UPDATE OSOBY SET PRAWA = ? WHERE KLUCZ = ?", {Variant(prawa.GetParamText()), Variant(lekarz_)});
        // Both updates have to be in the database by now, because the session opened by the next
        // login is the one the tests work with. The session object is then fetched again instead
        // of keeping the earlier pointer.
        ASSERT_TRUE(window->actLogout->Execute());
        ASSERT_TRUE(window->actLogin->Execute());
        obj = window->ObiektPrzychodni();
        ASSERT_TRUE(window->JestZnanyLekarz());
        // Pairs a unit key with a pointer to the member that receives its name. The names come
        // from the database, so the tests do not depend on what the demonstration calls its units.
        for (auto [klucz, nazwa] : {std::pair{zaklad_, &nazwaZakladu_}, std::pair{drugi_, &nazwaDrugiego_}})
            *nazwa = QString::fromStdString(
                Value("SELECT TRIM(NAZWA) FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)}).AsString());
    }

    // The order of these three members matters: the fake is built from the CA and the next member
    // from both, and they are destroyed in reverse order.
    qel::test::TestCa ca_;
    qel::test::FakeZnanyLekarz fake_{ca_};
    qel::test::ZnanyLekarzNaFake znl_{ca_, fake_};
    std::int64_t lekarz_ = 0;
    std::int64_t zaklad_ = 0;
    std::int64_t drugi_ = 0;
    QString nazwaZakladu_, nazwaDrugiego_;
};

// The displayed texts of one column, top to bottom. A null widget, one that is not an item view or
// one without a model gives the single row "(no list)", so a comparison with an empty list fails
// instead of passing by accident.
QStringList Wiersze(QWidget* lista, int kolumna)
{
    QStringList out;
    auto* widok = qobject_cast<QAbstractItemView*>(lista);
    if (!widok || !widok->model())
        return {QStringLiteral("(no list)")};
    for (int r = 0; r < widok->model()->rowCount(); ++r)
        out << widok->model()->index(r, kolumna).data().toString();
    return out;
}

TEST_F(DaneLekarzaZNLDemo, TheMenuOpensTheReceivingDoctorsPortalData)
{
    // Set inside the handler and checked at the end of the test, since the checks of the handler
    // would otherwise be skipped unnoticed if the window did not open.
    bool sprawdzono = false;
    // The handler is given before the menu is used, because the window is modal: the steps run
    // while it is open, and the handler closes it at the end so that the test can go on.
    qeltest::WhenModal([&](QWidget* okno) {
        sprawdzono = true;
        QApplication::processEvents();
        EXPECT_EQ(okno->windowTitle(), QStringLiteral("Dane lekarza w serwisie ZnanyLekarz"));
        EXPECT_EQ(qeltest::OffScreen(okno), QStringList{});
        DriverOkien d(okno);
        EXPECT_EQ(d.Text("Lekarz"), QStringLiteral("Kowalska Anna"));
        auto* f = qobject_cast<booking::TfrmZNL_DaneLekarza*>(okno);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->SaDaneZNL());
        EXPECT_TRUE(f->SaDaneDoktora());
        EXPECT_FALSE(okno->findChild<QLabel*>("lblBrakPolaczenia")->isVisible());
        QWidget* dozodory = d.Find("Znany lekarz");
        ASSERT_NE(dozodory, nullptr);
        EXPECT_EQ(Wiersze(dozodory, 0), (QStringList{"Gabinet 1", "Gabinet 2"}));
        EXPECT_EQ(Wiersze(dozodory, 1), (QStringList{nazwaZakladu_, nazwaDrugiego_}));
        EXPECT_TRUE(d.ClickCell("Znany lekarz", "Gabinet 1"));
        auto* lista = okno->findChild<QListWidget*>("lbSpecjalnosci");
        ASSERT_NE(lista, nullptr);
        // Reads the list widget afresh at each call, so the same check can be repeated after a
        // service is added or removed.
        auto uslugi = [lista] {
            QStringList out;
            for (int i = 0; i < lista->count(); ++i)
                out << lista->item(i)->text();
            return out;
        };
        EXPECT_EQ(uslugi(), (QStringList{"Konsultacja", "Kontrola"}));
        // A service added at the address and one removed, after the question.
        EXPECT_TRUE(d.Choose("Dodaj do specjalności", "Szczepienie"));
        EXPECT_TRUE(d.Click("Dodaj")) << Errors();
        // The new entry is listed as "Nowa", the name stored with identifier 902 further down, and
        // not under the caption that was picked in the box.
        EXPECT_EQ(uslugi(), (QStringList{"Konsultacja", "Kontrola", "Nowa"}));
        // The answer has to be ready before "Usuń" is clicked, as the question comes up during
        // that click.
        Answer({true}, true);
        EXPECT_TRUE(d.ClickItem("Kontrola"));
        EXPECT_TRUE(d.Click("Usuń")) << Errors();
        EXPECT_EQ(uslugi(), (QStringList{"Konsultacja", "Nowa"}));
        // The path joins the facility, the doctor's identity 202, the address 303 of the row
        // clicked above and the service 12, which is the removed "Kontrola".
        EXPECT_EQ(fake_.Requests("DELETE").back().target,
                  "/api/v3/integration/facilities/101/doctors/202/addresses/303/services/12");
        // The stored services are nested: the doctor's PRAWA text holds a memo that is itself a
        // parameter list, with one memo per unit key and lines of identifier=name in it. Reading
        // it from the database here shows that adding and removing were saved at once, without
        // "Zapisz".
        const TQelParamList zapisane(
            TQelParamList(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(lekarz_)}).AsString())
                .ReadAsMemo("ZnanyLekarz", "ZNL_Specjalnosci"));
        EXPECT_EQ(zapisane.ReadAsMemo(std::to_string(zaklad_)), "11=Konsultacja\n902=Nowa");
        // Nothing to save nor to hand back yet; a doctor chosen is an edit.
        auto przycisk = [okno](const char* nazwa) { return okno->findChild<QPushButton*>(nazwa); };
        EXPECT_FALSE(przycisk("btnZapisz")->isEnabled());
        EXPECT_TRUE(przycisk("btnKoniec")->isVisible());
        EXPECT_EQ(przycisk("btnKoniec")->text(), QStringLiteral("Pobierz"));
        EXPECT_FALSE(przycisk("btnKoniec")->isEnabled());
        // The free slots of the address for the period shown.
        fake_.FreeSlots = {"2027-01-04T09:00:00", "2027-01-04T09:20:00", "2027-01-04T10:00:00",
                           "2027-01-05T12:00:00"};
        EXPECT_TRUE(d.Click("Pobierz/odśwież dyżury i rezerwacje"));
        QWidget* dyzury = d.Find("Wolne");
        ASSERT_NE(dyzury, nullptr);
        // The four slots are grouped by day: 4 January has three, the earliest at 09:00, and 5
        // January has one at 12:00. So the columns are date, weekday, first free time and number
        // of slots. The dates are fixed, so the expected weekdays do not move with the day of the
        // run.
        EXPECT_EQ(Wiersze(dyzury, 0), (QStringList{"04-01-2027", "05-01-2027"}));
        EXPECT_EQ(Wiersze(dyzury, 1), (QStringList{"Pn", "Wt"}));
        EXPECT_EQ(Wiersze(dyzury, 2), (QStringList{"09:00", "12:00"}));
        EXPECT_EQ(Wiersze(dyzury, 3), (QStringList{"3", "1"}));
        // The slots, then the bookings of the same period.
        const std::vector<qel::test::FakeZnanyLekarz::Zapytanie> get = fake_.Requests("GET");
        // Guards the access to the last two requests below.
        ASSERT_GE(get.size(), 2u);
        // The period runs from today to eight days later, in UTC, with the plus sign and the colon
        // percent-encoded as they stand in the query string.
        const std::string okres =
            "start=" + DateTimeToIsoUtc("%2B", "%3A", Today()) + "&end=" + DateTimeToIsoUtc("%2B", "%3A", Today() + 8);
        EXPECT_EQ(get[get.size() - 2].target,
                  "/api/v3/integration/facilities/101/doctors/202/addresses/303/slots?" + okres);
        EXPECT_EQ(get.back().target, "/api/v3/integration/facilities/101/doctors/202/addresses/303/bookings?" + okres +
                                         "&with=booking.patient");
        // Another address: its slots are fetched anew.
        EXPECT_TRUE(d.ClickCell("Znany lekarz", "Gabinet 2"));
        // The rows of the first address must be gone after the change, although the fake still
        // holds its four slots.
        EXPECT_EQ(Wiersze(dyzury, 0), QStringList{});
        EXPECT_EQ(uslugi(), QStringList{"USG"});
        // The second doctor is added to the fake while the window is open, so "Odśwież" has to
        // come before the choice for the box to offer him.
        fake_.Doctors["203"] = {"Nowak", "Piotr"};
        EXPECT_TRUE(d.Click("Odśwież"));
        EXPECT_TRUE(d.Choose("Lekarz", "Nowak Piotr"));
        EXPECT_TRUE(d.Reachable(d.Find("Zapisz")));
        // Refreshing is blocked while the person is being edited and is possible again after
        // "Anuluj".
        EXPECT_FALSE(przycisk("btnOdswiez")->isEnabled());
        EXPECT_TRUE(d.Click("Anuluj"));
        EXPECT_EQ(d.Text("Lekarz"), QStringLiteral("Kowalska Anna"));
        EXPECT_TRUE(przycisk("btnOdswiez")->isEnabled());
        okno->close();
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Dozodor", "Znany Lekarz"})) << Errors();
    EXPECT_TRUE(sprawdzono);
    TQelParamList prawa(Value("SELECT PRAWA FROM OSOBY WHERE KLUCZ = ?", {Variant(lekarz_)}).AsString());
    // The doctor chosen and then cancelled had identity 203; the stored 202 shows that the choice
    // did not reach the database.
    EXPECT_EQ(prawa.ReadAsString("ZnanyLekarz", "ZNL_Ident", ""), "202");
}

// Four bookings are put into the fake and two duties into the database, then the window matches
// them. The three that are not cancelled take different ways: one is linked by its button, one
// gets a patient from the look-up and one a patient entered on the spot. The first is handed back
// last.
TEST_F(DaneLekarzaZNLDemo, ABookingLinkedOnTheDutyIsHandedBackToTheOffice)
{
    // A TDateTime counts days, so hours are divided by 24: this is today at 07:13, inside the duty
    // from 06:00 to 09:00 added below. The next one is tomorrow at 08:00.
    const TDateTime dzis = Today() + (7.0 + 13.0 / 60) / 24;
    const TDateTime jutro = Today() + 1 + 8.0 / 24;
    // Adds a booking of 20 minutes (20 of the 1440 minutes of a day) at address 303, made three
    // days ago. An empty pesel leaves the window without a number to identify the patient by.
    auto rezerwacja = [this](const char* id, TDateTime start, const char* nazwisko, const char* imie,
                             const char* pesel, const char* status) {
        qel::test::FakeZnanyLekarz::Rezerwacja r;
        r.id = id;
        r.address = "303";
        r.status = status;
        r.booked_at = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", Today() - 3);
        r.start_at = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", start);
        r.end_at = FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", start + 20.0 / 1440);
        r.surname = nazwisko;
        r.name = imie;
        r.nin = pesel;
        r.phone = "600100200";
        fake_.PortalBookings.push_back(r);
    };
    rezerwacja("801", dzis, "Nowak", "Ewa", "92071512346", "booked");
    rezerwacja("802", jutro, "Bez", "Numeru", "", "booked");
    // The cancelled booking is expected to be left out: four are added and three rows are checked.
    rezerwacja("803", dzis, "Odwolany", "Piotr", "", "canceled");
    rezerwacja("804", jutro + 40.0 / 1440, "Nowa", "Pacjentka", "", "booked");
    fake_.FreeSlots = {FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", jutro),
                       FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", jutro + 20.0 / 1440),
                       FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", jutro + 1 + 2.0 / 24)};
    // The key is one above the highest. The aggregate query gives one row even for an empty table,
    // where COALESCE makes the key 1.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, DATA_OD, DATA_DO) "
         "SELECT COALESCE(MAX(KLUCZ), 0) + 1, ?, ?, ?, ? FROM DYZUR",
         {Variant(lekarz_), Variant(zaklad_), Variant::FromDateTime(Today() + 6.0 / 24),
          Variant::FromDateTime(Today() + 9.0 / 24)});
    // Tomorrow's duty lasts from 07:00 to 10:00 and so covers the bookings at 08:00 and 08:40.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ZAKLAD, DATA_OD, DATA_DO) "
         "SELECT COALESCE(MAX(KLUCZ), 0) + 1, ?, ?, ?, ? FROM DYZUR",
         {Variant(lekarz_), Variant(zaklad_), Variant::FromDateTime(jutro - 1.0 / 24),
          Variant::FromDateTime(jutro + 2.0 / 24)});
    // The duty just inserted has the highest key, because its key was made as the maximum plus
    // one.
    const std::int64_t dyzurJutro = Value("SELECT MAX(KLUCZ) FROM DYZUR").AsInteger();
    // Declared outside the handler because it is compared with the current patient after the
    // window has closed.
    std::int64_t nowy = 0;
    bool sprawdzono = false;
    qeltest::WhenModal([&](QWidget* okno) {
        sprawdzono = true;
        QApplication::processEvents();
        DriverOkien d(okno);
        auto przycisk = [okno](const char* nazwa) { return okno->findChild<QPushButton*>(nazwa); };
        EXPECT_TRUE(d.ClickCell("Znany lekarz", "Gabinet 1"));
        EXPECT_TRUE(d.Click("Pobierz/odśwież dyżury i rezerwacje")) << Errors();
        QWidget* rezerwacje = d.Find("Na kiedy");
        ASSERT_NE(rezerwacje, nullptr);
        const QString brak = QStringLiteral("Brak rezerwacji w systemie");
        EXPECT_EQ(Wiersze(rezerwacje, 0), (QStringList{QString::fromStdString(FormatDateTime("dd-mm-yyyy", dzis)),
                                                       QString::fromStdString(FormatDateTime("dd-mm-yyyy", jutro)),
                                                       QString::fromStdString(FormatDateTime("dd-mm-yyyy", jutro))}));
        EXPECT_EQ(Wiersze(rezerwacje, 2), (QStringList{"07:13", "08:00", "08:40"}));
        EXPECT_EQ(Wiersze(rezerwacje, 3), (QStringList{"Nowak Ewa", "Bez Numeru", "Nowa Pacjentka"}));
        EXPECT_EQ(Wiersze(rezerwacje, 5), (QStringList{brak + ", dopisano pacjenta do systemu",
                                                       brak + ", niezidentyfikowany pacjent",
                                                       brak + ", niezidentyfikowany pacjent"}));
        // Fetching the bookings has already entered this patient, as the first row's remark says;
        // the key is looked up by the number given with booking 801.
        nowy = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '92071512346'").AsInteger();
        EXPECT_GT(nowy, 0);
        EXPECT_TRUE(d.ClickCell("Na kiedy", 0));
        EXPECT_EQ(d.Text("W systemie"), QStringLiteral("Nowak Ewa (92071512346)"));
        // Not yet an order: nothing to hand back.
        EXPECT_FALSE(przycisk("btnKoniec")->isEnabled());
        // The booking has its patient already, so entering a new one is not offered.
        EXPECT_FALSE(przycisk("btnNowyPacjent")->isEnabled());
        Answer({true}, true);
        EXPECT_TRUE(d.Click("Podłącz")) << Errors();
        // The four columns are joined into one text to be checked at once; a NULL in one of them
        // makes the whole text NULL, so a missing value fails the comparison too.
        EXPECT_EQ(Value("SELECT PACJENT || '|' || DO_KOGO || '|' || WYK_ZAKLAD || '|' || STAN FROM ZLECENIA "
                        "WHERE ZNANYLEKARZ = 801")
                      .AsString(),
                  std::to_string(nowy) + "|" + std::to_string(lekarz_) + "|" + std::to_string(zaklad_) + "|D");
        EXPECT_FALSE(przycisk("btnPodlaczRezerwacje")->isEnabled());
        EXPECT_TRUE(przycisk("btnKoniec")->isEnabled());
        EXPECT_EQ(qeltest::OffScreen(okno), QStringList{});
        EXPECT_TRUE(qeltest::SaveScreenshot(okno, QStringLiteral("frmZNL_DaneLekarza.png")));
        // Tomorrow's booking without a patient: a patient may be given, it
        // cannot be handed back, a double click does nothing.
        EXPECT_TRUE(d.ClickCell("Na kiedy", 1, true));
        EXPECT_TRUE(okno->isVisible());
        EXPECT_EQ(d.Text("Uwagi i błędy"), brak + ", niezidentyfikowany pacjent");
        EXPECT_FALSE(przycisk("btnKoniec")->isEnabled());
        EXPECT_TRUE(przycisk("btnPodlaczRezerwacje")->isEnabled());
        EXPECT_TRUE(przycisk("btnNowyPacjent")->isEnabled());
        EXPECT_TRUE(przycisk("btnSzukajPacjenta")->isEnabled());
        // "Szukaj": the patient chosen in the look-up; the booking is
        // linked on tomorrow's duty and given him.
        qeltest::WhenModal([&](QWidget* wybor) {
            DriverOkien w(wybor);
            EXPECT_EQ(wybor->windowTitle(), QStringLiteral("Wybór osoby"));
            EXPECT_TRUE(w.Type("Nazwisko i imię (+ ulica)", "Nowak Ewa"));
            EXPECT_TRUE(w.Key(Qt::Key_Return));
            EXPECT_TRUE(w.ClickCell("Nazwisko i imię", "Nowak Ewa"));
            EXPECT_TRUE(w.Click("Pobierz"));
        });
        EXPECT_TRUE(d.Click("Szukaj")) << Errors();
        // Choosing the patient also made the order, without a click on "Podłącz". The duty is
        // tomorrow's, whose hours contain the booking's 08:00, and not today's.
        EXPECT_EQ(Value("SELECT PACJENT || '|' || DYZUR FROM ZLECENIA WHERE ZNANYLEKARZ = 802").AsString(),
                  std::to_string(nowy) + "|" + std::to_string(dyzurJutro));
        EXPECT_EQ(d.Text("W systemie"), QStringLiteral("Nowak Ewa (92071512346)"));
        EXPECT_EQ(d.Text("Uwagi i błędy"), QString());
        EXPECT_FALSE(przycisk("btnSzukajPacjenta")->isEnabled());
        // Linked now, but to tomorrow's duty, so it still cannot be handed back, unlike booking
        // 801 on today's.
        EXPECT_FALSE(przycisk("btnKoniec")->isEnabled());
        // "Nowy": the patient form starts with the booking's data; the new
        // patient saved there is given to the booking.
        EXPECT_TRUE(d.ClickCell("Na kiedy", 2));
        QString nazwisko;
        qeltest::WhenModal([&](QWidget* karta) {
            DriverOkien k(karta);
            // Read before anything is typed, so the surname can only come from the booking. The
            // form is then completed with just the number the booking lacked.
            nazwisko = k.Text("Nazwisko");
            EXPECT_TRUE(k.Type("Pesel", "92071512360"));
            EXPECT_TRUE(k.Click("Zapisz")) << Errors();
            // The user closes the patient's card.
            karta->close();
        });
        EXPECT_TRUE(d.Click("Nowy")) << Errors();
        EXPECT_EQ(nazwisko, QStringLiteral("Nowa"));
        const std::int64_t trzeci = Value("SELECT KLUCZ FROM PACJENCI WHERE PESEL = '92071512360'").AsInteger();
        EXPECT_GT(trzeci, 0);
        EXPECT_EQ(Value("SELECT PACJENT FROM ZLECENIA WHERE ZNANYLEKARZ = 804").AsInteger(), trzeci);
        EXPECT_EQ(d.Text("W systemie"), QStringLiteral("Nowa Pacjentka (92071512360)"));
        // Back to the booking linked on today's duty. Its "Pobierz" ends the window's work, so
        // this handler has no close of its own.
        EXPECT_TRUE(d.ClickCell("Na kiedy", 0));
        EXPECT_TRUE(d.Click("Pobierz")) << Errors();
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Dozodor", "Znany Lekarz"})) << Errors();
    EXPECT_TRUE(sprawdzono);
    EXPECT_EQ(obj->dmPacjenci().KluczPacjenta(), nowy);
}

// The demonstration as it is made: its portal settings point where nothing
// answers; the window opens for the demo doctor and says plainly that the
// portal cannot be reached.
using DaneLekarzaZNLBezPortalu = test::DemoOfficeTest;

TEST_F(DaneLekarzaZNLBezPortalu, OnTheDemoTheWindowSaysThePortalCannotBeReached)
{
    // The portal counts as configured even though nothing answers at its address, so what follows
    // tests a failed connection and not a missing setting.
    ASSERT_TRUE(window->JestZnanyLekarz());
    bool sprawdzono = false;
    qeltest::WhenModal([&](QWidget* okno) {
        sprawdzono = true;
        QApplication::processEvents();
        EXPECT_EQ(okno->windowTitle(), QStringLiteral("Dane lekarza w serwisie ZnanyLekarz"));
        EXPECT_EQ(qeltest::OffScreen(okno), QStringList{});
        DriverOkien d(okno);
        EXPECT_TRUE(d.Reachable(d.Find("Brak połączenia serwisem")));
        // The failure is told once, as information, and the list of errors stays empty.
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Brak dostępu do serwisu Znanego Lekarza"});
        EXPECT_EQ(interaction->errors, std::vector<std::string>{});
        auto* f = qobject_cast<booking::TfrmZNL_DaneLekarza*>(okno);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->SaDaneZNL());
        // The doctor is still known, as the key comes from the office's session and not from the
        // portal.
        EXPECT_EQ(f->KluczOsoby(), obj->IntOf("OsobaPrzyjmujaca"));
        EXPECT_FALSE(okno->findChild<QPushButton*>("btnRezerwacje")->isEnabled());
        EXPECT_TRUE(qeltest::SaveScreenshot(okno, QStringLiteral("frmZNL_DaneLekarzaDemo.png")));
        okno->close();
    });
    DriverOkien d;
    ASSERT_TRUE(d.Menu({"Dozodor", "Znany Lekarz"})) << Errors();
    EXPECT_TRUE(sprawdzono);
}

} // namespace
