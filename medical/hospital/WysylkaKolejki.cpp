/*
 * Decides which message an order owes the central waiting lists and what the send dialog shows for
 * it. The first part works on plain values: the sent states are compared with the present one, and
 * the resulting code picks the caption and the fields. The second part reads the database,
 * following an order back through its moves to open the history of exchanges for the whole chain.
 */
#include "WysylkaKolejki.h"

#include "QelText.h"
#include "ZapytanieSystemu.h"
#include "dPacjenci.h"

#include <algorithm>
#include <set>

namespace qel {

bool WyslanoDoKolejki(const StanWysylkiKolejki& s)
{
    return !Trim(s.wApKolce).empty() || !Trim(s.wApDilo).empty();
}

bool ZmianaStanuKolejki(const StanWysylkiKolejki& s)
{
    const std::string stan = Trim(s.stan);
    const std::string kolce = Trim(s.wApKolce);
    const std::string dilo = Trim(s.wApDilo);
    // The lists are compared one by one and a list never written to is ignored: with state "W",
    // "D" sent to one and nothing to the other, there is a change.
    return (!kolce.empty() && kolce != stan) || (!dilo.empty() && dilo != stan);
}

int RodzajWysylkiKolejki(const StanWysylkiKolejki& s)
{
    if (!s.zlecenie)
        return -2;
    const bool wyslane = WyslanoDoKolejki(s);
    // A change counts just for an order sent before; an order already sent and unchanged leaves at
    // once with 0, whatever its state.
    const bool zmiana = wyslane && ZmianaStanuKolejki(s);
    if (wyslane && !zmiana)
        return 0;
    const std::string stan = Trim(s.stan);
    // A moved order not yet sent is a change of date if its predecessor was reported. This must
    // precede the plain "D" test below, which would make it a new entry.
    if (s.przeniesienie > 0 && stan == "D" && !wyslane)
        return s.przeniesioneWyslane ? 2 : -1;
    if (stan == "D" && !wyslane)
        return 1;
    if (stan == "W" && zmiana)
        return 3;
    if (stan == "R" && zmiana)
        return 4;
    return -1;
}

std::string OpisWysylkiKolejki(int rodzaj)
{
    switch (rodzaj) {
    case 0: return "Dane wysłano do NFZ";
    case 1: return "Wpisz pacjenta do kolejki";
    case 2: return "Zmień planowany termin realizacji";
    case 3: return "Zarejestruj wykonanie świadczenia";
    case 4: return "Wykreśl pacjenta z kolejki";
    case -1: return "Dane nie podlegają wysyłce";
    default: return "Niepoprawne dane";
    }
}

PolaWysylkiKolejki PolaDlaWysylkiKolejki(int rodzaj, std::int64_t kontynuacja)
{
    PolaWysylkiKolejki p;
    p.powtornie = rodzaj == 1;
    p.cala_seria = rodzaj == 1 && kontynuacja > 0;
    p.synchronizacja = rodzaj == 1;
    p.przyczyny = rodzaj == 2;
    return p;
}

bool AktualizacjaPacjentaWidoczna(const std::string& wApKolcePacjenta)
{
    return Trim(wApKolcePacjenta) == "T";
}

bool AktualizacjaPacjentaZaznaczona(TDateTime utworzono, TDateTime zmieniano, TDateTime wyslano)
{
    // Dates are day counts, so 1.0 is 24 hours: a change 25 hours after sending ticks the box, one
    // exactly 24 hours after does not.
    return std::max(utworzono, zmieniano) - wyslano > 1.0;
}

std::vector<std::int64_t> LancuchPrzeniesien(TdmSystem& system, std::int64_t zlecenie)
{
    ZapytanieSystemu q(system);
    std::vector<std::int64_t> lancuch;
    std::set<std::int64_t> byly;
    // The insert into the set fails on a key seen before, which stops a circular chain from
    // looping forever. A missing order or a null link becomes 0 and also ends it.
    for (std::int64_t z = zlecenie; z > 0 && byly.insert(z).second;) {
        lancuch.push_back(z);
        const Variant v = q.Wartosc("SELECT PRZENIESIENIE FROM ZLECENIA WHERE KLUCZ = ?", {Variant(z)});
        z = v.IsNull() ? 0 : v.AsInteger();
    }
    return lancuch;
}

bool ZlecenieWyslaneDoKolejki(TdmSystem& system, std::int64_t zlecenie)
{
    ZapytanieSystemu q(system);
    const auto wiersze = q.Wiersze("SELECT W_AP_KOLCE, W_AP_DILO FROM ZLECENIA WHERE KLUCZ = ?", {Variant(zlecenie)});
    return !wiersze.empty() && std::any_of(wiersze.front().begin(), wiersze.front().end(), [](const Variant& v) {
        return !v.IsNull() && !Trim(v.AsString()).empty();
    });
}

void OtworzHistorieKolejki(TdmPacjenci& pacjenci, TdmSystem& system, const std::string& typ, std::int64_t zlecenie)
{
    std::vector<Variant> params{Variant(pacjenci.KluczPacjenta()), Variant(typ)};
    std::string sql = "SELECT * FROM Ap_kolce WHERE pacjent = ? AND typ = ?";
    if (zlecenie > 0) {
        std::string znaki;
        // One placeholder is added per key, so the text and the parameters stay equal in number
        // and order; a chain of three gives "?, ?, ?". A positive start key guarantees at least
        // one.
        for (const std::int64_t z : LancuchPrzeniesien(system, zlecenie)) {
            params.emplace_back(z);
            znaki += znaki.empty() ? "?" : ", ?";
        }
        sql += " AND zlecenie IN (" + znaki + ")";
    }
    TQelClientDataSet& h = pacjenci.Ap_kolce;
    h.Close();
    h.CommandText = sql + " ORDER BY Data";
    h.Params = params;
    h.Open();
    h.Last();
}

} // namespace qel
