#pragma once
// A chemotherapy or drug-programme service settled by the product given: the
// drug issued to the patient found in the warehouse, allocated to the
// purchase-invoice lines it was bought on (newest first, following transfers
// back to their purchase), priced at the purchase price but not above the
// NFZ base tariff; and the accommodation periods of such a service.
#include "OpisyMedyczne.h"
#include "QelDateTime.h"
#include "QelDecimal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmSwiadczeniaPacjenta;
class TdmSystem;

// One stock batch of the product given: batch key, series and the amount of
// substance given from it.
struct PartiaChemii {
    std::int64_t WMagazynie = 0;
    std::string Seria;
    Decimal Ilosc;
};
struct ProduktChemii {
    std::int64_t Klucz = 0;
    std::string Nazwa;
    std::vector<PartiaChemii> Partie;
};
// The chemotherapy products issued to the patient for the stay from the day
// `od` to the end of the day `do_`, per product and stock batch; the amount
// given is dose / consumption x quantity of the sums (0 when it cannot be
// computed).
std::vector<ProduktChemii> ProduktyPodaneChemii(TdmSystem& system, std::int64_t pacjent, std::int64_t pobyt,
                                                TDateTime od, TDateTime do_);

// What the allocation found, in the product's warehouse units, and the
// product's measure units per warehouse unit.
struct PrzydzialChemii {
    Decimal Podano;
    Decimal Rozliczono;
    Decimal Przydzielono;
    double JednostekMiary = 0;
    // The information lines shown when less was allocated than was given.
    std::vector<std::string> Uwagi;
};
// Fills the module's FakturyZakupuWstepnie for its current service from the
// purchase receipts of the product's batches.
PrzydzialChemii PrzydzielFakturyChemii(TdmSystem& system, TdmSwiadczeniaPacjenta& swiadczenia,
                                       const ProduktChemii& produkt);

// "Pobierz produkt", inside the caller's transaction: the accepted
// preliminary rows become the service's invoice links (each purchase line
// locked and its free amount read again, "Dane zajęte, proszę spróbować
// ponownie za chwilę" when another service took it meanwhile), the amount
// and the price set and the service saved.
void PobierzProduktChemii(TdmSystem& system, TdmSwiadczeniaPacjenta& swiadczenia, std::int64_t produkt);
// "Usuń produkt", inside the caller's transaction.
void UsunProduktChemii(TdmSwiadczeniaPacjenta& swiadczenia);

// The price per unit: the value over the amount cut to 4 decimals, lowered to
// every base tariff above 0 and below it.
Decimal CenaChemii(const Decimal& wartosc, const Decimal& ilosc, const std::vector<Decimal>& taryfy);

// The check of one accommodation period against the service period; "" when
// accepted.
std::string SprawdzOkresZakwaterowania(const TDaneZakwaterowania& okres, TDateTime poczatekSwiadczenia,
                                       TDateTime koniecSwiadczenia);
// The periods as the visit's memo value keeps them: one section per period,
// "0", "1", ... with KodMiejsca, DataOd and DataDo.
std::string TekstZakwaterowania(const std::vector<TDaneZakwaterowania>& okresy);
std::vector<TDaneZakwaterowania> OkresyZakwaterowania(const std::string& tekst);
// Items of the place code and of the performance score.
const std::vector<std::string>& KodyMiejscaZakwaterowania();
const std::vector<std::string>& SkalaOcenySprawnosci();

} // namespace qel
