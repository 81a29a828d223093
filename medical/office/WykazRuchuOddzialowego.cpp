/*
 * Supplies default ward-stay sources whose datasets can be reached but whose opening raises the
 * "not yet available" message. Callers obtain them through two replaceable factories.
 */
#include "WykazRuchuOddzialowego.h"

#include "QelErrors.h"
#include "QelNiedostepne.h"

namespace qel {

namespace {

// The search mode and visit object are accepted and ignored, so a look-up can set itself up
// normally and meets the refusal only on opening.
class WykazNiedostepny : public WykazRuchuOddzialowego {
public:
    TQelClientDataSet& Wykaz() override { return wykaz_; }
    void SzukanieOddzialowe(bool) override {}
    void UstawObiektWizyty(TobjDaneWizyty*) override {}
    void WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject&) override
    {
        FunkcjaNiedostepna("Pacjenci szpitala");
    }

private:
    TQelClientDataSet wykaz_;
};

class RuchOddzialowyNiedostepny : public RuchOddzialowyPacjenta {
public:
    TQelClientDataSet& WykazRuchuOddzialowego() override { return wykaz_; }
    TQelClientDataSet& RuchOddzialowyMemo() override { return memo_; }
    void WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject&) override { FunkcjaNiedostepna(kPobytyNaOddzialach); }

private:
    TQelClientDataSet wykaz_, memo_;
};

} // namespace

// Returns the one shared factory by reference: assigning to it changes what later calls create,
// while objects already made stay as they are.
ZrodloRuchuOddzialowegoPacjenta& NowyRuchOddzialowyPacjenta()
{
    static ZrodloRuchuOddzialowegoPacjenta source = [] { return std::make_unique<RuchOddzialowyNiedostepny>(); };
    return source;
}

ZrodloWykazuRuchuOddzialowego& NowyWykazRuchuOddzialowego()
{
    static ZrodloWykazuRuchuOddzialowego source = [] { return std::make_unique<WykazNiedostepny>(); };
    return source;
}

} // namespace qel
