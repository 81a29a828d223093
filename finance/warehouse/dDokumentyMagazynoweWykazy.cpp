// The three lists of the warehouse documents module: the movement list
// behind the stock printouts, the document list behind the document
// look-up and the receipt batches an issue took from, with their
// conditions (every value a parameter, orders only from each list's own)
// and calculated fields. A column name the joined tables give twice keeps
// the first table's value; the later one is named again with "_1"
// (PACJENT_1 and PRZYCH_ROZCH_1 of the header, OPIS_1 of the product,
// TYPWIZYTY_1 of the stock batch, ILOSC_1 and WARTOSC_1 of a link), so
// that every list is a table of its own columns, as the saved conditions
// need.
#include "dDokumentyMagazynowe.h"

#include "FunkcjeMagazynu.h"
#include "PodmiotyNazwy.h"
#include "QelDateTime.h"
#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelFields.h"
#include "QelOpenData.h"
#include "QelParamList.h"
#include "QelModuleWork.h"
#include "QelNiedostepne.h"
#include "QelText.h"
#include "TypyPobytow.h"
#include "WarunkiMagazynu.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace qel {

namespace {

using magazyn::DodajWarunek;
using magazyn::DozwolonyPorzadek;

// The key after the date keeps the items of one document together, and the position keeps them in
// their order within it. Keeping a document's rows adjacent also lets ObliczPolaWykazuObrotow
// reuse the values it worked out for the previous row.
constexpr const char* kPorzadekObrotow = "O.Data_Wyst, O.Klucz, P.Pozycja";
// Open batches are always listed in this order, by warehouse, then expiry date, then series. The
// movement list may ask for it too, as one of its permitted orders.
constexpr const char* kPorzadekOtwartychPartii =
    "Z.Nazwa, M.Data_waznosci, M.Seria, O.Data_wyst, O.Klucz, O.Typ_dokum, O.Nr_dokum, P.Pozycja";
constexpr const char* kPorzadekDokumentow = "O.Nr_dokum, O.Data_Wyst, O.Klucz";

// The %O mark is replaced by the header's columns before the text is used. An item must have its
// header, batch, material, product and warehouse to appear, while receiving unit, company and
// patient may be missing, hence the LEFT JOINs. The patient here is the item's (P.Pacjent), not
// the header's. The space at the end of the text is needed, because WHERE is appended directly.
constexpr const char* kZapytanieObrotow =
    "SELECT"
    "  P.WMagazynie, P.Pozycja, P.Ilosc, P.Cena, P.IloscOpak, P.CenaOpak, P.Wartosc,"
    "  P.OrygIlosc, P.OrygWartosc, P.Przych_rozch, P.Zdjeto_ilosci, P.Zdjeto_wartosci,"
    "  P.Pacjent, %O,"
    "  I.Klucz AS Material, I.Nazwa, I.Grupa, I.Symbol, I.Nazwa_mnar,"
    "  R.Klucz AS Produkt, R.Ilosc_w_opak, R.Nazwa_handlowa, R.Producent, R.Opis AS Opis_1, R.Postac, R.JM_ewid,"
    "  M.Seria, M.Data_waznosci, M.Kod_kreskowy, M.TypWizyty AS TypWizyty_1,"
    "  Z.Nazwa AS NazwaZakladu, Z.Ident AS IdentZakladu, ZP.Nazwa AS NazwaZakladu_przyj,"
    "  F.Nazwa AS NazwaFirmy,"
    "  PC.Nazwisko, PC.Imie, PC.Pesel, PC.AdrMiejscowosc, PC.AdrUlica, PC.AdrDom, PC.AdrLokal "
    "FROM"
    "  PozycjaObrotu P JOIN ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu"
    "  JOIN WMagazynie M ON M.Klucz = P.WMagazynie"
    "  JOIN Indeks I ON I.Klucz = P.Material"
    "  JOIN Produkty R ON R.Klucz = M.Produkt"
    "  JOIN Zaklady Z ON Z.Klucz = M.Zaklad"
    "  LEFT JOIN Zaklady ZP ON ZP.Klucz = O.Zaklad_przyj"
    "  LEFT JOIN Firmy F ON F.Klucz = O.Firma"
    "  LEFT JOIN Pacjenci PC ON PC.Klucz = P.Pacjent ";

// The header's columns come through O.*, so they keep their own names here and the calculated
// fields read PRZYCH_ROZCH without "_1". The patient is the one on the header. Text ends with a
// space for the WHERE that follows.
constexpr const char* kZapytanieDokumentow =
    "SELECT"
    "  O.*, Trim(O.Nr_dokum) AS Nr_dokum_trim,"
    "  Z.Nazwa AS NazwaZakladu, ZP.Nazwa AS NazwaZakladu_przyj,"
    "  F.Nazwa AS NazwaFirmy,"
    "  PC.Nazwisko, PC.Imie, PC.Pesel, PC.AdrMiejscowosc, PC.AdrUlica, PC.AdrDom, PC.AdrLokal "
    "FROM"
    "  ObrotyMagazynu O"
    "  JOIN Zaklady Z ON Z.Klucz = O.Zaklad"
    "  LEFT JOIN Zaklady ZP ON ZP.Klucz = O.Zaklad_przyj"
    "  LEFT JOIN Firmy F ON F.Klucz = O.Firma"
    "  LEFT JOIN Pacjenci PC ON PC.Klucz = O.Pacjent ";

// A receipt is open while its quantity or its value, less the original and the part already taken,
// differs from zero by more than a small tolerance. With quantity 10, original 0 and taken 10
// nothing is left, but value 100.00 with 99.99 taken leaves 0.01, above 0.001, so the batch is
// still listed. The NULL tests are needed because a comparison with NULL is never true and an
// untouched receipt would drop out. The outer brackets keep the ORs together when other conditions
// are joined with AND.
constexpr const char* kOtwartePartie =
    " P.Przych_rozch = '+' AND   (P.Zdjeto_ilosci IS NULL OR P.Zdjeto_wartosci IS NULL OR   (P.ilosc - P.OrygIlosc "
    "- P.Zdjeto_ilosci) < -0.00001 OR   (P.ilosc - P.OrygIlosc - P.Zdjeto_ilosci) > 0.00001 OR   (P.wartosc - "
    "P.OrygWartosc - P.Zdjeto_wartosci) < -0.001 OR   (P.wartosc - P.OrygWartosc - P.Zdjeto_wartosci) > 0.001) ";

// Both OR groups are bracketed so that a further " AND ..." can be appended to this text. A
// missing BezNFZ counts the same as 'N'.
constexpr const char* kNfz = "O.Typ_dokum = 'PZ' AND (R.CHEMIOTERAPIA = 'T' OR R.CHEMIOTERAPIA = 'I') AND "
                             "(P.BezNFZ IS NULL OR P.BezNFZ = 'N')";

// Tells a direction of movement from a document type when one setting may hold either. Only these
// exact one-character texts count, so "MM+" is a document type.
bool KierunekObrotu(const std::string& typ)
{
    return typ == "+" || typ == "-" || typ == "/";
}

// A field the dataset does not have is skipped without an error, so a misspelt name here shows up
// only as an empty column.
void Ustaw(TQelFields& f, const char* pole, const Variant& v)
{
    if (TQelField* p = f.FindField(pole))
        p->SetAsVariant(v);
}

// Reads a numeric field as a decimal with the given number of digits, so that the sums and
// differences are not made in floating point. A field that is not in the dataset counts as zero.
Decimal Liczba(TQelFields& f, const char* pole, int cyfry)
{
    const TQelField* p = f.FindField(pole);
    return p ? DziesietnaZWartosci(p->Value(), cyfry) : Decimal(0, cyfry);
}

// An order cannot be a query parameter, so it goes into the SQL text and must be one of the listed
// ones. An empty request gives the default, and one that is not on the list raises an error before
// any query is run.
std::string Porzadek(const std::string& dany, const char* domyslny, std::initializer_list<const char*> dozwolone)
{
    if (dany.empty())
        return domyslny;
    const std::string p = DozwolonyPorzadek(dany, dozwolone);
    if (p.empty())
        throw Error("Niedozwolony porządek listy : " + dany);
    return p;
}

// The whole part of a TDateTime is the day and the fraction is the time, so 45000.75 becomes
// 45000. The conditions rely on this when they add 1 to reach the start of the next day.
TDateTime Dzien(TDateTime d)
{
    return std::floor(d);
}

} // namespace

// Must run before the lists are first opened: the calculated fields have to exist by then, because
// Ustaw silently passes over a missing one. The handlers capture this and so need the module to
// outlive their use.
void TdmDokumentyMagazynowe::PrzygotujWykazy()
{
    const auto pola = [](TQelClientDataSet& ds, std::initializer_list<std::pair<const char*, int>> teksty,
                         std::initializer_list<const char*> liczby) {
        for (const auto& [pole, rozmiar] : teksty)
            ds.AddField(pole, TFieldType::ftString, rozmiar, TFieldKind::fkCalculated);
        for (const char* pole : liczby)
            ds.AddField(pole, TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    };
    for (TQelClientDataSet* ds : {&WykazObrotow, &WykazDokumentowMagazynu, &WykazPrzychodowRozchodu}) {
        ds->QelTranslateMode = TQelTranslateMode::qeltrDOS852;
        // The date format is read from the context at each opening, not at set-up, so a changed
        // setting takes effect the next time the list is opened.
        ds->AfterOpen = [this](TQelClientDataSet& d) { UstawFormatDaty(d, context_.DateFormat); };
    }
    WykazObrotow.Name = "WykazObrotow";
    pola(WykazObrotow,
         {{"OpisDokumentu", 30}, {"OpisDotyczy", 80}, {"NazwImie", 50}, {"Adres", 100}, {"NazwImieAdres", 150},
          {"OpisTypuWizyty", 30}},
         {"Kwota", "Partii_ilosc", "Partii_wartosc", "PPrzychod", "WPrzychod", "PRozchod", "WRozchod",
          "PPrzychodOpak", "PRozchodOpak", "OrygIloscOpak"});
    WykazObrotow.OnCalcFields = [this](TQelFields& p) { ObliczPolaWykazuObrotow(p); };
    WykazDokumentowMagazynu.Name = "WykazDokumentowMagazynu";
    pola(WykazDokumentowMagazynu,
         {{"OpisDokumentu", 30}, {"NazwImie", 50}, {"Adres", 100}, {"NazwImieAdres", 150}, {"OpisDotyczy", 100},
          {"WskNFZ", 3}, {"OpisNFZ", 15}, {"WskZSMOPL", 6}, {"OpisTypuWizyty", 30}},
         {"Kwota"});
    WykazDokumentowMagazynu.OnCalcFields = [this](TQelFields& p) { ObliczPolaWykazuDokumentow(p); };
    WykazPrzychodowRozchodu.Name = "WykazPrzychodowRozchodu";
    pola(WykazPrzychodowRozchodu, {{"OpisDokum", 50}}, {"Cena_1", "IloscOpak_1", "CenaOpak_1"});
    WykazPrzychodowRozchodu.OnCalcFields = [this](TQelFields& p) { ObliczPolaWykazuPrzychodow(p); };
    const std::string slownik = SlownikTypowPobytow(context_.Params);
    // Reads the dictionary as "code=text" lines parted by CR LF. Each line is cut at its first
    // '=', so "1=A=B" gives code 1 the text "A=B". A line without '=' is skipped, a repeated code
    // keeps its last text, and the last line needs no line end.
    for (std::size_t p = 0; p < slownik.size();) {
        const std::size_t e = slownik.find("\r\n", p);
        const std::string linia = slownik.substr(p, e == std::string::npos ? std::string::npos : e - p);
        if (const std::size_t r = linia.find('='); r != std::string::npos)
            typyPobytow_[Trim(linia.substr(0, r))] = linia.substr(r + 1);
        p = e == std::string::npos ? slownik.size() : e + 2;
    }
}

// ---------------------------------------------------------------------------
// The movement list

// Every column of the header (read once), the two the item also has named
// again with "_1": the list is then a table of its own, as the saved
// conditions need.
std::string TdmDokumentyMagazynowe::KolumnyNaglowka()
{
    // An empty text means the columns have not been read yet. After that the stored text is used
    // for the life of the module, so a column added to the table meanwhile is not noticed.
    if (kolumnyNaglowka_.empty()) {
        query_.QuickExecSQL("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                            "'OBROTYMAGAZYNU' ORDER BY RDB$FIELD_POSITION");
        for (query_.First(); !query_.Eof(); query_.Next()) {
            const std::string k = Trim(query_.Fields(0).AsString());
            // The item's columns before the header's and the other tables'
            // after it.
            static const std::set<std::string> inne = {
                "WMAGAZYNIE", "POZYCJA", "ILOSC", "CENA", "ILOSCOPAK", "CENAOPAK", "WARTOSC", "ORYGILOSC",
                "ORYGWARTOSC", "PRZYCH_ROZCH", "ZDJETO_ILOSCI", "ZDJETO_WARTOSCI", "PACJENT", "MATERIAL", "NAZWA",
                "GRUPA", "SYMBOL", "NAZWA_MNAR", "PRODUKT", "ILOSC_W_OPAK", "NAZWA_HANDLOWA", "PRODUCENT", "POSTAC",
                "JM_EWID", "SERIA", "DATA_WAZNOSCI", "KOD_KRESKOWY", "NAZWAZAKLADU", "IDENTZAKLADU",
                "NAZWAZAKLADU_PRZYJ", "NAZWAFIRMY", "NAZWISKO", "IMIE", "PESEL", "ADRMIEJSCOWOSC", "ADRULICA",
                "ADRDOM", "ADRLOKAL"};
            // The columns KLUCZ and PACJENT, for example, give "O.KLUCZ, O.PACJENT AS PACJENT_1".
            kolumnyNaglowka_ += (kolumnyNaglowka_.empty() ? "" : ", ") +
                                (inne.count(k) ? "O." + k + " AS " + k + "_1" : "O." + k);
        }
        query_.Close();
    }
    return kolumnyNaglowka_;
}

ZapytanieWykazu TdmDokumentyMagazynowe::ZapytanieWykazuObrotow(const TQelOpenDataObject& w)
{
    ZapytanieWykazu z;
    std::string where;
    // The parameters are matched to the question marks by position, so a condition and its value
    // are added in one step. Conditions made only of constants go straight to DodajWarunek, as a
    // value pushed for them would shift all the later ones.
    const auto warunek = [&](const std::string& c, const Variant& v) {
        DodajWarunek(where, c);
        z.params.push_back(v);
    };
    // Kind 1 is the list of open batches as of a day; any other value gives the movements between
    // two days.
    const std::int64_t rodzaj = w.IntOf("WykazObrotowRodzajDanych");
    const TDateTime dzis = Dzien(context_.Today ? context_.Today() : Now());
    int rok = 0, miesiac = 0, dzien = 0;
    DecodeDate(dzis, rok, miesiac, dzien);
    std::string order;
    if (rodzaj == 1) {
        const TDateTime stanNa = w.DateTimeOf("WykazObrotowStanNa") > 0 ? Dzien(w.DateTimeOf("WykazObrotowStanNa")) : dzis;
        // The bound is the start of the next day, so a document issued on the chosen day at 14:30
        // is still included. A plain "<=" with the day itself would take only those at midnight.
        warunek("O.Data_wyst < ?", Variant::FromDateTime(stanNa + 1));
        order = kPorzadekOtwartychPartii;
    } else {
        // Without dates the range runs from 1 January of the current year to today. The end day is
        // counted in full through the +1 below.
        const TDateTime pocz =
            w.DateTimeOf("WykazObrotowPocz") > 0 ? Dzien(w.DateTimeOf("WykazObrotowPocz")) : EncodeDate(rok, 1, 1);
        const TDateTime kon = w.DateTimeOf("WykazObrotowKon") > 0 ? Dzien(w.DateTimeOf("WykazObrotowKon")) : dzis;
        warunek("O.Data_wyst >= ?", Variant::FromDateTime(pocz));
        warunek("O.Data_wyst < ?", Variant::FromDateTime(kon + 1));
        order = Porzadek(w.TextOf("WykazObrotowOrder"), kPorzadekObrotow,
                         {kPorzadekObrotow, kPorzadekOtwartychPartii, "I.Symbol, O.Data_Wyst, O.Klucz, P.Pozycja",
                          "I.Nazwa, O.Data_Wyst, O.Klucz, P.Pozycja"});
    }
    const std::string state = UpperCase(Trim(w.State()));
    const std::int64_t magazyn = w.IntOf("WykazObrotowMagazyn");
    // Only these two states use the detailed filters. In any other state the movement list is
    // limited by the dates and, if given, the warehouse.
    if (state == "STANYPRODUKTYMAGAZYNU" || state == "WYKAZDOKUMENTOW") {
        if (const std::int64_t produkt = w.IntOf("WykazObrotowProdukt"); produkt > 0)
            warunek("M.Produkt = ?", Variant(produkt));
        // A chosen batch takes the place of the warehouse condition, so with both given the
        // warehouse is not tested.
        if (const std::int64_t partia = w.IntOf("WykazObrotowWMagazynie"); partia > 0)
            warunek("P.WMagazynie = ?", Variant(partia));
        else if (magazyn > 0)
            warunek("O.Zaklad = ?", Variant(magazyn));
        if (const std::string grupa = w.TextOf("WykazObrotowGrupa"); !grupa.empty())
            warunek("I.Grupa = ?", Variant(grupa));
        if (std::string symbol = w.TextOf("WykazObrotowSymbol"); !symbol.empty()) {
            // A question mark in the symbol stands for any one character, and the added "%" makes
            // it a match on the beginning: "A?1" becomes "A_1%", which finds both "AB1" and
            // "AX123".
            for (char& c : symbol)
                if (c == '?')
                    c = '_';
            warunek("I.Symbol LIKE ?", Variant(symbol + "%"));
        }
        // Three dashes ask for batches with no visit type, whether stored as NULL or as an empty
        // text. An empty setting means no condition at all.
        if (const std::string typ = w.TextOf("TypWizyty"); typ == "---")
            DodajWarunek(where, "(M.TypWizyty IS NULL OR M.TypWizyty = '')  ");
        else if (!typ.empty())
            warunek("M.TypWizyty = ?", Variant(typ));
        // 1 takes all the items that meet the base condition, 2 those whose document has no
        // Kom_NFZ yet, 3 those where it is set. Other values add nothing. The ZSMOPL switch below
        // follows the same pattern with ZSMOPL_ID.
        switch (w.IntOf("WykazObrotowDoNFZ")) {
        case 1: DodajWarunek(where, kNfz); break;
        case 2: DodajWarunek(where, std::string(kNfz) + " AND O.Kom_NFZ IS NULL"); break;
        case 3: DodajWarunek(where, std::string(kNfz) + " AND O.Kom_NFZ > 0"); break;
        default: break;
        }
        switch (w.IntOf("WykazObrotowDoZSMOPL")) {
        case 1: DodajWarunek(where, "R.DO_ZSMOPL = 'T' "); break;
        case 2: DodajWarunek(where, "R.DO_ZSMOPL = 'T' AND O.ZSMOPL_ID IS NULL"); break;
        case 3: DodajWarunek(where, "R.DO_ZSMOPL = 'T' AND O.ZSMOPL_ID IS NOT NULL"); break;
        default: break;
        }
        if (w.BoolOf("WykazObrotowRozchodyJednostek"))
            DodajWarunek(where, "O.Typ_dokum IN ('RW', 'ZW', 'MM+', 'MM-') ");
        if (rodzaj == 1) {
            DodajWarunek(where, kOtwartePartie);
        } else {
            // The setting holds either a direction or a document type. A direction is tested on
            // the item, not on the header, as one document may differ from its items in this.
            if (const std::string typ = w.TextOf("WykazObrotowTyp_dokum"); KierunekObrotu(typ))
                warunek("P.Przych_rozch = ?", Variant(typ));
            else if (!typ.empty())
                warunek("O.Typ_dokum = ?", Variant(typ));
            if (const std::int64_t przyj = w.IntOf("WykazObrotowZaklad_przyj"); przyj > 0)
                warunek("O.Zaklad_przyj = ?", Variant(przyj));
            if (const std::int64_t firma = w.IntOf("WykazObrotowFirma"); firma > 0)
                warunek("O.Firma = ?", Variant(firma));
        }
    } else if (magazyn > 0) {
        warunek("O.Zaklad = ?", Variant(magazyn));
    }
    std::string sql = kZapytanieObrotow;
    sql.replace(sql.find("%O"), 2, KolumnyNaglowka());
    // The text needs no guard against an empty condition, since both kinds of list have added a
    // date condition by now.
    z.sql = sql + "WHERE " + where + " ORDER BY " + order;
    return z;
}

// The list is closed before the query is built, so a refused order raises its error and leaves the
// list closed rather than showing the earlier rows.
void TdmDokumentyMagazynowe::WykazObrotowOtworz(const TQelOpenDataObject& w)
{
    WykazObrotow.Close();
    WykazObrotow.SetIndexFieldNames("");
    const ZapytanieWykazu z = ZapytanieWykazuObrotow(w);
    const bool otwarte = w.IntOf("WykazObrotowRodzajDanych") == 1;
    // This section holds the description and amount of the last document calculated. Without
    // clearing it, a first row with the same key would show the values from before the reopening,
    // even if the document has changed since.
    WykazObrotow.GetQelDataSetCustomState().DelSection("ROBOCZE");
    // Open batches ignore the saved condition text in "Sql"; the movement list passes it on.
    OtworzWykaz(WykazObrotow, z, otwarte ? std::string() : w.TextOf("Sql"), w.TextOf("SqlParams"));
    // The index can only be set on an open list, and it gives the open batches the order of
    // warehouse, expiry date, series and issue date on the client side as well.
    if (otwarte && WykazObrotow.Active())
        WykazObrotow.SetIndexFieldNames("NazwaZakladu;Data_waznosci;Seria;Data_wyst");
}

// Fills one row in two parts: the values of the whole document, kept in the dataset's state for
// the next row of the same document, and then the values of the item itself. Only one document is
// remembered, so this helps when its items follow one another.
void TdmDokumentyMagazynowe::ObliczPolaWykazuObrotow(TQelFields& f)
{
    TQelParamList* stan = f.QelDataSetCustomState();
    const std::string klucz = f.TextOf("KLUCZ");
    // The test for a non-empty key matters because a missing entry reads as an empty text, which
    // would otherwise equal the empty key of a row without one.
    if (stan && stan->ReadAsString("ROBOCZE", "KLUCZ", "") == klucz && !klucz.empty()) {
        Ustaw(f, "OpisDokumentu", Variant(stan->ReadAsString("ROBOCZE", "OpisDokumentu", "")));
        Ustaw(f, "Kwota", Variant(std::stod(stan->ReadAsString("ROBOCZE", "kwota", "0"))));
    } else {
        const std::string opis =
            OpisDokumentuZIdentem(Trim(f.TextOf("IDENTZAKLADU")), f.TextOf("TYP"), f.TextOf("NR_DOKUM"),
                                  f.TextOf("TYP_DOKUM"), f.TextOf("PODTYP_DOKUM"), f.TextOf("MIESIAC"),
                                  f.TextOf("ROK"), f.TextOf("KOREKTA"));
        // The amount belongs to the document, so the header's direction decides here, while the
        // item's own PRZYCH_ROZCH is used further down. For "+" the receipts are taken, for "-"
        // the issues, and otherwise the difference: receipts 120 and issues 100 give 20.
        const std::string pr = Trim(f.FieldByName("PRZYCH_ROZCH_1").AsString());
        const Decimal przychod = Liczba(f, "PRZYCHOD", kCyfrySumyPieniedzy);
        const Decimal rozchod = Liczba(f, "ROZCHOD", kCyfrySumyPieniedzy);
        const double kwota = (pr == "+"   ? przychod
                              : pr == "-" ? rozchod
                                          : Decimal::Difference(przychod, rozchod, kCyfrySumyPieniedzy))
                                 .ToDouble();
        Ustaw(f, "OpisDokumentu", Variant(opis));
        Ustaw(f, "Kwota", Variant(kwota));
        if (stan) {
            stan->WriteAsString("ROBOCZE", "KLUCZ", klucz);
            stan->WriteAsString("ROBOCZE", "OpisDokumentu", opis);
            stan->WriteAsString("ROBOCZE", "kwota", Variant(kwota).AsString());
        }
    }
    // What the item really moved is its quantity less the original one, and likewise for the
    // value. A quantity of 8 with an original of 10 gives -2.
    const Decimal dq =
        Q4(Decimal::Difference(Liczba(f, "ILOSC", kCyfryIlosci), Liczba(f, "ORYGILOSC", kCyfryIlosci), kCyfryIlosci));
    const Decimal dv = M2(Decimal::Difference(Liczba(f, "WARTOSC", kCyfrySumyPieniedzy),
                                              Liczba(f, "ORYGWARTOSC", kCyfrySumyPieniedzy), kCyfrySumyPieniedzy));
    const Decimal zero(0, kCyfryIlosci);
    Decimal pPrzychod = zero, wPrzychod = zero, pRozchod = zero, wRozchod = zero;
    const std::string pr = Trim(f.TextOf("PRZYCH_ROZCH"));
    if (pr == "+") {
        // What is left of a receipt, for instance 10 received and 4 taken leave 6. Only receipts
        // get these two fields; on other rows they are not set.
        Ustaw(f, "Partii_ilosc",
              Variant(Q4(Decimal::Difference(dq, Liczba(f, "ZDJETO_ILOSCI", kCyfryIlosci), kCyfryIlosci)).ToDouble()));
        Ustaw(f, "Partii_wartosc", Variant(M2(Decimal::Difference(dv, Liczba(f, "ZDJETO_WARTOSCI", kCyfrySumyPieniedzy),
                                                                  kCyfrySumyPieniedzy))
                                               .ToDouble()));
        pPrzychod = dq;
        wPrzychod = dv;
    } else if (pr == "-") {
        pRozchod = dq;
        wRozchod = dv;
    } else if (pr == "/") {
        // An item of direction "/" changes the value only, so both quantities stay zero. The sign
        // of WARTOSC picks the side: -5 with an original of 0 is shown as an issue of 5, the sign
        // being turned round. A zero value goes to the issue side.
        if (Decimal(0, 0) < Liczba(f, "WARTOSC", kCyfrySumyPieniedzy))
            wPrzychod = dv;
        else
            wRozchod = dv.Negated();
    }
    Ustaw(f, "PPrzychod", Variant(pPrzychod.ToDouble()));
    Ustaw(f, "WPrzychod", Variant(wPrzychod.ToDouble()));
    Ustaw(f, "PRozchod", Variant(pRozchod.ToDouble()));
    Ustaw(f, "WRozchod", Variant(wRozchod.ToDouble()));
    const Decimal wOpak = Liczba(f, "ILOSC_W_OPAK", 10);
    // Without a positive number of units in a pack the pack columns are left unset, which also
    // avoids dividing by zero. With 10 units in a pack, 30 units received show as 3 packs.
    if (Decimal(0, 0) < wOpak) {
        const auto opak = [&](const Decimal& d) { return Variant(M2(Decimal::Quotient(d, wOpak, 10)).ToDouble()); };
        Ustaw(f, "PPrzychodOpak", opak(pPrzychod));
        Ustaw(f, "PRozchodOpak", opak(pRozchod));
        Ustaw(f, "OrygIloscOpak", opak(Liczba(f, "ORYGILOSC", kCyfryIlosci)));
    }
    Ustaw(f, "NazwImie", Variant(NazwiskoImieZPol(f)));
    Ustaw(f, "Adres", Variant(AdresZPol(f)));
    Ustaw(f, "NazwImieAdres", Variant(NazwiskoImieAdresZPol(f)));
    Ustaw(f, "OpisDotyczy", Variant(TekstPolaZPol(f, "NAZWAFIRMY") + TekstPolaZPol(f, "NAZWAZAKLADU_PRZYJ")));
    if (const std::string typ = Trim(f.TextOf("TYPWIZYTY")); !typ.empty()) {
        // find is used rather than the index operator, which would add an entry for each unknown
        // code. A code not in the dictionary gets an empty description.
        const auto it = typyPobytow_.find(typ);
        Ustaw(f, "OpisTypuWizyty", Variant(it == typyPobytow_.end() ? std::string() : it->second));
    }
}

// ---------------------------------------------------------------------------
// The document list

ZapytanieWykazu TdmDokumentyMagazynowe::ZapytanieWykazuDokumentow(const TQelOpenDataObject& w)
{
    ZapytanieWykazu z;
    std::string where;
    const auto warunek = [&](const std::string& c, const Variant& v) {
        DodajWarunek(where, c);
        z.params.push_back(v);
    };
    // The order is checked first, so one that is not permitted raises an error even when there are
    // no conditions.
    const std::string order = Porzadek(w.TextOf("WykazDokumentowMagazynuOrder"), kPorzadekDokumentow,
                                       {kPorzadekDokumentow, "O.Data_Wyst, O.Nr_dokum, O.Klucz",
                                        "O.Data_Wyst, O.Klucz"});
    if (const std::int64_t magazyn = w.IntOf("WykazDokumentowMagazynuMagazyn"); magazyn > 0)
        warunek("O.Zaklad = ?", Variant(magazyn));
    const std::string rok = w.TextOf("WykazDokumentowMagazynuRok");
    const std::string miesiac = w.TextOf("WykazDokumentowMagazynuMiesiac");
    // Year and month work only as a pair; if one is missing, neither limits the list.
    if (!rok.empty() && !miesiac.empty()) {
        warunek("O.Rok = ?", Variant(rok));
        warunek("O.Miesiac = ?", Variant(miesiac));
    }
    std::string kierunek, typ, podtyp;
    // Splits at semicolons and trims each part, so "+; PZ ;X" gives "+", "PZ" and "X". The result
    // has at least one part, even for an empty text, which is why c[0] can be read below without a
    // check, while the later parts need one.
    const auto czesci = [](const std::string& t) {
        std::vector<std::string> out;
        std::size_t p = 0;
        for (;;) {
            const std::size_t e = t.find(';', p);
            out.push_back(Trim(t.substr(p, e == std::string::npos ? std::string::npos : e - p)));
            if (e == std::string::npos)
                break;
            p = e + 1;
        }
        return out;
    };
    // The type comes from the first setting that is filled in: the full form
    // "direction;type;subtype", then "type;subtype", then the two separate fields.
    if (const std::string pelny = w.TextOf("WykazDokumentowMagazynuPelnyTyp"); !pelny.empty()) {
        const auto c = czesci(pelny);
        kierunek = c[0];
        typ = c.size() > 1 ? c[1] : "";
        podtyp = c.size() > 2 ? c[2] : "";
    } else if (const std::string t = w.TextOf("WykazDokumentowMagazynuTyp"); !t.empty()) {
        const auto c = czesci(t);
        typ = c[0];
        podtyp = c.size() > 1 ? c[1] : "";
    } else {
        typ = w.TextOf("WykazDokumentowMagazynuTyp_dokum");
        podtyp = w.TextOf("WykazDokumentowMagazynuPodTyp_dokum");
    }
    // A direction may also be given in place of the type. It is then moved over and the subtype
    // dropped, so "+" tests O.Przych_rozch instead of looking for a document type "+". A direction
    // already given by the full form is kept.
    if (kierunek.empty() && KierunekObrotu(typ)) {
        kierunek = typ;
        typ.clear();
        podtyp.clear();
    }
    if (!typ.empty())
        warunek("O.Typ_dokum = ?", Variant(typ));
    if (!podtyp.empty())
        warunek("O.PodTyp_dokum = ?", Variant(podtyp));
    if (!kierunek.empty())
        warunek("O.Przych_rozch = ?", Variant(kierunek));
    if (const std::int64_t przyj = w.IntOf("WykazDokumentowMagazynuZaklad_przyj"); przyj > 0)
        warunek("O.Zaklad_przyj = ?", Variant(przyj));
    // Keeps the documents to which no other document refers through Dokument_MM.
    if (w.BoolOf("WykazDokumentowMagazynuTylkoNiepobrane"))
        DodajWarunek(where, "(SELECT COUNT(O1.Klucz) FROM ObrotyMagazynu O1 WHERE O1.Dokument_MM = O.Klucz) = 0 ");
    // A document with no matching entry in DokumentyKsiegowe makes the subselect NULL, and NULL >
    // 0 is not true, so it is left out together with those not yet approved.
    if (w.BoolOf("WykazDokumentowMagazynuTylkoZAkceptacja"))
        DodajWarunek(where, " (SELECT DK.Zatwierdzil FROM DokumentyKsiegowe DK  WHERE DK.Rok = O.Rok AND DK.Typ IN "
                            "('M', 'E') AND DK.Oryginal = O.Klucz) > 0");
    if (const std::int64_t firma = w.IntOf("WykazDokumentowMagazynuFirma"); firma > 0)
        warunek("O.Firma = ?", Variant(firma));
    // With neither a condition nor a saved one the query stays empty, so that the whole document
    // table is not asked for by accident. If only the saved condition is given, "1 = 1" keeps the
    // WHERE clause valid.
    if (where.empty() && w.TextOf("Sql").empty())
        return z;
    z.sql = std::string(kZapytanieDokumentow) + "WHERE " + (where.empty() ? std::string("1 = 1") : where) +
            " ORDER BY " + order;
    return z;
}

void TdmDokumentyMagazynowe::WykazDokumentowMagazynuOtworz(const TQelOpenDataObject& w)
{
    WykazDokumentowMagazynu.Close();
    OtworzWykaz(WykazDokumentowMagazynu, ZapytanieWykazuDokumentow(w), w.TextOf("Sql"), w.TextOf("SqlParams"));
}

// Runs for each row and asks the database through calcQuery_, not through the list's own dataset.
// The questions share that one query, so the result of each must be read before the next is put.
void TdmDokumentyMagazynowe::ObliczPolaWykazuDokumentow(TQelFields& f)
{
    TQelClientDataSet& q = calcQuery_;
    const std::int64_t klucz = f.IntOf("KLUCZ");
    Ustaw(f, "OpisDokumentu",
          Variant(OpisDokumentuZZakladem(q, f.IntOf("ZAKLAD"), f.TextOf("TYP"), f.TextOf("NR_DOKUM"),
                                         f.TextOf("TYP_DOKUM"), f.TextOf("PODTYP_DOKUM"), f.TextOf("MIESIAC"),
                                         f.TextOf("ROK"), f.TextOf("KOREKTA"))));
    const std::string pr = Trim(f.TextOf("PRZYCH_ROZCH"));
    const Decimal przychod = Liczba(f, "PRZYCHOD", kCyfrySumyPieniedzy);
    const Decimal rozchod = Liczba(f, "ROZCHOD", kCyfrySumyPieniedzy);
    Ustaw(f, "Kwota", Variant((pr == "+"   ? przychod
                               : pr == "-" ? rozchod
                                           : Decimal::Difference(przychod, rozchod, kCyfrySumyPieniedzy))
                                  .ToDouble()));
    const std::string nazwImie = NazwiskoImieZPol(f);
    Ustaw(f, "NazwImie", Variant(nazwImie));
    Ustaw(f, "Adres", Variant(AdresZPol(f)));
    Ustaw(f, "NazwImieAdres", Variant(NazwiskoImieAdresZPol(f)));
    const std::string typ = Trim(f.TextOf("TYP_DOKUM"));
    // For type SL the subject is the trade name of a product the document received, read from the
    // first such item found; further ones are not shown. For other types it is made of the
    // receiving unit, the company and the patient.
    if (typ == "SL") {
        std::string nazwa;
        if (klucz > 0) {
            q.QuickExecSQL("SELECT P.Nazwa_handlowa, O.TaxLaborum FROM Produkty P, WMagazynie M, PozycjaObrotu O "
                           "WHERE P.Klucz = M.Produkt AND M.Klucz = O.WMagazynie AND O.Przych_rozch = '+' AND "
                           "O.ObrotyMagazynu = ?",
                           {}, {Variant(klucz)});
            if (!q.IsEmpty())
                nazwa = TekstPola(q, "NAZWA_HANDLOWA");
            q.Close();
        }
        Ustaw(f, "OpisDotyczy", Variant(nazwa));
    } else {
        std::string dotyczy;
        // Empty parts are left out together with their comma: unit X, no company and patient Y
        // give "X, Y".
        for (const std::string& cz : {TekstPolaZPol(f, "NAZWAZAKLADU_PRZYJ"), TekstPolaZPol(f, "NAZWAFIRMY"),
                                      Trim(nazwImie)})
            if (!cz.empty())
                dotyczy += (dotyczy.empty() ? "" : ", ") + cz;
        Ustaw(f, "OpisDotyczy", Variant(dotyczy));
        // The mark is given if at least one item qualifies, and FIRST 1 lets the search stop at
        // the first one found.
        if (typ == "PZ" && klucz > 0 &&
            RowExists(q,
                      "SELECT FIRST 1 1 FROM PozycjaObrotu PO JOIN WMagazynie W ON W.Klucz = PO.WMagazynie JOIN "
                      "Produkty P ON P.Klucz = W.Produkt WHERE PO.ObrotyMagazynu = ? AND P.CHEMIOTERAPIA IN ('T', "
                      "'I') AND (PO.BezNFZ IS NULL OR PO.BezNFZ IN ('', 'N'))",
                      {Variant(klucz)})) {
            Ustaw(f, "WskNFZ", Variant(std::string("NFZ")));
            std::string opis;
            // KOM_NFZ of 0 means still to be sent. Once it is set, the text stays empty until
            // POTW_NFZ is above 0, and then POPRAWNOSC_NFZ chooses between correct and wrong.
            if (f.IntOf("KOM_NFZ") == 0)
                opis = "Do wysłania";
            else if (f.IntOf("POTW_NFZ") > 0)
                opis = Trim(f.TextOf("POPRAWNOSC_NFZ")) == "T" ? "Poprawne" : "Błędne";
            // Withdrawal is tested last because it overrides the result above: a document
            // confirmed as correct but with USUNIECIE_NFZ "T" shows "Wycofane".
            if (f.IntOf("KOM_NFZ") != 0 && Trim(f.TextOf("USUNIECIE_NFZ")) == "T")
                opis = "Wycofane";
            Ustaw(f, "OpisNFZ", Variant(opis));
        }
        // This stands in the branch for types other than SL, so an SL document never gets the
        // mark. Unlike the NFZ mark it does not depend on the type PZ.
        if (klucz > 0 && RowExists(q,
                                   "SELECT FIRST 1 1 FROM PozycjaObrotu PO JOIN WMagazynie W ON W.Klucz = "
                                   "PO.WMagazynie JOIN Produkty P ON P.Klucz = W.Produkt WHERE PO.ObrotyMagazynu = ? "
                                   "AND P.DO_ZSMOPL = 'T'",
                                   {Variant(klucz)}))
            Ustaw(f, "WskZSMOPL", Variant(std::string("ZSMOPL")));
    }
    if (const std::string tw = Trim(f.TextOf("TYPWIZYTY")); !tw.empty()) {
        const auto it = typyPobytow_.find(tw);
        Ustaw(f, "OpisTypuWizyty", Variant(it == typyPobytow_.end() ? std::string() : it->second));
    }
}

// ---------------------------------------------------------------------------
// The receipt batches of an issue

void TdmDokumentyMagazynowe::WykazPrzychodowRozchoduOtworz(std::int64_t rozchod)
{
    // Each row is a receipt item joined with its link to the issue: ILOSC is the whole quantity of
    // the receipt, ILOSC_1 the part this issue took from it. The rows follow the order kept in the
    // links, and no saved conditions are passed.
    OtworzWykaz(WykazPrzychodowRozchodu,
                {"SELECT P.*, L.Przychod, L.Kolejnosc, L.Ilosc AS Ilosc_1, L.Wartosc AS Wartosc_1, "
                 "L.KorektaWartosci FROM PozycjaObrotu P, "
                 "ListaPrzychodowDlaRozchodu L WHERE L.Rozchod = ? AND P.Klucz = L.Przychod ORDER BY L.Kolejnosc",
                 {Variant(rozchod)}},
                {}, {});
}

void TdmDokumentyMagazynowe::ObliczPolaWykazuPrzychodow(TQelFields& f)
{
    const Decimal ilosc1 = Liczba(f, "ILOSC_1", kCyfryIlosci);
    // The unit price comes from the link, its value over its quantity: 30 for 4 units gives 7.5. A
    // link with no quantity gets a price of zero instead of a division by zero.
    const Decimal cena1 = ilosc1.IsZero() ? Decimal(0, kCyfryIlosci)
                                          : Q4(Decimal::Quotient(Liczba(f, "WARTOSC_1", kCyfrySumyPieniedzy), ilosc1, 10));
    Ustaw(f, "Cena_1", Variant(cena1.ToDouble()));
    const Decimal iloscOpak = Liczba(f, "ILOSCOPAK", kCyfryIlosci);
    // Units in a pack are worked out from the receipt itself: 100 units in 10 packs make 10. An
    // issue of 20 units at 1.5 then shows 2 packs at 15 each. If the receipt has no pack quantity
    // the result is zero and the two pack fields are not set.
    const Decimal a =
        iloscOpak.IsZero() ? Decimal(0, 0) : Decimal::Quotient(Liczba(f, "ILOSC", kCyfryIlosci), iloscOpak, 10);
    if (Decimal(0, 0) < a) {
        Ustaw(f, "IloscOpak_1", Variant(Q4(Decimal::Quotient(ilosc1, a, 10)).ToDouble()));
        Ustaw(f, "CenaOpak_1", Variant(Q4(Decimal::Product(a, cena1, 10)).ToDouble()));
    }
    // The document's description is looked up through calcQuery_ for every row, and the item's
    // position is added after the colon.
    Ustaw(f, "OpisDokum",
          Variant(OpisObrotuMagazynu(calcQuery_, f.IntOf("OBROTYMAGAZYNU")) + " : " + Trim(f.TextOf("POZYCJA"))));
}

} // namespace qel
