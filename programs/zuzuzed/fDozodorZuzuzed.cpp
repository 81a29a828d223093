#include "fDozodorZuzuzed.h"

#include "GrupaZakladuFormatki.h"
#include "QelActions.h"
#include "dSystem.h"
#include "oVovarevared.h"

namespace qel::zuzuzed {

TfrmDozodor::TfrmDozodor(QWidget* parent) : qel::TfrmDozodor(parent) {}

void TfrmDozodor::SetUserRights(const UserRightsRequest& request)
{
    const GrupaPraw grupa = GrupaPrawPokoju(GrupaZakladuSesji(ParamObject()));
    grupaPokoju_ = grupa.TypDotyczy;
    ZapiszGrupePraw(*ActionList(), grupa);
    qel::TfrmDozodor::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
}

void TfrmZleceniaDozodoru::SetUserRights(const UserRightsRequest& request)
{
    SetGrupaZakladu(GrupaPrzedInstalacja(Arguments(), ParamObject()));
    qel::TfrmZleceniaDozodoru::SetUserRights(PrawaGrupyZakladu(*ActionList(), request));
}

void ZarejestrujWizytePokoju()
{
    RegisterFormFactory("TfrmZleceniaDozodoru", [] { return new TfrmZleceniaDozodoru(); });
    RegisterFormFactory("TfrmDozodor", [] {
        auto* forma = new TfrmDozodor();
        if (TdmSystem* system = dmSystem())
            forma->PolaczonaBazaDokumentow = BazaDokumentowPodlaczona(*system);
        return forma;
    });
}

} // namespace qel::zuzuzed
