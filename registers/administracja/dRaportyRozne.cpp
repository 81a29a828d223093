#include "dRaportyRozne.h"

#include "QelClientDataSet.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelReadOnlySelect.h"
#include "QelSqlCheck.h"
#include "QelText.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

namespace qel {

namespace {

std::string Wielkie(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

bool Poufna(const std::string& nazwa)
{
    const std::string w = Wielkie(Trim(nazwa));
    const auto& p = PoufneKolumny();
    return std::find(p.begin(), p.end(), w) != p.end();
}

// The words of the statement outside string literals: plain names (with
// digits, "_" and "$") and the contents of quoted names.
std::vector<std::string> Slowa(const std::string& sql)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    auto znakNazwy = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
               (static_cast<unsigned char>(c) & 0x80);
    };
    while (i < sql.size()) {
        const char c = sql[i];
        if (c == '\'') {
            // A literal, '' standing for one apostrophe.
            ++i;
            while (i < sql.size()) {
                if (sql[i] == '\'' && i + 1 < sql.size() && sql[i + 1] == '\'')
                    i += 2;
                else if (sql[i] == '\'')
                    break;
                else
                    ++i;
            }
            ++i;
        } else if (c == '"') {
            std::string slowo;
            ++i;
            while (i < sql.size()) {
                if (sql[i] == '"' && i + 1 < sql.size() && sql[i + 1] == '"') {
                    slowo += '"';
                    i += 2;
                } else if (sql[i] == '"') {
                    break;
                } else {
                    slowo += sql[i++];
                }
            }
            ++i;
            out.push_back(slowo);
        } else if (znakNazwy(c)) {
            std::string slowo;
            while (i < sql.size() && znakNazwy(sql[i]))
                slowo += sql[i++];
            out.push_back(slowo);
        } else {
            ++i;
        }
    }
    return out;
}

std::string Tekst(const Variant& v) { return v.IsNull() ? std::string() : TrimRight(v.AsString()); }
int Liczba(const Variant& v) { return v.IsNull() ? 0 : static_cast<int>(v.AsInteger()); }

std::string NazwaZakladu(Transaction& tr, int klucz)
{
    if (klucz <= 0)
        return {};
    return Tekst(QueryValue(tr, "SELECT NAZWA FROM ZAKLADY WHERE KLUCZ = ?", {Variant(klucz)}));
}

std::string OpisWartosci(const RightDefinition* prawo, const std::string& wartosc)
{
    if (!prawo)
        return {};
    for (const std::string& linia : RightValueTexts(prawo->kind)) {
        const auto r = linia.find('=');
        if (r != std::string::npos && linia.substr(0, r) == wartosc)
            return linia.substr(r + 1);
    }
    return {};
}

} // namespace

const std::vector<std::string>& PoufneKolumny()
{
    static const std::vector<std::string> kolumny{"P1_HASLO",    "HASLO",       "IHASLO",        "OSTATNIAZMHASLA",
                                                   "ILOGINKLUCZ", "ILOGINHASLO", "ILOGINHASLODOD"};
    return kolumny;
}

std::string KomunikatPoufnychDanych()
{
    return "Tabela wynikowa zawiera poufne dane\ni zostanie zamknieta.\nW zapytaniu wymień jawnie potrzebne pola danych";
}

std::string ProblemZapytaniaSql(Connection& db, const std::string& sql)
{
    for (const std::string& slowo : Slowa(sql))
        if (Poufna(slowo))
            return KomunikatPoufnychDanych();
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    const std::string problem = SqlSelectProblem(sql, UserTablesScope(tr));
    tr.Commit();
    return problem;
}

void OtworzZapytanieSql(TQelClientDataSet& wynik, Connection& db, const std::string& sql,
                        const std::vector<Variant>& wartosci)
{
    wynik.Close();
    if (const std::string problem = ProblemZapytaniaSql(db, sql); !problem.empty())
        throw Error(problem);
    SqlFragment zapytanie;
    {
        Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
        zapytanie = SqlSelectWithValues(sql, wartosci, UserTablesScope(tr));
        tr.Commit();
    }
    OpenReadOnly(wynik, db, zapytanie.sql, zapytanie.params);
    for (int i = 0; i < wynik.FieldCount(); ++i)
        if (Poufna(wynik.Fields(i).FieldName())) {
            wynik.Close();
            throw Error(KomunikatPoufnychDanych());
        }
}

std::vector<WierszUprawnien> WykazUprawnien(Connection& db, const std::vector<RightsTab>& katalog,
                                            const WarunkiUprawnien& warunki)
{
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    std::string sql = "SELECT * FROM Prawa_uzytkownikow WHERE Kto = ?";
    std::vector<Variant> parametry{Variant(std::string(warunki.profile ? "P" : "O"))};
    if (!warunki.profile && warunki.osoba > 0) {
        sql += " AND Osoba = ?";
        parametry.emplace_back(warunki.osoba);
    }
    if (warunki.dotyczy > 0) {
        sql += " AND dotyczy = ?";
        parametry.emplace_back(warunki.dotyczy);
    }
    if (!warunki.zakladka.empty()) {
        sql += " AND zakladka = ?";
        parametry.emplace_back(warunki.zakladka);
    }
    if (!warunki.prawo.empty()) {
        sql += " AND prawo = ?";
        parametry.emplace_back(warunki.prawo);
    }
    if (!warunki.wartosc.empty()) {
        sql += " AND wartosc = ?";
        parametry.emplace_back(warunki.wartosc);
    }
    sql += warunki.profile ? " ORDER BY osoba, zakladka, prawo" : " ORDER BY osoba, zakladka, dotyczy, prawo";

    std::map<int, std::string> nazwy, zaklady;
    auto nazwa = [&](int klucz) -> const std::string& {
        auto it = nazwy.find(klucz);
        if (it == nazwy.end()) {
            std::string n;
            if (warunki.profile)
                n = Tekst(QueryValue(tr, "SELECT NAZWA FROM PROFILE_UZYTKOWNIKOW WHERE KLUCZ = ?", {Variant(klucz)}));
            else
                n = Trim(Tekst(QueryValue(tr, "SELECT TRIM(COALESCE(NAZWISKO, '')) || ' ' || COALESCE(IMIE, '') "
                                              "FROM OSOBY WHERE KLUCZ = ?",
                                          {Variant(klucz)})));
            it = nazwy.emplace(klucz, n).first;
        }
        return it->second;
    };
    auto zaklad = [&](int klucz) -> const std::string& {
        auto it = zaklady.find(klucz);
        if (it == zaklady.end())
            it = zaklady.emplace(klucz, NazwaZakladu(tr, klucz)).first;
        return it->second;
    };
    auto zakladkaKatalogu = [&](const std::string& kod, int& nr) -> const RightsTab* {
        for (std::size_t i = 0; i < katalog.size(); ++i)
            if (katalog[i].code == Wielkie(kod)) {
                nr = static_cast<int>(i) + 1;
                return &katalog[i];
            }
        nr = 0;
        return nullptr;
    };

    std::vector<WierszUprawnien> out;
    Statement st(tr, sql);
    st.SetParams(parametry);
    ResultSet r = st.Open();
    while (r.Next()) {
        WierszUprawnien w;
        w.klucz = Liczba(r.Value("OSOBA"));
        w.uzytkownikProfil = nazwa(w.klucz);
        w.zakladka = Tekst(r.Value("ZAKLADKA"));
        const RightsTab* tab = zakladkaKatalogu(w.zakladka, w.nrZakladki);
        w.nazwaZakladki = tab ? tab->title : std::string();
        w.prawo = Tekst(r.Value("PRAWO"));
        const RightDefinition* prawo = nullptr;
        if (tab)
            for (std::size_t i = 0; i < tab->rights.size(); ++i)
                if (tab->rights[i].code == Wielkie(w.prawo)) {
                    prawo = &tab->rights[i];
                    w.nrPrawa = static_cast<int>(i) + 1;
                }
        // A right of a generated tab whose definition is gone reads "???".
        if (prawo)
            w.nazwaPrawa = prawo->caption;
        else if (tab && tab->generated)
            w.nazwaPrawa = "???";
        else
            w.nazwaPrawa = Tekst(r.Value("NAZWA"));
        w.wartosc = Tekst(r.Value("WARTOSC"));
        w.opisWartosci = OpisWartosci(prawo, w.wartosc);
        w.dotyczy = Liczba(r.Value("DOTYCZY"));
        w.opisDotyczy = zaklad(w.dotyczy);
        w.utworzyl = Liczba(r.Value("UTWORZYL"));
        w.zmienial = Liczba(r.Value("ZMIENIAL"));
        w.utworzono = r.Value("UTWORZONO").IsNull() ? 0 : r.Value("UTWORZONO").AsDateTime();
        w.zmieniano = r.Value("ZMIENIANO").IsNull() ? 0 : r.Value("ZMIENIANO").AsDateTime();
        out.push_back(std::move(w));
    }
    tr.Commit();

    if (warunki.domyslne) {
        // Per holder, unit and tab read: the granted defaults not stored.
        std::map<std::tuple<int, int, std::string>, std::set<std::string>> grupy;
        std::vector<std::tuple<int, int, std::string>> kolejnosc;
        for (const auto& w : out) {
            const auto k = std::make_tuple(w.klucz, w.dotyczy, Wielkie(w.zakladka));
            auto [it, nowa] = grupy.try_emplace(k);
            if (nowa)
                kolejnosc.push_back(k);
            it->second.insert(Wielkie(w.prawo));
        }
        const std::vector<WierszUprawnien> zapisane = out;
        for (const auto& k : kolejnosc) {
            const auto& [klucz, dotyczy, kod] = k;
            int nr = 0;
            const RightsTab* tab = zakladkaKatalogu(kod, nr);
            if (!tab)
                continue;
            const WierszUprawnien* wzor = nullptr;
            for (const auto& w : zapisane)
                if (w.klucz == klucz && w.dotyczy == dotyczy && Wielkie(w.zakladka) == kod)
                    wzor = &w;
            for (std::size_t i = 0; i < tab->rights.size(); ++i) {
                const RightDefinition& p = tab->rights[i];
                const std::string d = Wielkie(p.defaultValue);
                if (d.empty() || d == "NOT" || d == "N" || grupy[k].count(Wielkie(p.code)))
                    continue;
                WierszUprawnien w;
                w.klucz = klucz;
                w.uzytkownikProfil = wzor->uzytkownikProfil;
                w.nrZakladki = nr;
                w.zakladka = wzor->zakladka;
                w.nazwaZakladki = tab->title;
                w.nrPrawa = static_cast<int>(i) + 1;
                w.prawo = p.code;
                w.nazwaPrawa = p.caption;
                w.wartosc = p.defaultValue;
                w.opisWartosci = OpisWartosci(&p, p.defaultValue);
                w.dotyczy = dotyczy;
                w.opisDotyczy = wzor->opisDotyczy;
                w.domyslne = true;
                out.push_back(std::move(w));
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const WierszUprawnien& a, const WierszUprawnien& b) {
        return std::tie(a.uzytkownikProfil, a.klucz, a.nrZakladki, a.opisDotyczy, a.domyslne, a.nrPrawa, a.nazwaPrawa) <
               std::tie(b.uzytkownikProfil, b.klucz, b.nrZakladki, b.opisDotyczy, b.domyslne, b.nrPrawa, b.nazwaPrawa);
    });
    return out;
}

std::string ZakresUprawnien(Connection& db, const std::vector<RightsTab>& katalog, const WarunkiUprawnien& warunki)
{
    std::string tekst = warunki.profile ? "Uprawnienia dla profili" : "Uprawnienia użytkowników";
    if (warunki.dotyczy > 0) {
        Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
        tekst += ", " + NazwaZakladu(tr, warunki.dotyczy);
        tr.Commit();
    }
    const RightsTab* tab = nullptr;
    for (const auto& t : katalog)
        if (t.code == Wielkie(warunki.zakladka))
            tab = &t;
    if (!warunki.zakladka.empty())
        tekst += ", " + (tab ? tab->title : warunki.zakladka);
    const RightDefinition* prawo = nullptr;
    if (tab)
        for (const auto& p : tab->rights)
            if (p.code == Wielkie(warunki.prawo))
                prawo = &p;
    if (!warunki.prawo.empty())
        tekst += " : " + (prawo ? prawo->caption : warunki.prawo);
    if (!warunki.wartosc.empty()) {
        const std::string opis = OpisWartosci(prawo, warunki.wartosc);
        tekst += " = " + (opis.empty() ? warunki.wartosc : opis);
    }
    return tekst;
}

std::string NazwiskoIImie(Connection& db, int osoba)
{
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    const std::string n = Trim(Tekst(QueryValue(tr, "SELECT TRIM(COALESCE(NAZWISKO, '')) || ' ' || COALESCE(IMIE, '') "
                                                    "FROM OSOBY WHERE KLUCZ = ?",
                                                {Variant(osoba)})));
    tr.Commit();
    return n;
}

std::vector<RightsTab> KatalogUprawnien(Connection& db)
{
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    std::vector<RightsTab> katalog = RightsCatalogue(tr);
    tr.Commit();
    return katalog;
}

std::vector<std::string> ZapisaneZakladki(Connection& db)
{
    std::vector<std::string> out;
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT DISTINCT Zakladka FROM PRAWA_UZYTKOWNIKOW\nORDER BY Zakladka");
    ResultSet r = st.Open();
    while (r.Next())
        if (const std::string z = Tekst(r.Value(0u)); !z.empty())
            out.push_back(z);
    tr.Commit();
    return out;
}

std::vector<std::pair<std::string, std::string>> ZapisanePrawa(Connection& db, const std::string& zakladka)
{
    std::vector<std::pair<std::string, std::string>> out;
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT DISTINCT Prawo, Nazwa FROM PRAWA_UZYTKOWNIKOW\nWHERE Zakladka = :zakladka\nORDER BY Nazwa");
    st.SetParam("zakladka", Variant(zakladka));
    ResultSet r = st.Open();
    while (r.Next()) {
        const std::string prawo = Tekst(r.Value(0u));
        if (prawo.empty() || std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == prawo; }))
            continue;
        out.emplace_back(prawo, Tekst(r.Value(1u)));
    }
    tr.Commit();
    return out;
}

std::vector<std::string> ZapisaneWartosci(Connection& db, const std::string& zakladka, const std::string& prawo)
{
    std::vector<std::string> out;
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT DISTINCT Wartosc FROM PRAWA_UZYTKOWNIKOW\n"
                     "WHERE Zakladka = :zakladka AND Prawo = :prawo\nORDER BY Wartosc");
    st.SetParam("zakladka", Variant(zakladka));
    st.SetParam("prawo", Variant(prawo));
    ResultSet r = st.Open();
    while (r.Next())
        if (const std::string w = Tekst(r.Value(0u)); !w.empty())
            out.push_back(w);
    tr.Commit();
    return out;
}

std::vector<std::pair<int, std::string>> Jednostki(Connection& db)
{
    std::vector<std::pair<int, std::string>> out;
    Transaction tr(db, TransactionOptions{TransactionMode::ReadOnly});
    Statement st(tr, "SELECT KLUCZ, NAZWA FROM ZAKLADY ORDER BY NAZWA");
    ResultSet r = st.Open();
    while (r.Next())
        out.emplace_back(Liczba(r.Value(0u)), Tekst(r.Value(1u)));
    tr.Commit();
    return out;
}

void WypelnijWykazUprawnien(TQelClientDataSet& ds, const std::vector<WierszUprawnien>& wiersze)
{
    ds.Close();
    ds.ClearFieldDefs();
    ds.AddField("Klucz", TFieldType::ftInteger);
    ds.AddField("UzytkownikProfil", TFieldType::ftString, 100);
    ds.AddField("NrZakladki", TFieldType::ftInteger);
    ds.AddField("Zakladka", TFieldType::ftString, 15);
    ds.AddField("NazwaZakladki", TFieldType::ftString, 100);
    ds.AddField("NrPrawa", TFieldType::ftInteger);
    ds.AddField("Prawo", TFieldType::ftString, 15);
    ds.AddField("NazwaPrawa", TFieldType::ftString, 100);
    ds.AddField("Wartosc", TFieldType::ftString, 30);
    ds.AddField("OpisWartosci", TFieldType::ftString, 100);
    ds.AddField("Dotyczy", TFieldType::ftInteger);
    ds.AddField("OpisDotyczy", TFieldType::ftString, 100);
    ds.AddField("Utworzyl", TFieldType::ftInteger);
    ds.AddField("Zmienial", TFieldType::ftInteger);
    ds.AddField("Utworzono", TFieldType::ftDateTime);
    ds.AddField("Zmieniano", TFieldType::ftDateTime);
    ds.CreateDataSet();
    for (const auto& w : wiersze) {
        ds.Append();
        ds.FieldByName("Klucz").SetAsInteger(w.klucz);
        ds.FieldByName("UzytkownikProfil").SetAsString(w.uzytkownikProfil);
        ds.FieldByName("NrZakladki").SetAsInteger(w.nrZakladki);
        ds.FieldByName("Zakladka").SetAsString(w.zakladka);
        ds.FieldByName("NazwaZakladki").SetAsString(w.nazwaZakladki);
        ds.FieldByName("NrPrawa").SetAsInteger(w.nrPrawa);
        ds.FieldByName("Prawo").SetAsString(w.prawo);
        ds.FieldByName("NazwaPrawa").SetAsString(w.nazwaPrawa);
        ds.FieldByName("Wartosc").SetAsString(w.wartosc);
        ds.FieldByName("OpisWartosci").SetAsString(w.opisWartosci);
        ds.FieldByName("Dotyczy").SetAsInteger(w.dotyczy);
        ds.FieldByName("OpisDotyczy").SetAsString(w.opisDotyczy);
        if (!w.domyslne) {
            ds.FieldByName("Utworzyl").SetAsInteger(w.utworzyl);
            ds.FieldByName("Zmienial").SetAsInteger(w.zmienial);
            ds.FieldByName("Utworzono").SetAsDateTime(w.utworzono);
            ds.FieldByName("Zmieniano").SetAsDateTime(w.zmieniano);
        }
        ds.Post();
    }
    ds.First();
}

} // namespace qel
