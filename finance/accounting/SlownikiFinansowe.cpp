#include "SlownikiFinansowe.h"

#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelProgram.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "ZapytanieSlownika.h"

#include <functional>
#include <memory>
#include <vector>

namespace qel {

namespace {

constexpr const char* kKoniec = "\r\n";

// The routines' query.
class Zapytanie : public ZapytanieSlownika {
public:
    explicit Zapytanie(TQelClientDataSet* q) : ZapytanieSlownika(q, "SlownikiFinansowe") {}
};

// A code belongs to a list when it is not empty and occurs in its text.
bool NaLiscie(const std::string& kod, const char* lista)
{
    return !kod.empty() && std::string(lista).find(kod) != std::string::npos;
}

Variant Dzien(TDateTime d) { return Variant::FromDateTime(DateOf(d)); }

} // namespace

std::string ListaSlownikowPlacowych()
{
    return "TypyDyzurow;EwidencjaPomocnicza;TabliceWyrazen;RodzajeNieobecnosci;RodzajeUmow;ListyPlac;"
           "ListyPlacOstWersje;UrlopyChorobyDoLiczenia;PracaNieobecnosc;KodyNieobecnosci;KodyDlaRodzajuNieobecnosci;"
           "PraceEtatowe;RodzajeBadanLekarskich;RodzajeKursow;GrafikiPracy;RodzajePotracen;KodyPotracen;"
           "RodzajeDodatkow;RodzajeDodatkow1;KodyDodatkow;RodzajeStazowego;DefiniowaneDaneAngazy;"
           "DefiniowaneDaneWyplat;WykazParametrowPlacowych;DefiniowaneDaneKartyPracy;GrupyStanowisk;"
           "StanowiskaPracownicze;FunkcjePracownicze;TypyDokumentowKadrowych;Osiedla;Nieruchomosci;Budowle;"
           "Inne_oplaty_czynszu;PodstawoweRejestryRozliczeniowe;PelneRejestryRozliczeniowe;Czynsze_rozliczenia;"
           "Czynsze_rozliczenia_rodzaj;RodzajeDokumentowRozliczeniowych;RodzajePojemnikowNaSmieci";
}

void InstalujSlownikiGenerowane(TQelProgram& Program)
{
    Program.GeneratedYearDictionaries = [&Program](Connection& database, int rok) {
        TQelSqlProvider provider(database);
        TQelClientDataSet q;
        q.Name = "SlownikiGenerowane";
        q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        q.SetProvider(&provider);
        std::string tekst = SlownikUmowNFZ(rok, Program.ProgramParams(), &q);
        q.SetProvider(nullptr);
        return tekst;
    };
}

std::string SlownikUmowNFZ(int Rok, const TQelParamList& ProgramParams, TQelClientDataSet* Query)
{
    struct Umowa {
        std::string klucz, aneks, numer, rodzaj, opis;
    };
    Zapytanie q(Query);
    auto czytaj = [&](const std::string& sql) {
        std::vector<Umowa> out;
        q.Wiersze(sql, {Variant(Rok)}, [&](TQelClientDataSet& d) {
            Umowa u{TrimmedText(d, "KLUCZ"), TrimmedText(d, "ANEKS"), TrimmedText(d, "NUMER"), TrimmedText(d, "RODZAJ_SWIADCZENIA"), {}};
            u.opis = ProgramParams.ReadAsString("RodzajeUmowNFZ", u.rodzaj, "");
            out.push_back(std::move(u));
        });
        return out;
    };
    const std::vector<Umowa> wszystkie = czytaj("SELECT U.* FROM Umowy_NFZ U WHERE U.Rok = ? ORDER BY U.numer, U.aneks");
    const std::vector<Umowa> ostatnie =
        czytaj("SELECT U.* FROM Umowy_NFZ U WHERE U.Rok = ? AND U.aneks = (SELECT MAX(X.aneks) FROM Umowy_NFZ X "
               "WHERE X.numer = U.numer AND X.Rok = U.Rok) ORDER BY U.numer, U.aneks");
    std::string out;
    auto sekcja = [&](const char* nazwa, const std::vector<Umowa>& umowy, const char* rodzaje) {
        out += std::string("[") + nazwa + "]" + kKoniec;
        for (const Umowa& u : umowy)
            if (!rodzaje || NaLiscie(u.rodzaj, rodzaje))
                out += u.klucz + ";" + u.aneks + "=" + u.numer + "." + u.aneks + " : " + u.opis + kKoniec;
    };
    sekcja("UmowyNFZ", wszystkie, nullptr);
    sekcja("OstatnieUmowyNFZ", ostatnie, nullptr);
    out += std::string("[UmowyNFZ_bez_aneksu]") + kKoniec;
    for (const Umowa& u : ostatnie)
        out += u.klucz + "=" + u.numer + " : " + u.opis + kKoniec;
    constexpr const char* kPoz = "01;02;05;07;10;13";
    constexpr const char* kSzp = "03;04;06;09;14;15";
    sekcja("UmowyNFZ_POZ", wszystkie, kPoz);
    sekcja("OstatnieUmowyNFZ_POZ", ostatnie, kPoz);
    sekcja("UmowyNFZ_POZ_01", wszystkie, "01");
    sekcja("OstatnieUmowyNFZ_POZ_01", ostatnie, "01");
    sekcja("UmowyNFZ_SZP", wszystkie, kSzp);
    sekcja("OstatnieUmowyNFZ_SZP", ostatnie, kSzp);
    return out;
}

std::string UmowyNFZZProduktem(TQelClientDataSet& Query, int Rok, int Miesiac, std::int64_t Produkt)
{
    std::string sql = "SELECT U.Klucz, U.Numer, U.Aneks, U.Rodzaj_swiadczenia FROM Umowy_nfz U WHERE U.rok = ? AND ";
    std::vector<Variant> params{Variant(Rok)};
    if (Produkt <= 0) {
        sql += "COALESCE(U.aneks, 0) = (SELECT MAX(COALESCE(U2.aneks, 0)) FROM Umowy_nfz U2 WHERE U2.rok = U.rok AND "
               "U2.numer = U.numer) ";
    } else {
        // The contract-month rows name the product by its catalogue key.
        const Variant produkt(Produkt);
        const char* zProduktem = "EXISTS (SELECT 1 FROM Produkty_umowy PU WHERE PU.umowa = %U%.klucz AND "
                                 "PU.aneks = %U%.aneks AND PU.produkt = ? AND PU.miesiac = ?)";
        auto warunek = [&](const std::string& alias) {
            std::string w = zProduktem;
            for (std::size_t p; (p = w.find("%U%")) != std::string::npos;)
                w.replace(p, 3, alias);
            return w;
        };
        sql += warunek("U") + " AND U.aneks = (SELECT MAX(U2.aneks) FROM Umowy_nfz U2 WHERE U2.rok = U.rok AND "
                              "U2.numer = U.numer AND " + warunek("U2") + ") ";
        params.insert(params.end(), {produkt, Variant(Miesiac), produkt, Variant(Miesiac)});
    }
    sql += "ORDER BY U.numer, U.aneks";
    Query.QuickExecSQL(sql, {}, params);
    std::string out;
    for (Query.First(); !Query.Eof(); Query.Next()) {
        out += IntToStr(Query.Fields(0).AsInteger()) + "=" + Trim(Query.Fields(1).AsString()) + "." +
               IntToStr(Query.Fields(2).AsInteger()) + " : " + Trim(Query.Fields(3).AsString()) + kKoniec;
    }
    Query.Close();
    return out;
}

std::string SlownikInstalacjiNFZ(bool ZWszystkimi, const TQelParamList& ProgramParams,
                                 const TQelParamList& ProgramVariables, TQelClientDataSet* Query)
{
    Zapytanie q(Query);
    const std::int64_t firma = StrToIntDef(Trim(ProgramVariables.ReadAsString("Firma", "Klucz", "0")), 0);
    std::string kodFirmy;
    q.Wiersze("SELECT KOD_SWIADCZ FROM Firmy WHERE klucz = ?", {Variant(firma)},
              [&](TQelClientDataSet& d) { kodFirmy = TrimmedText(d, "KOD_SWIADCZ"); });
    std::string out = ZWszystkimi ? std::string(" =Wszystkie instalacje") + kKoniec : std::string();
    bool sa = false;
    q.Wiersze("SELECT klucz, numer, oddzial, kod_swiadcz FROM Instalacje_NFZ ORDER BY oddzial, numer", {},
              [&](TQelClientDataSet& d) {
                  sa = true;
                  const std::string oddzial = TrimmedText(d, "ODDZIAL");
                  const std::string kod = TrimmedText(d, "KOD_SWIADCZ");
                  out += TrimmedText(d, "KLUCZ") + "=" + oddzial + " " + ProgramParams.ReadAsString("OddzialyNFZ", oddzial, "") +
                         ": " + (kod.empty() ? kodFirmy : kod) + "; instalacja: " + TrimmedText(d, "NUMER") + kKoniec;
              });
    if (!sa) {
        const std::string oddzial = ProgramVariables.ReadAsString("Domyslne", "KCh", "");
        out += "0=" + oddzial + " " + ProgramParams.ReadAsString("OddzialyNFZ", oddzial, "") + ": " + kodFirmy +
               "; instalacja: " + ProgramVariables.ReadAsString("Firma", "InstalacjaRUM", "") + kKoniec;
    }
    return out;
}

std::string OpisInstalacjiNFZ(std::int64_t Instalacja, const TQelParamList& ProgramParams, TQelClientDataSet* Query)
{
    if (Instalacja <= 0)
        return {};
    Zapytanie q(Query);
    std::string kod, oddzial;
    q.Wiersze("SELECT oddzial, kod_swiadcz FROM Instalacje_NFZ WHERE klucz = ?", {Variant(Instalacja)},
              [&](TQelClientDataSet& d) {
                  oddzial = TrimmedText(d, "ODDZIAL");
                  kod = TrimmedText(d, "KOD_SWIADCZ");
              });
    return kod + " : " + (oddzial.empty() ? std::string() : ProgramParams.ReadAsString("OddzialyNFZ", oddzial, ""));
}

std::string SlownikCennikowPodmiotu(const std::string& Typy, std::int64_t Podmiot, TQelClientDataSet* Query)
{
    std::string sql = "SELECT klucz, nazwa FROM CennikiSprzedazy WHERE ";
    std::vector<Variant> p;
    if (Podmiot < 1) {
        sql += "(Podmiot_finansowy IS NULL OR Podmiot_finansowy = 0)";
    } else {
        sql += "Podmiot_finansowy = ?";
        p.emplace_back(Podmiot);
    }
    std::string typy;
    for (const std::string& t : SplitString(Typy, ";"))
        if (!Trim(t).empty()) {
            typy += typy.empty() ? "?" : ", ?";
            p.emplace_back(Trim(t));
        }
    if (!typy.empty())
        sql += " AND Typ IN (" + typy + ")";
    sql += " ORDER BY nazwa";
    Zapytanie q(Query);
    std::string out;
    q.Wiersze(sql, p, [&](TQelClientDataSet& d) { out += TrimmedText(d, "KLUCZ") + "=" + TrimmedText(d, "NAZWA") + kKoniec; });
    return out;
}

std::string SlownikCenCennika(std::int64_t Cennik, TQelClientDataSet* Query)
{
    Zapytanie q(Query);
    std::string out;
    q.Wiersze("SELECT klucz, nazwa FROM CenySprzedazy WHERE cennik = ? ORDER BY nazwa", {Variant(Cennik)},
              [&](TQelClientDataSet& d) { out += TrimmedText(d, "KLUCZ") + "=" + TrimmedText(d, "NAZWA") + kKoniec; });
    return out;
}

std::string SlownikPakietowFirmy(std::int64_t Firma, bool ZFirmaWKluczu, TDateTime Data, TQelClientDataSet* Query)
{
    if (Firma <= 0)
        return {};
    Zapytanie q(Query);
    std::string out;
    q.Wiersze("SELECT PU.Ident, PU.Nazwa FROM PakietyUmowy PU, UmowyStale US WHERE PU.umowa = US.Klucz AND "
              "PU.wersja = US.Wersja AND US.Firma = ? AND US.Data_pocz <= ? AND (US.Data_kon IS NULL OR "
              "US.Data_kon >= ?) ORDER BY PU.Ident",
              {Variant(Firma), Dzien(Data), Dzien(Data)}, [&](TQelClientDataSet& d) {
                  const std::string ident = TrimmedText(d, "IDENT");
                  out += ident + (ZFirmaWKluczu ? "|" + IntToStr(Firma) : std::string()) + "=" + ident + " : " +
                         TrimmedText(d, "NAZWA") + kKoniec;
              });
    return out;
}

std::string SlownikPakietowPacjenta(std::int64_t Pacjent, TDateTime Data, TQelClientDataSet* Query)
{
    if (Pacjent <= 0)
        return {};
    Zapytanie q(Query);
    std::string out;
    q.Wiersze("SELECT PU.Ident, PU.Nazwa, PP.Firma FROM PakietyPacjentow PP, PakietyUmowy PU, UmowyStale US "
              "WHERE PP.Pacjent = ? AND PP.Data_od <= ? AND (PP.Data_do IS NULL OR PP.Data_do >= ?) AND "
              "PU.umowa = US.Klucz AND PU.wersja = US.Wersja AND US.Firma = PP.firma AND PU.Ident = PP.Pakiet AND "
              "US.Data_pocz <= ? AND (US.Data_kon IS NULL OR US.Data_kon >= ?) ORDER BY PU.Ident",
              {Variant(Pacjent), Dzien(Data), Dzien(Data), Dzien(Data), Dzien(Data)}, [&](TQelClientDataSet& d) {
                  const std::string ident = TrimmedText(d, "IDENT");
                  out += ident + "|" + TrimmedText(d, "FIRMA") + "=" + ident + " : " + TrimmedText(d, "NAZWA") + kKoniec;
              });
    return out;
}

} // namespace qel
