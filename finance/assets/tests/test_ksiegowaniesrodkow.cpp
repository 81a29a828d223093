// The posting of one asset document item, on a recording receiver that keeps
// each booking entry with its line, asset, keys, amount, weight, side and
// subject: one table of named cases.
#include "KsiegowanieSrodkow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::srodki;

namespace {

// The parse result is dereferenced without a test, so only text that is a valid number may be
// passed.
Decimal D(const char* s) { return *Decimal::Parse(s); }

// Sums, entries and auxiliary queries go into one list in the order of the calls, so a case checks
// their sequence as well as their content.
class Zapis : public OdbiorcaDekretu {
public:
    std::vector<std::string> wpisy;
    std::vector<std::pair<std::int64_t, Decimal>> ewidencja;
    void Dane(std::size_t linia, const DaneLiniiDekretu& d) override
    {
        // Kept apart from wpisy and overwritten by each call, so after several lines only the last
        // one's data remains.
        dane = std::to_string(linia) + " " + std::to_string(d.Srodek) + " " + d.Symbol + " | " + d.Opis;
    }
    void Suma(std::size_t linia, const Decimal& kwota) override
    {
        wpisy.push_back(std::to_string(linia) + " suma " + kwota.ToString());
    }
    void Wpis(std::size_t linia, const WpisDekretu& w) override
    {
        // The format is line, keys, amount, x weight, side, subject. An empty side is written as
        // "-", and an entry without a subject ends in a bare 0 because its type is empty.
        wpisy.push_back(std::to_string(linia) + " " + w.Klucze + " " + w.Kwota.ToString() + " x" + w.Waga.ToString() +
                        " " + (w.Strona.empty() ? "-" : w.Strona) + " " + w.TypDotyczy + std::to_string(w.Dotyczy));
    }
    std::vector<std::pair<std::int64_t, Decimal>> Ewidencja(const std::string& ident, int rok, int od, int doM) override
    {
        // The same prepared rows are returned whatever is asked, so the period requested can be
        // checked only through this record.
        wpisy.push_back("ewidencja " + ident + " " + std::to_string(rok) + " " + std::to_string(od) + "-" +
                        std::to_string(doM));
        return ewidencja;
    }
    Decimal WartoscEwidencji(const std::string& ident, std::int64_t dotyczy, TDateTime, TDateTime) override
    {
        // Subject 1 weighs 30 and any other 10. Two accounts for subjects 1 and 2 therefore share
        // 3 to 1, or 75 % and 25 %.
        return dotyczy == 1 ? D("30") : D("10");
    }
    std::string dane;
};

// Builds a posting line with its percent at six places. Options such as Procent_kup=Proc_kup are
// passed bare in dane and placed under the [Dekretacja] section header here.
LiniaDekretu Linia(const char* operacja, const char* typKwoty, const char* procent, const char* klucze,
                   const char* dane = "", const char* typDotyczy = "", std::int64_t dotyczy = 0)
{
    LiniaDekretu l;
    l.Operacja = operacja;
    l.TypKwoty = typKwoty;
    l.Procent = D(procent).Rescaled(6);
    l.Klucze = klucze;
    l.Dane = std::string("[Dekretacja]\n") + dane;
    l.TypDotyczy = typDotyczy;
    l.Dotyczy = dotyczy;
    return l;
}

// Builds one account line of the asset. With the defaults it has no subject, no side and no
// auxiliary record.
KontoSrodka Konto(const char* klucze, const char* procent, const char* typ = "", std::int64_t dotyczy = 0,
                  const char* strona = "", const char* ewidencja = "")
{
    KontoSrodka k;
    k.Klucze = klucze;
    k.Procent = D(procent).Rescaled(6);
    k.TypDotyczy = typ;
    k.Dotyczy = dotyczy;
    k.Strona = strona;
    k.Ewidencja = ewidencja;
    return k;
}

struct Przypadek {
    const char* nazwa;
    // Gets a document and an item already filled with the common values, and two empty lists, and
    // changes only what the case is about.
    std::function<void(DokumentDekretu&, PozycjaDekretu&, std::vector<LiniaDekretu>&, std::vector<KontoSrodka>&)> ustaw;
    // The complete record in order, so an entry too many fails the case just like a missing one.
    std::vector<std::string> wynik;
};

} // namespace

TEST(KsiegowanieSrodkow, EachLineTakesItsAmountShareAndDestination)
{
    const std::vector<Przypadek> przypadki = {
        {"Ksg lines of 30 and 70 split 100.01 exactly",
         [](auto&, auto&, auto& l, auto&) {
             // 30 % of 100.01 is 30.003 and books 30.00, 70 % is 70.007 and books 70.01; together
             // they give back 100.01.
             l = {Linia("Ksg", "_W+", "30", ";1;"), Linia("Ksg", "_W+", "70", ";2;")};
         },
         {"0 ;1; 30.00 x1.000000 - 0", "1 ;2; 70.01 x1.000000 - 0"}},
        {"60 and 60 start a new split and give 60 % again",
         [](auto&, auto&, auto& l, auto&) {
             // 60 + 60 would pass 100, so the second line does not get the remaining 40.00. It
             // opens a split of its own and books 60.006 rounded to 60.01.
             l = {Linia("Ksg", "_W+", "60", ";1;"), Linia("Ksg", "_W+", "60", ";2;")};
         },
         {"0 ;1; 60.01 x1.000000 - 0", "1 ;2; 60.01 x1.000000 - 0"}},
        {"share 0 without Procent_kup books the whole amount",
         [](auto&, auto&, auto& l, auto&) { l = {Linia("Ksg", "_W+", "0", ";1;")}; },
         {"0 ;1; 100.01 x1.000000 - 0"}},
        {"a write-off's Proc_nkup takes 25 % on Ksg and the whole amount elsewhere",
         [](auto& d, auto& p, auto& l, auto&) {
             d.Rodzaj = "A";
             // The 25 % comes from the amounts: ANKUP 10 of APRZYCHOD 40.00. The Ksw line with the
             // same option still books all 40.00.
             p.Kwoty = {{"APRZYCHOD", D("40.00")}, {"AKUP", D("30")}, {"ANKUP", D("10")}, {"ANKUP8", D("0")}};
             l = {Linia("Ksg", "_A+", "0", ";1;", "Procent_kup=Proc_nkup"),
                  Linia("Ksw", "_A+", "0", ";2;", "Procent_kup=Proc_nkup")};
         },
         {"0 ;1; 10.00 x1.000000 - 0", "1 ;2; 40.00 x1.000000 - 0"}},
        {"the asset's own share for other kinds, and a share of 0 books 0",
         [](auto&, auto& p, auto& l, auto&) {
             // 80 % of 100.01 is 80.008, booked as 80.01. A share of 0 found through Procent_kup
             // really means nothing, whereas a 0 in the line's own percent books the whole amount.
             p.Procenty = {{"Proc_kup", D("80.000000")}, {"Proc_nkup", D("0.000000")}};
             l = {Linia("Ksg", "_W+", "0", ";1;", "Procent_kup=Proc_kup"),
                  Linia("Ksw", "_W+", "0", ";2;", "Procent_kup=Proc_nkup")};
         },
         {"0 ;1; 80.01 x1.000000 - 0", "1 ;2; 0.00 x1.000000 - 0"}},
        {"TypVatu 0 only when the VAT period is the accounting period",
         [](auto& d, auto&, auto& l, auto&) {
             // The accounting period stays in March, so the VAT period is now one month later.
             // That rules out "0" and "-" and leaves only the "+" line.
             d.OkresVat = EncodeDate(2026, 4, 1);
             auto zero = Linia("Ksg", "_W+", "0", ";0;");
             zero.TypVatu = "0";
             auto plus = Linia("Ksg", "_W+", "0", ";+;");
             plus.TypVatu = "+";
             auto minus = Linia("Ksg", "_W+", "0", ";-;");
             minus.TypVatu = "-";
             l = {zero, plus, minus};
         },
         {"1 ;+; 100.01 x1.000000 - 0"}},
        {"accounts of 40 % and 60 % book 40.00 and 60.01",
         [](auto&, auto&, auto& l, auto& k) {
             // The line's own keys ;9; appear in no entry: the asset's accounts take their place.
             // 40.004 is booked as 40.00 and 60.006 as 60.01.
             l = {Linia("KKS", "_W+", "0", ";9;")};
             k = {Konto(";40;", "40", "M", 1), Konto(";60;", "60", "M", 2)};
         },
         {"0 ;40; 40.00 x1.000000 - M1", "0 ;60; 60.01 x1.000000 - M2"}},
        {"a single account of 50 % books half and nothing else",
         [](auto&, auto&, auto& l, auto& k) {
             l = {Linia("KKS", "_W+", "0", ";9;")};
             // Half is 50.005, which rounds up to 50.01. Accounts that do not reach 100 % leave
             // the rest unbooked; it is not added to the last entry.
             k = {Konto(";50;", "50", "M", 1)};
         },
         {"0 ;50; 50.01 x1.000000 - M1"}},
        {"credit rows and auxiliary shares split per group",
         [](auto&, auto&, auto& l, auto& k) {
             l = {Linia("KKS", "_W+", "0", ";9;")};
             // The two POW accounts have percent 0 and share by their auxiliary values, 30 to 10:
             // 75.0075 gives 75.01, and 25.00 completes the sum. Accounts ;3; and ;4; differ from
             // them in side or auxiliary record, so each is a group of its own and books the full
             // amount.
             k = {Konto(";1;", "0", "M", 1, "W", "POW"), Konto(";2;", "0", "M", 2, "W", "POW"),
                  Konto(";3;", "100", "M", 1, "M"), Konto(";4;", "100", "", 0, "W")};
         },
         {"0 ;1; 75.01 x1.000000 W M1", "0 ;2; 25.00 x1.000000 W M2", "0 ;3; 100.01 x1.000000 M M1",
          "0 ;4; 100.01 x1.000000 W 0"}},
        {"no account lines book to the line's subject, or for M with a template to the unit",
         [](auto&, auto&, auto& l, auto&) {
             // This line names type M but subject 0. Having a template, it is booked to the
             // document's unit, Zaklad 1, while the other line keeps its own subject K5.
             auto szablon = Linia("KKS", "_W+", "0", ";8;", "", "M", 0);
             szablon.Szablon = "501-M";
             l = {Linia("KKS", "_W+", "0", ";7;", "", "K", 5), szablon};
         },
         {"0 ;7; 100.01 x1.000000 - K5", "1 ;8; 100.01 x1.000000 - M1"}},
        {"a transfer's _W- line books on the source unit, _W+ on the unit",
         [](auto& d, auto& p, auto& l, auto&) {
             d.Rodzaj = "-";
             // The sign in the amount type selects both the amount and the unit: _W- takes
             // WROZCHOD and books on ZakladPoch 2, _W+ takes WPRZYCHOD and books on Zaklad 1.
             p.Kwoty = {{"WROZCHOD", D("500.00")}, {"WPRZYCHOD", D("500.00")}};
             l = {Linia("Ksg", "_W-", "0", ";1;", "", "M", 0), Linia("Ksg", "_W+", "0", ";2;", "", "M", 0)};
         },
         {"0 ;1; 500.00 x1.000000 - M2", "1 ;2; 500.00 x1.000000 - M1"}},
        {"a KEM line adds its amount and one weight per unit with a quantity in the month",
         [](auto&, auto&, auto& l, auto&) {
             // The amount goes out once through Suma, and the entries carry 0.00 with the quantity
             // as weight. KEM asks for March alone and drops the -2 of unit 2; KER asks for
             // January to March and keeps it. Unit 4 has quantity 0 and gets no entry from either.
             auto kem = Linia("KEM", "_W+", "0", ";5;");
             kem.Ewidencja = "POW";
             auto ker = Linia("KER", "_W+", "0", ";6;");
             ker.Ewidencja = "POW";
             l = {kem, ker};
         },
         {"0 suma 100.01", "ewidencja POW 2026 3-3", "0 ;5; 0.00 x12.500000 - M1", "0 ;5; 0.00 x3.000000 - M3",
          "1 suma 100.01", "ewidencja POW 2026 1-3", "1 ;6; 0.00 x12.500000 - M1", "1 ;6; 0.00 x-2.000000 - M2",
          "1 ;6; 0.00 x3.000000 - M3"}},
        {"KorektaVat T only on corrections, another value only on others; the sign and filters",
         [](auto&, auto& p, auto& l, auto&) {
             p.Grupa = "8";
             // Its group filter matches the item's group 8, so it books, with the amount negated.
             // The lines asking for group 4 and for Srodek 8 do not match this item and leave no
             // entry.
             auto minus = Linia("Ksw", "_W+", "0", ";3;", "GrupaSrodkow=8");
             minus.Znak = "-";
             l = {Linia("Ksw", "_W+", "0", ";1;", "KorektaVat=T"), Linia("Ksw", "_W+", "0", ";2;", "KorektaVat=N"),
                  minus, Linia("Ksw", "_W+", "0", ";4;", "GrupaSrodkow=4"), Linia("Ksw", "_W+", "0", ";5;", "Srodek=8")};
         },
         {"1 ;2; 100.01 x1.000000 - 0", "2 ;3; -100.01 x1.000000 - 0"}},
    };
    for (const Przypadek& c : przypadki) {
        SCOPED_TRACE(c.nazwa);
        // Document, item and lists are made anew for each case, so nothing a case changes reaches
        // the next one.
        DokumentDekretu d;
        d.Rok = 2026;
        d.Miesiac = 3;
        d.Okres = d.OkresVat = EncodeDate(2026, 3, 1);
        d.Rodzaj = "P";
        d.Zaklad = 1;
        d.ZakladPoch = 2;
        d.Symbol = "FV 1/2026";
        d.VatOrygSymbol = "FV 9/2025";
        d.OpisDokumentu = "1/P/PRZ/3/2026";
        PozycjaDekretu p;
        p.Srodek = 7;
        p.Nazwa = "Aparat USG ";
        p.NrInwent = "ST/7";
        p.Kwoty = {{"WPRZYCHOD", D("100.01")}};
        std::vector<LiniaDekretu> linie;
        std::vector<KontoSrodka> konta;
        // Runs after the common values are set, so what the case assigns replaces them. Assigning
        // p.Kwoty drops the 100.01 altogether.
        c.ustaw(d, p, linie, konta);
        Zapis z;
        // The quantities are prepared for every case, but only lines that query the auxiliary
        // record use them. The negative and the zero one are there to tell KEM from KER.
        z.ewidencja = {{1, D("12.5")}, {2, D("-2")}, {3, D("3")}, {4, D("0")}};
        DekretujPozycje(d, p, linie, konta, z);
        EXPECT_EQ(z.wpisy, c.wynik);
    }
}

TEST(KsiegowanieSrodkow, TheBookingDataNameTheAssetAndTheSymbolByKind)
{
    struct Symbol {
        const char* rodzaj;
        bool korekta;
        const char* dane;
    };
    // A purchase shows the document's symbol, and as a VAT correction the symbol of the original
    // document. For kind L the description takes the symbol's place even with the correction flag
    // set.
    for (const Symbol& s : {Symbol{"P", false, "0 7 FV 1/2026 | Aparat USG, ST/7"},
                            Symbol{"P", true, "0 7 FV 9/2025 | Aparat USG, ST/7"},
                            Symbol{"L", true, "0 7 1/L/LIK/3/2026 | Aparat USG, ST/7"}}) {
        DokumentDekretu d;
        d.Rok = 2026;
        d.Miesiac = 3;
        d.Okres = d.OkresVat = EncodeDate(2026, 3, 1);
        d.Rodzaj = s.rodzaj;
        d.KorektaVat = s.korekta;
        d.Symbol = "FV 1/2026";
        d.VatOrygSymbol = "FV 9/2025";
        d.OpisDokumentu = "1/L/LIK/3/2026";
        PozycjaDekretu p;
        p.Srodek = 7;
        // The spaces around the name must be gone in the result, where the inventory number
        // follows after a comma.
        p.Nazwa = " Aparat USG ";
        p.NrInwent = "ST/7";
        p.Kwoty = {{"WPRZYCHOD", D("1.00")}};
        Zapis z;
        DekretujPozycje(d, p, {Linia("Ksw", "_W+", "0", ";1;")}, {}, z);
        EXPECT_EQ(z.dane, s.dane);
    }
}
