// The stock movement of one item over the receipt batches of its stock
// batch, without the database: the worked cases of issue, withdrawal,
// re-allocation and revaluation, and random sequences of movements under
// every strategy checked against the bookkeeping after every step.
#include "RozchodPartii.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace qel;

namespace {

using qel::test::Raised;

// The parse result is dereferenced straight away, so callers pass only literals that are valid
// decimals.
Decimal D(const char* text)
{
    return *Decimal::Parse(text);
}

// A stock batch with receipt batches of (quantity, value), keys 1, 2, ...
struct Partia {
    PartieStanu partie;
    StanPartiiObrotu stan;
    MiesiacPartii miesiac;

    // Receipts get keys 1, 2, ... in list order, and the stock totals are summed from the same
    // figures, so stock and receipt batches agree before the first movement.
    Partia(std::vector<std::pair<const char*, const char*>> przychody, const char* cena = nullptr)
    {
        std::int64_t k = 0;
        for (const auto& [ilosc, wartosc] : przychody) {
            PozycjaPartii p;
            p.Klucz = ++k;
            p.PartiaPrzychodu = true;
            p.PartiIlosc = D(ilosc);
            p.PartiWartosc = D(wartosc);
            partie.DodajPozycje(p);
            stan.Ilosc = Decimal::Sum(stan.Ilosc, D(ilosc), 4);
            stan.Wartosc = Decimal::Sum(stan.Wartosc, D(wartosc), 4);
        }
        // Without a given price the stock price is value over quantity: receipts of 20.00 and
        // 30.00 for 10 each give 50.00 / 20 = 2.5000. A given price is stored as it stands, so a
        // case can use one the totals do not yield, such as 2.20.
        stan.Cena = cena ? D(cena) : Q4(IlorazLubZero(stan.Wartosc, stan.Ilosc));
    }
    // A new item of the batch (an issue or a revaluation: no receipt batch).
    void Pozycja(std::int64_t klucz, bool przychod = false)
    {
        // Quantity and value are left unset here. The movement itself brings them in: an issue of
        // 15 leaves 15.0000 on its row.
        PozycjaPartii p;
        p.Klucz = klucz;
        p.PartiaPrzychodu = przychod;
        partie.DodajPozycje(p);
    }
    // A link an earlier issue made.
    void Link(std::int64_t przychod, std::int64_t rozchod, int kolejnosc, const char* ilosc, const char* wartosc)
    {
        PowiazanieRozchodu l;
        l.Przychod = przychod;
        l.Rozchod = rozchod;
        l.Kolejnosc = kolejnosc;
        l.Ilosc = D(ilosc);
        l.Wartosc = D(wartosc);
        partie.Powiazania.push_back(l);
        PozycjaPartii* p = partie.Pozycja(przychod);
        p->ZdjetoIlosci = Decimal::Sum(p->ZdjetoIlosci, D(ilosc), 4);
        p->ZdjetoWartosci = Decimal::Sum(p->ZdjetoWartosci, D(wartosc), 4);
        // The batch counts as used up once nothing is left above zero: 10 less 9 issued keeps it
        // open, 10 less 10 closes it.
        p->JestZero = !(Decimal(0, 0) < Decimal::Difference(p->PartiIlosc, p->ZdjetoIlosci, 4));
        stan.Ilosc = Decimal::Difference(stan.Ilosc, D(ilosc), 4);
        stan.Wartosc = Decimal::Difference(stan.Wartosc, D(wartosc), 4);
    }
    // Value and quantity are changes, not new totals: an issue cut from 15 to 12 is passed as -3.
    // The movement updates the three members in place, so consecutive calls on one object build on
    // each other.
    WynikObrotu Ruch(const std::string& kierunek, std::int64_t klucz, const std::string& strategia, const char* v,
                     const char* q, bool usuwanie = false, std::int64_t partia = 0)
    {
        RuchPozycji r;
        r.Kierunek = kierunek;
        r.Klucz = klucz;
        // A batch key of 0 stands for "the item's own key".
        r.Partia = partia ? partia : klucz;
        r.Usuwanie = usuwanie;
        r.Strategia = strategia;
        r.Opis = "Lek";
        // A revaluation goes to one side by its sign, as a positive amount: 50.00 becomes a
        // receipt change of 50.00, and -50.00 an issue change of 50.00 with the receipt change at
        // zero.
        if (kierunek == "/") {
            const Decimal w = D(v);
            r.ZmianaPrzychodu = Decimal(0, 0) < w ? M2(w) : Decimal(0, 2);
            r.ZmianaRozchodu = w < Decimal(0, 0) ? M2(w.Negated()) : Decimal(0, 2);
        }
        return ObrotPozycji(partie, stan, miesiac, r, D(v), D(q));
    }
    // Receipt batches "key:issued/value issued[/T]", links
    // "receipt>issue#order:quantity/value/correction", the batch and its month.
    std::string Opis() const
    {
        // Links flagged as deleted stay in the list but are left out here, so the expected texts
        // name live links only. Items that are not receipt batches appear only through their
        // links.
        std::ostringstream out;
        for (const PozycjaPartii& p : partie.Pozycje)
            if (p.PartiaPrzychodu)
                out << p.Klucz << ":" << Q4(p.ZdjetoIlosci).ToString() << "/" << M2(p.ZdjetoWartosci).ToString()
                    << (p.JestZero ? "/T" : "") << " ";
        for (const PowiazanieRozchodu& l : partie.Powiazania)
            if (!l.Usuniete)
                out << l.Przychod << ">" << l.Rozchod << "#" << l.Kolejnosc << ":" << Q4(l.Ilosc).ToString() << "/"
                    << M2(l.Wartosc).ToString() << "/" << M2(l.KorektaWartosci).ToString() << " ";
        out << "| " << Q4(stan.Ilosc).ToString() << "/" << M2(stan.Wartosc).ToString() << "/"
            << Q4(stan.Cena).ToString() << " | " << miesiac.Przychod.ToString() << "/" << miesiac.Rozchod.ToString()
            << "/" << M2(miesiac.WPrzychod).ToString() << "/" << M2(miesiac.WRozchod).ToString();
        return out.str();
    }
};

std::string Wynik(const WynikObrotu& w)
{
    // The plus and minus are fixed text before signed sums, so a negative issue sum prints as
    // "--9.00" and a negative receipt sum as "+-8.00".
    return w.Wartosc.ToString() + " +" + w.PrzychodDokumentu.ToString() + " -" + w.RozchodDokumentu.ToString();
}

struct PrzypadekRozchodu {
    const char* nazwa;
    const char* strategia;
    const char* cena;   // of the stock batch; null: its value / quantity
    const char* wartoscStanu;
    const char* ilosc;
    const char* wynik;
    const char* stan;
};

// Each case issues from the same two receipt batches, 10 for 20.00 and 10 for 30.00. The links
// always carry the receipt batches' own prices, while the value of the issue depends on the
// strategy.
TEST(RozchodPartii, AnIssueTakesTheReceiptBatchesInTheStrategysOrder)
{
    // PF takes 10 for 20.00 and 5 at 3.00, which is 35.00; PL takes 10 for 30.00 and 5 at 2.00,
    // which is 40.00. WF values 15 at the stock price of 2.50, 37.50, although its links add up to
    // 35.00. When WF empties the stock it takes the whole 50.03 and not 20 x 2.50 = 50.00, so no
    // 0.03 is left on zero quantity. SF values 15 at 2.20, 33.00, and keeps that price although
    // 17.00 is left for 5.
    const std::vector<PrzypadekRozchodu> przypadki = {
        {"FIFO", "PF", nullptr, nullptr, "15", "35.00 +0.00 -35.00",
         "1:10.0000/20.00/T 2:5.0000/15.00 1>10#1:10.0000/20.00/0.00 2>10#2:5.0000/15.00/0.00 "
         "| 5.0000/15.00/3.0000 | 0.0000/15.0000/0.00/35.00"},
        {"LIFO", "PL", nullptr, nullptr, "15", "40.00 +0.00 -40.00",
         "1:5.0000/10.00 2:10.0000/30.00/T 2>10#1:10.0000/30.00/0.00 1>10#2:5.0000/10.00/0.00 "
         "| 5.0000/10.00/2.0000 | 0.0000/15.0000/0.00/40.00"},
        {"weighted", "WF", "2.50", nullptr, "15", "37.50 +0.00 -37.50",
         "1:10.0000/20.00/T 2:5.0000/15.00 1>10#1:10.0000/20.00/0.00 2>10#2:5.0000/15.00/0.00 "
         "| 5.0000/12.50/2.5000 | 0.0000/15.0000/0.00/37.50"},
        {"weighted, all of it", "WF", "2.50", "50.03", "20", "50.03 +0.00 -50.03",
         "1:10.0000/20.00/T 2:10.0000/30.00/T 1>10#1:10.0000/20.00/0.00 2>10#2:10.0000/30.00/0.00 "
         "| 0.0000/0.00/0.0000 | 0.0000/20.0000/0.00/50.03"},
        {"fixed", "SF", "2.20", nullptr, "15", "33.00 +0.00 -33.00",
         "1:10.0000/20.00/T 2:5.0000/15.00 1>10#1:10.0000/20.00/0.00 2>10#2:5.0000/15.00/0.00 "
         "| 5.0000/17.00/2.2000 | 0.0000/15.0000/0.00/33.00"},
    };
    for (const PrzypadekRozchodu& c : przypadki) {
        Partia b({{"10", "20.00"}, {"10", "30.00"}}, c.cena);
        // Only the value is replaced, after construction, so the price and the receipt batches
        // stay as they were built.
        if (c.wartoscStanu)
            b.stan.Wartosc = D(c.wartoscStanu);
        b.Pozycja(10);
        EXPECT_EQ(Wynik(b.Ruch("-", 10, c.strategia, "0", c.ilosc)), c.wynik) << c.nazwa;
        EXPECT_EQ(b.Opis(), c.stan) << c.nazwa;
    }
}

TEST(RozchodPartii, AnIssueAboveTheOpenReceiptBatchesIsRefusedWhateverTheBatchShows)
{
    Partia b({{"10", "20.00"}, {"10", "30.00"}});
    // The stock claims 100 while the receipt batches hold 20. An issue of 20.0001, one step of the
    // fourth decimal too many, must still fail, which shows that the open receipt batches set the
    // limit.
    b.stan.Ilosc = D("100");
    b.Pozycja(10);
    // The message starts with the item description that Ruch sets, "Lek".
    EXPECT_EQ(Raised([&] { b.Ruch("-", 10, "PF", "0", "20.0001"); }), "Lek\n\rBrak możliwości rozchodu");
}

TEST(RozchodPartii, ASmallerIssueGivesBackFromItsNewestLink)
{
    Partia b({{"10", "20.00"}, {"10", "30.00"}});
    b.Pozycja(10);
    b.Ruch("-", 10, "PF", "0", "15");
    // 15 reduced to 12: the second link keeps 2, the value drops by 9.00.
    EXPECT_EQ(Wynik(b.Ruch("-", 10, "PF", "0", "-3")), "-9.00 +0.00 --9.00");
    // The 3 given back come from the second link at its own price, 3 x 3.00 = 9.00, so the issue
    // keeps 20.00 + 6.00 = 26.00.
    EXPECT_EQ(b.Opis(), "1:10.0000/20.00/T 2:2.0000/6.00 1>10#1:10.0000/20.00/0.00 2>10#2:2.0000/6.00/0.00 "
                        "| 8.0000/24.00/3.0000 | 0.0000/12.0000/0.00/26.00");
    // Giving back 11: the second link goes, the first keeps 1 and its
    // receipt batch is open again.
    EXPECT_EQ(Wynik(b.Ruch("-", 10, "PF", "0", "-11")), "-24.00 +0.00 --24.00");
    // The 11 are 2 at 3.00 from the second link and 9 at 2.00 from the first, 6.00 + 18.00 =
    // 24.00. The stock price follows: 48.00 / 19 = 2.5263. The issue now holds 1, so giving back 2
    // more must be refused.
    EXPECT_EQ(b.Opis(), "1:1.0000/2.00 2:0.0000/0.00 1>10#1:1.0000/2.00/0.00 "
                        "| 19.0000/48.00/2.5263 | 0.0000/1.0000/0.00/2.00");
    // More than the links hold.
    EXPECT_EQ(Raised([&] { b.Ruch("-", 10, "PF", "0", "-2"); }), "Lek\n\rBrak możliwości wycofania rozchodu");
}

TEST(RozchodPartii, DeletingAnIssueGivesBackEveryLinkNewestFirst)
{
    Partia b({{"10", "20.00"}, {"10", "30.00"}});
    b.Pozycja(10);
    b.Ruch("-", 10, "PF", "0", "15");
    // A deletion passes the item's full value and quantity negated, with the deletion flag set.
    // Stock, receipt batches and month must return to exactly what they were before the issue.
    EXPECT_EQ(Wynik(b.Ruch("-", 10, "PF", "-35.00", "-15", true)), "-35.00 +0.00 --35.00");
    EXPECT_EQ(b.Opis(), "1:0.0000/0.00 2:0.0000/0.00 | 20.0000/50.00/2.5000 | 0.0000/0.0000/0.00/0.00");
    // The deleted issue's own row is not rewritten.
    EXPECT_EQ(b.partie.Pozycja(10)->PartiIlosc.ToString(), "15.0000");
}

TEST(RozchodPartii, AShrunkReceiptBatchMovesWhatItNoLongerCoversToTheOthers)
{
    // Receipt batch 1 of 10 taken by issues 11 (4) and 12 (5), reduced to 6.
    Partia b({{"10", "20.00"}, {"10", "30.00"}});
    b.Pozycja(11);
    b.Pozycja(12);
    // The links are laid by hand, so the month starts at zero and the expected text shows the
    // shrink alone, -4.0000 and -8.00.
    b.Link(1, 11, 1, "4", "8.00");
    b.Link(1, 12, 1, "5", "10.00");
    EXPECT_EQ(Wynik(b.Ruch("+", 1, "PF", "-8.00", "-4")), "-8.00 +-8.00 -0.00");
    // With 9 issued and only 6 left in batch 1, 3 are uncovered. They come off issue 12, whose
    // link drops from 5 to 2, and move to batch 2. The issue keeps its old value for them, 3 x
    // 2.00 = 6.00, while batch 2 would price them at 9.00; the 3.00 between the two is recorded as
    // the link's correction. The stock ends at 20 - 9 - 4 = 7 for 50.00 - 18.00 - 8.00 = 24.00.
    EXPECT_EQ(b.Opis(), "1:6.0000/12.00/T 2:3.0000/6.00 1>11#1:4.0000/8.00/0.00 1>12#1:2.0000/4.00/0.00 "
                        "2>12#2:3.0000/6.00/3.00 | 7.0000/24.00/3.4286 | -4.0000/0.0000/-8.00/0.00");

    // The other receipt batches hold less than the uncovered part.
    Partia c({{"10", "20.00"}, {"10", "30.00"}});
    c.Pozycja(11);
    c.Pozycja(12);
    c.Link(1, 11, 1, "4", "8.00");
    c.Link(1, 12, 1, "5", "10.00");
    // This leaves 10 - 8 = 2 open in batch 2, one less than the 3 that have to move.
    c.Link(2, 11, 2, "8", "24.00");
    EXPECT_EQ(Raised([&] { c.Ruch("+", 1, "PF", "-8.00", "-4"); }), "Lek\n\rBrak możliwości rozchodu");
}

TEST(RozchodPartii, ARevaluationChangesOnlyTheValue)
{
    // The quantity stays at 20 and the price follows the value: 100.00 / 20 = 5.0000, and 0.00
    // gives 0.0000. No receipt batch and no link takes part.
    for (const auto& [v, wynik, stan] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"50.00", "50.00 +50.00 -0.00", "| 20.0000/100.00/5.0000 | 0.0000/0.0000/50.00/0.00"},
             {"-50.00", "-50.00 +0.00 -50.00", "| 20.0000/0.00/0.0000 | 0.0000/0.0000/0.00/50.00"}}) {
        Partia b({{"10", "20.00"}, {"10", "30.00"}});
        b.Pozycja(20);
        EXPECT_EQ(Wynik(b.Ruch("/", 20, "PF", v, "0")), wynik) << v;
        EXPECT_EQ(b.Opis(), std::string("1:0.0000/0.00 2:0.0000/0.00 ") + stan) << v;
    }
}

// Random sequences of receipts, issues, edits up and down, deletions,
// revaluations and shrinks of receipt batches on one stock batch; after
// every step the batch, its receipt batches, links, month and document sums
// agree.
class Model {
public:
    explicit Model(std::string strategia) : strategia_(std::move(strategia)) {}

    // What the model believes about an item, kept apart from the rows the movement changes, so
    // that Bledy can compare the two.
    struct Pozycja {
        std::string kierunek;
        Decimal ilosc{0, 4}, wartosc{0, 2};
    };

    // Draws one of seven kinds of step: 0 a receipt, 1 and 2 an issue, 3 an edited issue, 4 an
    // edited receipt, 5 a revaluation, 6 a deletion. With no items left any draw becomes a
    // receipt. Kinds 3 and 4 do nothing when no item of their direction exists, or when the issue
    // would fall below zero.
    void Krok(std::mt19937& los)
    {
        const int rodzaj = static_cast<int>(los() % 7);
        // The standard does not fix how this distribution maps the generator's output, so a seed
        // repeats the same sequence only with the same standard library.
        std::uniform_int_distribution<int> ile(1, 400);
        const auto ilosc = [&] { return Decimal(ile(los) * 250, 4); };  // 0.025 .. 10
        const auto wartosc = [&] { return Decimal(ile(los) * 7, 2); };
        std::vector<std::int64_t> klucze;
        for (const auto& [k, p] : pozycje_)
            klucze.push_back(k);
        // Returns 0 when no item has this direction. Keys start at 1, so 0 cannot be mistaken for
        // an item.
        const auto jakas = [&](const char* kierunek) -> std::int64_t {
            std::vector<std::int64_t> k;
            for (const auto& [klucz, p] : pozycje_)
                if (p.kierunek == kierunek)
                    k.push_back(klucz);
            return k.empty() ? 0 : k[los() % k.size()];
        };
        if (rodzaj == 0 || pozycje_.empty()) {
            // The counter advances even if the movement is refused, so a key is never used twice.
            Zapisz(++ostatni_, "+", ilosc(), wartosc(), true);
        } else if (rodzaj == 1 || rodzaj == 2) {
            // The value goes in as zero because the movement works out what an issue is worth;
            // Zapisz then stores its result.
            Zapisz(++ostatni_, "-", ilosc(), Decimal(0, 2), true);
        } else if (rodzaj == 3) {
            // An issue edited up or down, never below 0.
            const std::int64_t k = jakas("-");
            // The change lies between -2.4875 and 2.5. The map is indexed only for a real key,
            // since looking up 0 would insert an empty item.
            const Decimal nowa = k ? Decimal::Sum(pozycje_[k].ilosc, Decimal((ile(los) - 200) * 125, 4), 4)
                                   : Decimal(0, 4);
            if (k && !(nowa < Decimal(0, 0)))
                Zapisz(k, "-", nowa, pozycje_[k].wartosc, false);
        } else if (rodzaj == 4) {
            // A receipt batch shrunk or grown, its value at its own price.
            const std::int64_t k = jakas("+");
            if (k) {
                const Pozycja& p = pozycje_[k];
                // The factor runs from 0.01 to 4.00. A receipt of 10 for 20.00 with factor 0.60
                // becomes 6 for 12.00, the price per unit unchanged.
                const Decimal nowa = Decimal::Product(p.ilosc, Decimal(ile(los), 2), 4);
                Zapisz(k, "+", nowa, M2(Decimal::Product(nowa, IlorazLubZero(p.wartosc, p.ilosc), 2)), false);
            }
        } else if (rodzaj == 5) {
            const Decimal v = Decimal(ile(los) - 200, 2);
            if (!v.IsZero())
                Zapisz(++ostatni_, "/", Decimal(0, 4), v, true);
        } else {
            // The list cannot be empty here, as an empty model took the receipt branch, so the
            // modulo is never by zero.
            Usun(klucze[los() % klucze.size()]);
        }
    }

    // Takes the new totals of an item, hands the movement their difference from the old ones, and
    // books the result in the model only if the movement went through.
    void Zapisz(std::int64_t klucz, const std::string& kierunek, const Decimal& ilosc, const Decimal& wartosc,
                bool nowa)
    {
        // The copies are taken before a new row is added, so restoring them after a refusal
        // removes that row too.
        const PartieStanu partie = partie_;
        const StanPartiiObrotu stan = stan_;
        const MiesiacPartii miesiac = miesiac_;
        // A new item starts from zeros without touching the map, where the lookup would leave an
        // entry behind after a refusal.
        Pozycja stara = nowa ? Pozycja{kierunek} : pozycje_[klucz];
        if (nowa) {
            PozycjaPartii p;
            p.Klucz = klucz;
            p.PartiaPrzychodu = kierunek == "+";
            partie_.DodajPozycje(p);
        }
        RuchPozycji r = Ruch(kierunek, klucz, false);
        if (kierunek == "/") {
            // Each side changes by the difference of its positive parts, which also covers a
            // change of sign: from 2.00 to -1.50 the receipt side moves by -2.00 and the issue
            // side by 1.50.
            r.ZmianaPrzychodu = Decimal::Difference(Dodatnie(wartosc), Dodatnie(stara.wartosc), 2);
            r.ZmianaRozchodu =
                Decimal::Difference(Dodatnie(wartosc.Negated()), Dodatnie(stara.wartosc.Negated()), 2);
        }
        const Decimal v = Decimal::Difference(wartosc, stara.wartosc, 2);
        const Decimal q = Decimal::Difference(ilosc, stara.ilosc, 4);
        try {
            const WynikObrotu w = ObrotPozycji(partie_, stan_, miesiac_, r, v, q);
            // The movement returns the change in an issue's value, so it is added to the old
            // value. Receipts and revaluations keep the value they were given.
            Pozycja nowy{kierunek, ilosc, kierunek == "-" ? Decimal::Sum(stara.wartosc, w.Wartosc, 2) : wartosc};
            pozycje_[klucz] = nowy;
            przychod_ = Decimal::Sum(przychod_, w.PrzychodDokumentu, 2);
            rozchod_ = Decimal::Sum(rozchod_, w.RozchodDokumentu, 2);
        } catch (const std::exception&) {
            // Any exception counts as a refusal. The movement may have changed part of the state
            // before throwing, so all three parts go back together; the model's items and document
            // sums were not touched yet.
            partie_ = partie;
            stan_ = stan;
            miesiac_ = miesiac;
            ++odmowy_;
        }
    }

    void Usun(std::int64_t klucz)
    {
        const PartieStanu partie = partie_;
        const StanPartiiObrotu stan = stan_;
        const MiesiacPartii miesiac = miesiac_;
        const Pozycja p = pozycje_[klucz];
        RuchPozycji r = Ruch(p.kierunek, klucz, true);
        if (p.kierunek == "/") {
            // Takes the amount back from the side it was posted to: deleting a revaluation of 1.50
            // changes the receipt side by -1.50 and leaves the issue side at zero.
            r.ZmianaPrzychodu = Dodatnie(p.wartosc).Negated();
            r.ZmianaRozchodu = Dodatnie(p.wartosc.Negated()).Negated();
        }
        try {
            const WynikObrotu w = ObrotPozycji(partie_, stan_, miesiac_, r, p.wartosc.Negated(), p.ilosc.Negated());
            pozycje_.erase(klucz);
            // The movement leaves the row of a deleted issue in place, so the model removes the
            // row itself; otherwise Bledy would report a row of no item.
            std::erase_if(partie_.Pozycje, [&](const PozycjaPartii& x) { return x.Klucz == klucz; });
            przychod_ = Decimal::Sum(przychod_, w.PrzychodDokumentu, 2);
            rozchod_ = Decimal::Sum(rozchod_, w.RozchodDokumentu, 2);
        } catch (const std::exception&) {
            partie_ = partie;
            stan_ = stan;
            miesiac_ = miesiac;
            ++odmowy_;
        }
    }

    // What does not add up, empty when everything does.
    std::string Bledy() const
    {
        // Rebuilds every total from the rows, the links and the model's own items, and appends a
        // note for each disagreement, so one broken step shows all its symptoms at once.
        std::ostringstream out;
        const Decimal zero(0, 0);
        Decimal ilosc(0, 4), przychody(0, 2), rozchody(0, 2), przeszacowania(0, 2), pozostalo(0, 4);
        for (const PozycjaPartii& p : partie_.Pozycje) {
            const auto it = pozycje_.find(p.Klucz);
            if (it == pozycje_.end()) {
                out << "row " << p.Klucz << " of no item; ";
                continue;
            }
            const Pozycja& poz = it->second;
            if (poz.kierunek == "+") {
                const Decimal reszta = Decimal::Difference(p.PartiIlosc, p.ZdjetoIlosci, 4);
                if (reszta < zero)
                    out << "receipt " << p.Klucz << " below 0; ";
                // The flag must match in both directions: set when nothing is left, clear as soon
                // as anything is.
                if (p.JestZero != !(zero < reszta))
                    out << "receipt " << p.Klucz << " JEST_ZERO wrong; ";
                if (!(p.PartiIlosc == poz.ilosc) || !(p.PartiWartosc == poz.wartosc))
                    out << "receipt " << p.Klucz << " totals differ from the item; ";
                ilosc = Decimal::Sum(ilosc, reszta, 4);
                pozostalo = Decimal::Sum(pozostalo, Decimal::Difference(p.PartiWartosc, p.ZdjetoWartosci, 4), 4);
                przychody = Decimal::Sum(przychody, poz.wartosc, 2);
                Decimal zdjeto(0, 4), zdjetoW(0, 4);
                for (const PowiazanieRozchodu* l : partie_.PowiazaniaPrzychodu(p.Klucz)) {
                    zdjeto = Decimal::Sum(zdjeto, l->Ilosc, 4);
                    zdjetoW = Decimal::Sum(zdjetoW, l->Wartosc, 4);
                }
                if (!(zdjeto == p.ZdjetoIlosci))
                    out << "receipt " << p.Klucz << " issued " << p.ZdjetoIlosci.ToString() << " links "
                        << zdjeto.ToString() << "; ";
                // Link values are compared only for PF and PL. The other strategies value an issue
                // at the stock price, so 15 at 2.50 is 37.50 while the links carry 35.00.
                if (Strategia('P') && !(zdjetoW == p.ZdjetoWartosci))
                    out << "receipt " << p.Klucz << " issued value " << p.ZdjetoWartosci.ToString() << " links "
                        << zdjetoW.ToString() << "; ";
            } else if (poz.kierunek == "-") {
                rozchody = Decimal::Sum(rozchody, poz.wartosc, 2);
                Decimal li(0, 4), lw(0, 4);
                for (const PowiazanieRozchodu* l : partie_.PowiazaniaRozchodu(p.Klucz)) {
                    li = Decimal::Sum(li, l->Ilosc, 4);
                    lw = Decimal::Sum(lw, l->Wartosc, 4);
                }
                if (!(li == poz.ilosc))
                    out << "issue " << p.Klucz << " quantity " << poz.ilosc.ToString() << " links " << li.ToString()
                        << "; ";
                if (Strategia('P') && !(lw == poz.wartosc))
                    out << "issue " << p.Klucz << " value " << poz.wartosc.ToString() << " links " << lw.ToString()
                        << "; ";
            } else {
                przeszacowania = Decimal::Sum(przeszacowania, poz.wartosc, 2);
            }
        }
        if (!(ilosc == stan_.Ilosc))
            out << "batch quantity " << stan_.Ilosc.ToString() << " receipt batches " << ilosc.ToString() << "; ";
        if (stan_.Ilosc < zero)
            out << "batch below 0; ";
        // The stock value must equal receipts less issues plus revaluations, whatever the
        // strategy.
        const Decimal ksiegowo =
            Decimal::Sum(Decimal::Difference(przychody, rozchody, 2), przeszacowania, 2);
        if (!(ksiegowo == stan_.Wartosc))
            out << "batch value " << stan_.Wartosc.ToString() << " movements " << ksiegowo.ToString() << "; ";
        // A revaluation changes the stock value but no receipt batch, so it is added to what the
        // batches still hold: 50.00 left in them and a revaluation of 50.00 make 100.00.
        if (Strategia('P') && !(Decimal::Sum(pozostalo, przeszacowania, 4) == stan_.Wartosc))
            out << "batch value " << stan_.Wartosc.ToString() << " left in receipt batches "
                << pozostalo.ToString() << "; ";
        // The model starts with an empty stock and books everything into one month, so the month's
        // net movement equals the whole stock.
        if (!(Decimal::Difference(miesiac_.Przychod, miesiac_.Rozchod, 4) == stan_.Ilosc))
            out << "month quantity; ";
        if (!(Decimal::Difference(miesiac_.WPrzychod, miesiac_.WRozchod, 4) == stan_.Wartosc))
            out << "month value; ";
        // The document sums build up from each accepted result, so a wrong share returned by a
        // single movement remains visible in all later steps.
        if (!(Decimal::Difference(przychod_, rozchod_, 2) == stan_.Wartosc))
            out << "document sums " << przychod_.ToString() << " - " << rozchod_.ToString() << "; ";
        return out.str();
    }

    int Odmowy() const { return odmowy_; }
    std::size_t Pozycji() const { return pozycje_.size(); }

private:
    RuchPozycji Ruch(const std::string& kierunek, std::int64_t klucz, bool usuwanie) const
    {
        RuchPozycji r;
        r.Kierunek = kierunek;
        r.Klucz = r.Partia = klucz;
        r.Usuwanie = usuwanie;
        r.Strategia = strategia_;
        return r;
    }
    static Decimal Dodatnie(const Decimal& d) { return Decimal(0, 0) < d ? M2(d) : Decimal(0, 2); }
    // Tests the first letter of the strategy code; 'P' matches PF and PL.
    bool Strategia(char cena) const { return strategia_[0] == cena; }

    std::string strategia_;
    PartieStanu partie_;
    StanPartiiObrotu stan_;
    MiesiacPartii miesiac_;
    // Ordered by key, so the lists that random picks index into come out in the same order on
    // every run.
    std::map<std::int64_t, Pozycja> pozycje_;
    std::int64_t ostatni_ = 0;
    Decimal przychod_{0, 2}, rozchod_{0, 2};
    int odmowy_ = 0;
};

TEST(RozchodPartii, RandomMovementsKeepTheBatchItsReceiptBatchesAndLinksInStep)
{
    for (const char* strategia : {"PF", "PL", "WF", "SF"}) {
        for (const unsigned seed : {1u, 7u, 42u, 2024u}) {
            Model model(strategia);
            std::mt19937 los(seed);
            for (int krok = 1; krok <= 400; ++krok) {
                model.Krok(los);
                const std::string bledy = model.Bledy();
                // Stops at the first mismatch, since later steps would only build on the broken
                // state. The strategy, seed and step in the message are enough to find the
                // movement again.
                ASSERT_EQ(bledy, "") << "strategy " << strategia << ", seed " << seed << ", step " << krok;
            }
            // The sequences move stock and are sometimes refused.
            EXPECT_GT(model.Pozycji(), 0u) << strategia << " " << seed;
            // Without at least one refusal the restoring of the saved state would go untested.
            EXPECT_GT(model.Odmowy(), 0) << strategia << " " << seed;
        }
    }
}

} // namespace
