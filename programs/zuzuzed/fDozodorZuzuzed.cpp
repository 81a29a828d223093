#include "fDozodorZuzuzed.h"

#include "GrupaZakladuFormatki.h"
#include "oDaneWizytyPrzychodni.h"
#include "QelActions.h"
#include "QelMenuItems.h"
#include "oVovarevared.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QMenu>
#include <QTabWidget>

#include <utility>

namespace qel::zuzuzed {

TfrmDozodor::TfrmDozodor(QWidget* parent) : qel::TfrmDozodor(parent)
{
    GrupaWyboruOsoby.clear();
    ZamkniecieZleceniaNowejWizyty = true;
    strony_ = Kontrolka<QTabWidget>("pcStrony");
    // No laboratory orders or results in a room's visit.
    for (const char* nazwa : {"actBadaniaLaboratorium", "qelWynikiLabDoKarty"})
        Oferuj(Akcja(nazwa), false);
    UtworzMenuPodreczne();
    // The side panel holds the visit's buttons only: no summary lines of
    // diagnoses and procedures, no advice scopes.
    if (QWidget* panel = Kontrolka<QWidget>("pnlWizyta")) {
        for (const char* nazwa : {"edRozpoznania", "edProcedury"})
            if (auto* w = panel->findChild<QWidget*>(nazwa))
                w->hide();
        for (QGroupBox* g : panel->findChildren<QGroupBox*>())
            if (g->title() == QStringLiteral("Zakres porady"))
                g->hide();
    }
    // No tumour classification either: its fields and their labels go.
    if (QWidget* icf = Kontrolka<QWidget>("tsICF")) {
        const auto uklady = icf->findChildren<QFormLayout*>();
        for (const char* nazwa : {"edNWT_I_STADIUM", "edNWT_I_WYNIK", "edNWT_I_NAZWA", "edNWT_STOPIEN", "edNWT_TUMOR",
                                  "edNWT_NODULES", "edNWT_METASTASES", "edNWT_TIS"}) {
            QWidget* pole = icf->findChild<QWidget*>(nazwa);
            if (!pole)
                continue;
            for (QFormLayout* f : uklady)
                if (QWidget* etykieta = f->labelForField(pole))
                    etykieta->hide();
            pole->hide();
        }
    }
}

void TfrmDozodor::UtworzMenuPodreczne()
{
    QMenu* menu = Kontrolka<QMenu>("pmGlowne");
    if (!menu)
        return;
    menu->clear();
    const std::pair<const char*, const char*> pozycje[] = {
        {"actUtworzWizyte", "Utwórz wizytę"}, {"actZapisz", "&Zapisz zmiany"}, {"actAnuluj", "Anuluj zmiany"},
        {"actUsun", "Usuń wizytę"}, {"", ""}, {"actUtworzCykl", ""}, {"actDolaczCykl", ""}, {"actEdytujCykl", ""},
        {"actOdlaczCykl", ""}, {"", ""}, {"actPodlaczEWUS", ""}, {"actPoprzednieUbezpieczenie", ""},
        {"actUprawnienia", ""}, {"", ""}, {"actKartaPacjenta", ""}, {"actDolaczDoKarty", ""}, {"", ""},
        {"actPowtornaWizyta", ""}, {"", ""}, {"actHistoriaNFZ", ""}, {"actBledyPortalu", ""}, {"", ""},
        {"actAnulujWizyte", ""}};
    for (const auto& [nazwa, tytul] : pozycje) {
        TQelCustomAction* a = *nazwa ? Akcja(nazwa) : nullptr;
        if (!a) {
            menu->addSeparator();
            continue;
        }
        QAction* p = AddActionMenuItem(menu, a, *tytul ? QString::fromUtf8(tytul) : a->text());
        p->setObjectName(a->objectName() + "_menu");
        p->setVisible(a->isVisible() && Oferowana(a));
        connect(a, &QAction::changed, p, [this, a, p] { p->setVisible(a->isVisible() && Oferowana(a)); });
    }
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
    // A room's visit keeps no attachments of its own.
    RegisterFormFactory("TfrmDozodor", [] { return new TfrmDozodor(); });
}

} // namespace qel::zuzuzed
