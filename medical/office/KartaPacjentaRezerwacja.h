#pragma once
// Booking a date for an action of a patient's care card: the order on a
// duty roster ("DB", "DG", "DA"), an order without a booked slot when no
// duty has room, or a laboratory order ("DL"); detaching the order again.
// Everything that asks or searches runs before the write transaction; the
// transaction only stores the prepared order and the action.
#include "QelDateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qel {

class TDyzurLekPiel;
class TQelClientDataSet;
class TQelOpenDataObject;
class TQelSqlProvider;
class TdmGrafiki;
class TdmPacjenci;
class TdmSystem;
class TdmZlecenia;
class TobjDaneWizyty;

// Where the free duties come from (the duty roster).
class ZrodloDyzurowKarty {
public:
    virtual ~ZrodloDyzurowKarty() = default;
    // The day of the first duty with a free place from AOd (the filter names
    // the unit ZakladGrafiku and BezNieobecnosciBlokad); 0 when none.
    virtual TDateTime PierwszaWolna(const TQelOpenDataObject& AFiltr, TDateTime AOd) = 0;
    // The first duty listed for the filter (PoczTygodniaGrafiku to
    // KonTygodniaGrafiku); null when none is listed.
    virtual std::unique_ptr<TDyzurLekPiel> PierwszyDyzur(const TQelOpenDataObject& AFiltr) = 0;
};

// The duty roster's module as the source.
class ZrodloDyzurowGrafikow : public ZrodloDyzurowKarty {
public:
    explicit ZrodloDyzurowGrafikow(TdmGrafiki& grafiki, bool ATylkoTestIstnienia = false)
        : grafiki_(grafiki), tylkoTestIstnienia_(ATylkoTestIstnienia) {}
    // With ATylkoTestIstnienia the day of the first duty whatever its load.
    TDateTime PierwszaWolna(const TQelOpenDataObject& AFiltr, TDateTime AOd) override;
    std::unique_ptr<TDyzurLekPiel> PierwszyDyzur(const TQelOpenDataObject& AFiltr) override;

private:
    TdmGrafiki& grafiki_;
    bool tylkoTestIstnienia_ = false;
};

// What the booking dialog hands back.
struct RezerwacjaDyzuru {
    std::int64_t Zlecenie = 0;
    std::int64_t Zaklad = 0;
    std::int64_t Procedura = 0;
};

// The order windows of the orders subsystem the card opens; each returns
// false when the user cancelled.
class OknaZlecenKarty {
public:
    virtual ~OknaZlecenKarty() = default;
    // "Zlecenie przyjęcia do dozodoru - rezerwacja terminów" on the duty.
    virtual bool RezerwacjaTerminu(TobjDaneWizyty& ASesja, const TDyzurLekPiel& ADyzur, std::int64_t AProcedura,
                                   const std::string& AUwagi, RezerwacjaDyzuru& AWynik) = 0;
    // "Zlecenie przyjęcia" on the order current in AZlecenia (a new one not
    // stored yet, or one read to be shown).
    virtual bool ZleceniePrzyjecia(TobjDaneWizyty& ASesja, TdmZlecenia& AZlecenia) = 0;
    // "Zlecenie do laboratorium" on the order current in AZlecenia.
    virtual bool DoLaboratorium(TobjDaneWizyty& ASesja, TdmZlecenia& AZlecenia, std::int64_t ALaboratorium,
                                bool APokazPobranie, bool ABlokada) = 0;
    // The test chooser "Zlecenie do laboratorium": ADane is the choice in
    // and, on OK, the chosen tests out.
    virtual bool WyborBadan(std::int64_t ALaboratorium, std::string& ADane) = 0;
};

// Until the orders subsystem is here each window says it is not available.
class OknaZlecenNiedostepne : public OknaZlecenKarty {
public:
    bool RezerwacjaTerminu(TobjDaneWizyty&, const TDyzurLekPiel&, std::int64_t, const std::string&,
                           RezerwacjaDyzuru&) override;
    bool ZleceniePrzyjecia(TobjDaneWizyty&, TdmZlecenia&) override;
    bool DoLaboratorium(TobjDaneWizyty&, TdmZlecenia&, std::int64_t, bool, bool) override;
    bool WyborBadan(std::int64_t, std::string&) override;
};
OknaZlecenKarty& OknaZlecenKartyNiedostepne();

// The booking of the action current in TdmPacjenci::SkladnikiKartyPac.
class TRezerwacjaKarty {
public:
    TRezerwacjaKarty(TdmSystem& system, TdmPacjenci& karty, TdmZlecenia& zlecenia, TobjDaneWizyty& sesja);
    ~TRezerwacjaKarty();
    TRezerwacjaKarty(const TRezerwacjaKarty&) = delete;
    TRezerwacjaKarty& operator=(const TRezerwacjaKarty&) = delete;

    std::string Wariant = "B";          // "B" office, "R" registration desk
    std::int64_t Laboratorium = 0;      // 0: no laboratory in the system
    std::function<TDateTime()> Zegar;   // null: the workstation's clock
    ZrodloDyzurowKarty* Dyzury = nullptr;
    OknaZlecenKarty* Okna = nullptr;    // null: the stand-in

    // Before the transaction: the refusals, the visit guard, the duty search
    // and the dialogs. False when the user cancelled; nothing is written.
    bool Przygotuj();
    // Inside the transaction: the prepared order (when still unsaved) and
    // the action with its order.
    void Zapisz();
    // Drops what Przygotuj prepared (after a cancel or a failed write).
    void Porzuc();
    // Inside the transaction: the action loses its order; the order stays.
    void Wycofaj();
    // "Dane rezerwacji": the action's order in its window.
    void PokazZlecenie();

    std::int64_t KluczZlecenia() const { return klucz_; }
    const TDyzurLekPiel* Dyzur() const { return dyzur_.get(); }
    const TQelOpenDataObject& Filtr() const { return *filtr_; }

private:
    bool PrzygotujDyzur(const std::string& typ, std::int64_t zaklad, std::int64_t procedura);
    bool PrzygotujBezTerminu(const std::string& typ, std::int64_t zaklad, std::int64_t procedura);
    bool PrzygotujLaboratorium();
    void NoweZlecenie(const std::string& typ, std::int64_t wykZaklad);
    std::int64_t ZakladProcedury(std::int64_t procedura);
    TDateTime Dzis() const;
    OknaZlecenKarty& OknaZlecen();

    TdmSystem& system_;
    TdmPacjenci& karty_;
    TdmZlecenia& zlecenia_;
    TobjDaneWizyty& sesja_;
    std::unique_ptr<TQelOpenDataObject> filtr_;
    std::unique_ptr<TDyzurLekPiel> dyzur_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> zapytanie_;
    std::string typ_;
    std::int64_t klucz_ = 0, zaklad_ = 0, procedura_ = 0;
    std::string dane_;
};

} // namespace qel
