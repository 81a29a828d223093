#pragma once
// "Wybór grupy produktów": the product groups (Indeks) of one material type,
// searched by name or international name and by kind. Argument 0 is the
// material type; the look-up reads through a products module of its own.
#include "QelForms.h"
#include "QelOpenData.h"

#include <memory>
#include <string>

class QLineEdit;

namespace qel {

class TdmProduktyMagazynu;
class TQelComboBox;
class TQelDBGrid;

class TskIndeks : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskIndeks(QWidget* parent = nullptr);
    ~TskIndeks() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;

    TdmProduktyMagazynu* dmProduktyMagazynu() const { return FdmProduktyMagazynu.get(); }
    TQelOpenDataObject& Warunki() { return FOpenDataObject; }
    TQelDBGrid* DataGrid() const { return grid_; }

    QLineEdit* Nazwa = nullptr;
    TQelComboBox* Grupa = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TdmProduktyMagazynu> FdmProduktyMagazynu;
    TQelOpenDataObject FOpenDataObject;
    std::string FTyp;
    bool ukryjDane_ = false;
    TQelDBGrid* grid_ = nullptr;
};

} // namespace qel
