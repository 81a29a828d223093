#pragma once
// "Wybór dokumentu": the warehouse documents of one type, warehouse, year and
// month, optionally of one firm, from the documents module of the warehouse
// facade given as parameter object. Arguments: 0 the types as "key=description" lines, 1 the
// warehouses as "key=name" lines, 2 year, 3 month, 4 the type to select,
// 5 firm (0 none). The list is kept between openings for one firm.
#include "QelForms.h"
#include "QelOpenData.h"

#include <QColor>

#include <cstdint>
#include <string>

class QLineEdit;

namespace qel {

class TdmDokumentyMagazynowe;
class TQelComboBox;
class TQelDBGrid;

class TskDokumentyDlaMagazynuTypu : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskDokumentyDlaMagazynuTypu(QWidget* parent = nullptr);
    ~TskDokumentyDlaMagazynuTypu() override;

    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;

    TQelOpenDataObject& Warunki() { return FOpenDataObject; }
    TQelDBGrid* DataGrid() const { return grid_; }
    // The typed number found as the start of a listed number (letter case
    // ignored): that row becomes current and the edit keeps its colour,
    // otherwise it turns red.
    void SzukajNumeru();

    TQelComboBox* Rejestr = nullptr;
    TQelComboBox* Magazyny = nullptr;
    TQelComboBox* OMiesiac = nullptr;
    TQelComboBox* ORok = nullptr;
    QLineEdit* Numer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PokazKolumny();

    TdmDokumentyMagazynowe* FdmDokumentyMagazynowe = nullptr;
    TQelOpenDataObject FOpenDataObject;
    QColor FKolorNumeru;
    bool ukryjDane_ = false;
    TQelDBGrid* grid_ = nullptr;
};

} // namespace qel
