// The admission order dialog opened by name through the office program on
// the demonstration database: the window of days grown by the public
// holiday with the office's duties in it, the hours of a duty ticked through
// the slot marks, the device pages of a person working with a device, the
// first free term moving the window or its message, the basis of the booking
// with its payer and queue, its oncology stage from the installation's
// dictionary, the diagnosis and procedure picked through their look-ups, the
// patient's search by number, the procedures of a moved order, the reserve
// list and the booking of two marked hours.
#include "QelNiedostepne.h"
#include "oPrzychodniWtyczki.h"
#include "QelDialogs.h"
#include "QelProgram.h"
#include "dPacjenci.h"
#include "dZlecenia.h"
#include "dlgZleceniePrzyjecia.h"
#include "sProcedury.h"
#include "tSeekICD10.h"
#include "support/DozodorWindowTest.h"
#include "support/DriverOkien.h"
#include "support/QtTestApp.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPushButton>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>
#include <QToolButton>
#include <QLineEdit>
#include <QFocusEvent>

#include <gtest/gtest.h>

#include <tuple>

using namespace qel;

namespace {

// Only the initialiser's side effect matters here: it runs during static initialisation, before
// any test of this program starts and ahead of the environment below, as objects of one source
// file are initialised in the order they are written. The value itself is never read, hence
// maybe_unused.
[[maybe_unused]] const bool kScreen = qeltest::UseOfficeScreen();

// Google Test takes ownership of the environment, so nothing here may delete it. Registering it
// during static initialisation puts it in place before the test run, and its SetUp comes before
// the first test opens the database.
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new qel::test::UpdaterScriptsTemplate);

// A public holiday of the demo's calendar, days ahead of today.
bool Holiday(int days)
{
    // Day 0 is today. Any number of matching rows counts as one holiday, and no row gives 0, so a
    // day missing from the table is an ordinary day rather than an error. Each call opens and
    // commits a transaction of its own and therefore must not depend on uncommitted changes of a
    // caller.
    Transaction tr(dmDataBase()->Connection());
    const bool holiday = QueryValue(tr, "SELECT COUNT(*) FROM SWIETA WHERE TYP = 'S' AND CAST(DATA AS DATE) = ?",
                                    {Variant::FromDateTime(Today() + days)})
                             .AsInteger() > 0;
    tr.Commit();
    return holiday;
}

// The last day of the dialog's window from today: 13 days on and one more
// per public holiday among the 14 days from today.
int WindowEnd()
{
    // Only days 0 to 13 are looked at. With one holiday on day 5 the result is 14, with two it is
    // 15. A holiday on day 14 alone adds nothing and the result stays 13, because the added days
    // are not searched for further holidays.
    int holidays = 0;
    for (int i = 0; i < 14; ++i)
        holidays += Holiday(i) ? 1 : 0;
    return 13 + holidays;
}

// The demo's office duties: keys 1 to 21 on the working days ahead but the
// public holidays.
std::vector<std::int64_t> OfficeDuties(int fromDay, int toDay)
{
    // The number stored is both the duty's key and its distance from today in days, which is why
    // tests compare the result with keys and also pass it to addDays. Both ends of the range are
    // included. On a Friday, a range of 1 to 4 skips Saturday (1) and Sunday (2) and gives 3 and 4
    // when neither is a holiday. Nothing stops the range at 21, so callers must keep toDay within
    // the keys the demo has.
    std::vector<std::int64_t> out;
    for (int i = fromDay; i <= toDay; ++i)
        if (QDate::currentDate().addDays(i).dayOfWeek() <= 5 && !Holiday(i))
            out.push_back(i);
    return out;
}

// An outside form module taking the dialog's identifier; it keeps the value
// call back as a module would.
class FakeModul : public ZewnetrzneOprogramowanie {
public:
    // Calls are logged in the order they arrive, so one comparison of the whole list proves both
    // what was called and the sequence. The other field holds the function handed over on
    // attaching and is empty before that and after detaching.
    std::vector<std::string> dziennik;
    Wywolanie dane;
    // The first callback is moved into the field so that a test can question the dialog through it
    // while the dialog is open. The second callback, the pointer and the data object are not used.
    std::vector<std::string> Podlacz(const std::string& ident, void*, TQelOpenDataObject*, Wywolanie d,
                                     Wywolanie) override
    {
        dziennik.push_back("podlacz " + ident);
        dane = std::move(d);
        return {"AKCEPTACJAREZERWACJI"};
    }
    // The stored callback is dropped here, so the module cannot call back once the dialog has
    // detached it. A test must therefore ask its questions inside the dialog step.
    void Odlacz(const std::string& ident, void*) override
    {
        dziennik.push_back("odlacz " + ident);
        dane = nullptr;
    }
    // Calls are only recorded. The attaching test expects a log without such an entry, so an
    // unexpected call would make its comparison fail.
    void Wywolaj(const std::string& ident, const std::string& z, void*) override
    {
        dziennik.push_back("wywolaj " + ident + " " + z);
    }
};

// Shared ground for the tests of this dialog, also for those that work it through its window
// further down. Open runs a step inside the modal dialog, CurrentPatient picks whom it is for,
// Keys and Run read its list and its actions, and Count looks at what reached the database.
class ZleceniePrzyjecia : public test::DemoOfficeTest {
protected:
    // Opens the dialog by name and runs step inside it; then cancels it.
    void Open(std::int64_t unit, std::int64_t person, const std::function<void(TdlgZleceniePrzyjecia&)>& step,
              const std::string& kind = "R")
    {
        // The handler has to be set up before the dialog is executed, because that call returns
        // only when the dialog has closed. The flag shows that the handler met the right dialog;
        // without it a dialog that never opened would skip every check in the step and the test
        // would pass.
        bool shown = false;
        qeltest::WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<TdlgZleceniePrzyjecia*>(w);
            if (d) {
                shown = true;
                step(*d);
            }
            // Whatever dialog came up is closed, even one of another type, or the modal loop would
            // go on waiting. A failed ASSERT in the step leaves only the step, so this still runs.
            // It also follows a step that has accepted the dialog, which is why tests check
            // d.result() inside the step and not after Open.
            if (auto* dlg = qobject_cast<QDialog*>(w))
                dlg->reject();
        });
        // The dialog takes its arguments by position: unit, person, kind of booking. Person 0
        // means that nobody is chosen. The keys are narrowed to int, so they must fit in one. The
        // session object travels along as the parameter object.
        DialogOptions o;
        o.args = {Arg(static_cast<int>(unit)), Arg(static_cast<int>(person)), Arg(kind)};
        o.paramObject = obj;
        ExecuteDialogByName("TdlgZleceniePrzyjecia", o);
        EXPECT_TRUE(shown);
    }
    // The demo's first patient made current in the session.
    std::int64_t CurrentPatient()
    {
        // The lowest key is taken so that each test gets the same patient. This sets the patient
        // in the patients' data module only; the tests that go on to write an order also call
        // obj->SetPacjent with the key returned.
        Transaction tr(dmDataBase()->Connection());
        const std::int64_t k = QueryValue(tr, "SELECT MIN(KLUCZ) FROM PACJENCI").AsInteger();
        tr.Commit();
        obj->dmPacjenci().SetKluczPacjenta(k);
        return k;
    }
    // The patient's reserve-list entries.
    std::int64_t Count(std::int64_t patient)
    {
        // State 'E' marks a waiting entry, while a booked order has 'D', so bookings of the same
        // patient do not disturb this count. It covers all units and days, and finding 1 after one
        // entry also shows that there was none before.
        Transaction tr(dmDataBase()->Connection());
        const std::int64_t n =
            QueryValue(tr, "SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = ? AND STAN = 'E'", {Variant(patient)})
                .AsInteger();
        tr.Commit();
        return n;
    }
    static std::vector<std::int64_t> Keys(TdlgZleceniePrzyjecia& d)
    {
        // This walks the dialog's own data set and leaves its cursor at the end. A test that then
        // needs a certain duty as the current row has to place it, for example with
        // PokazWiersz(0). An empty list gives an empty vector.
        std::vector<std::int64_t> out;
        TQelClientDataSet& w = d.LokalnyWykazDyzorow;
        for (w.First(); !w.Eof(); w.Next())
            out.push_back(w.FieldByName("KLUCZ").AsInteger());
        return out;
    }
    static std::string Run(TQelCustomAction* a)
    {
        // An action that refuses does so by throwing, and the message becomes the result; an empty
        // string means that it went through. Comparing with "" thus prints the refusal when a test
        // fails, and the exception does not escape through the dialog's event loop.
        try {
            a->Execute();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
};

// Two ticks in one duty must become two orders joined as one series, with the dialog accepted and
// its result naming the first of them.
TEST_F(ZleceniePrzyjecia, TwoMarkedHoursBookTwoOrdersOfOneSeriesAndCloseTheDialog)
{
    const std::int64_t patient = CurrentPatient();
    obj->SetPacjent(patient);
    std::int64_t duty = 0;
    std::int64_t before = 0;
    {
        Transaction tr(dmDataBase()->Connection());
        // The highest key before the booking separates new orders from those the demo already has
        // for this patient and duty: later queries take only greater keys. COALESCE gives 0 when
        // the table is empty, as a NULL would make that comparison match nothing.
        before = QueryValue(tr, "SELECT COALESCE(MAX(KLUCZ), 0) FROM ZLECENIA").AsInteger();
        tr.Commit();
    }
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        d.PokazWiersz(0);
        duty = d.LokalnyWykazDyzorow.FieldByName("KLUCZ").AsInteger();
        d.Zaznaczenia().UstawIloscJednorazowo(1);
        // Indexes 4 and 5 lie beyond the two taken places at the start of the duty. With places of
        // 15 minutes from 08:00 they are 09:00 and 09:15.
        d.Kontrolka<QListWidget>("clbGodziny")->item(4)->setCheckState(Qt::Checked);
        d.Kontrolka<QListWidget>("clbGodziny")->item(5)->setCheckState(Qt::Checked);
        ASSERT_EQ(d.Kontrolka<QLabel>("lbZaznaczono")->text(), QString(" Zaznaczono: 2"));
        EXPECT_EQ(Run(d.Akcja("actRezerwacja")), "");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    Transaction tr(dmDataBase()->Connection());
    // One row answers several questions. Equal MIN and MAX of STAN mean that no order has another
    // state. One distinct KONTYNUACJA means that the series values present are the same. COUNT
    // over NR_KOLEJKI skips NULLs, so it counts only the orders that were given a queue number.
    Statement s(tr, "SELECT COUNT(*), COUNT(DISTINCT KONTYNUACJA), MIN(STAN), MAX(STAN), COUNT(NR_KOLEJKI) FROM "
                    "ZLECENIA WHERE PACJENT = ? AND DYZUR = ? AND KLUCZ > ?");
    s.SetParams({Variant(patient), Variant(duty), Variant(before)});
    ResultSet r = s.Open();
    ASSERT_TRUE(r.Next());
    EXPECT_EQ(std::make_tuple(r.Value(0).AsInteger(), r.Value(1).AsInteger(), r.Value(2).AsString(),
                              r.Value(3).AsString()),
              std::make_tuple(std::int64_t{2}, std::int64_t{1}, std::string("D"), std::string("D")));
    EXPECT_LE(r.Value(4).AsInteger(), 1) << "only the first order may be queued";
    r.Close();
    // Of the two new orders the lower key is the one reported to the caller, so whoever opened the
    // dialog gets the first order of the series.
    EXPECT_EQ(WynikKluczZlecenia,
              QueryValue(tr, "SELECT MIN(KLUCZ) FROM ZLECENIA WHERE PACJENT = ? AND DYZUR = ? AND KLUCZ > ?",
                         {Variant(patient), Variant(duty), Variant(before)})
                  .AsInteger());
    EXPECT_EQ(WynikDozodor, obj->Zaklad());
    tr.Commit();
}

// The hour is lost between the tick and the booking. The first attempt is rolled back, the user is
// asked, and Yes writes an order without a place number at the end of the duty.
TEST_F(ZleceniePrzyjecia, ASingleMarkTakenMeanwhileIsAskedAfterTheRollbackAndYesBooksTheEndOfTheQueue)
{
    const std::int64_t patient = CurrentPatient();
    obj->SetPacjent(patient);
    // The basis without its kind fails the NFZ referral checks: asked once,
    // before the first attempt only.
    Answer({true, true}, false);
    std::int64_t duty = 0;
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        d.PokazWiersz(0);
        duty = d.LokalnyWykazDyzorow.FieldByName("KLUCZ").AsInteger();
        d.Kontrolka<QListWidget>("clbGodziny")->item(2)->setCheckState(Qt::Checked);
        // The time is read after the tick, so the competing order inserted next takes exactly the
        // marked hour. It goes to the key after this patient's, which keeps it out of the final
        // count.
        const TDateTime marked = d.LokalnyWykazDyzorow.FieldByName("ZaznaczonaGodz").AsDateTime();
        // Another workstation takes the hour after it was marked.
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, DYZUR, NA_KIEDY, STAN, TYP) VALUES (GEN_ID(GEN_ZLECENIA, 1), ?, "
             "?, ?, 'D', 'B')",
             {Variant(patient + 1), Variant(duty), Variant::FromDateTime(marked)});
        // The action returns without an error although the hour is gone, since the conflict is put
        // as a question and not thrown. The work that follows may still sit in the event queue, so
        // events have to be processed before the questions are compared.
        EXPECT_EQ(Run(d.Akcja("actRezerwacja")), "");
        // The loop ends as soon as the dialog is accepted and gives up after five passes, so a
        // booking that never completes shows as a failed check and not as a test that hangs.
        for (int i = 0; i < 5 && d.result() != QDialog::Accepted; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(interaction->questions,
                  (std::vector<std::string>{"Dane skierowania zawierają błędy \n\rBrak podstawy udzielenia "
                                            "świadczenia\n\rCzy mimo to utworzyć zlecenie (-a) przyjęcia dla "
                                            "pacjenta ?",
                                            "Zaznaczony termin został w międzyczasie zajęty\n\rCzy zapisać na końcu "
                                            "kolejki ?\n\r(przy rezygnacji można odświeżyć grafik i spróbować "
                                            "ponownie)"}));
        for (int i = 0; i < 5 && d.result() != QDialog::Accepted; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(d.result(), QDialog::Accepted) << "booked again at the end of the queue";
    });
    Transaction tr(dmDataBase()->Connection());
    // An order at the end of the queue carries the duty's closing time and no place number: for a
    // duty from 08:00 to 12:00 it stands at 12:00 with LP_DYZURU NULL. An order in an ordinary
    // place would fail this condition.
    EXPECT_EQ(QueryValue(tr, "SELECT COUNT(*) FROM ZLECENIA Z JOIN DYZUR D ON D.KLUCZ = Z.DYZUR WHERE Z.PACJENT = ? "
                             "AND Z.DYZUR = ? AND Z.NA_KIEDY = D.DATA_DO AND Z.LP_DYZURU IS NULL",
                             {Variant(patient), Variant(duty)})
                  .AsInteger(),
              1);
    tr.Commit();
}

TEST_F(ZleceniePrzyjecia, TheOfficeDutiesOfFourteenDaysAndOneForTheHolidayWithTheirHoursMarked)
{
    CurrentPatient();
    // The office's list without a person chosen: only the doctor's rostered
    // duties, the nurse's generated month moved to another unit.
    Exec("UPDATE DYZUR SET ZAKLAD = (SELECT MIN(KLUCZ) FROM ZAKLADY WHERE KLUCZ <> ?) WHERE ZAKLAD = ? AND OSOBA <> ?",
         {Variant(obj->Zaklad()), Variant(obj->Zaklad()), Variant(obj->Osoba())});
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_EQ(d.windowTitle(), QString("Zlecenie przyjęcia do dozodoru - rezerwacja terminów"));
        EXPECT_EQ(d.Kontrolka<QLabel>("lbTyp")->text(), QString("Rejestracja"));
        EXPECT_EQ(d.Kontrolka<QDateEdit>("dtOd")->date(), QDate::currentDate());
        EXPECT_EQ(d.Kontrolka<QDateEdit>("dtDo")->date(), QDate::currentDate().addDays(WindowEnd()))
            << "13 days on and one per holiday";
        // The expected keys start from 1 and not 0, as the demo's duties begin tomorrow although
        // the window starts today.
        EXPECT_EQ(Keys(d), OfficeDuties(1, WindowEnd()));
        EXPECT_FALSE(d.TrybAparatow());
        EXPECT_TRUE(d.Kontrolka<QTabWidget>("pcStrony")->isTabVisible(0));
        EXPECT_FALSE(d.Kontrolka<QTabWidget>("pcStrony")->isTabVisible(1)) << "no person, no devices";
        // The day's name and the duty type's name from the program's lists.
        const char* const names[] = {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek"};
        // Qt counts Monday as 1 and the names start at index 0, hence the minus one. OfficeDuties
        // returns working days only, so the index stays within the five names.
        const int weekday = QDate::currentDate().addDays(OfficeDuties(1, WindowEnd()).front()).dayOfWeek();
        EXPECT_EQ(d.Kontrolka<QTableWidget>("grdDyzury")->item(0, 1)->text().toStdString(), names[weekday - 1]);
        EXPECT_EQ(d.Kontrolka<QTableWidget>("grdDyzury")->item(0, 3)->text(), QString("Porada"));
        // The first duty: 16 places of 15 minutes, the first two taken.
        d.PokazWiersz(0);
        ASSERT_EQ(d.Kontrolka<QListWidget>("clbGodziny")->count(), 16);
        // A taken place stays in the list but is disabled, so the indexes of the free places do
        // not shift: the first free one is index 2.
        EXPECT_EQ(d.Kontrolka<QListWidget>("clbGodziny")->item(0)->flags() & Qt::ItemIsEnabled, Qt::ItemFlags());
        EXPECT_EQ(d.Kontrolka<QListWidget>("clbGodziny")->item(1)->flags() & Qt::ItemIsEnabled, Qt::ItemFlags());
        EXPECT_EQ(d.Kontrolka<QLabel>("lbZaznaczono")->text(), QString(" Zaznaczono: 0"));
        EXPECT_FALSE(d.Akcja("actRezerwacja")->isEnabled()) << "nothing marked: the booking is not offered";
        d.Kontrolka<QListWidget>("clbGodziny")->item(2)->setCheckState(Qt::Checked);
        EXPECT_EQ(d.Kontrolka<QLabel>("lbZaznaczono")->text(), QString(" Zaznaczono: 1"));
        // The field is no count of marks. One tick at index 2 gives 3 here, the place counted from
        // one, while the label beside it says 1. Zero stands for a duty without a mark.
        EXPECT_EQ(d.LokalnyWykazDyzorow.FieldByName("Zaznaczone").AsInteger(), 3);
        // The last column of the grid must repeat the description held in the data set. Two empty
        // texts would also be equal, so the next check asks for a description that is not empty.
        EXPECT_EQ(d.Kontrolka<QTableWidget>("grdDyzury")
                      ->item(0, d.Kontrolka<QTableWidget>("grdDyzury")->columnCount() - 1)
                      ->text()
                      .toStdString(),
                  d.LokalnyWykazDyzorow.FieldByName("OpisZaznaczenia").AsString());
        EXPECT_FALSE(d.LokalnyWykazDyzorow.FieldByName("OpisZaznaczenia").AsString().empty());
        EXPECT_TRUE(d.Akcja("actRezerwacja")->isEnabled());
        qeltest::SaveScreenshot(&d, "dlgZleceniePrzyjecia.png");
        EXPECT_FALSE(d.Kontrolka<QPushButton>("btnDoRezerwy")->isVisibleTo(&d))
            << "the reserve list belongs to the registration desk";
        EXPECT_FALSE(d.Kontrolka<QToolButton>("btnSzukaj")->isVisibleTo(&d));
        // "Odznacz wszystko" and a reload leave no mark.
        d.Akcja("actOdznaczWszystko")->Execute();
        EXPECT_EQ(d.Kontrolka<QLabel>("lbZaznaczono")->text(), QString(" Zaznaczono: 0"));
        // A new mark is set first because the list has just been cleared; without it the reload
        // would have nothing to drop and the checks after it would prove nothing.
        d.Kontrolka<QListWidget>("clbGodziny")->item(3)->setCheckState(Qt::Checked);
        d.LoadData();
        EXPECT_EQ(d.Zaznaczenia().IloscZaznaczona(), 0);
        EXPECT_EQ(d.LokalnyWykazDyzorow.FieldByName("Zaznaczone").AsInteger(), 0);
    });
}

// Choosing a person who works with a device swaps the two pages: page 0 is hidden and page 1, with
// the devices, appears. The list of duties stays that of the office.
TEST_F(ZleceniePrzyjecia, APersonWithAnActiveDeviceGetsTheDevicePages)
{
    Open(obj->Zaklad(), obj->Osoba(), [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_TRUE(d.TrybAparatow());
        EXPECT_FALSE(d.Kontrolka<QTabWidget>("pcStrony")->isTabVisible(0));
        EXPECT_TRUE(d.Kontrolka<QTabWidget>("pcStrony")->isTabVisible(1));
        ASSERT_EQ(d.Kontrolka<QListWidget>("clbAparaty")->count(), 1);
        EXPECT_EQ(d.Kontrolka<QListWidget>("clbAparaty")->item(0)->text(), QString("Aparat USG"));
        EXPECT_EQ(Keys(d), OfficeDuties(1, WindowEnd()));
        d.Kontrolka<QTabWidget>("pcStrony")->setCurrentIndex(1);
        d.Kontrolka<QListWidget>("clbAparaty")->item(0)->setCheckState(Qt::Checked);
        // The tick in the list must reach the selection object under the same index, since that
        // object and not the widget is what is read here.
        EXPECT_TRUE(d.Zaznaczenia().Aparaty.at(0).wybrany);
        qeltest::SaveScreenshot(&d, "dlgZleceniePrzyjecia-aparaty.png");
    });
}

// The search has two outcomes: the window jumps to the day found, or a message comes and the
// window stays where it was.
TEST_F(ZleceniePrzyjecia, TheFirstFreeTermMovesTheWindowOrSaysThereIsNone)
{
    Open(obj->Zaklad(), obj->Osoba(), [&](TdlgZleceniePrzyjecia& d) {
        // From the day after the full second duty on.
        const std::vector<std::int64_t> duties = OfficeDuties(1, 21);
        ASSERT_GE(duties.size(), 3u);
        const int third = static_cast<int>(duties[2]);
        // The window starts on the second duty's day, which is full, so the search has to pass
        // over it. With today a Monday and no holidays the duties fall on days 1, 2 and 3: the
        // search starts from day 2 and must stop at day 3.
        d.Kontrolka<QDateEdit>("dtOd")->setDate(QDate::currentDate().addDays(duties[1]));
        d.Akcja("actPierwszaWolna")->Execute();
        EXPECT_EQ(d.Kontrolka<QDateEdit>("dtOd")->date(), QDate::currentDate().addDays(third));
        ASSERT_FALSE(Keys(d).empty());
        EXPECT_EQ(Keys(d).front(), third) << "the list reloaded from the found day";
        EXPECT_TRUE(interaction->infos.empty());
    });
    // No unit of the demo has this key, so no duty can be found. The message list is compared as a
    // whole, which works because the first dialog was checked to have left it empty.
    Open(999999, 0, [&](TdlgZleceniePrzyjecia& d) {
        const QDate od = d.Kontrolka<QDateEdit>("dtOd")->date();
        d.Akcja("actPierwszaWolna")->Execute();
        EXPECT_EQ(interaction->infos, std::vector<std::string>{"Nie znaleziono wolnego terminu"});
        EXPECT_EQ(d.Kontrolka<QDateEdit>("dtOd")->date(), od);
        EXPECT_TRUE(Keys(d).empty());
    });
}

TEST_F(ZleceniePrzyjecia, TheUnitButtonOnlyWhereTheUnitAllowsMovingAndThePersonMenuReloadsTheList)
{
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        // isHidden tells whether the button itself was hidden, whatever its parents do, so the
        // answer does not depend on which page or panel is showing.
        EXPECT_TRUE(d.Kontrolka<QPushButton>("btnZaklad")->isHidden());
        EXPECT_TRUE(d.Kontrolka<QMenu>("menuZakladow")->actions().isEmpty());
    });
    // The unit's settings are kept as INI text in one field, and this replaces all of them. It
    // must come before the second dialog is opened, whose button then appears.
    Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?",
         {Variant(std::string("[Domyslne]\r\nDopuszczacZmianeZakladuGrafiku=T\r\n")), Variant(obj->Zaklad())});
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_FALSE(d.Kontrolka<QPushButton>("btnZaklad")->isHidden());
        ASSERT_FALSE(d.Kontrolka<QMenu>("menuZakladow")->actions().isEmpty());
        const std::vector<std::int64_t> before = Keys(d);
        QAction* other = nullptr;
        // The unit shown on the button is also in the menu, and choosing it would change nothing.
        // The loop therefore looks for an entry with another text and keeps the last one it finds.
        for (QAction* a : d.Kontrolka<QMenu>("menuZakladow")->actions())
            if (a->text() != d.Kontrolka<QPushButton>("btnZaklad")->text())
                other = a;
        ASSERT_NE(other, nullptr) << "the demo's diagnostic room is a unit of the same group";
        other->trigger();
        EXPECT_EQ(d.Kontrolka<QPushButton>("btnZaklad")->text(), other->text());
        EXPECT_NE(d.ZakladWykonujacy(), obj->Zaklad());
        EXPECT_EQ(Keys(d), before) << "the executing unit changes, the listed duties stay";
        // The person menu: everyone, then the demo doctor with her device and
        // the practice's nurse.
        const QList<QAction*> people = d.Kontrolka<QMenu>("menuOsob")->actions();
        ASSERT_EQ(people.size(), 3);
        EXPECT_EQ(people[0]->text(), QString("Wszyscy"));
        EXPECT_EQ(people[2]->text(), QString("Wiśniewska Ewa"));
        // The mark is there to be lost: if it is gone after another person has been chosen, the
        // list really was loaded again.
        d.Kontrolka<QListWidget>("clbGodziny")->item(3)->setCheckState(Qt::Checked);
        const QString doctor = people[1]->text();
        people[1]->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(d.Kontrolka<QPushButton>("btnOsoba")->text(), doctor);
        EXPECT_TRUE(d.TrybAparatow());
        EXPECT_EQ(d.Zaznaczenia().IloscZaznaczona(), 0) << "the list reloaded";
        // Only her rostered duties (keys 1-21) stay; the nurse's generated
        // ones leave the list.
        std::vector<std::int64_t> hers;
        // The expected list is cut from the earlier one by key, so it follows the days and
        // holidays of the current date without working them out again.
        for (std::int64_t k : before)
            if (k <= 21)
                hers.push_back(k);
        EXPECT_EQ(Keys(d), hers);
        // This guards the test itself. Had the list held no duties of the nurse from the start,
        // the filter would remove nothing and the equality above would hold even if choosing a
        // person did nothing.
        EXPECT_NE(hers, before);
    });
}

TEST_F(ZleceniePrzyjecia, TheOutsideModuleIsAttachedAtTheEndOfInstallAndDetachedWithTheDialog)
{
    // The session gets a plain pointer to this local object, so the previous value has to be put
    // back before the test ends, or the session would be left pointing at a destroyed module. A
    // failed ASSERT inside the step does not skip that, because it leaves only the step.
    FakeModul modul;
    ZewnetrzneOprogramowanie* before = obj->Wtyczki;
    obj->Wtyczki = &modul;
    std::string unit;
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        ASSERT_NE(d.Modul(), nullptr);
        EXPECT_EQ(modul.dziennik, std::vector<std::string>{"podlacz ZLECENIEPRZYJECIA"});
        ASSERT_TRUE(modul.dane);
        // The question must be asked while the dialog is open, because detaching empties the
        // callback. The answer is kept outside and compared after the closing.
        unit = modul.dane("ZAKLADGRAFIKU", "[]");
    });
    obj->Wtyczki = before;
    EXPECT_EQ(unit, std::to_string(obj->Zaklad()));
    // The second entry has appeared by the time Open returns, so detaching belongs to the closing
    // of the dialog, and it happens once.
    EXPECT_EQ(modul.dziennik, (std::vector<std::string>{"podlacz ZLECENIEPRZYJECIA", "odlacz ZLECENIEPRZYJECIA"}));
}

TEST_F(ZleceniePrzyjecia, TheDaysOfTheWeekAndHoursNarrowTheListAtTheRefresh)
{
    Open(obj->Zaklad(), obj->Osoba(), [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_TRUE(d.Kontrolka<QWidget>("pnWarunek")->isHidden());
        d.Kontrolka<QCheckBox>("chWarunek")->setChecked(true);
        EXPECT_FALSE(d.Kontrolka<QWidget>("pnWarunek")->isHidden());
        ASSERT_EQ(d.Kontrolka<QListWidget>("clbDniTygodnia")->count(), 6);
        // The weekday of the first duty in the window is chosen, so the narrowed list cannot be
        // empty by accident. The six entries begin with Monday, hence day - 1: a Wednesday (3) is
        // item 2.
        const int day = QDate::currentDate().addDays(OfficeDuties(1, WindowEnd()).front()).dayOfWeek();
        d.Kontrolka<QListWidget>("clbDniTygodnia")->item(day - 1)->setCheckState(Qt::Checked);
        EXPECT_EQ(Keys(d), OfficeDuties(1, WindowEnd())) << "the conditions apply at the refresh";
        d.Akcja("actOdswiez")->Execute();
        std::vector<std::int64_t> expected;
        for (std::int64_t k : OfficeDuties(1, WindowEnd()))
            if (QDate::currentDate().addDays(k).dayOfWeek() == day)
                expected.push_back(k);
        EXPECT_EQ(Keys(d), expected);
        // Office hours 08:00-12:00 lie outside 13:00-15:00.
        d.Kontrolka<QCheckBox>("chWGodz")->setChecked(true);
        d.Kontrolka<QTimeEdit>("teOd")->setTime(QTime(13, 0));
        d.Kontrolka<QTimeEdit>("teDo")->setTime(QTime(15, 0));
        d.Akcja("actOdswiez")->Execute();
        EXPECT_EQ(Keys(d), std::vector<std::int64_t>{});
        // Only the outer condition is switched off, while the weekday and the hours beneath it
        // stay ticked. The full list coming back shows that these inner settings count only while
        // the outer box is ticked.
        d.Kontrolka<QCheckBox>("chWarunek")->setChecked(false);
        d.Akcja("actOdswiez")->Execute();
        EXPECT_EQ(Keys(d), OfficeDuties(1, WindowEnd())) << "a hidden condition holds nothing";
    });
}

TEST_F(ZleceniePrzyjecia, TheKindOfTheBookingNamedByItsLetter)
{
    // An empty letter is handled like 'R'. Each pair opens a dialog of its own, as the kind is an
    // argument given at opening.
    const std::pair<const char*, const char*> cases[] = {
        {"P", "Przeniesienie"}, {"Y", "Z rezerwy"}, {"R", "Rejestracja"}, {"", "Rejestracja"}};
    for (const auto& [kind, label] : cases)
        Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
            EXPECT_EQ(d.Kontrolka<QLabel>("lbTyp")->text().toStdString(), label) << kind;
        }, kind);
}

TEST_F(ZleceniePrzyjecia, ThePickersKeepFromBeforeTo)
{
    Open(obj->Zaklad(), obj->Osoba(), [&](TdlgZleceniePrzyjecia& d) {
        const QDate today = QDate::currentDate();
        // Day 20 lies past the usual end of the window, so the other picker has to give way: it
        // moves to one day after, 21. Moving the end back to 18 then pulls the start to 17. The
        // list follows each change at once, and over a weekend both it and the expected list are
        // simply empty.
        d.Kontrolka<QDateEdit>("dtOd")->setDate(today.addDays(20));
        EXPECT_EQ(d.Kontrolka<QDateEdit>("dtOd")->date(), today.addDays(20));
        EXPECT_EQ(d.Kontrolka<QDateEdit>("dtDo")->date(), today.addDays(21));
        EXPECT_EQ(Keys(d), OfficeDuties(20, 21));
        d.Kontrolka<QDateEdit>("dtDo")->setDate(today.addDays(18));
        EXPECT_EQ(d.Kontrolka<QDateEdit>("dtOd")->date(), today.addDays(17));
        EXPECT_EQ(d.Kontrolka<QDateEdit>("dtDo")->date(), today.addDays(18));
        EXPECT_EQ(Keys(d), OfficeDuties(17, 18));
    });
}

TEST_F(ZleceniePrzyjecia, MarkingTheWholeListSkipsTheFullDutyAndClearingEmptiesIt)
{
    CurrentPatient();
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        // The list is computed before marking so that the expected result does not come from the
        // dialog. It needs at least two duties, since the second is removed from it below.
        const std::vector<std::int64_t> duties = OfficeDuties(1, WindowEnd());
        d.Akcja("actZaznaczWszystko")->Execute();
        std::vector<std::int64_t> marked;
        TQelClientDataSet& w = d.LokalnyWykazDyzorow;
        for (w.First(); !w.Eof(); w.Next())
            if (w.FieldByName("Zaznaczone").AsInteger() != 0)
                marked.push_back(w.FieldByName("KLUCZ").AsInteger());
        std::vector<std::int64_t> expected = duties;
        expected.erase(expected.begin() + 1); // the second office duty is full
        EXPECT_EQ(marked, expected);
        // Marking everything takes one hour in each duty that has room, not all its free hours:
        // ten duties with one full give 9.
        EXPECT_EQ(d.Kontrolka<QLabel>("lbZaznaczono")->text().toStdString(),
                  " Zaznaczono: " + std::to_string(expected.size()));
        EXPECT_TRUE(d.Akcja("actRezerwacja")->isEnabled());
        d.Akcja("actOdznaczWszystko")->Execute();
        EXPECT_EQ(d.Kontrolka<QLabel>("lbZaznaczono")->text(), QString(" Zaznaczono: 0"));
        EXPECT_FALSE(d.Akcja("actRezerwacja")->isEnabled());
    });
}

// A ticked hour alone must not offer the booking. The tick is confirmed first, so that the
// disabled action can only be put down to the missing patient.
TEST_F(ZleceniePrzyjecia, WithoutAPatientNothingIsBooked)
{
    ASSERT_EQ(obj->dmPacjenci().KluczPacjenta(), 0) << "the office starts without a patient";
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        d.PokazWiersz(0);
        d.Kontrolka<QListWidget>("clbGodziny")->item(2)->setCheckState(Qt::Checked);
        EXPECT_EQ(d.Zaznaczenia().IloscZaznaczona(), 1);
        EXPECT_FALSE(d.Akcja("actRezerwacja")->isEnabled()) << "marked, but no patient";
        EXPECT_FALSE(d.Akcja("actNowaProcedura")->isEnabled());
    });
}

TEST_F(ZleceniePrzyjecia, TheBasisTakesThePayerOfTheDutyTypeAndTheDefaultQueue)
{
    // The office's duties are paid by the patient; the unit's visit type.
    Exec("UPDATE SLOWNIKI_PLACOWE SET PLATNIK = 'P' WHERE TYP = 'TDZ' AND IDENT = 'POR'");
    // The settings are written before the dialog opens, as the new basis takes its defaults at
    // that time. The visit type 3 set here comes back as TYPWIZYTY below.
    Exec("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?",
         {Variant(std::string("[Domyslne]\r\nTypWizyty=3\r\n")), Variant(obj->Zaklad())});
    CurrentPatient();
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        TQelClientDataSet& s = d.Podstawa().Skierowania;
        ASSERT_EQ(s.State(), TDataSetState::dsInsert);
        ASSERT_NE(d.DyzurStartowy(), nullptr);
        EXPECT_EQ(d.DyzurStartowy()->klucz, OfficeDuties(1, WindowEnd()).front());
        // The fields are compared as one list so that a failure prints them together. Payer 'P'
        // comes from the duty type changed above; with it the NFZ branch stays empty and the order
        // is kept out of the queue.
        EXPECT_EQ((std::vector<std::string>{s.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(),
                                            s.FieldByName("DOK_UBEZP_ODDZIAL_NFZ").AsString(),
                                            s.FieldByName("W_kolejce").AsString(), s.FieldByName("Przypadek").AsString(),
                                            s.FieldByName("TYPWIZYTY").AsString(),
                                            s.FieldByName("OPEROWANA_STRONA").AsString()}),
                  (std::vector<std::string>{"P", "", "N", "1", "3", "N"}));
        EXPECT_EQ(d.Kontrolka<QTabWidget>("pcDane")->tabText(0), QString("Dane zlecenia"));
        EXPECT_EQ(d.Kontrolka<QTabWidget>("pcDane")->tabText(1), QString("Procedury do wykonania"));
        EXPECT_FALSE(d.Kontrolka<QTabWidget>("pcDane")->isTabVisible(1)) << "an office: no procedures to perform";
        EXPECT_FALSE(d.Kontrolka<QLineEdit>("Numer")->isVisibleTo(&d)) << "the office books for its own patient";
    });
    // A diagnostic unit lists the procedures to perform.
    Exec("UPDATE ZAKLADY SET GRUPA = 'D' WHERE KLUCZ = ?", {Variant(obj->Zaklad())});
    Open(obj->Zaklad(), 0,
         [&](TdlgZleceniePrzyjecia &d) { EXPECT_TRUE(d.Kontrolka<QTabWidget>("pcDane")->isTabVisible(1)); });
}

TEST_F(ZleceniePrzyjecia, TheOncologyStageIsChosenFromTheInstallationsDictionary)
{
    TQelProgram* program = TQelProgram::Current();
    ASSERT_NE(program, nullptr);
    // Clear replaces what the dictionary held, so exactly two stages are offered. Each line is
    // key=text: the text is shown and the key is stored.
    program->SetDictionary("", "EtapKartyOnkologicznej", DictionaryLoadMode::Clear,
                           "1=Diagnostyka wstępna\n2=Diagnostyka pogłębiona");
    CurrentPatient();
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        TQelDBComboBox* c = d.Kontrolka<TQelDBComboBox>("cbEtapOnkologii");
        ASSERT_EQ(c->count(), 2);
        EXPECT_EQ((std::vector<QString>{c->itemText(0), c->itemText(1)}),
                  (std::vector<QString>{"Diagnostyka wstępna", "Diagnostyka pogłębiona"}));
        TQelClientDataSet& s = d.Podstawa().Skierowania;
        ASSERT_EQ(s.State(), TDataSetState::dsInsert);
        EXPECT_EQ(s.FieldByName("ONKOLOGIA_ETAP").AsString(), "");
        EXPECT_EQ(c->GetValue(), "") << "a new basis has no stage";
        c->setCurrentIndex(1);
        // What is stored is the key, neither the position nor the text: the second line, at index
        // 1, gives "2".
        EXPECT_EQ(s.FieldByName("ONKOLOGIA_ETAP").AsString(), "2");
        // The field shown back: a stage set on the basis selects its line.
        s.FieldByName("ONKOLOGIA_ETAP").SetAsString("1");
        EXPECT_EQ(c->GetValue(), "1");
        EXPECT_EQ(c->currentText(), QString("Diagnostyka wstępna"));
        // A stage added to the dictionary later is offered at once.
        program->SetDictionary("", "EtapKartyOnkologicznej", DictionaryLoadMode::Merge, "3=Leczenie");
        ASSERT_EQ(c->count(), 3);
        EXPECT_EQ(c->GetValue(), "1");
    });
}

TEST_F(ZleceniePrzyjecia, TheDiagnosisAndTheProcedureArePickedThroughTheirLookUps)
{
    CurrentPatient();
    Transaction tr(dmDataBase()->Connection());
    const std::string unitName =
        Trim(QueryValue(tr, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(obj->Zaklad())}).AsString());
    tr.Commit();
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        TQelClientDataSet& s = d.Podstawa().Skierowania;
        // The actions' enabled state depends on the data and is worked out again by this call, so
        // it has to come before the checks, here and again after the two choices have been made.
        d.ActionList()->UpdateFormState(true, false);
        ASSERT_TRUE(d.Akcja("actWyborChoroby")->isEnabled());
        ASSERT_TRUE(d.Akcja("actWyborProcedury")->isEnabled());
        EXPECT_FALSE(d.Akcja("actWyczyscChorobe")->isEnabled()) << "nothing to clear yet";

        // The code typed positions the tree; the code edit is cleared when
        // left, and the row under the cursor is what is taken.
        bool tree = false;
        // The look-up is modal within an already modal dialog, so its handler is set up before the
        // action is triggered. The flag set inside shows that the look-up really came up.
        qeltest::WhenModal([&](QWidget* w) {
            auto* look = qobject_cast<TtrSeekICD10*>(w);
            ASSERT_NE(look, nullptr);
            tree = true;
            EXPECT_EQ(look->windowTitle(), QString("Wybór rozpoznania ICD-10"));
            QTest::keyClicks(look->edKod, "J069");
            ASSERT_NE(look->Tree()->currentItem(), nullptr);
            // The focus-out event is sent straight to the edit, so the test does not depend on
            // which window the desktop has made active. Leaving the edit clears the typed code,
            // and the choice has to survive that.
            QFocusEvent left(QEvent::FocusOut, Qt::MouseFocusReason);
            QCoreApplication::sendEvent(look->edKod, &left);
            EXPECT_FALSE(look->edKod->text().contains("J06")) << "the code edit was left";
            look->actPobierz->trigger();
        });
        d.Akcja("actWyborChoroby")->trigger();
        EXPECT_TRUE(tree);
        // The typed text had no dot. The stored code has one, so it came from the dictionary's row
        // and not from the edit.
        EXPECT_EQ(s.FieldByName("CHOROBA").AsString(), "J06.9");
        const std::string diagnosis = s.FieldByName("OpisChoroby").AsString();
        EXPECT_FALSE(diagnosis.empty());
        EXPECT_EQ(d.Kontrolka<QLabel>("lbOpisChoroby")->text().toStdString(), diagnosis);

        // The procedure look-up of the executing unit; the second row taken.
        std::int64_t chosen = 0;
        std::string name;
        qeltest::WhenModal([&](QWidget* w) {
            auto* look = qobject_cast<TskProcedury*>(w);
            ASSERT_NE(look, nullptr);
            EXPECT_EQ(look->windowTitle(), QString("Wybór procedury"));
            EXPECT_EQ(look->cbDlaZakladu->text().toStdString(), unitName);
            EXPECT_TRUE(look->cbDlaZakladu->isChecked());
            TQelClientDataSet* ds = look->DataSet();
            ASSERT_NE(ds, nullptr);
            ASSERT_GE(look->Grid()->rowCount(), 2);
            // Grid rows count from 0 and records from 1, so row 1 is record 2. The second row is
            // used on purpose: a look-up that ignored the selection and took the first one would
            // be noticed.
            look->Grid()->selectRow(1);
            look->Pobierz();
            EXPECT_EQ(ds->RecNo(), 2);
            chosen = ds->FieldByName("KLUCZ").AsInteger();
            name = Trim(ds->FieldByName("NAZWA").AsString());
        });
        d.Akcja("actWyborProcedury")->trigger();
        ASSERT_GT(chosen, 0);
        EXPECT_EQ(s.FieldByName("PROCEDURA").AsInteger(), chosen);
        const std::string procedure = s.FieldByName("OpisProcedury").AsString();
        // The description may hold more than the name, so the name is searched for in it rather
        // than compared with it.
        EXPECT_NE(procedure.find(name), std::string::npos) << procedure;
        EXPECT_EQ(d.Kontrolka<QLabel>("lbOpisProcedury")->text().toStdString(), procedure);
        EXPECT_EQ(s.State(), TDataSetState::dsInsert) << "the basis stays open for the booking";

        // Both cleared by their buttons.
        d.ActionList()->UpdateFormState(true, false);
        ASSERT_TRUE(d.Akcja("actWyczyscChorobe")->isEnabled());
        ASSERT_TRUE(d.Akcja("actWyczyscProcedure")->isEnabled());
        // Clearing must empty both the stored code or key and the description beside it, or the
        // dialog would show a diagnosis that the basis no longer has.
        d.Akcja("actWyczyscChorobe")->trigger();
        d.Akcja("actWyczyscProcedure")->trigger();
        EXPECT_EQ((std::vector<std::string>{s.FieldByName("CHOROBA").AsString(), s.FieldByName("PROCEDURA").AsString(),
                                            d.Kontrolka<QLabel>("lbOpisChoroby")->text().toStdString(),
                                            d.Kontrolka<QLabel>("lbOpisProcedury")->text().toStdString()}),
                  (std::vector<std::string>{"", "", "", ""}));
    });
}

TEST_F(ZleceniePrzyjecia, AnUnknownPatientNumberIsToldAndChangesNothing)
{
    const std::int64_t patient = CurrentPatient();
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        const std::string before = d.Podstawa().Skierowania.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString();
        std::string message;
        // The exception is caught inside the step, as it must not travel through the event loop of
        // the modal dialog. An empty message afterwards would mean that the number was accepted.
        try {
            d.SzukajWgNumeru("987654321");
        } catch (const std::exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "Brak pacjenta o numerze 987654321");
        // The patient and the payer are compared with their values from before the search, so a
        // failed search may not leave the dialog half switched to somebody else.
        EXPECT_EQ(obj->dmPacjenci().KluczPacjenta(), patient);
        EXPECT_EQ(d.Podstawa().Skierowania.FieldByName("DOK_UBEZP_TYP_INSTYTUCJI").AsString(), before);
    });
}

TEST_F(ZleceniePrzyjecia, AMovedOrderBringsItsBasisAndProcedures)
{
    CurrentPatient();
    Transaction tr(dmDataBase()->Connection());
    // The order is taken from the first duty, and the two procedures are the lowest keys in use,
    // which makes their order predictable: the first at position 1, the second at position 2.
    const std::int64_t order =
        QueryValue(tr, "SELECT MIN(KLUCZ) FROM ZLECENIA WHERE DYZUR = (SELECT MIN(KLUCZ) FROM DYZUR)").AsInteger();
    const std::int64_t first = QueryValue(tr, "SELECT MIN(KLUCZ) FROM PROCEDURY").AsInteger();
    const std::int64_t second = QueryValue(tr, "SELECT MIN(KLUCZ) FROM PROCEDURY WHERE KLUCZ > ?", {Variant(first)})
                                    .AsInteger();
    tr.Commit();
    ASSERT_GT(second, 0);
    // The order gets values that can be recognised, so finding them in the new basis shows that
    // they were copied from it and are not defaults.
    Exec("UPDATE ZLECENIA SET TYPWIZYTY = '4', PODSTAWA = 'S', CHOROBA = 'J06' WHERE KLUCZ = ?", {Variant(order)});
    int position = 0;
    for (std::int64_t p : {first, second})
        Exec("INSERT INTO PROCEDURY_ZLECENIA (ZLECENIE, POZYCJA, PROCEDURA) VALUES (?, ?, ?)",
             {Variant(order), Variant(++position), Variant(p)});
    for (const char* kind : {"P", "Y"}) {
        // Both the current order and the order being moved are set again for each kind, so the
        // second dialog does not rely on what the first one left in the session.
        obj->dmZlecenia().SetKluczZlecenia(order);
        obj->FieldByName("PrzenoszoneZlecenie").SetAsInteger(order);
        Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
            std::vector<std::int64_t> procedures;
            TQelClientDataSet& p = d.Podstawa().Procedury;
            for (p.First(); !p.Eof(); p.Next())
                procedures.push_back(p.FieldByName("PROCEDURA").AsInteger());
            EXPECT_EQ(procedures, (std::vector<std::int64_t>{first, second})) << kind;
            TQelClientDataSet& s = d.Podstawa().Skierowania;
            EXPECT_EQ((std::vector<std::string>{s.FieldByName("TYPWIZYTY").AsString(),
                                                s.FieldByName("PODSTAWA").AsString(),
                                                s.FieldByName("CHOROBA").AsString()}),
                      (std::vector<std::string>{"4", "S", "J06"}))
                << kind;
            // A move and a booking from the reserve list share this state, and in it the entry
            // into the reserve list is closed.
            EXPECT_TRUE(d.GetFormState("PRZENIESIENIE"));
            EXPECT_FALSE(d.Akcja("actDoRezerwy")->isEnabled());
        }, kind);
    }
    // A registration starts afresh.
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_EQ(d.Podstawa().Procedury.RecordCount(), 0);
        EXPECT_FALSE(d.GetFormState("PRZENIESIENIE"));
    });
}

TEST_F(ZleceniePrzyjecia, TheRemarksBlinkWhileThePatientIsOpenAndStopWithTheDialog)
{
    Exec("UPDATE PACJENCI SET UWAGI = 'Alergia na penicylinę' WHERE KLUCZ = (SELECT MIN(KLUCZ) FROM PACJENCI)");
    CurrentPatient();
    std::string remarks;
    // The complete remarks are fetched through the same module and compared with the label. They
    // need not equal the single field written above, so the test only asks that they are not
    // empty.
    obj->dmPacjenci().KompletUwagPacjenta(remarks);
    ASSERT_FALSE(remarks.empty());
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_TRUE(d.Kontrolka<QTimer>("tmUwagi")->isActive());
        EXPECT_EQ(d.Kontrolka<QTimer>("tmUwagi")->interval(), 1200);
        // The ticks are made by hand, so nobody waits 1.2 seconds. No events are processed between
        // the calls, so the timer cannot add a tick of its own. The first tick shows the text and
        // the second clears it.
        d.TaktUwag();
        EXPECT_EQ(d.Kontrolka<QLabel>("LUwagi")->text().toStdString(), remarks);
        d.TaktUwag();
        EXPECT_EQ(d.Kontrolka<QLabel>("LUwagi")->text(), QString());
        // The dialog is closed here rather than by Open, because the state of the timer has to be
        // read while the dialog object still exists.
        d.reject();
        EXPECT_FALSE(d.Kontrolka<QTimer>("tmUwagi")->isActive()) << "no tick after the dialog closed";
    });
}

TEST_F(ZleceniePrzyjecia, TheRegistrationDeskPutsThePatientOnTheReserveListOnce)
{
    const std::int64_t patient = CurrentPatient();
    obj->SetPacjent(patient);
    // The session's state decides which buttons the dialog shows, so it is changed before the
    // opening. The old value is put back at the end.
    const std::string state = obj->State();
    obj->SetState("REJESTRACJAPRZYCHODNI");
    const QDate day = QDate::currentDate().addDays(20);
    bool accepted = false;
    qeltest::WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<TdlgZleceniePrzyjecia*>(w);
        if (!d)
            return;
        EXPECT_TRUE(d->Kontrolka<QPushButton>("btnDoRezerwy")->isVisibleTo(d));
        EXPECT_TRUE(d->Kontrolka<QLineEdit>("Numer")->isVisibleTo(d));
        EXPECT_TRUE(d->Akcja("actDoRezerwy")->isEnabled());
        d->Kontrolka<QDateEdit>("dtRezerwy")->setDate(day);
        EXPECT_EQ(Run(d->Akcja("actDoRezerwy")), "");
        // The result is read inside the handler, while the dialog exists. A dialog that was not
        // accepted is closed by hand, or the modal loop would not end.
        accepted = d->result() == QDialog::Accepted;
        if (!accepted)
            d->reject();
    });
    DialogOptions o;
    o.args = {Arg(static_cast<int>(obj->Zaklad())), Arg(0), Arg(std::string("R"))};
    o.paramObject = obj;
    ExecuteDialogByName("TdlgZleceniePrzyjecia", o);
    EXPECT_TRUE(accepted) << "the entry closes the dialog";
    Transaction tr(dmDataBase()->Connection());
    // The entry must match in everything the dialog decides: the waiting state, the executing
    // unit, the day chosen in the picker, the type and a payer. An entry with any of these wrong
    // gives 0.
    const std::int64_t waiting =
        QueryValue(tr, "SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = ? AND STAN = 'E' AND WYK_ZAKLAD = ? AND "
                       "NA_KIEDY = ? AND TYP = 'B' AND DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL",
                   {Variant(patient), Variant(obj->Zaklad()), Variant::FromDateTime(FromQDate(day))})
            .AsInteger();
    tr.Commit();
    EXPECT_EQ(waiting, 1);
    EXPECT_EQ(Count(patient), 1);
    // Again: refused, nothing written.
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        EXPECT_EQ(Run(d.Akcja("actDoRezerwy")), "Pacjent już jest wpisany na listę rezerwową");
        EXPECT_NE(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(Count(patient), 1) << "nothing more written";
    obj->SetState(state);
}

} // namespace

// As the doctor books a next visit: the dialog fits the office's screen,
// a free hour ticked and "OK" book it, "OK" without a tick says why and
// stays, Alt+R books as "Rezerwacja" does.
class RezerwacjaPrzezOkno : public ZleceniePrzyjecia {
protected:
    // The orders of the patient on the duty at the time.
    std::int64_t Orders(std::int64_t patient, std::int64_t duty, TDateTime when)
    {
        // The time must match exactly, so callers pass the value read from the dialog's data set
        // and not one they work out. An order moved to the end of the duty is not counted.
        Transaction tr(dmDataBase()->Connection());
        const std::int64_t n =
            QueryValue(tr, "SELECT COUNT(*) FROM ZLECENIA WHERE PACJENT = ? AND DYZUR = ? AND NA_KIEDY = ? AND "
                           "STAN = 'D'",
                       {Variant(patient), Variant(duty), Variant::FromDateTime(when)})
                .AsInteger();
        tr.Commit();
        return n;
    }
    // The first duty's third hour (its first two are taken) ticked in the
    // dialog; its duty key and time.
    void TickThirdHour(TdlgZleceniePrzyjecia& d, std::int64_t& duty, TDateTime& when)
    {
        // Here the duty and hour are chosen through what the window shows, a click on the cell and
        // a tick by the hour's text, not through the widgets' own calls. The results are read
        // after each of these, since the fields follow the current row and its mark. A failed
        // ASSERT returns only from this method, and the caller goes on with a duty of 0.
        qeltest::DriverOkien driver(&d);
        ASSERT_TRUE(driver.ClickCell("Data", 0));
        duty = d.LokalnyWykazDyzorow.FieldByName("KLUCZ").AsInteger();
        const QString hour = d.Kontrolka<QListWidget>("clbGodziny")->item(2)->text();
        ASSERT_TRUE(driver.TickItem(hour));
        when = d.LokalnyWykazDyzorow.FieldByName("ZaznaczonaGodz").AsDateTime();
    }
};

TEST_F(RezerwacjaPrzezOkno, FitsTheScreenAndOkBooksTheTickedHour)
{
    const std::int64_t patient = CurrentPatient();
    obj->SetPacjent(patient);
    std::int64_t duty = 0;
    TDateTime when = 0;
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        // OffScreen returns the names of what does not fit, so a failure lists them. The check
        // comes before any click, since a button outside the screen could not be used by hand.
        EXPECT_EQ(qeltest::OffScreen(&d), QStringList());
        TickThirdHour(d, duty, when);
        qeltest::DriverOkien driver(&d);
        EXPECT_TRUE(driver.Reachable(d.findChild<QPushButton*>("btnRezerwacja")));
        ASSERT_TRUE(driver.Click("OK"));
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(interaction->errors, std::vector<std::string>());
    EXPECT_EQ(Orders(patient, duty, when), 1);
}

TEST_F(RezerwacjaPrzezOkno, OkWithoutATickedHourSaysWhyAndStays)
{
    // The patient is set so that the missing hour is the only thing left to complain about; the
    // message is compared with the dialog's own constant.
    obj->SetPacjent(CurrentPatient());
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        qeltest::DriverOkien driver(&d);
        ASSERT_TRUE(driver.Click("OK"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(interaction->errors, std::vector<std::string>{TdlgZleceniePrzyjecia::kBrakTerminu});
    });
}

TEST_F(RezerwacjaPrzezOkno, AltRBooksTheTickedHour)
{
    const std::int64_t patient = CurrentPatient();
    obj->SetPacjent(patient);
    std::int64_t duty = 0;
    TDateTime when = 0;
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        TickThirdHour(d, duty, when);
        qeltest::DriverOkien driver(&d);
        // The shortcut goes through the window like a real key press, so this fails if the letter
        // is lost from the button's caption or taken by another control.
        ASSERT_TRUE(driver.Key(Qt::Key_R, Qt::AltModifier));
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(Orders(patient, duty, when), 1);
}

// Two desks tick the same hour; the other desk books it first. This desk's
// "OK" is told the hour was taken and, answered No, books nothing: the
// hour holds one order.
TEST_F(RezerwacjaPrzezOkno, TwoDesksOneHourTheSecondIsTold)
{
    const std::int64_t patient = CurrentPatient();
    obj->SetPacjent(patient);
    // The answers are used in order: Yes to the errors in the referral data, then No to a place at
    // the end of the queue. The second answer is what separates this from the earlier test of a
    // lost hour, where Yes books.
    Answer({true, false}, false);
    std::int64_t duty = 0;
    TDateTime when = 0;
    Open(obj->Zaklad(), 0, [&](TdlgZleceniePrzyjecia& d) {
        TickThirdHour(d, duty, when);
        {
            // The other desk: its own connection, the slot taken and committed.
            Connection other(dmDataBase()->Connection().Options());
            other.Connect();
            Transaction tr(other);
            // The times are fractions of a day, so 1.0 / 1440 is one minute, and the two last
            // times lie one minute either side of the hour. The order is for the key after this
            // patient's, so the two desks can be told apart later.
            const std::int64_t key =
                QueryValue(tr, "SELECT ZLECENIE FROM REZERWACJA_WIZYTY(?, ?, NULL, NULL, ?, 1, ?, ?, 1, "
                               "CURRENT_TIMESTAMP)",
                           {Variant(duty), Variant(patient + 1), Variant::FromDateTime(when),
                            Variant::FromDateTime(when - 1.0 / 1440),
                            Variant::FromDateTime(when + 1.0 / 1440)})
                    .AsInteger();
            ASSERT_GT(key, 0);
            // The commit has to come before this desk's "OK": until then the other connection's
            // order is invisible to it, and the two would compete for the hour instead of one
            // finding it taken.
            tr.Commit();
        }
        qeltest::DriverOkien driver(&d);
        ASSERT_TRUE(driver.Click("OK"));
        // The question comes after the failed attempt has been rolled back, by way of the event
        // queue, so a few passes are needed before the dialog's state says anything.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(d.isVisible()) << "nothing booked: the dialog stays";
    });
    ASSERT_FALSE(interaction->questions.empty());
    // The referral question comes earlier in the list, so the last one is compared. The two counts
    // that follow show whose order holds the hour: none for this patient, one for the other.
    EXPECT_EQ(interaction->questions.back(), TZapisRezerwacji::kZajetyPytanie);
    EXPECT_EQ(Orders(patient, duty, when), 0);
    EXPECT_EQ(Orders(patient + 1, duty, when), 1);
}
