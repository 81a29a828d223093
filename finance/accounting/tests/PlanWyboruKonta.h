/*
 * Builds a small tree of account components: one function creates a component under a given parent
 * and returns it, and the other nests such calls to fill the caller's root and dictionary list,
 * which belong together because an account level refers to a dictionary by key.
 */
#pragma once
// The small chart the account picker's tests share, held in memory: 201
// with a generic firm level; 401 with the single chain 01, 001; 402 with 01
// and 05, 05 going on through dictionary 50 (A1, B2) to 1.
#include "PlanKont.h"

#include <memory>
#include <string>

namespace qel::testy {

// The parent takes ownership, so the returned reference lasts only as long as the parent keeps the
// component. Nadrzedny copies the parent's Klucz at the time of the call, so the parent's key has
// to be set before children are added.
inline TOpisDefinicjiKonta& DodajSkladnik(TOpisDefinicjiKonta& rodzic, std::int64_t klucz, const std::string& symbol,
                                          const std::string& nazwa, const std::string& rodzaj = "A",
                                          const std::string& typ = "K", std::int64_t dotyczy = 0,
                                          const std::string& opisDotyczy = {})
{
    auto w = std::make_unique<TOpisDefinicjiKonta>();
    w->Klucz = klucz;
    w->Symbol = symbol;
    w->Nazwa = nazwa;
    w->Rodzaj = rodzaj;
    w->Typ = typ;
    w->Dotyczy = dotyczy;
    w->OpisDotyczy = opisDotyczy;
    w->Nadrzedny = rodzic.Klucz;
    return rodzic.Podrzedne.Dodaj(std::move(w));
}

inline void PlanWyboruKonta(TOpisDefinicjiKonta& root, TListaSkladnikow& slowniki)
{
    root.Typ = "P";
    auto& k201 = DodajSkladnik(root, 1, "201", "Rozrachunki", "S");
    k201.Bilans = "A";
    DodajSkladnik(k201, 2, "K", "Kontrahent", "K", "K");
    auto& k401 = DodajSkladnik(root, 12, "401", "Koszty", "S");
    k401.Bilans = "W";
    DodajSkladnik(DodajSkladnik(k401, 345, "01", "Materiały"), 346, "001", "Biurowe");
    auto& k402 = DodajSkladnik(root, 20, "402", "Usługi", "S");
    k402.Bilans = "W";
    DodajSkladnik(k402, 21, "01", "Remonty");
    auto& k05 = DodajSkladnik(k402, 22, "05", "Transport");
    // This level has no symbol of its own. Dotyczy 50 must equal the Klucz of the dictionary added
    // below, whose entries fill the level: 402-05-A1-1 and 402-05-B2-1.
    DodajSkladnik(DodajSkladnik(k05, 23, "", "Pojazdy", "W", "K", 50), 24, "1", "Paliwo");
    auto slownik = std::make_unique<TOpisDefinicjiKonta>();
    slownik->Klucz = 50;
    slownik->Typ = "D";
    DodajSkladnik(*slownik, 51, "A1", "Auto osobowe", "A", "S");
    DodajSkladnik(*slownik, 52, "B2", "Auto dostawcze", "A", "S");
    slowniki.Dodaj(std::move(slownik));
}

} // namespace qel::testy
