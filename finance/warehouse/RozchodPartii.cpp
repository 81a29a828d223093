/*
 * Works out in memory what one item movement does to receipt batches, issue links, the stock batch
 * and its month. ObrotPozycji drives it: an issue first takes from or gives back to the batches,
 * then the item's own row is updated, then a receipt rechecks the issues linked to it, and the
 * totals come last. The steps share the rows and links held by PartieStanu and mark what they
 * touch with flags. A refusal throws midway with earlier changes left in place, so the state is
 * usable only after a normal return.
 */
#include "RozchodPartii.h"

#include "QelErrors.h"

#include <algorithm>

namespace qel {

namespace {

constexpr int kCyfryCeny = 10;
const Decimal kZero{0, 0};

Decimal Plus(const Decimal& a, const Decimal& b, int scale)
{
    return Decimal::Sum(a, b, scale);
}

Decimal Minus(const Decimal& a, const Decimal& b, int scale)
{
    return Decimal::Difference(a, b, scale);
}

Decimal Razy(const Decimal& a, const Decimal& b, int scale)
{
    return Decimal::Product(a, b, scale);
}

bool Dodatnia(const Decimal& d)
{
    return kZero < d;
}

// The item's description comes first, so the message shows which item was refused. Since it does
// not return, callers may use a pointer right after testing it for null.
[[noreturn]] void Odmowa(const std::string& opis, const char* tekst)
{
    throw Error(opis + kPodzialKomunikatu + tekst);
}

} // namespace

Decimal Q4(const Decimal& d)
{
    return d.Rescaled(kCyfryIlosci);
}

Decimal M2(const Decimal& d)
{
    return d.Rescaled(kCyfryWartosci);
}

Decimal IlorazLubZero(const Decimal& a, const Decimal& b)
{
    if (b.IsZero())
        return Decimal(0, kCyfryCeny);
    return Decimal::Quotient(a, b, kCyfryCeny);
}

PozycjaPartii* PartieStanu::Pozycja(std::int64_t klucz)
{
    for (PozycjaPartii& p : Pozycje)
        if (p.Klucz == klucz)
            return &p;
    return nullptr;
}

PozycjaPartii& PartieStanu::DodajPozycje(const PozycjaPartii& pozycja)
{
    // A known key is overwritten in place; a new one is inserted where it keeps the rows sorted by
    // key, since RozchodZPartii takes that order as oldest to newest. An insertion can move the
    // rows, so pointers from Pozycja do not survive it.
    if (PozycjaPartii* p = Pozycja(pozycja.Klucz)) {
        *p = pozycja;
        return *p;
    }
    const auto at = std::lower_bound(Pozycje.begin(), Pozycje.end(), pozycja.Klucz,
                                     [](const PozycjaPartii& p, std::int64_t k) { return p.Klucz < k; });
    return *Pozycje.insert(at, pozycja);
}

std::vector<const PowiazanieRozchodu*> PartieStanu::PowiazaniaRozchodu(std::int64_t rozchod) const
{
    // The pointers lead into Powiazania itself and become invalid once a new link is appended, as
    // RozchodZPartii may do.
    std::vector<const PowiazanieRozchodu*> out;
    for (const PowiazanieRozchodu& p : Powiazania)
        if (!p.Usuniete && p.Rozchod == rozchod)
            out.push_back(&p);
    return out;
}

std::vector<const PowiazanieRozchodu*> PartieStanu::PowiazaniaPrzychodu(std::int64_t przychod) const
{
    std::vector<const PowiazanieRozchodu*> out;
    for (const PowiazanieRozchodu& p : Powiazania)
        if (!p.Usuniete && p.Przychod == przychod)
            out.push_back(&p);
    return out;
}

Decimal PartieStanu::RozchodZPartii(std::int64_t rozchod, std::int64_t pominieta, bool odNajnowszej,
                                    bool wgWartosci, const Decimal& ilosc, const Decimal& wartosc,
                                    const std::string& opis)
{
    // The receipt batches open when the issue starts, in the strategy's order.
    std::vector<std::size_t> otwarte;
    for (std::size_t i = 0; i < Pozycje.size(); ++i)
        if (Pozycje[i].PartiaPrzychodu && !Pozycje[i].JestZero)
            otwarte.push_back(i);
    if (odNajnowszej)
        std::reverse(otwarte.begin(), otwarte.end());
    // The price of the given value, used only with wgWartosci; otherwise each batch supplies its
    // own price.
    const Decimal g = IlorazLubZero(wartosc, ilosc);
    Decimal T(0, kCyfryIlosci), V(0, kCyfryWartosci);
    // A new link follows the last one, so that the newest link is
    // always the last taken.
    int k = 0;
    for (const PowiazanieRozchodu& p : Powiazania)
        if (!p.Usuniete && p.Rozchod == rozchod)
            k = std::max(k, p.Kolejnosc);
    for (const std::size_t i : otwarte) {
        if (!Dodatnia(Q4(Minus(ilosc, T, kCyfryIlosci))))
            break;
        PozycjaPartii& pp = Pozycje[i];
        if (pp.Klucz == pominieta)
            continue;
        const Decimal reszta = Q4(Minus(pp.PartiIlosc, pp.ZdjetoIlosci, kCyfryIlosci));
        const Decimal r = std::min(reszta, Q4(Minus(ilosc, T, kCyfryIlosci)));
        if (!Dodatnia(r))
            continue;
        // The price of what is still left in the batch, so it must be computed before ZdjetoIlosci
        // grows. A batch of 10 worth 100.00 with 4 already taken for 40.00 gives 60.00 / 6 = 10.
        const Decimal p = IlorazLubZero(Minus(pp.PartiWartosc, pp.ZdjetoWartosci, kCyfrySumyPieniedzy), reszta);
        pp.ZdjetoIlosci = Plus(pp.ZdjetoIlosci, r, kCyfryIlosci);
        Decimal s(0, kCyfryWartosci);
        // The issue that empties a batch takes all its remaining value, so no rounding difference
        // stays behind. Three units worth 10.00 issued one by one give 3.33, then 3.335 rounded to
        // 3.34, then the remaining 3.33.
        if (Dodatnia(Minus(pp.PartiIlosc, pp.ZdjetoIlosci, kCyfryIlosci))) {
            s = Razy(r, p, kCyfryWartosci);
        } else {
            pp.JestZero = true;
            s = M2(Minus(pp.PartiWartosc, pp.ZdjetoWartosci, kCyfrySumyPieniedzy));
        }
        // T does not yet include r here, so the test finds the batch that completes the quantity,
        // and that one takes what is left of the value. Spreading 10.00 for 3 units over batches
        // holding 1 and 2 gives 3.33 and then 6.67, not a rounded share for each.
        if (wgWartosci)
            s = !(Minus(Plus(r, T, kCyfryIlosci), ilosc, kCyfryIlosci) < kZero) ? Minus(wartosc, V, kCyfryWartosci)
                                                                               : Razy(g, r, kCyfryWartosci);
        pp.ZdjetoWartosci = Plus(pp.ZdjetoWartosci, s, kCyfryWartosci);
        pp.Zmieniona = true;
        PowiazanieRozchodu* link = nullptr;
        // Given-up links are searched too, so one receipt and issue pair keeps a single link. A
        // link still standing keeps its place in the order and only grows.
        for (PowiazanieRozchodu& l : Powiazania)
            if (l.Przychod == pp.Klucz && l.Rozchod == rozchod)
                link = &l;
        if (link && link->Usuniete) {
            // A link given up earlier in this movement is taken up again.
            link->Usuniete = false;
            link->Ilosc = Decimal(0, kCyfryIlosci);
            link->Wartosc = Decimal(0, kCyfrySumyPieniedzy);
            link->Kolejnosc = ++k;
        } else if (!link) {
            PowiazanieRozchodu nowe;
            nowe.Przychod = pp.Klucz;
            nowe.Rozchod = rozchod;
            nowe.Kolejnosc = ++k;
            nowe.Nowe = true;
            Powiazania.push_back(nowe);
            link = &Powiazania.back();
        }
        link->Zmienione = true;
        link->Ilosc = Plus(link->Ilosc, r, kCyfryIlosci);
        link->Wartosc = Plus(link->Wartosc, s, kCyfryWartosci);
        // The correction is the link's whole quantity at the batch's price less the value actually
        // taken, so it is recomputed from the totals rather than added up.
        link->KorektaWartosci = Minus(Razy(link->Ilosc, p, kCyfrySumyPieniedzy), link->Wartosc, kCyfryWartosci);
        T = Plus(T, r, kCyfryIlosci);
        V = Plus(V, s, kCyfryWartosci);
    }
    // Coverage is known only after the loop, when batches and links have already been changed.
    if (Minus(T, ilosc, kCyfryIlosci) < kZero)
        Odmowa(opis, kBrakMozliwosciRozchodu);
    return V;
}

Decimal PartieStanu::WycofajRozchod(std::int64_t rozchod, const Decimal& q, const std::string& opis)
{
    std::vector<std::size_t> linki;
    for (std::size_t i = 0; i < Powiazania.size(); ++i)
        if (!Powiazania[i].Usuniete && Powiazania[i].Rozchod == rozchod)
            linki.push_back(i);
    // Newest first.
    std::sort(linki.begin(), linki.end(), [&](std::size_t a, std::size_t b) {
        const PowiazanieRozchodu &x = Powiazania[a], &y = Powiazania[b];
        // Links with equal order numbers go by the lower receipt key, which keeps the result
        // repeatable.
        return x.Kolejnosc != y.Kolejnosc ? x.Kolejnosc > y.Kolejnosc : x.Przychod < y.Przychod;
    });
    Decimal t(0, kCyfryWartosci);
    // An issue without standing links gives back nothing and returns 0 without a refusal, whatever
    // q is.
    if (linki.empty())
        return t;
    // G and t run downwards from 0 towards the negative q. With q = -5 and links of 3 worth 30.00
    // (newest) and 4 worth 44.00, the first goes back whole, the second gives back 2 for 22.00,
    // and the result is -52.00.
    Decimal G(0, kCyfryIlosci);
    for (const std::size_t i : linki) {
        if (!Dodatnia(Minus(G, q, kCyfryIlosci)))
            break;
        PowiazanieRozchodu& link = Powiazania[i];
        const Decimal w = std::min(Minus(G, q, kCyfryIlosci), link.Ilosc);
        // A link given back whole returns its exact value; only a partial return is priced by
        // division, and the link keeps the rest.
        const bool calosc = !(Minus(w, link.Ilosc, kCyfryIlosci) < kZero);
        const Decimal b = calosc ? M2(link.Wartosc)
                                 : Razy(IlorazLubZero(link.Wartosc, link.Ilosc), w, kCyfryWartosci);
        PozycjaPartii* pp = Pozycja(link.Przychod);
        if (!pp)
            Odmowa(opis, kBrakMozliwosciWycofaniaRozchodu);
        const Decimal p = IlorazLubZero(pp->PartiWartosc, pp->PartiIlosc);
        pp->ZdjetoIlosci = Minus(pp->ZdjetoIlosci, w, kCyfryIlosci);
        pp->ZdjetoWartosci = Minus(pp->ZdjetoWartosci, b, kCyfryWartosci);
        // A batch that was used up becomes open again here, so later issues can take from it.
        pp->JestZero = !Dodatnia(Minus(pp->PartiIlosc, pp->ZdjetoIlosci, kCyfryIlosci));
        pp->Zmieniona = true;
        G = Minus(G, w, kCyfryIlosci);
        t = Minus(t, b, kCyfryWartosci);
        if (!calosc) {
            link.Ilosc = Minus(link.Ilosc, w, kCyfryIlosci);
            link.Wartosc = Minus(link.Wartosc, b, kCyfryWartosci);
            link.KorektaWartosci = Minus(Razy(link.Ilosc, p, kCyfrySumyPieniedzy), link.Wartosc, kCyfryWartosci);
            link.Zmienione = true;
            break;
        }
        link.Usuniete = true;
    }
    if (Dodatnia(Minus(G, q, kCyfryIlosci)))
        Odmowa(opis, kBrakMozliwosciWycofaniaRozchodu);
    return t;
}

void PartieStanu::PrzeliczPrzychod(std::int64_t partia, std::int64_t biezacaPartia, const Decimal& n,
                                   const Decimal& p, bool bezZdjecia, bool odNajnowszej, const std::string& opis)
{
    std::vector<std::size_t> linki;
    for (std::size_t i = 0; i < Powiazania.size(); ++i)
        if (!Powiazania[i].Usuniete && Powiazania[i].Przychod == partia)
            linki.push_back(i);
    // The oldest issue first.
    std::sort(linki.begin(), linki.end(),
              [&](std::size_t a, std::size_t b) { return Powiazania[a].Rozchod < Powiazania[b].Rozchod; });
    // f is the part of the new quantity not yet claimed by older issues. With n = 5 and links of 4
    // and 3, the first is covered and leaves 1; the second keeps 1 and has 2 issued again
    // elsewhere. Links after that find 0 and are moved whole.
    Decimal f = Q4(n);
    for (const std::size_t i : linki) {
        const Decimal l = Powiazania[i].Ilosc, u = Powiazania[i].Wartosc;
        const Decimal h = IlorazLubZero(u, l);
        if (!(Minus(f, l, kCyfryIlosci) < kZero)) {
            const Decimal c = Razy(Minus(p, h, kCyfryCeny), l, kCyfryWartosci);
            // An unchanged correction leaves the link unmarked.
            if (!(Powiazania[i].KorektaWartosci == c)) {
                Powiazania[i].KorektaWartosci = c;
                Powiazania[i].Zmienione = true;
            }
            f = Minus(f, l, kCyfryIlosci);
            continue;
        }
        // Key, quantity and value are copied out because RozchodZPartii may append links and move
        // the vector. The indexes in linki stay valid, as links are only appended and never
        // erased.
        const std::int64_t rozchod = Powiazania[i].Rozchod;
        Decimal x = l, y = u;
        if (Dodatnia(f)) {
            PowiazanieRozchodu& link = Powiazania[i];
            link.Ilosc = f;
            link.Wartosc = Razy(h, f, kCyfryWartosci);
            link.KorektaWartosci = Minus(Razy(p, f, kCyfrySumyPieniedzy), link.Wartosc, kCyfryWartosci);
            link.Zmienione = true;
            x = Minus(l, f, kCyfryIlosci);
            // The moved value is the difference from the rounded kept value, so both parts add up
            // to the old value exactly.
            y = Minus(u, link.Wartosc, kCyfryWartosci);
            f = Decimal(0, kCyfryIlosci);
        } else {
            Powiazania[i].Usuniete = true;
        }
        // The shrinking batch is skipped, otherwise the moved quantity could be taken from it
        // again. The value is fixed, so the issue's total cost does not change.
        RozchodZPartii(rozchod, biezacaPartia, odNajnowszej, true, x, y, opis);
        // The moved part no longer counts as taken from this batch. This is left out when the
        // batch's own row is being deleted.
        if (!bezZdjecia) {
            PozycjaPartii* pp = Pozycja(partia);
            if (!pp)
                Odmowa(opis, kBrakMozliwosciRozchodu);
            pp->ZdjetoIlosci = Minus(pp->ZdjetoIlosci, x, kCyfryIlosci);
            pp->ZdjetoWartosci = Minus(pp->ZdjetoWartosci, y, kCyfryWartosci);
            pp->Zmieniona = true;
        }
    }
}

WynikObrotu ObrotPozycji(PartieStanu& partie, StanPartiiObrotu& stan, MiesiacPartii& miesiac,
                         const RuchPozycji& ruch, const Decimal& wartosc, const Decimal& ilosc)
{
    WynikObrotu wynik;
    Decimal v = M2(wartosc);
    const Decimal q = Q4(ilosc);
    wynik.Wartosc = v;
    if (v.IsZero() && q.IsZero())
        return wynik;
    // A missing strategy means price letter P and oldest first.
    const char cenaL = ruch.Strategia.size() > 0 ? ruch.Strategia[0] : 'P';
    const bool odNajnowszej = ruch.Strategia.size() > 1 && ruch.Strategia[1] == 'L';
    if (ruch.Kierunek == "-") {
        Decimal t(0, kCyfryWartosci);
        if (Dodatnia(q))
            t = partie.RozchodZPartii(ruch.Partia, ruch.Partia, odNajnowszej, false, q, Decimal(0, 0), ruch.Opis);
        else if (q < kZero)
            t = partie.WycofajRozchod(ruch.Partia, q, ruch.Opis);
        // With S or W the issue is valued at the stock batch's price, while the links keep the
        // values really taken. If 1000 units worth 333.33 have price 0.3333, issuing all would
        // give 333.30, so W takes the full 333.33 instead. A zero price falls back to the links'
        // value, and a deletion keeps the value passed in.
        if ((cenaL == 'S' || cenaL == 'W') && !ruch.Usuwanie && !Q4(stan.Cena).IsZero()) {
            v = Razy(stan.Cena, q, kCyfryWartosci);
            // The issue that empties the batch takes its whole value.
            if (cenaL == 'W' && Minus(stan.Ilosc, q, kCyfryIlosci).IsZero())
                v = M2(stan.Wartosc);
        } else if (!ruch.Usuwanie) {
            v = t;
        }
    }
    const bool wlasna = ruch.Klucz == ruch.Partia;
    PozycjaPartii* wiersz = partie.Pozycja(ruch.Partia);
    if (!wiersz)
        Odmowa(ruch.Opis, kBrakMozliwosciRozchodu);
    const Decimal n = Plus(wiersz->PartiIlosc, q, kCyfryIlosci);
    const Decimal m = Plus(wiersz->PartiWartosc, v, kCyfrySumyPieniedzy);
    // Deleting the receipt item that is its own batch leaves its row as it was; p stays 0, and
    // PrzeliczPrzychod still gets the reduced n and moves the uncovered issues.
    const bool bezZapisu = ruch.Usuwanie && wlasna;
    Decimal p(0, kCyfryCeny);
    if (!bezZapisu) {
        wiersz->PartiIlosc = n;
        wiersz->PartiWartosc = m;
        wiersz->Zmieniona = true;
        if (Dodatnia(n))
            p = IlorazLubZero(m, n);
    }
    if (ruch.Kierunek == "+") {
        partie.PrzeliczPrzychod(ruch.Partia, ruch.Partia, n, p, bezZapisu, odNajnowszej, ruch.Opis);
        if (!bezZapisu) {
            // The open or empty flag can be set only now, because PrzeliczPrzychod may have
            // lowered ZdjetoIlosci.
            wiersz = partie.Pozycja(ruch.Partia);
            wiersz->JestZero = !Dodatnia(Minus(wiersz->PartiIlosc, wiersz->ZdjetoIlosci, kCyfryIlosci));
        }
    }
    if (ruch.Kierunek == "+") {
        stan.Ilosc = Plus(stan.Ilosc, q, kCyfryIlosci);
        stan.Wartosc = Plus(stan.Wartosc, v, kCyfryWartosci);
        wynik.PrzychodDokumentu = v;
        miesiac.Przychod = Plus(miesiac.Przychod, q, kCyfryIlosci);
        miesiac.WPrzychod = Plus(miesiac.WPrzychod, v, kCyfryWartosci);
    } else if (ruch.Kierunek == "-") {
        stan.Ilosc = Minus(stan.Ilosc, q, kCyfryIlosci);
        stan.Wartosc = Minus(stan.Wartosc, v, kCyfryWartosci);
        wynik.RozchodDokumentu = v;
        miesiac.Rozchod = Plus(miesiac.Rozchod, q, kCyfryIlosci);
        miesiac.WRozchod = Plus(miesiac.WRozchod, v, kCyfryWartosci);
    } else {
        // Any other direction changes value only: the quantity stays, and the document and month
        // take the two given changes instead of v.
        stan.Wartosc = Plus(stan.Wartosc, v, kCyfryWartosci);
        if (cenaL == 'S')
            stan.Cena = Q4(IlorazLubZero(stan.Wartosc, stan.Ilosc));
        wynik.PrzychodDokumentu = ruch.ZmianaPrzychodu;
        wynik.RozchodDokumentu = ruch.ZmianaRozchodu;
        miesiac.WPrzychod = Plus(miesiac.WPrzychod, ruch.ZmianaPrzychodu, kCyfryWartosci);
        miesiac.WRozchod = Plus(miesiac.WRozchod, ruch.ZmianaRozchodu, kCyfryWartosci);
    }
    // W and P follow the new average after every movement. Other letters keep their price unless
    // it is zero, so S changes it here only to fill a missing one. A batch without positive
    // quantity gets price 0.
    if (stan.Cena.IsZero() || cenaL == 'W' || cenaL == 'P')
        stan.Cena = Dodatnia(stan.Ilosc) ? Q4(IlorazLubZero(stan.Wartosc, stan.Ilosc)) : Decimal(0, kCyfryIlosci);
    wynik.Wartosc = v;
    return wynik;
}

} // namespace qel
