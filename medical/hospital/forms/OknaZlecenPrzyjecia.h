#pragma once
// The care card's order windows of the admission orders: the booking dialog
// "Zlecenie przyjęcia do dozodoru - rezerwacja terminów" and the order form
// "Zlecenie przyjęcia". The laboratory windows are not here yet and answer
// as not available.
#include "KartaPacjentaRezerwacja.h"

namespace qel {

class OknaZlecenPrzyjecia : public OknaZlecenNiedostepne {
public:
    // The dialog on the duty's unit with the action's procedure and remarks; on OK the first order written, its unit and procedure.
    bool RezerwacjaTerminu(TobjDaneWizyty& ASesja, const TDyzurLekPiel& ADyzur, std::int64_t AProcedura,
                           const std::string& AUwagi, RezerwacjaDyzuru& AWynik) override;
    // The form, modal, on the order current in AZlecenia.
    bool ZleceniePrzyjecia(TobjDaneWizyty& ASesja, TdmZlecenia& AZlecenia) override;
};

// The program's one instance.
OknaZlecenKarty& OknaZlecenPrzyjeciaProgramu();

} // namespace qel
