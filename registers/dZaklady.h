#pragma once
// Organisational units (table Zaklady): one unit by key or a search list,
// the units' descriptions and the checks before a unit is saved or deleted.
#include "QelClientDataSet.h"
#include "QelMemoDataSets.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelParamList;
class TQelSqlProvider;
class TdmKodyTerytorialne;

class TdmZaklady {
public:
    explicit TdmZaklady(TdmSystem& system);
    ~TdmZaklady();
    TdmZaklady(const TdmZaklady&) = delete;
    TdmZaklady& operator=(const TdmZaklady&) = delete;

    TQelClientDataSet Zaklady;
    TQelMemoRecordDataSet ZakladyMemo;   // the settings text Zaklady.DANE as fields

    // Financial entity written into new units; 0 = none.
    std::int64_t Podmiot = 0;
    // Identifier of the running program; "KADRY" and "PLACE" hide units
    // left out of HR.
    std::string ProgramId;
    // The data lists naming the NFZ branches in the installation's
    // description; may be null (the branch then goes unnamed).
    const TQelParamList* ProgramParams = nullptr;

    std::int64_t KluczZakladu() const { return klucz_; }
    // The same positive key with its row open does nothing; 0 starts a new unit.
    void SetKluczZakladu(std::int64_t klucz);
    void ZakladyOtworz(std::int64_t klucz) { SetKluczZakladu(klucz); }
    // Search list; only for the state "SZUKANIE".
    void ZakladyOtworz(const TQelOpenDataObject& warunki);
    void ZakladyZapisz();
    void ZakladyAnuluj();
    void ZakladyUsun();
    void ZakladyWyczysc();

    TDataSetState LastState() const { return lastState_; }

    // The invoice registers a unit may name ("klucz=nazwa", by name): the
    // accounting document definitions of type "F" of the year given and later.
    std::vector<std::string> RejestryFaktur(int odRoku);

private:
    void Calculate(TQelFields& fields);
    void CalculateMemo(TQelFields& fields);   // OpisProcedury of ZakladyMemo
    std::string Lookup(const std::string& sql, std::int64_t key);

    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelSqlProvider* queryProvider_ = nullptr;
    TQelClientDataSet query_;
    std::unique_ptr<TdmKodyTerytorialne> teryt_;   // made on the first code to describe
    std::int64_t klucz_ = 0;
    TDataSetState lastState_ = TDataSetState::dsInactive;
};

} // namespace qel
