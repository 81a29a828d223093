/*
 * Matches a patient's events (procedures, services, visits, ward stays, drugs) to price items,
 * from two directions. TPropozycjaProduktow starts from the events, finds the prices that fit them
 * and creates products from the chosen lines; TRozliczenieProduktu starts from the current row of
 * WykonaniaProdMed and finds the free events that can settle it. In both, Wczytaj fills linie_ and
 * Zapisz takes indexes into that list, so the indexes hold only until the next Wczytaj. Both write
 * components through DodajSkladnik. The SQL is assembled from text fragments with positional
 * placeholders, so the order in which parameters are appended must follow the order of the
 * question marks.
 */
#include "ZdarzeniaRozliczenia.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelFieldValues.h"
#include "QelModuleWork.h"
#include "QelText.h"
#include "dCennikiSprzedazy.h"
#include "dSystem.h"

#include <algorithm>
#include <map>
#include <set>

namespace qel {

namespace {

// The time of day is cut off so that a contract's last day still counts: 14:30 on that day would
// compare as later than an end date stored as midnight and fail the DATA_KON test.
Variant Dzien(TDateTime d) { return Variant::FromDateTime(DateOf(d)); }

// A null becomes 0 in I, F and D, so an event without a stay, visit or unit carries 0 there.
// Columns are read by position, which ties each reader to the column order of its SELECT.
std::int64_t I(TQelClientDataSet& q, int i) { return q.Fields(i).IsNull() ? 0 : q.Fields(i).AsInteger(); }
std::string S(TQelClientDataSet& q, int i) { return Trim(q.Fields(i).AsString()); }
double F(TQelClientDataSet& q, int i) { return q.Fields(i).IsNull() ? 0.0 : q.Fields(i).AsFloat(); }
TDateTime D(TQelClientDataSet& q, int i) { return q.Fields(i).IsNull() ? 0 : q.Fields(i).AsDateTime(); }

// Pairs with D, which turns a null date into 0; without the test a missing date would be printed
// as the zero day of TDateTime.
std::string DataWg(const std::string& format, TDateTime d) { return d == 0 ? std::string() : FormatDateTime(format, d); }

// Joins the non-empty parts, each after its separator (the first without).
std::string Polacz(const std::vector<std::pair<const char*, std::string>>& czesci)
{
    std::string out;
    for (const auto& [sep, tekst] : czesci)
        if (!tekst.empty())
            out += (out.empty() ? std::string() : std::string(sep)) + tekst;
    return out;
}

// Free events: an even number of component rows name them.
std::string Wolne(const std::string& typ, const std::string& skladnik, const std::string& stay = {})
{
    // The arguments are SQL expressions pasted in as they are, so a literal must bring its own
    // quotes ("'R'"), while a column name or a placeholder also works. With 0 or 2 matching rows
    // MOD gives 0 and the event is free; with 1 or 3 it gives 1 and the event is taken.
    std::string w = "MOD((SELECT COUNT(*) FROM SKL_WYK_PROD_MED S WHERE S.TYP = " + typ + " AND S.SKLADNIK = " +
                    skladnik;
    // A visit number or a drug key alone does not identify a ward event, so for those the stay,
    // unit and visit of the outer row must match too. The value of stay is the alias of that outer
    // table.
    if (!stay.empty())
        w += " AND S.POBYT = " + stay + ".POBYT AND S.ZAKLAD = " + stay + ".ZAKLAD AND S.WIZYTA = " + stay + ".WIZYTA";
    return w + "), 2) = 0";
}

// Refers to the alias C, so a statement using it must join CENYSPRZEDAZY under that name. A null
// flag counts as active.
constexpr const char* kAktywna = "(C.AKTUALNE IS NULL OR C.AKTUALNE = 'T')";
constexpr const char* kDoKasy = "COALESCE(%.DOKASY, '') <> 'T'";

std::string DoKasy(const std::string& alias)
{
    // The percent sign in the pattern marks the place of the table alias: DoKasy("SP") gives
    // COALESCE(SP.DOKASY, '') <> 'T'. A null flag passes the condition.
    std::string w = kDoKasy;
    return w.replace(w.find('%'), 1, alias);
}

// The contract prices of a package: equal to the ident, or the ident in
// the package list; without an ident, neither given.
std::string WarunekPakietu(const std::string& ident, std::vector<Variant>& p)
{
    // This branch adds no parameters and has no placeholders; the other adds two of each. The two
    // must stay in step, or the parameters after them shift.
    if (ident.empty())
        return "COALESCE(TRIM(CF.PAKIET), '') = '' AND COALESCE(TRIM(CF.PAKIETY), '') = ''";
    p.emplace_back(ident);
    // The bars on both sides make the match cover a whole list entry: for ident A1 the pattern
    // %|A1|% finds |A1|B2| but not |A12|. EscapeLike keeps wildcard characters in the ident
    // literal, in line with the ESCAPE clause below.
    p.emplace_back("%|" + EscapeLike(ident) + "|%");
    return "(CF.PAKIET = ? OR CF.PAKIETY LIKE ? ESCAPE '\\')";
}

std::string WarunekUmowy(std::int64_t firma, const std::string& ident, TDateTime dzien, std::vector<Variant>& p)
{
    // These three values must be in p before WarunekPakietu runs in the return expression, because
    // its placeholders come last in the text. A contract without an end date is treated as still
    // running.
    p.insert(p.end(), {Variant(firma), Dzien(dzien), Dzien(dzien)});
    return "EXISTS (SELECT 1 FROM CENYFIRMOWE CF JOIN UMOWYSTALE U ON U.KLUCZ = CF.UMOWA AND U.WERSJA = CF.WERSJA "
           "WHERE CF.CENASPRZEDAZY = C.KLUCZ AND U.FIRMA = ? AND U.DATA_POCZ <= ? AND (U.DATA_KON IS NULL OR "
           "U.DATA_KON >= ?) AND " +
           WarunekPakietu(ident, p) + ")";
}

// A price without any performer rows is open to every doctor. Otherwise the doctor must have
// exactly one row for the price, since the count is compared with 1 and not tested for being above
// 0.
std::string WarunekLekarza(std::int64_t lekarz, std::vector<Variant>& p)
{
    p.emplace_back(lekarz);
    return "(NOT EXISTS (SELECT 1 FROM OSOBYWYKONUJACE OW WHERE OW.CENASPRZEDAZY = C.KLUCZ) OR (SELECT COUNT(*) "
           "FROM OSOBYWYKONUJACE OW WHERE OW.CENASPRZEDAZY = C.KLUCZ AND OW.OSOBA = ?) = 1)";
}

// The provider is taken by reference so that the pointer lands in the caller's member, whose
// address the destructor later hands to ReleaseModule.
void Przygotuj(TdmSystem& system, TQelSqlProvider*& provider, TQelClientDataSet& query, const char* nazwa)
{
    provider = system.NewProvider();
    query.SetProvider(provider);
    query.QelTranslateMode = TQelTranslateMode::qeltrDOS852;
    query.Name = nazwa;
}

void Czytaj(TQelClientDataSet& q, const std::string& sql, const std::vector<Variant>& p)
{
    // Each read replaces the previous result. Both classes have a single query_, so rows still
    // needed must be copied out before another read starts.
    q.Close();
    q.QuickExecSQL(sql, {}, p);
}

// The component of the event for the product, under the event's lock; an
// event settled meanwhile refuses the whole write.
void DodajSkladnik(TdmRozliczaniePacjenta& rp, std::int64_t produkt, const ZdarzenieRozliczenia& z, std::int64_t cena)
{
    if (!rp.DodajSkladnikZdarzenia(produkt, z, cena))
        throw Error(kZdarzenieRozliczone);
}

// Turns a raw selection into ascending, distinct, valid indexes. With 4 lines, {5, 2, 2, -1}
// becomes {2}. Sorting comes first because std::unique drops only neighbouring duplicates, and the
// negative test comes before the cast because -1 would turn into a huge unsigned number.
std::vector<int> Uporzadkowane(std::vector<int> zaznaczone, std::size_t ile)
{
    std::sort(zaznaczone.begin(), zaznaczone.end());
    zaznaczone.erase(std::unique(zaznaczone.begin(), zaznaczone.end()), zaznaczone.end());
    std::erase_if(zaznaczone, [&](int i) { return i < 0 || static_cast<std::size_t>(i) >= ile; });
    return zaznaczone;
}

} // namespace

// Builds the text identity of an event: stay/unit/visit for a ward stay, the same with the drug
// key in front for a drug, and the bare component key otherwise. The type is not part of the text,
// so procedure 7 and service 7 both give "7" and a comparison must check Typ as well.
std::string TekstZdarzenia(const ZdarzenieRozliczenia& z)
{
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    if (z.Typ == "O")
        return n(z.Pobyt) + "/" + n(z.Zaklad) + "/" + n(z.Wizyta);
    if (z.Typ == "L")
        return n(z.Skladnik) + "/" + n(z.Pobyt) + "/" + n(z.Zaklad) + "/" + n(z.Wizyta);
    return n(z.Skladnik);
}

// Reverses TekstZdarzenia, provided the same type is given. For "L", the text "9/12/3/1" gives
// component 9, stay 12, unit 3, visit 1. For types other than "O" and "L" the text holds only the
// component, so stay, unit and visit are not restored.
ZdarzenieRozliczenia ZdarzenieZTekstu(const std::string& tekst, const std::string& typ)
{
    ZdarzenieRozliczenia z;
    z.Typ = typ;
    const std::vector<std::string> c = SplitString(tekst, "/");
    // A missing or non-numeric part gives 0 instead of an error, so a damaged text yields an event
    // with zero keys.
    const auto czesc = [&](std::size_t i) { return i < c.size() ? StrToIntDef(Trim(c[i]), 0) : 0; };
    if (typ == "O") {
        z.Pobyt = czesc(0);
        z.Zaklad = czesc(1);
        z.Wizyta = czesc(2);
        // A ward stay has no key of its own in the text; its visit number serves as the component,
        // just as when the lines are loaded from the database.
        z.Skladnik = z.Wizyta;
    } else if (typ == "L") {
        z.Skladnik = czesc(0);
        z.Pobyt = czesc(1);
        z.Zaklad = czesc(2);
        z.Wizyta = czesc(3);
    } else {
        z.Skladnik = czesc(0);
    }
    return z;
}

std::string IdentPakietu(const std::string& wartoscPakietu)
{
    // Takes the text before the first bar, so "A1|Basic" gives "A1". Without a bar, find returns
    // npos and substr keeps the whole value.
    return Trim(wartoscPakietu.substr(0, wartoscPakietu.find('|')));
}

// Finds the contract and version under which the firm has the price on the given day; if several
// fit, the one that started earliest wins. No firm or no match gives nullopt. The result set held
// by the passed query is replaced, so the caller must not be iterating over it.
std::optional<std::pair<std::int64_t, std::int64_t>> UmowaProduktu(TQelClientDataSet& query, std::int64_t firma,
                                                                   const std::string& pakiet, std::int64_t cena,
                                                                   TDateTime dzien)
{
    if (firma <= 0)
        return std::nullopt;
    // The price is the fourth value because its placeholder stands before the package condition;
    // the ident values are appended after it for the same reason.
    std::vector<Variant> p{Variant(firma), Dzien(dzien), Dzien(dzien), Variant(cena)};
    const std::string ident = Trim(pakiet);
    std::string pasuje;
    if (ident.empty()) {
        pasuje = "COALESCE(TRIM(CF.PAKIET), '') = ''";
    } else {
        pasuje = "(CF.PAKIET = ? OR CF.PAKIETY LIKE ? ESCAPE '\\')";
        p.emplace_back(ident);
        p.emplace_back("%|" + EscapeLike(ident) + "|%");
    }
    Czytaj(query,
           "SELECT FIRST 1 U.KLUCZ, U.WERSJA FROM UMOWYSTALE U WHERE U.FIRMA = ? AND U.DATA_POCZ <= ? AND "
           "(U.DATA_KON IS NULL OR U.DATA_KON >= ?) AND EXISTS (SELECT 1 FROM CENYFIRMOWE CF WHERE CF.UMOWA = U.KLUCZ "
           "AND CF.WERSJA = U.WERSJA AND CF.CENASPRZEDAZY = ? AND " +
               pasuje + ") ORDER BY U.DATA_POCZ, U.KLUCZ, U.WERSJA",
           p);
    if (query.IsEmpty())
        return std::nullopt;
    return std::make_pair(I(query, 0), I(query, 1));
}

// ---------------------------------------------------------------------------
// The proposal

TPropozycjaProduktow::TPropozycjaProduktow(TdmRozliczaniePacjenta& rozliczanie, TdmSystem& system,
                                           std::string dateFormat)
    : rp_(rozliczanie), system_(system), dateFormat_(std::move(dateFormat))
{
    Przygotuj(system_, provider_, query_, "PropozycjaProduktow");
}

TPropozycjaProduktow::~TPropozycjaProduktow() { ReleaseModule(system_, {&query_}, {&provider_}); }

namespace {
// Tells Zrodlo which column layout a statement has and which filters apply. Being a plain enum, it
// converts to the int parameter.
enum ZrodloPropozycji { kProcedury, kUslugi, kWizyty, kPobyty, kLeki };
}

// Runs one source statement and adds a line for each event and price pair, so an event that fits
// three prices gives three lines. The statement must contain the marker %W, and its own
// placeholders must all stand before it, because the contract and doctor values are appended after
// those passed in p.
void TPropozycjaProduktow::Zrodlo(const std::string& sql, std::vector<Variant> p, int rodzajZrodla)
{
    const ArgumentyPropozycji& a = argumenty_;
    std::string warunki = std::string(" AND ") + kAktywna;
    // With a firm, only prices in one of its contracts valid on the day are proposed; without one,
    // the contract tables are not consulted. This block must stay before the doctor's, as both add
    // text and parameters in the same order.
    if (a.Firma > 0)
        warunki += " AND " + WarunekUmowy(a.Firma, IdentPakietu(a.Pakiet), a.Data, p);
    // Drug lines are left out of the doctor filter, so they are proposed whichever doctor is
    // given.
    if (a.Lekarz > 0 && rodzajZrodla != kLeki)
        warunki += " AND " + WarunekLekarza(a.Lekarz, p);
    std::string tekst = sql;
    // If the marker were missing, find would return npos and replace would throw
    // std::out_of_range.
    const std::size_t miejsce = tekst.find("%W");
    tekst.replace(miejsce, 2, warunki);
    Czytaj(query_, tekst, p);
    for (query_.First(); !query_.Eof(); query_.Next()) {
        LiniaPropozycji l;
        ZdarzenieRozliczenia& z = l.Zdarzenie;
        switch (rodzajZrodla) {
        case kProcedury:
        case kUslugi:
            // Key, date, unit name, code, name, price, kind, stay, visit, unit.
            z.Typ = rodzajZrodla == kProcedury ? "R" : "S";
            z.Skladnik = I(query_, 0);
            l.Opis = DataWg(dateFormat_, D(query_, 1)) + " " + S(query_, 2) + " : " + S(query_, 3) + " " + S(query_, 4);
            l.Cena = I(query_, 5);
            l.RodzajCeny = S(query_, 6);
            z.Pobyt = I(query_, 7);
            z.Wizyta = I(query_, 8);
            z.Zaklad = I(query_, 9);
            break;
        case kWizyty:
            // Id, date, unit name, surname, first name, price, kind, stay, visit, unit.
            z.Skladnik = I(query_, 0);
            l.Opis = DataWg(dateFormat_, D(query_, 1)) + " : " +
                     Polacz({{"", S(query_, 2)}, {", ", Polacz({{"", S(query_, 3)}, {" ", S(query_, 4)}})}});
            l.Cena = I(query_, 5);
            l.RodzajCeny = S(query_, 6);
            // The event's type comes from the price, not from the visit. One visit can therefore
            // appear as "P" and as "D", and these count as different events, in line with the SQL,
            // which counts component rows by C.RODZAJ.
            z.Typ = l.RodzajCeny;
            z.Pobyt = I(query_, 7);
            z.Wizyta = I(query_, 8);
            z.Zaklad = I(query_, 9);
            break;
        case kPobyty:
        case kLeki: {
            // Stay, unit, visit, admission, discharge, unit name, price, kind
            // (drugs: product, trade name, value).
            z.Pobyt = I(query_, 0);
            z.Zaklad = I(query_, 1);
            z.Wizyta = I(query_, 2);
            std::string opis = DataWg(dateFormat_, D(query_, 3));
            if (!query_.Fields(4).IsNull())
                opis += " > " + DataWg(dateFormat_, D(query_, 4));
            opis += " : " + S(query_, 5);
            l.Cena = I(query_, 6);
            l.RodzajCeny = S(query_, 7);
            if (rodzajZrodla == kPobyty) {
                z.Typ = "O";
                z.Skladnik = z.Wizyta;
            } else {
                z.Typ = "L";
                z.Skladnik = I(query_, 8);
                opis += " - " + S(query_, 9) + " ( " + FormatNumber(F(query_, 10), "#0.00") + " zł )";
            }
            l.Opis = opis;
            break;
        }
        }
        // For a direct line the component is booked under the product's own price. The composite
        // lines built later in Wczytaj replace Cena but keep the original here.
        l.CenaSkladnika = l.Cena;
        linie_.push_back(std::move(l));
    }
}

// Rebuilds the list from five sources and then adds the composite items. The arguments are kept
// because Zrodlo filters by them and Zapisz later creates the products from the same patient,
// firm, package and date.
void TPropozycjaProduktow::Wczytaj(const ArgumentyPropozycji& a)
{
    argumenty_ = a;
    linie_.clear();
    const Variant pacjent(a.Pacjent), pobyt(a.Pobyt);
    // COALESCE turns a missing stay into 0, so procedures outside any stay are proposed when the
    // requested stay is 0 and drop out when a stay is given.
    Zrodlo("SELECT H.KLUCZ, H.DATA, Z.NAZWA, P.MKPM, P.NAZWA, C.KLUCZ, C.RODZAJ, H.POBYT, H.WIZYTA, H.ZAKLAD "
           "FROM HISTORIA H JOIN SKLADNIKICEN SC ON SC.TYP = 'R' AND SC.SKLADNIK = H.PROCEDURA "
           "JOIN CENYSPRZEDAZY C ON C.KLUCZ = SC.CENASPRZEDAZY LEFT JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA "
           "LEFT JOIN ZAKLADY Z ON Z.KLUCZ = H.ZAKLAD WHERE H.PACJENT = ? AND COALESCE(H.POBYT, 0) >= ? AND " +
               DoKasy("H") + " AND " + Wolne("'R'", "H.KLUCZ") + "%W ORDER BY H.DATA, H.KLUCZ, C.KLUCZ",
           {pacjent, pobyt}, kProcedury);
    Zrodlo("SELECT SP.KLUCZ, SP.DATA_OD, Z.NAZWA, W.SYMBOL, W.NAZWA, C.KLUCZ, C.RODZAJ, SP.POBYT, SP.WIZYTA, "
           "SP.ZAKLAD FROM SWIADCZENIA_PACJENTA SP JOIN SKLADNIKICEN SC ON SC.TYP = 'S' AND SC.SKLADNIK = "
           "SP.SWIADCZENIE JOIN CENYSPRZEDAZY C ON C.KLUCZ = SC.CENASPRZEDAZY LEFT JOIN SWIADCZENIA W ON W.KLUCZ = "
           "SP.SWIADCZENIE LEFT JOIN ZAKLADY Z ON Z.KLUCZ = SP.ZAKLAD WHERE SP.PACJENT = ? AND COALESCE(SP.POBYT, 0) "
           ">= ? AND " +
               DoKasy("SP") + " AND " + Wolne("'S'", "SP.KLUCZ") + "%W ORDER BY SP.DATA_OD, SP.KLUCZ, C.KLUCZ",
           {pacjent, pobyt}, kUslugi);
    // A price with a blank visit type fits every visit; one with a type fits only visits of that
    // type. The join through JEDNOSTKIWYKONUJACE means that a price without unit rows yields no
    // visit lines here.
    Zrodlo("SELECT R.ID_NFZ, R.PRZ_DATA, Z.NAZWA, O.NAZWISKO, O.IMIE, C.KLUCZ, C.RODZAJ, R.POBYT, R.WIZYTA, R.ZAKLAD "
           "FROM RUCHPRZYCHODNI R JOIN JEDNOSTKIWYKONUJACE J ON J.ZAKLAD = R.ZAKLAD JOIN CENYSPRZEDAZY C ON C.KLUCZ = "
           "J.CENASPRZEDAZY AND C.RODZAJ IN ('P', 'Z', 'D') LEFT JOIN ZAKLADY Z ON Z.KLUCZ = R.ZAKLAD LEFT JOIN "
           "OSOBY O ON O.KLUCZ = R.PRZ_OSOBA WHERE R.PACJENT = ? AND R.POBYT >= ? AND R.DOK_UBEZP_TYP_INSTYTUCJI = "
           "'P' AND (C.TYPWIZYTY IS NULL OR TRIM(C.TYPWIZYTY) = '' OR C.TYPWIZYTY = R.TYPWIZYTY) AND " +
               Wolne("C.RODZAJ", "R.ID_NFZ") + "%W ORDER BY R.PRZ_DATA, R.ID_NFZ, C.KLUCZ",
           {pacjent, pobyt}, kWizyty);
    // Shared by the ward and drug statements. It ends in an open comparison, so the text appended
    // next must begin with the quoted price kind.
    const std::string oddzial =
        "FROM RUCHODDZIALOWY RO JOIN POBYTY PB ON PB.KLUCZ = RO.POBYT JOIN JEDNOSTKIWYKONUJACE J ON J.ZAKLAD = "
        "RO.ZAKLAD JOIN CENYSPRZEDAZY C ON C.KLUCZ = J.CENASPRZEDAZY AND C.RODZAJ = ";
    const std::string naOddziale = "PB.PACJENT = ? AND RO.POBYT >= ? AND PB.DOK_UBEZP_TYP_INSTYTUCJI = 'P' AND ";
    Zrodlo("SELECT RO.POBYT, RO.ZAKLAD, RO.WIZYTA, RO.PRZ_DATA, RO.WYP_DATA, Z.NAZWA, C.KLUCZ, C.RODZAJ " + oddzial +
               "'O' LEFT JOIN ZAKLADY Z ON Z.KLUCZ = RO.ZAKLAD WHERE " + naOddziale + Wolne("'O'", "RO.WIZYTA", "RO") +
               "%W ORDER BY RO.PRZ_DATA, RO.POBYT, RO.WIZYTA, C.KLUCZ",
           {pacjent, pobyt}, kPobyty);
    // Sums each drug per ward visit. Stock items are joined by stay only, so the HISTORIA row is
    // what assigns an item to one unit and visit; without it, a patient with two ward visits in a
    // stay would have each item counted under both. Items of 30 less 10 and 5 less null give
    // 25.00.
    Zrodlo("SELECT RO.POBYT, RO.ZAKLAD, RO.WIZYTA, RO.PRZ_DATA, RO.WYP_DATA, Z.NAZWA, C.KLUCZ, C.RODZAJ, PR.KLUCZ, "
           "PR.NAZWA_HANDLOWA, SUM(COALESCE(PO.WARTOSC, 0) - COALESCE(PO.ORYGWARTOSC, 0)) " +
               oddzial +
               "'L' JOIN POZYCJAOBROTU PO ON PO.POBYT = RO.POBYT JOIN HISTORIA HL ON HL.KLUCZ = PO.HISTORIA AND "
               "HL.ZAKLAD = RO.ZAKLAD AND HL.WIZYTA = RO.WIZYTA JOIN WMAGAZYNIE WM ON WM.KLUCZ = PO.WMAGAZYNIE JOIN "
               "PRODUKTY PR ON PR.KLUCZ = WM.PRODUKT LEFT JOIN ZAKLADY Z ON Z.KLUCZ = RO.ZAKLAD WHERE " +
               naOddziale + Wolne("'L'", "PR.KLUCZ", "RO") +
               "%W GROUP BY RO.POBYT, RO.ZAKLAD, RO.WIZYTA, RO.PRZ_DATA, RO.WYP_DATA, Z.NAZWA, C.KLUCZ, C.RODZAJ, "
               "PR.KLUCZ, PR.NAZWA_HANDLOWA ORDER BY RO.PRZ_DATA, RO.POBYT, RO.WIZYTA, PR.KLUCZ, C.KLUCZ",
           {pacjent, pobyt}, kLeki);

    // The composite items holding a candidate's item, read once.
    std::set<std::int64_t> ceny;
    for (const LiniaPropozycji& l : linie_)
        ceny.insert(l.Cena);
    std::map<std::int64_t, std::vector<std::pair<std::int64_t, std::string>>> zlozone;
    if (!ceny.empty()) {
        // Reads the item components of all active composites in one go and keeps those whose
        // component is among the candidates' prices, which avoids a query per line.
        Czytaj(query_,
               "SELECT SC.SKLADNIK, C.KLUCZ, C.NAZWA FROM SKLADNIKICEN SC JOIN CENYSPRZEDAZY C ON C.KLUCZ = "
               "SC.CENASPRZEDAZY WHERE SC.TYP = 'I' AND " +
                   std::string(kAktywna) + " ORDER BY SC.SKLADNIK, C.KLUCZ",
               {});
        for (query_.First(); !query_.Eof(); query_.Next())
            if (ceny.count(I(query_, 0)))
                zlozone[I(query_, 0)].emplace_back(I(query_, 1), S(query_, 2));
    }
    // The count is fixed before the loop because the loop appends to linie_. Composite lines are
    // thus not expanded again, and a composite inside another composite is not followed.
    const std::size_t kandydaci = linie_.size();
    for (std::size_t i = 0; i < kandydaci; ++i) {
        const auto it = zlozone.find(linie_[i].Cena);
        if (it == zlozone.end())
            continue;
        for (const auto& [klucz, nazwa] : it->second) {
            // Works on a copy, since push_back may move the vector's storage. If a line has price
            // 10 and composite 50 contains item 10, the added line has Cena 50, kind "W" and
            // CenaSkladnika 10: the product is sold as 50 while the event is booked under 10.
            LiniaPropozycji l = linie_[i];
            l.Opis = nazwa + " --> " + linie_[i].Opis;
            l.Cena = klucz;
            l.RodzajCeny = "W";
            l.CenaSkladnika = linie_[i].Cena;
            linie_.push_back(std::move(l));
        }
    }
}

// Returns the other lines that offer the same event under a different price or through a
// composite, without the line itself. An index outside the list gives an empty result.
std::vector<int> TPropozycjaProduktow::InneLinieZdarzenia(int i) const
{
    std::vector<int> out;
    if (i < 0 || static_cast<std::size_t>(i) >= linie_.size())
        return out;
    const ZdarzenieRozliczenia& z = linie_[static_cast<std::size_t>(i)].Zdarzenie;
    const std::string tekst = TekstZdarzenia(z);
    for (std::size_t j = 0; j < linie_.size(); ++j)
        if (static_cast<int>(j) != i && linie_[j].Zdarzenie.Typ == z.Typ && TekstZdarzenia(linie_[j].Zdarzenie) == tekst)
            out.push_back(static_cast<int>(j));
    return out;
}

// Creates products for the selected lines and attaches their events. If two selected lines have
// composite price 50 and two have procedure price 10, the result is one product for 50 with two
// components and two separate products for 10.
void TPropozycjaProduktow::Zapisz(const std::vector<int>& zaznaczone)
{
    const ArgumentyPropozycji& a = argumenty_;
    const std::string ident = IdentPakietu(a.Pakiet);
    TQelClientDataSet& w = rp_.WykonaniaProdMed;
    // The products this OK made, by price: lines of one composite or drug
    // price go into one.
    std::map<std::int64_t, std::int64_t> wykonania;
    for (const int i : Uporzadkowane(zaznaczone, linie_.size())) {
        const LiniaPropozycji& l = linie_[static_cast<std::size_t>(i)];
        std::int64_t produkt = 0;
        if (l.RodzajCeny == "W" || l.RodzajCeny == "L") {
            const auto it = wykonania.find(l.Cena);
            // A product is reused only if its row can still be found; Locate also makes it the
            // current row, which is the state the new-product path ends in.
            if (it != wykonania.end() && w.Active() && w.Locate("KLUCZ", {Variant(it->second)}))
                produkt = it->second;
        }
        if (produkt == 0) {
            rp_.NoweWykonaniaProdMed();
            // The key is read from the fresh row before saving, as it is needed for the map, the
            // Locate and the component.
            produkt = FieldInt(w, "KLUCZ");
            w.FieldByName("PACJENT").SetAsInteger(a.Pacjent);
            w.FieldByName("DATA").SetAsDateTime(DateOf(a.Data));
            w.FieldByName("CENASPRZEDAZY").SetAsInteger(l.Cena);
            if (a.Pobyt > 0)
                w.FieldByName("POBYT").SetAsInteger(a.Pobyt);
            if (a.Firma > 0) {
                w.FieldByName("FIRMA").SetAsInteger(a.Firma);
                w.FieldByName("PAKIET").SetAsString(ident);
                // The lookup overwrites query_, which is harmless here because the lines are
                // already in memory. When no contract is found, the firm and package are still
                // stored and UMOWA and WERSJA stay unset.
                if (const auto umowa = UmowaProduktu(query_, a.Firma, ident, l.Cena, a.Data)) {
                    w.FieldByName("UMOWA").SetAsInteger(umowa->first);
                    w.FieldByName("WERSJA").SetAsInteger(umowa->second);
                }
            }
            rp_.WykonaniaProdMedZapisz();
            wykonania.emplace(l.Cena, produkt);
            w.Locate("KLUCZ", {Variant(produkt)});
        }
        DodajSkladnik(rp_, produkt, l.Zdarzenie, l.CenaSkladnika);
    }
}

// ---------------------------------------------------------------------------
// The settlement of a product's events

TRozliczenieProduktu::TRozliczenieProduktu(TdmRozliczaniePacjenta& rozliczanie, TdmSystem& system,
                                           std::string dateFormat)
    : rp_(rozliczanie), system_(system), dateFormat_(std::move(dateFormat))
{
    Przygotuj(system_, provider_, query_, "RozliczenieProduktu");
}

TRozliczenieProduktu::~TRozliczenieProduktu() { ReleaseModule(system_, {&query_}, {&provider_}); }

// Limits events to the units that perform the price; a price with no units listed accepts any
// unit. Once units are listed, an event with a null unit fails the IN test. The price is added
// twice because the text has two placeholders, and kolumna is pasted in as SQL.
std::string TRozliczenieProduktu::WarunekJednostek(const std::string& kolumna, std::int64_t cena,
                                                   std::vector<Variant>& p) const
{
    p.insert(p.end(), {Variant(cena), Variant(cena)});
    return "(NOT EXISTS (SELECT 1 FROM JEDNOSTKIWYKONUJACE J WHERE J.CENASPRZEDAZY = ?) OR " + kolumna +
           " IN (SELECT J.ZAKLAD FROM JEDNOSTKIWYKONUJACE J WHERE J.CENASPRZEDAZY = ?))";
}

// Runs a statement and turns its rows into lines under the given price. The type selects the
// column layout, so a change to a SELECT list in one of the callers must be matched in its branch
// here.
void TRozliczenieProduktu::Dodaj(const std::string& sql, std::vector<Variant> p, std::int64_t cena,
                                 const std::string& typ)
{
    Czytaj(query_, sql, p);
    for (query_.First(); !query_.Eof(); query_.Next()) {
        LiniaRozliczenia l;
        l.Cena = cena;
        ZdarzenieRozliczenia& z = l.Zdarzenie;
        z.Typ = typ;
        if (typ == "R" || typ == "S") {
            // Key, date, unit name, code, name, stay, visit, unit.
            z.Skladnik = I(query_, 0);
            l.Opis = DataWg(dateFormat_, D(query_, 1)) + " " + S(query_, 2) + " --> " + S(query_, 3) + " " + S(query_, 4);
            z.Pobyt = I(query_, 5);
            z.Wizyta = I(query_, 6);
            z.Zaklad = I(query_, 7);
        } else if (typ == "O" || typ == "L") {
            // Stay, unit, visit, admission, discharge, unit name (drugs:
            // product, trade name, value).
            z.Pobyt = I(query_, 0);
            z.Zaklad = I(query_, 1);
            z.Wizyta = I(query_, 2);
            std::string opis = DataWg(dateFormat_, D(query_, 3));
            if (!query_.Fields(4).IsNull())
                opis += " > " + DataWg("dd-mm-yyyy", D(query_, 4));
            opis += " : " + S(query_, 5);
            if (typ == "O") {
                z.Skladnik = z.Wizyta;
            } else {
                z.Skladnik = I(query_, 6);
                opis += " --> " + S(query_, 7) + " ( " + FormatNumber(F(query_, 8), "#0.00") + " zł )";
            }
            l.Opis = opis;
        } else {
            // Id, date, unit name, surname, first name, second name, stay, visit, unit.
            z.Skladnik = I(query_, 0);
            l.Opis = DataWg(dateFormat_, D(query_, 1)) + " : " +
                     Polacz({{"", S(query_, 2)},
                             {", ", Polacz({{"", S(query_, 3)}, {" ", S(query_, 4)}, {" ", S(query_, 5)}})}});
            z.Pobyt = I(query_, 6);
            z.Wizyta = I(query_, 7);
            z.Zaklad = I(query_, 8);
        }
        // The key is computed last because TekstZdarzenia reads the type and the key fields filled
        // in above.
        l.Klucz = TekstZdarzenia(z);
        linie_.push_back(std::move(l));
    }
}

// Lists the patient's free procedures for a price. A procedure of 0 means that it is looked up
// among the price's components; a composite part passes its own. If the resulting key is below 1,
// no procedure filter is added.
void TRozliczenieProduktu::Procedury(std::int64_t cena, std::int64_t procedura)
{
    if (procedura == 0)
        procedura = FirstValue(query_, "SELECT FIRST 1 SKLADNIK FROM SKLADNIKICEN WHERE CENASPRZEDAZY = ? AND TYP = 'R'",
                               {Variant(cena)})
                        .AsInteger();
    std::vector<Variant> p{Variant(pacjent_), Variant(pobyt_)};
    std::string sql = "SELECT H.KLUCZ, H.DATA, Z.NAZWA, P.MKPM, P.NAZWA, H.POBYT, H.WIZYTA, H.ZAKLAD FROM HISTORIA H "
                      "JOIN PROCEDURY P ON P.KLUCZ = H.PROCEDURA LEFT JOIN ZAKLADY Z ON Z.KLUCZ = H.ZAKLAD WHERE "
                      "H.PACJENT = ? AND COALESCE(H.POBYT, 0) >= ? AND " +
                      DoKasy("H") + " AND " + Wolne("'R'", "H.KLUCZ");
    if (procedura >= 1) {
        sql += " AND H.PROCEDURA = ?";
        p.emplace_back(procedura);
    }
    // Must come after the procedure filter, because it appends its two values behind the procedure
    // key.
    sql += " AND " + WarunekJednostek("H.ZAKLAD", cena, p) + " ORDER BY H.DATA, H.KLUCZ";
    Dodaj(sql, p, cena, "R");
}

// Works like Procedury, with services as the source and components of type 'S'.
void TRozliczenieProduktu::Uslugi(std::int64_t cena, std::int64_t usluga)
{
    if (usluga == 0)
        usluga = FirstValue(query_, "SELECT FIRST 1 SKLADNIK FROM SKLADNIKICEN WHERE CENASPRZEDAZY = ? AND TYP = 'S'",
                            {Variant(cena)})
                     .AsInteger();
    std::vector<Variant> p{Variant(pacjent_), Variant(pobyt_)};
    std::string sql = "SELECT SP.KLUCZ, SP.DATA_OD, Z.NAZWA, W.SYMBOL, W.NAZWA, SP.POBYT, SP.WIZYTA, SP.ZAKLAD FROM "
                      "SWIADCZENIA_PACJENTA SP JOIN SWIADCZENIA W ON W.KLUCZ = SP.SWIADCZENIE LEFT JOIN ZAKLADY Z ON "
                      "Z.KLUCZ = SP.ZAKLAD WHERE SP.PACJENT = ? AND COALESCE(SP.POBYT, 0) >= ? AND " +
                      DoKasy("SP") + " AND " + Wolne("'S'", "SP.KLUCZ");
    if (usluga >= 1) {
        sql += " AND SP.SWIADCZENIE = ?";
        p.emplace_back(usluga);
    }
    sql += " AND " + WarunekJednostek("SP.ZAKLAD", cena, p) + " ORDER BY SP.DATA_OD, SP.KLUCZ";
    Dodaj(sql, p, cena, "S");
}

void TRozliczenieProduktu::Wizyty(std::int64_t cena, const std::string& rodzaj)
{
    // The kind is bound third, to the placeholder handed to Wolne at the end of the text. It is
    // also passed to Dodaj as the event type, so the type under which rows are counted and the
    // type later written agree.
    std::vector<Variant> p{Variant(pacjent_), Variant(pobyt_), Variant(rodzaj)};
    std::string sql = "SELECT R.ID_NFZ, R.PRZ_DATA, Z.NAZWA, O.NAZWISKO, O.IMIE, O.DRUGIEIMIE, R.POBYT, R.WIZYTA, "
                      "R.ZAKLAD FROM RUCHPRZYCHODNI R LEFT JOIN ZAKLADY Z ON Z.KLUCZ = R.ZAKLAD LEFT JOIN OSOBY O ON "
                      "O.KLUCZ = R.PRZ_OSOBA WHERE R.PACJENT = ? AND R.POBYT >= ? AND R.DOK_UBEZP_TYP_INSTYTUCJI = "
                      "'P' AND " +
                      Wolne("CAST(? AS VARCHAR(1))", "R.ID_NFZ");
    sql += " AND " + WarunekJednostek("R.ZAKLAD", cena, p) + " ORDER BY R.PRZ_DATA, R.ID_NFZ";
    Dodaj(sql, p, cena, rodzaj);
}

void TRozliczenieProduktu::Pobyty(std::int64_t cena)
{
    std::vector<Variant> p{Variant(pacjent_), Variant(pobyt_)};
    std::string sql = "SELECT RO.POBYT, RO.ZAKLAD, RO.WIZYTA, RO.PRZ_DATA, RO.WYP_DATA, Z.NAZWA FROM RUCHODDZIALOWY RO "
                      "JOIN POBYTY PB ON PB.KLUCZ = RO.POBYT LEFT JOIN ZAKLADY Z ON Z.KLUCZ = RO.ZAKLAD WHERE "
                      "PB.PACJENT = ? AND RO.POBYT >= ? AND PB.DOK_UBEZP_TYP_INSTYTUCJI = 'P' AND " +
                      Wolne("'O'", "RO.WIZYTA", "RO");
    sql += " AND " + WarunekJednostek("RO.ZAKLAD", cena, p) + " ORDER BY RO.PRZ_DATA, RO.POBYT, RO.WIZYTA";
    Dodaj(sql, p, cena, "O");
}

void TRozliczenieProduktu::Leki(std::int64_t cena)
{
    std::vector<Variant> p{Variant(pacjent_), Variant(pobyt_)};
    std::string sql =
        "SELECT RO.POBYT, RO.ZAKLAD, RO.WIZYTA, RO.PRZ_DATA, RO.WYP_DATA, Z.NAZWA, PR.KLUCZ, PR.NAZWA_HANDLOWA, "
        "SUM(COALESCE(PO.WARTOSC, 0) - COALESCE(PO.ORYGWARTOSC, 0)) FROM RUCHODDZIALOWY RO JOIN POBYTY PB ON PB.KLUCZ = "
        "RO.POBYT JOIN POZYCJAOBROTU PO ON PO.POBYT = RO.POBYT JOIN HISTORIA HL ON HL.KLUCZ = PO.HISTORIA AND "
        "HL.ZAKLAD = RO.ZAKLAD AND HL.WIZYTA = RO.WIZYTA JOIN WMAGAZYNIE WM ON WM.KLUCZ = PO.WMAGAZYNIE JOIN PRODUKTY "
        "PR ON PR.KLUCZ = WM.PRODUKT LEFT JOIN ZAKLADY Z ON Z.KLUCZ = RO.ZAKLAD WHERE PB.PACJENT = ? AND RO.POBYT >= ? "
        "AND PB.DOK_UBEZP_TYP_INSTYTUCJI = 'P' AND " +
        Wolne("'L'", "PR.KLUCZ", "RO");
    sql += " AND " + WarunekJednostek("RO.ZAKLAD", cena, p) +
           " GROUP BY RO.POBYT, RO.ZAKLAD, RO.WIZYTA, RO.PRZ_DATA, RO.WYP_DATA, Z.NAZWA, PR.KLUCZ, PR.NAZWA_HANDLOWA "
           "ORDER BY RO.PRZ_DATA, RO.POBYT, RO.WIZYTA, PR.KLUCZ";
    Dodaj(sql, p, cena, "L");
}

// Loads the current product and the events that could settle it. State is cleared first, so with a
// closed or empty dataset produkt_ stays 0 and a later Zapisz does nothing. Without a price, the
// title and product key are set but the list stays empty.
void TRozliczenieProduktu::Wczytaj()
{
    TQelClientDataSet& w = rp_.WykonaniaProdMed;
    linie_.clear();
    rodzaj_.clear();
    tytul_.clear();
    produkt_ = pacjent_ = pobyt_ = cena_ = 0;
    if (!w.Active() || w.IsEmpty())
        return;
    tytul_ = FieldText(w, "NazwiskoImiePacjenta") + " - rozliczanie : " + FieldText(w, "OpisCeny");
    produkt_ = FieldInt(w, "KLUCZ");
    pacjent_ = FieldInt(w, "PACJENT");
    pobyt_ = FieldInt(w, "POBYT");
    cena_ = FieldInt(w, "CENASPRZEDAZY");
    if (cena_ <= 0)
        return;
    rodzaj_ = Trim(FirstValue(query_, "SELECT RODZAJ FROM CENYSPRZEDAZY WHERE KLUCZ = ?", {Variant(cena_)}).AsString());
    // Passes 0 so that Procedury and Uslugi look up the component themselves. A kind not listed
    // here, "W" included, adds no lines, so a composite nested in a composite is not expanded.
    const auto wgRodzaju = [this](std::int64_t cena, const std::string& rodzaj) {
        if (rodzaj == "R")
            Procedury(cena, 0);
        else if (rodzaj == "S")
            Uslugi(cena, 0);
        else if (rodzaj == "P" || rodzaj == "Z" || rodzaj == "D")
            Wizyty(cena, rodzaj);
        else if (rodzaj == "O")
            Pobyty(cena);
        else if (rodzaj == "L")
            Leki(cena);
    };
    if (rodzaj_ != "W") {
        wgRodzaju(cena_, rodzaj_);
        return;
    }
    // The composite's parts, each of its own source.
    struct Czesc {
        std::string Typ;
        std::int64_t Skladnik;
        std::string Rodzaj;
    };
    // The parts are copied out before any is processed, because each source method reads through
    // query_ and would destroy the result being walked.
    std::vector<Czesc> czesci;
    // The type test stands in the join condition, not in WHERE, so that procedure and service
    // parts survive with a null kind instead of being dropped.
    Czytaj(query_,
           "SELECT SC.TYP, SC.SKLADNIK, C.RODZAJ FROM SKLADNIKICEN SC LEFT JOIN CENYSPRZEDAZY C ON SC.TYP = 'I' AND "
           "C.KLUCZ = SC.SKLADNIK WHERE SC.CENASPRZEDAZY = ? ORDER BY CASE SC.TYP WHEN 'R' THEN 0 WHEN 'S' THEN 1 ELSE 2 END, "
           "SC.SKLADNIK",
           {Variant(cena_)});
    for (query_.First(); !query_.Eof(); query_.Next())
        czesci.push_back({S(query_, 0), I(query_, 1), S(query_, 2)});
    // Procedure and service parts are listed under the composite's own price, while an item part
    // uses the price of that item. This decides which price is booked with the component and whose
    // unit list applies.
    for (const Czesc& c : czesci) {
        if (c.Typ == "R")
            Procedury(cena_, c.Skladnik);
        else if (c.Typ == "S")
            Uslugi(cena_, c.Skladnik);
        else if (c.Typ == "I")
            wgRodzaju(c.Skladnik, c.Rodzaj);
    }
}

// Requires exactly one event for a visit or ward-stay product; other kinds, composites included,
// accept any number. Repeated and invalid indexes are removed before counting, so {2, 2} counts as
// one. Zapisz does not call this, so the caller has to do it first.
void TRozliczenieProduktu::Sprawdz(const std::vector<int>& zaznaczone) const
{
    const std::size_t ile = Uporzadkowane(zaznaczone, linie_.size()).size();
    if ((rodzaj_ == "P" || rodzaj_ == "Z" || rodzaj_ == "D") && ile != 1)
        throw Error(kJednaWizyta);
    if (rodzaj_ == "O" && ile != 1)
        throw Error(kJedenPobyt);
}

// Adds the selected events to the product remembered by Wczytaj, not to whichever row of
// WykonaniaProdMed is current now.
void TRozliczenieProduktu::Zapisz(const std::vector<int>& zaznaczone)
{
    if (produkt_ <= 0)
        return;
    for (const int i : Uporzadkowane(zaznaczone, linie_.size())) {
        const LiniaRozliczenia& l = linie_[static_cast<std::size_t>(i)];
        DodajSkladnik(rp_, produkt_, l.Zdarzenie, l.Cena);
    }
}

} // namespace qel
