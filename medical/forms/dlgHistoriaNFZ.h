#pragma once
// "Historia komunikacji z NFZ": the NFZ messages and confirmations of one
// visit (or of one declaration), each with its XML document.
#include "QelForms.h"

#include <memory>

class QLabel;
class QTableWidget;

namespace qel {

class TdmHistoriaXML;
class TrmkXML;

class TdlgHistoriaNFZ : public TdlgDialogs {
    Q_OBJECT
public:
    explicit TdlgHistoriaNFZ(QWidget* parent = nullptr);
    ~TdlgHistoriaNFZ() override;
    // Arguments: 0 type letter, 1 patient, 2 stay, 3 visit, and for type "D"
    // 4 the declaration.
    void Install() override;

    QLabel* pnOpis;
    QTableWidget* grdKomunikaty;
    TrmkXML* xmlKomunikatu;
    QLabel* pnPrzyciski;
    TdmHistoriaXML& dmHistoriaXML() { return *dm_; }

private:
    void PokazKomunikat(int row);

    std::unique_ptr<TdmHistoriaXML> dm_;
};

} // namespace qel
