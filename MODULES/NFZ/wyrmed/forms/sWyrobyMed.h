#pragma once
// "Wybór wyrobu medycznego": the look-up of the NFZ device dictionary of the
// orders module the orders form hands it, searched by code, by words of the
// name and by criterion; the chosen item stays the dictionary's current row.
#include "QelForms.h"

#include <string>
#include <vector>

class QEvent;
class QLineEdit;

namespace qel {

class TdmBrokerWyrMed;
class TQelComboBox;
class TQelDBGrid;

// The NFZ criteria by code, each "code=code : name" (the lists of the form
// and of the look-up).
std::vector<std::string> ListaKryteriowWyrMed(TdmBrokerWyrMed& dm);

class TskWyrobyMed : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskWyrobyMed(QWidget* parent = nullptr);
    ~TskWyrobyMed() override;

    // The orders module whose dictionary is searched (set by the opener
    // before the first opening). Argument 0: the criterion chosen.
    TdmBrokerWyrMed* FdmBrokerWyrMed = nullptr;

    void Install() override;
    TQelClientDataSet* DataSet() const override;
    // The dictionary by the code text, the name words and the criterion chosen.
    void FiltrujWyroby(const std::string& kod, const std::string& nazwa);
    void SetResult() override;
    // The chosen item's code.
    const std::string& Wynik() const { return wynik_; }

    TQelDBGrid* grdWyroby = nullptr;
    QLineEdit* edKod = nullptr;
    QLineEdit* edNazwa = nullptr;
    TQelComboBox* cbKryterium = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string wynik_;
    bool wypelnianie_ = false;
};

} // namespace qel
