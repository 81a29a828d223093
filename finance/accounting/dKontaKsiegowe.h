#pragma once
// Writing the components of the chart of accounts (rows of SkladnikiKont):
// open, append, save, cancel and delete one component, with the chart told
// that it changed; the shortening of stored account keys when the last
// level of an account goes; and the copy of one component with its subtree
// into the next year, which the chart's yearly copy runs. Headless.
#include "QelClientDataSet.h"

#include <cstdint>
#include <string>

namespace qel {

class TdmSystem;
class TPlanKont;
class TQelSqlProvider;
class TRoczneDaneFinansowe;
struct TOpisDefinicjiKonta;

// The texts of the yearly copy and of the shortening.
namespace KomunikatyKontKsiegowych {
// Followed by nothing: "Plan kont na rok 2027 już istnieje".
std::string PlanKontIstnieje(int rok);
inline constexpr const char* PozaTransakcja =
    "Kopiowanie planu kont i skracanie kont wymaga otwartej transakcji";
} // namespace KomunikatyKontKsiegowych

class TdmKontaKsiegowe {
public:
    explicit TdmKontaKsiegowe(TdmSystem& system);
    ~TdmKontaKsiegowe();
    TdmKontaKsiegowe(const TdmKontaKsiegowe&) = delete;
    TdmKontaKsiegowe& operator=(const TdmKontaKsiegowe&) = delete;

    // The components (a calculated OpisDotyczy, the audit columns filled).
    TQelClientDataSet SkladnikiKont;

    // The year's data: its year, entity and chart (told of changes and
    // describing the objects). Without it the module writes for Rok and
    // Podmiot and tells no chart.
    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* value);
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return roczne_; }
    int Rok = 0;
    std::int64_t Podmiot = 0;
    TPlanKont* PlanKont = nullptr;
    // Set while the chart is copied into the next year: every handler of
    // SkladnikiKont is silent then.
    bool KopiowaniePlanuKont = false;

    void SkladnikiKontOtworz(std::int64_t AKlucz, int ARok);
    // A new component of the module's year and entity, its key from
    // DAJ_SKLADNIKIKONT.
    void SkladnikiKontAppend();
    void SkladnikiKontZapisz();
    void SkladnikiKontAnuluj();
    void SkladnikiKontUsun();

    // Removes the last component of every stored key string of the year
    // that matches the pattern (a LIKE pattern, bound), in the nine tables
    // that keep account keys; with TypDotyczy K, M, P or C the subject
    // columns are cleared too. Only inside a write transaction.
    void SkrocenieKonta(const std::string& klucze, const std::string& TypDotyczy);

private:
    void Zdarzenia();

    TdmSystem& system_;
    TQelSqlProvider* providers_[2] = {};
    TQelClientDataSet query_;
    TRoczneDaneFinansowe* roczne_ = nullptr;
};

// Copies component R (when Kopiuj) and then every one of its children into
// year R.Rok + 1 with the same keys, through the module: a copied child's
// parent is R, a child of a component not copied hangs on Nadrzedny.
void KopiujSkladnikDoNastepnegoRoku(std::int64_t Podmiot, std::int64_t Nadrzedny, const TOpisDefinicjiKonta& R,
                                    bool Kopiuj, TdmKontaKsiegowe& dm);

// Runs KOPIUJDEFINICJEFINANSOWE: the definitions, their lines, the posting
// automata, the expressions and their arguments of (StaryRok, Podmiot) into
// the next year, what stands there already left as it is. Only inside a
// write transaction.
void KopiujDefinicjeFinansowe(TdmSystem& system, int StaryRok, std::int64_t Podmiot);

} // namespace qel
