/*
 * Gives the warehouse document windows their common base: a fixed set of actions and a thin layer
 * of setters that pass the warehouse, kind and period to the documents module of one warehouse
 * object. That object exists only after UtworzMagazyn has run. Until then the setters drop their
 * value and the readers answer 0 or false, so a form built on this one must create it before
 * setting properties. Each state pass reads the object's datasets and publishes their condition as
 * form states.
 */
#include "fDokumentyMagazynoweTemplate.h"
#include "QelFieldValues.h"

namespace qel {

namespace {

// IsEmpty is asked only of an open dataset; a closed one counts as having no row.
bool Wiersz(const TQelClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

} // namespace

TfrmDokumentyMagazynoweTemplate::TfrmDokumentyMagazynoweTemplate(QWidget* parent) : TqelEditForm(parent)
{
    auto akcja = [this](const char* nazwa, const char* tekst) {
        auto* a = new TQelAction(QString::fromUtf8(tekst), ActionList());
        a->setObjectName(nazwa);
        return a;
    };
    actOMNowy = akcja("actOMNowy", "Nowy");
    actOMSzukaj = akcja("actOMSzukaj", "Szukaj");
    actOMZapisz = akcja("actOMZapisz", "Zapisz");
    actOMAnuluj = akcja("actOMAnuluj", "Anuluj");
    actOMUsun = akcja("actOMUsun", "Usuń");
    actPONowa = akcja("actPONowa", "Nowa");
    actPOZapisz = akcja("actPOZapisz", "Zapisz");
    actPOAnuluj = akcja("actPOAnuluj", "Anuluj");
    actPOUsun = akcja("actPOUsun", "Usuń");
    actOMWyczysc = akcja("actOMWyczysc", "Wyczyść");
    actOMDrukuj = akcja("actOMDrukuj", "Drukuj");
    actOMCanEdit = akcja("actOMCanEdit", "");
    actPOCanEdit = akcja("actPOCanEdit", "");
}

TfrmDokumentyMagazynoweTemplate::~TfrmDokumentyMagazynoweTemplate() = default;

void TfrmDokumentyMagazynoweTemplate::UtworzMagazyn(TdmSystem& system)
{
    // A repeated call keeps the first object and ignores its argument, so pointers taken from
    // objMagazynu() stay valid. The qel:: prefix is required: inside the class the bare name finds
    // this method, not the free function.
    if (!magazyn_)
        magazyn_ = qel::UtworzMagazyn(system);
}

std::int64_t TfrmDokumentyMagazynoweTemplate::Magazyn() const
{
    return magazyn_ ? magazyn_->dmDokumentyMagazynowe().Magazyn() : 0;
}

void TfrmDokumentyMagazynoweTemplate::SetMagazyn(std::int64_t value)
{
    if (magazyn_)
        magazyn_->dmDokumentyMagazynowe().SetMagazyn(value);
}

void TfrmDokumentyMagazynoweTemplate::SetTypMaterialu(const std::string& value)
{
    if (magazyn_)
        magazyn_->dmDokumentyMagazynowe().SetTypMaterialu(value);
}

void TfrmDokumentyMagazynoweTemplate::SetPrzych_rozch(const std::string& value)
{
    if (magazyn_)
        magazyn_->dmDokumentyMagazynowe().Przych_rozch = value;
}

void TfrmDokumentyMagazynoweTemplate::SetTyp_dokum(const std::string& value)
{
    if (magazyn_)
        magazyn_->dmDokumentyMagazynowe().Typ_dokum = value;
}

void TfrmDokumentyMagazynoweTemplate::SetPodTyp_dokum(const std::string& value)
{
    if (magazyn_)
        magazyn_->dmDokumentyMagazynowe().PodTyp_dokum = value;
}

void TfrmDokumentyMagazynoweTemplate::SetRok(int value)
{
    if (magazyn_)
        magazyn_->dmDokumentyMagazynowe().SetRok(value);
}

void TfrmDokumentyMagazynoweTemplate::SetMiesiac(int value)
{
    if (magazyn_)
        magazyn_->dmDokumentyMagazynowe().SetMiesiac(value);
}

// One open edit in the documents, their items or the stock is enough for true.
bool TfrmDokumentyMagazynoweTemplate::EdycjaWModule() const
{
    if (!magazyn_)
        return false;
    TdmDokumentyMagazynowe& dm = magazyn_->dmDokumentyMagazynowe();
    return Editing(dm.ObrotyMagazynu()) || Editing(dm.PozycjaObrotu()) ||
           Editing(magazyn_->dmStanyMagazynowe().WMagazynie());
}

void TfrmDokumentyMagazynoweTemplate::ActionListQelTestForm()
{
    TqelEditForm::ActionListQelTestForm();
    if (!magazyn_)
        return;
    TdmDokumentyMagazynowe& dm = magazyn_->dmDokumentyMagazynowe();
    const TQelClientDataSet& om = dm.ObrotyMagazynu();
    const TQelClientDataSet& po = dm.PozycjaObrotu();
    const bool edycjaStanu = Editing(magazyn_->dmStanyMagazynowe().WMagazynie());
    SetFormState("JESTOBROTMAGAZYNU", Wiersz(om));
    SetFormState("JESTPOZYCJAOBROTU", Wiersz(po));
    SetFormState("NOWAPOZYCJAOBROTU", po.Active() && po.State() == TDataSetState::dsInsert);
    SetFormState("EDYCJAOBROTMAGAZYNU", Editing(om));
    SetFormState("EDYCJAPOZYCJAOBROTU", Editing(po));
    SetFormState("EDYCJASTANU", edycjaStanu);
    SetFormState("EDYCJAMAGAZYNU", Editing(om) || Editing(po) || edycjaStanu);
    // EDIT goes through the virtual EdycjaWModule, so an override in a derived form changes this
    // state, while EDYCJAMAGAZYNU keeps the fixed test of three datasets.
    SetFormState("EDIT", EdycjaWModule());
}

} // namespace qel
