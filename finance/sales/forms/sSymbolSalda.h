#pragma once
// "Wybór symbolu salda": the balances of a booking line's account and
// subject, to take the symbol of one of them; "Wykaz sald" when opened
// only to be viewed (only "OK" offered, nothing taken). The parameter
// object is the accounting module (TObiektDokumentowKsiegowych), whose
// balance list it shows. Arguments: 0 the account keys (a LIKE mask),
// 1 the subject type, 2 the subject key, 3 the subject's description,
// 4 view only, 5 show the currency column, 6 which balances (the
// TWarunekSald kind by number: 0 all, 1 open, 2 debit, 3 credit), 7 split
// payment ticked, 8 split payment offered.
#include "QelDecimal.h"
#include "QelForms.h"

#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;

namespace qel {

class TdmDokumentyKsiegowe;
class TQelDBGrid;

// What the look-up gives back: the chosen balance's symbol, its sums and
// transfers, and the split payment box.
struct TWynikSymboluSalda {
    std::string Symbol;
    Decimal SWinien{0, 2}, SMa{0, 2}, Przelew{0, 2};
    bool SplitPayment = false;
};

class TskSymbolSalda : public TqelSeekForm {
    Q_OBJECT
public:
    explicit TskSymbolSalda(QWidget* parent = nullptr);
    ~TskSymbolSalda() override;

    void Install() override;
    void OpenData(bool refresh) override;
    void SetResult() override;
    TQelClientDataSet* DataSet() const override;

    // The balance taken; none until one is taken (never in view mode).
    const std::optional<TWynikSymboluSalda>& Wynik() const { return wynik_; }
    TQelDBGrid* WykazSald() const { return grid_; }

private:
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    std::string FKlucze, FTypDotyczy;
    std::int64_t FDotyczy = 0;
    bool FBlokada = false, FWaluta = false;
    int FWar = 0;
    std::optional<TWynikSymboluSalda> wynik_;
    TQelDBGrid* grid_ = nullptr;
    QLabel* OpisDotyczy = nullptr;
    QCheckBox* SplitPayment = nullptr;
};

// Opens the look-up modally over the accounting module with those
// arguments; the balance taken, none on cancel or in view mode.
std::optional<TWynikSymboluSalda> WybierzSymbolSalda(TdmDokumentyKsiegowe& modul, const Args& args,
                                                      QWidget* master = nullptr);

} // namespace qel
