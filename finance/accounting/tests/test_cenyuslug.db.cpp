// Prices, contract prices, commissions and the promotion of services over a
// database made by the updater's scripts: one price list, one firm with a
// standing contract and one without, a commission group of three rules and
// a promotion.
#include "CenyUslug.h"
#include "QelDateTime.h"
#include "QelFirebird.h"
#include "QelFirebirdStatement.h"
#include "QelSqlProvider.h"
#include "dSystem.h"
#include "support/QelTempDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace qel;
using qel::test::DbSchema;
using qel::test::DbTarget;
using qel::test::TempDatabase;
using qel::test::TempDatabaseOptions;

namespace {

// All four days lie after the fixture's contract and commission rules begin on 1 January 2024, so
// only the weekday can change a result. Weekdays are written as numbers in the rules: Monday
// matches "1" and Wednesday "3", while Tuesday and Sunday match neither "1;3" nor "1".
const TDateTime kPoniedzialek = EncodeDate(2024, 6, 3);
const TDateTime kWtorek = EncodeDate(2024, 6, 4);
const TDateTime kSroda = EncodeDate(2024, 6, 5);
const TDateTime kNiedziela = EncodeDate(2024, 6, 9);
// The doctor of the commission group and a person of none.
constexpr int kLekarz = 901, kInny = 902;

// Comparing text instead of value also pins the scale: "100.00" and "100.0000" are the same amount
// but different results here. The expected strings therefore show which path produced a figure,
// for example two decimals for a percentage and four for a fixed amount.
std::string T(const Decimal& d) { return d.ToString(); }

// Each test gets a fresh database with the same rows, so a test may update or delete prices
// without touching the others. Changing a row in Fixture() shifts expected figures in several
// tables at once.
class CenyUslug : public ::testing::Test {
protected:
    // The order matters: the system needs the open database, and the free price functions are
    // called without any connection, so the system has to be registered before a test calls them.
    void SetUp() override
    {
        TempDatabaseOptions options;
        options.schema = DbSchema::Main;
        db_ = std::make_unique<TempDatabase>(DbTarget::Embedded, options);
        system_ = std::make_unique<TdmSystem>(db_->Db(), [] { return nullptr; });
        SetDmSystem(system_.get());
        Fixture();
    }
    // The registered pointer is raw and does not own the system. It is cleared here because the
    // fixture's members are destroyed after TearDown, and the pointer would otherwise outlive the
    // object.
    void TearDown() override { SetDmSystem(nullptr); }

    // Commits at once in its own transaction, so the rows are visible to the transactions the
    // price functions use and to a second connection. A failing statement throws before the commit
    // and ends the test.
    void Exec(const std::string& sql, const std::vector<Variant>& params = {})
    {
        Transaction t(db_->Db());
        ExecuteSql(t, sql, params);
        t.Commit();
    }
    // Leaving out typWizyty passes a null Variant, so the item carries no visit type. The price
    // text is parsed and dereferenced without a check, so it has to be a valid decimal literal.
    void Item(int klucz, const char* rodzaj, const char* cena, const Variant& typWizyty = Variant())
    {
        Exec("INSERT INTO CENYSPRZEDAZY (KLUCZ, RODZAJ, CENA, TYPWIZYTY) VALUES (?, ?, ?, ?)",
             {Variant(klucz), Variant(std::string(rodzaj)), Variant(*Decimal::Parse(cena)), typWizyty});
    }
    // Writes one row per unit. An item for which this is never called has no unit rows at all,
    // which is a case of its own: item 4 relies on it.
    void Units(int item, std::initializer_list<int> units)
    {
        for (int u : units)
            Exec("INSERT INTO JEDNOSTKIWYKONUJACE (CENASPRZEDAZY, ZAKLAD) VALUES (?, ?)", {Variant(item), Variant(u)});
    }
    // The version is fixed at 1 and has to agree with the one Contract() writes. pakiet is the
    // row's own package, while pakiety lists further ones in the form "|A|;|B|"; either can match
    // the package asked for.
    void ContractPrice(int umowa, int item, const char* pakiet, const char* cena, const char* pakiety)
    {
        Exec("INSERT INTO CENYFIRMOWE (UMOWA, WERSJA, CENASPRZEDAZY, PAKIET, CENA, PAKIETY) VALUES (?, 1, ?, ?, ?, ?)",
             {Variant(umowa), Variant(item), Variant(std::string(pakiet)), Variant(*Decimal::Parse(cena)),
              Variant(std::string(pakiety))});
    }
    // Only a start date is written, so the contract has no end here and stays valid for every
    // later day the tests use.
    void Contract(int klucz, int firma, TDateTime od)
    {
        Exec("INSERT INTO UMOWYSTALE (KLUCZ, WERSJA, FIRMA, DATA_POCZ) VALUES (?, 1, ?, ?)",
             {Variant(klucz), Variant(firma), Variant::FromDateTime(od)});
    }
    // Every rule starts on the same date, so rules of one group differ in key, kind, weekdays and
    // percent but not in age. Without dni the weekday column is NULL and the rule holds on all
    // days.
    void Rule(int klucz, int grupa, const char* dotyczy, const char* procent, const Variant& dni = Variant())
    {
        Exec("INSERT INTO PROWIZJE (KLUCZ, GRUPA, DATA_OD, DOTYCZY, DNITYGODNIA, PROCENT) VALUES (?, ?, ?, ?, ?, ?)",
             {Variant(klucz), Variant(grupa), Variant::FromDateTime(EncodeDate(2024, 1, 1)),
              Variant(std::string(dotyczy)), dni, Variant(*Decimal::Parse(procent))});
    }
    // A fixed amount takes the place of the rule's percent for that one item. Rule 12 pays 25 for
    // item 1, where its 20 % of 100 would give 20; for other items the percent still applies.
    void Fixed(int regula, int item, const char* cena)
    {
        Exec("INSERT INTO POZYCJEPROWIZJI (PROWIZJA, CENASPRZEDAZY, CENA) VALUES (?, ?, ?)",
             {Variant(regula), Variant(item), Variant(*Decimal::Parse(cena))});
    }

    void Fixture()
    {
        Exec("INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (100, 'K', 'Lekarze')");
        Exec("INSERT INTO GRUPYPROWIZYJNE (KLUCZ, TYP, NAZWA) VALUES (200, 'P', 'Promocje')");
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE, GRUPAPROWIZYJNA) VALUES (?, 'Lekarz', 'Jan', 100)", {Variant(kLekarz)});
        Exec("INSERT INTO OSOBY (KLUCZ, NAZWISKO, IMIE) VALUES (?, 'Inny', 'Adam')", {Variant(kInny)});
        // The list price of the USG item is 100, so this procedure price should never appear in a
        // result. An outcome near 80 would mean that the fallback to the procedure's price was
        // taken wrongly.
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, CENA) VALUES (500, 'USG', 80.12345)");
        Exec("INSERT INTO PROCEDURY (KLUCZ, NAZWA, CENA) VALUES (501, 'EKG', 40)");
        // 1: the USG item of two units; 2: the ECG item at 0 (its procedure's
        // price); 3: a consultation of unit 10 by the doctor; 4: a consultation
        // without units; 5: a consultation at 0; 6: a "K" visit of unit 20.
        Item(1, "R", "100");
        Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (1, 500, 'R')");
        Units(1, {10, 20});
        Item(2, "R", "0");
        Exec("INSERT INTO SKLADNIKICEN (CENASPRZEDAZY, SKLADNIK, TYP) VALUES (2, 501, 'R')");
        Item(3, "P", "150");
        Units(3, {10});
        Exec("INSERT INTO OSOBYWYKONUJACE (CENASPRZEDAZY, OSOBA) VALUES (3, ?)", {Variant(kLekarz)});
        Item(4, "P", "90");
        Item(5, "Z", "0");
        Units(5, {30});
        Item(6, "D", "200", Variant(std::string("K")));
        Units(6, {20});
        // Firm 7 has a contract from January; firm 8 none.
        Contract(1, 7, EncodeDate(2024, 1, 1));
        ContractPrice(1, 1, "X", "70", "|A|;|B|");
        // The zero is deliberate: asking for this contract price falls back to the procedure's 40,
        // whereas a "3" commission rule takes its percent of the zero itself. Both outcomes are
        // checked below.
        ContractPrice(1, 2, "Z", "0", "");
        ContractPrice(1, 3, "", "120", "");
        // Commissions of the doctor: "4" 10 %, "5" 20 % with a fixed 25 for
        // the USG item, "3" 50 % with a fixed 99 for it, "1" 5 %, and a
        // Monday-and-Wednesday "5" rule with a fixed 33 for the consultation.
        Rule(11, 100, "4", "10");
        Rule(12, 100, "5", "20");
        Fixed(12, 1, "25");
        Rule(13, 100, "3", "50");
        Fixed(13, 1, "99");
        Rule(14, 100, "1", "5");
        Rule(15, 100, "5", "0", Variant(std::string("1;3")));
        Fixed(15, 3, "33");
        // Mondays everything costs 90 %.
        Rule(21, 200, "5", "90", Variant(std::string("1")));
    }

    // Members are destroyed in reverse order, so the system goes before the database whose
    // connection it was given. Swapping the two declarations would reverse that.
    std::unique_ptr<TempDatabase> db_;
    std::unique_ptr<TdmSystem> system_;
};

TEST_F(CenyUslug, ContractAndListPricesOfAnItem)
{
    // Package "X" is not in the list "|A|;|B|" and matches only through the row's own package; "C"
    // matches neither, so the list price of 100 returns. Item 5 has no procedure among its
    // components, so its zero has nothing to fall back on and stays zero.
    struct Case {
        const char* name;
        int umowa, item;
        const char* pakiet;
        const char* expected;
    } cases[] = {
        {"a package in the row's list", 1, 1, "B", "70.0000"},
        {"the package trimmed", 1, 1, " B ", "70.0000"},
        {"the row's own package", 1, 1, "X", "70.0000"},
        {"another package: the list price", 1, 1, "C", "100.00"},
        {"a contract price of 0: the procedure's price", 1, 2, "Z", "40.0000"},
        {"a consultation at list price 0", 1, 5, "", "0.00"},
        {"no contract", 0, 1, "", "100.00"},
        {"no item", 1, 0, "B", "0.0000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T(CenaWgUmowy(c.umowa, 1, c.item, c.pakiet)), c.expected) << c.name;
}

TEST_F(CenyUslug, ProcedureAndConsultationPrices)
{
    // Items are told apart by price: 100 or 70 for the USG, 150 or 120 for the doctor's
    // consultation, 200 for the "K" visit. Unit 40 belongs to no item, so a result of 90 there
    // would mean that item 4, which has no units, had been taken as valid everywhere.
    struct Case {
        const char* name;
        char what;   // P procedure, F procedure for the firm, K consultation, L consultation for the firm
        int osoba, procedura, zaklad, firma;
        const char* platnosc;
        const char* typ;
        const char* expected;
    } cases[] = {
        {"list price in one of the item's two units", 'P', kLekarz, 500, 10, 0, "P", "", "100.0000"},
        {"unit 0: no restriction", 'P', kLekarz, 500, 0, 0, "P", "", "100.0000"},
        {"a unit the item does not name", 'P', kLekarz, 500, 30, 0, "P", "", "0.0000"},
        {"the firm's contract price", 'P', kLekarz, 500, 10, 7, "P", "", "70.0000"},
        {"a firm without a contract: the list", 'P', kLekarz, 500, 10, 8, "P", "", "100.0000"},
        {"payer N", 'P', kLekarz, 500, 10, 0, "N", "", "0.0000"},
        {"payer empty is no paid visit", 'P', kLekarz, 500, 10, 0, "", "", "0.0000"},
        {"list price 0: the procedure's price", 'P', kLekarz, 501, 10, 0, "P", "", "40.0000"},
        {"the contract's price for the firm", 'F', kLekarz, 500, 10, 7, "P", "", "70.0000"},
        {"no contract: nothing for the firm", 'F', kLekarz, 500, 10, 8, "P", "", "0.0000"},
        {"consultation list price", 'K', kLekarz, 0, 10, 0, "P", "", "150.0000"},
        {"consultation, payer N: the list price", 'K', kLekarz, 0, 10, 0, "N", "", "150.0000"},
        {"consultation, the firm's contract", 'K', kLekarz, 0, 10, 7, "P", "", "120.0000"},
        {"consultation of another person", 'K', kInny, 0, 10, 0, "P", "", "0.0000"},
        {"consultation items without units never match", 'K', kLekarz, 0, 40, 0, "P", "", "0.0000"},
        {"the visit type of the item", 'K', kLekarz, 0, 20, 0, "P", "K", "200.0000"},
        {"another visit type", 'K', kLekarz, 0, 20, 0, "P", "X", "0.0000"},
        {"consultation for the firm", 'L', kLekarz, 0, 10, 7, "P", "", "120.0000"},
        {"consultation for a firm without a contract", 'L', kLekarz, 0, 10, 8, "P", "", "0.0000"},
        {"consultation for the firm, payer empty", 'L', kLekarz, 0, 10, 7, "", "", "0.0000"},
    };
    // Each row carries exactly one of the four letters, so one branch runs per case. A row with
    // another letter would compare a default Decimal and test no price function.
    for (const Case& c : cases) {
        Decimal v;
        if (c.what == 'P')
            v = CenaProcedury(c.osoba, c.procedura, c.zaklad, c.firma, c.platnosc, c.typ, kWtorek);
        if (c.what == 'F')
            v = CenaProceduryDlaFirmy(c.osoba, c.procedura, c.zaklad, c.firma, c.platnosc, c.typ, kWtorek);
        if (c.what == 'K')
            v = CenaPorady(c.osoba, c.zaklad, c.firma, c.platnosc, c.typ, kWtorek);
        if (c.what == 'L')
            v = CenaPoradyDlaFirmy(c.osoba, c.zaklad, c.firma, c.platnosc, c.typ, kWtorek);
        EXPECT_EQ(T(v), c.expected) << c.name;
    }
    EXPECT_EQ(T(CenaProceduryWgUmowyFirmy(7, 500, kWtorek)), "70.0000");
    EXPECT_EQ(T(CenaProceduryWgUmowyFirmy(8, 500, kWtorek)), "0.0000");
    // The contract starts on 1 January 2024, so the day before has to give zero: the start date is
    // compared with the day asked about, not with today.
    EXPECT_EQ(T(CenaProceduryWgUmowyFirmy(7, 500, EncodeDate(2023, 12, 31))), "0.0000") << "before the contract";
}

TEST_F(CenyUslug, CommissionsFollowTheRules)
{
    // On a Tuesday the ECG pays rule 12's 20 % of 40, which is 8; rule 11's 10 % would give 4. For
    // firm 7 rule 13 takes over, with 99 for the USG and 50 % of 120, or 60, for the consultation.
    // Firm 8 has no contract, so rule 13 drops out and rule 12's 25 is back.
    struct Case {
        const char* name;
        int procedura;   // 0: the consultation
        int zaklad, firma;
        const char* platnosc;
        TDateTime data;
        const char* expected;
    } cases[] = {
        {"a later rule's fixed amount", 500, 10, 0, "P", kWtorek, "25.0000"},
        {"the last rule's percent of the procedure's price", 501, 10, 0, "P", kWtorek, "8.00"},
        {"a \"3\" rule skipped without a contract", 500, 10, 8, "P", kWtorek, "25.0000"},
        {"a \"3\" rule with the contract", 500, 10, 7, "P", kWtorek, "99.0000"},
        {"the \"3\" rule's percent of a contract price of 0", 501, 10, 7, "P", kWtorek, "0.00"},
        {"payer empty takes the rules of a paid visit", 500, 10, 0, "", kWtorek, "25.0000"},
        {"payer N: the NFZ rule's percent of the list price", 500, 10, 0, "N", kWtorek, "5.00"},
        {"consultation on a Monday: the day's fixed amount", 0, 10, 0, "P", kPoniedzialek, "33.0000"},
        {"consultation on a Wednesday", 0, 10, 0, "P", kSroda, "33.0000"},
        {"consultation on a Sunday: 20 % of the list price", 0, 10, 0, "P", kNiedziela, "30.00"},
        {"consultation for the firm: 50 % of its contract price", 0, 10, 7, "P", kNiedziela, "60.00"},
    };
    for (const Case& c : cases) {
        // A procedure key of 0 selects the consultation, so both kinds share one table. The person
        // is always the doctor, the only one with a commission group.
        const Decimal v = c.procedura ? ProwizjaZaProcedure(kLekarz, c.procedura, c.zaklad, c.firma, c.platnosc, "", c.data)
                                      : ProwizjaZaPorade(kLekarz, c.zaklad, c.firma, c.platnosc, "", c.data);
        EXPECT_EQ(T(v), c.expected) << c.name;
    }
    EXPECT_EQ(T(ProwizjaZaProcedure(kInny, 500, 10, 0, "P", "", kWtorek)), "0.0000") << "a person without a group";
}

TEST_F(CenyUslug, PromotionOnMondays)
{
    // The Monday rule states what is paid, not what is taken off: 90 % of 150 is 135. On a day
    // without a promotion the price comes back unchanged, including its four decimals.
    const Decimal cena = *Decimal::Parse("150.0000");
    EXPECT_EQ(T(CenaPromocyjna(3, 0, cena, kPoniedzialek)), "135.00");
    EXPECT_EQ(T(CenaPromocyjna(3, 0, cena, kWtorek)), "150.0000") << "no promotion that day";
}

// Two contracts of one firm valid on the day: the later start wins, on any
// connection and whatever order the rows were written in.
TEST_F(CenyUslug, TwoValidContractsGiveOnePrice)
{
    // The first pass writes contract 2 and then 3, the second pass 3 and then 2. A look-up that
    // merely took the first or last row stored would pass one round and fail the other.
    for (const bool later : {false, true}) {
        // Clears what the previous pass wrote, prices before their contracts; otherwise keys 2 and
        // 3 would be inserted twice. On the first pass there is nothing to delete.
        Exec("DELETE FROM CENYFIRMOWE WHERE UMOWA IN (2, 3)");
        Exec("DELETE FROM UMOWYSTALE WHERE KLUCZ IN (2, 3)");
        for (const bool second : {later, !later}) {
            // Contract 3 starts on 1 March with a price of 122, contract 2 on 1 January with 111.
            // Both cover 4 June, so 111 would show that the older contract had been chosen.
            const int klucz = second ? 3 : 2;
            Contract(klucz, 9, second ? EncodeDate(2024, 3, 1) : EncodeDate(2024, 1, 1));
            ContractPrice(klucz, 3, "", second ? "122" : "111", "");
        }
        std::unique_ptr<Connection> other = db_->OpenAnother();
        TdmSystem otherSystem(*other, [] { return nullptr; });
        // The provider belongs to the second system and is handed back to it at the end of the
        // pass, while that system still exists.
        TQelSqlProvider* provider = otherSystem.NewProvider();
        ZapytaniaCen tam(provider);
        EXPECT_EQ(T(CenaPoradyDlaFirmy(kLekarz, 10, 9, "P", "", kWtorek)), "122.0000") << later;
        EXPECT_EQ(T(CenaPoradyDlaFirmy(kLekarz, 10, 9, "P", "", kWtorek, &tam)), "122.0000") << later;
        const auto umowa = UmowaFirmyNaDzien(9, kWtorek, &tam);
        // ASSERT instead of EXPECT, because the next line dereferences the optional and must not
        // run when no contract was found.
        ASSERT_TRUE(umowa.has_value());
        EXPECT_EQ(umowa->first, 3);
        otherSystem.FreeProvider(provider);
    }
}

// A list's prices are read once per distinct statement and forgotten when
// the list opens again.
TEST_F(CenyUslug, TheListsPricesAreKeptUntilItOpensAgain)
{
    CenyUslugZBazy ceny(*system_);
    EXPECT_DOUBLE_EQ(ceny.CenaPorady(kLekarz, 10, 0, "P", "", kWtorek), 150);
    Exec("UPDATE CENYSPRZEDAZY SET CENA = 160 WHERE KLUCZ = 3");
    // The update is already committed, so 150 can only come from the kept result. Only NowyWykaz()
    // makes the same call read 160.
    EXPECT_DOUBLE_EQ(ceny.CenaPorady(kLekarz, 10, 0, "P", "", kWtorek), 150) << "the same list";
    ceny.NowyWykaz();
    EXPECT_DOUBLE_EQ(ceny.CenaPorady(kLekarz, 10, 0, "P", "", kWtorek), 160);
    EXPECT_DOUBLE_EQ(ceny.ProwizjaZaProcedure(kLekarz, 500, 10, 0, "P", "", kWtorek), 25);
    EXPECT_DOUBLE_EQ(ceny.CenaProcedury(kLekarz, 500, 10, 7, "P", "", kWtorek), 70);
    EXPECT_DOUBLE_EQ(ceny.CenaProceduryDlaFirmy(kLekarz, 500, 10, 7, "P", "", kWtorek), 70);
    EXPECT_DOUBLE_EQ(ceny.CenaProceduryWgUmowyFirmy(7, 500, kWtorek), 70);
    EXPECT_DOUBLE_EQ(ceny.CenaPoradyDlaFirmy(kLekarz, 10, 7, "P", "", kWtorek), 120);
    // 20 % of the updated 160 is 32. The 30 of the commission table would mean that the base price
    // was still the old one.
    EXPECT_DOUBLE_EQ(ceny.ProwizjaZaPorade(kLekarz, 10, 0, "P", "", kNiedziela), 32);
}

// The upgrade gives the look-ups of a firm's contract and of a group's rules
// their indexes and adds none beside the procedure's existing one.
TEST_F(CenyUslug, ThePriceLookUpsHaveTheirIndexes)
{
    Transaction t(db_->Db());
    // The inner query orders the segments by position before LIST joins them, since column order
    // decides which look-ups an index can serve. An index that does not exist yields NULL, turned
    // into an empty string, which is how absence is checked.
    const auto segments = [&](const char* index) {
        const Variant v = QueryValue(t, "SELECT LIST(F, ',') FROM (SELECT TRIM(RDB$FIELD_NAME) AS F FROM "
                                        "RDB$INDEX_SEGMENTS WHERE RDB$INDEX_NAME = ? ORDER BY RDB$FIELD_POSITION)",
                                     {Variant(std::string(index))});
        return v.IsNull() ? std::string() : v.AsString();
    };
    EXPECT_EQ(segments("UMOWYSTALE_FIRMA_DATA"), "FIRMA,DATA_POCZ");
    EXPECT_EQ(segments("PROWIZJE_GRUPA_DATA"), "GRUPA,DATA_OD");
    EXPECT_EQ(segments("SKLADNIKICEN_SKLADNIK"), "SKLADNIK,TYP");
    // The existing index already leads with SKLADNIK and holds TYP as well, so a second one over
    // the same two columns would only add work to each write.
    EXPECT_EQ(segments("SKLADNIKICEN_TYP_SKLADNIK"), "") << "the existing index serves";
}

} // namespace
