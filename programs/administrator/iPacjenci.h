#pragma once
// "Import danych o osobach fizycznych": the window of the patients' import
// (see TImportPacjentow), with "Nadpisywanie istniejących danych" and the
// root of the patients' documents.
#include "tmpQelImportForm.h"

#include <memory>

class QCheckBox;
class QLineEdit;

namespace qel {

class TImportPacjentow;

class TimpPacjenci : public TqelImportForm {
    Q_OBJECT
public:
    explicit TimpPacjenci(QWidget* parent = nullptr);
    ~TimpPacjenci() override;
    void Install() override;

protected:
    bool CheckStructure() override;
    bool CheckSchema() override;
    void ExecuteDBWork() override;

private:
    std::unique_ptr<TImportPacjentow> import_;
    bool saDanePakietu_ = false;
    QCheckBox* chNadpisywanie_ = nullptr;
    // The root the documents' folders must lie under (empty: the input file's folder).
    QLineEdit* edKatalogDokumentow_ = nullptr;
};

void ZarejestrujImportPacjentow();

} // namespace qel
