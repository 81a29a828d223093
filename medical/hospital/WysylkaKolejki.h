#pragma once
// The rules of the waiting-list dialog that need no window: which message an
// order is due for the NFZ central lists (AP-KOLCE, DiLO), the caption of the
// send action and the fields it shows, and whether the patient's data go
// along as a correction.
#include "QelDateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TdmPacjenci;
class TdmSystem;

// What the message due is judged from: the order as it stands and the order
// it was moved from.
struct StanWysylkiKolejki {
    bool zlecenie = false;          // an order is there (mode "P" has none)
    std::string stan;               // STAN
    std::string wApKolce;           // W_AP_KOLCE: the state last sent to AP-KOLCE, empty when never
    std::string wApDilo;            // W_AP_DILO: the same for DiLO
    std::int64_t przeniesienie = 0; // PRZENIESIENIE: the order this one was moved from
    bool przeniesioneWyslane = false; // the order moved from has W_AP_KOLCE or W_AP_DILO
};

// The message due: 1 entry on the list, 2 change of the planned date of a
// moved order, 3 performance, 4 removal, 0 nothing new to send, -1 the
// order's state needs no message, -2 no order to judge.
int RodzajWysylkiKolejki(const StanWysylkiKolejki& s);

// Sent before (either list) and whether the state differs from the one sent.
bool WyslanoDoKolejki(const StanWysylkiKolejki& s);
bool ZmianaStanuKolejki(const StanWysylkiKolejki& s);

// The caption of "Wyślij" for a message due.
std::string OpisWysylkiKolejki(int rodzaj);

// The fields shown for a message due.
struct PolaWysylkiKolejki {
    bool powtornie = false;       // "Powtórnie"
    bool cala_seria = false;      // "Wyślij całą serię (do wyjaśnienia)"
    bool synchronizacja = false;  // "Synchronizuj z AP-KOLCE"
    bool przyczyny = false;       // the reasons of a change of date or category
};
PolaWysylkiKolejki PolaDlaWysylkiKolejki(int rodzaj, std::int64_t kontynuacja);

// "Aktualizuj dane pacjenta": shown only for a patient already on the list
// (Pacjenci.W_AP_KOLCE "T"); ticked when the record changed (the later of
// UTWORZONO and ZMIENIANO) more than one day after the data were last sent.
bool AktualizacjaPacjentaWidoczna(const std::string& wApKolcePacjenta);
bool AktualizacjaPacjentaZaznaczona(TDateTime utworzono, TDateTime zmieniano, TDateTime wyslano);

// The order and every order it was moved from (PRZENIESIENIE followed back
// to an order moved from none; an order met twice ends the chain).
std::vector<std::int64_t> LancuchPrzeniesien(TdmSystem& system, std::int64_t zlecenie);
// The order was reported to a central list: W_AP_KOLCE or W_AP_DILO given.
bool ZlecenieWyslaneDoKolejki(TdmSystem& system, std::int64_t zlecenie);
// Opens the current patient's exchanges with one list ("S" AP-KOLCE, "O"
// DiLO) in the module's Ap_kolce by time, on the last; with an order only
// those of its chain of moves.
void OtworzHistorieKolejki(TdmPacjenci& pacjenci, TdmSystem& system, const std::string& typ,
                           std::int64_t zlecenie);

} // namespace qel
