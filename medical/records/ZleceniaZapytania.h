#pragma once
// The statements behind the order views: the orders a place of work sees
// (dataset Zlecenia) and the order lists across patients (WykazZlecen).
// Each builder is a pure function: the filter object and today in, the
// statement and its parameters out; every value reaches SQL as a parameter.
#include "QelVariant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TQelOpenDataObject;

struct ZapytanieZlecen {
    // Empty: the dataset stays closed.
    std::string sql;
    std::vector<Variant> params;
    bool Otworz() const { return !sql.empty(); }
};

// The orders of a working context, chosen by the object's State; an
// unknown State or a missing patient (except the ward-wide list) gives an
// empty statement. Bad input (text in a key or date field) raises.
ZapytanieZlecen ZapytanieZlecenKontekstu(const TQelOpenDataObject& obiekt, bool AUwzgledniajNaDzisiaj,
                                         const std::string& ASkrRoot, const std::string& ASkrExtension,
                                         TDateTime dzis);

// What the lists need to know beyond the object.
struct UstawieniaWykazuZlecen {
    // Units whose settings ([Domyslne] SkierowanieWymagalne) ask for a
    // referral.
    std::vector<std::int64_t> ZakladyWymagajaceSkierowania;
    // [Wskazniki] RodzajNieobecnosciPrzychodni: 0/1 absences with an
    // employment link, 2 without, any other value all.
    int RodzajNieobecnosci = 0;
};

// The list's statement before the form's own condition (field Sql), which
// the caller adds through the saved-condition filter. An empty statement
// means nothing to open (unless the form gave a condition: then `sql` holds
// the bare list). `Order` is taken only from the list's own columns.
struct ZapytanieWykazuZlecen : ZapytanieZlecen {
    // The list has terms of its own.
    bool maWarunek = false;
};
ZapytanieWykazuZlecen ZapytanieWykazuZlecenDla(const TQelOpenDataObject& obiekt, TDateTime dzis,
                                              const UstawieniaWykazuZlecen& ustawienia);

// The ORDER BY list of an order list from the form's text: comma-separated
// names of the list's columns, each optionally ASC/DESC; anything else is
// refused with "Niedozwolona kolejność sortowania: " and the text.
std::string KolejnoscWykazuZlecen(const std::string& order);

// The ward drug list (drug items of doctor's orders with their order, patient,
// unit, ordering person, material and product) for the object's ZlecLekow...
// fields; `oddzial` is the ward unit whose stock the list shows.
struct ZapytanieWykazuZlecLekow : ZapytanieZlecen {
    std::int64_t oddzial = 0;
};
ZapytanieWykazuZlecLekow ZapytanieWykazuZlecLekowDla(const TQelOpenDataObject& obiekt);
// Its ORDER BY from the form's text (OrderZlecLekow), the list's own columns
// only; by default surname, first name, order and drug name.
std::string KolejnoscWykazuZlecLekow(const std::string& order);

} // namespace qel
