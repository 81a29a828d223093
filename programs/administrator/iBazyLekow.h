#pragma once
// "Bazy leków": the drug lists (Bazyl basic list and producers, Kamsoft
// BLOZ, the ministry's list of refunded drugs) imported from files with the
// fixed columns of the chosen kind, without schemas. The run is one
// transaction: a cancelled or failed run leaves every list as it was.
#include "tmpQelImportForm.h"

#include <memory>

class QButtonGroup;

namespace qel {

class TdmBazyLekow;

class TimpBazyLekow : public TqelImportForm {
    Q_OBJECT
public:
    explicit TimpBazyLekow(QWidget* parent = nullptr);
    ~TimpBazyLekow() override;
    void Install() override;

protected:
    bool CheckStructure() override;
    void AfterInputOpened() override;
    void ExecuteDBWork() override;

private:
    void Sprawdz();

    std::unique_ptr<TdmBazyLekow> dm_;
    QButtonGroup* rodzaj_ = nullptr;
    bool daneWejscioweOK_ = false;
};

void ZarejestrujImportBazLekow();

} // namespace qel
