#pragma once
// What the declaration statistics read from their conditions before the
// list opens: the age-group bounds with their checks, and per grouping the
// order of the list and the keys its rows are summed by.
#include <array>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelDataSumDataSet;

struct GraniceWiekuDeklaracji {
    int Wiek6 = 0, Wiek18 = 0, Wiek40 = 0, Wiek65 = 0;
    std::string LWiek6 = "L";   // the first bound's unit: "L" years, "M" months
};

inline constexpr const char* kBrakGrupyWiekowej = "Powinna zostać wypełniona przynajmniej jedna grupa wiekowa !";
inline constexpr const char* kGrupyOdLewej = "Grupy wiekowe należy wypełniać od lewej do prawej !\n\rDopuszczalne jest "
                                             "niewypełnienie jedynie ostatnich grup wiekowych !";

// The four bounds as typed (a text that is not a number counts as 0) and
// the unit; raises the messages above when none is filled or a later one
// is filled while an earlier one is empty.
GraniceWiekuDeklaracji GraniceWiekuZTekstow(const std::array<std::string, 4>& teksty, const std::string& jednostka);

// "Grupowanie (nie dotyczy wieku)": 0 none, 1 by carer, 2 by facility,
// 3 by school.
struct GrupowanieDeklaracji {
    std::string Order;    // the list's order
    std::string Klucze;   // the ";"-separated fields the counts are summed by
};
GrupowanieDeklaracji GrupowanieZestawieniaDeklaracji(int grupowanie);

// The description fields of a summed row: what it counts ("Wszyscy
// opiekunowie" without grouping, else the carer's or facility's name, or
// the school's REGON " : " its name), its first level and its key.
struct OpisWierszaPodsumowania {
    std::string OpisObiektu;
    std::string Poziom1;   // list "|" OpisObiektu
    std::string Key;       // list "|" OpisObiektu "|" age group number
};
OpisWierszaPodsumowania OpiszWierszPodsumowania(int grupowanie, const std::string& lista, const std::string& osoba,
                                                const std::string& zaklad, const std::string& regon,
                                                const std::string& szkola, int nrGrupyWiekowej);

// What the conditions page shows, as the user reads it, for the condition
// text printed above both reports.
struct ZakresZestawieniaDeklaracji {
    std::string RodzajListy = "Wszystkie";
    bool Aktualne = true;           // "Aktualne" with StanNa, else "Wszystko"
    std::string StanNa;
    bool TylkoOstatnieWersje = false;
    std::string Weryfikacja = "Wszystkie";
    std::string Status;             // the item of the status group shown
    std::string Miesiac, Rok;       // Rok empty: the year is not shown
    std::string Opiekun, Placowka;
    bool ListaSzkolna = false;
    std::string Regon, Szkola, TypMEN, TypNFZ;
    bool RegonSpozaWykazu = false;
};
// The items joined with ", ", empty ones left out.
std::string WarunekZakresuDeklaracji(const ZakresZestawieniaDeklaracji& z);

// The statistics dataset "PodsumowanieDeklaracji" (its 14 fields) and the
// declaration list summed into it per grouping: one row per list, object
// and age group with its count in Ilosc.
void UtworzPodsumowanieDeklaracji(TQelDataSumDataSet& podsumowanie);
void SumujDeklaracje(TQelDataSumDataSet& podsumowanie, TQelClientDataSet& wykaz, int grupowanie);

// A patient clicked in a preview opened outside the desk.
inline constexpr const char* kPacjentTylkoZRejestracji =
    "Pobranie pacjenta z raportu tylko\n\rtylko z programu rejestracji przychodni";

} // namespace qel
