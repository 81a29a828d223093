#include "FunkcjeMagazynu.h"

#include "QelClientDataSet.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelNumbers.h"
#include "QelParamList.h"
#include "QelText.h"

#include <cmath>

namespace qel {

Decimal DziesietnaZWartosci(const Variant& value, int scale)
{
    switch (value.Kind()) {
    case VariantKind::Null:
        return Decimal(0, scale);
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
    const std::string id = Trim(ident).empty() ? IdentZakladu(query, FieldInt(naglowek, "ZAKLAD")) : ident;
    return OpisDokumentuZIdentem(id, FieldText(naglowek, "TYP"), FieldText(naglowek, "NR_DOKUM"),
                                 FieldText(naglowek, "TYP_DOKUM"), FieldText(naglowek, "PODTYP_DOKUM"),
                                 FieldText(naglowek, "MIESIAC"), FieldText(naglowek, "ROK"),
                                 FieldText(naglowek, "KOREKTA"));
}

std::string OpisObrotuMagazynu(TQelClientDataSet& query, std::int64_t klucz)
{
    query.QuickExecSQL("SELECT O.TYP_DOKUM, O.PODTYP_DOKUM, O.MIESIAC, O.ROK, O.KOREKTA, O.NR_DOKUM, O.TYP, "
                       "O.ZAKLAD, Z.IDENT FROM OBROTYMAGAZYNU O LEFT JOIN ZAKLADY Z ON Z.KLUCZ = O.ZAKLAD "
                       "WHERE O.KLUCZ = ?",
                       {}, {Variant(klucz)});
    std::string opis;
    if (query.IsEmpty()) {
        opis = OpisDokumentuZIdentem({}, {}, {}, {}, {}, {}, {}, {});
    } else {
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

// The sums of one direction's items.
struct SumyKierunku {
    std::string kierunek;
    Decimal ilosc, oryginalIlosc, wartosc, oryginalWartosc;
    Decimal wzrostWartosci, spadekWartosci;   // "/" items raising and lowering the value
};

constexpr const char* kSumyPozycji =
    "SELECT PO.PRZYCH_ROZCH, SUM(COALESCE(PO.ILOSC, 0)) AS ILOSC, SUM(COALESCE(PO.ORYGILOSC, 0)) AS ORYGILOSC, "
    "SUM(COALESCE(PO.WARTOSC, 0)) AS WARTOSC, SUM(COALESCE(PO.ORYGWARTOSC, 0)) AS ORYGWARTOSC, "
    "SUM(CASE WHEN COALESCE(PO.WARTOSC, 0) > COALESCE(PO.ORYGWARTOSC, 0) "
    "THEN COALESCE(PO.WARTOSC, 0) - COALESCE(PO.ORYGWARTOSC, 0) ELSE 0 END) AS WZROST, "
    "SUM(CASE WHEN COALESCE(PO.WARTOSC, 0) < COALESCE(PO.ORYGWARTOSC, 0) "
    "THEN COALESCE(PO.ORYGWARTOSC, 0) - COALESCE(PO.WARTOSC, 0) ELSE 0 END) AS SPADEK "
    "FROM POZYCJAOBROTU PO JOIN OBROTYMAGAZYNU OM ON OM.KLUCZ = PO.OBROTYMAGAZYNU "
    "WHERE PO.WMAGAZYNIE = ? AND ";

std::vector<SumyKierunku> SumyPozycji(TQelClientDataSet& query, const std::string& warunek,
                                      const std::vector<Variant>& params)
{
    query.QuickExecSQL(std::string(kSumyPozycji) + warunek + " GROUP BY PO.PRZYCH_ROZCH ORDER BY PO.PRZYCH_ROZCH",
                       {}, params);
    std::vector<SumyKierunku> sumy;
    for (query.First(); !query.Eof(); query.Next()) {
        SumyKierunku s;
        s.kierunek = TrimmedText(query, "PRZYCH_ROZCH");
        s.ilosc = DziesietnaZWartosci(query.FieldByName("ILOSC").Value(), kCyfryIlosci);
        s.oryginalIlosc = DziesietnaZWartosci(query.FieldByName("ORYGILOSC").Value(), kCyfryIlosci);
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

Variant Dzien(TDateTime data)
{
    return Variant::FromDateTime(std::floor(data));
}

} // namespace

void StanPartiiNaDzien(TQelClientDataSet& query, std::int64_t partia, TDateTime data, Decimal& ilosc,
                       Decimal& wartosc)
{
    ilosc = Decimal(0, kCyfryIlosci);
    wartosc = Decimal(0, kCyfryWartosci);
    // Month-0 documents (the opening state) are not movements before a date.
    for (const SumyKierunku& s :
         SumyPozycji(query, "OM.MIESIAC > 0 AND OM.DATA_WYST < ?", {Variant(partia), Variant::FromDateTime(data)})) {
        if (s.kierunek == "+") {
            ilosc = Decimal::Sum(ilosc, ZmianaIlosci(s), kCyfryIlosci);
            wartosc = Decimal::Sum(wartosc, ZmianaWartosci(s), kCyfryWartosci);
        } else if (s.kierunek == "-") {
            ilosc = Decimal::Difference(ilosc, ZmianaIlosci(s), kCyfryIlosci);
            wartosc = Decimal::Difference(wartosc, ZmianaWartosci(s), kCyfryWartosci);
        } else if (s.kierunek == "/") {
            wartosc = Decimal::Sum(wartosc, ZmianaWartosci(s), kCyfryWartosci);
        }
    }
}

void ObrotyPartiiZaOkres(TQelClientDataSet& query, std::int64_t partia, TDateTime pierwszyDzien,
                         TDateTime ostatniDzien, Decimal& iloscPrzychodu, Decimal& wartoscPrzychodu,
                         Decimal& iloscRozchodu, Decimal& wartoscRozchodu)
{
    iloscPrzychodu = iloscRozchodu = Decimal(0, kCyfryIlosci);
    wartoscPrzychodu = wartoscRozchodu = Decimal(0, kCyfryWartosci);
    for (const SumyKierunku& s :
         SumyPozycji(query, "OM.DATA_WYST >= ? AND OM.DATA_WYST < ?",
                     {Variant(partia), Dzien(pierwszyDzien), Dzien(std::floor(ostatniDzien) + 1)})) {
        if (s.kierunek == "+") {
            iloscPrzychodu = ZmianaIlosci(s);
            wartoscPrzychodu = Decimal::Sum(wartoscPrzychodu, ZmianaWartosci(s), kCyfryWartosci);
        } else if (s.kierunek == "-") {
            iloscRozchodu = ZmianaIlosci(s);
            wartoscRozchodu = Decimal::Sum(wartoscRozchodu, ZmianaWartosci(s), kCyfryWartosci);
        } else if (s.kierunek == "/") {
            wartoscPrzychodu = Decimal::Sum(wartoscPrzychodu, s.wzrostWartosci, kCyfryWartosci);
            wartoscRozchodu = Decimal::Sum(wartoscRozchodu, s.spadekWartosci, kCyfryWartosci);
        }
    }
}

} // namespace qel
