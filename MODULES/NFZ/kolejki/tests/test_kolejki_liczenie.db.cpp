// The monthly waiting-list report counted from the orders on the embedded
// database: the statistics of a unit-wide list with the minimum gap, the
// effective state and the earlier months, the admissions by basis, the
// procedure lists of a unit without admissions, what each kind of report
// produces, the lists of persons and the list of the oncology queues.
#include "dKolejkiOczekujacych.h"

#include "KolejkiWykazOsob.h"

#include "QelOpenData.h"
#include "WierszeZbioru.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;
using namespace qel::test;

namespace {

using Wiersze_t = std::vector<std::string>;

// The expected row strings in the tests are read by these positions, so a field added or moved
// here changes every expectation that uses the list. In "5|0||1|2026-12-31 00:00|4|1|0|10|0|1" the
// empty third value is the missing KodBadaniaNFZ, 4 is ILOSC_OSOB_CALK and 10 is CZAS_OCZEK_RZECZ.
const std::vector<std::string> kPolaKolejki = {"ZAKLAD", "PROCEDURA", "KodBadaniaNFZ", "KATEGORIA", "DATA_OCENY",
                                               "ILOSC_OSOB_CALK", "OBSLUZENI", "CZAS_RZECZYWISTY_MC",
                                               "CZAS_OCZEK_RZECZ", "IL_OS_WYKONANO_MC", "IL_OS_SKRESLONO_MC"};
// The last three values are entered, removed, and removed because performed. The performed ones
// are part of the removed: "4|3|2" is four entered and three removed, two of those performed.
const std::vector<std::string> kPolaHarmonogramu = {"ZAKLAD",       "PROCEDURA",      "KodBadaniaNFZ",
                                                    "KATEGORIA_SB", "LB_WPISANYCH",   "LB_SKRESLONYCH",
                                                    "LB_SKRESLONYCH_WYK"};
const std::vector<std::string> kPolaTerminow = {"ZAKLAD", "PROCEDURA", "KATEGORIA", "DATA_OCENY", "TERMIN"};

// Seeds two units, one procedure and ten patients, then builds the module under test. A test adds
// orders with Zlecenie, changes the unit settings it needs with Exec, counts with Policz and
// compares whole datasets as text, row order included.
class KolejkiLiczenie : public RegisterDatabaseTest {
protected:
    // The base set-up has to come first: the inserts and system_ used below depend on it.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // KOLEJKI_OCZ 'T' gives unit 5 one list for the whole unit, reported under procedure 0.
        // Tests that need only unit 6 set this column to NULL.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, NRJEDNOSTKI, KOD_ODDZ_NFZ, KOLEJKI_OCZ) VALUES (5, "
             "'Poradnia chirurgiczna', '1230', '001', '1234', 'T')");
        // Unit 6 starts without KOLEJKI_OCZ and so yields no list; a test switches it on with 'R',
        // 'B' or 'O'.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, NRJEDNOSTKI, KOD_ODDZ_NFZ) VALUES (6, 'Poradnia okulistyczna', "
             "'1240', '003', '123')");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, TYP, KOLEJKI_OCZ, KODBADANIANFZ) VALUES (10, 'Zabieg', 'B', 'T', "
             "'89.00')");
        // Patient n has the n-th number. The sixth differs from the first only in its last digit:
        // the weighted sum of 8001011234 is 60, so the check digit must be 0 and the 1 fails.
        // Tests that need a patient without a valid PESEL use patient 6.
        const char* pesele[] = {"80010112340", "85020212343", "90030312345", "70040412345", "65050512349",
                                "80010112341", "95060612344", "75070712344", "88080812342", "92090912347"};
        for (int i = 0; i < 10; ++i)
            Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, PESEL) VALUES (?, 'Pacjent', ?)",
                 {Variant(i + 1), Variant(pesele[i])});
        // The module takes the running program's variables when it is created, so the gap is
        // written afterwards to give each test the same default of 7 days.
        dm_ = std::make_unique<TdmKolejkiOczekujacych>(*system_);
        dm_->ProgramVariables.WriteAsInteger("Firma", "MinimalnyOdstepKolejki", 7);
    }
    // The module holds a reference to the system object, so it is released here while that object
    // still exists.
    void TearDown() override { dm_.reset(); }

    // A queue order of unit `zaklad` ("" for no execution date).
    void Zlecenie(int klucz, int pacjent, int zaklad, const char* data, const char* naKiedy, const char* wykData,
                  const char* przypadek, const char* stan, int procedura = 0, const char* wKolejce = "T",
                  const char* anulowano = "N")
    {
        // An empty wykData is bound as null, not as an empty text, because a null WYK_DATA is what
        // marks an order with no execution. TYP is fixed at 'B', and procedura 0 stands for an
        // order without a procedure.
        Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, PACJENT, WYK_ZAKLAD, DATA, NA_KIEDY, WYK_DATA, PRZYPADEK, STAN, "
             "PROCEDURA, W_KOLEJCE, ANULOWANO) VALUES (?, 'B', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(pacjent), Variant(zaklad), Variant(std::string(data)),
              Variant(std::string(naKiedy)), *wykData ? Variant(std::string(wykData)) : Variant(), Variant(przypadek),
              Variant(stan), Variant(procedura), Variant(wKolejce), Variant(anulowano)});
    }

    // The count of a month; the status texts shown.
    std::vector<std::string> Policz(int rok, int miesiac, int rodzaj, bool pilne = false, const char* rodzajePracy = "")
    {
        // A fresh parameter object for each count, so nothing carries over from an earlier call in
        // the same test.
        TQelOpenDataObject o;
        o.FieldByName("Rok").SetAsInteger(rok);
        o.FieldByName("Miesiac").SetAsInteger(miesiac);
        // Forty days after the first is in the following month whatever the month's length,
        // between the 10th and the 13th. For December 2026 it is 2027-01-10, the date the
        // free-date expectations contain.
        o.FieldByName("DataPrzygotowania").SetAsDateTime(EncodeDate(rok, miesiac, 1) + 40);
        o.FieldByName("InstalacjaNFZ").SetAsString("");
        o.FieldByName("PilneZPierwszegoTerminu").SetAsBoolean(pilne);
        std::vector<std::string> statusy;
        // Starts non-empty so that the check after the call proves the count cleared it.
        std::string pesele = "x";
        dm_->KolejkiOtworz(pesele, o, [&](const std::string& t) { statusy.push_back(t); }, rodzaj, rodzajePracy);
        // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in
        // a function that returns one.
        EXPECT_EQ(pesele, "");
        return statusy;
    }

    std::unique_ptr<TdmKolejkiOczekujacych> dm_;
};

// One unit-wide list holds every case at once, so the expected totals are sums over several
// orders. An order added here can shift more than one figure.
TEST_F(KolejkiLiczenie, AUnitWideListCountsTheMonthUnderTheGapWithTheEarlierMonthsAndTheAdmissions)
{
    // Two entries of one patient 6 days apart count once, 7 days apart twice.
    Zlecenie(1, 1, 5, "2026-11-20", "2026-12-01", "", "1", "D");
    Zlecenie(2, 1, 5, "2026-11-20", "2026-12-07", "", "1", "D");
    Zlecenie(3, 2, 5, "2026-11-20", "2026-12-01", "", "1", "D");
    Zlecenie(4, 2, 5, "2026-11-20", "2026-12-08", "", "1", "D");
    // Served on the day of entry: 1 day; served after 4 days; the average
    // 2.5 is rounded to the even 2.
    Zlecenie(5, 3, 5, "2026-12-10 10:00", "2026-12-10", "2026-12-10 15:00", "2", "W");
    // Four days in the queue. With the one day of the order before it, this gives the 5 of
    // CZAS_RZECZYWISTY_MC, and 5 / 2 = 2.5 gives the 2 of CZAS_OCZEK_RZECZ.
    Zlecenie(6, 4, 5, "2026-12-02 08:00", "2026-12-06", "2026-12-06 09:00", "2", "W");
    // Performed on the first day of the next month: still waiting.
    Zlecenie(7, 5, 5, "2026-12-01", "2026-12-20", "2027-01-01 08:00", "1", "W");
    // A patient whose PESEL fails its check is not counted.
    Zlecenie(8, 6, 5, "2026-12-01", "2026-12-20", "", "1", "D");
    // Resigned in the month.
    Zlecenie(9, 7, 5, "2026-11-01", "2026-12-20", "2026-12-15", "1", "R");
    // Served in October (two months back) counts; September does not.
    Zlecenie(10, 8, 5, "2026-10-05", "2026-10-15", "2026-10-15", "1", "W");
    Zlecenie(11, 8, 5, "2026-09-01", "2026-09-10", "2026-09-10", "1", "W");
    // Cancelled, and off the queue: not counted.
    Zlecenie(12, 1, 5, "2026-12-01", "2026-12-20", "", "2", "D", 0, "T", "T");
    Zlecenie(13, 2, 5, "2026-12-01", "2026-12-20", "", "2", "D", 0, "N");
    // A clinic admission on a decision basis ("D") of an order off the queue.
    Zlecenie(14, 3, 5, "2026-12-03", "2026-12-03", "2026-12-03", "1", "W", 10, "N");
    // The admission is tied to order 14 through ZLECENIE and takes that order's procedure 10. That
    // is why the admissions below have rows for procedure 10 although the unit's list is kept
    // under procedure 0.
    Exec("INSERT INTO RUCHPRZYCHODNI (ID_NFZ, POBYT, PACJENT, ZAKLAD, ROK, NUMER, PRZ_DATA, PODSTAWA, ZLECENIE) "
         "VALUES (1, 1, 3, 5, 2026, 1, '2026-12-03 09:00', 'D', 14)");

    // Kind 0 runs through statistics, admissions and free dates. The last status text is empty,
    // which clears the status bar.
    EXPECT_EQ(Policz(2026, 12, 0),
              (Wiersze_t{"Otwieranie ...", "Czas oczekiwania z poprzednich miesięcy i wolne terminy ...", ""}));
    // The count leaves the lists on their first rows.
    EXPECT_EQ(dm_->Kolejki.RecNo(), 1);
    // Wiersze walks the dataset to its end, so the row position had to be checked before this
    // call. The four waiting in category 1 are order 1 (order 2 falls under the gap), orders 3 and
    // 4, and order 7. OBSLUZENI 1 with 10 days is the October order, and the final 1 is the
    // resignation.
    EXPECT_EQ(Wiersze(dm_->Kolejki, kPolaKolejki),
              (Wiersze_t{"5|0||1|2026-12-31 00:00|4|1|0|10|0|1", "5|0||2|2026-12-31 00:00|0|2|5|2|2|2"}));
    // Each unit and procedure pair ends up with all six admission categories, the empty ones as
    // zeros. For procedure 10 the row with the admission, category 3, comes first and the other
    // five follow it.
    EXPECT_EQ(Wiersze(dm_->HarmonogramPrzyjec, kPolaHarmonogramu),
              (Wiersze_t{"5|0||1|0|0|0", "5|0||2|4|3|2", "5|0||3|0|0|0", "5|0||4|0|0|0", "5|0||5|0|0|0",
                         "5|0||6|0|0|0", "5|10|89.00|3|1|1|1", "5|10|89.00|1|0|0|0", "5|10|89.00|2|0|0|0",
                         "5|10|89.00|4|0|0|0", "5|10|89.00|5|0|0|0", "5|10|89.00|6|0|0|0"}));
    // No duties: the first free date is the preparation date.
    EXPECT_EQ(Wiersze(dm_->KolejkiWolneTerminy, kPolaTerminow),
              (Wiersze_t{"5|0|1|2027-01-10 00:00|2027-01-10 00:00", "5|0|2|2027-01-10 00:00|2027-01-10 00:00"}));
}

TEST_F(KolejkiLiczenie, TheGapIsTheUnitsOwnOrTheDefault)
{
    // The gap is given twice: as the program's default and as the unit's own value, where 0 means
    // the unit has none.
    struct Przypadek {
        int domyslny, jednostki;
        Wiersze_t kolejki;
    };
    // The two entries are 6 days apart. Under the default of 7 they count once; under a gap of 6
    // they count twice, since a distance equal to the gap is enough. In the last case the unit's
    // own 6 wins over the default 7.
    const std::vector<Przypadek> przypadki = {
        {7, 0, {"5|0||1|2026-12-31 00:00|1|0|0|0|0|0", "5|0||2|2026-12-31 00:00|0|0|0|0|0|0"}},
        {6, 0, {"5|0||1|2026-12-31 00:00|2|0|0|0|0|0", "5|0||2|2026-12-31 00:00|0|0|0|0|0|0"}},
        {7, 6, {"5|0||1|2026-12-31 00:00|2|0|0|0|0|0", "5|0||2|2026-12-31 00:00|0|0|0|0|0|0"}},
    };
    Zlecenie(1, 1, 5, "2026-11-20", "2026-12-01", "", "1", "D");
    Zlecenie(2, 1, 5, "2026-11-20", "2026-12-07", "", "1", "D");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.domyslny) + "/" + std::to_string(p.jednostki));
        // Both settings are rewritten in each round because the rounds share one module and one
        // database. The new values take effect since every count reads them again.
        dm_->ProgramVariables.WriteAsInteger("Firma", "MinimalnyOdstepKolejki", p.domyslny);
        Exec("UPDATE ZAKLADY SET MINODSTEPKOLEJKI = ? WHERE KLUCZ = 5", {Variant(p.jednostki)});
        Policz(2026, 12, 1);
        EXPECT_EQ(Wiersze(dm_->Kolejki, kPolaKolejki), p.kolejki);
    }
}

TEST_F(KolejkiLiczenie, TheServedOfFiveEarlierMonthsCountBefore2015AndOfTwoFrom2015)
{
    struct Przypadek {
        int rok, miesiac;
        const char* obsluzeni;
    };
    // The limit depends on the reported month, not on when the patient was served. The report for
    // 2014-12 takes July to November 2014, while 2015-01 takes only November and December although
    // both lie in 2014.
    const std::vector<Przypadek> przypadki = {{2014, 12, "5"}, {2015, 1, "2"}, {2015, 6, "2"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(std::to_string(p.rok) + "-" + std::to_string(p.miesiac));
        // The rounds reuse order keys 1 to 6, and leftover orders would also be counted in the
        // next report.
        Exec("DELETE FROM ZLECENIA");
        // One patient served on the day of entry in each of the six months before.
        for (int wstecz = 1; wstecz <= 6; ++wstecz) {
            // Zero or a negative month belongs to the year before. For 2015-01, one month back
            // gives 0, which becomes 2014-12, and six back gives -5, which becomes 2014-07.
            const int m = p.miesiac - wstecz;
            const int rok = m < 1 ? p.rok - 1 : p.rok;
            char dzien[40];
            std::snprintf(dzien, sizeof dzien, "%04d-%02d-10", rok, m < 1 ? m + 12 : m);
            // The loop number is both order and patient key, so no patient has two entries and the
            // minimum gap plays no part.
            Zlecenie(wstecz, wstecz, 5, dzien, dzien, dzien, "1", "W");
        }
        Policz(p.rok, p.miesiac, 1);
        // IL_OS_WYKONANO_MC stays 0 because nobody was served in the reported month itself. The
        // average is 1 since service on the day of entry counts as one day.
        EXPECT_EQ(Wiersze(dm_->Kolejki, {"KATEGORIA", "OBSLUZENI", "CZAS_OCZEK_RZECZ", "IL_OS_WYKONANO_MC"}),
                  (Wiersze_t{std::string("1|") + p.obsluzeni + "|1|0", "2|0|0|0"}));
    }
}

TEST_F(KolejkiLiczenie, AUnitOfProcedureListsWithoutAdmissionsGetsSixRowsOfProcedureZero)
{
    // Takes unit 5 out of the report, so every expected row belongs to unit 6.
    Exec("UPDATE ZAKLADY SET KOLEJKI_OCZ = NULL WHERE KLUCZ = 5");
    // 'R' makes the unit keep a list for each of its procedures and none for the unit as a whole.
    Exec("UPDATE ZAKLADY SET KOLEJKI_OCZ = 'R' WHERE KLUCZ = 6");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, TYP, KOLEJKI_OCZ, KODBADANIANFZ) VALUES (11, 'Badanie', 'L', 'T', "
         "'11.00')");
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, TYP, KOLEJKI_OCZ) VALUES (12, 'Bez kodu', 'B', 'T')");
    // All three procedures are assigned to the unit, yet only 10 gets a list. Procedure 11 has the
    // queue flag and a code but type 'L', and procedure 12 has no code.
    for (int procedura : {10, 11, 12})
        Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA) VALUES (6, ?)", {Variant(procedura)});
    Zlecenie(1, 1, 6, "2026-11-20", "2026-12-01", "", "1", "D", 10);
    // A list of procedures only: an order without one is not counted.
    Zlecenie(2, 2, 6, "2026-11-20", "2026-12-01", "", "1", "D");

    Policz(2026, 12, 1);
    EXPECT_EQ(Wiersze(dm_->Kolejki, kPolaKolejki),
              (Wiersze_t{"6|10|89.00|1|2026-12-31 00:00|1|0|0|0|0|0", "6|10|89.00|2|2026-12-31 00:00|0|0|0|0|0|0"}));
    // The six rows of procedure 0 are added although order 2, which has no procedure, is counted
    // nowhere. They are all zeros and stand after the rows of the procedure list.
    EXPECT_EQ(Wiersze(dm_->HarmonogramPrzyjec, kPolaHarmonogramu),
              (Wiersze_t{"6|10|89.00|1|0|0|0", "6|10|89.00|2|1|0|0", "6|10|89.00|3|0|0|0", "6|10|89.00|4|0|0|0",
                         "6|10|89.00|5|0|0|0", "6|10|89.00|6|0|0|0", "6|0||1|0|0|0", "6|0||2|0|0|0",
                         "6|0||3|0|0|0", "6|0||4|0|0|0", "6|0||5|0|0|0", "6|0||6|0|0|0"}));
    EXPECT_EQ(dm_->KolejkiWolneTerminy.RecordCount(), 0);
}

TEST_F(KolejkiLiczenie, TheFreeDatesReportFillsOnlyTheFreeDates)
{
    // This order would show up in the statistics, so the empty Kolejki below is due to the kind of
    // report and not to a lack of orders.
    Zlecenie(1, 1, 5, "2026-11-20", "2026-12-01", "", "1", "D");
    EXPECT_EQ(Policz(2026, 12, 2), (Wiersze_t{"Otwieranie ...", "Wolne terminy ...", ""}));
    EXPECT_EQ(dm_->Kolejki.RecordCount(), 0);
    EXPECT_EQ(dm_->HarmonogramPrzyjec.RecordCount(), 0);
    EXPECT_EQ(Wiersze(dm_->KolejkiWolneTerminy, kPolaTerminow),
              (Wiersze_t{"5|0|1|2027-01-10 00:00|2027-01-10 00:00", "5|0|2|2027-01-10 00:00|2027-01-10 00:00"}));
}

TEST_F(KolejkiLiczenie, AnUrgentFreeDateTakesTheFirstDutyEvenFullyBookedWhenAsked)
{
    // The duty type must match the "POR" passed to the count as the work kind; duties of other
    // kinds give no free dates.
    Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA) VALUES ('TDZ', 'POR', 'Porada')");
    // One place on the 12th, taken; room on the 14th.
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) VALUES "
         "(1, 501, 1, 5, 'POR', '2027-01-12 08:00', '2027-01-12 08:10', 10, 1)");
    Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO, LIMIT_W, JEDNORAZOWO) VALUES "
         "(2, 501, 1, 5, 'POR', '2027-01-14 08:00', '2027-01-14 09:00', 10, 1)");
    // The order names only its duty, with no patient, unit or queue flag. It takes the single
    // place of the 12th without becoming an entry on a list.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, DYZUR, STAN) VALUES (900, 'B', 1, 'D')");
    struct Przypadek {
        bool pilne;
        Wiersze_t terminy;
    };
    // Both duties fall after the preparation date of 10 January. Category 1 gets the 14th in
    // either case; only category 2, the urgent one, moves to the full 12th when the flag is set.
    const std::vector<Przypadek> przypadki = {
        {false, {"5|0|1|2027-01-10 00:00|2027-01-14 00:00", "5|0|2|2027-01-10 00:00|2027-01-14 00:00"}},
        {true, {"5|0|1|2027-01-10 00:00|2027-01-14 00:00", "5|0|2|2027-01-10 00:00|2027-01-12 00:00"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.pilne);
        Policz(2026, 12, 2, p.pilne, "POR");
        EXPECT_EQ(Wiersze(dm_->KolejkiWolneTerminy, kPolaTerminow), p.terminy);
    }
}

TEST_F(KolejkiLiczenie, AListOfAUnitWithoutItsNfzNumberEndsTheCountAndTheListsAreLeftClean)
{
    Exec("UPDATE ZAKLADY SET KOD_ODDZ_NFZ = NULL WHERE KLUCZ = 5");
    // KolejkiOtworz is called directly so that the exception can be caught and its text compared.
    // An empty function stands for having no status bar.
    TQelOpenDataObject o;
    o.FieldByName("Rok").SetAsInteger(2026);
    o.FieldByName("Miesiac").SetAsInteger(12);
    std::string pesele;
    std::string blad;
    try {
        dm_->KolejkiOtworz(pesele, o, {}, 1, "");
    } catch (const std::exception& e) {
        blad = e.what();
    }
    // The text stays empty if nothing is thrown, so this comparison also fails when the count goes
    // through.
    EXPECT_EQ(blad, "Brak numeru NFZ dla jednostki");
    // A failed count must not leave a half-filled row in edit: the dataset is back in browse state
    // and holds no row.
    EXPECT_EQ(dm_->Kolejki.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm_->Kolejki.RecordCount(), 0);
}

TEST_F(KolejkiLiczenie, ProgressIsShownEveryFiftyRows)
{
    std::vector<std::string> statusy;
    int licznik = 0;
    // The helper is static and takes its counter from the caller, so no orders are needed. Of 101
    // calls, only the 50th and the 100th show a text.
    for (int i = 0; i < 101; ++i)
        TdmKolejkiOczekujacych::PostepOdczytu(licznik, [&](const std::string& t) { statusy.push_back(t); });
    // Without a status function the row is still counted, which brings the counter to 102.
    TdmKolejkiOczekujacych::PostepOdczytu(licznik, {});
    EXPECT_EQ(licznik, 102);
    EXPECT_EQ(statusy, (Wiersze_t{"Odczytano pozycji kolejek : 50", "Odczytano pozycji kolejek : 100"}));
}

TEST_F(KolejkiLiczenie, ThePersonListGivesOneRowPerEntryWithTheIdentityTheDiagnosisAndTheRemoval)
{
    Exec("UPDATE ZAKLADY SET KOLEJKI_OCZ = NULL WHERE KLUCZ = 5");
    Exec("UPDATE ZAKLADY SET KOLEJKI_OCZ = 'B' WHERE KLUCZ = 6");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (901, 'Kowalska', 'Anna')");
    Exec("UPDATE PACJENCI SET IMIE = 'Jan', ADRKODPOCZTOWY = '00-950', ADRMIEJSCOWOSC = 'Warszawa', ADRDOM = '5' "
         "WHERE KLUCZ = 1");
    // Patient 6 has the invalid PESEL, so the list shows an empty PESEL and identifies the person
    // by document type and number.
    Exec("UPDATE PACJENCI SET TYPDOWODU = '1', DOWOD = 'ABC123456' WHERE KLUCZ = 6");
    // UBEZPIECZYCIEL points to another patient, who appears in the OPIEKUN columns. As that is
    // patient 6, the guardian too is shown by document and OPIEKUNPESEL stays empty.
    Exec("UPDATE PACJENCI SET UBEZPIECZYCIEL = 6 WHERE KLUCZ = 7");
    Zlecenie(1, 1, 6, "2026-11-20", "2026-12-01", "", "1", "D");
    Zlecenie(2, 6, 6, "2026-11-20", "2026-12-01", "", "1", "D");
    Zlecenie(3, 2, 6, "2026-11-20", "2026-12-01", "2026-12-10", "1", "R");
    Zlecenie(4, 3, 6, "2026-11-20", "2026-12-01", "2026-12-12", "1", "W");
    Zlecenie(5, 4, 6, "2026-11-20", "2026-12-01", "", "1", "D");
    // Two entries 3 days apart under a gap of 7: one row.
    Zlecenie(6, 5, 6, "2026-11-20", "2026-12-01", "", "1", "D");
    Zlecenie(7, 5, 6, "2026-11-20", "2026-12-04", "", "1", "D");
    Zlecenie(8, 7, 6, "2026-11-20", "2026-12-01", "", "1", "D");
    // Only order 1 has a list number and a known creator, so NUMERLISTY and OPERATOR are empty in
    // the other rows.
    Exec("UPDATE ZLECENIA SET CHOROBA = 'C50.1', NR_KOLEJKI = 7, UTWORZYL = 901 WHERE KLUCZ = 1");
    for (const auto& [klucz, choroba] : std::vector<std::pair<int, const char*>>{
             {2, "C501"}, {3, "C50"}, {4, "C5"}, {5, "C"}})
        Exec("UPDATE ZLECENIA SET CHOROBA = ? WHERE KLUCZ = ?", {Variant(choroba), Variant(klucz)});

    Policz(2026, 12, 1);
    // The rows ascend by PESEL, the empty one first. Patient 5 appears once, with the earlier
    // planned date of 1 December. The resigned and the performed orders carry their removal date
    // with codes 2 and 1; the rest have neither.
    EXPECT_EQ(Wiersze(dm_->KolejkiWykazOsob,
                      {"ZAKLAD", "PESEL", "TYPDOWODU", "DOWOD", "OPIEKUNPESEL", "OPIEKUNTYPDOWODU", "OPIEKUNDOWOD",
                       "IMIE", "KODPOCZTOWY", "MIEJSCOWOSC", "NRDOMU", "PANSTWO", "ROZPOZNANIE", "KATEGORIA",
                       "NUMERLISTY", "DATA_OCENY", "DATAPLAN", "DOKLADNOSCPLANU", "DATASKRESLENIA", "KODSKRESLENIA",
                       "RODZAJWYKAZU", "OPERATOR"}),
              (Wiersze_t{
                  "6||1|ABC123456||||||||Polska|C50|1||2026-12-31 00:00|2026-12-01 00:00|D|||W|",
                  "6|65050512349||||||||||Polska||1||2026-12-31 00:00|2026-12-01 00:00|D|||W|",
                  "6|70040412345||||||||||Polska||1||2026-12-31 00:00|2026-12-01 00:00|D|||W|",
                  "6|80010112340||||||Jan|00-950|Warszawa|5|Polska|C50.1|1|7|2026-12-31 00:00|2026-12-01 00:00|D|||W|"
                  "Kowalska Anna",
                  "6|85020212343||||||||||Polska|C50|1||2026-12-31 00:00|2026-12-01 00:00|D|2026-12-10 00:00|2|W|",
                  "6|90030312345||||||||||Polska|C5|1||2026-12-31 00:00|2026-12-01 00:00|D|2026-12-12 00:00|1|W|",
                  "6|95060612344||||1|ABC123456|||||Polska||1||2026-12-31 00:00|2026-12-01 00:00|D|||W|",
              }));
}

TEST_F(KolejkiLiczenie, TheRemovalCodeAndTheDiagnosisFollowTheirRules)
{
    struct Kod {
        const char *stan, *przyczyna, *kod;
    };
    // A performed order ("W") gives 1 whatever reason is stored. For "R" and "T" a stored reason
    // is passed on, and without one they fall back to 2 and 5.
    for (const Kod& k : std::vector<Kod>{{"W", "3", "1"}, {"W", "", "1"}, {"R", "", "2"}, {"R", "4", "4"},
                                         {"T", "", "5"}, {"T", "6", "6"}})
        EXPECT_EQ(KodSkreslenia(k.stan, k.przyczyna), k.kod) << k.stan << "/" << k.przyczyna;
    struct Rozpoznanie {
        const char *choroba, *wynik;
    };
    // A code with a dot is kept whole, while one without is cut to three characters, so "C501"
    // becomes "C50". A single letter is too short and gives an empty diagnosis. Surrounding blanks
    // are trimmed first.
    for (const Rozpoznanie& r : std::vector<Rozpoznanie>{
             {"C50.1", "C50.1"}, {"C501", "C50"}, {"C50", "C50"}, {"C5", "C5"}, {"C", ""}, {"", ""}, {" C50 ", "C50"}})
        EXPECT_EQ(RozpoznanieNaLiscie(r.choroba), r.wynik) << r.choroba;
}

TEST_F(KolejkiLiczenie, TheOncologyListTakesAReturningPatientAfter720DaysOrWithACard)
{
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (901, 'Kowalska', 'Anna')");
    // The code 50009 is among the defaults of ProceduryDoKolejek: the orders are listed below
    // before any setting is written.
    Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, TYP, KOLEJKI_OCZ, KODBADANIANFZ) VALUES (20, 'Diagnostyka', 'B', "
         "'T', '50009')");
    // A first entry in the unit.
    Zlecenie(1, 1, 6, "2026-12-10", "2027-01-05", "", "1", "D", 20, "K");
    // Back after a performed order of half a year ago: left out.
    Zlecenie(2, 2, 6, "2026-05-01", "2026-05-01", "2026-06-01", "1", "W", 20, "K");
    // From the performed order on 2026-06-01 to this entry on 2026-12-10 there are 192 days, well
    // short of 720.
    Zlecenie(3, 2, 6, "2026-12-10", "2027-01-05", "", "1", "D", 20, "K");
    // Back after more than 720 days.
    Zlecenie(4, 3, 6, "2024-01-01", "2024-01-10", "2024-01-10", "1", "W", 20, "K");
    // From 2024-01-10 to 2026-12-10 there are 1065 days, so the patient counts as new again.
    Zlecenie(5, 3, 6, "2026-12-10", "2027-01-05", "", "1", "D", 20, "K");
    // Back after half a year with an oncology card.
    Zlecenie(6, 8, 6, "2026-05-01", "2026-05-01", "2026-06-01", "1", "W", 20, "K");
    Zlecenie(7, 8, 6, "2026-12-10", "2027-01-05", "", "1", "D", 20, "K");
    // Patient 8 has the same dates as patient 2, so the card alone brings this order onto the
    // list.
    Exec("UPDATE ZLECENIA SET ONKOLOGIA_KARTA = 'K-1' WHERE KLUCZ = 7");
    // An order whose creator is unknown is left out.
    Zlecenie(8, 4, 6, "2026-12-10", "2027-01-05", "", "1", "D", 20, "K");
    // Run after all the inserts so that it reaches every order but 8, whose creator stays null.
    Exec("UPDATE ZLECENIA SET UTWORZYL = 901 WHERE KLUCZ <> 8");
    Exec("UPDATE ZAKLADY SET KOLEJKI_OCZ = 'O' WHERE KLUCZ = 6");

    struct Przypadek {
        bool bezDilo;
        Wiersze_t osoby;
    };
    // Patients 2 and 4 appear in neither case. Leaving out the orders with a card removes only
    // patient 8; the other two rows stay the same.
    const std::vector<Przypadek> przypadki = {
        {false,
         {"75070712344|20|50009|K-1|2026-12-31 00:00|O|Kowalska Anna",
          "80010112340|20|50009||2026-12-31 00:00|O|Kowalska Anna",
          "90030312345|20|50009||2026-12-31 00:00|O|Kowalska Anna"}},
        {true,
         {"80010112340|20|50009||2026-12-31 00:00|O|Kowalska Anna",
          "90030312345|20|50009||2026-12-31 00:00|O|Kowalska Anna"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.bezDilo);
        TQelOpenDataObject o;
        o.FieldByName("Rok").SetAsInteger(2026);
        o.FieldByName("Miesiac").SetAsInteger(12);
        std::vector<std::string> statusy;
        dm_->KolejkiDILOOtworz(o, 6, [&](const std::string& t) { statusy.push_back(t); }, 0, "", p.bezDilo);
        EXPECT_EQ(statusy, (Wiersze_t{"Otwieranie ...", ""}));
        EXPECT_EQ(Wiersze(dm_->KolejkiWykazOsob, {"PESEL", "PROCEDURA", "KodBadaniaNFZ", "onkologia_karta",
                                                  "DATA_OCENY", "RODZAJWYKAZU", "OPERATOR"}),
                  p.osoby);
    }
    // Codes of the setting, quoted or not, in place of the defaults.
    dm_->ProgramVariables.WriteAsString("Domyslne", "ProceduryDoKolejek", "'50009'; 60002 ;");
    // The quotes and blanks around a code are removed, and the empty piece after the last ";"
    // gives no entry.
    EXPECT_EQ(dm_->ProceduryDoKolejek(), (Wiersze_t{"50009", "60002"}));
}

} // namespace
