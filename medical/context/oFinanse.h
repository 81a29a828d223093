#pragma once
// The visit's finance object: what the warehouse and accounting forms of a
// visit are given as their parameter object. It holds the visit object as
// the named object "objDaneWizyty" and tells whether one of the forms that
// registered with it is editing.
#include "QelOpenData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace qel {

class TdmSystem;
class TobjDaneWizyty;

class TobjFinanse : public TQelOpenDataObject {
public:
    TobjFinanse(TobjDaneWizyty& wizyta, TdmSystem& system);
    ~TobjFinanse() override;
    TobjFinanse(const TobjFinanse&) = delete;
    TobjFinanse& operator=(const TobjFinanse&) = delete;

    TobjDaneWizyty& objDaneWizyty() const { return wizyta_; }
    TdmSystem& SystemDanych() const { return system_; }

    // True when a form registered with the object is editing.
    bool Edycja() const;
    // The form's editing test, kept until Wyrejestruj with the same owner.
    void Rejestruj(const void* owner, std::function<bool()> wEdycji);
    void Wyrejestruj(const void* owner);

    std::int64_t Zaklad() const { return zaklad_; }
    void SetZaklad(std::int64_t value) { zaklad_ = value; }

private:
    struct Formatka {
        const void* owner;
        std::function<bool()> wEdycji;
    };
    TobjDaneWizyty& wizyta_;
    TdmSystem& system_;
    std::vector<Formatka> formatki_;
    std::int64_t zaklad_ = 0;
};

} // namespace qel
