#include "ImportTERC.h"
#include "QelErrors.h"
#include "QelFirebirdConnection.h"
#include "QelFirebirdStatement.h"
#include "QelText.h"
#include "QelXmlStream.h"

#include <array>
#include <cstdint>

namespace qel {

namespace {

constexpr const char* kPytanie = "Czy importować kody terytorialne";
constexpr std::size_t kPola = 6;
constexpr std::uint64_t kNajwiekszyPlik = 512ull << 20;

struct Wiersz {
    int Numer = 0;   // counted from 1 among the catalogue's rows
    int Linia = 0;
    std::array<std::string, kPola> Pola;
    int Dzieci = 0;
};

std::string Miejsce(const Wiersz& w)
{
    return "wiersz " + std::to_string(w.Numer) + " (linia " + std::to_string(w.Linia) + ")";
}

// A row's value in its column's width (the tables' widths).
Variant Pole(const Wiersz& w, std::size_t i, std::size_t szerokosc)
{
    return Variant(Utf8Left(Trim(w.Pola[i]), szerokosc));
}

} // namespace

WynikImportuTERC ImportujTERC(Connection& db, const std::string& plik, const ImportTERCOpcje& opcje)
{
    WynikImportuTERC wynik;
    if (opcje.Pytanie && !opcje.Pytanie(kPytanie))
        return wynik;
    // The whole catalogue is a few megabytes; a file past the bound is no
    // catalogue.
    XmlStream xml(plik, kNajwiekszyPlik);
    if (!xml.Next() || !xml.IsStart() || xml.Name() != "teryt")
        throw Error("Plik nie jest katalogiem TERC (brak elementu teryt)");
    bool katalog = false;
    while (xml.Next())
        if (xml.IsStart() && xml.Depth() == 1 && xml.Name() == "catalog") {
            katalog = true;
            break;
        }
    if (!katalog)
        throw Error("Plik nie jest katalogiem TERC (brak elementu catalog)");

    Transaction t(db);
    ExecuteSql(t, "DELETE FROM GMINY");
    ExecuteSql(t, "DELETE FROM POWIATY");
    Statement powiat(t, "INSERT INTO POWIATY (WOJEWODZTWO, POWIAT, NAZWA, DODNAZWA) VALUES (?, ?, ?, ?)", false);
    Statement gmina(t,
                    "INSERT INTO GMINY (WOJEWODZTWO, POWIAT, GMINA, RODZAJGMINY, NAZWA, DODNAZWA) "
                    "VALUES (?, ?, ?, ?, ?, ?)",
                    false);
    auto postep = [&] {
        if (opcje.Postep && !opcje.Postep(wynik.Powiaty, wynik.Gminy))
            throw SilentAbort();
    };
    auto zapisz = [&](const Wiersz& w) {
        if (w.Dzieci < static_cast<int>(kPola))
            throw Error("Błąd katalogu TERC, " + Miejsce(w) + " : wiersz ma " + std::to_string(w.Dzieci) +
                        " pól zamiast co najmniej 6");
        const bool maPowiat = !Trim(w.Pola[1]).empty();
        const bool maGmine = !Trim(w.Pola[2]).empty();
        if (maPowiat && !maGmine) {
            powiat.SetParams({Pole(w, 0, 2), Pole(w, 1, 2), Pole(w, 4, 40), Pole(w, 5, 20)});
            powiat.Execute();
            ++wynik.Powiaty;
        } else if (maPowiat) {
            gmina.SetParams({Pole(w, 0, 2), Pole(w, 1, 2), Pole(w, 2, 2), Pole(w, 3, 1), Pole(w, 4, 40), Pole(w, 5, 20)});
            gmina.Execute();
            ++wynik.Gminy;
        }
        if (w.Numer % 100 == 0)
            postep();
    };
    try {
        Wiersz w;
        int wierszy = 0;
        bool wWierszu = false;
        while (xml.Next()) {
            const int glebokosc = xml.Depth();
            if (glebokosc == 1 && !xml.IsStart())
                break;   // the end of the catalogue
            if (glebokosc == 2 && xml.IsStart()) {
                w = Wiersz{};
                w.Numer = ++wierszy;
                w.Linia = xml.Line();
                wWierszu = !xml.IsEmptyElement();
                if (!wWierszu)
                    zapisz(w);
            } else if (wWierszu && glebokosc == 3 && xml.IsStart()) {
                const std::size_t i = static_cast<std::size_t>(w.Dzieci++);
                if (i < kPola) {
                    // Read by position; a name other than the published one
                    // means another layout, refused before anything is kept.
                    if (xml.Name() != kTERCKolumny[i])
                        throw Error("Błąd katalogu TERC, " + Miejsce(w) + " : pole " + std::to_string(i + 1) +
                                    " to \"" + xml.Name() + "\" zamiast \"" + kTERCKolumny[i] + "\"");
                    w.Pola[i] = xml.Text();
                }
            } else if (wWierszu && glebokosc == 2 && !xml.IsStart()) {
                wWierszu = false;
                zapisz(w);
            }
        }
        postep();
    } catch (const SilentAbort&) {
        t.Rollback();
        return wynik;
    } catch (...) {
        t.Rollback();
        throw;
    }
    t.Commit();
    wynik.Wykonano = true;
    return wynik;
}

} // namespace qel
