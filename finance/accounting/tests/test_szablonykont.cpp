// Account templates unpacked over a chart of accounts held in memory:
// symbol parts by length and "?", the single child followed, posting
// accounts only, subject levels, dictionary levels chosen by the document's
// classifications, and the ";"-list.
#include "PlanKont.h"
#include "SzablonyKont.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace qel;

namespace qel {
void PrintTo(const TKontoSzablonu& k, std::ostream* os)
{
    *os << k.Klucze << " " << k.Konto << " " << k.TypDotyczy << k.Dotyczy;
}
} // namespace qel

namespace {

std::unique_ptr<TOpisDefinicjiKonta> Wezel(std::int64_t klucz, const std::string& symbol, const std::string& rodzaj,
                                           std::int64_t dotyczy = 0, const std::string& typ = "K")
{
    auto w = std::make_unique<TOpisDefinicjiKonta>();
    w->Klucz = klucz;
    w->Symbol = symbol;
    w->Rodzaj = rodzaj;
    w->Dotyczy = dotyczy;
    w->Typ = typ;
    return w;
}

// 201 with analytic 01, 02, 1A, 001 (01 has K below it: generic firms);
// 202 with a single child 01; 203 with a reserved firm 125 and a generic
// firm level; 401 with a dictionary level (dictionary 50: elements 7 "01",
// 8 "02", 9 "123") continued by 1 and 2; 131 a leaf.
class SzablonyKont : public ::testing::Test {
protected:
    void SetUp() override
    {
        TOpisDefinicjiKonta& k201 = plan_.Podrzedne.Dodaj(Wezel(1, "201", "S"));
        TOpisDefinicjiKonta& a01 = k201.Podrzedne.Dodaj(Wezel(11, "01", "A"));
        a01.Podrzedne.Dodaj(Wezel(111, "", "K"));
        k201.Podrzedne.Dodaj(Wezel(12, "02", "A"));
        k201.Podrzedne.Dodaj(Wezel(13, "1A", "A"));
        k201.Podrzedne.Dodaj(Wezel(14, "001", "A"));
        plan_.Podrzedne.Dodaj(Wezel(2, "202", "S")).Podrzedne.Dodaj(Wezel(21, "01", "A"));
        TOpisDefinicjiKonta& k203 = plan_.Podrzedne.Dodaj(Wezel(3, "203", "S"));
        k203.Podrzedne.Dodaj(Wezel(31, "F125", "K", 125));
        k203.Podrzedne.Dodaj(Wezel(32, "", "K"));
        TOpisDefinicjiKonta& k401 = plan_.Podrzedne.Dodaj(Wezel(4, "401", "S"));
        TOpisDefinicjiKonta& w = k401.Podrzedne.Dodaj(Wezel(41, "", "W", 50));
        w.Podrzedne.Dodaj(Wezel(411, "1", "A"));
        w.Podrzedne.Dodaj(Wezel(412, "2", "A"));
        TOpisDefinicjiKonta& slownik = slowniki_.Dodaj(Wezel(50, "MPK", "", 0, "D"));
        slownik.Podrzedne.Dodaj(Wezel(7, "01", "", 0, "S"));
        slownik.Podrzedne.Dodaj(Wezel(8, "02", "", 0, "S"));
        slownik.Podrzedne.Dodaj(Wezel(9, "123", "", 0, "S"));
        plan_.Podrzedne.Dodaj(Wezel(5, "131", "S"));
    }
    std::vector<TKontoSzablonu> Rozpakuj(const std::string& szablon, const std::string& typ = "",
                                         std::int64_t dotyczy = 0, bool ewidencja = false,
                                         const TKlasyfikacjeSzablonu& k = {})
    {
        return RozpakujSzablonyKont(&plan_, slowniki_, szablon, typ, dotyczy, ewidencja, k);
    }
    TOpisDefinicjiKonta plan_;
    TListaSkladnikow slowniki_;
};

TEST_F(SzablonyKont, TemplatesGiveTheirAccounts)
{
    TKlasyfikacjeSzablonu element7;
    element7.Slownik[1] = 50;
    element7.Element[1] = 7;
    TKlasyfikacjeSzablonu obcy;
    obcy.Slownik[0] = 51;
    obcy.Element[0] = 7;
    struct Przypadek {
        const char* szablon;
        const char* typ;
        std::int64_t dotyczy;
        bool ewidencja;
        TKlasyfikacjeSzablonu klas;
        std::vector<TKontoSzablonu> oczekiwane;
    };
    const std::vector<Przypadek> przypadki = {
        // Parts of the same length only: 001 is not "??"; 01 goes on into
        // its single child.
        {"201-??", "", 0, false, {},
         {{";000001;000011;000111;", "201-01-K", "", 0}, {";000001;000012;", "201-02", "", 0},
          {";000001;000013;", "201-1A", "", 0}}},
        // Posting accounts only: the firm level below 01 wants a firm.
        {"201-??", "", 0, true, {},
         {{";000001;000012;", "201-02", "", 0}, {";000001;000013;", "201-1A", "", 0}}},
        {"201-???", "", 0, false, {}, {{";000001;000014;", "201-001", "", 0}}},
        // A single child is followed; two children with posting accounts
        // only give nothing, without that the synthetic account itself.
        {"202", "", 0, true, {}, {{";000002;000021;", "202-01", "", 0}}},
        {"201", "", 0, true, {}, {}},
        {"201", "", 0, false, {}, {{";000001;", "201", "", 0}}},
        // A generic firm level takes the firm asked for.
        {"201-01-K", "K", 125, false, {}, {{";000001;000011;000111;", "201-01-K", "K", 125}}},
        {"203-K", "K", 125, true, {}, {{";000003;000032;", "203-K", "K", 125}}},
        // The reserved firm's own account needs its own symbol.
        {"203-F125", "K", 125, true, {}, {{";000003;000031;", "203-F125", "K", 125}}},
        {"203-F125", "", 0, true, {}, {{";000003;000031;", "203-F125", "K", 125}}},
        // A subject of another kind finds nothing.
        {"203-K", "P", 125, true, {}, {}},
        // A dictionary level by the document's classification, else every
        // element of the part's length.
        {"401-?" "?-1", "", 0, true, element7, {{";000004;000007;000411;", "401-01-1", "", 0}}},
        {"401-?" "?-1", "", 0, true, obcy,
         {{";000004;000007;000411;", "401-01-1", "", 0}, {";000004;000008;000411;", "401-02-1", "", 0}}},
        {"401-02-?", "", 0, true, element7,
         {{";000004;000008;000411;", "401-02-1", "", 0}, {";000004;000008;000412;", "401-02-2", "", 0}}},
        // A list of alternatives; an empty one ends it.
        {"131; 202 ;;201-02", "", 0, true, {},
         {{";000005;", "131", "", 0}, {";000002;000021;", "202-01", "", 0}}},
        {"999", "", 0, false, {}, {}},
        {"", "", 0, false, {}, {}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(Rozpakuj(p.szablon, p.typ, p.dotyczy, p.ewidencja, p.klas), p.oczekiwane)
            << p.szablon << " " << p.typ << p.dotyczy << " ewidencja " << p.ewidencja;
}

TEST_F(SzablonyKont, AnEmptyChartUnpacksNothing)
{
    TOpisDefinicjiKonta pusty;
    EXPECT_TRUE(RozpakujSzablonyKont(&pusty, slowniki_, "201-??", "", 0, false, {}).empty());
    EXPECT_TRUE(RozpakujSzablonyKont(nullptr, slowniki_, "201-??", "", 0, false, {}).empty());
    // A dictionary level whose dictionary is not loaded gives nothing.
    TListaSkladnikow brak;
    EXPECT_TRUE(RozpakujSzablonyKont(&plan_, brak, "401-01-1", "", 0, true, {}).empty());
}

} // namespace
