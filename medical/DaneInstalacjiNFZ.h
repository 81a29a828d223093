#pragma once
// The provider's NFZ identification for the NFZ invoice and bill writers:
// branch, installation number (short and long), provider code and the
// correspondence e-mail, from the program variables and the owner firm, or
// from an NFZ installation of a multi-installation site.
#include <cstdint>
#include <string>

namespace qel {

class TQelClientDataSet;
class TQelParamList;

struct DaneInstalacji {
    std::string Oddzial;
    std::string Numer;
    std::string DlugiNumer;
    std::string KodSwiadcz;
    std::string KorMail;
};

// `query` is any dataset with a provider (it is left closed); `zmienne` the
// program variables ([Domyslne] KCh, [Firma] InstalacjaRUM,
// InstalacjaRUMDlugi, Klucz), may be null. AInstalacja 0: no installation.
DaneInstalacji DaneInstalacjiNFZ(TQelClientDataSet& query, const TQelParamList* zmienne, std::int64_t AInstalacja);

} // namespace qel
