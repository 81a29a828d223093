#pragma once
// The orders part of the schedule board without a window: the reasons of a
// removal from the waiting list, the withdrawal and the deletion of orders
// (alone or a whole series), the prepayment of a booked visit and the
// placeholder patient of a booking portal's order. Every write checks the
// order rows against what the board read: another desk's move, withdrawal
// or portal change made meanwhile refuses the whole action.
#include "QelDateTime.h"
#include "QelDecimal.h"
#include "QelVariant.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qel {

class TdmSystem;
class TdmZlecenia;
class TdmZnanyLekarz;
class TQelClientDataSet;

// --- Reasons of a removal from the waiting list ------------------------------

// The items of the main group and of the other-reason group, in their order.
const std::vector<std::string>& PrzyczynySkreslenia();
const std::vector<std::string>& InnePrzyczynySkreslenia();
// The group of other reasons shows for "Inna przyczyna" (index 7); the
// description also needs "Inna przyczyna" there (index 8).
bool InnaPrzyczynaWidoczna(int przyczyna);
bool OpisPrzyczynyWidoczny(int przyczyna, int inna);

struct PrzyczynaSkreslenia {
    std::string Przyczyna;   // the reason code NFZ receives
    std::string Inna;        // the other-reason code: the second group's selection, also while it is hidden
    std::string Opis;        // the description, the memo's whole text
    bool operator==(const PrzyczynaSkreslenia&) const = default;
};
// The codes of the two selections; "Brak opisu innej przyczyny" when both
// are on "Inna przyczyna" and the trimmed description is empty.
PrzyczynaSkreslenia WybranaPrzyczynaSkreslenia(int przyczyna, int inna, const std::string& opis);

// --- Orders as the board read them -------------------------------------------

// One row of the board's orders: each column with the value read.
struct WierszZlecenia {
    std::vector<std::pair<std::string, Variant>> Kolumny;
    // Null for a column the row does not carry.
    Variant Pole(const std::string& nazwa) const;
    std::string Tekst(const std::string& nazwa) const;
    std::int64_t Liczba(const std::string& nazwa) const;
};

// The current row of the dataset: its data columns with their values as read.
WierszZlecenia WierszZbioru(TQelClientDataSet& AZbior);
// Every row of the dataset in its order, and the index of the current one
// (the cursor is put back where it was).
std::vector<WierszZlecenia> WierszeZbioru(TQelClientDataSet& AZbior, std::size_t& ABiezacy);

// The refusal of an action on orders another desk changed or deleted after
// the board read them.
inline constexpr const char* kZlecenieZmienione =
    "Zlecenie zostało zmienione lub usunięte przez innego użytkownika w czasie edycji.";

// The rows an action on row `biezacy` touches: that row alone, or with the
// series, every row of its KONTYNUACJA in state "D" when the current one is
// such a row (the current first, then the others in their order). A current
// row of another state is taken alone.
std::vector<std::size_t> WierszeAkcji(const std::vector<WierszZlecenia>& wiersze, std::size_t biezacy, bool seria);

// --- Withdrawal ---------------------------------------------------------------

// A booking the portal deleted before the write transaction.
struct UsunietaRezerwacja {
    std::int64_t Zlecenie = 0;
    std::int64_t Rezerwacja = 0;
    bool operator==(const UsunietaRezerwacja&) const = default;
};

// Before the write transaction: the orders module's checks of an edit of
// each order, with their questions (an order handed to the central waiting
// lists, the visit's edit guard), the waiting-list check suspended as for the
// whole withdrawal and reset in every case. The cursor is put back.
void SprawdzWycofanieZlecen(TdmZlecenia& AZlecenia, const std::vector<WierszZlecenia>& AWiersze);

// Before the write transaction: each order with a ZNANYLEKARZ id is deleted
// in the portal; a refusal asks whether to withdraw it all the same, and No
// raises SilentAbort (what the portal deleted before stays deleted). The
// portal's own failure (its stand-in too) is raised as it is.
std::vector<UsunietaRezerwacja> UsunRezerwacjeZnanegoLekarza(TdmZnanyLekarz& AZnl,
                                                               const std::vector<WierszZlecenia>& AZlecenia);

// In one transaction: each order locked and compared with the row read
// (a difference refuses everything with kZlecenieZmienione), then
// withdrawn: ZNANYLEKARZ cleared, "D" -> "R" with PRZYCZ_ZT "Rezygnacja",
// "E" -> "F", the three reason values, WYK_DATA the server's time, and an
// order on the NFZ waiting list registered on the server's day taken off it.
// A failure after portal deletions names them in the error.
void WycofajZlecenia(TdmSystem& ASystem, const std::vector<WierszZlecenia>& AZlecenia,
                     const PrzyczynaSkreslenia& APrzyczyna, const std::vector<UsunietaRezerwacja>& AUsuniete = {});

// --- Deletion -----------------------------------------------------------------

// "Skierowanie wysłano do NFZ" for an order sent to AP-KOLCE or DiLO.
void SprawdzUsuniecieZlecenia(const WierszZlecenia& AZlecenie);
// Before the write transaction: the orders module's checks of deleting each
// order, with their questions (the visit's guard, a waiting list reported to
// NFZ) and the booking portals' deletions. The cursor is put back.
void SprawdzUsuniecieZlecen(TdmZlecenia& AZlecenia, const std::vector<WierszZlecenia>& AWiersze);
// In one transaction: each order locked and compared as for the withdrawal,
// then deleted with its device reservations and procedures.
void UsunZlecenia(TdmSystem& ASystem, const std::vector<WierszZlecenia>& AZlecenia);

// --- Prepayment of a visit ----------------------------------------------------

// The amount typed, read with the Polish format ("12,50", "12.50"); an
// empty text is 0; anything else raises "Błędna liczba". Two decimals.
Decimal KwotaPrzedplaty(const std::string& tekst);
// The amount shown: two decimals with a comma.
std::string TekstKwotyPrzedplaty(const Decimal& kwota);

struct Przedplata {
    std::int64_t Zlecenie = 0;
    std::int64_t Pacjent = 0;
    std::int64_t Osoba = 0;    // the order's DO_KOGO
    std::int64_t Zaklad = 0;   // the order's WYK_ZAKLAD
    TDateTime Czas = 0;        // the workstation's time of a new entry
};
// Nothing for an unchanged amount (false). Otherwise, in one transaction:
// the order's PRZEDPLATA first (which holds the order against another desk),
// then its "CF_PWT" entry looked up again and deleted for 0, else edited or
// appended (KLUCZ the negated general key, TYP "J", SPOSOB "R", ILOSC 1).
bool ZapiszPrzedplate(TdmSystem& ASystem, const Przedplata& APrzedplata, const Decimal& APoczatkowa,
                      const Decimal& AKoncowa);

} // namespace qel
