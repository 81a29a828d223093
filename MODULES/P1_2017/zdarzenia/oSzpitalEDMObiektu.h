#pragma once
// The hospital's controller of the medical documentation over the hospital
// visit object: its patient, the current hospital movement and admission-room
// stay of its modules, and closing its patient and stay.
#include "oSzpitalEDM.h"

#include <memory>

namespace qel {
class TobjDaneWizyty;
class TobjSzpitala;
} // namespace qel

namespace qel::p1 {

class KontrolerSzpitalaObiektu : public KontrolerSzpitalaEDM {
public:
    explicit KontrolerSzpitalaObiektu(TobjSzpitala& szpital) : szpital_(szpital) {}
    std::int64_t Pacjent() override;
    // The current row of the hospital movement; none: "Brak bieżącego
    // pobytu szpitalnego".
    RuchSzpitalny BiezacyRuchSzpitalny() override;
    // The current stay; none: "Brak bieżącego pobytu w Izbie Przyjęć".
    PobytIzby BiezacyPobytIzby() override;
    // The hospital movement module's current movement and ward movement and
    // the stays module's current stay.
    WierszeZdarzenia Wiersze() override;
    // The ward list of the hospital's movement module opened with the
    // filter, with the main-book number and the ward doctor of each row.
    TQelClientDataSet& OtworzWypisyOddzialu(const TQelOpenDataObject& filtr) override;
    // The row's ward stay opened by the hospital's ward opening with the
    // nurse's view off (what was open closed first).
    void OtworzPobytOddzialu(TQelClientDataSet& wypisy) override;
    // The whole section "MEMDANE.EPIK" of the examination record the
    // hospital holds; empty without one.
    std::string Epikryza() override;
    void ZamknijWszystko() override;

private:
    TobjSzpitala& szpital_;
};

// The controller of a hospital visit object; null for any other context.
std::unique_ptr<KontrolerSzpitalaEDM> KontrolerSzpitalaDla(TobjDaneWizyty* kontekst);

} // namespace qel::p1
