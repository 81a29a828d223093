#pragma once
// "Import kartoteki firm": firms of a file written into the firms'
// register through its module, so that its checks apply; an existing firm
// (by NIP, identifier or REGON) is overwritten only when the user asks; the
// P1 passwords and certificates are never offered as targets.
#include "tmpQelImportForm.h"

#include <memory>

class QCheckBox;

namespace qel {

class TdmFirmy;

class TimpFirmy : public TqelImportForm {
    Q_OBJECT
public:
    explicit TimpFirmy(QWidget* parent = nullptr);
    ~TimpFirmy() override;
    void Install() override;

protected:
    bool CheckStructure() override;
    bool CheckSchema() override;
    void ExecuteDBWork() override;

private:
    std::unique_ptr<TdmFirmy> dm_;
    QCheckBox* chNadpisywanie_ = nullptr;
};

void ZarejestrujImportFirm();

} // namespace qel
