#include "PozycjeFakturyNFZ.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "UslugiFakturyNFZ.h"
#include "dSystem.h"

#include <map>

namespace qel {

using Lines = std::vector<std::string>;

struct PozycjeFakturyNFZ::Wiersz {
    std::int64_t produkt = 0, wyroznik = 0, zaklad = 0, swiadczenie = 0;
    std::string kodProd, nazwaProd, poprawnosc;
    double cena = 0, rCena = 0, punkty = 0, oplata = 0, wspolczynnik = 0;
};

namespace {

// A query of the routine's own, freed on every path.
class Zapytanie {
public:
    explicit Zapytanie(TdmSystem& system) : provider_(system)
    {
        q.SetProvider(&*provider_);
        q.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    }
    ~Zapytanie()
    {
        q.Close();
        q.SetProvider(nullptr);
    }
    TQelClientDataSet q;

private:
    ScopedProvider provider_;
};

double Liczba(TQelClientDataSet& q, const char* name)
{
    DataSetField* f = q.FindField(name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

std::int64_t Calkowita(TQelClientDataSet& q, const char* name)
{
    DataSetField* f = q.FindField(name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

std::string Tekst(TQelClientDataSet& q, const char* name)
{
    DataSetField* f = q.FindField(name);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

// The correctness codes and their reasons.
const std::map<std::string, std::string>& Przyczyny()
{
    static const std::map<std::string, std::string> p = {
        {"01", "wystornowane"},
        {"02", "negatywna weryfikacja"},
        {"03", "zmniejszenie limitu umowy"},
        {"04", "konieczność rozliczenia świadczenia o wyższym priorytecie"},
        {"05", "skrócenie okresu obowiązywania punktu umowy lub umowy"},
        {"06", "zmiana liczby punktów"},
        {"07", "zmiana podstawy finansowania"},
        {"08", "zmiana planu rozliczeniowego"},
        {"11", "nowa wersja sprawozdania"},
        {"12", "negatywna weryfikacja"},
        {"13", "zmiana współczynnika finansowania"},
        {"14", "blokada współczynnika finansowania"},
        {"15", "aneks do umowy"}};
    return p;
}

} // namespace

std::string PozycjeFakturyNFZ::ListaSzablonow(const std::vector<std::int64_t>& szablony)
{
    std::string out;
    for (std::int64_t s : szablony)
        out += (out.empty() ? "" : ", ") + IntToStr(s);
    // No template: a list that matches none.
    return out.empty() ? std::string("NULL") : out;
}

void PozycjeFakturyNFZ::NowaPozycja(const ParametryPozycjiNFZ& p, const Wiersz& w, const char* kapitacja)
{
    faktura_.NowaPozSpecyfikacji(0, true);
    TQelClientDataSet& s = faktura_.SpecyfikacjaFaktury();
    s.FieldByName("AUTOMAT").SetAsString("T");
    s.FieldByName("KAPITACJA_NFZ").SetAsString(kapitacja);
    s.FieldByName("SWW").SetAsString(p.Sww);
    s.FieldByName("TYPVAT").SetAsString(p.TypVat);
    s.FieldByName("JM").SetAsString(p.Jm);
    s.FieldByName("PRODUKT_UMOWY").SetAsInteger(w.produkt);
    s.FieldByName("WYROZNIK_NFZ").SetAsInteger(w.wyroznik);
    s.FieldByName("OPIS").SetAsString(w.kodProd + " (w. " + IntToStr(w.wyroznik) +
                                      "): " + TranslateDOS852(w.nazwaProd, false));
}

void PozycjeFakturyNFZ::PozycjeZeSwiadczen(const ParametryPozycjiNFZ& p)
{
    const std::string lista = "  R.szablon_rachunku IN (" + ListaSzablonow(p.Szablony) + ") AND";
    const Lines zRozliczen{"FROM", "  Rozliczenia_swiadczen R, Swiadczenia_pacjenta S, ", "  Produkty_kontraktu P, Produkty_umowy U ",
                           "WHERE", lista,
                           // The settlement row names the patient's service by its SWIADCZENIE.
                           "  S.klucz = R.swiadczenie AND P.klucz = R.produkt AND"};
    const std::string grupowanie = "GROUP BY U.produkt, P.kod_prod, P.nazwa_prod, S.wyroznik, S.zaklad, U.cena, R.cena ";
    const std::string miesiac = IntToStr(p.Miesiac);
    Lines sql;
    auto dolacz = [&sql](const Lines& l) { sql.insert(sql.end(), l.begin(), l.end()); };
    if (p.Rok < 2011 || p.Rok == 2012) {
        sql = {"SELECT", "  U.produkt, P.kod_prod, P.nazwa_prod, S.wyroznik, S.zaklad, U.cena, R.cena as RCena,",
               p.Rok == 2012 ? "  SUM(R.ilosc_rozl * S.punkty * CASE WHEN S.Punkty > 0 THEN 1 ELSE -1 END) as punkty,"
                             : "  SUM(R.ilosc_rozl * S.punkty) as punkty,",
               "  SUM(R.ilosc_rozl) as ilosc, SUM(S.oplata_pacjenta) as oplata_pacjenta "};
    } else {
        sql = {"SELECT", "  U.produkt, P.kod_prod, P.nazwa_prod, S.wyroznik, S.zaklad, U.cena, R.cena as RCena,",
               "  SUM(R.punkty_rozl) as punkty, SUM(S.oplata_pacjenta) as oplata_pacjenta "};
    }
    dolacz(zRozliczen);
    dolacz({"  U.produkt = R.produkt AND U.miesiac = :miesiac AND",
            "  U.wyroznik = S.wyroznik AND U.umowa = :umowa AND U.aneks = :aneks", grupowanie});

    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    std::vector<Wiersz> wiersze;
    auto czytaj = [&](const Lines& statement, const std::vector<Variant>& params, const char* zakladKolumna,
                      const char* wyroznikKolumna) {
        q.QuickExecSQL(statement, std::string(), params);
        for (q.First(); !q.Eof(); q.Next()) {
            Wiersz w;
            w.produkt = Calkowita(q, "PRODUKT");
            w.kodProd = Tekst(q, "KOD_PROD");
            w.nazwaProd = Tekst(q, "NAZWA_PROD");
            w.wyroznik = Calkowita(q, wyroznikKolumna);
            w.zaklad = Calkowita(q, zakladKolumna);
            w.cena = Liczba(q, "CENA");
            w.rCena = Liczba(q, "RCENA");
            w.punkty = Liczba(q, "PUNKTY");
            w.oplata = Liczba(q, "OPLATA_PACJENTA");
            wiersze.push_back(w);
        }
        q.Close();
    };
    czytaj(sql, {Variant(miesiac), Variant(p.Umowa), Variant(p.Aneks)}, "ZAKLAD", "WYROZNIK");
    if (wiersze.empty() && p.Rok >= 2013) {
        // No plan row of the settlement month: the annex's latest planned month.
        Lines zapas{"SELECT DISTINCT ", "  U.produkt, P.kod_prod, P.nazwa_prod, S.wyroznik, S.zaklad, U.cena, R.cena as RCena,",
                    "  SUM(R.punkty_rozl) as punkty, SUM(S.oplata_pacjenta) as oplata_pacjenta "};
        zapas.insert(zapas.end(), zRozliczen.begin(), zRozliczen.end());
        for (const char* l : {"  U.produkt = R.produkt AND ", "  U.wyroznik = S.wyroznik AND U.umowa = :umowa AND U.aneks = :aneks AND ",
                              "  U.miesiac = ", "    (SELECT MAX(UX.miesiac) FROM Produkty_umowy UX ",
                              "     WHERE UX.umowa = U.umowa AND UX.aneks = U.aneks AND ",
                              "     UX.wyroznik = U.wyroznik AND UX.produkt = U.produkt)"})
            zapas.emplace_back(l);
        zapas.push_back(grupowanie);
        czytaj(zapas, {Variant(p.Umowa), Variant(p.Aneks)}, "ZAKLAD", "WYROZNIK");
    }
    // The simplified settlement of the same templates.
    czytaj(Lines{"SELECT", "  U.produkt, P.kod_prod, P.nazwa_prod, R.wyroznik, KP.zaklad, U.cena, R.cena as RCena, ",
                 "  SUM(R.punkty_rozl) as punkty, 0 as oplata_pacjenta ", "FROM", "  Rozliczenia_SIMP R,  ",
                 "  Produkty_kontraktu P, Produkty_umowy U, Komorki_produktu KP ", "WHERE", lista,
                 "  P.klucz = R.produkt AND KP.produkt_umowy = U.klucz AND ",
                 "  U.produkt = R.produkt AND U.miesiac = :miesiac AND",
                 "  U.wyroznik = R.wyroznik AND U.umowa = :umowa AND U.aneks = :aneks",
                 "GROUP BY U.produkt, P.kod_prod, P.nazwa_prod, R.wyroznik, KP.zaklad, U.cena, R.cena "},
          {Variant(miesiac), Variant(p.Umowa), Variant(p.Aneks)}, "ZAKLAD", "WYROZNIK");

    for (const Wiersz& w : wiersze) {
        NowaPozycja(p, w, "N");
        TQelClientDataSet& s = faktura_.SpecyfikacjaFaktury();
        s.FieldByName("ZAKLAD").SetAsInteger(w.zaklad);
        faktura_.SetLiczeniePozycji(true);
        s.FieldByName("ILOSC").SetAsFloat(RoundValue(4, w.punkty));
        s.FieldByName("CENA").SetAsFloat(RoundValue(4, w.rCena != 0 ? w.rCena : w.cena));
        s.FieldByName("DOPLATA_PACJ").SetAsFloat(w.oplata);
        faktura_.SpecyfikacjaFakturyZapisz();
    }
}

void PozycjeFakturyNFZ::PozycjeZliczane(const ParametryPozycjiNFZ& p, const Lines& sql, const char* kapitacja,
                                        bool zPoprawnoscia)
{
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    q.QuickExecSQL(sql, std::string(), {Variant(IntToStr(p.Miesiac)), Variant(p.Umowa), Variant(p.Aneks)});
    std::vector<Wiersz> wiersze;
    for (q.First(); !q.Eof(); q.Next()) {
        Wiersz w;
        w.produkt = Calkowita(q, "PRODUKT");
        w.swiadczenie = Calkowita(q, "SWIADCZENIE");
        w.kodProd = Tekst(q, "KOD_PROD");
        w.nazwaProd = Tekst(q, "NAZWA_PROD");
        w.wyroznik = Calkowita(q, "WYROZNIK");
        w.cena = Liczba(q, "CENA");
        w.wspolczynnik = Liczba(q, "WSP_KORYGUJACY");
        w.punkty = Liczba(q, "PUNKTY");
        w.poprawnosc = zPoprawnoscia ? Tekst(q, "POPRAWNOSC") : std::string("00");
        wiersze.push_back(w);
    }
    q.Close();
    // Lines just made are edited without a question.
    faktura_.SetTworzenieSpecyfikacjiNFZ(true);
    try {
        const Wiersz* poprzedni = nullptr;
        for (const Wiersz& w : wiersze) {
            TQelClientDataSet& s = faktura_.SpecyfikacjaFaktury();
            if (poprzedni && poprzedni->produkt == w.produkt && poprzedni->wyroznik == w.wyroznik &&
                poprzedni->swiadczenie == w.swiadczenie) {
                s.Edit();
                faktura_.SetLiczeniePozycji(true);
            } else {
                NowaPozycja(p, w, kapitacja);
                s.FieldByName("SWIADCZENIE").SetAsInteger(w.swiadczenie);
                s.FieldByName("DOPLATA_PACJ").SetAsFloat(0);
                faktura_.SetLiczeniePozycji(true);
                s.FieldByName("ILOSC").SetAsFloat(0);
                s.FieldByName("WAGA_NFZ").SetAsFloat(0);
            }
            const double ilosc = s.FieldByName("ILOSC").AsFloat();
            s.FieldByName("WAGA_NFZ").SetAsFloat(w.wspolczynnik);
            s.FieldByName("ILOSC").SetAsFloat(RoundValue(4, w.poprawnosc == "00" ? ilosc + w.punkty : ilosc - w.punkty));
            s.FieldByName("CENA").SetAsFloat(RoundValue(4, w.cena));
            faktura_.SpecyfikacjaFakturyZapisz();
            poprzedni = &w;
        }
    } catch (...) {
        faktura_.SetTworzenieSpecyfikacjiNFZ(false);
        throw;
    }
    faktura_.SetTworzenieSpecyfikacjiNFZ(false);
}

void PozycjeFakturyNFZ::PozycjeZDeklaracji(const ParametryPozycjiNFZ& p)
{
    PozycjeZliczane(p,
                    Lines{"SELECT", "  U.produkt, R.swiadczenie, P.kod_prod, P.nazwa_prod, R.wyroznik, U.cena, ",
                          "  R.wsp_korygujacy, COUNT(R.deklaracja) as punkty, R.poprawnosc ", "FROM",
                          "  Rozliczenia_deklaracji R, Swiadczenia S, ", "  Produkty_kontraktu P, Produkty_umowy U ",
                          "WHERE", "  R.szablon_rachunku IN (" + ListaSzablonow(p.Szablony) + ") AND",
                          "  S.klucz = R.swiadczenie AND P.klucz = R.produkt AND ",
                          "  U.produkt = R.produkt AND U.miesiac = :miesiac AND",
                          "  U.wyroznik = R.wyroznik AND U.umowa = :umowa AND U.aneks = :aneks",
                          "GROUP BY U.produkt, P.kod_prod, P.nazwa_prod, R.swiadczenie, ",
                          "  R.wsp_korygujacy, R.wyroznik, U.cena, R.poprawnosc"},
                    "T", true);
}

void PozycjeFakturyNFZ::PozycjeTransportuPOZ(const ParametryPozycjiNFZ& p)
{
    PozycjeZliczane(p,
                    Lines{"SELECT", "  U.produkt, R.swiadczenie, P.kod_prod, P.nazwa_prod, R.wyroznik, U.cena, ",
                          "  R.wsp_korygujacy, SUM(R.ilosc) as punkty ", "FROM",
                          "  Rozliczenia_transportu_poz R, Swiadczenia S, ", "  Produkty_kontraktu P, Produkty_umowy U ",
                          "WHERE", "  R.szablon_rachunku IN (" + ListaSzablonow(p.Szablony) + ") AND",
                          "  S.klucz = R.swiadczenie AND P.klucz = R.produkt AND ",
                          "  U.produkt = R.produkt AND U.miesiac = :miesiac AND",
                          "  U.wyroznik = R.wyroznik AND U.umowa = :umowa AND U.aneks = :aneks",
                          "GROUP BY U.produkt, P.kod_prod, P.nazwa_prod, R.swiadczenie, ",
                          "  R.wsp_korygujacy, R.wyroznik, U.cena"},
                    "P", false);
}

std::string PozycjeFakturyNFZ::PrzyczynyKorekty(std::int64_t szablon, const std::string& rodzaj)
{
    const char* tabela = rodzaj == "S" ? "Rozliczenia_swiadczen" : rodzaj == "D" ? "Rozliczenia_deklaracji" : nullptr;
    if (!tabela)
        return {};
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    q.QuickExecSQL(Lines{std::string("SELECT DISTINCT poprawnosc FROM ") + tabela + " ",
                         "WHERE szablon_rachunku = :s"},
                   std::string(), {Variant(szablon)});
    std::string wynik;
    for (q.First(); !q.Eof(); q.Next()) {
        const auto p = Przyczyny().find(Tekst(q, "POPRAWNOSC"));
        if (p != Przyczyny().end())
            AppendWithSeparator(wynik, "; ", p->second, 0);
    }
    q.Close();
    return wynik;
}

} // namespace qel
