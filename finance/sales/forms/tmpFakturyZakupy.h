#pragma once
// The invoice form template: sales (register type "F") and purchase ("Z")
// invoices on the accounting documents template. Year, month and register
// are chosen in the header; a document is found or created with the
// register's defaults; the invoice's specification is kept by the sales
// module bound to the form's accounting module; saving the header posts
// the whole invoice again, deleting it deletes its lines first, all in one
// transaction. The actions and their states come from the template's table
// (SzablonFakturZakupow.h). The template is never shown itself: the sales
// invoice form derives from it.
#include "tmpDokumentyKsiegowe.h"

#include <memory>
#include <string>

class QComboBox;
class QTabWidget;

namespace qel {

class TdmSprzedazZakupy;
class TdmUmowyStale;
class TQelDBEdit;

class TfrmFakturyZakupyTemplate : public TfrmDokumentyKsiegoweTemplate {
    Q_OBJECT
public:
    explicit TfrmFakturyZakupyTemplate(QWidget* parent = nullptr);
    ~TfrmFakturyZakupyTemplate() override;

    // The base installation, then the document of arguments 5-8 (register,
    // year, document, month) when all four are above 0.
    void Install() override;
    void UstawStanyModulu() override;
    bool EdycjaWModule() const override;
    void PoZmianieDokumentu() override;
    void ZmianaDokumentu(TQelClientDataSet& DataSet) override;
    // The specification of the document, the contractor, and for a new
    // document the register's defaults.
    void PoOtwarciuDokumentu() override;
    void ZamknijPodgladPK() override;
    // The register chosen in the combo becomes the form's: its view, the
    // posting view's actions and tabs, the currency tab.
    virtual void ZmianaRejestru();
    // Before each specification line is deleted with the whole invoice.
    virtual void PrzedUsunieciemPozycji() {}

    // ---- operations
    void OtwarcieDokumentu(std::int64_t ADef, int ARok, std::int64_t ADok, int AMiesiac);
    void ZmianaRoku(int ARok);
    void ZmianaMiesiaca(int AMiesiac);
    void PodlaczDaneKontrahenta();
    void PobierzDaneKontrahenta();
    // The whole invoice posted again (inside the caller's transaction).
    void DekretacjaDokumentu();

    TdmSprzedazZakupy* dmSprzedazZakupy() const { return FdmSprzedazZakupy.get(); }
    bool BlokadaDekretacji() const { return FBlokadaDekretacji; }
    // The action of the template's table of that name.
    TQelCustomAction* Akcja(const std::string& nazwa) const;

protected:
    void ActionListQelTestForm() override;

private:
    void Akcje();
    void Kontrolki();
    void PokazZakladke(QTabWidget* strona, QWidget* zakladka, bool widoczna);

    std::unique_ptr<TdmSprzedazZakupy> FdmSprzedazZakupy;
    std::unique_ptr<TdmUmowyStale> FdmUmowyStale;
    bool FBlokadaDekretacji = false;
    bool FZmianyRokuMiesiaca = false;
    bool FKopiowanie = false, FDrukowanieParagonu = false;
    std::int64_t FOstatniCennik = 0, FOstatniaPozycjaCennika = 0;

    QComboBox *ORok_ = nullptr, *OMiesiac_ = nullptr, *Rejestr_ = nullptr;
    QTabWidget *dokument_ = nullptr, *dane_ = nullptr;
    QWidget *tabOgolne_ = nullptr, *tabKlasyfikacja_ = nullptr, *tabVat_ = nullptr, *tabWalutowe_ = nullptr,
            *tabSpecyfikacja_ = nullptr, *tabDekretacja_ = nullptr, *celne_ = nullptr;
    TQelDBEdit *numer_ = nullptr, *opis_ = nullptr, *termin_ = nullptr, *platnosc_ = nullptr, *waluta_ = nullptr,
               *kurs_ = nullptr;
};

} // namespace qel
