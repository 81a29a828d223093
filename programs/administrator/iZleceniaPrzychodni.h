#pragma once
// "Import danych o zleceniach do dozodorów": visits booked in an office from
// a foreign system, each current one an order on the doctor's duty of the
// chosen type that day, with its stay in the registration unit.
#include "tmpQelImportForm.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace qel {

class TdmImportZlecen;

class TimpZleceniaPrzychodni : public TqelImportForm {
    Q_OBJECT
public:
    explicit TimpZleceniaPrzychodni(QWidget* parent = nullptr);
    ~TimpZleceniaPrzychodni() override;
    void Install() override;

protected:
    bool CheckStructure() override;
    bool CheckSchema() override;
    void ExecuteDBWork() override;

private:
    // The office chosen: its duty types reloaded, the first one chosen.
    std::string WybranyDozodor(std::int64_t klucz);

    std::unique_ptr<TdmImportZlecen> dm_;
    QLineEdit* edDozodor_ = nullptr;
    QComboBox* cbTypDyzuru_ = nullptr;
    QLineEdit* edRejestracja_ = nullptr;
};

void ZarejestrujImportZlecenPrzychodni();

} // namespace qel
