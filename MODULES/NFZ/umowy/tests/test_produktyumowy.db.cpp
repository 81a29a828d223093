// What an NFZ contract buys, on a database made by the updater's scripts:
// the catalogue's openings and editing, the plan rows' and unit shares'
// display figures and the settlement figures of a product (execution,
// settlement and invoices, by month and for the whole contract).
#include "dProduktyUmowy.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace qel;

namespace {

constexpr int kUmowa = 40;
constexpr int kProdukt = 501;
constexpr int kRok = 2026;

Variant Dzien(int m, int d) { return Variant::FromDateTime(EncodeDate(kRok, m, d)); }

// The user and clock the audit columns take.
class Sesja : public DataSetSession {
public:
    std::int64_t UserKey() override { return 7; }
    TDateTime ServerTime() override { return EncodeDate(kRok, 3, 2); }
};

class ProduktyUmowy : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        SetDataSetSession(std::make_shared<Sesja>());
        params_.WriteAsString("Miesiace", "3", "Marzec");
        dm_ = std::make_unique<TdmProduktyUmowy>(*system_, ProduktyUmowyContext{&params_});
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, NRJEDNOSTKI, SYMBOL) VALUES (10, 'Poradnia kardiologiczna', '001', "
             "'1234')");
        Exec("INSERT INTO UMOWY_NFZ (KLUCZ, ANEKS, NUMER, ROK) VALUES (?, 0, '07-26-001', ?)",
             {Variant(kUmowa), Variant(kRok)});
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD, SCHEMAT_ROZL) VALUES "
             "(?, 1, ?, '5.01.00.0000001', 'Porada specjalistyczna', 'SP')",
             {Variant(kProdukt), Variant(kRok)});
        // The plan: 10 a month at 2.50, 4 of them in the unit.
        for (int m = 1; m <= 12; ++m) {
            Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, ID_PAKIETU) "
                 "VALUES (?, ?, 0, ?, 1, ?, 10, 2.5, 1)",
                 {Variant(m), Variant(kUmowa), Variant(kProdukt), Variant(m)});
            Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (?, 10, 4)", {Variant(m)});
        }
    }
    void TearDown() override
    {
        dm_.reset();
        SetDataSetSession(nullptr);
    }

    // A patient's service of the product ending on the day.
    void Usluga(int klucz, int m, int d, double ilosc, double punkty, const char* dokasy = "T")
    {
        Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, ZAKLAD, PRODUKT, WYROZNIK, UMOWA_NFZ, DOKASY, "
             "ILOSC_ROZL, PUNKTY, DATA_DO) VALUES (?, 1, 10, ?, 1, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(kProdukt), Variant(kUmowa), Variant(dokasy), Variant(ilosc), Variant(punkty),
              Dzien(m, d)});
    }
    // A settlement row of a patient's service in a bill template.
    void Rozliczenie(int klucz, int usluga, int miesiac, double ilosc, double punkty)
    {
        Exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, SZABLON_RACHUNKU, "
             "ILOSC_ROZL, PUNKTY_ROZL) VALUES (?, ?, ?, ?, 7, ?, ?)",
             {Variant(klucz), Variant(usluga), Variant(kUmowa), Variant(miesiac), Variant(ilosc), Variant(punkty)});
    }
    void RozliczenieSIMP(int klucz, int miesiac, double ilosc, double punkty)
    {
        Exec("INSERT INTO ROZLICZENIA_SIMP (KLUCZ, UMOWA_NFZ, PRODUKT, WYROZNIK, MIESIAC, SZABLON_RACHUNKU, "
             "ILOSC_ROZL, PUNKTY_ROZL) VALUES (?, ?, ?, 1, ?, 8, ?, ?)",
             {Variant(klucz), Variant(kUmowa), Variant(kProdukt), Variant(miesiac), Variant(ilosc), Variant(punkty)});
    }
    // An invoice line of the product: a line of the document (template or
    // none), a correction line restating line 1 when lpOryginalu > 0.
    void Pozycja(int dokument, Variant szablon, int miesiac, int lpOryginalu, double ilosc, double brutto)
    {
        if (Value("SELECT COUNT(*) FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?", {Variant(dokument)}).AsInteger() == 0)
            Exec("INSERT INTO DOKUMENTYKSIEGOWE (KLUCZ, UMOWA_NFZ, MIESIAC_ROZL_NFZ, SZABLON_RACH_NFZ) VALUES (?, ?, ?, ?)",
                 {Variant(dokument), Variant(kUmowa), Variant(miesiac), szablon});
        Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, PRODUKT_UMOWY, ILOSC, BRUTTO, LPORYGINALU) VALUES (?, ?, ?, ?, ?)",
             {Variant(dokument), Variant(kProdukt), Variant(ilosc), Variant(brutto),
              lpOryginalu > 0 ? Variant(lpOryginalu) : Variant()});
    }
    // The plan row of a month with the settlement figures on.
    void Miesiac(int miesiac, bool narastajaco)
    {
        dm_->ProduktyUmowy.QelDataSetCustomState().WriteAsBoolean("STAN", "ROZLICZENIA", true);
        dm_->SetWyliczNarastajaco(narastajaco);
        dm_->ProduktyUmowyOtworz(kUmowa, 0, kProdukt, 1);
        ASSERT_TRUE(dm_->ProduktyUmowy.Locate("MIESIAC", {Variant(miesiac)}));
    }
    static std::map<std::string, double> Figures(TQelClientDataSet& ds, const std::vector<std::string>& names)
    {
        std::map<std::string, double> out;
        for (const std::string& n : names)
            out[n] = ds.FieldByName(n).AsFloat();
        return out;
    }

    TQelParamList params_;
    std::unique_ptr<TdmProduktyUmowy> dm_;
};

const std::vector<std::string> kWykonanie = {"WykonaniePunkty", "WykonanieIlosc", "WykonaniePunktyNarastajaco",
                                             "WykonanieIloscNarastajaco"};
const std::vector<std::string> kRozliczono = {"RozliczonoPunkty", "RozliczonoIlosc", "RozliczonoPunktyNarastajaco",
                                              "RozliczonoIloscNarastajaco"};
const std::vector<std::string> kFaktury = {"FakturyIloscOgolem", "FakturyOgolem", "FakturyIloscBezSzablonu",
                                           "FakturyBezSzablonu"};

std::map<std::string, double> Of(const std::vector<std::string>& names, const std::vector<double>& values)
{
    std::map<std::string, double> out;
    for (std::size_t i = 0; i < names.size(); ++i)
        out[names[i]] = values[i];
    return out;
}

} // namespace

TEST_F(ProduktyUmowy, PlanRowsAndUnitSharesShowTheirFigures)
{
    dm_->ProduktyUmowyOtworz(kUmowa, 0, kProdukt, 1);
    ASSERT_EQ(dm_->ProduktyUmowy.RecordCount(), 12);
    ASSERT_TRUE(dm_->ProduktyUmowy.Locate("MIESIAC", {Variant(3)}));
    auto& pu = dm_->ProduktyUmowy;
    EXPECT_EQ(pu.FieldByName("OpisMiesiaca").AsString(), "Marzec");
    EXPECT_DOUBLE_EQ(pu.FieldByName("WartoscUmowy").AsFloat(), 25.0);
    EXPECT_EQ(pu.FieldByName("Rok").AsInteger(), kRok);
    // Settlement figures stay off without the custom state.
    EXPECT_TRUE(pu.FieldByName("WykonanieIlosc").IsNull());
    // Planned since January: 4 a month in the unit.
    dm_->PodlaczKomorkiProduktu();
    auto& kp = dm_->KomorkiProduktu;
    ASSERT_EQ(kp.RecordCount(), 1);
    EXPECT_EQ(kp.FieldByName("OpisZakladu").AsString(), "Poradnia kardiologiczna");
    EXPECT_EQ(kp.FieldByName("MZ_VII").AsString(), "001");
    EXPECT_EQ(kp.FieldByName("MZ_VIII").AsString(), "1234");
    EXPECT_DOUBLE_EQ(kp.FieldByName("Cena").AsFloat(), 2.5);
    EXPECT_DOUBLE_EQ(kp.FieldByName("WartoscUmowy").AsFloat(), 10.0);
    EXPECT_EQ(kp.FieldByName("Produkt").AsInteger(), kProdukt);
    EXPECT_EQ(kp.FieldByName("Umowa").AsInteger(), kUmowa);
    EXPECT_EQ(kp.FieldByName("Rok").AsInteger(), kRok);
    EXPECT_EQ(kp.FieldByName("Miesiac").AsInteger(), 3);
    // Without an open plan the shares close.
    dm_->ProduktyUmowyWyczysc();
    dm_->PodlaczKomorkiProduktu();
    EXPECT_FALSE(kp.Active());
}

TEST_F(ProduktyUmowy, AProductWithoutServicesSettlementsOrInvoicesHasEveryFigureZero)
{
    Miesiac(3, true);
    auto zero = Of(kWykonanie, {0, 0, 0, 0});
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kWykonanie), zero);
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kRozliczono), Of(kRozliczono, {0, 0, 0, 0}));
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kFaktury), Of(kFaktury, {0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(dm_->ProduktyUmowy.FieldByName("IloscNarastajaco").AsFloat(), 12.0);
}

// Month 3 counts the services ending from 1 January to 31 March; only those
// of March give the month's figures. A service not for the cash desk, of
// April or of the previous year does not count.
TEST_F(ProduktyUmowy, MonthCountsFromJanuaryAndTheMonthFieldsOnlyItsOwn)
{
    Usluga(1, 1, 10, 1, 5);
    Usluga(2, 3, 1, 2, 3);
    Usluga(3, 3, 31, 1, 4);
    Usluga(4, 4, 1, 1, 100);
    Usluga(5, 3, 15, 1, 100, "N");
    Exec("INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, PACJENT, PRODUKT, UMOWA_NFZ, DOKASY, ILOSC_ROZL, PUNKTY, DATA_DO) "
         "VALUES (6, 1, ?, ?, 'T', 1, 100, '2025-12-31')",
         {Variant(kProdukt), Variant(kUmowa)});
    Miesiac(3, false);
    // March: 2 x 3 + 1 x 4 points; since January 5 more.
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kWykonanie), Of(kWykonanie, {10, 3, 15, 4}));
}

// Services of December count in the sums up to the month's end but not for
// the last service month, which looks before 1 December.
TEST_F(ProduktyUmowy, DecemberServicesCountInTheSumsButNotAsTheLastServiceMonth)
{
    Usluga(1, 2, 10, 1, 5);
    Usluga(2, 12, 5, 2, 3);
    struct Case {
        int miesiac;
        std::vector<double> expected;
    } cases[] = {
        // December: its own services, and February's with them since January.
        {12, {6, 2, 11, 3}},
        // November, cumulative: the last service month is February, not
        // December, so nothing is carried forward.
        {11, {0, 0, 0, 0}},
        // February itself.
        {2, {5, 1, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.miesiac);
        Miesiac(c.miesiac, true);
        EXPECT_EQ(Figures(dm_->ProduktyUmowy, kWykonanie), Of(kWykonanie, c.expected));
    }
    // With the cumulative flag and no service at all the last service month
    // counts as December: the totals (here the simplified settlement of
    // March) are carried into every month.
    Exec("DELETE FROM SWIADCZENIA_PACJENTA");
    RozliczenieSIMP(1, 3, 2, 6);
    Miesiac(5, true);
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kWykonanie), Of(kWykonanie, {0, 0, 6, 2}));
    Miesiac(5, false);
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kWykonanie), Of(kWykonanie, {0, 0, 0, 0}));
}

TEST_F(ProduktyUmowy, SettledFiguresByMonthFromTemplatesAndSimplifiedSettlement)
{
    Usluga(1, 1, 10, 1, 5);
    Usluga(2, 3, 5, 2, 3);
    Rozliczenie(1, 1, 1, 1, 5);
    Rozliczenie(2, 2, 3, 2, 6);
    Exec("INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE, UMOWA_NFZ, MIESIAC, ILOSC_ROZL, PUNKTY_ROZL) VALUES "
         "(3, 2, ?, 3, 50, 50)",
         {Variant(kUmowa)});   // not in a template
    RozliczenieSIMP(1, 2, 3, 9);
    RozliczenieSIMP(2, 4, 1, 1);   // after March
    Miesiac(3, false);
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kRozliczono), Of(kRozliczono, {6, 2, 20, 6}));
    Miesiac(4, false);
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kRozliczono), Of(kRozliczono, {1, 1, 21, 7}));
    // May has no settlement of its own: only the cumulative flag with a
    // later settled month carries the totals.
    Miesiac(5, false);
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kRozliczono), Of(kRozliczono, {0, 0, 0, 0}));
}

// Without a month (the contract summary) the cumulative fields always get
// the totals, of every month of the services and settlements.
TEST_F(ProduktyUmowy, ContractSummaryGivesTheTotals)
{
    Usluga(1, 1, 10, 1, 5);
    Usluga(2, 11, 5, 2, 3);
    Rozliczenie(1, 1, 1, 1, 5);
    RozliczenieSIMP(1, 6, 3, 9);
    Pozycja(100, Variant(7), 1, 0, 3, 30.0);
    Pozycja(101, Variant(), 6, 0, 2, 20.0);
    Pozycja(102, Variant(), 6, 1, 1, 10.0);
    dm_->OpisProduktowUmowy.QelDataSetCustomState().WriteAsBoolean("STAN", "ROZLICZENIA", true);
    dm_->OpisProduktowUmowyOtworz(kUmowa, 0);
    auto& o = dm_->OpisProduktowUmowy;
    ASSERT_EQ(o.RecordCount(), 1);
    EXPECT_EQ(o.FieldByName("KOD_PROD").AsString(), "5.01.00.0000001");
    EXPECT_EQ(o.FieldByName("NAZWA_PROD").AsString(), "Porada specjalistyczna");
    EXPECT_EQ(o.FieldByName("SCHEMAT_ROZL").AsString(), "SP");
    EXPECT_EQ(o.FieldByName("PRODUKT").AsInteger(), kProdukt);
    EXPECT_DOUBLE_EQ(o.FieldByName("ILOSC").AsFloat(), 120.0);
    const std::vector<std::string> narastajaco = {"WykonaniePunktyNarastajaco", "WykonanieIloscNarastajaco",
                                                  "RozliczonoPunktyNarastajaco", "RozliczonoIloscNarastajaco"};
    EXPECT_EQ(Figures(o, narastajaco), Of(narastajaco, {20, 6, 14, 4}));
    EXPECT_EQ(Figures(o, kFaktury), Of(kFaktury, {4, 40, 1, 10}));
    // The plan rows of the summary's product.
    dm_->PodlaczProduktyUmowyDoOpisu();
    EXPECT_EQ(dm_->ProduktyUmowy.RecordCount(), 12);
    dm_->OpisProduktowUmowyWyczysc();
    dm_->PodlaczProduktyUmowyDoOpisu();
    EXPECT_FALSE(dm_->ProduktyUmowy.Active());
}

// The services' row and a simplified-settlement row that are the same
// (points, quantity and month column) count once; different ones both.
TEST_F(ProduktyUmowy, IdenticalUnionRowsCountOnce)
{
    struct Case {
        const char* name;
        double simpPunkty;
        std::vector<double> expected;   // WykonaniePunktyNarastajaco, WykonanieIloscNarastajaco
    } cases[] = {{"same row", 5, {5, 1}}, {"another row", 6, {11, 2}}};
    Usluga(1, 1, 10, 1, 5);
    dm_->OpisProduktowUmowy.QelDataSetCustomState().WriteAsBoolean("STAN", "ROZLICZENIA", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM ROZLICZENIA_SIMP");
        RozliczenieSIMP(1, 1, 1, c.simpPunkty);
        dm_->OpisProduktowUmowyOtworz(kUmowa, 0);
        EXPECT_DOUBLE_EQ(dm_->OpisProduktowUmowy.FieldByName("WykonaniePunktyNarastajaco").AsFloat(), c.expected[0]);
        EXPECT_DOUBLE_EQ(dm_->OpisProduktowUmowy.FieldByName("WykonanieIloscNarastajaco").AsFloat(), c.expected[1]);
    }
}

// Invoiced: the plain lines less the correction lines, of the month; the
// same over the invoices without a bill template.
TEST_F(ProduktyUmowy, InvoicedFiguresTakeCorrectionLinesOff)
{
    Pozycja(100, Variant(7), 3, 0, 10, 100.0);      // a template invoice
    Pozycja(101, Variant(), 3, 0, 4, 40.0);         // without a template
    Pozycja(101, Variant(), 3, 0, 1, 10.55);
    Pozycja(102, Variant(), 3, 1, 2, 20.25);        // a correction restating line 1
    Pozycja(103, Variant(7), 3, 2, 3, 30.0);        // a template correction
    Pozycja(104, Variant(), 4, 0, 8, 80.0);         // another month
    Exec("INSERT INTO SPECYFIKACJAFAKTURY (DOKUMENT, PRODUKT_UMOWY, ILOSC, BRUTTO, LPORYGINALU) VALUES (101, 502, 9, "
         "90, 0)");                                  // another product
    Miesiac(3, false);
    EXPECT_EQ(Figures(dm_->ProduktyUmowy, kFaktury), Of(kFaktury, {10, 100.3, 3, 30.3}));
}

TEST_F(ProduktyUmowy, CatalogueOfAYearOrOfAllYears)
{
    Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD) VALUES (502, 2, 2026, '5.01.00.0000001')");
    Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD) VALUES (503, 1, 2025, '4.00')");
    auto keys = [this] {
        std::vector<std::int64_t> out;
        for (dm_->Produkty_kontraktu.First(); !dm_->Produkty_kontraktu.Eof(); dm_->Produkty_kontraktu.Next())
            out.push_back(dm_->Produkty_kontraktu.FieldByName("KLUCZ").AsInteger());
        return out;
    };
    dm_->ProduktyKontraktuOtworz(0);
    EXPECT_EQ(keys(), (std::vector<std::int64_t>{503, 501, 502}));
    dm_->ProduktyKontraktuOtworz(2026);
    EXPECT_EQ(keys(), (std::vector<std::int64_t>{501, 502}));
}

// The look-up conditions: status, name (upper-cased, "%" any text), code,
// year (a text that is no number sets none) and the order of the
// catalogue's own columns only.
TEST_F(ProduktyUmowy, LookUpConditions)
{
    Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD, STATUS_AKT) VALUES (502, 1, "
         "2026, '5.02.00.0000002', 'Porada lekarska domowa', 'N')");
    Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD, STATUS_AKT) VALUES (503, 1, "
         "2025, '5.01.00.0000003', 'Wizyta domowa', 'A')");
    struct Case {
        const char* name;
        std::map<std::string, std::string> fields;
        std::vector<std::int64_t> expected;
    } cases[] = {
        {"nothing", {}, {501, 503, 502}},
        {"active", {{"Aktywne", "T"}}, {501, 503}},
        {"inactive", {{"Aktywne", "N"}}, {502}},
        {"name upper-cased", {{"Nazwa", "porada"}}, {501, 502}},
        {"percent stands for any text", {{"Nazwa", "porada%domowa"}}, {502}},
        {"code", {{"Symbol", "5.01"}}, {501, 503}},
        {"year", {{"Rok", "2025"}}, {503}},
        {"year no number", {{"Rok", "abc"}}, {501, 503, 502}},
        {"order descending", {{"Order", "pk.kod_prod desc"}}, {502, 503, 501}},
        {"order of two columns", {{"Order", "ROK, KLUCZ DESC"}}, {503, 502, 501}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQelOpenDataObject o;
        for (const auto& [k, v] : c.fields)
            o.FieldByName(k).SetAsString(v);
        dm_->ProduktyKontraktuOtworz(o);
        std::vector<std::int64_t> keys;
        for (dm_->Produkty_kontraktu.First(); !dm_->Produkty_kontraktu.Eof(); dm_->Produkty_kontraktu.Next())
            keys.push_back(dm_->Produkty_kontraktu.FieldByName("KLUCZ").AsInteger());
        EXPECT_EQ(keys, c.expected);
    }
    for (const char* order : {"NAZWA_PROD; DELETE FROM PRODUKTY_KONTRAKTU", "(SELECT 1)", "KOD_PROD UP", "X.KOD_PROD"}) {
        SCOPED_TRACE(order);
        TQelOpenDataObject o;
        o.FieldByName("Order").SetAsString(order);
        try {
            dm_->ProduktyKontraktuOtworz(o);
            ADD_FAILURE() << "opened";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Niedozwolona kolejność sortowania: ") + order);
        }
    }
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY_KONTRAKTU").AsInteger(), 3);
}

// Writing 0 opens an insert on a new key of the general key procedure;
// saving writes the row with its audit columns, cancelling closes.
TEST_F(ProduktyUmowy, NewCatalogueProductOnANewKey)
{
    const std::int64_t przed = Value("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
    dm_->SetKluczProdKontr(0);
    auto& pk = dm_->Produkty_kontraktu;
    EXPECT_EQ(dm_->KluczProdKontr(), przed + 1);
    ASSERT_EQ(pk.State(), TDataSetState::dsInsert);
    EXPECT_EQ(pk.FieldByName("KLUCZ").AsInteger(), przed + 1);
    dm_->ProdKontrAnuluj();
    EXPECT_EQ(dm_->FProdKontrState, TDataSetState::dsInsert);
    EXPECT_FALSE(pk.Active());

    dm_->SetKluczProdKontr(0);
    pk.FieldByName("KOD_PROD").SetAsString("5.09");
    pk.FieldByName("WYROZNIK").SetAsInteger(3);
    pk.FieldByName("ROK").SetAsInteger(kRok);
    dm_->ProdKontrZapisz();
    const std::int64_t nowy = dm_->KluczProdKontr();
    EXPECT_EQ(Value("SELECT KOD_PROD || '/' || WYROZNIK || '/' || ROK FROM PRODUKTY_KONTRAKTU WHERE KLUCZ = ?",
                    {Variant(nowy)})
                  .AsString(),
              "5.09/3/2026");
    EXPECT_EQ(Value("SELECT UTWORZYL FROM PRODUKTY_KONTRAKTU WHERE KLUCZ = ?", {Variant(nowy)}).AsInteger(), 7);
    EXPECT_EQ(Value("SELECT UTWORZONO FROM PRODUKTY_KONTRAKTU WHERE KLUCZ = ?", {Variant(nowy)}).AsDateTime(),
              EncodeDate(kRok, 3, 2));
    // Opening an existing key edits it; save and cancel outside editing do nothing.
    dm_->SetKluczProdKontr(kProdukt);
    EXPECT_EQ(pk.RecordCount(), 1);
    dm_->ProdKontrZapisz();
    EXPECT_EQ(dm_->FProdKontrState, TDataSetState::dsBrowse);
    dm_->ProdKontrAnuluj();
    EXPECT_TRUE(pk.Active());
    dm_->ProdKontrWyczysc();
    EXPECT_FALSE(pk.Active());
}

// With inserting off, 0 still takes a new key and opens the empty
// selection, then the append stops silently.
TEST_F(ProduktyUmowy, InsertStopsSilentlyWhileInsertingIsOff)
{
    dm_->SetCanInsertProdukt(false);
    const std::int64_t przed = Value("SELECT KLUCZ FROM GET_UNIQUE_KEY_GEN").AsInteger();
    dm_->SetKluczProdKontr(0);
    auto& pk = dm_->Produkty_kontraktu;
    EXPECT_EQ(dm_->KluczProdKontr(), przed + 1);
    EXPECT_TRUE(pk.Active());
    EXPECT_EQ(pk.State(), TDataSetState::dsBrowse);
    EXPECT_TRUE(pk.IsEmpty());
    EXPECT_THROW(pk.Append(), SilentAbort);
    EXPECT_TRUE(pk.IsEmpty());
}

TEST_F(ProduktyUmowy, DeletingClosesTheCatalogueOrBringsTheRowBack)
{
    Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD) VALUES (502, 1, 2026, '5.09')");
    dm_->SetKluczProdKontr(502);
    dm_->ProdKontrUsun();
    EXPECT_FALSE(dm_->Produkty_kontraktu.Active());
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY_KONTRAKTU WHERE KLUCZ = 502").AsInteger(), 0);

    // A delete the database refuses: the record back, the catalogue open on it.
    Exec("CREATE TRIGGER PRODUKTY_KONTRAKTU_W_UZYCIU FOR PRODUKTY_KONTRAKTU BEFORE DELETE AS BEGIN "
         "EXCEPTION BLAD_AKTUALIZACJI 'Produkt jest w użyciu'; END");
    dm_->SetKluczProdKontr(kProdukt);
    try {
        dm_->ProdKontrUsun();
        ADD_FAILURE() << "deleted";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Produkt jest w użyciu"), std::string::npos) << e.what();
    }
    ASSERT_TRUE(dm_->Produkty_kontraktu.Active());
    EXPECT_EQ(dm_->Produkty_kontraktu.RecordCount(), 1);
    EXPECT_EQ(dm_->Produkty_kontraktu.FieldByName("KLUCZ").AsInteger(), kProdukt);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM PRODUKTY_KONTRAKTU WHERE KLUCZ = ?", {Variant(kProdukt)}).AsInteger(), 1);
}

TEST_F(ProduktyUmowy, NewPlanRowOnAKeyOfItsProcedure)
{
    const std::int64_t przed = Value("SELECT KLUCZ FROM DAJ_PRODUKTY_UMOWY").AsInteger();
    dm_->SetKluczProdUmowy(0);
    EXPECT_EQ(dm_->KluczProdUmowy(), przed + 1);
    EXPECT_EQ(dm_->ProduktyUmowy.State(), TDataSetState::dsInsert);
    EXPECT_EQ(dm_->ProduktyUmowy.FieldByName("KLUCZ").AsInteger(), przed + 1);
    dm_->SetKluczProdUmowy(3);
    EXPECT_EQ(dm_->ProduktyUmowy.FieldByName("MIESIAC").AsInteger(), 3);
}
