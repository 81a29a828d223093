// Worked hours and the month's summary on a database made by the updater's
// scripts: the copy of the duties no absence covers (a business trip does
// not cover), the checks of every save, a refused block leaving nothing of
// the copy, and the summary of due and real hours per day, unit, kind of
// work and kind of absence, counted only for the kinds marked "E".
#include "dCzasPracy.h"

#include "MinutyDnia.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

// The SQL texts below spell out the same month and person as literals, so a change here has to be
// made there too.
constexpr int kRok = 2027;
constexpr int kMiesiac = 3;
constexpr std::int64_t kOsoba = 7;

// The time is added as minutes since midnight: Marzec(15, 15, 30) adds 15 * 60 + 30 = 930 minutes
// to the 15th.
TDateTime Marzec(int dzien, int godzina = 0, int minuta = 0)
{
    return EncodeDate(kRok, kMiesiac, dzien) + CzasMinut(godzina * 60 + minuta);
}

// The tests act through TdmCzasPracy and read the tables back with their own SQL, so what was
// stored and what the open data set shows are checked separately.
class GodzinyPracy : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base comes first: the inserts below and the system_ the data module is built on
        // depend on it.
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (5, 'P', 'Poradnia', 'T', 'T')");
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'POR', 'Porada', 'E')");
        // The "X" makes this the uncounted kind: its duty is still copied to the worked hours but
        // gets no row in the summary.
        Exec("INSERT INTO SLOWNIKI_PLACOWE (TYP, IDENT, NAZWA, INNY) VALUES ('TDZ', 'ADM', 'Administracja', 'X')");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop wypoczynkowy', 'U.UWP')");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('DL', 'Delegacja', 'I.DLG')");
        // A leave ending on the 3rd, a business trip on the 8th.
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
             "(1, 7, 0, 'UW', '2027-03-01', '2027-03-03')");
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
             "(2, 7, 0, 'DL', '2027-03-08', '2027-03-08')");
        dm_ = std::make_unique<TdmCzasPracy>(*system_);
        dm_->ProgramParams.WriteAsString("TypyDyzurow", "POR", "Porada");
    }
    // The data module was built on system_, so it is released while the base fixture still stands.
    void TearDown() override { dm_.reset(); }

    // Writes straight to the table, past the data module. The end is stored as given, so a duty
    // past midnight must be passed with the next day's date.
    void Dyzur(std::int64_t klucz, const char* typ, TDateTime od, TDateTime doCzasu)
    {
        Exec("INSERT INTO DYZUR (KLUCZ, OSOBA, ANGAZ, ZAKLAD, TYP_DYZURU, DATA_OD, DATA_DO) VALUES (?, 7, 0, 5, ?, ?, ?)",
             {Variant(klucz), Variant(std::string(typ)), Variant::FromDateTime(od), Variant::FromDateTime(doCzasu)});
    }
    // The month's duties: on the leave's last day, the day after, on the
    // business trip, past midnight, two on one day, an uncounted kind and a
    // third of an hour.
    void DyzuryMiesiaca()
    {
        // The leave ends on this very day, so the duty shows that an absence's last day still
        // covers.
        Dyzur(11, "POR", Marzec(3, 8), Marzec(3, 16));
        Dyzur(12, "POR", Marzec(4, 8), Marzec(4, 16));
        Dyzur(13, "POR", Marzec(8, 8), Marzec(8, 12));
        Dyzur(14, "POR", Marzec(10, 22), Marzec(11, 6));
        Dyzur(15, "POR", Marzec(15, 8), Marzec(15, 10));
        Dyzur(16, "POR", Marzec(15, 12), Marzec(15, 15, 30));
        Dyzur(17, "ADM", Marzec(16, 8), Marzec(16, 12));
        Dyzur(18, "POR", Marzec(17, 8), Marzec(17, 8, 20));
        // Next month's duty stays out.
        Dyzur(19, "POR", EncodeDate(kRok, 4, 1) + CzasMinut(8 * 60), EncodeDate(kRok, 4, 1) + CzasMinut(12 * 60));
    }
    // The inner query must name its single column W and order its own rows, and no value may hold
    // ";". LIST skips nulls, so a row whose W is null would vanish from the result instead of
    // failing.
    std::vector<std::string> Rows(const std::string& sql)
    {
        std::vector<std::string> w;
        const std::string lista = Value("SELECT CAST(LIST(W, ';') AS VARCHAR(2000)) FROM (" + sql + ")").AsString();
        std::size_t p = 0;
        // For "a;b" the first pass cuts at 1 and moves p to 2. The second finds no ";", takes the
        // size 3 as the cut and moves p to 4, which ends the loop. An empty text gives no entries,
        // not one empty entry.
        while (!lista.empty() && p <= lista.size()) {
            const std::size_t k = std::min(lista.find(';', p), lista.size());
            w.push_back(lista.substr(p, k - p));
            p = k + 1;
        }
        return w;
    }
    // One line per block, such as "10 22:00-11 06:00 5 POR". Neither month nor person is printed
    // or filtered, so blocks of other months appear as well.
    std::vector<std::string> Godziny()
    {
        return Rows("SELECT EXTRACT(DAY FROM DATA_OD) || ' ' || LPAD(EXTRACT(HOUR FROM DATA_OD), 2, '0') || ':' || "
                    "LPAD(EXTRACT(MINUTE FROM DATA_OD), 2, '0') || '-' || EXTRACT(DAY FROM DATA_DO) || ' ' || "
                    "LPAD(EXTRACT(HOUR FROM DATA_DO), 2, '0') || ':' || LPAD(EXTRACT(MINUTE FROM DATA_DO), 2, '0') "
                    "|| ' ' || ZAKLAD || ' ' || TYP_DYZURU AS W FROM GODZ_PRACY ORDER BY DATA_OD");
    }
    // Gives an empty text when the step throws nothing, which is how the table of cases below
    // expects an accepted save.
    static std::string Message(const std::function<void()>& step) { return qel::test::ErrorMessage(step); }

    std::unique_ptr<TdmCzasPracy> dm_;
};

TEST_F(GodzinyPracy, TheCopyTakesTheDutiesNoAbsenceCoversAndTheSummaryAddsThemUp)
{
    DyzuryMiesiaca();
    dm_->Godz_pracyUtworzMiesiac(kOsoba, 0, kRok, kMiesiac);
    // Seven of the eight March duties arrive. The one on the 3rd is held back by the leave, while
    // the 8th passes because it is a business trip.
    EXPECT_EQ(Godziny(), (std::vector<std::string>{"4 08:00-4 16:00 5 POR", "8 08:00-8 12:00 5 POR",
                                                   "10 22:00-11 06:00 5 POR", "15 08:00-15 10:00 5 POR",
                                                   "15 12:00-15 15:30 5 POR", "16 08:00-16 12:00 5 ADM",
                                                   "17 08:00-17 08:20 5 POR"}));
    EXPECT_EQ(dm_->Godz_pracy.RecordCount(), 7);
    // No pending changes: the rows shown are already in the table.
    EXPECT_EQ(dm_->Godz_pracy.ChangeCount(), 0);
    dm_->Godz_pracy.First();
    EXPECT_EQ(dm_->Godz_pracy.FieldByName("OPIS_ZAKLADU").AsString(), "Poradnia");
    // This is the block's length, not its start: the first row runs from 08:00 to 16:00 on the
    // 4th, which is eight hours.
    EXPECT_EQ(dm_->Godz_pracy.FieldByName("Ilosc_godz").DisplayText(), "08:00");

    dm_->ObliczCzas_pracy(kOsoba, 0, kRok, kMiesiac);
    // The leave day has due hours but no real ones. The night duty counts its whole 8 hours on the
    // 10th, where it starts; the 15th adds 2 and 3.5 to 5.5; 20 minutes make 0.3333; the 16th is
    // missing because its kind is uncounted. The "-" for no absence is the stored value, as a null
    // there would drop the row from the list.
    EXPECT_EQ(Rows("SELECT EXTRACT(DAY FROM DATA) || '|' || ZAKLAD || '|' || TYP_DYZURU || '|' || RODZAJ_NIEOBECNOSCI "
                   "|| '|' || COALESCE(CAST(GODZ_NAL AS NUMERIC(9, 4)), '-') || '|' || COALESCE(CAST(GODZ_RZ AS "
                   "NUMERIC(9, 4)), '-') AS W FROM CZAS_PRACY ORDER BY DATA, RODZAJ_NIEOBECNOSCI"),
              (std::vector<std::string>{"3|5|POR|UW|8.0000|-", "4|5|POR|-|8.0000|8.0000", "8|5|POR|-|4.0000|4.0000",
                                        "10|5|POR|-|8.0000|8.0000", "15|5|POR|-|5.5000|5.5000",
                                        "17|5|POR|-|0.3333|0.3333"}));
    // The summary is open on the month, with the kind of absence described.
    TQelClientDataSet& s = dm_->Czas_pracy;
    EXPECT_EQ(s.RecordCount(), 6);
    s.First();
    EXPECT_EQ(s.FieldByName("OPIS_TYPU_DYZURU").AsString() + "|" + s.FieldByName("KOD_NIEOBECNOSCI").AsString() + "|" +
                  s.FieldByName("OPIS_RODZAJU_NIEOBECNOSCI").AsString(),
              "Porada|U.UWP|Urlop wypoczynkowy");
    s.Next();
    // A day without an absence keeps its row in the summary, with both descriptions empty.
    EXPECT_EQ(s.FieldByName("KOD_NIEOBECNOSCI").AsString() + "|" + s.FieldByName("OPIS_RODZAJU_NIEOBECNOSCI").AsString(),
              "|");

    // A second run gives the same rows; removing the month leaves the next.
    dm_->ObliczCzas_pracy(kOsoba, 0, kRok, kMiesiac);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CZAS_PRACY").AsInteger(), 6);
    dm_->Czas_pracyUsun(kOsoba, 0, kRok, kMiesiac);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CZAS_PRACY").AsInteger(), 0);
    Exec("INSERT INTO GODZ_PRACY (KLUCZ, OSOBA, ANGAZ, DATA_OD, DATA_DO, ZAKLAD, TYP_DYZURU) VALUES "
         "(900, 7, 0, '2027-04-02 08:00', '2027-04-02 09:00', 5, 'POR')");
    // The April block lies outside the month being removed, so it survives in the table, while the
    // data set, open on March, ends up empty.
    dm_->Godz_pracyUsunMiesiac(kOsoba, 0, kRok, kMiesiac);
    EXPECT_EQ(Godziny(), (std::vector<std::string>{"2 08:00-2 09:00 5 POR"}));
    EXPECT_EQ(dm_->Godz_pracy.RecordCount(), 0);
}

TEST_F(GodzinyPracy, ARefusedBlockLeavesNothingOfTheCopy)
{
    DyzuryMiesiaca();
    // Typed before: overlaps the duty of the 10th.
    Exec("INSERT INTO GODZ_PRACY (KLUCZ, OSOBA, ANGAZ, DATA_OD, DATA_DO, ZAKLAD, TYP_DYZURU) VALUES "
         "(900, 7, 0, '2027-03-11 05:00', '2027-03-11 07:00', 5, 'POR')");
    // The duty from 22:00 on the 10th to 06:00 on the 11th shares 05:00-06:00 with the typed
    // block. The duties of the 4th and the 8th collide with nothing, so they would remain if the
    // copy were not undone as a whole.
    EXPECT_EQ(Message([&] { dm_->Godz_pracyUtworzMiesiac(kOsoba, 0, kRok, kMiesiac); }),
              "Wystąpiło nałożenie na inny czas pracy");
    EXPECT_EQ(Godziny(), (std::vector<std::string>{"11 05:00-11 07:00 5 POR"}));
    // The data set is back in step with the table too: it shows the typed block alone and holds no
    // leftovers of the copy.
    EXPECT_EQ(dm_->Godz_pracy.RecordCount(), 1);
    EXPECT_EQ(dm_->Godz_pracy.ChangeCount(), 0);
    // Once it is gone the copy goes through.
    dm_->Godz_pracyUsun();
    dm_->Godz_pracyUtworzMiesiac(kOsoba, 0, kRok, kMiesiac);
    EXPECT_EQ(Godziny().size(), 7u);
}

TEST_F(GodzinyPracy, EverySaveIsCheckedAndARefusedOneStaysInEdit)
{
    Exec("INSERT INTO GODZ_PRACY (KLUCZ, OSOBA, ANGAZ, DATA_OD, DATA_DO, ZAKLAD, TYP_DYZURU) VALUES "
         "(900, 7, 0, '2027-03-10 08:00', '2027-03-10 12:00', 5, 'POR')");
    // An empty komunikat means the save must succeed; an empty zapisane means no block may be
    // added.
    struct Przypadek {
        const char* opis;
        std::function<void(TQelClientDataSet&)> zmiana;
        const char* komunikat;
        const char* zapisane;
    };
    const auto godziny = [](TDateTime od, TDateTime doCzasu) {
        // The copy capture is needed: the returned function runs long after od and doCzasu have
        // gone out of scope.
        return [=](TQelClientDataSet& ds) {
            ds.FieldByName("DATA_OD").SetAsDateTime(od);
            ds.FieldByName("DATA_DO").SetAsDateTime(doCzasu);
        };
    };
    // The first two cases keep the proposed hours and clear one field. A block starting at 12:00,
    // exactly when block 900 ends, is no overlap. An end earlier than the start is taken as the
    // next day's, so 22:00 to 06:00 on the 12th is stored ending on the 13th.
    const Przypadek przypadki[] = {
        {"no kind", [](TQelClientDataSet& ds) { ds.FieldByName("TYP_DYZURU").Clear(); },
         "Brak rodzaju pracy / jednostki organizacyjnej", ""},
        {"no unit", [](TQelClientDataSet& ds) { ds.FieldByName("ZAKLAD").Clear(); },
         "Brak rodzaju pracy / jednostki organizacyjnej", ""},
        {"next month", godziny(EncodeDate(kRok, 4, 1) + CzasMinut(480), EncodeDate(kRok, 4, 1) + CzasMinut(600)),
         "Czas pracy nie z bieżącego miesiąca", ""},
        {"overlap", godziny(Marzec(10, 11), Marzec(10, 13)), "Wystąpiło nałożenie na inny czas pracy", ""},
        {"touching", godziny(Marzec(10, 12), Marzec(10, 14)), "", "10 12:00-10 14:00 5 POR"},
        {"past midnight", godziny(Marzec(12, 22), Marzec(12, 6)), "", "12 22:00-13 06:00 5 POR"},
    };
    dm_->Godz_pracyOtwarcie(kOsoba, 0, kRok, kMiesiac);
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Removes what an accepted case stored, so that block 900 is again the only one and the
        // proposal checked below starts from it each time.
        Exec("DELETE FROM GODZ_PRACY WHERE KLUCZ <> 900");
        dm_->Godz_pracyOtwarcie(kOsoba, 0, kRok, kMiesiac);
        dm_->Godz_pracyAppend();
        // The day after the current block, its unit and kind, 08:00-16:00.
        EXPECT_EQ(dm_->Godz_pracy.FieldByName("DATA_OD").AsDateTime(), Marzec(11, 8));
        EXPECT_EQ(dm_->Godz_pracy.FieldByName("ZAKLAD").AsInteger(), 5);
        p.zmiana(dm_->Godz_pracy);
        EXPECT_EQ(Message([&] { dm_->Godz_pracyZapisz(); }), p.komunikat);
        // A refused block stays in insert, with what was typed still there to correct; an accepted
        // one returns to browsing.
        EXPECT_EQ(dm_->Godz_pracy.State(), *p.komunikat ? TDataSetState::dsInsert : TDataSetState::dsBrowse);
        // Drops the refused block so the next case starts clean; an accepted one is already stored
        // and must still be found below.
        dm_->Godz_pracyAnuluj();
        std::vector<std::string> oczekiwane{"10 08:00-10 12:00 5 POR"};
        if (*p.zapisane)
            oczekiwane.push_back(p.zapisane);
        EXPECT_EQ(Godziny(), oczekiwane);
    }
}

} // namespace
