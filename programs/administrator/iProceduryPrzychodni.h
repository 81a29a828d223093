#pragma once
// "Import danych o procedurach w dozodorach": procedures done during the
// visits of an office, from a foreign system, each a medical-record entry on
// the patient's first visit of that day.
#include "tmpQelImportForm.h"

#include <memory>

class QLineEdit;

namespace qel {

class TdmImportProcedur;

class TimpProceduryPrzychodni : public TqelImportForm {
    Q_OBJECT
public:
    explicit TimpProceduryPrzychodni(QWidget* parent = nullptr);
    ~TimpProceduryPrzychodni() override;
    void Install() override;

protected:
    bool CheckStructure() override;
    bool CheckSchema() override;
    void ExecuteDBWork() override;

private:
    std::unique_ptr<TdmImportProcedur> dm_;
    QLineEdit* edDozodor_ = nullptr;
};

void ZarejestrujImportProcedurPrzychodni();

} // namespace qel
