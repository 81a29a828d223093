#pragma once
// The drug registers the office looks drugs up in: the code registers
// (Bazyl_kody: "KSBLOZ", "BAZYL" and the ministry list "MZREF"), their
// producers (Bazyl_producenci), the register of medicinal products
// (ProdLecz over Produkty_lecznicze) and the drug list the look-ups show
// (WykazLekow). The administration program's imports fill the tables; here
// they are read.
#include "QelClientDataSet.h"
#include "dBazyLekowUnit.h"

#include <string>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

// The registers of "RodzajBazy", by the index the look-up's radio group
// gives: 0 "KSBLOZ", 1 "BAZYL", 2 "MZREF"; any other value: none.
std::string RejestrBazyLekow(std::int64_t rodzajBazy);

// The sort orders the lists accept ("order" of the conditions), compared
// without regard to letter case and blanks; empty: the list's default.
// Any other text is refused with "Niedozwolona kolejność sortowania: ".
std::string KolejnoscWykazuLekow(const std::string& order);
std::string KolejnoscProduktowLeczniczych(const std::string& order);

class TdmBazyLekow {
public:
    explicit TdmBazyLekow(TdmSystem& system);
    ~TdmBazyLekow();
    TdmBazyLekow(const TdmBazyLekow&) = delete;
    TdmBazyLekow& operator=(const TdmBazyLekow&) = delete;

    TQelClientDataSet Bazyl_kody;
    TQelClientDataSet Bazyl_producenci;
    TQelClientDataSet ProdLecz;
    TQelClientDataSet WykazLekow;

    // The drug list by "RodzajBazy", "Nazwa_produktu" (found in the trade
    // or international name, any letter case, the text as typed) and
    // "order"; with neither a register nor a name the list stays closed.
    void WykazLekowOtworz(const TQelOpenDataObject& warunki);
    // Medicinal products by "Rodzaj_produktu" ("P" when empty),
    // "Nazwa_produktu" (product name, name in use or active substances) and
    // "order".
    void WykazProdLecz(const TQelOpenDataObject& warunki);

    // The product identifier (IDPROD) of the medicinal product whose pack
    // carries the GTIN; empty when no pack does.
    std::string ProduktWgGTIN(const std::string& gtin);

    // The producers read since the module was made (one per distinct
    // producer of an opened list).
    int ZapytaniaProducentow() const { return producenci_.Zapytania(); }

private:
    TdmSystem& system_;
    TQelSqlProvider* providers_[5] = {};
    TQelClientDataSet query_;
    ProducenciWykazu producenci_;
};

} // namespace qel
