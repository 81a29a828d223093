// Treatment cycles of the office and the procedure lists of a period, on a
// database made by the updater's scripts.
#include "dCyklLeczenia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "dRuchPrzychodni.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The hour becomes a fraction of a day; dividing by 24.0 keeps the division in floating point.
// Day(2024, 6, 1, 9) is the date plus 0.375, and h / 24 in integers would give 0.
TDateTime Day(int y, int m, int d, int h = 0) { return EncodeDate(y, m, d) + h / 24.0; }

// Keeps the order of the list, so comparing the result with an expected vector checks the sorting
// as well as the members.
std::vector<std::int64_t> Wartosci(const std::vector<PozycjaWykazu>& p)
{
    std::vector<std::int64_t> v;
    for (const PozycjaWykazu& x : p)
        v.push_back(x.Wartosc);
    return v;
}

class CyklLeczenia : public qel::test::RegisterDatabaseTest {
protected:
    // The base runs first because Exec and *system_ below rest on it. Person 5 is the one Wizyta
    // writes as PRZ_OSOBA, and the name the attach list shows as "Lis Ewa".
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (10, 'Poradnia', 'R')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA) VALUES (11, 'Gabinet', 'R')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (5, 'Lis', 'Ewa')");
        dm_ = std::make_unique<TdmCyklLeczenia>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    // One number serves as ID_NFZ, POBYT and NUMER, so visits with different ids also lie in
    // different stays, as visit 1 of that stay. Leaving out sesja stores NULL, which is a visit
    // free of any cycle.
    void Wizyta(std::int64_t id, std::int64_t pacjent, std::int64_t zaklad, TDateTime data, Variant sesja = {})
    {
        Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, WIZYTA, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PRZ_OSOBA, "
             "SESJA_LECZENIA) VALUES (?, ?, 1, ?, ?, 2024, ?, ?, 5, ?)",
             {Variant(id), Variant(id), Variant(pacjent), Variant(zaklad), Variant(id), Variant::FromDateTime(data),
              sesja});
    }
    // A null koniec makes an open cycle. The row names no patient and no unit: a cycle is tied to
    // them through the visits whose SESJA_LECZENIA holds its key, so a test has to add visits
    // before the cycle can belong to somebody.
    void Cykl(std::int64_t klucz, TDateTime poczatek, Variant koniec, const char* opis)
    {
        Exec("INSERT INTO SESJE_LECZENIA (KLUCZ, POCZATEK, KONIEC, TYP, OPIS) VALUES (?, ?, ?, 'C', ?)",
             {Variant(klucz), Variant::FromDateTime(poczatek), koniec, Variant(std::string(opis))});
    }
    // NULL comes back as 0, so an expected 0 means the visit is in no cycle. This works as long as
    // no test gives a cycle the key 0.
    std::int64_t SesjaWizyty(std::int64_t id)
    {
        const Variant v = Value("SELECT SESJA_LECZENIA FROM RUCHPRZYCHODNI WHERE ID_NFZ = ?", {Variant(id)});
        return v.IsNull() ? 0 : v.AsInteger();
    }

    std::unique_ptr<TdmCyklLeczenia> dm_;
};

// Both ends of a cycle count as covered days, and a missing end covers the days after the start.
// The cases put a cycle just inside and just outside: an end on 10 June is listed, one on 9 June
// is not; a start on 10 June is listed, one on 11 June is not.
TEST_F(CyklLeczenia, TheCyclesCoveringTheVisitDayOfThePatientInTheUnit)
{
    const TDateTime dzien = Day(2024, 6, 10);
    struct Przypadek {
        const char* opis;
        TDateTime poczatek;
        Variant koniec;
        std::int64_t pacjent, zaklad;
        bool widoczny;
    } przypadki[] = {
        {"otwarty", Day(2024, 5, 1), Variant(), 1, 10, true},
        {"konczy sie w dniu", Day(2024, 6, 1), Variant::FromDateTime(dzien), 1, 10, true},
        {"zaczyna sie w dniu", dzien, Variant(), 1, 10, true},
        {"zamkniety wczesniej", Day(2024, 4, 1), Variant::FromDateTime(Day(2024, 6, 9)), 1, 10, false},
        {"zaczyna sie pozniej", Day(2024, 6, 11), Variant(), 1, 10, false},
        {"innego pacjenta", Day(2024, 5, 1), Variant(), 2, 10, false},
        {"innej poradni", Day(2024, 5, 1), Variant(), 1, 11, false},
    };
    // Filled in table order, which has to be the order of the starts too, since the list is
    // compared with its order. The visible rows start on 1 May, 1 June and 10 June, giving keys
    // 101, 102, 103. A new visible case must be placed by its start.
    std::vector<std::int64_t> oczekiwane;
    std::int64_t klucz = 100;
    for (const Przypadek& p : przypadki) {
        ++klucz;
        Cykl(klucz, p.poczatek, p.koniec, p.opis);
        // Two visits in one cycle: the cycle is listed once.
        Wizyta(klucz * 10, p.pacjent, p.zaklad, p.poczatek, Variant(klucz));
        // Visit ids come from the cycle key, 1010 and 1011 for cycle 101, so they don't clash
        // between cases. A listing that took one line per visit would give 101 twice and fail the
        // comparison.
        Wizyta(klucz * 10 + 1, p.pacjent, p.zaklad, p.poczatek + 1, Variant(klucz));
        if (p.widoczny)
            oczekiwane.push_back(klucz);
    }
    const std::vector<PozycjaWykazu> cykle = dm_->CykleWDniu(1, 10, dzien);
    EXPECT_EQ(Wartosci(cykle), oczekiwane);   // ordered by start
    // Stops the test before front() is called on an empty vector, which would be undefined
    // behaviour.
    ASSERT_FALSE(cykle.empty());
    EXPECT_EQ(cykle.front().Tekst, "otwarty");
}

// Every visit but two breaks one condition of the list, so a wrong extra key in the result points
// to the condition that was lost. The last argument of the call, 1, is the current visit to leave
// out.
TEST_F(CyklLeczenia, AttachListReachesThirtyDaysNeverTheCurrentVisitNorOneOfAnotherCycle)
{
    const TDateTime start = Day(2024, 6, 1, 9);
    Cykl(500, start, Variant(), "inny");
    Wizyta(1, 1, 10, start);                          // the current visit
    // The two visits on either side of the limit keep the same hour as the start: 1 July 9:00 is
    // 30 days after 1 June 9:00 and is in, 2 July 9:00 is out.
    Wizyta(2, 1, 10, start + 30);                     // 30 days: listed
    Wizyta(3, 1, 10, start + 31);                     // 31 days: not
    Wizyta(4, 1, 10, start + 5, Variant(500));        // in another cycle
    Wizyta(5, 1, 11, start + 5);                      // another unit
    Wizyta(6, 2, 10, start + 5);                      // another patient
    Wizyta(7, 1, 10, start - 1);                      // before the start
    Wizyta(8, 1, 10, start + 2);                      // listed, earlier than 2
    // Set before the list is read, because the texts of the items are made with this format.
    dm_->FormatDaty = "yyyy-mm-dd";
    const std::vector<PozycjaWykazu> lista = dm_->WizytyDoDolaczenia(1, 10, start, 1);
    // Visit 8 of 3 June comes before visit 2 of 1 July, so the order is by date and not by key.
    // The size check below guards the indexing of lista[0].
    EXPECT_EQ(Wartosci(lista), (std::vector<std::int64_t>{8, 2}));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].Tekst, "2024-06-03 : Lis Ewa");
}

// The cycle key alone does not decide: visit 5 is in cycle 500 too, but in unit 11, and is left
// out. Visit 3 of 4 June precedes visit 2 of 8 June, again by date.
TEST_F(CyklLeczenia, DetachListHoldsTheOtherVisitsOfTheCycle)
{
    Cykl(500, Day(2024, 6, 1), Variant(), "a");
    Cykl(501, Day(2024, 6, 1), Variant(), "b");
    Wizyta(1, 1, 10, Day(2024, 6, 1), Variant(500));   // the current visit
    Wizyta(2, 1, 10, Day(2024, 6, 8), Variant(500));
    Wizyta(3, 1, 10, Day(2024, 6, 4), Variant(500));
    Wizyta(4, 1, 10, Day(2024, 6, 5), Variant(501));
    Wizyta(5, 1, 11, Day(2024, 6, 5), Variant(500));
    EXPECT_EQ(Wartosci(dm_->WizytyDoOdlaczenia(1, 10, 500, 1)), (std::vector<std::int64_t>{3, 2}));
}

// Saving must check the state of the visits in the database at that moment, not trust the lists it
// is given. Visits 3 and 4 are both passed in while they belong to other cycles, and both must
// keep them.
TEST_F(CyklLeczenia, CreatingSavesTheCycleJoinsTheVisitAndAttachesOnlyFreeVisits)
{
    const TDateTime start = Day(2024, 6, 1, 9);
    Cykl(500, Day(2024, 5, 1), Variant(), "inny");
    Cykl(600, Day(2024, 5, 1), Variant(), "jeszcze inny");
    Wizyta(1, 1, 10, start);
    Wizyta(2, 1, 10, start + 3);
    Wizyta(3, 1, 10, start + 4);
    Wizyta(4, 1, 10, start + 6, Variant(600));
    TdmRuchPrzychodni wizyta(*system_);
    // Loads visit 1 into the module that Zapamietaj receives; that visit becomes the current one
    // and joins the cycle without being in the attach list.
    wizyta.RuchPrzychodniOtworz(1);

    dm_->NowyCykl(start, "C", "01.06.2024 : Lis Ewa");
    // The key is known before anything is saved, so the rows can be looked up by it afterwards.
    const std::int64_t klucz = dm_->KluczCyklu();
    ASSERT_GT(klucz, 0);
    // Visit 3 joins another cycle after the list was read: it is not moved.
    Exec("UPDATE RUCHPRZYCHODNI SET SESJA_LECZENIA = 500 WHERE ID_NFZ = 3");
    // Visit 4 was never in this cycle: detaching it leaves its own.
    dm_->Zapamietaj(&wizyta, {2, 3}, {4});

    EXPECT_EQ(Value("SELECT TYP FROM SESJE_LECZENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsString(), "C");
    EXPECT_EQ(Value("SELECT OPIS FROM SESJE_LECZENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsString(),
              "01.06.2024 : Lis Ewa");
    // The start keeps its time, 9:00, and is not cut to the day. The end of a new cycle stays
    // NULL, so it is open.
    EXPECT_DOUBLE_EQ(Value("SELECT POCZATEK FROM SESJE_LECZENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsDateTime(),
                     start);
    EXPECT_TRUE(Value("SELECT KONIEC FROM SESJE_LECZENIA WHERE KLUCZ = ?", {Variant(klucz)}).IsNull());
    EXPECT_EQ(SesjaWizyty(1), klucz);
    EXPECT_EQ(SesjaWizyty(2), klucz);
    EXPECT_EQ(SesjaWizyty(3), 500);
    EXPECT_EQ(SesjaWizyty(4), 600);
    // The loaded record must carry the new key as well as the table; otherwise the caller's module
    // would still show the visit without a cycle.
    EXPECT_EQ(wizyta.RuchPrzychodni.FieldByName("SESJA_LECZENIA").AsInteger(), klucz);
}

// Visit 1 is the current visit but already belongs to cycle 501, so saving cycle 500 leaves it
// there. Visit 2 is named for detaching and becomes free; visit 3 is in the same cycle, is not
// named and stays.
TEST_F(CyklLeczenia, JoiningKeepsTheCycleTheVisitAlreadyHasAndDetachesOnlyThisCyclesVisits)
{
    Cykl(500, Day(2024, 6, 1), Variant(), "a");
    Cykl(501, Day(2024, 6, 1), Variant(), "b");
    Wizyta(1, 1, 10, Day(2024, 6, 2), Variant(501));
    Wizyta(2, 1, 10, Day(2024, 6, 3), Variant(500));
    Wizyta(3, 1, 10, Day(2024, 6, 4), Variant(500));
    TdmRuchPrzychodni wizyta(*system_);
    wizyta.RuchPrzychodniOtworz(1);
    dm_->CyklOtworz(500);
    dm_->Zapamietaj(&wizyta, {}, {2});
    EXPECT_EQ(SesjaWizyty(1), 501);
    EXPECT_EQ(SesjaWizyty(2), 0);
    EXPECT_EQ(SesjaWizyty(3), 500);
}

// A null visit module means there is no current visit to join, so visit 1 stays free while visit 2
// from the attach list is joined.
TEST_F(CyklLeczenia, EditingEndsTheCycleWithoutTouchingTheCurrentVisit)
{
    Cykl(500, Day(2024, 6, 1), Variant(), "a");
    Wizyta(1, 1, 10, Day(2024, 6, 2));
    Wizyta(2, 1, 10, Day(2024, 6, 3));
    dm_->CyklOtworz(500);
    // The data set is put in edit mode, changed and left without a post here; Zapamietaj has to
    // write these pending changes itself together with the visits.
    dm_->Sesje_leczenia.Edit();
    dm_->Sesje_leczenia.FieldByName("KONIEC").SetAsDateTime(Day(2024, 6, 30));
    dm_->Sesje_leczenia.FieldByName("OPIS").SetAsString("zakończony");
    dm_->Zapamietaj(nullptr, {2}, {});
    EXPECT_DOUBLE_EQ(Value("SELECT KONIEC FROM SESJE_LECZENIA WHERE KLUCZ = 500").AsDateTime(), Day(2024, 6, 30));
    EXPECT_EQ(Value("SELECT OPIS FROM SESJE_LECZENIA WHERE KLUCZ = 500").AsString(), "zakończony");
    EXPECT_EQ(SesjaWizyty(1), 0);
    EXPECT_EQ(SesjaWizyty(2), 500);
}

// The cycle row and the joining of visits are saved as one unit. After the failure the table holds
// no cycle, while the module still holds the new one, so a second call can save it.
TEST_F(CyklLeczenia, AFailedSaveWritesNothingAndTheNextAttemptSavesTheCycle)
{
    Wizyta(1, 1, 10, Day(2024, 6, 2));
    // A visit that is not there: its joining fails after the cycle row.
    TdmRuchPrzychodni wizyta(*system_);
    wizyta.RuchPrzychodniOtworz(999);
    dm_->NowyCykl(Day(2024, 6, 2), "S", "x");
    // Read before the failing save, so the last checks prove that the retry keeps the same key and
    // does not draw another.
    const std::int64_t klucz = dm_->KluczCyklu();
    EXPECT_THROW(dm_->Zapamietaj(&wizyta, {}, {}), std::exception);
    // Counting the whole table is enough because this test adds no cycle of its own with Cykl.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SESJE_LECZENIA").AsInteger(), 0);
    wizyta.RuchPrzychodniOtworz(1);
    // NowyCykl is not called again: the same pending cycle is saved, now with a visit that exists.
    dm_->Zapamietaj(&wizyta, {}, {});
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SESJE_LECZENIA WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
    EXPECT_EQ(SesjaWizyty(1), klucz);
}

// Neither cycle is saved, yet the keys differ, so a key is used up when NowyCykl runs and not when
// the row is written. Two open forms can't end with the same key.
TEST_F(CyklLeczenia, NewCyclesDrawDistinctKeysFromTheStayKeys)
{
    dm_->NowyCykl(Day(2024, 6, 2), "C", "a");
    const std::int64_t pierwszy = dm_->KluczCyklu();
    TdmCyklLeczenia drugi(*system_);
    drugi.NowyCykl(Day(2024, 6, 2), "C", "b");
    EXPECT_GT(pierwszy, 0);
    EXPECT_NE(pierwszy, drugi.KluczCyklu());
}

// --- procedures of a period

class ProceduryOkresu : public CyklLeczenia {
protected:
    // Adds procedures 1 to 6 in the order of typy, so a test can name a type by its key: 1 is L, 4
    // is P, 5 is Z. The empty text at the end is stored as a NULL type, for key 6.
    void SetUp() override
    {
        CyklLeczenia::SetUp();
        const char* typy[] = {"L", "G", "Y", "P", "Z", ""};
        for (int i = 0; i < 6; ++i)
            Exec("INSERT INTO PROCEDURY (KLUCZ, TYP, NAZWA, MKPM) VALUES (?, ?, ?, ?)",
                 {Variant(i + 1), typy[i][0] ? Variant(std::string(typy[i])) : Variant(),
                  Variant("Badanie " + std::string(typy[i])), Variant("M" + std::to_string(i + 1))});
    }
    // Without uwagi the remarks are stored as NULL, not as an empty text.
    void Historia(std::int64_t klucz, std::int64_t pacjent, std::int64_t zaklad, std::int64_t procedura,
                  TDateTime data, const char* uwagi = nullptr)
    {
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, PROCEDURA, DATA, UWAGI) VALUES (?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(pacjent), Variant(zaklad), Variant(procedura), Variant::FromDateTime(data),
              uwagi ? Variant(std::string(uwagi)) : Variant()});
    }
};

// Types L, G, Y and P are listed; Z and a missing type are not. The entries on the edges of the
// period sit at midnight of the first day and 23:00 of the last.
TEST_F(ProceduryOkresu, ListsLaboratoryAndRelatedTypesOfThePeriodAndUnit)
{
    Historia(1, 1, 10, 1, Day(2024, 6, 1, 0), "Hb 14");   // first day, midnight
    Historia(2, 1, 10, 2, Day(2024, 6, 10, 23));          // last day, late
    Historia(3, 1, 10, 3, Day(2024, 6, 5));
    Historia(4, 1, 11, 4, Day(2024, 6, 6));               // another unit
    Historia(5, 1, 10, 5, Day(2024, 6, 5));               // type Z
    Historia(6, 1, 10, 6, Day(2024, 6, 5));               // no type
    Historia(7, 1, 10, 1, Day(2024, 5, 31, 23));          // before
    Historia(8, 1, 10, 1, Day(2024, 6, 11));              // after
    Historia(9, 2, 10, 1, Day(2024, 6, 5));               // another patient
    dm_->FormatDaty = "dd.mm.yyyy";
    auto klucze = [](const std::vector<ProceduraOkresu>& v) {
        std::vector<std::int64_t> k;
        for (const ProceduraOkresu& p : v)
            k.push_back(p.Klucz);
        return k;
    };
    // The bounds carry hours on purpose: from 15:00 on 1 June to 8:00 on 10 June. Entry 1 at
    // midnight and entry 2 at 23:00 lie outside these times but inside the days, and both must be
    // listed.
    const auto wUnit = dm_->ProceduryWOkresie(1, 10, Day(2024, 6, 1, 15), Day(2024, 6, 10, 8));
    EXPECT_EQ(klucze(wUnit), (std::vector<std::int64_t>{1, 3, 2}));
    ASSERT_FALSE(wUnit.empty());
    EXPECT_EQ(wUnit[0].Tekst, "01.06.2024 : Badanie L");
    EXPECT_EQ(wUnit[0].Uwagi, "Hb 14");
    // Unit 0 stands for all units, which adds entry 4 of unit 11 between 5 and 10 June. The
    // patient still limits the list, so entry 9 stays out.
    EXPECT_EQ(klucze(dm_->ProceduryWOkresie(1, 0, Day(2024, 6, 1), Day(2024, 6, 10))),
              (std::vector<std::int64_t>{1, 3, 4, 2}));
}

// The remarks cover a text with CRLF and a closing line end, an empty one, one of spaces and one
// without a line end. CRLF becomes LF, closing line ends don't add up, and blank remarks count as
// no results, so no empty line follows them.
TEST(OpisProcedur, ResultLinesGoUnderTheirProcedureWithOneEmptyLineAfter)
{
    const std::vector<ProceduraOkresu> wybrane = {
        {1, "01.06.2024 : Morfologia", "Hb 14\r\nWBC 6\r\n"},
        {2, "02.06.2024 : RTG", ""},
        {3, "03.06.2024 : USG", "   "},
        {4, "04.06.2024 : Lipidogram", "LDL 90"},
    };
    // With results the text ends in a line end, since the last procedure has results and its empty
    // line follows. Without results the lines are merely joined and nothing follows the last one.
    struct Przypadek {
        bool zWynikami;
        const char* tekst;
    } przypadki[] = {
        {true, "01.06.2024 : Morfologia\nHb 14\nWBC 6\n\n02.06.2024 : RTG\n03.06.2024 : USG\n"
               "04.06.2024 : Lipidogram\nLDL 90\n"},
        {false, "01.06.2024 : Morfologia\n02.06.2024 : RTG\n03.06.2024 : USG\n04.06.2024 : Lipidogram"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(OpisProcedurZaOkres(wybrane, p.zWynikami), p.tekst) << p.zWynikami;
    EXPECT_EQ(OpisProcedurZaOkres({}, true), "");
}

// Entries are gathered by procedure over both units, as the call takes no unit. Entries 1, 2 and 3
// make the count of 3; the inactive procedure, the later day and the other patient add nothing.
TEST_F(ProceduryOkresu, PhysiotherapyGroupsCountTheProcedureAndKeepANameWithABarWhole)
{
    // The bar in the name would break any code that packs code and name into one text and splits
    // it at a bar; the name is checked after both steps, grouping and choosing.
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, AKTYWNA) VALUES (20, 'Masaż | klasyczny', '93.3', 'T')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, AKTYWNA) VALUES (21, 'Stara', '93.9', 'N')");
    Historia(1, 1, 10, 20, Day(2024, 6, 3, 10));
    Historia(2, 1, 11, 20, Day(2024, 6, 1, 8));
    Historia(3, 1, 10, 20, Day(2024, 6, 7, 23));   // the last day, late
    Historia(4, 1, 10, 21, Day(2024, 6, 4));       // inactive procedure
    Historia(5, 1, 10, 20, Day(2024, 6, 8));       // after the period
    Historia(6, 2, 10, 20, Day(2024, 6, 4));       // another patient
    const std::vector<GrupaFizjoterapii> grupy = dm_->ProceduryFizjoterapii(1, Day(2024, 6, 1), Day(2024, 6, 7));
    ASSERT_EQ(grupy.size(), 1u);
    EXPECT_EQ(grupy[0].Klucz, 20);
    EXPECT_EQ(grupy[0].Nazwa, "Masaż | klasyczny");
    EXPECT_EQ(grupy[0].Ilosc, 3);
    // First and last are whole days: the entries at 8:00 on 1 June and 23:00 on 7 June give
    // midnight of those days.
    EXPECT_DOUBLE_EQ(grupy[0].Pierwszy, Day(2024, 6, 1));
    EXPECT_DOUBLE_EQ(grupy[0].Ostatni, Day(2024, 6, 7));
    EXPECT_EQ(grupy[0].Tekst(), "93.3 : Masaż | klasyczny (3)");
    const WyborFizjoterapii w = WyborGrupFizjoterapii(grupy, Day(2024, 6, 20));
    ASSERT_EQ(w.Grupy.size(), 1u);
    EXPECT_EQ(w.Grupy[0].Nazwa, "Masaż | klasyczny");
    EXPECT_EQ(w.Grupy[0].MKPM, "93.3");
}

// The start is the earliest first day and the end the latest last day, which may come from
// different groups: 2 June from the second, 9 June from the first. With today on 3 June at 12:00,
// a start of 5 June is pulled back to midnight of 3 June and the end stays. No groups give 0 and
// 0.
TEST(WyborFizjoterapii, PeriodSpansTheCheckedGroupsAndNeverStartsAfterToday)
{
    // Fills just the two dates, the part of a group the period is worked out from.
    auto g = [](TDateTime od, TDateTime dod) {
        GrupaFizjoterapii x;
        x.Pierwszy = od;
        x.Ostatni = dod;
        return x;
    };
    struct Przypadek {
        const char* opis;
        std::vector<GrupaFizjoterapii> grupy;
        TDateTime dzis, poczatek, koniec;
    } przypadki[] = {
        {"spans", {g(Day(2024, 6, 5), Day(2024, 6, 9)), g(Day(2024, 6, 2), Day(2024, 6, 6))}, Day(2024, 7, 1),
         Day(2024, 6, 2), Day(2024, 6, 9)},
        {"after today", {g(Day(2024, 6, 5), Day(2024, 6, 9))}, Day(2024, 6, 3, 12), Day(2024, 6, 3),
         Day(2024, 6, 9)},
        {"none", {}, Day(2024, 6, 3), 0, 0},
    };
    for (const Przypadek& p : przypadki) {
        const WyborFizjoterapii w = WyborGrupFizjoterapii(p.grupy, p.dzis);
        EXPECT_DOUBLE_EQ(w.Poczatek, p.poczatek) << p.opis;
        EXPECT_DOUBLE_EQ(w.Koniec, p.koniec) << p.opis;
        EXPECT_EQ(w.Grupy.size(), p.grupy.size()) << p.opis;
    }
}

} // namespace
