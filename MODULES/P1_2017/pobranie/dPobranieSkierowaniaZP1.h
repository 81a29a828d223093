#pragma once
// The statements of the e-referral download: the executing units offered,
// the test whether a referral is already registered, the look-ups that bind
// a downloaded referral's patient, guardian, doctor, firm and own unit to
// the registers, and the user's licence number.
// Every value is a bound parameter.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TQelClientDataSet;
class TQelSqlProvider;

// One executing unit of the list: its value "Jednostka|NrJednostki|Klucz|Symbol"
// and its name.
struct JednostkaRealizujaca {
    std::string wartosc;
    std::string nazwa;
};

class TdmPobranieSkierowaniaZP1 {
public:
    explicit TdmPobranieSkierowaniaZP1(TdmSystem& system);
    ~TdmPobranieSkierowaniaZP1();
    TdmPobranieSkierowaniaZP1(const TdmPobranieSkierowaniaZP1&) = delete;
    TdmPobranieSkierowaniaZP1& operator=(const TdmPobranieSkierowaniaZP1&) = delete;

    // The active units that carry a unit or cell code, by name: clinics,
    // diagnostic and treatment rooms; for an admission room the wards.
    std::vector<JednostkaRealizujaca> JednostkiRealizujace(bool izbaPrzyjec);
    static std::string WartoscJednostki(const std::string& jednostka, const std::string& nrJednostki,
                                        std::int64_t klucz, const std::string& symbol);

    // An order carries the referral taken for fulfilment: P1_RODZAJ "P1_RL"
    // (or the older "ZP1") and a P1 state other than "ODMOWA". A refusal
    // ("P1_OD") does not make the referral registered.
    bool SkierowanieZarejestrowane(const std::string& kluczSkierowania);

    // The first key found, 0 when there is none.
    std::int64_t PacjentWgPesel(const std::string& pesel);
    std::int64_t PacjentWgPaszportu(const std::string& paszport);
    std::int64_t OsobaWgNpwz(const std::string& npwz);
    std::int64_t FirmaWgRegon14(const std::string& regon14);
    std::int64_t FirmaWgRegon(const std::string& regon);
    std::int64_t ZakladWgNrJednostki(const std::string& nrJednostki);
    std::string NazwaZakladu(std::int64_t zaklad);
    // Osoby.SYMBOL of the person ('' when none).
    std::string SymbolOsoby(std::int64_t osoba);

private:
    std::int64_t Klucz(const std::vector<std::string>& sql, const std::string& wartosc);

    TdmSystem& system_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> query_;
};

} // namespace qel
