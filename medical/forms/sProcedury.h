#pragma once
// Look-up of a procedure of the dictionary ("Wybór procedury"), by name,
// ICD-9 code, symbol, NFZ code, type and activity, for NFZ settlement or for
// one unit's own procedures.
#include "QelForms.h"
#include "QelOpenData.h"
#include "dProcedury.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qel {

// What a caller hands over as the named object "Procedura" of the parameter
// object: its dataset (with a provider of its own), opened on the chosen
// procedure's row.
class ProceduraDoZbioru : public QelObject {
public:
    explicit ProceduraDoZbioru(TQelClientDataSet& dataSet) : DataSet(dataSet) {}
    TQelClientDataSet& DataSet;
};

class TskProcedury : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskProcedury(QWidget* parent = nullptr);
    ~TskProcedury() override;

    // Arguments: 0 unit key, 1 unit name, 2 "Dla rozliczeń z  NFZ" on the
    // first install, 3 hide the NFZ column and box, 4 show the price, 5 hide
    // the old name, 6 preset type.
    void Install() override;
    void OpenData(bool refresh) override;
    void SetResult() override;
    TQelClientDataSet* DataSet() const override { return dm_ ? &dm_->WykazProcedur : nullptr; }
    TdmProcedury* Module() const { return dm_.get(); }
    TQelOpenDataObject& Warunki() { return warunki_; }

    QLineEdit* edNazwa = nullptr;
    QLineEdit* edMKPM = nullptr;
    QLineEdit* edSymbol = nullptr;
    QLineEdit* edKodNFZ = nullptr;
    QComboBox* cbTyp = nullptr;
    QComboBox* cbAktywna = nullptr;
    QCheckBox* cbDlaNFZ = nullptr;
    QCheckBox* cbDlaZakladu = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillConditions();
    void SetColumns();
    void Search();

    std::unique_ptr<TdmProcedury> dm_;
    TQelOpenDataObject warunki_;
    bool nfzHidden_ = false;
    bool priceShown_ = false;
    bool oldNameShown_ = true;
};

} // namespace qel
