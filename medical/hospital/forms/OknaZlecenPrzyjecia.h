#pragma once
// The care card's order windows: the booking dialog "Zlecenie przyjęcia do
// dozodoru - rezerwacja terminów", the order form "Zlecenie przyjęcia" and
// the laboratory's test choice "Zlecenie do laboratorium". The laboratory
// order form is not here yet and answers as not available.
#include "KartaPacjentaRezerwacja.h"

namespace qel {

class OknaZlecenPrzyjecia : public OknaZlecenNiedostepne {
public:
    // The dialog on the duty's unit with the action's procedure and remarks; on OK the first order written, its unit and procedure.
    bool RezerwacjaTerminu(TobjDaneWizyty& ASesja, const TDyzurLekPiel& ADyzur, std::int64_t AProcedura,
                           const std::string& AUwagi, RezerwacjaDyzuru& AWynik) override;
    // The form, modal, on the order current in AZlecenia.
    bool ZleceniePrzyjecia(TobjDaneWizyty& ASesja, TdmZlecenia& AZlecenia) override;
    // The test choice over the laboratory's tests; on OK ADane is the new
    // choice.
    bool WyborBadan(std::int64_t ALaboratorium, std::string& ADane) override;
};

// The program's one instance.
OknaZlecenKarty& OknaZlecenPrzyjeciaProgramu();

} // namespace qel
