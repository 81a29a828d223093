// The account picker's tree over a chart held in memory: the typed-symbol
// search with its completion, dictionary entries standing in place of
// their reference, the node texts, the account a node makes, the chart
// with two subject levels on one path, and the chart written as text.
#include "DrzewoWyboruKonta.h"
#include "PlanKont.h"
#include "PlanWyboruKonta.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace qel;

namespace {


// 201 with a generic firm level; 401 with the single chain 01, 001; 402
// with 01 and 05, 05 going on through dictionary 50 (A1, B2) to 1; 403
// with a fixed person and a generic firm below it (a wrong chart).
class DrzewoWyboruKonta : public ::testing::Test {
protected:
    // Builds the chart first and the tree last, since Zbuduj takes the addresses of both the chart
    // and the dictionaries.
    void SetUp() override
    {
        testy::PlanWyboruKonta(root_, slowniki_);
        auto& k403 = testy::DodajSkladnik(root_, 30, "403", "Podróże", "S");
        testy::DodajSkladnik(testy::DodajSkladnik(k403, 31, "01", "", "P", "S", 7, "Jan Nowak"), 32, "K", "Firma", "K", "K");
        // The callback stands in for the program's naming of a generic subject. Wrapping its
        // argument in angle brackets makes its use visible: a firm level not yet chosen reads "K :
        // <K>".
        drzewo_.Zbuduj(&root_, &slowniki_, [](const std::string& r) { return "<" + r + ">"; });
    }
    // The node of a full symbol, its branch made on the way.
    TOpisWezla& Wezel(const std::string& symbol)
    {
        // Walks down one level at a time. For "402-05-A1-1" it passes 402, 402-05 and 402-05-A1,
        // expanding each, and returns the node whose full symbol is equal. A symbol that leads
        // nowhere throws instead of returning a null reference.
        const std::vector<std::unique_ptr<TOpisWezla>>* poziom = &drzewo_.Korzenie();
        for (;;) {
            TOpisWezla* nastepny = nullptr;
            for (auto& w : *poziom) {
                const std::string s = TDrzewoWyboruKonta::PelnySymbol(*w);
                if (s == symbol)
                    return *w;
                // The separator is part of the comparison, so only a whole level counts as a
                // prefix: "402-" leads to "402-05", while a sibling "40" would not.
                if (symbol.compare(0, s.size() + 1, s + "-") == 0)
                    nastepny = w.get();
            }
            if (!nastepny)
                throw std::runtime_error("no node " + symbol);
            // Dzieci stays empty until the node is expanded, so this must come before the next
            // level is read.
            drzewo_.Rozwin(*nastepny);
            poziom = &nastepny->Dzieci;
        }
    }
    // Nodes point into the chart, so root_ and slowniki_ are declared ahead of drzewo_ and are
    // destroyed after it.
    TOpisDefinicjiKonta root_;
    TListaSkladnikow slowniki_;
    TDrzewoWyboruKonta drzewo_;
};

TEST_F(DrzewoWyboruKonta, TypedSymbolsSelectAndComplete)
{
    struct Przypadek {
        // T is the text now in the field and P the text before the last keystroke. Their
        // difference tells typing from deleting: "402" after "40" gains a separator, "402" after
        // "402-" does not.
        std::string T, P;
        bool znaleziony;
        std::string tekst, wezel;
    };
    const std::vector<Przypadek> przypadki = {
        {"4", "", true, "4", "401"},
        {"401", "40", true, "401-01-001", "401-01-001"},   // one child each: completed to the end
        {"402", "40", true, "402-", "402"},                  // several children: the separator once
        {"402-", "402", true, "402-", "402"},
        {"402", "402-", true, "402", "402"},                 // the user deleted it: not added again
        {"402-0", "402-", true, "402-0", "402-01"},
        {"402-05", "402-0", true, "402-05-", "402-05"},       // the dictionary's two entries
        {"402-05-B", "402-05-", true, "402-05-B", "402-05-B2"},
        {"402-05-B2", "402-05-B", true, "402-05-B2-1", "402-05-B2-1"},
        {"3", "", false, "3", ""},                           // before the first sibling
        {"9", "", false, "9", ""},                           // beyond the last one
        {"402-07", "402-0", false, "402-07", ""},
        {"401-01-001-5", "", false, "401-01-001-5", ""},     // below a posting account
    };
    for (const Przypadek& p : przypadki) {
        const TWynikSzukaniaKonta w = drzewo_.Szukaj(p.T, p.P);
        EXPECT_EQ(w.Znaleziony, p.znaleziony) << p.T;
        EXPECT_EQ(w.Tekst, p.tekst) << p.T;
        // A failed search gives a null node, turned here into an empty symbol so that one table
        // covers both outcomes.
        EXPECT_EQ(w.Wezel ? TDrzewoWyboruKonta::PelnySymbol(*w.Wezel) : std::string(), p.wezel) << p.T;
    }
}

TEST_F(DrzewoWyboruKonta, MakesChildrenLazilyWithDictionaryEntriesInPlaceOfTheReference)
{
    ASSERT_EQ(drzewo_.Korzenie().size(), 4u);
    TOpisWezla& k402 = *drzewo_.Korzenie()[2];
    EXPECT_TRUE(k402.Dzieci.empty());
    EXPECT_FALSE(k402.Rozwiniecie);
    EXPECT_TRUE(drzewo_.Rozwin(k402));
    EXPECT_TRUE(k402.Rozwiniety);
    EXPECT_FALSE(drzewo_.Rozwin(k402));   // nothing more to do
    // The children of 402 are 01 and 05, in that order, so index 1 is the level that goes on
    // through the dictionary.
    TOpisWezla& k05 = *k402.Dzieci[1];
    drzewo_.Rozwin(k05);
    std::vector<std::string> teksty;
    for (auto& d : k05.Dzieci)
        teksty.push_back(drzewo_.TekstWezla(*d) + (TDrzewoWyboruKonta::MaPodrzedne(*d) ? " +" : ""));
    EXPECT_EQ(teksty, (std::vector<std::string>{"A1 : Auto osobowe +", "B2 : Auto dostawcze +"}));
    TOpisWezla& a1 = *k05.Dzieci[0];
    // Compares addresses: the entry's node refers to the very component of the chart whose place
    // it takes, not to a copy.
    EXPECT_EQ(a1.WykazSlownikowy, &k05.OpisSkladnika->Podrzedne[0]);
    // What the chart puts below the reference appears below each entry, so A1 gets its own "1 :
    // Paliwo".
    drzewo_.Rozwin(a1);
    ASSERT_EQ(a1.Dzieci.size(), 1u);
    EXPECT_EQ(drzewo_.TekstWezla(*a1.Dzieci[0]), "1 : Paliwo");
    EXPECT_FALSE(TDrzewoWyboruKonta::MaPodrzedne(*a1.Dzieci[0]));
}

TEST_F(DrzewoWyboruKonta, TheAccountOfANode)
{
    // Flattens an account into one line: symbol, keys, name, posting mark, accounting type, then
    // the subject's type, name and key. A single comparison thus covers all eight fields.
    auto Opis = [](const TKontoWyboru& k) {
        return k.SymbolKonta + "|" + k.KluczeKonta + "|" + k.NazwaKonta + "|" + (k.Ewidencyjne ? "E" : "-") + "|" +
               k.TypKsiegowy + "|" + k.TypObiektu + "|" + k.NazwaObiektu + "|" + std::to_string(k.DotyczyObiektu);
    };
    EXPECT_EQ(Opis(TDrzewoWyboruKonta::Konto(&Wezel("401-01"))),
              "401-01|;000012;000345;|Koszty, Materiały|-|W|||0");
    // There is one key per level, six digits each between semicolons. The third, 000051, comes
    // from the dictionary entry A1, and the mark is E because nothing lies below the last level.
    EXPECT_EQ(Opis(TDrzewoWyboruKonta::Konto(&Wezel("402-05-A1-1"))),
              "402-05-A1-1|;000020;000022;000051;000024;|Usługi, Transport, Auto osobowe, Paliwo|E|W|||0");
    EXPECT_EQ(Opis(TDrzewoWyboruKonta::Konto(nullptr)), "|||-||||0");

    TOpisWezla& firma = Wezel("201-K");
    EXPECT_EQ(drzewo_.TekstWezla(firma), "K : <K>");
    TKontoWyboru k = TDrzewoWyboruKonta::Konto(&firma);
    EXPECT_EQ(Opis(k), "201-K|;000001;000002;|Rozrachunki, Kontrahent|E|A|K||0");
    EXPECT_EQ(k.WezelDotyczy, &firma);
    // Choosing the subject changes the node's text and the account's subject name and key. The
    // symbol, the keys and the account name stay as they were.
    firma.Dotyczy = 125;
    firma.OpisDotyczy = "Hurtownia Alfa";
    EXPECT_EQ(drzewo_.TekstWezla(firma), "K : Hurtownia Alfa");
    EXPECT_EQ(Opis(TDrzewoWyboruKonta::Konto(&firma)), "201-K|;000001;000002;|Rozrachunki, Kontrahent|E|A|K|Hurtownia Alfa|125");

    TOpisWezla& osoba = Wezel("403-01");
    EXPECT_EQ(drzewo_.TekstWezla(osoba), "01 : Jan Nowak");
    // The person fixed in the chart supplies key 7 without any choice by the user. The component's
    // own name is empty, hence the name ending in a comma and a blank.
    EXPECT_EQ(Opis(TDrzewoWyboruKonta::Konto(&osoba)), "403-01|;000030;000031;|Podróże, |-||P|Jan Nowak|7");
    try {
        TDrzewoWyboruKonta::Konto(&Wezel("403-01-K"));
        ADD_FAILURE() << "two subject levels on one path";
    } catch (const std::runtime_error& e) {
        // Wezel throws the same exception type for an unknown symbol, so the message is compared
        // too. Its line breaks are "\n\r", in that order.
        EXPECT_EQ(std::string(e.what()), "Błędny opis struktury konta\n\rza dużo odniesień do\n\r"
                                         "kontrahentów/zakładów/pracowników/środków trwałych");
    }
}

TEST_F(DrzewoWyboruKonta, WritesEveryNodeOneTabPerLevel)
{
    // Dictionary entries are written in place of the reference, each with its own copy of the
    // levels below. The wrong chart under 403 is written like any other, as no account is made
    // from it here.
    EXPECT_EQ(drzewo_.DoTekstu(), "201 : Rozrachunki\r\n"
                                  "\tK : <K>\r\n"
                                  "401 : Koszty\r\n"
                                  "\t01 : Materiały\r\n"
                                  "\t\t001 : Biurowe\r\n"
                                  "402 : Usługi\r\n"
                                  "\t01 : Remonty\r\n"
                                  "\t05 : Transport\r\n"
                                  "\t\tA1 : Auto osobowe\r\n"
                                  "\t\t\t1 : Paliwo\r\n"
                                  "\t\tB2 : Auto dostawcze\r\n"
                                  "\t\t\t1 : Paliwo\r\n"
                                  "403 : Podróże\r\n"
                                  "\t01 : Jan Nowak\r\n"
                                  "\t\tK : <K>\r\n");
    for (auto& k : drzewo_.Korzenie())
        EXPECT_FALSE(k->Rozwiniety) << "writing leaves the branches as they were shown";
}

} // namespace
