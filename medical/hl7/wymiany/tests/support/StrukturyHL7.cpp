#include "StrukturyHL7.h"

#include "Er7.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qel::test {

namespace {

std::vector<std::string> Slowa(const std::string& linia)
{
    std::istringstream in(linia);
    std::vector<std::string> slowa;
    for (std::string s; in >> s;)
        slowa.push_back(s);
    return slowa;
}

std::vector<std::string> Podziel(std::string_view tekst, char znak)
{
    std::vector<std::string> czesci;
    std::size_t od = 0;
    for (;;) {
        const std::size_t do_ = tekst.find(znak, od);
        czesci.emplace_back(tekst.substr(od, do_ == std::string_view::npos ? std::string_view::npos : do_ - od));
        if (do_ == std::string_view::npos)
            return czesci;
        od = do_ + 1;
    }
}

int Liczba(const std::string& s, const std::string& gdzie)
{
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 6)
        throw std::runtime_error(gdzie + ": \"" + s + "\" is not a number");
    return std::stoi(s);
}

struct Linia {
    int numer = 0;
    std::string tekst;
    bool zakonczona = false;
};

std::vector<Linia> Linie(std::string_view tekst)
{
    std::vector<Linia> linie;
    int numer = 1;
    std::size_t od = 0;
    while (od < tekst.size()) {
        const std::size_t koniec = tekst.find_first_of("\r\n", od);
        Linia l;
        l.numer = numer++;
        if (koniec == std::string_view::npos) {
            l.tekst = std::string(tekst.substr(od));
            od = tekst.size();
        } else {
            l.tekst = std::string(tekst.substr(od, koniec - od));
            l.zakonczona = true;
            od = koniec + 1;
            if (tekst[koniec] == '\r' && od < tekst.size() && tekst[od] == '\n')
                ++od;
        }
        linie.push_back(std::move(l));
    }
    return linie;
}

// The separators of a message, as the reader keeps them (only the struct
// is shared: the text is split here).
using Separatory = hl7::Er7Separators;

bool Hex(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

// The escapes of the standard: the separators, highlighting, the formatting
// commands, hexadecimal data, character sets and local ones.
bool ZnanaUcieczka(std::string_view s)
{
    static const std::set<std::string_view> proste = {"F", "S", "T", "R", "E", "H", "N"};
    static const std::set<std::string_view> formatowanie = {".br", ".fi", ".nf"};
    if (proste.count(s) || formatowanie.count(s))
        return true;
    for (std::string_view p : {".sp", ".in", ".ti", ".ce"})
        if (s.substr(0, p.size()) == p)
            return true;
    if (s.empty())
        return false;
    if (s[0] == 'X' || s[0] == 'C' || s[0] == 'M')
        return Hex(s.substr(1)) && (s[0] != 'X' || s.size() % 2 == 1);
    return s[0] == 'Z' && s.size() > 1;
}

// Characters of one value: an escape counts as one, UTF-8 text counts its
// characters, any other its bytes.
std::size_t Dlugosc(std::string_view v, const Separatory& sep, bool utf8)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == sep.escape) {
            const std::size_t k = v.find(sep.escape, i + 1);
            ++n;
            if (k == std::string_view::npos)
                break;
            i = k;
            continue;
        }
        if (!utf8 || (static_cast<unsigned char>(v[i]) & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

std::string Duze(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class Sprawdzanie {
public:
    Sprawdzanie(const KomunikatHL7v2& k, std::vector<std::string>& wynik) : k_(k), wynik_(wynik) {}

    void Komunikat(const std::vector<Linia>& linie)
    {
        const Linia& msh = linie.front();
        if (!Naglowek(msh))
            return;
        mshLinia_ = msh.numer;
        for (const Linia& l : linie)
            Segment(l);
        for (std::size_t i = 0; i < k_.segmenty.size(); ++i) {
            const char kr = k_.segmenty[i].krotnosc;
            if ((kr == '1' || kr == '+') && liczba_[i] == 0)
                Dodaj(mshLinia_, k_.segmenty[i].segment->nazwa + ": missing");
        }
    }

private:
    void Dodaj(int linia, const std::string& co) { wynik_.push_back("line " + std::to_string(linia) + ": " + co); }

    bool Naglowek(const Linia& l)
    {
        const std::string& t = l.tekst;
        if (t.size() < 4) {
            Dodaj(l.numer, "MSH-1: no field separator");
            return false;
        }
        sep_.field = t[3];
        const std::size_t koniec = t.find(sep_.field, 4);
        const std::string kodowanie = t.substr(4, koniec == std::string::npos ? std::string::npos : koniec - 4);
        std::set<char> rozne(kodowanie.begin(), kodowanie.end());
        rozne.insert(sep_.field);
        const bool drukowalne = std::all_of(kodowanie.begin(), kodowanie.end(), [](char c) {
            return std::ispunct(static_cast<unsigned char>(c)) != 0;
        });
        if (kodowanie.size() != 4 || rozne.size() != 5 || !drukowalne ||
            std::ispunct(static_cast<unsigned char>(sep_.field)) == 0) {
            Dodaj(l.numer, "MSH-2: \"" + kodowanie + "\" is not four separators other than \"" +
                               std::string(1, sep_.field) + "\"");
            return false;
        }
        sep_.component = kodowanie[0];
        sep_.repetition = kodowanie[1];
        sep_.escape = kodowanie[2];
        sep_.subcomponent = kodowanie[3];
        std::vector<std::string> f = Rozbij(t);
        utf8_ = f.size() > 18 && Duze(Podziel(Podziel(f[18], sep_.repetition)[0], sep_.component)[0]) == "UTF-8";
        const std::string typ = f.size() > 9 ? f[9] : std::string();
        if (k_.typ != "*" && typ != k_.typ)
            Dodaj(l.numer, "MSH-9: \"" + typ + "\" where the definition has \"" + k_.typ + "\"");
        liczba_.assign(k_.segmenty.size(), 0);
        return true;
    }

    // fields[n] is field n; in MSH fields[1] is the field separator.
    std::vector<std::string> Rozbij(const std::string& t) const
    {
        std::vector<std::string> f = Podziel(t, sep_.field);
        if (f[0] == "MSH")
            f.insert(f.begin() + 1, std::string(1, sep_.field));
        return f;
    }

    void Segment(const Linia& l)
    {
        if (l.tekst.empty())
            return;
        const std::vector<std::string> f = Rozbij(l.tekst);
        const std::string& nazwa = f[0];
        const bool poprawna = nazwa.size() == 3 && std::isupper(static_cast<unsigned char>(nazwa[0])) &&
                              std::all_of(nazwa.begin(), nazwa.end(), [](char c) {
                                  return std::isupper(static_cast<unsigned char>(c)) ||
                                         std::isdigit(static_cast<unsigned char>(c));
                              });
        if (!poprawna) {
            Dodaj(l.numer, "\"" + nazwa + "\" is not a segment name");
            return;
        }
        Pola(l.numer, nazwa, Dopasuj(l.numer, nazwa), f);
        if (!l.zakonczona)
            Dodaj(l.numer, nazwa + ": no line end after it");
    }

    // The entry of the definition the segment takes, advancing the position
    // in the message; the departures of order on the way.
    const SegmentHL7v2* Dopasuj(int linia, const std::string& nazwa)
    {
        const std::vector<WpisSegmentuHL7v2>& s = k_.segmenty;
        if (s.empty())
            return nullptr;
        if (poz_ < s.size() && liczba_[poz_] > 0 && s[poz_].segment->nazwa == nazwa) {
            if (s[poz_].krotnosc != '*' && s[poz_].krotnosc != '+')
                Dodaj(linia, nazwa + ": repeated");
            ++liczba_[poz_];
            return s[poz_].segment;
        }
        for (std::size_t j = liczba_[poz_] == 0 ? poz_ : poz_ + 1; j < s.size(); ++j) {
            if (s[j].segment->nazwa == nazwa) {
                poz_ = j;
                ++liczba_[j];
                return s[j].segment;
            }
        }
        for (std::size_t j = 0; j < poz_ && j < s.size(); ++j) {
            if (s[j].segment->nazwa == nazwa) {
                Dodaj(linia, nazwa + ": out of order");
                ++liczba_[j];
                return s[j].segment;
            }
        }
        if (!k_.otwarty)
            Dodaj(linia, nazwa + ": not in the definition");
        return nullptr;
    }

    void Ucieczki(int linia, const std::string& gdzie, const std::string& v)
    {
        for (std::size_t i = v.find(sep_.escape); i != std::string::npos; i = v.find(sep_.escape, i + 1)) {
            const std::size_t k = v.find(sep_.escape, i + 1);
            if (k == std::string::npos) {
                Dodaj(linia, gdzie + ": unended escape");
                return;
            }
            const std::string tresc = v.substr(i + 1, k - i - 1);
            if (!ZnanaUcieczka(tresc))
                Dodaj(linia, gdzie + ": unknown escape \"" + sep_.escape + tresc + sep_.escape + "\"");
            i = k;
        }
    }

    // Field by field: its escapes, then, where the segment has a definition,
    // what that says of the field. Not defined, only the escapes are checked.
    void Pola(int linia, const std::string& nazwa, const SegmentHL7v2* def, const std::vector<std::string>& f)
    {
        const int zdefiniowane = def && !def->pola.empty() ? def->pola.rbegin()->first : 0;
        const int ostatnie = std::max(static_cast<int>(f.size()) - 1, zdefiniowane);
        for (int i = 1; i <= ostatnie; ++i) {
            if (nazwa == "MSH" && i <= 2)
                continue;
            const std::string gdzie = nazwa + "-" + std::to_string(i);
            const std::string v = i < static_cast<int>(f.size()) ? f[i] : std::string();
            Ucieczki(linia, gdzie, v);
            if (!def)
                continue;
            const auto p = def->pola.find(i);
            if (p == def->pola.end()) {
                if (!v.empty() && !k_.otwarty)
                    Dodaj(linia, gdzie + ": field not in the definition");
                continue;
            }
            const PoleHL7v2& pole = p->second;
            if (v.empty()) {
                if (pole.wymagane)
                    Dodaj(linia, gdzie + ": required, empty");
                continue;
            }
            const std::vector<std::string> powtorzenia = Podziel(v, sep_.repetition);
            if (powtorzenia.size() > 1 && !pole.powtarzalne)
                Dodaj(linia, gdzie + ": repeats, the field does not");
            for (const std::string& r : powtorzenia) {
                const std::size_t n = Dlugosc(r, sep_, utf8_);
                if (n > pole.dlugosc)
                    Dodaj(linia, gdzie + ": " + std::to_string(n) + " characters, at most " +
                                     std::to_string(pole.dlugosc));
                const std::vector<std::string> skladowe = Podziel(r, sep_.component);
                for (std::size_t c = 0; c < skladowe.size(); ++c) {
                    const int nr = static_cast<int>(c) + 1;
                    if (skladowe[c].empty())
                        continue;
                    const std::string tu = gdzie + "." + std::to_string(nr);
                    if (!pole.skladowe.count(nr)) {
                        if (!k_.otwarty)
                            Dodaj(linia, tu + ": component not in the definition");
                    } else if (skladowe[c].find(sep_.subcomponent) != std::string::npos && !pole.podskladowe.count(nr)) {
                        Dodaj(linia, tu + ": sub-components where the definition has none");
                    }
                }
            }
        }
    }

    const KomunikatHL7v2& k_;
    std::vector<std::string>& wynik_;
    Separatory sep_;
    bool utf8_ = false;
    int mshLinia_ = 0;
    std::size_t poz_ = 0;
    std::vector<int> liczba_;
};

} // namespace

DefinicjeHL7v2 DefinicjeHL7v2::Wczytaj(const std::string& plik)
{
    std::ifstream in(plik);
    if (!in)
        throw std::runtime_error(plik + ": cannot be read");
    DefinicjeHL7v2 d;
    SegmentHL7v2* segment = nullptr;
    KomunikatHL7v2* komunikat = nullptr;
    int nr = 0;
    for (std::string linia; std::getline(in, linia);) {
        ++nr;
        const std::string gdzie = plik + ":" + std::to_string(nr);
        const std::vector<std::string> s = Slowa(linia);
        if (s.empty() || s[0][0] == '#')
            continue;
        if (s[0] == "segment") {
            if (s.size() != 2 || s[1].find('/') != 3 || d.segmenty_.count(s[1]))
                throw std::runtime_error(gdzie + ": a segment is \"segment NAME/variant\", once");
            segment = &d.segmenty_[s[1]];
            segment->nazwa = s[1].substr(0, 3);
            komunikat = nullptr;
        } else if (s[0] == "message") {
            if (s.size() != 4 || (s[3] != "closed" && s[3] != "open") || d.komunikaty_.count(s[1]))
                throw std::runtime_error(gdzie + ": a message is \"message <id> <MSH-9 or *> <closed|open>\", once");
            komunikat = &d.komunikaty_[s[1]];
            komunikat->id = s[1];
            komunikat->typ = s[2];
            komunikat->otwarty = s[3] == "open";
            segment = nullptr;
        } else if (segment) {
            if (s.size() < 4 || s.size() > 5 || (s[1] != "R" && s[1] != "O") || (s.size() == 5 && s[4] != "~"))
                throw std::runtime_error(gdzie + ": a field is \"<number> <R|O> <length> <components> [~]\"");
            PoleHL7v2 p;
            p.numer = Liczba(s[0], gdzie);
            p.wymagane = s[1] == "R";
            p.dlugosc = static_cast<std::size_t>(Liczba(s[2], gdzie));
            for (std::string c : Podziel(s[3], ',')) {
                const bool pod = !c.empty() && c.back() == '&';
                if (pod)
                    c.pop_back();
                p.skladowe.insert(Liczba(c, gdzie));
                if (pod)
                    p.podskladowe.insert(Liczba(c, gdzie));
            }
            p.powtarzalne = s.size() == 5;
            if (!segment->pola.emplace(p.numer, p).second)
                throw std::runtime_error(gdzie + ": field " + s[0] + " given twice");
        } else if (komunikat) {
            const auto it = d.segmenty_.find(s[0]);
            if (s.size() != 2 || it == d.segmenty_.end() || s[1].size() != 1 ||
                std::string("1?*+").find(s[1][0]) == std::string::npos)
                throw std::runtime_error(gdzie + ": an entry is \"<defined NAME/variant> <1|?|*|+>\"");
            komunikat->segmenty.push_back({&it->second, s[1][0]});
        } else {
            throw std::runtime_error(gdzie + ": outside a segment or message");
        }
    }
    return d;
}

std::vector<std::string> DefinicjeHL7v2::Sprawdz(const std::string& id, std::string_view tekst) const
{
    const KomunikatHL7v2& k = komunikaty_.at(id);
    std::vector<std::string> wynik;
    std::vector<std::vector<Linia>> komunikaty;
    for (Linia& l : Linie(tekst)) {
        if (l.tekst.rfind("MSH", 0) == 0)
            komunikaty.emplace_back();
        if (komunikaty.empty()) {
            if (!l.tekst.empty())
                wynik.push_back("line " + std::to_string(l.numer) + ": before the first MSH");
            continue;
        }
        komunikaty.back().push_back(std::move(l));
    }
    if (komunikaty.empty())
        wynik.push_back("line 1: no MSH");
    for (const std::vector<Linia>& linie : komunikaty)
        Sprawdzanie(k, wynik).Komunikat(linie);
    return wynik;
}

} // namespace qel::test
