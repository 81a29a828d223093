/*
 * Builds the node tree lazily: Zbuduj makes only the top nodes, Wstaw turns a definition into a
 * node or into the entries of a dictionary, and Rozwin adds one more level on demand. Konto and
 * PelnySymbol climb the parent links to put an account together. Szukaj walks down from the first
 * root, making levels as it goes, and hands an exact match to Uzupelnij for completion. The nodes
 * point into the definitions and the dictionary list, which are not owned here and must outlive
 * the tree.
 */
#include "DrzewoWyboruKonta.h"

#include "PlanKont.h"
#include "QelSalda.h"

#include <stdexcept>

namespace qel {

const char* const BladStrukturyKonta =
    "Błędny opis struktury konta\n\rza dużo odniesień do\n\rkontrahentów/zakładów/pracowników/środków trwałych";

namespace {

// The typed text without its trailing separators and spaces.
std::string BezKoncowegoSeparatora(const std::string& t)
{
    std::size_t n = t.size();
    // "100-01- " gives "100-01"; a text of separators alone gives an empty string.
    while (n > 0 && (t[n - 1] == '-' || t[n - 1] == ' '))
        --n;
    return t.substr(0, n);
}

bool ZaczynaSieOd(const std::string& s, const std::string& poczatek)
{
    // A text shorter than the prefix compares unequal, and an empty prefix fits every text.
    return s.compare(0, poczatek.size(), poczatek) == 0;
}

// The node's siblings (the top level for a root node).
const std::vector<std::unique_ptr<TOpisWezla>>& Rodzenstwo(const TOpisWezla& w,
                                                           const std::vector<std::unique_ptr<TOpisWezla>>& korzenie)
{
    return w.Rodzic ? w.Rodzic->Dzieci : korzenie;
}

} // namespace

void TDrzewoWyboruKonta::Zbuduj(const TOpisDefinicjiKonta* Syntetyka, const TListaSkladnikow* Slowniki,
                                TTekstRodzaju TekstRodzaju)
{
    korzenie_.clear();
    slowniki_ = Slowniki;
    tekstRodzaju_ = std::move(TekstRodzaju);
    if (!Syntetyka)
        return;
    for (int i = 0; i < Syntetyka->Podrzedne.Count(); ++i)
        Wstaw(nullptr, &Syntetyka->Podrzedne[i], nullptr);
}

void TDrzewoWyboruKonta::Wstaw(TOpisWezla* rodzic, TOpisDefinicjiKonta* C, TOpisDefinicjiKonta* R)
{
    // A reference makes no node of its own: its entries go under the same parent, each remembering
    // the reference in R. An unknown dictionary adds nothing, and a reference inside a dictionary
    // is resolved by the same recursion, with the inner one remembered.
    if (C->Rodzaj == "W") {
        const TOpisDefinicjiKonta* slownik = slowniki_ ? slowniki_->ZKluczem(C->Dotyczy) : nullptr;
        if (slownik)
            for (int i = 0; i < slownik->Podrzedne.Count(); ++i)
                Wstaw(rodzic, &slownik->Podrzedne[i], C);
        return;
    }
    auto w = std::make_unique<TOpisWezla>();
    w->OpisSkladnika = C;
    w->WykazSlownikowy = R;
    w->Rodzic = rodzic;
    // A node without a source of children counts as made from the start, so Rozwin has nothing to
    // do for it.
    w->Rozwiniecie = !MaPodrzedne(*w);
    (rodzic ? rodzic->Dzieci : korzenie_).push_back(std::move(w));
}

bool TDrzewoWyboruKonta::MaPodrzedne(const TOpisWezla& w)
{
    const TOpisDefinicjiKonta* zrodlo = w.WykazSlownikowy ? w.WykazSlownikowy : w.OpisSkladnika;
    return zrodlo && !zrodlo->Podrzedne.Empty();
}

bool TDrzewoWyboruKonta::JestObiektem(const std::string& rodzaj)
{
    return rodzaj == "K" || rodzaj == "M" || rodzaj == "R" || rodzaj == "P" || rodzaj == "C";
}

bool TDrzewoWyboruKonta::Rozwin(TOpisWezla& w)
{
    bool zrobiono = false;
    if (!w.Rozwiniecie) {
        TOpisDefinicjiKonta* C = w.OpisSkladnika;
        // A component of Typ S put in through a reference goes on with the children of that
        // reference; others use their own.
        TOpisDefinicjiKonta* zrodlo = (C->Typ == "S" && w.WykazSlownikowy) ? w.WykazSlownikowy : C;
        for (int i = 0; i < zrodlo->Podrzedne.Count(); ++i)
            Wstaw(&w, &zrodlo->Podrzedne[i], nullptr);
        w.Rozwiniecie = true;
        // Children may still be missing here, when they were all references to unknown
        // dictionaries.
        zrobiono = !w.Dzieci.empty();
    }
    if (!w.Dzieci.empty() && !w.Rozwiniety) {
        w.Rozwiniety = true;
        zrobiono = true;
    }
    return zrobiono;
}

void TDrzewoWyboruKonta::KazdyWezel(const std::function<void(TOpisWezla&)>& krok)
{
    // The step runs before the children are pushed, which is why nodes it has just made are
    // visited. The stack takes the last sibling first, so a step must not count on sibling order.
    std::vector<TOpisWezla*> stos;
    for (auto& k : korzenie_)
        stos.push_back(k.get());
    while (!stos.empty()) {
        TOpisWezla* w = stos.back();
        stos.pop_back();
        krok(*w);
        for (auto& d : w->Dzieci)
            stos.push_back(d.get());
    }
}

void TDrzewoWyboruKonta::RozwinWszystko()
{
    KazdyWezel([this](TOpisWezla& w) { Rozwin(w); });
}

void TDrzewoWyboruKonta::ZwinWszystko()
{
    // The children stay made; a later Rozwin only sets the flag again and returns true.
    KazdyWezel([](TOpisWezla& w) { w.Rozwiniety = false; });
}

std::string TDrzewoWyboruKonta::TekstWezla(const TOpisWezla& w) const
{
    const TOpisDefinicjiKonta& C = *w.OpisSkladnika;
    std::string symbol = C.Symbol, nazwa = C.Nazwa;
    if (JestObiektem(C.Rodzaj)) {
        // Outside Typ K the component names its own subject. For Typ K the kind letter stands as
        // the symbol, and the name is the subject chosen on the node or, before a choice, the
        // program's text of the kind.
        if (C.Typ != "K")
            nazwa = C.OpisDotyczy;
        else {
            symbol = C.Rodzaj;
            if (!w.OpisDotyczy.empty())
                nazwa = w.OpisDotyczy;
            else
                nazwa = tekstRodzaju_ ? tekstRodzaju_(C.Rodzaj) : std::string();
        }
    }
    return symbol + " : " + nazwa;
}

std::string TDrzewoWyboruKonta::PelnySymbol(const TOpisWezla& w)
{
    std::string s = w.OpisSkladnika->Symbol;
    for (const TOpisWezla* r = w.Rodzic; r; r = r->Rodzic)
        s = r->OpisSkladnika->Symbol + "-" + s;
    return s;
}

TKontoWyboru TDrzewoWyboruKonta::Konto(const TOpisWezla* w)
{
    TKontoWyboru k;
    if (!w)
        return k;
    for (const TOpisWezla* n = w; n; n = n->Rodzic) {
        const TOpisDefinicjiKonta& C = *n->OpisSkladnika;
        if (!JestObiektem(C.Rodzaj))
            continue;
        if (k.WezelDotyczy)
            throw std::runtime_error(BladStrukturyKonta);
        k.WezelDotyczy = const_cast<TOpisWezla*>(n);
        k.TypObiektu = C.Rodzaj;
        // The node's and the component's subject are joined, the keys by adding: 57 on the node
        // and 0 in the component give 57.
        k.NazwaObiektu = n->OpisDotyczy + C.OpisDotyczy;
        k.DotyczyObiektu = n->Dotyczy + C.Dotyczy;
    }
    k.SymbolKonta = w->OpisSkladnika->Symbol;
    k.NazwaKonta = w->OpisSkladnika->Nazwa;
    // Each ancestor is put in front: component keys a under b start as ";a;" and end as ";b;a;".
    k.KluczeKonta = ";" + KluczSkladnika(w->OpisSkladnika->Klucz) + ";";
    k.Ewidencyjne = !MaPodrzedne(*w);
    const TOpisWezla* gora = w;
    for (const TOpisWezla* r = w->Rodzic; r; r = r->Rodzic) {
        k.SymbolKonta = r->OpisSkladnika->Symbol + "-" + k.SymbolKonta;
        k.NazwaKonta = r->OpisSkladnika->Nazwa + ", " + k.NazwaKonta;
        k.KluczeKonta = ";" + KluczSkladnika(r->OpisSkladnika->Klucz) + k.KluczeKonta;
        gora = r;
    }
    // The balance type comes from the topmost node of the path, which is the node itself at the
    // top level.
    k.TypKsiegowy = gora->OpisSkladnika->Bilans;
    return k;
}

void TDrzewoWyboruKonta::Uzupelnij(TOpisWezla*& w, std::string& T, const std::string& P)
{
    for (;;) {
        if (w->Dzieci.size() > 1) {
            // The separator is offered where the user must choose a branch, unless the edit held
            // exactly that text before. With "100" typed after "10" the text becomes "100-"; after
            // "100-" it stays "100", so the separator can be deleted.
            const std::string z = BezKoncowegoSeparatora(T) + "-";
            if (P != z)
                T = z;
            return;
        }
        if (w->Dzieci.size() != 1)
            return;
        // An only child leaves no choice, so the walk goes down to it, making its children first
        // because the next round counts them.
        w = w->Dzieci.front().get();
        Rozwin(*w);
        T = PelnySymbol(*w);
    }
}

TWynikSzukaniaKonta TDrzewoWyboruKonta::Szukaj(const std::string& T, const std::string& P)
{
    TWynikSzukaniaKonta wynik;
    wynik.Tekst = T;
    const std::string T1 = BezKoncowegoSeparatora(T);
    if (korzenie_.empty())
        return wynik;
    TOpisWezla* w = korzenie_.front().get();
    for (;;) {
        const std::string S = PelnySymbol(*w);
        // Tried before the prefix test, since only an exact match is expanded and completed. For
        // "200-01" the walk passes "100", goes down at "200" and matches its child "200-01" here.
        if (S == T1) {
            Rozwin(*w);
            Uzupelnij(w, wynik.Tekst, P);
            wynik.Znaleziony = true;
            wynik.Wezel = w;
            return wynik;
        }
        if (ZaczynaSieOd(S, T)) {
            wynik.Znaleziony = true;
            wynik.Wezel = w;
            return wynik;
        }
        if (!ZaczynaSieOd(T, S)) {
            // Stopping here relies on siblings standing in ascending order of symbol: once one is
            // past the typed text, no later one can match.
            if (S.compare(T) >= 0)
                return wynik;
            const auto& rodzenstwo = Rodzenstwo(*w, korzenie_);
            std::size_t i = 0;
            while (i < rodzenstwo.size() && rodzenstwo[i].get() != w)
                ++i;
            if (i + 1 >= rodzenstwo.size())
                return wynik;
            w = rodzenstwo[i + 1].get();
            continue;
        }
        Rozwin(*w);
        if (w->Dzieci.empty())
            return wynik;
        w = w->Dzieci.front().get();
    }
}

std::string TDrzewoWyboruKonta::DoTekstu()
{
    std::string tekst;
    std::function<void(const TOpisWezla&, int)> pisz = [&](const TOpisWezla& w, int poziom) {
        tekst += std::string(static_cast<std::size_t>(poziom), '\t') + TekstWezla(w) + "\r\n";
        for (auto& d : w.Dzieci)
            pisz(*d, poziom + 1);
    };
    KazdyWezel([this](TOpisWezla& w) {
        if (!w.Rozwiniecie) {
            // The shown state is put back after the children are made, so writing the text does
            // not unfold the tree. All branches must exist before pisz runs, as it makes none.
            const bool byl = w.Rozwiniety;
            Rozwin(w);
            w.Rozwiniety = byl;
        }
    });
    for (auto& k : korzenie_)
        pisz(*k, 0);
    return tekst;
}

} // namespace qel
