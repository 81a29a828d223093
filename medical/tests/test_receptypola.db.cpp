// Prescription lists and calculated fields on a database made by the
// updater's scripts: the issuer and doctor codes, the pool figures, the
// header and item status texts, and the patient lists.
#include "ReceptyPola.h"
#include "dRecepty.h"

#include "QelDateTime.h"
#include "QelIdentyfikatory.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

using namespace qel;

namespace {

// The 7-9-1-3 weighted digit sum, written here apart from the code under test.
char CheckDigit(const std::string& digits)
{
    // The weights repeat after four digits. For "0123" the sum is 0*7 + 1*9 + 2*1 + 3*3 = 20, so
    // the check digit is '0'.
    static const int weights[] = {7, 9, 1, 3};
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += (digits[i] - '0') * weights[i % 4];
    return static_cast<char>('0' + sum % 10);
}

// Fixture with one firm, unit, doctor and patient. The keys of the unit, doctor and patient (5, 7
// and 1) are written again in the SQL of Header, so a change in SetUp must be made there too. A
// test adds its rows first and opens the lists of dm_ afterwards, since the calculated fields are
// read from the opened datasets.
class ReceptyPolaTest : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        Exec("INSERT INTO FIRMY (KLUCZ, NAZWA, REGON) VALUES (4, 'Przychodnia', '123456785')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, GRUPA, FIRMA) VALUES (5, 'Poradnia ogólna', 'R', 4)");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, PESEL, SYMBOL, SPECJALNOSC) VALUES "
             "(7, 'Lis', 'Ewa', '70010100007', 'L-12x3', 'internista')");
        Exec("INSERT INTO PACJENCI (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Kowalski', 'Jan')");
        ReceptyContext c;
        // The context takes the address of formats_, which is a member of the fixture and so
        // outlives this local context.
        c.Formats = &formats_;
        dm_ = std::make_unique<TdmRecepty>(*system_, c);
    }
    // Drops the module while system_ and formats_, which it was built on, still exist.
    void TearDown() override { dm_.reset(); }

    // Adds one prescription header; klucz serves as both KLUCZ and LP. extraCols is glued to the
    // column list, so it must begin with ", " and name as many columns as extra has values, in the
    // same order. A pobyt of 0 makes a header without a stay.
    void Header(int klucz, const char* data, const char* extraCols = "", std::vector<Variant> extra = {},
                int pobyt = 10)
    {
        std::vector<Variant> v = {Variant(klucz), Variant(pobyt), Variant(klucz), Variant(data)};
        std::string marks;
        for (std::size_t i = 0; i < extra.size(); ++i)
            marks += ", ?";
        v.insert(v.end(), extra.begin(), extra.end());
        Exec(std::string("INSERT INTO NAGLOWEKRECEPTY (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, LEKARZ, LP, "
                         "DATAWYSTAWIENIA") +
                 extraCols + ") VALUES (?, 1, ?, 5, 1, 7, ?, ?" + marks + ")",
             v);
    }
    // Adds one item to the header with key recepta, with the same rule for extraCols as in Header.
    // The item's own POBYT is 10 even when its header was given stay 0, as in PatientLists.
    void Item(int recepta, int pozycja, const char* extraCols = "", std::vector<Variant> extra = {})
    {
        std::vector<Variant> v = {Variant(recepta), Variant(pozycja)};
        std::string marks;
        for (std::size_t i = 0; i < extra.size(); ++i)
            marks += ", ?";
        v.insert(v.end(), extra.begin(), extra.end());
        Exec(std::string("INSERT INTO RECEPTY (RECEPTA, POZYCJA, POBYT") + extraCols + ") VALUES (?, ?, 10" + marks + ")",
             v);
    }
    // Reads from the current header row, so the header list must be open first.
    std::string H(const char* field) { return dm_->NaglowekRecepty.FieldByName(field).AsString(); }

    // This format shows in OpisDatyRealizacji ("2026-03-20"), while the insurance text and
    // RealizacjaDo are expected as day-month-year in spite of it.
    TQelParamList formats_{"[Display]\nDateFormat=yyyy-mm-dd\n"};
    std::unique_ptr<TdmRecepty> dm_;
};

} // namespace

// The codes are compared with strings put together here: the issuer code is "5", the nine REGON
// digits, "000", eight symbol digits, the date and a check digit, 1 + 9 + 3 + 8 + 8 + 1 = 30
// characters.
TEST(ReceptyKody, IssuerAndDoctorCodes)
{
    const TDateTime data = EncodeDate(2026, 3, 10);
    struct Row {
        const char* name;
        const char* regon;
        const char* symbol;
        const char* wystawca;   // before the check digit; "" : no codes
        const char* krotki;
        const char* lekarz;
    };
    // The symbol is cut to a different length in the two codes. From "9912345678" the issuer code
    // takes the last eight digits, 12345678, while the doctor code is "30" and the last seven,
    // 2345678. Shorter symbols are filled with zeros on the left: "L-12x3" gives 00000123 and
    // 0000123.
    const Row rows[] = {
        {"plain", "123456785", "1234567", "5123456785000012345672026031", "2123456785000", "301234567"},
        {"letters dropped", "123456785", "L-12x3", "5123456785000000001232026031", "2123456785000", "300000123"},
        {"long symbol keeps its last digits", "123456785", "9912345678", "5123456785000123456782026031",
         "2123456785000", "302345678"},
        {"14-digit REGON", "12345678512347", "1234567", "", "", ""},
        {"no symbol", "123456785", "  ", "", "", ""},
    };
    for (const Row& r : rows) {
        const KodyRecepty k = KodyWystawcy(r.regon, r.symbol, data);
        // With a REGON of the wrong length or a symbol without digits the three codes are empty
        // together; joining them lets one comparison check that.
        if (!r.wystawca[0]) {
            EXPECT_EQ(k.KodWystawcy + k.KodWystawcyKrotki + k.KodLekarza, "") << r.name;
            continue;
        }
        // The issuer code ends with the issue date "yyyymmdd" before its check digit.
        const std::string w = std::string(r.wystawca).substr(0, 21) + "20260310";
        EXPECT_EQ(k.KodWystawcy, w + CheckDigit(w)) << r.name;
        EXPECT_EQ(k.KodWystawcy.size(), 30u) << r.name;
        // For "2123456785000" the weighted sum is 235, so the short issuer code ends with 5.
        EXPECT_EQ(k.KodWystawcyKrotki, std::string(r.krotki) + CheckDigit(r.krotki)) << r.name;
        EXPECT_EQ(k.KodLekarza, std::string(r.lekarz) + CheckDigit(r.lekarz)) << r.name;
    }
    // Surrounding blanks are dropped before the check digit is counted, and an empty number stays
    // empty instead of becoming a lone "0".
    EXPECT_EQ(DokumentZKodem(" 0123 "), std::string("0123") + CheckDigit("0123"));
    EXPECT_EQ(DokumentZKodem(""), "");
}

TEST(ReceptyKody, ItemTexts)
{
    EXPECT_EQ(RealizacjaDo(EncodeDate(2026, 3, 10), EncodeDate(2026, 4, 1)), "Realizacja do 01-04-2027")
        << "from the later dispensing date";
    // A dispensing date of 0 means none, and the year then runs from the issue date.
    EXPECT_EQ(RealizacjaDo(EncodeDate(2026, 3, 10), 0), "Realizacja do 10-03-2027");
    // The three numbers are joined as P2W3R456, eight characters, and filled with 14 zeros on the
    // left to the fixed length of 22.
    EXPECT_EQ(P1Numer(2, 3, 456), "00000000000000P2W3R456");
    EXPECT_EQ(P1Numer(2, 3, 456).size(), 22u);
    // Lines of the text carry a leading dot that is not shown. An ingredient is name=amount=unit,
    // and an amount in words such as "ad 100" passes through unchanged. The result has no line
    // break at its end.
    EXPECT_EQ(OpisReceptury("[Dane]\nWielkoscOpakowania=100\nJednostkaMiary=g\n[Skladniki]\n.Mentholum=2=g\n"
                            ".Vaselinum=ad 100=g\n[Podsumowanie]\n.M.f. ung.\n[Info]\n.Do użytku zewnętrznego\n"),
              "Opakowanie 100 g\n- Mentholum : 2 g\n- Vaselinum : ad 100 g\nM.f. ung.\nDo użytku zewnętrznego");
}

// The additional entitlement of the paper form: the header's code with the
// senior or pregnancy mark in front, in this order of tests.
TEST(ReceptyKody, AdditionalEntitlementText)
{
    struct Case {
        const char* uprawnienia;
        const char* senior;
        const char* ciaza;
        const char* expected;
    };
    // "X" stands alone but gives way to a mark, so X with S is "S" and not "S X". Where both marks
    // are set the senior one wins and the pregnancy one is left out: IB with S and C gives "S IB".
    // Blanks around the codes are ignored.
    const Case cases[] = {
        {"X", "S", "", "S"},  {"IB", "S", "", "S IB"}, {"X", "", "C", "C"},   {"IB", "", "C", "C IB"},
        {"IB", "", "", "IB"}, {"X", "", "", "X"},      {"IB", "S", "C", "S IB"}, {"X", "S", "C", "S"},
        {" IB ", " S ", "", "S IB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UprawnieniaDodatkowe(c.uprawnienia, c.senior, c.ciaza), c.expected)
            << c.uprawnienia << "/" << c.senior << "/" << c.ciaza;
}

// NR_WOLNY is the next free number. In the pool 1 to 100 with 41 next, 41 - 1 = 40 are taken and
// 100 - 41 + 1 = 60 are free.
TEST_F(ReceptyPolaTest, PoolFigures)
{
    Exec("INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, ZAKLAD, NR_START, NR_END, NR_WOLNY, DATA, TYPRECEPTY) "
         "VALUES (1, '07', 7, 5, 1, 100, 41, '2026-01-01', '9')");
    // The next number, 111, is one past the end of this pool, which is how a used-up pool looks.
    // TYPRECEPTY is left out, so the type text must fall back to "Rp".
    Exec("INSERT INTO NUMERYRECEPT (LP, KASACHORYCH, LEKARZ, ZAKLAD, NR_START, NR_END, NR_WOLNY, DATA) "
         "VALUES (2, '07', 7, 5, 101, 110, 111, '2026-01-01')");
    // Numbers 5 and 40 fall in the first pool and 105 in the second, so Wykorzystano of the first
    // is 2: it counts the headers in the range, not the 40 numbers taken.
    Header(1, "2026-03-10", ", NR_NFZ", {Variant(5)});
    Header(2, "2026-03-10", ", NR_NFZ", {Variant(40)});
    Header(3, "2026-03-10", ", NR_NFZ", {Variant(105)});
    dm_->NumeryReceptOtworz(0, 7);
    dm_->NumeryReceptDoEdycji();
    dm_->NumeryRecept.First();
    TQelClientDataSet& p = dm_->NumeryRecept;
    p.First();
    EXPECT_EQ(p.FieldByName("Pula").AsFloat(), 100);
    EXPECT_EQ(p.FieldByName("Zajete").AsFloat(), 40);
    EXPECT_EQ(p.FieldByName("Wolne").AsFloat(), 60);
    EXPECT_EQ(p.FieldByName("Wykorzystano").AsFloat(), 2);
    EXPECT_FALSE(p.FieldByName("PulaZajeta").AsBoolean());
    EXPECT_EQ(p.FieldByName("OpisTypu").AsString(), "Rpw");
    EXPECT_EQ(p.FieldByName("OsobyNazwImie").AsString(), "Lis Ewa");
    EXPECT_EQ(p.FieldByName("NazwaZakladu").AsString(), "Poradnia ogólna");
    p.Next();
    EXPECT_TRUE(p.FieldByName("PulaZajeta").AsBoolean());
    EXPECT_EQ(p.FieldByName("OpisTypu").AsString(), "Rp");
}

TEST_F(ReceptyPolaTest, HeaderTexts)
{
    struct Row {
        const char* name;
        const char* cols;
        std::vector<Variant> values;
        const char* field;
        const char* text;
    };
    // The P1 rows fix an order of tests: a task identifier wins over a key, and a key over the
    // sending date. A sending date without a key is what reads as a failed sending.
    const Row rows[] = {
        {"printed", ", WYDRUKOWANA", {Variant("T")}, "OpisWydrukowania", "WYDRUKOWANA"},
        {"cancelled", ", WYDRUKOWANA", {Variant("A")}, "OpisWydrukowania", "ANULOWANA"},
        {"cancelled mark", ", WYDRUKOWANA", {Variant("A")}, "OpisAnulowania1", "A"},
        {"cancelled text", ", WYDRUKOWANA", {Variant("A")}, "OpisAnulowania", "ANULOWANA"},
        {"P1 task", ", P1_ID_ZADANIA, P1_KLUCZ", {Variant("z1"), Variant("k1")}, "OpisP1",
         "Recepta jest przetwarzana w P1, należy pobrać jej dane z P1"},
        {"P1 key", ", P1_KLUCZ, P1_WYSLANO", {Variant("k1"), Variant("2026-03-10")}, "OpisP1",
         "Recepta została wysłana i zaakceptowana w P1"},
        {"P1 sent with errors", ", P1_WYSLANO", {Variant("2026-03-10")}, "OpisP1",
         "Wystąpiły błędy wysyłki, trzeba ją ponownie wysłać do P1"},
        {"not sent", "", {}, "OpisP1", ""},
        {"PIN", ", P1_KOD_DOSTEPU", {Variant("4821xyz")}, "P1_PIN", "4821"},
        {"type 9", ", TYPRECEPTY", {Variant("9")}, "OpisTypu", "Rpw"},
        {"other type", ", TYPRECEPTY", {Variant("8")}, "OpisTypu", "Rp"},
        {"document", "", {}, "OpisTypuDokumentu", "Pesel"},
        {"no dispensing date", "", {}, "OpisDatyRealizacji", "X"},
        {"dispensing date", ", DATAREALIZACJI", {Variant("2026-03-20")}, "OpisDatyRealizacji", "2026-03-20"},
        {"no insurance answer", "", {}, "Opis_cwu_rec", "10-03-2026 BRAK DANYCH UBEZPIECZENIA"},
        {"unit", "", {}, "NazwaZakladu", "Poradnia ogólna"},
        {"doctor", "", {}, "OsobyNazwImie", "Lis Ewa"},
        {"doctor codes", "", {}, "KodLekarza", std::string("300000123").append(1, CheckDigit("300000123")).c_str()},
    };
    int klucz = 0;
    for (const Row& r : rows) {
        // The headers of earlier rows stay in the table; a new key for this row and opening by
        // that key keep them apart.
        ++klucz;
        Header(klucz, "2026-03-10 09:30", r.cols, r.values);
        dm_->ReceptyPacjentaOtworz(klucz);
        EXPECT_EQ(H(r.field), r.text) << r.name;
    }
}

TEST_F(ReceptyPolaTest, InsuranceAnswerOfTheIssueDayAndItemFlags)
{
    Header(1, "2026-03-10 09:30");
    // Two of the three answers are there to be passed over: one is from the day before, the other
    // from the issue day but older than the 08:00 one.
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (1, '2026-03-09 08:00', '10')");
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (1, '2026-03-10 07:00', '10')");
    Exec("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (1, '2026-03-10 08:00', '11')");
    // The marks sit on different items, so the header must look past its first item to show both.
    Item(1, 1, ", SENIOR", {Variant("S")});
    Item(1, 2, ", CIAZA", {Variant("C")});
    dm_->ReceptyPacjentaOtworz(1);
    EXPECT_EQ(H("Opis_cwu_rec"), "10-03-2026 ubezpieczenie potwierdzone") << "the newest answer of that day";
    EXPECT_EQ(H("Senior"), "S");
    EXPECT_EQ(H("Ciaza"), "C");
}

TEST_F(ReceptyPolaTest, ItemsShowTheIssueDateOnceAndTheValidity)
{
    // The dispensing date is later than the issue date, so the validity below runs to 01-04-2027
    // and not to 10-03-2027.
    Header(1, "2026-03-10 09:30", ", DATAREALIZACJI, P1_WERSJA", {Variant("2026-04-01"), Variant(2)});
    Item(1, 1, ", R365", {Variant("T")});
    Item(1, 2, ", P1_STATUS", {Variant("wydana")});
    dm_->ReceptyPacjentaOtworz(1);
    TQelClientDataSet& r = dm_->Recepty;
    ASSERT_EQ(r.RecordCount(), 2);
    r.First();
    // Time is a fraction of a day, so 09:30 is 9.5 / 24.
    EXPECT_EQ(r.FieldByName("DATAWYSTAWIENIA").AsDateTime(), EncodeDate(2026, 3, 10) + 9.5 / 24);
    EXPECT_EQ(r.FieldByName("RealizacjaDo").AsString(), "Realizacja do 01-04-2027");
    EXPECT_EQ(r.FieldByName("OpisLp").AsString(), "1:1");
    EXPECT_EQ(r.FieldByName("P1_numer").AsString(), "0000000000000000P1W2R1");
    r.Next();
    EXPECT_TRUE(r.FieldByName("DATAWYSTAWIENIA").IsNull()) << "the second item shows no issue date";
    // This item has no R365 mark, so it gets no validity text although its header has a dispensing
    // date.
    EXPECT_EQ(r.FieldByName("RealizacjaDo").AsString(), "");
    EXPECT_EQ(r.FieldByName("OpisStatusu").AsString(), "Status w P1 : wydana");
}

TEST_F(ReceptyPolaTest, BadCompoundedTextStillOpens)
{
    Header(1, "2026-03-10");
    // Plain text without sections cannot be read as a compounded prescription. Opening must not
    // throw, and just the description is left empty.
    Item(1, 1, ", RECEPTURA", {Variant("Mentholum 2 g, Vaselinum ad 100 g")});
    dm_->ReceptyPacjentaOtworz(1);
    ASSERT_EQ(dm_->Recepty.RecordCount(), 1);
    EXPECT_EQ(dm_->Recepty.FieldByName("OpisReceptury").AsString(), "");
    // The header has no P1_WERSJA, which counts as version 0.
    EXPECT_EQ(dm_->Recepty.FieldByName("P1_numer").AsString(), "0000000000000000P1W0R1") << "the rest still calculated";
}

TEST_F(ReceptyPolaTest, PatientLists)
{
    // A stay-less visit (stay 0): the admission day only.
    Header(1, "2026-03-09 23:59", "", {}, 0);
    // Headers 1 and 3 lie one minute before the day and exactly at its end, so they show that the
    // range takes in the first midnight and leaves out the next.
    Header(2, "2026-03-10 08:00", "", {}, 0);
    Header(3, "2026-03-11 00:00", "", {}, 0);
    Header(4, "2026-03-10 12:00", ", WYDRUKOWANA", {Variant("A")}, 0);
    Header(5, "2026-03-10 13:00", ", WYDRUKOWANA", {Variant("T")}, 0);
    for (int k = 1; k <= 5; ++k)
        Item(k, 1);
    // Walks the whole dataset, so the comparisons check the order of the rows as well as their
    // keys.
    auto keys = [](TQelClientDataSet& ds, const char* field) {
        std::vector<std::int64_t> v;
        for (ds.First(); !ds.Eof(); ds.Next())
            v.push_back(ds.FieldByName(field).AsInteger());
        return v;
    };
    TQelOpenDataObject w;
    w.FieldByName("Pacjent").SetAsInteger(1);
    // The admission is at noon, yet the 08:00 header must be listed: the day counts, not the hour.
    w.FieldByName("DataPrzyjecia").SetAsDateTime(EncodeDate(2026, 3, 10) + 0.5);
    dm_->ReceptyPacjentaOtworz(w, true, "N", true, false, false);
    EXPECT_EQ(keys(dm_->NaglowekRecepty, "KLUCZ"), (std::vector<std::int64_t>{2, 4, 5}));
    EXPECT_EQ(keys(dm_->Recepty, "RECEPTA"), (std::vector<std::int64_t>{2, 4, 5}));
    dm_->ReceptyPacjentaOtworz(w, true, "N", true, false, true);
    EXPECT_EQ(keys(dm_->NaglowekRecepty, "KLUCZ"), (std::vector<std::int64_t>{2, 5})) << "without cancelled";
    // Header 4 is cancelled and 5 printed; both drop out because their WYDRUKOWANA is set.
    dm_->ReceptyPacjentaOtworz(w, true, "N", true, true, false);
    EXPECT_EQ(keys(dm_->NaglowekRecepty, "KLUCZ"), (std::vector<std::int64_t>{2})) << "not printed only";
    // The call before left the header list open, so this one has to close it, not just skip
    // opening it.
    dm_->ReceptyPacjentaOtworz(w, false, "N", false, false, false);
    EXPECT_FALSE(dm_->NaglowekRecepty.Active()) << "items without their headers";
    EXPECT_EQ(keys(dm_->Recepty, "RECEPTA"), (std::vector<std::int64_t>{2, 4, 5}));

    // Selection by patient 1, stay 0, unit 5 and visit 1 has no day limit, so headers 1 and 3 come
    // back; the last argument leaves out the cancelled 4.
    dm_->ReceptyPacjentaOtworz(1, 0, 5, 1, true);
    EXPECT_EQ(keys(dm_->Recepty, "RECEPTA"), (std::vector<std::int64_t>{1, 2, 3, 5}));

    TQelOpenDataObject z;
    z.FieldByName("Pacjent").SetAsInteger(1);
    z.FieldByName("DataOdReceptPacjenta").SetAsDateTime(EncodeDate(2026, 3, 10));
    // Both limits are the same midnight, and still the headers of 08:00 and 13:00 are found: the
    // last day is taken whole.
    z.FieldByName("DataDoReceptPacjenta").SetAsDateTime(EncodeDate(2026, 3, 10));
    z.FieldByName("ReceptyPacjentaBezAnulowanych").SetAsBoolean(true);
    dm_->NaglowekZReceptaOtworz(z);
    EXPECT_EQ(keys(dm_->NaglowekZRecepta, "RECEPTA"), (std::vector<std::int64_t>{2, 5}));
    EXPECT_EQ(dm_->NaglowekZRecepta.FieldByName("ZAKLAD").AsInteger(), 5);

    // An object without a patient must leave the lists closed, including those that the calls
    // above had opened.
    TQelOpenDataObject nikt;
    dm_->ReceptyPacjentaOtworz(nikt, true, "N", true, false, false);
    EXPECT_FALSE(dm_->Recepty.Active());
    dm_->NaglowekZReceptaOtworz(nikt);
    EXPECT_FALSE(dm_->NaglowekZRecepta.Active());
}
