#pragma once
// The firm's contract with the maker's portal: its fee items, each tied to a
// portal action, checked and built for the portal one at a time. Nothing of
// the contract is stored locally.
#include "TdmTeleClient.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qel {

class TQelProgram;

// The description of a portal action code; "" for a code the portal does
// not list. A chat's description names whether it is within the
// subscription (wAbonamencie "T").
std::string OpisDzialaniaUmowy(const std::string& kod, const std::string& wAbonamencie = "T");
// The codes of the list, in the portal's order.
const std::vector<std::string>& KodyDzialanUmowy();

// A contract version: its period, the portal's percentages and minimums
// (the new items take theirs from it).
struct WersjaUmowy {
    int Wersja = 0;
    double ProcPrzedplata = 0, ProcCzat = 0, ProcInne = 0, MinCzat = 0;
    std::string Opis, DataPocz, DataKon;
    double ProcentPortalu = 0, ProcentZaWizyte = 0, MinPortalu = 0, ProcAbonament = 0, MinAbonament = 0;
    int DniBezAbonamentu = 0;
    bool operator==(const WersjaUmowy&) const = default;
};

// One fee item.
struct PozycjaUmowy {
    int Lp = 0;
    std::string Dzialanie;
    std::string Z_Ident, Symbol;            // the local unit's key, the person's licence number
    std::string WAbonamencie = "T";
    std::string Rozliczenie = "J", RodzajCeny = "J", Platnik = "C", StawkaVat = "A";
    double Cena = 0, ProcentPortalu = 0, MinPortalu = 0, ProcentRabatu = 0, MaxProcRabatu = 0;
    std::string IdCennik, IdCena, NazwaCeny;
    std::string OpisDzialania;
    std::string ZNazwa, NazwiskoImie;       // the local unit's and person's names, shown only
    bool operator==(const PozycjaUmowy&) const = default;
};

// The item as the list shows it: the unit's and person's names and the
// price's name joined by ", " (empty ones left out).
std::string OpisPozycjiUmowy(const PozycjaUmowy& p);
// Whether the item's code may be deleted (a prepaid visit, a video
// consultation, a chat or a price-list payment).
bool PozycjaUmowyDoUsuniecia(const std::string& kod);
// What of the item the newest version lets change, by its code.
bool CenaUmowyEdytowalna(const std::string& kod);
bool PoradniaWPozycjiUmowy(const std::string& kod);
bool OsobaWPozycjiUmowy(const std::string& kod);
bool RabatyWPozycjiUmowy(const std::string& kod);

// The versions list (one pair per version, named by its number), in the
// order received: the last is the newest, the only one whose items change.
std::vector<WersjaUmowy> CzytajWersjeUmow(const TeleJson& lista);

// A new item of the code numbered lp, with its defaults and the version's
// percentage and minimum for its kind.
PozycjaUmowy NowaPozycjaUmowy(const std::string& kod, int lp, const WersjaUmowy& wersja);

// The item as the portal reads it: {"<Lp>": {...}}, the amounts as numbers.
TeleJson ZbudujPozycjeUmowy(const PozycjaUmowy& p);

// The key that may stand only once among the version's items ("" for a code
// without one).
std::string KluczPowtorzeniaUmowy(const PozycjaUmowy& p);

// The items' duplicate keys and their highest number.
class PozycjeUmowyPortalu {
public:
    void Wyczysc();
    // The refusal of the send's checks, in their order; "" when the item may go.
    std::string Sprawdz(const PozycjaUmowy& p) const;
    // After the portal accepted the item: its key recorded with its number.
    void Zapamietaj(const PozycjaUmowy& p);
    // After the portal deleted the item: its key forgotten; the highest
    // number drops by one when it held it.
    void Zapomnij(const PozycjaUmowy& p);
    int MaxLp() const { return maxLp_; }
    int NastepnyLp() const { return maxLp_ + 1; }

private:
    std::map<std::string, int> klucze_;
    int maxLp_ = 0;
};

// The items list (one pair per item, named by its number) read with each
// action's description; every item's duplicate key and the highest number
// recorded in pozycje (emptied first).
std::vector<PozycjaUmowy> CzytajPozycjeUmowy(const TeleJson& lista, PozycjeUmowyPortalu& pozycje);

// Sends the checked item (DopiszPozycjeUmowy when nowa, else
// AktualizujPozycjeUmowy) and records it; a refusal raises its message
// before any call, a failed call the client's last error and records nothing.
// Returns the client's result text.
std::string PrzekazPozycjeUmowy(TdmTeleClient& klient, PozycjeUmowyPortalu& pozycje, int wersja,
                                const PozycjaUmowy& p, bool nowa, int filia);
// Deletes the item in the portal, then forgets it.
std::string UsunPozycjeUmowyPortalu(TdmTeleClient& klient, PozycjeUmowyPortalu& pozycje, int wersja,
                                    const PozycjaUmowy& p, int filia);

// The portal's versions of the branch's contract; a failed call raises the
// client's last error.
std::vector<WersjaUmowy> PobierzWersjeUmowPortalu(TdmTeleClient& klient, int filia);
// The items of a version (none for a version not above 0), with their keys
// and highest number recorded in pozycje.
std::vector<PozycjaUmowy> PobierzPozycjeUmowyPortalu(TdmTeleClient& klient, int wersja, int filia,
                                                     PozycjeUmowyPortalu& pozycje);
// A new version starting on the day given; returns the client's result text.
std::string NowaWersjaUmowyPortalu(TdmTeleClient& klient, TDateTime poczatek, int filia);

// The local names of the items' unit (by key) and person (by licence
// number, the one joined to the portal first); a name not found stays empty.
void NazwyPozycjiUmowy(TQelProgram& program, std::vector<PozycjaUmowy>& pozycje);
// A local unit chosen for an item: its name; refused with "Poradnia nie jest
// zdefiniowana w portalu" when it is not joined to the portal.
std::string PoradniaDoUmowy(TQelProgram& program, std::int64_t klucz);
// A local person chosen for an item: its licence number and "surname first
// name"; refused with "Osoba nie jest zdefiniowana w portalu" when not joined.
std::pair<std::string, std::string> OsobaDoUmowy(TQelProgram& program, std::int64_t klucz);

} // namespace qel
