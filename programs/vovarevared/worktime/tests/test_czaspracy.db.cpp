// The schedules of the working-time module on a database made by the
// updater's scripts: a new schedule with its standard week row, one row per
// week type (also against a second workstation), the delete guards, a
// person's individual and standard schedules, and a duty definition as an
// item of the week grid with the calculated columns of its row.
#include "dCzasPracy.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace qel;

namespace {

// Works through the module's datasets as the windows would, then checks the tables with plain SQL,
// so a test sees what was written and not just what a dataset shows.
class CzasPracy : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Week type 1 is the one a new schedule receives by itself, as the expected "g:1" rows
        // show; type 2 is there to be added by hand.
        Exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP) VALUES (1, 'Tydzień standardowy', 'D')");
        Exec("INSERT INTO TYPY_TYGODNIA (KLUCZ, NAZWA, TYP) VALUES (2, 'Nieparzysty', 'N')");
        // Needs the base set-up done first, since the module is built on *system_.
        dm_ = std::make_unique<TdmCzasPracy>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    // Turns a refusal into its text, and an empty result means the step went through. Only Error
    // is caught; any other exception still fails the test.
    static std::string Message(const std::function<void()>& step)
    {
        try {
            step();
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }
    std::string Text(const std::string& sql, const std::vector<Variant>& params = {})
    {
        return Value(sql, params).AsString();
    }
    // A schedule made as the schedule page makes it.
    std::int64_t NowyGrafik(const char* nazwa)
    {
        dm_->GrafikOtworz(0, 0);
        dm_->GrafikAppend();
        dm_->Grafik.FieldByName("NAZWA").SetAsString(nazwa);
        dm_->GrafikZapisz();
        // After saving, the dataset still stands on the new record, which is how the key is
        // learnt. The tests likewise read GrafikTygodniowy straight afterwards to get the key of
        // the new week row.
        return dm_->Grafik.FieldByName("KLUCZ").AsInteger();
    }
    static std::string PierwszyDzienMiesiaca()
    {
        int r = 0, m = 0, d = 0;
        DecodeDate(Today(), r, m, d);
        return std::to_string(r) + "-" + (m < 10 ? "0" : "") + std::to_string(m) + "-01";
    }

    std::unique_ptr<TdmCzasPracy> dm_;
};

// Lists the whole table as "schedule:type" pairs, for example "12:1,12:2", so a stray row of
// another schedule would show as well. The inner query sorts, which keeps the text comparable.
const char* const kTygodnie =
    "SELECT CAST(LIST(W, ',') AS VARCHAR(400)) FROM (SELECT GRAFIK || ':' || TYP_TYGODNIA AS W FROM "
    "GRAFIK_TYGODNIOWY ORDER BY GRAFIK, TYP_TYGODNIA)";

TEST_F(CzasPracy, ANewScheduleGetsItsStandardWeekRowAndANamelessOneIsRefused)
{
    dm_->GrafikOtworz(0, 0);
    dm_->GrafikAppend();
    EXPECT_EQ(Message([&] { dm_->GrafikZapisz(); }), "Brak nazwy");
    // The refused record stays in editing, so the name can be filled in and the same record saved
    // without another append.
    EXPECT_TRUE(Editing(dm_->Grafik));
    EXPECT_EQ(Text("SELECT COUNT(*) FROM GRAFIK"), "0");
    dm_->Grafik.FieldByName("NAZWA").SetAsString("Poradnia");
    dm_->GrafikZapisz();
    const std::int64_t g = dm_->Grafik.FieldByName("KLUCZ").AsInteger();
    // Just the name was entered; version 1, type 1, validity from the first of the current month
    // and the mark 0 for not individual are filled in by the module.
    EXPECT_EQ(Text("SELECT NAZWA || '|' || WERSJA || '|' || TYP_GRAFIKU || '|' || CAST(WAZNY_OD AS DATE) || '|' || "
                   "INDYWIDUALNY FROM GRAFIK"),
              "Poradnia|1|1|" + PierwszyDzienMiesiaca() + "|0");
    EXPECT_EQ(Text(kTygodnie), std::to_string(g) + ":1");
    EXPECT_EQ(dm_->GrafikTygodniowy.FieldByName("OpisTygodnia").AsString(), "Tydzień standardowy");
}

TEST_F(CzasPracy, ASecondRowOfAWeekTypeIsRefusedAndNothingWritten)
{
    const std::int64_t g = NowyGrafik("Poradnia");
    // Type 1 is already taken by the row made with the schedule, so the first attempt to add it is
    // a duplicate.
    EXPECT_EQ(Message([&] { dm_->GrafikTygodniowyAppend(1); }), "W grafiku występuje już wskazany typ tygodnia");
    // Works directly after the refusal, so the refused append must leave the dataset ready for
    // another.
    dm_->GrafikTygodniowyAppend(2);
    EXPECT_EQ(Text(kTygodnie), std::to_string(g) + ":1," + std::to_string(g) + ":2");
}

TEST_F(CzasPracy, AWeekTypeAddedAtOnceByAnotherWorkstationGivesOneRowAndTheMessage)
{
    const std::int64_t g = NowyGrafik("Poradnia");
    auto other = db_->OpenAnother();
    Transaction t(*other);
    // The other connection holds this row uncommitted, so the module cannot see it by looking for
    // a duplicate beforehand.
    ExecuteSql(t, "INSERT INTO GRAFIK_TYGODNIOWY (KLUCZ, GRAFIK, TYP_TYGODNIA) VALUES (900, ?, 2)", {Variant(g)});
    // The commit has to come from a second thread, because the main one is busy in the append
    // meanwhile. The pause of 400 ms gives the append time to meet the row while it is still
    // uncommitted.
    std::thread committer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        t.Commit();
    });
    const std::string message = Message([&] { dm_->GrafikTygodniowyAppend(2); });
    // Joined before the checks, so the other row is committed by the time the table is read, and
    // the thread has ended before the transaction it refers to goes away.
    committer.join();
    EXPECT_EQ(message, "W grafiku występuje już wskazany typ tygodnia");
    EXPECT_EQ(Text(kTygodnie), std::to_string(g) + ":1," + std::to_string(g) + ":2");
    // Key 900 shows that the surviving row is the other workstation's and that this one's was not
    // written.
    EXPECT_EQ(Text("SELECT KLUCZ FROM GRAFIK_TYGODNIOWY WHERE TYP_TYGODNIA = 2"), "900");
}

TEST_F(CzasPracy, AScheduleNamedByAnEmploymentOrAPersonStaysOthersGoWithTheirWeeks)
{
    // A null wiersz means that nothing names the schedule, and its empty komunikat that the
    // deletion succeeds.
    struct Case {
        const char* nazwa;
        const char* wiersz;   // names the schedule ":g"
        const char* komunikat;
    };
    const Case cases[] = {
        {"employment", "INSERT INTO DEF_ANGAZY (KLUCZ, GRAFIK) VALUES (70, ?)", "Grafik występuje w definicjach angaży"},
        {"person", "INSERT INTO OSOBA_GRAF (GRAFIK, OSOBA, ANGAZ) VALUES (?, 7, 0)",
         "Grafik jest przydzielony do pracownika"},
        {"free", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nazwa);
        const std::int64_t g = NowyGrafik(c.nazwa);
        // Every schedule gets a duty definition under its week row, so the deletion has three
        // levels to clear: schedule, week and definition.
        dm_->DefDyzuruOtworz(dm_->GrafikTygodniowy.FieldByName("KLUCZ").AsInteger());
        dm_->DefDyzuruAppend();
        dm_->DefDyzuru.FieldByName("DZIEN").SetAsInteger(1);
        dm_->DefDyzuru.FieldByName("GODZ_OD").SetAsDateTime(EncodeTime(8, 0, 0, 0));
        dm_->DefDyzuru.FieldByName("ILOSC_GODZ").SetAsDateTime(EncodeTime(4, 0, 0, 0));
        dm_->DefDyzuru.FieldByName("TYP_DYZURU").SetAsString("POR");
        dm_->DefDyzuruZapisz();
        // The naming row is written directly to the table, past the module's datasets, and the
        // schedule is opened again before it is deleted.
        if (c.wiersz)
            Exec(c.wiersz, {Variant(g)});
        dm_->GrafikOtworz(1, g);
        EXPECT_EQ(Message([&] { dm_->GrafikUsun(); }), c.komunikat);
        // One count each for schedule, week rows and definitions. A refusal must leave all three,
        // so a deletion that stopped halfway would show as, say, "1|1|0".
        const std::string zostaje = c.wiersz ? "1|1|1" : "0|0|0";
        // The key is passed three times because :g occurs three times in the text. RDB$DATABASE
        // has exactly one row in Firebird, which makes the three counts one result.
        EXPECT_EQ(Text("SELECT (SELECT COUNT(*) FROM GRAFIK WHERE KLUCZ = :g) || '|' || (SELECT COUNT(*) FROM "
                       "GRAFIK_TYGODNIOWY WHERE GRAFIK = :g) || '|' || (SELECT COUNT(*) FROM DEF_DYZURU D JOIN "
                       "GRAFIK_TYGODNIOWY T ON T.KLUCZ = D.GRAFIK_TYG WHERE T.GRAFIK = :g) FROM RDB$DATABASE",
                       {Variant(g), Variant(g), Variant(g)}),
                  zostaje);
    }
}

TEST_F(CzasPracy, APersonsOwnScheduleGoesWithItsAssignmentAStandardOneStays)
{
    const std::int64_t standardowy = NowyGrafik("Poradnia - tydzień standardowy");
    // Person 7 gets an individual schedule, person 8 the standard one.
    dm_->OsobaGrafOtworz(7, 0);
    // With 0 as the schedule, a new individual one is made under the given name and becomes the
    // current record of Grafik, where its key is read next. With an existing key, as for person 8,
    // only the assignment is added.
    dm_->OsobaGrafNowy(0, "Kowalski Jan");
    const std::int64_t wlasny = dm_->Grafik.FieldByName("KLUCZ").AsInteger();
    dm_->OsobaGrafOtworz(8, 0);
    dm_->OsobaGrafNowy(standardowy, "");
    EXPECT_EQ(Text("SELECT CAST(LIST(W, ',') AS VARCHAR(400)) FROM (SELECT O.OSOBA || ':' || TRIM(G.NAZWA) || ':' || "
                   "G.INDYWIDUALNY || ':' || O.ANGAZ AS W FROM OSOBA_GRAF O JOIN GRAFIK G ON G.KLUCZ = O.GRAFIK "
                   "ORDER BY O.OSOBA)"),
              "7:Kowalski Jan:1:0,8:Poradnia - tydzień standardowy:0:0");
    EXPECT_EQ(Text(kTygodnie), std::to_string(standardowy) + ":1," + std::to_string(wlasny) + ":1");

    // The deletion acts on the assignment last opened, so each person is opened first.
    dm_->OsobaGrafOtworz(7, 0);
    dm_->OsobaGrafUsun();
    dm_->OsobaGrafOtworz(8, 0);
    dm_->OsobaGrafUsun();
    EXPECT_EQ(Text("SELECT COUNT(*) FROM OSOBA_GRAF"), "0");
    // Both assignments are gone, but only the individual schedule went with its own; the standard
    // one stays because others may share it.
    EXPECT_EQ(Text("SELECT CAST(LIST(NAZWA) AS VARCHAR(400)) FROM GRAFIK"), "Poradnia - tydzień standardowy");
    EXPECT_EQ(Text(kTygodnie), std::to_string(standardowy) + ":1");
}

TEST_F(CzasPracy, ADefinitionPastMidnightIsAnItemOfTheGridAndBack)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, GRUPA, NAZWA, MODULOBSLUGI, AKTYWNY) VALUES (5, 'P', 'Poradnia', 'T', 'T')");
    // These parameters give the calculated columns their words: the type "POR" reads as "Porada"
    // and day "7" as "Niedziela".
    dm_->ProgramParams.WriteAsString("TypyDyzurow", "POR", "Porada");
    dm_->ProgramParams.WriteAsString("DniTygodnia", "7", "Niedziela");
    // The section is the key of the place of work and the entry the specialty's key, so place 5
    // with specialty 77 reads as "Kardiologia".
    dm_->SpecjalnosciDoktora = "[5]\n77=Kardiologia\n";
    NowyGrafik("Poradnia");
    dm_->DefDyzuruOtworz(dm_->GrafikTygodniowy.FieldByName("KLUCZ").AsInteger());
    dm_->DefDyzuruAppend();
    // Day 7, starting at minute 1320 (22:00) and lasting 240 minutes, so the end falls on the next
    // day.
    TDutyHours d(0, 7, 22 * 60, 240, "POR");
    d.FsDescription = "nocna";
    d.zaklad = 5;
    d.Budynek = "A";
    d.Lokal = "12";
    d.Limit = 20;
    d.FZnanyLekarz = "77";
    d.FDoPortalu = "T";
    d.FVideo_Livi = "T";
    // Copies the item into the record appended above; nothing reaches the table until
    // DefDyzuruZapisz.
    d.FromDuty(dm_->DefDyzuru);
    dm_->DefDyzuruZapisz();
    // Minutes come back as times: 1320 as 22:00 and 240 as 04:00. The rounding of 15 minutes was
    // not set by the test but filled in on the way.
    EXPECT_EQ(Text("SELECT DZIEN || '|' || GODZ_OD || '|' || ILOSC_GODZ || '|' || ZAKLAD || '|' || LIMIT_W || '|' || "
                   "ZNANYLEKARZ || '|' || DOPORTALU || '|' || VIDEO_LIVI || '|' || ZAOKRAGLENIEMINUT FROM DEF_DYZURU"),
              "7|22:00:00.0000|04:00:00.0000|5|20|77|T|T|15");
    const auto pole = [&](const char* n) { return dm_->DefDyzuru.FieldByName(n).AsString(); };
    EXPECT_EQ(std::vector<std::string>({pole("Miejsce"), pole("NazwaDnia"), pole("OpisTypu"), pole("OpisDlaZL"),
                                        pole("OpisDoPortalu"), pole("OpisVideo")}),
              (std::vector<std::string>{"Poradnia", "Niedziela", "Porada", "Kardiologia", "D", "V"}));
    int h = 0, m = 0, sek = 0, ms = 0;
    DecodeTime(dm_->DefDyzuru.FieldByName("Godz_do").AsDateTime(), h, m, sek, ms);
    // 22:00 plus 4 hours is 26:00, which must wrap to 02:00, that is 120 minutes; only the time of
    // day is compared.
    EXPECT_EQ(h * 60 + m, 2 * 60);

    TDutyHours z;
    // The way back: the item is filled from the saved record, with the module passed along, and
    // the name, group and service module of the place come out although only its key was stored.
    z.ToDuty(dm_->DefDyzuru, *dm_);
    EXPECT_EQ(std::vector<std::string>({std::to_string(z.FnDayOfWeek), std::to_string(z.FnStartMinutes),
                                        std::to_string(z.FnMinutesToEnd), z.OpisZakladu, z.GrupaZakladu,
                                        z.ModulObslugi, z.FZnanyLekarz}),
              (std::vector<std::string>{"7", "1320", "240", "Poradnia", "P", "T", "77"}));
    // The leading space belongs to the text, and the end is shown as 02:00 with no mark of the
    // next day.
    EXPECT_EQ(z.FsDisplayDescription, " Niedziela, Poradnia pok. A/12 : 22:00 - 02:00 (Porada, nocna)");
    // The grid's copy keeps the place of work.
    const std::unique_ptr<TQelDutyHours> kopia = z.Clone();
    // Clone returns the base type, and the cast to a reference throws if the copy is not a
    // TDutyHours, so the check covers the copy's type as well as its room.
    EXPECT_EQ(dynamic_cast<TDutyHours&>(*kopia).Lokal, "12");
}

} // namespace
