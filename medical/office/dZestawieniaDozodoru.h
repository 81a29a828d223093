#pragma once
// What the office statistics printout reads besides its lists: the group
// and name of a unit, the unit of a clicked visit and the texts of the
// summing levels' keys (firms, persons, units). Every key is a parameter.
#include "QelVariant.h"

#include <cstdint>
#include <string>

namespace qel {

class TdmSystem;
class TQelSqlProvider;

class TdmZestawieniaDozodoru {
public:
    explicit TdmZestawieniaDozodoru(TdmSystem& system);
    ~TdmZestawieniaDozodoru();
    TdmZestawieniaDozodoru(const TdmZestawieniaDozodoru&) = delete;
    TdmZestawieniaDozodoru& operator=(const TdmZestawieniaDozodoru&) = delete;

    std::string GrupaZakladu(std::int64_t zaklad);
    std::string NazwaZakladu(std::int64_t zaklad);
    // The unit of a visit, 0 when the visit cannot be read.
    std::int64_t ZakladWizyty(std::int64_t pacjent, std::int64_t pobyt, std::int64_t wizyta);
    // Name, town, street, house and flat of a firm, joined for a label.
    std::string OpisFirmy(std::int64_t firma);
    // Surname and first name.
    std::string OpisOsoby(std::int64_t osoba);

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
};

}  // namespace qel
