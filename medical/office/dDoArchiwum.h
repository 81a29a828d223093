#pragma once
// Moving the stays of closed years into the medical archive, stay by stay:
// hospital stays not discharged within the period are skipped, a stay the
// archive has already (restored from it earlier) is only deleted, a stay
// whose deletion later data refuses is counted as a conflict and left, the
// rest is copied and deleted. Each stay is one two-phase commit over both
// databases, so a run stopped at any moment can be run again.
#include "QelDateTime.h"
#include "QelVariant.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmArchiwum;
class TdmDataBase;
class Transaction;

inline constexpr const char* kBrakDostepuDoDanychArchiwalnych = "Brak dostępu do danych archiwalnych";

struct LicznikiDoArchiwum {
    int odczytano = 0;
    int przeniesiono = 0;
    int jestWArchiwum = 0;
    int konflikty = 0;
    int pominieto = 0;
    bool operator==(const LicznikiDoArchiwum&) const = default;
};

// The refusal of the period (empty when it may go to the archive): only
// whole years ending two years before the current one.
std::string BladOkresuDoArchiwum(int odRoku, int doRoku, int biezacyRok);

class TPrzenoszenieDoArchiwum {
public:
    // Keys of one IN list (bound parameters) of child rows.
    static constexpr std::size_t kPartiaKluczy = 500;

    enum class Wynik { Przeniesiono, JestWArchiwum, Pominieto, Konflikt };

    TPrzenoszenieDoArchiwum(TdmDataBase& session, TdmArchiwum& archiwum);

    // Polled before each stay: true stops the run (the stays moved stay moved).
    std::function<bool()> Przerwano;
    std::function<void(const std::string&)> Uwaga;
    // After each stay.
    std::function<void(const LicznikiDoArchiwum&)> Pokaz;

    // The period's checks, then the stays admitted within the years from
    // the latest; the archive must be connected. A copy error (a column
    // the archive lacks) ends the run with the stay rolled back in both
    // databases.
    void Wykonaj(int odRoku, int doRoku, int biezacyRok);
    const LicznikiDoArchiwum& Liczniki() const { return liczniki_; }

    // One stay of the main database; `koniec` is 31 December of the
    // period's last year (a hospital stay discharged then or later stays).
    Wynik PrzeniesPobyt(std::int64_t pobyt, TDateTime koniec);

private:
    void Kopiuj(Transaction& main, Transaction& archive, std::int64_t pacjent, std::int64_t pobyt,
                const std::string& rodzaj, bool daneRuchu);

    TdmDataBase& session_;
    TdmArchiwum& archiwum_;
    LicznikiDoArchiwum liczniki_;
};

} // namespace qel
