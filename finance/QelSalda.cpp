/*
 * Builds the SQL conditions and totals behind the bookkeeping reports: document-list filters,
 * balances, period turnovers and the sum of one VAT-register field. Conditions are gathered in a
 * local Warunki object, which keeps the text and its bound values in step, and are run on the
 * query object passed in by the caller. The balance and turnover methods zero Wn and Ma first, run
 * their statement and close the query when done. Grouped balances go through SumyGrup, which keeps
 * debit and credit groups apart, while turnovers are read from a single total row.
 */
#include "QelSalda.h"

#include "QelClientDataSet.h"
#include "QelDecimal.h"
#include "QelErrors.h"
#include "QelNumbers.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelText.h"

#include <algorithm>
#include <vector>

namespace qel {

std::string KluczSkladnika(std::int64_t Klucz)
{
    const std::string cyfry = std::to_string(Klucz);
    // size() is unsigned, so 6 - size() is formed only when the text is shorter than six
    // characters; otherwise it would wrap round to a huge count.
    return cyfry.size() >= 6 ? cyfry : RepeatText("0", static_cast<int>(6 - cyfry.size())) + cyfry;
}

// Consumes the key it returns: ";000012;000345;" gives 12 and leaves "000345;", so repeated calls
// walk through the string. A part that is not an integer gives 0, the same as an empty string, so
// a loop has to test Klucze and not the result.
std::int64_t PierwszyKluczKonta(std::string& Klucze)
{
    Klucze = Trim(Klucze);
    // One leading separator is dropped, because CutToken would otherwise return the empty text in
    // front of it.
    if (!Klucze.empty() && Klucze[0] == ';')
        Klucze.erase(0, 1);
    const std::string pierwszy = CutToken(Klucze, ";");
    std::int64_t wynik = 0;
    return Variant(pierwszy).TryAsInteger(wynik) ? wynik : 0;
}

// The entity is written into the text as a number, so callers add this condition without a value:
// entity 3 with alias P gives "P.Podmiot_finansowy = 3". The variant with OR carries its own
// brackets, which lets it stand in a chain of ANDs.
std::string WarunekPodmiotuFinansowego(std::int64_t APodmiot, const std::string& Alias)
{
    const std::string kolumna = Alias.empty() ? std::string("Podmiot_finansowy") : Alias + ".Podmiot_finansowy";
    if (APodmiot < 1)
        return " (" + kolumna + " IS NULL OR " + kolumna + " = 0) ";
    return kolumna + " = " + std::to_string(APodmiot);
}

// The statement that uses this text must name DokumentyKsiegowe as D. Values other than 1 and 2
// give an empty text, which callers leave out rather than add to their conditions.
std::string WarunekZatwierdzenia(int Zatwierdzenie)
{
    if (Zatwierdzenie == 1)
        return "D.Zatwierdzil > 0";
    if (Zatwierdzenie == 2)
        return "(D.Zatwierdzil IS NULL OR D.Zatwierdzil = 0)";
    return {};
}

namespace {

// Conditions joined with " AND ", their values kept in order.
struct Warunki {
    SqlFragment wynik;
    // Text and values go in together, so the n-th placeholder of the finished text meets the n-th
    // value. A condition with two question marks must bring two values in the same call.
    void Dodaj(const std::string& sql, const std::vector<Variant>& wartosci = {})
    {
        AppendWithSeparator(wynik.sql, " AND ", sql);
        wynik.params.insert(wynik.params.end(), wartosci.begin(), wartosci.end());
    }
};

int RokZ(TDateTime data)
{
    int r = 0, m = 0, d = 0;
    DecodeDate(data, r, m, d);
    return r;
}

int MiesiacZ(TDateTime data)
{
    int r = 0, m = 0, d = 0;
    DecodeDate(data, r, m, d);
    return m;
}

Variant Data(TDateTime data)
{
    return Variant::FromDateTime(data);
}

// The VAT-register items of the document in a range of VAT months.
std::string PozycjeRejestruVatWZakresie()
{
    // Year * 100 + month gives one comparable number: March 2024 is 202403, which sorts after
    // December 2023, 202312. The two placeholders are the first and the last month, both
    // inclusive, and the caller binds them in that order.
    return " (SELECT COUNT(PRV.Rejestr) FROM RejestryVat RV, PozycjeRejestruVat PRV "
           "  WHERE RV.Dokument = DK.Klucz AND PRV.Rejestr = RV.Klucz AND "
           "   (PRV.VatRok * 100 + PRV.VatMiesiac) >= ? AND "
           "   (PRV.VatRok * 100 + PRV.VatMiesiac) <= ?) > 0 ";
}

// Only the integer items of a ";"-list.
std::string TylkoLiczby(const std::string& lista)
{
    std::string wynik, reszta = lista;
    while (!reszta.empty()) {
        // Items are written back from the parsed number, so "12; x ;007" becomes "12;7"; empty and
        // non-numeric items drop out.
        const std::string element = Trim(CutToken(reszta, ";"));
        std::int64_t v = 0;
        if (!element.empty() && Variant(element).TryAsInteger(v))
            AppendWithSeparator(wynik, ";", std::to_string(v));
    }
    return wynik;
}

} // namespace

// Each filter field adds its own condition, and a filter with nothing set gives an empty fragment,
// for which the caller must not write a bare WHERE. Tryb affects the registration date alone: 0
// limits it to the period, 2 to the time before the period, and other values leave it open.
SqlFragment WarunekWykazuDokumentowKsiegowych(TQelOpenDataObject& Filtr, int Tryb)
{
    Warunki w;
    // A field that does not exist and one that is empty both count as not set; the two helpers
    // below build on this and return 0 or an empty string.
    auto pole = [&](const char* nazwa) -> TQelOpenDataField* {
        TQelOpenDataField* f = Filtr.FindField(nazwa);
        return f && !f->IsEmpty() ? f : nullptr;
    };
    auto liczba = [&](const char* nazwa) -> std::int64_t {
        TQelOpenDataField* f = pole(nazwa);
        return f ? f->AsInteger() : 0;
    };
    auto tekst = [&](const char* nazwa) -> std::string {
        TQelOpenDataField* f = pole(nazwa);
        return f ? Trim(f->AsString()) : std::string();
    };

    if (const std::int64_t d = liczba("WykazDokumentowKsiegowychDefinicja"); d > 0)
        w.Dodaj("DK.Definicja = ?", {Variant(d)});
    if (const std::string typ = tekst("WykazDokumentowKsiegowychTypDotyczy"); !typ.empty()) {
        w.Dodaj("DK.TypDotyczy = ?", {Variant(typ)});
        // The subject key counts only together with its type: K compares the firm, C the patient.
        // With another type the type condition stands alone.
        const std::int64_t dotyczy = liczba("WykazDokumentowKsiegowychDotyczy");
        if (typ == "K" && dotyczy >= 1)
            w.Dodaj("DK.Firma = ?", {Variant(dotyczy)});
        else if (typ == "C" && dotyczy > 0)
            w.Dodaj("DK.Pacjent = ?", {Variant(dotyczy)});
    }
    switch (liczba("WykazDokumentowKsiegowychZatwierdzenie")) {
    case 1: w.Dodaj("DK.Zatwierdzil IS NOT NULL"); break;
    case 2: w.Dodaj("DK.Zatwierdzil IS NULL"); break;
    default: break;
    }
    // For "N" a NULL flag counts as no correction; a plain <> would lose those rows, since a
    // comparison with NULL is not true.
    const std::string korekta = tekst("WykazDokumentowKsiegowychKorekta");
    if (korekta == "T")
        w.Dodaj(" DK.VatKorekta = 'T' ");
    else if (korekta == "N")
        w.Dodaj(" (DK.VatKorekta IS NULL OR DK.VatKorekta <> 'T') ");
    // The year in the filter just switches this condition on; the balance is asked for the
    // document's own DK.Rok. Saldo 1 looks for "N", 2 for "T".
    if (liczba("WykazDokumentowKsiegowychRokSalda") > 0) {
        const std::int64_t saldo = liczba("WykazDokumentowKsiegowychSaldo");
        if (saldo == 1 || saldo == 2)
            w.Dodaj("(SELECT DS.Rozliczone  FROM DANE_SALDA_DOKUMENTU(DK.Klucz, DK.Firma, DK.Pacjent, DK.Rok) DS) = ?",
                    {Variant(saldo == 1 ? "N" : "T")});
    }

    // With month sums switched on the whole date block is passed over, including the VAT-month and
    // year limits.
    TQelOpenDataField* sumy = pole("WykazDokumentowKsiegowychSumyMiesiecy");
    if (!sumy || !sumy->AsBoolean()) {
        TQelOpenDataField* fp = pole("WykazDokumentowKsiegowychDataPocz");
        TQelOpenDataField* fk = pole("WykazDokumentowKsiegowychDataKon");
        // The cast cuts off the time of day, so both ends are whole days; 0 stands for a date that
        // is not set.
        const TDateTime p = fp ? static_cast<double>(static_cast<std::int64_t>(fp->AsDateTime())) : 0;
        const TDateTime k = fk ? static_cast<double>(static_cast<std::int64_t>(fk->AsDateTime())) : 0;
        const std::string rodzaj = tekst("SprzedazZakup");
        const int mp = p > 0 ? RokZ(p) * 100 + MiesiacZ(p) : 0;
        const int mk = k > 0 ? RokZ(k) * 100 + MiesiacZ(k) : 0;
        if (rodzaj == "Z") {
            w.Dodaj(PozycjeRejestruVatWZakresie(), {Variant(std::int64_t{mp}), Variant(std::int64_t{mk})});
        } else if (rodzaj == "S") {
            // The six values follow the placeholders from left to right: two VAT months inside the
            // register condition, then the Data_wyst range, then the Data_sprz range. k + 1 brings
            // the last day in under "<": for 31 March the bound is 1 April. COALESCE is needed
            // because a NULL DlaUrzedu would make the <> test unknown and drop the row.
            w.Dodaj("((COALESCE(SF.DlaUrzedu, '') <> 'ZO' AND" + PozycjeRejestruVatWZakresie() +
                        ") OR (SF.DlaUrzedu = 'ZO' AND SF.WierszVat7 = '15' AND DK.Data_wyst >= ? AND "
                        "DK.Data_wyst < ?) OR (SF.DlaUrzedu = 'ZO' AND COALESCE(SF.WierszVat7, '') IN ('', '14') "
                        "AND DK.Data_sprz >= ? AND DK.Data_sprz < ?))",
                    {Variant(std::int64_t{mp}), Variant(std::int64_t{mk}), Data(p), Data(k + 1), Data(p), Data(k + 1)});
        } else {
            // Tryb 2 works together with the year limit below: for a period from 1 March 2024 it
            // leaves the documents of 2024 registered before that day.
            if (Tryb == 0) {
                if (p > 0)
                    w.Dodaj("DK.Data_rej >= ?", {Data(p)});
                if (k > 0)
                    w.Dodaj("DK.Data_rej < ?", {Data(k + 1)});
            } else if (Tryb == 2 && p > 0) {
                w.Dodaj("DK.Data_rej < ?", {Data(p)});
            }
            if (p > 0)
                w.Dodaj("DK.Rok >= ?", {Variant(std::int64_t{RokZ(p)})});
            if (k > 0)
                w.Dodaj("DK.Rok <= ?", {Variant(std::int64_t{RokZ(k)})});
        }
    }

    // The filter's number picks a letter by position, so 3 gives R. The check for 1 to 12 keeps r
    // - 1 within the twelve letters.
    static const char kRodzajeVat[] = "FZRPKBMETVLC";
    if (const std::int64_t r = liczba("RodzajRejestruVAT"); r >= 1 && r <= 12)
        w.Dodaj("DK.Typ = ?", {Variant(std::string(1, kRodzajeVat[r - 1]))});
    // The cast makes numbers compare by value; as text "10" would come before "9".
    if (const std::int64_t n = liczba("WykazDokumentowKsiegowychNrPocz"); n > 0)
        w.Dodaj("CAST(DK.Nr_dokum AS Integer) >= ?", {Variant(n)});
    if (const std::int64_t n = liczba("WykazDokumentowKsiegowychNrKon"); n > 0)
        w.Dodaj("CAST(DK.Nr_dokum AS Integer) <= ?", {Variant(n)});
    if (const std::string typy = tekst("RodzajeRejestruDok"); !typy.empty()) {
        // When the list yields no items the text is empty and the condition is left out, as "IN"
        // without a list would not be valid SQL.
        const SqlFragment in = SqlInList(typy, false, ";");
        if (!in.sql.empty())
            w.Dodaj("DK.Typ IN " + in.sql, in.params);
    }
    if (const std::string rejestry = TylkoLiczby(tekst("RejestryVAT")); !rejestry.empty()) {
        const SqlFragment in = SqlInList(rejestry, true, ";");
        if (!in.sql.empty())
            w.Dodaj("DK.Definicja IN " + in.sql, in.params);
    }
    if (const std::int64_t v = liczba("FirmaRejestruVAT"); v > 0)
        w.Dodaj("DK.Firma = ?", {Variant(v)});
    if (const std::int64_t v = liczba("PacjentRejestruVAT"); v > 0)
        w.Dodaj("DK.Pacjent = ?", {Variant(v)});
    if (const std::int64_t v = liczba("ZakladRejestruVAT"); v > 0)
        w.Dodaj("DK.Zaklad = ?", {Variant(v)});
    if (TQelOpenDataField* f = pole("WykazDokumentowKsiegowychBrakDekretacji"); f && f->AsBoolean())
        w.Dodaj(" (SELECT COUNT(PD1.Dokument) FROM PozDokumentowKsiegowych PD1  WHERE PD1.Dokument = DK.Klucz) = 0");
    if (TQelOpenDataField* f = pole("WykazDokumentowKsiegowychNiezgodnoscStron"); f && f->AsBoolean())
        w.Dodaj("DK.Winien <> DK.Ma");

    // These three fields describe a posting the document must contain. They go into one subquery,
    // so a single posting has to meet all that are set. The two flags further down count only when
    // at least one of the three is given.
    const std::string dlaKlucze = tekst("WykazDokumentowKsiegowychDlaKlucze");
    const std::string dlaTyp = tekst("WykazDokumentowKsiegowychDlaTypDotyczy");
    const std::int64_t dlaDotyczy = liczba("WykazDokumentowKsiegowychDlaDotyczy");
    if (!dlaKlucze.empty() || !dlaTyp.empty() || dlaDotyczy > 0) {
        // A separate Warunki keeps the inner conditions with their values; both are then added to
        // w in one step, so the overall order of values holds.
        Warunki pd2;
        pd2.Dodaj("PD2.Dokument = DK.Klucz");
        if (!dlaKlucze.empty())
            pd2.Dodaj("PD2.Klucze LIKE ?", {Variant("%" + dlaKlucze + "%")});
        if (!dlaTyp.empty())
            pd2.Dodaj("PD2.TypDotyczy = ?", {Variant(dlaTyp)});
        if (dlaDotyczy > 0)
            pd2.Dodaj("PD2.Dotyczy = ?", {Variant(dlaDotyczy)});
        // PK is the posting row of the caller's own statement, so these flags need that table
        // joined there.
        if (TQelOpenDataField* f = pole("WykazDokumentowKsiegowychDlaCzastkowe"); f && f->AsBoolean())
            pd2.Dodaj("PD2.DedaRere = PK.DedaRere");
        if (TQelOpenDataField* f = pole("WykazDokumentowKsiegowychDlaPrzeciwstawne"); f && f->AsBoolean()) {
            pd2.Dodaj("(PK.Klucze <> PD2.Klucze OR PK.TypDotyczy <> PD2.TypDotyczy OR PK.Dotyczy <> PD2.Dotyczy)");
            // Both products are 0 when the two postings share no side: debit 100 against credit
            // 100 gives 100 * 0 and 0 * 100, while two debits of 100 give 10000 and are left out.
            pd2.Dodaj("PK.Winien * PD2.Winien = 0 AND PK.Ma * PD2.Ma = 0");
        }
        w.Dodaj("(SELECT COUNT(PD2.Dokument) FROM PozDokumentowKsiegowych PD2 WHERE " + pd2.wynik.sql + ") > 0",
                pd2.wynik.params);
    }
    if (const std::string k = tekst("WykazDokumentowKsiegowychPKKlucze"); !k.empty())
        w.Dodaj("PK.Klucze LIKE ?", {Variant("%" + k + "%")});
    if (const std::string t = tekst("WykazDokumentowKsiegowychPKTypDotyczy"); !t.empty())
        w.Dodaj("PK.TypDotyczy = ?", {Variant(t)});
    if (const std::int64_t d = liczba("WykazDokumentowKsiegowychPKDotyczy"); d > 0)
        w.Dodaj("PK.Dotyczy = ?", {Variant(d)});
    return w.wynik;
}

// The order of the tests matters: no balance, then an unclear number of balances, then settled,
// and the amounts last. Debit is tested before credit, and with neither above zero the text is
// empty.
std::string OpisSaldaDokumentu(int IloscSald, int RokSalda, const std::string& Rozliczone, double Wn, double Ma)
{
    auto kwota = [](double v) {
        // "### ### ##0.00 zł" with a fixed mark, whatever the locale.
        const std::string s = Decimal::FromDouble(v, 2).ToString();
        const std::size_t kropka = s.find('.');
        std::string calosc = s.substr(0, kropka), grupy;
        int n = 0;
        // Walks from the last digit and puts a blank after each three: 1234.5 is first "1234.50",
        // its whole part becomes "1 234", and the result is "1 234,50 zł". The test for '-' keeps
        // a blank from landing behind the sign.
        for (auto it = calosc.rbegin(); it != calosc.rend(); ++it) {
            if (n > 0 && n % 3 == 0 && *it != '-')
                grupy.insert(grupy.begin(), ' ');
            grupy.insert(grupy.begin(), *it);
            ++n;
        }
        return grupy + "," + s.substr(kropka + 1) + " zł";
    };
    if (IloscSald == 0)
        return "Brak salda za rok " + std::to_string(RokSalda);
    if (IloscSald != 1)
        return "Saldo : ???";
    if (Rozliczone == "T")
        return "Saldo : ROZLICZONE";
    if (Wn > 0)
        return "Saldo : WN " + kwota(Wn);
    if (Ma > 0)
        return "Saldo : MA " + kwota(Ma);
    return {};
}

// All three results are reset before the key is checked, so a key of 0 or less returns zeros and
// an empty text without a query. The procedure takes the firm before the patient, the reverse of
// the parameters here; as both are integers, a swap would go unnoticed by the compiler.
void SaldoDokumentu(TQelClientDataSet& Zapytanie, std::int64_t Dokument, std::int64_t Pacjent, std::int64_t Firma,
                    int RokSalda, double& Wn, double& Ma, std::string& Opis)
{
    Opis.clear();
    Wn = Ma = 0;
    if (Dokument <= 0)
        return;
    Zapytanie.QuickExecSQL(std::vector<std::string>{"SELECT *", "FROM DANE_SALDA_DOKUMENTU(?, ?, ?, ?)"},
                           std::string(),
                           {Variant(Dokument), Variant(Firma), Variant(Pacjent), Variant(std::int64_t{RokSalda})});
    Wn = Zapytanie.FieldByName("WINIEN").AsFloat();
    Ma = Zapytanie.FieldByName("MA").AsFloat();
    // With no balance or several, the text says so, while Wn and Ma still carry what the procedure
    // returned.
    Opis = OpisSaldaDokumentu(static_cast<int>(Zapytanie.FieldByName("ILOSC_SALD").AsInteger()), RokSalda,
                              Trim(Zapytanie.FieldByName("ROZLICZONE").AsString()), Wn, Ma);
    Zapytanie.Close();
}

namespace {

// Each group's side: debit groups add to Wn, credit ones to Ma.
void SumyGrup(TQelClientDataSet& q, double& Wn, double& Ma)
{
    // Groups are not netted against each other: 100/40 and 10/30 give Wn 60 and Ma 20, not a
    // single 40. Rounding after each addition keeps binary fractions from piling up.
    for (q.First(); !q.Eof(); q.Next()) {
        const double w = q.FieldByName("W").AsFloat(), m = q.FieldByName("M").AsFloat();
        if (w > m)
            Wn = RoundValue(2, Wn + (w - m));
        else
            Ma = RoundValue(2, Ma + (m - w));
    }
    q.Close();
}

} // namespace

// The grouping decides the result. A subject with one balance of 100 debit and another of 30
// credit gives Wn 100 and Ma 30 when grouped by balance, but Wn 70 and Ma 0 with WgKontrahentow. A
// negative DoMiesiaca sets no month limit.
void SaldoRozrachunkow(TQelClientDataSet& Zapytanie, std::int64_t Podmiot, const std::string& Klucze,
                       const std::string& TypDotyczy, std::int64_t Dotyczy, int Rok, TDateTime Dzien,
                       int DoMiesiaca, double& Wn, double& Ma, bool WgKontrahentow, int Zatwierdzenie,
                       const std::string& Grupa)
{
    Wn = Ma = 0;
    Warunki w;
    w.Dodaj(WarunekPodmiotuFinansowego(Podmiot, "P"));
    // Without a given subject the rows must still have one, and without a type it must be K, P or
    // C.
    if (Dotyczy > 0)
        w.Dodaj("P.Dotyczy = ?", {Variant(Dotyczy)});
    else
        w.Dodaj("P.Dotyczy > 0");
    const std::string typ = Trim(TypDotyczy);
    if (!typ.empty())
        w.Dodaj("P.TypDotyczy = ?", {Variant(typ)});
    else
        w.Dodaj("P.TypDotyczy IN ('K', 'P', 'C')");
    if (DoMiesiaca >= 0)
        w.Dodaj("P.Miesiac <= ?", {Variant(std::int64_t{DoMiesiaca})});
    // The group is read from Firmy, so it is applied just for type K and otherwise ignored.
    if (typ == "K" && !Trim(Grupa).empty())
        w.Dodaj("(SELECT F.Grupa FROM Firmy F WHERE F.Klucz = P.Dotyczy) = ?", {Variant(Trim(Grupa))});
    // Matches from the start of the key string, whereas SaldoWgAnalityk looks for the text
    // anywhere in it.
    w.Dodaj("P.Klucze LIKE ?", {Variant(Klucze + "%")});
    w.Dodaj("P.Rok = ?", {Variant(std::int64_t{Rok})});
    w.Dodaj("D.Klucz = P.Dokument");
    if (const std::string z = WarunekZatwierdzenia(Zatwierdzenie); !z.empty())
        w.Dodaj(z);
    w.Dodaj("D.Data_rej < ?", {Data(Dzien)});
    const std::string grupy = WgKontrahentow ? "P.Dotyczy, P.TypDotyczy" : "P.Saldo";
    // Groups that balance out are dropped by the database. The IS NULL tests keep a group in which
    // one side has no value at all, because NULL <> 50 is not true.
    Zapytanie.QuickExecSQL("SELECT SUM(P.Winien) AS W, SUM(P.Ma) AS M FROM Pozycje_sald P, DokumentyKsiegowe D WHERE " +
                               w.wynik.sql + " GROUP BY " + grupy +
                               " HAVING SUM(P.Winien) <> SUM(P.Ma) OR SUM(P.Winien) IS NULL OR SUM(P.Ma) IS NULL",
                           std::string(), w.wynik.params);
    SumyGrup(Zapytanie, Wn, Ma);
}

// Takes the same course as SaldoRozrachunkow, but from the postings and with one group per key
// string, so opposite balances of two analytic accounts do not cancel out. The year comes from the
// document, the month from the posting.
void SaldoWgAnalityk(TQelClientDataSet& Zapytanie, std::int64_t Podmiot, const std::string& Klucze, int Rok,
                     TDateTime Dzien, int DoMiesiaca, double& Wn, double& Ma, int Zatwierdzenie)
{
    Wn = Ma = 0;
    Warunki w;
    w.Dodaj("D.Klucz = P.Dokument");
    w.Dodaj(WarunekPodmiotuFinansowego(Podmiot, "P"));
    w.Dodaj("D.Rok = ?", {Variant(std::int64_t{Rok})});
    w.Dodaj("P.Klucze LIKE ?", {Variant("%" + Klucze + "%")});
    if (DoMiesiaca >= 0)
        w.Dodaj("P.Miesiac <= ?", {Variant(std::int64_t{DoMiesiaca})});
    if (const std::string z = WarunekZatwierdzenia(Zatwierdzenie); !z.empty())
        w.Dodaj(z);
    w.Dodaj("D.Data_rej < ?", {Data(Dzien)});
    Zapytanie.QuickExecSQL("SELECT SUM(P.Winien) AS W, SUM(P.Ma) AS M FROM PozDokumentowKsiegowych P, "
                           "DokumentyKsiegowe D WHERE " +
                               w.wynik.sql +
                               " GROUP BY P.Klucze HAVING SUM(P.Winien) <> SUM(P.Ma) OR SUM(P.Winien) IS NULL OR "
                               "SUM(P.Ma) IS NULL",
                           std::string(), w.wynik.params);
    SumyGrup(Zapytanie, Wn, Ma);
}

// Dates and months limit the result together and must agree; otherwise Error is thrown before the
// query runs, with Wn and Ma already 0. The result is the full turnover of each side, not a
// balance.
void ObrotyZaOkres(TQelClientDataSet& Zapytanie, std::int64_t Podmiot, const std::string& Klucze,
                   const std::string& TypDotyczy, std::int64_t Dotyczy, TDateTime DataOd, TDateTime DataDo,
                   int MiesiacOd, int MiesiacDo, double& Wn, double& Ma, const std::string& Warunek)
{
    Wn = Ma = 0;
    // DataDo is exclusive, so the tests use the day before it: 1 January 2024 to 1 January 2025
    // ends on 31 December 2024 and stays within one year.
    const TDateTime ostatni = DataDo - 1;
    if (RokZ(DataOd) != RokZ(ostatni))
        throw Error("Obroty tylko w ramach roku");
    // Month numbers outside the calendar are allowed: MiesiacOd 13 is tested as 12 and MiesiacDo 0
    // as 1, while the statement gets them unchanged. Dates starting in March with MiesiacOd 4
    // fail, as they reach outside the months.
    if (MiesiacZ(DataOd) < std::min(MiesiacOd, 12) || std::max(MiesiacDo, 1) < MiesiacZ(ostatni))
        throw Error("Błędne parametry funkcji ObrotyZaOkres");
    Warunki w;
    w.Dodaj("D.Klucz = P.Dokument");
    w.Dodaj(WarunekPodmiotuFinansowego(Podmiot, "P"));
    w.Dodaj("D.Rok = ?", {Variant(std::int64_t{RokZ(DataOd)})});
    w.Dodaj("D.Miesiac BETWEEN ? AND ?", {Variant(std::int64_t{MiesiacOd}), Variant(std::int64_t{MiesiacDo})});
    w.Dodaj("P.Klucze LIKE ?", {Variant("%" + Klucze + "%")});
    w.Dodaj("D.Data_rej >= ? AND D.Data_rej < ?", {Data(DataOd), Data(DataDo)});
    if (Dotyczy > 0)
        w.Dodaj("P.Dotyczy = ?", {Variant(Dotyczy)});
    if (const std::string typ = Trim(TypDotyczy); !typ.empty())
        w.Dodaj("P.TypDotyczy = ?", {Variant(typ)});
    // The brackets keep an OR inside Warunek from breaking the chain of ANDs. No values come with
    // this text, so it must not contain placeholders.
    if (!Trim(Warunek).empty())
        w.Dodaj("(" + Warunek + ")");
    Zapytanie.QuickExecSQL("SELECT SUM(P.Winien) AS W, SUM(P.Ma) AS M FROM PozDokumentowKsiegowych P, "
                           "DokumentyKsiegowe D WHERE " + w.wynik.sql,
                           std::string(), w.wynik.params);
    if (Zapytanie.RecordCount() > 0) {
        Wn = RoundValue(2, Zapytanie.FieldByName("W").AsFloat());
        Ma = RoundValue(2, Zapytanie.FieldByName("M").AsFloat());
    }
    Zapytanie.Close();
}

// Goes by the year and month stored in the postings, without joining the documents, so neither the
// registration date nor the approval plays a part. Both months are inclusive and Klucze is a
// prefix.
void ObrotyKonta(TQelClientDataSet& Zapytanie, std::int64_t Podmiot, const std::string& Klucze,
                 const std::string& TypDotyczy, std::int64_t Dotyczy, int Rok, int MiesiacOd, int MiesiacDo,
                 double& Wn, double& Ma)
{
    Wn = Ma = 0;
    Warunki w;
    w.Dodaj(WarunekPodmiotuFinansowego(Podmiot));
    w.Dodaj("rok = ?", {Variant(std::int64_t{Rok})});
    w.Dodaj("miesiac BETWEEN ? AND ?", {Variant(std::int64_t{MiesiacOd}), Variant(std::int64_t{MiesiacDo})});
    w.Dodaj("klucze LIKE ?", {Variant(Klucze + "%")});
    if (const std::string typ = Trim(TypDotyczy); !typ.empty())
        w.Dodaj("TypDotyczy = ?", {Variant(typ)});
    if (Dotyczy > 0)
        w.Dodaj("Dotyczy = ?", {Variant(Dotyczy)});
    Zapytanie.QuickExecSQL("SELECT SUM(Winien) AS W, SUM(Ma) AS M FROM PozDokumentowKsiegowych WHERE " + w.wynik.sql,
                           std::string(), w.wynik.params);
    if (Zapytanie.RecordCount() > 0) {
        Wn = RoundValue(2, Zapytanie.FieldByName("W").AsFloat());
        Ma = RoundValue(2, Zapytanie.FieldByName("M").AsFloat());
    }
    Zapytanie.Close();
}

// The values sit inside the text of each document, so they are added up here and not in SQL. The
// definition tells which column holds the field: a line with 3, a tab and "Netto" matches Pole
// "netto", and R3 of WartosciVat is then added.
double SumaPolaRejestrowVAT(TQelClientDataSet& Zapytanie, const std::string& Pole, int Rok, int MiesiacOd,
                            int MiesiacDo)
{
    // DF.Dane is renamed because both tables have a column Dane and the rows are read by field
    // name.
    Zapytanie.QuickExecSQL(
        std::vector<std::string>{
            "SELECT DF.Dane AS Definicje, DK.Dane ", "FROM DefinicjeDokKsiegowych DF, DokumentyKsiegowe DK",
            " WHERE DK.VatRok = ? AND DK.VatMiesiac >= ? AND DK.VatMiesiac <= ? AND DK.Typ = 'R' AND",
            "  DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok AND DF.Typ = 'R' AND DF.PodRodzaj = 'VAT' "},
        std::string(), {Variant(std::int64_t{Rok}), Variant(std::int64_t{MiesiacOd}), Variant(std::int64_t{MiesiacDo})});
    double suma = 0;
    const std::string pole = UpperCase(Trim(Pole));
    for (Zapytanie.First(); !Zapytanie.Eof(); Zapytanie.Next()) {
        // [PolaRejestru]: "column<TAB>field..." lines of the definition.
        const TQelParamList definicja(Zapytanie.FieldByName("DEFINICJE").AsString());
        std::string kolumna;
        std::string linie = definicja.ReadAsMemo("PolaRejestru");
        // Stops at the first line with a matching name and a column number; a definition without
        // the field leaves its document out of the sum.
        while (!linie.empty() && kolumna.empty()) {
            std::string linia = CutToken(linie, "\n");
            // Cutting at the line feed leaves the carriage return of a CR LF ending on the line.
            if (!linia.empty() && linia.back() == '\r')
                linia.pop_back();
            const std::string numer = Trim(CutToken(linia, "\t"));
            const std::string nazwa = Trim(CutToken(linia, "\t"));
            if (!numer.empty() && UpperCase(nazwa) == pole)
                kolumna = numer;
        }
        if (kolumna.empty())
            continue;
        const TQelParamList dane(Zapytanie.FieldByName("DANE").AsString());
        suma = RoundValue(2, suma + dane.ReadAsFloat("WartosciVat", "R" + kolumna, 0));
    }
    Zapytanie.Close();
    return suma;
}

} // namespace qel
