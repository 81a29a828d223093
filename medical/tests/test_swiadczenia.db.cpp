// The NFZ services dictionary on a database made by the updater's scripts:
// the rules before save and delete, the literal searches, the look-up list
// joined with contract products and month rows, and the JGP group fields.
#include "dSwiadczenia.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

// Fixture with a fresh module for each test and helpers that build the chain the look-up list
// walks: service, points row, contract product and month row of the product.
class Swiadczenia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmSwiadczenia>(*system_);
    }
    void TearDown() override { dm_.reset(); }

    // Saves a service through the module, so its rules before saving apply here too. The key is
    // already there after SwiadczeniaNowe and is read before the save. An empty aktywne leaves the
    // field as the new record has it.
    std::int64_t Add(const std::string& symbol, const std::string& nazwa, const std::string& aktywne = "")
    {
        dm_->SwiadczeniaWyczysc();
        dm_->SwiadczeniaNowe();
        auto& s = dm_->Swiadczenia;
        s.FieldByName("SYMBOL").SetAsString(symbol);
        s.FieldByName("NAZWA").SetAsString(nazwa);
        if (!aktywne.empty())
            s.FieldByName("AKTYWNE").SetAsString(aktywne);
        const std::int64_t klucz = s.FieldByName("KLUCZ").AsInteger();
        dm_->SwiadczeniaZapisz();
        return klucz;
    }
    // A points row of the year 2024 valid from January.
    void Punkty(std::int64_t sw, int pakiet, double punkty, const std::string& nazwa = "")
    {
        // DATA_DO is left out, so the points have no end date. An empty nazwa is stored as NULL,
        // in which case the look-up list shows the service's own name.
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, STATUS_AKT, PUNKTY, NAZWA) "
             "VALUES (NEXT VALUE FOR GEN_UNIQUE_KEY, ?, 2024, ?, '2024-01-01', 'A', ?, ?)",
             {Variant(sw), Variant(pakiet), Variant(punkty), nazwa.empty() ? Variant() : Variant(nazwa)});
    }
    // A contract product of 2024 owned by the unit code, its service, and a
    // month row (March) of the package.
    void Produkt(const std::string& produkt, const std::string& kod, const std::string& zaklad = "")
    {
        // produkt is the key written as text and must be a number, since it is converted here and
        // in WProdukcie and Miesiac. WYROZNIK is 1 both here and in Miesiac, which lets the month
        // rows match the product.
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, STATUS_AKT, KOD_PROD, NAZWA_PROD, ZAKLAD) "
             "VALUES (?, 1, 2024, 'A', ?, ?, ?)",
             {Variant(static_cast<std::int64_t>(std::stoll(produkt))), Variant(kod), Variant("Produkt " + kod),
              zaklad.empty() ? Variant() : Variant(zaklad)});
    }
    void WProdukcie(std::int64_t sw, const std::string& produkt)
    {
        Exec("INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, ?)", {Variant(sw), Variant(std::stoi(produkt))});
    }
    void Miesiac(int klucz, const std::string& produkt, int pakiet, int miesiac = 3, int aneks = 0, int umowa = 7)
    {
        // The default month, 3, agrees with the date that Wykaz asks for, 15 March 2024. aneks and
        // umowa are set apart by the tests on annexes and on the contract shown.
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) "
             "VALUES (?, ?, ?, 1, ?, ?, ?)",
             {Variant(klucz), Variant(umowa), Variant(std::stoi(produkt)), Variant(miesiac), Variant(aneks), Variant(pakiet)});
    }
    void Wykaz(TQelOpenDataObject& w)
    {
        // The date is filled in only when the test gave none. FindField is used for the check
        // because FieldByName creates a missing field, as its use on empty objects here shows. The
        // field stays in w, so a later call with the same object has it as well.
        if (!w.FindField("StanNa"))
            w.FieldByName("StanNa").SetValue(Variant::FromDateTime(EncodeDate(2024, 3, 15)));
        dm_->WykazSwiadczenOtworz(w);
    }
    std::vector<std::string> Column(TQelClientDataSet& ds, const std::string& field)
    {
        // Reads the whole set from the first row and leaves it at the end, so a test that needs a
        // certain row afterwards has to locate it again.
        std::vector<std::string> out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out.push_back(ds.FieldByName(field).AsString());
        return out;
    }
    std::unique_ptr<TdmSwiadczenia> dm_;
};

// --- rules of the dictionary -------------------------------------------------------

struct PostCase {
    const char* name;
    const char* symbol;
    const char* nazwa;
    const char* message;   // empty: accepted
};

class SwiadczeniaPost : public Swiadczenia, public ::testing::WithParamInterface<PostCase> {};

// A1 is in the dictionary before each case. A refused save must leave the new record in insert
// state with the user's input still there, and the table with its single row.
TEST_P(SwiadczeniaPost, RefusesWithItsMessageAndStaysInEdit)
{
    Add("A1", "Porada");
    const PostCase& c = GetParam();
    dm_->SwiadczeniaWyczysc();
    dm_->SwiadczeniaNowe();
    auto& s = dm_->Swiadczenia;
    s.FieldByName("SYMBOL").SetAsString(c.symbol);
    s.FieldByName("NAZWA").SetAsString(c.nazwa);
    if (std::string(c.message).empty()) {
        dm_->SwiadczeniaZapisz();
        // A1 and the accepted A12.
        EXPECT_EQ(2, Value("SELECT COUNT(*) FROM SWIADCZENIA").AsInteger());
        return;
    }
    try {
        dm_->SwiadczeniaZapisz();
        // FAIL returns from the test, so a save that goes through does not reach the state checks
        // below.
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(c.message, std::string(e.what()));
    }
    EXPECT_EQ(TDataSetState::dsInsert, s.State());
    EXPECT_EQ(1, Value("SELECT COUNT(*) FROM SWIADCZENIA").AsInteger());
}

// " A1 " is refused and reported as "A1", so the symbol is trimmed before it is compared. A12 is
// accepted, which shows that whole symbols are compared, not their beginnings. Blanks alone count
// as no name and no symbol.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwiadczeniaPost,
    ::testing::Values(PostCase{"NoName", "B2", "  ", "Brak nazwy świadczenia"},
                      PostCase{"NoSymbol", "  ", "Badanie", "Brak symbolu świadczenia"},
                      PostCase{"SameSymbolTrimmed", " A1 ", "Druga porada", "Istnieje już symbol : A1"},
                      PostCase{"OtherSymbol", "A12", "Druga porada", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The record already holds symbol A1, so the check for duplicates has to leave out the record
// being saved. Otherwise changing just the name would be refused with "Istnieje już symbol".
TEST_F(Swiadczenia, EditingKeepsItsOwnSymbol)
{
    const std::int64_t k = Add("A1", "Porada");
    dm_->SwiadczeniaOtworz(k);
    dm_->Swiadczenia.Edit();
    dm_->Swiadczenia.FieldByName("NAZWA").SetAsString("Porada zmieniona");
    dm_->SwiadczeniaZapisz();
    EXPECT_EQ("Porada zmieniona", Value("SELECT NAZWA FROM SWIADCZENIA WHERE KLUCZ = ?", {Variant(k)}).AsString());
}

TEST_F(Swiadczenia, NewServiceComesWithItsPointsRow)
{
    // Key 0 opens a new service instead of an existing one. The explicit type selects the overload
    // that takes a key, as another one takes an open-data object.
    dm_->SwiadczeniaOtworz(std::int64_t{0});
    const std::int64_t k = dm_->KluczSwiadczenia();
    EXPECT_GT(k, 0);
    EXPECT_EQ(TDataSetState::dsInsert, dm_->Swiadczenia.State());
    EXPECT_EQ(k, dm_->Swiadczenia.FieldByName("KLUCZ").AsInteger());
    // The points row is started together with the service and already carries its key, although
    // the service has not been saved yet.
    EXPECT_EQ(TDataSetState::dsInsert, dm_->Punkty_swiadczen.State());
    EXPECT_EQ(k, dm_->Punkty_swiadczen.FieldByName("SWIADCZENIE").AsInteger());
    // Cancelling closes the set as well, not just the insert.
    dm_->SwiadczeniaAnuluj();
    EXPECT_FALSE(dm_->Swiadczenia.Active());
}

struct DeleteCase {
    const char* name;
    const char* use;   // statement that makes the service used; {} fills the key
    const char* message;
};

class SwiadczeniaDelete : public Swiadczenia, public ::testing::WithParamInterface<DeleteCase> {};

// The service gets one row in each of three detail tables. An allowed delete must bring all the
// counts to 0, and a refused one must leave each at 1, so a delete stopped halfway would show.
TEST_P(SwiadczeniaDelete, RefusesWhileUsedOtherwiseTakesItsDetails)
{
    const DeleteCase& c = GetParam();
    const std::int64_t k = Add("A1", "Porada");
    Punkty(k, 1, 10);
    Exec("INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (1, 5, ?)", {Variant(k)});
    Exec("INSERT INTO SWIADCZENIA_ICD_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (?, 'J01')", {Variant(k)});
    // The statement takes the service's key as its one parameter; the "Free" case has none to run.
    if (std::string(c.use).size())
        Exec(c.use, {Variant(k)});
    dm_->SwiadczeniaOtworz(k);
    if (std::string(c.message).empty()) {
        dm_->SwiadczeniaUsun();
        // Each text is a table and its key column, completed below to "SELECT COUNT(*) FROM ... =
        // ?".
        for (const char* t : {"SWIADCZENIA WHERE KLUCZ", "PUNKTY_SWIADCZEN WHERE SWIADCZENIE",
                              "SWIADCZENIA_ZAKLADU WHERE SWIADCZENIE", "SWIADCZENIA_ICD_10 WHERE SWIADCZENIE"})
            EXPECT_EQ(0, Value(std::string("SELECT COUNT(*) FROM ") + t + " = ?", {Variant(k)}).AsInteger()) << t;
        return;
    }
    try {
        dm_->SwiadczeniaUsun();
        FAIL() << "deleted";
    } catch (const Error& e) {
        EXPECT_EQ(c.message, std::string(e.what()));
    }
    for (const char* t : {"SWIADCZENIA WHERE KLUCZ", "PUNKTY_SWIADCZEN WHERE SWIADCZENIE",
                          "SWIADCZENIA_ZAKLADU WHERE SWIADCZENIE", "SWIADCZENIA_ICD_10 WHERE SWIADCZENIE"})
        EXPECT_EQ(1, Value(std::string("SELECT COUNT(*) FROM ") + t + " = ?", {Variant(k)}).AsInteger()) << t;
}

// The two refusals have messages of their own, one for patients' data and one for contract
// products. Points, unit and diagnosis rows do not block the delete, as the "Free" case has them
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwiadczeniaDelete,
    ::testing::Values(DeleteCase{"UsedByPatient", "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, SWIADCZENIE) VALUES (1, ?)",
                                 "Świadczenie jest wykorzystywane w danych pacjentów"},
                      DeleteCase{"InContract", "INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, '3')",
                                 "Świadczenie jest elementem umowy NFZ"},
                      DeleteCase{"Free", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The details are inserted out of order, 2025 before 2023 and K30 before J01, so the expected
// lists show that the module sorts them.
TEST_F(Swiadczenia, SynchronisedScrollOpensTheDetailsInOrder)
{
    const std::int64_t a = Add("A1", "Porada");
    Add("A2", "Badanie");
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK) VALUES (91, ?, 2025)", {Variant(a)});
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK) VALUES (92, ?, 2023)", {Variant(a)});
    Exec("INSERT INTO SWIADCZENIA_ICD_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (?, 'K30')", {Variant(a)});
    Exec("INSERT INTO SWIADCZENIA_ICD_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (?, 'J01')", {Variant(a)});
    // Switched on before the service set is opened, so that the details follow its very first row.
    dm_->SetSynchronizacja(true);
    TQelOpenDataObject w;
    w.FieldByName("Order").SetAsString("SW.Symbol");
    dm_->SwiadczeniaOtworz(w);
    ASSERT_EQ("A1", dm_->Swiadczenia.FieldByName("SYMBOL").AsString());
    EXPECT_EQ((std::vector<std::string>{"2023", "2025"}), Column(dm_->Punkty_swiadczen, "ROK"));
    EXPECT_EQ((std::vector<std::string>{"J01", "K30"}), Column(dm_->Swiadczenia_ICD10, "ROZPOZNANIE"));
    dm_->Swiadczenia.Next();
    // A2 has no points, so its detail set is open and empty. After SwiadczeniaWyczysc the detail
    // sets are closed, which is a different state.
    EXPECT_TRUE(dm_->Punkty_swiadczen.IsEmpty());
    dm_->SwiadczeniaWyczysc();
    EXPECT_FALSE(dm_->Punkty_swiadczen.Active());
    EXPECT_FALSE(dm_->Swiadczenia_ICD10.Active());
}

// --- searches -----------------------------------------------------------------------

struct SearchCase {
    const char* name;
    const char* field;
    const char* text;
    std::vector<std::string> symbols;
};

class SwiadczeniaSearch : public Swiadczenia, public ::testing::WithParamInterface<SearchCase> {};

// The symbols and names hold the characters that LIKE treats as wildcards. PX4 is inactive and
// must stay out of the results because of Aktywne "T".
TEST_P(SwiadczeniaSearch, TypedTextMatchesLiterally)
{
    Add("P%1", "Zniżka 50% dla dzieci");
    Add("P_2", "Porada_pediatry");
    Add("PX3", "Porada pediatry O'Brien");
    Add("PX4", "Porada nieaktywna", "N");
    const SearchCase& c = GetParam();
    TQelOpenDataObject w;
    w.FieldByName(c.field).SetAsString(c.text);
    w.FieldByName("Aktywne").SetAsString("T");
    dm_->SwiadczeniaOtworz(w);
    EXPECT_EQ(c.symbols, Column(dm_->Swiadczenia, "SYMBOL"));
    // The look-up list finds the same (no points or products asked for).
    TQelOpenDataObject l;
    l.FieldByName(c.field).SetAsString(c.text);
    l.FieldByName("Aktywne").SetAsString("T");
    Wykaz(l);
    EXPECT_EQ(c.symbols, Column(dm_->WykazSwiadczen, "SYMBOLSWIADCZENIA"));
}

// Unescaped wildcards would find more: "a_p" would also match "Porada pediatry" with its blank,
// and "%" or "_" would match the symbols of all active services. "X" finds PX3 inside the symbol,
// while PX4 is dropped as inactive.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwiadczeniaSearch,
    ::testing::Values(SearchCase{"PercentInName", "Nazwa", "50%", {"P%1"}},
                      SearchCase{"UnderscoreInName", "Nazwa", "a_p", {"P_2"}},
                      SearchCase{"QuoteInName", "Nazwa", "o'brien", {"PX3"}},
                      SearchCase{"NameAnyCase", "Nazwa", "PEDIATRY", {"PX3", "P_2"}},
                      SearchCase{"PercentInSymbol", "Symbol", "%", {"P%1"}},
                      SearchCase{"UnderscoreInSymbol", "Symbol", "_", {"P_2"}},
                      SearchCase{"SymbolInside", "Symbol", "X", {"PX3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The order becomes part of the statement's text and cannot be passed as a parameter, so it has to
// match known columns and directions. Four texts fail: an added statement, an unknown column, a
// wrong direction word and PS.PUNKTY, a column that the look-up list accepts but the dictionary
// does not.
TEST_F(Swiadczenia, AnOrderOffTheListIsRefusedAndNothingOpens)
{
    Add("A1", "Porada");
    for (const char* order : {"SW.Symbol; DELETE FROM SWIADCZENIA", "SW.Haslo", "SW.Nazwa DESCX", "PS.PUNKTY"}) {
        // Closes the set left by the save in Add, so that Active can show whether the refused call
        // opened anything.
        dm_->SwiadczeniaWyczysc();
        TQelOpenDataObject w;
        w.FieldByName("Order").SetAsString(order);
        EXPECT_THROW(dm_->SwiadczeniaOtworz(w), Error) << order;
        EXPECT_FALSE(dm_->Swiadczenia.Active()) << order;
    }
    TQelOpenDataObject w;
    w.FieldByName("Order").SetAsString("SW.Haslo");
    EXPECT_THROW(Wykaz(w), Error);
    EXPECT_FALSE(dm_->WykazSwiadczen.Active());
    EXPECT_EQ(1, Value("SELECT COUNT(*) FROM SWIADCZENIA").AsInteger());
    // An accepted order comes back in upper case with its directions kept. EarlierList relies on
    // this when it searches the order for column names.
    EXPECT_EQ("SW.NAZWA DESC, SW.SYMBOL", KolejnoscWykazuSwiadczen("sw.nazwa desc, SW.Symbol"));
}

// A2 has no points row at all and drops out, while A1 has one for 2024.
TEST_F(Swiadczenia, YearKeepsServicesWithPointsOfThatYear)
{
    const std::int64_t a = Add("A1", "Porada");
    Add("A2", "Badanie");
    Punkty(a, 1, 5);
    TQelOpenDataObject w;
    w.FieldByName("Rok").SetAsInteger(2024);
    dm_->SwiadczeniaOtworz(w);
    EXPECT_EQ((std::vector<std::string>{"A1"}), Column(dm_->Swiadczenia, "SYMBOL"));
}

// --- the look-up list -------------------------------------------------------------

TEST_F(Swiadczenia, ListTakesTheHighestPackageWithAMonthRow)
{
    // Packages 1 to 3 all have points valid in March, but package 3 has its month row in April.
    // The highest package with a row for the month asked is therefore 2, which gives 20 points and
    // the name of that points row. The three packages must yield a single row.
    const std::int64_t s = Add("S1", "Porada");
    Punkty(s, 1, 10, "Porada pakiet 1");
    Punkty(s, 2, 20, "Porada pakiet 2");
    Punkty(s, 3, 30, "Porada pakiet 3");
    Produkt("11", "P11");
    WProdukcie(s, "11");
    Miesiac(1, "11", 1);
    Miesiac(2, "11", 2);
    Miesiac(3, "11", 3, 4);   // April only
    TQelOpenDataObject w;
    w.FieldByName("TylkoProduktyKontraktu").SetAsBoolean(true);
    Wykaz(w);
    ASSERT_EQ(1, dm_->WykazSwiadczen.RecordCount());
    auto& l = dm_->WykazSwiadczen;
    EXPECT_EQ(20.0, l.FieldByName("PUNKTY").AsFloat());
    EXPECT_EQ("Porada pakiet 2", l.FieldByName("Nazwa").AsString());
    EXPECT_EQ("P11  Produkt P11", l.FieldByName("OpisProduktu").AsString());
    // The contract number is the default umowa of Miesiac and comes from the month row, not from
    // the product.
    EXPECT_EQ(7, l.FieldByName("UMOWA").AsInteger());
}

// S1 has points, a product and a month row; S2 has none of them. With no restriction both are
// listed, S2 with NULLs, and either flag alone is enough to drop S2.
TEST_F(Swiadczenia, OuterJoinsListServicesWithoutPointsOrProducts)
{
    const std::int64_t s = Add("S1", "Porada\nspecjalistyczna");
    Add("S2", "Bez punktów");
    Punkty(s, 1, 10);
    Produkt("11", "P11");
    WProdukcie(s, "11");
    Miesiac(1, "11", 1);
    struct Case {
        const char* name;
        bool punkty, produkty;
        std::vector<std::string> symbols;
    };
    // The lists start with no flag set, then set one flag at a time, so each flag is seen to work
    // without the other.
    for (const Case& c : {Case{"none", false, false, {"S1", "S2"}}, Case{"points", true, false, {"S1"}},
                          Case{"products", false, true, {"S1"}}}) {
        TQelOpenDataObject w;
        w.FieldByName("TylkoPunkty").SetAsBoolean(c.punkty);
        w.FieldByName("TylkoProduktyKontraktu").SetAsBoolean(c.produkty);
        Wykaz(w);
        EXPECT_EQ(c.symbols, Column(dm_->WykazSwiadczen, "SYMBOLSWIADCZENIA")) << c.name;
    }
    TQelOpenDataObject w;
    Wykaz(w);
    // Locate is needed because the position after Column, or after opening, says nothing about
    // which service is current.
    ASSERT_TRUE(dm_->WykazSwiadczen.Locate("SYMBOLSWIADCZENIA", {Variant("S2")}));
    EXPECT_TRUE(dm_->WykazSwiadczen.FieldByName("PUNKTY").IsNull());
    EXPECT_TRUE(dm_->WykazSwiadczen.FieldByName("KOD_PROD").IsNull());
    // The product description is an empty text rather than NULL or a pair of blanks when the
    // service has no product.
    EXPECT_EQ("", dm_->WykazSwiadczen.FieldByName("OpisProduktu").AsString());
    ASSERT_TRUE(dm_->WykazSwiadczen.Locate("SYMBOLSWIADCZENIA", {Variant("S1")}));
    // A name without a points name: the service's, its lines joined by blanks.
    EXPECT_EQ("Porada specjalistyczna", dm_->WykazSwiadczen.FieldByName("Nazwa").AsString());
}

// S1 belongs to the unit by SYMBOL and S2 by SYMBOL1. The other three miss one condition apiece:
// S3 has no unit cell for its month row, S4's product belongs to K9, and S5 is not in
// SWIADCZENIA_ZAKLADU. A condition lost from the list would let in its own service.
TEST_F(Swiadczenia, UnitTakesItsProductsBySymbolOrSymbol1AndItsMonthRows)
{
    Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, SYMBOL1) VALUES (5, 'Poradnia', 'K1', 'K1B')");
    const std::int64_t a = Add("S1", "Przez symbol");
    const std::int64_t b = Add("S2", "Przez drugi symbol");
    const std::int64_t c = Add("S3", "Bez komórki");
    const std::int64_t d = Add("S4", "Inny zakład");
    const std::int64_t e = Add("S5", "Niedozwolone w zakładzie");
    for (auto [sw, produkt, zaklad, komorka] :
         std::vector<std::tuple<std::int64_t, const char*, const char*, bool>>{
             {a, "11", "K1", true}, {b, "12", "K1B", true}, {c, "13", "K1", false}, {d, "14", "K9", true},
             {e, "15", "K1", true}}) {
        Punkty(sw, 1, 10);
        Produkt(produkt, std::string("P") + produkt, zaklad);
        WProdukcie(sw, produkt);
        // The product number also serves as the key of the month row, which KOMORKI_PRODUKTU then
        // refers to.
        const int pu = static_cast<int>(std::stoi(produkt));
        Miesiac(pu, produkt, 1);
        if (komorka)
            Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD) VALUES (?, 5)", {Variant(pu)});
        if (sw != e)
            Exec("INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (?, 5, ?)",
                 {Variant(pu), Variant(sw)});
    }
    TQelOpenDataObject w;
    w.FieldByName("DlaZakladu").SetAsBoolean(true);
    w.FieldByName("zaklad").SetAsInteger(5);
    w.FieldByName("TylkoProduktyKontraktu").SetAsBoolean(true);
    Wykaz(w);
    EXPECT_EQ((std::vector<std::string>{"S1", "S2"}), Column(dm_->WykazSwiadczen, "SYMBOLSWIADCZENIA"));

    TQelClientDataSet produkty;
    TQelSqlProvider* p = system_->NewProvider();
    produkty.SetProvider(p);
    // With a second set the call lists the products under the same conditions, so the refused
    // services' products are missing too. w still holds the StanNa that Wykaz put into it; this
    // direct call would not add it.
    dm_->WykazSwiadczenOtworz(w, &produkty);
    EXPECT_EQ((std::vector<std::string>{"P11", "P12"}), Column(produkty, "KOD_PROD"));
    // The order counts: the set is closed and detached before its provider is freed, so it does
    // not keep a pointer to a provider that is gone.
    produkty.Close();
    produkty.SetProvider(nullptr);
    system_->FreeProvider(p);
}

// P11 has two rows for March, with annexes 0 and 1, and must be listed once. P12 has a row for
// February alone and is left out for the date 15 March.
TEST_F(Swiadczenia, ProductListTakesOnlyTheHighestAnnex)
{
    const std::int64_t s = Add("S1", "Porada");
    Produkt("11", "P11");
    Produkt("12", "P12");
    WProdukcie(s, "11");
    WProdukcie(s, "12");
    Miesiac(1, "11", 1, 3, 0);
    Miesiac(2, "11", 1, 3, 1);
    Miesiac(3, "12", 1, 2, 0);   // February: not the month asked
    TQelClientDataSet produkty;
    TQelSqlProvider* p = system_->NewProvider();
    produkty.SetProvider(p);
    TQelOpenDataObject w;
    // The date is set by hand because this call does not go through Wykaz.
    w.FieldByName("StanNa").SetValue(Variant::FromDateTime(EncodeDate(2024, 3, 15)));
    dm_->WykazSwiadczenOtworz(w, &produkty);
    EXPECT_EQ((std::vector<std::string>{"P11"}), Column(produkty, "KOD_PROD"));
    produkty.Close();
    produkty.SetProvider(nullptr);
    system_->FreeProvider(p);
}

// Type "0" hides the products of both group tables, and "1" keeps the groups of JGP_AOS_GRUPY in
// the version asked. Version 2 is missing under "1" but is listed when no type is given, so the
// version restricts the list only together with that type.
TEST_F(Swiadczenia, JgpTypeHidesOrKeepsTheGroupProducts)
{
    Add("ZWYKLE", "Porada");
    Add("5.01.00.0000001", "Grupa AOS wersji 3");
    Add("5.01.00.0000002", "Grupa AOS wersji 2");
    Add("5.51.01.0001001", "Grupa szpitalna");
    Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, GRUPA) VALUES ('5.01.00.0000001', '3', 'A01')");
    Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, GRUPA) VALUES ('5.01.00.0000002', '2', 'A02')");
    Exec("INSERT INTO JGP_GRUPY (KOD_PROD) VALUES ('5.51.01.0001001')");
    struct Case {
        const char* name;
        const char* typ;
        std::vector<std::string> symbols;
    };
    for (const Case& c : {Case{"Ordinary", "0", {"ZWYKLE"}}, Case{"Aos", "1", {"5.01.00.0000001"}},
                          Case{"Any", "", {"5.01.00.0000001", "5.01.00.0000002", "5.51.01.0001001", "ZWYKLE"}}}) {
        TQelOpenDataObject w;
        // For "Any" the field is not created at all, so the test covers a missing type rather than
        // an empty one.
        if (std::string(c.typ).size())
            w.FieldByName("TypJGP").SetAsString(c.typ);
        w.FieldByName("WersjaJGP").SetAsInteger(3);
        Wykaz(w);
        EXPECT_EQ(c.symbols, Column(dm_->WykazSwiadczen, "SYMBOLSWIADCZENIA")) << c.name;
    }
}

TEST_F(Swiadczenia, GroupFieldsDescribeTheConditionsOfTheUnit)
{
    Add("5.01.00.0000001", "Grupa z warunkami");
    Add("5.01.00.0000009", "Grupa bez warunków");
    Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA, PUNKTY) VALUES ('5.01.00.0000001', '3', 'A01', "
         "'Porada z procedurami', 45)");
    Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, GRUPA, NAZWA, PUNKTY) VALUES ('5.01.00.0000009', '3', 'A09', "
         "'Porada zwykła', 12)");
    // The rows cover the ways a condition can name its units: NULL and an empty text apply to any
    // unit, 'K1;K2' includes the K1 asked for, and 'K7' does not. The third condition must
    // therefore be missing from the results.
    for (const char* row : {"('A01', '1', 'ICD9', 'L1', '2', NULL)", "('A01', '2', 'ICD9', 'L2', '1', '')",
                            "('A01', '2', 'ICD10', 'D1', NULL, 'K1;K2')", "('A01', '3', 'ICD9', 'L3', '1', 'K7')"})
        Exec(std::string("INSERT INTO JGP_AOS_PARAM (WERSJA, GRUPA, LP, TYP_LISTY, KOD_LISTY, ILOSC, SPEC_KOM) "
                         "VALUES (3, ") +
             (row + 1));
    Exec("INSERT INTO JGP_AOS_LROZP (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (3, 'D1', 'K30')");
    Exec("INSERT INTO JGP_AOS_LROZP (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (3, 'D1', 'J01')");
    // The same list code in version 2; its Z99 must not get into the description of version 3.
    Exec("INSERT INTO JGP_AOS_LROZP (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (2, 'D1', 'Z99')");
    TQelOpenDataObject w;
    w.FieldByName("TypJGP").SetAsInteger(1);
    w.FieldByName("WersjaJGP").SetAsInteger(3);
    w.FieldByName("SpecKom").SetAsString("K1");
    Wykaz(w);
    auto& l = dm_->WykazSwiadczen;
    ASSERT_TRUE(l.Locate("SYMBOLSWIADCZENIA", {Variant("5.01.00.0000001")}));
    EXPECT_EQ("A01", l.FieldByName("Grupa").AsString());
    EXPECT_EQ("Porada z procedurami", l.FieldByName("NazwaGrupy").AsString());
    EXPECT_EQ(45.0, l.FieldByName("PunktyGrupy").AsFloat());
    // The rows are sorted by condition number and then by list type as text, which puts ICD10
    // before ICD9. A missing quantity leaves the last part of the row empty.
    EXPECT_EQ("1;ICD9;L1;2\n2;ICD10;D1;\n2;ICD9;L2;1", l.FieldByName("AOS_param").AsString());
    EXPECT_EQ("L1= Lista L1\nD1= Lista D1\nL2= Lista L2", l.FieldByName("AOS_listy").AsString());
    // Rows with the same number are joined by ORAZ and different numbers by LUB. The diagnosis
    // list is written out with its codes sorted, although K30 was inserted before J01; the
    // procedure lists show their quantity instead.
    EXPECT_EQ("Lista L1  procedur 2\nLUB\nD1 (J01, K30)   ORAZ   Lista L2  procedur 1",
              l.FieldByName("AOS_opis").AsString());
    ASSERT_TRUE(l.Locate("SYMBOLSWIADCZENIA", {Variant("5.01.00.0000009")}));
    EXPECT_EQ("A09", l.FieldByName("Grupa").AsString());
    EXPECT_EQ("", l.FieldByName("AOS_param").AsString());
    // A group with no condition rows gets this fixed text and not an empty description.
    EXPECT_EQ("zgodnie z definicją świadczenia", l.FieldByName("AOS_opis").AsString());
}

// --- the look-up list against the statement it replaced ---------------------------

// The list's statement as it was before the unit's, JGP and package
// conditions became joins and the grouping took the order: the reference
// for the rows and their order.
std::pair<std::string, std::vector<Variant>> EarlierList(std::int64_t zaklad, bool punkty, bool produkty, int typJGP,
                                                         const std::string& order)
{
    // The same day that Wykaz fills in by default. The year 2024 and month 3 bound below belong to
    // it and must be changed together with it.
    const Variant d = Variant::FromDateTime(EncodeDate(2024, 3, 15));
    // Either flag makes both product joins inner, so asking for points alone also drops the
    // services without a matching product and month row.
    const std::string join = punkty || produkty ? " JOIN " : " LEFT JOIN ";
    // The unit conditions are added as text only when a unit is given, and each brings one more
    // placeholder that has to be matched in params.
    const std::string zp = zaklad > 0 ? " AND EXISTS (SELECT 1 FROM ZAKLADY ZP WHERE ZP.KLUCZ = ? AND (PK.ZAKLAD = "
                                        "ZP.SYMBOL OR PK.ZAKLAD = ZP.SYMBOL1))"
                                      : "";
    const std::string kp = zaklad > 0 ? " AND EXISTS (SELECT 1 FROM KOMORKI_PRODUKTU KP WHERE KP.PRODUKT_UMOWY = "
                                        "PU.KLUCZ AND KP.ZAKLAD = ?)"
                                      : "";
    std::string sql =
        "SELECT SW.KLUCZ AS KLUCZSWIADCZENIA, SW.SYMBOL AS SYMBOLSWIADCZENIA, SW.POZ_TYP, SW.AKTYWNE, SW.KOD_DOD_NFZ, "
        "SW.DO_RAPORTU, SW.SCHEM_LECZ, SW.SCHEM_KROTN, SW.SCHEM_ROZL_MIES, SW.SPRAWDZANIEDEKLARACJI, SW.ROZL_OSOBODNI, "
        "PS.PUNKTY, PK.KLUCZ AS KLUCZPRODUKTU, PK.KOD_PROD, PU.UMOWA, PU.WYROZNIK, MIN(PS.KLUCZ) AS KLUCZPUNKTU, "
        "MIN(PK.WYROZNIK) AS WYROZNIKPRODUKTU FROM SWIADCZENIA SW LEFT JOIN PUNKTY_SWIADCZEN PS ON PS.SWIADCZENIE = "
        "SW.KLUCZ AND PS.ROK = ? AND (PS.DATA_OD IS NULL OR PS.DATA_OD <= ?) AND (PS.DATA_DO IS NULL OR PS.DATA_DO >= "
        "?) LEFT JOIN SWIADCZENIA_PRODUKTU SPR ON SPR.SWIADCZENIE = SW.KLUCZ" +
        join + "PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = SPR.PRODUKT AND PK.ROK = ? AND PK.STATUS_AKT = 'A'" + zp + join +
        "PRODUKTY_UMOWY PU ON PU.PRODUKT = PK.KLUCZ AND PU.WYROZNIK = PK.WYROZNIK AND PU.MIESIAC = ? AND "
        "PU.ID_PAKIETU = PS.ID_PAKIETU AND PS.ID_PAKIETU = (SELECT MAX(PS2.ID_PAKIETU) FROM PUNKTY_SWIADCZEN PS2 WHERE "
        "PS2.SWIADCZENIE = SW.KLUCZ AND PS2.ROK = ? AND (PS2.DATA_OD IS NULL OR PS2.DATA_OD <= ?) AND (PS2.DATA_DO IS "
        "NULL OR PS2.DATA_DO >= ?) AND EXISTS (SELECT 1 FROM PRODUKTY_UMOWY PU2 WHERE PU2.PRODUKT = PK.KLUCZ AND "
        "PU2.MIESIAC = ? AND PU2.ID_PAKIETU = PS2.ID_PAKIETU))" +
        kp + " WHERE (SW.AKTYWNE IS NULL OR SW.AKTYWNE = 'T')";
    // Parameters are bound by position, so they follow the placeholders: year and two dates for
    // the points, year of the product, the unit if given, month, then year, two dates and month
    // for the highest package. The unit's cell, the unit's services and the group version come
    // after these, added next to their text.
    std::vector<Variant> params = {Variant(2024), d, d, Variant(2024)};
    if (zaklad > 0)
        params.emplace_back(zaklad);
    params.insert(params.end(), {Variant(3), Variant(2024), d, d, Variant(3)});
    if (zaklad > 0) {
        params.emplace_back(zaklad);
        sql += " AND EXISTS (SELECT 1 FROM SWIADCZENIA_ZAKLADU SZ WHERE SZ.SWIADCZENIE = SW.KLUCZ AND SZ.ZAKLAD = ?)";
        params.emplace_back(zaklad);
    }
    if (produkty)
        sql += " AND PK.KLUCZ IS NOT NULL";
    // Type -1 adds no condition, 0 shuts out both group tables and 1 asks for a group of version
    // 3, the version the test sets in WersjaJGP.
    if (typJGP == 0)
        sql += " AND NOT EXISTS (SELECT 1 FROM JGP_GRUPY JG WHERE JG.KOD_PROD = SW.SYMBOL) AND NOT EXISTS (SELECT 1 "
               "FROM JGP_AOS_GRUPY JA WHERE JA.KOD_PROD = SW.SYMBOL)";
    else if (typJGP == 1) {
        sql += " AND EXISTS (SELECT 1 FROM JGP_AOS_GRUPY JA WHERE JA.KOD_PROD = SW.SYMBOL AND CAST(JA.WERSJA AS "
               "INTEGER) = ?)";
        params.emplace_back(3);
    }
    if (punkty)
        sql += " AND PS.PUNKTY > 0";
    // Names enter the grouping as hashes. Two points rows with equal points and the same name
    // collapse into one, as for S02, while S18 with two names keeps both. The product's name
    // separates rows only where there is no month row.
    sql += " GROUP BY SW.KLUCZ, SW.SYMBOL, SW.POZ_TYP, SW.AKTYWNE, SW.KOD_DOD_NFZ, SW.DO_RAPORTU, SW.SCHEM_LECZ, "
           "SW.SCHEM_KROTN, SW.SCHEM_ROZL_MIES, SW.SPRAWDZANIEDEKLARACJI, SW.ROZL_OSOBODNI, PS.PUNKTY, PK.KLUCZ, "
           "PK.KOD_PROD, PU.UMOWA, PU.WYROZNIK, HASH(PS.NAZWA), IIF(PU.WYROZNIK IS NULL, HASH(CAST(PK.NAZWA_PROD AS "
           "VARCHAR(1000))), NULL)";
    // The order is written with the inner statement's columns but is applied outside it, where
    // these aliases are unknown, so the names are exchanged for those of L. The search is
    // case-sensitive and needs the upper-case form given by KolejnoscWykazuSwiadczen.
    std::string kolejnosc = order;
    // The replacements contain none of the names searched for, so a text already exchanged is not
    // changed a second time.
    for (const auto& [kolumna, wiersza] : std::vector<std::pair<std::string, std::string>>{
             {"SW.SYMBOL", "L.SYMBOLSWIADCZENIA"}, {"SW.NAZWA", "NAZWASWIADCZENIA"}, {"SW.KLUCZ", "L.KLUCZSWIADCZENIA"},
             {"PS.PUNKTY", "L.PUNKTY"}, {"PK.KOD_PROD", "L.KOD_PROD"}, {"PU.WYROZNIK", "L.WYROZNIK"}})
        for (std::size_t at = kolejnosc.find(kolumna); at != std::string::npos; at = kolejnosc.find(kolumna, at + 1))
            kolejnosc.replace(at, kolumna.size(), wiersza);
    // The outer statement looks up the names by the keys chosen inside, since the grouping kept
    // just their hashes. The product's name needs the distinction as well as the key.
    sql = "SELECT L.KLUCZSWIADCZENIA, L.SYMBOLSWIADCZENIA, (SELECT SW.NAZWA FROM SWIADCZENIA SW WHERE SW.KLUCZ = "
          "L.KLUCZSWIADCZENIA) AS NAZWASWIADCZENIA, L.POZ_TYP, L.AKTYWNE, L.KOD_DOD_NFZ, L.DO_RAPORTU, L.SCHEM_LECZ, "
          "L.SCHEM_KROTN, L.SCHEM_ROZL_MIES, L.SPRAWDZANIEDEKLARACJI, L.ROZL_OSOBODNI, (SELECT PS.NAZWA FROM "
          "PUNKTY_SWIADCZEN PS WHERE PS.KLUCZ = L.KLUCZPUNKTU) AS NAZWAPUNKTU, L.PUNKTY, L.KLUCZPRODUKTU, L.KOD_PROD, "
          "(SELECT FIRST 1 CAST(PK.NAZWA_PROD AS VARCHAR(1000)) FROM PRODUKTY_KONTRAKTU PK WHERE PK.KLUCZ = "
          "L.KLUCZPRODUKTU AND PK.WYROZNIK = L.WYROZNIKPRODUKTU) AS NAZWA_PROD, L.UMOWA, L.WYROZNIK FROM (" +
          sql + ") L ORDER BY " + kolejnosc;
    return {sql, params};
}

// One set of list options for both statements. orderColumns names the output columns behind order
// and must be kept in step with it, as the sequence is compared on these columns.
struct ListCase {
    const char* name;
    std::int64_t zaklad;
    bool punkty, produkty;
    int typJGP;   // -1: any
    const char* order;
    std::vector<const char*> orderColumns;   // the list's columns the order reads
};

class SwiadczeniaEarlierList : public Swiadczenia, public ::testing::WithParamInterface<ListCase> {
protected:
    // The list's data columns of every row, in the list's order.
    static std::vector<std::vector<std::string>> Rows(TQelClientDataSet& ds, const std::vector<const char*>& columns)
    {
        // NULL is written as "<null>", so a NULL on one side and an empty text on the other count
        // as a difference.
        std::vector<std::vector<std::string>> rows;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::vector<std::string> row;
            for (const char* c : columns) {
                const DataSetField& f = ds.FieldByName(c);
                row.push_back(f.IsNull() ? "<null>" : f.AsString());
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Builds services that each test a condition of the list or a combination of them, so that the
    // two statements would part if a condition were handled differently.
    void Fixture()
    {
        // Unit 5 can own products under two symbols. Unit 6 owns product 14, which still has a
        // cell for unit 5, so S05 is kept out by the owner alone.
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL, SYMBOL1) VALUES (5, 'Poradnia', 'K1', 'K1B')");
        Exec("INSERT INTO ZAKLADY (KLUCZ, NAZWA, SYMBOL) VALUES (6, 'Inna poradnia', 'K2')");
        // Contract products: (key, code, distinction, year, status, unit code);
        // code P15 has two distinctions, each a catalogue row of its own.
        for (auto [produkt, kod, wyroznik, rok, status, zaklad] :
             std::vector<std::tuple<const char*, const char*, const char*, int, const char*, const char*>>{
                 {"11", "11", "1", 2024, "A", "K1"}, {"12", "12", "1", 2024, "A", "K1B"}, {"13", "13", "1", 2024, "A", "K1"},
                 {"14", "14", "1", 2024, "A", "K2"}, {"15", "15", "1", 2024, "A", "K1"},  {"19", "15", "2", 2024, "A", "K1"},
                 {"16", "16", "1", 2024, "A", "K1"}, {"17", "17", "1", 2023, "A", "K1"},  {"18", "18", "1", 2024, "N", "K1"}})
            Exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, STATUS_AKT, KOD_PROD, NAZWA_PROD, ZAKLAD) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)",
                 {Variant(std::stoi(produkt)), Variant(std::stoi(wyroznik)), Variant(rok), Variant(status),
                  Variant(std::string("P") + kod), Variant(std::string("Produkt ") + kod + "/" + wyroznik), Variant(zaklad)});
        // Month rows: (key, contract, product, distinction, month, annex, package, unit cell).
        for (auto [klucz, umowa, produkt, wyroznik, miesiac, aneks, pakiet, komorka] :
             std::vector<std::tuple<int, int, const char*, const char*, int, int, int, bool>>{
                 {1, 7, "11", "1", 3, 0, 1, true},  {2, 7, "11", "1", 3, 0, 2, true},  {3, 7, "11", "1", 4, 0, 3, true},
                 {4, 7, "12", "1", 3, 0, 1, true},  {5, 7, "13", "1", 3, 0, 1, false}, {6, 7, "14", "1", 3, 0, 1, true},
                 {7, 7, "15", "1", 3, 0, 1, true},  {8, 7, "19", "2", 3, 0, 1, true},  {9, 7, "16", "1", 3, 0, 1, true},
                 {10, 8, "16", "1", 3, 0, 1, true}, {11, 8, "16", "1", 3, 1, 1, true}, {12, 7, "17", "1", 3, 0, 1, true},
                 {13, 7, "18", "1", 3, 0, 1, true}}) {
            // Row 3 is the one for April and belongs to package 3 of product 11. Product 16 has
            // rows in contracts 7 and 8, and a second annex in contract 8, which must not add a
            // row to the list because the annex is not in the grouping.
            Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) VALUES (?, ?, "
                 "?, ?, ?, ?, ?)",
                 {Variant(klucz), Variant(umowa), Variant(std::stoi(produkt)), Variant(std::stoi(wyroznik)),
                  Variant(miesiac), Variant(aneks), Variant(pakiet)});
            if (komorka)
                Exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD) VALUES (?, 5)", {Variant(klucz)});
        }
        // One service with its unit, products and points. An empty text for a points name or end
        // date is stored as NULL, and an empty aktywne is not set.
        struct Usluga {
            const char* symbol;
            const char* nazwa;
            const char* aktywne;
            bool wZakladzie;
            std::vector<const char*> produkty;
            // Points rows: (package, points, name, valid until).
            std::vector<std::tuple<int, double, const char*, const char*>> punkty;
        };
        // Two rows as examples. S03 has 40 points in package 2, but they ended on 28 February, so
        // on 15 March package 1 with 5 points counts. S04 has package 3 with 30 points, whose
        // month row is for April, so it falls back to package 1 with 12.
        const std::vector<Usluga> uslugi = {
            {"S01", "Porada", "", true, {"11"}, {{1, 10, "Porada p1", ""}, {2, 20, "Porada p2", ""}}},
            {"S02", "Dwa takie same wiersze", "", true, {"11"}, {{1, 15, "Ta sama", ""}, {1, 15, "Ta sama", ""}}},
            {"S03", "Wygasłe punkty", "", true, {"11"}, {{2, 40, "Wygasłe", "2024-02-28"}, {1, 5, "", ""}}},
            {"S04", "Wyższy pakiet bez miesiąca", "", true, {"11"}, {{3, 30, "Pakiet 3", ""}, {1, 12, "Pakiet 1", ""}}},
            {"S05", "Inny zakład", "", true, {"14"}, {{1, 10, "", ""}}},
            {"S06", "Bez komórki", "", true, {"13"}, {{1, 10, "", ""}}},
            {"S07", "Przez drugi symbol i dwa produkty", "", true, {"12", "11"}, {{1, 7, "", ""}, {2, 8, "", ""}}},
            {"5.01.00.0000001", "Grupa AOS", "", true, {"11"}, {{1, 45, "", ""}}},
            {"5.51.01.0001001", "Grupa szpitalna", "", true, {"11"}, {{1, 50, "", ""}}},
            {"S10", "Nieaktywne", "N", true, {"11"}, {{1, 10, "", ""}}},
            {"S11", "Bez punktów", "", true, {"11"}, {}},
            {"S12", "Zero punktów", "", true, {"11"}, {{1, 0, "", ""}}},
            {"S13", "Dwa wyróżniki", "", true, {"15", "19"}, {{1, 9, "", ""}}},
            {"S14", "Dwie umowy i aneks", "", true, {"16"}, {{1, 8, "", ""}}},
            {"S15", "Poza zakładem", "", false, {"11"}, {{1, 10, "", ""}}},
            {"S16", "Bez produktu", "", true, {}, {{1, 3, "", ""}}},
            {"S17", "Produkt innego roku i nieaktywny", "", true, {"17", "18"}, {{1, 4, "", ""}}},
            {"S18", "Dwie nazwy punktów", "", true, {"11"}, {{1, 15, "Nazwa A", ""}, {1, 15, "Nazwa B", ""}}}};
        for (const Usluga& u : uslugi) {
            const std::int64_t sw = Add(u.symbol, u.nazwa, u.aktywne);
            // The service's key doubles as the key of the link row, which keeps it unique here.
            if (u.wZakladzie)
                Exec("INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (?, 5, ?)", {Variant(sw), Variant(sw)});
            for (const char* produkt : u.produkty)
                WProdukcie(sw, produkt);
            for (const auto& [pakiet, punkty, nazwa, doDnia] : u.punkty)
                Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, DATA_DO, STATUS_AKT, "
                     "PUNKTY, NAZWA) VALUES (NEXT VALUE FOR GEN_UNIQUE_KEY, ?, 2024, ?, '2024-01-01', ?, 'A', ?, ?)",
                     {Variant(sw), Variant(pakiet), std::string(doDnia).empty() ? Variant() : Variant(doDnia),
                      Variant(punkty), std::string(nazwa).empty() ? Variant() : Variant(nazwa)});
        }
        Exec("INSERT INTO JGP_AOS_GRUPY (KOD_PROD, WERSJA, GRUPA) VALUES ('5.01.00.0000001', '3', 'A01')");
        Exec("INSERT INTO JGP_GRUPY (KOD_PROD) VALUES ('5.51.01.0001001')");
    }
};

// Runs the module's list and the reference statement on the same data with the same options, then
// compares them twice: the sequence on the ordering columns, and the full rows regardless of
// sequence.
TEST_P(SwiadczeniaEarlierList, ListIsTheEarlierStatementsRowsInItsOrder)
{
    Fixture();
    const ListCase& c = GetParam();
    TQelOpenDataObject w;
    // Matches the fixed condition of the reference, which takes services whose AKTYWNE is NULL or
    // 'T'.
    w.FieldByName("Aktywne").SetAsString("T");
    if (c.zaklad > 0) {
        w.FieldByName("DlaZakladu").SetAsBoolean(true);
        w.FieldByName("zaklad").SetAsInteger(c.zaklad);
    }
    w.FieldByName("TylkoPunkty").SetAsBoolean(c.punkty);
    w.FieldByName("TylkoProduktyKontraktu").SetAsBoolean(c.produkty);
    // -1 leaves the field out, which the list takes as any type.
    if (c.typJGP >= 0)
        w.FieldByName("TypJGP").SetAsInteger(c.typJGP);
    w.FieldByName("WersjaJGP").SetAsInteger(3);
    w.FieldByName("Order").SetAsString(c.order);
    Wykaz(w);

    TQelClientDataSet earlier;
    TQelSqlProvider* p = system_->NewProvider();
    earlier.SetProvider(p);
    // The rows are compared as text and the names hold Polish letters, so the translation is set
    // by hand on this set, which is not opened by the module.
    earlier.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    // The reference gets the order in the form the module makes of it, so an empty order takes the
    // module's default on both sides.
    auto [sql, params] = EarlierList(c.zaklad, c.punkty, c.produkty, c.typJGP, KolejnoscWykazuSwiadczen(c.order));
    earlier.CommandText = sql;
    earlier.Params = params;
    earlier.Open();

    const std::vector<const char*> columns = {
        "KLUCZSWIADCZENIA", "SYMBOLSWIADCZENIA", "NAZWASWIADCZENIA", "POZ_TYP",    "AKTYWNE",     "KOD_DOD_NFZ",
        "DO_RAPORTU",       "SCHEM_LECZ",        "SCHEM_KROTN",      "SCHEM_ROZL_MIES", "SPRAWDZANIEDEKLARACJI",
        "ROZL_OSOBODNI",    "NAZWAPUNKTU",       "PUNKTY",           "KLUCZPRODUKTU", "KOD_PROD",   "NAZWA_PROD",
        "UMOWA",            "WYROZNIK"};
    // The list has eight fields besides the 19 compared, 27 in all. A column added to the list
    // fails here until it is compared as well or counted among the others.
    EXPECT_EQ(columns.size(), static_cast<std::size_t>(dm_->WykazSwiadczen.FieldCount() - 8));
    auto now = Rows(dm_->WykazSwiadczen, columns);
    auto before = Rows(earlier, columns);
    // Two empty lists would be equal, so a case in which the data match nothing must not pass.
    ASSERT_FALSE(before.empty());
    // The order's own columns come in the same sequence; rows equal in them
    // may come in another order.
    EXPECT_EQ(Rows(earlier, c.orderColumns), Rows(dm_->WykazSwiadczen, c.orderColumns));
    // Both sides are sorted because rows equal in the ordering columns may come in either
    // sequence. Duplicates stay in, so a row listed twice on one side is still noticed.
    std::sort(now.begin(), now.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(before, now);
    // The set is detached before its provider is freed, as the set itself lives until the end of
    // the test.
    earlier.Close();
    earlier.SetProvider(nullptr);
    system_->FreeProvider(p);
}

// The cases combine unit, flags, group type and order so that both kinds of join and all three
// types are run, with and without a unit. The descending and two-column orders also check the
// exchange of column names in EarlierList.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwiadczeniaEarlierList,
    ::testing::Values(
        ListCase{"UnitWithPoints", 5, true, false, 0, "", {"SYMBOLSWIADCZENIA"}},
        ListCase{"UnitProductsByPointsDown", 5, false, true, -1, "PS.PUNKTY DESC, SW.SYMBOL",
                 {"PUNKTY", "SYMBOLSWIADCZENIA"}},
        ListCase{"AnyUnitsProductsByName", 0, false, true, -1, "SW.NAZWA", {"NAZWASWIADCZENIA"}},
        ListCase{"AnyUnitWithPointsAndProducts", 0, true, true, 0, "PK.KOD_PROD, PU.WYROZNIK DESC",
                 {"KOD_PROD", "WYROZNIK"}},
        ListCase{"UnitAosGroups", 5, false, true, 1, "SW.KLUCZ DESC", {"KLUCZSWIADCZENIA"}},
        ListCase{"UnitAllServices", 5, false, false, 0, "SW.SYMBOL DESC", {"SYMBOLSWIADCZENIA"}},
        ListCase{"AllServicesByName", 0, false, false, -1, "SW.NAZWA DESC, PS.PUNKTY", {"NAZWASWIADCZENIA", "PUNKTY"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
