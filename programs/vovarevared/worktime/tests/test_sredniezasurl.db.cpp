// The monthly pay bases of an absence on a database made by the updater's
// scripts: the averaging period clipped to the start of work, a month's base
// from the payroll lists net of the employee's contributions with the
// bonuses apart, the coefficient of time worked and the supplementing to a
// full month, and the daily rate from the bases with its warnings, the stop
// at a change of working-time fraction, the minimum-wage top-up and the
// previous sickness's rate after a short break.
#include "dCzasPracy.h"

#include "MinutyDnia.h"
#include "QelDateTime.h"
#include "QelUserInteraction.h"
#include "support/RegisterDatabaseTest.h"
#include "support/SchemaCatalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The SQL texts below repeat these two keys as the literals 7 and 1, so a change here has to be
// made there too.
constexpr std::int64_t kOsoba = 7;
constexpr std::int64_t kAngaz = 1;

// Each test gets a new fixture with one employment, five pay components and absence 200. The
// helpers add duties, payroll lists or ready bases, and the data module is then driven as a caller
// would: open the absences, open the bases, calculate.
class SrednieZasUrl : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the inserts and the data module below use what it
        // provides.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ, TYP_DNI, TYP_MIESIECY, DNI_FIRMA) VALUES "
             "('CH', 'Zwolnienie lekarskie', 'C.311', 'K', 'L', 33)");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('NN', 'Nieobecność', 'N.NN')");
        // Work starts on 2026-10-05, which is the date that clips the averaging periods. The full
        // 1/1 fraction is what the change to 1/2 in the daily rate test is measured against.
        Exec("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, POCZ_PRACY, POCZ_ANGAZU, ETAT_LICZ, ETAT_MIAN, ZAKLAD, LISTA) "
             "VALUES (1, 1, 7, '2026-10-05', '2026-10-05', 1, 1, 5, 3)");
        // DO_SREDNICH lists the absence types a component counts for, separated by semicolons.
        // This one enters the base for CH, while component 4 names UW alone and so must stay out
        // of it. UZUP_DO_MCA 'T' marks a part that is supplemented by the coefficient of time
        // worked.
        Exec("INSERT INTO ELEM_DEF_LISTY_PLAC (IDENT, KLUCZ, DO_SREDNICH, DOT_UB_MCA, UZUP_DO_MCA, DEFINICJA) VALUES "
             "('ZAS', 1, 'CH;UW', 'N', 'T', 'WYPLATY;10;ZASADNICZE')");
        Exec("INSERT INTO ELEM_DEF_LISTY_PLAC (IDENT, KLUCZ, DO_SREDNICH, DOT_UB_MCA, UZUP_DO_MCA, DEFINICJA) VALUES "
             "('13K', 2, 'CH', 'N', 'N', 'WYPLATY;31;13KA')");
        Exec("INSERT INTO ELEM_DEF_LISTY_PLAC (IDENT, KLUCZ, DO_SREDNICH, DOT_UB_MCA, UZUP_DO_MCA, DEFINICJA) VALUES "
             "('DOD', 3, 'CH', 'N', 'K', 'WYPLATY;12;DODATEK')");
        Exec("INSERT INTO ELEM_DEF_LISTY_PLAC (IDENT, KLUCZ, DO_SREDNICH, DOT_UB_MCA, UZUP_DO_MCA, DEFINICJA) VALUES "
             "('INNE', 4, 'UW', 'N', 'T', 'WYPLATY;10;INNE')");
        // Paid in the month after the one it concerns.
        Exec("INSERT INTO ELEM_DEF_LISTY_PLAC (IDENT, KLUCZ, DO_SREDNICH, DOT_UB_MCA, UZUP_DO_MCA, DEFINICJA) VALUES "
             "('NAST', 5, 'CH', 'T', 'T', 'WYPLATY;14;NADGODZINY')");
        // The absence most tests open. Its key 200 is spared when the cases of the monthly base
        // test clear the table.
        Nieobecnosc(200, "2027-03-15", "2027-03-20");
        // The previous handler is kept so that TearDown can put it back for other tests.
        poprzednia_ = SetUserInteraction(odpowiedzi_);
        dm_ = std::make_unique<TdmCzasPracy>(*system_);
        dm_->CyfryRoku = [](int, const std::string&) { return 2; };
        // The warning about skipped months takes its month name from here, and "Styczeń 2027" is
        // the one name a test expects.
        dm_->ProgramParams.WriteAsString("Miesiace", "1", "Styczeń");
    }
    void TearDown() override
    {
        // The data module goes before the handler is replaced.
        dm_.reset();
        SetUserInteraction(poprzednia_);
    }
    // The defaults give a sick leave without a stored rate. A rate is passed just where an earlier
    // absence has to offer one.
    void Nieobecnosc(std::int64_t klucz, const char* od, const char* doDnia, const char* typ = "CH",
                     double stawka = 0)
    {
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, PROCENT, STAWKA) VALUES "
             "(?, 7, 1, ?, ?, ?, 80, ?)",
             {Variant(klucz), Variant(std::string(typ)), Variant(std::string(od)), Variant(std::string(doDnia)),
              Variant(stawka)});
    }
    void Dyzur(TDateTime dzien)
    {
        // A duty runs from 8:00 to 16:00, so each adds one working day and 8 hours: 20 duties make
        // the 160.00 hours seen in the expected rows.
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) VALUES "
             "(?, 7, 1, 5, 'POR', ?, ?)",
             {Variant(++klucz_), Variant::FromDateTime(dzien + CzasMinut(8 * 60)),
              Variant::FromDateTime(dzien + CzasMinut(16 * 60))});
    }
    // A payroll list of the month for the employment with its components
    // (element key, amount) and the employee's contributions on a base of
    // 3000.00 (13.71%).
    void Lista(int rok, int miesiac, const std::vector<std::pair<int, double>>& skladniki)
    {
        // One counter supplies the keys of duties, headers and lists, so repeated calls within a
        // test do not collide.
        const std::int64_t naglowek = ++klucz_;
        Exec("INSERT INTO NAGLOWKI_LIST_PLAC (KLUCZ, DEF_LIST_PLAC, ROK_LISTY, MIESIAC_LISTY, ROK_PODATKOWY, "
             "MIESIAC_PODATKOWY) VALUES (?, 3, ?, ?, ?, ?)",
             {Variant(naglowek), Variant(std::int64_t(rok)), Variant(std::int64_t(miesiac)), Variant(std::int64_t(rok)),
              Variant(std::int64_t(miesiac))});
        const std::int64_t lista = ++klucz_;
        // The contributions are fixed, whatever the components add up to: 45 + 292.80 + 73.50 =
        // 411.30, and 411.30 / 3000 = 13.71%. Every expected base is therefore the gross amount
        // times 0.8629, for example 3000 * 0.8629 = 2588.70.
        Exec("INSERT INTO LISTY_PLAC (KLUCZ, ANGAZ, NAGLOWEK_LISTY_PLAC, ZUS_PODST_PRAC_EMERYT, ZUS_PRAC_RENT, "
             "ZUS_PRAC_EMERYT, ZUS_PRAC_CHOROB) VALUES (?, 1, ?, 3000, 45, 292.80, 73.50)",
             {Variant(lista), Variant(naglowek)});
        // The element numbers are the KLUCZ values given to ELEM_DEF_LISTY_PLAC in SetUp.
        for (const auto& [element, kwota] : skladniki)
            Exec("INSERT INTO SKLADNIKI_LISTY_PLAC (LISTA_PLAC, ELEM_DEF_LISTY_PLAC, KWOTA) VALUES (?, ?, ?)",
                 {Variant(lista), Variant(std::int64_t(element)), Variant(kwota)});
    }
    void Otworz(std::int64_t nieobecnosc)
    {
        dm_->NieobecnosciOtworz(kOsoba, kAngaz);
        // Leaves the dataset standing on the absence, and the calls that follow work from this
        // current row. A failed assertion here ends the helper, not the test that called it.
        ASSERT_TRUE(dm_->Nieobecnosci.Locate("KLUCZ", {Variant(nieobecnosc)}));
    }
    // The stored rows: month, days and hours due and real, days of the
    // average, coefficient, whether counted, the bases and the bonuses.
    std::vector<std::string> Wiersze()
    {
        // In SQL a null operand makes the whole concatenation null, so an expected text also
        // proves that each joined column was filled. The casts fix two decimals, and the order by
        // year and month lets a test list its rows chronologically.
        return qel::test::Rows(
            db_->Db(),
            "SELECT ROK || '/' || MIESIAC || ' ' || RODZAJ_NB || ' kal ' || DNI_KAL_NAL || '/' || DNI_KAL_RZ || ' rob ' "
            "|| DNI_ROB_NAL || '/' || DNI_ROB_RZ || ' godz ' || CAST(GODZ_ROB_NAL AS NUMERIC(9,2)) || '/' || "
            "CAST(GODZ_ROB_RZ AS NUMERIC(9,2)) || ' sr ' || DNI_SREDNIEJ || '/' || CAST(DNI_GODZ_SREDNIEJ AS "
            "NUMERIC(9,2)) || ' wsp ' || CAST(WSPOLCZYNNIK AS NUMERIC(9,2)) || ' ' || DO_LICZENIA || ' wyl ' || "
            "PODSTAWA_WYL || ' zu ' || PODSTAWA_ZU || ' nm ' || PODSTAWA_NM_WYL || '/' || PODSTAWA_NM_ZU || ' roczne ' "
            "|| ROCZNE || ' kwartalne ' || KWARTALNE FROM SREDNIE_ZAS_URL ORDER BY ROK, MIESIAC");
    }
    // Stored bases of the months of the period, each 3000.75 over 30 days.
    void Podstawy(const std::vector<std::pair<int, int>>& miesiace)
    {
        // Due and real time are equal and the coefficient is 1, so the months are complete and
        // counted. PODSTAWA_NN_KR is left out on purpose of the list, and stays unset until a
        // minimum wage top-up is calculated.
        for (const auto& [rok, miesiac] : miesiace)
            Exec("INSERT INTO SREDNIE_ZAS_URL (OSOBA, ANGAZ, ROK, MIESIAC, RODZAJ_NB, DNI_SREDNIEJ, DNI_GODZ_SREDNIEJ, "
                 "WSPOLCZYNNIK, DO_LICZENIA, PODSTAWA_WYL, PODSTAWA_ZU, PODSTAWA_NM_WYL, PODSTAWA_NM_ZU, ROCZNE, "
                 "KWARTALNE, DNI_KAL_NAL, DNI_KAL_RZ, DNI_ROB_NAL, DNI_ROB_RZ, GODZ_ROB_NAL, GODZ_ROB_RZ) VALUES (7, 1, ?, ?, "
                 "'CH', 30, 30, 1, 'T', 3000.75, 3000.75, 0, 0, 0, 0, 30, 30, 21, 21, 168, 168)",
                 {Variant(std::int64_t(rok)), Variant(std::int64_t(miesiac))});
    }

    // The list of prepared answers is empty. The test of the short break relies on its question
    // being accepted, and reads the recorded questions from here.
    std::shared_ptr<ScriptedInteraction> odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    std::shared_ptr<UserInteraction> poprzednia_;
    std::unique_ptr<TdmCzasPracy> dm_;
    // Starts well above the keys the tests write by hand.
    std::int64_t klucz_ = 1000;
};

} // namespace

TEST_F(SrednieZasUrl, TheAveragingPeriodStartsNoEarlierThanTheWork)
{
    Otworz(200);
    struct Przypadek {
        int miesiace;
        bool biezacy;
        std::vector<int> okres;
    };
    // All cases start from an absence on 2027-03-15. Twelve months back would begin in March 2026,
    // but work began in October, which leaves October to February, 5 months. Without the current
    // month three months are December to February; with it they shift to January to March.
    const Przypadek przypadki[] = {
        {12, false, {2026, 10, 2027, 2, 5}},
        {3, false, {2026, 12, 2027, 2, 3}},
        {3, true, {2027, 1, 2027, 3, 3}},
    };
    for (const Przypadek& p : przypadki) {
        dm_->SrednieZasUrlOtworz(kAngaz, p.miesiace, "CH", EncodeDate(2027, 3, 15), p.biezacy);
        const TdmCzasPracy::OkresSredniej& o = dm_->Okres();
        EXPECT_EQ(std::vector<int>({o.RokPocz, o.MiesPocz, o.RokKon, o.MiesKon, o.Miesiecy}), p.okres);
        // Checks both keys at once: 1 * 100 + 7 = 107.
        EXPECT_EQ(o.Angaz * 100 + o.Osoba, 107);
    }
}

TEST_F(SrednieZasUrl, AMonthsBaseIsNetOfContributionsSupplementedToAFullMonthWithTheBonusesApart)
{
    // The preparation fills the tables for one month, wiersz is the whole stored row as Wiersze
    // prints it, and znalezione is what the calculation must return.
    struct Przypadek {
        const char* nazwa;
        std::function<void()> przygotowanie;
        int rok, miesiac;
        std::string wiersz;
        bool znalezione;
    };
    // Both end days are included, so 1 to 20 gives 20 duties.
    const auto dni = [this](int rok, int miesiac, int od, int doDnia) {
        for (int d = od; d <= doDnia; ++d)
            Dyzur(EncodeDate(rok, miesiac, d));
    };
    // The full month is the yardstick for the cases after it: with a coefficient of 1.00 the base
    // paid (wyl) and the supplemented base (zu) are the same 2588.70.
    const Przypadek przypadki[] = {
        {"a full month", [&] { dni(2027, 2, 1, 20); Lista(2027, 2, {{1, 3000}}); }, 2027, 2,
         "2027/2 CH kal 28/28 rob 20/20 godz 160.00/160.00 sr 30/30.00 wsp 1.00 T wyl 2588.70 zu 2588.70 nm 0.00/0.00 "
         "roczne 0.00 kwartalne 0.00",
         true},
        {"10 of 20 days: the time-supplemented part doubles",
         [&] {
             dni(2027, 2, 1, 20);
             Lista(2027, 2, {{1, 3000}});
             // The absence covers 10 calendar days and 10 duties, leaving 18 of 28 days and 80 of
             // 160 hours. The coefficient is 10 / 20 = 0.50 and the supplemented base 2588.70 /
             // 0.50 = 5177.40. Exactly half of the time due is still enough for the month to
             // count.
             Nieobecnosc(300, "2027-02-11", "2027-02-20", "NN");
         },
         2027, 2,
         "2027/2 CH kal 28/18 rob 20/10 godz 160.00/80.00 sr 30/30.00 wsp 0.50 T wyl 2588.70 zu 5177.40 nm 0.00/0.00 "
         "roczne 0.00 kwartalne 0.00",
         true},
        {"9 of 20 days do not enter",
         [&] {
             dni(2027, 2, 1, 20);
             Lista(2027, 2, {{1, 3000}});
             // One day more than in the case above leaves 9 of 20 duties. At 0.45 the month falls
             // below half, so it is marked N and its supplemented base is 0.00, while the amount
             // paid is still shown.
             Nieobecnosc(300, "2027-02-10", "2027-02-20", "NN");
         },
         2027, 2,
         "2027/2 CH kal 28/17 rob 20/9 godz 160.00/72.00 sr 30/30.00 wsp 0.45 N wyl 2588.70 zu 0.00 nm 0.00/0.00 "
         "roczne 0.00 kwartalne 0.00",
         true},
        {"the 13th salary is annual only, a component of another kind stays out",
         [&] { dni(2027, 2, 1, 20); Lista(2027, 2, {{1, 3000}, {2, 1200}, {4, 500}}); }, 2027, 2,
         "2027/2 CH kal 28/28 rob 20/20 godz 160.00/160.00 sr 30/30.00 wsp 1.00 T wyl 2588.70 zu 2588.70 nm 0.00/0.00 "
         "roczne 1035.48 kwartalne 0.00",
         true},
        {"a part paid next month and not paid yet is pending",
         [&] { dni(2027, 2, 1, 20); Lista(2027, 2, {{1, 3000}, {5, 500}}); }, 2027, 2,
         "2027/2 CH kal 28/28 rob 20/20 godz 160.00/160.00 sr 30/30.00 wsp 1.00 T wyl 2588.70 zu 2588.70 nm "
         "431.45/431.45 roczne 0.00 kwartalne 0.00",
         true},
        {"the part paid next month counts for this one",
         [&] {
             dni(2027, 2, 1, 20);
             Lista(2027, 2, {{1, 3000}, {5, 500}});
             // Component 5 is paid a month late, so February takes it from the March list: 400 *
             // 0.8629 = 345.16, and 2588.70 + 345.16 = 2933.86. The 500 on February's own list
             // does not enter. In the pending case, with no March list, that 500 appears apart as
             // nm 431.45.
             Lista(2027, 3, {{5, 400}});
         },
         2027, 2,
         "2027/2 CH kal 28/28 rob 20/20 godz 160.00/160.00 sr 30/30.00 wsp 1.00 T wyl 2933.86 zu 2933.86 nm 0.00/0.00 "
         "roczne 0.00 kwartalne 0.00",
         true},
        {"no payroll list: nothing found, not counted", [&] { dni(2027, 2, 1, 20); }, 2027, 2,
         "2027/2 CH kal 28/28 rob 20/20 godz 160.00/160.00 sr 30/30.00 wsp 1.00 N wyl 0.00 zu 0.00 nm 0.00/0.00 "
         "roczne 0.00 kwartalne 0.00",
         false},
        {"one day of employment: no calendar day to supplement from",
         [&] {
             // Employment begins on the last day of January, so one of the two duties counts. The
             // coefficient is 0.50, as in the counted case of 10 days, yet with a real calendar
             // count of 1 the row is N. This is the one case that pays component 3, marked 'K':
             // 3300 * 0.8629 = 2847.57.
             Exec("UPDATE ANGAZE SET POCZ_PRACY = '2027-01-31', POCZ_ANGAZU = '2027-01-31'");
             dni(2027, 1, 30, 31);
             Lista(2027, 1, {{1, 3000}, {3, 300}});
         },
         2027, 1,
         "2027/1 CH kal 31/1 rob 2/1 godz 16.00/8.00 sr 30/30.00 wsp 0.50 N wyl 2847.57 zu 0.00 nm 0.00/0.00 "
         "roczne 0.00 kwartalne 0.00",
         true},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // Every case expects exactly one stored row, so the leftovers of the one before must go.
        // Components refer to lists and lists to headers, hence the order from the referring table
        // to the one referred to.
        for (const char* t : {"SREDNIE_ZAS_URL", "SKLADNIKI_LISTY_PLAC", "LISTY_PLAC", "NAGLOWKI_LIST_PLAC", "DYZUR"})
            Exec(std::string("DELETE FROM ") + t);
        Exec("DELETE FROM NIEOBECNOSCI WHERE KLUCZ <> 200");
        // Undoes the later start of work that a case may have set.
        Exec("UPDATE ANGAZE SET POCZ_PRACY = '2026-10-05', POCZ_ANGAZU = '2026-10-05'");
        p.przygotowanie();
        Otworz(200);
        // One month with the current one included makes the period the case's own month.
        dm_->SrednieZasUrlOtworz(kAngaz, 1, "CH", EncodeDate(p.rok, p.miesiac, 1), true);
        dm_->SrednieZasUrlAppend();
        // Year and month have to be set on the appended row before the calculation, which works
        // for that month.
        dm_->SrednieZasUrl.FieldByName("ROK").SetAsInteger(p.rok);
        dm_->SrednieZasUrl.FieldByName("MIESIAC").SetAsInteger(p.miesiac);
        EXPECT_EQ(dm_->SrednieZasUrlWylicz(), p.znalezione);
        // The row is saved even when nothing was found; the case without a payroll list expects it
        // stored with zero bases and N.
        dm_->SrednieZasUrlZapisz();
        EXPECT_EQ(Wiersze(), std::vector<std::string>{p.wiersz});
    }
    // The month without a calendar day present is named among the warnings.
    Decimal kwota;
    std::string err;
    // Works on what the last case left open, the January row that is not counted, so that case
    // must stay last. None of the 1 month enters the average, which gives both the named month and
    // the 0/1 message, and a rate of zero. The zero minimum wage asks for no top-up.
    dm_->WyliczStawke(kwota, err, Decimal(0, 2), 0);
    EXPECT_EQ(err, "Miesiące bez dni kalendarzowych obecności pominięte w średniej :\r\nStyczeń 2027\r\n\r\n"
                   "Średnia została wyliczona z niepełnej liczby m-cy : 0/1");
    EXPECT_EQ(kwota.ToString(), "0.00");
}

TEST_F(SrednieZasUrl, TheCreationAddsOnlyTheMissingMonths)
{
    for (int d = 1; d <= 20; ++d)
        Dyzur(EncodeDate(2027, 2, d));
    Lista(2027, 2, {{1, 3000}});
    // December has a stored base but no payroll list. Were it calculated again it would lose its
    // 3000.75, so the unchanged amount proves that existing months are left alone.
    Podstawy({{2026, 12}});
    Otworz(200);
    dm_->SrednieZasUrlOtworz(kAngaz, 3, "CH", EncodeDate(2027, 3, 15), false);
    dm_->SrednieZasUrlUtworz();
    // January has neither duties nor a list. With 0 working days due the coefficient is 0.00 and
    // the month is not counted.
    EXPECT_EQ(Wiersze(),
              (std::vector<std::string>{
                  "2026/12 CH kal 30/30 rob 21/21 godz 168.00/168.00 sr 30/30.00 wsp 1.00 T wyl 3000.75 zu 3000.75 nm 0.00/0.00 roczne 0.00 "
                  "kwartalne 0.00",
                  "2027/1 CH kal 31/31 rob 0/0 godz 0.00/0.00 sr 30/30.00 wsp 0.00 N wyl 0.00 zu 0.00 nm 0.00/0.00 "
                  "roczne 0.00 kwartalne 0.00",
                  "2027/2 CH kal 28/28 rob 20/20 godz 160.00/160.00 sr 30/30.00 wsp 1.00 T wyl 2588.70 zu 2588.70 nm "
                  "0.00/0.00 roczne 0.00 kwartalne 0.00"}));
    // The open dataset has to show the new months as well, not just the table.
    EXPECT_EQ(dm_->SrednieZasUrl.RecordCount(), 3);
}

TEST_F(SrednieZasUrl, TheDailyRateAveragesTheCountedMonths)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void()> przygotowanie;
        // The minimum wage and the year it belongs to go together; 0 and 0 mean that none is
        // given.
        Decimal nnKr;
        int rokNnKr;
        const char* kwota;
        std::string err;
        // One entry per month in order of time. The query turns null into -1 because LIST skips
        // nulls, and the positions would otherwise no longer match the five months.
        const char* dopelnienia = "-1.00 -1.00 -1.00 -1.00 -1.00";
    };
    const Przypadek przypadki[] = {
        // 15003.75 / 150 = 100.025: halves to even.
        {"five full months", [] {}, Decimal(0, 2), 0, "100.02", ""},
        {"a change of working-time fraction stops the walk",
         [this] {
             // A second version of the same employment at half time from January 2027. Going back
             // from February, the walk takes February and January and stops before December, hence
             // 2/5. The rate is 6001.50 / 60 = 100.025, again rounded to 100.02.
             Exec("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, POCZ_PRACY, POCZ_ANGAZU, ETAT_LICZ, ETAT_MIAN, ZAKLAD, "
                  "LISTA) VALUES (1, 2, 7, '2026-10-05', '2027-01-01', 1, 2, 5, 3)");
         },
         Decimal(0, 2), 0, "100.02",
         "Średnia została wyliczona z niepełnej liczby m-cy : 2/5\r\n(w okresie liczenia średniej wystąpiła zmiana "
         "etatu)"},
        {"the minimum wage tops up the months up to its year", [] {}, Decimal(430000, 2), 2026, "126.01", "",
         "1299.25 1299.25 1299.25 -1.00 -1.00"},
        {"a base missing the next month's parts",
         [this] { Exec("UPDATE SREDNIE_ZAS_URL SET PODSTAWA_NM_ZU = 10 WHERE MIESIAC = 11"); }, Decimal(0, 2), 0,
         "100.02",
         "W wykazie podstaw miesięcznych występują pozycje\r\nwyliczane przy braku kompletu danych płacowych\r\n"
         "Wskazane jest ponowne przeliczenie podstaw"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM SREDNIE_ZAS_URL");
        // Drops the half-time version, which would otherwise cut the average short in the cases
        // after it.
        Exec("DELETE FROM ANGAZE WHERE WERSJA > 1");
        Podstawy({{2026, 10}, {2026, 11}, {2026, 12}, {2027, 1}, {2027, 2}});
        // Runs after the bases are stored, because one case changes a row among them, and before
        // the datasets are opened.
        p.przygotowanie();
        Otworz(200);
        dm_->SrednieZasUrlOtworz(kAngaz, 12, "CH", EncodeDate(2027, 3, 15), false);
        Decimal kwota;
        std::string err;
        // In the minimum wage case 4300.00 applies to 2026, so October to December each get
        // 4300.00 - 3000.75 = 1299.25. The sum is 3 * 4300.00 + 2 * 3000.75 = 18901.50, and over
        // 150 days that is 126.01. The 2027 months keep their own bases.
        dm_->WyliczStawke(kwota, err, p.nnKr, p.rokNnKr);
        EXPECT_EQ(kwota.ToString(), p.kwota);
        EXPECT_EQ(err, p.err);
        // The top-ups are stored with their months (-1: none computed).
        EXPECT_EQ(Value("SELECT CAST(LIST(COALESCE(PODSTAWA_NN_KR, -1), ' ') AS VARCHAR(200)) FROM (SELECT "
                        "PODSTAWA_NN_KR FROM SREDNIE_ZAS_URL ORDER BY ROK, MIESIAC)")
                      .AsString(),
                  p.dopelnienia);
    }
    // No earlier sickness exists in these cases, so nothing may be asked.
    EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{});
}

TEST_F(SrednieZasUrl, AShortBreakAfterAPreviousSicknessOffersItsRate)
{
    struct Przypadek {
        const char* poprzedniaDo;
        const char* od;
        std::vector<std::string> pytania;
        const char* kwota;
    };
    // The common end of both questions. The comparison is exact, including the "\n\r" order of the
    // line breaks.
    const std::string dalej = "\n\rCzy pobrać z niej średnią ?\n\r(nie będzie wtedy sprawdzania najniższej krajowej)";
    // The limit depends on when the absence starts. For 2023 it is 30 days: 19 free days lead to
    // the question, 39 do not. For 2021 it is 3 months: a break from 20 March to 10 June is within
    // them though far longer than 30 days, and one from 20 February is not.
    const Przypadek przypadki[] = {
        {"2023-02-09", "2023-03-01", {"Przerwa od poprzedniej nieobecności krótsza od 30 dni" + dalej}, "95.50"},
        {"2023-01-20", "2023-03-01", {}, "0.00"},
        {"2021-03-20", "2021-06-10", {"Przerwa od poprzedniej nieobecności krótsza od 3 miesięcy" + dalej}, "95.50"},
        {"2021-02-20", "2021-06-10", {}, "0.00"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.od);
        Exec("DELETE FROM NIEOBECNOSCI");
        // The earlier sickness carries the rate 95.50, a value no calculation here could give, so
        // its appearance shows where the rate came from.
        Nieobecnosc(100, "2020-01-01", p.poprzedniaDo, "CH", 95.50);
        Nieobecnosc(200, p.od, p.od);
        // The recorder collects over the whole loop, so each case starts it empty.
        odpowiedzi_->questions.clear();
        Otworz(200);
        // No monthly bases are stored, so without the earlier rate the result is 0.00.
        dm_->SrednieZasUrlOtworz(kAngaz, 1, "CH", dm_->Nieobecnosci.FieldByName("POCZATEK").AsDateTime(), false);
        Decimal kwota;
        std::string err;
        dm_->WyliczStawke(kwota, err, Decimal(0, 2), 0);
        EXPECT_EQ(odpowiedzi_->questions, p.pytania);
        EXPECT_EQ(kwota.ToString(), p.kwota);
    }
}
