#pragma once
// The desk's group exchange with the central waiting lists: the orders of a
// period chosen by scope (performed, not performed, resignations, changes
// of date, earlier bookings, synchronisation), the checks before the run,
// the run through TdmAP_KOLCE and one remark per order. Headless; the
// wizard only gathers the conditions and shows the remarks.
//
// The run is not one database transaction: every order's stamps and its log
// row are committed by the exchange module as its answer is handled, so an
// error that ends the run keeps what the central list has already accepted
// and the next run does not send it again.
#include "QelClientDataSet.h"
#include "QelDateTime.h"
#include "QelVariant.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmAP_KOLCE;
class TdmSystem;

// Scopes, by their index in the wizard.
enum ZakresKolce : int {
    kWykonane = 0,
    kNiewykonane = 1,
    kRezygnacje = 2,
    kZmianyTerminu = 3,
    kRezerwacje = 4,
    kSynchronizacja = 5,
};

struct WarunkiGrupowegoKolce {
    int Zakres = kWykonane;
    TDateTime DataOd = 0, DataDo = 0;   // days, both included
    std::string RodzajObiektu = "P";    // the session's kind: "P" clinic
    std::int64_t Zaklad = 0;            // 0: any unit
    std::int64_t Procedura = 0;         // scopes 4-5
    std::string KodProcedury;           // its NFZ code
    std::string Uzasadnienie;
    bool BezKolejek = false;
    bool UwzgledniacSerie = false;      // counts only while it is shown
    bool TylkoBledy = false;
};

// The scopes' captions, the date each period applies to and the run
// button's caption.
const std::vector<std::string>& ZakresyGrupowegoKolce();
std::string WedlugDatyZakresu(int zakres);
std::string PrzyciskZakresu(int zakres);
inline bool ZakresRezerwacji(int zakres) { return zakres == kRezerwacje || zakres == kSynchronizacja; }
// "Uwzględniać pozycje serii zapisów" is offered for scopes 4-5 over one
// day, with BezKolejek checked, in the clinic kind.
bool PokazSerie(const WarunkiGrupowegoKolce& w);

// The checks before the run's question; the first failure raised.
void SprawdzGrupoweKolce(const WarunkiGrupowegoKolce& w, TDateTime dzis);

// The selection of a scope; every value a parameter.
std::string ZapytanieGrupowegoKolce(const WarunkiGrupowegoKolce& w, std::vector<Variant>& params);

inline constexpr const char* kBladKolce = "BŁĄD ----> ";
inline constexpr const char* kWyslanoKolce = "WYSŁANO -> ";
inline constexpr const char* kPobranoKolce = "POBRANO -> ";
inline constexpr const char* kBrakDanychKolce = "BRAK DANYCH -> ";

class TdmGrupoweKolce {
public:
    // The exchange module with its patients and orders modules set.
    TdmGrupoweKolce(TdmSystem& system, TdmAP_KOLCE& kolce);
    ~TdmGrupoweKolce();
    TdmGrupoweKolce(const TdmGrupoweKolce&) = delete;
    TdmGrupoweKolce& operator=(const TdmGrupoweKolce&) = delete;

    // The selection of scopes 4-5 (scopes 0-3 open the orders module's
    // Zlecenia).
    TQelClientDataSet Zapytanie;

    // Opens the selection; "Brak danych" when it is empty. Then the
    // operation of the scope; after every order the remark (unless only
    // errors are asked for and the order had none) and the counter. An
    // error that ends the run adds a remark of where it stopped and passes
    // on. Pending changes of Zlecenia are cancelled at the end.
    void Wykonaj(const WarunkiGrupowegoKolce& w, const std::function<void(const std::string&)>& uwaga,
                 const std::function<void()>& licznik);

    // The remark of the order just processed.
    std::string Wynik(const WarunkiGrupowegoKolce& w);

    // The names the pickers show: a unit's; a procedure's with its NFZ code.
    std::string NazwaZakladu(std::int64_t zaklad);
    std::pair<std::string, std::string> Procedura(std::int64_t procedura);

private:

    TdmSystem& system_;
    TdmAP_KOLCE& kolce_;
};

} // namespace qel
