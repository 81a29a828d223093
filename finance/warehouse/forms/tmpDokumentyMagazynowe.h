#pragma once
// The template of every form that edits warehouse documents and their items,
// on the accounting documents template: it owns a warehouse facade whose
// documents module posts into the form's accounting module, keeps the
// warehouse settings (material type, direction, document type and sub-type,
// warehouse, year, month) the same in the facade and in the accounting
// template, computes the warehouse form states and declares the document
// and item actions, whose handlers and state conditions the forms built on
// it supply.
#include "oMagazynu.h"
#include "tmpDokumentyKsiegowe.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

class TKsiegowaniaMagazynu;
class TQelDBAction;
class TobjFinanse;
class TskStanyMagazynowe;

// The warehouse facade's view of the program: its parameters, date format,
// period test, the user's unit and the saved-condition lists.
MagazynProgramContext ProgramMagazynContext();

class TfrmDokumentyMagazynoweTemplate : public TfrmDokumentyKsiegoweTemplate {
    Q_OBJECT
public:
    explicit TfrmDokumentyMagazynoweTemplate(QWidget* parent = nullptr);
    ~TfrmDokumentyMagazynoweTemplate() override;

    // The facade and its three modules; null before the facade is made.
    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TdmDokumentyMagazynowe* dmDokumentyMagazynowe() const { return FdmDokumentyMagazynowe; }
    TdmProduktyMagazynu* dmProduktyMagazynu() const { return FdmProduktyMagazynu; }
    TdmStanyMagazynowe* dmStanyMagazynowe() const { return FdmStanyMagazynowe; }
    // The datasets the form's controls bind to.
    TQelClientDataSet* dsObrotyMagazynu() const;
    TQelClientDataSet* dsPozycjeObrotu() const;
    TQelClientDataSet* dsWMagazynie() const;

    const std::string& TypMaterialu() const { return FTypMaterialu; }
    void SetTypMaterialu(const std::string& value);
    const std::string& Przych_rozch() const { return FPrzych_rozch; }
    void SetPrzych_rozch(const std::string& value);
    const std::string& Typ_dokum() const { return FTyp_dokum; }
    void SetTyp_dokum(const std::string& value);
    const std::string& PodTyp_dokum() const { return FPodTyp_dokum; }
    void SetPodTyp_dokum(const std::string& value);
    std::int64_t Magazyn() const { return FMagazyn; }
    virtual void SetMagazyn(std::int64_t value);
    // The accounting template's year and month, written there first, then
    // to the facade.
    void SetRok(int value);
    void SetMiesiac(int value);

    // After the accounting template's step: the facade's finance context is
    // the form's, PRZYCHODY and ROZCHODY follow the direction.
    void UstawStanyModulu() override;
    // Once installed: a product, a stock batch or a document of the facade is
    // being edited.
    bool EdycjaWModule() const override;

    // The stock look-up of the form, made on first use and freed with it.
    FormRef<TskStanyMagazynowe>& skStanyMagazynowe() { return FskStanyMagazynowe; }

    TQelAction *actOMNowy = nullptr, *actOMSzukaj = nullptr, *actOMAnuluj = nullptr, *actOMWyczysc = nullptr,
               *actOMDrukuj = nullptr, *actPONowa = nullptr, *actPOAnuluj = nullptr, *actOMCanEdit = nullptr,
               *actPOCanEdit = nullptr;
    TQelDBAction *actOMZapisz = nullptr, *actOMUsun = nullptr, *actPOZapisz = nullptr, *actPOUsun = nullptr;

protected:
    // The facade over the database with the finance context (made once;
    // the settings written before are handed to it).
    void UtworzMagazyn(TdmSystem& system, TobjFinanse* finanse);
    // The facade's documents module posts into the form's accounting module
    // over its current definition (none without one); called when the
    // facade is made and after a subclass chose the definition.
    void PodlaczKsiegowania();
    void ActionListQelTestForm() override;

private:
    std::unique_ptr<TKsiegowaniaMagazynu> FKsiegowania;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    TdmDokumentyMagazynowe* FdmDokumentyMagazynowe = nullptr;
    TdmProduktyMagazynu* FdmProduktyMagazynu = nullptr;
    TdmStanyMagazynowe* FdmStanyMagazynowe = nullptr;
    std::string FTypMaterialu, FPrzych_rozch, FTyp_dokum, FPodTyp_dokum;
    std::int64_t FMagazyn = 0;
    FormRef<TskStanyMagazynowe> FskStanyMagazynowe;
};

} // namespace qel
