#pragma once
// Look-up of the schools of primary-care declarations by activity; the
// school taken is opened in the caller's schools module.
#include "QelForms.h"
#include "QelOpenData.h"

#include <memory>

namespace qel {

class TdmSzkoly_POZ;
class TQelComboBox;

// What a caller hands over as the named object "Szkoly" of the parameter
// object: its schools module, opened on the chosen school.
class SzkolaDoModulu : public QelObject {
public:
    explicit SzkolaDoModulu(TdmSzkoly_POZ& modul) : Modul(modul) {}
    TdmSzkoly_POZ& Modul;
};

class TskSzkoly_POZ : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskSzkoly_POZ(QWidget* parent = nullptr);
    ~TskSzkoly_POZ() override;

    void Install() override;
    void OpenData(bool refresh) override;
    void SetResult() override;
    TQelClientDataSet* DataSet() const override;

private:
    std::unique_ptr<TdmSzkoly_POZ> dm_;
    TQelOpenDataObject warunki_;
    TQelComboBox* aktywna_ = nullptr;
};

} // namespace qel
