#pragma once
// Look-ups of the NFZ services: the services a unit may register
// ("Wybór świadczeia NFZ"), with their points and contract products, and
// the special settlements with their coefficients ("Wybór specjalnego
// rozliczenia").
#include "QelForms.h"
#include "QelOpenData.h"
#include "dSwiadczenia.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableWidget;

namespace qel {

class TdmSwiadczeniaPacjenta;

// The patient-services module a caller hands over as the named object
// "dmSwiadczeniaPacjenta" of the visit object (the parameter object of the
// special-settlement look-up), as the program lends its other modules.
using SwiadczeniaPacjentaObiekt = ModulNazwany<TdmSwiadczeniaPacjenta>;

class TskSwiadczenia : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskSwiadczenia(QWidget* parent = nullptr);
    ~TskSwiadczenia() override;

    // Arguments: 0 unit kind (unused), 1 unit key, 2 unit name, 3 date as a
    // day number, 4 initial symbol, 5 clear "Tylko z punktami", 6 extra
    // caption. The result is the current row of WykazSwiadczen.
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->WykazSwiadczen : nullptr; }
    TdmSwiadczenia* Module() const { return dm_.get(); }
    TQelOpenDataObject& Warunki() { return warunki_; }

    QCheckBox* cbDlaZakladu = nullptr;
    QCheckBox* cbTylkoPunkty = nullptr;
    QCheckBox* cbTylkoProdukty = nullptr;
    QLineEdit* edSymbol = nullptr;
    QLineEdit* edNazwa = nullptr;
    QComboBox* cbProdukt = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillConditions();
    void Search();

    std::unique_ptr<TdmSwiadczenia> dm_;
    TQelOpenDataObject warunki_;
    bool wypelnianie_ = false;
};

class TskSpecRozliczenie : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskSpecRozliczenie(QWidget* parent = nullptr);

    // Arguments: 0 settlement date as a day number, 1 the patient's age in
    // whole years (0 unknown); parameter object: the visit object with the
    // named "dmSwiadczeniaPacjenta". The result is the current code row of
    // SpecRozliczenie and coefficient row of SpecRozliczenieWsp.
    void Install() override;
    void OpenData(bool refresh) override;
    TQelClientDataSet* DataSet() const override;

    QLineEdit* edKod = nullptr;
    QTableWidget* gridWsp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WczytajWspolczynniki();
    void PokazWspolczynniki();
    void SzukajKodu(const QString& text);

    TdmSwiadczeniaPacjenta* dm_ = nullptr;
    TDateTime data_ = 0;
    int wiek_ = 0;
    double w1_ = 0, w2_ = 0;
};

} // namespace qel
