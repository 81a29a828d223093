#pragma once
// The care card's order windows: the booking dialog "Zlecenie przyjęcia do
// dozodoru - rezerwacja terminów", the order form "Zlecenie przyjęcia" and
// the laboratory's test choice and order form "Zlecenie do laboratorium".
#include "KartaPacjentaRezerwacja.h"

namespace qel {

class OknaZlecenPrzyjecia : public OknaZlecenKarty {
public:
    // The dialog on the duty's unit with the action's procedure and remarks; on OK the first order written, its unit and procedure.
    bool RezerwacjaTerminu(TobjDaneWizyty& ASesja, const TDyzurLekPiel& ADyzur, std::int64_t AProcedura,
                           const std::string& AUwagi, RezerwacjaDyzuru& AWynik) override;
    // The form, modal, on the order current in AZlecenia.
    bool ZleceniePrzyjecia(TobjDaneWizyty& ASesja, TdmZlecenia& AZlecenia) override;
    // The test choice over the laboratory's tests; on OK ADane is the new
    // choice.
    bool WyborBadan(std::int64_t ALaboratorium, std::string& ADane) override;
    // The laboratory order form, modal, on the order current in AZlecenia.
    bool DoLaboratorium(TobjDaneWizyty& ASesja, TdmZlecenia& AZlecenia, std::int64_t ALaboratorium,
                        bool APokazPobranie, bool ABlokada) override;
};

// The program's one instance.
OknaZlecenKarty& OknaZlecenPrzyjeciaProgramu();

} // namespace qel
