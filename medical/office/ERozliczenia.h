#pragma once
// A patient's payments for the online patient service: the price lists the
// service offers him, the basket of chosen items with its total and the
// service's discount, the payment description sent to the service, the
// registration of a payment (one ERozliczenia row per payment the service
// created) and the same-day cancellation of one registered here. Headless;
// the payments dialog shows it. Amounts are rounded to two decimals, halves
// away from zero.
#include "QelClientDataSet.h"
#include "QelDateTime.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmPacjenci;
class TdmSystem;
class TdmTeleSerwer;

// The service's agent the dialog makes (the stand-in until the online
// client exists); tests put their fake here.
std::function<std::unique_ptr<TdmTeleSerwer>()>& UtworzTeleSerwer();

// A month as year × 100 + month.
inline int OkresMiesiaca(int rok, int miesiac) { return rok * 100 + miesiac; }

class TobjERozliczenia {
public:
    // pacjenci: positioned on the patient, its ERozliczenia open.
    TobjERozliczenia(TdmSystem& system, TdmPacjenci& pacjenci, TdmTeleSerwer& serwer);
    ~TobjERozliczenia();
    TobjERozliczenia(const TobjERozliczenia&) = delete;
    TobjERozliczenia& operator=(const TobjERozliczenia&) = delete;

    TQelClientDataSet Cenniki;   // in memory, by Lp
    TQelClientDataSet Koszyk;    // in memory

    // The workstation's clock; null: the real one.
    std::function<TDateTime()> Zegar;

    double Suma() const { return FSuma; }
    double Rabat() const { return FRabat; }
    double DoZaplaty() const;
    // "Rejestruj zapłatę : " and the amount while it is positive.
    std::string TytulRejestracji() const;
    // The kind of the current price-list row.
    std::string Dzialanie() const;
    bool Abonament() const;

    // The branches offered for the price lists: 0 with the firm's name (the
    // firm of that key), then the active portal branches by name.
    std::vector<std::pair<std::int64_t, std::string>> Filie(std::int64_t firma);
    // The branch of the price lists (0: the firm itself).
    void WczytajCenniki(std::int64_t filia);
    // The current price-list row to the basket; a subscription for the
    // months od .. do (year × 100 + month).
    void DoKoszyka(int od, int doMiesiaca);
    void ZKoszyka();
    void PrzeliczRabat();
    // The payment description; "rabat" only for the registration.
    nlohmann::json OpisZaplaty(bool zRabatem) const;

    // Inside the caller's transaction: the payment ordered at the service and
    // one row written per payment it created; the basket emptied.
    void Rejestruj();
    // The keys the service created in the last Rejestruj (for their
    // cancellation when the local rows failed).
    const std::vector<std::int64_t>& Utworzone() const { return utworzone_; }
    // After a rolled-back registration: each created payment cancelled at
    // the service; the messages of the cancellations that failed.
    std::vector<std::string> AnulujUtworzone();
    // Inside the caller's transaction: the current payment cancelled.
    void Anuluj();
    // "F" and recorded today.
    bool MoznaAnulowac();
    // Something paid and no invoice took it.
    bool MoznaWybrac();

private:
    TDateTime Teraz() const;
    void Przenies(TQelClientDataSet& z, TQelClientDataSet& dO);
    // The current basket row back to the price list, the total lowered.
    void ZKoszykaBezRabatu();
    void PolaCennika(TQelClientDataSet& ds, bool koszyk);
    void OpisRozliczenia(TQelFields& f, bool koszyk);

    TdmSystem& system_;
    TdmPacjenci& pacjenci_;
    TdmTeleSerwer& serwer_;
    TQelClientDataSet zapytanie_;
    std::int64_t filia_ = 0;
    double FSuma = 0;
    double FRabat = 0;
    std::vector<std::int64_t> utworzone_;
};

} // namespace qel
