// The NFZ services dictionary on a database made by the updater's scripts:
// the rules before save and delete, the literal searches, the look-up list
// joined with contract products and month rows, and the JGP group fields.
#include "dSwiadczenia.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "dSystem.h"
#include "support/RegisterDatabaseTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace qel;

namespace {

class Swiadczenia : public qel::test::RegisterDatabaseTest {
protected:
    void SetUp() override
    {
        RegisterDatabaseTest::SetUp();
        dm_ = std::make_unique<TdmSwiadczenia>(*system_);
    }
    void TearDown() override { dm_.reset(); }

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
        Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK, ID_PAKIETU, DATA_OD, STATUS_AKT, PUNKTY, NAZWA) "
             "VALUES (NEXT VALUE FOR GEN_UNIQUE_KEY, ?, 2024, ?, '2024-01-01', 'A', ?, ?)",
             {Variant(sw), Variant(pakiet), Variant(punkty), nazwa.empty() ? Variant() : Variant(nazwa)});
    }
    // A contract product of 2024 owned by the unit code, its service, and a
    // month row (March) of the package.
    void Produkt(const std::string& produkt, const std::string& kod, const std::string& zaklad = "")
    {
        Exec("INSERT INTO PRODUKTY_KONTRAKTU (PRODUKT, WYROZNIK, KLUCZ, ROK, STATUS_AKT, KOD_PROD, NAZWA_PROD, ZAKLAD) "
             "VALUES (?, '1', ?, 2024, 'A', ?, ?, ?)",
             {Variant(produkt), Variant(static_cast<std::int64_t>(std::stoll(produkt))), Variant(kod), Variant("Produkt " + kod),
              zaklad.empty() ? Variant() : Variant(zaklad)});
    }
    void WProdukcie(std::int64_t sw, const std::string& produkt)
    {
        Exec("INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, ?)", {Variant(sw), Variant(produkt)});
    }
    void Miesiac(int klucz, const std::string& produkt, int pakiet, int miesiac = 3, int aneks = 0, int umowa = 7)
    {
        Exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, PRODUKT, WYROZNIK, MIESIAC, ANEKS, ID_PAKIETU) "
             "VALUES (?, ?, ?, '1', ?, ?, ?)",
             {Variant(klucz), Variant(umowa), Variant(produkt), Variant(miesiac), Variant(aneks), Variant(pakiet)});
    }
    void Wykaz(TQelOpenDataObject& w)
    {
        if (!w.FindField("StanNa"))
            w.FieldByName("StanNa").SetValue(Variant::FromDateTime(EncodeDate(2024, 3, 15)));
        dm_->WykazSwiadczenOtworz(w);
    }
    std::vector<std::string> Column(TQelClientDataSet& ds, const std::string& field)
    {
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
        EXPECT_EQ(2, Value("SELECT COUNT(*) FROM SWIADCZENIA").AsInteger());
        return;
    }
    try {
        dm_->SwiadczeniaZapisz();
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(c.message, std::string(e.what()));
    }
    EXPECT_EQ(TDataSetState::dsInsert, s.State());
    EXPECT_EQ(1, Value("SELECT COUNT(*) FROM SWIADCZENIA").AsInteger());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SwiadczeniaPost,
    ::testing::Values(PostCase{"NoName", "B2", "  ", "Brak nazwy świadczenia"},
                      PostCase{"NoSymbol", "  ", "Badanie", "Brak symbolu świadczenia"},
                      PostCase{"SameSymbolTrimmed", " A1 ", "Druga porada", "Istnieje już symbol : A1"},
                      PostCase{"OtherSymbol", "A12", "Druga porada", ""}),
    [](const auto& info) { return std::string(info.param.name); });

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
    dm_->SwiadczeniaOtworz(std::int64_t{0});
    const std::int64_t k = dm_->KluczSwiadczenia();
    EXPECT_GT(k, 0);
    EXPECT_EQ(TDataSetState::dsInsert, dm_->Swiadczenia.State());
    EXPECT_EQ(k, dm_->Swiadczenia.FieldByName("KLUCZ").AsInteger());
    EXPECT_EQ(TDataSetState::dsInsert, dm_->Punkty_swiadczen.State());
    EXPECT_EQ(k, dm_->Punkty_swiadczen.FieldByName("SWIADCZENIE").AsInteger());
    dm_->SwiadczeniaAnuluj();
    EXPECT_FALSE(dm_->Swiadczenia.Active());
}

struct DeleteCase {
    const char* name;
    const char* use;   // statement that makes the service used; {} fills the key
    const char* message;
};

class SwiadczeniaDelete : public Swiadczenia, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(SwiadczeniaDelete, RefusesWhileUsedOtherwiseTakesItsDetails)
{
    const DeleteCase& c = GetParam();
    const std::int64_t k = Add("A1", "Porada");
    Punkty(k, 1, 10);
    Exec("INSERT INTO SWIADCZENIA_ZAKLADU (KLUCZ, ZAKLAD, SWIADCZENIE) VALUES (1, 5, ?)", {Variant(k)});
    Exec("INSERT INTO SWIADCZENIA_ICD_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (?, 'J01')", {Variant(k)});
    if (std::string(c.use).size())
        Exec(c.use, {Variant(k)});
    dm_->SwiadczeniaOtworz(k);
    if (std::string(c.message).empty()) {
        dm_->SwiadczeniaUsun();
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

INSTANTIATE_TEST_SUITE_P(
    Cases, SwiadczeniaDelete,
    ::testing::Values(DeleteCase{"UsedByPatient", "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, SWIADCZENIE) VALUES (1, ?)",
                                 "Świadczenie jest wykorzystywane w danych pacjentów"},
                      DeleteCase{"InContract", "INSERT INTO SWIADCZENIA_PRODUKTU (SWIADCZENIE, PRODUKT) VALUES (?, '3')",
                                 "Świadczenie jest elementem umowy NFZ"},
                      DeleteCase{"Free", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Swiadczenia, SynchronisedScrollOpensTheDetailsInOrder)
{
    const std::int64_t a = Add("A1", "Porada");
    Add("A2", "Badanie");
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK) VALUES (91, ?, 2025)", {Variant(a)});
    Exec("INSERT INTO PUNKTY_SWIADCZEN (KLUCZ, SWIADCZENIE, ROK) VALUES (92, ?, 2023)", {Variant(a)});
    Exec("INSERT INTO SWIADCZENIA_ICD_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (?, 'K30')", {Variant(a)});
    Exec("INSERT INTO SWIADCZENIA_ICD_10 (SWIADCZENIE, ROZPOZNANIE) VALUES (?, 'J01')", {Variant(a)});
    dm_->SetSynchronizacja(true);
    TQelOpenDataObject w;
    w.FieldByName("Order").SetAsString("SW.Symbol");
    dm_->SwiadczeniaOtworz(w);
    ASSERT_EQ("A1", dm_->Swiadczenia.FieldByName("SYMBOL").AsString());
    EXPECT_EQ((std::vector<std::string>{"2023", "2025"}), Column(dm_->Punkty_swiadczen, "ROK"));
    EXPECT_EQ((std::vector<std::string>{"J01", "K30"}), Column(dm_->Swiadczenia_ICD10, "ROZPOZNANIE"));
    dm_->Swiadczenia.Next();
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

TEST_F(Swiadczenia, AnOrderOffTheListIsRefusedAndNothingOpens)
{
    Add("A1", "Porada");
    for (const char* order : {"SW.Symbol; DELETE FROM SWIADCZENIA", "SW.Haslo", "SW.Nazwa DESCX", "PS.PUNKTY"}) {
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
    EXPECT_EQ("SW.NAZWA DESC, SW.SYMBOL", KolejnoscWykazuSwiadczen("sw.nazwa desc, SW.Symbol"));
}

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
    EXPECT_EQ(7, l.FieldByName("UMOWA").AsInteger());
}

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
    ASSERT_TRUE(dm_->WykazSwiadczen.Locate("SYMBOLSWIADCZENIA", {Variant("S2")}));
    EXPECT_TRUE(dm_->WykazSwiadczen.FieldByName("PUNKTY").IsNull());
    EXPECT_TRUE(dm_->WykazSwiadczen.FieldByName("KOD_PROD").IsNull());
    EXPECT_EQ("", dm_->WykazSwiadczen.FieldByName("OpisProduktu").AsString());
    ASSERT_TRUE(dm_->WykazSwiadczen.Locate("SYMBOLSWIADCZENIA", {Variant("S1")}));
    // A name without a points name: the service's, its lines joined by blanks.
    EXPECT_EQ("Porada specjalistyczna", dm_->WykazSwiadczen.FieldByName("Nazwa").AsString());
}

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
    dm_->WykazSwiadczenOtworz(w, &produkty);
    EXPECT_EQ((std::vector<std::string>{"P11", "P12"}), Column(produkty, "KOD_PROD"));
    produkty.Close();
    produkty.SetProvider(nullptr);
    system_->FreeProvider(p);
}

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
    w.FieldByName("StanNa").SetValue(Variant::FromDateTime(EncodeDate(2024, 3, 15)));
    dm_->WykazSwiadczenOtworz(w, &produkty);
    EXPECT_EQ((std::vector<std::string>{"P11"}), Column(produkty, "KOD_PROD"));
    produkty.Close();
    produkty.SetProvider(nullptr);
    system_->FreeProvider(p);
}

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
    for (const char* row : {"('A01', '1', 'ICD9', 'L1', '2', NULL)", "('A01', '2', 'ICD9', 'L2', '1', '')",
                            "('A01', '2', 'ICD10', 'D1', NULL, 'K1;K2')", "('A01', '3', 'ICD9', 'L3', '1', 'K7')"})
        Exec(std::string("INSERT INTO JGP_AOS_PARAM (WERSJA, GRUPA, LP, TYP_LISTY, KOD_LISTY, ILOSC, SPEC_KOM) "
                         "VALUES (3, ") +
             (row + 1));
    Exec("INSERT INTO JGP_AOS_LROZP (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (3, 'D1', 'K30')");
    Exec("INSERT INTO JGP_AOS_LROZP (WERSJA, KOD_LISTY, KOD_ICD10) VALUES (3, 'D1', 'J01')");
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
    EXPECT_EQ("1;ICD9;L1;2\n2;ICD10;D1;\n2;ICD9;L2;1", l.FieldByName("AOS_param").AsString());
    EXPECT_EQ("L1= Lista L1\nD1= Lista D1\nL2= Lista L2", l.FieldByName("AOS_listy").AsString());
    EXPECT_EQ("Lista L1  procedur 2\nLUB\nD1 (J01, K30)   ORAZ   Lista L2  procedur 1",
              l.FieldByName("AOS_opis").AsString());
    ASSERT_TRUE(l.Locate("SYMBOLSWIADCZENIA", {Variant("5.01.00.0000009")}));
    EXPECT_EQ("A09", l.FieldByName("Grupa").AsString());
    EXPECT_EQ("", l.FieldByName("AOS_param").AsString());
    EXPECT_EQ("zgodnie z definicją świadczenia", l.FieldByName("AOS_opis").AsString());
}

} // namespace
