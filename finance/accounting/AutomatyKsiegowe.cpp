// Running a posting automaton over the open document: for each of its
// definitions in order the turnovers or balances of the source accounts
// for the month or the year to date are written off (scaled by a
// percentage expression, the sign changed when asked) and the amount is
// booked on the other side, split by equal weights, the amounts written off
// per unit, an auxiliary record's values per unit or the balances of unit
// accounts. Everything runs inside the caller's write transaction; the
// document is saved after each definition.
#include "dDokumentyKsiegowe.h"

#include "PlanKont.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelEwidencjaPomocnicza.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelSalda.h"
#include "QelIdentyfikatory.h"
#include "QelText.h"
#include "dSystem.h"
#include "dWyrazenia.h"

#include <algorithm>
#include <map>

namespace qel {

namespace P = KomunikatyPozycji;

namespace {

// Percentages are carried as fractions with four places, so 33.33 becomes 0.3333.
constexpr int kSkalaProcentu = 4;

Decimal Zero2() { return Decimal(0, 2); }
Decimal Grosze(const Decimal& d) { return d.Rescaled(2); }
Decimal Max0(const Decimal& d) { return d < Zero2() ? Zero2() : d; }

// With these codes the selector is not applied and the percentage factor stays 1.
bool JestKodemWyrazenia(const std::string& op) { return op == "M_WR" || op == "R_WR"; }

// The amount of a source account by the selector of the operation code.
Decimal KwotaWgSelektora(const std::string& selektor, const Decimal& d, const Decimal& c)
{
    // For debit 100 and credit 30, W gives 100, M 30, SW 70, SM 0, PSW 70 and PSM -70. The S codes
    // stop at zero and the PS codes keep the sign; an unknown code gives zero, so nothing is
    // booked.
    if (selektor == "W")
        return d;
    if (selektor == "M")
        return c;
    if (selektor == "SW")
        return Max0(Decimal::Difference(d, c, 2));
    if (selektor == "SM")
        return Max0(Decimal::Difference(c, d, 2));
    if (selektor == "PSW")
        return Decimal::Difference(d, c, 2);
    if (selektor == "PSM")
        return Decimal::Difference(c, d, 2);
    return Zero2();
}

// The weight of a unit account's turnovers by the side the line names
// ("W", "M", "SW", "SM").
Decimal WagaWgStrony(const std::string& strona, const Decimal& d, const Decimal& c)
{
    // The signed differences are shut out, since they could turn into a negative weight.
    return strona == "PSW" || strona == "PSM" ? Zero2() : KwotaWgSelektora(strona, d, c);
}

Decimal KolumnaDecimal(TQelClientDataSet& q, int i, int skala = 2)
{
    // SUM over no rows is NULL and is read as zero in the requested scale.
    DataSetField& f = q.Fields(i);
    return f.IsNull() ? Decimal(0, skala) : f.Value().AsDecimal(skala);
}

// The values of the year and the month range, bound in that order.
std::vector<Variant> OkresAutomatu(int rok, int od, int doMiesiaca)
{
    return {Variant(std::int64_t{rok}), Variant(std::int64_t{od}), Variant(std::int64_t{doMiesiaca})};
}

void Dolacz(std::vector<Variant>& params, const std::vector<Variant>& wartosci)
{
    params.insert(params.end(), wartosci.begin(), wartosci.end());
}

} // namespace

// The state of one definition of the run.
struct TdmDokumentyKsiegowe::TKrokAutomatu {
    // The step lasts for one definition and owns none of the objects it refers to.
    TOpisAutomatu& automat;
    const TOpisDefDokksiegowego& definicja;
    TDaneDoKsiegowania& dane;
    // May be null. A nonzero wyrazenie means it is set, because the key is looked up through it.
    TdmWyrazenia* wyrazenia = nullptr;
    std::int64_t wyrazenie = 0;   // the percentage's (or amount's) expression, 0 none
    // For "M_PSW" operacja holds the whole code and selektor holds "PSW".
    std::string operacja, selektor;
    bool kodWyrazenia = false;
    // The document's month for codes starting with M, otherwise 0, which also takes in postings
    // stored under month 0.
    int odMiesiaca = 0;
    // The share of each amount to write off; WyksiegujAutomat replaces it when the subject
    // changes.
    Decimal czynnik{1, 0};
    // With -1 both sums change sign as the sources are read.
    int znak = 1;
    // Shared by all steps of the run, so each use ends with Close before the next one starts.
    TQelClientDataSet& zapytanie;
};

// Returns the percentage as a fraction: 25 gives 0.2500, and no expression gives 1.0000. The value
// is worked out for the given subject, so it has to be asked for again when the subject changes.
Decimal TdmDokumentyKsiegowe::ProcentAutomatu(TKrokAutomatu& k, const std::string& typDotyczy, std::int64_t dotyczy)
{
    if (k.wyrazenie == 0)
        return Decimal(1, 0).Rescaled(kSkalaProcentu);
    // Month 0 has no calendar dates, so the expression starts from January. Its end date is
    // exclusive, hence the day after the month's last day.
    const int od = k.odMiesiaca == 0 ? 1 : k.odMiesiaca;
    k.wyrazenia->NoweObliczenia();
    const Decimal w = k.wyrazenia->WartoscWyrazenia(k.wyrazenie, PeriodFirstDay(rok_, od),
                                                    PeriodLastDay(rok_, miesiac_) + 1, od, miesiac_, typDotyczy,
                                                    dotyczy, 0);
    return Decimal::Quotient(w, Decimal(100, 0), kSkalaProcentu);
}

// Adds the source accounts to Wyksiegowania with sums not yet scaled, in one of three ways: a
// given account with an amount from the expression, a given account with its turnovers, or the
// accounts that match a template. The list must be emptied beforehand, as lines are appended.
void TdmDokumentyKsiegowe::ZrodlaAutomatu(TKrokAutomatu& k)
{
    TDaneDoKsiegowania& d = k.dane;
    TPlanKont* plan = PlanKont();
    auto dodaj = [&](const std::string& klucze, const std::string& typ, std::int64_t dot, const std::string& konto,
                     const Decimal& wn, const Decimal& ma) {
        TWyksiegowanie w;
        w.Klucze = klucze;
        w.TypDotyczy = typ;
        w.Dotyczy = dot;
        w.Konto = konto;
        w.Winien = k.znak < 0 ? Grosze(wn).Negated() : Grosze(wn);
        w.Ma = k.znak < 0 ? Grosze(ma).Negated() : Grosze(ma);
        Wyksiegowania.push_back(std::move(w));
    };
    std::string sql = "SELECT klucze, typDotyczy, dotyczy, SUM(Winien), SUM(Ma) FROM PozDokumentowKsiegowych "
                      "WHERE " +
                      WarunekPodmiotuFinansowego(podmiot_) + " AND rok = ? AND miesiac >= ? AND miesiac <= ?";
    // Values are added in the order of their conditions, here and in both branches below, where
    // the LIKE on the keys comes last.
    std::vector<Variant> params = OkresAutomatu(rok_, k.odMiesiaca, miesiac_);
    if (!Trim(d.TypDotyczy).empty()) {
        sql += " AND typDotyczy = ?";
        Dolacz(params, {Variant(Trim(d.TypDotyczy))});
    }
    if (d.Dotyczy > 0) {
        sql += " AND dotyczy = ?";
        Dolacz(params, {Variant(d.Dotyczy)});
    }
    if (!d.Klucze.empty()) {
        // Without a chart of accounts the symbol stays empty. A given account is added all the
        // same, while accounts sought by template are passed over, as there is nothing to match.
        const std::string konto = plan ? plan->SymbolKontaZKluczy(d.Klucze, d.TypDotyczy, d.Dotyczy) : std::string();
        if (k.kodWyrazenia) {
            const Decimal w = k.wyrazenie == 0 ? Zero2()
                                               : k.wyrazenia->WartoscWyrazenia(
                                                     k.wyrazenie, PeriodFirstDay(rok_, k.odMiesiaca == 0 ? 1 : k.odMiesiaca),
                                                     PeriodLastDay(rok_, miesiac_) + 1,
                                                     k.odMiesiaca == 0 ? 1 : k.odMiesiaca, miesiac_, d.TypDotyczy,
                                                     d.Dotyczy, 0);
            // The expression's amount is placed on the debit side, which is the side
            // WyksiegujAutomat reads for these codes.
            dodaj(d.Klucze, d.TypDotyczy, d.Dotyczy, konto, w, Zero2());
            return;
        }
        Dolacz(params, {Variant(d.Klucze + "%")});
        // Reuses the conditions after WHERE with other columns and no grouping, so the account and
        // everything below its keys come back as one total.
        k.zapytanie.QuickExecSQL("SELECT SUM(Winien), SUM(Ma) FROM PozDokumentowKsiegowych WHERE " +
                                     sql.substr(sql.find("WHERE ") + 6) + " AND klucze LIKE ?",
                                 {}, params);
        const Decimal wn = KolumnaDecimal(k.zapytanie, 0), ma = KolumnaDecimal(k.zapytanie, 1);
        k.zapytanie.Close();
        dodaj(d.Klucze, d.TypDotyczy, d.Dotyczy, konto, wn, ma);
        return;
    }
    // By the template: the accounts of its fixed leading part, each kept
    // when its symbol matches the whole template.
    if (plan && d.Szablon.find(';') == std::string::npos && !Trim(PoczatekSzablonu(d.Szablon)).empty()) {
        // The prefix just narrows what the database returns; ZgodnyZSzablonem below decides. A
        // template with ";" is not narrowed, so all accounts with turnovers in the period are
        // tested against it.
        const std::string prefiks = plan->SzablonDoKluczy(d.Szablon, d.TypDotyczy, d.Dotyczy);
        if (!prefiks.empty()) {
            sql += " AND klucze LIKE ?";
            Dolacz(params, {Variant(prefiks + "%")});
        }
    }
    sql += " GROUP BY klucze, typDotyczy, dotyczy HAVING SUM(Winien) <> 0 OR SUM(Ma) <> 0";
    k.zapytanie.QuickExecSQL(sql, {}, params);
    struct Wiersz {
        std::string klucze, typ;
        std::int64_t dot;
        Decimal wn, ma;
    };
    std::vector<Wiersz> wiersze;
    for (k.zapytanie.First(); !k.zapytanie.Eof(); k.zapytanie.Next())
        wiersze.push_back({Trim(k.zapytanie.Fields(0).AsString()), Trim(k.zapytanie.Fields(1).AsString()),
                           k.zapytanie.Fields(2).AsInteger(), KolumnaDecimal(k.zapytanie, 3),
                           KolumnaDecimal(k.zapytanie, 4)});
    // The rows have been copied out, so the shared query is free before the account symbols are
    // looked up.
    k.zapytanie.Close();
    for (const Wiersz& w : wiersze) {
        const std::string konto = plan ? plan->SymbolKontaZKluczy(w.klucze, w.typ, w.dot) : std::string();
        if (konto.empty() || !ZgodnyZSzablonem(konto, d.Szablon))
            continue;
        if (!Trim(d.TypDotyczy).empty() && w.typ != Trim(d.TypDotyczy))
            continue;
        if (d.Dotyczy > 0 && w.dot != d.Dotyczy)
            continue;
        dodaj(w.klucze, w.typ, w.dot, konto, w.wn, w.ma);
    }
}

// Scales each source line, picks the amount by the selector, sets its sign, posts it and adds it
// to suma. It also leaves Kwota on the lines and the totals in KwotyDotyczy, which the booking of
// the other side needs, so it has to run first.
void TdmDokumentyKsiegowe::WyksiegujAutomat(TKrokAutomatu& k, Decimal& suma)
{
    TDaneDoKsiegowania& d = k.dane;
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    std::string typ = d.TypDotyczy;
    std::int64_t dot = d.Dotyczy;
    const bool winien = d.Strona == "W";
    for (TWyksiegowanie& w : Wyksiegowania) {
        // The factor in k belongs to the last subject it was worked out for, at first the
        // definition's own. The expression is evaluated again when a line has another subject.
        if (!k.kodWyrazenia && (w.TypDotyczy != typ || w.Dotyczy != dot)) {
            typ = w.TypDotyczy;
            dot = w.Dotyczy;
            k.czynnik = ProcentAutomatu(k, typ, dot);
        }
        // Both sides are rounded to two places before the selector is applied, so a difference is
        // taken between rounded amounts.
        const Decimal wn = Decimal::Product(w.Winien, k.czynnik, 2), ma = Decimal::Product(w.Ma, k.czynnik, 2);
        Decimal q = wn;
        if (!k.kodWyrazenia) {
            q = KwotaWgSelektora(k.selektor, wn, ma);
            // An amount booked on the side it came from needs a minus: a debit turnover of 100
            // taken with W and booked on W goes in as -100 and clears the debit. Booked on M it
            // goes in as a credit of 100.
            if (!d.Strona.empty() && k.selektor.find(d.Strona) != std::string::npos)
                q = q.Negated();
        }
        if (q.IsZero())
            continue;
        // Kept on the line for definitions whose other side is booked source by source.
        w.Kwota = q;
        // With BezWyksiegowania no line is posted, but the amount still enters the totals below,
        // so the other side is booked all the same.
        if (!k.definicja.BezWyksiegowania) {
            NowaPozDok(false, LpPozycji);
            // Numbering goes on from the LP the new record holds, which need not be the number
            // asked for.
            LpPozycji = static_cast<int>(FieldInt(p, "LP")) + 1;
            p.FieldByName("AUTOMATPK").SetAsInteger(d.Automat);
            p.FieldByName("DEFINICJA").SetAsInteger(d.Definicja);
            p.FieldByName("LPDEFINICJI").SetAsInteger(d.LpAutomatu);
            p.FieldByName("SYMBOL").SetAsString(d.Symbol);
            p.FieldByName("OPISPK").SetAsString(d.Opis);
            p.FieldByName("TYPDOTYCZY").SetAsString(w.TypDotyczy);
            if (w.Dotyczy > 0)
                p.FieldByName("DOTYCZY").SetAsInteger(w.Dotyczy);
            p.FieldByName("KLUCZE").SetAsString(w.Klucze);
            p.FieldByName(winien ? "WINIEN" : "MA").SetValue(Variant(q));
            p.FieldByName(winien ? "MA" : "WINIEN").SetValue(Variant(Zero2()));
            p.Post();
        }
        // When the definition names no subject, amounts are gathered per subject for the operation
        // WWK: two accounts of unit 5 with 30 and 20 give one entry of 50.
        if (d.Dotyczy == 0 && !w.TypDotyczy.empty() && w.Dotyczy > 0) {
            auto it = std::find_if(KwotyDotyczy.begin(), KwotyDotyczy.end(), [&](const TKwotaDotyczy& kd) {
                return kd.TypDotyczy == w.TypDotyczy && kd.Dotyczy == w.Dotyczy;
            });
            if (it == KwotyDotyczy.end())
                KwotyDotyczy.push_back({w.TypDotyczy, w.Dotyczy, q});
            else
                it->Kwota = Decimal::Sum(it->Kwota, q, 2);
        }
        suma = Decimal::Sum(suma, q, 2);
    }
}

// Gathers accounts with weights or amounts from the definition's lines and books kwota on the side
// opposite to d.Strona. zrodlo is the symbol of one source account, or empty when kwota is the
// total; templates are adapted to the source just in the first case.
void TdmDokumentyKsiegowe::PrzeciwstronaAutomatu(TKrokAutomatu& k, const Decimal& kwota, const std::string& zrodlo)
{
    TDaneDoKsiegowania& d = k.dane;
    const TOpisDefDokksiegowego& D = k.definicja;
    // The same d serves each source in turn, so the parts of the previous call must go first.
    d.Wyczysc();
    bool ostatniaWWK = false;
    for (const std::unique_ptr<TOpisPozDefDokksiegowego>& L : D.Skladniki) {
        TDaneDoKsiegowania& dl = k.automat.DaneDoKsiegowania(*L);
        std::string szablon = L->Szablon;
        if (!zrodlo.empty() && D.WgAnalityk) {
            // The template gives the start of the symbol and the source the rest: "501" with
            // source "401-02" becomes "501-02". A template that is empty or not shorter than the
            // source is refused.
            if (szablon.empty() || szablon.size() >= zrodlo.size())
                throw Error("Niezgodność szablonów przy księgowaniu wg analityk");
            szablon += zrodlo.substr(szablon.size());
        } else if (!zrodlo.empty() && D.WgSzablonu) {
            for (std::size_t i = 0; i < szablon.size() && i < zrodlo.size(); ++i)
                if (szablon[i] == '?')
                    szablon[i] = zrodlo[i];
        }
        dl.Szablon = szablon;
        // A working list for the current line; accounts of the previous line must not take part in
        // its split.
        KontaDekretu.clear();
        if (!L->Klucze.empty()) {
            // A type without a subject key does not name one account, so such a line brings none.
            if (Trim(L->TypDotyczy).empty() || L->Dotyczy > 0) {
                TKontoDekretu r;
                r.Klucze = L->Klucze;
                r.TypDotyczy = Trim(L->TypDotyczy);
                r.Dotyczy = L->Dotyczy;
                KontaDekretu.push_back(std::move(r));
            }
        } else if (!szablon.empty()) {
            RozpakujSzablony(szablon, L->TypDotyczy, L->Dotyczy, true);
        }
        const std::string op = L->Operacja;
        const bool jednostki = Trim(L->TypDotyczy) == "M";
        // Returns null when the line has no account for the unit, and the unit then takes no part.
        // The pointer leads into KontaDekretu and holds until that list changes.
        auto kontoJednostki = [&](std::int64_t jednostka) -> const TKontoDekretu* {
            for (const TKontoDekretu& r : KontaDekretu)
                if (r.TypDotyczy == "M" && r.Dotyczy == jednostka)
                    return &r;
            return nullptr;
        };
        // A part carries either a weight with a zero amount or, for WWK, weight 1 with a ready
        // amount.
        auto dodaj = [&](const TKontoDekretu& r, const Decimal& waga, const Decimal& kw) {
            d.PozycjaKsiegowania(r.TypDotyczy, r.Dotyczy, r.Klucze, 0, 0, 0, waga.Rescaled(kSkalaPozycji),
                                 kw.Rescaled(kSkalaPozycji), "", "", 0, Decimal(0, kSkalaPozycji), "", "");
        };
        const Decimal jeden(1, 0);
        // Set anew by each line, so the last line of the definition decides how the whole amount
        // is booked at the end.
        ostatniaWWK = op == "WWK" && jednostki;
        if (op == "Ksg") {
            for (const TKontoDekretu& r : KontaDekretu)
                dodaj(r, jeden, Zero2());
        } else if (op == "WWK" && jednostki) {
            // Each unit receives what was written off from it.
            for (const TKontoDekretu& r : KontaDekretu)
                for (const TKwotaDotyczy& kd : KwotyDotyczy)
                    if (kd.TypDotyczy == "M" && kd.Dotyczy == r.Dotyczy)
                        dodaj(r, jeden, kd.Kwota);
        } else if ((op == "KEM" || op == "KER") && jednostki) {
            OtworzEwidencjePomocnicza(k.zapytanie, L->Ewidencja, rok_, op == "KEM" ? miesiac_ : 1, miesiac_);
            std::vector<std::pair<std::int64_t, Decimal>> wagi;
            if (k.zapytanie.Active())
                for (k.zapytanie.First(); !k.zapytanie.Eof(); k.zapytanie.Next())
                    wagi.emplace_back(k.zapytanie.Fields(0).AsInteger(),
                                      KolumnaDecimal(k.zapytanie, 1, kSkalaPozycji));
            k.zapytanie.Close();
            for (const auto& [jednostka, waga] : wagi) {
                // Zero values drop out in both cases; negative ones drop out for KEM, which reads
                // one month, but stay for KER, which runs from January.
                if (waga.IsZero() || (op == "KEM" && waga < Decimal(0, kSkalaPozycji)))
                    continue;
                if (const TKontoDekretu* r = kontoJednostki(jednostka))
                    dodaj(*r, waga, Zero2());
            }
        } else if ((op == "KKM" || op == "KKR") && jednostki) {
            k.zapytanie.QuickExecSQL(
                "SELECT klucze, dotyczy, SUM(Winien), SUM(Ma) FROM PozDokumentowKsiegowych WHERE " +
                    WarunekPodmiotuFinansowego(podmiot_) +
                    " AND rok = ? AND miesiac >= ? AND miesiac <= ? AND typDotyczy = 'M' AND dotyczy > 0 "
                    "GROUP BY klucze, dotyczy",
                {}, OkresAutomatu(rok_, op == "KKM" ? miesiac_ : 0, miesiac_));
            // Several accounts of one unit may match the template, so their turnovers are added up
            // before the weight is taken: 100/0 and 0/40 give SW a weight of 60, whereas account
            // by account it would be 100.
            std::map<std::int64_t, std::pair<Decimal, Decimal>> obroty;
            TPlanKont* plan = PlanKont();
            for (k.zapytanie.First(); !k.zapytanie.Eof(); k.zapytanie.Next()) {
                const std::string klucze = Trim(k.zapytanie.Fields(0).AsString());
                const std::int64_t jednostka = k.zapytanie.Fields(1).AsInteger();
                const std::string konto = plan ? plan->SymbolKontaZKluczy(klucze, "M", jednostka) : std::string();
                if (konto.empty() || !ZgodnyZSzablonem(konto, L->SzablonKonta))
                    continue;
                auto& o = obroty.try_emplace(jednostka, Zero2(), Zero2()).first->second;
                o.first = Decimal::Sum(o.first, KolumnaDecimal(k.zapytanie, 2), 2);
                o.second = Decimal::Sum(o.second, KolumnaDecimal(k.zapytanie, 3), 2);
            }
            k.zapytanie.Close();
            for (const auto& [jednostka, o] : obroty) {
                const Decimal waga = WagaWgStrony(Trim(L->StronaKonta), o.first, o.second);
                if (!(Zero2() < waga))
                    continue;
                if (const TKontoDekretu* r = kontoJednostki(jednostka))
                    dodaj(*r, waga, Zero2());
            }
        }
    }
    KontaDekretu.clear();
    d.Kwota = Grosze(kwota);
    const std::string przeciwna = d.Strona == "W" ? "M" : "W";
    // WWK parts already hold their amounts and are booked as they stand; other parts hold weights,
    // by which d.Kwota is divided.
    if (ostatniaWWK)
        Dekretuj_BezWsp(d, przeciwna, 1);
    else
        Dekretuj_Wsp(d, przeciwna, 1);
}

// Takes each definition through its sources, the write-off, the other side and the save. Without a
// current document it does nothing. LpPozycji, Wyksiegowania, KwotyDotyczy and KontaDekretu are
// working state of the object, so one run must not be started inside another.
void TdmDokumentyKsiegowe::WykonajAutomat(TOpisAutomatu& automat, const TOpisPostepu& postep)
{
    // Each definition's save belongs to the caller's transaction: a run
    // stopped half-way is taken back whole by the caller.
    if (!system_.WriteTransactionOpen())
        throw Error(P::BezTransakcji);
    TQelClientDataSet& h = DokumentyKsiegowe;
    TQelClientDataSet& p = PozDokumentowKsiegowych;
    if (!Biezacy(h))
        return;
    if (!p.Active())
        PozDokumentowOtworz(klucz_, false);
    automat.WyczyscKsiegowania(false);
    // Controls and calculated fields are held off while lines are added in bulk. Each of these
    // calls has its counterpart in przywroc, which has to run after success and after an error
    // alike.
    h.DisableControls();
    p.DisableControls();
    h.QelCalculateDisable();
    p.QelCalculateDisable();
    ZapisAutomatyczny = true;
    TQelClientDataSet zapytanie;
    zapytanie.SetProvider(&system_.GeneralProvider());
    auto przywroc = [&] {
        p.QelCalculateEnable();
        h.QelCalculateEnable();
        p.EnableControls();
        h.EnableControls();
        ZapisAutomatyczny = false;
        Wyksiegowania.clear();
        KwotyDotyczy.clear();
    };
    try {
        Zablokuj("POZDOKUMENTOWKSIEGOWYCH." + std::to_string(klucz_));
        std::int64_t najwyzszy = 0;
        for (p.First(); !p.Eof(); p.Next())
            najwyzszy = std::max(najwyzszy, FieldInt(p, "LP"));
        // New lines go behind the existing ones: with a highest LP of 7 the first new line gets at
        // least 8.
        LpPozycji = static_cast<int>(std::max<std::int64_t>({LpPozycji, BiezaceLpPozycji(), najwyzszy + 1}));
        // The cast may give null. That matters just for definitions that name an expression, and
        // those then stop with the error below.
        TdmWyrazenia* wyrazenia = dynamic_cast<TdmWyrazenia*>(dmWyrazenia());
        for (const std::unique_ptr<TOpisDefDokksiegowego>& D : automat.Skladniki) {
            if (postep)
                postep("Dekretacja: " + D->Nazwa);
            // The save that closes the previous pass may have ended edit mode, so it is checked
            // for each definition.
            if (!Editing(h))
                h.Edit();
            TDaneDoKsiegowania& dane = automat.DaneDoKsiegowania(*D);
            dane.Symbol = D->Nazwa;
            // The values are matched to the fields by position, so a field added to TKrokAutomatu
            // needs its value at the same place here.
            TKrokAutomatu k{automat, *D, dane, wyrazenia, 0, Trim(dane.Operacja), "", false, 0,
                            Decimal(1, 0).Rescaled(kSkalaProcentu), 1, zapytanie};
            k.kodWyrazenia = JestKodemWyrazenia(k.operacja);
            // Skips the period letter and the character behind it, so "M_SW" gives "SW". The
            // length test covers an empty or short code.
            k.selektor = k.operacja.size() > 2 ? Trim(k.operacja.substr(2, 3)) : std::string();
            k.odMiesiaca = !k.operacja.empty() && k.operacja[0] == 'M' ? miesiac_ : 0;
            // An identifier without an expression must stop the run, because key 0 would mean a
            // full 100 percent in ProcentAutomatu.
            if (const std::string id = Trim(D->ProcentWyksiegowania()); !id.empty()) {
                k.wyrazenie = wyrazenia ? wyrazenia->WyszukajKluczWyrazenia(id, "") : 0;
                if (k.wyrazenie == 0)
                    throw Error("Brak wyrażenia dla procentu/kwoty księgowania");
            }
            // With a type but no subject the percentage may differ from subject to subject and is
            // left to WyksiegujAutomat. Otherwise it is worked out once, and a result outside 0 to
            // 1, such as 1.2000 for 120 percent, skips the definition without an error.
            if (!k.kodWyrazenia && !(!Trim(dane.TypDotyczy).empty() && dane.Dotyczy == 0)) {
                k.czynnik = ProcentAutomatu(k, dane.TypDotyczy, dane.Dotyczy);
                if (k.czynnik < Decimal(0, 0) || Decimal(1, 0) < k.czynnik)
                    continue;
            }
            Wyksiegowania.clear();
            KwotyDotyczy.clear();
            k.znak = D->ZmianaZnaku ? -1 : 1;
            ZrodlaAutomatu(k);
            Decimal suma = Zero2();
            WyksiegujAutomat(k, suma);
            if (!suma.IsZero()) {
                if (D->WgAnalityk || D->WgSzablonu) {
                    // Works on a copy, so the loop and the symbols passed by reference do not
                    // depend on a member list while other methods of the object run.
                    const std::vector<TWyksiegowanie> zrodla = Wyksiegowania;
                    for (const TWyksiegowanie& w : zrodla)
                        if (!w.Kwota.IsZero())
                            PrzeciwstronaAutomatu(k, w.Kwota, w.Konto);
                } else {
                    PrzeciwstronaAutomatu(k, suma, "");
                }
            }
            // Later definitions read their turnovers from the posting table, so these lines have
            // to be written before the next pass.
            ZapiszDokumentIPozycje();
        }
    } catch (...) {
        // Unsaved changes are dropped while controls and calculations are still held off; then the
        // state is restored and the error passed on, so that the caller can roll back the
        // definitions already saved.
        CofnijNiezapisane();
        przywroc();
        throw;
    }
    przywroc();
}

} // namespace qel
