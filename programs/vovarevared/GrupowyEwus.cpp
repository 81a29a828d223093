#include "GrupowyEwus.h"

#include "QelSecret.h"
#include "QelText.h"
#include "dUzytkownicy.h"

namespace qel {

namespace {

std::string Sekcja(std::int64_t instalacja) { return "EWUS." + std::to_string(instalacja); }

} // namespace

std::vector<PozycjaInstalacji> InstalacjeZLoginemEwus(const std::vector<InstalacjaNFZ>& instalacje,
                                                      const TQelParamList& prawa, const TQelParamList& parametry)
{
    std::vector<PozycjaInstalacji> w;
    for (const InstalacjaNFZ& i : instalacje) {
        if (Trim(prawa.ReadAsString(Sekcja(i.Klucz), "USR", "")).empty())
            continue;
        const std::string oddzial = Trim(i.Oddzial);
        w.push_back({i.Klucz, oddzial + " : " + Trim(i.KodSwiadcz) + " (" +
                                  parametry.ReadAsString("OddzialyNFZ", oddzial, "") + ")"});
    }
    return w;
}

LoginEwus LoginGrupowyEwus(const TQelParamList& prawa, std::int64_t instalacja, const LoginEwus& otwarcia,
                           const std::function<SecretKey()>& klucz)
{
    if (instalacja <= 0)
        return otwarcia;
    const std::string sekcja = Sekcja(instalacja);
    LoginEwus w;
    w.usr = Trim(prawa.ReadAsString(sekcja, "USR", ""));
    if (w.usr.empty())
        return otwarcia;
    const std::string zapisane = prawa.ReadAsString(sekcja, "PSW", "");
    w.psw = RevealSecret(zapisane, kKolumnaHaselUslug, IsProtectedSecret(zapisane) && klucz ? klucz() : SecretKey{});
    return w;
}

} // namespace qel

#include "HarmonogramEwus.h"
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "dPacjenci.h"
#include "dSystem.h"

#include <map>

namespace qel {

namespace {

std::string Zapytanie(const WarunkiGrupowegoEwus& w, std::vector<Variant>& p)
{
    p.clear();
    const Variant dzis = Variant::FromDateTime(w.Dzis), jutro = Variant::FromDateTime(w.Dzis + 1);
    const std::string kolumny = "SELECT p.KLUCZ, p.PESEL, p.NAZWISKO, p.IMIE, p.UBEZPIECZYCIEL, p.DATAURODZENIA, "
                                "u.PESEL AS PESELUBEZP, zk.NAZWA AS NAZWAZAKLADU ";
    const std::string pacjent = " JOIN PACJENCI p ON p.KLUCZ = x.PACJENT LEFT JOIN PACJENCI u ON u.KLUCZ = "
                                "p.UBEZPIECZYCIEL ";
    const std::string bezOdpowiedzi = " AND NOT EXISTS (SELECT 1 FROM ODPOWIEDZI_EWUS o WHERE o.PACJENT = p.KLUCZ AND "
                                      "o.DATA_CWU >= ? AND o.DATA_CWU < ?)";
    const std::string nfz = " AND x.DOK_UBEZP_TYP_INSTYTUCJI IS NOT NULL AND x.DOK_UBEZP_TYP_INSTYTUCJI <> '' AND "
                            "x.DOK_UBEZP_TYP_INSTYTUCJI <> 'P' AND COALESCE(zk.BLOKADANFZ, '') <> 'T'";
    std::string sql;
    switch (w.Dzialanie) {
    case 0:
        sql = kolumny + "FROM ZLECENIA x" + pacjent + "LEFT JOIN ZAKLADY zk ON zk.KLUCZ = x.WYK_ZAKLAD " +
              "WHERE x.TYP IN ('B', 'G', 'A') AND x.NA_KIEDY >= ? AND x.NA_KIEDY < ?";
        p.push_back(dzis);
        p.push_back(jutro);
        if (w.TylkoNFZ)
            sql += " AND (x.UTWORZYL < 0 OR (1 = 1" + nfz + "))";
        if (w.Rejestracja > 0) {
            sql += " AND x.ZLC_ZAKLAD = ?";
            p.emplace_back(static_cast<std::int64_t>(w.Rejestracja));
        } else if (w.Rejestracja < 0)
            sql += " AND x.UTWORZYL < 0";
        break;
    case 1:
        sql = kolumny + "FROM RUCHPRZYCHODNI x" + pacjent + "LEFT JOIN ZAKLADY zk ON zk.KLUCZ = x.ZAKLAD " +
              "WHERE x.PRZ_DATA >= ? AND x.PRZ_DATA < ?";
        p.push_back(dzis);
        p.push_back(jutro);
        if (w.TylkoNFZ)
            sql += nfz;
        break;
    case 6:
        sql = kolumny + "FROM PACJENCIPORADNI x" + pacjent + "LEFT JOIN ZAKLADY zk ON zk.KLUCZ = x.ZAKLAD " +
              "WHERE x.ZAKLAD = ? AND x.REJESTRACJA < ? AND (x.KONIEC IS NULL OR x.KONIEC >= ?) AND "
              "p.DATAZGONU IS NULL";
        p.emplace_back(static_cast<std::int64_t>(w.Dozodor));
        p.push_back(jutro);
        p.push_back(jutro);
        break;
    default:
        throw Error("Funkcja jeszcze niedostępna");
    }
    if (w.Instalacja > 0 && w.Dzialanie != 6) {
        sql += " AND zk.INSTALACJA_NFZ = ?";
        p.emplace_back(static_cast<std::int64_t>(w.Instalacja));
    }
    sql += bezOdpowiedzi + " ORDER BY 3, 2";
    p.push_back(dzis);
    p.push_back(jutro);
    return sql;
}

} // namespace

TdmGrupowyEwus::TdmGrupowyEwus(TdmSystem& system) : system_(system)
{
    Wykaz.AddField("Pacjent", TFieldType::ftInteger);
    Wykaz.AddField("PESEL", TFieldType::ftString, 11);
    Wykaz.AddField("NazwImieBaza", TFieldType::ftString, 80);
    Wykaz.AddField("Status", TFieldType::ftString, 2);
    Wykaz.AddField("NazwImieEWUS", TFieldType::ftString, 80);
    Wykaz.AddField("Blad", TFieldType::ftString, 1);
    Wykaz.AddField("OpisStatusu", TFieldType::ftString, 70);
    Wykaz.AddField("Dane", TFieldType::ftMemo);
    Wykaz.AddField("Jednostki", TFieldType::ftString, 120);
    Wykaz.AddField("ozn_rec", TFieldType::ftString, 5);
    Wykaz.AddField("Pobyt", TFieldType::ftInteger);
    Wykaz.AddField("Zaklad", TFieldType::ftInteger);
    Wykaz.AddField("Wizyta", TFieldType::ftInteger);
    Wykaz.AddField("Prz_data", TFieldType::ftDateTime);
    Wykaz.AddField("Wyp_data", TFieldType::ftDateTime);
    Wykaz.AddField("EWUS_wartosc", TFieldType::ftString, 5);
    Wykaz.AddField("EWUS_numer", TFieldType::ftString, 30);
    Wykaz.AddField("EWUS_data_wyst", TFieldType::ftDateTime);
    Wykaz.AddField("EWUS_tytul_ubezp", TFieldType::ftString, 3);
    Wykaz.AddField("EWUS_osw_pdst", TFieldType::ftString, 1);
    Wykaz.AddField("SaUprawnienia", TFieldType::ftBoolean);
    Wykaz.AddField("Uwagi", TFieldType::ftString, 50);
    Wykaz.CreateDataSet();
}

std::vector<std::string> TdmGrupowyEwus::Wybierz(const WarunkiGrupowegoEwus& w)
{
    Wykaz.EmptyDataSet();
    std::vector<Variant> parametry;
    const std::string sql = Zapytanie(w, parametry);
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    q.QuickExecSQL(sql, {}, parametry);
    struct Wiersz {
        std::int64_t pacjent = 0;
        std::string pesel, nazwy, jednostki;
    };
    std::vector<Wiersz> wiersze;
    std::map<std::int64_t, std::size_t> gdzie;
    for (q.First(); !q.Eof(); q.Next()) {
        const std::int64_t pacjent = q.FieldByName("KLUCZ").AsInteger();
        auto [it, nowy] = gdzie.emplace(pacjent, wiersze.size());
        if (nowy) {
            Wiersz r;
            r.pacjent = pacjent;
            r.pesel = PeselDoWeryfikacji(TrimmedText(q, "PESEL"), q.FieldByName("UBEZPIECZYCIEL").AsInteger(),
                                         q.FieldByName("DATAURODZENIA").IsNull()
                                             ? 0
                                             : q.FieldByName("DATAURODZENIA").AsDateTime(),
                                         w.Dzis, TrimmedText(q, "PESELUBEZP"));
            r.nazwy = TranslateDOS852(TrimmedText(q, "NAZWISKO") + " " + TrimmedText(q, "IMIE"), false);
            wiersze.push_back(r);
        }
        Wiersz& r = wiersze[it->second];
        const std::string jednostka = TranslateDOS852(TrimmedText(q, "NAZWAZAKLADU"), false);
        if (!jednostka.empty() && (", " + r.jednostki + ", ").find(", " + jednostka + ", ") == std::string::npos)
            r.jednostki += (r.jednostki.empty() ? "" : ", ") + jednostka;
    }
    q.Close();
    std::vector<std::string> uwagi;
    for (const Wiersz& r : wiersze) {
        Wykaz.Append();
        Wykaz.FieldByName("Pacjent").SetAsInteger(r.pacjent);
        Wykaz.FieldByName("PESEL").SetAsString(r.pesel);
        Wykaz.FieldByName("NazwImieBaza").SetAsString(r.nazwy);
        Wykaz.FieldByName("Jednostki").SetAsString(LeftChars(r.jednostki, 120));
        Wykaz.FieldByName("Prz_data").SetAsDateTime(w.Dzis);
        if (r.pesel.empty()) {
            Wykaz.FieldByName("Blad").SetAsString("?");
            Wykaz.FieldByName("OpisStatusu").SetAsString("Brak Pesel");
            uwagi.push_back("- " + r.nazwy + " --> brak Pesel (" + r.jednostki + ")");
        }
        Wykaz.Post();
    }
    if (Wykaz.IsEmpty())
        throw Error("Brak danych");
    return uwagi;
}

std::vector<std::string> TdmGrupowyEwus::ZapiszOdpowiedzi(TdmPacjenci& pacjenci, TDateTime teraz)
{
    std::vector<std::string> uwagi;
    for (Wykaz.First(); !Wykaz.Eof(); Wykaz.Next()) {
        if (TrimmedText(Wykaz, "PESEL").empty())
            continue;
        const std::string status = TrimmedText(Wykaz, "Status");
        if (status != "11")
            uwagi.push_back("- " + TrimmedText(Wykaz, "PESEL") + " " + TrimmedText(Wykaz, "NazwImieBaza") + " --> " +
                            TrimmedText(Wykaz, "OpisStatusu") + " (" + TrimmedText(Wykaz, "Jednostki") + ")");
        if (status.empty())
            continue;
        pacjenci.SetKluczPacjenta(Wykaz.FieldByName("Pacjent").AsInteger());
        pacjenci.ZapiszEwus(status, TrimmedText(Wykaz, "ozn_rec"), Wykaz.FieldByName("Dane").AsString(), teraz);
    }
    return uwagi;
}

namespace {

constexpr const char* kSekcjaGrupowyEwus = "GrupowyEwus";

} // namespace

std::vector<std::pair<std::int64_t, std::string>> TdmGrupowyEwus::ZakladyGrupy(const std::string& grupa)
{
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    q.QuickExecSQL("SELECT KLUCZ, NAZWA FROM ZAKLADY WHERE GRUPA = ? AND COALESCE(AKTYWNY, 'T') <> 'N' ORDER BY NAZWA, "
                   "KLUCZ",
                   {}, {Variant(grupa)});
    std::vector<std::pair<std::int64_t, std::string>> w;
    for (q.First(); !q.Eof(); q.Next())
        w.emplace_back(q.FieldByName("KLUCZ").AsInteger(), TrimmedText(q, "NAZWA"));
    return w;
}

bool TdmGrupowyEwus::TylkoNFZ(std::int64_t zaklad)
{
    TQelClientDataSet q;
    q.SetProvider(&system_.GeneralProvider());
    DataSetField* f = q.QuickExecSQL("SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", "DANE", {Variant(zaklad)});
    const TQelParamList dane(f ? f->AsString() : std::string());
    return dane.ReadAsString(kSekcjaGrupowyEwus, "TylkoNFZ", "") == "T";
}

void TdmGrupowyEwus::ZapiszTylkoNFZ(std::int64_t zaklad, bool tylkoNFZ)
{
    system_.RunTransaction([&] {
        TQelClientDataSet q;
        q.SetProvider(&system_.GeneralProvider());
        DataSetField* f = q.QuickExecSQL("SELECT DANE FROM ZAKLADY WHERE KLUCZ = ?", "DANE", {Variant(zaklad)});
        TQelParamList dane(f ? f->AsString() : std::string());
        dane.WriteAsString(kSekcjaGrupowyEwus, "TylkoNFZ", tylkoNFZ ? "T" : "N");
        q.QuickExecSQL("UPDATE ZAKLADY SET DANE = ? WHERE KLUCZ = ?", {},
                       {Variant(dane.GetParamText()), Variant(zaklad)});
    });
}

} // namespace qel
