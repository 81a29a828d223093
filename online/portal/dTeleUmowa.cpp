/*
 * Reads the portal's contract versions and items from JSON, checks edited items and sends them
 * back one at a time. The action code of an item decides which identifying fields it carries, what
 * counts as a repetition and which checks apply. A PozycjeUmowyPortalu holds the repetition keys
 * of one version's items: reading a list refills it, Sprawdz consults it, and sending or removing
 * an item updates it only once the portal has accepted. The items have to be loaded before any is
 * sent, or repetitions go unnoticed.
 */
#include "dTeleUmowa.h"

#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelText.h"

#include <utility>

namespace qel {

namespace {

// The vector keeps this order, in which KodyDzialanUmowy returns the codes. A code that is not
// listed here gets an empty description.
const std::vector<std::pair<std::string, std::string>>& Dzialania()
{
    static const std::vector<std::pair<std::string, std::string>> d{
        {"CF_PRT", "opłata za dostęp do portalu"},
        {"CF_FRM", "abonament miesięczny indywidualny"},
        {"CF_FRR", "abonament miesięczny rodzinny"},
        {"CS_RPP", "rejestracja pacjenta w przychodni"},
        {"CS_ZHP", "zmiana hasła pacjenta"},
        {"CS_WPP", "wyrejestrowanie pacjenta z przychodni"},
        {"KF_SMS", "rozliczenie SMS"},
        {"CF_CZT", "czat pacjenta"},
        {"PF_CZT", "czat zainicjowany przez osobę"},
        {"CS_RPL", "rejestracja pacjenta do lekarza"},
        {"CS_WPL", "wyrejestrowanie pacjenta od lekarza"},
        {"CF_RWT", "rezerwacja wizyty"},
        {"CF_PWT", "przedpłata za wizytę"},
        {"CF_WDK", "przedpłata za wideo konsultację"},
        {"CF_AWT", "anulowanie wizyty"},
        {"CF_PMR", "przesłanie pomiarów"},
        {"CF_HST", "import historii"},
        {"CF_CNN", "płatność wg cennika"},
        {"CF_IND", "płatność indywidualna"},
    };
    return d;
}

std::string Tekst(const TeleJson& o, const char* n)
{
    if (!o.contains(n) || o[n].is_null())
        return {};
    return o[n].is_string() ? o[n].get<std::string>() : o[n].dump();
}

// A JSON number is taken as it is, text is parsed, and a missing, null or empty field gives 0.
// Other content throws an error naming the field, so one bad number stops the reading of the whole
// list.
double Ulamek(const TeleJson& o, const char* n)
{
    if (o.contains(n) && o[n].is_number())
        return o[n].get<double>();
    const std::string t = Tekst(o, n);
    if (t.empty())
        return 0;
    try {
        std::size_t uzyte = 0;
        const double v = std::stod(t, &uzyte);
        // stod accepts a numeric beginning, so the used length is compared: "12x" uses 2 of 3
        // characters and falls to the throw below. What stod itself throws ends there too.
        if (uzyte == t.size())
            return v;
    } catch (const std::exception&) {
    }
    throw Error(std::string("Błędna liczba w polu ") + n + " umowy portalu");
}

bool Wizyta(const std::string& kod) { return kod == "CF_PWT" || kod == "CF_WDK"; }
bool Abonament(const std::string& kod) { return kod == "CF_FRM" || kod == "CF_FRR"; }

[[noreturn]] void Blad(const TdmTeleClient& klient)
{
    throw Error(klient.OstatniBlad().empty() ? std::string(kTeleNieZalogowany) : klient.OstatniBlad());
}

} // namespace

// Joins the non-blank parts with ", ": a unit "A", no person and a price "B" give "A, B".
// NazwyPozycjiUmowy fills the first two parts, so it has to run before this.
std::string OpisPozycjiUmowy(const PozycjaUmowy& p)
{
    std::string out;
    for (const std::string* s : {&p.ZNazwa, &p.NazwiskoImie, &p.NazwaCeny})
        if (!Trim(*s).empty())
            out += (out.empty() ? "" : ", ") + Trim(*s);
    return out;
}

bool PozycjaUmowyDoUsuniecia(const std::string& kod) { return Wizyta(kod) || kod == "CF_CZT" || kod == "CF_CNN"; }
bool CenaUmowyEdytowalna(const std::string& kod) { return PozycjaUmowyDoUsuniecia(kod) || Abonament(kod); }
bool PoradniaWPozycjiUmowy(const std::string& kod) { return Wizyta(kod); }
bool OsobaWPozycjiUmowy(const std::string& kod) { return Wizyta(kod) || kod == "CF_CZT"; }
bool RabatyWPozycjiUmowy(const std::string& kod) { return Abonament(kod); }

std::vector<WersjaUmowy> PobierzWersjeUmowPortalu(TdmTeleClient& klient, int filia)
{
    TeleJson lista;
    if (!klient.PobierzWykazUmow(lista, filia))
        Blad(klient);
    return CzytajWersjeUmow(lista);
}

std::vector<PozycjaUmowy> PobierzPozycjeUmowyPortalu(TdmTeleClient& klient, int wersja, int filia,
                                                     PozycjeUmowyPortalu& pozycje)
{
    // Cleared before the version check and the call, so neither wersja 0 nor a failed call leaves
    // another version's keys behind.
    pozycje.Wyczysc();
    if (wersja <= 0)
        return {};
    TeleJson lista;
    if (!klient.PobierzPozycjeUmowy(wersja, lista, filia))
        Blad(klient);
    return CzytajPozycjeUmowy(lista, pozycje);
}

std::string NowaWersjaUmowyPortalu(TdmTeleClient& klient, TDateTime poczatek, int filia)
{
    if (!klient.NowaWersjaUmowy(poczatek, filia))
        Blad(klient);
    return klient.OstatniWynik();
}

void NazwyPozycjiUmowy(TQelProgram& program, std::vector<PozycjaUmowy>& pozycje)
{
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    for (PozycjaUmowy& p : pozycje) {
        // Both names are cleared first, so an item whose unit or person is no longer found does
        // not keep an old name.
        p.ZNazwa.clear();
        p.NazwiskoImie.clear();
        if (const std::int64_t z = TeleLiczba(Trim(p.Z_Ident)); z != 0) {
            Statement st(tr, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?");
            st.SetParam(0u, Variant(z));
            ResultSet rs = st.Open();
            if (rs.Next())
                p.ZNazwa = Trim(rs.Value(0u).AsString());
            rs.Close();
        }
        if (!Trim(p.Symbol).empty()) {
            // A licence number may stand twice: the person joined first.
            Statement st(tr, "SELECT NAZWISKO, IMIE FROM OSOBY WHERE SYMBOL = ? "
                             "ORDER BY CASE WHEN WPORTALU = 'T' THEN 0 ELSE 1 END, KLUCZ");
            st.SetParam(0u, Variant(Trim(p.Symbol)));
            // Only the first row is used: a marked person wins over an unmarked one, then the
            // lowest KLUCZ.
            ResultSet rs = st.Open();
            if (rs.Next())
                p.NazwiskoImie = Trim(Trim(rs.Value(0u).AsString()) + " " + Trim(rs.Value(1u).AsString()));
            rs.Close();
        }
    }
    tr.Commit();
}

std::string PoradniaDoUmowy(TQelProgram& program, std::int64_t klucz)
{
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT NAZWA, WPORTALU FROM ZAKLADY WHERE KLUCZ = ?");
    st.SetParam(0u, Variant(klucz));
    ResultSet rs = st.Open();
    std::string nazwa, wPortalu;
    if (rs.Next()) {
        nazwa = Trim(rs.Value(0u).AsString());
        wPortalu = Trim(rs.Value(1u).AsString());
    }
    rs.Close();
    tr.Commit();
    // A unit that does not exist leaves wPortalu empty and is refused with the same message as one
    // not marked.
    if (wPortalu != "T")
        throw Error("Poradnia nie jest zdefiniowana w portalu");
    return nazwa;
}

std::pair<std::string, std::string> OsobaDoUmowy(TQelProgram& program, std::int64_t klucz)
{
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT SYMBOL, NAZWISKO, IMIE, WPORTALU FROM OSOBY WHERE KLUCZ = ?");
    st.SetParam(0u, Variant(klucz));
    ResultSet rs = st.Open();
    std::pair<std::string, std::string> out;
    std::string wPortalu;
    if (rs.Next()) {
        out.first = Trim(rs.Value(0u).AsString());
        out.second = Trim(Trim(rs.Value(1u).AsString()) + " " + Trim(rs.Value(2u).AsString()));
        wPortalu = Trim(rs.Value(3u).AsString());
    }
    rs.Close();
    tr.Commit();
    if (wPortalu != "T")
        throw Error("Osoba nie jest zdefiniowana w portalu");
    return out;
}

const std::vector<std::string>& KodyDzialanUmowy()
{
    static const std::vector<std::string> k = [] {
        std::vector<std::string> out;
        for (const auto& [kod, opis] : Dzialania())
            out.push_back(kod);
        return out;
    }();
    return k;
}

// Only CF_CZT depends on wAbonamencie, and any value but "T" reads as without subscription.
// Unknown codes give "".
std::string OpisDzialaniaUmowy(const std::string& kod, const std::string& wAbonamencie)
{
    for (const auto& [k, opis] : Dzialania())
        if (k == kod)
            return kod == "CF_CZT" ? opis + (wAbonamencie == "T" ? " (w abonamencie)" : " (bez abonamentu)") : opis;
    return {};
}

std::vector<WersjaUmowy> CzytajWersjeUmow(const TeleJson& lista)
{
    std::vector<WersjaUmowy> out;
    if (!lista.is_object())
        return out;
    for (auto it = lista.begin(); it != lista.end(); ++it) {
        const TeleJson& v = *it;
        WersjaUmowy w;
        w.Wersja = static_cast<int>(TeleLiczba(it.key()));
        w.Opis = Tekst(v, "opis");
        w.DataPocz = Tekst(v, "data_pocz");
        w.DataKon = Tekst(v, "data_kon");
        w.ProcentPortalu = Ulamek(v, "procentportalu");
        w.ProcentZaWizyte = Ulamek(v, "procentzawizyte");
        w.MinPortalu = Ulamek(v, "minportalu");
        w.ProcAbonament = Ulamek(v, "proc_abonament");
        w.ProcCzat = Ulamek(v, "proc_czat");
        w.ProcPrzedplata = Ulamek(v, "proc_przedplata");
        w.ProcInne = Ulamek(v, "proc_inne");
        w.MinAbonament = Ulamek(v, "min_abonament");
        w.MinCzat = Ulamek(v, "min_czat");
        w.DniBezAbonamentu = static_cast<int>(Ulamek(v, "dnibezabonamentu"));
        out.push_back(std::move(w));
    }
    return out;
}

// The register is emptied even when lista is not an object, then takes in each item as it is read.
std::vector<PozycjaUmowy> CzytajPozycjeUmowy(const TeleJson& lista, PozycjeUmowyPortalu& pozycje)
{
    pozycje.Wyczysc();
    std::vector<PozycjaUmowy> out;
    if (!lista.is_object())
        return out;
    for (auto it = lista.begin(); it != lista.end(); ++it) {
        const TeleJson& v = *it;
        PozycjaUmowy p;
        p.Lp = static_cast<int>(TeleLiczba(it.key()));
        p.Dzialanie = Tekst(v, "dzialanie");
        p.Z_Ident = Tekst(v, "z_ident");
        p.Symbol = Tekst(v, "symbol");
        // An absent or empty field keeps the value PozycjaUmowy starts with, here and in the loop
        // below, instead of being blanked.
        if (const std::string w = Tekst(v, "wabonamencie"); !w.empty())
            p.WAbonamencie = w;
        for (auto [pole, cel] : {std::pair<const char*, std::string*>{"rozliczenie", &p.Rozliczenie},
                                 {"rodzajceny", &p.RodzajCeny}, {"platnik", &p.Platnik},
                                 {"stawka_vat", &p.StawkaVat}})
            if (const std::string w = Tekst(v, pole); !w.empty())
                *cel = w;
        p.Cena = Ulamek(v, "cena");
        p.ProcentPortalu = Ulamek(v, "procentportalu");
        p.MinPortalu = Ulamek(v, "minportalu");
        p.ProcentRabatu = Ulamek(v, "procentrabatu");
        p.MaxProcRabatu = Ulamek(v, "maxprocrabatu");
        p.IdCennik = Tekst(v, "id_cennik");
        p.IdCena = Tekst(v, "id_cena");
        p.NazwaCeny = Tekst(v, "nazwa_ceny");
        // Needs Dzialanie and WAbonamencie already set, as the chat description depends on both.
        p.OpisDzialania = OpisDzialaniaUmowy(p.Dzialanie, p.WAbonamencie);
        // Has to precede the move, which leaves p's strings unspecified.
        pozycje.Zapamietaj(p);
        out.push_back(std::move(p));
    }
    return out;
}

PozycjaUmowy NowaPozycjaUmowy(const std::string& kod, int lp, const WersjaUmowy& wersja)
{
    PozycjaUmowy p;
    p.Lp = lp;
    p.Dzialanie = kod;
    p.OpisDzialania = OpisDzialaniaUmowy(kod, p.WAbonamencie);
    // The starting share comes from the contract version by kind of action; chat takes a minimum
    // as well. Other codes keep the struct's starting values.
    if (Wizyta(kod)) {
        p.ProcentPortalu = wersja.ProcPrzedplata;
    } else if (kod == "CF_CZT") {
        p.ProcentPortalu = wersja.ProcCzat;
        p.MinPortalu = wersja.MinCzat;
    } else if (kod == "CF_CNN") {
        p.ProcentPortalu = wersja.ProcInne;
    }
    return p;
}

// Sends just the identifying fields the kind uses, and the price and discounts for each kind.
// ProcentPortalu and MinPortalu are not sent. The item's number becomes the JSON name, so Lp 3
// gives {"3": {...}}.
TeleJson ZbudujPozycjeUmowy(const PozycjaUmowy& p)
{
    TeleJson v;
    v["dzialanie"] = p.Dzialanie;
    v["wabonamencie"] = p.WAbonamencie;
    if (Wizyta(p.Dzialanie)) {
        v["z_ident"] = p.Z_Ident;
        v["symbol"] = p.Symbol;
    } else if (p.Dzialanie == "CF_CZT") {
        v["symbol"] = p.Symbol;
    } else if (p.Dzialanie == "CF_CNN") {
        v["id_cennik"] = p.IdCennik;
        v["id_cena"] = p.IdCena;
        v["nazwa_ceny"] = p.NazwaCeny;
        v["stawka_vat"] = p.StawkaVat;
    }
    v["cena"] = p.Cena;
    v["procentrabatu"] = p.ProcentRabatu;
    v["maxprocrabatu"] = p.MaxProcRabatu;
    TeleJson out;
    out[std::to_string(p.Lp)] = std::move(v);
    return out;
}

// Key under which two items count as the same. The visit key ends with the code, so unit 12 and
// person 345 may have both "12/345/CF_PWT" and "12/345/CF_WDK"; a chat key includes WAbonamencie,
// so one person may have an item for each value. An empty key means the kind is not checked for
// repetition.
std::string KluczPowtorzeniaUmowy(const PozycjaUmowy& p)
{
    if (Wizyta(p.Dzialanie))
        return p.Z_Ident + "/" + p.Symbol + "/" + p.Dzialanie;
    if (p.Dzialanie == "CF_CZT")
        return p.Symbol + "|" + p.WAbonamencie;
    if (p.Dzialanie == "CF_CNN")
        return p.IdCennik + "/" + p.IdCena;
    return {};
}

void PozycjeUmowyPortalu::Wyczysc()
{
    klucze_.clear();
    maxLp_ = 0;
}

// Returns the first refusal or "" and changes nothing. Missing identifiers are tested before
// repetition, because a key made of empty parts identifies no item.
std::string PozycjeUmowyPortalu::Sprawdz(const PozycjaUmowy& p) const
{
    // A key held under the item's own Lp is no repetition, so an existing item can be saved again
    // unchanged.
    auto powtorzenie = [&] {
        const auto it = klucze_.find(KluczPowtorzeniaUmowy(p));
        return it != klucze_.end() && it->second != p.Lp;
    };
    if (Wizyta(p.Dzialanie)) {
        if (p.Z_Ident.empty() || p.Symbol.empty())
            return "Brak poradni/lekarza";
        if (powtorzenie())
            return "Powtórzenie poradni i osoby";
    } else if (p.Dzialanie == "CF_CZT") {
        if (p.Symbol.empty())
            return "Brak lekarza";
        if (powtorzenie())
            return "Powtórzenie osoby";
    } else if (p.Dzialanie == "CF_CNN") {
        if (p.IdCennik.empty() || p.IdCena.empty())
            return "Brak danych cennikowych";
        if (powtorzenie())
            return "Powtórzenie ceny";
    }
    // Applies to each kind, including codes with no branch above; 0 is allowed.
    if (p.Cena < 0)
        return "Ujemna cena";
    if (Abonament(p.Dzialanie)) {
        if (p.ProcentRabatu < 0 || p.MaxProcRabatu < 0)
            return "Ujemne rabaty";
        if (p.MaxProcRabatu < p.ProcentRabatu)
            return "Podstawowy rabat większy od maksymalnego";
        // The discount has to fit in what the portal's share leaves: with ProcentPortalu 10, a
        // maximum of 90 passes and 91 is refused.
        if (p.MaxProcRabatu > 100 - p.ProcentPortalu)
            return "Maksymalny procent rabatu przekracza procent dla firmy";
    }
    return {};
}

void PozycjeUmowyPortalu::Zapamietaj(const PozycjaUmowy& p)
{
    // A changed item's old key goes with it.
    for (auto it = klucze_.begin(); it != klucze_.end();)
        it = it->second == p.Lp ? klucze_.erase(it) : std::next(it);
    // Kinds without a key are not stored but still count for maxLp_ below.
    if (const std::string k = KluczPowtorzeniaUmowy(p); !k.empty())
        klucze_[k] = p.Lp;
    if (p.Lp > maxLp_)
        maxLp_ = p.Lp;
}

void PozycjeUmowyPortalu::Zapomnij(const PozycjaUmowy& p)
{
    // Found by Lp and not by p's key, whose parts may have been edited since it was stored.
    for (auto it = klucze_.begin(); it != klucze_.end();)
        it = it->second == p.Lp ? klucze_.erase(it) : std::next(it);
    // The counter steps down by one, not to the highest number left: after 1, 2 and 5, removing 5
    // leaves 4.
    if (p.Lp == maxLp_)
        --maxLp_;
}

std::string PrzekazPozycjeUmowy(TdmTeleClient& klient, PozycjeUmowyPortalu& pozycje, int wersja,
                                const PozycjaUmowy& p, bool nowa, int filia)
{
    // The check comes before the call and the key is stored only after success, so a refused item
    // leaves the register as it was and can be corrected and sent again.
    if (const std::string odmowa = pozycje.Sprawdz(p); !odmowa.empty())
        throw Error(odmowa);
    TeleJson dane = ZbudujPozycjeUmowy(p);
    const bool ok = nowa ? klient.DopiszPozycjeUmowy(wersja, dane, filia)
                         : klient.AktualizujPozycjeUmowy(wersja, dane, filia);
    if (!ok)
        Blad(klient);
    pozycje.Zapamietaj(p);
    return klient.OstatniWynik();
}

std::string UsunPozycjeUmowyPortalu(TdmTeleClient& klient, PozycjeUmowyPortalu& pozycje, int wersja,
                                    const PozycjaUmowy& p, int filia)
{
    // The item is forgotten only once the portal removed it; until then its key must go on
    // blocking repetitions.
    if (!klient.UsunPozycjeUmowy(wersja, std::to_string(p.Lp), filia))
        Blad(klient);
    pozycje.Zapomnij(p);
    return klient.OstatniWynik();
}

} // namespace qel
