#include "fDozodorZuzuzed.h"

#include "GrupaZakladuFormatki.h"
#include "oDaneWizytyPrzychodni.h"
#include "QelActions.h"
#include "dSystem.h"
#include "oVovarevared.h"

#include <QTabWidget>

#include <utility>

namespace qel::zuzuzed {

TfrmDozodor::TfrmDozodor(QWidget* parent) : qel::TfrmDozodor(parent)
{
    GrupaWyboruOsoby.clear();
    ZamkniecieZleceniaNowejWizyty = true;
    strony_ = Kontrolka<QTabWidget>("pcStrony");
}

void TfrmDozodor::UstawieniaDozodoru()
{
    qel::TfrmDozodor::UstawieniaDozodoru();
    auto* obj = dynamic_cast<TobjPrzychodni*>(ParamObject());
    if (!obj)
        return;
    pelneDane_ = UstawienieZakladu(obj, "PelnDaneZuzuzed");
    if (strony_)
        strony_->setCurrentIndex(strony_->indexOf(Kontrolka<QWidget>("tsDanePrzyjeciowe")));
    UkladStron();
    SetUserState("KARTAPAC", PrawoKartyPacjenta(GrupaPrawPokoju(GrupaZakladuSesji(obj)).Zakladka));
}

void TfrmDozodor::ActionListQelTestForm()
{
    qel::TfrmDozodor::ActionListQelTestForm();
    UkladStron();
}

void TfrmDozodor::UkladStron()
{
    QTabWidget* strony = strony_;
    if (!strony)
        return;
    const std::pair<const char*, bool> widoczne[] = {
        {"tsDanePrzyjeciowe", true}, {"tsRozpoznanie", pelneDane_}, {"tsObserwacje", pelneDane_}, {"tsICF", true}};
    for (int i = 0; i < strony->count(); ++i) {
        const std::string nazwa = strony->widget(i)->objectName().toStdString();
        bool widoczna = false;
        for (const auto& [strona, tak] : widoczne)
            if (nazwa == strona)
                widoczna = tak;
        strony->setTabVisible(i, widoczna);
        if (nazwa == "tsICF")
            strony->setTabText(i, QStringLiteral("Klasyfikacja ICF i uwagi"));
    }
    if (!strony->isTabVisible(strony->currentIndex()))
        strony->setCurrentIndex(0);
}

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
