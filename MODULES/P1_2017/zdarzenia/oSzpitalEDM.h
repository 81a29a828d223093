#pragma once
// What the medical documentation needs of the hospital's controller: the
// patient, the current hospital movement (its stay key, admission and
// discharge), the current admission-room stay, the day's ward discharges
// and closing what the lists opened. The hospital is a subsystem of its
// own: the hospital visit object has one (KontrolerSzpitalaObiektu); for
// any other context, until a program installs its controller, asking for one
// answers that the function is not available yet.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelOpenData.h"

#include <cstdint>
#include <string>

namespace qel::p1 {

class KontrolerSzpitalaEDM {
public:
    struct RuchSzpitalny {
        std::string Pobyt;        // DaneRuchuSzpitalnego.POBYT
        TDateTime Przyjecie = 0;
        TDateTime Wypis = 0;
    };
    struct PobytIzby {
        std::string Klucz;        // Pobyty.KLUCZ
        TDateTime Zgloszenie = 0;
    };
    virtual ~KontrolerSzpitalaEDM() = default;
    virtual std::int64_t Pacjent() = 0;
    virtual RuchSzpitalny BiezacyRuchSzpitalny() = 0;
    virtual PobytIzby BiezacyPobytIzby() = 0;
    // The rows the sends read: the current hospital movement, its ward
    // movement and the stay. A controller without them: "Funkcja jeszcze
    // niedostępna : Dane pobytu szpitalnego".
    struct WierszeZdarzenia {
        TQelClientDataSet* Ruch = nullptr;       // DaneRuchuSzpitalnego
        TQelClientDataSet* Oddzial = nullptr;    // RuchOddzialowy
        TQelClientDataSet* Pobyt = nullptr;      // Pobyty
    };
    virtual WierszeZdarzenia Wiersze();
    // The epicrisis of the discharge summary (the section "MEMDANE.EPIK" of
    // the stay's examination record). A controller without it: "Funkcja
    // jeszcze niedostępna : Epikryza".
    virtual std::string Epikryza();
    // The ward discharges of the filter's day and unit.
    virtual TQelClientDataSet& OtworzWypisyOddzialu(const TQelOpenDataObject& filtr) = 0;
    // The ward stay of the current row of the ward discharges opened as the
    // current one (its patient, hospital movement, ward movement and stay),
    // what was open before closed. A controller without it: "Funkcja jeszcze
    // niedostępna : Pobyt oddziałowy".
    virtual void OtworzPobytOddzialu(TQelClientDataSet& wypisy);
    virtual void ZamknijWszystko() = 0;
};

// The controller the program installed; null: none.
KontrolerSzpitalaEDM*& BiezacyKontrolerSzpitala();
// The installed controller; without one "Funkcja jeszcze niedostępna : " +
// what was asked.
KontrolerSzpitalaEDM& KontrolerSzpitala(const std::string& coZadano);

} // namespace qel::p1
