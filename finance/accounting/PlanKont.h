#pragma once
// The chart of accounts of one financial entity and year, in memory: the tree
// of components of SkladnikiKont under its one root, the dictionaries apart.
// An account is a path through the tree written as a key string
// (";000012;000345;"); the chart turns key strings into symbols and names
// and account templates ("201-K", "402-?") into key patterns for SQL. It is
// kept current across workstations by the root row's change stamp.
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

class TdmSystem;
class TQelClientDataSet;
class TQelParamList;
struct TOpisDefinicjiKonta;

// Components of one level in load order, each findable by its key and by
// its symbol (the first of that symbol). The list owns them.
class TListaSkladnikow {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    TOpisDefinicjiKonta& operator[](int index) const { return *items_[static_cast<std::size_t>(index)]; }
    // Null when none.
    TOpisDefinicjiKonta* ZKluczem(std::int64_t klucz) const;
    TOpisDefinicjiKonta* ZSymbolem(const std::string& symbol) const;
    TOpisDefinicjiKonta& Dodaj(std::unique_ptr<TOpisDefinicjiKonta> skladnik);
    void Wyczysc();

private:
    std::vector<std::unique_ptr<TOpisDefinicjiKonta>> items_;
    std::unordered_map<std::int64_t, TOpisDefinicjiKonta*> byKey_;
};

// One loaded component; it owns its children.
struct TOpisDefinicjiKonta {
    std::int64_t Klucz = 0;
    int Rok = 0;
    std::string Typ;        // "P" root, "K" component, "D" dictionary, "S" dictionary element
    std::string Rodzaj;     // S, A, W, K, P, C, M, R
    std::string Nazwa;
    std::string Symbol;
    std::string Bilans;     // A, P, J, D, W, Z
    std::int64_t Nadrzedny = 0;
    std::int64_t Dotyczy = 0;   // the fixed object; for kind W the dictionary
    std::string OpisDotyczy;    // that object's name, or the dictionary's
    std::string TypPozycji;     // N, Z
    TListaSkladnikow Podrzedne;
};
using TPOpisDefinicjiKonta = TOpisDefinicjiKonta*;

// The texts of the chart's dictionaries, for the program parameters of an
// installation that has none ([TypySkladnikowKont], [RodzajeSkladnikowKont],
// [TypyKsiegoweKont], [TypyPozycjiKsiegowych]).
std::string SlownikiPlanuKontTekst();

// What SymbolNazwaKonta gives.
struct TOpisKonta {
    std::string symbol;
    std::string nazwa;    // the whole name
    std::string snazwa;   // the synthetic account's name
    std::string anazwa;   // the last level's name
    std::string dnazwa;   // the object's name
    std::string bilans;
    bool ewidencja = false;   // a leaf: it can be posted to
};

class TPlanKont {
public:
    // Loads the tree. Params: the program parameters the kinds' texts are
    // read from (null: the built-in texts).
    TPlanKont(TdmSystem& system, std::int64_t APodmiot, int ARok, const TQelParamList* Params = nullptr);
    ~TPlanKont();
    TPlanKont(const TPlanKont&) = delete;
    TPlanKont& operator=(const TPlanKont&) = delete;

    std::int64_t Podmiot() const { return podmiot_; }
    int Rok() const { return rok_; }
    TOpisDefinicjiKonta* Syntetyka() const { return syntetyka_.get(); }
    // The dictionary definitions, each findable by its key.
    const TListaSkladnikow& Slowniki() const { return slowniki_; }

    TDateTime OstatniaZmianaPlanuKont() const { return ostatniaZmiana_; }
    TDateTime OstatniOdczyt() const { return ostatniOdczyt_; }
    bool ZmianyPlanuKont() const { return zmiany_; }
    bool WczasieEdycji() const { return wCzasieEdycji_; }
    void SetWczasieEdycji(bool value) { wCzasieEdycji_ = value; }

    // Left by the last SymbolNazwaKonta.
    const std::string& TypDotyczyZeStrukturyKonta() const { return typDotyczyZeStruktury_; }
    std::int64_t DotyczyZeStrukturyKonta() const { return dotyczyZeStruktury_; }
    const std::string& TypPozycji_z_SymbolNazwaKonta() const { return typPozycji_; }
    const std::string& OpisDotyczy_z_SymbolNazwaKonta() const { return opisDotyczy_; }
    const std::string& NazwaBezDotyczy_z_SymbolNazwaKonta() const { return nazwaBezDotyczy_; }
    const std::string& ANalitykaBezDotyczy_z_SymbolNazwaKonta() const { return analitykaBezDotyczy_; }

    // Whether the year has a usable chart; ABezKont: a root without accounts
    // will do when the year before holds no chart either.
    bool JestDefinicjaPlanuKont(bool ABezKont);
    // Marks the chart changed for every workstation: stamps the root with
    // the server's time and drops the year's cached account list. Runs in
    // the system module's transaction.
    void ZmienianoPlanKont();
    // Reloads when the stamp moved, this workstation changed the chart, or
    // Zawsze; never while the chart is being edited. True when reloaded.
    bool OdswiezPlanKont(bool Zawsze);
    // Copies the dictionaries, the tree (with the root when ASyntetyka is 0,
    // else under component ASyntetyka, a root of the next year) and the
    // year's accounting definitions into the next year with the same keys,
    // inside the caller's write transaction and under the lock of (entity,
    // next year). A year without a chart writes nothing; a component that
    // stands in the next year already (or a root there while ASyntetyka is
    // 0) refuses the copy before anything is written.
    void KopiujDoNastepnegoRoku(std::int64_t ASyntetyka);

    // The key pattern of one template (";000012;000345", no closing ";");
    // empty when it fits nothing. A W component whose dictionary is not
    // loaded raises.
    std::string SzablonDoKluczy(const std::string& szablon, const std::string& TypDotyczy, std::int64_t dotyczy);
    // ";"-joined keys of the synthetic accounts whose number fits the mask.
    std::string SyntetykaDoKluczy(const std::string& szablon) const;
    // " ( pole LIKE '%;000012%'  OR ... ) " over a ";"-list of templates.
    // Empty when the list holds no template or when one template fits no
    // account; the second case also sets *NiePasuje, so that a caller turns
    // it into a condition that selects nothing.
    std::string ListaSzablonowDoKluczy(const std::string& pole, const std::string& szablon,
                                       const std::string& TypDotyczy, std::int64_t dotyczy,
                                       bool* NiePasuje = nullptr);
    // The name of an analytic object or of a dictionary element ("W").
    std::string OpisDotyczyKonta(const std::string& typ, std::int64_t dotyczy);

    // Describes the account of a key string: false (never an exception)
    // for a key too many, a key missing from its level, an object kind
    // conflict or a dictionary not loaded; Opis then holds what the walk
    // gathered before the failure.
    bool SymbolNazwaKonta(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy,
                          TOpisKonta& Opis, bool KomBledu, bool OpiszKonto);
    // The same with the object's name taken from OpisDotyczy (kind, key)
    // instead of a look-up of the chart's own, for callers that keep the
    // names they have read while many rows are described.
    using TZrodloOpisuDotyczy = std::function<std::string(const std::string& typ, std::int64_t dotyczy)>;
    bool SymbolNazwaKonta(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy,
                          TOpisKonta& Opis, const TZrodloOpisuDotyczy& OpisDotyczy);
    bool SymbolNazwaKonta(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy,
                          std::string& symbol, std::string& nazwa, std::string& anazwa, std::string& bilans,
                          bool& ewidencja, bool KomBledu, bool OpiszKonto);
    // The symbol alone / the full name alone; empty on failure.
    std::string SymbolKontaZKluczy(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy);
    std::string NazwaKontaZKluczy(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy);
    // The synthetic account of a key string, or null.
    TOpisDefinicjiKonta* OpisSyntetyki(const std::string& AKlucze) const;
    // "key=name" lines of the dictionaries of that kind (all when empty).
    std::string SlownikSlownikow(const std::string& ARodzaj) const;

private:
    struct Spacer;
    // The walk of SymbolNazwaKonta; a null OpisDotyczy leaves the objects'
    // names out ("...").
    bool Opisz(const std::string& klucze, const std::string& typDotyczy, std::int64_t dotyczy, TOpisKonta& o,
               const TZrodloOpisuDotyczy& OpisDotyczy);
    void WczytajPlanKont();
    void WyczyscPlanKont();
    std::string KluczeZSymboli(std::string tekst, const TListaSkladnikow* L, const TListaSkladnikow* C,
                               const std::string& TypDotyczy, std::int64_t dotyczy);
    bool SkladnikPasujeDoObiektu(const TOpisDefinicjiKonta& R, const std::string& TypDotyczy,
                                 std::int64_t dotyczy) const;
    const TOpisDefinicjiKonta& SlownikSkladnika(const TOpisDefinicjiKonta& W) const;
    std::string TekstRodzaju(const std::string& rodzaj) const;
    TDateTime CzasSerwera();

    TdmSystem& system_;
    const TQelParamList* params_;
    std::int64_t podmiot_;
    int rok_;
    TDateTime ostatniaZmiana_ = 0;
    TDateTime ostatniOdczyt_ = 0;
    bool zmiany_ = false;
    bool wCzasieEdycji_ = false;
    std::string typDotyczyZeStruktury_;
    std::int64_t dotyczyZeStruktury_ = 0;
    std::string typPozycji_, opisDotyczy_, nazwaBezDotyczy_, analitykaBezDotyczy_;
    std::unique_ptr<TQelClientDataSet> queryOpisu_;
    std::unique_ptr<TOpisDefinicjiKonta> syntetyka_;
    TListaSkladnikow slowniki_;
};

} // namespace qel
