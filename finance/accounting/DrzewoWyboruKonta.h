#pragma once
// The tree the account picker shows over a chart of accounts, kept apart
// from the window: nodes made lazily on expansion (a dictionary reference
// stands replaced by its entries, each going on with what follows the
// reference), the node texts, the account the selected node makes (symbol,
// component keys, name, posting flag, subject, balance type), the search
// for a typed symbol with its automatic completion and the chart written as
// indented text. The window mirrors these nodes in its tree widget.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

struct TOpisDefinicjiKonta;
class TListaSkladnikow;

// One node: the component it shows, the dictionary reference it was put in
// through (null for ordinary nodes), whether its children are made, and the
// subject the user chose for it (0 none).
struct TOpisWezla {
    TOpisDefinicjiKonta* OpisSkladnika = nullptr;
    TOpisDefinicjiKonta* WykazSlownikowy = nullptr;
    bool Rozwiniecie = false;
    std::int64_t Dotyczy = 0;
    std::string OpisDotyczy;

    TOpisWezla* Rodzic = nullptr;
    std::vector<std::unique_ptr<TOpisWezla>> Dzieci;
    bool Rozwiniety = false;   // shown expanded
};

// The account a node makes.
struct TKontoWyboru {
    std::string SymbolKonta, KluczeKonta, NazwaKonta, TypKsiegowy;
    bool Ewidencyjne = false;
    std::string TypObiektu, NazwaObiektu;
    std::int64_t DotyczyObiektu = 0;
    TOpisWezla* WezelDotyczy = nullptr;   // the node carrying the subject analytic
};

// What the search for a typed symbol found.
struct TWynikSzukaniaKonta {
    bool Znaleziony = false;
    std::string Tekst;               // the typed text, completed
    TOpisWezla* Wezel = nullptr;     // the node reached (null when not found)
};

// The raised text of a chart with two subject levels on one path.
extern const char* const BladStrukturyKonta;

class TDrzewoWyboruKonta {
public:
    // TekstRodzaju: the program's text of a subject kind (K, M, R, P, C).
    using TTekstRodzaju = std::function<std::string(const std::string& rodzaj)>;

    // Builds the top level from the children of the root.
    void Zbuduj(const TOpisDefinicjiKonta* Syntetyka, const TListaSkladnikow* Slowniki, TTekstRodzaju TekstRodzaju);
    void Wyczysc() { korzenie_.clear(); }
    const std::vector<std::unique_ptr<TOpisWezla>>& Korzenie() const { return korzenie_; }

    // Makes the node's children the first time it is needed; true when
    // anything was made or a collapsed node with children got expanded.
    bool Rozwin(TOpisWezla& w);
    // Every node made and expanded / every node collapsed.
    void RozwinWszystko();
    void ZwinWszystko();

    static bool MaPodrzedne(const TOpisWezla& w);   // its children's source is not empty
    static bool JestObiektem(const std::string& rodzaj);   // K, M, R, P, C
    std::string TekstWezla(const TOpisWezla& w) const;
    static std::string PelnySymbol(const TOpisWezla& w);

    // The account of a node (null: nothing). Two subject nodes on the path
    // raise BladStrukturyKonta.
    static TKontoWyboru Konto(const TOpisWezla* w);

    // The search of a typed text T (P: the text the edit held before), from
    // the first root node; a found node is expanded as the search needs.
    TWynikSzukaniaKonta Szukaj(const std::string& T, const std::string& P);

    // Every node (all branches made) one a line, one tab per level below
    // the top, lines ended by CR LF.
    std::string DoTekstu();

private:
    void Wstaw(TOpisWezla* rodzic, TOpisDefinicjiKonta* C, TOpisDefinicjiKonta* R);
    void Uzupelnij(TOpisWezla*& w, std::string& T, const std::string& P);
    // Runs krok on every node made, parents before their children (a step
    // may make a node's children: they are visited too).
    void KazdyWezel(const std::function<void(TOpisWezla&)>& krok);

    const TListaSkladnikow* slowniki_ = nullptr;
    TTekstRodzaju tekstRodzaju_;
    std::vector<std::unique_ptr<TOpisWezla>> korzenie_;
};

} // namespace qel
