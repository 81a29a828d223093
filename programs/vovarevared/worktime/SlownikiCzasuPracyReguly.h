#pragma once
// The rules of the working-time dictionaries that need no database: the
// defaults a payroll code of a kind of absence sets, and the letters a
// dictionary identifier may not hold.
#include <optional>
#include <string>
#include <vector>

namespace qel {

// The settlement fields a payroll code of an absence sets; a field left
// empty keeps what the row holds.
struct DomyslneNieobecnosci {
    std::string TypDni;
    std::optional<int> DniNieplatne, DniNieplatneDo, DniFirma, DniFirma50, Miesiace;
    std::optional<double> Procent;
    friend bool operator==(const DomyslneNieobecnosci&, const DomyslneNieobecnosci&) = default;
};

// The defaults of a payroll code (RODZAJ) of a kind of absence.
DomyslneNieobecnosci DomyslneRodzajuNieobecnosci(const std::string& rodzaj);

// Whether an identifier holds one of the Polish letters (in upper case:
// Ą, Ć, Ę, Ł, Ń, Ó, Ś, Ż, Ź) that dictionary identifiers may not hold.
bool ZawieraPolskieZnaki(const std::string& ident);

// The years of the generator's combo: the years of the system (the lines
// of the parameter section "Lata", each a year) and the ten years after the
// last of them; when the last is no number, or there is none, the ten
// years after the year before the current one.
std::vector<std::string> LataGeneratora(const std::vector<std::string>& lataSystemu, int biezacyRok);

// The year the generator offers: the year of the latest holiday, or the
// current year when that is earlier or there is no holiday (0).
int RokGeneratora(int rokOstatniegoSwieta, int biezacyRok);

} // namespace qel
