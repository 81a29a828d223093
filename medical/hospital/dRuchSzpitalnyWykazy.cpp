// The lists of the hospital movement module over many stays: hospital
// stays, ward stays, the procedures of the admission room and of the wards,
// the wards' NFZ services and drugs. Each statement is built from the
// conditions object with every value a parameter; the conditions object's
// saved condition goes only through the saved-condition runner.
#include "dRuchSzpitalny.h"

#include "QelDates.h"
#include "QelErrors.h"
#include "QelNiedostepne.h"
#include "QelOpenData.h"
#include "QelSqlProvider.h"
#include "QelText.h"
#include "RegisterSupport.h"
#include "RuchPrzychodniWykazy.h"

#include <cmath>

namespace qel {

namespace {

// Rounds down to midnight, so 45000.75 is bound as 45000.0. The period conditions compare whole
// days with it, whatever time of day the conditions object carried.
Variant Dzien(TDateTime t) { return Variant::FromDateTime(std::floor(t)); }

// Gathers the WHERE text and the values of its "?" side by side. Placeholders are answered by
// position, so the values must stand in the same order as the conditions in the text; a condition
// is added together with its values, never afterwards.
struct Warunki {
    std::string where;
    std::vector<Variant> params;
    // `values` must hold exactly one entry for each "?" of `condition`, in reading order. One too
    // many or too few shifts every later value of the statement onto the wrong placeholder.
    void Add(const std::string& condition, std::vector<Variant> values = {})
    {
        AddCondition(where, condition);
        params.insert(params.end(), values.begin(), values.end());
    }
    // A fragment built elsewhere brings its own values, so text and values cannot get separated on
    // the way in.
    void Add(const SqlFragment& f) { Add(f.sql, f.params); }
    // From the start day inclusive to the day after the end day exclusive;
    // an end that is not given adds nothing.
    void Okres(const std::string& kolumna, TDateTime pocz, TDateTime kon)
    {
        // A date of 0 means "not given" here, so either end may be left open on its own.
        if (pocz != 0)
            Add(kolumna + " >= ?", {Dzien(pocz)});
        // Adding a day before rounding keeps the whole end day in: an end of 45010.5 is bound as
        // 45011, so a row at 45010.99 is listed and one at 45011.0 is not.
        if (kon != 0)
            Add(kolumna + " < ?", {Dzien(kon + 1)});
    }
};

// `where` and `order` come without their keywords. An empty one leaves its clause out, as a bare
// WHERE or ORDER BY would be a syntax error.
std::string Sklej(const std::string& select, const std::string& where, const std::string& order)
{
    return select + (where.empty() ? std::string() : " WHERE " + where) +
           (order.empty() ? std::string() : " ORDER BY " + order);
}

// Keeps the saved condition beside the statement instead of joining it in. A text of blanks alone
// becomes empty, which OtworzWykaz reads as "no saved condition" and then runs the statement
// directly.
void Zachowaj(ZapytanieWykazuSzpitala& z, const TQelOpenDataObject& w)
{
    z.warunek = Trim(w.TextOf("Sql"));
    // A field that is absent or null gives an empty text; a filled one is passed on untrimmed,
    // with its lines as they stand.
    const TQelOpenDataField* f = w.FindField("SqlParams");
    z.parametry = f && !f->Value().IsNull() ? f->AsString() : std::string();
}

// A number typed as text (a book number, a year, an installation).
std::int64_t Liczba(const TQelOpenDataObject& w, const char* pole)
{
    // Text that is no number counts as 0. The callers accept only values above 0, so a mistyped
    // number acts like an empty field and does not fail the list.
    return StrToIntDef(Trim(w.TextOf(pole)), 0);
}

// The ORDER BY list of a conditions object: column names (an alias and a
// name), each optionally DESC or ASC; anything else is refused.
std::string Kolejnosc(const std::string& order, const std::string& domyslna)
{
    // A column name cannot be a "?" parameter, so this text ends up in the statement itself and is
    // checked word by word first. The default is returned unchecked and must come from code.
    // Example: "P.NAZWISKO desc, O.PRZ_DATA" gives "P.NAZWISKO DESC, O.PRZ_DATA".
    const std::string t = Trim(order);
    if (t.empty())
        return domyslna;
    std::string out;
    // Terms are checked separately, so a function call or an expression fails on its brackets,
    // operators or extra words.
    for (const std::string& part : SplitString(t, ",")) {
        std::vector<std::string> slowa;
        for (const std::string& s : SplitString(Trim(part), " "))
            if (!Trim(s).empty())
                slowa.push_back(Trim(s));
        // This also guards the reads of slowa[0] below: with no word in the term, `ok` is false
        // before the name is looked at.
        bool ok = !slowa.empty() && slowa.size() <= 2;
        if (ok && slowa.size() == 2) {
            const std::string k = UpperCase(slowa[1]);
            ok = k == "DESC" || k == "ASC";
        }
        if (ok) {
            int kropki = 0;
            for (char c : slowa[0]) {
                const bool litera = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
                const bool cyfra = c >= '0' && c <= '9';
                // The comparison counts as 1 for a dot and 0 otherwise.
                kropki += c == '.';
                ok = ok && (litera || cyfra || c == '.');
            }
            // Lets through "NUMER" and "P.NAZWISKO"; refuses "A.B.C", ".X", "X." and names
            // starting with a digit. The digit rule also shuts out ordering by column position,
            // such as "3".
            ok = ok && kropki <= 1 && slowa[0].front() != '.' && slowa[0].back() != '.' &&
                 !(slowa[0].front() >= '0' && slowa[0].front() <= '9');
        }
        // One bad term refuses the whole order; dropping just that term would sort the list
        // differently from what was asked, without notice.
        if (!ok)
            throw Error("Niedozwolona kolejność sortowania: " + order);
        out += (out.empty() ? "" : ", ") + slowa[0] + (slowa.size() == 2 ? " " + UpperCase(slowa[1]) : "");
    }
    return out;
}

// --- the visit-status conditions --------------------------------------------

std::string Wysylki(const std::string& a) { return "WYSYLKI_XML(" + a + ".PACJENT, " + a + ".POBYT, 0, 'S') W"; }

// `a` is the alias of a table with PACJENT and POBYT. Any one of the four tests is enough. A null
// date makes its comparison unknown and so not met, while a null HISTORIAXML is caught by the
// COALESCE. A stay for which WYSYLKI_XML gives no row does not match.
std::string ZmienionaLubNiewyslana(const std::string& a)
{
    return "EXISTS (SELECT 1 FROM " + Wysylki(a) +
           " WHERE W.POPRAWNOSC = 'N' OR W.OSTATNIA_ZMIANA > W.OSTATNIA_WYSYLKA OR W.OSTATNIA_ZMIANA_ROZL > "
           "W.OSTATNIA_WYSYLKA OR COALESCE(W.HISTORIAXML, 0) = 0)";
}

// With `wyslana` set, an incorrect entry counts only when it has a history number above 0. The
// hospital list asks for that, the ward list does not.
std::string Bledna(const std::string& a, bool wyslana)
{
    return "EXISTS (SELECT 1 FROM " + Wysylki(a) + " WHERE W.POPRAWNOSC = 'N'" +
           (wyslana ? " AND COALESCE(W.HISTORIAXML, 0) > 0" : "") + ")";
}

std::string Wyslana(const std::string& a)
{
    return "EXISTS (SELECT 1 FROM " + Wysylki(a) + " WHERE W.STATUS_NFZ = 'WS')";
}

// Errors are matched by stay alone. With `wizytaZero` only those without a visit (null or 0)
// count, and one such error marks every ward row of its stay.
std::string BledyPortalu(const std::string& a, bool wizytaZero)
{
    return "EXISTS (SELECT 1 FROM BLEDY_PORTALU BP WHERE BP.POBYT = " + a + ".POBYT" +
           (wizytaZero ? " AND COALESCE(BP.WIZYTA, 0) = 0" : "") + ")";
}

// Names the alias RS directly, so it fits only statements where RS is the stay record. A stay
// without services passes too, and a settlement row with no SZABLON_RACHUNKU does not count as
// settled.
const char* const kBezRozliczenia =
    "NOT EXISTS (SELECT 1 FROM ROZLICZENIA_SWIADCZEN RZ JOIN SWIADCZENIA_PACJENTA SR ON SR.KLUCZ = RZ.SWIADCZENIE "
    "WHERE SR.POBYT = RS.POBYT AND RZ.SZABLON_RACHUNKU IS NOT NULL)";

// Status 2 is 4 or 5 taken together, and status 3 is 7 or 6. The brackets around those pairs keep
// the OR from spreading over the conditions joined before and after. Any other number, 0 included,
// filters nothing.
void StatusPobytu(Warunki& w, std::int64_t numer)
{
    switch (numer) {
    case 1: w.Add(ZmienionaLubNiewyslana("RS")); break;
    case 2: w.Add("(" + BledyPortalu("RS", false) + " OR " + Bledna("RS", true) + ")"); break;
    case 3: w.Add("(" + Wyslana("RS") + " OR " + kBezRozliczenia + ")"); break;
    case 4: w.Add(BledyPortalu("RS", false)); break;
    case 5: w.Add(Bledna("RS", true)); break;
    case 6: w.Add(kBezRozliczenia); break;
    case 7: w.Add(Wyslana("RS")); break;
    default: break;
    }
}

// Numbers 1 to 5 run like those of StatusPobytu, but 3 tests only the sending. The settlement part
// of 3 is added by the ward list to its service condition. Numbers 6 and 7 add nothing here.
void StatusRuchuOddzialowego(Warunki& w, std::int64_t numer)
{
    switch (numer) {
    case 1: w.Add(ZmienionaLubNiewyslana("O")); break;
    case 2: w.Add("(" + BledyPortalu("O", true) + " OR " + Bledna("O", false) + ")"); break;
    case 3: w.Add(Wyslana("O")); break;
    case 4: w.Add(BledyPortalu("O", true)); break;
    case 5: w.Add(Bledna("O", false)); break;
    default: break;
    }
}

// --- hospital stays ---------------------------------------------------------

// Every row is one stay: its latest record (the one the stay row names) with
// the book entry of the latest year, and each join by a primary key. The
// list reads in two steps within one statement: the keys of the records that
// pass the conditions, sorted (narrow rows), then the wide rows by key in
// that order; sorting the wide rows themselves spilled to temporary files.
const char* const kKolumnySzpitala =
    "SELECT P.NAZWISKO, P.IMIE, P.DRUGIEIMIE, P.DATAURODZENIA, P.PESEL, P.PLEC, P.ADRMIEJSCOWOSC, "
    "P.ADRULICA, P.ADRDOM, P.ADRLOKAL, P.UPRAWNIENIE_PO, P.DOK_PO_NAZWA, P.DOK_PO_NUMER, P.DOK_PO_DATA_WYST, "
    "P.DOK_PO_DATA_DO, N.ROK, N.NUMER, N.ZAKLAD, RS.POBYT, N.NOWORODEK, RS.PRZ_DATA, RS.WYP_DATA, RS.PACJENT, "
    "RS.UTWORZONO AS RSUTWORZONO, RS.ZMIENIANO AS RSZMIENIANO, RS.WYP_TRYB, RS.PRZZGONU1, RS.CHARAKTER, RS.TRYB, "
    "RS.ANULOWANO, RS.WYP_ODLEZYNY, RS.WYP_USTANIE_CZYNN_MOZGU, RS.WYP_DONACJA_NARZADOW, RS.WYP_DATA_ORZECZENIA, "
    "RS.BLEDY_NFZ, RS.KOLEJKA_DATA_WPISU, RS.KOLEJKA_KATEGORIA, RS.KOLEJKA_PROCEDURA, RS.KOLEJKA_ZAKLAD";
// Starts with a comma because it is appended to kKolumnySzpitala. Its last entry is a plain column
// without an alias, which the end-of-list test in KolumnyPobytu relies on.
const char* const kKolumnySzpitalaWarunkow = ", RS.CHOROBAZAS1, RS.CHOROBAWSP1, RS.CHOROBAWSP2, RS.CHOROBAWSP3, "
                                             "RS.SPRAWDZONO_NFZ";
// The book entry N of the latest year of the record RS, the stay's latest
// (the stay row keeps that year).
const char* const kKsiega =
    " LEFT JOIN NUMERYRUCHUSZPITALNEGO N ON N.KLUCZDANYCH = RS.KLUCZ AND N.ROK = PB.ROK_KSIEGI";
// For conditions and orders that name the book entry's columns as those of
// RS: the record with them.
const char* const kRekordZKsiega =
    "(SELECT D.*, N.ROK, N.NUMER, N.ZAKLAD, N.NOWORODEK FROM DANERUCHUSZPITALNEGO D LEFT JOIN POBYTY B ON "
    "B.KLUCZ = D.POBYT LEFT JOIN NUMERYRUCHUSZPITALNEGO N ON N.KLUCZDANYCH = D.KLUCZ AND N.ROK = B.ROK_KSIEGI) RS";
// Added to the key statement only when a condition or the order names P; the outer statement joins
// the patient in any case.
const char* const kPacjentKlucza = " JOIN PACJENCI P ON P.KLUCZ = RS.PACJENT";
// Must follow the join of PB. As an inner join it drops stays whose ZGL_ZAKLAD is empty or
// unknown, and it gives WarunkiSzpitala the alias Z.
const char* const kZakladKlucza = " JOIN ZAKLADY Z ON Z.KLUCZ = PB.ZGL_ZAKLAD";
// The book entry's columns under the names the list gives them.
const char* const kKolumnyKsiegi[] = {"ROK", "NUMER", "ZAKLAD", "NOWORODEK"};

// Tells where a name ends, so that a search for a short name does not stop inside a longer one.
bool ZnakNazwy(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// Whether a text names `nazwa` (an alias with a column, or an alias and its
// dot) as a whole name.
bool Nazywa(const std::string& tekst, const std::string& nazwa)
{
    // Only the text is put in upper case, so `nazwa` has to be given in upper case. The search
    // goes on after a false hit: in "RS.ROK_X = 1 AND RS.ROK = 2" the name "RS.ROK" is rejected at
    // the first place and found at the second.
    const std::string t = UpperCase(tekst);
    for (std::size_t i = t.find(nazwa); i != std::string::npos; i = t.find(nazwa, i + 1)) {
        const std::size_t po = i + nazwa.size();
        // A name ending in a dot is a bare alias and anything may follow it: "P." is found in
        // "P.IMIE" but not in "ZP.IMIE", where a name character stands before it.
        if ((i == 0 || !ZnakNazwy(t[i - 1])) && (!ZnakNazwy(nazwa.back()) || po >= t.size() || !ZnakNazwy(t[po])))
            return true;
    }
    return false;
}

// Whether a text names one of the book entry's columns of RS.
bool UzywaKsiegi(const std::string& tekst)
{
    // A hit makes the key statement read the record together with its book entry. "RS.NUMER = ?"
    // needs that, "RS.POBYT = ?" does not.
    for (const char* k : kKolumnyKsiegi)
        if (Nazywa(tekst, std::string("RS.") + k))
            return true;
    return false;
}

// An order term of the list's own column names (as the conditions object
// gives them) for the statement that sorts the keys: a name without an alias
// is the list's column of that name, which the key statement has no list of.
std::string KolejnoscKluczy(const std::string& order, const std::string& kolumny)
{
    // Runs on an order that Kolejnosc has already checked, so each term is a name with at most one
    // direction word.
    if (order.empty())
        return order;
    // `kolumny` must begin with "SELECT ", whose seven characters are cut off here. The stay's own
    // PB columns are not in it, which is why an unknown name is taken as one of them below.
    const std::string lista = UpperCase(kolumny.substr(std::string("SELECT ").size()));
    std::string out;
    for (const std::string& czesc : SplitString(order, ",")) {
        std::string term = Trim(czesc);
        const std::size_t spacja = term.find(' ');
        const std::string nazwa = UpperCase(term.substr(0, spacja));
        const std::string reszta = spacja == std::string::npos ? std::string() : term.substr(spacja);
        // A name that has an alias already is kept, only in upper case.
        std::string wyrazenie = nazwa;
        if (nazwa.find('.') == std::string::npos) {
            // Assumed to be a stay column until the list proves otherwise: "oddzialy_nfz" becomes
            // "PB.ODDZIALY_NFZ".
            wyrazenie = "PB." + nazwa;
            for (const std::string& k : SplitString(lista, ",")) {
                const std::string kolumna = Trim(k);
                // An entry with AS is known by its new name but sorted by its source:
                // "RSUTWORZONO" is matched and turned into "RS.UTWORZONO", as the key statement
                // does not define the new name.
                const std::size_t as = kolumna.find(" AS ");
                const std::string zrodlo = as == std::string::npos ? kolumna : kolumna.substr(0, as);
                const std::string imie = as == std::string::npos ? zrodlo.substr(zrodlo.find('.') + 1)
                                                                 : Trim(kolumna.substr(as + 4));
                if (imie == nazwa) {
                    // The key statement has no alias N; the book entry's columns are there only
                    // through kRekordZKsiega, under RS. So "NUMER DESC" becomes "RS.NUMER DESC",
                    // and this same text makes UzywaKsiegi choose that record.
                    wyrazenie = zrodlo.compare(0, 2, "N.") == 0 ? "RS." + zrodlo.substr(2) : zrodlo;
                    break;
                }
            }
        }
        out += (out.empty() ? "" : ", ") + wyrazenie + reszta;
    }
    return out;
}

// The list's statement: the sorted keys of the records passing `where`,
// then the rows of `kolumny` (aliases P, RS, N, PB) by key, in the keys' order.
std::string WykazSzpitala(const std::string& kolumny, const std::string& where, const std::string& kolejnoscKluczy)
{
    // The key statement joins the book entry only when its columns decide.
    const std::string rekord = UzywaKsiegi(where) || UzywaKsiegi(kolejnoscKluczy) ? std::string(kRekordZKsiega)
                                                                                   : "DANERUCHUSZPITALNEGO RS";
    // The patient decides nothing unless named: every listed row joins it.
    const std::string pacjent =
        Nazywa(where, "P.") || Nazywa(kolejnoscKluczy, "P.") ? std::string(kPacjentKlucza) : std::string();
    // The join through RUCH_SZPITALNY leaves one record key for each stay, so the outer step can
    // join by key without doubling rows. All placeholders of the statement stand in `where`, which
    // is used once, so the values need no reordering.
    const std::string klucze =
        Sklej("SELECT RS.KLUCZ FROM " + rekord + " JOIN POBYTY PB ON PB.KLUCZ = RS.POBYT AND PB.RUCH_SZPITALNY = "
                  "RS.KLUCZ" + pacjent + kZakladKlucza,
              where, kolejnoscKluczy);
    // The reporting unit decided in the key step; no column of it is listed.
    return kolumny + " FROM (" + klucze + ") K JOIN DANERUCHUSZPITALNEGO RS ON RS.KLUCZ = K.KLUCZ JOIN POBYTY PB ON "
                     "PB.KLUCZ = RS.POBYT" + kKsiega + " JOIN PACJENCI P ON P.KLUCZ = RS.PACJENT";
}

// The stay's own columns after those the list took from the patient and the
// stay record: every name once, so that the saved-condition runner can read
// the list as a derived table.
std::string KolumnyPobytu(const std::string& wybrane, const std::vector<std::string>& kolumny)
{
    // Without a column list everything of the stay is taken, and names may then repeat those
    // already chosen.
    if (kolumny.empty())
        return ", PB.*";
    std::string out;
    // Searched as plain text, so the test below depends on entries being separated by a comma
    // directly after the name.
    const std::string lista = UpperCase(wybrane);
    for (const std::string& k : kolumny) {
        const std::string n = UpperCase(Trim(k));
        // Three ways a name can be taken: as a column before a comma, as an alias before a comma,
        // or as the last column, which has no comma after it. POBYT is skipped because of
        // "RS.POBYT,". A stay column UTWORZONO would be added, since "RS.UTWORZONO AS RSUTWORZONO"
        // gives only the new name. An alias at the very end would not be noticed.
        if (n.empty() || lista.find("." + n + ",") != std::string::npos ||
            lista.find(" AS " + n + ",") != std::string::npos ||
            (lista.size() >= n.size() + 1 && lista.compare(lista.size() - n.size() - 1, n.size() + 1, "." + n) == 0))
            continue;
        // The name is written into the statement without quotes, so one with other characters is
        // left out of the list.
        bool ok = true;
        for (char c : n)
            ok = ok && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$');
        if (ok)
            out += ", PB." + n;
    }
    return out;
}

// The two forms differ on marks other than "T", "N" and empty: such a mark passes with `warunkow`
// and fails without it. Null counts as not blocked in both.
std::string Odblokowany(const std::string& a, bool warunkow)
{
    return warunkow ? "COALESCE(" + a + ".BLOKADANFZ, '') <> 'T'" : "COALESCE(" + a + ".BLOKADANFZ, '') IN ('N', '')";
}

// The conditions every hospital list has. The engine tests a row's
// conditions in the order written: the record's and unit's own columns come
// before the look-ups that read other tables for each stay.
void WarunkiSzpitala(Warunki& w, bool warunkow)
{
    // Needs the alias Z, so these conditions belong in the key step, where the reporting unit is
    // joined. None of them has a placeholder, so they can be added at any point without touching
    // the order of the values.
    w.Add(Odblokowany("Z", warunkow));
    // Cancelled records are left out only for the string variant; the conditions variant lists
    // them too.
    if (!warunkow)
        w.Add("COALESCE(RS.ANULOWANO, '') IN ('N', '')");
    // A stay whose own type is "P" stays in the list when an entitlement row kept for the stay
    // itself (WIZYTA null or 0) has another type. An empty type on that row counts as another.
    w.Add("(COALESCE(PB.DOK_UBEZP_TYP_INSTYTUCJI, '') <> 'P' OR EXISTS (SELECT 1 FROM UPRAWNIENIA U WHERE U.POBYT "
          "= RS.POBYT AND COALESCE(U.WIZYTA, 0) = 0 AND COALESCE(U.DOK_UBEZP_TYP_INSTYTUCJI, '') <> 'P'))");
    // The stay row counts its ward rows on wards not blocked for NFZ
    // (BLOKADANFZ not "T"); the string variant's test is the narrower one.
    w.Add("PB.ODDZIALY_NFZ > 0");
    if (!warunkow)
        w.Add("EXISTS (SELECT 1 FROM RUCHODDZIALOWY RO JOIN ZAKLADY ZO ON ZO.KLUCZ = RO.ZAKLAD WHERE RO.POBYT = "
              "RS.POBYT AND " +
              Odblokowany("ZO", false) + ")");
}

// A billable NFZ service S of the stay and patient.
const char* const kSwiadczenieDoKasy =
    "SELECT 1 FROM SWIADCZENIA_PACJENTA S WHERE S.POBYT = RS.POBYT AND S.PACJENT = RS.PACJENT AND S.DOKASY = 'T' "
    "AND COALESCE(S.BLOKADANFZ, '') <> 'T'";

// A service belongs to the period when its start or its end falls in it. The two bounds are passed
// twice because each date has its own pair of placeholders. A bound of 0 gets no special
// treatment, so callers come here only when both ends are known.
SqlFragment SwiadczenieWOkresie(const OkresWykazu& o)
{
    return {"((S.DATA_OD >= ? AND S.DATA_OD < ?) OR (S.DATA_DO >= ? AND S.DATA_DO < ?))",
            {Dzien(o.od), Dzien(o.doWylacznie), Dzien(o.od), Dzien(o.doWylacznie)}};
}

} // namespace

// Serves callers that write their own condition in code; it uses the narrower forms of the common
// conditions.
ZapytanieWykazuSzpitala WykazRuchuSzpitalnegoSQL(const std::string& AWar, const std::string& AOrder)
{
    ZapytanieWykazuSzpitala z;
    Warunki w;
    WarunkiSzpitala(w, false);
    // WarunkiSzpitala never leaves `where` empty, so AWar can follow directly with its " AND".
    // AWar may not hold a "?", as no value is supplied for it. AOrder skips KolejnoscKluczy and
    // must name the aliases of the key statement (RS, PB, P, Z) itself.
    z.sql = WykazSzpitala(std::string(kKolumnySzpitala) + ", PB.*", w.where + AWar, Trim(AOrder));
    z.params = w.params;
    return z;
}

// Turns the conditions object into the key statement's conditions step by step, then lets
// WykazSzpitala wrap them. The saved condition is only handed back in the result.
ZapytanieWykazuSzpitala WykazRuchuSzpitalnegoSQL(const TQelOpenDataObject& f, const OpcjeWykazowSzpitala& o)
{
    ZapytanieWykazuSzpitala z;
    Warunki w;
    // 1. The period: first, as it leaves out most of the stays.
    const OkresWykazu okres = OkresFiltraWykazu(f, o.Dzis);
    // The period filters only when both ends are known; a half-open one adds no condition at all.
    // `doWylacznie` is the first day after the period.
    const bool obaKonce = okres.od != 0 && okres.doWylacznie != 0;
    const bool okresZestawu = f.BoolOf("OkresZestawu");
    if (obaKonce) {
        // With OkresZestawu a stay counts when it overlaps the period; a discharge date that is
        // null or at most 0 means still in hospital. Without it only discharges inside the period
        // count. For days 100 up to 110, a stay admitted on 95 and not discharged passes the first
        // form and fails the second.
        if (okresZestawu)
            w.Add("RS.PRZ_DATA < ? AND (RS.WYP_DATA IS NULL OR RS.WYP_DATA <= ? OR RS.WYP_DATA >= ?)",
                  {Dzien(okres.doWylacznie), Variant::FromDateTime(0), Dzien(okres.od)});
        else
            w.Add("RS.WYP_DATA >= ? AND RS.WYP_DATA < ?", {Dzien(okres.od), Dzien(okres.doWylacznie)});
    }
    // 2. The NFZ installation of the reporting unit.
    if (const std::int64_t instalacja = Liczba(f, "InstalacjaNFZ"); instalacja > 0)
        w.Add("(COALESCE(Z.INSTALACJA_NFZ, 0) = 0 OR Z.INSTALACJA_NFZ = ?)", {Variant(instalacja)});
    // Comes after the period and the installation, as its look-ups in other tables cost more for
    // each stay than those comparisons.
    WarunkiSzpitala(w, true);
    // 3. What NFZ is sent.
    if (f.BoolOf("UwzgledniacNFZ") || UpperCase(Trim(f.State())) == "EKSPORTNFZ") {
        // Stricter than the common payer condition: an empty type no longer counts, and an
        // entitlement row of any visit may supply the type, not just one kept for the stay.
        w.Add("(COALESCE(PB.DOK_UBEZP_TYP_INSTYTUCJI, '') NOT IN ('', 'P') OR EXISTS (SELECT 1 FROM UPRAWNIENIA U "
              "WHERE U.POBYT = RS.POBYT AND COALESCE(U.DOK_UBEZP_TYP_INSTYTUCJI, '') NOT IN ('', 'P')))");
        // The status is looked at only inside this NFZ branch; elsewhere a number left in the
        // conditions object has no effect.
        StatusPobytu(w, f.IntOf("NumerStatusuWizyty"));
        // The stay row counts its billable services of the record's patient
        // and names the contract when all of them name the same one: the
        // services are read only where those do not answer.
        const std::int64_t rodzaj = f.IntOf("RodzajZestawu");
        // Kind 1 wants stays with a billable service, kind 2 those without one; any other value
        // leaves the services out of the question.
        if (rodzaj == 1) {
            const SqlFragment umowa = UmowaSwiadczeniaNFZ(f);
            // This count rejects stays without billable services before any subquery has to run
            // for them.
            w.Add("PB.SWIADCZENIA_NFZ > 0");
            // The stay row's totals know no dates, so with a period the services themselves are
            // read. Contract and period stand in the same EXISTS: one single service has to meet
            // both.
            if (okresZestawu && obaKonce) {
                Warunki s;
                s.Add(umowa);
                s.Add(SwiadczenieWOkresie(okres));
                w.Add(std::string("EXISTS (") + kSwiadczenieDoKasy + " AND " + s.where + ")", s.params);
            } else if (!umowa.sql.empty()) {
                // The contract's key is needed once more for PB.UMOWA_SWIADCZEN_NFZ, whose
                // placeholder stands before those of the fragment. With fragment values {7} the
                // list becomes {7, 7}. This relies on the fragment's first value being the
                // contract.
                std::vector<Variant> p = {umowa.params.front()};
                p.insert(p.end(), umowa.params.begin(), umowa.params.end());
                w.Add(std::string("(PB.UMOWA_SWIADCZEN_NFZ = ? OR (PB.UMOWA_SWIADCZEN_NFZ IS NULL AND EXISTS (") +
                          kSwiadczenieDoKasy + " AND " + umowa.sql + ")))",
                      p);
            }
        } else if (rodzaj == 2) {
            // A stay with no billable services passes on its count alone; the others are searched
            // for a service in the period. Without a period the count answers the whole question.
            if (obaKonce) {
                Warunki s;
                s.Add(SwiadczenieWOkresie(okres));
                w.Add(std::string("(COALESCE(PB.SWIADCZENIA_NFZ, 0) = 0 OR NOT EXISTS (") + kSwiadczenieDoKasy +
                          " AND " + s.where + "))",
                      s.params);
            } else {
                w.Add("COALESCE(PB.SWIADCZENIA_NFZ, 0) = 0");
            }
        }
    }
    // The same text goes to KolumnyPobytu and KolejnoscKluczy, so the names skipped as duplicates
    // and the names an order can refer to stay in agreement.
    const std::string kolumny = std::string(kKolumnySzpitala) + kKolumnySzpitalaWarunkow;
    // Kolejnosc has to run first, since KolejnoscKluczy splits terms without checking them. "numer
    // desc" passes the check as "numer DESC" and leaves the second step as "RS.NUMER DESC".
    z.sql = WykazSzpitala(kolumny + KolumnyPobytu(kolumny, o.KolumnyPobytow), w.where,
                          KolejnoscKluczy(Kolejnosc(f.TextOf("Order"), "RS.POBYT DESC"), kolumny));
    z.params = w.params;
    Zachowaj(z, f);
    return z;
}

// --- ward stays -------------------------------------------------------------

namespace {

// Carries its own FROM, ready for a WHERE or one more join. The inner joins leave out a ward row
// whose unit, patient or stay is missing. The stay record S is not joined here, so a condition of
// the string variant cannot name it.
const char* const kKolumnyOddzialu =
    "SELECT O.*, P.KLUCZ, P.NAZWISKO, P.IMIE, P.DRUGIEIMIE, P.PESEL, P.ADRMIEJSCOWOSC, P.ADRULICA, P.ADRDOM, "
    "P.ADRLOKAL, P.PLEC, P.DATAURODZENIA, P.BLEDY_NFZ AS PAC_BLEDY_NFZ, Z.NRJEDNOSTKI, Z.KOD_ODDZ_NFZ, "
    "Z.CENTR_KOD_KOM, Z.NAZWA, Z.KOLEJKI_OCZ, Z.TYPODDZIALU, B.DOK_UBEZP_TYP_INSTYTUCJI, B.DOK_UBEZP_ODDZIAL_NFZ, "
    "B.SKR_FIRMA FROM RUCHODDZIALOWY O JOIN ZAKLADY Z ON Z.KLUCZ = O.ZAKLAD JOIN PACJENCI P ON P.KLUCZ = O.PACJENT "
    "JOIN POBYTY B ON B.KLUCZ = O.POBYT";
// The stay record of the ward row (the latest of its stay, as its stay row
// names it).
const char* const kRekordPobytu = " LEFT JOIN DANERUCHUSZPITALNEGO S ON S.KLUCZ = B.RUCH_SZPITALNY";

// A prefix of a name column: as typed, with its first letter capitalised,
// in upper case, or matching the upper-cased column. Typed texts are cast
// wide: a text longer than the column finds nothing instead of failing.
void Przedrostek(Warunki& w, const std::string& kolumna, const std::string& tekst)
{
    // Four tests, four values. For "kowal" they are "kowal", "Kowal", "KOWAL" and again "KOWAL",
    // the last compared with the column in upper case, which also finds "KoWalski".
    const std::string p = " STARTING WITH CAST(? AS VARCHAR(100))";
    w.Add("(" + kolumna + p + " OR " + kolumna + p + " OR " + kolumna + p + " OR UPPER(" + kolumna + ")" + p + ")",
          {Variant(tekst), Variant(CapitalizeFirst(tekst)), Variant(UpperCase(tekst)), Variant(UpperCase(tekst))});
}

void BledyNfzOddzialu(Warunki& w, const TQelOpenDataObject& f)
{
    if (!f.BoolOf("UwzgledniajBledyNFZ"))
        return;
    // One code found is enough, so the codes are joined with OR and the whole is bracketed when it
    // is added.
    std::string warunek;
    std::vector<Variant> kody;
    for (const std::string& k : SplitString(f.TextOf("ListaBledowNFZ"), ";")) {
        const std::string kod = Trim(k);
        if (kod.empty())
            continue;
        // Both sides are wrapped in ";" so that only whole codes match: "12" is found in "5;12;7"
        // as ";12;" but not in "5;123". Each code is looked for in the ward row and in the
        // patient, which is why it is pushed twice.
        warunek += std::string(warunek.empty() ? "" : " OR ") +
                   "(';' || COALESCE(O.BLEDY_NFZ, '') || ';') CONTAINING (';' || CAST(? AS VARCHAR(40)) || ';') OR "
                   "(';' || COALESCE(P.BLEDY_NFZ, '') || ';') CONTAINING (';' || CAST(? AS VARCHAR(40)) || ';')";
        kody.push_back(Variant(kod));
        kody.push_back(Variant(kod));
    }
    // With the switch on but no code given the list stays unfiltered; empty brackets would be a
    // syntax error.
    if (!kody.empty())
        w.Add("(" + warunek + ")", kody);
}

// Limits the list to the stays of a set. "12,15" gives "O.POBYT IN (?, ?)" with both keys as
// values; a blank list sets no limit.
void IdentyfikatoryZestawu(Warunki& w, const TQelOpenDataObject& f)
{
    const std::string lista = f.TextOf("IdentyfikatoryZestawuNFZ");
    if (Trim(lista).empty())
        return;
    std::string znaki;
    std::vector<Variant> klucze;
    for (const std::string& k : SplitString(lista, ",")) {
        const std::int64_t klucz = KluczZListy(k, "IdentyfikatoryZestawuNFZ");
        klucze.emplace_back(klucz);
        znaki += znaki.empty() ? "?" : ", ?";
    }
    w.Add("O.POBYT IN (" + znaki + ")", klucze);
}

} // namespace

ZapytanieWykazuSzpitala WykazRuchuOddzialowegoSQL(const std::string& AWar, const std::string& AOrder)
{
    ZapytanieWykazuSzpitala z;
    // AWar begins with " AND" and needs something before it, hence the "1 = 1". An empty AWar
    // gives no WHERE, so all ward stays are read. No values are set, so AWar may not hold a "?".
    z.sql = Sklej(kKolumnyOddzialu, AWar.empty() ? std::string() : "1 = 1" + AWar, Trim(AOrder));
    return z;
}

// Picks one of four ways to search, in a fixed order: name, PESEL, book year with number, and only
// then the filters of the screen. In the first three ways ward, period, NFZ status and
// cancellation are all ignored; only the saved condition still goes with the result.
ZapytanieWykazuSzpitala WykazRuchuOddzialowegoSQL(const TQelOpenDataObject& f, const OpcjeWykazowSzpitala& o)
{
    ZapytanieWykazuSzpitala z;
    Warunki w;
    const std::string nazwisko = Trim(f.TextOf("RuchOddzialuNazwisko"));
    const std::string pesel = Trim(f.TextOf("RuchOddzialuPesel"));
    const std::int64_t rok = Liczba(f, "RuchOddzialuRok"), ksiega = Liczba(f, "RuchOddzialuKsiega");
    if (!nazwisko.empty()) {
        // 1. A surname and a first-name prefix.
        std::vector<std::string> slowa;
        // Repeated blanks give no words. Words after the second are ignored, so "Nowak Anna Maria"
        // searches for Nowak and Anna.
        for (const std::string& s : SplitString(nazwisko, " "))
            if (!Trim(s).empty())
                slowa.push_back(Trim(s));
        // There is at least one word here, because `nazwisko` was trimmed and found not empty.
        Przedrostek(w, "P.NAZWISKO", slowa.at(0));
        if (slowa.size() > 1)
            Przedrostek(w, "P.IMIE", slowa[1]);
    } else if (!pesel.empty()) {
        // 2.
        w.Add("P.PESEL STARTING WITH CAST(? AS VARCHAR(100))", {Variant(pesel)});
    } else if (rok >= 1 && ksiega >= 1) {
        // 3. The stay of that main-book entry.
        w.Add("EXISTS (SELECT 1 FROM NUMERYRUCHUSZPITALNEGO N WHERE N.KLUCZDANYCH = S.KLUCZ AND N.ROK = ? AND "
              "N.NUMER = ?)",
              {Variant(rok), Variant(ksiega)});
    } else {
        // 4.
        const std::int64_t tryb = f.IntOf("TrybWyboruPobytuOddzialu");
        // Used by mode 1 and by range 3. Mode 1 needs it above 0, otherwise the search falls
        // through to the range.
        const std::int64_t pacjent = f.IntOf("RuchOddzialuPacjentArchiwalny");
        // Mode 2 looks across all wards, so the chosen ward is left aside there.
        if (const std::int64_t zaklad = f.IntOf("RuchOddzialuZaklad"); zaklad > 0 && tryb != 2)
            w.Add("O.ZAKLAD = ?", {Variant(zaklad)});
        if (const std::string typ = Trim(f.TextOf("TypPobytuSzpitalnego")); !typ.empty())
            w.Add("B.TYPWIZYTY = CAST(? AS VARCHAR(100))", {Variant(typ)});
        if (tryb == 1 && pacjent > 0) {
            w.Add("O.STAN = 'Z' AND O.PACJENT = ?", {Variant(pacjent)});
        } else if (tryb == 2) {
            // TDateTime counts days: with today at 45000 only patients born before day 44995 pass.
            // Dzis has to be filled in by the caller; left at 0, the bound would lie before every
            // real birth date.
            w.Add("O.STAN = 'O' AND P.PLEC = 'K' AND P.DATAURODZENIA < ?", {Dzien(o.Dzis - 5)});
        } else {
            const TDateTime pocz = f.DateTimeOf("RuchOddzialuPoczatek"), kon = f.DateTimeOf("RuchOddzialuKoniec");
            // Range 3 is one patient's stays, whatever their state or dates. The procedure,
            // service and drug lists below use 3 for a date range instead. An unknown number falls
            // back to STAN "O".
            switch (f.IntOf("RuchOddzialuZakres")) {
            case 1: w.Okres("O.PRZ_DATA", pocz, kon); break;
            case 2: w.Okres("O.WYP_DATA", pocz, kon); break;
            case 3: w.Add("O.PACJENT = ?", {Variant(pacjent)}); break;
            default: w.Add("O.STAN = 'O'"); break;
            }
        }
        // The card's component points at the stay record, not at the ward row, so this needs the
        // alias S joined at the end.
        if (const std::int64_t karta = f.IntOf("KartaPacjenta"); karta > 0)
            w.Add("EXISTS (SELECT 1 FROM SKLADNIKI_KARTYPAC K WHERE K.KARTA = ? AND K.WYKONANIE = S.KLUCZ)",
                  {Variant(karta)});
        if (const std::int64_t lekarz = f.IntOf("LekarzProwadzacy"); lekarz > 0)
            w.Add("O.LEKARZ = ?", {Variant(lekarz)});
        BledyNfzOddzialu(w, f);
        if (f.BoolOf("UwzgledniacNFZ")) {
            // Only the type on the stay row is read here; entitlement rows are not consulted as
            // they are in the hospital list.
            w.Add("COALESCE(B.DOK_UBEZP_TYP_INSTYTUCJI, '') NOT IN ('', 'P')");
            IdentyfikatoryZestawu(w, f);
            const std::int64_t status = f.IntOf("NumerStatusuWizyty");
            StatusRuchuOddzialowego(w, status);
            // True for 2, 4, 5 and higher numbers. The opening method passes it on to the list's
            // calculation.
            z.bledyZNFZ = status == 2 || status >= 4;
            const SqlFragment umowa = UmowaSwiadczeniaNFZ(f);
            std::int64_t rodzaj = f.IntOf("RodzajZestawu");
            // A contract alone implies a search for services under it. Without a contract, kind 0
            // leaves the services untested.
            if (rodzaj == 0 && !umowa.sql.empty())
                rodzaj = 1;
            // A service has to agree in stay, ward, visit and patient, so one given on another
            // ward of the same stay does not count for this row.
            const std::string swiadczenie =
                "SELECT 1 FROM SWIADCZENIA_PACJENTA S WHERE S.POBYT = O.POBYT AND S.ZAKLAD = O.ZAKLAD AND S.WIZYTA "
                "= O.WIZYTA AND S.PACJENT = O.PACJENT AND S.DOKASY = 'T' AND COALESCE(S.BLOKADANFZ, '') <> 'T'";
            // For status 3 the service found must also be unsettled. The text goes inside the
            // EXISTS of kind 1 and adds no placeholder, so the contract's values still fit.
            const std::string bezRozliczenia = status == 3 ? " AND NOT EXISTS (SELECT 1 FROM ROZLICZENIA_SWIADCZEN "
                                                             "RZ WHERE RZ.SWIADCZENIE = S.KLUCZ AND "
                                                             "RZ.SZABLON_RACHUNKU IS NOT NULL)"
                                                           : "";
            if (rodzaj == 1)
                w.Add("EXISTS (" + swiadczenie + (umowa.sql.empty() ? "" : " AND " + umowa.sql) + bezRozliczenia +
                          ")",
                      umowa.params);
            else if (rodzaj == 2)
                w.Add("NOT EXISTS (" + swiadczenie + (umowa.sql.empty() ? "" : " AND " + umowa.sql) + ")",
                      umowa.params);
        }
        // A ward row counts as cancelled when it or its stay record is. The stay record may be
        // absent; COALESCE then treats it as not cancelled in case 1, which would otherwise lose
        // the row.
        switch (f.IntOf("WskaznikAnulowania")) {
        case 1: w.Add("COALESCE(O.ANULOWANO, '') <> 'T' AND COALESCE(S.ANULOWANO, '') <> 'T'"); break;
        case 2: w.Add("(O.ANULOWANO = 'T' OR S.ANULOWANO = 'T')"); break;
        default: break;
        }
        // The event table keeps its main key as text, so the stay key is cast before comparing. 1
        // wants stays with an event, 2 those without, other numbers do not filter.
        if (!o.Vovarevared) {
            const std::string zdarzenie = "EXISTS (SELECT 1 FROM ZDARZENIA_MEDYCZNE ZM WHERE ZM.GLOWNY_TYP = 'RSP' "
                                          "AND ZM.GLOWNY_KLUCZ = CAST(O.POBYT AS VARCHAR(25)))";
            switch (f.IntOf("ZDM")) {
            case 1: w.Add(zdarzenie); break;
            case 2: w.Add("NOT " + zdarzenie); break;
            default: break;
            }
        }
    }
    // The stay record is joined every time, because the book-number search and several filters
    // name S. It is a left join by key, so it neither drops nor doubles ward rows.
    z.sql = Sklej(std::string(kKolumnyOddzialu) + kRekordPobytu, w.where,
                  Kolejnosc(f.TextOf("RuchOddzialuOrder"), "P.NAZWISKO, P.IMIE, O.PRZ_DATA"));
    z.params = w.params;
    Zachowaj(z, f);
    return z;
}

// --- the module's verbs -----------------------------------------------------

OpcjeWykazowSzpitala TdmRuchSzpitalny::OpcjeWykazow()
{
    // Read once and kept for as long as the module object lives, so a column added to POBYTY later
    // appears only with a new object. The system table pads its names with blanks, hence the Trim.
    if (kolumnyPobytow_.empty()) {
        query_.Close();
        query_.QuickExecSQL("SELECT RDB$FIELD_NAME AS NAZWA FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = "
                            "'POBYTY' ORDER BY RDB$FIELD_POSITION",
                            {}, {});
        for (query_.First(); !query_.Eof(); query_.Next())
            kolumnyPobytow_.push_back(Trim(query_.FieldByName("NAZWA").AsString()));
        // The query dataset is shared with the module's other work, so it is closed again as soon
        // as the names are copied.
        query_.Close();
    }
    OpcjeWykazowSzpitala o;
    o.KolumnyPobytow = kolumnyPobytow_;
    o.Vovarevared = context_.Vovarevared;
    // Cut to the whole day, so that "today" does not move with the time at which a list is opened.
    o.Dzis = DateOf(context_.Dzis ? context_.Dzis() : Now());
    return o;
}

void TdmRuchSzpitalny::OtworzWykaz(TQelClientDataSet& ds, const ZapytanieWykazuSzpitala& z)
{
    // Old rows go first, so a failure below cannot leave them on view as if they matched the new
    // conditions.
    ds.Close();
    try {
        if (!z.warunek.empty()) {
            // Refusing is the only honest answer here: opened without its saved condition, the
            // list would show more rows than the user asked for.
            if (!context_.OpenWithCondition)
                FunkcjaNiedostepna(ds.Name + " z zapisanym warunkiem");
            // The runner gets the statement, its own values and the condition with its parameter
            // lines apart from each other, and opens the dataset itself.
            context_.OpenWithCondition(ds, z.sql, z.params, z.warunek, z.parametry);
            return;
        }
        ds.QuickExecSQL(z.sql, {}, z.params);
    } catch (...) {
        // An opening that failed halfway may have left the dataset open; it is closed and the same
        // exception goes on to the caller.
        ds.Close();
        throw;
    }
}

void TdmRuchSzpitalny::WykazRuchuSzpitalnegoOtworz(const std::string& AWar, const std::string& AOrder)
{
    OtworzWykaz(WykazRuchuSzpitalnego, WykazRuchuSzpitalnegoSQL(AWar, AOrder));
}

void TdmRuchSzpitalny::WykazRuchuSzpitalnegoOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    // Closed before the statement is built: a refused order throws during the building, before
    // OtworzWykaz gets to its own Close.
    WykazRuchuSzpitalnego.Close();
    OtworzWykaz(WykazRuchuSzpitalnego, WykazRuchuSzpitalnegoSQL(AOpenDataObject, OpcjeWykazow()));
}

void TdmRuchSzpitalny::WykazRuchuSzpitalnegoWyczysc() { WykazRuchuSzpitalnego.Close(); }

void TdmRuchSzpitalny::SzukanieOddzialowe()
{
    // The field kinds below apply from the next opening, so the list must not be open while they
    // change.
    WykazRuchuOddzialowego.Close();
    for (const char* pole : {"KsiegaOddzialu", "KsiegaSzpitala"})
        WykazRuchuOddzialowego.FieldDefByName(pole).Kind = TFieldKind::fkInternalCalc;
    WykazRuchuOddzialowego.QelDataSetCustomState().WriteAsBoolean("CALCULATE", "SZUKANIEODDZIALOWE", true);
}

void TdmRuchSzpitalny::WykazRuchuOddzialowegoOtworz(const std::string& AWar, const std::string& AOrder)
{
    OtworzWykaz(WykazRuchuOddzialowego, WykazRuchuOddzialowegoSQL(AWar, AOrder));
}

void TdmRuchSzpitalny::WykazRuchuOddzialowegoOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    // Building the statement can throw on a refused order or a bad key, so the old rows are closed
    // before it starts.
    WykazRuchuOddzialowego.Close();
    const ZapytanieWykazuSzpitala z = WykazRuchuOddzialowegoSQL(AOpenDataObject, OpcjeWykazow());
    // Written before the opening, as the rows' calculated fields may be worked out while it runs.
    // It is written when false too, so that an earlier search's value does not linger.
    WykazRuchuOddzialowego.QelDataSetCustomState().WriteAsBoolean("CALCULATE", "BLEDYZNFZ", z.bledyZNFZ);
    OtworzWykaz(WykazRuchuOddzialowego, z);
}

void TdmRuchSzpitalny::WykazRuchuOddzialowegoWyczysc() { WykazRuchuOddzialowego.Close(); }

// --- procedures of the admission room and of the wards ----------------------

namespace {

// The patient's entitlement columns are named apart from the stay's own of
// the same names (the saved-condition runner reads the list as a derived
// table, which takes every name once).
const char* const kPacjentIOsoba =
    "SELECT P.NAZWISKO, P.IMIE, P.DRUGIEIMIE, P.PESEL, P.PLEC, P.DATAURODZENIA, P.ADRMIEJSCOWOSC, P.ADRULICA, "
    "P.ADRDOM, P.ADRLOKAL, P.UPRAWNIENIE_PO AS PAC_UPRAWNIENIE_PO, P.DOK_PO_NAZWA AS PAC_DOK_PO_NAZWA, "
    "P.DOK_PO_NUMER AS PAC_DOK_PO_NUMER, O.NAZWISKO AS OSOBYNAZWISKO, O.IMIE AS "
    "OSOBYIMIE, O.PESEL AS OSOBYPESEL, O.SYMBOL AS OSOBYSYMBOL, O.SPEC1, O.SPEC2, O.GRUPASPEC, O.SPECJALNOSC, ";
// Has no comma at either end; the statements that use it supply both.
const char* const kProcedura =
    "PR.MKPM, PR.SYMBOL AS SYMBOLHISTORII, PR.NAZWA AS NAZWAHISTORII, PR.PUNKTY, PR.CENA";

// The period of a range: from the start day to the day after the end day.
void OkresZakresu(Warunki& w, const std::string& kolumna, const TQelOpenDataObject& f)
{
    // Binds the two date fields of the ward conditions to whichever column the chosen range stands
    // for.
    w.Okres(kolumna, f.DateTimeOf("RuchOddzialuPoczatek"), f.DateTimeOf("RuchOddzialuKoniec"));
}

} // namespace

ZapytanieWykazuSzpitala ProceduryIzbySQL(const TQelOpenDataObject& f)
{
    ZapytanieWykazuSzpitala z;
    Warunki w;
    std::string order;
    if (UpperCase(Trim(f.State())) == "PACJENCIIZBYPRZYJEC") {
        // One stay kind for 1 to 4; any other number takes all four kinds, and no further one.
        switch (f.IntOf("ZakresPobytowIzby")) {
        case 1: w.Add("B.RODZAJ = 'I'"); break;
        case 2: w.Add("B.RODZAJ = 'S'"); break;
        case 3: w.Add("B.RODZAJ = 'D'"); break;
        case 4: w.Add("B.RODZAJ = 'O'"); break;
        default: w.Add("B.RODZAJ IN ('I', 'S', 'O', 'D')"); break;
        }
        if (const std::int64_t zaklad = f.IntOf("zaklad"); zaklad > 0)
            w.Add("B.ZGL_ZAKLAD = ?", {Variant(zaklad)});
        w.Okres("B.ZGL_DATA", f.DateTimeOf("data_pocz"), f.DateTimeOf("data_kon"));
        // In this state the order is fixed and the Order field is not read.
        order = "B.ZGL_DATA, P.NAZWISKO, P.IMIE, H.DATA";
    } else {
        // Outside the admission room's list the saved condition alone narrows it.
        order = Kolejnosc(f.TextOf("Order"), "H.DATA, H.POBYT");
    }
    // The stay is joined on its reporting unit as well, so only procedures made in that unit are
    // listed, not those of the wards. The person is a left join: a procedure without one still
    // appears.
    z.sql = Sklej(std::string(kPacjentIOsoba) +
                      "H.POBYT, H.WIZYTA, H.ZAKLAD, H.DATA, H.PROCEDURA AS PROCEDURAHISTORII, H.ILOSC, "
                      "H.ZESTAW AS ZESTAWHISTORII, H.DANE AS DANEHISTORII, H.UWAGI AS UWAGIHISTORII, "
                      "H.IL_EKSPOZYCJI, H.OPIS_EKSPOZYCJI, " +
                      kProcedura +
                      ", B.* FROM HISTORIA H JOIN PROCEDURY PR ON PR.KLUCZ = H.PROCEDURA JOIN PACJENCI P ON P.KLUCZ = "
                      "H.PACJENT JOIN POBYTY B ON B.KLUCZ = H.POBYT AND B.ZGL_ZAKLAD = H.ZAKLAD LEFT JOIN OSOBY O ON "
                      "O.KLUCZ = H.OSOBA",
                  w.where, order);
    z.params = w.params;
    Zachowaj(z, f);
    return z;
}

ZapytanieWykazuSzpitala ProceduryOddzialuSQL(const TQelOpenDataObject& f)
{
    ZapytanieWykazuSzpitala z;
    Warunki w;
    // Keeps one row for each stay and ward, the one with the highest visit. Procedures are joined
    // by stay, so without this a patient who was on ward 10 in visits 1 and 3 would get each
    // procedure twice for that ward.
    w.Add("R.WIZYTA = (SELECT MAX(R2.WIZYTA) FROM RUCHODDZIALOWY R2 WHERE R2.POBYT = R.POBYT AND R2.ZAKLAD = "
          "R.ZAKLAD)");
    if (const std::int64_t zaklad = f.IntOf("RuchOddzialuZaklad"); zaklad > 0)
        w.Add("R.ZAKLAD = ?", {Variant(zaklad)});
    if (const std::string typ = Trim(f.TextOf("TypPobytuSzpitalnego")); !typ.empty())
        w.Add("B.TYPWIZYTY = CAST(? AS VARCHAR(100))", {Variant(typ)});
    // The switch decides which field holds the range; the numbers mean the same in both.
    const std::int64_t zakres =
        f.BoolOf("ZakresRozszerzony") ? f.IntOf("RuchOddzialuZakresRozszerzony") : f.IntOf("RuchOddzialuZakres");
    switch (zakres) {
    case 1: OkresZakresu(w, "R.PRZ_DATA", f); break;
    case 2: OkresZakresu(w, "R.WYP_DATA", f); break;
    case 3: OkresZakresu(w, "H.DATA", f); break;
    default: w.Add("R.STAN = 'O'"); break;
    }
    if (const std::string typ = Trim(f.TextOf("TypProcedury")); !typ.empty())
        w.Add("PR.TYP = CAST(? AS VARCHAR(100))", {Variant(typ)});
    // One person is looked for in six roles, so the key is passed six times. The round brackets of
    // the vector matter: they mean six copies, where braces would make a list of two values.
    if (const std::int64_t osoba = f.IntOf("AsystaOperacji"); osoba > 0)
        w.Add("(H.ZO_ASYSTA1 = ? OR H.ZO_ASYSTA2 = ? OR H.ZO_ANESTEZJOLOG = ? OR H.ZO_PIELEGNIARKA = ? OR "
              "H.ZO_PIELEGNIARKA1 = ? OR H.ZO_PIELEGNIARKAA = ?)",
              std::vector<Variant>(6, Variant(osoba)));
    if (const std::int64_t procedura = f.IntOf("Procedura"); procedura > 0)
        w.Add("H.PROCEDURA = ?", {Variant(procedura)});
    if (const std::int64_t wykonawca = f.IntOf("Wykonawca"); wykonawca > 0)
        w.Add("H.OSOBA = ?", {Variant(wykonawca)});
    // Three levels can be cancelled: the procedure, the ward row and the stay record. Case 1 wants
    // none of them cancelled, case 2 at least one.
    switch (f.IntOf("WskaznikAnulowania")) {
    case 1:
        w.Add("COALESCE(H.ANULOWANO, '') <> 'T' AND COALESCE(R.ANULOWANO, '') <> 'T' AND COALESCE(S.ANULOWANO, '') "
              "<> 'T'");
        break;
    case 2: w.Add("(H.ANULOWANO = 'T' OR R.ANULOWANO = 'T' OR S.ANULOWANO = 'T')"); break;
    default: break;
    }
    // The stay record is the one with the highest key of its stay, joined left, so a procedure is
    // kept when the stay has no record. H.ZAKLAD is renamed because R.* follows with the ward
    // row's columns.
    z.sql = Sklej(std::string(kPacjentIOsoba) +
                      "H.KLUCZ, H.ZAKLAD AS ZAKLADHISTORII, H.OSOBA AS OSOBAHISTORII, H.DATA, H.DATA_DO, "
                      "H.ZO_ZNIECZ_OD, H.ZO_ZNIECZ_DO, H.PROCEDURA AS PROCEDURAHISTORII, H.ILOSC, H.ZESTAW AS "
                      "ZESTAWHISTORII, H.DANE AS DANEHISTORII, H.UWAGI AS UWAGIHISTORII, H.IL_EKSPOZYCJI, "
                      "H.OPIS_EKSPOZYCJI, H.GLOWNA, H.ZO_ASYSTA1, H.ZO_ASYSTA2, H.ZO_PIELEGNIARKA, "
                      "H.ZO_PIELEGNIARKA1, H.ZO_PIELEGNIARKAA, H.ZO_ANESTEZJOLOG, H.ZO_ZNIECZ_RODZ, "
                      "H.ZO_CHOROBAZAS1, H.ZO_CHOROBAZAS2, H.ZO_CHOROBAZAS3, H.ZO_ROZPOZNANIE, H.ZO_ZNIECZ_OPIS, "
                      "PR.TYP, " +
                      kProcedura +
                      ", R.*, B.DOK_UBEZP_TYP_INSTYTUCJI, B.DOK_UBEZP_ODDZIAL_NFZ, B.SKR_FIRMA FROM HISTORIA H JOIN "
                      "PROCEDURY PR ON PR.KLUCZ = H.PROCEDURA JOIN PACJENCI P ON P.KLUCZ = H.PACJENT JOIN "
                      "RUCHODDZIALOWY R ON R.POBYT = H.POBYT LEFT JOIN DANERUCHUSZPITALNEGO S ON S.KLUCZ = (SELECT "
                      "MAX(S2.KLUCZ) FROM DANERUCHUSZPITALNEGO S2 WHERE S2.POBYT = H.POBYT) JOIN POBYTY B ON B.KLUCZ "
                      "= H.POBYT LEFT JOIN OSOBY O ON O.KLUCZ = H.OSOBA",
                  w.where, Kolejnosc(f.TextOf("Order"), "H.DATA, H.POBYT"));
    z.params = w.params;
    Zachowaj(z, f);
    return z;
}

void TdmRuchSzpitalny::ProceduryIzbyOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    OtworzWykaz(ProceduryIzby, ProceduryIzbySQL(AOpenDataObject));
}

void TdmRuchSzpitalny::ProceduryOddzialuOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    OtworzWykaz(ProceduryOddzialu, ProceduryOddzialuSQL(AOpenDataObject));
}

// --- the wards' NFZ services and drugs --------------------------------------

namespace {

const char* const kPacjent = "SELECT P.NAZWISKO, P.IMIE, P.DRUGIEIMIE, P.PESEL, P.PLEC, P.DATAURODZENIA, "
                             "P.ADRMIEJSCOWOSC, P.ADRULICA, P.ADRDOM, P.ADRLOKAL, ";
// Leads with a comma, as it always follows a select list, while kPacjent ends with one to be
// continued.
const char* const kPlatnik = ", B.DOK_UBEZP_TYP_INSTYTUCJI, B.DOK_UBEZP_ODDZIAL_NFZ, B.SKR_FIRMA";

// Ward, stay type and range of the ward lists; range 3 on `data` (the
// services: both their dates, given as "od;do").
void WarunkiOddzialu(Warunki& w, const TQelOpenDataObject& f, const std::string& data)
{
    // The statement that uses these conditions must have the ward row as R and the stay as B. A
    // ward of 0 means all wards.
    if (const std::int64_t zaklad = f.IntOf("RuchOddzialuZaklad"); zaklad > 0)
        w.Add("R.ZAKLAD = ?", {Variant(zaklad)});
    if (const std::string typ = Trim(f.TextOf("TypPobytuSzpitalnego")); !typ.empty())
        w.Add("B.TYPWIZYTY = CAST(? AS VARCHAR(100))", {Variant(typ)});
    const TDateTime pocz = f.DateTimeOf("RuchOddzialuPoczatek"), kon = f.DateTimeOf("RuchOddzialuKoniec");
    switch (f.IntOf("RuchOddzialuZakres")) {
    case 1: w.Okres("R.PRZ_DATA", pocz, kon); break;
    case 2: w.Okres("R.WYP_DATA", pocz, kon); break;
    case 3:
        // "SP" is a marker and not a column: a service has two dates, and it counts when its time
        // touches the period. For days 100 to 110 a service from 95 to 120 is listed. Any other
        // text is used as the one date column to test.
        if (data == "SP") {
            if (pocz != 0)
                w.Add("SP.DATA_DO >= ?", {Dzien(pocz)});
            if (kon != 0)
                w.Add("SP.DATA_OD < ?", {Dzien(kon + 1)});
        } else {
            w.Okres(data, pocz, kon);
        }
        break;
    // Without a known range the list falls back to ward rows with STAN "O", and the dates are
    // ignored.
    default: w.Add("R.STAN = 'O'"); break;
    }
}

} // namespace

ZapytanieWykazuSzpitala SwiadczeniaOddzialuSQL(const TQelOpenDataObject& f)
{
    ZapytanieWykazuSzpitala z;
    Warunki w;
    WarunkiOddzialu(w, f, "SP");
    // Service, ward row and stay record are looked at together; a stay without a record counts as
    // not cancelled.
    switch (f.IntOf("WskaznikAnulowania")) {
    case 1:
        w.Add("COALESCE(SP.ANULOWANO, '') <> 'T' AND COALESCE(R.ANULOWANO, '') <> 'T' AND COALESCE(DS.ANULOWANO, "
              "'') <> 'T'");
        break;
    case 2: w.Add("(SP.ANULOWANO = 'T' OR R.ANULOWANO = 'T' OR DS.ANULOWANO = 'T')"); break;
    default: break;
    }
    // The service's name comes from the active point entry for the year of DATA_DO with the
    // highest package: of packages 3 and 5 it is 5. Taking just one package keeps the service from
    // being repeated, and so from being summed twice. The left join keeps services that have no
    // such entry, with an empty name.
    z.sql = Sklej(std::string(kPacjent) +
                      "S.SYMBOL, PS.NAZWA AS NAZWASWIADCZENIA, PK.KOD_PROD, PK.NAZWA_PROD, SP.SWIADCZENIE, SP.PUNKTY, "
                      "SP.ILOSC, SP.ILOSC_ROZL, SP.WSPOLCZYNNIK, SP.PUNKTY * SP.ILOSC AS SUMAPUNKTOW, SP.PUNKTY * "
                      "SP.ILOSC_ROZL AS SUMAPUNKTOW_ROZL, R.*" +
                      kPlatnik +
                      " FROM RUCHODDZIALOWY R LEFT JOIN DANERUCHUSZPITALNEGO DS ON DS.KLUCZ = (SELECT MAX(D2.KLUCZ) "
                      "FROM DANERUCHUSZPITALNEGO D2 WHERE D2.POBYT = R.POBYT) JOIN PACJENCI P ON P.KLUCZ = R.PACJENT "
                      "JOIN SWIADCZENIA_PACJENTA SP ON SP.POBYT = R.POBYT AND SP.PACJENT = R.PACJENT AND SP.WIZYTA = "
                      "R.WIZYTA AND SP.ZAKLAD = R.ZAKLAD JOIN SWIADCZENIA S ON S.KLUCZ = SP.SWIADCZENIE JOIN "
                      "PRODUKTY_KONTRAKTU PK ON PK.KLUCZ = SP.PRODUKT JOIN POBYTY B ON B.KLUCZ = R.POBYT LEFT JOIN "
                      "PUNKTY_SWIADCZEN PS ON PS.SWIADCZENIE = SP.SWIADCZENIE AND PS.STATUS_AKT = 'A' AND PS.ROK = "
                      "EXTRACT(YEAR FROM SP.DATA_DO) AND PS.ID_PAKIETU = (SELECT MAX(PS2.ID_PAKIETU) FROM "
                      "PUNKTY_SWIADCZEN PS2 WHERE PS2.SWIADCZENIE = SP.SWIADCZENIE AND PS2.STATUS_AKT = 'A' AND "
                      "PS2.ROK = EXTRACT(YEAR FROM SP.DATA_DO))",
                  w.where, Kolejnosc(f.TextOf("Order"), "R.POBYT"));
    z.params = w.params;
    Zachowaj(z, f);
    return z;
}

ZapytanieWykazuSzpitala LekiOddzialuSQL(const TQelOpenDataObject& f)
{
    ZapytanieWykazuSzpitala z;
    Warunki w;
    // Needed because HISTORIA is joined by stay alone: two rows of the same stay on one ward would
    // list, and count, each drug twice.
    w.Add("R.WIZYTA = (SELECT MAX(R2.WIZYTA) FROM RUCHODDZIALOWY R2 WHERE R2.POBYT = R.POBYT AND R2.ZAKLAD = "
          "R.ZAKLAD)");
    // Added after the visit condition, which has no placeholder, so the values still start with
    // those of these conditions. Range 3 goes by the date of the history entry.
    WarunkiOddzialu(w, f, "H.DATA");
    // One row is one stock item of a history entry, so an entry with two items gives two rows and
    // an entry without items none. WskaznikAnulowania is not read for this list.
    z.sql = Sklej(std::string(kPacjent) +
                      "M.PRODUKT, D.NAZWA_HANDLOWA, D.OPIS, D.POSTAC, D.JM_EWID, I.JM, I.GRUPA, D.DAWKA, PO.ILOSC, "
                      "PO.ILOSC_DAWEK, PO.ZUZYCIE, PO.DAWKA AS PODANO, PO.WARTOSC, H.ZAKLAD AS H_ZAKLAD, H.PROCEDURA, "
                      "H.APTECZKA, H.ZO_ZNIECZ_RODZ, R.*" +
                      kPlatnik +
                      " FROM RUCHODDZIALOWY R JOIN PACJENCI P ON P.KLUCZ = R.PACJENT JOIN HISTORIA H ON H.POBYT = "
                      "R.POBYT JOIN POBYTY B ON B.KLUCZ = R.POBYT JOIN POZYCJAOBROTU PO ON PO.HISTORIA = H.KLUCZ JOIN "
                      "WMAGAZYNIE M ON M.KLUCZ = PO.WMAGAZYNIE JOIN PRODUKTY D ON D.KLUCZ = M.PRODUKT JOIN INDEKS I ON "
                      "I.KLUCZ = M.MATERIAL",
                  w.where, Kolejnosc(f.TextOf("Order"), "R.POBYT"));
    z.params = w.params;
    Zachowaj(z, f);
    return z;
}

void TdmRuchSzpitalny::SwiadczeniaOddzialuOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    OtworzWykaz(SwiadczeniaOddzialu, SwiadczeniaOddzialuSQL(AOpenDataObject));
}

void TdmRuchSzpitalny::LekiOddzialuOtworz(const TQelOpenDataObject& AOpenDataObject)
{
    OtworzWykaz(LekiOddzialu, LekiOddzialuSQL(AOpenDataObject));
}

} // namespace qel
