/*
 * Fills the calculated fields of invoice specification lines: what was sold, the VAT rate, unit
 * prices, and notes on corrections and settlements. DodajPolaObliczaneLinii declares most of these
 * fields on a data set; PolaObliczanePozycji then works on one row, taking the year and switches
 * from the data set's custom state and passing them to OpisPozycjiSpecyfikacji and
 * VatICenyPozycji. The lookups share a TZrodlaOpisow, which holds one query object and several
 * caches, so rows repeating the same product or price item need no further query. Nothing here
 * empties those caches, so a later change in the database does not show through the same
 * TZrodlaOpisow.
 */
#include "oSpecyfikacjaFaktury.h"

#include "QelCalcFields.h"
#include "QelClientDataSet.h"
#include "QelCodePages.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelKwoty.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"
#include "SymboleDokumentow.h"
#include "dSprzedazZakupy.h"

#include <tuple>

namespace qel {

namespace K = KomunikatySprzedazy;

namespace {

std::int64_t Int(TQelFields& f, const char* pole) { return f.IntOf(pole); }

// A missing field and a null one both count as 0, so the price arithmetic also works on a data set
// that lacks the column.
double Num(TQelFields& f, const char* pole)
{
    TQelField* x = f.FindField(pole);
    return !x || x->IsNull() ? 0.0 : x->AsFloat();
}

// Descriptive names pass through the code page 852 translation before display, while codes such as
// kod_prod or ident are shown as read.
std::string Nazwa(const std::string& s) { return TranslateDOS852(s, false); }


} // namespace

// Returns the first row of a query as trimmed texts, from the cache when the same SQL and keys
// were asked before. An empty vector means no row was found; that answer is cached too, so a
// missing key is not queried again. The reference points into the cache.
const std::vector<std::string>& Odczyt(TZrodlaOpisow& z, const std::string& sql, const std::vector<std::int64_t>& klucze,
                                       int kolumny)
{
    std::string klucz;
    std::vector<Variant> params;
    for (std::int64_t k : klucze) {
        // The separator keeps different key lists apart: {1, 23} gives "1|23|" and {12, 3} gives
        // "12|3|", which would otherwise both read "123".
        klucz += IntToStr(k) + "|";
        params.emplace_back(k);
    }
    auto it = z.Pamiec.find({sql, klucz});
    if (it != z.Pamiec.end())
        return it->second;
    std::vector<std::string> w;
    TQelClientDataSet& q = *z.Zapytanie;
    q.QuickExecSQL(sql, {}, params);
    if (!q.IsEmpty())
        for (int i = 0; i < kolumny && i < q.FieldCount(); ++i)
            w.push_back(Trim(q.Fields(i).AsString()));
    q.Close();
    // The entry is stored only after the read has succeeded, so a query that throws leaves nothing
    // in the cache.
    return z.Pamiec.emplace(std::make_pair(sql, klucz), std::move(w)).first->second;
}

// Sizes matter for the text fields; numbers and dates pass 0. SP_netto, SP_vat, SP_brutto,
// DlaUrzeduOpis, OpisERozliczenia and RodzajRozliczenia, which PolaObliczanePozycji also fills,
// are not in this list.
void DodajPolaObliczaneLinii(TQelClientDataSet& ds)
{
    for (const auto& [pole, typ, rozmiar] : std::vector<std::tuple<const char*, TFieldType, int>>{
             {"RokVatBiezacy", TFieldType::ftInteger, 0},    {"VatOpis", TFieldType::ftString, 7},
             {"VatProcent", TFieldType::ftFloat, 0},         {"OpisZakladu", TFieldType::ftString, 80},
             {"OpisAutomatu", TFieldType::ftString, 10},     {"IdentPozCennika", TFieldType::ftString, 5},
             {"NazwaPozCennika", TFieldType::ftString, 60},  {"KodProduktuKontr", TFieldType::ftString, 30},
             {"OpisProduktuKontr", TFieldType::ftString, 200}, {"KodSwiadczenia", TFieldType::ftString, 30},
             {"OpisSwiadczenia", TFieldType::ftString, 200}, {"OpisKorekty", TFieldType::ftString, 30},
             {"KomentarzKorekty", TFieldType::ftString, 60}, {"CenaNetto", TFieldType::ftFloat, 0},
             {"CenaBrutto", TFieldType::ftFloat, 0},         {"CenaBezBonifikaty", TFieldType::ftFloat, 0},
             {"Nazwa_Handlowa", TFieldType::ftString, 120},  {"Producent", TFieldType::ftString, 120},
             {"SymbolProduktu", TFieldType::ftString, 40},   {"Material", TFieldType::ftInteger, 0},
             {"Magazyn", TFieldType::ftInteger, 0},          {"Seria", TFieldType::ftString, 40},
             {"Data_waznosci", TFieldType::ftDateTime, 0},   {"WartoscWZ", TFieldType::ftFloat, 0},
             {"Cena_ewid_opak", TFieldType::ftFloat, 0}})
        ds.AddField(pole, typ, rozmiar, TFieldKind::fkCalculated);
}

std::string TekstRozliczenia(double kwota) { return K::Rozliczono + FormatNumber(kwota, "#0.00") + " zł"; }

// Works like Odczyt but keeps the raw values in a cache of its own, so that callers can still tell
// a null from an empty text and receive dates and amounts in their own type.
const std::vector<Variant>& OdczytWartosci(TZrodlaOpisow& z, const std::string& sql,
                                           const std::vector<std::int64_t>& klucze, int kolumny)
{
    std::string klucz;
    std::vector<Variant> params;
    for (std::int64_t k : klucze) {
        klucz += IntToStr(k) + "|";
        params.emplace_back(k);
    }
    auto it = z.PamiecWartosci.find({sql, klucz});
    if (it != z.PamiecWartosci.end())
        return it->second;
    std::vector<Variant> w;
    TQelClientDataSet& q = *z.Zapytanie;
    q.QuickExecSQL(sql, {}, params);
    if (!q.IsEmpty())
        for (int i = 0; i < kolumny && i < q.FieldCount(); ++i)
            w.push_back(q.Fields(i).Value());
    q.Close();
    return z.PamiecWartosci.emplace(std::make_pair(sql, klucz), std::move(w)).first->second;
}

// The goods of a stock lot or of a product: trade name, producer, index
// symbol and key, and of a lot its warehouse unit, batch and expiry date.
void OpisTowaru(TZrodlaOpisow& z, TQelFields& f)
{
    // A stock lot takes precedence over the product key. The lot query returns seven columns and
    // the product query four, so w[4] to w[6] may be read only when partia > 0. The index is
    // joined with LEFT JOIN, so a product without an index entry is still described.
    const std::int64_t partia = Int(f, "WMAGAZYNIE");
    const std::vector<Variant>& w =
        partia > 0 ? OdczytWartosci(z,
                                    "SELECT PR.nazwa_handlowa, PR.producent, IX.symbol, PR.material, WM.zaklad, "
                                    "WM.seria, WM.data_waznosci FROM WMagazynie WM "
                                    "JOIN Produkty PR ON PR.klucz = WM.produkt "
                                    "LEFT JOIN Indeks IX ON IX.klucz = PR.material WHERE WM.klucz = ?",
                                    {partia}, 7)
                   : OdczytWartosci(z,
                                    "SELECT PR.nazwa_handlowa, PR.producent, IX.symbol, PR.material FROM Produkty PR "
                                    "LEFT JOIN Indeks IX ON IX.klucz = PR.material WHERE PR.klucz = ?",
                                    {Int(f, "PRODUKT")}, 4);
    if (w.empty())
        return;
    const std::string nazwa = Nazwa(Trim(w[0].AsString())), producent = Nazwa(Trim(w[1].AsString()));
    calc::Set(f, "Nazwa_Handlowa", nazwa);
    calc::Set(f, "Producent", producent);
    // The comma appears only when both parts exist: "A" and "B" give "A, B", while "A" alone stays
    // "A".
    calc::Set(f, "NazwaPozCennika", nazwa + (!nazwa.empty() && !producent.empty() ? ", " : "") + producent);
    calc::Set(f, "SymbolProduktu", Nazwa(Trim(w[2].AsString())));
    calc::SetVariant(f, "Material", w[3]);
    if (partia > 0) {
        calc::SetVariant(f, "Magazyn", w[4]);
        calc::Set(f, "Seria", Nazwa(Trim(w[5].AsString())));
        if (!w[6].IsNull())
            calc::SetVariant(f, "Data_waznosci", w[6]);
    }
    // The value is wartosc less orygwartosc, a null counting as 0, subtracted as decimals with two
    // places: 150.00 and 30.00 give 120.00.
    if (const std::int64_t pozycja = Int(f, "POZYCJAOBROTU"); pozycja > 0) {
        const std::vector<Variant>& o =
            OdczytWartosci(z, "SELECT wartosc, orygwartosc FROM PozycjaObrotu WHERE klucz = ?", {pozycja}, 2);
        if (o.empty())
            return;
        const Decimal wartosc = Decimal::Difference(o[0].IsNull() ? Decimal(0, 2) : o[0].AsDecimal(2),
                                                    o[1].IsNull() ? Decimal(0, 2) : o[1].AsDecimal(2), 2);
        calc::SetVariant(f, "WartoscWZ", Variant(wartosc.ToDouble()));
        const double ilosc = Num(f, "ILOSC");
        // A value of 120.00 over a quantity of 8 gives 15.0000 a unit. A zero or negative quantity
        // leaves the price unset, which also avoids dividing by zero.
        if (ilosc > 0)
            calc::SetVariant(f, "Cena_ewid_opak", Variant(RoundValue(4, wartosc.ToDouble() / ilosc)));
    }
}

// Returns the lowest key among the correction documents that name line lp of the document, or 0
// when there is none. It works in two cached stages: first the corrections of the document, then
// the lines those corrections refer to.
std::int64_t KorektaPozycji(TZrodlaOpisow& z, std::int64_t dokument, std::int64_t lp)
{
    TQelClientDataSet& q = *z.Zapytanie;
    // The corrections of the originals: every one at once for a list, the
    // document's own for its invoice lines.
    if (!z.KorektyWczytane) {
        // For a list, one query loads the corrections of all documents and the flag stops it from
        // running again. Otherwise the flag stays false and the count test below makes sure each
        // document is asked about once.
        if (z.WszystkieKorekty) {
            q.QuickExecSQL("SELECT vatorygklucz, klucz FROM DokumentyKsiegowe WHERE vatorygklucz > 0");
            for (q.First(); !q.Eof(); q.Next())
                z.KorektyDokumentow[q.Fields(0).AsInteger()].push_back(q.Fields(1).AsInteger());
            q.Close();
            z.KorektyWczytane = true;
        } else if (!z.KorektyDokumentow.count(dokument)) {
            // The index operator creates the entry even when the query returns no rows, so a
            // document without corrections is remembered as such.
            std::vector<std::int64_t>& k = z.KorektyDokumentow[dokument];
            q.QuickExecSQL("SELECT klucz FROM DokumentyKsiegowe WHERE vatorygklucz = ?", {}, {Variant(dokument)});
            for (q.First(); !q.Eof(); q.Next())
                k.push_back(q.Fields(0).AsInteger());
            q.Close();
        }
    }
    // A document without corrections ends here, before any of the line queries.
    auto dk = z.KorektyDokumentow.find(dokument);
    if (dk == z.KorektyDokumentow.end() || dk->second.empty())
        return 0;
    auto it = z.Korekty.find(dokument);
    if (it == z.Korekty.end()) {
        // The first correction of each line of the document, read once for
        // all its lines.
        std::map<std::int64_t, std::int64_t> linie;
        for (std::int64_t korekta : dk->second) {
            q.QuickExecSQL("SELECT DISTINCT lporyginalu FROM SpecyfikacjaFaktury WHERE dokument = ? AND lporyginalu > 0",
                           {}, {Variant(korekta)});
            for (q.First(); !q.Eof(); q.Next()) {
                auto [l, nowa] = linie.emplace(q.Fields(0).AsInteger(), korekta);
                if (!nowa && korekta < l->second)
                    l->second = korekta;
            }
            q.Close();
        }
        // The map is stored even when empty, so the document's remaining lines are answered
        // without further queries.
        it = z.Korekty.emplace(dokument, std::move(linie)).first;
    }
    auto l = it->second.find(lp);
    return l == it->second.end() ? 0 : l->second;
}

// Describes one line in three parts: the unit's name, the name of what was sold, and the
// correction or settlement note. CanCalculate guards the parts, so a data set without the target
// field skips the queries behind it.
void OpisPozycjiSpecyfikacji(TZrodlaOpisow& z, std::int64_t Zaklad, int RokNFZ, int MiesiacNFZ, TQelFields& f,
                             const std::string& PodRodzaj, bool sprzedazZakupy)
{
    if (Zaklad > 0 && f.CanCalculate("OpisZakladu")) {
        const auto& w = Odczyt(z, "SELECT nazwa FROM Zaklady WHERE klucz = ?", {Zaklad}, 1);
        calc::Set(f, "OpisZakladu", w.empty() ? "" : Nazwa(w[0]));
    }
    if (f.CanCalculate("NazwaPozCennika")) {
        // The first matching source wins, in the order goods, price item, procedure, contract
        // product, prepayment. A line with both a stock lot and a price item is therefore
        // described as goods.
        if (Int(f, "WMAGAZYNIE") > 0 || Int(f, "PRODUKT") > 0) {
            OpisTowaru(z, f);
        } else if (Int(f, "POZYCJACENNIKA") >= 1) {
            const auto& w =
                Odczyt(z, "SELECT ident, nazwa FROM CenySprzedazy WHERE klucz = ?", {Int(f, "POZYCJACENNIKA")}, 2);
            if (!w.empty()) {
                calc::Set(f, "IdentPozCennika", w[0]);
                calc::Set(f, "NazwaPozCennika", Nazwa(w[1]));
            }
        } else if (Int(f, "PROCEDURA") >= 1) {
            const auto& w = Odczyt(z, "SELECT nazwa FROM Procedury WHERE klucz = ?", {Int(f, "PROCEDURA")}, 1);
            if (!w.empty())
                calc::Set(f, "NazwaPozCennika", Nazwa(w[0]));
        } else if (Int(f, "PRODUKT_UMOWY") >= 1) {
            // Contract products are looked up only outside the sales and purchases mode. The year
            // is one of the query's keys, so the same product in two years has two cache entries.
            if (!sprzedazZakupy) {
                const auto& w = Odczyt(z,
                                       "SELECT PK.kod_prod, PK.nazwa_prod FROM Produkty_kontraktu PK "
                                       "WHERE PK.klucz = ? AND PK.rok = ?",
                                       {Int(f, "PRODUKT_UMOWY"), RokNFZ}, 2);
                (void)MiesiacNFZ;
                if (!w.empty()) {
                    calc::Set(f, "NazwaPozCennika", Nazwa(w[1]));
                    calc::Set(f, "KodProduktuKontr", w[0]);
                    calc::Set(f, "OpisProduktuKontr", w[0] + ": " + Nazwa(w[1]));
                }
                // The service is read whether or not the contract product was found, so its code
                // and description can be filled alone.
                if (Int(f, "SWIADCZENIE") > 0) {
                    const auto& s =
                        Odczyt(z, "SELECT symbol, nazwa FROM Swiadczenia WHERE klucz = ?", {Int(f, "SWIADCZENIE")}, 2);
                    if (!s.empty()) {
                        calc::Set(f, "KodSwiadczenia", s[0]);
                        calc::Set(f, "OpisSwiadczenia", s[0] + ": " + Nazwa(s[1]));
                    }
                }
            }
        } else if (Int(f, "CENNIK") == kCennikPrzedplata) {
            calc::Set(f, "NazwaPozCennika", KomunikatyLinii::Przedplata);
        }
    }
    if (sprzedazZakupy || !f.CanCalculate("OpisKorekty"))
        return;
    // The defaults go in first: a line that neither corrects nor is corrected keeps an empty
    // OpisKorekty, and the branches below overwrite only what differs.
    calc::Set(f, "OpisKorekty", "");
    calc::Set(f, "KomentarzKorekty", K::PowinnoByc);
    const std::int64_t dokument = Int(f, "DOKUMENT"), lp = Int(f, "LP");
    if (PodRodzaj != "ZAL") {
        // A line with LPORYGINALU set points back to the original's line. Other lines are searched
        // the opposite way, for a correction document that names them.
        if (Int(f, "LPORYGINALU") > 0) {
            calc::Set(f, "OpisKorekty", K::Pozycja + IntToStr(Int(f, "LPORYGINALU")) + K::Oryginalu);
            calc::Set(f, "KomentarzKorekty", K::WOryginale);
        } else if (dokument > 0 && lp > 0) {
            if (const std::int64_t korekta = KorektaPozycji(z, dokument, lp); korekta > 0)
                calc::Set(f, "OpisKorekty", K::KorektaW + SymbolDokumentuKsiegowegoZKlucza(korekta));
        }
        return;
    }
    calc::Set(f, "KomentarzKorekty", Int(f, "CENNIK") == kCennikPrzedplata ? K::PrzedplatyNa : K::ZaliczkaNa);
    // Adds up the gross of the lines whose fra_zal and lp_zal point to this one. The query
    // bypasses the caches and so runs at each calculation of such a line.
    if (lp > 0 && dokument > 0) {
        TQelClientDataSet& q = *z.Zapytanie;
        const Variant suma = FirstValue(q, "SELECT SUM(brutto) FROM SpecyfikacjaFaktury WHERE fra_zal = ? AND lp_zal = ?",
                                        {Variant(dokument), Variant(lp)});
        const Decimal s = suma.IsNull() ? Decimal(0, 2) : suma.AsDecimal(2);
        // Settling lines carry negative amounts: -100.00 and -23.00 add up to -123.00, shown as
        // 123.00 settled. A null, zero or positive sum leaves the note empty.
        if (s < Decimal(0, 2))
            calc::Set(f, "OpisKorekty", TekstRozliczenia(s.Negated().ToDouble()));
    }
}

void VatICenyPozycji(TZrodlaOpisow& z, TQelFields& f, int rokVat)
{
    // The rate stays 0 when the line has no VAT type, and the net and gross prices are then worked
    // out without tax.
    double procent = 0;
    const std::string typ = Trim(f.TextOf("TYPVAT"));
    if (!typ.empty()) {
        std::string tekst;
        if (z.Parametry)
            ProcentVatTekst(*z.Parametry, rokVat, typ, tekst);
        calc::SetVariant(f, "RokVatBiezacy", Variant(static_cast<std::int64_t>(rokVat)));
        calc::Set(f, "VatOpis", tekst);
        // The rate comes from its display text, so a text that is not a number counts as 0 percent
        // while VatOpis still shows it.
        procent = ParseFloatDef(Trim(tekst), 0);
        calc::SetVariant(f, "VatProcent", Variant(procent));
    }
    const std::string typCeny = Trim(f.TextOf("TYPCENY"));
    const double cena = Num(f, "CENA"), ilosc = Num(f, "ILOSC"), bonifikata = Num(f, "BONIFIKATA");
    // A price of type N is already net; from any other the tax is taken out: 123 at 23 percent
    // gives 12300 / 123 = 100.0000.
    const double cenaNetto = typCeny == "N" ? cena : RoundValue(4, cena * 100 / (100 + procent));
    // With a positive quantity the line's own gross decides: 246.00 for 2 units gives 123.0000.
    // Without one, a type B price is used as it stands and any other is raised by the rate, 100 to
    // 123.
    const double cenaBrutto = ilosc > 0        ? RoundValue(4, Num(f, "BRUTTO") / ilosc)
                              : typCeny == "B" ? cena
                                               : RoundValue(4, cena * (100 + procent) / 100);
    calc::SetVariant(f, "CenaNetto", Variant(cenaNetto));
    calc::SetVariant(f, "CenaBrutto", Variant(cenaBrutto));
    // Works back to the price before the discount: 90 net after 10 percent gives 9000 / 90 =
    // 100.00. The limits keep out a discount of 100, which would divide by zero; outside them the
    // net price is taken unchanged.
    calc::SetVariant(f, "CenaBezBonifikaty", Variant(bonifikata > 0 && bonifikata < 100
                                                         ? RoundValue(2, cenaNetto * 100 / (100 - bonifikata))
                                                         : cenaNetto));
    if (Trim(f.TextOf("AUTOMAT")) == "T")
        calc::Set(f, "OpisAutomatu", K::Automat);
}

void PolaObliczanePozycji(TZrodlaOpisow& z, TQelFields& f)
{
    const TQelParamList* stan = f.QelDataSetCustomState();
    // Without a custom state the numbers read as 0 and the kind as an empty text, so the row is
    // still calculated.
    auto klucz = [stan](const char* k) { return stan ? stan->ReadAsInteger("CALCULATE", k, 0) : 0; };
    int rokVat = static_cast<int>(Int(f, "ROKVAT"));
    // The year stored on the line comes first; the document's year stands in when the line has
    // none.
    if (rokVat <= 0)
        rokVat = klucz("ROKDOKUMENTU");
    const std::string podRodzaj = stan ? stan->ReadAsString("CALCULATE", "PODRODZAJ") : std::string();
    OpisPozycjiSpecyfikacji(z, Int(f, "ZAKLAD"), klucz("ROKNFZ"), klucz("MIESIACNFZ"), f, Trim(podRodzaj),
                            calc::StateKey(f, "CALCULATE", "SPRZEDAZZAKUPY"));
    VatICenyPozycji(z, f, rokVat);
    const std::string dlaUrzedu = Trim(f.TextOf("DLAURZEDU"));
    if (z.Parametry && !dlaUrzedu.empty())
        calc::Set(f, "DlaUrzeduOpis", z.Parametry->ReadAsString("VatDlaUrzedu", dlaUrzedu));
    // A line referring to an original's line enters the SP_ amounts with the opposite sign, so
    // their sum gives the difference: 100.00 repeated and 80.00 corrected add up to -20.00.
    const bool powtorzona = Int(f, "LPORYGINALU") != 0;
    for (const auto& [pole, kolumna] : {std::pair{"SP_netto", "NETTO"}, {"SP_vat", "VAT"}, {"SP_brutto", "BRUTTO"}}) {
        const double v = Num(f, kolumna);
        calc::SetVariant(f, pole, Variant(powtorzona ? -v : v));
    }
    // The patient is joined with LEFT JOIN, so a settlement without a matching patient still
    // returns its row and RodzajRozliczenia is filled.
    if (Int(f, "EROZLICZENIE") > 0) {
        const auto& w = Odczyt(z,
                               "SELECT P.nazwisko, P.imie, E.dzialanie FROM ERozliczenia E "
                               "LEFT JOIN Pacjenci P ON P.klucz = E.pacjent WHERE E.klucz = ?",
                               {Int(f, "EROZLICZENIE")}, 3);
        if (!w.empty()) {
            calc::Set(f, "OpisERozliczenia", Nazwa(w[0]) + " " + Nazwa(w[1]));
            calc::Set(f, "RodzajRozliczenia", w[2]);
        }
    }
}

} // namespace qel
