/*
 * Joins, updates and removes the firm's units and staff in the portal and keeps the WPORTALU and
 * LINK_LIVI columns of ZAKLADY and OSOBY in step. Readers turn the portal's JSON, objects named by
 * portal key, into structs, and builders turn the structs back; both walk the same two field
 * lists, with upper-case names in the structs and lower-case ones in the JSON. Functions that call
 * the portal throw its last error on refusal and touch local rows or the caller's lists only
 * afterwards.
 */
#include "dTeleJednostki.h"

#include "QelContact.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelProgram.h"
#include "QelText.h"

#include <algorithm>
#include <cctype>

namespace qel {

namespace {

std::string Male(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

[[noreturn]] void Blad(const TdmTeleClient& klient)
{
    throw Error(klient.OstatniBlad().empty() ? std::string(kTeleNieZalogowany) : klient.OstatniBlad());
}

void Wykonaj(TQelProgram& program, const std::string& sql, const std::vector<Variant>& parametry)
{
    Transaction tr(*program.Database());
    ExecuteSql(tr, sql, parametry);
    tr.Commit();
}

// Text of a JSON value of whatever type: a string comes without the quotes dump() would add, null
// gives "", the number 12 gives "12".
std::string Tekst(const TeleJson& v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return {};
    return v.dump();
}

} // namespace

// The order matters to OsobaDoPortalu, which selects these columns and reads them back by index. A
// name added here must be a column of OSOBY and also goes into the JSON sent to the portal.
const std::vector<std::string>& PolaOsobyPortalu()
{
    static const std::vector<std::string> p{
        "NAZWISKO", "IMIE", "DRUGIEIMIE", "PLEC", "PESEL", "TYPDOWODU", "DOWOD", "GRUPA", "SYMBOL", "SPECJALNOSC",
        "ADRKRAJ", "ADRWOJEWODZTWO", "ADRPOWIAT", "ADRMIEJSCOWOSC", "ADRKODPOCZTOWY", "ADRPOCZTA", "ADRULICA",
        "ADRDOM", "ADRLOKAL", "ADRMAIL", "ADRTELEFON", "LINK_LIVI"};
    return p;
}

std::map<std::string, std::string> OsobaDoPortalu(TQelProgram& program, std::int64_t klucz)
{
    std::string sql = "SELECT ";
    // The column names come from the fixed list and only the key is a bound parameter. Column i of
    // the result is therefore field i of the list.
    for (std::size_t i = 0; i < PolaOsobyPortalu().size(); ++i)
        sql += (i ? ", " : "") + PolaOsobyPortalu()[i];
    sql += " FROM OSOBY WHERE KLUCZ = ?";
    std::map<std::string, std::string> out;
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, sql);
    st.SetParam(0u, Variant(klucz));
    ResultSet rs = st.Open();
    // Without a row the map stays empty; with one it holds each field of the list.
    // DolaczOsobeDoPortalu relies on this all-or-nothing result.
    if (rs.Next())
        for (std::size_t i = 0; i < PolaOsobyPortalu().size(); ++i)
            out[PolaOsobyPortalu()[i]] = Trim(rs.Value(static_cast<unsigned>(i)).AsString());
    rs.Close();
    tr.Commit();
    return out;
}

// Returns the first refusal found, so the order of the tests sets which message is given. A field
// absent from the map reads as blank, hence the empty map of an unknown key is refused at the
// licence number.
std::string SprawdzOsobeDoPortalu(const std::map<std::string, std::string>& osoba,
                                  const std::vector<std::string>& symboleWykazu)
{
    auto pole = [&](const char* n) {
        const auto it = osoba.find(n);
        return it == osoba.end() ? std::string() : Trim(it->second);
    };
    const std::string symbol = pole("SYMBOL");
    if (symbol.empty())
        return "Brak numeru prawa wykonywania zawodu";
    if (!IsPhoneNumber(pole("ADRTELEFON")))
        return "Brak/błędny telefon";
    const std::string grupa = pole("GRUPA");
    // The length test is needed because find would accept "" at position 0 and also a run such as
    // "PO"; with it just one of the five letters passes.
    if (grupa.size() != 1 || std::string("LPOFT").find(grupa) == std::string::npos)
        return "Tylko lekarze, pielęgniarki, położne, fizjoterapeuci i technicy medyczni";
    if (std::find(symboleWykazu.begin(), symboleWykazu.end(), symbol) != symboleWykazu.end())
        return "Wybrana osoba jest już w wykazie";
    return {};
}

DopisanaOsoba DolaczOsobeDoPortalu(TdmTeleClient& klient, TQelProgram& program, std::int64_t klucz,
                                   const std::vector<std::string>& symboleWykazu, int filia)
{
    const std::map<std::string, std::string> osoba = OsobaDoPortalu(program, klucz);
    // An unknown klucz gives an empty map, which is refused here for its missing SYMBOL; past this
    // point osoba.at finds every field.
    if (const std::string odmowa = SprawdzOsobeDoPortalu(osoba, symboleWykazu); !odmowa.empty())
        throw Error(odmowa);
    TeleJson dane = TeleJson::object();
    for (const std::string& p : PolaOsobyPortalu())
        dane[Male(p)] = osoba.at(p);
    DopisanaOsoba wynik;
    // The local mark is set only after the portal took the person; a refusal throws here with
    // OSOBY unchanged. The message chosen below depends on Nowa, passed to this call.
    if (!klient.DopiszOsobe(dane, wynik.Osoba, wynik.Nowa, filia))
        Blad(klient);
    // The person chosen, by its key: a licence number may stand twice.
    Wykonaj(program, "UPDATE OSOBY SET WPORTALU = 'T' WHERE KLUCZ = ?", {Variant(klucz)});
    wynik.Komunikat = wynik.Nowa ? "Dopisano osobę do portalu" : "Osoba w portalu już występuje, pobrano jej dane";
    return wynik;
}

std::string PrzekazOsobyDoPortalu(TdmTeleClient& klient, TQelProgram& program, const TeleJson& zmienione, int filia)
{
    TeleJson dane = zmienione;
    if (!klient.AktualizacjaOsob(dane, filia))
        Blad(klient);
    Transaction tr(*program.Database());
    for (auto it = zmienione.begin(); it != zmienione.end(); ++it) {
        const std::string symbol = it->contains("symbol") ? Trim(Tekst((*it)["symbol"])) : std::string();
        if (symbol.empty())
            continue;
        const std::string link = it->contains("link_livi") ? Tekst((*it)["link_livi"]) : std::string();
        // An empty or absent link_livi writes NULL and so clears an older local link. The WPORTALU
        // condition leaves unmarked persons with the same SYMBOL alone.
        ExecuteSql(tr, "UPDATE OSOBY SET LINK_LIVI = ? WHERE SYMBOL = ? AND WPORTALU = 'T'",
                   {link.empty() ? Variant() : Variant(link), Variant(symbol)});
    }
    tr.Commit();
    return klient.OstatniWynik();
}

std::string UsunOsobeZPortalu(TdmTeleClient& klient, TQelProgram& program, const TeleJson& osoba, int filia)
{
    TeleJson dane = osoba;
    if (!klient.UsunOsobe(dane, filia))
        Blad(klient);
    Transaction tr(*program.Database());
    for (auto it = osoba.begin(); it != osoba.end(); ++it)
        if (it->contains("symbol") && !Trim(Tekst((*it)["symbol"])).empty())
            ExecuteSql(tr, "UPDATE OSOBY SET WPORTALU = NULL WHERE SYMBOL = ? AND WPORTALU = 'T'",
                       {Variant(Trim(Tekst((*it)["symbol"])))});
    tr.Commit();
    return klient.OstatniWynik();
}

std::string ZakladPortalu::Pole(const std::string& nazwa) const
{
    const auto it = Pola.find(nazwa);
    return it == Pola.end() ? std::string() : it->second;
}

std::string OsobaPortalu::Pole(const std::string& nazwa) const
{
    const auto it = Pola.find(nazwa);
    return it == Pola.end() ? std::string() : it->second;
}

namespace {

// Works inside the caller's transaction, so that PobierzZakladyPortalu can look up many units
// within one. An unknown key gives "".
std::string NazwaZakladu(Transaction& tr, std::int64_t klucz)
{
    Statement st(tr, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?");
    st.SetParam(0u, Variant(klucz));
    ResultSet rs = st.Open();
    std::string out;
    if (rs.Next())
        out = Trim(rs.Value(0u).AsString());
    rs.Close();
    return out;
}

} // namespace

std::string NazwaZakladuLokalnego(TQelProgram& program, std::int64_t klucz)
{
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    const std::string out = NazwaZakladu(tr, klucz);
    tr.Commit();
    return out;
}

const std::vector<std::string>& PolaZakladuPortalu()
{
    static const std::vector<std::string> p{"NAZWA",   "IDENT",  "GRUPA",    "ADRMIEJSCOWOSC",
                                            "ADRULICA", "ADRDOM", "ADRLOKAL", "ADRTELEFON"};
    return p;
}

// Builds both lists in locals and hands them over at the end, so an exception midway leaves the
// caller's vectors as they were. Staff go into one flat list, tied to their unit by w.Zaklad;
// ZbudujZakladyPortalu regroups them by that key.
void CzytajZakladyPortalu(const TeleJson& lista, std::vector<ZakladPortalu>& zaklady,
                          std::vector<PersonelZakladu>& personel)
{
    std::vector<ZakladPortalu> z;
    std::vector<PersonelZakladu> p;
    if (lista.is_object())
        for (auto it = lista.begin(); it != lista.end(); ++it) {
            if (!it->is_object())
                continue;
            ZakladPortalu zaklad;
            zaklad.Klucz = TeleLiczba(it.key());
            for (const std::string& pole : PolaZakladuPortalu())
                if (it->contains(Male(pole)))
                    zaklad.Pola[pole] = Trim(Tekst((*it)[Male(pole)]));
            // A missing or blank GRUPA becomes "Interna", the same kind DolaczZakladDoPortalu
            // sends, and it goes out again when the list is rebuilt.
            if (zaklad.Pole("GRUPA").empty())
                zaklad.Pola["GRUPA"] = "Interna";
            if (it->contains("personel") && (*it)["personel"].is_object()) {
                const TeleJson& lp = (*it)["personel"];
                for (auto o = lp.begin(); o != lp.end(); ++o) {
                    PersonelZakladu w;
                    w.Zaklad = zaklad.Klucz;
                    w.Osoba = TeleLiczba(o.key());
                    if (o->is_object()) {
                        w.Nazwisko = o->contains("nazwisko") ? Trim(Tekst((*o)["nazwisko"])) : std::string();
                        w.Imie = o->contains("imie") ? Trim(Tekst((*o)["imie"])) : std::string();
                        w.Symbol = o->contains("symbol") ? Trim(Tekst((*o)["symbol"])) : std::string();
                    }
                    p.push_back(std::move(w));
                }
            }
            z.push_back(std::move(zaklad));
        }
    zaklady = std::move(z);
    personel = std::move(p);
}

// Writes each field of the list even when the unit has none stored, as "". Units with an equal
// Klucz share one JSON name, so the later one overwrites the earlier.
TeleJson ZbudujZakladyPortalu(const std::vector<ZakladPortalu>& zaklady, const std::vector<PersonelZakladu>& personel,
                              bool zPersonelem)
{
    TeleJson out = TeleJson::object();
    for (const ZakladPortalu& z : zaklady) {
        TeleJson v = TeleJson::object();
        for (const std::string& pole : PolaZakladuPortalu())
            v[Male(pole)] = z.Pole(pole);
        // Without zPersonelem the "personel" name is absent altogether; with it, a unit that has
        // no staff carries an empty object.
        if (zPersonelem) {
            TeleJson lp = TeleJson::object();
            for (const PersonelZakladu& p : personel)
                if (p.Zaklad == z.Klucz)
                    lp[std::to_string(p.Osoba)] = {{"nazwisko", p.Nazwisko}, {"imie", p.Imie}, {"symbol", p.Symbol}};
            v["personel"] = std::move(lp);
        }
        out[std::to_string(z.Klucz)] = std::move(v);
    }
    return out;
}

// Reads the first entry only. Null, a non-object or an empty object gives the default person, with
// Klucz 0 and no fields. Zmiany is left false, so a freshly read person counts as unchanged.
OsobaPortalu CzytajOsobePortalu(const TeleJson& osoba)
{
    OsobaPortalu o;
    if (!osoba.is_object() || osoba.empty())
        return o;
    auto it = osoba.begin();
    o.Klucz = TeleLiczba(it.key());
    if (it->is_object())
        for (const std::string& pole : PolaOsobyPortalu())
            if (it->contains(Male(pole)))
                o.Pola[pole] = Trim(Tekst((*it)[Male(pole)]));
    return o;
}

std::vector<OsobaPortalu> CzytajOsobyPortalu(const TeleJson& lista)
{
    std::vector<OsobaPortalu> out;
    if (lista.is_object())
        for (auto it = lista.begin(); it != lista.end(); ++it) {
            TeleJson jedna = TeleJson::object();
            jedna[it.key()] = *it;
            out.push_back(CzytajOsobePortalu(jedna));
        }
    return out;
}

// A changed person is sent with all the fields, not just the edited ones; the lower-case "symbol"
// and "link_livi" among them are what PrzekazOsobyDoPortalu looks for.
TeleJson ZbudujOsobyPortalu(const std::vector<OsobaPortalu>& osoby, bool tylkoZmienione)
{
    // Starting from object() makes a list with nothing changed come out as {} rather than null.
    TeleJson out = TeleJson::object();
    for (const OsobaPortalu& o : osoby) {
        if (tylkoZmienione && !o.Zmiany)
            continue;
        TeleJson v = TeleJson::object();
        for (const std::string& pole : PolaOsobyPortalu())
            v[Male(pole)] = o.Pole(pole);
        out[std::to_string(o.Klucz)] = std::move(v);
    }
    return out;
}

std::string PobierzZakladyPortalu(TdmTeleClient& klient, TQelProgram& program, int filia,
                                  std::vector<ZakladPortalu>& zaklady, std::vector<PersonelZakladu>& personel)
{
    TeleJson lista;
    if (!klient.PobierzWykazZakladow(lista, filia))
        Blad(klient);
    std::vector<ZakladPortalu> z;
    std::vector<PersonelZakladu> p;
    CzytajZakladyPortalu(lista, z, p);
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    // An IDENT that reads as 0 names no local unit, so WProgramie stays empty, as it does for a
    // key not found in ZAKLADY.
    for (ZakladPortalu& zaklad : z)
        if (const std::int64_t klucz = TeleLiczba(zaklad.Pole("IDENT")); klucz != 0)
            zaklad.WProgramie = NazwaZakladu(tr, klucz);
    tr.Commit();
    zaklady = std::move(z);
    personel = std::move(p);
    return klient.OstatniWynik();
}

std::string PobierzOsobyPortalu(TdmTeleClient& klient, int filia, std::vector<OsobaPortalu>& osoby)
{
    TeleJson lista;
    if (!klient.PobierzWykazOsob(lista, filia))
        Blad(klient);
    osoby = CzytajOsobyPortalu(lista);
    return klient.OstatniWynik();
}

std::string PrzekazZakladyDoPortalu(TdmTeleClient& klient, const TeleJson& lista, int filia)
{
    TeleJson dane = lista;
    if (!klient.AktualizacjaZakladow(dane, filia))
        Blad(klient);
    return klient.OstatniWynik();
}

std::int64_t DolaczZakladDoPortalu(TdmTeleClient& klient, TQelProgram& program, std::int64_t klucz,
                                   const std::string& nazwa, const std::vector<std::string>& identyWykazu, int filia)
{
    // The list is compared as text, so the key 15 is found as "15" but not as "015".
    const std::string ident = std::to_string(klucz);
    if (std::find(identyWykazu.begin(), identyWykazu.end(), ident) != identyWykazu.end())
        throw Error("Wybrana jednostka jest już w wykazie");
    const std::int64_t wPortalu = klient.DolaczZaklad(nazwa, ident, "Interna", filia);
    if (wPortalu == 0)
        Blad(klient);
    Wykonaj(program, "UPDATE ZAKLADY SET WPORTALU = 'T' WHERE KLUCZ = ?", {Variant(klucz)});
    return wPortalu;
}

std::string UsunZakladZPortalu(TdmTeleClient& klient, TQelProgram& program, const TeleJson& zaklad,
                               const std::string& ident, int filia)
{
    TeleJson dane = zaklad;
    if (!klient.UsunZaklady(dane, filia))
        Blad(klient);
    // The mark is cleared by the local key, not through the portal key in zaklad. With an ident
    // that reads as 0 the removal stands and no local row is changed.
    if (const std::int64_t klucz = TeleLiczba(Trim(ident)); klucz != 0)
        Wykonaj(program, "UPDATE ZAKLADY SET WPORTALU = NULL WHERE KLUCZ = ?", {Variant(klucz)});
    return klient.OstatniWynik();
}

} // namespace qel
