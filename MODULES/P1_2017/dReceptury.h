#pragma once
// Compounded drugs: the recipe text of a prescription item (its name,
// package, ingredients, summary and the information for the pharmacist, as
// a parameter text) and the library of named recipes (RecepturyRecepty)
// that users store, fetch, update and delete.
#include "QelClientDataSet.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

// One recipe as the editor holds it; Skladniki are the ingredient lines
// (name, amount, unit, active substance joined by "=").
struct Receptura {
    std::string Nazwa;
    std::string WielkoscOpakowania;
    std::string JednostkaMiary;
    std::string Skladniki;
    std::string Podsumowanie;
    std::string Info;
    bool operator==(const Receptura&) const = default;
};

// The recipe text: "Dane" Nazwa, WielkoscOpakowania (a decimal comma
// stored as a point) and JednostkaMiary; the memos "Skladniki",
// "Podsumowanie" and "Info".
std::string TekstReceptury(const Receptura& r);
// The recipe of a text; an empty text, or one that holds none of the
// recipe's sections, gives an empty recipe.
Receptura RecepturaZTekstu(const std::string& text);

// Checks a recipe before it is handed back or stored: a package size that
// is given must be a number (either decimal mark), else "Wielkość
// opakowania musi być liczbą" is raised.
void SprawdzRecepture(const Receptura& r);

class TdmReceptury {
public:
    explicit TdmReceptury(TdmSystem& system, std::shared_ptr<TransactionRunner> runner = nullptr);
    ~TdmReceptury();
    TdmReceptury(const TdmReceptury&) = delete;
    TdmReceptury& operator=(const TdmReceptury&) = delete;

    // The saved recipes, with the calculated OpisZakladu, OpisOsoby and
    // OpisKto ("unit, person").
    TQelClientDataSet RecepturyRecepty;

    // The recipes of the unit (when zakladu) and of the person (when
    // osoby), ordered by identifier; neither: every recipe.
    void RecepturyOtworz(std::int64_t zaklad, bool zakladu, std::int64_t osoba, bool osoby);

    // A new recipe under the identifier (checks before the transaction: an
    // empty one, one in use). Of two workstations storing one identifier at
    // once the second is refused the same way; the list is opened again.
    void Zapamietaj(const std::string& ident, const std::string& nazwa, const std::string& tekst,
                    std::int64_t zaklad, std::int64_t osoba);
    // The current recipe's name and text, owned from now on by the unit and
    // the person; its identifier stays.
    void Aktualizuj(const std::string& nazwa, const std::string& tekst, std::int64_t zaklad, std::int64_t osoba);
    // Deletes the current recipe.
    void Usun();

private:
    void Zapisz();
    void OtworzPonownie();

    TdmSystem& system_;
    std::shared_ptr<TransactionRunner> runner_;
    TQelSqlProvider* providers_[2] = {};
    TQelClientDataSet query_;
    std::int64_t zaklad_ = 0, osoba_ = 0;
    bool zakladu_ = false, osoby_ = false;
};

} // namespace qel
