// The laboratory's order-row lists on a database made by the updater's
// scripts: closing a finished order, the rows to send (scheme, delay,
// cancellations, conversion lines), the list by filter and its refusals,
// performed tests with the ordering firm's contract price, the buffer; and
// the NFZ installation data of the invoice writers.
#include "DaneInstalacjiNFZ.h"
#include "dLaboratorium.h"

#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelSqlCheck.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Checks the order-row lists of the laboratory module, and the NFZ installation data, against rows
// stored by each test. The fixture's Order and Row describe what to store, StoredOrder and
// StoredRow write it, and the module's list methods then fill datasets that the module owns.
// Listed reduces such a dataset to "order/procedure" texts for comparison. Time comes from clock_,
// which the module asks through a callback, so a delay can be tested by moving the clock. Opening
// a list again replaces the contents of the same dataset, so references to it stay usable from one
// call to the next.
TDateTime Day(int y, int m, int d, int h = 0, int mi = 0) { return EncodeDate(y, m, d) + (h * 60 + mi) / 1440.0; }

// Holds one laboratory (10), an ordering clinic (30), two patients, a doctor, a firm and three
// procedures. Tests add orders and rows to these and rely on the keys given here.
class LaboratoriumWykazy : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        // Texts for the state and urgency codes: a row stored with state W and an order with
        // urgency C are later expected to read "Wykonane" and "CITO".
        params_.SetParamText("[StanZlecenia]\r\nD=Do wykonania\r\nW=Wykonane\r\n"
                             "[PilnoscZlecenia]\r\nC=CITO\r\nR=Rutynowe\r\n");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, AKTYWNY, MODULOBSLUGI) VALUES (10, 'Laboratorium', 'L', 'T', 'T')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, IDENT) VALUES (30, 'Poradnia', 'R', 'POR1')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE, PESEL, ADRMIEJSCOWOSC, ADRULICA, ADRDOM, ADRLOKAL, "
             "ADRKODPOCZTOWY) VALUES (1, 'Kowalski', 'Jan', '80010112345', 'Opole', 'Ozimska', '5', '2', '45-001')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (2, 'Nowak', 'Anna')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (5, 'Lis', 'Ewa', 'LE')");
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (7, 'Przychodnia Zachód')");
        Procedure(100, "Morfologia", "MORF", "ALAB", "");
        // The only procedure with two schemes in its import list and with conversion lines. The
        // line "BLAB=glukoza" gives the symbol the laboratory BLAB uses for GLU; there is no line
        // for ALAB, and one test depends on that.
        Procedure(101, "Glukoza", "GLU", "ALAB;BLAB", "BLAB=glukoza\r\nCLAB=GLU1");
        Procedure(102, "Lipidogram", "LIP", "BLAB", "");
        clock_ = Day(2026, 3, 10, 12, 0);
        dm_ = Module();
    }
    void TearDown() override { dm_.reset(); }

    std::unique_ptr<TdmLaboratorium> Module()
    {
        LaboratoriumContext c;
        c.Params = &params_;
        c.OpenWithCondition = qel::test::OpenWithSavedCondition;
        // The callback reads clock_ at each call rather than keeping a copy, so a test can move
        // the time without building a new module. It captures the fixture, so the module must not
        // outlive it.
        c.CzasSerwera = [this] { return clock_; };
        return std::make_unique<TdmLaboratorium>(*system_, c);
    }

    // Import is the list of schemes, separated by semicolons, and uwagi holds the conversion
    // lines; empty conversion lines are stored as NULL.
    void Procedure(int klucz, const char* nazwa, const char* symbol, const char* import, const char* uwagi)
    {
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, SYMBOL, TYP, PUNKTY) VALUES (?, ?, ?, 'L', 3)",
             {Variant(klucz), Variant(nazwa), Variant(symbol)});
        Exec("INSERT INTO PROCEDURYZAKLADU (ZAKLAD, PROCEDURA, STATUS, IMPORT, UWAGI) VALUES (10, ?, 'A', ?, ?)",
             {Variant(klucz), Variant(import), *uwagi ? Variant(uwagi) : Variant()});
    }

    // Filled by position in the tests, so the order of the members matters. An empty scheme, a
    // firm of 0 and a change time of 0 are stored as NULL.
    struct Order {
        int klucz;
        int pacjent = 1;
        const char* eksport = "";
        int firma = 0;
        TDateTime zmieniano = 0;
        const char* stan = "D";
        const char* pilnosc = "C";
    };
    void StoredOrder(const Order& o)
    {
        // The ordering clinic 30 and person 5 are fixed, which is where the expected "POR1" and
        // "LE" come from. The bar code is derived from the key: order 1 gets "K1".
        Exec("INSERT INTO ZLECENIA (KLUCZ, PACJENT, POBYT, TYP, STAN, DATA, EKSPORT, ZLC_FIRMA, ZLC_ZAKLAD, ZLC_OSOBA, "
             "PILNOSC, KODKRESKOWY, UTWORZONO, ZMIENIANO) VALUES (?, ?, 1, 'L', ?, ?, ?, ?, 30, 5, ?, ?, ?, ?)",
             {Variant(o.klucz), Variant(o.pacjent), Variant(o.stan), Variant::FromDateTime(Day(2026, 3, 1)),
              *o.eksport ? Variant(o.eksport) : Variant(), o.firma ? Variant(o.firma) : Variant(),
              Variant(o.pilnosc), Variant("K" + std::to_string(o.klucz)), Variant::FromDateTime(Day(2026, 3, 1)),
              o.zmieniano ? Variant::FromDateTime(o.zmieniano) : Variant()});
    }

    // Also filled by position: a member added anywhere but at the end would shift the values in
    // the tests. The patient has to be given by hand to match the order's, as nothing here copies
    // it.
    struct Row {
        int zlecenie;
        int procedura = 100;
        const char* stan = "D";
        bool wyslano = false;
        const char* anulowane = "";
        bool awyslano = false;
        TDateTime zmieniano = 0;
        TDateTime przData = 0;
        TDateTime wykData = 0;
        int pacjent = 1;
        int zewnetrzne = 0;
    };
    void StoredRow(const Row& r)
    {
        // Year and laboratory are fixed, so this counter is what gives each row a number of its
        // own.
        ++numer_;
        // The two sent flags become fixed dates, 2 March for the row and 3 March for its
        // cancellation, or NULL. A missing collection date falls back to 1 March, but a missing
        // completion date stays NULL.
        Exec("INSERT INTO ZLECENIAPRACLAB (ROK, ZAKLAD, NUMER, PACJENT, POBYT, ZLECENIE, PROCEDURA, STAN, WYSLANO, "
             "ANULOWANE, AWYSLANO, UTWORZONO, ZMIENIANO, PRZ_DATA, WYK_DATA, ZLEC_ZEWNETRZNE) "
             "VALUES (2026, 11, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {Variant(numer_), Variant(r.pacjent), Variant(r.zlecenie), Variant(r.procedura), Variant(r.stan),
              r.wyslano ? Variant::FromDateTime(Day(2026, 3, 2)) : Variant(),
              *r.anulowane ? Variant(r.anulowane) : Variant(),
              r.awyslano ? Variant::FromDateTime(Day(2026, 3, 3)) : Variant(), Variant::FromDateTime(Day(2026, 3, 1)),
              r.zmieniano ? Variant::FromDateTime(r.zmieniano) : Variant(),
              Variant::FromDateTime(r.przData ? r.przData : Day(2026, 3, 1)),
              r.wykData ? Variant::FromDateTime(r.wykData) : Variant(), Variant(r.zewnetrzne)});
    }

    // Leaves the dataset past its last row, so a caller that wants to read fields must call First
    // again. The set drops sequence and repeats: it tells which rows are listed, not how many or
    // in what order.
    std::set<std::string> Listed(TQelClientDataSet& ds)
    {
        std::set<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.insert(std::to_string(ds.FieldByName("ZLECENIE").AsInteger()) + "/" +
                       std::to_string(ds.FieldByName("PROCEDURA").AsInteger()));
        return out;
    }

    TQelParamList params_;
    std::unique_ptr<TdmLaboratorium> dm_;
    TDateTime clock_ = 0;
    int numer_ = 0;
};

} // namespace

TEST_F(LaboratoriumWykazy, ClosesAnOrderOnlyWhenNoRowWaits)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        const char* expected;
    };
    // The order closes as W if at least one row is done and none waits, and as R if all were given
    // up. A cancelled row in state D still waits until its cancellation has been sent; after that
    // it no longer counts.
    const Case cases[] = {
        {"all done, one W", {{900, 100, "W"}, {900, 101, "R"}}, "W"},
        {"all given up", {{900, 100, "R"}, {900, 101, "R"}}, "R"},
        {"one still to do", {{900, 100, "W"}, {900, 101, "D"}}, "D"},
        {"one in progress", {{900, 100, "W"}, {900, 101, "O"}}, "D"},
        {"cancelled, cancellation not sent", {{900, 100, "W"}, {900, 101, "D", true, "T", false}}, "D"},
        {"cancelled, cancellation sent", {{900, 100, "W"}, {900, 101, "D", true, "T", true}}, "W"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases reuse order 900, so the rows of the previous case are removed first, then the
        // order itself.
        Exec("DELETE FROM ZLECENIAPRACLAB");
        Exec("DELETE FROM ZLECENIA");
        StoredOrder({900});
        for (const Row& r : c.rows)
            StoredRow(r);
        dm_->ZakonczenieZlecenia(900, Day(2026, 3, 5, 14));
        EXPECT_EQ(Value("SELECT STAN FROM ZLECENIA WHERE KLUCZ = 900").AsString(), c.expected);
        // A closed order takes the completion time passed in; one that stays open must not get
        // any.
        if (std::string(c.expected) != "D")
            EXPECT_EQ(Value("SELECT WYK_DATA FROM ZLECENIA WHERE KLUCZ = 900").AsDateTime(), Day(2026, 3, 5, 14));
        else
            EXPECT_TRUE(Value("SELECT WYK_DATA FROM ZLECENIA WHERE KLUCZ = 900").IsNull());
    }
}

TEST_F(LaboratoriumWykazy, RowsToSendFollowSchemeCancellationAndDelay)
{
    StoredOrder({1, 1, "ALAB"});
    StoredOrder({2, 1, ""});          // no scheme on the order: the procedure's import list decides
    StoredOrder({3, 2, "BLAB"});
    StoredRow({1, 100});                              // to send
    StoredRow({1, 101, "D", true});                   // already sent
    // Listed although it was sent before, because the cancellation itself still has to go out. It
    // also shows that the order's scheme outranks the import list: procedure 102 names just BLAB.
    StoredRow({1, 102, "D", true, "T", false});       // cancelled after sending, cancellation not sent
    StoredRow({2, 101});                              // import list "ALAB;BLAB"
    StoredRow({2, 102});                              // import list "BLAB" only
    // Left out although the import list of procedure 100 names ALAB, again because the order's own
    // scheme decides.
    StoredRow({3, 100, "D", false, "", false, 0, 0, 0, 2});   // another scheme
    StoredRow({2, 100, "W"});                         // done: never sent again
    // None of these rows or orders has a change time, so the delay of 5 minutes holds nothing
    // back.
    dm_->ZleceniaDoWysylki("ALAB", 5);
    EXPECT_EQ(Listed(dm_->WykazZlecenPracLab), (std::set<std::string>{"1/100", "1/102", "2/101"}));
}

TEST_F(LaboratoriumWykazy, ARowChangedLatelyWaitsForTheDelay)
{
    StoredOrder({1, 1, "ALAB"});
    StoredRow({1, 100, "D", false, "", false, Day(2026, 3, 10, 11, 58)});   // changed 2 minutes ago
    // Here the change time is on the order and not on its row; it must hold the row back all the
    // same.
    StoredOrder({4, 1, "ALAB", 0, Day(2026, 3, 10, 11, 59)});               // order changed 1 minute ago
    StoredRow({4, 100});
    dm_->ZleceniaDoWysylki("ALAB", 5);
    EXPECT_TRUE(Listed(dm_->WykazZlecenPracLab).empty());
    // Thirty seconds after 12:03, when the row changed at 11:58 is past its 5 minutes. Order 4,
    // changed at 11:59, has to wait until 12:04.
    clock_ = Day(2026, 3, 10, 12, 3) + 30.0 / 86400;
    dm_->ZleceniaDoWysylki("ALAB", 5);
    EXPECT_EQ(Listed(dm_->WykazZlecenPracLab), (std::set<std::string>{"1/100"}));
    clock_ = Day(2026, 3, 10, 12, 4) + 30.0 / 86400;
    dm_->ZleceniaDoWysylki("ALAB", 5);
    EXPECT_EQ(Listed(dm_->WykazZlecenPracLab), (std::set<std::string>{"1/100", "4/100"}));
}

TEST_F(LaboratoriumWykazy, RowsOfOneOrderBySymbolOrConversionLine)
{
    StoredOrder({1});
    // Rows 100 and 101 share the outside order number 77, so the symbol has to tell them apart;
    // row 102 differs in the number as well.
    StoredRow({1, 100, "D", false, "", false, 0, 0, 0, 1, 77});
    StoredRow({1, 101, "D", false, "", false, 0, 0, 0, 1, 77});
    StoredRow({1, 102, "D", false, "", false, 0, 0, 0, 1, 78});
    dm_->ZleceniaDoWysylki(1, 1, 1, 77, "GLU");
    EXPECT_EQ(Listed(dm_->WykazZlecenPracLab), (std::set<std::string>{"1/101"}));
    dm_->ZleceniaDoWysylki(1, 2, 1, 77, "GLU");   // another stay
    EXPECT_TRUE(Listed(dm_->WykazZlecenPracLab).empty());
    // The outside laboratory's own symbol, any letter case; the stay not used.
    dm_->ZleceniaDoWysylki(1, 2, 1, 77, "GLUKOZA", "blab");
    EXPECT_EQ(Listed(dm_->WykazZlecenPracLab), (std::set<std::string>{"1/101"}));
    // Nothing is found although ALAB is in the import list of 101: its conversion lines have no
    // entry for ALAB.
    dm_->ZleceniaDoWysylki(1, 2, 1, 77, "glukoza", "ALAB");
    EXPECT_TRUE(Listed(dm_->WykazZlecenPracLab).empty());
}

TEST_F(LaboratoriumWykazy, ListByFilterWithTextsAndRefusals)
{
    StoredOrder({1, 1, "", 7});
    StoredOrder({2, 2});
    StoredRow({1, 100, "W", false, "", false, 0, Day(2026, 3, 1, 8), Day(2026, 3, 4, 10)});
    StoredRow({1, 101, "D", false, "", false, 0, Day(2026, 3, 3, 23, 30)});
    StoredRow({2, 100, "D", false, "", false, 0, Day(2026, 3, 4, 0, 10), 0, 2});
    TQelOpenDataObject o;
    // The times in the range are ignored. The row of 1 March 08:00 lies before the given start and
    // that of 3 March 23:30 after the given end, yet both are listed; 4 March 00:10 falls on the
    // next day and is not.
    o.FieldByName("data_pocz").SetAsDateTime(Day(2026, 3, 1, 15));
    o.FieldByName("data_kon").SetAsDateTime(Day(2026, 3, 3, 1));
    dm_->WykazZlecenOtworz(o);
    auto& ds = dm_->WykazZlecenPracLab;
    EXPECT_EQ(Listed(ds), (std::set<std::string>{"1/100", "1/101"}));
    // Listed left the cursor at the end, so go back before reading fields.
    ds.First();
    EXPECT_EQ(ds.FieldByName("PROCEDURA").AsInteger(), 100);   // by the date taken
    EXPECT_EQ(ds.FieldByName("NazwImie").AsString(), "Kowalski Jan");
    EXPECT_EQ(ds.FieldByName("AdrUlDomLokal").AsString(), "Ozimska 5 m. 2");
    EXPECT_EQ(ds.FieldByName("OpisPilnosci").AsString(), "CITO");
    EXPECT_EQ(ds.FieldByName("OpisStanu").AsString(), "Wykonane");
    EXPECT_EQ(ds.FieldByName("ZLC_OSOBYSYMBOL").AsString(), "LE");
    EXPECT_EQ(ds.FieldByName("ZLC_IDENTZAKLADU").AsString(), "POR1");
    EXPECT_EQ(ds.FieldByName("KODKRESKOWY").AsString(), "K1");

    // The same filter object is changed step by step, so each setting lasts until it is
    // overwritten. With 1 here the range applies to the completion date, which order 2 and the
    // second row of order 1 do not have.
    o.FieldByName("ZRodzajOkresu").SetAsInteger(1);   // by the date done
    o.FieldByName("data_pocz").SetAsDateTime(Day(2026, 3, 4));
    o.FieldByName("data_kon").SetAsDateTime(Day(2026, 3, 4));
    dm_->WykazZlecenOtworz(o);
    EXPECT_EQ(Listed(ds), (std::set<std::string>{"1/100"}));

    o.FieldByName("ZRodzajOkresu").SetAsInteger(0);
    o.FieldByName("data_pocz").SetAsDateTime(Day(2026, 3, 1));
    o.FieldByName("data_kon").SetAsDateTime(Day(2026, 3, 31));
    o.FieldByName("Pacjent").SetAsInteger(2);
    dm_->WykazZlecenOtworz(o);
    EXPECT_EQ(Listed(ds), (std::set<std::string>{"2/100"}));
    // Patient 0 means no limit by patient.
    o.FieldByName("Pacjent").SetAsInteger(0);
    // The condition names a parameter and its value travels separately as "P=101".
    o.FieldByName("Sql").SetAsString("PROCEDURA = :P");
    o.FieldByName("SqlParams").SetAsString("P=101");
    dm_->WykazZlecenOtworz(o);
    EXPECT_EQ(Listed(ds), (std::set<std::string>{"1/101"}));

    // Zero dates select nothing.
    TQelOpenDataObject pusty;
    dm_->WykazZlecenOtworz(pusty);
    EXPECT_TRUE(ds.IsEmpty());

    o.FieldByName("Sql").SetAsString("1 = 1; DELETE FROM ZLECENIA");
    EXPECT_ANY_THROW(dm_->WykazZlecenOtworz(o));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM ZLECENIA").AsInteger(), 2);
    // The refused condition has to be cleared first, or the next calls could fail because of it
    // and not because of the sort text.
    o.FieldByName("Sql").SetAsString("");
    // A second statement, a subquery, a direction that is neither ASC nor DESC, and a column the
    // list does not accept for sorting.
    for (const char* bad : {"ZP.PRZ_DATA; DELETE FROM ZLECENIA", "(SELECT 1 FROM RDB$DATABASE)", "PC.NAZWISKO UP",
                            "H.DATA"}) {
        o.FieldByName("Order").SetAsString(bad);
        try {
            dm_->WykazZlecenOtworz(o);
            ADD_FAILURE() << bad;
        } catch (const Error& e) {
            // The message must repeat the refused text unchanged, which is why the exception is
            // caught and not just expected.
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolona kolejność sortowania: ") + bad);
        }
    }
    // Letter case in column names and direction does not matter. Descending surnames put Nowak
    // before Kowalski.
    o.FieldByName("Order").SetAsString("pc.nazwisko desc, ZP.Prz_data");
    dm_->WykazZlecenOtworz(o);
    ds.First();
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Nowak");
}

TEST_F(LaboratoriumWykazy, PerformedTestsCarryTheContractPriceOfTheirDay)
{
    // Price item 40 holds procedure 100; the firm's contract has a version
    // to the end of June at 12.50 and one from July at 15.
    Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (40, 100, 'R')");
    Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ, DATA_KON) VALUES (1, 1, 7, '2026-01-01', "
         "'2026-06-30')");
    Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (1, 2, 7, '2026-07-01')");
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, CENA, PAKIETY) VALUES (1, 1, 40, ' ', 12.5, ' ')");
    Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, CENA, PAKIETY) VALUES (1, 2, 40, ' ', 15, ' ')");
    StoredOrder({1, 1, "", 7});
    // An order without a firm has no contract, so its price is expected as 0.
    StoredOrder({2, 2, "", 0});
    StoredOrder({3, 1, "", 7});
    // Done on the last day of the first contract version, so 12.50 applies; the row of order 3,
    // done one day later, falls under the second version at 15.
    StoredRow({1, 100, "W", false, "", false, 0, 0, Day(2026, 6, 30, 9)});
    StoredRow({2, 100, "W", false, "", false, 0, 0, Day(2026, 6, 30, 9), 2});
    StoredRow({3, 100, "W", false, "", false, 0, 0, Day(2026, 7, 1, 9)});
    int klucz = 0;
    // Stores a result together with its measurement. Both get the same new key, and the
    // measurement points to the result through HISTORIA.
    auto result = [&](int zlecenie, int pacjent, TDateTime data, const char* komLab, const char* labOk,
                      const char* eksport) {
        ++klucz;
        Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, ZLECENIE, DATA, TYP, RODZAJ, PROCEDURA, KOM_LAB, LAB_OK) "
             "VALUES (?, ?, 10, ?, ?, 'L', 'W', 100, ?, ?)",
             {Variant(klucz), Variant(pacjent), Variant(zlecenie), Variant::FromDateTime(data), Variant(komLab),
              Variant(labOk)});
        Exec("INSERT INTO POMIARYLABOR (KLUCZ, ZAKLAD, PACJENT, ZLECENIE, PROCEDURA, HISTORIA, EKSPORT) "
             "VALUES (?, 11, ?, ?, 100, ?, ?)",
             {Variant(klucz), Variant(pacjent), Variant(zlecenie), Variant(klucz), Variant(eksport)});
    };
    // The scheme is in lower case on purpose: the filter "ALAB" further down must still find it.
    result(1, 1, Day(2026, 6, 30, 16), "N", "T", "alab");
    // Order 2 has both flags the other way round from orders 1 and 3, so each of the flag filters
    // splits the three orders into the same two groups.
    result(2, 2, Day(2026, 6, 30, 16), "T", "N", "BLAB");
    result(3, 1, Day(2026, 7, 1, 16), "N", "T", "ALAB");
    // A result of another kind is not a performed test.
    Exec("INSERT INTO HISTORIA (KLUCZ, PACJENT, ZAKLAD, ZLECENIE, DATA, TYP, RODZAJ, PROCEDURA) "
         "VALUES (99, 1, 10, 1, '2026-06-30', 'L', 'Z', 100)");

    TQelOpenDataObject o;
    o.FieldByName("data_pocz").SetAsDateTime(Day(2026, 1, 1));
    o.FieldByName("data_kon").SetAsDateTime(Day(2026, 12, 31));
    o.FieldByName("Pdata_pocz").SetAsDateTime(Day(2026, 1, 1));
    o.FieldByName("Pdata_kon").SetAsDateTime(Day(2026, 12, 31));
    dm_->WykonaneBadaniaLabOtworz(o);
    auto& ds = dm_->WykonaneBadaniaLab;
    std::vector<double> ceny;
    for (ds.First(); !ds.Eof(); ds.Next())
        ceny.push_back(ds.FieldByName("CenaFirmy").AsFloat());
    // Compared as a sequence, so the listing order of the three rows is checked along with their
    // prices.
    EXPECT_EQ(ceny, (std::vector<double>{12.5, 0.0, 15.0}));

    struct Filter {
        const char* field;
        std::int64_t number;
        const char* text;
        std::set<std::string> expected;
    };
    const Filter filters[] = {
        {"Bledy", 1, "", {"1/100", "3/100"}},
        {"Bledy", 2, "", {"2/100"}},
        {"SaWyniki", 1, "", {"1/100", "3/100"}},
        {"SaWyniki", 2, "", {"2/100"}},
        {"SchematLab", 0, "ALAB", {"1/100", "3/100"}},
        {"Pacjent", 2, "", {"2/100"}},
    };
    for (const Filter& f : filters) {
        SCOPED_TRACE(f.field);
        TQelOpenDataObject w;
        // Each case starts from a fresh copy of the two date ranges, so the filters do not add up.
        w.Copy(o);
        if (*f.text)
            w.FieldByName(f.field).SetAsString(f.text);
        else
            w.FieldByName(f.field).SetAsInteger(f.number);
        dm_->WykonaneBadaniaLabOtworz(w);
        EXPECT_EQ(Listed(ds), f.expected);
    }
    // The end is given as midnight, but the tests of 30 June, done at 09:00 with results at 16:00,
    // are still included.
    o.FieldByName("Pdata_kon").SetAsDateTime(Day(2026, 6, 30));   // the whole last day counts
    dm_->WykonaneBadaniaLabOtworz(o);
    EXPECT_EQ(Listed(ds), (std::set<std::string>{"1/100", "2/100"}));
}

TEST_F(LaboratoriumWykazy, TheBufferKeepsCopiesOfChosenRows)
{
    StoredOrder({1});
    StoredRow({1, 100});
    StoredRow({1, 101});
    // Opens the buffer as well as emptying it: it is active and has no rows before anything has
    // been copied.
    dm_->WyczyscBufor();
    EXPECT_TRUE(dm_->BuforZlecen.Active());
    EXPECT_TRUE(dm_->BuforZlecen.IsEmpty());
    // Narrows the list to a single row, the one then copied. The outside number 0 matches the
    // default that StoredRow writes.
    dm_->ZleceniaDoWysylki(1, 1, 1, 0, "GLU");
    dm_->ZlecenieDoBufora();
    // With the source list closed, the values read below must come from the buffer's own copy,
    // including the patient and procedure texts.
    dm_->WykazZlecenPracLab.Close();
    auto& b = dm_->BuforZlecen;
    EXPECT_EQ(b.RecordCount(), 1);
    EXPECT_EQ(b.FieldByName("PROCEDURA").AsInteger(), 101);
    EXPECT_EQ(b.FieldByName("NAZWA_PROCEDURY").AsString(), "Glukoza");
    EXPECT_EQ(b.FieldByName("NazwImie").AsString(), "Kowalski Jan");
    dm_->WyczyscBufor();
    EXPECT_TRUE(b.IsEmpty());
}

TEST_F(LaboratoriumWykazy, NfzInstallationDataOverTheDefaults)
{
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ, KORMAIL) VALUES (1, 'Szpital', 'KS-1', 'nfz@szpital.pl')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, KOD_SWIADCZ, KORMAIL) VALUES (2, 'Filia', 'KS-2', 'filia@szpital.pl')");
    Exec("INSERT INTO FIRMY (KLUCZ, NAZWA) VALUES (3, 'Filia bez poczty')");
    // Has its own provider code, which must win over KS-2 of its owner, firm 2. It has no mail
    // address of its own, so that comes from the owner.
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, NUMER, DLUGI_NUMER, KOD_SWIADCZ, WLASCICIEL) "
         "VALUES (1, '07', '12', '000012', 'KS-9', 2)");
    Exec("INSERT INTO INSTALACJE_NFZ (KLUCZ, ODDZIAL, WLASCICIEL) VALUES (2, '11', 3)");
    TQelParamList zmienne;
    // The defaults: branch and numbers are given directly, while code and mail come from the firm
    // with key 1.
    zmienne.SetParamText("[Domyslne]\r\nKCh=06\r\n[Firma]\r\nKlucz=1\r\nInstalacjaRUM=1\r\nInstalacjaRUMDlugi=0001\r\n");
    // The provider is handed back through FreeProvider by the deleter and not deleted directly. It
    // is declared before the dataset that uses it, so it is destroyed later.
    std::unique_ptr<TQelSqlProvider, std::function<void(TQelSqlProvider*)>> provider(
        system_->NewProvider(), [this](TQelSqlProvider* p) { system_->FreeProvider(p); });
    TQelClientDataSet q;
    q.SetProvider(provider.get());
    struct Case {
        std::int64_t instalacja;
        DaneInstalacji expected;
    };
    // Installation 0 stands for none, and 5 has no row; both give the defaults. Once a row is
    // found, its branch and numbers are taken even when empty, but an empty code or mail falls
    // back to firm 1.
    const Case cases[] = {
        {0, {"06", "1", "0001", "KS-1", "nfz@szpital.pl"}},
        {1, {"07", "12", "000012", "KS-9", "filia@szpital.pl"}},
        {2, {"11", "", "", "KS-1", "nfz@szpital.pl"}},   // empty numbers stand, no code or mail: defaults
        {5, {"06", "1", "0001", "KS-1", "nfz@szpital.pl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instalacja);
        const DaneInstalacji d = DaneInstalacjiNFZ(q, &zmienne, c.instalacja);
        EXPECT_EQ(d.Oddzial, c.expected.Oddzial);
        EXPECT_EQ(d.Numer, c.expected.Numer);
        EXPECT_EQ(d.DlugiNumer, c.expected.DlugiNumer);
        EXPECT_EQ(d.KodSwiadcz, c.expected.KodSwiadcz);
        EXPECT_EQ(d.KorMail, c.expected.KorMail);
    }
    // Without variables nor an owner firm everything is empty.
    const DaneInstalacji pusto = DaneInstalacjiNFZ(q, nullptr, 0);
    EXPECT_TRUE(pusto.Oddzial.empty() && pusto.KodSwiadcz.empty() && pusto.KorMail.empty());
    // Detaches the dataset before the provider is given back at the end of the test.
    q.SetProvider(nullptr);
}
