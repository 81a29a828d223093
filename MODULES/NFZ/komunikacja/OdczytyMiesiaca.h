#pragma once
// What TdmKomunikacjaNFZ::OdczytyMiesiaca read ahead for a month's positions
// and procedures, keyed as the one-by-one statements look it up. A key that
// was asked for and found nothing is kept too, so that "no row" is answered
// from memory as well; a key not asked for is not there and is read one by
// one.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace qel {

struct OdczytyMiesiacaNFZ {
    int Rok = 0;

    // The first contract row of the year by (contract or 0 for any, product,
    // month, distinguisher), in the order the distinct statement gives.
    struct Umowa {
        std::string Numer;
        double Cena = 0;
        std::int64_t Pakiet = 0, Aneks = 0, Klucz = 0;
    };
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>, Umowa> Umowy;
    // The last planned month by (contract, annex, product, distinguisher).
    std::map<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t>, std::int64_t> OstatnieMiesiace;

    // The year's active points by (service, package): the first row.
    std::map<std::pair<std::int64_t, std::int64_t>, double> Punkty;

    // Special settlements of each service read ahead, in their order.
    struct Specjalne {
        std::string Kod;
        double Wspolczynnik = 0;
    };
    std::unordered_map<std::int64_t, std::vector<Specjalne>> SpecjalneRozliczenia;

    // The kind of every unit (a unit missing here has no row).
    std::unordered_map<std::int64_t, std::string> TypyOddzialow;
    bool OddzialyPrzeczytane = false;

    struct Pacjent {
        std::string Student, MszMiejscowosc, AdrKodTeryt, MszKodTeryt;
    };
    std::unordered_map<std::int64_t, std::optional<Pacjent>> Pacjenci;

    std::unordered_map<std::int64_t, std::optional<std::string>> KodyKreskowe;

    // Grouper version and ICD-9 code of every service of a stay and visit.
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::pair<std::string, std::string>>> UslugiPobytu;

    struct Osoba {
        std::string Symbol, Pesel, TypPersonelu;
    };
    std::unordered_map<std::int64_t, std::optional<Osoba>> Osoby;
};

} // namespace qel
