// Slot lists read from the database, the duty list with its fill level and
// remarks, and the weekly roster patterns, on a database made by the
// updater's scripts.
#include "dGrafiki.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// Shared ground for the tests below: a data module on a fresh database, a few people and units,
// and helpers that add duties and bookings and read the list back.
class Duties : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the data module is built on its system_.
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmGrafiki>(*system_);
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY, KOLOR) VALUES ('TDZ', 'POR', 'Porada', 'P1', 255)");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('CH', 'Zwolnienie', 'C.1')");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop wypoczynkowy', 'U.1')");
        // Unit 10 has the queue mark and unit 11 lacks it. The people differ in group and in the
        // active mark, and 502 has no mark at all. The listing test depends on these differences.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, KOLEJKI_OCZ) VALUES (10, 'Poradnia ogólna', 'P', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (11, 'Księgowość', 'A')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) VALUES (501, 'Nowak', 'Anna', 'L', 'T')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (502, 'Adamska', 'Ewa', 'P')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA) VALUES (503, 'Bury', 'Jan', 'L', 'N')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (504, 'Cichy', 'Piotr', 'K')");
        // This list numbers the days from Sunday as 1, which makes Tuesday 3. The "DniTygodnia"
        // list used for rosters starts from Monday instead.
        dm_->ProgramParams.WriteAsString("DniTygodniaOdNiedzieli", "3", "Wtorek");
        dm_->ProgramParams.WriteAsString("DniTygodniaOdNiedzieli", "4", "Środa");
        dm_->ProgramParams.WriteAsString("TypyDyzurow", "POR", "Poradnia");
    }
    void TearDown() override { dm_.reset(); }

    // Inserts a duty that always belongs to employment 1; a test that needs another employment
    // writes its own INSERT. The limit is the length of a slot in minutes and jednorazowo the
    // number of places in each slot. A null blokada leaves the block column without a value.
    void Duty(int klucz, int osoba, const char* od, const char* doKiedy, int limit = 15, int jednorazowo = 1,
              const char* blokada = nullptr, int zaklad = 10, int lpStart = 1)
    {
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
             "BLOKUJREZERWACJE, LP_START) VALUES (?, ?, 1, ?, 'POR', ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(osoba), Variant(zaklad), Variant(std::string(od)),
              Variant(std::string(doKiedy)), Variant(limit), Variant(jednorazowo),
              blokada ? Variant(std::string(blokada)) : Variant(), Variant(lpStart)});
    }
    // Keys come from next_ in the order of the calls, starting at 1, so a test can tell a
    // booking's key by counting. Null for anulowano or pozaGrafikiem stores no value, which is a
    // different case from an explicit "N".
    void Booking(int dyzur, const char* stan, const char* kiedy, const char* anulowano = nullptr,
                 const char* pozaGrafikiem = nullptr)
    {
        Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN, NA_KIEDY, ANULOWANO, POZAGRAFIKIEM) "
             "VALUES (?, 'B', ?, ?, ?, ?, ?)",
             {Variant(next_++), Variant(dyzur), Variant(std::string(stan)), Variant(std::string(kiedy)),
              anulowano ? Variant(std::string(anulowano)) : Variant(),
              pozaGrafikiem ? Variant(std::string(pozaGrafikiem)) : Variant()});
    }
    // Sets the period within March 2026. The defaults run from Monday the 2nd to Sunday the 8th.
    void Week(TQelOpenDataObject& o, int od = 2, int doDnia = 8)
    {
        o.FieldByName("PoczTygodniaGrafiku").SetAsDateTime(EncodeDate(2026, 3, od));
        o.FieldByName("KonTygodniaGrafiku").SetAsDateTime(EncodeDate(2026, 3, doDnia));
    }
    // KLUCZ of every row of the list, in its order.
    std::string Keys()
    {
        std::string out;
        for (dm_->WykazDyzorow.First(); !dm_->WykazDyzorow.Eof(); dm_->WykazDyzorow.Next())
            out += (out.empty() ? "" : ",") + dm_->WykazDyzorow.FieldByName("KLUCZ").AsString();
        // Goes back to the first row, because the tests call Text() and FieldByName() right after
        // Keys() and expect to read the first duty. Without it the cursor would stay at the end.
        dm_->WykazDyzorow.First();
        return out;
    }
    // Reads from the row the cursor is on, so the result depends on earlier First() and Next()
    // calls.
    std::string Text(const char* field) { return dm_->WykazDyzorow.FieldByName(field).AsString(); }

    std::unique_ptr<TdmGrafiki> dm_;
    int next_ = 1;
};

// --- slot lists from the database ------------------------------------------------

TEST_F(Duties, DutySlotsCountOnlyBookingsHoldingAPlace)
{
    // One hour in steps of 15 minutes gives four slots, at 08:00, 08:15, 08:30 and 08:45, each
    // with one place.
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 09:00");
    Booking(1, "D", "2026-03-03 08:15");
    Booking(1, "W", "2026-03-03 08:15");
    Booking(1, "D", "2026-03-03 08:30", "T");        // cancelled
    Booking(1, "D", "2026-03-03 08:30", "N");        // explicitly not cancelled
    Booking(1, "O", "2026-03-03 08:45");             // served: not a booking of a slot
    Booking(1, "D", "2026-03-03 08:00", nullptr, "T");   // outside the roster
    TListaGodzin lista;
    const int wolne = dm_->PobierzListeZlecenDyzuru(lista, EncodeDate(2026, 3, 3), EncodeTime(8, 0, 0, 0),
                                                    EncodeTime(9, 0, 0, 0), 1, 15, 1, 1, true, false);
    ASSERT_EQ(lista.size(), 4u);
    // The slots at 08:00 and 08:45 are free. The one at 08:15 holds two bookings for its single
    // place, and the extra one takes nothing off the free places of other slots.
    EXPECT_EQ(wolne, 2);
    EXPECT_EQ(lista[0]->Zlecenie, 0);
    EXPECT_EQ(lista[1]->ilZlecen, 2);
    EXPECT_EQ(lista[2]->ilZlecen, 1);
    // Key 4 is the fourth Booking call, the one marked "N"; the cancelled booking with key 3 at
    // the same hour is passed over.
    EXPECT_EQ(lista[2]->Zlecenie, 4);
    EXPECT_EQ(lista[3]->ilZlecen, 0);
    TListaGodzin pusta;
    // With neither a day nor a duty the result is zero and the list gets no slots.
    EXPECT_EQ(dm_->PobierzListeZlecenDyzuru(pusta, 0, EncodeTime(8, 0, 0, 0), EncodeTime(9, 0, 0, 0), 0, 15, 1, 1,
                                            true, false),
              0);
    EXPECT_TRUE(pusta.empty());
}

TEST_F(Duties, DevicePlacesFollowItsUnitsInUseThatDay)
{
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 09:00");
    Exec("INSERT INTO APARATURA_MEDYCZNA (KLUCZ, TYP, NAZWA, ILOSC) VALUES (7, 'USG', 'Aparat', 2)");
    // Both exclusions have no end date. Of two units this leaves two before 2 March, one on the
    // 2nd and 3rd, and none from the 4th on.
    Exec("INSERT INTO WYLACZENIA_UZYTKOWANIA (APARAT, DATA_OD, DATA_DO, ILOSC) VALUES (7, '2026-03-02', NULL, 1)");
    Exec("INSERT INTO WYLACZENIA_UZYTKOWANIA (APARAT, DATA_OD, DATA_DO, ILOSC) VALUES (7, '2026-03-04', NULL, 1)");
    Booking(1, "D", "2026-03-03 08:00");
    Booking(1, "D", "2026-03-03 08:30", "T");
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES "
         "(1, 7, 1, 1, '2026-03-03 08:00')");
    Exec("INSERT INTO REZERWACJE_APARATURY (KLUCZ, APARAT, DYZUR, ZLECENIE, DATA_OD) VALUES "
         "(2, 7, 1, 2, '2026-03-03 08:30')");
    // Asks for the same hour and the same duty each time and changes only the day, so the
    // differences come from the exclusions. Slots last 30 minutes, giving two per list, and the
    // free places come back through the reference.
    auto lista = [&](int dzien, int &wolne) {
        TListaGodzin l;
        wolne = dm_->PobierzListeZlecenAparatu(7, l, EncodeDate(2026, 3, dzien), EncodeTime(8, 0, 0, 0),
                                               EncodeTime(9, 0, 0, 0), 1, 30, 1, 2, 1, true, false);
        return l;
    };
    int wolne = 0;
    // One of two units out of use: one place per slot; the cancelled
    // order's reservation holds none.
    TListaGodzin l = lista(3, wolne);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(wolne, 1);
    EXPECT_EQ(l[0]->jednorazowo, 1);
    EXPECT_EQ(l[0]->aparat, 7);
    EXPECT_EQ(l[0]->Zlecenie, 1);
    EXPECT_EQ(l[1]->Zlecenie, 0);
    // Both exclusions current: no place at all, never fewer than none.
    l = lista(5, wolne);
    EXPECT_EQ(wolne, 0);
    // The reservation at 08:00 still belongs to the duty, yet the free places stay at zero and do
    // not turn negative.
    EXPECT_EQ(l[1]->jednorazowo, 0);
    // Before any exclusion both units serve.
    l = lista(1, wolne);
    // Two slots of two places make four, less the one held at 08:00. The reservation counts
    // although it is dated 3 March and the day asked for is the 1st.
    EXPECT_EQ(wolne, 3);
}

TEST_F(Duties, SlotRowsOfADutyAllOrWithRoom)
{
    // Two places per slot, and numbering that starts from 5.
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 09:00", 15, 2, nullptr, 10, 5);
    Booking(1, "D", "2026-03-03 08:15");
    Booking(1, "W", "2026-03-03 08:15");
    Booking(1, "D", "2026-03-03 08:30");
    // The flag is off, so all four slots get a row, including 08:15, where both places are taken.
    EXPECT_EQ(dm_->PobierzListeZlecenDyzuru(1, false), 4);
    TQelClientDataSet& g = dm_->GodzinyDyzurow;
    g.First();
    EXPECT_EQ(g.FieldByName("Godzina").AsString(), "08:00");
    // The first slot takes the duty's own starting number, not 1.
    EXPECT_EQ(g.FieldByName("Lp").AsInteger(), 5);
    EXPECT_EQ(g.FieldByName("lp_start").AsInteger(), 5);
    EXPECT_EQ(g.FieldByName("Jednorazowo").AsInteger(), 2);
    // Only 08:15 has no room left. The slot at 08:30 has one of its two places taken and stays in
    // the list. The rows replace those of the previous call in the same data set, so g needs no
    // refresh.
    EXPECT_EQ(dm_->PobierzListeZlecenDyzuru(1, true), 3);
    std::string godziny;
    for (g.First(); !g.Eof(); g.Next())
        godziny += g.FieldByName("Godzina").AsString() + " ";
    EXPECT_EQ(godziny, "08:00 08:30 08:45 ");
    // An unknown duty also clears the rows left by the call before, so nobody sees the slots of
    // another duty.
    EXPECT_EQ(dm_->PobierzListeZlecenDyzuru(99, false), 0);
    EXPECT_TRUE(g.IsEmpty());
}

// --- duty list ---------------------------------------------------------------------

TEST_F(Duties, RowColumnsAndComputedFields)
{
    Exec("INSERT INTO SWIETA (DATA, TYP, NAZWA) VALUES ('2026-03-04', 'S', 'Dzień Patrona')");
    // Four and a half hours are 270 minutes, or 18 slots of 15 minutes. With two places in each,
    // the norm checked below is 36.
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 12:30", 15, 2);
    Duty(2, 501, "2026-03-04 14:00", "2026-03-04 15:00");
    TQelOpenDataObject o;
    Week(o);
    o.FieldByName("PorzadekWgDaty").SetAsBoolean(true);
    dm_->WykazGrafikowOtworz(o);
    ASSERT_EQ(Keys(), "1,2");
    TQelClientDataSet& L = dm_->WykazDyzorow;
    EXPECT_EQ(Text("OPISOSOBY"), "Nowak Anna");
    EXPECT_EQ(Text("OPISZAKLADU"), "Poradnia ogólna");
    EXPECT_EQ(Text("OPIS_TYPU_DYZURU"), "Porada");
    EXPECT_EQ(Text("KOD_PRACY"), "P1");
    EXPECT_EQ(L.FieldByName("KOLOR").AsInteger(), 255);
    EXPECT_EQ(L.FieldByName("KLUCZZAKLADU").AsInteger(), 10);
    EXPECT_EQ(L.FieldByName("Data").AsDateTime(), EncodeDate(2026, 3, 3));
    EXPECT_EQ(Text("Godz_od_do"), "08:00 - 12:30");
    EXPECT_EQ(L.FieldByName("Godz").DisplayText(), "08:00");
    EXPECT_EQ(L.FieldByName("Godz_do").DisplayText(), "12:30");
    // Durations are fractions of a day held in floating point, hence the comparison with a
    // tolerance.
    EXPECT_NEAR(L.FieldByName("Ilosc_godz").AsDateTime(), 4.5 / 24, 1e-9);
    EXPECT_EQ(L.FieldByName("Dzien_miesiaca").AsInteger(), 3);
    // Counted from Sunday as 1, so Tuesday is 3; that the day of the month is also 3 is a
    // coincidence of this date.
    EXPECT_EQ(L.FieldByName("Dzien_tygodnia").AsInteger(), 3);
    EXPECT_EQ(Text("Nazwa_dnia"), "Wtorek");
    EXPECT_EQ(Text("Opis_dnia"), "Wtorek");
    EXPECT_EQ(Text("Opis_dyzuru"), "Poradnia");
    EXPECT_EQ(L.FieldByName("NormaPacjentow").AsInteger(), 36);
    // The number of patients is padded to three places, which explains the two leading spaces.
    EXPECT_EQ(Text("Zlecenia"), "  0 / 36");
    EXPECT_EQ(Text("Komplet"), "");
    L.Next();
    // A holiday names the day.
    EXPECT_EQ(Text("Nazwa_dnia"), "Środa");
    // The holiday replaces only the description of the day; the weekday name above stays as it
    // was.
    EXPECT_EQ(Text("Opis_dnia"), "Dzień Patrona");
    EXPECT_EQ(Text("NAZWA_SWIETA"), "Dzień Patrona");
    EXPECT_EQ(Text("TYP_SWIETA"), "S");
}

TEST_F(Duties, FullDutyIsMarkedComplete)
{
    // Each duty lasts 240 minutes with slots of 15 minutes and one place, so the norm is 16 for
    // both.
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 12:00");
    Duty(2, 501, "2026-03-04 08:00", "2026-03-04 12:00");
    // Sixteen bookings go round the states D, O and W: six are D, five O and five W. D counts as
    // waiting, O and W as served, which gives the 6 and 10 below. All sixteen share one hour, so
    // the fill level depends on their number and not on the slots they take.
    for (int i = 0; i < 16; ++i)
        Booking(1, i % 3 == 0 ? "D" : (i % 3 == 1 ? "O" : "W"), "2026-03-03 08:00", nullptr,
                i == 0 ? "T" : nullptr);   // outside the roster counts here too
    // Fifteen valid bookings leave the second duty one short of its norm. The cancelled one and
    // the one in state R are not counted, or it would reach 16 and be marked too.
    for (int i = 0; i < 15; ++i)
        Booking(2, "D", "2026-03-04 08:00");
    Booking(2, "D", "2026-03-04 09:00", "T");   // a cancelled booking waits for nothing
    Booking(2, "R", "2026-03-04 09:00");
    TQelOpenDataObject o;
    Week(o);
    o.FieldByName("PorzadekWgDaty").SetAsBoolean(true);
    dm_->WykazGrafikowOtworz(o);
    ASSERT_EQ(Keys(), "1,2");
    TQelClientDataSet& L = dm_->WykazDyzorow;
    EXPECT_EQ(L.FieldByName("PacjenciOgolem").AsInteger(), 16);
    EXPECT_EQ(L.FieldByName("NormaPacjentow").AsInteger(), 16);
    EXPECT_EQ(L.FieldByName("PACJENCIOCZEKUJACY").AsInteger(), 6);
    EXPECT_EQ(L.FieldByName("PACJENCIOBSLUZENI").AsInteger(), 10);
    EXPECT_EQ(Text("Zlecenia"), " 16 / 16");
    // The mark appears when the total reaches the norm, here 16 of 16.
    EXPECT_EQ(Text("Komplet"), "K");
    L.Next();
    EXPECT_EQ(L.FieldByName("PacjenciOgolem").AsInteger(), 15);
    EXPECT_EQ(Text("Komplet"), "");
}

// One duty with an optional absence and an optional block, and the remark expected for it. An
// empty uwagi means the duty is open.
struct RemarkCase {
    const char* name;
    const char* absence;    // kind of the absence covering the duty, or null
    const char* blokada;
    const char* uwagi;
};

// Takes the database and helpers from Duties and adds the parameter, so SetUp() runs anew for each
// case.
class Remarks : public Duties, public ::testing::WithParamInterface<RemarkCase> {};

TEST_P(Remarks, FromAbsenceThenBlock)
{
    const RemarkCase& c = GetParam();
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 12:00", 15, 1, c.blokada);
    // The absence ends on 3 March with no hour given, and a duty starting at 08:00 that day is
    // still covered: the last day counts whole. It is entered for employment 1, the one Duty()
    // uses.
    if (c.absence)
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
             "(1, 501, 1, ?, '2026-03-02', '2026-03-03')",
             {Variant(std::string(c.absence))});
    TQelOpenDataObject o;
    Week(o);
    dm_->WykazGrafikowOtworz(o);
    ASSERT_EQ(Keys(), "1");
    EXPECT_EQ(Text("Uwagi"), c.uwagi);
    // The key of the absence is shown even where the duty is blocked as well, in line with the
    // remark, which also prefers the absence.
    EXPECT_EQ(Text("KLUCZ_NIEOBECNOSCI"), c.absence ? "1" : "");
    // Without absences and blocks the duty is left out unless it is open.
    o.FieldByName("BezNieobecnosciBlokad").SetAsBoolean(true);
    dm_->WykazGrafikowOtworz(o);
    // The same options are reused with one more condition. Whatever has a remark disappears, so
    // the expected list follows from uwagi alone.
    EXPECT_EQ(Keys(), std::string(c.uwagi).empty() ? "1" : "");
}

// "CH" and "UW" are the absence kinds inserted by the fixture. The last row shows that a block
// column holding "N" means the same as an empty one. The names become part of the test names, so
// they have to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, Remarks,
                         ::testing::Values(RemarkCase{"Sickness", "CH", nullptr, "CHOROBA"},
                                           RemarkCase{"Leave", "UW", nullptr, "URLOP"},
                                           RemarkCase{"AbsenceBeforeBlock", "UW", "T", "URLOP"},
                                           RemarkCase{"Blocked", nullptr, "T", "NIEDOSTĘPNY"},
                                           RemarkCase{"Open", nullptr, "N", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Duties, AbsenceOfAnotherEmploymentIsNoAbsenceOfTheDuty)
{
    // The duty belongs to employment 1. Neither absence below may reach its remark: one belongs to
    // employment 2, the other begins an hour after the duty does.
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 12:00");
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(1, 501, 2, 'CH', '2026-03-03', '2026-03-03')");
    // Starts after the duty started: does not cover it.
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(2, 501, 1, 'CH', '2026-03-03 09:00', '2026-03-04')");
    TQelOpenDataObject o;
    Week(o);
    dm_->WykazGrafikowOtworz(o);
    ASSERT_EQ(Keys(), "1");
    EXPECT_EQ(Text("Uwagi"), "");
}

TEST_F(Duties, HourWindowTakesDutiesOverlappingIt)
{
    // The window is 12:00 to 14:00 and its edges do not count. Duty 1 ends exactly at 12:00 and
    // duty 3 starts exactly at 14:00, so both stay out, while duty 4 gets in by a single minute.
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 12:00");
    Duty(2, 501, "2026-03-03 11:00", "2026-03-03 13:00");
    Duty(3, 501, "2026-03-03 14:00", "2026-03-03 16:00");
    Duty(4, 501, "2026-03-03 13:59", "2026-03-03 16:00");
    TQelOpenDataObject o;
    Week(o);
    o.FieldByName("PorzadekWgDaty").SetAsBoolean(true);
    o.FieldByName("WarunekGodzinGrafiku").SetAsBoolean(true);
    o.FieldByName("GodzinaOdGrafiku").SetAsDateTime(EncodeTime(12, 0, 0, 0));
    o.FieldByName("GodzinaDoGrafiku").SetAsDateTime(EncodeTime(14, 0, 0, 0));
    dm_->WykazGrafikowOtworz(o);
    EXPECT_EQ(Keys(), "2,4");
    // The hours remain set in the options but have no effect once the flag is off. All four duties
    // return in order of their start, with 13:59 before 14:00.
    o.FieldByName("WarunekGodzinGrafiku").SetAsBoolean(false);
    dm_->WykazGrafikowOtworz(o);
    EXPECT_EQ(Keys(), "1,2,4,3");
}

TEST_F(Duties, WhoAndWhereIsListedAndInWhichOrder)
{
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 12:00");
    Duty(2, 502, "2026-03-04 08:00", "2026-03-04 12:00");
    Duty(3, 502, "2026-03-02 08:00", "2026-03-02 12:00");
    Duty(4, 503, "2026-03-03 08:00", "2026-03-03 12:00");      // inactive person
    Duty(5, 504, "2026-03-03 08:00", "2026-03-03 12:00");      // not a medical group
    Duty(6, 501, "2026-03-03 13:00", "2026-03-03 14:00", 15, 1, nullptr, 11);   // unit without queues
    Duty(7, 501, "2026-03-09 08:00", "2026-03-09 12:00");      // after the week
    // Written directly because Duty() fixes the employment at 1, and this row needs 0.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) VALUES "
         "(8, 501, 0, 10, 'POR', '2026-03-03 08:00', '2026-03-03 09:00')");   // outside employment
    TQelOpenDataObject o;
    Week(o);
    dm_->WykazGrafikowOtworz(o);
    // By default the order is by surname and then by date: Adamska's duties of 2 and 4 March come
    // before Nowak's. Duties 4 to 8 each fail one condition and are left out.
    EXPECT_EQ(Keys(), "3,2,1");
    o.FieldByName("PorzadekWgDaty").SetAsBoolean(true);
    dm_->WykazGrafikowOtworz(o);
    EXPECT_EQ(Keys(), "3,1,2");
    // Naming people lifts the condition on their group, so duty 5 of person 504 appears. Both
    // duties start at the same moment, and the surname decides: Cichy before Nowak. A space after
    // the comma is accepted.
    o.FieldByName("WykazOsobGrafiku").SetAsString("501, 504");
    dm_->WykazGrafikowOtworz(o);
    EXPECT_EQ(Keys(), "5,1");
    // Naming a unit likewise lifts the condition on queues. The list of people is still set, so
    // both conditions apply together.
    o.FieldByName("WykazZakladowGrafiku").SetAsString("11");
    dm_->WykazGrafikowOtworz(o);
    EXPECT_EQ(Keys(), "6");
    // An empty text switches the condition off again, so the options can be reused.
    o.FieldByName("WykazZakladowGrafiku").SetAsString("");
    o.FieldByName("WykazOsobGrafiku").SetAsString("");
    // Here the days count from Monday as 1, unlike the Dzien_tygodnia column. Monday 2 March is
    // duty 3 and Wednesday 4 March is duty 2.
    o.FieldByName("DniTygodniaGrafiku").SetAsString("1,3");   // Monday, Wednesday
    dm_->WykazGrafikowOtworz(o);
    EXPECT_EQ(Keys(), "3,2");
    // A second data module takes the changed program variable, so the one from the fixture keeps
    // its own setting. With kind 2 only the duty of employment 0 is listed.
    TdmGrafiki other(*system_);
    other.ProgramVariables.WriteAsInteger("Wskazniki", "RodzajGrafikuPrzychodni", 2);
    TQelOpenDataObject o2;
    Week(o2);
    other.WykazGrafikowOtworz(o2);
    ASSERT_EQ(other.WykazDyzorow.RecordCount(), 1);
    EXPECT_EQ(other.WykazDyzorow.FieldByName("KLUCZ").AsInteger(), 8);
}

TEST_F(Duties, ListItemsThatAreNotNumbersAreRefused)
{
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 12:00");
    // All three fields take lists of numbers, and one bad item makes the whole call throw. Fresh
    // options in each round make sure that the error comes from the field under test.
    for (const char* field : {"WykazOsobGrafiku", "WykazZakladowGrafiku", "DniTygodniaGrafiku"}) {
        TQelOpenDataObject o;
        Week(o);
        o.FieldByName(field).SetAsString("501) OR (1=1");
        EXPECT_THROW(dm_->WykazGrafikowOtworz(o), Error) << field;
    }
    // Duty types are texts of a type's length, each bound as it is.
    TQelOpenDataObject o;
    Week(o);
    // Items are separated by semicolons. The second one is longer than a duty type can be, so the
    // list is refused before it opens.
    o.FieldByName("WykazTypowDyzuru").SetAsString("USG;POR') OR ('1'='1");
    EXPECT_THROW(dm_->WykazGrafikowOtworz(o), Error);
    // With its quotes the item is still short enough to pass. It is compared as plain text, quotes
    // included, and matches no duty.
    o.FieldByName("WykazTypowDyzuru").SetAsString("USG;'POR'");
    dm_->WykazGrafikowOtworz(o);
    EXPECT_EQ(Keys(), "");
    // The space after the semicolon is trimmed, so the second item matches.
    o.FieldByName("WykazTypowDyzuru").SetAsString("USG; POR");
    dm_->WykazGrafikowOtworz(o);
    EXPECT_EQ(Keys(), "1");
}

// A period given as two texts, and either the error message it must raise or null.
struct PeriodCase {
    const char* name;
    const char* pocz;
    const char* kon;
    const char* blad;   // null: the list opens
};

class Periods : public Duties, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(Periods, TextsReadAsDates)
{
    const PeriodCase& c = GetParam();
    // Duties on 3 and 5 March. The periods that open end on the 3rd or the 4th, so only the first
    // duty may be listed; the one-day case shows that the end day belongs to the period.
    Duty(1, 501, "2026-03-03 08:00", "2026-03-03 12:00");
    Duty(2, 501, "2026-03-05 08:00", "2026-03-05 12:00");
    if (!c.blad) {
        dm_->WykazGrafikowOtworz(c.pocz, c.kon, "POR", "10", "501");
        EXPECT_EQ(Keys(), "1");
        return;
    }
    // Caught by hand because the message itself is compared, which EXPECT_THROW alone would not
    // do.
    try {
        dm_->WykazGrafikowOtworz(c.pocz, c.kon, "", "", "");
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), c.blad);
    }
}

// Both orders of writing a date are accepted. A missing and an unreadable date give the same
// message, while an end before the start has its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, Periods,
    ::testing::Values(PeriodCase{"YearFirst", "2026-03-03", "2026-03-04", nullptr},
                      PeriodCase{"DayFirst", "03.03.2026", "04.03.2026", nullptr},
                      PeriodCase{"OneDay", "2026-03-03", "2026-03-03", nullptr},
                      PeriodCase{"EndBeforeStart", "2026-03-05", "2026-03-01",
                                 "Data końcowa wcześniejsza od początkowej"},
                      PeriodCase{"NoStart", "", "2026-03-01", "Brak daty początku i/lub końca okresu"},
                      PeriodCase{"UnreadableEnd", "2026-03-01", "jutro", "Brak daty początku i/lub końca okresu"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- weekly rosters ------------------------------------------------------------------

class Rosters : public Duties {
protected:
    void SetUp() override
    {
        // The rows below refer to person 501 and unit 10, and the parameters need dm_, so the
        // parent's setup must come first.
        Duties::SetUp();
        Exec("INSERT INTO GRAFIK (KLUCZ, NAZWA) VALUES (1, 'Poradnia')");
        Exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA) VALUES (1, 'Parzysty')");
        Exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA) VALUES (2, 'Nieparzysty')");
        // One roster has two weekly patterns, one for each week type, and person 501 is tied to
        // the roster. Week type 1 gets a duty on day 2 from 08:00 for four and a half hours, week
        // type 2 one on day 1 from 14:00 for two hours.
        Exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (1, 1, 1)");
        Exec("INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (2, 1, 2)");
        Exec("INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ) VALUES (1, 501, 1)");
        Exec("INSERT INTO DEF_DYZURU (KLUCZ, GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, ZAKLAD) VALUES "
             "(1, 1, 2, '08:00', '04:30', 'POR', 10)");
        Exec("INSERT INTO DEF_DYZURU (KLUCZ, GRAFIK_TYG, DZIEN, GODZ_OD, ILOSC_GODZ, TYP_DYZURU, ZAKLAD) VALUES "
             "(2, 2, 1, '14:00', '02:00', 'POR', 10)");
        dm_->ProgramParams.WriteAsString("DniTygodnia", "1", "Poniedziałek");
        dm_->ProgramParams.WriteAsString("DniTygodnia", "2", "Wtorek");
    }
};

TEST_F(Rosters, WithoutAnyConditionStaysClosed)
{
    TQelOpenDataObject o;
    // An order is not a condition: with nothing to narrow the rows the data set is not opened at
    // all, rather than listing every roster.
    o.FieldByName("OrderGrafiku").SetAsString("DD.DZIEN");
    dm_->GrafikiPracyOtworz(o);
    EXPECT_FALSE(dm_->GrafikiPracy.Active());
}

TEST_F(Rosters, PatternsOfThePersonWithTheirNames)
{
    TQelOpenDataObject o;
    o.FieldByName("OsobaGrafiku").SetAsInteger(501);
    dm_->GrafikiPracyOtworz(o);
    TQelClientDataSet& g = dm_->GrafikiPracy;
    // The person is tied to the roster as a whole, so the patterns of both week types are
    // returned.
    ASSERT_EQ(g.RecordCount(), 2);
    g.First();
    // Default order: surname, first name, week type, day, start.
    EXPECT_EQ(g.FieldByName("TT_NAZWA").AsString(), "Nieparzysty");
    EXPECT_EQ(g.FieldByName("NazwaDnia").AsString(), "Poniedziałek");
    // The end is computed from start and length: 14:00 plus 02:00 here, and 08:00 plus 04:30 gives
    // 12:30 in the next row.
    EXPECT_EQ(g.FieldByName("Godz_do").DisplayText(), "16:00");
    EXPECT_EQ(g.FieldByName("OpisTypu").AsString(), "Poradnia");
    EXPECT_EQ(g.FieldByName("NAZWISKO").AsString(), "Nowak");
    EXPECT_EQ(g.FieldByName("ZK_NAZWA").AsString(), "Poradnia ogólna");
    g.Next();
    EXPECT_EQ(g.FieldByName("Godz_do").DisplayText(), "12:30");
    EXPECT_EQ(g.FieldByName("GODZ_OD").DisplayText(), "08:00");
    // Conditions add up: person 501 and week type 1 leave one pattern.
    o.FieldByName("TypTygodniaGrafiku").SetAsInteger(1);
    dm_->GrafikiPracyOtworz(o);
    EXPECT_EQ(g.RecordCount(), 1);
    // Person 502 has no roster, so the result is empty although the week type still matches one.
    o.FieldByName("OsobaGrafiku").SetAsInteger(502);
    dm_->GrafikiPracyOtworz(o);
    EXPECT_EQ(g.RecordCount(), 0);
}

TEST_F(Rosters, ClinicRostersByEmploymentAndUnitGroup)
{
    TQelOpenDataObject o;
    // The clinic flag is a condition by itself, so the list opens without a person. Both patterns
    // are for employment 1 in unit 10 of group "P"; kind 0 takes both of them and kind 1 neither.
    o.FieldByName("GrafikiPrzychodni").SetAsBoolean(true);
    o.FieldByName("RodzajDozodoruGafiku").SetAsInteger(0);
    dm_->GrafikiPracyOtworz(o);
    EXPECT_EQ(dm_->GrafikiPracy.RecordCount(), 2);
    o.FieldByName("RodzajDozodoruGafiku").SetAsInteger(1);
    dm_->GrafikiPracyOtworz(o);
    EXPECT_EQ(dm_->GrafikiPracy.RecordCount(), 0);
}

TEST_F(Rosters, OrderOnlyFromTheKnownColumns)
{
    TQelOpenDataObject o;
    o.FieldByName("OsobaGrafiku").SetAsInteger(501);
    // Letter case does not matter, and each column may carry a direction. Day 2 comes first here,
    // while the default order starts with day 1, so the check shows that the text was really used.
    o.FieldByName("OrderGrafiku").SetAsString("dd.dzien desc, DD.GODZ_OD");
    dm_->GrafikiPracyOtworz(o);
    dm_->GrafikiPracy.First();
    EXPECT_EQ(dm_->GrafikiPracy.FieldByName("DZIEN").AsInteger(), 2);
    // Each text breaks the rule in its own way: a second statement, a subquery, a direction given
    // twice, and a column that is not on the list. The whole order is refused, with no fallback to
    // the default one.
    for (const char* order : {"1; DELETE FROM OSOBY", "(SELECT 1 FROM RDB$DATABASE)", "DD.DZIEN DESC DESC", "OS.HASLO"}) {
        o.FieldByName("OrderGrafiku").SetAsString(order);
        EXPECT_THROW(dm_->GrafikiPracyOtworz(o), Error) << order;
    }
}

} // namespace
