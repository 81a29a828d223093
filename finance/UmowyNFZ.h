#pragma once
// The NFZ contracts of a year as a dictionary text for a combo box.
#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;

// Lines "klucz=numer.aneks : rodzaj" (CR LF ended) of the year's contracts,
// ordered by number and annex: without a product (0 or less) the latest
// annex of each contract; with one, only annexes holding a contract-month
// row of that product and month, and of those the latest per contract.
std::string UmowyNFZZProduktem(TQelClientDataSet& Query, int Rok, int Miesiac, std::int64_t Produkt);

} // namespace qel
