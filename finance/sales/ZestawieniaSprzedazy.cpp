/*
 * Sums a list of sales documents or of medical products into a second dataset, grouped by up to
 * three chosen levels, and supplies the small lookups and texts such a report needs.
 * SumujDokumenty and SumujProdukty differ in their columns and in how a level is described; both
 * hand these to SumujPoziomy, which checks the levels, rebuilds the target dataset, joins the
 * grouping key and runs the calculation with temporary handlers. The level lists feed this path:
 * their keys are field names of the summed list. Dictionary queries go through ZapytanieSlownika
 * on the caller's dataset.
 */
#include "ZestawieniaSprzedazy.h"

#include "QelClientDataSet.h"
#include "QelDataSumDataSet.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelParamList.h"
#include "QelText.h"
#include "ZapytanieSlownika.h"

#include <set>

namespace qel {

// A key is used directly as grouping fields, so "Rok;Miesiac" groups by two of them. A level added
// here also needs a branch in OpisPoziomu, or its groups are described as "...", and its fields
// belong in kKolumny.
const std::vector<PoziomSumowania>& PoziomyDokumentow()
{
    static const std::vector<PoziomSumowania> p = {
        {"Firma", "Firmy"},
        {"FR_Grupa", "Grupa firm"},
        {"Pacjent", "Osoba fizyczna"},
        {"Definicja", "Rejestr dokumentów"},
        {"Zaklad_1", "Jednostka organizacyjna"},
        {"Rok;Miesiac", "Rok i miesiąc"},
        {"VATRok;VATMiesiac", "Rok i miesiąc VAT"},
        {"Cennik", "Cennik"},
        {"PozycjaCennika", "Pozycja cennika"},
        {"VATTyp", "Rozliczenie VAT"},
        {"TypPlatnosci", "Sposób płatności"},
    };
    return p;
}

// SumujProdukty makes a text column of each key and describes a level by that field's own value,
// so a key here has to be a single field name.
const std::vector<PoziomSumowania>& PoziomyProduktow()
{
    static const std::vector<PoziomSumowania> p = {
        {"OpisFirmy", "Firmy"},
        {"Pakiet", "Pakiety"},
        {"NazwiskoImiePacjenta", "Pacjenta"},
        {"OpisCeny", "Opis produktu medycznego"},
    };
    return p;
}

// The third level is mandatory while the first two may be blank, even both at once: "", "",
// "Firma" passes, but "Firma", "", "Firma" is refused as a repetition.
void SprawdzPoziomySumowania(const std::string& p1, const std::string& p2, const std::string& p3)
{
    if (Trim(p3).empty())
        throw Error("Brak opisu danych podstawowych");
    if (p3 == p1 || p3 == p2 || (p1 == p2 && !Trim(p1).empty()))
        throw Error("Opisy poziomów sumowania nie mogą się powtarzać");
}

// 1 gives "Z", 2 gives "R", and any other number falls back to "F".
std::string TypRodzajuZestawienia(int rodzaj)
{
    return rodzaj == 1 ? "Z" : rodzaj == 2 ? "R" : "F";
}

// Builds "key=name" lines for the registers of a type within the years, both ends included.
std::vector<std::string> RejestryZestawienia(const std::string& typ, int rokOd, int rokDo, std::int64_t staly,
                                             TQelClientDataSet* Query)
{
    ZapytanieSlownika q(Query, "RejestryZestawienia");
    std::vector<std::string> linie;
    std::set<std::int64_t> klucze;
    q.Wiersze("SELECT Klucz, Nazwa FROM DefinicjeDokKsiegowych WHERE typ = ? AND rok BETWEEN ? AND ? "
              "ORDER BY Nazwa, Rok DESC",
              {Variant(typ), Variant(static_cast<std::int64_t>(rokOd)), Variant(static_cast<std::int64_t>(rokDo))},
              [&](TQelClientDataSet& r) {
                  const std::int64_t k = r.Fields(0).AsInteger();
                  // A key can come back for several years; the first row in the query's order
                  // supplies the name and later ones are dropped.
                  if (klucze.insert(k).second)
                      linie.push_back(std::to_string(k) + "=" + Trim(r.Fields(1).AsString()));
              });
    if (staly > 0 && !klucze.count(staly))
        linie.push_back(std::to_string(staly) + "=???");
    return linie;
}

std::string OpisWyboruZestawienia(char rodzaj, std::int64_t klucz, TQelClientDataSet* Query)
{
    const char* sql = rodzaj == 'F'   ? "SELECT Nazwa FROM Firmy WHERE Klucz = ?"
                      : rodzaj == 'P' ? "SELECT TRIM(Nazwisko) || ' ' || TRIM(Imie) FROM Pacjenci WHERE Klucz = ?"
                      : rodzaj == 'Z' ? "SELECT Nazwa FROM Zaklady WHERE Klucz = ?"
                                      : nullptr;
    // An unknown kind or a key that is not positive yields an empty text without a query; a key
    // with no row gives the same result.
    if (!sql || klucz <= 0)
        return {};
    ZapytanieSlownika q(Query, "OpisWyboruZestawienia");
    std::string opis;
    q.Wiersze(sql, {Variant(klucz)}, [&](TQelClientDataSet& r) { opis = Trim(r.Fields(0).AsString()); });
    return opis;
}

// Accepts exactly five parts: "12;3;F;2024;5" gives document 12, definition 3, type F, year 2024,
// month 5. Anything else gives nullopt and no exception.
std::optional<ZnacznikDokumentu> CzytajZnacznikDokumentu(const std::string& tag)
{
    const std::vector<std::string> c = SplitString(tag, ";");
    if (c.size() != 5)
        return std::nullopt;
    try {
        std::size_t n = 0;
        auto liczba = [&n](const std::string& s) {
            const std::string t = Trim(s);
            const long long v = std::stoll(t, &n);
            // stoll stops quietly at the first non-digit, so "12a" would read as 12; comparing the
            // consumed length with the text rejects it.
            if (n != t.size())
                throw std::invalid_argument(s);
            return v;
        };
        ZnacznikDokumentu z;
        z.Dokument = liczba(c[0]);
        z.Definicja = liczba(c[1]);
        z.Typ = Trim(c[2]);
        z.Rok = static_cast<int>(liczba(c[3]));
        z.Miesiac = static_cast<int>(liczba(c[4]));
        return z;
    } catch (...) {
        // Non-numeric, overflowing and partly read numbers all arrive here as exceptions.
        return std::nullopt;
    }
}

std::string OkresZestawienia(TDateTime od, TDateTime do_, const std::string& format)
{
    return FormatDateTime(format, od) + "  -  " + FormatDateTime(format, do_);
}

namespace {

// Pairs for the sum calculation. SumujDokumenty also derives its number columns from the
// right-hand sides, so a pair added here gets its column without further change.
const char* const kSumy = "Netto=Netto;VAT=VAT;Razem=Razem;SP_Ilosc=SP_Ilosc;Ilosc=Ilosc;Netto_1=Netto_1;"
                          "VAT_1=VAT_1;VAT_KOSZTY=VAT_KOSZTY;Brutto=Brutto;SP_netto=SP_netto;SP_vat=SP_vat;"
                          "SP_brutto=SP_brutto;SP_vat_koszty=SP_vat_koszty";

// Text columns of the document sums. They include the fields of every level in PoziomyDokumentow,
// differing at most in letter case.
const char* const kKolumny[] = {"FIRMA",    "FR_NAZWA",   "FR_GRUPA", "PACJENT",  "NAZWISKO",     "IMIE",
                                "PESEL",    "DEFINICJA",  "DF_NAZWA", "ZAKLAD",   "ZK_NAZWA",     "ZAKLAD_1",
                                "ROK",      "MIESIAC",    "VATROK",   "VATMIESIAC", "CENNIK",     "POZYCJACENNIKA",
                                "VATTYP",   "TypPlatnosci"};

// A missing field and a null one both read as empty, so descriptions can ask for columns the list
// may lack.
std::string Pole(TQelClientDataSet& ds, const std::string& nazwa)
{
    DataSetField* f = ds.FindField(nazwa);
    return f && !f->IsNull() ? Trim(f->AsString()) : std::string();
}

std::string Dwucyfrowo(const std::string& s)
{
    return s.size() == 1 ? "0" + s : s;
}

// The table name is joined into the SQL because it cannot be a parameter, so pass literals only.
// The key must be numeric, as stoll throws otherwise; blank and "0" mean no entry and skip the
// query.
std::string NazwaZTabeli(TQelClientDataSet* Query, const char* tabela, const std::string& klucz)
{
    if (Trim(klucz).empty() || Trim(klucz) == "0")
        return {};
    ZapytanieSlownika q(Query, "NazwaPoziomu");
    std::string nazwa;
    q.Wiersze(std::string("SELECT Nazwa FROM ") + tabela + " WHERE Klucz = ?", {Variant(static_cast<std::int64_t>(std::stoll(klucz)))},
              [&](TQelClientDataSet& r) { nazwa = Trim(r.Fields(0).AsString()); });
    return nazwa;
}

// Describes a level from the current row of the list, matching the level without regard to case.
// An empty result means no description, which SumujPoziomy shows as "...".
std::string OpisPoziomu(const std::string& poziom, TQelClientDataSet& w, const TQelParamList* p,
                        TQelClientDataSet* Query)
{
    const std::string u = UpperCase(poziom);
    // For a two-field level this is the first field's value: "ROK;MIESIAC" reads ROK. Without a
    // semicolon, find returns npos and substr keeps the whole name.
    const std::string klucz = Pole(w, u.substr(0, u.find(';')));
    auto zSlownika = [&](const char* sekcja) { return p && !klucz.empty() ? p->ReadAsString(sekcja, klucz) : ""; };
    if (u == "FIRMA")
        return Pole(w, "FR_NAZWA");
    if (u == "FR_GRUPA")
        return zSlownika("GrupyFirm");
    if (u == "PACJENT")
        return klucz.empty() || klucz == "0"
                   ? std::string()
                   : Pole(w, "NAZWISKO") + " " + Pole(w, "IMIE") + " (Pesel " + Pole(w, "PESEL") + ")";
    if (u == "DEFINICJA")
        return Pole(w, "DF_NAZWA");
    if (u == "ZAKLAD_1") {
        // The ZAKLAD_1 unit takes precedence; when it is blank or "0", the name of the ZAKLAD unit
        // is used, if there is one.
        if (!klucz.empty() && klucz != "0")
            return Pole(w, "OpisZakladu");
        return Pole(w, "ZAKLAD").empty() || Pole(w, "ZAKLAD") == "0" ? std::string() : Pole(w, "ZK_NAZWA");
    }
    if (u == "ROK;MIESIAC")
        return "Miesiąc rejestracji : " + Pole(w, "ROK") + " " + Dwucyfrowo(Pole(w, "MIESIAC"));
    if (u == "VATROK;VATMIESIAC")
        return "VAT za miesiąc : " + Pole(w, "VATROK") + " " + Dwucyfrowo(Pole(w, "VATMIESIAC"));
    if (u == "CENNIK")
        return NazwaZTabeli(Query, "CennikiSprzedazy", klucz);
    if (u == "POZYCJACENNIKA")
        return NazwaZTabeli(Query, "CenySprzedazy", klucz);
    if (u == "VATTYP")
        return zSlownika("RozliczenieVAT");
    if (u == "TYPPLATNOSCI")
        return zSlownika("TypyPlatnosci");
    return {};
}

} // namespace

namespace {

// The sums of both statements: the dataset made anew with Poziom1..3, the
// text and number columns, the count; grouped by the set levels, each new
// group's levels described ("..." when empty); the progress may stop it.
void SumujPoziomy(TQelClientDataSet& wykaz, TQelDataSumDataSet& sumy, const std::string (&poziomy)[3],
                  const std::vector<std::string>& teksty, const std::vector<std::string>& liczby,
                  const std::string& licznik, const std::string& pary,
                  const std::function<std::string(const std::string&, TQelClientDataSet&)>& opis,
                  const std::function<bool(int)>& postep)
{
    // Checked before the dataset is touched, so a refused choice leaves the previous sums in
    // place.
    SprawdzPoziomySumowania(poziomy[0], poziomy[1], poziomy[2]);
    sumy.Close();
    sumy.ClearFieldDefs();
    for (const char* n : {"Poziom1", "Poziom2", "Poziom3"})
        sumy.AddField(n, TFieldType::ftString, 100);
    for (const std::string& n : teksty)
        sumy.AddField(n, TFieldType::ftString, 100);
    for (const std::string& n : liczby)
        sumy.AddField(n, TFieldType::ftFloat);
    sumy.AddField(licznik, TFieldType::ftInteger);
    // Blank levels are skipped without leaving a stray separator: "", "Firma", "Rok;Miesiac"
    // become "Firma;Rok;Miesiac".
    std::string klucze;
    for (const std::string& p : poziomy)
        if (!Trim(p).empty())
            klucze += (klucze.empty() ? "" : ";") + p;
    sumy.OnQelSumAppend = [&](TQelDataSumDataSet& s, TQelClientDataSet& w) {
        s.Edit();
        for (int i = 0; i < 3; ++i) {
            const std::string o = Trim(poziomy[i]).empty() ? std::string() : opis(poziomy[i], w);
            s.FieldByName("Poziom" + std::to_string(i + 1)).SetAsString(o.empty() ? "..." : o);
        }
        s.Post();
    };
    sumy.QelSumReadStep = 50;
    // Cleared beforehand because the dataset may be reused, and a break left from an earlier run
    // would abort this one at the end.
    sumy.QelBreak = false;
    // A true result from the progress callback requests the stop; an empty callback lets the
    // calculation run through.
    sumy.OnQelSumRead = [&](TQelDataSumDataSet& s, int odczytano) {
        if (postep && postep(odczytano))
            s.QelBreak = true;
    };
    sumy.QelCalculateSum(true, false, klucze, licznik, pary, &wykaz);
    // Both handlers capture this call's parameters by reference while the dataset belongs to the
    // caller, so they must be detached before leaving, also ahead of the abort below.
    sumy.OnQelSumAppend = nullptr;
    sumy.OnQelSumRead = nullptr;
    if (sumy.QelBreak)
        throw SilentAbort();
}

} // namespace

// Without parametry, the levels described from its dictionaries (firm group, VAT settlement,
// payment method) show "...", but grouping and sums are unaffected.
void SumujDokumenty(TQelClientDataSet& wykaz, TQelDataSumDataSet& sumy, const std::string& p1,
                    const std::string& p2, const std::string& p3, const TQelParamList* parametry,
                    const std::function<bool(int)>& postep, TQelClientDataSet* Query)
{
    std::vector<std::string> liczby;
    // "Netto=Netto" yields the column "Netto".
    for (const std::string& para : SplitString(kSumy, ";"))
        liczby.push_back(para.substr(para.find('=') + 1));
    const std::string poziomy[3] = {p1, p2, p3};
    SumujPoziomy(wykaz, sumy, poziomy, std::vector<std::string>(std::begin(kKolumny), std::end(kKolumny)), liczby,
                 "IloscPozycji", kSumy,
                 [&](const std::string& poziom, TQelClientDataSet& w) { return OpisPoziomu(poziom, w, parametry, Query); },
                 postep);
}

// Sums the single value column "Wartosc" and counts rows in "ilosc"; descriptions need no
// dictionary or query.
void SumujProdukty(TQelClientDataSet& wykaz, TQelDataSumDataSet& sumy, const std::string& p1,
                   const std::string& p2, const std::string& p3, const std::function<bool(int)>& postep)
{
    std::vector<std::string> teksty;
    for (const PoziomSumowania& p : PoziomyProduktow())
        teksty.push_back(p.Klucz);
    const std::string poziomy[3] = {p1, p2, p3};
    SumujPoziomy(wykaz, sumy, poziomy, teksty, {"Wartosc"}, "ilosc", "Wartosc=Wartosc",
                 [](const std::string& poziom, TQelClientDataSet& w) { return Pole(w, poziom); }, postep);
}

} // namespace qel
