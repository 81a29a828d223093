/*
 * Turns an opening request, made of a state and named values, into one SELECT with its parameters,
 * for the editable history entries and for the joined history list. The state picks the function
 * that reads the request, and that function adds its conditions to a Builder, which keeps the
 * placeholders and their values in the same order. A request that lacks what its state requires
 * gives an empty fragment instead of an unrestricted statement. The sort order of the list is
 * checked against a fixed table of columns and raises an error when it names another one.
 */
#include "HistoriaWykazy.h"

#include "QelDateTime.h"
#include "QelErrors.h"
#include "QelOpenData.h"
#include "QelText.h"
#include "RegisterSupport.h"

#include <cmath>

namespace qel {

namespace {

// Drops the time of day, as a TDateTime counts days with the time as its fraction: 14:30 becomes
// midnight of the same day.
Variant Day(TDateTime t)
{
    return Variant::FromDateTime(std::floor(t));
}

// A statement under construction: the WHERE parts and their values.
struct Builder {
    // Stays empty until the first condition is added. Make then leaves out WHERE, and callers use
    // the emptiness to notice that nothing was restricted.
    std::string where;
    std::vector<Variant> params;

    // Text and values are added together, because the parameters are positional. The values must
    // be listed in the order of the question marks in the condition.
    void Add(const std::string& condition, std::vector<Variant> values = {})
    {
        AddCondition(where, condition);
        params.insert(params.end(), values.begin(), values.end());
    }
    void Add(const SqlFragment& f) { Add(f.sql, f.params); }
    // From the start of the first day to before the start of the day after
    // the second; an unset end leaves that side open.
    void DayRange(const std::string& column, TDateTime od, TDateTime doDnia)
    {
        // With both ends on 6 May the range is DATA >= 6 May 00:00 and DATA < 7 May 00:00, so an
        // entry made at 23:59 is still included.
        if (od != 0)
            Add(column + " >= ?", {Day(od)});
        if (doDnia != 0)
            Add(column + " < ?", {Day(std::floor(doDnia) + 1)});
    }
    // Adds no guard of its own: with no conditions the statement reads the whole table, so a
    // caller that must prevent this has to return Nic() first.
    SqlFragment Make(const std::string& select, const std::string& order) const
    {
        return {select + (where.empty() ? std::string() : " WHERE " + where) + " ORDER BY " + order, params};
    }
};

// Ordering by the bare date lets the server walk the date index over the
// whole table; the expression keeps it on the patient's or the stay's index.
const char* const kHistoriaOrder = "H.DATA + 0";
const char* const kHistoriaSelect = "SELECT H.* FROM HISTORIA H";
// Needed where conditions refer to PR. The outer join keeps entries without a procedure, whose
// type is then null and is accepted by the rule for kind 0.
const char* const kHistoriaZProcedura = "SELECT H.* FROM HISTORIA H LEFT JOIN PROCEDURY PR ON PR.KLUCZ = H.PROCEDURA";

// The aliases are the field names that WyliczPolaWykazuHistorii reads, so the two must change
// together. The inner join leaves out entries without a procedure, while a missing unit or person
// does not remove a row.
const char* const kWykazSelect =
    "SELECT HP.*, PA.NAZWISKO, PA.IMIE, PA.PESEL, PA.ADRMIEJSCOWOSC, PA.ADRULICA, PA.ADRDOM, PA.ADRLOKAL, "
    "Z.NAZWA AS NAZWAZAKLADU, O.NAZWISKO AS OSOBYNAZWISKO, O.IMIE AS OSOBYIMIE, O.PESEL AS OSOBYPESEL, "
    "O.SYMBOL AS OSOBYSYMBOL, O.SPEC1, O.SPEC2, O.GRUPASPEC, O.SPECJALNOSC, PR.TYP AS TYPPROCEDURY, "
    "PR.SYMBOL AS SYMBOLPROCEDURY, PR.MKPM, PR.MKPM_NFZ, PR.NAZWA AS NAZWAPROCEDURY, "
    "PR.STARA_NAZWA AS STARANAZWAPROCEDURY "
    "FROM HISTORIA HP JOIN PACJENCI PA ON PA.KLUCZ = HP.PACJENT JOIN PROCEDURY PR ON PR.KLUCZ = HP.PROCEDURA "
    "LEFT JOIN ZAKLADY Z ON Z.KLUCZ = HP.ZAKLAD LEFT JOIN OSOBY O ON O.KLUCZ = HP.OSOBA";

// The visit's own entries (not attached to another visit for settlement)
// together with the entries of other visits attached to this one.
void WlasneIDolaczone(Builder& b, const std::string& a, std::int64_t pacjent, std::int64_t pobyt,
                      std::int64_t wizyta, std::int64_t zaklad)
{
    // The alias is spliced into the text and the keys are bound. The seven values follow the
    // marks: stay, visit and unit for the visit's own entries, then patient, stay, visit and unit
    // for the attached ones. The outer brackets hold the OR together when further conditions are
    // joined on.
    b.Add("((" + a + ".POBYT = ? AND " + a + ".WIZYTA = ? AND " + a + ".ZAKLAD = ? AND NOT EXISTS (SELECT 1 FROM "
          "JGP_AOS_OBCE_PROCEDURY J WHERE J.HISTORIA = " + a + ".KLUCZ)) OR EXISTS (SELECT 1 FROM "
          "JGP_AOS_OBCE_PROCEDURY J WHERE J.HISTORIA = " + a + ".KLUCZ AND J.PACJENT = ? AND J.POBYT = ? AND "
          "J.WIZYTA = ? AND J.ZAKLAD = ?))",
          {Variant(pobyt), Variant(wizyta), Variant(zaklad), Variant(pacjent), Variant(pobyt), Variant(wizyta),
           Variant(zaklad)});
}

// The admission day without a stay; otherwise the stay and, when asked,
// the visit.
void DzienLubPobyt(Builder& b, const std::string& a, const TQelOpenDataObject& w, std::int64_t pobyt,
                   std::int64_t wizyta, bool zWizyta)
{
    // Without a stay the admission day is both ends of the range, so exactly that day is read.
    if (pobyt < 1) {
        const TDateTime dzien = w.DateTimeOf("DataPrzyjecia");
        b.DayRange(a + ".DATA", dzien, dzien);
        // An unset date adds no range at all, and the patient's entire history would be returned;
        // this condition makes the result empty instead.
        if (dzien == 0)
            b.Add("1 = 0");
        return;
    }
    b.Add(a + ".POBYT = ?", {Variant(pobyt)});
    if (zWizyta && wizyta > 0)
        b.Add(a + ".WIZYTA = ?", {Variant(wizyta)});
}

// The empty statement is the sign for "nothing to open".
SqlFragment Nic()
{
    return {};
}

// Builds the statement for the doctor's, admission, ward and nursing screens. An entry key comes
// first, then the patient and kind, and last the range chosen by WarunkiProcedurDozodoru.
SqlFragment HistoriaEkranu(const TQelOpenDataObject& w, const std::string& stan)
{
    // Each screen keeps its unit under a different name; states not listed here use the ward.
    const char* poleZakladu = stan == "DOZODORLEKARSKI" ? "Dozodor"
                              : stan == "IZBAPRZYJEC"   ? "IzbaPrzyjec"
                                                        : "OddzialSzpitala";
    const std::int64_t zaklad = w.IntOf(poleZakladu);
    // In the admission room the visit number is fixed at 1 and the request's own value is ignored.
    const std::int64_t wizyta = stan == "IZBAPRZYJEC" ? 1 : w.IntOf("Wizyta");
    const std::int64_t pacjent = w.IntOf("Pacjent");
    const std::int64_t pobyt = w.IntOf("Pobyt");
    Builder b;
    // A given entry key overrides everything else, even a missing patient, and needs no join with
    // the procedures.
    if (const std::int64_t klucz = w.IntOf("Historia"); klucz > 0) {
        b.Add("H.KLUCZ = ?", {Variant(klucz)});
        return b.Make(kHistoriaSelect, kHistoriaOrder);
    }
    if (pacjent <= 0)
        return Nic();
    const auto rodzaj = RodzajProcedurDozodoru(static_cast<int>(w.IntOf("RodzajProcedurDozodoru")), false, "PR.TYP");
    if (!rodzaj)
        return Nic();
    b.Add("H.PACJENT = ?", {Variant(pacjent)});
    b.Add(*rodzaj);
    if (const std::string zestaw = w.TextOf("ZestawProcedury"); !zestaw.empty())
        b.Add("PR.ZESTAW = ?", {Variant(zestaw)});
    const std::int64_t warunki = w.IntOf("WarunkiProcedurDozodoru");
    const bool biezacy = w.BoolOf("TylkoProceduryBiezacegoDozodoru");
    // Condition 3 is exempt from both unit limits, because entries attached to the visit may come
    // from other units and would be lost. When both flags are set, the limit to wards wins over
    // the current unit.
    if (w.BoolOf("TylkoProceduryOddzialow") && warunki != 3)
        b.Add("EXISTS (SELECT 1 FROM RUCHODDZIALOWY RO WHERE RO.POBYT = H.POBYT AND RO.ZAKLAD = H.ZAKLAD)");
    else if (biezacy && warunki != 3)
        b.Add("H.ZAKLAD = ?", {Variant(zaklad)});
    if (const std::int64_t procedura = w.IntOf("Procedura"); procedura > 0)
        b.Add("H.PROCEDURA = ?", {Variant(procedura)});
    switch (warunki) {
    case 0:
        // The visit narrows the stay only when the screen is limited to its current unit.
        DzienLubPobyt(b, "H", w, pobyt, wizyta, biezacy);
        break;
    case 2:
        b.DayRange("H.DATA", w.DateTimeOf("DataOdProcedurDozodoru"), w.DateTimeOf("DataDoProcedurDozodoru"));
        break;
    case 3:
        WlasneIDolaczone(b, "H", pacjent, pobyt, wizyta, zaklad);
        break;
    // Other values, such as 1, add no limit of time or stay, so the patient's whole history of the
    // chosen kind is read.
    default:
        break;
    }
    return b.Make(kHistoriaZProcedura, kHistoriaOrder);
}

// Serves both the screen and the printout, whose condition numbers are shifted: the day or stay is
// 0 on the screen but 1 in print, where 0 means the single entry. The range of days is 2 in both.
SqlFragment Pracownia(const TQelOpenDataObject& w, bool druk)
{
    const std::int64_t pacjent = w.IntOf("Pacjent");
    if (pacjent <= 0)
        return Nic();
    Builder b;
    b.Add("H.PACJENT = ?", {Variant(pacjent)});
    b.Add("H.ZAKLAD = ?", {Variant(w.IntOf("Dozodor"))});
    const std::int64_t pobyt = w.IntOf("Pobyt");
    const std::int64_t wizyta = w.IntOf("Wizyta");
    const std::int64_t warunki = w.IntOf(druk ? "WarunkiDrukuProcedur" : "WarunkiProcedurDozodoru");
    if (druk && warunki == 0)
        b.Add("H.KLUCZ = ?", {Variant(w.IntOf("Historia"))});
    else if (warunki == (druk ? 1 : 0))
        DzienLubPobyt(b, "H", w, pobyt, wizyta, true);
    else if (warunki == 2)
        b.DayRange("H.DATA", w.DateTimeOf(druk ? "DataOdDrukuProcedur" : "DataOdProcedurDozodoru"),
                   w.DateTimeOf(druk ? "DataDoDrukuProcedur" : "DataDoProcedurDozodoru"));
    return b.Make(kHistoriaSelect, kHistoriaOrder);
}

SqlFragment Farmakoterapia(const TQelOpenDataObject& w)
{
    const std::int64_t pacjent = w.IntOf("PacjentFarmakoterapii");
    if (pacjent <= 0)
        return Nic();
    Builder b;
    b.Add("H.PACJENT = ?", {Variant(pacjent)});
    // Takes in drug entries and also entries of another kind that a POZYCJAOBROTU row refers to.
    // The brackets keep the OR from loosening the patient condition.
    b.Add("(H.RODZAJ = ? OR EXISTS (SELECT 1 FROM POZYCJAOBROTU PO WHERE PO.HISTORIA = H.KLUCZ))", {Variant("L")});
    const std::int64_t warunki = w.IntOf("WarunkiFarmakoterapii");
    // With condition 0 but no stay nothing is added, and all the patient's entries of this sort
    // are read.
    if (const std::int64_t pobyt = w.IntOf("PobytFarmakoterapii"); pobyt > 0 && warunki == 0)
        b.Add("H.POBYT = ?", {Variant(pobyt)});
    if (const std::int64_t zaklad = w.IntOf("ZakladFarmakoterapii");
        w.BoolOf("TylkoBiezacyZakladFarmakoterapii") && zaklad > 0) {
        const std::int64_t wizyta = w.IntOf("WizytaFarmakoterapii");
        // A visit of 0 is read as visit 1, so an unset number still finds the first visit.
        b.Add("H.ZAKLAD = ? AND H.WIZYTA = ?", {Variant(zaklad), Variant(wizyta == 0 ? 1 : wizyta)});
    }
    const TDateTime od = w.DateTimeOf("DataOdFarmakoterapii");
    const TDateTime doDnia = w.DateTimeOf("DataDoFarmakoterapii");
    // Both ends are required here, unlike in DayRange itself; with one date missing the range is
    // dropped as a whole.
    if (warunki == 2 && od != 0 && doDnia != 0)
        b.DayRange("H.DATA", od, doDnia);
    return b.Make(kHistoriaSelect, kHistoriaOrder);
}

// Observations and nursing entries of a patient: the type, the ward when
// asked, and the stay (with the visit) or the day range.
SqlFragment WpisyOddzialu(const TQelOpenDataObject& w, const char* typ, const char* tylkoOddzial,
                          const char* warunkiPole, const char* odPole, const char* doPole)
{
    // The patient is not checked here, so the callers do it before they call.
    Builder b;
    b.Add("H.PACJENT = ?", {Variant(w.IntOf("Pacjent"))});
    b.Add("H.TYP = ?", {Variant(typ)});
    if (const std::int64_t oddzial = w.IntOf("OddzialSzpitala"); w.BoolOf(tylkoOddzial) && oddzial > 0)
        b.Add("H.ZAKLAD = ?", {Variant(oddzial)});
    const std::int64_t warunki = w.IntOf(warunkiPole);
    if (warunki == 0) {
        // The visit is considered only within a known stay, as its number means nothing without
        // one. Without a stay the condition adds nothing.
        if (const std::int64_t pobyt = w.IntOf("Pobyt"); pobyt > 0) {
            b.Add("H.POBYT = ?", {Variant(pobyt)});
            if (const std::int64_t wizyta = w.IntOf("Wizyta"); wizyta > 0)
                b.Add("H.WIZYTA = ?", {Variant(wizyta)});
        }
    } else if (warunki == 2) {
        b.DayRange("H.DATA", w.DateTimeOf(odPole), w.DateTimeOf(doPole));
    }
    return b.Make(kHistoriaSelect, kHistoriaOrder);
}

// The name is compared with the request in upper case; sql is the text that goes into the
// statement. They differ for HP.DATA, where the expression avoids the date index.
struct OrderColumn {
    const char* name;
    const char* sql;
};

// The columns a screen may sort the list by.
const OrderColumn kOrderColumns[] = {
    {"HP.DATA", "HP.DATA + 0"},     {"HP.DATA_DO", "HP.DATA_DO"},   {"HP.POBYT", "HP.POBYT"},
    {"HP.WIZYTA", "HP.WIZYTA"},     {"HP.ZAKLAD", "HP.ZAKLAD"},     {"HP.KLUCZ", "HP.KLUCZ"},
    {"HP.PACJENT", "HP.PACJENT"},   {"HP.TYP", "HP.TYP"},           {"HP.RODZAJ", "HP.RODZAJ"},
    {"HP.TYPPACS", "HP.TYPPACS"},   {"HP.ETAPPACS", "HP.ETAPPACS"}, {"HP.NUMER", "HP.NUMER"},
    {"PA.NAZWISKO", "PA.NAZWISKO"}, {"PA.IMIE", "PA.IMIE"},         {"PA.PESEL", "PA.PESEL"},
    {"Z.NAZWA", "Z.NAZWA"},         {"O.NAZWISKO", "O.NAZWISKO"},   {"PR.SYMBOL", "PR.SYMBOL"},
    {"PR.NAZWA", "PR.NAZWA"},       {"PR.TYP", "PR.TYP"},
};

} // namespace

// Translates the number of a kind into a condition on the type column. 0 means all the types a
// screen shows, 1 and up pick one letter, and a number out of range gives nullopt, which callers
// answer with an empty statement.
std::optional<SqlFragment> RodzajProcedurDozodoru(int rodzaj, bool wykaz, const std::string& column)
{
    static const char* const kTypy = "BLGZOCYFR";
    if (rodzaj == 0) {
        // The empty text in the list, with COALESCE, also admits rows whose type is null or blank.
        // For the list the result is COALESCE(PR.TYP, '') IN ('', ?, ?, ?, ?, ?).
        SqlFragment f{"COALESCE(" + column + ", '') IN ('', ", {}};
        const std::string typy = wykaz ? "BLGZO" : "BLGZOPCY";
        for (std::size_t i = 0; i < typy.size(); ++i) {
            f.sql += i == 0 ? "?" : ", ?";
            f.params.push_back(Variant(std::string(1, typy[i])));
        }
        f.sql += ")";
        return f;
    }
    // Also guards the index below: kTypy has nine letters, so 1 to 9 map to positions 0 to 8. The
    // list stops at 5, the letter O.
    if (rodzaj < 0 || rodzaj > (wykaz ? 5 : 9))
        return std::nullopt;
    // Kind 3 takes kTypy[2], so the condition compares the type with "G".
    return SqlFragment{column + " = ?", {Variant(std::string(1, kTypy[rodzaj - 1]))}};
}

// Chooses the builder by state. The four screens share one, the diagnostic unit and the printout
// share another, and an unknown state opens nothing.
SqlFragment HistoriaOtworzSQL(const TQelOpenDataObject& w)
{
    const std::string stan = w.State();
    if (stan == "DOZODORLEKARSKI" || stan == "IZBAPRZYJEC" || stan == "ODDZIAL" || stan == "PIELEGNIARKA")
        return HistoriaEkranu(w, stan);
    if (stan == "ZABIEGOWODIAGNOSTYCZNY")
        return Pracownia(w, false);
    if (stan == "DRUKPROCEDUR")
        return Pracownia(w, true);
    if (stan == "FARMAKOTERAPIA")
        return Farmakoterapia(w);
    return Nic();
}

// The patient is checked here because WpisyOddzialu would otherwise query with patient 0.
SqlFragment ObserwacjeOtworzSQL(const TQelOpenDataObject& w)
{
    if (w.IntOf("Pacjent") <= 0)
        return Nic();
    return WpisyOddzialu(w, "S", "TylkoObserwacjeBiezacegoOddzialu", "WarunkiObserwacjiOddzialu",
                         "DataOdObserwacjiOddzialu", "DataDoObserwacjiOddzialu");
}

// With a patient it reads the nursing entries of type "C"; without one it switches to the view of
// the ward.
SqlFragment PielegniarkeOtworzSQL(const TQelOpenDataObject& w)
{
    if (w.IntOf("Pacjent") > 0)
        return WpisyOddzialu(w, "C", "TylkoPielegniarkaBiezacegoOddzialu", "WarunkiPielegniarkiOddzialu",
                             "DataOdPielegniarkiOddzialu", "DataDoPielegniarkiOddzialu");
    // The ward's view: every entry, of any type, matching what is given.
    Builder b;
    if (const std::int64_t oddzial = w.IntOf("OddzialSzpitala"); oddzial > 0)
        b.Add("H.ZAKLAD = ?", {Variant(oddzial)});
    const TDateTime od = w.DateTimeOf("DataOdPielegniarkiOddzialu");
    const TDateTime doDnia = w.DateTimeOf("DataDoPielegniarkiOddzialu");
    // The range applies only with both dates given, so one date alone does not count as a
    // restriction for the check below.
    if (od != 0 && doDnia != 0)
        b.DayRange("H.DATA", od, doDnia);
    if (const std::int64_t osoba = w.IntOf("PielegniarkaOddzialu"); osoba > 0)
        b.Add("H.OSOBA = ?", {Variant(osoba)});
    // Without a ward, a full range or a person, the statement would read the entire history table.
    if (b.where.empty())
        return Nic();
    return b.Make(kHistoriaSelect, kHistoriaOrder);
}

// Rebuilds the order from the table's own texts, since a column cannot be passed as a parameter.
// "pa.nazwisko desc, HP.DATA" becomes "PA.NAZWISKO DESC, HP.DATA + 0". A blank request gets the
// default order.
std::string KolejnoscWykazuHistorii(const std::string& order)
{
    if (Trim(order).empty())
        return "HP.DATA + 0, HP.POBYT";
    std::string out;
    for (const std::string& part : SplitString(order, ",")) {
        std::string item = UpperCase(Trim(part));
        std::string kierunek;
        // The leading blank is part of the suffix, so a column that merely ends in these letters
        // is not cut. It also separates the direction when the text is put together again.
        for (const char* k : {" DESC", " ASC"}) {
            const std::string suffix = k;
            if (item.size() > suffix.size() && item.compare(item.size() - suffix.size(), suffix.size(), suffix) == 0) {
                kierunek = suffix;
                item = Trim(item.substr(0, item.size() - suffix.size()));
                break;
            }
        }
        const OrderColumn* found = nullptr;
        for (const OrderColumn& c : kOrderColumns)
            if (item == c.name)
                found = &c;
        // One unknown column rejects the whole order; nothing is skipped in silence.
        if (!found)
            throw Error("Niedozwolona kolejność sortowania: " + order);
        if (!out.empty())
            out += ", ";
        out += found->sql + kierunek;
    }
    return out;
}

SqlFragment WykazHistoriiOtworzSQL(const TQelOpenDataObject& w)
{
    // Checked before the state, so a wrong order raises an error even for a request that would
    // open nothing.
    const std::string order = KolejnoscWykazuHistorii(w.TextOf("Order"));
    const std::string stan = w.State();
    const std::int64_t pacjent = w.IntOf("Pacjent");
    Builder b;
    // Searches over all patients, so no patient key is required. Its base condition is a filled
    // TYPPACS.
    if (stan == "BADANIAPACS") {
        b.Add("COALESCE(HP.TYPPACS, '') <> ''");
        b.DayRange("HP.DATA", w.DateTimeOf("DataOdProcedurDozodoru"), w.DateTimeOf("DataDoProcedurDozodoru"));
        // Without a chosen stage, entries at any stage are taken, but not those with none.
        if (const std::string etap = w.TextOf("EtapPACS"); !etap.empty())
            b.Add("HP.ETAPPACS = ?", {Variant(etap)});
        else
            b.Add("COALESCE(HP.ETAPPACS, '') <> ''");
        if (const std::int64_t zaklad = w.IntOf("Dozodor"); zaklad > 0)
            b.Add("HP.ZAKLAD = ?", {Variant(zaklad)});
        // The words are taken by position: surname, first name, street. Repeated blanks produce no
        // words, and words after the third are ignored.
        std::vector<std::string> slowa;
        for (const std::string& s : SplitString(w.TextOf("NazwiskoImie"), " "))
            if (!Trim(s).empty())
                slowa.push_back(Trim(s));
        // Writes into the builder's text and parameters directly, so it must be called in sequence
        // with the Add calls to keep the marks and values aligned.
        if (slowa.size() > 0)
            AddStartsWith(b.where, b.params, {"PA.NAZWISKO"}, slowa[0]);
        if (slowa.size() > 1)
            AddStartsWith(b.where, b.params, {"PA.IMIE"}, slowa[1]);
        if (slowa.size() > 2)
            AddStartsWith(b.where, b.params, {"PA.ADRULICA", "PA.MSZULICA"}, slowa[2]);
        if (const std::string pesel = w.TextOf("Pesel"); !pesel.empty())
            b.Add("PA.PESEL STARTING WITH ?", {Variant(pesel)});
        if (const std::int64_t badanie = w.IntOf("Badanie"); badanie > 0)
            b.Add("HP.KLUCZ = ?", {Variant(badanie)});
        return b.Make(kWykazSelect, order);
    }
    if (stan == "HISTORIAPACJENTA") {
        if (pacjent <= 0)
            return Nic();
        b.Add("HP.PACJENT = ?", {Variant(pacjent)});
        if (const std::string typ = w.TextOf("WarunkiHistorii"); !typ.empty())
            b.Add("PR.TYP = ?", {Variant(typ)});
        // An entry belongs to the card by either of two ways, a visit booked for an item or an
        // order that an item names. Each way has its own mark, which is why the card is bound
        // twice.
        if (const std::int64_t karta = w.IntOf("KartaPacjenta"); karta > 0)
            // A laboratory item's WYKONANIE names the stay of its result, not a
            // visit; an item not carried out or not booked matches nothing.
            b.Add("(EXISTS (SELECT 1 FROM SKLADNIKI_KARTYPAC SK JOIN RUCHPRZYCHODNI RP ON RP.ID_NFZ = SK.WYKONANIE "
                  "WHERE SK.KARTA = ? AND SK.WYKONANIE > 0 AND SK.TYP <> 'DL' AND RP.POBYT = HP.POBYT AND "
                  "RP.ZAKLAD = HP.ZAKLAD AND RP.WIZYTA = HP.WIZYTA) OR (HP.ZLECENIE > 0 AND EXISTS (SELECT 1 FROM "
                  "SKLADNIKI_KARTYPAC SK WHERE SK.KARTA = ? AND (SK.ZLECENIE = HP.ZLECENIE OR "
                  "SK.DOTYCZY = HP.ZLECENIE))))",
                  {Variant(karta), Variant(karta)});
        return b.Make(kWykazSelect, order);
    }
    if (stan == "DOZODORLEKARSKI" || stan == "WYKAZBADAN") {
        if (pacjent <= 0)
            return Nic();
        // Asks for the list's set of types, so kinds 6 to 9, valid on the editing screens, give an
        // empty statement here.
        const auto rodzaj =
            RodzajProcedurDozodoru(static_cast<int>(w.IntOf("RodzajProcedurDozodoru")), true, "PR.TYP");
        if (!rodzaj)
            return Nic();
        b.Add("HP.PACJENT = ?", {Variant(pacjent)});
        b.Add(*rodzaj);
        const std::int64_t pobyt = w.IntOf("Pobyt");
        const std::int64_t wizyta = w.IntOf("Wizyta");
        const std::int64_t zaklad = w.IntOf("Dozodor");
        // In this mode the unit is already part of the condition and the dates are not consulted;
        // a further limit on the unit would drop the attached entries.
        if (w.BoolOf("ProceduryDolaczone")) {
            WlasneIDolaczone(b, "HP", pacjent, pobyt, wizyta, zaklad);
        } else {
            if (zaklad > 0)
                b.Add("HP.ZAKLAD = ?", {Variant(zaklad)});
            const TDateTime od = w.DateTimeOf("DataOdProcedurDozodoru");
            const TDateTime doDnia = w.DateTimeOf("DataDoProcedurDozodoru");
            // A stay takes precedence over the dates, which count only without one and only as a
            // pair.
            if (pobyt > 0) {
                b.Add("HP.POBYT = ?", {Variant(pobyt)});
                if (wizyta > 0)
                    b.Add("HP.WIZYTA = ?", {Variant(wizyta)});
            } else if (od != 0 && doDnia != 0) {
                b.DayRange("HP.DATA", od, doDnia);
            }
        }
        if (w.BoolOf("Historia_do_wypisu"))
            b.Add("EXISTS (SELECT 1 FROM HISTORIA_DO_WYPISU HW WHERE HW.HISTORIA = HP.KLUCZ)");
        // The procedure is honoured in WYKAZBADAN alone; the doctor's screen ignores it even when
        // it is set.
        if (const std::int64_t procedura = w.IntOf("Procedura"); stan == "WYKAZBADAN" && procedura > 0)
            b.Add("HP.PROCEDURA = ?", {Variant(procedura)});
        return b.Make(kWykazSelect, order);
    }
    return Nic();
}

// The keys are used as given, without a check for zero, since all three conditions are present in
// any case and the statement cannot become unrestricted.
SqlFragment WykazHistoriiWizytySQL(std::int64_t pobyt, std::int64_t zaklad, std::int64_t wizyta)
{
    Builder b;
    b.Add("HP.POBYT = ? AND HP.ZAKLAD = ? AND HP.WIZYTA = ?", {Variant(pobyt), Variant(zaklad), Variant(wizyta)});
    // The blank order selects the default, by date and then by stay.
    return b.Make(kWykazSelect, KolejnoscWykazuHistorii(""));
}

SqlFragment WykazHistoriiZleceniaSQL(std::int64_t zlecenie)
{
    Builder b;
    b.Add("HP.ZLECENIE = ?", {Variant(zlecenie)});
    return b.Make(kWykazSelect, KolejnoscWykazuHistorii(""));
}

SqlFragment WykazHistoriiKluczaSQL(std::int64_t klucz)
{
    Builder b;
    b.Add("HP.KLUCZ = ?", {Variant(klucz)});
    return b.Make(kWykazSelect, KolejnoscWykazuHistorii(""));
}

} // namespace qel
