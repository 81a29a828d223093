#pragma once
// "Import produktów leczniczych": the register of medicinal products read
// into Produkty_lecznicze on the register-import frame; the chosen kind's
// rows are replaced in one transaction, "Przerwij" rolls them all back.
#include "wImportRejestru.h"

#include <memory>

class QComboBox;

namespace qel {

class TdmBazyLekow;

class TwrkImportProdLecz : public TwrkImportRejestru {
    Q_OBJECT
public:
    explicit TwrkImportProdLecz(QWidget* parent = nullptr);
    ~TwrkImportProdLecz() override;
    void Install() override;

protected:
    void ExecuteDBWork() override;

private:
    std::unique_ptr<TdmBazyLekow> dm_;
    QComboBox* rodzaj_ = nullptr;
};

void ZarejestrujImportProduktowLeczniczych();

} // namespace qel
