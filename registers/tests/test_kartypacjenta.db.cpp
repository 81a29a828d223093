// Patient cards on a database made by the updater's scripts: the due dates
// of plan items (calendar months, weekends and holidays), the items made
// from a definition and moved with the card's start, single items kept
// unique also across workstations, and the vaccination list.
#include "KartyPacjenta.h"
#include "dPacjenci.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelParamList.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using namespace qel;

namespace {

TDateTime D(int y, int m, int d) { return EncodeDate(y, m, d); }
// Passes a date to a query as a date value, not as the plain number behind it.
Variant V(TDateTime t) { return Variant::FromDateTime(t); }

// One start date, the period to add and the day expected. The name becomes part of the test's
// name, so it may hold letters and digits only.
struct DueCase {
    const char* name;
    TDateTime start;
    int rok, miesiac, dzien;
    TDateTime due;
};

class PlanDue : public ::testing::TestWithParam<DueCase> {};

TEST_P(PlanDue, CalendarMonthsThenTheNextWorkingDay)
{
    // Easter Monday 2022 and 1 and 3 May are holidays here.
    const std::set<TDateTime> swieta{D(2022, 4, 18), D(2022, 5, 3), D(2022, 5, 2)};
    const DueCase& c = GetParam();
    // Two steps in a fixed order: first the period is added by the calendar, then the result moves
    // forward while it falls on a weekend or on a day the given function calls a holiday.
    const TDateTime due = PierwszyDzienRoboczy(DodajOkresPlanu(c.start, c.rok, c.miesiac, c.dzien),
                                               [&](TDateTime d) { return swieta.count(d) > 0; });
    // Compared as text, so that a failure prints readable dates.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", due), FormatDateTime("yyyy-mm-dd", c.due));
}

// Traced: 31 December plus two months has no day 31 to land on and becomes 28 February. Plus four
// months it becomes Saturday 30 April, then passes the Sunday and the two days in the set to 4
// May. 9 April plus 7 days is Saturday 16 April, followed by Sunday and the holiday, so the 19th.
// 29 February 2020 plus a year is Sunday 28 February 2021, hence 1 March. 31 January plus a month
// and a day is 28 February, then 1 March.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanDue,
    ::testing::Values(
        DueCase{"TwoMonthsFromNewYearsEveClipToFebruary", D(2021, 12, 31), 0, 2, 0, D(2022, 2, 28)},
        DueCase{"ClippedToASaturdayGoesOnPastTwoHolidays", D(2021, 12, 31), 0, 4, 0, D(2022, 5, 4)},
        DueCase{"SaturdayBeforeAHolidayMondayIsTuesday", D(2022, 4, 9), 0, 0, 7, D(2022, 4, 19)},
        DueCase{"YearsCountAsTwelveMonths", D(2020, 2, 29), 1, 0, 0, D(2021, 3, 1)},
        DueCase{"MonthsBeforeDays", D(2022, 1, 31), 0, 1, 1, D(2022, 3, 1)},
        DueCase{"WorkingDayStays", D(2022, 6, 1), 0, 0, 0, D(2022, 6, 1)},
        DueCase{"TimeOfDayIsDropped", D(2022, 6, 1) + 0.75, 0, 0, 1, D(2022, 6, 2)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OpisTerminu, AgeInWords)
{
    // The largest unit that is not zero decides and the smaller ones are ignored: 2 years and 3
    // months give the second year. Days alone are named as days up to 7 and after that as weeks
    // rounded up, so 8 and 14 both fall in week 2 and 15 in week 3. No period at all gives an
    // empty text.
    struct {
        int rok, miesiac, dzien;
        const char* text;
    } const cases[] = {{0, 0, 1, "1 dzień życia"},     {0, 0, 7, "7 dzień życia"},
                       {0, 0, 8, "2 tydzień życia"},   {0, 0, 14, "2 tydzień życia"},
                       {0, 0, 15, "3 tydzień życia"},  {0, 0, 42, "6 tydzień życia"},
                       {0, 4, 0, "4 miesiąc życia"},   {0, 4, 10, "4 miesiąc życia"},
                       {2, 3, 0, "2 rok życia"},       {0, 0, 0, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(OpisTerminuSzczepienia(c.rok, c.miesiac, c.dzien), c.text) << c.rok << "/" << c.miesiac << "/" << c.dzien;
}

// Runs the patient module on a database with one card definition of four actions, one procedure
// and one holiday.
class KartyPacjenta : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Fixes the date format, because the card descriptions compared below contain dates.
        formats_.WriteAsString("Display", "DateFormat", "yyyy-mm-dd");
        PatientProgramContext c;
        // Passed as a pointer, so formats_ must outlive the module. It is declared before m_ and
        // is therefore destroyed after it.
        c.Formats = &formats_;
        m_ = std::make_unique<TdmPacjenci>(*system_, c);
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, MKPM, SYMBOL) VALUES (501, 'Szczepienie WZW B', '99.55', 'WZW')");
        Exec("INSERT INTO DEFINICJE_KART_PACJENTA (KLUCZ, NAZWA, TYP, UWAGI) VALUES (40, 'Ciąża', 'D', 'co miesiąc')");
        // Offsets: 10 at once, 20 a week on, 30 two months on, 40 inactive.
        Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, TYP, ROK, MIESIAC, DZIEN, NAZWA, PROCEDURA) "
             "VALUES (40, 10, 'DB', 0, 0, 0, 'Wizyta', NULL)");
        // The one action with a procedure, used below to check the descriptions of the type and
        // the procedure. Like the first action it does not set AKTYWNE and is used all the same.
        Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, TYP, ROK, MIESIAC, DZIEN, NAZWA, PROCEDURA) "
             "VALUES (40, 20, 'DA', 0, 0, 7, 'Zastrzyk', 501)");
        Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, TYP, ROK, MIESIAC, DZIEN, NAZWA, AKTYWNE) "
             "VALUES (40, 30, 'DI', 0, 2, 0, 'Kontrola', 'T')");
        Exec("INSERT INTO SKL_DEFINICJI_KARTYPAC (DEFINICJA, LP, TYP, ROK, MIESIAC, DZIEN, NAZWA, AKTYWNE) "
             "VALUES (40, 40, 'DI', 0, 3, 0, 'Stara', 'N')");
        // The holidays come from this table, and it holds just this day. In these tests 2 and 3
        // May are ordinary days, unlike in the parameterised cases above.
        Exec("INSERT INTO SWIETA (DATA, NAZWA) VALUES (?, 'Poniedziałek Wielkanocny')", {V(D(2022, 4, 18))});
    }
    // The module is released while the system_ and formats_ it was given still exist.
    void TearDown() override { m_.reset(); }

    // Saves a card of type D for patient 5 and returns its key. It makes no plan items; the tests
    // do that in a separate step. The key is read before the save because the append has already
    // assigned it.
    std::int64_t NowaKarta(TDateTime od, std::int64_t definicja = 40)
    {
        m_->KartaPacjentaAppend(5, "D");
        auto& k = m_->KartaPacjenta;
        k.FieldByName("DATA_OD").SetAsDateTime(od);
        // Zero leaves DEFINICJA empty, for a card without a definition.
        if (definicja)
            k.FieldByName("DEFINICJA").SetAsInteger(definicja);
        const std::int64_t klucz = k.FieldByName("KLUCZ").AsInteger();
        m_->KartaPacjentaZapisz();
        return klucz;
    }
    // Reads the dates from the table through a dataset of its own, so that it does not depend on
    // what the module holds in memory. The result is keyed by LP.
    std::map<std::int64_t, std::string> StoredDates(std::int64_t karta)
    {
        std::map<std::int64_t, std::string> out;
        TQelClientDataSet q;
        auto* p = system_->NewProvider();
        q.SetProvider(p);
        q.QuickExecSQL("SELECT LP, DATA FROM SKLADNIKI_KARTYPAC WHERE KARTA = ?", {}, {Variant(karta)});
        for (q.First(); !q.Eof(); q.Next())
            out[q.FieldByName("LP").AsInteger()] = FormatDateTime("yyyy-mm-dd", q.FieldByName("DATA").AsDateTime());
        q.Close();
        // The provider is detached before it is freed, so the dataset does not keep a pointer to
        // it.
        q.SetProvider(nullptr);
        system_->FreeProvider(p);
        return out;
    }
    // Returns the text of the refusal, or an empty text when the work went through. Exceptions
    // other than Error pass on and fail the test.
    std::string Refusal(const std::function<void()>& work)
    {
        try {
            work();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }

    TQelParamList formats_;
    std::unique_ptr<TdmPacjenci> m_;
};

TEST_F(KartyPacjenta, NewCardStartsTodayAndNeedsADefinitionWhenCardsAreKept)
{
    m_->KartaPacjentaAppend(5, "D");
    auto& k = m_->KartaPacjenta;
    EXPECT_EQ(k.FieldByName("PACJENT").AsInteger(), 5);
    EXPECT_EQ(k.FieldByName("TYP").AsString(), "D");
    EXPECT_EQ(k.FieldByName("DATA_OD").AsDateTime(), Today());
    EXPECT_GT(k.FieldByName("KLUCZ").AsInteger(), 0);
    // With this switch on a card must have a definition. It is off by default here, which is why
    // NowaKarta can save a card without one.
    m_->ObslugaKartyPac = true;
    EXPECT_EQ(Refusal([&] { m_->KartaPacjentaZapisz(); }), "Brak rodzaju karty");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KARTA_PACJENTA").AsInteger(), 0);
    // The refused card is still open, so it is completed and saved without a new append.
    k.FieldByName("DEFINICJA").SetAsInteger(40);
    k.FieldByName("DATA_OD").SetAsDateTime(D(2022, 3, 1));
    m_->KartaPacjentaZapisz();
    EXPECT_EQ(k.FieldByName("Nazwa").AsString(), "Ciąża");
    EXPECT_EQ(k.FieldByName("UwagiKarty").AsString(), "co miesiąc");
    EXPECT_EQ(k.FieldByName("OpisKarty").AsString(), "Ciąża (2022-03-01)");
    k.Edit();
    k.FieldByName("DATA_DO").SetAsDateTime(D(2022, 12, 1));
    // The description follows the field at once, before any save, and shows a range as soon as
    // there is an end date.
    EXPECT_EQ(k.FieldByName("OpisKarty").AsString(), "Ciąża (2022-03-01 - 2022-12-01)");
    m_->KartaPacjentaAnuluj();
    // Cards of another type are not this one's.
    m_->KartaPacjentaOtworz(5, "S");
    EXPECT_TRUE(k.IsEmpty());
}

TEST_F(KartyPacjenta, ItemsFromTheDefinitionAreDatedAndMovedWithTheStart)
{
    // A start on Saturday 2022-04-09: a week on is the Easter Saturday,
    // moved past the Sunday and the holiday Monday.
    const std::int64_t karta = NowaKarta(D(2022, 4, 9));
    // Adds each action's offset to the card's start and moves the day to a working one: Saturday
    // the 9th becomes Monday the 11th, the 16th becomes the 19th, and two months on is 9 June, a
    // Thursday, which stays.
    m_->SkladnikiKartyPacUtworz(karta, 40);
    EXPECT_EQ(StoredDates(karta), (std::map<std::int64_t, std::string>{
                                      {10, "2022-04-11"}, {20, "2022-04-19"}, {30, "2022-06-09"}}))
        << "the inactive action is left out";
    auto& s = m_->SkladnikiKartyPac;
    ASSERT_TRUE(s.Locate("LP", {Variant(20)}));
    EXPECT_EQ(s.FieldByName("NAZWA").AsString(), "Zastrzyk");
    EXPECT_EQ(s.FieldByName("OpisTypu").AsString(), "Zabieg");
    EXPECT_EQ(s.FieldByName("OpisProcedury").AsString(), "Szczepienie WZW B");
    // Part of what makes an item unique together with its card and kind, so an item made from a
    // definition must have it filled in.
    EXPECT_GT(s.FieldByName("DOTYCZY").AsInteger(), 0);

    // A card that has items is left alone.
    m_->SkladnikiKartyPacUtworz(karta, 40);
    // Three and not six: a second call for the same card adds nothing.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SKLADNIKI_KARTYPAC").AsInteger(), 3);

    // Only the remarks: nothing moves.
    Exec("UPDATE SKLADNIKI_KARTYPAC SET DATA = ? WHERE LP = 30", {V(D(2030, 1, 1))});
    auto& k = m_->KartaPacjenta;
    k.Edit();
    k.FieldByName("UWAGI").SetAsString("bez zmian");
    m_->KartaPacjentaZapisz();
    // The date put in by hand just above would have been calculated anew if saving a remark
    // touched the items.
    EXPECT_EQ(StoredDates(karta)[30], "2030-01-01");
    // A new start moves every item.
    k.Edit();
    // From Monday 2 May the items fall on that day, on Monday 9 May, and on Saturday 2 July moved
    // to Monday the 4th. The date set by hand in 2030 is replaced as well.
    k.FieldByName("DATA_OD").SetAsDateTime(D(2022, 5, 2));
    m_->KartaPacjentaZapisz();
    EXPECT_EQ(StoredDates(karta), (std::map<std::int64_t, std::string>{
                                      {10, "2022-05-02"}, {20, "2022-05-09"}, {30, "2022-07-04"}}));
    // The items are still sorted by date and then by position after their dates have been
    // rewritten.
    EXPECT_EQ(m_->SkladnikiKartyPac.IndexFieldNames(), "DATA;LP");
}

TEST_F(KartyPacjenta, AppendedItemFollowsTheLastPositionAndTheLaterOfStartAndToday)
{
    const std::int64_t karta = NowaKarta(D(2022, 4, 9));
    m_->SkladnikiKartyPacUtworz(karta, 40);
    m_->SkladnikiKartyPacAppend();
    auto& s = m_->SkladnikiKartyPac;
    // The highest position on the card is 30 and the step is 10. The inactive action 40 of the
    // definition was never copied, so its number is free.
    EXPECT_EQ(s.FieldByName("LP").AsInteger(), 40);
    EXPECT_EQ(s.FieldByName("TYP").AsString(), "DB");
    EXPECT_EQ(s.FieldByName("DATA").AsDateTime(), Today()) << "the card started in the past";
    m_->SkladnikiKartyPacZapisz();

    const std::int64_t przyszla = NowaKarta(Today() + 30, 0);
    m_->SkladnikiKartyPacOtwarcie(przyszla);
    m_->SkladnikiKartyPacAppend();
    // A card without items starts the numbering at 10.
    EXPECT_EQ(s.FieldByName("LP").AsInteger(), 10);
    // The start lies ahead of today, so here the start is the later of the two.
    EXPECT_EQ(s.FieldByName("DATA").AsDateTime(), Today() + 30);
    // Without a definition the date is the start, not moved.
    m_->SkladnikiKartyPacWyliczDate();
    EXPECT_EQ(s.FieldByName("DATA").AsDateTime(), Today() + 30);
}

TEST_F(KartyPacjenta, OneItemPerCardKindAndOrder)
{
    const std::int64_t karta = NowaKarta(D(2022, 4, 9));
    // The number 900 needs no matching order; creating an item does not look for one.
    m_->UtworzSkladnikKartyPac(karta, "SH", 900);
    EXPECT_EQ(Refusal([&] { m_->UtworzSkladnikKartyPac(karta, "SH", 900); }),
              "Pozycja składnika karty pacjenta już istnieje");
    m_->UtworzSkladnikKartyPac(karta, "DB", 900);   // another kind is another item

    // The table itself holds one item per card, kind and order.
    EXPECT_THROW(Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY) VALUES (?, 'SH', 900)",
                      {Variant(karta)}),
                 std::exception);

    m_->UsunSkladnikKartyPac(karta, "SH", 900);
    // The item of kind DB with the same number stays, so the delete goes by the kind as well.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SKLADNIKI_KARTYPAC WHERE DOTYCZY = 900").AsInteger(), 1);
    EXPECT_EQ(Refusal([&] { m_->UsunSkladnikKartyPac(karta, "SH", 900); }), "Brak składnika karty pacjenta");
}

TEST_F(KartyPacjenta, DeletingACardTakesItsItems)
{
    const std::int64_t karta = NowaKarta(D(2022, 4, 9));
    m_->SkladnikiKartyPacUtworz(karta, 40);
    // An item of a card other than the one deleted, there to show that the delete is limited to
    // one card.
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY) VALUES (999, 'DB', 1)");
    m_->KartaPacjentaOtworz(5, "D");
    m_->KartaPacjentaUsun();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM KARTA_PACJENTA").AsInteger(), 0);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM SKLADNIKI_KARTYPAC").AsInteger(), 1) << "another card's item stays";
}

TEST_F(KartyPacjenta, VaccinationListJoinsOrderScheduleAndPerformance)
{
    // Vaccinations hang on a card of type S, entered directly with the key 60 that the loop below
    // uses.
    Exec("INSERT INTO KARTA_PACJENTA (KLUCZ, PACJENT, TYP, DATA_OD) VALUES (60, 5, 'S', ?)", {V(D(2022, 1, 1))});
    Exec("INSERT INTO HARMONOGRAM_SZCZEPIEN (KLUCZ, TYP, PROCEDURA, AKTYWNE, ROK, MIESIAC, DZIEN) "
         "VALUES (11, 'D', 501, 'T', 0, 0, 42)");
    // INNYKLUCZ 11 points to the schedule entry of 42 days, and this is where "6 tydzień życia"
    // comes from.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, STAN, PACJENT, PROCEDURA, INNYKLUCZ, NA_KIEDY) "
         "VALUES (900, 'E', 'W', 5, 501, 11, ?)", {V(D(2022, 2, 11))});
    // This order has no schedule entry and no record of performance. It must still be listed, with
    // both descriptions empty.
    Exec("INSERT INTO ZLECENIA (KLUCZ, TYP, STAN, PACJENT, PROCEDURA, NA_KIEDY) VALUES (901, 'E', 'D', 5, 501, ?)",
         {V(D(2022, 1, 20))});
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY) VALUES (60, 'SH', 900)");
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY) VALUES (60, 'SH', 901)");
    // Points to the same order as the line above but is of another kind, so it must not appear as
    // a third row.
    Exec("INSERT INTO SKLADNIKI_KARTYPAC (KARTA, TYP, DOTYCZY) VALUES (60, 'DB', 901)");
    Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (7, 'Nowak', 'Ewa')");
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (3, 'Gabinet szczepień')");
    // The performance is dated three days after the planned day, so the two dates cannot be
    // mistaken for each other in the result.
    Exec("INSERT INTO HISTORIA (KLUCZ, ZLECENIE, DATA, OSOBA, ZAKLAD, UWAGI) VALUES (1, 900, ?, 7, 3, 'lewe ramię')",
         {V(D(2022, 2, 14))});
    // The list opens by patient with "P" and by card with "K". The keys 5 and 60 lead to the same
    // vaccinations, so both must give the same rows.
    for (const auto& [klucz, rodzaj] : {std::pair<std::int64_t, const char*>{5, "P"}, {60, "K"}}) {
        m_->SzczepieniaOtwarcie(klucz, rodzaj);
        auto& s = m_->Szczepienia;
        // Stops the test here if the count is wrong, since the checks below move through exactly
        // two rows.
        ASSERT_EQ(s.RecordCount(), 2) << rodzaj;
        s.First();
        // The order's key is the item's DOTYCZY (the item's own ZLECENIE
        // column comes first in the list and stays empty for vaccinations).
        EXPECT_EQ(s.FieldByName("DOTYCZY").AsInteger(), 901) << "by due date";
        EXPECT_EQ(s.FieldByName("OpisTerminu").AsString(), "");
        EXPECT_EQ(s.FieldByName("OpisWykonania").AsString(), "");
        s.Next();
        EXPECT_EQ(s.FieldByName("DOTYCZY").AsInteger(), 900);
        EXPECT_EQ(s.FieldByName("STAN").AsString(), "W");
        EXPECT_EQ(s.FieldByName("PROCEDURA").AsInteger(), 501);
        EXPECT_EQ(s.FieldByName("NAZWA").AsString(), "Szczepienie WZW B");
        EXPECT_EQ(s.FieldByName("OpisTerminu").AsString(), "6 tydzień życia");
        EXPECT_EQ(s.FieldByName("H_UWAGI").AsString(), "lewe ramię");
        // Shows the day of performance, 14 February, and not the planned 11 February, followed by
        // the person and the place.
        EXPECT_EQ(s.FieldByName("OpisWykonania").AsString(), "2022-02-14  Nowak Ewa, Gabinet szczepień");
    }
    m_->SzczepieniaOtwarcie(6, "P");
    EXPECT_TRUE(m_->Szczepienia.IsEmpty()) << "a patient without a card";
}

} // namespace
