// The values of an asset at a period from its document items, and what one
// item means for one asset: golden results over small scenarios, no database.
#include "SumySrodka.h"

#include "QelDateTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qel;
using namespace qel::srodki;

namespace {

// The tests look at items from the side of kSrodek; kInny is the other end of a transfer and must
// differ from it, or a move out could not be told from a move in.
constexpr int kSrodek = 10;
constexpr int kInny = 11;

// The parse result is dereferenced at once, so K is meant for literals that are valid numbers.
Decimal K(const char* text) { return *Decimal::Parse(text); }

// An item row; the balance plan gets the same amounts as the tax plan unless set.
PozycjaSrodka Poz(const char* typ, int rok, int miesiac, int ilosc, const char* wp, const char* wr = "0",
                  const char* ap = "0", const char* ar = "0", const char* wk = "0", const char* ak = "0")
{
    PozycjaSrodka p;
    p.typNaliczenia = typ;
    p.rok = rok;
    p.miesiac = miesiac;
    // The date checks further down rely on day 15: a receipt of 2026-02 is expected as delivered
    // on 2026-02-15.
    p.dataWyst = EncodeDate(rok, miesiac, 15);
    p.srodekWEwidencji = kSrodek;
    p.ilosc = ilosc;
    KwotyPozycji k;
    // Scale 2 brings a plain "0" to the form 0.00, which matters because results are compared as
    // text.
    k.wprzychod = K(wp).Rescaled(2);
    k.wrozchod = K(wr).Rescaled(2);
    k.aprzychod = K(ap).Rescaled(2);
    k.arozchod = K(ar).Rescaled(2);
    k.wkorekta = K(wk).Rescaled(2);
    k.akorekta = K(ak).Rescaled(2);
    p.plany = {k, k};
    return p;
}

StanSrodka Stan(int ilosc, TDateTime dataZak, const char* wartBiezaca, const char* amortBiezaca = "0",
                const char* wartBo = "0", const char* amortBo = "0")
{
    StanSrodka s;
    s.klucz = kSrodek;
    s.ilosc = ilosc;
    s.dataZak = dataZak;
    s.wartBiezaca = {K(wartBiezaca).Rescaled(2), K(wartBiezaca).Rescaled(2)};
    s.amortBiezaca = {K(amortBiezaca).Rescaled(2), K(amortBiezaca).Rescaled(2)};
    s.wartBo = {K(wartBo).Rescaled(2), K(wartBo).Rescaled(2)};
    s.amortBo = {K(amortBo).Rescaled(2), K(amortBo).Rescaled(2)};
    return s;
}

// The whole result of one plan as one line.
std::string Opis(const SumyPlanu& p)
{
    // Labels, order and number format are part of the golden texts, so a change here means
    // changing those lines too. The monthly list miesiace is left out and has its own check.
    return "WO=" + p.wartOgolem.ToString() + " AO=" + p.amortOgolem.ToString() + " WN=" + p.wartNetto.ToString() +
           " WOBO=" + p.wartOgolemBO.ToString() + " AOBO=" + p.amortOgolemBO.ToString() +
           " WNBO=" + p.wartNettoBO.ToString() + " WP=" + p.wPrzychod.ToString() + " WR=" + p.wRozchod.ToString() +
           " AP=" + p.aPrzychod.ToString() + " AR=" + p.aRozchod.ToString() + " WOR=" + p.wObrRoku.ToString() +
           " AOR=" + p.aObrRoku.ToString() + " WK=" + p.wartKorekty.ToString() + " AK=" + p.amortKorekty.ToString() +
           " WPR=" + p.wartPrzychRozch.ToString() + " AU=" + p.amortUmorzenia.ToString() +
           " AROK=" + p.amortRoku.ToString() + " WBM=" + p.wartBm.ToString() + " ABM=" + p.amortBm.ToString() +
           " MC=" + std::to_string(p.mcOstNaliczenia);
}

// Quantities belong to the asset, not to a plan, so they are compared once per scenario.
std::string Ilosci(const SumySrodkaWynik& w)
{
    return "IP=" + std::to_string(w.iPrzychod) + " IR=" + std::to_string(w.iRozchod) +
           " IS=" + std::to_string(w.iStan);
}

struct Scenariusz {
    const char* nazwa;
    StanSrodka stan;
    std::vector<PozycjaSrodka> pozycje;
    // The year and month asked for, then the processed year and month: {2026, 13, 2026, 7} asks
    // for month 13 while July is being processed.
    OkresSum okres;
    // Expected for the balance plan as well, since Stan and Poz give both plans equal amounts; a
    // scenario with differing plans does not fit this table.
    std::string podatkowy;
    std::string ilosci;
};

} // namespace

// Neighbouring rows change one input: the first two differ in dataZak, the month 13 pair in the
// processed period, the three removals in the month asked for. A failing row can thus be read
// against its neighbour.
TEST(SumySrodka, GoldenValuesPerScenario)
{
    // Lies before 2026, the year asked for, so the 5000.00 receipt booked in 2026-03 is an opening
    // value (WOBO=5000.00, WP=0.00). With wTymRoku the same receipt gives WOBO=0.00 and
    // WP=5000.00.
    const TDateTime dawno = EncodeDate(2024, 5, 10);
    const TDateTime wTymRoku = EncodeDate(2026, 2, 1);
    // Dated after the period of the last scenario. The record there has 2 pieces worth 2400.00;
    // adding back the later removal (1 for 800.00) and this transfer (2 for 800.00) gives 5 pieces
    // and 4000.00 at the end of 2026-10.
    PozycjaSrodka przeniesienieWyjscie = Poz("-", 2027, 3, 2, "0", "800.00");
    przeniesienieWyjscie.srodekPrzeniesiony = kInny;
    // The golden lines hold together: WO = WOBO + WOR, WN = WO - AO, WPR = WOR - WK. For the
    // removal seen in month 9, WOR = 3000.00 - 3000.00 = 0.00 and WK = -3000.00, so WPR = 3000.00.
    // WBM is -3000.00 there but 0.00 for month 12, as it takes the movements of a single month.
    const std::vector<Scenariusz> scenariusze = {
        {"bought in an earlier year, entered now: opening value, not a receipt",
         Stan(1, dawno, "5000.00", "250.00"),
         {Poz("P", 2026, 3, 1, "5000.00"), Poz("A", 2026, 4, 0, "0", "0", "250.00")},
         {2026, 12, 2026, 12},
         "WO=5000.00 AO=250.00 WN=4750.00 WOBO=5000.00 AOBO=0.00 WNBO=5000.00 WP=0.00 WR=0.00 AP=250.00 AR=0.00 "
         "WOR=0.00 AOR=250.00 WK=0.00 AK=0.00 WPR=0.00 AU=250.00 AROK=250.00 WBM=0.00 ABM=0.00 MC=4",
         "IP=1 IR=0 IS=1"},
        {"bought this year: a receipt of the year",
         Stan(1, wTymRoku, "5000.00", "250.00"),
         {Poz("P", 2026, 3, 1, "5000.00"), Poz("A", 2026, 4, 0, "0", "0", "250.00")},
         {2026, 12, 2026, 12},
         "WO=5000.00 AO=250.00 WN=4750.00 WOBO=0.00 AOBO=0.00 WNBO=0.00 WP=5000.00 WR=0.00 AP=250.00 AR=0.00 "
         "WOR=5000.00 AOR=250.00 WK=0.00 AK=0.00 WPR=5000.00 AU=250.00 AROK=250.00 WBM=0.00 ABM=0.00 MC=4",
         "IP=1 IR=0 IS=1"},
        {"month 13 takes the processed month's movements",
         Stan(1, wTymRoku, "1200.00", "220.00"),
         {Poz("P", 2026, 2, 1, "1200.00"), Poz("A", 2026, 6, 0, "0", "0", "100.00"),
          Poz("A", 2026, 7, 0, "0", "0", "120.00")},
         {2026, 13, 2026, 7},
         "WO=1200.00 AO=220.00 WN=980.00 WOBO=0.00 AOBO=0.00 WNBO=0.00 WP=1200.00 WR=0.00 AP=220.00 AR=0.00 "
         "WOR=1200.00 AOR=220.00 WK=0.00 AK=0.00 WPR=1200.00 AU=220.00 AROK=220.00 WBM=0.00 ABM=120.00 MC=7",
         "IP=1 IR=0 IS=1"},
        {"month 13 of a year other than the processed one has no month movements",
         Stan(1, wTymRoku, "1200.00", "220.00"),
         {Poz("P", 2026, 2, 1, "1200.00"), Poz("A", 2026, 6, 0, "0", "0", "100.00"),
          Poz("A", 2026, 7, 0, "0", "0", "120.00")},
         {2026, 13, 2027, 1},
         "WO=1200.00 AO=220.00 WN=980.00 WOBO=0.00 AOBO=0.00 WNBO=0.00 WP=1200.00 WR=0.00 AP=220.00 AR=0.00 "
         "WOR=1200.00 AOR=220.00 WK=0.00 AK=0.00 WPR=1200.00 AU=220.00 AROK=220.00 WBM=0.00 ABM=0.00 MC=7",
         "IP=1 IR=0 IS=1"},
        {"a removal after the chosen month leaves the value before it",
         Stan(0, wTymRoku, "0.00"),
         {Poz("P", 2026, 2, 1, "3000.00"), Poz("U", 2026, 9, 1, "0", "3000.00")},
         {2026, 6, 2026, 12},
         "WO=3000.00 AO=0.00 WN=3000.00 WOBO=0.00 AOBO=0.00 WNBO=0.00 WP=3000.00 WR=0.00 AP=0.00 AR=0.00 "
         "WOR=3000.00 AOR=0.00 WK=0.00 AK=0.00 WPR=3000.00 AU=0.00 AROK=0.00 WBM=0.00 ABM=0.00 MC=0",
         "IP=1 IR=0 IS=1"},
        {"the same removal seen at the year's end",
         Stan(0, wTymRoku, "0.00"),
         {Poz("P", 2026, 2, 1, "3000.00"), Poz("U", 2026, 9, 1, "0", "3000.00")},
         {2026, 12, 2026, 12},
         "WO=0.00 AO=0.00 WN=0.00 WOBO=0.00 AOBO=0.00 WNBO=0.00 WP=3000.00 WR=3000.00 AP=0.00 AR=0.00 "
         "WOR=0.00 AOR=0.00 WK=-3000.00 AK=0.00 WPR=3000.00 AU=0.00 AROK=0.00 WBM=0.00 ABM=0.00 MC=0",
         "IP=1 IR=1 IS=0"},
        {"a removal in the chosen month is that month's movement",
         Stan(0, wTymRoku, "0.00"),
         {Poz("P", 2026, 2, 1, "3000.00"), Poz("U", 2026, 9, 1, "0", "3000.00")},
         {2026, 9, 2026, 12},
         "WO=0.00 AO=0.00 WN=0.00 WOBO=0.00 AOBO=0.00 WNBO=0.00 WP=3000.00 WR=3000.00 AP=0.00 AR=0.00 "
         "WOR=0.00 AOR=0.00 WK=-3000.00 AK=0.00 WPR=3000.00 AU=0.00 AROK=0.00 WBM=-3000.00 ABM=0.00 MC=0",
         "IP=1 IR=1 IS=0"},
        {"the quantity at the period's end with later movements",
         Stan(2, dawno, "2400.00"),
         {Poz("P", 2025, 5, 5, "4000.00"), Poz("U", 2026, 11, 1, "0", "800.00"),
          przeniesienieWyjscie},
         {2026, 10, 2026, 12},
         "WO=4000.00 AO=0.00 WN=4000.00 WOBO=4000.00 AOBO=0.00 WNBO=4000.00 WP=0.00 WR=0.00 AP=0.00 AR=0.00 "
         "WOR=0.00 AOR=0.00 WK=0.00 AK=0.00 WPR=0.00 AU=0.00 AROK=0.00 WBM=0.00 ABM=0.00 MC=0",
         "IP=5 IR=0 IS=5"},
    };
    for (const Scenariusz& s : scenariusze) {
        const SumySrodkaWynik w = SumySrodka(s.stan, s.pozycje, s.okres);
        EXPECT_EQ(Opis(w.plany[kPodatkowy]), s.podatkowy) << s.nazwa;
        EXPECT_EQ(Opis(w.plany[kBilansowy]), s.podatkowy) << s.nazwa;
        EXPECT_EQ(Ilosci(w), s.ilosci) << s.nazwa;
    }
}

// April is asked for, while a write-off in May and a removal in June lie beyond it. Amounts must
// stop at April, but the last write-off month and the liquidation date are expected to come from
// the later items.
TEST(SumySrodka, MonthlyWriteOffsDatesAndPlansApart)
{
    PozycjaSrodka przyjecie = Poz("P", 2026, 2, 1, "6000.00");
    przyjecie.plany[kBilansowy].wprzychod = K("6100.00");
    std::vector<PozycjaSrodka> pozycje = {przyjecie, Poz("A", 2026, 3, 0, "0", "0", "50.00"),
                                          Poz("A", 2026, 4, 0, "0", "0", "50.00"),
                                          Poz("A", 2026, 5, 0, "0", "0", "55.50"), Poz("U", 2026, 6, 1, "0", "6000.00")};
    // Index 4 is the removal, so the order of the items above matters. The balance plan gives up
    // the 6100.00 it took in, which agrees with the 0.00 in the record.
    pozycje[4].plany[kBilansowy].wrozchod = K("6100.00");
    // 155.50 is 50.00 + 50.00 + 55.50: the record includes the May write-off although the period
    // ends in April.
    const SumySrodkaWynik w = SumySrodka(Stan(0, EncodeDate(2026, 2, 1), "0.00", "155.50"), pozycje, {2026, 4, 2026, 12});
    std::vector<std::string> miesiace;
    for (const Decimal& m : w.plany[kPodatkowy].miesiace)
        miesiace.push_back(m.ToString());
    // Element 0 is January, so the two 50.00 are March and April; May's 55.50 is past the period
    // and its place stays 0.00.
    EXPECT_EQ(miesiace, (std::vector<std::string>{"0.00", "0.00", "50.00", "50.00", "0.00", "0.00", "0.00", "0.00",
                                                  "0.00", "0.00", "0.00", "0.00"}));
    EXPECT_EQ(w.plany[kPodatkowy].mcOstNaliczenia, 5);
    EXPECT_EQ(w.plany[kPodatkowy].wPrzychod.ToString(), "6000.00");
    EXPECT_EQ(w.plany[kBilansowy].wPrzychod.ToString(), "6100.00");
    // The record holds 0.00, yet the removal comes in June, so April still has the full gross
    // value.
    EXPECT_EQ(w.plany[kBilansowy].wartOgolem.ToString(), "6100.00");
    // The date comes from the item's dataWyst, not from the record's dataZak of 1 February.
    EXPECT_EQ(w.dataDostawy, EncodeDate(2026, 2, 15));
    EXPECT_EQ(w.dataLikwidacji, EncodeDate(2026, 6, 15));
}

// A transfer item carries both in and out amounts, and the place of the asset in it decides which
// side counts. For the other types the columns and the sign of the correction decide.
TEST(WartosciPozycji, WhatAnItemMeansForOneAsset)
{
    PozycjaSrodka wyjscie = Poz("-", 2026, 5, 2, "400.00", "400.00", "80.00", "80.00");
    wyjscie.srodekPrzeniesiony = kInny;
    PozycjaSrodka wejscie = wyjscie;
    wejscie.srodekWEwidencji = kInny;
    wejscie.srodekPrzeniesiony = kSrodek;
    // Neither 77 nor 78 is kSrodek, so the quantity and the copied amounts must drop out and leave
    // the 5.00 correction.
    PozycjaSrodka obce = wyjscie;
    obce.srodekWEwidencji = 77;
    obce.srodekPrzeniesiony = 78;
    obce.plany[kPodatkowy].wkorekta = K("5.00");
    struct Przypadek {
        const char* nazwa;
        PozycjaSrodka pozycja;
        WartosciPozycjiWynik wynik;
    };
    auto W = [](int qi, int qo, const char* wi, const char* wo, const char* ai, const char* ao, const char* wk,
                const char* ak) {
        return WartosciPozycjiWynik{qi, qo, K(wi), K(wo), K(ai), K(ao), K(wk), K(ak)};
    };
    // The sign of a receipt's correction picks the side: -100.00 on 1000.00 gives 1000.00 in and
    // 100.00 out, while 40.00 gives 1040.00 in. The "K" item has 50.00 + 2.00 = 52.00 in and 10.00
    // out, so its correction is 42.00.
    const std::vector<Przypadek> przypadki = {
        {"receipt of 1000.00 with a correction of -100.00", Poz("P", 2026, 1, 1, "1000.00", "0", "0", "0", "-100.00"),
         W(1, 0, "1000.00", "100.00", "0.00", "0.00", "-100.00", "0.00")},
        {"receipt with a positive correction", Poz("P", 2026, 1, 1, "1000.00", "0", "0", "0", "40.00", "-3.00"),
         W(1, 0, "1040.00", "0.00", "0.00", "3.00", "40.00", "-3.00")},
        {"removal: out and a correction of its difference", Poz("U", 2026, 1, 1, "0", "700.00", "0", "300.00"),
         W(0, 1, "0.00", "700.00", "0.00", "300.00", "-700.00", "-300.00")},
        {"correction: its difference and its correction columns",
         Poz("K", 2026, 1, 0, "50.00", "10.00", "0", "4.00", "2.00", "1.00"),
         W(0, 0, "52.00", "10.00", "1.00", "4.00", "42.00", "-3.00")},
        {"write-off", Poz("A", 2026, 1, 0, "0", "0", "12.34"), W(0, 0, "0.00", "0.00", "12.34", "0.00", "0.00", "0.00")},
        {"transfer leaving the asset", wyjscie, W(0, 2, "0.00", "400.00", "0.00", "80.00", "0.00", "0.00")},
        {"transfer entering the asset", wejscie, W(2, 0, "400.00", "0.00", "80.00", "0.00", "0.00", "0.00")},
        {"transfer of other assets: only the corrections", obce,
         W(0, 0, "0.00", "0.00", "0.00", "0.00", "5.00", "0.00")},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(WartosciPozycji(p.pozycja, kSrodek, kPodatkowy), p.wynik) << p.nazwa;
}

// The seven results are three shares, their complements to 100 and the remainder: 600 and 300 of
// 1000 give 60, 30, 0, then 40, 70, 100, then 100 - 60 - 30 = 10.
TEST(ProcentyWartosci, PartsAsPercentOfTheGrossValue)
{
    struct Przypadek {
        double wartosc, kup, nkup, nkup8;
        // Decimal places of the result: 1000 of 3000 is 33.33333 with 5 and 33.33333333 with 8.
        int miejsca;
        ProcentySrodka wynik;
    };
    // For the values 0.004, 0 and -50.00 no shares are worked out: the complements are 0 too, not
    // 100, and the remainder takes the whole 100.
    const std::vector<Przypadek> przypadki = {
        {1000.00, 600.00, 300.00, 0, 5, {60, 30, 0, 40, 70, 100, 10}},
        {3000.00, 1000.00, 0, 0, 5, {33.33333, 0, 0, 66.66667, 100, 100, 66.66667}},
        {3000.00, 1000.00, 0, 0, 8, {33.33333333, 0, 0, 66.66666667, 100, 100, 66.66666667}},
        {0.004, 1.00, 0, 0, 5, {0, 0, 0, 0, 0, 0, 100}},
        {0, 0, 0, 0, 5, {0, 0, 0, 0, 0, 0, 100}},
        {-50.00, 10.00, 0, 0, 8, {0, 0, 0, 0, 0, 0, 100}},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(ProcentyWartosci(p.wartosc, p.kup, p.nkup, p.nkup8, p.miejsca), p.wynik) << p.wartosc;
}

TEST(CzesciZDanych, TheValuePartsOfAParameterText)
{
    CzesciWartosci oczekiwane;
    oczekiwane.wkup = K("700.50");
    oczekiwane.wnkup = K("299.50");
    oczekiwane.akup = K("70.05");
    oczekiwane.ankup8 = K("1.00");
    // KUP stands in both sections, so the section decides between wkup and akup. A comma and a dot
    // both serve as the decimal sign: 700,5 is read as 700.50.
    EXPECT_EQ(CzesciZDanych("[Wartosc]\nKUP=700,5\nNKUP=299.50\n[Amort]\nKUP=70,05\nNKUP8=1\n"), oczekiwane);
    EXPECT_EQ(CzesciZDanych(""), CzesciWartosci{});
}
