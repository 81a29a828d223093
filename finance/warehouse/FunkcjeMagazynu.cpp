/*
 * Builds the display numbers of warehouse documents, finds dictionary texts and computes the stock
 * and turnover of batches. For the figures, PaczkiPartii turns batch keys into key ranges,
 * SumyPozycji runs one grouped query per range, and DodajDoStanu or DodajDoObrotow adds each row
 * to the map entry of its batch. The single-batch routines take the same path with a list of one
 * key. The sum queries run on the caller's dataset and close it, so it must not be one the caller
 * is still reading.
 */
#include "FunkcjeMagazynu.h"

#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"

#include <algorithm>
#include <cmath>

namespace qel {

Decimal DziesietnaZWartosci(const Variant& value, int scale)
{
    switch (value.Kind()) {
    case VariantKind::Null:
        return Decimal(0, scale);
    // A double such as 1.005 is held slightly below its written value and would round to 1.00 at
    // two decimals; the small addition in RoundValue makes it 1.01.
    case VariantKind::Float:
        return Decimal::FromDouble(RoundValue(scale, value.AsFloat()), scale);
    default:
        return value.AsDecimal(scale);
    }
}

std::string OpisDokumentuZIdentem(const std::string& ident, const std::string& typMaterialu,
                                  const std::string& nrDokum, const std::string& typDokum,
                                  const std::string& podtypDokum, const std::string& miesiac,
                                  const std::string& rok, const std::string& korekta)
{
    std::string typ = Trim(typDokum);
    const std::string podtyp = Trim(podtypDokum);
    if (Trim(typMaterialu) == "L" && podtyp != "XXX" && !podtyp.empty())
        typ = podtyp;
    // Empty parts keep their slashes, so the positions never shift: number 12, unit AB, type WZ,
    // month 3 and year 2024 give "12/AB/WZ/3/2024", and without a unit "12//WZ/3/2024".
    std::string opis = Trim(nrDokum) + "/" + Trim(ident) + "/" + typ + "/" + Trim(miesiac) + "/" + Trim(rok);
    if (Trim(korekta) == "T")
        opis += "/K";
    return opis;
}

namespace {

std::string IdentZakladu(TQelClientDataSet& query, std::int64_t zaklad)
{
    if (zaklad < 1)
        return {};
    return Trim(FirstValue(query, "SELECT IDENT FROM ZAKLADY WHERE KLUCZ = ?", {Variant(zaklad)}).AsString());
}

} // namespace

std::string OpisDokumentuZZakladem(TQelClientDataSet& query, std::int64_t zaklad, const std::string& typMaterialu,
                                   const std::string& nrDokum, const std::string& typDokum,
                                   const std::string& podtypDokum, const std::string& miesiac,
                                   const std::string& rok, const std::string& korekta)
{
    return OpisDokumentuZIdentem(IdentZakladu(query, zaklad), typMaterialu, nrDokum, typDokum, podtypDokum, miesiac,
                                 rok, korekta);
}

std::string OpisDokumentuMagazynu(TQelClientDataSet& naglowek, const std::string& ident, TQelClientDataSet& query)
{
    // The lookup runs before the header fields below are read, so naglowek and query must be
    // separate datasets. An identifier of blanks counts as empty.
    const std::string id = Trim(ident).empty() ? IdentZakladu(query, FieldInt(naglowek, "ZAKLAD")) : ident;
    return OpisDokumentuZIdentem(id, FieldText(naglowek, "TYP"), FieldText(naglowek, "NR_DOKUM"),
                                 FieldText(naglowek, "TYP_DOKUM"), FieldText(naglowek, "PODTYP_DOKUM"),
                                 FieldText(naglowek, "MIESIAC"), FieldText(naglowek, "ROK"),
                                 FieldText(naglowek, "KOREKTA"));
}

std::string OpisObrotuMagazynu(TQelClientDataSet& query, std::int64_t klucz)
{
    // The left join keeps a document whose unit has no row in ZAKLADY; an inner join would make it
    // look as if the document did not exist.
    query.QuickExecSQL("SELECT O.TYP_DOKUM, O.PODTYP_DOKUM, O.MIESIAC, O.ROK, O.KOREKTA, O.NR_DOKUM, O.TYP, "
                       "O.ZAKLAD, Z.IDENT FROM OBROTYMAGAZYNU O LEFT JOIN ZAKLADY Z ON Z.KLUCZ = O.ZAKLAD "
                       "WHERE O.KLUCZ = ?",
                       {}, {Variant(klucz)});
    std::string opis;
    if (query.IsEmpty()) {
        opis = OpisDokumentuZIdentem({}, {}, {}, {}, {}, {}, {}, {});
    } else {
        // The same limit as in IdentZakladu, so a document gets the same number whichever routine
        // describes it.
        const std::string ident = FieldInt(query, "ZAKLAD") >= 1 ? TrimmedText(query, "IDENT") : std::string();
        opis = OpisDokumentuZIdentem(ident, FieldText(query, "TYP"), FieldText(query, "NR_DOKUM"),
                                     FieldText(query, "TYP_DOKUM"), FieldText(query, "PODTYP_DOKUM"),
                                     FieldText(query, "MIESIAC"), FieldText(query, "ROK"),
                                     FieldText(query, "KOREKTA"));
    }
    query.Close();
    return opis;
}

std::string OpisGrupyMaterialu(const TQelParamList& parametry, const std::string& grupa,
                               const std::string& typMaterialu)
{
    const std::string kod = Trim(grupa);
    if (kod.empty())
        return {};
    // Any type other than "M", an empty one included, reads the drug dictionary.
    return parametry.ReadAsString(Trim(typMaterialu) == "M" ? "GrupyMaterialow" : "GrupyLeku", kod);
}

std::string OpisJednostkiMiary(const TQelParamList& parametry, const std::string& jm,
                               const std::string& typMaterialu)
{
    const std::string kod = Trim(jm);
    if (kod.empty())
        return {};
    return parametry.ReadAsString(Trim(typMaterialu) == "M" ? "JednostkiMiaryMaterialow" : "JednostkiMiaryLekow",
                                  kod);
}

namespace {

// The sums of one batch's items of one direction.
struct SumyKierunku {
    std::int64_t partia = 0;
    std::string kierunek;
    Decimal ilosc, oryginalIlosc, wartosc, oryginalWartosc;
    Decimal wzrostWartosci, spadekWartosci;   // "/" items raising and lowering the value
};

// The rise and the fall are summed item by item because they would cancel out in the totals: items
// changing the value by +10 and -4 give WZROST 10 and SPADEK 4, while the totals differ by only 6.
// COALESCE makes a missing amount count as 0; a NULL in the comparison would otherwise send the
// item to ELSE and lose its change.
constexpr const char* kSumyPozycji =
    "SELECT PO.WMAGAZYNIE, PO.PRZYCH_ROZCH, SUM(COALESCE(PO.ILOSC, 0)) AS ILOSC, "
    "SUM(COALESCE(PO.ORYGILOSC, 0)) AS ORYGILOSC, "
    "SUM(COALESCE(PO.WARTOSC, 0)) AS WARTOSC, SUM(COALESCE(PO.ORYGWARTOSC, 0)) AS ORYGWARTOSC, "
    "SUM(CASE WHEN COALESCE(PO.WARTOSC, 0) > COALESCE(PO.ORYGWARTOSC, 0) "
    "THEN COALESCE(PO.WARTOSC, 0) - COALESCE(PO.ORYGWARTOSC, 0) ELSE 0 END) AS WZROST, "
    "SUM(CASE WHEN COALESCE(PO.WARTOSC, 0) < COALESCE(PO.ORYGWARTOSC, 0) "
    "THEN COALESCE(PO.ORYGWARTOSC, 0) - COALESCE(PO.WARTOSC, 0) ELSE 0 END) AS SPADEK "
    "FROM POZYCJAOBROTU PO LEFT JOIN OBROTYMAGAZYNU OM ON OM.KLUCZ = PO.OBROTYMAGAZYNU ";

// Rows come ordered by batch and direction ("+", "-", "/").
// The items lead the join (found by their batch), each document by its key;
// the conditions on the document leave out items without one.
std::vector<SumyKierunku> SumyPozycji(TQelClientDataSet& query, const std::string& warunek,
                                      const std::vector<Variant>& params)
{
    // The condition goes into the statement as text, so it may hold only column names and question
    // marks; the values come through params in the same order.
    query.QuickExecSQL(std::string(kSumyPozycji) + "WHERE " + warunek +
                           " GROUP BY PO.WMAGAZYNIE, PO.PRZYCH_ROZCH ORDER BY PO.WMAGAZYNIE, PO.PRZYCH_ROZCH",
                       {}, params);
    std::vector<SumyKierunku> sumy;
    for (query.First(); !query.Eof(); query.Next()) {
        SumyKierunku s;
        s.partia = FieldInt(query, "WMAGAZYNIE");
        s.kierunek = TrimmedText(query, "PRZYCH_ROZCH");
        s.ilosc = DziesietnaZWartosci(query.FieldByName("ILOSC").Value(), kCyfryIlosci);
        s.oryginalIlosc = DziesietnaZWartosci(query.FieldByName("ORYGILOSC").Value(), kCyfryIlosci);
        // Money sums are read at 4 decimals, finer than the 2 of the results, so reading them does
        // not round to the cent before the originals are subtracted.
        s.wartosc = DziesietnaZWartosci(query.FieldByName("WARTOSC").Value(), kCyfrySumyPieniedzy);
        s.oryginalWartosc = DziesietnaZWartosci(query.FieldByName("ORYGWARTOSC").Value(), kCyfrySumyPieniedzy);
        s.wzrostWartosci = DziesietnaZWartosci(query.FieldByName("WZROST").Value(), kCyfrySumyPieniedzy);
        s.spadekWartosci = DziesietnaZWartosci(query.FieldByName("SPADEK").Value(), kCyfrySumyPieniedzy);
        sumy.push_back(s);
    }
    query.Close();
    return sumy;
}

Decimal ZmianaIlosci(const SumyKierunku& s)
{
    return Decimal::Difference(s.ilosc, s.oryginalIlosc, kCyfryIlosci);
}

Decimal ZmianaWartosci(const SumyKierunku& s)
{
    return Decimal::Difference(s.wartosc, s.oryginalWartosc, kCyfryWartosci);
}

// Drops the time of day, so that a period starts and ends at midnight.
Variant Dzien(TDateTime data)
{
    return Variant::FromDateTime(std::floor(data));
}

// Works on changes, not on full amounts: a "-" item of 10 that replaces 12 has a change of -2, and
// taking that away raises the stock by 2. A row with another direction changes nothing.
void DodajDoStanu(StanPartii& stan, const SumyKierunku& s)
{
    if (s.kierunek == "+") {
        stan.Ilosc = Decimal::Sum(stan.Ilosc, ZmianaIlosci(s), kCyfryIlosci);
        stan.Wartosc = Decimal::Sum(stan.Wartosc, ZmianaWartosci(s), kCyfryWartosci);
    } else if (s.kierunek == "-") {
        stan.Ilosc = Decimal::Difference(stan.Ilosc, ZmianaIlosci(s), kCyfryIlosci);
        stan.Wartosc = Decimal::Difference(stan.Wartosc, ZmianaWartosci(s), kCyfryWartosci);
    } else if (s.kierunek == "/") {
        stan.Wartosc = Decimal::Sum(stan.Wartosc, ZmianaWartosci(s), kCyfryWartosci);
    }
}

void DodajDoObrotow(ObrotyPartii& o, const SumyKierunku& s)
{
    if (s.kierunek == "+") {
        // The quantity can be assigned because grouping gives one row per batch and direction and
        // the key ranges do not overlap. The value has to be added, since the "/" row of the same
        // batch goes into the same fields.
        o.IloscPrzychodu = ZmianaIlosci(s);
        o.WartoscPrzychodu = Decimal::Sum(o.WartoscPrzychodu, ZmianaWartosci(s), kCyfryWartosci);
    } else if (s.kierunek == "-") {
        o.IloscRozchodu = ZmianaIlosci(s);
        o.WartoscRozchodu = Decimal::Sum(o.WartoscRozchodu, ZmianaWartosci(s), kCyfryWartosci);
    } else if (s.kierunek == "/") {
        // Both sides may grow from one row: a rise of 10 and a fall of 4 add 10 to receipts and 4
        // to issues. Quantities stay as they are.
        o.WartoscPrzychodu = Decimal::Sum(o.WartoscPrzychodu, s.wzrostWartosci, kCyfryWartosci);
        o.WartoscRozchodu = Decimal::Sum(o.WartoscRozchodu, s.spadekWartosci, kCyfryWartosci);
    }
}

// Month-0 documents (the opening state) are not movements before a date.
constexpr const char* kPrzedDniem = " AND OM.MIESIAC > 0 AND OM.DATA_WYST < ?";
// Has no condition on the month, so month-0 documents dated within the period do count here.
constexpr const char* kWOkresie = " AND OM.DATA_WYST >= ? AND OM.DATA_WYST < ?";

// Takes params by value, leaving the caller's list unchanged. The dates go last because their
// conditions follow the batch condition in the statement.
std::vector<Variant> Z(std::vector<Variant> params, std::initializer_list<Variant> more)
{
    params.insert(params.end(), more);
    return params;
}

} // namespace

namespace {

void Stany(std::unordered_map<std::int64_t, StanPartii>& stany, TQelClientDataSet& query, TDateTime data,
           const std::string& warunekPartii, const std::vector<Variant>& params)
{
    // The date is bound with its time of day, if it has one; only the period query cuts to whole
    // days. Parentheses keep an OR in the batch condition from escaping the date limits, and
    // stany[] starts a batch at zero when its first row arrives.
    for (const SumyKierunku& s :
         SumyPozycji(query, "(" + warunekPartii + ")" + kPrzedDniem, Z(params, {Variant::FromDateTime(data)})))
        DodajDoStanu(stany[s.partia], s);
}

void Obroty(std::unordered_map<std::int64_t, ObrotyPartii>& obroty, TQelClientDataSet& query,
            TDateTime pierwszyDzien, TDateTime ostatniDzien, const std::string& warunekPartii,
            const std::vector<Variant>& params)
{
    // The upper bound is the midnight after the last day: 31 March 15:00 becomes 1 April 00:00,
    // compared with "<", so documents from any hour of 31 March count.
    for (const SumyKierunku& s :
         SumyPozycji(query, "(" + warunekPartii + ")" + kWOkresie,
                     Z(params, {Dzien(pierwszyDzien), Dzien(std::floor(ostatniDzien) + 1)})))
        DodajDoObrotow(obroty[s.partia], s);
}

} // namespace

std::vector<std::pair<std::string, std::vector<Variant>>> PaczkiPartii(const std::string& kolumna,
                                                                       const std::vector<std::int64_t>& partie)
{
    // Ranges of keys read through the column's index: a long list of
    // single keys would be compared item by item. Gaps wider than a
    // twentieth of the whole span start a new range, so there are at most
    // about twenty of them; keys inside a range but off the list only add
    // figures nobody asks for.
    std::vector<std::int64_t> klucze = partie;
    // The gaps below are measured between neighbours, which needs ascending order; unique also
    // drops only adjacent duplicates.
    std::sort(klucze.begin(), klucze.end());
    klucze.erase(std::unique(klucze.begin(), klucze.end()), klucze.end());
    std::vector<std::pair<std::string, std::vector<Variant>>> paczki;
    // No keys give no ranges, so the callers run no query and return an empty map. It also guards
    // front() and back() below.
    if (klucze.empty())
        return paczki;
    // For keys 5, 7, 5000 and 100000 the limit is 99995 / 20 = 4999. The gap of 4993 stays inside
    // a range and the one of 95000 splits, giving 5 to 5000 and 100000 to 100000. The minimum of
    // 1000 keeps a short span in one piece.
    const std::int64_t przerwa = std::max<std::int64_t>(1000, (klucze.back() - klucze.front()) / 20);
    std::int64_t od = klucze.front(), doKlucza = klucze.front();
    // Captures by reference and so writes the bounds as they stand at the call; it has to run
    // before od moves to the next range.
    auto dodaj = [&] { paczki.emplace_back(kolumna + " BETWEEN ? AND ?", std::vector<Variant>{Variant(od), Variant(doKlucza)}); };
    for (std::size_t i = 1; i < klucze.size(); ++i) {
        if (klucze[i] - doKlucza > przerwa) {
            dodaj();
            od = klucze[i];
        }
        doKlucza = klucze[i];
    }
    // The last range is still open when the loop ends. A single key gets its range only here, with
    // both bounds equal.
    dodaj();
    return paczki;
}

std::unordered_map<std::int64_t, StanPartii> StanyPartiiNaDzien(TQelClientDataSet& query,
                                                                const std::vector<std::int64_t>& partie,
                                                                TDateTime data)
{
    std::unordered_map<std::int64_t, StanPartii> stany;
    // Ranges are disjoint, so a batch is summed by one query only; an overlap would count its
    // items twice in the stock.
    for (const auto& [warunek, params] : PaczkiPartii("PO.WMAGAZYNIE", partie))
        Stany(stany, query, data, warunek, params);
    return stany;
}

std::unordered_map<std::int64_t, ObrotyPartii> ObrotyPartiiZaOkres(TQelClientDataSet& query,
                                                                   const std::vector<std::int64_t>& partie,
                                                                   TDateTime pierwszyDzien, TDateTime ostatniDzien)
{
    std::unordered_map<std::int64_t, ObrotyPartii> obroty;
    for (const auto& [warunek, params] : PaczkiPartii("PO.WMAGAZYNIE", partie))
        Obroty(obroty, query, pierwszyDzien, ostatniDzien, warunek, params);
    return obroty;
}

void StanPartiiNaDzien(TQelClientDataSet& query, std::int64_t partia, TDateTime data, Decimal& ilosc,
                       Decimal& wartosc)
{
    // Indexing the returned map creates a zero entry for a batch without items, so the caller gets
    // zeros. The entry is copied because the map is gone after this statement.
    const StanPartii stan = StanyPartiiNaDzien(query, std::vector<std::int64_t>{partia}, data)[partia];
    ilosc = stan.Ilosc;
    wartosc = stan.Wartosc;
}

void ObrotyPartiiZaOkres(TQelClientDataSet& query, std::int64_t partia, TDateTime pierwszyDzien,
                         TDateTime ostatniDzien, Decimal& iloscPrzychodu, Decimal& wartoscPrzychodu,
                         Decimal& iloscRozchodu, Decimal& wartoscRozchodu)
{
    const ObrotyPartii o =
        ObrotyPartiiZaOkres(query, std::vector<std::int64_t>{partia}, pierwszyDzien, ostatniDzien)[partia];
    // The outputs are written only after the query has succeeded, so an exception leaves the
    // caller's values as they were.
    iloscPrzychodu = o.IloscPrzychodu;
    wartoscPrzychodu = o.WartoscPrzychodu;
    iloscRozchodu = o.IloscRozchodu;
    wartoscRozchodu = o.WartoscRozchodu;
}

} // namespace qel
