/*
 * Turns settled services, declarations, transports, flat-rate products, planned limits and stored
 * settlement messages into lines of the current invoice. A builder copies the rows it needs out of
 * its query and closes it, opens a line through faktura_, fills the specification dataset and
 * saves the line. Line calculation is switched on before the quantity is written. Supplementary
 * lines are built from a limits table that WczytajLimityProduktow has to fill beforehand with the
 * plan of each unit and the part already billed. Query and conversion errors reach the caller.
 */
#include "PozycjeFakturyNFZ.h"

#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "UslugiFakturyNFZ.h"
#include "dSystem.h"
#include "rdz.h"

#include <algorithm>
#include <map>

namespace qel {

using Lines = std::vector<std::string>;

// One result row, held in memory while the lines are made. Each source fills only part of it:
// services set zaklad, rCena and oplata, counted settlements set swiadczenie, wspolczynnik and
// poprawnosc, and the rest stays 0 or empty. In punkty a service row has points, but a counted row
// has a number of declarations or a quantity of transports.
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
        // Members are destroyed in reverse order of declaration, so provider_ goes before q. The
        // dataset must be closed and detached here, or it would still point at a provider that no
        // longer exists.
        q.Close();
        q.SetProvider(nullptr);
    }
    TQelClientDataSet q;

private:
    ScopedProvider provider_;
};

// The correctness codes and their reasons.
const std::map<std::string, std::string>& Przyczyny()
{
    // The keys are text because the settlement tables' codes are looked up as trimmed text, where
    // "01" and "1" differ.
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

// Makes the text for an SQL IN list: templates 7 and 9 give "7, 9". For no templates IN (NULL) is
// valid SQL that is true for no row, while empty parentheses would be a syntax error. The values
// are integers, so they can be joined into the statement as they are.
std::string PozycjeFakturyNFZ::ListaSzablonow(const std::vector<std::int64_t>& szablony)
{
    std::string out;
    for (std::int64_t s : szablony)
        out += (out.empty() ? "" : ", ") + IntToStr(s);
    // No template: a list that matches none.
    return out.empty() ? std::string("NULL") : out;
}

// Opens a new line and fills what the generated kinds share, but does not save it. The caller
// still has to set quantity and price and then call SpecyfikacjaFakturyZapisz. The product goes
// into PRODUKT_UMOWY, the field by which WczytajLimityProduktow later sums what was billed.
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
    // Code A1 with distinguisher 2 gives "A1 (w. 2): " and the product's name, the same form that
    // the limits table uses for its Opis.
    s.FieldByName("OPIS").SetAsString(w.kodProd + " (w. " + IntToStr(w.wyroznik) +
                                      "): " + TranslateDOS852(w.nazwaProd, false));
}

// Collects rows from the ordinary settlement and then from the simplified one, and makes one
// invoice line of each row. Nothing is merged between the two sources, so a product present in
// both gets separate lines.
void PozycjeFakturyNFZ::PozycjeZeSwiadczen(const ParametryPozycjiNFZ& p)
{
    const std::string lista = "  R.szablon_rachunku IN (" + ListaSzablonow(p.Szablony) + ") AND";
    const Lines zRozliczen{"FROM", "  Rozliczenia_swiadczen R, Swiadczenia_pacjenta S, ", "  Produkty_kontraktu P, Produkty_umowy U ",
                           "WHERE", lista,
                           // The settlement row names the patient's service by its SWIADCZENIE.
                           "  S.klucz = R.swiadczenie AND P.klucz = R.produkt AND"};
    // Unit and both prices are part of the grouping, so a product settled at two prices, or for
    // two units, gives two lines.
    const std::string grupowanie = "GROUP BY U.produkt, P.kod_prod, P.nazwa_prod, S.wyroznik, S.zaklad, U.cena, R.cena ";
    const std::string miesiac = IntToStr(p.Miesiac);
    Lines sql;
    auto dolacz = [&sql](const Lines& l) { sql.insert(sql.end(), l.begin(), l.end()); };
    // In these years the points are computed from the settled quantity and the service's points;
    // 2011 and the years from 2013 sum the settled points directly. The CASE of 2012 takes the
    // service's points as positive, so the quantity alone decides the sign: quantity -1 with -5
    // points adds -5 in 2012, but +5 in 2010.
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
    // Runs one statement and appends its rows to wiersze, so the calls add up. The parameter
    // values must stand in the order in which their markers occur in the statement.
    auto czytaj = [&](const Lines& statement, const std::vector<Variant>& params, const char* zakladKolumna,
                      const char* wyroznikKolumna) {
        q.QuickExecSQL(statement, std::string(), params);
        for (q.First(); !q.Eof(); q.Next()) {
            Wiersz w;
            w.produkt = FieldInt(q, "PRODUKT");
            w.kodProd = TrimmedText(q, "KOD_PROD");
            w.nazwaProd = TrimmedText(q, "NAZWA_PROD");
            w.wyroznik = FieldInt(q, wyroznikKolumna);
            w.zaklad = FieldInt(q, zakladKolumna);
            w.cena = FieldNumber(q, "CENA");
            w.rCena = FieldNumber(q, "RCENA");
            w.punkty = FieldNumber(q, "PUNKTY");
            w.oplata = FieldNumber(q, "OPLATA_PACJENTA");
            wiersze.push_back(w);
        }
        q.Close();
    };
    czytaj(sql, {Variant(miesiac), Variant(p.Umowa), Variant(p.Aneks)}, "ZAKLAD", "WYROZNIK");
    // This test has to come before the simplified settlement is read: rows from there would make
    // wiersze non-empty and suppress the fallback.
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
        // The month comes from the subquery here, so only contract and annex are passed. If the
        // plan ends in month 10, a settlement of month 12 takes the price of month 10.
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

    // The lines are made only after all the queries are closed, in the order read: ordinary rows
    // first, simplified ones after them.
    for (const Wiersz& w : wiersze) {
        NowaPozycja(p, w, "N");
        TQelClientDataSet& s = faktura_.SpecyfikacjaFaktury();
        s.FieldByName("ZAKLAD").SetAsInteger(w.zaklad);
        // Calculation is on before quantity and price are written, because the line's amounts come
        // from these two fields.
        faktura_.SetLiczeniePozycji(true);
        s.FieldByName("ILOSC").SetAsFloat(RoundValue(4, w.punkty));
        // The price stored with the settlement wins, and the plan's price is used only when that
        // one is 0: settled 0 and planned 9.5 give 9.5, settled 9.2 gives 9.2.
        s.FieldByName("CENA").SetAsFloat(RoundValue(4, w.rCena != 0 ? w.rCena : w.cena));
        s.FieldByName("DOPLATA_PACJ").SetAsFloat(w.oplata);
        faktura_.SpecyfikacjaFakturyZapisz();
    }
}

// Shared by declarations and transport. The statement must take month, contract and annex in that
// order and return the columns read below; POPRAWNOSC is needed only with zPoprawnoscia. Without
// it each row counts as "00", so its quantity is added. Rows of the same product, distinguisher
// and service that follow each other end up in one invoice line.
void PozycjeFakturyNFZ::PozycjeZliczane(const ParametryPozycjiNFZ& p, const Lines& sql, const char* kapitacja,
                                        bool zPoprawnoscia)
{
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    q.QuickExecSQL(sql, std::string(), {Variant(IntToStr(p.Miesiac)), Variant(p.Umowa), Variant(p.Aneks)});
    std::vector<Wiersz> wiersze;
    for (q.First(); !q.Eof(); q.Next()) {
        Wiersz w;
        w.produkt = FieldInt(q, "PRODUKT");
        w.swiadczenie = FieldInt(q, "SWIADCZENIE");
        w.kodProd = TrimmedText(q, "KOD_PROD");
        w.nazwaProd = TrimmedText(q, "NAZWA_PROD");
        w.wyroznik = FieldInt(q, "WYROZNIK");
        w.cena = FieldNumber(q, "CENA");
        w.wspolczynnik = FieldNumber(q, "WSP_KORYGUJACY");
        w.punkty = FieldNumber(q, "PUNKTY");
        w.poprawnosc = zPoprawnoscia ? TrimmedText(q, "POPRAWNOSC") : std::string("00");
        wiersze.push_back(w);
    }
    q.Close();
    // Lines just made are edited without a question.
    faktura_.SetTworzenieSpecyfikacjiNFZ(true);
    try {
        // Points into wiersze, which must not grow or shrink while the loop runs.
        const Wiersz* poprzedni = nullptr;
        for (const Wiersz& w : wiersze) {
            TQelClientDataSet& s = faktura_.SpecyfikacjaFaktury();
            // A row is compared only with the one just before it. Price and coefficient are not
            // compared, so a merged line ends with those of its last row.
            if (poprzedni && poprzedni->produkt == w.produkt && poprzedni->wyroznik == w.wyroznik &&
                poprzedni->swiadczenie == w.swiadczenie) {
                // Edit takes the dataset's current record, which has to be the line saved in the
                // previous turn. Nothing may move the cursor between that save and this point.
                s.Edit();
                faktura_.SetLiczeniePozycji(true);
            } else {
                NowaPozycja(p, w, kapitacja);
                s.FieldByName("SWIADCZENIE").SetAsInteger(w.swiadczenie);
                s.FieldByName("DOPLATA_PACJ").SetAsFloat(0);
                faktura_.SetLiczeniePozycji(true);
                // The quantity starts from an explicit 0, since the common code below reads it
                // back and adds to it.
                s.FieldByName("ILOSC").SetAsFloat(0);
                s.FieldByName("WAGA_NFZ").SetAsFloat(0);
            }
            const double ilosc = s.FieldByName("ILOSC").AsFloat();
            s.FieldByName("WAGA_NFZ").SetAsFloat(w.wspolczynnik);
            // Code "00" adds and every other code subtracts: rows of 120 with "00" and 3 with "11"
            // leave 117. A row with another code that starts a line makes its quantity negative.
            s.FieldByName("ILOSC").SetAsFloat(RoundValue(4, w.poprawnosc == "00" ? ilosc + w.punkty : ilosc - w.punkty));
            s.FieldByName("CENA").SetAsFloat(RoundValue(4, w.cena));
            faktura_.SpecyfikacjaFakturyZapisz();
            poprzedni = &w;
        }
    } catch (...) {
        // The switch belongs to the invoice form and outlives this call, so it is put back before
        // the error goes on.
        faktura_.SetTworzenieSpecyfikacjiNFZ(false);
        throw;
    }
    faktura_.SetTworzenieSpecyfikacjiNFZ(false);
}

// Each declaration counts as one unit, so the quantity is a number of declarations. Correctness is
// in the grouping, which returns accepted and withdrawn declarations as separate rows for
// PozycjeZliczane to net. The lines are marked "T".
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

// The quantity is the sum of the settled transports and no correctness code is read, so every row
// is added. The lines are marked "P".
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

// Returns the reasons for the codes found under the template, joined with "; ". Only kinds "S" and
// "D" have a table to look in; another kind gives an empty text without a query. The table name is
// joined into the statement, so it must stay one of these two literals.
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
        // A code outside the table, such as "00", adds nothing to the text.
        const auto p = Przyczyny().find(TrimmedText(q, "POPRAWNOSC"));
        if (p != Przyczyny().end())
            AppendWithSeparator(wynik, "; ", p->second, 0);
    }
    q.Close();
    return wynik;
}


// Finds the key of a unit by its symbol. An unknown symbol gives 0, which the callers take as "no
// unit" and then leave ZAKLAD unset.
std::int64_t PozycjeFakturyNFZ::ZakladSymbolu(const std::string& symbol)
{
    Zapytanie z(system_);
    z.q.QuickExecSQL("SELECT klucz FROM Zaklady WHERE symbol = :s", std::string(), {Variant(symbol)});
    const std::int64_t zaklad = z.q.IsEmpty() ? 0 : FieldInt(z.q, "KLUCZ");
    z.q.Close();
    return zaklad;
}

// Bills flat-rate products with a non-zero price straight from the month's plan, without any
// settlement rows. The first half of the union gives a row per unit with that unit's quantity. The
// second half takes the products that have no units, with the plan's own quantity and unit 0. Both
// halves must keep their columns in the same order, because UNION and ORDER BY go by position.
void PozycjeFakturyNFZ::PozycjeRyczaltowe(const ParametryPozycjiNFZ& p)
{
    const Lines sql{"SELECT U.produkt, P.kod_prod, P.nazwa_prod, K.zaklad, U.cena, P.wyroznik, K.ilosc, P.zaklad as SymbolZakladu ",
                    "FROM Produkty_kontraktu P, Produkty_umowy U, Komorki_produktu K ",
                    "WHERE",
                    "  U.produkt = P.klucz AND U.miesiac = :mies AND U.umowa = :umowa AND U.aneks = :aneks AND",
                    "  P.ryczalt = 'R' AND K.produkt_umowy = U.klucz ",
                    "  AND U.Cena <> 0",
                    "UNION",
                    "SELECT U.produkt, P.kod_prod, P.nazwa_prod, 0 as zaklad, U.cena, P.wyroznik, U.ilosc,  P.zaklad as SymbolZakladu",
                    "FROM Produkty_kontraktu P, Produkty_umowy U",
                    "WHERE",
                    "  U.produkt = P.klucz AND U.miesiac = :mies AND U.umowa = :umowa AND U.aneks = :aneks AND",
                    "  P.ryczalt = 'R' ",
                    "  AND U.Cena <> 0 ",
                    " AND (SELECT COUNT(K.zaklad) FROM Komorki_produktu K ",
                    "      WHERE K.produkt_umowy = U.klucz) = 0 ",
                    "ORDER BY 1, 2, 3, 4, 5 "};
    struct Ryczalt {
        Wiersz w;
        double ilosc = 0;
        std::string symbol;
    };
    std::vector<Ryczalt> wiersze;
    {
        // The block ends the query's life before the loop below, where ZakladSymbolu opens queries
        // of its own.
        Zapytanie z(system_);
        TQelClientDataSet& q = z.q;
        const Variant mies(IntToStr(p.Miesiac)), umowa(p.Umowa), aneks(p.Aneks);
        // Values are matched to markers by position, so the three values are passed twice, once
        // for each half of the union.
        q.QuickExecSQL(sql, std::string(), {mies, umowa, aneks, mies, umowa, aneks});
        for (q.First(); !q.Eof(); q.Next()) {
            Ryczalt r;
            r.w.produkt = FieldInt(q, "PRODUKT");
            r.w.kodProd = TrimmedText(q, "KOD_PROD");
            r.w.nazwaProd = TrimmedText(q, "NAZWA_PROD");
            r.w.wyroznik = FieldInt(q, "WYROZNIK");
            r.w.zaklad = FieldInt(q, "ZAKLAD");
            r.w.cena = FieldNumber(q, "CENA");
            r.ilosc = FieldNumber(q, "ILOSC");
            r.symbol = TrimmedText(q, "SYMBOLZAKLADU");
            wiersze.push_back(r);
        }
        q.Close();
    }
    for (Ryczalt& r : wiersze) {
        // Rows without units arrive with 0; the symbol kept with the product then names the unit.
        if (r.w.zaklad == 0)
            r.w.zaklad = ZakladSymbolu(r.symbol);
        NowaPozycja(p, r.w, "N");
        TQelClientDataSet& s = faktura_.SpecyfikacjaFaktury();
        if (r.w.zaklad > 0)
            s.FieldByName("ZAKLAD").SetAsInteger(r.w.zaklad);
        faktura_.SetLiczeniePozycji(true);
        s.FieldByName("ILOSC").SetAsFloat(RoundValue(4, r.ilosc));
        s.FieldByName("CENA").SetAsFloat(RoundValue(4, r.w.cena));
        s.FieldByName("DOPLATA_PACJ").SetAsFloat(0);
        faktura_.SpecyfikacjaFakturyZapisz();
    }
}

// Makes a line for the unbilled rest of each record in limity, first by quantity and then by
// value. The table has to be filled before the call; an inactive one adds no lines. Its cursor is
// moved to the end.
void PozycjeFakturyNFZ::PozycjeUzupelniajace(const ParametryPozycjiNFZ& p, TQelClientDataSet& limity)
{
    // Editing the generated lines asks nothing while they are made, and the
    // switch is off again however the builder ends.
    struct Przelacznik {
        UslugiFakturyNFZ& f;
        explicit Przelacznik(UslugiFakturyNFZ& u) : f(u) { f.SetTworzenieSpecyfikacjiNFZ(true); }
        ~Przelacznik() { f.SetTworzenieSpecyfikacjiNFZ(false); }
    } przelacznik(faktura_);
    if (!limity.Active())
        return;
    for (limity.First(); !limity.Eof(); limity.Next()) {
        // Reads a number of the current limit record with null taken as 0, so an absent billed
        // amount means that nothing was billed.
        auto liczba = [&limity](const char* n) {
            const DataSetField& f = limity.FieldByName(n);
            return f.IsNull() ? 0.0 : f.AsFloat();
        };
        std::int64_t zaklad = limity.FieldByName("ZAKLAD").IsNull() ? 0 : limity.FieldByName("ZAKLAD").AsInteger();
        if (zaklad == 0)
            zaklad = ZakladSymbolu(Trim(limity.FieldByName("SymbolZakladu").AsString()));
        faktura_.NowaPozSpecyfikacji(0, true);
        TQelClientDataSet& s = faktura_.SpecyfikacjaFaktury();
        s.FieldByName("AUTOMAT").SetAsString("T");
        s.FieldByName("KAPITACJA_NFZ").SetAsString("N");
        if (zaklad > 0)
            s.FieldByName("ZAKLAD").SetAsInteger(zaklad);
        s.FieldByName("SWW").SetAsString(p.Sww);
        s.FieldByName("TYPVAT").SetAsString(p.TypVat);
        s.FieldByName("JM").SetAsString(p.Jm);
        s.FieldByName("PRODUKT_UMOWY").SetAsInteger(limity.FieldByName("PRODUKT").AsInteger());
        s.FieldByName("WYROZNIK_NFZ").SetAsInteger(limity.FieldByName("WYROZNIK").AsInteger());
        s.FieldByName("SWIADCZENIE").SetAsInteger(0);
        s.FieldByName("OPIS").SetAsString(limity.FieldByName("Opis").AsString());
        s.FieldByName("DOPLATA_PACJ").SetAsFloat(0);
        // The line's amounts come from its quantity and price as every
        // generated line's do; then its gross is cut to what is left of the
        // planned value, net and VAT keeping the line's proportion.
        faktura_.SetLiczeniePozycji(true);
        // Only the rest of the plan is billed: 100 planned and 60 billed give 40. When nothing is
        // left the quantity is not written at all, which the test at the end of the loop relies
        // on.
        const double ilosc = liczba("ILOSC"), zFaktur = liczba("IloscZFaktur");
        if (zFaktur < ilosc)
            s.FieldByName("ILOSC").SetAsFloat(RoundValue(4, ilosc - zFaktur));
        s.FieldByName("CENA").SetAsFloat(RoundValue(4, liczba("CENA")));
        // Calculation goes off once quantity and price have produced the amounts, because gross,
        // net and VAT may be overwritten by hand below.
        faktura_.SetLiczeniePozycji(false);
        auto pole = [&s](const char* n) {
            const DataSetField& f = s.FieldByName(n);
            return f.IsNull() ? 0.0 : f.AsFloat();
        };
        const double brutto = pole("BRUTTO"), wartosc = liczba("WARTOSC"), wartoscZFaktur = liczba("WartoscZFaktur");
        // The small margin keeps rounding noise in the floating-point sum from triggering a cut
        // when the plan is met exactly.
        if (brutto + wartoscZFaktur > wartosc + 0.000001) {
            const double nowe = RoundValue(2, wartosc - wartoscZFaktur);
            // With 1000 planned and 400 billed, a line of gross 756 and net 700 is cut to gross
            // 600, net 600 * 700 / 756 = 555.56 and VAT 44.44. VAT is taken as the difference, so
            // net and VAT add up to the gross. A zero gross has no proportion to keep and would
            // divide by zero, so net then equals gross.
            const double netto = brutto != 0 ? RoundValue(2, nowe * pole("NETTO") / brutto) : nowe;
            s.FieldByName("BRUTTO").SetAsFloat(nowe);
            s.FieldByName("NETTO").SetAsFloat(netto);
            s.FieldByName("VAT").SetAsFloat(RoundValue(2, nowe - netto));
        }
        // A quantity still null reads as 0 through pole, so the line of a fully billed share is
        // cancelled instead of saved.
        if (pole("ILOSC") != 0)
            faktura_.SpecyfikacjaFakturyZapisz();
        else
            faktura_.SpecyfikacjaFakturyAnuluj();
    }
}

// Defines the columns once; a dataset that already has fields is left as it is, so repeated calls
// do no harm. The names have to match those that WczytajLimityProduktow writes and
// PozycjeUzupelniajace reads.
void PozycjeFakturyNFZ::PrzygotujLimity(TQelClientDataSet& limity)
{
    if (limity.FieldCount() > 0)
        return;
    limity.Name = "LimityNaProdukt";
    limity.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    limity.AddField("PRODUKT", TFieldType::ftInteger);
    limity.AddField("WYROZNIK", TFieldType::ftInteger);
    limity.AddField("Opis", TFieldType::ftString, 100);
    limity.AddField("CENA", TFieldType::ftFloat);
    limity.AddField("ILOSC", TFieldType::ftFloat);
    limity.AddField("WARTOSC", TFieldType::ftFloat);
    limity.AddField("IloscZFaktur", TFieldType::ftFloat);
    limity.AddField("WartoscZFaktur", TFieldType::ftFloat);
    limity.AddField("ZAKLAD", TFieldType::ftInteger);
    limity.AddField("SymbolZakladu", TFieldType::ftString, 5);
}

// Fills limity in two stages: the month's plan of the contract and annex, one record per unit, and
// then the amounts already billed, spread over those records. Old contents are dropped, so the
// method can be called again for another contract or month. The billed sums are taken by contract,
// month and year without regard to the annex.
void PozycjeFakturyNFZ::WczytajLimityProduktow(TdmSystem& system, TQelClientDataSet& limity, std::int64_t umowa,
                                               std::int64_t aneks, int rok, int miesiac)
{
    PrzygotujLimity(limity);
    if (!limity.Active())
        limity.CreateDataSet();
    // The table is only worked on in memory, so changes are not logged; otherwise emptying and
    // editing it would pile up a change log.
    limity.SetLogChanges(false);
    limity.EmptyDataSet();
    Zapytanie z(system);
    TQelClientDataSet& q = z.q;
    // A record is a unit share at the share's own planned quantity (the plan
    // row's when the share has none), in the plan's and the units' order.
    q.QuickExecSQL(Lines{"SELECT PU.produkt, PU.wyroznik, COALESCE(K.ilosc, PU.ilosc) as ilosc, PU.cena, PR.kod_prod, PR.nazwa_prod, K.zaklad, PR.zaklad as SymbolZakladu ",
                         "FROM Produkty_umowy PU, Produkty_kontraktu PR, Komorki_produktu K ",
                         "WHERE PU.Umowa = :Umowa AND PU.Aneks = :aneks AND PU.miesiac = :mc AND ",
                         " PR.klucz = PU.produkt AND K.produkt_umowy = PU.klucz ",
                         "ORDER BY PU.klucz, K.zaklad "},
                   std::string(), {Variant(umowa), Variant(aneks), Variant(IntToStr(miesiac))});
    for (q.First(); !q.Eof(); q.Next()) {
        limity.Append();
        const std::int64_t wyroznik = FieldInt(q, "WYROZNIK");
        const double cena = FieldNumber(q, "CENA"), ilosc = FieldNumber(q, "ILOSC");
        limity.FieldByName("PRODUKT").SetAsInteger(FieldInt(q, "PRODUKT"));
        limity.FieldByName("WYROZNIK").SetAsInteger(wyroznik);
        limity.FieldByName("Opis").SetAsString(TrimmedText(q, "KOD_PROD") + " (w. " + IntToStr(wyroznik) +
                                               "): " + TranslateDOS852(TrimmedText(q, "NAZWA_PROD"), false));
        limity.FieldByName("ILOSC").SetAsFloat(ilosc);
        limity.FieldByName("CENA").SetAsFloat(cena);
        limity.FieldByName("ZAKLAD").SetAsInteger(FieldInt(q, "ZAKLAD"));
        limity.FieldByName("SymbolZakladu").SetAsString(TrimmedText(q, "SYMBOLZAKLADU"));
        // The planned value is rounded to grosze here, since PozycjeUzupelniajace compares it with
        // invoice amounts.
        limity.FieldByName("WARTOSC").SetAsFloat(RoundValue(2, cena * ilosc));
        limity.FieldByName("IloscZFaktur").SetAsFloat(0);
        limity.FieldByName("WartoscZFaktur").SetAsFloat(0);
        limity.Post();
    }
    q.Close();

    // What the invoices billed of each product: their own lines less the
    // corrections' lines before the change.
    std::map<std::int64_t, std::pair<double, Decimal>> zafakturowane;
    const std::string wspolne[] = {"SELECT SUM(SF.Ilosc) as ilosc, SUM(SF.brutto) as brutto, SF.produkt_umowy ",
                                   "FROM SpecyfikacjaFaktury SF, DokumentyKsiegowe DK ", "WHERE ",
                                   " DK.umowa_nfz = :u AND DK.miesiac_rozl_nfz = :mc AND DK.rok_rozl_nfz = :r AND  "};
    for (int przed = 0; przed < 2; ++przed) {
        Lines sql(std::begin(wspolne), std::end(wspolne));
        sql.emplace_back(przed ? " SF.dokument = DK.klucz and SF.LpOryginalu IS NOT NULL AND SF.LpOryginalu > 0"
                               : " SF.dokument = DK.klucz and (SF.LpOryginalu IS NULL OR SF.LpOryginalu = 0)");
        sql.emplace_back("GROUP BY SF.produkt_umowy ");
        q.QuickExecSQL(sql, std::string(), {Variant(umowa), Variant(miesiac), Variant(rok)});
        for (q.First(); !q.Eof(); q.Next()) {
            auto& suma = zafakturowane[FieldInt(q, "PRODUKT_UMOWY")];
            const double znak = przed ? -1.0 : 1.0;
            // Rounding after each step keeps floating-point error from building up in the
            // quantity; the gross is summed as an exact decimal instead.
            suma.first = RoundValue(4, suma.first + znak * RoundValue(4, FieldNumber(q, "ILOSC")));
            const Decimal brutto = FieldDecimal(q, "BRUTTO");
            suma.second = przed ? Decimal::Difference(suma.second, brutto, 2) : Decimal::Sum(suma.second, brutto, 2);
        }
        q.Close();
    }
    // Spread over the product's shares in their order: each share takes up
    // to its own plan, the rest goes on to the next, the last keeps what
    // exceeds the whole plan.
    for (auto& [produkt, suma] : zafakturowane) {
        // Record numbers are collected first, because the loop below moves the cursor while it
        // edits. A billed product that is not in the plan finds no records and is passed over.
        std::vector<int> udzialy;
        for (limity.First(); !limity.Eof(); limity.Next())
            if (limity.FieldByName("PRODUKT").AsInteger() == produkt)
                udzialy.push_back(limity.RecNo());
        double ilosc = suma.first, wartosc = suma.second.ToDouble();
        for (std::size_t i = 0; i < udzialy.size(); ++i) {
            limity.SetRecNo(udzialy[i]);
            const bool ostatni = i + 1 == udzialy.size();
            // Shares planned at 10 and 5 with 12 billed receive 10 and 2; with 18 billed they
            // receive 10 and 8. Quantity and value are spread separately, so a share can be full
            // in one and not in the other.
            const double i1 = ostatni ? ilosc : std::min(ilosc, limity.FieldByName("ILOSC").AsFloat());
            const double w1 = ostatni ? wartosc : std::min(wartosc, limity.FieldByName("WARTOSC").AsFloat());
            limity.Edit();
            limity.FieldByName("IloscZFaktur").SetAsFloat(RoundValue(4, i1));
            limity.FieldByName("WartoscZFaktur").SetAsFloat(RoundValue(2, w1));
            limity.Post();
            ilosc = RoundValue(4, ilosc - i1);
            wartosc = RoundValue(2, wartosc - w1);
        }
    }
    limity.First();
}

} // namespace qel

namespace qel {

// Returns the second child element of the message's root. The node lies in the tree held by doc,
// so it has to be used before another message is loaded into the same document. A root with fewer
// than two children raises a list index error.
TXMLNode* PozycjeFakturyNFZ::SzablonKomunikatu(TXMLDocument& doc, const std::string& xml)
{
    rdz::TXMLKomunikatRozlDeklaracji* korzen = rdz::WczytajKomunikatRozlDeklaracji(doc, xml);
    const std::vector<TXMLNode*> dzieci = korzen->ChildElements();
    if (dzieci.size() < 2)
        throw Error(xmlerr::ListIndexError(1));
    return dzieci[1];
}

std::string PozycjeFakturyNFZ::AtrybutTekst(TXMLNode& n, const char* nazwa)
{
    return xmlvalue::ToText(n.HasAttribute(nazwa) ? n.GetAttribute(nazwa) : std::string());
}

// Reads a required number: a missing or blank attribute and a text that is no number each raise a
// conversion error, so a bad count never turns into a silent 0.
double PozycjeFakturyNFZ::AtrybutLiczba(TXMLNode& n, const char* nazwa)
{
    const std::string tekst = n.HasAttribute(nazwa) ? Trim(n.GetAttribute(nazwa)) : std::string();
    if (tekst.empty())
        throw Error(xmlerr::ConversionError("Null", "Double"));
    double v = 0;
    if (!TryParseFloat(tekst, v))
        throw Error(xmlerr::ConversionError("UnicodeString", "Double"));
    return v;
}

// Makes capitation lines from the stored 'Z_RDP' messages of the year and month; numer 0 takes all
// of them, another value just that one. Each category below a criterion of a position becomes its
// own line, with nothing merged. An error in a message stops the work there, and the lines saved
// before it are not taken back.
void PozycjeFakturyNFZ::PozycjeZPlikuRozliczenia(const ParametryPozycjiNFZ& p, const std::string& numerUmowy,
                                                 std::int64_t numer, int rokFormy)
{
    Zapytanie z(system_);
    TQelClientDataSet& q = z.q;
    std::vector<std::string> teksty;
    q.QuickExecSQL(Lines{"SELECT xml FROM KomunikacjaNFZ ", "WHERE",
                         "  typ = 'Z_RDP' AND rok = " + IntToStr(p.Rok) + " AND",
                         "  miesiac = " + IntToStr(p.Miesiac),
                         numer != 0 ? " AND numer = " + IntToStr(numer) : std::string()});
    // The texts are copied out first because q is used again for the lookups of each category.
    for (q.First(); !q.Eof(); q.Next())
        if (!q.Fields(0).IsNull() && !q.Fields(0).AsString().empty())
            teksty.push_back(q.Fields(0).AsString());
    q.Close();
    TXMLDocument doc;
    for (const std::string& xml : teksty) {
        TXMLNode* szablon = SzablonKomunikatu(doc, xml);
        // Messages cover various contracts; one whose template names no contract, or a different
        // one, is skipped.
        if (!szablon->HasAttribute("umowa") || szablon->GetAttribute("umowa") != numerUmowy)
            continue;
        for (TXMLNode* pozycja : szablon->ChildElements())
            for (TXMLNode* kryterium : pozycja->ChildElements())
                for (TXMLNode* kategoria : kryterium->ChildElements()) {
                    const std::string prod = AtrybutTekst(*pozycja, "prod-kontr");
                    const std::string jedn = AtrybutTekst(*pozycja, "prod-jedn");
                    // The count is read before the product is looked up, so a bad count raises an
                    // error even for a product that the plan does not have.
                    const double ilosc = AtrybutLiczba(*kategoria, "lb-dekl");
                    // The position's product code is matched to the plan of the same month and
                    // annex. When the product has several distinguishers, MIN picks the lowest
                    // within a package and price, and only the first row returned is used.
                    q.QuickExecSQL(
                        Lines{"SELECT DISTINCT U.produkt, K.kod_prod, K.nazwa_prod, U.cena, MIN(U.wyroznik) as wyroznik, "
                              "U.id_pakietu ",
                              "FROM Produkty_Kontraktu K, Produkty_umowy U", "WHERE",
                              "  U.produkt = K.klucz AND K.kod_prod = :prod AND",
                              "  U.umowa = :umowa AND U.aneks = :aneks AND U.miesiac = :mies",
                              "GROUP BY U.produkt, K.kod_prod, K.nazwa_prod, U.id_pakietu, U.cena"},
                        std::string(), {Variant(prod), Variant(p.Umowa), Variant(p.Aneks), Variant(p.Miesiac)});
                    // A product that is not in the plan gives no line; the query is closed before
                    // the next category runs it again.
                    if (q.IsEmpty()) {
                        q.Close();
                        continue;
                    }
                    Wiersz w;
                    w.produkt = FieldInt(q, "PRODUKT");
                    w.wyroznik = FieldInt(q, "WYROZNIK");
                    w.kodProd = prod;
                    w.nazwaProd = TrimmedText(q, "NAZWA_PROD");
                    w.cena = FieldNumber(q, "CENA");
                    const std::int64_t pakiet = FieldInt(q, "ID_PAKIETU");
                    q.Close();
                    q.QuickExecSQL(Lines{"SELECT DISTINCT S.klucz, S.nazwa, P.punkty",
                                         "FROM Swiadczenia S, Punkty_swiadczen P", "WHERE",
                                         "  P.swiadczenie = S.klucz AND P.id_pakietu = :id_pak AND ",
                                         "  S.symbol = :kodSwiad AND  P.rok = :rok"},
                                   std::string(), {Variant(pakiet), Variant(jedn), Variant(rokFormy)});
                    // The service is sought by its symbol within the product's package for
                    // rokFormy. If there is none, the line is still made, with service 0 and
                    // weight 0.
                    const std::int64_t swiadczenie = q.IsEmpty() ? 0 : FieldInt(q, "KLUCZ");
                    const double punkty = q.IsEmpty() ? 0.0 : FieldNumber(q, "PUNKTY");
                    q.Close();
                    NowaPozycja(p, w, "T");
                    TQelClientDataSet& s = faktura_.SpecyfikacjaFaktury();
                    s.FieldByName("CENA").SetAsFloat(RoundValue(4, w.cena));
                    s.FieldByName("SWIADCZENIE").SetAsInteger(swiadczenie);
                    s.FieldByName("WAGA_NFZ").SetAsFloat(punkty);
                    // Price and weight are already in place when calculation goes on, so the
                    // quantity is written last, with everything it is combined with known.
                    faktura_.SetLiczeniePozycji(true);
                    s.FieldByName("ILOSC").SetAsFloat(ilosc);
                    faktura_.SpecyfikacjaFakturyZapisz();
                }
    }
}

} // namespace qel
