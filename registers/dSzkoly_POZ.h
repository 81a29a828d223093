#pragma once
// The register of schools named by primary-care declarations: one school
// opened or appended by its key, the list by activity, and the checks
// before a school is stored (name, both kinds and the unit; a REGON of 14
// characters that no other school has).
#include "QelClientDataSet.h"
#include "QelModuleWork.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

class TdmSzkoly_POZ {
public:
    explicit TdmSzkoly_POZ(TdmSystem& system);
    ~TdmSzkoly_POZ();
    TdmSzkoly_POZ(const TdmSzkoly_POZ&) = delete;
    TdmSzkoly_POZ& operator=(const TdmSzkoly_POZ&) = delete;

    TQelClientDataSet Szkoly_POZ;

    std::int64_t KluczSzkoly() const;
    // 0: a new key from DAJ_FIRME and an appended school; otherwise that school.
    void SetKluczSzkoly(std::int64_t klucz);
    void SzkolyOtworz(std::int64_t klucz) { SetKluczSzkoly(klucz); }
    // Aktywna "T": empty or "T"; "N": "N"; anything else every school.
    void SzkolyOtworz(const TQelOpenDataObject& warunki);
    void SzkolyZapisz();
    void SzkolyAnuluj();
    void SzkolyUsun();
    void SzkolyWyczysc();
    TDataSetState StanPrzyZapisie() const { return state_; }
    // The primary-care units of the given type ("P"), by name: "key=name"
    // lines for the unit's drop-down.
    std::vector<std::string> PlacowkiPOZ(const std::string& typ = "P");

private:
    void Otworz(std::int64_t klucz);
    void Sprawdz(TQelClientDataSet& ds);
    void Calculate(TQelFields& fields);

    TdmSystem& system_;
    TQelSqlProvider* providers_[2] = {nullptr, nullptr};
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_};
    TDataSetState state_ = TDataSetState::dsInactive;
};

} // namespace qel
