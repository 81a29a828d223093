#pragma once
// "Import kodów miast": the city codes replaced by those of a file (every
// row deleted, then the file's rows written) in one transaction; a run in
// which no record could be written is rolled back, so a bad file never
// leaves the table empty.
#include "tmpQelImportForm.h"

#include <memory>

namespace qel {

class TdmKodyTerytorialne;

class TimpKodyMiast : public TqelImportForm {
    Q_OBJECT
public:
    explicit TimpKodyMiast(QWidget* parent = nullptr);
    ~TimpKodyMiast() override;
    void Install() override;

protected:
    bool CheckStructure() override;
    bool CheckSchema() override;
    void ExecuteDBWork() override;

private:
    std::unique_ptr<TdmKodyTerytorialne> dm_;
};

void ZarejestrujImportKodowMiast();

} // namespace qel
