#pragma once
// "Import danych o wizytach w dozodorach": visits already made in an office,
// from a foreign system, each a new stay and its visit numbered in the
// office's book. Patients and doctors must already be in the registers.
#include "tmpQelImportForm.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace qel {

class TdmImportWizyt;

class TimpRuchPrzychodni : public TqelImportForm {
    Q_OBJECT
public:
    explicit TimpRuchPrzychodni(QWidget* parent = nullptr);
    ~TimpRuchPrzychodni() override;
    void Install() override;

protected:
    bool CheckStructure() override;
    bool CheckSchema() override;
    void ExecuteDBWork() override;

private:
    void WybranyDozodor();

    std::unique_ptr<TdmImportWizyt> dm_;
    QComboBox* cbDozodor_ = nullptr;
    QLineEdit* edLekarz_ = nullptr;
};

void ZarejestrujImportRuchuPrzychodni();

} // namespace qel
