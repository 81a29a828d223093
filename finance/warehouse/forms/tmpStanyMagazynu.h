#pragma once
// The template of the stock cards: one stock batch with its product and its
// monthly turnover, over a warehouse facade of its own made on the finance
// context given as parameter object. Argument 0: the batch to open (0 none);
// a batch given so cannot be searched for or cleared.
#include "QelForms.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QTabWidget;

namespace qel {

class TdmProduktyMagazynu;
class TdmStanyMagazynowe;
class TobjFinanse;
class TobjMagazynu;
class TprnStanyMagazynoweTemplate;
class TQelCustomAction;
class TQelDBGrid;
class TskStanyMagazynowe;

class TfrmStanyMagazynuTemplate : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmStanyMagazynuTemplate(QWidget* parent = nullptr);
    ~TfrmStanyMagazynuTemplate() override;

    void Install() override;
    void CheckClose() override;

    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TQelCustomAction* Akcja(const std::string& nazwa) const;
    void OtworzStan(std::int64_t stan);

    QTabWidget* Strony = nullptr;
    QWidget* tsOpis = nullptr;
    QWidget* tsObroty = nullptr;
    TQelDBGrid* grObroty = nullptr;

protected:
    void ActionListQelTestForm() override;
    virtual void Drukuj() {}
    void ZamknijWydruk();

    std::string FTypMaterialu = "M";
    TobjFinanse* FobjFinanse = nullptr;
    TdmProduktyMagazynu* FProduktyMagazynu = nullptr;
    TdmStanyMagazynowe* FStanyMagazynowe = nullptr;
    std::int64_t FMagazyn = 0;
    FormRef<TprnStanyMagazynoweTemplate> prnStanyMagazynowe;

private:
    void ZbudujAkcje();

    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    FormRef<TskStanyMagazynowe> skStany;
    std::int64_t FBiezacyStan = 0;
    bool FStanZParametru = false;
    std::map<std::string, TQelCustomAction*> akcje_;
};

} // namespace qel
