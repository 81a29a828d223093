// The employment look-ups on a database made by the updater's scripts, over
// eight employments of six persons: the start of work, the part of a month
// and of a period an employment covers, the fraction of full time, and the
// status and kind conditions run against the table.
#include "dAngaze.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;

namespace {

// Each test starts with the same employments around the turn of 2026 and 2027. The look-ups run
// through query_, whose provider is borrowed from system_ and has to be given back.
class Angaze : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Each string packs two values at fixed positions: o[0] is the last digit of the key after
        // "10", and o + 3 skips the digit, comma and space. "6, 'T'" gives person 106 with 'T', so
        // only one-digit numbers fit.
        for (const char* o : {"1, NULL", "2, NULL", "3, NULL", "4, NULL", "5, NULL", "6, 'T'", "9, 'T'"})
            Exec(std::string("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPA, AKTYWNA, CZYUZYTKOWNIK) VALUES (10") +
                 o[0] + ", 'Osoba', 'Imie', 'L', 'T', " + (o + 3) + ")");
        // Persons 101-106 and 109 (a mere user without an employment).
        // Key, version, person, work from/to, version from/to, term, fixed end, fraction, title.
        const char* const wiersze[] = {
            "1, 1, 101, '2027-01-10', NULL, '2027-01-10', NULL, NULL, NULL, 1, 1, '0110'",
            "2, 1, 102, '2020-01-01', '2026-12-15', '2020-01-01', '2026-12-15', NULL, NULL, 1, 2, '0110'",
            "3, 1, 103, '2026-06-01', NULL, '2026-06-01', NULL, 'O', '2027-01-20', 1, 2, '1240'",
            "4, 1, 104, '2020-01-01', NULL, '2020-01-01', '2026-12-31', NULL, NULL, 1, 1, '0411'",
            "4, 2, 104, '2020-01-01', NULL, '2027-01-01', NULL, NULL, NULL, 1, 0, '0411'",
            "5, 1, 105, '2026-01-01', '2026-05-31', '2026-01-01', '2026-05-31', NULL, NULL, 1, 1, '0411'",
            "6, 1, 105, '2026-06-01', '2026-10-31', '2026-06-01', '2026-10-31', NULL, NULL, 1, 1, '0411'",
            "7, 1, 106, '2020-01-01', NULL, '2020-01-01', NULL, NULL, NULL, 1, 1, '9999'",
            "8, 1, 101, '2027-01-25', NULL, '2027-01-25', NULL, NULL, NULL, 1, 1, '0411'",
        };
        // Employment 4 has two rows: version 1 ends on 2026-12-31 and version 2 starts the next
        // day, with 0 as the denominator of its fraction. Employment 3 has no end of work but a
        // fixed end on 2027-01-20.
        for (const char* w : wiersze)
            Exec(std::string("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, POCZ_PRACY, KON_PRACY, POCZ_ANGAZU, "
                             "KON_ANGAZU, NA_CZAS, DO_DNIA, ETAT_LICZ, ETAT_MIAN, KOD_TYT_UBEZP) VALUES (") +
                 w + ")");
        query_.SetProvider(system_->NewProvider());
    }
    void TearDown() override
    {
        // The pointer is taken while the dataset is still open, and the dataset is closed before
        // its provider goes back to system_.
        TQelSqlProvider* p = static_cast<TQelSqlProvider*>(query_.Provider());
        query_.Close();
        system_->FreeProvider(p);
    }
    // The query must name its column K and bring no ordering of its own, because ORDER BY is
    // appended inside the brackets; sorting there puts the list in key order, as in "1,8".
    std::string Klucze(const std::string& sql, const std::vector<Variant>& params)
    {
        return Value("SELECT CAST(LIST(K, ',') AS VARCHAR(200)) FROM (" + sql + " ORDER BY 1)", params).AsString();
    }
    // Gives dates as text such as "2027-01-05", so a failed comparison shows readable dates
    // instead of day numbers.
    static std::string Data(TDateTime d)
    {
        int r = 0, m = 0, dz = 0;
        DecodeDate(d, r, m, dz);
        char t[16];
        std::snprintf(t, sizeof t, "%04d-%02d-%02d", r, m, dz);
        return t;
    }

    TQelClientDataSet query_;
};

TEST_F(Angaze, TheStatusAndKindConditionsSelectTheirEmployments)
{
    const TDateTime od = EncodeDate(2027, 1, 1), do_ = EncodeDate(2027, 1, 31);
    // January 2027 is the period. Employments 1 and 8 begin inside it (status 2), while 3, 4 and 7
    // were already running (status 1). Statuses 5, 7 and 8 split the five of status 4 by insurance
    // title: 1 and 3, then 4 and 8, then 7. Employments 2, 5 and 6 ended earlier and appear under
    // none.
    const std::vector<std::pair<int, const char*>> statusy = {
        {1, "3,4,7"}, {2, "1,8"}, {3, "3"}, {4, "1,3,4,7,8"}, {5, "1,3"}, {6, "101,102,103,104,105,106"}, {7, "4,8"}, {8, "7"},
    };
    for (const auto& [status, klucze] : statusy) {
        SCOPED_TRACE(status);
        const WarunekAngazy w = WarunekStatusuAngazu(status, "A", "O", od, do_);
        // Status 6 is a condition on persons, so it runs on OSOBY under the second alias. Persons
        // 106 and 109 are both marked as users, yet only 106, who has an employment, is expected.
        // DISTINCT in the other query keeps employment 4 from being listed once per version.
        const std::string sql = status == 6 ? "SELECT O.KLUCZ AS K FROM OSOBY O WHERE O.KLUCZ > 100 AND " + w.Tekst
                                            : "SELECT DISTINCT A.KLUCZ AS K FROM ANGAZE A WHERE " + w.Tekst;
        EXPECT_EQ(Klucze(sql, w.Parametry), klucze);
    }
    // An unknown status yields an empty condition, not an exception.
    EXPECT_EQ(WarunekStatusuAngazu(9, "A", "O", od, do_), WarunekAngazy{});
    // Employment 5 has the same title, 0411, as 4, 6 and 8 but is not expected for kind 2, so the
    // title alone does not decide.
    const std::vector<std::pair<int, const char*>> rodzaje = {{1, "1,2,3"}, {2, "4,6,8"}, {3, "7"}};
    for (const auto& [rodzaj, klucze] : rodzaje) {
        SCOPED_TRACE(rodzaj);
        const WarunekAngazy w = WarunekRodzajuUmowy(rodzaj, "A");
        EXPECT_TRUE(w.Parametry.empty());
        EXPECT_EQ(Klucze("SELECT DISTINCT A.KLUCZ AS K FROM ANGAZE A WHERE " + w.Tekst, w.Parametry), klucze);
    }
    EXPECT_EQ(WarunekRodzajuUmowy(4, "A"), WarunekAngazy{});
    // Only plain names are taken as aliases.
    EXPECT_THROW(WarunekRodzajuUmowy(1, "A.KLUCZ = 1 OR A"), Error);
    // The second alias is checked in its own right: the first one is a plain name here, and only
    // the persons' alias carries more.
    EXPECT_THROW(WarunekStatusuAngazu(6, "A", "O; DELETE", od, do_), Error);
}

TEST_F(Angaze, ThePartOfAMonthAndOfAPeriodAnEmploymentCovers)
{
    struct Przypadek {
        std::int64_t angaz;
        int wersja, rok, miesiac;
        const char* wynik;
    };
    // Version 0 ties the question to no single version: employment 4 covers January 2027 through
    // its version 2, while asking for version 1 gives "0". Without cover the dates still come back
    // as the whole month. Employment 3 stops on the 20th because of its fixed end.
    const std::vector<Przypadek> przypadki = {
        {1, 0, 2027, 1, "1 2027-01-10 2027-01-31"}, {2, 0, 2027, 1, "0 2027-01-01 2027-01-31"},
        {3, 0, 2027, 1, "1 2027-01-01 2027-01-20"}, {4, 0, 2027, 1, "1 2027-01-01 2027-01-31"},
        {4, 1, 2027, 1, "0 2027-01-01 2027-01-31"}, {4, 1, 2026, 12, "1 2026-12-01 2026-12-31"},
        {2, 0, 2026, 12, "1 2026-12-01 2026-12-15"},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.angaz) + "/" + std::to_string(p.wersja) + "/" + std::to_string(p.miesiac));
        // Both dates start at 0, so the month's limits in the result can only have come from the
        // call.
        TDateTime od = 0, do_ = 0;
        const bool jest = OkresAngazuWMiesiacu(query_, p.angaz, p.wersja, p.rok, p.miesiac, od, do_);
        EXPECT_EQ(std::string(jest ? "1 " : "0 ") + Data(od) + " " + Data(do_), p.wynik);
    }
    TDateTime od = EncodeDate(2026, 12, 1), do_ = EncodeDate(2027, 2, 28);
    // The dates go in as the period and come back narrowed to the employment: the start moves from
    // 1 December to 10 January, and the end stays because the employment is open.
    OkresAngazu(query_, 1, od, do_);
    EXPECT_EQ(Data(od) + " " + Data(do_), "2027-01-10 2027-02-28");
    // The period is set again because the previous call overwrote it.
    od = EncodeDate(2027, 1, 1), do_ = EncodeDate(2027, 3, 31);
    OkresAngazu(query_, 3, od, do_);
    EXPECT_EQ(Data(od) + " " + Data(do_), "2027-01-01 2027-01-20");
    EXPECT_EQ(Data(PoczatekPracy(query_, 4)), "2020-01-01");
    // An employment that does not exist gives 0 instead of raising an error.
    EXPECT_EQ(PoczatekPracy(query_, 99), 0);
}

TEST_F(Angaze, TheFractionOfFullTime)
{
    struct Przypadek {
        std::int64_t angaz;
        bool najwczesniejsza;
        TDateTime data;
        double etat;
    };
    // Employment 1 starts on 2027-01-10. Asked for 5 January it gives 0, but 1 with the flag set;
    // for 5 December even the flag gives 0. Employment 4 in January has the denominator 0 and must
    // give 0 without dividing.
    const std::vector<Przypadek> przypadki = {
        {2, false, EncodeDate(2026, 12, 1), 0.5}, {4, false, EncodeDate(2027, 1, 15), 0.0},
        {4, false, EncodeDate(2026, 12, 15), 1.0}, {1, false, EncodeDate(2027, 1, 5), 0.0},
        {1, true, EncodeDate(2027, 1, 5), 1.0},   {1, true, EncodeDate(2026, 12, 5), 0.0},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.angaz) + " " + Data(p.data) + (p.najwczesniejsza ? " earliest" : ""));
        // Exact comparison works because 0, 0.5 and 1 have exact binary values; a case such as 1/3
        // would need a tolerance.
        EXPECT_EQ(EtatAngazu(query_, p.angaz, p.najwczesniejsza, p.data), p.etat);
    }
}

TEST_F(Angaze, WorkedHoursInAMonthAndAPayrollListsDescription)
{
    // The duty runs over the end of the month, from 20:00 on 31 January to 08:00 on 1 February,
    // and is expected in January only, the month it starts in. Person and employment must both
    // match: 101 with 8 and 102 with 1 find nothing.
    Exec("INSERT INTO GODZ_PRACY (KLUCZ, OSOBA, ANGAZ, DATA_OD, DATA_DO) VALUES "
         "(1, 101, 1, '2027-01-31 20:00', '2027-02-01 08:00')");
    struct Przypadek {
        std::int64_t osoba, angaz;
        int miesiac;
        bool sa;
    };
    for (const Przypadek& p : std::vector<Przypadek>{{101, 1, 1, true}, {101, 1, 2, false}, {101, 8, 1, false},
                                                     {102, 1, 1, false}}) {
        SCOPED_TRACE(std::to_string(p.osoba) + "/" + std::to_string(p.angaz) + "/" + std::to_string(p.miesiac));
        EXPECT_EQ(SaGodzinyPracy(query_, p.osoba, p.angaz, 2027, p.miesiac), p.sa);
    }
    // The definition is stored as version 2 and the header names that same version, so the name is
    // found through key and version together.
    Exec("INSERT INTO DEF_LIST_PLAC (KLUCZ, WERSJA, NAZWA) VALUES (1, 2, 'Lista płac etatowych')");
    Exec("INSERT INTO NAGLOWKI_LIST_PLAC (KLUCZ, DEF_LIST_PLAC, WERSJA, NUMER, DATA_LISTY) VALUES "
         "(5, 1, 2, '1/2027', '2027-01-31')");
    Exec("INSERT INTO LISTY_PLAC (KLUCZ, NAGLOWEK_LISTY_PLAC) VALUES (9, 5)");
    EXPECT_EQ(OpisListyPlac(query_, 9), "Lista płac etatowych nr 1/2027 z 2027-01-31");
    // Neither 0 nor an unknown key raises an error; both give an empty description.
    EXPECT_EQ(OpisListyPlac(query_, 0), "");
    EXPECT_EQ(OpisListyPlac(query_, 77), "");
}

} // namespace
