#pragma once
// A product of an NFZ contract's plan as the invoice tests write it: the
// catalogue product (code "P<key>", name "Produkt <key>", distinguisher 1,
// year 2026), its plan row of one month and its unit shares (unit,
// quantity), through the test's own statement runner.
#include "QelVariant.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel::test {

using WykonajSql = std::function<void(const std::string&, const std::vector<Variant>&)>;

inline void ProduktPlanuNFZ(const WykonajSql& exec, int umowa, int miesiac, int klucz, const char* ryczalt,
                            const char* symbol, int plan, double ilosc, double cena,
                            const std::vector<std::pair<int, double>>& udzialy)
{
    exec("INSERT INTO PRODUKTY_KONTRAKTU (KLUCZ, WYROZNIK, ROK, KOD_PROD, NAZWA_PROD, RYCZALT, ZAKLAD) "
         "VALUES (?, 1, 2026, ?, ?, ?, ?)",
         {Variant(klucz), Variant("P" + std::to_string(klucz)), Variant("Produkt " + std::to_string(klucz)),
          Variant(ryczalt), Variant(symbol)});
    exec("INSERT INTO PRODUKTY_UMOWY (KLUCZ, UMOWA, ANEKS, PRODUKT, WYROZNIK, MIESIAC, ILOSC, CENA, ID_PAKIETU) "
         "VALUES (?, ?, 0, ?, 1, ?, ?, ?, 1)",
         {Variant(plan), Variant(umowa), Variant(klucz), Variant(miesiac), Variant(ilosc), Variant(cena)});
    for (const auto& [zaklad, i] : udzialy)
        exec("INSERT INTO KOMORKI_PRODUKTU (PRODUKT_UMOWY, ZAKLAD, ILOSC) VALUES (?, ?, ?)",
             {Variant(plan), Variant(zaklad), Variant(i)});
}

} // namespace qel::test
