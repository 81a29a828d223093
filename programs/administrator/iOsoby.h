#pragma once
// "Import kartoteki osobowej": persons of a file written into the persons'
// register through its module, so that its checks apply; an existing person
// (by PESEL, number or symbol) is overwritten only when the user asks.
#include "tmpQelImportForm.h"

#include <memory>

class QCheckBox;

namespace qel {

class TdmOsoby;

class TimpOsoby : public TqelImportForm {
    Q_OBJECT
public:
    explicit TimpOsoby(QWidget* parent = nullptr);
    ~TimpOsoby() override;
    void Install() override;

protected:
    bool CheckStructure() override;
    bool CheckSchema() override;
    void ExecuteDBWork() override;

private:
    std::unique_ptr<TdmOsoby> dm_;
    QCheckBox* chNadpisywanie_ = nullptr;
};

void ZarejestrujImportOsob();

} // namespace qel
