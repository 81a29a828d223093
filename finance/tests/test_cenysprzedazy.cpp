// The promotion rule and the current price of a sales price item, over
// look-ups given as plain tables.
#include "QelCenySprzedazy.h"
#include "QelDateTime.h"
#include "QelFields.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <tuple>

using namespace qel;

namespace {

// For well-formed literals only, as the parsed result is dereferenced at once.
Decimal D(const char* text) { return *Decimal::Parse(text); }

// 2024-06-03 was a Monday.
const TDateTime kPoniedzialek = EncodeDate(2024, 6, 3);

// Answers the look-ups of the promotion rule from maps that a test fills directly. A key that
// isn't in a map means there is no such contract or price, so an empty object stands for a
// database without promotions.
struct Promocje : ZrodloPromocji {
    std::vector<RegulaPromocji> reguly;
    std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> umowy;   // firm -> contract, version
    std::map<std::pair<std::int64_t, std::int64_t>, Decimal> pozycje;      // rule, item -> price
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t>, Decimal> cenyWUmowie;

    // The date is ignored and every rule is returned, so the choice by weekday in these tests is
    // the work of CenaPromocyjna itself.
    std::vector<RegulaPromocji> RegulyPromocji(TDateTime) override { return reguly; }
    bool UmowaFirmy(std::int64_t firma, TDateTime, std::int64_t& u, std::int64_t& w) override
    {
        auto it = umowy.find(firma);
        if (it == umowy.end())
            return false;
        // Fills contract and version together. When the firm has no contract, the method returns
        // earlier and leaves both untouched.
        std::tie(u, w) = it->second;
        return true;
    }
    std::optional<Decimal> CenaPozycjiPromocji(std::int64_t r, std::int64_t c) override
    {
        auto it = pozycje.find({r, c});
        // The explicit optional gives both branches a common type, which nullopt and a plain
        // Decimal don't have.
        return it == pozycje.end() ? std::nullopt : std::optional<Decimal>(it->second);
    }
    std::optional<Decimal> CenaWUmowie(std::int64_t u, std::int64_t w, std::int64_t c) override
    {
        auto it = cenyWUmowie.find({u, w, c});
        return it == cenyWUmowie.end() ? std::nullopt : std::optional<Decimal>(it->second);
    }
};

// Builds a rule with defaults that restrict nothing: no firm, no weekdays, all units. In
// DlaZakladu "1" marks a unit-bound rule and "2" one for all units.
RegulaPromocji Regula(std::int64_t klucz, const char* dotyczy, const char* procent, std::int64_t firma = 0,
                      const char* dni = "", const char* dlaZakladu = "2")
{
    RegulaPromocji r;
    r.Klucz = klucz;
    r.Dotyczy = dotyczy;
    r.Firma = firma;
    r.DlaZakladu = dlaZakladu;
    r.DniTygodnia = dni;
    // Derived from the day list so that the two can't disagree: "1" when days are given, "2" when
    // the list is empty.
    r.SaDni = std::string(dni).empty() ? "2" : "1";
    r.Procent = D(procent);
    return r;
}

TEST(CenaPromocyjna, WithoutRulesTheGivenPrice)
{
    Promocje z;
    EXPECT_EQ(CenaPromocyjna(z, 1, 0, kPoniedzialek, D("100")), D("100"));
}

TEST(CenaPromocyjna, RulesByCodeFirmDaysAndOrder)
{
    struct Case {
        const char* name;
        std::vector<RegulaPromocji> reguly;
        std::int64_t firma;
        bool umowa;
        const char* expected;
    };
    // The base price is 100, so an expected price is also the percent applied, and a plain "100"
    // means that no rule matched. Where two rules could match, the one that should win is mostly
    // listed second, which shows that the order comes from the rule's fields and not from its
    // place in the list. For example, 85 % for one unit beats 90 % for all units. The last case
    // gives 33.335, which becomes 33.34.
    const Case cases[] = {
        {"everybody 90 %", {Regula(1, "5", "90")}, 0, false, "90.00"},
        {"code 1 never applies", {Regula(1, "1", "50")}, 0, false, "100"},
        {"code 4 without a firm", {Regula(1, "4", "80")}, 0, false, "80.00"},
        {"code 4 not for a firm's patient", {Regula(1, "4", "80")}, 7, true, "100"},
        {"code 2 for its firm", {Regula(1, "2", "70", 7)}, 7, false, "70.00"},
        {"code 2 not for another firm", {Regula(1, "2", "70", 8)}, 7, false, "100"},
        {"code 2 not without a firm", {Regula(1, "2", "70", 7)}, 0, false, "100"},
        {"code 3 with a valid contract", {Regula(1, "3", "60")}, 7, true, "60.00"},
        {"code 3 without a contract is passed over", {Regula(1, "3", "60"), Regula(2, "5", "95")}, 7, false,
         "95.00"},
        {"code 3 never without a firm", {Regula(1, "3", "60")}, 0, false, "100"},
        {"Dotyczy orders: 4 before 5", {Regula(1, "5", "90"), Regula(2, "4", "80")}, 0, false, "80.00"},
        {"a unit-bound rule before an all-units one",
         {Regula(1, "5", "90", 0, "", "2"), Regula(2, "5", "85", 0, "", "1")}, 0, false, "85.00"},
        {"a rule with days before one without", {Regula(1, "5", "90"), Regula(2, "5", "75", 0, "1;2")}, 0, false,
         "75.00"},
        {"not on another weekday", {Regula(1, "5", "75", 0, "2;3")}, 0, false, "100"},
        {"on its weekday (7 is Sunday)", {Regula(1, "5", "75", 0, "7;1")}, 0, false, "75.00"},
        {"percent 0 keeps the price", {Regula(1, "5", "0"), Regula(2, "5", "50", 0, "", "1")}, 0, false, "50.00"},
        {"rounds half away from zero", {Regula(1, "5", "33.335")}, 0, false, "33.34"},
    };
    for (const Case& c : cases) {
        Promocje z;
        // Each case gets its own source, so no rule or contract carries over. The contract has no
        // item prices here, which leaves the given price of 100 as the base of the percent.
        z.reguly = c.reguly;
        if (c.umowa)
            z.umowy[c.firma] = {3, 2};
        EXPECT_EQ(CenaPromocyjna(z, 11, c.firma, kPoniedzialek, D("100")), D(c.expected)) << c.name;
    }
}

TEST(CenaPromocyjna, TheRuleItemPriceThenTheFirmContractPrice)
{
    Promocje z;
    z.reguly = {Regula(1, "5", "50")};
    // A price stored for the rule and item is taken as it stands: 42.5, where the rule's 50 %
    // would have given 50.
    z.pozycje[{1, 11}] = D("42.5");
    EXPECT_EQ(CenaPromocyjna(z, 11, 0, kPoniedzialek, D("100")), D("42.5"));
    // Another item: the percent of the firm's contract price, or of the given price without one.
    z.umowy[7] = {3, 2};
    // Keyed by the contract and version that the firm's entry above gives, so the price is found
    // only if both are passed on.
    z.cenyWUmowie[{3, 2, 12}] = D("80.01");
    // 50 % of the contract's 80.01 is 40.005, rounded up to 40.01. Item 13 has no contract price,
    // so its percent is taken from the given 100.
    EXPECT_EQ(CenaPromocyjna(z, 12, 7, kPoniedzialek, D("100")), D("40.01"));
    EXPECT_EQ(CenaPromocyjna(z, 13, 7, kPoniedzialek, D("100")), D("50.00"));
}

// A price item record with its calculated fields.
struct Pozycja {
    TQelFields pola;
    explicit Pozycja(const char* cena, const char* typ = "O", const char* rodzaj = "", std::int64_t klucz = 11)
    {
        // The fields must be defined before the lines below can look them up by name. The
        // calculated ones are left unset here, as BiezacaCenaSprzedazy is to fill them.
        pola.Define({{"KLUCZ", TFieldKind::fkData},
                     {"TYP", TFieldKind::fkData},
                     {"RODZAJ", TFieldKind::fkData},
                     {"VAT", TFieldKind::fkData},
                     {"DLAURZEDU", TFieldKind::fkData},
                     {"CENA", TFieldKind::fkData},
                     {"OpisVat", TFieldKind::fkCalculated},
                     {"BiezacaCena", TFieldKind::fkCalculated},
                     {"Firmowe", TFieldKind::fkCalculated},
                     {"DlaUrzeduOpis", TFieldKind::fkCalculated}});
        pola.FieldByName("KLUCZ").SetAsInteger(klucz);
        pola.FieldByName("TYP").SetAsString(typ);
        pola.FieldByName("RODZAJ").SetAsString(rodzaj);
        // Goes with the year 2024 in Stan: Ceny knows a VAT text for just this pair.
        pola.FieldByName("VAT").SetAsString("Z");
        pola.FieldByName("CENA").SetAsVariant(Variant(D(cena)));
    }
    // Read at four decimals, the precision to which a price with margin is rounded; at two,
    // 22.4888 could not be checked.
    Decimal Cena() { return pola.FieldByName("BiezacaCena").Value().AsDecimal(4); }
    std::string Firmowe() { return pola.TextOf("Firmowe"); }
};

// Gives the same answer whatever firm, item or date is asked for, so a case sets just the prices
// it needs. An empty optional means that no price was found, or that there is no promotion.
struct Ceny : ZrodloBiezacejCeny {
    std::optional<Decimal> firmowa, procedury;
    std::optional<Decimal> promocja;   // percent of every price, when set
    std::string pakietZapytany;
    std::string ProcentVatTekst(int rok, const std::string& vat) override
    {
        return rok == 2024 && vat == "Z" ? "zw" : "";
    }
    std::optional<Decimal> CenaFirmowa(std::int64_t, std::int64_t, TDateTime, const std::string& pakiet) override
    {
        // Kept so that a test can check which package the price was asked for.
        pakietZapytany = pakiet;
        return firmowa;
    }
    std::optional<Decimal> CenaProcedury(std::int64_t) override { return procedury; }
    Decimal Promocja(std::int64_t, std::int64_t, TDateTime, const Decimal& cena) override
    {
        // The product keeps eight decimals, so that rounding to two is left to the division: 100 *
        // 90 / 100 = 90.00.
        return promocja ? Decimal::Quotient(Decimal::Product(cena, *promocja, 8), Decimal(100, 0), 2) : cena;
    }
};

StanBiezacejCeny Stan(std::int64_t firma, const char* marza, bool bezPromocji = false)
{
    StanBiezacejCeny s;
    s.RokVAT = 2024;
    s.Firma = firma;
    // The date goes with the firm: without a firm it stays 0.
    s.Data = firma > 0 ? kPoniedzialek : 0;
    s.Marza = D(marza);
    s.BezPromocji = bezPromocji;
    s.Pakiet = "A";
    return s;
}

TEST(BiezacaCenaSprzedazy, ListPriceFirmPriceProcedureMarginAndPromotion)
{
    struct Case {
        const char* name;
        const char* cena;
        const char* typ;
        const char* rodzaj;
        std::int64_t firma;
        const char* marza;
        std::optional<Decimal> firmowa, procedury, promocja;
        bool bezPromocji;
        const char* expected;
        const char* firmowe;
    };
    // A firm price above 0 replaces the list price and gets no margin: 80 stays 80 with a margin
    // of 10 %. The procedure's price is used only when the type is D, the kind is R and the price
    // is 0, and a case breaks each of these conditions but the kind. The promotion comes before
    // the margin: 100 becomes 90, then 99. Margins round at four decimals, so 19.99 * 1.125 =
    // 22.48875 gives 22.4888.
    const Case cases[] = {
        {"100 + 10 %", "100", "O", "", 0, "10", {}, {}, {}, false, "110", ""},
        {"firm price wins over the margin", "100", "O", "", 7, "10", D("80"), {}, {}, false, "80", "Tak"},
        {"a firm price of 0 is ignored", "100", "O", "", 7, "10", D("0"), {}, {}, false, "110", ""},
        {"no firm price found", "100", "O", "", 7, "0", {}, {}, {}, false, "100", ""},
        {"D/R item at 0 takes its procedure's price", "0", "D", "R", 0, "0", {}, D("55.5"), {}, false, "55.5", ""},
        {"only a D/R item", "0", "O", "R", 0, "0", {}, D("55.5"), {}, false, "0", ""},
        {"only at 0", "12", "D", "R", 0, "0", {}, D("55.5"), {}, false, "12", ""},
        {"promotion 90 %", "100", "O", "", 0, "0", {}, {}, D("90"), false, "90.00", ""},
        {"BEZPROMOCJI keeps the list price", "100", "O", "", 0, "0", {}, {}, D("90"), true, "100", ""},
        {"19.99 + 12.5 %", "19.99", "O", "", 0, "12.5", {}, {}, {}, false, "22.4888", ""},
        {"promotion, then the margin", "100", "O", "", 0, "10", {}, {}, D("90"), false, "99", ""},
        {"negative margin rounds away from zero", "19.99", "O", "", 0, "-12.5", {}, {}, {}, false, "17.4913", ""},
    };
    for (const Case& c : cases) {
        Pozycja p(c.cena, c.typ, c.rodzaj);
        Ceny z;
        z.firmowa = c.firmowa;
        z.procedury = c.procedury;
        z.promocja = c.promocja;
        BiezacaCenaSprzedazy(p.pola, Stan(c.firma, c.marza, c.bezPromocji), z);
        EXPECT_EQ(p.Cena(), D(c.expected)) << c.name;
        EXPECT_EQ(p.Firmowe(), c.firmowe) << c.name;
        // The VAT text is the same in every case, as it depends on the year and the VAT code, not
        // on how the price was reached.
        EXPECT_EQ(p.pola.TextOf("OpisVat"), "zw") << c.name;
    }
}

TEST(BiezacaCenaSprzedazy, ReverseChargeTextAndTheBuyersPackage)
{
    Pozycja p("10");
    p.pola.FieldByName("DLAURZEDU").SetAsString("O");
    Ceny z;
    z.firmowa = D("8");
    // A firm is needed here, since the package is recorded only when a firm price is asked for.
    BiezacaCenaSprzedazy(p.pola, Stan(7, "0"), z);
    EXPECT_EQ(p.pola.TextOf("DlaUrzeduOpis"), "Vat odwrócony");
    EXPECT_EQ(z.pakietZapytany, "A");
    EXPECT_EQ(p.Cena(), D("8"));
}

TEST(BiezacaCenaSprzedazy, MarginAtFourDecimals)
{
    EXPECT_EQ(CenaZMarza(D("19.99"), D("12.5")), D("22.4888"));
    // 0.01 * 1.5 = 0.015 has to keep its third decimal; rounding to grosze would give 0.02.
    EXPECT_EQ(CenaZMarza(D("0.01"), D("50")), D("0.015"));
    EXPECT_EQ(CenaZMarza(D("100"), D("0")), D("100"));
}

} // namespace
