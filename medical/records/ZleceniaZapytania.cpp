// The statements of the order views. Every term is a fixed text with "?"
// placeholders; the values go into the parameter list in the same order.
#include "ZleceniaZapytania.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "RegisterSupport.h"

#include <map>

namespace qel {

namespace {

// DateOf drops the time of day, so a bound given as 10 May 14:30 becomes 10 May 00:00 and covers
// that day from midnight.
Variant DayStart(TDateTime d) { return Variant::FromDateTime(DateOf(d)); }
// The exclusive upper bound of a day. Compared with "<", it takes in times up to the last moment
// of day d, which "<=" against the start of d would cut off.
Variant NextDay(TDateTime d) { return Variant::FromDateTime(DateOf(d) + 1); }

// Reads the filter object; a key or date field holding text that is not a
// number or a date is refused before any statement is built.
class Filtr {
public:
    // Only a reference is kept, so the filter object has to outlive the reader. Both builders
    // satisfy this by creating the reader as a local of the call that receives the object.
    explicit Filtr(const TQelOpenDataObject& o) : o_(o) {}

    // Texts need no check: the object's own reader.
    std::string TextOf(const char* name) const { return o_.TextOf(name); }
    // A missing field, a null and a blank text all give 0, which the builders mostly read as "no
    // filter" through their "> 0" tests. Text that is not a number throws with the field's name,
    // so a typing error cannot silently widen the list.
    std::int64_t Int(const char* name) const
    {
        const TQelOpenDataField* f = o_.FindField(name);
        if (!f || f->Value().IsNull())
            return 0;
        const Variant& v = f->Value();
        if (v.Kind() == VariantKind::Text && Trim(v.AsString()).empty())
            return 0;
        std::int64_t out = 0;
        // A date-time value is refused before the conversion is tried, so a date put into a key
        // field cannot pass as its day number.
        if (v.Kind() == VariantKind::DateTime || !v.TryAsInteger(out))
            throw Error("Niepoprawna wartość liczbowa w polu " + std::string(name) + ": " + v.AsString());
        return out;
    }
    // Returns 0 for a missing, null or blank field; callers that use Okres treat that as an open
    // bound. A real date-time passes unchanged, time included, because DayStart and NextDay cut
    // the time later.
    TDateTime Date(const char* name) const
    {
        const TQelOpenDataField* f = o_.FindField(name);
        if (!f || f->Value().IsNull())
            return 0;
        const Variant& v = f->Value();
        if (v.Kind() == VariantKind::DateTime)
            return v.AsDateTime();
        if (v.Kind() == VariantKind::Text) {
            const std::string t = Trim(v.AsString());
            if (t.empty())
                return 0;
            int y = 0, m = 0, d = 0;
            TDateTime out = 0;
            // The text has to begin with year, month and day and name an existing day:
            // "2024-02-30" matches the pattern but fails TryEncodeDate and ends in the error
            // below. The value returned comes from the variant's own conversion, so the three
            // numbers serve just as the check.
            if (std::sscanf(t.c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3 && TryEncodeDate(y, m, d, out))
                return v.AsDateTime();
            throw Error("Niepoprawna data w polu " + std::string(name) + ": " + t);
        }
        throw Error("Niepoprawna data w polu " + std::string(name) + ": " + v.AsString());
    }
    // A missing or null field counts as false, so a form that does not know a switch leaves it
    // off.
    bool Flag(const char* name) const
    {
        const TQelOpenDataField* f = o_.FindField(name);
        return f && !f->Value().IsNull() && f->AsBoolean();
    }

private:
    const TQelOpenDataObject& o_;
};

// A condition under construction: the text and the values of its placeholders. Both grow at the
// end together, which keeps the n-th "?" matched with the n-th value. Code that adds to one side
// alone has to add the other before any further term with placeholders.
struct Warunki {
    std::string where;
    std::vector<Variant> params;

    // For terms without placeholders, or for those whose values the caller puts into params
    // itself. A term whose outermost operator is OR is written with its own parentheses, so that
    // it stays one unit among its neighbours.
    void Add(const std::string& term) { AddCondition(where, term); }
    void Add(const std::string& term, std::initializer_list<Variant> values)
    {
        AddCondition(where, term);
        params.insert(params.end(), values.begin(), values.end());
    }
    // column from the start of day `od` to the end of day `doDnia`; a bound
    // of 0 is left open.
    void Okres(const std::string& column, TDateTime od, TDateTime doDnia)
    {
        // With od = 10 May 08:00 and doDnia = 12 May 09:00 the terms are ">= 10 May 00:00" and "<
        // 13 May 00:00", so the whole of both end days is included. Rows with a NULL in the column
        // drop out as soon as one bound is given.
        if (od > 0)
            Add(column + " >= ?", {DayStart(od)});
        if (doDnia > 0)
            Add(column + " < ?", {NextDay(doDnia)});
    }
    // Unlike Okres, this adds both bounds whatever the value is. A day of 0 is used as a real day
    // and does not switch the filter off, so callers that want an optional day must test it
    // themselves.
    void Dzien(const std::string& column, TDateTime dzien)
    {
        Add(column + " >= ? AND " + column + " < ?", {DayStart(dzien), NextDay(dzien)});
    }
};

// These type lists are pasted into statements as they stand, so they must remain constants that
// name the alias ZL. The shorter list leaves out type L.
const char* const kBGAL = "ZL.TYP IN ('B', 'G', 'A', 'L')";
const char* const kBGA = "ZL.TYP IN ('B', 'G', 'A')";
const char* const kDOWR = "ZL.STAN IN ('D', 'O', 'W', 'R')";

// The NFZ queue choice of the waiting lists; outside the hospital queue the
// paid orders (payer type P) are not queue entries.
void KolejkiNFZ(Warunki& w, std::int64_t kolejki, bool ambulatoryjne)
{
    // COALESCE matters once this term is negated: with a NULL payer type, NOT (NULL = 'P') would
    // be neither true nor false and the order would vanish from the list.
    const char* platne = "COALESCE(ZL.DOK_UBEZP_TYP_INSTYTUCJI, '') = 'P'";
    if (kolejki == 1 || kolejki == 2) {
        // Choice 1 gives 'T' and choice 2 gives 'K'. For the outpatient lists paid orders are
        // taken out here and turn up under choice 3 instead, so an order falls under exactly one
        // of the three choices.
        std::string t = std::string("ZL.W_KOLEJCE = '") + (kolejki == 1 ? "T" : "K") + "'";
        if (ambulatoryjne)
            t += std::string(" AND NOT (") + platne + ")";
        w.Add(t);
    } else if (kolejki == 3) {
        // The complement of the first two choices: no queue mark of T or K or, for the outpatient
        // lists, a paid order whatever its mark. A choice outside 1 to 3 adds no term.
        const std::string poza = "COALESCE(ZL.W_KOLEJCE, '') NOT IN ('T', 'K')";
        w.Add(ambulatoryjne ? "(" + poza + " OR " + platne + ")" : poza);
    }
}

// The term of an order due today: alias Z of table ZLECENIA.
std::string NieWykonywaneLubWDniu(const std::string& z)
{
    // The text holds exactly one placeholder, the day being asked about, so each use must supply
    // one value at that position. An order passes if it has no interval, if it has no HISTORIA row
    // yet, or if its latest row lies CO_DNI days before the day. With CO_DNI = 3 and the last row
    // on 7 May, the term holds for 10 May.
    return "(COALESCE(" + z + ".CO_DNI, 0) = 0 OR NOT EXISTS (SELECT 1 FROM HISTORIA H WHERE H.ZLECENIE = " + z +
           ".KLUCZ) OR (SELECT CAST(MAX(H.DATA) AS DATE) FROM HISTORIA H WHERE H.ZLECENIE = " + z +
           ".KLUCZ) = DATEADD(DAY, -" + z + ".CO_DNI, CAST(? AS DATE)))";
}

// True while the order's stay has a movement record in state 'O'. EXISTS is used instead of a join
// so that several movement records do not repeat the order.
const char* const kNaOddziale =
    "EXISTS (SELECT 1 FROM DANERUCHUSZPITALNEGO DR WHERE DR.POBYT = ZL.POBYT AND DR.STAN = 'O')";

std::string Zloz(const std::string& select, const Warunki& w, const std::string& order)
{
    // The order text is appended as it stands and cannot be a parameter, so it must be a constant
    // or come from the checked column maps. An empty condition leaves out the word WHERE, which
    // would otherwise be a syntax error.
    return select + (w.where.empty() ? std::string() : " WHERE " + w.where) + " ORDER BY " + order;
}

} // namespace

// The object's state, trimmed and in upper case, picks the rules; each branch collects terms in w
// and finishes with Zloz. When the state is unknown, or a needed patient key is absent, q comes
// back without a statement, and the caller has to expect that.
ZapytanieZlecen ZapytanieZlecenKontekstu(const TQelOpenDataObject& obiekt, bool AUwzgledniajNaDzisiaj,
                                         const std::string& ASkrRoot, const std::string& ASkrExtension,
                                         TDateTime dzis)
{
    const Filtr f(obiekt);
    const std::string state = UpperCase(Trim(obiekt.State()));
    const TDateTime today = DateOf(dzis);
    // The referral's root and extension form one identifier, so the referral term is used only
    // when both are given. Each use of skrTerm needs two values, root first.
    const bool skr = !Trim(ASkrRoot).empty() && !Trim(ASkrExtension).empty();
    const std::string skrTerm = "(ZL.SKR_ROOT = ? AND ZL.SKR_EXTENSION = ?)";
    const std::string select = "SELECT ZL.* FROM ZLECENIA ZL";
    Warunki w;
    ZapytanieZlecen q;

    if (state == "REJESTRACJAPRZYCHODNI") {
        const std::int64_t pacjent = f.Int("Pacjent");
        const std::int64_t pobyt = f.Int("Pobyt");
        const std::int64_t warunek = f.Int("WarunkiZlecenRejestracji");
        // A booking portal's placeholder patient (a negative key) has his
        // orders too: the desk attaches the real patient to them.
        if (pacjent == 0)
            return q;
        w.Add("ZL.PACJENT = ?", {Variant(pacjent)});
        // The booking lists reach back 30 days: on 10 May they begin with 10 April 00:00.
        const Variant miesiac = DayStart(today - 30);
        if (warunek > 3) {
            w.Add("ZL.TYP = 'T' AND ZL.STAN IN ('O', 'W')");
        } else if (warunek == 0) {
            // The default view keeps three groups: orders of the current stay if there is one,
            // orders not in state 'W' from the last 30 days on, and state 'E' orders of any date.
            // COALESCE lets an order with a NULL state pass the "not W" test.
            w.Add(kBGAL);
            if (pobyt > 0)
                w.Add("(ZL.POBYT = ? OR (COALESCE(ZL.STAN, '') <> 'W' AND ZL.NA_KIEDY >= ?) OR ZL.STAN = 'E')",
                      {Variant(pobyt), miesiac});
            else
                w.Add("((COALESCE(ZL.STAN, '') <> 'W' AND ZL.NA_KIEDY >= ?) OR ZL.STAN = 'E')", {miesiac});
        } else if (warunek == 1) {
            // Conditions 1 and 2 split the 'D' orders at midnight today: a booking for 08:00 this
            // morning still belongs to 1, even when it is already noon.
            w.Add(std::string(kBGAL) + " AND ZL.STAN = 'D' AND ZL.NA_KIEDY >= ?", {DayStart(today)});
        } else if (warunek == 2) {
            w.Add(std::string(kBGAL) + " AND ZL.STAN = 'D' AND ZL.NA_KIEDY < ?", {DayStart(today)});
        } else if (warunek == 3) {
            w.Add(std::string(kBGAL) + " AND ZL.STAN = 'E'");
        }
        q.sql = Zloz(select, w, "ZL.DATA, ZL.NA_KIEDY, ZL.KLUCZ");
        q.params = w.params;
        return q;
    }

    if (state == "LISTYOCZEKUJACYCH") {
        // The "S" list is bound to one admission room through WYK_ZAKLAD. This decides below which
        // unit column the ordinary unit filter may use, and which queue rule applies.
        const bool szpitalna = f.TextOf("TypListyOczekujacych") == "S";
        if (szpitalna)
            w.Add("ZL.TYP = 'C' AND ZL.WYK_ZAKLAD = ?", {Variant(f.Int("IzbaPrzyjecOczekujacych"))});
        else
            w.Add(kBGA);
        const std::int64_t pacjent = f.Int("PacjentOczekujacych");
        // Read every field first so that bad input is refused whatever is given.
        const TDateTime od = f.Date("DataOdOczekujacych"), doDnia = f.Date("DataDoOczekujacych");
        const std::string stan = f.TextOf("StanZlecOczekujacych");
        const std::int64_t zaklad = f.Int("ZakladOczekujacych"), osoba = f.Int("OsobaOczekujacych");
        const std::int64_t kategoria = f.Int("KolejkiNFZKategoria"), kolejki = f.Int("KolejkiNFZ");
        // A chosen patient replaces all the filters in the other branch: his orders of the list's
        // type are shown whatever their date, state, unit or queue.
        if (pacjent > 0) {
            w.Add("ZL.PACJENT = ?", {Variant(pacjent)});
        } else {
            w.Okres("ZL.NA_KIEDY", od, doDnia);
            if (!stan.empty())
                w.Add("ZL.STAN = ?", {Variant(stan)});
            // In the "S" list WYK_ZAKLAD already holds the admission room, so a second test on
            // that column would leave nothing; the chosen unit is therefore compared with the
            // ordering unit.
            if (zaklad > 0)
                w.Add(szpitalna ? "ZL.ZLC_ZAKLAD = ?" : "ZL.WYK_ZAKLAD = ?", {Variant(zaklad)});
            if (osoba > 0)
                w.Add("ZL.DO_KOGO = ?", {Variant(osoba)});
            // The category is compared as text, "1" or "2", so the number is converted before it
            // becomes a parameter. Other values mean no restriction.
            if (kategoria == 1 || kategoria == 2)
                w.Add("ZL.PRZYPADEK = ?", {Variant(std::to_string(kategoria))});
            KolejkiNFZ(w, kolejki, !szpitalna);
        }
        q.sql = Zloz(select, w, "ZL.NA_KIEDY, ZL.DATA, ZL.KLUCZ");
        q.params = w.params;
        return q;
    }

    // These fields are read before the remaining states are told apart, so a malformed number or
    // date among them is refused even by a state that does not use it.
    const std::int64_t pacjent = f.Int("Pacjent");
    const std::int64_t pobyt = f.Int("Pobyt");
    const std::int64_t warunek = f.Int("WarunkiZlecenDozodoru");
    const bool tylko = f.Flag("TylkoZleceniaBiezacegoDozodoru");
    const TDateTime przyjecie = f.Date("DataPrzyjecia");
    const TDateTime od = f.Date("DataOdZlecenDozodoru"), doDnia = f.Date("DataDoZlecenDozodoru");

    if (state == "ZABIEGOWODIAGNOSTYCZNY") {
        const std::int64_t wizyta = f.Int("Wizyta");
        const std::int64_t dozodor = f.Int("Dozodor");
        // Here a negative patient key gives no statement, unlike the registration list above,
        // which stops only at 0.
        if (pacjent <= 0)
            return q;
        w.Add("ZL.PACJENT = ?", {Variant(pacjent)});
        // A unit sees the orders addressed to it and, when a referral identifier is known, also
        // the order with that referral even if it names another unit. The inner parentheses of
        // skrTerm keep the root and extension together inside the OR.
        if (dozodor > 0) {
            if (skr)
                w.Add("(ZL.WYK_ZAKLAD = ? OR " + skrTerm + ")",
                      {Variant(dozodor), Variant(Trim(ASkrRoot)), Variant(Trim(ASkrExtension))});
            else
                w.Add("ZL.WYK_ZAKLAD = ?", {Variant(dozodor)});
            // Narrows the list further to orders that the unit itself keeps or issued; the one key
            // is passed twice because each "?" takes its own value.
            if (tylko)
                w.Add("(ZL.ZAKLAD = ? OR ZL.ZLC_ZAKLAD = ?)", {Variant(dozodor), Variant(dozodor)});
        }
        if (warunek == 1) {
            // When DataPrzyjecia is missing the bound is day 0 of the date-time scale and is still
            // sent, not left out as Okres would do. Orders with a NULL NA_KIEDY therefore fail
            // this test either way.
            w.Add("ZL.STAN = 'D' AND ZL.NA_KIEDY >= ?", {DayStart(przyjecie)});
        } else if (warunek == 2) {
            w.Add("ZL.STAN IN ('D', 'W')");
            w.Okres("ZL.DATA", od, doDnia);
        } else if (warunek == 0 && pobyt <= 0) {
            w.Add("ZL.STAN IN ('D', 'W') AND ZL.NA_KIEDY >= ?", {DayStart(przyjecie)});
        } else if (warunek == 0) {
            // The stay's own orders and the referral's order are taken in any state and from any
            // date; the state and date limits apply just to the patient's other orders. The values
            // follow the text: stay, root, extension, admission day.
            if (skr)
                w.Add("(ZL.POBYT = ? OR " + skrTerm + " OR (ZL.STAN IN ('D', 'W') AND ZL.NA_KIEDY >= ?))",
                      {Variant(pobyt), Variant(Trim(ASkrRoot)), Variant(Trim(ASkrExtension)), DayStart(przyjecie)});
            else
                w.Add("(ZL.POBYT = ? OR (ZL.STAN IN ('D', 'W') AND ZL.NA_KIEDY >= ?))",
                      {Variant(pobyt), DayStart(przyjecie)});
            // Orders of another visit are hidden, but those without a visit (NULL or 0) stay in
            // view. The same rule is repeated for the doctor and ward lists in wizytaTerm, and the
            // two should change together.
            if (wizyta > 0 && tylko && dozodor > 0)
                w.Add("(ZL.WIZYTA = ? OR COALESCE(ZL.WIZYTA, 0) = 0)", {Variant(wizyta)});
        }
        q.sql = Zloz(select, w, "ZL.DATA, ZL.KLUCZ");
        q.params = w.params;
        return q;
    }

    // Maps each remaining state to the field that holds its unit. The map is also the list of
    // accepted states: one that is not in it ends below without a statement, so a new state needs
    // an entry here first.
    static const std::map<std::string, const char*> units = {{"DOZODORLEKARSKI", "Dozodor"},
                                                             {"IZBAPRZYJEC", "IzbaPrzyjec"},
                                                             {"ODDZIAL", "OddzialSzpitala"},
                                                             {"PIELEGNIARKA", "OddzialSzpitala"},
                                                             {"ZLECENIASZPITALNE", "OddzialSzpitala"}};
    const auto unitField = units.find(state);
    if (unitField == units.end())
        return q;
    const bool szpitalne = state == "ZLECENIASZPITALNE";
    const bool oddzialowe = state == "ODDZIAL" || state == "PIELEGNIARKA" || szpitalne;
    const std::int64_t zaklad = f.Int(unitField->second);
    // The admission room's visit is not read, so the visit term cannot apply there.
    const std::int64_t wizyta = state == "IZBAPRZYJEC" ? 0 : f.Int("Wizyta");
    const std::int64_t rodzaj = f.Int("RodzajZlecenDozodoru");
    const std::int64_t podTypDod = f.Int("PodTypDod");
    const std::int64_t waznosc = f.Int("WaznoscZlecenia");
    const std::int64_t stanRealizacji = f.Int("StanRealizacjiZlecenia");
    const std::int64_t wykZaklad = f.Int("ZleceniaWyk_zaklad");
    // Only the hospital order list may run without a patient; it then spans patients and gets
    // their names from a join further down.
    if (pacjent <= 0 && !szpitalne)
        return q;
    if (pacjent > 0)
        w.Add("ZL.PACJENT = ?", {Variant(pacjent)});
    // The kind of order limits TYP. A value outside 0 to 7 adds no term and leaves all types in
    // the list.
    switch (rodzaj) {
    case 0: w.Add("ZL.TYP IN ('B', 'L', 'G', 'A', 'S', 'T', 'P', 'J')"); break;
    case 1: w.Add("ZL.TYP = 'B'"); break;
    case 2: w.Add("ZL.TYP = 'L'"); break;
    case 3: w.Add("ZL.TYP = 'G'"); break;
    case 4: w.Add("ZL.TYP = 'A'"); break;
    // Type 'J' is listed together with 'S' outside the wards only; the ward states ask for 'S'
    // alone.
    case 5: w.Add(oddzialowe ? "ZL.TYP = 'S'" : "ZL.TYP IN ('S', 'J')"); break;
    case 6:
        // The same choice 6 means type 'T' outside the wards and type 'P' on them. There PODTYPDOD
        // picks the subtype, and 0 selects the rows with 0 or NULL, not all subtypes. Choice 7
        // gives 'T' in both places.
        if (!oddzialowe)
            w.Add("ZL.TYP = 'T'");
        else if (podTypDod != 0)
            w.Add("ZL.TYP = 'P' AND ZL.PODTYPDOD = ?", {Variant(podTypDod)});
        else
            w.Add("ZL.TYP = 'P' AND COALESCE(ZL.PODTYPDOD, 0) = 0");
        break;
    case 7: w.Add("ZL.TYP = 'T'"); break;
    default: break;
    }
    if (tylko && zaklad > 0)
        w.Add("(ZL.ZAKLAD = ? OR ZL.ZLC_ZAKLAD = ?)", {Variant(zaklad), Variant(zaklad)});
    // Adds to w at the moment it is called, so its placeholder lands after the terms already
    // present. It is called only from the branches that have a stay, and it needs the "own unit
    // only" switch and a known unit too.
    auto wizytaTerm = [&] {
        if (wizyta > 0 && tylko && zaklad > 0)
            w.Add("(ZL.WIZYTA = ? OR COALESCE(ZL.WIZYTA, 0) = 0)", {Variant(wizyta)});
    };

    if (!szpitalne) {
        if (warunek == 0 && pobyt <= 0) {
            // Without a stay, the admission day is what separates current orders from the
            // patient's older ones.
            w.Add(std::string(kDOWR) + " AND ZL.NA_KIEDY >= ?", {DayStart(przyjecie)});
        } else if (warunek == 0) {
            // The nurse's list holds strictly to the stay: neither a referral nor the patient's
            // later orders can bring in rows from outside it. The other states take the stay's
            // orders in any state, plus D, O, W and R orders from the admission day on.
            if (skr && state != "PIELEGNIARKA")
                w.Add("(ZL.POBYT = ? OR " + skrTerm + " OR (" + kDOWR + " AND ZL.NA_KIEDY >= ?))",
                      {Variant(pobyt), Variant(Trim(ASkrRoot)), Variant(Trim(ASkrExtension)), DayStart(przyjecie)});
            else if (state == "PIELEGNIARKA")
                w.Add("ZL.POBYT = ?", {Variant(pobyt)});
            else
                w.Add("(ZL.POBYT = ? OR (" + std::string(kDOWR) + " AND ZL.NA_KIEDY >= ?))",
                      {Variant(pobyt), DayStart(przyjecie)});
            wizytaTerm();
        } else if (warunek == 1) {
            // State 'W' is left out in this view. With a stay, its orders also pass when NA_KIEDY
            // lies before the admission day.
            if (pobyt > 0)
                w.Add("ZL.STAN IN ('D', 'O', 'R') AND (ZL.NA_KIEDY >= ? OR ZL.POBYT = ?)",
                      {DayStart(przyjecie), Variant(pobyt)});
            else
                w.Add("ZL.STAN IN ('D', 'O', 'R') AND ZL.NA_KIEDY >= ?", {DayStart(przyjecie)});
        } else if (warunek == 2) {
            // This period is tested on DATA, while the views around it test NA_KIEDY.
            w.Add(kDOWR);
            w.Okres("ZL.DATA", od, doDnia);
        } else if (warunek == 3 && AUwzgledniajNaDzisiaj) {
            // Due today, by four alternatives: orders not of kind 'S' booked for today; 'S' with
            // subkind 'D'; 'S' with subkind 'B' and an interval of 0 or 1; and other 'S' orders,
            // booked from today on or of subkind 'B', whose history makes them due. The fourth
            // value belongs to the placeholder inside NieWykonywaneLubWDniu, so it has to stay
            // last.
            w.Add("ZL.STAN = 'D' AND ((COALESCE(ZL.RODZAJ, '') <> 'S' AND ZL.NA_KIEDY >= ? AND ZL.NA_KIEDY < ?) OR "
                  "(ZL.RODZAJ = 'S' AND ZL.PODRODZAJ = 'D') OR (ZL.RODZAJ = 'S' AND ZL.PODRODZAJ = 'B' AND "
                  "COALESCE(ZL.CO_DNI, 0) IN (0, 1)) OR (ZL.RODZAJ = 'S' AND (ZL.NA_KIEDY >= ? OR ZL.PODRODZAJ = "
                  "'B') AND " +
                      NieWykonywaneLubWDniu("ZL") + "))",
                  {DayStart(today), NextDay(today), DayStart(today), DayStart(today)});
        } else if (warunek == 3 && pobyt > 0) {
            // Reached for condition 3 when the caller has switched off the "due today" rule: the
            // view then falls back to all orders of the stay.
            w.Add("ZL.POBYT = ?", {Variant(pobyt)});
            wizytaTerm();
        }
    } else {
        // The hospital list numbers its conditions differently from the states above: 0 is the
        // patients now on a ward, 1 a period of DATA, and 2 the orders due today for patients on a
        // ward.
        if (warunek == 0) {
            w.Add(kNaOddziale);
        } else if (warunek == 1) {
            w.Okres("ZL.DATA", od, doDnia);
        } else if (warunek == 2) {
            // The due rule here is joined with AND, so it also applies to the orders not of kind
            // 'S'. The first three values fill the date tests in the text, and the fourth goes to
            // NieWykonywaneLubWDniu.
            w.Add(std::string(kNaOddziale) + " AND ((COALESCE(ZL.RODZAJ, '') <> 'S' AND ZL.NA_KIEDY >= ? AND "
                  "ZL.NA_KIEDY < ?) OR (ZL.RODZAJ = 'S' AND ZL.NA_KIEDY >= ?)) AND " + NieWykonywaneLubWDniu("ZL"),
                  {DayStart(today), NextDay(today), DayStart(today), DayStart(today)});
        }
        // COALESCE makes orders with a NULL kind count as not 'S'; a plain "<>" would lose them
        // from both choices.
        if (waznosc == 1)
            w.Add("COALESCE(ZL.RODZAJ, '') <> 'S'");
        else if (waznosc == 2)
            w.Add("ZL.RODZAJ = 'S'");
        // The choice counts from 1, hence the "- 1": 3 gives stany[2], which is 'W'. The range
        // test before it keeps 0, meaning no choice, and larger values from indexing outside the
        // array.
        static const char* const stany[] = {"D", "O", "W", "R"};
        if (stanRealizacji >= 1 && stanRealizacji <= 4)
            w.Add("ZL.STAN = ?", {Variant(std::string(stany[stanRealizacji - 1]))});
        if (wykZaklad > 0)
            w.Add("ZL.WYK_ZAKLAD = ?", {Variant(wykZaklad)});
        if (pacjent <= 0) {
            // A list across patients needs their names to be readable, so it returns a different
            // select, with PNAZWISKO and PIMIE added. The inner join leaves out orders whose
            // patient has no row in PACJENCI.
            q.sql = Zloz("SELECT ZL.*, P.NAZWISKO AS PNAZWISKO, P.IMIE AS PIMIE FROM ZLECENIA ZL JOIN PACJENCI P ON "
                         "P.KLUCZ = ZL.PACJENT",
                         w, "ZL.DATA, P.NAZWISKO, P.IMIE");
            q.params = w.params;
            return q;
        }
    }
    q.sql = Zloz(select, w, "ZL.DATA, ZL.KLUCZ");
    q.params = w.params;
    return q;
}

// --- order lists ---------------------------------------------------------------

namespace {

// The text is cut off before the patient join, because the kind of that join depends on the state,
// and it ends in a space so that the next piece can follow. The aliases Z, ZO, ZZ, ZF, DK, WO, WZ
// and WF are defined in kWykazJoins and used again in the sort columns, so a rename has to cover
// all of them.
const char* const kWykazSelect =
    "SELECT ZL.*, P.NAZWISKO, P.IMIE, P.PESEL, P.PLEC, P.ADRMIEJSCOWOSC, P.ADRULICA, P.ADRDOM, P.ADRLOKAL, "
    "Z.NAZWA AS NAZWAZAKLADU, ZO.NAZWISKO AS ZLC_OSOBYNAZWISKO, ZO.IMIE AS ZLC_OSOBYIMIE, ZO.PESEL AS "
    "ZLC_OSOBYPESEL, ZO.SYMBOL AS ZLC_OSOBYSYMBOL, ZZ.NAZWA AS ZLC_NAZWAZAKLADU, ZF.NAZWA AS ZLC_NAZWAFIRMY, "
    "DK.NAZWISKO AS DO_OSOBYNAZWISKO, DK.IMIE AS DO_OSOBYIMIE, DK.PESEL AS DO_OSOBYPESEL, DK.SYMBOL AS "
    "DO_OSOBYSYMBOL, WO.NAZWISKO AS WYK_OSOBYNAZWISKO, WO.IMIE AS WYK_OSOBYIMIE, WO.PESEL AS WYK_OSOBYPESEL, "
    "WO.SYMBOL AS WYK_OSOBYSYMBOL, WZ.NAZWA AS WYK_NAZWAZAKLADU, WF.NAZWA AS WYK_NAZWAFIRMY "
    "FROM ZLECENIA ZL ";
// The rest of the joins, after the patient's.
const char* const kWykazJoins =
    "LEFT JOIN ZAKLADY Z ON Z.KLUCZ = ZL.ZAKLAD "
    "LEFT JOIN OSOBY ZO ON ZO.KLUCZ = ZL.ZLC_OSOBA LEFT JOIN ZAKLADY ZZ ON ZZ.KLUCZ = ZL.ZLC_ZAKLAD "
    "LEFT JOIN FIRMY ZF ON ZF.KLUCZ = ZL.ZLC_FIRMA LEFT JOIN OSOBY DK ON DK.KLUCZ = ZL.DO_KOGO "
    "LEFT JOIN OSOBY WO ON WO.KLUCZ = ZL.WYK_OSOBA LEFT JOIN ZAKLADY WZ ON WZ.KLUCZ = ZL.WYK_ZAKLAD "
    "LEFT JOIN FIRMY WF ON WF.KLUCZ = ZL.WYK_FIRMA";

// The patient row is required, except for the ZnanyLekarz bookings
// (patient -1), which hold the booker's name on the order itself.
const char* const kZPacjentem = "(P.KLUCZ IS NOT NULL OR ZL.PACJENT = -1)";

// The names a form may sort by, mapped to the column written into ORDER BY. Keys must be in upper
// case, because KolejnoscZKolumn raises the given words before the lookup. The map is built once,
// on the first call.
const std::map<std::string, std::string>& KolumnySortowania()
{
    static const std::map<std::string, std::string> columns = [] {
        std::map<std::string, std::string> m;
        for (const char* c : {"DATA", "NA_KIEDY", "KLUCZ", "WYK_DATA", "STAN", "TYP", "RODZAJ", "NUMER", "NR_KOLEJKI",
                              "DYZUR", "LP_DYZURU", "PACJENT", "DO_KOGO", "ZAKLAD", "ZLC_ZAKLAD", "WYK_ZAKLAD",
                              "PILNOSC", "PRZYPADEK", "KODKRESKOWY", "BLOK_NA_KIEDY", "SALA", "TYPWIZYTY", "ROK"}) {
            // The bare and the qualified spelling lead to the same qualified column: "DATA" and
            // "ZL.DATA" both give "ZL.DATA". The prefix in the result avoids ambiguity between the
            // joined tables.
            m[c] = std::string("ZL.") + c;
            m[std::string("ZL.") + c] = std::string("ZL.") + c;
        }
        for (const char* c : {"NAZWISKO", "IMIE", "PESEL", "ADRMIEJSCOWOSC", "ADRULICA"}) {
            m[c] = std::string("P.") + c;
            m[std::string("P.") + c] = std::string("P.") + c;
        }
        // Columns of the joined units and persons are known by their result names only, since
        // NAZWA or NAZWISKO alone would not tell which join is meant. A form must therefore send
        // "NAZWAZAKLADU", not "Z.NAZWA".
        m["NAZWAZAKLADU"] = "Z.NAZWA";
        m["ZLC_NAZWAZAKLADU"] = "ZZ.NAZWA";
        m["WYK_NAZWAZAKLADU"] = "WZ.NAZWA";
        m["DO_OSOBYNAZWISKO"] = "DK.NAZWISKO";
        m["DO_OSOBYIMIE"] = "DK.IMIE";
        m["ZLC_OSOBYNAZWISKO"] = "ZO.NAZWISKO";
        m["ZLC_OSOBYIMIE"] = "ZO.IMIE";
        m["WYK_OSOBYNAZWISKO"] = "WO.NAZWISKO";
        m["WYK_OSOBYIMIE"] = "WO.IMIE";
        return m;
    }();
    return columns;
}

// A referral is missing on an order of a unit that requires one; the units
// come from their parsed settings, so no other key of the unit's data text
// can switch the rule on.
void BrakSkierowania(Warunki& w, const std::string& unitColumn, const std::vector<std::int64_t>& zaklady)
{
    // With no unit requiring a referral, no order can lack one, so the list has to be empty.
    // Leaving the term out would show all orders instead, and "IN ()" is not valid SQL.
    if (zaklady.empty()) {
        w.Add("1 = 0");
        return;
    }
    std::string in;
    for (std::int64_t z : zaklady) {
        in += in.empty() ? "?" : ", ?";
        // The keys go into params one by one while the text of the IN list grows; the term itself
        // is appended right after the loop, so no other placeholder can come between them. Three
        // units give "?, ?, ?" and three values.
        w.params.emplace_back(z);
    }
    // One failing part is enough: a basis outside S, K, P and G, no referring doctor's number, or
    // a delivery mark that is empty or 'N'. COALESCE turns NULLs into empty texts so that they
    // count as missing.
    AddCondition(w.where, unitColumn + " IN (" + in + ") AND (COALESCE(ZL.PODSTAWA, '') NOT IN ('S', 'K', 'P', 'G') "
                                                      "OR COALESCE(TRIM(ZL.SKR_LEK_NR), '') = '' OR "
                                                      "COALESCE(TRIM(ZL.SKR_DOSTARCZONE), '') IN ('', 'N'))");
}

} // namespace

namespace {

// An ORDER BY list from a form's text, each name looked up among the
// list's own columns.
std::string KolejnoscZKolumn(const std::string& order, const std::map<std::string, std::string>& columns,
                             const std::string& dflt)
{
    // The form's text itself does not reach the statement: each name is replaced by the map's
    // column and the direction must be ASC or DESC. For example, "nazwisko desc, data" becomes
    // "P.NAZWISKO DESC, ZL.DATA" with the order columns. One bad item rejects the whole text, and
    // a blank text gives the default.
    const std::string given = Trim(order);
    if (given.empty())
        return dflt;
    std::string out;
    for (const std::string& item : SplitString(given, ",")) {
        std::vector<std::string> words;
        // Empty pieces are dropped, so several spaces between a name and its direction do no harm.
        for (const std::string& word : SplitString(Trim(item), " "))
            if (!word.empty())
                words.push_back(UpperCase(word));
        // The test for no words comes first because words[0] does not exist for an empty item.
        // Such an item counts as an unknown name and is refused below.
        const auto found = words.empty() ? columns.end() : columns.find(words[0]);
        const bool direction = words.size() == 2 && (words[1] == "ASC" || words[1] == "DESC");
        if (found == columns.end() || words.size() > 2 || (words.size() == 2 && !direction))
            throw Error("Niedozwolona kolejność sortowania: " + given);
        if (!out.empty())
            out += ", ";
        out += found->second;
        if (words.size() == 2)
            out += " " + words[1];
    }
    return out;
}

} // namespace

std::string KolejnoscWykazuZlecen(const std::string& order)
{
    return KolejnoscZKolumn(order, KolumnySortowania(), "ZL.DATA");
}

// Each state adds its terms to w and may replace the sort order; the select, the joins and the
// patient rule are put around them at the end, in one place. A state that is not handled returns q
// without a statement.
ZapytanieWykazuZlecen ZapytanieWykazuZlecenDla(const TQelOpenDataObject& obiekt, TDateTime dzis,
                                              const UstawieniaWykazuZlecen& ustawienia)
{
    const Filtr f(obiekt);
    const std::string state = UpperCase(Trim(obiekt.State()));
    const TDateTime today = DateOf(dzis);
    // The form's order is checked before the state is looked at, so a bad one throws even in
    // states that then set an order of their own.
    std::string order = KolejnoscWykazuZlecen(f.TextOf("Order"));
    Warunki w;
    ZapytanieWykazuZlecen q;
    // A search that starts from the patients (see ZLECENIALABORATORIUM).
    bool odPacjenta = false;
    // The numbering differs from the hospital list's: here 2 is 'W' and 3 is 'R', while there 2 is
    // 'O'. Choice 8 joins 'D' and 'W', and 0 or any other number sets no limit.
    auto stanZlecenia = [&](std::int64_t stan) {
        static const char* const stany[] = {"D", "W", "R", "T", "E", "F", "G"};
        if (stan >= 1 && stan <= 7)
            w.Add("ZL.STAN = ?", {Variant(std::string(stany[stan - 1]))});
        else if (stan == 8)
            w.Add("ZL.STAN IN ('D', 'W')");
    };

    if (state == "ZLECENIADYZURU") {
        // Without a duty no term is added, and maWarunek at the end tells the caller that the list
        // is unrestricted.
        if (const std::int64_t dyzur = f.Int("DyzurGrafiku"); dyzur > 0)
            w.Add("ZL.DYZUR = ?", {Variant(dyzur)});
        order = "ZL.NA_KIEDY";
    } else if (state == "DRUKZLECENLEKARZY") {
        const std::int64_t dyzur = f.Int("DyzurGrafiku");
        const TDateTime od = f.Date("data_pocz"), doDnia = f.Date("data_kon");
        const std::int64_t zaklad = f.Int("ZakladGrafiku"), osoba = f.Int("OsobaGrafiku");
        const std::string typ = f.TextOf("TypDyzuru");
        const std::int64_t stan = f.Int("StanZlecenia");
        // A given duty stands alone: period, unit, person and duty type are ignored, and cancelled
        // orders are left out. Without one, the list covers orders attached to some duty and those
        // filters apply.
        if (dyzur > 0) {
            w.Add("ZL.DYZUR = ? AND COALESCE(ZL.ANULOWANO, '') <> 'T'", {Variant(dyzur)});
        } else {
            w.Add("COALESCE(ZL.DYZUR, 0) > 0");
            w.Okres("ZL.NA_KIEDY", od, doDnia);
            if (zaklad > 0)
                w.Add("ZL.WYK_ZAKLAD = ?", {Variant(zaklad)});
            if (osoba > 0)
                w.Add("ZL.DO_KOGO = ?", {Variant(osoba)});
            if (!typ.empty())
                w.Add("EXISTS (SELECT 1 FROM DYZUR DY WHERE DY.KLUCZ = ZL.DYZUR AND DY.TYP_DYZURU = ?)", {Variant(typ)});
        }
        stanZlecenia(stan);
        if (f.Flag("BrakSkierowania"))
            BrakSkierowania(w, "ZL.WYK_ZAKLAD", ustawienia.ZakladyWymagajaceSkierowania);
        order = "DK.NAZWISKO, DK.IMIE, ZL.DYZUR, ZL.NA_KIEDY";
    } else if (state == "ZLECENIAREZERWOWE") {
        const std::string grupa = f.TextOf("GrupaZakladowGrafiku");
        // The unit group fixes the order type: "D" gives 'G', "Z" gives 'A', and anything else, an
        // empty group included, gives 'B'.
        w.Add("ZL.STAN = 'E' AND ZL.TYP = ?", {Variant(std::string(grupa == "D" ? "G" : grupa == "Z" ? "A" : "B"))});
        w.Okres("ZL.NA_KIEDY", f.Date("RezerwaOd"), f.Date("RezerwaDo"));
        if (const std::int64_t zaklad = f.Int("ZakladGrafiku"); zaklad > 0)
            w.Add("ZL.WYK_ZAKLAD = ?", {Variant(zaklad)});
        if (const std::int64_t osoba = f.Int("OsobaGrafiku"); osoba > 0)
            w.Add("ZL.DO_KOGO = ?", {Variant(osoba)});
        if (const std::string typ = f.TextOf("RezerwaTypWizyty"); !typ.empty())
            w.Add("ZL.TYPWIZYTY = ?", {Variant(typ)});
    } else if (state == "ZLECENIAPACJENTAREJESTRACJI") {
        const std::int64_t pacjent = f.Int("Pacjent"), pobyt = f.Int("Pobyt"), rejestracja = f.Int("Rejestracja");
        const std::int64_t warunek = f.Int("WarunkiZlecenRejestracji");
        const TDateTime od = f.Date("data_pocz"), doDnia = f.Date("data_kon");
        order = "ZL.NA_KIEDY";
        // Without a positive patient key no term is added at all, so maWarunek ends up false for
        // this state.
        if (pacjent > 0) {
            w.Add("ZL.PACJENT = ?", {Variant(pacjent)});
            if (warunek == 6) {
                w.Add("ZL.TYP = 'T' AND ZL.STAN IN ('O', 'W')");
            } else if (warunek == 7) {
                // A code made up of spaces counts as absent, because TRIM is applied before the
                // comparison.
                w.Add("ZL.TYP = 'S' AND COALESCE(TRIM(ZL.P1_KOD_DOSTEPU), '') <> ''");
            } else if (warunek >= 0 && warunek <= 5) {
                w.Add(kBGA);
                if (rejestracja > 0)
                    w.Add("ZL.ZAKLAD = ?", {Variant(rejestracja)});
                const Variant miesiac = DayStart(today - 30);
                // Conditions 0 to 3 follow the registration view of the current orders, with the
                // types B, G and A. Condition 4 has just a start date and 5 has both; a date left
                // empty leaves its side open.
                switch (warunek) {
                case 0:
                    if (pobyt > 0)
                        w.Add("(ZL.POBYT = ? OR (COALESCE(ZL.STAN, '') <> 'W' AND ZL.NA_KIEDY >= ?) OR ZL.STAN = 'E')",
                              {Variant(pobyt), miesiac});
                    else
                        w.Add("((COALESCE(ZL.STAN, '') <> 'W' AND ZL.NA_KIEDY >= ?) OR ZL.STAN = 'E')", {miesiac});
                    break;
                case 1: w.Add("ZL.STAN = 'D' AND ZL.NA_KIEDY >= ?", {DayStart(today)}); break;
                case 2: w.Add("ZL.STAN = 'D' AND ZL.NA_KIEDY < ?", {DayStart(today)}); break;
                case 3: w.Add("ZL.STAN = 'E'"); break;
                case 4: w.Okres("ZL.NA_KIEDY", od, 0); break;
                default: w.Okres("ZL.NA_KIEDY", od, doDnia); break;
                }
            }
        }
    } else if (state == "ZLECENIADOZODORU") {
        w.Add("ZL.WYK_ZAKLAD = ?", {Variant(f.Int("Dozodor"))});
        w.Dzien("ZL.NA_KIEDY", f.Date("NaKiedy"));
        w.Add("ZL.STAN IN ('D', 'W')");
        // The person's key is read in any case, so a malformed one is refused, but it limits the
        // list only when the DlaOsoby switch is set.
        if (const std::int64_t osoba = f.Int("Osoba"); f.Flag("DlaOsoby") && osoba > 0)
            w.Add("ZL.DO_KOGO = ?", {Variant(osoba)});
        if (const std::string typ = f.TextOf("TypWizytyWGabinecie"); !typ.empty())
            w.Add("ZL.TYPWIZYTY = ?", {Variant(typ)});
        order = "ZL.NA_KIEDY";
    } else if (state == "ZLECENIAIZBYPRZYJEC") {
        w.Add("ZL.WYK_ZAKLAD = ?", {Variant(f.Int("IzbaPrzyjec"))});
        w.Dzien("ZL.NA_KIEDY", f.Date("NaKiedy"));
        w.Add("ZL.STAN IN ('D', 'W')");
        order = "ZL.NA_KIEDY";
    } else if (state == "ZLECENIANAODDZIAL") {
        const std::int64_t oddzial = f.Int("Oddzial"), osoba = f.Int("Osoba");
        const TDateTime dzien = f.Date("NaKiedy");
        // The day, state and type terms depend on the ward: without it nothing is added and
        // maWarunek stays false.
        if (oddzial > 0) {
            w.Add("ZL.ZLC_ZAKLAD = ?", {Variant(oddzial)});
            w.Dzien("ZL.NA_KIEDY", dzien);
            // COALESCE keeps orders with a NULL subtype on the ward list; subtype 1 is left to the
            // operating block's list below.
            w.Add("ZL.STAN = 'D' AND ZL.TYP = 'C' AND COALESCE(ZL.PODTYP, 0) <> 1");
            if (osoba > 0)
                w.Add("ZL.DO_KOGO = ?", {Variant(osoba)});
        }
    } else if (state == "ZLECENIANABLOK") {
        const std::int64_t blok = f.Int("Blok"), osoba = f.Int("Osoba");
        const TDateTime dzien = f.Date("NaKiedy");
        const std::string sala = f.TextOf("SalaBloku");
        if (blok > 0) {
            w.Add("ZL.BLOK = ?", {Variant(blok)});
            // The block list goes by its own time and person columns, BLOK_NA_KIEDY and
            // BLOK_DO_KOGO, because the admission and the block booking are separate dates on the
            // same order.
            w.Dzien("ZL.BLOK_NA_KIEDY", dzien);
            w.Add("ZL.STAN = 'D' AND ZL.TYP = 'C' AND ZL.PODTYP >= 1");
            if (osoba > 0)
                w.Add("ZL.BLOK_DO_KOGO = ?", {Variant(osoba)});
            if (!sala.empty())
                w.Add("ZL.SALA = ?", {Variant(sala)});
        }
    } else if (state == "ZLECENIAPRZYJECIANAODDZIAL") {
        // Only the form's own condition.
    } else if (state == "ZLECENIALABORATORIUM") {
        const std::string nazwiskoImie = f.TextOf("NazwiskoImie");
        const std::string pesel = f.TextOf("Pesel");
        // A search by the patient starts from the patients' name or PESEL
        // index and reaches the orders by the patient's index, also where the
        // index statistics were never computed: "+ 0" keeps the laboratory's
        // index (all its orders) out of the plan, and the join below the
        // patients' key (so the orders cannot come first).
        odPacjenta = !Trim(nazwiskoImie).empty() || !pesel.empty();
        w.Add(std::string("ZL.TYP = 'L' AND ZL.WYK_ZAKLAD") + (odPacjenta ? " + 0" : "") +
                  " = ? AND ZL.PODRODZAJ IS NULL",
              {Variant(f.Int("Laboratorium"))});
        const std::string kod = f.TextOf("KodKreskowy");
        // The searches rule each other out, in the order name, PESEL, bar code. The date, state,
        // urgency, kind and unit group filters apply only when none of the three is given, so a
        // search also finds old orders.
        if (!nazwiskoImie.empty()) {
            std::vector<std::string> words;
            for (const std::string& word : SplitString(nazwiskoImie, " "))
                if (!Trim(word).empty())
                    words.push_back(Trim(word));
            // The words are matched by position: "KOW JAN POL" looks for a surname starting with
            // KOW, a first name with JAN and a street with POL in either of the two street
            // columns. Words after the third are ignored.
            if (!words.empty())
                AddStartsWith(w.where, w.params, {"P.NAZWISKO"}, words[0]);
            if (words.size() > 1)
                AddStartsWith(w.where, w.params, {"P.IMIE"}, words[1]);
            if (words.size() > 2)
                AddStartsWith(w.where, w.params, {"P.ADRULICA", "P.MSZULICA"}, words[2]);
        } else if (!pesel.empty()) {
            w.Add("P.PESEL STARTING WITH ?", {Variant(pesel)});
        } else if (!kod.empty()) {
            // CONTAINING finds the code anywhere in the column, so a part of a bar code is enough,
            // whereas the PESEL search above matches from the start.
            w.Add("ZL.KODKRESKOWY CONTAINING ?", {Variant(kod)});
        } else {
            const TDateTime naKiedy = f.Date("NaKiedy");
            // With a day chosen, kind 'J' has to fall on that day, while kind 'S' also passes with
            // a later date. Without one the list goes back 90 days, which keeps it from reading
            // all the laboratory's orders.
            if (f.Flag("CzyNaKiedy") && naKiedy > 0)
                w.Add("((ZL.RODZAJ = 'J' AND ZL.NA_KIEDY >= ? AND ZL.NA_KIEDY < ?) OR (ZL.RODZAJ = 'S' AND "
                      "ZL.NA_KIEDY >= ?))",
                      {DayStart(naKiedy), NextDay(naKiedy), DayStart(naKiedy)});
            else
                w.Add("ZL.NA_KIEDY >= ?", {DayStart(today - 90)});
            if (const std::string stan = f.TextOf("StanZlecenia"); !stan.empty())
                w.Add("ZL.STAN = ?", {Variant(stan)});
            if (const std::string pilnosc = f.TextOf("PilnoscZlecenia"); !pilnosc.empty())
                w.Add("ZL.PILNOSC = ?", {Variant(pilnosc)});
            if (const std::string rodzaj = f.TextOf("RodzajZlecenia"); !rodzaj.empty())
                w.Add("ZL.RODZAJ = ?", {Variant(rodzaj)});
            const std::string grupa = f.TextOf("GrupaZakladuZlecenia");
            if (!grupa.empty())
                w.Add("ZZ.GRUPA = ?", {Variant(grupa)});
            // Orders from units of group 'O' are shown only while the same stay, unit and visit
            // still have an open movement record. Units of other groups, and orders without a
            // known unit, pass through the COALESCE. When another group is chosen the test is
            // skipped, as it could not exclude anything.
            if (grupa.empty() || grupa == "O")
                w.Add("(COALESCE(ZZ.GRUPA, '') <> 'O' OR EXISTS (SELECT 1 FROM RUCHODDZIALOWY RO WHERE RO.POBYT = "
                      "ZL.POBYT AND RO.ZAKLAD = ZL.ZLC_ZAKLAD AND RO.WIZYTA = ZL.WIZYTA AND RO.STAN = 'O'))");
        }
        order = "ZL.NA_KIEDY, P.NAZWISKO, P.IMIE, ZL.KLUCZ";
    } else if (state == "ZLECENIASZPITALNE") {
        if (f.Flag("ZleceniaDiety")) {
            const TDateTime dzien = f.Date("ZlecLekowNaKiedy");
            w.Add("ZL.TYP = 'F'");
            if (!f.Flag("ZleceniaPusteDiety"))
                w.Add("(COALESCE(TRIM(ZL.DIETA), '') <> '' OR COALESCE(TRIM(ZL.OPISDIETY), '') <> '')");
            // Two overlap tests for one day. For 10 May the order must begin before 11 May 00:00
            // and be open or end on 10 May or later, and the patient's movement record must meet
            // the same rule. The values therefore alternate twice: next day, day start.
            w.Add("ZL.DATA < ? AND (ZL.WYK_DATA IS NULL OR ZL.WYK_DATA >= ?) AND EXISTS (SELECT 1 FROM "
                  "DANERUCHUSZPITALNEGO DR WHERE DR.POBYT = ZL.POBYT AND DR.PRZ_DATA < ? AND (DR.WYP_DATA IS NULL "
                  "OR DR.WYP_DATA >= ?))",
                  {NextDay(dzien), DayStart(dzien), NextDay(dzien), DayStart(dzien)});
            // Keeps the order with the highest key among those of the same stay, unit and calendar
            // day. Of the keys 5 and 8 written on 10 May, 8 remains; an order of 11 May is judged
            // separately.
            if (f.Flag("ZlecLekowOstatnieZDnia"))
                w.Add("ZL.KLUCZ = (SELECT MAX(Z2.KLUCZ) FROM ZLECENIA Z2 WHERE Z2.TYP = 'F' AND Z2.POBYT = ZL.POBYT "
                      "AND Z2.ZLC_ZAKLAD = ZL.ZLC_ZAKLAD AND CAST(Z2.DATA AS DATE) = CAST(ZL.DATA AS DATE))");
            order = "ZL.DATA, P.NAZWISKO, P.IMIE";
        }
        // These three filters stand outside the diet block and apply to the state with or without
        // it.
        if (const std::int64_t pacjent = f.Int("ZlecLekowPacjent"); pacjent > 0)
            w.Add("ZL.PACJENT = ?", {Variant(pacjent)});
        if (const std::int64_t oddzial = f.Int("OddzialSzpitala"); oddzial > 0)
            w.Add("ZL.ZAKLAD = ?", {Variant(oddzial)});
        if (const std::int64_t lekarz = f.Int("ZlecLekowLekarz"); lekarz > 0)
            w.Add("ZL.ZLC_OSOBA = ?", {Variant(lekarz)});
    } else if (state == "KOLEJKIOCZEKUJACYCH") {
        const std::string typ = f.TextOf("TypKolejki");
        const bool typC = typ == "C";
        // Type C queues belong to the ordering unit and the others to the performing one. The
        // chosen column is used again for the referral rule and the multiple-booking test, so that
        // all three look at the same unit.
        const std::string unit = typC ? "ZLC_ZAKLAD" : "WYK_ZAKLAD";
        const std::int64_t kolejki = f.Int("KolejkiNFZ");
        const std::string stan = f.TextOf("StanKolejki");
        KolejkiNFZ(w, kolejki, !typC);
        if (!typ.empty())
            w.Add("ZL.TYP = ?", {Variant(typ)});
        if (const std::int64_t jednostka = f.Int("JednostkaWykonujaca"); jednostka > 0)
            w.Add("ZL." + unit + " = ?", {Variant(jednostka)});
        if (f.Flag("BrakWymaganegoSkierowania"))
            BrakSkierowania(w, "ZL." + unit, ustawienia.ZakladyWymagajaceSkierowania);
        if (f.Flag("PacjenciOnkologiczni"))
            w.Add("COALESCE(TRIM(ZL.ONKOLOGIA_KARTA), '') <> ''");
        if (typC) {
            // For type C a subtype of 0 is a choice of its own, the rows with 0 or NULL, and does
            // not mean all subtypes.
            if (const std::int64_t podTyp = f.Int("PodTypKolejki"); podTyp != 0)
                w.Add("ZL.PODTYP = ?", {Variant(podTyp)});
            else
                w.Add("COALESCE(ZL.PODTYP, 0) = 0");
        }
        if (!stan.empty())
            w.Add("ZL.STAN = ?", {Variant(stan)});
        if (const std::string przypadek = f.TextOf("Przypadek"); !przypadek.empty())
            w.Add("ZL.PRZYPADEK = ?", {Variant(przypadek)});
        // The period terms, for the list and again for the other booking of
        // the multiple-booking test.
        struct Okres {
            bool on;
            const char* column;
            TDateTime od, doDnia;
        };
        // The dates of all three periods are read here even if their switch is off, so a malformed
        // date is refused in any case.
        const Okres okresy[] = {
            {f.Flag("WystawioneWOkresie"), "DATA", f.Date("WystawioneOd"), f.Date("WystawioneDo")},
            {f.Flag("RealizacjaWOkresie"), "NA_KIEDY", f.Date("RealizacjaOd"), f.Date("RealizacjaDo")},
            {f.Flag("RozliczenieWOkresie"), "WYK_DATA", f.Date("RozliczenieOd"), f.Date("RozliczenieDo")},
        };
        const bool aktualne = f.Flag("AktualneWOkresie");
        const TDateTime aktualneOd = f.Date("AktualneOd"), aktualneDo = f.Date("AktualneDo");
        // Writes the chosen periods for a given alias into a given condition. The text and the
        // values go into the same object, so the set can be produced twice without mixing up the
        // placeholders.
        auto periods = [&](Warunki& into, const std::string& alias) {
            for (const Okres& o : okresy)
                if (o.on)
                    into.Okres(alias + "." + o.column, o.od, o.doDnia);
            // An order is current in the period if it was issued by the last day and is booked or
            // performed on the first day or later. The OR is enclosed, since the term is joined to
            // others.
            if (aktualne)
                into.Add(alias + ".DATA < ? AND (" + alias + ".NA_KIEDY >= ? OR " + alias + ".WYK_DATA >= ?)",
                         {NextDay(aktualneDo), DayStart(aktualneOd), DayStart(aktualneOd)});
        };
        periods(w, "ZL");
        if (f.Flag("WielokrotneZapisy") && kolejki == 1 && stan == "D") {
            // The inner condition gets a Warunki of its own, because its text has to be closed
            // inside EXISTS before it joins the outer one. It looks for another order of the same
            // patient, unit, type and state, in the 'T' queue and within the same periods.
            Warunki inner;
            inner.Add("Z2.PACJENT = ZL.PACJENT AND Z2.KLUCZ <> ZL.KLUCZ AND Z2." + unit + " = ZL." + unit +
                      " AND Z2.W_KOLEJCE = 'T' AND Z2.TYP = ZL.TYP AND Z2.STAN = ZL.STAN");
            periods(inner, "Z2");
            w.Add("EXISTS (SELECT 1 FROM ZLECENIA Z2 WHERE " + inner.where + ")");
            // The inner values are appended right after the EXISTS term, in the position of its
            // placeholders. A term with values added between the two lines would shift all that
            // follow.
            w.params.insert(w.params.end(), inner.params.begin(), inner.params.end());
        }
        if (f.Flag("WCzasieUrlopuChoroby")) {
            // The end of the absence is compared with the booking's day, not its time: an absence
            // ending on 10 May at 00:00 still covers a booking on 10 May at 09:00.
            std::string t = "EXISTS (SELECT 1 FROM NIEOBECNOSCI N WHERE N.OSOBA = ZL.DO_KOGO AND N.POCZATEK <= "
                            "ZL.NA_KIEDY AND N.KONIEC >= CAST(ZL.NA_KIEDY AS DATE)";
            // The setting selects which absences count: 0 and 1 those with an ANGAZ key, 2 those
            // without one, and any other value both. The closing parenthesis of EXISTS is added
            // after this choice.
            if (ustawienia.RodzajNieobecnosci == 0 || ustawienia.RodzajNieobecnosci == 1)
                t += " AND N.ANGAZ > 0";
            else if (ustawienia.RodzajNieobecnosci == 2)
                t += " AND COALESCE(N.ANGAZ, 0) = 0";
            w.Add(t + ")");
        }
    } else {
        return q;
    }

    // Taken from the state's own terms, before the patient rule joins them. Afterwards the
    // condition would be non-empty for nearly all states, and the caller could not tell an
    // unrestricted list.
    q.maWarunek = !w.where.empty();
    Warunki all;
    // The laboratory's lists are of patients only (no ZnanyLekarz bookings
    // there): an inner join lets a name search start from the patients.
    const bool zPacjentem = state == "ZLECENIALABORATORIUM";
    if (!zPacjentem)
        all.Add(kZPacjentem);
    if (!w.where.empty())
        all.Add(w.where);
    // The patient rule placed in front has no placeholder, so the collected values keep their
    // positions and can be taken over whole.
    all.params = w.params;
    q.sql = Zloz(std::string(kWykazSelect) + (zPacjentem ? "JOIN" : "LEFT JOIN") +
                     (odPacjenta ? " PACJENCI P ON P.KLUCZ + 0 = ZL.PACJENT " : " PACJENCI P ON P.KLUCZ = ZL.PACJENT ") +
                     kWykazJoins,
                 all, order);
    q.params = all.params;
    return q;
}

// --- the ward drug list ----------------------------------------------------------

namespace {

// The sort names of the drug list. Its joins use other aliases than the order list, such as ZA for
// the unit and O for the ordering person, so the two maps cannot be shared.
const std::map<std::string, std::string>& KolumnyWykazuZlecLekow()
{
    static const std::map<std::string, std::string> columns = [] {
        std::map<std::string, std::string> m;
        // Registers the result name and the qualified column in one step, so here "ZA.NAZWA" is
        // accepted as well as "NAZWAZAKLADU".
        auto add = [&](const char* name, const std::string& column) {
            m[name] = column;
            m[column] = column;
        };
        for (const char* c : {"NAZWISKO", "IMIE", "PESEL", "ADRMIEJSCOWOSC", "ADRULICA"})
            add(c, std::string("P.") + c);
        for (const char* c : {"ZLECENIE", "POZYCJA", "NAZWAIOPIS", "DATA_OD", "DATA_DO", "DROGA_PODANIA",
                              "PORA_PODANIA", "GODZ_PODANIA", "PRODUKT", "MATERIAL", "POBYT"})
            add(c, std::string("L.") + c);
        for (const char* c : {"DATA", "WYK_DATA", "PACJENT", "ZAKLAD", "WIZYTA"})
            add(c, std::string("ZL.") + c);
        add("GRUPA", "I.GRUPA");
        add("NAZWAZAKLADU", "ZA.NAZWA");
        add("ZLC_OSOBYNAZWISKO", "O.NAZWISKO");
        add("ZLC_OSOBYIMIE", "O.IMIE");
        return m;
    }();
    return columns;
}

// One row per drug item, with the order joined by an inner join since the filters need it. The
// other joins are outer, so an item without a product, index entry or ordering person is still
// listed. The order's columns are named one by one because ZL.* would bring in names that L.* may
// also hold.
const char* const kWykazZlecLekowSelect =
    "SELECT P.NAZWISKO, P.IMIE, P.PESEL, P.ADRMIEJSCOWOSC, P.ADRULICA, P.ADRDOM, P.ADRLOKAL, "
    "ZA.NAZWA AS NAZWAZAKLADU, O.NAZWISKO AS ZLC_OSOBYNAZWISKO, O.IMIE AS ZLC_OSOBYIMIE, "
    "O.PESEL AS ZLC_OSOBYPESEL, O.SYMBOL AS ZLC_OSOBYSYMBOL, L.*, I.GRUPA, PR.DAWKA, PR.ILOSC_J_MIARY, "
    "ZL.PACJENT, ZL.ZAKLAD, ZL.WIZYTA, ZL.DATA, ZL.WYK_DATA "
    "FROM POZ_ZLEC_LEKOW L JOIN ZLECENIA ZL ON ZL.KLUCZ = L.ZLECENIE "
    "LEFT JOIN PACJENCI P ON P.KLUCZ = ZL.PACJENT "
    "LEFT JOIN ZAKLADY ZA ON ZA.KLUCZ = ZL.ZLC_ZAKLAD "
    "LEFT JOIN OSOBY O ON O.KLUCZ = ZL.ZLC_OSOBA "
    "LEFT JOIN INDEKS I ON I.KLUCZ = L.MATERIAL "
    "LEFT JOIN PRODUKTY PR ON PR.KLUCZ = L.PRODUKT";

// One of the codes of a ";"-separated list: "(term OR term ...)" with one
// parameter per code.
void JedenZKodow(Warunki& w, const std::string& lista, const std::string& termin)
{
    // The bracket opens with the first code that is not blank and closes at the end: "A;;B" gives
    // "(term OR term)" with the values A and B, and a list without codes adds nothing. The term
    // must hold exactly one "?", as one value is stored for each code.
    std::string t;
    for (const std::string& item : SplitString(lista, ";")) {
        const std::string kod = Trim(item);
        if (kod.empty())
            continue;
        t += (t.empty() ? "(" : " OR ") + termin;
        w.params.push_back(Variant(kod));
    }
    if (!t.empty())
        w.Add(t + ")");
}

} // namespace

std::string KolejnoscWykazuZlecLekow(const std::string& order)
{
    return KolejnoscZKolumn(order, KolumnyWykazuZlecLekow(), "P.NAZWISKO, P.IMIE, ZL.KLUCZ, L.NAZWAIOPIS");
}

ZapytanieWykazuZlecLekow ZapytanieWykazuZlecLekowDla(const TQelOpenDataObject& obiekt)
{
    const Filtr f(obiekt);
    ZapytanieWykazuZlecLekow q;
    // The unit's key is also handed back in the result, so the caller can see which ward the list
    // was built for; 0 means all wards.
    q.oddzial = f.Int("ZlecLekowZaklad");
    const std::int64_t lekarz = f.Int("ZlecLekowLekarz");
    const std::int64_t pacjent = f.Int("ZlecLekowPacjent");
    const TDateTime naKiedy = f.Date("ZlecLekowNaKiedy");
    const std::int64_t produkt = f.Int("ZlecLekowProdukt");
    const std::string order = KolejnoscWykazuZlecLekow(f.TextOf("OrderZlecLekow"));
    Warunki w;
    // This fixed term means the condition is not empty even when the form gives no filter at all.
    w.Add("ZL.TYP = 'F'");
    if (q.oddzial > 0)
        w.Add("ZL.ZLC_ZAKLAD = ?", {Variant(q.oddzial)});
    if (lekarz > 0)
        w.Add("ZL.ZLC_OSOBA = ?", {Variant(lekarz)});
    if (pacjent > 0)
        w.Add("ZL.PACJENT = ?", {Variant(pacjent)});
    // A chosen day is tested on three levels: the order, the drug item and the patient's stay must
    // each overlap it. Each pair of values is end first, then start, matching the "<" that stands
    // before the ">=" in the texts.
    if (naKiedy > 0) {
        const Variant od = DayStart(naKiedy), koniec = NextDay(naKiedy);
        w.Add("ZL.DATA < ? AND (ZL.WYK_DATA IS NULL OR ZL.WYK_DATA >= ?)", {koniec, od});
        w.Add("L.DATA_OD < ? AND (L.DATA_DO IS NULL OR L.DATA_DO >= ?)", {koniec, od});
        w.Add("EXISTS (SELECT 1 FROM DANERUCHUSZPITALNEGO DR WHERE DR.POBYT = ZL.POBYT AND DR.PRZ_DATA < ? "
              "AND (DR.WYP_DATA IS NULL OR DR.WYP_DATA >= ?))",
              {koniec, od});
    } else {
        // A stay with more than one movement record lists its items once.
        w.Add("EXISTS (SELECT 1 FROM DANERUCHUSZPITALNEGO DR WHERE DR.POBYT = ZL.POBYT)");
    }
    // The highest key per stay, unit and day of DATA. IS NOT DISTINCT FROM treats two NULL units
    // as equal; with "=" the subquery would find nothing for an order without a unit, and the
    // order would drop out.
    if (f.Flag("ZlecLekowOstatnieZDnia"))
        w.Add("ZL.KLUCZ = (SELECT MAX(Z2.KLUCZ) FROM ZLECENIA Z2 WHERE Z2.TYP = 'F' AND Z2.POBYT = ZL.POBYT "
              "AND Z2.ZLC_ZAKLAD IS NOT DISTINCT FROM ZL.ZLC_ZAKLAD AND CAST(Z2.DATA AS DATE) = CAST(ZL.DATA AS DATE))");
    const std::string grupa = f.TextOf("ZlecLekowGrupaLekow");
    // Since INDEKS is an outer join, choosing a group also removes the items that have no index
    // entry.
    if (!grupa.empty())
        w.Add("I.GRUPA = ?", {Variant(grupa)});
    if (produkt > 0)
        w.Add("L.PRODUKT = ?", {Variant(produkt)});
    // Several times of day may be chosen at once and one match is enough, while the hour filter
    // that follows is a separate term and has to hold as well.
    JedenZKodow(w, f.TextOf("ZlecLekowPoraPodania"), "L.PORA_PODANIA = ?");
    // Whole hour codes: hour "1" is not found in "10;11".
    JedenZKodow(w, f.TextOf("ZlecLekowGodzPodania"),
                "POSITION(';' || CAST(? AS VARCHAR(100)) || ';' IN ';' || COALESCE(L.GODZ_PODANIA, '') || ';') > 0");
    q.sql = Zloz(kWykazZlecLekowSelect, w, order);
    q.params = w.params;
    return q;
}

} // namespace qel
