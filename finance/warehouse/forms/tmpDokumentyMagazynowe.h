#pragma once
// The template of every form that edits warehouse documents and their items:
// it owns a warehouse facade, keeps the warehouse settings (material type,
// direction, document type and sub-type, warehouse, year, month) the same
// in the facade and on the accounting side, computes the warehouse form
// states and declares the document and item actions, whose handlers and
// state conditions the forms built on it supply.
#include "QelForms.h"
#include "oMagazynu.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

class AccountingDocuments;
class TQelDBAction;
class TobjFinanse;
class TskStanyMagazynowe;

// The warehouse facade's view of the program: its parameters, date format,
// period test, the user's unit and the saved-condition lists.
MagazynProgramContext ProgramMagazynContext();

class TfrmDokumentyMagazynoweTemplate : public TqelEditForm {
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
    // Read from the accounting side; written there first, then to the facade.
    int Rok() const { return Ksiegowe.Rok; }
    void SetRok(int value);
    int Miesiac() const { return Ksiegowe.Miesiac; }
    void SetMiesiac(int value);

    // The accounting side of the form: the accounting documents module (none
    // until the accounting documents exist) and the kind, sub-kind and period
    // it works on.
    struct StronaKsiegowa {
        AccountingDocuments* dmDokumentyKsiegowe = nullptr;
        std::string Rodzaj, Podrodzaj;
        int Rok = 0, Miesiac = 0;
    };
    const StronaKsiegowa& Ksiegowosc() const { return Ksiegowe; }

    // After the form's own states: the facade's finance context is the
    // form's, PRZYCHODY and ROZCHODY follow the direction.
    virtual void UstawStanyModulu();
    // Once installed: a product, a stock batch or a document of the facade is
    // being edited.
    virtual bool EdycjaWModule() const;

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
    // The accounting side's setters: the accounting documents template
    // takes the kind, sub-kind and period here.
    virtual void SetRodzaj(const std::string& value) { Ksiegowe.Rodzaj = value; }
    virtual void SetPodrodzaj(const std::string& value) { Ksiegowe.Podrodzaj = value; }
    virtual void SetRokKsiegowy(int value) { Ksiegowe.Rok = value; }
    virtual void SetMiesiacKsiegowy(int value) { Ksiegowe.Miesiac = value; }
    void ActionListQelTestForm() override;

    StronaKsiegowa Ksiegowe;

private:
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    TdmDokumentyMagazynowe* FdmDokumentyMagazynowe = nullptr;
    TdmProduktyMagazynu* FdmProduktyMagazynu = nullptr;
    TdmStanyMagazynowe* FdmStanyMagazynowe = nullptr;
    std::string FTypMaterialu, FPrzych_rozch, FTyp_dokum, FPodTyp_dokum;
    std::int64_t FMagazyn = 0;
    FormRef<TskStanyMagazynowe> FskStanyMagazynowe;
};

} // namespace qel
