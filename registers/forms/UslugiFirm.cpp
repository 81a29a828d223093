/*
 * Adapts the online service client to the interface the firm forms use: settings and environment
 * are kept, a client is built from them for each call, and exceptions become a 0 result with a
 * stored text.
 */
#include "UslugiFirm.h"

#include <exception>

namespace qel {

namespace {

class KlientTarvelTele : public KlientTarvel {
public:
    KlientTarvelTele(UstawieniaTele ustawienia, SrodowiskoTele srodowisko)
        : ustawienia_(std::move(ustawienia)), srodowisko_(std::move(srodowisko))
    {
    }
    std::int64_t FirmaTarvel(std::int64_t firma, const std::string& nip) override
    {
        blad_.clear();
        try {
            TdmTeleClient klient(ustawienia_, srodowisko_);
            const std::int64_t id = klient.FirmaTarvel(firma, nip);
            // The client's error text is copied while the client still exists; it goes at the end
            // of this block, and OstatniBlad() is asked later.
            blad_ = klient.OstatniBlad();
            return id;
        } catch (const std::exception& e) {
            blad_ = e.what();
            return 0;
        }
    }
    std::string OstatniBlad() const override { return blad_; }

private:
    UstawieniaTele ustawienia_;
    SrodowiskoTele srodowisko_;
    std::string blad_;
};

} // namespace

std::shared_ptr<KlientTarvel> KlientTarvelSerwisu(UstawieniaTele ustawienia, SrodowiskoTele srodowisko)
{
    return std::make_shared<KlientTarvelTele>(std::move(ustawienia), std::move(srodowisko));
}

} // namespace qel
