#pragma once
// The statements of the visit lists of the office: visits with their patient,
// unit, doctor and stay; visits with the procedures of the medical history;
// visits with their NFZ services. Every builder is a pure function: the
// filter object in, the statement with the values of its "?" placeholders
// out. Every value taken from the filter object is a parameter; lists of
// codes and keys are split and bound one by one. The filter's own extra
// condition (Sql, SqlParams) is handed back untouched for the controls'
// saved-condition filter.
#include "QelDateTime.h"
#include "QelSqlText.h"

#include <cstdint>
#include <map>
#include <string>

namespace qel {

class TQelOpenDataObject;

struct OpcjeWykazowRuchu {
    // The program is Vovarevared: no medical-event filter, no KtoZmienial.
    bool Vovarevared = false;
    // Today (year 0 of a filter means this year).
    TDateTime Dzis = 0;
};

struct ZapytanieWykazuRuchu {
    std::string sql;
    std::vector<Variant> params;
    // The filter's saved condition and its parameter lines (one per line).
    std::string warunek;
    std::string parametry;
    // The list reads the NFZ error texts (statuses 2, 4, 5, 6 and 7).
    bool bledyZNFZ = false;
    // Order kept on the client (procedures with orders, the visit list's
    // usual order).
    std::string kolejnoscKlienta;
};

// First day and the day after the last one of the filter's period; either
// end 0 when unset (an explicit period with one end missing).
struct OkresWykazu {
    TDateTime od = 0;
    TDateTime doWylacznie = 0;
};
OkresWykazu OkresFiltraWykazu(const TQelOpenDataObject& w, TDateTime dzis);

ZapytanieWykazuRuchu WykazRuchuPrzychodniSQL(const TQelOpenDataObject& w, const OpcjeWykazowRuchu& o);
// The visit of a unit with that NFZ key (the office's NFZ-set look-up).
ZapytanieWykazuRuchu WykazRuchuPrzychodniWizytySQL(std::int64_t AZaklad, std::int64_t AIdNfz,
                                                   const std::string& AOrder, const OpcjeWykazowRuchu& o);
ZapytanieWykazuRuchu RuchPrzychodniIProcedurySQL(const TQelOpenDataObject& w, const std::string& AOrder,
                                                 const OpcjeWykazowRuchu& o);
ZapytanieWykazuRuchu RuchPrzychodniISwiadczeniaSQL(const TQelOpenDataObject& w, const std::string& AOrder,
                                                   const OpcjeWykazowRuchu& o);

// A service S of the filter's contract (the first ";"-separated number of
// UmowaNFZ): its own contract, or none and a product of it; empty without one.
SqlFragment UmowaSwiadczeniaNFZ(const TQelOpenDataObject& f);

// A key of a text list of keys: digits only, or "Niepoprawny klucz (" what
// ") : " and the text is raised.
std::int64_t KluczZListy(const std::string& tekst, const std::string& co);

// The ORDER BY list of a visit list from the screen's choice: the list's own
// columns, comma-separated, each optionally DESC or ASC; "" gives the
// default. Any other text raises "Niedozwolona kolejność sortowania: ".
// A list's own extra columns (name -> expression) come in `wlasne`.
std::string KolejnoscWykazuRuchu(const std::string& order, const std::string& domyslna,
                                 const std::map<std::string, std::string>& wlasne = {});

} // namespace qel
