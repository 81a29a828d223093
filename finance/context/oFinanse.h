#pragma once
// The finance context shared by the visit, accounting, invoice, warehouse
// and asset forms that work together: what they are given as their
// parameter object. It holds the current financial entity, patient, firm,
// person and unit; a cache of the yearly financial data (one per entity and
// year, each with its chart of accounts and expression module); the
// patients and persons modules (its own, or lent by its maker), its own
// firms module and the interest module; the visit object (when a visit made
// it) as the named object "objDaneWizyty"; the look-up windows kept for
// reuse; and tells whether one of the forms that registered with it is
// editing. Headless: the account picker is opened through an opener the
// window layer installs.
#include "QelOpenData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qel {

class TdmFirmy;
class TdmOdsetki;
class TdmOsoby;
class TdmPacjenci;
class TdmSystem;
class TdmZaklady;
class TRoczneDaneFinansowe;
struct DocumentDataSetObject;

class TobjFinanse : public TQelOpenDataObject {
public:
    // The patients and persons modules given are borrowed (left alone when
    // the context goes); null: the context makes its own.
    TobjFinanse(TdmSystem& system, TdmPacjenci* AdmPacjenci, TdmOsoby* AdmOsoby);
    // A context with modules of its own. daneWizyty: the visit object, or
    // null; zaklad: the unit (set when above 0).
    explicit TobjFinanse(TdmSystem& system, QelObject* daneWizyty = nullptr, std::int64_t zaklad = 0);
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

    // The financial entity: a firm keeping its own books, 0 the main books.
    // An unknown key becomes 0; a change empties the yearly data and the
    // units module follows it.
    std::int64_t Podmiot() const { return podmiot_; }
    void SetPodmiot(std::int64_t value);
    // The patient: 0 closes the patient data, below 0 starts a new patient
    // (the key then reads the new patient's), above 0 opens that patient.
    std::int64_t Pacjent() const { return pacjent_; }
    void SetPacjent(std::int64_t value);
    std::int64_t Firma() const { return firma_; }
    void SetFirma(std::int64_t value);
    std::int64_t Osoba() const { return osoba_; }
    void SetOsoba(std::int64_t value);
    // The unit, always carried out: the program's current unit becomes it,
    // the units module (made when missing) opens it and its group and ward
    // type are read.
    std::int64_t Zaklad() const { return zaklad_; }
    void SetZaklad(std::int64_t value);
    const std::string& grupa() const { return grupa_; }
    const std::string& TypOddzialu() const { return typOddzialu_; }
    // Read by the invoice forms to lock their posting view; only kept here.
    bool BlokadaWidokuDekretacji = false;

    // The cached yearly data of that entity and year, made on first use; it
    // becomes the current one.
    TRoczneDaneFinansowe& DaneRoczne(std::int64_t APodmiot, int ARok);
    TRoczneDaneFinansowe* BiezaceRoczneDaneFinansowe() const { return biezace_; }
    // The latest year with a chart of accounts for the entity, 0 when none.
    int OstatniPlanKont(std::int64_t APodmiot);
    // Copies the latest chart (with the year's definitions) into the year
    // after it, in one transaction; the next year's cached data is dropped
    // first.
    void UtworzNastepnyPlanKont(std::int64_t APodmiot);
    // Opens the account picker of the yearly data (symbol: the account to
    // start at); true when an account was picked. The window layer installs
    // the opener; without one the picker is not there yet.
    bool WyborKonta(TRoczneDaneFinansowe& ARoczneDaneFinansowe, const std::string& symbol, bool flaga);
    using TOtwieraczWyboruKonta =
        std::function<bool(TobjFinanse&, TRoczneDaneFinansowe&, const std::string& symbol, bool flaga)>;
    static TOtwieraczWyboruKonta& OtwieraczWyboruKonta();

    TdmPacjenci& dmPacjenci() const { return *dmPacjenci_; }
    TdmFirmy& dmFirmy() const { return *dmFirmy_; }
    TdmOdsetki& dmOdsetki() const { return *dmOdsetki_; }
    bool ZewnetrzniPacjenci() const { return zewnetrzniPacjenci_; }
    bool ZewnetrzneOsoby() const { return zewnetrzneOsoby_; }
    // The persons module: the borrowed or own one (a maker may put another
    // in its place; the context frees only its own).
    TdmOsoby* dmOsoby = nullptr;
    // The units module: made by SetZaklad when missing, or lent by the maker
    // (who takes it back before the context goes); only an own one is freed.
    TdmZaklady* dmZaklady = nullptr;
    // The look-up windows kept for reuse: filled and released by the window
    // layer (the context itself has no windows).
    QelObject* skFirmy = nullptr;
    QelObject* skZaklady = nullptr;
    QelObject* skOsoby = nullptr;
    QelObject* skPacjenci = nullptr;

private:
    void Utworz(TdmPacjenci* AdmPacjenci, TdmOsoby* AdmOsoby);
    // Drops the cached yearly data: all with ARok 0, else the item of that
    // entity and year (the last match).
    void UsunDaneRoczne(std::int64_t APodmiot, int ARok);

    struct Formatka {
        const void* forma;
        std::function<bool()> wEdycji;
    };
    TdmSystem& system_;
    std::vector<std::unique_ptr<TRoczneDaneFinansowe>> daneRoczne_;
    TRoczneDaneFinansowe* biezace_ = nullptr;
    std::unique_ptr<TdmOdsetki> dmOdsetki_;
    std::unique_ptr<TdmPacjenci> wlasniPacjenci_;
    std::unique_ptr<TdmFirmy> dmFirmy_;
    std::unique_ptr<TdmOsoby> wlasneOsoby_;
    std::unique_ptr<TdmZaklady> wlasneZaklady_;
    TdmPacjenci* dmPacjenci_ = nullptr;
    bool zewnetrzniPacjenci_ = false, zewnetrzneOsoby_ = false;
    std::vector<std::unique_ptr<QelObject>> nazwane_;
    std::vector<Formatka> formatki_;
    std::int64_t podmiot_ = 0, pacjent_ = 0, firma_ = 0, osoba_ = 0, zaklad_ = 0;
    std::string grupa_, typOddzialu_;
};

} // namespace qel
