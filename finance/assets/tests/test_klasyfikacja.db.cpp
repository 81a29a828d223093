// The KŚT classification and the accounts of an asset on a database made by
// the updater's scripts: the row checks and their messages, a refused row
// left as typed, deleting a class in use, the dictionary text; the account
// lines' proposed percent, their checks, their symbols and names in a small
// chart, and two workstations adding a line to one asset at once.
#include "dSrodki.h"

#include "PlanKont.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelParamList.h"
#include "RoczneDaneFinansowe.h"
#include "SlownikiSrodkow.h"
#include "dSystem.h"
#include "oFinanse.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace qel;

namespace {

// Runs f and returns the text of the exception it threw, or "" when it finished. Tests can
// therefore compare one string for both outcomes: an expected "" means the call must succeed. What
// is not derived from std::exception passes through.
std::string Blad(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

class Klasyfikacja : public test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first because Modul() dereferences system_, and params_ gets its
        // dictionary text before the module that is given its address.
        RegisterDatabaseTest::SetUp();
        params_.SetParamText(SlownikiSrodkowTekst());
        dm_ = Modul();
    }
    void TearDown() override
    {
        // The module works on system_, so it goes before the base fixture's teardown runs.
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // Builds a module for December 2026 on the given system, or on the fixture's own when none is
    // passed. DaneRoczne is left unset, so a test that needs yearly data has to build its own
    // context.
    std::unique_ptr<TdmSrodki> Modul(TdmSystem* system = nullptr)
    {
        SrodkiProgramContext c;
        c.Params = &params_;
        c.RokPrzetwarzany = 2026;
        c.MiesiacPrzetwarzany = 12;
        return std::make_unique<TdmSrodki>(system ? *system : *system_, c);
    }
    // Lists the stored classes as GRUPA/KST/NAZWA, sorted by group and symbol. It queries the
    // table and not the module's dataset, so a row still being typed does not show. TRIM drops the
    // padding of fixed-width columns.
    std::string Klasy()
    {
        return Value("SELECT LIST(G, ',') FROM (SELECT TRIM(GRUPA) || '/' || TRIM(KST) || '/' || TRIM(NAZWA) AS G "
                     "FROM KLASYFIKACJASRODKOW ORDER BY GRUPA, KST)")
            .AsString();
    }
    // Lists the stored account lines as asset/year/LP/subject/percent/auxiliary record. The
    // COALESCE calls matter: in SQL a NULL operand makes the whole concatenation NULL, and LIST
    // leaves NULLs out, so a line without a subject would vanish instead of showing "-". The cast
    // fixes the percent at six places.
    std::string Linie()
    {
        return Value("SELECT LIST(L, ',') FROM (SELECT SRODEKTRWALY || '/' || ROK || '/' || LP || '/' || "
                     "COALESCE(PODMIOT_FINANSOWY, '-') || '/' || COALESCE(CAST(PROCENT AS NUMERIC(9,6)), '-') || "
                     "'/' || COALESCE(TRIM(EWIDENCJA), '') AS L FROM KONTASRODKOW ORDER BY SRODEKTRWALY, ROK, LP)")
            .AsString();
    }
    TQelParamList params_;
    std::unique_ptr<TdmSrodki> dm_;
};

} // namespace

TEST_F(Klasyfikacja, RowsAreCheckedBeforePostAndARefusedRowStaysAsTyped)
{
    struct Przypadek {
        const char *grupa, *kst, *nazwa, *blad;
    };
    // The order counts: the first case is the one that gets stored, and the last is a duplicate
    // only because 8/81 is already in the table. Symbol "8" fails on length, "71" because its
    // first character is not group 8.
    const Przypadek przypadki[] = {
        {"8", "81", "Narzędzia, przyrządy", ""},
        {"8", "8", "Za krótki", "Za krótki symbol klasyfikacji"},
        {"8", "71", "Inna grupa", "Pierwszy znak klasyfikacji musi odpowiadać grupie"},
        {"8", "", "Bez symbolu", "Niekompletny opis klasyfikacji"},
        {"", "81", "Bez grupy", "Niekompletny opis klasyfikacji"},
        {"8", "82", "", "Niekompletny opis klasyfikacji"},
        {"8", "81", "Powtórzona", "Występuje już pozycja dla podanej grupy i symbolu klasyfikacji"},
    };
    dm_->KlasyfikacjaOtwarcie("");
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(std::string(p.grupa) + "/" + p.kst + "/" + p.nazwa);
        dm_->KlasyfikacjaAppend(p.grupa);
        dm_->Klasyfikacja.FieldByName("KST").SetAsString(p.kst);
        dm_->Klasyfikacja.FieldByName("NAZWA").SetAsString(p.nazwa);
        EXPECT_EQ(Blad([&] { dm_->KlasyfikacjaZapisz(); }), p.blad);
        // A non-empty message means the row was refused. It must then still be in insert state
        // with the three typed values, and it is cancelled so that the next case can append its
        // own row.
        if (*p.blad) {
            EXPECT_EQ(dm_->Klasyfikacja.State(), TDataSetState::dsInsert);
            EXPECT_EQ(FieldText(dm_->Klasyfikacja, "GRUPA") + "|" + FieldText(dm_->Klasyfikacja, "KST") + "|" +
                          FieldText(dm_->Klasyfikacja, "NAZWA"),
                      std::string(p.grupa) + "|" + p.kst + "|" + p.nazwa);
            dm_->KlasyfikacjaAnuluj();
        }
        // Checked after every case: the first one adds the row and none of the refused ones may
        // change the table.
        EXPECT_EQ(Klasy(), "8/81/Narzędzia, przyrządy");
    }
    // With the last duplicate cancelled, the only row left to stand on is 8/81, so this is the
    // description of group 8.
    EXPECT_EQ(FieldText(dm_->Klasyfikacja, "OpisGrupy"), "Narzędzia, przyrządy, ruchomości, wyposażenie");
}

TEST_F(Klasyfikacja, AnExistingRowMayTakeAStoredSymbolOnlyAsFarAsTheKeyAllows)
{
    // Two groups are stored so that opening with "4" can be seen to filter: 2 of the 3 rows.
    Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('4', '491', 'Komputery')");
    Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('4', '492', 'Drukarki')");
    Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('8', '803', 'Meble')");
    dm_->KlasyfikacjaOtwarcie("4");
    EXPECT_EQ(dm_->Klasyfikacja.RecordCount(), 2);
    // The duplicate test is for new rows: an edit passes it.
    dm_->Klasyfikacja.First();
    // The first row is 491 Komputery. Moving it to 493 puts it after 492 Drukarki in the listing
    // below.
    dm_->Klasyfikacja.Edit();
    dm_->Klasyfikacja.FieldByName("KST").SetAsString("493");
    dm_->KlasyfikacjaZapisz();
    EXPECT_EQ(Klasy(), "4/492/Drukarki,4/493/Komputery,8/803/Meble");
    // Onto a stored class the table's own key refuses it; the row stays in
    // edit as typed and nothing changes.
    dm_->Klasyfikacja.Edit();
    // This relies on the cursor still being on Komputery, now 493. On Drukarki the value 492 would
    // be no change and nothing would be refused.
    dm_->Klasyfikacja.FieldByName("KST").SetAsString("492");
    const std::string blad = Blad([&] { dm_->KlasyfikacjaZapisz(); });
    EXPECT_NE(blad, "");
    // The text of the key violation is not pinned down. It only has to differ from the message of
    // the check for new rows, which shows that the refusal came from elsewhere.
    EXPECT_NE(blad, "Występuje już pozycja dla podanej grupy i symbolu klasyfikacji");
    EXPECT_EQ(dm_->Klasyfikacja.State(), TDataSetState::dsEdit);
    EXPECT_EQ(FieldText(dm_->Klasyfikacja, "KST"), "492");
    dm_->KlasyfikacjaAnuluj();
    EXPECT_EQ(Klasy(), "4/492/Drukarki,4/493/Komputery,8/803/Meble");
    // One section per group with KST=NAZWA lines and CRLF ends. Group 8 is included although the
    // dataset was opened for group 4, so the text does not follow that filter.
    EXPECT_EQ(dm_->SlownikKlasyfikacji(), "[4]\r\n492=Drukarki\r\n493=Komputery\r\n[8]\r\n803=Meble\r\n");
}

TEST_F(Klasyfikacja, AClassThatAnAssetNamesIsNotDeleted)
{
    Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('8', '803', 'Meble')");
    Exec("INSERT INTO KLASYFIKACJASRODKOW (GRUPA, KST, NAZWA) VALUES ('8', '809', 'Inne')");
    // The class is named on the INDEKS row, and the asset reaches it through SRODEK 51. Together
    // they put 8/803 in use and leave 8/809 free.
    Exec("INSERT INTO INDEKS (KLUCZ, TYP, NAZWA, GRUPA, SWW) VALUES (51, 'S', 'Biurko', '8', '803')");
    Exec("INSERT INTO SRODKITRWALE (KLUCZ, SRODEK, NR_INWENT) VALUES (1, 51, 'ST/1')");
    dm_->KlasyfikacjaOtwarcie("8");
    EXPECT_EQ(FieldText(dm_->Klasyfikacja, "KST"), "803");
    EXPECT_EQ(Blad([&] { dm_->KlasyfikacjaUsun(); }), "Występują środki trwałe dla klasyfikacji");
    // The refused delete must leave both rows in the dataset and the cursor where it was, since
    // the Next() below counts on starting from 803 to reach 809.
    EXPECT_EQ(dm_->Klasyfikacja.RecordCount(), 2);
    EXPECT_EQ(FieldText(dm_->Klasyfikacja, "KST"), "803");
    dm_->Klasyfikacja.Next();
    dm_->KlasyfikacjaUsun();
    EXPECT_EQ(dm_->Klasyfikacja.RecordCount(), 1);
    EXPECT_EQ(Klasy(), "8/803/Meble");
}

TEST_F(Klasyfikacja, AccountLinesProposeTheRestOfTheYearsPercentAndAreChecked)
{
    Exec("INSERT INTO PODMIOTY_FINANSOWE (KLUCZ, FIRMA) VALUES (1, 3)");
    SetDmSystem(system_.get());
    TobjFinanse finanse(*system_);
    finanse.SetPodmiot(3);
    SetDmSystem(nullptr);
    // An assertion that stops the test, because the 3 in each line saved below is this subject.
    ASSERT_EQ(finanse.Podmiot(), 3);
    dm_->SetobjFinanse(&finanse);
    dm_->KontaSrodkowAppend(7, 2026);
    // With no lines stored for asset 7 in 2026, the first gets LP 1 and the full 100 %.
    EXPECT_EQ(FieldText(dm_->KontaSrodkow, "LP") + " " + FieldText(dm_->KontaSrodkow, "PROCENT"), "1 100");
    dm_->KontaSrodkow.FieldByName("PROCENT").SetAsFloat(60);
    // Without an account the line is refused and stays as typed.
    EXPECT_EQ(Blad([&] { dm_->KontaSrodkowZapisz(); }), "Brak konta księgowego");
    EXPECT_EQ(dm_->KontaSrodkow.State(), TDataSetState::dsInsert);
    // The same pending row is completed, not typed again: the 60 entered before the refusal is
    // still there and is what gets saved.
    dm_->KontaSrodkow.FieldByName("KLUCZE").SetAsString(";10;");
    dm_->KontaSrodkowZapisz();
    dm_->KontaSrodkowAppend(7, 2026);
    // 100 less the stored 60 leaves 40 as the proposal for LP 2.
    EXPECT_EQ(FieldText(dm_->KontaSrodkow, "LP") + " " + FieldText(dm_->KontaSrodkow, "PROCENT"), "2 40");
    dm_->KontaSrodkow.FieldByName("KLUCZE").SetAsString(";22;23;");
    struct Przypadek {
        Variant procent;
        const char* blad;
    };
    // All four values are tried on one pending row. 0, -5 and 100.5 are refused and leave it in
    // insert state; 40 is accepted and posts it, which brings the year to 60 + 40 = 100.
    for (const Przypadek& p : {Przypadek{Variant(0.0), "Brak lub błędny procent"},
                               Przypadek{Variant(-5.0), "Brak lub błędny procent"},
                               Przypadek{Variant(100.5), "Brak lub błędny procent"}, Przypadek{Variant(40.0), ""}}) {
        dm_->KontaSrodkow.FieldByName("PROCENT").SetAsFloat(p.procent.AsFloat());
        EXPECT_EQ(Blad([&] { dm_->KontaSrodkowZapisz(); }), p.blad) << p.procent.AsFloat();
        if (*p.blad) {
            EXPECT_EQ(dm_->KontaSrodkow.State(), TDataSetState::dsInsert);
        }
    }
    // At 100 % the next line proposes no percent: refused unless it names an
    // auxiliary record, which then takes 0.
    dm_->KontaSrodkowAppend(7, 2026);
    EXPECT_TRUE(dm_->KontaSrodkow.FieldByName("PROCENT").IsNull());
    dm_->KontaSrodkow.FieldByName("KLUCZE").SetAsString(";19;20;");
    EXPECT_EQ(Blad([&] { dm_->KontaSrodkowZapisz(); }), "Brak lub błędny procent");
    dm_->KontaSrodkow.FieldByName("EWIDENCJA").SetAsString("POW");
    // The typed 25 is not kept: the listing below shows this line with 0.000000 beside POW, so the
    // year's sum stays at 100.
    dm_->KontaSrodkow.FieldByName("PROCENT").SetAsFloat(25);
    dm_->KontaSrodkowZapisz();
    // Another asset and another year count on their own.
    dm_->KontaSrodkowWyczysc();
    dm_->KontaSrodkowAppend(7, 2027);
    EXPECT_EQ(FieldText(dm_->KontaSrodkow, "LP") + " " + FieldText(dm_->KontaSrodkow, "PROCENT"), "1 100");
    // The 2027 line was only proposed. Cancelling it keeps it out of the listing that follows.
    dm_->KontaSrodkowAnuluj();
    EXPECT_EQ(Linie(), "7/2026/1/3/60.000000/,7/2026/2/3/40.000000/,7/2026/3/3/0.000000/POW");
    // A sum of 99.9999996 rounds to 100 at six places and proposes nothing.
    Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, PROCENT) VALUES (8, 2026, 4, ';10;', 33.3333332)");
    Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, PROCENT) VALUES (8, 2026, 5, ';10;', 66.6666664)");
    dm_->KontaSrodkowWyczysc();
    dm_->KontaSrodkowAppend(8, 2026);
    // Numbering goes on from the highest LP stored, 5, and not from the number of lines, which
    // would give 3.
    EXPECT_EQ(FieldText(dm_->KontaSrodkow, "LP"), "6");
    EXPECT_TRUE(dm_->KontaSrodkow.FieldByName("PROCENT").IsNull());
    dm_->KontaSrodkowAnuluj();
    // Deleting a line.
    dm_->KontaSrodkowOtwarcie(7, 2026);
    // The last line of 2026 is LP 3, the one with POW. The remaining lines keep their numbers, and
    // those inserted by SQL show "-" because they have no subject.
    dm_->KontaSrodkow.Last();
    dm_->KontaSrodkowUsun();
    EXPECT_EQ(Linie(), "7/2026/1/3/60.000000/,7/2026/2/3/40.000000/,8/2026/4/-/33.333333/,8/2026/5/-/66.666666/");
}

TEST_F(Klasyfikacja, AccountLinesShowTheirSymbolAndNameInTheYearsChart)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (1, 'Poradnia lekarza rodzinnego', 'POZ')");
    // One node of the chart tree. nadrzedny is the KLUCZ of the parent, and 0 marks the root,
    // which is stored with a NULL parent.
    struct Skladnik {
        int klucz;
        const char *typ, *rodzaj, *symbol, *nazwa;
        int nadrzedny;
    };
    for (const Skladnik& s : {Skladnik{1, "P", "S", "", "Plan kont 2026", 0}, Skladnik{10, "K", "S", "011", "Środki trwałe", 1},
                              Skladnik{22, "K", "S", "130", "Bank", 1}, Skladnik{23, "K", "A", "1", "PKO", 22},
                              Skladnik{19, "K", "S", "501", "Koszty działalności podstawowej", 1},
                              Skladnik{20, "K", "M", "M", "Ośrodki", 19}})
        Exec("INSERT INTO SKLADNIKIKONT (KLUCZ, ROK, TYP, RODZAJ, SYMBOL, NAZWA, NADRZEDNY, ZMIENIANO) "
             "VALUES (?, 2026, ?, ?, ?, ?, ?, '2026-01-02 10:00')",
             {Variant(s.klucz), Variant(s.typ), Variant(s.rodzaj), Variant(s.symbol), Variant(s.nazwa),
              s.nadrzedny ? Variant(s.nadrzedny) : Variant()});
    struct Linia {
        int lp;
        const char *klucze, *typ;
        int dotyczy;
    };
    for (const Linia& l : {Linia{1, ";22;23;", "", 0}, Linia{2, ";19;20;", "M", 1}, Linia{3, ";22;99;", "", 0},
                           Linia{4, ";10;5;", "", 0}})
        Exec("INSERT INTO KONTASRODKOW (SRODEKTRWALY, ROK, LP, KLUCZE, TYPDOTYCZY, DOTYCZY, PROCENT) "
             "VALUES (7, 2026, ?, ?, ?, ?, 25)",
             {Variant(l.lp), Variant(l.klucze), Variant(l.typ), Variant(l.dotyczy)});
    // Reopens the lines on each call and reads dm_ at that moment, so it also serves the module
    // that replaces the fixture's one further down.
    const auto opisy = [&] {
        std::string wynik;
        dm_->KontaSrodkowOtwarcie(7, 2026);
        for (dm_->KontaSrodkow.First(); !dm_->KontaSrodkow.Eof(); dm_->KontaSrodkow.Next())
            wynik += FieldText(dm_->KontaSrodkow, "SymbolKonta") + " : " +
                     FieldText(dm_->KontaSrodkow, "NazwaKonta") + "\n";
        return wynik;
    };
    // No yearly data: nothing is described.
    EXPECT_EQ(opisy(), " : \n : \n : \n : \n");
    TRoczneDaneFinansowe roczne(*system_, 0, 2026);
    TobjFinanse finanse(*system_);
    SrodkiProgramContext c;
    c.Params = &params_;
    c.RokPrzetwarzany = 2026;
    c.MiesiacPrzetwarzany = 12;
    // Yearly data is offered for 2026 only; another year gets a null pointer.
    c.DaneRoczne = [&](TobjFinanse&, int rok) { return rok == 2026 ? &roczne : nullptr; };
    dm_ = std::make_unique<TdmSrodki>(*system_, c);
    dm_->SetobjFinanse(&finanse);
    // A key string that does not fit the chart shows what its walk reached.
    EXPECT_EQ(opisy(), "130-1 : Bank, PKO\n"
                       "501-M : Koszty działalności podstawowej, Poradnia lekarza rodzinnego\n"
                       "130 : Bank\n"
                       "011 : Środki trwałe\n");
}

TEST_F(Klasyfikacja, TwoWorkstationsAddingALineToOneAssetGetTwoNumbers)
{
    // Members are destroyed in reverse order, so the module goes first, then the system it uses,
    // then the connection beneath both.
    struct Stanowisko {
        std::unique_ptr<Connection> connection;
        std::unique_ptr<TdmSystem> system;
        std::unique_ptr<TdmSrodki> dm;
    };
    Stanowisko stanowiska[2];
    for (Stanowisko& s : stanowiska) {
        s.connection = db_->OpenAnother();
        s.system = std::make_unique<TdmSystem>(*s.connection, [] { return static_cast<Transaction*>(nullptr); });
        s.dm = Modul(s.system.get());
    }
    // The outcome depends on how the two threads interleave, so one round proves little. Each
    // round starts from an empty table and must end with LP 1 and 2.
    for (int runda = 0; runda < 30; ++runda) {
        Exec("DELETE FROM KONTASRODKOW");
        for (Stanowisko& s : stanowiska) {
            s.dm->KontaSrodkowWyczysc();
            // Both lines are appended before either is saved. Each module sees no stored line, so
            // the number proposed here cannot settle the final one; saving has to.
            s.dm->KontaSrodkowAppend(7, 2026);
            s.dm->KontaSrodkow.FieldByName("KLUCZE").SetAsString(";10;");
            s.dm->KontaSrodkow.FieldByName("PROCENT").SetAsFloat(50);
        }
        std::string wyniki[2];
        // Holds each thread until both have arrived, so that the two saves overlap as closely as
        // possible.
        std::latch start(2);
        std::vector<std::thread> watki;
        for (int i = 0; i < 2; ++i)
            watki.emplace_back([&, i] {
                start.arrive_and_wait();
                // Blad also protects the run: an exception leaving a thread function would end the
                // process. Each thread writes only its own element, so no lock is needed.
                wyniki[i] = Blad([&] { stanowiska[i].dm->KontaSrodkowZapisz(); });
            });
        for (auto& w : watki)
            w.join();
        // The joined text is empty only if both saves succeeded. It is read after the joins, when
        // no thread writes to it any more.
        ASSERT_EQ(wyniki[0] + wyniki[1], "") << "round " << runda;
        EXPECT_EQ(Value("SELECT LIST(LP, ',') FROM (SELECT LP FROM KONTASRODKOW ORDER BY LP)").AsString(), "1,2")
            << "round " << runda;
    }
    // Both modules are released before the first system or connection is destroyed.
    for (Stanowisko& s : stanowiska)
        s.dm.reset();
}
