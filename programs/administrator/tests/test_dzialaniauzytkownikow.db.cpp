// The sessions, locks and trail as the administrator reads and cleans them,
// on a database made by the updater's scripts: the trail's filters, the
// details of a row, the recent-report rule, the deletion of old trail rows
// (moved back to the protected days, leaving its own row, counted by the
// inactivity block), a session's deletion and the locks' deletions with
// locks taken by real connections.
#include "dDzialaniaUzytkownikow.h"

#include "QelDates.h"
#include "QelFirebird.h"
#include "QelLogin.h"
#include "QelParamList.h"
#include "QelSessions.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Runs TdmDzialaniaUzytkownikow on a database made afresh for each test of the fixture. The
// helpers write rows of SLAD, PRACUJACY and ZASOBY and commit them at once, the module lists or
// deletes them, and the lists are reduced to keys or short texts for comparison. The dictionaries
// in this text turn the stored one-letter codes into descriptions. Filters and listings use fixed
// dates in December 2026, while deletion and the inactivity block are tested with dates counted
// from today, because the protected days and the idle limit are measured from the present.
const char* kSlowniki = "[SladuTyp]\nO=Otwarcie bazy danych\nZ=Zamkniecie bazy danych\nD=Usuwanie rekordu pliku\n"
                        "U=Inne\n[SladuKod]\nP=Poprawne\nB=Błędne\n[PracujacegoTyp]\nO=Otwarcie bazy\n"
                        "W=Edycja danych pacjenta\n";

// A TDateTime counts days, with the time of day as the fraction, so a date and a time can simply
// be added.
TDateTime Chwila(int dzien, int godzina, int minuta, int sekunda = 0)
{
    return EncodeDate(2026, 12, dzien) + EncodeTime(godzina, minuta, sekunda, 0);
}

class DzialaniaUzytkownikowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The people, the unit and the dictionaries are in place before the module is made, so its
        // lists can show names and texts from the first call.
        test::TempDatabaseOptions o;
        o.schema = test::DbSchema::Main;
        db_ = std::make_unique<test::TempDatabase>(test::DbTarget::Embedded, o);
        parametry_.SetParamText(kSlowniki);
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, CZYUZYTKOWNIK) VALUES (101, 'Nowak', 'Anna', 'ANOWAK', 'T')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, NAZWA, CZYUZYTKOWNIK) VALUES (102, 'Kowal', 'Jan', 'JKOWAL', 'T')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (103, 'Pacjent', 'Piotr')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (14, 'Poradnia ogólna', 'P')");
        dm_ = std::make_unique<TdmDzialaniaUzytkownikow>(db_->Db(), parametry_);
    }
    // Commits right away, because the module and the read helpers work in transactions of their
    // own.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db_->Db());
        ExecuteSql(tr, sql, params);
        tr.Commit();
    }
    Variant Value(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        Variant v = QueryValue(tr, sql, params);
        tr.Commit();
        return v;
    }
    // A unit of 0 is written as NULL, so such a row is listed without a unit's name.
    void Slad(int klucz, int osoba, TDateTime otwarcie, TDateTime czas, const char* typ, const char* kod,
              const std::string& info, int zaklad = 0)
    {
        Exec("INSERT INTO SLAD (KLUCZ, OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD, PROGRAMUID, ZAKLADUKLUCZ, INFO) "
             "VALUES (?, ?, ?, ?, ?, ?, 'DOZODOR', ?, ?)",
             {Variant(klucz), Variant(osoba), Variant::FromDateTime(otwarcie), Variant::FromDateTime(czas),
              Variant(typ), Variant(kod), zaklad ? Variant(zaklad) : Variant(), Variant(info)});
    }
    // Derives two times from the opening: the work's start one hour later and the last report two
    // hours later, so a session opened at 7:00 has 8:00 and 9:00. The resources text is the same
    // for each session and has nothing to do with the rows of ZASOBY.
    void Pracujacy(int id, int osoba, const char* nazwa, TDateTime otwarcie, const char* dzialanie)
    {
        Exec("INSERT INTO PRACUJACY (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, OSOBYNAZWA, KOMPUTER, PROGRAMUID, "
             "DZIALANIE, CZAS, ODSWIEZANO, ZAKLADUKLUCZ, ZASOBY) VALUES (?, ?, ?, ?, 'GABINET1', 'DOZODOR', ?, ?, ?, 14, "
             "'PACJENT.7')",
             {Variant(osoba), Variant::FromDateTime(otwarcie), Variant(id), Variant(nazwa), Variant(dzialanie),
              Variant::FromDateTime(otwarcie + 1.0 / 24), Variant::FromDateTime(otwarcie + 2.0 / 24)});
    }
    void Zasob(int id, int osoba, const char* zasob, const char* tryb)
    {
        Exec("INSERT INTO ZASOBY (ZASOB, OSOBA, IDPOLACZENIA, TRYB, ILOSC) VALUES (?, ?, ?, ?, 1)",
             {Variant(zasob), Variant(osoba), Variant(id), Variant(tryb)});
    }
    // Gives the keys in the order of the list: newest first by default, oldest first with rosnaco.
    std::vector<int> Klucze(const FiltrSladu& f, bool rosnaco = false)
    {
        std::vector<int> out;
        for (const auto& s : dm_->SladOtworz(f, rosnaco))
            out.push_back(s.klucz);
        return out;
    }
    // Joins the connection and the resource, as in 11:PACJENT.7, so that one comparison covers
    // both the owner and the order.
    std::vector<std::string> Zasoby()
    {
        std::vector<std::string> out;
        for (const auto& z : dm_->ZasobyOtworz())
            out.push_back(std::to_string(z.idPolaczenia) + ":" + z.zasob);
        return out;
    }
    std::vector<int> Sesje()
    {
        std::vector<int> out;
        for (const auto& p : dm_->PracujacyOtworz())
            out.push_back(p.idPolaczenia);
        return out;
    }

    // Members are destroyed in reverse order, so the module goes before the parameters and the
    // database it was made from.
    std::unique_ptr<test::TempDatabase> db_;
    TQelParamList parametry_;
    std::unique_ptr<TdmDzialaniaUzytkownikow> dm_;
};

TEST_F(DzialaniaUzytkownikowTest, TheTrailFollowsEveryFilterAndDropsAnEmptyBound)
{
    // Rows 1 and 2 have the same user and opening time and differ in CZAS, which puts 2 before 1
    // in the newest-first list and keeps their details apart.
    Slad(1, 101, Chwila(1, 8, 0), Chwila(1, 8, 0), "O", "P", "otwarcie", 14);
    Slad(2, 101, Chwila(1, 8, 0), Chwila(1, 9, 30), "D", "P", "usunięto wizytę 7");
    Slad(3, 102, Chwila(10, 10, 0), Chwila(10, 10, 0), "O", "B", "złe hasło");
    Slad(4, 102, Chwila(20, 7, 0), Chwila(20, 7, 5), "U", "P", "inne");
    Slad(5, 101, Chwila(20, 23, 59, 59), Chwila(20, 23, 59, 59), "Z", "P", "zamknięcie");

    // The filter's values are action, correctness, user, first day and last day; an empty text or
    // 0 leaves that condition out.
    struct Przypadek {
        const char* opis;
        FiltrSladu filtr;
        std::vector<int> klucze;
    };
    // The last day counts whole: up to the 20th keeps row 5 from 23:59:59, while up to the 19th
    // drops row 4 from 7:00 on the 20th. With the 10th as both bounds, just that day's row 3 is
    // left.
    const TDateTime d10 = EncodeDate(2026, 12, 10), d19 = EncodeDate(2026, 12, 19), d20 = EncodeDate(2026, 12, 20);
    const Przypadek przypadki[] = {
        {"no filter", {}, {5, 4, 3, 2, 1}},
        {"action", {"O", "", 0, 0, 0}, {3, 1}},
        {"correctness", {"", "B", 0, 0, 0}, {3}},
        {"user", {"", "", 101, 0, 0}, {5, 2, 1}},
        {"from only", {"", "", 0, d10, 0}, {5, 4, 3}},
        {"to the end of the day", {"", "", 0, 0, d20}, {5, 4, 3, 2, 1}},
        {"to the day before", {"", "", 0, 0, d19}, {3, 2, 1}},
        {"one day", {"", "", 0, d10, d10}, {3}},
        {"user and correctness", {"", "P", 102, 0, 0}, {4}},
        {"all of them", {"O", "B", 102, d10, d20}, {3}},
        {"nothing matches", {"D", "", 102, 0, 0}, {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(Klucze(p.filtr), p.klucze) << p.opis;
    EXPECT_EQ(Klucze({}, true), (std::vector<int>{1, 2, 3, 4, 5}));

    // A row as the list holds it: names and the dictionaries' texts.
    const auto wiersze = dm_->SladOtworz({"O", "P", 0, 0, 0});
    // Stops here if the filter finds another number of rows, since the first one is read below.
    ASSERT_EQ(wiersze.size(), 1u);
    // The type needs its namespace, because the fixture's helper of the same name hides it.
    qel::Slad oczekiwany;
    oczekiwany.klucz = 1;
    oczekiwany.osobyKlucz = 101;
    oczekiwany.otwarcieBazy = Chwila(1, 8, 0);
    oczekiwany.czas = Chwila(1, 8, 0);
    oczekiwany.typ = "O";
    oczekiwany.kod = "P";
    oczekiwany.programUid = "DOZODOR";
    oczekiwany.zakladuKlucz = 14;
    oczekiwany.nazwiskoImie = "Nowak Anna";
    oczekiwany.nazwaZakladu = "Poradnia ogólna";
    oczekiwany.opisTypu = "Otwarcie bazy danych";
    oczekiwany.opisKodu = "Poprawne";
    EXPECT_EQ(wiersze[0], oczekiwany);

    // The details of each row: its own INFO, not its neighbour's of the same session.
    const auto wszystkie = dm_->SladOtworz({}, true);
    std::vector<std::string> info;
    for (const auto& s : wszystkie)
        info.push_back(dm_->SladInfo(s));
    EXPECT_EQ(info, (std::vector<std::string>{"otwarcie", "usunięto wizytę 7", "złe hasło", "inne", "zamknięcie"}));
}

TEST(SqlSladu, EveryFilterIsABoundParameter)
{
    // With each filter set, the text shows the complete WHERE clause. The parameter names come in
    // the order in which the text uses them, and the upper date bound is exclusive.
    const ZapytanieSladu z = SqlSladu({"O", "P", 5, 1, 2}, false);
    EXPECT_EQ(z.sql, "SELECT\n"
                     "  O.Nazwisko, O.Imie, Z.Nazwa AS NazwaZakladu,\n"
                     "  S.OSOBYKLUCZ, S.OTWARCIEBAZY, S.CZAS,\n"
                     "  S.KLUCZ, S.TYP, S.KOD, S.PROGRAMUID, S.ZAKLADUKLUCZ\n"
                     "FROM\n"
                     "  Slad S LEFT JOIN Osoby O ON O.Klucz = S.OsobyKlucz\n"
                     "  LEFT JOIN Zaklady Z ON Z.Klucz = S.ZakladuKlucz\n"
                     "WHERE S.TYP = :dzialanie\n"
                     "  AND S.KOD = :poprawnosc\n"
                     "  AND S.OSOBYKLUCZ = :uzytkownik\n"
                     "  AND S.OTWARCIEBAZY >= :slad_od\n"
                     "  AND S.OTWARCIEBAZY < :slad_do\n"
                     "ORDER BY S.OtwarcieBazy DESC, S.Czas DESC");
    EXPECT_EQ(z.nazwyParametrow, (std::vector<std::string>{"dzialanie", "poprawnosc", "uzytkownik", "slad_od",
                                                            "slad_do"}));
}

TEST_F(DzialaniaUzytkownikowTest, ASessionReportedWithinThreeMinutesGetsTheExtraQuestion)
{
    // The server's time is passed in and not read from the clock, so the limit can be tested to
    // the second.
    const TDateTime serwer = Chwila(28, 12, 0, 0);
    struct Przypadek {
        int sekund;   // since the last report; -1: never reported
        bool pytanie;
    };
    // The limit is strict: 179 seconds still bring the question and 180 do not. A session that
    // never reported has the date 0 and brings none.
    const Przypadek przypadki[] = {{100, true}, {200, false}, {179, true}, {180, false}, {0, true}, {-1, false}};
    for (const auto& p : przypadki) {
        qel::Pracujacy s;
        // Seconds become a fraction of a day by dividing by 86400.
        s.odswiezano = p.sekund < 0 ? 0 : serwer - p.sekund / 86400.0;
        EXPECT_EQ(ZglaszalSieNiedawno(s, serwer), p.pytanie) << p.sekund;
    }
}

TEST_F(DzialaniaUzytkownikowTest, SessionsAndLocksAreListedAndDeletedConnectionByConnection)
{
    // Inserted out of order, so the expected 11, 12, 13 comes from the module's sorting and not
    // from the order of insertion.
    Pracujacy(12, 102, "JKOWAL", Chwila(28, 8, 0), "W");
    Pracujacy(11, 101, "ANOWAK", Chwila(28, 7, 0), "O");
    Pracujacy(13, 101, "ANOWAK", Chwila(28, 9, 0), "X");
    Zasob(11, 101, "PACJENT.7", "1");
    Zasob(12, 102, "POBYT.3", "0");
    Zasob(12, 102, "PACJENT.9", "1");
    Zasob(13, 101, "SYSTEM", "1");

    const auto sesje = dm_->PracujacyOtworz();
    ASSERT_EQ(sesje.size(), 3u);
    qel::Pracujacy pierwsza;
    pierwsza.osobyKlucz = 101;
    pierwsza.otwarcieBazy = Chwila(28, 7, 0);
    pierwsza.idPolaczenia = 11;
    pierwsza.osobyNazwa = "ANOWAK";
    pierwsza.komputer = "GABINET1";
    pierwsza.programUid = "DOZODOR";
    pierwsza.dzialanie = "O";
    pierwsza.czas = Chwila(28, 8, 0);
    pierwsza.odswiezano = Chwila(28, 9, 0);
    pierwsza.zakladuKlucz = 14;
    pierwsza.zasoby = "PACJENT.7";
    pierwsza.nazwiskoImie = "Nowak Anna";
    pierwsza.nazwaZakladu = "Poradnia ogólna";
    pierwsza.opisDzialania = "Otwarcie bazy";
    // The two derived times include fractions such as 1/24 that are not exact, so they are
    // compared within 1e-9 of a day, under a tenth of a millisecond. They are then replaced by the
    // expected values, so that the other fields can be compared exactly.
    EXPECT_NEAR(sesje[0].czas, pierwsza.czas, 1e-9);
    EXPECT_NEAR(sesje[0].odswiezano, pierwsza.odswiezano, 1e-9);
    auto bez = sesje[0];
    bez.czas = pierwsza.czas;
    bez.odswiezano = pierwsza.odswiezano;
    EXPECT_EQ(bez, pierwsza);
    EXPECT_EQ(sesje[2].opisDzialania, "");   // a work kind the dictionary lacks
    EXPECT_EQ(Sesje(), (std::vector<int>{11, 12, 13}));
    const auto zasoby = dm_->ZasobyOtworz();
    // The locks are grouped by person and not by connection: 11 and 13 both belong to person 101
    // and come before 12. Within a person they follow the resource's name, so PACJENT.9 precedes
    // POBYT.3.
    EXPECT_EQ(Zasoby(), (std::vector<std::string>{"11:PACJENT.7", "13:SYSTEM", "12:PACJENT.9", "12:POBYT.3"}));
    EXPECT_EQ(zasoby[0].nazwiskoImie, "Nowak Anna");
    EXPECT_EQ(zasoby[0].OpisTrybu(), "Na wyłączność");
    // This is POBYT.3, taken with mode 0, which has no description; mode 1 has one.
    EXPECT_EQ(zasoby[3].OpisTrybu(), "");

    // Deleting a session takes its locks along: both locks of connection 12 disappear with it.
    dm_->UsunPracujacego(12);
    EXPECT_EQ(Sesje(), (std::vector<int>{11, 13}));
    EXPECT_EQ(Zasoby(), (std::vector<std::string>{"11:PACJENT.7", "13:SYSTEM"}));

    // Removes the locks alone; session 11 stays in the list.
    dm_->UsunZasobyPracujacego(11);
    EXPECT_EQ(Sesje(), (std::vector<int>{11, 13}));
    EXPECT_EQ(Zasoby(), (std::vector<std::string>{"13:SYSTEM"}));
    // Connection 0 has no locks here, and the call must leave the others as they are.
    dm_->UsunZasobyPracujacego(0);
    EXPECT_EQ(Zasoby(), (std::vector<std::string>{"13:SYSTEM"}));
}

TEST_F(DzialaniaUzytkownikowTest, DeletingAllLocksFreesTheConnectionsReservations)
{
    // A second real connection is needed, as a lock is held by one connection against another.
    auto drugie = db_->OpenAnother();
    // Asks the server for the connection's own number, the one under which its locks are recorded.
    // RDB$DATABASE has a single row, so the query gives one value.
    auto id = [](Connection& c) {
        Transaction tr(c, TransactionOptions{TransactionMode::ReadOnly});
        const int v = static_cast<int>(QueryValue(tr, "SELECT CURRENT_CONNECTION FROM RDB$DATABASE").AsInteger());
        tr.Commit();
        return v;
    };
    const int idA = id(db_->Db()), idB = id(*drugie);
    // Shortens the pause between attempts, so the refusal expected below does not slow the test.
    ResourceAssignOptions szybko;
    szybko.retryPause = std::chrono::milliseconds(1);
    ASSERT_TRUE(ResourceAssign(db_->Db(), 101, idA, {"PACJENT.7=1"}, szybko));
    ASSERT_TRUE(ResourceAssign(*drugie, 102, idB, {"POBYT.3=1"}, szybko));
    // Each holds its lock against the other.
    EXPECT_FALSE(ResourceAssign(*drugie, 102, idB, {"PACJENT.7=1"}, szybko));
    EXPECT_EQ(Zasoby().size(), 2u);

    dm_->UsunZasoby();
    EXPECT_EQ(Zasoby(), std::vector<std::string>{});
    // Each connection now takes what the other held. This would fail if the rows of ZASOBY were
    // gone but the connections still kept their reservations.
    EXPECT_TRUE(ResourceAssign(*drugie, 102, idB, {"PACJENT.7=1"}, szybko));
    EXPECT_TRUE(ResourceAssign(db_->Db(), 101, idA, {"POBYT.3=1"}, szybko));
}

TEST_F(DzialaniaUzytkownikowTest, OldTrailIsDeletedUpToTheProtectedDaysAndLeavesItsOwnRow)
{
    const TDateTime dzis = Today();
    // Two rows lie beyond the 60 protected days, at 100 and 61 days. The other two, at 58 and a
    // half days and at one day, must survive.
    Slad(1, 101, dzis - 100, dzis - 100, "O", "P", "dawno");
    Slad(2, 102, dzis - 61, dzis - 61, "O", "P", "przed granicą");
    Slad(3, 102, dzis - 59 + 0.5, dzis - 59 + 0.5, "O", "P", "po granicy");
    Slad(4, 102, dzis - 1, dzis - 1, "O", "B", "wczoraj");

    // The person, program and unit given here reappear in the row that the deletion leaves: 1,
    // ADMIN and 14.
    TdmDzialaniaUzytkownikow::Kto kto{1, "ADMIN", 14, 0};
    // Asked up to today: moved back to the day 60 days ago.
    EXPECT_EQ(dm_->UsunSlad(dzis, kto), 2);
    // The text names the day up to which rows were really deleted, not the day asked for, followed
    // by the number of rows.
    const std::string info = std::string(kTracePurgeInfo) + FormatDateTime("dd-mm-yyyy", dzis - 60) + " : 2 wierszy";
    std::vector<std::string> zostalo;
    {
        Transaction tr(db_->Db(), TransactionOptions{TransactionMode::ReadOnly});
        Statement st(tr, "SELECT OSOBYKLUCZ, TYP, KOD, PROGRAMUID, ZAKLADUKLUCZ, INFO FROM SLAD ORDER BY CZAS");
        ResultSet r = st.Open();
        while (r.Next())
            zostalo.push_back(r.Value(0u).AsString() + "|" + r.Value(1u).AsString() + "|" + r.Value(2u).AsString() +
                              "|" + r.Value(3u).AsString() + "|" + r.Value(4u).AsString() + "|" +
                              r.Value(5u).AsString());
        tr.Commit();
    }
    // The deletion's own row comes last because its time is the newest. The empty place between
    // two bars is a unit stored as NULL.
    EXPECT_EQ(zostalo, (std::vector<std::string>{"102|O|P|DOZODOR||po granicy", "102|O|B|DOZODOR||wczoraj",
                                                 "1|U|P|ADMIN|14|" + info}));

    // A day well before the protected ones is kept as asked.
    Slad(5, 102, dzis - 200, dzis - 200, "O", "P", "bardzo dawno");
    Slad(6, 102, dzis - 150, dzis - 150, "O", "P", "dawno");
    // The limit lies 180 days back, so the row from 200 days ago goes and the one from 150 days
    // ago stays. The row left by the first deletion is not counted.
    EXPECT_EQ(dm_->UsunSlad(dzis - 180, kto), 1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE KLUCZ IN (5, 6)").AsInteger(), 1);
}

TEST_F(DzialaniaUzytkownikowTest, AUserWhoseRowsWereAllDeletedCountsFromTheDeletion)
{
    const TDateTime dzis = Today();
    Slad(1, 101, dzis - 100, dzis - 100, "O", "P", "dawno");
    // The user's last trace is 100 days old, well past the limit of 30.
    EXPECT_TRUE(IsInactivityBlocked(db_->Db(), 101, 30));
    dm_->UsunSlad(dzis, {1, "ADMIN", 0, 0});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SLAD WHERE OSOBYKLUCZ = 101").AsInteger(), 0);
    // The user has no rows left, but the deletion happened today, so no idle days have passed
    // since then.
    EXPECT_FALSE(IsInactivityBlocked(db_->Db(), 101, 30));

    // Forty days after the deletion the user counts as idle for them.
    Exec("UPDATE SLAD SET CZAS = DATEADD(-40 DAY TO CURRENT_TIMESTAMP)");
    EXPECT_TRUE(IsInactivityBlocked(db_->Db(), 101, 30));
    // The same 40 days are within a limit of 45, so the block depends on the limit and not on the
    // missing rows.
    EXPECT_FALSE(IsInactivityBlocked(db_->Db(), 101, 45));
    // A user created after the deletion has nothing to count from.
    Exec("UPDATE OSOBY SET UTWORZONO = DATEADD(-5 DAY TO CURRENT_TIMESTAMP) WHERE KLUCZ = 102");
    EXPECT_FALSE(IsInactivityBlocked(db_->Db(), 102, 30));
}

} // namespace
