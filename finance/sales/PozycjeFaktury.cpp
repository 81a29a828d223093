/*
 * Computes what the invoice form needs for a line and returns it as plain values; no data set is
 * touched here. For a chosen price list, DaneCennikaLinii gathers its data, WyborPozycjiCennika
 * turns them into the look-up to open, and the filler for the picked row returns an ordered list
 * of fields and values. The fillers share the discount arithmetic of ZBonifikata, except the goods
 * filler, which applies margin and discount in one step. The functions that list a register's
 * price lists and warehouses all filter through Dozwolony and treat a null definition as allowing
 * nothing. Apart from constants no state is kept between calls, so the results depend on the
 * arguments and the callbacks passed in.
 */
#include "PozycjeFaktury.h"

#include "OpisyDefinicji.h"
#include "QelCodePages.h"
#include "QelText.h"
#include "oMagazynu.h"

#include <algorithm>

namespace qel {

namespace {

// The line states the line's controls and actions share.
#define LINIA                                                                                                         \
    "JESTDOKUMENT JESTSPECYFIKACJA !POZYCJAORYGINALU !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU "           \
    "!AUTOMATSPECYFIKACJI !EDYCJADOKUMENTU !EDYCJAPOZYCJI !JESTXML !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE"
// The same states as LINIA without !POZYCJAORYGINALU, so the price type and VAT rate controls do
// not depend on that state. A state added to one list usually has to be considered for the other.
#define LINIABEZORYGINALU                                                                                             \
    "JESTDOKUMENT JESTSPECYFIKACJA !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !AUTOMATSPECYFIKACJI "       \
    "!EDYCJADOKUMENTU !EDYCJAPOZYCJI !JESTXML !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE"

// States are separated by spaces within one string. Text written after LINIA is joined to it by
// the compiler, so it must begin with a space, or two state names would run together.
const std::vector<AkcjaSzablonuFaktur> kAkcjeSpecyfikacji = {
    {"actSpcNowa", "n&Owa pozycja specyfikacji",
     "JESTDOKUMENT !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE "
     "!PRZETWARZANIE",
     "EDIT DODEDIT"},
    {"actSpcZapisz", "&Zapisz zmiany specyfikacji",
     "EDYCJAZEWNETRZNA !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !KOPIOWANIE", "EDIT DODEDIT"},
    {"actSpcAnuluj", "&Anuluj zmiany specyfikacji", "EDYCJAZEWNETRZNA !KOPIOWANIE", ""},
    {"actSpcUsun", "Usuń pozycję specyfikacji",
     "JESTDOKUMENT JESTSPECYFIKACJA !TYLKODOODCZYTU !JESTPARAGON !JESTKOREKTADODOKUMENTU !EDIT !AUTOMATSPECYFIKACJI "
     "!DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE",
     "EDIT DODEDIT"},
    {"actPrzenumerowanieSpecyfikacji", "Przenumerowanie pozycji specyfikacji",
     "JESTDOKUMENT JESTSPECYFIKACJA !TYLKODOODCZYTU !EDIT !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE",
     "EDIT DODEDIT"},
    {"actUzgodnienieSpecyfikacji", "Uzgodnienie sum nagłówka ze specyfikacją",
     "JESTDOKUMENT JESTSPECYFIKACJA !EDIT UZGADNIANIEOBROTOW !DRUKOWANIEPARAGONU !KOPIOWANIE !PRZETWARZANIE", "EDIT"},
    {"actPoprzedniaCena", "Poprzednia cena", LINIA " NOWASPECYFIKACJA JESTOSTATNICENNIK", "EDIT DODEDIT"},
    // The line's controls.
    {"actEdycjaSpecyfikacjiDostepna", "", LINIA, "EDIT DODEDIT", true},
    {"actEdycjaCennikaDostepna", "", LINIA " CENYDOSTEPNE", "EDIT DODEDIT", true},
    {"actEdycjaTypuCenyDostepna", "", LINIABEZORYGINALU " !SAWARTOSCI !JESTCENNIK", "EDIT DODEDIT", true},
    {"actEdycjaLpOrygDostepna", "", LINIA " NOWASPECYFIKACJA", "EDIT DODEDIT", true},
    {"actStawkaVatDostepna", "", LINIABEZORYGINALU " !BLOKADASTAWKI", "EDIT DODEDIT", true},
};

#undef LINIA
#undef LINIABEZORYGINALU

// The definition is asked with the key as decimal text, so 12 is looked up as "12".
bool Dozwolony(const TOpisDefDokksiegowego& opis, std::int64_t klucz)
{
    return opis.CennikDozwolony(std::to_string(klucz));
}

bool Podstawowy(const CennikSprzedazy& c)
{
    const std::string t = Trim(c.Typ);
    return t == "O" || t == "D";
}

Decimal Sto() { return Decimal(100, 0); }

// price × (100 − discount) / 100 at 5 places.
Decimal ZBonifikata(const Decimal& cena, const Decimal& bonifikata)
{
    // A price of 80.00 with a discount of 15 gives 80 × 85 = 6800, divided by 100 = 68.00000. The
    // product keeps 10 places so that the rounding falls on the final division.
    return Decimal::Quotient(Decimal::Product(cena, Decimal::Difference(Sto(), bonifikata, 2), 10), Sto(), 5);
}

} // namespace

// Returns a reference to the table itself, valid while the program runs. Initialisers of globals
// in other source files must not call this, since the table may not be built yet.
const std::vector<AkcjaSzablonuFaktur>& AkcjeSpecyfikacjiFaktur() { return kAkcjeSpecyfikacji; }

// Real price lists keep the order of cenniki; the pseudo lists with negative keys are added only
// to the full dictionary, not to the basic one.
std::vector<std::string> SlownikCennikowRejestru(const TOpisDefDokksiegowego* opis,
                                                 const std::vector<CennikSprzedazy>& cenniki, bool tylkoPodstawowe)
{
    std::vector<std::string> linie;
    if (!opis)
        return linie;
    for (const CennikSprzedazy& c : cenniki)
        if (Dozwolony(*opis, c.Klucz) && (!tylkoPodstawowe || Podstawowy(c)))
            linie.push_back(std::to_string(c.Klucz) + "=" + c.Nazwa);
    if (tylkoPodstawowe)
        return linie;
    const std::string podRodzaj = Trim(opis->PodRodzaj);
    // Each call puts its entry before those already there, so the calls run in the reverse of the
    // displayed order. For "IMP" the keys -11, -12 and -10 are inserted in turn and end up as -10,
    // -12, -11.
    auto naPoczatek = [&linie](const char* l) { linie.insert(linie.begin(), l); };
    if (podRodzaj == "ZAL")
        naPoczatek("-1=Przedpłata");
    if (podRodzaj == "IMP")
        naPoczatek("-11=Cło");
    if (podRodzaj == "WNT" || podRodzaj == "IMP") {
        naPoczatek("-12=Inne k-ty transportu");
        naPoczatek("-10=Stat.k-ty transportu");
    }
    return linie;
}

// Gives the same answer as asking whether SlownikCennikowRejestru with tylkoPodstawowe is
// non-empty, but stops at the first match.
bool SaCennikiPodstawoweRejestru(const TOpisDefDokksiegowego* opis, const std::vector<CennikSprzedazy>& cenniki)
{
    return opis && std::any_of(cenniki.begin(), cenniki.end(),
                               [&](const CennikSprzedazy& c) { return Podstawowy(c) && Dozwolony(*opis, c.Klucz); });
}

// The keys here are those of units, not of price lists; CennikDlaMagazynuRejestru leads from a
// chosen unit back to its list. Two allowed lists of one unit give two entries with the same key.
// Without a name callback the part after "=" stays blank.
std::vector<std::string> SlownikMagazynowRejestru(const TOpisDefDokksiegowego* opis,
                                                  const std::vector<CennikSprzedazy>& cenniki,
                                                  const std::function<std::string(std::int64_t)>& nazwaZakladu)
{
    std::vector<std::string> linie;
    if (!opis)
        return linie;
    for (const CennikSprzedazy& c : cenniki)
        if (Trim(c.Typ) == "M" && c.Zaklad > 0 && Dozwolony(*opis, c.Klucz))
            linie.push_back(std::to_string(c.Zaklad) + "=" + (nazwaZakladu ? nazwaZakladu(c.Zaklad) : std::string()));
    return linie;
}

// When several allowed lists belong to the unit, the order of cenniki decides. The 0 for no match
// is also the value PobierzDokumentMagazynu reads as no price list to set.
std::int64_t CennikDlaMagazynuRejestru(const TOpisDefDokksiegowego* opis, const std::vector<CennikSprzedazy>& cenniki,
                                       std::int64_t magazyn)
{
    if (!opis)
        return 0;
    for (const CennikSprzedazy& c : cenniki)
        if (Trim(c.Typ) == "M" && c.Zaklad == magazyn && Dozwolony(*opis, c.Klucz))
            return c.Klucz;
    return 0;
}

// Reads the number before "=", so "12=Detal" gives 12 and "-1=Przedpłata" gives -1; pseudo lists
// count as entries like the others. A line without "=" is read whole.
std::optional<std::int64_t> JedynyCennik(const std::vector<std::string>& slownik)
{
    if (slownik.size() != 1)
        return std::nullopt;
    const std::string klucz = Trim(slownik[0].substr(0, slownik[0].find('=')));
    // std::stoll stops at the first character it cannot use, so "12x" would pass as 12; comparing
    // the consumed length with the text rejects it. Empty text or a number out of range throws,
    // and ends as no result too.
    try {
        std::size_t koniec = 0;
        const long long k = std::stoll(klucz, &koniec);
        if (koniec == klucz.size())
            return static_cast<std::int64_t>(k);
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The plain comparison runs over the whole list before any conversion is tried, so a key readable
// as it stands wins even when a converted match comes earlier.
std::string StawkaImportu(const std::vector<std::string>& klucze)
{
    static const std::string kZ = "Ż";
    for (const std::string& k : klucze)
        if (Trim(k) == kZ)
            return Trim(k);
    // The key is returned unconverted and untrimmed, because the caller needs it exactly as the
    // dictionary spells it.
    for (const std::string& k : klucze)
        if (Trim(TranslateDOS852(k, false, true)) == kZ)
            return k;
    return kZ;
}

// Fills the result in stages and returns at the first thing missing, leaving the rest at its
// defaults. A list key of 0 or less, such as a pseudo list, or one not found in cenniki keeps only
// its number, with TypCeny "N". For a found list TypCeny is the list's own, even when blank.
DaneCennika DaneCennikaLinii(std::int64_t cennik, const std::vector<CennikSprzedazy>& cenniki,
                             const std::function<std::optional<ZakladCennika>(std::int64_t)>& zaklad,
                             const std::string& typRejestru)
{
    DaneCennika d;
    d.Cennik = cennik;
    if (cennik <= 0)
        return d;
    const auto c = std::find_if(cenniki.begin(), cenniki.end(), [cennik](const CennikSprzedazy& x) { return x.Klucz == cennik; });
    if (c == cenniki.end())
        return d;
    d.Zaklad = c->Zaklad;
    d.TypCennika = Trim(c->Typ);
    d.TypCeny = Trim(c->TypCeny);
    d.ZawieraProdMed = d.TypCennika == "D";
    if (d.Zaklad <= 0 || !zaklad)
        return d;
    const std::optional<ZakladCennika> z = zaklad(d.Zaklad);
    if (!z)
        return d;
    d.NazwaZakladu = Trim(z->Nazwa);
    // Reached only when the unit was found, so a warehouse list with an unknown unit has no
    // material type and no warehouse menu, even on a "Z" register.
    if (d.TypCennika == "M") {
        d.TypMaterialu = TypMaterialuGrupy(z->Grupa, z->TypOddzialu);
        d.MenuMagazynu = Trim(typRejestru) == "Z";
    }
    return d;
}

// The special look-ups need a unit as well as the right pair of register type and list kind: "F"
// with "P", "F" with "M", "Z" with "M". Other combinations, such as "Z" with "P" or a list without
// a unit, fall back to the price look-up.
WyborPozycji WyborPozycjiCennika(const std::string& typRejestru, const DaneCennika& dane)
{
    const std::string typ = Trim(typRejestru);
    if (dane.Zaklad >= 1 && typ == "F" && dane.TypCennika == "P")
        return WyborPozycji::Procedura;
    if (dane.Zaklad >= 1 && typ == "F" && dane.TypCennika == "M")
        return WyborPozycji::StanSprzedazy;
    if (dane.Zaklad >= 1 && typ == "Z" && dane.TypCennika == "M")
        return WyborPozycji::StanZakupu;
    return WyborPozycji::Cena;
}

PolaLinii PozycjaZCeny(const CenaDoLinii& cena, const LiniaDoWypelnienia& linia)
{
    PolaLinii p;
    // Put ahead of the price item because the fields are applied in order, and left out when the
    // line already has this list, so it is not set again needlessly.
    if (cena.Cennik != linia.Cennik)
        p.emplace_back("CENNIK", Variant(cena.Cennik));
    p.emplace_back("POZYCJACENNIKA", Variant(cena.Klucz));
    p.emplace_back("ILOSC", Variant(Decimal(0, 0)));
    // The existing description survives only when it is not blank and ERozliczenie is non-zero;
    // otherwise the price's name replaces it.
    if (Trim(linia.Opis).empty() || linia.ERozliczenie == 0)
        p.emplace_back("OPIS", Variant(cena.Nazwa));
    p.emplace_back("SWW", Variant(cena.Sww));
    p.emplace_back("TYPVAT", Variant(Trim(cena.Vat).empty() ? linia.DomyslnaStawka : Trim(cena.Vat)));
    // The first letter follows the side and the second the price's mark: a sale marked "O" gets
    // "FO", a purchase with another mark "ZP".
    const bool urzadO = Trim(cena.DlaUrzedu) == "O";
    p.emplace_back("DLAURZEDU", Variant(std::string(linia.Sprzedaz ? (urzadO ? "FO" : "FP") : (urzadO ? "ZO" : "ZP"))));
    p.emplace_back("JM", Variant(cena.Jm));
    // With no performing unit, or several, ZAKLAD is left out and the line keeps the unit it has.
    if (cena.Jednostki.size() == 1)
        p.emplace_back("ZAKLAD", Variant(cena.Jednostki.front()));
    p.emplace_back("CENA", Variant(ZBonifikata(cena.BiezacaCena, linia.Bonifikata)));
    // Only "T" is written; a price without it does not clear the line's field.
    if (Trim(cena.FraSplitPayment) == "T")
        p.emplace_back("FRASPLITPAYMENT", Variant("T"));
    return p;
}

// Margin first, then discount, each with its own rounding. A price of 100 with margin 20 and
// discount 10 goes to 120.0000 and then to 108.00000. A zero margin skips the first step, and with
// it the rounding to 4 places.
Decimal CenaProcedury(const Decimal& cena, const Decimal& marza, const Decimal& bonifikata)
{
    Decimal c = cena;
    if (!marza.IsZero())
        c = Decimal::Quotient(Decimal::Product(Decimal::Sum(marza, Sto(), 4), cena, 10), Sto(), 4);
    return ZBonifikata(c, bonifikata);
}

// The null clears a price item left from an earlier choice, so the line does not refer to both an
// item and a procedure. Rate and SWW are fixed here and the register's default rate is not used.
// Neither ILOSC nor CENNIK is in the list, so both stay as they are on the line.
PolaLinii PozycjaZProcedury(const ProceduraDoLinii& pr, const LiniaDoWypelnienia& linia)
{
    return {{"POZYCJACENNIKA", Variant()},
            {"PROCEDURA", Variant(pr.Klucz)},
            {"OPIS", Variant(pr.Nazwa)},
            {"TYPVAT", Variant("Z")},
            {"SWW", Variant("86")},
            {"CENA", Variant(CenaProcedury(pr.Cena, linia.Marza, linia.Bonifikata))}};
}

PolaLinii PozycjaZTowaru(const TowarDoLinii& t, const std::string& zdjeto, bool tylkoProdukt,
                         const LiniaDoWypelnienia& linia)
{
    PolaLinii p;
    // The rows come from two sources: with "T" the row's own key is written as the product,
    // otherwise its Produkt field is.
    if (tylkoProdukt)
        p.emplace_back("PRODUKT", Variant(zdjeto == "T" ? t.Klucz : t.Produkt));
    else
        p.emplace_back("WMAGAZYNIE", Variant(t.Klucz));
    p.emplace_back("ZDJETOZESTANU", Variant(zdjeto));
    p.emplace_back("ILOSC_W_OPAK", Variant(Decimal(0, 0) < t.IloscWOpak ? t.IloscWOpak : Decimal(1, 0)));
    p.emplace_back("ILOSC", Variant(Decimal(0, 0)));
    const std::string nazwa = Trim(t.NazwaHandlowa), producent = Trim(t.Producent);
    // The maker is added only to a non-empty name: "Name, Maker" needs both, and a maker alone
    // leaves the description empty.
    p.emplace_back("OPIS", Variant(!nazwa.empty() && !producent.empty() ? nazwa + ", " + producent : nazwa));
    p.emplace_back("SWW", Variant(t.Sww));
    p.emplace_back("TYPVAT", Variant(Trim(t.Vat).empty() ? linia.DomyslnaStawka : Trim(t.Vat)));
    p.emplace_back("JM", Variant(t.Jm));
    p.emplace_back("JM_EWID", Variant(t.JmEwid));
    // Without a pack price CENA is not in the list, so the line keeps its present price.
    if (t.CenaOpak) {
        // Margin and discount are applied in one quotient and rounded once: 50 with margin 20 and
        // discount 10 gives 50 × 120 × 90 / 10000 = 54.00000. The divisor 10000 covers both
        // percentages.
        if (!linia.TypF)
            p.emplace_back("CENA", Variant(*t.CenaOpak));
        else
            p.emplace_back("CENA", Variant(Decimal::Quotient(
                                       Decimal::Product(Decimal::Product(*t.CenaOpak, Decimal::Sum(linia.Marza, Sto(), 4), 8),
                                                        Decimal::Difference(Sto(), linia.Bonifikata, 2), 10),
                                       Decimal(10000, 0), 5)));
    }
    return p;
}

// On "ZAL" and "PRF" the mark is "N", so PozycjaZTowaru takes the product from the row's Produkt
// field; on other registers the row's key is written as the lot with mark "T".
PolaLinii PozycjaZeStanu(const TowarDoLinii& t, const std::string& podRodzaj, const LiniaDoWypelnienia& linia)
{
    const std::string r = Trim(podRodzaj);
    const bool tylkoProdukt = r == "ZAL" || r == "PRF";
    return PozycjaZTowaru(t, tylkoProdukt ? "N" : "T", tylkoProdukt, linia);
}

// Checks the whole argument list before building anything, so a bad value never yields a partly
// filled line. Values beyond the sixteenth are ignored.
std::optional<LiniaModulu> LiniaZModulu(const std::vector<WartoscModulu>& w, const std::string& domyslnaStawka)
{
    if (w.size() < 16)
        return std::nullopt;
    // One letter per position: i for a whole number, t for text, b for a logical value. Because
    // the loop has verified each kind, the std::get calls below cannot throw; a changed position
    // must be changed in this string as well.
    static const char kRodzaje[] = "iiittttiittbiiii";
    for (std::size_t i = 0; i < 16; ++i) {
        const bool zgodny = kRodzaje[i] == 'i'   ? std::holds_alternative<std::int64_t>(w[i])
                            : kRodzaje[i] == 't' ? std::holds_alternative<std::string>(w[i])
                                                 : std::holds_alternative<bool>(w[i]);
        if (!zgodny)
            return std::nullopt;
    }
    auto liczba = [&w](int i) { return std::get<std::int64_t>(w[static_cast<std::size_t>(i)]); };
    auto tekst = [&w](int i) { return std::get<std::string>(w[static_cast<std::size_t>(i)]); };
    LiniaModulu l;
    PolaLinii& p = l.Pola;
    if (liczba(2) > 0)
        p.emplace_back("ZAKLAD", Variant(liczba(2)));
    if (!tekst(10).empty())
        p.emplace_back("VATTYP", Variant(tekst(10)));
    // A price item is passed on only together with its list, and the list goes first; an item
    // without a list is dropped.
    if (liczba(0) > 0) {
        p.emplace_back("CENNIK", Variant(liczba(0)));
        if (liczba(1) > 0)
            p.emplace_back("POZYCJACENNIKA", Variant(liczba(1)));
    }
    if (!tekst(5).empty())
        p.emplace_back("SWW", Variant(tekst(5)));
    if (!tekst(6).empty())
        p.emplace_back("JM", Variant(tekst(6)));
    // Set again: the price item may have brought its own.
    if (!tekst(10).empty())
        p.emplace_back("VATTYP", Variant(tekst(10)));
    // Positions 12 to 14 become KLASYFIKACJA1 to KLASYFIKACJA3; a value of 0 or less leaves its
    // field out.
    for (int k = 0; k < 3; ++k)
        if (liczba(12 + k) > 0)
            p.emplace_back("KLASYFIKACJA" + std::to_string(k + 1), Variant(liczba(12 + k)));
    // This and the fields below come after the price item, so the module's rate, description,
    // quantity and price replace those the item may have brought.
    p.emplace_back("TYPVAT", Variant(tekst(4).empty() ? domyslnaStawka : tekst(4)));
    p.emplace_back("OPIS", Variant(tekst(3) + " " + tekst(9)));
    // The whole number is taken as already scaled by five places: 150000 means 1.50000.
    p.emplace_back("ILOSC", Variant(Decimal(liczba(7), 5)));
    p.emplace_back("CENA", Variant(Decimal(liczba(8), 5)));
    // Two places here, so 1250 means 12.50. Zero is not written, which leaves the line's existing
    // discount alone.
    if (liczba(15) != 0)
        p.emplace_back("BONIFIKATA", Variant(Decimal(liczba(15), 2)));
    // Not a field of the line but a request handed back beside the fields, for the caller to act
    // on.
    l.Dekretuj = std::get<bool>(w[11]);
    return l;
}

} // namespace qel
