// The stock module over a small movement history on a database made by the
// updater's scripts: receipts, issues, a value correction and a stocktaking
// of one kit, the lists as at a day, over a period and against the count,
// the plain list's filters, the three other lists, the calculated fields and
// the delete rules of a batch.
#include "dStanyMagazynowe.h"
#include "FunkcjeMagazynu.h"
#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"
#include "support/RegisterDatabaseTest.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Raised;

// Each test gets a fresh fixture, so the stock module, the parameter list and the key counter
// start anew. A test writes rows through Partia and Pozycja, opens a list through Lista or the
// module itself and compares the text rows that Wiersze makes.
class Stany : public test::RegisterDatabaseTest {
protected:
    // The order matters. The base has to be set up before system_ can be dereferenced for the
    // module, and params_ is filled before its address goes into the context.
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // The descriptions come back in the calculated fields: ANT is read as Antybiotyki, mg as
        // miligram, Opk as opakowanie. The stay types use semicolons instead of an equals sign,
        // and NFZ gives "Pobyt NFZ".
        params_.SetParamText("[GrupyLeku]\nANT=Antybiotyki\n[JednostkiMiaryLekow]\nmg=miligram\ntab=tabletka\n"
                             "[Opakowania]\nOpk=opakowanie\n[TypyPobytowSzpitalnych]\nNFZ;Pobyt NFZ;x\n");
        StanyProgramContext c;
        // The context holds a pointer to the fixture's member, not a list of its own, so params_
        // has to stay alive as long as the module.
        c.Params = &params_;
        c.DateFormat = "dd.mm.yyyy";
        c.OpenWithCondition = test::OpenWithSavedCondition;
        dm_ = std::make_unique<TdmStanyMagazynowe>(*system_, c);
        // The unit names do not sort in key order: by name the units come as 5, 7, 6. A list
        // ordered by unit name can therefore be told from one ordered by unit key.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (5, 'Apteczka oddziałowa')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (6, 'Apteka szpitalna')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA) VALUES (7, 'Apteczka zabiegowa')");
        // Material 1 alone has a NAZWA_MNAR. The search for "amoxi" depends on it, since the name
        // Amoksycylina does not contain those letters.
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, NAZWA_MNAR, JM) VALUES (1, 'L', 'ANT', 'ABC', "
             "'Amoksycylina', 'Amoxicillinum', 'mg')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (2, 'L', 'ANT', 'AXC-1', 'Cisplatyna', "
             "'mg')");
        Exec("INSERT INTO INDEKS (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES (3, 'L', 'ANT', 'ABD', 'Ketoprofen', "
             "'mg')");
        // These numbers feed the calculated prices and quantities: 10 tablets in a package and 2
        // doses. The barcode has 13 characters, while that of product 13 has 14 with a leading
        // zero, so the barcode test can match in both directions.
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM_EWID, JM_OPAK, ILOSC_W_OPAK, DAWKA, "
             "ILOSC_DAWEK, ILOSC_J_MIARY, KOD_KRESKOWY, DO_ZSMOPL, CHEMIOTERAPIA) VALUES (11, 1, 'Duomox', 'tab', "
             "'Opk', 10, 500, 2, 1000, '5909990000012', 'T', 'T')");
        // The package size and the number of doses are zero on purpose, so that calculations
        // dividing by them meet a zero divisor.
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM_EWID, JM_OPAK, ILOSC_W_OPAK, DAWKA, "
             "ILOSC_DAWEK, ILOSC_J_MIARY, KOD_KRESKOWY, CHEMIOTERAPIA) VALUES (13, 2, 'Cisplatyna Ebewe', 'tab', "
             "'Opk', 0, 10, 0, 10, '05909990000029', 'I')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA, JM_EWID, ILOSC_W_OPAK) VALUES (14, 3, "
             "'Ketonal', 'tab', 10)");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC, ADRULICA, ADRDOM) VALUES (300, 'Nowak', "
             "'Anna', 'Kraków', 'Długa', '5')");
    }
    void TearDown() override
    {
        // The module was built on system_, so it is released before the base takes its part down.
        dm_.reset();
        RegisterDatabaseTest::TearDown();
    }
    // Inserts a batch with its state as given. The two extra texts are pasted into the statement,
    // so each must begin with a comma and both must list the same number of columns and values.
    // The value travels as text and is cast, which keeps amounts such as 31.2345 exact.
    void Partia(int klucz, int zaklad, int produkt, int material, double ilosc, const char* wartosc, double cena,
                const std::string& extra = "", const std::string& extraValues = "")
    {
        Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA" + extra +
                 ") VALUES (?, ?, ?, ?, ?, CAST(? AS NUMERIC(18,4)), ?" + extraValues + ")",
             {Variant(klucz), Variant(zaklad), Variant(produkt), Variant(material), Variant(ilosc), Variant(wartosc),
              Variant(cena)});
    }
    // An item on a document of its own dated so.
    void Pozycja(int partia, const char* kierunek, double ilosc, const char* wartosc, const char* data)
    {
        // One number serves as the key of both the document and its item. Raising it first makes
        // the first pair 1, and no two calls in a test share a document.
        ++klucz_;
        // The year and month are taken from the same date text as the document, so they cannot
        // disagree with it: "2022-03-12 09:00" gives 2022 and 3. The document always belongs to
        // unit 5, whatever unit the batch is in.
        Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP_DOKUM, DATA_WYST) VALUES (?, 5, "
             "EXTRACT(YEAR FROM CAST(? AS TIMESTAMP)), EXTRACT(MONTH FROM CAST(? AS TIMESTAMP)), 'PZ', "
             "CAST(? AS TIMESTAMP))",
             {Variant(klucz_), Variant(data), Variant(data), Variant(data)});
        // The direction is "+" for a receipt, "-" for an issue and "/" for a correction of value.
        // The item refers to the document just inserted, so that insert has to come first.
        Exec("INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC) VALUES "
             "(?, ?, ?, ?, ?, CAST(? AS NUMERIC(18,2)))",
             {Variant(klucz_), Variant(klucz_), Variant(partia), Variant(kierunek), Variant(ilosc), Variant(wartosc)});
    }
    // The kit's history: batches 101 to 107 of unit 5.
    void Historia()
    {
        // The state given to Partia is the one after all the movements, so the two must be kept in
        // step when a movement is changed. Here 10 received and 10 issued leave 0. The batch is
        // empty from 5 March.
        Partia(101, 5, 11, 1, 0, "0", 10);
        Pozycja(101, "+", 10, "100.00", "2022-03-01 09:00");
        Pozycja(101, "-", 10, "100.00", "2022-03-05 09:00");
        // Emptied in two steps, 10 - 4 - 6 = 0, so it stands at 10 on 10 March, at 6 on 12 March
        // and at 0 from 15 March.
        Partia(102, 5, 11, 1, 0, "0", 10);
        Pozycja(102, "+", 10, "100.00", "2022-03-01 09:00");
        Pozycja(102, "-", 4, "40.00", "2022-03-12 09:00");
        Pozycja(102, "-", 6, "60.00", "2022-03-15 09:00");
        // Grows from 10 to 16 in March, which is 60 %, while the next batch grows from 10 to 14,
        // which is 40 %. They fall on either side of the 50 % limit in the growth filters.
        Partia(103, 5, 11, 1, 16, "80", 5);
        Pozycja(103, "+", 10, "50.00", "2022-02-01 09:00");
        Pozycja(103, "+", 6, "30.00", "2022-03-12 09:00");
        Partia(104, 5, 11, 1, 14, "70", 5, ", STATUS", ", 'A'");
        Pozycja(104, "+", 10, "50.00", "2022-02-01 09:00");
        Pozycja(104, "+", 4, "20.00", "2022-03-12 09:00");
        // There is no stock before 12 March, so growth has no base to be measured against. The
        // empty status, unlike a missing one, checks that both count as ordinary.
        Partia(105, 5, 11, 1, 5, "25", 5, ", TYPWIZYTY, STATUS", ", 'NFZ', ''");
        Pozycja(105, "+", 5, "25.00", "2022-03-12 09:00");
        // Drops from 10 to 8, which is 20 %, and is the one batch with status N.
        Partia(106, 5, 11, 1, 8, "80", 10, ", STATUS", ", 'N'");
        Pozycja(106, "+", 10, "100.00", "2022-02-01 09:00");
        Pozycja(106, "-", 2, "20.00", "2022-03-20 09:00");
        // The correction changes the value and not the quantity: 100 - 5 = 95 for the same 10
        // pieces. The price stays at 10, so price times quantity no longer equals the value, which
        // is what the deviation filter looks for.
        Partia(107, 5, 11, 1, 10, "95", 10);
        Pozycja(107, "+", 10, "100.00", "2022-02-01 09:00");
        Pozycja(107, "/", 0, "-5.00", "2022-03-15 09:00");
        // The stocktaking of the last day of March.
        Exec("INSERT INTO INWENTARYZACJA (KLUCZ, DATA_WYST) VALUES (1, '2022-03-31 10:00')");
        // The count agrees with the book for 103 (16 pieces worth 80), is 2 short for 104 (12
        // against 14) and 1 over for 107 (11 against 10). The other batches have no count item.
        Exec("INSERT INTO POZYCJAINWENT (KLUCZ, INWENTARYZACJA, WMAGAZYNIE, SPISANO, SPISANOOPAK, CENA, WARTOSC) "
             "VALUES (1, 1, 103, 16, 1.6, 5, 80)");
        Exec("INSERT INTO POZYCJAINWENT (KLUCZ, INWENTARYZACJA, WMAGAZYNIE, SPISANO, SPISANOOPAK, CENA, WARTOSC) "
             "VALUES (2, 1, 104, 12, 1.2, 5, 60)");
        Exec("INSERT INTO POZYCJAINWENT (KLUCZ, INWENTARYZACJA, WMAGAZYNIE, SPISANO, SPISANOOPAK, CENA, WARTOSC) "
             "VALUES (3, 1, 107, 11, 1.1, 9.5, 104.5)");
    }
    // Keys of the listed rows, in order, with the named fields.
    std::vector<std::string> Wiersze(const std::vector<std::string>& pola = {})
    {
        // A row is the key followed by the asked fields, joined with bars, such as "102|10|100". A
        // field without a value leaves nothing between its bars, so empty and 0 stay distinct in
        // the expected rows.
        std::vector<std::string> out;
        TQelClientDataSet& ds = dm_->WykazStanow;
        // A closed list gives a row of its own, so it cannot pass for a list that opened and found
        // nothing.
        if (!ds.Active())
            return {"(closed)"};
        // The walk uses the module's own cursor and leaves it at the end, so a caller that goes
        // through the list afterwards has to start with First again.
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::string w = ds.FieldByName("KLUCZ").AsString();
            for (const std::string& p : pola)
                w += "|" + ds.FieldByName(p).AsString();
            out.push_back(w);
        }
        return out;
    }
    // Opens the general list for unit 5 in key order and returns its rows. The fixed order lets
    // the expected rows be written as plain ascending keys.
    std::vector<std::string> Lista(const std::vector<std::pair<const char*, Variant>>& pola,
                                   const std::vector<std::string>& kolumny = {})
    {
        TQelOpenDataObject w;
        w.FieldByName("ZakladWykazuStanow").SetAsInteger(5);
        w.FieldByName("PorzadekWykazuStanow").SetAsString("WM.KLUCZ");
        // The test's fields are set after the two defaults, so a test may also replace the unit or
        // the order.
        for (const auto& [pole, wartosc] : pola)
            w.FieldByName(pole).SetValue(wartosc);
        dm_->WykazStanowOtworz(w);
        return Wiersze(kolumny);
    }
    static Variant Dzien(int y, int m, int d) { return Variant::FromDateTime(EncodeDate(y, m, d)); }

    // Declared before dm_ and so destroyed after it, which suits the pointer the module's context
    // was given.
    TQelParamList params_;
    std::unique_ptr<TdmStanyMagazynowe> dm_;
    int klucz_ = 0;
};

using Pola = std::vector<std::pair<const char*, Variant>>;
using Rows = std::vector<std::string>;

// On 10 March batch 103 shows 10 pieces worth 50, because its receipt of 6 is dated the 12th. The
// price is 50 / 10 = 5, and with 10 in a package that makes 1 package at 50. Batch 105 is missing
// since it first arrives on the 12th, and 107 still has its full value of 100. On 12 March the
// issue of 4 already counts, so 102 shows 6, though it was posted at 09:00 that day.
TEST_F(Stany, StateOnADay)
{
    Historia();
    // 101 emptied before the day without later movement is left out; 102,
    // emptied after it, is listed with its quantity at the end of the day.
    EXPECT_EQ(Lista({{"TestNaDzienWykazuStanow", Variant(true)}, {"DataNaDzienWykazuStanow", Dzien(2022, 3, 10)}},
                    {"IloscNaDzien", "WartoscNaDzien", "CenaNaDzien", "IloscOpakNaDzien", "CenaOpakNaDzien"}),
              (Rows{"102|10|100|10|1|100", "103|10|50|5|1|50", "104|10|50|5|1|50", "106|10|100|10|1|100",
                    "107|10|100|10|1|100"}));
    // The end of the day counts the day's documents.
    EXPECT_EQ(Lista({{"TestNaDzienWykazuStanow", Variant(true)}, {"DataNaDzienWykazuStanow", Dzien(2022, 3, 12)}},
                    {"IloscNaDzien"}),
              (Rows{"102|6", "103|16", "104|14", "105|5", "106|10", "107|10"}));
}

// The condition is the code passed to the list as the filter on the change of stock. An empty one
// leaves all the batches in.
struct OkresCase {
    const char* name;
    const char* warunek;
    Rows expected;
};

class ZaOkres : public Stany, public ::testing::WithParamInterface<OkresCase> {};

// The period runs from 2 to 31 March. The receipts of 1 March thus belong to the opening state,
// not to the turnover.
TEST_P(ZaOkres, GrowthAndDropFilters)
{
    Historia();
    const OkresCase& c = GetParam();
    EXPECT_EQ(Lista({{"TestZaOkresWykazuStanow", Variant(true)},
                     {"DataNaDzienWykazuStanow", Dzien(2022, 3, 2)},
                     {"DataNaKoniecWykazuStanow", Dzien(2022, 3, 31)},
                     {"WarunkiZmianyStanuWykazuStanow", Variant(c.warunek)}}),
              c.expected);
}

// Without a plus the percentage is an upper limit: the 40 % growth of 104 passes ">50" but not
// ">25", and the 20 % drop of 106 passes "<25". With a plus it is a lower limit, which 101 and 102
// pass by dropping to nothing. Batch 107 had its value corrected with no quantity moved, so it has
// neither receipt nor issue and is in no growth or drop list. An unknown code gives an empty list,
// not an unfiltered one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZaOkres,
    ::testing::Values(OkresCase{"All", "", {"101", "102", "103", "104", "105", "106", "107"}},
                      OkresCase{"NoReceipt", "+0", {"101", "102", "106", "107"}},
                      OkresCase{"NoIssue", "-0", {"103", "104", "105", "107"}},
                      OkresCase{"MoreIn", ">>", {"103", "104", "105"}},
                      OkresCase{"MoreOut", "<<", {"101", "102", "106"}},
                      // 10 -> 14 is 40 %, 10 -> 16 is 60 %, 0 -> 5 counts as 100 %.
                      OkresCase{"Growth50", ">50", {"104"}},
                      OkresCase{"GrowthAbove50", ">50+", {"103", "105"}},
                      OkresCase{"Growth25", ">25", {}},
                      OkresCase{"Drop25", "<25", {"106"}},
                      OkresCase{"DropAbove50", "<50+", {"101", "102"}},
                      OkresCase{"Unknown", "?", {}}),
    [](const ::testing::TestParamInfo<OkresCase>& info) { return std::string(info.param.name); });

// Opening plus receipts minus issues gives the closing state: for 104, 10 + 4 = 14 pieces, 50 + 20
// = 70 in value and 14 / 10 = 1.4 packages. The correction of -5 on 107 is shown as 5 in the value
// issued, beside a quantity issued of 0, and so 100 - 5 = 95 still balances.
TEST_F(Stany, PeriodFigures)
{
    Historia();
    EXPECT_EQ(Lista({{"TestZaOkresWykazuStanow", Variant(true)},
                     {"DataNaDzienWykazuStanow", Dzien(2022, 3, 2)},
                     {"DataNaKoniecWykazuStanow", Dzien(2022, 3, 31)}},
                    {"IloscNaDzien", "Przychod", "WPrzychod", "Rozchod", "WRozchod", "PrzychodOpak", "RozchodOpak",
                     "IloscNaKoniec", "WartoscNaKoniec", "IloscOpakNaKoniec"}),
              (Rows{"101|10|0|0|10|100|0|1|0|0|0", "102|10|0|0|10|100|0|1|0|0|0", "103|10|6|30|0|0|0.6|0|16|80|1.6",
                    "104|10|4|20|0|0|0.4|0|14|70|1.4", "105|0|5|25|0|0|0.5|0|5|25|0.5",
                    "106|10|0|0|2|20|0|0.2|8|80|0.8", "107|10|0|0|0|5|0|0|10|95|1"}));
}

// The condition is a number from 0 to 3, and the expected rows hold the counted quantity, then the
// surplus, then the shortage.
struct InwentaryzacjaCase {
    const char* name;
    int warunek;
    Rows expected;
};

class Inwentaryzacja : public Stany, public ::testing::WithParamInterface<InwentaryzacjaCase> {};

// Counted figures are set against the book at the end of 31 March. For 104 the shortage is 14 - 12
// = 2 pieces, 70 - 60 = 10 in value and 0.2 of a package. For 107 the surplus is 11 - 10 = 1 piece
// and 104.5 - 95 = 9.5 in value. The side that does not apply stays empty, not 0, and both sides
// are empty for 103, where the count agrees.
TEST_P(Inwentaryzacja, ConditionsOfTheCount)
{
    Historia();
    const InwentaryzacjaCase& c = GetParam();
    EXPECT_EQ(Lista({{"InwentaryzacjaWykazuStanow", Variant(true)},
                     {"DataNaDzienWykazuStanow", Dzien(2022, 3, 31)},
                     {"WarunekInwentaryzacji", Variant(c.warunek)}},
                    {"Spisano", "NdwIlosc", "NdwWartosc", "NdbIlosc", "NdbWartosc", "NdbIloscOpakowan"}),
              c.expected);
}

// Batches 101 and 102 have neither stock nor a count item on that day, so no condition lists them,
// not even the one for uncounted batches. Condition 2 differs from condition 0 by leaving out 103,
// whose count agrees with the book.
INSTANTIATE_TEST_SUITE_P(
    Cases, Inwentaryzacja,
    ::testing::Values(
        InwentaryzacjaCase{"MovingOrCounted", 0,
                           {"103|16|||||", "104|12|||2|10|0.2", "105|0|||5|25|0.5", "106|0|||8|80|0.8",
                            "107|11|1|9.5|||"}},
        InwentaryzacjaCase{"Counted", 1, {"103|16|||||", "104|12|||2|10|0.2", "107|11|1|9.5|||"}},
        // Only counted-versus-book differences; an uncounted batch with stock
        // is a shortage worth its whole book value.
        InwentaryzacjaCase{"Differences", 2,
                           {"104|12|||2|10|0.2", "105|0|||5|25|0.5", "106|0|||8|80|0.8", "107|11|1|9.5|||"}},
        InwentaryzacjaCase{"NotCounted", 3, {"105|0|||5|25|0.5", "106|0|||8|80|0.8"}}),
    [](const ::testing::TestParamInfo<InwentaryzacjaCase>& info) { return std::string(info.param.name); });

// The list and the routines for a single batch both give a batch's state and turnover, so they are
// checked against each other for every listed batch. A change to one that is not made to the other
// shows up here.
TEST_F(Stany, DatedFiguresEqualTheBatchRoutines)
{
    Historia();
    Lista({{"TestZaOkresWykazuStanow", Variant(true)},
           {"DataNaDzienWykazuStanow", Dzien(2022, 3, 2)},
           {"DataNaKoniecWykazuStanow", Dzien(2022, 3, 31)}});
    // The routines run their queries on a data set with its own provider, so the list being walked
    // keeps its rows and position.
    TQelClientDataSet q;
    q.SetProvider(system_->NewProvider());
    for (dm_->WykazStanow.First(); !dm_->WykazStanow.Eof(); dm_->WykazStanow.Next()) {
        const std::int64_t k = dm_->WykazStanow.FieldByName("KLUCZ").AsInteger();
        Decimal ilosc, wartosc, ip, wp, ir, wr;
        StanPartiiNaDzien(q, k, EncodeDate(2022, 3, 2), ilosc, wartosc);
        ObrotyPartiiZaOkres(q, k, EncodeDate(2022, 3, 2), EncodeDate(2022, 3, 31), ip, wp, ir, wr);
        // The comparison is exact, with no tolerance, so both ways have to arrive at the same
        // decimal amount. The key is added to the message to tell which batch differs.
        EXPECT_EQ(dm_->WykazStanow.FieldByName("IloscNaDzien").AsFloat(), ilosc.ToDouble()) << k;
        EXPECT_EQ(dm_->WykazStanow.FieldByName("WartoscNaDzien").AsFloat(), wartosc.ToDouble()) << k;
        EXPECT_EQ(dm_->WykazStanow.FieldByName("WPrzychod").AsFloat(), wp.ToDouble()) << k;
        EXPECT_EQ(dm_->WykazStanow.FieldByName("WRozchod").AsFloat(), wr.ToDouble()) << k;
    }
    // The provider's address is taken before the data set lets go of it, and the data set is
    // detached before the provider is freed, so it never points at a freed one.
    TQelSqlProvider* p = static_cast<TQelSqlProvider*>(q.Provider());
    q.SetProvider(nullptr);
    system_->FreeProvider(p);
}

// The fields are those set on top of the unit and order that Lista gives; with none, the whole
// unit is listed.
struct PlainCase {
    const char* name;
    Pola pola;
    Rows expected;
};

class ZwyklaLista : public Stany, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(ZwyklaLista, Filters)
{
    Historia();
    // The series are AB-12 and XY-7, so the part "B-1" is found in the first and "Y-7" in the
    // second. Lower-case "b-1" finds nothing, as series are compared with their case, and a blank
    // part between semicolons is skipped, not matched against everything.
    Exec("UPDATE WMAGAZYNIE SET DATA_WAZNOSCI = '2022-06-30', SERIA = 'AB-12' WHERE KLUCZ = 103");
    Exec("UPDATE WMAGAZYNIE SET DATA_WAZNOSCI = '2022-12-31', SERIA = 'XY-7' WHERE KLUCZ = 104");
    // Moving 105 and 106 to other materials gives the text filters something to leave out. The
    // pattern "a?c" ignores case and needs to fit just the start of a symbol: it takes ABC and
    // AXC-1, but not the ABD of 106.
    Exec("UPDATE WMAGAZYNIE SET MATERIAL = 2, PRODUKT = 13 WHERE KLUCZ = 105");
    Exec("UPDATE WMAGAZYNIE SET MATERIAL = 3, PRODUKT = 14 WHERE KLUCZ = 106");
    const PlainCase& c = GetParam();
    EXPECT_EQ(Lista(c.pola), c.expected);
}

// Batches without an expiry date are left out of the expiry filter, so 103 alone remains before 1
// July. Status A also takes batches with a missing or empty status, and " N " is trimmed before it
// is compared. The visit type "---" asks for batches without one. In the saved condition the
// parameter ILE is replaced by 9, which keeps the quantities 16, 14 and 10 and drops 5 and 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZwyklaLista,
    ::testing::Values(
        PlainCase{"Unit", {}, {"101", "102", "103", "104", "105", "106", "107"}},
        PlainCase{"NonZero", {{"NiezeroweWykazuStanow", Variant(true)}}, {"103", "104", "105", "106", "107"}},
        PlainCase{"QuantityZero", {{"StanIlosciowyWykazuStanow", Variant(2)}}, {"101", "102"}},
        PlainCase{"ValueNonZero", {{"StanWartosciowyWykazuStanow", Variant(1)}}, {"103", "104", "105", "106", "107"}},
        PlainCase{"ValueZero", {{"StanWartosciowyWykazuStanow", Variant(2)}}, {"101", "102"}},
        PlainCase{"Expiry",
                  {{"TestWaznosciWykazuStanow", Variant(true)}, {"DataWaznosciWykazuStanow", Variant::FromDateTime(EncodeDate(2022, 7, 1))}},
                  {"103"}},
        // 10 x 10.00 against a value of 95.00.
        PlainCase{"Deviation", {{"OdchyleniaWykazuStanow", Variant(true)}}, {"107"}},
        PlainCase{"NoVisitType", {{"TypWizyty", Variant("---")}}, {"101", "102", "103", "104", "106", "107"}},
        PlainCase{"VisitType", {{"TypWizyty", Variant("NFZ")}}, {"105"}},
        PlainCase{"OrdinaryStatus", {{"StatusWykazuStanow", Variant("A")}}, {"101", "102", "103", "104", "105", "107"}},
        PlainCase{"Status", {{"StatusWykazuStanow", Variant(" N ")}}, {"106"}},
        PlainCase{"SymbolPattern", {{"SymbolWykazuStanow", Variant("a?c")}}, {"101", "102", "103", "104", "105", "107"}},
        PlainCase{"Series", {{"SeriaWykazuStanow", Variant("b-1; ;Y-7")}}, {"104"}},
        PlainCase{"SeriesAsTyped", {{"SeriaWykazuStanow", Variant("B-1;Y-7")}}, {"103", "104"}},
        PlainCase{"NameAnySpelling", {{"NazwaWykazuStanow", Variant("cisplatyna")}}, {"105"}},
        PlainCase{"NameOfTheGroup", {{"NazwaWykazuStanow", Variant("amoxi")}},
                  {"101", "102", "103", "104", "107"}},
        PlainCase{"SavedCondition", {{"Sql", Variant("ILOSC > :ILE")}, {"SqlParams", Variant("ILE=9")}},
                  {"103", "104", "107"}}),
    [](const ::testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

// With no field set the list is not opened at all, instead of showing every batch of every unit.
// An order outside the permitted ones raises an error quoting the text, and the list remains
// closed.
TEST_F(Stany, NothingSetStaysClosedAndOnlyListColumnsOrder)
{
    TQelOpenDataObject w;
    dm_->WykazStanowOtworz(w);
    EXPECT_FALSE(dm_->WykazStanow.Active());
    w.FieldByName("ZakladWykazuStanow").SetAsInteger(5);
    w.FieldByName("PorzadekWykazuStanow").SetAsString("1; DROP TABLE WMAGAZYNIE");
    EXPECT_EQ(Raised([&] { dm_->WykazStanowOtworz(w); }), "Niedozwolony porządek listy : 1; DROP TABLE WMAGAZYNIE");
    EXPECT_FALSE(dm_->WykazStanow.Active());
}

// The first list takes batches that are in stock, not expired on the given day, and either free or
// kept for this patient. So 203 is out as another patient's, 204 as expired on 1 March, 205 as
// empty and 206 for its status.
TEST_F(Stany, BatchesForAPatientAndEverywhere)
{
    const std::string waznosc = ", DATA_WAZNOSCI, PACJENT";
    Partia(201, 7, 11, 1, 3, "30", 10, waznosc, ", '2022-12-31', NULL");
    Partia(202, 7, 11, 1, 2, "20", 10, waznosc, ", '2022-06-30', 300");
    Partia(203, 7, 11, 1, 1, "10", 10, waznosc, ", '2022-05-01', 301");
    Partia(204, 7, 11, 1, 5, "50", 10, waznosc, ", '2022-03-01', NULL");
    Partia(205, 7, 11, 1, 0, "0", 10, waznosc, ", '2022-12-31', NULL");
    Partia(206, 7, 11, 1, 4, "40", 10, waznosc + ", STATUS", ", '2022-07-31', NULL, 'N'");
    Partia(207, 7, 11, 1, 4, "40", 10, waznosc + ", TYPWIZYTY", ", NULL, NULL, 'NFZ'");
    dm_->WykazStanowOtworz(7, 300, 11, EncodeDate(2022, 3, 10), "A", "");
    EXPECT_EQ(Wiersze(), (Rows{"207", "202", "201"})) << "earliest expiry first, no expiry first of all";
    // An empty status admits 206, and "---" now shuts out 207, which has a visit type. In the call
    // before, an empty visit type set no limit, so 207 was listed.
    dm_->WykazStanowOtworz(7, 300, 11, EncodeDate(2022, 3, 10), "", "---");
    EXPECT_EQ(Wiersze(), (Rows{"202", "206", "201"}));

    // The list for a product in all units takes neither a day nor a patient. Expired batches such
    // as 204 and 210 and those kept for patients therefore appear, while the empty 205 and the 206
    // with status N still do not.
    Partia(208, 6, 11, 1, 1, "10", 10, ", DATA_WAZNOSCI", ", '2022-04-30'");
    Partia(209, 5, 11, 1, 1, "10", 10, ", DATA_WAZNOSCI", ", '2023-01-31'");
    Partia(210, 5, 11, 1, 1, "10", 10, ", DATA_WAZNOSCI", ", '2022-02-28'");
    dm_->WykazStanowOtworz(11, "A");
    // By unit name (Apteczka oddziałowa, Apteczka zabiegowa, Apteka szpitalna), then expiry.
    EXPECT_EQ(Wiersze({"NAZWAZAKLADU"}),
              (Rows{"210|Apteczka oddziałowa", "209|Apteczka oddziałowa", "207|Apteczka zabiegowa",
                    "204|Apteczka zabiegowa", "203|Apteczka zabiegowa", "202|Apteczka zabiegowa",
                    "201|Apteczka zabiegowa", "208|Apteka szpitalna"}));
}

// Barcodes are stored as 13 characters or as 14 with a leading zero, and either form has to find
// the other. Batches 301 and 302 share a product and differ in series, while 303 is kept for stay
// 900.
TEST_F(Stany, BatchesByBarcode)
{
    Partia(301, 5, 11, 1, 3, "30", 10, ", SERIA", ", 'S1'");
    Partia(302, 5, 11, 1, 3, "30", 10, ", SERIA", ", 'S2'");
    Partia(303, 5, 13, 2, 3, "30", 10, ", SERIA, POBYT", ", 'S1', 900");
    // Returns the error's text, or an empty text when the list opened. A refused code and a valid
    // code that finds nothing are thus told apart, the second by its empty rows.
    auto szukaj = [&](const std::string& kod, const std::string& seria = "", std::int64_t pobyt = 0) {
        return Raised([&] { dm_->WykazStanowOtworz(5, 300, pobyt, kod, seria, EncodeDate(2022, 3, 10)); });
    };
    EXPECT_EQ(szukaj(""), kBrakKoduKreskowego);
    // A code of spaces alone is treated as missing, not as one of the wrong length.
    EXPECT_EQ(szukaj("   "), kBrakKoduKreskowego);
    EXPECT_EQ(szukaj("590999000001"), kBlednyKodKreskowy) << "12 characters";
    EXPECT_EQ(szukaj("590999000001234"), kBlednyKodKreskowy);
    EXPECT_EQ(szukaj("5909990000012"), "");
    EXPECT_EQ(Wiersze(), (Rows{"301", "302"}));
    EXPECT_EQ(szukaj("05909990000012", " S2 "), "");
    EXPECT_EQ(Wiersze(), (Rows{"302"})) << "a 14-character code with a zero finds the 13";
    EXPECT_EQ(szukaj("5909990000029", "", 900), "");
    EXPECT_EQ(Wiersze(), (Rows{"303"})) << "a 13-character code finds the 14 stored with a zero";
    EXPECT_EQ(szukaj("5909990000029", "", 901), "");
    EXPECT_EQ(Wiersze(), (Rows{})) << "the batch is kept for another stay";
    // Fourteen characters are a valid length, but a leading 1 may not be dropped as a zero is, so
    // this code does not find the 13-character one it ends with.
    EXPECT_EQ(szukaj("15909990000012"), "");
    EXPECT_EQ(Wiersze(), (Rows{}));
}

TEST_F(Stany, CalculatedFieldsOfTheListAndTheBatch)
{
    // The deviation is the value less quantity times price, rounded to two places: 31.2345 - 3 x
    // 10 = 1.2345, shown as 1.23. The type XYZ has no entry in the parameters, so its description
    // stays empty and no error is raised.
    Partia(401, 5, 11, 1, 3, "31.2345", 10, ", PACJENT, TYPWIZYTY", ", 300, 'NFZ'");
    Partia(402, 5, 13, 2, 2, "20", 10, ", TYPWIZYTY", ", 'XYZ'");
    EXPECT_EQ(Lista({}, {"Odchylenie", "IloscOpak", "CenaOpak", "OpisGrupy", "OpisJM", "OpisJM_ewid", "OpisJM_opak",
                         "NazwImie", "Adres", "NazwImieAdres", "OpisTypuWizyty"}),
              (Rows{"401|1.23|0.3|100|Antybiotyki|miligram|tabletka|opakowanie|Nowak Anna|Kraków Długa 5|Nowak Anna, "
                    "Kraków Długa 5|Pobyt NFZ",
                    "402|0|||Antybiotyki|miligram|tabletka|opakowanie||||"}));

    // Setting the key loads that batch into WMagazynie, and the lambda below reads whichever batch
    // is loaded, so it serves both. The package price here follows the value, 31.2345 / 3 x 10 =
    // 104.115, where the list shows price times package size, 10 x 10 = 100. The dose price is 10
    // / 2 = 5.
    dm_->SetKluczStanu(401);
    const std::vector<std::string> pola{"Odchylenie",    "SaDokumenty",  "NazwImie",      "Adres",
                                        "NazwImieAdres", "Ilosc_w_opak", "Ilosc_j_miary", "Ilosc_dawek",
                                        "Dawka",         "CenaOpak",     "CenaDawki",     "IloscOpak",
                                        "DoZSMOPL",      "Chemioterapia"};
    auto wartosci = [&] {
        std::string out;
        for (const std::string& p : pola)
            out += (out.empty() ? "" : "|") + dm_->WMagazynie.FieldByName(p).AsString();
        return out;
    };
    // Package, dose and package prices are not rounded.
    EXPECT_EQ(wartosci(), "1.23|N|Nowak Anna|Kraków Długa 5|Nowak Anna, Kraków Długa 5|10|1000|2|500|"
                          "104.115|5|0.3|Sprawozdawane do ZSMOPL|Do chemioterapii");
    // For this batch the list leaves the package quantity and price empty, while the single record
    // shows 0 for them.
    dm_->SetKluczStanu(402);
    // No doses and no package: the failed divisions give 0.
    EXPECT_EQ(wartosci(), "0|N||||0|10|0|10|0|0|0||Do innego rozliczenia");
}

// A batch can be deleted when its quantity and value are both zero and no document item refers to
// it. Monthly turnovers do not stand in the way and are deleted with it.
TEST_F(Stany, DeletingABatch)
{
    // The quantity is 0 but a value of 0.01 is left, and that is enough to refuse the delete.
    Partia(501, 5, 11, 1, 0, "0.01", 10);
    Partia(502, 5, 11, 1, 0, "0", 10);
    // The receipt and the issue cancel out, so the stock is zero, yet the items themselves still
    // block the delete.
    Pozycja(502, "+", 1, "10.00", "2022-03-01 09:00");
    Pozycja(502, "-", 1, "10.00", "2022-03-02 09:00");
    Partia(503, 5, 11, 1, 0, "0", 10);
    Exec("INSERT INTO OBROTYMIESIECZNE (WMAGAZYNIE, ROK, MIESIAC, PRZYCHOD) VALUES (503, 2022, 2, 1)");
    Exec("INSERT INTO OBROTYMIESIECZNE (WMAGAZYNIE, ROK, MIESIAC, PRZYCHOD) VALUES (503, 2022, 3, 1)");
    Exec("INSERT INTO OBROTYMIESIECZNE (WMAGAZYNIE, ROK, MIESIAC, PRZYCHOD) VALUES (502, 2022, 3, 1)");
    // After each refusal the batch must still be there, and the count after the loop shows that no
    // monthly turnovers were removed on the way to the error.
    for (const auto& [klucz, message] :
         {std::pair{501, kNiezerowyStan}, std::pair{502, kWystepujaDokumentyObrotowe}}) {
        dm_->SetKluczStanu(klucz);
        EXPECT_EQ(Raised([&] { dm_->WMagazynieUsun(); }), message);
        EXPECT_EQ(Value("SELECT COUNT(*) FROM WMAGAZYNIE WHERE KLUCZ = ?", {Variant(klucz)}).AsInteger(), 1);
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBROTYMIESIECZNE").AsInteger(), 3);
    dm_->SetKluczStanu(503);
    dm_->ObrotyMiesiecznePobierz(503);
    EXPECT_EQ(dm_->ObrotyMiesieczne.RecordCount(), 2);
    dm_->WMagazynieUsun();
    // After a delete no batch is current: the key returns to 0 and the record is closed, so
    // nothing can be edited or saved on the deleted row.
    EXPECT_EQ(dm_->KluczStanu(), 0);
    EXPECT_FALSE(dm_->WMagazynie.Active());
    EXPECT_EQ(Value("SELECT LIST(KLUCZ) FROM WMAGAZYNIE WHERE KLUCZ > 500").AsString(), "501,502");
    // The turnovers of 502 remain, which shows that the delete was limited to the batch's own key.
    EXPECT_EQ(Value("SELECT LIST(WMAGAZYNIE) FROM OBROTYMIESIECZNE").AsString(), "502");
}

TEST_F(Stany, ANewBatchHasItsKeyAtOnce)
{
    // The first key given out is the one after the restart value, hence 701 below.
    Exec("ALTER SEQUENCE GEN_WMAGAZYNIE RESTART WITH 700");
    // The unit is set first because the new batch takes its ZAKLAD from it.
    dm_->SetMagazyn(5);
    dm_->WMagazynieAppend();
    // The key is fetched when the batch is begun, not when it is saved, so it can be used before
    // anything is in the table.
    EXPECT_EQ(dm_->KluczStanu(), 701);
    EXPECT_EQ(dm_->WMagazynie.FieldByName("KLUCZ").AsInteger(), 701);
    EXPECT_EQ(dm_->WMagazynie.FieldByName("ZAKLAD").AsInteger(), 5);
    dm_->WMagazynie.FieldByName("PRODUKT").SetAsInteger(11);
    dm_->WMagazynie.FieldByName("MATERIAL").SetAsInteger(1);
    // Forty characters check that a long series reaches the table uncut.
    dm_->WMagazynie.FieldByName("SERIA").SetAsString(std::string(40, 'S'));
    dm_->WMagazynieZapisz();
    EXPECT_EQ(Value("SELECT ZAKLAD || '|' || PRODUKT || '|' || CHAR_LENGTH(SERIA) FROM WMAGAZYNIE WHERE KLUCZ = 701")
                  .AsString(),
              "5|11|40");
    EXPECT_EQ(dm_->WMagazynie.GetQelDataSetCustomState().ReadAsInteger("CALCULATE", "MAGAZYN"), 5);
}

// A generator giving no key (0) is reported and no batch is begun.
TEST_F(Stany, ANewBatchWithoutAKeyFromTheGeneratorIsRefused)
{
    // The generator steps to the next value, so restarting at -1 makes it give 0.
    Exec("ALTER SEQUENCE GEN_WMAGAZYNIE RESTART WITH -1");
    dm_->SetMagazyn(5);
    const std::int64_t przed = dm_->KluczStanu();
    // The error is caught here, not left to end the test, so that the checks below can confirm
    // that the data set is not in insert state and the current key is unchanged.
    try {
        dm_->WMagazynieAppend();
        ADD_FAILURE() << "a batch begun";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Nie można pobrać nowego klucza z DAJ_WMAGAZYNIE");
    }
    EXPECT_NE(dm_->WMagazynie.State(), TDataSetState::dsInsert);
    EXPECT_EQ(dm_->KluczStanu(), przed);
}

// The delete must check the stock after it has the row locked, not before. If it checked first, it
// would see 0, wait for the other transaction and then remove a batch that had just received a
// unit.
TEST_F(Stany, ADeleteWaitsForAnItemSavedOnTheBatchAtTheSameMoment)
{
    Partia(601, 5, 11, 1, 0, "0", 10);
    // The document is committed beforehand, so the other transaction adds just the item and the
    // new state of the batch.
    Exec("INSERT INTO OBROTYMAGAZYNU (KLUCZ, ZAKLAD, ROK, MIESIAC, DATA_WYST) VALUES (900, 5, 2022, 3, "
         "'2022-03-01')");
    dm_->SetKluczStanu(601);
    // Another workstation receives one unit into the batch and has not
    // committed yet when the delete starts.
    auto other = db_->OpenAnother();
    // The transaction belongs to a second connection. Its uncommitted update keeps the batch's row
    // locked against the delete.
    Transaction t(*other);
    ExecuteSql(t, "UPDATE WMAGAZYNIE SET ILOSC = 1, WARTOSC = 10 WHERE KLUCZ = 601");
    ExecuteSql(t, "INSERT INTO POZYCJAOBROTU (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC) "
                  "VALUES (900, 900, 601, '+', 1, 10)");
    std::string wynik = "(running)";
    // The module is used by this thread alone until it is joined, and the result is read after
    // that, so the two threads do not share data at the same time.
    std::thread usun([&] { wynik = Raised([&] { dm_->WMagazynieUsun(); }); });
    // The pause gives the delete time to reach the locked row. Should it start late, it finds the
    // receipt already committed and the expected answer is the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    t.Commit();
    usun.join();
    EXPECT_EQ(wynik, kNiezerowyStan) << "the delete saw the receipt once it could lock the batch";
    // Both halves of the receipt survive: the quantity of 1 and its item.
    EXPECT_EQ(Value("SELECT ILOSC || '|' || (SELECT COUNT(*) FROM POZYCJAOBROTU WHERE WMAGAZYNIE = 601) FROM "
                    "WMAGAZYNIE WHERE KLUCZ = 601")
                  .AsString(),
              "1.0000|1");
}

} // namespace

// The general list in each of its orders over names that sort differently
// by bytes than by letters (capitals, Polish letters, a trailing space, no
// product at all), with ties broken by expiry and price: the rows come in
// the order the database's own ORDER BY gives.
class PorzadekListy : public Stany {
protected:
    void Partie()
    {
        // The keys start at 21, clear of the products from the set-up. "Aspiryna " and "Aspiryna"
        // count as equal when compared, so expiry and price decide between their batches, and
        // product 28 has no trade name at all.
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (21, 1, 'żel')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (22, 2, 'Zel')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (23, 3, 'zel')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (24, 1, 'Ąb')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (25, 2, 'Aspiryna ')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (26, 3, 'Aspiryna')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (27, 1, 'aspiryna')");
        Exec("INSERT INTO PRODUKTY (KLUCZ, MATERIAL) VALUES (28, 2)");
        // A product of 0 and a null pointer stand for NULL in the table.
        struct P {
            int klucz, zaklad, produkt, material;
            const char* seria;
            const char* waznosc;
            double cena;
        };
        // Some rows tie on purpose. 201 and 210 share product, series and expiry and differ in
        // price, 3 against 1; 206 and 212 differ in price alone within their product, 5 against
        // 4.5. Every batch has a quantity of 1, so the filter on non-zero stock keeps all twelve.
        for (const P& p : {P{201, 5, 21, 1, "b7", "2025-01-31", 3}, P{202, 6, 22, 2, "B7", nullptr, 2},
                           P{203, 7, 23, 3, "ą1", "2024-06-30", 1}, P{204, 5, 24, 1, "a1", "2024-06-30", 9},
                           P{205, 6, 25, 2, "A1 ", "2026-01-31", 4}, P{206, 7, 26, 3, nullptr, "2026-01-31", 5},
                           P{207, 5, 27, 1, "z", "2023-12-31", 6}, P{208, 6, 28, 2, "Z", nullptr, 7},
                           P{209, 7, 0, 3, "ż", "2024-06-30", 8}, P{210, 5, 21, 1, "b7", "2025-01-31", 1},
                           P{211, 6, 21, 1, "b8", "2024-02-29", 2}, P{212, 7, 26, 3, "c", "2026-01-31", 4.5}})
            Exec("INSERT INTO WMAGAZYNIE (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, SERIA, DATA_WAZNOSCI, CENA, ILOSC, "
                 "WARTOSC) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 1)",
                 {Variant(p.klucz), Variant(p.zaklad), p.produkt ? Variant(p.produkt) : Variant(), Variant(p.material),
                  p.seria ? Variant(std::string(p.seria)) : Variant(),
                  p.waznosc ? Variant(std::string(p.waznosc)) : Variant(), Variant(p.cena)});
    }
    // Each row's values of the order's columns (texts without their trailing
    // spaces, which the database ignores when it compares them).
    static std::string Krotka(const std::vector<Variant>& v)
    {
        // The key is not part of the text, so rows equal in all the ordered columns look the same
        // and may come in either order without failing the comparison. NULL is written out to keep
        // it apart from an empty text.
        std::string out;
        for (const Variant& x : v)
            out += (x.IsNull() ? std::string("(null)") : TrimRight(x.AsString())) + "|";
        return out;
    }
    // The list's rows in the order's columns, and the same rows as the
    // database sorts them.
    std::pair<Rows, Rows> Porownanie(const std::string& porzadek, const std::vector<std::string>& kolumny)
    {
        // No unit is given, so the list covers all three. The non-zero condition is enough to have
        // it opened.
        TQelOpenDataObject w;
        w.FieldByName("NiezeroweWykazuStanow").SetAsBoolean(true);
        // An empty order is not passed on at all, which leaves the list to use its own.
        if (!porzadek.empty())
            w.FieldByName("PorzadekWykazuStanow").SetAsString(porzadek);
        dm_->WykazStanowOtworz(w);
        Rows lista;
        TQelClientDataSet& ds = dm_->WykazStanow;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::vector<Variant> v;
            for (const std::string& k : kolumny)
                v.push_back(ds.FieldByName(k).Value());
            lista.push_back(Krotka(v));
        }
        std::string wybor;
        for (const std::string& k : kolumny)
            wybor += (wybor.empty() ? "" : ", ") + k;
        Rows baza;
        Transaction t(db_->Db(), {TransactionMode::ReadOnly});
        // The sorting is done in the inner query because the order's texts use the aliases WM, ZK,
        // ID and PR, which exist only there. The outer query then picks the columns by the names
        // the list uses. The left joins keep batch 209, which has no product.
        Statement st(t, "SELECT " + wybor + " FROM (SELECT WM.*, ZK.NAZWA AS NAZWAZAKLADU, ID.NAZWA, ID.SYMBOL, "
                                            "PR.NAZWA_HANDLOWA FROM WMAGAZYNIE WM JOIN ZAKLADY ZK ON ZK.KLUCZ = "
                                            "WM.ZAKLAD LEFT JOIN INDEKS ID ON ID.KLUCZ = WM.MATERIAL LEFT JOIN "
                                            "PRODUKTY PR ON PR.KLUCZ = WM.PRODUKT WHERE WM.ILOSC > 0.00001 ORDER BY " +
                                            (porzadek.empty() ? std::string("PR.NAZWA_HANDLOWA, WM.DATA_WAZNOSCI, "
                                                                            "WM.CENA")
                                                              : porzadek) +
                                            ")");
        ResultSet rs = st.Open();
        while (rs.Next()) {
            std::vector<Variant> v;
            for (std::size_t i = 0; i < kolumny.size(); ++i)
                v.push_back(rs.Value(static_cast<unsigned>(i)));
            baza.push_back(Krotka(v));
        }
        return {lista, baza};
    }
};

struct OrderCase {
    const char* name;
    const char* porzadek;   // empty: the list's own order
    // These have to be the columns of the order, under the list's field names. A column outside
    // the order could differ between tied rows and fail the test for no reason.
    std::vector<std::string> kolumny;
};

class PorzadkiListy : public PorzadekListy, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(PorzadkiListy, RowsComeInTheDatabasesOrder)
{
    Partie();
    const auto [lista, baza] = Porownanie(GetParam().porzadek, GetParam().kolumny);
    // Two empty results would compare as equal, so the number of rows is checked first, and the
    // test stops here if it is wrong.
    ASSERT_EQ(baza.size(), 12u);
    EXPECT_EQ(lista, baza);
}

// Orders by a single column leave ties, such as three batches expiring on 2026-01-31, and there
// the comparison of column values alone matters. The key has no ties and fixes the whole sequence.
INSTANTIATE_TEST_SUITE_P(
    Stany, PorzadkiListy,
    ::testing::Values(OrderCase{"Default", "", {"NAZWA_HANDLOWA", "DATA_WAZNOSCI", "CENA"}},
                      OrderCase{"Expiry", "WM.DATA_WAZNOSCI", {"DATA_WAZNOSCI"}},
                      OrderCase{"UnitThenExpiry", "ZK.NAZWA, WM.DATA_WAZNOSCI", {"NAZWAZAKLADU", "DATA_WAZNOSCI"}},
                      OrderCase{"MaterialThenExpiry", "ID.NAZWA, WM.DATA_WAZNOSCI", {"NAZWA", "DATA_WAZNOSCI"}},
                      OrderCase{"SymbolThenExpiry", "ID.SYMBOL, WM.DATA_WAZNOSCI", {"SYMBOL", "DATA_WAZNOSCI"}},
                      OrderCase{"TradeName", "PR.NAZWA_HANDLOWA", {"NAZWA_HANDLOWA"}},
                      OrderCase{"Series", "WM.SERIA", {"SERIA"}},
                      OrderCase{"Key", "WM.KLUCZ", {"KLUCZ"}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

// The default order spelled out, so that a wrong tie-break shows as well as
// a wrong byte order.
TEST_F(PorzadekListy, DefaultOrderByTradeNameExpiryAndPrice)
{
    Partie();
    TQelOpenDataObject w;
    w.FieldByName("NiezeroweWykazuStanow").SetAsBoolean(true);
    dm_->WykazStanowOtworz(w);
    // Rows without a trade name come first, and 208 precedes 209 because it has no expiry either.
    // Capitals come before small letters and Polish letters last: Aspiryna, Zel, aspiryna, zel,
    // Ąb, żel. The Aspiryna batches share an expiry, so their prices 4, 4.5 and 5 give 205, 212,
    // 206. Among the żel batches 211 expires first, then price 1 puts 210 before 201.
    EXPECT_EQ(Wiersze(),
              (Rows{"208", "209", "205", "212", "206", "202", "207", "203", "204", "211", "210", "201"}));
}

// Under a collation that is not the bytes' order the database sorts the list
// itself.
TEST_F(PorzadekListy, AnotherCollationLeavesTheOrderToTheDatabase)
{
    // With case ignored, Aspiryna and aspiryna tie and expiry decides, so 207 from 2023 goes ahead
    // of 205, 212 and 206 from 2026. Sorting by bytes would put it after them, so a list still
    // sorted that way fails here.
    Exec("CREATE DOMAIN NAZWA_BEZ_WIELKOSCI AS VARCHAR(200) CHARACTER SET UTF8 COLLATE UNICODE_CI");
    Exec("ALTER TABLE PRODUKTY ALTER COLUMN NAZWA_HANDLOWA TYPE NAZWA_BEZ_WIELKOSCI");
    // The rows are added after the column has its new collation, and the list is opened after
    // that, so it has to go by the collation in force at that moment.
    Partie();
    const auto [lista, baza] = Porownanie("", {"NAZWA_HANDLOWA", "DATA_WAZNOSCI", "CENA"});
    ASSERT_EQ(baza.size(), 12u);
    EXPECT_EQ(lista, baza);
}
