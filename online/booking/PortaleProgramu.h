#pragma once
// The program's ways to the maker's online portal and to the booking portal,
// as its visits, orders and schedule boards reach them: the identifiers of
// the online service, the online portal's link (each call through a portal
// module of its own) and the booking portal's link (each call through a link
// module of its own), all from the program's settings read at each call. The
// office and the desk make them alike at login.
#include "IdentyfikatoryTele.h"
#include "PortalZlecen.h"
#include "ZnanyLekarzZlecen.h"

#include <functional>
#include <memory>

namespace qel {

class TQelProgram;

struct PortaleProgramu {
    // The online service's identifiers and the patients' initial passwords
    // (unset while the installation's key cannot be read).
    std::unique_ptr<IdentyfikatoryTele> Identyfikatory;
    // The online portal of the visits and their orders.
    std::unique_ptr<PortalZlecen> Portal;
    // The booking portal of the visits and their orders.
    std::unique_ptr<booking::ZnanyLekarzZlecen> ZnanyLekarz;
    // A portal link of its own for one caller (the program's UtworzTeleSerwer),
    // with the same identifiers: they must outlive it.
    std::function<std::unique_ptr<TdmTeleSerwer>()> NowyTeleSerwer;
};

// The links of the program; wybor is the list choice of a payment's branch.
PortaleProgramu UtworzPortaleProgramu(TQelProgram& program, WyborZListyPortalu wybor);

} // namespace qel
