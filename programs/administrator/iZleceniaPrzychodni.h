#pragma once
// "Import danych o zleceniach do dozodorów": visits booked in an office from
// a foreign system, each current one an order on the doctor's duty of the
// chosen type that day, with its stay in the registration unit.
#include "tmpQelImportForm.h"

#include <memory>

class QComboBox;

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
    void WybranyDozodor();

    std::unique_ptr<TdmImportZlecen> dm_;
    QComboBox* cbDozodor_ = nullptr;
    QComboBox* cbTypDyzuru_ = nullptr;
    QComboBox* cbRejestracja_ = nullptr;
};

void ZarejestrujImportZlecenPrzychodni();

} // namespace qel
