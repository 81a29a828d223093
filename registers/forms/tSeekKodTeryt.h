#pragma once
// Tree look-up of territorial (TERYT) commune codes: counties over communes,
// narrowed by voivodeship and by words of the name; returns the 7-character
// code.
#include "QelForms.h"
#include "dKodyTerytorialne.h"

#include <QColor>

#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;

namespace qel {

// The data module of a look-up window, over the program's system module and
// parameters.
std::unique_ptr<TdmKodyTerytorialne> NewLookUpModule();

class TtrSeekKodTeryt : public TqelTreeSeekForm {
    Q_OBJECT
public:
    explicit TtrSeekKodTeryt(QWidget* parent = nullptr);
    ~TtrSeekKodTeryt() override;

    void Install() override;

    QComboBox* cbWojewodztwo = nullptr;
    QLineEdit* edNazwa = nullptr;

    // Chosen voivodeship code ("" for all).
    std::string Wojewodztwo() const;
    // Rows passing the current filter.
    const std::vector<TerritorialTreeRow>& Shown() const { return shown_; }
    // Re-applies the filter and rebuilds the tree and the list.
    void ApplyFilter();

protected:
    // Voivodeship, county and place, then the code.
    std::string OpisWiersza(const TreeSeekRow& row) const override;

private:

    std::unique_ptr<TdmKodyTerytorialne> dm_;
    std::vector<TerritorialTreeRow> dane_;
    std::vector<TerritorialTreeRow> shown_;
    QColor nameColor_;
};

} // namespace qel
