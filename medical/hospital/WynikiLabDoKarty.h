#pragma once
// Laboratory results composed into the information card's text: the
// gestures on the table of tests by date and the layout of the entries in
// columns measured with the memo's font. Headless; the dialog hands in the
// font's width function.
#include <functional>
#include <string>
#include <vector>

namespace qel {

// One row of the table of tests by date: the test's key and name, the
// measure's name and one value (with its unit) per examination date, empty
// where none was taken.
struct WierszBadaniaLab {
    std::string procedura;
    std::string badanie;
    std::string pomiar;
    std::vector<std::string> wartosci;
};

struct TabelaBadanLab {
    std::vector<std::string> daty;  // the date columns' titles
    std::vector<WierszBadaniaLab> wiersze;
};

class SkladWynikowLab {
public:
    // The width of a text in the memo's font.
    using Szerokosc = std::function<double(const std::string&)>;
    explicit SkladWynikowLab(Szerokosc szerokosc);

    bool WKolumnach = true;
    int IloscKolumn = 4;  // 3, 4 or 5

    // Double click on a value: an empty one adds nothing.
    void WartoscWybrana(const TabelaBadanLab& tabela, int wiersz, int data);
    // Double click on a measure: its latest value.
    void PomiarWybrany(const TabelaBadanLab& tabela, int wiersz);
    // Double click on a test: its header and each measure's latest value.
    void BadanieWybrane(const TabelaBadanLab& tabela, int wiersz);
    // Click on a date's title: the date and every test's values of that day.
    void DataWybrana(const TabelaBadanLab& tabela, int data);

    // Adds "measure: value" at the end of the text.
    void Dodaj(const std::string& pomiar, const std::string& wartosc);

    // The composed lines, joined with a line feed.
    std::string Tekst() const;
    void UstawTekst(const std::string& tekst);
    void Wyczysc() { linie_.clear(); nowaLinia_ = false; }
    bool Pusty() const;

    // The column's width: five, four or three times "aaaaaaaa" for 3, 4 or 5
    // columns.
    double SzerokoscKolumny() const;

private:
    double Zmierz(const std::string& tekst) const;
    void Naglowek(const std::string& badanie);
    static int OstatniaWartosc(const WierszBadaniaLab& w);

    Szerokosc szerokosc_;
    std::vector<std::string> linie_;
    bool nowaLinia_ = false;
};

// Tabs expanded to the next multiple of eight characters.
std::string RozwinTabulatory(const std::string& tekst);

} // namespace qel
