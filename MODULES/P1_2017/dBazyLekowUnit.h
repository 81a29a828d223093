#pragma once
// The producer of a row of the drug list: PRODUCENT and KRAJ looked up in
// BAZYL_PRODUCENCI by the row's register and producer key. One routine for
// both sides of the list's calculation.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace qel {

class TQelClientDataSet;
class TQelFields;

// The producers read while one list is open: each distinct (register,
// producer key) is read once, the rows of a big list share it. Emptied when
// the list is opened anew.
class ProducenciWykazu {
public:
    struct Producent {
        std::string Nazwa;
        std::string Kraj;
        bool Znaleziony = false;
    };

    // query: the module's spare dataset (its provider on the main database).
    explicit ProducenciWykazu(TQelClientDataSet& query) : query_(query) {}

    // The producer of the register, read as the database keeps it and its
    // letters brought from DOS 852 when the thread's coding is DOS; not
    // found: both texts empty.
    const Producent& Znajdz(const std::string& typ, const std::string& slProd);
    void Wyczysc() { znane_.clear(); }
    // Statements run since the module was made (the tests count them).
    int Zapytania() const { return zapytania_; }

private:
    TQelClientDataSet& query_;
    std::map<std::pair<std::string, std::string>, Producent> znane_;
    int zapytania_ = 0;
};

// Fills PRODUCENT and KRAJ of the row: only when PRODUCENT may be calculated
// now, the register is given and is not "MZREF" (the ministry list names no
// producer) and the producer key is given; a producer missing from the
// dictionary leaves both empty.
void WyliczPolaWykazuLekow(TQelFields& fields, ProducenciWykazu& producenci);

} // namespace qel
