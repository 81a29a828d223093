#pragma once
// The records the working time sends to the online portal: a duty, its
// booking block, its removal, the visits booked on it and a staff absence,
// each a pair (or an object) of the portal's JSON. Times go as UTC with the
// offset "+00:00", whatever the workstation's zone.
#include "QelDateTime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// What the duty record carries.
struct DyzurDoPortalu {
    std::int64_t Klucz = 0, Zaklad = 0;
    std::string Symbol;            // the person's Osoby.symbol
    std::string BlokujRezerwacje;  // "T": bookings blocked
    std::string TypDyzuru;         // the kind's text of "TypyDyzurow"
    TDateTime Od = 0, Do = 0;
    std::int64_t LimitW = 0, LpStart = 0;
    std::string VideoLivi;
};
nlohmann::json RekordDyzuruPortalu(const DyzurDoPortalu& d);
// "T" when bookings are blocked, else "N".
std::string BlokadaDyzuruPortalu(const std::string& blokujRezerwacje);

// A duty's marks that decide whether it goes out.
struct StanDyzuruPortalu {
    TDateTime Od = 0;
    std::int64_t WPortalu = 0;
    std::string DoPortalu;
    bool ZakladWPortalu = false, OsobaWPortalu = false;
    std::string Symbol;
};
// Registered: not before today, not in the portal yet, marked for it, its
// unit and person marked and the person with a symbol.
bool DyzurDoRejestracji(const StanDyzuruPortalu& s, TDateTime dzis);
// Its block sent: with the installation in the portal, not before today,
// in the portal, marked, unit and person as above.
bool DyzurDoBlokady(const StanDyzuruPortalu& s, TDateTime dzis, bool wPortalu);
// Removed: not before today, in the portal, marked.
bool DyzurDoUsuniecia(const StanDyzuruPortalu& s, TDateTime dzis);

// An order booked on a duty.
struct ZlecenieDyzuru {
    std::int64_t Klucz = 0, Pacjent = 0, WPortalu = 0;
    std::string Stan;
    TDateTime NaKiedy = 0;
};
// The reservation records of the orders, added to rezerwacje under each
// order's key: booked ("D") or done ("W"), a stored key, not in the portal
// yet; the duty named by its portal key. The number added.
int DodajRezerwacje(nlohmann::json& rezerwacje, const std::vector<ZlecenieDyzuru>& zlecenia,
                    std::int64_t kluczDyzuruWPortalu);

// "typnieobecnosci": the first letter of the kind when it is U, C or I,
// else "I".
std::string TypNieobecnosciPortalu(const std::string& typ);
nlohmann::json RekordNieobecnosciPortalu(std::int64_t klucz, const std::string& symbol, const std::string& typ,
                                         TDateTime poczatek, TDateTime koniec);

// A JSON value as whole number: a number, or a text holding one; 0 else.
std::int64_t LiczbaJson(const nlohmann::json& v);
// A JSON value as text: a text as is, a number written out, "" else.
std::string TekstJson(const nlohmann::json& v);

} // namespace qel
