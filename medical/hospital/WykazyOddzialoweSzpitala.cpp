/*
 * Wraps the hospital movement module twice, once as the ward list and once as a patient's ward
 * history, so that callers work through the two abstract interfaces returned by the factory
 * functions. Each object owns a movement module of its own, and opening a list is passed straight
 * on to it. The history adds a memo dataset that unpacks the DANE field of the movement row.
 */
#include "WykazyOddzialoweSzpitala.h"

#include "QelMemoDataSets.h"
#include "oDaneWizyty.h"

#include <utility>

namespace qel {

namespace {

class WykazOddzialowySzpitala : public WykazRuchuOddzialowego {
public:
    WykazOddzialowySzpitala(TdmSystem& system, RuchSzpitalnyContext context) : ruch_(system, std::move(context)) {}
    TQelClientDataSet& Wykaz() override { return ruch_.WykazRuchuOddzialowego; }
    void SzukanieOddzialowe(bool value) override
    {
        // The module's call takes no argument and can just start the ward search, so passing false
        // does nothing and does not undo an earlier true.
        if (value)
            ruch_.SzukanieOddzialowe();
    }
    void UstawObiektWizyty(TobjDaneWizyty* wizyta) override { ruch_.objDaneWizyty = wizyta; }
    void WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject& warunki) override
    {
        ruch_.WykazRuchuOddzialowegoOtworz(warunki);
    }

private:
    TdmRuchSzpitalny ruch_;
};

class RuchOddzialowyPacjentaSzpitala : public RuchOddzialowyPacjenta {
public:
    RuchOddzialowyPacjentaSzpitala(TdmSystem& system, RuchSzpitalnyContext context) : ruch_(system, std::move(context))
    {
        // The record fields are created from the structure while the memo stands alone; the source
        // and field that feed it are linked last, after it has been closed.
        memo_.Name = "RuchOddzialowyMemo";
        memo_.QelMemoStructure = StrukturaRuchOddzialowyMemo();
        memo_.QelCreateRecordFields();
        memo_.Close();
        memo_.SetDataSource(&ruch_.WykazRuchuOddzialowego);
        memo_.SetDataField("DANE");
    }
    // The memo lets go of the movement dataset before either member is destroyed, so no link is
    // left between them during teardown.
    ~RuchOddzialowyPacjentaSzpitala() override { memo_.SetDataSource(nullptr); }
    TQelClientDataSet& WykazRuchuOddzialowego() override { return ruch_.WykazRuchuOddzialowego; }
    TQelClientDataSet& RuchOddzialowyMemo() override { return memo_; }
    void WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject& warunki) override
    {
        ruch_.WykazRuchuOddzialowegoOtworz(warunki);
    }

private:
    // Declared before the memo on purpose of lifetime: members are destroyed in reverse order, so
    // the dataset the memo points to outlives it.
    TdmRuchSzpitalny ruch_;
    TQelMemoRecordDataSet memo_;
};

} // namespace

std::unique_ptr<WykazRuchuOddzialowego> NowyWykazRuchuOddzialowegoSzpitala(TdmSystem& system,
                                                                           RuchSzpitalnyContext context)
{
    return std::make_unique<WykazOddzialowySzpitala>(system, std::move(context));
}

std::unique_ptr<RuchOddzialowyPacjenta> NowyRuchOddzialowyPacjentaSzpitala(TdmSystem& system,
                                                                           RuchSzpitalnyContext context)
{
    return std::make_unique<RuchOddzialowyPacjentaSzpitala>(system, std::move(context));
}

} // namespace qel
