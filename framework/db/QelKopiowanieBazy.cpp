#include "QelKopiowanieBazy.h"
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFirebird.h"
#include "QelText.h"
#include "dDataBase.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace qel {

namespace {

bool ZnakNazwy(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

std::string ZamienSlowa(const std::string& tekst, const std::string& co, const std::string& na)
{
    std::string wynik;
    wynik.reserve(tekst.size());
    std::size_t i = 0;
    while (i < tekst.size()) {
        const std::size_t p = tekst.find(co, i);
        if (p == std::string::npos) {
            wynik.append(tekst, i, std::string::npos);
            break;
        }
        const bool poczatek = p == 0 || !ZnakNazwy(tekst[p - 1]);
        const bool koniec = p + co.size() >= tekst.size() || !ZnakNazwy(tekst[p + co.size()]);
        wynik.append(tekst, i, p - i);
        wynik += poczatek && koniec ? na : co;
        i = p + co.size();
    }
    return wynik;
}

// Tables whose empty texts arrive as a single blank.
bool WypelnianaSpacja(const std::string& tabela)
{
    static const std::set<std::string> tabele = {"ICD_10", "JGP_LPROC", "JGP_WYL_JEDN", "POZYCJE_SALD",
                                                 "CENYFIRMOWE"};
    return tabele.count(tabela) > 0;
}

std::vector<std::string> Kolumna0(Connection& c, const std::string& sql, const std::vector<Variant>& params = {})
{
    Transaction t(c, {TransactionMode::ReadOnly});
    Statement s(t, sql);
    s.SetParams(params);
    std::vector<std::string> wynik;
    ResultSet r = s.Open();
    while (r.Next())
        wynik.push_back(Trim(r.Value(0u).AsString()));
    r.Close();
    t.Commit();
    return wynik;
}

} // namespace

std::string KonwertujSkrypt(const std::string& skrypt)
{
    std::string s = ZamienSlowa(skrypt, "UNICODE_FSS", "UTF8");
    s = ZamienSlowa(s, "DOS852", "ISO8859_2");
    return ZamienSlowa(s, "PDOX_PLK", "ISO_PLK");
}

KopiowanieBazy::KopiowanieBazy(Connection& zrodlo, Connection& cel, KopiowanieBazyOpcje opcje)
    : zrodlo_(zrodlo), cel_(cel), opcje_(std::move(opcje))
{
    if (opcje_.Paczka <= 0)
        opcje_.Paczka = 100;
}

void KopiowanieBazy::Log(const std::string& s) const
{
    if (opcje_.Dziennik)
        opcje_.Dziennik(s);
}

void KopiowanieBazy::Przerwanie()
{
    if (opcje_.Przerwac && opcje_.Przerwac())
        throw Error(kPrzerwanieUzytkownika);
}

void KopiowanieBazy::WylaczWyzwalacze()
{
    wylaczone_ = Kolumna0(cel_,
                          "SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                          "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0 AND RDB$RELATION_NAME IS NOT NULL "
                          "ORDER BY RDB$TRIGGER_NAME");
    Transaction t(cel_);
    for (const std::string& w : wylaczone_)
        ExecuteSql(t, "ALTER TRIGGER " + QuoteIdentifier(w) + " INACTIVE");
    t.Commit();
}

void KopiowanieBazy::WlaczWyzwalacze()
{
    if (wylaczone_.empty())
        return;
    Transaction t(cel_);
    for (const std::string& w : wylaczone_)
        ExecuteSql(t, "ALTER TRIGGER " + QuoteIdentifier(w) + " ACTIVE");
    t.Commit();
    wylaczone_.clear();
}

void KopiowanieBazy::PodniesGeneratory()
{
    const std::vector<std::string> cel =
        Kolumna0(cel_, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    const std::vector<std::string> zrodlo =
        Kolumna0(zrodlo_, "SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    Transaction tz(zrodlo_, {TransactionMode::ReadOnly});
    Transaction tc(cel_);
    for (const std::string& g : cel) {
        if (std::find(zrodlo.begin(), zrodlo.end(), g) == zrodlo.end())
            continue;
        const std::string wartosc = "SELECT GEN_ID(" + QuoteIdentifier(g) + ", 0) FROM RDB$DATABASE";
        const std::int64_t z = QueryValue(tz, wartosc).AsInteger();
        if (z > QueryValue(tc, wartosc).AsInteger())
            ExecuteSql(tc, "ALTER SEQUENCE " + QuoteIdentifier(g) + " RESTART WITH " + std::to_string(z));
    }
    tc.Commit();
    tz.Commit();
}

std::vector<KopiowanieBazy::Kolumna> KopiowanieBazy::KolumnyCelu(const std::string& tabela)
{
    Transaction t(cel_, {TransactionMode::ReadOnly});
    Statement s(t, "SELECT RF.RDB$FIELD_NAME, F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE FROM RDB$RELATION_FIELDS RF "
                   "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                   "WHERE RF.RDB$RELATION_NAME = ? AND F.RDB$COMPUTED_BLR IS NULL ORDER BY RF.RDB$FIELD_POSITION");
    s.SetParams({Variant(tabela)});
    std::vector<Kolumna> wynik;
    ResultSet r = s.Open();
    while (r.Next()) {
        Kolumna k;
        k.nazwa = Trim(r.Value(0u).AsString());
        const std::int64_t typ = r.Value(1u).AsInteger();
        k.blob = typ == 261;
        k.tekst = typ == 14 || typ == 37 || (k.blob && r.Value(2u).AsInteger() == 1);
        wynik.push_back(k);
    }
    r.Close();
    t.Commit();
    return wynik;
}

void KopiowanieBazy::KopiujTabele(const std::string& nazwa, const std::string& porzadek, bool bezBlobow,
                                  bool wypelnij)
{
    const std::string tabela = UpperCase(Trim(nazwa));
    if (obsluzone_.count(tabela))
        return;
    const std::string cytat = QuoteIdentifier(tabela);
    std::string etap = "otwieranie tabeli źródłowej";
    std::int64_t pozycja = 0;
    std::string postep = tabela;
    std::vector<Kolumna> kolumny;
    std::vector<Variant> ostatni;
    try {
        // A table of the fixed order this installation does not have.
        const std::string jest = "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?";
        if (Kolumna0(zrodlo_, jest, {Variant(tabela)}).empty() || Kolumna0(cel_, jest, {Variant(tabela)}).empty()) {
            obsluzone_.insert(tabela);
            return;
        }
        {
            Transaction t(cel_, {TransactionMode::ReadOnly});
            const bool dane = !QueryValue(t, "SELECT FIRST 1 1 FROM " + cytat).IsNull();
            t.Commit();
            if (dane) {
                Log(tabela + " - tabela zawiera dane !");
                obsluzone_.insert(tabela);
                return;
            }
        }
        // The columns both databases have (the target's computed ones left out).
        const std::vector<std::string> wZrodle = Kolumna0(
            zrodlo_, "SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?", {Variant(tabela)});
        for (const Kolumna& k : KolumnyCelu(tabela))
            if ((!bezBlobow || !k.blob) && std::find(wZrodle.begin(), wZrodle.end(), k.nazwa) != wZrodle.end())
                kolumny.push_back(k);
        if (kolumny.empty()) {
            obsluzone_.insert(tabela);
            return;
        }
        std::string lista, znaki;
        for (const Kolumna& k : kolumny) {
            lista += (lista.empty() ? "" : ", ") + QuoteIdentifier(k.nazwa);
            znaki += znaki.empty() ? "?" : ", ?";
        }
        if (opcje_.Postep)
            opcje_.Postep(tabela);
        etap = "otwieranie transakcji";
        Transaction tz(zrodlo_, {TransactionMode::ReadOnly});
        Transaction tc(cel_);
        try {
            etap = "otwieranie tabeli źródłowej";
            Statement zrodlo(tz, "SELECT " + lista + " FROM " + cytat +
                                     (porzadek.empty() ? std::string() : " ORDER BY " + porzadek));
            Statement zapis(tc, "INSERT INTO " + cytat + " (" + lista + ") VALUES (" + znaki + ")", false);
            ResultSet r = zrodlo.Open();
            etap = "początek pętli zapisu";
            while (r.Next()) {
                etap = "przepisywanie danych";
                ostatni.clear();
                for (unsigned i = 0; i < kolumny.size(); ++i) {
                    Variant v = r.Value(i);
                    const bool dokument = opcje_.Dokumenty && kolumny[i].blob;
                    if (kolumny[i].tekst && !dokument) {
                        std::string s = v.IsNull() ? std::string() : TranslateDOS852(v.AsString(), false);
                        if (wypelnij && s.empty())
                            v = Variant(std::string(" "));
                        else if (!v.IsNull())
                            v = Variant(std::move(s));
                    }
                    ostatni.push_back(v);
                }
                etap = "zapis rekordu";
                zapis.SetParams(ostatni);
                zapis.Execute();
                ++pozycja;
                postep = tabela + " - przepisano " + std::to_string(pozycja);
                if (pozycja % opcje_.Paczka == 0) {
                    etap = "odświeżanie pliku wynikowego";
                    if (opcje_.Postep)
                        opcje_.Postep(postep);
                    Przerwanie();
                }
            }
            r.Close();
            etap = "ApplyUpdates";
            tc.Commit();
            tz.Commit();
        } catch (...) {
            tc.Rollback();
            tz.Rollback();
            throw;
        }
    } catch (const std::exception& e) {
        Log(tabela + " - błąd : " + e.what());
        Log(tabela + " - etap : " + etap);
        Log(tabela + " - pozycja : " + std::to_string(pozycja));
        for (std::size_t i = 0; i < ostatni.size() && i < kolumny.size() && i < 11; ++i)
            if (!ostatni[i].IsNull() && !kolumny[i].blob)
                Log(tabela + " -  " + kolumny[i].nazwa + " : " + LeftChars(ostatni[i].AsString(), 25));
        throw;
    }
    Log(postep);
    obsluzone_.insert(tabela);
}

void KopiowanieBazy::Kopiuj()
{
    obsluzone_.clear();
    WylaczWyzwalacze();
    try {
        if (opcje_.Dokumenty) {
            KopiujTabele("Baza", "", false, false);
            KopiujTabele("DOKUMENTY_TECZKI", "", false, false);
        } else {
            // Sessions and resource locks belong to the old database.
            obsluzone_.insert("PRACUJACY");
            obsluzone_.insert("ZASOBY");
            for (const char* t : {"Baza", "System", "Systemu_dane"}) {
                KopiujTabele(t, "", false, false);
                Przerwanie();
            }
            for (const char* t : {"ICD_10", "JGP_LPROC", "JGP_WYL_JEDN", "POZYCJE_SALD", "CENYFIRMOWE"}) {
                KopiujTabele(t, "", false, true);
                if (std::string(t) != "CENYFIRMOWE")
                    Przerwanie();
            }
            KopiujTabele("KOMUNIKACJANFZ", "", true, false);
            Przerwanie();
            for (const char* t : {"POZYCJEHISTORIXML", "Osoby", "Zaklady", "Pacjenci", "Firmy", "Procedury", "Pobyty",
                                  "Zlecenia"}) {
                KopiujTabele(t, "", false, false);
                Przerwanie();
            }
            for (const std::string& t : Kolumna0(zrodlo_, "SELECT rdb$relation_name FROM rdb$relations "
                                                          "WHERE RDB$VIEW_BLR IS NULL ORDER BY rdb$relation_name")) {
                if (t.find('$') != std::string::npos)
                    continue;
                KopiujTabele(t, "", false, WypelnianaSpacja(t));
                Przerwanie();
            }
            Transaction t(cel_);
            ExecuteSql(t, "UPDATE BAZA SET KODOWANIE = 'ISO'");
            t.Commit();
        }
        PodniesGeneratory();
    } catch (...) {
        try {
            WlaczWyzwalacze();
        } catch (...) {
        }
        throw;
    }
    WlaczWyzwalacze();
    Log("KOPIOWANIE ZAKOŃCZONE");
}

void KopiujBazeDo(TdmDataBase& sesja, bool dokumenty, BazaDocelowa cel, const KopiowanieBazyOpcje& opcje)
{
    if (!sesja.Connected())
        throw Error("Brak połączenia z bazą danych");
    Connection& zrodlo = sesja.Connection(dokumenty);
    ConnectionOptions o;
    o.database = Trim(cel.Adres);
    o.user = Trim(cel.Uzytkownik);
    o.password = std::move(cel.Haslo);
    // Copying a database into itself would find every table full at best.
    const DatabaseAddress a = ParseDatabaseAddress(o.database);
    const DatabaseAddress z = ParseDatabaseAddress(zrodlo.Options().database);
    std::error_code ec;
    if (o.database.empty() ||
        (a.host == z.host && std::filesystem::weakly_canonical(a.path, ec) == std::filesystem::weakly_canonical(z.path, ec)))
        throw Error("Baza docelowa musi być inną bazą niż bieżąca");
    Connection docelowa(o);
    o.password.clear();
    docelowa.Connect();
    KopiowanieBazy k(zrodlo, docelowa, opcje);
    k.Kopiuj();
    docelowa.Disconnect();
}

BazaDocelowa DomyslnaBazaDocelowa(TdmDataBase& sesja)
{
    BazaDocelowa b;
    if (!sesja.Connected())
        return b;
    const ConnectionOptions& o = sesja.Connection().Options();
    const DatabaseAddress a = ParseDatabaseAddress(o.database);
    std::filesystem::path p(a.path);
    p.replace_extension();
    b.Adres = (a.host.empty() ? std::string() : a.host + ":") + p.string() + "_kopia.fdb";
    b.Uzytkownik = o.user;
    return b;
}

} // namespace qel
