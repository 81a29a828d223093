#pragma once
// "Import danych o osobach fizycznych": patients of a file written into the
// patients' register through its module, so that its checks apply, with
// their phones and packages; an existing patient (by an 11-character PESEL, then by
// number) is overwritten only when the user asks.
#include "tmpQelImportForm.h"

#include <memory>

class QCheckBox;
class QLineEdit;

namespace qel {

class TdmCennikiSprzedazy;
class TdmDokumenty;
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
    // The PDF files of ADRESDOKUMENTOW under the chosen root, each a new
    // document of the saved patient's medical folder unless one of that
    // name is there already.
    void DodajDokumenty(const std::string& opis, const std::string& nazwisko, const std::string& imie,
                        const std::string& numer);

    std::unique_ptr<TdmCennikiSprzedazy> cenniki_;
    std::unique_ptr<TdmDokumenty> dokumenty_;
    bool saDanePakietu_ = false;
    QCheckBox* chNadpisywanie_ = nullptr;
    // The root the documents' folders must lie under (empty: the input file's folder).
    QLineEdit* edKatalogDokumentow_ = nullptr;
};

void ZarejestrujImportPacjentow();

} // namespace qel
