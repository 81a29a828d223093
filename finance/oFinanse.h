#pragma once
// The finance context shared by the visit, invoice and warehouse forms: what
// they are given as their parameter object. It holds the visit object (when
// a visit made it) as the named object "objDaneWizyty", the unit with its
// group and ward type, the persons module it lends to the register forms,
// the look-up windows kept for reuse, and tells whether one of the forms
// that registered with it is editing.
#include "QelOpenData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qel {

class TdmOsoby;
class TdmSystem;

class TobjFinanse : public TQelOpenDataObject {
public:
    // daneWizyty: the visit object, or null; zaklad: the unit.
    TobjFinanse(TdmSystem& system, QelObject* daneWizyty = nullptr, std::int64_t zaklad = 0);
    ~TobjFinanse() override;
    TobjFinanse(const TobjFinanse&) = delete;
    TobjFinanse& operator=(const TobjFinanse&) = delete;

    // The named object "objDaneWizyty"; null when none (or gone).
    QelObject* objDaneWizyty() const { return GetQelObject("objDaneWizyty"); }
    TdmSystem& SystemDanych() const { return system_; }

    // True when a form registered with the object is editing.
    bool Edycja() const;
    // The form's editing test, kept until WyRejestrujForme of the same form.
    void RejestrujForme(const void* forma, std::function<bool()> wEdycji);
    void WyRejestrujForme(const void* forma);

    // The unit; setting it reads the unit's group and ward type.
    std::int64_t Zaklad() const { return zaklad_; }
    void SetZaklad(std::int64_t value);
    const std::string& grupa() const { return grupa_; }
    const std::string& TypOddzialu() const { return typOddzialu_; }

    // The persons module lent to the register forms; set by whoever makes
    // the context.
    TdmOsoby* dmOsoby = nullptr;
    // The look-up windows kept for reuse: filled and released by the window
    // layer (the context itself has no windows).
    QelObject* skFirmy = nullptr;
    QelObject* skZaklady = nullptr;
    QelObject* skOsoby = nullptr;
    QelObject* skPacjenci = nullptr;

private:
    struct Formatka {
        const void* forma;
        std::function<bool()> wEdycji;
    };
    TdmSystem& system_;
    std::vector<Formatka> formatki_;
    std::int64_t zaklad_ = 0;
    std::string grupa_, typOddzialu_;
};

} // namespace qel
