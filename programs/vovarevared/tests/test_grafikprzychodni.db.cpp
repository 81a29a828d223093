// The schedule board's week without a window: the duties of a week loaded
// from the rosters into the work-day diagram with their colours, the
// overlaps left out, the day window, the pickers, the click line, the form
// states of an order and the duty a moved order goes to.
#include "GrafikPrzychodni.h"

#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelOpenData.h"
#include "QelSqlCheck.h"
#include "dGrafiki.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::test;

namespace {

// Checks how a week of duties becomes the board's diagram, first through an embedded database and
// then on plain functions. The database tests insert duties, bookings and absences, load the week
// with Zaladuj and compare diagram_ as lines of text from Dyzury, or ask the data module for the
// picker lists directly. The remaining tests need no database: they pass dates, orders and
// hand-built duties straight to the rules for colours, weeks, order states and moved orders. Dates
// come from one year, 2027, in the database tests, whose usual week starts on Monday 1 March.
TDateTime D(int m, int d)
{
    return EncodeDate(2027, m, d);
}

// Each test gets its own fixture object, so the database and diagram_ start fresh every time.
// SetUp stores the dictionaries, units and persons that the duties refer to; a test adds the
// duties themselves.
class Tydzien : public ::testing::Test {
protected:
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        // The data modules are built on top of each other: the system module takes the database
        // and the schedule module takes the system module.
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        grafiki_ = std::make_unique<TdmGrafiki>(*system_);
        // 65280 is hexadecimal 00FF00, which is how Dyzury prints it. The 0 of the next row means
        // the kind has no colour of its own, and its duties get the board's default.
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, KOLOR) VALUES ('TDZ', 'POR', 'Porada', 65280)");
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, KOLOR) VALUES ('TDZ', 'ZAB', 'Zabieg', 0)");
        // The board tells absences apart by RODZAJ: C.1 is drawn as sick leave and U.1 as leave,
        // each with its own colour.
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('CH', 'Zwolnienie', 'C.1')");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop', 'U.1')");
        // The desk's registration unit 12; 10 and 11 under it, 13 under another
        // one, 14 of another group, 15 not served by the module.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (12, 'Rejestracja', 'R', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, NADRZEDNY) VALUES (10, 'Poradnia rodzinna', "
             "'P', 'T', 12)");
        // This unit has no NADRZEDNY, and the pickers test still expects it for desk 12, while
        // unit 13 with the parent 99 is left out.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) VALUES (11, 'Gabinet internistyczny', 'P', "
             "'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, NADRZEDNY) VALUES (13, 'Filia', 'P', 'T', 99)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, NADRZEDNY) VALUES (14, 'Pracownia RTG', 'D', "
             "'T', 12)");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, NADRZEDNY) VALUES (15, 'Apteka', 'P', 'N', "
             "12)");
        // The GRUPA of a person decides who is offered in the person picker: L and P are, K of
        // person 504 is not. SPEC2 is an empty text here and NULL for 502; both are expected back
        // as an empty text.
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, SPEC1, SPEC2) VALUES (501, 'Nowak', 'Anna', 'L', "
             "'07', '')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, SPEC1) VALUES (502, 'Adamska', 'Ewa', 'P', '50')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (503, 'Bury', 'Jan', 'L')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (504, 'Cichy', 'Piotr', 'K')");
    }

    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        // Every statement is committed on its own, since the modules read in other transactions
        // and would not see uncommitted rows.
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // By default a duty is an unblocked POR duty in unit 10; a null blokada is stored as NULL and
    // not as an empty text.
    void Duty(int klucz, int osoba, const char* od, const char* doKiedy, int zaklad = 10, const char* typ = "POR",
              const char* blokada = nullptr)
    {
        // LIMIT_W is 15 for every duty, so one of 240 minutes has room for 240 / 15 = 16 patients,
        // the norm checked in the first test.
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO, "
             "BLOKUJREZERWACJE) VALUES (?, ?, 1, ?, ?, ?, ?, 15, 1, ?)",
             {Variant(klucz), Variant(osoba), Variant(zaklad), Variant(std::string(typ)), Variant(std::string(od)),
              Variant(std::string(doKiedy)), blokada ? Variant(std::string(blokada)) : Variant()});
    }
    // The week of Monday 1 March 2027 at the family practice's group.
    TydzienTablicy Zaladuj(TDateTime dzis, TDateTime poniedzialek = D(3, 1))
    {
        // The object stands in for the desk's parameters: unit group, registration unit and the
        // bounds of the week.
        TQelOpenDataObject o;
        o.FieldByName("GrupaZakladowGrafiku").SetAsString("P");
        o.FieldByName("Rejestracja").SetAsInteger(12);
        o.FieldByName("PoczTygodniaGrafiku").SetAsDateTime(poniedzialek);
        // The end is one millisecond before the next Monday, 86400000 being the milliseconds of a
        // day. A duty starting at that midnight thus belongs to the next week.
        o.FieldByName("KonTygodniaGrafiku").SetAsDateTime(poniedzialek + 7 - 1.0 / 86400000.0);
        // The query must be opened first, because ZaladujTydzien fills the diagram from its
        // WykazDyzorow.
        grafiki_->WykazGrafikowOtworz(o);
        return ZaladujTydzien(grafiki_->WykazDyzorow, diagram_, poniedzialek, dzis, "dd-mm-yyyy hh:nn");
    }
    // "key day hh:nn+minutes colour enabled" of every duty, in column order.
    std::vector<std::string> Dyzury() const
    {
        std::vector<std::string> out;
        for (const auto& k : diagram_.ColumnList())
            for (const auto& d : k->DutyDataList) {
                // A cast to a reference throws when the type is wrong, so a duty of another class
                // fails the test instead of being skipped.
                const auto& l = dynamic_cast<const TDyzurLekPiel&>(*d);
                // StartHour is a fraction of a day and is rounded, not cut: 12:30 is about
                // 0.5208333, and times 1440 it may come out just under 750, which would print as
                // 12:29.
                const int m = static_cast<int>(std::llrint(d->StartHour * 1440));
                char buf[96];
                std::snprintf(buf, sizeof buf, "%s %lld %d %02d:%02d+%d %06X %s", k->ColumnName.c_str(),
                              static_cast<long long>(l.klucz), d->DayOfWeek, m / 60, m % 60, d->MinutesToEnd,
                              d->Color, d->Enabled ? "T" : "N");
                out.emplace_back(buf);
            }
        return out;
    }

    // Members are destroyed from the last to the first, so the modules go before the database they
    // work on. Keep this order.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
    std::unique_ptr<TdmGrafiki> grafiki_;
    TWorkDayDiagramData diagram_;
};

TEST_F(Tydzien, TheWeekIsLoadedWithColoursAndTheDayWindow)
{
    Duty(1, 501, "2027-03-01 08:00", "2027-03-01 12:00");
    Duty(2, 501, "2027-03-02 12:30", "2027-03-02 16:30");
    Duty(3, 502, "2027-03-03 09:00", "2027-03-03 13:00", 10, "ZAB");
    Duty(4, 502, "2027-03-04 09:00", "2027-03-04 13:00", 10, "POR", "T");
    Duty(5, 503, "2027-03-05 10:00", "2027-03-05 14:00");
    Duty(6, 503, "2027-03-08 10:00", "2027-03-08 14:00");   // the next week
    Duty(7, 501, "2027-03-03 08:00", "2027-03-03 12:00", 14);   // a unit of another group
    // Two bookings and a withdrawn one on Wednesday's duty.
    for (const auto& [klucz, stan] : {std::pair{1, "D"}, std::pair{2, "W"}, std::pair{3, "R"}})
        Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN, NA_KIEDY) VALUES (?, 'B', 3, ?, '2027-03-03 09:00')",
             {Variant(klucz), Variant(std::string(stan))});
    // Today is Tuesday, so Monday's duty is past while Tuesday's own stays enabled. In the texts
    // below a colour has red in its lowest byte: the default QelRgb(166, 202, 240) prints as
    // F0CAA6.
    const TydzienTablicy t = Zaladuj(D(3, 2));
    // Monday is past: grey; Wednesday's kind of work has no colour: the
    // board's; Thursday is blocked.
    EXPECT_EQ(Dyzury(), (std::vector<std::string>{"Adamska Ewa 3 3 09:00+240 F0CAA6 T",
                                                  "Adamska Ewa 4 4 09:00+240 C0C0C0 N",
                                                  "Bury Jan 5 5 10:00+240 00FF00 T",
                                                  "Nowak Anna 1 1 08:00+240 C0C0C0 N",
                                                  "Nowak Anna 2 2 12:30+240 00FF00 T"}));
    // 08:00 to 16:30: from 07:55, 8 whole hours + 3.
    EXPECT_EQ(t.Okno, (OknoDnia{475, 660}));
    // Duties 6 and 7 are missing from the diagram too, but the query filtered them by week and
    // group; this list is for overlaps.
    EXPECT_TRUE(t.Pominiete.empty());
    // Columns are ordered by name and not by key, so the first one is Adamska and her first duty
    // is number 3, the one with the bookings.
    const auto& d = dynamic_cast<const TDyzurLekPiel&>(*diagram_.ColumnList()[0]->DutyDataList[0]);
    EXPECT_EQ(std::vector<std::string>({d.NazwiskoImie, d.OpisZakladu, d.GrupaZakladu, d.typ_dyzuru, d.Zlecenia}),
              std::vector<std::string>({"Adamska Ewa", "Poradnia rodzinna", "P", "ZAB", "  2 / 16"}));
    // The count is 2 although three orders point to the duty: states D and W take a place, the
    // withdrawn R does not.
    EXPECT_EQ(std::vector<int>({d.jednorazowo, d.lp_start, d.NormaPacjentow, d.IloscPacjentow}),
              std::vector<int>({1, 1, 16, 2}));
}

TEST_F(Tydzien, AnEmptyWeekShowsAWholeDay)
{
    const TydzienTablicy t = Zaladuj(D(3, 1));
    // The pair is the first minute shown and the length in minutes, so 0 and 1440 are a full day.
    // In the test above, 475 and 660 mean 07:55 and eleven hours, up to 18:55.
    EXPECT_EQ(t.Okno, (OknoDnia{0, 1440}));
    EXPECT_TRUE(diagram_.ColumnList().empty());
}

TEST_F(Tydzien, OverlappingDutiesOfAPersonAreLeftOutAndTheWeekGoesOn)
{
    Duty(1, 501, "2027-03-01 08:00", "2027-03-01 12:00");
    // The unit differs from duty 1, which shows that overlaps are judged by person and not by
    // unit.
    Duty(2, 501, "2027-03-01 11:00", "2027-03-01 13:00", 11);   // overlaps the one before
    // This later duty must still load, proving that an overlap does not stop the rest of the week.
    Duty(3, 501, "2027-03-03 08:00", "2027-03-03 12:00");
    // Sunday night into the Monday of the same week: only the week's test sees it.
    Duty(4, 501, "2027-03-07 22:00", "2027-03-08 10:00");
    Duty(5, 502, "2027-03-02 08:00", "2027-03-02 10:00");
    // Today lies before the week, so no duty is greyed as past and the colours show just the kind
    // of work.
    const TydzienTablicy t = Zaladuj(D(2, 28));
    // The duty loaded first stays and the later one is reported with its own start. Duty 4 runs
    // from Sunday 22:00 to 10:00; carried round to the start of the same week it meets Monday's
    // 08:00 duty of the same person.
    EXPECT_EQ(t.Pominiete, (std::vector<std::string>{
                               "Dyżur zachodzi na istniejący dla\n\rNowak Anna - 01-03-2027 11:00\n\r"
                               " i nie będzie uwzględniony w grafiku",
                               "Dyżur zachodzi na istniejący dla\n\rNowak Anna - 07-03-2027 22:00\n\r"
                               " i nie będzie uwzględniony w grafiku"}));
    EXPECT_EQ(Dyzury(), (std::vector<std::string>{"Adamska Ewa 5 2 08:00+120 00FF00 T",
                                                  "Nowak Anna 1 1 08:00+240 00FF00 T",
                                                  "Nowak Anna 3 3 08:00+240 00FF00 T"}));
}

TEST_F(Tydzien, AbsencesGreyTheirDuties)
{
    Duty(1, 501, "2027-03-01 08:00", "2027-03-01 12:00");
    Duty(2, 502, "2027-03-02 08:00", "2027-03-02 12:00");
    Duty(3, 503, "2027-03-02 08:00", "2027-03-02 12:00");
    // The sick leave covers just the day of the duty, and the leave below spans several days
    // around its duty. Bury has no absence and serves as the comparison.
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(1, 501, 1, 'CH', '2027-03-01', '2027-03-01')");
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(2, 502, 1, 'UW', '2027-03-01', '2027-03-05')");
    Zaladuj(D(2, 28));
    // With red in the lowest byte, EAFFEA is QelRgb(234, 255, 234) for leave and F4F4FF is
    // QelRgb(255, 244, 244) for sick leave. Both disable the duty.
    EXPECT_EQ(Dyzury(), (std::vector<std::string>{"Adamska Ewa 2 2 08:00+240 EAFFEA N",
                                                  "Bury Jan 3 2 08:00+240 00FF00 T",
                                                  "Nowak Anna 1 1 08:00+240 F4F4FF N"}));
    std::vector<std::string> linie;
    // Each person has one duty here, so index 0 is enough. The date in the line is that of the
    // clicked moment: duties of 2 March are still described with 01-03-2027.
    for (const auto& k : diagram_.ColumnList())
        linie.push_back(OpisKliknieciaTablicy(D(3, 1) + 0.5, dynamic_cast<TDyzurLekPiel*>(k->DutyDataList[0].get())));
    // Without a duty under the click the line shows the clicked time instead, 0.5 of a day being
    // 12:00.
    linie.push_back(OpisKliknieciaTablicy(D(3, 1) + 0.5, nullptr));
    EXPECT_EQ(linie, (std::vector<std::string>{
                         "  01-03-2027, poniedziałek (Poradnia rodzinna - Porada  08:00 - 12:00) - urlop",
                         "  01-03-2027, poniedziałek (Poradnia rodzinna - Porada  08:00 - 12:00)",
                         "  01-03-2027, poniedziałek (Poradnia rodzinna - Porada  08:00 - 12:00) - choroba",
                         "  01-03-2027 12:00, poniedziałek"}));
}

TEST_F(Tydzien, ThePickersListWhatHasDutiesUnderTheDesk)
{
    Duty(1, 501, "2027-03-01 08:00", "2027-03-01 12:00", 10);
    Duty(2, 502, "2027-03-02 08:00", "2027-03-02 12:00", 11, "ZAB");
    Duty(3, 503, "2027-03-02 08:00", "2027-03-02 12:00", 13);
    Duty(4, 503, "2027-03-02 08:00", "2027-03-02 12:00", 14);
    Duty(5, 503, "2027-03-02 08:00", "2027-03-02 12:00", 15);
    Duty(6, 504, "2027-03-02 08:00", "2027-03-02 12:00", 10);   // not a doctor nor a nurse
    Duty(7, 503, "2027-02-22 08:00", "2027-02-22 12:00", 10);   // before the week
    using P = TdmGrafiki::PozycjaMenu;
    // The list is sorted by name, which puts unit 11 before unit 10. Units 13, 14 and 15 have
    // duties in the week but fail on parent, group or module.
    EXPECT_EQ(grafiki_->JednostkiTablicy("P", 12, D(3, 1)),
              (std::vector<P>{{11, "Gabinet internistyczny"}, {10, "Poradnia rodzinna"}}));
    EXPECT_EQ(grafiki_->JednostkiTablicy("D", 12, D(3, 1)), (std::vector<P>{{14, "Pracownia RTG"}}));
    using O = TdmGrafiki::OsobaTablicy;
    // Unit 0 stands for all units of the group under the desk. Person 503 is missing because his
    // duties of this week are in units 13, 14 and 15 and the one in unit 10 is a week too early.
    EXPECT_EQ(grafiki_->OsobyTablicy(0, "P", 12, D(3, 1)),
              (std::vector<O>{{502, "Adamska", "Ewa", "50", ""}, {501, "Nowak", "Anna", "07", ""}}));
    EXPECT_EQ(grafiki_->OsobyTablicy(11, "P", 12, D(3, 1)), (std::vector<O>{{502, "Adamska", "Ewa", "50", ""}}));
    using R = TdmGrafiki::RodzajPracyTablicy;
    // This picker takes no registration unit, only the unit, group and week; 0 again means no
    // limit to one unit.
    EXPECT_EQ(grafiki_->RodzajePracyTablicy(0, "P", D(3, 1)),
              (std::vector<R>{{"POR", "Porada", 65280}, {"ZAB", "Zabieg", 0}}));
    EXPECT_EQ(grafiki_->RodzajePracyTablicy(10, "P", D(3, 1)), (std::vector<R>{{"POR", "Porada", 65280}}));
}

TEST(TablicaGrafiku, ColourAndEnablingFirstMatchWins)
{
    // Each case sets the duty's day, its block, the absence code and the colour of its kind. Some
    // cases meet two conditions at once to fix which wins: a past day beats sick leave, and a
    // block beats leave.
    struct P {
        const char* opis;
        TDateTime dzien;
        const char* blokada;
        const char* kod;
        TQelColor rodzaj;
        StanDyzuru stan;
    };
    const TDateTime dzis = EncodeDate(2027, 3, 3);
    const P przypadki[] = {
        {"yesterday", dzis - 1, "", "", 255, {QelRgb(192, 192, 192), false}},
        {"yesterday on sick leave", dzis - 1, "", "C.1", 255, {QelRgb(192, 192, 192), false}},
        {"today", dzis, "", "", 255, {255, true}},
        {"blocked", dzis, "T", "U.1", 255, {QelRgb(192, 192, 192), false}},
        {"sick leave", dzis + 1, "N", "C.1", 255, {QelRgb(255, 244, 244), false}},
        {"leave", dzis + 1, "", "U.1", 255, {QelRgb(234, 255, 234), false}},
        {"no colour of the kind", dzis + 1, "", "", 0, {QelRgb(166, 202, 240), true}},
    };
    // The duty is at 0.4 of its day and now is 0.6, so today's duty has already begun and must
    // still be enabled: days are compared, not hours.
    for (const P& p : przypadki)
        EXPECT_EQ(StanDyzuruTablicy(p.dzien + 0.4, dzis + 0.6, p.blokada, p.kod, p.rodzaj), p.stan) << p.opis;
}

TEST(TablicaGrafiku, TheWeekCaptionAndTheWeekBack)
{
    // 0.9 of Sunday is 21:36; the time is dropped and the result is the Monday six days earlier.
    EXPECT_EQ(PoniedzialekTygodnia(EncodeDate(2027, 3, 7) + 0.9), EncodeDate(2027, 3, 1));
    EXPECT_EQ(PoniedzialekTygodnia(EncodeDate(2027, 3, 1)), EncodeDate(2027, 3, 1));
    // The week crosses the year's end, so each date carries its own month and year: 28 December
    // plus 6 days is 3 January 2027.
    EXPECT_EQ(OpisTygodniaTablicy(EncodeDate(2026, 12, 28)), "28 grudzień 2026  -  3 styczeń 2027");
    const TDateTime dzis = EncodeDate(2027, 3, 3);
    // Going back never passes today: three days ahead minus seven would be four days ago, so today
    // is returned.
    EXPECT_EQ(TydzienWstecz(dzis + 3, dzis), dzis);
    EXPECT_EQ(TydzienWstecz(dzis + 7, dzis), dzis);
    // 14.5 minus 7 is 7.5 days ahead, and the half day is dropped.
    EXPECT_EQ(TydzienWstecz(dzis + 14.5, dzis), dzis + 7);
}

TEST(TablicaGrafiku, TheStatesOfTheCurrentOrder)
{
    const TDateTime dzis = EncodeDate(2027, 3, 3);
    TDyzurLekPiel dyzur;
    // The last state depends on this unit: orders of unit 10 have it true, the reserve order of
    // unit 11 has it false.
    dyzur.zaklad = 10;
    struct P {
        const char* opis;
        ZlecenieTablicy z;
        std::vector<bool> stany;   // in the order of the list
    };
    const P przypadki[] = {
        {"none", {}, {false, false, false, false, false, false, false}},
        {"booked yesterday", {true, "D", "B", dzis - 1, 12, 10, 7, 0}, {true, false, true, false, false, false, true}},
        {"reserve of yesterday", {true, "E", "B", dzis - 1, 12, 11, 7, 0},
         {true, true, true, false, false, false, false}},
        {"booked today", {true, "D", "B", dzis + 0.5, 13, 10, 7, 2}, {true, true, false, true, false, false, true}},
        {"laboratory of a portal patient", {true, "D", "L", dzis + 2, 12, 10, -4, 0},
         {true, true, true, false, true, true, true}},
        {"withdrawn", {true, "R", "B", dzis + 2, 12, 10, 7, 0}, {true, false, true, false, false, false, true}},
    };
    for (const P& p : przypadki) {
        std::vector<bool> stany;
        // Now is 0.3 of the day, 07:12. The second state shows how the day matters: a booking of
        // yesterday is no longer to be carried out, while a reserve order of yesterday still is.
        StanyNazwane s = StanyZleceniaTablicy(p.z, dzis + 0.3, 12, &dyzur);
        for (const auto& [n, v] : s)
            stany.push_back(v);
        EXPECT_EQ(stany, p.stany) << p.opis;
        EXPECT_EQ(s.size(), 7u);
        // The vectors above hold only values, so this ties positions 0, 1 and 6 to their names; a
        // reordered list would otherwise shift meanings unnoticed.
        EXPECT_EQ(s[0].first + s[1].first + s[6].first,
                  "JESTWYKAZZLECENPACJENTAZLECENIEDOREALIZACJIZLECENIEBIEZACEGOZAKLADU");
    }
    // The same order has this state true when a duty is given; with no duty selected there is no
    // unit to compare and it must be false.
    EXPECT_FALSE(StanRejestracji(StanyZleceniaTablicy(przypadki[1].z, dzis, 12, nullptr), "ZLECENIEBIEZACEGOZAKLADU"));
}

TEST(TablicaGrafiku, TheDutyAMovedOrderGoesTo)
{
    TWorkDayDiagramData d;
    std::vector<std::unique_ptr<TDyzurLekPiel>> nowe;
    auto dodaj = [&](int osoba, int zaklad, int dzien, bool dostepny) {
        // The diagram creates its duties through this hook, so it is set before NewDutyData. It
        // refers to the arguments of this call and is therefore replaced for every duty added.
        d.OnDutyDataCreate = [&]() -> std::unique_ptr<TDutyData> {
            auto x = std::make_unique<TDyzurLekPiel>();
            x->osoba = osoba;
            x->zaklad = zaklad;
            return x;
        };
        // The column key comes from the person, so both duties of 501 share a column. The duties
        // start at 0.3 of a day, 07:12.
        TDutyData& x = d.NewDutyData(std::to_string(osoba), "O" + std::to_string(osoba), dzien, 0.3, 60);
        x.Enabled = dostepny;
        // The diagram owns the duty; the returned pointer serves only to compare results while d
        // exists.
        return dynamic_cast<TDyzurLekPiel*>(&x);
    };
    // It matches person and unit and comes first, but is disabled, so the search has to pass over
    // it.
    TDyzurLekPiel* przeszly = dodaj(501, 10, 1, false);
    TDyzurLekPiel* kolegi = dodaj(502, 10, 2, true);
    TDyzurLekPiel* wlasny = dodaj(501, 10, 3, true);
    dodaj(503, 11, 2, true);
    (void)przeszly;
    bool inna = true;
    // The person's own duty on day 3 wins over the colleague's on day 2, although that one is
    // earlier. The flag starts as true, so false proves that it was written.
    EXPECT_EQ(DyzurPrzeniesienia(d.AllDutyDataList(), 10, 501, inna), wlasny);
    EXPECT_FALSE(inna);
    // Person 777 has no duty, so the first enabled one in unit 10 is taken and the flag reports
    // that it is somebody else's.
    EXPECT_EQ(DyzurPrzeniesienia(d.AllDutyDataList(), 10, 777, inna), kolegi);
    EXPECT_TRUE(inna);
    // Unit 12 has no duty at all, which must raise an error; ADD_FAILURE is reached only if the
    // call returns normally.
    try {
        DyzurPrzeniesienia(d.AllDutyDataList(), 12, 501, inna);
        ADD_FAILURE() << "no duty of the unit";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "W bieżącym grafiku brak odpowiedniego dyżuru");
    }
    EXPECT_EQ(std::vector<std::string>({TrybPrzeniesienia("D"), TrybPrzeniesienia("E"), TrybPrzeniesienia("R")}),
              std::vector<std::string>({"P", "Y", ""}));
    // The group gives the order's type, and the next check maps types to forms: group P gives B,
    // which opens the Przyjecie form.
    EXPECT_EQ(std::vector<std::string>({TypZleceniaGrupy("P"), TypZleceniaGrupy("D"), TypZleceniaGrupy("Z")}),
              std::vector<std::string>({"B", "G", "A"}));
    EXPECT_EQ(std::vector<FormaZlecenia>({FormaDanychZlecenia("L"), FormaDanychZlecenia("T"), FormaDanychZlecenia("B")}),
              std::vector<FormaZlecenia>(
                  {FormaZlecenia::Laboratorium, FormaZlecenia::SkierowanieP1, FormaZlecenia::Przyjecie}));
}

} // namespace
