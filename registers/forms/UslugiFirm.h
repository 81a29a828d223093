#pragma once
// The outside services the firm forms call, set by the program after login:
// the company register (REGON), the maker's online service (registering a
// firm as its partner) and the identifiers the online service knows firms
// by. A service that is not set is not offered: its command stays hidden,
// except the register, whose absence is reported when asked for.
#include "TdmTeleClient.h"
#include "dBRI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class OnlineServiceIdentifiers;

// The maker's online service as the firm forms use it.
class KlientTarvel {
public:
    virtual ~KlientTarvel() = default;
    // Registers the firm and returns its identifier there; 0 on failure,
    // with the reason in OstatniBlad().
    virtual std::int64_t FirmaTarvel(std::int64_t firma, const std::string& nip) = 0;
    virtual std::string OstatniBlad() const = 0;
};

struct UslugiFirm {
    // A register client for one question (each call logs in and out).
    std::function<std::unique_ptr<UslugaRegon>()> Regon;
    std::shared_ptr<KlientTarvel> Tele;
    const OnlineServiceIdentifiers* Identyfikatory = nullptr;
};

// The firm link of the online service client: each call makes its own
// client for the one post and frees it; a transport fault is told through
// OstatniBlad() like a refusal.
std::shared_ptr<KlientTarvel> KlientTarvelSerwisu(UstawieniaTele ustawienia, SrodowiskoTele srodowisko = {});

// The program's services; empty until the program sets them.
UslugiFirm& BiezaceUslugiFirm();

} // namespace qel
