#pragma once
// The in-memory description of an accounting expression with its arguments
// and the values it had for the periods of the current computation, and
// the six lists one year's expressions share: the descriptions by key and
// the value caches the evaluator fills (accounts, balances, VAT registers,
// rent invoices and rent charges).
#include "QelDates.h"
#include "QelDecimal.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel {

struct TOPisArgumentu {
    std::int64_t argument = 0;
    int lp = 0;
    std::string znak;
};
using TPOpisArgumentu = TOPisArgumentu*;

// A value of the current computation for one period.
struct TWartoscWyrazeniaZaOkres {
    TDateTime pocz = 0, kon = 0;
    int odMiesiaca = 0, doMiesiaca = 0;
    Decimal wartosc;
};

struct TOpisWyrazenia {
    std::int64_t klucz = 0;
    std::string operacja, ident, nazwa;
    double wspolczynnik = 0;
    int zaokraglenie = 0;
    std::string klucze, TypDotyczy;
    std::int64_t dotyczy = 0;
    std::string szablon, strona, pocz_okresu, kon_okresu;
    TDateTime pocz = 0, kon = 0;   // the period of the last computation
    int odMiesiaca = 0, doMiesiaca = 0;
    std::string ewidencja, symbolKonta, opis, rejestry, rozl_vat, rodzaj_vat, wierszVat7;
    std::vector<std::unique_ptr<TOPisArgumentu>> argumenty;
    std::vector<std::unique_ptr<TWartoscWyrazeniaZaOkres>> WartosciZaOkres;
    int licznik = 0;   // the computation counter of the last computation
    Decimal wartosc;
};
using TPOpisWyrazenia = TOpisWyrazenia*;

// An entry of one of the evaluator's value caches.
struct TWpisWykazuWyrazen {
    virtual ~TWpisWykazuWyrazen() = default;
};
using TWykazWartosciWyrazen = std::vector<std::unique_ptr<TWpisWykazuWyrazen>>;

// The descriptions by key, in the order they were first looked up.
class TWykazOpisowWyrazen {
public:
    TPOpisWyrazenia Znajdz(std::int64_t klucz) const
    {
        const auto i = indeks_.find(klucz);
        return i == indeks_.end() ? nullptr : i->second->get();
    }
    TPOpisWyrazenia Dodaj(std::unique_ptr<TOpisWyrazenia> opis)
    {
        const std::int64_t klucz = opis->klucz;
        Usun(klucz);
        opisy_.push_back(std::move(opis));
        indeks_[klucz] = std::prev(opisy_.end());
        return opisy_.back().get();
    }
    // Frees the description of that key; false when none is kept.
    bool Usun(std::int64_t klucz)
    {
        const auto i = indeks_.find(klucz);
        if (i == indeks_.end())
            return false;
        opisy_.erase(i->second);
        indeks_.erase(i);
        return true;
    }
    void Wyczysc()
    {
        indeks_.clear();
        opisy_.clear();
    }
    std::size_t Ile() const { return opisy_.size(); }
    const std::list<std::unique_ptr<TOpisWyrazenia>>& Opisy() const { return opisy_; }

private:
    std::list<std::unique_ptr<TOpisWyrazenia>> opisy_;
    std::unordered_map<std::int64_t, std::list<std::unique_ptr<TOpisWyrazenia>>::iterator> indeks_;
};

struct TWykazyWyrazen {
    TWykazOpisowWyrazen WykazWyrazen;
    TWykazWartosciWyrazen WykazKontWyrazen, WykazSaldWyrazen, WykazRejestrowWyrazen, WykazFCZ, WykazNCZ;
    // The year's postings behind the account lists and the balances by
    // analytic accounts; emptied with either list.
    TWykazWartosciWyrazen WykazObrotowKontRoku;
};

} // namespace qel
