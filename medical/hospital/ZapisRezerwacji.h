#pragma once
// Writing what the admission order dialog prepared: the patient put on the
// executing unit's reserve list for a day, as an order in the state "E" with
// the booking's basis and procedures. The check runs before the write
// transaction and again inside it, under the lock of the patient's row, so
// two workstations never put one patient on one list twice.
#include "QelDateTime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qel {

class TPodstawaZleceniaPrzyjecia;
class TQelClientDataSet;
class TQelSqlProvider;
class TdmSystem;
class TobjPrzychodni;

// The kind of order a unit group books: "G" diagnostics ("D"), "A"
// procedures ("Z"), "B" any other.
std::string TypZleceniaGrupy(const std::string& AGrupa);

// The reserve-list entry.
struct WpisRezerwy {
    std::int64_t zakladWykonujacy = 0;
    std::int64_t osoba = 0;            // the list's person (OsobaGrafiku)
    std::int64_t dyzur = 0;            // the current duty row's key (0 none)
    std::string grupaZakladu;          // the duty's unit group
    TDateTime dataRezerwy = 0;         // the day the patient waits for
};

class TZapisRezerwy {
public:
    static constexpr const char* kJuzNaLiscie = "Pacjent już jest wpisany na listę rezerwową";

    TZapisRezerwy(TobjPrzychodni& ASesja, TPodstawaZleceniaPrzyjecia& APodstawa);
    ~TZapisRezerwy();
    TZapisRezerwy(const TZapisRezerwy&) = delete;
    TZapisRezerwy& operator=(const TZapisRezerwy&) = delete;

    // The logged-in user (ZLC_OSOBA).
    std::int64_t Uzytkownik = 0;
    // Today's clock; null: the workstation's.
    TDateTime (*Zegar)() = nullptr;

    // Before the transaction: a patient already waiting on the list raises
    // kJuzNaLiscie.
    void Sprawdz(const WpisRezerwy& AWpis);
    // Inside the transaction: the patient's row locked, the check again, the
    // order and its procedures; the order's key.
    std::int64_t Zapisz(const WpisRezerwy& AWpis);

private:
    std::int64_t NaLiscie(const WpisRezerwy& AWpis);

    TobjPrzychodni& sesja_;
    TPodstawaZleceniaPrzyjecia& podstawa_;
    TQelSqlProvider* provider_ = nullptr;
    std::unique_ptr<TQelClientDataSet> zapytanie_;
};

} // namespace qel
