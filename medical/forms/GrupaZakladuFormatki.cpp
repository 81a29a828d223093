#include "GrupaZakladuFormatki.h"

#include "QelActions.h"
#include "StanyWizytyDozodoru.h"
#include "oVovarevared.h"

namespace qel {

void ZapiszGrupeZakladu(TQelActionList& lista, const std::string& grupa)
{
    auto& p = lista.Params();
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", grupa);
    if (const std::string z = ZakladkaGrupy(grupa); !z.empty())
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", z);
}

std::string GrupaPrzedInstalacja(const Args& args, const TQelOpenDataObject* obiekt)
{
    if (args.size() > 1)
        return ArgAsString(args, 1);
    const auto* obj = dynamic_cast<const TobjPrzychodni*>(obiekt);
    if (obj && obj->DlaOddzialu)
        return "O";
    if (obj && obj->DlaZabiegowego)
        return "Z";
    return {};
}

UserRightsRequest PrawaGrupyZakladu(const TQelActionList& lista, UserRightsRequest request)
{
    const TQelParamList& p = lista.GetParams();
    request.Zakladka = p.ReadAsString("USERRIGHTS", "ZAKLADKA");
    request.TypDotyczy = p.ReadAsString("USERRIGHTS", "TYPDOTYCZY");
    return request;
}

} // namespace qel
