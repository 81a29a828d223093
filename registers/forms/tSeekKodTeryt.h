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
class QLabel;
class QLineEdit;
class QTableWidget;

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
    QTableWidget* lista = nullptr;   // Kod, Powiat, Miejscowość (+ hidden Opis, Województwo)
    QLabel* lblOpis = nullptr;

    // Chosen voivodeship code ("" for all).
    std::string Wojewodztwo() const;
    // Rows passing the current filter.
    const std::vector<TerritorialTreeRow>& Shown() const { return shown_; }
    // Re-applies the filter and rebuilds the tree and the list.
    void ApplyFilter();

private:
    void ShowDescription(int row);

    std::unique_ptr<TdmKodyTerytorialne> dm_;
    std::vector<TerritorialTreeRow> dane_;
    std::vector<TerritorialTreeRow> shown_;
    QColor nameColor_;
};

} // namespace qel
