#pragma once
// The rules of the admission order dialog that hold without a window: the
// kind of the booking, the default queue of the admission basis, the payer a
// duty type gives and the window of days the duty list shows with its two
// pickers.
#include "QelDateTime.h"

#include <map>
#include <string>

namespace qel {

class TDyzurLekPiel;
class TQelParamList;

// The kind label: "P" a moved order, "Y" from the reserve list, otherwise a
// registration.
std::string OpisTypuZlecenia(const std::string& ATyp);

// What the default queue of a basis depends on.
struct WarunkiKolejki {
    const TDyzurLekPiel* dyzur = nullptr; // the start duty
    std::string typInstytucji;            // DOK_UBEZP_TYP_INSTYTUCJI of the basis
    std::string podstawa;                 // PODSTAWA of the basis
    TDateTime dzien = 0;                  // the day booked (a duty row's or the start duty's)
    TDateTime dzis = 0;
    int dniBezKolejki = 7;                // the program's days without queue
    bool domyslnieBezKolejki = false;     // the program's default: without queue
};

// The program's variables of section Firma: DniBezKolejki (7 when not set)
// and DomyslnieBezKolejki.
void ZmienneKolejki(const TQelParamList& AZmienne, WarunkiKolejki& w);
// "T" to the queue, "N" without.
std::string DomyslnaKolejka(const WarunkiKolejki& w);
// The queue the basis gets: an AP-KOLCE basis ("K") keeps it, any other
// the default one.
std::string KolejkaPodstawy(const std::string& AObecna, const WarunkiKolejki& w);

// The payer fields of the basis.
struct PlatnikPodstawy {
    std::string typInstytucji; // DOK_UBEZP_TYP_INSTYTUCJI
    std::string oddzialNfz;    // DOK_UBEZP_ODDZIAL_NFZ
    bool operator==(const PlatnikPodstawy&) const = default;
};
// The duty type's payer letter ("P" paying patient, "N" the fund) applied
// to the basis; the patient's fund branch goes with "N" when the patient has
// one. Another letter or none leaves the basis as it is. Whether anything
// changed.
bool UstawPlatnika(const std::map<std::string, std::string>& APlatnicy, const std::string& ATypDyzuru,
                   const std::string& AKasaPacjenta, PlatnikPodstawy& APodstawa);

// The window of days of the duty list and the reserve-list date.
struct OkresGrafiku {
    TDateTime od = 0, doKiedy = 0;   // the two pickers
    TDateTime minOd = 0, minDo = 0;  // their lowest values
    TDateTime dataRezerwy = 0;
    bool operator==(const OkresGrafiku&) const = default;
};
// Fourteen days from ADzien's date and one more per public holiday in them.
OkresGrafiku UstawOkresGrafiku(TDateTime ADzien, TDateTime ADzis, int ASwieta);
// The pickers keep "from" before "to".
void ZmienOdGrafiku(OkresGrafiku& AOkres, TDateTime AOd);
void ZmienDoGrafiku(OkresGrafiku& AOkres, TDateTime ADo);

} // namespace qel
