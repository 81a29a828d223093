// The monthly settlement of an absence on a database made by the updater's
// scripts: the split into months with the working days from the duties, the
// employer's yearly limit (and the one for persons over 50), the
// continuation paid by ZUS, the payroll period never before the processed
// one, the pricing, the questions about missing duties and worked hours,
// one transaction for all rows, the calculated columns and the re-pricing
// of typed days.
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

// Runs the absence split of TdmCzasPracy against a real test database. A test inserts duties and
// an absence with plain SQL, calls the split through Podziel or directly, and compares the stored
// rows, which Wiersze reads back as text. The fixture seeds the dictionaries and one person, and
// swaps the user interaction for a scripted one that records the questions. Duties have to be in
// place before the split, because working days and hours are counted from them. The split works on
// the absence its dataset stands on, so opening and locating come first.
constexpr std::int64_t kOsoba = 7;
// The insert helpers write 7 and 1 straight into their SQL, so a change of either constant needs
// the same change there, or the module would open another person's absences.
constexpr std::int64_t kAngaz = 1;

class RozliczenieNieobecnosci : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
        // The limits 33 and 14 decide the employer days expected below. TYP_DNI 'K' makes the
        // sickness count calendar days, while the 'R' of the leave counts working days.
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ, TYP_DNI, DNI_FIRMA, DNI_FIRMA_50) VALUES "
             "('CH', 'Zwolnienie lekarskie', 'C.311', 'K', 33, 14)");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ, TYP_DNI) VALUES "
             "('UW', 'Urlop wypoczynkowy', 'U.UWP', 'R')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, DATAURODZENIA) VALUES (7, 'Nowak', 'Jan', '1980-05-05')");
        // The replaced interaction is kept so that TearDown can put it back; otherwise the
        // scripted one would stay set for later tests.
        poprzednia_ = SetUserInteraction(odpowiedzi_);
        dm_ = std::make_unique<TdmCzasPracy>(*system_);
        dm_->PlaceRok = 2027;
        dm_->PlaceMiesiac = 1;
        dm_->CyfryRoku = [](int, const std::string&) { return 2; };
    }
    void TearDown() override
    {
        // The module was built on *system_, which belongs to the base fixture, so it is destroyed
        // while that object still exists.
        dm_.reset();
        SetUserInteraction(poprzednia_);
    }

    // Duties 08:00-16:00 on the working days (Monday to Friday) od..do.
    void Dyzury(TDateTime od, TDateTime doDnia)
    {
        // A TDateTime counts whole days, so adding 1 gives the next day; both ends of the range
        // are included.
        for (TDateTime d = od; d <= doDnia; d += 1) {
            // DayOfWeek gives 1 for Sunday and 7 for Saturday. Holidays are not skipped: Friday 1
            // January 2027 gets a duty, which is why the part 1.1-2.1 below expects one working
            // day.
            const int dzien = DayOfWeek(d);
            if (dzien == 1 || dzien == 7)
                continue;
            // The key counter is raised before use and is not reset, so Dyzury can be called
            // repeatedly in one test without a repeated key.
            Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) VALUES "
                 "(?, 7, 1, 5, 'POR', ?, ?)",
                 {Variant(++kluczDyzuru_), Variant::FromDateTime(d + CzasMinut(8 * 60)),
                  Variant::FromDateTime(d + CzasMinut(16 * 60))});
        }
    }
    // For a sickness the daily amount is the rate times the percentage: a rate of 100 at the
    // default 80 percent gives 80.00 a day.
    void Nieobecnosc(std::int64_t klucz, const char* typ, const char* od, const char* doDnia, double stawka,
                     double procent = 80)
    {
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, STAWKA, PROCENT) VALUES "
             "(?, 7, 1, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(std::string(typ)), Variant(std::string(od)), Variant(std::string(doDnia)),
              Variant(stawka), Variant(procent)});
    }
    // A settlement row of an earlier absence.
    void Wiersz(std::int64_t nieobecnosc, const char* od, const char* doDnia, int rok, int firma, int zus,
                int korekta = 0)
    {
        // The month is fixed at 12 and the amounts and working days at 0, so such a row carries
        // only used employer and ZUS days. The correction test relies on that month to tell the
        // row apart.
        Exec("INSERT INTO ROZLICZENIE_NIEOBECNOSCI (NIEOBECNOSC, POCZATEK, KONIEC, KOREKTA, ROK, MIESIAC, DNI_FIRMA, "
             "DNI_ZUS, DNI_KAL, DNI_ROB, GODZ_ROB, DNI_NIEPLATNE, WYPL_FIRMA, WYPL_ZUS) VALUES (?, ?, ?, ?, ?, 12, ?, ?, 0, 0, 0, "
             "0, 0, 0)",
             {Variant(nieobecnosc), Variant(std::string(od)), Variant(std::string(doDnia)),
              Variant(static_cast<std::int64_t>(korekta)), Variant(static_cast<std::int64_t>(rok)),
              Variant(static_cast<std::int64_t>(firma)), Variant(static_cast<std::int64_t>(zus))});
    }
    void Podziel(std::int64_t klucz)
    {
        // The dataset is opened anew for each call, so it sees absences inserted by SQL just
        // before. A failed ASSERT here leaves only this helper, not the calling test.
        dm_->NieobecnosciOtworz(kOsoba, kAngaz);
        ASSERT_TRUE(dm_->Nieobecnosci.Locate("KLUCZ", {Variant(klucz)}));
        dm_->PodzielCzasNieobecnosci();
    }
    // Each row: part, payroll period, calendar and working days, hours,
    // employer and ZUS days, both amounts.
    std::vector<std::string> Wiersze(std::int64_t nieobecnosc)
    {
        // One string per row lets a whole split be compared at once. The hours are cast to two
        // decimals for a fixed text, and ordering by KOREKTA puts a correction after the original
        // row with the same start.
        return qel::test::Rows(
            db_->Db(),
            "SELECT EXTRACT(DAY FROM POCZATEK) || '.' || EXTRACT(MONTH FROM POCZATEK) || '-' || EXTRACT(DAY FROM "
            "KONIEC) || '.' || EXTRACT(MONTH FROM KONIEC) || ' k' || KOREKTA || ' ' || ROK || '/' || MIESIAC || ' kal "
            "' || DNI_KAL || ' rob ' || DNI_ROB || ' ' || CAST(GODZ_ROB AS NUMERIC(9,2)) || 'h nieplatne ' || "
            "DNI_NIEPLATNE || ' firma ' || DNI_FIRMA || ' ' || WYPL_FIRMA || ' zus ' || DNI_ZUS || ' ' || WYPL_ZUS "
            "FROM ROZLICZENIE_NIEOBECNOSCI WHERE NIEOBECNOSC = " +
                std::to_string(nieobecnosc) + " ORDER BY POCZATEK, KOREKTA");
    }

    // Built without answers, the script answers no; a test that needs yes installs another one.
    std::shared_ptr<ScriptedInteraction> odpowiedzi_ = std::make_shared<ScriptedInteraction>();
    std::shared_ptr<UserInteraction> poprzednia_;
    std::unique_ptr<TdmCzasPracy> dm_;
    std::int64_t kluczDyzuru_ = 1000;
};

} // namespace

// The cases share one fixture and run in a loop, so whatever a case changes has to be undone at
// the start of the next pass.
TEST_F(RozliczenieNieobecnosci, TheSplitGivesOneRowPerMonthWithItsDaysPeriodAndAmounts)
{
    struct Przypadek {
        const char* nazwa;
        std::function<void()> przygotowanie;
        const char* typ;
        const char* od;
        const char* doDnia;
        double stawka;
        int placeMiesiac;
        std::vector<std::string> wiersze;
    };
    // In the first case 28 to 31 January is Thursday to Sunday: 4 calendar days, 2 with a duty, 2
    // x 8 = 16 hours, and 4 x 80 = 320.00 from the employer. The leave case pays 5 working days x
    // 200 = 1000.00, so the 80 percent is not applied there.
    const Przypadek przypadki[] = {
        {"a sickness over the turn of the month", {}, "CH", "2027-01-28", "2027-02-03", 100, 1,
         {"28.1-31.1 k0 2027/1 kal 4 rob 2 16.00h nieplatne 0 firma 4 320.00 zus 0 0.00",
          "1.2-3.2 k0 2027/2 kal 3 rob 3 24.00h nieplatne 0 firma 3 240.00 zus 0 0.00"}},
        {"30 of the limit of 33 used this year",
         [this] {
             Nieobecnosc(100, "CH", "2027-01-04", "2027-02-02", 100);
             // With 30 employer days used, 33 - 30 = 3 are left. Of the 10 new days 3 go to the
             // employer (240.00) and 7 to ZUS (560.00).
             Wiersz(100, "2027-01-04", "2027-01-31", 2027, 30, 0);
         },
         "CH", "2027-03-10", "2027-03-19", 100, 1,
         {"10.3-19.3 k0 2027/3 kal 10 rob 8 64.00h nieplatne 0 firma 3 240.00 zus 7 560.00"}},
        {"over 50: the limit of 14 with 10 used",
         [this] {
             // Born on 5 May 1976, the person is 50 in March 2027, so the limit is 14: 14 - 10 = 4
             // employer days and 6 for ZUS.
             Exec("UPDATE OSOBY SET DATAURODZENIA = '1976-05-05' WHERE KLUCZ = 7");
             Nieobecnosc(100, "CH", "2027-01-04", "2027-01-13", 100);
             Wiersz(100, "2027-01-04", "2027-01-13", 2027, 10, 0);
         },
         "CH", "2027-03-10", "2027-03-19", 100, 1,
         {"10.3-19.3 k0 2027/3 kal 10 rob 8 64.00h nieplatne 0 firma 4 320.00 zus 6 480.00"}},
        {"under 50 the same days stay with the employer",
         [this] {
             // The same 10 used days with the default birth date: 33 - 10 = 23 are left, enough
             // for all 10 new days.
             Nieobecnosc(100, "CH", "2027-01-04", "2027-01-13", 100);
             Wiersz(100, "2027-01-04", "2027-01-13", 2027, 10, 0);
         },
         "CH", "2027-03-10", "2027-03-19", 100, 1,
         {"10.3-19.3 k0 2027/3 kal 10 rob 8 64.00h nieplatne 0 firma 10 800.00 zus 0 0.00"}},
        {"continuing a sickness paid by ZUS up to the day before",
         [this] {
             Nieobecnosc(100, "CH", "2026-12-20", "2026-12-31", 100);
             // The 5 ZUS days end on 31 December and the new sickness starts on 1 January. The
             // continuation outweighs the new year's unused limit, so all 5 days go to ZUS.
             Wiersz(100, "2026-12-20", "2026-12-31", 2026, 7, 5);
         },
         "CH", "2027-01-01", "2027-01-05", 100, 1,
         {"1.1-5.1 k0 2027/1 kal 5 rob 3 24.00h nieplatne 0 firma 0 0.00 zus 5 400.00"}},
        {"months before the processed payroll month are paid in it", {}, "CH", "2026-12-30", "2027-01-02", 100, 3,
         {"30.12-31.12 k0 2027/3 kal 2 rob 2 16.00h nieplatne 0 firma 2 160.00 zus 0 0.00",
          "1.1-2.1 k0 2027/3 kal 2 rob 1 8.00h nieplatne 0 firma 2 160.00 zus 0 0.00"}},
        {"a leave counted in working days", {}, "UW", "2027-03-01", "2027-03-07", 200, 1,
         {"1.3-7.3 k0 2027/3 kal 7 rob 5 40.00h nieplatne 0 firma 5 1000.00 zus 0 0.00"}},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        Exec("DELETE FROM ROZLICZENIE_NIEOBECNOSCI");
        Exec("DELETE FROM NIEOBECNOSCI");
        Exec("DELETE FROM DYZUR");
        // The over-50 case changes the birth date, so it is put back before the next case.
        Exec("UPDATE OSOBY SET DATAURODZENIA = '1980-05-05' WHERE KLUCZ = 7");
        // The duties span every month used in the cases. A month without them would raise the
        // question about a missing schedule and break the check for no questions.
        Dyzury(EncodeDate(2026, 12, 1), EncodeDate(2027, 3, 31));
        // Cases without preparation hold an empty std::function, and calling one would throw.
        if (p.przygotowanie)
            p.przygotowanie();
        Nieobecnosc(200, p.typ, p.od, p.doDnia, p.stawka);
        dm_->PlaceMiesiac = p.placeMiesiac;
        Podziel(200);
        EXPECT_EQ(Wiersze(200), p.wiersze);
        EXPECT_EQ(odpowiedzi_->questions, std::vector<std::string>{});
        // The flag has to be down once the split has ended; the failure test checks the same after
        // an exception.
        EXPECT_FALSE(dm_->RozliczanieNieobecnosci());
    }
}

TEST_F(RozliczenieNieobecnosci, TheQuestionsComeBeforeTheRowsAndNoLeavesTheCountsAsTheyAre)
{
    // No duties in June; worked hours in July.
    Dyzury(EncodeDate(2027, 7, 1), EncodeDate(2027, 7, 31));
    // This single worked entry in July is what triggers the second question.
    Exec("INSERT INTO GODZ_PRACY (KLUCZ, OSOBA, ANGAZ, DATA_OD, DATA_DO, ZAKLAD, TYP_DYZURU) VALUES "
         "(1, 7, 1, '2027-07-01 08:00', '2027-07-01 12:00', 5, 'POR')");
    Nieobecnosc(200, "CH", "2027-06-29", "2027-07-02", 100);
    // The questions name the month with the text stored under its number in these parameters.
    dm_->ProgramParams.WriteAsString("Miesiace", "6", "Czerwiec");
    dm_->ProgramParams.WriteAsString("Miesiace", "7", "Lipiec");
    Podziel(200);
    EXPECT_EQ(odpowiedzi_->questions,
              (std::vector<std::string>{"Brak harmonogramu pracy za okres nieobecnosci\n\rprzypadający na miesiąc "
                                        "Czerwiec\n\rkoniecznego do obliczenia dni roboczych\n\r\n\rCzy wygenerować "
                                        "harmonogram na podstawie kalendarza ?",
                                        "Istnieje już rozliczenie rzeczywistego czasu pracy za miesiąc Lipiec\n\rCzy "
                                        "zaktualizować to rozliczenie ?"}));
    // Without duties June has 0 working days and hours, yet the employer still pays 2 days,
    // because a sickness is paid by calendar days.
    EXPECT_EQ(Wiersze(200), (std::vector<std::string>{
                                "29.6-30.6 k0 2027/6 kal 2 rob 0 0.00h nieplatne 0 firma 2 160.00 zus 0 0.00",
                                "1.7-2.7 k0 2027/7 kal 2 rob 2 16.00h nieplatne 0 firma 2 160.00 zus 0 0.00"}));
    // The worked hours were left as they were.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM GODZ_PRACY").AsInteger(), 1);

    // Yes: June's duties are generated (the person has no schedule, so
    // none come) and July's worked hours are copied again from the duties
    // the absence does not cover.
    Exec("DELETE FROM ROZLICZENIE_NIEOBECNOSCI");
    // The answer list is empty and the default is yes. A new object also starts with no recorded
    // questions, so the count below covers the second split only.
    odpowiedzi_ = std::make_shared<ScriptedInteraction>(std::vector<bool>{}, true);
    SetUserInteraction(odpowiedzi_);
    Podziel(200);
    EXPECT_EQ(odpowiedzi_->questions.size(), 2u);
    // July 2027 has 22 weekdays with a duty; the absence covers the 1st and 2nd, which leaves 20.
    // The entry inserted above is replaced, so nothing remains before 3 July.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM GODZ_PRACY").AsInteger(), 20);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM GODZ_PRACY WHERE DATA_OD < '2027-07-03'").AsInteger(), 0);
    EXPECT_EQ(Wiersze(200)[1], "1.7-2.7 k0 2027/7 kal 2 rob 2 16.00h nieplatne 0 firma 2 160.00 zus 0 0.00");
}

TEST_F(RozliczenieNieobecnosci, AFailedRowWritesNoneOfTheSplitAndKeepsTheRowsMadeBefore)
{
    Dyzury(EncodeDate(2027, 1, 1), EncodeDate(2027, 2, 28));
    Nieobecnosc(200, "CH", "2027-01-28", "2027-02-03", 100);
    // A correction made earlier by the form.
    Wiersz(200, "2027-01-28", "2027-01-31", 2027, 1, 3, 1);
    int zapisy = 0;
    // The split posts one row per month, so failing on the second post leaves January already
    // posted when the error comes.
    dm_->RozliczenieNieobecnosci.BeforePost = [&zapisy](TQelClientDataSet&) {
        if (++zapisy == 2)
            throw Error("Awaria zapisu");
    };
    // Podziel is not used here because only the split itself should raise the expected error.
    dm_->NieobecnosciOtworz(kOsoba, kAngaz);
    ASSERT_TRUE(dm_->Nieobecnosci.Locate("KLUCZ", {Variant(std::int64_t(200))}));
    EXPECT_EQ(qel::test::ErrorMessage([&] { dm_->PodzielCzasNieobecnosci(); }), "Awaria zapisu");
    EXPECT_EQ(zapisy, 2);
    // January's new row is gone as well, and the correction k1, stored before the split, is
    // untouched.
    EXPECT_EQ(Wiersze(200),
              std::vector<std::string>{"28.1-31.1 k1 2027/12 kal 0 rob 0 0.00h nieplatne 0 firma 1 0.00 zus 3 0.00"});
    EXPECT_FALSE(dm_->RozliczanieNieobecnosci());
    // Without the failure the split goes through beside the correction.
    dm_->RozliczenieNieobecnosci.BeforePost = nullptr;
    // The absence is not located again: the failed split has to leave the dataset on it. Two new
    // rows and the correction make three.
    dm_->PodzielCzasNieobecnosci();
    EXPECT_EQ(Wiersze(200).size(), 3u);
}

TEST_F(RozliczenieNieobecnosci, TheRowsShowTheirPeriodCorrectionAndHoursAndTypedDaysRepriceThem)
{
    Dyzury(EncodeDate(2027, 1, 1), EncodeDate(2027, 2, 28));
    Nieobecnosc(200, "CH", "2027-01-28", "2027-02-03", 100);
    dm_->ProgramParams.WriteAsString("Miesiace", "1", "Styczeń");
    dm_->ProgramParams.WriteAsString("Miesiace", "2", "Luty");
    Podziel(200);
    // Half an hour in the decimal value shows whether GodzRobText turns 7.5 into 7:30. The change
    // goes past the dataset, which is opened afterwards.
    Exec("UPDATE ROZLICZENIE_NIEOBECNOSCI SET GODZ_ROB = 7.5 WHERE MIESIAC = 2");
    Wiersz(200, "2027-01-28", "2027-01-31", 2027, 1, 3, 2);
    dm_->RozliczenieNieobecnosciOtworz(200);
    TQelClientDataSet& ds = dm_->RozliczenieNieobecnosci;
    std::vector<std::string> opisy;
    for (ds.First(); !ds.Eof(); ds.Next())
        opisy.push_back(ds.FieldByName("OpisOkresu").AsString() + "|" + ds.FieldByName("OpisKorekty").AsString() +
                        "|" + (ds.FieldByName("OstatniaKorekta").AsBoolean() ? "T" : "N") + "|" +
                        ds.FieldByName("GodzRobText").AsString() + "|" +
                        ds.FieldByName("STAWKA_efektywna").DisplayText() + "|" +
                        ds.FieldByName("WYPL_FIRMA").DisplayText());
    // January's original is not the last correction, because row 2 covers the same days; February
    // has no correction and counts as last itself. Zero hours show as an empty text, and rows
    // without their own rate show the absence's 100,00.
    EXPECT_EQ(opisy, (std::vector<std::string>{"Styczeń 2027||N|16:00|100,00|320,00",
                                               "Luty 2027||T|7:30|100,00|240,00",
                                               "Grudzień 2027|Korekta nr 2|T||100,00|0,00"}));

    // Typed days re-price the row with the row's own rate when it has one.
    ASSERT_TRUE(ds.Locate("MIESIAC", {Variant(std::int64_t(2))}));
    ds.Edit();
    ds.FieldByName("STAWKA").SetAsFloat(90);
    ds.FieldByName("DNI_FIRMA").SetAsInteger(1);
    ds.FieldByName("DNI_ZUS").SetAsInteger(2);
    // The amounts follow the typed values before the save: 90 x 80 percent = 72.00 a day, so 1
    // employer day gives 72.00 and 2 ZUS days give 144.00.
    EXPECT_EQ(ds.FieldByName("WYPL_FIRMA").AsString() + " " + ds.FieldByName("WYPL_ZUS").AsString(), "72.00 144.00");
    dm_->RozliczenieNieobecnosciZapisz();
    // Index 2 is February, since both January rows, k0 and k2, sort before it. The hours set by
    // SQL stay at 7.50.
    EXPECT_EQ(Wiersze(200)[2], "1.2-3.2 k0 2027/2 kal 3 rob 3 7.50h nieplatne 0 firma 1 72.00 zus 2 144.00");
}
