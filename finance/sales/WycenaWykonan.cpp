// The valuation of a patient's performed products and of their components:
// the calculated fields of both datasets of TdmRozliczaniePacjenta. Every
// read goes through the module's cache, so a list of products asks the
// database once per distinct price item, contract, document and event.
#include "dRozliczaniePacjenta.h"

#include "CenyUslug.h"
#include "QelCodePages.h"
#include "QelDates.h"
#include "QelDecimal.h"
#include "QelFieldValues.h"
#include "QelNumbers.h"
#include "QelText.h"
#include "SymboleDokumentow.h"

#include <cmath>

namespace qel {

namespace {

using Wiersz = std::vector<Variant>;

// Rows are read by column position, so each index in this file has to follow its SELECT list; a
// column inserted in the middle shifts those after it. Null becomes 0 here, and 0.0, an empty text
// or date 0 in the helpers below, which is why keys and dates are tested with "> 0" further on.
std::int64_t I(const Wiersz& w, std::size_t i) { return w[i].IsNull() ? 0 : w[i].AsInteger(); }
double F(const Wiersz& w, std::size_t i) { return w[i].IsNull() ? 0.0 : w[i].AsFloat(); }
// Texts come from the database in the clinic's code page, as the datasets' own fields do.
std::string S(const Wiersz& w, std::size_t i)
{
    return w[i].IsNull() ? std::string() : Trim(TranslateDOS852(w[i].AsString(), false));
}
TDateTime D(const Wiersz& w, std::size_t i) { return w[i].IsNull() ? 0 : w[i].AsDateTime(); }

// Whole points and counts: halves away from zero, as every amount.
double Calkowite(double v) { return RoundValue(0, v); }

// Joined by the separator only between non-empty parts.
std::string Polacz(const std::vector<std::string>& czesci, const std::string& separator)
{
    std::string out;
    for (const std::string& c : czesci) {
        if (c.empty())
            continue;
        if (!out.empty())
            out += separator;
        out += c;
    }
    return out;
}

// Days between two dates cut to the day.
int DniMiedzy(TDateTime od, TDateTime doDnia)
{
    // Both ends are cut to the day before subtracting, so 23:00 to 01:00 next morning counts as 1.
    // The difference is a floating-point number, hence the rounding before the cast.
    return static_cast<int>(std::lround(DateOf(doDnia) - DateOf(od)));
}

// Shared by ObliczWykonanie and ObliczSkladnik, which both read it by index: 0 is CENNIK, 2
// RODZAJ, 4 PUNKTY_ZL, 5 and 6 the day limits, 7 TYPCENY. New columns belong at the end. The left
// join keeps an item without a price list, with TYPCENY then null.
constexpr const char* kCenaPozycjiSql =
    "SELECT C.CENNIK, C.NAZWA, C.RODZAJ, C.ROZLICZENIE, C.PUNKTY_ZL, C.MIN_DNI, C.MAX_DNI, L.TYPCENY "
    "FROM CENYSPRZEDAZY C LEFT JOIN CENNIKISPRZEDAZY L ON L.KLUCZ = C.CENNIK WHERE C.KLUCZ = ?";
constexpr const char* kRuchOddzialowySql =
    "SELECT PRZ_DATA, WYP_DATA, WYP_TRYB FROM RUCHODDZIALOWY WHERE POBYT = ? AND WIZYTA = ? AND ZAKLAD = ?";
// Seven columns in the same order as columns 5 to 11 of the clinic-visit query in ObliczSkladnik,
// because one block there reads either row, only with a different start.
constexpr const char* kSkierowanie = "SKR_ZAKLAD, SKR_OSOBA, SKR_FIRMA, SKR_LEK_NI, SKR_LEK_NR, SKR_KONTRAKT, SKR_DATA";

} // namespace

// Billable days of a ward stay: capped first, then reduced by the lower limit. A 10-day stay with
// limits 3 and 7 gives 7, then 4; taking the 3 off first would give 7. A limit of 0 or less is not
// applied.
int DniPobytuWgLimitow(TDateTime przyjecie, TDateTime wypis, int minDni, int maxDni)
{
    if (wypis <= 0)
        return 0;
    int dni = DniMiedzy(przyjecie, wypis);
    // Admission and discharge on one day count as 1, set before the limits, so a lower limit of 1
    // brings it back to 0.
    if (dni == 0)
        dni = 1;
    if (maxDni > 0 && dni > maxDni)
        dni = maxDni;
    if (minDni > 0)
        dni = std::max(0, dni - minDni);
    return dni;
}

// A composite product over its components, each priced by the contract (a
// procedure at 0 by its own price) and counted by points, units, days or
// the value of drugs issued.
double TdmRozliczaniePacjenta::WartoscZlozona(std::int64_t produkt, std::int64_t cena, std::int64_t umowa,
                                              std::int64_t wersja, const std::string& pakiet,
                                              const std::string& punktyZl)
{
    double wartosc = 0;
    // Every component with what its kind reads, in one statement per
    // product: the history entry with its procedure, the patient service,
    // whether the clinic visit exists, the ward row, the drugs' value.
    const auto& skladniki = Wiersze(
        "SELECT S.TYP, S.SKLADNIK, S.CENASPRZEDAZY, P.KLUCZ, H.ILOSC, P.PUNKTY, P.CENA, SP.KLUCZ, SP.PUNKTY, "
        "SP.ILOSC_ROZL, CASE WHEN S.TYP IN ('P', 'Z', 'D') THEN (SELECT FIRST 1 1 FROM RUCHPRZYCHODNI R WHERE "
        "R.POBYT = S.POBYT AND R.WIZYTA = S.WIZYTA AND R.ZAKLAD = S.ZAKLAD) END, RO.POBYT, RO.PRZ_DATA, RO.WYP_DATA, "
        "RO.WYP_TRYB, CASE WHEN S.TYP = 'L' THEN (SELECT SUM(COALESCE(PO.WARTOSC, 0) - COALESCE(PO.ORYGWARTOSC, 0)) "
        "FROM POZYCJAOBROTU PO JOIN HISTORIA HL ON HL.KLUCZ = PO.HISTORIA JOIN WMAGAZYNIE W ON W.KLUCZ = PO.WMAGAZYNIE "
        "WHERE PO.POBYT = S.POBYT AND HL.ZAKLAD = S.ZAKLAD AND HL.WIZYTA = S.WIZYTA AND W.PRODUKT = S.SKLADNIK) END "
        "FROM SKL_WYK_PROD_MED S "
        "LEFT JOIN HISTORIA H ON S.TYP = 'R' AND H.KLUCZ = S.SKLADNIK LEFT JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA "
        "LEFT JOIN SWIADCZENIA_PACJENTA SP ON S.TYP = 'S' AND SP.KLUCZ = S.SKLADNIK "
        "LEFT JOIN RUCHODDZIALOWY RO ON S.TYP = 'O' AND RO.POBYT = S.POBYT AND RO.WIZYTA = S.WIZYTA AND "
        "RO.ZAKLAD = S.ZAKLAD WHERE S.WYK_PROD_MED = ?",
        {Variant(produkt)});
    // A component whose history entry, service or ward row was not found arrives with nulls from
    // the left joins, and the key tests below let it add nothing.
    for (const Wiersz& s : skladniki) {
        const std::string typ = S(s, 0);
        const std::int64_t cenaSkladnika = I(s, 2);
        double cenaS = 0;
        // A component carrying the product's own price item is not priced by the contract; that
        // would charge the whole product's price once per such component. Its price stays 0, and
        // only a procedure then falls back to its own. Drugs need no price, being counted by
        // value.
        if (typ != "L" && cenaSkladnika != cena)
            cenaS = CenaWgUmowy(umowa, wersja, cenaSkladnika, pakiet, odczyty_.get()).ToDouble();
        double punkty = 0, ilosc = 0;
        if (typ == "R") {
            if (!s[3].IsNull()) {
                // Rounded per component, unlike in ObliczWykonanie, which rounds the sum: two
                // procedures of 2.5 points, each with quantity 1, give 3 + 3 = 6 here but 5 there.
                punkty = Calkowite(F(s, 5) * F(s, 4));
                ilosc = Calkowite(F(s, 4));
                if (cenaS == 0)
                    cenaS = F(s, 6);
            }
        } else if (typ == "S") {
            if (!s[7].IsNull()) {
                punkty = Calkowite(F(s, 8) * F(s, 9));
                ilosc = Calkowite(F(s, 9));
            }
        } else if (typ == "P" || typ == "Z" || typ == "D") {
            // Column 10 is 1 or null, so one visit or several give the same quantity of 1.
            if (!s[10].IsNull())
                ilosc = 1;
        } else if (typ == "O") {
            // Only a finished stay counts. From the 3rd to the 7th is 4 days, or 5 when WYP_TRYB
            // is "9"; a stay within one day is 1, or 2 with "9". The MIN_DNI and MAX_DNI limits
            // play no part here.
            if (!s[11].IsNull() && D(s, 13) > 0) {
                int dni = DniMiedzy(D(s, 12), D(s, 13));
                if (dni == 0)
                    dni = 1;
                if (dni != 0 && S(s, 14) == "9")
                    ++dni;
                ilosc = dni;
            }
        } else if (typ == "L") {
            // The amount is added as it is, without price or quantity, and the loop goes on to the
            // next component. Rounding covers the running total, so 10.1234 plus 5.00 leaves
            // 15.12.
            wartosc = RoundValue(2, wartosc + F(s, 15));
            continue;
        }
        // Points are set for kinds R and S alone, so under "P" a visit or a ward stay adds 0. With
        // another PUNKTY_ZL value nothing is added here.
        if (punktyZl == "P")
            wartosc = RoundValue(4, wartosc + cenaS * punkty);
        else if (punktyZl == "Z")
            wartosc = RoundValue(4, wartosc + ilosc * cenaS);
    }
    return wartosc;
}

// Order matters in this method. The price item comes first because its kind and price type steer
// the later steps; then a settled invoice line may supply the value outright; only if it has not
// is the value worked out from the price and the components. Calculated fields are written as each
// piece becomes known, Cena and Wartosc last.
void TdmRozliczaniePacjenta::ObliczWykonanie(TQelFields& f)
{
    const std::int64_t pacjent = FieldInt(f, "PACJENT"), klucz = FieldInt(f, "KLUCZ");
    const std::int64_t cena = FieldInt(f, "CENASPRZEDAZY"), umowa = FieldInt(f, "UMOWA");
    const std::int64_t wersja = FieldInt(f, "WERSJA"), faktura = FieldInt(f, "FAKTURA"), lp = FieldInt(f, "LP");
    const std::int64_t firma = FieldInt(f, "FIRMA");
    const std::string pakiet = TrimmedText(f, "PAKIET");
    const TDateTime data = FieldDate(f, "DATA");
    double cenaProduktu = 0, wartosc = 0;
    std::string rodzaj, rozliczenie, punktyZl, typCeny;

    // The price item with its price list.
    std::string opisCeny, opisZCennika;
    std::int64_t cennik = 0;
    if (cena > 0)
        if (const Wiersz* c = Pierwszy(kCenaPozycjiSql, {Variant(cena)})) {
            cennik = I(*c, 0);
            // Both descriptions start as the item's name. For kinds R and S, OpisCeny is then
            // replaced by the code and name of the component with the lowest SKLADNIK, joined as
            // "code : name"; without such a component the item's name stays.
            opisZCennika = opisCeny = S(*c, 1);
            rodzaj = S(*c, 2);
            rozliczenie = S(*c, 3);
            punktyZl = S(*c, 4);
            typCeny = S(*c, 7);
            const Wiersz* pierwszy = nullptr;
            if (rodzaj == "R")
                pierwszy = Pierwszy("SELECT FIRST 1 P.MKPM, P.NAZWA FROM SKLADNIKICEN S JOIN PROCEDURY P ON "
                                    "P.KLUCZ = S.SKLADNIK WHERE S.CENASPRZEDAZY = ? AND S.TYP = 'R' ORDER BY S.SKLADNIK",
                                    {Variant(cena)});
            else if (rodzaj == "S")
                pierwszy = Pierwszy("SELECT FIRST 1 W.SYMBOL, W.NAZWA FROM SKLADNIKICEN S JOIN SWIADCZENIA W ON "
                                    "W.KLUCZ = S.SKLADNIK WHERE S.CENASPRZEDAZY = ? AND S.TYP = 'S' ORDER BY S.SKLADNIK",
                                    {Variant(cena)});
            if (pierwszy)
                opisCeny = Polacz({S(*pierwszy, 0), S(*pierwszy, 1)}, " : ");
        }
    if (cennik > 0)
        f.FieldByName("Cennik").SetAsInteger(cennik);
    f.FieldByName("OpisCeny").SetAsString(opisCeny);
    f.FieldByName("OpisZCennika").SetAsString(opisZCennika);
    f.FieldByName("Rodzaj").SetAsString(rodzaj);
    f.FieldByName("Rozliczenie").SetAsString(rozliczenie);
    f.FieldByName("Punkty_zl").SetAsString(punktyZl);
    f.FieldByName("TypCeny").SetAsString(typCeny);
    f.FieldByName("OpisFirmy").SetAsString(NazwaPodmiotu("K", firma));

    // Picks the latest-starting package entry that covers the day. DATA is cut to the day first,
    // so a service at 14:30 on a package's last day still matches a DATA_DO stored as that date.
    if (firma > 0)
        if (const Wiersz* k = Pierwszy("SELECT FIRST 1 KARTA FROM PAKIETYPACJENTOW WHERE PACJENT = ? AND FIRMA = ? AND "
                                       "PAKIET = ? AND DATA_OD <= ? AND (DATA_DO IS NULL OR DATA_DO >= ?) "
                                       "ORDER BY DATA_OD DESC",
                                       {Variant(pacjent), Variant(firma), Variant(pakiet),
                                        Variant::FromDateTime(DateOf(data)), Variant::FromDateTime(DateOf(data))}))
            f.FieldByName("KartaPacjenta").SetAsString(S(*k, 0));

    // The billing document and its line.
    if (faktura > 0)
        if (const Wiersz* d = Pierwszy("SELECT ZAKLAD, DEFINICJA, ROK, MIESIAC, ORYGINAL, TYP, TYP_DOKUM, NR_DOKUM, "
                                       "FIRMA, DATA_WYST FROM DOKUMENTYKSIEGOWE WHERE KLUCZ = ?",
                                       {Variant(faktura)})) {
            // Built symbols are kept in nazwy_, since building one takes the query object; the
            // "D:" prefix keeps documents apart from contracts, which use "U:". This text klucz
            // hides the numeric klucz inside the block.
            const std::string klucz = "D:" + std::to_string(faktura);
            auto it = nazwy_.find(klucz);
            if (it == nazwy_.end())
                it = nazwy_
                         .emplace(klucz, SymbolDokumentuKsiegowegoWZapytaniu(
                                             &calcQuery_, I(*d, 0), I(*d, 1), static_cast<int>(I(*d, 2)),
                                             static_cast<int>(I(*d, 3)), I(*d, 4), S(*d, 5), S(*d, 6),
                                             (*d)[7].IsNull() ? std::string() : (*d)[7].AsString()))
                         .first;
            f.FieldByName("OpisFaktury").SetAsString(it->second + (lp > 0 ? " : " + std::to_string(lp) : ""));
            f.FieldByName("RejestrFaktury").SetAsInteger(I(*d, 1));
            f.FieldByName("Typ_dokumFaktury").SetAsString(S(*d, 6));
            f.FieldByName("RokFaktury").SetAsInteger(I(*d, 2));
            f.FieldByName("MiesiacFaktury").SetAsInteger(I(*d, 3));
            f.FieldByName("FirmaFaktury").SetAsInteger(I(*d, 8));
            f.FieldByName("ZakladFaktury").SetAsInteger(I(*d, 0));
            f.FieldByName("Data_wystFaktury").SetAsDateTime(D(*d, 9));
            if (lp > 0)
                if (const Wiersz* l = Pierwszy("SELECT CENA, NETTO, BRUTTO FROM SPECYFIKACJAFAKTURY WHERE DOKUMENT = ? "
                                               "AND LP = ?",
                                               {Variant(faktura), Variant(lp)})) {
                    // The line's price stands as the product's price. Its amount becomes the value
                    // only with ROZLICZONO "I", net for TYPCENY "N" and gross otherwise; without
                    // "I", or with an amount of 0, the value is worked out further down.
                    cenaProduktu = F(*l, 0);
                    if (TrimmedText(f, "ROZLICZONO") == "I")
                        wartosc = typCeny == "N" ? F(*l, 1) : F(*l, 2);
                }
        }

    if (umowa > 0 && wersja > 0)
        if (const Wiersz* u = Pierwszy("SELECT NR_DOKUM, DEFINICJA, ROK FROM UMOWYSTALE WHERE KLUCZ = ? AND WERSJA = ?",
                                       {Variant(umowa), Variant(wersja)})) {
            // The version is part of the key, as in "U:15/2", so two versions of a contract keep
            // separate symbols.
            const std::string k = "U:" + std::to_string(umowa) + "/" + std::to_string(wersja);
            auto it = nazwy_.find(k);
            if (it == nazwy_.end())
                it = nazwy_
                         .emplace(k, SymbolUmowyStalej(calcQuery_, I(*u, 1), static_cast<int>(wersja),
                                                       static_cast<int>(I(*u, 2)), S(*u, 0)))
                         .first;
            f.FieldByName("OpisUmowy").SetAsString(it->second);
        }

    if (const Wiersz* p = Pierwszy("SELECT NAZWISKO, IMIE, DRUGIEIMIE, PESEL FROM PACJENCI WHERE KLUCZ = ?",
                                   {Variant(pacjent)})) {
        f.FieldByName("NazwiskoImiePacjenta").SetAsString(TrimRight(S(*p, 0) + " " + S(*p, 1) + " " + S(*p, 2)));
        f.FieldByName("PeselPacjenta").SetAsString(S(*p, 3));
    }

    std::int64_t skorygowano = 0;
    // Looks for a row that names this one as its original; 0 means none does. If several do, the
    // query sets no order among them.
    if (klucz > 0)
        if (const Wiersz* k = Pierwszy("SELECT FIRST 1 KLUCZ FROM WYKONANIA_PROD_MED WHERE ORYGINAL = ?", {Variant(klucz)}))
            skorygowano = I(*k, 0);
    f.FieldByName("SkorygowanoW").SetAsInteger(skorygowano);
    const std::string etap = TrimmedText(f, "ETAP");
    f.FieldByName("OpisEtapu").SetAsString(etap == "Z" ? kOpisZlecenia : etap == "W" ? kOpisRozliczone : "");
    const bool korekta = TrimmedText(f, "KOREKTA") == "K";
    // "K" wins over "S": a correction that was itself corrected still shows "K".
    f.FieldByName("OpisKorekty").SetAsString(korekta ? "K" : skorygowano > 0 ? "S" : "");

    // The price: the contract's (or the list's), after the promotion of the day.
    if ((faktura == 0 || lp == 0) && rodzaj != "L") {
        const Decimal wgUmowy = CenaWgUmowy(umowa, wersja, cena, pakiet, odczyty_.get());
        cenaProduktu = CenaPromocyjna(cena, firma, wgUmowy, data, odczyty_.get()).ToDouble();
    }

    // A value already taken from the invoice line must not be overwritten, and a row without a key
    // has no components to look up.
    if (klucz > 0 && wartosc == 0) {
        if (rozliczenie == "W") {
            wartosc = cenaProduktu;
        } else {
            double punkty = 0, ilosc = 0;
            const Variant produkt(klucz);
            if (rodzaj == "R") {
                for (const Wiersz& h : Wiersze("SELECT H.ILOSC, P.PUNKTY FROM SKL_WYK_PROD_MED S JOIN HISTORIA H ON "
                                               "H.KLUCZ = S.SKLADNIK JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA "
                                               "WHERE S.WYK_PROD_MED = ? AND S.TYP = 'R'",
                                               {produkt})) {
                    punkty += F(h, 1) * F(h, 0);
                    ilosc += F(h, 0);
                }
                punkty = Calkowite(punkty);
                ilosc = Calkowite(ilosc);
            } else if (rodzaj == "S") {
                for (const Wiersz& s : Wiersze("SELECT SP.PUNKTY, SP.ILOSC_ROZL FROM SKL_WYK_PROD_MED S JOIN "
                                               "SWIADCZENIA_PACJENTA SP ON SP.KLUCZ = S.SKLADNIK "
                                               "WHERE S.WYK_PROD_MED = ? AND S.TYP = 'S'",
                                               {produkt})) {
                    punkty += F(s, 0) * F(s, 1);
                    ilosc += F(s, 1);
                }
                punkty = Calkowite(punkty);
                ilosc = Calkowite(ilosc);
            } else if (rodzaj == "P" || rodzaj == "Z" || rodzaj == "D") {
                // The kind doubles as the component type being looked for, and one match is
                // enough, so the quantity never exceeds 1.
                if (Pierwszy("SELECT FIRST 1 1 FROM SKL_WYK_PROD_MED S JOIN RUCHPRZYCHODNI R ON R.ID_NFZ = S.SKLADNIK "
                             "AND R.POBYT = S.POBYT AND R.WIZYTA = S.WIZYTA WHERE S.WYK_PROD_MED = ? AND S.TYP = ?",
                             {produkt, Variant(rodzaj)}))
                    ilosc = 1;
            } else if (rodzaj == "O") {
                // Only one ward component is counted. The day limits come from that component's
                // own price item; if it has none, nulls turn into 0 and no limit applies.
                if (const Wiersz* r = Pierwszy(
                        "SELECT FIRST 1 R.PRZ_DATA, R.WYP_DATA, C.MIN_DNI, C.MAX_DNI FROM SKL_WYK_PROD_MED S JOIN "
                        "RUCHODDZIALOWY R ON R.POBYT = S.POBYT AND R.WIZYTA = S.WIZYTA AND R.ZAKLAD = S.ZAKLAD "
                        "LEFT JOIN CENYSPRZEDAZY C ON C.KLUCZ = S.CENASPRZEDAZY WHERE S.WYK_PROD_MED = ? AND S.TYP = 'O'",
                        {produkt}))
                    ilosc = DniPobytuWgLimitow(D(*r, 0), D(*r, 1), static_cast<int>(I(*r, 2)),
                                               static_cast<int>(I(*r, 3)));
            } else if (rodzaj == "L") {
                // Drugs and materials of the components' products issued on their
                // stays, units and visits: value less its original.
                const Wiersz* l = Pierwszy(
                    "SELECT SUM(COALESCE(PO.WARTOSC, 0) - COALESCE(PO.ORYGWARTOSC, 0)) FROM SKL_WYK_PROD_MED S "
                    "JOIN POZYCJAOBROTU PO ON PO.POBYT = S.POBYT JOIN HISTORIA HL ON HL.KLUCZ = PO.HISTORIA AND "
                    "HL.ZAKLAD = S.ZAKLAD AND HL.WIZYTA = S.WIZYTA JOIN WMAGAZYNIE W ON W.KLUCZ = PO.WMAGAZYNIE AND "
                    "W.PRODUKT = S.SKLADNIK WHERE S.WYK_PROD_MED = ? AND S.TYP = 'L'",
                    {produkt});
                wartosc = RoundValue(2, l ? F(*l, 0) : 0.0);
            } else if (rodzaj == "W") {
                // Returns a finished amount, as kind L does above, so the points and quantity step
                // below skips both.
                wartosc = WartoscZlozona(klucz, cena, umowa, wersja, pakiet, punktyZl);
            }
            if (rodzaj != "L" && rodzaj != "W") {
                // 38 points at 1.25 give 47.50. Visits and ward stays set a quantity but no
                // points, so "P" leaves them at 0.
                if (punktyZl == "P")
                    wartosc = RoundValue(4, cenaProduktu * punkty);
                else if (punktyZl == "Z")
                    wartosc = RoundValue(4, ilosc * cenaProduktu);
            }
        }
    }
    // Unless the product is settled as a whole, Cena is cleared and not set to 0, so it reads as
    // no price instead of a price of 0.
    if (rozliczenie == "W" && cenaProduktu != 0)
        f.FieldByName("Cena").SetAsFloat(cenaProduktu);
    else
        f.FieldByName("Cena").Clear();
    // A correction not tied to an invoice line gets its minus here, 120.00 becoming -120.00. With
    // a document and a line number the sign is left as it stands.
    f.FieldByName("Wartosc").SetAsFloat(korekta && (faktura == 0 || lp == 0) ? -wartosc : wartosc);
}

// Fills in one component's own details: the product it belongs to gives the contract and
// settlement, TYP picks the query that describes it, and the referral follows last. A type or key
// that matches no branch leaves Symbol and Opis empty.
void TdmRozliczaniePacjenta::ObliczSkladnik(TQelFields& f)
{
    const std::int64_t produkt = FieldInt(f, "WYK_PROD_MED"), skladnik = FieldInt(f, "SKLADNIK");
    const std::int64_t cena = FieldInt(f, "CENASPRZEDAZY"), pobyt = FieldInt(f, "POBYT");
    const std::int64_t wizyta = FieldInt(f, "WIZYTA"), zaklad = FieldInt(f, "ZAKLAD");
    const std::string typ = TrimmedText(f, "TYP");
    const std::string opisZakladu = NazwaPodmiotu("M", zaklad);
    f.FieldByName("OpisZakladu").SetAsString(opisZakladu);

    int minDni = 0, maxDni = 0;
    if (cena >= 1)
        if (const Wiersz* c = Pierwszy(kCenaPozycjiSql, {Variant(cena)})) {
            f.FieldByName("Punkty_zl").SetAsString(S(*c, 4));
            minDni = static_cast<int>(I(*c, 5));
            maxDni = static_cast<int>(I(*c, 6));
        }

    double cenaS = 0;
    std::string rozliczenie;
    if (produkt > 0)
        if (const Wiersz* w = Pierwszy("SELECT W.UMOWA, W.WERSJA, W.FIRMA, W.PAKIET, W.CENASPRZEDAZY, C.ROZLICZENIE, "
                                       "C.RODZAJ FROM WYKONANIA_PROD_MED W LEFT JOIN CENYSPRZEDAZY C ON "
                                       "C.KLUCZ = W.CENASPRZEDAZY WHERE W.KLUCZ = ?",
                                       {Variant(produkt)})) {
            f.FieldByName("Umowa").SetAsInteger(I(*w, 0));
            f.FieldByName("Wersja").SetAsInteger(I(*w, 1));
            f.FieldByName("Firma").SetAsInteger(I(*w, 2));
            f.FieldByName("Pakiet").SetAsString(S(*w, 3));
            rozliczenie = S(*w, 5);
            f.FieldByName("Rozliczenie").SetAsString(rozliczenie);
            // A contract price is worked out only under settlement "S". In a composite product,
            // kind W, a component with the product's own price item is left out, as in
            // WartoscZlozona: with product item 40, component item 41 is priced and 40 is not.
            // Drugs get their unit price from the issued value instead.
            if (typ != "L" && rozliczenie == "S" && (S(*w, 6) != "W" || cena != I(*w, 4)))
                cenaS = CenaWgUmowy(I(*w, 0), I(*w, 1), cena, S(*w, 3), odczyty_.get()).ToDouble();
        }

    std::string symbol, opis;
    const Wiersz* skierowanie = nullptr;
    const auto& pole = [&](const char* n) -> TQelField& { return f.FieldByName(n); };
    if (typ == "R" && skladnik >= 1) {
        if (const Wiersz* h = Pierwszy("SELECT P.MKPM, P.SYMBOL, P.NAZWA, H.DATA, H.ILOSC, P.PUNKTY, P.CENA FROM "
                                       "HISTORIA H JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA WHERE H.KLUCZ = ?",
                                       {Variant(skladnik)})) {
            symbol = S(*h, 0).empty() ? S(*h, 1) : S(*h, 0);
            opis = S(*h, 2);
            pole("Data").SetAsDateTime(D(*h, 3));
            // The price is also 0 when the product is not settled "S", but Cena is not written
            // then, so this fallback shows only under "S".
            if (cenaS == 0)
                cenaS = F(*h, 6);
            pole("Ilosc").SetAsFloat(F(*h, 4));
            // Points are shown unrounded here, whereas the valuation rounds to whole points.
            pole("Punkty").SetAsFloat(F(*h, 4) * F(*h, 5));
        }
    } else if ((typ == "P" || typ == "Z" || typ == "D") && skladnik >= 1) {
        if (const Wiersz* r = Pierwszy(std::string("SELECT Z.NAZWA, O.NAZWISKO, O.IMIE, O.DRUGIEIMIE, R.PRZ_DATA, ") +
                                           "R.SKR_ZAKLAD, R.SKR_OSOBA, R.SKR_FIRMA, R.SKR_LEK_NI, R.SKR_LEK_NR, "
                                           "R.SKR_KONTRAKT, R.SKR_DATA FROM RUCHPRZYCHODNI R LEFT JOIN ZAKLADY Z ON "
                                           "Z.KLUCZ = R.ZAKLAD LEFT JOIN OSOBY O ON O.KLUCZ = R.PRZ_OSOBA "
                                           "WHERE R.POBYT = ? AND R.WIZYTA = ?",
                                       {Variant(pobyt), Variant(wizyta)})) {
            // A visit without a known person gives the clinic's name alone, with no trailing ", ".
            opis = Polacz({S(*r, 0), Polacz({S(*r, 1), S(*r, 2), S(*r, 3)}, " ")}, ", ");
            pole("Data").SetAsDateTime(D(*r, 4));
            pole("Ilosc").SetAsFloat(1);
            // The same row already holds the referral in columns 5 to 11, which saves the second
            // query below.
            skierowanie = r;
        }
    } else if (typ == "O" && pobyt >= 1 && zaklad >= 1 && wizyta >= 1) {
        if (const Wiersz* r = Pierwszy(kRuchOddzialowySql, {Variant(pobyt), Variant(wizyta), Variant(zaklad)})) {
            opis = kOpisPobytuNaOddziale + opisZakladu;
            pole("Data").SetAsDateTime(D(*r, 0));
            // An open stay gives 0 days, and Data_kon is then left unset.
            pole("Ilosc").SetAsFloat(DniPobytuWgLimitow(D(*r, 0), D(*r, 1), minDni, maxDni));
            if (D(*r, 1) > 0)
                pole("Data_kon").SetAsDateTime(D(*r, 1));
        }
    } else if (typ == "L" && pobyt >= 1 && zaklad >= 1 && wizyta >= 1 && skladnik >= 1) {
        if (const Wiersz* r = Pierwszy(
                "SELECT PR.NAZWA_HANDLOWA, R.PRZ_DATA, R.WYP_DATA, SUM(COALESCE(PO.ILOSC, 0) - COALESCE(PO.ORYGILOSC, 0)), "
                "SUM(COALESCE(PO.WARTOSC, 0) - COALESCE(PO.ORYGWARTOSC, 0)) FROM RUCHODDZIALOWY R "
                "JOIN POZYCJAOBROTU PO ON PO.POBYT = R.POBYT JOIN HISTORIA H ON H.KLUCZ = PO.HISTORIA AND "
                "H.ZAKLAD = R.ZAKLAD AND H.WIZYTA = R.WIZYTA JOIN WMAGAZYNIE W ON W.KLUCZ = PO.WMAGAZYNIE "
                "JOIN PRODUKTY PR ON PR.KLUCZ = W.PRODUKT WHERE R.POBYT = ? AND R.ZAKLAD = ? AND R.WIZYTA = ? AND "
                "W.PRODUKT = ? GROUP BY PR.NAZWA_HANDLOWA, R.PRZ_DATA, R.WYP_DATA",
                {Variant(pobyt), Variant(zaklad), Variant(wizyta), Variant(skladnik)})) {
            opis = opisZakladu + kOpisLekuZOddzialu + S(*r, 0);
            pole("Data").SetAsDateTime(D(*r, 1));
            if (D(*r, 2) > 0)
                pole("Data_kon").SetAsDateTime(D(*r, 2));
            const double ilosc = F(*r, 3);
            pole("Ilosc").SetAsFloat(ilosc);
            // Average price per unit issued: a value of 10.00 over 3 units gives 3.3333. The test
            // guards the division, since issues and their originals can cancel to a quantity of 0.
            cenaS = ilosc == 0 ? 0.0 : RoundValue(4, F(*r, 4) / ilosc);
        }
    } else if (typ == "S" && skladnik >= 1) {
        if (const Wiersz* s = Pierwszy("SELECT W.SYMBOL, W.NAZWA, SP.DATA_OD, SP.DATA_DO, SP.ILOSC_ROZL, SP.PUNKTY FROM "
                                       "SWIADCZENIA_PACJENTA SP JOIN SWIADCZENIA W ON W.KLUCZ = SP.SWIADCZENIE "
                                       "WHERE SP.KLUCZ = ?",
                                       {Variant(skladnik)})) {
            symbol = S(*s, 0);
            opis = S(*s, 1);
            pole("Data").SetAsDateTime(D(*s, 2));
            pole("Data_kon").SetAsDateTime(D(*s, 3));
            pole("Ilosc").SetAsFloat(F(*s, 4));
            pole("Punkty").SetAsFloat(F(*s, 4) * F(*s, 5));
        }
    }
    pole("Symbol").SetAsString(symbol);
    pole("Opis").SetAsString(opis);
    if (rozliczenie == "S")
        pole("Cena").SetAsFloat(cenaS);

    // The referral of the event: the stay's own for a hospital, day-care or
    // one-day stay, else the clinic visit's.
    std::size_t od = 5;
    if (!skierowanie && pobyt > 0) {
        const Wiersz* s = Pierwszy("SELECT RODZAJ FROM POBYTY WHERE KLUCZ = ?", {Variant(pobyt)});
        const std::string rodzajPobytu = s ? S(*s, 0) : std::string();
        if (rodzajPobytu == "I" || rodzajPobytu == "S" || rodzajPobytu == "D") {
            skierowanie = Pierwszy(std::string("SELECT ") + kSkierowanie + " FROM POBYTY WHERE KLUCZ = ?",
                                   {Variant(pobyt)});
        } else {
            skierowanie = Pierwszy(std::string("SELECT FIRST 1 ") + kSkierowanie +
                                       " FROM RUCHPRZYCHODNI WHERE POBYT = ? AND ZAKLAD = ? AND WIZYTA = ?",
                                   {Variant(pobyt), Variant(zaklad), Variant(wizyta)});
        }
        // Both queries above start with the referral columns, unlike the visit query; leaving 5
        // here would read past the end of a seven-column row.
        od = 0;
    }
    if (skierowanie) {
        const Wiersz& s = *skierowanie;
        // The three keys are handed over as variants and not through I, which would turn a null
        // into 0; the texts go through S for code page and trimming.
        pole("Skr_zaklad").SetAsVariant(s[od]);
        pole("Skr_osoba").SetAsVariant(s[od + 1]);
        pole("Skr_firma").SetAsVariant(s[od + 2]);
        pole("Skr_lek_ni").SetAsString(S(s, od + 3));
        pole("Skr_lek_nr").SetAsString(S(s, od + 4));
        pole("Skr_kontrakt").SetAsString(S(s, od + 5));
        pole("Skr_data").SetAsDateTime(D(s, od + 6));
    }
}

} // namespace qel
