#pragma once
// "Szkoły (do deklaracji POZ)": one school of the primary-care declarations
// with its kinds, its unit and its address; a new one, the look-up, save,
// cancel, delete and clear. The schools' data module does the work.
#include "QelForms.h"

#include <memory>

namespace qel {

class TdmSzkoly_POZ;
class TQelDBComboBox;

class TfrmSzkoly_POZ : public TqelEditForm {
    Q_OBJECT
public:
    explicit TfrmSzkoly_POZ(QWidget* parent = nullptr);
    ~TfrmSzkoly_POZ() override;
    void Install() override;
    void CheckClose() override;
    TdmSzkoly_POZ* Module() const { return dm_.get(); }

protected:
    void ActionListQelTestForm() override;

private:
    bool JestSzkola() const;
    void Szukaj();
    void Usun();

    std::unique_ptr<TdmSzkoly_POZ> dm_;
    QWidget* pola_ = nullptr;
    TQelDBComboBox* placowka_ = nullptr;
    TQelDBComboBox* men_ = nullptr;
    int observer_ = 0;
};

// The schools' window and look-up (the declarations take the look-up).
void ZarejestrujSzkolyPOZ();

} // namespace qel
