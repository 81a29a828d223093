/*
 * Expands an account template, level patterns joined by "-" and alternatives by ";", into the
 * accounts it matches under one synthetic account. Poziom and Kandydat call each other level by
 * level and build a tree of Wpis, testing pattern, subject and depth on the way. Emituj then walks
 * the tree and joins keys, symbols and subject into TKontoSzablonu rows. Building comes first
 * because a branch is known to be dead only after its children were tried.
 */
#include "SzablonyKont.h"

#include "PlanKont.h"
#include "QelSalda.h"
#include "QelText.h"


namespace qel {

namespace {

bool JestObiektem(const std::string& rodzaj)
{
    return rodzaj == "K" || rodzaj == "M" || rodzaj == "R" || rodzaj == "P" || rodzaj == "C";
}

// The text a level is matched and written by: its symbol, or for a subject
// level without one its kind letter.
std::string SymbolPoziomu(const TOpisDefinicjiKonta& s) { return s.Symbol.empty() ? s.Rodzaj : s.Symbol; }

// Same length, every character equal or "?" in the part.
bool CzescPasuje(const std::string& czesc, const TOpisDefinicjiKonta& s)
{
    // "2?" matches "21" but neither "2" nor "210"; blanks around either text do not count.
    const std::string symbol = Trim(SymbolPoziomu(s)), wzor = Trim(czesc);
    if (symbol.size() != wzor.size() || wzor.empty())
        return false;
    for (std::size_t i = 0; i < wzor.size(); ++i)
        if (wzor[i] != '?' && wzor[i] != symbol[i])
            return false;
    return true;
}

bool SameZnakiZapytania(const std::string& czesc)
{
    const std::string t = Trim(czesc);
    return !t.empty() && t.find_first_not_of('?') == std::string::npos;
}

// One matched level with what was matched below it. martwy means the template went on but no child
// fitted, so Emituj drops the branch.
struct Wpis {
    std::int64_t klucz = 0;
    std::string symbol;
    std::string podmiot;   // "K125", empty for none
    bool dalej = false;    // the template continued into the children
    bool martwy = false;
    std::vector<Wpis> pod;
};

class Rozpakowanie {
public:
    // The dictionaries and classifications are kept by reference and must outlive the object.
    Rozpakowanie(const TListaSkladnikow& slowniki, const std::string& typ, std::int64_t dotyczy, bool ewidencja,
                 const TKlasyfikacjeSzablonu& klas)
        : slowniki_(slowniki), typ_(Trim(typ)), dotyczy_(dotyczy), ewidencja_(ewidencja), klas_(klas)
    {
    }

    // One level: the candidates L (C: the children of dictionary elements).
    std::vector<Wpis> Poziom(const TListaSkladnikow& L, const TListaSkladnikow* C, std::string tekst) const
    {
        std::vector<Wpis> wynik;
        const std::string czesc = CutToken(tekst, "-");
        if (Trim(czesc).empty())
            return wynik;
        // A sole level of type K and kind W stands for a dictionary: the dictionary's elements are
        // matched in its place, and the levels below w continue under whichever element fits.
        if (L.Count() == 1 && L[0].Typ == "K" && L[0].Rodzaj == "W") {
            const TOpisDefinicjiKonta& w = L[0];
            const TOpisDefinicjiKonta* slownik = slowniki_.ZKluczem(w.Dotyczy);
            if (!slownik)
                return wynik;
            // A part made of question marks alone lets a classification choose the element. The
            // pattern test is skipped for it, since its symbol may differ in length from the
            // marks. If no classification names both this dictionary and one of its elements, the
            // usual matching follows.
            if (SameZnakiZapytania(czesc))
                for (int i = 0; i < 3; ++i)
                    if (klas_.Slownik[i] == slownik->Klucz)
                        if (const TOpisDefinicjiKonta* e = slownik->Podrzedne.ZKluczem(klas_.Element[i])) {
                            Kandydat(*e, &w.Podrzedne, tekst, /*bezWzoru=*/true, czesc, wynik);
                            return wynik;
                        }
            for (int i = 0; i < slownik->Podrzedne.Count(); ++i)
                Kandydat(slownik->Podrzedne[i], &w.Podrzedne, tekst, false, czesc, wynik);
            return wynik;
        }
        for (int i = 0; i < L.Count(); ++i)
            Kandydat(L[i], L[i].Typ == "S" ? C : nullptr, tekst, false, czesc, wynik);
        return wynik;
    }

    void Emituj(const std::vector<Wpis>& wpisy, const std::string& klucze, const std::string& konto,
                const std::string& podmiot, std::vector<TKontoSzablonu>& wynik) const
    {
        for (const Wpis& w : wpisy) {
            if (w.martwy)
                continue;
            const std::string k = klucze + KluczSkladnika(w.klucz) + ";";
            const std::string s = konto.empty() ? w.symbol : konto + "-" + w.symbol;
            // The subject travels down from the level that names it. K125 above a plain level
            // stays K125; K125 above M3 names two, and the subject is cleared.
            std::string p = podmiot;
            if (p.empty())
                p = w.podmiot;
            else if (!w.podmiot.empty())
                p.clear();
            if (w.dalej) {
                Emituj(w.pod, k, s, p, wynik);
                continue;
            }
            // With a subject type asked for, accounts that ended up without a subject are dropped.
            if (!typ_.empty() && p.empty())
                continue;
            TKontoSzablonu r;
            r.Klucze = k;
            r.Konto = s;
            if (!p.empty()) {
                r.TypDotyczy = p.substr(0, 1);
                r.Dotyczy = StrToIntDef(p.substr(1), 0);
            }
            wynik.push_back(std::move(r));
        }
    }

private:
    // The subject test of a node; false: rejected. Sets the suffix.
    bool TestPodmiotu(const TOpisDefinicjiKonta& s, std::string& sufiks) const
    {
        sufiks.clear();
        const std::string& R = s.Rodzaj;
        // Plain levels and the elements of a dictionary.
        if (R == "S" || R == "A" || s.Typ == "S")
            return true;
        const std::int64_t D = dotyczy_, N = s.Dotyczy;
        bool przyjety = true;
        if (!typ_.empty() || ewidencja_) {
            // D is the subject asked for and N the level's own. D = 0 takes levels with a subject
            // of their own; D = 125 takes a K-type level without one, or the level whose subject
            // is 125.
            przyjety = R == typ_ && ((D == 0 && N > 0) || (D > 0 && N == 0 && s.Typ == "K") || (D > 0 && D == N));
            if (!przyjety)
                przyjety = typ_.empty() && JestObiektem(R) && D == 0 && N > 0;
        }
        if (!przyjety)
            return false;
        // The larger number supplies the missing one: a K level with N = 0, asked for with D =
        // 125, gives K125.
        if (JestObiektem(R) && (D > 0 || N > 0))
            sufiks = (typ_.empty() ? R : typ_) + std::to_string(D > N ? D : N);
        return true;
    }

    void Kandydat(const TOpisDefinicjiKonta& s, const TListaSkladnikow* C, std::string tekst, bool bezWzoru,
                  const std::string& czesc, std::vector<Wpis>& wynik) const
    {
        if (!bezWzoru && !CzescPasuje(czesc, s))
            return;
        std::string sufiks;
        if (!TestPodmiotu(s, sufiks))
            return;
        // Elements of a dictionary continue into the levels under the dictionary level, passed as
        // C, and not into their own.
        const TListaSkladnikow* dzieci = s.Typ == "S" && C ? C : &s.Podrzedne;
        // Once the template is used up, an only child is followed without being written: "10" over
        // the single level "00" gives "10-00".
        if (Trim(tekst).empty() && dzieci->Count() == 1)
            tekst = SymbolPoziomu((*dzieci)[0]);
        const bool dalej = !Trim(tekst).empty();
        const bool lisc = dzieci->Empty();
        // Text left over with no level to match it is a mismatch: "10-05" is rejected when 10 has
        // no children.
        if (!(!dalej || !lisc))
            return;
        // With ewidencja an account has to end on a level without children.
        if (ewidencja_ && !dalej && !lisc)
            return;
        Wpis w;
        w.klucz = s.Klucz;
        w.symbol = SymbolPoziomu(s);
        w.podmiot = sufiks;
        w.dalej = dalej;
        if (dalej) {
            w.pod = Poziom(*dzieci, nullptr, tekst);
            w.martwy = w.pod.empty();
        }
        wynik.push_back(std::move(w));
    }

    const TListaSkladnikow& slowniki_;
    std::string typ_;
    std::int64_t dotyczy_;
    bool ewidencja_;
    const TKlasyfikacjeSzablonu& klas_;
};

} // namespace

std::vector<TKontoSzablonu> RozpakujSzablonKont(const TOpisDefinicjiKonta* syntetyka, const TListaSkladnikow& slowniki,
                                                const std::string& szablon, const std::string& TypDotyczy,
                                                std::int64_t dotyczy, bool ewidencja,
                                                const TKlasyfikacjeSzablonu& klasyfikacje)
{
    std::vector<TKontoSzablonu> wynik;
    if (!syntetyka || syntetyka->Podrzedne.Empty())
        return wynik;
    const Rozpakowanie r(slowniki, TypDotyczy, dotyczy, ewidencja, klasyfikacje);
    // The leading ";" puts a separator on both sides of the keys. The synthetic account's own
    // symbol is not part of Konto.
    r.Emituj(r.Poziom(syntetyka->Podrzedne, nullptr, Trim(szablon)), ";", "", "", wynik);
    return wynik;
}

std::vector<TKontoSzablonu> RozpakujSzablonyKont(const TOpisDefinicjiKonta* syntetyka,
                                                 const TListaSkladnikow& slowniki, const std::string& szablon,
                                                 const std::string& TypDotyczy, std::int64_t dotyczy, bool ewidencja,
                                                 const TKlasyfikacjeSzablonu& klasyfikacje)
{
    std::vector<TKontoSzablonu> wynik;
    std::string reszta = szablon;
    while (!reszta.empty()) {
        const std::string alternatywa = Trim(CutToken(reszta, ";"));
        // The first empty alternative ends the expansion, and those after it are not read. An
        // account matched by two alternatives appears twice.
        if (alternatywa.empty())
            break;
        for (TKontoSzablonu& k :
             RozpakujSzablonKont(syntetyka, slowniki, alternatywa, TypDotyczy, dotyczy, ewidencja, klasyfikacje))
            wynik.push_back(std::move(k));
    }
    return wynik;
}

} // namespace qel
