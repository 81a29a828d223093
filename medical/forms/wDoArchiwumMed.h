#pragma once
// Moves the medical data of closed years into the archive database, stay by
// stay: the period, the archive's address, the counters of stays read,
// moved, only deleted, left for conflicts and skipped, and "Przerwij"
// between stays; a stopped run is finished by the next one.
#include "QelForms.h"
#include "dDoArchiwum.h"

#include <memory>
#include <string>

class QComboBox;
class QLineEdit;

namespace qel {

class TdmArchiwum;

class TwrkDoArchiwumMed : public TqelWorkForm {
    Q_OBJECT
public:
    explicit TwrkDoArchiwumMed(QWidget* parent = nullptr);
    ~TwrkDoArchiwumMed() override;

    // The archive's address; empty: the firm's [Firma] BazaArchiwum.
    std::string AdresArchiwum;

    void Install() override;
    const LicznikiDoArchiwum& Liczniki() const { return liczniki_; }

protected:
    void ExecuteDBWork() override;

private:
    void PokazLiczniki();

    QComboBox* cbOdRoku_ = nullptr;
    QComboBox* cbDoRoku_ = nullptr;
    QLineEdit* edAdres_ = nullptr;
    QLineEdit* edOdczytano_ = nullptr;
    QLineEdit* edPrzeniesiono_ = nullptr;
    QLineEdit* edJestWArchiwum_ = nullptr;
    QLineEdit* edKonflikty_ = nullptr;
    QLineEdit* edPominieto_ = nullptr;
    std::unique_ptr<TdmArchiwum> archiwum_;
    LicznikiDoArchiwum liczniki_;
};

} // namespace qel
