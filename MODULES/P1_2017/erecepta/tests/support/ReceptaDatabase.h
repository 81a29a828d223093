#pragma once
// A prescription on the P1 parties' database: a header and its item written
// by plain SQL, the medicinal-product register, the datasets standing on
// them, the parties loaded and an exchange module over all of it.
#include "dE_recepta.h"
#include "support/P1PartiesDatabase.h"

#include <memory>

namespace qel::test {

struct ReceptaDatabase {
    // The base header (ordinary prescription of 5 March 2021, NFZ branch
    // "07") and item (a ready drug found in the register), each with the
    // changes given; memo: the patient's entitlement document ("" none).
    ReceptaDatabase(const Row& naglowek = {}, const Row& pozycja = {}, const std::string& legitymacja = "");

    // Opens the datasets on the item (of prescription 500), loads the
    // parties afresh and raises the errors they collected (the module is
    // set up all the same).
    TdmE_recepta& Modul(int pozycja = 1);

    // A row of PRODUKTY_LECZNICZE.
    void Produkt(const std::string& idprod, const std::string& idopak, const std::string& ean, int wielkosc,
                 const std::string& jm);

    P1PartiesDatabase db;
    TQelParamList params;
    P1Context context;
    std::unique_ptr<TQelSqlProvider> provider;
    TQelClientDataSet naglowek, pozycja, memo;
    std::unique_ptr<TP1_Firma> firma;
    std::unique_ptr<TP1_zaklad> zaklad;
    std::unique_ptr<TP1_LekarzPiel> lekarz;
    std::unique_ptr<TP1_Pacjent> pacjent;
    std::unique_ptr<TdmE_recepta> modul;
};

// The P1 number the item of the base rows carries.
inline constexpr const char* kNumerPozycji = "00000000000000P1W1R500";

} // namespace qel::test
