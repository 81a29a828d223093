#pragma once
// The register of medical equipment: devices, periods in which units are out
// of use, and the reservations of devices for orders on duties.
#include "QelClientDataSet.h"
#include "QelModuleWork.h"
#include "dGrafiki.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelOpenDataObject;
class TQelSqlProvider;

class TdmAparaturaMedyczna {
public:
    explicit TdmAparaturaMedyczna(TdmSystem& system);
    ~TdmAparaturaMedyczna();
    TdmAparaturaMedyczna(const TdmAparaturaMedyczna&) = delete;
    TdmAparaturaMedyczna& operator=(const TdmAparaturaMedyczna&) = delete;

    TQelClientDataSet AparaturaMedyczna;
    TQelClientDataSet WylaczeniaUzytkowania;
    TQelClientDataSet RezerwacjeAparatury;
    // The program's date format ([Display] DateFormat) for the dates of
    // exclusions and reservations; empty: as the database gives them.
    std::string FormatDaty;

    std::int64_t KluczAparatu() const;
    // 0 or less: a new key and an appended device; otherwise that device.
    void SetKluczAparatu(std::int64_t klucz);
    void AparaturaOtworz(std::int64_t klucz);
    // TypAparatuMedycznego (one type) and Aktywny ("T" active, "N" inactive).
    void AparaturaOtworz(const TQelOpenDataObject& warunki);
    void AparaturaAppend();
    void AparaturaZapisz();
    void AparaturaAnuluj();
    void AparaturaUsun();
    void AparaturaWyczysc();
    // Opens the exclusions of the current device.
    void PodlaczWylaczenia();
    void WylaczeniaZapisz();
    void WylaczeniaUsun();
    // Reservations matching every positive argument; closed when none is.
    void RezerwacjeAparaturyOtworz(std::int64_t AAparat, std::int64_t ADyzur, std::int64_t AZlecenie);

    // The person's active devices (Aktywny empty or "T") by name.
    std::vector<TOpisAparatu> AparatyOsoby(std::int64_t AOsoba);

    // The exclusions follow the current device.
    bool SynchronizacjaWylaczen = false;
    TDataSetState StanPrzyZapisie() const { return state_; }

private:
    std::int64_t NowyKlucz();
    void Calculate(TQelFields& fields);
    void ApplyExclusions();

    TdmSystem& system_;
    TQelSqlProvider* providers_[4] = {nullptr, nullptr, nullptr, nullptr};
    TQelClientDataSet query_;
    ModuleWork work_{system_, query_};
    TDataSetState state_ = TDataSetState::dsInactive;
};

} // namespace qel
