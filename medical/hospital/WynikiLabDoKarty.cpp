/*
 * Builds the card text as a list of lines from clicks on a results table. Each gesture checks its
 * indexes, picks the values and passes them to Dodaj, which decides between a new line and the end
 * of the last one and pads the gap with tabs. Widths come from the caller's function, applied
 * after tabs are expanded. The flag nowaLinia_ carries one piece of state between steps: after a
 * header, the next entry must start its own line.
 */
#include "WynikiLabDoKarty.h"

#include <cmath>

namespace qel {

namespace {

bool Pusta(const std::string& linia)
{
    return linia.find_first_not_of(" \t\r") == std::string::npos;
}

} // namespace

std::string RozwinTabulatory(const std::string& tekst)
{
    std::string out;
    int kolumna = 0;
    for (char c : tekst) {
        if (c == '\t') {
            // A tab moves at least one place: from column 3 it goes to 8, from column 8 to 16. The
            // column is counted from the start of the text, so the function expects a single line.
            const int do_ = (kolumna / 8 + 1) * 8;
            out.append(static_cast<std::size_t>(do_ - kolumna), ' ');
            kolumna = do_;
            continue;
        }
        out += c;
        // Characters, not bytes: a continuation byte of UTF-8 is no position.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++kolumna;
    }
    return out;
}

SkladWynikowLab::SkladWynikowLab(Szerokosc szerokosc) : szerokosc_(std::move(szerokosc)) {}

double SkladWynikowLab::Zmierz(const std::string& tekst) const
{
    return szerokosc_(RozwinTabulatory(tekst));
}

double SkladWynikowLab::SzerokoscKolumny() const
{
    // The factor shrinks as columns are added, so the total stays near 15 or 16 units: 3 times 5,
    // 4 times 4, 5 times 3.
    const int razy = IloscKolumn >= 5 ? 3 : IloscKolumn == 4 ? 4 : 5;
    return razy * szerokosc_("aaaaaaaa");
}

void SkladWynikowLab::Dodaj(const std::string& pomiar, const std::string& wartosc)
{
    const std::string wpis = pomiar + ": " + wartosc;
    const double c = SzerokoscKolumny();
    // The empty-text test comes first and shields the calls to back() from an empty list. The last
    // test asks whether the line already reaches into the final column: with four columns of width
    // 32, a line longer than 96 is full.
    const bool nowa = Tekst().empty() || nowaLinia_ || Pusta(linie_.back()) ||
                      Zmierz(linie_.back()) > (IloscKolumn - 1) * c;
    nowaLinia_ = false;
    if (nowa) {
        linie_.push_back(wpis);
        return;
    }
    std::string& linia = linie_.back();
    if (WKolumnach) {
        // Just the entry after the last tab is measured, since earlier ones were already padded to
        // column edges.
        const std::size_t tab = linia.rfind('\t');
        const double b = Zmierz(tab == std::string::npos ? linia : linia.substr(tab + 1));
        // An entry shorter than a column is padded to its end, a longer one to the end of the
        // second. With 8 per tab and a column of 32, a width of 10 leaves 22, and 22 / 8 rounds up
        // to 3 tabs; a width of 40 leaves 24, also 3 tabs.
        const double przerwa = b < c ? c - b : 2 * c - b;
        if (przerwa > 0)
            linia.append(static_cast<std::size_t>(std::ceil(przerwa / szerokosc_("aaaaaaaa"))), '\t');
    } else {
        linia += ";  ";
    }
    linia += wpis;
}

int SkladWynikowLab::OstatniaWartosc(const WierszBadaniaLab& w)
{
    // The scan runs from the last date column backwards, so "latest" means the rightmost value
    // that is not empty; -1 tells the callers to skip the measure.
    for (int i = static_cast<int>(w.wartosci.size()) - 1; i >= 0; --i)
        if (!w.wartosci[static_cast<std::size_t>(i)].empty())
            return i;
    return -1;
}

void SkladWynikowLab::Naglowek(const std::string& badanie)
{
    if (!Tekst().empty())
        linie_.push_back(std::string());
    linie_.push_back(badanie);
}

void SkladWynikowLab::WartoscWybrana(const TabelaBadanLab& tabela, int wiersz, int data)
{
    if (wiersz < 0 || wiersz >= static_cast<int>(tabela.wiersze.size()))
        return;
    const WierszBadaniaLab& w = tabela.wiersze[static_cast<std::size_t>(wiersz)];
    if (data < 0 || data >= static_cast<int>(w.wartosci.size()) || w.wartosci[static_cast<std::size_t>(data)].empty())
        return;
    // Clears a request left by an earlier header whose test had no values, so this entry may join
    // the last line.
    nowaLinia_ = false;
    Dodaj(w.pomiar, w.wartosci[static_cast<std::size_t>(data)]);
}

void SkladWynikowLab::PomiarWybrany(const TabelaBadanLab& tabela, int wiersz)
{
    if (wiersz < 0 || wiersz >= static_cast<int>(tabela.wiersze.size()))
        return;
    const WierszBadaniaLab& w = tabela.wiersze[static_cast<std::size_t>(wiersz)];
    nowaLinia_ = false;
    if (const int d = OstatniaWartosc(w); d >= 0)
        Dodaj(w.pomiar, w.wartosci[static_cast<std::size_t>(d)]);
}

void SkladWynikowLab::BadanieWybrane(const TabelaBadanLab& tabela, int wiersz)
{
    if (wiersz < 0 || wiersz >= static_cast<int>(tabela.wiersze.size()))
        return;
    const std::string klucz = tabela.wiersze[static_cast<std::size_t>(wiersz)].procedura;
    // From the test's first row on, while the key stays the same.
    int pierwszy = wiersz;
    // The click may land on any row of the test, so the walk goes back to its first row before the
    // values are gathered.
    while (pierwszy > 0 && tabela.wiersze[static_cast<std::size_t>(pierwszy - 1)].procedura == klucz)
        --pierwszy;
    nowaLinia_ = false;
    bool naglowek = false;
    for (std::size_t i = static_cast<std::size_t>(pierwszy);
         i < tabela.wiersze.size() && tabela.wiersze[i].procedura == klucz; ++i) {
        const WierszBadaniaLab& w = tabela.wiersze[i];
        if (!naglowek) {
            Naglowek(w.badanie);
            naglowek = true;
            nowaLinia_ = true;
        }
        if (const int d = OstatniaWartosc(w); d >= 0)
            Dodaj(w.pomiar, w.wartosci[static_cast<std::size_t>(d)]);
    }
}

void SkladWynikowLab::DataWybrana(const TabelaBadanLab& tabela, int data)
{
    if (data < 0 || data >= static_cast<int>(tabela.daty.size()))
        return;
    if (!Tekst().empty()) {
        // Two empty lines part the date from what came before; Naglowek then puts one more between
        // the date and the first test.
        linie_.push_back(std::string());
        linie_.push_back(std::string());
    }
    linie_.push_back(tabela.daty[static_cast<std::size_t>(data)]);
    const std::string* test = nullptr;
    for (const WierszBadaniaLab& w : tabela.wiersze) {
        const std::size_t d = static_cast<std::size_t>(data);
        if (d >= w.wartosci.size() || w.wartosci[d].empty())
            continue;
        // The header is written at the first value found for the day, so tests without a value
        // leave no heading behind.
        if (!test || *test != w.procedura) {
            Naglowek(w.badanie);
            test = &w.procedura;
            nowaLinia_ = true;
        }
        Dodaj(w.pomiar, w.wartosci[d]);
    }
}

std::string SkladWynikowLab::Tekst() const
{
    std::string out;
    for (std::size_t i = 0; i < linie_.size(); ++i) {
        if (i)
            out += '\n';
        out += linie_[i];
    }
    return out;
}

void SkladWynikowLab::UstawTekst(const std::string& tekst)
{
    linie_.clear();
    if (tekst.empty())
        return;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = tekst.find('\n', start);
        // A closing line feed gives a last empty line, so "a\n" becomes "a" and "" and Tekst
        // returns the same text again.
        linie_.push_back(tekst.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
}

bool SkladWynikowLab::Pusty() const
{
    for (const std::string& l : linie_)
        if (!Pusta(l))
            return false;
    return true;
}

} // namespace qel
