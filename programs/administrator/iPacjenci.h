#pragma once
// "Import danych o osobach fizycznych": patients of a file written into the
// patients' register through its module, so that its checks apply, with
// their phones and packages; an existing patient (by an 11-character PESEL, then by
// number) is overwritten only when the user asks.
#include "tmpQelImportForm.h"

#include <memory>

class QCheckBox;

namespace qel {

class TdmCennikiSprzedazy;
class TdmFirmy;
class TdmPacjenci;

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
    // The phones of TELEFONY and TELEFONY1 the saved patient has not got yet.
    void DodajTelefony();

    // The package of the record, when the schema maps one, for the saved patient.
    void DodajPakiet(const std::string& opis, std::int64_t firma);

    std::unique_ptr<TdmPacjenci> dm_;
    std::unique_ptr<TdmFirmy> firmy_;
    std::unique_ptr<TdmCennikiSprzedazy> cenniki_;
    bool saDanePakietu_ = false;
    QCheckBox* chNadpisywanie_ = nullptr;
};

void ZarejestrujImportPacjentow();

} // namespace qel
