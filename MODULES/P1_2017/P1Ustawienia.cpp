#include "P1Ustawienia.h"

#include "P1Zrzuty.h"
#include "QelErrors.h"
#include "QelText.h"

namespace qel::p1 {

ZrzutyP1::ZrzutyP1(const std::string& katalog)
{
    std::string k = Trim(katalog);
    while (k.size() > 1 && (k.back() == '/' || k.back() == '\\'))
        k.pop_back();
    if (KatalogZrzutowUzywalny(k))
        katalog_ = k + "/";
}

ZrzutyP1 ZrzutyP1::ZIni(const TQelParamList& ini) { return ZrzutyP1(KatalogZrzutowP1(ini)); }

void ZrzutyP1::Zapisz(const std::string& nazwa, const std::string& tekst) const
{
    if (!Wlaczone())
        return;
    if (!ZapiszZrzutP1(katalog_, nazwa, tekst))
        throw Error("Nie można zapisać pliku diagnostycznego P1 : " + katalog_ + nazwa);
}

} // namespace qel::p1
