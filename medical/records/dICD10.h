#pragma once
// The ICD-10 table (icd_10) as the administrator edits it: the whole table
// in code order, a new row starting from the current one's codes, the checks
// before saving, deletion, the search by code and the replacement of the
// whole table from the Polish ICD-10 file.
#include "ImportICD10.h"
#include "QelClientDataSet.h"

#include <memory>
#include <string>

namespace qel {

class TdmSystem;
class TQelSqlProvider;
class TransactionRunner;

class TdmICD10 {
public:
    explicit TdmICD10(TdmSystem& system, std::shared_ptr<TransactionRunner> runner = {});
    ~TdmICD10();
    TdmICD10(const TdmICD10&) = delete;
    TdmICD10& operator=(const TdmICD10&) = delete;

    TQelClientDataSet ICD10;

    void ICD10Otworz();
    void PobierzBiezace();
    void ICD10Append();
    void ICD10Zapisz();
    void ICD10Anuluj();
    void ICD10Usun();
    // The text cut at its first ".": with a part after the dot the row of
    // that code and extension, else the first row of the code; false when
    // there is none.
    bool Szukaj(const std::string& tekst);
    // The table replaced from the file, then opened again.
    WynikImportuICD10 Importuj(const std::string& plik, const ImportICD10Opcje& opcje);

private:
    void CheckBeforePost(TQelClientDataSet& ds);

    TdmSystem& system_;
    std::shared_ptr<TransactionRunner> runner_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    TQelSqlProvider* queryProvider_ = nullptr;
    std::string rozdzial_, grupa_, podgrupa_, kod_;
};

} // namespace qel
