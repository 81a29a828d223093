#pragma once
// The warehouse-document form template: it owns a warehouse object (the
// documents, products and stock modules) whose kind and period follow the
// form's properties, and offers the document and item actions, which get
// their states from the forms built on it.
#include "Magazyn.h"
#include "QelForms.h"

#include <memory>
#include <string>

namespace qel {

class TdmSystem;

class TfrmDokumentyMagazynoweTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmDokumentyMagazynoweTemplate(QWidget* parent = nullptr);
    ~TfrmDokumentyMagazynoweTemplate() override;

    TobjMagazynu* objMagazynu() const { return magazyn_.get(); }

    // Passed to the warehouse object when written.
    std::int64_t Magazyn() const;
    virtual void SetMagazyn(std::int64_t value);
    void SetTypMaterialu(const std::string& value);
    void SetPrzych_rozch(const std::string& value);
    void SetTyp_dokum(const std::string& value);
    void SetPodTyp_dokum(const std::string& value);
    void SetRok(int value);
    void SetMiesiac(int value);

    // A product, stock or document of the warehouse object is being edited.
    virtual bool EdycjaWModule() const;

    TQelAction *actOMNowy = nullptr, *actOMSzukaj = nullptr, *actOMZapisz = nullptr, *actOMAnuluj = nullptr,
               *actOMUsun = nullptr, *actPONowa = nullptr, *actPOZapisz = nullptr, *actPOAnuluj = nullptr,
               *actPOUsun = nullptr, *actOMWyczysc = nullptr, *actOMDrukuj = nullptr, *actOMCanEdit = nullptr,
               *actPOCanEdit = nullptr;

protected:
    // The warehouse object over the database (made once).
    void UtworzMagazyn(TdmSystem& system);
    void ActionListQelTestForm() override;

private:
    std::unique_ptr<TobjMagazynu> magazyn_;
};

} // namespace qel
