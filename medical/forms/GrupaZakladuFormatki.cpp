/*
 * Works out which unit group an office form stands for and keeps it in the USERRIGHTS parameters
 * of the form's action list. The letter comes from argument 1 or from the session object,
 * GrupaPraw pairs a letter with a rights tab, and PrawaGrupyZakladu copies the stored pair into a
 * rights request, so one of the two writers has to run before it.
 */
#include "GrupaZakladuFormatki.h"

#include "QelActions.h"
#include "QelText.h"
#include "dZaklady.h"
#include "StanyWizytyDozodoru.h"
#include "oVovarevared.h"

namespace qel {

void ZapiszGrupeZakladu(TQelActionList& lista, const std::string& grupa)
{
    auto& p = lista.Params();
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", grupa);
    // A letter without a tab leaves ZAKLADKA as it was, so a tab written earlier for another group
    // stays.
    if (const std::string z = ZakladkaGrupy(grupa); !z.empty())
        p.WriteAsString("USERRIGHTS", "ZAKLADKA", z);
}

std::string GrupaPrzedInstalacja(const Args& args, const TQelOpenDataObject* obiekt)
{
    if (args.size() > 1)
        return ArgAsString(args, 1);
    // A null or foreign object makes the cast null and falls through to the empty result. The
    // state is tested before the unit flags, so it wins over them.
    const auto* obj = dynamic_cast<const TobjPrzychodni*>(obiekt);
    // The procedures program: the room's own group.
    if (obj && obj->State() == kStanZabiegowoDiagnostyczny)
        return GrupaPrawPokoju(GrupaZakladuSesji(obiekt)).TypDotyczy;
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

std::string GrupaZakladuSesji(const TQelOpenDataObject* obiekt)
{
    auto* obj = dynamic_cast<TobjPrzychodni*>(const_cast<TQelOpenDataObject*>(obiekt));
    if (!obj || obj->Zaklad() <= 0)
        return {};
    auto grupa = [](TQelClientDataSet& z) {
        DataSetField* f = z.FindField("GRUPA");
        return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
    };
    TQelClientDataSet& z = obj->zaklady().Zaklady;
    // The row the session has loaded is used only when its KLUCZ is the session's unit; otherwise
    // a local module opens that unit.
    if (z.Active() && !z.IsEmpty() && z.FieldByName("KLUCZ").AsInteger() == obj->Zaklad())
        return grupa(z);
    TdmZaklady zaklady(obj->SystemDanych());
    zaklady.ZakladyOtworz(obj->Zaklad());
    return zaklady.Zaklady.Active() && !zaklady.Zaklady.IsEmpty() ? grupa(zaklady.Zaklady) : std::string();
}

GrupaPraw GrupaPrawRekordu(const std::string& grupa)
{
    if (grupa == "O")
        return {"ODDZIALY", "O"};
    if (grupa == "P")
        return {"DOZODORY", "P"};
    if (grupa == "D")
        return {"DIAGNOSTYKA", "D"};
    return {"ZUZUZED", "Z"};
}

// Unlike GrupaPrawRekordu, the ward letter "O" has no case here and gives ZUZUZED with "Z".
GrupaPraw GrupaPrawWydrukuProcedur(const std::string& grupa)
{
    if (grupa == "D")
        return {"DIAGNOSTYKA", "D"};
    if (grupa == "P")
        return {"DOZODORY", "P"};
    return {"ZUZUZED", "Z"};
}

GrupaPraw GrupaPrawPokoju(const std::string& grupa)
{
    if (grupa == "D")
        return {"DIAGNOSTYKA", "D"};
    return {"ZUZUZED", "Z"};
}

void ZapiszGrupePraw(TQelActionList& lista, const GrupaPraw& grupa)
{
    auto& p = lista.Params();
    p.WriteAsString("USERRIGHTS", "ZAKLADKA", grupa.Zakladka);
    p.WriteAsString("USERRIGHTS", "TYPDOTYCZY", grupa.TypDotyczy);
}

} // namespace qel
