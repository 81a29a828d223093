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

std::string Tekst(const TeleJson& v)
{
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_null())
        return {};
    return v.dump();
}

} // namespace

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
    for (std::size_t i = 0; i < PolaOsobyPortalu().size(); ++i)
        sql += (i ? ", " : "") + PolaOsobyPortalu()[i];
    sql += " FROM OSOBY WHERE KLUCZ = ?";
    std::map<std::string, std::string> out;
    Transaction tr(*program.Database(), TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, sql);
    st.SetParam(0u, Variant(klucz));
    ResultSet rs = st.Open();
    if (rs.Next())
        for (std::size_t i = 0; i < PolaOsobyPortalu().size(); ++i)
            out[PolaOsobyPortalu()[i]] = Trim(rs.Value(static_cast<unsigned>(i)).AsString());
    rs.Close();
    tr.Commit();
    return out;
}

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
    if (const std::string odmowa = SprawdzOsobeDoPortalu(osoba, symboleWykazu); !odmowa.empty())
        throw Error(odmowa);
    TeleJson dane = TeleJson::object();
    for (const std::string& p : PolaOsobyPortalu())
        dane[Male(p)] = osoba.at(p);
    DopisanaOsoba wynik;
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

std::int64_t DolaczZakladDoPortalu(TdmTeleClient& klient, TQelProgram& program, std::int64_t klucz,
                                   const std::string& nazwa, const std::vector<std::string>& identyWykazu, int filia)
{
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
    if (const std::int64_t klucz = TeleLiczba(Trim(ident)); klucz != 0)
        Wykonaj(program, "UPDATE ZAKLADY SET WPORTALU = NULL WHERE KLUCZ = ?", {Variant(klucz)});
    return klient.OstatniWynik();
}

} // namespace qel
