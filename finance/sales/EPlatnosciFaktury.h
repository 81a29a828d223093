#pragma once
// A patient's internet payments on an invoice line: a payment ordered in
// the portal for the line, a payment already recorded for the patient
// taken into the line (its price list and item, description, quantity and
// the amount paid as the gross, a discount noted), and the payment taken
// off the line again. Headless; the sales invoice form asks and calls.
#include "QelClientDataSet.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;

namespace KomunikatyEPlatnosci {
inline constexpr const char* Nowa = "Nowa e-płatność";
inline constexpr const char* Pobranie = "Pobranie e-płatności";
inline constexpr const char* Usun = "Usuń e-płatność";
inline constexpr const char* Zarejestrowanie = "Zarejestrowanie e-płatności";
inline constexpr const char* CzyUtworzyc =
    "Czy utworzyć w portalu opis płatności pacjenta na podstawie pozycji faktury ?";
inline constexpr const char* WybierzFilie = "Wybierz filię dla której jest zapłata";
inline constexpr const char* Utworzono = "Płatność utworzono";
inline constexpr const char* Nierozpoznany = "Nierozpoznany błąd";
inline constexpr const char* Niezgodnosc = "Niezgodność danych cennikowych";
inline constexpr const char* Rabat = "Rabat : ";
inline constexpr const char* EWplata = "E-wpłata";
} // namespace KomunikatyEPlatnosci

// One row of the patient's ERozliczenia as the invoice reads it.
struct ERozliczenieFaktury {
    std::int64_t Klucz = 0;
    std::int64_t IdCennik = 0, IdCena = 0;
    std::string Dzialanie;   // the portal's action code
    std::string Opis;        // the row's calculated description
    double Ilosc = 0, Winien = 0, Ma = 0;
};
// The current row of an ERozliczenia dataset.
ERozliczenieFaktury ERozliczenieZWiersza(TQelClientDataSet& erozliczenia);

// "Nowa e-płatność" after its question: the branch chosen (a cancel raises
// SilentAbort and nothing is created), the payment created for the line;
// "Płatność utworzono" when the portal took it, "Nierozpoznany błąd" when
// it answered false. A refusal raises the portal's text.
void NowaEPlatnosc(const std::function<std::int64_t(const std::string& tytul)>& wybierzFilie,
                   const std::function<bool(std::int64_t filia)>& utworz);

// The price list and item a payment names: its own when both are above 0,
// else those of the price item whose TeleDzialanie is the payment's action
// (0 and 0 without one).
struct CenaEPlatnosci {
    std::int64_t Cennik = 0, Cena = 0;
};
CenaEPlatnosci CenaPlatnosci(TdmSystem& system, const ERozliczenieFaktury& platnosc);

// "Pobranie e-płatności" once the payment was chosen: a line whose own
// price list or item differs from the payment's raises "Niezgodność danych
// cennikowych" and stays as it was; otherwise the line is put in edit and
// filled from the payment (cennikiRejestru: the price lists the register
// allows; another one leaves the line without price list and item). The
// line stays in edit for the user to save.
void PobierzEPlatnosc(TdmSystem& system, TQelClientDataSet& linia, const ERozliczenieFaktury& platnosc,
                      const std::vector<std::int64_t>& cennikiRejestru);

// "Usuń e-płatność": the line put in edit without its payment; the
// payment's own row stays.
void UsunEPlatnosc(TQelClientDataSet& linia);

} // namespace qel
