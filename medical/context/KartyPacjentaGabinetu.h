#pragma once
// The patient's care cards as the office attaches visits to them: the
// patient's cards of type "D", the items already on a card and a new item
// for a visit, read and written through the program's connection.
#include "QelClientDataSet.h"
#include "oVovarevared.h"

#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmSystem;
class TQelSqlProvider;

class KartyPacjentaGabinetu : public KartyPacjenta {
public:
    // The user's choice among several cards: the chosen index, -1 on cancel.
    using WyborKarty = std::function<int(const std::string& ATytul, const std::vector<Karta>& AKarty)>;

    KartyPacjentaGabinetu(TdmSystem& system, WyborKarty wybor);
    ~KartyPacjentaGabinetu() override;

    std::vector<Karta> KartyTypuD(std::int64_t APacjent) override;
    int WybierzKarte(const std::string& ATytul, const std::vector<Karta>& AKarty) override;
    bool MaWykonanie(std::int64_t AKarta, std::int64_t AWykonanie) override;
    void DodajSkladnik(std::int64_t AKarta, TDateTime AData, const std::string& ATyp, std::int64_t ADozodor,
                       std::int64_t AWykonanie) override;
    bool SaDefinicjeKartPacjenta() override;

private:
    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    TQelClientDataSet query_;
    WyborKarty wybor_;
};

} // namespace qel
