// Absences on a database made by the updater's scripts: the whole-day
// overlap within one employment, the checks that keep the row in edit, the
// first day, last day and calendar days following one another, the delete
// refused for an absence sent out, the kind's columns, the list over every
// person with each of its filters and a saved condition, and two
// workstations entering overlapping absences at once.
#include "dCzasPracy.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSqlCheck.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace qel;

namespace {

constexpr std::int64_t kOsoba = 7;

// Gives a day of May 2027, the month most of the absences here fall in, so a test can name its
// dates by day number alone.
TDateTime Maj(int dzien) { return EncodeDate(2027, 5, dzien); }

// Runs the module against a real database. Rows reach the table either straight through SQL
// (Zapisana) or through the module's own append and save (Nowa), and the results are read back
// with SQL, so what is checked is what was stored.
class Nieobecnosci : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // CH fills the kind's optional columns while UW and DL leave them NULL, which lets a test
        // tell a shown value from a blank one.
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ, TYP_DNI, DNI_NIEPLATNE, DNI_FIRMA, "
             "TYP_MIESIECY, BIEZACY_MIESIAC, GODZ_Z_KARTY) VALUES ('CH', 'Zwolnienie lekarskie', 'C.311', 'K', 0, "
             "33, 'L', 'N', 'N')");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('UW', 'Urlop wypoczynkowy', 'U.UWP')");
        Exec("INSERT INTO RODZAJE_NIEOBECNOSCI (IDENT, NAZWA, RODZAJ) VALUES ('DL', 'Delegacja', 'I.DLG')");
        dm_ = std::make_unique<TdmCzasPracy>(*system_);
    }
    // The module works on *system_, which belongs to the base fixture, so it is released here
    // while that object still exists.
    void TearDown() override { dm_.reset(); }

    // Inserts the row directly, past the module's checks and calculations. DNI_KAL therefore stays
    // NULL, which Zapisane shows as "-".
    void Zapisana(std::int64_t klucz, std::int64_t angaz, const char* typ, int od, int doDnia)
    {
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES (?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(kOsoba), Variant(angaz), Variant(std::string(typ)),
              Variant::FromDateTime(Maj(od)), Variant::FromDateTime(Maj(doDnia))});
    }
    // A new absence of the kind from..to, saved; the refusal's text or "".
    std::string Nowa(std::int64_t angaz, const char* typ, int od, int doDnia)
    {
        // Each call reopens the person's absences in the given employment before appending. After
        // a refusal the unsaved row is still in dm_->Nieobecnosci, so the caller can correct it
        // and save again or cancel it.
        dm_->NieobecnosciOtworz(kOsoba, angaz);
        dm_->NieobecnosciAppend();
        dm_->Nieobecnosci.FieldByName("TYP").SetAsString(typ);
        dm_->Nieobecnosci.FieldByName("POCZATEK").SetAsDateTime(Maj(od));
        dm_->Nieobecnosci.FieldByName("KONIEC").SetAsDateTime(Maj(doDnia));
        return Message([&] { dm_->NieobecnosciZapisz(); });
    }
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsString();
    }
    std::string Zapisane()
    {
        // One entry per absence as employment:first-last:calendar days. "1:10-13:4" is employment
        // 1 from the 10th to the 13th with 4 days counted, and "-" stands for a NULL count.
        return Text("SELECT CAST(LIST(W, ',') AS VARCHAR(400)) FROM (SELECT ANGAZ || ':' || EXTRACT(DAY FROM "
                    "POCZATEK) || '-' || EXTRACT(DAY FROM KONIEC) || ':' || COALESCE(DNI_KAL, '-') AS W FROM NIEOBECNOSCI "
                    "ORDER BY ANGAZ, POCZATEK)");
    }
    static std::string Message(const std::function<void()>& step) { return qel::test::ErrorMessage(step); }

    std::unique_ptr<TdmCzasPracy> dm_;
};

TEST_F(Nieobecnosci, WholeDaysOverlapWithinOneEmploymentOnly)
{
    Zapisana(100, 1, "UW", 14, 20);
    // Ending on the day the other begins overlaps; the row stays in edit with
    // what was typed.
    EXPECT_EQ(Nowa(1, "CH", 10, 14), "Wystąpiło nałożenie na inną nieobecność");
    EXPECT_EQ(dm_->Nieobecnosci.State(), TDataSetState::dsInsert);
    EXPECT_EQ(DateOf(dm_->Nieobecnosci.FieldByName("KONIEC").AsDateTime()), Maj(14));
    // Only the last day is corrected and the same row is saved again: 10 to 13 no longer touches
    // the stored absence that starts on the 14th.
    dm_->Nieobecnosci.FieldByName("KONIEC").SetAsDateTime(Maj(13));
    EXPECT_EQ(Message([&] { dm_->NieobecnosciZapisz(); }), "");
    // The same dates under another employment of the person.
    EXPECT_EQ(Nowa(2, "UW", 14, 20), "");
    // The "-" belongs to the row inserted by SQL. The two rows saved through the module have their
    // days counted with both ends included: 10 to 13 is 4 and 14 to 20 is 7.
    EXPECT_EQ(Zapisane(), "1:10-13:4,1:14-20:-,2:14-20:7");
}

TEST_F(Nieobecnosci, ARefusedSaveKeepsTheRowInEdit)
{
    struct Przypadek {
        const char* typ;
        int od, doDnia;
        const char* komunikat;
    };
    // The first two cases must be refused with their text; the last one, beginning and ending on
    // the same day, must be accepted. It has to stay last, because the row it saves is the one
    // read after the loop.
    const Przypadek przypadki[] = {
        {"", 10, 12, "Brak rodzaju nieobecności"},
        {"UW", 12, 10, "Koniec wcześniejszy od początku"},
        {"UW", 12, 12, ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.komunikat);
        // Clears the row an earlier case may have saved, so that an overlap can't hide the refusal
        // under test.
        Exec("DELETE FROM NIEOBECNOSCI");
        EXPECT_EQ(Nowa(1, p.typ, p.od, p.doDnia), p.komunikat);
        // An empty message means the save went through and the set is browsing again; any text
        // means the new row is still being inserted.
        EXPECT_EQ(dm_->Nieobecnosci.State(), *p.komunikat ? TDataSetState::dsInsert : TDataSetState::dsBrowse);
        // Drops the refused row, so the next case starts from a set that isn't in edit.
        dm_->NieobecnosciAnuluj();
    }
    // The one-day absence, with its disease code stored as an empty text.
    EXPECT_EQ(Text("SELECT TYP || '|' || DNI_KAL || '|[' || KOD_CHOROBY || ']|' || OTRZYMANO FROM NIEOBECNOSCI"),
              "UW|1|[]|" + FormatDateTime("yyyy-mm-dd", Today()) + " 00:00:00.0000");
}

TEST_F(Nieobecnosci, TheDatesAndTheCalendarDaysFollowOneAnother)
{
    dm_->NieobecnosciOtworz(kOsoba, 1);
    dm_->NieobecnosciAppend();
    TQelClientDataSet& ds = dm_->Nieobecnosci;
    ds.FieldByName("POCZATEK").SetAsDateTime(Maj(10));
    struct Krok {
        // The value is a double because it holds either a number of days or a TDateTime, depending
        // on the field named in pole.
        const char* pole;
        double wartosc;
        TDateTime poczatek, koniec;
        std::int64_t dni;
    };
    // The steps build on each other, so their order matters. Five days from the 10th end on the
    // 14th; moving the start to the 12th keeps the five days and pushes the end to the 16th;
    // setting the end to the 20th keeps the start and recounts 12 to 20 as 9 days.
    const Krok kroki[] = {
        {"DNI_KAL", 5, Maj(10), Maj(14), 5},
        {"POCZATEK", Maj(12), Maj(12), Maj(16), 5},
        {"KONIEC", Maj(20), Maj(12), Maj(20), 9},
    };
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.pole);
        if (std::string(k.pole) == "DNI_KAL")
            ds.FieldByName(k.pole).SetAsInteger(static_cast<std::int64_t>(k.wartosc));
        else
            ds.FieldByName(k.pole).SetAsDateTime(k.wartosc);
        EXPECT_EQ(ds.FieldByName("POCZATEK").AsDateTime(), k.poczatek);
        EXPECT_EQ(ds.FieldByName("KONIEC").AsDateTime(), k.koniec);
        EXPECT_EQ(ds.FieldByName("DNI_KAL").AsInteger(), k.dni);
    }
}

TEST_F(Nieobecnosci, AnAbsenceSentOutIsNotDeletedAndTheKindShowsItsColumns)
{
    // The three rows cover an absence sent to the online portal (WPORTALU 12), one with a
    // booking-portal break, and one whose kind XX has no row among the kinds. The second has
    // WPORTALU 0, which must not count as sent.
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, WPORTALU, ZL_BREAKS, PROCENT, "
         "STAWKA) VALUES (1, 7, 1, 'CH', '2027-05-03', '2027-05-04', 12, NULL, 80, 1234.5)");
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC, WPORTALU, ZL_BREAKS) VALUES "
         "(2, 7, 1, 'UW', '2027-05-10', '2027-05-11', 0, 'breaks/77')");
    Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
         "(3, 7, 1, 'XX', '2027-05-20', '2027-05-20')");
    dm_->NieobecnosciOtworz(kOsoba, 1);
    TQelClientDataSet& ds = dm_->Nieobecnosci;
    // Opening leaves the cursor on the last absence, not the first.
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 3);
    // Reads the current row of ds, so the caller has to locate the absence first. DisplayText is
    // used so that the formatting is checked too: the stored rate 1234.5 appears as "1 234,50".
    const auto kolumny = [&ds] {
        std::string w;
        for (const char* pole : {"OPIS_TYPU", "KOD_NIEOBECNOSCI", "Typ_miesiecy", "Biezacy_miesiac", "Typ_dni",
                                 "Godz_z_karty", "RN_dni_nieplatne", "RN_dni_nieplatne_do", "RN_dni_firma",
                                 "OpisWPortalu", "OpisZL", "PROCENT", "STAWKA"})
            w += ds.FieldByName(pole).DisplayText() + "|";
        return w;
    };
    // "P" marks the online portal and "Z" the booking portal. UW has only a name and a code, so
    // its other kind columns are blank, and the unknown kind XX leaves every column blank instead
    // of dropping the row or failing.
    const std::pair<std::int64_t, const char*> oczekiwane[] = {
        {1, "Zwolnienie lekarskie|C.311|L|N|K|N|0||33|P||80|1 234,50|"},
        {2, "Urlop wypoczynkowy|U.UWP|||||||||Z|||"},
        {3, "|||||||||||||"},
    };
    for (const auto& [klucz, tekst] : oczekiwane) {
        ASSERT_TRUE(ds.Locate("KLUCZ", {Variant(klucz)}));
        EXPECT_EQ(kolumny(), tekst) << klucz;
    }
    // The delete acts on the current row, so each attempt is preceded by a Locate. Of the three
    // only the absence sent nowhere goes.
    ASSERT_TRUE(ds.Locate("KLUCZ", {Variant(std::int64_t{1})}));
    EXPECT_EQ(Message([&] { dm_->NieobecnosciUsun(); }), "Nieobecność została wysłana do portalu");
    ASSERT_TRUE(ds.Locate("KLUCZ", {Variant(std::int64_t{2})}));
    EXPECT_EQ(Message([&] { dm_->NieobecnosciUsun(); }), "Nieobecność została wysłana Znanego Lekarza");
    ASSERT_TRUE(ds.Locate("KLUCZ", {Variant(std::int64_t{3})}));
    EXPECT_EQ(Message([&] { dm_->NieobecnosciUsun(); }), "");
    EXPECT_EQ(Text("SELECT CAST(LIST(KLUCZ, ',') AS VARCHAR(50)) FROM NIEOBECNOSCI"), "1,2");
    // Moving with the synchronisation on opens the absence's settlement
    // rows, and its pay bases for a sickness or a leave (the absence's
    // months ending with the month before its own); a new absence closes
    // both.
    dm_->SynchronizacjaNieobecnosci = true;
    // MIESIACE gives the length of the averaging period: 12 months before May 2027 run from May
    // 2026 to April 2027.
    Exec("UPDATE NIEOBECNOSCI SET MIESIACE = 12 WHERE KLUCZ = 1");
    dm_->NieobecnosciOtworz(kOsoba, 1);
    // Opening put the cursor on the last row, so this is a real move onto the sickness, and the
    // detail sets must follow it.
    ds.First();
    EXPECT_TRUE(dm_->RozliczenieNieobecnosci.Active());
    EXPECT_TRUE(dm_->SrednieZasUrl.Active());
    const TdmCzasPracy::OkresSredniej& o = dm_->Okres();
    EXPECT_EQ(std::vector<int>({o.RokPocz, o.MiesPocz, o.RokKon, o.MiesKon, o.Miesiecy}),
              std::vector<int>({2026, 5, 2027, 4, 12}));
    EXPECT_EQ(o.Rodzaj, "CH");
    ds.Last();
    EXPECT_TRUE(dm_->RozliczenieNieobecnosci.Active());
    // The period is worked out again for the absence moved to, so its kind changes from CH to UW.
    EXPECT_EQ(dm_->Okres().Rodzaj, "UW");
    dm_->NieobecnosciAppend();
    EXPECT_FALSE(dm_->RozliczenieNieobecnosci.Active());
    EXPECT_FALSE(dm_->SrednieZasUrl.Active());
    dm_->NieobecnosciAnuluj();
}

TEST_F(Nieobecnosci, TwoWorkstationsEnteringOverlappingAbsencesAtOnceSaveOne)
{
    // The outcome depends on how the two desks interleave, so the race is run twenty times from an
    // empty table.
    for (int runda = 0; runda < 20; ++runda) {
        SCOPED_TRACE(runda);
        Exec("DELETE FROM NIEOBECNOSCI");
        std::vector<std::string> bledy = RunDesksAtOnce(2, [](int desk, TdmSystem& system) {
            // Each desk builds its own module on the system it is handed; the fixture's dm_ is not
            // shared between threads.
            TdmCzasPracy dm(system);
            dm.NieobecnosciOtworz(kOsoba, 1);
            dm.NieobecnosciAppend();
            dm.Nieobecnosci.FieldByName("TYP").SetAsString("UW");
            // Desk 0 enters 10 to 14 and desk 1 enters 11 to 15. The ranges overlap but are not
            // equal, so refusing only identical dates would not be enough.
            dm.Nieobecnosci.FieldByName("POCZATEK").SetAsDateTime(Maj(10 + desk));
            dm.Nieobecnosci.FieldByName("KONIEC").SetAsDateTime(Maj(14 + desk));
            dm.NieobecnosciZapisz();
        });
        // Either desk may win. Sorting puts the empty text of the winner first, whichever desk it
        // was.
        std::sort(bledy.begin(), bledy.end());
        EXPECT_EQ(bledy, (std::vector<std::string>{"", "Wystąpiło nałożenie na inną nieobecność"}));
        EXPECT_EQ(Text("SELECT COUNT(*) FROM NIEOBECNOSCI"), "1");
    }
}

// The list over every person: two persons, employments with versions,
// units with a parent.
class WykazNieobecnosci : public Nieobecnosci {
protected:
    void SetUp() override
    {
        // The base must run first: it makes the kinds of absence and the module that the rest of
        // this set-up relies on.
        Nieobecnosci::SetUp();
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWODOEMERYT, NIEPELNOSPRAWNOSC) VALUES "
             "(7, 'Kowalski', 'Jan', 'T', NULL)");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PRAWODOEMERYT, NIEPELNOSPRAWNOSC) VALUES "
             "(8, 'Adamska', 'Ewa', NULL, '2')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA) VALUES (5, 'P', 'Przychodnia')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, NADRZEDNY) VALUES (6, 'P', 'Poradnia', 5)");
        // Key, version, person, version from/to, title, unit, definition, position, group, function.
        const char* const wiersze[] = {
            "1, 1, 7, '2020-01-01', '2026-12-31', '0110', 5, 31, 41, 51, 61",
            "1, 2, 7, '2027-01-01', NULL, '0110', 6, 31, 42, 52, 62",
            "2, 1, 8, '2025-01-01', NULL, '0411', 6, 32, 43, 53, 63",
            "3, 1, 7, '2026-01-01', NULL, '0411', 5, 33, 44, 54, 64",
        };
        for (const char* w : wiersze)
            Exec(std::string("INSERT INTO ANGAZE (KLUCZ, WERSJA, OSOBA, POCZ_ANGAZU, KON_ANGAZU, KOD_TYT_UBEZP, "
                             "ZAKLAD, DEF_ANGAZU, STANOWISKO, GRUPA_STAN, FUNKCJA) VALUES (") +
                 w + ")");
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
             "(101, 7, 1, 'UW', '2027-05-10', '2027-05-14')");
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
             "(102, 8, 2, 'CH', '2027-05-03', '2027-05-20')");
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
             "(103, 7, 3, 'CH', '2027-04-01', '2027-04-30')");
        // No employment row: never listed.
        Exec("INSERT INTO NIEOBECNOSCI (KLUCZ, OSOBA, ANGAZ, TYP, POCZATEK, KONIEC) VALUES "
             "(104, 7, 0, 'UW', '2027-05-10', '2027-05-10')");
        // The list runs a saved condition through this hook and refuses one when the hook is
        // empty.
        dm_->OpenWithCondition = qel::test::OpenWithSavedCondition;
    }
    static std::function<void(TQelOpenDataObject&)> tekst_(const char* pole, std::string wartosc)
    {
        // Captures by copy, since the returned function runs later, inside Lista. The field name
        // is copied as a pointer only, so it should be a literal.
        return [=](TQelOpenDataObject& o) { o.FieldByName(pole).SetAsString(wartosc); };
    }
    // "absence/version" of the rows, in the list's order.
    std::string Lista(const std::function<void(TQelOpenDataObject&)>& warunki)
    {
        TQelOpenDataObject o;
        o.FieldByName("NieobecnoscOd").SetAsDateTime(Maj(1));
        o.FieldByName("NieobecnoscDo").SetAsDateTime(Maj(31));
        o.FieldByName("DataOdAngazu").SetAsDateTime(Maj(1));
        o.FieldByName("DataDoAngazu").SetAsDateTime(Maj(31));
        // The conditions are applied after the May defaults so that a case can override them, as
        // "period" does by moving the start to 1 April and so bringing in absence 103.
        warunki(o);
        dm_->WykazNieobecnosciOtworz(o);
        std::string w;
        TQelClientDataSet& ds = dm_->WykazNieobecnosci;
        for (ds.First(); !ds.Eof(); ds.Next())
            w += (w.empty() ? "" : ",") + std::to_string(ds.FieldByName("KLUCZ").AsInteger()) + "/" +
                 std::to_string(ds.FieldByName("WERSJA_ANGAZU").AsInteger());
        return w;
    }
};

TEST_F(WykazNieobecnosci, EachFilterSelectsItsAbsences)
{
    struct Przypadek {
        const char* opis;
        std::function<void(TQelOpenDataObject&)> warunki;
        const char* wynik;
    };
    const auto tekst = [](const char* pole, const char* wartosc) {
        return [=](TQelOpenDataObject& o) { o.FieldByName(pole).SetAsString(wartosc); };
    };
    const auto liczba = [](const char* pole, std::int64_t wartosc) {
        return [=](TQelOpenDataObject& o) { o.FieldByName(pole).SetAsInteger(wartosc); };
    };
    // Each case changes one thing from the May default, and its expected rows follow from the
    // set-up. "unit" 5 finds only version 1 of employment 1, while "functions" also shows that a
    // space after the semicolon is accepted.
    const Przypadek przypadki[] = {
        // Ordered by name and first day; one row per version of the employment.
        {"none", [](TQelOpenDataObject&) {}, "102/1,101/1,101/2"},
        {"period", [](TQelOpenDataObject& o) { o.FieldByName("NieobecnoscOd").SetAsDateTime(EncodeDate(2027, 4, 1)); },
         "102/1,103/1,101/1,101/2"},
        {"kind", tekst("RodzajNieobecnosci", "UW"), "101/1,101/2"},
        {"status 5 keeps the current version", liczba("StatusOsoby", 5), "101/2"},
        {"status 6 gives civil contracts", liczba("StatusOsoby", 6), "102/1"},
        {"definition", liczba("DefinicjaUmowy", 32), "102/1"},
        {"kind of contract", liczba("RodzajUmowy", 1), "101/2"},
        {"definitions", tekst("DefinicjeUmow", "32;31"), "102/1,101/1,101/2"},
        {"unit", liczba("JednostkaUmowy", 5), "101/1"},
        {"unit and the units under it",
         [](TQelOpenDataObject& o) {
             // Unit 6 has unit 5 as its parent, so including the units below adds 102/1 and 101/2
             // to the 101/1 found by unit 5 alone.
             o.FieldByName("JednostkaUmowy").SetAsInteger(5);
             o.FieldByName("JednostkiPodrzedne").SetAsBoolean(true);
         },
         "102/1,101/1,101/2"},
        {"retirement", tekst("PrawoEmerytury", "T"), "101/1,101/2"},
        {"disability", tekst("Niepelnosprawnosc", "2"), "102/1"},
        {"positions", tekst("Stanowiska", "42;43"), "102/1,101/2"},
        {"position groups", tekst("GrupyStanowisk", "51"), "101/1"},
        {"functions", tekst("Funkcje", "63; 62"), "102/1,101/2"},
        {"saved condition",
         [](TQelOpenDataObject& o) {
             // :RODZAJ takes its value from SqlParams. The absences were inserted without DNI_KAL,
             // so the NULL test matches them all and the kind alone picks 102.
             o.FieldByName("Sql").SetAsString("DNI_KAL IS NULL AND TYP = :RODZAJ");
             o.FieldByName("SqlParams").SetAsString("RODZAJ=CH");
         },
         "102/1"},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Lista(p.warunki), p.wynik) << p.opis;
    // These checks depend on the last case above, which left the list open with absence 102 as its
    // only row.
    EXPECT_EQ(dm_->WykazNieobecnosci.FieldByName("NAZWISKOIMIE").AsString(), "Adamska Ewa");
    EXPECT_EQ(dm_->WykazNieobecnosci.FieldByName("OPIS_TYPU").AsString(), "Zwolnienie lekarskie");
    // The list's current absence shows its settlement rows.
    EXPECT_TRUE(dm_->RozliczenieNieobecnosci.Active());
    // The settlement rows are tied to the absence by its key, passed as the only parameter.
    EXPECT_EQ(dm_->RozliczenieNieobecnosci.Params,
              std::vector<Variant>{dm_->WykazNieobecnosci.FieldByName("KLUCZ").Value()});
}

TEST_F(WykazNieobecnosci, ARefusedConditionOrValueOpensNothing)
{
    // The text closes the surrounding bracket and opens another, so its brackets balance in number
    // and counting them would not reveal it. The expected message comes from SqlConditionProblem,
    // so the list must report exactly what that check reports.
    EXPECT_EQ(Message([&] { Lista(tekst_("Sql", "1 = 1) UNION SELECT * FROM OSOBY WHERE (1 = 1")); }),
              SqlConditionProblem("1 = 1) UNION SELECT * FROM OSOBY WHERE (1 = 1"));
    EXPECT_FALSE(dm_->WykazNieobecnosci.Active());
    EXPECT_EQ(Message([&] { Lista(tekst_("Sql", "TYP = 'UW'; DELETE FROM NIEOBECNOSCI")); }),
              SqlConditionProblem("TYP = 'UW'; DELETE FROM NIEOBECNOSCI"));
    EXPECT_FALSE(dm_->WykazNieobecnosci.Active());
    // A list of keys goes through its own check, and the message names the field whose value was
    // refused.
    EXPECT_EQ(Message([&] { Lista(tekst_("Stanowiska", "42) OR (1=1")); }),
              "Nieprawidłowa wartość warunku : Stanowiska");
    EXPECT_FALSE(dm_->WykazNieobecnosci.Active());
    // All four absences from the set-up are still there, so the DELETE after the semicolon was not
    // run.
    EXPECT_EQ(Text("SELECT COUNT(*) FROM NIEOBECNOSCI"), "4");
    // Without the runner of saved conditions a list with one is refused.
    dm_->OpenWithCondition = nullptr;
    EXPECT_EQ(Message([&] { Lista(tekst_("Sql", "TYP = 'UW'")); }),
              "Funkcja jeszcze niedostępna : lista nieobecności z zapisanym warunkiem");
}

} // namespace
